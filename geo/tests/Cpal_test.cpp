#include "geo/Cpal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "geo/frmPicWork.h"
#include "platform/MsgBox.h"
#include "platform/Picture.h"
#include "platform/Surface.h"
#include "runtime/Clock.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Number.h"

using namespace geo;
using runtime::ustring;

namespace fs = std::filesystem;

namespace {

// Four parts: a background ("#"), a colour ("/"), a line with width ("*")
// and a name font ("&").
constexpr char16_t kNames[] = u"#空,/ 海 ,*道路,&地名";
constexpr char16_t kKeys[] = u"SKY,SEA ,ROAD,NAME";

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

std::set<int32_t> StandardColours() {
  std::set<int32_t> s;
  for (int n = 0; n < 16; ++n) s.insert(runtime::QBColor(n));
  return s;
}

struct Recorder : Cpal::Events {
  std::vector<std::pair<ustring, ustring>> changes, remakes;
  std::vector<std::tuple<int16_t, int32_t, ustring>> commands;
  // Answers of the dialogs; ret 0 means cancelled.
  int16_t colourRet = 0;
  int32_t colour = 0;
  int32_t colourAsked = -1;
  int16_t fontRet = 0;
  ustring fileAnswer;
  int16_t fileRet = 0;
  std::vector<ustring> fileRequest;
  void PalChange(const ustring& f, const ustring& t) override { changes.emplace_back(f, t); }
  void PalRemake(const ustring& f, const ustring& t) override { remakes.emplace_back(f, t); }
  void Command(int16_t c, int32_t v, const ustring& s) override { commands.emplace_back(c, v, s); }
  void ChooseColor(int32_t& col, int16_t& ret) override {
    colourAsked = col;
    if (colourRet) col = colour;
    ret = colourRet;
  }
  void ChooseFont(ustring& n, float& s, bool& b, bool& i, int32_t& c, int16_t& ret) override {
    if (fontRet) {
      n = u"IPAゴシック";
      s = 14;
      b = true;
      i = false;
      c = 0x0000FF;
    }
    ret = fontRet;
  }
  void ChooseFile(int16_t opsv, ustring& fname, const ustring& title, const ustring& filtx,
                  int16_t filtindex, const ustring& defex, const ustring& idir,
                  int16_t& ret) override {
    fileRequest = {runtime::CStr(opsv), fname, title, filtx, runtime::CStr(filtindex), defex, idir};
    if (fileRet) fname = fileAnswer;
    ret = fileRet;
  }
};

// A palette folder of its own for each test, with the shipped fixtures.
class CpalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            (std::string("geoc-cpal-") +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    dir_ = root_ / "Palette";
    fs::create_directories(dir_);
    platform::ClearScriptedAnswers();
    platform::TakeDialogRecords();
  }
  void TearDown() override { fs::remove_all(root_); }

  void CopyFixtures() {
    for (const char* f : {"ap00.pal", "second.pal"})
      fs::copy_file(fs::path(ZARVO_TEST_DATA) / "palette" / f, dir_ / f);
  }
  ustring Folder() const { return runtime::FromUtf8(dir_.string()) + u"/"; }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Set up as the owners do: Max first, the lists, the folder.
  void SetUpPalette(Cpal& p) {
    p.setEvents(&ev_);
    p.setMax(4);
    p.setKakucho(u"pal");
    p.setPalShu(u"地図パレット");
    p.setPalpath(Folder());
    p.setMappstr(kNames);
    p.setMappkub(kKeys);
    p.setOrgFontName(u"ＭＳ Ｐゴシック");
  }

  fs::path root_, dir_;
  Recorder ev_;
};

// ---- part lines --------------------------------------------------------------

