// The map settings dialog: an attribute text opened, edited and written
// back, and what the tour reads of what it wrote.
#include "mapextras/CMapItem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DialogPerson.h"
#include "geo/CZahyo.h"
#include "geo/WinHtml.h"
#include "mapextras/CAutoMap.h"
#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "platform/WinHelp.h"
#include "platform/tests/FakeOpener.h"

namespace {

using mapextras::CMapItem;
using mapextras::frmMapItem;
using runtime::ustring;

// Stands in for the dialog's owner: it keeps each text handed back, counts the position requests
// and answers them from found, x and y, which a test sets beforehand.
struct Hub : mapengine::CMapItem::Events {
  std::vector<ustring> returned;
  bool found = false;
  int asked = 0;
  int32_t x = 0, y = 0;
  void Getpos(ustring&, int32_t& px, int32_t& py, bool& ok) override {
    ++asked;
    // A refusal leaves px and py as the caller passed them, so the caller has to look at ok before
    // using either.
    ok = found;
    if (found) {
      px = x;
      py = y;
    }
  }
  void MapSetRet(const ustring& text) override { returned.push_back(text); }
};

const ustring kChoice = u"標準(ap00.pal),案内(s_guid.pal),情報ファイルパレット,";

class MapSettings : public ::testing::Test {
 protected:
  Hub hub;
  CMapItem item{hub};
  void Show(const ustring& text, std::function<void(frmMapItem&)> act) {
    // The person is set up before item.Show and gets a lambda that fetches the dialog, not the
    // dialog itself. What act stored is read once Show has returned.
    extrastest::Person<frmMapItem> person([this] { return item.Dialog(); }, std::move(act));
    item.Show(0, u"IPAゴシック", 9, 128, text, kChoice);
  }
};

TEST_F(MapSettings, ATextOpensWithItsOptionAndWritesBackWhatIsChosen) {
  int option = -1;
  ustring lat, scale, idoh, keiw, prj, pal;
  Show(u" POS=\"35.3045,139.4530\" BAI=\"200\" IDOH=\"0.30\" KEIW=\"1\" HOUI=\"45\" "
       u"PROJECTION=\"メルカトル\" MAPPALFILE=\"s_guid.pal\"",
       [&](frmMapItem& f) {
         option = f.Option();
         lat = f.txtJ(2).Text();
         scale = f.txtJ(6).Text();
         idoh = f.txtJ(4).Text();
         keiw = f.txtJ(5).Text();
         prj = f.cboK(0).Text();
         pal = f.cboK(1).Text();
         f.optK(2).setValue(true);  // centre and scale only
         f.cmdB(0).Press();
       });
  EXPECT_EQ(option, 3);
  // The expected text comes from the same geo conversions, so this checks that the dialog uses
  // them, not how a latitude is spelt.
  EXPECT_EQ(lat, geo::CZahyo::FormIdoNS(geo::CZahyo::HTtoLHT(35.3045f), 1));
  EXPECT_EQ(scale, u"200");
  EXPECT_EQ(idoh, u"0.30");
  EXPECT_EQ(keiw, u"1");
  EXPECT_NE(prj.find(u"メルカトル"), ustring::npos);
  // The file name s_guid.pal selects the whole entry of kChoice; on writing, just the part in
  // brackets goes back into MAPPALFILE.
  EXPECT_EQ(pal, u"案内(s_guid.pal)");
  ASSERT_EQ(hub.returned.size(), 1u);
  const ustring& t = hub.returned[0];
  EXPECT_TRUE(item.ok());
  EXPECT_EQ(geo::WinHtml::GetAttrValue(t, u"BAI="), u"200");
  // Option 2 drops IDOH although its box was filled on opening, while HOUI and MAPPALFILE stay.
  EXPECT_EQ(geo::WinHtml::GetAttrValue(t, u"IDOH="), u"");
  EXPECT_EQ(geo::WinHtml::GetAttrValue(t, u"HOUI="), u"45");
  EXPECT_EQ(geo::WinHtml::GetAttrValue(t, u"MAPPALFILE="), u"s_guid.pal");
  EXPECT_EQ(geo::WinHtml::GetAttrValue(t, u"POS="), u"35.3045,139.4530");

  // Opened again on what it wrote, it shows the same.
  int again = -1;
  ustring prj2;
  Show(t, [&](frmMapItem& f) {
    again = f.Option();
    prj2 = f.cboK(0).Text();
    f.cmdB(1).Press();
  });
  EXPECT_EQ(again, 2);
  EXPECT_EQ(prj2, prj);
  EXPECT_EQ(hub.returned.size(), 1u);  // the cancel handed nothing back
  EXPECT_FALSE(item.ok());

  // The tour reads the written view back.
  mapextras::CAutoMap tour;
  // A written text begins with a blank, so it can follow the tag name directly.
  tour.ReadText(u"<BODY><A" + t + u">x</A></BODY>");
  ASSERT_EQ(tour.Entries().size(), 1u);
  EXPECT_EQ(tour.Entries()[0].bai, 200);
  EXPECT_EQ(tour.Entries()[0].houi, 46);
  EXPECT_EQ(tour.Entries()[0].palfname, u"s_guid.pal");
}

TEST_F(MapSettings, AnEmptyTextAndTypedQuotes) {
  int option = -1;
  ustring prj;
  Show(u"", [&](frmMapItem& f) {
    option = f.Option();
    prj = f.cboK(0).Text();
    f.txtJ(7).setText(u"9\"0 -->");  // would end the value and the comment
    f.cmdB(0).Press();
  });
  EXPECT_EQ(option, 0);
  EXPECT_EQ(prj, frmMapItem::kNone);
  ASSERT_EQ(hub.returned.size(), 1u);
  // Of the typed text the quote and the greater-than sign are dropped and the rest keeps its
  // order, which leaves 90, a blank and two hyphens.
  EXPECT_EQ(hub.returned[0], u" HOUI=\"90 --\"");
}

TEST_F(MapSettings, TypingTheCentreAsksThePositionDialog) {
  hub.found = false;
  ustring kept;
  Show(u" POS=\"35.3045,139.4530\"", [&](frmMapItem& f) {
    f.txtJ(2).setText(u"N36");  // Cancel there: the typed text stays
    kept = f.txtJ(2).Text();
    hub.found = true;
    hub.x = 1355000;
    hub.y = 346900;
    f.cmdK().Press();
    f.cmdB(0).Press();
  });
  // Typing asked once and the button once; closing with cmdB(0) does not ask again.
  EXPECT_EQ(hub.asked, 2);
  EXPECT_EQ(kept, u"N36");
  EXPECT_EQ(item.PosX(), 1355000);
  ASSERT_EQ(hub.returned.size(), 1u);
  // POS holds the latitude first, so y is written before x.
  EXPECT_EQ(geo::WinHtml::GetAttrValue(hub.returned[0], u"POS="),
            geo::CZahyo::LHtoHStr(346900) + u"," + geo::CZahyo::LTtoTStr(1355000));
}

TEST_F(MapSettings, HelpOpensTheProgramsPageAtTheDialogsTopic) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("mapitem-help-" + std::to_string(::getpid()));
  testing_opener::FakeOpener opener(dir / "bin");
  const auto page = dir / "ZarvoA.html";
  std::ofstream(page) << "<p id=\"ctx0\">start</p>";
  platform::App::setHelpFile(page.u16string());
  bool open = false;
  // The hub gives no topic: the page opens at its start.
  Show(u"", [&](frmMapItem& f) {
    f.cmdB(2).Press();
    open = f.Visible();
    f.cmdB(1).Press();
  });
  EXPECT_TRUE(open);
  item.setHelpCont(7);
  Show(u"", [&](frmMapItem& f) {
    f.cmdB(2).Press();
    f.cmdB(1).Press();
  });
  // The topic is read at each press: 0 before setHelpCont, 7 after it, in the order of opening.
  EXPECT_EQ(opener.Opened(2), (std::vector<std::string>{platform::HelpAddress(page.u16string(), 0),
                                                        platform::HelpAddress(page.u16string(), 7)}));
  // The help file is set on the application, not on the fixture, so it would otherwise stay set
  // for the tests that follow.
  platform::App::setHelpFile(u"");
  std::filesystem::remove_all(dir);
}

}  // namespace
