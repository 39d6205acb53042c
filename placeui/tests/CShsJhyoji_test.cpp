// The information pane painted offscreen: paragraphs, wrapping at any
// character, the scroll value and the reported height.
#include "placeui/CShsJhyoji.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ShsFixture.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/Snapshot.h"
#include "runtime/Cp932.h"

using fixture::Grp;
using fixture::It;
using placeui::CShsJhyoji;

namespace {

class InfoPane : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Move(0, 0, 6000, 6000);
    pic.setScaleMode(platform::vbPixels);
    pic.setBorderStyle(0);
    pic.setAutoRedraw(true);
    pic.setBackColor(0xFFFFFF);
    pic.Move(0, 0, 200 * 15, 150 * 15);
    store = &slots.Put(1, {Grp{u"l", {It{u"a"}, It{u"b"}, It{u"c"}, It{u"d"}}}});
    store->Set_Johostr(1, u"<A HREF=x>a</A>abc<BR>def");
    store->Set_Johostr(2, u"<A>x</A>a<BR><BR>b");
    store->Set_Johostr(3, u"<A>x</A>" + runtime::ustring(60, u'あ'));
    th = pic.TextHeight(u"88");
    top = std::floor(th / 2);
  }
  int16_t Paint(int32_t item, int32_t& old, int16_t& scroll) {
    int16_t height = -1;
    CShsJhyoji().ShsJohoHyoji(item, &pic, old, store, scroll, height);
    return height;
  }
  // The first pixel row holding black, or -1.
  int FirstInkRow() const {
    for (int y = 0; y < pic.PixelHeight(); ++y)
      for (int x = 0; x < pic.PixelWidth(); ++x)
        if (pic.GetPixel(x, y) == 0) return y;
    return -1;
  }

  platform::Form form{u"frmHost"};
  platform::PictureBox pic{form, u"picJoho"};
  fixture::Slots slots;
  placestore::CShsData* store = nullptr;
  double th = 0, top = 0;
};

TEST_F(InfoPane, LinesAndHeight) {
  int32_t old = 0;
  int16_t scroll = 0;
  EXPECT_EQ(Paint(1, old, scroll), top + 3 * th);  // "abc", "def", one th more
  EXPECT_EQ(old, 1);
  EXPECT_EQ(Paint(2, old, scroll), top + 3 * th);  // no blank line between a and b
  EXPECT_EQ(Paint(4, old, scroll), top + th);      // no text: the pane stays empty
  EXPECT_EQ(FirstInkRow(), -1);
  // Sixty kana are broken inside the word, more lines in a narrower pane.
  const int16_t wide = Paint(3, old, scroll);
  pic.Move(0, 0, 100 * 15, 150 * 15);
  const int16_t narrow = Paint(3, old, scroll);
  EXPECT_GT(wide, top + 2 * th);
  EXPECT_GT(narrow, wide);
  // Narrower than one character and the margins: one character a line.
  pic.Move(0, 0, 4 * 15, 150 * 15);
  EXPECT_EQ(Paint(3, old, scroll), static_cast<int16_t>(std::nearbyint(top + 61 * th)));
}

TEST_F(InfoPane, ScrollValueShiftsTheTextAndANewItemStartsAtTheTop) {
  int32_t old = 0;
  int16_t scroll = 0;
  const int16_t height = Paint(1, old, scroll);
  ASSERT_GE(FirstInkRow(), 0);
  const platform::Picture before = pic.Image();
  scroll = static_cast<int16_t>(th);
  EXPECT_EQ(Paint(1, old, scroll), height);  // the height does not depend on it
  EXPECT_EQ(scroll, th);
  // Everything stands th higher: row r now shows what row r + th showed.
  platform::PictureBox was(form, u"picWas");
  was.setScaleMode(platform::vbPixels);
  was.setBorderStyle(0);
  was.setAutoRedraw(true);
  was.Move(0, 0, pic.Width(), pic.Height());
  was.PaintPicture(before, 0, 0);
  const int shift = static_cast<int>(th);
  int same = 0, differ = 0;
  for (int y = 0; y + shift < pic.PixelHeight(); ++y)
    for (int x = 0; x < pic.PixelWidth(); ++x) (pic.GetPixel(x, y) == was.GetPixel(x, y + shift) ? same : differ)++;
  EXPECT_EQ(differ, 0);
  EXPECT_GT(same, 0);
  platform::SavePng(pic.Image(), runtime::FromUtf8(ZARVO_BINARY_DIR "/placeui_info_pane.png"));
  Paint(2, old, scroll);
  EXPECT_EQ(scroll, 0);  // another item: back to the top
  EXPECT_EQ(old, 2);
}

TEST_F(InfoPane, NothingWithoutAPictureOrItem) {
  int32_t old = 5;
  int16_t scroll = 7;
  int16_t height = -1;
  CShsJhyoji().ShsJohoHyoji(0, &pic, old, store, scroll, height);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(old, 5);
  CShsJhyoji().ShsJohoHyoji(1, nullptr, old, store, scroll, height);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(scroll, 7);
}

}  // namespace
