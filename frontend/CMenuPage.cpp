/*
 * Runs a menu page's life in three stages. Load reads the page file once, checks every record
 * offset against the data, loads the layer file and starts the load fade. Build, on entry, makes
 * the layers, spawns one object per record, gives each control OnPageEnter and its focus rule, and
 * picks a focus. UpdateLists, on leaving, undoes this: it deletes the layers, sends OnPageLeave,
 * clears the navigator and defers deletion of the spawned objects still alive. Spawned objects are
 * kept in two parallel arrays, pointer and serial, so that an object which ended itself is not
 * deleted twice.
 */
#include "frontend/CMenuPage.h"

#include <cstdio>

#include "app/CApplication.h"
#include "engine/CKeyInput.h"
#include "engine/CRecordFile.h"
#include "engine/CSettings.h"
#include "frontend/CMenuNavigator.h"
#include "frontend/MenuControls.h"
#include "graphics/CLayer.h"
#include "graphics/CLayerList.h"
#include "graphics/CTransition.h"
#include "scene/CObjectList.h"
#include "scene/CPathFollower.h"
#include "scene/CScreen.h"
#include "scene/CTextActor.h"
#include "scene/ObjectTypes.h"

namespace
{
// The fade through white that every page load starts (its spawn stops it).
constexpr int kLoadMode = 1, kLoadType = 2, kLoadFrames = 16, kLoadPhase = 7;
constexpr u32 kPathTemplateOffset = 6;  // a path follower's template behind its head

bool IsMenuControl(const CGameObject* obj)
{
    return obj->IsKindOf(CMenuControl::kKind) == 1;
}
}  // namespace

CMenuPage::CMenuPage(CEngine* engine, i32 arg) : CLevelBase(engine, arg)
{
    // The default play area is the whole buffer in 24.8 fixed point; for example, a width of 320
    // gives 81920. Load replaces it.
    playLeft = playTop = 0;
    playRight = static_cast<i32>(engine ? engine->bufferWidth : 0) * 256;
    playBottom = static_cast<i32>(engine ? engine->bufferHeight : 0) * 256;
    // With no navigator, the host methods below fall back to CMenuControlHost.
    m_navigator = engine ? new (engine) CMenuNavigator(engine, this) : nullptr;
    if (!m_navigator)
        return;
    m_navigator->SetFocusControl(nullptr);
    AddChild(m_navigator);
    if (m_objects)
        m_objects->AddTail(m_navigator);
}

CMenuPage::~CMenuPage()
{
    // The navigator is removed from the input children before anything is freed.
    if (m_navigator)
        RemoveChild(m_navigator);
    delete m_layerFile;
    m_layerFile = nullptr;
    m_spawned.Reset();
    m_serials.Reset();
    // A navigator that found no object list is on no list to go with.
    if (m_navigator && !m_objects)
        delete m_navigator;
}

void CMenuPage::Load(u8* data, u32 size, int number, const char* prefix)
{
    CLevelBase::Load(data, size, number, prefix);
    m_number = static_cast<u32>(number);
    // With null data the cursor is empty, its reads overrun, and the record check below refuses
    // the file.
    m_dataSize = data ? size : 0;
    CByteCursor c(data, m_dataSize);
    for (CKeyAction& action : m_actions)
        c = ReadKeyAction(c, &action);
    m_autoAdvance = ReadU32(c);
    if (m_navigator)
        m_navigator->SetCountdown(m_autoAdvance);
    m_effect = ReadU8(c);
    // These are the three padding bytes after the effect.
    c.Skip(3);
    m_animStart = ReadU32(c);
    shadowX = static_cast<i16>(ReadU16(c));
    shadowY = static_cast<i16>(ReadU16(c));
    m_pageId = ReadU32(c);
    for (u8& colour : m_colours)
        colour = ReadU8(c);
    playLeft = static_cast<i32>(ReadU32(c));
    playTop = static_cast<i32>(ReadU32(c));
    playRight = static_cast<i32>(ReadU32(c));
    playBottom = static_cast<i32>(ReadU32(c));
    m_effectParam = ReadU32(c);
    // The layer file is loaded whether or not the record check below passes.
    LoadLayerFile(number, prefix);
    const u32 count = ReadU32(c);
    // Every offset must be in the file, and every record's head behind it.
    bool fits = !c.overrun && count <= kMaxRecords && count <= c.Remaining() / 4;
    for (u32 i = 0; fits && i < count; ++i)
    {
        const u32 offset = LoadU32(c.pos + 4 * i);
        // Checking offset <= size first keeps the subtraction from wrapping. For example, with
        // size 100 and offset 95 only 5 bytes remain, fewer than the 6-byte head, so the file is
        // refused.
        fits = offset <= m_dataSize && m_dataSize - offset >= kRecordHeadBytes;
    }
    if (!fits)
    {
        loadFailed = 1;
        m_recordCount = 0;
        m_recordOffsets = nullptr;
        return;
    }
    m_recordCount = count;
    // The offsets are read in place, so record i's offset sits at m_recordOffsets + 4 * i.
    m_recordOffsets = c.pos;
    if (m_engine && m_engine->transition)
        m_engine->transition->Start(kLoadMode, kLoadType, kLoadFrames, 0, 0, kLoadPhase, 0, 0, nullptr);
}