TEST_F(CpalTest, PartLineFieldsAndTheirDefaults) {
  struct Case {
    const char16_t* line;
    int16_t part;
    PalPart want;
  };
  const ustring org = u"ＭＳ Ｐゴシック";
  // Every part starts from this before the line is read.
  const PalPart before{7, 0x111111, 7, u"old", 33, true, true, 0x222222, 7};
  const Case cases[] = {
      // an empty first field shows the part; empty fields take their defaults
      {u"SEA=,&H0&", 2, {-1, 0, 0, org, 9, false, false, 0, 0}},
      {u"SEA=0", 2, {0, 0, 0, org, 9, false, false, 0, 0}},
      {u"SEA= 0,&HFF8080&, 0, 0,, 9,&H0&,False,False", 2, {0, 0xFF8080, 0, org, 9, false, false, 0, 0}},
      // the display text fills the same part as the key
      {u"空=-1,&HFF&", 1, {-1, 0xFF, 0, org, 9, false, false, 0, 0}},
      {u"SKY=-1,&HFF&", 1, {-1, 0xFF, 0, org, 9, false, false, 0, 0}},
      {u" 海 =-1,255", 2, {-1, 255, 0, org, 9, false, false, 0, 0}},  // keys are trimmed
      {u"ROAD=-1, 12.5 ,2.5,3.5", 3, {-1, 12, 2, org, 9, false, false, 0, 4}},  // halves to even
      {u"NAME=-1,&H0&,1,2,IPA明朝 ,10.5,&H8080&,TRUE,1", 4,
       {-1, 0, 1, u"IPA明朝 ", 10.5f, true, true, 0x8080, 2}},
      {u"NAME=-1,,,, ,4", 4, {-1, 0, 0, org, 9, false, false, 0, 0}},
      {u"NAME=-1,,,,,abc", 4, {-1, 0, 0, org, 9, false, false, 0, 0}},
      {u"NAME=-1,,,,,70000", 4, {-1, 0, 0, org, 9, false, false, 0, 0}},
      {u"NAME=-1,,,,,5", 4, {-1, 0, 0, org, 5, false, false, 0, 0}},
      // fields that do not convert keep what the part had
      {u"NAME=abc,xyz,70000,q,,,,maybe,2", 4, {7, 0, 7, org, 9, true, true, 0, 7}},
      {u"NAME=-1,&H1000000&,,,a,b,c,d,e,f,g", 4, {-1, 0x1000000, 0, u"a", 9, true, true, 0, 0}},
      // a background bitmap stays inside the palette folder
      {u"SKY=-1,0,0,0,sky.bmp", 1, {-1, 0, 0, u"sky.bmp", 9, false, false, 0, 0}},
      {u"SKY=-1,0,0,0,..\\..\\secret.bmp", 1, {-1, 0, 0, u"", 9, false, false, 0, 0}},
      {u"SKY=-1,0,0,0,/etc/secret.bmp", 1, {-1, 0, 0, u"", 9, false, false, 0, 0}},
      {u"NAME=-1,0,0,0,a/b", 4, {-1, 0, 0, u"a/b", 9, false, false, 0, 0}},  // a font name is no file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(runtime::ToUtf8(c.line));
    Cpal p;
    SetUpPalette(p);
    for (int16_t n = 1; n <= 4; ++n) {
      p.Set_sel(n, before.sel);
      p.Set_col(n, before.col);
      p.Set_Img(n, before.img);
      p.Set_alfa(n, before.alfa);
      p.setPno(n);
      p.setFontName(before.fontName);
      p.setFontSize(before.fontSize);
      p.setFontBold(before.bold);
      p.setFontItalic(before.italic);
      p.setFontColor(before.fontColor);
    }
    p.Load_Palstr(ustring(c.line) + u"\r\n");
    EXPECT_EQ(p.Part(c.part), c.want);
    for (int16_t n = 1; n <= 4; ++n) {
      if (n != c.part) {
        EXPECT_EQ(p.Part(n), before) << "part " << n;
      }
    }
  }
}

TEST_F(CpalTest, LinesThatNameNoPart) {
  Cpal p;
  SetUpPalette(p);
  const PalPart zero{};
  p.Load_Palstr(
      u"=-1,&HFF&\r\n"          // begins with "="
      u"no equals\r\n"
      u"sea=-1,&HFF&\r\n"       // keys match exactly, letter case included
      u"地名x=-1,&HFF&\r\n"
      u"<title>A=B</title>\r\n"
      u"ROAD=-1,&H1&\r\n"
      u"ROAD=0,&H2&\r\n"        // a later line for the same part wins
      u"NAME=-1,&H3&");         // no CR LF after it: not read
  EXPECT_EQ(p.mapptitle(), u"A=B");
  EXPECT_EQ(p.Part(1), zero);
  EXPECT_EQ(p.Part(2), zero);
  EXPECT_EQ(p.Get_Sel(3), 0);
  EXPECT_EQ(p.Get_col(3), 2);
  EXPECT_EQ(p.Part(4), zero);
}

TEST_F(CpalTest, RandomColourReachesEveryStandardColour) {
  std::vector<float> draws;
  for (int k = 0; k < 16; ++k) draws.push_back((k + 0.5f) / 16);
  runtime::ScopedRnd rnd(draws);
  Cpal p;
  SetUpPalette(p);
  std::set<int32_t> seen;
  for (int k = 0; k < 16; ++k) {
    p.Load_Palstr(u"SEA=-1, RND \r\n");
    seen.insert(p.Get_col(2));
  }
  EXPECT_EQ(seen, StandardColours());
}

