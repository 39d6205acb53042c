#include "geo/CLhtPic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Error.h"

using geo::CLhtPic;

namespace {

constexpr int32_t kPsmx = 400, kPsmy = 300;  // an 800 x 600 picture
constexpr int32_t kTpp = 15;
constexpr double kDeg = 10000;  // LHT units per degree

struct ViewCase {
  const char* name;
  int16_t zuho;
  int32_t x0, y0;
  float bai, houi, fukaku, Kyori, rbank;
  int16_t zarja;
  int32_t psyp;
};

CLhtPic makeView(const ViewCase& v) {
  CLhtPic p;
  p.Make_LpxProperty(0, v.zuho, kPsmx, kPsmy, v.x0, v.y0, v.bai, v.houi, v.fukaku, kTpp, kTpp,
                     v.zarja, v.Kyori, v.rbank, v.psyp);
  return p;
}

CLhtPic flatView(int16_t zuho, int32_t x0, int32_t y0, float bai, float houi = 0) {
  return makeView({"", zuho, x0, y0, bai, houi, 0, 0, 0, 0, 0});
}

struct Out {
  int32_t x, y;
  float factor;
};

// The unclamped offset from the picture centre in the given mode.
Out offset(CLhtPic& p, int32_t x, int32_t y, int16_t mode = 0, int16_t linego = 0) {
  p.setMode(mode);
  const float f = p.LHTtopicXY_LpsubM(x, y, linego);
  return {x, y, f};
}

// The clamped picture point.
Out pixel(CLhtPic& p, int32_t x, int32_t y) {
  const float f = p.LHTtoPICXY1(x, y);
  return {x, y, f};
}

// Whole pixels per unit of the projected vector (90 degrees or one earth
// radius) at 15 twips per pixel.
int32_t pixelsPerUnit(double divisor, float bai) {
  return static_cast<int32_t>(std::lround(56.7 / bai / divisor / kTpp * 900000));
}

double radius(const Out& o) { return std::hypot(static_cast<double>(o.x), static_cast<double>(o.y)); }

// Views whose expected points below were computed independently from the
// projection formulas with the truncated constants (not from textbook
// formulas, which differ on purpose).
const ViewCase kViews[] = {
    {"ortho", 0, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0},
    {"ortho heading", 0, 1350000, 350000, 10000, 90, 0, 0, 0, 0, 0},
    {"azimuthal equidistant", 1, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0},
    {"equal-area", 2, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0},
    {"conic north", 3, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0},
    {"conic south", 3, -600000, -300000, 10000, 0, 0, 0, 0, 0, 0},
    {"Bonne north", 4, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0},
    {"Bonne south", 4, -600000, -300000, 10000, 0, 0, 0, 0, 0, 0},
    {"Mercator", 5, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0},
    {"Mercator heading", 5, 1350000, 350000, 10000, 30, 0, 0, 0, 0, 0},
    {"Miller", 6, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0},
    {"equidistant cylindrical", 7, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0},
    {"equidistant cylindrical 180", 7, 1350000, 350000, 10000, 180, 0, 0, 0, 0, 0},
    {"Sanson", 8, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 25},
    {"Mollweide", 9, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0},
    {"Mollweide fine", 9, 1350000, 350000, 3, 0, 0, 0, 0, 0, 0},
    {"Eckert", 10, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0},
    {"inset", 12, 1350000, 350000, 2000, 0, 0, 0, 0, 0, 0},
    {"Sanson bird's-eye", 8, 1350000, 350000, 2000, 0, 40, 3, 0, 0, 0},
    {"ortho bird's-eye", 0, 1350000, 350000, 10000, 0, 40, 3, 0, 0, 0},
    {"azimuthal bird's-eye", 1, 1350000, 350000, 10000, 20, 30, 4, 0, 0, 0},
    {"flight bank", 7, 1350000, 350000, 2000, 0, 0, 0, 0.3, 1, 0},
};

}  // namespace

