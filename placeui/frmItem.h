#pragma once
// frmItem: the window of the property dialog - page 1 "File Property" (the
// title and list options of a data set) or page 2 "Item Property" (one
// place item). Its controller (CItem) makes one for each opening and shows
// it modally.
//
// The form knows no data set. It asks the controller through Events for
// every value and hands every result back the same way; on its own it
// decides only the layout, the lists of its choice boxes, which rows a kind
// shows, and which action raises which event. While the controller answers
// Getitemshs it fills the kind, level, size, code, link and information
// boxes itself (it reaches them through the accessors below).
//
// Control arrays: element 0 of fraO, lblT, txtJ, cboK, cmdK and cmdB is
// built with the form and hidden; loading adds the other elements a page
// needs (Control::LoadElement) in the container of element 0, the fields
// inside frame 0. An element that was not loaded is error 340.
//
// Layout unit: one cell is the size of "88" in the form's font; positions
// are left, top, width, height in cells inside the control's container
// (page tables in frmItem.cpp). Combo boxes keep their own height.
//
// The ready flag is off while the form loads and while it writes the
// latitude and longitude boxes after a position answer; text-box changes
// raise nothing while it is off. A selection in a choice box is reported as
// a change on page 2 also while the page is filled.
//
// Loading goes on past a step that fails; the form always opens. Only page 1
// OK, page 2 OK and Cancel tell the controller the outcome; the close box
// only stores the window position ("Opt").
#include "hostapi/HostServices.h"
#include <cstdint>
#include <map>
#include <memory>

#include "platform/ComboBox.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/TextBox.h"
#include "runtime/Strings.h"

namespace placeui {

class frmItem : public platform::Form {
 public:
  using ustring = runtime::ustring;

  // The form's events, in their order (arguments by reference unless they
  // are passed by value).
  class Events {
   public:
    virtual ~Events() = default;
    virtual void Getfont(platform::Form& frm) {}
    virtual void GetPage(int16_t& pp) {}
    virtual void GetEditOk(bool& dd) {}
    virtual void GetSnoIsReg(bool& ret) {}
    virtual void Setchange() {}
    virtual void Setok(bool dd) {}
    virtual void Setkariline() {}
    virtual void GetFileProp(ustring& fname, ustring& tit, ustring& otxt) {}
    virtual void Getitemshs(ustring& nam, ustring& yom, ustring& ido, ustring& kdo, uint8_t& kub) {}
    virtual void OkFileProp(ustring tit, ustring otxt) {}
    virtual void ShowHelp(int32_t mhwnd) {}
    virtual void okshsprop(bool& ret) {}
    virtual void txtJchange(int16_t index, ustring text) {}
    virtual void IdoKdoSet(ustring& ido, ustring& kdo, bool& ok) {}
    virtual void Mapset() {}
  };

  // System colours the page uses.
  static constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
  static constexpr int32_t kWindowBackground = static_cast<int32_t>(0x80000005);
  static constexpr int32_t kMiddleGrey = 8421504;

  // The colour and file dialogs and the window's place ("Opt") come from
  // the host services.
  frmItem(Events& events, hostapi::HostServices& host);
  ~frmItem() override;

  // The elements of the control arrays (error 340 for one not loaded).
  platform::Frame& fraO(int i) const;
  platform::Label& lblT(int i) const;
  platform::TextBox& txtJ(int i) const;
  platform::ComboBox& cboK(int i) const;
  platform::CommandButton& cmdK(int i) const;
  platform::CommandButton& cmdB(int i) const;
  bool HasElement(runtime::ustring_view array, int i) const;
  platform::TextBox txtM;

  int16_t Page() const { return page_; }
  bool Ready() const { return ready_; }

  // The first entry of box whose trimmed text equals the trimmed value is
  // selected; none equal: entry 0.
  static void SelectByText(runtime::ustring_view value, platform::ComboBox& box);

 private:
  struct Handler;
  // One control array: element 0 built here, the others loaded.
  template <class T>
  struct Array {
    Array(platform::Control& container, runtime::ustring_view name) : zero(container, name, 0) {}
    T zero;
    std::map<int, std::unique_ptr<platform::Control>> more;
    T& at(int i) const;
    T& Load(int i, platform::ControlEvents* events);
  };

  void OnLoad();
  void Step(void (frmItem::*step)());
  void CommonButtons();
  void FilePage();
  void ItemPage();
  void PlaceFrameAndButtons();
  void KeepOnScreen();
  void MakeNameFields();
  void MakeFilePage();
  void LayoutFilePage();
  void FillFilePage();
  void OkFilePage();
  void MakeItemPage(bool builtIn);
  void FillItemPage();
  void OkItemPage();
  void KindFields();
  void ChoosePosition();
  void Cell(platform::Control& c, float l, float t, float w, float h) const;
  void TabAfter(platform::Control& c, const platform::Control& before) const;

  void OnClick(platform::Control& c);
  void OnChange(platform::Control& c);
  void OnGotFocus(platform::Control& c);
  void OnButtonFocus(platform::Control& c, bool got);
  void OnMouseDown(platform::Control& c);
  void Browse(int n);

  Events& events_;
  hostapi::HostServices& host_;
  std::unique_ptr<Handler> handler_;
  Array<platform::Frame> fraO_;
  Array<platform::Label> lblT_;
  Array<platform::TextBox> txtJ_;
  Array<platform::ComboBox> cboK_;
  Array<platform::CommandButton> cmdK_;
  Array<platform::CommandButton> cmdB_;
  int16_t page_ = 0;
  bool editOk_ = false;
  bool builtIn_ = false;
  bool ready_ = false;
  float W_ = 0, H_ = 0;  // the cell, twips
};

}  // namespace placeui
