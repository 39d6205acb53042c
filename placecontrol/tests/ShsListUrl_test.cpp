// zar:// list requests through the file load (request 63): what each form
// lists, under which title, and the redraw it asks for; the requests that
// fail and those that are no requests.
#include "placecontrol/ShsListUrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "placefiles/tests/ListFixture.h"
#include "placecontrol/CShsA.h"
#include "placeui/CShsList.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/MsgBox.h"
#include "runtime/Number.h"

namespace {

using placefiles::test::ItemSpec;
using placecontrol::CShsA;
using placestore::CShsData;
using runtime::ustring;

struct Host : CShsA::Events {
  std::vector<int16_t> remakes;
  std::vector<ustring> titles, errors;
  void SetMapremake(int16_t& dd) override { remakes.push_back(dd); }
  // Every group lies on map sheet 0, which is shown.
  void GetUsgsMinMax(int16_t& Min, int16_t& max) override { Min = 0, max = 0; }
  void InmapUsgs(int16_t uno, bool, bool& ret) override { ret = uno == 0; }
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    if (cmd == 101 && pval == 1) titles.push_back(pstr);
    if (cmd == 102) errors.push_back(runtime::CStr(pval) + u" " + pstr);
  }
};

// A built-in set of two groups: 13 東京都 (東京, 京都駅, 京橋) and 14 (横浜).
struct Rig {
  Rig() : form(u"frmHost"), lview(form, u"lvwList"), m(host) {
    platform::EnsureApplication();
    int32_t fonth = 12;
    m.Init0(nullptr, u"", nullptr, nullptr, &lview, nullptr, fonth, u"", u"", u"", u"");
    CShsData& s = *m.Slot(0);
    s.RedimPreserve_Ken(14);
    s.RedimPreserve_Shs(4);
    const ItemSpec items[] = {{u"東京", u"とうきょう", 28, 1, 1397667, 356894},
                              {u"京都駅", u"きょうとえき", 130, 1, 1357585, 349858},
                              {u"京橋", u"きょうばし", 130, 1, 1397700, 356770},
                              {u"横浜", u"よこはま", 28, 1, 1396380, 354437}};
    for (int32_t n = 1; n <= 4; ++n) {
      const ItemSpec& it = items[n - 1];
      s.setSno(n);
      s.setName(it.name), s.setYomi(it.yomi), s.setKubun(it.kind), s.setPlevel(it.level);
      s.setPx(it.x), s.setPy(it.y);
    }
    for (int16_t k = 1; k <= 14; ++k) {
      s.Let_KenStasno(k, k < 13 ? 1 : k == 13 ? 1 : 4);
      s.Let_KenEndsno(k, k < 13 ? 0 : k == 13 ? 3 : 4);
      s.Let_KenUsgsMap1(k, 1);
    }
    s.Let_GrpName(13, u"東京都");
    s.Let_GrpName(14, u"神奈川県");
    s.SetKs(1, 14, 0);
  }
  // Groups up to 1013, which holds 京都駅 and 京橋; 15..1012 (101 among
  // them) are empty.
  void WideGroups() {
    CShsData& s = *m.Slot(0);
    s.RedimPreserve_Ken(1013);
    for (int16_t k = 15; k <= 1013; ++k) {
      s.Let_KenStasno(k, k == 1013 ? 2 : 5);
      s.Let_KenEndsno(k, k == 1013 ? 3 : 4);
      s.Let_KenUsgsMap1(k, 1);
    }
    s.Let_GrpName(101, u"空");
    s.Let_GrpName(1013, u"京");
    s.SetKs(1, 1013, 0);
  }
  // The request as the host opens it; the listed item numbers.
  std::vector<int32_t> Open(const ustring& text) {
    int32_t pval = 0;
    ustring t = text;
    m.Command(63, pval, t);
    std::vector<int32_t> items;
    for (int32_t i = 0; i < m.List().ListSu(); ++i) items.push_back(m.List().Get_Itemno(i));
    return items;
  }
  platform::Form form;
  platform::ListView lview;
  Host host;
  CShsA m;
};

