// A host of the map control that has nothing but the control library, the
// typed proxy, platform and runtime: it creates ZarvoMp.ZarvoMpControl
// through the class factory (libZarvoMp.so beside the test program), starts
// it on a data folder of its own, answers its settings from a settings file
// and its dialogs itself, draws maps into its picture and prints one to a
// PDF. Pictures for people to look at go to pictures/ of the build.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/tests/LibraryExports.h"
#include "hostapi/ZarvoMpControl.h"
#include "platform/Application.h"
#include "platform/CommandButton.h"
#include "platform/ControlRegistry.h"
#include "platform/Form.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "platform/Printer.h"
#include "platform/Snapshot.h"
#include "runtime/Clock.h"
#include "runtime/File.h"
#include "runtime/Profile.h"
#include "runtime/Strings.h"
#include "mapengine/MapWriter.h"

namespace {

namespace fs = std::filesystem;
using hostapi::ZarvoMpControl;
using hostapi::ZarvoMpDispId;
using platform::InvokeKind;
using runtime::ustring;
using runtime::Variant;

const fs::path kPictures = fs::path(ZARVO_BINARY_DIR) / "pictures";

std::string Narrow(const ustring& s) { return std::string(s.begin(), s.end()); }

// ---- The data folder -----------------------------------------------------------------

// Colours of the folder's palette (0x00BBGGRR).
constexpr int32_t kSky = 0x301810, kSea = 0xC08040, kCoast = 0x004080, kLand = 0x40B040,
                  kBorder = 0x0000FF, kScaleBox = 0xFFFFFF;

// The continent, 100..125 E and 15..38 N, with a national border along 112 E.
constexpr int32_t kW = 1000000, kE = 1250000, kS = 150000, kN = 380000, kBorderX = 1120000;

std::vector<mapwriter::Point> Run(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int n = std::max(1, int(std::hypot(double(x2) - x1, double(y2) - y1) / 500));
  std::vector<mapwriter::Point> p;
  for (int i = 0; i <= n; ++i)
    p.push_back({int32_t(std::lround(x1 + (double(x2) - x1) * i / n)),
                 int32_t(std::lround(y1 + (double(y2) - y1) * i / n))});
  return p;
}

void WriteMaps(const fs::path& data) {
  namespace St = mapengine::MapStyle;
  mapwriter::MapWriter one, two, three;
  // The coast ring in four pieces, closed by the break entry, in the
  // chapter of tile 22.
  const std::vector<std::vector<mapwriter::Point>> sides = {
      Run(kW, kN, kE, kN), Run(kE, kN, kE, kS), Run(kE, kS, kW, kS), Run(kW, kS, kW, kN)};
  for (const auto& side : sides) one.AddEntry(51 + 22, one.AddItem(St::LandOutline, side), 1);
  one.AddEntry(51 + 22, one.BreakItem(), 9);
  one.AddEntry(99, one.AddItem(St::NationalBorder, Run(kBorderX, kS + 10000, kBorderX, kN - 10000)));
  two.AddChapter(101 + 22);
  three.AddChapter(13);
  one.Write(data / "mapdata" / "ZARVO1.MAP");
  two.Write(data / "mapdata" / "ZARVO2.MAP");
  three.Write(data / "mapdata" / "ZARVO3.MAP");
}

std::string PalLine(const char* key, bool shown, int32_t col, int img = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s=%s,&H%X&,%d, 0,, 9,&H0&,False,False\r\n", key,
                shown ? "-1" : " 0", static_cast<unsigned>(col), img);
  return buf;
}

