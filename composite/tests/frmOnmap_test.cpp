// The map tools window driven offscreen: what it asks its owner when it
// loads, its layout, what it reports and what it keeps quiet, the page
// switch and closing; and pictures of it for a person to look at.
#include "composite/frmOnmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "composite/COnmap.h"
#include "geo/WinFonWP.h"
#include "hostapi/tests/KeepsPlaces.h"
#include "platform/Application.h"
#include "platform/Keys.h"
#include "platform/Snapshot.h"
#include "platform/UserInput.h"
#include "runtime/Cp932.h"
#include "runtime/Number.h"

using namespace composite;
using runtime::ustring;
namespace fs = std::filesystem;

namespace {

// Stands in for the window's owner. The callbacks log their call, with the page and row where they
// are given one, and answer from the fields, so a test can check the order of calls and change an
// answer between two steps.
struct Owner : frmOnmap::Events {
  std::vector<std::string> log;
  // The highest row index, not the count: 19 makes the window build rows 0 to 19, so RowCount() is
  // 20.
  int16_t rows = 19;
  int16_t eq0 = 1;
  // What SetLinecol returns in ret: with 0 the window leaves the swatch as it was, with -1 it
  // takes the colour in col.
  int16_t colourRet = 0;
  // While this is empty the rows get "name" and the page number; any other text goes to whichever
  // row asks.
  ustring setText2;
  void GetFont(platform::Form& frm) override {
    log.push_back("GetFont");
    frm.setFontName(u"IPAゴシック");
    frm.setFontSize(9);
  }
  void chkatclick(int16_t page, int16_t i, bool v) override {
    log.push_back("chk " + std::to_string(page) + " " + std::to_string(i) + " " + (v ? "1" : "0"));
  }
  void cmdatclick(int16_t page, int16_t i) override {
    log.push_back("cmd " + std::to_string(page) + " " + std::to_string(i));
  }
  void Getlabel(int16_t page, int16_t i, ustring& stxt, ustring& stxt2) override {
    // Showing a page asks for its rows one by one. Logging row 0 alone leaves one entry per page,
    // and keeps a request for another row out of the exact log positions the tests check.
    if (i == 0) log.push_back("Getlabel " + std::to_string(page));
    stxt = u"place " + runtime::CStr(int(i));
    stxt2 = setText2.empty() ? u"name " + runtime::CStr(int(page)) : setText2;
  }
  void GetEq0(int16_t page, int16_t& dd) override {
    log.push_back("GetEq0 " + std::to_string(page));
    dd = eq0;
  }
  void txtatchange(int16_t page, int16_t i, const ustring& t) override {
    log.push_back("txt " + std::to_string(page) + " " + std::to_string(i) + " " + runtime::ToUtf8(t));
  }
  void unload() override { log.push_back("unload"); }
  void GetLinecol(int16_t page, int16_t i, int32_t& col) override {
    log.push_back("GetLinecol " + std::to_string(page) + " " + std::to_string(i));
    col = 0x0000FF;
  }
  void SetLinecol(int16_t page, int16_t i, int32_t& col, int16_t& ret) override {
    log.push_back("SetLinecol " + std::to_string(page) + " " + std::to_string(i));
    // Offered whatever ret says, and different from GetLinecol's 0x0000FF, so the swatch tells
    // whether the window took it.
    col = 0x00FF00;
    ret = colourRet;
  }
  void GetLrows(int16_t& rr) override {
    log.push_back("GetLrows");
    rr = rows;
  }
  void DataSave(int16_t page) override { log.push_back("DataSave " + std::to_string(page)); }
  void DataRead(int16_t page) override { log.push_back("DataRead " + std::to_string(page)); }
  void IniGetForm(platform::Form*, ustring& t, int32_t&, int32_t&, int32_t&, int32_t&) override {
    log.push_back("IniGetForm " + runtime::ToUtf8(t));
  }
  void IniPutForm(platform::Form*, ustring& t) override {
    log.push_back("IniPutForm " + runtime::ToUtf8(t));
  }
  bool Has(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
  // The index of the first matching entry. An entry not in the log gives log.size(), so it fails
  // as the smaller side of an EXPECT_LT.
  std::size_t At(const std::string& s) const {
    return std::size_t(std::find(log.begin(), log.end(), s) - log.begin());
  }
};

// Gives each test its own owner and window. Closing the window calls back into the owner, so
// TearDown unloads it while both members still exist.
class ToolsWindow : public ::testing::Test {
 protected:
  void TearDown() override {
    if (f.Loaded()) f.Unload();
  }
  // Height of one character cell in the form's current font. Use it after Show(), because the
  // owner sets the font while the window loads.
  float H() const {
    geo::FontCellMetrics c;
    geo::WinFonWP::GetFontCell(c, &f, nullptr);
    return float(c.FormCellHeight);
  }
  float W() const {
    geo::FontCellMetrics c;
    geo::WinFonWP::GetFontCell(c, &f, nullptr);
    return float(c.FormCellWidth);
  }
  // Must stay declared before f: the window is built with a reference to it, and members are
  // destroyed in reverse order.
  Owner owner;
  frmOnmap f{owner};
};

TEST_F(ToolsWindow, LoadingAsksTheOwnerInOrderAndShowsPageZero) {
  f.Show();
  // An assertion, not an expectation, since the checks below reach up to row 19.
  ASSERT_EQ(f.RowCount(), 20);
  EXPECT_LT(owner.At("GetFont"), owner.At("GetLrows"));
  EXPECT_LT(owner.At("GetLrows"), owner.At("IniGetForm Onmap"));
  EXPECT_LT(owner.At("IniGetForm Onmap"), owner.At("Getlabel 0"));
  EXPECT_LT(owner.At("Getlabel 0"), owner.At("GetEq0 0"));
  EXPECT_EQ(f.Caption(), u"地図ツール");
  // The caption is a space and the row index plus one, without padding: row 0 reads " 1" and row
  // 19 " 20".
  EXPECT_EQ(f.lblT(0).Caption(), u" 1");
  EXPECT_EQ(f.lblT(19).Caption(), u" 20");
  EXPECT_EQ(f.cmdAt(3).Caption(), u"設定");
  EXPECT_EQ(f.lblR(3).Caption(), u"半径");
  EXPECT_EQ(f.cmdB(0).Caption(), u"読込(&R)");
  EXPECT_EQ(f.cmdB(1).Caption(), u"保存(&S)");
  EXPECT_EQ(f.lblAt(4).Caption(), u"place 4");
  EXPECT_EQ(f.txtAt(4).Text(), u"name 0");
  EXPECT_EQ(f.lblCt(0).Caption(), u"ルート色");
  EXPECT_EQ(f.lblC(0).BackColor(), 0x0000FF);
  EXPECT_FALSE(f.lblC(1).Visible());
  EXPECT_EQ(f.txtAt(2).FontName(), u"IPAゴシック");
  // Filling the rows reported no text change.
  for (const auto& l : owner.log) EXPECT_NE(l.rfind("txt ", 0), 0u) << l;
}

TEST_F(ToolsWindow, TheWidthSnapsTo33CellsAndTheHeightStaysAtLeast15) {
  f.Show();
  EXPECT_NEAR(f.Width(), 33 * W(), platform::Screen::TwipsPerPixelX());
  // The width is not the caller's to choose: another value goes back to 33 cells, within one pixel
  // of rounding.
  f.setWidth(3000);
  EXPECT_NEAR(f.Width(), 33 * W(), platform::Screen::TwipsPerPixelX());
  f.setHeight(5 * H());
  EXPECT_NEAR(f.Height(), 15 * H(), platform::Screen::TwipsPerPixelY());
  // As many rows as the frame holds are shown.
  const int n = int(std::nearbyint((f.fraN.Height() - 6.5 * H()) / (2 * H())));
  // n is the index of the last row that fits, at two cells a row after 6.5 cells of other content.
  // A frame 12.5 cells high gives (12.5 - 6.5) / 2 = 3, so row 3 shows and row 4 does not.
  EXPECT_TRUE(f.chkAt(std::max(0, n)).Visible());
  EXPECT_FALSE(f.chkAt(n + 1).Visible());
}

// The keys of the tab strip, through the toolkit's own key events: Ctrl+Tab
// from a row's text box shows the next page, round the ends; the strip's
// tabs follow.
TEST_F(ToolsWindow, CtrlTabShowsTheNextPageFromAnywhereInTheWindow) {
  f.Show();
  // Loading has already logged "Getlabel 0"; without clearing it, the last round of the loop would
  // pass without the page being shown again.
  owner.log.clear();
  for (int16_t want : {1, 2, 0}) {
    platform::UserInput::Key(f.txtAt(2), platform::vbKeyTab, platform::vbCtrlMask);
    EXPECT_EQ(f.Page(), want);
    // The strip counts its tabs from 1, the window its pages from 0.
    EXPECT_EQ(f.tabS.SelectedIndex(), want + 1);
    EXPECT_TRUE(owner.Has("Getlabel " + std::to_string(want))) << want;
  }
  // With Shift the step goes backwards, from page 0 round to page 2.
  platform::UserInput::Key(f.txtAt(2), platform::vbKeyTab, platform::vbCtrlMask | platform::vbShiftMask);
  EXPECT_EQ(f.Page(), 2);
}

TEST_F(ToolsWindow, TheCirclePageFixesRowZeroAndShowsTheRadius) {
  f.Show();
  // Changed on page 0 so that the check after the switch can tell a box that was kept from one
  // that was filled again.
  f.chkAt(5).setValue(0);
  owner.log.clear();
  f.SelectTab(1);
  EXPECT_EQ(f.Page(), 1);
  EXPECT_FALSE(f.cmdAt(0).Visible());
  EXPECT_TRUE(f.cmdAt(1).Visible());
  EXPECT_TRUE(f.lblR(1).Visible());
  EXPECT_NEAR(f.txtAt(1).Left(), 24 * W(), platform::Screen::TwipsPerPixelX());
  EXPECT_TRUE(f.lblC(1).Visible());
  EXPECT_EQ(f.lblCt(0).Caption(), u"距離色");
  EXPECT_EQ(f.lblCt(1).Caption(), u"方位色");
  EXPECT_TRUE(owner.Has("GetLinecol 1 1"));
  EXPECT_EQ(f.chkAt(5).Value(), 0);  // only row 0's box follows the page
  EXPECT_EQ(f.txtAt(1).Text(), u"name 1");
  // Page 2 drops the swatches and the radius and gives row 0 its button back, so the switch must
  // undo what page 1 set.
  f.SelectTab(2);
  EXPECT_FALSE(f.lblC(0).Visible());
  EXPECT_FALSE(f.lblR(1).Visible());
  EXPECT_TRUE(f.cmdAt(0).Visible());
}

TEST_F(ToolsWindow, UserActionsAreReported) {
  f.Show();
  owner.log.clear();
  f.txtAt(2).setText(u"新しい名前");
  f.chkAt(3).setValue(0);
  // Button 1 saves and button 0 reads, so the save is expected first in the log.
  f.cmdB(1).Press();
  f.cmdB(0).Press();
  EXPECT_EQ(owner.log.at(0), "txt 0 2 新しい名前");
  EXPECT_EQ(owner.log.at(1), "chk 0 3 0");
  EXPECT_EQ(owner.log.at(2), "DataSave 0");
  EXPECT_EQ(owner.log.at(3), "DataRead 0");
  EXPECT_EQ(owner.log.at(4), "Getlabel 0");  // the rows shown again
}

TEST_F(ToolsWindow, TheSetButtonTakesTheOwnersTexts) {
  f.Show();
  owner.log.clear();
  // Set only after loading, when row 4 already holds "name 0", so that pressing the button really
  // changes the text.
  owner.setText2 = u"大阪";
  f.cmdAt(4).Press();
  EXPECT_EQ(owner.log.at(0), "cmd 0 4");
  EXPECT_EQ(owner.log.at(1), "txt 0 4 大阪");  // reported like a typed change
  EXPECT_EQ(f.lblAt(4).Caption(), u"place 4");
}

TEST_F(ToolsWindow, SwatchesTakeAChosenColourOnly) {
  f.Show();
  // The owner offers 0x00FF00 here too, but returns 0, so the swatch must keep the colour it was
  // loaded with.
  f.lblC(0).Events()->Click(f.lblC(0));
  EXPECT_EQ(f.lblC(0).BackColor(), 0x0000FF);
  owner.colourRet = -1;
  f.lblC(0).Events()->Click(f.lblC(0));
  EXPECT_EQ(f.lblC(0).BackColor(), 0x00FF00);
}

TEST_F(ToolsWindow, ClosingStoresThePlaceThenUnloads) {
  f.Show();
  f.setWindowState(platform::vbMinimized);
  owner.log.clear();
  f.Unload();
  // Comparing the whole log shows that a minimized window still hands over its place, before it
  // reports unload, and that nothing else is reported.
  EXPECT_EQ(owner.log, (std::vector<std::string>{"IniPutForm Onmap", "unload"}));
  EXPECT_FALSE(f.Loaded());
}

// A place beyond 16 bits (a second monitor, 40,500 and 35,100 twips from
// the primary screen's corner) goes to the host as the window unloads and
// comes back from it as the window loads again.
TEST(ToolsWindowPlace, APlaceBeyond16BitsSurvivesUnloadingAndLoading) {
  Owner owner;
  fixture::KeepsPlaces<hostapi::HostServices> host;
  frmOnmap f{owner, host};
  f.Show();
  // Read after Show(), which fits the window to its font; moving it with these values changes the
  // position alone.
  const float width = f.Width(), height = f.Height();
  f.Move(40500, 35100, width, height);
  f.Unload();
  // Both coordinates exceed 32767, the largest 16-bit value. The host keeps whole numbers, hence
  // the rounding of the size.
  const fixture::KeepsPlaces<hostapi::HostServices>::Place kept = {40500, 35100, int32_t(std::lround(width)),
                                                                   int32_t(std::lround(height))};
  EXPECT_EQ(host.places[u"Onmap"], kept);
  f.Show();
  // One request for each of the two Show() calls.
  EXPECT_EQ(host.asked[u"Onmap"], 2);
  EXPECT_EQ(f.Left(), 40500);
  EXPECT_EQ(f.Top(), 35100);
  EXPECT_EQ(f.Width(), width);
  EXPECT_EQ(f.Height(), height);
  f.Unload();
}

// The window with a controller behind it, each page, as pictures.
struct NoOwner : COnmap::Events {
  void GetShsCS(const ustring& s, ustring& name, int32_t& px, int32_t& py, bool& ok) override {
    name = s, px = 1397670, py = 356814, ok = true;
  }
};

TEST(ToolsWindowPictures, EachPage) {
  NoOwner owner;
  COnmap tools{owner};
  // Reported before the window is shown: the controller has to keep these texts and hand them out
  // when their page appears.
  tools.WindowEvents().txtatchange(1, 1, u"500");
  tools.WindowEvents().txtatchange(2, 0, u"ここに集合");
  tools.Show(u"plug:+2ten=&p東京&p大阪", u"IPAゴシック", 9, 128);
  frmOnmap& w = tools.Window();
  w.setHeight(9000);
  const fs::path dir = fs::path(ZARVO_BINARY_DIR) / "pictures";
  fs::create_directories(dir);
  const char* names[] = {"frmOnmap.png", "frmOnmap-circles.png", "frmOnmap-labels.png"};
  for (int16_t p = 0; p < 3; ++p) {
    w.SelectTab(p);
    // The first &p entry of the string passed to Show lands in row 0 of page 0.
    if (p == 0) EXPECT_EQ(w.txtAt(0).Text(), u"東京");
    const platform::Picture shot = platform::Snapshot(w);
    ASSERT_FALSE(shot.IsEmpty());
    platform::SavePng(shot, runtime::FromUtf8((dir / names[p]).string()));
  }
  // The loop ends on page 2, so row 0 now shows the text given to the controller before Show.
  EXPECT_EQ(w.txtAt(0).Text(), u"ここに集合");
}

}  // namespace