// ---- writing and reading back ---------------------------------------------------

TEST_F(CpalTest, WrittenLinesAndFile) {
  Cpal p;
  SetUpPalette(p);
  p.setMapptitle(u"テスト");
  p.Set_sel(1, -1);
  p.Set_col(1, runtime::RGB(0, 0, 0));
  p.Set_col(2, runtime::RGB(128, 128, 255));
  p.Set_sel(3, -1);
  p.Set_Img(3, 3);
  p.Set_col(3, 0x7FABCDEF);  // above 24 bits: only six digits are written
  p.setPno(4);
  p.setFontName(u"IPA明朝");
  p.setFontSize(10.5f);
  p.setFontColor(0xFF);
  p.setFontBold(true);
  p.Set_alfa(4, -2);
  for (int16_t n = 1; n <= 3; ++n) {
    p.setPno(n);
    p.setFontSize(9);
  }
  const ustring lines =
      u"SKY=-1,&H0&, 0, 0,, 9,&H0&,False,False\r\n"
      u"SEA = 0,&HFF8080&, 0, 0,, 9,&H0&,False,False\r\n"  // the key exactly as the owner set it
      u"ROAD=-1,&HABCDEF&, 3, 0,, 9,&H0&,False,False\r\n"
      u"NAME= 0,&H0&, 0,-2,IPA明朝, 10.5,&HFF&,True,False\r\n";
  EXPECT_EQ(p.Get_Palstr(), lines);
  p.Save_Pal_pfname(u"out.pal");
  EXPECT_EQ(p.palfname(), u"ap.pal");  // unchanged
  EXPECT_EQ(Read("out.pal"), runtime::ToCp932(u"<html>\r\n<head>\r\n<title>テスト</title>\r\n"
                                              u"</head>\r\n<body>\r\n" +
                                              lines + u"\r\n</body>\r\n</html>\r\n"));
  EXPECT_TRUE(ev_.commands.empty());
}

TEST_F(CpalTest, RoundTripWriteThenRead) {
  Cpal a;
  SetUpPalette(a);
  a.setMapptitle(u"往復(おうふく)");
  const PalPart parts[] = {
      {-1, 0x000000, 0, u"sky.bmp", 9, false, false, 0, 0},
      {0, 0xFF8080, 0, u"", 9, false, false, 0, 0},
      {-1, 0x0000FF, 2, u"x", 12.25f, false, true, 0x00FF00, 0},
      {-1, 0x123456, 17, u"IPAゴシック", 10.5f, true, true, 0xABCDEF, 3},
  };
  for (int16_t n = 1; n <= 4; ++n) {
    const PalPart& w = parts[n - 1];
    a.Set_sel(n, w.sel);
    a.Set_col(n, w.col);
    a.Set_Img(n, w.img);
    a.Set_alfa(n, w.alfa);
    a.setPno(n);
    a.setFontName(w.fontName);
    a.setFontSize(w.fontSize);
    a.setFontBold(w.bold);
    a.setFontItalic(w.italic);
    a.setFontColor(w.fontColor);
  }
  a.Save_Pal_pfname(u"trip.pal");

  Cpal b;
  SetUpPalette(b);
  b.setOrgFontName(u"");  // an empty font name reads back empty
  b.setPalfname(u"trip.pal");
  EXPECT_EQ(b.mapptitle(), u"往復(おうふく)");
  for (int16_t n = 1; n <= 4; ++n) EXPECT_EQ(b.Part(n), parts[n - 1]) << "part " << n;
  EXPECT_EQ(b.Mapptitlen(u"trip.pal"), u"往復");  // the title alone stops before "("
  EXPECT_TRUE(ev_.commands.empty());
}

// ---- switching files and the fall-backs -----------------------------------------------

