#pragma once
// The window of a control that docks at an edge of its container (see
// platform/Align.h). Qt types are allowed here.
#include <QObject>

#include "platform/Align.h"
#include "platform/Control_p.h"

namespace platform {

struct DockedWindow : Control::Window {
  DockedWindow(QWidget* widget, int align);
  ~DockedWindow() override;

  int align;
  // Above 0: the height the control keeps whatever is set (a toolbar's
  // follows its buttons).
  int fixedHeight = 0;

  // Error 380 outside 0..4.
  void setAlign(int value);
  // Moves to the edge, then puts the widget there.
  void Place() override;

 private:
  struct Watch;
  Watch* watch_ = nullptr;
  void WatchContainer();
};

}  // namespace platform
