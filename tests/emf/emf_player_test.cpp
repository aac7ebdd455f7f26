// What the player draws: the frame stretched onto the target, the mapping modes,
// clipping, bitmaps of every depth, raster operations, thin pens, text, caching.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "EmfBuilder.h"
#include "EmfTestUtil.h"
#include "toolkit/emf/EmfPicture.h"

using emftest::EmfBuilder;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kClear = qRgba(0, 0, 0, 0);

std::shared_ptr<const tk::PictureData> Load(const EmfBuilder& b) {
  auto pic = tk::LoadEmfPicture(b.Bytes());
  EXPECT_TRUE(pic);
  return pic;
}

// Red brush, no pen: what the tables below fill with.
EmfBuilder Red(int w = 100, int h = 100) {
  EmfBuilder b(w, h);
  b.Brush(1, emftest::Rgb(255, 0, 0)).Select(emftest::kNullPen);
  return b;
}

TEST(EmfPlayer, PixelSizeIsTheFrameAt96Dpi) {
  EXPECT_EQ(Load(Red(120, 90))->PixelSize(), QSize(120, 90));
}

TEST(EmfPlayer, StretchesTheFrameOntoTheTarget) {
  const auto pic = Load(Red().Rect(0, 0, 100, 100));
  QImage img(400, 100, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    pic->Draw(p, QRectF(10, 20, 300, 60));
  }
  EXPECT_EQ(img.pixel(11, 21), kRed);
  EXPECT_EQ(img.pixel(308, 78), kRed);
  EXPECT_EQ(img.pixel(8, 50), kClear);
  EXPECT_EQ(img.pixel(312, 50), kClear);
  EXPECT_EQ(img.pixel(100, 82), kClear);
}

struct Setup {
  const char* what;
  std::function<void(EmfBuilder&)> records;
};

// Each row draws a rectangle that must cover (20..80, 20..80) of a 100 x 100 picture.
const Setup kMappings[] = {
    {"text mode", [](EmfBuilder& b) { b.Rect(20, 20, 80, 80); }},
    {"anisotropic without extents draws 1:1",
     [](EmfBuilder& b) { b.Add(17, {8}).Rect(20, 20, 80, 80); }},
    {"anisotropic window and viewport",
     [](EmfBuilder& b) {
       b.Add(17, {8}).Add(9, {1000, 1000}).Add(11, {100, 100}).Rect(200, 200, 800, 800);
     }},
    {"isotropic keeps the smaller scale",
     [](EmfBuilder& b) {
       b.Add(17, {7}).Add(9, {100, 200}).Add(11, {100, 100}).Rect(40, 40, 160, 160);
     }},
    {"himetric runs upwards", [](EmfBuilder& b) { b.Add(17, {3}).Rect(540, -540, 2110, -2110); }},
    {"window and viewport origins",
     [](EmfBuilder& b) {
       b.Add(12, {50, 50}).Add(10, {10, 10}).Rect(-20, -20, 40, 40);
     }},
    {"world transform",
     [](EmfBuilder& b) {
       b.AddRaw(35, EmfBuilder::Float(2) + EmfBuilder::Float(0) + EmfBuilder::Float(0) +
                        EmfBuilder::Float(2) + EmfBuilder::Float(0) + EmfBuilder::Float(0))
           .Rect(10, 10, 40, 40);
     }},
    {"scaled window extents",
     [](EmfBuilder& b) {
       b.Add(17, {8})
           .Add(9, {100, 100})
           .Add(11, {100, 100})
           .Add(32, {2, 1, 2, 1})
           .Rect(40, 40, 160, 160);
     }},
};

class MappingTest : public ::testing::TestWithParam<Setup> {};

TEST_P(MappingTest, PlacesTheRectangle) {
  EmfBuilder b = Red();
  GetParam().records(b);
  const QImage img = emftest::RenderPicture(*Load(b), QSize(100, 100));
  EXPECT_EQ(img.pixel(22, 22), kRed);
  EXPECT_EQ(img.pixel(77, 77), kRed);
  EXPECT_EQ(img.pixel(17, 50), kClear);
  EXPECT_EQ(img.pixel(83, 50), kClear);
}

INSTANTIATE_TEST_SUITE_P(Emf, MappingTest, ::testing::ValuesIn(kMappings),
                         [](const auto& info) { return emftest::TestName(info.param.what); });

