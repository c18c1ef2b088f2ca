// Font files from arbitrary bytes: the input is loaded as a font file (one
// font per record) and, whole, read as a single font record. Every font that
// is accepted measures and draws a set of texts (and the input's last bytes
// as a text) under both code pages, with and without fixed-width digits, at
// places in and around a small bitmap, and lays them out in a text box.
// Nothing may be written outside the bitmap, and a text without tags or
// control bytes must measure exactly as wide as it draws.
#include "graphics/CFont.h"
#include "scene/CTextBox.h"
#include "tests/fuzz/FuzzEngine.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int kWidth = 40, kHeight = 12, kGuard = 64;
constexpr u32 kFontsTried = 8;

// An engine without sprites whose code page the target sets.
struct CFuzzEngine : CFuzzActorEngine
{
    CFuzzEngine() : CFuzzActorEngine({}, ECamera::kNone) {}
    u32 GetCodePage() const override { return codePage; }
    u32 codePage = 1250;
};

CFuzzEngine* Engine()
{
    static CFuzzEngine* engine = new CFuzzEngine;
    return engine;
}

bool Plain(const u8* text)
{
    for (; *text; ++text)
        if (*text < 32 || *text == '#')
            return false;
    return true;
}

void DrawAt(CFont& font, const u8* text, int x, int y)
{
    std::vector<u8> block(kGuard + kWidth * kHeight + kGuard, 0xEE);
    u8* bitmap = block.data() + kGuard;
    std::memset(bitmap, 0, kWidth * kHeight);
    STextPen pen;
    pen.highlightStart = 1;
    pen.highlightEnd = 3;
    const int drawn = font.DrawString(&pen, bitmap, text, x, y, kWidth, kHeight);
    for (int i = 0; i < kGuard; ++i)
        if (block[i] != 0xEE || block[kGuard + kWidth * kHeight + i] != 0xEE)
            std::abort();
    if (Plain(text) && drawn != font.MeasureString(text))
        std::abort();
    int w = 0, h = 0;
    font.MeasureBox(text, &w, &h);
    if (h % (font.LineHeight() ? font.LineHeight() : 1) != 0)
        std::abort();
}

void Exercise(CFont& font, const u8* tail)
{
    static const char* const texts[] = {
        "",
        "A",
        "0123456789",
        "Hi #PS3there",
        "#",
        "#PS",
        "#PS9",
        "two\r\nlines\n",
        "\x01\x1F\x7F",
        "\xA5\xB9\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\x8C\x9C\x8F\x9F\xAF\xBF",
        "\x80\x9F\xA0\xFF",
    };
    const int places[][2] = {{0, 0}, {-3, -2}, {35, 10}, {-100, 5}, {5, -100}, {1000, 1000}};
    for (const u32 codePage : {1250u, 1252u})
    {
        Engine()->codePage = codePage;
        for (const bool fixed : {false, true})
        {
            font.fixedDigits = fixed;
            for (const char* text : texts)
                for (const auto& p : places)
                    DrawAt(font, reinterpret_cast<const u8*>(text), p[0], p[1]);
            for (const auto& p : places)
                DrawAt(font, tail, p[0], p[1]);
        }
    }
    font.fixedDigits = false;
    CTextBox box(Engine(), &font);
    for (const u32 flags : {0u, 1u, 2u})
    {
        box.SetString(flags, 100, 100, reinterpret_cast<const char*>(tail));
        box.SetText(flags, 10, 10, "%s\n%d", "Score", 12345);
        box.shadow = 1;
        box.Draw(nullptr);
    }
    Engine()->drawQueue->ClearLayers(0x1FF);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    CFuzzEngine* engine = Engine();
    // The input's last bytes (at most 48) as a text.
    u8 tail[49] = {};
    const size_t n = size < 48 ? size : 48;
    if (n)
        std::memcpy(tail, data + size - n, n);
    {
        CFontSet set(engine);
        if (set.LoadFromMemory(data, size, true))
            for (u32 i = 0; i < set.Count() && i < kFontsTried; ++i)
                if (CFont* font = set.GetFont(i))
                    Exercise(*font, tail);
        if (set.GetFont(set.Count()))
            std::abort();
    }
    if (CFont* font = CFont::Create(engine, CByteCursor(data, size)))
    {
        if (font->GlyphCount() < CFont::kMinGlyphs)
            std::abort();
        Exercise(*font, tail);
        delete font;
    }
    return 0;
}
