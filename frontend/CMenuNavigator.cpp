/*
 * Handles input for one menu page and turns each control's answer into an action. OnDown drops
 * every event while a transition runs. It tries a pointer press or drag on the controls under the
 * pointer first, and otherwise hands the key to the focused control, whose HandleKey fills
 * m_request for Dispatch to read. A page change, the start of a game, quitting and going back are
 * only recorded by RequestTransition. The next Update plays the out-transition, and the Update
 * after it stops running calls CarryOut. OnPointer and a forward action swap m_focus for the
 * length of one dispatch so that flags and values come from the control that acted.
 */
#include "frontend/CMenuNavigator.h"

#include "app/CApplication.h"
#include "audio/CSoundManager.h"
#include "audio/GameSound.h"
#include "frontend/CMenuPage.h"
#include "frontend/GameFlow.h"
#include "graphics/CTransition.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"

namespace
{
// Keys 14 to 17 and the pointer press play the move sound in OnKey; every other key plays the
// select sound.
constexpr u32 kFirstMoveKey = 14, kLastMoveKey = 17;

bool IsMenuControl(const CGameObject* obj)
{
    return obj->IsKindOf(CMenuControl::kKind) == 1;
}

// A value step taken in 16 bits, as the values are kept.
i32 Wrap16(i32 v)
{
    // Example: 32767 + 1 = 32768, which as u16 is 0x8000 and as i16 is -32768, so a value stepped
    // past the top comes back at the bottom.
    return static_cast<i16>(static_cast<u16>(v));
}
}  // namespace

CMenuNavigator::CMenuNavigator(CEngine* engine, CMenuPage* page) : CGameObject(engine), m_page(page) {}

CApplication* CMenuNavigator::App() const
{
    // Pages and their navigators are made only by the application.
    return static_cast<CApplication*>(m_engine);
}

bool CMenuNavigator::TransitionBusy() const
{
    return m_engine && m_engine->transition && m_engine->transition->IsRunning();
}

void CMenuNavigator::OnDown(int key, int x, int y, int player)
{
    (void)x;
    (void)y;
    (void)player;
    // Dropping input here means no key can act on a page that is being left.
    if (TransitionBusy())
        return;
    const u32 k = static_cast<u32>(key);
    if (k == kPointerPress || k == kPointerDrag)
    {
        // A pointer press that no control under the pointer accepts falls through to OnKey as key
        // 21 for the focused control.
        if (OnPointer())
            return;
        // In the menu a drag acts only through the controls it is over.
        if (k == kPointerDrag && m_engine && m_engine->inMenu)
            return;
    }
    (void)OnKey(k);
}

bool CMenuNavigator::OnKey(u32 key)
{
    // With no focus, for example after ForgetControls, the key is ignored and no sound plays.
    if (!m_focus)
        return false;
    const bool move = (key >= kFirstMoveKey && key <= kLastMoveKey) || key == kPointerPress;
    // The sound plays before the control is asked, so a key the control ignores still sounds.
    PlayGameSound(m_engine, move ? kSoundMove : kSoundSelect, kSoundPriority);
    // A forward or an injected key comes back here from inside the dispatch;
    // the scope counts the depth, past which every control answers 0.
    CMenuDispatchScope scope(&m_request);
    // Dispatch reads the action type from m_request, not from this return value.
    const u32 type = m_focus->HandleKey(key, &m_request);
    if (type != CMenuControl::kActionNone)
        (void)Dispatch(m_focus, key);
    return type != CMenuControl::kActionNone;
}

bool CMenuNavigator::OnPointer()
{
    const CObjectList* list = m_engine ? m_engine->GetObjectList() : nullptr;
    if (!list)
        return false;
    CMenuDispatchScope scope(&m_request);
    const i32 px = m_engine->keyMap.pointerX, py = m_engine->keyMap.pointerY;
    CMenuControl* hit = nullptr;
    // The walk stops at the first control that both contains the pointer and accepts the press, so
    // list order decides between overlapping controls.
    for (CGameObject* obj = list->Head(); obj && !hit; obj = obj->Next())
    {
        if (!IsMenuControl(obj))
            continue;
        auto* control = static_cast<CMenuControl*>(obj);
        if (control->HitTest(px, py) &&
            control->HandleKey(kPointerPress, &m_request) != CMenuControl::kActionNone)
            hit = control;
    }
    if (!hit)
        return false;
    // The hit control is the focus only while Dispatch runs, so commands and SetControlValue use
    // its flags and values. The old focus comes back before MoveFocus, so that control is the one
    // that gets OnBlur.
    CMenuControl* saved = m_focus;
    m_focus = hit;
    (void)Dispatch(hit, kPointerPress);
    m_focus = saved;
    if (!hit->ActsWithoutFocus())
        MoveFocus(hit);
    // OnKey is not called for a handled pointer press, so this is the only sound it makes.
    PlayGameSound(m_engine, kSoundSelect, kSoundPriority);
    return true;
}