TEST(CLhtPic, ForwardFollowsTheFormulasOfEveryProjection) {
  struct ForwardCase {
    int view;
    int32_t x, y;
    int32_t px, py;  // offset from the picture centre
    float factor;
  };
  const ForwardCase kForward[] = {
      {0, 1350000, 350000, 0, 0, 1.0},
      {0, 1350500, 350300, 0, 0, 1.0},
      {0, 1349000, 349200, 0, 0, 1.0},
      {0, 1650000, 550000, 62, -84, 1.0},
      {0, 850000, -100000, -164, 110, 1.0},
      {0, 1400000, 330000, 16, 7, 1.0},
      {0, -1700000, -450000, 126, 176, 0.0},
      {0, 0, 850000, -13, -185, 1.0},
      {0, 1270000, 262000, -27, 32, 1.0},
      {0, 1500000, -700000, 19, 208, 0.0},
      {1, 1350000, 350000, 0, 0, 1.0},
      {1, 1350500, 350300, 0, 0, 1.0},
      {1, 1349000, 349200, 0, 0, 1.0},
      {1, 1650000, 550000, -84, -62, 1.0},
      {1, 850000, -100000, 110, 164, 1.0},
      {1, 1400000, 330000, 7, -16, 1.0},
      {1, -1700000, -450000, 176, -126, 0.0},
      {1, 0, 850000, -185, 13, 1.0},
      {1, 1270000, 262000, 32, 27, 1.0},
      {1, 1500000, -700000, 208, -19, 0.0},
      {2, 1350000, 350000, 0, 0, 1.0},
      {2, 1350500, 350300, 0, 0, 1.0},
      {2, 1349000, 349200, 0, 0, 1.0},
      {2, 1650000, 550000, 65, -87, 1.0},
      {2, 850000, -100000, -205, 137, 1.0},
      {2, 1400000, 330000, 16, 7, 1.0},
      {2, -1700000, -450000, 207, 290, 1.0},
      {2, 0, 850000, -16, -221, 1.0},
      {2, 1270000, 262000, -27, 32, 1.0},
      {2, 1500000, -700000, 37, 398, 1.0},
      {3, 1350000, 350000, 0, 0, 1.0},
      {3, 1350500, 350300, 0, 0, 1.0},
      {3, 1349000, 349200, 0, 0, 1.0},
      {3, 1650000, 550000, 64, -86, 1.0},
      {3, 850000, -100000, -194, 130, 1.0},
      {3, 1400000, 330000, 16, 7, 1.0},
      {3, -1700000, -450000, 185, 259, 1.0},
      {3, 0, 850000, -15, -212, 1.0},
      {3, 1270000, 262000, -27, 32, 1.0},
      {3, 1500000, -700000, 32, 344, 1.0},
      {4, 1350000, 350000, 0, 0, 1.0},
      {4, 1350500, 350300, 0, 0, 1.0},
      {4, 1349000, 349200, 0, 0, 1.0},
      {4, 1650000, 550000, 71, -92, 1.0},
      {4, 850000, -100000, -236, 149, 1.0},
      {4, 1400000, 330000, 16, 7, 1.0},
      {4, -1700000, -450000, -547, -1409, 1.0},
      {4, 0, 850000, -61, -332, 1.0},
      {4, 1270000, 262000, -27, 32, 1.0},
      {4, 1500000, -700000, -42073617, -319580942, 1.0},
      {5, 1350000, 350000, 834, 486, 1.0},
      {5, 1350500, 350300, 835, 486, 1.0},
      {5, 1349000, 349200, 832, 485, 1.0},
      {5, 1650000, 550000, 2639, 1469, 1.0},
      {5, 850000, -100000, 434, 239, 1.0},
      {5, 1400000, 330000, 790, 515, 1.0},
      {5, -1700000, -450000, -260, 194, 1.0},
      {5, 0, 850000, -161169239, 279153410, 1.0},
      {5, 1270000, 262000, 699, 419, 1.0},
      {5, 1500000, -700000, 187, 426, 1.0},
      {6, 1350000, 350000, 0, 0, 1.0},
      {6, 1350500, 350300, 0, 0, 1.0},
      {6, 1349000, 349200, 0, 0, 1.0},
      {6, 1650000, 550000, 65, -83, 1.0},
      {6, 850000, -100000, -183, 138, 1.0},
      {6, 1400000, 330000, 16, 7, 1.0},
      {6, -1700000, -450000, -624, -141, 1.0},
      {6, 0, 850000, -44, -195, 1.0},
      {6, 1270000, 262000, -27, 32, 1.0},
      {6, 1500000, -700000, 19, 397, 1.0},
      {7, 1350000, 350000, 514, 26, 1.0},
      {7, 1350500, 350300, 514, 25, 1.0},
      {7, 1349000, 349200, 514, 26, 1.0},
      {7, 1650000, 550000, 450, -158, 1.0},
      {7, 850000, -100000, 421, 211, 1.0},
      {7, 1400000, 330000, 528, 62, 1.0},
      {7, -1700000, -450000, -254, 183, 1.0},
      {7, 0, 850000, 20, -435, 1.0},
      {7, 1270000, 262000, 519, 98, 1.0},
      {7, 1500000, -700000, 210, 297, 1.0},
      {8, 1350000, 350000, 0, 0, 1.0},
      {8, 1350500, 350300, 0, 0, 1.0},
      {8, 1349000, 349200, 0, 0, 1.0},
      {8, 1650000, 550000, 93, -91, 1.0},
      {8, 850000, -100000, -155, 151, 1.0},
      {8, 1400000, 330000, 15, 8, 1.0},
      {8, -1700000, -450000, -945, 279, 1.0},
      {8, 0, 850000, -418, -450, 1.0},
      {8, 1270000, 262000, -25, 32, 1.0},
      {8, 1500000, -700000, 46, 434, 1.0},
      {9, 1350000, 350000, 0, 0, 1.0},
      {9, 1350500, 350300, 0, 0, 1.0},
      {9, 1349000, 349200, 0, 0, 1.0},
      {9, 1650000, 550000, 35, -125, 1.0},
      {9, 850000, -100000, -59, 208, 1.0},
      {9, 1400000, 330000, 17, -1, 1.0},
      {9, -1700000, -450000, -679, 714, 1.0},
      {9, 0, 850000, -588, -181, 1.0},
      {9, 1270000, 262000, -5, 41, 1.0},
      {9, 1500000, -700000, 257, 353, 1.0},
      {10, 1350000, 350000, 0, 0, 1.0},
      {10, 1350500, 350300, 0, 0, 1.0},
      {10, 1349000, 349200, 0, 0, 1.0},
      {10, 1650000, 550000, 93, -80, 1.0},
      {10, 850000, -100000, -155, 150, 1.0},
      {10, 1400000, 330000, 15, 7, 1.0},
      {10, -1700000, -450000, -945, 273, 1.0},
      {10, 0, 850000, -418, -260, 1.0},
      {10, 1270000, 262000, -25, 31, 1.0},
      {10, 1500000, -700000, 46, 390, 1.0},
      {11, 1350000, 350000, 0, 0, 1.0},
      {11, 1350500, 350300, 0, 0, 1.0},
      {11, 1349000, 349200, 0, 0, 1.0},
      {11, 1650000, 550000, 113, -76, 1.0},
      {11, 850000, -100000, -189, 170, 1.0},
      {11, 1400000, 330000, 19, 8, 1.0},
      {11, -1700000, -450000, -1152, 302, 1.0},
      {11, 0, 850000, -510, -189, 1.0},
      {11, 1270000, 262000, -30, 33, 1.0},
      {11, 1500000, -700000, 57, 397, 1.0},
      {12, 1350000, 350000, 0, 0, 1.0},
      {12, 1350500, 350300, 0, 0, 1.0},
      {12, 1349000, 349200, 0, 0, 1.0},
      {12, 1650000, 550000, -113, 76, 1.0},
      {12, 850000, -100000, 189, -170, 1.0},
      {12, 1400000, 330000, -19, -8, 1.0},
      {12, -1700000, -450000, 1152, -302, 1.0},
      {12, 0, 850000, 510, 189, 1.0},
      {12, 1270000, 262000, 30, -33, 1.0},
      {12, 1500000, -700000, -57, -397, 1.0},
      {13, 1350000, 350000, 0, 25, 1.0},
      {13, 1350500, 350300, 0, 25, 1.0},
      {13, 1349000, 349200, 0, 25, 1.0},
      {13, 1650000, 550000, 65, -51, 1.0},
      {13, 850000, -100000, -186, 195, 1.0},
      {13, 1400000, 330000, 16, 33, 1.0},
      {13, -1700000, -450000, -815, 327, 1.0},
      {13, 0, 850000, -44, -164, 1.0},
      {13, 1270000, 262000, -27, 58, 1.0},
      {13, 1500000, -700000, 19, 422, 1.0},
      {14, 1350000, 350000, 0, 0, 1.0},
      {14, 1350500, 350300, 0, 0, 1.0},
      {14, 1349000, 349200, 0, 0, 1.0},
      {14, 1650000, 550000, 80, -74, 1.0},
      {14, 850000, -100000, -188, 186, 1.0},
      {14, 1400000, 330000, 17, 8, 1.0},
      {14, -1700000, -450000, -932, 325, 1.0},
      {14, 0, 850000, -105, -156, 1.0},
      {14, 1270000, 262000, -28, 35, 1.0},
      {14, 1500000, -700000, 29, 409, 1.0},
      {15, 1350000, 350000, 0, 0, 1.0},
      {15, 1350500, 350300, 557, -388, 1.0},
      {15, 1349000, 349200, -1115, 1030, 1.0},
      {15, 1650000, 550000, 267066, -244998, 1.0},
      {15, 850000, -100000, -624392, 618009, 1.0},
      {15, 1400000, 330000, 56519, 26071, 1.0},
      {15, -1700000, -450000, -3098678, 1083009, 1.0},
      {15, 0, 850000, -352018, -521131, 1.0},
      {15, 1270000, 262000, -94309, 116333, 1.0},
      {15, 1500000, -700000, 95882, 1358680, 1.0},
      {16, 1350000, 350000, 0, 0, 1.0},
      {16, 1350500, 350300, 0, 0, 1.0},
      {16, 1349000, 349200, 0, 0, 1.0},
      {16, 1650000, 550000, 89, -76, 1.0},
      {16, 850000, -100000, -187, 170, 1.0},
      {16, 1400000, 330000, 17, 8, 1.0},
      {16, -1700000, -450000, -983, 302, 1.0},
      {16, 0, 850000, -277, -189, 1.0},
      {16, 1270000, 262000, -29, 33, 1.0},
      {16, 1500000, -700000, 38, 397, 1.0},
      {17, 1350000, 350000, 0, 0, 1.0},
      {17, 1350500, 350300, 1, -1, 1.0},
      {17, 1349000, 349200, -2, 2, 1.0},
      {17, 1650000, 550000, 325, -378, 1.0},
      {17, 850000, -100000, -877, 548, 1.0},
      {17, 1400000, 330000, 79, 38, 1.0},
      {17, -1700000, -450000, -4037, 1210, 1.0},
      {17, 0, 850000, -222, -945, 1.0},
      {17, 1270000, 262000, -86, -136, 1.0},
      {17, 1500000, -700000, 97, 1984, 1.0},
      {18, 1350000, 350000, 0, 0, 1.0},
      {18, 1350500, 350300, 1, 0, 0.9999445080757141},
      {18, 1349000, 349200, -2, 1, 1.000148057937622},
      {18, 1650000, 550000, 314, -253, 0.9643115401268005},
      {18, 850000, -100000, -1015, 643, 1.0908347368240356},
      {18, 1400000, 330000, 80, 26, 1.003714680671692},
      {18, -1700000, -450000, -4784, 1230, 1.173759937286377},
      {18, 0, 850000, -204, -600, 0.9153124094009399},
      {18, 1270000, 262000, -138, 117, 1.0165536403656006},
      {18, 1500000, -700000, 120, 1708, 1.241154670715332},
      {19, 1350000, 350000, 0, 0, 1.0},
      {19, 1350500, 350300, 0, 0, 0.9998876452445984},
      {19, 1349000, 349200, 0, 0, 1.0002983808517456},
      {19, 1650000, 550000, 56, -42, 0.8923636078834534},
      {19, 850000, -100000, -149, 182, 0.9093456864356995},
      {19, 1400000, 330000, 16, 6, 1.005957007408142},
      {19, -1700000, -450000, 105, 341, 0.8336883783340454},
      {19, 0, 850000, -11, -59, 0.0},
      {19, 1270000, 262000, -28, 28, 1.025731086730957},
      {19, 1500000, -700000, 16, 415, 0.8114942908287048},
      {20, 1350000, 350000, 0, 0, 1.0},
      {20, 1350500, 350300, 0, 0, 0.9999078512191772},
      {20, 1349000, 349200, 0, 0, 1.0002245903015137},
      {20, 1650000, 550000, 29, -71, 0.916598379611969},
      {20, 850000, -100000, -138, 250, 0.9432321190834045},
      {20, 1400000, 330000, 17, 1, 0.999860405921936},
      {20, -1700000, -450000, 242, 354, 0.8239580988883972},
      {20, 0, 850000, -74, -100, 0.8109615445137024},
      {20, 1270000, 262000, -15, 37, 1.0180468559265137},
      {20, 1500000, -700000, 142, 542, 0.8317742347717285},
      {21, 1350000, 350000, 0, 0, 1.0},
      {21, 1350500, 350300, 1, -1, 1.0},
      {21, 1349000, 349200, -1, 3, 1.0},
      {21, 1650000, 550000, 430, -529, 1.0},
      {21, 850000, -100000, -652, 1091, 1.0},
      {21, 1400000, 330000, 101, 9, 1.0},
      {21, -1700000, -450000, -5060, 3148, 1.0},
      {21, 0, 850000, -2716, -149, 1.0},
      {21, 1270000, 262000, -95, 203, 1.0},
      {21, 1500000, -700000, 857, 1812, 1.0},
  };
  for (const ForwardCase& c : kForward) {
    CLhtPic p = makeView(kViews[c.view]);
    const Out o = offset(p, c.x, c.y);
    SCOPED_TRACE(std::string(kViews[c.view].name) + " at " + std::to_string(c.x) + ", " +
                 std::to_string(c.y));
    EXPECT_EQ(o.x, c.px);
    EXPECT_EQ(o.y, c.py);
    EXPECT_FLOAT_EQ(o.factor, c.factor);
  }
}

