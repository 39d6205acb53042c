// The view stamp in the bottom pixel row: written, read back into a
// projection, older versions, and pixels that are not quite pure.
#include "geo/CMpmF.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "geo/CLhtPic.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

using geo::CLhtPic;
using geo::CMpmF;

namespace {

// The index is the octal digit and the colour is 0xBBGGRR, so bit 0 of the digit is blue, bit 1
// green and bit 2 red: digit 6 is 0x00FFFF, red and green at full.
constexpr int32_t kPure[8] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The nine values as the pixels hold them, read by exact colour (-1 for a
// pixel that is no pure digit colour).
std::array<int64_t, 9> RawValues(const platform::Surface& s) {
  std::array<int64_t, 9> v{};
  const int y = s.PixelHeight() - 1;
  for (int i = 0; i < 9; ++i) {
    // The lowest digit lies leftmost in its group of ten pixels, so the walk runs from pixel 9
    // down. 130 is 202 octal: pixels 0 and 2 hold digit 2 and the other eight are black.
    for (int j = 9; j >= 0; --j) {
      const int32_t c = s.GetPixel(10 * i + j, y);
      int d = -1;
      for (int k = 0; k < 8; ++k)
        if (kPure[k] == c) d = k;
      // Stopping here keeps the -1 intact; another round would multiply it by 8 and add a digit,
      // hiding the bad pixel in an ordinary-looking number.
      if (d < 0) {
        v[i] = -1;
        break;
      }
      v[i] = v[i] * 8 + d;
    }
  }
  return v;
}

// Paints nine values as a stamp of any version would.
void PaintValues(platform::Surface& s, const std::array<int32_t, 9>& values) {
  const int y = s.PixelHeight() - 1;
  for (int i = 0; i < 9; ++i) {
    int32_t v = values[i];
    // Values must not be negative, since v % 8 indexes kPure. All ten digits are painted, leading
    // zeros as black, so nothing of an earlier stamp shows through.
    for (int j = 0; j < 10; ++j, v /= 8) s.SetPixel(10 * i + j, y, kPure[v % 8]);
  }
}

// Each test gets its own 200 by 150 pixel picture. The form is declared before the picture box,
// which is built on it and so has to be destroyed first.
struct Stamp : ::testing::Test {
  Stamp() : form(u"frmStamp"), pic(form, u"picMap") {
    platform::EnsureApplication();
    pic.setBorderStyle(0);
    pic.Move(0, 0, 200 * 15, 150 * 15);
    pic.setScaleMode(platform::vbPixels);
    // Mid-grey is none of the eight digit colours, so a pixel that the stamp fails to paint turns
    // up as -1 in RawValues.
    pic.setBackColor(0x808080);
  }
  // A projection with a view of its own, to see what a read changes.
  static CLhtPic Preset() {
    CLhtPic p;
    // The numbers differ from those the tests stamp, so a read that fails halfway and leaves some
    // values behind is noticed.
    p.Make_LpxProperty(0, 5, 11, 22, 333, 444, 5555, 30, 0, 15, 15, 0, 0, 0, 0);
    return p;
  }
  static void ExpectUnchanged(const CLhtPic& p) {
    EXPECT_EQ(p.psmx(), 11);
    EXPECT_EQ(p.psmy(), 22);
    EXPECT_EQ(p.zuho(), 5);
    EXPECT_EQ(p.sbnowx(), 333);
    EXPECT_EQ(p.sbnowy(), 444);
    EXPECT_EQ(p.bai(), 5555);
  }
  platform::Form form;
  platform::PictureBox pic;
  CMpmF stamp;
};

}  // namespace

TEST_F(Stamp, ValuesAsWrittenAndReadBackIntoAProjection) {
  const int32_t tpp = platform::Screen::TwipsPerPixelX();
  struct Case {
    int32_t psmx, psmy;
    int16_t zuho;
    int32_t x, y;
    float bai;
    int64_t stampedX, stampedY, stampedBai;
  };
  // The centre is stamped with offsets that keep it from going negative: 1397000 + 1800000 =
  // 3197000 and 356800 + 900000 = 1256800. 180 E stays at 3600000 and is not wrapped to 0.
  const Case cases[] = {
      {100, 75, 1, 1397000, 356800, 8680.5f, 3197000, 1256800, 8680},  // halves to even
      {100, 75, 12, 1800000, 900000, 100000, 3600000, 1800000, 100000},  // 180 E, 90 N
      {640, 480, 0, -1800000, -900000, 1.5f, 0, 0, 2},
      {3, 4, 10, -123456, 654321, 250, 1676544, 1554321, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    stamp.PutMappara(pic, c.psmx, c.psmy, c.zuho, c.x, c.y, c.bai);
    EXPECT_EQ(RawValues(pic), (std::array<int64_t, 9>{130, c.psmx, c.psmy, c.zuho, c.stampedX, c.stampedY,
                                                       c.stampedBai, tpp, 130}));
    CLhtPic read = Preset();
    ASSERT_TRUE(stamp.GetMappara(pic, read));
    EXPECT_EQ(read.psmx(), c.psmx);
    EXPECT_EQ(read.psmy(), c.psmy);
    EXPECT_EQ(read.zuho(), c.zuho);
    EXPECT_EQ(read.sbnowx(), c.stampedX - 1800000);
    EXPECT_EQ(read.sbnowy(), c.stampedY - 900000);
    // The fraction of the scale does not survive the stamp: 8680.5 comes back as 8680.
    EXPECT_EQ(read.bai(), static_cast<float>(c.stampedBai));
    EXPECT_EQ(read.houi(), 30);  // heading is not stamped

    // The projection is prepared for that view: it maps as one set up
    // directly with the same values.
    CLhtPic direct;
    direct.Make_LpxProperty(0, c.zuho, c.psmx, c.psmy, c.stampedX - 1800000, c.stampedY - 900000,
                            static_cast<float>(c.stampedBai), 30, 0, tpp, tpp, 0, 0, 0, 0);
    for (auto [dx, dy] : {std::pair{0, 0}, {1000, 500}, {-20000, 7000}}) {
      // LHTtoPICXY1 overwrites its arguments with the result, so each projection gets its own copy
      // of the point. Halving the latitude keeps the point short of the pole even when the centre
      // lies on it.
      int32_t ax = c.x + dx, ay = c.y / 2 + dy, bx = ax, by = ay;
      read.LHTtoPICXY1(ax, ay);
      direct.LHTtoPICXY1(bx, by);
      EXPECT_EQ(ax, bx);
      EXPECT_EQ(ay, by);
    }
  }
}

TEST_F(Stamp, ValuesBeyondWhatAStampHoldsAreBroughtIntoIt) {
  struct Case {
    const char* what;
    int32_t psmx;
    int16_t zuho;
    int32_t x, y;
    float bai;
    int64_t stampedPsmx, stampedZuho, stampedX, stampedY, stampedBai;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Longitude wraps by 3600000: -1900000 becomes 1700000, stamped as 3500000, and 7300000 less two
  // turns is 100000, stamped as 1900000. Latitude is clamped to 900000 either way. 3e9 is more
  // than ten octal digits can hold, 1073741823.
  const Case cases[] = {
      {"west of 180 W: a turn round", 5, 1, -1900000, 0, 10, 5, 1, 3500000, 900000, 10},
      {"two turns east", 5, 1, 7300000, 0, 10, 5, 1, 1900000, 900000, 10},
      {"beyond the poles: held there", 5, 1, 0, 950000, 10, 5, 1, 1800000, 1800000, 10},
      {"beyond the south pole", 5, 1, 0, -2000000, 10, 5, 1, 1800000, 0, 10},
      {"negative numbers and a scale that is no number", -4, -3, 0, 0, nan, 0, 0, 1800000, 900000, 0},
      {"a scale beyond the capacity", 5, 1, 0, 0, 3e9f, 5, 1, 1800000, 900000, CMpmF::kMaxValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stamp.PutMappara(pic, c.psmx, 75, c.zuho, c.x, c.y, c.bai);
    const auto v = RawValues(pic);
    EXPECT_EQ(v[0], 130);
    EXPECT_EQ(v[1], c.stampedPsmx);
    EXPECT_EQ(v[3], c.stampedZuho);
    EXPECT_EQ(v[4], c.stampedX);
    EXPECT_EQ(v[5], c.stampedY);
    EXPECT_EQ(v[6], c.stampedBai);
    EXPECT_EQ(v[8], 130);
  }
}

TEST_F(Stamp, OlderVersionsAndBrokenStamps) {
  const int32_t tppX = platform::Screen::TwipsPerPixelX();
  // Versions 128 and 129 repeat their number in value 7. Version 130 has the twips per pixel there
  // and repeats its number in value 8.
  struct Case {
    const char* what;
    std::array<int32_t, 9> values;
    bool found;
    int32_t x, y;
  };
  const Case cases[] = {
      {"version 128: centre as it is", {128, 100, 75, 5, 1397000, 356800, 2000, 128, 0}, true, 1397000, 356800},
      {"version 129: centre with offsets", {129, 100, 75, 5, 3197000, 1256800, 2000, 129, 0}, true, 1397000,
       356800},
      {"version 130 ignores value 7 as a marker", {130, 100, 75, 5, 3197000, 1256800, 2000, tppX, 130}, true,
       1397000, 356800},
      {"markers that disagree", {129, 100, 75, 5, 3197000, 1256800, 2000, 128, 0}, false, 0, 0},
      {"130 without its end marker", {130, 100, 75, 5, 3197000, 1256800, 2000, 130, 129}, false, 0, 0},
      {"no stamp at all", {0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pic.Cls();
    PaintValues(pic, c.values);
    CLhtPic read = Preset();
    EXPECT_EQ(stamp.GetMappara(pic, read), c.found);
    if (!c.found) {
      ExpectUnchanged(read);
      continue;
    }
    EXPECT_EQ(read.sbnowx(), c.x);
    EXPECT_EQ(read.sbnowy(), c.y);
    EXPECT_EQ(read.zuho(), 5);
    EXPECT_EQ(read.bai(), 2000);
  }
  // zuho takes the low 16 bits of its value.
  pic.Cls();
  PaintValues(pic, {130, 100, 75, 65536 + 7, 1800000, 900000, 100, tppX, 130});
  CLhtPic read;
  ASSERT_TRUE(stamp.GetMappara(pic, read));
  EXPECT_EQ(read.zuho(), 7);
}

TEST_F(Stamp, PixelsReadBySideOf128) {
  stamp.PutMappara(pic, 100, 75, 9, 1397000, 356800, 2000);
  const int y = pic.PixelHeight() - 1;
  // A display that keeps 255 as 248 and 0 as 7 still reads the same.
  for (int x = 0; x < 90; ++x) {
    const uint32_t c = static_cast<uint32_t>(pic.GetPixel(x, y));
    uint32_t weak = 0;
    // Each component is weakened by itself: 0xFF0000 becomes 0xF80707, which still has one
    // component above 128 and two below.
    for (int shift : {0, 8, 16}) weak |= (((c >> shift) & 0xFF) ? 248u : 7u) << shift;
    pic.SetPixel(x, y, static_cast<int32_t>(weak));
  }
  CLhtPic read;
  ASSERT_TRUE(stamp.GetMappara(pic, read));
  EXPECT_EQ(read.sbnowx(), 1397000);
  EXPECT_EQ(read.zuho(), 9);

  // A component of exactly 128 makes the digit 0: harmless on a 0 digit
  // (the top digits of the marker), fatal on the marker's lowest digit.
  stamp.PutMappara(pic, 100, 75, 9, 1397000, 356800, 2000);
  pic.SetPixel(9, y, 0x80FFFF);
  EXPECT_TRUE(stamp.GetMappara(pic, read));
  // The marker now reads 200 octal, which is 128, itself a known version. It is still refused,
  // because value 7 holds the twips per pixel and not a second 128.
  pic.SetPixel(0, y, 0xFFFF80);  // 130 = 202 octal: the 2 becomes 0
  EXPECT_FALSE(stamp.GetMappara(pic, read));
}

TEST_F(Stamp, OverdrawnOrNarrowPicturesReadAsNoStamp) {
  stamp.PutMappara(pic, 100, 75, 1, 1397000, 356800, 2000);
  pic.setAutoRedraw(true);
  // A red row is digit 4 throughout, so every value reads 4444444444 octal, or 613566756, which is
  // no version number.
  pic.Line(0, pic.ScaleHeight() - 1, pic.ScaleWidth(), pic.ScaleHeight() - 1, 0x0000FF);
  CLhtPic read = Preset();
  EXPECT_FALSE(stamp.GetMappara(pic, read));
  ExpectUnchanged(read);

  // Nine values of ten pixels need 90, so the last group is cut off after pixel 84. The digits of
  // 130 would still fit in pixels 80 to 82, yet the picture has to read as unstamped.
  pic.Move(0, 0, 85 * 15, 60 * 15);
  ASSERT_EQ(pic.PixelWidth(), 85);
  stamp.PutMappara(pic, 42, 30, 1, 1397000, 356800, 2000);
  EXPECT_FALSE(stamp.GetMappara(pic, read));
  ExpectUnchanged(read);
}

TEST_F(Stamp, ExactWhateverThePenAndScaleAndInThePersistentImage) {
  // Each setting would spoil a stamp drawn with the current pen: width 3 spills onto neighbouring
  // digits, Xor mixes with the background, and twips would put pixel positions in the wrong place.
  pic.setDrawWidth(3);
  pic.setDrawMode(platform::vbXorPen);
  pic.setScaleMode(platform::vbTwips);
  pic.setAutoRedraw(false);
  stamp.PutMappara(pic, 100, 75, 3, 1397000, 356800, 2000);
  // Stamping has to leave the caller's AutoRedraw setting as it was, although the stamp itself
  // ends up in the persistent image.
  EXPECT_FALSE(pic.AutoRedraw());
  EXPECT_EQ(RawValues(pic)[4], 3197000);

  // The stamp went into the persistent image, not just the screen.
  platform::Surface copy(pic.PixelWidth(), pic.PixelHeight());
  copy.setScaleMode(platform::vbPixels);
  copy.PaintPicture(pic.Image(), 0, 0);
  CLhtPic read;
  ASSERT_TRUE(stamp.GetMappara(copy, read));
  EXPECT_EQ(read.sbnowy(), 356800);
  pic.Cls();  // temporary drawing is cleared; the stamp stays
  EXPECT_TRUE(stamp.GetMappara(pic, read));
}
