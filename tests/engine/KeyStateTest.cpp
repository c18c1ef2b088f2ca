#include "engine/CKeyState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CEventListener.h"

namespace
{
// Writes every call it gets into a shared log: "<update>:<who> D<key>" and,
// for the pointer keys, "@x,y".
class CRecordingListener : public CEventListener
{
public:
    CRecordingListener(const char* name, std::string* log, const int* update)
        : m_name(name), m_log(log), m_update(update)
    {
    }
    void OnDown(int key, int x, int y, int player) override { Note('D', key, x, y, player); }
    void OnUp(int key, int x, int y, int player) override { Note('U', key, x, y, player); }

private:
    void Note(char kind, int key, int x, int y, int player)
    {
        *m_log += " " + std::to_string(*m_update) + ":" + m_name + " " + kind + std::to_string(key);
        if (key == kKeyPointerPress || key == kKeyPointerDrag)
            *m_log += "@" + std::to_string(x) + "," + std::to_string(y);
        if (player != 0)
            *m_log += "!player" + std::to_string(player);
    }
    const char* m_name;
    std::string* m_log;
    const int* m_update;
};

// The key state with the engine's side replaced: the menu and pop-up flags,
// the host pointer and the view origin are set by the test, OnKey is logged
// with whether the key's bit was already set, and each frame's dispatch goes
// to the listener the engine would pick.
class CKeyStateProbe : public CKeyState
{
public:
    CKeyStateProbe()
        : CKeyState(nullptr), menu("menu", &log, &updates), game("game", &log, &updates),
          pop("pop", &log, &updates)
    {
    }

    bool inMenu = false, popupOpen = false, hasScreen = true;
    i32 hostX = 10, hostY = 20, viewX = 100, viewY = 1000;
    int updates = 0;
    std::string log;
    CRecordingListener menu, game, pop;

