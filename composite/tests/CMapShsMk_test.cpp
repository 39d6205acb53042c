// The renderer's state: item records and MarkSlot arrays kept across
// resizes, index checks, the mark buffer, the place-name palette's set-up
// and its relayed events.
#include "composite/CMapShsMk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlacePalette.h"
#include "platform/Form.h"
#include "runtime/Error.h"

using namespace composite;
using runtime::ustring;

namespace {

// Runs f and turns its outcome into a number: 0 when it returns normally, otherwise the number of
// the runtime::Error. Exceptions of another type pass through and fail the calling test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

// Stores each event as one line of text, so a test can compare order and arguments together. It
// also plays the owner's part in ChooseColor, logging the colour it was sent before answering
// through the two reference parameters.
struct Recorder : CMapShsMk::Events {
  std::vector<std::string> log;
  int32_t colourAnswer = -1;
  void PalChange(const ustring& f, const ustring& t) override {
    log.push_back("PalChange " + runtime::ToUtf8(f) + " " + runtime::ToUtf8(t));
  }
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    log.push_back("Command " + std::to_string(cmd) + " " + std::to_string(pval) + " " +
                  runtime::ToUtf8(pstr));
  }
  void ChooseColor(int32_t& col, int16_t& ret) override {
    log.push_back("ChooseColor " + std::to_string(col));
    col = colourAnswer;
    ret = -1;
  }
};

// setPsp picks the record that the later setters write to, so it has to come first, and item i
// stays selected on return. The positions 100 + i and 200 + i differ per item, so a mix-up between
// records shows.
void Fill(CMapShsMk& mk, int32_t i, const ustring& name, uint8_t slot, double offxd) {
  mk.setPsp(i);
  mk.setPs_Sname(name);
  mk.setPs_Kaku(slot);
  mk.setPs_Kaku2(160);
  mk.setPs_Plevel(7);
  mk.setPs_Offxd(offxd);
  mk.setPs_Col(0x123456);
  mk.setPs_Pbai(1.5f);
  mk.setPs_Optkaku(2);
  mk.setPs_ItemHyojiStyle(6);
  mk.setPsnopX(100 + i);
  mk.setPsnopY(200 + i);
}

TEST(CMapShsMk, RecordsKeepTheirValuesAcrossResizes) {
  CMapShsMk mk;
  // The argument is the highest index, not a count: 2 gives items 0 to 2.
  mk.RedimPsn(2);
  Fill(mk, 0, u"東京", 47, 3);
  Fill(mk, 2, u"大阪", 46, 4);
  mk.RedimPsn(0);  // item 0 stays as it was
  EXPECT_EQ(mk.PsnMax(), 0);
  EXPECT_EQ(mk.Item(0).Sname, u"東京");
  EXPECT_EQ(mk.Item(0).Kaku, 47);
  EXPECT_EQ(mk.Position(0).x, 100);
  mk.RedimPsn(100);
  EXPECT_EQ(mk.Item(100).Sname, u"");
  EXPECT_EQ(mk.Item(2).Kaku, 0);  // dropped by the smaller size, new now
  // The last Fill left item 2 selected, so item 0 must be picked again before the Ps_ getters can
  // read it.
  mk.setPsp(0);
  EXPECT_EQ(mk.Ps_Plevel(), 7);
  EXPECT_EQ(mk.Ps_Offxd(), 3);
  EXPECT_EQ(mk.Ps_Pbai(), 1.5f);
  EXPECT_EQ(mk.Ps_Optkaku(), 2);

  Fill(mk, 5, u"札幌", 45, 9);
  mk.setPsp(1);
  mk.setPsnopX(-7);
  // Target first, source second: item 1 receives the fields of item 5. Its x was set to -7
  // beforehand to tell a kept position from a copied 105.
  mk.PsCopy(1, 5);
  const PsItem& copied = mk.Item(1);
  EXPECT_EQ(copied.Sname, u"札幌");
  EXPECT_EQ(copied.Kaku, 45);
  EXPECT_EQ(copied.Kaku2, 160);
  EXPECT_EQ(copied.Col, 0x123456);
  EXPECT_EQ(copied.ItemHyojiStyle, 6);
  EXPECT_EQ(mk.Position(1).x, -7);  // positions are not copied
  mk.PsCopy(5, 5);
  EXPECT_EQ(mk.Item(5).Sname, u"札幌");
}

// The rows run in order on one renderer, so state carries over: the slot-flag row shrinks the slot
// arrays to 10, and slot 74 is then checked against that bound. Rows that chain two calls pass
// whichever of them raises error 9.
TEST(CMapShsMk, IndicesOutsideTheArraysAreRefusedAndWriteNothing) {
  CMapShsMk mk;
  mk.RedimPsn(3);
  mk.RedimShskub(73);
  Fill(mk, 3, u"x", 1, 1);
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"Psp past the end", [&] { mk.setPsp(4); mk.setPs_Kaku(9); }},
      {"negative Psp", [&] { mk.setPsp(-1); mk.setPsnopX(1); }},
      {"copy from past the end", [&] { mk.PsCopy(3, 4); }},
      {"copy to past the end", [&] { mk.PsCopy(4, 3); }},
      {"negative size", [&] { mk.RedimPsn(-1); }},
      {"slot flag past the end", [&] { mk.RedimShskub(10); mk.Set_pshskub(11); }},
      {"slot part past the end", [&] { mk.Set_pshskubs(74, 1); }},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), 9) << c.what;
  EXPECT_EQ(mk.PsnMax(), 3);
  // Still the 1 from Fill, neither the 9 of the first row nor a value copied by the refused
  // PsCopy(3, 4).
  EXPECT_EQ(mk.Item(3).Kaku, 1);
}

