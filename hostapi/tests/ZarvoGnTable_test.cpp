// The place-name control's interfaces as the host sees them: the rows
// checked against the interface's own list (DISPIDs, order, argument order,
// types, by-reference and optional marks), and the proxy's calls and the
// sink's events carried through a stand-in for the control.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "InterfaceLine.h"
#include "hostapi/ZarvoGnControl.h"

namespace {

using namespace hostapi_test;
using hostapi::ZarvoGnControl;
using platform::InvokeKind;
using runtime::ustring;
using runtime::Variant;

// The members of _ZarvoGnControl as the interface lists them, one line a
// DISPID: "get, let" is a pair (its let comes first among the slots), a
// let's column holds its value's type. Node is an Object.
const hostapi_test::MemberRow kMembers[] = {
    {0x6003001F, "Term", "method", "", "-"},
    {0x60030020, "Init0", "method",
     "fm:Object& zarvodir:String johopic:Object& Tview:Object& lview:Object& imlItem:Object& "
     "Sfonth:Long& Jfname:String wfname:String mfname:String treefname:String",
     "-"},
    {0x60030021, "Init1", "method", "doeve:Integer", "Boolean"},
    {0x60030022, "Command", "method", "shu:Integer pval:Long&? cmdstr:String&?", "Integer"},
    {0x6803001E, "sd_GrpSta", "get", "", "Integer"},
    {0x6803001D, "sd_GrpEnd", "get", "", "Integer"},
    {0x60030023, "sd_KenTopLayer", "method", "kno:Integer", "Byte"},
    {0x60030024, "sd_GrpInMap", "method", "kno:Integer", "Boolean"},
    {0x60030025, "sd_KenDisable", "method", "kno:Integer", "Boolean"},
    {0x60030046, "sd_KenDatFname", "method", "kno:Integer", "String"},
    {0x60030026, "sd_KenStaSno", "method", "kno:Integer", "Long"},
    {0x60030027, "sd_KenEndSno", "method", "kno:Integer", "Long"},
    {0x60030028, "sd_KenName", "method", "kno:Integer", "String"},
    {0x60030029, "sd_ShsKubun", "method", "sno:Long", "Byte"},
    {0x6003002A, "sd_Grpname", "method", "sno:Long", "String"},
    {0x6003002B, "sd_CodeShsno", "method", "code:Long", "Long"},
    {0x6803001C, "sd_Xno", "let", "Long", "-"},
    {0x6803001B, "sd_Sno", "let", "Long", "-"},
    {0x6803001A, "sd_Lno", "let", "Long", "-"},
    {0x68030019, "sd_ShsMin", "get", "", "String"},
    {0x68030018, "sd_ShsMax", "get", "", "String"},
    {0x68030017, "sd_Plevel", "get", "", "Byte"},
    {0x68030016, "sd_Kubun", "get", "", "Byte"},
    {0x68030015, "sd_Name", "get", "", "String"},
    {0x68030014, "sd_Yomi", "get", "", "String"},
    {0x68030013, "sd_Code", "get", "", "Long"},
    {0x68030012, "sd_Vsize", "get", "", "Single"},
    {0x68030011, "sd_Px", "get", "", "Long"},
    {0x68030010, "sd_Py", "get", "", "Long"},
    {0x6803000F, "sd_PxReal", "get", "", "Long"},
    {0x6803000E, "sd_PyReal", "get", "", "Long"},
    {0x6803000D, "sd_Linex", "get", "", "Long"},
    {0x6803000C, "sd_Liney", "get", "", "Long"},
    {0x6003002C, "Shs_ListSelect", "method", "kno:Integer names:[String]&", "Long"},
    {0x60030044, "Shs_ListSearch", "method", "SeaWord:String names:[String]&", "Long"},
    {0x60030045, "Shs_ListNear", "method",
     "px:Long py:Long maxsu:Integer InJapan:Boolean names:[String]&", "Long"},
    {0x6003002D, "SHS_Getllsh", "method",
     "lsu:Integer llsh:[Long]& kub:[Byte]& pxr:[Long]& pyr:[Long]& plv:[Byte]&", "-"},
    {0x6003002E, "SHS_Getllsh2", "method",
     "lsu:Integer llsh:[Long]& kub:[Byte]& pxr:[Long]& pyr:[Long]& plv:[Byte]& code:[Long]& "
     "vsize:[Single]&",
     "-"},
    {0x6003002F, "SHS_GetLineXY", "method", "lsta:Long lend:Long lipx:[Long]& lipy:[Long]&", "-"},
    {0x6803000B, "sxno", "get, let", "", "Integer"},
    {0x6803000A, "Itemno", "get, let", "", "Long"},
    {0x68030009, "Lineno", "get, let", "", "Integer"},
    {0x68030008, "CboNewFile", "get, let", "", "String"},
    {0x68030007, "MouseDownXS", "let", "Long", "-"},
    {0x68030006, "MouseDownYS", "let", "Long", "-"},
    {0x60030030, "MouseMovePosS", "method", "xx:Long yy:Long", "Boolean"},
    {0x68030005, "maxsu", "get", "", "Integer"},
    {0x60030031, "Shon", "method", "dd:Integer&", "Boolean"},
    {0x60030032, "Getllsh", "method", "llsh:[Long]&", "Long"},
    {0x68030004, "Onread", "get", "", "Boolean"},
    {0x60030033, "MapMouseNormal", "method", "mPlvofset:Single", "-"},
    {0x60030034, "Litem_MouseMove", "method", "X:Single y:Single", "-"},
    {0x60030035, "Titem_Expand", "method", "mNode:Object&", "-"},
    {0x60030036, "Titem_NodeClick", "method", "Node:Object&", "String"},
    {0x60030037, "Itemadd_mouse", "method", "shift:Integer mPx:Long mPy:Long mdrag:Integer", "-"},
    {0x60030038, "GetShsSI", "method",
     "seatxt:String sname:String& px:Long& py:Long& sxno:Integer& Itemno:Long&", "Boolean"},
    {0x60030039, "GetShsSeaWord", "method", "seatxt:String llsx:[Integer]& llsh:[Long]&",
     "Integer"},
    {0x6003003A, "GetShsNear", "method", "px:Long py:Long sno:Long&", "Boolean"},
    {0x6003003B, "GetShsNearList", "method",
     "px:Long py:Long maxsu:Integer llsx:[Integer]& llsh:[Long]& InJapan:Boolean", "Integer"},
    {0x6003003C, "GetPosbyContStr", "method", "ifs:String px:Long& py:Long&", "Boolean"},
    {0x6003003D, "GetListPos", "method", "lipx:[Long]& lipy:[Long]& topkub:Byte&", "Integer"},
    {0x6003003E, "GetMenu_Layer", "method", "lay:[String]&", "-"},
    {0x68030003, "Autorun", "get, let", "", "Boolean"},
    {0x68030002, "AutorunLine", "get, let", "", "Boolean"},
    {0x68030001, "AutorunTime", "get, let", "", "Integer"},
    {0x6003003F, "Timer_Mapout", "method",
     "Startup_st:Integer Mapremake:Integer mFukaku:Single mSbnowx:Long& mSbnowy:Long& "
     "MapRemakeNo:Integer& mKenonly:Integer& MapscW:Long MapscH:Long",
     "-"},
    {0x60030040, "PicPopInit", "method", "picPop:Object& mappop:Object&", "-"},
    {0x60030041, "PicPopMain", "method",
     "mode:Integer Button:Integer X:Single y:Single Plvofset:Integer", "-"},
    {0x60030042, "PicPopTimer", "method", "timint:Integer& picpopmousest:Boolean&", "-"},
    {0x60030043, "Pop_Show_Menu", "method", "X:Long y:Long sxno:Integer Itemno:Long", "-"},
    {0x68030000, "picpopV", "get", "", "Boolean"},
};

// The events of __ZarvoGnControl in interface order (position = index + 1).
const hostapi_test::EventRow kEvents[] = {
    {1, "ItemChange",
     "sxno:Integer Itemno:Long sname:String syomi:String px:Long py:Long kubun:Byte plv:Byte "
     "vsize:Integer code:Long"},
    {2, "ItemChange2",
     "IsLine:Boolean linkari:Boolean link1:String link2:String link3:String"},
    {3, "LineChange", "Lineno:Integer px:Long py:Long"},
    {4, "FileEvent2",
     "mode:Integer nfname:String htmls:String Onread:Boolean prevlist:Boolean nextlist:Boolean "
     "ReadOnly:Boolean mnuStrs:[String]&"},
    {22, "FileEvent", "param:[Long]&"},
    {5, "SetMapremake", "dd:Integer&"},
    {6, "LHTtoPICXY", "px:Long& py:Long& bai:Single&"},
    {7, "PicXYtoLht", "px:Long& py:Long&"},
    {8, "PicztoLHTz", "pz:Integer ret:Single&"},
    {9, "KirotoPicXY", "km:Double ret:Integer&"},
    {10, "Getpos", "sname:String& px:Long& py:Long& ok:Boolean&"},
    {11, "GetUsgsMinMax", "Min:Integer& max:Integer&"},
    {12, "GetUsgsNo", "px:Long py:Long ret:Integer&"},
    {13, "InmapUsgs", "uno:Integer mode:Boolean ret:Boolean&"},
    {14, "ShsJohoHyoji", "vsbval:Integer vsbmax:Integer"},
    {15, "Command", "cmd:Integer pval:Long pstr:String"},
    {16, "ChooseColor", "col:Long& ret:Integer&"},
    {17, "ChooseFile",
     "opsv:Integer fname:String& Title:String Filtx:String filtindex:Integer defex:String "
     "idir:String ret:Integer&"},
    {18, "IniGet", "Tname:String& Kom:String& defs:Variant& dd:Variant&"},
    {19, "IniPutStr", "Tname:String& Kom:String& dd:String&"},
    // The window positions are declared Integer; they are widened to Long on
    // purpose (hostapi/ZarvoGnTable.h).
    {20, "IniGetForm", "frm:Object& Tname:String& ll:Long& tt:Long& ww:Long& hh:Long&"},
    {21, "IniPutForm", "frm:Object& Tname:String&"},
};

TEST(ZarvoGnTable, MembersAndEventsAreTheInterfacesList) {
  // One text line stands for one slot, so a wrong position, argument type or by-reference mark
  // shows up as a differing string. Rows marked "get, let" expand to two lines, which is why 71
  // rows compare against 78 slots.
  const std::vector<std::string> declared = Lines(hostapi::ZarvoGnMemberList());
  EXPECT_EQ(declared, ExpectedSlots(kMembers));
  EXPECT_EQ(Lines(hostapi::ZarvoGnEventList()), ExpectedEvents(kEvents));

  // 71 DISPIDs, the seven get/let pairs two slots each; 22 events, each
  // DISPID once; the dispatch layer takes the table.
  std::set<platform::DispId> ids;
  // A property's get and let share one DISPID, so the set folds each pair into one entry: 78 slots
  // minus 7 pairs leaves 71. A DISPID given by mistake to two members would make the count
  // smaller.
  for (const auto& m : hostapi::ZarvoGnMemberList()) ids.insert(m.id);
  EXPECT_EQ(ids.size(), 71u);
  EXPECT_EQ(declared.size(), 78u);
  std::set<platform::DispId> eventIds;
  for (const auto& e : hostapi::ZarvoGnEventList()) eventIds.insert(e.id);
  EXPECT_EQ(eventIds.size(), 22u);
  // With 22 different whole numbers, a lowest of 1 and a highest of 22 mean that no number in
  // between is missing, although the list itself is not in numeric order.
  EXPECT_EQ(*eventIds.begin(), 1);
  EXPECT_EQ(*eventIds.rbegin(), 22);
  EXPECT_NO_THROW(platform::MemberTable{hostapi::ZarvoGnMemberList()});
  // The list comparison above does not look at the named constants, so two of them are pinned to
  // literals here. FileEvent is 22 although it stands fifth in the list, so an event's DISPID
  // cannot be worked out from its place there.
  EXPECT_EQ(hostapi::ZarvoGnDispId::Command, 0x60030022);
  EXPECT_EQ(hostapi::ZarvoGnEventId::FileEvent, 22);
}

// ---- The proxy and the sink through a stand-in for the control ---------------------

// Answers every member of the table: checks and completes the arguments as
// the control's table does, records the call, puts a mark into every
// by-reference slot and answers its result type's zero (Integer 7 for
// Command).
class StandIn final : public platform::DispatchObject {
 public:
  // One accepted call. The arguments are a copy taken after defaults and conversions but before
  // the marks are written, so they show what the control received and not what it answered.
  struct Call {
    platform::DispId id;
    InvokeKind kind;
    platform::Args args;
  };
  std::vector<Call> calls;
  platform::DispatchObject* sink = nullptr;

