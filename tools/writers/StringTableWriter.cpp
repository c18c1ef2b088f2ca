/*
 * Builds the localised text files: string tables, text-template record files, and the UTF-8 to
 * code-page conversion that prepares their texts. A string table is assembled in two passes. The
 * first pass collects every zero-terminated name and text into one text area and records where
 * each begins. The second pass writes the counts, the code pages and those offsets ahead of the
 * area. Templates reuse the record-file writer with offsets from the file start. ToCodePage drives
 * NextCode and CodeToByte once per character and stops at the first failure.
 */
#include "tools/writers/StringTableWriter.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/RecordFileWriter.h"

namespace
{
// The writer's own names for the template flags it acts on.
constexpr u16 kWritesBox = 1 << 2;
constexpr u16 kWritesExtra = 1 << 3;

// One entry of the Polish lookup: a Unicode code point and its single byte in code page 1250.
struct SLetter
{
    u32 code;
    u8 byte;
};

// The Polish letters of code page 1250.
constexpr SLetter kPolish1250[] = {
    {0x0104, 0xA5}, {0x0105, 0xB9}, {0x0106, 0xC6}, {0x0107, 0xE6}, {0x0118, 0xCA}, {0x0119, 0xEA},
    {0x0141, 0xA3}, {0x0142, 0xB3}, {0x0143, 0xD1}, {0x0144, 0xF1}, {0x00D3, 0xD3}, {0x00F3, 0xF3},
    {0x015A, 0x8C}, {0x015B, 0x9C}, {0x0179, 0x8F}, {0x017A, 0x9F}, {0x017B, 0xAF}, {0x017C, 0xBF},
};

// Decodes one UTF-8 character at text[*at]; false on a broken sequence.
bool NextCode(const std::string& text, size_t* at, u32* code)
{
    const u8 lead = static_cast<u8>(text[*at]);
    // A lead byte below 0x80 stands alone, 110xxxxx starts a two-byte sequence and 1110xxxx a
    // three-byte one. Continuation bytes and four-byte leads are reported as broken.
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : -1;
    // Ensures every continuation byte lies inside the string before any of them is read.
    if (extra < 0 || *at + static_cast<size_t>(extra) >= text.size())
        return false;
    u32 value = extra == 0 ? lead : extra == 1 ? (lead & 0x1Fu) : (lead & 0x0Fu);
    for (int i = 1; i <= extra; ++i)
    {
        const u8 next = static_cast<u8>(text[*at + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds its low six bits. Example: bytes C3 B3 give 0x03, then (0x03
        // << 6) | 0x33 = 0xF3.
        value = (value << 6) | (next & 0x3Fu);
    }
    *at += static_cast<size_t>(extra) + 1;
    *code = value;
    return true;
}

// Maps one code point to a code-page byte. ASCII passes through unchanged in both pages, and any
// other page fails.
bool CodeToByte(u32 code, u32 codePage, u8* byte)
{
    if (code < 0x80)
    {
        *byte = static_cast<u8>(code);
        return true;
    }
    if (codePage == 1252)
    {
        // In 1252, U+00A0..U+00FF keep their value as the byte, while U+0080..U+009F are refused.
        if (code < 0xA0 || code > 0xFF)
            return false;
        *byte = static_cast<u8>(code);
        return true;
    }
    // For 1250, only the Polish entries are accepted, found by a linear search.
    if (codePage == 1250)
        for (const SLetter& letter : kPolish1250)
            if (letter.code == code)
            {
                *byte = letter.byte;
                return true;
            }
    return false;
}
}  // namespace

bool StringTableFile(const SStringTableDesc& desc, std::vector<u8>* out, std::string* error)
{
    const size_t languageCount = desc.languages.size();
    CByteWriter text;
    std::vector<u32> offsets;
    for (const SStringTableLanguage& language : desc.languages)
    {
        // A zero inside a name or text could not be told apart from the terminator that ends it,
        // so such input fails before anything is written to out.
        if (language.name.find('\0') != std::string::npos)
        {
            *error = "a language name holds a zero byte";
            return false;
        }
        // Offsets are relative to the start of the text area. Example: languages "en" and "pl"
        // with one string {"Hi", "Cz"} give text "en\0pl\0Hi\0Cz\0" and offsets 0, 3, 6.
        offsets.push_back(static_cast<u32>(text.Size()));
        text.CString(language.name);
    }
    for (size_t i = 0; i < desc.strings.size(); ++i)
    {
        const std::vector<std::string>& run = desc.strings[i];
        if (run.size() > languageCount)
        {
            *error = "string " + std::to_string(i) + " has more texts than languages";
            return false;
        }
        offsets.push_back(static_cast<u32>(text.Size()));
        // Missing texts become empty strings, so every run holds exactly one terminated text per
        // language and the reader can step through them.
        for (size_t g = 0; g < languageCount; ++g)
        {
            const std::string piece = g < run.size() ? run[g] : std::string();
            if (piece.find('\0') != std::string::npos)
            {
                *error = "string " + std::to_string(i) + " holds a zero byte";
                return false;
            }
            text.CString(piece);
        }
    }
    CByteWriter file;
    file.U32(static_cast<u32>(languageCount)).U32(static_cast<u32>(desc.strings.size()));
    for (const SStringTableLanguage& language : desc.languages)
        file.U32(language.codePage);
    for (const u32 offset : offsets)
        file.U32(offset);
    file.Bytes(text.Data());
    *out = file.Take();
    return true;
}

// The record is 12 bytes, plus 12 when bit 2 is set, plus 2 when bit 3 is set; flags 0x0C give 26
// bytes.
std::vector<u8> TextTemplateBytes(const STextTemplateDesc& text)
{
    CByteWriter out;
    out.U16(text.id).U16(text.stringIndex).U16(text.fontId).U16(text.flags).S16(text.x).S16(text.y);
    if (text.flags & kWritesBox)
        out.S16(text.boxLeft).S16(text.boxTop).S16(text.boxRight).S16(text.boxBottom).U32(text.trajectoryId);
    if (text.flags & kWritesExtra)
        out.U16(text.extraValue);
    return out.Take();
}

std::vector<u8> TextTemplateFile(const std::vector<STextTemplateDesc>& templates)
{
    CRecordFileWriter file(0);
    for (const STextTemplateDesc& text : templates)
        file.Add(TextTemplateBytes(text));
    return file.Build();
}

bool ToCodePage(const std::string& utf8, u32 codePage, std::string* out, std::string* error)
{
    // The code page is checked before any decoding, so an unknown page fails even for empty text.
    if (codePage != 1250 && codePage != 1252)
    {
        *error = "code page " + std::to_string(codePage) + " is not known";
        return false;
    }
    std::string bytes;
    size_t at = 0;
    while (at < utf8.size())
    {
        u32 code = 0;
        u8 byte = 0;
        if (!NextCode(utf8, &at, &code))
        {
            *error = "broken UTF-8 in \"" + utf8 + "\"";
            return false;
        }
        if (!CodeToByte(code, codePage, &byte))
        {
            *error = "\"" + utf8 + "\" has a character code page " + std::to_string(codePage) + " lacks";
            return false;
        }
        bytes.push_back(static_cast<char>(byte));
    }
    *out = bytes;
    return true;
}
