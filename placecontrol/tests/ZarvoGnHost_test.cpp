// A host of the place-name control that has nothing but the control library,
// the typed proxy, platform and runtime: it creates ZarvoGn.ZarvoGnControl
// through the class factory (libZarvoGn.so beside the test program), starts
// it on a gazetteer folder of its own, answers its settings, coordinates and
// map sheets by reference, runs its queries and requests, and watches its
// events. The popup menu is drawn into the host's picture offscreen; the
// pictures go to pictures/ of the build for people to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/tests/LibraryExports.h"
#include "placestore/tests/GazFixture.h"
#include "hostapi/ZarvoGnControl.h"
#include "hostapi/tests/KeepsPlaces.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "platform/Snapshot.h"
#include "platform/Timer.h"
#include "platform/TreeView.h"
#include "runtime/Number.h"
#include "runtime/Strings.h"

namespace {

namespace fs = std::filesystem;
using hostapi::ZarvoGnControl;
using platform::InvokeKind;
using runtime::ustring;
using runtime::Variant;

const fs::path kLibrary = fs::path(ZARVO_BINARY_DIR) / "bin" / "libZarvoGn.so";
const fs::path kPictures = fs::path(ZARVO_BINARY_DIR) / "pictures";

std::string Narrow(const ustring& s) { return std::string(s.begin(), s.end()); }

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> serial{0};
    path_ = fs::temp_directory_path() / ("zarvogn-host-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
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

// ---- The gazetteer --------------------------------------------------------------------------

// Item numbers of the fixture (entry e is item e).
enum : int32_t { kTokyo = 1, kShinjuku = 2, kBay = 3, kOsaka = 4 };
constexpr int32_t kTokyoX = 1397667, kTokyoY = 356894;

gazfix::Rec Item(std::u16string name, std::u16string yomi, int32_t x, int32_t y, uint8_t kind, uint8_t level,
                 int32_t code = 0, int16_t size = 0) {
  gazfix::Rec r;
  r.name = std::move(name), r.yomi = std::move(yomi);
  r.px = x, r.py = y, r.kubun = kind, r.plevel = level, r.code = code, r.vsize = size;
  return r;
}

void WriteGazetteer(const fs::path& folder) {
  gazfix::ItemFile f;
  f.title = u"日本";
  f.entries = {Item(u"", u"", 0, 0, 0, 0),
               Item(u"東京", u"とうきょう", kTokyoX, kTokyoY, 28, 1),
               Item(u"新宿区", u"しんじゅくく", 1397036, 356938, 24, 2, 13104),
               Item(u"東京湾", u"とうきょうわん", 1398500, 355000, 101, 3, 0, 250),
               Item(u"大阪市", u"おおさかし", 1355022, 346937, 24, 1, 27100)};
  // Groups on map sheet 0 (their mask), which the host says is in view.
  gazfix::Rec tokyo, osaka;
  tokyo.name = u"東京都", tokyo.yomi = u"関東", tokyo.px = 1, tokyo.py = 3, tokyo.code = 1;
  osaka.name = u"大阪府", osaka.yomi = u"近畿", osaka.px = 4, osaka.py = 4, osaka.code = 1;
  f.groups = {tokyo, osaka};
  gazfix::Write(folder / "pname" / "japan1.dat", f.Bytes());
}

// ---- The host -------------------------------------------------------------------------------

// A flat view: 1 pixel is 10 map units, the centre (kTokyoX, kTokyoY) at
// the middle of a 400 x 300 picture.
struct View {
  int32_t cx = kTokyoX, cy = kTokyoY;
  int32_t w = 400, h = 300;
  int32_t unit = 10;
};

struct Host : ZarvoGnControl::Events {
  View view;
  std::map<std::pair<ustring, ustring>, ustring> ini;
  std::vector<std::string> log;  // events in their order
  std::vector<std::pair<int16_t, ustring>> notices;
  std::vector<int16_t> remakes;
  int16_t lastItemSlot = -1;
  int32_t lastItem = -1;
  ustring lastName;
  int32_t lastPx = 0, lastPy = 0;
  int16_t lastVsize = 0;

  void ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname, const ustring& syomi, int32_t px, int32_t py,
                  uint8_t kubun, uint8_t plv, int16_t vsize, int32_t code) override {
    log.push_back("ItemChange");
    lastItemSlot = sxno, lastItem = Itemno, lastName = sname, lastPx = px, lastPy = py, lastVsize = vsize;
  }
  void ItemChange2(bool, bool, const ustring&, const ustring&, const ustring&) override {
    log.push_back("ItemChange2");
  }
  void SetMapremake(int16_t& dd) override { remakes.push_back(dd); }
  void LHTtoPICXY(int32_t& px, int32_t& py, float& bai) override {
    px = view.w / 2 + (px - view.cx) / view.unit;
    py = view.h / 2 - (py - view.cy) / view.unit;
    bai = 1;
  }
  void PicXYtoLht(int32_t& px, int32_t& py) override {
    px = view.cx + (px - view.w / 2) * view.unit;
    py = view.cy - (py - view.h / 2) * view.unit;
  }
  void PicztoLHTz(int16_t pz, float& ret) override { ret = static_cast<float>(pz * view.unit); }
  void KirotoPicXY(double km, int16_t& ret) override { ret = static_cast<int16_t>(km * 9); }
  void GetUsgsMinMax(int16_t& Min, int16_t& max) override { Min = 0, max = 0; }
  void GetUsgsNo(int32_t, int32_t, int16_t& ret) override { ret = 0; }
  void InmapUsgs(int16_t uno, bool, bool& ret) override { ret = uno == 0; }
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    log.push_back("Command " + std::to_string(cmd));
    notices.push_back({cmd, cmd == 104 ? runtime::CStr(pval) + u":" + pstr : pstr});
  }
  void IniGet(ustring& Tname, ustring& Kom, Variant& defs, Variant& dd) override {
    log.push_back("IniGet " + Narrow(Tname) + "/" + Narrow(Kom));
    auto it = ini.find({Tname, Kom});
    dd = it != ini.end() ? Variant(it->second) : defs;
  }
  void IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) override { ini[{Tname, Kom}] = dd; }

  // List files: what was opened or closed, the slot after it, and the name
  // the save dialog answers (none: cancelled).
  std::vector<std::pair<int16_t, ustring>> files;
  std::vector<int32_t> fileSlots;
  ustring saveAs;
  void FileEvent2(int16_t mode, const ustring& nfname, const ustring&, bool, bool, bool, bool,
                  runtime::Array<ustring>&) override {
    files.emplace_back(mode, nfname);
  }
  void FileEvent(runtime::Array<int32_t>& param) override { fileSlots.push_back(param(0)); }
  void ChooseFile(int16_t, ustring& fname, const ustring&, const ustring&, int16_t, const ustring&, const ustring&,
                  int16_t& ret) override {
    if (saveAs.empty()) return;
    fname = saveAs;
    ret = -1;
  }
};

