/*
 * Tests reading, listing, editing and locating the settings files that Profile.h handles, by
 * comparing values and raw file bytes. The fixture makes a temporary root folder for each test and
 * points ZARVO_WINDIR at a subfolder of it. A file made with Put is passed by its full path, while
 * a bare name such as ZarvoA.INI is looked up in that settings folder. Expected file contents are
 * spelled out as CP932 bytes, so a changed line end, blank or double-byte character fails a test
 * even when the decoded text would look alike.
 */
#include "runtime/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

using namespace runtime;
namespace fs = std::filesystem;

namespace {

// Each test gets its own folder; the settings folder is a folder inside it
// that does not exist yet.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's with the name it chose, so this must be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/rtfile-ini-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    settings_ = root_ / "win";
    ::setenv("ZARVO_WINDIR", settings_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The stream is a temporary: it is flushed and closed at the end of its statement, so the file
  // is complete before the path is returned.
  ustring Put(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
    return At(name);
  }
  ustring At(const std::string& name) const { return FromUtf8((root_ / name).string()); }
  // Reads without any decoding. A file that cannot be opened gives an empty string, so a missing
  // file shows up as a mismatch against the expected bytes.
  static std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path root_, settings_;
};

// Gives the number of the Error that f throws, or 0 when it returns normally, so a call that
// wrongly succeeds fails the comparison with an Err constant. Exceptions of other types pass
// through to the test framework.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number;
  }
  return 0;
}

// CP932 bytes in which nearly every line sets up a case below: blanks around names and values,
// matched and unmatched quotes, numbers with trailing text or too many digits, and names repeated
// in another case. [MAIN] comes back at the end with a key of its own, Late, to show that a second
// section of the same name is not merged into the first.
const std::string kSample =
    "; settings\r\n"
    "[Main]\r\n"
    "Key1 = value one \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"abc\r\n"
    "Empty=\r\n"
    "Num= -42abc\r\n"
    "Plus=+7\r\n"
    "NoNum=abc\r\n"
    "Big=4294967297\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "Jp=\x93\x8c\x8b\x9e\x93\x73\r\n"  // 東京都
    "Kana=\xb6\xc5\x93\x8c\r\n"        // ｶﾅ東
    "NoEquals line\r\n"
    ";Commented=1\r\n"
    "\r\n"
    "[ other ]\r\n"
    "k=v\r\n"
    "[MAIN]\r\n"
    "Dup=third\r\n"
    "Late=1\r\n";

