#pragma once
// Writes small netCDF classic files for tests: a height grid "ROSE" on
// coordinate variables, as the elevation sources carry it.
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mkdata::testing {

inline void Be32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void Name(std::string& s, const std::string& n) {
  Be32(s, static_cast<uint32_t>(n.size()));
  s += n;
  while (s.size() % 4) s.push_back('\0');
}

// lon0/dlon x nx columns, lat0/dlat x ny rows, heights h(lon, lat); the
// value -9999 marks missing.
inline std::string HeightCdf(double lon0, double dlon, int nx, double lat0, double dlat, int ny,
                             const std::function<float(double, double)>& h) {
  std::string hdr("CDF\x01", 4);
  Be32(hdr, 0);
  Be32(hdr, 0x0A);
  Be32(hdr, 2);
  Name(hdr, "Y");
  Be32(hdr, static_cast<uint32_t>(ny));
  Name(hdr, "X");
  Be32(hdr, static_cast<uint32_t>(nx));
  Be32(hdr, 0);  // no global attributes
  Be32(hdr, 0);
  Be32(hdr, 0x0B);
  Be32(hdr, 3);
  // Sizes: X doubles, Y doubles, ROSE floats.
  const uint32_t sx = 8u * nx, sy = 8u * ny, sz = 4u * nx * ny;
  std::vector<std::string> vars;
  auto var = [&](const std::string& n, std::vector<uint32_t> dims, uint32_t type, uint32_t size,
                 bool missing) {
    std::string v;
    Name(v, n);
    Be32(v, static_cast<uint32_t>(dims.size()));
    for (uint32_t d : dims) Be32(v, d);
    if (missing) {
      Be32(v, 0x0C);
      Be32(v, 1);
      Name(v, "missing_value");
      Be32(v, 5);
      Be32(v, 1);
      Be32(v, std::bit_cast<uint32_t>(-9999.0f));
    } else {
      Be32(v, 0);
      Be32(v, 0);
    }
    Be32(v, type);
    Be32(v, size);
    return v;  // begin follows
  };
  const std::string vx = var("X", {1}, 6, sx, false), vy = var("Y", {0}, 6, sy, false),
                    vz = var("ROSE", {0, 1}, 5, sz, true);
  const uint32_t start = static_cast<uint32_t>(hdr.size() + vx.size() + vy.size() + vz.size() + 12);
  hdr += vx;
  Be32(hdr, start);
  hdr += vy;
  Be32(hdr, start + sx);
  hdr += vz;
  Be32(hdr, start + sx + sy);
  for (int i = 0; i < nx; ++i) {
    const uint64_t u = std::bit_cast<uint64_t>(lon0 + dlon * i);
    Be32(hdr, static_cast<uint32_t>(u >> 32));
    Be32(hdr, static_cast<uint32_t>(u));
  }
  for (int j = 0; j < ny; ++j) {
    const uint64_t u = std::bit_cast<uint64_t>(lat0 + dlat * j);
    Be32(hdr, static_cast<uint32_t>(u >> 32));
    Be32(hdr, static_cast<uint32_t>(u));
  }
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) Be32(hdr, std::bit_cast<uint32_t>(h(lon0 + dlon * i, lat0 + dlat * j)));
  return hdr;
}

}  // namespace mkdata::testing
