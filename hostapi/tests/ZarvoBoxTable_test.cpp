// The composite control's interfaces as the host sees them: the rows
// checked against the interface's own list (DISPIDs, order, argument order,
// types, by-reference and optional marks), the proxy's calls and the sink.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "InterfaceLine.h"
#include "hostapi/ZarvoBoxControl.h"

namespace {

using namespace hostapi_test;
using hostapi::ZarvoBoxControl;
using runtime::ustring;
using runtime::Variant;

// Shared by MS_Init1 and MS_Init1B. The adjacent literals join into one string, so each piece
// except the last must end in a space; without it two parameters would run together and the line
// would no longer match.
constexpr const char* kInit1 =
    "withshs:Integer fm:Object& mappic:Object& subpic:Object& johopic:Object& poppic:Object& "
    "lbl:Object& img:Object& apptit:String appver:String mZarvodir:String& quick:Boolean& "
    "map1:String map2:String map3:String paldir:String syslinkfname:String mappstrs:String "
    "Mappkub:String mappmax:Integer";
// The five arrays that the three Pset_Set variants start with; each variant appends its own tail
// below.
constexpr const char* kPlaces =
    "gPx:[Long]& gPy:[Long]& pname:[String]& pyomi:[String]& gKub:[Byte]&";

// The members of _ZarvoBoxControl as the interface lists them; every
// property is written only.
const std::vector<MemberRow>& Members() {
  // These strings are static because the rows keep only the pointers from c_str(). They must live
  // as long as the rows and must not be changed after the rows are built, or those pointers would
  // dangle.
  static const std::string init1B = std::string(kInit1) + " mpshu:[Integer]&";
  static const std::string set = std::string(kPlaces) + " ZuhoisEarth:Boolean&";
  // Pset_Set2 and Pset_Set3 differ only in the element type of gsize, Integer here and Double in
  // the next string, so a mix-up of the two rows shows up in the comparison.
  static const std::string set2 = std::string(kPlaces) + " gcode:[Long]& gsize:[Integer]& ZuhoisEarth:Boolean&";
  static const std::string set3 = std::string(kPlaces) + " gcode:[Long]& gsize:[Double]& ZuhoisEarth:Boolean&";
  // The rows stand in slot order, which is not the order of the ids: MS_InitPS with 0x6003003F
  // comes between 0x60030012 and 0x6803000A. The vectors are compared position by position, so
  // sorting this list by id would break the test.
  static const std::vector<MemberRow> rows = {
      {0x6803003E, "StartUp", "let", "Boolean", "-"},
      {0x6003000B, "Autorun_Set", "method", "achim:Boolean aline:Boolean atime:Integer", "-"},
      {0x6003000C, "Command", "method", "cmd:Integer pval:Long&? pstr:String&?", "Integer"},
      {0x6003000D, "Cont_Key", "method", "KeyCode:Integer& shift:Integer&", "-"},
      {0x6003000E, "Cont_Mouse", "method",
       "shu:Integer mode:Integer Button:Integer shift:Integer X:Single y:Single", "-"},
      {0x6003000F, "MS_Init0", "method",
       "fm:Object& zarvodir:String tvwItem:Object& ivwItem:Object& imlItem:Object& Sfonth:Long& "
       "Jfname:String wfname:String mfname:String treefname:String johopic:Object&",
       "Variant"},
      {0x60030010, "MS_Init1S", "method", "poppic:Object& mappic:Object& syslinkfname:String",
       "Variant"},
      {0x60030011, "MS_Init1", "method", kInit1, "Boolean"},
      {0x60030012, "MS_Init1B", "method", init1B.c_str(), "Boolean"},
      {0x6003003F, "MS_InitPS", "method", "imga:Object& imgb:Object&", "Variant"},
      {0x6803000A, "MP_Zuho", "let", "Integer", "-"},
      {0x68030009, "MP_Px", "let", "Long", "-"},
      {0x68030008, "MP_Py", "let", "Long", "-"},
      {0x68030007, "MP_Bai", "let", "Single", "-"},
      {0x68030006, "MP_HOUI", "let", "Single", "-"},
      {0x68030005, "MP_Fukaku", "let", "Single", "-"},
      {0x68030004, "MP_Fukakubai", "let", "Single", "-"},
      {0x68030003, "MP_MSmooth", "let", "Integer", "-"},
      {0x68030002, "MP_JSmooth", "let", "Integer", "-"},
      {0x68030001, "MP_Seido", "let", "Single", "-"},
      {0x68030000, "MP_KeiIntval", "let", "Long", "-"},
      {0x60030013, "MPA_SbmapCS", "method",
       "cmd:String hmv:Integer vmv:Integer sldMMax:Integer sldMv:Integer", "-"},
      {0x60030014, "MPA_GetPos", "method", "sname:String& px:Long& py:Long&", "Variant"},
      {0x60030015, "LP_LHTtoPICXY", "method", "px:Long& py:Long&", "Single"},
      {0x60030016, "LP_PICXYtoLHT", "method", "px:Long& py:Long&", "Boolean"},
      {0x60030017, "Litem_MouseMove", "method",
       "Button:Integer& shift:Integer& X:Single& y:Single&", "-"},
      {0x60030018, "Titem_Expand", "method", "Node:Object&", "-"},
      {0x60030019, "Titem_NodeClick", "method", "Node:Object&", "-"},
      {0x6003001A, "Pal_Show", "method", "ls:Integer Capstr:String& icon:Object&", "-"},
      {0x6003001B, "Pal_Set", "method", "ls:Integer shu:String Index:Integer dt:Long", "-"},
      {0x6003001C, "Pal_Get", "method", "ls:Integer shu:String Index:Integer", "Long"},
      {0x6003001D, "SHS_ParaSet", "method",
       "mapclick:Boolean chimlevel:Integer koikihani:Integer", "-"},
      {0x6003002F, "SHS_ParaSets", "method", "shspara:[Integer]&", "-"},
      {0x6003001E, "SHS_ListIndex", "method", "names:[String]&", "Integer"},
      {0x6003001F, "SHS_ListSelect", "method", "kno:Integer names:[String]&", "Long"},
      {0x6003003C, "SHS_ListSearch", "method", "Seaword:String names:[String]&", "Long"},
      {0x6003003D, "SHS_ListNear", "method",
       "px:Long py:Long maxsu:Integer InJapan:Boolean names:[String]&", "Integer"},
      {0x60030040, "OnMapLine", "method",
       "mode:Integer px:[Long]& py:[Long]& Mname:[String]& dis:Double Linecol:Long "
       "linedw:Integer",
       "Long"},
      {0x60030041, "OnMapCont", "method",
       "mode:Integer Button:Integer shift:Integer X:Single y:Single Linecol:Long linedw:Integer",
       "Long"},
      {0x60030020, "Pset_LineMake", "method", "ppx:[Long]& ppy:[Long]& lpm_in:Integer ysosu:Long",
       "Boolean"},
      {0x60030021, "Pset_Set", "method", set.c_str(), "Boolean"},
      {0x60030022, "Pset_Set2", "method", set2.c_str(), "Boolean"},
      {0x60030042, "Pset_Set3", "method", set3.c_str(), "Boolean"},
      {0x6003002E, "msx_MapShsParaChange2", "method",
       "Autorun:Boolean AutorunLine:Boolean AutorunTime:Integer mapclick:Boolean "
       "chimlevel:Integer koikihani:Integer Laystr:String",
       "-"},
      {0x6003003B, "msx_MapShsParaChange", "method", "para:[Integer]&", "-"},
  };
  return rows;
}

// Again in interface order, not by id: FileEvent (0x14) follows FileEvent2 (0xB), and
// MapShsParaChange (0x13) follows MapShsParaChange2 (0xE).
const EventRow kEvents[] = {
    {0x1, "Command", "cmd:Integer pval:Long pstr:String"},
    {0x2, "Init1", "prj:[String]& lay:[String]&"},
    {0x3, "MapMouseMove", "mode:Integer Button:Integer shift:Integer hstr:String tstr:String"},
    {0x4, "MapNotMove", "X:Single y:Single"},
    {0x5, "StarMouseMove", "px:Long& py:Long& houi:Double&"},
    {0x6, "MapHyojiSub1", "sbnowx:Long sbnowy:Long bai:Single houi:Single fukaku:Single"},
    {0x7, "MapHyojiMain2",
     "zuho:Integer ZuhoStr:String HyojiStyle:Integer KeiIntval:Long Smooth:Integer "
     "seido:Integer"},
    {0x8, "PalChange2",
     "ls:Integer mode:Integer palfname:String paltitle:String palstr:[String]& "
     "titstr:[String]&"},
    {0x9, "ItemChange",
     "sxno:Integer Itemno:Long sname:String syomi:String px:Long py:Long kubun:Byte plv:Byte "
     "vsize:Integer code:Long"},
    {0xA, "ItemChange2", "linkari:Boolean link1:String link2:String link3:String"},
    {0xB, "FileEvent2",
     "mode:Integer nfname:String htmls:String Onread:Boolean prevlist:Boolean nextlist:Boolean "
     "ReadOnly:Boolean mnuStrs:[String]&"},
    {0x14, "FileEvent", "param:[Long]&"},
    {0xC, "FlyProp",
     "bankchange:Boolean& powerchange:Boolean& msojx:Double& msojy:Double& mpwc:Double& "
     "sp:Double& houi:Double& kodo:Double& mhed:Double& mbank:Double& mkodo:Double& "
     "mSpeed:Double& mMaph:Double& mHoui:Double& automode:Integer&"},
    {0xD, "FontChange", "fontn:String fonts:Single fontc:Integer"},
    {0xE, "MapShsParaChange2",
     "Autorun:Boolean AutorunLine:Boolean AutorunTime:Integer mapclick:Boolean "
     "chimlevel:Integer koikihani:Integer Laystr:String"},
    {0x13, "MapShsParaChange", "para:[Integer]&"},
    {0xF, "ShsJohoHyoji", "vsbval:Integer vsbmax:Integer"},
    {0x10, "KubMps", "mpshu:[Integer]&"},
    {0x11, "MapHyojiMain",
     "zuho:Integer ZuhoStr:String HyojiStyle:Integer KeiIntval:Long Smooth:Integer"},
    {0x12, "KubMp", "kub:Byte mp:Integer&"},
};

// Compares the complete lines first, which covers names, kinds, ids, parameters, results and order
// at once. The checks on the ids then look for duplicates, which equal lists alone would not
// reveal if both sides repeated the same id.
TEST(ZarvoBoxTable, MembersAndEventsAreTheInterfacesList) {
  EXPECT_EQ(Lines(hostapi::ZarvoBoxMemberList()), ExpectedSlots(Members()));
  EXPECT_EQ(Lines(hostapi::ZarvoBoxEventList()), ExpectedEvents(kEvents));
  // A set drops repeated ids, so its size equals the number of rows only while each id is used
  // once. That holds for the members too because no property here has both a get and a let, which
  // would share an id.
  std::set<platform::DispId> ids, eventIds;
  for (const auto& m : hostapi::ZarvoBoxMemberList()) ids.insert(m.id);
  for (const auto& e : hostapi::ZarvoBoxEventList()) eventIds.insert(e.id);
  EXPECT_EQ(ids.size(), 45u);
  EXPECT_EQ(eventIds.size(), 20u);
  // The set is sorted, so its last element is the highest id. Twenty distinct ids with 1 as the
  // lowest and 0x14 (20) as the highest leave no gap in the numbering.
  EXPECT_EQ(*eventIds.rbegin(), 0x14);
  // Building the dispatch table from the same rows must also succeed, beyond their text being
  // right.
  EXPECT_NO_THROW(platform::MemberTable{hostapi::ZarvoBoxMemberList()});
}

// Gives the number of the runtime::Error that f throws, or 0 when it returns normally, so a call
// that wrongly succeeds differs from the expected error. Any other exception type passes through
// and fails the test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

// Checks the generated C++ signatures from both directions: calls through the proxy with a host's
// argument types, then events handed to a sink as Variants. The calls check types mostly by
// compiling; at run time they only have to reach the error for the absent control.
TEST(ZarvoBoxTable, TheProxyAndTheSinkTakeTheRowsTypes) {
  // A proxy without a control: every call is error 91, each made with the
  // argument types a host passes.
  ZarvoBoxControl none;
  // A named variable rather than a literal because the row takes fm by reference. The picture
  // arguments beside it show that a plain nullptr is accepted for an Object& parameter as well.
  platform::Form* fm = nullptr;
  ustring dir = u"/data/", text;
  bool quick = true, earth = false;
  int32_t pval = 0;
  runtime::Array<int16_t> kinds, sizes16;
  runtime::Array<int32_t> px, py, codes;
  runtime::Array<ustring> names, readings;
  runtime::Array<uint8_t> kub;
  runtime::Array<double> sizes;
  // The lambdas only store the calls; the loop below runs them one at a time, so each error is
  // caught separately. Command appears twice, once with its two optional by-reference arguments
  // and once without them.
  const std::vector<std::function<void()>> calls = {
      [&] { none.Command(int16_t(8), pval, text); },
      [&] { none.Command(int16_t(27)); },
      [&] { none.setStartUp(true); },
      [&] { none.MP_Bai(2000.0f); },
      [&] {
        // Twenty-one arguments: the twenty of kInit1 in order, then kinds for the extra mpshu
        // array. dir and quick are variables since their rows are by reference, while the texts
        // that go by value are literals.
        none.MS_Init1B(int16_t(-1), fm, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       u"Atlas", u"1.0", dir, quick, u"", u"", u"", u"Palette\\", u"", u"", u"",
                       int16_t(0), kinds);
      },
      [&] { none.Pset_Set2(px, py, names, readings, kub, codes, sizes16, earth); },
      [&] { none.Pset_Set3(px, py, names, readings, kub, codes, sizes, earth); },
  };
  // Each call must fail with the missing-object error, whatever its arguments are.
  for (const auto& call : calls) EXPECT_EQ(ErrorOf(call), runtime::ErrObjectNotSet);

  // Events the control never raises are declared all the same; a host may
  // answer through their by-reference parameters.
  struct Host : ZarvoBoxControl::Events {
    // The product is an int, so it is cast back to the 16-bit type of mp. Assigning to mp is what
    // sends the answer back to the raiser.
    void KubMp(uint8_t kub, int16_t& mp) override { mp = int16_t(kub * 2); }
    void FontChange(const ustring& fontn, float fonts, int16_t fontc) override {
      // Makes a one-character string from the digit, so it reads correctly only for fontc 0 to 9;
      // 1 gives "1".
      font = fontn + u"/" + runtime::ustring(1, char16_t(u'0' + fontc));
    }
    ustring font;
  } host;
  // One Variant per parameter in the row's order, with the row's types: Byte for kub, Integer for
  // mp. The second starts at 0 so that a changed value can only come from the handler.
  platform::Args kubMp = {Variant(uint8_t(21)), Variant(int16_t(0))};
  // OnEvent selects the override by the event's id and unpacks the arguments for it.
  host.OnEvent(hostapi::ZarvoBoxEventId::KubMp, kubMp);
  // 21 * 2 = 42 must have been written back into the argument list after the handler returned.
  EXPECT_EQ(kubMp[1], Variant(int16_t(42)));
  // All three parameters go by value here, so the result is read from the host's font field
  // instead of from the arguments.
  platform::Args font = {Variant(u"IPAGothic"), Variant(12.0f), Variant(int16_t(1))};
  host.OnEvent(hostapi::ZarvoBoxEventId::FontChange, font);
  // The name and the number are joined by the handler, which shows that the first and third
  // arguments reached their own parameters. The size 12.0 is passed but not checked.
  EXPECT_EQ(host.font, u"IPAGothic/1");
}

}  // namespace
