// A text box that is also an actor, so that it lives in an object list: the
// list draws it each frame (moving it first when `moves` is set), and it ends
// itself when its lifetime runs out or its alive flag drops to 0.
#pragma once

#include "scene/CTextBox.h"

class CTextItem : public CTextBox, public CGameObject
{
public:
    // Both bases come from the engine heap; the actor's operators serve.
    using CGameObject::operator new;
    using CGameObject::operator delete;
    using CTextBox::Draw;

    CTextItem(CEngine* engine, CFont* font, u8 moves);
    ~CTextItem() override = default;

    // Moves the box when `moves` is set, then queues it as this object.
    void Draw() override;

    u8 moves;
    // Set from a text template (CreateTextItem) and kept for the item's owner;
    // drawing reads neither.
    u16 extraValue = 0;
    u8 extra = 0;  // 1 when the template gave a non-zero extra value
    i16 clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    u8 hasClip = 0;
};
