// The control factory: the menu control of a page record's type.
#pragma once

#include "engine/ByteStream.h"

class CEngine;
class CMenuControl;
class CMenuControlHost;

// Makes the control of record type `type` on the engine heap; null for a
// type that makes no control and when the heap is full. The caller then
// calls the control's Load (body, page). A slider reads its whole record
// here and joins the current level's input children.
CMenuControl* CreateMenuControl(CEngine* engine, u32 type, CByteCursor body, CMenuControlHost* page);
