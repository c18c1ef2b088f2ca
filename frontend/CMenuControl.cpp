/*
 * Reads the common control record, turns game keys into navigator actions and keeps the focused,
 * checked and disabled state with the tint that shows it. HandleKey picks the first slot whose key
 * code matches the key. For the pointer key that slot must also pass the hit test; any other key
 * is broadcast to the engine's listeners. GetAction then fills the request, and a listener
 * answering 1 swallows the result. GetAction also steers focus moves past disabled targets and
 * runs Call actions itself, inside a dispatch scope. ApplyState runs PrepareState (linked control,
 * focus, bound value) before tinting the image.
 */
#include "frontend/CMenuControl.h"

#include "engine/CEngine.h"
#include "engine/CListenerList.h"
#include "engine/CLocStrings.h"
#include "graphics/CImage.h"
#include "scene/CObjectList.h"

namespace
{
// A colour byte's high five bits pick a bank of this many palette entries.
constexpr u32 kBankColours = 16;
// The broadcast event of a key a control is asked about: the control id in
// the low half, 1 in the high half.
constexpr u32 kKeyEvent = 0x10000;

bool IsMenuControl(const CGameObject* obj)
{
    // Only an answer of exactly 1 counts; other kinds answer kNotAKind.
    return obj->IsKindOf(CMenuControl::kKind) == 1;
}
}  // namespace

CByteCursor ReadKeyAction(CByteCursor c, CKeyAction* out)
{
    out->type = ReadU16(c);
    // Zeroed first so that an action type with fewer fields leaves the rest at 0.
    out->param = 0;
    out->args[0] = out->args[1] = out->args[2] = 0;
    switch (out->type)
    {
    case 0:
        c.Skip(2);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        out->param = ReadU16(c);
        break;
    case 6:
    case 7:
        out->param = ReadU16(c);
        for (u32& arg : out->args)
            arg = ReadU32(c);
        break;
    // A type above 7 reads nothing past the type, so the cursor stays right behind it.
    default:
        break;
    }
    return c;
}

bool CMenuControlHost::IsNavigatorFocus(const CMenuControl* control) const
{
    return control && control->IsFocused();
}

void CMenuControlHost::ForgetControl(CMenuControl* control)
{
    if (IsNavigatorFocus(control))
        SetNavigatorFocus(nullptr);
}

CMenuControl::CMenuControl(CEngine* engine) : CGameObject(engine)
{
    // Each slot's key is fixed by its position (slot 0 answers key 16, slot 9 the pointer key 21).
    // Load reads actions without key codes, so these stay as set here.
    for (int i = 0; i < kSlotCount; ++i)
        m_slots[i].keyCode = kSlotKeys[i];
}

CGameObject* CMenuControl::SetListener(CGameObject* listener, i32 arg)
{
    (void)arg;
    // A single listener is kept: a new one replaces the old, and arg is ignored.
    m_listener = listener;
    return listener;
}

void CMenuControl::RemoveListener(CGameObject* listener)
{
    (void)listener;
    // Clears whatever listener is held, even when it is not the one passed.
    m_listener = nullptr;
}

CByteCursor CMenuControl::Load(CByteCursor c, CMenuControlHost* host)
{
    m_host = host;
    m_textId = ReadU16(c);
    m_flags = ReadU16(c);
    if (m_flags & kStartsDisabled)
        m_state |= kDisabled;
    m_linkedId = ReadU16(c);
    m_valueToSetId = ReadU8(c);
    m_valueToSet = ReadU8(c);
    for (CKeyAction& slot : m_slots)
        c = ReadKeyAction(c, &slot);
    for (u8& colour : m_colours)
        colour = ReadU8(c);
    m_boundId = ReadU16(c);
    m_boundValue = ReadU16(c);
    m_controlId = ReadU16(c);
    c.Skip(2);
    return c;
}

void CMenuControl::SetFocus(bool on)
{
    // IsFocused reads m_focused, so the byte and the state bit are set together.
    m_focused = on ? 1 : 0;
    m_state = static_cast<u8>(on ? (m_state | kFocused) : (m_state & ~kFocused));
}

