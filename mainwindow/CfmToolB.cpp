/*
 * Creates toolbar buttons and separators from two packed text tables, sets which buttons are
 * enabled and maps a button back to its number. The constructor cuts the tables once, and the
 * pieces of the first then serve as button keys, so Init_Toolb has to run before Tbarchn_set looks
 * the buttons up.
 */
#include "mainwindow/CfmToolB.h"

#include "mainwindow/ErrorMes.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

using runtime::ustring;

namespace {

// The place in this text fixes a button's number: an entry moved here must also move in kTips, in
// the image keys and in the array of Tbarchn_set.
constexpr char16_t kKeys[] = u"  戻る  ,進む,閉じる,更新,一覧,編集,検索,座標,ツール,印刷,ﾍﾙﾌﾟ";
constexpr char16_t kTips[] =
    u"前のリストに戻る,次のリストに進む,閉じる,リストの更新,一覧表示,情報ファイルの編集,地名検索,緯度経度移動,"
    u"地図ツール,地図・情報の印刷,状況依存のヘルプ";

// Cuts at the commas, blanks kept; the last piece is what remains.
std::array<ustring, CfmToolB::kButtons> Cut(runtime::ustring_view packed) {
  std::array<ustring, CfmToolB::kButtons> out;
  size_t from = 0;
  for (int i = 0; i < CfmToolB::kButtons; ++i) {
    const size_t comma = i + 1 < CfmToolB::kButtons ? packed.find(u',', from) : runtime::ustring_view::npos;
    out[i] = ustring(packed.substr(from, comma == runtime::ustring_view::npos ? comma : comma - from));
    if (comma == runtime::ustring_view::npos) break;
    from = comma + 1;
  }
  return out;
}

template <class F>
void Reported(F&& f) {
  runtime::ResumeNext(f, [](const runtime::Error& e) {
    mainwin::ErrorMes::ErrorReport(e.number, u"init_toolb");
  });
}

}  // namespace

CfmToolB::CfmToolB() : keys_(Cut(kKeys)), tips_(Cut(kTips)) {}

void CfmToolB::Init_Toolb(platform::Toolbar& tb, platform::ImageList& iml) {
  for (int i = 1; i <= kButtons; ++i) {
    Reported([&] {
      // The picture is looked up first, so when that fails the button is not added at all.
      const int image = iml.ListImages().Item(u"TL" + runtime::CStr(static_cast<long long>(i))).Index();
      platform::Button& b = tb.Buttons().Add(i, Key(i), Key(i), platform::tbrDefault, image);
      b.setEnabled(false);
      b.setToolTipText(Tip(i));
    });
  }
  struct Sep {
    int at;
    const char16_t* key;
  };
  // Each place counts the separators already put in: button 7 stands at 8 after SEP2, and button
  // 10 at 12 after SEP2 and SEP3. The order therefore matters.
  for (const Sep& s : {Sep{5, u"SEP2"}, Sep{8, u"SEP3"}, Sep{12, u"SEP4"}})
    Reported([&] { tb.Buttons().Add(s.at, s.key, u"", platform::tbrSeparator); });
}

void CfmToolB::Tbarchn_set(platform::Toolbar& tbar, bool now_cont, bool penable, bool nenable) {
  const bool enabled[kButtons] = {penable, nenable, now_cont, now_cont, true, true, true, true, true, true, true};
  for (int n = 1; n <= kButtons; ++n) tbar.Buttons().Item(Key(n)).setEnabled(enabled[n - 1]);
}

int CfmToolB::GetBno(const platform::Button& button) const {
  for (int n = 1; n <= kButtons; ++n)
    if (button.Key() == Key(n)) return n;
  return 0;
}