TEST_F(ProfileTest, ReadsValuesAsThePlatformDid) {
  const ustring file = Put("s.ini", kSample);
  // size counts CP932 bytes including the closing NUL, not characters, so at most size - 1 bytes
  // of text come back.
  struct Case {
    ustring section, key, def;
    std::size_t size;
    ustring want;
  };
  // Worked cuts: 東京都 takes 6 bytes. Size 5 leaves room for 4, giving 東京; size 4 leaves 3, and the
  // odd byte would be half of 京, so only 東 remains. Half-width kana take one byte each, so ｶﾅ東
  // needs 4 bytes and fits at size 5 but not at 4. Sizes 1 and 0 both give empty text. The last
  // row shows that a default is cut by the same rule as a stored value.
  const Case cases[] = {
      {u"main", u"KEY1", u"d", 255, u"value one"},
      {u" Main ", u" key1 ", u"d", 255, u"value one"},
      {u"Main", u"Quoted", u"d", 255, u"  spaced  "},
      {u"Main", u"Single", u"d", 255, u"x"},
      {u"Main", u"Half", u"d", 255, u"\"abc"},
      {u"Main", u"Empty", u"d", 255, u""},
      {u"Main", u"Dup", u"d", 255, u"first"},            // first key counts
      {u"Main", u"Late", u"d", 255, u"d"},               // only the first section
      {u"Main", u"Commented", u"d", 255, u"d"},
      {u"Main", u"NoEquals line", u"d", 255, u"d"},
      {u"Main", u"Missing", u"def  ", 255, u"def"},      // default loses its trailing blanks
      {u"None", u"Key1", u"", 255, u""},
      {u"OTHER", u"K", u"d", 255, u"v"},
      {u"Main", u"Jp", u"", 255, u"東京都"},
      {u"Main", u"Key1", u"", 6, u"value"},              // 5 bytes and the NUL
      {u"Main", u"Jp", u"", 5, u"東京"},
      {u"Main", u"Jp", u"", 4, u"東"},                   // never half a kanji
      {u"Main", u"Kana", u"", 4, u"ｶﾅ"},
      {u"Main", u"Kana", u"", 5, u"ｶﾅ東"},
      {u"Main", u"Key1", u"", 1, u""},
      {u"Main", u"Key1", u"", 0, u""},
      {u"Main", u"Missing", u"東京都", 5, u"東京"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, c.def, file, c.size), c.want)
        << ToUtf8(c.section) << "/" << ToUtf8(c.key) << " size " << c.size;
  }
  // The 255-byte buffer gives at most 254 bytes.
  const ustring longFile = Put("long.ini", "[a]\r\nk=" + std::string(300, 'z') + "\r\n");
  EXPECT_EQ(GetPrivateProfileString(u"a", u"k", u"", longFile).size(), 254u);

  // An empty value counts as missing and gives the default 99, but text without a leading number
  // gives 0. Digits are read up to the first other character, so -42abc is -42. Big is 2^32 + 1
  // and wraps to 1 in 32 bits.
  const std::pair<ustring, std::int32_t> ints[] = {
      {u"Num", -42}, {u"Plus", 7}, {u"NoNum", 0}, {u"Empty", 99},
      {u"Missing", 99}, {u"Big", 1}, {u"Quoted", 0},
  };
  for (const auto& [key, want] : ints) {
    EXPECT_EQ(GetPrivateProfileInt(u"main", key, 99, file), want) << ToUtf8(key);
  }

  // Names keep the spelling of their first appearance, without the blanks inside the brackets; the
  // later [MAIN] adds no second entry.
  EXPECT_EQ(GetProfileSectionNames(file), (std::vector<ustring>{u"Main", u"other"}));
  // Keys come in file order. The second dup, the comment line and the line without "=" are left
  // out, and so is Late, which stands in the second [MAIN].
  EXPECT_EQ(GetProfileKeys(u"MAIN", file),
            (std::vector<ustring>{u"Key1", u"Quoted", u"Single", u"Half", u"Empty", u"Num",
                                  u"Plus", u"NoNum", u"Big", u"Dup", u"Jp", u"Kana"}));
  EXPECT_TRUE(GetProfileKeys(u"none", file).empty());
}

TEST_F(ProfileTest, MissingFileGivesDefaultsAndDeletingCreatesNothing) {
  EXPECT_EQ(GetPrivateProfileString(u"s", u"k", u"dflt", u"ZarvoA.INI"), u"dflt");
  EXPECT_EQ(GetPrivateProfileInt(u"s", u"k", -3, u"ZarvoA.INI"), -3);
  EXPECT_TRUE(GetProfileSectionNames(u"ZarvoA.INI").empty());
  EXPECT_EQ(GetPrivateProfileString(u"s", u"k", u"dflt", u""), u"dflt");
  // No value means delete the key; no key means delete the whole section. Neither has anything to
  // remove here, so not even the settings folder may appear.
  WritePrivateProfileString(u"s", u"k", std::nullopt, u"ZarvoA.INI");
  WritePrivateProfileString(u"s", std::nullopt, std::nullopt, u"ZarvoA.INI");
  EXPECT_FALSE(fs::exists(settings_));
}

TEST_F(ProfileTest, JapaneseValuesRoundTripThroughTheSettingsFolder) {
  // The first write has to create both the folder and the file. The third names the file and the
  // section in another case, yet must land in the same file and inside [HOLD], ahead of [Onmap].
  WritePrivateProfileString(u"HOLD", u"LoadPass", u"C:\\地図\\ﾃﾞｰﾀ\\", u"ZarvoA.INI");
  WritePrivateProfileString(u"Onmap", u"Left", u" 1440", u"ZarvoA.INI");
  WritePrivateProfileString(u"hold", u"名前", u"東京都千代田区", u"zarvoa.ini");
  EXPECT_EQ(Bytes(settings_ / "ZarvoA.INI"),
            "[HOLD]\r\nLoadPass=C:\\\x92\x6e\x90\x7d\\\xc3\xde\xb0\xc0\\\r\n"
            "\x96\xbc\x91\x4f=\x93\x8c\x8b\x9e\x93\x73\x90\xe7\x91\xe3\x93\x63\x8b\xe6\r\n"
            "[Onmap]\r\nLeft= 1440\r\n");
  EXPECT_EQ(GetPrivateProfileString(u"Hold", u"loadpass", u"", u"ZARVOA.ini"),
            u"C:\\地図\\ﾃﾞｰﾀ\\");
  EXPECT_EQ(GetPrivateProfileString(u"HOLD", u"名前", u"", u"ZarvoA.INI"), u"東京都千代田区");
  EXPECT_EQ(GetPrivateProfileInt(u"Onmap", u"Left", 0, u"ZarvoA.INI"), 1440);
  // A bare name resolves to the file already there whatever its case, and the answer carries the
  // spelling on disk.
  EXPECT_EQ(ProfilePath(u"zarvoa.INI"), settings_ / "ZarvoA.INI");
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(DirList(FromUtf8(settings_.string()) + u"/", vbHidden),
            (std::vector<ustring>{u"ZarvoA.INI"}));
}

