#pragma once
// CShsAEdit: the item-editing commands of the place-name manager - delete,
// append and move items and line points, the item and file property
// dialogs, opening an item's link, and dropped files. The manager owns one
// and hands it its requests 56..60, 79 and 81, the popup's editing rows
// (MYDAT, PPROP, PEXEC1..3) and the map mouse action Itemadd_mouse.
//
// The commands never change a record themselves: each edit runs in a fresh
// CMyData for the set concerned, created for the command and released when
// it returns (request 81 reaches the one running meanwhile). The commands
// choose set, item and map positions, keep the selection up to date,
// refresh the result list and ask for a redraw, all through Owner.
//
// Answers and notices as the manager's requests have them:
//  - 56 ItemDelete: the selected item (or line point) of the current set,
//    after the question; with no item selected nothing happens;
//  - 57 ItemAppend: a point after the selected point of a line, or a new
//    item at the selected item's position; with no item selected nothing
//    happens (no busy notices); with a point selected the item dialog of the
//    selection follows;
//  - 58 ItemLinkOpen (pval = link 1..3): the link, else the first image of
//    the information text, else the item dialog;
//  - 59 ItemProperty, 79 ListItemProperty (only with rows in the list), 60
//    FileProperty (redraw 114 whatever the outcome);
//  - 81: the map settings text for the open dialog.
// Every request answers 0. An edit that was accepted runs the after-edit
// refresh: the result list shows the item's group, the list row and the
// selection are brought together, ItemChange is raised and redraw 107 asked
// for. ItemAppendAt is framed by the busy notices 112 and 111; the mouse
// action always asks for redraw 107.
//
// Opening a link: only a web address (http, https) or an existing document
// that is no program goes to the desktop's opener (hostkit::WinShell,
// argument vector, no shell). A relative name is taken in the folder of the
// set's save name and may not climb out of it; without a folder it is not
// opened. A link is never run as a command. A leading "file://" is dropped.
// What cannot be opened is not reported.
#include <cstdint>
#include <functional>
#include <memory>

#include "placestore/CShsData.h"
#include "placeui/CMyData.h"
#include "runtime/Strings.h"

namespace platform {
class DataObject;
class Form;
}  // namespace platform

namespace placeui {

class CShsAEdit : private CMyData::Events {
 public:
  using ustring = runtime::ustring;

  // What the commands need of the manager, and the host services (the
  // owner's own, or the host's handed down by the manager).
  class Owner : public hostapi::HostServices {
   public:
    virtual ~Owner() = default;
    // The store of slot s (null for a free slot).
    virtual placestore::CShsData* Store(int16_t s) = 0;
    // The selection.
    virtual int16_t sxno() const = 0;
    virtual int32_t Itemno() const = 0;
    virtual int16_t Lineno() const = 0;
    virtual void setItemno(int32_t n) = 0;
    virtual void setLineno(int16_t p) = 0;
    // Raised events of the control.
    virtual void PicXYtoLht(int32_t& px, int32_t& py) {}
    virtual void SetMapremake(int16_t dd) {}
    virtual void Getpos(ustring& sname, int32_t& px, int32_t& py, bool& ok) {}
    // The manager's own parts.
    virtual void GetFont(ustring& fontn, float& fonts, uint8_t& fontc) {}
    virtual void List_GroupOfItem(int32_t item, int16_t set) {}
    virtual void Lview_ReadSelected(int16_t set, int32_t item, int32_t point) {}
    virtual void RaiseItemChange() {}
    virtual int32_t ListRowCount() { return 0; }
    virtual void RefreshHostForm() {}
    // Rewrites the working copy of set sxno and reads it back.
    virtual void MakeHtml(placestore::CShsData& msx, int16_t sxno, const ustring& fname, const ustring& title,
                          const ustring& kencontstr) {}
    virtual void SetReload(int16_t s, const ustring& text) {}
  };

  // Starts the desktop's opener for a link (a web address or a document
  // name) with the folder relative names are taken in; answers whether it
  // started one.
  using Opener = std::function<bool(const ustring& target, const ustring& folder)>;

  explicit CShsAEdit(Owner& owner) : CShsAEdit(owner, owner) {}
  CShsAEdit(Owner& owner, hostapi::HostServices& host);
  ~CShsAEdit() override;

  // Requests 56..60, 79 and 81 (pval's low 16 bits count); every one
  // answers 0, any other number too, doing nothing.
  int16_t Request(int16_t shu, int32_t pval, const ustring& pstr);
  static bool Handles(int16_t shu);

  void ItemDelete();
  void ItemAppend();
  void ItemLinkOpen(int16_t n) { ItemLinkOpenSx(owner_.sxno(), n); }
  void ItemProperty() { ItemPropertySx(owner_.sxno()); }
  void FileProperty() { FilePropertyOfSet(owner_.sxno()); }
  void ListItemProperty();
  void MyData_MapSetRet(const ustring& text);

  // shift: 1 Shift, 2 Ctrl, 4 Alt (added); mPx, mPy the picture point of
  // the mouse-up; mdrag non-zero after a drag.
  void Itemadd_mouse(int16_t shift, int32_t mPx, int32_t mPy, int16_t mdrag);
  void OleDd(int32_t x, int32_t y, const platform::DataObject& data, const ustring& fname);
  void ItemAddAtPoint(int16_t s, int32_t x, int32_t y);
  void ItemPropertyPop(int16_t s) { ItemPropertySx(s); }
  void ItemLinkOpenSx(int16_t s, int16_t n);
  void FilePropertyOfSet(int16_t s);

  // The edit in progress (null between commands), for a host that drives
  // its dialog.
  CMyData* Editing() const { return myX_.get(); }
  void setOpener(Opener opener) { opener_ = std::move(opener); }

 private:
  struct Edit;
  void ItemPropertySx(int16_t s);
  void ItemAppendAt(int16_t s, int32_t x, int32_t y, int32_t x2, int32_t y2, bool onmap);
  void EditPointPair(int32_t x, int32_t y, int32_t& px, int32_t& py, int32_t& qx, int32_t& qy);
  void AfterItemEdit(int16_t s);

  // The edit object's events.
  void Getpos(ustring& sname, int32_t& px, int32_t& py, bool& ok) override { owner_.Getpos(sname, px, py, ok); }
  void GetFont(ustring& fontn, float& fonts, uint8_t& fontc) override { owner_.GetFont(fontn, fonts, fontc); }
  void MakeHtml(placestore::CShsData& msx, int16_t sxno, const ustring& fname, const ustring& title,
                const ustring& kencontstr) override {
    owner_.MakeHtml(msx, sxno, fname, title, kencontstr);
  }
  void Mapset() override;

  Owner& owner_;
  hostapi::HostServices& host_;
  Opener opener_;
  std::unique_ptr<CMyData> myX_;
  placestore::CShsData* editing_ = nullptr;  // the set of the edit in progress
};

}  // namespace placeui
