// What the player draws: the frame stretched onto the target, the mapping modes,
// clipping, bitmaps of every depth, raster operations, thin pens, text, caching.
#include <gtest/gtest.h>

#include <functional>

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

TEST(EmfPlayer, EscapementTurnsTheText) {
  auto text = [](int escapement) {
    const QByteArray face = QByteArray("D\0e\0j\0a\0V\0u\0 \0S\0a\0n\0s\0", 22);
    const QByteArray font = EmfBuilder::Words({1, -20, 0, escapement, escapement, 400, 0, 0}) +
                            face + QByteArray(64 - face.size(), 0);
    EmfBuilder b(100, 100);
    b.AddRaw(82, font).Select(1).Add(18, {1}).Add(22, {24});  // transparent, baseline
    b.Add(84, {0, 0, 0, 0, 1, 0, 0, 50, 90, 4, 76, 0, 0, 0, 0, 0, 0, 0x00480048, 0x00480048});
    const QImage img = emftest::RenderPicture(*Load(b), QSize(100, 100));
    QRect ink;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (qAlpha(img.pixel(x, y)) > 128) ink |= QRect(x, y, 1, 1);
    return ink;
  };
  const QRect flat = text(0), up = text(900);
  ASSERT_FALSE(flat.isEmpty());
  ASSERT_FALSE(up.isEmpty());
  EXPECT_GT(flat.width(), flat.height());
  EXPECT_GT(up.height(), up.width());
  EXPECT_LE(up.bottom(), 91);  // rises from the reference point
  EXPECT_GE(flat.left(), 49);
}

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
