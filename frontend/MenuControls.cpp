#include "frontend/MenuControls.h"

#include "engine/CEngine.h"
#include "frontend/CHiscoreTable.h"
#include "frontend/CMenuLabel.h"
#include "frontend/CMenuPicture.h"
#include "frontend/CMenuPoint.h"
#include "frontend/CMenuSlider.h"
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
    case kObjectHiscoreTable:
        return new (engine) CHiscoreTable(engine);
    case kObjectMenuPoint:
        return new (engine) CMenuPoint(engine);
    case kObjectMenuPicture:
        return new (engine) CMenuPicture(engine);
    // The menu sprite (43) and the key list (80) are controls too; they are
    // not made yet, so their records make nothing and the page skips them.
    default:
        return nullptr;
    }
}
