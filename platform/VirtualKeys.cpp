/*
 * Translates SDL key codes to desktop virtual-key codes in stages: arithmetic on the contiguous
 * letter and digit ranges first, then an index into the keypad-digit and function-key lists, and
 * last a search of a table of named keys.
 */
#include "platform/VirtualKeys.h"

namespace
{
struct SKeyPair
{
    SDL_Keycode key;
    u32 code;
};

// Searched front to back. Several SDL keys share one code (both Shifts, both Ctrls, both Alts,
// Return and keypad Enter), so the table only translates toward the desktop.
constexpr SKeyPair kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

// Index i matches VK_NUMPAD0 + i, so the order must stay 0 to 9.
constexpr SDL_Keycode kKeypadDigits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                         SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

constexpr SDL_Keycode kFunctionKeys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                         SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
}  // namespace

u32 VirtualKeyOf(SDL_Keycode key)
{
    // SDL names letters by their lower-case character; the desktop by the capital.
    if (key >= SDLK_a && key <= SDLK_z)
    {
        // For example SDLK_c lies two past SDLK_a and gives 'C', 0x43.
        return static_cast<u32>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9)
    {
        return static_cast<u32>('0' + (key - SDLK_0));
    }
    for (u32 i = 0; i < 10; ++i)
    {
        if (key == kKeypadDigits[i])
        {
            return VK_NUMPAD0 + i;
        }
    }
    for (u32 i = 0; i < 12; ++i)
    {
        if (key == kFunctionKeys[i])
        {
            // For example SDLK_F10 sits at index 9 and gives 0x70 + 9 = 0x79, which is VK_F10.
            return VK_F1 + i;
        }
    }
    for (const SKeyPair& pair : kNamedKeys)
    {
        if (pair.key == key)
        {
            return pair.code;
        }
    }
    // Unmatched keys, including F13 and above, fall through to 0.
    return 0;
}
