// A fixed list of at most five listener objects.
// (Declared interface; built with the dynamic arrays.)
#pragma once

#include "engine/Types.h"

class CListenerList
{
public:
    CListenerList() = default;
};
