// Menu controls: the interactive elements of a menu page. A control is an
// actor on the page's object list that answers the game keys through ten key
// slots, tells the navigator what a key means through an action request,
// shows its state (normal, focused, checked) by tinting its image, and may be
// bound to one of the application's values (GetValue / SetValue).
//
// CMenuControl holds what every control shares; the concrete controls add
// what they draw (CMenuLabel, CMenuSlider). CreateMenuControl (MenuControls.h)
// makes the control of a page record's type.
//
// The page and the navigator are seen through CMenuControlHost: the state
// colours, the shadow offset and animation start of the page, and the
// navigator's focus.
#pragma once

#include "engine/ByteStream.h"
#include "scene/CGameObject.h"

class CImage;
class CLevelBase;
class CMenuControl;

// One key slot, or one of a page's key actions. In a file an action carries
// no key code: u16 type, then for type 0 two bytes skipped; for types 1 to 5
// a u16 parameter (type 3 widens it to 32 bits); for types 6 and 7 a u16
// parameter and three u32; for a type above 7 nothing (the type is kept).
struct CKeyAction
{
    u32 keyCode = 0;
    u32 type = 0;
    u32 param = 0;
    u32 args[3] = {};
};

// Reads one action (key code left as it is) and returns the cursor behind it;
// a cut action reads its missing bytes as 0 and leaves the cursor overrun.
CByteCursor ReadKeyAction(CByteCursor c, CKeyAction* out);

// What a control's key means: filled by GetAction, carried out by the
// navigator. depth counts the dispatches under way (CMenuDispatchScope); the
// request's clearing leaves it alone.
struct SMenuRequest
{
    u32 type = 0;
    u32 param = 0;
    u16 boundId = 0;
    u32 boundValue = 0;
    u8 depth = 0;

    void Clear()
    {
        type = 0;
        param = 0;
        boundId = 0;
        boundValue = 0;
    }
};

// A forward (action type 4) or an injected key (type 5) makes the navigator
// ask a control again from inside its dispatch, and a control's Call may do
// the same: two controls forwarding to each other would never end. The
// navigator holds one scope around each dispatch; past kMaxDispatchDepth
// nested scopes every HandleKey answers 0, so the chain stops.
class CMenuDispatchScope
{
public:
    static constexpr u8 kMaxDispatchDepth = 8;

    explicit CMenuDispatchScope(SMenuRequest* request) : m_request(request)
    {
        if (m_request && m_request->depth < 255)
            ++m_request->depth;
    }
    ~CMenuDispatchScope()
    {
        if (m_request && m_request->depth > 0)
            --m_request->depth;
    }
    CMenuDispatchScope(const CMenuDispatchScope&) = delete;
    CMenuDispatchScope& operator=(const CMenuDispatchScope&) = delete;

private:
    SMenuRequest* m_request;
};

// What a control needs of its page and the page's navigator. The menu page
// implements it and passes itself to the factory and to Load.
class CMenuControlHost
{
public:
    virtual ~CMenuControlHost() = default;
    // The page's four state colours: normal, focused, checked, both.
    virtual u8 StateColour(int state) const = 0;
    // Frames after the page's entry at which the animation window opens.
    virtual u32 AnimationStart() const = 0;
    // The navigator's focus becomes control (the caller sets its flags).
    virtual void SetNavigatorFocus(CMenuControl* control) = 0;
    // The first byte of the page file's data, which record padding counts
    // from; null when the host does not say (the padding then counts from
    // address 0, as for data on the engine heap, which is 16-byte aligned).
    virtual const u8* PageData() const { return nullptr; }
    // Whether control is the navigator's focus. A host that does not keep
    // the focus itself answers by the control's focused byte.
    virtual bool IsNavigatorFocus(const CMenuControl* control) const;
    // control ends while its page stays: nothing may keep a pointer to it.
    // A host without a navigator of its own lets go of the focus it gave.
    virtual void ForgetControl(CMenuControl* control);
};

class CMenuControl : public CGameObject
{
public:
    static constexpr i32 kKind = 4097;  // what IsKindOf answers 1 for
    static constexpr int kSlotCount = 10;
    static constexpr u32 kSlotKeys[kSlotCount] = {16, 17, 14, 15, 13, 10, 11, 18, 19, 21};
    static constexpr u32 kPointerKey = 21;
    static constexpr u8 kLinkedUnfocusedBlend = 6;

    enum StateBit : u8
    {
        kChecked = 1,
        kFocused = 2,
        kDisabled = 4,
    };
    enum Flag : u16
    {
        kTakesFocus = 0x0001,
        kLinked = 0x0002,
        kLinkedDims = 0x0004,   // with kLinked: drawn with blend 6 while the linked one is not focused
        kLinkedFocus = 0x0008,  // with kLinked: the focused flag mirrors the linked one's
        kShowsFocus = 0x0010,   // SetFocus(1) on page entry, without the navigator's focus
        kOwnColours = 0x0020,   // the control's state colours instead of the page's
        kBound = 0x0040,        // checked (or the slider's frame) follows the bound value
        kSetOnPageChange = 0x0080,
        kSetOnFocusMove = 0x0100,
        kSetOnCommand = 0x0200,
        kDropShadow = 0x0400,
        kActsWithoutFocus = 0x0800,
        kStartsDisabled = 0x1000,
    };
    enum ActionType : u32
    {
        kActionNone = 0,
        kActionFocus = 1,
        kActionPage = 2,
        kActionCommand = 3,
        kActionForward = 4,
        kActionInject = 5,
        kActionCall = 7,
    };

