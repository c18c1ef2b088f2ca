// The demo's own "loading.pic". The game draws it at frame-buffer (192, 288), which
// leaves 104 x 40 pixels of the view below and right of it, so it is a
// 104 x 40 label that fills the view's bottom-right corner exactly: "LOADING"
// in white capitals on dark blue inside a light blue frame.
#pragma once

#include "tools/writers/PicWriter.h"

SPicture MakeLoadingPicture();
