#pragma once
// frmShssel: the search dialog "地名検索" - a word box, the 検索 and OK
// buttons, a label naming the chosen row and a list of hits.
//
// The form knows no data: it asks its controller (CShSeSel) through Events
// for the font, the first text, each search and each row's label, and tells
// it when OK is pressed. Each row of lst1 carries as ItemData item + slot x
// 100000; the controller reads the choice from its own row table, so item
// numbers of 100,000 and more are chosen right too (see CShSeSel).
//
// Loading: the font (GetFont) goes to every control, the window position
// "Shssel" is asked of the host (hostapi::RestorePlace: left 0, top 0 and
// the window's size in pixels as the defaults; a place the host answers,
// twips, 32-bit, is taken), and a first text (GetDefchim) is searched at once. A search with
// hits selects row 0 (which names it in the label) and enables OK; without
// hits OK is disabled. A double-click on a row closes the window without a
// choice, like the close box; closing by any way stores the position
// (IniPutForm). The window has no minimize or maximize button.
//
// Layout, from the cell of "88" in the form's font (W across, H down), with
// A the larger of the inner width and 10 W, B of the inner height and 10 H:
// txt1 (W, H, A - 8W, 1.8H), cmd1(0) (A - 6W, H, 5W, 1.8H), lbl1 (W, 3H,
// A - 8W, 1.8H), cmd1(1) (A - 6W, 3H, 5W, 1.8H), lst1 (W, 5H, A - 2W,
// B - 6H); a smaller window clips them.
#include <cstdint>
#include <memory>
#include <vector>

#include "hostapi/HostServices.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/TextBox.h"
#include "runtime/Strings.h"

namespace placeui {

class frmShssel : public platform::Form {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // Search stxt and fill lst1; lno receives the hit count.
    virtual void StrSearch(const runtime::ustring& stxt, std::vector<int16_t>& llsx,
                           std::vector<int32_t>& llsh, int32_t& lno, platform::ListBox& lst1) {}
    // A row was chosen; ltxt receives the label text.
    virtual void SetSno(int16_t sxno, int32_t sno, runtime::ustring& ltxt) {}
    virtual void GetDefchim(runtime::ustring& chim) {}
    virtual void GetFont(platform::Form& frm) {}
    virtual void Ok() {}
  };

  // The row's ItemData: item + slot x 100000 (kept to 32 bits).
  static int32_t RowData(int16_t sxno, int32_t item);
  static constexpr int32_t kSlotFactor = 100000;

  // Its place ("Shssel") comes from and goes to the host services.
  frmShssel(Events& events, hostapi::HostServices& host);
  ~frmShssel() override;

  // A click on 検索 does this.
  void Search();

  platform::TextBox txt1;
  platform::CommandButton cmd1_0;  // "検索(&S)"
  platform::CommandButton cmd1_1;  // "OK"
  platform::Label lbl1;
  platform::ListBox lst1;

 private:
  struct Handler;
  void OnLoad();
  void Layout();
  void RowChosen();

  Events& events_;
  hostapi::HostServices& host_;
  std::unique_ptr<Handler> handler_;
  float W_ = 0, H_ = 0;  // twips
};

}  // namespace placeui
