#pragma once
// A pacing clock on the system's millisecond counter, shared by every caller
// of the library: long work asks it whether enough time has passed to
// refresh the picture again.
namespace geo::WinTime {

// True, and the pacing mark moved to now, when more than seconds x 1000
// milliseconds have passed since the mark; false otherwise, with the mark
// left alone. The difference is taken on the wrapping 32-bit counter, so it
// is right across the counter's wrap. The mark starts at 0, so the first
// call with a small number of seconds answers true; 0 seconds restarts the
// mark unless the clock has not moved since it was set. A negative number
// of seconds always answers true; NaN never does.
bool TimePassed(float seconds);

}  // namespace geo::WinTime