// A map palette of the 26 parts: sky, sea, coast, land, national borders
// and a white scale-bar box shown, the rest hidden.
void WritePalette(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::string s = "<html>\r\n<head>\r\n<title>host</title>\r\n</head>\r\n<body>\r\n";
  s += PalLine("SKY", true, kSky) + PalLine("SEA", true, kSea) + PalLine("SEL", true, kCoast);
  s += PalLine("SHA", false, 0, 2) + PalLine("LLL", false, 0) + PalLine("EQU", false, 0);
  s += PalLine("KAI", false, 0) + PalLine("DAY", false, 0) + PalLine("0m-", true, kLand);
  for (const char* k : {"100m-", "200m-", "500m-", "1000m-", "2000m-", "3000m-", "4000m-",
                        "5000m-", "6000m-"})
    s += PalLine(k, false, 0);
  s += PalLine("POL", true, 0xF0F0F0) + PalLine("NBD", true, kBorder, 1);
  s += PalLine("SUB", false, 0) + PalLine("KBD", false, 0) + PalLine("SBD", false, 0);
  s += PalLine("DIS", true, kScaleBox) + PalLine("LOS", false, 0) + PalLine("SSH", false, 0);
  s += "\r\n</body>\r\n</html>\r\n";
  std::ofstream(file, std::ios::binary) << s;
}

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> serial{0};
    path_ = fs::temp_directory_path() /
            ("zarvomp-host-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// ---- The host ------------------------------------------------------------------------------

// A clock that moves on at every reading, so that the opening's waits end.
class MovingClock : public runtime::FakeClock {
 public:
  uint32_t milliseconds() override { return ticks += 7; }
};

class Host : public ZarvoMpControl::Events {
 public:
  // One line an event: its name, Command as "C<n>", error notices as
  // "E<number>:<routine>".
  std::vector<std::string> log;
  ustring iniFile;  // the settings file (absolute path)
  bool answerSettings = true;
  // ChooseFile: the name answered (empty: the dialog is left unanswered).
  ustring fileAnswer;
  int16_t fileOpsv = -1;
  // ChooseColor, ChooseFont: answered when set.
  bool answerColor = false;
  int32_t colorAnswer = 0;
  bool answerFont = false;
  // Values seen.
  std::vector<float> scales;
  std::vector<int32_t> centresX;
  int16_t seido = -1, hyojiStyle = -1;
  // Ends the control from inside notice 120.
  ZarvoMpControl* termIn120 = nullptr;

  std::vector<std::string> Events() const {
    std::vector<std::string> v;
    for (const auto& s : log)
      if (s[0] != 'E' && s.rfind("Ini", 0) != 0) v.push_back(s);
    return v;
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& s : log) n += s == what;
    return n;
  }

  void MapHyojiMain2(int16_t, const ustring&, int16_t style, int32_t, int16_t,
                     int16_t s) override {
    log.push_back("Main2");
    seido = s;
    hyojiStyle = style;
  }
  void MapHyojiSub1(int32_t x, int32_t, float bai, float, float) override {
    log.push_back("Sub1");
    scales.push_back(bai);
    centresX.push_back(x);
  }
  void MapHyojiSub2(int16_t, int16_t, int32_t, int32_t, int32_t, int32_t, float, float, float,
                    int32_t, int32_t, int16_t, float, float, int32_t) override {
    log.push_back("Sub2");
  }
  void MapHyojiSubBaseMaked(int16_t, int16_t pp, float, int16_t, int32_t, int32_t, int32_t,
                            int32_t) override {
    log.push_back(pp == 1 ? "BaseMakedPrinter" : "BaseMaked");
  }
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    log.push_back(cmd == 102 ? "E" + std::to_string(pval) + ":" + Narrow(pstr)
                             : "C" + std::to_string(cmd));
    if (cmd == 120 && termIn120) {
      ZarvoMpControl* c = termIn120;
      termIn120 = nullptr;
      c->Term();
    }
  }
  void IniGet(ustring& Tname, ustring& Kom, Variant& defs, Variant& dd) override {
    log.push_back("IniGet");
    if (!answerSettings) return;
    dd = Variant(runtime::GetPrivateProfileString(Tname, Kom, defs.toString(), iniFile));
  }
  void IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) override {
    log.push_back("IniPutStr");
    if (answerSettings) runtime::WritePrivateProfileString(Tname, Kom, ustring_view(dd), iniFile);
  }
  void ChooseFile(int16_t opsv, ustring& FName, const ustring&, const ustring&, int16_t,
                  const ustring&, const ustring&, int16_t& ret) override {
    log.push_back("ChooseFile");
    fileOpsv = opsv;
    if (fileAnswer.empty()) return;
    FName = fileAnswer;
    ret = 1;
  }
  void ChooseColor(int32_t& col, int16_t& ret) override {
    log.push_back("ChooseColor");
    if (!answerColor) return;
    col = colorAnswer;
    ret = 1;
  }
  void ChooseFont(ustring& fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc,
                  int16_t& ret) override {
    log.push_back("ChooseFont");
    if (!answerFont) return;
    fonn = u"IPAGothic";
    fons = 14;
    fonb = true;
    ret = 1;
  }

 private:
  using ustring_view = runtime::ustring_view;
};

std::vector<std::string> FullDrawing() {
  return {"Main2", "Sub1", "Sub2", "C999", "BaseMaked", "C120", "C107"};
}

// The host's window, data folder and settings, and the control.
class Rig {
 public:
  static constexpr int W = 400, H = 300;

  Rig() : clockScope(clock), form(u"frmHost"), pic(form, u"picMap") {
    pic.setBorderStyle(0);
    pic.Move(0, 0, float(W * 15), float(H * 15));
    WriteMaps(folder.path());
    WritePalette(folder.path() / "Palette" / "ap00.pal");
    host.iniFile = (folder.path() / "host.ini").u16string();
    // The continent, flat, from the settings file.
    setIni(u"MAP", u"PosX", u" 1125000");
    setIni(u"MAP", u"PosY", u" 265000");
    setIni(u"MAP", u"Mapzu", u" 7");
    setIni(u"MAP", u"Mbais", u" 4000");
    setIni(u"MAP", u"PalName", u"ap00.pal");
    mapX = ZarvoMpControl::Create();
    mapX.Connect(host);
  }
  ~Rig() { mapX.Reset(); }

  void setIni(const ustring& section, const ustring& key, const ustring& value) {
    runtime::WritePrivateProfileString(section, key, runtime::ustring_view(value), host.iniFile);
  }
  ustring ini(const ustring& section, const ustring& key) {
    return runtime::GetPrivateProfileString(section, key, u"<none>", host.iniFile);
  }
  ustring dd() const { return folder.path().u16string() + u"/"; }