struct Rig {
  Rig() : form(u"frmHost"), pic(form, u"picJoho"), map(form, u"picMap"), pop(map, u"picPop") {
    WriteGazetteer(folder.path());
    map.Move(0, 0, 400 * 15, 300 * 15);
    map.setScaleMode(platform::vbPixels);
    pop.setScaleMode(platform::vbPixels);
    pop.setAutoRedraw(true);
    pop.setVisible(false);
    shsX = ZarvoGnControl::Create();
    shsX.Connect(host);
  }
  ~Rig() { shsX.Reset(); }

  ustring dd() const { return folder.path().u16string() + u"/"; }
  bool Start() {
    int32_t fonth = 12;
    shsX.Init0(&form, dd(), &pic, nullptr, nullptr, nullptr, fonth, u"pname\\japan*.dat", u"pname\\world*.dat",
               u"pname\\map*.dat", u"sysdata\\tree.csv");
    return shsX.Init1(int16_t(0));
  }

  struct App {
    App() { platform::EnsureApplication(); }
  } app;
  TempFolder folder;
  platform::Form form;
  platform::PictureBox pic, map, pop;
  Host host;
  ZarvoGnControl shsX;
};


// ---- The library and its interface ------------------------------------------------------------

TEST(ZarvoGnHost, TheLibraryExportsOnlyItsEntryPointsAndServesEveryDeclaredSlot) {
  EXPECT_EQ(testhelp::LibraryExports(kLibrary),
            (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"}));
  Rig r;
  // One argument too many is refused by the member's own table (450), not
  // as an unknown member (438): every slot of the interface is there.
  for (const auto& m : hostapi::ZarvoGnMemberList()) {
    platform::Args args(m.params.size() + 1);
    try {
      r.shsX.Invoke(m.id, m.kind, args);
      ADD_FAILURE() << Narrow(m.name) << " took too many arguments";
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, runtime::ErrWrongArgCount) << Narrow(m.name);
    }
  }
  platform::Args none;
  try {
    r.shsX.Invoke(0x60030047, InvokeKind::Method, none);
    ADD_FAILURE() << "an undeclared DISPID was served";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrNotSupported);
  }
}