    void Step()
    {
        ++updates;
        Update();
    }

protected:
    void AnnounceKey(int key) override
    {
        log += " K" + std::to_string(key) + ((Mask() & KeyMask(key)) ? "/set" : "/clear");
    }
    bool PointerKeysFrozen() const override { return inMenu || popupOpen; }
    bool HostPointer(i32* x, i32* y) const override
    {
        if (!hasScreen)
            return false;
        const bool frozen = PointerKeysFrozen();
        *x = hostX + (frozen ? 0 : viewX);
        *y = hostY + (frozen ? 0 : viewY);
        return true;
    }
    void DispatchFrame() override
    {
        if (inMenu)
            Dispatch(const_cast<CRecordingListener*>(&menu), 0);
        else if (!popupOpen)
            Dispatch(const_cast<CRecordingListener*>(&game), 0);
        else
            Dispatch(const_cast<CRecordingListener*>(&pop), 0);
    }
};

// One step of a script: a key down or up between updates, an update, or a
// change of the engine's state.
struct Step
{
    enum Kind
    {
        Down,
        Up,
        Update,
        Menu,
        Popup,
        Pointer,
        NoScreen
    } kind;
    int value = 0;
    int value2 = 0;
};
Step D(int k)
{
    return {Step::Down, k};
}
Step U(int k)
{
    return {Step::Up, k};
}
const Step kUpdate{Step::Update};
// The pointer's steps: a drag message, the button's press and release.
const Step kDrag = D(kKeyPointerDrag);
const Step kPress = D(kKeyPointerPress), kRelease = U(kKeyPointerPress);

struct Case
{
    const char* name;
    std::vector<Step> steps;
    const char* expected;  // the log, without the OnKey announcements of other keys than exit
};

std::string RunScript(const Case& c)
{
    CKeyStateProbe s;
    for (const Step& step : c.steps)
    {
        switch (step.kind)
        {
        case Step::Down:
            s.KeyDown(step.value);
            break;
        case Step::Up:
            s.KeyUp(step.value);
            break;
        case Step::Update:
            s.Step();
            break;
        case Step::Menu:
            s.inMenu = step.value != 0;
            break;
        case Step::Popup:
            s.popupOpen = step.value != 0;
            break;
        case Step::Pointer:
            s.hostX = step.value;
            s.hostY = step.value2;
            break;
        case Step::NoScreen:
            s.hasScreen = false;
            break;
        }
    }
    // Keep only the announcements of the exit key; every key is announced.
    std::string out;
    size_t pos = 0;
    while (pos < s.log.size())
    {
        size_t next = s.log.find(' ', pos + 1);
        if (next == std::string::npos)
            next = s.log.size();
        const std::string token = s.log.substr(pos, next - pos);
        if (token.rfind(" K", 0) != 0 || token.rfind(" K" + std::to_string(kKeyExit) + "/", 0) == 0)
            out += token;
        pos = next;
    }
    return out;
}

const Case kCases[] = {
    // Entered before update 1, latched by it, sent by update 2.
    {"one update late",
     {D(kKeyFire), kUpdate, kUpdate, U(kKeyFire), kUpdate, kUpdate},
     " 2:game D10 4:game U10"},
    // A quick tap (press and release between two updates) is sent as a key
    // held through exactly one update is: down one update late, up at the next.
    {"held through one update",
     {D(kKeyFire), kUpdate, U(kKeyFire), kUpdate, kUpdate, kUpdate},
     " 2:game D10 3:game U10"},
    {"tap between updates", {D(kKeyFire), U(kKeyFire), kUpdate, kUpdate, kUpdate}, " 2:game D10 3:game U10"},
    {"tap then pressed again",
     {D(kKeyConfirm), U(kKeyConfirm), D(kKeyConfirm), kUpdate, kUpdate, kUpdate},
     " 2:game D13"},
    // A held key let go and tapped before one update: it went down since the
    // last update, so that update still sees it down.
    {"held key let go and tapped",
     {D(kKeyConfirm), kUpdate, kUpdate, U(kKeyConfirm), D(kKeyConfirm), U(kKeyConfirm), kUpdate, kUpdate,
      kUpdate},
     " 2:game D13 5:game U13"},
    {"tap beside a held key",
     {D(kKeyLeft), kUpdate, D(kKeyFire), U(kKeyFire), kUpdate, kUpdate, kUpdate},
     " 2:game D14 3:game D10 4:game U10"},
    // A tap-to-click: the menu, the pop-up and the game all hear it, at the
    // place pressed.
    {"tap-to-click in the menu",
     {{Step::Menu, 1}, kPress, {Step::Pointer, 15, 25}, kRelease, kUpdate, kUpdate, kUpdate},
     " 2:menu D21@10,20 3:menu U21@10,20"},
    {"tap-to-click under a pop-up",
     {{Step::Popup, 1}, kPress, kRelease, kUpdate, kUpdate},
     " 2:pop D21@10,20"},
    {"tap-to-click during play",
     {kPress, kRelease, kUpdate, kUpdate, kUpdate},
     " 2:game D21@110,1020 3:game U21@110,1020"},
    // A drag and the button's release in one frame: the drag arrived, so it
    // lasts through that frame as any drag does.
    {"drag released in its frame",
     {kPress, kDrag, U(kKeyPointerDrag), kRelease, kUpdate, kUpdate, kUpdate},
     " 2:game D21@110,1020 2:game D22@110,1020 3:game U21@110,1020 3:game U22@110,1020"},
    {"exit key tapped",
     {D(kKeyExit), U(kKeyExit), kUpdate, kUpdate, kUpdate},
     " K18/clear 2:game D18 3:game U18"},
    // The desktop repeats the press of a held key: a repeat and the release
    // in one frame let go as a held key's release does.
    {"held key repeated and let go",
     {D(kKeyFire), kUpdate, kUpdate, D(kKeyFire), U(kKeyFire), kUpdate, kUpdate},
     " 2:game D10 4:game U10"},
    {"held character repeated and let go",
     {D('A'), kUpdate, kUpdate, D('A'), U('A'), kUpdate, kUpdate},
     " 2:game D65 4:game U65"},
    {"release and press again between updates",
     {D(kKeyConfirm), kUpdate, kUpdate, U(kKeyConfirm), D(kKeyConfirm), kUpdate, kUpdate},
     " 2:game D13"},
    // Character bit first, then keys in ascending order, whatever the press order.
    {"dispatch order",
     {D(kKeyDown), D(kKeyFire), D('x'), D(kKeyDigit0), kUpdate, kUpdate},
     " 2:game D120 2:game D0 2:game D10 2:game D17"},
    // Drags before updates 1, 2, 3: one OnDown(22) per frame, in level pixels
    // (host 10,20 + view 100,1000); update 4 had no drag so it releases.
    {"drag every frame",
     {kDrag, kUpdate, kDrag, kUpdate, kDrag, kUpdate, kUpdate, kUpdate},
     " 2:game D22@110,1020 3:game D22@110,1020 4:game D22@110,1020 5:game U22@110,1020"},
    {"drag with the pointer moving",
     {kDrag, kUpdate, {Step::Pointer, 15, 25}, kDrag, kUpdate, kUpdate, kUpdate},
     " 2:game D22@110,1020 3:game D22@115,1025 4:game U22@115,1025"},
    {"drag ignored in the menu", {{Step::Menu, 1}, kDrag, kUpdate, kDrag, kUpdate, kUpdate}, ""},
    {"drag ignored under a pop-up", {{Step::Popup, 1}, kDrag, kUpdate, kDrag, kUpdate, kUpdate}, ""},
    // The press is not ignored; in the menu its position is in frame-buffer pixels.
    {"press in the menu",
     {{Step::Menu, 1}, kPress, kUpdate, kUpdate, kRelease, kUpdate, kUpdate},
     " 2:menu D21@10,20 4:menu U21@10,20"},
    {"press under a pop-up", {{Step::Popup, 1}, kPress, kUpdate, kUpdate}, " 2:pop D21@10,20"},
    {"press during play", {kPress, kUpdate, kUpdate}, " 2:game D21@110,1020"},
    // A drag held when a pop-up opens or the menu is entered ends at the next
    // update there (no drag can arrive to keep it), so it is not sent forever.
    {"drag held into a pop-up",
     {kDrag, kUpdate, {Step::Popup, 1}, kUpdate, kUpdate, kUpdate},
     " 2:pop D22@110,1020 3:pop U22@110,1020"},
    {"drag held into the menu",
     {kDrag, kUpdate, {Step::Menu, 1}, kUpdate, kUpdate, kUpdate, kUpdate},
     " 2:menu D22@110,1020 3:menu U22@110,1020"},
    // Released by the host under the pop-up in the frame it arrived: it is
    // sent there once, as a drag held into the pop-up is, and ends.
    {"drag released by the host under a pop-up",
     {kDrag, {Step::Popup, 1}, U(kKeyPointerDrag), kUpdate, kUpdate, kUpdate},
     " 2:pop D22@110,1020 3:pop U22@110,1020"},
    {"two characters",
     {D('A'), D('B'), kUpdate, kUpdate, U('A'), kUpdate, kUpdate},
     " 2:game D66 4:game U65"},
    {"character typed and released", {D('A'), U('A'), kUpdate, kUpdate, kUpdate}, " 2:game D65 3:game U65"},
    // Of characters typed together the later one is sent.
    {"two characters tapped",
     {D('A'), U('A'), D('B'), U('B'), kUpdate, kUpdate, kUpdate},
     " 2:game D66 3:game U66"},
    {"a character let go under a later one",
     {D('A'), D('B'), U('A'), kUpdate, kUpdate, kUpdate},
     " 2:game D66 3:game U66"},
    // OnKey hears the exit key (18) before its bit is set, whoever gets the key.
    {"exit key announced first", {D(kKeyExit), kUpdate, kUpdate}, " K18/clear 2:game D18"},
    {"exit key in the menu", {{Step::Menu, 1}, D(kKeyExit), kUpdate, kUpdate}, " K18/clear 2:menu D18"},
    {"keys without a bit", {D(kKeyNone), D(24), D(31), D(128), D(-1), kUpdate, kUpdate}, ""},
    // Without a screen the pointer keeps its last position (0, 0 here).
    {"no screen keeps the pointer", {{Step::NoScreen}, kPress, kUpdate, kUpdate}, " 2:game D21@0,0"},
};

TEST(KeyState, DispatchTable)
{
    for (const Case& c : kCases)
        EXPECT_EQ(RunScript(c), c.expected) << c.name;
}

// The codes are held in the settings' key table order and in the menus' data:
// their numbers are fixed.
TEST(KeyState, GameKeyCodes)
{
    const struct
    {
        GameKey key;
        int code;
    } codes[] = {
        {kKeyDigit0, 0},        {kKeyFire, 10},        {kKeySpecial, 11}, {kKeySpace, 12},
        {kKeyConfirm, 13},      {kKeyLeft, 14},        {kKeyRight, 15},   {kKeyUp, 16},
        {kKeyDown, 17},         {kKeyExit, 18},        {kKeyFurther, 19}, {kKeyDelete, 20},
        {kKeyPointerPress, 21}, {kKeyPointerDrag, 22}, {kKeyNone, 23},    {kKeyCharFirst, 32},
        {kKeyCharLast, 127},
    };
    for (const auto& c : codes)
        EXPECT_EQ(static_cast<int>(c.key), c.code);
}

TEST(KeyState, KeyBits)
{
    // Bits from the game key table; characters share one bit.
    const u32 expected[23] = {0x4000,  0x400,    0x800, 0x1000,   0x2000,   0x10000, 0x20000, 0x40000,
                              0x80000, 0x100000, 0x10,  0x20,     0x200000, 0x80,    0x1,     0x2,
                              0x4,     0x8,      0x40,  0x400000, 0x800000, 0x100,   0x200};
    u32 all = 0;
    for (int k = 0; k < 23; ++k)
    {
        EXPECT_EQ(KeyMask(k), expected[k]) << k;
        EXPECT_EQ(all & expected[k], 0u) << k;
        all |= expected[k];
    }
    EXPECT_EQ(KeyMask(kKeyCharFirst), 0x1000000u);
    EXPECT_EQ(KeyMask(kKeyCharLast), 0x1000000u);
    for (int k : {static_cast<int>(kKeyNone), 24, 31, 128, 255, -1})
        EXPECT_EQ(KeyMask(k), 0u) << k;
}

TEST(KeyState, NullListenerReceivesNothing)
{
    CKeyStateProbe s;
    s.KeyDown(kKeyFire);
    s.Step();
    s.Step();
    s.Dispatch(nullptr, 0);  // must not crash
    EXPECT_EQ(s.LatchedMask(), 0x10u);
}
}  // namespace
