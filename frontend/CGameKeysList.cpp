#include "frontend/CGameKeysList.h"

#include <cstring>

#include "audio/GameSound.h"
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CKeyState.h"
#include "engine/CLocStrings.h"
#include "engine/CSettings.h"
#include "engine/FixedOps.h"
#include "engine/StrPrintf.h"
#include "graphics/CFont.h"
#include "graphics/CSprite.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTextItem.h"

namespace
{
constexpr u32 kFontColours = 256;
constexpr size_t kNameCapacity = 64;

// The string index that names host code `code`, or -1.
int NamedKeyString(u32 code)
{
    switch (code)
    {
    case 38:
        return 10;  // up arrow
    case 40:
        return 11;  // down arrow
    case 37:
        return 12;  // left arrow
    case 39:
        return 13;  // right arrow
    case 13:
        return 14;  // Return
    case 8:
        return 17;  // Backspace
    case 32:
        return 22;  // space
    case 0:
        return CKeyBindingList::kNoKeyString;
    default:
        return -1;
    }
}
}  // namespace

CKeyBindingList::CKeyBindingList(CEngine* engine, CByteCursor body) : CMenuControl(engine)
{
    body.Skip(1);
    (void)ReadU8(body);  // the record's layer: the list always draws on 7
    m_x = Shl(ReadS16(body), 8);
    m_y = Shl(ReadS16(body), 8);
    body = CMenuControl::Load(body, nullptr);
    // The list cannot start disabled: it would take no key at all.
    m_state &= static_cast<u8>(~kDisabled);
    m_alignment = ReadU16(body);
    const u16 fontId = ReadU16(body);
    m_rowHeight = ReadS16(body);
    for (i16& column : m_columns)
        column = ReadS16(body);
    for (u16& id : m_stringIds)
        id = ReadU16(body);
    CScreen* screen = engine ? engine->screen : nullptr;
    m_font = screen ? screen->GetFont(fontId) : nullptr;
    m_strings = screen ? screen->GetStrings() : nullptr;
    if (!engine)
        return;
    std::memcpy(m_working, engine->keyMap.hostKeys, sizeof m_working);
    engine->keyMap.SetListener(this);
}

CKeyBindingList::~CKeyBindingList()
{
    if (m_engine && m_engine->keyMap.listener == this)
        m_engine->keyMap.ClearListener();
    StopListening();
    // The labels belong to the object list, which may have ended them
    // already: only the names are the list's own.
    for (u32 r = 0; r < m_rowCount; ++r)
    {
        if (m_engine && m_engine->heap)
            m_engine->heap->Free(m_rows[r].name);
        m_rows[r] = SRow();
    }
    m_rowCount = 0;
}

CByteCursor CKeyBindingList::Load(CByteCursor c, CMenuControlHost* host)
{
    m_host = host;
    return c;
}

const char* CKeyBindingList::String(int index) const
{
    if (!m_strings || index < 0 || index >= kStringCount)
        return nullptr;
    const char* text = m_strings->GetString(m_stringIds[index]);
    return text && text[0] ? text : nullptr;
}

bool CKeyBindingList::AddRow(int stringIndex, u16 key)
{
    const char* text = String(stringIndex);
    if (!text || m_rowCount >= kMaxRows || key >= CKeyInput::kKeyCount || !m_engine || !m_engine->heap)
        return false;
    const size_t length = std::strlen(text);
    auto* name = static_cast<char*>(m_engine->heap->Alloc(static_cast<u32>(length + 1)));
    if (!name)
        return false;
    std::memcpy(name, text, length + 1);
    SRow& row = m_rows[m_rowCount++];
    row = SRow();
    row.name = name;
    row.key = key;
    return true;
}

bool CKeyBindingList::Holds(const SLabel& label) const
{
    const CObjectList* list = m_engine ? m_engine->GetObjectList() : nullptr;
    return label.item && list && list->Holds(label.item, label.serial);
}

void CKeyBindingList::EndLabel(SLabel* label)
{
    // Only a label still on the list is ended here: one that left it has
    // been ended (and perhaps deleted) by someone else.
    if (Holds(*label))
        m_engine->GetObjectList()->DeferDelete(label->item);
    *label = SLabel();
}

void CKeyBindingList::ClearRows()
{
    for (u32 r = 0; r < m_rowCount; ++r)
    {
        if (m_engine && m_engine->heap)
            m_engine->heap->Free(m_rows[r].name);
        EndLabel(&m_rows[r].nameLabel);
        EndLabel(&m_rows[r].keyLabel);
        m_rows[r] = SRow();
    }
    m_rowCount = 0;
    EndLabel(&m_defaultsLabel);
    m_selected = 0;
}

void CKeyBindingList::EnterPage()
{
    m_mode = kIdle;
    if (m_engine)
        std::memcpy(m_working, m_engine->keyMap.hostKeys, sizeof m_working);
    CKeyMap::GiveExitAKey(m_working);
    if (CMenuControl* commit = FindMenuControl(m_engine, kCommitControl))
        commit->SetListener(this, 0);
}

