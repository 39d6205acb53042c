// frmMap: the menu tree, its captions, the rules that set the entries'
// state when a menu opens, the pop-ups, and the submenus built from lists.
#include <algorithm>
#include <cmath>
#include <vector>

#include "mainwindow/frmMap.h"
#include "mainwindow/frmMap_p.h"
#include "platform/Keys.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

using runtime::ustring;
using runtime::ustring_view;

namespace {

// Each step on its own: an entry that is not there (yet) is passed over.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\u3000'; }

}  // namespace

// ---- packed lists -----------------------------------------------------------------

std::vector<ustring> frmMap::CutAtBlanks(ustring_view packed) {
  // Blanks at the start or end, or several in a row, give no empty pieces: "A  B " becomes "A" and
  // "B".
  std::vector<ustring> out;
  ustring piece;
  for (char16_t c : packed) {
    if (IsBlank(c)) {
      if (!piece.empty()) out.push_back(std::move(piece));
      // A moved-from string has no defined content, so it is cleared before the next piece is
      // collected.
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The last piece has no blank after it when the text ends in a caption.
  if (!piece.empty()) out.push_back(piece);
  return out;
}

// The width must be above zero, or the loop would never advance. The blanks stay in the pieces,
// and the last one may be shorter: "90 60 4" cut at 3 gives "90 ", "60 " and "4".
std::vector<ustring> frmMap::CutFixed(ustring_view packed, size_t width) {
  std::vector<ustring> out;
  for (size_t at = 0; at < packed.size(); at += width) out.emplace_back(packed.substr(at, width));
  return out;
}

// Unlike CutAtBlanks this keeps blanks and empty pieces, so "a,,b" gives three pieces and an empty
// text gives one empty piece.
std::vector<ustring> frmMap::CutAt(ustring_view packed, char16_t mark) {
  std::vector<ustring> out;
  size_t from = 0;
  for (;;) {
    const size_t to = packed.find(mark, from);
    out.emplace_back(packed.substr(from, to == ustring_view::npos ? ustring_view::npos : to - from));
    if (to == ustring_view::npos) return out;
    // After a mark at the very end, from equals the size; substr allows that and yields a last
    // empty piece.
    from = to + 1;
  }
}

// Val reads the number at the start and ignores what follows, so "015" gives 15 and " 5s" gives 5;
// a text without a number gives 0. The state rules use it to compare captions with current values.
double frmMap::CaptionNumber(ustring_view caption) { return runtime::Val(ustring(caption)); }

// ---- the design -------------------------------------------------------------------

namespace {

struct Design {
  int index;
  const char16_t* caption;  // "-" a separator; "" one the captions set fills
};

// Each array numbers its own entries, so several arrays can hang under one parent, as mnuLik and
// mnuLil do under mnuLii(7).
void Fill(MenuArray& a, platform::Control& parent, std::initializer_list<Design> entries) {
  for (const Design& d : entries) a.Add(parent, d.index, d.caption);
}

// Entries from..to of one array, with separators at the indices given.
void Range(MenuArray& a, platform::Control& parent, int from, int to, std::initializer_list<int> separators = {}) {
  // Both ends are included. Entries that are not separators start with an empty caption for
  // MenuCaptionsSet to fill.
  for (int i = from; i <= to; ++i)
    a.Add(parent, i, std::find(separators.begin(), separators.end(), i) != separators.end() ? u"-" : u"");
}

}  // namespace

// Builds the tree from the top down, because an entry must exist before it can serve as a parent.
// It has to run before MenuCaptionsSet and SubMenusBuild, which address the entries by the indices
// fixed here.
void frmMap::MenuDesign() {
  for (int i = 0; i <= 6; ++i) mnuT.Add(*this, i);
  // File.
  Range(mnuFL, mnuT(0), 0, 16, {5, 8, 10, 12, 15});
  // Only entry 0 is made here; SubMenusBuild loads entries 1 to 10 for the file names.
  mnuFlc.Add(mnuFL(11), 0, u"");
  // Edit: there is no entry 0.
  Range(mnuEl, mnuT(1), 1, 2);
  // View: entry 7 is kept hidden and does nothing.
  Range(mnuV, mnuT(2), 0, 13, {5, 9, 12});
  mnuV(7).setVisible(false);
  mnuV(7).setEnabled(false);
  // Move.
  Range(mnuM, mnuT(3), 0, 4, {2});
  // List.
  Range(mnuLii, mnuT(4), 0, 10, {2, 4, 6, 9});
  Range(mnuLiiLi, mnuLii(0), 0, 2);
  Range(mnuLiise, mnuLii(1), 0, 5, {4});
  Range(mnuLiiQbl, mnuLiise(5), 0, 1);
  Range(mnuLiiE, mnuLii(5), 0, 1);
  Fill(mnuLik, mnuLii(7), {{0, u"System(&T)"}, {1, u"Name1(&N)"}, {2, u"Name2(&Y)"}, {3, u"-"}});
  Fill(mnuLil, mnuLii(7), {{0, u"Up(&U)"}, {1, u"Down(&D)"}});
  Fill(mnuLiiAr, mnuLii(8), {{0, u"AutoRun(&R)"}, {1, u"LineAutoRun(&L)"}, {2, u"Autorun_Interval(&A)"}});
  mnuOa.Add(mnuLiiAr(2), 0);
  Range(mnuLiis, mnuLii(10), 0, 1);
  // Map: no entries 7 to 18 and 27; 25 and 28 are hidden separators.
  Range(mnuMap, mnuT(5), 0, 6, {6});
  Range(mnuMap, mnuT(5), 19, 26, {25});
  Range(mnuMap, mnuT(5), 28, 32, {28});
  mnuMap(25).setVisible(false);
  mnuMap(28).setVisible(false);
  // This array and several below get a single entry as a start; SubMenusBuild or msX_Init1 sets
  // its caption and loads the rest.
  mnuMapzu.Add(mnuMap(20), 0);
  mnuMapbai.Add(mnuMap(21), 0);
  mnuViewh.Add(mnuMap(22), 0);
  // This is a single menu and not an array, so the form owns it through a pointer. It must exist
  // before mnuViewb can be added under it.
  mnuViewbt = std::make_unique<platform::Menu>(mnuMap(23), u"mnuViewbt");
  mnuViewbt->setCaption(u"");
  mnuViewb.Add(*mnuViewbt, 0);
  mnuViewg.Add(mnuMap(23), 0);
  Range(mnuMapki, mnuMap(24), 0, 1);
  mnuMapkii.Add(mnuMapki(0), 0);
  mnuMapkik.Add(mnuMapki(1), 0);
  mnuMplevel.Add(mnuMap(26), 0);
  // Three arrays share this submenu: the settings entry with a separator, the palettes that
  // MapPaletteMenuSet varies in number, and a separator with the System submenu.
  Fill(mnuMappale, mnuMap(29), {{0, u""}, {1, u"-"}});
  mnuMappal.Add(mnuMap(29), 0);
  Fill(mnuMappald, mnuMap(29), {{0, u"-"}, {1, u"System(&S)"}});
  mnuMappals.Add(mnuMappald(1), 0);
  Fill(mnuMappalshe, mnuMap(30), {{0, u""}, {1, u"-"}});
  mnuMappalsh.Add(mnuMap(30), 0);
  Fill(mnuMapSM, mnuMap(31), {{0, u"No(&N)"}, {1, u"Low(&L)"}, {2, u"Hi(&H)"}});
  Fill(mnuMapSte, mnuMap(32), {{0, u"Low(&L)"}, {1, u"Normal(&N)"}, {2, u"Hi(&H)"}});
  // Help: the keyword entry stays hidden.
  Range(mnuH, mnuT(6), 0, 1);
  mnuH(1).setVisible(false);

  // Pointers to members let one static table name the arrays without a form at hand; the loop
  // below binds them to this form.
  struct Key {
    MenuArray frmMap::*array;
    int index, key;
  };
  // Letter key codes run in alphabetical order, so 'N' - 'A' = 13 added to vbKeyA gives the code
  // for N. In the same way vbKeyF1 + 3 is F4.
  static constexpr Key kShortcuts[] = {
      {&frmMap::mnuFL, 0, platform::vbKeyA + ('N' - 'A')}, {&frmMap::mnuFL, 1, platform::vbKeyA + ('O' - 'A')},
      {&frmMap::mnuFL, 6, platform::vbKeyA + ('S' - 'A')}, {&frmMap::mnuFL, 14, platform::vbKeyA + ('P' - 'A')},
      {&frmMap::mnuFL, 16, platform::vbKeyF1 + 3},         {&frmMap::mnuEl, 1, platform::vbKeyA + ('C' - 'A')},
  };
  for (const Key& k : kShortcuts) (this->*k.array)(k.index).setShortcut(k.key, platform::vbCtrlMask);
}

// ---- captions -----------------------------------------------------------------------

void frmMap::MenuCaptionsSet() {
  struct Caption {
    MenuArray frmMap::*array;
    int index;
    const char16_t* text;
  };
  static const Caption kCaptions[] = {
      {&frmMap::mnuT, 0, u"ファイル(&F)"}, {&frmMap::mnuT, 1, u"編集(&E)"}, {&frmMap::mnuT, 2, u"表示(&V)"},
      {&frmMap::mnuT, 3, u"移動(&G)"}, {&frmMap::mnuT, 4, u"リスト(&L)"}, {&frmMap::mnuT, 5, u"地図(&M)"},
      {&frmMap::mnuT, 6, u"ヘルプ(&H)"},
      {&frmMap::mnuFL, 0, u"新規作成(&N)"}, {&frmMap::mnuFL, 1, u"開く(&O)..."}, {&frmMap::mnuFL, 2, u"閉じる(&C)"},
      {&frmMap::mnuFL, 3, u"全て閉じる(&A)"}, {&frmMap::mnuFL, 4, u"最新の情報に更新(&R)"},
      {&frmMap::mnuFL, 6, u"上書き保存(&S)"}, {&frmMap::mnuFL, 7, u"名前を付けて保存(&A)..."},
      {&frmMap::mnuFL, 9, u"プロパティ(&R)..."}, {&frmMap::mnuFL, 11, u"ファイル切替(&H)"},
      {&frmMap::mnuFL, 13, u"地図画像保存(&M)..."}, {&frmMap::mnuFL, 14, u"印刷(&P)..."},
      {&frmMap::mnuFL, 16, u"終了(&X)"},
      {&frmMap::mnuEl, 1, u"地図画像コピー(&M)"}, {&frmMap::mnuEl, 2, u"情報コピー(&C)"},
      {&frmMap::mnuV, 0, u"ツールバー(&B)"}, {&frmMap::mnuV, 1, u"アドレスバー(&A)"},
      {&frmMap::mnuV, 2, u"マップツールバー(&P)"}, {&frmMap::mnuV, 3, u"マップスクロール(&S)"},
      {&frmMap::mnuV, 4, u"ステータスバー(&L)"}, {&frmMap::mnuV, 6, u"一覧(&T)"}, {&frmMap::mnuV, 8, u"編集(&E)"},
      {&frmMap::mnuV, 10, u"ガイド地図(&C)"}, {&frmMap::mnuV, 11, u"地図ツール(&M)..."},
      {&frmMap::mnuV, 13, u"フォント(&N)..."},
      {&frmMap::mnuM, 0, u"緯度経度(&L)..."}, {&frmMap::mnuM, 1, u"地名(&N)..."}, {&frmMap::mnuM, 3, u"前のリスト(&B)"},
      {&frmMap::mnuM, 4, u"次のリスト(&F)"},
      {&frmMap::mnuLii, 0, u"リンク(&L)"}, {&frmMap::mnuLii, 1, u"サーチエンジン(&E)"},
      {&frmMap::mnuLii, 3, u"プロパティ(&R)..."}, {&frmMap::mnuLii, 5, u"編集(&E)"},
      {&frmMap::mnuLii, 7, u"ソート種別(&T)"}, {&frmMap::mnuLii, 8, u"Auto Run(&R)"},
      {&frmMap::mnuLii, 10, u"詳細設定(&M)"},
      {&frmMap::mnuLiise, 0, u"YAHOO検索(&Y)"}, {&frmMap::mnuLiise, 1, u"Google検索(&L)"},
      {&frmMap::mnuLiise, 2, u"goo検索(&G)"}, {&frmMap::mnuLiise, 3, u"infoseek検索(&I)"},
      {&frmMap::mnuLiise, 5, u"〒-Tel(&P)"}, {&frmMap::mnuLiiQbl, 0, u"郵便番号(&P)"},
      {&frmMap::mnuLiiQbl, 1, u"市外局番(&T)"},
      {&frmMap::mnuLiiE, 0, u"アイテム追加(&A)"}, {&frmMap::mnuLiiE, 1, u"削除(&D)"},
      {&frmMap::mnuLiis, 0, u"地図クリック時に地名を選択(&C)"}, {&frmMap::mnuLiis, 1, u"地図上のアイテム移動禁止(&M)"},
      {&frmMap::mnuMap, 0, u"範囲指定(&R)"}, {&frmMap::mnuMap, 1, u"拡大(&O)"}, {&frmMap::mnuMap, 2, u"縮小(&S)"},
      {&frmMap::mnuMap, 3, u"センタリング(&C)"}, {&frmMap::mnuMap, 4, u"定位(&N)"},
      {&frmMap::mnuMap, 5, u"リストフィット(&T)"}, {&frmMap::mnuMap, 19, u"地図中心位置(&C)"},
      {&frmMap::mnuMap, 20, u"図法(&A)"}, {&frmMap::mnuMap, 21, u"縮尺(&B)"}, {&frmMap::mnuMap, 22, u"方位(&H)"},
      {&frmMap::mnuMap, 23, u"俯角(&F)"}, {&frmMap::mnuMap, 24, u"経緯度間隔(&D)"},
      {&frmMap::mnuMap, 26, u"表示レイヤ設定(&L)"}, {&frmMap::mnuMap, 29, u"地図パレット選択(&P)"},
      {&frmMap::mnuMap, 30, u"地名パレット選択(&Q)"}, {&frmMap::mnuMap, 31, u"スムースムーブ(&M)"},
      {&frmMap::mnuMap, 32, u"地図精度(&S)"},
      {&frmMap::mnuMapki, 0, u"緯度(&I)"}, {&frmMap::mnuMapki, 1, u"経度(&K)"},
      {&frmMap::mnuMappale, 0, u"パレット設定(&E)..."}, {&frmMap::mnuMappalshe, 0, u"パレット設定(&E)..."},
      {&frmMap::mnuH, 0, u"目次(&C)"}, {&frmMap::mnuH, 1, u"キーワード(&S)"},
  };
  for (const Caption& c : kCaptions) (this->*c.array)(c.index).setCaption(c.text);
  // Stands outside the table because mnuViewbt is not part of an array.
  mnuViewbt->setCaption(u"視点");
}

// ---- open rules -----------------------------------------------------------------------

void frmMap::MenuStateSet(int16_t menu) {
  switch (menu) {
    case 0:
      MenuStateFile();
      return;
    case 1:
      // An item number of 0 or less means that no item is chosen.
      mnuEl(2).setEnabled(st_.NowItemno > 0);
      return;
    case 2: {
      // The order must match entries 0 to 4 of the View menu, as k serves as the index for both.
      const int16_t Settings::*bars[] = {&Settings::ToolB, &Settings::AddrB, &Settings::MapTB, &Settings::MapSC,
                                         &Settings::StsB};
      for (int k = 0; k < 5; ++k) mnuV(k).setChecked(set_.*bars[k] != 0);
      // TreeT holds one value, so at most one of these two entries is checked, and none at 0.
      mnuV(6).setChecked(set_.TreeT == 1);
      mnuV(8).setChecked(set_.TreeT == 2);
      return;
    }
    case 3:
      mnuM(3).setEnabled(st_.FilePrevlist);
      mnuM(4).setEnabled(st_.FileNextlist);
      return;
    case 4:
      MenuStateList();
      return;
    case 5:
      MenuStateMap();
      return;
    default:
      return;
  }
}

void frmMap::MenuStateFile() {
  // New and open need a free data-set slot.
  mnuFL(0).setEnabled(!st_.FileSlotsFull);
  mnuFL(1).setEnabled(!st_.FileSlotsFull);
  for (int i : {2, 3, 4, 6, 7, 9}) mnuFL(i).setEnabled(st_.FileOnread);
  mnuFlc(0).setVisible(true);
}

void frmMap::MenuStateList() {
  const bool item = st_.NowItemno > 0;
  mnuLii(0).setEnabled(st_.NowLinkari);
  // Without a link the three entries keep their old captions, which cannot be reached because
  // their parent is disabled.
  if (st_.NowLinkari) {
    const ustring* links[] = {&st_.NowLink1, &st_.NowLink2, &st_.NowLink3};
    for (int k = 0; k < 3; ++k) {
      // Each link can be empty on its own, so the visible entries may have gaps: with links 1 and
      // 3 set, only the middle one is hidden.
      mnuLiiLi(k).setVisible(!links[k]->empty());
      if (!links[k]->empty()) mnuLiiLi(k).setCaption(*links[k]);
    }
  }
  mnuLii(1).setEnabled(item);
  mnuLii(3).setEnabled(item);
  mnuLii(5).setEnabled(!st_.FileReadOnly);
  mnuLiiE(0).setEnabled(!st_.FileReadOnly);
  // Deleting needs a chosen item as well as a writable file, while adding needs only the latter.
  mnuLiiE(1).setEnabled(item && !st_.FileReadOnly);
  // The list view carries its sort key as text in its tag; an empty tag reads as 0 and checks the
  // first entry.
  const int sortKey = static_cast<int>(CaptionNumber(ivwItem.Tag()));
  mnuLik.ForEach([&](int i, platform::Menu& m) { m.setChecked(i == sortKey); });
  const int order = ivwItem.SortOrder();
  // The entry index is compared directly with the sort order, so the order of Up and Down in
  // MenuDesign matters.
  mnuLil.ForEach([&](int i, platform::Menu& m) { m.setChecked(i == order); });
  mnuLiiAr(0).setEnabled(ivwItem.ListItems().Count() >= 1);
  mnuLiiAr(0).setChecked(st_.ShsAutorun);
  mnuLiiAr(1).setChecked(st_.ShsAutorunLine);
  // The stored time is one more than the seconds in the caption: " 5s" is checked when
  // ShsAutorunTime is 6.
  mnuOa.ForEach([&](int, platform::Menu& m) { m.setChecked(CaptionNumber(m.Caption()) == st_.ShsAutorunTime - 1); });
  mnuLiis(0).setChecked(st_.ShsMapclick);
  mnuLiis(1).setChecked(st_.ShsPara[0] != 0);
}

void frmMap::MenuStateMap() {
  // Fitting the view to the list needs a row to fit.
  mnuMap(5).setEnabled(ivwItem.ListItems().Count() >= 1);
  mnuMapzu.ForEach([&](int i, platform::Menu& m) { m.setChecked(i == st_.MapZuho); });
  // Scale: the largest listed scale factor not above the current one.
  mnuMapbai.ForEach([](int, platform::Menu& m) { m.setChecked(false); });
  // The captions run from the largest denominator down, so the first value not above MapBai is
  // also the largest one. The loop stops before UBound to leave out the last entry, "Input", which
  // is no scale. If MapBai lies below them all, nothing is checked.
  for (int i = 0; i < mnuMapbai.UBound(); ++i) {
    const std::optional<float> v = ScaleOfCaption(mnuMapbai(i).Caption());
    if (v && *v <= st_.MapBai) {
      mnuMapbai(i).setChecked(true);
      break;
    }
  }
  // The comparison is exact: "045" is checked at 45, while a heading of 50 checks no entry.
  mnuViewh.ForEach([&](int, platform::Menu& m) { m.setChecked(CaptionNumber(m.Caption()) == st_.MapHoui); });
  mnuViewg.ForEach(
      [&](int, platform::Menu& m) { m.setChecked(CaptionNumber(m.Caption()) == 90.0 - st_.MapFukaku); });
  // The viewpoint marks stay as the last choice set them: the control never
  // reports the exaggeration back.
  // Grid intervals: finer ones only at larger scales. Before the first view
  // report (scale 0) every interval is offered.
  const double lnBai = st_.MapBai > 0 ? std::log(static_cast<double>(st_.MapBai)) + 0.1 : 0;
  // MapBai grows as the view widens, which lowers the limit. At 100000 the logarithm plus 0.1 is
  // about 11.6 and the limit about 4.3, so entries 0 to 4 are enabled, down to 10°. At 100 the
  // limit is about 10.6 and only the last entry, 5′, is disabled.
  const double limit = lnBai > 0 ? 50.0 / lnBai : 1e9;
  // Two entry indices are packed into one number, latitude times 256 plus longitude: 515 gives 2
  // and 3, that is 20° and 15°.
  const int lat = st_.MapKeiIntval / 256, lon = st_.MapKeiIntval & 255;
  mnuMapkii.ForEach([&](int i, platform::Menu& m) {
    m.setChecked(i == lat);
    m.setEnabled(i < limit);
  });
  mnuMapkik.ForEach([&](int i, platform::Menu& m) {
    m.setChecked(i == lon);
    m.setEnabled(i < limit);
  });
  mnuMplevel.ForEach([&](int i, platform::Menu& m) { m.setChecked(i == st_.ShsChimlevel); });
  mnuMapSte.ForEach([&](int i, platform::Menu& m) { m.setChecked(i == st_.MapSeido); });
}

// ---- pop-ups --------------------------------------------------------------------------------

void frmMap::TreePopup() {
  MenuStateSet(0);
  for (int i = 1; i <= 16; ++i)
    if (i != 9) mnuFL(i).setVisible(false);
  // ResumeNext catches a failing pop-up, so the line that shows the entries again still runs;
  // without it the File menu would stay cut down.
  runtime::ResumeNext([&] { PopupMenu(mnuT(0)); });
  for (int i = 0; i <= 16; ++i) mnuFL(i).setVisible(true);
}

// Mode 0 opens the whole List menu and mode 1 only entries 0 to 5; other values do nothing.
void frmMap::ItemPopup(int16_t mode) {
  if (mode != 0 && mode != 1) return;
  MenuStateSet(4);
  for (int i = 0; i <= 5; ++i) mnuLii(i).setVisible(true);
  if (mode == 0) {
    runtime::ResumeNext([&] { PopupMenu(mnuT(4)); });
    return;
  }
  for (int i = 6; i <= 10; ++i) mnuLii(i).setVisible(false);
  runtime::ResumeNext([&] { PopupMenu(mnuT(4)); });
  // The menu bar uses the same entries, so they must come back once the short pop-up has closed.
  for (int i = 6; i <= 10; ++i) mnuLii(i).setVisible(true);
}

// Entries 0 to 6 belong to this pop-up only. SubMenusBuild hides them in the menu bar, and they
// are hidden again here after use.
void frmMap::MapPopup() {
  MenuStateSet(5);
  for (int i = 0; i <= 6; ++i) mnuMap(i).setVisible(true);
  // Selecting a range is off at a MapBai of 1 or less, and zooming out is off from 100000 on. Both
  // are set after MenuStateSet, which does not touch these two entries.
  mnuMap(0).setEnabled(st_.MapBai > 1);
  mnuMap(2).setEnabled(st_.MapBai < 100000);
  runtime::ResumeNext([&] { PopupMenu(mnuT(5)); });
  for (int i = 0; i <= 6; ++i) mnuMap(i).setVisible(false);
}

// ---- submenus from lists --------------------------------------------------------------------

namespace {

// Loads only entries that are missing, so a second run just sets the captions again. Entries
// beyond the new list are not removed.
void FillFrom(MenuArray& a, const std::vector<ustring>& captions) {
  for (size_t i = 0; i < captions.size(); ++i) {
    const int n = static_cast<int>(i);
    if (!a.Has(n)) a.Load(n);
    a(n).setCaption(captions[i]);
  }
}

// A packed list of fixed-width pieces ends at its first empty piece.
std::vector<ustring> UntilEmpty(std::vector<ustring> pieces) {
  auto end = std::find_if(pieces.begin(), pieces.end(), [](const ustring& p) { return p.empty(); });
  pieces.erase(end, pieces.end());
  return pieces;
}

}  // namespace

// Fills the submenus whose entries come from lists; MenuDesign must have run. Each ResumeNext
// block stands alone, but an error inside one skips the rest of that block.
void frmMap::SubMenusBuild() {
  runtime::ResumeNext([&] {
    // FileSwitchMenuSet sets captions on entries 1 to 10 without checking that they exist, so all
    // ten are loaded here.
    for (int i = 1; i <= 10; ++i)
      if (!mnuFlc.Has(i)) mnuFlc.Load(i);
  });
  runtime::ResumeNext([&] { mnuMapSM.ForEach([&](int i, platform::Menu& m) { m.setChecked(i == st_.MapSmooth); }); });
  runtime::ResumeNext([&] {
    for (int i = 0; i <= 6; ++i) mnuMap(i).setVisible(false);
  });
  runtime::ResumeNext([&] {
    // The captions contain commas, so the list is cut at blanks. The blank at the end of each
    // literal is needed, since adjacent literals are joined and two scales would otherwise merge.
    // "Input" must stay last, because MenuStateMap skips the last entry.
    FillFrom(mnuMapbai,
             CutAtBlanks(u"1:250,000,000 1:125,000,000 1:100,000,000 1:75,000,000 1:50,000,000 1:25,000,000 "
                         u"1:12,500,000 1:10,000,000 1:7,500,000 1:5,000,000 1:2,500,000 1:1,250,000 1:1,000,000 "
                         u"1:750,000 1:500,000 1:250,000 1:125,000 1:100,000 1:50,000 1:25,000 Input "));
    FillFrom(mnuViewh, CutAtBlanks(u"000 015 030 045 060 075 090 105 120 135 150 165 180 195 210 225 240 255 270 "
                                   u"285 300 315 330 345"));
    // Each piece is two digits and a blank, so the blank after the last 10 belongs to the list.
    FillFrom(mnuViewg, UntilEmpty(CutFixed(u"90 60 45 30 20 15 10 ", 3)));
    // The blanks around the numbers are part of the captions, so this list is cut at commas.
    FillFrom(mnuViewb, CutAt(u"Auto,  1 ,  2 ,  3 ,  5 , 10 ", u','));
    // Pieces are three characters wide, which is why "10s" follows "5s" without a blank.
    FillFrom(mnuOa, UntilEmpty(CutFixed(u" 0s 1s 2s 3s 5s10s", 3)));
    // Twelve pieces of four characters, from "Auto" at 0 to " 5′ " at 11. Their positions are the
    // indices that MapKeiIntval packs and that the limit in MenuStateMap is compared with, so
    // changing the order changes both.
    const auto grid = UntilEmpty(CutFixed(u"Auto30° 20° 15° 10°  5°  2°  1° 30′ 15′ 10′  5′ ", 4));
    FillFrom(mnuMapkii, grid);
    FillFrom(mnuMapkik, grid);
    // The control starts with the automatic viewpoint.
    RadioCheck(mnuViewb, viewpoint_);
  });
  runtime::ResumeNext([&] {
    for (int i = 0; i <= 6; ++i) mnuT(i).setEnabled(true);
  });
}

namespace {

// Puts palette i into entry `at` of `menu`, making the entry when needed.
void PaletteEntry(MenuArray& menu, int at, const ustring& file, const ustring& title) {
  // The tag keeps the file name and the caption shows the title, so an entry can be traced back to
  // its palette.
  if (!menu.Has(at)) menu.Load(at);
  menu(at).setTag(file);
  menu(at).setCaption(title);
  // Needed for entry 0, which PaletteTrim may have hidden when the group was last empty.
  menu(at).setVisible(true);
}

// Removes the entries from `used` up to the highest one; entry 0 stays
// (hidden while its group has no palette). Answers the new highest entry.
int PaletteTrim(MenuArray& menu, int used, int highest) {
  // With used = 2 and highest = 4, entries 2, 3 and 4 are unloaded and 1 is returned. With used =
  // 0 the loop still starts at 1, so entry 0 is kept and only hidden.
  for (int i = std::max(used, 1); i <= highest; ++i)
    if (menu.Has(i)) menu.Unload(i);
  menu(0).setVisible(used > 0);
  return std::max(used - 1, 0);
}

// Gives an empty text for an array without dimensions or an index outside its bounds, so a title
// list shorter than the file list does no harm.
ustring At(const runtime::Array<ustring>& a, int i) {
  return a.IsDimensioned() && i >= a.LBound() && i <= a.UBound() ? a[i] : ustring();
}

}  // namespace

// Splits the palettes over two menus and then trims what is left from the previous call; palMax_
// and palsMax_ carry the highest entries from one call to the next.
void frmMap::MapPaletteMenuSet(const runtime::Array<ustring>& palstr, const runtime::Array<ustring>& titstr) {
  int j = 0, k = 0;
  if (palstr.IsDimensioned()) {
    for (int i = palstr.LBound(); i <= palstr.UBound(); ++i) {
      const ustring& file = palstr[i];
      // Searching backwards from position 0 can match only at the start. Each group counts on its
      // own: files "a", "s_b", "c" put "a" and "c" at 0 and 1 of one menu and "s_b" at 0 of the
      // other.
      if (file.rfind(u"s_", 0) == 0)
        PaletteEntry(mnuMappals, k++, file, At(titstr, i));
      else
        PaletteEntry(mnuMappal, j++, file, At(titstr, i));
    }
  }
  palMax_ = PaletteTrim(mnuMappal, j, palMax_);
  palsMax_ = PaletteTrim(mnuMappals, k, palsMax_);
  // With no palette in the System group its submenu holds just a hidden entry, so the parent is
  // disabled.
  mnuMappald(1).setEnabled(k > 0);
}

// Works like MapPaletteMenuSet but with a single group, so file names are not looked at.
void frmMap::NamePaletteMenuSet(const runtime::Array<ustring>& palstr, const runtime::Array<ustring>& titstr) {
  int j = 0;
  if (palstr.IsDimensioned())
    for (int i = palstr.LBound(); i <= palstr.UBound(); ++i) PaletteEntry(mnuMappalsh, j++, palstr[i], At(titstr, i));
  palshMax_ = PaletteTrim(mnuMappalsh, j, palshMax_);
}

// Menu indices equal the array indices, because MenuStateMap checks these entries by comparing the
// index with the current level and projection.
void frmMap::msX_Init1(const runtime::Array<ustring>& prj, const runtime::Array<ustring>& lay) {
  auto fill = [](MenuArray& menu, const runtime::Array<ustring>& texts) {
    if (!texts.IsDimensioned()) return;
    // A negative lower bound is raised to 0, and the first empty text ends the list. The bound is
    // tested before the element is read.
    for (int i = std::max<int>(0, static_cast<int>(texts.LBound())); i <= texts.UBound() && !texts[i].empty(); ++i) {
      if (!menu.Has(i)) menu.Load(i);
      menu(i).setCaption(texts[i]);
    }
  };
  runtime::ResumeNext([&] { fill(mnuMplevel, lay); });
  runtime::ResumeNext([&] { fill(mnuMapzu, prj); });
}

// Disables the submenu first and enables it again only when a name is found. With Onread false the
// old captions stay as they are behind the disabled parent.
void frmMap::FileSwitchMenuSet(bool Onread, const runtime::Array<ustring>& mnuStrs) {
  runtime::ResumeNext([&] { mnuFL(11).setEnabled(false); });
  if (!Onread) return;
  // Entry 0 is the placeholder. It is shown before the loop hides others and goes only after a
  // named entry is visible, so the submenu has a visible entry at every step.
  runtime::ResumeNext([&] { mnuFlc(0).setVisible(true); });
  for (int i = 1; i <= 10; ++i) {
    // Reading starts at index 1, so element 0 of the array is ignored; indices past its end come
    // back empty and hide their entries.
    const ustring text = At(mnuStrs, i);
    runtime::ResumeNext([&] {
      if (text.empty()) {
        mnuFlc(i).setVisible(false);
        // Leaves only this step, and the loop goes on, so a named entry after an empty one is
        // still shown.
        return;
      }
      mnuFlc(i).setCaption(text);
      mnuFlc(i).setVisible(true);
      mnuFlc(0).setVisible(false);
      mnuFL(11).setEnabled(true);
    });
  }
}

// Clears every mark but the chosen one; an index that is not in the menu leaves nothing checked.
void frmMap::RadioCheck(const MenuArray& menu, int chosen) {
  menu.ForEach([&](int i, platform::Menu& m) { m.setChecked(i == chosen); });
}
