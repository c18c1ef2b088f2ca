// Localised strings and text templates.
//
// All visible text comes from two string tables in the package, the menu set
// ("menu_locstringtable.dat") and the game set ("locstringtable.dat"), each
// holding every string in every language. Table layout (little-endian):
//   u32 L languages, u32 S strings, L u32 code pages (one per language),
//   L + S u32 offsets into the text area (the first L name the languages and
//   are not read here), then the text area of zero-terminated 8-bit strings.
// String i is a run of L zero-terminated texts at offset[L + i], one per
// language in language order.
//
// Every read stays inside the table's bytes: a table whose head and tables do
// not fit is refused (the set is then empty), and a string whose offset or
// run leaves the text area reads as "".
#pragma once

#include "engine/CHeap.h"
#include "engine/Types.h"

#include <cstddef>

struct CTextTemplate;
class CTextTemplateFile;

// The settings' language, or the engine's default one while none is chosen:
// the language the texts are shown in.
u8 LanguageInUse(CEngine* engine);

class CLocStrings : public CHeapObject
{
public:
    static constexpr u8 kLanguageNotChosen = 127;
    static constexpr const char* kMenuTableName = "menu_locstringtable.dat";
    static constexpr const char* kGameTableName = "locstringtable.dat";
    static constexpr const char* kTemplateFileName = "locstrings.dat";

    // Loads and indexes both sets from the engine's package; no templates yet.
    explicit CLocStrings(CEngine* engine);
    // Frees the templates and both string files.
    virtual ~CLocStrings();
    CLocStrings(const CLocStrings&) = delete;
    CLocStrings& operator=(const CLocStrings&) = delete;

    // Uses tables the caller keeps instead of the loaded ones (which are
    // freed); a null or unfitting table leaves its set empty.
    void UseTables(const u8* menu, size_t menuSize, const u8* game, size_t gameSize);

    // Loads the templates from the package ("locstrings.dat" when name is
    // null), or from file data the caller keeps. Replaces any templates held
    // before. Returns the record count; 0 when absent, refused or out of memory.
    u32 LoadTemplates(const char* name = nullptr);
    u32 LoadTemplates(const u8* data, size_t size);

    // The settings' language; the engine's default one while none is chosen.
    u8 GetLanguage() const;
    void SetLanguage(u8 language);

    // String i in the current language from the active set: "" for an index
    // past the set or a set without languages. A language at or past the
    // set's count is read as its last language.
    const char* GetString(u32 index) const;
    // The current language's code page, always from the game set; 0 when the
    // game set has no languages.
    u32 GetCodePage() const;
    // The active set's language count.
    u32 GetLanguageCount() const;

    // The first template with the id, in record order; null when none.
    const CTextTemplate* FindTemplate(u32 id) const;
    // GetString of the template's string index; null when no template has the id.
    const char* GetStringById(u32 id) const;
    const CTextTemplateFile* Templates() const { return m_templates; }

    // True when the menu set answers: either the first selector is 0 and the
    // engine is in a menu, or both selectors are 1.
    bool MenuSetActive() const;

private:
    // One string set, indexed from its table's bytes.
    struct SStringSet
    {
        u32 languages = 0;
        u32 strings = 0;
        const u8* offsets = nullptr;    // L + S u32
        const u8* codePages = nullptr;  // L u32
        const u8* text = nullptr;
        u32 textSize = 0;
    };

    static SStringSet Index(const u8* data, size_t size);
    static const char* Text(const SStringSet& set, u32 index, u32 language);
    u8* LoadTable(const char* name, SStringSet* set);
    void FreeFiles();

    CTextTemplateFile* m_templates = nullptr;
    CEngine* m_engine;
    SStringSet m_game;
    SStringSet m_menu;
    u8* m_gameFile = nullptr;  // engine heap, owned
    u8* m_menuFile = nullptr;
};
