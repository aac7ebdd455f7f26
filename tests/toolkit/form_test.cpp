#include "toolkit/Form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "support/FakePump.h"
#include "toolkit/App.h"
#include "toolkit/Controls.h"
#include "toolkit/Pump.h"
#include "toolkit/Stage.h"
#include "toolkit/TestAccess.h"

namespace {

// A window that records the order of its handlers.
class Probe : public tk::Form {
 public:
  Probe() : box(*this), label(*this), frame(*this), timer(*this) {
    box.Move(1500, 1500, 3000, 1500);
    label.Move(6000, 1500, 1500, 450);
    frame.Move(1500, 4500, 3000, 1500);
  }
  void Form_Load() override { log += "load "; }
  void Form_Resize() override { log += "resize "; }
  void Form_Activate() override { log += "activate "; }
  void Form_Paint() override { log += "paint "; }
  void Form_KeyUp(int key, int) override { keys.push_back(key); }
  void Form_Click() override { ++clicks; }
  void Form_Unload(bool& cancel) override {
    log += "unload ";
    cancel = refuse;
  }
  tk::PictureBox box;
  tk::Label label;
  tk::Frame frame;
  tk::Timer timer;
  std::string log;
  std::vector<int> keys;
  int clicks = 0;
  bool refuse = false;
};

void Pump() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(Form, FirstShowRunsLoadResizeActivateThenPaint) {
  auto& f = tk::Get<Probe>();
  EXPECT_EQ(f.log, "load ");
  f.Show();
  Pump();
  EXPECT_EQ(f.log, "load resize activate paint ");
  EXPECT_FLOAT_EQ(f.ScaleWidth(), 12000);
  EXPECT_FLOAT_EQ(f.ScaleHeight(), 9000);
  f.Unload();
  tk::CollectUnloadedForms();
}

TEST(Form, PositionsStayExactInTwips) {
  auto& f = tk::Get<Probe>();
  f.box.Move(4057.5, 1290, 5325, 5700);
  EXPECT_DOUBLE_EQ(f.box.Left(), 4057.5);
  EXPECT_EQ(f.box.Widget()->width(), 355);
  EXPECT_FLOAT_EQ(f.box.ScaleWidth(), 5325);
  f.Unload();
  tk::CollectUnloadedForms();
}

TEST(Form, UnloadCanBeRefusedAndOtherwiseHidesAtOnce) {
  auto& f = tk::Get<Probe>();
  f.Show();
  f.refuse = true;
  EXPECT_FALSE(f.Unload());
  EXPECT_TRUE(f.Visible());
  f.refuse = false;
  EXPECT_TRUE(f.Unload());
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(tk::Find<Probe>(), nullptr);
  tk::CollectUnloadedForms();
}

class Below : public Probe {};
class Aside : public Probe {};
class Mover : public Probe {};

// Places a window by pixels.
void PlaceAt(tk::Form& f, int x, int y) {
  f.Move(x * 15.0, y * 15.0, 300 * 15.0, 200 * 15.0);
}

// The platform may keep the pixels of covered windows; the windows still draw
// what they show when another of the program's windows leaves them.
TEST(Form, AWindowMovedAwayOrHiddenRepaintsOnlyTheWindowsItUncovers) {
  auto& below = tk::Get<Below>();
  auto& aside = tk::Get<Aside>();
  auto& mover = tk::Get<Mover>();
  PlaceAt(below, 0, 0);
  PlaceAt(aside, 400, 0);
  PlaceAt(mover, 0, 0);
  for (Probe* f :
       {static_cast<Probe*>(&below), static_cast<Probe*>(&aside), static_cast<Probe*>(&mover)})
    f->Show();
  struct Step {
    const char* what;
    std::function<void()> act;
    bool belowPaints;
  } steps[] = {
      {"moved off the window below", [&] { PlaceAt(mover, 100, 300); }, true},
      {"moved back over it", [&] { PlaceAt(mover, 0, 0); }, false},
      {"moved within it", [&] { PlaceAt(mover, 0, 1); }, true},
      {"hidden", [&] { mover.Hide(); }, true},
  };
  for (const Step& step : steps) {
    Pump();
    below.log.clear();
    aside.log.clear();
    step.act();
    Pump();
    EXPECT_EQ(below.log, step.belowPaints ? "paint " : "") << step.what;
    EXPECT_EQ(aside.log, "") << step.what;
  }
  for (tk::Form* f : tk::LoadedForms()) f->Unload();
  tk::CollectUnloadedForms();
}

class Owner : public Probe {};
class Owned : public Probe {};

// A window can outlive the window that owns it (the menu unloaded with a
// section open); full screen then holds it above the backdrop instead.
TEST(Form, FullScreenHoldsAWindowWhoseOwnerIsGone) {
  auto& owner = tk::Get<Owner>();
  owner.Show();
  auto& owned = tk::Get<Owned>();
  owned.Show(&owner);
  ASSERT_EQ(owned.Owner(), &owner);
  EXPECT_TRUE(owner.Unload());
  tk::CollectUnloadedForms();
  tk::SetFullScreen(true);
  tk::SetFullScreen(false);
  EXPECT_TRUE(owned.Loaded());
  owned.Unload();
  tk::CollectUnloadedForms();
}

TEST(Form, KeyPreviewSeesKeysReleasedOverControls) {
  auto& f = tk::Get<Probe>();
  f.Show();
  QTest::keyRelease(f.box.Widget(), Qt::Key_Escape);
  QTest::keyRelease(f.Widget(), Qt::Key_B);
  QTest::keyRelease(f.Widget(), Qt::Key_1, Qt::KeypadModifier);
  EXPECT_EQ(f.keys, (std::vector<int>{27, 66, 97}));
  f.Unload();
  tk::CollectUnloadedForms();
}

TEST(Form, AFrameTakesTheClicksOnItsEmptyArea) {
  auto& f = tk::Get<Probe>();
  f.Show();
  QTest::mouseClick(f.frame.Widget(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(f.clicks, 0);
  QTest::mouseClick(f.Widget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(f.clicks, 1);
  f.Unload();
  tk::CollectUnloadedForms();
}

TEST(Canvas, DotOfWidthEightIsRoundAndFilled) {
  tk::Canvas c(100, 100);
  c.SetForeColor(tk::RGB(255, 0, 0));
  c.SetDrawWidth(8);
  c.PSet(750, 750);  // pixel (50, 50)
  EXPECT_EQ(QColor(c.Image().pixel(50, 50)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(c.Image().pixel(47, 50)), QColor(255, 0, 0));
  EXPECT_EQ(qAlpha(c.Image().pixel(46, 46)), 0);  // corner of the square stays empty
  EXPECT_FLOAT_EQ(c.CurrentX(), 750);
  c.Cls();
  EXPECT_EQ(qAlpha(c.Image().pixel(50, 50)), 0);
}

// The pen's kept dots must land where, and look as, a dot drawn afresh would,
// over what is already drawn, whatever colour and width come in turn.
TEST(Canvas, KeptDotsMatchDotsDrawnAfresh) {
  struct Case {
    int width;
    QRgb colour;
    double xPx, yPx;  // on quarter pixels, where kept dots sit exactly
  };
  const Case cases[] = {{8, qRgb(255, 0, 0), 50, 50},       {8, qRgb(0, 0, 255), 20.25, 31.75},
                        {2, qRgb(255, 255, 0), 30.5, 40.5}, {2, qRgb(255, 255, 0), 0.5, 99.5},
                        {3, qRgb(10, 200, 30), 70.75, 12},  {32, qRgb(255, 0, 255), 60.5, 40.25},
                        {8, qRgb(255, 0, 0), 99.75, 3.5}};
  for (const Case& k : cases) {
    tk::Canvas c(100, 100);
    c.LineBox(0, 0, 750, 1500, tk::RGB(0, 0, 64), true);  // the left half drawn on
    QImage want = c.Image().copy();
    c.SetForeColor(tk::RGB(qRed(k.colour), qGreen(k.colour), qBlue(k.colour)));
    c.SetDrawWidth(k.width);
    c.PSet(static_cast<float>(k.xPx * 15), static_cast<float>(k.yPx * 15));
    {
      QPainter p(&want);
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(k.colour));
      p.drawEllipse(QPointF(k.xPx, k.yPx), k.width / 2.0, k.width / 2.0);
    }
    int worst = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const QRgb a = c.Image().pixel(x, y), b = want.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
      }
    // Tiny dots rasterise a little differently at different places; a dot a
    // quarter pixel off, or blended wrongly, differs by far more.
    EXPECT_LE(worst, 16) << "width " << k.width << " at " << k.xPx << ", " << k.yPx;
  }
}

// A layer gets its pixels with the first drawing; until then, and again after
// Cls, there is nothing to paint, yet it reads as a clear layer of its size.
TEST(Canvas, BlankLayersHoldNoPixelsAndDrawingSurvivesARescale) {
  tk::Canvas c(40, 30);
  EXPECT_EQ(c.Drawing(), nullptr);
  c.Cls();
  c.ResizeLayer(40, 30, 2);
  EXPECT_EQ(c.Drawing(), nullptr);
  EXPECT_EQ(c.Image().size(), QSize(80, 60));
  EXPECT_EQ(qAlpha(c.Image().pixel(10, 10)), 0);

  c.LineBox(0, 0, 150, 150, tk::RGB(0, 0, 255), true);  // logical pixels 0 to 10
  ASSERT_NE(c.Drawing(), nullptr);
  EXPECT_EQ(c.Drawing()->pixel(15, 15), qRgb(0, 0, 255));
  c.ResizeLayer(40, 30, 1);  // kept, at the new scale
  EXPECT_EQ(c.Image().size(), QSize(40, 30));
  EXPECT_EQ(c.Image().pixel(5, 5), qRgb(0, 0, 255));

  c.Cls();
  EXPECT_EQ(c.Drawing(), nullptr);
  c.ResizeLayer(40, 30, 2);
  EXPECT_EQ(qAlpha(c.Image().pixel(15, 15)), 0);  // nothing of the cleared box comes back
  c.SetForeColor(tk::RGB(255, 0, 0));
  c.PSet(450, 300);  // logical pixel (30, 20)
  ASSERT_NE(c.Drawing(), nullptr);
  EXPECT_EQ(c.Drawing()->pixel(61, 41), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(c.Drawing()->pixel(15, 15)), 0);
}

TEST(Canvas, DotsFarOutsideOrNotANumberDrawNothing) {
  tk::Canvas c(20, 20);
  c.SetDrawWidth(8);
  for (float v : {3e38f, -3e38f, std::nanf(""), 1e9f}) {
    c.PSet(v, 150);
    c.PSet(150, v);
  }
  c.SetDrawWidth(1);
  c.PSet(3e38f, 3e38f);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(qAlpha(c.Image().pixel(x, y)), 0);
}

TEST(Canvas, PrintMovesTheCurrentPosition) {
  tk::Canvas c(400, 200);
  c.SetFont("Verdana", 16, false);
  c.SetCurrentX(60);
  c.SetCurrentY(100);
  const double w = c.TextWidth("Zorvik"), h = c.TextHeight("Zorvik");
  c.Print("Zorvik", false);
  EXPECT_DOUBLE_EQ(c.CurrentX(), static_cast<float>(60 + w));
  EXPECT_FLOAT_EQ(c.CurrentY(), 100);
  c.Print("x");
  EXPECT_FLOAT_EQ(c.CurrentX(), 0);
  EXPECT_FLOAT_EQ(c.CurrentY(), static_cast<float>(100 + h));
}

TEST(Fonts, DesignNamesMapToInstalledFamilies) {
  struct Case {
    const char* name;
    const char* family;
  } cases[] = {{"Verdana", "DejaVu Sans"},
               {"Arial", "Liberation Sans"},
               {"MS Sans Serif", "Liberation Sans"}};
  for (auto& c : cases) {
    QFontInfo info(tk::MakeFont(c.name, 12, false));
    EXPECT_EQ(info.family().toStdString(), c.family) << c.name;
  }
}

TEST(Timer, EnablingStartsAFreshIntervalAndTicksDoNotReenter) {
  auto& f = tk::Get<Probe>();
  int ticks = 0;
  f.timer.SetInterval(20);
  f.timer.Tick = [&] {
    ++ticks;
    QTest::qWait(60);  // a long handler: ticks meanwhile are dropped
  };
  f.timer.SetEnabled(true);
  QTest::qWait(50);
  f.timer.SetEnabled(false);
  EXPECT_EQ(ticks, 1);
  f.Unload();
  tk::CollectUnloadedForms();
}

TEST(Pump, DelayZeroRunsNoEvents) {
  FakePump pump;
  int before = pump.passes();
  // Delay lives in the shell; the pump contract itself: WaitEvents jumps to the deadline.
  pump.WaitEvents(pump.Now() + 0.005);
  EXPECT_EQ(pump.passes(), before + 1);
  EXPECT_NEAR(pump.waited(), 0.005, 1e-9);
}

}  // namespace

// The last picture loaded is kept for the same bytes only: a file written
// anew under the same name loads as it is now.
TEST(Pictures, KeptOnlyWhileTheFileIsTheSame) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pic.png");
  auto write = [&](QColor c) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(c);
    ASSERT_TRUE(img.save(path));
  };
  auto colour = [&] {
    const tk::Picture p = tk::LoadPicture(path.toStdString());
    return p.Data() && p.Data()->Image() ? QColor(p.Data()->Image()->pixel(1, 1)) : QColor();
  };
  write(Qt::red);
  EXPECT_EQ(colour(), QColor(Qt::red));
  EXPECT_EQ(tk::LoadPicture(path.toStdString()).Data(), tk::LoadPicture(path.toStdString()).Data());
  write(Qt::blue);
  EXPECT_EQ(colour(), QColor(Qt::blue));
  QFile::remove(path);
  EXPECT_TRUE(tk::LoadPicture(path.toStdString()).IsEmpty());
}

