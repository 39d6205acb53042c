#pragma once
// The map control's two dispatch interfaces, one row a member and one an
// event: the members of _ZarvoMpControl (53 slots; a property's get and let
// are two) and the 20 events of __ZarvoMpControl, with their DISPIDs and
// parameters in order (platform/Binder.h says how a row's C++ signature
// gives types, by-reference and optional marks). The control inside
// libZarvoMp.so binds its handlers to these rows, the host's proxy
// (hostapi/ZarvoMpControl.h) and its event sink are made from them, so the
// two sides cannot drift apart. From the rows come:
//   ZarvoMpMember::X, ZarvoMpEvent::X   the rows as types
//   ZarvoMpDispId::X, ZarvoMpEventId::X their DISPIDs
//   ZarvoMpMemberList(), ZarvoMpEventList()
//                                       the interfaces as data, slots in
//                                       the interface's order
//
// One deliberate widening: the four window-position values of IniGetForm
// (ll, tt, ww, hh, twips) are 32-bit, not 16-bit. In 16 bits a window beyond
// 32767 twips (about 2184 pixels at 15 twips a pixel) could not be stored or
// restored, which is common on wide and multi-monitor desktops. A host that
// reads and writes them as 16-bit values still works while they fit.
#include <string_view>
#include <vector>

#include "platform/Binder.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "runtime/Array.h"
#include "runtime/Variant.h"

