// The item pictures, painted with a few shapes on a 16 x 16 grid. A pixel
// belongs to a shape when its centre (x + 0.5, y + 0.5) lies inside it, so
// the pictures come out the same on every machine.
#include "placeui/ItemImages.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

namespace ItemImages {

namespace {

constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr int32_t kBlack = Rgb(0, 0, 0);
constexpr int32_t kWhite = Rgb(255, 255, 255);
constexpr int32_t kGrey = Rgb(128, 128, 128);
constexpr int32_t kDarkGrey = Rgb(72, 72, 72);
constexpr int32_t kLightGrey = Rgb(200, 200, 200);
constexpr int32_t kYellow = Rgb(255, 220, 64);
constexpr int32_t kYellowLight = Rgb(255, 240, 150);
constexpr int32_t kYellowDark = Rgb(150, 110, 0);
constexpr int32_t kCyan = Rgb(0, 210, 230);
constexpr int32_t kCyanLight = Rgb(150, 240, 250);
constexpr int32_t kCyanDark = Rgb(0, 100, 120);
constexpr int32_t kNavy = Rgb(0, 0, 128);
constexpr int32_t kBlue = Rgb(30, 90, 230);
constexpr int32_t kGreen = Rgb(0, 170, 0);
constexpr int32_t kDarkGreen = Rgb(0, 90, 0);
constexpr int32_t kOlive = Rgb(128, 128, 0);
constexpr int32_t kTeal = Rgb(0, 128, 128);
constexpr int32_t kDarkRed = Rgb(128, 0, 0);
constexpr int32_t kOrange = Rgb(255, 140, 0);

struct Pt {
  double x, y;
};

class Canvas {
 public:
  std::vector<int32_t> px = std::vector<int32_t>(kSize * kSize, kMaskColor);

