#pragma once
// Cprintset: the print settings of one print request - top, left, bottom
// and right margins (millimetres) and whether place-name marks print as
// pictures - kept in section "PRINT" of the host's settings file, and the
// print dialog that edits the top and left margins and the mark.
//
// Created, it reads "U", "L", "D", "R" (10 each when missing) and "BmpMark"
// (1); released, it writes all five back (Str: a leading blank when not
// negative), whatever became of the dialog. A stored value that does not
// fit 16 bits reads as its default. ok is false until the dialog is closed
// with OK; a cancel or the close box leaves it false.
#include <array>
#include <cstdint>
#include <memory>

#include "composite/frmPrint.h"
#include "runtime/Strings.h"

namespace composite {

class Cprintset : private frmPrint::Events {
 public:
  Cprintset();
  ~Cprintset() override;
  Cprintset(const Cprintset&) = delete;
  Cprintset& operator=(const Cprintset&) = delete;

  // Shows the print dialog modally in the given font and returns when it
  // has closed.
  void Show(runtime::ustring_view fontName, float fontSize, uint8_t charset);

  bool ok() const { return ok_; }
  int16_t UpMagin() const { return up_; }
  int16_t LeftMagin() const { return left_; }
  int16_t BmpMark() const { return bmpMark_; }

  // While Show runs: the dialog on screen (null otherwise).
  frmPrint* Dialog() const { return form_.get(); }

 private:
  void GetMargn(frmPrint::Margins& mg, int16_t& mbmp) override;
  void SetOk(frmPrint::Margins& mg, int16_t& mbmp) override;
  void SetCansel() override;
  void GetFont(platform::Form& frm) override;

  struct Setting {
    const char16_t* key;
    int16_t* value;
    int16_t def;
  };
  std::array<Setting, 5> Settings();

  int16_t up_ = 10, left_ = 10, down_ = 10, right_ = 10;
  int16_t bmpMark_ = 1;
  bool ok_ = false;
  runtime::ustring fontName_;
  float fontSize_ = 0;
  uint8_t charset_ = 0;
  std::unique_ptr<frmPrint> form_;
};

}  // namespace composite
