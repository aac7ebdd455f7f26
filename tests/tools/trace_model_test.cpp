// zorvik-tool trace-model: the pencil button and the model strokes of a
// window's trace surface, in the window's pixels.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

#include "sections/abc/frmAbc.h"
#include "sections/numbers/frm123.h"
#include "shell/Media.h"
#include "toolkit/App.h"
#include "trace/TraceLayout.h"

namespace {

struct ToolRun {
  int exitCode;
  QStringList lines;
};

ToolRun TraceModel(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(ZORVIK_BUILD_DIR "/zorvik-tool"), QStringList{"trace-model"} + args);
  p.waitForFinished(60000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)};
}

TEST(TraceModel, PrintsTheButtonThenEachPenStroke) {
  // "1" on the number board: one stroke down the middle of the board, from
  // its top guide to its base line.
  const ToolRun one = TraceModel({"numbers", "1"});
  ASSERT_EQ(one.exitCode, 0);
  ASSERT_EQ(one.lines.size(), 2);
  EXPECT_EQ(one.lines[0], "button 736 24");
  EXPECT_TRUE(one.lines[1].startsWith("stroke 212,84 212,")) << one.lines[1].toStdString();
  EXPECT_TRUE(one.lines[1].endsWith(" 212,191")) << one.lines[1].toStdString();

  const struct {
    QStringList args;
    int strokes;
  } cases[] = {
      {{"numbers", "14"}, 3},                     // "1", then the two strokes of "4"
      {{"abc", "A"}, 3},      {{"abc", "m"}, 1},  // the small board is hidden at first: "M" only
      {{"abc", "E"}, 4},      {{"abc", "m", "--small"}, 4},  // "M", then the three strokes of "m"
  };
  for (const auto& c : cases) {
    const ToolRun r = TraceModel(c.args);
    ASSERT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString();
    ASSERT_EQ(r.lines.size(), c.strokes + 1) << c.args.join(' ').toStdString();
    EXPECT_EQ(r.lines[0], "button 736 24");
    // Every point lies inside the big picture or the number board.
    for (int i = 1; i < r.lines.size(); ++i)
      for (const QString& point : r.lines[i].split(' ').mid(1)) {
        const QStringList xy = point.split(',');
        ASSERT_EQ(xy.size(), 2) << point.toStdString();
        const int x = xy[0].toInt(), y = xy[1].toInt();
        if (c.args[0] == "abc") {
          EXPECT_TRUE(x > 270 && x < 625 && y > 86 && y < 466) << point.toStdString();
        } else {
          EXPECT_TRUE(x > 135 && x < 304 && y > 67 && y < 260) << point.toStdString();
        }
      }
  }
}

TEST(TraceModel, RefusesWhatNoWindowAsksFor) {
  for (const QStringList& args :
       {QStringList{"abc"}, QStringList{"abc", "AB"}, QStringList{"abc", "3"},
        QStringList{"numbers", "0"}, QStringList{"numbers", "21"}, QStringList{"numbers", "x"},
        QStringList{"counting", "5"}, QStringList{"numbers", "3", "--small"},
        QStringList{"abc", "b", "--big"}}) {
    const ToolRun r = TraceModel(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.lines.isEmpty()) << args.join(' ').toStdString();
  }
}

ToolRun TraceCheck(const QStringList& args, const QStringList& attempts) {
  QProcess p;
  p.start(QStringLiteral(ZORVIK_BUILD_DIR "/zorvik-tool"), QStringList{"trace-check"} + args);
  p.write((attempts.join('\n') + '\n').toUtf8());
  p.closeWriteChannel();
  p.waitForFinished(60000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)};
}

// A model stroke as trace-model prints it, drawn along at one point every
// 8 ms from the time from, its points from first to last share of them.
QString Along(const QString& model, int from, double first = 0, double last = 1) {
  const QStringList points = model.split(' ').mid(1);
  QString line = "stroke";
  const int a = static_cast<int>(first * (points.size() - 1)),
            b = static_cast<int>(last * (points.size() - 1));
  for (int i = a; i <= b; ++i) line += QString(" %1,%2").arg(from + 8 * (i - a)).arg(points[i]);
  return line;
}

