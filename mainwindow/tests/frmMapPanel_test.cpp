// The main window's flight panel, web search and help, driven without a
// screen against a stand-in composite control; the desktop's opener is a
// fake one first on PATH that notes what it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "BoxWindow_fixture.h"
#include "hostkit/WinIni.h"
#include "mainwindow/CfmAirPanel.h"
#include "mainwindow/frmMap.h"
#include "platform/Application.h"
#include "platform/Keys.h"
#include "platform/MsgBox.h"
#include "platform/Snapshot.h"
#include "platform/UserInput.h"
#include "platform/tests/FakeOpener.h"
#include "runtime/Cp932.h"

namespace {

namespace fs = std::filesystem;
using boxfake::FakeBox;
using runtime::ustring;
using runtime::Variant;
using Ev = hostapi::ZarvoBoxEventId;

struct Window : BoxWindow {
  void Prepare() override { opener.emplace(root / "bin"); }
  void Restore() override { opener.reset(); }

  void Fly(int32_t pval, const char16_t* text = u"Fly") {
    box->Raise(Ev::Command, {Variant(int16_t(103)), Variant(pval), Variant(text)});
  }
  void Step(int16_t automode, double mkodo = 1500, double mbank = 20) {
    box->Raise(Ev::FlyProp, {Variant(true), Variant(true), Variant(0.0), Variant(0.0), Variant(70.0), Variant(25.0),
                             Variant(180.0), Variant(2000.0), Variant(5.0), Variant(mbank), Variant(mkodo),
                             Variant(24.0), Variant(10.0), Variant(175.0), Variant(automode)});
  }
  // The lines the fake opener noted since the last look.
  std::vector<std::string> Opened(size_t expect = 1) { return opener->Take(expect); }
  std::string HelpUrl() const {
    std::string p;
    for (unsigned char c : (root / "mainwindow_frmMapPanel.html").string()) {
      const bool keep = std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
      if (keep) {
        p += char(c);
      } else {
        char b[4];
        std::snprintf(b, sizeof b, "%%%02X", c);
        p += b;
      }
    }
    return "file://" + p;
  }

  std::optional<testing_opener::FakeOpener> opener;
};

TEST_F(Window, FlightModeShowsThePanelAndGivesThePaneBack) {
  const float before = f->sepX()->Johogyo();
  Fly(-1, u"FLY");
  ASSERT_NE(f->airPanel(), nullptr);
  EXPECT_EQ(f->state().FlyOn, -1);
  EXPECT_EQ(f->sepX()->Johogyo(), 6);
  EXPECT_TRUE(f->picMap2.Visible());
  EXPECT_EQ(f->cmdAT(6).Caption(), u"終了");
  EXPECT_TRUE(f->cmdAT(6).Visible());
  EXPECT_EQ(f->picBan(0).Container(), &f->picMap2);
  EXPECT_EQ(f->cmdAT(3).Caption(), u"R");
  Step(1);
  EXPECT_TRUE(f->picBan(0).Visible());
  EXPECT_EQ(f->lblHt(0).Caption(), u"2.5");
  EXPECT_EQ(f->lblHt(2).Caption(), u"2.0");
  const fs::path dir = fs::path(ZARVO_BINARY_DIR) / "pictures";
  fs::create_directories(dir);
  platform::SavePng(platform::Snapshot(*f), (dir / "main_window_flight_panel.png").u16string());
  Step(0);
  EXPECT_FALSE(f->picBan(0).Visible());
  EXPECT_TRUE(f->lblHt(1).Visible());

  // Another text, or a second start, changes nothing.
  Fly(0, u"other");
  EXPECT_EQ(f->state().FlyOn, -1);
  Fly(-1);
  ASSERT_NE(f->airPanel(), nullptr);

  Fly(0);
  EXPECT_EQ(f->airPanel(), nullptr);
  EXPECT_EQ(f->state().FlyOn, 0);
  EXPECT_EQ(f->sepX()->Johogyo(), before);
  EXPECT_THROW(f->cmdAT(6), runtime::Error);
  EXPECT_THROW(f->picBan(1), runtime::Error);
  EXPECT_FALSE(f->picBan(0).Visible());
  EXPECT_EQ(f->picMap2.BackColor() & 0xFFFFFF, 0xFFFFFF);
  // A step after the end finds no panel and is passed over.
  Step(1);
  // The layout setting was written back.
  EXPECT_EQ(hostkit::WinIni::IniGetStr(u"AIRP2", u"Panel", u"?"), u"0");
  // And the next flight starts as the first did.
  Fly(-1);
  EXPECT_EQ(f->cmdAT(6).Caption(), u"終了");
  Fly(0);
}

TEST_F(Window, TheFlightGivesBackAnInformationPaneThatWasOpen) {
  f->sepX()->setJohogyo(4);
  f->Form_Resize();
  ASSERT_TRUE(f->picSep2.Visible());
  const float top = f->picSep2.Top(), height = f->picMap2.Height();
  Fly(-1, u"FLY");
  ASSERT_NE(f->airPanel(), nullptr);
  EXPECT_EQ(f->sepX()->Johogyo(), 6);
  Step(1);
  Fly(0);
  EXPECT_EQ(f->airPanel(), nullptr);
  EXPECT_EQ(f->sepX()->Johogyo(), 4);
  EXPECT_TRUE(f->picSep2.Visible());
  EXPECT_EQ(f->picSep2.Top(), top);
  EXPECT_EQ(f->picMap2.Height(), height);
}

TEST_F(Window, PanelButtonsAndLabelsSteerOnlyInFlight) {
  Fly(-1);
  Step(1);
  box->Clear();
  for (int i = 0; i <= 6; ++i) f->cmdAT_Click(i);
  for (int i = 0; i <= 2; ++i) f->lblHt_Click(i);
  f->cmdAT_Click(9);
  EXPECT_EQ(box->Commands(), (std::vector<std::string>{"39,0,", "39,1,", "39,2,", "39,3,", "39,4,", "39,5,",
                                                       "34,0,", "40,0,", "40,1,", "40,2,"}));
  // A real press of the end button goes the same way.
  box->Clear();
  platform::UserInput::Click(f->cmdAT(6), 5, 5);
  const auto sent = box->Commands();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "34,0,"), 1);
  Fly(0);
  box->Clear();
  f->cmdAT_Click(0);
  f->lblHt_Click(1);
  EXPECT_TRUE(box->calls.empty());
}

