#pragma once
// modTitem: the place-name manager's handlers of the host's contents tree
// and result list (the main window passes the views' events down through
// the composite control; the manager calls these).
//
// Titem_NodeClick: the tree reacts (CfmTview::tvwNodeClick), then the
// node's tag, when longer than five characters, becomes the pending text
// (empty otherwise, dropping whatever was pending). When the tree declared
// the postal index (PostNof) and the tag holds "kno=", the digits after it
// name a group of the built-in set whose items are put under the node
// (Make_Child), and its first item is selected (CfmTview::Expand), which
// opens the node. Answers the pending text. A null node gives the empty
// text and changes nothing. The pending text stays a text: it is handed to
// the composite control to route, never to a shell.
//
// Titem_Expand: CfmTview::Expand, then the pending text as for a click.
//
// Litem_MouseMove: the row under (x, y) (the list view's own units) names,
// by its tag "slot-item-point", an item whose name "/" reading becomes the
// list view's tooltip; over no row, or for a slot without a store, the
// tooltip stays.
#include <cstdint>
#include <functional>

#include "runtime/Strings.h"

namespace placestore {
class CShsData;
}
namespace platform {
class ListView;
class Node;
}  // namespace platform

namespace placeui {

class CfmTview;

namespace modTitem {

runtime::ustring Titem_NodeClick(CfmTview& tree, platform::Node* node, const placestore::CShsData* builtIn,
                                 runtime::ustring& CboNewFile);
void Titem_Expand(CfmTview& tree, platform::Node* mNode, runtime::ustring& CboNewFile);
void Litem_MouseMove(platform::ListView& lview, float x, float y,
                     const std::function<placestore::CShsData*(int16_t)>& GetShs);

// The group number a list request names: the run of digits after "kno=";
// 0 when there is none or it is beyond 16 bits.
int16_t GroupOfRequest(runtime::ustring_view tag);

}  // namespace modTitem
}  // namespace placeui
