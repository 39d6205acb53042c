#pragma once
// The sky-view control's two dispatch interfaces, one row a member and one
// an event: the 47 accessors and methods of _TelvarControl and the one
// event of __TelvarControl, with their DISPIDs and parameters in order
// (platform/Binder.h says how a row's C++ signature gives types,
// by-reference and optional marks). The control inside libTelvarMx.so binds
// its handlers to these rows; the host's proxy and event sink
// (hostapi/TelvarMxControl.h) are made from them. From the rows come:
//   TelvarMember::X, TelvarEvent::X     the rows as types
//   TelvarDispId::X, TelvarEventId::X   their DISPIDs
//   TelvarMemberList(), TelvarEventList()
//
// The host's form and pictures travel as Objects (a platform::Form and two
// platform::PictureBox); a label to link is a platform::LinkTarget
// (platform::DdeLabel). DISPIDs 0x60030021..0x60030023 are not assigned.
#include <string_view>
#include <vector>

#include "platform/Binder.h"
#include "runtime/Variant.h"

namespace hostapi {

struct TelvarNames {
  static constexpr std::u16string_view Class = u"TelvarMx.TelvarControl";
  static constexpr std::u16string_view Interface = u"_TelvarControl";
  static constexpr std::u16string_view Events = u"__TelvarControl";
};

// The members in the order of the interface. Lets alone are written
// setX(v); a get/let pair is X() and setX(v).
#define ZARVO_TELVAR_MEMBERS(METHOD, PROP, GET, LET)                                          \
  /* 0 draws into the first picture, 1 into the second. */                                   \
  LET(setPicNo, PicNo, 0x68030000, (int16_t v))                                              \
  /* Body kept at the view centre (SkyBodyIndex + 1); 0 the free view. */                    \
  LET(setKotei, Kotei, 0x68030001, (int16_t v))                                              \
  PROP(OLine, 0x68030002, (bool v))                                                          \
  PROP(SekiLine, 0x68030003, (bool v))                                                       \
  PROP(HoufukaLine, 0x68030004, (bool v))                                                    \
  PROP(SeizaLine, 0x68030005, (bool v))                                                      \
  PROP(SeizaName, 0x68030006, (bool v))                                                      \
  PROP(StarType, 0x68030007, (int16_t v))                                                    \
  PROP(StarName, 0x68030008, (int16_t v))                                                    \
  LET(setgyokaku, gyokaku, 0x68030009, (double v))                                           \
  LET(sethoui, houi, 0x6803000A, (double v))                                                 \
  LET(setzuho, zuho, 0x6803000B, (int32_t v))                                                \
  /* 0 the computer's zone, 1 universal time. */                                             \
  PROP(TimeZone, 0x6803000C, (int16_t v))                                                    \
  /* The date as a day serial (day 0 = 1899-12-30). */                                       \
  PROP(YMD, 0x6803000D, (int32_t v))                                                         \
  PROP(Stime, 0x6803000E, (double v))                                                        \
  METHOD(Set_Pal, 0x6003000F, void, ())                                                      \
  METHOD(Set_Pal2, 0x60030010, void, (const ustring& Capstr, runtime::Object* ic))           \
  /* Does nothing. */                                                                        \
  METHOD(Init1b, 0x60030011, void,                                                           \
         (ustring & Stardir, runtime::Object * fm, runtime::Object * PicS1,                  \
          runtime::Object * PicS2))                                                          \
  METHOD(Init1c, 0x60030012, void,                                                           \
         (const ustring& Finddir, const ustring& FName, runtime::Object*& fm,                \
          runtime::Object*& PicS1, runtime::Object*& PicS2))                                 \
  METHOD(Unload, 0x60030013, void, ())                                                       \
  METHOD(StarMake, 0x60030014, void, ())                                                     \
  METHOD(KakuShuku2, 0x60030015, void, (int16_t mode, int16_t onmap))                        \
  METHOD(SetPosbyShs, 0x60030016, void, ())                                                  \
  METHOD(SetPosbyIdoKdo, 0x60030017, void, (const ustring& dd))                              \
  METHOD(SetPos, 0x60030018, void,                                                           \
         (int16_t & idod, int16_t & idom, int16_t & idos, int16_t & kdod, int16_t & kdom,    \
          int16_t & kdos))                                                                   \
  METHOD(Getpos, 0x60030019, void,                                                           \
         (int16_t & idod, int16_t & idom, int16_t & idos, int16_t & kdod, int16_t & kdom,    \
          int16_t & kdos))                                                                   \
  METHOD(MapmouseCont, 0x6003001A, void,                                                     \
         (int16_t & mode, int16_t & Button, int16_t & shift, float& X, float& y))            \
  METHOD(PicCopy, 0x6003001B, void, ())                                                      \
  METHOD(PicSave, 0x6003001C, void, ())                                                      \
  METHOD(DDE_Init_IK, 0x6003001D, void, (runtime::Object * dd))                              \
  METHOD(DDE_Modeset, 0x6003001E, runtime::Variant, (runtime::Object * dd))                  \
  /* Right ascension hhmmss and declination ddmmss in, picture x and y out. */               \
  METHOD(SEKItoPXY, 0x6003001F, void, (float& xx, float& yy))                                \
  METHOD(SunMoonRaiseSet, 0x60030020, void, (int16_t pno, double& ks, double& hs))           \
  METHOD(KakuShuku, 0x60030024, void, (int16_t & mode))                                      \
  PROP(Sokuchi, 0x68030025, (int16_t v))                                                     \
  /* Always answers 0. */                                                                    \
  METHOD(Command, 0x60030026, int16_t,                                                       \
         (int16_t cmd, platform::Opt<int32_t&> pval, platform::Opt<ustring&> pstr))

// Every notice of the composite control the sky is drawn through, unchanged.
#define ZARVO_TELVAR_EVENTS(EVENT) \
  EVENT(Command, 0x1, (int16_t cmd, int32_t pval, const ustring& pstr))

ZARVO_INTERFACE(Telvar, ZARVO_TELVAR_MEMBERS, ZARVO_TELVAR_EVENTS);

}  // namespace hostapi
