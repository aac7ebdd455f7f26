// The generated media library: what a child sees and hears, and the checker's verdicts.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "info/frmOz.h"
#include "shell/Media.h"
#include "shell/MediaFiles.h"
#include "shell/WordCategories.h"
#include "toolkit/Canvas.h"
#include "toolkit/Files.h"
#include "toolkit/Picture.h"
#include "toolkit/Sound.h"
#include "toolkit/TestAccess.h"

namespace {

// Measures the generated library's texts, sounds and pictures directly, then runs the separate
// checker program and compares its exit code and output with what is expected. Where a damaged
// library is needed, a temporary folder is filled or a full copy is changed, so the library itself
// is only read. The program's own readers are then called on the same damaged files, which ties
// the checker's verdict to real behaviour. The library, the checker and the list of spoken phones
// are found through environment variables that must be set beforehand; without this one, paths
// would begin at the root folder.
QString Library() {
  return qEnvironmentVariable("ZORVIK_MEDIA_LIBRARY");
}

// Gives the lines of a text file in Data without their line ends, one Latin-1 character per byte.
// A file that cannot be opened gives an empty list and no failure here, so callers need a count of
// their own to notice it.
QStringList Lines(const QString& file) {
  QFile f(Library() + "/Data/" + file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.endsWith("\r\n")) << file.toStdString();
  // Each CR LF also contains one LF, so the two counts are equal only when no LF stands alone.
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << file.toStdString() << ": bare LF";
  QStringList lines = QString::fromLatin1(bytes).split("\r\n");
  // The text ends with a line end, so the split leaves an empty piece after it: "a\r\nb\r\n" gives
  // "a", "b" and "". Dropping the last piece leaves the real lines.
  lines.removeLast();
  return lines;
}

// A mono 16-bit WAV file of a soft tone.
void WriteSoftTone(const QString& path, double seconds) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
  // A fatal assertion leaves only this helper; the calling test goes on without the file.
  ASSERT_NE(sf, nullptr);
  // One second gives 22050 samples and 0.2 seconds gives 4410, so the length the checker reports
  // follows directly from the argument.
  std::vector<short> samples(size_t(seconds * info.samplerate));
  // The peak of 2000 is about 6 percent of the 16-bit range, and a period of 2 pi times 7, about
  // 44 samples, makes a tone near 500 Hz.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = short(2000 * std::sin(double(i) / 7));
  sf_writef_short(sf, samples.data(), sf_count_t(samples.size()));
  sf_close(sf);
}

// What one run of the checker left behind: its exit code and its standard output.
struct CheckerRun {
  int code;
  QString out;
};
// Runs the checker as a separate process on a folder and waits up to a minute for it. The output
// is decoded as UTF-8, so expected texts with accented letters can be searched for in it.
CheckerRun Checker(const QString& dir) {
  QProcess p;
  p.start(qEnvironmentVariable("ZORVIK_MEDIA_CHECKER"), {"check", dir});
  p.waitForFinished(60000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

TEST(MediaWordFiles, EveryCategoryFillsTwoPagesWithCapitalisedWords) {
  // Words are counted under the digit that ends their line, while fileOf says which word file that
  // digit's category belongs to. Categories without a digit take no part.
  std::map<QChar, int> perDigit;
  std::map<QChar, QString> fileOf;
  for (const WordCategory& c : kWordCategories)
    if (c.digit) fileOf[QChar(c.digit)] = c.wordFile;
  for (const QString& file : {QString("Words.txt"), QString("BodyPart.txt")}) {
    for (const QString& line : Lines(file)) {
      // The shortest possible line has a one-letter name, ".jpg" and the digit: 1 + 4 + 1 = 6.
      // This must be fatal, as the checks below index into the line.
      ASSERT_GE(line.size(), 6) << line.toStdString();
      perDigit[line.back()]++;
      EXPECT_TRUE(line[0].isUpper()) << line.toStdString();
      EXPECT_TRUE(line.chopped(1).endsWith(".jpg")) << line.toStdString();
      // In "Kite.jpg4" the 4 picks the category, and the line must stand in that category's file.
      // A digit of no category looks up an empty file name and fails here too.
      EXPECT_EQ(fileOf[line.back()], file) << line.toStdString();
    }
  }
  // Each category needs at least 13 words. A word file that could not be read leaves its digits at
  // zero and is caught here.
  for (const auto& [digit, file] : fileOf) EXPECT_GT(perDigit[digit], 12) << digit.toLatin1();
  EXPECT_EQ(perDigit.size(), fileOf.size());
}

TEST(MediaWordFiles, EveryLetterHasPictureWordsAndMostHaveThree) {
  std::map<QChar, int> perLetter;
  for (const QString& line : Lines("Alpha.Txt")) {
    // A line is a letter, a space and a picture name, as in "B Ball.jpg". With a one-letter name
    // that makes 2 + 5 = 7 characters, which also makes index 2 valid below.
    ASSERT_GE(line.size(), 7) << line.toStdString();
    EXPECT_EQ(line[0], line[2]) << "word must start with its letter: " << line.toStdString();
    perLetter[line[0]]++;
  }
  // All 26 letters need one to five words, and at least 22 of them need three or more, so up to
  // four letters may have just one or two.
  int withThree = 0;
  for (char c = 'A'; c <= 'Z'; ++c) {
    EXPECT_GE(perLetter[c], 1) << c;
    EXPECT_LE(perLetter[c], 5) << c;
    withThree += perLetter[c] >= 3;
  }
  EXPECT_GE(withThree, 22);
}

TEST(MediaSounds, AllAreMonoSixteenBitAtOneRateTrimmedAndAudible) {
  int count = 0;
  int rate = 0;
  // Waves is searched with its subfolders, while the sounds in Data are added from that folder
  // alone.
  QDirIterator it(Library() + "/Waves", {"*.wav"}, QDir::Files, QDirIterator::Subdirectories);
  QStringList files;
  while (it.hasNext()) files << it.next();
  for (const QString& f : QDir(Library() + "/Data").entryList({"*.wav"}))
    files << Library() + "/Data/" + f;
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    SF_INFO info{};
    SNDFILE* sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr);
    // Frames are read interleaved, so the buffer needs room for frames times channels, even for a
    // file that then fails the mono check.
    std::vector<float> samples(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(sf, samples.data(), info.frames);
    sf_close(sf);
    ++count;
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // The first file sets the rate and the others must match it; no particular rate is required.
    if (!rate) rate = info.samplerate;
    EXPECT_EQ(info.samplerate, rate);
    float peak = 0;
    double energy = 0;
    for (float s : samples) {
      peak = std::max(peak, std::fabs(s));
      energy += double(s) * s;
    }
    // Loudness is the root mean square in decibels below full scale: -18 dB is an average level of
    // about 0.126. The tiny addend keeps the logarithm finite for a silent file, which then comes
    // out at -240 dB and fails.
    const double rmsDb = 20 * std::log10(std::sqrt(energy / double(samples.size())) + 1e-12);
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, 0.999f) << "clipped";
    EXPECT_NEAR(rmsDb, -18.0, 1.0) << "loudness";
    // Trimmed: no more than a short pause before the sound starts and after it fades.
    const size_t edge = size_t(rate * 0.2);
    // Tells whether a sample in the range rises above 0.001 of full scale, about 33 steps of a
    // 16-bit sample. The end is also held to the file's length, so a sound shorter than the window
    // can be searched.
    auto loud = [&](size_t from, size_t to) {
      for (size_t i = from; i < to && i < samples.size(); ++i)
        if (std::fabs(samples[i]) > 0.001f) return true;
      return false;
    };
    EXPECT_TRUE(loud(0, edge)) << "leading silence";
    // The sizes are unsigned, so subtracting the window from a shorter sound would wrap to a huge
    // number. Such a sound is searched from its start instead.
    EXPECT_TRUE(loud(samples.size() > edge ? samples.size() - edge : 0, samples.size()))
        << "trailing silence";
  }
  // Without a lower bound, an empty or wrongly named folder would pass, since the loop would have
  // nothing to check.
  EXPECT_GT(count, 500);
}