// Each row clips, then fills the whole picture: the left half must be red, the right clear.
const Setup kClips[] = {
    {"intersect clip rectangle",
     [](EmfBuilder& b) {
       b.Add(30, {0, 0, 50, 100});
     }},
    {"exclude clip rectangle",
     [](EmfBuilder& b) {
       b.Add(29, {50, -10, 110, 110});
     }},
    {"clip region replaced",
     [](EmfBuilder& b) {
       b.Add(30, {50, 0, 100, 100}).Add(75, {48, 5, 32, 1, 1, 16, 0, 0, 50, 100, 0, 0, 50, 100});
     }},
    {"clip path",
     [](EmfBuilder& b) { b.Add(59, {}).Rect(0, 0, 50, 100).Add(60, {}).Add(67, {1}); }},
    {"clip restored with the saved state",
     [](EmfBuilder& b) {
       b.Add(30, {0, 0, 50, 100}).Add(33, {}).Add(30, {0, 0, 10, 10}).Add(34, {-1});
     }},
};

class ClipTest : public ::testing::TestWithParam<Setup> {};

TEST_P(ClipTest, KeepsTheLeftHalf) {
  EmfBuilder b = Red();
  GetParam().records(b);
  b.Rect(-10, -10, 110, 110);
  const QImage img = emftest::RenderPicture(*Load(b), QSize(100, 100));
  EXPECT_EQ(img.pixel(25, 50), kRed);
  EXPECT_EQ(img.pixel(5, 5), kRed);
  EXPECT_EQ(img.pixel(75, 50), kClear);
}

INSTANTIATE_TEST_SUITE_P(Emf, ClipTest, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return emftest::TestName(info.param.what); });

TEST(EmfPlayer, HonoursThePaintersClipAndLeavesItsState) {
  const auto pic = Load(Red().Rect(-10, -10, 110, 110));
  QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setClipRect(0, 0, 50, 100);
  p.setPen(QPen(Qt::green, 3));
  p.translate(2, 0);
  pic->Draw(p, QRectF(-2, 0, 100, 100));
  EXPECT_EQ(p.pen().color(), QColor(Qt::green));
  EXPECT_EQ(p.transform(), QTransform::fromTranslate(2, 0));
  EXPECT_TRUE(p.hasClipping());
  p.end();
  EXPECT_EQ(img.pixel(25, 50), kRed);
  EXPECT_EQ(img.pixel(75, 50), kClear);
}

// A 2 x 2 bitmap: red, green over blue, white (1 bit: black, white over white, black).
struct Dib {
  const char* what;
  int bpp;
  int compression;
  QByteArray palette;
  QByteArray bits;  // bottom row first
  bool mono;
};

// Stretched bitmaps are smoothed: allow a little of the neighbour.
bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
         std::abs(qBlue(a) - qBlue(b)) <= 8 && qAlpha(a) == qAlpha(b);
}

QByteArray Bytes(std::initializer_list<int> v) {
  QByteArray out;
  for (int b : v) out += char(b);
  return out;
}

const QByteArray kPalette = Bytes({0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0});
const Dib kDibs[] = {
    {"1 bit", 1, 0, Bytes({0, 0, 0, 0, 255, 255, 255, 0}), Bytes({0x80, 0, 0, 0, 0x40, 0, 0, 0}),
     true},
    {"4 bits", 4, 0, kPalette, Bytes({0x23, 0, 0, 0, 0x01, 0, 0, 0}), false},
    {"8 bits", 8, 0, kPalette, Bytes({2, 3, 0, 0, 0, 1, 0, 0}), false},
    {"16 bits", 16, 0, {}, Bytes({0x1F, 0, 0xFF, 0x7F, 0, 0x7C, 0xE0, 0x03}), false},
    {"24 bits",
     24,
     0,
     {},
     Bytes({255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}),
     false},
    {"32 bits",
     32,
     0,
     {},
     Bytes({255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0}),
     false},
    {"RLE8", 8, 1, kPalette, Bytes({1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1}), false},
    {"RLE4", 4, 2, kPalette, Bytes({2, 0x23, 0, 0, 2, 0x01, 0, 1}), false},
};

class DibTest : public ::testing::TestWithParam<Dib> {};

