#pragma once
// UserInput: a person's input handed to a window the way the window system
// hands it over (mouse and key events through the toolkit's own event
// path), and what the screen shows - for tests and demonstrations that
// drive a real window, for example in a virtual X server.
//
// Positions are pixels of the control's inner area (a picture box's or
// form's client area, without border or menu bar). The mouse events go
// where the pointer there would take them: to the control's own inner
// widget under the point (a list's rows, its header), not to a control
// inside it. Buttons and shift bits as platform/Keys.h. A control without
// a window does nothing.
#include "platform/Control.h"
#include "platform/Picture.h"
#include "runtime/Strings.h"

namespace platform {

class Form;
class Menu;

namespace UserInput {

void Press(Control& c, int x, int y, int button = 1, int shift = 0);
// buttons: the buttons held during the move.
void Move(Control& c, int x, int y, int buttons = 0, int shift = 0);
void Release(Control& c, int x, int y, int button = 1, int shift = 0);
// Press and release at one place.
void Click(Control& c, int x, int y, int button = 1, int shift = 0);
// Puts the screen's own pointer over the control at (x, y), as a person's
// hand does: the window system then reports the move (or, for a control
// that comes under the pointer later, the entry) by its own way. Without
// a real screen the pointer goes nowhere.
void PointAt(Control& c, int x, int y);
// A key (KeyCodeConstants, letters and digits as their codes) pressed and
// released with shift held; error 380 for a code without a key.
void Key(Control& c, int keyCode, int shift = 0);
// A key pressed where the form's focus is, as the person's keys go (to the
// form itself when none of its controls has the focus).
void KeyAtFocus(Form& form, int keyCode, int shift = 0);
// A key pressed in the modal box or form open on top (a message box too),
// where its focus is; error 5 when none is open.
void KeyAtModal(int keyCode, int shift = 0);
// Each character typed in turn.
void Type(Control& c, runtime::ustring_view text);

// Opens a top menu of its form's menu bar as a click on it does, and
// returns at once with the menu open (its Click is raised as on opening).
// An entry of an open menu can be highlighted, which opens its submenu.
// Error 5 for a menu that is not on a shown bar or in an open menu.
void OpenMenu(Menu& top);
void HighlightEntry(Menu& entry);
// A key pressed while menus are open: it goes to the drop-down opened
// last, as the person's keys do. Error 5 when no menu is open, 380 for a
// code without a key.
void MenuKey(int keyCode, int shift = 0);
// Closes every open menu without a choice.
void CloseMenus();

// What the screen shows over the form's window now, frame and the menus
// open over it included (the empty picture without a screen).
Picture ScreenPicture(const Form& form);

}  // namespace UserInput
}  // namespace platform