// The letter change and the counting tick are cut off about 10 ms in by the next sound: what
// a child hears of them must lie in those 10 ms.
TEST(MediaSounds, TheEffectsCutOffByTheNextSoundAreOverInTenMilliseconds) {
  for (const char* name : {"AbcChng.wav", "Tickx.wav"}) {
    SCOPED_TRACE(name);
    SF_INFO info{};
    SNDFILE* sf =
        sf_open(QFile::encodeName(Library() + "/Data/" + name).constData(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr);
    std::vector<float> samples(size_t(info.frames));
    sf_readf_float(sf, samples.data(), info.frames);
    sf_close(sf);
    // Energy, the sum of squared samples, is gathered for the whole sound and for its first
    // hundredth of a second, which is 220 samples at 22050.
    double heard = 0, all = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      all += double(samples[i]) * samples[i];
      if (i < size_t(info.samplerate / 100)) heard += double(samples[i]) * samples[i];
    }
    // The remainder may hold less than a tenth of the energy. A silent file fails too, since zero
    // is not greater than zero.
    EXPECT_GT(heard, 0.9 * all);
  }
}

// A stroke that misses must not sound like a mistake: a soft, low tone without the sharp
// overtones of a buzzer, that swells in rather than starting with a click; the chime of a
// stroke that fits may be brighter but is just as soft at its start.
TEST(MediaSounds, TheTracingSoundsAreGentle) {
  const struct {
    const char* name;
    // The frequency of the pure tone whose slope energy is the upper limit for this sound.
    double brightestHz;
  } cases[] = {{"TraceTry.wav", 600}, {"TraceGood.wav", 2600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SF_INFO info{};
    SNDFILE* sf =
        sf_open(QFile::encodeName(Library() + "/Data/" + c.name).constData(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr);
    std::vector<float> samples(size_t(info.frames));
    sf_readf_float(sf, samples.data(), info.frames);
    sf_close(sf);
    ASSERT_GT(samples.size(), 2u);
    // For a pure tone of f Hz the slope's energy is (2 pi f / rate)^2 times the signal's;
    // a buzzer's edges make it many times more.
    double energy = 0, slope = 0;
    // Starts at the second sample because each slope is the difference from the one before.
    for (size_t i = 1; i < samples.size(); ++i) {
      energy += double(samples[i]) * samples[i];
      const double d = double(samples[i]) - samples[i - 1];
      slope += d * d;
    }
    // At a rate of 22050, 600 Hz gives 0.171 and so a limit of 0.029 for the ratio, while 2600 Hz
    // gives 0.741 and a limit of 0.549. The limit grows with the square of the frequency.
    const double brightest = 2 * 3.14159265 * c.brightestHz / info.samplerate;
    // A silent file divides zero by zero, and a comparison with the resulting NaN is false, so it
    // fails here.
    EXPECT_LT(slope / energy, brightest * brightest);
    float peak = 0, first = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      peak = std::max(peak, std::fabs(samples[i]));
      // The first five-hundredth of a second, 2 ms or 44 samples at 22050, must stay below half of
      // the sound's overall peak.
      if (i < size_t(info.samplerate / 500)) first = std::max(first, std::fabs(samples[i]));
    }
    EXPECT_LT(first, 0.5f * peak) << "starts with a click";
  }
}

// What the voice said for each recording, phone by phone, as the generator noted it.
std::map<QString, QString> SpokenPhones() {
  std::map<QString, QString> phones;
  QFile f(qEnvironmentVariable("ZORVIK_MEDIA_SPOKEN"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
  for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
    const QStringList cells = line.split('\t');
    // Each line has three cells parted by tabs: the first is the file's path in the library and
    // the third its phones. Lines of another shape are passed over, and a repeated path keeps its
    // last entry.
    if (cells.size() == 3) phones[cells[0]] = cells[2];
  }
  return phones;
}

// The readings a child would learn wrong: "uh" for the letter A, "zee", "red about", and each
// letter by its own name.
TEST(MediaSounds, SayWhatTheyShouldPhoneByPhone) {
  std::map<QString, QString> phones = SpokenPhones();
  const std::map<QString, QString> whole = {
      {"Waves/A.wav", "ey"},
      {"Waves/B.wav", "b iy"},
      {"Waves/C.wav", "s iy"},
      {"Waves/D.wav", "d iy"},
      {"Waves/E.wav", "iy"},
      {"Waves/F.wav", "eh f"},
      {"Waves/G.wav", "jh iy"},
      {"Waves/H.wav", "ey ch"},
      {"Waves/I.wav", "ay"},
      {"Waves/J.wav", "jh ey"},
      {"Waves/K.wav", "k ey"},
      {"Waves/L.wav", "eh l"},
      {"Waves/M.wav", "eh m"},
      {"Waves/N.wav", "eh n"},
      {"Waves/O.wav", "ow"},
      {"Waves/P.wav", "p iy"},
      {"Waves/Q.wav", "k y uw"},
      {"Waves/R.wav", "aa r"},
      {"Waves/S.wav", "eh s"},
      {"Waves/T.wav", "t iy"},
      {"Waves/U.wav", "y uw"},
      {"Waves/V.wav", "v iy"},
      {"Waves/W.wav", "d ah b ax l y uw"},
      {"Waves/X.wav", "eh k s"},
      {"Waves/Y.wav", "w ay"},
      {"Waves/Z.wav", "z eh d"},
      {"Waves/House.wav", "hh aw s"},
      {"Waves/Queen.wav", "k w iy n"},
      {"Waves/Nut.wav", "n ah t"},
      {"Waves/Sound/Tooth.wav", "t uw th"},
      {"Waves/Comment/ETooth.wav", "t uw th"},
      {"Data/TraceDone.wav", "w eh l d ah n"},
  };
  // Looking up a file that the generator did not note gives empty text, which differs from each
  // wanted reading, so a missing recording fails as well.
  for (const auto& [file, want] : whole) EXPECT_EQ(phones[file], want) << file.toStdString();
  // In the two longer sentences only the risky words are held: "from A to Z" at the end of one and
  // "read about" at the start of the other. The rest of their wording may change freely.
  EXPECT_TRUE(phones["Waves/Comment/EABCIntro.wav"].endsWith("f r ah m ey t ax z eh d"))
      << phones["Waves/Comment/EABCIntro.wav"].toStdString();
  EXPECT_TRUE(phones["Waves/Comment/EQMrkIntro.wav"].startsWith("r iy d ax b aw t"))
      << phones["Waves/Comment/EQMrkIntro.wav"].toStdString();
}

// The pictures of a library folder, without their double-resolution companions.
QStringList Pictures(const QString& folder, const QStringList& filter = {}) {
  QStringList pictures;
  // An empty filter lists every file in the folder. The results keep the folder in front, so
  // callers add only the library's path and can use the name as it is in messages.
  for (const QString& name : QDir(Library() + "/" + folder).entryList(filter, QDir::Files))
    if (!tk::IsDoubleResolutionName(name.toStdString())) pictures << folder + "/" + name;
  return pictures;
}

TEST(MediaPictures, BackgroundsFillTheWindowAndWordPicturesTheBigBox) {
  for (const QString& name : Pictures("Data", {"*.jpg"})) {
    const QImage image(Library() + "/" + name);
    // A file that cannot be decoded gives an image of size 0 x 0, so it fails these size checks
    // without a separate test.
    EXPECT_EQ(image.size(), QSize(800, 600)) << name.toStdString();
  }
  for (const QString& name : Pictures("Images/Word")) {
    const QImage image(Library() + "/" + name);
    EXPECT_GE(image.width(), 350) << name.toStdString();
    EXPECT_GE(image.height(), 375) << name.toStdString();
  }
  // The count is exact and leaves out the companions, so a spare picture fails just as a missing
  // one does.
  EXPECT_EQ(Pictures("Images/Number").size(), 20);
}

// The about scene's dark band holds the yellow makers' lines down to the
// lowest descender the third could have, and the blue line below lies on the
// light page: the band ends in the gap between the two, at both sizes.
TEST(MediaPictures, TheAboutBandEndsBetweenTheYellowAndTheBlueLine) {
  const auto& lines = frmOz::Credits();
  // The indices below rely on this order: the line at 2 is the last yellow one and the line at 3
  // begins the other colour. If the credits are rearranged, the test stops here instead of
  // measuring the wrong lines.
  ASSERT_EQ(lines[2].colour, tk::kYellow);
  ASSERT_NE(lines[3].colour, tk::kYellow);
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const QImage scene(Library() + (scale == 1 ? "/Data/ScnOz.jpg" : "/Data/ScnOz@2x.jpg"));
    ASSERT_FALSE(scene.isNull());
    tk::Canvas page(800, 600);
    // The page stays 800 x 600 in its own units while its layer is scaled, so the rows of ink
    // found below can be compared directly with the rows of the scene at the same scale.
    page.ResizeLayer(800, 600, scale);
    page.SetFontName("Verdana");
    std::vector<frmOz::TextSize> sizes;
    // Each line is measured in its own size and weight, because the placing needs the sizes of all
    // lines before it can say where any of them goes.
    for (const auto& line : lines) {
      page.SetFontSize(line.points);
      page.SetFontBold(line.bold);
      sizes.push_back({page.TextWidth(line.text), page.TextHeight(line.text)});
    }
    const auto places = frmOz::PlaceCredits(12000, sizes);
    // The ink's rows when the line at k is written with text in its font.
    const auto inkRows = [&](size_t k, const std::string& text) {
      // The page is cleared first, so that only this text's ink is found. Font and position are
      // set again on each call, since the two calls use different lines.
      page.Cls();
      page.SetFontSize(lines[k].points);
      page.SetFontBold(lines[k].bold);
      page.SetForeColor(tk::kWhite);
      page.SetCurrentX(0);
      page.SetCurrentY(places[k].y);
      page.Print(text, false);
      const QImage& ink = page.Image();
      // Both stay at -1 when nothing was drawn. One inked pixel settles a row, so the scan moves
      // on to the next row at once.
      int top = -1, bottom = -1;
      for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
          if (qAlpha(ink.pixel(x, y)) > 0) {
            if (top < 0) top = y;
            bottom = y;
            break;
          }
      return std::pair<int, int>(top, bottom);
    };
    // The added letters all reach below the baseline, so the result is the lowest row that any
    // wording of this line could touch, not just the present one.
    const int lowestYellow = inkRows(2, std::string("gjpqy") + lines[2].text).second;
    const int highestBlue = inkRows(3, lines[3].text).first;
    ASSERT_LT(lowestYellow, highestBlue);
    // A column of the band and page alone, left of every line and star.
    const auto dark = [&](int y) { return qGray(scene.pixel(int(5 * scale), y)) < 100; };
    // A row of band under the lowest descender, a row of page above the blue.
    for (int y = 0; y <= lowestYellow + 1; ++y) EXPECT_TRUE(dark(y)) << "row " << y;
    EXPECT_FALSE(dark(highestBlue - 1)) << "row " << highestBlue - 1;
  }
}

// Every picture has its companion for screens scaled above 1.5: twice the size and the
// same drawing, which scaled down is the picture again.
TEST(MediaPictures, EveryPictureHasItsSameDrawingAtTwiceTheSize) {
  double worst = 0;
  for (const QString& name :
       Pictures("Data", {"*.jpg"}) + Pictures("Images/Word") + Pictures("Images/Number")) {
    SCOPED_TRACE(name.toStdString());
    // Both pictures are brought to the same pixel format, so that their colours are compared on
    // equal terms.
    const QImage one = QImage(Library() + "/" + name).convertToFormat(QImage::Format_RGB32);
    const QImage two = QImage(QString::fromStdString(
                                  tk::DoubleResolutionPath((Library() + "/" + name).toStdString())))
                           .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(one.isNull());
    // An 800 x 600 picture needs a companion of exactly 1600 x 1200. A missing companion has size
    // 0 x 0 and ends the test here, before anything is scaled.
    ASSERT_EQ(two.size(), one.size() * 2);
    const QImage down = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double diff = 0;
    for (int y = 0; y < one.height(); ++y)
      for (int x = 0; x < one.width(); ++x) {
        const QRgb a = one.pixel(x, y), b = down.pixel(x, y);
        // The differences of the three colours are added up without sign, so that errors in
        // opposite directions cannot cancel out.
        diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                std::abs(qBlue(a) - qBlue(b));
      }
    // Dividing by three colours per pixel gives a mean on the scale of 0 to 255. If every pixel
    // were off by 3 in one colour alone, the mean would be 1.
    const double mean = diff / (3.0 * one.width() * one.height());
    worst = std::max(worst, mean);
    EXPECT_LT(mean, 4.0);
  }
  std::printf("largest mean difference of a companion scaled down: %.2f of 255\n", worst);
}

TEST(MediaEula, IsSingleByteTextWithTheLicenceAndTheCredits) {
  QFile f(Library() + "/Data/Eula.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
  // Only printable ASCII, tabs and line ends may occur. A byte from 0x80 up fails whether char is
  // signed or not: it is either negative and below 0x20, or above 0x7f.
  for (char c : bytes) EXPECT_TRUE(c == '\r' || c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7f));
  EXPECT_TRUE(bytes.contains("GNU GENERAL PUBLIC LICENSE"));
  EXPECT_TRUE(bytes.contains("@iconify-json/noto"));
  EXPECT_TRUE(bytes.contains("Apache License"));
}

// The standalone credits name every source with the version installed when they were made.
TEST(MediaEula, TheCreditsNameTheFontAndTheInstalledVoiceVersions) {
  QFile f(Library() + "/Data/Licences/CREDITS");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString credits = QString::fromUtf8(f.readAll());
  QProcess dpkg;
  // Asks the package database for the bare version, so the test needs a system with dpkg and the
  // voice package installed.
  dpkg.start("dpkg-query", {"-W", "-f=${Version}", "espeak-ng"});
  ASSERT_TRUE(dpkg.waitForFinished(10000));
  const QString espeak = QString::fromUtf8(dpkg.readAllStandardOutput()).trimmed();
  // With an empty version the search below would look for the name alone and pass for any version.
  ASSERT_FALSE(espeak.isEmpty());
  EXPECT_TRUE(credits.contains("espeak-ng " + espeak)) << espeak.toStdString();
  EXPECT_TRUE(credits.contains("DejaVu Sans"));
  // These credits stand on their own, so they may not point to a text that follows, and no marker
  // of the two kinds below may be left in them.
  EXPECT_FALSE(credits.contains("follows below"));
  EXPECT_FALSE(credits.contains("@deb:") || credits.contains("@upstream:"));
}

TEST(MediaChecker, FindsNothingMissingInTheGeneratedLibrary) {
  const CheckerRun run = Checker(Library());
  EXPECT_EQ(run.code, 0) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(" 0 missing, 0 undecodable, 0 cut off")) << run.out.toStdString();
}

