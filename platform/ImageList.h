#pragma once
// ImageList: a row of small pictures of one size that tree views, list
// views and toolbars show by number (ListImages index, from 1) and that the
// program finds by key. It is never visible; it belongs to its form's
// Controls like any control.
//
// Size: ImageWidth and ImageHeight (pixels) are 0 until set or until the
// first image is added, which then gives them its own size; images of
// another size are scaled to it when added. Changing the size while the
// list holds images is error 35611; a size below 0 is error 380.
//
// Mask: with UseMaskColor on (the default), the pixels of MaskColor
// (0x00BBGGRR, &HC0C0C0 when new) are left out where the controls show the
// images; the pictures themselves keep them.
//
// ListImages.Add(index, key, picture) puts an image at index (1..Count+1,
// or at the end for 0 or below): 35600 for an index beyond the end, 35602
// for a key already used, 380 for an empty picture. Item, Remove and the
// element errors as in platform/KeyedItems.h.
#include <cstdint>
#include <memory>

#include "platform/Control.h"
#include "platform/KeyedItems.h"
#include "platform/Picture.h"
#include "runtime/Strings.h"

namespace platform {

class ImageList;

class ListImage : public KeyedItem {
 public:
  ListImage(runtime::ustring_view key, platform::Picture picture) : KeyedItem(key), picture_(std::move(picture)) {}
  // The image at the list's size.
  const platform::Picture& Picture() const { return picture_; }

 private:
  platform::Picture picture_;
};

class ListImages {
 public:
  // Made by its image list.
  explicit ListImages(ImageList& owner) : owner_(owner) {}

  ListImage& Add(int index, runtime::ustring_view key, const Picture& picture);
  int Count() const { return items_.Count(); }
  ListImage& Item(int index) const { return items_.At(index); }
  ListImage& Item(runtime::ustring_view key) const { return items_.At(key); }
  void Remove(int index);
  void Remove(runtime::ustring_view key) { Remove(Item(key).Index()); }
  void Clear();

 private:
  ImageList& owner_;
  KeyedItems<ListImage> items_;
};

class ImageList : public Control {
 public:
  ImageList(Control& container, runtime::ustring_view name, int index = -1);
  ~ImageList() override;

  int ImageWidth() const;
  void setImageWidth(int pixels);
  int ImageHeight() const;
  void setImageHeight(int pixels);
  int32_t MaskColor() const;
  void setMaskColor(int32_t color);
  bool UseMaskColor() const;
  void setUseMaskColor(bool on);

  platform::ListImages& ListImages();
  const platform::ListImages& ListImages() const;

  // An image list has no window to show.
  void setVisible(bool on) override {}

  struct Data;  // platform/ImageList_p.h
  const std::shared_ptr<Data>& data() const { return d_; }

 private:
  friend class platform::ListImages;
  std::shared_ptr<Data> d_;
};

}  // namespace platform
