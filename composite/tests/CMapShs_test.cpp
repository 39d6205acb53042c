// The coordinator between stand-in inner controls: what it sends each of
// them and in which order, what it answers their events, what it raises to
// its host. The stand-ins sit on the dispatch boundary as the real controls
// do (frmMapshs makes them through hostkit::MakeControl).
#include "composite/CMapShs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "FakeControl.h"
#include "composite/COnMapLine.h"
#include "composite/COnmap.h"
#include "composite/frmMapshs.h"
#include "geo/CLhtPic.h"
#include "geo/WinPath.h"
#include "hostkit/ControlMaker.h"
#include "hostkit/tests/SettingsFolder.h"
#include "runtime/Cp932.h"
#include "hostapi/ZarvoGnTable.h"
#include "hostapi/ZarvoMpTable.h"
#include "platform/tests/FakeOpener.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "runtime/Array.h"
#include "runtime/Number.h"

namespace {

namespace fs = std::filesystem;
using composite::CMapShs;
using composite_test::FakeControl;
using platform::Args;
using runtime::ustring;
using runtime::Variant;
using runtime::VariantAs;
using GnEv = hostapi::ZarvoGnEventId;
using MpEv = hostapi::ZarvoMpEventId;

// One Command event as the host received it. The defaulted comparison lets a test compare a whole
// vector of notices with EXPECT_EQ, or search for one of them with std::find.
struct Notice {
  int16_t cmd;
  int32_t pval;
  ustring pstr;
  bool operator==(const Notice&) const = default;
};

using testing_opener::FakeOpener;

// Plays the host and owns what a coordinator needs: a settings folder, a form with its pictures,
// and two fake inner controls. The fakes write each call they get into one shared log, so the
// order of calls across both controls can be checked. The log is declared before the controls
// because they are constructed with it. The settings folder comes first and so is destroyed last,
// after the coordinator that writes its INI file there.
class Rig : public CMapShs::Events {
 public:
  SettingsFolder settings;
  std::vector<std::string> log;
  // A plain pointer, used to set handlers, raise events and compare. Ownership goes to the handles
  // in the constructor and from there to the coordinator, so once the coordinator has ended its
  // controls this pointer must not be followed.
  FakeControl* map = new FakeControl("map", hostapi::ZarvoMpMemberList(), log);
  FakeControl* gn = new FakeControl("gn", hostapi::ZarvoGnMemberList(), log);
  platform::Form form{u"frmHost"};
  platform::PictureBox pic{form, u"picMap"};
  platform::PictureBox pop{form, u"picPop"};
  platform::Label lbl{pic, u"lblShs"};
  platform::Image img{pic, u"imgShs"};
  std::shared_ptr<CMapShs> box;
  std::vector<Notice> notices;
  std::vector<ustring> items;
  // The place-name control's pending text and selection.
  ustring pending;
  int16_t sxno = 0;
  int32_t itemno = 0;

  // The maker has to be in place before the coordinator is built and sent its first Command,
  // because that is where the coordinator gets its inner controls from.
  Rig() {
    mapHandle_ = platform::RefPtr<platform::DispatchObject>(map);
    gnHandle_ = platform::RefPtr<platform::DispatchObject>(gn);
    // A name other than the map control's class gets the place-name control. The lambda reads the
    // handles at the time of the call, so after the constructor has reset them it returns empty
    // ones.
    hostkit::SetControlMaker([this](runtime::ustring_view name) {
      return name == hostapi::ZarvoMpNames::Class ? mapHandle_ : gnHandle_;
    });
    // The pending member is the text box: reading the property returns it and writing replaces it.
    // A test types by setting the member and sees the box emptied by reading it back.
    gn->on["CboNewFile"] = [this](Args&) { return Variant(pending); };
    // A key beginning with "let" handles the write of a property, with the new value in a[0]. The
    // same name without "let" handles the read.
    gn->on["let CboNewFile"] = [this](Args& a) {
      pending = VariantAs<ustring>(a[0]);
      return Variant();
    };
    // The lambda reads the member at each call, so a test can change the selection after the rig
    // is built and the coordinator sees the new number.
    gn->on["sxno"] = [this](Args&) { return Variant(sxno); };
    gn->on["Itemno"] = [this](Args&) { return Variant(itemno); };
    // Start needs a true answer here, since MS_Init1B gives up when the place-name control cannot
    // start. A test can replace this handler to get that failure.
    gn->on["Init1"] = [](Args&) { return Variant(true); };
    pic.setScaleMode(platform::vbPixels);
    // The form measures in twips, 15 to a pixel, so the picture becomes 400 x 300 pixels. The
    // expected label positions below carry the same factor of 15.
    pic.Move(0, 0, 400 * 15, 300 * 15);
    box = std::make_shared<CMapShs>(this);
    int32_t pval = 0;
    ustring host = u"BoxTest";
    // The text given with number 8 is the name that returns in the settings file, which later
    // tests read as BoxTest.INI.
    box->Command(8, pval, host);
    // From here the coordinator's references keep the two controls alive. Dropping these lets the
    // controls end when the coordinator lets go of them, which the shut-down test sees as the two
    // Term entries.
    mapHandle_.reset();
    gnHandle_.reset();
  }
  ~Rig() override {
    // The coordinator ends first, while the form, the pictures, the log and the settings folder
    // still exist. Then the maker goes, because its lambda holds a pointer to this rig and would
    // outlive it.
    box.reset();
    hostkit::SetControlMaker({});
  }

  // MS_Init0 and MS_Init1B (quick, with the place-name control), then the
  // start flag.
  void Start(bool startUp = true) {
    int32_t fonth = 12;
    box->MS_Init0(&form, u"/data/", nullptr, nullptr, nullptr, fonth, u"j", u"w", u"m", u"t",
                  nullptr);
    // Number 3 saves the palette under this folder, which is why its test creates a Palette folder
    // in the settings root.
    ustring dir = settings.root().u16string() + u"/";
    bool quick = true;
    // The two numbers are the lower and the upper bound, so the array has 251 elements, 0 to 250.
    runtime::Array<int16_t> kinds(0, 250);
    kinds[24] = 7;
    // A failed ASSERT leaves only this method, not the calling test, which would then go on with a
    // rig that is not started and a log that is not cleared.
    ASSERT_TRUE(box->MS_Init1B(1, &form, &pic, nullptr, nullptr, &pop, &lbl, &img, u"t", u"v", dir,
                               quick, u"m1", u"m2", u"m3", u"Palette/", u"", u"", u"", 0, kinds));
    // Setting the start flag makes the coordinator write a redraw code to the map control. It
    // therefore comes before the clearing, so that a test's log begins with its own calls.
    box->setStartUp(startUp);
    log.clear();
    notices.clear();
  }

  // The view: picture 400 x 300, centre (1,395,000, 355,000), scale 100.
  void View() {
    // Sent as the map control's own event, which is how the coordinator learns the view. Pixel
    // (200, 150) is half of 400 x 300, so the position 1,395,000 / 355,000 lies in the middle of
    // the picture.
    Args a = {Variant(int16_t(0)), Variant(int16_t(7)), Variant(int32_t(200)), Variant(int32_t(150)),
              Variant(int32_t(1395000)), Variant(int32_t(355000)), Variant(100.0f), Variant(0.0f),
              Variant(0.0f), Variant(int32_t(15)), Variant(int32_t(15)), Variant(int16_t(0)),
              Variant(0.0f), Variant(0.0f), Variant(int32_t(0))};
    map->Raise(MpEv::MapHyojiSub2, a);
  }

  // Entries of the log that begin with one of the prefixes.
  std::vector<std::string> Calls(std::initializer_list<std::string> prefixes) const {
    // The log's order is kept, and an entry that fits several prefixes is taken once because of
    // the break. A prefix can be a whole family: "map.let m_P" collects both m_Px and m_Py, while
    // "gn." collects everything sent to that control.
    std::vector<std::string> out;
    for (const auto& e : log)
      for (const auto& p : prefixes)
        if (e.rfind(p, 0) == 0) {
          out.push_back(e);
          break;
        }
    return out;
  }
  bool Called(const std::string& entry) const {
    // The whole entry must match, number included, so asking for "map.Command 2" does not find
    // "map.Command 23".
    return std::find(log.begin(), log.end(), entry) != log.end();
  }

  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    notices.push_back({cmd, pval, pstr});
  }
  void ItemChange(int16_t, int32_t, const ustring& sname, const ustring&, int32_t, int32_t,
                  uint8_t, uint8_t, int16_t, int32_t) override {
    // Only the name is kept, untrimmed, so that the marker test can tell the text raised to the
    // host from the caption on the label.
    items.push_back(sname);
  }

 private:
  platform::RefPtr<platform::DispatchObject> mapHandle_, gnHandle_;
};

// ---- Routing -----------------------------------------------------------------------------