TEST_F(ProfileTest, WritingKeepsEveryOtherLineByteForByte) {
  // The traps are bytes that a careless parser would misread. In [ゼゾ] the second byte of ゾ is
  // 0x5D, so taking the first "]" byte as the end of the header would cut the name in half. The
  // undecodable lines would change if the file were decoded and encoded again instead of being
  // copied as bytes.
  const std::string start =
      "; top comment\xff\r\n"       // a byte that does not decode
      "orphan=before any section\r\n"
      "[Main]\r\n"
      "Key1 = old\r\n"
      "junk \x81\x20 line\r\n"     // a broken double-byte pair
      "Other=\x83\x5c\r\n"           // ソ: its second byte is "\"
      "\r\n"
      "[\x83\x5b\x83\x5d]\n"         // [ゼゾ]: second bytes "[" and "]", LF only
      "a=1\n"
      "[Last]\r\n"
      "x=1";                         // no line end at the end of the file
  struct Step {
    const char* name;
    ustring section;
    std::optional<ustring> key, value;
    std::string want;
  };
  // The steps build on one another: each want is the whole file after that step and all those
  // before it, so a step cannot be moved, removed or inserted without rewriting the ones that
  // follow. Added lines end in CR LF even in the LF-only section, as b=2 shows. A new key goes
  // ahead of the blank line that closes its section, and deleting a section takes that blank line
  // along.
  const Step steps[] = {
      {"change a key, keeping its spelling and blanks", u"MAIN", u"key1", u"新",
       "; top comment\xff\r\norphan=before any section\r\n[Main]\r\nKey1 = \x90\x56\r\n"
       "junk \x81\x20 line\r\nOther=\x83\x5c\r\n\r\n[\x83\x5b\x83\x5d]\na=1\n[Last]\r\nx=1"},
      {"add a key after the last line of its section", u"main", u"New", u"v",
       "; top comment\xff\r\norphan=before any section\r\n[Main]\r\nKey1 = \x90\x56\r\n"
       "junk \x81\x20 line\r\nOther=\x83\x5c\r\nNew=v\r\n\r\n[\x83\x5b\x83\x5d]\na=1\n"
       "[Last]\r\nx=1"},
      {"add to a section whose name holds [ and ] bytes", u"ゼゾ", u"b", u"2",
       "; top comment\xff\r\norphan=before any section\r\n[Main]\r\nKey1 = \x90\x56\r\n"
       "junk \x81\x20 line\r\nOther=\x83\x5c\r\nNew=v\r\n\r\n[\x83\x5b\x83\x5d]\na=1\n"
       "b=2\r\n[Last]\r\nx=1"},
      {"add to the last section, which lacked a line end", u"Last", u"y", u"2",
       "; top comment\xff\r\norphan=before any section\r\n[Main]\r\nKey1 = \x90\x56\r\n"
       "junk \x81\x20 line\r\nOther=\x83\x5c\r\nNew=v\r\n\r\n[\x83\x5b\x83\x5d]\na=1\n"
       "b=2\r\n[Last]\r\nx=1\r\ny=2\r\n"},
      {"delete a key", u"Main", u"OTHER", std::nullopt,
       "; top comment\xff\r\norphan=before any section\r\n[Main]\r\nKey1 = \x90\x56\r\n"
       "junk \x81\x20 line\r\nNew=v\r\n\r\n[\x83\x5b\x83\x5d]\na=1\nb=2\r\n[Last]\r\nx=1\r\n"
       "y=2\r\n"},
      {"delete a section with its lines", u"main", std::nullopt, std::nullopt,
       "; top comment\xff\r\norphan=before any section\r\n[\x83\x5b\x83\x5d]\na=1\nb=2\r\n"
       "[Last]\r\nx=1\r\ny=2\r\n"},
      {"add a section at the end", u"新しい", u"k", u"",
       "; top comment\xff\r\norphan=before any section\r\n[\x83\x5b\x83\x5d]\na=1\nb=2\r\n"
       "[Last]\r\nx=1\r\ny=2\r\n[\x90\x56\x82\xb5\x82\xa2]\r\nk=\r\n"},
      {"deleting what is missing changes nothing", u"none", u"k", std::nullopt,
       "; top comment\xff\r\norphan=before any section\r\n[\x83\x5b\x83\x5d]\na=1\nb=2\r\n"
       "[Last]\r\nx=1\r\ny=2\r\n[\x90\x56\x82\xb5\x82\xa2]\r\nk=\r\n"},
      // A number's text brings its own sign blank: it replaces the blanks
      // after "=", so writing the same value again leaves the line alone
      // instead of growing it by a blank each time.
      {"a value with leading blanks replaces the blanks after =", u"Last", u"x", u" 4800",
       "; top comment\xff\r\norphan=before any section\r\n[\x83\x5b\x83\x5d]\na=1\nb=2\r\n"
       "[Last]\r\nx= 4800\r\ny=2\r\n[\x90\x56\x82\xb5\x82\xa2]\r\nk=\r\n"},
      {"and the same value again changes nothing", u"Last", u"x", u" 4800",
       "; top comment\xff\r\norphan=before any section\r\n[\x83\x5b\x83\x5d]\na=1\nb=2\r\n"
       "[Last]\r\nx= 4800\r\ny=2\r\n[\x90\x56\x82\xb5\x82\xa2]\r\nk=\r\n"},
  };
  const ustring file = Put("keep.ini", start);
  for (const auto& s : steps) {
    // An absent optional must stay absent, since it asks for a deletion; an empty value is a real
    // write and gives "k=". The views point into the step's own strings, which outlive the call.
    std::optional<ustring_view> key, value;
    if (s.key) key = *s.key;
    if (s.value) value = *s.value;
    WritePrivateProfileString(s.section, key, value, file);
    EXPECT_EQ(Bytes(root_ / "keep.ini"), s.want) << s.name;
  }
  EXPECT_EQ(GetPrivateProfileString(u"ゼゾ", u"A", u"", file), u"1");
}

