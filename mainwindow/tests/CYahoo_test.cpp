// Web search addresses from the engine table with the name percent-encoded
// (the name never reaches the host, the path or a further query key), the
// settings of section OPTION, and the lookup's message.
#include "mainwindow/CYahoo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "runtime/Cp932.h"

namespace {

using runtime::ustring;

// An in-memory settings file answering the class's events.
struct Ini : CYahoo::Events {
  std::map<ustring, ustring> values;  // key -> value (section OPTION only)
  std::vector<ustring> reads, writes;
  // A key that is not in values leaves answer as the caller passed it, so the defaults the tests
  // see come from CYahoo and not from here.
  void IniGet(const ustring& section, const ustring& key, const ustring&, ustring& answer) override {
    EXPECT_EQ(section, u"OPTION");
    reads.push_back(key);
    if (auto it = values.find(key); it != values.end()) answer = it->second;
  }
  void IniPutStr(const ustring& section, const ustring& key, const ustring& value) override {
    EXPECT_EQ(section, u"OPTION");
    writes.push_back(key);
    // Keeping the written value means a later Run in the same test reads back what an earlier one
    // wrote.
    values[key] = value;
  }
};

struct Search : ::testing::Test {
  void SetUp() override {
    platform::EnsureApplication();
    // Drops boxes recorded by earlier tests, since the tests below count them.
    platform::TakeDialogRecords();
  }
  // The addresses one search opens.
  std::vector<std::string> Run(const ustring& engine, const ustring& name, const ustring& reading = u"よみ") {
    // The opener only collects addresses, so no browser starts. It holds a reference to this
    // vector, and the inner block ends the CYahoo object before the vector is returned.
    std::vector<std::string> opened;
    {
      CYahoo y(&ini, [&](const std::string& a) { opened.push_back(a); });
      y.Init();
      y.Search_Engine(engine, name, reading);
    }
    return opened;
  }
  Ini ini;
};

// A fixed text of 32 characters as the window keeps the current place.
ustring Padded(const ustring& s) {
  ustring t = s;
  // Counts UTF-16 units: a shorter name is filled up with blanks, a longer one would be cut at 32.
  t.resize(32, u' ');
  return t;
}

TEST_F(Search, AddressesKeepTheNameInsideTheQueryValue) {
  // With ini still empty the first search can only take its prefix from CYahoo itself, so this
  // text has to match the built-in Google prefix.
  const std::string g = "https://www.google.co.jp/search?p=";
  struct Case {
    const char16_t* engine;
    ustring name;
    std::string address;  // "" opens nothing
  };
  // Encoding works on the UTF-8 bytes, so 東京 becomes six escapes. In "a+b%20" the plus turns into
  // %2B and the percent sign into %25, so a server decodes exactly the typed text instead of two
  // blanks. The 函館 case passes its length of 5 to keep the NUL and the two letters after it in the
  // string; the address must stop before that NUL.
  const Case cases[] = {
      {u"google", u"Tokyo", g + "Tokyo"},
      {u"google", u"A&B=C", g + "A%26B%3DC"},
      {u"google", u"what?x#frag", g + "what%3Fx%23frag"},
      {u"google", u"../../etc/passwd", g + "..%2F..%2Fetc%2Fpasswd"},
      {u"google", u"New York", g + "New%20York"},
      {u"google", u"東京", g + "%E6%9D%B1%E4%BA%AC"},
      {u"google", u"@evil.example:80", g + "%40evil.example%3A80"},
      {u"google", u"a+b%20", g + "a%2Bb%2520"},
      // The window's fixed texts: padding blanks and NULs are not part of
      // the name.
      {u"google", Padded(u"富士山"), g + "%E5%AF%8C%E5%A3%AB%E5%B1%B1"},
      {u"google", Padded(u"St. Louis"), g + "St.%20Louis"},
      {u"google", ustring(32, u'\0'), ""},
      {u"google", Padded(u""), ""},
      {u"google", ustring(u"函館\0xx", 5), g + "%E5%87%BD%E9%A4%A8"},
      // Engine words in any letter case; others open nothing.
      {u"YAHOO", u"京都", "https://search.yahoo.co.jp/bin/search?p=%E4%BA%AC%E9%83%BD"},
      {u"Goo", u"x", "https://search.goo.ne.jp/default.asp?MT=x"},
      {u"infoseek", u"x", "https://www.infoseek.co.jp/Titles?qt=x"},
      {u"bing", u"x", ""},
      {u"", u"x", ""},
  };
  for (const Case& c : cases) {
    const auto opened = Run(c.engine, c.name);
    const std::vector<std::string> want = c.address.empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.address};
    EXPECT_EQ(opened, want) << runtime::ToUtf8(c.name);
  }
  // A place without a reading still searches; an empty reading does not.
  EXPECT_EQ(Run(u"google", Padded(u"x"), Padded(u"")).size(), 1u);
  EXPECT_TRUE(Run(u"google", u"x", u"").empty());
  // Unknown engines and blank names are passed over silently; none of the searches above may show
  // a box.
  EXPECT_TRUE(platform::TakeDialogRecords().empty());
}

