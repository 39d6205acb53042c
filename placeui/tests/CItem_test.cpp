// The property dialog driven offscreen: both pages filled from a store, the
// checks of the item page, the write-back, the kind-dependent rows, the
// rebuilt content comment, and a picture of each page under build/pictures.
#include "placeui/CItem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "EditFixture.h"
#include "ShsFixture.h"
#include "placestore/CShsData.h"
#include "platform/MsgBox.h"
#include "platform/Application.h"
#include "platform/Snapshot.h"
#include "platform/WinHelp.h"
#include "platform/tests/FakeOpener.h"

namespace {

namespace fs = std::filesystem;
using fixture::Grp;
using fixture::It;
using fixture::Pt;
using placeui::CItem;
using placeui::frmItem;
using runtime::ustring;

const fs::path kPictures = fs::path(ZARVO_BINARY_DIR) / "pictures";

// Plays the program around the dialog, with answers set by each test. A field left at its default
// means no answer: the arguments then keep what the caller put in, as if the user had cancelled.
// Position requests are counted, and window-place requests are logged in order.
struct Host : CItem::Events {
  CItem* item = nullptr;
  bool answerPos = false;
  int32_t posX = 0, posY = 0;
  int getpos = 0;
  int32_t colour = -1;
  ustring mapAnswer;
  std::vector<ustring> positions;
  void Getpos(ustring& sname, int32_t& px, int32_t& py, bool& ok) override {
    ++getpos;
    if (!answerPos) return;
    px = posX;
    py = posY;
    ok = true;
  }
  void ChooseColor(int32_t& col, int16_t& ret) override {
    if (colour < 0) return;
    col = colour;
    ret = 1;
  }
  void IniGetForm(platform::Form*, ustring& name, int32_t&, int32_t&, int32_t&, int32_t&) override {
    positions.push_back(u"get " + name);
  }
  void IniPutForm(platform::Form*, ustring& name) override { positions.push_back(u"put " + name); }
  void Mapset() override {
    // The map answer comes back through a setter and not through an argument, so item must point
    // to the dialog currently shown.
    if (item && !mapAnswer.empty()) item->setMapSetRet(mapAnswer);
  }
};

void Save(frmItem& d, const char* name) {
  fs::create_directories(kPictures);
  platform::SavePng(platform::Snapshot(d), (kPictures / name).u16string());
}

// Gives each test a fresh store of four items and a dialog controller on it. The member order
// matters: the store exists before the reference to it, and host before item, which is built on
// it.
class Dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scripted answers and box records live outside the fixture, so leftovers of an earlier test
    // have to go first.
    platform::ClearScriptedAnswers();
    platform::TakeDialogRecords();
    host.item = &item;
    item.setSx(&list);
  }
  // Page 2 of item n, point p.
  void ShowItem(int32_t n, int16_t p = 0) {
    item.SnoLno(n, p);
    // The two point numbers just past the end of the line table are offered as places for a point
    // item that is turned into a line. They must be set before Show, which returns only when the
    // dialog has closed.
    item.setKari_linos(list.TotalLineEnd() + 1);
    item.setKari_linoe(list.TotalLineEnd() + 2);
    item.Show(2, u"IPAゴシック", 9, 128);
  }
  // The fields run name, reading, kind, position, level, code, size and line points. Positions are
  // in ten-thousandths of a degree: 354000 is 35.4 degrees, shown as N35.24'00. Item 1 is a lake
  // of size 125, item 2 has a colour as its code, item 3 is a line of three points, and item 4 has
  // kind 0 and level 0.
  std::unique_ptr<placestore::CShsData> listStore = fixture::MakeStore(
      1, {Grp{u"旅",
              {It{u"湖", u"みずうみ", 101, 1387000, 354000, 3, 0, 125},
               It{u"丸", u"まる", 160, 1390000, 355000, 2, 0x00FF00},
               It{u"道", u"みち", 201, 0, 0, 4, 0, 0, {Pt{1390000, 350000}, Pt{1391000, 351000}, Pt{1392000, 352000}}},
               It{u"無", u"む", 0, 1380000, 350000, 0}}}});
  placestore::CShsData& list = *listStore;
  Host host;
  CItem item{host};
  fixture::Person person;
};

