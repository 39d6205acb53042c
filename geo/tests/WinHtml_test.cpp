#include "geo/WinHtml.h"

#include <gtest/gtest.h>

#include "runtime/Cp932.h"

using namespace geo;

namespace {

using runtime::ToUtf8;
using std::u16string;

TEST(WinHtml, MidBetweenModesAndCase) {
  struct Case {
    u16string text, start, end, mode, want;
  };
  const Case cases[] = {
      {u"<title>Tokyo</TITLE>", u"<TITLE>", u"</TITLE>", u"IN", u"Tokyo"},
      {u"<title>Tokyo</TITLE>", u"<TITLE>", u"</TITLE>", u"OUT", u"<title>Tokyo</TITLE>"},
      {u"<title>Tokyo</TITLE>", u"<TITLE>", u"</TITLE>", u"in", u""},  // the mode is exact
      {u"<title>Tokyo</TITLE>", u"<TITLE>", u"</TITLE>", u"", u""},
      {u"x<title>Tokyo", u"<TITLE>", u"</TITLE>", u"IN", u""},         // no end marker
      {u"Tokyo</TITLE>", u"<TITLE>", u"</TITLE>", u"IN", u""},         // no start marker
      {u"東京(とうきょう)", u"(", u")", u"IN", u"とうきょう"},
      {u"a()b", u"(", u")", u"IN", u""},
      {u"a()b", u"(", u")", u"OUT", u"()"},
      {u")a(b)c)", u"(", u")", u"IN", u"b"},  // the end is searched after the start
      {u"ALT=\"Mt Fuji\" x", u"alt=\"", u"\"", u"IN", u"Mt Fuji"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text) + " " + ToUtf8(c.mode));
    EXPECT_EQ(WinHtml::MidBetween(c.text, c.start, c.end, c.mode), c.want);
  }
}

TEST(WinHtml, MidBetweenEndingAtTheEndMarkersFirstCharacter) {
  struct Case {
    u16string text, start, end, mode, want;
  };
  const Case cases[] = {
      {u"<html><TITLE>地図</TITLE>", u"<TITLE>", u"</TITLE>", u"IN", u"地図"},
      {u"<title>地図</title>", u"<TITLE>", u"</TITLE>", u"IN", u"地図"},  // any case
      {u"a(b)c", u"(", u")", u"OUT", u"(b)"},
      {u"<TITLE>x</TITLE>", u"<TITLE>", u"</TITLE>", u"OUT", u"<TITLE>x<"},  // first character only
      {u"()", u"(", u")", u"IN", u""},                                        // markers touch
      {u")a(b", u"(", u")", u"IN", u""},                                      // end only before start
      {u"a(b", u"(", u")", u"IN", u""},
      {u"ab)", u"(", u")", u"IN", u""},
      {u"a(b)c", u"(", u")", u"in", u""},  // the mode is exact
      {u"a(b)c", u"(", u")", u"MID", u""},
      {u"PALETTE=\"ap01.pas\" x", u"PALETTE=\"", u"\"", u"IN", u"ap01.pas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text) + " " + ToUtf8(c.mode));
    EXPECT_EQ(WinHtml::MidBetween(c.text, c.start, c.end, c.mode, WinHtml::EndMarker::FirstCharacter), c.want);
  }
}

TEST(WinHtml, AttributeValuesQuotedAndBare) {
  const u16string tag = u"<A POS=\"35.4115,139.4500\" BAI=5>";
  struct Case {
    u16string text, name, want;
  };
  const Case cases[] = {
      {tag, u"POS=", u"35.4115,139.4500"},
      {tag, u"bai=", u"5"},  // the name is found regardless of case, ">" ends a bare value
      {tag, u"HOUI=", u""},
      {u"<A POS=35,139 BAI=5>", u"POS=", u"35,139"},  // a blank ends a bare value
      {u"<A TITLE=\"Mt Fuji\">", u"TITLE=", u"Mt Fuji"},
      {u"<A TITLE=\"  padded  \">", u"TITLE=", u"padded"},
      {u"<A TITLE=\"no end>", u"TITLE=", u""},  // only a double quote closes a quoted value
      {u"BAI=5", u"BAI=", u""},                // a bare value needs a blank or ">" after it
      {u"<A BAI=>", u"BAI=", u""},
      {u"<A BAI= 5>", u"BAI=", u""},           // the blank right after "=" ends the value
      {u"<A X=ab\"> ", u"X=", u"ab"},          // one trailing quote is dropped
      {u"<A X=\"\"q\"\">", u"X=", u""},        // the quoted value is empty
      {u"<A KEY=値>", u"key=", u"値"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text) + " " + ToUtf8(c.name));
    EXPECT_EQ(WinHtml::GetAttrValue(c.text, c.name), c.want);
  }
}

