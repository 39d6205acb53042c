// The automatic map tour: the map links of a tagged document, one entry a
// timer step, and the hub applying them.
#include "mapextras/CAutoMap.h"

#include <gtest/gtest.h>

#include <fstream>

#include "HubRig.h"
#include "geo/CMpm.h"
#include "geo/CZahyo.h"
#include "mapextras/CMapExtras.h"

namespace {

using mapextras::CAutoMap;
using runtime::ustring;

struct View {
  int32_t x = 1, y = 2;
  float bai = 3, idoh = 0, keiw = 0, houi = 4, fukaku = 5, fukakubai = 6;
  int16_t zuho = 7;
  ustring pal = u"ap00.pal";
  int16_t Step(CAutoMap& t) {
    idoh = keiw = 0;
    return t.TimerWork(x, y, bai, idoh, keiw, houi, fukaku, fukakubai, zuho, pal);
  }
};

std::unique_ptr<CAutoMap> Read(const ustring& text) {
  auto t = std::make_unique<CAutoMap>();
  t->ReadText(text);
  return t;
}

TEST(AutoMap, ReadingStartsAtTheBodyOrTheTitleEnd) {
  const ustring link = u"<A POS=\"35.30,139.45\">x</A><HR>";
  EXPECT_EQ(Read(u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>" + link)->Entries().size(), 1u);
  EXPECT_EQ(Read(u"<HTML><TITLE>t</TITLE><BODY BGCOLOR=white>" + link)->Entries().size(), 1u);
  EXPECT_EQ(Read(link)->Entries().size(), 1u);
}

TEST(AutoMap, EntriesCollectTheirAttributes) {
  const auto t = Read(
      u"<BODY>"
      u"<A HOUI=\"45\" PROJECTION=\"正距\">a</A>"
      u"<A POS=\"35.30,139.45\">b</A><IMG SRC=x BAI=\"500\">"
      u"<LI><A POS=\"0,0\" IDOH=\"0.30\" KEIW=\"1\" FUKAKU=\"60\" MAPPALFILE=\"s.pal\">c</A>"
      u"<A POS=\"10\">no comma</A>"
      u"</BODY>");
  const auto& e = t->Entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].x, geo::CZahyo::HTtoLHT(139.45f));
  EXPECT_EQ(e[0].y, geo::CZahyo::HTtoLHT(35.30f));
  EXPECT_EQ(e[0].houi, 46);
  EXPECT_GT(e[0].zuho, 0);
  EXPECT_EQ(e[0].bai, 500);  // from the image after the anchor's end
  EXPECT_EQ(e[1].x, 0);
  EXPECT_EQ(e[1].idoh, 0.30f);  // half a degree stays a span
  EXPECT_EQ(e[1].keiw, 1.0f);
  EXPECT_EQ(e[1].fukaku, 30);
  EXPECT_EQ(e[1].palfname, u"s.pal");
}

TEST(AutoMap, TheLastLinkCountsOnlyWhenATagClosesIt) {
  EXPECT_EQ(Read(u"<BODY><A POS=\"1,2\">a</A>")->Entries().size(), 0u);
  EXPECT_EQ(Read(u"<BODY><A POS=\"1,2\">a</A></BODY>")->Entries().size(), 1u);
  // A ">" inside a quoted value ends the tag there.
  EXPECT_EQ(Read(u"<BODY><A ALT=\"a>b\" BAI=\"100\">a</A><HR>")->Entries().size(), 0u);
}

TEST(AutoMap, StepsGoRoundTheEntries) {
  const auto text = u"<BODY><A POS=\"35,139\" HOUI=\"45\">a</A><A BAI=\"200\" FUKAKU=\"90\">b</A>"
                    u"<A POS=\"36,140\" IDOH=\"2\" KEIW=\"3\" BAI=\"9\" PROJECTION=\"nowhere\">c</A>"
                    u"</BODY>";
  auto tour = Read(text);
  CAutoMap& t = *tour;
  View v;
  ASSERT_EQ(v.Step(t), 101);
  EXPECT_EQ(v.x, 1390000);
  EXPECT_EQ(v.houi, 45);
  EXPECT_EQ(v.bai, 3);
  ASSERT_EQ(v.Step(t), 101);
  EXPECT_EQ(v.bai, 200);
  EXPECT_EQ(v.houi, 0);    // north up
  EXPECT_EQ(v.fukaku, 5);  // 90 looks straight down: the depression stays
  ASSERT_EQ(v.Step(t), 101);
  EXPECT_EQ(v.idoh, 2);  // the spans win over the scale
  EXPECT_EQ(v.keiw, 3);
  EXPECT_EQ(v.bai, 200);
  EXPECT_EQ(v.zuho, 7);
  EXPECT_EQ(v.pal, u"ap00.pal");
  v.Step(t);
  EXPECT_EQ(v.x, 1390000);
  EXPECT_EQ(t.NextIndex(), 1);
}

TEST(AutoMap, ATourWithoutEntriesShowsNothing) {
  for (const ustring& text : {ustring(), ustring(u"<BODY><P>no links</BODY>")}) {
    auto t = Read(text);
    View v;
    EXPECT_EQ(v.Step(*t), 0);
    EXPECT_EQ(v.houi, 4);
  }
  CAutoMap t;
  t.Command(3, u"");
  View v;
  EXPECT_EQ(v.Step(t), 0);
}

TEST(AutoMap, ALinkNeverClosedIsShownWhenNothingElseIs) {
  // The document ends inside the link: it is no finished entry, but every
  // step shows it.
  auto t = Read(u"<BODY><A POS=\"35,139\" HOUI=\"45\" BAI=\"700\">a");
  EXPECT_EQ(t->Entries().size(), 0u);
  View v;
  for (int i = 0; i < 2; ++i) {
    v.houi = 4;
    ASSERT_EQ(v.Step(*t), 101);
    EXPECT_EQ(v.x, 1390000);
    EXPECT_EQ(v.y, 350000);
    EXPECT_EQ(v.bai, 700);
    EXPECT_EQ(v.houi, 45);
    EXPECT_EQ(t->NextIndex(), 0);
  }
  // Only attributes that count nothing: still the pending view, north up
  // unless it turns the map.
  auto p = Read(u"<BODY><A PROJECTION=\"nowhere\" FUKAKU=\"60\">");
  View w;
  ASSERT_EQ(w.Step(*p), 101);
  EXPECT_EQ(w.fukaku, 30);
  EXPECT_EQ(w.houi, 0);
  // With a finished entry the pending one waits for its closing tag.
  auto q = Read(u"<BODY><A BAI=\"200\">a</A><HR><A BAI=\"300\">b</A>");
  View u;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(u.Step(*q), 101);
    EXPECT_EQ(u.bai, 200);
  }
}

