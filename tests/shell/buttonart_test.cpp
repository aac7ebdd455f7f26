#include "shell/ButtonArt.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "shell/modStd.h"
#include "toolkit/App.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

namespace {

// A pronunciation button as the words window makes it: 975 x 375 twips, the
// caption in MS Sans Serif 8 in yellow, the speaker 240 twips square.
class Button : public tk::Form {
 public:
  Button() : box(*this) {
    box.Move(0, 0, 975, 375);
    box.SetForeColor(tk::kYellow);
    box.SetFont("MS Sans Serif", 8, false);
  }
  tk::PictureBox box;
};

double Luminance(QRgb c) {
  return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// Over each category's colour the speaker has light and dark parts that stand
// out, and none of it comes within a pixel of either caption.
TEST(SpeakerPicture, ReadsOnEveryCategoryColourClearOfTheCaption) {
  const tk::Color categories[] = {tk::RGB(52, 103, 177), tk::RGB(50, 145, 40), tk::RGB(150, 75, 0),
                                  tk::RGB(25, 155, 75), tk::RGB(0, 125, 145)};
  Button& b = tk::Get<Button>();
  for (const tk::Color back : categories) {
    b.box.Cls();
    b.box.LineBox(0, 0, 975, 375, back, true);
    b.box.PaintPicture(SpeakerPicture(), 0, 0, 240, 240);
    const QImage& shown = b.box.Image();
    // Pixels lighter and darker than the colour by a good margin: the picture
    // and its outline.
    const double around = Luminance(qRgb(back.r, back.g, back.b));
    int lighter = 0, darker = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const double l = Luminance(shown.pixel(x, y));
        lighter += l > around + 60;
        darker += l < around - 60;
      }
    const std::string colour =
        std::to_string(back.r) + "," + std::to_string(back.g) + "," + std::to_string(back.b);
    EXPECT_GE(lighter, 15) << colour;
    EXPECT_GE(darker, 15) << colour;
  }
  for (const char* caption : {"1. Hindi", "2. English"}) {
    PrintCorner(b.box, caption);
    const QImage text = b.box.Image();
    b.box.Cls();
    b.box.PaintPicture(SpeakerPicture(), 0, 0, 240, 240);
    const QImage speaker = b.box.Image();
    for (int y = 0; y < text.height(); ++y)
      for (int x = 0; x < text.width(); ++x) {
        if (!qAlpha(text.pixel(x, y))) continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (!speaker.valid(p)) continue;
            ASSERT_EQ(qAlpha(speaker.pixel(p)), 0) << caption << " touched at " << x << "," << y;
          }
      }
  }
  b.Unload();
  tk::CollectUnloadedForms();
}

}  // namespace