TEST(CMapShsMk, SlotFlagsStayUntilResizedAway) {
  CMapShsMk mk;
  mk.RedimShskub(73);
  mk.Set_pshskub(52);
  mk.Set_pshskubs(52, 17);
  mk.RedimShskub(73);  // the next pass: nothing is cleared
  EXPECT_TRUE(mk.pshskub(52));
  EXPECT_EQ(mk.pshskubs(52), 17);
  EXPECT_FALSE(mk.pshskub(51));
  EXPECT_EQ(mk.ShskubMax(), 73);
}

TEST(CMapShsMk, TheMarkBufferIsAHidden16PixelSquare) {
  platform::Form work(u"frmPicWork");
  platform::PictureBox buf(work, u"picMpp");
  CMapShsMk mk;
  mk.setMarkbuf(&buf);
  EXPECT_FALSE(buf.Visible());
  EXPECT_TRUE(buf.AutoRedraw());
  EXPECT_EQ(buf.ScaleMode(), platform::vbPixels);
  EXPECT_EQ(buf.ScaleWidth(), 16);
  EXPECT_EQ(buf.ScaleHeight(), 16);
  EXPECT_EQ(mk.Markbuf(), &buf);
}

class PalSetTest : public ::testing::Test {
 protected:
  const std::vector<PalLine> lines = {
      {u"KEN", {-1, 0x0000FF, 2, u"IPAゴシック", 12, true, false, 0x00FF00, 1}},
      {u"CITY", {-1, 0x00FF00, 3, u"IPA明朝", 9, false, true, 0xFF0000, 0}},
  };
  // Sets mk's palette up as the coordinator does, from the folder's file.
  void PalSet(CMapShsMk& mk, const char16_t* file, const char16_t* font) {
    // The 2 is the number of lines and has to follow it; parts count from 1, so KEN is part 1 and
    // CITY part 2.
    mk.PalSet(folder.Folder(), file, font, 2, PlacePalette::Names(lines), PlacePalette::Keys(lines));
  }
  PlacePalette folder;
  Recorder rec;
};

TEST_F(PalSetTest, ThePaletteIsSetUpForPlaceNamesAndRead) {
  folder.Write(u"ap00.pas", u"標準", lines);
  CMapShsMk mk;
  mk.setEvents(&rec);
  PalSet(mk, u"ap00.pas", u"IPAゴシック");
  geo::Cpal& pal = mk.Pal();
  EXPECT_EQ(pal.Max(), 2);
  EXPECT_EQ(pal.palfname(), u"ap00.pas");
  EXPECT_EQ(pal.Palpath(), folder.Folder());
  EXPECT_EQ(pal.Get_col(1), 0x0000FF);
  EXPECT_EQ(pal.Get_img(2), 3);
  pal.setPno(2);
  EXPECT_EQ(pal.FontName(), u"IPA明朝");
  EXPECT_TRUE(pal.FontItalic());
  EXPECT_EQ(rec.log, (std::vector<std::string>{"PalChange ap00.pas 標準"}));
}

TEST_F(PalSetTest, EmptyNamesKeepTheFileAndTheDefaultFont) {
  folder.Write(u"ap00.pas", u"標準", lines);
  auto other = lines;
  // Part 1 gets a grey found only in ap01.pas, so a fall back to ap00.pas would show as 0x0000FF.
  other[0].part.col = 0x808080;
  folder.Write(u"ap01.pas", u"別", other);
  CMapShsMk mk;
  mk.setEvents(&rec);
  PalSet(mk, u"ap01.pas", u"IPAゴシック");
  rec.log.clear();
  PalSet(mk, u"", u"");
  EXPECT_EQ(mk.Pal().palfname(), u"ap01.pas");
  EXPECT_EQ(mk.Pal().Get_col(1), 0x808080);
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(PalSetTest, ThePalettesRequestsReachTheOwner) {
  folder.Write(u"ap00.pas", u"標準", lines);
  CMapShsMk mk;
  mk.setEvents(&rec);
  PalSet(mk, u"ap00.pas", u"");
  // Drops the PalChange of the set-up, so that the colour request is entry 0.
  rec.log.clear();
  rec.colourAnswer = 0x336699;
  int16_t ret = 0;
  mk.Pal().Setcol(1, ret);  // the editor asks for a colour
  EXPECT_NE(ret, 0);
  EXPECT_EQ(mk.Pal().Get_col(1), 0x336699);
  ASSERT_FALSE(rec.log.empty());
  EXPECT_EQ(rec.log[0], "ChooseColor 0");  // the editor's dialog starts from black
}

}  // namespace
