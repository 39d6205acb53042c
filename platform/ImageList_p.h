#pragma once
// Inside of ImageList, for the controls that show its images. Qt types are
// allowed here.
#include <QIcon>
#include <QPixmap>

#include <memory>

#include "platform/ImageList.h"

namespace platform {

struct ImageList::Data {
  platform::ListImages images;
  int width = 0, height = 0;
  int32_t maskColor = 0xC0C0C0;
  bool useMask = true;
  explicit Data(ImageList& owner) : images(owner) {}
};

// A control's borrowed image list: it reads as none once the list is gone,
// so a control never shows the images of a list that was destroyed first.
class ImageListLink {
 public:
  void Set(ImageList* list) {
    list_ = list;
    data_ = list ? list->data() : nullptr;
  }
  ImageList* Get() const { return data_.expired() ? nullptr : list_; }
  // The image at index (from 1) as shown, the mask colour left out; a null
  // pixmap or icon for 0, for an index that is not there and for no list.
  QPixmap Pixmap(int index) const;
  QIcon Icon(int index) const;
  QSize ImageSize() const;

 private:
  ImageList* list_ = nullptr;
  std::weak_ptr<ImageList::Data> data_;
};

}  // namespace platform
