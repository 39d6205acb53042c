// The item image list: 33 pictures under their keys and numbers, all on the
// mask colour and each its own.
#include "placeui/CfmIml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "placeui/ItemImages.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Snapshot.h"
#include "runtime/Error.h"

namespace {

// Makes sure the platform's application exists before a test creates a form or a picture.
class CfmImlTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureApplication(); }
};

TEST_F(CfmImlTest, InitLoadsTheItemPicturesThenTheToolbarPictures) {
  platform::Form f(u"f");
  platform::ImageList iml(f, u"imlItem");
  // The loader is a temporary, gone after this statement, so the list has to hold the pictures by
  // itself.
  CfmIml().Init(iml);
  const auto& images = iml.ListImages();
  ASSERT_EQ(images.Count(), 33);
  EXPECT_EQ(images.Item(u"LI6").Index(), 6);
  // The 22 LI pictures come first, so TLn stands at 22 + n: TL1 at 23, TL11 at 33.
  EXPECT_EQ(images.Item(u"TL1").Index(), 23);
  EXPECT_EQ(images.Item(u"TL11").Index(), 33);
  EXPECT_EQ(images.Item(22).Key(), u"LI22");
  EXPECT_EQ(iml.ImageWidth(), 16);
  EXPECT_EQ(iml.ImageHeight(), 16);
  EXPECT_EQ(iml.MaskColor(), 0x800080);
  EXPECT_TRUE(iml.UseMaskColor());
  // Loading twice finds its keys taken.
  try {
    CfmIml().Init(iml);
    ADD_FAILURE() << "a second Init went through";
  } catch (const runtime::Error& e) {
    // 35602 is the error for a key that is already in the collection; the second run meets it
    // because the first run's pictures are still there.
    EXPECT_EQ(e.number, 35602);
  }
}

TEST_F(CfmImlTest, EveryPictureStandsOnTheMaskAndDiffersFromTheOthers) {
  std::set<std::vector<int32_t>> seen;
  for (int n = 1; n <= ItemImages::kCount; ++n) {
    const std::vector<int32_t> px = ItemImages::Pixels(n);
    ASSERT_EQ(px.size(), 256u) << n;
    int mask = 0, colours = 0;
    for (int32_t p : px) {
      if (p == ItemImages::kMaskColor)
        ++mask;
      else
        ++colours;
    }
    // Something to see, and background around it.
    EXPECT_GE(colours, 24) << n;
    EXPECT_GE(mask, 8) << n;
    // insert reports false when an equal pixel vector is already in the set, so each picture is
    // compared with all earlier ones.
    EXPECT_TRUE(seen.insert(px).second) << n << " is the same as an earlier picture";
  }
  // Numbers run from 1 to 33. Just outside that range the answer is an empty vector or key, not an
  // error.
  EXPECT_TRUE(ItemImages::Pixels(0).empty());
  EXPECT_TRUE(ItemImages::Pixels(34).empty());
  EXPECT_EQ(ItemImages::Key(34), u"");
}

// Set ZARVO_ITEM_IMAGES to a file name to get all pictures side by side,
// eight times their size, for looking at them.
TEST_F(CfmImlTest, ContactSheetOnRequest) {
  const char* out = std::getenv("ZARVO_ITEM_IMAGES");
  if (!out) GTEST_SKIP() << "ZARVO_ITEM_IMAGES not set";
  // A cell is 16 * 8 + 4 = 132 pixels with its gap, so 11 across and 3 down make a sheet of 1452
  // by 396 that holds all 33.
  constexpr int kZoom = 8, kCell = 16 * kZoom + 4, kPerRow = 11;
  const int w = kCell * kPerRow, h = kCell * 3;
  std::vector<int32_t> sheet(static_cast<size_t>(w) * h, 0xFFFFFF);
  for (int n = 1; n <= ItemImages::kCount; ++n) {
    const std::vector<int32_t> px = ItemImages::Pixels(n);
    // Picture 23 gives 22 % 11 = 0 and 22 / 11 = 2, so it starts the third row at 0, 264.
    const int ox = ((n - 1) % kPerRow) * kCell, oy = ((n - 1) / kPerRow) * kCell;
    for (int y = 0; y < 16 * kZoom; ++y)
      for (int x = 0; x < 16 * kZoom; ++x) {
        // The whole-number division repeats each source pixel over a block of 8 by 8.
        const int32_t p = px[static_cast<size_t>((y / kZoom) * 16 + x / kZoom)];
        // The mask is drawn light grey so that a picture's edge shows against the white gaps.
        sheet[static_cast<size_t>(oy + y) * w + ox + x] = p == ItemImages::kMaskColor ? 0xE0E0E0 : p;
      }
  }
  platform::SavePng(platform::Picture::FromPixels(w, h, sheet.data()), runtime::ustring(out, out + strlen(out)));
}

}  // namespace
