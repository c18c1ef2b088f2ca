// The actor protocol: every thing that lives in a scene (ships, shots,
// bonuses, explosions, banners, menu controls, the pop-up) derives from
// CGameObject. The level's object list (CObjectList) calls the virtual
// operations once per frame in a fixed order and calls OnCollide when hit
// boxes overlap. An actor that moves and collides carries a CBody and a CHitBox
// that points at it, and registers the box anew every frame.
//
// Actors live on the engine heap: `new (engine) T(...)` gives null when the
// heap is full, and every creator goes on without the object then.
#pragma once

#include "engine/CHeap.h"
#include "scene/ObjectTypes.h"

class CEventListener;
class CBody;
class CHitBox;
class CObjectList;

// The root of the protocol: the deleting destructor and Notify. Nothing is
// ever made of the root alone.
class CObjectRoot
{
public:
    virtual ~CObjectRoot() = default;
    virtual void Notify(i32 a, i32 b, i32 c)
    {
        (void)a;
        (void)b;
        (void)c;
    }

protected:
    CObjectRoot() = default;
};

class CGameObject : public CObjectRoot, public CHeapObject
{
public:
    // What IsKindOf answers for every kind an actor is not (menu controls
    // answer 1 for theirs); deliberately not 0.
    static constexpr i32 kNotAKind = static_cast<i32>(0x8FFFFFFFu);

    explicit CGameObject(CEngine* engine);
    // An actor still linked into a list when it is deleted takes itself off
    // that list first, so no list is left pointing at freed memory.
    ~CGameObject() override;
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // The per-frame operations, in the order the list calls them.
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Draw() {}
    virtual void Prepare() {}
    // `other` is a copy of the other party's box, taken before the test.
    virtual void OnCollide(const CHitBox* other) { (void)other; }
    virtual i32 GetType() const { return kObjectBase; }
    virtual void Reset() {}
    virtual i32 IsKindOf(i32 kind) const
    {
        (void)kind;
        return kNotAKind;
    }
    // A menu control's listener callback; 1 cancels the control's action.
    virtual i32 OnControlEvent(CGameObject* source, i32 kind, i32 code, i32 value)
    {
        (void)source;
        (void)kind;
        (void)code;
        (void)value;
        return 0;
    }
    // The base keeps no listener (null); the classes that keep one return it.
    virtual CGameObject* SetListener(CGameObject* listener, i32 arg)
    {
        (void)listener;
        (void)arg;
        return nullptr;
    }
    virtual void RemoveListener(CGameObject* listener) { (void)listener; }
    // A shooter's gun vector; the base leaves both untouched.
    virtual void GetShotVelocity(i32* dx, i32* dy)
    {
        (void)dx;
        (void)dy;
    }
    virtual CBody* GetBody() { return nullptr; }
    // How much a player's homing missile wants this actor as its target
    // (the enemy kinds answer their strength); 0 or less is never chosen.
    virtual i32 GetTargetPriority() const { return 0; }
    // The input side of an actor that takes keys as a second base (the
    // pop-up dialog); null for every other actor.
    virtual CEventListener* AsEventListener() { return nullptr; }

    CEngine* GetEngine() const { return m_engine; }
    // Cleared by CObjectList::Remove; the collision passes skip the boxes of an
    // actor whose flag is clear. The pop-up's texts set it again when they
    // move to the overlay list.
    bool InList() const { return m_inList != 0; }
    void SetInList(bool inList) { m_inList = inList ? 1 : 0; }
    // Links of the active or overlay list (an object is on at most one).
    CGameObject* Next() const { return m_next; }
    CGameObject* Prev() const { return m_prev; }
    // A number no other actor made by this program shares: a box records it so
    // that an actor made later at a freed actor's address is not taken for it.
    u32 Serial() const { return m_serial; }
    // How many actors have been deleted so far: a list's boxes need checking
    // only when this has moved.
    static u32 DeathCount();

protected:
    CEngine* m_engine;

private:
    friend class CObjectList;
    enum Place : u8
    {
        kNowhere,
        kActive,
        kOverlay,
        kPendingActive,
        kPendingOverlay,
    };

    u8 m_inList = 1;
    CGameObject* m_next = nullptr;
    CGameObject* m_nextPending = nullptr;
    CGameObject* m_prev = nullptr;
    CObjectList* m_list = nullptr;  // the list whose active, overlay or pending list links it
    u8 m_place = kNowhere;          // which of m_list's lists
    u32 m_serial;
};

// Position, speed and box of a moving actor, embedded in it. Every value is
// 24.8 fixed point in level pixels. The half sizes are stored NEGATED (a box
// 20 pixels wide has halfX = -10 * 256), as the sprite's hit-box direction
// makes them; every hit test relies on that sign.
class CBody : public CHeapObject
{
public:
    CBody() = default;
    virtual ~CBody() = default;

    virtual i32 GetX() const { return x; }
    virtual i32 GetY() const { return y; }
    virtual i32 GetVX() const { return vx; }
    virtual i32 GetVY() const { return vy; }
    virtual i32 GetAuxA() const { return auxA; }
    virtual i32 GetAuxB() const { return auxB; }
    virtual i32 GetAuxC() const { return auxC; }
    virtual i32 SetX(i32 v) { return x = v; }
    virtual i32 SetY(i32 v) { return y = v; }
    virtual i32 SetAuxA(i32 v) { return auxA = v; }
    virtual i32 SetVX(i32 v) { return vx = v; }
    virtual i32 SetVY(i32 v) { return vy = v; }
    virtual i32 SetAuxB(i32 v) { return auxB = v; }
    virtual i32 SetAuxC(i32 v) { return auxC = v; }
    virtual i32 GetExtentX() const { return halfX; }
    virtual i32 GetExtentY() const { return halfY; }
    virtual i32 GetExtentX2() const { return halfX; }
    virtual i32 GetExtentY2() const { return halfY; }
    virtual bool IsSpecial() const { return false; }
    // Places the body at rest: speed and auxB 0. Goes through the setters
    // (speed, position, auxC, auxA, auxB) so subclasses see every change.
    virtual i32 SetAll(i32 newX, i32 newY, i32 newAuxA, i32 newAuxC);

    CGameObject* owner = nullptr;  // the collision passes reach the other party through it
    i32 x = 0, y = 0;
    i32 vx = 0, vy = 0;
    i32 auxA = 0, auxB = 0;        // the owning class's own words
    i32 offsetX = 0, offsetY = 0;  // collision centre relative to (x, y)
    i32 auxC = 0;
    i32 halfX = 0, halfY = 0;  // negated half extents
};

// A hit box: its geometry is the body's, read live, so a box always tests where
// the body is now. The tag word and bytes belong to the owning class; the
// passes only copy them. The object list fills in owner and serial when it
// copies a box into one of its arrays, so that a box whose owner has ended is
// known as such without reading the owner's freed memory.
class CHitBox : public CHeapObject
{
public:
    CHitBox() = default;
    CHitBox(const CHitBox&) = default;
    CHitBox& operator=(const CHitBox&) = default;
    virtual ~CHitBox() = default;

    // Box arrays come from the engine heap too (null when it is full).
    static void* operator new[](size_t size, CEngine* engine) noexcept;
    static void operator delete[](void* p) noexcept;
    static void operator delete[](void* p, CEngine* engine) noexcept;

    CBody* body = nullptr;
    i32 tag = 0;
    u8 tagBytes[3] = {};
    CGameObject* owner = nullptr;  // set by the object list's arrays
    u32 serial = 0;                // the owner's serial when the box was registered
};
