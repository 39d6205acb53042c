// Toolbars: one QToolButton per button (a thin line or nothing for the
// gaps), laid out here in one row of equal buttons.
#include "platform/Toolbar.h"

#include <QFontMetrics>
#include <QFrame>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <unordered_map>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Docked_p.h"
#include "platform/ImageList_p.h"
#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

constexpr int kSeparatorPixels = 8;
constexpr int kEdgePixels = 2;      // between the bar's edge and its buttons
constexpr int kButtonPadding = 7;   // around a button's picture and caption
constexpr int kMinButtonPixels = 22;

bool IsGap(int style) { return style == tbrSeparator || style == tbrPlaceholder; }

}  // namespace

struct Toolbar::Data {
  ImageListLink images;
  bool showTips = true;
  int style = tbrStandard;
  int buttonW = kMinButtonPixels, buttonH = kMinButtonPixels;
  // The widget showing each button: a QToolButton, or a QFrame for a gap.
  std::unordered_map<const Button*, QPointer<QWidget>> shown;
  // Pixel rectangles from the last Layout. A button hidden since then keeps its old entry, which
  // is why PlaceOf asks visible_ as well.
  std::unordered_map<const Button*, QRect> places;
};

// Joins the button model to its Qt widgets, as a friend of Button, Buttons and Toolbar. Sync
// brings one button's widget up to date, Layout measures and places the row; a change that can
// alter sizes needs both, through Changed.
struct BarButtons {
  static Toolbar::Data& D(const Toolbar& t) { return *t.d_; }
  static QWidget* Widget(const Toolbar& t) { return t.window()->widget.data(); }
  static ToolbarEvents* Handler(const Toolbar& t) { return dynamic_cast<ToolbarEvents*>(t.Events()); }

  static QToolButton* ButtonOf(const Button& b) {
    auto it = D(b.bar_).shown.find(&b);
    return it == D(b.bar_).shown.end() ? nullptr : qobject_cast<QToolButton*>(it->second.data());
  }

  static void Drop(QWidget* w) {
    if (!w) return;
    w->hide();
    w->deleteLater();  // it may be in the middle of its own click
  }

  // Makes the widget of the button's kind if it has another, and shows the
  // button's state on it.
  static void Sync(Button& b) {
    Toolbar& t = b.bar_;
    QWidget* bar = Widget(t);
    if (!bar) return;
    QPointer<QWidget>& w = D(t).shown[&b];
    const bool gap = IsGap(b.style_);
    // True when the widget is of the wrong kind: a tool button turned into a gap gives true !=
    // false, a line turned into a button gives false != true.
    if (w && gap != !qobject_cast<QToolButton*>(w.data())) {
      Drop(w);
      w = nullptr;
    }
    if (!w) {
      if (gap) {
        auto* line = new QFrame(bar);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        w = line;
      } else {
        auto* button = new QToolButton(bar);
        button->setFocusPolicy(Qt::NoFocus);
        Button* self = &b;
        // The tool button is also the context object, so the connection ends when the widget is
        // deleted.
        QObject::connect(button, &QToolButton::clicked, button, [&t, self] { Clicked(t, *self); });
        ForwardMouse(*t.window(), button);
        w = button;
      }
    }
    // A placeholder has a frame too, but it stays hidden and leaves just the empty space.
    w->setVisible(b.visible_ && !(gap && b.style_ == tbrPlaceholder));
    if (auto* button = qobject_cast<QToolButton*>(w.data())) {
      const QIcon icon = D(t).images.Icon(b.image_);
      button->setIcon(icon);
      button->setText(ToQString(b.caption_));
      button->setToolButtonStyle(b.caption_.empty() ? Qt::ToolButtonIconOnly
                                 : icon.isNull()    ? Qt::ToolButtonTextOnly
                                                    : Qt::ToolButtonTextUnderIcon);
      // Qt ignores setChecked on a button that is not checkable, so this comes first. setChecked
      // emits no clicked signal, so Sync raises no ButtonClick.
      button->setCheckable(b.style_ == tbrCheck || b.style_ == tbrButtonGroup);
      button->setChecked(b.value_ == tbrPressed);
      button->setEnabled(b.enabled_);
      button->setAutoRaise(D(t).style == tbrFlat);
      button->setToolTip(D(t).showTips ? ToQString(b.toolTip_) : QString());
      const QSize size = D(t).images.ImageSize();
      if (!size.isEmpty()) button->setIconSize(size);
    }
  }

