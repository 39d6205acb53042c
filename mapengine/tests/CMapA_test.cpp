// The map hub: start-up and the opening, settings kept across runs, the
// timer step, the numbered commands and the guide sliders.
#include <gtest/gtest.h>

#include "runtime/Array.h"
#include "runtime/Error.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "HubRig.h"
#include "geo/CMpm.h"
#include "geo/Cpal.h"
#include "geo/CZahyo.h"
#include "mapengine/CMapBar.h"
#include "mapengine/CMapComm.h"
#include "mapengine/CMapMake.h"
#include "mapengine/CMapMouse.h"
#include "mapengine/CMpmSmth.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"

namespace hubtest {
namespace {

using Log = std::vector<std::string>;

// The map control owns the palettes and installs their editor window,
// leaving in place one its host installed.
TEST(CMapA, TheControlInstallsThePaletteEditor) {
  geo::Cpal::setEditorFactory(nullptr);
  {
    HubRig r;
    EXPECT_TRUE(geo::Cpal::HasEditorFactory());
  }
  bool asked = false;
  geo::Cpal::setEditorFactory([&](geo::PalEditorRequests&) {
    asked = true;
    return std::unique_ptr<geo::Cpal::Editor>();
  });
  {
    HubRig r;
    r.hub.mlcX().Pal().Show(u"f", 10, 1, u"c", platform::Picture());
  }
  EXPECT_TRUE(asked);
  geo::Cpal::setEditorFactory(nullptr);
}

TEST(CMapA, Init1AnswersWhetherTheFirstMapFileIsMissing) {
  struct Case {
    ustring map1;
    bool missing;
    int messages;
  };
  const Case cases[] = {
      {maptest::kMap1, false, 0},
      {u"", true, 0},                       // no name: no message either
      {u"mapdata\\NOSUCH.MAP", true, 1},    // the reader says so
  };
  for (const Case& c : cases) {
    HubRig r;
    platform::TakeDialogRecords();
    EXPECT_EQ(r.Start(true, c.map1), c.missing);
    EXPECT_TRUE(r.hub.Ready());
    EXPECT_EQ(int(platform::TakeDialogRecords().size()), c.messages);
  }
}

TEST(CMapA, TheReadersReportsReachTheHostItsOwnNoticesDoNot) {
  HubRig r;
  r.setIni("MAP", "IKint", u" 1028");  // a graticule, so the layer drawer asks for it
  {
    // A first file whose only chapter index leads far outside it.
    std::ofstream f(maptest::MapPath(r.folder, 1), std::ios::binary | std::ios::trunc);
    const int32_t records[] = {1, 0x7FFFFF00, 5, 5};
    f.write(reinterpret_cast<const char*>(records), sizeof records);
  }
  r.Start(true);
  r.Draw();
  for (const std::string& e : r.host.errors()) EXPECT_EQ(e.substr(e.find(':')), ":mapfileread");
  EXPECT_FALSE(r.host.errors().empty());
  for (const char* notice : {"C114", "C115", "C116"}) EXPECT_EQ(r.host.count(notice), 0);
}

TEST(CMapA, QuickStartHasNoOpening) {
  HubRig r;
  r.Start(true);
  EXPECT_EQ(r.hub.mpmX().HyojiStyle(), 0);
  EXPECT_EQ(r.Cmd(21), 0);
}

TEST(CMapA, TheTimerStepRunsTheOpeningToItsEnd) {
  HubRig r;
  r.setIni("MAP", "Mbais", u" 500");
  const float fontSize = r.pic.FontSize();
  r.Start(false);
  EXPECT_EQ(r.hub.mpmX().HyojiStyle(), 1);
  std::vector<int16_t> answers;
  for (int i = 0; i < 500 && (answers.empty() || answers.back() != 1); ++i)
    answers.push_back(r.Cmd(21));
  ASSERT_EQ(answers.back(), 1);
  answers.pop_back();
  ASSERT_FALSE(answers.empty());
  for (int16_t a : answers) EXPECT_EQ(a, 2);
  EXPECT_EQ(r.Cmd(21), 0);
  EXPECT_EQ(r.hub.mpmX().HyojiStyle(), 0);
  // The user's view is back, and the title's font gave way to the old size.
  EXPECT_EQ(r.hub.mpmX().bai(), 500);
  EXPECT_EQ(r.hub.mpmX().sbnowx(), 1125000);
  EXPECT_EQ(r.pic.FontSize(), fontSize);
  // Opening frames carry the title instead of the host's names, and no
  // scale bar; none of them is a full redraw.
  EXPECT_GT(r.host.count("Sub1"), 2);
  EXPECT_EQ(r.host.count("BaseMaked"), 0);
  EXPECT_EQ(r.host.count("C107"), 0);
  EXPECT_EQ(r.host.count("Main2"), 0);
}

TEST(CMapA, MapOpeningEndsTheOpeningWhenAsked) {
  HubRig r;
  r.Start(false);
  EXPECT_FALSE(r.hub.Map_Opening(false));
  EXPECT_TRUE(r.hub.Map_Opening(true));
  EXPECT_EQ(r.hub.mpmX().HyojiStyle(), 0);
  EXPECT_EQ(r.hub.mpmX().bai(), 4000);
  // Over: answers at once and changes nothing.
  r.host.clear();
  EXPECT_TRUE(r.hub.Map_Opening(false));
  EXPECT_TRUE(r.host.log.empty());

  // A quick start can still run the opening, from its first frame.
  HubRig q;
  q.Start(true);
  EXPECT_FALSE(q.hub.Map_Opening(false));
  EXPECT_EQ(q.hub.mpmX().HyojiStyle(), 0);
}

TEST(CMapA, SettingsWrittenAtTermAreReadBack) {
  HubRig r;
  r.setIni("MAPA", "MILE", u"1");
  r.setIni("HOLD", "MapBmpPass", u"/tmp/pictures/");
  r.setIni("MAPA", "Speed", u"2.5");
  r.setIni("DDM", "ddst", u"3");
  r.Start(true);
  EXPECT_EQ(r.hub.Mile(), 1);
  EXPECT_TRUE(r.hub.Bar().MileHyoji());
  EXPECT_EQ(r.hub.mpsmX().Speed(), 2.5f);
  r.hub.Term();
  EXPECT_EQ(*r.ini("MAPA", "MILE"), u"1");
  EXPECT_EQ(*r.ini("HOLD", "MapBmpPass"), u"/tmp/pictures/");
  EXPECT_EQ(*r.ini("MAPA", "Speed"), u"2.5");
  EXPECT_EQ(*r.ini("DDM", "ddst"), u"3");
  ASSERT_NE(r.ini("MAP", "PosX"), nullptr);

  // A second run on the same store starts where the first ended.
  HubRig again;
  again.host.ini = r.host.ini;
  again.Start(true);
  EXPECT_EQ(again.hub.Mile(), 1);
  EXPECT_EQ(again.hub.Ddst(), 3);
  EXPECT_EQ(again.hub.MapBmpPass(), u"/tmp/pictures/");
  EXPECT_EQ(again.hub.mpsmX().Speed(), 2.5f);
  EXPECT_EQ(again.hub.mpmX().sbnowx(), 1125000);
}

TEST(CMapA, SettingsOfAHostThatDoesNotAnswer) {
  struct Quiet : Host {
    void IniGet(ustring&, ustring&, runtime::Variant&, runtime::Variant&) override {}
  };
  maptest::App app;
  platform::Form form(u"frmQuiet");
  platform::PictureBox pic(form, u"picMap");
  Quiet quiet;
  mapengine::CMapA hub(&quiet), alone(nullptr);
  for (mapengine::CMapA* h : {&hub, &alone}) {
    h->Init0(pic, nullptr);
    EXPECT_EQ(h->Mile(), 0);
    EXPECT_EQ(h->Ddst(), 0);
    EXPECT_EQ(h->MapBmpPass(), u"");
    EXPECT_EQ(h->mpsmX().Speed(), 0);
  }
}

TEST(CMapA, CommandsThatDoNothingAnswerZero) {
  HubRig r;
  r.Start(true);
  r.Draw();
  r.host.clear();
  for (int16_t cmd : {35, 36, 46, 47, 20, 49, 0, -1, 999}) {
    SCOPED_TRACE(cmd);
    EXPECT_EQ(r.Cmd(cmd, 1, u"x"), 0);
  }
  // Without a flight the flight panel and the flight switch-off do nothing.
  for (int16_t cmd : {38, 39, 40}) EXPECT_EQ(r.Cmd(cmd, 1), 0);
  EXPECT_EQ(r.Cmd(42, 0, u"+FLY=x"), 0);  // the option needs "+fly" as written
  EXPECT_TRUE(r.host.log.empty());
  EXPECT_EQ(r.hub.Mapremake(), 0);
}

TEST(CMapA, SmallCommands) {
  HubRig r;
  r.Start(true);
  r.Cmd(48, 2500);
  EXPECT_EQ(r.hub.mkX().SpMapMode(), 2500);
  // Only the main picture exists: selecting the missing sub picture, or
  // any other index, is ignored.
  for (int32_t index : {1, 2, -1}) {
    r.Cmd(45, index);
    EXPECT_EQ(r.hub.PictureIndex(), 0);
    EXPECT_EQ(r.hub.mpmX().Mappic(), &r.pic);
  }
  // Re-reading the map files answers 0 and keeps the map drawable.
  EXPECT_EQ(r.Cmd(33), 0);
  EXPECT_TRUE(r.hub.mkX().MapAvailable());
}

TEST(CMapA, TaggedTextCommandAnswers) {
  struct Case {
    ustring text;
    int16_t answer;
  };
  const Case cases[] = {
      {u"", 0},
      {u"<a href=\"x.htm\">", 1},
      {u"<a MAPPALFILE=\"ap00.pal\">", 3},
      {u"<a POS=\"35.00,135.00\">", 2},
      {u"<a MAPPALFILE=\"ap00.pal\" POS=\"35.00,135.00\">", 2},
  };
  HubRig r;
  r.Start(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(r.Cmd(41, 0, c.text), c.answer);
  }
}

TEST(CMapA, ViewSettersOnlyLeaveARedrawCode) {
  HubRig r;
  r.Start(true);
  r.Draw();
  r.host.clear();
  struct Case {
    void (*set)(mapengine::CMapA&);
    int16_t code;
  };
  const Case cases[] = {
      {[](mapengine::CMapA& h) { h.m_zuho(5); }, 113},
      {[](mapengine::CMapA& h) { h.m_Seido(2); }, 113},
      {[](mapengine::CMapA& h) { h.m_KeiIntval(1027); }, 113},
      {[](mapengine::CMapA& h) { h.m_Px(1000000); }, 110},
      {[](mapengine::CMapA& h) { h.m_Py(200000); }, 110},
      {[](mapengine::CMapA& h) { h.m_bai(300000); }, 110},
      {[](mapengine::CMapA& h) { h.m_houi(30); }, 110},
      {[](mapengine::CMapA& h) { h.m_fukaku(20); }, 110},
      {[](mapengine::CMapA& h) { h.m_Fukakubai(2); }, 110},
      {[](mapengine::CMapA& h) { h.m_MSmooth(0); }, 0},
      {[](mapengine::CMapA& h) { h.m_JSmooth(1); }, 0},
  };
  for (const Case& c : cases) {
    r.hub.setMapremake(0);
    c.set(r.hub);
    EXPECT_EQ(r.hub.Mapremake(), c.code);
  }
  EXPECT_TRUE(r.host.log.empty());
  EXPECT_EQ(r.hub.mpmX().bai(), 100000);  // held by the view
  EXPECT_EQ(r.hub.mpmX().KeiIntval(), 1027);
  EXPECT_EQ(r.hub.JumpFlag(), 1);
}

TEST(CMapA, ZoomCommandsAnimateAtOnce) {
  HubRig r;
  r.Start(true);
  r.Draw();
  struct Case {
    int16_t cmd;
    int32_t pval;
    float bai;
  };
  const Case cases[] = {
      // Each animation leaves the scale it drew last as the start of the
      // next step.
      {26, -1, 2650},   // 4000 / 1.5, cut down to a step of 50
      {26, 1, 3950},    // 2650 x 1.5
      {26, 2, 13000},   // 3950 x 3.375, cut down to a step of 500
      {26, 5, 13000},   // only rounds
      {28, 0, 13000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pval);
    r.host.clear();
    r.Cmd(c.cmd, c.pval);
    EXPECT_EQ(r.hub.mpmX().bai(), c.bai);
    EXPECT_EQ(r.hub.Mapremake(), 0);
    // An unchanged view (the last two) draws nothing.
    EXPECT_EQ(r.host.count("Main2"), c.pval == 5 || c.cmd == 28 ? 0 : 1);
  }
}

TEST(CMapA, GuideSliders) {
  HubRig r;
  r.Start(true);
  r.Draw();
  // The slider at its maximum gives the raw scale 2.5; ten steps below it
  // multiply it by e.
  r.host.clear();
  r.hub.Sbmap_CS(u"scroll", 11250, 2650, 100, 100);
  EXPECT_EQ(r.hub.mpmX().bai(), 2.5f);
  EXPECT_EQ(r.hub.Mapremake(), 103);
  EXPECT_EQ(r.host.log, (Log{"Sub1", "Sub2", "C999", "BaseMaked", "C120", "C110"}));
  // The same position again draws nothing.
  r.host.clear();
  r.hub.Sbmap_CS(u"Scroll", 11250, 2650, 100, 100);
  EXPECT_TRUE(r.host.log.empty());
  // The change after a scroll draws in full at once.
  r.hub.Sbmap_CS(u"CHANGE", 11250, 2650, 100, 100);
  EXPECT_EQ(r.host.log, FullDrawing());
  // Otherwise a change animates to the new place.
  r.host.clear();
  r.hub.Sbmap_CS(u"change", 11000, 2650, 100, 90);
  EXPECT_EQ(r.hub.mpmX().bai(), r.hub.mpmX().Hos_Mapbai(float(2.5 * std::exp(1.0))));
  EXPECT_EQ(r.hub.mpmX().sbnowx(), 1100000);
  EXPECT_EQ(r.host.log.front(), "C110");
  EXPECT_EQ(r.hub.Mapremake(), 0);
  // Other words, and any request while the view events are raised, do
  // nothing.
  r.host.clear();
  r.hub.Sbmap_CS(u"move", 0, 0, 100, 0);
  r.hub.setMapRemakeNo(true);
  r.hub.Sbmap_CS(u"change", 0, 0, 100, 0);
  r.hub.Sbmap_CS(u"scroll", 0, 0, 100, 0);
  EXPECT_TRUE(r.host.log.empty());
  EXPECT_EQ(r.hub.mpmX().sbnowx(), 1100000);
}

TEST(CMapA, APaletteSwitchReportsThePaletteLists) {
  HubRig r;
  r.WritePalette("ap01.pal");
  r.Start(true);
  r.Draw();
  r.host.clear();
  r.hub.setPal_Fname(u"ap01.pal");
  EXPECT_TRUE(r.host.log.empty());  // switched at the next drawing
  r.Draw();
  EXPECT_EQ(r.host.count("PalchangeM2"), 1);
  EXPECT_EQ(r.host.palFiles, (std::vector<ustring>{u"ap00.pal", u"ap01.pal"}));
  EXPECT_EQ(r.hub.mlcX().Pal().palfname(), u"ap01.pal");
}

TEST(CMapA, APrintRunsTheDrawingOnThePrinter) {
  HubRig r;
  r.Start(true);
  r.Draw();
  // The program's printer, into a file of the test.
  platform::Printer& printer = platform::Printer::Default();
  const auto pdf = r.folder.path() / "map.pdf";
  printer.setOutputFile(pdf.u16string());
  r.host.clear();
  r.hub.Map_Print(u"A map", 10, 10);
  EXPECT_EQ(r.host.events(), (Log{"Sub1", "Sub2", "C999", "BaseMaked", "C120", "C107"}));
  EXPECT_EQ(r.host.targets, std::vector<int16_t>{1});
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(r.hub.mlcX().Picprn(), 0);

  // Margins that leave no room: two messages, nothing printed, and the
  // next drawing goes to the picture again.
  platform::TakeDialogRecords();
  r.host.clear();
  r.hub.Map_Print(u"A map", 0, 500);
  EXPECT_EQ(platform::TakeDialogRecords().size(), 2u);
  EXPECT_EQ(r.host.count("BaseMaked"), 0);
  EXPECT_EQ(r.hub.mlcX().Picprn(), 0);
  r.host.clear();
  r.Draw();
  EXPECT_EQ(r.host.targets, std::vector<int16_t>{0});
  printer.setOutputFile(u"");
}

TEST(CMapA, CoverageQuestionsOfTheHost) {
  HubRig r;
  r.Start(true);
  r.Draw();
  const auto pts = [](std::initializer_list<int32_t> v) { return runtime::Array<int32_t>::Of(v); };
  // The centre of the view, and a point on the other side of the world.
  const auto px = pts({1125000, -600000, 1125000}), py = pts({265000, -400000, 265000});
  EXPECT_TRUE(r.hub.Inmap1(1125000, 265000, 0));
  EXPECT_FALSE(r.hub.Inmap1(-600000, -400000, 0));
  EXPECT_FALSE(r.hub.InmapAny(0, px, py, 0));
  EXPECT_FALSE(r.hub.InmapAny(-5, px, py, 0));
  EXPECT_TRUE(r.hub.InmapAny(2, px, py, 0));
  runtime::Array<int16_t> inm;
  r.hub.Inmaps(3, px, py, 0, inm);
  ASSERT_EQ(inm.Count(), 3);
  EXPECT_EQ(inm[0], -1);
  EXPECT_EQ(inm[1], 0);
  EXPECT_EQ(inm[2], -1);
  // Lists shorter than the count are refused before anything changes.
  try {
    r.hub.Inmaps(4, px, py, 0, inm);
    ADD_FAILURE() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 9);
  }
  EXPECT_EQ(inm.Count(), 3);
  EXPECT_EQ(r.hub.Usgs_Getno(1125000, 265000), 22);
}

// A map-link dialog that only records what it was shown.
class TestMapItem : public mapengine::CMapItem {
 public:
  explicit TestMapItem(Events& e) : events(e) {}
  Events& events;
  ustring link, choice;
  void Show(int16_t, const ustring&, float, int16_t, const ustring& linktext,
            const ustring& choices) override {
    link = linktext;
    choice = choices;
    events.MapSetRet(u"edited");
  }
};

class ItemExtras : public mapengine::MapExtras {
 public:
  ustring link, choice;
  std::unique_ptr<mapengine::CMapItem> NewMapItem(mapengine::CMapItem::Events& e) override {
    struct Keep : TestMapItem {
      Keep(Events& e, ItemExtras& x) : TestMapItem(e), owner(x) {}
      ~Keep() override {
        owner.link = link;
        owner.choice = choice;
      }
      ItemExtras& owner;
    };
    return std::make_unique<Keep>(e, *this);
  }
};

TEST(CMapA, TheMapLinkDialogOffersThePalettes) {
  ItemExtras extras;
  HubRig r(&extras);
  r.WritePalette("ap01.pal");
  r.Start(true);
  r.host.clear();
  r.Cmd(44, 0, u"<a POS=\"35,135\">");
  EXPECT_EQ(extras.link, u"<a POS=\"35,135\">");
  EXPECT_EQ(extras.choice, u"rig(ap00.pal),rig(ap01.pal),情報ファイルパレット,");
  EXPECT_EQ(r.host.log, Log{"C119"});

  // No palette file: an empty choice.
  std::filesystem::remove_all(r.folder.path() / "Palette");
  r.Cmd(44, 0, u"x");
  EXPECT_EQ(extras.choice, u"");
}

// An automatic map whose one entry is set by the test.
class TestAutoMap : public mapengine::CAutoMap {
 public:
  float bai = 0, idoh = 0, keiw = 0;
  int32_t Command(int32_t, const ustring&) override { return 0; }
  int16_t TimerWork(int32_t& x, int32_t& y, float& b, float& ih, float& kw, float& houi, float&,
                    float&, int16_t&, ustring& pal) override {
    x = 1390000;
    y = 357000;
    b = bai;
    ih = idoh;
    kw = keiw;
    houi = 0;
    pal = u"";
    return 101;
  }
};

class AutoExtras : public mapengine::MapExtras {
 public:
  float bai = 0, idoh = 0, keiw = 0;
  std::unique_ptr<mapengine::CAutoMap> NewAutoMap() override {
    auto m = std::make_unique<TestAutoMap>();
    m->bai = bai;
    m->idoh = idoh;
    m->keiw = keiw;
    return m;
  }
};

TEST(CMapA, TheAutomaticMapStepsWithTheTimer) {
  AutoExtras extras;
  HubRig r(&extras);
  r.Start(true);
  struct Case {
    float bai, idoh, keiw;
    bool byExtent;
  };
  const Case cases[] = {{300, 0, 0, false}, {300, 2.3f, 4.0f, true}};
  for (const Case& c : cases) {
    extras.bai = c.bai;
    extras.idoh = c.idoh;
    extras.keiw = c.keiw;
    r.Cmd(43, 2, u"<a>");
    ASSERT_TRUE(r.hub.AutoMapActive());
    EXPECT_EQ(r.Cmd(21), 0);
    EXPECT_EQ(r.hub.Mapremake(), 101);
    EXPECT_EQ(r.hub.mpmX().sbnowx(), 1390000);
    // An entry with a latitude extent fits the view to it, whatever its
    // scale says.
    int32_t kw = geo::CZahyo::HTtoLHT(c.keiw), ih = geo::CZahyo::HTtoLHT(c.idoh);
    const float fitted = r.hub.mpmX().IdohKeiwtoBai2(kw, ih);
    EXPECT_EQ(r.hub.mpmX().bai(), c.byExtent ? fitted : c.bai);
  }
  r.Cmd(43, 0);
  EXPECT_FALSE(r.hub.AutoMapActive());
}

// A position dialog that asks its questions through the hub and answers
// with the place it was given; what it heard stays with its factory.
struct Heard {
  int16_t mile = -1, state = -1;
  int32_t ll = 0;
  bool confirm = true;
};

class TestDirDis : public mapengine::CDirDisM {
 public:
  TestDirDis(Events& e, Heard& h) : events(e), heard(h) {}
  Events& events;
  Heard& heard;
  ustring name;
  int32_t x = 0, y = 0;
  bool Show(int32_t, int32_t, const ustring&, float, int16_t) override {
    platform::Form form(u"frmDirDis");
    ustring key = u"DDM";
    int32_t tt = 0, ww = 0, hh = 0;
    events.IniGetForm(&form, key, heard.ll, tt, ww, hh);
    events.GetStatus(heard.mile, heard.state);
    name = u"東京";
    bool ok = false;
    events.GetShs(name, x, y, ok);
    return heard.confirm && ok;
  }
  runtime::Variant tpx() const override { return runtime::Variant(double(x)); }
  runtime::Variant tpy() const override { return runtime::Variant(double(y)); }
  ustring ShsName() const override { return name; }
};

class DialogExtras : public mapengine::MapExtras {
 public:
  Heard heard;
  std::unique_ptr<mapengine::CDirDisM> NewDirDisM(mapengine::CDirDisM::Events& e) override {
    return std::make_unique<TestDirDis>(e, heard);
  }
};

TEST(CMapA, ThePositionDialogCentresTheView) {
  DialogExtras extras;
  HubRig r(&extras);
  r.setIni("MAPA", "MILE", u"1");
  r.setIni("DDM", "ddst", u"7");
  r.Start(true);
  r.Draw();
  r.host.clear();
  r.Cmd(31);
  // The dialog's window position comes back whole, beyond 16 bits.
  EXPECT_EQ(extras.heard.ll, 40000);
  EXPECT_EQ(extras.heard.mile, 1);
  EXPECT_EQ(extras.heard.state, 7);
  EXPECT_EQ(r.host.log, (Log{"IniGetForm:DDM", "GetShsCS"}));
  EXPECT_EQ(r.hub.mpmX().sbnowx(), 1390000);
  EXPECT_EQ(r.hub.mpmX().sbnowy(), 357000);
  EXPECT_EQ(r.hub.Mapremake(), 111);  // drawn at the next timer step

  // Cancelled: nothing changes.
  extras.heard.confirm = false;
  r.hub.setMapremake(0);
  r.hub.mpmX().setSbnowx(1125000);
  r.Cmd(31);
  EXPECT_EQ(r.hub.mpmX().sbnowx(), 1125000);
  EXPECT_EQ(r.hub.Mapremake(), 0);
}

}  // namespace
}  // namespace hubtest