TEST_F(CpalTest, FullReadOfAFileNamingSomeParts) {
  CopyFixtures();
  Cpal p;
  SetUpPalette(p);
  EXPECT_EQ(p.palfname(), u"ap.pal");  // Kakucho names a file without reading it
  p.setPalfname(u"ap00.pal");
  EXPECT_EQ(p.mapptitle(), u"標準(ひょうじゅん)");
  EXPECT_EQ(p.Part(1), (PalPart{-1, 0xFF8000, 0, u"sky.bmp", 9, false, false, 0, 0}));
  // NAME is named twice; the later line wins and its empty fields default
  EXPECT_EQ(p.Part(4), (PalPart{0, 0x123456, 1, u"ＭＳ Ｐゴシック", 9, false, false, 0, 0}));
  for (int16_t n : {int16_t(2), int16_t(3)}) {  // not in the file: hidden, a standard colour
    EXPECT_EQ(p.Get_Sel(n), 0);
    EXPECT_TRUE(StandardColours().count(p.Get_col(n)));
  }
  ASSERT_EQ(ev_.changes.size(), 1u);
  EXPECT_EQ(ev_.changes[0], std::make_pair(ustring(u"ap00.pal"), ustring(u"標準(ひょうじゅん)")));
  EXPECT_TRUE(platform::TakeDialogRecords().empty());

  // The same name again reads nothing and raises nothing.
  p.Set_sel(1, 0);
  p.setPalfname(u"ap00.pal");
  EXPECT_EQ(p.Get_Sel(1), 0);
  EXPECT_EQ(ev_.changes.size(), 1u);

  // Load_Pal reads again without an event; mode 1 the title only.
  p.Load_Pal(0);
  EXPECT_EQ(p.Get_Sel(1), -1);
  p.Load_Pal(1);
  EXPECT_EQ(p.mapptitle(), u"標準");
  EXPECT_EQ(ev_.changes.size(), 1u);

  // NoRaiseEvent -1 keeps a switch quiet.
  p.setNoRaiseEvent(-1);
  p.setPalfname(u"second.pal");
  EXPECT_EQ(p.mapptitle(), u"第二");
  EXPECT_EQ(ev_.changes.size(), 1u);
}

TEST_F(CpalTest, MissingFileFallsBackToTheFirstOfTheFolder) {
  CopyFixtures();
  Cpal p;
  SetUpPalette(p);
  p.setPalfname(u"gone.pal");
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"gone.pal 見つかりません。");
  EXPECT_EQ(p.palfname(), u"ap00.pal");
  ASSERT_EQ(ev_.changes.size(), 1u);
  EXPECT_EQ(ev_.changes[0].first, u"ap00.pal");
  EXPECT_EQ(p.Get_col(1), 0xFF8000);

  EXPECT_EQ(p.Mapptitlen(u"gone.pal"), u"");  // a title of a missing file: empty, palette kept
  EXPECT_EQ(p.palfname(), u"ap00.pal");
  EXPECT_EQ(p.mapptitle(), u"標準(ひょうじゅん)");
}

TEST_F(CpalTest, MissingFileInAnEmptyFolderWritesARandomPalette) {
  runtime::FakeClock clock;
  clock.localTime = {2024, 1, 11, 1, 2, 3, 0, 4};
  runtime::ScopedClock scope(clock);
  Cpal p;
  SetUpPalette(p);
  p.setPalfname(u"gone.pal");
  EXPECT_EQ(platform::TakeDialogRecords().size(), 1u);
  EXPECT_EQ(p.mapptitle(), u"Random");
  EXPECT_EQ(p.palfname(), u"gone.pal");  // a later save writes under the name that failed
  for (int16_t n = 1; n <= 4; ++n) {
    EXPECT_EQ(p.Get_Sel(n), -1);
    EXPECT_TRUE(StandardColours().count(p.Get_col(n)));
  }
  // Fixed-width digits: 2024-1-11 and 2024-11-1 no longer share a name.
  ASSERT_EQ(Files(), std::vector<std::string>{"p20240111010203.pal"});
  Cpal back;
  SetUpPalette(back);
  back.setPalfname(u"p20240111010203.pal");
  EXPECT_EQ(back.mapptitle(), u"Random");
  for (int16_t n = 1; n <= 4; ++n) EXPECT_EQ(back.Part(n), p.Part(n));
}

TEST_F(CpalTest, RandomPaletteNeverOverwrites) {
  runtime::FakeClock clock;
  clock.localTime = {2024, 11, 1, 1, 2, 3, 0, 5};
  runtime::ScopedClock scope(clock);
  // Something of the time-stamped name is there already (not a palette the
  // folder lists): the new palette takes a name of its own.
  fs::create_directories(dir_ / "p20241101010203.pal");
  std::ofstream(dir_ / "p20241101010203_2.pal.txt") << "other";
  Cpal p;
  SetUpPalette(p);
  p.setPalfname(u"gone.pal");
  EXPECT_EQ(Files(), (std::vector<std::string>{"p20241101010203.pal", "p20241101010203_2.pal",
                                               "p20241101010203_2.pal.txt"}));
  EXPECT_TRUE(fs::is_directory(dir_ / "p20241101010203.pal"));
  EXPECT_EQ(Read("p20241101010203_2.pal.txt"), "other");
}