void CMenuPage::LoadLayerFile(int number, const char* prefix)
{
    delete m_layerFile;
    m_layerFile = nullptr;
    char name[64];
    // For example, prefix "menu" and number 7 give "menu.lls007.dat". No prefix, or a name that
    // would not fit in 64 bytes, means no layer file.
    const int n = prefix ? std::snprintf(name, sizeof name, "%s.lls%03d.dat", prefix, number) : 0;
    if (!m_engine || n <= 0 || static_cast<size_t>(n) >= sizeof name)
        return;
    m_layerFile = new (m_engine) CPlainRecordFile(m_engine, 0);
    // A page without background layers has no layer file: no failure.
    if (m_layerFile && m_layerFile->Load(name, false, false) == 0)
    {
        delete m_layerFile;
        m_layerFile = nullptr;
    }
}

bool CMenuPage::IsNavigatorFocus(const CMenuControl* control) const
{
    return m_navigator ? control && m_navigator->Focus() == control
                       : CMenuControlHost::IsNavigatorFocus(control);
}

void CMenuPage::SetNavigatorFocus(CMenuControl* control)
{
    if (m_navigator)
        m_navigator->SetFocusControl(control);
}

void CMenuPage::ForgetControl(CMenuControl* control)
{
    if (m_navigator)
        m_navigator->ForgetControl(control);
    else
        CMenuControlHost::ForgetControl(control);
}

void CMenuPage::ApplyFocusRule(CMenuControl* control)
{
    const u16 flags = control->Flags();
    // A control that takes the focus overwrites the navigator's focus, so the last such control in
    // list order keeps it. A control with only 0x10 shows as focused while the navigator's focus
    // stays where it was.
    if (flags & CMenuControl::kTakesFocus)
    {
        SetNavigatorFocus(control);
        control->SetFocus(true);
    }
    else
        control->SetFocus(false);
    if (flags & CMenuControl::kShowsFocus)
        control->SetFocus(true);
}

bool CMenuPage::Remember(CGameObject* obj)
{
    // Both arrays grow in step. When the serial cannot be added, the pointer is removed again so
    // that index i means the same object in each.
    const i32 at = m_spawned.AppendPtr(obj);
    if (at < 0)
        return false;
    if (m_serials.Append(static_cast<CDynArray::Entry>(obj->Serial())) < 0)
    {
        m_spawned.RemoveAt(at);
        return false;
    }
    return true;
}

void CMenuPage::Track(CGameObject* obj)
{
    // An object the page could not track would outlive the page's leaving.
    if (!Remember(obj))
        delete obj;
}

CGameObject* CMenuPage::Spawned(i32 i) const
{
    if (i < 0 || i >= m_spawned.GetCount() || !m_objects)
        return nullptr;
    // On the list, the address is a live object's: its serial says whether
    // it is still the one spawned.
    CGameObject* obj = m_spawned.GetPtrAt<CGameObject>(i);
    return m_objects->Holds(obj, static_cast<u32>(m_serials.GetAt(i))) ? obj : nullptr;
}