TEST(CMapShsRouting, PlaceNameFirstAndItsNonZeroAnswerWins) {
  // Both controls are asked in each case, even when the first has already answered. With answers 3
  // and 5 the result is 3, with 0 and 2 it is 2, and with 0 and 0 it is 0.
  struct Case {
    int16_t cmd, gnAnswer, mapAnswer, expected;
  } cases[] = {{66, 1, 0, 1}, {66, 3, 5, 3}, {41, 0, 2, 2}, {10, 0, 0, 0}, {17, 0, 4, 4}};
  for (const Case& c : cases) {
    Rig rig;
    rig.gn->on["Command"] = [&](Args&) { return Variant(c.gnAnswer); };
    rig.map->on["Command"] = [&](Args&) { return Variant(c.mapAnswer); };
    int32_t pval = 0;
    ustring pstr;
    // The constructor has already sent Command 8, so the log is emptied to leave only the entries
    // of the number under test.
    rig.log.clear();
    EXPECT_EQ(rig.box->Command(c.cmd, pval, pstr), c.expected) << c.cmd;
    const std::string n = std::to_string(c.cmd);
    EXPECT_EQ(rig.Calls({"gn.Command", "map.Command"}),
              (std::vector<std::string>{"gn.Command " + n, "map.Command " + n}));
  }
}

// The arguments travel by reference through the whole chain: what the place-name control writes
// into a[1] and a[2] is what the map control gets next, and what the caller finds in its own
// variables afterwards.
TEST(CMapShsRouting, TheRewrittenTextReachesTheMapControlAndTheHost) {
  Rig rig;
  rig.gn->on["Command"] = [](Args& a) {
    a[1] = Variant(int32_t(9));
    a[2] = Variant(ustring(u"rewritten"));
    return Variant(int16_t(0));
  };
  ustring seen;
  int32_t seenVal = 0;
  // The answer is 0 here and above, so neither control's result plays a part; only the changed
  // arguments are looked at.
  rig.map->on["Command"] = [&](Args& a) {
    seenVal = VariantAs<int32_t>(a[1]);
    seen = VariantAs<ustring>(a[2]);
    return Variant(int16_t(0));
  };
  int32_t pval = 1;
  ustring pstr = u"original";
  rig.box->Command(64, pval, pstr);
  EXPECT_EQ(seen, u"rewritten");
  EXPECT_EQ(seenVal, 9);
  EXPECT_EQ(pstr, u"rewritten");
  EXPECT_EQ(pval, 9);
}

TEST(CMapShsRouting, OwnNumbersStayWithTheCoordinator) {
  Rig rig;
  rig.log.clear();
  int32_t pval = 1;
  ustring pstr;
  // Number 13 is translated: the map control gets 45 in its place and the place-name control is
  // not asked.
  rig.box->Command(13, pval, pstr);
  EXPECT_EQ(rig.Calls({"gn.Command", "map.Command"}), (std::vector<std::string>{"map.Command 45"}));
  rig.log.clear();
  pval = 4;
  rig.box->Command(101, pval, pstr);  // star pattern: a redraw request only
  EXPECT_EQ(rig.box->Renderer().StarPat(), 4);
}

// ---- Shut-down ---------------------------------------------------------------------------