// ---- Start-up, settings and queries -------------------------------------------------------------

TEST(ZarvoGnHost, StartsOnItsFolderWithTheHostsSettingsAndLoadsTheGazetteerIntoSlot0) {
  Rig r;
  r.host.ini[{u"AUTORUN", u"AutorunTime"}] = u"7";
  r.host.ini[{u"AUTORUN", u"LineAutorun"}] = u"False";
  EXPECT_EQ(r.shsX.maxsu(), 100);
  ASSERT_TRUE(r.Start());
  const std::vector<std::string> settings(r.host.log.begin(), r.host.log.begin() + 5);
  EXPECT_EQ(settings, (std::vector<std::string>{"IniGet HOLD/LoadPass", "IniGet USERDATA/UserDataFile",
                                                "IniGet AUTORUN/Autorun2", "IniGet AUTORUN/LineAutorun",
                                                "IniGet AUTORUN/AutorunTime"}));
  EXPECT_EQ(r.shsX.AutorunTime(), 7);
  EXPECT_FALSE(r.shsX.AutorunLine());
  // Progress of the one gazetteer file.
  ASSERT_FALSE(r.host.notices.empty());
  EXPECT_EQ(r.host.notices.back(), (std::pair<int16_t, ustring>{117, u"japan1.dat"}));

  int16_t slot = 0, other = 1;
  EXPECT_TRUE(r.shsX.Shon(slot));
  EXPECT_FALSE(r.shsX.Shon(other));
  r.shsX.sd_Xno(0);
  EXPECT_EQ(r.shsX.sd_GrpSta(), 1);
  EXPECT_EQ(r.shsX.sd_GrpEnd(), 2);
  EXPECT_EQ(r.shsX.sd_KenName(int16_t(1)), u"東京都");
  EXPECT_EQ(r.shsX.sd_KenStaSno(int16_t(2)), kOsaka);
  EXPECT_EQ(r.shsX.sd_ShsMin(), u"1");
  EXPECT_EQ(r.shsX.sd_Grpname(kShinjuku), u"東京都");
  EXPECT_EQ(r.shsX.sd_CodeShsno(27100), kOsaka);
  r.shsX.sd_Sno(kBay);
  EXPECT_EQ(r.shsX.sd_Name(), u"東京湾");
  EXPECT_EQ(r.shsX.sd_Kubun(), 101);
  EXPECT_FLOAT_EQ(r.shsX.sd_Vsize(), 2.5f);
  runtime::Array<ustring> names;
  EXPECT_EQ(r.shsX.Shs_ListSelect(int16_t(1), names), 3);
  EXPECT_EQ(names(0), u"00001東京");
  EXPECT_EQ(names(2), u"00003東京湾");

  // Term writes the settings back, the host's changes included.
  r.shsX.setAutorunTime(int16_t(3));
  r.shsX.Term();
  EXPECT_EQ((r.host.ini[{u"AUTORUN", u"AutorunTime"}]), u"3");
  EXPECT_EQ((r.host.ini[{u"AUTORUN", u"Autorun2"}]), u"False");
  try {
    r.shsX.sd_GrpEnd();
    ADD_FAILURE() << "a member answered after Term";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrObjectNotSet);
  }
}

