// Image lists: numbering and keys, the size the first image gives, and the
// mask colour left out where the images are shown.
#include "platform/ImageList.h"

#include <gtest/gtest.h>

#include <memory>

#include "CommonControls.h"
#include "platform/ImageList_p.h"

using namespace testing_controls;
using platform::Form;
using platform::ImageList;
using platform::Picture;

namespace {

class ImageListTest : public ControlTest {};

// Red sits in the low byte of these colours. This value has equal red and blue, so it reads the
// same in either byte order.
constexpr int32_t kMask = 0x800080;

TEST_F(ImageListTest, ImagesAreNumberedInOrderAndFoundByKey) {
  Form f(u"f");
  ImageList iml(f, u"imlItem");
  auto& images = iml.ListImages();
  images.Add(0, u"LI1", Framed(16, 16, 0xFF, kMask));
  images.Add(0, u"LI2", Framed(16, 16, 0xFF00, kMask));
  images.Add(0, u"", Framed(16, 16, 0xFF0000, kMask));
  // Index 0 appends, while any other index inserts at that place. The three earlier images
  // therefore move up by one, and LI1 goes from 1 to 2.
  images.Add(1, u"first", Framed(16, 16, 0, kMask));
  EXPECT_EQ(images.Count(), 4);
  EXPECT_EQ(images.Item(u"first").Index(), 1);
  EXPECT_EQ(images.Item(u"LI1").Index(), 2);
  EXPECT_EQ(images.Item(u"LI2").Index(), 3);
  EXPECT_EQ(images.Item(4).Key(), u"");
  // Image 3 is LI2 after the insertion. The point (5, 5) lies inside the frame, so it shows the
  // fill and not the mask colour.
  EXPECT_EQ(images.Item(3).Picture().PixelColor(5, 5), 0xFF00);
  images.Remove(u"first");
  EXPECT_EQ(images.Item(u"LI2").Index(), 2);

  struct Case {
    std::function<void()> call;
    int error;
  };
  // Three images remain, so Add at 5 and Item(4) fall just outside the list. The width of 32 is
  // refused only because the list is not empty: the same call succeeds after Clear below.
  const Case cases[] = {
      {[&] { images.Add(0, u"LI1", Framed(16, 16, 0, 0)); }, 35602},  // keys are unique
      {[&] { images.Add(5, u"x", Framed(16, 16, 0, 0)); }, 35600},
      {[&] { images.Add(0, u"x", Picture()); }, 380},
      {[&] { images.Item(0); }, 35600},
      {[&] { images.Item(4); }, 35600},
      {[&] { images.Item(u"li1"); }, 35601},  // letter case counts
      {[&] { images.Remove(u"nope"); }, 35601},
      {[&] { iml.setImageWidth(32); }, 35611},
      {[&] { iml.setImageHeight(-1); }, 380},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error);
  // A refused Add must leave nothing behind, so the count is still three after all the failures.
  EXPECT_EQ(images.Count(), 3);
  images.Clear();
  EXPECT_EQ(images.Count(), 0);
  iml.setImageWidth(32);  // an empty list takes any size
  EXPECT_EQ(iml.ImageWidth(), 32);
}

TEST_F(ImageListTest, TheFirstImageGivesTheSizeAndLaterOnesAreScaledToIt) {
  Form f(u"f");
  ImageList iml(f, u"iml");
  EXPECT_EQ(iml.ImageWidth(), 0);
  iml.ListImages().Add(0, u"a", Framed(16, 8, 0xFF, 0));
  EXPECT_EQ(iml.ImageWidth(), 16);
  EXPECT_EQ(iml.ImageHeight(), 8);
  // The image is 32 x 32 but the list was fixed at 16 x 8 by the first one. Frame and fill share
  // one colour here, so scaling cannot blend a different one into the pixel read below.
  const Picture& big = iml.ListImages().Add(0, u"b", Framed(32, 32, 0xFF00, 0xFF00)).Picture();
  EXPECT_EQ(big.PixelWidth(), 16);
  EXPECT_EQ(big.PixelHeight(), 8);
  EXPECT_EQ(big.PixelColor(8, 4), 0xFF00);
}

TEST_F(ImageListTest, TheMaskColourIsLeftOutWhereTheImageIsShown) {
  Form f(u"f");
  auto iml = std::make_unique<ImageList>(f, u"iml");
  EXPECT_EQ(iml->MaskColor(), 0xC0C0C0);
  EXPECT_TRUE(iml->UseMaskColor());
  iml->setMaskColor(kMask);
  iml->ListImages().Add(0, u"a", Framed(16, 16, 0xFF, kMask));
  platform::ImageListLink link;
  link.Set(iml.get());
  QImage shown = link.Pixmap(1).toImage();
  EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
  // The fill 0xFF is red in the low byte, while Qt keeps red in the high byte, hence qRgb(0xFF, 0,
  // 0).
  EXPECT_EQ(shown.pixel(5, 5), qRgb(0xFF, 0, 0));
  // The link is not set again after this. Its next Pixmap call must pick up the list's changed
  // setting by itself.
  iml->setUseMaskColor(false);
  shown = link.Pixmap(1).toImage();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(0x80, 0, 0x80));
  // Numbers start at 1 and the list holds one image, so 0 and 2 are both outside. The link answers
  // with a null pixmap where ListImages().Item would raise 35600.
  EXPECT_TRUE(link.Pixmap(0).isNull());
  EXPECT_TRUE(link.Pixmap(2).isNull());
  // A control whose list went first shows nothing rather than a lost list.
  iml.reset();
  // The link was never told to let go. It has to notice the list's destruction itself, or Get
  // would return a dangling pointer.
  EXPECT_EQ(link.Get(), nullptr);
  EXPECT_TRUE(link.Pixmap(1).isNull());
}

}  // namespace