// A tiny library: one alphabet word, one section word; its picture is broken, a letter sound
// too long and the rest absent. The checker names the derived files, the broken one and the
// letter, and fails.
TEST(MediaChecker, ListsDerivedMissingFilesUndecodableOnesAndCutOffLetters) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("Data"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("Images/Word"));
  // The file closes when the helper returns, so its bytes are on disk before the checker starts.
  // The folder must already exist.
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.path() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  // One alphabet entry is well formed and the other begins with a small letter. The second must
  // leave no trace in the output, neither as a picture nor as a sound.
  write("Data/Alpha.Txt", "B Ball.jpg\r\nb lower.jpg\r\n");
  write("Data/Words.txt", "Kite.jpg4\r\n");
  write("Images/Word/Ball.jpg", "not a picture");
  write("Data/Start.wav", "RIFF....WAVE");
  // The capital L is written quickly: a long L is cut off by its first word, a short C is not.
  ASSERT_TRUE(QDir(dir.path()).mkpath("Waves"));
  WriteSoftTone(dir.path() + "/Waves/L.wav", 1.0);
  WriteSoftTone(dir.path() + "/Waves/C.wav", 0.2);

  const CheckerRun run = Checker(dir.path());
  EXPECT_EQ(run.code, 1);
  // The names show how one entry leads to several files: "Kite.jpg4" needs its picture, a sound in
  // Waves/Sound and two comments starting with H and E, while the alphabet word Ball needs its
  // sound directly in Waves.
  for (const char* expected :
       {"missing: Waves/Ball.wav", "missing: Images/Word/Kite.jpg", "missing: Waves/Sound/Kite.wav",
        "missing: Waves/Comment/HKite.wav", "missing: Waves/Comment/EKite.wav",
        "missing: Data/ABCn.emf", "missing: Waves/100.wav", "missing: Waves/Khaki.wav",
        "missing: Waves/Comment/EQMrkIntro.wav", "missing: Images/Number/ picture 1 of 20",
        "undecodable: Images/Word/Ball.jpg", "undecodable: Data/Start.wav",
        "cut off: Waves/L.wav lasts 1.000 s"})
    EXPECT_TRUE(run.out.contains(expected)) << expected << "\n" << run.out.toStdString();
  EXPECT_FALSE(run.out.contains("lower")) << "a small first letter belongs to no letter";
  // This file exists, so naming it as missing would be wrong even though much of the library is
  // absent.
  EXPECT_FALSE(run.out.contains("missing: Data/Alpha.Txt"));
  EXPECT_FALSE(run.out.contains("Waves/C.wav")) << run.out.toStdString();
}

