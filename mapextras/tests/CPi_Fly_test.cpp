// The flight window (options, routes, settings, arrival) and the flight
// camera, and a flight through the map control's hub with its picture.
#include "mapextras/CPi_Fly.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "HubRig.h"
#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "mapextras/CMapExtras.h"
#include "mapextras/FlightCamera.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"

namespace {

using mapextras::CPi_Fly;
using runtime::ustring;

// The hub's side of the flight window.
struct Host : mapengine::CPi_Fly::Events {
  // Keyed by the setting's name alone; the section that IniGet and IniPutStr receive is ignored,
  // so equal keys of two sections would share a value.
  std::map<ustring, ustring> ini;
  std::map<ustring, std::pair<int32_t, int32_t>> places;
  std::vector<ustring> asked;
  int reports = 0, changes = 0;
  int16_t lastMode = -1;
  void Change() override { ++changes; }
  void FlyProp(bool&, bool&, double&, double&, double&, double&, double&, double&, double&,
               double&, double&, double&, double&, double&, int16_t& automode) override {
    // Of all the values reported, just the mode is kept; the rest are ignored.
    ++reports;
    lastMode = automode;
  }
  void IniGet(const ustring&, const ustring& key, const runtime::Variant&,
              runtime::Variant& dd) override {
    // For a missing key dd stays as the caller passed it, and the default offered in the call is
    // not applied here.
    if (auto it = ini.find(key); it != ini.end()) dd = runtime::Variant(it->second);
  }
  void IniPutStr(const ustring&, const ustring& key, const ustring& value) override {
    ini[key] = value;
  }
  void GetshsCs(const ustring& text, ustring& name, int32_t& px, int32_t& py, bool& ok) override {
    // Recorded before the lookup, so names without a place appear in the list too.
    asked.push_back(text);
    auto it = places.find(text);
    if (it == places.end()) {
      // A miss empties the name but leaves px, py and ok untouched; ok is set on success alone, so
      // the caller has to start it at false.
      name.clear();
      return;
    }
    name = text;
    px = it->second.first;
    py = it->second.second;
    ok = true;
  }
};

class FlightWindow : public ::testing::Test {
 protected:
  FlightWindow() {
    // The view that flights start from: its centre, scale 20 and heading 30 come back in the
    // expected values of the tests below.
    view.setSbnowx(1390000);
    view.setSbnowy(357000);
    view.setBai(20);
    view.setHoui(30);
    view.setZuho(7);
    view.setPalfname(u"ap00.pal");
    // Scripted answers and dialog records outlive a test, so leftovers of an earlier one would
    // answer or be counted here.
    platform::ClearScriptedAnswers();
    platform::TakeDialogRecords();
  }
  ~FlightWindow() override { platform::ClearScriptedAnswers(); }
  // Declared before scope, so that the clock still exists when scope is destroyed.
  runtime::FakeClock clock;
  runtime::ScopedClock scope{clock};
  Host host;
  geo::CMpm view;
};

TEST_F(FlightWindow, OptionTextsChooseTheMode) {
  struct Case {
    const char16_t* text;
    int16_t mode;
  };
  // The texts match exactly: lower case or a trailing blank gives mode 0, manual flight.
  const Case cases[] = {{u"VF1", 1}, {u"VF3", 2}, {u"vf1", 0}, {u"", 0}, {u"VF1 ", 0}};
  for (const Case& c : cases) {
    CPi_Fly f(host);
    f.Start(c.text, view);
    EXPECT_EQ(f.contX().automode(), c.mode) << std::u16string(c.text).size();
    // From the map centre at 50 x the scale.
    EXPECT_EQ(f.contX().ap().px(), 1390000);
    // 50 times the view's scale of 20 gives 1000.
    EXPECT_EQ(f.contX().ap().kodo(), 1000);
    EXPECT_EQ(f.contX().ap().houi(), 30);
  }
  EXPECT_GT(host.reports, 0);
}

TEST_F(FlightWindow, SettingsAreReadAtTheStartAndWrittenAtTheEnd) {
  host.ini[u"Gakaku"] = u"150";
  host.ini[u"Mcont"] = u"abc";  // no number: the default
  {
    CPi_Fly f(host);
    // f lives in its own block so that it is destroyed, and its settings are written, before the
    // map is checked.
    f.Start(u"", view);
    EXPECT_EQ(f.contX().Gakaku(), 150);
    EXPECT_EQ(f.contX().Mouse_St(), 0);
    f.Fly_Gakaku_Kakushuku(2);
  }
  // Numbers are stored with a blank in front: 150 widened by one step is 165 and reads " 165". The
  // unreadable Mcont is replaced by its default.
  EXPECT_EQ(host.ini[u"Gakaku"], u" 165");
  EXPECT_EQ(host.ini[u"Mcont"], u" 0");
}

TEST_F(FlightWindow, ARouteFromItemsAsksTheHostAndTheTwoBoxes) {
  host.places[u"東京"] = {1397000, 356800};
  host.places[u"大阪"] = {1355000, 346900};
  // The answers are taken in the order queued: the altitude first, then the flight time.
  platform::QueueInputBoxAnswer(u"0.5");  // below 1 km: 1 km
  platform::QueueInputBoxAnswer(u"3600");
  CPi_Fly f(host);
  // The values after &h and &t do not set the flight directly; they appear as the default texts of
  // the two boxes.
  f.Start(u"&p東京&p大阪&h10&t3600", view);
  EXPECT_EQ(host.asked, (std::vector<ustring>{u"東京", u"大阪"}));
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].prompt, u"高度(Km)");
  EXPECT_EQ(boxes[0].title, u"高度設定");
  EXPECT_EQ(boxes[0].defaultText, u"10");
  EXPECT_EQ(boxes[1].prompt, u"Flight Time(s)");
  EXPECT_EQ(boxes[1].title, u"速度設定");
  EXPECT_EQ(boxes[1].defaultText, u"3600");
  EXPECT_EQ(f.contX().automode(), 3);
  EXPECT_EQ(f.contX().ap().px(), 1397000);  // on the first point, not the centre
  // The box takes kilometres and kodo() gives metres: the answer 0.5 is raised to 1 km, hence
  // 1000.
  EXPECT_EQ(f.contX().ap().kodo(), 1000);
}

