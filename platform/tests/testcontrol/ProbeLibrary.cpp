// The entry points of the probe library.
#include "PlainControl.h"
#include "ProbeControl.h"

ZARVO_CONTROL_LIBRARY(probe::ProbeControl, probe::PlainControl);
