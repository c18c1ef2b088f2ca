// A menu page: the level of one screenful of the front end. It holds the
// page's background layers, texts, decorations and menu controls, and one
// navigator (CMenuNavigator) that owns the keyboard focus. The menu screen
// makes every page at load time and has each read its page file; a page
// makes its objects only while it is the current level: entering it (Build)
// builds its layers and spawns its objects, leaving it (UpdateLists) deletes
// them again. The navigator and the page's key actions live as long as the
// page.
//
// Page file "%s.lvl%03d.dat" (little-endian): three key actions (first,
// second, third; variable length, ReadKeyAction), then, counted from the end
// of the third:
//    0 u32 auto-advance time in frames (0: none)
//    4 u8  transition effect (0..4), 3 bytes padding
//    8 u32 animation start (frames after entry at which the labels' and
//          menu sprites' 200-frame window opens)
//   12 i16 shadow offset x, 14 i16 shadow offset y (pixels)
//   16 u32 page id
//   20 u8 x4 state colours: normal, focused, checked, both
//   24 u32 x4 play area: left, top, right, bottom (24.8)
//   40 u32 transition parameter (effect 4)
//   44 u32 object record count N, 48: N u32 record offsets from the file start
// An object record: u32 not read, u16 type, the body (text actor 54, path
// follower 9, or a menu control of CreateMenuControl).
// "%s.lls%03d.dat" (same prefix and number): a record file of background
// tile layers, one layer a record.
#pragma once

#include "engine/CDynArray.h"
#include "frontend/CMenuControl.h"
#include "scene/CLevelBase.h"

class CMenuNavigator;
class CPlainRecordFile;

// Page ids with a redirect of their own (CheckState).
enum MenuPageId : u32
{
    kPageLanguage = 50,      // shown once while no language is chosen
    kPageFollowSecond = 51,  // goes on to its second action's page
    kPageLanguageFrom = 52,  // reaching the language page from here always shows it
    kPageRedirect = 53,      // always shows its second action's page instead
};

class CMenuPage : public CLevelBase, public CMenuControlHost
{
public:
    static constexpr int kKeyActions = 3;
    static constexpr u32 kHeadBytes = 48;  // the fixed head behind the key actions
    static constexpr u32 kRecordHeadBytes = 6;
    static constexpr u32 kMaxRecords = 4096;
    static constexpr u16 kMaxLayerDepth = 8;  // the draw pass's deepest layer
    static constexpr u8 kNoLanguage = 127;    // the settings' language before one is chosen

    // Becomes the engine's current level (as every level does), with its
    // navigator on its object list and among its input children.
    CMenuPage(CEngine* engine, i32 arg);
    ~CMenuPage() override;

    // Reads the page file; a file that does not hold what its head promises
    // (cut key actions or head, more records than offsets, an offset whose
    // record head lies past the end) is refused: loadFailed is set.
    void Load(u8* data, u32 size, int number, const char* prefix) override;
    void SpawnObjects(int number) override;
    void Build() override;
    void UpdateLists() override;
    CLevelBase* CheckState(CLevelBase* previous) override;
    // Stops the screen transition and plays the second half of the last one.
    void ResetScreenEffect();

    // CMenuControlHost
    u8 StateColour(int state) const override { return m_colours[state & 3]; }
    u32 AnimationStart() const override { return m_animStart; }
    const u8* PageData() const override { return m_levelData; }
    void SetNavigatorFocus(CMenuControl* control) override;
    bool IsNavigatorFocus(const CMenuControl* control) const override;
    void ForgetControl(CMenuControl* control) override;

    CMenuNavigator* Navigator() const { return m_navigator; }
    CMenuPage* BackLink() const { return m_backLink; }
    void SetBackLink(CMenuPage* page) { m_backLink = page; }
    u32 PageId() const { return m_pageId; }
    u32 Number() const { return m_number; }
    const CKeyAction& KeyAction(int i) const { return m_actions[i >= 0 && i < kKeyActions ? i : 0]; }
    u32 AutoAdvance() const { return m_autoAdvance; }
    u8 Effect() const { return m_effect; }
    u32 EffectParam() const { return m_effectParam; }
    u32 RecordCount() const { return m_recordCount; }
    // What the page spawned since it was entered, in record order; an object
    // that has ended itself since (a path follower at its path's end) is
    // counted but given as null.
    i32 SpawnedCount() const { return m_spawned.GetCount(); }
    CGameObject* Spawned(i32 i) const;
    const CPlainRecordFile* LayerFile() const { return m_layerFile; }

private:
    // A control takes the navigator's focus (flag 0x1) or only shows it (0x10).
    void ApplyFocusRule(CMenuControl* control);
    // Spawns record i; false when it made nothing.
    bool SpawnRecord(u32 i, CMenuControl** first);
    void LoadLayerFile(int number, const char* prefix);
    void BuildLayers();
    void DeleteLayers();
    // Notes obj with its serial; false (nothing noted) without room.
    bool Remember(CGameObject* obj);
    void Track(CGameObject* obj);
    // The page of id on the current screen; null when none.
    CMenuPage* PageOf(u32 id) const;

    CMenuNavigator* m_navigator = nullptr;
    CMenuPage* m_backLink = nullptr;
    u32 m_pageId = 0;
    u32 m_number = 0;
    CPlainRecordFile* m_layerFile = nullptr;
    CDynArray m_spawned;
    // The serial of each spawned object: an object may end itself while the
    // page is current, and another may be made at its address.
    CDynArray m_serials;
    CKeyAction m_actions[kKeyActions];
    u32 m_autoAdvance = 0;
    u8 m_effect = 0;
    u32 m_animStart = 0;
    u32 m_effectParam = 0;
    u8 m_colours[4] = {};
    u32 m_recordCount = 0;
    const u8* m_recordOffsets = nullptr;
    u32 m_dataSize = 0;
    u8 m_entered = 0;  // built and not left since
};