TEST(WinHtml, CommaListsWithEmptyFields) {
  // Walking ",a,,b," field by field gives "", "a", "", "b" and stops when
  // the rest is empty, so the trailing empty field is not visited.
  std::vector<u16string> fields;
  for (u16string rest = u",a,,b,"; !rest.empty(); rest = WinHtml::CommaTail(rest))
    fields.push_back(WinHtml::CommaHead(rest));
  EXPECT_EQ(fields, (std::vector<u16string>{u"", u"a", u"", u"b"}));

  EXPECT_EQ(WinHtml::CommaHead(u"no comma"), u"no comma");
  EXPECT_EQ(WinHtml::CommaTail(u"no comma"), u"");
  EXPECT_EQ(WinHtml::CommaHead(u" x ,\"y,z\""), u" x ");  // no trimming, quotes are not special
  EXPECT_EQ(WinHtml::CommaTail(u" x ,\"y,z\""), u"\"y,z\"");
}

TEST(WinHtml, CutAtNull) {
  EXPECT_EQ(WinHtml::CutAtNull(u16string(u"ab\0cd", 5)), u"ab");
  EXPECT_EQ(WinHtml::CutAtNull(u"abc"), u"abc");
  EXPECT_EQ(WinHtml::CutAtNull(u16string(u"\0x", 2)), u"");
}

TEST(WinHtml, NameAndReading) {
  struct Case {
    int16_t mode;
    u16string text, want;
  };
  const Case cases[] = {
      {0, u"東京(とうきょう)", u"東京"},
      {1, u"東京(とうきょう)", u"Tokyo"},
      {0, u"東京()", u"東京()"},  // empty brackets: no reading
      {1, u"しんじゅく", u"Shinjuku"},
      {0, u"新宿", u"新宿"},
      {2, u"東京(とうきょう)", u""},
      {-1, u"東京", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text) + " mode " + std::to_string(c.mode));
    EXPECT_EQ(WinHtml::SplitNameYomi(c.mode, c.text), c.want);
  }
}

TEST(WinHtml, Romaji) {
  struct Case {
    u16string reading;
    const char* want;
  };
  const Case cases[] = {
      {u"とうきょう", "Tokyo"},      // the longer tables win
      {u"おおさか", "Ohsaka"},
      {u"しんじゅく", "Shinjuku"},
      {u"うちゅう", "Uchu"},         // three-kana entries never span two syllables
      {u"がっこう", "Gakkou"},
      {u"ほっかいどう", "Hokkaido"},
      {u"いっち", "Icchi"},
      {u"きゃく", "Kiゃku"},         // no two-kana entry: small ゃ passes through
      {u"っしょ", "Sshiょ"},
      {u"まっ", "Ma"},                // a final small tsu is silent
      {u"まっー", "Maー"},            // before a character without romaji: only the tsu goes
      {u"あっっか", "Akka"},
      {u"  にほん  ", "Nihon"},       // trimmed of blanks
      {u"ふじ　さん", "Fuji　san"},    // the ideographic space stays, both sides are read
      {u"カタカナ", "カタカナ"},
      {u"", ""},
      {u"abc", "Abc"},
      {u"ぢづを", "Jizuwo"},
      {u"しゅう", "Shu"},
      {u"しゅ", "Shu"},
      {u"りょうり", "Ryori"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.reading));
    EXPECT_EQ(ToUtf8(WinHtml::YomiToRomaji(c.reading)), c.want);
  }
}

// A reading is walked once: a reading of two million kana converts at once
// (one shortened from the front syllable by syllable takes minutes).
TEST(WinHtml, RomajiOfAVeryLongReading) {
  constexpr int kWords = 400000;
  u16string reading;
  std::string want;
  for (int i = 0; i < kWords; ++i) {
    reading += u"とうきょう";
    want += i == 0 ? "Tokyo" : "tokyo";
  }
  EXPECT_EQ(ToUtf8(WinHtml::YomiToRomaji(reading)), want);
}

TEST(WinHtml, RomajiSyllableConsumesWhatItReads) {
  struct Case {
    u16string reading, syllable, rest;
  };
  const Case cases[] = {
      {u"きょうと", u"kyo", u"と"},
      {u"とうきょう", u"to", u"きょう"},
      {u"っかい", u"kka", u"い"},
      {u"っ", u"", u""},
      {u"ーあ", u"ー", u"あ"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.reading));
    u16string reading = c.reading, syllable = u"stale";
    WinHtml::RomajiSyllable(reading, syllable);
    EXPECT_EQ(syllable, c.syllable);
    EXPECT_EQ(reading, c.rest);
  }
}

}  // namespace