  // Init0 and Init1; answers Init1's answer.
  bool Start(bool quick, const ustring& map1 = u"mapdata\\ZARVO1.MAP") {
    mapX.Init0(&pic, nullptr);
    return mapX.Init1(u"Atlas", u"1.0", u"", dd(), &form, quick, map1, u"mapdata\\ZARVO2.MAP",
                      u"mapdata\\ZARVO3.MAP", u"Palette/");
  }
  void Draw() {
    mapX.setMapremake(102);
    mapX.Command(23);
  }
  int32_t Pixel(int x, int y) const { return pic.Image().PixelColor(x, y); }
  void Save(const std::string& name) {
    fs::create_directories(kPictures);
    platform::SavePng(pic.Image(), (kPictures / name).u16string());
  }

  struct App {
    App() { platform::EnsureApplication(); }
  } app;
  MovingClock clock;
  runtime::ScopedClock clockScope;
  TempFolder folder;
  platform::Form form;
  platform::PictureBox pic;
  Host host;
  ZarvoMpControl mapX;
};

// ---- The interface as declared -----------------------------------------------------------

// A member as a line: "Name kind DISPID (params) -> result", parameters
// "name:T" with & for by reference and ? for optional; types I Integer,
// L Long, F Single, D Double, B Boolean, T text, O object, V Variant, [x]
// an array of x.
std::string TypeCode(runtime::VarType t) {
  if (platform::IsArrayType(t)) return "[" + TypeCode(runtime::VarType(t & ~runtime::vbArray)) + "]";
  switch (t) {
    case runtime::vbInteger: return "I";
    case runtime::vbLong: return "L";
    case runtime::vbSingle: return "F";
    case runtime::vbDouble: return "D";
    case runtime::vbBoolean: return "B";
    case runtime::vbString: return "T";
    case runtime::vbObject: return "O";
    case runtime::vbVariant: return "V";
    case runtime::vbEmpty: return "-";
    default: return "?";
  }
}

std::string Line(const platform::MemberInfo& m) {
  char id[16];
  std::snprintf(id, sizeof id, "%X", static_cast<unsigned>(m.id));
  const char* kind = m.kind == InvokeKind::Method ? "method" : m.kind == InvokeKind::PropertyGet ? "get" : "let";
  std::string s = Narrow(m.name) + " " + kind + " " + id + " (";
  for (std::size_t i = 0; i < m.params.size(); ++i) {
    const auto& p = m.params[i];
    if (i) s += " ";
    s += (m.kind == InvokeKind::PropertyLet ? std::string("v") : Narrow(p.name)) + ":" +
         (p.byRef ? "&" : "") + TypeCode(p.type) + (p.optional ? "?" : "");
  }
  return s + ") -> " + TypeCode(m.result);
}

