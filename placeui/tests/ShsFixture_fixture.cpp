#include "ShsFixture.h"

#include <algorithm>

#include "placestore/CShsItemk.h"

namespace fixture {

using placestore::CShsData;

std::unique_ptr<CShsData> MakeStore(int16_t slot, const std::vector<Grp>& groups) {
  auto store = std::make_unique<CShsData>();
  store->setTagno(slot);
  const bool builtIn = slot == 0;
  const std::size_t used = builtIn ? groups.size() : std::min<std::size_t>(groups.size(), 1);
  int32_t items = 0, points = 0;
  for (std::size_t g = 0; g < used; ++g)
    for (const It& it : groups[g].items) {
      ++items;
      points += static_cast<int32_t>(it.points.size());
    }
  const auto firstGroup = static_cast<int16_t>(builtIn ? 1 : 0);
  const auto lastGroup = static_cast<int16_t>(firstGroup + std::max<int>(static_cast<int>(used) - 1, 0));
  store->RedimPreserve_Ken(lastGroup);
  store->RedimPreserve_Shs(items);
  store->RedimPreserve_Line(points);

  int32_t n = 0, point = 0;
  for (std::size_t g = 0; g < used; ++g) {
    const auto k = static_cast<int16_t>(firstGroup + static_cast<int>(g));
    placestore::ShsGroup& group = *store->Group(k);
    group.GrpName = groups[g].name;
    group.GrpInmap = groups[g].inmap;
    group.KenDisable = groups[g].disabled;
    group.KenStasno = n + 1;
    for (const It& it : groups[g].items) {
      ++n;
      placestore::ShsItem& item = *store->Item(n);
      placestore::SetField(item.Name, it.name);
      placestore::SetField(item.Yomi, it.yomi);
      item.kubun = it.kind;
      item.plevel = it.level;
      item.code = it.code;
      item.vsize = it.size;
      item.px = it.x;
      item.py = it.y;
      if (placestore::ShsKind::IsLineKind(it.kind)) {
        item.px = point + 1;
        for (const Pt& p : it.points) {
          store->setLineno(++point);
          store->setLineX(p.x);
          store->setLineY(p.y);
        }
        item.py = point;
      }
      for (int16_t j = 0; j < 4; ++j)
        if (!it.texts[static_cast<std::size_t>(j)].empty()) store->Set_flink(n, j, it.texts[static_cast<std::size_t>(j)]);
    }
    group.KenEndsno = n;
  }
  store->SetKs(firstGroup, lastGroup, point);
  store->setReadOnly(builtIn);
  store->setSysFile(builtIn);
  return store;
}

}  // namespace fixture
