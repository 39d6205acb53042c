#pragma once
// The place-name control's two dispatch interfaces, one row a member and
// one an event: the members of _ZarvoGnControl (71 DISPIDs; the seven
// get/let pairs make 78 slots) and the 22 events of __ZarvoGnControl, with
// their DISPIDs and parameters in order (platform/Binder.h says how a row's
// C++ signature gives types, by-reference and optional marks). The control
// inside libZarvoGn.so binds its handlers to these rows; the host's proxy
// and event sink (hostapi/ZarvoGnControl.h) are made from them. From the
// rows come:
//   ZarvoGnMember::X, ZarvoGnEvent::X   the rows as types
//   ZarvoGnDispId::X, ZarvoGnEventId::X their DISPIDs
//   ZarvoGnMemberList(), ZarvoGnEventList()
//                                       the interfaces as data, slots in
//                                       the interface's order (a pair's
//                                       let before its get)
//
// Item numbers are Long, slots (sxno, llsx) Integer, kinds and display
// levels Byte. Lets take a copy of their value. The host's windows, tree-view
// nodes and image list travel as Objects named by their class: an object of
// another class is refused with error 13 before the member runs.
//
// One deliberate widening, as on the map control: the four window-position
// values of IniGetForm (ll, tt, ww, hh, twips) are 32-bit, not 16-bit. In
// 16 bits a window beyond 32767 twips (about 2184 pixels at 15 twips a
// pixel) could not be stored or restored. A host that reads and writes them
// as 16-bit values still works while they fit.
#include <string_view>
#include <vector>

#include "platform/Binder.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/ListView.h"
#include "platform/PictureBox.h"
#include "platform/TreeView.h"
#include "runtime/Array.h"
#include "runtime/Variant.h"

