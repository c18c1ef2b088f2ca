// The object list of a level: its actors in an active list, the pop-up's
// actors in an overlay list that keeps running while the rest stands still,
// a pending-delete list for each, and the five hit-box arrays the actors
// register their boxes in every frame. Update runs one frame of the level.
//
// Actors end through Remove and DeferDelete (DeferDelete removes first); the
// list deletes them at the next deletion point of its frame, never while a
// walk may stand on them.
#pragma once

#include "engine/CHeap.h"
#include "scene/CGameObject.h"

class CObjectList : public CHeapObject
{
public:
    enum BoxArray : u8
    {
        kContactBoxes,     // what the player's ship collects or touches
        kTargetBoxes,      // what the player's shots can hit
        kEnemyShotBoxes,   // what hurts the player's ship
        kPlayerBoxes,      // the player's ship
        kPlayerShotBoxes,  // the player's shots
        kBoxArrayCount,
    };
    static constexpr u32 kCapacity[kBoxArrayCount] = {80, 64, 256, 1, 256};

    // The box arrays are made only outside the menu state (menu actors never
    // register boxes); an array the heap has no room for is left out.
    explicit CObjectList(CEngine* engine);
    // Deletes every object still on any of the four lists (a pop-up left on the
    // overlay list is no longer the engine's pop-up), then the arrays.
    ~CObjectList();
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;

    // An object is on at most one list: adding one that is linked already
    // (or waiting for deletion) does nothing. Each returns obj.
    CGameObject* AddTail(CGameObject* obj);
    // The player's shots go first, so a shot made during the walk is first
    // updated in the next frame.
    CGameObject* AddHead(CGameObject* obj);
    CGameObject* AddOverlay(CGameObject* obj);
    // Unlinks obj from the active (overlay) list and clears its in-list flag;
    // obj keeps its own next link, so a walk standing on it goes on. Objects
    // on no list of ours, or on the other one, are left alone.
    void Remove(CGameObject* obj);
    void RemoveOverlay(CGameObject* obj);
    // Unlinks obj and puts it on the pending-delete list once.
    void DeferDelete(CGameObject* obj);
    void DeferDeleteOverlay(CGameObject* obj);
    // Deletes the active pending objects now, unless a walk is running (they
    // then wait for the frame's next deletion point).
    void DeleteDeferred();
    // Whether obj is on the active list. Compares addresses only, so it may be
    // asked about an object that has been deleted.
    bool Contains(const CGameObject* obj) const;
    // Whether obj is on the active list and still the actor whose serial was
    // taken: the address is looked up first, so a deleted actor is never
    // read, and the serial tells a new actor made at its address from it.
    bool Holds(const CGameObject* obj, u32 serial) const;

    // Copies the box into the next free slot of its array; a box beyond the
    // capacity is dropped. A box without a body, or whose body's owner is not on
    // the active list, takes its slot empty (no owner, no body). The player
    // array keeps its first box of the frame.
    void AddContactBox(const CHitBox* box) { AddBox(kContactBoxes, box); }
    void AddTargetBox(const CHitBox* box) { AddBox(kTargetBoxes, box); }
    void AddEnemyShotBox(const CHitBox* box) { AddBox(kEnemyShotBoxes, box); }
    void AddPlayerBox(const CHitBox* box) { AddBox(kPlayerBoxes, box); }
    void AddPlayerShotBox(const CHitBox* box) { AddBox(kPlayerShotBoxes, box); }

    // The target array with the previous frame's count (entries past what has
    // been registered so far this frame are last frame's). Entries whose owner
    // has been deleted since are cleared (owner and body null) before they are
    // handed out; use each entry at once and only when IsUsable says so.
    const CHitBox* GetTargetBoxes(u32* count);
    static bool IsUsable(const CHitBox& box) { return box.owner && box.body && box.owner->InList(); }

    void Update();
    void UpdateOverlays();
    // Forgets every list, count and the frame counter; deletes nothing.
    void Clear();
    void PrepareAll();

    // Views for the level, the tools and the tests.
    CGameObject* Head() const { return m_head; }
    CGameObject* Tail() const { return m_tail; }
    CGameObject* OverlayHead() const { return m_overlayHead; }
    CGameObject* OverlayTail() const { return m_overlayTail; }
    bool IsPending(const CGameObject* obj) const;
    u32 BoxCount(BoxArray a) const { return m_counts[a]; }
    // 0 when the array was not made.
    u32 BoxCapacity(BoxArray a) const { return m_boxes[a] ? kCapacity[a] : 0; }
    const CHitBox* Boxes(BoxArray a) const { return m_boxes[a]; }
    u32 FrameCount() const { return m_frame; }
    CEngine* GetEngine() const { return m_engine; }

private:
    friend class CGameObject;

    void AddBox(BoxArray a, const CHitBox* box);
    CGameObject* Link(CGameObject* obj, CGameObject** head, CGameObject** tail, bool atHead, u8 place);
    void Unlink(CGameObject* obj);
    void Push(CGameObject* obj, u8 place);
    void DeletePending(CGameObject** head);
    void DeleteObject(CGameObject* obj);
    void DetachAll(CGameObject* head, bool pending);
    // Takes an object that is being deleted off whichever list holds it.
    void Forget(CGameObject* obj);
    // Clears the registered boxes whose owner has been deleted since the last
    // check (any actor anywhere: the check is cheap when none has).
    void CheckBoxes();
    bool OwnerLives(const CHitBox& box) const;
    void RunPass(BoxArray outer, BoxArray inner, bool outerHasOffset);
    template <class F> void Walk(CGameObject* head, F call);

    CGameObject* m_head = nullptr;
    CGameObject* m_tail = nullptr;
    CGameObject* m_pending = nullptr;
    CGameObject* m_overlayHead = nullptr;
    CGameObject* m_overlayTail = nullptr;
    CGameObject* m_overlayPending = nullptr;
    CHitBox* m_boxes[kBoxArrayCount] = {};
    u32 m_counts[kBoxArrayCount] = {};
    u32 m_prevTargetCount = 0;
    // Set while a walk or a collision pass runs: a deletion asked for then
    // waits for the next deletion point.
    u8 m_updating = 0;
    CEngine* m_engine;
    u32 m_frame = 0;
    u32 m_checkedDeaths = 0;  // CGameObject::DeathCount() at the last box check
};