TEST(CLhtPic, MollweideBisectionMatchesThePlainSineEverywhere) {
  // The bisection decides most steps with a cheap sine; every latitude, the
  // poles included, must come out as with the full sine at every scale.
  struct MollweideCase {
    float bai;
    int32_t y;
    int32_t px, py;  // offset of (100 E, y) with the centre at (0, 0)
  };
  const MollweideCase kMollweide[] = {
      {1.0, -900000, 303, 3064418},
      {1.0, -899999, 418, 3064418},
      {1.0, -899990, 2611, 3064417},
      {1.0, -899900, 12450, 3064401},
      {1.0, -899000, 57873, 3064059},
      {1.0, -890000, 268600, 3056680},
      {1.0, -850000, 782276, 2998145},
      {1.0, -700000, 1917652, 2641256},
      {1.0, -450000, 3047871, 1814259},
      {1.0, -200000, 3639312, 833551},
      {1.0, -100000, 3746353, 419236},
      {1.0, -1, 3781914, -15},
      {1.0, 0, 3781914, 0},
      {1.0, 1, 3781914, -8},
      {1.0, 5, 3781914, -42},
      {1.0, 123457, 3727689, -517076},
      {1.0, 300000, 3459582, -1237963},
      {1.0, 543210, 2699120, -2146522},
      {1.0, 777777, 1403616, -2845572},
      {1.0, 880000, 426068, -3044932},
      {1.0, 899000, 57873, -3064083},
      {1.0, 899900, 12450, -3064425},
      {1.0, 899990, 2611, -3064441},
      {1.0, 899999, 418, -3064441},
      {1.0, 900000, 303, -3064441},
      {1000.0, -900000, 2, 3063},
      {1000.0, -899999, 2, 3063},
      {1000.0, -899990, 2, 3063},
      {1000.0, -899900, 13, 3063},
      {1000.0, -899000, 57, 3063},
      {1000.0, -890000, 268, 3055},
      {1000.0, -850000, 783, 2997},
      {1000.0, -700000, 1918, 2640},
      {1000.0, -450000, 3048, 1813},
      {1000.0, -200000, 3640, 831},
      {1000.0, -100000, 3746, 419},
      {1000.0, -1, 3782, -3},
      {1000.0, 0, 3782, 0},
      {1000.0, 1, 3782, 0},
      {1000.0, 5, 3782, 0},
      {1000.0, 123457, 3728, -518},
      {1000.0, 300000, 3460, -1239},
      {1000.0, 543210, 2698, -2149},
      {1000.0, 777777, 1402, -2848},
      {1000.0, 880000, 426, -3047},
      {1000.0, 899000, 57, -3066},
      {1000.0, 899900, 13, -3066},
      {1000.0, 899990, 2, -3066},
      {1000.0, 899999, 2, -3066},
      {1000.0, 900000, 2, -3066},
      {100000.0, -900000, 1, 31},
      {100000.0, -899999, 1, 31},
      {100000.0, -899990, 1, 31},
      {100000.0, -899900, 1, 31},
      {100000.0, -899000, 1, 31},
      {100000.0, -890000, 3, 31},
      {100000.0, -850000, 8, 30},
      {100000.0, -700000, 19, 27},
      {100000.0, -450000, 31, 18},
      {100000.0, -200000, 37, 8},
      {100000.0, -100000, 38, 4},
      {100000.0, -1, 38, -1},
      {100000.0, 0, 38, 0},
      {100000.0, 1, 38, 0},
      {100000.0, 5, 38, 0},
      {100000.0, 123457, 38, -6},
      {100000.0, 300000, 35, -13},
      {100000.0, 543210, 27, -23},
      {100000.0, 777777, 15, -29},
      {100000.0, 880000, 4, -31},
      {100000.0, 899000, 1, -32},
      {100000.0, 899900, 1, -32},
      {100000.0, 899990, 1, -32},
      {100000.0, 899999, 1, -32},
      {100000.0, 900000, 1, -32},
  };
  for (const MollweideCase& c : kMollweide) {
    CLhtPic p = flatView(9, 0, 0, c.bai);
    const Out o = offset(p, 1000000, c.y);
    SCOPED_TRACE("bai " + std::to_string(c.bai) + " latitude " + std::to_string(c.y));
    EXPECT_EQ(o.x, c.px);
    EXPECT_EQ(o.y, c.py);
  }
}