// The coordinator's own numbers, by what each sends its inner controls and
// the redraw code it leaves.
TEST(CMapShsRouting, OwnNumbersDoWhatTheirTableSays) {
  // One row sends one number to a freshly started rig. The prepare function may be empty; where it
  // is set, it installs the answers the row depends on before the log is cleared.
  struct Case {
    const char* what;
    int16_t cmd;
    int32_t pval;
    ustring pstr;
    std::function<void(Rig&)> prepare;
    std::vector<std::string> calls;  // to either inner control, in order
    int16_t remake;                  // the last Mapremake written, or 0
  };
  auto remakeNo = [](bool on) {
    // The flag is captured by value in both lambdas, since the handler runs long after this call
    // has returned.
    return [on](Rig& r) { r.map->on["MapRemakeNo"] = [on](Args&) { return Variant(on); }; };
  };
  // Answers a place look-up with a hit: the position goes back through a[1] and a[2], and true
  // says that it was found.
  auto found = [](Rig& r) {
    r.gn->on["GetPosbyContStr"] = [](Args& a) {
      a[1] = Variant(int32_t(1397000));
      a[2] = Variant(int32_t(356800));
      return Variant(true);
    };
  };
  // The expected calls hold reads, writes and commands of both controls, so an extra or missing
  // call fails the row. In the first row the flag is read as false, written, Command 72 is sent,
  // and the flag is written again; when the read gives true, the row ends after that one read.
  const Case cases[] = {
      {"1 scrolls the information text, the map held meanwhile", 1, 7, u"", remakeNo(false),
       {"map.MapRemakeNo", "map.let MapRemakeNo", "gn.Command 72", "map.let MapRemakeNo"}, 0},
      {"1 while the map is held does nothing", 1, 7, u"", remakeNo(true), {"map.MapRemakeNo"}, 0},
      {"2 searches with an empty text; nothing found moves nothing", 2, 0, u"", {}, {"gn.GetShsSI"}, 0},
      {"3 saves the palette, no control hears of it", 3, 0, u"", {}, {}, 0},
      {"5 fits to the list; no points, no fit", 5, 0, u"", {}, {"gn.GetListPos"}, 0},
      {"6 moves to a content text's place", 6, 0, u"cont", found,
       {"gn.GetPosbyContStr", "map.let m_Px", "map.let m_Py", "map.let Mapremake"}, 114},
      {"6 with a text that names nothing", 6, 0, u"none", {}, {"gn.GetPosbyContStr"}, 0},
      {"11 switches the map palette", 11, 0, u"a.pal", {},
       {"map.let Pal_Fname", "map.let Mapremake", "map.Command 23"}, 106},
      {"12 switches the place-name palette", 12, 0, u"b.pas", {}, {"map.let Mapremake", "map.Command 23"}, 106},
      {"102 the star volume", 102, 3, u"", {}, {"map.let Mapremake"}, 113},
      {"103 the circle-labels flag, kept", 103, 1, u"", {}, {}, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.Start(true);
    fs::create_directories(rig.settings.root() / "Palette");  // where the palette is saved
    if (c.prepare) c.prepare(rig);
    int16_t remake = 0;
    // Records the code itself, because the log entry shows only that Mapremake was written. The
    // starting 0 remains if nothing is written.
    rig.map->on["let Mapremake"] = [&](Args& a) {
      remake = VariantAs<int16_t>(a[0]);
      return Variant();
    };
    rig.log.clear();
    int32_t pval = c.pval;
    ustring pstr = c.pstr;
    EXPECT_EQ(rig.box->Command(c.cmd, pval, pstr), 0) << c.what;
    EXPECT_EQ(rig.Calls({"gn.", "map."}), c.calls) << c.what;
    EXPECT_EQ(remake, c.remake) << c.what;
    // None of these numbers may raise an event to the host, so each notice found is reported as a
    // failure with its contents.
    for (const Notice& n : rig.notices) ADD_FAILURE() << c.what << ": notice " << n.cmd << " " << n.pval << " " << runtime::ToUtf8(n.pstr);
    // No control hears of this number, so its effect can be seen only in the folder, which was
    // created empty above.
    if (c.cmd == 3) {
      EXPECT_FALSE(fs::is_empty(rig.settings.root() / "Palette"));
    }
    if (c.cmd == 12) {
      EXPECT_EQ(rig.box->Renderer().Pal().palfname(), u"b.pas");
    }
    if (c.cmd == 102) {
      EXPECT_EQ(rig.box->Renderer().StarVol(), 3);
    }
  }
}

// An opened list's settings text: the map control's answer to Command 41,
// LISTFIT=, SHS=, Onread and the pending code decide the redraw.
TEST(CMapShsLists, AnOpenedListsSettingsDecideTheRedraw) {
  // One row describes the state before a list opens and what must follow. The redraw field names
  // the single call expected out of the three that are checked, or is empty when none may come.
  struct Case {
    const char* what;
    ustring htmls;
    int16_t answer41;  // the map control's answer: 1 no view value, 2 a view
    bool onread;
    int16_t pending;   // Mapremake before
    int16_t remake;    // Mapremake after
    const char* redraw;  // the call that follows, or ""
    int16_t chimlevel;
  } cases[] = {
      {"LISTFIT without a view fits", u"<!-- LISTFIT=1 -->", 1, false, 0, 3, "gn.GetListPos", 0},
      {"LISTFIT and a view: smooth around the view", u"<!-- LISTFIT=1 POS=1,2 -->", 2, false, 0, 112,
       "map.Command 24", 0},
      {"a palette alone counts as a view", u"<!-- MAPPALFILE=a.pal -->", 3, false, 0, 112, "map.Command 24", 0},
      {"LISTFIT while a set is open still fits", u"<!-- LISTFIT=1 -->", 1, true, 0, 3, "gn.GetListPos", 0},
      {"SHS words set the density", u"<!-- SHS=LISTONLY -->", 1, false, 0, 112, "map.Command 24", 7},
      {"an unknown word is normal", u"<!-- SHS=XYZ -->", 1, false, 0, 112, "map.Command 24", 0},
      {"SHS with a set open: a full redraw", u"<!-- SHS=NON -->", 1, true, 0, 109, "map.Command 23", 8},
      {"nothing, a pending 0: no redraw", u"", 0, false, 0, 0, "", 0},
      {"nothing, a pending 114: smooth", u"", 0, false, 114, 114, "map.Command 24", 0},
      {"nothing with a set open: a full redraw", u"", 0, true, 114, 109, "map.Command 23", 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.Start(true);
    // This variable acts as the map control's pending code. The coordinator's reads and writes
    // both go to it, so a later decision in the same event sees what an earlier one has written.
    int16_t remake = c.pending;
    rig.map->on["Mapremake"] = [&](Args&) { return Variant(remake); };
    rig.map->on["let Mapremake"] = [&](Args& a) {
      remake = VariantAs<int16_t>(a[0]);
      return Variant();
    };
    // Only Command 41 gets the row's answer. Other numbers get 0, so that they cannot be mistaken
    // for a view.
    rig.map->on["Command"] = [&](Args& a) {
      return Variant(int16_t(VariantAs<int>(a[0]) == 41 ? c.answer41 : 0));
    };
    rig.gn->on["Onread"] = [&](Args&) { return Variant(c.onread); };
    rig.log.clear();
    // The settings text is the third argument. The open-set flag is given twice, here and through
    // the Onread property, and both must agree within a row.
    Args ev = {Variant(int16_t(0)), Variant(ustring(u"list.zml")), Variant(c.htmls), Variant(c.onread),
               Variant(false), Variant(false), Variant(false),
               Variant(runtime::ToSafeArray(runtime::Array<ustring>(0, 0)))};
    rig.gn->Raise(GnEv::FileEvent2, ev);
    EXPECT_TRUE(rig.Called("map.Command 41")) << c.what;
    EXPECT_EQ(remake, c.remake) << c.what;
    // Each of the three calls is tested for presence and for absence. With no settings text, a
    // pending 114 and a set open, the code becomes 109 and only Command 23 may be logged; without
    // the open set it stays 114 and only Command 24 may.
    for (const char* call : {"gn.GetListPos", "map.Command 23", "map.Command 24"})
      EXPECT_EQ(rig.Called(call), std::string(call) == c.redraw) << c.what << ": " << call;
    EXPECT_EQ(rig.box->chimlevel(), c.chimlevel) << c.what;
  }
}

// Number 69 goes to the place-name control alone, 65 goes to both, and only then are the controls
// released, place-name control first. The order is taken over Command 9 and Terminate together.
TEST(CMapShsLife, ShutDownSends69Then65AndEndsThePlaceNameControlFirst) {
  Rig rig;
  rig.log.clear();
  int32_t pval = 0;
  ustring pstr;
  rig.box->Command(9, pval, pstr);
  rig.box->Terminate();
  EXPECT_EQ(rig.Calls({"gn.Command", "map.Command", "gn.Term", "map.Term"}),
            (std::vector<std::string>{"gn.Command 69", "gn.Command 65", "map.Command 65", "gn.Term",
                                      "map.Term"}));
  // Writing the settings is part of the shut-down. Numbers are stored with a leading blank in the
  // place of a sign, hence "MapClick= 0", while the text after PasName has none.
  const std::string ini = rig.settings.Read("BoxTest.INI");
  EXPECT_NE(ini.find("PasName=ap00.pas"), std::string::npos) << ini;
  EXPECT_NE(ini.find("MapClick= 0"), std::string::npos) << ini;
  EXPECT_NE(ini.find("MoveNG= 0"), std::string::npos) << ini;
  // Without a coordinator's controls every member is error 91.
  try {
    rig.box->Command(41, pval, pstr);
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 91);
  }
}

// ---- Start-up ----------------------------------------------------------------------------

TEST(CMapShsLife, StartUpOrderAndTimer) {
  Rig rig;
  rig.Start(false);
  // (Start cleared the log; start again on a fresh rig to see it.)
  Rig fresh;
  int32_t fonth = 12;
  // Both start-up calls are made by hand here, because Start would clear the log that this test
  // wants to read.
  fresh.box->MS_Init0(&fresh.form, u"/d/", nullptr, nullptr, nullptr, fonth, u"j", u"w", u"m",
                      u"t", nullptr);
  ustring dir = u"/d/";
  bool quick = true;
  runtime::Array<int16_t> kinds(0, 250);
  ASSERT_TRUE(fresh.box->MS_Init1B(1, &fresh.form, &fresh.pic, nullptr, nullptr, &fresh.pop,
                                   &fresh.lbl, &fresh.img, u"t", u"v", dir, quick, u"m1", u"m2",
                                   u"m3", u"Palette/", u"link.zml", u"", u"", 0, kinds));
  // The prefixes leave out unrelated calls. What remains shows the map control's Init1 coming
  // before the place-name control's, NowStart written once before and once after that, and the
  // first full redraw, Command 23, sent only when both controls are up.
  EXPECT_EQ(fresh.Calls({"gn.Init", "gn.PicPopInit", "map.Init", "map.let NowStart", "map.Command",
                         "gn.Command", "map.GetMenu_Proj", "gn.GetMenu_Layer"}),
            (std::vector<std::string>{"gn.Init0", "gn.GetMenu_Layer", "map.Init0", "map.Init1",
                                      "map.let NowStart", "gn.Init1", "gn.PicPopInit",
                                      "map.let NowStart", "map.Command 23", "gn.Command 68",
                                      "map.GetMenu_Proj", "gn.GetMenu_Layer"}));
  EXPECT_TRUE(fresh.box->TimerEnabled());
  EXPECT_EQ(fresh.box->TimerInterval(), 100);
  fresh.log.clear();
  // Start-up alone leaves the host's flag unset. Setting it writes exactly one redraw code to the
  // map control.
  fresh.box->setStartUp(true);
  EXPECT_EQ(fresh.Calls({"map.let Mapremake"}), (std::vector<std::string>{"map.let Mapremake"}));
}

TEST(CMapShsLife, APlaceNameControlThatCannotStartStopsTheStartUp) {
  Rig rig;
  // Replaces the rig's own handler, which answers true.
  rig.gn->on["Init1"] = [](Args&) { return Variant(false); };
  int32_t fonth = 12;
  rig.box->MS_Init0(&rig.form, u"/d/", nullptr, nullptr, nullptr, fonth, u"j", u"w", u"m", u"t",
                    nullptr);
  ustring dir = u"/d/";
  bool quick = true;
  runtime::Array<int16_t> kinds(0, 250);
  rig.log.clear();
  // The false answer is passed on to the host, and the first redraw, Command 23, is never sent.
  // The interval reads 1 here, against 100 after a start-up that succeeds.
  EXPECT_FALSE(rig.box->MS_Init1B(1, &rig.form, &rig.pic, nullptr, nullptr, &rig.pop, &rig.lbl,
                                  &rig.img, u"t", u"v", dir, quick, u"m1", u"m2", u"m3",
                                  u"Palette/", u"", u"", u"", 0, kinds));
  EXPECT_FALSE(rig.Called("map.Command 23"));
  EXPECT_EQ(rig.box->TimerInterval(), 1);
}

// ---- Timer step ----------------------------------------------------------------------------

TEST(CMapShsTimer, AnIdleStepRunsItsPartsInOrder) {
  Rig rig;
  rig.Start(true);
  // The step begins by asking the map control with Command 21; an answer of 0 means idle and lets
  // the rest run. Then come the typed text, the place-name control's own timer work, the redraw by
  // Command 22 and the popup's timer. Command 55 is sent twice, once before the redraw and once at
  // the end.
  rig.box->TimerStep(true, 100);
  EXPECT_EQ(rig.Calls({"map.Command", "gn.Command", "gn.CboNewFile", "gn.MapMouseNormal",
                       "gn.Timer_Mapout", "gn.PicPopTimer", "map.StopinTime"}),
            (std::vector<std::string>{"map.Command 21", "map.StopinTime", "gn.CboNewFile",
                                      "gn.Command 55", "gn.Timer_Mapout", "map.Command 22",
                                      "gn.PicPopTimer", "gn.Command 55"}));
}

TEST(CMapShsTimer, ABusyMapEndsTheStepAndNoRedrawRunsBeforeStartUp) {
  // A non-zero answer to Command 21 ends the step right there, yet TimerStep still returns true: a
  // busy step counts as run, unlike the refused nested one below.
  for (int16_t busy : {1, 2, 3}) {
    Rig rig;
    rig.Start(true);
    rig.map->on["Command"] = [busy](Args& a) {
      return Variant(int16_t(VariantAs<int>(a[0]) == 21 ? busy : 0));
    };
    rig.pending = u"Tokyo";
    EXPECT_TRUE(rig.box->TimerStep(true, 100));
    EXPECT_EQ(rig.Calls({"map.Command", "gn.Command", "gn.CboNewFile"}),
              (std::vector<std::string>{"map.Command 21"}));
    // The box is not even read during a busy step, so the typed text is neither lost nor handled
    // too early.
    EXPECT_EQ(rig.pending, u"Tokyo");  // waits for the first idle step
  }
  Rig rig;
  // A second rig without the start flag: the step runs, but neither the redraw nor the popup's
  // timer is reached.
  rig.Start(false);
  rig.box->TimerStep(false, 100);
  EXPECT_FALSE(rig.Called("map.Command 22"));
  EXPECT_FALSE(rig.Called("gn.PicPopTimer"));
}

TEST(CMapShsTimer, BusyNoticesSwitchTheTimerAndNeverReachTheHost) {
  Rig rig;
  rig.Start(true);
  for (FakeControl* c : {rig.map, rig.gn}) {
    // Both controls have a Command event, each with its own dispatch id, so the id must be chosen
    // to suit the control that raises it.
    const platform::DispId id = c == rig.map ? MpEv::Command : GnEv::Command;
    // Notice 112 stops the coordinator's clock and 111 starts it again, whichever inner control
    // raises it.
    Args off = {Variant(int16_t(112)), Variant(int32_t(0)), Variant(ustring())};
    c->Raise(id, off);
    EXPECT_FALSE(rig.box->TimerEnabled());
    Args on = {Variant(int16_t(111)), Variant(int32_t(0)), Variant(ustring())};
    c->Raise(id, on);
    EXPECT_TRUE(rig.box->TimerEnabled());
  }
  Args other = {Variant(int16_t(107)), Variant(int32_t(3)), Variant(ustring(u"x"))};
  rig.map->Raise(MpEv::Command, other);
  // Exactly one notice has arrived, the 107. That also proves that the four busy notices before it
  // were kept from the host.
  EXPECT_EQ(rig.notices, (std::vector<Notice>{{107, 3, u"x"}}));
}

TEST(CMapShsTimer, AStepStartedInsideAStepDoesNothing) {
  Rig rig;
  rig.Start(true);
  // -1 means no inner step was tried, 0 that it was refused and 1 that it ran. The test expects 0,
  // so a handler that is never reached fails as well.
  int nested = -1;
  rig.map->on["Command"] = [&](Args& a) {
    // Command 22 is sent in the middle of a step, which makes it a place to start a second one.
    // The test on nested limits this to one attempt once the inner call has returned.
    if (VariantAs<int>(a[0]) == 22 && nested < 0) nested = rig.box->TimerStep(true, 100) ? 1 : 0;
    return Variant(int16_t(0));
  };
  rig.box->TimerStep(true, 100);
  EXPECT_EQ(nested, 0);
  // An inner step that ran would have asked the map control again, so a single Command 21 confirms
  // that it stopped before doing anything.
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "map.Command 21"), 1);
}

