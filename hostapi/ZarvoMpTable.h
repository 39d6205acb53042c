#pragma once
// The map control's two dispatch interfaces as data: the members of
// _ZarvoMpControl (53 slots; a property's get and let are two) and the 20
// events of __ZarvoMpControl, with their DISPIDs, parameters in order, types,
// by-reference and optional marks. The control inside libZarvoMp.so builds
// its member table from this list (attaching its handlers), and the host's
// proxy calls by these DISPIDs, so the two sides cannot drift apart.
//
// Types are the boundary's (platform/MemberTable.h): vbInteger 16-bit,
// vbLong 32-bit, vbSingle, vbDouble, vbBoolean, vbString, vbObject (a
// platform window object), vbVariant, ArrayOf(t) one-dimensional arrays that
// the callee sizes.
//
// One deliberate widening: the four window-position values of IniGetForm
// (ll, tt, ww, hh, twips) are 32-bit, not 16-bit. In 16 bits a window beyond
// 32767 twips (about 2184 pixels at 15 twips a pixel) could not be stored or
// restored, which is common on wide and multi-monitor desktops. A host that
// reads and writes them as 16-bit values still works while they fit.
#include <string_view>
#include <vector>

#include "platform/MemberTable.h"

namespace hostapi {

// The class and its interfaces, as registered and created by name.
struct ZarvoMpNames {
  static constexpr std::u16string_view Class = u"ZarvoMp.ZarvoMpControl";
  static constexpr std::u16string_view Interface = u"_ZarvoMpControl";
  static constexpr std::u16string_view Events = u"__ZarvoMpControl";
};

// DISPIDs of the members of _ZarvoMpControl. A property's get and let share
// one.
struct ZarvoMpDispId {
  static constexpr platform::DispId Command = 0x60030013;
  static constexpr platform::DispId Term = 0x60030014;
  static constexpr platform::DispId Init0 = 0x60030015;
  static constexpr platform::DispId Init1 = 0x60030016;
  static constexpr platform::DispId Init_Open = 0x60030017;
  static constexpr platform::DispId Cont_Key = 0x60030018;
  static constexpr platform::DispId Cont_Mouse = 0x60030019;
  static constexpr platform::DispId NowStart = 0x68030012;
  static constexpr platform::DispId Mapclick = 0x68030011;
  static constexpr platform::DispId Mapremake = 0x68030010;
  static constexpr platform::DispId MainMap_Mouse = 0x6003001a;
  static constexpr platform::DispId Map_Print = 0x6003001b;
  static constexpr platform::DispId Inmap1 = 0x6003001c;
  static constexpr platform::DispId InmapAny = 0x6003001d;
  static constexpr platform::DispId Inmaps = 0x6003001e;
  static constexpr platform::DispId MouseDownX = 0x6803000f;
  static constexpr platform::DispId MouseDownY = 0x6803000e;
  static constexpr platform::DispId Pal_Fname = 0x6803000d;
  static constexpr platform::DispId Pal_Show = 0x6003001f;
  static constexpr platform::DispId Pal_Set = 0x60030020;
  static constexpr platform::DispId Pal_Get = 0x60030021;
  static constexpr platform::DispId InmapUsgsMinMax = 0x60030022;
  static constexpr platform::DispId InmapUsgs = 0x60030023;
  static constexpr platform::DispId Usgs_Getno = 0x60030024;
  static constexpr platform::DispId KirotoPicXY = 0x60030025;
  static constexpr platform::DispId PicztoLHTz = 0x60030026;
  static constexpr platform::DispId SubMap_Mouse = 0x60030027;
  static constexpr platform::DispId StopinTime = 0x60030028;
  static constexpr platform::DispId MapRemakeNo = 0x6803000c;
  static constexpr platform::DispId m_zuho = 0x6803000b;
  static constexpr platform::DispId m_Px = 0x6803000a;
  static constexpr platform::DispId m_Py = 0x68030009;
  static constexpr platform::DispId m_bai = 0x68030008;
  static constexpr platform::DispId m_houi = 0x68030007;
  static constexpr platform::DispId m_fukaku = 0x68030006;
  static constexpr platform::DispId m_Fukakubai = 0x68030005;
  static constexpr platform::DispId m_MSmooth = 0x68030004;
  static constexpr platform::DispId m_JSmooth = 0x68030003;
  static constexpr platform::DispId m_Seido = 0x68030002;
  static constexpr platform::DispId m_KeiIntval = 0x68030001;
  static constexpr platform::DispId Map_Opening = 0x60030029;
  static constexpr platform::DispId LP_KirotoPicXY = 0x6003002a;
  static constexpr platform::DispId LP_PicztoLHTz = 0x6003002b;
  static constexpr platform::DispId Sbmap_CS = 0x6003002c;
  static constexpr platform::DispId Map_ListfitS = 0x6003002d;
  static constexpr platform::DispId Map_LineMake = 0x6003002e;
  static constexpr platform::DispId Kenonly = 0x68030000;
  static constexpr platform::DispId Getpos = 0x6003002f;
  static constexpr platform::DispId GetMenu_Proj = 0x60030030;
};

// DISPIDs of the events of __ZarvoMpControl.
struct ZarvoMpEventId {
  static constexpr platform::DispId MapMouseMove = 1;
  static constexpr platform::DispId MapNotMove = 2;
  static constexpr platform::DispId MapHyojiMain2 = 3;
  static constexpr platform::DispId MapHyojiSub1 = 4;
  static constexpr platform::DispId MapHyojiSub2 = 5;
  static constexpr platform::DispId MapHyojiSubBaseMaked = 6;
  static constexpr platform::DispId MaphyojixyRote2 = 7;
  static constexpr platform::DispId StarMouseMove = 8;
  static constexpr platform::DispId PalchangeM2 = 9;
  static constexpr platform::DispId GetShsCS = 10;
  static constexpr platform::DispId FlyProp = 11;
  static constexpr platform::DispId Command = 12;
  static constexpr platform::DispId ChooseColor = 13;
  static constexpr platform::DispId ChooseFont = 14;
  static constexpr platform::DispId ChooseFile = 15;
  static constexpr platform::DispId IniGetForm = 16;
  static constexpr platform::DispId IniPutForm = 17;
  static constexpr platform::DispId IniGet = 18;
  static constexpr platform::DispId IniPutStr = 19;
  static constexpr platform::DispId ListfitPos = 20;
};

// The members in the order of their slots, without handlers.
inline std::vector<platform::MemberInfo> ZarvoMpMemberList() {
  using namespace platform::decl;
  using D = ZarvoMpDispId;
  return {
      Method(u"Command", D::Command,
             {In(u"cmd", vbInteger), OptRef(u"pval", vbLong, int32_t(0)),
              OptRef(u"cmdstr", vbString, u"")},
             vbInteger),
      Method(u"Term", D::Term, {}),
      Method(u"Init0", D::Init0, {Ref(u"mainpic", vbObject), Ref(u"subpic", vbObject)}),
      Method(u"Init1", D::Init1,
             {In(u"apptitle", vbString), In(u"appver", vbString), In(u"dummy", vbString),
              In(u"zarvodir", vbString), Ref(u"fm", vbObject), In(u"qmode", vbBoolean),
              In(u"map1", vbString), In(u"map2", vbString), In(u"map3", vbString),
              In(u"paldir", vbString)},
             vbBoolean),
      Method(u"Init_Open", D::Init_Open, {In(u"qmode", vbBoolean)}, vbVariant),
      Method(u"Cont_Key", D::Cont_Key, {Ref(u"KeyCode", vbInteger), Ref(u"shift", vbInteger)}),
      Method(u"Cont_Mouse", D::Cont_Mouse,
             {In(u"shu", vbInteger), In(u"mode", vbInteger), In(u"Button", vbInteger),
              In(u"shift", vbInteger), In(u"X", vbSingle), In(u"y", vbSingle)}),
      Let(u"NowStart", D::NowStart, Ref(u"v", vbBoolean)),
      Let(u"Mapclick", D::Mapclick, Ref(u"v", vbInteger)),
      Let(u"Mapremake", D::Mapremake, In(u"v", vbInteger)),
      Get(u"Mapremake", D::Mapremake, vbInteger),
      Method(u"MainMap_Mouse", D::MainMap_Mouse,
             {In(u"mode", vbInteger), Ref(u"Button", vbInteger), Ref(u"shift", vbInteger),
              Ref(u"X", vbSingle), Ref(u"y", vbSingle)}),
      Method(u"Map_Print", D::Map_Print,
             {In(u"shsstr", vbString), In(u"uMagin", vbInteger), In(u"lMagin", vbInteger)}),
      Method(u"Inmap1", D::Inmap1, {In(u"px", vbLong), In(u"py", vbLong), In(u"w123", vbInteger)},
             vbBoolean),
      Method(u"InmapAny", D::InmapAny,
             {In(u"lsu", vbLong), Ref(u"px", ArrayOf(vbLong)), Ref(u"py", ArrayOf(vbLong)),
              In(u"w123", vbInteger)},
             vbBoolean),
      Method(u"Inmaps", D::Inmaps,
             {In(u"lsu", vbLong), Ref(u"px", ArrayOf(vbLong)), Ref(u"py", ArrayOf(vbLong)),
              In(u"w123", vbInteger), Ref(u"inm", ArrayOf(vbInteger))}),
      Let(u"MouseDownX", D::MouseDownX, Ref(u"v", vbLong)),
      Get(u"MouseDownX", D::MouseDownX, vbLong),
      Let(u"MouseDownY", D::MouseDownY, Ref(u"v", vbLong)),
      Get(u"MouseDownY", D::MouseDownY, vbLong),
      Let(u"Pal_Fname", D::Pal_Fname, Ref(u"v", vbString)),
      Method(u"Pal_Show", D::Pal_Show, {Ref(u"Capstr", vbString), Ref(u"icon", vbObject)}),
      Method(u"Pal_Set", D::Pal_Set,
             {In(u"shu", vbInteger), In(u"Index", vbInteger), In(u"dt", vbLong)}),
      Method(u"Pal_Get", D::Pal_Get, {In(u"shu", vbInteger), In(u"Index", vbInteger)}, vbLong),
      Method(u"InmapUsgsMinMax", D::InmapUsgsMinMax,
             {Ref(u"Min", vbInteger), Ref(u"Max", vbInteger)}),
      Method(u"InmapUsgs", D::InmapUsgs, {In(u"uno", vbInteger), In(u"mode", vbBoolean)},
             vbBoolean),
      Method(u"Usgs_Getno", D::Usgs_Getno, {In(u"px", vbLong), In(u"py", vbLong)}, vbInteger),
      Method(u"KirotoPicXY", D::KirotoPicXY, {Ref(u"dd", vbDouble)}, vbInteger),
      Method(u"PicztoLHTz", D::PicztoLHTz, {Ref(u"dd", vbInteger)}, vbSingle),
      Method(u"SubMap_Mouse", D::SubMap_Mouse,
             {In(u"mode", vbInteger), In(u"Button", vbInteger), In(u"shift", vbInteger),
              In(u"X", vbSingle), In(u"y", vbSingle)}),
      Method(u"StopinTime", D::StopinTime, {}, vbBoolean),
      Let(u"MapRemakeNo", D::MapRemakeNo, Ref(u"v", vbBoolean)),
      Get(u"MapRemakeNo", D::MapRemakeNo, vbBoolean),
      Let(u"m_zuho", D::m_zuho, Ref(u"v", vbInteger)),
      Let(u"m_Px", D::m_Px, Ref(u"v", vbLong)),
      Let(u"m_Py", D::m_Py, Ref(u"v", vbLong)),
      Let(u"m_bai", D::m_bai, Ref(u"v", vbSingle)),
      Let(u"m_houi", D::m_houi, Ref(u"v", vbSingle)),
      Let(u"m_fukaku", D::m_fukaku, Ref(u"v", vbSingle)),
      Let(u"m_Fukakubai", D::m_Fukakubai, Ref(u"v", vbSingle)),
      Let(u"m_MSmooth", D::m_MSmooth, Ref(u"v", vbInteger)),
      Let(u"m_JSmooth", D::m_JSmooth, Ref(u"v", vbInteger)),
      Let(u"m_Seido", D::m_Seido, Ref(u"v", vbSingle)),
      Let(u"m_KeiIntval", D::m_KeiIntval, Ref(u"v", vbLong)),
      Method(u"Map_Opening", D::Map_Opening, {Ref(u"dd", vbBoolean)}, vbBoolean),
      Method(u"LP_KirotoPicXY", D::LP_KirotoPicXY, {Ref(u"dd", vbDouble)}, vbInteger),
      Method(u"LP_PicztoLHTz", D::LP_PicztoLHTz, {Ref(u"dd", vbInteger)}, vbSingle),
      Method(u"Sbmap_CS", D::Sbmap_CS,
             {In(u"cmd", vbString), In(u"hmv", vbInteger), In(u"vmv", vbInteger),
              In(u"sldMMax", vbInteger), In(u"sldMv", vbInteger)}),
      Method(u"Map_ListfitS", D::Map_ListfitS,
             {In(u"retx", vbLong), In(u"rety", vbLong), In(u"retkw", vbLong),
              In(u"retih", vbLong)}),
      Method(u"Map_LineMake", D::Map_LineMake,
             {Ref(u"ppx", ArrayOf(vbLong)), Ref(u"ppy", ArrayOf(vbLong)),
              In(u"lpm_in", vbInteger), In(u"ysosu", vbLong)},
             vbVariant),
      Let(u"Kenonly", D::Kenonly, Ref(u"v", vbInteger)),
      Method(u"Getpos", D::Getpos,
             {Ref(u"sname", vbString), Ref(u"px", vbLong), Ref(u"py", vbLong)}, vbBoolean),
      Method(u"GetMenu_Proj", D::GetMenu_Proj, {Ref(u"prj", ArrayOf(vbString))}),
  };
}

// The events, DISPIDs 1 to 20 in order.
inline std::vector<platform::MemberInfo> ZarvoMpEventList() {
  using namespace platform::decl;
  using E = ZarvoMpEventId;
  return {
      Event(u"MapMouseMove", E::MapMouseMove,
            {In(u"mode", vbInteger), In(u"Button", vbInteger), In(u"shift", vbInteger),
             In(u"hstr", vbString), In(u"tstr", vbString)}),
      Event(u"MapNotMove", E::MapNotMove,
            {In(u"mode", vbInteger), In(u"X", vbSingle), In(u"y", vbSingle),
             In(u"mbai", vbSingle), In(u"mFukaku", vbSingle)}),
      Event(u"MapHyojiMain2", E::MapHyojiMain2,
            {In(u"zuho", vbInteger), In(u"ZuhoStr", vbString), In(u"HyojiStyle", vbInteger),
             In(u"KeiIntval", vbLong), In(u"Smooth", vbInteger), In(u"seido", vbInteger)}),
      Event(u"MapHyojiSub1", E::MapHyojiSub1,
            {In(u"sbnowx", vbLong), In(u"sbnowy", vbLong), In(u"bai", vbSingle),
             In(u"houi", vbSingle), In(u"fukaku", vbSingle)}),
      Event(u"MapHyojiSub2", E::MapHyojiSub2,
            {In(u"mPicprn", vbInteger), In(u"mZuho", vbInteger), In(u"mpsmx", vbLong),
             In(u"mpsmy", vbLong), In(u"msbnowx", vbLong), In(u"mSbnowy", vbLong),
             In(u"mbai", vbSingle), In(u"mHoui", vbSingle), In(u"mFukaku", vbSingle),
             In(u"msctwx", vbLong), In(u"msctwy", vbLong), In(u"mZarja", vbInteger),
             In(u"mKyori", vbSingle), In(u"mRbank", vbSingle), In(u"mpsyp", vbLong)}),
      Event(u"MapHyojiSubBaseMaked", E::MapHyojiSubBaseMaked,
            {In(u"mode", vbInteger), In(u"pp", vbInteger), In(u"bai", vbSingle),
             In(u"hstyle", vbInteger), In(u"skycol", vbLong), In(u"seakcol", vbLong),
             In(u"map0col", vbLong), In(u"seacol", vbLong)}),
      Event(u"MaphyojixyRote2", E::MaphyojixyRote2, {In(u"Chipx", vbLong), In(u"Chipy", vbLong)}),
      Event(u"StarMouseMove", E::StarMouseMove,
            {Ref(u"px", vbLong), Ref(u"retpy", vbLong), Ref(u"rethoui", vbDouble)}),
      Event(u"PalchangeM2", E::PalchangeM2,
            {In(u"mode", vbInteger), In(u"palfname", vbString), In(u"paltitle", vbString),
             Ref(u"palfstr", ArrayOf(vbString)), Ref(u"titstr", ArrayOf(vbString))}),
      Event(u"GetShsCS", E::GetShsCS,
            {In(u"stxt", vbString), Ref(u"Name", vbString), Ref(u"px", vbLong),
             Ref(u"py", vbLong), Ref(u"ok", vbBoolean)}),
      Event(u"FlyProp", E::FlyProp,
            {Ref(u"bankchange", vbBoolean), Ref(u"powerchange", vbBoolean),
             Ref(u"msojx", vbDouble), Ref(u"msojy", vbDouble), Ref(u"mpwc", vbDouble),
             Ref(u"sp", vbDouble), Ref(u"houi", vbDouble), Ref(u"kodo", vbDouble),
             Ref(u"mHed", vbDouble), Ref(u"mBank", vbDouble), Ref(u"mKodo", vbDouble),
             Ref(u"mSpeed", vbDouble), Ref(u"mMaph", vbDouble), Ref(u"mHoui", vbDouble),
             Ref(u"automode", vbInteger)}),
      Event(u"Command", E::Command,
            {In(u"cmd", vbInteger), In(u"pval", vbLong), In(u"pstr", vbString)}),
      Event(u"ChooseColor", E::ChooseColor, {Ref(u"col", vbLong), Ref(u"ret", vbInteger)}),
      Event(u"ChooseFont", E::ChooseFont,
            {Ref(u"fonn", vbString), Ref(u"fons", vbSingle), Ref(u"fonb", vbBoolean),
             Ref(u"foni", vbBoolean), Ref(u"fonc", vbLong), Ref(u"ret", vbInteger)}),
      Event(u"ChooseFile", E::ChooseFile,
            {In(u"opsv", vbInteger), Ref(u"FName", vbString), In(u"Title", vbString),
             In(u"Filtx", vbString), In(u"filtindex", vbInteger), In(u"defex", vbString),
             In(u"idir", vbString), Ref(u"ret", vbInteger)}),
      Event(u"IniGetForm", E::IniGetForm,
            {Ref(u"frm", vbObject), Ref(u"Tname", vbString), Ref(u"ll", vbLong),
             Ref(u"tt", vbLong), Ref(u"ww", vbLong), Ref(u"hh", vbLong)}),
      Event(u"IniPutForm", E::IniPutForm, {Ref(u"frm", vbObject), Ref(u"Tname", vbString)}),
      Event(u"IniGet", E::IniGet,
            {Ref(u"Tname", vbString), Ref(u"Kom", vbString), Ref(u"defs", vbVariant),
             Ref(u"dd", vbVariant)}),
      Event(u"IniPutStr", E::IniPutStr,
            {Ref(u"Tname", vbString), Ref(u"Kom", vbString), Ref(u"dd", vbString)}),
      Event(u"ListfitPos", E::ListfitPos,
            {Ref(u"px", ArrayOf(vbLong)), Ref(u"py", ArrayOf(vbLong)), Ref(u"retx", vbLong),
             Ref(u"rety", vbLong), Ref(u"retkw", vbLong), Ref(u"retih", vbLong)}),
  };
}

}  // namespace hostapi