TEST(CLhtPic, ScaleFactorFollowsTheProjectionRule) {
  struct Case {
    int16_t zuho;
    float bai;
    int32_t y0;
    double picbai;
  };
  const double c = 56.7 / 2000;
  const Case cases[] = {
      {0, 2000, 350000, c / 1.57},   {3, 2000, 350000, c / 1.57},
      {9, 2000, 350000, c / 1.57},   {5, 2000, 350000, c * std::cos(350000 * 1.74533e-06)},
      {6, 2000, -449999, c * std::cos(-449999 * 1.74533e-06)},
      {5, 2000, 450000, c * std::cos(0.7853985)},
      {6, 2000, -600000, c * std::cos(0.7853985)},
      {7, 2000, 350000, c},          {8, 2000, 350000, c},
      {10, 2000, 350000, c / 0.62369}, {11, 2000, 350000, c},
      {12, 2000, 350000, c},         {-4, 2000, 350000, c},
      {5, 0, 350000, 0},
  };
  for (const Case& k : cases) {
    CLhtPic p = flatView(k.zuho, 1350000, k.y0, k.bai);
    SCOPED_TRACE("zuho " + std::to_string(k.zuho) + " y0 " + std::to_string(k.y0));
    EXPECT_DOUBLE_EQ(p.picbai(), k.picbai);
    EXPECT_FLOAT_EQ(p.mpmpicbai(), static_cast<float>(k.picbai));
    EXPECT_FLOAT_EQ(p.picbaiptwx(), static_cast<float>(k.picbai / kTpp));
  }

  // The printer works in twips at the screen's physical scale: its working
  // scale is bai / tpp, while the view-state scale stays as given.
  CLhtPic printer;
  printer.Make_LpxProperty(1, 7, 5000, 4000, 0, 0, 3000, 0, 0, 15, 15, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(printer.bai(), 200);
  EXPECT_FLOAT_EQ(printer.Mpmbai(), 3000);
  EXPECT_DOUBLE_EQ(printer.picbai(), 56.7 / 200);
  EXPECT_FLOAT_EQ(printer.mpmpicbai(), static_cast<float>(56.7 / 3000));
}

TEST(CLhtPic, ClampKeepsEachAxisWithinItsTargetLimits) {
  // 1 degree is 3780 pixels here, so a few degrees leave the picture.
  CLhtPic p = flatView(7, 0, 0, 10);
  p.setPrinterScale(10001.5f, 7000.4f);  // halves to even: limits 5001 and 3500
  struct Case {
    int32_t x, y;
    int16_t target;
    int32_t px, py;
  };
  const Case cases[] = {
      {20000, 0, 0, kPsmx + 4095, kPsmy},           // x alone is clamped
      {0, 20000, 0, kPsmx, kPsmy - 4095},
      {-20000, -20000, 0, kPsmx - 4095, kPsmy + 4095},
      {10, 0, 0, kPsmx + 4, kPsmy},                 // inside: unchanged
      {20000, -20000, 1, kPsmx + 5001, kPsmy + 3500},
      {-20000, 20000, 1, kPsmx - 5001, kPsmy - 3500},
      {20000, 20000, 2, kPsmx, kPsmy},              // unknown target: centre
  };
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    if (c.target == 0) {
      p.LHTtoPICXY1(x, y);
    } else {
      p.LHTtoPPXY1(x, y, c.target);
    }
    EXPECT_EQ(x, c.px) << c.x << "," << c.y << " target " << c.target;
    EXPECT_EQ(y, c.py) << c.x << "," << c.y << " target " << c.target;
  }

  p.setPrinterScale(10000.5f, 10003);  // 10000 (even) / 2, and 10003 / 2 truncated
  int32_t x = 20000, y = -20000;
  p.LHTtoPPXY1(x, y, 1);
  EXPECT_EQ(x, kPsmx + 5000);
  EXPECT_EQ(y, kPsmy + 5001);
}

TEST(CLhtPic, ViewsWithoutScaleAndPropertiesAsStored) {
  CLhtPic fresh;
  fresh.setPsmx(kPsmx);
  fresh.setPsmy(kPsmy);
  const Out o = pixel(fresh, 1350000, 350000);
  EXPECT_EQ(o.x, kPsmx);
  EXPECT_EQ(o.y, kPsmy);
  EXPECT_EQ(o.factor, 1);

  for (int16_t zuho : {0, 3, 9}) {
    CLhtPic p = flatView(zuho, 1350000, 350000, 0);
    const Out q = pixel(p, 1400000, 300000);
    EXPECT_EQ(q.x, kPsmx) << zuho;
    EXPECT_EQ(q.y, kPsmy) << zuho;
  }

  CLhtPic p;
  p.setPsyp(-1);
  EXPECT_EQ(p.psyp(), -1);
  p.Make_LpxProperty(0, 7, 0, 0, 0, 0, 1000, 0, 0, 15, 15, 0, 0, 0, 0x12345);
  EXPECT_EQ(p.psyp(), 0x2345);  // the low 16 bits of the 32-bit field
  int32_t x = 0, y = 0;
  p.LHTtopicXY_LpsubM(x, y, 0);
  EXPECT_EQ(y, 0x12345);  // the projection adds the whole field
}

TEST(CLhtPic, RepeatedLongitudesFollowScaleCentreAndProjection) {
  struct Case {
    int16_t zuho;
    float Mpmbai;
    int32_t x0;
    bool expected;
  };
  const Case cases[] = {
      {0, 90000, 1790000, false}, {2, 90000, 1790000, false}, {3, 5000, 900000, false},
      {3, 5000.5f, 900000, true}, {3, 5000, 900001, true},    {3, 5000, -900001, true},
      {12, 100, 0, false},        {7, 10000, 0, true},
  };
  for (const Case& c : cases) {
    CLhtPic p;
    p.setZuho(c.zuho);
    p.setMpmbai(c.Mpmbai);
    p.setSbnowx(c.x0);
    EXPECT_EQ(p.Get_w123mode(), c.expected) << c.zuho << " " << c.Mpmbai << " " << c.x0;
  }
}