void CKeyBindingList::LeavePage()
{
    ClearRows();
    m_mode = kIdle;
    // Control 1 must not call a list that is about to go.
    StopListening();
}

void CKeyBindingList::OnPageEnter()
{
    EnterPage();
}

void CKeyBindingList::OnPageLeave()
{
    LeavePage();
}

void CKeyBindingList::StopListening()
{
    CMenuControl* commit = FindMenuControl(m_engine, kCommitControl);
    if (commit && commit->Listener() == this)
        commit->RemoveListener(this);
}

i32 CKeyBindingList::OnControlEvent(CGameObject* source, i32 kind, i32 code, i32 value)
{
    (void)value;
    if (kind != static_cast<i32>(kCommitControl) || (code != kActionPage && code != kActionCommand))
        return 0;
    if (m_engine)
    {
        std::memcpy(m_engine->keyMap.hostKeys, m_working, sizeof m_working);
        if (CSettings* settings = m_engine->settings)
            std::memcpy(settings->hostKeys, m_working, sizeof settings->hostKeys);
    }
    if (source)
        source->RemoveListener(this);
    return 0;
}

void CKeyBindingList::RestoreDefaults()
{
    if (!m_engine)
        return;
    m_engine->keyMap.LoadDefaults(m_working);
    m_engine->keyMap.LoadDefaults(nullptr);
}

u32 CKeyBindingList::HandleKey(u32 key, SMenuRequest* request)
{
    if (m_mode == kAssigned)
    {
        m_mode = kIdle;
        return kActionNone;
    }
    if (m_mode == kWaiting)
        return kActionNone;
    switch (key)
    {
    case kKeyFire:
    case kKeySpecial:
    case kKeyConfirm:
        PlayGameSound(m_engine, kSoundSelect, kSoundPriority);
        if (OnDefaultsRow())
            RestoreDefaults();
        else
            m_mode = kWaiting;
        return CMenuControl::HandleKey(key, request);
    case kKeyUp:
        if (m_selected == 0)
            return CMenuControl::HandleKey(key, request);
        --m_selected;
        break;
    case kKeyDown:
        if (OnDefaultsRow())
            return CMenuControl::HandleKey(key, request);
        ++m_selected;
        break;
    case kKeyPointerPress:
        return PointerPress(request);
    default:
        return CMenuControl::HandleKey(key, request);
    }
    PlayGameSound(m_engine, kSoundMove, kSoundPriority);
    return CMenuControl::HandleKey(0, request);
}

// The row under the pointer is selected; pressing the selected row acts as
// confirming it. A row height of 0 or less gives rows nothing can hit.
u32 CKeyBindingList::PointerPress(SMenuRequest* request)
{
    if (!m_engine || m_rowHeight <= 0)
        return kActionNone;
    const i64 d = static_cast<i64>(m_engine->keyMap.pointerY) - Sar(m_y, 8);
    if (d < 0 || d >= static_cast<i64>(m_rowCount + 1) * m_rowHeight)
        return kActionNone;
    const u32 r = static_cast<u32>(d / m_rowHeight);
    if (r != m_selected)
        m_selected = r;
    else if (OnDefaultsRow())
        RestoreDefaults();
    else
        m_mode = kWaiting;
    if (request)
        request->type = kActionNone;
    return kActionCommand;  // tells the navigator the list was hit
}

bool CKeyBindingList::IsAssignable(u32 code)
{
    return code >= kFirstHostCode && code <= kLastHostCode && code != kPointerPressCode &&
           code != kPointerDragCode;
}

bool CKeyBindingList::IsExitKey(u32 code) const
{
    return code != 0 &&
           (code == m_working[kKeyExit] || (m_engine && code == m_engine->keyMap.hostKeys[kKeyExit]));
}

void CKeyBindingList::OnHostKey(u32 code)
{
    if (m_mode != kWaiting)
        return;
    // A code the table cannot hold keeps the list waiting for a usable key.
    if (!IsAssignable(code) || OnDefaultsRow())
        return;
    // The key event that follows a mapped code is swallowed; an unmapped
    // code sends none, so the list is idle at once.
    const bool mapped = m_engine && m_engine->keyMap.MapKey(code, nullptr) != kKeyNone;
    if (IsExitKey(code))
    {
        // The exit key (the one the menu goes back with, or the one the
        // table gives the exit action) cancels the wait and changes nothing:
        // given to another row, it would leave the game with no key that
        // opens the quit pop-up.
        m_mode = mapped ? kAssigned : kIdle;
        return;
    }
    const u16 key = m_rows[m_selected].key;
    m_working[key] = 0;
    // A host key belongs to one listed action only.
    for (u32 r = 0; r < m_rowCount; ++r)
        if (m_working[m_rows[r].key] == code)
            m_working[m_rows[r].key] = 0;
    m_working[key] = static_cast<u16>(code);
    m_mode = mapped ? kAssigned : kIdle;
}