TEST_F(FlightWindow, RoutesThatDoNotStart) {
  {
    // The host finds no place: no boxes, manual flight.
    CPi_Fly f(host);
    f.Start(u"&pどこか", view);
    EXPECT_TRUE(platform::TakeDialogRecords().empty());
    EXPECT_EQ(f.contX().automode(), 0);
  }
  {
    // Cancelling the altitude box cancels the route.
    host.places[u"A"] = {1397000, 356800};
    host.places[u"B"] = {1355000, 346900};
    // An empty optional plays the Cancel button. The second box is then not shown, and the
    // aircraft stays on the map centre in manual flight.
    platform::QueueInputBoxAnswer(std::nullopt);
    CPi_Fly f(host);
    f.Start(u"&pA&pB", view);
    EXPECT_EQ(platform::TakeDialogRecords().size(), 1u);
    EXPECT_EQ(f.contX().automode(), 0);
    EXPECT_EQ(f.contX().ap().px(), 1390000);
  }
  {
    // Picking positions: cancelled at once starts nothing.
    CPi_Fly f(host);
    f.Start(u"VF6", view);
    EXPECT_EQ(f.contX().automode(), 0);
  }
}

TEST_F(FlightWindow, ArrivingShowsTheMessageOnceAndFliesOnByHand) {
  host.places[u"A"] = {1390000, 350000};
  host.places[u"B"] = {1390500, 350000};  // 5 km east
  platform::QueueInputBoxAnswer(u"1");
  platform::QueueInputBoxAnswer(u"60");
  CPi_Fly f(host);
  f.Start(u"&pA&pB", view);
  // Takes away the records of the two route boxes, so that the count after the loop covers the
  // arrival message alone.
  platform::TakeDialogRecords();
  int32_t x = 0, y = 0;
  float heading = 0;
  int16_t r = 0;
  // The limit of 200 rounds turns a flight that does not arrive into a failed assertion instead of
  // an endless loop.
  for (int i = 0; i < 200 && r != 21; ++i) {
    // The flight measures time by the fake clock, so each round has to push it on before asking
    // for the next position.
    clock.ticks += 1000;
    r = f.Fly_Mapremake(x, y, heading);
  }
  // 21 is the code a step returns on arrival; the step after it returns 0 and shows no second
  // message.
  ASSERT_EQ(r, 21);
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"到着しました。");
  EXPECT_EQ(boxes[0].title, u"フライトビュー");
  EXPECT_EQ(f.contX().automode(), 0);
  EXPECT_EQ(x, f.contX().ap().px());
  clock.ticks += 1000;
  EXPECT_EQ(f.Fly_Mapremake(x, y, heading), 0);
  EXPECT_TRUE(platform::TakeDialogRecords().empty());
}