// ---- files ---------------------------------------------------------------

#include <filesystem>
#include <fstream>

#include "runtime/Error.h"
#include "runtime/File.h"

namespace {

namespace fs = std::filesystem;

class WinHtmlFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("geoc-winhtml-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes raw bytes and answers the file's path as the procedures take it.
  std::u16string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return Path(name);
  }
  std::u16string Path(const std::string& name) { return runtime::FromUtf8((dir_ / name).string()); }

  fs::path dir_;
};

TEST_F(WinHtmlFiles, ReadAllTextDecodesAndCutsAtNul) {
  const std::string bytes = runtime::ToCp932(u"東京\r\nline2") + std::string("\0tail", 5);
  std::u16string text = u"before";
  EXPECT_EQ(WinHtml::ReadAllText(Write("a.htm", bytes), text), WinHtml::ReadOk);
  EXPECT_EQ(text, u"東京\r\nline2");

  text = u"before";
  EXPECT_EQ(WinHtml::ReadAllText(Write("empty.htm", ""), text), WinHtml::ReadOk);
  EXPECT_EQ(text, u"");
}

TEST_F(WinHtmlFiles, ReadAllTextSaysWhenItCouldNotReadTheWholeFile) {
  std::u16string text;
  WinHtml::ReadNote note;
  EXPECT_EQ(WinHtml::ReadAllText(Write("nul.htm", std::string("ab\0cd", 5)), text, &note), WinHtml::ReadOk);
  EXPECT_EQ(text, u"ab");
  EXPECT_TRUE(note.cut);
  EXPECT_EQ(WinHtml::ReadAllText(Write("whole.htm", "abcd"), text, &note), WinHtml::ReadOk);
  EXPECT_FALSE(note.cut);
  EXPECT_EQ(note.error, 0);

  const std::u16string big = Write("big.htm", "");
  fs::resize_file(dir_ / "big.htm", static_cast<std::uintmax_t>(runtime::kMaxWholeFileBytes) + 1);  // sparse
  text = u"kept";
  EXPECT_EQ(WinHtml::ReadAllText(big, text, &note), WinHtml::ReadFailed);
  EXPECT_EQ(note.error, runtime::ErrOutOfMemory);
  EXPECT_EQ(text, u"kept");
  EXPECT_EQ(WinHtml::ReadAllText(Path("missing.htm"), text, &note), WinHtml::ReadFailed);
  EXPECT_EQ(note.error, runtime::ErrFileNotFound);
}

TEST_F(WinHtmlFiles, ReadAllTextFailureLeavesTheTextAlone) {
  for (const std::u16string& path : {Path("missing.htm"), Path(""), std::u16string()}) {
    std::u16string text = u"kept";
    EXPECT_EQ(WinHtml::ReadAllText(path, text), WinHtml::ReadFailed);
    EXPECT_EQ(text, u"kept");
  }
}

TEST_F(WinHtmlFiles, HtmlTitle) {
  struct Case {
    std::u16string content;
    int16_t mode;
    std::u16string want;
  };
  const Case cases[] = {
      {u"<html><head>\r\n<title>東京(とうきょう)</title>\r\n</head>", 0, u"東京"},
      {u"<html><head>\r\n<title>東京(とうきょう)</title>\r\n</head>", 1, u"Tokyo"},
      // broken across two lines: the pieces are joined without a blank
      {u"<TITLE>Mt\r\nFuji</TITLE>\r\n", 0, u"MtFuji"},
      // reading stops at the first line with </HEAD>, <BODY>, <IMG or <ZAR
      {u"<head>\r\n</head>\r\n<title>late</title>\r\n", 0, u""},
      {u"<head></head><title>same line</title>\r\n", 0, u"same line"},  // the line counts whole
      {u"<title>open\r\n<BODY>\r\n</title>\r\n", 0, u""},
      {u"<title>open\r\n<img src=x>\r\n</title>\r\n", 0, u""},
      {u"<title>open\r\n<zar>\r\n</title>\r\n", 0, u""},
      {u"no title at all", 0, u""},
      {u"", 0, u""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(runtime::ToUtf8(c.content));
    const auto path = Write("t" + std::to_string(n++) + ".htm", runtime::ToCp932(c.content));
    EXPECT_EQ(WinHtml::GetHtmlTitle(c.mode, path), c.want);
  }
  EXPECT_EQ(WinHtml::GetHtmlTitle(0, Path("missing.htm")), u"");
}

}  // namespace