TEST(ZarvoMpHost, MembersAndEventsAreTheInterfacesSlots) {
  const std::vector<std::string> members = {
      "Command method 60030013 (cmd:I pval:&L? cmdstr:&T?) -> I",
      "Term method 60030014 () -> -",
      "Init0 method 60030015 (mainpic:&O subpic:&O) -> -",
      "Init1 method 60030016 (apptitle:T appver:T dummy:T zarvodir:T fm:&O qmode:B map1:T "
      "map2:T map3:T paldir:T) -> B",
      "Init_Open method 60030017 (qmode:B) -> V",
      "Cont_Key method 60030018 (KeyCode:&I shift:&I) -> -",
      "Cont_Mouse method 60030019 (shu:I mode:I Button:I shift:I X:F y:F) -> -",
      "NowStart let 68030012 (v:&B) -> -",
      "Mapclick let 68030011 (v:&I) -> -",
      "Mapremake let 68030010 (v:I) -> -",
      "Mapremake get 68030010 () -> I",
      "MainMap_Mouse method 6003001A (mode:I Button:&I shift:&I X:&F y:&F) -> -",
      "Map_Print method 6003001B (shsstr:T uMagin:I lMagin:I) -> -",
      "Inmap1 method 6003001C (px:L py:L w123:I) -> B",
      "InmapAny method 6003001D (lsu:L px:&[L] py:&[L] w123:I) -> B",
      "Inmaps method 6003001E (lsu:L px:&[L] py:&[L] w123:I inm:&[I]) -> -",
      "MouseDownX let 6803000F (v:&L) -> -",
      "MouseDownX get 6803000F () -> L",
      "MouseDownY let 6803000E (v:&L) -> -",
      "MouseDownY get 6803000E () -> L",
      "Pal_Fname let 6803000D (v:&T) -> -",
      "Pal_Show method 6003001F (Capstr:&T icon:&O) -> -",
      "Pal_Set method 60030020 (shu:I Index:I dt:L) -> -",
      "Pal_Get method 60030021 (shu:I Index:I) -> L",
      "InmapUsgsMinMax method 60030022 (Min:&I Max:&I) -> -",
      "InmapUsgs method 60030023 (uno:I mode:B) -> B",
      "Usgs_Getno method 60030024 (px:L py:L) -> I",
      "KirotoPicXY method 60030025 (dd:&D) -> I",
      "PicztoLHTz method 60030026 (dd:&I) -> F",
      "SubMap_Mouse method 60030027 (mode:I Button:I shift:I X:F y:F) -> -",
      "StopinTime method 60030028 () -> B",
      "MapRemakeNo let 6803000C (v:&B) -> -",
      "MapRemakeNo get 6803000C () -> B",
      "m_zuho let 6803000B (v:&I) -> -",
      "m_Px let 6803000A (v:&L) -> -",
      "m_Py let 68030009 (v:&L) -> -",
      "m_bai let 68030008 (v:&F) -> -",
      "m_houi let 68030007 (v:&F) -> -",
      "m_fukaku let 68030006 (v:&F) -> -",
      "m_Fukakubai let 68030005 (v:&F) -> -",
      "m_MSmooth let 68030004 (v:&I) -> -",
      "m_JSmooth let 68030003 (v:&I) -> -",
      "m_Seido let 68030002 (v:&F) -> -",
      "m_KeiIntval let 68030001 (v:&L) -> -",
      "Map_Opening method 60030029 (dd:&B) -> B",
      "LP_KirotoPicXY method 6003002A (dd:&D) -> I",
      "LP_PicztoLHTz method 6003002B (dd:&I) -> F",
      "Sbmap_CS method 6003002C (cmd:T hmv:I vmv:I sldMMax:I sldMv:I) -> -",
      "Map_ListfitS method 6003002D (retx:L rety:L retkw:L retih:L) -> -",
      "Map_LineMake method 6003002E (ppx:&[L] ppy:&[L] lpm_in:I ysosu:L) -> V",
      "Kenonly let 68030000 (v:&I) -> -",
      "Getpos method 6003002F (sname:&T px:&L py:&L) -> B",
      "GetMenu_Proj method 60030030 (prj:&[T]) -> -",
  };
  // The window-position values of IniGetForm are Long: 16 bits cannot hold
  // a window beyond 32767 twips.
  const std::vector<std::string> events = {
      "MapMouseMove method 1 (mode:I Button:I shift:I hstr:T tstr:T) -> -",
      "MapNotMove method 2 (mode:I X:F y:F mbai:F mFukaku:F) -> -",
      "MapHyojiMain2 method 3 (zuho:I ZuhoStr:T HyojiStyle:I KeiIntval:L Smooth:I seido:I) -> -",
      "MapHyojiSub1 method 4 (sbnowx:L sbnowy:L bai:F houi:F fukaku:F) -> -",
      "MapHyojiSub2 method 5 (mPicprn:I mZuho:I mpsmx:L mpsmy:L msbnowx:L mSbnowy:L mbai:F "
      "mHoui:F mFukaku:F msctwx:L msctwy:L mZarja:I mKyori:F mRbank:F mpsyp:L) -> -",
      "MapHyojiSubBaseMaked method 6 (mode:I pp:I bai:F hstyle:I skycol:L seakcol:L map0col:L "
      "seacol:L) -> -",
      "MaphyojixyRote2 method 7 (Chipx:L Chipy:L) -> -",
      "StarMouseMove method 8 (px:&L retpy:&L rethoui:&D) -> -",
      "PalchangeM2 method 9 (mode:I palfname:T paltitle:T palfstr:&[T] titstr:&[T]) -> -",
      "GetShsCS method A (stxt:T Name:&T px:&L py:&L ok:&B) -> -",
      "FlyProp method B (bankchange:&B powerchange:&B msojx:&D msojy:&D mpwc:&D sp:&D houi:&D "
      "kodo:&D mHed:&D mBank:&D mKodo:&D mSpeed:&D mMaph:&D mHoui:&D automode:&I) -> -",
      "Command method C (cmd:I pval:L pstr:T) -> -",
      "ChooseColor method D (col:&L ret:&I) -> -",
      "ChooseFont method E (fonn:&T fons:&F fonb:&B foni:&B fonc:&L ret:&I) -> -",
      "ChooseFile method F (opsv:I FName:&T Title:T Filtx:T filtindex:I defex:T idir:T "
      "ret:&I) -> -",
      "IniGetForm method 10 (frm:&O Tname:&T ll:&L tt:&L ww:&L hh:&L) -> -",
      "IniPutForm method 11 (frm:&O Tname:&T) -> -",
      "IniGet method 12 (Tname:&T Kom:&T defs:&V dd:&V) -> -",
      "IniPutStr method 13 (Tname:&T Kom:&T dd:&T) -> -",
      "ListfitPos method 14 (px:&[L] py:&[L] retx:&L rety:&L retkw:&L retih:&L) -> -",
  };
  std::vector<std::string> declared, declaredEvents;
  for (const auto& m : hostapi::ZarvoMpMemberList()) declared.push_back(Line(m));
  for (const auto& m : hostapi::ZarvoMpEventList()) declaredEvents.push_back(Line(m));
  EXPECT_EQ(declared, members);
  EXPECT_EQ(declaredEvents, events);

  // The loaded control has every declared slot: one argument too many is
  // refused by its table (450), not as an unknown member (438).
  Rig r;
  for (const auto& m : hostapi::ZarvoMpMemberList()) {
    platform::Args args(m.params.size() + 1);
    try {
      r.mapX.Invoke(m.id, m.kind, args);
      ADD_FAILURE() << Narrow(m.name) << " took too many arguments";
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, runtime::ErrWrongArgCount) << Line(m);
    }
  }
  for (auto [id, kind] : {std::pair{0x60030031, InvokeKind::Method},
                          std::pair{ZarvoMpDispId::Term, InvokeKind::PropertyGet},
                          std::pair{ZarvoMpDispId::m_bai, InvokeKind::PropertyGet}}) {
    platform::Args none;
    try {
      r.mapX.Invoke(id, kind, none);
      ADD_FAILURE() << std::hex << id;
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, runtime::ErrNotSupported);
    }
  }
}

