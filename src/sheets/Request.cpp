/*
 * Turns command line arguments into the items to print, with paper, row count and output path, or
 * into one error message. A first pass only collects the mode word, its specs and the --text
 * values; these are decoded and expanded afterwards, so options may stand before or after them.
 * Characters outside a range are checked for a glyph, and those without one become warnings. The
 * first error recorded is kept and ends the reading of arguments.
 */
#include "sheets/Request.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <set>

#include "alpha/Glyphs.h"

namespace sheets {

const char* const kUsage =
    "usage: zorvik-sheets letters A-Z|a-z|LETTERS... -o FILE.pdf [options]\n"
    "       zorvik-sheets digits [0-9|DIGITS...] -o FILE.pdf [options]\n"
    "       zorvik-sheets words WORD... -o FILE.pdf [options]\n"
    "       zorvik-sheets --text \"TEXT\" -o FILE.pdf [options]\n"
    "Each letter, digit or word gets a row: its model with numbered strokes and\n"
    "arrows, copies to trace, then free guides to write on.\n"
    "options:\n"
    "  -o FILE        the PDF to write (nothing else is written)\n"
    "  --paper NAME   a4 (the default) or letter\n"
    "  --rows N       writing rows per letter or word, 1 to 10 (default 1)\n"
    "  --text TEXT    words to practise, separated by blanks\n";

namespace {

constexpr int kMaxRows = 10;

bool IsCapital(char32_t c) {
  return c >= U'A' && c <= U'Z';
}
bool IsSmall(char32_t c) {
  return c >= U'a' && c <= U'z';
}
bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
}

// UTF-32 gives one element per code point, so the size and index tests on specs count characters,
// not bytes. Invalid UTF-8 comes out as U+FFFD.
std::u32string Decode(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toStdU32String();
}

// A single character's row follows its board; signs go with the digits, as on
// the numbers board.
const RowKind* KindOf(char32_t c) {
  return IsCapital(c) ? &kCapitals : IsSmall(c) ? &kSmall : &kDigits;
}

std::string Describe(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  // Blanks, control characters and U+FFFD would show as nothing useful between quotes, so they are
  // named by code alone; an e with an acute accent is shown as itself, followed by (U+00E9).
  const bool printable = c > 0x20 && c != 0x7F && c != 0xFFFD;
  return printable ? "'" + Utf8(std::u32string(1, c)) + "' (" + code + ")" : std::string(code);
}

class Parser {
 public:
  explicit Parser(ParsedRequest& out) : out_(out) {}

  void Run(const std::vector<std::string>& args) {
    std::string mode;
    std::vector<std::string> specs;
    std::vector<std::string> texts;
    for (size_t i = 0; i < args.size() && out_.error.empty(); ++i) {
      std::string arg = args[i];
      std::string value;
      // A lone dash is an ordinary argument, so it can be given as a sign to practise, while -5
      // counts as an option and is refused as unknown.
      const bool option = arg.size() > 1 && arg[0] == '-' && arg != "-";
      const size_t eq = arg.find('=');
      // Only double-dash options split at the equals sign, and at the first one: --text=a=b gives
      // the value a=b, while -o=x stays whole and is an unknown option.
      const bool inlineValue = option && arg.rfind("--", 0) == 0 && eq != std::string::npos;
      if (inlineValue) value = arg.substr(eq + 1), arg = arg.substr(0, eq);
      // Yields the inline value, or else consumes the next argument by moving the loop's own index
      // on. That argument is taken as it stands, even when it begins with a dash.
      auto takeValue = [&](const char* what) {
        if (inlineValue) return true;
        if (i + 1 >= args.size()) return Fail(arg + " needs " + what);
        value = args[++i];
        return true;
      };
      // Help ends the parsing at once, so nothing after it is checked and the error stays empty.
      if (arg == "-h" || arg == "--help") {
        out_.request.help = true;
        return;
      } else if (arg == "-o" || arg == "--output") {
        if (takeValue("a file name")) out_.request.output = value;
        // Catches --output= and an empty argument, both of which takeValue accepts.
        if (out_.error.empty() && value.empty()) Fail(arg + " needs a file name");
      } else if (arg == "--paper") {
        if (takeValue("a paper size (a4 or letter)")) SetPaper(value);
      } else if (arg == "--rows") {
        if (takeValue("a number of rows")) SetRows(value);
      } else if (arg == "--text") {
        if (takeValue("the text to practise")) texts.push_back(value);
      } else if (option) {
        Fail("unknown option " + arg);
      } else if (mode.empty()) {
        // The first plain argument is the mode and the later ones are its specs, so specs can only
        // be filled once a mode is set.
        mode = arg;
        if (mode != "letters" && mode != "digits" && mode != "words")
          Fail("unknown request \"" + mode + "\": say letters, digits, words or --text");
      } else {
        specs.push_back(arg);
      }
    }
    if (!out_.error.empty()) return;
    if (mode.empty() && texts.empty()) {
      Fail("nothing to print: say letters, digits, words or --text");
      return;
    }
    if (mode == "letters" && specs.empty()) {
      Fail("letters needs a range like A-Z or the letters to print");
      return;
    }
    if (mode == "words" && specs.empty()) {
      Fail("words needs at least one word");
      return;
    }
    if (mode == "digits" && specs.empty()) specs.push_back("0-9");
    // Letters and digits share one path: the row kind follows each character, not the mode, so a
    // digit given under letters still gets a digit row.
    for (const std::string& spec : specs) {
      if (mode == "words")
        AddWord(Decode(spec));
      else
        AddCharacters(Decode(spec));
    }
    // Words from --text come after all the specs, wherever the option stood on the line.
    for (const std::string& text : texts) AddWords(Decode(text));
    if (!out_.error.empty()) return;
    if (out_.request.items.empty()) {
      Fail("nothing to print: none of the characters asked for has a glyph");
      return;
    }
    if (out_.request.output.empty()) Fail("no output file: name the PDF with -o FILE.pdf");
  }

