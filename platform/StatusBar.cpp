// Status bars: panels laid out and painted here, on a plain widget.
#include "platform/StatusBar.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Docked_p.h"
#include "platform/Fonts_p.h"
#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

constexpr int kTextPad = 3;   // pixels between a panel's edge and its text
constexpr int kGap = 2;       // pixels between panels
// Indexed by panel style. The empty entries at 0, 5 and 6 keep the places of sbrText, sbrTime and
// sbrDate, which Shown answers before it looks here.
constexpr const char16_t* kKeyNames[] = {u"", u"CAPS", u"NUM", u"INS", u"SCRL", u"", u"", u"KANA"};

// Throws before a caller has stored anything, so a refused width leaves the panel as it was.
int Pixels(float twips) {
  if (twips < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  return PixelsX(twips);
}

}  // namespace

struct StatusBar::Data {
  int style = sbrNormal;
  runtime::ustring simpleText;
};

// The shared working part of the bar, a friend of Panel, Panels and StatusBar. Setters that affect
// the display end in Changed; Paint and At run Layout again themselves, because the width, the
// time or the date may have moved on since.
struct BarAccess {
  static QWidget* Widget(const StatusBar& b) { return b.window()->widget.data(); }
  // Null when there is no handler or when the handler is not a StatusBarEvents as well.
  static StatusBarEvents* Handler(const StatusBar& b) { return dynamic_cast<StatusBarEvents*>(b.Events()); }

  static QString Shown(const Panel& p) {
    switch (p.style_) {
      case sbrText: return ToQString(p.text_);
      case sbrTime: return QTime::currentTime().toString(QStringLiteral("hh:mm"));
      case sbrDate: return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
      default: return ToQString(kKeyNames[p.style_]);
    }
  }

  // Puts every panel where it goes in a bar widthPx wide.
  static void Layout(const StatusBar& b) {
    // Works in two passes: the first sizes the panels that are not springs and reserves each
    // spring's minimum, the second shares out the rest and sets positions. The bar is const, yet
    // leftPx_ and shownPx_ of its visible panels are rewritten; hidden panels keep their old
    // numbers.
    const QWidget* w = Widget(b);
    const int total = w ? w->width() : b.window()->outer.width();
    const QFontMetrics fm(b.Font().Make());
    int fixed = 0, springs = 0;
    for (const auto& p : b.panels_.items_) {
      if (!p->visible_) continue;
      if (p->autoSize_ == sbrSpring) {
        ++springs;
        fixed += p->minPx_;
        continue;
      }
      // The padding counts twice because Paint insets the text on both sides: a text 120 pixels
      // wide needs 126, unless MinWidth is larger.
      p->shownPx_ = p->autoSize_ == sbrContents
                        ? std::max(p->minPx_, fm.horizontalAdvance(Shown(*p)) + 2 * kTextPad)
                        : p->widthPx_;
      fixed += p->shownPx_;
    }
    // With 500 pixels, a fixed panel of 100 and two springs of minimum 96, fixed is 292 and each
    // spring gets 104 more, so 200. In a bar that is too narrow the share is 0 and springs stay at
    // their minimum.
    const int share = springs ? std::max(0, total - fixed) / springs : 0;
    int x = 0;
    for (const auto& p : b.panels_.items_) {
      if (!p->visible_) continue;
      if (p->autoSize_ == sbrSpring) p->shownPx_ = p->minPx_ + share;
      p->leftPx_ = x;
      // Panels 100 and 50 pixels wide start at 0 and 102; pixels 100 and 101 between them belong
      // to no panel, and At gives null there.
      x += p->shownPx_ + kGap;
    }
  }

  static void Changed(const StatusBar& b) {
    Layout(b);
    if (QWidget* w = Widget(b)) w->update();
  }

