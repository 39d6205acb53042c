/*
 * Builds popup menus as rows of label, code and value, paints them into a picture box and tells
 * which row lies at a given height. Each Pop_Show method clears the rows, adds its own and ends in
 * ShowAt, which measures, places and shows the menu. DrawMenu does the measuring, painting and hit
 * testing alike. Pop_PicMove and Pop_PicUp work on the rows of the menu built last, and Pop_PicUp
 * hands back the code of the chosen row. The picture must be set before a menu is built, because
 * AddRow measures the labels with it.
 */
#include "placeui/CShsPop.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "placestore/CShsData.h"
#include "placestore/CShsItemk.h"
#include "platform/PictureBox.h"
#include "runtime/Number.h"

namespace placeui {

using placestore::CShsData;
namespace ShsKind = placestore::ShsKind;
using runtime::ustring;
using runtime::ustring_view;

namespace {

// System colours of the menu.
constexpr int32_t kMenuText = static_cast<int32_t>(0x80000007);
constexpr int32_t kHighlight = static_cast<int32_t>(0x8000000D);
constexpr int32_t kHighlightText = static_cast<int32_t>(0x8000000E);
constexpr int32_t kGrayText = static_cast<int32_t>(0x80000011);
constexpr int32_t kShadow = static_cast<int32_t>(0x80000010);
constexpr int32_t kHilight = static_cast<int32_t>(0x80000014);
constexpr int32_t kDarkShadow = static_cast<int32_t>(0x80000015);
constexpr int32_t kLight = static_cast<int32_t>(0x80000016);
constexpr int32_t kDarkGrey = 0x808080;
constexpr int32_t kWhite = 0xFFFFFF;

constexpr ustring_view kTitle = u"TITLE";
// A separator is known by its label, a title by its code.
constexpr ustring_view kSeparator = u"-";
constexpr ustring_view kDisable = u"disable";

// Kinds the nearby lists leave out: prefectures, nations, states.
bool AreaKind(uint8_t k) { return k == 21 || k == 52 || k == 60; }

// A raised edge, outer and inner, along the picture's border (device pixels).
void RaisedEdge(platform::Surface& s) {
  const int32_t w = s.PixelWidth(), h = s.PixelHeight();
  auto frame = [&](int32_t i, int32_t topLeft, int32_t bottomRight) {
    const int32_t tl = platform::ResolveColor(topLeft), br = platform::ResolveColor(bottomRight);
    for (int32_t x = i; x < w - i; ++x) {
      s.SetPixel(x, i, tl);
      s.SetPixel(x, h - 1 - i, br);
    }
    for (int32_t y = i; y < h - i; ++y) {
      s.SetPixel(i, y, tl);
      s.SetPixel(w - 1 - i, y, br);
    }
    // Both loops paint these two corners, so they are settled last, in the lower right colour.
    s.SetPixel(w - 1 - i, i, br);
    s.SetPixel(i, h - 1 - i, br);
  };
  frame(0, kLight, kDarkShadow);
  frame(1, kHilight, kShadow);
}

}  // namespace

CShsPop::CShsPop(Events& events) : events_(events) {}

void CShsPop::ClearRows() {
  rows_.clear();
  widest_ = 0;
}

// Labels are measured in regular weight, and the picture's own weight is put back afterwards.
// Without a picture widest_ stays 0.
void CShsPop::AddRow(ustring_view label, ustring_view code, int16_t value) {
  rows_.push_back({ustring(label), ustring(code), value});
  if (pic_) {
    const bool bold = pic_->FontBold();
    pic_->setFontBold(false);
    widest_ = std::max(widest_, std::nearbyint(pic_->TextWidth(label)));
    pic_->setFontBold(bold);
  }
}

// Paints every row and returns the index of the one under y, or 0 when there is none. Rows differ
// in height and their places come only from the pen moving down, so hit testing has to happen
// while painting.
int16_t CShsPop::DrawMenu(double y) {
  if (!pic_) return 0;
  platform::PictureBox& p = *pic_;
  p.setAutoRedraw(true);
  p.setFontTransparent(true);
  p.Cls();
  RaisedEdge(p);
  const double th = p.TextHeight(u"88");
  const double sw = p.ScaleWidth();
  p.setCurrentY(6);
  int16_t hovered = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const ShsPopupRow& row = rows_[i];
    const double cy = p.CurrentY();
    const bool title = row.code == kTitle;
    p.setForeColor(kMenuText);
    // The lower end counts and the upper does not: with th 12 and cy 24 the row takes y from 24 up
    // to, but not including, 38. Titles and separators are never highlighted or returned as
    // hovered.
    if (!title && row.label != kSeparator && y >= cy && y < cy + th + 2) {
      p.Line(6, cy - 1, sw - 7, cy + th, kHighlight, platform::LineBox::BoxFill);
      p.setCurrentY(cy);  // the box moved the pen
      hovered = static_cast<int16_t>(i);
      p.setForeColor(kHighlightText);
    }
    if (title) {
      p.Line(8, cy + th, sw - 9, cy + th, kMenuText, platform::LineBox::BoxFill);
      p.setFontBold(true);
      // The underline is drawn before the text and moves the pen, so both coordinates are set
      // again.
      p.setCurrentX(8);
      p.setCurrentY(cy);
      p.Print(row.label);
      p.setCurrentY(p.CurrentY() + th / 2 - 2);
    } else if (row.label != kSeparator) {
      ustring text = row.label;
      // A label holding the marker is drawn in grey from its eighth character on, which drops the
      // 7 letters of a leading "disable".
      if (text.find(kDisable) != ustring::npos) {
        p.setForeColor(kGrayText);
        text = runtime::Mid(text, 8);
      }
      p.setCurrentX(8);
      p.Print(text);
    } else {
      // With th 12 and cy 24 the two lines lie at 28 and 29, and the next row starts at 28 + 4 + 2
      // = 34, closer than after a text row. The floor keeps the lines on whole units.
      const double y0 = std::floor(cy + th / 2 - 2);
      p.Line(4, y0, sw - 4, y0, kDarkGrey);
      p.Line(4, y0 + 1, sw - 4, y0 + 1, kWhite);
      p.setCurrentY(y0 + th / 2 - 2);
      p.setCurrentX(0);
    }
    p.setCurrentY(p.CurrentY() + 2);
    p.setFontBold(false);
  }
  p.Refresh();
  p.setAutoRedraw(false);
  return hovered;
}

