// The key redefinition list (record type 80): one row per game action (its
// name and the name of its host key) and a last row that restores the
// default keys. Confirming a row makes the list wait for the next host key,
// which is given to the row's game key and taken away from every other row.
// The edits stay in a working copy of the host key table until the page's
// control 1 starts a page change or a command: only then do they reach the
// engine's key map and the settings record (saved in "game.cfg"). Leaving
// the page any other way drops them.
//
// The exit action always keeps a key, as the quit pop-up opens only through
// it: while a row waits, the exit key cancels the wait and changes nothing
// (rather than passing to the row), and a table that comes to the page
// without an exit key gets the default one back.
//
// Record (little-endian, read when made): 1 byte not read, u8 draw layer
// (the list always draws on 7), i16 x, i16 y (pixels), the common control
// record, u16 alignment flags (bits 0-1 the name column, 2-3 the key column,
// 4-5 the defaults row; in each pair the low bit puts the text's left edge
// on its place, the high bit its right edge, neither centres it), u16 font
// id, i16 row height, three i16 column offsets (name, key, defaults row), 42
// u16 string ids (see kRowStrings and the key names in KeyName).
//
// CKeyBindingList holds the mechanism; CGameKeysList fills the rows with the
// game's seven actions.
#pragma once

#include "engine/CEventListener.h"
#include "engine/CKeyInput.h"
#include "frontend/CMenuControl.h"

class CFont;
class CLocStrings;
class CTextItem;

class CKeyBindingList : public CMenuControl, public CEventListener
{
public:
    static constexpr int kMaxRows = 16;
    static constexpr int kStringCount = 42;
    static constexpr int kDefaultsString = 9;
    static constexpr int kOtherKeyString = 40;  // any other key: the text and " (code)"
    static constexpr int kNoKeyString = 41;
    static constexpr u8 kLayer = 7;
    // Host key codes the list gives to a key: the desktop's virtual-key codes
    // 1..254, less the two that stand for the pointer (keys 21 and 22).
    static constexpr u32 kFirstHostCode = 1;
    static constexpr u32 kLastHostCode = 0xFE;
    static constexpr u32 kPointerPressCode = 0x15, kPointerDragCode = 0x16;
    // The control whose page change or command stores the edits.
    static constexpr u32 kCommitControl = 1;
    static constexpr u32 kSoundPriority = 3;

    enum Mode : u8
    {
        kIdle = 0,
        kWaiting = 1,   // for the host key of the selected row
        kAssigned = 2,  // a key was just given: the next key event is swallowed
    };

    // Reads the whole record; takes the key input's raw host keys.
    CKeyBindingList(CEngine* engine, CByteCursor body);
    // Lets go of the key input (when it is still this list's) and of the
    // row names; the labels belong to the object list.
    ~CKeyBindingList() override;

    CByteCursor Load(CByteCursor c, CMenuControlHost* host) override;
    u32 HandleKey(u32 key, SMenuRequest* request) override;
    bool HitTest(i32 px, i32 py) override { return (void)px, (void)py, true; }
    void OnPageEnter() override;
    void OnPageLeave() override;
    i32 OnControlEvent(CGameObject* source, i32 kind, i32 code, i32 value) override;
    void Draw() override;
    i32 GetType() const override { return kObjectKeyList; }

    // The raw host key of every press, from the key input.
    void OnHostKey(u32 code) override;

    // Adds a row for game key `key` named by string index `stringIndex` of
    // the record, when that string has a text and a row is free.
    bool AddRow(int stringIndex, u16 key);
    // Frees the row names and ends the labels.
    void ClearRows();

    // The name of host code `code` as the list shows it.
    void KeyName(u32 code, char* out, size_t capacity) const;
    static bool IsAssignable(u32 code);