TEST_F(Search, APrefixThatIsNoQueryAddressOpensNothingAndSaysSo) {
  // Each of these lacks something the name needs in order to land in a query value: an http or
  // https scheme at the very start, a host without blanks, or a query. With "s?q=#" the name would
  // fall into the fragment, which a browser does not send to the server.
  const char16_t* bad[] = {
      u"file:///usr/bin/xterm?",      u"javascript:alert(1)?q=",  u"https://example.com",
      u"https://example.com/search/", u"https://?q=",            u"https://example.com/s?q=#",
      u"-e https://example.com/?q=",  u"https://exa mple.com/?q=", u"",
  };
  for (const char16_t* prefix : bad) {
    ini.values[u"Google"] = prefix;
    EXPECT_TRUE(Run(u"google", u"x").empty()) << runtime::ToUtf8(prefix);
    const auto boxes = platform::TakeDialogRecords();
    // Taking the records on every pass keeps the count to this prefix's own box. The assertion
    // stops the test here because the next line indexes the first record.
    ASSERT_EQ(boxes.size(), 1u) << runtime::ToUtf8(prefix);
    EXPECT_NE(boxes[0].prompt.find(u"Google="), ustring::npos);
  }
  // Plain http and a query with an earlier key are accepted. The name is appended to the last
  // value, so "a&b" gives word=a%26b and lang=ja stays as it was.
  ini.values[u"Google"] = u"http://intranet.example/find?lang=ja&word=";
  EXPECT_EQ(Run(u"google", u"a&b"), std::vector<std::string>{"http://intranet.example/find?lang=ja&word=a%26b"});
}

TEST_F(Search, BootSearchEngineAddsTheYahooSuffix) {
  std::vector<std::string> opened;
  {
    CYahoo y(&ini, [&](const std::string& a) { opened.push_back(a); });
    y.Init();
    // The suffix has to be added after the name is encoded, as its own ampersand must stay a
    // separator: "a b" becomes a%20b and then &s=o follows. Goo gets no suffix.
    y.Boot_SearchEngine(u"yahoo", u"a b");
    y.Boot_SearchEngine(u"goo", u"a b");
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"https://search.yahoo.co.jp/bin/search?p=a%20b&s=o",
                                              "https://search.goo.ne.jp/default.asp?MT=a%20b"}));
}

TEST_F(Search, SettingsAreReadAndWrittenBackInOrderWithDefaults) {
  // The leading blank tests both directions: the number is read as 3, yet the text must go back as
  // " 3" and not be reformatted.
  ini.values[u"Inetmode"] = u" 3";
  ini.values[u"QBL"] = u"other.exe";
  {
    CYahoo y(&ini, [](const std::string&) {});
    y.Init();
    EXPECT_EQ(y.Inetmode(), 3);
  }
  const std::vector<ustring> order = {u"Inetmode", u"Yahoo", u"Google", u"Goo", u"Infoseek", u"QBL"};
  // Comparing whole vectors also proves that each of the six keys is read once and written once.
  // The checks come after the block, so writes made as late as the destructor are counted too.
  EXPECT_EQ(ini.reads, order);
  EXPECT_EQ(ini.writes, order);
  EXPECT_EQ(ini.values[u"Inetmode"], u" 3");
  EXPECT_EQ(ini.values[u"QBL"], u"other.exe");
  EXPECT_EQ(ini.values[u"Yahoo"], CYahoo::kDefaultYahoo);

  Ini empty;
  { CYahoo y(&empty, [](const std::string&) {}); y.Init(); EXPECT_EQ(y.Inetmode(), -1); }
  EXPECT_EQ(empty.values[u"Inetmode"], u"-1");
  EXPECT_EQ(empty.values[u"Infoseek"], CYahoo::kDefaultInfoseek);
}

TEST_F(Search, LookupWithoutTheProductShowsItsMessage) {
  // ADD_FAILURE marks the test as failed without throwing through CYahoo, so the box checks below
  // still run.
  CYahoo y(&ini, [](const std::string&) { ADD_FAILURE() << "a lookup opened an address"; });
  y.Init();
  y.QBL_SearchIno(0, Padded(u"東京"));
  y.QBL_SearchIno(1, u"");
  y.QBL_SearchIno(2, u"東京");
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].prompt, u"Qbl98.dllが見つかりません。\r\n詳細は一覧の「Qubelo」をお読みください。");
  EXPECT_EQ(boxes[0].buttons, platform::vbOKOnly);
}

}  // namespace