TEST(CLhtPic, GlobeDistancesFromTheCentre) {
  // Points due east of a centre on the equator, at a given angular distance.
  struct Case {
    int16_t zuho;
    int32_t degrees;
    int16_t mode;
    float factor;
    double radiusInEarthRadii;
  };
  const double halfPi = 2 * std::atan(1.0);
  const double rimOfHiddenCap = halfPi - std::atan(-0.99 / std::sqrt(1 - 0.99 * 0.99));
  const Case cases[] = {
      {0, 89, 0, 1, std::sin(89 * 0.0174533)},  // visible, near the rim
      {0, 91, 0, 0, std::sin(91 * 0.0174533)},  // hidden, kept inside the disc
      {0, 91, -1, 1, 1},                        // hidden, moved onto the rim
      {1, 90, 0, 1, halfPi},
      {1, 175, 0, 0, rimOfHiddenCap},           // about 3.0001 earth radii
      {2, 90, 0, 1, 2 * std::sin(halfPi / 2)},  // 1.4142
  };
  for (const Case& c : cases) {
    CLhtPic p = flatView(c.zuho, 0, 0, 10000);
    const Out o = offset(p, c.degrees * 10000, 0, c.mode);
    SCOPED_TRACE("zuho " + std::to_string(c.zuho) + " at " + std::to_string(c.degrees));
    EXPECT_NEAR(radius(o), c.radiusInEarthRadii * pixelsPerUnit(1.57, 10000), 1.0);
    EXPECT_GT(o.x, 0);  // in the point's own direction
    if (c.mode == 0) {
      EXPECT_EQ(o.factor, c.factor);
    }
  }
}

TEST(CLhtPic, HiddenGlobePointsFollowTheDrawingMode) {
  CLhtPic p = flatView(0, 0, 0, 10000);
  const int32_t sx = pixelsPerUnit(1.57, 10000);

  // Lines and areas: onto the rim in the point's own direction, with the
  // quadrant bit of where it landed.
  struct RimCase {
    int32_t x, y;
    int32_t bit;
  };
  const RimCase rims[] = {
      {1000000, -200000, 1}, {1000000, 200000, 2}, {-1000000, -200000, 4},
      {-1000000, 200000, 8},
      {1800000, 0, 4},  // a hair beyond 180 degrees with the truncated constant
  };
  for (const RimCase& r : rims) {
    p.setSiho(0);
    const Out o = offset(p, r.x, r.y, -2);
    EXPECT_NEAR(radius(o), sx, 1.0) << r.x << "," << r.y;
    EXPECT_EQ(p.siho(), r.bit) << r.x << "," << r.y;
    EXPECT_EQ(o.factor, 1);
  }
  p.setSiho(1);
  offset(p, -1000000, 200000, -1);
  EXPECT_EQ(p.siho(), 1 | 8);  // bits are collected until the caller resets them
  offset(p, 1000000, 0, -1);   // a visible point adds nothing
  EXPECT_EQ(p.siho(), 1 | 8);

  // Place names: far outside the picture, with the factor -1.
  Out o = offset(p, 1000000, 200000, -3);
  EXPECT_EQ(o.x, -10 * sx);
  EXPECT_EQ(o.y, -10 * sx);
  EXPECT_EQ(o.factor, -1);
  // The public members work in mode 0 and report visibility.
  o = pixel(p, 1000000, 200000);
  EXPECT_EQ(o.factor, 0);
  EXPECT_EQ(p.mode(), 0);
}

TEST(CLhtPic, HeadingAndBankTurnThePicture) {
  // The direction houi is drawn straight up, on flat maps and on the globe.
  for (int16_t zuho : {0, 1, 5, 7, 8}) {
    CLhtPic p = flatView(zuho, 0, 0, 10000, 90);
    const Out east = offset(p, 100000, 0);
    EXPECT_NEAR(east.x, 0, 1) << zuho;
    EXPECT_LT(east.y, -20) << zuho;
  }
  // houi 0 leaves the flat map unturned; 180 turns it (its sine is not 0).
  CLhtPic north = flatView(7, 0, 0, 100, 0);
  EXPECT_EQ(offset(north, 0, 10000).x, 0);
  CLhtPic south = flatView(7, 0, 0, 100, 180);
  EXPECT_EQ(offset(south, 0, 10000).y, -offset(north, 0, 10000).y);

  // The flight view banks about the picture centre: a quarter turn puts an
  // eastern point straight up.
  CLhtPic bank = makeView({"", 7, 0, 0, 1000, 0, 0, 0, static_cast<float>(2 * std::atan(1.0)), 1, 0});
  const Out b = offset(bank, 10000, 0);  // 38 pixels east before the bank
  EXPECT_EQ(b.x, 0);
  EXPECT_EQ(b.y, -38);
}

TEST(CLhtPic, FlightViewSendsNamesAboveTheHorizonOut) {
  CLhtPic p = makeView({"", 7, 0, 0, 1000, 0, 0, 0, 0, 1, 0});
  p.MaphyojixyRote2(0, kPsmy - 50);  // the horizon reference 50 pixels above the centre
  EXPECT_EQ(p.Chipy(), kPsmy - 50);
  EXPECT_EQ(offset(p, 0, 20000, -3).y, -1000);  // 76 pixels up: above the line
  EXPECT_EQ(offset(p, 0, 10000, -3).y, -38);    // below it
  EXPECT_EQ(offset(p, 0, 20000, 0).y, -76);     // only names are sent out
}

TEST(CLhtPic, BirdsEyeView) {
  // Below 10 degrees the view stays flat and the eye distance is dropped.
  CLhtPic flat = makeView({"", 8, 1350000, 350000, 2000, 0, 9.99f, 3, 0, 0, 0});
  CLhtPic ref = flatView(8, 1350000, 350000, 2000);
  const Out a = offset(flat, 1400000, 400000), r = offset(ref, 1400000, 400000);
  EXPECT_EQ(a.x, r.x);
  EXPECT_EQ(a.y, r.y);
  EXPECT_EQ(a.factor, 1);
  CLhtPic tilted = makeView({"", 8, 1350000, 350000, 2000, 0, 10, 3, 0, 0, 0});
  EXPECT_NE(offset(tilted, 1400000, 400000).factor, 1);

  // The map centre stays at the picture centre with the factor 1, for flat
  // maps and for the globe.
  for (int16_t zuho : {0, 1, 2, 3, 5, 9}) {
    CLhtPic p = makeView({"", zuho, 1350000, 350000, 5000, 20, 45, 2, 0, 0, 0});
    const Out c = offset(p, 1350000, 350000);
    EXPECT_NEAR(c.x, 0, 1) << zuho;
    EXPECT_NEAR(c.y, 0, 1) << zuho;
    EXPECT_NEAR(c.factor, 1, 1e-6) << zuho;
  }

  // A point level with or behind the eye goes a hundred times further out.
  CLhtPic near = makeView({"", 7, 0, 0, 10000, 0, 40, 0.2f, 0, 0, 0});
  const Out behind = offset(near, 0, -450000);
  EXPECT_FLOAT_EQ(behind.factor, 0.01f);
  const double fukrad = std::sin(50 * 0.0174533);
  EXPECT_NEAR(behind.y, 340 * 100 * std::sin(fukrad) * 450000 * 1.11111e-06, 1);

  // Names behind the tilted globe leave the picture while linego is 0.
  CLhtPic globe = makeView({"", 0, 0, 0, 10000, 0, 40, 3, 0, 0, 0});
  const Out gone = offset(globe, 0, 800000, -3, 0);
  EXPECT_EQ(gone.x, -10 * pixelsPerUnit(1.57, 10000));
  EXPECT_FLOAT_EQ(gone.factor, 0.01f);
  EXPECT_NE(offset(globe, 0, 800000, -3, 1).x, gone.x);
}

