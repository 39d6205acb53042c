#pragma once
// A renderer wired to an offscreen map picture, a place-name palette of the
// test's own, a mark sheet with two plain marks, and the pixel helpers the
// drawing tests read the picture back with (Scene); Renderer is the test
// fixture made of it. The benchmarks use Scene alone.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PlacePalette.h"
#include "composite/CMapShsMk.h"
#include "geo/frmPicWork.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"

namespace rig {

using runtime::ustring;

// Palette parts, by number (1..), and the colours they draw in.
enum Part : int16_t {
  PREF = 1, CITY, NATION, LAKE, ROAD, YAMA3D, YAMA, MASK, STAR, CITY1, WARD, RIVER
};
constexpr int32_t kBack = 0xE0E0E0;  // the map under the names
constexpr int32_t kPref = 0x0000C0, kCity = 0x008000, kNation = 0xC00000, kLake = 0x800080,
                  kRoad = 0x0080FF, kRelief = 0x3070A0, kYama = 0x004080, kWard = 0x808000,
                  kRiver = 0xFF8000;
constexpr int32_t kSea = 0xFFC080, kLand = 0x60C060, kCoast = 0x404040, kSky = 0xF0A040;
// The mark sheet: cell 0 a red 6 x 6 square, cell 1 a blue one.
constexpr int32_t kMark0 = 0x0000FF, kMark1 = 0xFF0000;

inline std::vector<PalLine> PaletteLines() {
  return {
      {u"KEN", {-1, 0, 0, u"IPAゴシック", 12, false, false, kPref, 0}},
      {u"SHI", {-1, 0, 0, u"IPA明朝", 10, false, false, kCity, 0}},
      {u"KUNI", {-1, 0, 0, u"IPAゴシック", 9, false, false, kNation, 0}},
      {u"KO", {-1, 0, 0, u"IPAゴシック", 9, false, true, kLake, 0}},
      {u"KOSOKU", {-1, kRoad, 1, u"IPAゴシック", 9, false, false, 0, 0}},
      {u"YAMA3D", {0, kRelief, 0, u"IPAゴシック", 9, false, false, 0, 0}},
      {u"YAMA", {-1, 0, 1, u"IPAゴシック", 9, false, false, kYama, 0}},
      {u"MASK", {-1, 0, 0, u"IPAゴシック", 9, false, false, 0, 0}},
      {u"HOSHI", {-1, 0, 0, u"IPAゴシック", 9, false, false, 0xFFFFFF, 0}},
      {u"SHI1", {-1, 0, 0, u"IPAゴシック", 11, false, false, kCity, 0}},
      {u"KU", {-1, 0, 1, u"IPAゴシック", 9, false, false, kWard, 0}},
      {u"KAWA", {-1, kRiver, 0, u"IPAゴシック", 9, false, false, 0, 0}},
  };
}

// The renderer's owner: parts of kinds 56 and 52, the reports.
struct Owner : composite::CMapShsMk::Events {
  std::vector<std::string> log;
  std::vector<std::string> zukei;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    log.push_back(std::to_string(cmd) + " " + std::to_string(pval) + " " + runtime::ToUtf8(pstr));
  }
  void KubMp(uint8_t kub, int16_t& mp) override { mp = kub == 56 ? CITY1 : NATION; }
  void DrawZukei(int16_t shu, int32_t x, int32_t y, double size, int16_t) override {
    zukei.push_back(std::to_string(shu) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(size));
  }
};

// Draws the two marks into the work form's mark sheet: image row black
// around the mark, mask row white around a black mark.
inline void MakeMarkSheet(platform::PictureBox& sheet) {
  sheet.setAutoRedraw(true);
  sheet.setBorderStyle(0);
  sheet.setScaleMode(platform::vbPixels);
  const double t = platform::Screen::TwipsPerPixelX();
  sheet.Move(0, 0, 320 * t, 32 * t);
  sheet.setBackColor(0);
  sheet.Line(0, 16, 319, 31, 0xFFFFFF, platform::LineBox::BoxFill);
  const int32_t colours[] = {kMark0, kMark1};
  for (int c = 0; c < 2; ++c) {
    sheet.Line(c * 16 + 5, 5, c * 16 + 10, 10, colours[c], platform::LineBox::BoxFill);
    sheet.Line(c * 16 + 5, 21, c * 16 + 10, 26, 0, platform::LineBox::BoxFill);
  }
}

