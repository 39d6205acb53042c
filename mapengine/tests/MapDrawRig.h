#pragma once
// A small drawing rig for the layer drawing: an offscreen map picture, a
// view, the coverage, the drawing context and the layer drawer wired as
// the drawing pipeline wires them, a palette file with known colours, a
// fixture map of realistic shape, and PNG output for people to look at.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "mapengine/CMapComm.h"
#include "mapengine/CMapIn.h"
#include "mapengine/CMapMake.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "mapengine/MapWriter.h"

namespace maptest {

// ---- Colours of the rig's palette (0x00BBGGRR) ------------------------------

namespace Colour {
constexpr int32_t Sky = 0x301810;
constexpr int32_t Sea = 0xC08040;
constexpr int32_t Coast = 0x004080;
constexpr int32_t Shadow = 0x202020;
constexpr int32_t Graticule = 0xA0A0A0;
constexpr int32_t Land = 0x40B040;
constexpr int32_t Class = 0x2870B0;  // 2000m-, the class of feature 0x25
constexpr int32_t LowClass = 0x60D0A0;  // 100m-, feature 0x21 (PaletteSetup::lowClass)
constexpr int32_t Polar = 0xF0F0F0;
constexpr int32_t National = 0x0000FF;
constexpr int32_t State = 0xFF00FF;
constexpr int32_t Prefecture = 0x00FFFF;
constexpr int32_t Municipal = 0x606060;
}  // namespace Colour

// One palette line: KEY=sel,&Hcol&,img,alfa,font,size,&Hfcol&,bold,italic.
inline std::string PalLine(const char* key, bool shown, int32_t col, int img = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s=%s,&H%X&,%d, 0,, 9,&H0&,False,False\r\n", key,
                shown ? "-1" : " 0", static_cast<unsigned>(col), img);
  return buf;
}

struct PaletteSetup {
  bool coast = true, shadow = false, graticule = false, land = true, classes = true;
  bool national = true, state = true, prefecture = true, municipal = true, seaOnly = false;
  bool lowClass = false;  // 100m- shown in its own colour (with classes)
  int shadowLevel = 2;
  int borderStep = 1;  // width step of the national, state and prefecture borders
};

// Writes <folder>/<name> (cp932 is plain ASCII here).
inline void WritePalette(const std::filesystem::path& folder, const std::string& name,
                         const PaletteSetup& p = {}) {
  std::filesystem::create_directories(folder);
  std::string s = "<html>\r\n<head>\r\n<title>rig</title>\r\n</head>\r\n<body>\r\n";
  s += PalLine("SKY", true, Colour::Sky);
  s += PalLine("SEA", true, Colour::Sea);
  s += PalLine("SEL", p.coast, Colour::Coast, 0);
  s += PalLine("SHA", p.shadow, Colour::Shadow, p.shadowLevel);
  s += PalLine("LLL", p.graticule, Colour::Graticule);
  s += PalLine("EQU", false, 0);
  s += PalLine("KAI", false, 0);
  s += PalLine("DAY", false, 0);
  s += PalLine("0m-", p.land, Colour::Land);
  const char* classes[] = {"100m-", "200m-", "500m-", "1000m-", "2000m-",
                           "3000m-", "4000m-", "5000m-", "6000m-"};
  s += PalLine(classes[0], p.classes && p.lowClass, Colour::LowClass);
  for (int i = 1; i < 9; ++i) s += PalLine(classes[i], p.classes && i == 4, Colour::Class);
  s += PalLine("POL", true, Colour::Polar);
  s += PalLine("NBD", p.national, Colour::National, p.borderStep);
  s += PalLine("SUB", p.state, Colour::State, p.borderStep);
  s += PalLine("KBD", p.prefecture, Colour::Prefecture, p.borderStep);
  s += PalLine("SBD", p.municipal, Colour::Municipal);
  s += PalLine("DIS", true, 0);
  s += PalLine("LOS", p.seaOnly, 0);
  s += PalLine("SSH", false, 0);
  s += "\r\n</body>\r\n</html>\r\n";
  std::ofstream(folder / name, std::ios::binary) << s;
}

// ---- Fixture geometry -------------------------------------------------------

using Pts = std::vector<mapwriter::Point>;

// A straight run from (x1, y1) to (x2, y2) in LHT with a point every step
// units, both ends included.
inline Pts Run(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t step = 500) {
  const double len = std::hypot(double(x2) - x1, double(y2) - y1);
  const int n = std::max(1, int(len / step));
  Pts p;
  for (int i = 0; i <= n; ++i)
    p.push_back({int32_t(std::lround(x1 + (double(x2) - x1) * i / n)),
                 int32_t(std::lround(y1 + (double(y2) - y1) * i / n))});
  return p;
}

