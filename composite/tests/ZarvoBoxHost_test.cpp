// A host of the composite control with nothing but libZarvoBox.so (and the
// map and place-name control libraries beside it), the typed proxy,
// platform and runtime: it creates ZarvoBox.ZarvoBoxControl through the
// class factory, starts it on a fixture folder of its own, types a place
// name and an address, and shuts it down.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/tests/FakeOpener.h"
#include "platform/tests/LibraryExports.h"
#include "BoxHost.h"
#include "placestore/tests/GazFixture.h"

namespace {

using namespace boxhost;

constexpr int32_t kTokyoX = 1397667, kTokyoY = 356894;

void WriteFolder(const fs::path& d) {
  WriteMaps(d);
  gazfix::ItemFile f;
  f.title = u"日本";
  auto item = [](std::u16string n, std::u16string y, int32_t x, int32_t yy, uint8_t k) {
    gazfix::Rec r;
    r.name = n, r.yomi = y, r.px = x, r.py = yy, r.kubun = k, r.plevel = 1;
    return r;
  };
  f.entries = {item(u"", u"", 0, 0, 0), item(u"東京", u"とうきょう", kTokyoX, kTokyoY, 28),
               item(u"大阪市", u"おおさかし", 1355022, 346937, 24)};
  gazfix::Rec group;
  group.name = u"日本", group.yomi = u"全国", group.px = 1, group.py = 2, group.code = 1;
  f.groups = {group};
  gazfix::Write(d / "pname" / "japan1.dat", f.Bytes());
}

struct FixtureRig : Rig {
  FixtureRig() { WriteFolder(folder); }
};

// ---- The library -------------------------------------------------------------------------


TEST(ZarvoBoxHost, TheThreeControlLibrariesShowOnlyTheirEntryPoints) {
  const std::set<std::string> four = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                      "DllUnregisterServer"};
  for (const char* lib : {"libZarvoBox.so", "libZarvoMp.so", "libZarvoGn.so"})
    EXPECT_EQ(testhelp::LibraryExports(fs::path(ZARVO_BINARY_DIR) / "bin" / lib), four) << lib;
}

TEST(ZarvoBoxHost, WithoutCommand8EveryMemberIsError91) {
  FixtureRig r;
  try {
    r.msX.MP_Bai(2.5f);
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 91);
  }
}

// ---- Start-up, a typed place, an address, shut-down ----------------------------------------------

TEST(ZarvoBoxHost, StartsBothControlsJumpsToATypedPlaceAndShutsDown) {
  FixtureRig r;
  r.Start();
  EXPECT_EQ(r.host.inits, 1);
  EXPECT_FALSE(r.host.prj.empty());
  EXPECT_FALSE(r.host.lay.empty());
  // The first map with names on the next timer steps.
  ASSERT_TRUE(PumpUntil([&] { return r.host.Saw(106, 0, u""); }));
  EXPECT_GT(r.host.views, 0);

  r.Type(u"東京");
  ASSERT_TRUE(PumpUntil([&] { return r.host.Saw(101, 2, u"東京"); }));
  ASSERT_TRUE(PumpUntil([&] {
    return std::abs(r.host.viewX - kTokyoX) < 10 && std::abs(r.host.viewY - kTokyoY) < 10;
  }));
  ASSERT_FALSE(r.host.items.empty());
  EXPECT_EQ(r.host.items.back(), u"東京");
  EXPECT_TRUE(r.lbl.Visible());  // the marker follows the current place
  EXPECT_EQ(r.lbl.Caption(), u"東京");

  // An address goes to the desktop's opener (a fake one, which only notes
  // what it was given), not to the place look-up.
  bool opened = false;
  {
    const testing_opener::FakeOpener opener(r.settings.root() / "bin");
    r.Type(u"https://example.org/zarvo");
    opened = PumpUntil([&] {
      const std::vector<std::string> lines = opener.Opened();
      return !lines.empty() && lines[0] == "https://example.org/zarvo";
    });
  }
  EXPECT_TRUE(opened);
  EXPECT_FALSE(r.host.Saw(101, 2, u"https://example.org/zarvo"));

  int32_t pval = 0;
  ustring pstr;
  r.msX.Command(int16_t(9), pval, pstr);
  const std::string ini = r.settings.Read("BoxHost.INI");
  EXPECT_NE(ini.find("[MAPSHS]"), std::string::npos) << ini;
  try {
    r.msX.MP_Bai(2.5f);
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 91);
  }
}

}  // namespace
