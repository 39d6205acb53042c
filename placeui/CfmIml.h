#pragma once
// CfmIml: loads the item image list that the contents tree, the result
// list and the main window's toolbar share.
//
// Init sets the list to 16 x 16 pixel images with the mask colour &H800080
// in use, then adds the 33 pictures of ItemImages: LI1..LI22 (numbers 1 to
// 22), then TL1..TL11 (numbers 23 to 33). Meant for an empty list: on one
// that already holds images the size cannot change (error 35611), and a
// key already in it is error 35602.
#include "platform/ImageList.h"

class CfmIml {
 public:
  void Init(platform::ImageList& imlItem);
};