TEST(CLhtPic, SpecialCasesOfTheFlatProjections) {
  // Mercator: from 85 degrees on every latitude is drawn at 85.
  CLhtPic merc = flatView(5, 0, 0, 10000);
  EXPECT_EQ(offset(merc, 0, 850000).y, offset(merc, 0, 900000).y);
  EXPECT_EQ(offset(merc, 0, -851000).y, offset(merc, 0, -850000).y);
  EXPECT_NE(offset(merc, 0, 849000).y, offset(merc, 0, 850000).y);
  // Miller: the poles are drawn at 89.9999 degrees.
  CLhtPic mill = flatView(6, 0, 0, 100);
  EXPECT_EQ(offset(mill, 0, 900000).y, offset(mill, 0, 899999).y);
  EXPECT_EQ(offset(mill, 0, -900000).y, offset(mill, 0, -899999).y);
  // Conic with a northern centre: 70 S is drawn at 60 S.
  CLhtPic conic = flatView(3, 1350000, 350000, 20000);
  const Out s70 = offset(conic, 1400000, -700000), s60 = offset(conic, 1400000, -600000);
  EXPECT_EQ(s70.x, s60.x);
  EXPECT_EQ(s70.y, s60.y);
  // A pole as the Mercator centre has no centre term, and still projects.
  CLhtPic pole = flatView(5, 0, 900000, 10000);
  const Out eq = offset(pole, 100000, 0);
  EXPECT_EQ(eq.x, std::lround(pixelsPerUnit(1 / std::cos(0.7853985), 10000) * 100000 * 1.11111e-06));
  EXPECT_EQ(eq.y, 0);

  // The inset: Naha (127.7 E, 26.2 N) is drawn at 42.2 N, 2.9 degrees east,
  // with the meridian factor of its own latitude.
  CLhtPic inset = flatView(12, 1350000, 350000, 500);
  CLhtPic sanson = flatView(8, 1350000, 350000, 500);
  const Out naha = offset(inset, 1277000, 262000);
  EXPECT_EQ(naha.y, offset(sanson, 1350000, 422000).y);
  const int32_t sx = std::lround(56.7 / 500 / kTpp * 900000);
  EXPECT_EQ(naha.x, std::lround(sx * ((1306000 - 1350000) * std::cos(262000 * 1.74533e-06) * 1.11111e-06)));
  // The test is strict: 132.5 E itself and 30 N itself stay where they are.
  for (auto [x, y] : {std::pair{1325000, 260000}, std::pair{1300000, 300000}}) {
    const Out a = offset(inset, x, y), b = offset(sanson, x, y);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
  }
  // A picture point inside the inset goes back to the islands it shows.
  int32_t px = naha.x + kPsmx, py = naha.y + kPsmy;
  inset.PicXYtoLht(px, py);
  EXPECT_NEAR(px, 1277000, 2000);
  EXPECT_NEAR(py, 262000, 2000);
}

TEST(CLhtPic, InverseFindsEveryPointOfThePictureAgain) {
  // Over a grid of the map as far as the picture shows it: forward, back and
  // forward again must land on the first picture point, within rounding for
  // the exact estimates and within the search's 10 pixels for the others.
  struct Case {
    ViewCase view;
    double tolerance;
  };
  const Case cases[] = {
      {{"orthographic, beyond 90 E", 0, 1350000, 350000, 1000, 0, 0, 0, 0, 0, 0}, 2},
      {{"orthographic, turned", 0, 1350000, 350000, 1000, 30, 0, 0, 0, 0, 0}, 2},
      {{"orthographic, on the 90 E meridian", 0, 900000, 100000, 1000, 0, 0, 0, 0, 0, 0}, 2},
      {{"orthographic, over the pole", 0, 0, 880000, 1000, 0, 0, 0, 0, 0, 0}, 2},
      {{"orthographic, date line", 0, 1790000, -200000, 1000, 0, 0, 0, 0, 0, 0}, 2},
      // At the rim of a small globe one pixel spans degrees.
      {{"orthographic, whole globe", 0, -600000, -300000, 10000, 0, 0, 0, 0, 0, 0}, 8},
      {{"azimuthal equidistant", 1, 1350000, 350000, 1000, 0, 0, 0, 0, 0, 0}, 2},
      {{"azimuthal equidistant, turned", 1, -800000, -500000, 1000, 250, 0, 0, 0, 0, 0}, 2},
      {{"azimuthal equidistant, world", 1, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0}, 2},
      {{"equal-area", 2, 1350000, 350000, 1000, 0, 0, 0, 0, 0, 0}, 10},
      {{"conic, north", 3, 1350000, 350000, 1000, 0, 0, 0, 0, 0, 0}, 10},
      {{"conic, south", 3, -600000, -300000, 1000, 0, 0, 0, 0, 0, 0}, 10},
      {{"Bonne, north", 4, 1350000, 350000, 1000, 0, 0, 0, 0, 0, 0}, 10},
      {{"Bonne, south", 4, -600000, -300000, 1000, 0, 0, 0, 0, 0, 0}, 10},
      {{"Mercator", 5, 1350000, 350000, 1000, 0, 0, 0, 0, 0, 0}, 10},
      {{"Mercator, turned", 5, 1350000, 350000, 1000, 30, 0, 0, 0, 0, 0}, 10},
      {{"Mercator, world", 5, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0}, 10},
      {{"Miller, world", 6, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0}, 10},
      {{"equidistant cylindrical, date line", 7, 1790000, 100000, 1000, 0, 0, 0, 0, 0, 0}, 2},
      {{"equidistant cylindrical, world", 7, 0, 0, 10000, 0, 0, 0, 0, 0, 40}, 2},
      {{"Sanson-Flamsteed", 8, 1350000, 350000, 1000, 0, 0, 0, 0, 0, 0}, 2},
      {{"Sanson-Flamsteed, world over the date line", 8, -1750000, 0, 10000, 0, 0, 0, 0, 0, 0}, 2},
      {{"Mollweide", 9, 1350000, 350000, 1000, 0, 0, 0, 0, 0, 0}, 10},
      // Far up the meridians the ten passes can end just short of 10 pixels.
      {{"Mollweide, 60 N", 9, 0, 600000, 300, 0, 0, 0, 0, 0, 0}, 11},
      {{"Eckert", 10, 1350000, 350000, 1000, 0, 0, 0, 0, 0, 0}, 10},
      {{"Eckert, world", 10, 1350000, 350000, 10000, 0, 0, 0, 0, 0, 0}, 10},
      {{"bird's-eye Sanson-Flamsteed", 8, 1350000, 350000, 1000, 15, 40, 3, 0, 0, 0}, 10},
      {{"bird's-eye orthographic", 0, 1350000, 350000, 1000, 0, 40, 3, 0, 0, 0}, 10},
      {{"bird's-eye azimuthal", 1, 1350000, 350000, 1000, 20, 30, 4, 0, 0, 0}, 10},
      {{"flight, banked", 7, 1350000, 350000, 1000, 0, 20, 2, 0.3f, 1, 0}, 10},
  };
  for (const Case& c : cases) {
    CLhtPic p = makeView(c.view);
    const int step = c.view.bai > 5000 ? 50000 : (c.view.bai < 1000 ? 3000 : 10000);
    int tried = 0;
    double worst = 0;
    for (int dl = -1800000; dl < 1800000; dl += 2 * step) {
      for (int lat = -900000; lat <= 900000; lat += step) {
        const int32_t lon = c.view.x0 + dl;
        const Out a = pixel(p, lon, lat);
        const bool shown = a.x >= 0 && a.x <= 2 * kPsmx && a.y >= 0 && a.y <= 2 * kPsmy;
        if (a.factor <= 0.01f || !shown) continue;  // hidden, behind the eye, off the picture
        ++tried;
        int32_t x = a.x, y = a.y;
        EXPECT_EQ(p.PicXYtoLht(x, y), 0);
        const Out b = pixel(p, x, y);
        const double miss = std::hypot(b.x - a.x, b.y - a.y);
        worst = std::max(worst, miss);
        EXPECT_LE(miss, c.tolerance) << c.view.name << ": " << lon << ", " << lat << " -> "
                                     << a.x << ", " << a.y << " -> " << x << ", " << y;
        EXPECT_EQ(p.mode(), 0);
      }
    }
    EXPECT_GT(tried, 50) << c.view.name;
  }
}