TEST_F(Dialog, ItemPageShowsTheItemAndOkWritesItBack) {
  ustring size, lat, lon, kind, level, caption;
  bool codeShown = true, positionShown = false;
  // The script is registered first and runs while Show is open. It copies what it sees into
  // locals, because the form is made anew for each opening and cannot be read after Show.
  person.Then([&](frmItem& d) {
    caption = d.Caption();
    size = d.txtJ(7).Text();
    lat = d.txtJ(2).Text();
    lon = d.txtJ(3).Text();
    kind = d.cboK(1).Text();
    level = d.cboK(0).Text();
    codeShown = d.txtJ(6).Visible();
    positionShown = d.cmdK(0).Visible();
    Save(d, "frmItem_item_page.png");
    d.txtJ(0).setText(u"大きな湖で三十二文字を越える長い名前のついた湖の名前です本当にそうですよ");
    d.txtJ(7).setText(u"2.5");
    // The level list starts at 1, so entry 11 is level 12.
    d.cboK(0).setListIndex(11);
    d.txtJ(8).setText(u"http://example.org/lake");
    // Setting a command button's value to true acts as a click. In the row cmdB, 0 is OK, 1 is
    // Cancel and 2 is Help.
    d.cmdB(0).setValue(true);
  });
  ShowItem(1);
  // The fixed ending is 16 characters long; what stands before it is not checked.
  EXPECT_EQ(caption.substr(caption.size() - 16), u" - Item Property");
  // The stored size is in hundredths, so 125 is shown as 1.25.
  EXPECT_EQ(size, u"1.25");
  EXPECT_EQ(lat, u"N35.24'00");
  EXPECT_EQ(lon, u"E138.42'00");
  EXPECT_EQ(kind, u"湖");
  EXPECT_EQ(level, u"3");
  EXPECT_TRUE(codeShown);  // lakes leave the code row as it was
  EXPECT_TRUE(positionShown);
  EXPECT_TRUE(item.ok());
  EXPECT_TRUE(item.Change());
  list.setSno(1);
  EXPECT_EQ(list.Name().size(), 32u);  // cut to the field
  EXPECT_EQ(list.Vsize_Real(), 250);   // lakes keep the size times 100
  EXPECT_EQ(list.plevel(), 12);
  EXPECT_EQ(item.GetOpt_otxt(1), u"http://example.org/lake");
  // One opening asks for the window place once and stores it once, in this order.
  EXPECT_EQ(host.positions, (std::vector<ustring>{u"get Opt", u"put Opt"}));
}

// The checks of the item page, as a table: what is typed, what the box says.
TEST_F(Dialog, ChecksKeepTheDialogOpenWithTheirMessage) {
  struct Case {
    int32_t item;
    ustring name;
    ustring message;  // empty: accepted
  };
  const Case cases[] = {
      {1, u"", u"地名  が見つかりません。"},
      {4, u"無", u"種別  が見つかりません。"},  // kind 0 has no entry
      {1, u"   ", u""},                        // blanks pass
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // A new controller for each case keeps ok() from carrying over from the case before.
    CItem one{host};
    one.setSx(&list);
    bool stillOpen = false;
    // The message box takes this answer and does not wait for a user. An accepted case leaves it
    // unused, and the clearing at the end of the loop removes it.
    platform::QueueMsgBoxAnswer(platform::vbOK);
    person.Then([&](frmItem& d) {
      d.txtJ(0).setText(c.name);
      d.cmdB(0).setValue(true);
      stillOpen = d.Loaded();
      // A refused OK leaves the form loaded, so the script has to cancel it or Show would not
      // return.
      if (stillOpen) d.cmdB(1).setValue(true);
    });
    one.SnoLno(c.item, 0);
    one.Show(2, u"IPAゴシック", 9, 128);
    const auto boxes = platform::TakeDialogRecords();
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_FALSE(stillOpen);
      EXPECT_TRUE(one.ok());
    } else {
      // Must be an ASSERT, since the next lines read the first record.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].prompt, c.message);
      EXPECT_EQ(boxes[0].title, u"");
      EXPECT_TRUE(stillOpen);
      EXPECT_FALSE(one.ok());
    }
    platform::ClearScriptedAnswers();
  }
  list.setSno(4);
  EXPECT_EQ(list.Name(), u"無");  // nothing written by the refused OK
}