    explicit CMenuControl(CEngine* engine);

    i32 IsKindOf(i32 kind) const override { return kind == kKind ? 1 : kNotAKind; }
    CGameObject* SetListener(CGameObject* listener, i32 arg) override;
    void RemoveListener(CGameObject* listener) override;

    // Reads the common record from c and returns the cursor behind it; the
    // concrete controls read their own head before it and fields after it.
    // Controls that read their record when made return c unchanged.
    virtual CByteCursor Load(CByteCursor c, CMenuControlHost* host);
    // Brings the state up to date (linked control, focus, bound value) and
    // shows it on image: the state colour's palette bank and blend mode.
    // Called while drawing; a null image updates the state only.
    virtual void ApplyState(CImage* image, i32 unused);
    virtual void OnFocus() {}
    virtual void OnBlur() {}
    virtual void OnActivate() {}
    virtual u32 HandleKey(u32 key, SMenuRequest* request);
    virtual u32 GetAction(int slot, SMenuRequest* request);
    virtual void SetFocus(bool on);
    virtual void SetChecked(bool on);
    virtual bool IsFocused() const { return m_focused != 0; }
    virtual bool IsChecked() const { return (m_state & kChecked) != 0; }
    virtual void SetDisabled(bool on);
    virtual bool IsDisabled() const { return (m_state & kDisabled) != 0; }
    virtual bool HitTest(i32 x, i32 y) { return (void)x, (void)y, false; }
    virtual void OnPageLeave() {}
    virtual void OnPageEnter() {}
    // What an action of type 7 calls on the control it names.
    virtual void Call(u32 a, u32 b, u32 c) { (void)a, (void)b, (void)c; }
    virtual bool ActsWithoutFocus() const { return (m_flags & kActsWithoutFocus) != 0; }
    // Ended but still on the list until its next update (a sprite showing its
    // last frame): no id finds it any more, so nothing can take it as focus.
    virtual bool IsLeaving() const { return false; }

    u16 ControlId() const { return m_controlId; }
    u16 TextId() const { return m_textId; }
    u16 LinkedId() const { return m_linkedId; }
    u16 Flags() const { return m_flags; }
    u8 State() const { return m_state; }
    u16 BoundId() const { return m_boundId; }
    u16 BoundValue() const { return m_boundValue; }
    u8 ValueToSetId() const { return m_valueToSetId; }
    u8 ValueToSet() const { return m_valueToSet; }
    u8 OwnColour(int state) const { return state >= 0 && state < 4 ? m_colours[state] : 0; }
    const CKeyAction& Slot(int i) const { return m_slots[i >= 0 && i < kSlotCount ? i : 0]; }
    CGameObject* Listener() const { return m_listener; }
    CMenuControlHost* Host() const { return m_host; }
    void SetHost(CMenuControlHost* host) { m_host = host; }

    // The state index of the colours: 0 normal, 1 focused, 2 checked, 3 both.
    int StateIndex() const;
    // The colour byte for the current state: the own colours with kOwnColours,
    // else the host's (0 without a host).
    u8 StateColour() const;

    // A colour byte: the low 3 bits a blend mode, the high 5 bits a bank of
    // 16 colours of palette (count colours). The image takes the colours from
    // the bank's first to the palette's end as its own; bank 0 drops that
    // copy and gives it ownPalette again. A bank past the palette's end
    // leaves the palette as it is. Returns the blend mode.
    static u8 ApplyColour(CImage* image, u8 colour, const u16* palette, u32 count, const u16* ownPalette);

protected:
    // Steps 1 to 3 of ApplyState: the linked control, the focus and the bound
    // value. False when the linked control dims this one (the caller then
    // uses blend mode 6 and stops).
    bool PrepareState(CImage* image);
    // The bound value v has been read: the checked bit follows it for the
    // labels, menu sprites and hiscore tables; the slider shows it as a frame.
    virtual void ShowBoundValue(CImage* image, i32 v);

    u8 m_state = 0;
    u8 m_focused = 0;
    u8 m_reserved[2] = {};
    u8 m_colours[4] = {};
    u16 m_controlId = 0;
    u16 m_textId = 0;
    u16 m_linkedId = 0;
    u16 m_flags = 0;
    CKeyAction m_slots[kSlotCount];
    u16 m_boundId = 0;
    u16 m_boundValue = 0;
    u8 m_valueToSetId = 0;
    u8 m_valueToSet = 0;
    CGameObject* m_listener = nullptr;
    CMenuControlHost* m_host = nullptr;

private:
    // Follows a focus move through disabled targets; see GetAction.
    u32 MoveFocusPastDisabled(int slot, CMenuControl* target, SMenuRequest* request);
};

// The first menu control on the current level's object list with that id;
// null when none (or without a level).
CMenuControl* FindMenuControl(CEngine* engine, u32 id);

// Application value id as the menus show and step it: the settings' "no
// language chosen yet" reads as the language the texts are shown in (the
// engine's default), so the menu lights that language and steps from it.
i32 MenuValue(CEngine* engine, i32 id);

// How many menu controls the current level's object list holds.
u32 CountMenuControls(CEngine* engine);
