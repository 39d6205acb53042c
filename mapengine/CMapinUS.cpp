#include "mapengine/CMapinUS.h"

#include <array>
#include <limits>

namespace mapengine {

namespace {

constexpr int32_t kOpenLow = std::numeric_limits<int32_t>::min();
constexpr int32_t kOpenHigh = std::numeric_limits<int32_t>::max();

// Corners cut off the Japan box: a point with west < px < east is outside
// when its latitude lies beyond the limit on the given side.
struct JapanCut {
  int32_t west, east;  // exclusive bounds of the longitude strip
  bool north;          // true: outside above the limit; false: below it
  int32_t limit;
};
constexpr std::array<JapanCut, 9> kJapanCuts{{
    {kOpenLow, 1250000, true, 250000},
    {kOpenLow, 1275000, true, 275000},
    {kOpenLow, 1280000, true, 330000},
    {kOpenLow, 1290000, true, 345000},
    {kOpenLow, 1300000, true, 350000},
    {kOpenLow, 1350000, true, 375000},
    {1350000, kOpenHigh, false, 300000},
    {1350000, 1375000, true, 400000},
    {1425000, kOpenHigh, false, 350000},
}};

// Longitude parts by whole degrees, first matching row wins.
struct NamePart {
  int lo, hi;  // inclusive
  const char16_t* name;
};
constexpr std::array<NamePart, 9> kLongitudeParts{{
    {-180, -140, u"W180"},
    {-139, -100, u"W140"},
    {-99, -60, u"W100"},
    {-59, -20, u"W060"},
    {-19, 19, u"W020"},
    {20, 59, u"E020"},
    {60, 99, u"E060"},
    {100, 139, u"E100"},
    {140, 180, u"E140"},
}};
// Latitude parts: -60 < Y <= -10, -10 < Y <= 39, 40 <= Y <= 90.
constexpr std::array<NamePart, 3> kLatitudeParts{{
    {-59, -10, u"S10"},
    {-9, 39, u"N40"},
    {40, 90, u"N90"},
}};

template <size_t N>
const char16_t* PartOf(const std::array<NamePart, N>& table, int deg) {
  for (const NamePart& p : table)
    if (deg >= p.lo && deg <= p.hi) return p.name;
  return u"";
}

constexpr int32_t kTurn = 3600000;
constexpr int32_t kHalfTurn = 1800000;

// Longitudes of tile 22's sheets 32..38: the first upper bound the point
// does not exceed gives the sheet; 38 beyond them.
constexpr std::array<int32_t, 6> kSheet22East{1320000, 1340000, 1360000, 1370000, 1380000, 1390000};

}  // namespace

bool CMapinUS::InJapan(int32_t px, int32_t py) const {
  if (px < 1225000 || px > 1500000 || py < 225000 || py > 460000) return false;
  for (const JapanCut& c : kJapanCuts) {
    if (px <= c.west || px >= c.east) continue;
    if (c.north ? py > c.limit : py < c.limit) return false;
  }
  return true;
}

int16_t CMapinUS::Get_Usgsno(int32_t& px, int32_t& py) const {
  if (py < -600000) return 27;
  if (py >= 900000) py = 899999;
  // Whole turns off, as the step-by-step loop would, in one step.
  if (px > kHalfTurn) {
    const int64_t k = (int64_t{px} - kHalfTurn + kTurn - 1) / kTurn;
    px = static_cast<int32_t>(px - k * kTurn);
  } else if (px < -kHalfTurn) {
    const int64_t k = (-kHalfTurn - int64_t{px} + kTurn - 1) / kTurn;
    px = static_cast<int32_t>(px + k * kTurn);
  }
  const int32_t n = ((px / 10000 + 180) / 40) * 3 - ((py / 10000 + 60) / 50) + 2;
  switch (n) {
    case 22:
      if (px < 1300000) break;
      if (py >= 370000) return 31;
      for (size_t i = 0; i < kSheet22East.size(); ++i)
        if (px <= kSheet22East[i]) return static_cast<int16_t>(32 + i);
      return 38;
    case 24:
      if (py <= 430000) return 40;
      break;
    case 25:
      if (py >= 380000) return 41;
      if (py >= 360000) return 42;
      break;
    default:
      break;
  }
  return static_cast<int16_t>(n);
}

runtime::ustring CMapinUS::GetUsgsMapName(int32_t px, int32_t py) const {
  const int32_t y = py / 10000;
  if (y >= -90 && y <= -60) return u"S60";
  return GetUSGSName(px, py);
}

runtime::ustring CMapinUS::GetUSGSName(int32_t px, int32_t py) const {
  runtime::ustring name = PartOf(kLongitudeParts, px / 10000);
  name += PartOf(kLatitudeParts, py / 10000);
  return name;
}

runtime::ustring TileFileName(runtime::ustring_view name, char16_t part) {
  runtime::ustring s = u"mapdata\\SE\\";
  s += name;
  s += part;
  s += u".dat";
  return s;
}

}  // namespace mapengine
