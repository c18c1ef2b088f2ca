// Our splash picture (a 470 x 282 JPEG), built into the program: the
// launcher shows it before any data file is read. The bytes are written at
// build time by tools/mksplash from the JPEG writer's splash picture.
#pragma once

#include "engine/Types.h"

extern const u8 kSplashJpeg[];
extern const u32 kSplashJpegSize;