void CMenuControl::SetChecked(bool on)
{
    m_state = static_cast<u8>(on ? (m_state | kChecked) : (m_state & ~kChecked));
}

void CMenuControl::SetDisabled(bool on)
{
    m_state = static_cast<u8>(on ? (m_state | kDisabled) : (m_state & ~kDisabled));
}

int CMenuControl::StateIndex() const
{
    // Example: a control that is focused and checked gives 1 + 2 = 3, the "both" colour.
    return (IsFocused() ? 1 : 0) + (IsChecked() ? 2 : 0);
}

u8 CMenuControl::StateColour() const
{
    const int state = StateIndex();
    if (m_flags & kOwnColours)
        return m_colours[state];
    // Without a host the colour is 0: bank 0 and blend mode 0.
    return m_host ? m_host->StateColour(state) : 0;
}

u32 CMenuControl::HandleKey(u32 key, SMenuRequest* request)
{
    if (!request || request->depth > CMenuDispatchScope::kMaxDispatchDepth)
        return kActionNone;
    // A disabled control ignores the pointer but still answers keyboard keys.
    if (key == kPointerKey && IsDisabled())
        return kActionNone;
    for (int i = 0; i < kSlotCount; ++i)
    {
        if (m_slots[i].keyCode != key)
            continue;
        // A pointer outside the control only skips this slot, and the search goes on to later
        // slots.
        if (key == kPointerKey)
        {
            if (!m_engine || !HitTest(m_engine->keyMap.pointerX, m_engine->keyMap.pointerY))
                continue;
        }
        else if (m_engine && m_engine->listeners)
            m_engine->listeners->Broadcast(static_cast<i32>(kKeyEvent | m_controlId), static_cast<i32>(key),
                                           0);
        const u32 type = GetAction(i, request);
        // A listener answering 1 consumes the key even though GetAction has already filled the
        // request.
        if (m_listener && m_listener->OnControlEvent(this, m_controlId, static_cast<i32>(type),
                                                     static_cast<i32>(request->param)) == 1)
            return kActionNone;
        return type;
    }
    return kActionNone;
}

u32 CMenuControl::GetAction(int slot, SMenuRequest* request)
{
    if (!request || slot < 0 || slot >= kSlotCount)
        return kActionNone;
    const CKeyAction& action = m_slots[slot];
    // A focus move to a missing control falls through and passes its parameter on unchanged.
    if (action.type == kActionFocus)
    {
        CMenuControl* target = FindMenuControl(m_engine, action.param);
        if (target && target->IsDisabled())
            return MoveFocusPastDisabled(slot, target, request);
    }
    request->type = action.type;
    request->boundId = m_boundId;
    request->boundValue = m_boundValue;
    // Types 0, 6 and 7 leave request->param as it was.
    if (action.type >= kActionFocus && action.type <= kActionInject)
        request->param = action.param;
    if (action.type == kActionCall)
    {
        CMenuControl* target = FindMenuControl(m_engine, action.param);
        // The call runs here rather than in the navigator. The scope counts any key dispatch made
        // inside Call as nested, and it drops the depth again on return.
        if (target && request->depth <= CMenuDispatchScope::kMaxDispatchDepth)
        {
            // A Call that asks controls again counts as a nested dispatch.
            CMenuDispatchScope scope(request);
            target->Call(action.args[0], action.args[1], action.args[2]);
        }
    }
    return action.type;
}

// The first target is disabled: follow each disabled control's own parameter
// of the same slot. A chain can close on itself, so it is walked at most as
// many steps as there are controls; a chain that ends nowhere (or goes round)
// leaves the focus where it is.
u32 CMenuControl::MoveFocusPastDisabled(int slot, CMenuControl* target, SMenuRequest* request)
{
    // Example: with 5 controls and a closed chain A→B→A, the sixth step ends the walk with no
    // target.
    const u32 limit = CountMenuControls(m_engine);
    u32 steps = 0;
    while (target && target->IsDisabled())
    {
        if (++steps > limit)
        {
            target = nullptr;
            break;
        }
        target = FindMenuControl(m_engine, target->Slot(slot).param);
    }
    // Cleared in both outcomes because the focus is moved here directly and the navigator has
    // nothing left to do.
    request->Clear();
    if (!target)
        return kActionNone;
    // Order: this control drops its focus, the host learns the new focus, then the target is
    // focused and told.
    SetFocus(false);
    if (m_host)
        m_host->SetNavigatorFocus(target);
    target->SetFocus(true);
    target->OnFocus();
    return kActionNone;
}

