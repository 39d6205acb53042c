// The sorted-key index of the built-in set answers every word search and
// every next-match search exactly as the plain scan does, in the same
// order, over random words on a random set; and it is rebuilt when the set
// it describes changes shape.
#include "placeui/CShsNameIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ShsFixture.h"
#include "geo/WinHtml.h"
#include "placeui/CShSeName.h"
#include "runtime/Cp932.h"

using fixture::Grp;
using fixture::It;
using placeui::CShSeName;
using placeui::CShsNameIndex;
using runtime::ustring;

namespace {

constexpr char16_t kKana[] = u"あいうえおかきくけこがぎぐげごさしすせそじたちつてとだでなにぬねのはひふへほばぱまみむめもやゆよらりるれろわをんっゃゅょー";
constexpr char16_t kKanji[] = u"山川田中東西南北港区市町村京都大小本新";

ustring Pick(std::mt19937& rng, const char16_t* set, std::size_t setLen, int minLen, int maxLen) {
  std::uniform_int_distribution<int> len(minLen, maxLen);
  std::uniform_int_distribution<std::size_t> ch(0, setLen - 1);
  ustring s;
  for (int i = len(rng); i > 0; --i) s.push_back(set[ch(rng)]);
  return s;
}

ustring Kana(std::mt19937& rng, int lo, int hi) { return Pick(rng, kKana, std::size(kKana) - 1, lo, hi); }
ustring Kanji(std::mt19937& rng, int lo, int hi) { return Pick(rng, kKanji, std::size(kKanji) - 1, lo, hi); }

std::vector<It> RandomItems(std::mt19937& rng, int count) {
  std::vector<It> items;
  std::uniform_int_distribution<int> kind(0, 9);
  for (int i = 0; i < count; ++i) {
    const int k = kind(rng);
    ustring yomi = Kana(rng, 1, 6);
    if (k == 0) yomi = u"Santa" + ustring(1, u'a' + static_cast<char16_t>(i % 3));  // a Latin reading
    if (k == 1) yomi.clear();
    const ustring name = k == 2 ? yomi : Kanji(rng, 1, 4);
    items.push_back(It{name, yomi, static_cast<uint8_t>(k == 3 ? 1 : 24)});
  }
  return items;
}

// Words cut from the set's own names, readings and romaji, and random ones.
ustring RandomWord(std::mt19937& rng, const placestore::CShsData& store) {
  std::uniform_int_distribution<int> item(1, store.Shsmax());
  std::uniform_int_distribution<int> how(0, 7);
  const int n = item(rng);
  ustring base;
  switch (how(rng)) {
    case 0: base = store.Get_Shsname(n); break;
    case 1: base = store.Get_Shssyomi(n); break;
    case 2: base = runtime::LCase(geo::WinHtml::YomiToRomaji(store.Get_Shssyomi(n))); break;
    case 3: base = Kana(rng, 1, 3); break;
    case 4: base = u"sa"; break;
    default: base = store.Get_Shssyomi(n).substr(0, 2); break;
  }
  std::uniform_int_distribution<int> cut(1, static_cast<int>(std::max<std::size_t>(base.size(), 1)));
  ustring w = base.substr(0, static_cast<std::size_t>(cut(rng)));
  if (how(rng) == 0) w.push_back(u'\u3000');
  if (how(rng) == 1) w = runtime::UCase(w);
  return w;
}

struct Answer {
  std::vector<int16_t> llsx;
  std::vector<int32_t> llsh;
  int32_t count = 0;
  bool operator==(const Answer&) const = default;
};

Answer Search(fixture::Slots& slots, CShsNameIndex* index, const ustring& word) {
  Answer a;
  a.count = CShSeName(slots, index).GetList_SeaWord(word, a.llsx, a.llsh);
  return a;
}

TEST(NameIndex, AnswersAsThePlainScanOverRandomWords) {
  std::mt19937 rng(20240611);
  fixture::Slots slots;
  slots.Put(0, {Grp{u"a", RandomItems(rng, 3000)}, Grp{u"b", RandomItems(rng, 2000)}});
  slots.Put(1, {Grp{u"list", RandomItems(rng, 300)}});
  CShsNameIndex index;
  int withHits = 0;
  for (int q = 0; q < 800; ++q) {
    const ustring w = RandomWord(rng, *slots.slot[0]);
    SCOPED_TRACE(runtime::ToUtf8(w));
    const Answer plain = Search(slots, nullptr, w);
    ASSERT_EQ(Search(slots, &index, w), plain);
    withHits += plain.count > 0;
    std::uniform_int_distribution<int> from(0, slots.slot[0]->Shsmax() + 1);
    const int start = from(rng);
    ASSERT_EQ(CShSeName(slots, &index).Search_Name1(0, w, start), CShSeName(slots).Search_Name1(0, w, start));
  }
  EXPECT_GT(withHits, 400);  // the words do find things
}

TEST(NameIndex, ServesOnlyTheBuiltInSetAndFollowsItsShape) {
  fixture::Slots slots;
  slots.Put(0, {Grp{u"a", {It{u"港", u"みなと"}}}});
  CShsNameIndex index;
  EXPECT_EQ(CShSeName(slots, &index).Search_Name1(0, u"港", 0), 1);
  EXPECT_TRUE(index.Covers(*slots.slot[0]));
  // A new load into the slot is another set: the index follows it.
  slots.Put(0, {Grp{u"a", {It{u"川", u"かわ"}, It{u"港", u"みなと"}}}});
  EXPECT_FALSE(index.Covers(*slots.slot[0]));
  EXPECT_EQ(CShSeName(slots, &index).Search_Name1(0, u"港", 0), 2);
  // A list set is never indexed.
  slots.Put(3, {Grp{u"l", {It{u"港", u"みなと"}}}});
  slots.slot[3]->setSno(1);
  slots.slot[3]->setName(u"x");
  CShsNameIndex other;
  EXPECT_EQ(CShSeName(slots, &other).Search_Name1(3, u"港", 0), 0);
  EXPECT_FALSE(other.Covers(*slots.slot[3]));
}

}  // namespace
