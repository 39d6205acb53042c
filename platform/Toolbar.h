#pragma once
// Toolbar: a row of buttons with pictures and captions, docked at the top
// of its container unless Align says otherwise (platform/Align.h).
//
// Buttons (Buttons()): Add(index, key, caption, style, image) puts a button
// at index (1..Count+1, or at the end for 0 or below), moving the ones from
// there on one place further; element errors as in platform/KeyedItems.h,
// a style outside 0..5 is error 380. Image is the number of a picture of
// the toolbar's image list (from 1; 0 or a number the list does not hold:
// none).
//
// Styles: tbrDefault pushes; tbrCheck stays pressed until clicked again
// (Value tbrPressed); tbrButtonGroup is pressed with the group of adjacent
// group buttons releasing the others; tbrSeparator is a narrow gap and
// tbrPlaceholder a gap of a button's width, neither clickable; tbrDropdown
// pushes like tbrDefault.
//
// Size: every button is as wide as the widest caption or picture needs and
// as high as picture and caption together; the toolbar is that high (what
// is set is not kept) and, docked at the top or bottom, as wide as its
// container. Width, Height and Left of a button read where it is (twips).
//
// Events: a press on a button raises MouseDown (twips of the toolbar), its
// release MouseUp and then, on an enabled button, ButtonClick with it
// (a check or group button has its new Value by then). Disabled buttons
// and gaps raise no ButtonClick. The toolbar's own events come to the
// handler given with setEvents when it is a ToolbarEvents as well.
// ToolTipText of a button shows over it while ShowTips is on (the default).
//
// A new toolbar: docked at the top, no buttons, no image list, Style
// tbrStandard.
#include <memory>

#include "platform/Align.h"
#include "platform/Control.h"
#include "platform/KeyedItems.h"
#include "runtime/Strings.h"

namespace platform {

class ImageList;
class Toolbar;

enum ButtonStyleConstants : int {
  tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3, tbrPlaceholder = 4, tbrDropdown = 5,
};
enum ButtonValueConstants : int { tbrUnpressed = 0, tbrPressed = 1 };
enum ToolbarStyleConstants : int { tbrStandard = 0, tbrFlat = 1 };

class Button : public KeyedItem {
 public:
  Button(platform::Toolbar& bar, runtime::ustring_view key, runtime::ustring_view caption, int style, int image);

  const runtime::ustring& Caption() const { return caption_; }
  void setCaption(runtime::ustring_view caption);
  int Style() const { return style_; }
  void setStyle(int style);  // 0..5, else error 380
  int Image() const { return image_; }
  void setImage(int image);
  const runtime::ustring& ToolTipText() const { return toolTip_; }
  void setToolTipText(runtime::ustring_view text);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool Visible() const { return visible_; }
  void setVisible(bool on);
  int Value() const { return value_; }
  void setValue(int value);  // 0..1, else error 380; raises nothing
  float Left() const;
  float Top() const;
  float Width() const;
  float Height() const;

 private:
  friend struct BarButtons;
  platform::Toolbar& bar_;
  runtime::ustring caption_;
  int style_, image_;
  runtime::ustring toolTip_;
  bool enabled_ = true, visible_ = true;
  int value_ = tbrUnpressed;
};

class Buttons {
 public:
  explicit Buttons(platform::Toolbar& bar) : bar_(bar) {}
  Button& Add(int index = 0, runtime::ustring_view key = {}, runtime::ustring_view caption = {},
              int style = tbrDefault, int image = 0);
  int Count() const { return items_.Count(); }
  Button& Item(int index) const { return items_.At(index); }
  Button& Item(runtime::ustring_view key) const { return items_.At(key); }
  void Remove(int index);
  void Remove(runtime::ustring_view key) { Remove(Item(key).Index()); }
  void Clear();

 private:
  friend struct BarButtons;
  friend class Toolbar;
  platform::Toolbar& bar_;
  KeyedItems<Button> items_;
};

// The toolbar's own events, beside those every control has.
class ToolbarEvents {
 public:
  virtual ~ToolbarEvents() = default;
  virtual void ButtonClick(Toolbar& sender, Button& button) {}
};

class Toolbar : public Control {
 public:
  Toolbar(Control& container, runtime::ustring_view name, int index = -1);
  ~Toolbar() override;

  platform::Buttons& Buttons() { return buttons_; }
  const platform::Buttons& Buttons() const { return buttons_; }

  // Borrowed; null for none. Reads as null once the list is destroyed.
  platform::ImageList* ImageList() const;
  void setImageList(platform::ImageList* list);
  bool ShowTips() const;
  void setShowTips(bool on);
  int Style() const;
  void setStyle(int style);  // 0..1, else error 380
  int Align() const;
  void setAlign(int align);
  // The size every button has now (twips).
  float ButtonWidth() const;
  float ButtonHeight() const;

  void Refresh() override;

  struct Data;  // in Toolbar.cpp

 private:
  friend struct BarButtons;
  platform::Buttons buttons_;
  std::unique_ptr<Data> d_;
};

}  // namespace platform
