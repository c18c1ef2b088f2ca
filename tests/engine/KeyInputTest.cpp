#include "engine/CKeyInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/CEventListener.h"
#include "engine/CKeyState.h"
#include "scene/CChoiceDialog.h"
#include "scene/CGameObject.h"
#include "scene/CLevelBase.h"
#include "scene/CScreen.h"

namespace
{
class CLog : public CEventListener
{
public:
    explicit CLog(std::string name) : m_name(std::move(name)) {}
    void OnDown(int key, int x, int y, int) override { Add("D", key, x, y); }
    void OnUp(int key, int x, int y, int) override { Add("U", key, x, y); }
    void OnHostKey(u32 code) override { calls.push_back(m_name + " H" + std::to_string(code)); }
    std::vector<std::string> calls;

private:
    void Add(const char* kind, int key, int x, int y)
    {
        std::string s = m_name + " " + kind + std::to_string(key);
        if (key == kKeyPointerPress || key == kKeyPointerDrag)
            s += "@" + std::to_string(x) + "," + std::to_string(y);
        calls.push_back(s);
    }
    std::string m_name;
};

class CLogLevel : public CLevelBase
{
public:
    explicit CLogLevel(CEngine* engine) : CLevelBase(engine, 0) {}
    void OnDown(int key, int, int, int) override { calls.push_back("level D" + std::to_string(key)); }
    void OnUp(int key, int, int, int) override { calls.push_back("level U" + std::to_string(key)); }
    std::vector<std::string> calls;
};

class CLogPopup : public CGameObject, public CEventListener
{
public:
    explicit CLogPopup(CEngine* engine) : CGameObject(engine) {}
    CEventListener* AsEventListener() override { return this; }
    void OnDown(int key, int, int, int) override { calls.push_back("pop D" + std::to_string(key)); }
    std::vector<std::string> calls;
};

// An engine object whose settings hold a given host key table; it records
// OnKey and what DispatchKeys receives.
class CKeyEngine : public CApplication
{
public:
    CKeyEngine()
    {
        CKeyMap::SetDefaultKeys(table);
        keyState = new CKeyState(this);
    }
    ~CKeyEngine() override
    {
        screen = nullptr;
        level = nullptr;
        popup = nullptr;
    }
    i32 GetValue(i32 id, i32 index) override
    {
        return id == kValueHostKey && index >= 0 && index < 24 ? table[index]
                                                               : CApplication::GetValue(id, index);
    }
    void OnKey(int key) override { announced.push_back(key); }
    void DispatchKeys(CKeyState* state) override { state->Dispatch(&game, 0); }