// The end button's click ends the flight inside its own handling, as the
// real control does: command 34 comes back at once as notice 103 with 0,
// which removes the panel's controls, the pressed button among them.
TEST_F(Window, TheEndButtonEndsTheFlightItsClickIsPartOf) {
  box->onCall = [this](const boxfake::Call& c) {
    if (c.name == "Command" && !c.args.empty() && c.args[0].toInt32() == 34) Fly(0);
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Fly(-1);
    Step(1);
    ASSERT_NE(f->airPanel(), nullptr);
    box->Clear();
    platform::UserInput::Click(f->cmdAT(6), 5, 5);
    EXPECT_EQ(f->airPanel(), nullptr);
    EXPECT_EQ(f->state().FlyOn, 0);
    EXPECT_THROW(f->cmdAT(6), runtime::Error);
    const auto sent = box->Commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "34,0,"), 1);
    // The window goes on: the removed widgets go once the event is over.
    platform::DoEvents();
    EXPECT_TRUE(platform::TakeDialogRecords().empty()) << "no error report";
  }
  box->onCall = nullptr;
}

TEST_F(Window, WebSearchOpensTheEncodedNameAndTheLookupSaysItIsMissing) {
  // Before any place: nothing opens.
  f->MenuClick(f->mnuLiise(1));
  EXPECT_TRUE(Opened(0).empty());

  Item(5, u"東京 & 駅?#/", u"とうきょう");
  f->MenuClick(f->mnuLiise(1));
  EXPECT_EQ(Opened(), std::vector<std::string>{
                          "https://www.google.co.jp/search?p=%E6%9D%B1%E4%BA%AC%20%26%20%E9%A7%85%3F%23%2F"});
  // The notice of the place-name control's pop-up takes the same way.
  box->Raise(Ev::Command, {Variant(int16_t(104)), Variant(int32_t(0)), Variant(u"")});
  EXPECT_EQ(Opened(), std::vector<std::string>{
                          "https://search.yahoo.co.jp/bin/search?p=%E6%9D%B1%E4%BA%AC%20%26%20%E9%A7%85%3F%23%2F"});
  // The settings are there afterwards, defaults written back.
  EXPECT_EQ(hostkit::WinIni::IniGetStr(u"OPTION", u"QBL", u""), u"qublook98.exe");
  EXPECT_EQ(hostkit::WinIni::IniGetStr(u"OPTION", u"Inetmode", u""), u"-1");

  platform::TakeDialogRecords();
  f->MenuClick(f->mnuLiiQbl(0));
  int32_t code = 11;
  f->WebSearch(code);
  code = 7;
  f->WebSearch(code);
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].prompt.find(u"Qbl98.dll"), ustring::npos);
  EXPECT_TRUE(Opened(0).empty());
}

