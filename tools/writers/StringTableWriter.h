// Writers of the localised text files.
//
// String tables ("locstringtable.dat" for the game, "menu_locstringtable.dat"
// for the menus): u32 language count L, u32 string count S, L u32 code pages,
// L + S u32 offsets counted from the start of the text area (the first L to
// each language's name, the next S to each string's run), then the text
// area. A string's run holds its L texts, each ending in a zero, in language
// order. Texts are bytes of their language's code page.
//
// Text templates ("locstrings.dat"): a record file (offsets from the file
// start), one template a record: u16 id, u16 string index, u16 font id,
// u16 flags, i16 x, i16 y; with flags bit 2 the box (four i16: left, top,
// right, bottom) and a u32 trajectory id; with flags bit 3 a u16 extra value.
#pragma once

#include "engine/Types.h"

#include <string>
#include <vector>

struct SStringTableLanguage
{
    std::string name;  // code-page bytes
    u32 codePage = 1252;
};

struct SStringTableDesc
{
    std::vector<SStringTableLanguage> languages;
    // strings[i][g]: string i in language g, code-page bytes. A string with
    // fewer texts than languages gets empty ones for the rest.
    std::vector<std::vector<std::string>> strings;
};

// Fails (with a one-line reason) when a text holds a zero byte or a string has
// more texts than there are languages.
bool StringTableFile(const SStringTableDesc& desc, std::vector<u8>* out, std::string* error);

struct STextTemplateDesc
{
    u16 id = 0;
    u16 stringIndex = 0;
    u16 fontId = 0;
    u16 flags = 0;  // bit 2 writes the box and trajectory id, bit 3 the extra value
    i16 x = 0, y = 0;
    i16 boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
    u32 trajectoryId = 0;
    u16 extraValue = 0;
};

std::vector<u8> TextTemplateBytes(const STextTemplateDesc& text);
std::vector<u8> TextTemplateFile(const std::vector<STextTemplateDesc>& templates);

// UTF-8 text as bytes of a code page: 1252 takes U+0000..U+007F and
// U+00A0..U+00FF; 1250 takes U+0000..U+007F and the Polish letters. Fails
// (with a reason) on any other character or a broken UTF-8 sequence.
bool ToCodePage(const std::string& utf8, u32 codePage, std::string* out, std::string* error);
