// The position dialog driven offscreen: by degrees and minutes, by a place
// name the host answers, and by bearing and distance from the start.
#include "mapextras/CDirDisM.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DialogPerson.h"
#include "geo/CKyoho.h"
#include "geo/CZahyo.h"
#include "platform/Keys.h"
#include "platform/MsgBox.h"
#include "platform/UserInput.h"
#include "runtime/Cp932.h"
#include "runtime/Number.h"

namespace {

using mapextras::CDirDisM;
using mapextras::frmDirDisM;
using runtime::ustring;

// Stands in for the host. A test sets its fields before the dialog opens, or changes them while it
// is up, and positions logs the order of the window place calls.
struct Hub : mapengine::CDirDisM::Events {
  int16_t mile = 0, shown = 1;
  bool found = false;
  ustring name;
  int32_t x = 0, y = 0;
  std::vector<ustring> positions;
  void GetShs(ustring& sname, int32_t& px, int32_t& py, bool& ok) override {
    ok = found;
    // When nothing is found, the name and coordinates stay as the dialog passed them; only ok is
    // answered.
    if (!found) return;
    sname = name;
    px = x;
    py = y;
  }
  void GetStatus(int16_t& m, int16_t& s) override {
    m = mile;
    s = shown;
  }
  void IniGetForm(platform::Form*, ustring& n, int32_t&, int32_t&, int32_t&, int32_t&) override {
    positions.push_back(u"get " + n);
  }
  void IniPutForm(platform::Form*, ustring& n) override { positions.push_back(u"put " + n); }
};

class PositionDialog : public ::testing::Test {
 protected:
  // The texts belong to the form class, not to one dialog, so they are dropped before each test to
  // keep the tests independent of their order.
  PositionDialog() { frmDirDisM::ForgetLastTexts(); }
  Hub hub;
  CDirDisM dd{hub};
  // Show blocks while the dialog is up, so the person is set up first and runs act on the form
  // meanwhile. The form is fetched through a lambda, when it is needed. Positions count 10000 to
  // the degree: the default start is 139.70 E, 35.68 N, or 35 degrees 40 minutes 48 seconds north.
  bool Show(std::function<void(frmDirDisM&)> act, int32_t x = 1397000, int32_t y = 356800) {
    extrastest::Person<frmDirDisM> person([this] { return dd.Dialog(); }, std::move(act));
    return dd.Show(x, y, u"IPAゴシック", 9, 128);
  }
  static void Type(platform::TextBox& box, const ustring& text) {
    box.SetFocus();
    // Replaces the whole text in one change, not key by key.
    box.setText(text);
  }
};

TEST_F(PositionDialog, OpensOnTheStartInBothSetsAndOkAnswersIt) {
  ustring lat0, lon0, lat1, bearing, distance, caption;
  const bool ok = Show([&](frmDirDisM& f) {
    lat0 = f.lblNs(0).Caption() + f.txtIk(0).Text() + u"." + f.txtIk(1).Text() + u"'" + f.txtIk(2).Text();
    lon0 = f.lblNs(1).Caption() + f.txtIk(3).Text() + u"." + f.txtIk(4).Text() + u"'" + f.txtIk(5).Text();
    lat1 = f.lblNs(2).Caption() + f.txtIk(6).Text();
    bearing = f.txt1(0).Text();
    distance = f.txt1(1).Text();
    caption = f.Caption();
    f.cmdB(0).Press();
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(caption, u"緯度経度設定");
  EXPECT_EQ(lat0, geo::CZahyo::FormIdoNS(356800, 1));
  EXPECT_EQ(lon0, geo::CZahyo::FormKdoEW(1397000, 1));
  EXPECT_EQ(lat1, u"N35");
  EXPECT_EQ(bearing, u"000.0");
  EXPECT_EQ(distance, u"0");
  // To the nearest second of arc.
  EXPECT_NEAR(dd.tpx().toDouble(), 1397000, 1.4);
  // A second of arc is 10000 / 3600 = 2.78 units, so rounding to whole seconds moves the answer by
  // at most 1.39.
  EXPECT_NEAR(dd.tpy().toDouble(), 356800, 1.4);
  EXPECT_EQ(dd.ShsName(), u"");
  EXPECT_EQ(hub.positions, (std::vector<ustring>{u"get DDM", u"put DDM"}));
}

TEST_F(PositionDialog, DegreesAndMinutesAreTyped) {
  ustring refused, left;
  Show([&](frmDirDisM& f) {
    Type(f.txtIk(0), u"35");
    Type(f.txtIk(1), u"30");
    Type(f.txtIk(2), u"45");
    Type(f.txtIk(1), u"301");  // a third digit is refused
    refused = f.txtIk(1).Text();
    Type(f.txtIk(3), u"1395");  // a fourth, too
    Type(f.txtIk(4), u"5");
    f.txtIk(4).Events()->LostFocus(f.txtIk(4));  // leaving writes two digits
    left = f.txtIk(4).Text();
    // Starts from a known letter, so that one click must give S.
    f.lblNs(0).setCaption(u"N");
    platform::Control& lbl = f.lblNs(0);
    lbl.Events()->Click(lbl);  // N becomes S; nothing moves yet
    f.cmdB(0).Press();
  });
  EXPECT_EQ(refused, u"30");
  EXPECT_EQ(left, u"05");
  // 35.3045 packs degrees, minutes and seconds: 35 + 30/60 + 45/3600 = 35.5125 degrees, or about
  // -355125 units once south.
  EXPECT_NEAR(dd.tpy().toDouble(), -geo::CZahyo::HTtoLHT(35.3045f), 1);
  // The longitude's seconds are never typed, so the answer need only lie within the minute from
  // 139.05 to 139.06.
  EXPECT_GE(dd.tpx().toDouble(), geo::CZahyo::HTtoLHT(139.05f));
  EXPECT_LT(dd.tpx().toDouble(), geo::CZahyo::HTtoLHT(139.06f));
}

TEST_F(PositionDialog, APlaceNameTheHostFindsEndsTheDialog) {
  hub.found = false;
  bool stayed = false;
  Show([&](frmDirDisM& f) {
    f.cmdB(2).Press();  // nothing found: the dialog stays
    stayed = f.Visible();
    // The host's answer changes while the dialog is still open, so the same button first fails and
    // then succeeds.
    hub.found = true;
    hub.name = u"大阪";
    hub.x = 1355000;
    hub.y = 346900;
    f.cmdB(2).Press();
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(dd.tpx().toDouble(), 1355000);
  EXPECT_EQ(dd.tpy().toDouble(), 346900);
  EXPECT_EQ(dd.ShsName(), u"大阪");
}

TEST_F(PositionDialog, BearingAndDistanceFromTheStart) {
  ustring bearing, distance;
  Show([&](frmDirDisM& f) {
    Type(f.txt1(1), u"90");  // 90 km due north
    // 90 km north is about 36 degrees 29 minutes. Changing only the degrees to 35 leaves the
    // minutes, which puts the position some 21 km south of the start, hence bearing 180.
    Type(f.txtIk(0), u"35");  // then the position's degrees: bearing and distance again
    bearing = f.txt1(0).Text();
    distance = f.txt1(1).Text();
    // The distance just worked out stays in its box, so the position swings from south to east at
    // the same range.
    Type(f.txt1(0), u"90");  // due east now
    f.cmdB(0).Press();
  });
  EXPECT_EQ(bearing, u"180");
  EXPECT_FALSE(distance.empty());
  double km = 0, az = 0;
  geo::CKyoho::GetKyoriHoui(1397000, 356800, runtime::CLng(dd.tpx().toDouble()),
                            runtime::CLng(dd.tpy().toDouble()), km, az);
  EXPECT_NEAR(az, 90, 1);
  EXPECT_NEAR(km, runtime::Val(distance), 1.5);
}

TEST_F(PositionDialog, MilesAndThePartShownOrNot) {
  // Must be set before the dialog opens, as the label is read first thing.
  hub.mile = 1;
  ustring label;
  float shownHeight = 0, hiddenHeight = 0;
  bool visibleAfter = true;
  Show([&](frmDirDisM& f) {
    label = f.lbl1(1).Caption();
    Type(f.txt1(1), u"10");  // 10 nautical miles north
    shownHeight = f.Height();
    f.cmdB(3).Press();
    hiddenHeight = f.Height();
    visibleAfter = f.txt1(0).Visible();
    // The second press brings the part back; the 10 miles typed before must survive both presses.
    f.cmdB(3).Press();
    f.cmdB(0).Press();
  });
  EXPECT_EQ(label, u"距離(mile)");
  EXPECT_LT(hiddenHeight, shownHeight);
  EXPECT_FALSE(visibleAfter);
  double km = 0, az = 0;
  geo::CKyoho::GetKyoriHoui(1397000, 356800, runtime::CLng(dd.tpx().toDouble()),
                            runtime::CLng(dd.tpy().toDouble()), km, az);
  // 10 nautical miles of 1.852 km each.
  EXPECT_NEAR(km, 18.52, 0.1);
}

// Typed through the boxes, then OK: a position past a pole or beyond the
// date line is refused with a message and the dialog stays for a mend.
TEST_F(PositionDialog, OkRefusesALatitudeOrLongitudeOutOfRange) {
  // The limits themselves are accepted. Minutes count toward the limit: 89 degrees 99 minutes is
  // 89 + 99/60 = 90.65, so it is refused although its degrees are below 90.
  struct Case {
    const char16_t *ns, *latDeg, *latMin, *ew, *lonDeg;
    bool accepted;
    const char16_t* message;
  } cases[] = {
      {u"N", u"99", u"00", u"E", u"139", false, u"緯度は90度以内で入力してください。"},
      {u"S", u"90", u"30", u"E", u"139", false, u"緯度は90度以内で入力してください。"},
      {u"N", u"89", u"99", u"E", u"139", false, u"緯度は90度以内で入力してください。"},
      {u"N", u"35", u"00", u"E", u"181", false, u"経度は180度以内で入力してください。"},
      {u"N", u"35", u"00", u"W", u"999", false, u"経度は180度以内で入力してください。"},
      {u"N", u"90", u"00", u"E", u"180", true, nullptr},
      {u"S", u"90", u"00", u"W", u"180", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(runtime::ToUtf8(ustring(c.ns) + c.latDeg + u"." + c.latMin + u" " + c.ew + c.lonDeg));
    // Throws away earlier message records, so the single one expected below belongs to this row.
    platform::TakeDialogRecords();
    bool stayed = false;
    const bool ok = Show([&](frmDirDisM& f) {
      namespace In = platform::UserInput;
      // The person's own clicks, keys and Enter.
      auto type = [&](platform::TextBox& box, const char16_t* text) {
        box.SetFocus();
        // Selects the old text so that the keys replace it; otherwise they would add to digits
        // already there.
        box.setSelStart(0);
        box.setSelLength(runtime::Len(box.Text()));
        In::Type(box, text);
      };
      // Two clicks at most: if the letter never matches, the loop still ends and the checks below
      // decide.
      for (int i = 0; i < 2 && f.lblNs(0).Caption() != c.ns; ++i) In::Click(f.lblNs(0), 2, 2);
      for (int i = 0; i < 2 && f.lblNs(1).Caption() != c.ew; ++i) In::Click(f.lblNs(1), 2, 2);
      type(f.txtIk(0), c.latDeg);
      type(f.txtIk(1), c.latMin);
      type(f.txtIk(2), u"00");
      type(f.txtIk(3), c.lonDeg);
      type(f.txtIk(4), u"00");
      type(f.txtIk(5), u"00");
      In::KeyAtFocus(f, platform::vbKeyReturn);
      stayed = f.Visible();
      // A refused row leaves the dialog up, so Cancel must close it or Show would not return. That
      // also makes Show answer false, matching accepted.
      if (stayed) f.cmdB(1).Press();
    });
    const auto records = platform::TakeDialogRecords();
    EXPECT_EQ(ok, c.accepted);
    EXPECT_EQ(stayed, !c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(records.empty());
      // The accepted rows lie on the limits, north-east and south-west, so the size alone is
      // compared.
      EXPECT_EQ(std::abs(dd.tpy().toDouble()), 900000);
      EXPECT_EQ(std::abs(dd.tpx().toDouble()), 1800000);
    } else {
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0].prompt, c.message);
      EXPECT_EQ(records[0].title, u"緯度経度設定");
    }
  }
}

TEST_F(PositionDialog, CancelAnswersFalse) {
  EXPECT_FALSE(Show([](frmDirDisM& f) { f.cmdB(1).Press(); }));
}

}  // namespace