 private:
  // Returns false so that takeValue can report and give up in one statement. Later messages are
  // dropped, since the first names the cause.
  bool Fail(const std::string& message) {
    if (out_.error.empty()) out_.error = message;
    return false;
  }

  void SetPaper(const std::string& name) {
    const QString n = QString::fromStdString(name).toLower();
    if (n == "a4")
      out_.request.paper = &kA4;
    else if (n == "letter")
      out_.request.paper = &kLetter;
    else
      Fail("unknown paper \"" + name + "\": say a4 or letter");
  }

  void SetRows(const std::string& text) {
    bool ok = false;
    const int n = QString::fromStdString(text).toInt(&ok);
    // ok is false for empty text, for text such as 3x and for numbers too large for an int, so n
    // is only trusted once ok has been tested.
    if (!ok || n < 1 || n > kMaxRows)
      Fail("--rows wants a whole number from 1 to " + std::to_string(kMaxRows) + ", not \"" + text +
           "\"");
    else
      out_.request.rows = n;
  }

  // Keeps c if it has a glyph; warns once per character that has none.
  bool Writable(char32_t c) {
    if (alpha::FindScript(c)) return true;
    // The set lasts for the whole parse, so a character missing from several words is still
    // reported once.
    if (warned_.insert(c).second)
      out_.warnings.push_back("no glyph for " + Describe(c) + ", skipped");
    return false;
  }

  // A range such as A-Z, a-e or 0-9, else every character on its own.
  void AddCharacters(const std::u32string& spec) {
    // A-E becomes five items. Z-A and A-z are errors, because they start with a letter but do not
    // run upwards within one class. Something like +-5 starts with a sign, so it falls through and
    // is read as three separate characters.
    if (spec.size() == 3 && spec[1] == U'-' && spec[0] != U'-') {
      const char32_t from = spec[0], to = spec[2];
      const bool sameClass = (IsCapital(from) && IsCapital(to)) || (IsSmall(from) && IsSmall(to)) ||
                             (IsDigit(from) && IsDigit(to));
      if (sameClass && from <= to) {
        for (char32_t c = from; c <= to; ++c) AddItem(std::u32string(1, c), KindOf(c));
        return;
      }
      if (sameClass || IsCapital(from) || IsSmall(from) || IsDigit(from)) {
        Fail("bad range \"" + Utf8(spec) +
             "\": give the first and last of capitals, small letters or digits, like A-Z");
        return;
      }
    }
    for (char32_t c : spec)
      if (!IsBlank(c) && Writable(c)) AddItem(std::u32string(1, c), KindOf(c));
  }

  // A word keeps its inner blanks as empty cells.
  void AddWord(const std::u32string& word) {
    // Leading blanks are dropped, inner ones become plain spaces and trailing ones are cut off
    // again, so a tab between two letters leaves one empty cell. A character without a glyph
    // leaves no cell, and a word with nothing left adds no item.
    std::u32string kept;
    for (char32_t c : word)
      if (IsBlank(c) ? !kept.empty() : Writable(c)) kept.push_back(IsBlank(c) ? U' ' : c);
    while (!kept.empty() && kept.back() == U' ') kept.pop_back();
    if (!kept.empty()) AddItem(kept, &kWords);
  }

  // Here blanks separate items: "my cat" gives two words, whereas the same text as one spec of the
  // words mode gives a single item with a gap.
  void AddWords(const std::u32string& text) {
    std::u32string word;
    // The added blank flushes the last word, which would otherwise be lost when the text does not
    // end in one.
    for (char32_t c : text + U' ') {
      if (!IsBlank(c)) {
        word.push_back(c);
        continue;
      }
      if (!word.empty()) AddWord(word);
      word.clear();
    }
  }

  void AddItem(const std::u32string& text, const RowKind* kind) {
    out_.request.items.push_back({text, kind});
  }

  ParsedRequest& out_;
  std::set<char32_t> warned_;
};

}  // namespace

ParsedRequest ParseRequest(const std::vector<std::string>& args) {
  ParsedRequest out;
  Parser(out).Run(args);
  return out;
}

}  // namespace sheets