TEST_F(CpalTest, WriteFailureIsReportedOnce) {
  Cpal p;
  SetUpPalette(p);
  p.setPalpath(Folder() + u"missing/");
  p.Save_Pal();
  ASSERT_EQ(ev_.commands.size(), 1u);
  EXPECT_EQ(std::get<0>(ev_.commands[0]), 102);
  EXPECT_EQ(std::get<1>(ev_.commands[0]), runtime::ErrPathNotFound);
  EXPECT_EQ(std::get<2>(ev_.commands[0]), u"Save_pal");
}

// ---- names from outside stay inside the folder -------------------------------------------

TEST_F(CpalTest, OutsideNamesAreRefused) {
  CopyFixtures();
  // A palette file beside the folder that a tagged document tries to reach.
  const std::string outside = "<title>outside</title>\r\nSKY=-1,&H1&\r\n";
  std::ofstream(root_ / "outside.pal", std::ios::binary) << outside;
  struct Case {
    const char16_t* name;
  };
  const Case cases[] = {{u"..\\outside.pal"}, {u"../outside.pal"}, {u"..\\Palette\\ap00.pal"},
                        {u"sub/ap00.pal"}, {u".."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(runtime::ToUtf8(c.name));
    Cpal p;
    SetUpPalette(p);
    EXPECT_EQ(p.HtmlContCode(ustring(u"<A MAPPALFILE=\"") + c.name + u"\">"), 3);
    // refused like a missing file: the folder's first palette applies
    EXPECT_EQ(p.palfname(), u"ap00.pal");
    EXPECT_NE(p.Get_col(1), 1);
    EXPECT_EQ(p.Mapptitlen(c.name), u"");
    p.Save_Pal_pfname(c.name);
    ASSERT_FALSE(ev_.commands.empty());
    EXPECT_EQ(std::get<1>(ev_.commands.back()), runtime::ErrBadFileName);
    ev_.commands.clear();
    EXPECT_EQ(p.FolderFile(c.name), u"");
  }
  platform::TakeDialogRecords();
  EXPECT_EQ(Files(), (std::vector<std::string>{"ap00.pal", "second.pal"}));
  std::ifstream in(root_ / "outside.pal", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), outside);

  // In a folder without palettes the random palette takes its own name, so
  // that no later save can reach outside either.
  fs::remove(dir_ / "ap00.pal");
  fs::remove(dir_ / "second.pal");
  Cpal q;
  SetUpPalette(q);
  q.setPalfname(u"../outside.pal");
  EXPECT_EQ(q.mapptitle(), u"Random");
  EXPECT_TRUE(Cpal::IsPlainFileName(q.palfname()));
  EXPECT_EQ(Files(), std::vector<std::string>{runtime::ToUtf8(q.palfname())});
  EXPECT_EQ(q.FolderFile(u"sky.bmp"), Folder() + u"sky.bmp");
}

// ---- tagged documents -------------------------------------------------------------------

TEST_F(CpalTest, TaggedDocumentPalettes) {
  CopyFixtures();
  Cpal p;
  SetUpPalette(p);
  p.setPalfname(u"second.pal");
  ev_.changes.clear();
  EXPECT_EQ(p.HtmlContCode(u"<A HREF=x>"), 0);
  EXPECT_EQ(p.HtmlContCode(u"<a mappalfile=ap00.pal>"), 3);
  EXPECT_EQ(p.palfname(), u"ap00.pal");
  ASSERT_EQ(ev_.changes.size(), 1u);

  const PalPart road = p.Part(3), name = p.Part(4);
  EXPECT_EQ(p.HtmlContCode(u"<A PALETTE=\"SKY=-1,&HFF&\r\nSEA=0,&H80&\r\nNAME=-1,&H1&\">"), 3);
  EXPECT_EQ(p.palfname(), Cpal::kEmbedded);
  EXPECT_EQ(p.mapptitle(), Cpal::kEmbedded);
  ASSERT_EQ(ev_.changes.size(), 2u);
  // the change is announced before the embedded title is set
  EXPECT_EQ(ev_.changes[1], std::make_pair(ustring(Cpal::kEmbedded), ustring(u"標準(ひょうじゅん)")));
  EXPECT_EQ(p.Get_col(1), 0xFF);
  EXPECT_EQ(p.Get_col(2), 0x80);
  EXPECT_EQ(p.Part(3), road);  // not named: kept
  EXPECT_EQ(p.Part(4), name);  // its line has no CR LF after it: not read

  // Taking an embedded palette again is a change again.
  EXPECT_EQ(p.HtmlContCode(u"<A palette=\"ROAD=0,&H2&\r\n\">"), 3);
  EXPECT_EQ(ev_.changes.size(), 3u);
  EXPECT_EQ(p.Get_col(3), 2);
}

