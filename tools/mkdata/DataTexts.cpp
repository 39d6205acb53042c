#include "tools/mkdata/DataTexts.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "runtime/Cp932.h"
#include "mapengine/MapWriter.h"

namespace mkdata {

namespace {

std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

std::u16string Signed(int v) { return Ascii((v >= 0 ? " " : "") + std::to_string(v)); }

std::u16string Hex(int32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(c) & 0xFFFFFFu);
  return u"&H" + Ascii(buf) + u"&";
}

}  // namespace

std::u16string PartLine(const PalLine& p) {
  std::u16string s = p.key + u"=" + (p.shown ? u"-1" : u" 0") + u",";
  s += Hex(p.colour.Code()) + u"," + Signed(p.img) + u"," + Signed(p.alfa) + u",";
  s += p.font + u"," + Signed(p.size) + u"," + Hex(p.fontColour.Code()) + u",";
  s += p.bold ? u"True" : u"False";
  s += u",False";
  return s;
}

std::u16string PaletteText(std::u16string_view title, const std::vector<PalLine>& parts) {
  std::u16string t = u"<html>\n<head>\n<title>";
  t += title;
  t += u"</title>\n</head>\n<body>\n";
  for (const PalLine& p : parts) t += PartLine(p) + u"\n";
  t += u"\n</body>\n</html>\n";
  return t;
}

std::vector<PalLine> MapPalette() {
  // Key, shown, colour, img (width step; the shadow level for SHA). The
  // scale bar's box is filled with DIS and framed and lettered in black, so
  // it is light; its font colour stays dark for the editor's sample. The
  // "+" parts (LOS, SSH) are switches whose colour nothing draws: they get
  // a neutral one a user can see in the editor. The globe shading darkens
  // the sea at the rim by ANDing grey masks into it, bit by bit: the sea's
  // red bits lie within its green bits and those within its blue bits, so
  // every masked shade stays a darker blue (no green or purple rings).
  struct Row {
    const char16_t* key;
    bool shown;
    Rgb c;
    int16_t img;
  };
  static const Row rows[] = {
      {u"SKY", true, {12, 16, 40}, 0},      {u"SEA", true, {32, 96, 224}, 0},
      {u"SEL", true, {30, 60, 120}, 0},     {u"SHA", true, {70, 80, 90}, 0},
      {u"LLL", true, {110, 140, 200}, 0},   {u"EQU", true, {200, 70, 70}, 0},
      {u"KAI", true, {190, 150, 70}, 0},    {u"DAY", true, {160, 80, 160}, 0},
      {u"0m-", true, {112, 176, 96}, 0},    {u"100m-", true, {146, 192, 104}, 0},
      {u"200m-", true, {178, 204, 118}, 0}, {u"500m-", true, {206, 204, 132}, 0},
      {u"1000m-", true, {204, 176, 112}, 0}, {u"2000m-", true, {184, 144, 96}, 0},
      {u"3000m-", true, {164, 116, 84}, 0}, {u"4000m-", true, {150, 128, 120}, 0},
      {u"5000m-", true, {204, 204, 204}, 0}, {u"6000m-", true, {246, 246, 246}, 0},
      {u"POL", true, {232, 238, 244}, 0},   {u"NBD", true, {200, 40, 40}, 1},
      {u"SUB", true, {200, 120, 120}, 0},   {u"KBD", true, {150, 60, 60}, 0},
      {u"SBD", true, {140, 140, 140}, 0},   {u"DIS", true, {255, 255, 236}, 0},
      {u"LOS", false, {110, 140, 200}, 0},  {u"SSH", true, {96, 96, 96}, 0},
  };
  std::vector<PalLine> out;
  for (const Row& r : rows) {
    PalLine p;
    p.key = r.key;
    p.shown = r.shown;
    p.colour = r.c;
    p.img = r.img;
    out.push_back(p);
  }
  return out;
}