TEST_F(Dialog, CancelWritesNothingButTheMendedLevel) {
  person.Then([&](frmItem& d) {
    d.txtJ(0).setText(u"別名");
    d.cmdB(1).setValue(true);
  });
  // Item 4 is the one stored with level 0, so it can show that opening the page changes the level
  // even when the typed name is dropped.
  ShowItem(4);
  EXPECT_FALSE(item.ok());
  EXPECT_EQ(item.GetOpt_otxt(0), u"");
  list.setSno(4);
  EXPECT_EQ(list.Name(), u"無");
  EXPECT_EQ(list.plevel(), 1);  // level 0 reads as 1 once shown
}

TEST_F(Dialog, ColourKindsTakeTheirCodeFromTheBoxColour) {
  ustring label;
  int32_t back = 0;
  host.colour = 0x0000FF;
  person.Then([&](frmItem& d) {
    label = d.lblT(6).Caption();
    back = d.txtJ(6).BackColor();
    d.txtJ(6).setText(u"12345");  // the text does not count
    // The colour box reacts to a mouse press, so the event is raised directly. The host answers
    // with its colour, which becomes the one that OK stores.
    d.txtJ(6).Events()->MouseDown(d.txtJ(6), 1, 0, 0, 0);
    d.cmdB(0).setValue(true);
  });
  ShowItem(2);
  EXPECT_EQ(label, u"Color");
  // Before the press, the box shows the item's stored code as its background.
  EXPECT_EQ(back, 0x00FF00);
  list.setSno(2);
  EXPECT_EQ(list.code(), 0x0000FF);
}

TEST_F(Dialog, ALinePointMovesAndAPointKindLeavesThePointsInTheTable) {
  host.answerPos = true;
  host.posX = 1395000;
  host.posY = 355500;
  ustring lat;
  person.Then([&](frmItem& d) {
    // The button asks the host for a position. The answer 355500 is 35.55 degrees, and 0.55 of 60
    // minutes is 33, hence N35.33'00.
    d.cmdK(0).setValue(true);  // the position dialog
    lat = d.txtJ(2).Text();
    d.cmdB(0).setValue(true);
  });
  item.setSx(&list);
  item.SnoLno(3, 1);
  list.setSno(3);
  // For a line, Px_Real and Py_Real hold the numbers of its first and last point in the line
  // table, not a position. The item must be made current before they are read.
  item.setKari_linos(list.Px_Real());
  item.setKari_linoe(list.Py_Real());
  item.Show(2, u"IPAゴシック", 9, 128);
  EXPECT_EQ(lat, u"N35.33'00");
  EXPECT_EQ(list.Get_LineX(3, 1), 1395000);
  EXPECT_EQ(list.Get_LineY(3, 1), 355500);
  // This is the highest point index and not a count: three points give 2.
  EXPECT_EQ(list.LinePointmax(3), 2);

  // To a point kind: the item stands where its edited point was.
  CItem again{host};
  again.setSx(&list);
  host.answerPos = false;
  person.Then([&](frmItem& d) {
    frmItem::SelectByText(u"山", d.cboK(1));
    d.cmdB(0).setValue(true);
  });
  // Point 2 is the line's last one, at 1392000, 352000, and that is where the item must stand once
  // it is a point.
  again.SnoLno(3, 2);
  again.Show(2, u"IPAゴシック", 9, 128);
  list.setSno(3);
  EXPECT_FALSE(list.IsLine(3));
  EXPECT_EQ(list.px(), 1392000);
  EXPECT_EQ(list.py(), 352000);
  // Item 3 is no longer a line, so its points cannot be reached through it. Item 0 with index 3
  // reaches the third entry of the table itself.
  EXPECT_EQ(list.Get_LineX(0, 3), 1392000);  // the old points stay
}

