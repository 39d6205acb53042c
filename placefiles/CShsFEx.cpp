/*
 * Turns plain text lines into items of a conversion set: a name list is copied from the built-in
 * items the host answers, a mountain list is split at blanks and converted field by field. Both
 * readers open slot k, fill it through the set's current item and finish with k - 1. Steps run
 * inside PassOver, so k alone decides whether a half-filled slot is kept or used again.
 */
#include "placefiles/CShsFEx.h"

#include <algorithm>
#include <vector>

#include "geo/CZahyo.h"
#include "placefiles/ImportSet.h"
#include "placefiles/ImportText.h"
#include "placefiles/ListTag.h"
#include "placestore/CShsItemk.h"
#include "placestore/ShsText.h"
#include "runtime/Number.h"

namespace placefiles {
namespace {

using geo::CZahyo;
using placestore::CShsData;
using runtime::ustring;
using runtime::ustring_view;
namespace ShsKind = placestore::ShsKind;

constexpr uint8_t kBuiltInLevel = 1;
constexpr uint8_t kMountainKind = 120;
constexpr size_t kMountainFields = 11;
constexpr size_t kReadingChars = 2;

struct ClassKind {
  ustring_view word;
  uint8_t kind;
};
// Classes of mountain data; an empty class is kind 0, any other text 130.
constexpr ClassKind kClasses[] = {{u"A", kMountainKind}, {u"a", kMountainKind}, {u"C", 130}};

// The comparison is exact: "a" has an entry of its own, while "c" falls through to the same 130
// that "C" gives.
uint8_t KindOfClass(ustring_view cls) {
  if (cls.empty()) return ShsKind::None;
  for (const ClassKind& c : kClasses) {
    if (c.word == cls) return c.kind;
  }
  return ShsKind::UserPointFirst;
}

// The blank-separated fields of a mountain line.
std::vector<ustring> MountainFields(ustring_view line) {
  std::vector<ustring> f;
  ustring rest(line);
  while (!rest.empty() && f.size() < kMountainFields) {
    f.push_back(runtime::Trim(placestore::ShsText::BeforeFirstBlank(rest)));
    rest = placestore::ShsText::AfterFirstBlank(rest);
  }
  return f;
}

// The result refers into f or to the static empty text, so f must outlive it.
const ustring& At(const std::vector<ustring>& f, size_t i) {
  static const ustring kEmpty;
  return i < f.size() ? f[i] : kEmpty;
}

float Single(ustring_view t) { return static_cast<float>(runtime::Val(t)); }

}  // namespace

void CShsFEx::JFilereadsubTXT(int32_t shsofset, int32_t& lineofset, ustring_view hrem,
                              CShsData& sx, const CShsData& syssx) {
  ImportSet set(sx, sx.RegLineEnd() + 1);
  int32_t k = std::max(shsofset, sx.Shsmin());
  ImportText::Lines lines(hrem);
  ustring_view line;
  while (lines.Next(line)) {
    if (line.empty()) continue;
    // Names above this line may already have filled slots. The other reader starts again at the
    // same first number with the whole text and ends the read itself, so Finish is not called
    // here.
    if (line.find(u"NLA") != ustring_view::npos) {
      kok_.JFilereadsubKOK(shsofset, lineofset, hrem, sx);
      return;
    }
    int32_t sno = 0;
    if (events_ != nullptr) events_->SeaName(ustring(line), sno);
    if (sno <= 0 || syssx.Item(sno) == nullptr) continue;
    if (!PassOver([&] { set.Open(k); }) || sx.Item(k) == nullptr) continue;
    PassOver([&] {
      sx.setKubun(syssx.IsLine(sno) ? ShsKind::UserPointFirst : syssx.Get_Shskubun(sno));
      sx.setCode(syssx.Get_Shscode(sno));
      sx.setPx(syssx.Get_Shspx(sno));
      sx.setPy(syssx.Get_Shspy(sno));
      sx.setPlevel(kBuiltInLevel);
      sx.Set_NameYomi(line);
    });
    // Counts on even when a setter above failed: the slot then keeps what was set before the
    // failure.
    ++k;
  }
  PassOver([&] { set.Finish(k - 1); });
}

int32_t CShsFEx::JFilereadsubYAMA(int32_t jofset, ustring_view hrem, CShsData& sx) {
  ImportSet set(sx, sx.RegLineEnd() + 1);
  int32_t k = std::max(jofset, sx.Shsmin());
  ImportText::Lines lines(hrem);
  ustring_view line;
  while (lines.Next(line)) {
    if (line.empty() || line[0] == u';' || StartsWithUpper(line, u"MESHSIZE")) continue;
    if (!PassOver([&] { set.Open(k); }) || sx.Item(k) == nullptr) continue;
    const std::vector<ustring> f = MountainFields(line);
    // Stays false when the conversion below fails, so the next line takes over the slot.
    bool placed = false;
    PassOver([&] { sx.setName(At(f, 0)); });
    PassOver([&] {
      int32_t x = 0, y = 0;
      CZahyo::HTtoLHTA(Single(At(f, 1)), Single(At(f, 2)), x, y);
      placed = x != 0 && y != 0;
      CZahyo::TokyoToWGS84(x, y);
      sx.setPx(x);
      sx.setPy(y);
    });
    PassOver([&] {
      const ustring fifth = runtime::Trim(At(f, 4));
      ustring cls = fifth;
      // The length decides what field 5 is: in "たけ A" the two characters become the reading and
      // field 6 gives kind 120; a lone "A" is itself the class and leaves the reading unset.
      if (fifth.size() >= kReadingChars) {
        sx.setYomi(runtime::StrConv(fifth, runtime::vbWide | runtime::vbHiragana));
        cls = runtime::Trim(At(f, 5));
      }
      sx.setKubun(KindOfClass(cls));
    });
    PassOver([&] { sx.setVsize(Single(At(f, 3))); });
    sx.setSno(k);
    if (!sx.Name().empty() && placed) ++k;
  }
  PassOver([&] { set.Finish(k - 1); });
  return k - 1;
}

}  // namespace placefiles
