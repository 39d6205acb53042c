// The place-name manager's dialogs keep their window place through the
// host: a place beyond 16 bits (40,500 and 35,100 twips from the screen's
// corner) is stored when the dialog closes and comes back when it opens
// again, each dialog opened and closed through its own path (the item
// editing's property dialog, the name search's choice dialog). The
// offscreen desktop is one screen of 3,840 x 3,000 pixels, so that the
// property dialog, which pulls itself back over the screen's right and
// bottom edges, may stand there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "hostapi/tests/KeepsPlaces.h"
#include "placecontrol/CShsA.h"
#include "placeui/CShsAEdit.h"
#include "placeui/frmItem.h"
#include "placeui/frmShssel.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace {

using placecontrol::CShsA;
using placestore::CShsData;
using runtime::ustring;

// Before the application starts: the offscreen desktop's one large screen,
// described in a file of its own that goes when the program ends.
struct LargeScreen {
  std::filesystem::path file;
  LargeScreen() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && std::string(qpa) != "offscreen") return;
    file = std::filesystem::temp_directory_path() /
           ("zarvo-formplace-screen-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 3840, "height": 3000,)"
                        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.string()).c_str(), 1);
  }
  ~LargeScreen() {
    std::error_code ec;
    if (!file.empty()) std::filesystem::remove(file, ec);
  }
} kLargeScreen;

// Items 1.. of one group, named as given.
void Fill(CShsData& s, const std::vector<ustring>& names) {
  const int16_t k = s.Tagno() == 0 ? 1 : 0;
  const auto n = static_cast<int32_t>(names.size());
  s.RedimPreserve_Shs(n);
  s.RedimPreserve_Ken(1);
  s.Let_GrpName(k, u"G");
  s.Let_KenStasno(k, 1);
  for (int32_t i = 1; i <= n; ++i) {
    s.setSno(i);
    s.setName(names[static_cast<size_t>(i - 1)]);
    s.setKubun(120);
    s.setPlevel(1);
    s.setPx(1396000 + i), s.setPy(354000 + i);
  }
  s.Let_KenEndsno(k, n);
  s.Let_GrpInmap(k, true);
  s.SetKs(k, k, 0);
}

// Acts once on the first shown dialog of its kind, from a timer step, as a
// person would: what the dialog showed is kept, then the act closes it.
struct Person : platform::ControlEvents {
  platform::Form owner{u"frmPerson"};
  platform::Timer timer{owner, u"tmrPerson"};
  std::function<platform::Form*()> find;
  std::function<void(platform::Form&)> act;
  std::vector<int32_t> seen;  // left, top, width, height when it was found
  Person() {
    timer.setEvents(this);
    timer.setInterval(10);
  }
  ~Person() override { timer.setEvents(nullptr); }
  void Timer(platform::Control&) override {
    platform::Form* d = find();
    if (!d) return;
    timer.setEnabled(false);
    seen = {int32_t(d->Left()), int32_t(d->Top()), int32_t(d->Width()), int32_t(d->Height())};
    act(*d);
  }
};

template <class F>
platform::Form* Shown() {
  for (platform::Form* f : platform::Form::Forms())
    if (auto* d = dynamic_cast<F*>(f); d && d->Visible()) return d;
  return nullptr;
}

struct Rig {
  Rig() : m(host) {
    platform::EnsureApplication();
    int32_t fonth = 12;
    m.Init0(nullptr, u"", nullptr, nullptr, nullptr, nullptr, fonth, u"", u"", u"", u"");
    Fill(*m.Slot(0), {u"港区", u"港", u"新宿区"});
    CShsData& user = *m.Slot(m.Sx_Alloc());
    Fill(user, {u"富士山"});
    m.Select(1, 1, 0);
  }
  fixture::KeepsPlaces<CShsA::Events> host;
  CShsA m;
};

struct Dialog {
  const char* what;
  ustring name;  // the place's name with the host
  int32_t left, top;  // whole pixels
  std::function<platform::Form*()> find;
  std::function<void(platform::Form&)> close;
  std::function<void(CShsA&)> open;
};

TEST(FormPlace, APlaceBeyond16BitsSurvivesClosingAndOpeningEveryDialog) {
  const Dialog dialogs[] = {
      {"the item's property dialog", u"Opt", 40500, 35100,
       [] {
         auto* d = dynamic_cast<placeui::frmItem*>(Shown<placeui::frmItem>());
         return d && d->Ready() ? d : nullptr;
       },
       [](platform::Form& d) { static_cast<placeui::frmItem&>(d).cmdB(1).setValue(true); },
       [](CShsA& m) { m.Editor().ItemProperty(); }},
      {"the name search's choice dialog", u"Shssel", 40500, 35100, [] { return Shown<placeui::frmShssel>(); },
       [](platform::Form& d) { d.Unload(); },
       [](CShsA& m) {
         ustring name;
         int32_t x = 0, y = 0, item = 0;
         int16_t slot = 0;
         m.Shs_Search(u"港", name, x, y, slot, item);  // two matches: the dialog
       }},
  };
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.what);
    const int32_t left = d.left, top = d.top;
    Rig r;
    int32_t width = 0, height = 0;
    {
      Person person;
      person.find = d.find;
      person.act = [&](platform::Form& f) {
        width = int32_t(f.Width()), height = int32_t(f.Height());
        f.Move(float(left), float(top), f.Width(), f.Height());
        d.close(f);
      };
      d.open(r.m);
      ASSERT_EQ(person.seen.size(), 4u) << "the dialog did not open";
    }
    ASSERT_EQ(r.host.places.count(d.name), 1u);
    EXPECT_EQ(r.host.places[d.name], (fixture::KeepsPlaces<CShsA::Events>::Place{left, top, width, height}));

    Person again;
    again.find = d.find;
    again.act = d.close;
    d.open(r.m);
    EXPECT_EQ(r.host.asked[d.name], 2);
    EXPECT_EQ(again.seen, (std::vector<int32_t>{left, top, width, height}));
  }
}

}  // namespace