TEST(ZarvoGnHost, FindsTokyoAndItsNearestItems) {
  Rig r;
  ASSERT_TRUE(r.Start());
  runtime::Array<int16_t> llsx;
  runtime::Array<int32_t> llsh;
  ASSERT_EQ(r.shsX.GetShsSeaWord(u"東京", llsx, llsh), 2);
  EXPECT_EQ(llsh(0), kTokyo);
  EXPECT_EQ(llsh(1), kBay);

  // The whole name has one match: taken without the choice dialog.
  ustring name;
  int32_t px = 0, py = 0, item = 0;
  int16_t slot = -1;
  ASSERT_TRUE(r.shsX.GetShsSI(u"東京\u3000", name, px, py, slot, item));
  EXPECT_EQ(name, u"東京");
  EXPECT_EQ(std::pair(px, py), std::pair(kTokyoX, kTokyoY));
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(item, kTokyo);

  bool inJapan = false;
  ASSERT_EQ(r.shsX.GetShsNearList(px, py, int16_t(3), llsx, llsh, inJapan), 4);
  EXPECT_EQ(std::vector<int32_t>(llsh.begin(), llsh.end()),
            (std::vector<int32_t>{kTokyo, kShinjuku, kBay, kOsaka}));
  EXPECT_FALSE(inJapan);  // by value: the search's finding stays inside
  int32_t sno = -1;
  EXPECT_TRUE(r.shsX.GetShsNear(px + 50, py, sno));
  EXPECT_EQ(sno, kTokyo);
  // The pick range is 16 pixels (160 units here): a nearest item beyond it
  // is still a candidate found, answered as item 0.
  sno = -1;
  EXPECT_TRUE(r.shsX.GetShsNear(px + 100000, py + 100000, sno));
  EXPECT_EQ(sno, 0);

  runtime::Array<ustring> names;
  EXPECT_EQ(r.shsX.Shs_ListNear(px, py, int16_t(1), true, names), 2);
  EXPECT_EQ(names(0), u"00001東京");
  EXPECT_EQ(names(1), u"00002新宿区");
  // The key names its item for requests 82 and 83.
  int32_t key = 2;
  ustring text;
  r.shsX.Command(int16_t(83), key, text);
  EXPECT_EQ(text, u"356938");

  int32_t cx = 0, cy = 0;
  EXPECT_TRUE(r.shsX.GetPosbyContStr(u"27100番", cx, cy));
  EXPECT_EQ(std::pair(cx, cy), std::pair(1355022, 346937));
}

// ---- Selection, map follow and the resting mouse ----------------------------------------------------

TEST(ZarvoGnHost, SelectionEventsArriveInOrderAndTheMapFollows) {
  Rig r;
  ASSERT_TRUE(r.Start());
  r.host.log.clear();
  r.shsX.setItemno(kShinjuku);
  EXPECT_EQ(r.host.log, (std::vector<std::string>{"ItemChange", "ItemChange2"}));
  EXPECT_EQ(r.host.lastName, u"新宿区");
  EXPECT_EQ(std::pair(r.host.lastPx, r.host.lastPy), std::pair(1397036, 356938));

  // Osaka lies far outside the host's view: the map is asked to re-centre
  // on it, through the by-reference centre.
  int32_t pval = kOsaka;
  r.shsX.Command(int16_t(86), pval);
  EXPECT_EQ(r.host.lastItem, kOsaka);
  r.host.remakes.clear();
  int32_t cx = 0, cy = 0;
  int16_t hold = 0, kenonly = 9;
  // The first step sees a set it has not seen yet: a redraw first.
  r.shsX.Timer_Mapout(int16_t(-1), int16_t(0), 0.0f, cx, cy, hold, kenonly, 400, 300);
  EXPECT_EQ(r.host.remakes, (std::vector<int16_t>{114, 115}));
  EXPECT_EQ(std::pair(cx, cy), std::pair(1355022, 346937));
  EXPECT_EQ(kenonly, 0);
  // Nothing new: nothing asked. Shinjuku is in view: nothing either.
  r.host.remakes.clear();
  r.shsX.Timer_Mapout(int16_t(-1), int16_t(0), 0.0f, cx, cy, hold, kenonly, 400, 300);
  r.shsX.setItemno(kShinjuku);
  r.shsX.Timer_Mapout(int16_t(-1), int16_t(0), 0.0f, cx, cy, hold, kenonly, 400, 300);
  EXPECT_TRUE(r.host.remakes.empty());
  // Osaka again, in the same set: only the re-centre.
  r.shsX.setItemno(kOsaka);
  r.shsX.Timer_Mapout(int16_t(-1), int16_t(0), 0.0f, cx, cy, hold, kenonly, 400, 300);
  EXPECT_EQ(r.host.remakes, (std::vector<int16_t>{115}));

  // The resting mouse, 3 pixels from Shinjuku, selects it through the
  // host's conversion of the picture point.
  const int32_t sx = 200 + (1397036 - kTokyoX) / 10 + 3, sy = 150 - (356938 - kTokyoY) / 10;
  EXPECT_FALSE(r.shsX.MouseMovePosS(sx, sy));
  r.shsX.MapMouseNormal(0.0f);
  EXPECT_EQ(r.shsX.Itemno(), kShinjuku);
  EXPECT_EQ(r.host.lastItem, kShinjuku);
  // Far from everything: the selection empties.
  r.shsX.MouseMovePosS(0, 0);
  r.shsX.MapMouseNormal(0.0f);
  EXPECT_EQ(r.shsX.Itemno(), 0);
  EXPECT_EQ(r.shsX.sxno(), 0);
}

