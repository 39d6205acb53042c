#pragma once
// FlightCamera: the map view seen from the cockpit. Before every drawing in
// flight the whole view is derived from the aircraft: the sight line runs
// 20 degrees below the horizon; the scale follows the slant distance to the
// ground point it meets and the view angle; the view is centred on that
// ground point in the Sanson-Flamsteed projection (8) at depression 70;
// the horizon (on a sphere of 6,400 km) gives the horizon point, and the
// slider's offset and the nose's pitch move the horizon line (psyp).
//
// Pictures are measured in pixels (ScaleWidth at least 320 counts, 640 the
// reference width); twips per pixel is the screen's (below 1 counts as 1).
// Each step that fails is skipped and the next one runs; the first failure
// (a runtime::Error) is thrown when all have run.
#include <cstdint>

namespace geo {
class CLhtPic;
class CMpm;
}  // namespace geo

namespace mapextras {

class CAirCont;

namespace FlightCamera {

// The view from the aircraft of cont into view and lpx (for the drawing
// target picprn); chipx, chipy receive the horizon point in LHT, within
// half a turn of the aircraft's longitude.
void setzar(geo::CMpm& view, geo::CLhtPic& lpx, const CAirCont& cont, int32_t twipsPerPixelX,
            int16_t picprn, int32_t& chipx, int32_t& chipy);

}  // namespace FlightCamera

}  // namespace mapextras