  static void Paint(const StatusBar& b, QWidget& w) {
    Layout(b);
    QPainter p(&w);
    const QPalette& pal = w.palette();
    // The widget has its automatic background fill turned off, so the whole area is painted here
    // first.
    p.fillRect(w.rect(), pal.window());
    p.setFont(b.Font().Make());
    if (b.d_->style == sbrSimple) {
      p.setPen(pal.color(QPalette::WindowText));
      p.drawText(w.rect().adjusted(kTextPad, 0, -kTextPad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                 ToQString(b.d_->simpleText));
      return;
    }
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (const auto& panel : b.panels_.items_) {
      if (!panel->visible_) continue;
      const QRect r(panel->leftPx_, 1, panel->shownPx_, w.height() - 2);
      if (panel->bevel_ != sbrNoBevel) {
        // Dark top and left edges with light bottom and right ones look sunk; a raised panel swaps
        // the two colours.
        const bool sunk = panel->bevel_ == sbrInset;
        p.setPen(pal.color(sunk ? QPalette::Dark : QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(sunk ? QPalette::Light : QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
      }
      const bool keyOff = panel->style_ != sbrText && panel->style_ != sbrTime && panel->style_ != sbrDate;
      p.setPen(pal.color(panel->enabled_ && !keyOff ? QPalette::WindowText : QPalette::PlaceholderText));
      p.drawText(r.adjusted(kTextPad, 0, -kTextPad, 0), kAlign[panel->alignment_] | Qt::AlignVCenter, Shown(*panel));
    }
  }

  // Takes pixels from the bar's left edge. Gives null in simple mode, where the panels are not
  // drawn but still exist.
  static Panel* At(const StatusBar& b, int px) {
    if (b.d_->style == sbrSimple) return nullptr;
    Layout(b);
    for (const auto& p : b.panels_.items_)
      if (p->visible_ && px >= p->leftPx_ && px < p->leftPx_ + p->shownPx_) return p.get();
    return nullptr;
  }

  static void Clicked(StatusBar& b, int px, bool twice) {
    Panel* p = At(b, px);
    // The Click handler may destroy the bar. The pointer then turns null, and the bar is not
    // touched again.
    QPointer<QWidget> alive = Widget(b);
    if (!twice)
      if (ControlEvents* ev = b.Events()) ev->Click(b);
    if (!p || !alive) return;
    if (StatusBarEvents* ev = Handler(b)) twice ? ev->PanelDblClick(b, *p) : ev->PanelClick(b, *p);
  }
};

namespace {

// The bar's widget, which forwards painting, clicks and tooltips to BarAccess. owner is null until
// the StatusBar constructor sets it and again after the destructor has run, so each handler tests
// it.
struct BarWidget : QWidget {
  StatusBar* owner = nullptr;
  explicit BarWidget(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (owner) BarAccess::Paint(*owner, *this);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    e->accept();
    // A button released outside the bar does not count as a click.
    if (owner && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
      BarAccess::Clicked(*owner, e->position().toPoint().x(), false);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    e->accept();
    if (owner && e->button() == Qt::LeftButton) BarAccess::Clicked(*owner, e->position().toPoint().x(), true);
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip && owner) {
      auto* he = static_cast<QHelpEvent*>(e);
      const Panel* p = BarAccess::At(*owner, he->pos().x());
      // A panel's own tooltip goes first; a panel without one, or a spot outside the panels, falls
      // back to the tooltip of the whole widget.
      const QString tip = p && !p->ToolTipText().empty() ? ToQString(p->ToolTipText()) : toolTip();
      if (tip.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
      } else {
        QToolTip::showText(he->globalPos(), tip, this);
      }
      // Returned in both cases, so QWidget's own tooltip handling does not run as well.
      return true;
    }
    return QWidget::event(e);
  }
};

// Runs while the Control base is being built, before the bar's own members exist, so the height
// comes from a default FontState and not from the bar's font.
std::unique_ptr<Control::Window> BarWindow(Control& container) {
  auto w = std::make_unique<DockedWindow>(new BarWidget(ContainerWidget(&container)), vbAlignBottom);
  const FontState font;
  w->outer = QRect(0, 0, PixelsX(4800), QFontMetrics(font.Make()).height() + 8);
  return w;
}

}  // namespace

// ---------------------------------------------------------------------------

Panel::Panel(platform::StatusBar& bar, runtime::ustring_view key, runtime::ustring_view text, int style)
    : KeyedItem(key), bar_(bar), text_(text), style_(style), widthPx_(PixelsX(1440)), minPx_(PixelsX(1440)) {}

void Panel::setText(runtime::ustring_view text) {
  text_ = runtime::ustring(text);
  BarAccess::Changed(bar_);
}
void Panel::setStyle(int style) {
  CheckRange(style, sbrText, sbrKana);
  style_ = style;
  BarAccess::Changed(bar_);
}
float Panel::Width() const {
  // Automatic widths depend on the text, the font and the other panels, so they are worked out
  // afresh; a fixed width is read back as stored, even for a hidden panel.
  if (autoSize_ != sbrNoAutoSize) BarAccess::Layout(bar_);
  const int px = autoSize_ == sbrNoAutoSize ? widthPx_ : shownPx_;
  return static_cast<float>(px * Screen::TwipsPerPixelX());
}
void Panel::setWidth(float twips) {
  widthPx_ = Pixels(twips);
  // Keeps MinWidth from exceeding Width. At 15 twips a pixel, setting 720 on a new panel gives 48
  // pixels and lowers the minimum from 96 to 48; a wider Width leaves the minimum alone.
  minPx_ = std::min(minPx_, widthPx_);
  BarAccess::Changed(bar_);
}
float Panel::MinWidth() const { return static_cast<float>(minPx_ * Screen::TwipsPerPixelX()); }
void Panel::setMinWidth(float twips) {
  minPx_ = Pixels(twips);
  BarAccess::Changed(bar_);
}
void Panel::setAutoSize(int mode) {
  CheckRange(mode, sbrNoAutoSize, sbrContents);
  autoSize_ = mode;
  BarAccess::Changed(bar_);
}
void Panel::setAlignment(int alignment) {
  CheckRange(alignment, sbrLeft, sbrRight);
  alignment_ = alignment;
  BarAccess::Changed(bar_);
}
void Panel::setBevel(int bevel) {
  CheckRange(bevel, sbrNoBevel, sbrRaised);
  bevel_ = bevel;
  BarAccess::Changed(bar_);
}
void Panel::setVisible(bool on) {
  visible_ = on;
  BarAccess::Changed(bar_);
}
void Panel::setEnabled(bool on) {
  enabled_ = on;
  BarAccess::Changed(bar_);
}
float Panel::Left() const {
  // Layout passes over hidden panels, so one of those reports the place it had when last laid out,
  // or 0 if it never was.
  BarAccess::Layout(bar_);
  return static_cast<float>(leftPx_ * Screen::TwipsPerPixelX());
}

Panel& Panels::Add(int index, runtime::ustring_view key, runtime::ustring_view text, int style) {
  CheckRange(style, sbrText, sbrKana);
  // Style, index and key are checked before the panel is created, so an error leaves the
  // collection unchanged. The index returned here is the one to insert at.
  index = items_.CheckInsert(index, key);
  Panel& p = items_.Insert(index, std::make_unique<Panel>(bar_, key, text, style));
  BarAccess::Changed(bar_);
  return p;
}

void Panels::Remove(int index) {
  items_.Take(index);
  BarAccess::Changed(bar_);
}

void Panels::Clear() {
  items_.Clear();
  BarAccess::Changed(bar_);
}

// ---------------------------------------------------------------------------

StatusBar::StatusBar(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, BarWindow(container)), panels_(*this), d_(std::make_unique<Data>()) {
  Window& w = *window();
  PrepareNative(w);
  // The cast holds because BarWindow made this widget. From here on, paint and mouse events reach
  // the bar.
  static_cast<BarWidget*>(w.widget.data())->owner = this;
  panels_.Add();
  FontChanged();
}

StatusBar::~StatusBar() {
  // The widget belongs to the base class's window and can outlast panels_ and d_, so it must stop
  // calling back before those are destroyed.
  if (auto* w = static_cast<BarWidget*>(window()->widget.data())) w->owner = nullptr;
}

int StatusBar::Style() const { return d_->style; }
void StatusBar::setStyle(int style) {
  CheckRange(style, sbrNormal, sbrSimple);
  d_->style = style;
  BarAccess::Changed(*this);
}
const runtime::ustring& StatusBar::SimpleText() const { return d_->simpleText; }
void StatusBar::setSimpleText(runtime::ustring_view text) {
  d_->simpleText = runtime::ustring(text);
  BarAccess::Changed(*this);
}

// Both casts rely on BarWindow having created the window as a DockedWindow.
int StatusBar::Align() const { return static_cast<DockedWindow*>(window())->align; }
void StatusBar::setAlign(int align) { static_cast<DockedWindow*>(window())->setAlign(align); }

// Only x is needed, since panels lie side by side in a single row.
Panel* StatusBar::PanelAt(float x) const { return BarAccess::At(*this, PixelsX(x)); }

// Panels fitted to their contents are measured with the bar's font, so a new font calls for a new
// layout as well as a repaint.
void StatusBar::FontChanged() {
  if (QWidget* w = BarAccess::Widget(*this)) w->setFont(Font().Make());
  BarAccess::Changed(*this);
}

// Spring panels share the bar's width, so a resize changes their widths and moves the panels after
// them.
void StatusBar::OnResized(int, int) { BarAccess::Changed(*this); }

}  // namespace platform
