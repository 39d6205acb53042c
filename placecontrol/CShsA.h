#pragma once
// CShsA: the place-name manager, the one object behind the place-name
// control. It owns the table of data sets (slot 0 the built-in gazetteer,
// slots 1..100 the user's lists), the selection and autorun clock, the
// result list, the search object, the contents tree and the popup, and it
// answers the host's queries, requests (51..86) and map steps. Everything it
// needs of the host comes through its Events, one to one the control's
// events; every by-reference parameter carries the host's answer back.
//
// Life: made with the control (nothing set, every slot free), Init0 (host
// objects, settings, slot 0 made, contents tree), Init1 (gazetteer read into
// slot 0; answers True even without one), then anything, then Term (writes
// the settings; closes nothing). Through the interface, a host object of
// another class than Init0's rows name is refused (error 13) before Init0
// runs, so nothing is kept or read.
//
// Slots and numbers. A slot number outside 0..100, or a free slot, answers
// the empty value (0, False, "") and changes nothing, wherever a member
// takes one; item, group and point numbers are the store's to check (it
// answers empty values outside its arrays). Item numbers are 32-bit
// throughout, request 86 included.
//
// Selection announcements. Setting sxno, Itemno, Lineno goes through the
// clock (CItemno), which announces a new item number; on top of that the
// manager announces a selection whose slot changed while its item number
// did not (the same number in another set, or the slot alone), once the
// whole (slot, item, point) is set, so that hosts tracking the slot hear
// of it. Each announcement is ItemChange, then ItemChange2.
//
// Name-list entries carry ShsItemKey keys (placestore/ShsItemKey.h), which
// stay apart for sets of any size; requests 82 and 83 decode them.
//
// Settings (HOLD/LoadPass, USERDATA/UserDataFile, AUTORUN/Autorun2,
// LineAutorun, AutorunTime) go through IniGet/IniPutStr; a value that does
// not convert leaves the field as it was, silently for a type mismatch
// (error 13), with error report 102 "initfile" for any other error.
//
// Errors never stop the manager where the behaviour says a step goes on
// (the autorun step, the settings); elsewhere a runtime::Error reaches the
// caller. The list-file requests (61..63, 65, 66, 68, 69, 73, 76, 77, 85) go
// to the manager's FileSide. The manager makes its own, the list-file side
// beside it (ShsFileLife), which carries out the list-file requests and
// the two steps of a reload; setFileSide puts another side in its place
// (none: back to its own). The editing requests (56..60, 79, 81), the
// popup's rows MYDAT, PPROP and PEXEC1..3 and Itemadd_mouse go to the
// item-editing commands (placeui/CShsAEdit), whose working-copy rewrites
// the manager's own list-file side writes and reads back; a new list (61)
// opens its file property dialog.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "hostapi/HostServices.h"
#include "hostapi/ZarvoGnTable.h"
#include "placestore/CItemno.h"
#include "placestore/CShsData.h"
#include "runtime/Array.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace platform {
class Form;
class ImageList;
class ListView;
class Node;
class PictureBox;
class TreeView;
}  // namespace platform
namespace placeui {
class CShsAEdit;
class CShSeA;
class CShsList;
class CShsPop;
class CfmTview;
}  // namespace placeui

namespace placestore {
class CShsFSys;
}  // namespace placestore

namespace placecontrol {

// The store's classes the manager works with.
using placestore::CItemno;
using placestore::CShsData;
using placestore::CShsFSys;

// What the timer members keep between timer steps (all 0 at start).
struct FollowState {
  int16_t saveAsFilter = 0;
  int32_t autorunRow = 0;  // a result list holds more than 32,767 rows
  int32_t lastSet = 0;
  int32_t lastItem = 0;
  int32_t lastSetSize = 0;
  int16_t lastPoint = 0;
  int16_t lastPointCount = 0;
  int32_t lastShownItem = 0;
  int16_t popupCountdown = 0;
};

class CShsA {
 public:
  using ustring = runtime::ustring;
  static constexpr int16_t kMaxSlot = 100;

  // The control's events, as its table's rows declare them
  // (hostapi/ZarvoGnTable.h): its own events, then the host services, which
  // the manager hands down to the parts it makes (the searches, the
  // item-editing commands and their dialogs) for them to call directly.
  class Events : public hostapi::HostServices {
   public:
    using ustring = runtime::ustring;
    ZARVO_GN_OWN_EVENTS(ZARVO_EVENT_VIRTUAL)
  };