    u16 table[24];
    std::vector<int> announced;
    CLog game{"game"};
};

// One frame of the host's loop: the tick's key state update, then the
// frame's end. A key pressed before it is held across it.
void RunFrame(CKeyEngine& engine)
{
    engine.keyState->Update();
    engine.keyMap.EndFrame();
}

TEST(KeyInput, BindTakesTheSettingsKeys)
{
    CKeyEngine engine;
    engine.table[kKeyFire] = 0x0D;  // fire moved to Return, shared with confirm
    CKeyMap& map = engine.keyMap;
    map.mode = 1;
    map.isDown[kKeyDigit0 + 5] = 1;
    map.wasDown[kKeyDigit0 + 5] = 1;
    map.Bind(&engine);
    EXPECT_EQ(map.mode, 0u);
    EXPECT_EQ(map.engine, &engine);
    EXPECT_EQ(map.hostKeys[kKeyFire], 0x0D);
    EXPECT_EQ(map.hostKeys[kKeyExit], 0x1B);
    EXPECT_FALSE(map.IsDown(kKeyDigit0 + 5));
    EXPECT_FALSE(map.WasDown(kKeyDigit0 + 5));
}

TEST(KeyInput, OneHostKeyPressesSeveralGameKeys)
{
    CKeyEngine engine;
    engine.table[kKeyFire] = 0x0D;
    engine.keyMap.Bind(&engine);
    CKeyMap& map = engine.keyMap;

    map.OnHostKey(0x0D, true);
    EXPECT_EQ(engine.keyState->Mask(), 0x10u | 0x80u);
    EXPECT_TRUE(map.IsDown(kKeyFire));
    EXPECT_TRUE(map.IsDown(kKeyConfirm));
    EXPECT_EQ(engine.announced, (std::vector<int>{kKeyFire, kKeyConfirm}));
    EXPECT_FALSE(map.WasDown(kKeyFire));
    RunFrame(engine);
    EXPECT_TRUE(map.WasDown(kKeyFire));

    map.OnHostKey(0x0D, false);
    EXPECT_EQ(engine.keyState->Mask(), 0u);
    EXPECT_FALSE(map.IsDown(kKeyFire));
    EXPECT_FALSE(map.IsDown(kKeyConfirm));
    EXPECT_TRUE(map.WasDown(kKeyFire));  // one EndFrame behind
    map.EndFrame();
    EXPECT_FALSE(map.WasDown(kKeyFire));
}

// What a tick reads of a key: a script of the key's host events ('d' down,
// 'u' up) and frames ('|': the tick reads IsDown and WasDown, then the frame
// ends), read back as "<IsDown><WasDown>" per frame. A key that went down
// since the last frame is seen down by the next tick (once, for a quick tap)
// and up by the one after; a key held across a frame is read as before.
TEST(KeyInput, QuickTapsAreSeenForOneTick)
{
    const struct
    {
        const char* script;
        const char* reads;
    } cases[] = {
        {"d|u||", "10 01 00"},       // held through one tick
        {"du||", "10 01"},           // a tap reads the same
        {"d||u||", "10 11 01 00"},   // held through two ticks
        {"dud||u|", "10 11 01"},     // tapped and pressed again: held
        {"d|ud|u|", "10 11 01"},     // let go and pressed again: still held
        {"d|udu||", "10 11 01"},     // let go and tapped: the tap is seen
        {"u|d|", "00 10"},           // a release of nothing
        {"d||du||", "10 11 01 00"},  // held, its press repeated and let go
    };
    for (const auto& c : cases)
    {
        for (const bool host : {true, false})
        {
            CKeyEngine engine;
            CKeyMap& map = engine.keyMap;
            map.Bind(&engine);
            std::string reads;
            for (const char* p = c.script; *p; ++p)
            {
                if (*p == '|')
                {
                    reads += std::string(reads.empty() ? "" : " ") + (map.IsDown(kKeyFire) ? "1" : "0") +
                             (map.WasDown(kKeyFire) ? "1" : "0");
                    map.EndFrame();
                }
                else if (host)
                    map.OnHostKey('Q', *p == 'd');
                else
                    map.OnGameKey(kKeyFire, *p == 'd');
            }
            EXPECT_EQ(reads, c.reads) << c.script << (host ? " by its host key" : " as a game key");
        }
    }
}

// A tap whose release waits for the frame's end is let go at once by a change
// of mode or of screen; it is not let go a second time at the frame's end.
TEST(KeyInput, ModeChangeLetsGoOfATap)
{
    CKeyEngine engine;
    CKeyMap& map = engine.keyMap;
    map.Bind(&engine);
    map.OnHostKey('Q', true);
    map.OnHostKey('Q', false);
    map.SetMode(CKeyInput::kModeTextEntry);
    EXPECT_FALSE(map.IsDown(kKeyFire));
    engine.keyState->Update();  // the key state holds nothing of it
    EXPECT_EQ(engine.keyState->Mask(), 0u);
    map.SetMode(CKeyInput::kModeGameKeys);
    map.OnHostKey('Q', true);  // pressed anew before the frame ends
    map.EndFrame();
    EXPECT_TRUE(map.IsDown(kKeyFire));

    map.OnHostKey('A', true);
    map.OnHostKey('A', false);
    map.Bind(&engine);
    EXPECT_FALSE(map.IsDown(kKeySpecial));
    map.OnHostKey('A', true);
    map.EndFrame();
    EXPECT_TRUE(map.IsDown(kKeySpecial));
}

// A key pressed in the frame the key mode changes is let go with the old
// mode: the listeners of the new one never hear it (Return pressed as the
// hiscore table opens would end the name's entry before a letter).
TEST(KeyInput, AKeyPressedInTheFrameOfAModeChangeIsNotSent)
{
    CKeyEngine engine;
    CKeyMap& map = engine.keyMap;
    map.Bind(&engine);
    map.OnHostKey(0x0D, true);
    map.SetMode(CKeyInput::kModeTextEntry);
    map.OnHostKey(0x0D, false);
    for (int frame = 0; frame < 3; ++frame)
        RunFrame(engine);
    EXPECT_TRUE(engine.game.calls.empty());
    EXPECT_EQ(engine.keyState->Mask(), 0u);
}

TEST(KeyInput, UnboundKeysReachNothing)
{
    CKeyEngine engine;
    engine.keyMap.Bind(&engine);
    CLog raw("raw");
    engine.keyMap.SetListener(&raw);
    engine.keyMap.OnHostKey('Z', true);
    engine.keyMap.OnHostKey('Z', false);
    EXPECT_EQ(engine.keyState->Mask(), 0u);
    EXPECT_TRUE(engine.announced.empty());
    // The raw-key listener still hears the press (and only the press).
    EXPECT_EQ(raw.calls, std::vector<std::string>{"raw H90"});
    engine.keyMap.ClearListener();
    engine.keyMap.OnHostKey('Q', true);
    EXPECT_EQ(raw.calls.size(), 1u);
}

TEST(KeyInput, TextEntry)
{
    CKeyEngine engine;
    engine.keyMap.Bind(&engine);
    CKeyMap& map = engine.keyMap;
    map.SetMode(CKeyInput::kModeTextEntry);
    map.OnHostKey('A', true);
    EXPECT_EQ(engine.keyState->Mask(), kKeyCharBit);
    EXPECT_EQ(engine.keyState->LastChar(), 'A');
    RunFrame(engine);
    map.OnHostKey('A', false);
    EXPECT_EQ(engine.keyState->Mask(), 0u);
    // 'Q' is a letter here, not fire; Escape is the exit key; isDown is left alone.
    map.OnHostKey('Q', true);
    map.OnHostKey(0x1B, true);
    EXPECT_EQ(engine.keyState->Mask(), kKeyCharBit | 0x40u);
    EXPECT_FALSE(map.IsDown(kKeyFire));
    EXPECT_FALSE(map.IsDown(kKeyExit));
    EXPECT_EQ(engine.announced, (std::vector<int>{'A', 'Q', kKeyExit}));
}

TEST(KeyInput, GameKeysAndUnboundInput)
{
    CKeyEngine engine;
    CKeyMap& map = engine.keyMap;
    map.OnGameKey(kKeyPointerPress, true);  // not bound yet: ignored
    EXPECT_EQ(engine.keyState->Mask(), 0u);
    map.Bind(&engine);
    map.OnGameKey(kKeyPointerPress, true);
    EXPECT_TRUE(map.IsDown(kKeyPointerPress));
    EXPECT_EQ(engine.keyState->Mask(), 0x100u);
    map.OnGameKey('x', true);  // a character code sent as a game key
    EXPECT_EQ(engine.keyState->Mask(), 0x100u | kKeyCharBit);
}

// Each frame's changes go to one listener: the menu level, the game's
// DispatchKeys or the pop-up.
TEST(KeyInput, DispatchTarget)
{
    CKeyEngine engine;
    CLogLevel level(&engine);
    CLogPopup popup(&engine);
    CScreen screen;
    screen.viewX = 100;
    screen.viewY = 1000;
    engine.screen = &screen;
    engine.level = &level;
    engine.keyMap.Bind(&engine);
    engine.keyMap.pointerX = 10;
    engine.keyMap.pointerY = 20;
    CKeyState& keys = *engine.keyState;

    engine.inMenu = 1;
    keys.KeyDown(kKeyConfirm);
    keys.KeyDown(kKeyPointerDrag);  // ignored in the menu
    keys.Update();
    keys.Update();
    EXPECT_EQ(level.calls, std::vector<std::string>{"level D13"});

    engine.inMenu = 0;
    keys.KeyDown(kKeyPointerDrag);
    keys.Update();
    keys.Update();
    EXPECT_EQ(engine.game.calls, (std::vector<std::string>{"game D22@110,1020"}));
    EXPECT_EQ(keys.PointerX(), 110);

    engine.popup = &popup;
    keys.KeyUp(kKeyConfirm);
    keys.KeyDown(kKeyPointerPress);
    keys.Update();
    keys.Update();
    EXPECT_EQ(popup.calls, (std::vector<std::string>{"pop D21"}));
    EXPECT_EQ(keys.PointerX(), 10);  // the pop-up works in frame-buffer pixels

    // A pop-up without an input side takes the keys away from everyone.
    CGameObject mute(&engine);
    engine.popup = &mute;
    keys.KeyUp(kKeyPointerPress);
    keys.Update();
    keys.Update();
    EXPECT_EQ(popup.calls.size(), 1u);
    EXPECT_EQ(engine.game.calls.size(), 1u);
    EXPECT_EQ(level.calls.size(), 1u);
}

// The choice dialog is the pop-up that hears keys.
TEST(KeyInput, ChoiceDialogTakesKeys)
{
    CChoiceDialog dialog(nullptr, 0);
    CGameObject& actor = dialog;
    EXPECT_EQ(actor.AsEventListener(), static_cast<CEventListener*>(&dialog));
    CGameObject plain(nullptr);
    EXPECT_EQ(plain.AsEventListener(), nullptr);
}
}  // namespace

