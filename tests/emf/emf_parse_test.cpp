// The player's guard against damaged files: the record chain is checked before
// anything is drawn, and a file that fails is no picture at all.
#include <gtest/gtest.h>

#include <functional>

#include "EmfBuilder.h"
#include "EmfTestUtil.h"

using emftest::EmfBuilder;

namespace {

// A sound file: a red rectangle over the middle of a 100 x 100 picture.
EmfBuilder Sound() {
  EmfBuilder b(100, 100);
  b.Brush(1, emftest::Rgb(255, 0, 0)).Select(emftest::kNullPen).Rect(20, 20, 80, 80);
  return b;
}

// There is no bounds check: all four bytes from `at` must lie inside the array.
void PutWord(QByteArray& bytes, int at, uint32_t v) {
  qToLittleEndian(v, bytes.data() + at);
}

// Offset of the first record after the header.
constexpr int kFirst = 108;

// The sound file with one 32-bit word overwritten.
std::function<QByteArray()> Patched(int at, std::function<uint32_t(const QByteArray&)> value) {
  // The file is built when the returned function runs, not when the table is filled in. `value`
  // sees the bytes before the patch, so it can work from the file's real size.
  return [=] {
    QByteArray b = Sound().Bytes();
    PutWord(b, at, value(b));
    return b;
  };
}
std::function<QByteArray()> Patched(int at, uint32_t value) {
  return Patched(at, [=](const QByteArray&) { return value; });
}

// A file holding one stretched bitmap, with one word of that record overwritten.
std::function<QByteArray()> BitmapPatched(int at, uint32_t value) {
  // The bitmap record comes straight after the header, so kFirst plus an offset within the record
  // reaches its fields. The offset of the bitmap header, for one, follows 8 bytes of type and size
  // and ten words, at 48.
  return [=] {
    QByteArray b = EmfBuilder(100, 100)
                       .StretchDib(0, 0, 10, 10, QImage(4, 4, QImage::Format_RGB32), 0xCC0020)
                       .Bytes();
    PutWord(b, at, value);
    return b;
  };
}

// `what` also becomes the test's name, so descriptions within a table must still differ once their
// punctuation is replaced.
struct Damage {
  const char* what;
  std::function<QByteArray()> make;
};

// Each row breaks one thing in a file that is otherwise well formed, so a refusal points at that
// one check. A record size of zero matters most to a walk along the chain, which would never move
// on.
const Damage kRefused[] = {
    {"empty", [] { return QByteArray(); }},
    {"header cut short", [] { return Sound().Bytes().left(60); }},
    {"no end-of-file record", [] { return Sound().Bytes(false); }},
    {"wrong signature",
     [] {
       QByteArray b = Sound().Bytes();
       b[41] = 'X';
       return b;
     }},
    {"header size not a multiple of 4", Patched(4, 106)},
    {"header larger than the file",
     Patched(4, [](const QByteArray& b) { return uint32_t(b.size() + 4); })},
    {"reference device of no size", Patched(72, 0)},
    {"record size zero", Patched(kFirst + 4, 0)},
    {"record size not a multiple of 4", Patched(kFirst + 4, 26)},
    {"record running past the file", Patched(kFirst + 4, 0x7FFFFFF0)},
    {"file cut inside a record", [] { return Sound().Bytes().chopped(12); }},
    {"a second header",
     [] {
       // Type 1 is the header's own type, which belongs only at the start.
       return Sound().Add(1, {0, 0}).Bytes();
     }},
    {"polygon count beyond its record",
     [] {
       // The record claims 1000 points but has room for one, packed into a single word.
       return EmfBuilder(100, 100).Add(86, {0, 0, 10, 10, 1000, 0x00050005}).Bytes();
     }},
    {"polygon count that overflows 32 bits",
     [] {
       // Points here take 8 bytes each, and 0x40000000 * 8 is 0x200000000. Its low 32 bits are
       // zero, so a check done in 32 bits would find that the points fit.
       return EmfBuilder(100, 100).Add(3, {0, 0, 10, 10, 0x40000000, 1, 1}).Bytes();
     }},
    {"polypolygon counts not adding up",
     [] {
       // The total says 3 points, while the only polygon claims 2 and two are present.
       return EmfBuilder(100, 100).Add(8, {0, 0, 10, 10, 1, 3, 2, 0, 0, 5, 5}).Bytes();
     }},
    {"polypolygon with more polygons than the record holds",
     [] {
       // The list of counts alone would need 0xFFFFFFF * 4 bytes, but it holds a single entry.
       return EmfBuilder(100, 100).Add(91, {0, 0, 10, 10, 0xFFFFFFF, 3, 3}).Bytes();
     }},
    {"text longer than its record",
     [] {
       // The text starts at 76, right after the fixed fields, in a record of 80 bytes. That leaves
       // room for two 16-bit characters, not 500.
       return EmfBuilder(100, 100)
           .Add(84, {0, 0, 10, 10, 1, 0, 0, 5, 5, 500, 76, 0, 0, 0, 0, 0, 0, 0x41004100})
           .Bytes();
     }},
    {"text advances outside the record",
     [] {
       // The two characters fit this time; only the offset of the advances, 4000, points past the
       // 80 bytes.
       return EmfBuilder(100, 100)
           .Add(84, {0, 0, 10, 10, 1, 0, 0, 5, 5, 2, 76, 0, 0, 0, 0, 0, 4000, 0x41004100})
           .Bytes();
     }},
    {"bitmap bits outside the record", BitmapPatched(kFirst + 60, 0x100000)},  // cbBitsSrc
    {"bitmap header offset outside the record",
     BitmapPatched(kFirst + 48, 0xFFFFFFF0)},  // offBmiSrc
    {"clip region with more rectangles than its data",
     [] {
       // The 48 bytes of region data are a 32-byte header and one 16-byte rectangle, yet the
       // header counts 40 rectangles.
       return EmfBuilder(100, 100).Add(75, {48, 5, 32, 1, 40, 16, 0, 0, 9, 9, 0, 0, 9, 9}).Bytes();
     }},
    {"a record too short for its fields",
     [] {
       // A rectangle needs four words and gets two. The record's size is honest, so only a check
       // by record type can catch this.
       return EmfBuilder(100, 100).Add(43, {1, 2}).Bytes();
     }},
};

class RefusedTest : public ::testing::TestWithParam<Damage> {};

TEST_P(RefusedTest, IsNoPicture) {
  EXPECT_FALSE(tk::LoadEmfPicture(GetParam().make()));
}

INSTANTIATE_TEST_SUITE_P(Emf, RefusedTest, ::testing::ValuesIn(kRefused), [](const auto& info) {
  std::string s = info.param.what;
  // GoogleTest accepts only letters, digits and underscores in these names, so "record size zero"
  // becomes record_size_zero.
  for (char& c : s)
    if (!isalnum(uchar(c))) c = '_';
  return s;
});

// The control for the table above: the undamaged file loads, so the refusals come from the damage
// and not from the builder.
TEST(EmfParse, SoundFileLoads) {
  EXPECT_TRUE(tk::LoadEmfPicture(Sound().Bytes()));
}

// Values a player must survive: the record is skipped or ignored, the rest draws.
const Damage kSurvived[] = {
    {"unknown record",
     [] {
       return Sound().Add(9999, {1, 2, 3}).Bytes();
     }},
    {"object index beyond the table",
     [] {
       // The header declares 8 handles; creating, selecting and deleting all go past them.
       return Sound().Add(39, {60000, 0, 0xFF, 0}).Add(37, {60000}).Add(40, {70000}).Bytes();
     }},
    {"restoring more levels than were saved",
     [] {
       EmfBuilder b = Sound();
       // A negative argument to record 34 counts back from the current level, a positive one names
       // a level. With 1000 saved, -5000 asks for more than there are.
       for (int k = 0; k < 1000; ++k) b.Add(33, {});
       return b.Add(34, {-5000}).Add(34, {-1000}).Add(34, {7}).Bytes();
     }},
    {"world transform not finite",
     [] {
       // The words are float bit patterns: 0x7FC00000 is a NaN as the first scale factor,
       // 0x7F800000 infinity as the horizontal offset.
       return Sound().AddRaw(35, EmfBuilder::Words({0x7FC00000, 0, 0, 0x7F800000, 0, 0})).Bytes();
     }},
    {"bitmap of absurd size",
     [] {
       EmfBuilder b = Sound();
       const QByteArray bmi =
           EmfBuilder::Words({40, 100000, 100000, 1 | 24 << 16, 0, 0, 0, 0, 0, 0});
       // The offsets agree with the record (80 + 40 = 120) and no bits follow, so the fault lies
       // in the dimensions alone. At 300,000 bytes a row the pixels would take 30,000,000,000
       // bytes, beyond 32 bits.
       return b
           .AddRaw(81, EmfBuilder::Words(
                           {0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 80, 40, 120, 0, 0, 0xCC0020, 10, 10}) +
                           bmi)
           .Bytes();
     }},
    {"huge coordinates",
     [] {
       // Each coordinate fits a signed 32-bit integer, but the distance from -2000000000 to
       // 2000000000 does not.
       return Sound()
           .Add(95, {9, 0, 0, 0, 0, 0x10000 | 1, 2000000000, 0, 0, 0, 0})
           .Add(37, {9})
           .Add(3, {0, 0, 0, 0, 3, -2000000000, -2000000000, 2000000000, 5, 5, 2000000000})
           .Add(42, {-2000000000, -2000000000, 2000000000, 2000000000})
           .Bytes();
     }},
    {"dashed line a billion pixels long",
     [] {
       return Sound()
           .Add(38, {9, 1, 1, 0, 0})
           .Add(37, {9})
           .Add(27, {0, 50})
           .Add(54, {1000000000, 50})
           .Bytes();
     }},
    {"giant font",
     [] {
       QByteArray font = EmfBuilder::Words({1, -2000000000, 0, 0, 0, 400, 0}) + QByteArray(80, 0);
       return Sound()
           .AddRaw(82, font)
           .Add(37, {1})
           .Add(84, {0, 0, 10, 10, 1, 0, 0, 5, 5, 2, 76, 0, 0, 0, 0, 0, 0, 0x41004100})
           .Bytes();
     }},
};

class SurvivedTest : public ::testing::TestWithParam<Damage> {};

// The damaged record follows the red rectangle in each row. The centre pixel therefore shows both
// that the file was accepted and that what came before the damage is still visible.
TEST_P(SurvivedTest, DrawsTheRest) {
  const auto pic = tk::LoadEmfPicture(GetParam().make());
  // This has to stop the test, since the picture is dereferenced next.
  ASSERT_TRUE(pic);
  const QImage img = emftest::RenderPicture(*pic, QSize(100, 100));
  EXPECT_EQ(img.pixel(50, 50), qRgb(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Emf, SurvivedTest, ::testing::ValuesIn(kSurvived), [](const auto& info) {
  std::string s = info.param.what;
  for (char& c : s)
    if (!isalnum(uchar(c))) c = '_';
  return s;
});

}  // namespace