namespace hostapi {

// The class and its interfaces, as registered and created by name.
struct ZarvoMpNames {
  static constexpr std::u16string_view Class = u"ZarvoMp.ZarvoMpControl";
  static constexpr std::u16string_view Interface = u"_ZarvoMpControl";
  static constexpr std::u16string_view Events = u"__ZarvoMpControl";
};

// The members, in the order of their slots. Lets take their value by
// reference as the interface declares them; the proxy's calls are the rows'
// names, setX for a let with a get (and for the flags), m_x(v) for the view
// setters.
#define ZARVO_MP_MEMBERS(METHOD, PROP, GET, LET)                                               \
  /* The numbered commands (MapCommandCode); pval and cmdstr come back as the command left  \
     them. */                                                                               \
  METHOD(Command, 0x60030013, int16_t,                                                        \
         (int16_t cmd, platform::Opt<int32_t&> pval, platform::Opt<ustring&> cmdstr))        \
  METHOD(Term, 0x60030014, void, ())                                                          \
  /* subpic may be Nothing (no guide map picture). */                                         \
  METHOD(Init0, 0x60030015, void, (platform::PictureBox * mainpic, platform::PictureBox * subpic)) \
  /* True when the first map file cannot be opened. */                                        \
  METHOD(Init1, 0x60030016, bool,                                                             \
         (const ustring& apptitle, const ustring& appver, const ustring& dummy,               \
          const ustring& zarvodir, platform::Form* fm, bool qmode, const ustring& map1,       \
          const ustring& map2, const ustring& map3, const ustring& paldir))                   \
  /* Waits for the opening (unless qmode), then draws the map in full. */                     \
  METHOD(Init_Open, 0x60030017, runtime::Variant, (bool qmode))                               \
  METHOD(Cont_Key, 0x60030018, void, (int16_t & KeyCode, int16_t & shift))                    \
  /* shu 0 the main picture, 1 the sub picture; mode 0 press, 1 move, 2 release; X, y       \
     pixels. */                                                                               \
  METHOD(Cont_Mouse, 0x60030019, void,                                                        \
         (int16_t shu, int16_t mode, int16_t Button, int16_t shift, float X, float y))        \
  LET(setNowStart, NowStart, 0x68030012, (bool& v))                                           \
  LET(setMapclick, Mapclick, 0x68030011, (int16_t & v))                                       \
  PROP(Mapremake, 0x68030010, (int16_t v))                                                    \
  METHOD(MainMap_Mouse, 0x6003001a, void,                                                     \
         (int16_t mode, int16_t & Button, int16_t & shift, float& X, float& y))               \
  /* Margins in millimetres. */                                                               \
  METHOD(Map_Print, 0x6003001b, void, (const ustring& shsstr, int16_t uMagin, int16_t lMagin)) \
  METHOD(Inmap1, 0x6003001c, bool, (int32_t px, int32_t py, int16_t w123))                    \
  /* Points 0..lsu-1 of px and py (error 9 when the arrays do not hold them). */              \
  METHOD(InmapAny, 0x6003001d, bool,                                                          \
         (int32_t lsu, runtime::Array<int32_t> & px, runtime::Array<int32_t> & py,            \
          int16_t w123))                                                                      \
  /* inm comes back with indexes 0..lsu-1: True (-1) for a point in view. */                  \
  METHOD(Inmaps, 0x6003001e, void,                                                            \
         (int32_t lsu, runtime::Array<int32_t> & px, runtime::Array<int32_t> & py,            \
          int16_t w123, runtime::Array<int16_t> & inm))                                       \
  PROP(MouseDownX, 0x6803000f, (int32_t & v))                                                 \
  PROP(MouseDownY, 0x6803000e, (int32_t & v))                                                 \
  LET(setPal_Fname, Pal_Fname, 0x6803000d, (ustring & v))                                     \
  /* Opens the palette editor; icon a picture box or image whose picture becomes the        \
     window's icon, or Nothing. */                                                            \
  METHOD(Pal_Show, 0x6003001f, void, (ustring & Capstr, runtime::Object * icon))              \
  /* shu: PalSetKind (0 alfa, 1 col, 2 img, 3 sel). */                                        \
  METHOD(Pal_Set, 0x60030020, void, (int16_t shu, int16_t Index, int32_t dt))                 \
  METHOD(Pal_Get, 0x60030021, int32_t, (int16_t shu, int16_t Index))                          \
  METHOD(InmapUsgsMinMax, 0x60030022, void, (int16_t & Min, int16_t & Max))                   \
  METHOD(InmapUsgs, 0x60030023, bool, (int16_t uno, bool mode))                               \
  METHOD(Usgs_Getno, 0x60030024, int16_t, (int32_t px, int32_t py))                           \
  /* Kilometres to pixels; picture length to map units. */                                    \
  METHOD(KirotoPicXY, 0x60030025, int16_t, (double& dd))                                      \
  METHOD(PicztoLHTz, 0x60030026, float, (int16_t & dd))                                       \
  METHOD(SubMap_Mouse, 0x60030027, void,                                                      \
         (int16_t mode, int16_t Button, int16_t shift, float X, float y))                     \
  METHOD(StopinTime, 0x60030028, bool, ())                                                    \
  PROP(MapRemakeNo, 0x6803000c, (bool& v))                                                    \
  /* The view setters: each stores a redraw code for the next timer step. */                  \
  LET(m_zuho, m_zuho, 0x6803000b, (int16_t & v))                                              \
  LET(m_Px, m_Px, 0x6803000a, (int32_t & v))                                                  \
  LET(m_Py, m_Py, 0x68030009, (int32_t & v))                                                  \
  LET(m_bai, m_bai, 0x68030008, (float& v))                                                   \
  LET(m_houi, m_houi, 0x68030007, (float& v))                                                 \
  LET(m_fukaku, m_fukaku, 0x68030006, (float& v))                                             \
  LET(m_Fukakubai, m_Fukakubai, 0x68030005, (float& v))                                       \
  LET(m_MSmooth, m_MSmooth, 0x68030004, (int16_t & v))                                        \
  LET(m_JSmooth, m_JSmooth, 0x68030003, (int16_t & v))                                        \
  /* Rounded to the nearest 16-bit integer, halves to even (error 6 beyond). */               \
  LET(m_Seido, m_Seido, 0x68030002, (float& v))                                               \
  LET(m_KeiIntval, m_KeiIntval, 0x68030001, (int32_t & v))                                    \
  /* One step of the opening; dd True ends it now. True once it is over. */                   \
  METHOD(Map_Opening, 0x60030029, bool, (bool& dd))                                           \
  METHOD(LP_KirotoPicXY, 0x6003002a, int16_t, (double& dd))                                   \
  METHOD(LP_PicztoLHTz, 0x6003002b, float, (int16_t & dd))                                    \
  /* The guide sliders: cmd "change" or "scroll". */                                          \
  METHOD(Sbmap_CS, 0x6003002c, void,                                                          \
         (const ustring& cmd, int16_t hmv, int16_t vmv, int16_t sldMMax, int16_t sldMv))      \
  METHOD(Map_ListfitS, 0x6003002d, void,                                                      \
         (int32_t retx, int32_t rety, int32_t retkw, int32_t retih))                          \
  /* Draws the line through positions 0..ysosu of ppx and ppy. */                             \
  METHOD(Map_LineMake, 0x6003002e, runtime::Variant,                                          \
         (runtime::Array<int32_t> & ppx, runtime::Array<int32_t> & ppy, int16_t lpm_in,       \
          int32_t ysosu))                                                                     \
  LET(setKenonly, Kenonly, 0x68030000, (int16_t & v))                                         \
  /* The position dialog; False when cancelled. */                                            \
  METHOD(Getpos, 0x6003002f, bool, (ustring & sname, int32_t & px, int32_t & py))             \
  /* The projection names for a menu, ending with one empty name. */                          \
  METHOD(GetMenu_Proj, 0x60030030, void, (runtime::Array<ustring> & prj))

// The events, DISPIDs 1 to 20 in order. The window positions of IniGetForm
// are in twips.
#define ZARVO_MP_EVENTS(EVENT)                                                                 \
  EVENT(MapMouseMove, 1,                                                                      \
        (int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,                    \
         const ustring& tstr))                                                                \
  EVENT(MapNotMove, 2, (int16_t mode, float X, float y, float mbai, float mFukaku))           \
  EVENT(MapHyojiMain2, 3,                                                                     \
        (int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle, int32_t KeiIntval,         \
         int16_t Smooth, int16_t seido))                                                      \
  EVENT(MapHyojiSub1, 4, (int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku)) \
  EVENT(MapHyojiSub2, 5,                                                                      \
        (int16_t mPicprn, int16_t mZuho, int32_t mpsmx, int32_t mpsmy, int32_t msbnowx,       \
         int32_t mSbnowy, float mbai, float mHoui, float mFukaku, int32_t msctwx,             \
         int32_t msctwy, int16_t mZarja, float mKyori, float mRbank, int32_t mpsyp))          \
  EVENT(MapHyojiSubBaseMaked, 6,                                                              \
        (int16_t mode, int16_t pp, float bai, int16_t hstyle, int32_t skycol, int32_t seakcol, \
         int32_t map0col, int32_t seacol))                                                    \
  EVENT(MaphyojixyRote2, 7, (int32_t Chipx, int32_t Chipy))                                   \
  EVENT(StarMouseMove, 8, (int32_t & px, int32_t & retpy, double& rethoui))                   \
  EVENT(PalchangeM2, 9,                                                                       \
        (int16_t mode, const ustring& palfname, const ustring& paltitle,                      \
         runtime::Array<ustring>& palfstr, runtime::Array<ustring>& titstr))                  \
  EVENT(GetShsCS, 10,                                                                         \
        (const ustring& stxt, ustring& Name, int32_t& px, int32_t& py, bool& ok))             \
  EVENT(FlyProp, 11,                                                                          \
        (bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc,     \
         double& sp, double& houi, double& kodo, double& mHed, double& mBank, double& mKodo,  \
         double& mSpeed, double& mMaph, double& mHoui, int16_t& automode))                    \
  EVENT(Command, 12, (int16_t cmd, int32_t pval, const ustring& pstr))                        \
  EVENT(ChooseColor, 13, (int32_t & col, int16_t & ret))                                      \
  EVENT(ChooseFont, 14,                                                                       \
        (ustring & fonn, float& fons, bool& fonb, bool& foni, int32_t& fonc, int16_t& ret))   \
  EVENT(ChooseFile, 15,                                                                       \
        (int16_t opsv, ustring& FName, const ustring& Title, const ustring& Filtx,            \
         int16_t filtindex, const ustring& defex, const ustring& idir, int16_t& ret))         \
  EVENT(IniGetForm, 16,                                                                       \
        (platform::Form * frm, ustring& Tname, int32_t& ll, int32_t& tt, int32_t& ww,         \
         int32_t& hh))                                                                        \
  EVENT(IniPutForm, 17, (platform::Form * frm, ustring & Tname))                              \
  EVENT(IniGet, 18,                                                                           \
        (ustring & Tname, ustring & Kom, runtime::Variant & defs, runtime::Variant & dd))     \
  EVENT(IniPutStr, 19, (ustring & Tname, ustring & Kom, ustring & dd))                        \
  EVENT(ListfitPos, 20,                                                                       \
        (runtime::Array<int32_t> & px, runtime::Array<int32_t> & py, int32_t & retx,          \
         int32_t & rety, int32_t & retkw, int32_t & retih))

ZARVO_INTERFACE(ZarvoMp, ZARVO_MP_MEMBERS, ZARVO_MP_EVENTS);

}  // namespace hostapi
