// The main window's DDE labels: what a peer linking to them receives, and
// the poll of a stand-in bridge (what it hands to the composite control,
// what it echoes, what it never hands on).
#include "mainwindow/CZarDDE.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Settings_fixture.h"
#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/MsgBox.h"
#include "platform/Timer.h"
#include "runtime/Cp932.h"

namespace {

namespace fs = std::filesystem;
using runtime::ustring;

struct Labels : ::testing::Test {
  fs::path runtimeDir;
  void SetUp() override {
    OwnSettingsFolder();
    // Socket paths must stay short: a folder of its own right under /tmp.
    runtimeDir = fs::path("/tmp") / ("zdm-" + std::to_string(getpid()));
    fs::remove_all(runtimeDir);
    fs::create_directories(runtimeDir);
    fs::permissions(runtimeDir, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    platform::ClearScriptedAnswers();
  }
  void TearDown() override { fs::remove_all(runtimeDir); }
  static bool Pump(const std::function<bool()>& pred) {
    for (int i = 0; i < 400; ++i) {
      if (pred()) return true;
      platform::DoEvents();
      usleep(5000);
    }
    return pred();
  }
  platform::Form form{u"frmMap"};
};

TEST_F(Labels, PeersReceiveTheLabelsTexts) {
  CZarDDE dde(form, u"Zarvo-Oru");
  ASSERT_TRUE(dde.Serving());
  for (const char16_t* name : {u"lblDDE_IK", u"lblDDE_Shsno", u"lblDDE_IFret", u"lblDDE_IF"}) {
    platform::Control* c = form.FindControl(name);
    ASSERT_NE(c, nullptr) << runtime::ToUtf8(name);
    EXPECT_FALSE(c->Visible());
  }
  platform::DdeLink ik, code, echo;
  ASSERT_TRUE(ik.Open(u"zarvo-oru", u"zarvo", u"lblDDE_IK"));
  EXPECT_EQ(ik.Text(), u"");  // before any mouse move
  ASSERT_TRUE(code.Open(u"ZARVO-ORU", u"Zarvo", u"lbldde_shsno"));
  ASSERT_TRUE(echo.Open(u"zarvo-oru", u"zarvo", u"lbldde_ifret"));
  platform::DdeLink none;
  EXPECT_FALSE(none.Open(u"zarvo-oru", u"zarvo", u"lblDDE_IF"));  // a link, not an item

  dde.setik(u"N35.40'00,E139.45'00");
  EXPECT_TRUE(Pump([&] { return ik.Text() == u"N35.40'00,E139.45'00"; }));
  EXPECT_EQ(dde.lblDDE_IK.Caption(), u"N35.40'00,E139.45'00");
  const std::pair<int32_t, const char16_t*> codes[] = {{0, u"0"}, {-5, u"-5"}, {1312, u"1312"}};
  for (const auto& [value, text] : codes) {
    dde.setShsCode(value);
    EXPECT_TRUE(Pump([&] { return code.Text() == text; })) << value;
  }
  dde.setDifret(u"東京");
  EXPECT_TRUE(Pump([&] { return echo.Text() == u"東京"; }));

  // A second main window keeps its labels but serves nothing.
  platform::Form other(u"frmMap2");
  CZarDDE second(other, u"Zarvo-Oru");
  EXPECT_FALSE(second.Serving());
  second.setik(u"x");
  EXPECT_EQ(second.lblDDE_IK.Caption(), u"x");
}

TEST_F(Labels, ThePollTakesTheBridgesTextAndEchoesIt) {
  CZarDDE dde(form, u"Zarvo-Oru");
  std::vector<std::pair<int16_t, ustring>> sent;
  const CZarDDE::Send send = [&](int16_t cmd, const ustring& t) { sent.emplace_back(cmd, t); };

  // No bridge: the echo is emptied.
  dde.setDifret(u"old");
  dde.z_Dde_If(send);
  EXPECT_EQ(dde.lblDDE_IFret.Caption(), u"");
  EXPECT_EQ(dde.DifLinkmode(), 0);

  auto bridge = std::make_unique<platform::DdeServer>(u"ZARIF", u"zarvo");
  bridge->SetItem(u"lblShs", u"zar://富士山+sea=");
  dde.z_Dde_If(send);  // links, takes nothing yet
  EXPECT_EQ(dde.DifLinkmode(), 1);
  EXPECT_TRUE(sent.empty());
  dde.z_Dde_If(send);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::make_pair(int16_t(84), ustring(u"zar://富士山+sea=")));
  EXPECT_EQ(dde.lblDDE_IFret.Caption(), u"zar://富士山+sea=");
  dde.z_Dde_If(send);  // the same text again: nothing
  EXPECT_EQ(sent.size(), 1u);

