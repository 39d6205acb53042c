#pragma once
// WinPath (main program): finding the data folder beside the program. The
// main window searches as the sky view does, with the one search of
// geo/WinPath.h (DataDirFind: the last of the program folder and the folders
// of a comma list that holds the marker file with something in it).
#include "geo/WinPath.h"

namespace mainwin {
namespace WinPath = geo::WinPath;
}  // namespace mainwin
