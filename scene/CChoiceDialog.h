// The two-choice pop-up dialog. (Declared interface; built with the generic actors.)
#pragma once

#include "engine/CEventListener.h"
#include "scene/CGameObject.h"

class CChoiceDialog : public CGameObject, public CEventListener
{
public:
    CChoiceDialog(CEngine* engine, int arg) : CGameObject(engine) { (void)arg; }
    CEventListener* AsEventListener() override { return this; }
};
