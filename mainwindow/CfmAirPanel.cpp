/*
 * Lays out and paints an instrument panel on controls it borrows. SetPanel_Object must store those
 * controls first; WindowPanel then measures th_, from which nearly all later sizes derive, moves
 * the controls and paints the host's background. TimerPanel passes each flight step to
 * PanelUpdate, which redraws the costly pictures only when their flags ask for it and rewrites the
 * target labels each time. Drawing is done back to front, so the order of calls decides what stays
 * visible. Flight values go through Drawable before they reach a coordinate or a text.
 */
#include "mainwindow/CfmAirPanel.h"

#include <cmath>
#include <functional>
#include <vector>

#include "hostkit/WinIni.h"
#include "mainwindow/ErrorMes.h"
#include "platform/Application.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

using runtime::ustring;
using platform::LineBox;

namespace {

// The console colours the panel uses (0x00BBGGRR).
constexpr int32_t kBlack = 0x000000, kDarkBlue = 0x800000, kLightGrey = 0xC0C0C0, kGrey = 0x808080,
                  kGreen = 0x00FF00, kCyan = 0xFFFF00, kRed = 0x0000FF, kMagenta = 0xFF00FF, kYellow = 0x00FFFF,
                  kWhite = 0xFFFFFF, kGround = 0x000080;

constexpr char16_t kSection[] = u"AIRP2";

// Halves to the even neighbour (the default rounding of the floating-point
// environment).
double nearest(double x) { return std::nearbyint(x); }
// Integer division truncating toward zero.
long long Div(long long a, long long b) { return a / b; }
// A value the panel can draw: anything not finite counts as 0, and the
// rest is held where whole-number arithmetic stays exact.
double Drawable(double v) { return std::isfinite(v) ? std::clamp(v, -1e12, 1e12) : 0.0; }
// Rounds toward minus infinity, unlike Div. The cast relies on callers passing a value already
// limited by Drawable, which fits a long long.
long long Floor(double v) { return static_cast<long long>(std::floor(v)); }

template <class T>
T& Need(T* p) {
  // Turns a missing control into error 91 instead of a null access. Winset_cont catches it step by
  // step; in the drawing methods it ends the current flight step.
  if (!p) throw runtime::Error(91);
  return *p;
}

// A number printed as the original prints numbers: the sign's place and a
// blank behind.
ustring AsPrinted(long long v) { return runtime::Str(v) + u" "; }

// Leaves the picture's ForeColor and print position changed, so a caller that needs another pen
// colour afterwards must set it again.
void Text(platform::PictureBox& p, double x, double y, const ustring& text, int32_t colour) {
  p.setForeColor(colour);
  p.setCurrentX(x);
  p.setCurrentY(y);
  p.Print(text);
}

// The two corners may come in either order; the speed and heading boxes pass the right or lower
// one first.
void FilledBox(platform::PictureBox& p, double x1, double y1, double x2, double y2, int32_t colour) {
  p.Line(x1, y1, x2, y2, colour, LineBox::BoxFill);
}

// The outline only: the attitude picture's fill style is transparent.
void OutlinedBox(platform::PictureBox& p, double x1, double y1, double x2, double y2, int32_t colour) {
  // Box follows the picture's fill style, so this gives an empty frame only after AttitudeDraw has
  // set vbFSTransparent.
  p.Line(x1, y1, x2, y2, colour, LineBox::Box);
}

}  // namespace

CfmAirPanel::CfmAirPanel() { PanelIO(u"READ"); }
CfmAirPanel::~CfmAirPanel() { PanelIO(u"WRITE"); }

// A mode other than the two words does nothing.
void CfmAirPanel::PanelIO(runtime::ustring_view mode) {
  if (mode == u"READ") {
    const int32_t v = hostkit::WinIni::IniGetInt(kSection, u"Panel", 0);
    // Limits the stored number before narrowing it, so 40000 becomes 32767 instead of wrapping to
    // -25536.
    panel_ = static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
  } else if (mode == u"WRITE") {
    hostkit::WinIni::IniPutStr(kSection, u"Panel", runtime::Str(static_cast<long long>(panel_)));
  }
}

