#pragma once
// CMapExtras: the map extras the map control installs into its hub - the
// flight window, the guide map, the automatic map tour, the map settings
// dialog and the position dialog, each made new on the hub's request.
#include <memory>

#include "mapengine/MapExtras.h"

namespace mapextras {

class CMapExtras : public mapengine::MapExtras {
 public:
  std::unique_ptr<mapengine::CPi_Fly> NewFly(mapengine::CPi_Fly::Events& events) override;
  std::unique_ptr<mapengine::CPi_SubM> NewSubMap(mapengine::CPi_SubM::Events& events) override;
  std::unique_ptr<mapengine::CAutoMap> NewAutoMap() override;
  std::unique_ptr<mapengine::CMapItem> NewMapItem(mapengine::CMapItem::Events& events) override;
  std::unique_ptr<mapengine::CDirDisM> NewDirDisM(mapengine::CDirDisM::Events& events) override;
};

}  // namespace mapextras