namespace hostapi {

// The class and its interfaces, as registered and created by name.
struct ZarvoGnNames {
  static constexpr std::u16string_view Class = u"ZarvoGn.ZarvoGnControl";
  static constexpr std::u16string_view Interface = u"_ZarvoGnControl";
  static constexpr std::u16string_view Events = u"__ZarvoGnControl";
};

// The members, in the order of the interface. The proxy's calls are the
// rows' names; a get/let pair is X() and setX(v).
#define ZARVO_GN_MEMBERS(METHOD, PROP, GET, LET)                                               \
  /* The manager writes its settings, then the control lets it go; the last call. */          \
  METHOD(Term, 0x6003001F, void, ())                                                          \
  /* First start-up stage: host objects, settings, file patterns, contents tree. fm must be  \
     a form. */                                                                               \
  METHOD(Init0, 0x60030020, void,                                                             \
         (platform::Form * fm, const ustring& zarvodir, platform::PictureBox* johopic,        \
          platform::TreeView* Tview, platform::ListView* lview, platform::ImageList* imlItem, \
          int32_t& Sfonth, const ustring& Jfname, const ustring& wfname, const ustring& mfname, \
          const ustring& treefname))                                                          \
  /* Second stage: the built-in gazetteer into slot 0; answers True. */                       \
  METHOD(Init1, 0x60030021, bool, (int16_t doeve))                                            \
  /* The numbered requests 51..86. */                                                         \
  METHOD(Command, 0x60030022, int16_t,                                                        \
         (int16_t shu, platform::Opt<int32_t&> pval, platform::Opt<ustring&> cmdstr))        \
  /* The query set (sd_Xno), its groups (kno), items (sno) and line points (sd_Lno). */       \
  GET(sd_GrpSta, 0x6803001E, int16_t)                                                         \
  GET(sd_GrpEnd, 0x6803001D, int16_t)                                                         \
  METHOD(sd_KenTopLayer, 0x60030023, uint8_t, (int16_t kno))                                  \
  METHOD(sd_GrpInMap, 0x60030024, bool, (int16_t kno))                                        \
  METHOD(sd_KenDisable, 0x60030025, bool, (int16_t kno))                                      \
  METHOD(sd_KenDatFname, 0x60030046, ustring, (int16_t kno))                                  \
  METHOD(sd_KenStaSno, 0x60030026, int32_t, (int16_t kno))                                    \
  METHOD(sd_KenEndSno, 0x60030027, int32_t, (int16_t kno))                                    \
  METHOD(sd_KenName, 0x60030028, ustring, (int16_t kno))                                      \
  METHOD(sd_ShsKubun, 0x60030029, uint8_t, (int32_t sno))                                     \
  METHOD(sd_Grpname, 0x6003002A, ustring, (int32_t sno))                                      \
  METHOD(sd_CodeShsno, 0x6003002B, int32_t, (int32_t code))                                   \
  LET(sd_Xno, sd_Xno, 0x6803001C, (int32_t v))                                                \
  LET(sd_Sno, sd_Sno, 0x6803001B, (int32_t v))                                                \
  LET(sd_Lno, sd_Lno, 0x6803001A, (int32_t v))                                                \
  /* Lowest and highest item number of the query set as decimal text. */                      \
  GET(sd_ShsMin, 0x68030019, ustring)                                                         \
  GET(sd_ShsMax, 0x68030018, ustring)                                                         \
  GET(sd_Plevel, 0x68030017, uint8_t)                                                         \
  GET(sd_Kubun, 0x68030016, uint8_t)                                                          \
  GET(sd_Name, 0x68030015, ustring)                                                           \
  GET(sd_Yomi, 0x68030014, ustring)                                                           \
  GET(sd_Code, 0x68030013, int32_t)                                                           \
  GET(sd_Vsize, 0x68030012, float)                                                            \
  GET(sd_Px, 0x68030011, int32_t)                                                             \
  GET(sd_Py, 0x68030010, int32_t)                                                             \
  /* The stored position fields (a line item's first and last point numbers). */              \
  GET(sd_PxReal, 0x6803000F, int32_t)                                                         \
  GET(sd_PyReal, 0x6803000E, int32_t)                                                         \
  GET(sd_Linex, 0x6803000D, int32_t)                                                          \
  GET(sd_Liney, 0x6803000C, int32_t)                                                          \
  /* Name lists of a group, a search word and the nearest items; answer their counts. */     \
  METHOD(Shs_ListSelect, 0x6003002C, int32_t, (int16_t kno, runtime::Array<ustring> & names)) \
  METHOD(Shs_ListSearch, 0x60030044, int32_t,                                                 \
         (const ustring& SeaWord, runtime::Array<ustring>& names))                            \
  METHOD(Shs_ListNear, 0x60030045, int32_t,                                                   \
         (int32_t px, int32_t py, int16_t maxsu, bool InJapan, runtime::Array<ustring>& names)) \
  /* Does nothing: the arrays come back untouched. */                                         \
  METHOD(SHS_Getllsh, 0x6003002D, void,                                                       \
         (int16_t lsu, runtime::Array<int32_t> & llsh, runtime::Array<uint8_t> & kub,         \
          runtime::Array<int32_t> & pxr, runtime::Array<int32_t> & pyr,                       \
          runtime::Array<uint8_t> & plv))                                                     \
  /* The items llsh(0..lsu-1) of the set sd_Xno to draw: kind, stored position, display     \
     level, code and shown size. */                                                           \
  METHOD(SHS_Getllsh2, 0x6003002E, void,                                                      \
         (int16_t lsu, runtime::Array<int32_t> & llsh, runtime::Array<uint8_t> & kub,         \
          runtime::Array<int32_t> & pxr, runtime::Array<int32_t> & pyr,                       \
          runtime::Array<uint8_t> & plv, runtime::Array<int32_t> & code,                      \
          runtime::Array<float> & vsize))                                                     \
  /* Line points lsta..lend of the set sd_Xno. */                                             \
  METHOD(SHS_GetLineXY, 0x6003002F, void,                                                     \
         (int32_t lsta, int32_t lend, runtime::Array<int32_t> & lipx,                         \
          runtime::Array<int32_t> & lipy))                                                    \
  /* The selection: data set, item, line point. */                                            \
  PROP(sxno, 0x6803000B, (int16_t v))                                                         \
  PROP(Itemno, 0x6803000A, (int32_t v))                                                       \
  PROP(Lineno, 0x68030009, (int16_t v))                                                       \
  /* The pending text for the host's timer step. */                                           \
  PROP(CboNewFile, 0x68030008, (const ustring& v))                                            \
  /* The last map mouse-down in picture pixels. */                                            \
  LET(setMouseDownXS, MouseDownXS, 0x68030007, (int32_t v))                                   \
  LET(setMouseDownYS, MouseDownYS, 0x68030006, (int32_t v))                                   \
  /* Keeps the last map mouse position; answers False. */                                     \
  METHOD(MouseMovePosS, 0x60030030, bool, (int32_t xx, int32_t yy))                           \
  /* The highest slot number, 100. */                                                         \
  GET(maxsu, 0x68030005, int16_t)                                                             \
  /* Whether slot dd is in use. */                                                            \
  METHOD(Shon, 0x60030031, bool, (int16_t & dd))                                              \
  /* The items of the result list. */                                                         \
  METHOD(Getllsh, 0x60030032, int32_t, (runtime::Array<int32_t> & llsh))                      \
  /* A result list or a user data set is present. */                                          \
  GET(Onread, 0x68030004, bool)                                                               \
  /* Selects the item under the resting mouse. */                                             \
  METHOD(MapMouseNormal, 0x60030033, void, (float mPlvofset))                                 \
  METHOD(Litem_MouseMove, 0x60030034, void, (float X, float y))                               \
  /* Contents-tree nodes; NodeClick answers the tag to open. */                               \
  METHOD(Titem_Expand, 0x60030035, void, (platform::Node * mNode))                            \
  METHOD(Titem_NodeClick, 0x60030036, ustring, (platform::Node * Node))                       \
  METHOD(Itemadd_mouse, 0x60030037, void,                                                     \
         (int16_t shift, int32_t mPx, int32_t mPy, int16_t mdrag))                            \
  /* Name search with choice; the chosen place comes back. */                                 \
  METHOD(GetShsSI, 0x60030038, bool,                                                          \
         (const ustring& seatxt, ustring& sname, int32_t& px, int32_t& py, int16_t& sxno,     \
          int32_t& Itemno))                                                                   \
  /* Near and search results: slots llsx and items llsh from 0, nearest first; answer     \
     their count. */                                                                          \
  METHOD(GetShsSeaWord, 0x60030039, int16_t,                                                  \
         (const ustring& seatxt, runtime::Array<int16_t>& llsx, runtime::Array<int32_t>& llsh)) \
  METHOD(GetShsNear, 0x6003003A, bool, (int32_t px, int32_t py, int32_t& sno))                \
  METHOD(GetShsNearList, 0x6003003B, int16_t,                                                 \
         (int32_t px, int32_t py, int16_t maxsu, runtime::Array<int16_t>& llsx,               \
          runtime::Array<int32_t>& llsh, bool InJapan))                                       \
  METHOD(GetPosbyContStr, 0x6003003C, bool, (const ustring& ifs, int32_t& px, int32_t& py))  \
  METHOD(GetListPos, 0x6003003D, int16_t,                                                     \
         (runtime::Array<int32_t> & lipx, runtime::Array<int32_t> & lipy, uint8_t & topkub))  \
  /* The layer words from 0, ending with an empty element. */                                 \
  METHOD(GetMenu_Layer, 0x6003003E, void, (runtime::Array<ustring> & lay))                    \
  PROP(Autorun, 0x68030003, (bool v))                                                         \
  PROP(AutorunLine, 0x68030002, (bool v))                                                     \
  PROP(AutorunTime, 0x68030001, (int16_t v))                                                  \
  /* Follows the selection on the map; a new centre comes back in mSbnowx, mSbnowy. */       \
  METHOD(Timer_Mapout, 0x6003003F, void,                                                      \
         (int16_t Startup_st, int16_t Mapremake, float mFukaku, int32_t& mSbnowx,             \
          int32_t& mSbnowy, int16_t& MapRemakeNo, int16_t& mKenonly, int32_t MapscW,          \
          int32_t MapscH))                                                                    \
  /* The popup picture and the map picture. */                                                \
  METHOD(PicPopInit, 0x60030040, void, (platform::PictureBox * picPop, platform::PictureBox * mappop)) \
  METHOD(PicPopMain, 0x60030041, void,                                                        \
         (int16_t mode, int16_t Button, float X, float y, int16_t Plvofset))                  \
  METHOD(PicPopTimer, 0x60030042, void, (int16_t & timint, bool& picpopmousest))              \
  METHOD(Pop_Show_Menu, 0x60030043, void, (int32_t X, int32_t y, int16_t sxno, int32_t Itemno)) \
  /* Whether the popup is shown. */                                                           \
  GET(picpopV, 0x68030000, bool)

// The events in the order of the interface; their DISPIDs are not their
// positions (FileEvent is the fifth, DISPID 22). Service events are answered
// through their by-reference parameters; one left unanswered keeps the
// control's values. The control's own events come first, then the host
// services every inner part may ask for (hostapi/HostServices.h declares
// those for the inner parts, with these parameters).
#define ZARVO_GN_EVENTS(EVENT) ZARVO_GN_OWN_EVENTS(EVENT) ZARVO_GN_HOST_EVENTS(EVENT)
#define ZARVO_GN_OWN_EVENTS(EVENT)                                                             \
  /* The selection moved to another item. */                                                  \
  EVENT(ItemChange, 1,                                                                        \
        (int16_t sxno, int32_t Itemno, const ustring& sname, const ustring& syomi, int32_t px, \
         int32_t py, uint8_t kubun, uint8_t plv, int16_t vsize, int32_t code))                \
  /* Follows every ItemChange. */                                                             \
  EVENT(ItemChange2, 2,                                                                       \
        (bool IsLine, bool linkari, const ustring& link1, const ustring& link2,               \
         const ustring& link3))                                                               \
  EVENT(LineChange, 3, (int16_t Lineno, int32_t px, int32_t py))                              \
  /* A list file was opened (mode 0) or closed (mode 1). */                                   \
  EVENT(FileEvent2, 4,                                                                        \
        (int16_t mode, const ustring& nfname, const ustring& htmls, bool Onread,              \
         bool prevlist, bool nextlist, bool ReadOnly, runtime::Array<ustring>& mnuStrs))      \
  /* After every FileEvent2: param(0) the current slot, param(1) True when every slot is    \
     in use. */                                                                               \
  EVENT(FileEvent, 22, (runtime::Array<int32_t> & param))                                     \
  /* Asks for a map redraw code. */                                                           \
  EVENT(SetMapremake, 5, (int16_t & dd))                                                      \
  EVENT(LHTtoPICXY, 6, (int32_t & px, int32_t & py, float& bai))                              \
  EVENT(PicXYtoLht, 7, (int32_t & px, int32_t & py))                                          \
  EVENT(PicztoLHTz, 8, (int16_t pz, float& ret))                                              \
  EVENT(KirotoPicXY, 9, (double km, int16_t& ret))                                            \
  EVENT(Getpos, 10, (ustring & sname, int32_t & px, int32_t & py, bool& ok))                  \
  EVENT(GetUsgsMinMax, 11, (int16_t & Min, int16_t & max))                                    \
  EVENT(GetUsgsNo, 12, (int32_t px, int32_t py, int16_t& ret))                                \
  EVENT(InmapUsgs, 13, (int16_t uno, bool mode, bool& ret))                                   \
  /* The information text was drawn: scroll value and maximum. */                             \
  EVENT(ShsJohoHyoji, 14, (int16_t vsbval, int16_t vsbmax))
#define ZARVO_GN_HOST_EVENTS(EVENT)                                                            \
  /* The numbered notices 101..118. */                                                        \
  EVENT(Command, 15, (int16_t cmd, int32_t pval, const ustring& pstr))                        \
  EVENT(ChooseColor, 16, (int32_t & col, int16_t & ret))                                      \
  /* opsv 0 open, 1 save; ret non-zero when confirmed. */                                     \
  EVENT(ChooseFile, 17,                                                                       \
        (int16_t opsv, ustring& fname, const ustring& Title, const ustring& Filtx,            \
         int16_t filtindex, const ustring& defex, const ustring& idir, int16_t& ret))         \
  EVENT(IniGet, 18,                                                                           \
        (ustring & Tname, ustring & Kom, runtime::Variant & defs, runtime::Variant & dd))     \
  EVENT(IniPutStr, 19, (ustring & Tname, ustring & Kom, ustring & dd))                        \
  EVENT(IniGetForm, 20,                                                                       \
        (platform::Form * frm, ustring& Tname, int32_t& ll, int32_t& tt, int32_t& ww,         \
         int32_t& hh))                                                                        \
  EVENT(IniPutForm, 21, (platform::Form * frm, ustring & Tname))

ZARVO_INTERFACE(ZarvoGn, ZARVO_GN_MEMBERS, ZARVO_GN_EVENTS);

}  // namespace hostapi