  // The list-file side (opening, reloading, saving and closing lists).
  // Each request answers as its table says; the default does nothing and
  // answers 0.
  class FileSide {
   public:
    virtual ~FileSide() = default;
    virtual int16_t Request(CShsA& manager, int16_t shu, int32_t& pval, ustring& cmdstr) { return 0; }
    // Closing set n (-1: the person cancelled, nothing closed) and reading
    // a file or list request into a set, as a reload does them.
    virtual int16_t Sx_Close(CShsA& manager, int16_t n) { return 0; }
    virtual void z_FileRead_main(CShsA& manager, const ustring& text) {}
  };

  explicit CShsA(Events& events);
  ~CShsA();
  CShsA(const CShsA&) = delete;
  CShsA& operator=(const CShsA&) = delete;

  void setFileSide(FileSide* side) { fileSide_ = side ? side : lists_.get(); }

  // ---- Life -------------------------------------------------------------------
  void Init0(platform::Form* fm, const ustring& zarvodir, platform::PictureBox* johopic, platform::TreeView* Tview,
             platform::ListView* lview, platform::ImageList* imlItem, int32_t& Sfonth, const ustring& Jfname,
             const ustring& wfname, const ustring& mfname, const ustring& treefname);
  bool Init1(int16_t doeve);
  void Term();

  // ---- Slots --------------------------------------------------------------------
  bool Shon(int16_t dd) const;
  int16_t maxsu() const { return kMaxSlot; }
  bool OpenfileFull() const;
  // The lowest free slot with a new store (Tagno = slot); -1 when full.
  int16_t Sx_Alloc();
  // The lowest used slot whose set was opened under exactly that name; 0
  // for none.
  int16_t Sx_FindFile(runtime::ustring_view name) const;
  // Frees slot n (never 0); answers the highest used slot of 1..100, or 0.
  int16_t Sx_Release(int16_t n);
  // The store in slot n; null for a free slot or one outside 0..100.
  CShsData* Slot(int16_t n) const;
  // Puts store s (Tagno becomes n) into slot n of 1..100, used or free, and
  // answers the store it replaced (null for a free slot). Outside 1..100 it
  // changes nothing and answers s.
  std::unique_ptr<CShsData> Sx_Put(int16_t n, std::unique_ptr<CShsData> s);
  // The open slots among 1..100.
  int16_t OpenSetCount() const;

  // ---- Settings, errors, in-map flags -----------------------------------------------
  void IniRead() { initfile(u"READ"); }
  void initfile(const ustring& mode);
  void ErrReport(int32_t number, const ustring& routine);
  void InMap_Refresh();
  void InMap_SetTopl(int16_t n);
  const ustring& LoadPass() const { return loadPass_; }
  void setLoadPass(const ustring& v) { loadPass_ = v; }
  const ustring& UserDataFile() const { return userDataFile_; }
  const ustring& ProgramFolder() const { return zarvodir_; }
  platform::Form* HostForm() const { return form_; }
  // What the list-file side works with: the host's events, the searches,
  // the host's list view (may be missing).
  Events& HostEvents() const { return events_; }
  placeui::CShSeA& Search() const { return *seseX_; }
  platform::ListView* Lview() const { return lview_; }

  // ---- Query set (sd_Xno) -------------------------------------------------------------
  void sd_Xno(int32_t v) { querySet_ = v; }
  void sd_Sno(int32_t v);
  void sd_Lno(int32_t v);
  int16_t sd_GrpSta() const;
  int16_t sd_GrpEnd() const;
  uint8_t sd_KenTopLayer(int16_t kno) const;
  bool sd_GrpInMap(int16_t kno) const;
  bool sd_KenDisable(int16_t kno) const;
  ustring sd_KenDatFname(int16_t kno) const;
  int32_t sd_KenStaSno(int16_t kno) const;
  int32_t sd_KenEndSno(int16_t kno) const;
  ustring sd_KenName(int16_t kno) const;
  uint8_t sd_ShsKubun(int32_t sno) const;
  ustring sd_Grpname(int32_t sno) const;
  int32_t sd_CodeShsno(int32_t code) const;
  ustring sd_ShsMin() const;
  ustring sd_ShsMax() const;
  uint8_t sd_Plevel() const;
  uint8_t sd_Kubun() const;
  ustring sd_Name() const;
  ustring sd_Yomi() const;
  int32_t sd_Code() const;
  float sd_Vsize() const;
  int32_t sd_Px() const;
  int32_t sd_Py() const;
  int32_t sd_PxReal() const;
  int32_t sd_PyReal() const;
  int32_t sd_Linex() const;
  int32_t sd_Liney() const;

