// The writer's files read back through the place-name store's reader.
#include "tools/mkdata/GazetteerCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/Application.h"

namespace fs = std::filesystem;
using namespace mkdata;

namespace {

// The process id in the folder name keeps test processes that run side by side out of each other's
// files.
struct Folder : ::testing::Test {
  Folder() : root(fs::temp_directory_path() / ("zvgazcheck-" + std::to_string(::getpid()))) {
    platform::EnsureApplication();
    fs::create_directories(root / "pname");
  }
  ~Folder() override { fs::remove_all(root); }
  fs::path root;
};

// Adds n point items and, if asked, one line item of three points. With 東京都 in front, the name
// takes 34 bytes in CP932, so it is cut to the 32-byte field and the check has to accept the cut
// form.
void Fill(GazetteerFile& f, const std::u16string& name, int n, bool line) {
  GazGroup& g = f.AddGroup(name, u"分類");
  for (int i = 0; i < n; ++i)
    g.items.push_back({name + u"地名とても長い名前の場所です", u"よみ", 1390000 + i, 350000 - i, 28, 3, 2, 13101});
  if (line) f.AddLine(g, {u"川", u"かわ", 0, 0, 201, 1, 0, 0}, {{1, 2}, {3, 4}, {5, 6}});
  f.AddGroup(u"空", u"");  // empty: left out of the file
}

}  // namespace

TEST_F(Folder, EveryGroupItemAndPointReadsBack) {
  GazetteerFile map(u"海と自然"), japan(u"日本"), world(u"世界");
  Fill(map, u"海", 2, false);
  Fill(japan, u"東京都", 301, true);
  Fill(world, u"国", 3, true);
  map.Write(root / "pname" / "map1.dat");
  japan.Write(root / "pname" / "japan1.dat");
  world.Write(root / "pname" / "world1.dat");
  GazetteerCounts c;
  EXPECT_EQ(CheckGazetteer(root, {&map, &japan, &world}, c), "");
  EXPECT_EQ(c.answer, -1);
  EXPECT_EQ(c.groups, 3);
  // Each line item counts as an item too: 301 + 1 in the Japan file, which passes the 300 items of
  // one block, and 3 + 1 in the world file.
  EXPECT_EQ(c.items, 2 + 302 + 4);
  EXPECT_EQ(c.linePoints, 6);

  // A byte changed in a name is found.
  std::string bytes = japan.Bytes();
  // Skips the 24000-byte header block and five 80-byte items, counted from 0, to the second byte
  // of the name.
  bytes[24000 + 80 * 5 + 1] ^= 1;
  std::ofstream(root / "pname" / "japan1.dat", std::ios::binary) << bytes;
  EXPECT_NE(CheckGazetteer(root, {&map, &japan, &world}, c).find("item 5: name"), std::string::npos);
}
