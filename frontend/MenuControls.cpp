/*
 * Builds the menu control for a page record's type on the engine heap. It returns null for an
 * unknown type, for no engine or for a failed allocation, and it does not use the page argument.
 */
#include "frontend/MenuControls.h"

#include "engine/CEngine.h"
#include "frontend/CGameKeysList.h"
#include "frontend/CHiscoreTable.h"
#include "frontend/CMenuLabel.h"
#include "frontend/CMenuPicture.h"
#include "frontend/CMenuPoint.h"
#include "frontend/CMenuSlider.h"
#include "frontend/CMenuSprite.h"
#include "scene/CLevelBase.h"
#include "scene/ObjectTypes.h"

CMenuControl* CreateMenuControl(CEngine* engine, u32 type, CByteCursor body, CMenuControlHost* page)
{
    (void)page;
    if (!engine)
        return nullptr;
    switch (type)
    {
    case kObjectMenuLabel:
        return new (engine) CMenuLabel(engine);
    case kObjectMenuSlider:
    {
        auto* slider = new (engine) CMenuSlider(engine, body);
        // Only the slider takes its record body at construction. It is added as a child of the
        // current level when one exists and the allocation succeeded.
        if (slider && engine->level)
            engine->level->AddChild(slider);
        return slider;
    }
    case kObjectHiscoreTable:
        return new (engine) CHiscoreTable(engine);
    case kObjectMenuPoint:
        return new (engine) CMenuPoint(engine);
    case kObjectMenuPicture:
        return new (engine) CMenuPicture(engine);
    case kObjectMenuSprite:
        return new (engine) CMenuSprite(engine, body);
    case kObjectKeyList:
        return new (engine) CGameKeysList(engine, body);
    default:
        return nullptr;
    }
}
