// A menu page. (Declared interface; built with the front end.)
#pragma once

#include "scene/CLevelBase.h"

class CMenuPage : public CLevelBase
{
public:
    CMenuPage(CEngine* engine, int arg) : CLevelBase(engine, arg) {}
};
