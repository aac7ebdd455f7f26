#include <algorithm>
#include <fstream>
#include <functional>

#include "AbcFixture.h"
#include "trace/Hand.h"
#include "trace/TraceLayout.h"

namespace {

constexpr tk::Color kModelGrey = tk::RGB(175, 175, 175);
constexpr tk::Color kStarGold = tk::RGB(255, 200, 0);

// The alphabet in trace mode: "A" has its word and picture, the pencil is on.
class TraceTest : public AbcTest {
 protected:
  void SetUp() override {
    AbcTest::SetUp();
    WriteWords({"A Apple.png"});
    WritePicture(WordPath + "Apple.png", QColor(0, 200, 0));
  }
  frmAbc& OpenTracing() {
    frmAbc& f = Open();
    Click(f.TraceMode->picTrace);
    Click(*f.Label1[0]);
    sound.played.clear();
    return f;
  }
  // The strokes the big picture asks for now, in its twips.
  std::vector<alpha::ModelStroke> Asked(const frmAbc& f, const std::string& text) {
    clsAlpha row;
    trace::SetTraceRow(row, f.picMain.ScaleWidth(), f.picMain.ScaleHeight());
    std::vector<alpha::ModelStroke> out;
    for (const trace::TraceGlyph& g : trace::TraceGlyphs(row, text))
      out.insert(out.end(), g.strokes.begin(), g.strokes.end());
    return out;
  }
  static QPoint Pixel(double x, double y) {
    return QPoint(static_cast<int>(std::lround(x / 15)), static_cast<int>(std::lround(y / 15)));
  }
  // Presses, drags through the samples and lets go, as a hand on the mouse.
  static void Draw(tk::PictureBox& box, const std::vector<trace::Sample>& drawn,
                   bool release = true) {
    QTest::mousePress(box.Widget(), Qt::LeftButton, Qt::NoModifier, Pixel(drawn[0].x, drawn[0].y));
    for (const trace::Sample& s : drawn) QTest::mouseMove(box.Widget(), Pixel(s.x, s.y));
    if (release)
      QTest::mouseRelease(box.Widget(), Qt::LeftButton, Qt::NoModifier,
                          Pixel(drawn.back().x, drawn.back().y));
  }
  static std::vector<trace::Sample> ByHand(const alpha::ModelStroke& s, unsigned seed = 1) {
    return hand::Along(s, seed, 5700 * 0.64);
  }
  // The turn asks for stroke k of the text's strokes next.
  static bool Asks(const frmAbc& f, const std::vector<alpha::ModelStroke>& strokes, size_t k) {
    const alpha::ModelStroke* e = f.TraceMode->Expected();
    if (!e || k >= strokes.size() || e->points.size() != strokes[k].points.size()) return false;
    return std::equal(
        e->points.begin(), e->points.end(), strokes[k].points.begin(),
        [](const alpha::Pt& p, const alpha::Pt& q) { return p.x == q.x && p.y == q.y; });
  }
  int Count(const std::string& name) const {
    return static_cast<int>(
        std::count(sound.played.begin(), sound.played.end(), Data(name.c_str())));
  }
  // A refusal: its sound alone, or with the reason said.
  int Refusals() const {
    int n = 0;
    for (const char* s :
         {"TraceTry.wav", "TraceStart.wav", "TraceWay.wav", "TraceMore.wav", "TraceAgain.wav"})
      n += Count(s);
    return n;
  }
};

TEST_F(TraceTest, TheLetterTracedStrokeByStrokeEarnsTheStar) {
  frmAbc& f = OpenTracing();
  // The model in grey on the big picture instead of the word picture.
  EXPECT_GT(CountColour(f.picMain.Image(), kModelGrey), 40);
  EXPECT_NE(Middle(f.picMain), qRgb(0, 200, 0));
  const std::vector<alpha::ModelStroke> a = Asked(f, "A");
  ASSERT_EQ(a.size(), 3u);
  Draw(f.picMain, ByHand(a[0]));
  Draw(f.picMain, ByHand(a[1]));
  EXPECT_EQ(sound.played, (std::vector<std::string>{Data("TraceGood.wav"), Data("TraceGood.wav")}));
  EXPECT_EQ(CountColour(f.picMain.Image(), kStarGold), 0);
  Draw(f.picMain, ByHand(a[2]));
  EXPECT_EQ(sound.played.back(), Data("TraceDone.wav"));
  // The star beside the letter, within its height.
  clsAlpha row;
  trace::SetTraceRow(row, f.picMain.ScaleWidth(), f.picMain.ScaleHeight());
  const alpha::GlyphBox box = trace::TraceGlyphs(row, "A")[0].box;
  const int star = CountColour(f.picMain.Image(), kStarGold);
  EXPECT_GT(star, 20);
  EXPECT_EQ(CountColour(f.picMain.Image(), kStarGold, box.left + box.width, box.top, 1e9,
                        box.top + box.height),
            star);
  // No guide lines were drawn below the picture by the strokes' clicks.
  EXPECT_EQ(CountColour(f.Image(), kAlphabetWordLine.guides), 0);

  // The star belongs to this turn: back at "A" the next turn has none yet.
  Click(*f.Label1[1]);
  Click(*f.Label1[0]);
  EXPECT_EQ(CountColour(f.picMain.Image(), kStarGold), 0);
}

TEST_F(TraceTest, MissesAreRefusedAndTheThirdIsShownByThePen) {
  frmAbc& f = OpenTracing();
  const std::vector<alpha::ModelStroke> a = Asked(f, "A");
  Draw(f.picMain, ByHand(a[1]));                     // the right leg first
  Draw(f.picMain, ByHand({{a[0].points.front()}}));  // a tap on a line: no try at all
  EXPECT_EQ(Refusals(), 1);
  Draw(f.picMain, ByHand(a[1]));
  EXPECT_EQ(Refusals(), 2);
  EXPECT_EQ(Count("TraceGood.wav"), 0);
  // The third miss: the pen writes the stroke while the window is busy.
  bool busyWhileShown = false;
  pump.AtPass(3, [&] { busyWhileShown = f.Busy() && f.TraceMode->Showing(); });
  Draw(f.picMain, ByHand(a[2]));
  EXPECT_TRUE(busyWhileShown);
  EXPECT_FALSE(f.Busy());
  EXPECT_EQ(Refusals(), 3);
  // Then the child tries again, and the stroke is still the one asked for.
  Draw(f.picMain, ByHand(a[0]));
  EXPECT_EQ(Count("TraceGood.wav"), 1);
}

// The missed ink fades step by step from the timer, and drawing goes on meanwhile.
TEST_F(TraceTest, AMissedStrokeFadesWhileTheChildDrawsOn) {
  frmAbc& f = OpenTracing();
  const std::vector<alpha::ModelStroke> a = Asked(f, "A");
  const int marks = CountColour(f.picMain.Image(), tk::kWhite);  // the stroke's number
  Draw(f.picMain, ByHand(a[1]));
  EXPECT_EQ(Refusals(), 1);
  EXPECT_TRUE(f.TraceMode->TmrFade.Enabled());
  EXPECT_GT(CountColour(f.picMain.Image(), tk::kWhite), marks + 50);
  f.TraceMode->TmrFade.Tick();
  const QImage fading = f.picMain.Image();
  EXPECT_EQ(CountColour(fading, tk::kWhite), marks);

  // The next stroke begins mid-fade; a step of the fade keeps its ink.
  Draw(f.picMain, ByHand(a[0]), false);
  f.TraceMode->TmrFade.Tick();
  EXPECT_GT(CountColour(f.picMain.Image(), tk::kWhite), marks + 50);
  QTest::mouseRelease(f.picMain.Widget(), Qt::LeftButton, Qt::NoModifier,
                      Pixel(a[0].points.back().x, a[0].points.back().y));
  EXPECT_EQ(Count("TraceGood.wav"), 1);

  for (int i = 0; i < 20 && f.TraceMode->TmrFade.Enabled(); ++i) f.TraceMode->TmrFade.Tick();
  EXPECT_FALSE(f.TraceMode->TmrFade.Enabled());
  // Gone: what stays is the surface as the accepted stroke left it.
  const QImage gone = f.picMain.Image();
  Draw(f.picMain, ByHand(a[0]));  // a miss of stroke 2 ...
  for (int i = 0; i < 20 && f.TraceMode->TmrFade.Enabled(); ++i) f.TraceMode->TmrFade.Tick();
  EXPECT_EQ(f.picMain.Image(), gone);  // ... fades to nothing as well
}

TEST_F(TraceTest, ClosingMidStrokeOrMidShowingLeavesNothingBehind) {
  {
    frmAbc& f = OpenTracing();
    const std::vector<alpha::ModelStroke> a = Asked(f, "A");
    Draw(f.picMain, ByHand(a[0]), false);
    Click(f.picClose);
    EXPECT_FALSE(f.Loaded());
    QTest::mouseRelease(f.picMain.Widget(), Qt::LeftButton);
    tk::CollectUnloadedForms();
  }
  {
    frmAbc& f = OpenTracing();
    const std::vector<alpha::ModelStroke> a = Asked(f, "A");
    Draw(f.picMain, ByHand(a[1]));
    Draw(f.picMain, ByHand(a[2]));
    // A close while the pen shows the stroke is refused like one during writing.
    pump.AtPass(3, [&] { Click(f.picClose); });
    Draw(f.picMain, ByHand(a[1]));
    EXPECT_TRUE(f.Loaded());
    Click(f.picClose);
    EXPECT_FALSE(f.Loaded());
    tk::CollectUnloadedForms();
  }
  {
    // Closed while a word picture has set the turn aside: nothing comes back.
    frmAbc& f = OpenTracing();
    Click(*f.picIcon[0]);
    Click(f.picClose);
    EXPECT_FALSE(f.Loaded());
    EXPECT_FALSE(f.TraceMode->TmrBack.Enabled());
    f.TraceMode->TmrBack.Tick();
    EXPECT_FALSE(f.TraceMode->Tracing());
  }
}

TEST_F(TraceTest, AutoPlayWaitsForTheTurnAndTheSmallLetterJoinsIt) {
  frmAbc& f = OpenTracing();
  // Switched on mid-turn, it waits for the turn too.
  Click(*f.picAuto);
  EXPECT_FALSE(f.TmrAuto->Enabled());
  Click(*f.Label1[0]);
  EXPECT_FALSE(f.TmrAuto->Enabled());
  // Showing the small board asks for "a" after "A".
  Click(*f.chkCase[1]);
  const std::vector<alpha::ModelStroke> both = Asked(f, "Aa");
  ASSERT_EQ(both.size(), 5u);
  for (size_t k = 0; k < 3; ++k) Draw(f.picMain, ByHand(both[k]));
  EXPECT_EQ(Count("TraceDone.wav"), 0);
  EXPECT_FALSE(f.TmrAuto->Enabled());
  for (size_t k = 3; k < 5; ++k) Draw(f.picMain, ByHand(both[k]));
  EXPECT_EQ(Count("TraceDone.wav"), 1);
  EXPECT_TRUE(f.TmrAuto->Enabled());
}

// Whatever changes mid-turn, the turn then asks for what the window shows; a
// case switch keeps the strokes accepted, and so does a word picture, after
// its moment on the big picture. Traced to the end, the turn is done.
TEST_F(TraceTest, ALetterOrACaseChosenMidTurnAsksForWhatIsShown) {
  struct Case {
    const char* what;
    std::function<void(frmAbc&)> change;
    std::string asked;
    size_t from;  // strokes of the new turn already accepted
  };
  const Case cases[] = {
      {"another letter", [](frmAbc& f) { Click(*f.Label1[1]); }, "B", 0},
      {"next", [](frmAbc& f) { Click(*f.picNext); }, "B", 0},
      {"previous", [](frmAbc& f) { Click(*f.picPrev); }, "Z", 0},
      {"a letter key", [](frmAbc& f) { KeyUp(f, Qt::Key_C); }, "C", 0},
      {"a word picture, its moment over",
       [](frmAbc& f) {
         Click(*f.picIcon[0]);
         f.TraceMode->TmrBack.Tick();
       },
       "A", 1},
      {"a word picture, then another",
       [](frmAbc& f) {
         Click(*f.picIcon[0]);
         Click(*f.picIcon[1]);
         f.TraceMode->TmrBack.Tick();
       },
       "A", 1},
      {"a word picture, then Show small",
       [](frmAbc& f) {
         Click(*f.picIcon[0]);
         Click(*f.chkCase[1]);
       },
       "Aa", 1},
      {"a word picture, then another letter",
       [](frmAbc& f) {
         Click(*f.picIcon[0]);
         Click(*f.Label1[1]);
       },
       "B", 0},
      {"Show small", [](frmAbc& f) { Click(*f.chkCase[1]); }, "Aa", 1},
      {"Hide CAP", [](frmAbc& f) { Click(*f.chkCase[0]); }, "A", 1},
      {"Hide CAP, then Show small",
       [](frmAbc& f) {
         Click(*f.chkCase[0]);
         Click(*f.chkCase[1]);
       },
       "Aa", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmAbc& f = OpenTracing();
    const std::vector<alpha::ModelStroke> a = Asked(f, "A");
    Draw(f.picMain, ByHand(a[0]));
    ASSERT_EQ(Count("TraceGood.wav"), 1);
    c.change(f);
    ASSERT_TRUE(f.TraceMode->Tracing());
    EXPECT_FALSE(f.TraceMode->TmrBack.Enabled());
    const std::vector<alpha::ModelStroke> asked = Asked(f, c.asked);
    EXPECT_TRUE(Asks(f, asked, c.from));
    sound.played.clear();
    for (size_t k = c.from; k < asked.size(); ++k) Draw(f.picMain, ByHand(asked[k]));
    EXPECT_EQ(Count("TraceTry.wav"), 0);
    EXPECT_EQ(Count("TraceDone.wav"), 1);
    Click(f.picClose);
    tk::CollectUnloadedForms();
  }
}

// A word picture chosen mid-turn is shown large and says its word, as at any
// time; the turn and auto play wait meanwhile, then the turn is back where the
// child left it. Nothing else is waiting: the pencil off keeps the picture.
TEST_F(TraceTest, AWordPictureMidTurnHasTheBigPictureForAMoment) {
  Touch(Wave("Apple.wav"));
  frmAbc& f = OpenTracing();
  const std::vector<alpha::ModelStroke> a = Asked(f, "A");
  Click(*f.picAuto);
  EXPECT_FALSE(f.TmrAuto->Enabled());
  // Chosen while the pen shows a missed stroke, it stops the showing.
  for (int i = 0; i < 2; ++i) Draw(f.picMain, ByHand(a[1]));
  pump.AtPass(3, [&] { Click(*f.picIcon[0]); });
  Draw(f.picMain, ByHand(a[1]));
  EXPECT_FALSE(f.TraceMode->Showing());
  EXPECT_FALSE(f.Busy());
  EXPECT_EQ(Middle(f.picMain), qRgb(0, 200, 0));
  EXPECT_EQ(CountColour(f.picMain.Image(), kModelGrey), 0);
  EXPECT_EQ(sound.played.back(), Wave("Apple.wav"));
  f.TraceMode->TmrBack.Tick();
  EXPECT_TRUE(Asks(f, a, 0));
  Draw(f.picMain, ByHand(a[0]));

  sound.played.clear();
  Click(*f.picIcon[0]);
  EXPECT_EQ(sound.played, std::vector<std::string>{Wave("Apple.wav")});
  EXPECT_FALSE(f.TraceMode->Tracing());
  // A stroke on the picture meanwhile is none of the turn's.
  Draw(f.picMain, ByHand(a[1]));
  EXPECT_EQ(sound.played, std::vector<std::string>{Wave("Apple.wav")});
  EXPECT_FALSE(f.TmrAuto->Enabled());
  f.TraceMode->TmrBack.Tick();
  EXPECT_TRUE(Asks(f, a, 1));
  EXPECT_GT(CountColour(f.picMain.Image(), kModelGrey), 40);
  EXPECT_FALSE(f.TraceMode->TmrBack.Enabled());
  Draw(f.picMain, ByHand(a[1]));
  Draw(f.picMain, ByHand(a[2]));
  EXPECT_EQ(Count("TraceDone.wav"), 1);
  EXPECT_TRUE(f.TmrAuto->Enabled());

  // A new turn set aside, and the pencil off: the picture stays.
  Click(*f.Label1[0]);
  Click(*f.picIcon[0]);
  Click(f.TraceMode->picTrace);
  EXPECT_FALSE(f.TraceMode->TmrBack.Enabled());
  EXPECT_TRUE(f.TmrAuto->Enabled());
  f.TraceMode->TmrBack.Tick();
  EXPECT_FALSE(f.TraceMode->Tracing());
  EXPECT_EQ(Middle(f.picMain), qRgb(0, 200, 0));
}

// The small letter hidden when all of the capital is written: the turn is done.
TEST_F(TraceTest, HidingTheSmallLetterAfterTheCapitalFinishesTheTurn) {
  frmAbc& f = OpenTracing();
  Click(*f.chkCase[1]);
  const std::vector<alpha::ModelStroke> both = Asked(f, "Aa");
  for (size_t k = 0; k < 4; ++k) Draw(f.picMain, ByHand(both[k]));
  EXPECT_EQ(Count("TraceDone.wav"), 0);
  Click(*f.chkCase[1]);
  EXPECT_EQ(Count("TraceDone.wav"), 1);
  EXPECT_GT(CountColour(f.picMain.Image(), kStarGold), 20);
  // Shown and hidden again, it is not cheered twice.
  Click(*f.chkCase[0]);
  EXPECT_EQ(Count("TraceDone.wav"), 1);
}

// A word picture shown while a finished turn's praise plays sets the turn
// aside; auto play still goes on once the praise is over.
TEST_F(TraceTest, AWordPictureDuringThePraiseLetsAutoPlayGoOn) {
  // A praise that lasts: half a second of a 16-bit mono WAV.
  const uint32_t samples = 11025, bytes = samples * 2;
  std::string wav = "RIFF";
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) wav += char((v >> (8 * i)) & 0xFF);
  };
  put(36 + bytes, 4);
  wav += "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
  wav += "data";
  put(bytes, 4);
  wav += std::string(bytes, '\0');
  std::ofstream(Data("TraceDone.wav"), std::ios::binary) << wav;