bool CMenuPage::SpawnRecord(u32 i, CMenuControl** first)
{
    const u8* data = m_levelData;
    const u32 offset = LoadU32(m_recordOffsets + 4 * i);
    const u8* record = data + offset;
    // The type sits at byte 4 of the record and the body starts at byte 6; the body cursor ends at
    // the end of the page data.
    const u32 type = LoadU16(record + 4);
    const CByteCursor body(record + kRecordHeadBytes, data + m_dataSize);
    if (type == kObjectTextActor)
    {
        auto* text = new (m_engine) CTextActor(m_engine);
        if (!text)
            return false;
        text->Load(body);
        m_objects->AddTail(text);
        Track(text);
        return true;
    }
    if (type == kObjectPathFollower)
    {
        auto* follower = new (m_engine) CPathFollower(m_engine, body, body.At(kPathTemplateOffset));
        if (!follower)
            return false;
        Track(follower);
        return true;
    }
    CMenuControl* control = CreateMenuControl(m_engine, type, body, this);
    if (!control)
        return false;
    // The control is remembered before it is loaded or put on the list, so one that cannot be
    // tracked is deleted before anything refers to it.
    if (!Remember(control))
    {
        delete control;
        return false;
    }
    (void)control->Load(body, this);
    m_objects->AddTail(control);
    ApplyFocusRule(control);
    // The first control in record order is the fallback focus.
    if (!*first)
        *first = control;
    return true;
}

void CMenuPage::SpawnObjects(int number)
{
    (void)number;
    if (!m_engine || !m_objects)
        return;
    CMenuControl* first = nullptr;
    // A refused file has no offsets and a count of 0, so nothing is spawned.
    for (u32 i = 0; i < m_recordCount && m_recordOffsets; ++i)
        (void)SpawnRecord(i, &first);
    if (m_navigator && !m_navigator->Focus() && first)
    {
        m_navigator->SetFocusControl(first);
        first->SetFocus(true);
    }
    // Every object on the list is reset, including the navigator, whose frame count goes back to
    // 0.
    for (CGameObject* obj = m_objects->Head(); obj; obj = obj->Next())
        obj->Reset();
    // This stops the load fade that Load started.
    if (m_engine->transition)
        m_engine->transition->Stop();
}

void CMenuPage::BuildLayers()
{
    CScreen* screen = m_engine->screen;
    if (!m_layers)
        return;
    if (screen)
    {
        m_layers->SetTileSetA(screen->TileSet());
    }
    for (u32 i = 0; m_layerFile && i < m_layerFile->Count(); ++i)
    {
        CLayer* layer = new (m_engine) CLayer(m_engine);
        if (!layer)
            continue;
        CByteCursor record = m_layerFile->RecordCursor(i);
        layer->Load(record, false, m_engine->explosionDetail);
        // A layer that overran its record, lies deeper than 8 or finds no room is deleted; the
        // rest keep their file order.
        if (record.overrun || layer->GetDepth() > kMaxLayerDepth || m_layers->AppendPtr(layer) < 0)
            delete layer;
    }
}

