#pragma once
// ProgressBar: a bar that fills from Min towards Max as Value grows, for
// long work that reports its steps.
//
// Min must stay below Max (setting one that would not is error 380) and
// Value between them (outside: error 380). Changing Min or Max moves a
// Value that falls outside to the nearer end. The bar shows no text and
// takes neither the focus nor the person's input; only the program moves
// it. BorderStyle 1 draws a one-pixel frame round the bar, 0 (the default)
// leaves it flat.
//
// A new progress bar: 4800 x 255 twips, Min 0, Max 100, Value 0.
#include <cstdint>
#include <memory>

#include "platform/Control.h"
#include "runtime/Strings.h"

namespace platform {

class ProgressBar : public Control {
 public:
  ProgressBar(Control& container, runtime::ustring_view name, int index = -1);
  ~ProgressBar() override;

  int32_t Min() const;
  void setMin(int32_t value);
  int32_t Max() const;
  void setMax(int32_t value);
  int32_t Value() const;
  void setValue(int32_t value);
  int BorderStyle() const;
  void setBorderStyle(int style);  // 0 none, 1 fixed single; else error 380

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;

 private:
  struct Data;
  void Show();
  std::unique_ptr<Data> p_;
};

}  // namespace platform
