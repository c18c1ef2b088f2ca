/*
 * Picks each frame's key events from a private xorshift stream and gives them to a CFrameDriver.
 * BeforeFrame first sends the releases of taps that are due, then works out the scene. A change of
 * scene lets go of held keys and sets that scene's pacing before the scene's handler picks events.
 * Every event goes through Send, which stamps it with the current frame and can keep a copy.
 */
#include "headless/CRandomPlayer.h"

#include "engine/CKeyInput.h"
#include "engine/CKeyState.h"
#include "frontend/CGameApp.h"
#include "frontend/CGameKeysList.h"
#include "frontend/CMenuControl.h"
#include "frontend/CMenuNavigator.h"
#include "frontend/CMenuPage.h"
#include "graphics/CTransition.h"
#include "headless/CFrameDriver.h"
#include "scene/CObjectList.h"

namespace
{
constexpr u32 kTapFrames = 2;
// On average one Escape in this many frames of play.
constexpr u32 kEscapeOdds = 900;
constexpr u32 kLetterCodes = 26;  // host codes 'A'..'Z'
// Keys the player tries in the menu.
constexpr u32 kMenuKeys[] = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyConfirm, kKeyExit};

bool IsMenuControl(const CGameObject* obj)
{
    return obj->IsKindOf(CMenuControl::kKind) == 1;
}
}  // namespace

CRandomPlayer::CRandomPlayer(u32 seed) : m_state(seed * 2654435761u ^ 0x9E3779B9u)
{
    // xorshift32 never leaves state 0, so a mixed seed that comes out as 0 is replaced by 1.
    if (m_state == 0)
        m_state = 1;
}

// xorshift32: a stream of its own, so the game's random streams are never
// touched by the player.
u32 CRandomPlayer::Next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

CRandomPlayer::EMenuKey CRandomPlayer::ClassifyMenuKey(const CMenuControl* control, u32 key)
{
    if (!control)
        return kMenuUnsafe;
    // Confirm on a key list waits for a host key to bind.
    if (key == kKeyConfirm && dynamic_cast<const CKeyBindingList*>(control))
        return kMenuUnsafe;
    const u16 flags = control->Flags();
    // The first slot bound to the key decides the result; a key that is in no slot is unsafe.
    for (int i = 0; i < CMenuControl::kSlotCount; ++i)
    {
        const CKeyAction& action = control->Slot(i);
        if (action.keyCode != key)
            continue;
        switch (action.type)
        {
        case CMenuControl::kActionFocus:
            // Focus moves and page changes count as harmless only when the control sets no value
            // on them.
            return (flags & CMenuControl::kSetOnFocusMove) ? kMenuUnsafe : kMenuMove;
        case CMenuControl::kActionPage:
            return (flags & CMenuControl::kSetOnPageChange) ? kMenuUnsafe : kMenuPage;
        case CMenuControl::kActionCommand:
            // Start is allowed whatever the flags are; back is allowed only when the command sets
            // no value.
            if (action.param == CMenuNavigator::kCommandStart)
                return kMenuStart;
            if (action.param == CMenuNavigator::kCommandBack && !(flags & CMenuControl::kSetOnCommand))
                return kMenuBack;
            return kMenuUnsafe;
        default:
            return kMenuUnsafe;
        }
    }
    return kMenuUnsafe;
}

CRandomPlayer::EScene CRandomPlayer::SceneOf(const CGameApp* game)
{
    // The checks run in order: the menu wins over a pop-up, and a pop-up wins over name entry.
    if (game->inMenu)
        return kSceneMenu;
    if (game->popup)
        return kScenePopup;
    if (game->keyMap.mode == CKeyInput::kModeTextEntry)
        return kSceneNameEntry;
    return kScenePlay;
}

