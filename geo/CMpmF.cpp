#include "geo/CMpmF.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geo/CLhtPic.h"
#include "platform/Application.h"
#include "platform/PictureBox.h"
#include "runtime/Number.h"

namespace geo {

namespace {

constexpr int kValues = 9;
constexpr int kDigits = 10;
constexpr int32_t kVersion128 = 128, kVersion129 = 129, kVersion130 = 130;
constexpr int32_t kOffsetX = 1800000, kOffsetY = 900000;
constexpr int32_t kTurn = 3600000;

// Digit d as 0x00BBGGRR: bit 4 red, bit 2 green, bit 1 blue.
constexpr std::array<int32_t, 8> kDigitColor = {
    0x000000,  // 0 black
    0xFF0000,  // 1 blue
    0x00FF00,  // 2 green
    0xFFFF00,  // 3 cyan
    0x0000FF,  // 4 red
    0xFF00FF,  // 5 magenta
    0x00FFFF,  // 6 yellow
    0xFFFFFF,  // 7 white
};

int32_t Stampable(double v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= CMpmF::kMaxValue) return CMpmF::kMaxValue;
  return runtime::CLng(v);
}

// The digit a pixel shows: each component high above 128, low below; a
// component of exactly 128 makes the whole pixel 0.
int DigitOf(int32_t color) {
  const auto c = static_cast<uint32_t>(color);
  const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  if (r == 128 || g == 128 || b == 128) return 0;
  return (r > 128 ? 4 : 0) + (g > 128 ? 2 : 0) + (b > 128 ? 1 : 0);
}

// Persistent drawing on for the stamp, off after it, on a picture box.
struct PersistentDrawing {
  explicit PersistentDrawing(platform::Surface& s) : box(dynamic_cast<platform::PictureBox*>(&s)) {
    if (box) box->setAutoRedraw(true);
  }
  ~PersistentDrawing() {
    if (box) box->setAutoRedraw(false);
  }
  platform::PictureBox* box;
};

}  // namespace

void CMpmF::PutMappara(platform::Surface& Mappic, int32_t psmx, int32_t psmy, int16_t zuho,
                       int32_t sbnowx, int32_t sbnowy, float bai) {
  // A centre beyond the date line is the same map a whole turn round; one
  // beyond a pole is held there. Either way no offset value goes negative.
  const double lon = std::remainder(static_cast<double>(sbnowx), kTurn);
  const double lat = std::clamp<double>(sbnowy, -kOffsetY, kOffsetY);
  const std::array<int32_t, kValues> values = {
      kVersion130,
      Stampable(psmx),
      Stampable(psmy),
      Stampable(zuho),
      Stampable(lon + kOffsetX),
      Stampable(lat + kOffsetY),
      Stampable(bai),
      Stampable(platform::Screen::TwipsPerPixelX()),
      kVersion130,
  };
  PersistentDrawing persistent(Mappic);
  const int32_t y = Mappic.PixelHeight() - 1;
  for (int i = 0; i < kValues; ++i) {
    int32_t v = values[i];
    for (int j = 0; j < kDigits; ++j) {
      Mappic.SetPixel(kDigits * i + j, y, kDigitColor[v % 8]);
      v /= 8;
    }
  }
}

bool CMpmF::GetMappara(const platform::Surface& pp, CLhtPic& mlpX) {
  const int32_t y = pp.PixelHeight() - 1;
  std::array<int32_t, kValues> v{};
  for (int i = 0; i < kValues; ++i)
    for (int j = kDigits - 1; j >= 0; --j) v[i] = v[i] * 8 + DigitOf(pp.GetPixel(kDigits * i + j, y));

  int32_t version = 0;
  if (v[0] == kVersion128 && v[7] == kVersion128)
    version = kVersion128;
  else if (v[0] == kVersion129 && v[7] == kVersion129)
    version = kVersion129;
  else if (v[0] == kVersion130 && v[8] == kVersion130)
    version = kVersion130;
  else
    return false;

  const bool offsets = version != kVersion128;
  mlpX.setPsmx(v[1]);
  mlpX.setPsmy(v[2]);
  mlpX.setZuho(static_cast<int16_t>(static_cast<uint16_t>(v[3] & 0xFFFF)));
  mlpX.setSbnowx(offsets ? v[4] - kOffsetX : v[4]);
  mlpX.setSbnowy(offsets ? v[5] - kOffsetY : v[5]);
  mlpX.setBai(static_cast<float>(v[6]));
  if (version == kVersion130)
    mlpX.MaphyojiXYSRote(v[7], v[7]);
  else
    mlpX.MaphyojiXYSRote(platform::Screen::TwipsPerPixelX(), platform::Screen::TwipsPerPixelY());
  return true;
}

}  // namespace geo