// ---- part numbers -----------------------------------------------------------------------

TEST_F(CpalTest, PartNumbersOutsideTheTable) {
  Cpal fresh;  // a new palette has parts 0..50
  EXPECT_EQ(fresh.Max(), 0);
  fresh.Set_sel(50, -1);
  EXPECT_EQ(fresh.Get_Sel(50), -1);
  EXPECT_EQ(ErrorOf([&] { fresh.Get_Sel(51); }), runtime::ErrSubscript);

  Cpal p;
  SetUpPalette(p);
  for (int16_t bad : {int16_t(-1), int16_t(5), int16_t(32767)}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ErrorOf([&] { p.Get_col(bad); }), runtime::ErrSubscript);
    EXPECT_EQ(ErrorOf([&] { p.Set_Img(bad, 1); }), runtime::ErrSubscript);
    p.setPno(bad);
    EXPECT_EQ(ErrorOf([&] { p.FontName(); }), runtime::ErrSubscript);
    EXPECT_EQ(ErrorOf([&] { p.setFontSize(3); }), runtime::ErrSubscript);
  }
  p.Set_col(0, 5);  // part 0 exists, but files never carry it
  EXPECT_EQ(p.Get_Palstr().find(u"&H5&"), ustring::npos);
  EXPECT_EQ(ErrorOf([&] { p.setMax(-1); }), runtime::ErrSubscript);
  p.setMax(2);
  EXPECT_EQ(p.Get_col(0), 0);  // the table is new
  EXPECT_EQ(ErrorOf([&] { p.Get_col(3); }), runtime::ErrSubscript);
  EXPECT_EQ(PalPartKind::TagOf(u"*道路"), u"selcolwid");
  EXPECT_EQ(PalPartKind::TagOf(u"!x"), u"");
  EXPECT_EQ(p.PartText(2), u"海");
  EXPECT_EQ(p.PartKey(2), u"SEA");
}

// ---- user marks ---------------------------------------------------------------------------

// A strip of 320 x 32 whose every pixel tells its strip, column and row.
platform::Picture Strip(int k) {
  std::vector<int32_t> px(320 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 320; ++x) px[y * 320 + x] = runtime::RGB(k * 40, x % 256, y * 8);
  return platform::Picture::FromPixels(320, 32, px.data());
}

TEST_F(CpalTest, UserMarkStripsStackUpToTheFirstGap) {
  auto save = [&](int k) {
    platform::SavePicture(Strip(k), Folder() + u"usermark" + runtime::CStr(k) + u".bmp");
  };
  Cpal p;
  SetUpPalette(p);
  p.UserMark(u"usermark");  // none yet: nothing changes
  EXPECT_EQ(p.UserMarkCount(), 0);

  save(0);
  save(2);  // no digit 1: the run ends after 0
  p.UserMark(u"usermark");
  EXPECT_EQ(p.UserMarkCount(), 1);
  platform::Picture sheet = frmPicWork::Instance().picWork1.Image();
  EXPECT_EQ(sheet.PixelWidth(), 320);
  EXPECT_EQ(sheet.PixelHeight(), 32);

  save(1);
  std::ofstream(dir_ / "usermark3.bmp");  // empty: ends the run too
  save(4);
  p.UserMark(u"usermark");
  EXPECT_EQ(p.UserMarkCount(), 3);
  sheet = frmPicWork::Instance().picWork1.Image();
  ASSERT_EQ(sheet.PixelWidth(), 320);
  ASSERT_EQ(sheet.PixelHeight(), 96);
  for (int k = 0; k < 3; ++k)
    for (int y : {0, 15, 16, 31})
      for (int x : {0, 17, 319}) {
        SCOPED_TRACE(testing::Message() << k << " " << x << "," << y);
        EXPECT_EQ(sheet.PixelColor(x, 32 * k + y), runtime::RGB(k * 40, x % 256, y * 8));
      }
  EXPECT_TRUE(ev_.commands.empty());

  // A strip that is no picture stays blank and is reported.
  std::ofstream(dir_ / "bad0.bmp") << "not a bitmap";
  p.UserMark(u"bad");
  EXPECT_EQ(p.UserMarkCount(), 1);
  ASSERT_EQ(ev_.commands.size(), 1u);
  EXPECT_EQ(std::get<2>(ev_.commands[0]), u"UserMark");
  // A prefix that would leave the folder finds nothing there.
  p.UserMark(u"../Palette/usermark");
  EXPECT_EQ(p.UserMarkCount(), 1);
}