// ---- The popup ---------------------------------------------------------------------------------

// The middle of row n (from 0, the title) of a menu without separators
// above it, in the popup's pixels: rows begin 6 down, the title takes 1.5
// text heights, other rows a text height and 2.
double RowY(platform::PictureBox& pop, int n) {
  const double th = pop.TextHeight(u"88");
  return n == 0 ? 6 + 0.75 * th : 6 + 1.5 * th + (n - 1) * (th + 2) + (th + 2) / 2;
}

bool HasInk(const platform::Picture& p) {
  for (int y = 0; y < p.PixelHeight(); ++y)
    for (int x = 0; x < p.PixelWidth(); ++x)
      if ((p.PixelColor(x, y) & 0xFFFFFF) == 0) return true;
  return false;
}

TEST(ZarvoGnHost, ThePopupIsDrawnOverTheMapAndItsEntriesReachTheHost) {
  Rig r;
  ASSERT_TRUE(r.Start());
  r.shsX.PicPopInit(&r.pop, &r.map);
  r.shsX.setItemno(kShinjuku);
  r.shsX.Command(int16_t(52));
  EXPECT_TRUE(r.shsX.picpopV());
  r.shsX.setMouseDownXS(200);
  r.shsX.setMouseDownYS(150);
  r.shsX.Pop_Show_Menu(200, 150, int16_t(0), kShinjuku);
  ASSERT_TRUE(r.pop.Visible());
  fs::create_directories(kPictures);
  platform::SavePng(r.pop.Image(), (kPictures / "ZarvoGn_item_menu.png").u16string());
  EXPECT_TRUE(HasInk(r.pop.Image()));

  // Title stays; the search-engine row opens that menu; its first engine
  // leaves as notice 104 with the item's short name.
  r.shsX.PicPopMain(int16_t(2), int16_t(1), 10.0f, static_cast<float>(RowY(r.pop, 0)), int16_t(3));
  EXPECT_TRUE(r.shsX.picpopV());
  r.shsX.PicPopMain(int16_t(2), int16_t(1), 10.0f, static_cast<float>(RowY(r.pop, 1)), int16_t(3));
  ASSERT_TRUE(r.shsX.picpopV());
  r.shsX.PicPopMain(int16_t(1), int16_t(0), 10.0f, static_cast<float>(RowY(r.pop, 1)), int16_t(3));
  platform::SavePng(r.pop.Image(), (kPictures / "ZarvoGn_engine_menu.png").u16string());
  r.host.notices.clear();
  r.shsX.PicPopMain(int16_t(2), int16_t(1), 10.0f, static_cast<float>(RowY(r.pop, 1)), int16_t(3));
  EXPECT_FALSE(r.shsX.picpopV());
  EXPECT_EQ(r.host.notices, (std::vector<std::pair<int16_t, ustring>>{{104, u"0:新宿"}}));

  // "近くのアイテム" (below a separator) lists the items round the anchor;
  // the list's last row, "リスト", leaves a near request for the host's
  // next timer step.
  const double th = r.pop.TextHeight(u"88");
  r.shsX.Command(int16_t(52));
  r.shsX.Pop_Show_Menu(200, 150, int16_t(0), kShinjuku);
  r.shsX.PicPopMain(int16_t(2), int16_t(1), 10.0f, static_cast<float>(RowY(r.pop, 3) + th - 2), int16_t(3));
  ASSERT_TRUE(r.shsX.picpopV());
  platform::SavePng(r.pop.Image(), (kPictures / "ZarvoGn_near_menu.png").u16string());
  const double list = 6 + 4 * (th + 2) + (th - 2) + (th + 2) / 2;
  r.shsX.PicPopMain(int16_t(2), int16_t(1), 10.0f, static_cast<float>(list), int16_t(3));
  EXPECT_EQ(r.shsX.CboNewFile(), u"zar://+near=35.41218,139.46");

  // The countdown: three seconds of 100 ms steps once the mouse leaves.
  r.shsX.Command(int16_t(52));
  r.shsX.Pop_Show_Menu(200, 150, int16_t(0), kShinjuku);
  int16_t step = 100;
  bool over = true;
  r.shsX.PicPopTimer(step, over);
  over = false;
  for (int i = 0; i < 29; ++i) r.shsX.PicPopTimer(step, over);
  EXPECT_TRUE(r.shsX.picpopV());
  r.shsX.PicPopTimer(step, over);
  EXPECT_FALSE(r.shsX.picpopV());
  EXPECT_FALSE(r.pop.Visible());
}