// A copy of the generated library that each case changes and that is put back after it.
class LibraryCopy {
 public:
  LibraryCopy() {
    for (const char* folder : {"Data", "Images", "Waves"}) {
      QDirIterator files(Library() + "/" + folder, QDir::Files, QDirIterator::Subdirectories);
      while (files.hasNext()) {
        const QString from = files.next();
        const QString rel = QDir(Library()).relativeFilePath(from);
        // Copying does not create folders, so the file's folder is made first under the same
        // relative path.
        QDir(dir.path()).mkpath(QFileInfo(rel).path());
        QFile::copy(from, Root() + "/" + rel);
      }
    }
  }
  QString Root() const { return dir.path(); }
  QString Path(const QString& rel) const { return Root() + "/" + rel; }
  void Write(const QString& rel, const QByteArray& bytes) {
    // The path is noted before the file is touched, so Restore also covers a change that failed
    // halfway.
    changed << rel;
    QFile f(Path(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // Reads from the library and not from the copy, so a case gets the untouched bytes even after it
  // has changed or removed the file. A file that cannot be read gives empty bytes.
  QByteArray Original(const QString& rel) const {
    QFile f(Library() + "/" + rel);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void Remove(const QString& rel) {
    changed << rel;
    QFile::remove(Path(rel));
  }
  // Puts back every file a case changed; files the library lacks go.
  void Restore() {
    for (const QString& rel : changed) {
      // Removal comes first because QFile::copy does not overwrite. For a link it takes away the
      // link and leaves its target alone.
      QFile::remove(Path(rel));
      // Only matters where a case put a folder in a file's place; for anything else the call fails
      // and changes nothing.
      QDir().rmdir(Path(rel));
      if (QFile::exists(Library() + "/" + rel)) QFile::copy(Library() + "/" + rel, Path(rel));
    }
    changed.clear();
  }

 private:
  QTemporaryDir dir;
  // Paths relative to the library, in the order they were changed. A path may stand here twice,
  // which only means that it is put back twice.
  QStringList changed;
};

// Builds a WAV file of 2000 frames through a temporary file and returns its bytes. The peak is a
// quarter of full scale times the gain, or 8192 in 16-bit steps at a gain of 1.
QByteArray Wave(int channels, int rate, int format = SF_FORMAT_PCM_16, double gain = 1) {
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.filePath("w.wav"));
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = SF_FORMAT_WAV | format;
  SNDFILE* sf = sf_open(path.constData(), SFM_WRITE, &info);
  // Room for 2000 frames of every channel: six channels need 12000 samples, while the write call
  // below counts frames.
  std::vector<double> samples(size_t(channels) * 2000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = gain * 0.25 * std::sin(double(i) / 7);
  sf_writef_double(sf, samples.data(), 2000);
  sf_close(sf);
  QFile f(QString::fromLocal8Bit(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The checker says what the program will do with a library: each case changes a complete
// library, and the checker's verdict is held against the program's own readers.
TEST(MediaChecker, SaysWhatTheProgramWillDo) {
  LibraryCopy lib;
  // One damaged library and its verdict: how to change the copy, the exit code, the texts the
  // output must and must not contain, and an optional check with the program's own readers. An
  // empty last entry means that the output alone is judged.
  struct Case {
    const char* what;
    std::function<void()> change;
    int code;
    std::vector<const char*> says;
    std::vector<const char*> saysNot;
    std::function<void()> program;
  } cases[] = {
      {"complete",
       [] {},
       0,
       {" 0 missing, 0 undecodable, 0 cut off, 0 optional missing, 0 refused"},
       {},
       {}},
      {"word file with LF line ends",
       [&] { lib.Write("Data/Words.txt", lib.Original("Data/Words.txt").replace("\r\n", "\n")); },
       0,
       {" 0 missing, 0 undecodable"},
       {"jpg4"},
       [&] {
         const std::string crlf = (Library() + "/Data/Words.txt").toStdString();
         const std::string lf = lib.Path("Data/Words.txt").toStdString();
         EXPECT_EQ(ReadWordEntries(lf, 0), ReadWordEntries(crlf, 0));
         // Two readings that both came back empty would also be equal, so a real number of words
         // is required as well.
         EXPECT_GT(ReadWordEntries(lf, 0).size(), 100u);
       }},
      {"pronunciations missing",
       [&] {
         // Pronunciations are optional: the checker lists and counts them, but the exit code stays
         // 0.
         lib.Remove("Waves/Comment/HAnt.wav");
         lib.Remove("Waves/Comment/EAnt.wav");
       },
       0,
       {"optional, missing: Waves/Comment/HAnt.wav", "optional, missing: Waves/Comment/EAnt.wav",
        " 0 missing, 0 undecodable, 0 cut off, 2 optional missing"},
       {},
       {}},
      {"entry leaving its folder",
       [&] { lib.Write("Data/Words.txt", lib.Original("Data/Words.txt") + "../Ant.jpg1\r\n"); },
       1,
       {"refused: Images/Word/../Ant.jpg", " 0 missing"},
       {"missing: Images/Word/../Ant.jpg"},
       {}},
      {"line far too long for a name",
       [&] {
         // The line has 2097152 letters. It must be passed over without counting as missing and
         // without being echoed in the output.
         lib.Write("Data/Words.txt",
                   lib.Original("Data/Words.txt") + QByteArray(2 << 20, 'W') + "1\r\n");
       },
       0,
       {" 0 missing, 0 undecodable"},
       {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
       {}},
      {"number pictures in natural order",
       [&] {
         const QByteArray picture = lib.Original("Images/Number/01.jpg");
         // The padded names 01 to 20 go first, or they would stand beside the unpadded ones
         // written next.
         for (int n = 1; n <= 20; ++n)
           lib.Remove(QString("Images/Number/%1.jpg").arg(n, 2, 10, QChar('0')));
         // Pictures 5 and 25 are empty files. The program uses the first twenty, so 5 must be
         // reported and 25 must not, though both are equally broken.
         for (int n = 1; n <= 25; ++n)
           lib.Write(QString("Images/Number/%1.jpg").arg(n),
                     n == 5 || n == 25 ? QByteArray() : picture);
       },
       1,
       {"undecodable: Images/Number/5.jpg", " 0 missing, 1 undecodable"},
       {"Number/25.jpg"},
       [&] {
         const auto names = NumberPictureNames(lib.Path("Images/Number/").toStdString());
         // By number, 5.jpg is the fifth name. Sorted as plain text, 10.jpg would come before
         // 2.jpg and the positions would shift.
         EXPECT_EQ(names.at(4), "5.jpg");
         EXPECT_EQ(names.at(kNumberPictures), "21.jpg");
       }},
      {"sounds the player refuses",
       [&] {
         // Six channels are too many and 2000 Hz is too low, while stereo at 8000 Hz is still
         // played, so only the first two may be reported.
         lib.Write("Waves/A.wav", Wave(6, 22050));
         lib.Write("Waves/B.wav", Wave(1, 2000));
         lib.Write("Waves/C.wav", Wave(2, 8000));
       },
       1,
       {"undecodable: Waves/A.wav (not played: 6 channels at 22050 Hz)",
        "undecodable: Waves/B.wav (not played: 1 channels at 2000 Hz)", " 2 undecodable"},
       {"Waves/C.wav"},
       [&] {
         // The decoder gives no samples for a sound it refuses, so A and B must come back empty
         // and C must not.
         for (const char* name : {"A", "B", "C"})
           EXPECT_EQ(tk::DecodeWave(lib.Path(QString("Waves/%1.wav").arg(name)).toStdString())
                         .samples.empty(),
                     name[0] != 'C')
               << name;
       }},
      {"sounds of other sample formats, and one that plays as silence",
       [&] {
         lib.Write("Waves/Red.wav", Wave(1, 22050, SF_FORMAT_FLOAT));
         lib.Write("Waves/Blue.wav", Wave(1, 22050, SF_FORMAT_PCM_24));
         lib.Write("Waves/Green.wav", Wave(1, 22050, SF_FORMAT_PCM_U8));
         // The peak of 0.25 times 0.0001 is about 0.8 of one 16-bit step, so the file is well
         // formed but nothing of it can be heard.
         lib.Write("Waves/Pink.wav", Wave(1, 22050, SF_FORMAT_FLOAT, 1e-4));
       },
       1,
       {"undecodable: Waves/Pink.wav (plays as silence", " 1 undecodable"},
       {"Red.wav", "Blue.wav", "Green.wav"},
       [&] {
         for (const char* name : {"Red", "Blue", "Green"}) {
           int peak = 0;
           for (short s :
                tk::DecodeWave(lib.Path(QString("Waves/%1.wav").arg(name)).toStdString()).samples)
             peak = std::max(peak, std::abs(int(s)));
           // Whatever the stored format, a quarter of full scale must decode to about 8192. The
           // margin leaves room for the coarse 8-bit file, whose steps are 256 wide.
           EXPECT_NEAR(peak, 8192, 300) << name;
         }
       }},
      {"tracing sounds missing",
       [&] {
         for (const char* name : {"TraceGood", "TraceTry", "TraceDone"})
           lib.Remove(QString("Data/%1.wav").arg(name));
       },
       0,
       {"optional, missing: Data/TraceGood.wav", "optional, missing: Data/TraceDone.wav",
        " 0 missing, 0 undecodable, 0 cut off, 3 optional missing"},
       {},
       {}},
      {"entries leaving their folder, and a word with a letter the pen has no glyph for",
       [&] {
         // The bad entry is put in front, so it is the first one the reader gives for A below.
         lib.Write("Data/Alpha.Txt", "A ../../etc/passwd\r\n" + lib.Original("Data/Alpha.Txt"));
         // The word file holds the accented letter as one Latin-1 byte, while the picture's name
         // on disk has it as two UTF-8 bytes. The picture and the three sounds are supplied so
         // that the word counts only as blank and not as missing.
         lib.Write("Data/Words.txt", lib.Original("Data/Words.txt") + "Caf\xe9.jpg4\r\n");
         lib.Write("Images/Word/Caf\xc3\xa9.jpg", lib.Original("Images/Word/Ant.jpg"));
         for (const char* name :
              {"Sound/Caf\u00e9.wav", "Comment/HCaf\u00e9.wav", "Comment/ECaf\u00e9.wav"})
           lib.Write(QString("Waves/") + name, lib.Original("Waves/Sound/Ant.wav"));
       },
       1,
       {"refused: Images/Word/../../etc/passwd", "blank: \"Caf\u00e9\" in Data/Words.txt",
        " 0 missing, 0 undecodable, 0 cut off, 0 optional missing, 1 refused"},
       {"passwd.wav", "Waves/../"},
       [&] {
         // The program keeps the entry's place and leaves it empty; the word is the file's.
         const auto entries = ReadLetterEntries(lib.Path("Data/Alpha.Txt").toStdString(), 'A');
         ASSERT_FALSE(entries.empty());
         EXPECT_FALSE(NameStaysInFolder(PictureNameOf(entries[0])));
         // The word was appended to the file, so it is the last of its category.
         EXPECT_EQ(ReadWordEntries(lib.Path("Data/Words.txt").toStdString(), '4').back(),
                   "Caf\u00e9.jpg");
       }},
      {"special files named like library files",
       [&] {
         lib.Remove("Data/Words.txt");
         // Opening a pipe for reading waits until someone writes to it, so the kind of file has to
         // be looked at before it is opened.
         ASSERT_EQ(::mkfifo(QFile::encodeName(lib.Path("Data/Words.txt")).constData(), 0600), 0);
         lib.Remove("Images/Word/Ant.jpg");
         // The link's target is a good picture, but it lies in the real library and so outside the
         // copy, and that alone makes it refused.
         ASSERT_TRUE(
             QFile::link(Library() + "/Images/Word/Ant.jpg", lib.Path("Images/Word/Ant.jpg")));
         lib.Write("Data/Apple-copy.jpg", lib.Original("Images/Word/Apple.jpg"));
         lib.Remove("Images/Word/Apple.jpg");
         // This link is relative to its own folder and stays within the copy, so it is the one
         // special file here that must be accepted.
         ASSERT_TRUE(QFile::link("../../Data/Apple-copy.jpg", lib.Path("Images/Word/Apple.jpg")));
         lib.Remove("Waves/A.wav");
         ASSERT_TRUE(QDir().mkdir(lib.Path("Waves/A.wav")));
         lib.Remove("Waves/B.wav");
         // A device that yields zeros without end, so reading it to the end would not finish.
         ASSERT_TRUE(QFile::link("/dev/zero", lib.Path("Waves/B.wav")));
       },
       1,
       {"undecodable: Data/Words.txt (not a regular file",
        "undecodable: Images/Word/Ant.jpg (leads outside the library",
        "undecodable: Waves/A.wav (not a regular file",
        "undecodable: Waves/B.wav (not a regular file", " 0 missing, 4 undecodable"},
       {"Images/Word/Apple.jpg"},
       [&] {
         // The readers need the copy as their media folder to tell links that leave it from links
         // that stay inside.
         SetMediaPaths(lib.Root().toStdString());
         EXPECT_TRUE(ReadWordEntries(lib.Path("Data/Words.txt").toStdString(), 0).empty());
         EXPECT_TRUE(tk::LoadPicture(lib.Path("Images/Word/Ant.jpg").toStdString()).IsEmpty());
         EXPECT_FALSE(tk::LoadPicture(lib.Path("Images/Word/Apple.jpg").toStdString()).IsEmpty());
         for (const char* name : {"A", "B"})
           EXPECT_TRUE(tk::DecodeWave(lib.Path(QString("Waves/%1.wav").arg(name)).toStdString())
                           .samples.empty());
         // The folders are shared state, so they are cleared again before the next case.
         tk::SetMediaFolders({});
       }},
      {"picture cut short",
       [&] {
         const QByteArray whole = lib.Original("Images/Word/Ant.jpg");
         lib.Write("Images/Word/Ant.jpg", whole.left(whole.size() / 2));
       },
       1,
       {"undecodable: Images/Word/Ant.jpg (cut short)"},
       {},
       {}},
      {"double-resolution companions missing",
       [&] {
         // Companions are an extra: their absence is not even counted as optional missing, and
         // they are not named in the output.
         lib.Remove("Data/Scene@2x.jpg");
         lib.Remove("Images/Word/Ant@2x.jpg");
         lib.Remove("Images/Number/05@2x.jpg");
       },
       0,
       {" 0 missing, 0 undecodable, 0 cut off, 0 optional missing, 0 refused, 0 alone"},
       {"@2x"},
       {}},
      {"double-resolution companions the program passes over",
       [&] {
         // The four ways to spoil a companion are the single size instead of twice it, a file cut
         // in half, bytes that are no picture, and a metafile under a raster picture's name.
         lib.Write("Images/Word/Ant@2x.jpg", lib.Original("Images/Word/Ant.jpg"));
         const QByteArray scene = lib.Original("Data/Scene@2x.jpg");
         lib.Write("Data/Scene@2x.jpg", scene.left(scene.size() / 2));
         lib.Write("Images/Number/05@2x.jpg", "not a picture");
         lib.Write("Images/Word/Apple@2x.jpg", lib.Original("Data/ABCn.emf"));
       },
       1,
       {"undecodable: Images/Word/Ant@2x.jpg (354 x 378, not twice 354 x 378)",
        "undecodable: Data/Scene@2x.jpg (cut short)",
        "undecodable: Images/Number/05@2x.jpg (not a picture the program shows)",
        "undecodable: Images/Word/Apple@2x.jpg (a metafile, not a raster picture)",
        " 0 missing, 4 undecodable"},
       {},
       [&] {
         const auto names = NumberPictureNames(lib.Path("Images/Number/").toStdString());
         // The broken companion of picture 5 neither joins the list nor pushes its picture out, so
         // the count and the fifth name stay as they were.
         EXPECT_EQ(names.size(), size_t(kNumberPictures));
         EXPECT_EQ(names.at(4), "05.jpg");
       }},
      {"double-resolution companions without their picture",
       [&] {
         lib.Write("Images/Word/Zebu@2x.jpg", lib.Original("Images/Word/Ant@2x.jpg"));
         lib.Write("Images/Number/21@2x.jpg", lib.Original("Images/Number/01@2x.jpg"));
       },
       0,
       {"alone: Images/Word/Zebu@2x.jpg (without Images/Word/Zebu.jpg the program never shows it)",
        "alone: Images/Number/21@2x.jpg", " 0 missing, 0 undecodable", " 2 alone"},
       {},
       [&] {
         // A companion named 21 without a picture 21 does not add to the number pictures.
         EXPECT_EQ(NumberPictureNames(lib.Path("Images/Number/").toStdString()).size(),
                   size_t(kNumberPictures));
       }},
      {"metafile whose header counts one record short",
       [&] {
         QByteArray emf = lib.Original("Data/ABCn.emf");
         // An EMF header keeps its record count in four little-endian bytes at offset 52. Only
         // that number is lowered; the records stay whole, so the player still draws the file.
         const quint32 count = qFromLittleEndian<quint32>(emf.constData() + 52) - 1;
         qToLittleEndian(count, emf.data() + 52);
         lib.Write("Data/ABCn.emf", emf);
       },
       0,
       {" 0 undecodable"},
       {},
       [&] { EXPECT_FALSE(tk::LoadPicture(lib.Path("Data/ABCn.emf").toStdString()).IsEmpty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // The checker and the program's readers must both run between the change and Restore, as both
    // judge the files as they lie in the copy.
    const CheckerRun run = Checker(lib.Root());
    EXPECT_EQ(run.code, c.code) << run.out.left(2000).toStdString();
    for (const char* expected : c.says)
      EXPECT_TRUE(run.out.contains(expected)) << expected << "\n"
                                              << run.out.left(2000).toStdString();
    for (const char* unexpected : c.saysNot)
      EXPECT_FALSE(run.out.contains(unexpected)) << unexpected;
    // However large the damaged input, the report stays short; the line of two million letters
    // would break this if it were echoed.
    EXPECT_LT(run.out.size(), 4000);
    if (c.program) c.program();
    lib.Restore();
  }
}

// Metafiles are judged by the player: a LibreOffice file, whose header counts one
// record fewer than it holds, is drawn and so passes; a broken chain does not.
TEST(MediaChecker, AcceptsTheMetafilesThePlayerDraws) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("Data"));
  ASSERT_TRUE(QFile::copy(ZORVIK_SOURCE_DIR "/tests/emf/fixtures/lo_scene.emf",
                          dir.path() + "/Data/ABCn.emf"));
  QFile broken(dir.path() + "/Data/ABCo.emf");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write(QByteArray(200, 'x'));
  // Closing writes out the buffered bytes, so the checker's process finds the full 200.
  broken.close();
  const CheckerRun run = Checker(dir.path());
  // The name may not appear under any verdict, neither missing nor undecodable. The exit code is
  // left alone, since most of this tiny library is absent.
  EXPECT_FALSE(run.out.contains("Data/ABCn.emf")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("undecodable: Data/ABCo.emf")) << run.out.toStdString();
}

}  // namespace