// ---- The library --------------------------------------------------------------------------

const fs::path kLibrary = fs::path(ZARVO_BINARY_DIR) / "bin" / "libZarvoMp.so";


TEST(ZarvoMpHost, TheLibraryShowsOnlyItsEntryPointsAndRegistersItsClass) {
  EXPECT_EQ(testhelp::LibraryExports(kLibrary), (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject",
                                                      "DllRegisterServer",
                                                      "DllUnregisterServer"}));
  // Registration goes to a settings folder of the test's own.
  TempFolder settings;
  const char* before = std::getenv("ZARVO_WINDIR");
  const std::string kept = before ? before : "";
  setenv("ZARVO_WINDIR", settings.path().c_str(), 1);
  void* h = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  auto reg = reinterpret_cast<platform::DllRegisterServerFn>(dlsym(h, "DllRegisterServer"));
  auto unreg = reinterpret_cast<platform::DllUnregisterServerFn>(dlsym(h, "DllUnregisterServer"));
  ASSERT_TRUE(reg && unreg);
  EXPECT_EQ(reg(), 0);
  const auto r = platform::ControlRegistry::Find(u"ZarvoMp.ZarvoMpControl");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->library, fs::canonical(kLibrary));
  EXPECT_EQ(r->interfaceName, u"_ZarvoMpControl");
  EXPECT_EQ(r->eventsName, u"__ZarvoMpControl");
  EXPECT_EQ(unreg(), 0);
  EXPECT_FALSE(platform::ControlRegistry::Find(u"ZarvoMp.ZarvoMpControl"));
  dlclose(h);
  if (before)
    setenv("ZARVO_WINDIR", kept.c_str(), 1);
  else
    unsetenv("ZARVO_WINDIR");
}

// ---- Start-up and drawing ---------------------------------------------------------------

TEST(ZarvoMpHost, StartsOnItsFolderAndDrawsTheMapIntoTheHostsPicture) {
  Rig r;
  ASSERT_FALSE(r.Start(true));
  EXPECT_GT(r.host.Count("IniGet"), 0);  // the settings came from the host
  r.host.log.clear();
  EXPECT_TRUE(r.mapX.Init_Open(true).isEmpty());
  r.Save("zarvomp_host.png");
  EXPECT_EQ(r.host.Events(), FullDrawing());
  ASSERT_EQ(r.host.centresX.size(), 1u);
  EXPECT_EQ(r.host.centresX[0], 1125000);  // the view of the settings file
  EXPECT_EQ(r.host.scales[0], 4000);
  EXPECT_EQ(r.mapX.Mapremake(), 0);
  // The centre lies on the continent, the left and right edges in the sea
  // (the view spans about 92..133 E), the scale bar's white box bottom-left.
  EXPECT_EQ(r.Pixel(Rig::W / 2, Rig::H / 2), kLand);
  EXPECT_EQ(r.Pixel(4, Rig::H / 2), kSea);
  EXPECT_EQ(r.Pixel(Rig::W - 4, Rig::H / 2), kSea);
  EXPECT_EQ(r.Pixel(20, Rig::H - 5), kScaleBox);
  int border = 0;
  for (int x = 0; x < Rig::W; ++x) border += r.Pixel(x, Rig::H / 2) == kBorder;
  EXPECT_GT(border, 0);
  // The coverage of the drawn view, through the control.
  EXPECT_TRUE(r.mapX.Inmap1(1125000, 265000, 0));
  EXPECT_FALSE(r.mapX.Inmap1(-700000, -400000, 0));
  EXPECT_EQ(r.mapX.Usgs_Getno(1050000, 200000), 22);  // 100..140 E, 10 S..40 N

  // A view setter stores a redraw code; the pending redraw draws it.
  r.host.log.clear();
  r.mapX.m_bai(8000);
  EXPECT_NE(r.mapX.Mapremake(), 0);
  int32_t force = 1;
  ustring none;
  r.mapX.Command(22, force, none);
  r.Save("zarvomp_host_zoomed_out.png");
  ASSERT_FALSE(r.host.scales.empty());
  EXPECT_EQ(r.host.scales.back(), 8000);
  EXPECT_EQ(r.Pixel(Rig::W / 2, Rig::H / 2), kLand);
  EXPECT_EQ(r.Pixel(4, 4), kSea);  // the continent shrank away from the corner

  // Term writes the settings through the host, then the control is ended.
  r.mapX.Term();
  EXPECT_EQ(r.ini(u"MAP", u"Mbais"), u"8000");
  try {
    r.mapX.Mapremake();
    ADD_FAILURE() << "a call after Term";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrObjectNotSet);
  }
  r.mapX.Term();  // a second one does nothing
}

