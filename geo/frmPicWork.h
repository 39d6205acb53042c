#pragma once
// frmPicWork: the hidden work form of the library. It is made on first use
// and never shown. Its pictures, both in pixels with a persistent image:
//  - picWork1: the mark sheet, the user mark strips stacked top to bottom
//    (Cpal::UserMark); the palette editor and the place-name renderer read
//    their marks from it;
//  - picMpp: a buffer picture for loading one strip, and the place-name
//    renderer's 16 x 16 mark buffer when marks are printed.
#include "platform/Form.h"
#include "platform/PictureBox.h"

namespace geo {

class frmPicWork : public platform::Form {
 public:
  // The one work form of the library.
  static frmPicWork& Instance();

  platform::PictureBox picWork1;
  platform::PictureBox picMpp;

 private:
  frmPicWork();
};

}  // namespace geo
