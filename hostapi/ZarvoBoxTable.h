#pragma once
// The composite control's two dispatch interfaces, one row a member and one
// an event: the 45 members of _ZarvoBoxControl and the 20 events of
// __ZarvoBoxControl, with their DISPIDs and parameters in order
// (platform/Binder.h says how a row's C++ signature gives types,
// by-reference and optional marks). The control inside libZarvoBox.so binds
// its handlers to these rows; the host's proxy and event sink
// (hostapi/ZarvoBoxControl.h) are made from them. From the rows come:
//   ZarvoBoxMember::X, ZarvoBoxEvent::X   the rows as types
//   ZarvoBoxDispId::X, ZarvoBoxEventId::X their DISPIDs
//   ZarvoBoxMemberList(), ZarvoBoxEventList()
//                                         the interfaces as data, slots in
//                                         the interface's order
//
// Every property is written only; lets take a copy of their value. The
// host's tree view, list view, image list and tree-view nodes are typed as
// the platform's classes, so a host cannot hand over another object; they
// travel as Objects like every window object.
#include <string_view>
#include <vector>

#include "platform/Binder.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/ImageList.h"
#include "platform/Label.h"
#include "platform/ListView.h"
#include "platform/PictureBox.h"
#include "platform/TreeView.h"
#include "runtime/Array.h"
#include "runtime/Variant.h"

