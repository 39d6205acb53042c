#include "mapextras/FlightCamera.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "mapextras/CAirCont.h"
#include "platform/Surface.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapextras::FlightCamera {

namespace {

constexpr double kSight = 20 * CAirPlane::kDeg;  // the sight line below the horizon
constexpr int16_t kProjection = 8;                // Sanson-Flamsteed
constexpr double kMinWidth = 320, kRefWidth = 640;
constexpr double kEarth2 = 12800000;  // twice the radius of the 6,400 km sphere, metres
constexpr float kDepression = 90 - 20;

// Runs the camera's steps one after another; a step that fails is skipped
// and its error kept for the end.
class Steps {
 public:
  void operator()(const std::function<void()>& f) {
    runtime::ResumeNext(f, [this](const runtime::Error& e) {
      if (!first_) first_ = e;
    });
  }
  void Finish() const {
    if (first_) throw *first_;
  }

 private:
  std::optional<runtime::Error> first_;
};

}  // namespace

void setzar(geo::CMpm& view, geo::CLhtPic& lpx, const CAirCont& cont, int32_t twipsPerPixelX,
            int16_t picprn, int32_t& chipx, int32_t& chipy) {
  const CAirPlane& ap = cont.ap();
  const double h = ap.kodo();
  const double L1 = h / std::sin(kSight), L2 = h / std::tan(kSight);
  Steps step;
  double sw = 0, sh = 0;
  step([&] {
    const platform::Surface* pic = view.Mappic();
    if (!pic) throw runtime::Error(runtime::ErrObjectNotSet);
    sw = pic->ScaleWidth();
    sh = pic->ScaleHeight();
  });
  step([&] {
    view.setSbnowx(ap.px());
    view.setSbnowy(ap.py());
    view.setHoui(static_cast<float>(ap.houi()));
    view.setRbank(static_cast<float>(cont.ApBankR()));
    view.setFukaku(0);
  });
  step([&] {
    const double w = std::max(sw, kMinWidth);
    double bai = L1 / 567 * (kRefWidth / w) * (cont.Gakakus() / 100);
    if (!(bai >= 1)) bai = 1;
    view.setBai(static_cast<float>(bai));
  });
  step([&] { view.setZuho(kProjection); });
  // Pixels a metre of ground at the picture's centre; a screen measure
  // below one twip a pixel counts as one.
  double k = 0;
  step([&] { k = 56.7 / view.bai() / 1.57 / std::max<int32_t>(twipsPerPixelX, 1); });
  auto ahead = [&](double metres, int32_t& x, int32_t& y) {
    x = runtime::CLng(sw / 2);
    y = runtime::CLng(sh / 2 - metres / 10 * k);
    view.Make_LpxProperty(lpx, picprn);
    lpx.PicXYtoLht(x, y);
  };
  step([&] {
    view.setPsyp(0);
    int32_t x1 = 0, y1 = 0;
    ahead(L2, x1, y1);
    view.setSbnowx(x1);
    view.setSbnowy(y1);
  });
  step([&] {
    const double L3 = std::sqrt((kEarth2 + h) * h);
    int32_t x2 = 0, y2 = 0;
    ahead(L3, x2, y2);
    chipx = x2;
    chipy = y2;
    if (std::abs(int64_t(chipx) - ap.px()) > 1800000) chipx -= runtime::Sgn(chipx) * 3600000;
  });
  step([&] {
    view.setPsyp(runtime::CInt(sh * (20 - (cont.Vvsm() - ap.Hed())) / 40));
  });
  step([&] { view.setKyori(static_cast<float>(L1 / 6400000)); });
  step([&] { view.setFukaku(kDepression); });
  step.Finish();
}

}  // namespace mapextras::FlightCamera
