/*
 * Builds an on-screen text item from a localised text template: the override mask decides whether
 * flags, position and font come from the caller or the template, the finished item is appended to
 * the engine's object list, and a template with a box may also get a trajectory from the current
 * screen, shifted so the path ends at the item's position.
 */
#include "scene/TextItems.h"

#include "engine/CEngine.h"
#include "engine/CLocStrings.h"
#include "engine/CTextTemplate.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTextItem.h"
#include "scene/CTrajectory.h"

namespace
{
// The template's path, shifted so that its last waypoint is the item's place.
void FollowTrajectory(CEngine* engine, CTextItem* item, u32 trajectoryId, i32 x, i32 y)
{
    CTrajectory* path = engine->screen ? engine->screen->CreateTrajectory(trajectoryId, 0, 0) : nullptr;
    if (!path)
        return;
    i32 lastX = 0, lastY = 0;
    // The origin stored below is position minus the last waypoint: an item at x 100 with a last
    // waypoint at 30 gets origin 70, so that waypoint lands on 100.
    path->GetPoint(path->GetPointCount() - 1, &lastX, &lastY);
    item->path = path;
    item->pathOriginX = static_cast<i16>(x - lastX);
    item->pathOriginY = static_cast<i16>(y - lastY);
}
}  // namespace

CTextItem* CreateTextItem(CEngine* engine, const CLocStrings* strings, u32 id, u32 overrides, u8 moves,
                          u32 flagsValue, i32 x, i32 y, u32 fontId)
{
    const CTextTemplate* tpl = strings ? strings->FindTemplate(id) : nullptr;
    if (!engine || !tpl)
        return nullptr;
    // Parses as (overrides & kOverrideFlags) ? flagsValue : tpl->flags, since & binds tighter than
    // ?:.
    const u32 flags = overrides & kOverrideFlags ? flagsValue : tpl->flags;
    if (!(overrides & kOverridePosition))
    {
        x = tpl->x;
        y = tpl->y;
    }
    CFont* font =
        engine->screen ? engine->screen->GetFont(overrides & kOverrideFont ? fontId : tpl->fontId) : nullptr;
    if (!font)
        return nullptr;
    auto* item = new (engine) CTextItem(engine, font, moves);
    if (!item)
        return nullptr;
    // The string is data: it is the argument, never the format.
    item->SetString(flags, x, y, strings->GetString(tpl->stringIndex));
    if (flags & CTextTemplate::kHasExtra)
    {
        item->extraValue = tpl->extraValue;
        item->extra = tpl->extraValue != 0 ? 1 : 0;
    }
    if (CObjectList* list = engine->GetObjectList())
        list->AddTail(item);
    if (flags & CTextTemplate::kHasBox)
    {
        item->clipLeft = tpl->boxLeft;
        item->clipTop = tpl->boxTop;
        item->clipRight = tpl->boxRight;
        item->clipBottom = tpl->boxBottom;
        item->hasClip = 1;
        // The trajectory is only checked when the box flag is also set.
        if (flags & CTextTemplate::kFollowsTrajectory)
            FollowTrajectory(engine, item, tpl->trajectoryId, x, y);
    }
    return item;
}
