// Desktop virtual-key codes (the host key codes that "game.cfg" stores) and the
// translation of SDL keys to them.
#pragma once

#include <SDL2/SDL_keycode.h>

#include "engine/Types.h"

constexpr u32 VK_BACK = 0x08;
constexpr u32 VK_TAB = 0x09;
constexpr u32 VK_RETURN = 0x0D;
constexpr u32 VK_SHIFT = 0x10;
constexpr u32 VK_CONTROL = 0x11;
constexpr u32 VK_MENU = 0x12;  // Alt
constexpr u32 VK_PAUSE = 0x13;
constexpr u32 VK_ESCAPE = 0x1B;
constexpr u32 VK_SPACE = 0x20;
constexpr u32 VK_PRIOR = 0x21;
constexpr u32 VK_NEXT = 0x22;
constexpr u32 VK_END = 0x23;
constexpr u32 VK_HOME = 0x24;
constexpr u32 VK_LEFT = 0x25;
constexpr u32 VK_UP = 0x26;
constexpr u32 VK_RIGHT = 0x27;
constexpr u32 VK_DOWN = 0x28;
constexpr u32 VK_INSERT = 0x2D;
constexpr u32 VK_DELETE = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr u32 VK_NUMPAD0 = 0x60;  // .. VK_NUMPAD9 = 0x69
constexpr u32 VK_MULTIPLY = 0x6A;
constexpr u32 VK_ADD = 0x6B;
constexpr u32 VK_SUBTRACT = 0x6D;
constexpr u32 VK_DECIMAL = 0x6E;
constexpr u32 VK_DIVIDE = 0x6F;
constexpr u32 VK_F1 = 0x70;  // .. VK_F12 = 0x7B
constexpr u32 VK_F10 = 0x79;
constexpr u32 VK_OEM_1 = 0xBA;  // ;
constexpr u32 VK_OEM_PLUS = 0xBB;
constexpr u32 VK_OEM_COMMA = 0xBC;
constexpr u32 VK_OEM_MINUS = 0xBD;
constexpr u32 VK_OEM_PERIOD = 0xBE;
constexpr u32 VK_OEM_2 = 0xBF;  // /
constexpr u32 VK_OEM_3 = 0xC0;  // `
constexpr u32 VK_OEM_4 = 0xDB;  // [
constexpr u32 VK_OEM_5 = 0xDC;  // backslash
constexpr u32 VK_OEM_6 = 0xDD;  // ]
constexpr u32 VK_OEM_7 = 0xDE;  // '

// The virtual-key code of an SDL key, or 0 for a key the desktop has no code for.
// Left and right modifiers share one code, and keypad Enter is Return, as on
// the desktop.
u32 VirtualKeyOf(SDL_Keycode key);
