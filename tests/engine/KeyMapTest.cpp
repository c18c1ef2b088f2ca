/*
 * Tests for the host-key map: the default key table, how host codes become game keys in game-key
 * mode and in text-entry mode, an unknown mode and the base input mapping nothing, and a map whose
 * key events leave no key down.
 */
#include "engine/CKeyInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CKeyState.h"

namespace
{
std::vector<int> Keys(const CKeyInput::SKeyList& list)
{
    return std::vector<int>(list.keys, list.keys + list.count);
}

TEST(KeyMap, DefaultTable)
{
    // Every entry starts as 0xEEEE, so an entry SetDefaultKeys skips would fail, including the
    // zeros it must write.
    u16 table[24];
    for (u16& v : table)
        v = 0xEEEE;
    CKeyMap::SetDefaultKeys(table);
    const u16 expected[24] = {0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0x51, 0x41,
                              0x20, 0x0D, 0x25, 0x27, 0x26, 0x28, 0x1B, 0x4D, 0x08, 0x15, 0x16, 0};
    for (int k = 0; k < 24; ++k)
        EXPECT_EQ(table[k], expected[k]) << k;
    CKeyMap::SetDefaultKeys(nullptr);  // ignored

    CKeyMap map;
    map.LoadDefaults(nullptr);  // into its own table
    EXPECT_EQ(map.hostKeys[kKeyExit], 0x1B);
    EXPECT_EQ(map.hostKeys[kKeyFire], 0x51);
}

TEST(KeyMap, GameKeyMode)
{
    CKeyMap map;
    map.LoadDefaults(nullptr);
    // Q is now bound to fire (10) and confirm (13); the list holds both in ascending order and the
    // first is returned.
    map.hostKeys[kKeyConfirm] = 'Q';  // Return's game key now shares Q with fire
    CKeyInput::SKeyList list;

    EXPECT_EQ(map.MapKey('Q', &list), kKeyFire);
    EXPECT_EQ(Keys(list), (std::vector<int>{kKeyFire, kKeyConfirm}));
    EXPECT_EQ(map.MapKey('Q', nullptr), kKeyFire);

    EXPECT_EQ(map.MapKey(0x1B, &list), kKeyExit);
    EXPECT_EQ(Keys(list), (std::vector<int>{kKeyExit}));

    // Unbound keys: Return lost its game key; 'Z' never had one.
    for (u32 code : {0x0Du, u32('Z'), 0x70u, 0xFFFFu, 0x10015u})
    {
        // 0x10015 shows the high bits are not dropped: 0x15 alone is the default pointer-press
        // host key.
        EXPECT_EQ(map.MapKey(code, &list), kKeyNone) << code;
        EXPECT_EQ(list.count, 0) << code;
    }
    // Code 0 marks the unbound digits; no host key stands for them.
    EXPECT_EQ(map.MapKey(0, &list), kKeyNone);
    // The table's zero entries (digits 0 to 9 and entry 23) must not match code 0.
    EXPECT_EQ(list.count, 0);
}

TEST(KeyMap, TextEntryMode)
{
    CKeyMap map;
    map.LoadDefaults(nullptr);
    map.SetMode(CKeyInput::kModeTextEntry);
    struct Row
    {
        u32 code;
        int key;
    };
    // Digits and letters map to themselves and control codes to game keys; punctuation between or
    // beside those ranges maps to none, and each result, kKeyNone too, is the list's only entry.
    const Row rows[] = {
        {'0', '0'},
        {'9', '9'},
        {'A', 'A'},
        {'Z', 'Z'},
        {'a', 'a'},
        {'z', 'z'},
        {8, kKeyDelete},
        {13, kKeyConfirm},
        {21, kKeyPointerPress},
        {22, kKeyPointerDrag},
        {27, kKeyExit},
        {32, kKeySpace},
        {37, kKeyLeft},
        {38, kKeyUp},
        {39, kKeyRight},
        {40, kKeyDown},
        {'/', kKeyNone},
        {':', kKeyNone},
        {'@', kKeyNone},
        {'[', kKeyNone},
        {'`', kKeyNone},
        {'{', kKeyNone},
        {0, kKeyNone},
        {0x51 + 0x10000, kKeyNone},
    };
    CKeyInput::SKeyList list;
    for (const Row& r : rows)
    {
        EXPECT_EQ(map.MapKey(r.code, &list), r.key) << r.code;
        EXPECT_EQ(Keys(list), std::vector<int>{r.key}) << r.code;
    }
    // Mode 2 is neither game-key nor text-entry, so nothing maps.
    map.SetMode(2);
    EXPECT_EQ(map.MapKey('A', &list), kKeyNone);
    EXPECT_EQ(list.count, 0);
}

TEST(KeyMap, BaseInputMapsNothing)
{
    CKeyInput input;
    CKeyInput::SKeyList list;
    // The count starts at 5 so the test sees MapKey reset it to 0.
    list.count = 5;
    EXPECT_EQ(input.MapKey('Q', &list), kKeyNone);
    EXPECT_EQ(list.count, 0);
}

TEST(KeyMap, UnboundInputIgnoresKeys)
{
    CKeyMap map;
    map.LoadDefaults(nullptr);
    map.OnHostKey('Q', true);
    map.OnGameKey(kKeyFire, true);
    EXPECT_FALSE(map.IsDown(kKeyFire));
}
}  // namespace