std::vector<PalLine> NamePalette() {
  // Key, shown, mark or width, size, font colour, bold; colour for line
  // parts.
  struct Row {
    const char16_t* key;
    bool shown;
    int16_t img;
    int size;
    Rgb font;
    bool bold;
    Rgb colour;
  };
  static const Row rows[] = {
      {u"KEN", true, 0, 12, {80, 0, 0}, true, {}},
      {u"GUN", true, 0, 9, {60, 60, 60}, false, {}},
      {u"SHI", true, 0, 10, {0, 0, 0}, false, {}},
      {u"CHO", true, 1, 9, {40, 40, 40}, false, {}},
      {u"SON", true, 2, 9, {40, 40, 40}, false, {}},
      {u"KUU", true, 3, 9, {40, 40, 80}, false, {}},
      {u"PNM", true, 4, 9, {40, 40, 40}, false, {}},
      {u"KJC", true, 0, 9, {60, 60, 60}, false, {}},
      {u"SHK", true, 0, 9, {120, 60, 60}, false, {150, 60, 60}},
      {u"NNM", true, 0, 12, {90, 0, 40}, true, {}},
      {u"SNM", true, 0, 9, {90, 40, 40}, false, {}},
      {u"CT1", true, 5, 11, {0, 0, 0}, true, {}},
      {u"CT2", true, 6, 10, {0, 0, 0}, false, {}},
      {u"CT3", true, 7, 9, {0, 0, 0}, false, {}},
      {u"CT4", true, 8, 9, {40, 40, 40}, false, {}},
      {u"SKS", true, 0, 9, {0, 0, 120}, false, {0, 0, 200}},
      {u"JRI", true, 0, 9, {0, 0, 0}, false, {0, 0, 0}},
      {u"PRI", true, 0, 9, {60, 60, 60}, false, {90, 90, 90}},
      {u"STA", true, 9, 9, {0, 0, 0}, false, {}},
      {u"AIP", true, 10, 9, {0, 0, 0}, false, {}},
      {u"HWA", true, 1, 9, {0, 90, 0}, false, {0, 140, 0}},
      {u"ROD", true, 0, 9, {120, 80, 0}, false, {200, 140, 40}},
      {u"MUT", true, 11, 9, {90, 50, 0}, false, {}},
      {u"M3D", true, 0, 9, {90, 50, 0}, false, {150, 100, 60}},
      {u"RIV", true, 0, 9, {0, 60, 160}, false, {60, 120, 220}},
      {u"ILD", true, 0, 9, {40, 40, 40}, false, {}},
      {u"LAK", true, 0, 9, {0, 60, 160}, false, {}},
      {u"ARE", true, 0, 11, {90, 90, 90}, false, {}},
      {u"NTU", true, 12, 9, {40, 80, 40}, false, {}},
      {u"SEN", true, 0, 11, {20, 40, 120}, false, {}},
  };
  std::vector<PalLine> out;
  for (const Row& r : rows) {
    PalLine p;
    p.key = r.key;
    p.shown = r.shown;
    p.img = r.img;
    p.size = r.size;
    p.fontColour = r.font;
    p.bold = r.bold;
    p.colour = r.colour;
    out.push_back(p);
  }
  for (int i = 1; i <= 30; ++i) {
    PalLine p;
    p.key = Ascii((i < 10 ? "PO" : "P") + std::to_string(i));
    p.img = static_cast<int16_t>(13 + (i - 1) % 7);  // the user marks of the strip
    out.push_back(p);
  }
  return out;
}

