#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "alpha/BoardStyle.h"
#include "alpha/clsAlpha.h"
#include "sections/abc/frmAbc.h"
#include "sections/numbers/frm123.h"
#include "shell/Media.h"
#include "support/WindowTest.h"
#include "toolkit/Canvas.h"
#include "toolkit/Screen.h"
#include "toolkit/Stage.h"
#include "trace/Hand.h"
#include "trace/TraceLayout.h"

namespace {

constexpr tk::Color kChildInk = tk::RGB(255, 255, 255);
constexpr tk::Color kStarGold = tk::RGB(255, 200, 0);

// Each run of this program has one scale (see CMakeLists.txt); full screen
// where the program picks that scale for the screen.
struct TraceRun {
  double scale;
  bool fullScreen;
};
const TraceRun kTraceRuns[] = {{1, false}, {2, false}, {1.8, true}};

// Trace mode on a real X screen at this run's scale: the strokes come through
// the window system in logical pixels, as Qt delivers them, and land on the
// trace surface's layer at device resolution.
class TraceAtScale : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    tk::SetScreenMetrics({});  // the X server's screen
    scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    const TraceRun* run = nullptr;
    for (const TraceRun& r : kTraceRuns)
      if (std::fabs(r.scale - scale) < 1e-9) run = &r;
    ASSERT_NE(run, nullptr) << "no row for scale " << scale;
    tk::SetFullScreen(run->fullScreen);
  }
  void TearDown() override {
    WindowTest::TearDown();
    tk::SetFullScreen(false);
  }

  static QPoint Logical(const trace::Sample& s) {
    return QPoint(static_cast<int>(std::lround(s.x / 15)), static_cast<int>(std::lround(s.y / 15)));
  }
  // Presses, drags through the samples and lets go, as the window system
  // delivers a hand on the mouse to the surface's window.
  static void Draw(tk::PictureBox& surface, const std::vector<trace::Sample>& drawn,
                   bool release = true) {
    QTest::mousePress(Window(surface), Qt::LeftButton, Qt::NoModifier, At(surface, drawn.front()));
    for (const trace::Sample& s : drawn) QTest::mouseMove(Window(surface), At(surface, s));
    if (release) Release(surface, drawn.back());
  }
  static void Release(tk::PictureBox& surface, const trace::Sample& s) {
    QTest::mouseRelease(Window(surface), Qt::LeftButton, Qt::NoModifier, At(surface, s));
  }
  static QWindow* Window(const tk::PictureBox& surface) {
    return surface.Widget()->window()->windowHandle();
  }
  // A sample in the logical pixels of the surface's window.
  static QPoint At(const tk::PictureBox& surface, const trace::Sample& s) {
    return surface.Widget()->mapTo(surface.Widget()->window(), Logical(s));
  }
  // The device pixels of the surface as it shows on the screen.
  QImage Grab(const tk::PictureBox& surface) const {
    const QImage img = surface.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NEAR(img.width(), surface.Widget()->width() * scale, 1);
    return img;
  }
  QPoint Device(const QPoint& logical) const {
    return QPoint(static_cast<int>(std::lround(logical.x() * scale)),
                  static_cast<int>(std::lround(logical.y() * scale)));
  }
  // The pen's stroke as the board writes it, alone on a layer like the surface's.
  QImage PenStroke(const tk::PictureBox& surface, const alpha::ModelStroke& s,
                   const BoardStyle& style) const {
    tk::Canvas pen;
    pen.ResizeLayer(static_cast<int>(std::lround(surface.ScaleWidth() / 15)),
                    static_cast<int>(std::lround(surface.ScaleHeight() / 15)), scale);
    pen.SetDrawWidth(style.pen);
    pen.SetForeColor(style.ink);
    pen.PSet(s.points.front().x, s.points.front().y);
    for (size_t i = 1; i < s.points.size(); ++i)
      pen.Line(s.points[i - 1].x, s.points[i - 1].y, s.points[i].x, s.points[i].y, style.ink);
    return pen.Image();
  }

  // Traces every stroke of the glyphs on the surface: a line first the wrong
  // way round, refused, then along its model, accepted and written by the pen.
  // What the strokes were answered with; "Your turn!" comes on its own time.
  std::vector<std::string> StrokeSounds() {
    std::vector<std::string> played = TakePlayed();
    played.erase(std::remove(played.begin(), played.end(), "Data/TraceTurn.wav"), played.end());
    return played;
  }

  void TraceAll(TracePad& pad, tk::PictureBox& surface, const BoardStyle& style,
                const std::vector<trace::TraceGlyph>& glyphs) {
    const QRgb ink = Q(style.ink).rgb();
    bool first = true;
    for (size_t g = 0; g < glyphs.size(); ++g)
      for (size_t k = 0; k < glyphs[g].strokes.size(); ++k) {
        const alpha::ModelStroke& s = glyphs[g].strokes[k];
        SCOPED_TRACE(testing::Message() << "glyph " << g << " stroke " << k);
        ASSERT_NE(pad.Expected(), nullptr);
        ASSERT_EQ(pad.Expected()->points.front().x, s.points.front().x);
        ASSERT_EQ(pad.Expected()->points.front().y, s.points.front().y);
        const double height = glyphs[g].box.height;
        if (!s.dot()) {
          std::vector<trace::Sample> back = hand::Along(s, 5, height);
          std::reverse(back.begin(), back.end());
          Draw(surface, back);
          // The reason, the first time this stroke is refused for it.
          EXPECT_EQ(StrokeSounds(), std::vector<std::string>{"Data/TraceWay.wav"});
          ASSERT_NE(pad.Expected(), nullptr);
          EXPECT_EQ(pad.Expected()->points.front().x, s.points.front().x);
          for (int i = 0; i < 20 && pad.TmrFade.Enabled(); ++i) pad.TmrFade.Tick();
        }
        const std::vector<trace::Sample> drawn = hand::Along(s, 7, height);
        Draw(surface, drawn, !first);
        if (first) {
          // The child's ink lies under the pointer: logical * scale on the screen.
          const QImage shown = Grab(surface);
          int under = 0;
          for (const trace::Sample& p : drawn)
            under += shown.pixel(Device(Logical(p))) == Q(kChildInk).rgb();
          EXPECT_EQ(under, static_cast<int>(drawn.size()));
          Release(surface, drawn.back());
          first = false;
        }
        const bool last = g + 1 == glyphs.size() && k + 1 == glyphs[g].strokes.size();
        EXPECT_EQ(StrokeSounds(),
                  std::vector<std::string>{last ? "Data/TraceDone.wav" : "Data/TraceGood.wav"});
        // The pen's stroke in the board's ink, at device resolution, on the layer
        // as on the screen; the next stroke's start mark may cover a little of it.
        const QImage pen = PenStroke(surface, s, style);
        const QImage layer = surface.Image();
        const QImage shown = Grab(surface);
        ASSERT_EQ(layer.size(), pen.size());
        int inked = 0, kept = 0, onScreen = 0;
        for (int y = 0; y < pen.height(); ++y)
          for (int x = 0; x < pen.width(); ++x)
            if (pen.pixel(x, y) == ink) {
              ++inked;
              kept += layer.pixel(x, y) == ink;
              onScreen += shown.valid(x, y) && shown.pixel(x, y) == ink;
            }
        EXPECT_GT(inked, 0);
        EXPECT_GE(kept, inked * 0.9);
        EXPECT_GE(onScreen, inked * 0.85);
      }
    EXPECT_EQ(pad.Expected(), nullptr);
    // The star beside the last glyph, within its height.
    const alpha::GlyphBox box = glyphs.back().box;
    const int star = CountColour(surface.Image(), kStarGold);
    EXPECT_GT(star, 20 * scale * scale);
    EXPECT_EQ(CountColour(surface.Image(), kStarGold, box.left + box.width, box.top, 1e9,
                          box.top + box.height),
              star);
  }

  double scale = 1;
};