void CfmAirPanel::SetPanel_Object(platform::PictureBox& host, platform::PictureBox& attitude,
                                  platform::PictureBox& power, std::array<platform::CommandButton*, 6> buttons,
                                  std::array<platform::Label*, 3> labels) {
  // Only addresses are kept. The pictures come as references and cannot be null, but an entry of
  // buttons or labels may be; a null button is skipped here and raises error 91 once a layout
  // needs it.
  host_ = &host;
  attitude_ = &attitude;
  power_ = &power;
  buttons_ = buttons;
  labels_ = labels;
  static constexpr const char16_t* kCaptions[6] = {u"+", u"-", u"L", u"R", u"+", u"-"};
  for (int i = 0; i < 6; ++i)
    if (buttons_[i]) buttons_[i]->setCaption(kCaptions[i]);
}

void CfmAirPanel::WindowPanel(int16_t mode) { Winset_cont(mode); }

void CfmAirPanel::TimerPanel(bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc,
                             double& sp, double& houi, double& kodo, double& mhed, double& mbank, double& mkodo,
                             double& mSpeed, double& mMaph, double& mHoui) {
  // The values are handed on as copies; only the two flags can change in the caller.
  PanelUpdate(bankchange, powerchange, msojx, msojy, mpwc, sp, houi, kodo, mhed, mbank, mkodo, mSpeed, mMaph,
              mHoui);
}

// ---- layout ---------------------------------------------------------------------------------