  struct Case {
    const char16_t* text;
    int16_t cmd;  // 0: not handed on
  };
  const Case cases[] = {
      {u"N35.21.38E138.43.38", 6},
      {u"file:///home/list.zml", 84},
      {u"plug://onmap", 84},
      {u"niten 35.1 139.2", 0},
      {u"http://example.com/zar://x", 0},  // the desktop would open it
      {u"https://example.com/", 0},
  };
  for (const Case& c : cases) {
    sent.clear();
    bridge->SetItem(u"lblShs", c.text);
    ASSERT_TRUE(Pump([&] { return dde.Dif() == c.text; })) << runtime::ToUtf8(c.text);
    dde.z_Dde_If(send);
    if (c.cmd == 0) {
      EXPECT_TRUE(sent.empty()) << runtime::ToUtf8(c.text);
    } else {
      ASSERT_EQ(sent.size(), 1u) << runtime::ToUtf8(c.text);
      EXPECT_EQ(sent[0].first, c.cmd) << runtime::ToUtf8(c.text);
    }
    EXPECT_EQ(dde.lblDDE_IFret.Caption(), c.text);  // echoed either way
  }

  // The bridge ends: the link goes, the echo is emptied.
  bridge.reset();
  ASSERT_TRUE(Pump([&] {
    dde.z_Dde_If(send);
    return dde.DifLinkmode() == 0;
  }));
  EXPECT_EQ(dde.lblDDE_IFret.Caption(), u"");
  EXPECT_TRUE(platform::TakeDialogRecords().empty());  // no error reported
}

TEST_F(Labels, ASecondWindowServesOnceTheFirstHasEnded) {
  auto first = std::make_unique<CZarDDE>(form, u"Zarvo-Oru");
  platform::Form other(u"frmMap2");
  CZarDDE second(other, u"Zarvo-Oru");
  second.setik(u"N34.41'00,E135.30'00");
  EXPECT_FALSE(second.Serve());  // the first still holds the name
  first.reset();
  ASSERT_TRUE(second.Serve());
  EXPECT_TRUE(second.Serving());
  platform::DdeLink ik;
  ASSERT_TRUE(ik.Open(u"zarvo-oru", u"zarvo", u"lblDDE_IK"));
  EXPECT_EQ(ik.Text(), u"N34.41'00,E135.30'00");  // what its label held before
  second.setik(u"x");
  EXPECT_TRUE(Pump([&] { return ik.Text() == u"x"; }));
}

// The hand-on opens a modal dialog (the choice among several places) whose
// loop runs the window's timer, and so the poll, again.
struct Modal : platform::ControlEvents {
  platform::Form dialog{u"frmChoice"};
  platform::Timer tick{dialog, u"tmrTick"};
  std::function<void()> poll;
  int ticks = 0;
  Modal() {
    tick.setEvents(this);
    tick.setInterval(10);
  }
  ~Modal() override { tick.setEvents(nullptr); }
  void Show() {
    ticks = 0;
    tick.setEnabled(true);
    dialog.Show(platform::vbModal);
  }
  void Timer(platform::Control&) override {
    poll();
    if (++ticks == 5) {
      tick.setEnabled(false);
      dialog.Hide();
    }
  }
};

TEST_F(Labels, APollDuringTheHandOnsDialogHandsNothingOn) {
  CZarDDE dde(form, u"Zarvo-Oru");
  platform::DdeServer bridge(u"ZARIF", u"zarvo");
  bridge.SetItem(u"lblShs", u"大阪");
  Modal modal;
  std::vector<std::pair<int16_t, ustring>> sent;
  const CZarDDE::Send send = [&](int16_t cmd, const ustring& t) {
    sent.emplace_back(cmd, t);
    modal.Show();
  };
  modal.poll = [&] { dde.z_Dde_If(send); };
  dde.z_Dde_If(send);  // links
  ASSERT_EQ(dde.DifLinkmode(), 1);
  dde.z_Dde_If(send);
  EXPECT_EQ(modal.ticks, 5);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::make_pair(int16_t(6), ustring(u"大阪")));
  EXPECT_EQ(dde.lblDDE_IFret.Caption(), u"大阪");
  dde.z_Dde_If(send);  // taken: not again
  EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
