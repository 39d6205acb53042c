// The sky-view control through its dispatch interface, as a host sees it:
// the interface's rows, the members before and after start-up, the events
// during a drawing, the DDE members and the control's end. The composite
// control is the stand-in of FakeBox.h.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "FakeBox.h"
#include "hostapi/TelvarMxControl.h"
#include "platform/Dde.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "runtime/Error.h"
#include "sky/TelvarControl.h"

namespace {

namespace fs = std::filesystem;
using hostapi::TelvarControl;
using runtime::ustring;

// Returns the number of the runtime::Error that f throws, or 0 when it throws nothing; other
// exceptions pass on to gtest.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

struct Host : TelvarControl::Events {
  std::vector<int> cmds;
  void Command(int16_t cmd, int32_t, const ustring&) override { cmds.push_back(cmd); }
};

class TelvarControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path dir = sky_test::TestFolder("sky-control");
    // Set before the control is made, so that its settings go to this test's own folder.
    setenv("ZARVO_WINDIR", dir.c_str(), 1);
    sky_ = TelvarControl(platform::RefPtr<platform::DispatchObject>::Adopt(new sky::TelvarControl()));
    sky_.Connect(host_);
  }
  void Start() {
    runtime::Object *fm = &form_, *p1 = &pic1_, *p2 = &pic2_;
    sky_.Init1c(u"", u"zarvo.url", fm, p1, p2);
    EXPECT_EQ(fm, &form_);
    // Comes after Init1c, so these palette values replace any that the start-up stored under the
    // same keys.
    box_.log->ShowAll();
  }

  // The order of the members matters: the maker is in place before sky_ exists, and since members
  // are destroyed in reverse, sky_ goes first, while its host, form, pictures and maker are still
  // there.
  sky_test::ScopedFakeBox box_;
  Host host_;
  platform::Form form_{u"frmHost"};
  platform::PictureBox pic1_{form_, u"PicS1"}, pic2_{form_, u"PicS2"};
  TelvarControl sky_;
};

TEST(TelvarTable, TheInterfaceHas47MembersAndOneEvent) {
  const auto members = hostapi::TelvarMemberList();
  EXPECT_EQ(members.size(), 47u);
  std::set<platform::DispId> ids;
  for (const auto& m : members) ids.insert(m.id);
  EXPECT_EQ(ids.size(), 36u);  // 11 get/let pairs share their DISPIDs
  for (platform::DispId free : {0x60030021, 0x60030022, 0x60030023}) EXPECT_EQ(ids.count(free), 0u);
  // The set is sorted, so its first element is the lowest DISPID.
  EXPECT_EQ(*ids.begin(), 0x6003000F);  // Set_Pal, the first method
  const auto events = hostapi::TelvarEventList();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, 1);
  EXPECT_NO_THROW(platform::MemberTable{members});
}

TEST_F(TelvarControlTest, ModelMembersWorkBeforeStartUpTheOthersFail) {
  int32_t pval = 7;
  ustring pstr = u"x";
  EXPECT_EQ(sky_.Command(int16_t(55), pval, pstr), 0);
  EXPECT_EQ(pval, 7);
  ustring dir = u"a";
  sky_.Init1b(dir, nullptr, nullptr, nullptr);
  // Init1b alone must not reach the composite control.
  EXPECT_TRUE(box_.log->calls.empty());
  sky_.setYMD(45474);
  // A time of a day or more carries into the date: 1.25 on day 45474 reads back as day 45475 and
  // 0.25.
  sky_.setStime(1.25);
  EXPECT_EQ(sky_.YMD(), 45475);
  EXPECT_DOUBLE_EQ(sky_.Stime(), 0.25);
  int16_t a = 35, b = 10, c = 0, d = 139, e = 40, f = 0;
  sky_.SetPos(a, b, c, d, e, f);
  // Cleared so that the values checked below can only come from Getpos.
  a = b = c = d = e = f = 0;
  sky_.Getpos(a, b, c, d, e, f);
  EXPECT_EQ(a, 35);
  EXPECT_EQ(e, 40);
  EXPECT_EQ(ErrorOf([&] { sky_.StarMake(); }), runtime::ErrObjectNotSet);
  EXPECT_EQ(ErrorOf([&] { sky_.setPicNo(int16_t(1)); }), runtime::ErrObjectNotSet);
  // Objects of the wrong kind are refused.
  runtime::Object *fm = &pic1_, *p1 = &pic1_, *p2 = &pic2_;
  EXPECT_EQ(ErrorOf([&] { sky_.Init1c(u"", u"zarvo.url", fm, p1, p2); }), runtime::ErrTypeMismatch);
}

