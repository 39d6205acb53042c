#pragma once
// CZahyo: every conversion between a position in map units and the other
// forms positions take in lists, imported files, status bars, tagged
// documents and the sky view.
//
// Forms:
//  - map units (LHT): 32-bit integers of 1/10000 degree; x longitude (east
//    positive, -1,800,000..1,800,000), y latitude (north positive,
//    -900,000..900,000);
//  - HT: D.MMSS as a single (35.3045 is 35 deg 30 min 45 s); where a member
//    says so, a fifth decimal holds tenths of a second (35.30455);
//  - LML: decimal degrees as a single;
//  - LHTO: 1/1000-degree offsets from 135 deg E (x) and 35 deg N (y);
//  - radians: a double, map units x pi / 1,800,000 (pi = 4 atan 1);
//  - SEK: right ascension as the number HHMMSS; SEI: declination as DDMMSS;
//  - the national land coordinate: tenths of an arc second (36000 a degree);
//  - degree/minute/second parts: three 16-bit integers, the sign on the
//    degrees only.
//
// Numbers become integers with halves to even; integer division truncates
// toward zero and its remainder has the sign of the dividend; texts round
// halves away from zero.
//
// Out-of-range input never overflows, throws or loops. D.MMSS beyond
// +-360 and NaN read as 0 (as HTtoLHT always did). Members that take a
// position (decimal degrees, right ascension, radians, LHTO, the datum shift
// and the N/S/E/W forms) first wrap a longitude beyond +-180 deg by whole
// turns and hold a latitude beyond a pole at the pole; NaN and infinities
// there read as 0. Values inside the ranges are never touched by this.
//
// The class holds no state: every member is static and may be called on an
// instance or on the class.
#include <cstdint>
#include <string>
#include <string_view>

namespace geo {

class CZahyo {
 public:
  // First-level grid-square code of a position given in D.MMSS: the 40-minute
  // row (latitude x 1.5) times 100 plus the whole degree of longitude minus
  // 100. 35.4048, 139.4600 gives 5339.
  static int32_t HTtoMesh1(float lat, float lon);
  // Second-level code: the first-level code x 100 plus the eighth of the row
  // (0..7, from the south) x 10 plus the eighth of the column (0..7, from
  // the west). 35.4048, 139.4600 gives 533946.
  static int32_t HTtoMesh2(float lat, float lon);

  // National land coordinate (tenths of an arc second) to D.MMSS; the tenths
  // are dropped. 1278450 gives 35.3045.
  static float KokudotoHT(int32_t kokxy);

  // Datum shift in place between the Tokyo datum and WGS84, in map units,
  // latitude first (the longitude step uses the shifted latitude). Tokyo
  // 1397583, 356812 is WGS84 1397551, 356844, and back.
  static void TokyoToWGS84(int32_t& retx, int32_t& rety);
  static void WGS84toTokyo(int32_t& retx, int32_t& rety);

  // LHTO in, map units out: x x 10 + 1,350,000 and y x 10 + 350,000.
  static void LHTOtoLHT(int32_t& retx, int32_t& rety);

  // D.MMSS to map units. Beyond +-360 or NaN gives 0; minutes and seconds
  // above 59 are taken at face value (35.7000 gives 361667).
  static int32_t HTtoLHT(float ht);
  // Both axes at once: retx from tt (longitude), rety from hh (latitude).
  static void HTtoLHTA(float hh, float tt, int32_t& retx, int32_t& rety);
  // Decimal degrees to map units (x 10000, halves to even).
  static void LMLtoLHT(float hh, float tt, int32_t& retx, int32_t& rety);
  // Right ascension and declination to map units (retx, rety).
  static void SEKItoLHT(float sekk, float seki, int32_t& retx, int32_t& rety);
  // Right ascension HHMMSS to a longitude: 0 h is 0, 6 h is -900,000 (the
  // sky is seen from inside), 12 h is 1,800,000, 18 h is 900,000. Whole
  // days beyond +-24 h are dropped first.
  static int32_t SEKtoLHT(float seikei);
  // Declination DDMMSS to a latitude.
  static int32_t SEItoLHT(float seii);

  // Texts of a map-unit value, rounded to whole seconds (59.5 s carries into
  // the next minute, so 60 seconds are never shown):
  //  latitude as "00.0000" D.MMSS   (355125 gives "35.3045", 359999 "36.0000"),
  //  longitude as "000.0000" D.MMSS (1397583 gives "139.4530"),
  //  right ascension "000000.0" HHMMSS (longitude 0 gives "240000.0"),
  //  declination "000000" DDMMSS. Negative values lead with "-".
  static std::u16string LHtoHStr(int32_t dd);
  static std::u16string LTtoTStr(int32_t dd);
  static std::u16string LTtoSEKStr(int32_t dd);
  static std::u16string LHtoSEIStr(int32_t dd);

  // Map units to D.MMSS with tenths of a second as the fifth decimal and no
  // carry: 359999 gives 35.59596.
  static float LHTtoHT(int32_t ind);
  // Degree/minute/second parts to map units; the sign of dd applies to all.
  static int32_t DMStoLHT(int16_t dd, int16_t mm, int16_t ss);
  // Map units to parts as the N/S and E/W texts show them (rounded seconds).
  // A value between -1 and 0 degrees gives dd = 0: its sign is lost.
  static void GetIdoHMS(int32_t idaty, int16_t& dd, int16_t& mm, int16_t& ss);
  static void GetKdoHMS(int32_t idatx, int16_t& dd, int16_t& mm, int16_t& ss);

  // "N35.30'45" / "S..."; mode 0 stops after the minutes ("N35.30").
  static std::u16string FormIdoNS(int32_t idaty, int16_t mode);
  // "E139.45'30" / "W..."; mode 0 stops after the minutes ("W139.45").
  static std::u16string FormKdoEW(int32_t idatx, int16_t mode);
  // Right ascension of a longitude as "18h00m00.0s".
  static std::u16string FormSEK(int32_t idatx);
  // Declination text: the same as LHtoHStr.
  static std::u16string FormSEI(int32_t idaty);

  // Fixed-column navigation text, Tokyo datum, to WGS84 map units. Latitude
  // degrees in columns 4-6, minutes 8-9, seconds 12-13, tenths 15; longitude
  // in 22-24, 26-27, 30-31, 33. Missing or unreadable columns read as 0, so
  // an empty text gives the shifted origin px = 100, py = 46.
  static void NavintoLHT(std::u16string_view nstr, int32_t& px, int32_t& py);

  // Radians to map units, brought into -1,800,000..1,800,000 (pi itself
  // gives 1,800,000; 3 pi / 2 gives -900,000). NaN and infinities give 0.
  static int32_t RADtoLHT(double rad);
  static double LHTtoRAD(int32_t lht);

  // Attribute texts of a position:
  //  mode 1: SCPS="<hex y>,<hex x>" (upper case; negative as 8 digits);
  //  mode 2: dLAT=<y / 10000> dLON=<x / 10000> (shortest decimal, "140");
  //  other:  POS="<LHtoHStr(y)>,<LTtoTStr(x)>".
  static std::u16string FormPos(int16_t mode, int32_t idatx, int32_t idaty);

 private:
  // Map units to D.MMSS with the seconds carry of the texts.
  static float LHTtoHTCarry(int64_t a);
  // A longitude (map units, in range) to right ascension HHMMSS.
  static float LTtoSEK(int64_t a);
  // The latitude row (x 1.5) and the longitude of a D.MMSS position.
  static void MeshUnits(float lat, float lon, int32_t& w, int32_t& x);
};

}  // namespace geo