TEST(ZarvoGnHost, AHostObjectOfTheWrongClassIsRefusedBeforeAnythingIsSet) {
  Rig r;
  int32_t fonth = 12;
  try {
    // A row's own class cannot be missed from C++; a Variant goes as it is.
    r.shsX.Init0(&r.form, r.dd(), &r.pic, runtime::Variant(static_cast<runtime::Object*>(&r.map)), nullptr, nullptr,
                 fonth, u"", u"", u"", u"");
    ADD_FAILURE() << "a picture box was taken for a tree view";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrTypeMismatch);
  }
  int16_t zero = 0;
  EXPECT_FALSE(r.shsX.Shon(zero));
  EXPECT_TRUE(r.host.log.empty());  // not even the settings were read
}

// ---- The contents tree ---------------------------------------------------------------------------

platform::Node* NodeTagged(platform::TreeView& tree, std::u16string_view tag) {
  for (int i = 1; i <= tree.Nodes().Count(); ++i)
    if (tree.Nodes().Item(i).Tag() == tag) return &tree.Nodes().Item(i);
  return nullptr;
}

TEST(ZarvoGnHost, TheContentsTreeIsBuiltAndItsNodesLeaveListRequests) {
  Rig r;
  fs::create_directories(r.folder.path() / "sysdata");
  std::ofstream(r.folder.path() / "sysdata" / "tree.csv", std::ios::binary)
      << runtime::ToCp932(u"P,TOPC,目次,YELCLOSE,YELOPEN,\r\n,C01,東京,TOPIC,TOPIC,zar://+sea=東京\r\n"
                          u",C02,大阪,TOPIC,TOPIC,zar://+sea=大阪\r\n");
  platform::TreeView tree(r.form, u"tvwTree");
  int32_t fonth = 12;
  r.shsX.Init0(&r.form, r.dd(), &r.pic, &tree, nullptr, nullptr, fonth, u"pname\\japan*.dat", u"", u"",
               u"sysdata\\tree.csv");
  ASSERT_TRUE(r.shsX.Init1(int16_t(0)));
  // The gazetteer's groups under its file's root, the tree file's nodes.
  EXPECT_TRUE(NodeTagged(tree, u"zar://東京都+kno=001"));
  platform::Node* tokyo = NodeTagged(tree, u"zar://+sea=東京");
  ASSERT_TRUE(tokyo);
  EXPECT_EQ(r.shsX.Titem_NodeClick(tokyo), u"zar://+sea=東京");
  EXPECT_EQ(r.shsX.CboNewFile(), u"zar://+sea=東京");
  // Request 54 steps from the node the address names to the next one.
  int32_t next = 1;
  ustring address = u"zar://+sea=東京";
  r.shsX.Command(int16_t(54), next, address);
  EXPECT_EQ(r.shsX.CboNewFile(), u"zar://+sea=大阪");
}

