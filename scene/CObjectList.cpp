#include "scene/CObjectList.h"

#include "engine/CEngine.h"
#include "engine/FixedOps.h"
#include "scene/CExplosionPool.h"

namespace
{
// The closed overlap test of a pair: o is the side whose collision offset
// counts (target, contact, enemy shot), p the player's side (shot, ship),
// whose offset is ignored. With the half sizes stored negated this is
// |o.x + o.offsetX - p.x| <= |o.halfX| + |p.halfX| on each axis: touching
// edges hit. Written as the four comparisons so that a positive half size (a
// sprite without a header) behaves as it always has.
bool Overlaps(const CBody& o, const CBody& p)
{
    const i32 ox = WrapAdd(o.x, o.offsetX);
    const i32 oy = WrapAdd(o.y, o.offsetY);
    return WrapSub(ox, o.halfX) >= WrapAdd(p.x, p.halfX) && WrapAdd(ox, o.halfX) <= WrapSub(p.x, p.halfX) &&
           WrapSub(oy, o.halfY) >= WrapAdd(p.y, p.halfY) && WrapAdd(oy, o.halfY) <= WrapSub(p.y, p.halfY);
}

// Sets a flag for the length of a scope and puts the old value back.
class CFlagScope
{
public:
    explicit CFlagScope(u8* flag) : m_flag(flag), m_old(*flag) { *flag = 1; }
    ~CFlagScope() { *m_flag = m_old; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    u8* m_flag;
    u8 m_old;
};
}  // namespace

CObjectList::CObjectList(CEngine* engine) : m_engine(engine)
{
    if (engine && !engine->inMenu)
        for (int a = 0; a < kBoxArrayCount; ++a)
            m_boxes[a] = new (engine) CHitBox[kCapacity[a]];
}

CObjectList::~CObjectList()
{
    if (m_updating)
        DetachAll(m_pending, true);  // a walk may still stand on them
    else
        DeletePending(&m_pending);
    // Pop from the head each time: a destructor may remove or end others.
    while (m_head)
    {
        CGameObject* obj = m_head;
        Unlink(obj);
        DeleteObject(obj);
    }
    DeletePending(&m_overlayPending);
    while (m_overlayHead)
    {
        CGameObject* obj = m_overlayHead;
        Unlink(obj);
        DeleteObject(obj);
    }
    if (!m_updating)
        DeletePending(&m_pending);
    DeletePending(&m_overlayPending);
    for (CHitBox*& boxes : m_boxes)
    {
        delete[] boxes;
        boxes = nullptr;
    }
}

CGameObject* CObjectList::Link(CGameObject* obj, CGameObject** head, CGameObject** tail, bool atHead,
                               u8 place)
{
    if (!obj || obj->m_place != CGameObject::kNowhere)
        return obj;
    if (atHead)
    {
        obj->m_prev = nullptr;
        obj->m_next = *head;
        if (*head)
            (*head)->m_prev = obj;
        else
            *tail = obj;
        *head = obj;
    }
    else
    {
        obj->m_next = nullptr;
        obj->m_prev = *tail;
        if (*tail)
            (*tail)->m_next = obj;
        else
            *head = obj;
        *tail = obj;
    }
    obj->m_list = this;
    obj->m_place = place;
    return obj;
}

CGameObject* CObjectList::AddTail(CGameObject* obj)
{
    return Link(obj, &m_head, &m_tail, false, CGameObject::kActive);
}

CGameObject* CObjectList::AddHead(CGameObject* obj)
{
    return Link(obj, &m_head, &m_tail, true, CGameObject::kActive);
}

CGameObject* CObjectList::AddOverlay(CGameObject* obj)
{
    return Link(obj, &m_overlayHead, &m_overlayTail, false, CGameObject::kOverlay);
}

// Takes obj off the active or overlay list it is on, or off its pending list.
// The head and tail are tested, never assumed from a missing link; obj's own
// next link stays for a walk standing on it.
void CObjectList::Unlink(CGameObject* obj)
{
    switch (obj->m_place)
    {
    case CGameObject::kActive:
    case CGameObject::kOverlay:
    {
        const bool active = obj->m_place == CGameObject::kActive;
        CGameObject*& head = active ? m_head : m_overlayHead;
        CGameObject*& tail = active ? m_tail : m_overlayTail;
        if (head == obj)
            head = obj->m_next;
        else if (obj->m_prev)
            obj->m_prev->m_next = obj->m_next;
        if (tail == obj)
            tail = obj->m_prev;
        else if (obj->m_next)
            obj->m_next->m_prev = obj->m_prev;
        break;
    }
    case CGameObject::kPendingActive:
    case CGameObject::kPendingOverlay:
    {
        CGameObject** link = obj->m_place == CGameObject::kPendingActive ? &m_pending : &m_overlayPending;
        while (*link && *link != obj)
            link = &(*link)->m_nextPending;
        if (*link)
            *link = obj->m_nextPending;
        obj->m_nextPending = nullptr;
        break;
    }
    default:
        break;
    }
    obj->m_list = nullptr;
    obj->m_place = CGameObject::kNowhere;
}

void CObjectList::Remove(CGameObject* obj)
{
    if (!obj || obj->m_list != this || obj->m_place != CGameObject::kActive)
        return;
    Unlink(obj);
    obj->m_inList = 0;
}

void CObjectList::RemoveOverlay(CGameObject* obj)
{
    if (!obj || obj->m_list != this || obj->m_place != CGameObject::kOverlay)
        return;
    Unlink(obj);
    obj->m_inList = 0;
}

void CObjectList::Push(CGameObject* obj, u8 place)
{
    if (!obj)
        return;
    if (obj->m_list && obj->m_list != this)
    {
        // Another level's object: its own list ends it.
        if (place == CGameObject::kPendingActive)
            obj->m_list->DeferDelete(obj);
        else
            obj->m_list->DeferDeleteOverlay(obj);
        return;
    }
    if (obj->m_place == CGameObject::kPendingActive || obj->m_place == CGameObject::kPendingOverlay)
        return;  // asked for already
    if (obj->m_place != CGameObject::kNowhere)
    {
        Unlink(obj);
        obj->m_inList = 0;
    }
    CGameObject*& head = place == CGameObject::kPendingActive ? m_pending : m_overlayPending;
    obj->m_nextPending = head;
    head = obj;
    obj->m_list = this;
    obj->m_place = place;
}

void CObjectList::DeferDelete(CGameObject* obj)
{
    Push(obj, CGameObject::kPendingActive);
}

void CObjectList::DeferDeleteOverlay(CGameObject* obj)
{
    Push(obj, CGameObject::kPendingOverlay);
}

void CObjectList::DeleteDeferred()
{
    if (!m_updating)
        DeletePending(&m_pending);
}

// Objects asked for while deleting (by a destructor) are deleted in the same
// call: the head is read anew each time.
void CObjectList::DeletePending(CGameObject** head)
{
    while (CGameObject* obj = *head)
    {
        Unlink(obj);
        DeleteObject(obj);
    }
}

void CObjectList::DeleteObject(CGameObject* obj)
{
    if (m_engine && m_engine->popup == obj)
        m_engine->popup = nullptr;
    delete obj;
}

void CObjectList::DetachAll(CGameObject* head, bool pending)
{
    while (head)
    {
        CGameObject* next = pending ? head->m_nextPending : head->m_next;
        head->m_list = nullptr;
        head->m_place = CGameObject::kNowhere;
        head->m_nextPending = nullptr;
        head = next;
    }
}

void CObjectList::Forget(CGameObject* obj)
{
    if (obj->m_list == this)
        Unlink(obj);
}

bool CObjectList::Contains(const CGameObject* obj) const
{
    for (const CGameObject* o = m_head; o; o = o->m_next)
        if (o == obj)
            return true;
    return false;
}

bool CObjectList::Holds(const CGameObject* obj, u32 serial) const
{
    return obj && Contains(obj) && obj->m_serial == serial;
}

bool CObjectList::IsPending(const CGameObject* obj) const
{
    for (const CGameObject* o = m_pending; o; o = o->m_nextPending)
        if (o == obj)
            return true;
    for (const CGameObject* o = m_overlayPending; o; o = o->m_nextPending)
        if (o == obj)
            return true;
    return false;
}

void CObjectList::AddBox(BoxArray a, const CHitBox* box)
{
    CHitBox* boxes = m_boxes[a];
    if (!boxes || !box || m_counts[a] >= kCapacity[a])
        return;
    CHitBox& slot = boxes[m_counts[a]++];
    slot = *box;
    CGameObject* owner = box->body ? box->body->owner : nullptr;
    if (!owner || owner->m_list != this || owner->m_place != CGameObject::kActive)
    {
        // An owner that has been removed (or was never added) still takes its
        // slot, so the capacity counts every box registered in the frame; the
        // slot keeps neither owner nor body, so it is in no pair and no
        // reader reaches the owner after it is deleted.
        slot.owner = nullptr;
        slot.body = nullptr;
        slot.serial = 0;
        return;
    }
    slot.owner = owner;
    slot.serial = owner->m_serial;
}

bool CObjectList::OwnerLives(const CHitBox& box) const
{
    return Holds(box.owner, box.serial);
}

void CObjectList::CheckBoxes()
{
    if (m_checkedDeaths == CGameObject::DeathCount())
        return;
    for (int a = 0; a < kBoxArrayCount; ++a)
    {
        CHitBox* boxes = m_boxes[a];
        if (!boxes)
            continue;
        u32 used = m_counts[a];
        if (a == kTargetBoxes && m_prevTargetCount > used)
            used = m_prevTargetCount;  // GetTargetBoxes hands these out
        for (u32 i = 0; i < used; ++i)
            if (boxes[i].owner && !OwnerLives(boxes[i]))
            {
                boxes[i].owner = nullptr;
                boxes[i].body = nullptr;
            }
    }
    m_checkedDeaths = CGameObject::DeathCount();
}

const CHitBox* CObjectList::GetTargetBoxes(u32* count)
{
    CheckBoxes();
    if (count)
        *count = m_boxes[kTargetBoxes] ? m_prevTargetCount : 0;
    return m_boxes[kTargetBoxes];
}

// One collision pass over every (outer, inner) pair registered this frame.
// Each party gets a copy of the other's box taken before the test; the outer
// owner hears of the hit first. A party that removed itself takes part in no
// further pair, since its in-list flag is read anew for every pair.
void CObjectList::RunPass(BoxArray outer, BoxArray inner, bool outerHasOffset)
{
    const CHitBox* outerBoxes = m_boxes[outer];
    const CHitBox* innerBoxes = m_boxes[inner];
    if (!outerBoxes || !innerBoxes)
        return;
    const u32 outerCount = m_counts[outer], innerCount = m_counts[inner];
    for (u32 i = 0; i < outerCount; ++i)
        for (u32 j = 0; j < innerCount; ++j)
        {
            CheckBoxes();  // only works when an actor was deleted in a handler
            const CHitBox outerBox = outerBoxes[i];
            const CHitBox innerBox = innerBoxes[j];
            if (!IsUsable(outerBox) || !IsUsable(innerBox))
                continue;
            const bool hit = outerHasOffset ? Overlaps(*outerBox.body, *innerBox.body)
                                            : Overlaps(*innerBox.body, *outerBox.body);
            if (!hit)
                continue;
            outerBox.owner->OnCollide(&innerBox);
            innerBox.owner->OnCollide(&outerBox);
        }
}

template <class F> void CObjectList::Walk(CGameObject* head, F call)
{
    // The next link is read after the call: objects appended meanwhile are
    // reached, and a removed object keeps its link.
    for (CGameObject* obj = head; obj; obj = obj->m_next)
        call(obj);
}

// One frame: Update walk, explosion step, the three passes, counts reset,
// LateUpdate walk, Draw walk, explosion drawing, with the deletion points in
// between. Inside a walk of an outer Update (never in the game) the deletion
// points leave the pending objects for the outer frame.
void CObjectList::Update()
{
    {
        CFlagScope walking(&m_updating);
        Walk(m_head, [](CGameObject* obj) { obj->Update(); });
    }
    // Explosion pool: one step (a hook into the pool, see CExplosionPool.h).
    if (m_engine && m_engine->explosionPool)
        ExplosionPoolStep(m_engine);
    {
        CFlagScope passes(&m_updating);
        CheckBoxes();
        RunPass(kTargetBoxes, kPlayerShotBoxes, true);
        RunPass(kContactBoxes, kPlayerBoxes, true);
        RunPass(kPlayerBoxes, kEnemyShotBoxes, false);
    }
    m_prevTargetCount = m_counts[kTargetBoxes];
    for (u32& count : m_counts)
        count = 0;
    if (!m_updating)
        DeletePending(&m_pending);
    {
        CFlagScope walking(&m_updating);
        Walk(m_head, [](CGameObject* obj) { obj->LateUpdate(); });
    }
    if (!m_updating)
        DeletePending(&m_pending);
    {
        CFlagScope walking(&m_updating);
        Walk(m_head, [](CGameObject* obj) { obj->Draw(); });
    }
    // Explosion pool: its drawing (a hook into the pool, see CExplosionPool.h).
    if (m_engine && m_engine->explosionPool)
        ExplosionPoolDraw(m_engine);
    if (!m_updating)
        DeletePending(&m_pending);
    ++m_frame;
}

void CObjectList::UpdateOverlays()
{
    Walk(m_overlayHead, [](CGameObject* obj) { obj->Update(); });
    DeletePending(&m_overlayPending);
    Walk(m_overlayHead, [](CGameObject* obj) { obj->Draw(); });
    DeletePending(&m_overlayPending);
}

void CObjectList::Clear()
{
    DetachAll(m_head, false);
    DetachAll(m_overlayHead, false);
    DetachAll(m_pending, true);
    DetachAll(m_overlayPending, true);
    m_head = m_tail = m_pending = nullptr;
    m_overlayHead = m_overlayTail = m_overlayPending = nullptr;
    for (u32& count : m_counts)
        count = 0;
    m_prevTargetCount = 0;
    m_frame = 0;
}

void CObjectList::PrepareAll()
{
    Walk(m_head, [](CGameObject* obj) { obj->Prepare(); });
}