bool CMenuControl::PrepareState(CImage* image)
{
    if (m_flags & kLinked)
    {
        const CMenuControl* linked = FindMenuControl(m_engine, m_linkedId);
        // With kLinkedFocus the linked control's focus is copied, and SetFocus below brings the
        // state bit in line with it.
        if (linked && (m_flags & kLinkedFocus))
            m_focused = linked->IsFocused() ? 1 : 0;
        // A dimmed control returns before the focus and bound value are updated.
        if (linked && (m_flags & kLinkedDims) && !linked->IsFocused())
            return false;
    }
    SetFocus(m_focused != 0);
    if ((m_flags & kBound) && m_engine)
        ShowBoundValue(image, MenuValue(m_engine, m_boundId));
    return true;
}

void CMenuControl::ShowBoundValue(CImage* image, i32 v)
{
    (void)image;
    const i32 type = GetType();
    if (type == kObjectMenuLabel || type == kObjectMenuSprite || type == kObjectHiscoreTable)
        SetChecked(v == m_boundValue);
}

void CMenuControl::ApplyState(CImage* image, i32 unused)
{
    (void)unused;
    // Without an image (the hiscore table draws through its labels) only
    // the state is brought up to date.
    if (!PrepareState(image) || !image)
    {
        // A dimmed control with no image changes nothing.
        if (image)
            image->blend = kLinkedUnfocusedBlend;
        return;
    }
    const u16* scene = m_engine ? m_engine->GetScenePalette() : nullptr;
    // The scene palette serves as both the source of banks and the palette that bank 0 restores.
    image->blend = ApplyColour(image, StateColour(), scene, 256, scene);
}

u8 CMenuControl::ApplyColour(CImage* image, u8 colour, const u16* palette, u32 count, const u16* ownPalette)
{
    // Example: colour 0x1B gives bank 3 and blend mode 3, so 256 − 48 = 208 colours are copied
    // from entry 48.
    const u32 bank = colour >> 3;
    if (bank == 0)
        image->DropPalette(ownPalette);
    else if (palette && bank * kBankColours < count)
        // A copy, not a pointer into the palette: the image's pixel indices
        // may reach past the bank, and a copy keeps them inside the block.
        (void)image->SetPalette(count - bank * kBankColours, palette + bank * kBankColours);
    return static_cast<u8>(colour & 7);
}

CMenuControl* FindMenuControl(CEngine* engine, u32 id)
{
    const CObjectList* list = engine ? engine->GetObjectList() : nullptr;
    if (!list)
        return nullptr;
    for (CGameObject* obj = list->Head(); obj; obj = obj->Next())
    {
        if (!IsMenuControl(obj))
            continue;
        auto* control = static_cast<CMenuControl*>(obj);
        // The first match in list order wins, and leaving controls are skipped.
        if (control->ControlId() == id && !control->IsLeaving())
            return control;
    }
    return nullptr;
}

i32 MenuValue(CEngine* engine, i32 id)
{
    // The settings keep "not chosen" until the player picks a language; the
    // texts meanwhile are in the default one, and that is what the menu shows.
    if (id == kValueLanguage)
        return LanguageInUse(engine);
    // Unlike FindMenuControl, this assumes a non-null engine; a missing value reads as 0.
    return engine->GetValue(id, 0);
}

u32 CountMenuControls(CEngine* engine)
{
    const CObjectList* list = engine ? engine->GetObjectList() : nullptr;
    u32 n = 0;
    for (CGameObject* obj = list ? list->Head() : nullptr; obj; obj = obj->Next())
        n += IsMenuControl(obj) && !static_cast<CMenuControl*>(obj)->IsLeaving() ? 1 : 0;
    return n;
}
