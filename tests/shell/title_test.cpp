#include "shell/Title.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/WindowTest.h"
#include "toolkit/Form.h"

namespace {

class Blank : public tk::Form {};

class TitleTest : public WindowTest {};

// The pixels of colour c: their bounds, in pixels.
QRect InkOf(const QImage& image, tk::Color c) {
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == Q(c)) ink |= QRect(x, y, 1, 1);
  return ink;
}

// The windows' titles: centred across the width at any width, from the given top, in the
// given colour, and a print that ends its line leaves the pen at the left of the next.
TEST_F(TitleTest, IsCentredAcrossTheWindowFromItsTop) {
  struct Case {
    const char* title;
    tk::Color colour;
    double top;
    bool endLine;
    int width;  // pixels
  } cases[] = {
      {"Alphabet", tk::kWhite, 0, true, 800},
      {"Colours", tk::kWhite, 0, false, 800},
      {"Animals, Birds & Insects", tk::kCyan, 60, true, 800},
      {"Numbers", tk::kWhite, 0, true, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Blank& f = tk::Get<Blank>();
    f.Move(0, 0, c.width * 15.0, 600 * 15.0);
    f.Show();
    f.Cls();
    PrintTitle(f, c.title, c.colour, c.top, c.endLine);
    const QRect ink = InkOf(f.Image(), c.colour);
    ASSERT_FALSE(ink.isEmpty());
    const int width = static_cast<int>(f.ScaleWidth() / 15);
    EXPECT_NEAR(ink.left(), width - 1 - ink.right(), 2);
    EXPECT_GE(ink.top(), c.top / 15);
    EXPECT_LT(ink.top(), c.top / 15 + 20);
    EXPECT_EQ(f.CurrentX() == 0, c.endLine);
    f.Unload();
    tk::CollectUnloadedForms();
  }
}

}  // namespace