namespace hostapi {

// The class and its interfaces, as registered and created by name.
struct ZarvoBoxNames {
  static constexpr std::u16string_view Class = u"ZarvoBox.ZarvoBoxControl";
  static constexpr std::u16string_view Interface = u"_ZarvoBoxControl";
  static constexpr std::u16string_view Events = u"__ZarvoBoxControl";
};

// The second start-up step's parameters; MS_Init1B adds the kind table.
#define ZARVO_BOX_INIT1_PARAMS_                                                               \
  int16_t withshs, platform::Form *fm, platform::PictureBox *mappic,                          \
      platform::PictureBox *subpic, platform::PictureBox *johopic,                             \
      platform::PictureBox *poppic, platform::Label *lbl, platform::Image *img,                \
      const ustring &apptit, const ustring &appver, ustring &mZarvodir, bool &quick,           \
      const ustring &map1, const ustring &map2, const ustring &map3, const ustring &paldir,    \
      const ustring &syslinkfname, const ustring &mappstrs, const ustring &Mappkub,            \
      int16_t mappmax
// The places of Pset_Set, Pset_Set2 and Pset_Set3 before their codes and
// sizes.
#define ZARVO_BOX_PLACES_                                                                     \
  runtime::Array<int32_t> &gPx, runtime::Array<int32_t> &gPy, runtime::Array<ustring> &pname, \
      runtime::Array<ustring> &pyomi, runtime::Array<uint8_t> &gKub

// The members, in the order of the interface. The proxy's calls are the
// rows' names; the start flag is setStartUp(v), the view properties keep
// their names (MP_Bai(v)).
#define ZARVO_BOX_MEMBERS(METHOD, PROP, GET, LET)                                              \
  /* The coordinator's start flag: place names are drawn once it is set. */                   \
  LET(setStartUp, StartUp, 0x6803003E, (bool value))                                          \
  METHOD(Autorun_Set, 0x6003000B, void, (bool achim, bool aline, int16_t atime))              \
  /* The numbered requests; 8 makes the coordinator and must come first, 9 ends it. */      \
  METHOD(Command, 0x6003000C, int16_t,                                                        \
         (int16_t cmd, platform::Opt<int32_t&> pval, platform::Opt<ustring&> pstr))          \
  METHOD(Cont_Key, 0x6003000D, void, (int16_t & KeyCode, int16_t & shift))                    \
  /* shu: BoxPictureSource (0 main map, 1 sub map, 2 popup picture, 3 current-place label). */ \
  METHOD(Cont_Mouse, 0x6003000E, void,                                                        \
         (int16_t shu, int16_t mode, int16_t Button, int16_t shift, float X, float y))        \
  METHOD(MS_Init0, 0x6003000F, runtime::Variant,                                              \
         (platform::Form * fm, const ustring& zarvodir, platform::TreeView* tvwItem,          \
          platform::ListView* ivwItem, platform::ImageList* imlItem, int32_t& Sfonth,         \
          const ustring& Jfname, const ustring& wfname, const ustring& mfname,                \
          const ustring& treefname, platform::PictureBox* johopic))                           \
  METHOD(MS_Init1S, 0x60030010, runtime::Variant,                                             \
         (platform::PictureBox * poppic, platform::PictureBox * mappic,                       \
          const ustring& syslinkfname))                                                       \
  /* Does nothing and answers False. */                                                       \
  METHOD(MS_Init1, 0x60030011, bool, (ZARVO_BOX_INIT1_PARAMS_))                               \
  METHOD(MS_Init1B, 0x60030012, bool,                                                         \
         (ZARVO_BOX_INIT1_PARAMS_, runtime::Array<int16_t> & mpshu))                          \
  METHOD(MS_InitPS, 0x6003003F, runtime::Variant, (platform::Image * imga, platform::Image * imgb)) \
  /* The view properties: each asks for a redraw at the next timer step. */                   \
  LET(MP_Zuho, MP_Zuho, 0x6803000A, (int16_t v))                                              \
  LET(MP_Px, MP_Px, 0x68030009, (int32_t v))                                                  \
  LET(MP_Py, MP_Py, 0x68030008, (int32_t v))                                                  \
  LET(MP_Bai, MP_Bai, 0x68030007, (float v))                                                  \
  LET(MP_HOUI, MP_HOUI, 0x68030006, (float v))                                                \
  LET(MP_Fukaku, MP_Fukaku, 0x68030005, (float v))                                            \
  LET(MP_Fukakubai, MP_Fukakubai, 0x68030004, (float v))                                      \
  LET(MP_MSmooth, MP_MSmooth, 0x68030003, (int16_t v))                                        \
  LET(MP_JSmooth, MP_JSmooth, 0x68030002, (int16_t v))                                        \
  LET(MP_Seido, MP_Seido, 0x68030001, (float v))                                              \
  LET(MP_KeiIntval, MP_KeiIntval, 0x68030000, (int32_t v))                                    \
  METHOD(MPA_SbmapCS, 0x60030013, void,                                                       \
         (const ustring& cmd, int16_t hmv, int16_t vmv, int16_t sldMMax, int16_t sldMv))      \
  METHOD(MPA_GetPos, 0x60030014, runtime::Variant, (ustring & sname, int32_t & px, int32_t & py)) \
  METHOD(LP_LHTtoPICXY, 0x60030015, float, (int32_t & px, int32_t & py))                      \
  METHOD(LP_PICXYtoLHT, 0x60030016, bool, (int32_t & px, int32_t & py))                       \
  METHOD(Litem_MouseMove, 0x60030017, void,                                                   \
         (int16_t & Button, int16_t & shift, float& X, float& y))                             \
  METHOD(Titem_Expand, 0x60030018, void, (platform::Node * Node))                             \
  METHOD(Titem_NodeClick, 0x60030019, void, (platform::Node * Node))                          \
  /* ls 0 the map palette, 1 the place-name palette; shu a number as text. */                 \
  METHOD(Pal_Show, 0x6003001A, void, (int16_t ls, ustring & Capstr, runtime::Object * icon))  \
  METHOD(Pal_Set, 0x6003001B, void, (int16_t ls, const ustring& shu, int16_t Index, int32_t dt)) \
  METHOD(Pal_Get, 0x6003001C, int32_t, (int16_t ls, const ustring& shu, int16_t Index))       \
  METHOD(SHS_ParaSet, 0x6003001D, void, (bool mapclick, int16_t chimlevel, int16_t koikihani)) \
  METHOD(SHS_ParaSets, 0x6003002F, void, (runtime::Array<int16_t> & shspara))                 \
  METHOD(SHS_ListIndex, 0x6003001E, int16_t, (runtime::Array<ustring> & names))               \
  METHOD(SHS_ListSelect, 0x6003001F, int32_t, (int16_t kno, runtime::Array<ustring> & names)) \
  METHOD(SHS_ListSearch, 0x6003003C, int32_t,                                                 \
         (const ustring& Seaword, runtime::Array<ustring>& names))                            \
  METHOD(SHS_ListNear, 0x6003003D, int16_t,                                                   \
         (int32_t px, int32_t py, int16_t maxsu, bool InJapan, runtime::Array<ustring>& names)) \
  METHOD(OnMapLine, 0x60030040, int32_t,                                                      \
         (int16_t mode, runtime::Array<int32_t>& px, runtime::Array<int32_t>& py,             \
          runtime::Array<ustring>& Mname, double dis, int32_t Linecol, int16_t linedw))       \
  METHOD(OnMapCont, 0x60030041, int32_t,                                                      \
         (int16_t mode, int16_t Button, int16_t shift, float X, float y, int32_t Linecol,     \
          int16_t linedw))                                                                    \
  METHOD(Pset_LineMake, 0x60030020, bool,                                                     \
         (runtime::Array<int32_t> & ppx, runtime::Array<int32_t> & ppy, int16_t lpm_in,       \
          int32_t ysosu))                                                                     \
  METHOD(Pset_Set, 0x60030021, bool, (ZARVO_BOX_PLACES_, bool& ZuhoisEarth))                  \
  METHOD(Pset_Set2, 0x60030022, bool,                                                         \
         (ZARVO_BOX_PLACES_, runtime::Array<int32_t> & gcode, runtime::Array<int16_t> & gsize, \
          bool& ZuhoisEarth))                                                                 \
  METHOD(Pset_Set3, 0x60030042, bool,                                                         \
         (ZARVO_BOX_PLACES_, runtime::Array<int32_t> & gcode, runtime::Array<double> & gsize,  \
          bool& ZuhoisEarth))                                                                 \
  /* Raise the events of the same names with these values. */                                 \
  METHOD(msx_MapShsParaChange2, 0x6003002E, void,                                             \
         (bool Autorun, bool AutorunLine, int16_t AutorunTime, bool mapclick,                 \
          int16_t chimlevel, int16_t koikihani, const ustring& Laystr))                       \
  METHOD(msx_MapShsParaChange, 0x6003003B, void, (runtime::Array<int16_t> & para))

// The events in the order of the interface (FileEvent is the twelfth,
// DISPID 20). KubMps, MapHyojiMain and KubMp are never raised; they stay
// declared as part of the interface.
#define ZARVO_BOX_EVENTS(EVENT)                                                                \
  /* The notices of the composite control (MapShsEventCode). */                               \
  EVENT(Command, 0x1, (int16_t cmd, int32_t pval, const ustring& pstr))                       \
  /* Start-up has finished: the projection and layer menu texts. */                           \
  EVENT(Init1, 0x2, (runtime::Array<ustring> & prj, runtime::Array<ustring> & lay))           \
  EVENT(MapMouseMove, 0x3,                                                                    \
        (int16_t mode, int16_t Button, int16_t shift, const ustring& hstr,                    \
         const ustring& tstr))                                                                \
  EVENT(MapNotMove, 0x4, (float X, float y))                                                  \
  EVENT(StarMouseMove, 0x5, (int32_t & px, int32_t & py, double& houi))                       \
  EVENT(MapHyojiSub1, 0x6, (int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku)) \
  EVENT(MapHyojiMain2, 0x7,                                                                   \
        (int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle, int32_t KeiIntval,         \
         int16_t Smooth, int16_t seido))                                                      \
  EVENT(PalChange2, 0x8,                                                                      \
        (int16_t ls, int16_t mode, const ustring& palfname, const ustring& paltitle,          \
         runtime::Array<ustring>& palstr, runtime::Array<ustring>& titstr))                   \
  EVENT(ItemChange, 0x9,                                                                      \
        (int16_t sxno, int32_t Itemno, const ustring& sname, const ustring& syomi, int32_t px, \
         int32_t py, uint8_t kubun, uint8_t plv, int16_t vsize, int32_t code))                \
  EVENT(ItemChange2, 0xA,                                                                     \
        (bool linkari, const ustring& link1, const ustring& link2, const ustring& link3))     \
  EVENT(FileEvent2, 0xB,                                                                      \
        (int16_t mode, const ustring& nfname, const ustring& htmls, bool Onread,              \
         bool prevlist, bool nextlist, bool ReadOnly, runtime::Array<ustring>& mnuStrs))      \
  EVENT(FileEvent, 0x14, (runtime::Array<int32_t> & param))                                   \
  EVENT(FlyProp, 0xC,                                                                         \
        (bool& bankchange, bool& powerchange, double& msojx, double& msojy, double& mpwc,     \
         double& sp, double& houi, double& kodo, double& mhed, double& mbank, double& mkodo,  \
         double& mSpeed, double& mMaph, double& mHoui, int16_t& automode))                    \
  EVENT(FontChange, 0xD, (const ustring& fontn, float fonts, int16_t fontc))                  \
  EVENT(MapShsParaChange2, 0xE,                                                               \
        (bool Autorun, bool AutorunLine, int16_t AutorunTime, bool mapclick,                  \
         int16_t chimlevel, int16_t koikihani, const ustring& Laystr))                        \
  EVENT(MapShsParaChange, 0x13, (runtime::Array<int16_t> & para))                             \
  EVENT(ShsJohoHyoji, 0xF, (int16_t vsbval, int16_t vsbmax))                                  \
  EVENT(KubMps, 0x10, (runtime::Array<int16_t> & mpshu))                                      \
  EVENT(MapHyojiMain, 0x11,                                                                   \
        (int16_t zuho, const ustring& ZuhoStr, int16_t HyojiStyle, int32_t KeiIntval,         \
         int16_t Smooth))                                                                     \
  EVENT(KubMp, 0x12, (uint8_t kub, int16_t& mp))

ZARVO_INTERFACE(ZarvoBox, ZARVO_BOX_MEMBERS, ZARVO_BOX_EVENTS);

}  // namespace hostapi