// The outline of a box west..east x south..north, clockwise from the
// north-west corner, closed.
inline Pts Ring(int32_t w, int32_t s, int32_t e, int32_t n, int32_t step = 500) {
  Pts p = Run(w, n, e, n, step);
  for (auto part : {Run(e, n, e, s, step), Run(e, s, w, s, step), Run(w, s, w, n, step)})
    p.insert(p.end(), part.begin() + 1, part.end());
  return p;
}

// Adds a land ring of coast pieces (style 0x20, kind 1) closed by the
// break entry (kind 9) to chapter c.
inline void AddLand(mapwriter::MapWriter& w, int c, const Pts& ring, int32_t style,
                    int pieces = 4) {
  const size_t per = (ring.size() - 1) / pieces;
  for (int i = 0; i < pieces; ++i) {
    const size_t a = i * per, b = i + 1 == pieces ? ring.size() - 1 : (i + 1) * per;
    Pts piece(ring.begin() + a, ring.begin() + b + 1);
    w.AddEntry(c, w.AddItem(style, piece), 1);
  }
  w.AddEntry(c, w.BreakItem(), 9);
}

// The continent of the fixture, in tile 22 (100..140 E, 10 S..40 N):
// 100..125 E, 15..38 N. Its borders: national along 112 E, state along
// 25 N, prefecture along 118 E, municipal along 30 N (third file); a relief
// class (2000 m) 105..110 E, 19..23 N. A second land in tile 10
// (70..40 W, 10 S..10 N), and a small island of nine points at 130 E 20 N.
namespace Fixture {
constexpr int32_t W = 1000000, E = 1250000, S = 150000, N = 380000;
constexpr int32_t NationalX = 1120000, StateY = 250000, PrefX = 1180000, MuniY = 300000;
constexpr int32_t ReliefW = 1050000, ReliefE = 1100000, ReliefS = 190000, ReliefN = 230000;
constexpr int32_t BW = -700000, BE = -400000, BS = -100000, BN = 100000;
constexpr int32_t IslandX = 1300000, IslandY = 200000;
}  // namespace Fixture

inline void WriteFixtureMap(const std::filesystem::path& data, int32_t step = 500) {
  using namespace Fixture;
  namespace St = mapengine::MapStyle;
  mapwriter::MapWriter one, two, three;
  AddLand(one, 51 + 22, Ring(W, S, E, N, step), St::LandOutline);
  AddLand(one, 51 + 10, Ring(BW, BS, BE, BN, step), St::LandOutline);
  // The island: too small for the world view's sampling, seen up close.
  AddLand(one, 51 + 22, Ring(IslandX - 2000, IslandY - 2000, IslandX + 2000, IslandY + 2000, 2000),
          St::LandOutline, 1);
  one.AddEntry(99, one.AddItem(St::NationalBorder, Run(NationalX, S + 10000, NationalX, N - 10000, step)));
  one.AddEntry(100, one.AddItem(St::StateBorder, Run(W + 10000, StateY, E - 10000, StateY, step)));
  one.AddEntry(48, one.AddItem(St::PrefectureBorder, Run(PrefX, S + 10000, PrefX, N - 10000, step)));
  // Prefecture 13: the quarter of the continent east of the prefecture
  // border and north of the state border.
  AddLand(one, 13, Ring(PrefX, StateY, E, N, step), St::PrefectureBorder);
  three.AddEntry(13, three.AddItem(St::MunicipalBorder, Run(PrefX + 5000, MuniY, E - 5000, MuniY, step)));
  Pts relief = Ring(ReliefW, ReliefS, ReliefE, ReliefN, step);
  two.AddEntry(101 + 22, two.AddItem(mapengine::MapStyleCode(0x25), relief), 1);
  two.AddEntry(101 + 22, two.BreakItem(), 9);
  one.Write(data / "mapdata" / "ZARVO1.MAP");
  two.Write(data / "mapdata" / "ZARVO2.MAP");
  three.Write(data / "mapdata" / "ZARVO3.MAP");
}

// ---- PNG output ---------------------------------------------------------------

inline void PutBE32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

inline uint32_t Crc32(const std::string& data) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

