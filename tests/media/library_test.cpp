// The generated media library: what a child sees and hears, and the checker's verdicts.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <vector>

namespace {

QString Library() {
  return qEnvironmentVariable("ZORVIK_MEDIA_LIBRARY");
}

QStringList Lines(const QString& file) {
  QFile f(Library() + "/Data/" + file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.endsWith("\r\n")) << file.toStdString();
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << file.toStdString() << ": bare LF";
  QStringList lines = QString::fromLatin1(bytes).split("\r\n");
  lines.removeLast();
  return lines;
}

struct CheckerRun {
  int code;
  QString out;
};
CheckerRun Checker(const QString& dir) {
  QProcess p;
  p.start(qEnvironmentVariable("ZORVIK_MEDIA_CHECKER"), {"check", dir});
  p.waitForFinished(60000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

TEST(MediaWordFiles, EveryCategoryFillsTwoPagesWithCapitalisedWords) {
  std::map<QChar, int> perCategory;
  for (const QString& file : {QString("Words.txt"), QString("BodyPart.txt")}) {
    for (const QString& line : Lines(file)) {
      ASSERT_GE(line.size(), 6) << line.toStdString();
      perCategory[line.back()]++;
      EXPECT_TRUE(line[0].isUpper()) << line.toStdString();
      EXPECT_TRUE(line.chopped(1).endsWith(".jpg")) << line.toStdString();
      EXPECT_EQ(file == "BodyPart.txt", line.back() == '3') << line.toStdString();
    }
  }
  for (QChar category : {'1', '2', '3', '4'})
    EXPECT_GT(perCategory[category], 12) << category.toLatin1();
  EXPECT_EQ(perCategory.size(), 4u);
}

TEST(MediaWordFiles, EveryLetterHasPictureWordsAndMostHaveThree) {
  std::map<QChar, int> perLetter;
  for (const QString& line : Lines("Alpha.Txt")) {
    ASSERT_GE(line.size(), 7) << line.toStdString();
    EXPECT_EQ(line[0], line[2]) << "word must start with its letter: " << line.toStdString();
    perLetter[line[0]]++;
  }
  int withThree = 0;
  for (char c = 'A'; c <= 'Z'; ++c) {
    EXPECT_GE(perLetter[c], 1) << c;
    EXPECT_LE(perLetter[c], 5) << c;
    withThree += perLetter[c] >= 3;
  }
  EXPECT_GE(withThree, 22);
}

TEST(MediaSounds, AllAreMonoSixteenBitAtOneRateTrimmedAndAudible) {
  int count = 0;
  int rate = 0;
  QDirIterator it(Library() + "/Waves", {"*.wav"}, QDir::Files, QDirIterator::Subdirectories);
  QStringList files;
  while (it.hasNext()) files << it.next();
  for (const QString& f : QDir(Library() + "/Data").entryList({"*.wav"}))
    files << Library() + "/Data/" + f;
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    SF_INFO info{};
    SNDFILE* sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr);
    std::vector<float> samples(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(sf, samples.data(), info.frames);
    sf_close(sf);
    ++count;
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    if (!rate) rate = info.samplerate;
    EXPECT_EQ(info.samplerate, rate);
    float peak = 0;
    double energy = 0;
    for (float s : samples) {
      peak = std::max(peak, std::fabs(s));
      energy += double(s) * s;
    }
    const double rmsDb = 20 * std::log10(std::sqrt(energy / double(samples.size())) + 1e-12);
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, 0.999f) << "clipped";
    EXPECT_NEAR(rmsDb, -18.0, 3.5) << "loudness";
    // Trimmed: no more than a short pause before the sound starts and after it fades.
    const size_t edge = size_t(rate * 0.2);
    auto loud = [&](size_t from, size_t to) {
      for (size_t i = from; i < to && i < samples.size(); ++i)
        if (std::fabs(samples[i]) > 0.001f) return true;
      return false;
    };
    EXPECT_TRUE(loud(0, edge)) << "leading silence";
    EXPECT_TRUE(loud(samples.size() > edge ? samples.size() - edge : 0, samples.size()))
        << "trailing silence";
  }
  EXPECT_GT(count, 500);
}

TEST(MediaPictures, BackgroundsFillTheWindowAndWordPicturesTheBigBox) {
  for (const QString& name : QDir(Library() + "/Data").entryList({"*.jpg"})) {
    const QImage image(Library() + "/Data/" + name);
    EXPECT_EQ(image.size(), QSize(800, 600)) << name.toStdString();
  }
  for (const QString& name : QDir(Library() + "/Images/Word").entryList(QDir::Files)) {
    const QImage image(Library() + "/Images/Word/" + name);
    EXPECT_GE(image.width(), 350) << name.toStdString();
    EXPECT_GE(image.height(), 375) << name.toStdString();
  }
  const QStringList numbers = QDir(Library() + "/Images/Number").entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(numbers.size(), 20);
}

TEST(MediaEula, IsSingleByteTextWithTheLicenceAndTheCredits) {
  QFile f(Library() + "/Data/Eula.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
  for (char c : bytes) EXPECT_TRUE(c == '\r' || c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7f));
  EXPECT_TRUE(bytes.contains("GNU GENERAL PUBLIC LICENSE"));
  EXPECT_TRUE(bytes.contains("@iconify-json/noto"));
  EXPECT_TRUE(bytes.contains("Apache License"));
}

TEST(MediaChecker, FindsNothingMissingInTheGeneratedLibrary) {
  const CheckerRun run = Checker(Library());
  EXPECT_EQ(run.code, 0) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(" 0 missing, 0 undecodable")) << run.out.toStdString();
}

// A tiny library: one alphabet word, one section word; its picture is broken and the rest
// is absent. The checker names the derived files and the broken one, and fails.
TEST(MediaChecker, ListsDerivedMissingFilesAndUndecodableOnes) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("Data"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("Images/Word"));
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.path() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write("Data/Alpha.Txt", "B Ball.jpg\r\nb lower.jpg\r\n");
  write("Data/Words.txt", "Kite.jpg4\r\n");
  write("Images/Word/Ball.jpg", "not a picture");
  write("Data/Start.wav", "RIFF....WAVE");

  const CheckerRun run = Checker(dir.path());
  EXPECT_EQ(run.code, 1);
  for (const char* expected :
       {"missing: Waves/Ball.wav", "missing: Images/Word/Kite.jpg", "missing: Waves/Sound/Kite.wav",
        "missing: Waves/Comment/HKite.wav", "missing: Waves/Comment/EKite.wav",
        "missing: Data/ABCn.emf", "missing: Waves/100.wav", "missing: Waves/Khaki.wav",
        "missing: Waves/Comment/EQMrkIntro.wav", "missing: Images/Number/ picture 1 of 20",
        "undecodable: Images/Word/Ball.jpg", "undecodable: Data/Start.wav"})
    EXPECT_TRUE(run.out.contains(expected)) << expected << "\n" << run.out.toStdString();
  EXPECT_FALSE(run.out.contains("lower")) << "a small first letter belongs to no letter";
  EXPECT_FALSE(run.out.contains("missing: Data/Alpha.Txt"));
}

}  // namespace