// A lone CR ends a line too. The new w=4 goes after the last filled line of [A] and ends in CR LF,
// so the second write meets mixed line ends. It must still find x, keep its lower-case spelling
// and leave its CR alone.
TEST_F(ProfileTest, CarriageReturnOnlyFile) {
  const ustring file = Put("cr.ini", "[A]\rx=1\ry= two \r\r[B]\rz=3\r");
  EXPECT_EQ(GetPrivateProfileString(u"a", u"y", u"", file), u"two");
  EXPECT_EQ(GetPrivateProfileInt(u"b", u"z", 0, file), 3);
  WritePrivateProfileString(u"A", u"w", u"4", file);
  WritePrivateProfileString(u"A", u"X", u"9", file);
  EXPECT_EQ(Bytes(root_ / "cr.ini"), "[A]\rx=9\ry= two \rw=4\r\n\r[B]\rz=3\r");
}

TEST_F(ProfileTest, RefusesTextsThatWouldBreakTheFile) {
  const ustring file = Put("r.ini", "[S]\r\nk=v\r\n");
  struct Case {
    ustring section;
    std::optional<ustring> key;
    ustring value;
  };
  // Each text would read back as something else: a line break in a value could start a new
  // section, "]" would end the header early, "=" would move the split between key and value, and a
  // key starting with "[" or ";" would turn into a header or a comment. The last key is built with
  // an explicit length, because a plain literal would stop at the NUL.
  const Case cases[] = {
      {u"S", u"k", u"v\r\n[Evil]"},  {u"S", u"k", u"a\nb"},
      {u"S]x", u"k", u"v"},          {u"S\r\n", u"k", u"v"},
      {u"", u"k", u"v"},             {u"S", u"a=b", u"v"},
      {u"S", u"[k]", u"v"},          {u"S", u";k", u"v"},
      {u"S", u"", u"v"},             {u"S", ustring(u"k\0", 2), u"v"},
  };
  for (const auto& c : cases) {
    std::optional<ustring_view> key;
    if (c.key) key = *c.key;
    EXPECT_EQ(ErrorOf([&] { WritePrivateProfileString(c.section, key, c.value, file); }),
              ErrInvalidCall)
        << ToUtf8(c.section) << "/" << (c.key ? ToUtf8(*c.key) : "-") << "=" << ToUtf8(c.value);
  }
  // Every refusal must come before the file is touched.
  EXPECT_EQ(Bytes(root_ / "r.ini"), "[S]\r\nk=v\r\n");
  // A named folder is not created for the caller.
  EXPECT_EQ(ErrorOf([&] { WritePrivateProfileString(u"S", u"k", u"v", At("no/x.ini")); }),
            ErrPathNotFound);
}