void CfmAirPanel::Winset_cont(int16_t mode) {
  // Left, top, width, height in th, per layout: attitude, power, heading,
  // altitude and speed label; x0 is added to the left of layout 0.
  struct Place {
    double l, t, w, h;
  };
  // Columns follow the order of controls[] in the placing step, not that of labels_. Layout 0
  // reaches 15.5 th with the last button, which is why it is centred as a block of 16 th.
  static constexpr Place kPlaces[2][5] = {
      {{0, 0.25, 5.8, 5.8}, {6, 1.5, 1.5, 4.5}, {12, 0.3, 2, 1.3}, {12, 2, 2, 1.3}, {12, 3.7, 2, 1.3}},
      {{1, 7, 6, 6}, {7.5, 8, 1.5, 5}, {4, 14, 2, 1.3}, {4, 15.7, 2, 1.3}, {4, 17.4, 2, 1.3}},
  };
  // Positions are worked out in pixels, while Move and Left/Top use twips; moveTo, left and top
  // convert between the two.
  const double tx = platform::Screen::TwipsPerPixelX(), ty = platform::Screen::TwipsPerPixelY();
  double x0 = 0;
  auto moveTo = [&](platform::Control& c, double l, double t, double w, double h) {
    c.Move(static_cast<float>(l * tx), static_cast<float>(t * ty), static_cast<float>(w * tx),
           static_cast<float>(h * ty));
  };
  // Pixel geometry of a control in its container.
  auto left = [&](platform::Control& c) { return c.Left() / tx; };
  auto top = [&](platform::Control& c) { return c.Top() / ty; };
  platform::Label* const speed = labels_[0];
  platform::Label* const heading = labels_[1];
  platform::Label* const altitude = labels_[2];

  // The order matters: the first step sets th_ and x0 for the rest, buttons are placed from labels
  // already moved, and captions are printed after the background is cleared. Each step is a
  // separate function so that a failure ends that step alone.
  const std::vector<std::function<void()>> steps = {
      [&] {
        platform::PictureBox& h = Need(host_);
        th_ = static_cast<int16_t>(nearest(h.TextHeight(u"88")));
        // A pane 400 wide with th 16 gives (400 - 256) / 2 = 72. A pane narrower than 16 th gives
        // a negative x0, so the row loses both ends equally.
        x0 = static_cast<double>(Div(static_cast<long long>(nearest(h.ScaleWidth() - 16.0 * th_)), 2));
      },
      [&] {
        // This test also keeps panel_ within the two rows of kPlaces.
        if (panel_ != 0 && panel_ != 1) return;
        platform::Control* controls[5] = {attitude_, power_, heading, altitude, speed};
        for (int i = 0; i < 5; ++i) {
          const Place& p = kPlaces[panel_][i];
          const double l = (panel_ == 0 ? x0 : 0) + p.l * th_;
          moveTo(Need(controls[i]), l, p.t * th_, p.w * th_, p.h * th_);
        }
      },
      [&] {
        // Pair k owns buttons 2k and 2k+1. With th 16 and a label at 264, the left button covers
        // 240 to 264 and the right one starts at 297, one pixel past the label's width of 32.
        platform::Label* pairs[3] = {speed, heading, altitude};
        for (int k = 0; k < 3; ++k) {
          platform::Label& lab = Need(pairs[k]);
          moveTo(Need(buttons_[2 * k]), left(lab) - 1.5 * th_, top(lab), 1.5 * th_, 1.5 * th_);
          moveTo(Need(buttons_[2 * k + 1]), left(lab) + 2.0 * th_ + 1, top(lab), 1.5 * th_, 1.5 * th_);
        }
      },
      [&] {
        // Only a change: a new back colour clears the bar just drawn.
        if (Need(power_).BackColor() != kBlack) power_->setBackColor(kBlack);
      },
      [&] {
        // The casts give the list one common type and keep a null pointer null. The first missing
        // control ends the step, so those after it keep their visibility.
        for (platform::Control* c : {static_cast<platform::Control*>(heading), static_cast<platform::Control*>(altitude),
                                     static_cast<platform::Control*>(buttons_[2]), static_cast<platform::Control*>(buttons_[3]),
                                     static_cast<platform::Control*>(buttons_[4]), static_cast<platform::Control*>(buttons_[5])})
          Need(c).setVisible(true);
        for (platform::Control* c : {static_cast<platform::Control*>(attitude_), static_cast<platform::Control*>(power_),
                                     static_cast<platform::Control*>(speed), static_cast<platform::Control*>(buttons_[0]),
                                     static_cast<platform::Control*>(buttons_[1])})
          Need(c).setVisible(mode != 0);
      },
      [&] {
        platform::PictureBox& h = Need(host_);
        // Persistent drawing stays on through the caption steps, so the background and captions
        // survive a repaint; the last step turns it off.
        h.setAutoRedraw(true);
        h.Cls();
        h.setFillColor(kGrey);
        h.setForeColor(kGrey);
        h.setBackColor(kDarkBlue);
        h.setFillStyle(platform::vbFSSolid);
        // With the solid fill style set above, this Box also fills its inside with FillColor. It
        // must come after Cls and the new back colour, and before the captions.
        h.Line(h.ScaleLeft(), h.ScaleTop(), h.ScaleWidth(), h.ScaleHeight(), h.ForeColor(), LineBox::Box);
        h.setFontTransparent(true);
      },
      [&] {
        // In mode 0 the power bar and speed label are hidden, so their captions are left out too.
        if (mode == 0) return;
        platform::PictureBox& h = Need(host_);
        platform::PictureBox& pw = Need(power_);
        Text(h, left(pw), top(pw) - th_, u"Pw", kYellow);
        platform::Label& sp = Need(speed);
        // Starting 3.8 th left of the label leaves 2.3 th for the caption before the left button,
        // which takes the last 1.5 th.
        Text(h, left(sp) - 3.8 * th_, top(sp) + 2, u"速度", kRed);
      },
      [&] {
        platform::PictureBox& h = Need(host_);
        platform::Label& hd = Need(heading);
        Text(h, left(hd) - 3.8 * th_, top(hd) + 2, u"方位", kGreen);
        platform::Label& al = Need(altitude);
        Text(h, left(al) - 3.8 * th_, top(al) + 2, u"高度", kCyan);
        h.setAutoRedraw(false);
      },
  };
  for (const auto& s : steps) {
    try {
      s();
    } catch (const runtime::Error& e) {
      mainwin::ErrorMes::ErrorReport(e.number, u"Winset_cont");
    } catch (const std::exception&) {
      // An exception that carries no runtime error number is reported as 51, and the loop goes on.
      mainwin::ErrorMes::ErrorReport(51, u"Winset_cont");
    }
  }
}

// ---- one flight step ------------------------------------------------------------------------

void CfmAirPanel::PanelUpdate(bool& bankchange, bool& powerchange, double msojx, double msojy, double mpwc,
                              double sp, double houi, double kodo, double mhed, double mbank, double mkodo,
                              double mSpeed, double mMaph, double mHoui) {
  // The flags are cleared only after both drawings succeed. If either throws, both stay as they
  // were and the next step draws again.
  if (bankchange) AttitudeDraw(msojx, msojy, mhed, mbank, mkodo, mSpeed, mMaph, mHoui);
  if (powerchange) PowerDraw(mpwc);
  bankchange = false;
  powerchange = false;
  ValuesDraw(sp, houi, kodo, mMaph);
}

