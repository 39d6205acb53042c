// A fingerprint of every result of the projection engine over a fixed, dense
// set of views and points: every forward result (picture point, factor, the
// quadrant bits and the drawing mode left behind) in every drawing mode and
// on both targets, and every inverse result. The forward fingerprints were
// taken from the plain formulas before any of the per-point work was made
// cheaper; the engine must keep giving exactly those results, bit for bit.
// The inverse fingerprints were taken when the inverse became the exact
// inverse of the drawn formulas with a search to the pixel (the round trip
// itself is CLhtPicRoundTrip_test.cpp).
//
// A change here means a changed picture. Set ZARVO_GOLDEN_DUMP to a file name
// to get every result as a line of text, for comparing two builds.
//
// The results depend on the C library's mathematical functions as this
// machine's processor selects them; a machine of another kind may differ in
// the last bit of a sine and so in the odd pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "geo/CLhtPic.h"
#include "runtime/Error.h"

using geo::CLhtPic;

namespace {

constexpr int32_t kPsmx = 400, kPsmy = 300;  // an 800 x 600 picture

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// How a view comes about.
enum class SetUp {
  Prepared,  // Make_LpxProperty
  Live,      // prepared, then centre, scale, heading and offset set alone
  Fresh,     // a new instance, nothing prepared
};

struct View {
  const char* name;
  SetUp setUp;
  int16_t picprn;
  int32_t x0, y0;
  float bai, houi, fukaku;
  int32_t tppx, tppy;
  int16_t zarja;
  float kyori, rbank;
  int32_t psyp;
};

const View kViews[] = {
    {"Japan", SetUp::Prepared, 0, 1350000, 350000, 10000, 0, 0, 15, 15, 0, 0, 0, 0},
    {"world", SetUp::Prepared, 0, 0, 0, 100000, 0, 0, 15, 15, 0, 0, 0, 0},
    {"street", SetUp::Prepared, 0, 1397000, 356000, 1, 0, 0, 15, 15, 0, 0, 0, 0},
    {"town turned", SetUp::Prepared, 0, 1397000, 356000, 300, 30, 0, 15, 15, 0, 0, 0, 0},
    {"south upside down", SetUp::Prepared, 0, -700000, -450000, 3000, 180, 0, 15, 15, 0, 0, 0, 0},
    {"north pole", SetUp::Prepared, 0, 200000, 900000, 50000, 0, 0, 15, 15, 0, 0, 0, 0},
    {"south pole", SetUp::Prepared, 0, -1800000, -900000, 20000, -75.5f, 0, 15, 15, 0, 0, 0, 0},
    {"date line", SetUp::Prepared, 0, 1800000, 100000, 30000, 0, 0, 15, 15, 0, 0, 0, 37},
    {"far west", SetUp::Prepared, 0, -1790000, 600000, 7000, 12, 0, 15, 15, 0, 0, 0, -15},
    {"bird's-eye", SetUp::Prepared, 0, 1350000, 350000, 10000, 0, 45, 15, 15, 0, 3, 0, 0},
    {"bird's-eye steep", SetUp::Prepared, 0, 1350000, 350000, 2000, 20, 80, 15, 15, 0, 2, 0, 0},
    {"bird's-eye low", SetUp::Prepared, 0, -200000, -300000, 50000, 0, 10, 15, 15, 0, 1.2f, 0, 0},
    {"bird's-eye near", SetUp::Prepared, 0, 1350000, 350000, 10000, 0, 30, 15, 15, 0, 0.5f, 0, 0},
    {"almost tilted", SetUp::Prepared, 0, 1350000, 350000, 10000, 0, 9.99f, 15, 15, 0, 4, 0, 0},
    {"flight", SetUp::Prepared, 0, 1350000, 350000, 5000, 10, 30, 15, 15, 1, 2, 0.3f, 0},
    {"flat bank", SetUp::Prepared, 0, 1350000, 350000, 10000, 0, 0, 15, 15, 1, 0, -0.5f, 0},
    {"printer", SetUp::Prepared, 1, 1350000, 350000, 10000, 0, 0, 15, 15, 0, 0, 0, 0},
    {"printer uneven", SetUp::Prepared, 1, 1000000, -200000, 4000, 45, 0, 1, 2, 0, 0, 0, 0},
    {"live changes", SetUp::Live, 0, 1350000, 350000, 10000, 0, 0, 15, 15, 0, 0, 0, 0},
    {"live bird's-eye", SetUp::Live, 0, 1350000, 350000, 10000, 0, 40, 15, 15, 0, 3, 0, 0},
    {"fresh", SetUp::Fresh, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"no scale", SetUp::Prepared, 0, 1350000, 350000, 0, 0, 0, 15, 15, 0, 0, 0, 0},
    {"negative scale", SetUp::Prepared, 0, 1350000, 350000, -100, 0, 0, 15, 15, 0, 0, 0, 0},
    {"coarsest", SetUp::Prepared, 0, 1350000, 350000, 3e7f, 0, 0, 15, 15, 0, 0, 0, 0},
    {"scale NaN", SetUp::Prepared, 0, 1350000, 350000, kNaN, 0, 0, 15, 15, 0, 0, 0, 0},
    {"scale tiny", SetUp::Prepared, 0, 1350000, 350000, 1e-30f, 0, 0, 15, 15, 0, 0, 0, 0},
    {"heading NaN", SetUp::Prepared, 0, 1350000, 350000, 10000, kNaN, 0, 15, 15, 0, 0, 0, 0},
    {"heading infinite", SetUp::Prepared, 0, 1350000, 350000, 10000, kInf, 0, 15, 15, 0, 0, 0, 0},
    {"depression NaN", SetUp::Prepared, 0, 1350000, 350000, 10000, 0, kNaN, 15, 15, 0, 3, 0, 0},
    {"eye infinitely far", SetUp::Prepared, 0, 1350000, 350000, 10000, 0, 45, 15, 15, 0, kInf, 0, 0},
    {"bank NaN", SetUp::Prepared, 0, 1350000, 350000, 10000, 0, 0, 15, 15, 1, 0, kNaN, 0},
};

// FNV-1a over the results, 32 bits at a time.
struct Fingerprint {
  uint64_t h = 14695981039346656037u;
  void add(uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xff;
      h *= 1099511628211u;
    }
  }
  void add(int32_t v) { add(static_cast<uint32_t>(v)); }
  void add(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    add(bits);
  }
};