TEST_F(Window, MarkerDragsReachTheMapAtItsPixels) {
  // Shown by the map tools, the markers are dragged automatically.
  const float t = float(platform::Screen::TwipsPerPixelX());
  for (platform::Image* i : {&f->imgPs1, &f->imgNow0}) {
    i->Move(30 * t, 20 * t, 16 * t, 16 * t);
    i->setVisible(true);
    i->setDragMode(platform::vbAutomatic);
  }
  f->imgNow0.setVisible(false);
  f->imgPs1.ZOrder(0);
  box->Clear();
  // Over itself (3, 2 pixels in), then over the map at (80, 60), dropped.
  platform::UserInput::Press(f->imgPs1, 2, 2);
  platform::UserInput::Move(f->imgPs1, 3, 2, platform::vbLeftButton);
  platform::UserInput::Move(f->imgPs1, 50, 40, platform::vbLeftButton);
  platform::UserInput::Release(f->imgPs1, 50, 40);
  // The drags, without the repaints of the map meanwhile (action 3).
  auto drags = [&] {
    std::vector<std::vector<int>> calls;
    for (const auto& args : box->Of("Cont_Mouse")) {
      std::vector<int> v;
      for (const Variant& a : args) v.push_back(int(a.toDouble()));
      if (v.size() == 6 && !(v[0] == 4 && v[2] == 3)) calls.push_back(v);
    }
    return calls;
  };
  const std::vector<std::vector<int>> expected = {
      {4, 1, 2, 0, 33, 22},  // entering itself: at the map position under the pointer
      {4, 1, 2, 0, 80, 60},  // leaving itself
      {4, 1, 2, 0, 80, 60},  // over the map
      {4, 1, 2, 0, 80, 60},  // dropped on the map
  };
  EXPECT_EQ(drags(), expected);

  // Another control dragged over the map is not passed on.
  f->imgPs1.setVisible(false);
  f->imgNow0.setVisible(true);
  box->Clear();
  platform::UserInput::Press(f->imgNow0, 2, 2);
  platform::UserInput::Move(f->imgNow0, 50, 40, platform::vbLeftButton);
  platform::UserInput::Release(f->imgNow0, 50, 40);
  EXPECT_TRUE(drags().empty());
}

TEST_F(Window, ContextHelpOpensTheTopicOfTheControlPressed) {
  std::ofstream(root / "mainwindow_frmMapPanel.html") << "<p id=\"ctx71\">map</p>";
  EXPECT_EQ(f->HelpFile(), runtime::FromUtf8((root / "mainwindow_frmMapPanel.html").string()));

  // Armed, a press on the map opens topic 71 and reaches no map.
  f->ContextHelpArm();
  EXPECT_EQ(f->MousePointer(), platform::vbArrowQuestion);
  platform::UserInput::Press(f->picMap0, 20, 20);
  platform::UserInput::Release(f->picMap0, 20, 20);
  EXPECT_EQ(Opened(), std::vector<std::string>{HelpUrl() + "#ctx71"});
  for (const auto& args : box->Of("Cont_Mouse")) EXPECT_NE(args[0].toInt32(), 0) << "a press reached the map";
  EXPECT_EQ(f->state().HelpArmed, 0);
  EXPECT_EQ(f->MousePointer(), platform::vbDefault);

  // Not armed: the press goes to the map, and the pointer is the default.
  box->Clear();
  f->setMousePointer(platform::vbHourglass);
  platform::UserInput::Press(f->picMap0, 20, 20);
  platform::UserInput::Release(f->picMap0, 20, 20);
  EXPECT_EQ(f->MousePointer(), platform::vbDefault);
  EXPECT_FALSE(box->Of("Cont_Mouse").empty());
  EXPECT_TRUE(Opened(0).empty());

  // Topics by control; one without a topic of its own asks for the start.
  struct Case {
    platform::Control* control;
    std::string fragment;
  };
  for (const Case& c : {Case{&f->vsbMap0, "#ctx48"}, Case{&f->sbrSts, "#ctx49"}, Case{&f->picSep1, "#ctx50"},
                        Case{&f->ivwItem, "#ctx46"}, Case{&f->lblS0, ""}}) {
    f->ContextHelpArm();
    EXPECT_TRUE(f->ContextHelp(*c.control));
    EXPECT_EQ(Opened(), std::vector<std::string>{HelpUrl() + c.fragment}) << runtime::ToUtf8(c.control->Name());
  }
  EXPECT_FALSE(f->ContextHelp(f->picMap0));

  // F1 numbers, the help menu's contents, the toolbar's help button.
  EXPECT_EQ(f->HelpContextID(f->tvwItem), 25);
  EXPECT_EQ(f->HelpContextID(f->mnuT(3)), 43);
  EXPECT_EQ(f->HelpContextID(f->picSep0), 0);
  platform::UserInput::Key(f->ivwItem, platform::vbKeyF1);
  EXPECT_EQ(Opened(), std::vector<std::string>{HelpUrl() + "#ctx25"});
  // F1 in an open top menu: the menu's topic, also over one of its entries.
  platform::UserInput::OpenMenu(f->mnuT(3));
  platform::UserInput::MenuKey(platform::vbKeyF1);
  EXPECT_EQ(Opened(), std::vector<std::string>{HelpUrl() + "#ctx43"});
  platform::Menu* entry = nullptr;
  for (platform::Menu* m : f->mnuT(3).Entries())
    if (!entry && m->Visible() && m->Enabled() && m->Caption() != u"-") entry = m;
  ASSERT_NE(entry, nullptr);
  platform::UserInput::HighlightEntry(*entry);
  platform::UserInput::MenuKey(platform::vbKeyF1);
  EXPECT_EQ(Opened(), std::vector<std::string>{HelpUrl() + "#ctx43"});
  platform::UserInput::CloseMenus();
  f->MenuClick(f->mnuH(0));
  EXPECT_EQ(Opened(), std::vector<std::string>{HelpUrl()});
  f->Tbar1_ButtonClick(f->Tbar1.Buttons().Item(u"ﾍﾙﾌﾟ"));
  EXPECT_EQ(f->state().HelpArmed, 1);
}