// ---- the editor ----------------------------------------------------------------------------

struct FakeEditor : Cpal::Editor {
  std::vector<std::string>* log;
  explicit FakeEditor(std::vector<std::string>* l) : log(l) {}
  void Show() override { log->push_back("show"); }
  void BringToFront() override { log->push_back("front"); }
  void SetMarkPicture(const platform::Picture& m) override {
    log->push_back("marks " + std::to_string(m.PixelWidth()) + "x" + std::to_string(m.PixelHeight()));
  }
};

TEST_F(CpalTest, ShowOpensOneEditorAndRefusesTheEmbeddedPalette) {
  std::vector<std::string> log;
  PalEditorRequests* asked = nullptr;
  Cpal::setEditorFactory([&](PalEditorRequests& r) {
    asked = &r;
    log.push_back("new");
    return std::make_unique<FakeEditor>(&log);
  });
  Cpal p;
  SetUpPalette(p);
  p.Show(u"IPAゴシック", 0, 128, u"", platform::Picture());
  EXPECT_EQ(asked, &p);
  p.Show(u"other", 12, 1, u"ignored", platform::Picture());  // already open: to the front only
  ustring caption = u"x";
  platform::Picture icon = platform::Picture::Blank(2, 2, 0);
  p.GetCaption(caption, icon);
  EXPECT_EQ(caption, u"");
  EXPECT_TRUE(icon.IsEmpty());
  platform::Surface window(10, 10);
  p.GetFont(window);
  EXPECT_EQ(window.FontCharset(), 128);
  EXPECT_GT(window.FontSize(), 8.5f);  // a kept size of 0 becomes 9
  EXPECT_LT(window.FontSize(), 9.5f);
  p.unload();
  EXPECT_FALSE(p.EditorOpen());
  p.Show(u"f", 10, 1, u"パレット", platform::Picture());
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[0], "new");
  EXPECT_EQ(log[1], "show");
  EXPECT_EQ(log[2].rfind("marks ", 0), 0u);
  EXPECT_EQ(log[3], "front");
  EXPECT_EQ(log[4], "new");
  EXPECT_EQ(log[5], "show");
  p.GetCaption(caption, icon);
  EXPECT_EQ(caption, u"パレット");

  Cpal e;
  SetUpPalette(e);
  e.HtmlContCode(u"<A PALETTE=\"SKY=-1,&HFF&\r\n\">");
  platform::TakeDialogRecords();
  log.clear();
  e.Show(u"f", 10, 1, u"c", platform::Picture());
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(e.EditorOpen());
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"情報ファイルパレットのパレット編集はできません。");
  EXPECT_EQ(boxes[0].title, u"");
  Cpal::setEditorFactory(nullptr);
}

// The palette knows no editor window of its own: until the control that
// owns it installs one, Show opens nothing.
TEST_F(CpalTest, WithoutAnInstalledEditorShowOpensNone) {
  Cpal::setEditorFactory(nullptr);
  Cpal p;
  SetUpPalette(p);
  p.Show(u"f", 10, 1, u"c", platform::Picture());
  EXPECT_FALSE(p.EditorOpen());
  EXPECT_FALSE(Cpal::HasEditorFactory());
}

