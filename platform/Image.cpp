// Image controls: a picture painted as it is or stretched.
#include "platform/Image.h"

#include <QPainter>
#include <QWidget>

#include "platform/Control_p.h"
#include "platform/Surface_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// Pictures are measured at 96 dots an inch whatever the screen.
constexpr double kPictureTwipsPerPixel = 15.0;

}  // namespace

struct Image::Data {
  platform::Picture picture;
  bool stretch = false;
  int borderStyle = 0;
};

// Paints from the control's Data through a back pointer, which the control's constructor sets and
// its destructor clears.
struct ImageWidget : QWidget {
  Image* image = nullptr;
  explicit ImageWidget(QWidget* parent) : QWidget(parent) {}

  void paintEvent(QPaintEvent*) override {
    if (!image) return;
    const Image::Data& d = *image->i_;
    QPainter p(this);
    QRect inner = rect();
    if (d.borderStyle == 1) {
      p.setPen(QColor(0, 0, 0));
      // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
      // it is shrunk by one to stay inside the widget.
      p.drawRect(inner.adjusted(0, 0, -1, -1));
      inner.adjust(1, 1, -1, -1);
    }
    if (d.picture.IsEmpty()) return;
    const QImage& img = PictureImage(d.picture);
    if (d.stretch)
      p.drawImage(inner, img);
    else
      p.drawImage(inner.topLeft(), img);
  }
};

Image::Image(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<ImageWidget>(container, 1215, 1215)),
      i_(std::make_unique<Data>()) {
  static_cast<ImageWidget*>(window()->widget.data())->image = this;
}

Image::~Image() {
  // Data goes before the base class lets go of the window, so a later paint must find null here.
  // The widget itself may already be gone.
  if (auto* w = static_cast<ImageWidget*>(window()->widget.data())) w->image = nullptr;
}

platform::Picture Image::Picture() const { return i_->picture; }

void Image::setPicture(const platform::Picture& picture) {
  i_->picture = picture;
  Fit();
}

bool Image::Stretch() const { return i_->stretch; }
void Image::setStretch(bool on) {
  i_->stretch = on;
  Fit();
}

int Image::BorderStyle() const { return i_->borderStyle; }
void Image::setBorderStyle(int style) {
  CheckRange(style, 0, 1);
  i_->borderStyle = style;
  Fit();
}

// Setters come here after storing their value. Only an unstretched control with a picture changes
// size; otherwise the size stays and the widget is just repainted.
void Image::Fit() {
  Window& w = *window();
  if (!i_->stretch && !i_->picture.IsEmpty()) {
    // One border pixel on each side: a 32 x 32 picture is 480 x 480 twips, 32 pixels at 15 twips a
    // pixel, and makes the control 34 x 34.
    const int b = i_->borderStyle == 1 ? 2 : 0;
    // The picture's own pixels, shown at the screen's pixel size.
    const int width = PixelsX(i_->picture.PixelWidth() * kPictureTwipsPerPixel);
    const int height = PixelsY(i_->picture.PixelHeight() * kPictureTwipsPerPixel);
    w.outer.setSize(QSize(width + b, height + b));
    w.Place();
  }
  if (w.widget) w.widget->update();
}

std::unique_ptr<Control> Image::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<Image>(container, Name(), index);
  *copy->i_ = *i_;
  return copy;
}

}  // namespace platform
