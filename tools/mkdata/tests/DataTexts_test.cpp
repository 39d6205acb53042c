// The hand-made files of the data folder, read back by the program's own
// palette reader and checked against the formats the readers expect.
#include "tools/mkdata/DataTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "geo/Cpal.h"
#include "mapengine/CMapComm.h"
#include "platform/Application.h"
#include "runtime/Cp932.h"

namespace mkdata {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
  fs::path path;
  TempFolder() {
    path = fs::temp_directory_path() / ("mkdata-texts-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() { fs::remove_all(path); }
};

std::string Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The place-name palette's keys, in the main program's order.
constexpr const char16_t* kNameKeys =
    u"KEN,GUN,SHI,CHO,SON,KUU,PNM,KJC,SHK,NNM,SNM,CT1,CT2,CT3,CT4,SKS,JRI,PRI,STA,AIP,HWA,ROD,"
    u"MUT,M3D,RIV,ILD,LAK,ARE,NTU,SEN,PO1,PO2,PO3,PO4,PO5,PO6,PO7,PO8,PO9,P10,P11,P12,P13,P14,"
    u"P15,P16,P17,P18,P19,P20,P21,P22,P23,P24,P25,P26,P27,P28,P29,P30";

// Reads a palette file with the program's palette object and compares
// every part with what was written: a part the file failed to name would
// come back hidden with a random colour.
void ExpectReadsBack(const fs::path& folder, const char16_t* file, const char16_t* ext,
                     int16_t parts, const char16_t* keys, const std::vector<PalLine>& want) {
  ASSERT_EQ(want.size(), static_cast<size_t>(parts));
  geo::Cpal pal;
  pal.setMax(parts);
  std::u16string titles;
  for (int i = 0; i < parts; ++i) titles += (i ? u",-p" : u"-p") + runtime::FromUtf8(std::to_string(i));
  pal.setMappstr(titles);
  pal.setMappkub(keys);
  pal.setKakucho(ext);
  pal.setPalpath(runtime::FromUtf8(folder.string()) + u"/");
  pal.setPalfname(file);
  EXPECT_EQ(pal.palfname(), file);
  EXPECT_EQ(pal.mapptitle(), u"標準");
  for (int16_t n = 1; n <= parts; ++n) {
    const PalLine& w = want[static_cast<size_t>(n - 1)];
    EXPECT_EQ(pal.PartKey(n), w.key);
    EXPECT_EQ(pal.Get_Sel(n), w.shown ? -1 : 0) << runtime::ToUtf8(w.key);
    EXPECT_EQ(pal.Get_col(n), w.colour.Code()) << runtime::ToUtf8(w.key);
    EXPECT_EQ(pal.Get_img(n), w.img) << runtime::ToUtf8(w.key);
    EXPECT_FLOAT_EQ(pal.Part(n).fontSize, static_cast<float>(w.size));
    EXPECT_EQ(pal.Part(n).fontColor, w.fontColour.Code());
    EXPECT_EQ(pal.Part(n).bold, w.bold);
  }
}

TEST(DataTexts, PalettesReadBackPartForPart) {
  platform::EnsureApplication();
  TempFolder t;
  WriteFixedFiles(t.path);
  const auto pal = t.path / "Palette";
  ExpectReadsBack(pal, u"ap00.pal", u"pal", mapengine::CMapComm::kParts, mapengine::CMapComm::kMappkub,
                  MapPalette());
  ExpectReadsBack(pal, u"s_fv07.pal", u"pal", mapengine::CMapComm::kParts,
                  mapengine::CMapComm::kMappkub, MapPalette());
  ExpectReadsBack(pal, u"ap00.pas", u"pas", 60, kNameKeys, NamePalette());
  // Code page 932 with CR LF throughout.
  const std::string b = Bytes(pal / "ap00.pal");
  EXPECT_EQ(b.substr(0, 8), "<html>\r\n");
  EXPECT_NE(b.find(runtime::ToCp932(u"<title>標準</title>\r\n")), std::string::npos);
  EXPECT_NE(b.find("SEA=-1,&HE06020&, 0, 0,, 9,&H0&,False,False\r\n"), std::string::npos);
  EXPECT_EQ(b.find('\n'), b.find("\r\n") + 1);
}

// Relative luminance of a colour (sRGB), 0 black .. 1 white.
double Luminance(Rgb c) {
  auto lin = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The scale bar is a box of the DIS colour lettered in black: the box must
// be light enough to read black on, and the part's font colour (the
// editor's sample) dark. Parts that draw lines over the sea or the land
// must stand out from both.
TEST(DataTexts, TheMapPaletteIsLegible) {
  std::map<std::u16string, PalLine> by;
  for (const PalLine& p : MapPalette()) by[p.key] = p;
  auto contrast = [](Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  };
  const PalLine& dis = by.at(u"DIS");
  EXPECT_TRUE(dis.shown);
  EXPECT_GE(contrast(dis.colour, Rgb{0, 0, 0}), 15.0);
  EXPECT_GE(contrast(dis.colour, dis.fontColour), 7.0);
  EXPECT_GE(dis.size, 8);
  for (const char16_t* key : {u"NBD", u"KBD", u"LLL", u"EQU", u"DAY"})
    for (const char16_t* under : {u"SEA", u"0m-"})
      EXPECT_NE(by.at(key).colour.Code(), by.at(under).colour.Code())
          << runtime::ToUtf8(key) << " on " << runtime::ToUtf8(under);
}

// The globe shading masks the picture with the greys of its 21 rings
// (bitwise AND, 128 outermost up to 255): the sea must stay blue under
// every one of them, blue above green above red, never purple or cyan.
TEST(DataTexts, TheSeaStaysBlueUnderTheGlobeShading) {
  const Rgb sea = MapPalette()[1].colour;
  ASSERT_EQ(MapPalette()[1].key, u"SEA");
  for (int i = 0; i <= 20; ++i) {
    const int g = std::min(255, static_cast<int>(std::lround(i * 128.0 / 20 + 128)));
    const int r = sea.r & g, gr = sea.g & g, b = sea.b & g;
    EXPECT_LE(r, gr) << "grey " << g;
    EXPECT_LT(gr, b) << "grey " << g;
    EXPECT_GE(b, 128) << "grey " << g;
  }
}

TEST(DataTexts, TheUserMarkStripLoads) {
  platform::EnsureApplication();
  TempFolder t;
  WriteFixedFiles(t.path);
  const std::string bmp = Bytes(t.path / "Palette" / "usermark0.bmp");
  ASSERT_GE(bmp.size(), 54u);
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bmp[at]) | static_cast<unsigned char>(bmp[at + 1]) << 8 |
                                 static_cast<unsigned char>(bmp[at + 2]) << 16 | static_cast<unsigned char>(bmp[at + 3]) << 24);
  };
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(u32(18), 320u);
  EXPECT_EQ(u32(22), 32u);
  EXPECT_EQ(bmp.size(), 54u + 320 * 3 * 32);
  // Mark 0's centre: coloured in the image rows, black in its mask; the
  // mask is white around the marks.
  auto px = [&](int x, int y) {  // top-down
    const size_t at = 54 + static_cast<size_t>(320 * 3) * (31 - y) + 3 * x;
    return std::array<int, 3>{static_cast<unsigned char>(bmp[at + 2]), static_cast<unsigned char>(bmp[at + 1]),
                              static_cast<unsigned char>(bmp[at])};
  };
  EXPECT_EQ(px(8, 8), (std::array<int, 3>{200, 0, 0}));
  EXPECT_EQ(px(8, 24), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(px(0, 16), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(px(0, 0), (std::array<int, 3>{0, 0, 0}));
  geo::Cpal pal;
  pal.setMax(60);
  pal.setPalpath(runtime::FromUtf8((t.path / "Palette").string()) + u"/");
  pal.UserMark(u"usermark");
  EXPECT_EQ(pal.UserMarkCount(), 1);
}

TEST(DataTexts, TreeAndLinkFiles) {
  TempFolder t;
  const std::u16string tree = TreeText(u" 目次", {{u"P", u"TOPW", u"世界", u"YELCLOSE", u"YELOPEN", u""},
                                                 {u"", u"W01", u"ロンドン", u"TOPIC", u"TOPIC", u"zar://+sea=ロンドン"}});
  WriteText(t.path / "tree.csv", tree);
  EXPECT_EQ(Bytes(t.path / "tree.csv"),
            runtime::ToCp932(u"' 目次\r\nP,TOPW,世界,YELCLOSE,YELOPEN,\r\n,W01,ロンドン,TOPIC,TOPIC,zar://+sea=ロンドン\r\n"));
  // A comma would shift the fields: a tag of "+near=lat,lon" cannot be
  // written.
  EXPECT_THROW(TreeText(u"", {{u"", u"J01", u"駅", u"", u"", u"zar://+near=35.4052,139.4603"}}),
               std::invalid_argument);
  WriteFixedFiles(t.path);
  const std::string link = Bytes(t.path / "sysdata" / "syslink.zml");
  EXPECT_NE(link.find("<TITLE>LINKS</TITLE>\r\n"), std::string::npos);
  EXPECT_NE(link.find("<!-- ZARVOCONT JOHOHEIGHT=\"0\" -->\r\n"), std::string::npos);
  EXPECT_GT(fs::file_size(t.path / "zarvo.url"), 0u);
}

}  // namespace
}  // namespace mkdata
