// The menu screen. (Declared interface; built with the front end.)
#pragma once

#include "engine/app/CApplication.h"
#include "scene/CScreen.h"

class CLevelBase;

class CMenuScreen : public CScreen
{
public:
    explicit CMenuScreen(CApplication* engine) : CScreen(engine), m_engine(engine) {}
    CLevelBase* FindLevel(int id) override
    {
        (void)id;
        return nullptr;
    }

private:
    [[maybe_unused]] CApplication* m_engine;
};