  // ---- Name lists: names(0..count-1) set, names(count) left, the answer count --------
  int32_t Shs_ListSelect(int16_t kno, runtime::Array<ustring>& names);
  int32_t Shs_ListSearch(const ustring& SeaWord, runtime::Array<ustring>& names);
  int32_t Shs_ListNear(int32_t px, int32_t py, int16_t maxsu, bool InJapan, runtime::Array<ustring>& names);

  // ---- Selection and what the host hands over -----------------------------------------
  int16_t sxno() const { return inoX_.sxno(); }
  void setSxno(int16_t v);
  int32_t Itemno() const { return inoX_.Itemno(); }
  void setItemno(int32_t v);
  int16_t Lineno() const { return inoX_.Lineno(); }
  void setLineno(int16_t v);
  // Sets slot, item and point in this order, then announces a changed slot.
  void Select(int16_t slot, int32_t item, int16_t point);
  const ustring& CboNewFile() const { return cboNewFile_; }
  void setCboNewFile(const ustring& v) { cboNewFile_ = v; }
  void setMouseDownXS(int32_t v) { mouseDownX_ = v; }
  void setMouseDownYS(int32_t v) { mouseDownY_ = v; }
  bool MouseMovePosS(int32_t xx, int32_t yy);
  bool SelectedOnMap() const { return selectedOnMap_; }

  // ---- Requests 51..86 ------------------------------------------------------------------
  int16_t Command(int16_t shu, int32_t& pval, ustring& cmdstr);

  // ---- Nearest item, near and search queries ---------------------------------------------
  bool Onread() const;
  void MapMouseNormal(float mPlvofset);
  bool Shs_Near(int32_t px, int32_t py, int32_t& sno);
  int16_t Shs_NearList(int32_t px, int32_t py, runtime::Array<int16_t>& llsx, runtime::Array<int32_t>& llsh,
                       int16_t maxsu, bool InJapan);
  // The count is 16-bit; llsx and llsh hold that many entries (at most
  // 32,767, the first of the matches).
  int16_t Shs_SearchList(const ustring& sstr, runtime::Array<int16_t>& llsx, runtime::Array<int32_t>& llsh);
  bool Shs_Search(const ustring& seatxt, ustring& sname, int32_t& px, int32_t& py, int16_t& sxno,
                  int32_t& Itemno);
  bool GetPosbyContStr(const ustring& ifs, int32_t& px, int32_t& py);
  int16_t NearListAtPopup(int16_t maxn, std::vector<int16_t>& llsx, std::vector<int32_t>& llsh, bool& InJapan,
                          int16_t level);

  // ---- Item arrays for drawing -----------------------------------------------------------
  int32_t SHS_Listllsh(runtime::Array<int32_t>& llsh);
  void SHS_Getllsh(int16_t lsu, runtime::Array<int32_t>& llsh, runtime::Array<uint8_t>& kub,
                   runtime::Array<int32_t>& pxr, runtime::Array<int32_t>& pyr, runtime::Array<uint8_t>& plv,
                   runtime::Array<int32_t>& code, runtime::Array<float>& vsize);
  void SHS_GetLineXY(int32_t lsta, int32_t lend, runtime::Array<int32_t>& lipx, runtime::Array<int32_t>& lipy);
  // The positions of the result list's rows: as many as the 16-bit count,
  // the first 32,767 rows of a longer list.
  int16_t GetListPos(runtime::Array<int32_t>& lipx, runtime::Array<int32_t>& lipy, uint8_t& topkub);

  // ---- Map follow and autorun ------------------------------------------------------------
  void Timer_Mapout(int16_t Startup_st, int16_t Mapremake, float mFukaku, int32_t& mSbnowx, int32_t& mSbnowy,
                    int16_t& MapRemakeNo, int16_t& mKenonly, int32_t MapscW, int32_t MapscH);
  void Timer_autorun(const ustring& pstr);
  void ListStep(int16_t pval, const ustring& pstr);
  const FollowState& Follow() const { return follow_; }
  void setSaveAsFilter(int16_t v) { follow_.saveAsFilter = v; }

  // ---- Result list and autorun properties ------------------------------------------------
  bool PrevListOk() const;
  bool NextListOk() const { return PrevListOk(); }
  void List_GroupOfItem(int32_t item, int16_t set);
  void Lview_OneSet(int32_t n, const std::vector<int32_t>& llsh, int32_t item, int16_t set, const ustring& title);
  void Lview_AllSet(int32_t n, const std::vector<int16_t>& llsx, const std::vector<int32_t>& llsh, int32_t item,
                    const ustring& title);
  void Lview_Remake(int32_t item);
  void Lview_Fill();
  void Lview_ReadSelected(int16_t set, int32_t item, int32_t point);
  bool Autorun() const { return inoX_.Autorun(); }
  void setAutorun(bool v);
  bool AutorunLine() const { return inoX_.AutorunLine(); }
  void setAutorunLine(bool v);
  int16_t AutorunTime() const { return inoX_.AutorunTime(); }
  void setAutorunTime(int16_t v) { inoX_.setAutorunTime(v); }
  void MenuFileStrs(runtime::Array<ustring>& arr) const;
  void GetMenu_Layer(runtime::Array<ustring>& lay) const;
  void Sx_Change(int16_t slot);
  placeui::CShsList& List() const { return *shliX_; }
  CItemno& Clock() { return inoX_; }