QString Reversed(const QString& model) {
  QStringList points = model.split(' ').mid(1);
  std::reverse(points.begin(), points.end());
  return "stroke " + points.join(' ');
}

// What the window's turn does with each attempt, one line each.
TEST(TraceCheck, SaysWhatTheTurnDoesWithEachAttempt) {
  const QStringList fourteen = TraceModel({"numbers", "14"}).lines.mid(1);
  ASSERT_EQ(fourteen.size(), 3);
  const QString tap = "stroke 0," + fourteen[0].split(' ')[5] + " 60," + fourteen[0].split(' ')[5];
  const ToolRun r =
      TraceCheck({"numbers", "14"},
                 {tap, Along(Reversed(fourteen[0]), 1000), Along(Reversed(fourteen[0]), 2000),
                  Along(fourteen[0], 3000), Along(fourteen[1], 4000), Along(fourteen[2], 5000),
                  Along(fourteen[2], 6000), "stroke 1,2"});
  EXPECT_EQ(r.exitCode, 1);  // the line it could not read
  EXPECT_EQ(r.lines, (QStringList{"ignored", "missed wrong-way", "highlighted wrong-way",
                                  "accepted", "accepted", "done", "done", "unreadable"}));

  // A stroke in three pieces, each begun where the last stopped, soon after.
  const QStringList a = TraceModel({"abc", "A"}).lines.mid(1);
  const ToolRun pieces = TraceCheck(
      {"abc", "A"}, {Along(a[0], 0, 0, 0.3), Along(a[0], 400, 0.3, 0.5), Along(a[0], 800, 0.5, 1)});
  EXPECT_EQ(pieces.lines,
            (QStringList{"missed stopped-short", "missed stopped-short", "accepted"}));

  // "--small" asks for the capital's strokes, then the small letter's.
  const QStringList bb = TraceModel({"abc", "b", "--small"}).lines.mid(1);
  QStringList all;
  for (int k = 0; k < bb.size(); ++k) all << Along(bb[k], 1000 * k);
  QStringList expected(bb.size() - 1, "accepted");
  expected << "done";
  EXPECT_EQ(TraceCheck({"abc", "b", "--small"}, all).lines, expected);
}

bool Overlaps(const trace::Rect& a, const tk::Control& c) {
  return c.Visible() && a.left < c.Left() + c.Width() && c.Left() < a.left + a.width &&
         a.top < c.Top() + c.Height() && c.Top() < a.top + a.height;
}

// The pencil button goes where neither window has a control, nor its title.
TEST(TraceModel, PencilButtonCoversNothing) {
  QTemporaryDir media;
  SetMediaPaths(media.path().toStdString());
  tk::SetOnAllUnloaded([] {});
  {
    frmAbc& f = tk::Get<frmAbc>();
    f.Show();
    const trace::Rect button = trace::PencilButton(f.ScaleWidth());
    std::vector<const tk::Control*> controls{&f.Picture1, &f.Picture2, &f.picMain, &f.picClose};
    for (const auto& l : f.Label1) controls.push_back(l.get());
    for (const auto& i : f.picIcon) controls.push_back(i.get());
    for (const auto& c : f.chkCase) controls.push_back(c.get());
    for (const tk::Control* c : controls) EXPECT_FALSE(Overlaps(button, *c));
    EXPECT_GT(button.left, (f.ScaleWidth() + f.TextWidth("Alphabet")) / 2);
    f.Unload();
  }
  {
    frm123& f = tk::Get<frm123>();
    f.Show();
    const trace::Rect button = trace::PencilButton(f.ScaleWidth());
    std::vector<const tk::Control*> controls{&f.Frame1, &f.picClose};
    for (const auto& l : f.Label1) controls.push_back(l.get());
    for (const tk::Control* c : controls) EXPECT_FALSE(Overlaps(button, *c));
    f.Unload();
  }
  tk::CollectUnloadedForms();
}

}  // namespace