TEST_F(Window, ContextHelpOnTheAddressBarAsksAboutTheAddressBox) {
  std::ofstream(root / "mainwindow_frmMapPanel.html") << "<p id=\"ctx44\">address</p>";
  // x from the left, or (negative) from where the map bar's tool strip
  // begins: the right end of the map bar less 183 pixels.
  struct Case {
    int x;
    std::string fragment;
  };
  for (const Case& c : {Case{2, "#ctx44"}, Case{-0, "#ctx44"}, Case{-1, "#ctx45"}}) {
    platform::DoEvents();
    const int strip = static_cast<int>(f->picTba1.ScaleWidth()) - 183;
    const int x = c.x > 0 ? c.x : strip - c.x;
    f->ContextHelpArm();
    platform::UserInput::Press(f->picTba0, x, 2);
    platform::UserInput::Release(f->picTba0, x, 2);
    EXPECT_EQ(Opened(), std::vector<std::string>{HelpUrl() + c.fragment}) << x;
  }
}

TEST_F(Window, TheShippedHelpPageHoldsEveryTopicTheWindowOpens) {
  std::ifstream in(std::string(ZARVO_BINARY_DIR) + "/bin/ZarvoA.html");
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(page.empty());
  std::vector<int> topics = {23, 44, 45, 27, 47, 46, 71, 48, 50, 49};  // of the context help
  for (platform::Control* c : f->Controls())
    if (const int n = f->HelpContextID(*c); n != 0) topics.push_back(n);
  EXPECT_GT(topics.size(), 17u);
  for (int n : topics) EXPECT_NE(page.find("id=\"ctx" + std::to_string(n) + "\""), std::string::npos) << n;
}

TEST_F(Window, AMissingHelpFileSaysSoAndTheWindowGoesOn) {
  f->MenuClick(f->mnuH(0));
  f->ContextHelpArm();
  EXPECT_TRUE(f->ContextHelp(f->picMap0));
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].prompt.find(u"mainwindow_frmMapPanel.html"), ustring::npos);
  EXPECT_NE(boxes[0].prompt.find(u"見つかりません"), ustring::npos);
  EXPECT_TRUE(Opened(0).empty());
  EXPECT_EQ(f->state().HelpArmed, 0);
}

TEST_F(Window, WithoutAnOpenerTheHelpAndTheSearchSayWhereThePageIs) {
  std::ofstream(root / "mainwindow_frmMapPanel.html") << "<p id=\"ctx71\">map</p>";
  Item(5, u"東京", u"とうきょう");
  // A desktop without an opener: no "xdg-open" anywhere on PATH.
  const fs::path empty = root / "no-opener";
  fs::create_directories(empty);
  const std::string before = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", empty.c_str(), 1);
  platform::TakeDialogRecords();
  f->MenuClick(f->mnuH(0));
  f->MenuClick(f->mnuLiise(1));
  ::setenv("PATH", before.c_str(), 1);
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].prompt.find(runtime::FromUtf8((root / "mainwindow_frmMapPanel.html").string())), ustring::npos);
  EXPECT_NE(boxes[1].prompt.find(u"https://www.google.co.jp/search?p=%E6%9D%B1%E4%BA%AC"), ustring::npos);
  for (const auto& b : boxes) EXPECT_NE(b.prompt.find(u"xdg-open"), ustring::npos);
  EXPECT_TRUE(Opened(0).empty());
  // With the opener back, nothing more is said.
  f->MenuClick(f->mnuH(0));
  EXPECT_EQ(Opened(), std::vector<std::string>{HelpUrl()});
  EXPECT_TRUE(platform::TakeDialogRecords().empty());
}

}  // namespace