  // ---- Popups and the information pane ---------------------------------------------------
  void PicPopInit(platform::PictureBox* picPop, platform::PictureBox* mappop);
  void PopupCreate();
  void PopupClose();
  bool picpopV() const { return popupShown_; }
  placeui::CShsPop* popX() const { return poX_.get(); }
  void Pop_Show_Menu(int32_t X, int32_t y, int16_t sxno, int32_t Itemno);
  void PicPopMain(int16_t mode, int16_t Button, float X, float y, int16_t Plvofset);
  void PicPopTimer(int16_t timint, bool picpopmousest);
  void InfoPaneShow(int16_t scroll);

  // ---- Reload (request 64) ----------------------------------------------------------------
  // Closes set n and reads text again, keeping the selection's item and
  // point. The list-file side puts the reread set back into slot n
  // (ReloadSlot) when it is free; should a side put it elsewhere, the
  // selection follows it to wherever it landed (the slot whose set was
  // opened under text, or under the old set's name). Answers 0.
  int16_t SetReload(int16_t n, const ustring& text);
  bool reloading() const { return reloading_; }
  // True while a modal dialog of the control runs over the sets (an edit or
  // property dialog and its questions, the search dialog, a question of the
  // list-file side). The event loop runs on under it; a request that would
  // replace or close a set meanwhile waits: a load is kept as the pending
  // text for the timer step after the dialog, the others do nothing.
  bool SetsHeld() const;
  // Marks a dialog of the list-file side for as long as it lives.
  struct DialogScope {
    CShsA& m;
    explicit DialogScope(CShsA& manager) : m(manager) { ++m.dialogs_; }
    ~DialogScope() { --m.dialogs_; }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;
  };
  int16_t ReloadSlot() const { return reloadSlot_; }

  // ---- Browsing requests ----------------------------------------------------------------
  void Litem_MouseMove(float X, float y);
  void Titem_Expand(platform::Node* mNode);
  // A click on a contents-tree node. A group node's children are the items
  // of that group of the built-in set (slot 0), whatever set is current: the
  // tree's group nodes ("TD <n>", tag "zar://<name>+kno=<n>") are made from
  // the built-in gazetteer's groups alone, so no other set has the group.
  ustring Titem_NodeClick(platform::Node* node);
  void ListHeadClick(const ustring& header);
  void ListRowSelect(int32_t row);
  void SysItemSelect(int32_t item);
  void Itemadd_mouse(int16_t shift, int32_t mPx, int32_t mPy, int16_t mdrag);
  // The item-editing commands (requests 56..60, 79, 81, the popup's editing
  // rows and the map mouse action go there).
  placeui::CShsAEdit& Editor() const { return *edit_; }

 private:
  struct Relay;
  // The routing of the requests (the table in Command): who carries a
  // request out, and what it does while a dialog runs over the sets.
  enum class By : uint8_t {
    Manager,  // the manager's own member (run)
    Editor,   // the item-editing commands
    Lists,    // the list-file side
    NewList,  // the list-file side; a set it opens then asks for its properties
  };
  enum class Held : uint8_t {
    Runs,   // runs all the same
    Waits,  // does nothing: it would replace or close a set
    Pends,  // does nothing, and its text is left as the pending text
  };
  using Request = int16_t (CShsA::*)(int32_t& pval, ustring& cmdstr);
  struct RequestRow {
    int16_t shu;
    By by;
    Held held;
    Request run = nullptr;
  };

