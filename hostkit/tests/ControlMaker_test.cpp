// Where the hosts' hidden forms get their controls: the class factory, or a
// maker a test puts in its place.
#include "hostkit/ControlMaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/Error.h"

namespace {

int ErrorOf(runtime::ustring_view className) {
  try {
    hostkit::MakeControl(className);
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

TEST(ControlMaker, AMakerStandsInForTheFactoryUntilItIsEmptied) {
  // No library beside the tests provides this class: the factory's 429.
  EXPECT_EQ(ErrorOf(u"ZarvoAbsent.Control"), 429);

  std::vector<runtime::ustring> asked;
  hostkit::SetControlMaker([&](runtime::ustring_view name) {
    asked.emplace_back(name);
    return platform::RefPtr<platform::DispatchObject>();
  });
  EXPECT_EQ(ErrorOf(u"ZarvoAbsent.Control"), 0);
  EXPECT_EQ(ErrorOf(u"ZarvoGn.ZarvoGnControl"), 0);
  EXPECT_EQ(asked, (std::vector<runtime::ustring>{u"ZarvoAbsent.Control", u"ZarvoGn.ZarvoGnControl"}));

  hostkit::SetControlMaker({});
  EXPECT_EQ(ErrorOf(u"ZarvoAbsent.Control"), 429);
  EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
