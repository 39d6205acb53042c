#pragma once
// MapPicture: draws a data folder with the map engine, as the map control's
// drawing pipeline does (background, coverage, sampling, layers, finish),
// into an offscreen picture, and saves it as a BMP - so that anyone can look
// at what a data folder gives.
#include <cstdint>
#include <filesystem>

namespace mkdata {

struct MapView {
  int16_t projection = 0;  // ProjectionNumber (0 orthographic)
  int32_t cx = 1383000, cy = 367000;  // centre, LHT
  float bai = 6500;        // map units per millimetre
  int width = 800, height = 600;
};

// Draws the folder's map in the view and saves it to path (BMP). Answers
// the number of errors the engine reported (0 for a sound folder).
int DrawMapPicture(const std::filesystem::path& dataFolder, const MapView& view,
                   const std::filesystem::path& path);

}  // namespace mkdata