  CShsData* QuerySet() const;
  void FillNames(int32_t count, const std::vector<int16_t>& slots, const std::vector<int32_t>& items,
                 runtime::Array<ustring>& names) const;
  void MarkCurrentSetInMap();
  void RaiseItemChange();
  void RaiseLineChange();
  void AnnounceSlotChange();
  void Remake(int16_t code);
  int16_t ListSortType() const;
  // A picked popup row: its parameter and value, where the row lay (map
  // picture units) and the level offset of the pick.
  struct Pick {
    ustring param;
    int16_t value = 0;
    double x = 0, y = 0;
    int16_t level = 0;
  };
  using PopupAction = void (CShsA::*)(const Pick& pick);
  struct PopupRow {
    std::u16string_view word;
    PopupAction run;
  };
  static const std::vector<PopupRow>& PopupActions();
  void PopupPick(float X, float y, int16_t Plvofset);
  placeui::CShsPop& NewPopup();
  void PpExec(const Pick& p);
  void PpEngines(const Pick& p);
  void PpNearList(const Pick& p);
  void PpNearItems(const Pick& p);
  void PpNearGroups(const Pick& p);
  void PpPending(const Pick& p);
  void PpItem(const Pick& p);
  void PpAddItem(const Pick& p);
  void PpSearch0(const Pick& p) { Lookup(0, p); }
  void PpSearch1(const Pick& p) { Lookup(1, p); }
  void PpSearch2(const Pick& p) { Lookup(2, p); }
  void PpPostal(const Pick& p);
  void PpPostCode(const Pick& p) { Lookup(10, p); }
  void PpAreaCode(const Pick& p) { Lookup(11, p); }
  void Lookup(int32_t pval, const Pick& p);

  // The requests the manager answers itself.
  int16_t RqInMap(int32_t&, ustring&);
  int16_t RqPopupCreate(int32_t&, ustring&);
  int16_t RqPopupClose(int32_t&, ustring&);
  int16_t RqListStep(int32_t& pval, ustring& cmdstr);
  int16_t RqAutorun(int32_t& pval, ustring& cmdstr);
  int16_t RqSortType(int32_t& pval, ustring&);
  int16_t RqSortKey(int32_t& pval, ustring&);
  int16_t RqInfoPane(int32_t& pval, ustring&);
  int16_t RqSetChange(int32_t& pval, ustring&);
  int16_t RqHeadClick(int32_t&, ustring& cmdstr);
  int16_t RqRowSelect(int32_t& pval, ustring&);
  int16_t RqKeyX(int32_t& pval, ustring& cmdstr);
  int16_t RqKeyY(int32_t& pval, ustring& cmdstr);
  int16_t RqPending(int32_t&, ustring& cmdstr);
  int16_t RqSysItem(int32_t& pval, ustring&);
  int16_t RqFileSide(int16_t shu, int32_t& pval, ustring& cmdstr);
  int16_t RqReload(int32_t&, ustring& cmdstr) { return SetReload(sxno(), cmdstr); }
  int16_t RqKeyPos(int32_t key, bool y, ustring& cmdstr);

  Events& events_;
  std::unique_ptr<Relay> relay_;
  std::unique_ptr<FileSide> lists_;
  struct EditOwner;
  std::unique_ptr<EditOwner> editOwner_;
  std::unique_ptr<placeui::CShsAEdit> edit_;
  FileSide* fileSide_ = nullptr;

  CItemno inoX_;
  std::unique_ptr<placeui::CShsList> shliX_;
  std::unique_ptr<placeui::CShSeA> seseX_;
  std::unique_ptr<placeui::CfmTview> tree_;
  std::unique_ptr<CShsFSys> sfsX_;
  std::unique_ptr<placeui::CShsPop> poX_;

  std::array<std::unique_ptr<CShsData>, kMaxSlot + 1> slots_;
  int32_t querySet_ = 0;
  runtime::Array<ustring> patterns_;

  platform::Form* form_ = nullptr;
  platform::PictureBox* johopic_ = nullptr;
  platform::TreeView* tview_ = nullptr;
  platform::ListView* lview_ = nullptr;
  platform::ImageList* imlItem_ = nullptr;
  platform::PictureBox* picPop_ = nullptr;
  platform::PictureBox* mapPic_ = nullptr;
  bool popupShown_ = false;
  bool reloading_ = false;
  int dialogs_ = 0;  // dialogs of the list-file side running (DialogScope)
  int16_t reloadSlot_ = 0;

  ustring zarvodir_;
  ustring fontName_;
  float fontSize_ = 9;
  int16_t fontCharset_ = 128;
  ustring cboNewFile_;
  ustring userDataFile_;
  ustring loadPass_;
  int32_t mouseDownX_ = 0, mouseDownY_ = 0;
  int32_t mouseX_ = 0, mouseY_ = 0;
  bool selectedOnMap_ = false;
  // The slot of the last ItemChange raised (the manager's own slot check).
  int16_t announcedSlot_ = 0;
  // Nesting of Select: the slot check runs once the outermost one is done.
  int selecting_ = 0;
  FollowState follow_;
};

}  // namespace placecontrol