TEST_F(ProfileTest, SettingsFolderFromTheEnvironment) {
  struct Case {
    const char *windir, *xdg, *home;
    std::string want;
  };
  // ZARVO_WINDIR wins and is used as it stands, while the other two get a zarvo folder appended.
  // An empty ZARVO_WINDIR counts as unset, and a relative XDG_CONFIG_HOME is passed over in favour
  // of HOME.
  const Case cases[] = {
      {"/w", "/x", "/h", "/w"},
      {"", "/x", "/h", "/x/zarvo"},
      {nullptr, "/x", "/h", "/x/zarvo"},
      {nullptr, "relative", "/h", "/h/.config/zarvo"},
      {nullptr, nullptr, "/h", "/h/.config/zarvo"},
  };
  // A null pointer removes the variable and "" sets it to empty text, which keeps the second and
  // third cases distinct.
  auto set = [](const char* name, const char* v) {
    if (v) ::setenv(name, v, 1); else ::unsetenv(name);
  };
  // The text is copied because setenv may invalidate what getenv returned. After the loop the
  // pointers serve only to tell whether the variable was set at all. ZARVO_WINDIR is not put back,
  // as SetUp sets it anew for each test.
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string savedXdg = xdg ? xdg : "";
  for (const auto& c : cases) {
    set("ZARVO_WINDIR", c.windir);
    set("XDG_CONFIG_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(SettingsFolder(), fs::path(c.want)) << c.want;
  }
  set("HOME", home ? savedHome.c_str() : nullptr);
  set("XDG_CONFIG_HOME", xdg ? savedXdg.c_str() : nullptr);
}

}  // namespace

// Listing sections and keys takes time linear in the file: a file of a
// hundred thousand sections (and as many keys in one of them) lists at once.
TEST_F(ProfileTest, ListingAHugeFileKeepsTheFirstSpellingOfEach) {
  constexpr int kNames = 100000;
  std::string bytes;
  for (int i = 0; i < kNames; ++i) bytes += "[S" + std::to_string(i) + "]\r\n";
  // [s5] repeats S5 in another case and must not be listed again, so ALL is the one name added to
  // the hundred thousand.
  bytes += "[s5]\r\n[ALL]\r\n";
  for (int i = 0; i < kNames; ++i) bytes += "K" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  bytes += "k7=again\r\n";
  const ustring file = Put("huge.ini", bytes);
  // No time limit is checked, so a slow listing shows only as a long run: comparing each name with
  // all earlier ones would take about five billion comparisons.
  const std::vector<ustring> sections = GetProfileSectionNames(file);
  ASSERT_EQ(sections.size(), static_cast<std::size_t>(kNames + 1));
  EXPECT_EQ(sections[5], u"S5");
  EXPECT_EQ(sections.back(), u"ALL");
  const std::vector<ustring> keys = GetProfileKeys(u"all", file);
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(kNames));
  EXPECT_EQ(keys[7], u"K7");
  EXPECT_EQ(GetPrivateProfileString(u"all", u"k7", u"", file), u"7");
}

// Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never ends, so
// a reader that treated either as an ordinary file would hang here. Reads fall back to the
// default, but a write has to report an error, since its text would otherwise be lost unnoticed.
TEST_F(ProfileTest, APipeOrDeviceReadsAsAMissingFile) {
  ASSERT_EQ(::mkfifo((root_ / "pipe.ini").c_str(), 0600), 0);
  for (const ustring file : {At("pipe.ini"), ustring(u"/dev/zero")}) {
    EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"d", file), u"d");
    EXPECT_TRUE(GetProfileSectionNames(file).empty());
  }
  EXPECT_EQ(ErrorOf([&] { WritePrivateProfileString(u"S", u"k", u"v", At("pipe.ini")); }),
            ErrDeviceUnavailable);
}
