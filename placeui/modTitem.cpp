/*
 * Stateless handlers that connect a contents tree and a result list to the place stores. Tree
 * events go to the tree first and are then read back as the pending text, while hovering looks up
 * the row's store through the caller's function.
 */
#include "placeui/modTitem.h"

#include "placestore/CShsData.h"
#include "placeui/CShsLview.h"
#include "placeui/CfmTview.h"
#include "platform/ListView.h"
#include "platform/TreeView.h"

namespace placeui::modTitem {

using runtime::ustring;
using runtime::ustring_view;

int16_t GroupOfRequest(ustring_view tag) {
  const std::size_t at = tag.find(u"kno=");
  if (at == ustring_view::npos) return 0;
  int32_t g = 0;
  // Reading stops at the first character that is no digit: "kno=12&x" gives 12.
  for (std::size_t i = at + 4; i < tag.size() && tag[i] >= u'0' && tag[i] <= u'9'; ++i) {
    g = g * 10 + (tag[i] - u'0');
    // Checking after each digit keeps the next product small, at most 327679, so g cannot
    // overflow.
    if (g > 32767) return 0;
  }
  return static_cast<int16_t>(g);
}

ustring Titem_NodeClick(CfmTview& tree, platform::Node* node, const placestore::CShsData* builtIn,
                        ustring& CboNewFile) {
  tree.tvwNodeClick(node);
  CboNewFile = tree.NodeClick(node);
  if (node && builtIn && tree.PostNof() && node->Tag().find(u"kno=") != ustring::npos) {
    tree.Make_Child(node, *builtIn, GroupOfRequest(node->Tag()));
    if (node->Children() > 0) tree.Expand(node->Child());
  }
  return CboNewFile;
}

void Titem_Expand(CfmTview& tree, platform::Node* mNode, ustring& CboNewFile) {
  tree.Expand(mNode);
  CboNewFile = tree.NodeClick(mNode);
}

void Litem_MouseMove(platform::ListView& lview, float x, float y,
                     const std::function<placestore::CShsData*(int16_t)>& GetShs) {
  const platform::ListItem* row = lview.HitTest(x, y);
  if (!row) return;
  CShsLview reader;
  reader.GetItemTagno(row);
  placestore::CShsData* store = GetShs ? GetShs(reader.RetSxno()) : nullptr;
  if (!store) return;
  // Name and Yomi read the store's current item, which stays moved afterwards.
  store->setSno(reader.RetItemno());
  lview.setToolTipText(store->Name() + u"/" + store->Yomi());
}

}  // namespace placeui::modTitem