TEST_F(FlightWindow, TheEndGivesTheStartViewBack) {
  CPi_Fly f(host);
  f.Start(u"VF1", view);
  ustring pal;
  int16_t zuho = 0;
  // The starting values all differ from the expected ones, fukaku with 5 against 0, so a result
  // that was not written shows up.
  float bai = 0, houi = 0, fukaku = 5;
  f.Fly_OnOff2(0, 0, 0, pal, zuho, bai, houi, fukaku);
  EXPECT_EQ(pal, u"ap00.pal");
  EXPECT_EQ(zuho, 7);
  EXPECT_EQ(bai, 20);
  EXPECT_EQ(houi, 30);
  EXPECT_EQ(fukaku, 0);
}

TEST_F(FlightWindow, TheCameraScaleAndHorizon) {
  platform::Form form(u"frmCam");
  platform::PictureBox pic(form, u"picCam");
  // Without a border the drawing area is as large as the control, so the pixel sizes in the cases
  // hold exactly.
  pic.setBorderStyle(0);
  pic.setScaleMode(platform::vbPixels);
  view.setMappic(&pic);
  view.setSctwX(15);
  view.setSctwY(15);
  geo::CLhtPic lpx;
  struct Case {
    int width;
    double kodo, vvsm, hed;
    float bai;
    int16_t psyp;
  };
  const Case cases[] = {
      {640, 1000, 0, 0, 2.38f, 240},   // bai = 2,923.8 / 567 x 0.4619
      {200, 1000, 0, 0, 4.76f, 240},   // narrower than 320: as 320, twice the scale
      {640, 100, 20, 0, 1.0f, 0},      // below 1: 1; the slider at 20 lifts the horizon
  };
  for (const Case& c : cases) {
    // Move takes twips, at 15 to the pixel: a width of 640 is passed as 9600.
    pic.Move(0, 0, c.width * 15.0f, 480 * 15.0f);
    mapextras::CAirCont cont;
    cont.setGakaku(135);
    cont.setVvsm(c.vvsm);
    cont.ap().setKodo(c.kodo);
    cont.ap().setPx(1390000);
    cont.ap().setPy(357000);
    cont.ap().setHoui(90);
    cont.ap().setHed(c.hed);
    int32_t hx = 0, hy = 0;
    mapextras::FlightCamera::setzar(view, lpx, cont, 15, 0, hx, hy);
    EXPECT_NEAR(view.bai(), c.bai, 0.01) << c.width << " " << c.kodo;
    // With the slider at 0 the horizon lies at half of the 480 rows, at 240; at 20 it has reached
    // the top row.
    EXPECT_EQ(view.psyp(), c.psyp) << c.width << " " << c.kodo;
    EXPECT_EQ(view.zuho(), 8);
    // The camera looks 20 degrees below the horizontal, and 70 is what remains to a right angle.
    EXPECT_EQ(view.fukaku(), 70);
    // Slant distance along that line of sight over 6,400,000: an altitude of 1000 gives 2,923.8,
    // so about 0.000457.
    EXPECT_NEAR(view.Kyori(), c.kodo / std::sin(20 * 0.0174533) / 6400000, 1e-6);
    // Ahead of the aircraft (east), and the horizon further still.
    EXPECT_GT(view.sbnowx(), 1390000);
    EXPECT_GT(hx, view.sbnowx());
  }
}

// ---- Through the hub -------------------------------------------------------------------

const std::filesystem::path kPictures = std::filesystem::path(ZARVO_BINARY_DIR) / "pictures";

