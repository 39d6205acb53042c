#pragma once
// An offscreen map picture (pixels, white, persistent drawing) on a hidden
// form, a projection of it (the real geo::CLhtPic, equidistant cylindrical
// around Japan unless a test chooses another view), and an owner that
// answers the conversions of the line and label objects from it; with the
// pixel helpers the map-tool tests read the picture back with.
#include <cstdint>
#include <cstdlib>

#include "composite/COnMapLbl.h"
#include "composite/COnMapLine.h"
#include "geo/CLhtPic.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

namespace rig {

constexpr int32_t kDeg = 10000;  // LHT units a degree
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kRed = 0x0000FF, kGreen = 0x00A000, kBlue = 0xFF0000;

// Places the tests draw between.
constexpr int32_t kTokyoX = 1397670, kTokyoY = 356814;
constexpr int32_t kOsakaX = 1355023, kOsakaY = 346937;
constexpr int32_t kSapporoX = 1413544, kSapporoY = 430621;

struct MapPicture {
  static constexpr int kW = 400, kH = 300;
  platform::Form form{u"frmMapToolsTest"};
  platform::PictureBox pic{form, u"picMap"};
  geo::CLhtPic mirror;

  MapPicture() {
    const double t = platform::Screen::TwipsPerPixelX();
    form.Move(0, 0, (kW + 40) * t, (kH + 60) * t);
    pic.setBorderStyle(0);
    pic.setScaleMode(platform::vbPixels);
    pic.Move(0, 0, kW * t, kH * t);
    pic.setAutoRedraw(true);
    pic.setBackColor(kWhite);
    pic.setFontName(u"IPAゴシック");
    pic.setFontSize(9);
    View(7, 138 * kDeg, 37 * kDeg, 2000);
  }
  void View(int16_t zuho, int32_t cx, int32_t cy, float bai) {
    mirror.Make_LpxProperty(0, zuho, kW / 2, kH / 2, cx, cy, bai, 0, 0, 15, 15, 0, 0, 0, 0);
    bai_ = bai;
    cx_ = cx;
  }
  float bai_ = 2000;
  int32_t cx_ = 0;

  // Pixels of the colour in the rectangle [x0, x1) x [y0, y1).
  int Count(int32_t colour, int x0 = 0, int y0 = 0, int x1 = kW, int y1 = kH) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (pic.GetPixel(x, y) == colour) ++n;
    return n;
  }
  int NotWhite(int x0 = 0, int y0 = 0, int x1 = kW, int y1 = kH) const {
    return (x1 - x0) * (y1 - y0) - Count(kWhite, x0, y0, x1, y1);
  }
  // A colour within r pixels of (x, y).
  bool Near(int32_t colour, int x, int y, int r = 2) const {
    return Count(colour, std::max(0, x - r), std::max(0, y - r), std::min(kW, x + r + 1),
                 std::min(kH, y + r + 1)) > 0;
  }
  // The picture point of a position.
  platform::PointL At(int32_t x, int32_t y) {
    mirror.LHTtoPICXY1(x, y);
    return {x, y};
  }
};

// Answers the line and label objects from the mirror.
struct Converter : composite::COnMapLine::Events, composite::COnMapLbl::Events {
  MapPicture& m;
  bool threeTimes = false;
  explicit Converter(MapPicture& map) : m(map) {}
  void GetMappara(float& bai, int32_t& psmx, int32_t& psmy) override {
    bai = m.bai_;
    psmx = MapPicture::kW / 2;
    psmy = MapPicture::kH / 2;
  }
  void PICXYtoLHT(int32_t& px, int32_t& py) override { m.mirror.PicXYtoLht(px, py); }
  void LHTtoPPXY1(int32_t& px, int32_t& py, int16_t picprn, float& ret) override {
    ret = m.mirror.LHTtoPPXY1(px, py, picprn);
  }
  void W123mode(bool& ret) override { ret = threeTimes; }
};

}  // namespace rig