// ---- Typed text ----------------------------------------------------------------------------

TEST(CMapShsTypedText, EachTextTakesItsWay) {
  // Holds the folder for the documents and the fake opener. It lives through the whole test, while
  // each case below builds and destroys a rig of its own.
  Rig probe;
  const fs::path docs = probe.settings.root() / "docs";
  fs::create_directories(docs);
  // The unnamed stream is closed at the end of the statement, so the file is complete before
  // anything looks at it.
  std::ofstream(docs / "notes.txt") << "x";
  std::ofstream(docs / "run.sh") << "#!/bin/sh\n";
  ::chmod((docs / "run.sh").c_str(), 0755);
  std::ofstream(docs / "start.desktop") << "[Desktop Entry]\n";
  const FakeOpener opener(probe.settings.root() / "bin");
  const std::string notes = (docs / "notes.txt").string();
  // A name without a folder is matched against the program folder, so these two files have to be
  // there and not in the settings folder. They are written in small letters, while the texts below
  // use other letter case.
  const std::string appProbe = runtime::ToUtf8(geo::WinPath::GetAppPath()) + "zarvo_typed_probe";
  std::ofstream(appProbe) << "x";
  std::ofstream(appProbe + ".txt") << "x";
  // Removes the two files when the test ends by any route, since the program folder is not cleaned
  // up with the rig.
  struct Gone {
    std::string a;
    ~Gone() {
      fs::remove(a);
      fs::remove(a + ".txt");
    }
  } gone{appProbe};

  struct Case {
    ustring text;
    const char* sent;  // the call the text leads to, or "" for none
    bool lookedUp;
    std::vector<std::string> opened;
  } cases[] = {
      {u"zar://+kno=001", "gn.Command 63", false, {}},
      {u"file:///tmp/a.zml", "gn.Command 63", false, {}},
      {u"plug:+Onmap", "map.Command 42", false, {}},
      {u"C:\\lists\\", "", false, {}},
      {u"St. Louis", "gn.GetShsSI", true, {}},
      {u"Tokyo", "gn.GetShsSI", true, {}},
      {u"http://example.org/a?b=1", "", false, {"http://example.org/a?b=1"}},
      {u"HTTPS://EXAMPLE.ORG", "", false, {"HTTPS://EXAMPLE.ORG"}},
      {fs::path(notes).u16string(), "", false, {notes}},
      {(docs / "run.sh").u16string(), "gn.GetShsSI", true, {}},
      {(docs / "start.desktop").u16string(), "gn.GetShsSI", true, {}},
      {u"../../etc/passwd", "gn.GetShsSI", true, {}},
      // A file of the program folder named without "." (in any letter case)
      // is a place name; with its "." it is opened.
      {u"ZARVO_TYPED_PROBE", "gn.GetShsSI", true, {}},
      {u"Zarvo_Typed_Probe.TXT", "", false, {appProbe + ".txt"}},
      // Texts that do not decode: an escaped byte of code page 932, a lone
      // surrogate. They name no document and are looked up.
      {u"\x6771\xDC82\xDCA0.txt", "gn.GetShsSI", true, {}},
      {u"Tok\xD800yo", "gn.GetShsSI", true, {}},
      {u"http://example.org/\xDCFF", "gn.GetShsSI", true, {}},
  };
  // The opener is shared by the cases and its list keeps growing, so the length before each case
  // marks where that case's own entries begin.
  std::size_t openedBefore = 0;
  for (const Case& c : cases) {
    Rig rig;
    rig.Start(true);
    rig.pending = c.text;
    rig.box->TimerStep(true, 100);
    // Cuts each UTF-16 unit to a char. That garbles Japanese text but is enough to recognise a row
    // in a failure message.
    const std::string what(c.text.begin(), c.text.end());
    if (*c.sent) EXPECT_TRUE(rig.Called(c.sent)) << what;
    EXPECT_EQ(rig.Called("gn.GetShsSI"), c.lookedUp) << what;
    // Whatever way a text takes, the box is empty afterwards, so the next step does not handle the
    // same text again.
    EXPECT_EQ(rig.pending, u"") << what;
    // A look-up also tells the host, by notice 101 with value 2 and the text as typed. Texts that
    // are opened, sent on as a command or dropped must not raise it.
    const bool reported =
        std::find(rig.notices.begin(), rig.notices.end(), Notice{101, 2, c.text}) !=
        rig.notices.end();
    EXPECT_EQ(reported, c.lookedUp) << what;
    // The total expected so far is passed in, and the comparison then takes only the entries after
    // those of the earlier cases.
    const std::vector<std::string> all = opener.Opened(openedBefore + c.opened.size());
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(openedBefore), all.end()), c.opened)
        << what;
    openedBefore = all.size();
  }
}

TEST(CMapShsTypedText, AWebAddressWithoutAnOpenerIsDroppedNotLookedUp) {
  Rig rig;
  rig.Start(true);
  const char* path = std::getenv("PATH");
  // Copied into a string, because the pointer from getenv may no longer be valid after setenv has
  // changed the variable.
  const std::string before = path ? path : "";
  // A PATH that leads only to an empty folder means that no opener program can be found. It is put
  // back right after the step so that later tests see the usual one.
  const fs::path empty = rig.settings.root() / "nobin";
  fs::create_directories(empty);
  ::setenv("PATH", empty.c_str(), 1);
  rig.pending = u"https://example.org/map";
  rig.box->TimerStep(true, 100);
  ::setenv("PATH", before.c_str(), 1);
  EXPECT_EQ(rig.pending, u"");
  EXPECT_FALSE(rig.Called("gn.GetShsSI"));
  EXPECT_TRUE(rig.notices.empty());
}

// The clock of the real timer: a text that does not decode is looked up as
// a place, and the steps after it run.
TEST(CMapShsTypedText, ATextThatDoesNotDecodeKeepsTheClockRunning) {
  Rig rig;
  rig.Start(true);
  // This test lets the form's own timer run the steps instead of calling TimerStep, so the clock
  // must be on from the start.
  ASSERT_TRUE(rig.box->TimerEnabled());
  auto lookups = [&] { return std::count(rig.log.begin(), rig.log.end(), "gn.GetShsSI"); };
  // Handles waiting events until n look-ups are logged, or gives up after 400 rounds of 5 ms,
  // about two seconds. It returns as soon as the count is reached, so a passing test is quick.
  auto pump = [&](long n) {
    for (int i = 0; i < 400 && lookups() < n; ++i) {
      platform::DoEvents();
      ::usleep(5000);
    }
    return lookups() >= n;
  };
  // DC82 and DCA0 are low surrogates with no high one before them, and D800 is a high one with
  // nothing after it, so the text has no valid UTF-8 form.
  rig.pending = ustring(u"\x5927\xDC82\xDCA0") + u"\xD800";
  ASSERT_TRUE(pump(1));
  EXPECT_EQ(rig.pending, u"");
  // A second look-up can come only from a later tick, so reaching it proves that the clock
  // survived the first text.
  rig.pending = u"Tokyo";
  ASSERT_TRUE(pump(2));
  EXPECT_TRUE(rig.box->TimerEnabled());
  for (const Notice& n : rig.notices) EXPECT_NE(n.cmd, 102) << runtime::ToUtf8(n.pstr);
}

