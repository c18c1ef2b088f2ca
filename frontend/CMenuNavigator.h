// The menu navigator: each menu page owns one. It receives the page's key and
// pointer events, keeps the keyboard focus (one menu control of the page),
// plays the move and select sounds, asks the focused control what a key means
// (an action request, SMenuRequest) and carries the action out: moving the
// focus, going to another page, starting a game, quitting, changing one of
// the application's values. Page changes, the start of a game and quitting
// wait for the screen transition (an out-transition of the page's effect) to
// finish before they happen.
//
// Action types: 1 move the focus (control id), 2 go to page (page id),
// 3 command (below), 4 forward the key (control id), 5 inject a key into
// the page (game key code), 7 call a control (done by GetAction), 0 and 6
// nothing.
// Commands: 0 start a game, 1 quit, 2 value up, 3 value down, 4 set value,
// 5 renew the heap and return to the menu, 9 back to the page's back link;
// 6, 7, 8 and 10 nothing more.
// Page effects: 0 none, 1..3 that transition type, 4 the fade to a colour
// (type 13) with the page's parameter; 16 frames each.
#pragma once

#include "engine/CEventListener.h"
#include "frontend/CMenuControl.h"
#include "scene/CGameObject.h"

class CApplication;
class CMenuPage;

class CMenuNavigator : public CGameObject, public CEventListener
{
public:
    static constexpr u32 kPointerPress = 21;
    static constexpr u32 kPointerDrag = 22;
    static constexpr u32 kSoundPriority = 3;
    static constexpr int kEffectFrames = 16;
    static constexpr int kColourFade = 13;  // the transition type of effect 4

    enum Pending : u8
    {
        kPendingNone = 0,
        kPendingStart = 1,
        kPendingQuit = 2,
        kPendingPage = 3,
        kPendingBack = 4,
    };
    enum Command : u32
    {
        kCommandStart = 0,
        kCommandQuit = 1,
        kCommandValueUp = 2,
        kCommandValueDown = 3,
        kCommandSetValue = 4,
        kCommandRenewHeap = 5,
        kCommandBack = 9,
        kCommandLast = 10,
    };

    CMenuNavigator(CEngine* engine, CMenuPage* page);

    // Every key-down and pointer event of the page.
    void OnDown(int key, int x, int y, int player) override;
    bool OnKey(u32 key);
    bool OnPointer();
    u32 Dispatch(CMenuControl* control, u32 key);

    void Update() override;
    void Reset() override { m_frames = 0; }
    i32 GetType() const override { return kObjectMenuNavigator; }
    CEventListener* AsEventListener() override { return this; }

    CMenuControl* Focus() const { return m_focus; }
    void SetFocusControl(CMenuControl* control) { m_focus = control; }
    CMenuControl* TargetFocus() const { return m_target; }
    // control ends while its page stays: the navigator keeps no pointer to
    // it, neither as the focus nor as the control that takes the focus when
    // a pending change is carried out.
    void ForgetControl(const CMenuControl* control);
    // The page is left: its controls go, and with them the focus and the
    // target; a change still pending goes too, so that entering the page
    // again does not carry it out.
    void ForgetControls();
    void SetCountdown(u32 frames) { m_countdown = frames; }
    u32 Countdown() const { return m_countdown; }
    bool Waiting() const { return m_waiting != 0; }
    u8 PendingKind() const { return m_pending; }
    bool TransitionRequested() const { return m_startTransition != 0; }
    u8 Effect() const { return m_effect; }
    u32 EffectParam() const { return m_effectParam; }
    const SMenuRequest& Request() const { return m_request; }

private:
    // A transition runs with more than one frame left: input waits.
    bool TransitionBusy() const;
    // SetValue (value-to-set id, value to set) of the focus.
    void SetControlValue() const;
    void MoveFocus(CMenuControl* to);
    void RunCommand(u32 command);
    void RequestTransition(u8 effect, u32 param, u8 pending);
    void StartTransition() const;
    void CarryOut();
    CApplication* App() const;

    CMenuPage* m_page;
    u32 m_countdown = 0;
    CMenuControl* m_focus = nullptr;
    CMenuControl* m_target = nullptr;
    u8 m_waiting = 0;
    u8 m_pending = kPendingNone;
    u8 m_startTransition = 0;
    u8 m_effect = 0;
    u32 m_effectParam = 0;
    // The page id a pending page change goes to: kept apart from the
    // request, which later events may fill again before the change happens.
    u32 m_pendingPageId = 0;
    u32 m_frames = 0;
    SMenuRequest m_request;
};
