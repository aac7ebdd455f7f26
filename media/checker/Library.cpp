#include "Library.h"

#include <QSet>
#include <algorithm>

#include "alpha/Glyphs.h"
#include "shell/MediaFiles.h"
#include "shell/WordCategories.h"
#include "tables/Colours.h"
#include "tables/Effects.h"
#include "tables/Menu.h"
#include "tables/SectionData.h"

namespace media {
namespace {

constexpr int kShownChars = 80;

QString Shown(const QString& name) {
  QString s = name.left(kShownChars);
  for (QChar& c : s)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = '?';
  return name.size() > kShownChars ? s + "..." : s;
}

class Collector {
 public:
  explicit Collector(const QString& root) : root_(root) {}
  void Add(const QString& path, Kind kind, bool optional = false) {
    if (seen_.contains(path)) return;
    seen_.insert(path);
    out_.files.push_back({path, kind, optional});
  }
  // A name read from a word file, appended to folder as the program appends it.
  void AddName(const char* folder, const std::string& name, Kind kind, bool optional = false) {
    const QString path = folder + QString::fromStdString(name);
    if (NameStaysInFolder(name)) {
      Add(path, kind, optional);
    } else if (!refusedSeen_.contains(Shown(path))) {
      refusedSeen_.insert(Shown(path));
      out_.refused << Shown(path);
    }
  }
  // A word the pen writes: the characters it has no glyph for stay blank.
  void AddWritten(const char* file, const std::string& word) {
    QString lacking;
    for (const char32_t c : QString::fromStdString(word).toUcs4())
      if (!alpha::FindScript(c) && !lacking.contains(QString::fromUcs4(&c, 1)))
        lacking += QString::fromUcs4(&c, 1);
    if (lacking.isEmpty()) return;
    const QString note = QString("\"%1\" in Data/%2: the pen leaves %3 blank")
                             .arg(Shown(QString::fromStdString(word)), file, Shown(lacking));
    if (!blanksSeen_.contains(note)) {
      blanksSeen_.insert(note);
      out_.blanks << note;
    }
  }
  std::string Data(const char* file) const { return (root_ + "/Data/" + file).toStdString(); }
  Library& Result() { return out_; }

 private:
  QString root_;
  Library out_;
  // What is listed already: a word file may name the same file many thousand times.
  QSet<QString> seen_, refusedSeen_, blanksSeen_;
};

}  // namespace

Library ExpectedFiles(const QString& root) {
  Collector c(root);
  for (const tables::SectionDataRow& file : tables::kSectionData)
    c.Add(QString("Data/") + file.file,
          file.kind == tables::DataKind::Scene ? Kind::Jpeg : Kind::Text);
  // The tracing sounds are optional: tracing goes on silently without them.
  for (const tables::EffectsRow& effect : tables::kEffects)
    c.Add(QString("Data/") + effect.file, Kind::Sound, QString(effect.file).startsWith("Trace"));
  for (const tables::MenuRow& option : tables::kMenu) {
    for (const char* look : {"n", "o", "d"})
      c.Add(QString("Data/%1%2.emf").arg(option.code, look), Kind::Metafile);
    c.Add(QString("Waves/Comment/") + option.intro, Kind::Sound);
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    c.Add(QString("Waves/%1.wav").arg(letter), Kind::Sound);
  for (int n = 1; n <= 100; ++n)
    c.Add(QString("Waves/%1.wav").arg(n, 3, 10, QChar('0')), Kind::Sound);
  for (const tables::ColoursRow& colour : tables::kColours)
    c.Add(QString("Waves/%1.wav").arg(colour.name), Kind::Sound);

  // The alphabet shows the first entries of each letter, and says the word of the one
  // clicked when its picture's name stays in its folder.
  for (char capital = 'A'; capital <= 'Z'; ++capital) {
    const std::vector<std::string> entries = ReadLetterEntries(c.Data("Alpha.Txt"), capital);
    for (size_t k = 0; k < entries.size() && k < size_t(kLetterPictures); ++k) {
      const std::string picture = PictureNameOf(entries[k]);
      c.AddName("Images/Word/", picture, Kind::Jpeg);
      if (!NameStaysInFolder(picture)) continue;
      c.Add("Waves/" + QString::fromStdString(WordOf(entries[k])) + ".wav", Kind::Sound);
      c.AddWritten("Alpha.Txt", WordOf(entries[k]));
    }
  }
  // The words section: each category's entries, the word's sound and its two
  // pronunciations, whose buttons are hidden when they are missing.
  for (const WordCategory& category : kWordCategories) {
    c.Add(QString("Data/") + category.backPicture, Kind::Jpeg);
    c.Add(QString("Data/") + category.wordFile, Kind::Text);
    for (const std::string& entry : ReadWordEntries(c.Data(category.wordFile), category.digit)) {
      const std::string word = WordOfPicture(entry);
      if (word.empty()) continue;  // shown as an empty tile that asks for nothing
      c.AddName("Images/Word/", entry, Kind::Jpeg);
      if (!NameStaysInFolder(entry)) continue;
      c.AddWritten(category.wordFile, word);
      c.AddName("Waves/Sound/", word + ".wav", Kind::Sound);
      c.AddName("Waves/Comment/", "H" + word + ".wav", Kind::Sound, true);
      c.AddName("Waves/Comment/", "E" + word + ".wav", Kind::Sound, true);
    }
  }
  // The numbers section shows the n-th name of the folder in natural order as the picture of n.
  const std::vector<std::string> numbers =
      NumberPictureNames((root + "/Images/Number/").toStdString());
  for (size_t n = 0; n < numbers.size() && n < size_t(kNumberPictures); ++n)
    c.Add("Images/Number/" + QString::fromStdString(numbers[n]), Kind::Picture);
  c.Result().numberPictures = std::min(kNumberPictures, int(numbers.size()));
  return c.Result();
}

}  // namespace media