// Whatever a step throws, the form's clock comes back on and the next tick
// runs.
TEST(CMapShsTimer, TheClockComesBackAfterAStepThatThrows) {
  // Listens to the form directly, with no coordinator between, and fails on each tick. It throws a
  // standard exception and not a runtime::Error, so the form may not depend on the type.
  struct Thrower : composite::frmMapshs::Events {
    int ticks = 0;
    void Timer() override {
      ++ticks;
      throw std::logic_error("a step that fails");
    }
  } thrower;
  Rig rig;
  // The rig's own maker returns empty handles by now, while the form below needs two controls.
  // This one builds new fakes that write to the rig's log under names of their own.
  hostkit::SetControlMaker([&](runtime::ustring_view name) {
    return platform::RefPtr<platform::DispatchObject>(
        new FakeControl(name == hostapi::ZarvoMpNames::Class ? "map2" : "gn2",
                        name == hostapi::ZarvoMpNames::Class ? hostapi::ZarvoMpMemberList()
                                                             : hostapi::ZarvoGnMemberList(),
                        rig.log));
  });
  {
    // The inner block destroys the form, and with it the new controls, before the maker is cleared
    // and while the log they write to still exists.
    composite::frmMapshs form(&thrower);
    form.Timer1.setInterval(1);
    form.Timer1.setEnabled(true);
    // Waits for at most 400 rounds of 2 ms, about 0.8 seconds. A third tick can happen only if the
    // clock came back after the first two had thrown.
    for (int i = 0; i < 400 && thrower.ticks < 3; ++i) {
      platform::DoEvents();
      ::usleep(2000);
    }
    EXPECT_GE(thrower.ticks, 3);
    EXPECT_TRUE(form.Timer1.Enabled());
  }
  hostkit::SetControlMaker({});
}

TEST(CMapShsTypedText, AnEmptyBoxIsLeftAlone) {
  Rig rig;
  rig.Start(true);
  rig.box->TimerStep(true, 100);
  // An empty text is read but not written back: handling a text writes an empty one to the box,
  // and here there is nothing to handle.
  EXPECT_FALSE(rig.Called("gn.let CboNewFile"));
}

TEST(CMapShsTypedText, AFoundPlaceBecomesTheSelectionAndTheCentre) {
  Rig rig;
  rig.Start(true);
  // A hit comes back through the arguments a[1] to a[5], which the coordinator reads after the
  // call returns true. The position given here is the one expected in m_Px below.
  rig.gn->on["GetShsSI"] = [](Args& a) {
    a[1] = Variant(ustring(u"東京"));
    a[2] = Variant(int32_t(1397000));
    a[3] = Variant(int32_t(356800));
    a[4] = Variant(int16_t(0));
    a[5] = Variant(int32_t(77));
    return Variant(true);
  };
  int16_t remake = 0;
  int32_t px = 0;
  rig.map->on["let Mapremake"] = [&](Args& a) {
    remake = VariantAs<int16_t>(a[0]);
    return Variant();
  };
  rig.map->on["let m_Px"] = [&](Args& a) {
    px = VariantAs<int32_t>(a[0]);
    return Variant();
  };
  rig.pending = u"東京";
  rig.box->TimerStep(true, 100);
  EXPECT_EQ(rig.Calls({"gn.let sxno", "gn.let Itemno", "map.let m_P", "map.let Mapremake"}),
            (std::vector<std::string>{"gn.let sxno", "gn.let Itemno", "map.let m_Px",
                                      "map.let m_Py", "map.let Mapremake"}));
  EXPECT_EQ(px, 1397000);
  // A typed place leaves code 111, unlike the content text of number 6, which leaves 114. The
  // centre is written before the code, so it is already in place when a redraw acts on the code.
  EXPECT_EQ(remake, 111);
  EXPECT_EQ(rig.notices, (std::vector<Notice>{{101, 2, u"東京"}}));
}

// ---- Answers to service events, by reference -------------------------------------------------