  frmAbc& f = OpenTracing();
  Click(*f.picAuto);
  Click(*f.Label1[0]);
  ASSERT_TRUE(f.AutoOn());
  for (const alpha::ModelStroke& s : Asked(f, "A")) Draw(f.picMain, ByHand(s));
  ASSERT_TRUE(f.TraceMode->TmrPraise.Enabled());
  EXPECT_FALSE(f.TmrAuto->Enabled());
  Click(*f.picIcon[1]);
  ASSERT_TRUE(f.TraceMode->TmrPraise.Enabled());
  f.TraceMode->TmrPraise.Tick();
  EXPECT_TRUE(f.TmrAuto->Enabled());
}

TEST_F(TraceTest, AutoPlayGoesOnAfterEachTurnAndWaitsDuringIt) {
  frmAbc& f = OpenTracing();
  Click(*f.picAuto);
  Click(*f.Label1[0]);
  ASSERT_TRUE(f.AutoOn());
  for (const alpha::ModelStroke& s : Asked(f, "A")) {
    EXPECT_FALSE(f.TmrAuto->Enabled());
    Draw(f.picMain, ByHand(s));
  }
  EXPECT_TRUE(f.TmrAuto->Enabled());
  // The timer's next letter starts its own turn, and auto play waits again.
  f.TmrAuto_Timer();
  const std::vector<alpha::ModelStroke> b = Asked(f, "B");
  EXPECT_TRUE(Asks(f, b, 0));
  EXPECT_FALSE(f.TmrAuto->Enabled());
  // A case switch mid-turn does not let it go on either.
  Draw(f.picMain, ByHand(b[0]));
  Click(*f.chkCase[1]);
  EXPECT_TRUE(f.TraceMode->Tracing());
  EXPECT_FALSE(f.TmrAuto->Enabled());
  // The pencil off mid-turn gives auto play back its own pace.
  Click(f.TraceMode->picTrace);
  EXPECT_FALSE(f.TraceMode->Tracing());
  EXPECT_TRUE(f.TmrAuto->Enabled());
}

