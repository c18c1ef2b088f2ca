#include "frontend/MenuControls.h"

#include "engine/CEngine.h"
#include "frontend/CGameKeysList.h"
#include "frontend/CMenuLabel.h"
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
        if (slider && engine->level)
            engine->level->AddChild(slider);
        return slider;
    }
    case kObjectMenuSprite:
        return new (engine) CMenuSprite(engine, body);
    case kObjectKeyList:
        return new (engine) CGameKeysList(engine, body);
    // The hiscore table (56), the point (83) and the picture (98) are
    // controls too; they are not made yet, so their records make nothing
    // and the page skips them.
    default:
        return nullptr;
    }
}
