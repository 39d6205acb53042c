#pragma once
// A host of the composite control with nothing but libZarvoBox.so (and the
// two control libraries beside it), the typed proxy, platform and runtime:
// its form and pictures, its answers to the control's events, the main
// program's palette-part tables, and the start-up calls a host makes. The
// host tests build their data folders with the writers below.
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hostapi/ZarvoBoxControl.h"
#include "hostkit/tests/SettingsFolder.h"
#include "mapengine/MapWriter.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "runtime/Array.h"
#include "runtime/Cp932.h"
#include "runtime/Strings.h"

namespace boxhost {

namespace fs = std::filesystem;
using hostapi::ZarvoBoxControl;
using runtime::ustring;

// ---- The main program's palette parts ----------------------------------------------------

// The 60 part codes, and the 30 fixed titles followed by the user point
// titles.
inline const char16_t kMappkub[] =
    u"KEN,GUN,SHI,CHO,SON,KUU,PNM,KJC,SHK,NNM,SNM,CT1,CT2,CT3,CT4,SKS,JRI,PRI,STA,AIP,HWA,ROD,MUT,"
    u"M3D,RIV,ILD,LAK,ARE,NTU,SEN,PO1,PO2,PO3,PO4,PO5,PO6,PO7,PO8,PO9,P10,P11,P12,P13,P14,P15,P16,"
    u"P17,P18,P19,P20,P21,P22,P23,P24,P25,P26,P27,P28,P29,P30";
inline const char16_t kMappstrs[] =
    u"-県名,-支庁郡,=市,=町,=村,=区,=地名,-居住地名,*行政界,-国名,-州,=巨大都市,=大都市,=都市,=小都市,"
    u"*新幹線,*ＪＲ,*私鉄,=駅,=空港,*高速道,*一般道,=山,\\山３Ｄ,*川,-島,-湖,-広域名,=自然,-海名,"
    u"=点１,=点２,=点３,=点４,=点５,=点６,=点７,=点８,=点９,=点10,=点11,=点12,=点13,=点14,=点15,"
    u"=点16,=点17,=点18,=点19,=点20,=点21,=点22,=点23,=点24,=点25,=点26,=点27,=点28,=点29,=点30";
constexpr int16_t kParts = 60;

// The part of every place kind 0..250.
inline runtime::Array<int16_t> KindParts() {
  struct Row {
    int kind, part;
  };
  static constexpr Row kRows[] = {
      {21, 1},   {22, 2},   {23, 2},   {24, 3},   {25, 4},   {26, 5},   {27, 6},   {28, 7},
      {29, 8},   {214, 9},  {51, 10},  {52, 10},  {60, 11},  {56, 12},  {57, 13},  {58, 14},
      {59, 15},  {202, 16}, {203, 17}, {204, 18}, {111, 19}, {110, 20}, {205, 21}, {213, 22},
      {120, 23}, {121, 24}, {201, 25}, {102, 26}, {101, 27}, {104, 28}, {103, 29}, {105, 30}};
  runtime::Array<int16_t> parts(0, 250);
  for (int k = 0; k <= 250; ++k) parts[k] = (k >= 130 && k <= 159) ? int16_t(k - 99) : int16_t(31);
  for (const Row& r : kRows) parts[r.kind] = int16_t(r.part);
  return parts;
}

// ---- Data folders --------------------------------------------------------------------------

inline std::vector<mapwriter::Point> Run(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  std::vector<mapwriter::Point> p;
  for (int i = 0; i <= 20; ++i) p.push_back({x1 + (x2 - x1) * i / 20, y1 + (y2 - y1) * i / 20});
  return p;
}

// The three map files (one coast line across Japan), the palette and
// system folders and the folder's marker file.
inline void WriteMaps(const fs::path& d) {
  namespace St = mapengine::MapStyle;
  mapwriter::MapWriter one, two, three;
  one.AddEntry(51 + 22, one.AddItem(St::LandOutline, Run(1300000, 300000, 1450000, 420000)), 1);
  two.AddChapter(101 + 22);
  three.AddChapter(13);
  one.Write(d / "mapdata" / "ZARVO1.MAP");
  two.Write(d / "mapdata" / "ZARVO2.MAP");
  three.Write(d / "mapdata" / "ZARVO3.MAP");
  fs::create_directories(d / "Palette");
  fs::create_directories(d / "sysdata");
  std::ofstream(d / "zarvo.url") << "x";
}

// A place-name palette file of the folder: its title and part lines
// ("KEN=-1,&H0&, 0, 0,, 12,&H50&,True,False"), in the system code page.
inline void WritePlacePalette(const fs::path& d, const std::string& name, const ustring& title,
                              const std::vector<ustring>& lines) {
  ustring text = u"<html>\r\n<head>\r\n<title>" + title + u"</title>\r\n</head>\r\n<body>\r\n";
  for (const ustring& l : lines) text += l + u"\r\n";
  text += u"</body>\r\n</html>\r\n";
  fs::create_directories(d / "Palette");
  std::ofstream(d / "Palette" / name, std::ios::binary) << runtime::ToCp932(text);
}

// ---- The host ------------------------------------------------------------------------------

struct Notice {
  int16_t cmd;
  int32_t pval;
  ustring pstr;
};

class Host : public ZarvoBoxControl::Events {
 public:
  std::vector<Notice> notices;
  std::vector<ustring> items;
  int inits = 0, views = 0;
  int32_t viewX = 0, viewY = 0;
  float viewBai = 0;
  std::vector<ustring> prj, lay;

  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    notices.push_back({cmd, pval, pstr});
  }
  void Init1(runtime::Array<ustring>& p, runtime::Array<ustring>& l) override {
    ++inits;
    for (const ustring& s : p) prj.push_back(s);
    for (const ustring& s : l) lay.push_back(s);
  }
  void MapHyojiSub1(int32_t x, int32_t y, float bai, float, float) override {
    ++views, viewX = x, viewY = y, viewBai = bai;
  }
  void ItemChange(int16_t, int32_t, const ustring& sname, const ustring&, int32_t, int32_t, uint8_t,
                  uint8_t, int16_t, int32_t) override {
    items.push_back(runtime::Trim(sname));
  }
  bool Saw(int16_t cmd, int32_t pval, const ustring& pstr) const {
    for (const Notice& n : notices)
      if (n.cmd == cmd && n.pval == pval && n.pstr == pstr) return true;
    return false;
  }
  int Count(int16_t cmd) const {
    int n = 0;
    for (const Notice& x : notices) n += x.cmd == cmd;
    return n;
  }
};