  // Sizes the buttons alike and puts them in a row.
  static void Layout(Toolbar& t) {
    QWidget* bar = Widget(t);
    Toolbar::Data& d = D(t);
    const QFontMetrics fm(bar ? bar->font() : QFont());
    const QSize icon = d.images.ImageSize();
    bool captions = false, pictures = false;
    int inner = 0;
    // This pass finds the common size, and hidden buttons count in it. With a widest caption of 40
    // pixels and no wider picture buttonW is 40 + 14 = 54; with 5 it would be 19, so the minimum
    // of 22 holds.
    for (const auto& b : t.buttons_.items_) {
      if (IsGap(b->style_)) continue;
      captions |= !b->caption_.empty();
      const bool picture = !d.images.Icon(b->image_).isNull();
      pictures |= picture;
      inner = std::max({inner, fm.horizontalAdvance(ToQString(b->caption_)), picture ? icon.width() : 0});
    }
    d.buttonW = std::max(kMinButtonPixels, inner + 2 * kButtonPadding);
    // Picture and caption heights add up even when no single button has both: a 16 pixel picture
    // and a 13 pixel font give 16 + 13 + 14 = 43.
    d.buttonH = std::max(kMinButtonPixels,
                         (pictures ? icon.height() : 0) + (captions ? fm.height() : 0) + 2 * kButtonPadding);
    // Hidden buttons take no room. With buttonW 54, a button, a separator and a button start at x
    // 2, 56 and 64.
    int x = kEdgePixels;
    for (const auto& b : t.buttons_.items_) {
      if (!b->visible_) continue;
      const int width = b->style_ == tbrSeparator ? kSeparatorPixels : d.buttonW;
      const QRect place(x, kEdgePixels, width, d.buttonH);
      d.places[b.get()] = place;
      if (QWidget* w = d.shown[b.get()]) w->setGeometry(place);
      x += width;
    }
    // The cast relies on BarWindow having made the window. The height follows the buttons: 43
    // gives a bar of 47.
    auto& win = static_cast<DockedWindow&>(*t.window());
    win.fixedHeight = d.buttonH + 2 * kEdgePixels;
    win.Place();
  }

  static void Changed(Button& b) {
    Sync(b);
    Layout(b.bar_);
  }

  static void Clicked(Toolbar& t, Button& b) {
    if (!b.enabled_ || IsGap(b.style_)) return;
    if (b.style_ == tbrCheck) b.value_ = b.value_ == tbrPressed ? tbrUnpressed : tbrPressed;
    if (b.style_ == tbrButtonGroup) Press(b);
    // Qt has already toggled its own checked state by now. Sync writes value_ over it, so clicking
    // a group button that is pressed leaves it pressed.
    Sync(b);
    // Comes last, as the handler may remove the button; nothing here touches b afterwards.
    if (ToolbarEvents* ev = Handler(t)) ev->ButtonClick(t, b);
  }

  // Presses a group button and releases the rest of its group: the group
  // buttons next to it, up to the first button of another style.
  static void Press(Button& b) {
    auto& items = b.bar_.buttons_.items_;
    b.value_ = tbrPressed;
    // Index counts from 1. With group buttons at 1, 2, 4 and 5 and a separator at 3, pressing 2
    // releases 1, stops at 3 and leaves 4 and 5 as they are.
    auto release = [&](int from, int step) {
      for (int i = from; i >= 1 && i <= items.Count(); i += step) {
        Button& other = items.At(i);
        if (other.style_ != tbrButtonGroup) break;
        other.value_ = tbrUnpressed;
        Sync(other);
      }
    };
    release(b.Index() - 1, -1);
    release(b.Index() + 1, 1);
  }

  // Lays the row out afresh so the answer fits the current captions and pictures. A hidden button
  // gets an empty rectangle, so its position and size read as 0.
  static QRect PlaceOf(const Button& b) {
    Layout(b.bar_);
    auto it = D(b.bar_).places.find(&b);
    return it == D(b.bar_).places.end() || !b.visible_ ? QRect() : it->second;
  }
};

namespace {

std::unique_ptr<Control::Window> BarWindow(Control& container) {
  auto w = std::make_unique<DockedWindow>(new QWidget(ContainerWidget(&container)), vbAlignTop);
  w->outer = QRect(0, 0, PixelsX(4800), kMinButtonPixels + 2 * kEdgePixels);
  w->fixedHeight = w->outer.height();
  return w;
}

float TwipsX(int px) { return static_cast<float>(px * Screen::TwipsPerPixelX()); }
float TwipsY(int px) { return static_cast<float>(px * Screen::TwipsPerPixelY()); }

}  // namespace

// ---------------------------------------------------------------------------

Button::Button(platform::Toolbar& bar, runtime::ustring_view key, runtime::ustring_view caption, int style,
               int image)
    : KeyedItem(key), bar_(bar), caption_(caption), style_(style), image_(image) {}