    i32 X() const { return m_x; }
    i32 Y() const { return m_y; }
    u8 Layer() const { return m_layer; }
    CFont* ListFont() const { return m_font; }
    i16 RowHeight() const { return m_rowHeight; }
    u16 Alignment() const { return m_alignment; }
    i16 Column(int i) const { return m_columns[i >= 0 && i < 3 ? i : 0]; }
    u16 StringId(int i) const { return m_stringIds[i >= 0 && i < kStringCount ? i : 0]; }
    u32 RowCount() const { return m_rowCount; }
    u16 RowKey(u32 r) const { return r < m_rowCount ? m_rows[r].key : 0; }
    const char* RowName(u32 r) const { return r < m_rowCount ? m_rows[r].name : nullptr; }
    CTextItem* NameLabel(u32 r) const { return r < m_rowCount ? m_rows[r].nameLabel.item : nullptr; }
    CTextItem* KeyLabel(u32 r) const { return r < m_rowCount ? m_rows[r].keyLabel.item : nullptr; }
    CTextItem* DefaultsLabel() const { return m_defaultsLabel.item; }
    u32 Selected() const { return m_selected; }
    u8 Mode() const { return m_mode; }
    const u16* WorkingKeys() const { return m_working; }
    void SetStrings(const CLocStrings* strings) { m_strings = strings; }

protected:
    // Mode 0, the working table from the key map, and the list listens to
    // control 1.
    void EnterPage();
    void LeavePage();

    u32 m_selected = 0;  // m_rowCount: the defaults row

private:
    // A label the list made, and its serial: the arena may give the address
    // of a label ended elsewhere to a new object, which is not the label.
    struct SLabel
    {
        CTextItem* item = nullptr;
        u32 serial = 0;
    };
    struct SRow
    {
        SLabel nameLabel;
        SLabel keyLabel;
        char* name = nullptr;  // a copy on the engine heap
        u16 key = 0;
    };

    bool OnDefaultsRow() const { return m_selected >= m_rowCount; }
    // The exit action's key in the working table or in the key map in force
    // (the key the menu goes back with).
    bool IsExitKey(u32 code) const;
    void RestoreDefaults();
    u32 PointerPress(SMenuRequest* request);
    void StopListening();
    const char* String(int index) const;
    // The text flags of alignment pair `pair` (0 name, 1 key, 2 defaults).
    u32 AlignmentOf(int pair) const;
    // Whether the label is still on the object list and still the one made.
    bool Holds(const SLabel& label) const;
    // A label of the list's font on the object list, made when missing or
    // ended elsewhere.
    CTextItem* EnsureLabel(SLabel* label);
    // Sets the label's text and place when either changed.
    static void Place(CTextItem* label, u32 flags, i32 px, i32 py, const char* text);
    void Tint(CTextItem* label, u8 bankColour, u8 blendColour) const;
    void EndLabel(SLabel* label);

    i32 m_x = 0, m_y = 0;  // 24.8
    u8 m_layer = kLayer;
    CFont* m_font = nullptr;
    i16 m_rowHeight = 0;
    u16 m_alignment = 0;
    i16 m_columns[3] = {};
    u16 m_stringIds[kStringCount] = {};
    SRow m_rows[kMaxRows];
    u16 m_working[CKeyInput::kKeyCount] = {};
    u32 m_rowCount = 0;
    SLabel m_defaultsLabel;
    u8 m_mode = kIdle;
    const CLocStrings* m_strings = nullptr;
};

// The list the factory makes: the game's seven actions.
class CGameKeysList : public CKeyBindingList
{
public:
    // (string index, game key) of each row: up, down, left, right, fire,
    // special weapon, exit.
    static constexpr int kRowCount = 7;
    static constexpr int kRowStrings[kRowCount][2] = {{0, 16}, {1, 17}, {2, 14}, {3, 15},
                                                      {4, 10}, {5, 11}, {8, 18}};

    CGameKeysList(CEngine* engine, CByteCursor body) : CKeyBindingList(engine, body) {}

    void OnPageEnter() override;
    void OnPageLeave() override;
};
