// The information pane painted offscreen: paragraphs, wrapping at any
// character, the scroll value and the reported height.
#include "placeui/CShsJhyoji.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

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

// A picture that records what is printed where.
class Recording : public platform::PictureBox {
 public:
  using PictureBox::PictureBox;
  struct Line {
    runtime::ustring text;
    double x, y;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> lines;
  void Print(runtime::ustring_view text, bool newLine = true) override {
    lines.push_back({runtime::ustring(text), CurrentX(), CurrentY()});
    PictureBox::Print(text, newLine);
  }
};

// The lines as the pane has always broken them: a character at a time while
// the piece fits, every line printed. (x, y) as the painter places them.
std::vector<Recording::Line> LinesByCharacters(platform::Surface& pic, runtime::ustring_view info, double scroll) {
  const double th = pic.TextHeight(u"88"), left = std::floor(pic.TextWidth(u"88") / 2);
  double y = std::floor(th / 2) - scroll, penX = left;
  std::vector<Recording::Line> out;
  for (runtime::ustring_view rest = info; !rest.empty();) {
    const std::size_t end = rest.find(u"\r\n");
    runtime::ustring_view text = rest.substr(0, end);
    rest = end == runtime::ustring_view::npos ? runtime::ustring_view() : rest.substr(end + 2);
    penX = left;
    while (!text.empty()) {
      auto fits = [&](runtime::ustring_view p) { return pic.ScaleWidth() - penX >= left + pic.TextWidth(p); };
      std::size_t take = text.size();
      if (!fits(text)) {
        take = 1;
        while (take < text.size() && fits(text.substr(0, take + 1))) ++take;
      }
      out.push_back({runtime::ustring(text.substr(0, take)), left, y});
      penX = 0;
      y += th;
      text.remove_prefix(take);
    }
  }
  return out;
}

// Long texts break where they always broke, only the lines in view are
// drawn, and the height counts every line.
TEST_F(InfoPane, LongTextsBreakAsAlwaysAndOnlyTheLinesInViewAreDrawn) {
  Recording rec(form, u"picRec");
  rec.setScaleMode(platform::vbPixels);
  rec.setBorderStyle(0);
  rec.setAutoRedraw(true);
  rec.Move(0, 0, 173 * 15, 150 * 15);
  runtime::ustring mixed;
  const runtime::ustring words[] = {u"東京都の西部、", u"Mt. Takao (599 m) ", u"ｶﾀｶﾅ", u"iiiiWWWW", u"\r\n",
                                    u"高尾山口駅から", u"\r\n\r\n", u"AVAWAY.,;"};
  for (int i = 0; mixed.size() < 6000; ++i) mixed += words[(i * 7 + i / 3) % 8];
  const struct {
    const char* what;
    runtime::ustring text;
    double width;
  } cases[] = {
      {"one long paragraph of kana", runtime::ustring(5000, u'あ'), 173},
      {"mixed scripts and paragraphs", mixed, 173},
      {"mixed, a narrow pane", mixed, 37},
      {"mixed, a pane narrower than a character", mixed, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rec.Move(0, 0, c.width * 15, 150 * 15);
    store->Set_Johostr(3, u"<A>x</A>" + c.text);
    const runtime::ustring info = store->Get_Johoonly(3);
    for (const int16_t wanted : {int16_t(0), int16_t(40 * th)}) {
      int32_t old = 3;
      int16_t scroll = wanted, height = -1;
      rec.lines.clear();
      CShsJhyoji().ShsJohoHyoji(3, &rec, old, store, scroll, height);
      const auto all = LinesByCharacters(rec, info, scroll);
      std::vector<Recording::Line> shown;
      for (const auto& l : all)
        if (l.y + th > 0 && l.y < rec.ScaleHeight()) shown.push_back(l);
      ASSERT_FALSE(shown.empty());
      EXPECT_LT(shown.size(), all.size());
      EXPECT_EQ(rec.lines, shown);
      EXPECT_EQ(height, static_cast<int16_t>(std::clamp(std::nearbyint(top + (all.size() + 1) * th), 0.0, 32767.0)));
    }
  }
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