  void Set(int x, int y, int32_t c) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) px[static_cast<size_t>(y * kSize + x)] = c;
  }
  // Every pixel whose centre passes the test.
  template <class Inside>
  void Paint(int32_t c, Inside inside) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (inside(x + 0.5, y + 0.5)) Set(x, y, c);
  }
  // Pixels x0..x1, y0..y1, both ends included.
  void Rect(int x0, int y0, int x1, int y1, int32_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  void Frame(int x0, int y0, int x1, int y1, int32_t c) {
    Rect(x0, y0, x1, y0, c);
    Rect(x0, y1, x1, y1, c);
    Rect(x0, y0, x0, y1, c);
    Rect(x1, y0, x1, y1, c);
  }
  void Disc(double cx, double cy, double r, int32_t c) {
    Paint(c, [&](double x, double y) { return std::hypot(x - cx, y - cy) <= r; });
  }
  void Ring(double cx, double cy, double rx, double ry, double width, int32_t c) {
    Paint(c, [&](double x, double y) {
      // Distance from the ellipse, measured along its normal closely enough
      // for these sizes.
      const double dx = (x - cx) / rx, dy = (y - cy) / ry;
      const double d = std::hypot(dx, dy);
      const double scale = std::hypot(dx * rx, dy * ry) / std::max(d, 1e-9);
      return std::fabs(d - 1) * scale <= width / 2;
    });
  }
  // A pen of the width along the segment, round at the ends.
  void Stroke(Pt a, Pt b, double width, int32_t c) {
    Paint(c, [&](double x, double y) {
      const double vx = b.x - a.x, vy = b.y - a.y;
      const double len2 = vx * vx + vy * vy;
      const double t = len2 > 0 ? std::clamp(((x - a.x) * vx + (y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
      return std::hypot(x - (a.x + t * vx), y - (a.y + t * vy)) <= width / 2;
    });
  }
  void Path(std::initializer_list<Pt> pts, double width, int32_t c) {
    for (auto it = pts.begin(); it + 1 != pts.end(); ++it) Stroke(*it, *(it + 1), width, c);
  }
  void Polygon(std::initializer_list<Pt> pts, int32_t c) {
    const std::vector<Pt> p(pts);
    Paint(c, [&](double x, double y) {
      bool in = false;
      for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
          in = !in;
      return in;
    });
  }
};

// --- shapes shared by several pictures --------------------------------------

void Folder(Canvas& c, int32_t body, int32_t light, int32_t dark, bool open) {
  c.Rect(1, 2, 6, 4, dark);
  c.Rect(2, 3, 5, 4, body);
  c.Rect(1, 4, 14, 13, dark);
  c.Rect(2, 5, 13, 12, body);
  c.Rect(2, 5, 13, 5, light);
  if (!open) return;
  c.Polygon({{4, 8}, {16, 8}, {13.5, 14}, {1, 14}}, dark);
  c.Polygon({{5, 9}, {14.6, 9}, {12.8, 13}, {2.4, 13}}, light);
}

void Page(Canvas& c) {
  c.Rect(3, 1, 12, 14, kWhite);
  c.Frame(3, 1, 12, 14, kGrey);
  c.Polygon({{9.5, 1}, {13, 4.5}, {9.5, 4.5}}, kLightGrey);
  c.Path({{9.5, 1}, {9.5, 4.5}, {13, 4.5}}, 1, kGrey);
}

void Globe(Canvas& c, double cx, double cy, double r) {
  c.Disc(cx, cy, r, kNavy);
  c.Disc(cx, cy, r - 1, kBlue);
  c.Disc(cx - r * 0.3, cy - r * 0.2, r * 0.45, kGreen);
  c.Disc(cx + r * 0.35, cy + r * 0.4, r * 0.3, kGreen);
}

void Ball(Canvas& c, double cx, double cy, double r, int32_t colour, int32_t dark) {
  c.Disc(cx, cy, r, dark);
  c.Disc(cx - 0.4, cy - 0.4, r - 1, colour);
  c.Disc(cx - r / 3, cy - r / 3, std::max(1.0, r / 3), kWhite);
}

// The toolbar pictures: grey strokes with white inside.
void Arrow(Canvas& c, bool right) {
  auto x = [right](double v) { return right ? 16 - v : v; };
  c.Polygon({{x(1), 8}, {x(7.5), 1.5}, {x(7.5), 5}, {x(14.5), 5}, {x(14.5), 11}, {x(7.5), 11}, {x(7.5), 14.5}},
            kDarkGrey);
  c.Polygon({{x(2.8), 8}, {x(6.5), 4}, {x(6.5), 6}, {x(13.5), 6}, {x(13.5), 10}, {x(6.5), 10}, {x(6.5), 12}}, kWhite);
}

// --- the pictures, in list order --------------------------------------------

using Painter = void (*)(Canvas&);

constexpr Painter kPainters[kCount] = {
    // LI1 closed yellow folder, LI2 open yellow folder
    [](Canvas& c) { Folder(c, kYellow, kYellowLight, kYellowDark, false); },
    [](Canvas& c) { Folder(c, kYellow, kYellowLight, kYellowDark, true); },
    // LI3 page with a coloured globe
    [](Canvas& c) {
      Page(c);
      Globe(c, 7.5, 9, 3.8);
    },
    // LI4 white aeroplane on a dark-blue disc
    [](Canvas& c) {
      c.Disc(8, 8, 7.9, kNavy);
      c.Stroke({8, 2.5}, {8, 13}, 2, kWhite);
      c.Polygon({{2, 9.5}, {8, 6}, {14, 9.5}, {14, 10.5}, {2, 10.5}}, kWhite);
      c.Stroke({5.5, 13.2}, {10.5, 13.2}, 1.4, kWhite);
    },
    // LI5 white flag
    [](Canvas& c) {
      c.Stroke({3, 1}, {3, 15}, 1.6, kDarkGrey);
      c.Rect(4, 2, 13, 8, kBlack);
      c.Rect(4, 3, 12, 7, kWhite);
    },
    // LI6 small olive ball, LI7 large green ball
    [](Canvas& c) { Ball(c, 8, 8, 4, kOlive, Rgb(70, 70, 0)); },
    [](Canvas& c) { Ball(c, 8, 8, 7.5, kGreen, kDarkGreen); },
    // LI8 teal wavy line
    [](Canvas& c) {
      for (double x = 0.5; x < 15.6; x += 0.25) {
        const double y = 8 + 3.5 * std::sin((x - 0.5) * 3.14159265358979 / 4);
        c.Disc(x, y, 1.1, kTeal);
      }
    },
    // LI9 page with chain links
    [](Canvas& c) {
      Page(c);
      c.Ring(6.5, 8, 2.6, 1.8, 1.3, kDarkGrey);
      c.Ring(9.5, 11, 2.6, 1.8, 1.3, kGrey);
    },
    // LI10 grey band with dark-red edges
    [](Canvas& c) {
      c.Rect(0, 4, 15, 11, kGrey);
      c.Rect(0, 4, 15, 5, kDarkRed);
      c.Rect(0, 10, 15, 11, kDarkRed);
      c.Rect(2, 7, 5, 8, kWhite);
      c.Rect(10, 7, 13, 8, kWhite);
    },
    // LI11 black band with two white squares
    [](Canvas& c) {
      c.Rect(0, 5, 15, 10, kBlack);
      c.Rect(3, 7, 5, 8, kWhite);
      c.Rect(10, 7, 12, 8, kWhite);
    },
    // LI12 green triangle
    [](Canvas& c) {
      c.Polygon({{8, 1}, {15.5, 15}, {0.5, 15}}, kDarkGreen);
      c.Polygon({{8, 3.5}, {13.8, 14}, {2.2, 14}}, kGreen);
    },
    // LI13 green mound on cyan water
    [](Canvas& c) {
      c.Disc(8, 12, 6.5, kDarkGreen);
      c.Disc(8, 12, 5.5, kGreen);
      c.Rect(0, 11, 15, 15, kCyan);
      c.Rect(2, 13, 5, 13, kCyanLight);
      c.Rect(9, 14, 13, 14, kCyanLight);
    },
    // LI14 cyan blobs
    [](Canvas& c) {
      for (auto [x, y, r] : {std::tuple{5.0, 6.0, 4.0}, {11.0, 9.5, 4.2}, {5.0, 12.5, 2.6}}) {
        c.Disc(x, y, r, kCyanDark);
        c.Disc(x, y, r - 1, kCyan);
      }
    },
    // LI15 small teal ball
    [](Canvas& c) { Ball(c, 8, 8, 4, kTeal, Rgb(0, 70, 70)); },
    // LI16 blue globe with a white spark
    [](Canvas& c) {
      Globe(c, 7, 9, 6.5);
      c.Stroke({12.5, 0.5}, {12.5, 6.5}, 1, kWhite);
      c.Stroke({9.5, 3.5}, {15.5, 3.5}, 1, kWhite);
      c.Stroke({11, 2}, {14, 5}, 1, kWhite);
      c.Stroke({14, 2}, {11, 5}, 1, kWhite);
    },
    // LI17 blue globe with an orbit
    [](Canvas& c) {
      Globe(c, 8, 8, 5.2);
      c.Ring(8, 8, 7.4, 2.8, 1.1, kOrange);
      c.Disc(8, 8, 3.5, kBlue);
      c.Disc(7, 7.5, 1.8, kGreen);
    },
    // LI18 closed cyan folder, LI19 open cyan folder
    [](Canvas& c) { Folder(c, kCyan, kCyanLight, kCyanDark, false); },
    [](Canvas& c) { Folder(c, kCyan, kCyanLight, kCyanDark, true); },
    // LI20 application window
    [](Canvas& c) {
      c.Rect(0, 1, 15, 14, kWhite);
      c.Frame(0, 1, 15, 14, kDarkGrey);
      c.Rect(1, 2, 14, 4, kNavy);
      c.Rect(12, 3, 13, 3, kWhite);
      c.Rect(2, 6, 9, 6, kLightGrey);
      c.Rect(2, 8, 11, 8, kLightGrey);
    },
    // LI21 grey four-way cross
    [](Canvas& c) {
      c.Rect(6, 3, 9, 12, kGrey);
      c.Rect(3, 6, 12, 9, kGrey);
      c.Polygon({{8, 0}, {11.5, 3.5}, {4.5, 3.5}}, kDarkGrey);
      c.Polygon({{8, 16}, {11.5, 12.5}, {4.5, 12.5}}, kDarkGrey);
      c.Polygon({{0, 8}, {3.5, 4.5}, {3.5, 11.5}}, kDarkGrey);
      c.Polygon({{16, 8}, {12.5, 4.5}, {12.5, 11.5}}, kDarkGrey);
    },
    // LI22 dark-blue disc with a green outline of Japan
    [](Canvas& c) {
      c.Disc(8, 8, 7.9, kNavy);
      c.Disc(11.8, 3.6, 1.7, kGreen);
      c.Path({{10.8, 5.6}, {10.2, 8}, {8.5, 9.6}, {6.2, 10.4}, {4.6, 11.2}}, 1.6, kGreen);
      c.Disc(3.6, 12.4, 1.3, kGreen);
      c.Stroke({6.2, 12}, {7.4, 11.6}, 1.1, kGreen);
    },
    // TL1 left arrow, TL2 right arrow
    [](Canvas& c) { Arrow(c, false); },
    [](Canvas& c) { Arrow(c, true); },
    // TL3 cross in a circle
    [](Canvas& c) {
      c.Disc(8, 8, 7.5, kDarkGrey);
      c.Disc(8, 8, 6.3, kWhite);
      c.Stroke({5, 5}, {11, 11}, 2, kDarkGrey);
      c.Stroke({11, 5}, {5, 11}, 2, kDarkGrey);
    },
    // TL4 two arrows in a frame
    [](Canvas& c) {
      c.Rect(1, 1, 14, 14, kWhite);
      c.Frame(1, 1, 14, 14, kGrey);
      c.Stroke({3, 5}, {10, 5}, 1.5, kDarkGrey);
      c.Polygon({{13, 5}, {9.5, 2}, {9.5, 8}}, kDarkGrey);
      c.Stroke({6, 11}, {13, 11}, 1.5, kDarkGrey);
      c.Polygon({{3, 11}, {6.5, 8}, {6.5, 14}}, kDarkGrey);
    },
    // TL5 tree outline
    [](Canvas& c) {
      c.Path({{3.5, 4}, {3.5, 12.5}, {8, 12.5}}, 1, kGrey);
      c.Stroke({3.5, 7.5}, {8, 7.5}, 1, kGrey);
      for (auto [x, y] : {std::pair{1, 1}, {7, 5}, {7, 10}}) {
        c.Rect(x, y, x + 4, y + 4, kDarkGrey);
        c.Rect(x + 1, y + 1, x + 3, y + 3, kWhite);
      }
      c.Rect(12, 6, 15, 7, kGrey);
      c.Rect(12, 11, 15, 12, kGrey);
    },
    // TL6 pencil
    [](Canvas& c) {
      c.Stroke({4, 12}, {13, 3}, 4.4, kDarkGrey);
      c.Stroke({4.6, 11.4}, {12.4, 3.6}, 2.4, kWhite);
      c.Polygon({{0.8, 15.2}, {2, 10.2}, {5.8, 14}}, kDarkGrey);
    },
    // TL7 magnifier
    [](Canvas& c) {
      c.Disc(6, 6, 5.2, kDarkGrey);
      c.Disc(6, 6, 3.6, kWhite);
      c.Stroke({10, 10}, {14.5, 14.5}, 3, kDarkGrey);
    },
    // TL8 globe grid
    [](Canvas& c) {
      c.Disc(8, 8, 7.4, kWhite);
      c.Ring(8, 8, 7, 7, 1.2, kDarkGrey);
      c.Ring(8, 8, 3, 7, 1, kGrey);
      c.Stroke({8, 1}, {8, 15}, 1, kGrey);
      c.Stroke({1, 8}, {15, 8}, 1, kGrey);
      c.Stroke({2.5, 4.5}, {13.5, 4.5}, 1, kGrey);
      c.Stroke({2.5, 11.5}, {13.5, 11.5}, 1, kGrey);
    },
    // TL9 pen in a circle
    [](Canvas& c) {
      c.Disc(8, 8, 7.5, kDarkGrey);
      c.Disc(8, 8, 6.3, kWhite);
      c.Stroke({5.5, 10.5}, {11, 5}, 2.4, kGrey);
      c.Polygon({{3.5, 12.5}, {4.4, 9.6}, {6.4, 11.6}}, kDarkGrey);
    },
    // TL10 printer
    [](Canvas& c) {
      c.Rect(4, 1, 11, 6, kWhite);
      c.Frame(4, 1, 11, 6, kGrey);
      c.Rect(1, 6, 14, 11, kDarkGrey);
      c.Rect(2, 7, 13, 10, kGrey);
      c.Rect(11, 8, 12, 8, kWhite);
      c.Rect(4, 10, 11, 14, kWhite);
      c.Frame(4, 10, 11, 14, kGrey);
      c.Rect(5, 12, 10, 12, kLightGrey);
    },
    // TL11 question mark
    [](Canvas& c) {
      auto hook = [](double width) {
        return [width](double x, double y) {
          const double d = std::hypot(x - 8, y - 5.5);
          return std::fabs(d - 3.6) <= width / 2 && !(x < 8 && y > 5.5);
        };
      };
      c.Paint(kDarkGrey, hook(3.2));
      c.Stroke({8, 8.6}, {8, 10.6}, 3.2, kDarkGrey);
      c.Disc(8, 13.6, 1.9, kDarkGrey);
      c.Paint(kWhite, hook(1));
      c.Stroke({8, 9.2}, {8, 10.2}, 1, kWhite);
      c.Disc(8, 13.6, 0.7, kWhite);
    },
};

}  // namespace

std::vector<int32_t> Pixels(int number) {
  if (number < 1 || number > kCount) return {};
  Canvas c;
  kPainters[number - 1](c);
  return c.px;
}

runtime::ustring Key(int number) {
  if (number < 1 || number > kCount) return {};
  const bool item = number <= 22;
  const std::string digits = std::to_string(item ? number : number - 22);
  runtime::ustring key = item ? u"LI" : u"TL";
  key.append(digits.begin(), digits.end());
  return key;
}

}  // namespace ItemImages
