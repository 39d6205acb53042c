// Labels: captions painted with the original's wrapping and auto-size rules.
#include "platform/Label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Control_p.h"
#include "platform/Fonts_p.h"
#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// A measuring size so large that captions do not wrap in it.
constexpr int kUnbounded = 1 << 20;

// CR LF and lone CR become the line breaks Qt draws.
QString CaptionText(const runtime::ustring& caption) {
  QString s = ToQString(caption);
  // Pairs go first; otherwise the CR of a CR LF would become a break of its own and one line end
  // would count as two.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar(u'\r'), QChar(u'\n'));
  return s;
}

}  // namespace

struct Label::Data {
  runtime::ustring caption;
  bool autoSize = false;
  bool wordWrap = false;
  int alignment = vbLeftJustify;
  bool useMnemonic = true;
  int backStyle = 1;
  int borderStyle = 0;

  int TextFlags(bool wrap) const {
    // Indexed by Alignment (0 left, 1 right, 2 centre); the range check in setAlignment keeps the
    // index inside the table.
    static constexpr int kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    int f = kAlign[alignment] | Qt::AlignTop;
    if (wrap) f |= Qt::TextWordWrap;
    if (useMnemonic) f |= Qt::TextShowMnemonic;
    return f;
  }
  QString Text() const { return CaptionText(caption); }
};

struct LabelWidget : QWidget {
  Label* label = nullptr;
  explicit LabelWidget(QWidget* parent) : QWidget(parent) {}

  void paintEvent(QPaintEvent*) override {
    if (!label) return;
    const Label::Data& d = *label->l_;
    QPainter p(this);
    const QRect all = rect();
    if (d.backStyle == 1) p.fillRect(all, ToQColor(label->BackColor()));
    QRect inner = all;
    if (d.borderStyle == 1) {
      p.setPen(QColor(0, 0, 0));
      p.drawRect(all.adjusted(0, 0, -1, -1));
      inner = all.adjusted(1, 1, -1, -1);
    }
    p.setFont(label->Font().Make());
    p.setPen(ToQColor(label->ForeColor()));
    // Painting wraps whatever WordWrap says; that property only decides how Changed measures an
    // auto-sized label.
    p.drawText(inner, d.TextFlags(true), d.Text());
  }
};

Label::Label(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<LabelWidget>(container, 1200, 255)),
      ControlColors(kButtonFace, kButtonText),
      l_(std::make_unique<Data>()) {
  l_->caption = runtime::ustring(name);
  static_cast<LabelWidget*>(window()->widget.data())->label = this;
  Changed();
}

Label::~Label() {
  // The widget must not reach for the label's data once it is destroyed; paintEvent returns at
  // once on null.
  if (auto* w = static_cast<LabelWidget*>(window()->widget.data())) w->label = nullptr;
}

// Setters and the font and colour hooks end here. With AutoSize the outer size is measured anew
// and placed; in either case the label is repainted.
void Label::Changed() {
  Window& w = *window();
  if (l_->autoSize) {
    // Border thickness on one side, so sizes add it twice: text of 50 x 12 pixels in a 12-pixel
    // font gives a bordered label of 52 x 14.
    const int b = l_->borderStyle == 1 ? 1 : 0;
    const QFontMetrics fm(Font().Make());
    QRect text;
    if (l_->wordWrap) {
      // A bordered label one pixel wide would leave -1 for the text, so at least 1 is used.
      const int innerWidth = std::max(1, w.outer.width() - 2 * b);
      text = fm.boundingRect(QRect(0, 0, innerWidth, kUnbounded), l_->TextFlags(true), l_->Text());
      // Only the height changes. The font's height is the least, so an empty caption still leaves
      // room for one line.
      w.outer.setHeight(std::max(text.height(), fm.height()) + 2 * b);
    } else {
      text = fm.boundingRect(QRect(0, 0, kUnbounded, kUnbounded), l_->TextFlags(false), l_->Text());
      w.outer.setWidth(text.width() + 2 * b);
      w.outer.setHeight(std::max(text.height(), fm.height()) + 2 * b);
    }
    w.Place();
  }
  if (w.widget) w.widget->update();
}

const runtime::ustring& Label::Caption() const { return l_->caption; }
void Label::setCaption(runtime::ustring_view caption) {
  l_->caption = runtime::ustring(caption);
  Changed();
}

bool Label::AutoSize() const { return l_->autoSize; }
// Switching it off keeps the size last fitted; switching it on fits the label at once.
void Label::setAutoSize(bool on) {
  l_->autoSize = on;
  Changed();
}
bool Label::WordWrap() const { return l_->wordWrap; }
void Label::setWordWrap(bool on) {
  l_->wordWrap = on;
  Changed();
}
int Label::Alignment() const { return l_->alignment; }
void Label::setAlignment(int alignment) {
  CheckRange(alignment, vbLeftJustify, vbCenter);
  l_->alignment = alignment;
  Changed();
}
bool Label::UseMnemonic() const { return l_->useMnemonic; }
void Label::setUseMnemonic(bool on) {
  l_->useMnemonic = on;
  Changed();
}

void Label::ColorsChanged() {
  Changed();
}
int Label::BackStyle() const { return l_->backStyle; }
void Label::setBackStyle(int style) {
  CheckRange(style, 0, 1);
  l_->backStyle = style;
  Changed();
}
int Label::BorderStyle() const { return l_->borderStyle; }
void Label::setBorderStyle(int style) {
  CheckRange(style, 0, 1);
  l_->borderStyle = style;
  Changed();
}

void Label::FontChanged() { Changed(); }

std::unique_ptr<Control> Label::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<Label>(container, Name(), index);
  // Font and colours are copied while the copy's AutoSize is still off. Data is then assigned
  // without Changed, so the copy is not fitted to its caption here.
  copy->CopyFont(*this);
  copy->CopyColors(*this);
  *copy->l_ = *l_;
  return copy;
}

}  // namespace platform
