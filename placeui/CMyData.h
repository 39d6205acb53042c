#pragma once
// CMyData: one edit of the user on one data set - the file properties,
// moving an item or a line point, deleting an item or a line point, the
// item properties, appending a new item or a line point, and a dropped
// file turned into an item. The manager makes one for each editing command,
// sets sx and calls one action.
//
// It changes the record store directly, asks its questions in message
// boxes (empty title; texts exact, "[" and "]" part of them) and runs the
// property dialog through CItem. It never writes a file: when the working
// copy has to follow a change it raises MakeHtml (the owner rewrites the
// working copy and reads it back, renumbering the items), otherwise it marks
// the set changed (DataChange) for the next save.
//
//   action                       store                      working copy       mark
//   file property OK             title, content comment     MakeHtml           DataChange
//   item dialog OK (changed)     item fields, texts, links  MakeHtml           DataChange
//   built-in item dialog OK      information text, links    -                  SysDataChange
//   delete item                  deleted mark (kind 1)      MakeHtml           DataChange
//   delete/move/add a point      point table or position    -                  DataChange
//   new item / dropped file      new entry, then the dialog MakeHtml on OK     DataChange on OK
//
// A set that may not be edited (ReadOnly; the built-in gazetteer is one)
// refuses every change without a message: appending, dropped files, moving
// and deleting answer false or do nothing, and the file page writes
// nothing. Only the information texts and links of built-in items can be
// changed, through the item dialog (kept for the system link file).
// Deleting asks about items of the set only (1..Shsmax, not deleted) and
// about points of the line only.
//
// Errors: MydataAppend reports a failing step as Command(102, number,
// "MydataAppend") and answers false (a failure never counts as a consent or
// an added item; a new entry it leaves behind is marked deleted).
// MydataFileOle passes over error 53 and reports any other as Command(102,
// number, "FileOledd"). The other actions let an error reach their caller.
//
// The information text of an item is written back only when the dialog's
// text differs from the plain text it showed, so markup the dialog cannot
// show (images, anchors) survives an OK that did not touch it.
#include <cstdint>
#include <memory>

#include "placestore/CShsData.h"
#include "placeui/CItem.h"
#include "runtime/Strings.h"

namespace platform {
class DataObject;
class Form;
}  // namespace platform

namespace placeui {

class CMyData : private CItem::Events {
 public:
  using ustring = runtime::ustring;

  // Error reports (Command 102) and the dialog's colour and file dialogs
  // and place go to the host services.
  class Events : public hostapi::HostServices {
   public:
    virtual void Getpos(ustring& sname, int32_t& px, int32_t& py, bool& ok) {}
    virtual void GetFont(ustring& fontn, float& fonts, uint8_t& fontc) {}
    virtual void MakeHtml(placestore::CShsData& msx, int16_t sxno, const ustring& fname, const ustring& title,
                          const ustring& kencontstr) {}
    virtual void Mapset() {}
  };

  // The host services are the events' own, or the owner's handed down.
  explicit CMyData(Events& events) : CMyData(events, events) {}
  CMyData(Events& events, hostapi::HostServices& host);
  ~CMyData() override;

  void setSx(placestore::CShsData* sx) { sx_ = sx; }
  void Set_HelpCont(int32_t& helpfileprop, int32_t& helpitemprop, int32_t& helpmapprop);
  void File_Property(int16_t sxno);
  // Moves item sno (point lno of a line item) to (px, py); keycont 0 asks
  // first.
  void Poschn(int32_t& sno, int16_t& lno, int32_t px, int32_t py, int16_t& keycont);
  bool Itemdel(int16_t sxno, int32_t sno, int16_t lno);
  bool ItemProperty(int16_t sxno, int32_t sno, int16_t lno);
  // lineadd: 2 always a new item, -1 a point without a question, 0 decide
  // (see the .cpp); onmap non-zero for a point given on the map. mSno and
  // mLno come back as the item and point the selection is to show.
  bool MydataAppend(int16_t sxno, int32_t px, int32_t py, int32_t px2, int32_t py2, uint8_t kubun, int32_t& mSno,
                    int16_t& mLno, int16_t lineadd, int16_t onmap);
  void MydataFileOle(const platform::DataObject& data, int16_t sxno, int32_t px, int32_t py);
  // Hands the map settings text to the open dialog (only while one is).
  void MapSetRet(const ustring& text);

  // The dialog controller while a dialog is open, for a host that drives it.
  CItem* Dialog() const { return oX_.get(); }

 private:
  bool ItemDialog(bool isNew, int16_t sxno, int32_t sno, int16_t lno, const ustring& title, const ustring& fname);
  void KariLineSet(bool isNew, int32_t sno);
  void MarkDeleted(int32_t n);
  bool Ask(const ustring& prompt, int buttons, int yes);
  bool Writable() const { return sx_ && !sx_->ReadOnly(); }
  void Report(int number, const char16_t* routine);
  void AskFont();

  // The dialog's events.
  void Getpos(ustring& sname, int32_t& px, int32_t& py, bool& ok) override { events_.Getpos(sname, px, py, ok); }
  void Mapset() override { events_.Mapset(); }

  Events& events_;
  hostapi::HostServices& host_;
  placestore::CShsData* sx_ = nullptr;
  int32_t helpFile_ = 0, helpItem_ = 0, helpMap_ = 0;
  int32_t kariLinos_ = 0, kariLinoe_ = 0;
  int32_t px_ = 0, py_ = 0, px2_ = 0, py2_ = 0;
  bool appended_ = false;
  ustring fontName_;
  float fontSize_ = 9;
  uint8_t fontCharset_ = 128;
  std::unique_ptr<CItem> oX_;
};

}  // namespace placeui