TEST(FlightThroughTheHub, AnAutopilotFlightDrawsTheFlightViewAndEndsOnTheStartView) {
  // Declared before the rig, which is given its address, so that it is destroyed after the rig.
  mapextras::CMapExtras extras;
  hubtest::HubRig r(&extras);
  r.setIni("MAP", "PosX", u" 1120000");
  r.setIni("MAP", "PosY", u" 260000");
  r.setIni("MAP", "Mbais", u" 400");
  ASSERT_FALSE(r.Start(true));
  r.Draw();
  // m refers to the hub's live view and changes with the flight; bai and zuho are copies from
  // before it, for the comparison at the end.
  const geo::CMpm& m = r.hub.mpmX();
  const float bai = m.bai();
  const int16_t zuho = m.zuho();
  r.host.clear();
  r.Cmd(34, -1, u"+fly=VF1");
  ASSERT_TRUE(r.hub.FlightActive());
  EXPECT_EQ(r.host.log.front(), "C103");
  // 20 asks for the first flight view. After that, command 21 moves the aircraft and sets 104, and
  // command 22 draws.
  EXPECT_EQ(r.hub.Mapremake(), 20);
  r.Cmd(22);  // the first flight view
  for (int i = 0; i < 5; ++i) {
    r.Cmd(21);
    EXPECT_EQ(r.hub.Mapremake(), 104);
    r.Cmd(22);
  }
  EXPECT_GE(r.host.count("Rote2"), 5);  // every drawing in flight runs the camera
  EXPECT_TRUE(r.host.errors().empty());
  EXPECT_EQ(m.zuho(), 8);
  maptest::SavePng(r.pic.Image(), kPictures / "extras_flight_view.png");
  // The land of the fixture lies below the horizon, the sky above it.
  const platform::Picture img = r.pic.Image();
  int land = 0;
  // Looks at every tenth pixel of a row near the bottom; one of them in the land colour is enough.
  for (int x = 0; x < hubtest::HubRig::W; x += 10)
    land += img.PixelColor(x, hubtest::HubRig::H - 10) == maptest::Colour::Land;
  EXPECT_GT(land, 0);

  // A second start over the flight keeps the map's own view to go back to.
  r.Cmd(34, -1, u"+fly=VF3");
  // The second start found the camera's view on the map. Had it saved that one, this end would
  // bring back zuho 8 instead of the map's own.
  r.Cmd(38);
  EXPECT_FALSE(r.hub.FlightActive());
  EXPECT_EQ(r.hub.Mapremake(), 114);
  EXPECT_EQ(m.bai(), bai);
  EXPECT_EQ(m.zuho(), zuho);
  EXPECT_EQ(m.fukaku(), 0);
}

// The hub on the fixture map with the flight extras, drawn once.
struct FlightHub {
  FlightHub() {
    r.setIni("MAP", "PosX", u" 1120000");
    r.setIni("MAP", "PosY", u" 260000");
    r.setIni("MAP", "Mbais", u" 400");
    platform::ClearScriptedAnswers();
    platform::TakeDialogRecords();
    // EXPECT, since the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_FALSE(r.Start(true));
    r.Draw();
    // The map's own view before a flight. Some cases overwrite bai with the camera's scale to
    // compare against that instead.
    bai = r.hub.mpmX().bai();
    zuho = r.hub.mpmX().zuho();
  }
  ~FlightHub() { platform::ClearScriptedAnswers(); }
  // A flight started and its first view drawn: the view is the camera's.
  void Fly(const ustring& options = u"+fly=VF1") {
    r.Cmd(34, -1, options);
    r.Cmd(22);
    r.Cmd(21);
    r.Cmd(22);
  }
  int Count(const std::string& what) const { return r.host.count(what); }
  // Must stand before r, whose initialiser takes its address and which has to be destroyed first.
  mapextras::CMapExtras extras;
  hubtest::HubRig r{&extras};
  float bai = 0;
  int16_t zuho = 0;
};