// Window messages (and the control's timer) for up to ms, or until done.
template <class F>
bool PumpUntil(F done, int ms = 5000) {
  for (int i = 0; i < ms / 5; ++i) {
    platform::DoEvents();
    if (done()) return true;
    ::usleep(5000);
  }
  return done();
}

// The host's form and pictures and the control; the data folder is
// data(), which the test fills (or names) before Start.
struct Rig {
  struct App {
    App() { platform::EnsureApplication(); }
  } app;
  SettingsFolder settings;
  platform::Form form{u"frmMap"};
  platform::PictureBox pic{form, u"picMap"};
  platform::PictureBox sub{form, u"picSub"};
  platform::PictureBox joho{form, u"picJoho"};
  platform::PictureBox pop{pic, u"picPop"};
  platform::Label lbl{pic, u"lblShs"};
  platform::Image img{pic, u"imgShs"};
  platform::Image imga{pic, u"imgA"}, imgb{pic, u"imgB"};
  Host host;
  ZarvoBoxControl msX;
  fs::path folder;

  explicit Rig(int width = 400, int height = 300) : folder(settings.root() / "data") {
    for (platform::PictureBox* p : {&pic, &sub, &pop}) p->setScaleMode(platform::vbPixels);
    pic.Move(0, 0, width * 15, height * 15);
    pic.setAutoRedraw(true);
    pop.setVisible(false);
    msX = ZarvoBoxControl::Create();
    msX.Connect(host);
  }
  ~Rig() { msX.Reset(); }

  ustring dd() const { return folder.u16string() + u"/"; }

  // Command 8, MS_Init0, MS_Init1B (quick, with the place-name control)
  // with the main program's palette parts when parts is set, StartUp and
  // MS_InitPS, as the main program does.
  void Start(bool parts = false) {
    int32_t pval = 0;
    ustring name = u"BoxHost";
    msX.Command(int16_t(8), pval, name);
    int32_t fonth = 12;
    msX.MS_Init0(&form, dd(), nullptr, nullptr, nullptr, fonth, u"pname\\japan*.dat", u"pname\\world*.dat", u"pname\\map*.dat",
                 u"sysdata\\tree.csv", &joho);
    ustring dir = dd();
    bool quick = true;
    runtime::Array<int16_t> kinds = parts ? KindParts() : runtime::Array<int16_t>(0, 250);
    const bool started = msX.MS_Init1B(
        int16_t(1), &form, &pic, &sub, &joho, &pop, &lbl, &img, u"Zarvo", u"2.15", dir, quick,
        u"mapdata\\ZARVO1.MAP", u"mapdata\\ZARVO2.MAP", u"mapdata\\ZARVO3.MAP", u"Palette\\", u"",
        parts ? ustring(kMappstrs) : ustring(), parts ? ustring(kMappkub) : ustring(),
        parts ? kParts : int16_t(0), kinds);
    if (!started) throw std::runtime_error("MS_Init1B answered False");
    msX.setStartUp(true);
    msX.MS_InitPS(&imga, &imgb);
  }
  void Type(const ustring& text) {
    int32_t pval = 0;
    ustring t = text;
    msX.Command(int16_t(84), pval, t);
  }
  // A new view, drawn on the next timer steps: waits for its names (106).
  bool Show(int16_t zuho, int32_t x, int32_t y, float bai) {
    msX.MP_Zuho(zuho);
    msX.MP_Px(x);
    msX.MP_Py(y);
    msX.MP_Bai(bai);
    host.notices.clear();
    return PumpUntil([&] {
      // (the map may take the centre a unit or two off)
      return host.Saw(106, 0, u"") && std::abs(host.viewX - x) < 10 && std::abs(host.viewY - y) < 10;
    });
  }
  // Saves the map picture under build/pictures/ for people to look at.
  void Save(const std::string& name) const {
    const fs::path dir = fs::path(ZARVO_BINARY_DIR) / "pictures";
    fs::create_directories(dir);
    platform::SavePicture(pic.Image(), runtime::FromUtf8((dir / name).string()));
  }
};

}  // namespace boxhost
