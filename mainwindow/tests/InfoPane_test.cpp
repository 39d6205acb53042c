// The information pane end to end without a screen: the atlas started on a
// small data folder with the real control libraries and a list page whose
// items carry information texts; a person picks rows of the result list with its keys and
// scrolls the pane with its bar. What the pane shows is read back from the
// pane picture's screen layer (what its window shows, drawn without asking
// for a repaint).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AtlasFolder.h"
#include "Pump.h"
#include "Settings_fixture.h"
#include "mainwindow/CfmPicSep.h"
#include "mainwindow/frmMap.h"
#include "platform/Application.h"
#include "platform/Keys.h"
#include "platform/ListView.h"
#include "platform/TextBox.h"
#include "platform/Timer.h"
#include "platform/UserInput.h"
#include "runtime/Cp932.h"

namespace {

namespace fs = std::filesystem;
namespace In = platform::UserInput;
using runtime::ustring;

using pumpfix::Pump;
using pumpfix::PumpUntil;

constexpr int kLongLines = 30;

// A list page with a five-line information pane: a place with a one-line
// text and one with a text of many lines.
ustring Page() {
  ustring rows =
      u"<TR><TD><A HREF=\"\" ALT=\"北公園(きたこうえん)\" POS=\"35.4012,139.3005\" TYPE=\"点1\" "
      u"VL=\"3\">北公園</a>短い説明です。</TD>\r\n"
      u"<TR><TD><A HREF=\"\" ALT=\"南山(みなみやま)\" POS=\"35.5012,139.4005\" TYPE=\"点1\" "
      u"VL=\"3\">南山</a>";
  for (int i = 1; i <= kLongLines; ++i) {
    if (i > 1) rows += u"<BR>";
    rows += u"長い説明の" + runtime::FromUtf8(std::to_string(i)) + u"行目です。";
  }
  rows += u"</TD>\r\n";
  return u"<HTML><HEAD><TITLE>情報</TITLE></HEAD><BODY><!-- ZARVOCONT JOHOHEIGHT=\"5\" --><TABLE>\r\n" + rows +
         u"</TABLE></BODY></HTML>\r\n";
}

struct InfoPaneWindow : ::testing::Test {
  void SetUp() override {
    FreshStart();
    root = fs::temp_directory_path() / ("atlas-infopane-" + std::to_string(::getpid()));
    fs::remove_all(root);
    atlasfix::Write(root / "data");
    std::ofstream(root / "list.htm", std::ios::binary) << runtime::ToCp932(Page());
  }
  void TearDown() override { fs::remove_all(root); }
  ustring Folder() { return runtime::FromUtf8((root / "data").string()) + u"/"; }
  ustring List() { return runtime::FromUtf8((root / "list.htm").string()); }
  fs::path root;
};

// Which pixel rows of the pane show text (the painter's black), over its
// inner area, read from the layer its window shows.
std::vector<bool> TextRows(const platform::PictureBox& pane) {
  const int w = static_cast<int>(pane.ScaleWidth()), h = static_cast<int>(pane.ScaleHeight());
  std::vector<bool> rows(static_cast<std::size_t>(std::max(h, 0)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w && !rows[y]; ++x) rows[y] = (pane.Point(x, y) & 0xFFFFFF) == 0;
  return rows;
}

int Count(const std::vector<bool>& rows) {
  int n = 0;
  for (bool r : rows) n += r;
  return n;
}

// The last row with text, -1 for none.
int LastRow(const std::vector<bool>& rows) {
  for (int y = static_cast<int>(rows.size()) - 1; y >= 0; --y)
    if (rows[y]) return y;
  return -1;
}

// A person's key on the result list: Home picks the first row, End the last.
void PickRow(frmMap& f, int key) {
  In::Key(f.ivwItem, key);
}

TEST_F(InfoPaneWindow, ThePickedItemsTextShowsAndScrolls) {
  frmMap f(List() + u" quick");
  f.setSearchFolder(Folder());
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(PumpUntil([&] { return f.ivwItem.ListItems().Count() == 2 && f.picMap2.Visible(); }))
      << "the list is shown with its information pane";
  Pump(300);
  platform::PictureBox& pane = f.picMap2;
  ASSERT_EQ(Count(TextRows(pane)), 0) << "no item yet";

  // The short text: one line near the top.
  PickRow(f, platform::vbKeyHome);
  ASSERT_TRUE(PumpUntil([&] { return f.state().NowItemno == 1; }));
  Pump(200);
  const std::vector<bool> shortRows = TextRows(pane);
  EXPECT_GT(Count(shortRows), 3) << "the short text is shown";
  const int lineEnd = LastRow(shortRows);
  EXPECT_LT(lineEnd, static_cast<int>(pane.ScaleHeight()) / 3) << "one line";
  EXPECT_FALSE(f.vsbMap1.Enabled()) << "a text that fits needs no bar";

  // The long text fills the pane, and the bar lets it scroll.
  PickRow(f, platform::vbKeyEnd);
  ASSERT_TRUE(PumpUntil([&] { return f.state().NowItemno == 2; }));
  Pump(200);
  const std::vector<bool> top = TextRows(pane);
  EXPECT_GT(LastRow(top), lineEnd + 20) << "the long text is shown, not the short one";
  ASSERT_TRUE(f.vsbMap1.Enabled());
  EXPECT_EQ(f.vsbMap1.Value(), 0);
  const int step = f.vsbMap1.SmallChange();
  ASSERT_GT(step, 0);
  // Two clicks on the bar's lower arrow.
  const int tx = platform::Screen::TwipsPerPixelX(), ty = platform::Screen::TwipsPerPixelY();
  const int bw = static_cast<int>(f.vsbMap1.Width()) / tx, bh = static_cast<int>(f.vsbMap1.Height()) / ty;
  for (int i = 0; i < 2; ++i) {
    In::Click(f.vsbMap1, bw / 2, bh - 4);
    Pump(100);
  }
  ASSERT_EQ(f.vsbMap1.Value(), 2 * step);
  Pump(200);
  const std::vector<bool> scrolled = TextRows(pane);
  const int s = 2 * step;
  int same = 0, rows = 0;
  for (std::size_t y = 0; y + s < top.size(); ++y) {
    ++rows;
    same += scrolled[y] == top[y + s];
  }
  EXPECT_EQ(same, rows) << "the text moved up by the scrolled pixels";
  EXPECT_GT(Count(scrolled), 0);

  // Back to the short text from the scrolled one: it starts at the top.
  PickRow(f, platform::vbKeyHome);
  ASSERT_TRUE(PumpUntil([&] { return f.state().NowItemno == 1; }));
  Pump(200);
  EXPECT_TRUE(TextRows(pane) == shortRows) << "the short text is shown at the top";
  EXPECT_EQ(f.vsbMap1.Value(), 0);
  EXPECT_FALSE(f.vsbMap1.Enabled());

  f.MenuClick(f.mnuFL(16));
  ASSERT_TRUE(PumpUntil([&] { return f.ShutDown(); }));
}

// The person at the list's file page: types a new title and clicks OK.
struct TitlePerson : platform::ControlEvents {
  platform::Form owner{u"frmPerson"};
  platform::Timer timer{owner, u"tmrPerson"};
  ustring title;
  bool acted = false;
  explicit TitlePerson(ustring t) : title(std::move(t)) {
    timer.setEvents(this);
    timer.setInterval(50);
    timer.setEnabled(true);
  }
  ~TitlePerson() override { timer.setEvents(nullptr); }
  void Timer(platform::Control&) override {
    for (platform::Form* d : platform::Form::Forms()) {
      const ustring c = d->Caption();
      if (!d->Visible() || c.size() <= 16 || c.substr(c.size() - 16) != u" - File Property") continue;
      auto* box = dynamic_cast<platform::TextBox*>(d->FindControl(u"txtJ", 1));
      platform::Control* ok = d->FindControl(u"cmdB", 0);
      if (!box || !ok) return;
      timer.setEnabled(false);
      acted = true;
      box->SetFocus();
      box->setSelStart(0);
      box->setSelLength(runtime::Len(box->Text()));
      In::Type(*box, title);
      In::Click(*ok, 5, 5);
      return;
    }
  }
};

// The caption over the result list shows the list's new title as soon as
// the file page is closed with OK, with no click on the map between.
TEST_F(InfoPaneWindow, ANewListTitleShowsOverTheListRightAfterOk) {
  // A list of the atlas's own kind, which it may rewrite.
  std::ofstream(root / "trip.zml", std::ios::binary) << runtime::ToCp932(Page());
  frmMap f(runtime::FromUtf8((root / "trip.zml").string()) + u" quick");
  f.setSearchFolder(Folder());
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(PumpUntil([&] { return f.ivwItem.ListItems().Count() == 2 && f.state().MapBai > 0; }));
  Pump(3000);  // the start-up steps are over: nothing opens under the dialog
  ASSERT_EQ(f.lblS(1).Caption(), u"情報");

  TitlePerson person(u"新しい題");
  f.MenuClick(f.mnuFL(9));  // the file menu's property entry
  ASSERT_TRUE(person.acted) << "the file page was shown";
  EXPECT_EQ(f.lblS(1).Caption(), u"新しい題");
  EXPECT_EQ(f.ivwItem.ListItems().Count(), 2) << "the same list is shown";
}

}  // namespace
