#pragma once
// ShsListUrl: the list requests of the scheme "zar://", which the file load
// answers instead of opening a file. A request fills the result list and
// asks the host for a map redraw; it never changes the selection.
//
// The forms, tried in this order (the load hands over only texts whose
// first six characters are exactly "zar://"):
//   group    "+kno=" anywhere: group k of the built-in set, k the run of
//            digits after the first "+kno=" ("+kno=1013" is group 1013,
//            "+kno=013x" group 13; without digits the (up to) three
//            characters after it as a whole number); titled with the
//            group's name; redraw code 3.
//   word     "zar://+sea=word": the word search; a "#FIF#" marker ends the
//            word and takes the one character before it along.
//   nearness "zar://+near=lat,lon" (D.MMSS, split at the first comma): the
//            up to 50 items nearest to that point over the shown sets.
//   index    "zar://+index=key" (the prefix in any case; the key trimmed):
//            the items under that reading index.
// The last three are titled with the whole request and ask for redraw code
// 109, also when nothing was found (the list view is then emptied). Any
// other text changes nothing and asks for nothing.
//
// Errors end the request before the list is touched (runtime::Error, for the
// file load to report): a group number that is no number (13) or beyond 16
// bits (6), a nearness
// request without a comma (5), a word request whose marker leaves no room
// for the word (5).
#include "runtime/Strings.h"

namespace placecontrol {

class CShsA;

void ShsListUrl(CShsA& manager, const runtime::ustring& text);

}  // namespace placecontrol
