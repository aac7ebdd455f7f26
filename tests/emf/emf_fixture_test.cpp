// Our rendering of EMF files written by other programs, against one program's
// own rendering (see fixtures/make-fixtures.sh), at the sizes the menu uses.
#include <gtest/gtest.h>

#include "EmfTestUtil.h"

namespace {

constexpr QSize kSizes[] = {QSize(48, 48), QSize(200, 150), QSize(800, 600)};

// Thresholds are the largest RMSE per channel accepted at each of kSizes, set a
// little above what we scored after looking at both renderings side by side.
// Edges differ by a fraction of a pixel everywhere, which weighs most at 48x48.
// Where we differ on purpose the thresholds are wider: ink_thin_lines (pens
// under a pixel draw one pixel wide, the reference draws them faint),
// ink_fill_rule (the second star is filled WINDING as the file says; the
// reference leaves a hole) and ink_strokes (the file's dash style is drawn;
// the reference draws the line solid). A missing clip scores over 100 on
// ink_clip_path, and the picture mapped 3% too small scores over 27 on lo_scene
// at 800x600. Glyphs not stretched with the picture scored 34 on lo_text and 33
// on ps_text at 48x48; drawing the EMF stand-ins of lo_half_transparent's EMF+
// fills scored 77 to 80, and its mask and image ANDed and ORed bit by bit 32 on
// lo_see_through_bitmap.
// The references were drawn with the faces scripts/packages.txt lists for them:
// without the real DejaVu Sans Oblique, lo_text scored 32 at 200x150; with
// Liberation Sans in place of the stand-in for Helvetica, ps_text scored 11.
struct FixtureCase {
  const char* name;
  double threshold[3];
};

class FixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTest, MatchesReferenceAtEverySize) {
  const FixtureCase& c = GetParam();
  const auto pic =
      tk::LoadEmfPicture(emftest::ReadFile(emftest::Fixture(QString(c.name) + ".emf")));
  ASSERT_TRUE(pic) << c.name;
  for (int k = 0; k < 3; ++k) {
    const QSize size = kSizes[k];
    const QString ref = emftest::Fixture(
        QStringLiteral("ref/%1_%2x%3.png").arg(c.name).arg(size.width()).arg(size.height()));
    const QImage expected(ref);
    ASSERT_FALSE(expected.isNull()) << ref.toStdString();
    const QImage ours = emftest::RenderPicture(*pic, size);
    const double score = emftest::Rmse(ours, expected);
    RecordProperty(QStringLiteral("rmse_%1x%2").arg(size.width()).arg(size.height()).toStdString(),
                   QString::number(score, 'f', 2).toStdString());
    if (qEnvironmentVariableIsSet("EMF_SAVE_RENDERINGS"))
      ours.save(QStringLiteral("%1/%2_%3x%4.png")
                    .arg(qEnvironmentVariable("EMF_SAVE_RENDERINGS"), c.name)
                    .arg(size.width())
                    .arg(size.height()));
    std::printf("%-24s %4dx%-4d rmse %6.2f\n", c.name, size.width(), size.height(), score);
    EXPECT_LE(score, c.threshold[k]) << c.name << " at " << size.width() << "x" << size.height();
  }
}

const FixtureCase kFixtures[] = {
    {"ink_bitmap", {11, 5, 11}},
    {"ink_clip_path", {26, 15, 12}},
    {"ink_closed_shapes", {48, 28, 20}},
    {"ink_fill_rule", {50, 44, 39}},
    {"ink_linear_gradient", {47, 19, 16}},
    {"ink_open_paths", {43, 26, 21}},
    {"ink_radial_gradient", {4, 4, 5}},
    {"ink_rotated_text", {30, 19, 14}},
    {"ink_scene", {29, 17, 14}},
    {"ink_strokes", {54, 35, 30}},
    {"ink_text", {5, 9, 15}},
    {"ink_thin_lines", {74, 48, 21}},
    {"lo_bitmap", {16, 15, 13}},
    {"lo_clip_path", {14, 10, 13}},
    {"lo_closed_shapes", {8, 14, 19}},
    {"lo_fill_rule", {7, 21, 21}},
    {"lo_half_transparent", {4, 6, 9}},
    {"lo_linear_gradient", {7, 12, 18}},
    {"lo_open_paths", {7, 12, 19}},
    {"lo_radial_gradient", {5, 8, 11}},
    {"lo_rotated_text", {17, 18, 18}},
    {"lo_scene", {40, 25, 15}},
    {"lo_see_through_bitmap", {10, 12, 10}},
    {"lo_strokes", {8, 13, 20}},
    {"lo_text", {31, 28, 20}},
    {"lo_thin_lines", {5, 11, 23}},
    {"ps_text", {25, 5, 15}},
};

INSTANTIATE_TEST_SUITE_P(Emf, FixtureTest, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