void CKeyBindingList::KeyName(u32 code, char* out, size_t capacity) const
{
    if (!out || capacity == 0)
        return;
    out[0] = 0;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
    {
        StrPrintf(out, capacity, "%c", static_cast<int>(code));
        return;
    }
    const int named = NamedKeyString(code);
    if (named >= 0)
    {
        const char* text = String(named);
        StrPrintf(out, capacity, "%s", text ? text : "");
        return;
    }
    const char* other = String(kOtherKeyString);
    StrPrintf(out, capacity, "%s (%d)", other ? other : "", static_cast<int>(code));
}

u32 CKeyBindingList::AlignmentOf(int pair) const
{
    const u32 bits = (m_alignment >> (2 * pair)) & 3;
    if (bits & 1)
        return CTextBox::kLeftEdge;
    if (bits & 2)
        return CTextBox::kRightEdge;
    return 0;
}

CTextItem* CKeyBindingList::EnsureLabel(SLabel* label)
{
    if (Holds(*label))
        return label->item;
    *label = SLabel();
    CObjectList* list = m_engine ? m_engine->GetObjectList() : nullptr;
    if (!m_font || !list)
        return nullptr;
    auto* made = new (m_engine) CTextItem(m_engine, m_font, 0);
    if (!made)
        return nullptr;
    made->layer = m_layer;
    list->AddTail(made);
    label->item = made;
    label->serial = made->Serial();
    return made;
}

// Rendering costs a bitmap on the heap each time in the menus, so the text
// is rendered again only when it or its place changed (a label's column, and
// with it its alignment, never changes).
void CKeyBindingList::Place(CTextItem* label, u32 flags, i32 px, i32 py, const char* text)
{
    if (!label)
        return;
    if (label->Bitmap() && std::strcmp(label->Text(), text) == 0 && label->x == Shl(px, 8) &&
        label->y == Shl(py, 8))
        return;
    const u8 keep = label->blend;
    label->SetString(flags, px, py, text);
    label->SetBlendMode(keep);
}

// The bank is the high five bits of one colour, the blend mode the low three
// bits of another; the bank indexes the font's palette.
void CKeyBindingList::Tint(CTextItem* label, u8 bankColour, u8 blendColour) const
{
    if (!label || !label->Sprite())
        return;
    const u16* palette = m_font ? m_font->Palette() : nullptr;
    (void)ApplyColour(label->Sprite(), bankColour, palette, kFontColours, palette);
    label->SetBlendMode(blendColour & 7);
}

void CKeyBindingList::Draw()
{
    ApplyState(nullptr, 0);
    const bool focused = m_host ? m_host->IsNavigatorFocus(this) : IsFocused();
    if (!focused)
        m_mode = kIdle;
    if (IsDisabled())
        return;
    const u8 c0 = m_colours[0], c1 = m_colours[1], c2 = m_colours[2], c3 = m_colours[3];
    const i32 px = Sar(m_x, 8), py = Sar(m_y, 8);
    char keyName[kNameCapacity];
    for (u32 r = 0; r < m_rowCount; ++r)
    {
        SRow& row = m_rows[r];
        CTextItem* name = EnsureLabel(&row.nameLabel);
        CTextItem* keyLabel = EnsureLabel(&row.keyLabel);
        const i32 rowY = py + static_cast<i32>(r) * m_rowHeight;
        KeyName(m_working[row.key], keyName, sizeof keyName);
        Place(name, AlignmentOf(0), px + m_columns[0], rowY, row.name);
        Place(keyLabel, AlignmentOf(1), px + m_columns[1], rowY, keyName);
        const bool here = focused && r == m_selected;
        if (!here)
        {
            Tint(name, c1, c1);
            Tint(keyLabel, c3, c1);
        }
        else if (m_mode != kWaiting)
        {
            Tint(name, c0, c3);
            Tint(keyLabel, c3, c3);
        }
        else
        {
            Tint(name, c2, c2);
            // The key's text is drawn with bank c2 and then shown with c0.
            Tint(keyLabel, c2, c2);
            Tint(keyLabel, c0, c2);
        }
    }
    CTextItem* defaults = EnsureLabel(&m_defaultsLabel);
    const char* text = String(kDefaultsString);
    Place(defaults, AlignmentOf(2), px + m_columns[2], py + static_cast<i32>(m_rowCount) * m_rowHeight,
          text ? text : "");
    if (focused && OnDefaultsRow())
        Tint(defaults, c0, c3);
    else
        Tint(defaults, c1, c1);
}

void CGameKeysList::OnPageEnter()
{
    ClearRows();
    for (const auto& row : kRowStrings)
        (void)AddRow(row[0], static_cast<u16>(row[1]));
    EnterPage();
    m_selected = 0;
}

void CGameKeysList::OnPageLeave()
{
    LeavePage();
    m_selected = 0;
}
