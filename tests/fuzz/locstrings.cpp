// String tables and text templates from arbitrary bytes. The input is split
// as: u32 menu table size, u32 game table size, the menu table, the game
// table, and the rest as a template file (sizes are cut to what is there).
// Every string of both sets is asked for in every language (and a few past
// the count, and "not chosen"), in every active-set case; each text must lie
// inside the input and end with its zero there. Every template found is
// resolved to its string.
#include "engine/ByteStream.h"
#include "engine/CLocStrings.h"
#include "engine/CTextTemplate.h"
#include "tests/fuzz/FuzzEngine.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace
{
constexpr u32 kStringsAsked = 64;
constexpr u32 kLanguagesAsked = 16;

// An engine without sprites whose language is the one the input's loop sets,
// as the game's settings would answer it.
struct CFuzzEngine : CFuzzActorEngine
{
    CFuzzEngine() : CFuzzActorEngine({}, ECamera::kNone) {}
    i32 GetValue(i32 id, i32 index) override
    {
        (void)index;
        return id == kValueLanguage ? language : 0;
    }
    u8 language = 0;
};

CFuzzEngine* Engine()
{
    static CFuzzEngine* engine = new CFuzzEngine;
    return engine;
}

void CheckText(const char* text, const u8* data, size_t size)
{
    if (!text)
        std::abort();
    if (*text == 0)
        return;  // "" may be our own empty text
    const u8* p = reinterpret_cast<const u8*>(text);
    if (p < data || p >= data + size)
        std::abort();
    if (!std::memchr(p, 0, static_cast<size_t>(data + size - p)))
        std::abort();
}

size_t Take(CByteCursor& c, size_t size)
{
    const size_t n = size < c.Remaining() ? size : c.Remaining();
    c.Skip(n);
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    CFuzzEngine* engine = Engine();
    CByteCursor c(data, size);
    const u32 menuSize = ReadU32(c);
    const u32 gameSize = ReadU32(c);
    const u8* menu = c.pos;
    const size_t menuTaken = Take(c, menuSize);
    const u8* game = c.pos;
    const size_t gameTaken = Take(c, gameSize);
    const u8* templates = c.pos;
    const size_t templatesTaken = c.Remaining();

    CLocStrings strings(engine);
    strings.UseTables(menu, menuTaken, game, gameTaken);
    strings.LoadTemplates(templates, templatesTaken);
    for (const u8 inMenu : {0, 1})
    {
        engine->inMenu = inMenu;
        const u32 count = strings.GetLanguageCount();
        const u32 last = count < kLanguagesAsked ? count : kLanguagesAsked;
        for (u32 language = 0; language <= last + 2; ++language)
        {
            // One past the count, then "not chosen" with the default language 255.
            const bool notChosen = language == last + 2;
            engine->language = static_cast<u8>(notChosen ? CLocStrings::kLanguageNotChosen : language);
            engine->defaultLanguage = notChosen ? 255 : 0;
            (void)strings.GetCodePage();
            for (u32 i = 0; i < kStringsAsked; ++i)
                CheckText(strings.GetString(i), data, size);
            CheckText(strings.GetString(0xFFFFFFFF), data, size);
        }
    }
    const CTextTemplateFile* file = strings.Templates();
    for (u32 i = 0; file && i < file->ElementCount() && i < kStringsAsked; ++i)
        if (const CTextTemplate* text = file->Template(i))
        {
            if (strings.FindTemplate(text->id) == nullptr)
                std::abort();
            CheckText(strings.GetStringById(text->id), data, size);
        }
    return 0;
}
