// trace-model abc LETTER | numbers N: what the trace surface of a window asks
// the child to write, in the window's pixels, for driving it from outside.
#include <cctype>
#include <cmath>
#include <cstdio>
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

namespace {

constexpr const char* kUsage = "abc LETTER | numbers N  the pencil button and each model stroke";

int Usage() {
  std::fprintf(stderr, "usage: zorvik-tool trace-model %s\n", kUsage);
  return 2;
}

long Pixel(double twips) {
  return std::lround(tk::ToPixels(twips));
}

// The button's centre, then the strokes of every glyph in writing order;
// originX and originY place the trace surface in the window.
void Print(const trace::Rect& button, const std::vector<trace::TraceGlyph>& glyphs, double originX,
           double originY) {
  std::printf("button %ld %ld\n", Pixel(button.left + button.width / 2),
              Pixel(button.top + button.height / 2));
  for (const trace::TraceGlyph& g : glyphs) {
    for (const alpha::ModelStroke& s : g.strokes) {
      std::string line = "stroke";
      for (const alpha::Pt& p : s.points)
        line +=
            " " + std::to_string(Pixel(originX + p.x)) + "," + std::to_string(Pixel(originY + p.y));
      std::puts(line.c_str());
    }
  }
}

int Alphabet(const std::string& letter) {
  if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) return Usage();
  frmAbc& form = tk::Get<frmAbc>();
  form.Show();
  clsAlpha row;
  trace::SetTraceRow(row, form.picMain.ScaleWidth(), form.picMain.ScaleHeight());
  const std::string text = trace::AlphabetTraceText(letter[0], form.Picture2.Visible());
  Print(trace::PencilButton(form.ScaleWidth()), trace::TraceGlyphs(row, text), form.picMain.Left(),
        form.picMain.Top());
  return 0;
}

int Numbers(const std::string& number) {
  const bool digits = !number.empty() && number.size() <= 2 &&
                      std::isdigit(static_cast<unsigned char>(number[0])) &&
                      std::isdigit(static_cast<unsigned char>(number.back()));
  const int n = digits ? std::stoi(number) : 0;
  if (n < 1 || n > 20) return Usage();
  frm123& form = tk::Get<frm123>();
  form.Show();
  Print(trace::PencilButton(form.ScaleWidth()),
        trace::TraceGlyphs(*form.DigitWriter(), std::to_string(n)),
        form.Frame1.Left() + form.Picture1.Left(), form.Frame1.Top() + form.Picture1.Top());
  return 0;
}

int TraceModel(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  SetMediaPaths();
  if (args[0] == "abc") return Alphabet(args[1]);
  if (args[0] == "numbers") return Numbers(args[1]);
  return Usage();
}

const ToolRegistration traceModelTool("trace-model", kUsage, TraceModel);

}  // namespace
