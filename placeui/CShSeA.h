#pragma once
// CShSeA: the one object through which the place-name manager runs every
// search over its data sets - word, index-character, group and whole-set
// lists, the name search with choice that resolves a typed place name, the
// address lookup, and the three nearest-item searches.
//
// For each call it makes the worker that does the work (CShSeName,
// CShSeNear, CShSeSel), runs it and releases it before returning; the
// workers' questions for data sets and window positions come out as this
// object's events. No search result or dialog outlives a call. The one thing
// it keeps is the sorted-key index of the built-in gazetteer (see
// CShsNameIndex), which makes word searches there fast; call ForgetIndex
// after the built-in set is loaded anew.
//
// Hit lists as in CShSeName: parallel llsx (slot) and llsh (item), sized to
// the hits when there are any, untouched otherwise. Item and point numbers
// are 32-bit throughout.
//
// Shs_Search (seatxt): when exactly one item of the built-in set (slot 0)
// matches the word rule (a single match there is taken even when user sets
// hold more), that item is chosen without a dialog. Otherwise (none, or two
// or more) the modal search dialog opens with seatxt, searches it at once
// over slots 0..10 and lets the person search again; only OK chooses.
// With a choice the answer is true and rName, x, y (LHT; the first point of
// a line), rsxno and ritemno describe it; without one the answer is false
// and rName, x, y are untouched (rsxno and ritemno may hold the row clicked
// last). A Shs_Search asked for while the dialog of another is open chooses
// nothing (answers false) and leaves that dialog alone. A final U+3000 asks for the whole name: 港 + U+3000 takes the one
// item named 港.
//
// NearItemList: every kind of item around (x, y) over the open sets of slots
// 0..msxmax, unnamed points and those named "*" left out, level filter
// msplevel, no range, ranked by plain distance; up to GetSu + 1 rows,
// nearest first. InJapan becomes true when a row is of kind 21..28 and is
// otherwise left as the caller set it.
//
// NearItem: the nearest point item (no lines, unnamed ones left out) within
// the map units that 16 pixels cover (PicztoLHTz; 1000 when the host answers
// 0), levels up to ms_plvofset rounded halves to even, shapes scaled by the
// pixels per kilometre the host reports (KirotoPicXY). retkyori always gets
// the best distance (9999999 for none). True when any candidate was found:
// retsno and retlno then get the nearest one, or 0 and 0 when it lies beyond
// the range; False (retsno, retlno untouched) when there was none.
//
// NearItem_InList: the nearest among the given rows of the current result
// list, within the map units of 16 pixels when the selection was made on the
// map and 8 otherwise (an answer of 0 sets no limit); RetSxno, retsno and
// retlno are set only when one is found.
#include <cstdint>
#include <memory>
#include <vector>

#include "hostapi/HostServices.h"
#include "placeui/CShSeName.h"
#include "placeui/CShSeNear.h"
#include "placeui/CShSeSel.h"
#include "placeui/CShsNameIndex.h"
#include "placeui/CShsNearIndex.h"
#include "runtime/Strings.h"

namespace placestore {
class CShsData;
}
namespace platform {
class Form;
}

namespace placeui {

class CShSeA {
 public:
  // The search dialog's place goes to the host services (IniGetForm,
  // IniPutForm).
  class Events : public ShsSlotEvents, public hostapi::HostServices {
   public:
    // Map units (1/10000 degree) that pz pixels cover on the map.
    virtual void PicztoLHTz(int16_t pz, float& ret) {}
    // Pixels that km kilometres cover on the map.
    virtual void KirotoPicXY(double km, int16_t& ret) {}
  };

  // The host services are the events' own, or the owner's handed down.
  explicit CShSeA(Events& events) : CShSeA(events, events) {}
  CShSeA(Events& events, hostapi::HostServices& host);
  ~CShSeA();

  bool Shs_Search(runtime::ustring_view seatxt, runtime::ustring& rName, int32_t& x, int32_t& y, int16_t& rsxno,
                  int32_t& ritemno, runtime::ustring_view mFontn, float mFonts, uint8_t mFontc);
  int32_t GetList_SeaWord(runtime::ustring_view sstr, std::vector<int16_t>& llsx, std::vector<int32_t>& llsh);
  int32_t GetListIndex(runtime::ustring_view IndexStr, std::vector<int16_t>& llsx, std::vector<int32_t>& llsh);
  int32_t GetListNow(int16_t sxno, int16_t kenno, std::vector<int32_t>& llsh);
  int32_t GetListAll(int16_t sxno, std::vector<int32_t>& llsh);
  int32_t SeaName(runtime::ustring_view sname);
  int16_t NearItemList(int32_t x, int32_t y, int16_t GetSu, std::vector<int16_t>& llsx, std::vector<int32_t>& llsh,
                       bool& InJapan, int16_t msplevel, int16_t msxmax);
  bool NearItem(int32_t x, int32_t y, int32_t& retsno, int32_t& retlno, int32_t& retkyori, float ms_plvofset,
                int16_t msxmax);
  void NearItem_InList(int32_t x, int32_t y, int16_t& RetSxno, int32_t& retsno, int32_t& retlno,
                       bool NowItemselbymap, float ms_plvofset, int32_t orgsu, const std::vector<int16_t>& orgllsx,
                       const std::vector<int32_t>& orgllsh);

  // Drops the built-in set's index; the next word search there builds it.
  void ForgetIndex() {
    index_.Forget();
    nearIndex_.Forget();
  }

  // The dialog of a running Shs_Search (null otherwise), for a host that
  // drives it.
  frmShssel* SearchDialog() const { return selX_ ? selX_->Form() : nullptr; }
  // True while a name search with choice runs (its dialog may be showing).
  bool Busy() const { return selX_ != nullptr; }

 private:
  struct SelRelay;
  std::unique_ptr<CShSeNear> NewNear(int16_t mode, float plevel);
  int16_t Rounded(float v) const;

  Events& events_;
  hostapi::HostServices& host_;
  std::unique_ptr<SelRelay> selRelay_;
  CShsNameIndex index_;
  CShsNearIndex nearIndex_;
  // The workers of the running name search with choice; empty otherwise.
  std::unique_ptr<CShSeName> namX_;
  std::unique_ptr<CShSeSel> selX_;
};

}  // namespace placeui
