// Legacy binary lists: files built record by record, hostile and cut ones
// among them, with what each must read as.
#include "placefiles/CShsFZar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ImportFixture.h"
#include "ListFixture.h"
#include "runtime/File.h"

namespace placefiles::test {
namespace {

const std::string kB = "ZarvoJohoFType-2";
// Marks that open a record: an item of its own, or a reference to an earlier one by code. The
// cases also use 7, which is neither and gives a blank item at 0, 0.
constexpr int16_t kItem = 767, kRef = 511;

struct ZarCase {
  const char* what;
  std::string bytes;
  std::vector<Want> items;
  // These are error numbers. The 62 here has nothing to do with the 62 zero bytes some cases use
  // as a blank record.
  std::vector<int32_t> errors;  // error numbers raised, in order
};

std::vector<ZarCase> Cases() {
  // Offsets count thousandths of a degree from 135 E, 35 N, so a northward 1000 adds 10000 units
  // and gives 360000. Wide records count fiftieths from zero instead: 6975 / 50 = 139.5 degrees. A
  // reference takes name and position from the record with its code; if there is none, its own
  // name and offsets are ignored.
  const LegacyFile two = LegacyFile(kB)
                             .B(kItem, u"富士山", u"ふじさん", 5, 0, 0, "a")
                             .B(kItem, u"b", u"", 0, 0, 1000, "b");
  return {
      {"the magic alone: an empty list", kB, {}, {}},
      {"the first record is an item of the list", two.bytes(),
       {{u"富士山", u"ふじさん", 130, 1, 1350000, 350000}, {u"b", u"", 130, 1, 1350000, 360000}},
       {}},
      {"type 3 reads as type 2",
       LegacyFile("ZarvoJohoFType-3").B(kItem, u"c", u"し", 0, 0, 0, "").bytes(),
       {{u"c", u"し", 130, 1, 1350000, 350000}}, {}},
      {"short records: no reading",
       LegacyFile("ZarvoJohoFType-1").A(kItem, u"短", 9, 0, -1000, "").bytes(),
       {{u"短", u"", 130, 1, 1350000, 340000}}, {}},
      {"wide records in fiftieths of a degree, their kind passed over",
       LegacyFile("ZarvoJohoFType-W").W(kItem, 24, u"広い名前", u"ひろい", 6975, 1750, "").bytes(),
       {{u"広い名前", u"ひろい", 130, 1, 1395000, 350000}}, {}},
      {"a reference copies the earlier record of its code",
       LegacyFile(kB)
           .B(kItem, u"本", u"ほん", 42, 0, 1000, "")
           .B(kRef, u"", u"", 42, 0, 0, "")
           .B(kRef, u"x", u"y", 43, 5, 5, "")
           .B(7, u"z", u"", 0, 5, 5, "")
           .bytes(),
       {{u"本", u"ほん", 130, 1, 1350000, 360000},
        {u"本", u"ほん", 130, 1, 1350000, 360000},
        {u"", u"", 130, 1, 0, 0},
        {u"", u"", 130, 1, 0, 0}},
       {}},
      {"a full name field has no NUL",
       LegacyFile(kB).B(kItem, u"0123456789ABCDEF", u"", 0, 0, 0, "").bytes(),
       {{u"0123456789ABCDEF", u"", 130, 1, 1350000, 350000}}, {}},
      {"cut inside a record: the records before stay", two.Cut(10),
       {{u"富士山", u"ふじさん", 130, 1, 1350000, 350000}}, {62}},
      {"cut inside a length: the record stays", two.Cut(2),
       {{u"富士山", u"ふじさん", 130, 1, 1350000, 350000}, {u"b", u"", 130, 1, 1350000, 360000}},
       {62}},
      {"a negative length ends the reading, its record stays",
       LegacyFile(kB)
           .B(kItem, u"a", u"", 0, 0, 0, "")
           .Raw(std::string(62, '\0'))
           .Length(-5)
           .B(kItem, u"never", u"", 0, 0, 0, "")
           .bytes(),
       {{u"a", u"", 130, 1, 1350000, 350000}, {u"", u"", 130, 1, 0, 0}}, {321}},
      {"a huge length beyond the file", LegacyFile(kB).Raw(std::string(62, '\0')).Length(32767).bytes(),
       {{u"", u"", 130, 1, 0, 0}}, {62}},
  };
}

TEST(CShsFZar, FilesReadAsTheyMust) {
  for (const ZarCase& c : Cases()) {
    CShsData sx;
    ImportNotices notices;
    // A start number of 0 fills the set from item 1.
    CShsFZar(&notices).ReadBytes(0, c.bytes, sx);
    ExpectItems(sx, c.items, c.what);
    std::vector<int32_t> errors;
    for (const auto& [number, routine] : notices.errors) {
      errors.push_back(number);
      // The errors carry the name of the file routine even though ReadBytes was the one called.
      EXPECT_EQ(routine, u"JFilereadsubZAR");
    }
    EXPECT_EQ(errors, c.errors) << c.what;
    EXPECT_TRUE(notices.boxes.empty()) << c.what;
    // The codes in the records, such as 5 or 42, serve to resolve references and are not handed on
    // to the items.
    for (int32_t n = 1; n <= sx.Shsmax(); ++n) EXPECT_EQ(sx.Get_Shscode(n), 0) << c.what;
  }
}

TEST(CShsFZar, UnknownMagicShowsTheMessageAndReadsNothing) {
  // A type number that is not known, a magic cut short and an empty file must end alike, with one
  // message and no items.
  for (const std::string& bytes : {std::string("ZarvoJohoFType-4") + std::string(64, 'x'),
                                   std::string("ZarvoJoho"), std::string()}) {
    CShsData sx;
    ImportNotices notices;
    CShsFZar(&notices).ReadBytes(0, bytes, sx);
    ASSERT_EQ(notices.boxes.size(), 1u);
    EXPECT_EQ(notices.boxes[0].first, u"読み込みできないﾌｧｲﾙ形式です");
    EXPECT_EQ(notices.boxes[0].second, u"ZarvoGn");
    EXPECT_EQ(sx.Shsmax(), 0);
    EXPECT_EQ(sx.Get_KenEndsno(0), 0);
  }
}

TEST(CShsFZar, OffsetsAreMeasuredInLatitudeDegrees) {
  CShsData sx;
  // The northward 1000 puts the item at 36 N, and the cosine of that latitude is what the eastward
  // 809 is divided by.
  CShsFZar().ReadBytes(0, LegacyFile(kB).B(kItem, u"e", u"", 0, 809, 1000, "").bytes(), sx);
  ASSERT_EQ(sx.Shsmax(), 1);
  // 809 / cos(36 deg) is about 1000: close to 136 E.
  EXPECT_LE(std::abs(sx.Get_Shspx(1) - 1360000), 20);
  EXPECT_EQ(sx.Get_Shspy(1), 360000);
}

// A kept text ends in one CRLF, even when nothing else is left. Outer quotes go and doubled ones
// inside are halved, reading stops at a NUL or an FF byte, and blanks and line ends at the end are
// trimmed. A lone LF inside becomes CRLF, but one at the very start stays as it is.
TEST(CShsFZar, InformationTexts) {
  struct Case {
    // A raw text with a NUL needs its length given, as in the case with 8, because a plain literal
    // would end at the NUL.
    std::string raw;
    ustring kept;
  } cases[] = {
      {"\"a\"\"b\"", u"a\"b\r\n"},
      {"\"a\"\"\"\"b\"", u"a\"\"b\r\n"},
      {"line1\nline2\n", u"line1\r\nline2\r\n"},
      {"\nx", u"\nx\r\n"},
      {"\"quoted\"\r\n", u"quoted\r\n"},
      {"cut\xFFhere", u"cut\r\n"},
      {std::string("nul\0here", 8), u"nul\r\n"},
      {"  trail  \r\n\r\n", u"trail\r\n"},
      {"", u"\r\n"},
      {"\"", u"\r\n"},
  };
  for (const Case& c : cases) {
    CShsData sx;
    CShsFZar().ReadBytes(0, LegacyFile(kB).B(kItem, u"n", u"", 0, 0, 0, c.raw).bytes(), sx);
    ASSERT_EQ(sx.Shsmax(), 1);
    EXPECT_EQ(sx.Get_Joho(1), c.kept) << c.raw;
  }
}

TEST(CShsFZar, CutInsideATextKeepsWhatIsThere) {
  CShsData sx;
  ImportNotices notices;
  // Cut(3) takes the last three bytes away, so the stored length still says six while only "abc"
  // is there.
  CShsFZar(&notices).ReadBytes(
      0, LegacyFile(kB).B(kItem, u"n", u"", 0, 0, 0, "abcdef").Cut(3), sx);
  ASSERT_EQ(sx.Shsmax(), 1);
  EXPECT_EQ(sx.Get_Joho(1), u"abc\r\n");
  ASSERT_EQ(notices.errors.size(), 1u);
  EXPECT_EQ(notices.errors[0].first, 62);
}

TEST(CShsFZar, ReadsAnOpenFileFromItsPosition) {
  TempDir dir;
  const ustring file = dir.File("a.zar");
  runtime::WriteAllBytes(file, LegacyFile(kB).B(kItem, u"f", u"", 0, 0, 0, "").bytes());
  // fno is declared after dir and so is destroyed first, which closes the file before the
  // directory object goes.
  runtime::BinaryFile fno(file, runtime::Access::Read);
  CShsData sx;
  CShsFZar().JFilereadsubZAR(0, fno, sx);
  ExpectItems(sx, {{u"f", u"", 130, 1, 1350000, 350000}}, "an open file");
}

TEST(CShsFZar, NumbersFromJofset) {
  CShsData sx;
  // A start number other than 0 is the number of the first item itself, so the only record lands
  // in 5 and the last number is 5 as well.
  CShsFZar().ReadBytes(5, LegacyFile(kB).B(kItem, u"g", u"", 0, 0, 0, "").bytes(), sx);
  EXPECT_EQ(sx.Get_Shsname(5), u"g");
  EXPECT_EQ(sx.Get_KenEndsno(0), 5);
}

}  // namespace
}  // namespace placefiles::test