// A group node's children come from the built-in set, whatever set is
// current: a user list has no groups of the gazetteer's numbers.
TEST(ZarvoGnHost, AGroupNodesChildrenAreTheBuiltInGroupsItemsWhileAUserListIsCurrent) {
  Rig r;
  fs::create_directories(r.folder.path() / "sysdata");
  fs::create_directories(r.folder.path() / "user");
  std::ofstream(r.folder.path() / "sysdata" / "tree.csv", std::ios::binary)
      << runtime::ToCp932(u"P,RAY,郵便番号,YELCLOSE,YELOPEN,\r\n");
  std::ofstream(r.folder.path() / "user" / "walk.zml", std::ios::binary)
      << "<HTML><HEAD><TITLE>Walk</TITLE></HEAD><BODY><TABLE>\r\n"
         "<TR><TD><A HREF=\"\" ALT=\"Gate(gate)\" POS=\"35.4000,139.4500\" VL=\"1\">Gate</a></TD>\r\n"
         "<TR><TD><A HREF=\"\" ALT=\"Pier(pier)\" POS=\"35.4100,139.4600\" VL=\"1\">Pier</a></TD>\r\n"
         "</TABLE></BODY></HTML>\r\n";
  platform::TreeView tree(r.form, u"tvwTree");
  int32_t fonth = 12;
  r.shsX.Init0(&r.form, r.dd(), &r.pic, &tree, nullptr, nullptr, fonth, u"pname\\japan*.dat", u"", u"",
               u"sysdata\\tree.csv");
  ASSERT_TRUE(r.shsX.Init1(int16_t(0)));
  int32_t pval = 0;
  ustring text = u"file://user\\walk.zml";
  r.shsX.Command(int16_t(63), pval, text);
  ASSERT_EQ(r.shsX.sxno(), 1);

  platform::Node* group = NodeTagged(tree, u"zar://東京都+kno=001");
  ASSERT_TRUE(group);
  EXPECT_EQ(r.shsX.Titem_NodeClick(group), u"zar://東京都+kno=001");
  std::vector<ustring> children;
  for (platform::Node* c = group->Children() > 0 ? group->Child() : nullptr; c; c = c->Next())
    children.push_back(c->Text());
  EXPECT_EQ(children, (std::vector<ustring>{u"東京", u"新宿区", u"東京湾"}));
}

// ---- The sample data folder ------------------------------------------------------------------

TEST(ZarvoGnHost, TheSampleFoldersGazetteerLoadsIntoSlot0AndFindsTokyo) {
  const char* folder = std::getenv("ZARVO_SAMPLE_DATA");
  if (!folder) GTEST_SKIP() << "ZARVO_SAMPLE_DATA not set";
  Rig r;
  int32_t fonth = 12;
  const ustring dd = fs::path(folder).u16string() + u"/";
  r.shsX.Init0(&r.form, dd, &r.pic, nullptr, nullptr, nullptr, fonth, u"pname\\japan*.dat", u"pname\\world*.dat",
               u"pname\\map*.dat", u"sysdata\\tree.csv");
  ASSERT_TRUE(r.shsX.Init1(int16_t(0)));
  r.shsX.sd_Xno(0);
  EXPECT_GT(r.shsX.sd_GrpEnd(), 1);
  runtime::Array<int16_t> llsx;
  runtime::Array<int32_t> llsh;
  ASSERT_GT(r.shsX.GetShsSeaWord(u"東京", llsx, llsh), 0);
  r.shsX.sd_Sno(llsh(0));
  EXPECT_EQ(r.shsX.sd_Name().substr(0, 2), u"東京");
  bool inJapan = false;
  runtime::Array<int16_t> nx;
  runtime::Array<int32_t> nh;
  EXPECT_GT(r.shsX.GetShsNearList(r.shsX.sd_Px(), r.shsX.sd_Py(), int16_t(5), nx, nh, inJapan), 1);
  EXPECT_EQ(nh(0), llsh(0));
}


// ---- List files ------------------------------------------------------------------------------