std::string UserMarkBmp() {
  constexpr int kW = 320, kH = 32;
  // Pixel colours, top row first; the AND masks start white (keep).
  std::array<std::array<Rgb, kW>, kH> px{};
  for (int y = 16; y < kH; ++y) px[y].fill({255, 255, 255});
  static const Rgb colours[] = {{200, 0, 0},   {0, 120, 0},  {0, 0, 200},    {200, 120, 0},
                                {120, 0, 160}, {0, 130, 150}, {90, 90, 90}};
  for (int m = 0; m < 20; ++m) {
    const Rgb c = colours[m % 7];
    const int shape = m % 4;  // disc, square, diamond, triangle
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const double dx = x - 7.5, dy = y - 7.5;
        bool on = false;
        switch (shape) {
          case 0: on = dx * dx + dy * dy <= 36; break;
          case 1: on = std::fabs(dx) <= 5 && std::fabs(dy) <= 5; break;
          case 2: on = std::fabs(dx) + std::fabs(dy) <= 7; break;
          case 3: on = y >= 2 && y <= 13 && std::fabs(dx) <= (y - 2) * 0.55; break;
        }
        if (!on) continue;
        px[y][16 * m + x] = c;
        px[16 + y][16 * m + x] = {0, 0, 0};
      }
  }
  const int row = kW * 3;  // a multiple of 4 already
  const uint32_t dataSize = static_cast<uint32_t>(row * kH);
  std::string b(54 + dataSize, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](size_t at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 54 + dataSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, kW);
  put32(22, kH);
  put16(26, 1);
  put16(28, 24);
  put32(34, dataSize);
  put32(38, 2835);
  put32(42, 2835);
  for (int y = 0; y < kH; ++y) {  // bottom-up
    const size_t at = 54 + static_cast<size_t>(row) * (kH - 1 - y);
    for (int x = 0; x < kW; ++x) {
      b[at + 3 * x] = static_cast<char>(px[y][x].b);
      b[at + 3 * x + 1] = static_cast<char>(px[y][x].g);
      b[at + 3 * x + 2] = static_cast<char>(px[y][x].r);
    }
  }
  return b;
}

std::u16string SysLinkText() {
  return u"<HTML>\n<HEAD>\n<meta name=\"GENERATOR\" content=\"ZarvoGn 1.05\">\n"
         u"<TITLE>LINKS</TITLE>\n</HEAD>\n<BODY>\n<TABLE>\n"
         u"<!-- ZARVOCONT JOHOHEIGHT=\"0\" -->\n</TABLE>\n</BODY>\n</HTML>\n";
}

std::u16string TreeText(std::u16string_view comment, const std::vector<TreeLine>& lines) {
  std::u16string t = u"'";
  t += comment;
  t += u"\n";
  for (const TreeLine& l : lines) {
    for (const std::u16string* f : {&l.kind, &l.key, &l.text, &l.image, &l.selectedImage, &l.tag})
      if (f->find(u',') != std::u16string::npos)
        throw std::invalid_argument("a tree field cannot hold a comma");
    t += l.kind + u"," + l.key + u"," + l.text + u"," + l.image + u"," + l.selectedImage + u"," +
         l.tag + u"\n";
  }
  return t;
}

void WriteText(const std::filesystem::path& path, std::u16string_view text) {
  std::u16string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (char16_t c : text) {
    if (c == u'\n') crlf += u'\r';
    crlf += c;
  }
  mapwriter::WriteFile(path, runtime::ToCp932(crlf));
}

void WriteFixedFiles(const std::filesystem::path& folder) {
  const auto pal = folder / "Palette";
  const std::u16string map = PaletteText(u"標準", MapPalette());
  const std::u16string names = PaletteText(u"標準", NamePalette());
  WriteText(pal / "ap00.pal", map);
  WriteText(pal / "ap00.pas", names);
  // The guide map, the flight and the boundary groups look for palettes of
  // their own; until they get colours of their own they start as copies.
  WriteText(pal / "s_guid.pal", map);
  WriteText(pal / "s_border.pal", map);
  for (int i = 1; i <= 10; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "s_fv%02d.pal", i);
    WriteText(pal / name, map);
  }
  WriteText(pal / "s_fv.pas", names);
  mapwriter::WriteFile(pal / "usermark0.bmp", UserMarkBmp());
  WriteText(folder / "sysdata" / "syslink.zml", SysLinkText());
  WriteText(folder / "zarvo.url", u"zarvo sample data\n");
}

}  // namespace mkdata