// Gives f, a factor that callers multiply by cy to get a vertical offset, and the sine and cosine
// of half the angle given in degrees. With th 16, value 20 gives f = 20 / 16 / 2 = 0.625; angle 60
// gives s = 0.5 and c = 0.866. th_ must not be 0: the ground loop in AttitudeDraw needs a finite f
// to end.
void CfmAirPanel::HalfAngle(double value, double angle, double& f, double& s, double& c) const {
  f = Drawable(value) / th_ / 2;
  const double r = Drawable(angle) / 2 * 0.0174533;
  s = std::sin(r);
  c = std::cos(r);
}

void CfmAirPanel::RotLine(double cx, double cy, double a1, double a2, double b1, double b2, double s, double c,
                          int32_t colour) {
  // Turns the offsets (a1, b1) and (a2, b2) about (cx, cy). As y grows downward, a positive angle
  // turns clockwise: offset (100, 0) with s 0.5 and c 0.866 lands 86.6 right and 50 below the
  // centre.
  Need(attitude_).Line(cx + a1 * c - b1 * s, cy + a1 * s + b1 * c, cx + a2 * c - b2 * s, cy + a2 * s + b2 * c,
                       colour);
}

// Paints back to front: horizon and ground, ladder, stick bar, side strips with their tapes, top
// and bottom strips, heading rose, centre mark. Moving a part changes what covers it.
void CfmAirPanel::AttitudeDraw(double msojx, double msojy, double mhed, double mbank, double mkodo, double mSpeed,
                               double mMaph, double mHoui) {
  platform::PictureBox& p = Need(attitude_);
  const double W = p.ScaleWidth(), H = p.ScaleHeight();
  // The centre is raised by half a th because the bottom strip is 1.5 th high and the top one 0.5
  // th. With H 96 and th 16 the open area runs from 8 to 72, and cy is its middle, 40.
  const double cx = W / 2, cy = H / 2 - (th_ / 2);
  p.setAutoRedraw(true);
  p.setFillStyle(platform::vbFSTransparent);
  p.setFontTransparent(true);
  p.Cls();
  // The width of 2 matches the ground loop's step of 2, so neighbouring lines leave no gaps.
  p.setDrawWidth(2);
  p.setFontSize(static_cast<float>(0.7 * th_));

  // Horizon, then the ground below it two pixels at a time.
  double f, s, c;
  HalfAngle(mhed, -mbank, f, s, c);
  // A positive mhed lowers the horizon: with mhed 20, th 16 and cy 40, y0 is 40 * 0.625 + 1 = 26
  // below the centre.
  double y0 = cy * f + 1;
  RotLine(cx, cy, 1.5 * cx, -1.5 * cx, y0, y0, s, c, kLightGrey);
  // A horizon far above the picture still ends: the ground is drawn only
  // from the picture's top edge on.
  y0 = std::max(y0, -2 * cy - H);
  // The lower limit on y0 bounds the work: with cy 40 and H 96 it starts at -176 at the earliest
  // and ends after 129 lines. A horizon far below the picture costs a single line.
  do {
    y0 += 2;
    RotLine(cx, cy, 1.5 * cx, -1.5 * cx, y0, y0, s, c, kGround);
  } while (!(y0 > 2 * cy));

  p.setDrawWidth(1);
  // Rungs sit 5 apart around the horizon and turn with it. Offset 0 is skipped because the horizon
  // line is already there; with mhed 10, the rung for -10 passes through the centre.
  for (int off = -20; off <= 20; off += 5) {
    if (off == 0) continue;
    HalfAngle(mhed + off, -mbank, f, s, c);
    RotLine(cx, cy, 0.1 * cx, -0.1 * cx, cy * f, cy * f, s, c, kWhite);
  }
  HalfAngle(msojy, -msojx, f, s, c);
  RotLine(cx, cy, 0.3 * cx, -0.3 * cx, cy * f, cy * f, s, c, kMagenta);

  FilledBox(p, 0, 0, th_, H, kBlack);
  FilledBox(p, W - th_, 0, W, H, kBlack);
  AltitudeTape(Drawable(mkodo), cx, cy);
  const double unit = Drawable(mMaph);
  // SpeedTape expects a hundred times the speed in units of mMaph: 3 with a unit of 2 becomes 150.
  // The outer Drawable catches a quotient that overflows when the unit is tiny.
  SpeedTape(unit != 0 ? Drawable(Drawable(mSpeed) / unit * 100) : 0.0, cy);
  // These strips follow the tapes to cover whatever reaches into them; the rose comes later
  // because it is drawn on the bottom one.
  FilledBox(p, 0, 0, W, th_ / 2, kBlack);
  FilledBox(p, 0, H - 1.5 * th_, W, H, kBlack);
  HeadingRose(Drawable(mHoui), cx, cy);
  FilledBox(p, cx - 2, cy - 2, cx + 1, cy + 1, kWhite);
  FilledBox(p, cx - 1, cy - 1, cx, cy, kBlack);
  p.Refresh();
}