TEST_F(Dialog, APointBecomingALineGetsTwoPointsOfItsOwnAndOnlyThen) {
  // Taken before the first dialog and still right for the second, because the cancelled one must
  // leave the table's end where it was.
  const int32_t end = list.TotalLineEnd();
  person.Then([&](frmItem& d) { d.cmdB(1).setValue(true); });
  ShowItem(1);
  EXPECT_EQ(list.TotalLineEnd(), end);  // a cancelled dialog adds no points

  CItem again{host};
  again.setSx(&list);
  // The second end of the new line. The first end is the item's own position, so the line runs
  // from 1387000 to 1387100.
  again.setKari_pos2(1387100, 354100);
  person.Then([&](frmItem& d) {
    frmItem::SelectByText(u"川", d.cboK(1));
    d.cmdB(0).setValue(true);
  });
  again.SnoLno(1, 0);
  again.setKari_linos(end + 1);
  again.setKari_linoe(end + 2);
  again.Show(2, u"IPAゴシック", 9, 128);
  list.setSno(1);
  ASSERT_TRUE(list.IsLine(1));
  // As a line, the item now holds its first point number here, the first free one offered above.
  EXPECT_EQ(list.Px_Real(), end + 1);
  EXPECT_EQ(list.LinePointmax(1), 1);
  EXPECT_EQ(list.Get_LineX(1, 0), 1387000);
  EXPECT_EQ(list.Get_LineX(1, 1), 1387100);
  EXPECT_EQ(list.Get_LineX(3, 0), 1390000);  // the other line untouched
}

TEST_F(Dialog, BuiltInItemsKeepTheirFieldsAndOpenOnlyTheirLinks) {
  // Two kinds are needed, since a built-in city lets its link be edited and a built-in lake does
  // not.
  auto builtIn = fixture::MakeStore(0, {Grp{u"東京都", {It{u"八王子市", u"はちおうじし", 24, 1393000, 356600, 1, 13201},
                                                       It{u"芦ノ湖", u"あしのこ", 101, 1390000, 352000}}}});
  struct Look {
    bool positionShown, browseEnabled;
    int32_t nameBack, linkBack;
  };
  // Opens one built-in item, tries to change its name and link, presses OK and returns how the
  // fields looked while the page was open.
  auto open = [&](int32_t n) {
    Look look{};
    CItem one{host};
    one.setSx(builtIn.get());
    person.Then([&](frmItem& d) {
      look = {d.cmdK(0).Visible(), d.cmdK(1).Enabled(), d.txtJ(0).BackColor(), d.txtJ(8).BackColor()};
      if (n == 1) Save(d, "frmItem_builtin_city.png");
      d.txtJ(0).setText(u"変えた名前");
      d.txtJ(8).setText(u"http://example.org/city");
      d.cmdB(0).setValue(true);
    });
    one.SnoLno(n, 0);
    one.Show(2, u"IPAゴシック", 9, 128);
    // Holds for both items: the typed link comes back to the caller even where the box is grey,
    // because the script sets the text directly.
    EXPECT_EQ(one.GetOpt_otxt(1), u"http://example.org/city");
    return look;
  };
  const Look city = open(1);
  EXPECT_FALSE(city.positionShown);
  EXPECT_TRUE(city.browseEnabled);
  // The button face colour marks a field that may not be edited, and the window background one
  // that may.
  EXPECT_EQ(city.nameBack, frmItem::kButtonFace);
  EXPECT_EQ(city.linkBack, frmItem::kWindowBackground);
  const Look lake = open(2);
  EXPECT_FALSE(lake.browseEnabled);
  EXPECT_EQ(lake.linkBack, frmItem::kButtonFace);
  builtIn->setSno(1);
  EXPECT_EQ(builtIn->Name(), u"八王子市");  // the gazetteer itself is not edited
}

