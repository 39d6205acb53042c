#pragma once
// CShSeSel: the controller of the search dialog frmShssel. The search facade
// makes one for a name search with choice, calls Show and releases it.
//
// Show keeps the first text and the font, shows the dialog modally and,
// once it has closed, hands out the slot and item of the row chosen last
// (0 and 0 when none was) and answers whether OK was pressed; only then does
// the choice count. The dialog's searches go out as GetSeaWord (the word
// search of the name search, slots 0..10) and each row's store is asked for
// with GetShs; the dialog takes and keeps its place through the host
// services handed down to it.
//
// Row texts by Stype: 0 (the dialog's) name "(" group name ")", 1 name ","
// reading, any other value the empty text. The controller keeps the (slot,
// item) of every row it writes; the choice is read from that table, and only
// from a row's ItemData (item + slot x 100000) for rows it did not write, so
// items of 100,000 and more are chosen as they are. The list box is redrawn
// after every 20th row while it fills; the mouse pointer is the hourglass
// while a search runs.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "hostapi/HostServices.h"
#include "placeui/ShsSlotEvents.h"
#include "placeui/frmShssel.h"
#include "runtime/Strings.h"

namespace placestore {
class CShsData;
}

namespace placeui {

class CShSeSel : private frmShssel::Events {
 public:
  class Events : public ShsSlotEvents {
   public:
    // The word search: fills llsx and llsh and gives the count.
    virtual void GetSeaWord(const runtime::ustring& seatxt, std::vector<int16_t>& llsx,
                            std::vector<int32_t>& llsh, int32_t& count) {}
  };

  CShSeSel(Events& events, hostapi::HostServices& host);
  ~CShSeSel() override;

  bool Show(runtime::ustring_view chim, int16_t& sxno, int32_t& item, runtime::ustring_view fonn, float fons,
            uint8_t fonc);
  void setStype(int16_t v) { stype_ = v; }
  // Slot and item of lstS's selected row.
  void ListClick(const platform::ListBox& lstS, int16_t& mrsxno, int32_t& mrItemno) const;
  // Clears lstS and fills it with the first lno items of llsh, all of msx.
  void SetList1(platform::ListBox& lstS, const std::vector<int32_t>& llsh, int32_t lno,
                placestore::CShsData& msx);

  // The dialog while Show runs (null otherwise), for a host that drives it.
  frmShssel* Form() const { return fs_.get(); }

 private:
  using Row = std::pair<int16_t, int32_t>;
  void ClearFill(platform::ListBox& lst, const std::vector<Row>& rows);
  void Fill(platform::ListBox& lst, const std::vector<Row>& rows);
  runtime::ustring RowText(placestore::CShsData* store, int32_t item) const;
  Row Chosen(const platform::ListBox& lst, int32_t data) const;

  // The form's events.
  void StrSearch(const runtime::ustring& stxt, std::vector<int16_t>& llsx, std::vector<int32_t>& llsh,
                 int32_t& lno, platform::ListBox& lst1) override;
  void SetSno(int16_t sxno, int32_t sno, runtime::ustring& ltxt) override;
  void GetDefchim(runtime::ustring& chim) override { chim = chim_; }
  void GetFont(platform::Form& frm) override;
  void Ok() override { ok_ = true; }

  Events& events_;
  hostapi::HostServices& host_;
  int16_t sxno_ = 0;
  int32_t item_ = 0;
  bool ok_ = false;
  runtime::ustring chim_;
  runtime::ustring fontName_;
  float fontSize_ = 9;
  uint8_t fontCharset_ = 128;
  int16_t stype_ = 0;
  std::unique_ptr<frmShssel> fs_;
  const platform::ListBox* rowsOf_ = nullptr;  // the list box rows_ describes
  std::vector<Row> rows_;
};

}  // namespace placeui