void CfmAirPanel::AltitudeTape(double a, double, double cy) {
  platform::PictureBox& p = Need(attitude_);
  const bool fine = a >= 0 && a <= 20000;
  const double I = fine ? 1000 : 10000;
  // Rounds to the tick step, so the marks stay at fixed altitudes and slide as a changes. For a =
  // 3450, B is 3400 and t runs from 1800 to 5000; the 3000 mark lies 450 * 250 / (1000 * 16),
  // about 7 pixels, below cy with th 16.
  const long long B = Div(Floor(a), fine ? 200 : 2000) * (fine ? 200 : 2000);
  const auto n = static_cast<int16_t>(nearest(1.6 * I)), d = static_cast<int16_t>(nearest(I / 5));
  const auto whole = static_cast<long long>(nearest(I));
  const auto longAt = {static_cast<long long>(nearest(0.4 * I)), static_cast<long long>(nearest(0.6 * I))};
  // n is eight times d, so t stays a multiple of d and meets the whole marks exactly. Marks below
  // zero are left out.
  for (int i = -n; i <= n; i += d) {
    const long long t = i + B;
    if (t < 0) continue;
    const double y = cy + (a - t) * 250 / (I * th_);
    const long long r = t % whole;
    double len = 0.2;
    if (r == 0) {
      Text(p, 0, y - (th_ / 2), AsPrinted(Div(t, 1000)), kWhite);
    } else {
      for (long long l : longAt)
        if (r == l) len = 0.6;
    }
    p.Line(0, y, len * th_, y, kWhite);
  }
  // The reading's box is painted after the marks so that it hides those behind it.
  const double y1 = cy - (th_ / 2) - 2;
  FilledBox(p, 0, y1, 1.5 * th_ + 1, y1 + th_ + 1, kBlack);
  OutlinedBox(p, 0, y1, 1.5 * th_ + 1, y1 + th_ + 1, kCyan);
  Text(p, 3, cy - (th_ / 2), runtime::Format(a / 1000, a >= 0 && a <= 9999 ? u"0.0" : u"000"), kWhite);
}

// Works like AltitudeTape, mirrored to the right edge. For v = 150, B is 140, and the mark at 100
// is printed as 1, about 8 pixels below cy with th 16.
void CfmAirPanel::SpeedTape(double v, double cy) {
  platform::PictureBox& p = Need(attitude_);
  const double W = p.ScaleWidth();
  const bool fine = v >= 0 && v <= 2000;
  const double I = fine ? 100 : 1000;
  const long long B = Div(Floor(v), fine ? 20 : 200) * (fine ? 20 : 200);
  const auto n = static_cast<int16_t>(nearest(1.6 * I)), d = static_cast<int16_t>(nearest(I / 5));
  const auto whole = static_cast<long long>(nearest(I));
  for (int i = -n; i <= n; i += d) {
    const long long t = i + B;
    if (t < 0) continue;
    const double y = cy + (v - t) * 250 / (I * th_);
    const long long r = t % whole;
    if (r == 0) {
      p.Line(W, y, W - 0.2 * th_, y, kWhite);
      Text(p, W - 1.2 * th_, y - (th_ / 2), AsPrinted(Div(t, 100)), kWhite);
    } else {
      p.Line(W, y, W - (r == 40 || r == 60 ? 0.6 : 0.2) * th_, y, kWhite);
    }
  }
  const double y1 = cy - (th_ / 2) - 2;
  FilledBox(p, W - 1, y1, W - 1 - (1.5 * th_ + 1), y1 + th_ + 1, kBlack);
  OutlinedBox(p, W - 1, y1, W - 1 - (1.5 * th_ + 1), y1 + th_ + 1, kRed);
  // Readings below 10 units keep one decimal; others, negative ones included, use the three-digit
  // form.
  Text(p, W - 1.5 * th_ + 1, cy - (th_ / 2), runtime::Format(v / 100, v >= 0 && v <= 999.9 ? u"0.0" : u"000"),
       kWhite);
}