TEST_F(Dialog, FilePageKeepsWhatItDoesNotEdit) {
  list.setsFileName(u"/lists/trip.zml");
  list.setSTitle(u"旅の記録");
  // Each attribute tests a different path: a height the list does not offer, two attributes that
  // the page has no box for, and a layer word it does not know.
  list.setHtmlcontstr(u"<!-- ZARVOCONT JOHOHEIGHT=\"25\" LISTFIT=\"1\" POS=\"35.3000,139.4500\" SHS=\"謎\" -->");
  ustring fileName, caption, pane, shs;
  bool fileBoxEnabled = true;
  person.Then([&](frmItem& d) {
    caption = d.Caption();
    fileName = d.txtJ(0).Text();
    fileBoxEnabled = d.txtJ(0).Enabled();
    pane = d.cboK(2).Text();
    shs = d.cboK(1).Text();
    Save(d, "frmItem_file_page.png");
    d.txtJ(1).setText(u"新しい題");
    frmItem::SelectByText(u"多め", d.cboK(1));
    frmItem::SelectByText(u"5", d.cboK(4));
    d.cmdB(0).setValue(true);
  });
  item.Show(1, u"IPAゴシック", 9, 128);
  EXPECT_EQ(caption.substr(caption.size() - 16), u" - File Property");
  EXPECT_EQ(fileName, u"/lists/trip.zml");
  EXPECT_FALSE(fileBoxEnabled);
  EXPECT_EQ(pane, u"25");         // a size the list does not offer is kept
  EXPECT_EQ(shs, u"-(指定なし)");  // an unknown layer word is not
  EXPECT_TRUE(item.ok());
  EXPECT_EQ(list.STitle(), u"新しい題");
  // The page's own options are written first, in a fixed order, and the attributes it does not
  // edit follow. AUTORUN is new and comes from box 4.
  EXPECT_EQ(list.Htmlcontstr(),
            u"<!-- ZARVOCONT SHS=\"多め\" JOHOHEIGHT=\"25\" AUTORUN=\"5\" LISTFIT=\"1\" POS=\"35.3000,139.4500\" -->");

  // The map settings dialog's answer replaces the map settings only.
  host.mapAnswer = u" BAI=\"2.0\" HOUI=\"90\"";
  CItem again{host};
  // Without this, the map answer would go to the first dialog and the second would keep the old
  // settings.
  host.item = &again;
  again.setSx(&list);
  person.Then([&](frmItem& d) {
    d.cmdK(0).setValue(true);
    d.cmdB(0).setValue(true);
  });
  again.Show(1, u"IPAゴシック", 9, 128);
  // POS is a map setting and goes, although the answer names no new one. LISTFIT is not, and
  // stays.
  EXPECT_EQ(list.Htmlcontstr(),
            u"<!-- ZARVOCONT SHS=\"多め\" JOHOHEIGHT=\"25\" AUTORUN=\"5\" LISTFIT=\"1\" BAI=\"2.0\" HOUI=\"90\" -->");
}

// ファイル -> プロパティ with a built-in item selected: the page shows the
// built-in set greyed, and OK leaves its title and content comment alone.
TEST_F(Dialog, FilePageOfASetThatMayNotBeEditedWritesNothing) {
  auto builtIn = fixture::MakeStore(0, {Grp{u"東京都", {It{u"八王子市", u"はちおうじし", 24, 1393000, 356600, 1, 13201}}}});
  // The rest of the test means something only for a read-only set, so it stops here otherwise.
  ASSERT_TRUE(builtIn->ReadOnly());
  builtIn->setSTitle(u"日本");
  builtIn->setHtmlcontstr(u"<!-- ZARVOCONT SHS=\"標準\" -->");
  CItem page{host};
  host.item = &page;
  page.setSx(builtIn.get());
  int32_t titleBack = 0, boxBack = 0;
  bool titleLocked = false, boxEnabled = true, mapEnabled = true;
  person.Then([&](frmItem& d) {
    titleBack = d.txtJ(1).BackColor();
    titleLocked = d.txtJ(1).Locked();
    boxBack = d.cboK(1).BackColor();
    boxEnabled = d.cboK(1).Enabled();
    mapEnabled = d.cmdK(0).Enabled();
    Save(d, "frmItem_file_page_builtin.png");
    // Code can still change a locked box and a disabled list, so these edits reach the form and OK
    // itself has to leave them unwritten.
    d.txtJ(1).setText(u"変えた題");
    frmItem::SelectByText(u"多め", d.cboK(1));
    d.cmdB(0).setValue(true);
  });
  page.Show(1, u"IPAゴシック", 9, 128);
  EXPECT_EQ(titleBack, frmItem::kButtonFace);
  EXPECT_TRUE(titleLocked);
  EXPECT_EQ(boxBack, frmItem::kButtonFace);
  EXPECT_FALSE(boxEnabled);
  EXPECT_FALSE(mapEnabled);
  EXPECT_EQ(builtIn->STitle(), u"日本");
  EXPECT_EQ(builtIn->Htmlcontstr(), u"<!-- ZARVOCONT SHS=\"標準\" -->");
}

