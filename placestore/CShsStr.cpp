/*
 * Finds a word by cutting index leading entries off one comma-separated list, so the order of the
 * list is the numbering.
 */
#include "placestore/CShsStr.h"

#include "geo/WinHtml.h"

namespace placestore {

namespace {
constexpr char16_t kLayerWords[] = u"標準,やや多め,多め,最大,やや少なめ,少なめ,最小,リストのみ,表示なし";
}

runtime::ustring CShsStr::Layerstr(int32_t index) const {
  if (index < 0) return {};
  runtime::ustring rest = kLayerWords;
  for (int32_t i = 0; i < index && !rest.empty(); ++i) rest = geo::WinHtml::CommaTail(rest);
  return geo::WinHtml::CommaHead(rest);
}

}  // namespace placestore