// The flight branches of the hub's entry points, in flight and outside it.
TEST(FlightThroughTheHub, EntryPointsInFlightAndOutsideIt) {
  struct Case {
    const char* name;
    const char16_t* flight;  // the options of the flight started first, or none
    std::function<void(FlightHub&)> act, check;
  };
  using H = FlightHub;
  const Case cases[] = {
      {"42 without +fly ends the flight and starts none", u"+fly=VF1",
       [](H& h) { h.r.Cmd(42, 0, u"zar://map"); },
       [](H& h) {
         EXPECT_FALSE(h.r.hub.FlightActive());
         EXPECT_EQ(h.r.hub.Mapremake(), 114);
         // The notice of the start was cleared with the log before act ran, so this one belongs to
         // the end.
         EXPECT_EQ(h.Count("C103"), 1);
         EXPECT_EQ(h.r.hub.mpmX().bai(), h.bai);
       }},
      {"42 without a flight does nothing", nullptr,
       [](H& h) { h.r.Cmd(42, 0, u"zar://map"); },
       [](H& h) {
         EXPECT_FALSE(h.r.hub.FlightActive());
         EXPECT_EQ(h.Count("C103"), 0);
       }},
      {"42 with +fly=VF1 ends and restarts, the first view kept", u"+fly=VF3",
       [](H& h) {
         h.r.Cmd(42, 0, u"+fly=VF1");
         EXPECT_TRUE(h.r.hub.FlightActive());
         EXPECT_EQ(h.r.hub.Mapremake(), 20);
         EXPECT_EQ(h.Count("C103"), 2);  // off, then on
         h.r.Cmd(22);
         EXPECT_EQ(h.r.hub.mpmX().zuho(), 8);  // the camera's projection
         h.r.Cmd(38);
       },
       [](H& h) {
         EXPECT_FALSE(h.r.hub.FlightActive());
         // The view goes back to the map's own from before the first flight, not to the camera's
         // view at the restart.
         EXPECT_EQ(h.r.hub.mpmX().bai(), h.bai);
         EXPECT_EQ(h.r.hub.mpmX().zuho(), h.zuho);
       }},
      {"39 in flight presses a panel button", u"+fly=VF1",
       [](H& h) { h.r.Cmd(39, 3); },
       [](H& h) { EXPECT_EQ(h.r.hub.Mapremake(), 104); }},
      {"39 outside flight does nothing", nullptr,
       [](H& h) { h.r.Cmd(39, 3); },
       [](H& h) {
         EXPECT_EQ(h.r.hub.Mapremake(), 0);
         EXPECT_TRUE(h.r.host.events().empty());
       }},
      {"40 in flight asks for the value of a panel label", u"+fly=VF1",
       [](H& h) {
         // Has to be queued before the command, because the box is asked for while the command
         // runs.
         platform::QueueInputBoxAnswer(u"3");
         h.r.Cmd(40, 0);
       },
       [](H& h) {
         const auto boxes = platform::TakeDialogRecords();
         ASSERT_EQ(boxes.size(), 1u);
         EXPECT_EQ(boxes[0].title, u"速度");
         EXPECT_EQ(h.r.hub.Mapremake(), 104);
       }},
      {"40 outside flight asks nothing", nullptr,
       [](H& h) { h.r.Cmd(40, 0); },
       [](H& h) {
         EXPECT_TRUE(platform::TakeDialogRecords().empty());
         EXPECT_EQ(h.r.hub.Mapremake(), 0);
       }},
      {"32 with 0 in flight narrows the view, the map is not zoomed", u"+fly=VF1",
       [](H& h) {
         h.bai = h.r.hub.mpmX().bai();
         h.r.Cmd(32, 0);
       },
       [](H& h) {
         EXPECT_EQ(h.r.hub.Mapremake(), 104);
         // The narrower angle reaches the scale when the camera next runs; without command 22 the
         // view still has its old scale, and 104 says that a drawing is due.
         EXPECT_EQ(h.r.hub.mpmX().bai(), h.bai);
         EXPECT_EQ(h.Count("C112"), 0);
       }},
      {"32 with 2 in flight widens the view", u"+fly=VF1",
       [](H& h) {
         h.bai = h.r.hub.mpmX().bai();
         h.r.Cmd(32, 2);
         // The scale changes in this drawing, not in command 32, and the drawing sets the code
         // back to 0.
         h.r.Cmd(22);
       },
       [](H& h) {
         EXPECT_GT(h.r.hub.mpmX().bai(), h.bai);  // the camera sees a wider ground
         EXPECT_EQ(h.r.hub.Mapremake(), 0);
       }},
      {"32 with 1 in flight starts the range selection as outside flight", u"+fly=VF1",
       [](H& h) { h.r.Cmd(32, 1); },
       [](H& h) {
         EXPECT_EQ(h.Count("C112"), 1);
         EXPECT_TRUE(h.r.hub.FlightActive());
       }},
      {"32 with 0 outside flight zooms the map", nullptr,
       [](H& h) { h.r.Cmd(32, 0); },
       [](H& h) { EXPECT_LT(h.r.hub.mpmX().bai(), h.bai); }},
      {"the guide slider in flight sets the view offset, the map stays", u"+fly=VF1",
       [](H& h) {
         const int32_t x = h.r.hub.mpmX().sbnowx();
         h.r.hub.Sbmap_CS(u"change", 100, 10, 100, 50);
         EXPECT_EQ(h.r.hub.mpmX().sbnowx(), x);
         h.r.Cmd(22);
       },
       [](H& h) {
         // Vvsm 10 with pitch 0: the horizon a quarter down the picture.
         EXPECT_EQ(h.r.hub.mpmX().psyp(), hubtest::HubRig::H / 4);
         EXPECT_TRUE(h.r.host.errors().empty());
       }},
      {"the mouse in manual flight: press, drag, release", u"+fly=",
       [](H& h) {
         // The first argument is the phase: 0 press, 1 move, 2 release.
         h.r.Mouse(0, 200, 100);
         EXPECT_EQ(h.Count("C112"), 1);
         // The counts that follow then cover the drag and the release alone.
         h.r.host.clear();
         h.r.Mouse(1, 200, 200);  // the aircraft moves, the map is drawn at once
         EXPECT_EQ(h.r.hub.Mapremake(), 104);
         EXPECT_GE(h.Count("Rote2"), 1);
         h.r.Mouse(2, 200, 200);
       },
       [](H& h) {
         EXPECT_EQ(h.Count("C111"), 1);
         EXPECT_EQ(h.r.hub.Mapremake(), 104);
         EXPECT_EQ(h.r.pic.MousePointer(), platform::vbDefault);
       }},
      {"a camera that fails is reported as setzar and the drawing goes on", u"+fly=VF1",
       [](H& h) {
         h.r.hub.Sbmap_CS(u"change", 100, 32000, 100, 50);  // a horizon far off any picture
         h.r.Cmd(22);
       },
       [](H& h) {
         const auto errors = h.r.host.errors();
         ASSERT_FALSE(errors.empty());
         // Error 6 is Visual Basic's overflow. The horizon shifts by a fortieth of the height per
         // slider step, so 32000 steps make 800 picture heights, too much for a 16-bit row.
         EXPECT_EQ(errors[0], "E6:setzar");
         EXPECT_GE(h.Count("Sub1"), 1);
         EXPECT_TRUE(h.r.hub.FlightActive());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlightHub h;
    if (c.flight) h.Fly(c.flight);
    platform::TakeDialogRecords();
    // Clearing the log, the dialog records and the code here lets the checks see what act caused.
    // A command that does nothing then shows as code 0 and an empty log.
    h.r.host.clear();
    h.r.hub.setMapremake(0);
    c.act(h);
    c.check(h);
  }
}

// A start or an end goes on past a statement that fails: each failure is
// reported, the flight starts on code 20 with the map's view kept, and the
// end gives that view back.
TEST(FlightThroughTheHub, AFailingStatementDoesNotStopTheStartOrTheEnd) {
  FlightHub h;
  // A whole flight first, so that a saved view already exists; the changed scale and projection
  // below show whether the next start replaces it.
  h.Fly(u"+fly=VF1");
  h.r.Cmd(38);
  // A new map view, then a start whose host notice and settings both fail.
  h.r.hub.mpmX().setBai(900);
  h.r.hub.mpmX().setZuho(7);
  h.r.host.clear();
  // Stays set to the end of the test, so the notice fails at the start and again at the end. The
  // settings section is released before the end.
  h.r.host.throwOnCommand = 103;
  h.r.host.throwIniSection = "AIRP2";
  h.r.Cmd(34, -1, u"+fly=VF1");
  EXPECT_TRUE(h.r.hub.FlightActive());
  EXPECT_EQ(h.r.hub.Mapremake(), 20);
  // One entry for the host notice and one for the settings, both reported under the same routine
  // name.
  EXPECT_EQ(h.r.host.errors(), (std::vector<std::string>{"E5:z_JW_Fly_Make", "E5:z_JW_Fly_Make"}));
  h.r.host.throwIniSection.clear();
  h.r.Cmd(22);
  EXPECT_EQ(h.r.hub.mpmX().zuho(), 8);
  h.r.host.clear();
  h.r.Cmd(38);
  EXPECT_FALSE(h.r.hub.FlightActive());
  EXPECT_EQ(h.r.hub.Mapremake(), 114);
  // Clearing the host emptied its log but left throwOnCommand set, so the notice fails once more,
  // while the settings no longer do.
  EXPECT_EQ(h.r.host.errors(), (std::vector<std::string>{"E5:z_JW_Fly_Make"}));
  EXPECT_EQ(h.r.hub.mpmX().bai(), 900);  // the view of this start, not the first one's
  EXPECT_EQ(h.r.hub.mpmX().zuho(), 7);
}

}  // namespace