TEST_P(DibTest, DecodesEveryQuadrant) {
  const Dib& d = GetParam();
  const int colors = d.palette.size() / 4;
  const QByteArray bmi = EmfBuilder::Words({40, 2, 2, 1 | d.bpp << 16, d.compression, d.bits.size(),
                                            0, 0, colors, 0}) +
                         d.palette;
  EmfBuilder b(100, 100);
  b.StretchDibRaw(0, 0, 100, 100, 2, 2, bmi, d.bits, 0xCC0020);
  const QImage img = emftest::RenderPicture(*Load(b), QSize(100, 100));
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
  const QRgb expected[4] = {d.mono ? black : qRgb(255, 0, 0), d.mono ? white : qRgb(0, 255, 0),
                            d.mono ? white : qRgb(0, 0, 255), d.mono ? black : white};
  const QPoint at[4] = {{25, 25}, {75, 25}, {25, 75}, {75, 75}};
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Near(img.pixel(at[k]), expected[k])) << k;
}

INSTANTIATE_TEST_SUITE_P(Emf, DibTest, ::testing::ValuesIn(kDibs),
                         [](const auto& info) { return emftest::TestName(info.param.what); });

QImage Halves(QColor left, QColor right) {
  QImage img(2, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, left.rgb());
  img.setPixel(1, 0, right.rgb());
  return img;
}

// Masked bitmaps as writers make them: over the caller's blue, the left half
// must show the blue through and the right half the picture's green.
const Setup kMasks[] = {
    {"AND mask, then OR image",
     [](EmfBuilder& b) {
       b.StretchDib(0, 0, 100, 100, Halves(Qt::white, Qt::black), emftest::kSrcAnd)
           .StretchDib(0, 0, 100, 100, Halves(Qt::black, Qt::green), emftest::kSrcPaint);
     }},
    {"OR inverted mask, then AND image",
     [](EmfBuilder& b) {
       b.StretchDib(0, 0, 100, 100, Halves(Qt::black, Qt::white), emftest::kSrcPaint)
           .StretchDib(0, 0, 100, 100, Halves(Qt::white, Qt::green), emftest::kSrcAnd);
     }},
    {"XOR, AND mask, XOR",
     [](EmfBuilder& b) {
       b.StretchDib(0, 0, 100, 100, Halves(Qt::red, Qt::green), emftest::kSrcInvert)
           .StretchDib(0, 0, 100, 100, Halves(Qt::white, Qt::black), emftest::kSrcAnd)
           .StretchDib(0, 0, 100, 100, Halves(Qt::red, Qt::green), emftest::kSrcInvert);
     }},
};

class MaskTest : public ::testing::TestWithParam<Setup> {};

TEST_P(MaskTest, ShowsWhatLiesBelow) {
  EmfBuilder b(100, 100);
  GetParam().records(b);
  const auto pic = Load(b);
  QImage img(100, 100, QImage::Format_RGB32);
  img.fill(Qt::blue);
  {
    QPainter p(&img);
    pic->Draw(p, QRectF(0, 0, 100, 100));
  }
  EXPECT_EQ(img.pixel(20, 50), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(80, 50), qRgb(0, 255, 0));
}

INSTANTIATE_TEST_SUITE_P(Emf, MaskTest, ::testing::ValuesIn(kMasks),
                         [](const auto& info) { return emftest::TestName(info.param.what); });

void ExpectColorNear(QRgb got, QRgb want) {
  EXPECT_NEAR(qRed(got), qRed(want), 3);
  EXPECT_NEAR(qGreen(got), qGreen(want), 3);
  EXPECT_NEAR(qBlue(got), qBlue(want), 3);
}

