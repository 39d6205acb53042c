#pragma once
// Input codes of mouse and key events, and the mouse pointers, with the
// original's numbers (callers compare them as numbers and store them in
// settings, so they must not change).

namespace platform {

// Mouse event Button: the buttons that are down (MouseMove) or that went
// down or up (MouseDown/MouseUp), added together.
enum MouseButtonConstants : int {
  vbLeftButton = 1,
  vbRightButton = 2,
  vbMiddleButton = 4,
};

// Mouse and key event Shift: the modifier keys held, added together.
enum ShiftConstants : int {
  vbShiftMask = 1,
  vbCtrlMask = 2,
  vbAltMask = 4,
};

// KeyDown/KeyUp KeyCode: the original's virtual-key codes. Letters and
// digits of the main block are their upper-case ASCII codes ('A' = 65,
// '0' = 48) and are not listed one by one.
enum KeyCodeConstants : int {
  vbKeyLButton = 1,
  vbKeyRButton = 2,
  vbKeyCancel = 3,
  vbKeyMButton = 4,
  vbKeyBack = 8,
  vbKeyTab = 9,
  vbKeyClear = 12,
  vbKeyReturn = 13,
  vbKeyShift = 16,
  vbKeyControl = 17,
  vbKeyMenu = 18,  // Alt
  vbKeyPause = 19,
  vbKeyCapital = 20,
  vbKeyEscape = 27,
  vbKeySpace = 32,
  vbKeyPageUp = 33,
  vbKeyPageDown = 34,
  vbKeyEnd = 35,
  vbKeyHome = 36,
  vbKeyLeft = 37,
  vbKeyUp = 38,
  vbKeyRight = 39,
  vbKeyDown = 40,
  vbKeySelect = 41,
  vbKeyPrint = 42,
  vbKeyExecute = 43,
  vbKeySnapshot = 44,
  vbKeyInsert = 45,
  vbKeyDelete = 46,
  vbKeyHelp = 47,
  vbKey0 = 48,
  vbKey9 = 57,
  vbKeyA = 65,
  vbKeyZ = 90,
  vbKeyNumpad0 = 96,  // keypad digits 96..105
  vbKeyNumpad9 = 105,
  vbKeyMultiply = 106,
  vbKeyAdd = 107,
  vbKeySeparator = 108,
  vbKeySubtract = 109,
  vbKeyDecimal = 110,
  vbKeyDivide = 111,
  vbKeyF1 = 112,  // F1..F16 are 112..127
  vbKeyF16 = 127,
  vbKeyNumlock = 144,
  vbKeyScrollLock = 145,
};

// DragMode: vbAutomatic lets a press of the left button drag the control.
enum DragModeConstants : int {
  vbManual = 0,
  vbAutomatic = 1,
};

// The action of Control::Drag.
enum DragConstants : int {
  vbDragCancel = 0,
  vbBeginDrag = 1,
  vbEndDrag = 2,
};

// DragOver state: the dragged control came over the receiver, left it, or
// moved within it.
enum DragOverConstants : int {
  vbEnter = 0,
  vbLeave = 1,
  vbOver = 2,
};

// MousePointer values.
enum MousePointerConstants : int {
  vbDefault = 0,
  vbArrow = 1,
  vbCrosshair = 2,
  vbIbeam = 3,
  vbIconPointer = 4,
  vbSizePointer = 5,  // four-way arrow
  vbSizeNESW = 6,
  vbSizeNS = 7,
  vbSizeNWSE = 8,
  vbSizeWE = 9,
  vbUpArrow = 10,
  vbHourglass = 11,
  vbNoDrop = 12,
  vbArrowHourglass = 13,
  vbArrowQuestion = 14,
  vbSizeAll = 15,
  vbCustom = 99,  // the control's MouseIcon
};

}  // namespace platform