// A key held while the key mode changes is let go at the change; otherwise its
// release, mapped by the other mode, would leave it held and swallow the next
// press.
TEST(KeyInput, ModeChangeLetsGoOfHeldKeys)
{
    CKeyEngine engine;
    engine.keyMap.Bind(&engine);
    CKeyMap& map = engine.keyMap;
    CKeyState& state = *engine.keyState;

    map.OnHostKey('Q', true);  // fire held when name entry starts
    RunFrame(engine);
    EXPECT_EQ(state.Mask() & 0x10u, 0x10u);  // the fire bit
    map.SetMode(1);
    EXPECT_EQ(state.Mask(), 0u);
    EXPECT_FALSE(map.IsDown(kKeyFire));
    map.OnHostKey('Q', false);  // arrives as the character 'Q'
    map.SetMode(0);
    map.OnHostKey('Q', true);
    EXPECT_EQ(state.Mask() & 0x10u, 0x10u);  // the fire bit
    RunFrame(engine);
    map.OnHostKey('Q', false);

    map.SetMode(1);
    map.OnHostKey('A', true);  // a letter held when name entry ends
    RunFrame(engine);
    EXPECT_EQ(state.Mask(), kKeyCharBit);
    map.SetMode(0);
    EXPECT_EQ(state.Mask(), 0u);
    map.OnHostKey('A', false);  // arrives as the special-weapon key
    map.SetMode(1);
    map.OnHostKey('B', true);
    EXPECT_EQ(state.Mask(), kKeyCharBit);
    EXPECT_EQ(state.LastChar(), 'B');

    map.SetMode(1);  // no change: nothing is let go
    EXPECT_EQ(state.Mask(), kKeyCharBit);
}

