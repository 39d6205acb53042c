#pragma once
// The rig of the tests that hand single items to the layer drawing
// (CMapComm::Hyoji_Poly and Hyoji_Line) and compare the picture with the
// land found by inverting each pixel: rings of meridians and parallels, a
// point-in-ring test in the same units, and a picture with its view.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MapDrawRig.h"
#include "MapTestFolder.h"
#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "mapengine/CMapComm.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

namespace maptest {

struct LonLatRing {
  std::vector<int32_t> x, y;
};

// A box of meridians and parallels (map units) with a point every half
// degree, so that an area follows the map's curves as the data's do.
inline LonLatRing DenseBox(int32_t w, int32_t s, int32_t e, int32_t n) {
  LonLatRing r;
  auto run = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1)) / 5000;
    for (int32_t i = 0; i < steps; ++i) {
      r.x.push_back(x1 + (x2 - x1) / steps * i);
      r.y.push_back(y1 + (y2 - y1) / steps * i);
    }
  };
  run(w, s, e, s);
  run(e, s, e, n);
  run(e, n, w, n);
  run(w, n, w, s);
  return r;
}

// Whether (lon, lat) lies inside the ring (even-odd rule).
inline bool InsideRing(const LonLatRing& r, double lon, double lat) {
  bool in = false;
  const size_t n = r.x.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = r.x[i], yi = r.y[i], xj = r.x[j], yj = r.y[j];
    if ((yi > lat) != (yj > lat) && lon < (xj - xi) * (lat - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// A white w x h picture with the test palette, the layer drawing and its
// projection; View prepares the projection for a map.
struct ItemRig {
  ItemRig(int w, int h) : form(u"frmTest"), pic(form, u"picMap"), comm(&host) {
    pic.setBorderStyle(0);
    pic.Move(0, 0, float(w * 15), float(h * 15));
    pic.setScaleMode(platform::vbPixels);
    pic.setBackColor(0xFFFFFF);
    pic.setAutoRedraw(true);
    WritePalette(dir.path() / "Palette", "ap00.pal");
    comm.PalSet(dir.dd() + u"Palette/", u"ap00.pal");
    comm.setMappic(&pic);
    comm.setLpx(&lpx);
    mpm.setMappic(&pic);
    mpm.setSctwX(15);
    mpm.setSctwY(15);
    mpm.setFukakubai(1);
  }
  void View(int16_t zuho, int32_t cx, int32_t cy, float bai, float fukaku = 0) {
    mpm.setZuho(zuho);
    mpm.setSbnowx(cx);
    mpm.setSbnowy(cy);
    mpm.setBai(bai);
    mpm.setFukaku(fukaku);
    mpm.setHoui(0);
    mpm.Make_LpxProperty(lpx, comm.Picprn());
  }

  App app;
  TestFolder dir;
  platform::Form form;
  platform::PictureBox pic;
  struct Host : mapengine::CMapComm::Events {
  } host;
  geo::CLhtPic lpx;
  geo::CMpm mpm;
  mapengine::CMapComm comm;
};

}  // namespace maptest
