// Frames: a painted etched border with its caption; the widget is the
// parent of the controls inside.
#include "platform/Frame.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/Application_p.h"
#include "platform/Fonts_p.h"
#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// Draws a group box and keeps its caption and border style. The setters store a value and schedule
// a repaint; FrameWidget reads the state back through its frame pointer when Qt delivers the
// paint. That pointer is set in the constructor and cleared in the destructor, before the data
// goes, and without it nothing is painted.
constexpr int kCaptionInset = 8;  // pixels from the left edge to the caption's back box
constexpr int kCaptionPad = 2;    // pixels of back colour either side of the caption
constexpr QRgb kShadow = 0x808080, kHighlight = 0xFFFFFF;

}  // namespace

struct Frame::Data {
  runtime::ustring caption;
  int borderStyle = 1;
};

struct FrameWidget : QWidget {
  Frame* frame = nullptr;
  explicit FrameWidget(QWidget* parent) : QWidget(parent) {}

  void paintEvent(QPaintEvent*) override {
    if (!frame) return;
    const Frame::Data& d = *frame->f_;
    QPainter p(this);
    p.fillRect(rect(), ToQColor(frame->BackColor()));
    const QFont font = frame->Font().Make();
    const QFontMetrics fm(font);
    // The top line runs through the middle of the caption's height: with a font 12 pixels high it
    // lies at y 6.
    const int lineY = fm.height() / 2;
    if (d.borderStyle == 1) {
      // An etched line: shadow outside, highlight one pixel further in.
      const int w = width(), h = height() - lineY;
      p.setPen(QColor(kShadow));
      // The outline reaches one pixel past the given width, so at width 100 the shadow spans
      // columns 0 to 98 and the highlight 1 to 99, the widget's last.
      p.drawRect(0, lineY, w - 2, h - 2);
      p.setPen(QColor(kHighlight));
      p.drawRect(1, lineY + 1, w - 2, h - 2);
    }
    // Without a border the caption is left out too; an empty caption returns here so that no gap
    // is cut into the line.
    if (d.borderStyle == 0 || d.caption.empty()) return;
    const QString text = ToQString(d.caption);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
    const QRect textBox = fm.boundingRect(QRect(0, 0, width(), fm.height()), flags, text);
    const QRect back(kCaptionInset, 0, textBox.width() + 2 * kCaptionPad, fm.height());
    // Must follow the border, since it opens the line behind the caption: a text 40 pixels wide
    // clears 44 pixels from x 8 and starts at x 10.
    p.fillRect(back, ToQColor(frame->BackColor()));
    p.setFont(font);
    p.setPen(ToQColor(frame->ForeColor()));
    p.drawText(back.adjusted(kCaptionPad, 0, 0, 0), flags, text);
  }
};

namespace {

FrameWidget* Widget(const Frame& f) { return static_cast<FrameWidget*>(f.window()->widget.data()); }

void Repaint(const Frame& f) {
  if (FrameWidget* w = Widget(f)) w->update();
}

}  // namespace

Frame::Frame(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<FrameWidget>(container, 1695, 1215)),
      ControlColors(kButtonFace, kButtonText),
      f_(std::make_unique<Data>()) {
  f_->caption = runtime::ustring(name);
  FrameWidget* w = Widget(*this);
  w->frame = this;
  w->setAttribute(Qt::WA_NoMousePropagation);
}

Frame::~Frame() {
  if (FrameWidget* w = Widget(*this)) w->frame = nullptr;
}

const runtime::ustring& Frame::Caption() const { return f_->caption; }
void Frame::setCaption(runtime::ustring_view caption) {
  f_->caption = runtime::ustring(caption);
  Repaint(*this);
}

int Frame::BorderStyle() const { return f_->borderStyle; }
void Frame::setBorderStyle(int style) {
  CheckRange(style, 0, 1);
  f_->borderStyle = style;
  Repaint(*this);
}

void Frame::ColorsChanged() {
  Repaint(*this);
}

void Frame::FontChanged() { Repaint(*this); }

std::unique_ptr<Control> Frame::NewElement(Control& container, int index) const {
  // The constructor sets the caption to the name; copying the whole Data then replaces it with
  // this frame's caption and border style.
  auto copy = std::make_unique<Frame>(container, Name(), index);
  *copy->f_ = *f_;
  copy->CopyFont(*this);
  copy->CopyColors(*this);
  return copy;
}

}  // namespace platform