TEST(RebuildComment, FromTheOptionsTheOtherAttributesAndTheMapAnswer) {
  struct Case {
    ustring options, old, map, want;
  };
  // Row 1: with no input the bare marker remains. Row 2: a page option replaces the old attribute
  // of the same name and does not double it. Row 3: a map answer drops the old BAI, while LISTFIT
  // keeps its unquoted form. Row 4: the marker is found in lower case and written in capitals, and
  // a blank inside quotes does not split the value.
  const Case cases[] = {
      {u"", u"", u"", u"<!-- ZARVOCONT -->"},
      {u" SHS=\"最大\"", u"<!-- ZARVOCONT SHS=\"標準\" -->", u"", u"<!-- ZARVOCONT SHS=\"最大\" -->"},
      {u"", u"<!-- ZARVOCONT LISTFIT=1 BAI=3 -->", u" POS=\"1,2\"", u"<!-- ZARVOCONT LISTFIT=1 POS=\"1,2\" -->"},
      {u"", u"<!-- zarvocont title=\"a b\" -->", u"", u"<!-- ZARVOCONT title=\"a b\" -->"},
  };
  for (const Case& c : cases) EXPECT_EQ(CItem::RebuildComment(c.options, c.old, c.map), c.want);
}

TEST_F(Dialog, HelpOpensTheProgramsPageAtThePagesTopic) {
  // The process number keeps test runs that happen side by side out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("citem-help-" + std::to_string(::getpid()));
  testing_opener::FakeOpener opener(dir / "bin");
  const fs::path page = dir / "ZarvoA.html";
  // The temporary stream closes at the end of this statement, so the page is complete on disk
  // before the dialog asks for it. The anchor ctx12 matches the topic 12 set below.
  std::ofstream(page) << "<p id=\"ctx12\">item</p>";
  platform::App::setHelpFile(page.u16string());
  bool open = false;
  item.setHelpCont(12);
  person.Then([&](frmItem& d) {
    d.cmdB(2).setValue(true);
    // Read between Help and Cancel, the only moment that shows whether Help closed the dialog.
    open = d.Visible();
    d.cmdB(1).setValue(true);
  });
  ShowItem(1);
  EXPECT_TRUE(open);  // help leaves the dialog open
  EXPECT_EQ(opener.Opened(1), std::vector<std::string>{platform::HelpAddress(page.u16string(), 12)});

  // A page that is missing is said once, and the dialog goes on.
  platform::App::setHelpFile((dir / "none.html").u16string());
  person.Then([&](frmItem& d) {
    d.cmdB(2).setValue(true);
    d.cmdB(1).setValue(true);
  });
  ShowItem(1);
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].prompt.find(u"none.html"), ustring::npos);
  // The count still includes the first opening, so 1 means that the missing page was not handed to
  // the opener.
  EXPECT_EQ(opener.Opened().size(), 1u);
  // The help path belongs to the whole program, so it is reset before the folder it points into is
  // deleted.
  platform::App::setHelpFile(u"");
  fs::remove_all(dir);
}

}  // namespace