TEST(CMapShsAnswers, CoordinatesComeFromTheMirror) {
  Rig rig;
  rig.Start(true);
  // The coordinator keeps its own copy of the view from this event. The conversions below are
  // answered from that copy, and without the event it would have no centre.
  rig.View();
  // The event's arguments are also its answer: the handler overwrites the position with pixels and
  // fills the third value. The view's centre must come out as the picture's middle, (200, 150).
  Args toPic = {Variant(int32_t(1395000)), Variant(int32_t(355000)), Variant(0.0f)};
  rig.gn->Raise(GnEv::LHTtoPICXY, toPic);
  EXPECT_EQ(VariantAs<int32_t>(toPic[0]), 200);
  EXPECT_EQ(VariantAs<int32_t>(toPic[1]), 150);
  EXPECT_GT(VariantAs<float>(toPic[2]), 0);
  Args toLht = {Variant(int32_t(200)), Variant(int32_t(150))};
  rig.gn->Raise(GnEv::PicXYtoLht, toLht);
  // A pixel covers many units of position, so the way back cannot be exact; the test accepts 200
  // units either side.
  EXPECT_NEAR(VariantAs<int32_t>(toLht[0]), 1395000, 200);
  EXPECT_NEAR(VariantAs<int32_t>(toLht[1]), 355000, 200);
  // The host's conversion picks the copy of a position nearest the centre.
  int32_t x = 1395000 - 3600000, y = 355000;
  // The given x is -2,205,000, a full turn of 3,600,000 below the centre. It names the same place,
  // so it must land on the same pixel as the centre itself.
  rig.box->LP_LHTtoPICXY(x, y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
}

TEST(CMapShsAnswers, SettingsDialogsAndRequestsAreAnsweredInPlace) {
  Rig rig;
  rig.Start(true);
  // Written after the start, so the value must come from the file at the time of the request.
  rig.settings.Write("BoxTest.INI", "[MAP]\r\nBai=25\r\n");
  Args get = {Variant(ustring(u"MAP")), Variant(ustring(u"Bai")), Variant(int16_t(0)), Variant()};
  rig.map->Raise(MpEv::IniGet, get);
  EXPECT_EQ(get[3], Variant(ustring(u"25")));
  Args missing = {Variant(ustring(u"MAP")), Variant(ustring(u"Nope")), Variant(int16_t(0)),
                  Variant()};
  rig.gn->Raise(GnEv::IniGet, missing);
  EXPECT_EQ(missing[3], Variant(ustring(u"0")));  // a text, never a number
  // The last value starts as 7, so the 0 found afterwards shows that it was written. The text in
  // the second argument has to come back as it was.
  Args file = {Variant(int16_t(2)), Variant(ustring(u"keep")), Variant(ustring()), Variant(ustring()),
               Variant(int16_t(1)), Variant(ustring()), Variant(ustring()), Variant(int16_t(7))};
  rig.gn->Raise(GnEv::ChooseFile, file);
  EXPECT_EQ(VariantAs<int16_t>(file[7]), 0);
  EXPECT_EQ(VariantAs<ustring>(file[1]), u"keep");
  // A redraw request goes into the map control's pending code.
  int16_t remake = 0;
  rig.map->on["let Mapremake"] = [&](Args& a) {
    remake = VariantAs<int16_t>(a[0]);
    return Variant();
  };
  Args set = {Variant(int16_t(114))};
  rig.gn->Raise(GnEv::SetMapremake, set);
  EXPECT_EQ(remake, 114);
  // The map control's place look-up goes to the place-name control; a miss
  // leaves the values.
  Args cs = {Variant(ustring(u"nowhere")), Variant(ustring(u"n")), Variant(int32_t(5)),
             Variant(int32_t(6)), Variant(true)};
  rig.map->Raise(MpEv::GetShsCS, cs);
  // This value went in as true, so false is a real answer from the coordinator, while the 5 beside
  // it shows that a miss does not touch the position.
  EXPECT_EQ(VariantAs<bool>(cs[4]), false);
  EXPECT_EQ(VariantAs<int32_t>(cs[2]), 5);
  EXPECT_TRUE(rig.notices.empty());
}

// ---- Mouse and keys -------------------------------------------------------------------------

TEST(CMapShsInput, ALabelDragPlacesTheItemAndStartsTheTimerAgain) {
  Rig rig;
  rig.Start(true);
  rig.sxno = 2;
  std::vector<int32_t> added;
  // Keeps the first four values the coordinator hands over when the item is dropped.
  rig.gn->on["Itemadd_mouse"] = [&](Args& a) {
    for (int i = 0; i < 4; ++i) added.push_back(VariantAs<int32_t>(a[i]));
    return Variant();
  };
  // The first argument is the source, 3 for the label and 0 for the picture; the second is 0 for a
  // press, 1 for a move and 2 for a release. The press point (5, 3) is measured inside the label.
  rig.box->Cont_Mouse(3, 0, 1, 0, 5, 3);
  EXPECT_EQ(rig.box->MouseMode(), 3);
  EXPECT_FALSE(rig.box->TimerEnabled());
  rig.log.clear();
  rig.box->Cont_Mouse(0, 1, 1, 0, 150, 80);
  rig.box->Cont_Mouse(0, 2, 1, 0, 200, 100);
  EXPECT_FALSE(rig.Called("map.Cont_Mouse"));  // the map sees no input during the drag
  // The label keeps the point at which it was gripped: released at (200, 100) and gripped at (5,
  // 3), its corner lies at 195 and 97 pixels, times 15 for twips.
  EXPECT_EQ(rig.lbl.Left(), 195 * 15);
  EXPECT_EQ(rig.lbl.Top(), 97 * 15);
  const int32_t half = int32_t(rig.lbl.Height() / 15) / 2;
  // The item's place is worked back from the label: 195 - 12 = 183 across, since the label stands
  // 12 pixels to the right of its place, and the label's top plus half its height down.
  EXPECT_EQ(added, (std::vector<int32_t>{0, 183, 97 + half, -1}));
  EXPECT_EQ(rig.box->MouseMode(), 0);
  EXPECT_TRUE(rig.box->TimerEnabled());
}

TEST(CMapShsInput, APressThatWouldNotBeServedArmsNothing) {
  struct Case {
    // Three reasons for refusing a drag: the program has not started, a set is open during an
    // automatic run, or the selection is in slot 0.
    bool startUp, onread, autorun;
    int16_t slot;
  } cases[] = {{false, false, false, 2}, {true, true, true, 2}, {true, false, false, 0}};
  for (const Case& c : cases) {
    Rig rig;
    rig.Start(c.startUp);
    rig.sxno = c.slot;
    rig.gn->on["Onread"] = [&](Args&) { return Variant(c.onread); };
    rig.gn->on["Autorun"] = [&](Args&) { return Variant(c.autorun); };
    rig.box->Cont_Mouse(3, 0, 1, 0, 5, 3);
    // A refused press must leave no trace. Had it set the mode or stopped the clock, the release
    // might never undo it; instead the release on the picture goes to the map control as usual.
    EXPECT_EQ(rig.box->MouseMode(), 0);
    EXPECT_TRUE(rig.box->TimerEnabled());
    rig.box->Cont_Mouse(0, 2, 1, 0, 200, 100);
    EXPECT_TRUE(rig.Called("map.Cont_Mouse"));
  }
}

TEST(CMapShsInput, APlainClickOnTheLabelShowsTheItemsPopup) {
  Rig rig;
  rig.Start(true);
  rig.sxno = 3;
  rig.itemno = 12;
  rig.box->Cont_Mouse(3, 0, 1, 0, 5, 3);
  rig.log.clear();
  // With no move between press and release the label is not dragged. The place-name control gets
  // Command 52 and shows its menu, and no item is placed.
  rig.box->Cont_Mouse(0, 2, 1, 0, 40, 30);
  EXPECT_EQ(rig.Calls({"gn.Command", "gn.Pop_Show_Menu", "gn.Itemadd_mouse"}),
            (std::vector<std::string>{"gn.Command 52", "gn.Pop_Show_Menu"}));
  EXPECT_TRUE(rig.box->TimerEnabled());
}

TEST(CMapShsInput, SourcesAndKeys) {
  Rig rig;
  rig.Start(true);
  // Source 1 is passed to the map control first, and the place-name control is not told of a
  // mouse-down position.
  rig.box->Cont_Mouse(1, 0, 1, 0, 5, 5);
  EXPECT_EQ(rig.Calls({"map.", "gn."}).front(), "map.Cont_Mouse");
  EXPECT_FALSE(rig.Called("gn.let MouseDownXS"));
  rig.box->Cont_Mouse(2, 1, 0, 0, 5, 5);
  EXPECT_EQ(rig.box->MouseMode(), 2);
  Args move = {Variant(int16_t(1)), Variant(int16_t(0)), Variant(int16_t(0)), Variant(ustring()),
               Variant(ustring())};
  // The map control's own mouse move ends the state that the source 2 move set, so the mode goes
  // from 2 back to 0.
  rig.map->Raise(MpEv::MapMouseMove, move);
  EXPECT_EQ(rig.box->MouseMode(), 0);

  // The map control sees each key first. Some keys then lead to a command for the place-name
  // control; a null entry means that nothing more is sent.
  struct Key {
    int16_t code;
    const char* sent;
  } keys[] = {{27, "gn.Command 53"}, {73, "gn.Command 59"}, {65, nullptr},
              {68, "gn.Command 56"}, {97, nullptr},        {90, nullptr}};
  for (const Key& k : keys) {
    // The result must be the same with and without the shift value, so each key is tried with
    // both.
    for (int16_t shift : {int16_t(0), int16_t(1)}) {
      rig.log.clear();
      int16_t code = k.code, sh = shift;
      rig.box->Cont_Key(code, sh);
      std::vector<std::string> expected = {"map.Cont_Key"};
      if (k.sent) expected.push_back(k.sent);
      EXPECT_EQ(rig.Calls({"map.Cont_Key", "gn.Command"}), expected) << k.code;
    }
  }
}

// ---- The marker ------------------------------------------------------------------------------

TEST(CMapShsMarker, FollowsTheCurrentPlace) {
  Rig rig;
  rig.Start(true);
  rig.View();
  // The slot and item agree with the ones in the event below, which makes the changed item the
  // current one.
  rig.sxno = 0;
  rig.itemno = 5;
  Args change = {Variant(int16_t(0)), Variant(int32_t(5)), Variant(ustring(u" 横浜 ")),
                 Variant(ustring()), Variant(int32_t(1395000)), Variant(int32_t(355000)),
                 Variant(uint8_t(24)), Variant(uint8_t(1)), Variant(int16_t(0)), Variant(int32_t(0))};
  rig.gn->Raise(GnEv::ItemChange, change);
  EXPECT_EQ(rig.items, (std::vector<ustring>{u" 横浜 "}));  // raised again unchanged
  // The caption is trimmed for display, while the host above got the name with its blanks.
  EXPECT_EQ(rig.lbl.Caption(), u"横浜");
  EXPECT_TRUE(rig.lbl.Visible());
  // The place is the view's centre, pixel 200, and the label begins 12 pixels to the right of it.
  EXPECT_EQ(rig.lbl.Left(), (200 + 12) * 15);
  EXPECT_TRUE(rig.lbl.Tag().empty());
  rig.itemno = 0;
  Args none = change;
  // Item number 0 means no current place, and then both the label and the image are hidden.
  none[1] = Variant(int32_t(0));
  rig.gn->Raise(GnEv::ItemChange, none);
  EXPECT_FALSE(rig.lbl.Visible());
  EXPECT_FALSE(rig.img.Visible());
}

}  // namespace

// ---- Place lists -------------------------------------------------------------------------------

TEST(CMapShsLists, TheGroupIndexListsEveryShownSlotUpTo100) {
  Rig rig;
  rig.Start(true);
  // Shown: the gazetteer (groups 1..2), a list in slot 11 (group 0) and one
  // in slot 100 (group 0).
  const std::map<int, std::pair<int, int>> shown = {{0, {1, 2}}, {11, {0, 0}}, {100, {0, 0}}};
  // The sd_ properties describe whichever slot was last written to sd_Xno, so the fake has to
  // remember it. If they were read for a slot that is not shown, the at() call below would throw.
  int current = -1;
  rig.gn->on["Shon"] = [&](Args& a) { return Variant(shown.count(VariantAs<int16_t>(a[0])) != 0); };
  rig.gn->on["let sd_Xno"] = [&](Args& a) {
    current = VariantAs<int32_t>(a[0]);
    return Variant();
  };
  rig.gn->on["sd_GrpSta"] = [&](Args&) { return Variant(int16_t(shown.at(current).first)); };
  rig.gn->on["sd_GrpEnd"] = [&](Args&) { return Variant(int16_t(shown.at(current).second)); };
  // Builds the name from the slot and the group, so that the result shows which combination each
  // entry came from.
  rig.gn->on["sd_KenName"] = [&](Args& a) {
    return Variant(ustring(u"S") + runtime::CStr(current) + u"G" + runtime::CStr(VariantAs<int16_t>(a[0])));
  };
  rig.gn->on["sd_KenDatFname"] = [&](Args&) { return Variant(ustring(u"f.dat")); };
  runtime::Array<ustring> names;
  // The answer is the highest index, not the count: four names give 3. Numbers run on across slots
  // from 0001, so slot 0 with groups 1 and 2 takes K0001 and K0002 and slot 11 goes on with K0003.
  EXPECT_EQ(rig.box->SHS_ListIndex(names), 3);
  ASSERT_EQ(names.Count(), 4);
  EXPECT_EQ(names[0], u"K0001S0G1,f.dat");
  EXPECT_EQ(names[1], u"K0002S0G2,f.dat");
  EXPECT_EQ(names[2], u"K0003S11G0,f.dat");
  EXPECT_EQ(names[3], u"K0004S100G0,f.dat");
}

