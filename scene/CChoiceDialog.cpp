/*
 * Runs the leave-or-stay pop-up. The constructor puts the dialog and its three texts on the
 * overlay list. Each key press goes through ActionFor, which picks an action, and Carry, which
 * performs it. Update redraws the two choices whenever Carry has flagged a redraw. Either answer
 * ends in Close, which queues the dialog and its texts for deferred deletion and drops the dialog
 * as the engine's pop-up.
 */
#include "scene/CChoiceDialog.h"

#include "audio/CSoundManager.h"
#include "engine/CEngine.h"
#include "engine/CKeyState.h"
#include "engine/CLocStrings.h"
#include "engine/CTextTemplate.h"
#include "engine/FixedOps.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CTransition.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTextItem.h"
#include "scene/TextItems.h"

static_assert(CChoiceDialog::kLayer == CDrawQueue::kOverlayLayer, "the pop-up draws on the overlay layer");

namespace
{
const CLocStrings* ScreenStrings(const CEngine* engine)
{
    return engine && engine->screen ? engine->screen->GetStrings() : nullptr;
}
}  // namespace

CChoiceDialog::CChoiceDialog(CEngine* engine, int arg) : CChoiceDialog(engine, arg, ScreenStrings(engine)) {}

CChoiceDialog::CChoiceDialog(CEngine* engine, int arg, const CLocStrings* strings)
    : CGameObject(engine), m_arg(static_cast<u8>(arg)), m_strings(strings)
{
    // The music stops even when there is no object list to join.
    Music(0);
    CObjectList* list = engine ? engine->GetObjectList() : nullptr;
    if (!list)
        return;
    list->AddOverlay(this);
    MakeText(0, 0);
    MakeText(1, kDimBlend);
    MakeText(2, 0);
}

// A text item moved from the active list, where its making put it, to the
// overlay list, on the topmost layer.
void CChoiceDialog::MakeText(int slot, u8 blend)
{
    CTextItem* item = CreateTextItem(m_engine, m_strings, kTextIds[slot], 0, 0, 0, 0, 0, 0);
    // A slot whose text could not be made stays null, and the other methods check each slot before
    // use.
    if (!item)
        return;
    CObjectList* list = m_engine->GetObjectList();
    list->Remove(item);
    item->SetInList(true);
    item->SetBlendMode(blend);
    item->layer = kLayer;
    list->AddOverlay(item);
    m_texts[slot] = item;
    // Kept to lay the choices out the same way when they are drawn again.
    m_textFlags[slot] = m_strings->FindTemplate(kTextIds[slot])->flags;
}

void CChoiceDialog::Music(int mode)
{
    if (m_engine && m_engine->sound)
        m_engine->sound->MusicControl(mode, 0, -1);
}

int CChoiceDialog::ActionFor(int key, int x, int y) const
{
    switch (key)
    {
    // The leave text is tested first, so where the two texts overlap a press leaves.
    case kKeyPointerPress:
        if (m_texts[1] && m_texts[1]->Contains(x, y))
            return kActionLeave;
        if (m_texts[2] && m_texts[2]->Contains(x, y))
            return kActionStay;
        return kActionNone;
    case kKeyLeft:
    case kKeyRight:
        // With only two choices, either arrow moves the selection to the other one.
        return m_selection == kSelectLeave ? kActionSelectStay : kActionSelectLeave;
    case kKeyConfirm:
    case kKeyFire:
        // The selection starts at stay, so confirming at once keeps the game going.
        return m_selection == kSelectLeave ? kActionLeave : kActionStay;
    default:
        return kActionNone;
    }
}

void CChoiceDialog::OnDown(int key, int x, int y, int player)
{
    (void)player;
    if (!m_closed)
        Carry(ActionFor(key, x, y));
}

void CChoiceDialog::Carry(int action)
{
    // Set for every action, even none. After a close, the emptied text slots make the redraw do
    // nothing.
    m_redraw = 1;
    switch (action)
    {
    case kActionSelectLeave:
        m_selection = kSelectLeave;
        break;
    case kActionSelectStay:
        m_selection = kSelectStay;
        break;
    case kActionLeave:
        // The pop-up is given up before the screen hears the answer: the
        // screen may end the game at once and must find no pop-up open.
        if (m_engine && m_engine->popup == this)
            m_engine->popup = nullptr;
        if (m_engine && m_engine->screen)
        {
            m_engine->screen->SetLeftThroughPopup();
            m_engine->screen->SetResultCode();
        }
        Music(0);
        if (m_engine && m_engine->drawQueue)
            m_engine->drawQueue->ClearLayer(kLayer);
        Close();
        break;
    case kActionStay:
        m_closing = 1;
        if (m_engine && m_engine->transition)
            m_engine->transition->Stop();
        Close();
        Music(2);
        break;
    default:
        break;
    }
}

void CChoiceDialog::Close()
{
    m_closed = 1;
    if (!m_engine)
        return;
    if (CObjectList* list = m_engine->GetObjectList())
    {
        // The texts leave before the dialog itself. Each slot is nulled so nothing refers to an
        // item queued for deletion.
        for (CTextItem*& text : m_texts)
        {
            if (text)
            {
                list->RemoveOverlay(text);
                list->DeferDeleteOverlay(text);
            }
            text = nullptr;
        }
        list->RemoveOverlay(this);
        list->DeferDeleteOverlay(this);
    }
    // The stay path reaches here while the dialog is still the engine's pop-up; the leave path has
    // already cleared it.
    if (m_engine->popup == this)
        m_engine->popup = nullptr;
}

void CChoiceDialog::SetChoice(int i)
{
    // Choice 0 is the leave text in slot 1, and choice 1 is the stay text in slot 2.
    CTextItem* text = m_texts[1 + i];
    if (!text || !m_strings)
        return;
    const char* s = m_strings->GetStringById(kTextIds[1 + i]);
    // The string is set again at the item's own position, converted from 24.8 to whole pixels,
    // using the template flags kept at creation.
    text->SetString(m_textFlags[1 + i], Sar(text->x, 8), Sar(text->y, 8), s ? s : "");
    text->layer = kLayer;
    // The selected choice draws with blend 0 and the other one dimmed.
    text->SetBlendMode(m_selection == i ? 0 : kDimBlend);
}

void CChoiceDialog::Update()
{
    if (!m_redraw)
        return;
    SetChoice(0);
    SetChoice(1);
    m_redraw = 0;
}
