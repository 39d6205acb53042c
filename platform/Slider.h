#pragma once
// Slider: a thumb moved along a scale between Min and Max.
//
// Value is always between Min and Max; a Value outside is error 380.
// Min may be above Max: the scale then runs the other way. Changing Min or
// Max moves a Value that falls outside to the nearer end. Min lies at the
// left of a horizontal slider and at the top of a vertical one.
//
// Events (see ControlEvents): the person's moves of the thumb (dragging,
// the keys, a click beside the thumb) raise Scroll at every step and Change
// once the move is over (at once for the keys and clicks, when the thumb is
// let go after a drag); the program's Value, and a Min or Max that moved
// it, raise Change only, and only when the value is another. The mouse
// events (twips), the key and focus events come too.
//
// SmallChange is the step of the arrow keys, LargeChange of Page Up/Down
// and of a click beside the thumb; TickFrequency the distance between tick
// marks, drawn on the side TickStyle says. Negative steps are error 380.
//
// A new slider: 2400 x 630 twips, horizontal, Min 0, Max 10, Value 0,
// SmallChange 1, LargeChange 5, TickFrequency 1, ticks below.
#include <cstdint>
#include <memory>

#include "platform/Control.h"
#include "runtime/Strings.h"

namespace platform {

enum OrientationConstants : int { ccOrientationHorizontal = 0, ccOrientationVertical = 1 };
enum TickStyleConstants : int { sldBottomRight = 0, sldTopLeft = 1, sldBoth = 2, sldNoTicks = 3 };

class Slider : public Control {
 public:
  Slider(Control& container, runtime::ustring_view name, int index = -1);
  ~Slider() override;

  int32_t Min() const;
  void setMin(int32_t value);
  int32_t Max() const;
  void setMax(int32_t value);
  int32_t Value() const;
  void setValue(int32_t value);
  int32_t SmallChange() const;
  void setSmallChange(int32_t step);
  int32_t LargeChange() const;
  void setLargeChange(int32_t step);
  int32_t TickFrequency() const;
  void setTickFrequency(int32_t step);
  int TickStyle() const;
  void setTickStyle(int style);  // 0..3, else error 380
  int Orientation() const;
  void setOrientation(int orientation);  // 0..1, else error 380

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;

 private:
  struct Data;
  void Show();
  void Moved(int32_t value, bool dragging);
  void Released();
  void ProgramValue(int32_t value);
  std::unique_ptr<Data> s_;
};

}  // namespace platform