TEST(CMapShsLists, AParameterArrayWithoutElement0KeepsMoveNG) {
  Rig rig;
  rig.Start(true);
  runtime::Array<int16_t> from0(0, 0);
  from0[0] = 5;
  rig.box->SHS_ParaSets(from0);
  // The bounds are 1 to 3, so reading element 0 would be a subscript error. The 7 in element 1
  // must not be taken in its place.
  runtime::Array<int16_t> from1(1, 3);
  from1[1] = 7;
  rig.box->SHS_ParaSets(from1);  // no element 0: nothing read
  // Letting the coordinator go writes the settings, which makes the kept value visible in the
  // file. The rig's destructor then finds the pointer already empty.
  rig.box.reset();
  EXPECT_NE(rig.settings.Read("BoxTest.INI").find("MoveNG= 5"), std::string::npos)
      << rig.settings.Read("BoxTest.INI");
}

// ---- The map tools ------------------------------------------------------------------------

namespace maptools {

// Colours hold red in the lowest byte, so 0x0000FF is pure red. Each matching pixel adds 1 through
// the comparison's result.
int Red(const platform::PictureBox& pic) {
  int n = 0;
  for (int y = 0; y < pic.PixelHeight(); ++y)
    for (int x = 0; x < pic.PixelWidth(); ++x) n += pic.GetPixel(x, y) == 0x0000FF;
  return n;
}

// Plays the end of a base-map drawing: first the event that carries the drawing style, then notice
// 120. The order matters, since the overlays drawn on the notice depend on the style given before
// it.
void BaseMap(Rig& rig, int16_t hstyle) {
  Args made = {Variant(int16_t(0)), Variant(int16_t(0)), Variant(100.0f), Variant(hstyle),
               Variant(int32_t(0)), Variant(int32_t(0)), Variant(int32_t(0)), Variant(int32_t(0))};
  rig.map->Raise(MpEv::MapHyojiSubBaseMaked, made);
  Args done = {Variant(int16_t(120)), Variant(int32_t(0)), Variant(ustring())};
  rig.map->Raise(MpEv::Command, done);
}

}  // namespace maptools

TEST(CMapShsMapTools, OpenedAndClosedOnceEachWithRedraw105AndTheirSettings) {
  Rig rig;
  rig.Start(true);
  // -1 opens the tools and 0 closes them. Each real change writes one redraw code, so the count
  // goes 1, 1, 2, 2 over the four commands, and a repeated request adds nothing.
  int32_t open = -1, close = 0;
  ustring none;
  rig.box->Command(35, open, none);
  ASSERT_NE(rig.box->MapTools(), nullptr);
  EXPECT_EQ(rig.Calls({"map.let Mapremake"}).size(), 1u);
  rig.box->Command(35, open, none);  // open already: nothing
  EXPECT_EQ(rig.Calls({"map.let Mapremake"}).size(), 1u);
  rig.box->Command(35, close, none);
  EXPECT_EQ(rig.box->MapTools(), nullptr);
  EXPECT_EQ(rig.Calls({"map.let Mapremake"}).size(), 2u);
  rig.box->Command(35, close, none);  // closed already: nothing
  EXPECT_EQ(rig.Calls({"map.let Mapremake"}).size(), 2u);
  // Closing the tools already writes their sections; the coordinator is still running when the
  // file is read.
  const std::string ini = rig.settings.Read("BoxTest.INI");
  EXPECT_NE(ini.find("[Niten]"), std::string::npos);
  EXPECT_NE(ini.find("Nitencol= 255"), std::string::npos);
  EXPECT_NE(ini.find("[Onmap]"), std::string::npos);
}

TEST(CMapShsMapTools, OverlaysFollowNotice120OnlyForTheirDrawingStyles) {
  Rig rig;
  rig.Start(true);
  rig.View();
  Args sub1 = {Variant(int32_t(1395000)), Variant(int32_t(355000)), Variant(100.0f), Variant(0.0f),
               Variant(0.0f)};
  rig.map->Raise(MpEv::MapHyojiSub1, sub1);
  rig.box->MS_InitPS(nullptr, nullptr);
  maptools::BaseMap(rig, 0);
  EXPECT_EQ(maptools::Red(rig.pic), 0);  // no tools, no overlays
  int32_t open = -1;
  ustring none;
  rig.box->Command(35, open, none);
  rig.pic.Cls();
  // Style 2 must leave the picture without overlays although the tools are open. The same call
  // with style 0 then draws them, so the style alone makes the difference.
  maptools::BaseMap(rig, 2);
  EXPECT_EQ(maptools::Red(rig.pic), 0);
  maptools::BaseMap(rig, 0);
  EXPECT_GT(maptools::Red(rig.pic), 200);  // the rings and direction lines around the centre
}

TEST(CMapShsMapTools, PlugTextsCloseAndOpenTheTools) {
  Rig rig;
  rig.Start(true);
  rig.pending = u"plug:+Onmap";
  rig.box->TimerStep(true, 100);
  ASSERT_NE(rig.box->MapTools(), nullptr);
  // A mark on this instance of the tools. If the next text merely kept them open, the name would
  // still be there.
  rig.box->MapTools()->Row(0, 5).name = u"kept only while open";
  rig.pending = u"plug:+2ten=&pどこ";
  rig.box->TimerStep(true, 100);
  ASSERT_NE(rig.box->MapTools(), nullptr);
  EXPECT_TRUE(rig.box->MapTools()->Rows(0)[5].name.empty());  // closed and opened again
  // The bare prefix names no tool, so the open ones are closed and none is opened after them.
  rig.pending = u"plug:";
  rig.box->TimerStep(true, 100);
  EXPECT_EQ(rig.box->MapTools(), nullptr);
}

TEST(CMapShsMapTools, ClosingTheWindowClosesTheTools) {
  Rig rig;
  rig.Start(true);
  int32_t open = -1;
  ustring none;
  rig.box->Command(35, open, none);
  ASSERT_NE(rig.box->MapTools(), nullptr);
  // Closes from the window's side, as a user would. MapTools gives null at once, and the tools can
  // be opened again after the next step.
  rig.box->MapTools()->Window().Unload();
  EXPECT_EQ(rig.box->MapTools(), nullptr);
  rig.box->TimerStep(true, 100);  // the controller is let go here
  rig.box->Command(35, open, none);
  EXPECT_NE(rig.box->MapTools(), nullptr);
}

TEST(CMapShsMapTools, HostDrawingRequestsByMode) {
  Rig rig;
  runtime::Array<int32_t> x(0, 1), y(0, 1);
  runtime::Array<ustring> names(0, 1);
  x[0] = 1395000, y[0] = 355000, x[1] = 1405000, y[1] = 360000;
  names[0] = u"A", names[1] = u"B";
  // Without a started coordinator the request answers 0 and raises no error, though the arrays are
  // filled.
  EXPECT_EQ(rig.box->OnMapLine(0, x, y, names, 0, 0x0000FF, 1), 0);  // before MS_Init0: nothing
  rig.Start(true);
  rig.View();
  rig.box->MS_InitPS(nullptr, nullptr);
  rig.pic.setAutoRedraw(true);
  rig.pic.Cls();
  // Mode 4 draws nothing here, while mode 0 with the same two points draws one line and records it
  // as a single leg.
  EXPECT_EQ(rig.box->OnMapLine(4, x, y, names, 0, 0x0000FF, 1), 0);
  EXPECT_EQ(maptools::Red(rig.pic), 0);
  rig.box->OnMapLine(0, x, y, names, 0, 0x0000FF, 1);
  EXPECT_GT(maptools::Red(rig.pic), 20);
  EXPECT_EQ(rig.box->LineObject()->Legs().size(), 1u);
  rig.pic.Cls();
  rig.box->OnMapLine(11, x, y, names, 50, 0x0000FF, 1);
  EXPECT_GT(maptools::Red(rig.pic), 50);
  // The picture's fill style has to be transparent again after the drawing, or later shapes on the
  // same picture would come out filled.
  EXPECT_EQ(rig.pic.FillStyle(), platform::vbFSTransparent);
  rig.pic.Cls();
  rig.box->OnMapLine(3, x, y, names, 0, 0x0000FF, 1);  // labels in red boxes
  EXPECT_GT(maptools::Red(rig.pic), 20);
  // Arrays that were never given bounds are accepted as no points, with the answer 0.
  runtime::Array<int32_t> empty;
  runtime::Array<ustring> noNames;
  EXPECT_EQ(rig.box->OnMapLine(1, empty, empty, noNames, 50, 0x0000FF, 1), 0);
  // Measuring on, a right press and move, off again.
  rig.box->OnMapCont(20, 0, 0, 0, 0, 0x0000FF, 1);
  // AutoRedraw was switched on above, so false here is the work of step 20.
  EXPECT_FALSE(rig.pic.AutoRedraw());
  rig.box->OnMapCont(5, 0, 0, 0, 0, 0x0000FF, 1);  // the marker steps ignore 5
  EXPECT_EQ(rig.box->LineObject()->MarkerState(), 0);
  rig.box->OnMapCont(1, 0, 0, 0, 0, 0x0000FF, 1);
  EXPECT_EQ(rig.box->LineObject()->MarkerState(), 1);
  rig.box->OnMapCont(22, 0, 0, 0, 0, 0x0000FF, 1);
}

