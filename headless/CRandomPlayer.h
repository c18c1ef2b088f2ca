// A restless player for long headless runs. Before each frame it looks at the
// game (the menu, the leave pop-up, the hiscore name entry or play) and picks
// that frame's key events from its own random stream:
// - in play it holds arrows, fire and special for random spans and now and
//   then presses Escape;
// - on the leave pop-up it waits a little and answers, mostly "stay";
// - at the name entry it types a few letters and confirms;
// - in the menu it starts a game again, sometimes after a walk through the
//   pages. It presses a key only when the focused control's action for it is
//   known and harmless (a focus move, a page change, back, or start): it never
//   quits, never sets a value and never rebinds a key.
// The menu is played from the game's state rather than from frame numbers
// because where the focus is after a game depends on the menu's data (pages,
// links, whether focus wraps). The player only reads the game; every event it
// gives the driver can be kept (keepKeys), so the keys played can be saved as
// a key script that replays the same run exactly.
#pragma once

#include <vector>

#include "engine/Types.h"
#include "headless/ReplayCommandLine.h"

class CFrameDriver;
class CGameApp;
class CMenuControl;

class CRandomPlayer
{
public:
    explicit CRandomPlayer(u32 seed);

    // Chooses the key events of the frame the driver runs next and gives
    // them to it.
    void BeforeFrame(CFrameDriver* driver);

    // Every event given so far, in frame order, while keepKeys is set (off by
    // default: a long run that saves no key script keeps no record).
    const std::vector<SScriptedKey>& Keys() const { return m_keys; }
    bool keepKeys = false;
    // Confirm presses on a start item.
    u32 StartsPressed() const { return m_starts; }

    // What a menu key would do on a control, as far as the player cares.
    enum EMenuKey
    {
        kMenuUnsafe,  // quits, sets a value, rebinds, does something unknown, or nothing
        kMenuMove,    // moves the focus
        kMenuPage,    // goes to another page
        kMenuBack,    // back to the page this one was entered from
        kMenuStart,   // starts a game
    };
    static EMenuKey ClassifyMenuKey(const CMenuControl* control, u32 key);

private:
    enum EScene
    {
        kSceneNone,
        kSceneMenu,
        kScenePopup,
        kSceneNameEntry,
        kScenePlay,
    };
    struct SRelease
    {
        u32 frame;
        u32 code;
        bool host;
    };

    static EScene SceneOf(const CGameApp* game);
    void Enter(EScene scene);
    void Menu(CGameApp* game);
    void Popup();
    void NameEntry();
    void Play();

    void Send(u32 code, bool down, bool host = false);
    // Down now, up two frames later.
    void Tap(u32 code, bool host = false);
    void Hold(u32 code);
    void Let(u32 code);
    void LetGoOfAll();
    // Holds one of the keys (or none, code 0) for a random span.
    void Choose(u32* held, const u32* codes, const u32* weights, int count);

    u32 Next();
    u32 Below(u32 n) { return n != 0 ? Next() % n : 0; }
    bool Chance(u32 percent) { return Below(100) < percent; }

    u32 m_state;
    CFrameDriver* m_driver = nullptr;
    u32 m_now = 0;
    EScene m_scene = kSceneNone;
    std::vector<SScriptedKey> m_keys;
    std::vector<SRelease> m_releases;
    bool m_held[32] = {};
    u32 m_starts = 0;

    // Play: the key held on each channel and until when.
    u32 m_horizontal = 0, m_horizontalUntil = 0;
    u32 m_vertical = 0, m_verticalUntil = 0;
    u32 m_fire = 0, m_fireUntil = 0;
    u32 m_special = 0, m_specialUntil = 0;
    // Menu, pop-up and name entry: the frame of the next step.
    u32 m_nextStep = 0;
    u32 m_wander = 0;  // menu steps to take before starting
    bool m_leave = false;
    bool m_toggled = false;
    u32 m_letters = 0;
};