  uint32_t AddRef() noexcept override { return ++refs_; }
  // The new count is kept in a local because refs_ no longer exists once the object has deleted
  // itself. The recorded calls go with the object, so a test must read them while a reference is
  // still held.
  uint32_t Release() noexcept override {
    const uint32_t n = --refs_;
    if (!n) delete this;
    return n;
  }
  // Works in the order lookup, argument preparation, recording, marking, result. A call that fails
  // in the first two steps returns an error number and leaves no entry in calls, so the record
  // contains accepted calls only.
  int32_t Invoke(platform::DispId id, InvokeKind kind, platform::Args& args, Variant& result,
                 std::string& detail) noexcept override {
    const platform::MemberInfo* m = table_.Find(id, kind);
    if (!m) return runtime::ErrNotSupported;
    try {
      // Works on args in place and may lengthen it: a Command that arrives with 63 alone is
      // recorded with three arguments, 63, 0 and an empty string. The loop below relies on this
      // step, since it pairs args[i] with params[i].
      platform::MemberTable::Prepare(*m, args);
    } catch (const runtime::Error& e) {
      // Invoke is noexcept, so a runtime error raised by the preparation has to leave as its
      // number; letting it out would end the process.
      return e.number;
    }
    calls.push_back({id, kind, args});
    // Arrays and objects are left as they came, because the mark is a single number in text form
    // with no array or object counterpart. A by-reference Long such as pval goes from 1 to 9 here.
    for (std::size_t i = 0; i < args.size(); ++i)
      if (m->params[i].byRef && !platform::IsArrayType(m->params[i].type) &&
          m->params[i].type != runtime::vbObject)
        args[i] = Mark(m->params[i].type);
    // An empty Variant coerced to the declared type gives that type's zero: 0 for an Integer,
    // False for a Boolean, an empty string for a String. Members without a result are declared
    // vbEmpty and skip the conversion.
    result = id == hostapi::ZarvoGnDispId::Command ? Variant(int16_t(7)) : Variant();
    if (m->result != runtime::vbEmpty) platform::MemberTable::Coerce(result, m->result);
    return 0;
  }
  // Keeps one sink, so a second call replaces the first; the fixed cookie 1 is enough for that,
  // and Unadvise does not look at it.
  int32_t Advise(platform::DispatchObject& s, uint32_t& cookie) noexcept override {
    sink = &s;
    cookie = 1;
    return 0;
  }
  int32_t Unadvise(uint32_t) noexcept override {
    sink = nullptr;
    return 0;
  }
  static Variant Mark(runtime::VarType t) {
    // Starting from text lets one value serve several scalar types: a String slot gets "9" and an
    // Integer or Long slot gets the number 9, so a test can recognise it after conversion.
    Variant v(u"9");
    platform::MemberTable::Coerce(v, t);
    return v;
  }