void CRandomPlayer::BeforeFrame(CFrameDriver* driver)
{
    CGameApp* game = driver ? driver->Game() : nullptr;
    if (!game)
        return;
    m_driver = driver;
    m_now = driver->Frame();
    // Taps let go first, so a key tapped again in this frame goes down anew.
    for (size_t i = 0; i < m_releases.size();)
    {
        // A release is sent once its frame is reached or passed. After an erase, i stays put so
        // the element moved into slot i is checked too.
        if (m_releases[i].frame <= m_now)
        {
            Send(m_releases[i].code, false, m_releases[i].host);
            m_releases.erase(m_releases.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
            ++i;
    }
    const EScene scene = SceneOf(game);
    if (scene != m_scene)
        Enter(scene);
    switch (scene)
    {
    case kSceneMenu:
        Menu(game);
        break;
    case kScenePopup:
        Popup();
        break;
    case kSceneNameEntry:
        NameEntry();
        break;
    case kScenePlay:
        Play();
        break;
    default:
        break;
    }
}

void CRandomPlayer::Enter(EScene scene)
{
    // Keys held in play would otherwise be pressed into the next scene.
    LetGoOfAll();
    m_scene = scene;
    m_toggled = false;
    switch (scene)
    {
    case kSceneMenu:
        // Now and then a walk through the menu before the next game.
        m_wander = Chance(35) ? 1 + Below(8) : 0;
        // The first step comes 10 to 69 frames on, since Below(60) gives 0 to 59.
        m_nextStep = m_now + 10 + Below(60);
        break;
    case kScenePopup:
        m_leave = Chance(40);
        m_nextStep = m_now + 8 + Below(50);
        break;
    case kSceneNameEntry:
        m_letters = Below(10);
        m_nextStep = m_now + 20 + Below(40);
        break;
    case kScenePlay:
        // Every channel is due now, so the first frame of play chooses keys for all four channels.
        m_horizontalUntil = m_verticalUntil = m_fireUntil = m_specialUntil = m_now;
        break;
    default:
        break;
    }
}

void CRandomPlayer::Menu(CGameApp* game)
{
    if (m_now < m_nextStep)
        return;
    auto* page = dynamic_cast<CMenuPage*>(game->level);
    const CMenuNavigator* navigator = page ? page->Navigator() : nullptr;
    // A page change or the start of a game is under way: keys would be lost.
    if (!navigator || navigator->Waiting() || navigator->PendingKind() != CMenuNavigator::kPendingNone ||
        navigator->TransitionRequested() || (game->transition && game->transition->IsRunning()))
        return;
    const CMenuControl* focus = navigator->Focus();
    if (!focus)
        return;
    // The next step comes 4 to 23 frames on. This is set before the start check, so a start press
    // is followed by a pause too.
    m_nextStep = m_now + 4 + Below(20);
    if (m_wander == 0 && ClassifyMenuKey(focus, kKeyConfirm) == kMenuStart)
    {
        ++m_starts;
        Tap(kKeyConfirm);
        return;
    }

    // Is there a start item on this page to look for?
    bool pageHasStart = false;
    if (const CObjectList* list = game->GetObjectList())
        for (CGameObject* obj = list->Head(); obj && !pageHasStart; obj = obj->Next())
            pageHasStart = IsMenuControl(obj) &&
                           ClassifyMenuKey(static_cast<const CMenuControl*>(obj), kKeyConfirm) == kMenuStart;

    // Each array has six slots, at most one per key in kMenuKeys.
    u32 any[6], moves[6], leaves[6];
    u32 anyCount = 0, moveCount = 0, leaveCount = 0;
    for (u32 key : kMenuKeys)
    {
        const EMenuKey kind = ClassifyMenuKey(focus, key);
        // Start is left out here; it is pressed only by the check above, once wandering is over.
        if (kind == kMenuUnsafe || kind == kMenuStart)
            continue;
        any[anyCount++] = key;
        if (kind == kMenuMove)
            moves[moveCount++] = key;
        else
            leaves[leaveCount++] = key;
    }
    if (anyCount == 0)
        return;
    u32 key = any[Below(anyCount)];
    // While wandering, the random key stands. After that the focus is steered: a move if a start
    // item exists, otherwise half the time a page change or back.
    if (m_wander > 0)
        --m_wander;
    else if (pageHasStart && moveCount > 0)
        key = moves[Below(moveCount)];  // walk the focus to the start item
    else if (!pageHasStart && leaveCount > 0 && Chance(50))
        key = leaves[Below(leaveCount)];  // on to another page to find one
    Tap(key);
}

void CRandomPlayer::Popup()
{
    if (m_now < m_nextStep)
        return;
    if (m_leave && !m_toggled)
    {
        // The pop-up opens on "stay"; one move selects "leave".
        Tap(Chance(50) ? kKeyLeft : kKeyRight);
        m_toggled = true;
        m_nextStep = m_now + 4 + Below(20);
        return;
    }
    // Both confirm and fire are tried as the answer. With m_leave false, the untouched "stay" is
    // what gets answered.
    Tap(Chance(50) ? kKeyConfirm : kKeyFire);
    m_nextStep = m_now + 30;
}

void CRandomPlayer::NameEntry()
{
    if (m_now < m_nextStep)
        return;
    if (m_letters > 0)
    {
        --m_letters;
        // About 15 times in 100 a step presses delete; otherwise it sends a letter as a host key.
        if (Chance(15))
            Tap(kKeyDelete);
        else
            Tap('A' + Below(kLetterCodes), true);
        m_nextStep = m_now + 3 + Below(12);
        return;
    }
    // After the letters, the player confirms. Below(10) can give 0, in which case it confirms
    // straight away.
    Tap(kKeyConfirm);
    m_nextStep = m_now + 30;
}

void CRandomPlayer::Play()
{
    static constexpr u32 kHorizontal[] = {0, kKeyLeft, kKeyRight};
    static constexpr u32 kHorizontalWeights[] = {34, 33, 33};
    static constexpr u32 kVertical[] = {0, kKeyUp, kKeyDown};
    static constexpr u32 kVerticalWeights[] = {35, 45, 20};
    static constexpr u32 kFire[] = {0, kKeyFire};
    static constexpr u32 kFireWeights[] = {35, 65};
    static constexpr u32 kSpecial[] = {0, kKeySpecial};
    static constexpr u32 kSpecialWeights[] = {75, 25};
    // Each key group holds its choice until its time is up, then chooses
    // again and holds the new choice for `least` frames and a random while.
    auto hold =
        [&](u32* held, u32* until, const u32* codes, const u32* weights, int count, u32 least, u32 spread)
    {
        if (m_now < *until)
            return;
        Choose(held, codes, weights, count);
        *until = m_now + least + Below(spread);
    };
    // Example: the vertical weights 35, 45 and 20 mean no key 35%, up 45% and down 20% of the
    // time. Fire is chosen 65% of the time and special 25%.
    hold(&m_horizontal, &m_horizontalUntil, kHorizontal, kHorizontalWeights, 3, 4, 80);
    hold(&m_vertical, &m_verticalUntil, kVertical, kVerticalWeights, 3, 4, 80);
    hold(&m_fire, &m_fireUntil, kFire, kFireWeights, 2, 10, 120);
    hold(&m_special, &m_specialUntil, kSpecial, kSpecialWeights, 2, 5, 60);
    if (Below(kEscapeOdds) == 0)
        Tap(kKeyExit);
}

void CRandomPlayer::Choose(u32* held, const u32* codes, const u32* weights, int count)
{
    u32 total = 0;
    for (int i = 0; i < count; ++i)
        total += weights[i];
    u32 pick = Below(total);
    // The weights are subtracted from pick in turn. With weights 35, 45 and 20, a pick of 50
    // passes the first (50 - 35 = 15) and stops on the second. The last entry takes whatever is
    // left.
    int chosen = 0;
    while (chosen < count - 1 && pick >= weights[chosen])
        pick -= weights[chosen++];
    const u32 code = codes[chosen];
    // Choosing the key already held sends nothing, so that key stays down without a new press.
    if (code == *held)
        return;
    if (*held != 0)
        Let(*held);
    if (code != 0)
        Hold(code);
    *held = code;
}

void CRandomPlayer::Send(u32 code, bool down, bool host)
{
    // The event is stamped with m_now, the frame the driver runs next, so DeliverKeys hands it
    // over before that frame's tick.
    const SScriptedKey key{m_now, down, host, code};
    m_driver->AddKey(key);
    if (keepKeys)
        m_keys.push_back(key);
}

void CRandomPlayer::Tap(u32 code, bool host)
{
    Send(code, true, host);
    m_releases.push_back({m_now + kTapFrames, code, host});
}

void CRandomPlayer::Hold(u32 code)
{
    Send(code, true);
    // For codes 0 to 31, the game-key range ParseKeyScript accepts, code & 31 is the code itself.
    m_held[code & 31] = true;
}

void CRandomPlayer::Let(u32 code)
{
    Send(code, false);
    m_held[code & 31] = false;
}

void CRandomPlayer::LetGoOfAll()
{
    for (u32 code = 0; code < 32; ++code)
        if (m_held[code])
            Let(code);
    // Ups are sent only for held play keys; taps still release on their own frame. Clearing the
    // channels makes the next Choose send a fresh down, even for the same key.
    m_horizontal = m_vertical = m_fire = m_special = 0;
}
