#include "Library.h"

#include <QFile>
#include <QRegularExpression>

namespace media {
namespace {

const char* const kFixedData[][2] = {
    {"Start.wav", "s"},   {"Option.wav", "s"},  {"NumOut.wav", "s"},  {"AbcChng.wav", "s"},
    {"Tickx.wav", "s"},   {"tick.wav", "s"},    {"WrdChng.wav", "s"}, {"Scene.jpg", "j"},
    {"ScrABC.jpg", "j"},  {"scr123.jpg", "j"},  {"scrnum.jpg", "j"},  {"ScnWrd.jpg", "j"},
    {"AniBack.jpg", "j"}, {"BdyBack.jpg", "j"}, {"VegBack.jpg", "j"}, {"ScnOz.jpg", "j"},
    {"Eula.txt", "t"},    {"Alpha.Txt", "t"},   {"Words.txt", "t"},   {"BodyPart.txt", "t"},
};

const char* const kOptionCodes[] = {"ABC", "123", "NUMB", "OTH",  "COL",  "BDY",
                                    "VEG", "ANI", "Oz",   "QMRK", "EXIT", "WORD"};

const char* const kIntroSounds[] = {"EABCIntro.wav",  "E123Intro.wav",  "ENumIntro.wav",
                                    "EOthIntro.wav",  "EColIntro.wav",  "EBdyIntro.wav",
                                    "EVegIntro.wav",  "EAniIntro.wav",  "EOzIntro.wav",
                                    "EQMrkIntro.wav", "EExitIntro.wav", "EWrdIntro.wav"};

const char* const kColourNames[] = {"White",  "Grey",   "Black",   "Blue", "Red",    "Green",
                                    "Yellow", "Cyan",   "Magenta", "Pink", "Orange", "Brown",
                                    "Violet", "Purple", "Maroon",  "Khaki"};

Kind KindOf(char code) {
  switch (code) {
    case 's': return Kind::Sound;
    case 'j': return Kind::Jpeg;
    default: return Kind::Text;
  }
}

}  // namespace

QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromLatin1(f.readAll());
  QStringList lines = text.split(QRegularExpression("\r\n?"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

std::vector<Expected> ExpectedFiles(const QString& root) {
  std::vector<Expected> out;
  auto add = [&out](const QString& path, Kind kind) {
    for (const Expected& e : out)
      if (e.path == path) return;
    out.push_back({path, kind});
  };
  for (const auto& f : kFixedData) add(QString("Data/") + f[0], KindOf(f[1][0]));
  for (const char* code : kOptionCodes)
    for (const char* look : {"n", "o", "d"})
      add(QString("Data/%1%2.emf").arg(code, look), Kind::Metafile);
  for (const char* intro : kIntroSounds) add(QString("Waves/Comment/") + intro, Kind::Sound);
  for (char c = 'A'; c <= 'Z'; ++c) add(QString("Waves/%1.wav").arg(c), Kind::Sound);
  for (int n = 1; n <= 100; ++n)
    add(QString("Waves/%1.wav").arg(n, 3, 10, QChar('0')), Kind::Sound);
  for (const char* colour : kColourNames) add(QString("Waves/%1.wav").arg(colour), Kind::Sound);

  // The alphabet takes the first five entries of each letter: letter, separator, picture.
  int perLetter[26] = {};
  for (const QString& line : ReadLines(root + "/Data/Alpha.Txt")) {
    if (line.size() < 7 || line[0] < 'A' || line[0] > 'Z') continue;
    if (perLetter[line[0].unicode() - 'A']++ >= 5) continue;
    const QString picture = line.mid(2);
    add("Images/Word/" + picture, Kind::Jpeg);
    add("Waves/" + picture.left(picture.size() - 4) + ".wav", Kind::Sound);
  }
  // The words section: picture name followed by the category digit.
  for (const char* file : {"Words.txt", "BodyPart.txt"}) {
    for (const QString& line : ReadLines(root + "/Data/" + file)) {
      if (line.size() < 6) continue;
      const QString entry = line.left(line.size() - 1);
      const QString word = entry.left(entry.size() - 4);
      add("Images/Word/" + entry, Kind::Jpeg);
      add("Waves/Sound/" + word + ".wav", Kind::Sound);
      add("Waves/Comment/H" + word + ".wav", Kind::Sound);
      add("Waves/Comment/E" + word + ".wav", Kind::Sound);
    }
  }
  return out;
}

}  // namespace media