TEST_F(TraceTest, ThePencilOffGivesTheBigPictureBack) {
  frmAbc& f = OpenTracing();
  EXPECT_TRUE(f.TraceMode->Tracing());
  Click(f.TraceMode->picTrace);
  EXPECT_FALSE(f.TraceMode->Tracing());
  EXPECT_EQ(Middle(f.picMain), qRgb(0, 200, 0));
  EXPECT_EQ(CountColour(f.picMain.Image(), kModelGrey), 0);
  // Strokes are only strokes again: a click on the picture draws the word's guides.
  Click(f.picMain);
  EXPECT_GT(CountColour(f.Image(), kAlphabetWordLine.guides), 0);
}

}  // namespace

namespace {

constexpr tk::Color kModelLit = tk::RGB(255, 240, 130);

class TraceHelpTest : public TraceTest {
 protected:
  // The gold of the star at its middle: a full star is filled, a hollow one not.
  static bool StarFilled(const frmAbc& f, const alpha::GlyphBox& box) {
    const double r = box.height * 0.1;
    const QColor c = f.picMain.Image().pixelColor(
        Pixel(box.left + box.width + r * 1.6, box.top + box.height / 2));
    return c == QColor(255, 200, 0);
  }
};

// The reason is said the first time a stroke is refused for it; after that
// the refusal's sound alone. A click on the board is no try at all.
TEST_F(TraceHelpTest, TheReasonIsHeardOnceAndAClickIsNoTry) {
  frmAbc& f = OpenTracing();
  const std::vector<alpha::ModelStroke> a = Asked(f, "A");
  std::vector<trace::Sample> back = ByHand(a[0]);
  std::reverse(back.begin(), back.end());
  Draw(f.picMain, back);
  Draw(f.picMain, hand::Tap(a[0].points[30], 5700 * 0.64));
  EXPECT_EQ(sound.played, std::vector<std::string>{Data("TraceWay.wav")});
  // One miss and a click: the model is not highlighted yet.
  EXPECT_EQ(CountColour(f.picMain.Image(), kModelLit), 0);
  Draw(f.picMain, back);
  EXPECT_EQ(sound.played, (std::vector<std::string>{Data("TraceWay.wav"), Data("TraceTry.wav")}));
  EXPECT_GT(CountColour(f.picMain.Image(), kModelLit), 40);
}

// No child is left stuck: highlighted after the second miss, shown slowly
// after the third and left faint until the child starts, drawn for the child
// after the fifth; the letter then earns a hollow star.
TEST_F(TraceHelpTest, FiveMissesDrawTheStrokeAndTheStarIsHollow) {
  frmAbc& f = OpenTracing();
  const std::vector<alpha::ModelStroke> a = Asked(f, "A");
  const std::vector<trace::Sample> wrong = ByHand(a[1]);  // the right leg first
  Draw(f.picMain, wrong);
  Draw(f.picMain, wrong);
  EXPECT_GT(CountColour(f.picMain.Image(), kModelLit), 40);
  EXPECT_TRUE(f.TraceMode->TmrBlink.Enabled());  // the start pulses, for a while
  for (int i = 0; i < 100; ++i) f.TraceMode->TmrBlink.Tick();
  EXPECT_TRUE(f.TraceMode->TmrBlink.Enabled());
  for (int i = 0; i < 200 && f.TraceMode->TmrBlink.Enabled(); ++i) f.TraceMode->TmrBlink.Tick();
  EXPECT_FALSE(f.TraceMode->TmrBlink.Enabled());
  Draw(f.picMain, wrong);  // the pen shows the stroke
  // Shown in a faint ink, not the pen's, until the child starts.
  const tk::Color faint = tk::RGB(212, 140, 21);
  EXPECT_EQ(CountColour(f.picMain.Image(), kCapitalBoard.ink), 0);
  EXPECT_GT(CountColour(f.picMain.Image(), faint), 100);
  EXPECT_TRUE(Asks(f, a, 0));
  Draw(f.picMain, wrong, false);
  EXPECT_EQ(CountColour(f.picMain.Image(), faint), 0);
  QTest::mouseRelease(f.picMain.Widget(), Qt::LeftButton, Qt::NoModifier,
                      Pixel(wrong.back().x, wrong.back().y));
  Draw(f.picMain, wrong);  // the fifth: drawn for the child
  EXPECT_TRUE(Asks(f, a, 1));
  EXPECT_GT(CountColour(f.picMain.Image(), kCapitalBoard.ink), 100);
  Draw(f.picMain, ByHand(a[1]));
  Draw(f.picMain, ByHand(a[2]));
  EXPECT_EQ(sound.played.back(), Data("TraceDone.wav"));
  clsAlpha row;
  trace::SetTraceRow(row, f.picMain.ScaleWidth(), f.picMain.ScaleHeight());
  const alpha::GlyphBox box = trace::TraceGlyphs(row, "A")[0].box;
  EXPECT_GT(CountColour(f.picMain.Image(), kStarGold), 20);
  EXPECT_FALSE(StarFilled(f, box));
  // Written alone the next time, the letter's star is full.
  Click(*f.Label1[0]);
  for (const alpha::ModelStroke& s : a) Draw(f.picMain, ByHand(s));
  EXPECT_TRUE(StarFilled(f, box));
}

// The pencil speaks once the pointer rests on it, as the menu's options do,
// and pressed before any letter it starts with "A", the turn asked aloud.
TEST_F(TraceHelpTest, ThePencilIntroducesItselfAndStartsWithTheFirstLetter) {
  frmAbc& f = Open();
  QWidget* pencil = f.TraceMode->picTrace.Widget();
  QTest::mouseMove(pencil, QPoint(10, 10));
  QTest::mouseMove(pencil, QPoint(12, 10));
  ASSERT_TRUE(f.TraceMode->TmrHelp.Enabled());
  f.TraceMode->TmrHelp.Tick();
  QTest::mouseMove(pencil, QPoint(14, 10));  // still resting: heard once
  EXPECT_FALSE(f.TraceMode->TmrHelp.Enabled());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(pencil, &leave);
  QTest::mouseMove(pencil, QPoint(10, 10));
  f.TraceMode->TmrHelp.Tick();
  EXPECT_EQ(Count("TracePencil.wav"), 2);

  sound.played.clear();
  Click(f.TraceMode->picTrace);
  EXPECT_EQ(f.CurLetter(), "A");
  EXPECT_TRUE(f.TraceMode->Tracing());
  EXPECT_TRUE(Asks(f, Asked(f, "A"), 0));
  ASSERT_TRUE(f.TraceMode->TmrTurn.Enabled());
  f.TraceMode->TmrTurn.Tick();
  EXPECT_EQ(sound.played.back(), Data("TraceTurn.wav"));
}

}  // namespace