struct Dump {
  FILE* f = nullptr;
  Dump() {
    if (const char* name = std::getenv("ZARVO_GOLDEN_DUMP")) f = std::fopen(name, "w");
  }
  ~Dump() {
    if (f) std::fclose(f);
  }
};

uint32_t nextRandom(uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return static_cast<uint32_t>(s >> 16);
}

// LHT positions: a world grid, a close grid around the centre, the awkward
// values (poles, the date line, the far side, clip latitudes, the inset's
// edges, far out) and a scatter.
std::vector<std::pair<int32_t, int32_t>> forwardPoints(const View& v) {
  std::vector<std::pair<int32_t, int32_t>> pts;
  for (int32_t x = -1800000; x <= 1800000; x += 100000) {
    for (int32_t y = -900000; y <= 900000; y += 100000) pts.emplace_back(x, y);
  }
  const int32_t near[] = {0, 1, -1, 7, -7, 100, -100, 3000, -3000, 40000, -40000};
  for (int32_t dx : near) {
    for (int32_t dy : near) pts.emplace_back(v.x0 + dx, v.y0 + dy);
  }
  const int32_t lons[] = {INT32_MIN, -7200001, -7200000, -3600000, -1800001, -1800000, 0,
                          1800000,   1800001,  3600000,  7200000,  7200001,  INT32_MAX,
                          v.x0 + 1800000, v.x0 - 1800000, 1325000, 1324999};
  const int32_t lats[] = {INT32_MIN, -1800001, -900001, -900000, -899999, -850000, -849999,
                          -600001,   -600000,  -300000, 0,       299999,  300000,  600000,
                          600001,    849999,   850000,  899999,  900000,  900001,  1800001,
                          INT32_MAX, -v.y0,    v.y0};
  for (int32_t x : lons) {
    for (int32_t y : lats) pts.emplace_back(x, y);
  }
  uint64_t s = 0x2545F4914F6CDD1Du;
  for (int i = 0; i < 1500; ++i) {
    const int32_t x = static_cast<int32_t>(nextRandom(s) % 4200001) - 2100000;
    const int32_t y = static_cast<int32_t>(nextRandom(s) % 2000001) - 1000000;
    pts.emplace_back(x, y);
  }
  return pts;
}

// Picture points: a grid over and around the picture, its clamp edges, far
// out, and a scatter.
std::vector<std::pair<int32_t, int32_t>> inversePoints() {
  std::vector<std::pair<int32_t, int32_t>> pts;
  for (int32_t x = -300; x <= 1100; x += 40) {
    for (int32_t y = -300; y <= 900; y += 40) pts.emplace_back(x, y);
  }
  const int32_t xs[] = {INT32_MIN, kPsmx - 4096, kPsmx - 4095, kPsmx - 1, kPsmx, kPsmx + 1,
                        kPsmx + 4095, kPsmx + 4096, INT32_MAX};
  const int32_t ys[] = {INT32_MIN, kPsmy - 4096, kPsmy - 4095, kPsmy - 1, kPsmy, kPsmy + 1,
                        kPsmy + 4095, kPsmy + 4096, INT32_MAX};
  for (int32_t x : xs) {
    for (int32_t y : ys) pts.emplace_back(x, y);
  }
  uint64_t s = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 300; ++i) {
    const int32_t x = static_cast<int32_t>(nextRandom(s) % 10001) - 5000 + kPsmx;
    const int32_t y = static_cast<int32_t>(nextRandom(s) % 10001) - 5000 + kPsmy;
    pts.emplace_back(x, y);
  }
  return pts;
}