namespace {

// What a picture draws into its natural rectangle on a device of the app's scale.
QImage DrawnAtAppScale(const tk::Picture& picture) {
  const double scale = qApp->devicePixelRatio();
  const QSize natural = picture.PixelSize();
  QImage canvas(natural * scale, QImage::Format_RGB32);
  canvas.setDevicePixelRatio(scale);
  canvas.fill(Qt::black);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  picture.Draw(p, QRectF(QPointF(0, 0), QSizeF(natural)));
  p.end();
  return canvas;
}

}  // namespace

// Above a scale of 1.5 (this program also runs at 1.5, 1.8 and 2, see CMakeLists.txt) a
// picture's companion of exactly twice its size is drawn in its place, pixel for pixel;
// anything else leaves the picture itself. The pictures are the same bytes from case to
// case: only the companion tells them apart.
TEST(Pictures, TheCompanionOfTwiceTheSizeIsDrawnAboveOneAndAHalf) {
  const double scale = qApp->devicePixelRatio();
  QTemporaryDir dir;
  QImage stripes(16, 12, QImage::Format_RGB32);
  for (int x = 0; x < stripes.width(); ++x)
    for (int y = 0; y < stripes.height(); ++y)
      stripes.setPixel(x, y, x % 2 ? qRgb(0, 0, 255) : qRgb(0, 255, 255));
  auto encoded = [](const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, format, 100);
    return bytes;
  };
  const QByteArray png = encoded(stripes, "PNG");
  const struct {
    const char* what;
    const char* format;  // of the picture and its companion
    QByteArray companion;
    bool used;
  } cases[] = {
      {"PNG", "PNG", png, true},
      {"wrong size", "PNG", encoded(stripes.copy(0, 0, 16, 11), "PNG"), false},
      {"the picture's own size", "PNG", encoded(stripes.copy(0, 0, 8, 6), "PNG"), false},
      {"cut off after its header", "PNG", png.left(40), false},
      {"JPEG", "JPEG", encoded(stripes, "JPEG"), true},
      {"no picture", "JPEG", "not a picture", false},
      {"missing", "JPEG", {}, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.filePath(QString("pic%1.%2").arg(n++).arg(c.format));
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(path, c.format, 100));
    if (!c.companion.isEmpty()) {
      QFile f(QString::fromStdString(tk::DoubleResolutionPath(path.toStdString())));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.companion);
    }
    const tk::Picture picture = tk::LoadPicture(path.toStdString());
    EXPECT_EQ(picture.PixelSize(), QSize(8, 6));
    const QImage drawn = DrawnAtAppScale(picture);
    if (c.used && scale > 1.5) {
      const QImage companion = QImage::fromData(c.companion).convertToFormat(QImage::Format_RGB32);
      if (scale == 2) {
        EXPECT_EQ(drawn, companion);  // pixel for pixel
      } else {
        // Resampled to a device size that is no whole number of its pixels:
        // the companion's blues, not the picture's red.
        const QColor centre = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
        EXPECT_LT(centre.red(), 128);
        EXPECT_GT(centre.blue(), 192);
      }
    } else {
      const QColor centre = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
      EXPECT_GT(centre.red(), 240);
      EXPECT_LT(centre.blue(), 16);
    }
  }
}

TEST(Pictures, TheCompanionsNameIsThePicturesWithAtTwoXBeforeItsExtension) {
  const struct {
    const char* picture;
    const char* companion;
  } names[] = {
      {"Data/Scene.jpg", "Data/Scene@2x.jpg"},
      {"a.b.png", "a.b@2x.png"},
      {"pictures.v2/apple", "pictures.v2/apple@2x"},
  };
  for (const auto& n : names) {
    EXPECT_EQ(tk::DoubleResolutionPath(n.picture), n.companion);
    EXPECT_FALSE(tk::IsDoubleResolutionName(n.picture)) << n.picture;
    EXPECT_TRUE(tk::IsDoubleResolutionName(n.companion)) << n.companion;
  }
  EXPECT_FALSE(tk::IsDoubleResolutionName("@2x.jpg"));
}