int16_t CShsPop::Pop_PicMove(double y) { return DrawMenu(y); }

// The menu is painted once more to find the row. With no rows the answer is empty and value is
// left untouched. When row 0 is a title, a release outside the selectable rows gives the code
// TITLE.
ustring CShsPop::Pop_PicUp(double y, int16_t& value) {
  if (rows_.empty()) return ustring();
  const auto r = static_cast<std::size_t>(DrawMenu(y));
  value = rows_[r].value;
  return rows_[r].code;
}

void CShsPop::ShowAt(double X, double y) {
  if (!pic_) return;
  // This first pass is for measuring: it leaves the pen below the last row, from which the height
  // follows. Height 0 lies above the first row, which starts at 6, so nothing is highlighted.
  DrawMenu(0);
  const double h = std::nearbyint(pic_->CurrentY() + 4);
  const double w = widest_ + 16;
  const double mapW = mappic_ ? mappic_->ScaleWidth() : X + w;
  const double mapH = mappic_ ? mappic_->ScaleHeight() : y + h;
  // The popup starts 5 units before the anchor if it then fits, else it is pushed against the far
  // edge. On a map 400 wide with a popup of 120, X 200 gives 195 and X 300 gives 280. Without a
  // map picture the test always passes.
  const double left = mapW > X + w - 5 ? X - 5 : mapW - w;
  const double top = mapH > y + h - 5 ? y - 5 : mapH - h;
  // The anchor is in the map picture's units; the popup moves in twips of
  // its container, which is the map picture or the map picture's own.
  double ltw = left, ttw = top;
  if (mappic_) {
    ltw = mappic_->ScaleX(left - mappic_->ScaleLeft(), -1, platform::vbTwips);
    ttw = mappic_->ScaleY(top - mappic_->ScaleTop(), -1, platform::vbTwips);
    // When the popup lies beside the map picture in the same container, the map's own position is
    // added, plus one border: half of what its outer size exceeds its inner size.
    if (pic_->Container() != mappic_ && pic_->Container() == mappic_->Container()) {
      ltw += mappic_->Left() + (mappic_->Width() - mappic_->ScaleX(mappic_->ScaleWidth(), -1, platform::vbTwips)) / 2;
      ttw += mappic_->Top() + (mappic_->Height() - mappic_->ScaleY(mappic_->ScaleHeight(), -1, platform::vbTwips)) / 2;
    }
  }
  // Move takes outer sizes, while w and h describe the inside, so the borders are added.
  const double borderW = pic_->Width() - pic_->ScaleX(pic_->ScaleWidth(), -1, platform::vbTwips);
  const double borderH = pic_->Height() - pic_->ScaleY(pic_->ScaleHeight(), -1, platform::vbTwips);
  pic_->Move(static_cast<float>(ltw), static_cast<float>(ttw),
             static_cast<float>(pic_->ScaleX(w, -1, platform::vbTwips) + borderW),
             static_cast<float>(pic_->ScaleY(h, -1, platform::vbTwips) + borderH));
  pic_->setVisible(true);
  DrawMenu(0);  // at its new size
}

