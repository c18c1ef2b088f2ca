// Localised strings and text templates. (Declared interface; built with the
// string tables.)
#pragma once

#include "engine/Types.h"

class CLocStrings
{
public:
    virtual ~CLocStrings() = default;
    u32 GetLanguageCount() const { return 0; }
};
