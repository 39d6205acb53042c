#pragma once
// CItem: the controller of the property dialog frmItem, for one opening.
// Its owner (CMyData) sets it up, calls Show and reads the outcome.
//
// Page 1 (the data set): shows the set's file name, title and list options
// and on OK writes the title and a rebuilt content comment into the store -
// unless the set may not be edited (ReadOnly): the page then shows its
// fields greyed and OK writes nothing.
// Page 2 (one item): shows and checks the item's fields and on OK writes
// name, reading, position, kind, level, size and code into the store; the
// information text and the three links become the result texts 0..3, which
// the owner fetches after the dialog (GetOpt_otxt) and writes itself. The
// controller never touches a file.
//
// Calling order: page 1 - sx, HelpCont, Show(1, font), ok; page 2 - sx,
// SnoLno, Kari_linos, Kari_linoe (and Kari_pos2), HelpCont, Show(2, font),
// ok, Change, GetOpt_otxt(0..3).
//
// The content comment of page 1 is "<!-- ZARVOCONT" + the list options the
// page sets + the other attributes + " -->". The other attributes are those
// of the old comment that the page does not edit (LISTFIT= and the like,
// kept in their order); the map settings among them (POS=, BAI=, IDOH=,
// KEIW=, HOUI=, FUKAKU=, PROJECTION=, MAPPALFILE=, PALETTE=) are replaced
// by the text the map settings dialog handed back (MapSetRet) when there is
// one, and kept as they were otherwise.
//
// Page 2 checks, in order, with a message box (empty title, OK) and the
// dialog left open: an empty name ("地名  が見つかりません。"), no kind
// chosen ("種別  が見つかりません。"). A set that may not be edited
// (ReadOnly; the built-in gazetteer is one) keeps its records: OK there only
// fills the result texts (the owner decides what to keep of them), and the
// level 0 -> 1 mending at filling is left out.
//
// Line kinds: an item that is a line item at loading edits its point lno
// (the line's first point index + lno). An item that becomes a line item
// on OK takes the provisional indices Kari_linos..Kari_linoe as its first
// and last point; when they lie beyond the store's point table, the table
// grows to Kari_linos + 10 and the first point takes the edited position,
// the last Kari_pos2 (the edited position when none was given), so no
// position is ever written into a point of another line and a dialog that
// does not make a line adds no points.
//
// Service requests of the form (position, colour, file, window position,
// map settings) are raised as Events; unanswered they change nothing.
#include <array>
#include <cstdint>
#include <memory>

#include "hostapi/HostServices.h"
#include "placestore/CShsData.h"
#include "placeui/frmItem.h"
#include "runtime/Strings.h"

namespace placeui {

class CItem : private frmItem::Events {
 public:
  using ustring = runtime::ustring;

  // The dialog's colour and file dialogs and its place go to the host
  // services.
  class Events : public hostapi::HostServices {
   public:
    virtual void Getpos(ustring& sname, int32_t& px, int32_t& py, bool& ok) {}
    virtual void Mapset() {}
  };

  // The host services are the events' own, or the owner's handed down.
  explicit CItem(Events& events) : CItem(events, events) {}
  CItem(Events& events, hostapi::HostServices& host);
  ~CItem() override;

  void setSx(placestore::CShsData* sx) { sx_ = sx; }
  void setMapSetRet(const ustring& text) { mapSetRet_ = text; }
  void setHelpCont(int32_t v) { helpCont_ = v; }
  void Show(int16_t pn, const ustring& fonn, float fons, uint8_t fonc);
  bool ok() const { return ok_; }
  void setPage(int16_t v) { page_ = v; }
  bool Change() const { return change_; }
  void SnoLno(int32_t sno, int16_t lno);
  void setKari_linos(int32_t v) { kariLinos_ = v; }
  void setKari_linoe(int32_t v) { kariLinoe_ = v; }
  // The position the last provisional point takes when the item becomes a
  // line item (see above).
  void setKari_pos2(int32_t x, int32_t y) {
    kariX2_ = x;
    kariY2_ = y;
    hasPos2_ = true;
  }
  void SetOpt_otxt(int16_t nn, const ustring& dd);
  ustring GetOpt_otxt(int16_t nn) const;

  // The dialog while Show runs (null otherwise), for a host that drives it.
  frmItem* Form() const { return fof_.get(); }

  // The attributes of a content comment, each with its leading blank, and
  // the comment page 1 builds from the options text and the old comment.
  static ustring RebuildComment(runtime::ustring_view options, runtime::ustring_view oldComment,
                                runtime::ustring_view mapSetRet);

 private:
  void ReadItem();
  bool Writable() const { return sx_ && !sx_->ReadOnly(); }
  void MakeLineOf(int32_t x, int32_t y);

  // The form's events.
  void Getfont(platform::Form& frm) override;
  void GetPage(int16_t& pp) override { pp = page_; }
  void GetEditOk(bool& dd) override { dd = Writable(); }
  void GetSnoIsReg(bool& ret) override { ret = sx_ && sx_->Tagno() == 0; }
  void Setchange() override { change_ = true; }
  void Setok(bool dd) override { ok_ = dd; }
  void Setkariline() override {}
  void GetFileProp(ustring& fname, ustring& tit, ustring& otxt) override;
  void Getitemshs(ustring& nam, ustring& yom, ustring& ido, ustring& kdo, uint8_t& kub) override;
  void OkFileProp(ustring tit, ustring otxt) override;
  void ShowHelp(int32_t mhwnd) override;
  void okshsprop(bool& ret) override;
  void txtJchange(int16_t index, ustring text) override;
  void IdoKdoSet(ustring& ido, ustring& kdo, bool& ok) override;
  void Mapset() override { events_.Mapset(); }

  Events& events_;
  hostapi::HostServices& host_;
  placestore::CShsData* sx_ = nullptr;
  int16_t page_ = 0;
  bool ok_ = false;
  bool change_ = false;
  int32_t sno_ = 0;
  int16_t lno_ = 0;
  int32_t editedPoint_ = 0;
  bool lineAtLoading_ = false;
  int32_t kariLinos_ = 0, kariLinoe_ = 0;
  int32_t kariX2_ = 0, kariY2_ = 0;
  bool hasPos2_ = false;
  int32_t helpCont_ = 0;
  placestore::ShsItem loaded_;
  placestore::ShsItem edited_;
  std::array<ustring, 4> otxt_;
  ustring mapSetRet_;
  ustring fontName_;
  float fontSize_ = 9;
  uint8_t fontCharset_ = 128;
  std::unique_ptr<frmItem> fof_;
};

}  // namespace placeui