// An item in an existing store gets the long menu; without an item or a store only the nearby
// searches are offered. Every row carries the slot as its value.
void CShsPop::Pop_Show_Menu(double X, double y, int16_t sxno, int32_t Itemno) {
  ClearRows();
  CShsData* store = events_.Store(sxno);
  // Makes the item current in the store, which Name() below reads from; the store keeps that
  // selection afterwards.
  if (store) store->setSno(Itemno);
  if (Itemno <= 0 || !store) {
    AddRow(u"検索", kTitle, sxno);
    AddRow(u"近くのアイテム", u"NEARI", sxno);
    AddRow(u"近くのグループ", u"NEARG", sxno);
  } else {
    AddRow(store->Name(), kTitle, sxno);
    for (int16_t k = 1; k <= 3; ++k) {
      const ustring link = store->Get_flink(Itemno, k);
      // The link's number goes into the code, so the second link gives "PEXEC2"; empty links leave
      // no gap in the menu.
      if (!link.empty()) AddRow(link, u"PEXEC" + runtime::CStr(k), sxno);
    }
    AddRow(u"サーチエンジン", u"PSENG", sxno);
    AddRow(u"プロパティ", u"PPROP", sxno);
    AddRow(kSeparator, u"0", sxno);
    AddRow(u"近くのアイテム", u"NEARI", sxno);
    AddRow(u"近くのグループ", u"NEARG", sxno);
  }
  // Applies to both menus, so an item can also be added where none was hit, provided the store can
  // be written.
  if (store && !store->ReadOnly()) {
    AddRow(kSeparator, u"0", sxno);
    AddRow(u"アイテム 追加", u"MYDAT", sxno);
  }
  ShowAt(X, y);
}

void CShsPop::Pop_Show_SE(double X, double y, int16_t sxno, int32_t Itemno, CShsData& store) {
  ClearRows();
  store.setSno(Itemno);
  AddRow(store.Name(), kTitle, 0);
  if (Itemno > 0) {
    // The short name travels inside the code, after its five letters.
    const ustring shortName = store.Name_s();
    AddRow(u"YAHOO検索", u"SEYAH" + shortName, 0);
    AddRow(u"goo検索", u"SEGOO" + shortName, 0);
    AddRow(u"infoseek検索", u"SEINF" + shortName, 0);
  }
  if (store.Japanshs(Itemno)) {
    AddRow(kSeparator, u"0", 0);
    AddRow(u"〒-Tel", u"QBLMN", 0);
  }
  AddRow(kSeparator, u"0", 0);
  // Item 42 gives "ITEMN 42" here but "ITEMN42" in Pop_Show_Item; whatever reads the codes meets
  // both forms.
  AddRow(u"戻る", u"ITEMN " + runtime::CStr(Itemno), sxno);
  ShowAt(X, y);
}