void CMenuNavigator::MoveFocus(CMenuControl* to)
{
    // The old focus is blurred before the new one is focused; to must not be null.
    if (m_focus)
    {
        m_focus->SetFocus(false);
        m_focus->OnBlur();
    }
    m_focus = to;
    to->SetFocus(true);
    to->OnFocus();
}

void CMenuNavigator::ForgetControl(const CMenuControl* control)
{
    if (!control)
        return;
    if (m_focus == control)
        m_focus = nullptr;
    if (m_target == control)
        m_target = nullptr;
}

void CMenuNavigator::ForgetControls()
{
    m_focus = nullptr;
    m_target = nullptr;
    m_waiting = 0;
    m_pending = kPendingNone;
    m_startTransition = 0;
}

void CMenuNavigator::SetControlValue() const
{
    if (m_focus && m_engine)
        m_engine->SetValue(m_focus->ValueToSetId(), m_focus->ValueToSet(), -1);
}

void CMenuNavigator::RequestTransition(u8 effect, u32 param, u8 pending)
{
    // CarryOut gives the focus to this control once the transition has finished.
    m_target = m_focus;
    m_effect = effect;
    m_effectParam = param;
    // Nothing starts here; the next Update starts the transition. A later request in the same
    // frame overwrites every field, so the last request wins.
    m_startTransition = 1;
    m_pending = pending;
}

u32 CMenuNavigator::Dispatch(CMenuControl* control, u32 key)
{
    (void)control;
    // The control argument is unused; the type comes from m_request and the flags from the current
    // focus.
    const u32 type = m_request.type;
    const u16 flags = m_focus ? m_focus->Flags() : 0;
    switch (type)
    {
    case CMenuControl::kActionFocus:
    {
        // An unknown control id does nothing and the focus stays where it was.
        CMenuControl* to = FindMenuControl(m_engine, m_request.param);
        if (!to)
            break;
        if (flags & CMenuControl::kSetOnFocusMove)
            SetControlValue();
        MoveFocus(to);
        break;
    }
    case CMenuControl::kActionPage:
    {
        if (flags & CMenuControl::kSetOnPageChange)
            SetControlValue();
        CScreen* screen = m_engine ? m_engine->screen : nullptr;
        // A page id that names no CMenuPage does nothing more, though the value may already have
        // been set above.
        auto* target =
            screen ? dynamic_cast<CMenuPage*>(screen->FindLevel(static_cast<int>(m_request.param))) : nullptr;
        if (!target)
            break;
        // Command 9 on the target page then comes back to this page.
        target->SetBackLink(m_page);
        m_pendingPageId = m_request.param;
        RequestTransition(target->Effect(), target->EffectParam(), kPendingPage);
        break;
    }
    case CMenuControl::kActionCommand:
        RunCommand(m_request.param);
        break;
    case CMenuControl::kActionForward:
    {
        CMenuControl* to = FindMenuControl(m_engine, m_request.param);
        if (!to)
            break;
        // The key goes through OnKey again with the other control as the focus, which plays a
        // second sound and nests a dispatch scope. The original focus is restored afterwards.
        CMenuControl* saved = m_focus;
        m_focus = to;
        (void)OnKey(key);
        m_focus = saved;
        break;
    }
    case CMenuControl::kActionInject:
        // Only the low byte of the parameter is used as the key code; it is sent with the pointer
        // position and player 0.
        if (m_engine && m_engine->level)
            m_engine->level->OnDown(static_cast<int>(m_request.param & 0xFF), m_engine->keyMap.pointerX,
                                    m_engine->keyMap.pointerY, 0);
        break;
    default:
        break;
    }
    // The type is returned even when the action found nothing to act on.
    return type;
}