inline void Chunk(std::string& out, const char* type, const std::string& data) {
  PutBE32(out, uint32_t(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  PutBE32(out, Crc32(body));
}

// Saves a picture as an RGB PNG (stored, uncompressed deflate blocks).
inline void SavePng(const platform::Picture& pic, const std::filesystem::path& path) {
  const int w = pic.PixelWidth(), h = pic.PixelHeight();
  std::string raw;
  raw.reserve(size_t(h) * (3 * w + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      const int32_t c = pic.PixelColor(x, y);
      raw.push_back(char(c & 0xFF));
      raw.push_back(char((c >> 8) & 0xFF));
      raw.push_back(char((c >> 16) & 0xFF));
    }
  }
  std::string z("\x78\x01", 2);
  for (size_t pos = 0; pos < raw.size() || raw.empty();) {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(char(n & 0xFF));
    z.push_back(char(n >> 8));
    z.push_back(char(~n & 0xFF));
    z.push_back(char((~n >> 8) & 0xFF));
    z.append(raw, pos, n);
    pos += n;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBE32(z, (b << 16) | a);
  std::string ihdr;
  PutBE32(ihdr, uint32_t(w));
  PutBE32(ihdr, uint32_t(h));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  std::string out("\x89PNG\r\n\x1a\n", 8);
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", "");
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << out;
}

// ---- The rig -------------------------------------------------------------------

struct App {
  App() { platform::EnsureApplication(); }
};

class Rig : public mapengine::CMapMake::Events, public mapengine::CMapComm::Events {
 public:
  struct Note {
    int16_t cmd;
    int32_t pval;
    runtime::ustring pstr;
  };

  Rig(const std::filesystem::path& data, int width, int height)
      : form(u"frmRig"), pic(form, u"picMap"), comm(this), make(this) {
    pic.setBorderStyle(0);
    pic.Move(0, 0, float(width * 15), float(height * 15));
    pic.setScaleMode(platform::vbPixels);
    mpm.setMappic(&pic);
    mpm.setSctwX(15);
    mpm.setSctwY(15);
    mpm.setFukakubai(1);
    comm.setMappic(&pic);
    comm.setLpx(&lpx);
    make.mcomX(&comm);
    make.SetProjection(&lpx);
    in.ClpX(&lpx);
    dd = data.u16string() + u"/";
    comm.PalSet(dd + u"Palette/", u"ap00.pal");
    make.Read_Mapfile(dd, u"mapdata\\ZARVO1.MAP", u"mapdata\\ZARVO2.MAP", u"mapdata\\ZARVO3.MAP");
  }

  void View(int16_t zuho, int32_t cx, int32_t cy, float bai, float fukaku = 0, float houi = 0) {
    mpm.setZuho(zuho);
    mpm.setSbnowx(cx);
    mpm.setSbnowy(cy);
    mpm.setBai(bai);
    mpm.setFukaku(fukaku);
    mpm.setHoui(houi);
    mpm.Make_LpxProperty(lpx, comm.Picprn());
  }

  // One drawing as the pipeline makes it: target, coverage, background,
  // sampling, layers, finish.
  void Draw(int16_t style = 0, int16_t seido = 1, int16_t ken = 0,
            const runtime::ustring& palfname = u"ap00.pal") {
    notes.clear();
    if (comm.Pal().palfname() != palfname) comm.Pal().setPalfname(palfname);
    pic.setBackColor(comm.Pal().Get_col(mapengine::CMapComm::SEA));
    if (!comm.Maphyoji_PicA(style)) return;
    in.SetInmapUsgs(lpx.psmx(), lpx.psmy(), lpx.Get_w123mode() ? -1 : 0);
    in.InmapDataset2(lpx.psmx(), lpx.psmy(), lpx.bai(), lpx.sbnowx(), lpx.sbnowy(), lpx.Zarja(),
                     mpm.bai());
    make.Maphyoji_PicA1(seido, style, palfname);
    make.Maphyoji_PicA2(mpm.bai(), style, ken);
    comm.Maphyoji_PicB();
  }

  // The colour drawn at a position, and whether any pixel within r of it
  // has the colour c.
  int32_t At(int32_t x, int32_t y) {
    lpx.LHTtoPICXY1(x, y);
    return pic.Image().PixelColor(x, y);
  }
  bool Near(int32_t x, int32_t y, int32_t c, int r = 1) {
    lpx.LHTtoPICXY1(x, y);
    const platform::Picture img = pic.Image();
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (img.PixelColor(x + dx, y + dy) == c) return true;
    return false;
  }

  std::vector<int16_t> NoticeCodes() const {
    std::vector<int16_t> v;
    for (const Note& n : notes)
      if (n.cmd != 102) v.push_back(n.cmd);
    return v;
  }
  std::vector<Note> Errors() const {
    std::vector<Note> v;
    for (const Note& n : notes)
      if (n.cmd == 102) v.push_back(n);
    return v;
  }

  // CMapMake's events, answered from the coverage as the hub does.
  void InmapUsgs(int16_t uno, bool mode, bool& ret) override { ret = in.InmapUsgs(uno, mode ? 1 : 0); }
  void Inmapdatmode(int16_t& ret) override { ret = in.inmapdatmode(); }
  void Inmap4(int32_t px, int32_t py, int32_t px2, int32_t py2, int32_t& newari, int16_t& w,
              bool& ret) override {
    ret = in.Inmap4(px, py, px2, py2, newari, w);
  }
  void command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override {
    notes.push_back({cmd, pval, pstr});
  }
  // CMapComm's.
  void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override {
    notes.push_back({cmd, pval, pstr});
  }

  App app;
  platform::Form form;
  platform::PictureBox pic;
  geo::CMpm mpm;
  geo::CLhtPic lpx;
  mapengine::CMapComm comm;
  mapengine::CMapMake make;
  mapengine::CMapIn in;
  runtime::ustring dd;
  std::vector<Note> notes;
};

}  // namespace maptest
