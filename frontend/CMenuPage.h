// A menu page. (Declared interface; built with the front end.)
#pragma once

class CApplication;

#include "scene/CLevelBase.h"

class CMenuPage : public CLevelBase
{
public:
    CMenuPage(CApplication* engine, int arg) : m_engine(engine), m_arg(arg) {}

private:
    [[maybe_unused]] CApplication* m_engine;
    [[maybe_unused]] int m_arg;
};