TEST_F(CpalTest, EditorRequests) {
  CopyFixtures();
  Cpal p;
  SetUpPalette(p);
  p.setPalfname(u"second.pal");
  ev_.changes.clear();

  ustring folder, ext, fname, list, title, kind;
  p.Getpalpath(folder, ext);
  EXPECT_EQ(folder, Folder());
  EXPECT_EQ(ext, u"pal");
  p.Getpalfname(fname);
  EXPECT_EQ(fname, u"second.pal");
  int16_t count = 0, marks = -1;
  p.GetPartsMax(count, kind, marks);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(kind, u"地図パレット");
  EXPECT_EQ(marks, 0);
  p.GetMappStr(list);
  EXPECT_EQ(list, kNames);
  p.GetMappTitlen(u"ap00.pal", title);
  EXPECT_EQ(title, u"標準");

  int16_t sel, alfa, img;
  int32_t col;
  ustring font;
  float size;
  p.Getpara(4, sel, col, font, size, alfa, img);
  EXPECT_EQ(p.pno(), 4);
  EXPECT_EQ(font, u"ＭＳ ゴシック");
  EXPECT_EQ(size, 12);
  EXPECT_EQ(alfa, 1);

  // Fonts: a cancelled choice changes nothing; a choice takes all five.
  ustring outName = u"kept";
  float outSize = -1;
  p.SetFont(4, outName, outSize);
  EXPECT_EQ(outName, u"kept");
  EXPECT_EQ(p.Part(4).fontName, u"ＭＳ ゴシック");
  ev_.fontRet = 1;
  p.SetFont(4, outName, outSize);
  EXPECT_EQ(outName, u"IPAゴシック");
  EXPECT_EQ(outSize, 14);
  EXPECT_EQ(p.Part(4), (PalPart{-1, 0, 0, u"IPAゴシック", 14, true, false, 0xFF, 1}));

  // Colours: the dialog starts from black, not from the part's colour.
  int16_t ret = 0;
  ev_.colourRet = 1;
  ev_.colour = 0x00FF00;
  p.Setcol(3, ret);
  EXPECT_EQ(ev_.colourAsked, 0);
  EXPECT_EQ(ret, 1);
  EXPECT_EQ(p.Get_col(3), 0x00FF00);
  ev_.colourRet = 0;
  p.Setcol(3, ret);
  EXPECT_EQ(ret, 0);
  EXPECT_EQ(p.Get_col(3), 0x00FF00);

  // Bitmaps: only the file name is kept; a cancelled choice clears it.
  ev_.fileRet = 1;
  ev_.fileAnswer = u"/home/someone/pictures/clouds.bmp";
  ustring file = u"sky.bmp";
  p.SetFile(1, file);
  EXPECT_EQ(ev_.fileRequest, (std::vector<ustring>{u"0", u"sky.bmp", u"title",
                                                   u"BMP File(*.BMP)|*.bmp|All Files(*.*)|*.*",
                                                   u"1", u"BMP", Folder()}));
  EXPECT_EQ(file, u"/home/someone/pictures/clouds.bmp");  // back as the host left it
  EXPECT_EQ(p.Part(1).fontName, u"clouds.bmp");
  ev_.fileAnswer = u"C:\\pics\\stars.bmp";
  p.SetFile(1, file);
  EXPECT_EQ(p.Part(1).fontName, u"stars.bmp");
  ev_.fileRet = 0;
  p.SetFile(1, file);
  EXPECT_EQ(p.Part(1).fontName, u"");

  p.SetSel(2, 0);
  p.Setalfa(4, 3);
  p.Setimg(3, 2);
  EXPECT_EQ(p.Get_Sel(2), 0);
  EXPECT_EQ(p.Get_Alfa(4), 3);
  EXPECT_EQ(p.Get_img(3), 2);
  p.SetMapptitle(u"新しい");
  EXPECT_EQ(p.mapptitle(), u"新しい");

  // Saving writes and asks for a redraw; saving under a name keeps the file.
  p.Savepfname(u"copy.pal");
  EXPECT_TRUE(ev_.remakes.empty());
  p.Savepal();
  ASSERT_EQ(ev_.remakes.size(), 1u);
  EXPECT_EQ(ev_.remakes[0], std::make_pair(ustring(u"second.pal"), ustring(u"新しい")));
  EXPECT_EQ(Read("copy.pal"), Read("second.pal"));

  // loadpal0 reads the file again: unsaved edits are lost.
  p.Set_sel(1, 5);
  p.loadpal0();
  EXPECT_EQ(p.Get_Sel(1), 0);

  // Switching from the editor: no PalChange, a PalRemake; the same name
  // does nothing at all.
  p.SetPalfname(u"second.pal");
  EXPECT_EQ(ev_.remakes.size(), 1u);
  p.SetPalfname(u"ap00.pal");
  EXPECT_EQ(p.palfname(), u"ap00.pal");
  EXPECT_TRUE(ev_.changes.empty());
  ASSERT_EQ(ev_.remakes.size(), 2u);
  EXPECT_EQ(ev_.remakes[1].first, u"ap00.pal");

  p.Command(5, 6, u"seven");
  ASSERT_EQ(ev_.commands.size(), 1u);
  EXPECT_EQ(ev_.commands[0], std::make_tuple(int16_t(5), int32_t(6), ustring(u"seven")));
  EXPECT_EQ(ErrorOf([&] { p.Getpara(9, sel, col, font, size, alfa, img); }), runtime::ErrSubscript);
}

}  // namespace
