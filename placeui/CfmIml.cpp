// Loading the item image list from the pictures drawn by ItemImages.
#include "placeui/CfmIml.h"

#include "placeui/ItemImages.h"
#include "platform/Picture.h"

// Fixes the mask colour and picture size while the list can still take a size, then adds pictures
// 1 to kCount in rising order, each under its ItemImages key.
void CfmIml::Init(platform::ImageList& imlItem) {
  imlItem.setUseMaskColor(true);
  imlItem.setMaskColor(ItemImages::kMaskColor);
  imlItem.setImageWidth(ItemImages::kSize);
  imlItem.setImageHeight(ItemImages::kSize);
  for (int n = 1; n <= ItemImages::kCount; ++n) {
    const std::vector<int32_t> px = ItemImages::Pixels(n);
    imlItem.ListImages().Add(0, ItemImages::Key(n),
                             platform::Picture::FromPixels(ItemImages::kSize, ItemImages::kSize, px.data()));
  }
}