TEST(ZarvoMpHost, Init1AnswersTrueWhenTheFirstMapFileCannotBeOpened) {
  const struct {
    const char16_t* map1;
    bool answer;
  } cases[] = {
      {u"mapdata\\ZARVO1.MAP", false},
      {u"mapdata\\zarvo1.map", false},  // letter case as the data folder has it
      {u"", true},
      {u"mapdata\\NONE.MAP", true},
  };
  for (const auto& c : cases) {
    Rig r;
    EXPECT_EQ(r.Start(true, c.map1), c.answer) << Narrow(c.map1);
  }
}

TEST(ZarvoMpHost, TheOpeningRunsUntilItEndsThenTheMapIsDrawn) {
  Rig r;
  r.setIni(u"MAP", u"Mapzu", u" 0");  // the globe
  r.setIni(u"MAP", u"Mbais", u" 30000");
  r.Start(false);
  r.host.log.clear();
  r.mapX.Init_Open(false);
  r.Save("zarvomp_host_after_opening.png");
  const std::vector<std::string> ev = r.host.Events();
  ASSERT_GE(ev.size(), FullDrawing().size());
  EXPECT_EQ(std::vector<std::string>(ev.end() - FullDrawing().size(), ev.end()), FullDrawing());
  EXPECT_EQ(r.host.hyojiStyle, 0);  // the last drawing is no opening frame
  EXPECT_EQ(r.Pixel(Rig::W / 2, Rig::H / 2), kLand);
  EXPECT_EQ(r.Pixel(1, 1), kSky);  // beyond the globe's rim
}

TEST(ZarvoMpHost, WithoutAnsweredSettingsTheControlKeepsItsOwnDefaults) {
  Rig r;
  r.host.answerSettings = false;
  ASSERT_FALSE(r.Start(true));
  r.Draw();
  ASSERT_EQ(r.host.centresX.size(), 1u);
  EXPECT_NE(r.host.centresX[0], 1125000);
}

// ---- Members that do more than forward ----------------------------------------------

TEST(ZarvoMpHost, SeidoIsRoundedHalvesToEvenAndOverflowChangesNothing) {
  Rig r;
  r.Start(true);
  const struct {
    float value;
    int16_t seen;
  } cases[] = {{1.5f, 2}, {2.5f, 2}, {0.4f, 0}, {-1.5f, -2}, {3.0f, 3}};
  for (const auto& c : cases) {
    r.mapX.m_Seido(c.value);
    r.Draw();
    EXPECT_EQ(r.host.seido, c.seen) << c.value;
  }
  try {
    r.mapX.m_Seido(40000.0f);
    ADD_FAILURE() << "no overflow";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrOverflow);
  }
  r.Draw();
  EXPECT_EQ(r.host.seido, 3);
}

TEST(ZarvoMpHost, FlagsReadBackAsTheControlStoresThem) {
  Rig r;
  r.Start(true);
  // Any non-zero MapRemakeNo is True.
  r.mapX.Let(ZarvoMpDispId::MapRemakeNo, int16_t(5));
  EXPECT_TRUE(r.mapX.MapRemakeNo());
  r.mapX.setMapRemakeNo(false);
  EXPECT_FALSE(r.mapX.MapRemakeNo());
  r.mapX.setMapremake(115);
  EXPECT_EQ(r.mapX.Mapremake(), 115);
  r.mapX.setMouseDownX(123);
  r.mapX.setMouseDownY(-45);
  EXPECT_EQ(r.mapX.MouseDownX(), 123);
  EXPECT_EQ(r.mapX.MouseDownY(), -45);
  // Command with cmd alone is Command with pval 0 and an empty text: code
  // 102 and command 23 draw in full.
  r.mapX.setMapremake(102);
  r.host.log.clear();
  EXPECT_EQ(r.mapX.Command(23), 0);
  EXPECT_EQ(r.host.Events(), FullDrawing());
  platform::Args missing = {Variant(int16_t(23)), Variant::Missing(), Variant::Missing()};
  r.mapX.setMapremake(102);
  r.mapX.Invoke(ZarvoMpDispId::Command, InvokeKind::Method, missing);
  EXPECT_EQ(r.host.Count("Main2"), 2);
  // The palette accessors and the length helpers, both names.
  r.mapX.Pal_Set(1, 3, 0x123456);
  EXPECT_EQ(r.mapX.Pal_Get(1, 3), 0x123456);
  double km = 1;
  int16_t px = 50;
  EXPECT_EQ(r.mapX.KirotoPicXY(km), r.mapX.LP_KirotoPicXY(km));
  EXPECT_GT(r.mapX.LP_KirotoPicXY(km), 0);
  EXPECT_EQ(r.mapX.PicztoLHTz(px), r.mapX.LP_PicztoLHTz(px));
  runtime::Array<ustring> prj;
  r.mapX.GetMenu_Proj(prj);
  ASSERT_GT(prj.Count(), 1);
  EXPECT_EQ(prj.LBound(), 0);
  EXPECT_TRUE(prj[prj.UBound()].empty());  // the list ends with one empty name
  EXPECT_FALSE(prj[0].empty());
}

