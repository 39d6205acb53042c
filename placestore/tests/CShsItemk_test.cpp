/*
 * Checks the table between item words and kind numbers in both directions, including words and
 * kinds that have no counterpart.
 */
#include "placestore/CShsItemk.h"

#include <gtest/gtest.h>

using placestore::CShsItemk;

TEST(CShsItemk, WordsToKinds) {
  const CShsItemk k;
  struct Case {
    std::u16string_view word;
    int kind;
  };
  // Case and full-width digits don't matter, but outer blanks do. A 点 number gives 129 plus the
  // number, rounded and capped at 159: 2.5 gives 131.5 and then 132. Numbers below 1 give 0.
  const Case cases[] = {
      {u"KEN", 21},     {u"ken", 21},        {u"kEn", 21},       {u"県", 21},        {u"c3", 58},
      {u"City3", 58},   {u"map", 250},       {u"地図", 250},     {u"HIGHWAY", 205},  {u"ARTIIS", 209},
      {u"j rail", 203}, {u"ＪＲ", 203},      {u"mask(c)", 211},  {u"円(点線)", 161}, {u"点線", 207},
      {u"点", 0},       {u"点0", 0},         {u"点-1", 0},       {u"", 0},           {u"点1", 130},
      {u"点１", 130},   {u"点2.5", 132},     {u"点30", 159},     {u"点31", 159},     {u"点100", 159},
      {u"点40000", 159}, {u" KEN", 0},       {u"KEN ", 0},       {u"居住地名", 29},  {u"リンク", 130},
      {u"自然", 103},   {u"n4", 52},         {u"点1e999", 0},    {u"一般道", 213},   {u"WHATEVER", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(k.Get_Itemkubun(c.word), c.kind) << std::string(c.word.begin(), c.word.end()).size();
}

TEST(CShsItemk, KindsToWordsAndBack) {
  const CShsItemk k;
  EXPECT_EQ(k.Get_Itemtype(250), u"MAP");
  EXPECT_EQ(k.Get_Itemtype(168), u"DOT");
  EXPECT_EQ(k.Get_Itemtype(103), u"自然地名");
  EXPECT_EQ(k.Get_Itemtype(144), u"点15");
  EXPECT_EQ(k.Get_Itemtype(130), u"点1");
  for (int kind : {0, 1, 2, 29, 208, 249, 255}) {
    EXPECT_EQ(k.Get_Itemtype(static_cast<uint8_t>(kind)), u"") << kind;
  }
  // Every written word reads back as its kind.
  for (int kind = 0; kind <= 255; ++kind) {
    // Several words share a kind, so only this direction can be checked for all: the word written
    // for a kind must lead back to it.
    const std::u16string w = k.Get_Itemtype(static_cast<uint8_t>(kind));
    if (!w.empty()) EXPECT_EQ(k.Get_Itemkubun(w), kind) << kind;
  }
}