TEST(ZarvoGnHost, AHostOpensAListSavesItUnderANewNameAndClosesIt) {
  Rig r;
  ASSERT_TRUE(r.Start());
  fs::create_directories(r.folder.path() / "user");
  const std::string page =
      "<HTML><HEAD><TITLE>Walk</TITLE></HEAD><BODY><TABLE>\r\n"
      "<TR><TD><A HREF=\"\" ALT=\"Gate(gate)\" POS=\"35.4000,139.4500\" VL=\"1\">Gate</a>first stop</TD>\r\n"
      "</TABLE></BODY></HTML>\r\n";
  std::ofstream(r.folder.path() / "user" / "walk.zml", std::ios::binary) << page;

  int32_t pval = 0;
  ustring text = u"file://user\\walk.zml";
  EXPECT_EQ(r.shsX.Command(int16_t(63), pval, text), 0);
  ASSERT_TRUE(r.shsX.Shon(int16_t(1)));
  ASSERT_EQ(r.host.files.size(), 1u);
  EXPECT_EQ(r.host.files[0], (std::pair<int16_t, ustring>{0, u"file://user\\walk.zml"}));
  EXPECT_EQ(r.host.fileSlots, std::vector<int32_t>{1});
  EXPECT_EQ(r.shsX.sxno(), 1);
  int32_t key = 20001;
  ustring x;
  r.shsX.Command(int16_t(82), key, x);
  EXPECT_EQ(x, u"1397500");

  r.host.saveAs = (r.folder.path() / "user" / "walk2.zml").u16string();
  ustring none;
  r.shsX.Command(int16_t(77), pval, none);
  ustring pending = r.shsX.CboNewFile();
  EXPECT_EQ(pending, u"file://" + r.host.saveAs);
  r.shsX.Command(int16_t(63), pval, pending);
  EXPECT_FALSE(r.shsX.Shon(int16_t(2))) << "the set is the new file, in its own slot";
  EXPECT_EQ(r.host.files.back().second, u"file://" + r.host.saveAs);

  EXPECT_EQ(r.shsX.Command(int16_t(65), pval, none), 0);
  EXPECT_FALSE(r.shsX.Shon(int16_t(1)));
  EXPECT_EQ(r.host.files.back(), (std::pair<int16_t, ustring>{1, u""}));
  EXPECT_EQ(r.host.fileSlots.back(), 0);
  std::ifstream in(r.folder.path() / "user" / "walk2.zml", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(written.find("ALT=\"Gate(gate)\" POS=\"35.4000,139.4500\""), std::string::npos);
  std::ifstream src(r.folder.path() / "user" / "walk.zml", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(src)), {}), page);
}

// The choice dialog's place, beyond 16 bits, goes to the host when it
// closes and comes back from the host's answer when it opens again: the
// values cross the interface whole both ways.
TEST(ZarvoGnHost, TheChoiceDialogsPlaceBeyond16BitsComesBackFromTheHost) {
  Rig r;
  fixture::KeepsPlaces<Host> host;
  r.shsX.Connect(host);
  ASSERT_TRUE(r.Start());
  struct Person : platform::ControlEvents {
    platform::Form owner{u"frmPerson"};
    platform::Timer timer{owner, u"tmrPerson"};
    std::vector<int32_t> seen;  // left, top when the dialog was found
    bool move = false;
    Person() {
      timer.setEvents(this);
      timer.setInterval(10);
    }
    ~Person() override { timer.setEvents(nullptr); }
    void Timer(platform::Control&) override {
      for (platform::Form* f : platform::Form::Forms()) {
        if (f->Name() != u"frmShssel" || !f->Visible()) continue;
        timer.setEnabled(false);
        seen = {int32_t(f->Left()), int32_t(f->Top())};
        if (move) f->Move(40500, 35100);
        f->Unload();
        return;
      }
    }
  };
  ustring name;
  int32_t px = 0, py = 0, item = 0;
  int16_t slot = -1;
  {
    Person person;
    person.move = true;
    EXPECT_FALSE(r.shsX.GetShsSI(u"東京", name, px, py, slot, item));  // two matches: the dialog, no choice
    ASSERT_EQ(person.seen.size(), 2u);
  }
  ASSERT_EQ(host.places.count(u"Shssel"), 1u);
  EXPECT_EQ(host.places[u"Shssel"][0], 40500);
  EXPECT_EQ(host.places[u"Shssel"][1], 35100);
  Person again;
  r.shsX.GetShsSI(u"東京", name, px, py, slot, item);
  EXPECT_EQ(host.asked[u"Shssel"], 2);
  EXPECT_EQ(again.seen, (std::vector<int32_t>{40500, 35100}));
  r.shsX.Disconnect();
}

}  // namespace