// A new screen binds the keys again and returns to game keys: a letter held
// in text entry is let go then, or its release, arriving as a game key, would
// leave the character bit set.
TEST(KeyInput, BindLetsGoOfKeysHeldInTextEntry)
{
    CKeyEngine engine;
    engine.keyMap.Bind(&engine);
    CKeyMap& map = engine.keyMap;
    CKeyState& state = *engine.keyState;

    map.SetMode(CKeyInput::kModeTextEntry);
    map.OnHostKey('A', true);
    RunFrame(engine);
    EXPECT_EQ(state.Mask(), kKeyCharBit);
    map.Bind(&engine);  // the screen changes while 'A' is held
    EXPECT_EQ(map.mode, CKeyInput::kModeGameKeys);
    EXPECT_EQ(state.Mask(), 0u);
    EXPECT_EQ(state.LastChar(), 'A');
    map.OnHostKey('A', false);  // arrives as the special-weapon key
    EXPECT_EQ(state.Mask(), 0u);

    // In game keys nothing is let go: a key held across the screen change
    // stays held in the key state until its release.
    map.OnHostKey('Q', true);
    RunFrame(engine);
    map.Bind(&engine);
    EXPECT_EQ(state.Mask(), 0x10u);  // the fire bit
    map.OnHostKey('Q', false);
    EXPECT_EQ(state.Mask(), 0u);
}
