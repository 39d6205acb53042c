#pragma once
// frmAutoMap: the options window of the automatic map tour, "Form1", with
// three check boxes "houi", "ido" and "keido" from top to bottom. The tour
// does not read them.
#include "platform/CheckBox.h"
#include "platform/Form.h"

namespace mapextras {

class frmAutoMap : public platform::Form {
 public:
  frmAutoMap();
  ~frmAutoMap() override;

  platform::CheckBox chkM0{*this, u"chkM", 0};
  platform::CheckBox chkM1{*this, u"chkM", 1};
  platform::CheckBox chkM2{*this, u"chkM", 2};
};

}  // namespace mapextras
