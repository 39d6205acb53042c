#pragma once
// frmOnmap: the map tools window ("地図ツール") - three pages, "ルート"
// (route points), "等距離線" (distance circles and direction lines) and
// "ラベル" (balloon labels), each of up to 20 rows. A row has its number, a
// check box (shown on the map or not), a framed text with its place, a set
// button "設定" and a text box (the name; on the circle page the radius in
// km, after the caption "半径"). Above the rows: the page's colour swatches
// and the buttons "読込(&R)" and "保存(&S)" (read and save the page as a
// map-tool file).
//
// The window keeps no data: it asks its owner (COnmap) for every text, flag
// and colour it shows and reports every action through Events. While it
// fills its rows itself (on load, on a page change, after a read) text
// changes are not reported; a change of row 0's check box always is.
// Unanswered events leave what the window put in (empty texts, colour 0,
// ret 0).
//
// Layout in cells of the form's font (H and W the height and width of
// "88"): the window is always 33W wide and at least 15H high; as many rows
// show as the height allows. On the circle page row 0 stands for the map
// centre: no set button, its label in the menu-bar colour.
//
// The tab strip (platform::TabStrip) chooses the page: a press on a tab,
// the arrow keys on the strip, Ctrl+Tab anywhere in the window (the focus
// then moves into the page) or SelectTab.
//
// Closing (the close box or Unload): back to the normal state, IniPutForm
// with "Onmap", then unload. Loading: GetFont, GetLrows, the rows, the
// font to every control, IniGetForm with "Onmap", layout, the rows shown.
#include <cstdint>
#include <memory>
#include <vector>

#include "hostapi/HostServices.h"
#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "platform/TabStrip.h"
#include "platform/TextBox.h"
#include "runtime/Strings.h"

namespace composite {

class frmOnmap : public platform::Form {
 public:
  using ustring = runtime::ustring;

  // The window's place ("Onmap") goes to and comes from the host services.
  class Events : public hostapi::HostServices {
   public:
    virtual void GetFont(platform::Form& frm) {}
    virtual void chkatclick(int16_t page, int16_t Index, bool mVal) {}
    virtual void cmdatclick(int16_t page, int16_t Index) {}
    virtual void Getlabel(int16_t page, int16_t Index, ustring& stxt, ustring& stxt2) {}
    virtual void GetEq0(int16_t mPage, int16_t& dd) {}
    virtual void txtatchange(int16_t page, int16_t Index, const ustring& stxt) {}
    virtual void unload() {}
    virtual void GetLinecol(int16_t mPage, int16_t Index, int32_t& col) {}
    virtual void SetLinecol(int16_t mPage, int16_t Index, int32_t& col, int16_t& ret) {}
    virtual void GetLrows(int16_t& rr) {}
    virtual void DataSave(int16_t page) {}
    virtual void DataRead(int16_t page) {}
  };

  // The most rows a window makes, whatever its owner answers.
  static constexpr int16_t kMaxRows = 100;

  // The host services are the owner's own, or its owner's handed down.
  explicit frmOnmap(Events& owner) : frmOnmap(owner, owner) {}
  frmOnmap(Events& owner, hostapi::HostServices& host);
  ~frmOnmap() override;

  // The page shown: 0 route, 1 circles, 2 labels.
  int16_t Page() const { return page_; }
  // Chooses tab i + 1 (i 0..2) and shows its page.
  void SelectTab(int16_t i);
  int16_t LastRow() const { return lastRow_; }
  // Rows made so far (0 before the first load).
  int16_t RowCount() const { return int16_t(rows_.size()); }

  platform::TabStrip tabS;
  platform::Frame fraN;
  platform::CommandButton& cmdB(int i) { return i == 0 ? cmdB0 : cmdB1; }
  platform::Label& lblCt(int i) { return i == 0 ? lblCt0 : lblCt1; }
  platform::Label& lblC(int i) { return i == 0 ? lblC0 : lblC1; }
  platform::Label& lblT(int i) { return *rows_.at(std::size_t(i)).lblT; }
  platform::CheckBox& chkAt(int i) { return *rows_.at(std::size_t(i)).chkAt; }
  platform::Label& lblAt(int i) { return *rows_.at(std::size_t(i)).lblAt; }
  platform::CommandButton& cmdAt(int i) { return *rows_.at(std::size_t(i)).cmdAt; }
  platform::Label& lblR(int i) { return *rows_.at(std::size_t(i)).lblR; }
  platform::TextBox& txtAt(int i) { return *rows_.at(std::size_t(i)).txtAt; }

 private:
  struct Handler;
  struct Row {
    std::unique_ptr<platform::Label> lblT;
    std::unique_ptr<platform::CheckBox> chkAt;
    std::unique_ptr<platform::Label> lblAt;
    std::unique_ptr<platform::CommandButton> cmdAt;
    std::unique_ptr<platform::Label> lblR;
    std::unique_ptr<platform::TextBox> txtAt;
  };
  void OnLoad();
  void OnClosing();
  void MakeRows();
  void Layout();
  void PlaceRows(float W, float H);
  void PlaceColours(float W, float H);
  void ShowPage(int16_t i);
  void ShowRows();
  void PaintSwatch(int16_t i);
  void OnSetButton(int16_t i);
  void OnSwatch(int16_t i);
  // The row of a row control, or -1.
  int16_t RowOf(const platform::Control& c) const;

  platform::CommandButton cmdB0, cmdB1;
  platform::Label lblCt0, lblCt1, lblC0, lblC1;
  std::vector<Row> rows_;
  Events& owner_;
  hostapi::HostServices& host_;
  std::unique_ptr<Handler> handler_;
  int16_t page_ = 0;
  int16_t lastRow_ = 0;
  bool refreshing_ = false;
  bool laying_ = false;
  float cellH_ = 0, cellW_ = 0;
};

}  // namespace composite
