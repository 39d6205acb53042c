#pragma once
// Form: a top-level window with the original's form model.
//
// Life cycle: a form object starts unloaded. Load() (or the first Show())
// loads it and raises Load. Show() shows it, modeless or modal; Show(vbModal)
// returns only when the form is hidden or unloaded again, keeping events and
// timers running meanwhile. With no screen a person could use (the offscreen
// platform), a modal form still open 10 s after it was shown, while no timer
// handler begun inside its loop runs, is closed as with its close box
// (hidden if it refuses) and a line naming its caption goes to stderr: a
// test that forgot to answer it goes on. Hide() hides it and leaves it
// loaded. Unload()
// raises QueryUnload (mode vbFormCode) and Unload; either handler may cancel
// by setting cancel non-zero, and Unload() answers whether the form was
// unloaded. The close box goes the same way with mode vbFormControlMenu.
// An unloaded form keeps its controls and their values (they are C++
// objects of the form class); Load() raises Load again.
//
// Order of events on the first Show: Load, Resize, Activate, Paint. Resize
// follows every change of the inner size afterwards, on hidden forms too.
// Activate/Deactivate follow the active form: the one shown last, or the
// one the window system activates.
//
// Geometry: Left/Top/Width/Height (twips) are the outer frame, caption and
// borders included, sized as the classic desktop drew them for the
// BorderStyle; the drawing surface (ScaleWidth/ScaleHeight, Line, Print ...,
// see platform/Surface.h) is the inner area. A new form is 4800 x 3600
// twips with the button-face back colour, the font "ＭＳ Ｐゴシック" 9 pt and
// ScaleMode twips.
//
// AutoRedraw on keeps what is drawn; off (the default), the inner area is
// cleared to the back colour and Paint raised whenever it must be redrawn.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Control.h"
#include "platform/Surface.h"
#include "runtime/Strings.h"

namespace platform {

class Menu;
class Picture;

// The form's own events, beside those every control has.
class FormEvents : public ControlEvents {
 public:
  virtual void Load(Form& sender) {}
  virtual void Activate(Form& sender) {}
  virtual void Deactivate(Form& sender) {}
  virtual void QueryUnload(Form& sender, int16_t& cancel, int16_t unloadMode) {}
  virtual void Unload(Form& sender, int16_t& cancel) {}
};

enum FormShowConstants : int { vbModeless = 0, vbModal = 1 };

// QueryUnload's unloadMode.
enum QueryUnloadConstants : int {
  vbFormControlMenu = 0,  // the close box or the window menu
  vbFormCode = 1,         // Unload() from the program
  vbAppWindows = 2,       // the session ends
  vbAppTaskManager = 3,
};

enum FormWindowStateConstants : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

enum FormBorderStyleConstants : int {
  vbBSNone = 0,
  vbFixedSingle = 1,
  vbSizable = 2,
  vbFixedDouble = 3,  // dialog frame
  vbFixedToolWindow = 4,
  vbSizableToolWindow = 5,
};

class Form : public Control, public Surface {
 public:
  explicit Form(runtime::ustring_view name);
  ~Form() override;

  // The form's own events come to the handler given with setEvents when it
  // is a FormEvents as well; control events come to any ControlEvents.

  bool Loaded() const;
  void Load();
  // Error 400 when a shown form is shown modal, or when a modeless form is
  // shown while a modal one is open above it.
  void Show(int modal = vbModeless);
  void Hide();
  bool Unload();
  // True while Show(vbModal) of this form has not returned.
  bool IsModal() const;

  // Visible on: Show(); off: Hide().
  void setVisible(bool on) override;

  runtime::ustring Caption() const;
  void setCaption(runtime::ustring_view caption);

  int WindowState() const;
  void setWindowState(int state);  // 0..2, else error 380
  int BorderStyle() const;
  // 0..5, else error 380. Keeps the inner size and moves the frame.
  void setBorderStyle(int style);
  bool MinButton() const;
  void setMinButton(bool on);
  bool MaxButton() const;
  void setMaxButton(bool on);
  // The icon of the window (an empty picture: none).
  void setIcon(const Picture& icon);

  bool AutoRedraw() const;
  void setAutoRedraw(bool on);

  // Redraws the inner area now (raising Paint without AutoRedraw).
  void Refresh() override;

  // The controls on the form (those on its pictures and frames too), in the
  // order they were made.
  const std::vector<Control*>& Controls() const { return controls_; }
  // The control of that name (any letter case) and index (-1: not in an
  // array), or null.
  Control* FindControl(runtime::ustring_view name, int index = -1) const;

  // Shows menu's entries as a pop-up menu with its top-left at (x, y) in
  // the form's scale units (at the mouse pointer where left out) and returns
  // when it has closed, the chosen entry's Click raised by then. See
  // platform/Menu.h.
  void PopupMenu(Menu& menu, std::optional<float> x = {}, std::optional<float> y = {});

  // The forms that are loaded, in the order they were loaded.
  static std::vector<Form*> Forms();
  // The active form, or null.
  static Form* ActiveForm();

 protected:
  float EventX(int px) const override;
  float EventY(int py) const override;
  void OnResized(int widthPx, int heightPx) override;
  void AfterDraw() override;

 private:
  struct Data;
  friend class Control;
  friend class Menu;
  friend struct FormWidget;
  // The menu bar's height in pixels above the inner area (0: none). The
  // outer size stays; the inner area gives way.
  void setMenuBarHeight(int px);
  void Activated();
  void PaintInner();
  bool TryUnload(int mode);
  void Decorate();

  std::vector<Control*> controls_;
  // The controls in tab order (Control keeps it).
  std::vector<Control*> tabOrder_;
  std::unique_ptr<Data> f_;
};

}  // namespace platform