TEST(ZarvoMpHost, MouseEntriesFixThePicture) {
  // Each route presses the left button on the main picture and releases it
  // where it was pressed (a click); the mouse-down point is the same.
  enum Route { Main, Cont0 };
  int32_t seen[2][2] = {};
  for (Route route : {Main, Cont0}) {
    Rig r;
    r.Start(true);
    r.Draw();
    for (int16_t mode : {0, 2}) {
      if (route == Main) {
        int16_t button = 1, shift = 0;
        float x = 150, y = 90;
        r.mapX.MainMap_Mouse(mode, button, shift, x, y);
      } else {
        r.mapX.Cont_Mouse(0, mode, 1, 0, 150, 90);
      }
    }
    seen[route][0] = r.mapX.MouseDownX();
    seen[route][1] = r.mapX.MouseDownY();
  }
  EXPECT_EQ(seen[Main][0], seen[Cont0][0]);
  EXPECT_EQ(seen[Main][1], seen[Cont0][1]);
  EXPECT_EQ(seen[Main][0], 150);
}

TEST(ZarvoMpHost, PointListsAreCheckedAndSizedByTheControl) {
  Rig r;
  r.Start(true);
  r.Draw();
  auto pts = [](std::initializer_list<int32_t> v, long lb = 0) {
    return runtime::Array<int32_t>::Of(v, lb);
  };
  runtime::Array<int32_t> px = pts({-700000, 1125000, 1100000}),
                          py = pts({-400000, 265000, 250000});
  EXPECT_FALSE(r.mapX.InmapAny(0, px, py, 0));
  EXPECT_FALSE(r.mapX.InmapAny(1, px, py, 0));
  EXPECT_TRUE(r.mapX.InmapAny(3, px, py, 0));
  runtime::Array<int16_t> inm = runtime::Array<int16_t>::Of({9, 9, 9, 9, 9});
  r.mapX.Inmaps(3, px, py, 0, inm);
  ASSERT_EQ(inm.Count(), 3);
  EXPECT_EQ(inm.LBound(), 0);
  EXPECT_EQ(inm[0], 0);
  EXPECT_EQ(inm[1], -1);
  EXPECT_EQ(inm[2], -1);
  // Arrays that do not hold indexes 0..lsu-1 are refused.
  runtime::Array<int32_t> shifted = pts({1125000, 1125000, 1125000}, 1);
  const struct {
    const char* what;
    runtime::Array<int32_t> x, y;
    int32_t lsu;
  } bad[] = {{"short", px, py, 4}, {"based at 1", shifted, shifted, 3}};
  for (const auto& b : bad) {
    runtime::Array<int32_t> x = b.x, y = b.y;
    for (bool any : {true, false}) {
      try {
        if (any) {
          r.mapX.InmapAny(b.lsu, x, y, 0);
        } else {
          runtime::Array<int16_t> out;
          r.mapX.Inmaps(b.lsu, x, y, 0, out);
        }
        ADD_FAILURE() << b.what;
      } catch (const runtime::Error& e) {
        EXPECT_EQ(e.number, runtime::ErrSubscript) << b.what;
      }
    }
  }
}

// ---- Service events answered by the host --------------------------------------------

TEST(ZarvoMpHost, ThePictureIsSavedWhereTheHostsFileDialogSays) {
  Rig r;
  r.Start(true);
  r.Draw();
  const fs::path file = r.folder.path() / "saved.bmp";
  int32_t pval = 0;
  ustring save = u"save";
  // Unanswered: nothing is written.
  r.mapX.Command(25, pval, save);
  EXPECT_EQ(r.host.Count("ChooseFile"), 1);
  EXPECT_EQ(r.host.fileOpsv, 1);  // a save dialog
  EXPECT_FALSE(fs::exists(file));
  r.host.fileAnswer = file.u16string();
  r.mapX.Command(25, pval, save);
  ASSERT_TRUE(fs::exists(file));
  const platform::Picture saved = platform::LoadPicture(file.u16string());
  EXPECT_EQ(saved.PixelWidth(), Rig::W);
  EXPECT_EQ(saved.PixelColor(Rig::W / 2, Rig::H / 2), kLand);
}

// The palette editor is the control's own window; the host finds it among
// the loaded forms and presses its controls as a person would.
platform::Form* Editor() {
  for (platform::Form* f : platform::Form::Forms())
    for (platform::Control* c : f->Controls())
      if (c->Name() == u"cboKS") return f;
  return nullptr;
}

platform::Control* Find(platform::Form& f, const ustring& name, int index) {
  for (platform::Control* c : f.Controls())
    if (c->Name() == name && c->Index() == index) return c;
  return nullptr;
}