TEST_F(TraceAtScale, ALetterWithADotAndCurvesIsTracedOnTheBigPicture) {
  frmAbc& f = Open<frmAbc>();
  Click(f.TraceMode->picTrace);
  Click(*f.chkCase[1]);  // "j" after "J"
  Click(*f.Label1['J' - 'A']);
  ASSERT_TRUE(f.TraceMode->Tracing());
  const QSize layer = f.picMain.Image().size();
  EXPECT_EQ(layer.width(), std::lround(f.picMain.ScaleWidth() / 15 * scale));
  EXPECT_EQ(layer.height(), std::lround(f.picMain.ScaleHeight() / 15 * scale));
  TakePlayed();
  clsAlpha row;
  trace::SetTraceRow(row, f.picMain.ScaleWidth(), f.picMain.ScaleHeight());
  const std::vector<trace::TraceGlyph> glyphs = trace::TraceGlyphs(row, "Jj");
  ASSERT_EQ(glyphs.size(), 2u);
  ASSERT_TRUE(glyphs[1].strokes.back().dot());
  TraceAll(*f.TraceMode, f.picMain, kCapitalBoard, glyphs);
}

TEST_F(TraceAtScale, ANumberIsTracedOnItsBoard) {
  frm123& f = Open<frm123>();
  Click(f.TraceMode->picTrace);
  Click(*f.Label1[4]);
  ASSERT_TRUE(f.TraceMode->Tracing());
  TakePlayed();
  TraceAll(*f.TraceMode, f.Picture1, kDigitBoard, trace::TraceGlyphs(*f.DigitWriter(), "5"));
}

}  // namespace
