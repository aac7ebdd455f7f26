// trace-model abc LETTER | numbers N: what the trace surface of a window asks
// the child to write, in the window's pixels, for driving it from outside.
// trace-check, the same arguments: what the window's trace session makes of
// attempts read from standard input, one a line.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Tool.h"
#include "alpha/clsAlpha.h"
#include "sections/abc/frmAbc.h"
#include "sections/numbers/frm123.h"
#include "shell/Media.h"
#include "toolkit/Canvas.h"
#include "toolkit/Form.h"
#include "trace/TraceLayout.h"
#include "trace/TraceSession.h"

namespace {

constexpr const char* kUsage =
    "abc LETTER [--small] | numbers N  the pencil button and each model stroke";
constexpr const char* kCheckUsage =
    "abc LETTER [--small] | numbers N  attempts on stdin (stroke t,x,y ...): what the turn does";

long Pixel(double twips) {
  return std::lround(tk::ToPixels(twips));
}

// The turn a window asks for, and where its trace surface lies in the window.
struct Turn {
  trace::Rect button;
  std::vector<trace::TraceGlyph> glyphs;
  double originX = 0, originY = 0;
};

// Reads abc LETTER [--small] | numbers N; false on anything else.
bool ReadTurn(const std::vector<std::string>& args, Turn& turn) {
  const bool small = args.size() == 3 && args[2] == "--small";
  if (args.size() != 2 && !small) return false;
  SetMediaPaths();
  if (args[0] == "abc") {
    const std::string& letter = args[1];
    if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) return false;
    frmAbc& form = tk::Get<frmAbc>();
    form.Show();
    clsAlpha row;
    trace::SetTraceRow(row, form.picMain.ScaleWidth(), form.picMain.ScaleHeight());
    const std::string text = trace::AlphabetTraceText(letter[0], small || form.Picture2.Visible());
    turn = {trace::PencilButton(form.ScaleWidth()), trace::TraceGlyphs(row, text),
            form.picMain.Left(), form.picMain.Top()};
    return true;
  }
  if (args[0] != "numbers" || small) return false;
  const std::string& number = args[1];
  const bool digits = !number.empty() && number.size() <= 2 &&
                      std::isdigit(static_cast<unsigned char>(number[0])) &&
                      std::isdigit(static_cast<unsigned char>(number.back()));
  const int n = digits ? std::stoi(number) : 0;
  if (n < 1 || n > 20) return false;
  frm123& form = tk::Get<frm123>();
  form.Show();
  turn = {trace::PencilButton(form.ScaleWidth()),
          trace::TraceGlyphs(*form.DigitWriter(), std::to_string(n)),
          form.Frame1.Left() + form.Picture1.Left(), form.Frame1.Top() + form.Picture1.Top()};
  return true;
}

// The button's centre, then the strokes of every glyph in writing order.
int TraceModel(const std::vector<std::string>& args) {
  Turn turn;
  if (!ReadTurn(args, turn)) {
    std::fprintf(stderr, "usage: zorvik-tool trace-model %s\n", kUsage);
    return 2;
  }
  std::printf("button %ld %ld\n", Pixel(turn.button.left + turn.button.width / 2),
              Pixel(turn.button.top + turn.button.height / 2));
  for (const trace::TraceGlyph& g : turn.glyphs) {
    for (const alpha::ModelStroke& s : g.strokes) {
      std::string line = "stroke";
      for (const alpha::Pt& p : s.points)
        line += " " + std::to_string(Pixel(turn.originX + p.x)) + "," +
                std::to_string(Pixel(turn.originY + p.y));
      std::puts(line.c_str());
    }
  }
  return 0;
}

const char* OutcomeWord(trace::TraceSession::Outcome o) {
  using O = trace::TraceSession::Outcome;
  switch (o) {
    case O::kAccepted: return "accepted";
    case O::kMissed: return "missed";
    case O::kHighlighted: return "highlighted";
    case O::kShown: return "shown";
    case O::kHelped: return "helped";
    case O::kDone: return "done";
    case O::kIgnored: return "ignored";
  }
  return "?";
}

const char* Reason(trace::Verdict v) {
  switch (v) {
    case trace::Verdict::kStartFar: return "start-far";
    case trace::Verdict::kEndFar: return "end-far";
    case trace::Verdict::kWrongWay: return "wrong-way";
    case trace::Verdict::kLength: return "stopped-short";
    case trace::Verdict::kShape: return "shape";
    case trace::Verdict::kNotATap: return "not-a-tap";
    default: return "nothing";
  }
}

// One attempt a line, "stroke t,x,y t,x,y ..." in milliseconds and window
// pixels; one line out for each, read the same way a window's turn reads the
// pointer.
int TraceCheck(const std::vector<std::string>& args) {
  Turn turn;
  if (!ReadTurn(args, turn)) {
    std::fprintf(stderr, "usage: zorvik-tool trace-check %s\n", kCheckUsage);
    return 2;
  }
  trace::TraceSession session(turn.glyphs);
  std::string line;
  int rc = 0;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string word, point;
    if (!(in >> word)) continue;
    std::vector<trace::Sample> drawn;
    bool ok = word == "stroke";
    while (ok && in >> point) {
      double t = 0, x = 0, y = 0;
      char c1 = 0, c2 = 0;
      std::istringstream p(point);
      ok = (p >> t >> c1 >> x >> c2 >> y) && c1 == ',' && c2 == ',' && p.peek() == EOF;
      drawn.push_back({tk::ToTwips(x) - turn.originX, tk::ToTwips(y) - turn.originY, t / 1000});
    }
    if (!ok) {
      std::puts("unreadable");
      rc = 1;
      continue;
    }
    const trace::TraceSession::Outcome o = session.Submit(drawn);
    const bool refused = o == trace::TraceSession::Outcome::kMissed ||
                         o == trace::TraceSession::Outcome::kHighlighted ||
                         o == trace::TraceSession::Outcome::kShown ||
                         o == trace::TraceSession::Outcome::kHelped;
    if (refused)
      std::printf("%s %s\n", OutcomeWord(o), Reason(session.LastVerdict()));
    else
      std::printf("%s\n", OutcomeWord(o));
  }
  return rc;
}

const ToolRegistration traceModelTool("trace-model", kUsage, TraceModel);
const ToolRegistration traceCheckTool("trace-check", kCheckUsage, TraceCheck);

}  // namespace
