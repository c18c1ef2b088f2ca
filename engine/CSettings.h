// The settings record and "game.cfg". (Declared interface; built next.)
#pragma once

#include "engine/Types.h"

class CSettings
{
public:
    virtual ~CSettings() = default;
};