QImage Plain(QColor c) {
  QImage img(2, 2, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// The mask and image pair over the caller's blue: a grey mask lets that much of
// the image through, as alpha; an AND that shows where the mask is black is
// no see-through pair and combines as the raster operations say (over white,
// as the picture is drawn on its own).
struct Blend {
  const char* what;
  QColor mask, image;
  QRgb expected;
};
const Blend kBlends[] = {
    {"grey mask blends half", QColor(128, 128, 128), Qt::green, qRgb(0, 128, 127)},
    {"white mask shows the image", Qt::white, Qt::green, qRgb(0, 255, 0)},
    {"black mask under white shows the blue", Qt::black, Qt::white, qRgb(0, 0, 255)},
    {"black mask under red ANDs the red on", Qt::black, Qt::red, qRgb(255, 0, 0)},
};

class BlendTest : public ::testing::TestWithParam<Blend> {};

TEST_P(BlendTest, OverBlue) {
  const Blend& c = GetParam();
  EmfBuilder b(100, 100);
  b.StretchDib(0, 0, 100, 100, Plain(c.mask), emftest::kSrcPaint)
      .StretchDib(0, 0, 100, 100, Plain(c.image), emftest::kSrcAnd);
  QImage img(100, 100, QImage::Format_RGB32);
  img.fill(Qt::blue);
  {
    QPainter p(&img);
    Load(b)->Draw(p, QRectF(0, 0, 100, 100));
  }
  ExpectColorNear(img.pixel(50, 50), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Emf, BlendTest, ::testing::ValuesIn(kBlends),
                         [](const auto& info) { return emftest::TestName(info.param.what); });

// Ink down one column across a line: about one pixel's worth, not a fifth.
int InkAcross(const QImage& img, int x) {
  int sum = 0;
  for (int y = 0; y < img.height(); ++y) sum += qAlpha(img.pixel(x, y));
  return sum;
}

TEST(EmfPlayer, PensThinnerThanAPixelDrawOnePixelWide) {
  EmfBuilder b(100, 100);
  b.Add(38, {9, 0, 1, 0, 0}).Select(9).Add(27, {0, 50}).Add(54, {100, 50});  // 1 unit wide
  const QImage img = emftest::RenderPicture(*Load(b), QSize(20, 20));        // a fifth of a pixel
  EXPECT_GE(InkAcross(img, 10), 200);
  EXPECT_LE(InkAcross(img, 10), 300);
}

// One string in a 40-unit DejaVu Sans at (x, y), baseline aligned, with its
// advances when dx is not empty.
EmfBuilder Text(int escapement, int x, int y, const char* text, std::vector<int> dx = {}) {
  const QByteArray face = QByteArray("D\0e\0j\0a\0V\0u\0 \0S\0a\0n\0s\0", 22);
  const QByteArray font = EmfBuilder::Words({1, -40, 0, escapement, escapement, 400, 0, 0}) + face +
                          QByteArray(64 - face.size(), 0);
  const int chars = int(strlen(text));
  QByteArray string;
  for (int k = 0; k < chars; ++k) string += QByteArray(1, text[k]) + QByteArray(1, 0);
  while (string.size() % 4) string += char(0);
  const int offString = 76, offDx = dx.empty() ? 0 : offString + string.size();
  QByteArray body =
      EmfBuilder::Words({0, 0, 0, 0, 1, 0, 0, x, y, chars, offString, 0, 0, 0, 0, 0, offDx}) +
      string;
  for (int d : dx) body += EmfBuilder::Word(d);
  EmfBuilder b(100, 100);
  b.AddRaw(82, font).Select(1).Add(18, {1}).Add(22, {24});  // transparent, baseline
  b.AddRaw(84, body);
  return b;
}

QRect Ink(const QImage& img) {
  QRect ink;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) > 128) ink |= QRect(x, y, 1, 1);
  return ink;
}

TEST(EmfPlayer, EscapementTurnsTheText) {
  auto text = [](int escapement) {
    return Ink(emftest::RenderPicture(*Load(Text(escapement, 50, 90, "HHHH")), QSize(100, 100)));
  };
  const QRect flat = text(0), up = text(900);
  ASSERT_FALSE(flat.isEmpty());
  ASSERT_FALSE(up.isEmpty());
  EXPECT_GT(flat.width(), flat.height());
  EXPECT_GT(up.height(), up.width());
  EXPECT_LE(up.bottom(), 91);  // rises from the reference point
  EXPECT_GE(flat.left(), 49);
}

// Stretched one way, glyphs and advances stretch alike: level text across,
// turned text along its baseline, up the picture.
struct Stretch {
  const char* what;
  int escapement, x, y;
  QSize target;
  double across, down;  // ink extent against the 100 x 100 rendering
};
const Stretch kStretches[] = {
    {"level text stretched across", 0, 10, 70, QSize(200, 100), 2, 1},
    {"level text squeezed across", 0, 10, 70, QSize(50, 100), 0.5, 1},
    {"turned text stretched up its baseline", 900, 60, 95, QSize(100, 200), 1, 2},
};

class StretchTest : public ::testing::TestWithParam<Stretch> {};

TEST_P(StretchTest, ScalesTheGlyphsWithThePicture) {
  const Stretch& c = GetParam();
  const auto pic = Load(Text(c.escapement, c.x, c.y, "MW", {34, 34}));
  const QRect plain = Ink(emftest::RenderPicture(*pic, QSize(100, 100)));
  const QRect stretched = Ink(emftest::RenderPicture(*pic, c.target));
  ASSERT_FALSE(plain.isEmpty());
  EXPECT_NEAR(double(stretched.width()) / plain.width(), c.across, 0.15 * c.across);
  EXPECT_NEAR(double(stretched.height()) / plain.height(), c.down, 0.15 * c.down);
}

INSTANTIATE_TEST_SUITE_P(Emf, StretchTest, ::testing::ValuesIn(kStretches),
                         [](const auto& info) { return emftest::TestName(info.param.what); });

// A picture squeezed across squeezes the glyphs of the face it names, and no
// more: a condensed face, where one is installed, is narrower by a design of its
// own and would change the glyphs and the width of the line.
TEST(EmfPlayer, SqueezedTextKeepsItsFace) {
  const auto pic = Load(Text(0, 2, 70, "HHH"));
  const QRect plain = Ink(emftest::RenderPicture(*pic, QSize(400, 400)));
  const QRect squeezed = Ink(emftest::RenderPicture(*pic, QSize(300, 400)));
  ASSERT_GT(plain.width(), 300);
  EXPECT_NEAR(double(squeezed.width()) / plain.width(), 0.75, 0.01);
  EXPECT_EQ(squeezed.height(), plain.height());
}

// EMF+ beside EMF, as LibreOffice writes a see-through shape: the EMF draws a
// blue square through a GetDC, then the EMF+ fill comes with an opaque EMF
// stand-in, which is skipped. Over white at (50, 50): half red on blue when the
// EMF+ is drawn; the opaque red of the stand-in when the file has EMF+ we do
// not draw, in which case the EMF records are drawn alone.
const QRgb kHalfRedOnBlue = qRgb(128, 0, 127);
struct Dual {
  const char* what;
  QByteArray extra;  // EMF+ records after the fill
  bool header;
  QRgb expected;
};
const Dual kDuals[] = {
    {"EMF+ fill drawn, its stand-in skipped", {}, true, kHalfRedOnBlue},
    {"hints are passed over", EmfBuilder::PlusRecord(0x401E, 9), true, kHalfRedOnBlue},
    {"an EMF+ record we do not draw brings the EMF back",
     EmfBuilder::PlusRecord(0x4015, 0, EmfBuilder::Word(0)), true, qRgb(255, 0, 0)},
    {"a fill with a brush object brings the EMF back",
     EmfBuilder::PlusRecord(0x400C, 0x4000, EmfBuilder::Words({0, 0})), true, qRgb(255, 0, 0)},
    {"a damaged EMF+ record brings the EMF back",
     EmfBuilder::PlusRecord(0x400C, 0xC000, EmfBuilder::Words({0x80FF0000, 1000})), true,
     qRgb(255, 0, 0)},
    {"EMF+ without its header is not drawn", {}, false, qRgb(255, 0, 0)},
};

class DualTest : public ::testing::TestWithParam<Dual> {};

TEST_P(DualTest, DrawsOneOfTheTwo) {
  const Dual& c = GetParam();
  EmfBuilder b(100, 100);
  if (c.header) b.Plus({EmfBuilder::PlusHeader(), EmfBuilder::PlusGetDc()});
  b.Select(emftest::kNullPen).Brush(1, emftest::Rgb(0, 0, 255)).Rect(0, 0, 100, 100);
  QByteArray fill =
      EmfBuilder::PlusFillPolygon(0x80FF0000, {{10, 10}, {90, 10}, {90, 90}, {10, 90}});
  b.Plus({fill + c.extra});
  b.Brush(2, emftest::Rgb(255, 0, 0)).Rect(10, 10, 90, 90);  // the stand-in
  b.Plus({EmfBuilder::PlusGetDc()});
  const QImage img = emftest::OverWhite(emftest::RenderPicture(*Load(b), QSize(100, 100)));
  ExpectColorNear(img.pixel(50, 50), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Emf, DualTest, ::testing::ValuesIn(kDuals),
                         [](const auto& info) { return emftest::TestName(info.param.what); });

// EMF+ world transforms move a square of (0, 0)..(40, 40): it must cover
// `inside` and leave `outside` clear.
struct PlusMove {
  const char* what;
  QByteArray records;
  QPoint inside, outside;
};
using B = EmfBuilder;
const PlusMove kMoves[] = {
    {"set", B::PlusRecord(0x402A, 0, B::Floats({1, 0, 0, 1, 50, 50})), {70, 70}, {20, 20}},
    {"reset after set",
     B::PlusRecord(0x402A, 0, B::Floats({1, 0, 0, 1, 50, 50})) + B::PlusRecord(0x402B, 0),
     {20, 20},
     {70, 70}},
    {"translate", B::PlusRecord(0x402D, 0, B::Floats({50, 0})), {70, 20}, {20, 20}},
    {"scale", B::PlusRecord(0x402E, 0, B::Floats({2, 2})), {70, 70}, {90, 90}},
    {"multiply", B::PlusRecord(0x402C, 0, B::Floats({1, 0, 0, 2, 0, 0})), {20, 70}, {70, 20}},
    // Turned a quarter about the origin, then moved: prepended turns first.
    {"rotate first",
     B::PlusRecord(0x402D, 0, B::Floats({100, 0})) + B::PlusRecord(0x402F, 0, B::Floats({90})),
     {80, 20},
     {20, 20}},
    {"rotate last",
     B::PlusRecord(0x402D, 0, B::Floats({20, -60})) +
         B::PlusRecord(0x402F, 0x2000, B::Floats({90})),
     {40, 40},
     {80, 80}},
};

class PlusMoveTest : public ::testing::TestWithParam<PlusMove> {};

TEST_P(PlusMoveTest, PlacesTheSquare) {
  const PlusMove& c = GetParam();
  EmfBuilder b(100, 100);
  b.Plus({B::PlusHeader(), c.records,
          B::PlusFillPolygon(0xFFFF0000, {{0, 0}, {40, 0}, {40, 40}, {0, 40}})});
  const QImage img = emftest::RenderPicture(*Load(b), QSize(100, 100));
  EXPECT_EQ(img.pixel(c.inside), kRed);
  EXPECT_EQ(img.pixel(c.outside), kClear);
}

INSTANTIATE_TEST_SUITE_P(Emf, PlusMoveTest, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return emftest::TestName(info.param.what); });

TEST(EmfPlayer, CachesOneRenderingPerSizeWithinItsBudget) {
  tk::emf::ClearRenderCache();
  {
    const auto pic = Load(Red().Rect(0, 0, 100, 100));
    const QImage a = emftest::RenderPicture(*pic, QSize(120, 100));
    const qint64 once = tk::emf::RenderCacheBytes();
    EXPECT_GE(once, 120 * 100 * 4);
    const QImage b = emftest::RenderPicture(*pic, QSize(120, 100));
    EXPECT_EQ(tk::emf::RenderCacheBytes(), once);
    EXPECT_EQ(a, b);
    // Large sizes are drawn afresh, not kept.
    emftest::RenderPicture(*pic, QSize(800, 600));
    EXPECT_EQ(tk::emf::RenderCacheBytes(), once);
    for (int k = 0; k < 80; ++k) emftest::RenderPicture(*pic, QSize(60 + k, 120));
    EXPECT_LE(tk::emf::RenderCacheBytes(), tk::emf::kRenderCacheBytes);
  }
  EXPECT_EQ(tk::emf::RenderCacheBytes(), 0);  // a picture takes its renderings along
}

TEST(EmfPlayer, LargeTargetsDrawOnlyWhatShows) {
  const auto pic = Load(Red().Rect(0, 0, 100, 100));
  QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    pic->Draw(p, QRectF(-5000, -5000, 10200, 10200));
  }
  EXPECT_EQ(img.pixel(0, 0), kRed);
  EXPECT_EQ(img.pixel(199, 199), kRed);
}

}  // namespace