void CShsPop::Pop_Show_Item(double X, double y, int32_t retsu, const std::vector<int16_t>& ssxretsxno,
                            const std::vector<int32_t>& ssxretno) {
  ClearRows();
  int added = 0;
  // The count is held to what both arrays really contain, and a negative count is taken as 0.
  const auto hits = std::min<std::size_t>({static_cast<std::size_t>(std::max(retsu, 0)), ssxretsxno.size(), ssxretno.size()});
  for (std::size_t j = 0; j < hits && added < kMaxItemRows; ++j) {
    CShsData* store = events_.Store(ssxretsxno[j]);
    if (!store) continue;
    const int32_t item = ssxretno[j];
    store->setSno(item);
    const uint8_t kind = store->kubun();
    // Skipped hits do not use up a place: the loop limit counts the rows added, so later hits can
    // still fill the menu.
    if (AreaKind(kind) || ShsKind::IsLineKind(kind)) continue;
    AddRow(store->Name() + u"(" + store->Yomi() + u")", u"ITEMN" + runtime::CStr(item), ssxretsxno[j]);
    ++added;
  }
  // Depends on the number of hits, not of rows, so the list is offered even when every hit was
  // left out above.
  if (retsu > 0) {
    AddRow(kSeparator, u"0", 0);
    AddRow(u"リスト", u"NEARL", 0);
  }
  ShowAt(X, y);
}

void CShsPop::Pop_Show_Grp(double X, double y, int32_t retsu, const std::vector<int32_t>& ssxretno, bool) {
  ClearRows();
  // Groups are looked up in slot 0 alone, so the item numbers must belong to that store.
  CShsData* store = retsu > 0 ? events_.Store(0) : nullptr;
  std::set<int16_t> seen;
  int added = 0;
  if (store) {
    const auto hits = std::min<std::size_t>(static_cast<std::size_t>(retsu), ssxretno.size());
    for (std::size_t j = 0; j < hits && added < kMaxGroupRows; ++j) {
      const int32_t item = ssxretno[j];
      if (AreaKind(store->Get_Shskubun(item))) continue;
      const int16_t g = store->Get_GrpNo_Sno(item);
      // A group appears once, at the place of its first hit. It is noted before its name is looked
      // up, so a group found without a name is not tried again.
      if (g == 0 || !seen.insert(g).second) continue;
      const ustring name = store->Get_GrpName_Sno(item);
      if (name.empty()) continue;
      // The code carries both name and number, the latter padded to three digits, so group 7 ends
      // in "+kno=007".
      AddRow(name, u"GRPNO" + (u"zar://" + name + u"+kno=" + runtime::Format(g, u"000")), 0);
      ++added;
    }
  }
  // With no rows the popup is still shown, as an empty frame 16 wide and 10 high.
  ShowAt(X, y);
}

void CShsPop::Pop_Show_Qbl(double X, double y, int16_t sxno, int32_t Itemno, CShsData& store) {
  ClearRows();
  store.setSno(Itemno);
  AddRow(store.Name(), kTitle, 0);
  AddRow(u"郵便番号", u"QBLP=" + runtime::CStr(Itemno), sxno);
  AddRow(u"市外局番", u"QBLT=" + runtime::CStr(Itemno), sxno);
  AddRow(kSeparator, u"0", 0);
  // Returns the same code as the search engine row of Pop_Show_Menu, so going back takes the path
  // that opened that menu.
  AddRow(u"戻る", u"PSENG", 0);
  ShowAt(X, y);
}

}  // namespace placeui