TEST(CLhtPic, InverseOfThePictureCentreAndTheRangeOfItsResult) {
  for (int16_t zuho : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
    CLhtPic p = flatView(zuho, 1350000, 350000, 2000, zuho == 5 ? 30.0f : 0.0f);
    int32_t x = kPsmx, y = kPsmy;
    p.PicXYtoLht(x, y);
    if (zuho == 9) {
      // The Mollweide rows follow the latitude in teeth, so two latitudes
      // a tooth apart share the centre's row: either is drawn there.
      const Out o = pixel(p, x, y);
      EXPECT_EQ(o.x, kPsmx);
      EXPECT_EQ(o.y, kPsmy);
      continue;
    }
    EXPECT_NEAR(x, 1350000, 2) << zuho;
    EXPECT_NEAR(y, 350000, 2) << zuho;
  }
  CLhtPic none = flatView(11, 1350000, 350000, 2000);
  int32_t x = kPsmx + 30, y = kPsmy;
  none.PicXYtoLht(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  // Whole turns come off the longitude, but it is not brought into +-180.
  struct Turn {
    int32_t x0, lon;
  };
  const Turn turns[] = {{3600000, 0},   {-3600000, 0},      {3600001, 1},
                        {-3600001, -1}, {3599999, 3599999}, {7300000, 100000}};
  for (const Turn& t : turns) {
    CLhtPic p = flatView(7, t.x0, 0, 10000);
    int32_t px = kPsmx, py = kPsmy;
    p.PicXYtoLht(px, py);
    EXPECT_EQ(px, t.lon) << t.x0;
  }
  // Latitudes beyond the poles are the poles.
  CLhtPic p = flatView(7, 0, 800000, 10000);
  int32_t px = kPsmx, py = kPsmy - 300;
  p.PicXYtoLht(px, py);
  EXPECT_EQ(py, 900000);
  px = kPsmx;
  py = kPsmy + 3000;
  p.PicXYtoLht(px, py);
  EXPECT_EQ(py, -900000);
}

TEST(CLhtPic, FarOutAndNonFiniteInputsGiveClampedPoints) {
  const int16_t projections[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
  auto inPicture = [](const Out& o) {
    return std::abs(o.x - kPsmx) <= 4095 && std::abs(o.y - kPsmy) <= 4095;
  };
  for (int16_t zuho : projections) {
    CLhtPic p = flatView(zuho, 1350000, 350000, 10000);
    SCOPED_TRACE("zuho " + std::to_string(zuho));
    // A latitude far beyond a pole is the pole; a longitude far out comes
    // back by whole turns.
    for (int32_t lon : {1400000, -1700000}) {
      const Out pole = pixel(p, lon, 900000), south = pixel(p, lon, -900000);
      const Out n1 = pixel(p, lon, INT32_MAX), s1 = pixel(p, lon, -8000000);
      EXPECT_EQ(n1.x, pole.x);
      EXPECT_EQ(n1.y, pole.y);
      EXPECT_EQ(s1.x, south.x);
      EXPECT_EQ(s1.y, south.y);
      const Out turns = pixel(p, lon + 500 * 3600000, 200000), near = pixel(p, lon, 200000);
      EXPECT_EQ(turns.x, near.x);
      EXPECT_EQ(turns.y, near.y);
    }
    for (int32_t x : {INT32_MIN, INT32_MAX, 0}) {
      for (int32_t y : {INT32_MIN, INT32_MAX, 0}) EXPECT_TRUE(inPicture(pixel(p, x, y)));
    }
    // Picture points far off the picture still give a position in range.
    for (int32_t x : {INT32_MIN, INT32_MAX, kPsmx}) {
      for (int32_t y : {INT32_MIN, INT32_MAX, kPsmy + 5}) {
        int32_t a = x, b = y;
        EXPECT_EQ(p.PicXYtoLht(a, b), 0);
        EXPECT_LE(std::abs(b), 900000);
        EXPECT_LT(std::abs(static_cast<int64_t>(a)), 3600000);
      }
    }
  }

  // Non-finite view values give clamped points, and the inverse ends.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const ViewCase broken[] = {
      {"heading NaN", 0, 1350000, 350000, 10000, nan, 0, 0, 0, 0, 0},
      {"depression NaN", 0, 1350000, 350000, 10000, 0, nan, 3, 0, 0, 0},
      {"eye infinitely far", 0, 1350000, 350000, 10000, 0, 45, inf, 0, 0, 0},
      {"bank NaN", 0, 1350000, 350000, 10000, 0, 0, 0, nan, 1, 0},
      {"heading infinite", 0, 1350000, 350000, 10000, inf, 0, 0, 0, 0, 0},
  };
  for (const ViewCase& v : broken) {
    for (int16_t zuho : projections) {
      ViewCase w = v;
      w.zuho = zuho;
      CLhtPic p = makeView(w);
      for (int32_t lat = -900000; lat <= 900000; lat += 300000) {
        EXPECT_TRUE(inPicture(pixel(p, 1400000, lat))) << v.name << " zuho " << zuho;
      }
      int32_t a = kPsmx + 100, b = kPsmy - 100;
      p.PicXYtoLht(a, b);
      EXPECT_LE(std::abs(b), 900000) << v.name << " zuho " << zuho;
    }
  }

  // The Mollweide bisection stays bounded at any scale, the tiniest included.
  for (float bai : {1e-45f, 1e-30f, nan, -5.0f, inf, 3e7f}) {
    CLhtPic p = flatView(9, 1350000, 350000, 10000);
    p.setBai(bai);
    EXPECT_TRUE(inPicture(pixel(p, 1400000, 400000))) << bai;
  }
}

TEST(CLhtPic, AViewThatCannotBePreparedReportsTheError) {
  auto errorOf = [](auto&& f) {
    try {
      f();
    } catch (const runtime::Error& e) {
      return e.number;
    }
    return 0;
  };
  CLhtPic p;
  EXPECT_EQ(errorOf([&] { p.MaphyojiXYSRote(0, 15); }), runtime::ErrDivisionByZero);
  EXPECT_EQ(errorOf([&] {
              p.Make_LpxProperty(1, 7, 0, 0, 0, 0, 1000, 0, 0, 0, 15, 0, 0, 0, 0);
            }),
            runtime::ErrDivisionByZero);
  p.setBai(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(errorOf([&] { p.MaphyojiXYSRote(15, 15); }), runtime::ErrOverflow);
  p.setBai(1e-30f);  // more pixels per degree than 32 bits hold
  EXPECT_EQ(errorOf([&] { p.MaphyojiXYSRote(15, 15); }), runtime::ErrOverflow);
  EXPECT_EQ(errorOf([&] { p.setPrinterScale(3e10f, 100); }), runtime::ErrOverflow);
}

TEST(CLhtPic, ProjectCarriesTheQuadrantInItsResult) {
  // Project is LHTtopicXY_LpsubM with the mode as an argument and the
  // quadrant in its result: same point, same factor, and the engine's mode
  // and siho untouched, on the globe, a tilted globe and a flat map.
  CLhtPic views[] = {flatView(0, 0, 0, 10000), flatView(2, 1350000, 350000, 20000, 30),
                     makeView({"", 0, 1350000, 350000, 20000, 10, 45, 3, 0.1f, 1, 5}),
                     flatView(9, 1350000, 350000, 20000)};
  const int32_t pts[][2] = {{1000000, -200000}, {-1000000, 200000}, {1400000, 400000},
                            {-400000, -800000}, {3000000, 100000}};
  for (CLhtPic& p : views) {
    for (const auto& q : pts) {
      for (const int16_t mode : {0, -1, -2, -3}) {
        for (const int16_t linego : {0, 1}) {
          p.setMode(7);
          p.setSiho(16);
          const CLhtPic::Projected r = p.Project(q[0], q[1], mode, linego);
          EXPECT_EQ(p.mode(), 7);
          EXPECT_EQ(p.siho(), 16);
          p.setSiho(0);
          const Out o = offset(p, q[0], q[1], mode, linego);
          EXPECT_EQ(r.x, o.x) << q[0] << "," << q[1] << " mode " << mode;
          EXPECT_EQ(r.y, o.y) << q[0] << "," << q[1] << " mode " << mode;
          EXPECT_EQ(r.factor, o.factor);
          EXPECT_EQ(r.quadrant, p.siho());
        }
      }
    }
  }
}

TEST(CLhtPic, AProjectionNumberSetAloneChoosesItsFormulas) {
  // The projection number is read live: set alone on a prepared flat view
  // it draws that map, as a view prepared with it would at the same
  // prepared scale factors; a globe number on a flat view draws nothing.
  CLhtPic p = flatView(7, 1350000, 350000, 20000);
  CLhtPic sanson = flatView(8, 1350000, 350000, 20000);
  p.setZuho(8);
  EXPECT_EQ(pixel(p, 1500000, 500000).x, pixel(sanson, 1500000, 500000).x);
  p.setZuho(0);
  const Out o = pixel(p, 1500000, 500000);
  EXPECT_EQ(o.x, kPsmx);
  EXPECT_EQ(o.y, kPsmy);
}

TEST(CLhtPic, RunsAnswerAsEachPositionAlone) {
  // ProjectRun and ShowsOnGlobeRun hold the view's values through a run and
  // decide whole stretches of it at once; every answer must still be the
  // single call's. The runs walk along parallels and meridians in small
  // steps, across the globe's horizon, and hold repeated, far-out and
  // polar positions.
  std::vector<int32_t> xs, ys;
  for (const int32_t lat : {0, 350000, -640000, 899990}) {
    for (int32_t lon = -1800000; lon <= 1800000; lon += 997) {
      xs.push_back(lon);
      ys.push_back(lat);
    }
  }
  for (int32_t lat = -900000; lat <= 900000; lat += 613) {
    xs.push_back(450000);
    ys.push_back(lat);
  }
  const int32_t odd[][2] = {{1350000, 350000}, {1350000, 350000}, {9000000, 100000},
                            {-7300000, 950000},  {100, 8000000},   {2250000, 0},
                            {2250001, 0},        {-3599999, -899999}};
  for (const auto& q : odd) {
    xs.push_back(q[0]);
    ys.push_back(q[1]);
  }
  const int32_t count = static_cast<int32_t>(xs.size());
  for (const ViewCase& v : kViews) {
    CLhtPic p = makeView(v);
    std::vector<uint8_t> shown(xs.size());
    const bool hidden = p.ShowsOnGlobeRun(xs.data(), ys.data(), count, shown.data());
    bool anyHidden = false;
    for (int32_t i = 0; i < count; ++i) {
      const bool alone = p.ShowsOnGlobe(xs[i], ys[i]);
      anyHidden |= !alone;
      ASSERT_EQ(shown[i] != 0, alone) << v.name << " at " << xs[i] << "," << ys[i];
    }
    EXPECT_EQ(hidden, anyHidden) << v.name;

    std::vector<CLhtPic::Projected> run(xs.size());
    for (const int16_t mode : {0, -1, -2, -3}) {
      for (const int16_t linego : {0, -1}) {
        ASSERT_EQ(p.ProjectRun(xs.data(), ys.data(), count, mode, linego, run.data()), count);
        for (int32_t i = 0; i < count; ++i) {
          const CLhtPic::Projected r = p.Project(xs[i], ys[i], mode, linego);
          ASSERT_TRUE(run[i].x == r.x && run[i].y == r.y && run[i].factor == r.factor &&
                      run[i].quadrant == r.quadrant)
              << v.name << " mode " << mode << " at " << xs[i] << "," << ys[i];
        }
        // Until the first hidden position moved onto the rim, and no further.
        int32_t first = count;
        for (int32_t i = 0; i < count; ++i) {
          if (run[i].quadrant != 0) {
            first = i + 1;
            break;
          }
        }
        EXPECT_EQ(p.ProjectRun(xs.data(), ys.data(), count, mode, linego, run.data(), true), first)
            << v.name << " mode " << mode;
      }
    }
  }
}
