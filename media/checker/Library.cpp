#include "Library.h"

#include <algorithm>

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
    for (const Expected& e : out_.files)
      if (e.path == path) return;
    out_.files.push_back({path, kind, optional});
  }
  // A name read from a word file, appended to folder as the program appends it.
  void AddName(const char* folder, const std::string& name, Kind kind, bool optional = false) {
    const QString path = folder + QString::fromStdString(name);
    if (NameStaysInFolder(name))
      Add(path, kind, optional);
    else if (!out_.refused.contains(Shown(path)))
      out_.refused << Shown(path);
  }
  std::string Data(const char* file) const { return (root_ + "/Data/" + file).toStdString(); }
  Library& Result() { return out_; }

 private:
  QString root_;
  Library out_;
};

}  // namespace

Library ExpectedFiles(const QString& root) {
  Collector c(root);
  for (const tables::SectionDataRow& file : tables::kSectionData)
    c.Add(QString("Data/") + file.file,
          file.kind == tables::DataKind::Scene ? Kind::Jpeg : Kind::Text);
  for (const tables::EffectsRow& effect : tables::kEffects)
    c.Add(QString("Data/") + effect.file, Kind::Sound);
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
      if (NameStaysInFolder(picture))
        c.Add("Waves/" + QString::fromStdString(WordOf(entries[k])) + ".wav", Kind::Sound);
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