// Builds the view; a view that cannot be prepared goes on with what was set.
CLhtPic makeView(const View& v, int16_t zuho, Fingerprint& fp) {
  CLhtPic p;
  if (v.setUp == SetUp::Fresh) return p;
  int32_t error = 0;
  try {
    p.Make_LpxProperty(v.picprn, zuho, kPsmx, kPsmy, v.x0, v.y0, v.bai, v.houi, v.fukaku, v.tppx,
                       v.tppy, v.zarja, v.kyori, v.rbank, v.psyp);
  } catch (const runtime::Error& e) {
    error = e.number;
  }
  fp.add(error);
  p.MaphyojixyRote2(kPsmx, kPsmy - 50);
  p.setPrinterScale(12000, 9000);
  if (v.setUp == SetUp::Live) {
    // Fields set alone after the preparation: the formulas read them live.
    p.setSbnowx(1400000);
    p.setSbnowy(-200000);
    p.setBai(5000);
    p.setHoui(45);
    p.setPsyp(-20);
  }
  return p;
}

struct Hashes {
  uint64_t forward, inverse;
};

Hashes runProjection(int16_t zuho, Dump& dump) {
  Fingerprint fwd, inv;
  const auto pix = inversePoints();
  for (const View& v : kViews) {
    CLhtPic p = makeView(v, zuho, fwd);
    for (const auto& [px, py] : forwardPoints(v)) {
      int32_t x = px, y = py;
      float f = p.LHTtoPICXY1(x, y);
      fwd.add(x), fwd.add(y), fwd.add(f);
      if (dump.f) std::fprintf(dump.f, "F %d %s %d %d: %d %d %a\n", zuho, v.name, px, py, x, y, f);
      x = px, y = py;
      f = p.LHTtoPPXY1(x, y, 1);
      fwd.add(x), fwd.add(y), fwd.add(f);
      struct Mode {
        int16_t mode, linego;
      };
      for (const Mode m : {Mode{-1, 0}, Mode{-2, 1}, Mode{-3, 0}, Mode{-3, 1}}) {
        p.setMode(m.mode);
        p.setSiho(0);
        x = px, y = py;
        f = p.LHTtopicXY_LpsubM(x, y, m.linego);
        fwd.add(x), fwd.add(y), fwd.add(f), fwd.add(p.siho()), fwd.add(int32_t{p.mode()});
        if (dump.f) {
          std::fprintf(dump.f, "M%d/%d %d %s %d %d: %d %d %a %d\n", m.mode, m.linego, zuho, v.name,
                       px, py, x, y, f, p.siho());
        }
      }
    }
    CLhtPic q = makeView(v, zuho, inv);
    for (const auto& [px, py] : pix) {
      int32_t x = px, y = py;
      q.setMode(-1);  // the exact projections leave it as it was
      inv.add(int32_t{q.PicXYtoLht(x, y)});
      inv.add(x), inv.add(y), inv.add(int32_t{q.mode()});
      if (dump.f) std::fprintf(dump.f, "I %d %s %d %d: %d %d\n", zuho, v.name, px, py, x, y);
    }
  }
  return {fwd.h, inv.h};
}

struct Expected {
  int16_t zuho;
  uint64_t forward, inverse;
};

const Expected kExpected[] = {
    {0, 0x43096c26d2fdcd1b, 0xe46175464f5aa93f},
    {1, 0xeda19d26be37ff45, 0xefce7e182111831f},
    {2, 0x10e295c3b7c3dfda, 0x72839809c042827e},
    {3, 0x7222d14c27d02e87, 0xbddc250f0d2773d},
    {4, 0xe584e64bf0724da7, 0xe5be778b6b1f49bf},
    {5, 0x45445d0031f02f5b, 0xca73417fdff099d8},
    {6, 0x396917f0f59948de, 0x58cad833cf3056ed},
    {7, 0x256bcf5f560fe458, 0x7562837dc9f335bd},
    {8, 0x962b0f51cf0718f2, 0xbeb20c3376eff4f4},
    {9, 0x774d95d5a354427c, 0x2832897ebf397bc0},
    {10, 0x9454d77610a577f9, 0x9b0a09373ade0983},
    {11, 0x80c22a6c2b83abd4, 0x7e0ea20121af11a5},
    {12, 0x5aad358e70b980e9, 0x76e5e918b15095b6},
    {-1, 0x80c22a6c2b83abd4, 0x7e0ea20121af11a5},
};

}  // namespace

TEST(CLhtPicGolden, EveryResultMatchesTheRecordedFingerprint) {
  Dump dump;
  for (const Expected& e : kExpected) {
    const Hashes h = runProjection(e.zuho, dump);
    EXPECT_EQ(h.forward, e.forward) << "forward, zuho " << e.zuho << ": 0x" << std::hex
                                    << h.forward;
    EXPECT_EQ(h.inverse, e.inverse) << "inverse, zuho " << e.zuho << ": 0x" << std::hex
                                    << h.inverse;
  }
}