TEST(AutoMap, TheHubStepsThroughTheLinksOfADocument) {
  mapextras::CMapExtras extras;
  hubtest::HubRig r(&extras);
  ASSERT_FALSE(r.Start(true));
  const auto path = r.folder.path() / "tour.htm";
  {
    const std::string doc =
        "<HTML><TITLE>Tour</TITLE><BODY>"
        "<A POS=\"26.0,112.0\" BAI=\"800\">a</A>"
        "<A POS=\"30.0,115.0\" IDOH=\"5\" KEIW=\"5\" HOUI=\"30\">b</A>"
        "</BODY></HTML>";
    std::ofstream(path, std::ios::binary) << doc;
  }
  r.Cmd(43, 2, runtime::ustring(path.u16string()));
  ASSERT_TRUE(r.hub.AutoMapActive());
  const geo::CMpm& m = r.hub.mpmX();
  r.Cmd(21);
  EXPECT_EQ(r.hub.Mapremake(), 101);
  EXPECT_EQ(m.sbnowx(), 1120000);
  EXPECT_EQ(m.bai(), 800);
  r.Cmd(22);
  r.Cmd(21);
  EXPECT_EQ(m.sbnowx(), 1150000);
  EXPECT_EQ(m.houi(), 30);
  EXPECT_NE(m.bai(), 800);  // fitted to the spans
  r.Cmd(22);
  r.Cmd(21);
  EXPECT_EQ(m.sbnowx(), 1120000);
  r.Cmd(43, 0);
  EXPECT_FALSE(r.hub.AutoMapActive());
  EXPECT_TRUE(r.host.errors().empty());
}

// A span fit outside the scale's limits shows the limit: a span of a
// ten-thousandth of a degree scale 1, nearly the whole world in a small
// picture scale 100000.
TEST(AutoMap, TheHubHoldsASpanFitToTheScalesLimits) {
  mapextras::CMapExtras extras;
  hubtest::HubRig r(&extras);
  ASSERT_FALSE(r.Start(true));
  const auto path = r.folder.path() / "spans.htm";
  {
    const std::string doc =
        "<HTML><TITLE>Spans</TITLE><BODY>"
        "<A POS=\"35.0,139.0\" IDOH=\"0.0001\" KEIW=\"0.0001\">tiny</A>"
        "<A POS=\"35.0,139.0\" IDOH=\"80\" KEIW=\"350\">huge</A>"
        "</BODY></HTML>";
    std::ofstream(path, std::ios::binary) << doc;
  }
  r.Cmd(43, 2, runtime::ustring(path.u16string()));
  geo::CMpm& m = r.hub.mpmX();
  r.Cmd(21);
  EXPECT_EQ(m.bai(), 1);
  EXPECT_EQ(m.baiRaw(), 1);
  r.Cmd(22);
  EXPECT_EQ(r.host.scales.back(), 1);  // the drawn view and the host see scale 1
  r.pic.Move(0, 0, 40 * 15, 30 * 15);
  r.Cmd(21);
  EXPECT_EQ(m.bai(), 100000);
  r.Cmd(22);
  EXPECT_EQ(r.host.scales.back(), 100000);
  EXPECT_TRUE(r.host.errors().empty());
}

}  // namespace