TEST(ZarvoMpHost, ThePaletteEditorAsksTheHostForColoursAndFonts) {
  Rig r;
  r.Start(true);
  r.Draw();
  r.mapX.Pal_Show(u"地図パレット", &r.pic);
  platform::DoEvents();
  platform::Form* editor = Editor();
  ASSERT_NE(editor, nullptr);
  // The coast (part 3, row 2): its swatch asks for a colour.
  platform::Control* swatch = Find(*editor, u"picOp", 2);
  ASSERT_NE(swatch, nullptr);
  ASSERT_NE(swatch->Events(), nullptr);
  swatch->Events()->Click(*swatch);  // unanswered: the colour stays
  EXPECT_EQ(r.host.Count("ChooseColor"), 1);
  EXPECT_EQ(r.mapX.Pal_Get(1, 3), kCoast);
  r.host.answerColor = true;
  r.host.colorAnswer = 0x00FF00;
  swatch->Events()->Click(*swatch);
  EXPECT_EQ(r.host.Count("ChooseColor"), 2);
  EXPECT_EQ(r.mapX.Pal_Get(1, 3), 0x00FF00);
  // The scale bar's font (part 24, row 23).
  auto* font = dynamic_cast<platform::CommandButton*>(Find(*editor, u"cmdF", 23));
  ASSERT_NE(font, nullptr);
  r.host.answerFont = true;
  font->Press();
  EXPECT_EQ(r.host.Count("ChooseFont"), 1);
  EXPECT_EQ(font->Caption().find(u"IPAGothic"), 0u) << Narrow(font->Caption());
  // OK saves the palette: the file now holds the host's colour, and the
  // control tells the host the palette was edited.
  auto* ok = dynamic_cast<platform::CommandButton*>(Find(*editor, u"cmdB", 3));
  ASSERT_NE(ok, nullptr);
  r.host.log.clear();
  ok->Press();
  platform::DoEvents();
  std::ifstream in(r.folder.path() / "Palette" / "ap00.pal", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("SEL=-1,&HFF00&"), std::string::npos) << text;
  EXPECT_EQ(Editor(), nullptr);
}

TEST(ZarvoMpHost, AnIconMustBeAPicture) {
  Rig r;
  r.Start(true);
  try {
    r.mapX.Pal_Show(u"x", &r.form);
    ADD_FAILURE() << "a form taken as an icon";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrTypeMismatch);
  }
  EXPECT_EQ(Editor(), nullptr);
}

TEST(ZarvoMpHost, TermFromInsideAnEventEndsTheControlSafely) {
  Rig r;
  r.Start(true);
  r.host.termIn120 = &r.mapX;
  r.host.log.clear();
  r.Draw();  // the drawing goes on to its end after the host's Term
  EXPECT_EQ(r.host.Count("C120"), 1);
  EXPECT_GT(r.host.Count("IniPutStr"), 0);
  try {
    r.mapX.Command(21);
    ADD_FAILURE() << "a call after Term";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrObjectNotSet);
  }
}

// ---- Printing --------------------------------------------------------------------------

TEST(ZarvoMpHost, APrintedMapIsAPdfPageWithTheMapOnIt) {
  Rig r;
  r.Start(true);
  r.Draw();
  const fs::path pdf = r.folder.path() / "map.pdf";
  platform::Printer& printer = platform::Printer::Default();
  printer.setOutputFile(pdf.u16string());
  r.host.log.clear();
  r.mapX.Map_Print(u"テスト印刷の地図", 15, 15);
  printer.setOutputFile(u"");
  EXPECT_EQ(r.host.Count("BaseMakedPrinter"), 1);
  for (const auto& s : r.host.log) EXPECT_NE(s[0], 'E') << s;
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(runtime::ReadAllBytes(pdf.u16string()).substr(0, 5), "%PDF-");

  const fs::path png = r.folder.path() / "page";
  const std::string cmd = "pdftoppm -png -r 100 -singlefile '" + pdf.string() + "' '" +
                          png.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "pdftoppm (poppler-utils) is needed";
  const fs::path page = png.string() + ".png";
  fs::create_directories(kPictures);
  fs::copy_file(page, kPictures / "zarvomp_print.png", fs::copy_options::overwrite_existing);
  fs::copy_file(pdf, kPictures / "zarvomp_print.pdf", fs::copy_options::overwrite_existing);
  const platform::Picture p = platform::LoadPicture(page.u16string());
  const int w = p.PixelWidth(), h = p.PixelHeight();
  ASSERT_GT(w, 400);
  EXPECT_GT(h, w);  // a portrait page
  // Printed maps are outlines: the national border is a tall thin red line
  // in the upper part of the page; the coast is there in its brown; no sea
  // or land is filled. Under the map frame the text line; the lower half of
  // the page is blank paper.
  int redTop = h, redBottom = -1, redLeft = w, redRight = -1, coast = 0, filled = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int32_t c = p.PixelColor(x, y);
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      if (r > 180 && g < 90 && b < 90) {
        redTop = std::min(redTop, y), redBottom = std::max(redBottom, y);
        redLeft = std::min(redLeft, x), redRight = std::max(redRight, x);
      } else if (r > g + 20 && g > b + 20) {
        ++coast;
      }
      filled += c == kSea || c == kLand;
    }
  EXPECT_GT(redBottom - redTop, h / 6);
  EXPECT_LT(redRight - redLeft, 6);
  EXPECT_LT(redBottom, h / 2);
  EXPECT_GT(coast, 200);
  EXPECT_EQ(filled, 0);
  auto darkRows = [&](int from, int to) {
    int n = 0;
    for (int y = from; y < to; ++y)
      for (int x = 0; x < w; ++x)
        if ((p.PixelColor(x, y) & 0xFFFFFF) == 0 || (p.PixelColor(x, y) & 0x808080) == 0) {
          ++n;
          break;
        }
    return n;
  };
  EXPECT_GT(darkRows(redBottom + 40, h / 2), 5);  // the printed text
  EXPECT_EQ(darkRows(h / 2, h), 0);
}

}  // namespace
