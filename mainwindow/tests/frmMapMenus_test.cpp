// The main window's menus, toolbar, edit strip, view toggles and map tool
// strip, driven without a screen against a stand-in composite control that
// records what reaches it and raises the notices that set the window's
// state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BoxWindow_fixture.h"
#include "hostkit/WinIni.h"
#include "mainwindow/frmMap.h"
#include "platform/Application.h"
#include "platform/Keys.h"
#include "platform/MsgBox.h"
#include "platform/Surface.h"
#include "platform/UserInput.h"
#include "runtime/Cp932.h"

namespace {

namespace fs = std::filesystem;
using boxfake::FakeBox;
using platform::Args;
using runtime::Array;
using runtime::ustring;
using runtime::Variant;
using Ev = hostapi::ZarvoBoxEventId;

// The list becomes a zero-based string array inside a Variant, the shape in which the notices
// carry file names and captions. The upper bound is the count less one, so three texts give bounds
// 0 to 2 and an empty list gives an upper bound of -1.
Variant Texts(std::initializer_list<ustring> t) {
  Array<ustring> a(0, static_cast<int32_t>(t.size()) - 1);
  int i = 0;
  for (const ustring& s : t) a[i++] = s;
  return Variant(runtime::ToSafeArray(a));
}

// Helpers that raise the control's notices with chosen arguments. The tests set the window's state
// this way because the window learns of files, scale and autorun from notices, not from the
// commands it sends.
struct Window : BoxWindow {
  // The first argument is 0 with a file open and 1 without, so it has to agree with the onread
  // flag passed further on. The position of a name in the list is the index of its entry in the
  // file-switch submenu.
  void File(bool onread, bool prev = false, bool next = false, bool readOnly = false,
            std::initializer_list<ustring> names = {u""}) {
    box->Raise(Ev::FileEvent2, {Variant(int16_t(onread ? 0 : 1)), Variant(u"a.zml"), Variant(u""), Variant(onread),
                                Variant(prev), Variant(next), Variant(readOnly), Texts(names)});
  }
  // The position is fixed; tests vary scale, bearing and tilt. The scale value is the denominator
  // divided by 10000: 2.5 stands for 1:25,000 and 25000 for 1:250,000,000.
  void View(float bai, float houi = 0, float fukaku = 0) {
    box->Raise(Ev::MapHyojiSub1, {Variant(int32_t(1395000)), Variant(int32_t(355000)), Variant(bai), Variant(houi),
                                  Variant(fukaku)});
  }
  // The grid interval packs two submenu indexes into one number, latitude times 256 plus
  // longitude. 1027 is 4 * 256 + 3, so latitude entry 4 and longitude entry 3 are marked.
  void Drawing(int32_t keiIntval, int16_t zuho = 0, int16_t seido = 1) {
    box->Raise(Ev::MapHyojiMain2, {Variant(zuho), Variant(u"正射図法"), Variant(int16_t(0)), Variant(keiIntval),
                                   Variant(int16_t(0)), Variant(seido)});
  }
  // The time is the interval code, which is the number of seconds plus one: code 3 marks " 2s" and
  // code 11 belongs to "10s".
  void Para(bool autorun, bool line, int16_t time, bool mapclick, int16_t level) {
    box->Raise(Ev::MapShsParaChange2, {Variant(autorun), Variant(line), Variant(time), Variant(mapclick),
                                       Variant(level), Variant(int16_t(2)), Variant(u"標準")});
  }
  // The second value decides whether another file fits: -1 means that the slots are used up, which
  // turns New and Open off, and 0 turns them on again.
  void Slots(int32_t current, int32_t full) {
    Array<int32_t> p(0, 1);
    p[0] = current, p[1] = full;
    box->Raise(Ev::FileEvent, {Variant(runtime::ToSafeArray(p))});
  }
  std::vector<ustring> Captions(const MenuArray& a) {
    std::vector<ustring> out;
    a.ForEach([&](int, platform::Menu& m) { out.push_back(m.Caption()); });
    return out;
  }
};

// Checks the menus as they stand after start, before a notice has changed anything. The submenu
// sizes and positions fixed here are the indexes that the other tests click.
TEST_F(Window, CaptionsAndListSubmenus) {
  EXPECT_EQ(Captions(f->mnuT), (std::vector<ustring>{u"ファイル(&F)", u"編集(&E)", u"表示(&V)", u"移動(&G)",
                                                      u"リスト(&L)", u"地図(&M)", u"ヘルプ(&H)"}));
  f->mnuT.ForEach([](int, platform::Menu& m) { EXPECT_TRUE(m.Enabled()); });
  EXPECT_EQ(f->mnuFL(4).Caption(), u"最新の情報に更新(&R)");
  EXPECT_EQ(f->mnuFL(5).Caption(), u"-");
  EXPECT_EQ(f->mnuFL(0).ShortcutKey(), 'N');
  // The function key codes are consecutive, so F1 plus 3 is F4.
  EXPECT_EQ(f->mnuFL(16).ShortcutKey(), platform::vbKeyF1 + 3);
  EXPECT_FALSE(f->mnuV(7).Visible());
  EXPECT_FALSE(f->mnuH(1).Visible());
  EXPECT_FALSE(f->mnuMap(25).Visible());
  // The index range of this menu has a gap at 7. Code that walks the entries has to ask Has or use
  // ForEach rather than count from 0 upwards.
  EXPECT_FALSE(f->mnuMap.Has(7));
  // These entries exist but stay hidden in the menu bar; MapPopup shows them for as long as the
  // pop-up is open.
  for (int i = 0; i <= 6; ++i) EXPECT_FALSE(f->mnuMap(i).Visible()) << i;
  EXPECT_EQ(f->mnuLik(0).Caption(), u"System(&T)");

  const auto scale = Captions(f->mnuMapbai);
  // Twenty fixed scales, then the entry at index 20 that asks for a scale by input box.
  ASSERT_EQ(scale.size(), 21u);
  EXPECT_EQ(scale.front(), u"1:250,000,000");
  EXPECT_EQ(scale[19], u"1:25,000");
  EXPECT_EQ(scale.back(), u"Input");
  const auto bearing = Captions(f->mnuViewh);
  // Steps of 15 degrees from 0, so the bearing is the index times 15: entry 3 is 45 and entry 23
  // is 345.
  ASSERT_EQ(bearing.size(), 24u);
  EXPECT_EQ(bearing[1], u"015");
  EXPECT_EQ(bearing.back(), u"345");
  EXPECT_EQ(Captions(f->mnuViewg), (std::vector<ustring>{u"90 ", u"60 ", u"45 ", u"30 ", u"20 ", u"15 ", u"10 "}));
  EXPECT_EQ(Captions(f->mnuViewb), (std::vector<ustring>{u"Auto", u"  1 ", u"  2 ", u"  3 ", u"  5 ", u" 10 "}));
  EXPECT_EQ(Captions(f->mnuOa), (std::vector<ustring>{u" 0s", u" 1s", u" 2s", u" 3s", u" 5s", u"10s"}));
  const auto grid = Captions(f->mnuMapkii);
  ASSERT_EQ(grid.size(), 12u);
  EXPECT_EQ(grid[0], u"Auto");
  EXPECT_EQ(grid[5], u" 5° ");
  EXPECT_EQ(grid[11], u" 5′ ");
  EXPECT_EQ(Captions(f->mnuMapkik), grid);
  EXPECT_EQ(f->mnuFlc.UBound(), 10);
  // The cuts on their own: the ideographic blank cuts too, a trailing one
  // adds nothing.
  EXPECT_EQ(frmMap::CutAtBlanks(u" a\u3000b  c "), (std::vector<ustring>{u"a", u"b", u"c"}));
}

// Each row puts the window into a situation, refreshes one top menu and then looks at its entries.
// All rows share one window, so what a row sets stays in force for the later rows unless they set
// it anew.
TEST_F(Window, OpenRulesInTheirSituations) {
  struct Case {
    const char* situation;
    std::function<void()> set;
    // Index of the top menu to refresh, in the order of mnuT: 0 file, 1 edit, 2 view, 3 move, 4
    // list, 5 map.
    int16_t menu;
    std::function<bool()> expect;
  };
  // Reads the entry at the time of the call. The table holds functions rather than results because
  // the states are right only after MenuStateSet has run for that row.
  auto on = [&](MenuArray& a, int i) { return a(i).Enabled(); };
  auto mark = [&](MenuArray& a, int i) { return a(i).Checked(); };
  const Case cases[] = {
      {"no item: search, properties, delete, info copy off", [&] { Item(0); }, 4,
       [&] { return !on(f->mnuLii, 1) && !on(f->mnuLii, 3) && !on(f->mnuLiiE, 1) && on(f->mnuLiiE, 0); }},
      {"no item: info copy off", [&] { Item(0); }, 1, [&] { return !on(f->mnuEl, 2); }},
      {"an item: info copy on", [&] { Item(5); }, 1, [&] { return on(f->mnuEl, 2); }},
      {"read-only file: list edit off", [&] { File(true, false, false, true); Item(5); }, 4,
       [&] { return !on(f->mnuLii, 5) && !on(f->mnuLiiE, 0) && !on(f->mnuLiiE, 1) && on(f->mnuLii, 3); }},
      {"no file: close, save, properties off", [&] { File(false); }, 0,
       [&] { return on(f->mnuFL, 0) && on(f->mnuFL, 1) && !on(f->mnuFL, 2) && !on(f->mnuFL, 7) && !on(f->mnuFL, 9); }},
      {"every slot in use: new and open off", [&] { Slots(3, -1); }, 0,
       [&] { return !on(f->mnuFL, 0) && !on(f->mnuFL, 1); }},
      {"a slot free again", [&] { Slots(3, 0); }, 0, [&] { return on(f->mnuFL, 0) && on(f->mnuFL, 1); }},
      {"previous list only", [&] { File(true, true, false); }, 3, [&] { return on(f->mnuM, 3) && !on(f->mnuM, 4); }},
      {"scale 20000 marks 1:125,000,000", [&] { View(20000); }, 5,
       [&] { return mark(f->mnuMapbai, 1) && !mark(f->mnuMapbai, 0); }},
      {"scale 2 marks none", [&] { View(2); }, 5,
       [&] {
         // Looks through the whole submenu, since the rule is that no entry at all is marked.
         // Scale 2 is 1:20,000, which is finer than the last fixed entry, 1:25,000.
         bool any = false;
         f->mnuMapbai.ForEach([&](int, platform::Menu& m) { any |= m.Checked(); });
         return !any;
       }},
      {"scale 2.5 marks 1:25,000", [&] { View(2.5f); }, 5, [&] { return mark(f->mnuMapbai, 19); }},
      {"scale 25000: grid 0-4 only", [&] { View(25000); }, 5,
       [&] { return on(f->mnuMapkii, 4) && !on(f->mnuMapkii, 5) && !on(f->mnuMapkik, 11); }},
      {"interval 1027: latitude 4, longitude 3", [&] { View(100); Drawing(1027); }, 5,
       [&] { return mark(f->mnuMapkii, 4) && mark(f->mnuMapkik, 3) && !mark(f->mnuMapkii, 3); }},
      {"bearing 45, tilt 45", [&] { View(100, 45, 45); }, 5,
       [&] { return mark(f->mnuViewh, 3) && mark(f->mnuViewg, 2) && !mark(f->mnuViewg, 0); }},
      {"interval code 3 marks \" 2s\"", [&] { Para(true, false, 3, true, 0); }, 4,
       [&] { return mark(f->mnuOa, 2) && mark(f->mnuLiiAr, 0) && !mark(f->mnuLiiAr, 1) && mark(f->mnuLiis, 0); }},
      {"bars and pane mode", [] {}, 2,
       [&] { return mark(f->mnuV, 0) && mark(f->mnuV, 4) && mark(f->mnuV, 6) && !mark(f->mnuV, 8); }},
  };
  for (const Case& c : cases) {
    // The order matters: the notice changes the state first, and MenuStateSet then turns that
    // state into marks and enabled entries.
    c.set();
    f->MenuStateSet(c.menu);
    EXPECT_TRUE(c.expect()) << c.situation;
  }
}

// A click has to reach the control as one property setting with the right value. The value can
// differ from the caption: the tilt entry "90 " sends 0, and the viewpoint entry "Auto" sends 100.
TEST_F(Window, SubmenuChoicesReachTheControl) {
  View(2.5f);
  // Gives the two grid submenus a starting value of 1027. Latitude entry 6 then sends 6 * 256 + 3
  // = 1539. Longitude entry 0 sends 4 * 256 + 0 = 1024, still with latitude 4, because no notice
  // has confirmed the earlier choice.
  Drawing(1027);
  struct Case {
    MenuArray* menu;
    int index;
    const char* member;
    Variant value;
  };
  const Case cases[] = {
      {&f->mnuMapbai, 0, "let MP_Bai", Variant(25000.0f)},  {&f->mnuMapbai, 8, "let MP_Bai", Variant(750.0f)},
      {&f->mnuMapbai, 19, "let MP_Bai", Variant(2.5f)},     {&f->mnuViewh, 3, "let MP_HOUI", Variant(45.0f)},
      {&f->mnuViewg, 2, "let MP_Fukaku", Variant(45.0f)},   {&f->mnuViewg, 0, "let MP_Fukaku", Variant(0.0f)},
      {&f->mnuViewb, 0, "let MP_Fukakubai", Variant(100.0f)}, {&f->mnuViewb, 5, "let MP_Fukakubai", Variant(10.0f)},
      {&f->mnuMapkii, 6, "let MP_KeiIntval", Variant(int32_t(1539))},
      {&f->mnuMapkik, 0, "let MP_KeiIntval", Variant(int32_t(1024))},
      {&f->mnuMapzu, 0, "let MP_Zuho", Variant(int16_t(0))}, {&f->mnuMapSM, 2, "let MP_MSmooth", Variant(int16_t(2))},
      {&f->mnuMapSte, 0, "let MP_Seido", Variant(0.0f)},
  };
  for (const Case& c : cases) {
    // Empties the record so that the count of one below covers this click alone.
    box->Clear();
    f->MenuClick((*c.menu)(c.index));
    const auto got = box->Of(c.member);
    ASSERT_EQ(got.size(), 1u) << c.member << " " << c.index;
    EXPECT_EQ(got[0][0], c.value) << c.member << " " << c.index;
  }
  // Radio marks: the chosen viewpoint keeps its mark when the menu opens.
  f->MenuStateSet(5);
  EXPECT_TRUE(f->mnuViewb(5).Checked());
  EXPECT_FALSE(f->mnuViewb(0).Checked());
  EXPECT_TRUE(f->mnuMapSM(2).Checked());

  // Autorun: each interval entry sends its code; the line entry keeps the rest.
  Para(true, false, 3, false, 4);
  box->Clear();
  f->MenuClick(f->mnuOa(5));
  f->MenuClick(f->mnuLiiAr(0));
  f->MenuClick(f->mnuMplevel(0));
  const auto runs = box->Of("Autorun_Set");
  ASSERT_EQ(runs.size(), 2u);
  // Entry 5 is "10s", and 10 seconds plus one is code 11.
  EXPECT_EQ(runs[0][2], Variant(int16_t(11)));
  // Autorun was on by the notice, so this click switches it off. The interval sent along is 3
  // again, from the notice, and not the 11 of the click before.
  EXPECT_EQ(runs[1][0], Variant(false));
  EXPECT_EQ(runs[1][2], Variant(int16_t(3)));
  ASSERT_EQ(box->Of("SHS_ParaSet").size(), 1u);
  EXPECT_EQ(box->Of("SHS_ParaSet")[0][1], Variant(int16_t(0)));

  // The move lock switches on, then off again.
  for (int16_t want : {int16_t(-1), int16_t(0)}) {
    // The second pass depends on the first: the same entry is clicked, and the window has to
    // remember that the lock is on in order to send 0. On is sent as -1, the value of True in a
    // 16-bit Boolean.
    box->Clear();
    f->MenuClick(f->mnuLiis(1));
    const auto sets = box->Of("SHS_ParaSets");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(runtime::FromSafeArray<int16_t>(sets[0][0].array())[0], want);
    f->MenuStateSet(4);
    EXPECT_EQ(f->mnuLiis(1).Checked(), want != 0);
  }
}

// The number typed is a denominator and is divided by 10000 before it is sent: 12345 becomes
// 1.2345. A thousands comma is accepted, so "25,000" gives 2.5.
TEST_F(Window, ScaleInput) {
  View(2.5f);
  struct Case {
    // No value stands for a cancelled box, which is a different case from an empty answer; both
    // leave the scale as it is.
    std::optional<ustring> answer;
    std::optional<float> scale;
  };
  const Case cases[] = {{u"12345", 1.2345f}, {u"25,000", 2.5f}, {std::nullopt, std::nullopt},
                        {u"abc", std::nullopt}, {u"", std::nullopt}};
  for (const Case& c : cases) {
    box->Clear();
    // Drops the records of earlier boxes, so that exactly one is counted below. The answer must be
    // queued before the click because the box is opened and answered inside MenuClick.
    platform::TakeDialogRecords();
    platform::QueueInputBoxAnswer(c.answer);
    f->MenuClick(f->mnuMapbai(20));
    const auto boxes = platform::TakeDialogRecords();
    ASSERT_EQ(boxes.size(), 1u);
    // The box proposes the present scale, 2.5 * 10000. It stays 25000 in the later cases too,
    // since a scale that was sent counts only once a notice reports it.
    EXPECT_EQ(boxes[0].defaultText, u"25000");
    EXPECT_EQ(boxes[0].title, u"縮尺変更");
    const auto sets = box->Of("let MP_Bai");
    if (!c.scale) {
      EXPECT_TRUE(sets.empty()) << "the scale stays";
    } else {
      ASSERT_EQ(sets.size(), 1u);
      EXPECT_FLOAT_EQ(sets[0][0].toFloat(), *c.scale);
    }
  }
}

// The control gets commands as a number, a value and a text, written here as "number,value,text".
// The whole list is compared, so a second, unwanted command fails the case as well.
TEST_F(Window, MenuCommands) {
  File(true);
  Item(3);
  // The text of this box travels as the third part of the refresh command 64 and the list step
  // command 54.
  f->cboFile.setText(u"東京");
  struct Case {
    MenuArray* menu;
    int index;
    const char* command;
  };
  const Case cases[] = {
      {&f->mnuFL, 0, "61,0,"},  {&f->mnuFL, 1, "62,0,"},  {&f->mnuFL, 4, "64,0,東京"}, {&f->mnuFL, 7, "77,0,"},
      {&f->mnuFL, 13, "25,0,save"}, {&f->mnuFL, 14, "4,0,"}, {&f->mnuFlc, 3, "74,3,"}, {&f->mnuEl, 1, "25,0,copy"},
      {&f->mnuV, 11, "35,-1,"}, {&f->mnuV, 13, "7,0,"},  {&f->mnuM, 4, "54,1,東京"},   {&f->mnuLiiLi, 2, "58,3,"},
      {&f->mnuLii, 3, "59,0,"}, {&f->mnuLiiE, 1, "56,0,"}, {&f->mnuLik, 2, "70,2,"},  {&f->mnuLil, 1, "71,1,"},
      {&f->mnuMap, 1, "26,-1,onmap"}, {&f->mnuMap, 5, "5,0,"}, {&f->mnuMap, 19, "31,0,"},
  };
  for (const Case& c : cases) {
    box->Clear();
    f->MenuClick((*c.menu)(c.index));
    EXPECT_EQ(box->Commands(), std::vector<std::string>{c.command}) << c.command;
  }
  // Entries whose work is not here yet (search engines, help) send nothing.
  box->Clear();
  f->MenuClick(f->mnuLiise(0));
  f->MenuClick(f->mnuH(0));
  EXPECT_TRUE(box->calls.empty());
  // The guide map toggles its own mark.
  f->MenuClick(f->mnuV(10));
  f->MenuClick(f->mnuV(10));
  EXPECT_EQ(box->Commands(), (std::vector<std::string>{"37,-1,", "37,0,"}));
}

TEST_F(Window, PaletteSubmenus) {
  // Raises the palette notice: kind 0 fills the normal and the system palette submenus, kind 1 the
  // third one. Files and titles belong together by position, so both lists need the same length.
  auto raise = [&](int16_t ls, std::initializer_list<ustring> files, std::initializer_list<ustring> titles) {
    box->Raise(Ev::PalChange2,
               {Variant(ls), Variant(int16_t(0)), Variant(u""), Variant(u"標準"), Texts(files), Texts(titles)});
  };
  // The prefix "s_" sends a palette to the system submenu, and its case counts: "S_c.pal" stays
  // among the normal ones.
  raise(0, {u"a.pal", u"s_x.pal", u"b.pal", u"s_y.pal", u"S_c.pal"}, {u"A", u"X", u"B", u"Y", u"C"});
  EXPECT_EQ(Captions(f->mnuMappal), (std::vector<ustring>{u"A", u"B", u"C"}));
  EXPECT_EQ(Captions(f->mnuMappals), (std::vector<ustring>{u"X", u"Y"}));
  // The file name is kept in the Tag because the split shifts the indexes: C is fifth in the
  // notice but third in its submenu. The command sends this name, not the title shown.
  EXPECT_EQ(f->mnuMappal(2).Tag(), u"S_c.pal");
  // A shorter list has to remove the entries left over from the longer one.
  raise(0, {u"a.pal", u"s_x.pal"}, {u"A", u"X"});
  EXPECT_EQ(Captions(f->mnuMappal), (std::vector<ustring>{u"A"}));
  EXPECT_EQ(Captions(f->mnuMappals), (std::vector<ustring>{u"X"}));
  box->Clear();
  f->MenuClick(f->mnuMappal(0));
  EXPECT_EQ(box->Commands(), std::vector<std::string>{"11,0,a.pal"});
  // Without system palettes their entry cannot be opened.
  raise(0, {u"a.pal"}, {u"A"});
  EXPECT_FALSE(f->mnuMappald(1).Enabled());
  raise(1, {u"n1.pas", u"n2.pas"}, {u"N1", u"N2"});
  EXPECT_EQ(Captions(f->mnuMappalsh), (std::vector<ustring>{u"N1", u"N2"}));
  box->Clear();
  f->MenuClick(f->mnuMappalsh(1));
  EXPECT_EQ(box->Commands(), std::vector<std::string>{"12,0,n2.pas"});
  // The projection and layer lists of the start.
  box->Raise(Ev::Init1, {Texts({u"正射図法", u"メルカトル図法", u""}), Texts({u"標準", u"多め"})});
  // The notice held three names; the empty one at the end makes no entry.
  EXPECT_EQ(Captions(f->mnuMapzu), (std::vector<ustring>{u"正射図法", u"メルカトル図法"}));
  EXPECT_EQ(Captions(f->mnuMplevel), (std::vector<ustring>{u"標準", u"多め"}));
  // The file-switch submenu from the file notice: entry 3 empty.
  File(true, false, false, false,
       {u"", u"f1", u"f2", u"", u"f4", u"f5", u"f6", u"f7", u"f8", u"f9", u"f10"});
  EXPECT_TRUE(f->mnuFL(11).Enabled());
  // An entry with an empty name is hidden and not removed. The others thus keep their index, which
  // is the value that command 74 sends.
  EXPECT_FALSE(f->mnuFlc(3).Visible());
  EXPECT_TRUE(f->mnuFlc(4).Visible());
  EXPECT_FALSE(f->mnuFlc(0).Visible());
  EXPECT_EQ(f->mnuFlc(10).Caption(), u"f10");
}

TEST_F(Window, Toolbar) {
  platform::Toolbar& t = f->Tbar1;
  ASSERT_EQ(t.Buttons().Count(), 14);
  std::vector<ustring> order;
  // The button collection counts from 1, unlike the menu arrays.
  for (int i = 1; i <= 14; ++i) order.push_back(t.Buttons().Item(i).Key());
  EXPECT_EQ(order, (std::vector<ustring>{u"  戻る  ", u"進む", u"閉じる", u"更新", u"SEP2", u"一覧", u"編集", u"SEP3",
                                        u"検索", u"座標", u"ツール", u"SEP4", u"印刷", u"ﾍﾙﾌﾟ"}));
  EXPECT_EQ(t.Buttons().Item(u"印刷").ToolTipText(), u"地図・情報の印刷");
  EXPECT_EQ(t.Buttons().Item(u"  戻る  ").Image(), 23);
  EXPECT_EQ(t.Buttons().Item(u"ﾍﾙﾌﾟ").Image(), 33);
  // One digit for each button that can change, in the order back, forward, close, refresh, list,
  // print. "001111" therefore means that only back and forward are off.
  auto enabled = [&] {
    std::string s;
    for (const char16_t* k : {u"  戻る  ", u"進む", u"閉じる", u"更新", u"一覧", u"印刷"})
      s += t.Buttons().Item(k).Enabled() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(enabled(), "000011") << "before any file";
  File(true);
  EXPECT_EQ(enabled(), "001111") << "a file, no other list";
  File(true, true, true);
  EXPECT_EQ(enabled(), "111111");
  File(false, true, false);
  // Back follows its own flag in the notice and works without a file, whereas close and refresh
  // need one.
  EXPECT_EQ(enabled(), "100011");
  f->cboFile.setText(u"大阪");
  box->Clear();
  for (const char16_t* k : {u"  戻る  ", u"更新", u"検索", u"座標", u"ツール", u"印刷", u"ﾍﾙﾌﾟ"})
    f->Tbar1_ButtonClick(t.Buttons().Item(k));
  // Seven buttons were pressed but six commands are expected, as the help button sends none to the
  // control.
  EXPECT_EQ(box->Commands(), (std::vector<std::string>{"54,0,大阪", "64,0,大阪", "2,0,", "31,0,", "35,-1,", "4,0,"}));
}

// TreeT holds the mode of the left pane: 0 nothing, 1 the tree, 2 the edit strip. Choosing the
// mode that is on leads to 0, choosing another one switches over.
TEST_F(Window, PaneModesAndEditStrip) {
  ASSERT_EQ(f->settings().TreeT, 1);
  EXPECT_TRUE(f->tvwItem.Visible());
  f->MenuClick(f->mnuV(6));  // the mode that is on switches the pane off
  EXPECT_EQ(f->settings().TreeT, 0);
  EXPECT_FALSE(f->tvwItem.Visible());
  EXPECT_FALSE(f->lblS0.Visible());
  f->MenuClick(f->mnuV(6));
  EXPECT_EQ(f->settings().TreeT, 1);
  EXPECT_EQ(f->lblS0.Caption(), u"一覧");
  f->MenuClick(f->mnuV(8));
  EXPECT_EQ(f->settings().TreeT, 2);
  // The strip is created for mode 2 and goes away with it, so its presence is checked before
  // picTba(2) is used.
  ASSERT_TRUE(f->HasEditStrip());
  EXPECT_TRUE(f->picTba(2).Visible());
  EXPECT_FALSE(f->tvwItem.Visible());
  EXPECT_EQ(f->lblS0.Caption(), u"編集");
  EXPECT_EQ(f->picTba(2).Width(), f->tvwItem.Width());

  // Buttons follow the menu entries: no file, no item.
  Item(0);
  File(false);
  const float h = static_cast<float>(f->metrics().PicCellHeight);
  auto click = [&](int n) {
    box->Clear();
    // The buttons follow each other every three cells, and the press lands one cell below the top
    // of button n. For n = 2 that is 7 cells down, between 6 and 9.
    f->EditStripClick(3 * h * n + h);
    return box->Commands();
  };
  EXPECT_EQ(click(0), std::vector<std::string>{"61,0,"});
  EXPECT_TRUE(click(2).empty()) << "save needs a file";
  EXPECT_TRUE(click(4).empty()) << "item information needs an item";
  File(true);
  Item(7);
  EXPECT_EQ(click(2), std::vector<std::string>{"77,0,"});
  EXPECT_EQ(click(4), std::vector<std::string>{"59,0,"});
  EXPECT_EQ(click(6), std::vector<std::string>{"56,0,"});
  EXPECT_TRUE(click(7).empty());
  // Here a file and an item are both present, so the read-only flag alone keeps button 5 from
  // sending.
  File(true, false, false, true);
  EXPECT_TRUE(click(5).empty()) << "read-only";
  // The toolbar's list button brings the tree back and the strip goes.
  f->Tbar1_ButtonClick(f->Tbar1.Buttons().Item(u"一覧"));
  EXPECT_EQ(f->settings().TreeT, 1);
  EXPECT_FALSE(f->HasEditStrip());
  EXPECT_TRUE(f->tvwItem.Visible());
  // The mode is kept.
  f->MenuClick(f->mnuV(8));
  f->Unload();
  // The default of -9 is no pane mode, so a missing setting cannot pass for a stored one.
  EXPECT_EQ(hostkit::WinIni::IniGetInt(u"POSITION", u"TreeT", -9), 2);
}

// The window last closed in pane mode 2.
struct StripWindow : Window {
  // The setting has to be in place before the window reads it at start. The number has a leading
  // blank, which reading must accept.
  void Prepare() override { hostkit::WinIni::IniPutStr(u"POSITION", u"TreeT", u" 2"); }
};

TEST_F(StripWindow, TheEditStripIsReadyAtStart) {
  ASSERT_TRUE(f->HasEditStrip());
  platform::PictureBox& p = f->picTba(2);
  EXPECT_TRUE(p.Enabled());
  // "新規作成" (no file needed) is drawn in the button text, not greyed.
  const int32_t text = platform::ResolveColor(static_cast<int32_t>(0x80000012));
  const int h = f->metrics().PicCellHeight;
  int dark = 0;
  // Scans the second cell row, where the first button's caption stands, and leaves out a few
  // pixels at both sides. A handful of matching pixels is enough, so the check does not depend on
  // the shape of the letters.
  for (int y = h; y < 2 * h; ++y)
    for (int x = 2; x < static_cast<int>(p.ScaleWidth()) - 3; ++x) dark += p.Point(x, y) == text;
  EXPECT_GT(dark, 5);
}

// ToolB is -1 while the toolbar shows and 0 while it is hidden. Hiding it moves the bar below
// upwards, and the check mark follows once the view menu is refreshed.
TEST_F(Window, BarToggles) {
  const float top = f->picTba0.Top();
  f->MenuClick(f->mnuV(0));
  EXPECT_EQ(f->settings().ToolB, 0);
  EXPECT_FALSE(f->Tbar1.Visible());
  EXPECT_LT(f->picTba0.Top(), top);
  f->MenuStateSet(2);
  EXPECT_FALSE(f->mnuV(0).Checked());
  f->MenuClick(f->mnuV(4));
  EXPECT_FALSE(f->sbrSts.Visible());
  f->MenuClick(f->mnuV(0));
  EXPECT_EQ(f->settings().ToolB, -1);
  EXPECT_TRUE(f->Tbar1.Visible());
}

TEST_F(Window, MapToolStripAndPopups) {
  // The tool strip begins 183 pixels before the right end and its buttons are 22 pixels apart. SW
  // - 190 is thus left of the strip and gives no tip, while SW - 183 + 22 * 4 + 3 lies 3 pixels
  // inside button 4.
  const float SW = static_cast<float>(f->picTba1.ScaleWidth());
  View(2.5f);
  EXPECT_EQ(f->MapToolTip(0), u"拡大 Now = 1:25000");
  EXPECT_EQ(f->MapToolTip(7), u"ガイド表示");
  View(100000);
  // 100000 * 10000 is written out in full, without an exponent.
  EXPECT_EQ(f->MapToolTip(2), u"縮小 Now = 1:1000000000");
  f->MapToolStripMouse(1, SW - 190, 0);
  EXPECT_EQ(f->picTba1.ToolTipText(), u"");
  f->MapToolStripMouse(1, SW - 183 + 22 * 4 + 3, 0);
  EXPECT_EQ(f->picTba1.ToolTipText(), u"レイヤ");
  box->Clear();
  // A right press on a button sends nothing; the left press on the same spot sends command 32 with
  // the button's index.
  f->MapToolStripMouse(0, SW - 180, platform::vbRightButton);
  EXPECT_TRUE(box->calls.empty());
  f->MapToolStripMouse(0, SW - 180, platform::vbLeftButton);
  f->MapToolStripMouse(0, SW - 183 + 22 + 1, platform::vbLeftButton);
  EXPECT_EQ(box->Commands(), (std::vector<std::string>{"32,0,", "32,1,"}));

  // A status panel opens its map submenu; the map pop-up shows the entries
  // that live only there, and they go again when it closes.
  platform::TakePopupMenuRecords();
  f->sbrSts_PanelClick(3);
  f->MapPopup();
  f->TreePopup();
  f->ItemPopup(1);
  // The records are in the order of the four calls above, and the checks below go by that
  // position.
  const auto pops = platform::TakePopupMenuRecords();
  ASSERT_EQ(pops.size(), 4u);
  EXPECT_EQ(pops[0].menu, &f->mnuMap(21));
  EXPECT_EQ(pops[1].shown.front(), u"範囲指定(&R)");
  EXPECT_EQ(pops[1].shown.size(), 18u);  // 0-6, 19-24, 26, 29-32
  EXPECT_FALSE(f->mnuMap(0).Visible());
  EXPECT_EQ(pops[2].shown, (std::vector<ustring>{u"新規作成(&N)", u"プロパティ(&R)..."}));
  EXPECT_TRUE(f->mnuFL(16).Visible());
  EXPECT_EQ(pops[3].shown.size(), 6u);
  EXPECT_TRUE(f->mnuLii(10).Visible());
  // A pop-up choice runs like a menu-bar one: scale at 100000 disables "縮小".
  platform::QueuePopupMenuChoice(&f->mnuMap(1));
  box->Clear();
  // The queued choice is taken while this pop-up is open. MapPopup also refreshes the map entries
  // itself, so the state of entry 2 is right without a call to MenuStateSet.
  f->MapPopup();
  EXPECT_EQ(box->Commands(), std::vector<std::string>{"26,-1,onmap"});
  EXPECT_FALSE(f->mnuMap(2).Enabled());
}

// A resize sets a mouse lock, and a complete click that follows must still arrive, as mode 0 for
// the press and mode 2 for the release.
TEST_F(Window, APressAndReleaseOnTheMapAfterAResizeReachTheMap) {
  f->Move(f->Left(), f->Top(), f->Width() + 900, f->Height() + 600);
  // Lets the pending resize be handled first; the lock checked next is set by that handling.
  platform::DoEvents();
  ASSERT_TRUE(f->state().ResizeMouseLock);
  box->Clear();
  platform::UserInput::Press(f->picMap0, 30, 30);
  platform::UserInput::Release(f->picMap0, 30, 30);
  std::vector<int> modes;
  // Other calls of Cont_Mouse can be in the record, so just those with 0 as first argument are
  // taken as coming from the map's own mouse.
  for (const auto& args : box->Of("Cont_Mouse"))
    if (args[0].toInt32() == 0) modes.push_back(args[1].toInt32());
  EXPECT_EQ(modes, (std::vector<int>{0, 2}));
}

// Entry 5 is worked out afresh at each MapPopup from the rows in the list, so adding one row
// between two pop-ups is enough to enable it.
TEST_F(Window, ListFitNeedsARow) {
  f->ivwItem.ListItems().Clear();
  f->MapPopup();
  EXPECT_FALSE(f->mnuMap(5).Enabled());
  f->ivwItem.ListItems().Add(0, u"", u"東京");
  f->MapPopup();
  EXPECT_TRUE(f->mnuMap(5).Enabled());
}

}  // namespace
