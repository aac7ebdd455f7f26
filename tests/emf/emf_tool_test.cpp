// zorvik-tool emf IN.emf WIDTHxHEIGHT OUT.png: exit 0 when it drew, otherwise a
// non-zero exit with a one-line reason.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "EmfTestUtil.h"

namespace {

struct ToolRun {
  int exitCode;
  QString stderrText;
};

// Only lines starting with "emf:" are kept, so other messages on stderr do not count as reasons.
// Each kept line gets its own newline back, which makes the number of newlines equal the number of
// reasons.
ToolRun Tool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(ZORVIK_BUILD_DIR "/zorvik-tool"), QStringList{"emf"} + args);
  p.waitForFinished(60000);
  QString err;
  for (const QString& line : QString::fromUtf8(p.readAllStandardError()).split('\n'))
    if (line.startsWith("emf:")) err += line + '\n';
  // A crash gives -1. That alone would pass a check for a non-zero exit, so the refusal test also
  // needs exactly one reason line.
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, err};
}

TEST(EmfTool, DrawsOnATransparentBackground) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out.png");
  const ToolRun r = Tool({emftest::Fixture("ink_scene.emf"), "64x40", out});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
  const QImage img(out);
  ASSERT_EQ(img.size(), QSize(64, 40));
  EXPECT_TRUE(img.hasAlphaChannel());
  EXPECT_EQ(qAlpha(img.pixel(2, 2)), 0);      // the sky is not painted
  EXPECT_EQ(qAlpha(img.pixel(32, 38)), 255);  // the grass is
}

struct Refusal {
  const char* what;
  QStringList args;  // %1 stands for a temporary folder
};

class EmfToolRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(EmfToolRefuses, WithOneLineReason) {
  QTemporaryDir dir;
  // The file exists and holds 200 bytes, so the refusal has to come from its content, not from a
  // missing or empty file.
  QFile junk(dir.filePath("junk.emf"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(200, '\x01'));
  junk.close();
  QStringList args;
  // replace() changes the string in place, so it works on a copy of the const parameter. Fixture
  // paths have no %1 and pass through unchanged.
  for (const QString& a : GetParam().args) args << QString(a).replace("%1", dir.path());
  const ToolRun r = Tool(args);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(r.stderrText.count('\n'), 1) << r.stderrText.toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath("out.png")));
}

// Each row has one thing wrong and the rest valid, so the refusal can be put down to that one
// argument.
const Refusal kRefusals[] = {
    {"not an EMF file", {"%1/junk.emf", "10x10", "%1/out.png"}},
    {"missing file", {"%1/none.emf", "10x10", "%1/out.png"}},
    {"size without x", {emftest::Fixture("ink_scene.emf"), "100", "%1/out.png"}},
    {"size zero", {emftest::Fixture("ink_scene.emf"), "0x10", "%1/out.png"}},
    {"size too large", {emftest::Fixture("ink_scene.emf"), "99999x10", "%1/out.png"}},
    {"missing argument", {emftest::Fixture("ink_scene.emf"), "10x10"}},
};

INSTANTIATE_TEST_SUITE_P(Emf, EmfToolRefuses, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return emftest::TestName(info.param.what); });

}  // namespace
