#pragma once
// CMapShsL: the current-place marker - the host's label (the place's name)
// and image (a small mark), moved over the map picture to the current
// place. Both belong to the host and sit in the map picture, whose units
// are pixels; the marker moves them and never draws into the picture.
//
// Positions reach the marker as LHT values and are turned into picture
// pixels through its owner (LHTtoPICXY: bai > 0 when the point can be
// shown). The marker is shown while its label point lies strictly inside
// one picture size around the picture (-MapscW < x < 2 MapscW, likewise y)
// and the point is on the visible side; else both controls are hidden.
// The image is centred on the point, the label's left edge 12 pixels right
// of it and the label centred on it vertically.
//
// The label's look: background Labelcol, black text, neither bold nor
// italic, LabelFontsize points; each property and the place are written
// only where they differ, so an unchanged refresh repaints nothing.
//
// Settings, section "CONT" of the host's settings file: "LabelFontsize"
// (text read as a number; default 14, also for a text without a number or
// with one no label can take: 1 to 2160 points) and "Labelcol" (default
// white); read when made, written back when released.
//
// Errors: ShsNow_Main reports what fails as Command(102, error,
// "ShsNowflash") - overflow (6) silently - and the placement as
// Command(102, error, "z_lblmapset1"); each goes on with its next step.
#include <cstdint>

#include "hostapi/HostServices.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "runtime/Strings.h"

namespace composite {

class CMapShsL {
 public:
  // Its notices go to the host services' Command.
  class Events : public hostapi::HostServices {
   public:
    virtual void LHTtoPICXY(int32_t& px, int32_t& py, float& bai) {}
  };

  explicit CMapShsL(Events* events);
  ~CMapShsL();
  CMapShsL(const CMapShsL&) = delete;
  CMapShsL& operator=(const CMapShsL&) = delete;

  void setMapscW(int32_t w) { mapscW_ = w; }
  void setMapscH(int32_t h) { mapscH_ = h; }
  // Borrows the host's label and image (either may be null: no marker);
  // a label is made to size itself and brought to the front.
  void Set_ShsNowObj(platform::Label* label, platform::Image* image);
  // The label's caption: name trimmed, or three blanks when it is empty.
  void ShsNow_Setname(runtime::ustring_view name);
  // Places the marker for item at (x, y); item 0 hides it. Unless smooth is
  // set, the same item, point and place as last time leave it where it is.
  // slot and kind are not used.
  void ShsNow_Main(int16_t slot, int32_t item, int16_t line, uint8_t kind, int32_t x, int32_t y,
                   bool smooth);

  float LabelFontsize() const { return labelFontsize_; }
  int32_t Labelcol() const { return labelcol_; }

  // The place key of the label's Tag: x in 8 and y in 7 characters.
  static runtime::ustring PosKey(int32_t x, int32_t y);

 private:
  void PlaceFromTag();
  void Hide();
  void Report(int error, const char16_t* routine);

  Events* events_;
  platform::Label* label_ = nullptr;
  platform::Image* image_ = nullptr;
  int32_t mapscW_ = 0, mapscH_ = 0;
  int32_t lastItem_ = 0;
  int16_t lastLine_ = 0;
  int32_t lastX_ = 0, lastY_ = 0;
  float labelFontsize_ = 14;
  int32_t labelcol_ = 0xFFFFFF;
};

}  // namespace composite
