#pragma once
// StatusBar: a strip of panels with texts, docked at the bottom of its
// container unless Align says otherwise (platform/Align.h).
//
// Panels (Panels()): Add(index, key, text, style) puts a panel at index
// (1..Count+1, or at the end for 0 or below); element errors as in
// platform/KeyedItems.h. A new status bar has one panel.
//
// Widths (twips, held in whole pixels): a panel with AutoSize sbrNoAutoSize
// (the default) is Width wide; sbrContents fits its text, but is never
// narrower than MinWidth; the sbrSpring panels share what the others leave
// of the bar's width, each at least MinWidth. Width reads back the width a
// panel has now. Setting a Width below MinWidth lowers MinWidth with it; a
// negative Width or MinWidth is error 380. A new panel is 1440 twips wide,
// with MinWidth 1440.
//
// Style: sbrText shows Text; sbrTime and sbrDate the time (hh:mm) and date
// (yyyy/mm/dd) now; the key-state styles their key's name ("CAPS", "NUM",
// "INS", "SCRL", "KANA"). Alignment places the text, Bevel draws the panel
// flat, sunk (the default) or raised. A hidden panel takes no room. With
// the bar's Style sbrSimple, SimpleText is shown across the whole bar in
// place of the panels.
//
// Events: a click on a panel raises MouseDown, MouseUp, PanelClick (the
// panel under the mouse), Click; a double click PanelDblClick after
// DblClick. The status bar's own events come to the handler given with
// setEvents when it is a StatusBarEvents as well. Mouse positions are twips.
//
// A new status bar: docked at the bottom, as high as its font needs (font
// "ＭＳ Ｐゴシック" 9 pt), Style sbrNormal.
#include <memory>

#include "platform/Align.h"
#include "platform/Control.h"
#include "platform/ControlFont.h"
#include "platform/KeyedItems.h"
#include "runtime/Strings.h"

namespace platform {

class StatusBar;

enum SbarStyleConstants : int { sbrNormal = 0, sbrSimple = 1 };
enum SbarPanelStyleConstants : int {
  sbrText = 0, sbrCaps = 1, sbrNum = 2, sbrIns = 3, sbrScrl = 4, sbrTime = 5, sbrDate = 6, sbrKana = 7,
};
enum SbarPanelAutoSizeConstants : int { sbrNoAutoSize = 0, sbrSpring = 1, sbrContents = 2 };
enum SbarPanelAlignmentConstants : int { sbrLeft = 0, sbrCenter = 1, sbrRight = 2 };
enum SbarPanelBevelConstants : int { sbrNoBevel = 0, sbrInset = 1, sbrRaised = 2 };

class Panel : public KeyedItem {
 public:
  Panel(platform::StatusBar& bar, runtime::ustring_view key, runtime::ustring_view text, int style);

  const runtime::ustring& Text() const { return text_; }
  void setText(runtime::ustring_view text);
  int Style() const { return style_; }
  void setStyle(int style);  // 0..7, else error 380
  float Width() const;       // twips, as wide as the panel is now
  void setWidth(float twips);
  float MinWidth() const;
  void setMinWidth(float twips);
  int AutoSize() const { return autoSize_; }
  void setAutoSize(int mode);  // 0..2, else error 380
  int Alignment() const { return alignment_; }
  void setAlignment(int alignment);  // 0..2, else error 380
  int Bevel() const { return bevel_; }
  void setBevel(int bevel);  // 0..2, else error 380
  bool Visible() const { return visible_; }
  void setVisible(bool on);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool on);
  const runtime::ustring& ToolTipText() const { return toolTip_; }
  void setToolTipText(runtime::ustring_view text) { toolTip_ = runtime::ustring(text); }
  // Where the panel starts in the bar (twips).
  float Left() const;

 private:
  friend struct BarAccess;
  platform::StatusBar& bar_;
  runtime::ustring text_;
  int style_;
  int widthPx_, minPx_;
  int autoSize_ = sbrNoAutoSize;
  int alignment_ = sbrLeft;
  int bevel_ = sbrInset;
  bool visible_ = true, enabled_ = true;
  runtime::ustring toolTip_;
  // Where the last layout put it, in pixels.
  int leftPx_ = 0, shownPx_ = 0;
};

class Panels {
 public:
  explicit Panels(platform::StatusBar& bar) : bar_(bar) {}
  Panel& Add(int index = 0, runtime::ustring_view key = {}, runtime::ustring_view text = {}, int style = sbrText);
  int Count() const { return items_.Count(); }
  Panel& Item(int index) const { return items_.At(index); }
  Panel& Item(runtime::ustring_view key) const { return items_.At(key); }
  void Remove(int index);
  void Remove(runtime::ustring_view key) { Remove(Item(key).Index()); }
  void Clear();

 private:
  friend struct BarAccess;
  platform::StatusBar& bar_;
  KeyedItems<Panel> items_;
};

// The status bar's own events, beside those every control has.
class StatusBarEvents {
 public:
  virtual ~StatusBarEvents() = default;
  virtual void PanelClick(StatusBar& sender, Panel& panel) {}
  virtual void PanelDblClick(StatusBar& sender, Panel& panel) {}
};

class StatusBar : public Control, public ControlFont {
 public:
  StatusBar(Control& container, runtime::ustring_view name, int index = -1);
  ~StatusBar() override;

  platform::Panels& Panels() { return panels_; }
  const platform::Panels& Panels() const { return panels_; }

  int Style() const;
  void setStyle(int style);  // 0..1, else error 380
  const runtime::ustring& SimpleText() const;
  void setSimpleText(runtime::ustring_view text);
  int Align() const;
  void setAlign(int align);

  // The panel at a point in twips of the bar (null for none).
  Panel* PanelAt(float x) const;

  struct Data;  // in StatusBar.cpp

 protected:
  void FontChanged() override;
  void OnResized(int widthPx, int heightPx) override;

 private:
  friend struct BarAccess;
  platform::Panels panels_;
  std::unique_ptr<Data> d_;
};

}  // namespace platform