void Button::setCaption(runtime::ustring_view caption) {
  caption_ = runtime::ustring(caption);
  BarButtons::Changed(*this);
}
void Button::setStyle(int style) {
  CheckRange(style, tbrDefault, tbrDropdown);
  style_ = style;
  BarButtons::Changed(*this);
}
void Button::setImage(int image) {
  image_ = image;
  BarButtons::Changed(*this);
}
// A tip takes no room in the row, so Sync is enough without Layout; the same goes for Enabled.
void Button::setToolTipText(runtime::ustring_view text) {
  toolTip_ = runtime::ustring(text);
  BarButtons::Sync(*this);
}
void Button::setEnabled(bool on) {
  enabled_ = on;
  BarButtons::Sync(*this);
}
void Button::setVisible(bool on) {
  visible_ = on;
  BarButtons::Changed(*this);
}
void Button::setValue(int value) {
  CheckRange(value, tbrUnpressed, tbrPressed);
  // Press sets this button too, but syncs just the ones it releases, hence the Sync at the end.
  // Setting a group button to tbrUnpressed releases it alone, which can leave its group with none
  // pressed.
  if (value == tbrPressed && style_ == tbrButtonGroup)
    BarButtons::Press(*this);
  else
    value_ = value;
  BarButtons::Sync(*this);
}
float Button::Left() const { return TwipsX(BarButtons::PlaceOf(*this).x()); }
float Button::Top() const { return TwipsY(BarButtons::PlaceOf(*this).y()); }
float Button::Width() const { return TwipsX(BarButtons::PlaceOf(*this).width()); }
float Button::Height() const { return TwipsY(BarButtons::PlaceOf(*this).height()); }

Button& Buttons::Add(int index, runtime::ustring_view key, runtime::ustring_view caption, int style, int image) {
  // The checks run before a Button exists, so an error from them leaves the bar unchanged.
  CheckRange(style, tbrDefault, tbrDropdown);
  index = items_.CheckInsert(index, key);
  Button& b = items_.Insert(index, std::make_unique<Button>(bar_, key, caption, style, image));
  BarButtons::Changed(b);
  return b;
}

void Buttons::Remove(int index) {
  Button& b = items_.At(index);
  auto& shown = BarButtons::D(bar_).shown;
  // shown and places are keyed by the button's address, so both entries must go before Take ends
  // the button; otherwise a later button at the same address would find them.
  BarButtons::Drop(shown[&b]);
  shown.erase(&b);
  BarButtons::D(bar_).places.erase(&b);
  items_.Take(index);
  BarButtons::Layout(bar_);
}

void Buttons::Clear() {
  for (auto& [b, w] : BarButtons::D(bar_).shown) BarButtons::Drop(w);
  BarButtons::D(bar_).shown.clear();
  BarButtons::D(bar_).places.clear();
  items_.Clear();
  BarButtons::Layout(bar_);
}

// ---------------------------------------------------------------------------

Toolbar::Toolbar(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, BarWindow(container)), buttons_(*this), d_(std::make_unique<Data>()) {
  PrepareNative(*window());
  // With no buttons yet the minimum applies: 22 pixel buttons, a bar of 26.
  BarButtons::Layout(*this);
}

Toolbar::~Toolbar() {
  // The widgets may outlive this object, and their click handlers hold a reference to it.
  for (auto& [b, w] : d_->shown)
    if (w) QObject::disconnect(w, nullptr, w, nullptr);
}

ImageList* Toolbar::ImageList() const { return d_->images.Get(); }
void Toolbar::setImageList(platform::ImageList* list) {
  d_->images.Set(list);
  Refresh();
}

bool Toolbar::ShowTips() const { return d_->showTips; }
void Toolbar::setShowTips(bool on) {
  d_->showTips = on;
  Refresh();
}

int Toolbar::Style() const { return d_->style; }
void Toolbar::setStyle(int style) {
  CheckRange(style, tbrStandard, tbrFlat);
  d_->style = style;
  Refresh();
}

int Toolbar::Align() const { return static_cast<DockedWindow*>(window())->align; }
void Toolbar::setAlign(int align) { static_cast<DockedWindow*>(window())->setAlign(align); }

float Toolbar::ButtonWidth() const { return TwipsX(d_->buttonW); }
float Toolbar::ButtonHeight() const { return TwipsY(d_->buttonH); }

void Toolbar::Refresh() {
  for (const auto& b : buttons_.items_) BarButtons::Sync(*b);
  BarButtons::Layout(*this);
  Control::Refresh();
}

}  // namespace platform
