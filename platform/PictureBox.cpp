// Picture boxes: a control window that shows a Surface, with the persistent
// image and the screen layer of the original.
#include "platform/PictureBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "platform/Application.h"
#include "platform/Control_p.h"
#include "platform/Surface_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {
constexpr int kBorder = 2;  // the sunken 3-D edge of BorderStyle 1
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
}  // namespace

struct PictureBox::Data {
  QImage screen;  // what the window shows while AutoRedraw is off
  bool autoRedraw = false;
  bool autoSize = false;
  int borderStyle = 1;
  // The next paint is one the box asked for itself (after drawing), not a
  // repaint the window system needs: no Paint event for it.
  bool ownRepaint = false;
};

struct PictureBoxWidget : QWidget {
  explicit PictureBoxWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
  }

  void paintEvent(QPaintEvent*) override {
    if (!box) return;
    PictureBox::Data& d = *box->p_;
    if (d.ownRepaint) {
      d.ownRepaint = false;
    } else if (!d.autoRedraw) {
      // The window system lost what was shown: the persistent image comes
      // back and the program is asked to draw the rest again.
      box->ShowPersistent();
      box->window()->RaisePaint();
    }
    QPainter p(this);
    if (d.borderStyle == 1) {
      const int w = width(), h = height();
      auto edge = [&](int inset, int32_t topLeft, int32_t bottomRight) {
        p.setPen(QColor::fromRgb(raster::ToArgb(ResolveColor(topLeft))));
        p.drawLine(inset, inset, w - 1 - inset, inset);
        p.drawLine(inset, inset, inset, h - 1 - inset);
        p.setPen(QColor::fromRgb(raster::ToArgb(ResolveColor(bottomRight))));
        p.drawLine(inset, h - 1 - inset, w - 1 - inset, h - 1 - inset);
        p.drawLine(w - 1 - inset, inset, w - 1 - inset, h - 1 - inset);
      };
      edge(0, static_cast<int32_t>(0x80000010), static_cast<int32_t>(0x80000014));  // shadow / highlight
      edge(1, static_cast<int32_t>(0x80000015), static_cast<int32_t>(0x80000016));  // dark shadow / light
    }
    const QPoint origin = box->window()->ChildOrigin();
    // impl() first: it draws what a batch still holds, on either layer.
    const Surface::Impl& im = box->impl();
    p.drawImage(origin, d.autoRedraw ? im.image : d.screen);
  }

  PictureBox* box = nullptr;
};

namespace {
QWidget* MakeWidget(Control& container) {
  EnsureApplication();  // before any widget exists
  return new PictureBoxWidget(ContainerWidget(&container));
}
}  // namespace

PictureBox::PictureBox(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, std::make_unique<Window>(MakeWidget(container))),
      Surface(1, 1),
      p_(std::make_unique<Data>()) {
  Window& w = *window();
  w.border = QMargins(kBorder, kBorder, kBorder, kBorder);
  w.raisesResize = true;
  w.raisesPaint = true;
  setTwipsPerPixel(Screen::TwipsPerPixelX(), Screen::TwipsPerPixelY());
  impl().target = &p_->screen;
  p_->screen = impl().image;
  setBackColor(kButtonFace);
  static_cast<PictureBoxWidget*>(w.widget.data())->box = this;
  w.NoteInnerSize();
}

PictureBox::~PictureBox() {
  if (window() && window()->widget) static_cast<PictureBoxWidget*>(window()->widget.data())->box = nullptr;
}

bool PictureBox::AutoRedraw() const { return p_->autoRedraw; }

void PictureBox::setAutoRedraw(bool on) {
  if (on == p_->autoRedraw) return;
  p_->autoRedraw = on;
  window()->raisesPaint = !on;
  if (on) {
    impl().target = &impl().image;
    // The persistent image is shown now; the screen layer is laid anew from
    // it when AutoRedraw goes off. Kept, it would share the image's pixels
    // and make the next drawing copy them whole.
    p_->screen = QImage();
  } else {
    impl().target = &p_->screen;
    ShowPersistent();
  }
  AfterDraw();
}