// ---- Points handed over by the host ---------------------------------------------------------

namespace hostpoints {

struct Point {
  int32_t x, y;
  ustring name;
  uint8_t kind;
  int32_t code;
  double size;
};

// The host hands over points as parallel arrays, one for each property, with the same index for
// the same point. This turns a readable list of points into that form.
struct Points {
  runtime::Array<int32_t> x, y, code;
  runtime::Array<ustring> name, yomi;
  runtime::Array<uint8_t> kind;
  runtime::Array<double> size;
  explicit Points(const std::vector<Point>& ps) {
    // The upper bound, one less than the size. For an empty list it is -1 and the loop below does
    // not run.
    const long n = long(ps.size()) - 1;
    x.ReDim(0, n), y.ReDim(0, n), code.ReDim(0, n), name.ReDim(0, n), yomi.ReDim(0, n);
    kind.ReDim(0, n), size.ReDim(0, n);
    for (long i = 0; i <= n; ++i) {
      const Point& p = ps[std::size_t(i)];
      x[i] = p.x, y[i] = p.y, name[i] = p.name, yomi[i] = p.name, kind[i] = p.kind;
      code[i] = p.code, size[i] = p.size;
    }
  }
  bool Set3(CMapShs& box) {
    bool earth = false;
    return box.Pset_Set3(x, y, name, yomi, kind, code, size, earth);
  }
};

constexpr int32_t kCx = 1395000, kCy = 355000;  // the rig's view centre
constexpr int32_t kOutsideX = kCx - 3000;  // the stand-in map says this is out of the map (about 115 pixels)
// Red is the lowest byte and blue the highest. Four different colours let a test tell by counting
// pixels which point was drawn.
constexpr int32_t kRed = 0x0000FF, kGreen = 0x00A000, kBlue = 0xFF0000, kYellow = 0x00FFFF;

int Count(const platform::PictureBox& pic, int32_t colour) {
  int n = 0;
  for (int y = 0; y < pic.PixelHeight(); ++y)
    for (int x = 0; x < pic.PixelWidth(); ++x) n += pic.GetPixel(x, y) == colour;
  return n;
}

// The rig started with a view, the line object given its picture, one base
// map drawn (the renderer takes its view and picture from it), a clean
// persistent picture and a map control whose in-map test says no to
// points at kOutsideX.
void Ready(Rig& rig) {
  rig.Start(true);
  // The steps build on one another: the view and the line object's picture must be there before
  // the base map is drawn. The log is emptied last, so later counts of Inmap1 belong to the test
  // alone.
  rig.View();
  Args sub1 = {Variant(int32_t(kCx)), Variant(int32_t(kCy)), Variant(100.0f), Variant(0.0f),
               Variant(0.0f)};
  rig.map->Raise(MpEv::MapHyojiSub1, sub1);
  rig.box->MS_InitPS(nullptr, nullptr);
  rig.map->on["Inmap1"] = [](Args& a) { return Variant(VariantAs<int32_t>(a[0]) != kOutsideX); };
  maptools::BaseMap(rig, 0);
  // Persistent drawing is switched on and the background made white before Cls, so the picture
  // starts without any of the colours that are counted.
  rig.pic.setAutoRedraw(true);
  rig.pic.setBackColor(0xFFFFFF);
  rig.pic.Cls();
  rig.log.clear();
}

// The picture point of a position in the rig's view.
platform::PointL At(Rig& rig, int32_t x, int32_t y) {
  // Works on a copy of the coordinator's view. The conversion writes its result into x and y,
  // which are this function's own values.
  geo::CLhtPic m = rig.box->Mirror();
  m.LHTtoPICXY1(x, y);
  return {x, y};
}

// Pixels of the colour in the square of half-side r around p.
int Around(const platform::PictureBox& pic, platform::PointL p, int r, int32_t colour) {
  // The square includes its edges, so it is 2r + 1 pixels wide.
  int n = 0;
  for (int32_t y = p.y - r; y <= p.y + r; ++y)
    for (int32_t x = p.x - r; x <= p.x + r; ++x) n += pic.GetPixel(x, y) == colour;
  return n;
}

}  // namespace hostpoints

TEST(CMapShsHostPoints, EachPointInItsMarkOnlyInsideTheMapAndOnlyWithAName) {
  using namespace hostpoints;
  Rig rig;
  Ready(rig);
  // 2,500 units are roughly 95 pixels in this view, far enough that the squares searched around
  // the two marks do not overlap.
  const int32_t circleX = kCx + 2500;
  Points pts({
      {kCx, kCy, u"square", 164, kRed, 6},            // outline square, side 6 x 340 / 100
      {circleX, kCy, u"circle", 160, kGreen, -55},    // a circle of 5.5
      {kOutsideX, kCy + 1000, u"out", 164, kBlue, 6},  // not in the map
      {kCx, kCy - 2000, u"", 164, kYellow, 6},       // no name
  });
  EXPECT_FALSE(pts.Set3(*rig.box));
  const platform::PointL sq = At(rig, kCx, kCy), ci = At(rig, circleX, kCy);
  // The square's outline: its edges 10 pixels out, nothing red at its middle.
  EXPECT_GT(Around(rig.pic, sq, 11, kRed), 60);
  // The side is 6 x 340 / 100 = 20.4 pixels, so the edges lie about 10 from the middle: inside a
  // half-side of 11, outside one of 8. Red at 8 would mean a filled square.
  EXPECT_EQ(Around(rig.pic, sq, 8, kRed), 0);
  // The count for the whole picture equals the count near the mark, so no red was drawn elsewhere.
  EXPECT_EQ(Count(rig.pic, kRed), Around(rig.pic, sq, 11, kRed));
  // The circle keeps to its own place.
  EXPECT_GT(Around(rig.pic, ci, 25, kGreen), 30);
  EXPECT_EQ(Count(rig.pic, kGreen), Around(rig.pic, ci, 25, kGreen));
  EXPECT_EQ(Count(rig.pic, kBlue), 0);
  EXPECT_EQ(Count(rig.pic, kYellow), 0);
  // Every named point asked the map with the last pass's wrap; the nameless one never.
  EXPECT_EQ(rig.Calls({"map.Inmap1"}).size(), 3u);
}

TEST(CMapShsHostPoints, ShortArraysAreRefusedWithNothingDrawn) {
  using namespace hostpoints;
  Rig rig;
  Ready(rig);
  // Two points, so the arrays run from 0 to 1 and an upper bound of 0 is one element short.
  auto full = [] { return Points({{kCx, kCy, u"a", 164, kRed, 6}, {kCx, kCy + 2000, u"b", 164, kRed, 6}}); };
  using Cut = std::function<void(Points&)>;
  // Each cut damages one array: shortened by its last element, erased, or moved to begin at 1 so
  // that element 0 is missing. The label is the name shown when a case fails.
  const std::vector<std::pair<const char*, Cut>> cuts = {
      {"gPy", [](Points& p) { p.y.ReDimPreserve(0); }},
      {"pname", [](Points& p) { p.name.ReDimPreserve(0); }},
      {"pyomi", [](Points& p) { p.yomi.Erase(); }},
      {"gKub", [](Points& p) { p.kind.ReDimPreserve(0); }},
      {"gcode", [](Points& p) { p.code.Erase(); }},
      {"gsize", [](Points& p) { p.size.ReDimPreserve(0); }},
      {"gPy from 1", [](Points& p) { p.y.ReDim(1, 1); }},
  };
  for (const auto& [what, cut] : cuts) {
    Points p = full();
    cut(p);
    try {
      p.Set3(*rig.box);
      ADD_FAILURE() << what << " was taken";
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, runtime::ErrSubscript) << what;
    }
    // The first point is complete in the arrays that lost only their last element, yet it must not
    // appear: lengths are checked before drawing begins, not point by point.
    EXPECT_EQ(Count(rig.pic, kRed), 0) << what;
  }
  EXPECT_TRUE(rig.Calls({"map.Inmap1"}).empty());
  // No positions at all: nothing to draw, no error.
  Points none({});
  // Erasing leaves the x array without bounds, which counts as no points and, unlike the cuts
  // above, is not an error.
  none.x.Erase();
  EXPECT_FALSE(none.Set3(*rig.box));
  // The full arrays still draw.
  Points ok = full();
  // A refused call must leave the coordinator able to draw the next complete set.
  ok.Set3(*rig.box);
  EXPECT_GT(Count(rig.pic, kRed), 100);
}

TEST(CMapShsHostPoints, PsetSetDrawsWithZeroCodesAndSizes) {
  using namespace hostpoints;
  Rig rig;
  Ready(rig);
  Points pts({{kCx, kCy, u"rings", 160, kRed, 0}});
  bool earth = false;
  // This call takes no codes and sizes, so the red given to the point is not passed on and none
  // may appear.
  EXPECT_FALSE(rig.box->Pset_Set(pts.x, pts.y, pts.name, pts.yomi, pts.kind, earth));
  // Code 0 is black; a circle of size 0 becomes the automatic rings.
  EXPECT_EQ(Count(rig.pic, kRed), 0);
  EXPECT_GT(Count(rig.pic, 0x000000), 100);
}