void CfmAirPanel::HeadingRose(double h, double cx, double) {
  platform::PictureBox& p = Need(attitude_);
  const double H = p.ScaleHeight();
  struct Cardinal {
    long long degrees;
    const char16_t* text;
  };
  static constexpr Cardinal kCardinals[] = {{0, u"N"}, {90, u"E"}, {180, u"S"}, {270, u"W"}};
  // Ticks stay on multiples of 5 degrees while the scale slides, 1.25 degrees to a pixel whatever
  // th_ is. For h = 92, B is 90, so E stands 1.6 pixels left of cx and 12 (for 120) stands 22.4
  // right of it.
  const long long B = Div(Floor(h), 5) * 5;
  for (int k = -50; k <= 50; k += 5) {
    const double x = cx + (B - h + k) / 1.25;
    const long long r = static_cast<long long>(nearest(static_cast<double>(k + B))) % 30;
    if (r == 0) {
      p.Line(x, H, x, H - 0.2 * th_, kWhite);
      long long label = k + B;
      // Brings the label back by one turn before the cardinal test: near 350 the mark at 360
      // becomes 0 and reads N, and near 20 the mark at -30 reads 33.
      if (label < 0) label += 360;
      if (label >= 360) label -= 360;
      ustring text = runtime::Format(Div(label, 10), u"00");
      for (const Cardinal& cd : kCardinals)
        if (label == cd.degrees) text = cd.text;
      Text(p, x - (th_ / 2), H - th_, text, kWhite);
    } else {
      p.Line(x, H, x, H - (r == 10 || r == 15 || r == 20 ? 0.4 : 0.2) * th_, kWhite);
    }
  }
  const double x1 = cx - 0.75 * th_ - 1;
  FilledBox(p, x1, H - 1, x1 + 1.5 * th_ + 2, H - 1 - th_, kBlack);
  OutlinedBox(p, x1, H - 1, x1 + 1.5 * th_ + 2, H - 1 - th_, kGreen);
  Text(p, cx - 0.75 * th_ + 2, H - th_, runtime::Format(h, u"000"), kWhite);
}

void CfmAirPanel::PowerDraw(double power) {
  platform::PictureBox& p = Need(power_);
  const double pw = std::clamp(Drawable(power), 0.0, 100.0);
  const double W = p.ScaleWidth(), H = p.ScaleHeight();
  p.setAutoRedraw(true);
  p.Cls();
  // The bar grows from the bottom: power 75 with H 80 puts its top at 20.
  FilledBox(p, 1, (1 - pw / 100) * H, W - 2, H - 2, kRed);
  // Black stripes every half th cut the bar into segments; with th 16 the first lies from 4 to 6.
  // They must follow the red box.
  for (int j = 1; j <= 2 * H / th_; ++j) FilledBox(p, 1, th_ * j / 2.0 - 2, W - 2, th_ * j / 2.0 - 4, kBlack);
  p.Refresh();
}

void CfmAirPanel::ValuesDraw(double sp, double houi, double kodo, double mMaph) {
  const double unit = Drawable(mMaph);
  const double speed = unit != 0 ? Drawable(Drawable(sp) / unit) : 0.0;
  const double km = Drawable(kodo) / 1000;
  // The texts follow the order of labels_. Values under 10 show a decimal and larger ones three
  // digits, so 3400 reads 3.4, 12000 reads 012 and a heading of 90 reads 090.
  const ustring texts[3] = {runtime::Format(speed, speed >= 10 ? u"000" : u"0.0"),
                            runtime::Format(Drawable(houi), u"000"),
                            runtime::Format(km, km >= 10 ? u"000" : u"0.0")};
  for (int i = 0; i < 3; ++i) {
    platform::Label& l = Need(labels_[i]);
    l.setCaption(texts[i]);
    l.Refresh();
  }
}