void PictureBox::ShowPersistent() { p_->screen = impl().image; }

platform::Picture PictureBox::Picture() const { return impl().background; }

void PictureBox::setPicture(const platform::Picture& picture) {
  impl().background = picture;
  FitPicture();  // the new size first, so that the whole picture is laid down
  FillWithBackground(impl(), impl().image);
  ShowPersistent();
  AfterDraw();
}

bool PictureBox::AutoSize() const { return p_->autoSize; }
void PictureBox::setAutoSize(bool on) {
  p_->autoSize = on;
  FitPicture();
}

void PictureBox::FitPicture() {
  const platform::Picture& pic = impl().background;
  if (!p_->autoSize || pic.IsEmpty()) return;
  const QMargins b = window()->border;
  Move(Left(), Top(), static_cast<float>((pic.PixelWidth() + b.left() + b.right()) * Screen::TwipsPerPixelX()),
       static_cast<float>((pic.PixelHeight() + b.top() + b.bottom()) * Screen::TwipsPerPixelY()));
}

int PictureBox::BorderStyle() const { return p_->borderStyle; }
void PictureBox::setBorderStyle(int style) {
  if (style != 0 && style != 1) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  p_->borderStyle = style;
  const int b = style == 1 ? kBorder : 0;
  window()->border = QMargins(b, b, b, b);
  window()->NoteInnerSize();
  AfterDraw();
}

void PictureBox::Cls() {
  if (p_->autoRedraw) {
    Surface::Cls();
    return;
  }
  ShowPersistent();
  impl().currentX = 0;
  impl().currentY = 0;
  AfterDraw();
}

void PictureBox::Refresh() {
  ShowPersistent();
  window()->RaisePaint();
  QWidget* w = window()->widget;
  if (w && w->isVisible()) {
    p_->ownRepaint = true;
    w->repaint();
    p_->ownRepaint = false;
  }
}

void PictureBox::AfterDraw() {
  QWidget* w = window() ? window()->widget.data() : nullptr;
  if (w && w->isVisible()) {
    p_->ownRepaint = true;
    w->update();
  }
}

float PictureBox::EventX(int px) const { return static_cast<float>(impl().FromPxX(px)); }
float PictureBox::EventY(int py) const { return static_cast<float>(impl().FromPxY(py)); }

void PictureBox::OnResized(int widthPx, int heightPx) {
  ResizePixels(widthPx, heightPx);
  QImage& s = p_->screen;
  if (s.width() != PixelWidth() || s.height() != PixelHeight()) {
    QImage next(PixelWidth(), PixelHeight(), QImage::Format_RGB32);
    next.fill(raster::ToArgb(ResolveColor(BackColor())));
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, s);
    p.end();
    s = std::move(next);
  }
}

std::unique_ptr<Control> PictureBox::NewElement(Control& container, int index) const {
  auto c = std::make_unique<PictureBox>(container, Name(), index);
  c->setBorderStyle(p_->borderStyle);
  c->setBackColor(BackColor());
  c->setForeColor(ForeColor());
  c->setFillColor(FillColor());
  c->setFillStyle(FillStyle());
  c->setDrawWidth(DrawWidth());
  c->setDrawStyle(DrawStyle());
  c->setDrawMode(DrawMode());
  c->setFontTransparent(FontTransparent());
  c->setFontName(FontName());
  c->setFontSize(FontSize());
  c->setFontBold(FontBold());
  c->setFontItalic(FontItalic());
  c->setFontUnderline(FontUnderline());
  c->setFontStrikethru(FontStrikethru());
  c->setFontCharset(FontCharset());
  if (ScaleMode() == vbUser) {
    c->Scale(ScaleLeft(), ScaleTop(), ScaleLeft() + ScaleWidth(), ScaleTop() + ScaleHeight());
  } else {
    c->setScaleMode(ScaleMode());
  }
  c->setAutoRedraw(p_->autoRedraw);
  c->setAutoSize(p_->autoSize);
  if (!impl().background.IsEmpty()) c->setPicture(impl().background);
  return c;
}

}  // namespace platform