class Scene {
 public:
  explicit Scene(int w = 320, int h = 240) : width(w), height(h) {}
  virtual ~Scene() = default;
  void Wire() {
    platform::EnsureApplication();
    palette.Write(u"ap00.pas", u"テスト", lines);
    mk.setEvents(&owner);
    mk.PalSet(palette.Folder(), u"ap00.pas", u"IPAゴシック", int16_t(lines.size()),
              PlacePalette::Names(lines), PlacePalette::Keys(lines));
    const double t = platform::Screen::TwipsPerPixelX();
    pic.setBorderStyle(0);
    pic.Move(0, 0, width * t, height * t);
    pic.setScaleMode(platform::vbPixels);
    pic.setAutoRedraw(true);
    pic.setBackColor(kBack);
    pic.setFontTransparent(true);
    pic.setFontName(u"IPAゴシック");
    pic.setFontSize(9);
    geo::frmPicWork& work = geo::frmPicWork::Instance();
    MakeMarkSheet(work.picWork1);
    mk.setMappic(&pic);
    mk.setMarkpic(&work.picWork1);
    mk.setMarkbuf(&work.picMpp);
    mk.setCol_Map0(kLand);
    mk.setCol_Sea(kSea);
    mk.setCol_Seak(kCoast);
    mk.setCol_Sky(kSky);
    mk.setlp_bai(100);
    mk.setlp_fukrad(1);
    mk.setmp_yama(YAMA);
    mk.setmp_yama3d(YAMA3D);
    mk.RedimShskub(73);
    mk.RedimPsn(0);
    count = 0;
    owner.log.clear();
  }

  // Appends a record and flags its MarkSlot with the part.
  int32_t Add(uint8_t slot, int16_t part, int16_t style, int32_t x, int32_t y, const ustring& name,
              double offxd = 0, int32_t col = 0, uint8_t kaku2 = 0, float pbai = 1,
              uint8_t plevel = 0) {
    if (count > mk.PsnMax()) mk.RedimPsn(count + 99);
    mk.setPsp(count);
    mk.setPs_Kaku(slot);
    mk.setPs_Kaku2(kaku2);
    mk.setPs_ItemHyojiStyle(style);
    mk.setPs_Sname(name);
    mk.setPs_Offxd(offxd);
    mk.setPs_Col(col);
    mk.setPs_Pbai(pbai);
    mk.setPs_Plevel(plevel);
    mk.setPsnopX(x);
    mk.setPsnopY(y);
    mk.Set_pshskub(slot);
    mk.Set_pshskubs(slot, part);
    return count++;
  }
  void Draw(int16_t level = 0, int16_t earth = 0) { mk.PsetshsppMain(count - 1, 0, level, earth); }

  // Pixels of colour c (within tolerance tol per channel) inside the box.
  struct Box {
    int x0, y0, x1, y1;  // inclusive
  };
  static bool Near(int32_t a, int32_t b, int tol) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) > tol) return false;
    return true;
  }
  int Count(const platform::Surface& s, int32_t c, Box b, int tol = 0) const {
    int n = 0;
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x)
        if (Near(s.GetPixel(x, y), c, tol)) ++n;
    return n;
  }
  // The rows and columns holding pixels of colour c: {x0, y0, x1, y1}, or
  // all -1 when none.
  Box Extent(const platform::Surface& s, int32_t c, Box b) const {
    Box e{-1, -1, -1, -1};
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x)
        if (s.GetPixel(x, y) == c) {
          if (e.x0 < 0 || x < e.x0) e.x0 = x;
          if (e.y0 < 0 || y < e.y0) e.y0 = y;
          e.x1 = std::max(e.x1, x);
          e.y1 = std::max(e.y1, y);
        }
    return e;
  }
  Box All() const { return {0, 0, width - 1, height - 1}; }

  // Saves the picture under build/pictures/ for people to look at.
  void Save(const platform::Surface& s, const std::string& name) const {
    const std::filesystem::path dir = std::filesystem::path(ZARVO_BINARY_DIR) / "pictures";
    std::filesystem::create_directories(dir);
    platform::SavePicture(s.Image(), runtime::FromUtf8((dir / name).string()));
  }

  const int width, height;
  const std::vector<PalLine> lines = PaletteLines();
  PlacePalette palette;
  Owner owner;
  composite::CMapShsMk mk;
  platform::Form form{u"frmMap"};
  platform::PictureBox pic{form, u"picMap"};
  int32_t count = 0;
};

}  // namespace rig
