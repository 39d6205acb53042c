#pragma once
// Inside of the standard controls built on Qt's own widgets (text, combo and
// list boxes, buttons, check and option buttons, labels, frames, scroll
// bars). Qt types are allowed here.
#include <QColor>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

#include <cstdint>

#include "platform/ControlColors.h"
#include "platform/Control_p.h"
#include "runtime/Strings.h"

namespace platform {

// Colour numbers of the original: 0x00BBGGRR, or 0x800000nn for system
// colour nn.
constexpr int32_t kWindowBackground = static_cast<int32_t>(0x80000005);
constexpr int32_t kWindowText = static_cast<int32_t>(0x80000008);
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
constexpr int32_t kButtonText = static_cast<int32_t>(0x80000012);

QColor ToQColor(int32_t color);

// Paints the widget's back (role back: Base for edit fields and lists,
// Window for buttons and frames) and its text in the given colours.
void SetColors(QWidget* w, int32_t back, int32_t fore, QPalette::ColorRole backRole);
inline void SetColors(QWidget* w, const ControlColors& c, QPalette::ColorRole backRole) {
  SetColors(w, c.BackColor(), c.ForeColor(), backRole);
}

// Readies a native widget for a control: mouse input goes on to the widget
// (the control's translation only reports it), ignored mouse and key input
// stops at the widget rather than reach its container, and Click is raised
// by the control itself, not by every release.
void PrepareNative(Control::Window& w);

// Reports the mouse input of a child widget (a list's viewport, a combo
// box's edit field) as the control's own, in the control's coordinates.
void ForwardMouse(Control::Window& w, QWidget* child);
// The same for a child that has the focus in the control's place: its key
// and focus events are the control's too (a key the handler swallows does
// not reach the child).
void ForwardInput(Control::Window& w, QWidget* child);

// Puts fresh where the window's widget is (for a property that needs
// another kind of Qt widget): place, visibility, enabled state, tool tip,
// pointer and the event translation move over; the old widget is deleted.
void ReplaceWidget(Control::Window& w, QWidget* fresh);

// A Qt widget whose keys end at it: keys it leaves unused do not travel on
// to its container, which would report them again as its own.
template <class W>
struct KeysEndHere : W {
  using W::W;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    W::keyPressEvent(e);
    e->accept();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    W::keyReleaseEvent(e);
    e->accept();
  }
};

// Where a new item goes in a sorted list: after every item that sorts
// before it or equal to it, comparing as text (letter case and width
// ignored, see runtime/Strings.h). item(i) answers the i-th item's text.
template <class ItemAt>
int SortedPosition(int count, runtime::ustring_view text, ItemAt item) {
  int lo = 0, hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (runtime::StrComp(item(mid), text, runtime::Compare::Text) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace platform