TEST_F(TelvarControlTest, AHostDrivesTheSky) {
  Start();
  EXPECT_TRUE(sky_.SeizaName());  // shown: True (-1)
  sky_.setSeizaName(false);
  EXPECT_FALSE(sky_.SeizaName());
  sky_.setStarName(int16_t(2));
  EXPECT_EQ(sky_.StarName(), 2);
  // Drops notices from the start-up, so that only those of StarMake are compared.
  host_.cmds.clear();
  sky_.setTimeZone(int16_t(1));
  sky_.setYMD(45474);
  sky_.setStime(0.5);
  sky_.StarMake();
  EXPECT_EQ(host_.cmds, (std::vector<int>{105, 106}));
  float xx = 60000, yy = 300000;
  sky_.SEKItoPXY(xx, yy);
  EXPECT_EQ(xx, -900);
  EXPECT_EQ(yy, -300);
  double ks = 0, hs = 0;
  sky_.SunMoonRaiseSet(int16_t(1), ks, hs);
  EXPECT_GT(ks, 0);
  int16_t mode = -1;
  // The zoom calls have no result to compare here; they only have to return without an error.
  sky_.KakuShuku(mode);
  sky_.KakuShuku2(int16_t(1), int16_t(1));
}

TEST_F(TelvarControlTest, DdeMembers) {
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path run = fs::temp_directory_path() / ("zarvo-sky-dde-" + std::to_string(getpid()));
  fs::create_directories(run);
  fs::permissions(run, fs::perms::owner_all);
  // Must be set before the link and the server are used, so that both look in the same private
  // folder.
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  platform::Label label(form_, u"lblIK");
  platform::DdeLabel link(label);
  sky_.DDE_Init_IK(&link);
  EXPECT_EQ(link.LinkTopic(), u"zarvo-oru|zarvo");
  EXPECT_EQ(link.LinkItem(), u"lblDDE_IK");
  EXPECT_FALSE(sky_.DDE_Modeset(&link).toBool());  // the main program is not running
  {
    // The server's name differs in case from the link topic zarvo-oru, so the match has to ignore
    // case.
    platform::DdeServer main(u"Zarvo-Oru", u"zarvo");
    main.SetItem(u"lblDDE_IK", u"N35.40'00,E139.45'00");
    EXPECT_TRUE(sky_.DDE_Modeset(&link).toBool());
    EXPECT_EQ(label.Caption(), u"N35.40'00,E139.45'00");
  }
  // The server went away with the block above, so this answer comes from the state of the link and
  // not from a new connection.
  EXPECT_TRUE(sky_.DDE_Modeset(&link).toBool());  // already linked: True at once
  // Something without link properties gets none and does not fail.
  EXPECT_NO_THROW(sky_.DDE_Init_IK(&label));
  EXPECT_FALSE(sky_.DDE_Modeset(&label).toBool());
  fs::remove_all(run);
}

TEST_F(TelvarControlTest, UnloadEndsTheEngine) {
  Start();
  sky_.setYMD(40000);
  sky_.Unload();
  EXPECT_EQ(ErrorOf([&] { sky_.StarMake(); }), runtime::ErrObjectNotSet);
  // YMD and Command work before the start-up but not after Unload, which also takes away the model
  // behind them.
  EXPECT_EQ(ErrorOf([&] { sky_.YMD(); }), runtime::ErrObjectNotSet);
  int32_t pval = 0;
  ustring pstr;
  EXPECT_EQ(ErrorOf([&] { sky_.Command(int16_t(1), pval, pstr); }), runtime::ErrObjectNotSet);
  // A second Unload must do nothing, since a host may call it again.
  EXPECT_NO_THROW(sky_.Unload());
}

}  // namespace
