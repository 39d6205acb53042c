#pragma once
// A small rig for the drawers around the layers (background, graticule,
// scale bar, title): an offscreen map picture in pixels, a projection
// engine, the coverage and the drawing context, and palettes written with
// the parts a test asks for.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "MapTestFolder.h"
#include "geo/CLhtPic.h"
#include "mapengine/CMapComm.h"
#include "mapengine/CMapIn.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"

namespace mapparts {

// Colours of the rig's default palette (0x00BBGGRR).
namespace Colour {
constexpr int32_t Sky = 0x301810;
constexpr int32_t Sea = 0xC08040;
constexpr int32_t Land = 0x40B040;
constexpr int32_t Graticule = 0x0000FF;
constexpr int32_t Equator = 0x00FF00;
constexpr int32_t Circles = 0xFF00FF;
constexpr int32_t DateLine = 0x00FFFF;
constexpr int32_t Bar = 0xE0E0E0;
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Black = 0;
}  // namespace Colour

// One palette part: KEY=sel,&Hcol&,img,alfa,font,size,&Hfcol&,bold,italic.
struct Part {
  bool shown = false;
  int32_t col = 0;
  int img = 0;
  std::string font;
  int size = 9;
};

// The parts in file order with the rig's defaults: sky and sea shown, the
// graticule families and the scale bar hidden unless a test shows them.
inline std::map<std::string, Part> DefaultParts() {
  std::map<std::string, Part> p;
  const char* keys[] = {"SKY", "SEA", "SEL", "SHA", "LLL", "EQU", "KAI", "DAY", "0m-",
                        "100m-", "200m-", "500m-", "1000m-", "2000m-", "3000m-", "4000m-",
                        "5000m-", "6000m-", "POL", "NBD", "SUB", "KBD", "SBD", "DIS",
                        "LOS", "SSH"};
  for (const char* k : keys) p[k] = Part{};
  p["SKY"] = {true, Colour::Sky};
  p["SEA"] = {true, Colour::Sea};
  p["0m-"] = {true, Colour::Land};
  p["LLL"] = {false, Colour::Graticule};
  p["EQU"] = {false, Colour::Equator};
  p["KAI"] = {false, Colour::Circles};
  p["DAY"] = {false, Colour::DateLine};
  p["DIS"] = {false, Colour::Bar, 0, "MS PGothic", 9};
  return p;
}

inline const char* const kPartOrder[] = {
    "SKY", "SEA", "SEL", "SHA", "LLL", "EQU", "KAI", "DAY", "0m-", "100m-", "200m-", "500m-",
    "1000m-", "2000m-", "3000m-", "4000m-", "5000m-", "6000m-", "POL", "NBD", "SUB", "KBD",
    "SBD", "DIS", "LOS", "SSH"};

inline void WritePalette(const std::filesystem::path& file, const std::map<std::string, Part>& parts) {
  std::filesystem::create_directories(file.parent_path());
  std::string s = "<html>\r\n<head>\r\n<title>parts</title>\r\n</head>\r\n<body>\r\n";
  for (const char* k : kPartOrder) {
    const Part& p = parts.at(k);
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s=%s,&H%X&,%d, 0,%s,%d,&H0&,False,False\r\n", k,
                  p.shown ? "-1" : " 0", static_cast<unsigned>(p.col), p.img, p.font.c_str(),
                  p.size);
    s += buf;
  }
  s += "\r\n</body>\r\n</html>\r\n";
  std::ofstream(file, std::ios::binary) << s;
}

class Rig : public mapengine::CMapComm::Events {
 public:
  Rig(int width, int height)
      : form(u"frmParts"), pic(form, u"picMap"), comm(this), width_(width), height_(height) {
    pic.setBorderStyle(0);
    pic.Move(0, 0, float(width * 15), float(height * 15));
    pic.setScaleMode(platform::vbPixels);
    comm.setMappic(&pic);
    comm.setLpx(&lpx);
    in.ClpX(&lpx);
  }

  // A palette of the defaults changed by the caller; every call writes a
  // new file, so the context always reads it.
  void Palette(const std::map<std::string, Part>& changes = {}) {
    std::map<std::string, Part> parts = DefaultParts();
    for (const auto& [k, v] : changes) parts[k] = v;
    const std::string name = "p" + std::to_string(serial_++) + ".pal";
    WritePalette(folder.path() / "Palette" / name, parts);
    comm.PalSet(folder.dd() + u"Palette/",
                runtime::ustring(name.begin(), name.end()));
  }
  std::filesystem::path PaletteFolder() const { return folder.path() / "Palette"; }

  // The view (picture target) and its coverage, as the pipeline prepares
  // them before the layers.
  void View(int16_t zuho, int32_t cx, int32_t cy, float bai, float fukaku = 0, int32_t tpp = 15,
            int16_t zarja = 0, int32_t psyp = 0) {
    lpx.Make_LpxProperty(0, zuho, width_ / 2, height_ / 2, cx, cy, bai, 0, fukaku, tpp, tpp, zarja,
                         0, 0, psyp);
    in.SetInmapUsgs(lpx.psmx(), lpx.psmy(), lpx.Get_w123mode() ? -1 : 0);
    in.InmapDataset2(lpx.psmx(), lpx.psmy(), lpx.bai(), lpx.sbnowx(), lpx.sbnowy(), lpx.Zarja(),
                     bai);
  }

  // The start of a drawing: persistent drawing on, cleared to white.
  void Begin() {
    pic.setBackColor(Colour::White);
    comm.Maphyoji_PicA(0);
  }

  int32_t Px(int x, int y) const { return pic.Image().PixelColor(x, y); }
  // Pixels of colour c in the rectangle [x0, x1) x [y0, y1).
  int Count(int32_t c, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
    const platform::Picture img = pic.Image();
    if (x1 < 0) x1 = img.PixelWidth();
    if (y1 < 0) y1 = img.PixelHeight();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (img.PixelColor(x, y) == c) ++n;
    return n;
  }
  // The picture point of a position.
  platform::PointL At(int32_t x, int32_t y) {
    lpx.LHTtoPICXY1(x, y);
    return {x, y};
  }

  void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override {
    if (cmd == 102) errors.push_back(pstr);
  }

  struct AppInit {
    AppInit() { platform::EnsureApplication(); }
  } app;
  maptest::TestFolder folder;
  platform::Form form;
  platform::PictureBox pic;
  geo::CLhtPic lpx;
  mapengine::CMapComm comm;
  mapengine::CMapIn in;
  std::vector<runtime::ustring> errors;

 private:
  int width_, height_;
  int serial_ = 0;
};

}  // namespace mapparts