void CMenuPage::Build()
{
    if (!m_engine)
        return;
    // A page that goes to itself is entered again without having been left:
    // it leaves first, so its objects and layers are not made twice over.
    if (m_entered)
        UpdateLists();
    m_entered = 1;
    BuildLayers();
    SpawnObjects(static_cast<int>(m_number));
    m_engine->keyMap.SetMode(CKeyInput::kModeGameKeys);
    // The focus chosen by SpawnObjects is dropped and chosen again below, after every control has
    // had OnPageEnter.
    if (m_navigator)
        m_navigator->SetFocusControl(nullptr);
    // Entering a control may add objects to the list (the hiscore table
    // makes its row labels when it takes the focus): the walk takes only the
    // objects that were on the list when it began, counted by position.
    u32 count = 0;
    // For example, with 5 objects at the start and 3 labels added by OnPageEnter, only the first 5
    // are walked.
    for (CGameObject* obj = m_objects ? m_objects->Head() : nullptr; obj; obj = obj->Next())
        ++count;
    CMenuControl* first = nullptr;
    CGameObject* obj = m_objects ? m_objects->Head() : nullptr;
    for (u32 i = 0; i < count && obj; ++i, obj = obj->Next())
    {
        if (!IsMenuControl(obj))
            continue;
        auto* control = static_cast<CMenuControl*>(obj);
        if (!first)
            first = control;
        control->OnPageEnter();
        ApplyFocusRule(control);
    }
    // Text actors are redrawn only after every control has entered.
    for (CGameObject* obj = m_objects ? m_objects->Head() : nullptr; obj; obj = obj->Next())
        if (obj->GetType() == kObjectTextActor)
            static_cast<CTextActor*>(obj)->Redraw();
    // The first control takes the focus only if no control's focus rule set one.
    if (m_navigator && !m_navigator->Focus() && first)
    {
        m_navigator->SetFocusControl(first);
        first->SetFocus(true);
    }
    static_cast<CApplication*>(m_engine)->ApplySettings();
}

void CMenuPage::DeleteLayers()
{
    if (!m_layers)
        return;
    // The page owns its layers: each is deleted, then the array is emptied.
    for (i32 i = 0; i < m_layers->GetCount(); ++i)
        delete m_layers->LayerAt(i);
    m_layers->Reset();
}

void CMenuPage::UpdateLists()
{
    // Clearing the flag first lets Build enter the page again.
    m_entered = 0;
    DeleteLayers();
    if (m_engine)
        m_engine->keyMap.SetMode(CKeyInput::kModeGameKeys);
    for (CGameObject* obj = m_objects ? m_objects->Head() : nullptr; obj; obj = obj->Next())
        if (IsMenuControl(obj))
            static_cast<CMenuControl*>(obj)->OnPageLeave();
    // The navigator drops its focus and target before the controls are deleted.
    if (m_navigator)
        m_navigator->ForgetControls();
    if (!m_objects)
        return;
    // Objects that ended themselves are gone (or pending) already.
    for (i32 i = 0; i < m_spawned.GetCount(); ++i)
        if (CGameObject* obj = Spawned(i))
            m_objects->DeferDelete(obj);
    m_spawned.Reset();
    m_serials.Reset();
    m_objects->DeleteDeferred();
}

CMenuPage* CMenuPage::PageOf(u32 id) const
{
    CScreen* screen = m_engine ? m_engine->screen : nullptr;
    return screen ? dynamic_cast<CMenuPage*>(screen->FindLevel(static_cast<int>(id))) : nullptr;
}

CLevelBase* CMenuPage::CheckState(CLevelBase* previous)
{
    // CheckState returns the page to show instead of this one, or null to keep this one, and
    // decides by this page's id and its second key action.
    const CKeyAction& second = m_actions[1];
    switch (m_pageId)
    {
    case kPageRedirect:
        // The redirect page uses its second action's parameter whatever that action's type.
        return PageOf(second.param);
    case kPageLanguage:
    {
        const auto* from = dynamic_cast<const CMenuPage*>(previous);
        // Coming from page 52, or having no page action, means the language page is shown.
        // Otherwise, while no language is chosen, language 0 is stored and this page is shown
        // once; after that it passes straight on to the target.
        if ((from && from->PageId() == kPageLanguageFrom) || second.type != CMenuControl::kActionPage)
            return nullptr;
        CMenuPage* target = PageOf(second.param);
        if (!target)
            return nullptr;
        CSettings* settings = m_engine ? m_engine->settings : nullptr;
        if (settings && settings->language == kNoLanguage)
        {
            settings->language = 0;
            return nullptr;
        }
        return target;
    }
    case kPageFollowSecond:
        return second.type == CMenuControl::kActionPage ? PageOf(second.param) : nullptr;
    default:
        return nullptr;
    }
}

void CMenuPage::ResetScreenEffect()
{
    if (!m_engine || !m_engine->transition)
        return;
    m_engine->transition->Stop();
    // PlayIn is called with 0 right after Stop.
    m_engine->transition->PlayIn(0);
}
