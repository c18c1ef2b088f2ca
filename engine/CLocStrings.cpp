/*
 * Indexes the two string tables once, either from package files at construction or from caller
 * bytes, and reads strings through those indexes with bounded scans. The constructor keeps a
 * loaded file's buffer only when Index accepts it. UseTables frees those buffers before taking
 * caller-owned bytes. Each GetString call picks the menu or game set from the engine's selectors,
 * and the language from the settings value, falling back to the engine default. Templates are a
 * separate file mapping ids to string indexes, replaced whole by each LoadTemplates.
 */
#include "engine/CLocStrings.h"

#include "engine/ByteStream.h"
#include "engine/CEngine.h"
#include "engine/CFileAccess.h"
#include "engine/CPakFile.h"
#include "engine/CTextTemplate.h"

#include <cstring>

namespace
{
constexpr u32 kHeadSize = 8;
const char kEmpty[] = "";
}  // namespace

CLocStrings::CLocStrings(CEngine* engine) : m_engine(engine)
{
    m_menuFile = LoadTable(kMenuTableName, &m_menu);
    m_gameFile = LoadTable(kGameTableName, &m_game);
}

CLocStrings::~CLocStrings()
{
    delete m_templates;
    FreeFiles();
}

void CLocStrings::UseTables(const u8* menu, size_t menuSize, const u8* game, size_t gameSize)
{
    // The loaded buffers are freed and their pointers cleared first, so the later FreeFiles in the
    // destructor is never handed the caller's tables.
    FreeFiles();
    m_menu = Index(menu, menuSize);
    m_game = Index(game, gameSize);
}

u32 CLocStrings::LoadTemplates(const char* name)
{
    delete m_templates;
    m_templates = new (m_engine) CTextTemplateFile(m_engine);
    if (!m_templates)
        return 0;
    return m_templates->Load(name ? name : kTemplateFileName, true);
}

u32 CLocStrings::LoadTemplates(const u8* data, size_t size)
{
    delete m_templates;
    m_templates = new (m_engine) CTextTemplateFile(m_engine);
    if (!m_templates || !m_templates->LoadFromMemory(data, size, true))
        return 0;
    return m_templates->Count();
}

u8 LanguageInUse(CEngine* engine)
{
    if (!engine)
        return 0;
    const u8 language = static_cast<u8>(engine->GetValue(kValueLanguage, 0));
    // 127 in the settings means no choice yet, and only then is the engine's default used.
    return language == CLocStrings::kLanguageNotChosen ? engine->defaultLanguage : language;
}

u8 CLocStrings::GetLanguage() const
{
    return LanguageInUse(m_engine);
}

void CLocStrings::SetLanguage(u8 language)
{
    if (m_engine)
        m_engine->SetValue(kValueLanguage, language, 0);
}

const char* CLocStrings::GetString(u32 index) const
{
    return Text(MenuSetActive() ? m_menu : m_game, index, GetLanguage());
}

u32 CLocStrings::GetCodePage() const
{
    // Without languages there is no code page to read, and the clamp below would wrap below zero.
    if (m_game.languages == 0)
        return 0;
    u32 language = GetLanguage();
    // Same clamp as Text: with 3 languages, language 5 reads the code page of language 2.
    if (language >= m_game.languages)
        language = m_game.languages - 1;
    return LoadU32(m_game.codePages + 4 * static_cast<size_t>(language));
}

u32 CLocStrings::GetLanguageCount() const
{
    return MenuSetActive() ? m_menu.languages : m_game.languages;
}

const CTextTemplate* CLocStrings::FindTemplate(u32 id) const
{
    if (!m_templates)
        return nullptr;
    for (u32 i = 0; i < m_templates->ElementCount(); ++i)
    {
        const CTextTemplate* text = m_templates->Template(i);
        if (text && text->id == id)
            return text;
    }
    return nullptr;
}

const char* CLocStrings::GetStringById(u32 id) const
{
    const CTextTemplate* text = FindTemplate(id);
    return text ? GetString(text->stringIndex) : nullptr;
}

bool CLocStrings::MenuSetActive() const
{
    if (!m_engine)
        return false;
    const u8 first = m_engine->menuStringSel;
    // With menuStringSel 1 and menuStringSel2 0, the game set answers even inside a menu.
    return (first == 0 && m_engine->inMenu) || (first == 1 && m_engine->menuStringSel2 == 1);
}

// The head and both tables must lie inside the data; the text area is what
// follows them, up to the end of the data.
CLocStrings::SStringSet CLocStrings::Index(const u8* data, size_t size)
{
    SStringSet set;
    if (!data)
        return set;
    CByteCursor c(data, size);
    const u64 languages = ReadU32(c);
    const u64 strings = ReadU32(c);
    // With 2 languages and 10 strings, 8 head bytes plus 8 code-page bytes plus 48 offset bytes
    // put the text at byte 64; the u64 counts keep this sum from wrapping.
    const u64 textStart = kHeadSize + 4 * languages + 4 * (languages + strings);
    // A head shorter than 8 bytes sets overrun, and the remaining text size must fit the u32
    // field.
    if (c.overrun || textStart > size || size - textStart > UINT32_MAX)
        return set;
    set.languages = static_cast<u32>(languages);
    set.strings = static_cast<u32>(strings);
    set.codePages = data + kHeadSize;
    set.offsets = set.codePages + 4 * languages;
    set.text = data + textStart;
    set.textSize = static_cast<u32>(size - textStart);
    return set;
}

// Skips `language` texts of the run, then takes the next one; each must end
// with its zero inside the text area.
const char* CLocStrings::Text(const SStringSet& set, u32 index, u32 language)
{
    if (index >= set.strings || set.languages == 0)
        return kEmpty;
    if (language >= set.languages)
        language = set.languages - 1;
    // With L 3 and index 4, this is entry 7, bytes 28 to 31 of the offset table.
    const u32 offset = LoadU32(set.offsets + 4 * (static_cast<size_t>(set.languages) + index));
    if (offset >= set.textSize)
        return kEmpty;
    const u8* end = set.text + set.textSize;
    const u8* p = set.text + offset;
    for (u32 g = 0;; ++g)
    {
        // Each search stops at the text area's end, so a run that lacks its zero reads as ""
        // instead of past the data.
        const void* zero = std::memchr(p, 0, static_cast<size_t>(end - p));
        if (!zero)
            return kEmpty;
        if (g == language)
            return reinterpret_cast<const char*>(p);
        // Steps past this text's zero to the next language's text; for language 2 the loop passes
        // two zeros.
        p = static_cast<const u8*>(zero) + 1;
    }
}

u8* CLocStrings::LoadTable(const char* name, SStringSet* set)
{
    CPakFile* package = m_engine ? m_engine->package : nullptr;
    if (!package)
        return nullptr;
    const u32 size = package->GetSize(name);
    u8* data = size ? package->LoadEx(name, false) : nullptr;
    *set = Index(data, data ? size : 0);
    // Index leaves text null only when it refuses the bytes, so a loaded but unfitting file is
    // freed here.
    if (data && set->text == nullptr)
    {
        FileBufferFree(data, false);  // refused: the set stays empty
        return nullptr;
    }
    return data;
}

void CLocStrings::FreeFiles()
{
    FileBufferFree(m_gameFile, false);
    FileBufferFree(m_menuFile, false);
    m_gameFile = nullptr;
    m_menuFile = nullptr;
    // Resetting the sets keeps them from pointing into the freed buffers.
    m_game = SStringSet();
    m_menu = SStringSet();
}
