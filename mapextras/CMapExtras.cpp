/*
 * Creates each map extra and hands it over as the engine's interface, so the caller owns the
 * object without knowing its class.
 */
#include "mapextras/CMapExtras.h"

#include "mapextras/CAutoMap.h"
#include "mapextras/CDirDisM.h"
#include "mapextras/CMapItem.h"
#include "mapextras/CPi_Fly.h"
#include "mapextras/CPi_SubM.h"

namespace mapextras {

// The flight window writes its settings through events when it is destroyed, so events must
// outlive the returned object.
std::unique_ptr<mapengine::CPi_Fly> CMapExtras::NewFly(mapengine::CPi_Fly::Events& events) {
  return std::make_unique<CPi_Fly>(events);
}

std::unique_ptr<mapengine::CPi_SubM> CMapExtras::NewSubMap(mapengine::CPi_SubM::Events& events) {
  return std::make_unique<CPi_SubM>(events);
}

std::unique_ptr<mapengine::CAutoMap> CMapExtras::NewAutoMap() {
  return std::make_unique<CAutoMap>();
}

std::unique_ptr<mapengine::CMapItem> CMapExtras::NewMapItem(mapengine::CMapItem::Events& events) {
  return std::make_unique<CMapItem>(events);
}

std::unique_ptr<mapengine::CDirDisM> CMapExtras::NewDirDisM(mapengine::CDirDisM::Events& events) {
  return std::make_unique<CDirDisM>(events);
}

}  // namespace mapextras