TEST(ShsListUrl, EachFormListsItsItems) {
  struct Case {
    const char* what;
    ustring text;
    std::vector<int32_t> items;
    ustring title;
    int16_t remake;
  };
  const Case cases[] = {
      {"a group", u"zar://+kno=013", {1, 2, 3}, u"東京都", 3},
      {"text before +kno= is ignored", u"zar://abc+kno=14", {4}, u"神奈川県", 3},
      {"+kno= wins over +sea=", u"zar://+sea=x+kno=14", {4}, u"神奈川県", 3},
      {"a word", u"zar://+sea=京", {2, 3}, u"zar://+sea=京", 109},
      {"the character before #FIF# goes with it", u"zar://+sea=京橋 #FIF#", {3}, u"zar://+sea=京橋 #FIF#", 109},
      {"...even when it is part of the word", u"zar://+sea=東京#FIF#", {1}, u"zar://+sea=東京#FIF#", 109},
      {"nearness, nearest first", u"zar://+near=35.4123,139.4600", {1, 3}, u"zar://+near=35.4123,139.4600", 109},
      {"an index, its prefix in any case", u"zar://+INDEX= よ ", {4}, u"zar://+INDEX= よ ", 109},
      {"a search that finds nothing still asks for a redraw", u"zar://+sea=ないもの", {}, u"zar://+sea=ないもの",
       109},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    std::vector<int32_t> got = r.Open(c.text);
    if (c.text.find(u"near") != ustring::npos) got.resize(std::min<size_t>(got.size(), 2));
    EXPECT_EQ(got, c.items);
    ASSERT_FALSE(r.host.titles.empty());
    EXPECT_EQ(r.host.titles.back(), c.title);
    EXPECT_EQ(r.host.remakes, std::vector<int16_t>{c.remake});
    EXPECT_EQ(r.m.OpenSetCount(), 0);
    EXPECT_TRUE(r.host.errors.empty());
  }
}

// The tree and the popups write a group number of four and more digits for
// groups from 1000 on: every digit counts, and what follows them does not.
TEST(ShsListUrl, AGroupNumberIsTheWholeRunOfDigits) {
  const struct {
    ustring text;
    std::vector<int32_t> items;
    ustring title;
  } cases[] = {
      {u"zar://京+kno=1013", {2, 3}, u"京"},
      {u"zar://+kno=01013", {2, 3}, u"京"},
      {u"zar://+kno=013+pal=2", {1, 2, 3}, u"東京都"},
      {u"zar://+kno=14x", {4}, u"神奈川県"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(runtime::ToUtf8(c.text));
    Rig r;
    r.WideGroups();
    EXPECT_EQ(r.Open(c.text), c.items);
    ASSERT_FALSE(r.host.titles.empty());
    EXPECT_EQ(r.host.titles.back(), c.title);
    EXPECT_TRUE(r.host.errors.empty());
  }
}

TEST(ShsListUrl, BrokenRequestsAreReportedAndChangeNothing) {
  for (const ustring text : {u"zar://+kno=ab", u"zar://+kno=99999", u"zar://+near=35.4", u"zar://+sea=#FIF#"}) {
    SCOPED_TRACE(runtime::ToUtf8(text));
    Rig r;
    EXPECT_TRUE(r.Open(text).empty());
    EXPECT_TRUE(r.host.remakes.empty());
    ASSERT_EQ(r.host.errors.size(), 1u);
    EXPECT_EQ(r.host.errors[0].substr(r.host.errors[0].find(u' ')), u" z_FileRead_main");
  }
}

TEST(ShsListUrl, OtherTextsAreNoRequests) {
  Rig r;
  r.Open(u"zar://+search=x");
  EXPECT_TRUE(r.host.remakes.empty());
  EXPECT_TRUE(r.host.titles.empty());
  // In capitals the scheme is a file name: a missing file, and no list.
  platform::ClearScriptedAnswers();
  platform::TakeDialogRecords();
  r.Open(u"ZAR://+index=あ");
  EXPECT_EQ(platform::TakeDialogRecords().size(), 1u);
  EXPECT_EQ(r.host.remakes, std::vector<int16_t>{109});
}

}  // namespace