 private:
  // Starts at one for the reference held by whoever created the object. The tests hand that
  // reference to a RefPtr with Adopt and do not call Release themselves.
  uint32_t refs_ = 1;
  platform::MemberTable table_{hostapi::ZarvoGnMemberList()};
};

TEST(ZarvoGnTable, TheProxyCallsByDispidAndTakesAnswersBack) {
  auto* c = new StandIn;
  ZarvoGnControl gn{platform::RefPtr<platform::DispatchObject>::Adopt(c)};
  using D = hostapi::ZarvoGnDispId;

  // Command with and without its optional by-reference parameters.
  EXPECT_EQ(gn.Command(int16_t(63)), 7);
  // Both variables start with something other than the mark, so finding 9 and "9" afterwards
  // proves that the answers were written back into the caller's own variables.
  int32_t pval = 1;
  ustring cmdstr = u"file";
  EXPECT_EQ(gn.Command(int16_t(63), pval, cmdstr), 7);
  EXPECT_EQ(pval, 9);
  EXPECT_EQ(cmdstr, u"9");
  // Values and by-reference variables in one call.
  int16_t sxno = 0;
  int32_t item = 0, px = 0, py = 0;
  ustring name;
  EXPECT_FALSE(gn.GetShsSI(u"東京", name, px, py, sxno, item));
  // Gathers three Longs and one Integer, widened to match, so that one comparison covers the four
  // numeric answers. The False result before it is just the Boolean zero and says nothing about
  // the place name.
  EXPECT_EQ(std::vector<int32_t>({px, py, item, int32_t(sxno)}), std::vector<int32_t>(4, 9));
  int32_t sbx = 1, sby = 2;
  int16_t remakeNo = 0, kenonly = 0;
  gn.Timer_Mapout(int16_t(1), int16_t(0), 0.5f, sbx, sby, remakeNo, kenonly, 400, 300);
  EXPECT_EQ(sbx, 9);
  EXPECT_EQ(kenonly, 9);
  runtime::Array<int32_t> llsh = runtime::Array<int32_t>::Of({4, 5}), lpx, lpy, code;
  runtime::Array<uint8_t> kub, plv;
  runtime::Array<float> vsize;
  gn.SHS_Getllsh2(int16_t(2), llsh, kub, lpx, lpy, plv, code, vsize);
  // Properties and lets.
  gn.setsxno(int16_t(3));
  // Reads 0 although 3 was just assigned: StandIn records a let but stores nothing, so a get
  // answers the zero of its type. CboNewFile below behaves the same way with an empty string.
  EXPECT_EQ(gn.sxno(), 0);
  gn.sd_Xno(5);
  gn.setCboNewFile(u"file://a.zml");
  EXPECT_EQ(gn.CboNewFile(), u"");
  EXPECT_EQ(gn.maxsu(), 0);

  std::vector<std::pair<platform::DispId, InvokeKind>> seen;
  for (const auto& k : c->calls) seen.push_back({k.id, k.kind});
  const std::vector<std::pair<platform::DispId, InvokeKind>> expected = {
      {D::Command, InvokeKind::Method},        {D::Command, InvokeKind::Method},
      {D::GetShsSI, InvokeKind::Method},       {D::Timer_Mapout, InvokeKind::Method},
      {D::SHS_Getllsh2, InvokeKind::Method},   {D::sxno, InvokeKind::PropertyLet},
      {D::sxno, InvokeKind::PropertyGet},      {D::sd_Xno, InvokeKind::PropertyLet},
      {D::CboNewFile, InvokeKind::PropertyLet}, {D::CboNewFile, InvokeKind::PropertyGet},
      {D::maxsu, InvokeKind::PropertyGet},
  };
  EXPECT_EQ(seen, expected);
  // The control saw the defaults of the left-out parameters, the values in
  // their declared types and the host's arrays.
  EXPECT_EQ(c->calls[0].args, (platform::Args{Variant(int16_t(63)), Variant(0), Variant(u"")}));
  EXPECT_EQ(c->calls[2].args[0], Variant(u"東京"));
  EXPECT_EQ(c->calls[3].args[7], Variant(int32_t(400)));
  EXPECT_EQ(c->calls[4].args[1].array().UBound(), 1);
  // Entry 7 is the let of sd_Xno, which follows two Command calls, three other methods and the two
  // sxno calls. The let carries its new value as its only argument.
  EXPECT_EQ(c->calls[7].args, (platform::Args{Variant(int32_t(5))}));
}

TEST(ZarvoGnTable, EveryEventReachesTheSinkAndAnswersGoBack) {
  // Every event reaches the sink; one the host does not override leaves
  // every value as raised.
  struct Host : ZarvoGnControl::Events {
    std::vector<std::string> log;
    void ItemChange(int16_t sxno, int32_t Itemno, const ustring& sname, const ustring&, int32_t,
                    int32_t, uint8_t kubun, uint8_t, int16_t, int32_t) override {
      log.push_back("item " + std::to_string(sxno) + " " + std::to_string(Itemno) + " " +
                    Narrow(sname) + " " + std::to_string(kubun));
    }
    void SetMapremake(int16_t& dd) override { dd = 114; }
    // Writes two of the four Long slots and leaves tt and hh alone. The form pointer is not used,
    // since this test raises the event with a null object.
    void IniGetForm(platform::Form*, ustring& Tname, int32_t& ll, int32_t&, int32_t& ww,
                    int32_t&) override {
      log.push_back("form " + Narrow(Tname));
      ll = 40000;  // beyond 16 bits
      ww = 9000;
    }
    void FileEvent(runtime::Array<int32_t>& param) override {
      param.ReDim(0, 1);
      param(0) = 3;
      param(1) = -1;
    }
  } host;
  for (const auto& e : hostapi::ZarvoGnEventList()) {
    SCOPED_TRACE(Narrow(e.name));
    platform::Args args;
    for (const auto& p : e.params) {
      args.push_back(platform::IsArrayType(p.type) ? Variant(runtime::SafeArray())
                     : p.type == runtime::vbObject ? Variant(static_cast<runtime::Object*>(nullptr))
                                                   : StandIn::Mark(p.type));
    }
    const platform::Args raised = args;
    // Events is used directly, with no handler overridden. It has to run before host, which writes
    // into the same args and would spoil the comparison with raised.
    ZarvoGnControl::Events quiet;
    quiet.OnEvent(e.id, args);
    EXPECT_EQ(args, raised);
    host.OnEvent(e.id, args);
  }
  // Two entries are expected because SetMapremake and FileEvent change their arguments without
  // logging. ItemChange comes first, as in the event list, and the nines are the marks.
  EXPECT_EQ(host.log, (std::vector<std::string>{"item 9 9 9 9", "form 9"}));

  // Through the stand-in's connection, answers reach the raiser's slots.
  auto* c = new StandIn;
  ZarvoGnControl gn{platform::RefPtr<platform::DispatchObject>::Adopt(c)};
  gn.Connect(host);
  ASSERT_EQ(c->sink, &host);
  platform::Args dd = {Variant(int16_t(0))};
  // The event has no result, so an empty Variant comes back; the answer 114 travels in the
  // argument slot instead.
  ASSERT_EQ(platform::Invoke(*c->sink, hostapi::ZarvoGnEventId::SetMapremake, InvokeKind::Method,
                             dd),
            Variant());
  EXPECT_EQ(dd[0], Variant(int16_t(114)));
  platform::Args form = {Variant(static_cast<runtime::Object*>(nullptr)), Variant(u"Item"),
                         Variant(0), Variant(0), Variant(0), Variant(0)};
  platform::Invoke(*c->sink, hostapi::ZarvoGnEventId::IniGetForm, InvokeKind::Method, form);
  // Slot 2 is ll and slot 4 is ww, counted after frm and Tname. 40000 does not fit a 16-bit
  // Integer, whose largest value is 32767, so it arrives whole only through a Long.
  EXPECT_EQ(form[2], Variant(int32_t(40000)));
  EXPECT_EQ(form[4], Variant(int32_t(9000)));
  platform::Args param = {Variant(runtime::SafeArray())};
  platform::Invoke(*c->sink, hostapi::ZarvoGnEventId::FileEvent, InvokeKind::Method, param);
  EXPECT_EQ(param[0].array().UBound(), 1);
  EXPECT_EQ(param[0].array()(1), Variant(int32_t(-1)));
  // Ends the connection while host still exists, as the control side keeps only a bare pointer to
  // it.
  gn.Disconnect();
}

}  // namespace