void CMenuNavigator::RunCommand(u32 command)
{
    // OnActivate runs before any value is set.
    if (m_focus)
        m_focus->OnActivate();
    const u16 flags = m_focus ? m_focus->Flags() : 0;
    // Only the commands there are (0 to 10) set the control's value.
    if ((flags & CMenuControl::kSetOnCommand) && command <= kCommandLast)
        SetControlValue();
    // A control with both kSetOnCommand and kSetOnPageChange sets its value twice on start.
    if (command == kCommandStart && (flags & CMenuControl::kSetOnPageChange))
        SetControlValue();
    // boundId names the value to change and boundValue is the step or the new value; for example,
    // value 5, step 3 and command 2 give 8.
    const i32 id = m_request.boundId;
    const i32 step = static_cast<i32>(m_request.boundValue);
    switch (command)
    {
    case kCommandStart:
        // Start and quit always use transition type 1 with parameter 0, whatever the page's own
        // effect.
        RequestTransition(1, 0, kPendingStart);
        break;
    case kCommandQuit:
        RequestTransition(1, 0, kPendingQuit);
        break;
    case kCommandValueUp:
        m_engine->SetValue(id, Wrap16(MenuValue(m_engine, id) + step), -1);
        break;
    case kCommandValueDown:
        m_engine->SetValue(id, Wrap16(MenuValue(m_engine, id) - step), -1);
        break;
    case kCommandSetValue:
        m_engine->SetValue(id, step, -1);
        break;
    case kCommandRenewHeap:
        // Unlike the other page-leaving commands, this takes effect at once, without waiting for a
        // transition.
        m_engine->SetTransitionCode(kTransitionRenewHeap);
        break;
    case kCommandBack:
        // A page with no back link ignores the back command.
        if (CMenuPage* back = m_page ? m_page->BackLink() : nullptr)
            RequestTransition(back->Effect(), back->EffectParam(), kPendingBack);
        break;
    default:
        break;
    }
}

void CMenuNavigator::StartTransition() const
{
    CTransition* transition = m_engine ? m_engine->transition : nullptr;
    if (!transition)
        return;
    // Effect 0 or above 4 plays nothing. TransitionBusy is then false on the next Update, so the
    // pending change is carried out one frame later.
    if (m_effect >= 1 && m_effect <= 3)
        transition->PlayOut(m_effect, kEffectFrames, 0, 0);
    else if (m_effect == 4)
        transition->PlayOut(kColourFade, kEffectFrames, 0, m_effectParam);
}

void CMenuNavigator::CarryOut()
{
    // Clearing the pending kind before acting means the same change is never carried out twice.
    const u8 pending = m_pending;
    m_pending = kPendingNone;
    switch (pending)
    {
    case kPendingStart:
        if (m_engine->sound)
            m_engine->sound->MusicControl(0, 0, -1);
        if (m_page)
            m_page->UpdateLists();
        if (m_engine->screen)
            m_engine->screen->SetResultCode();
        break;
    case kPendingQuit:
        // Quitting only sets the engine's quit code here.
        m_engine->quitCode = kQuitMenu;
        break;
    case kPendingPage:
    case kPendingBack:
    {
        // Unlike MoveFocus, this changes only the focus flags; OnBlur and OnFocus are not called.
        if (m_focus)
            m_focus->SetFocus(false);
        if (m_target)
            m_target->SetFocus(true);
        m_focus = m_target;
        // A page change goes by id through SwitchLevel, while going back goes straight to the
        // back-link page.
        if (pending == kPendingPage)
            App()->SwitchLevel(static_cast<int>(m_pendingPageId));
        else if (m_page && m_page->BackLink())
            App()->SetLevel(m_page->BackLink());
        break;
    }
    default:
        break;
    }
}

void CMenuNavigator::Update()
{
    // The frame count goes up even without an engine; Reset sets it to zero.
    ++m_frames;
    if (!m_engine)
        return;
    // While waiting, nothing else runs: the countdown pauses and no new transition starts.
    if (m_waiting)
    {
        if (TransitionBusy())
            return;
        m_waiting = 0;
        CarryOut();
        return;
    }
    // The countdown comes from the page's auto-advance time, and 0 means none. For example, 300
    // fires on the 300th Update that is not spent waiting. It acts only when the page's first key
    // action is a page change.
    if (m_countdown != 0 && --m_countdown == 0 && m_page)
    {
        const CKeyAction& first = m_page->KeyAction(0);
        CScreen* screen = m_engine->screen;
        auto* target = first.type == CMenuControl::kActionPage && screen
                           ? dynamic_cast<CMenuPage*>(screen->FindLevel(static_cast<int>(first.param)))
                           : nullptr;
        if (target)
        {
            m_request.param = first.param;
            m_pendingPageId = first.param;
            RequestTransition(target->Effect(), target->EffectParam(), kPendingPage);
        }
    }
    // A countdown request is started in the same Update it was made. m_waiting set here makes the
    // following Updates wait for the transition.
    if (m_startTransition)
    {
        m_waiting = 1;
        StartTransition();
        m_startTransition = 0;
    }
}
