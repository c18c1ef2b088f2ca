/*
 * Implements the logging test actor, where each lifecycle call appends a line to the shared log
 * and then runs the hook the test set. Spawn builds the actor on the engine heap and links it to a
 * list. Update re-registers its hit box each frame in the arrays chosen by registers. End removes
 * it from the list and then defers its deletion, so the destructor's "deleted" line comes later.
 */
#include "tests/support/CActorDouble.h"

#include <utility>

#include "engine/FixedOps.h"

CActorDouble::CActorDouble(CEngine* engine, std::string name, std::vector<std::string>* log, i32 type)
    : CGameObject(engine), m_name(std::move(name)), m_log(log), m_type(type)
{
    body.owner = this;
    box.body = &body;
}

CActorDouble::~CActorDouble()
{
    Log("deleted");
    if (onDelete)
        onDelete(*this);
}

CActorDouble* CActorDouble::Spawn(CObjectList* list, std::string name, std::vector<std::string>* log,
                                  i32 type)
{
    if (!list)
        return nullptr;
    // Placement new on the engine heap can yield null, which is checked next.
    CActorDouble* actor = new (list->GetEngine()) CActorDouble(list->GetEngine(), std::move(name), log, type);
    if (!actor)
        return nullptr;
    actor->list = list;
    list->AddTail(actor);
    return actor;
}

CActorDouble* CActorDouble::From(CGameObject* obj)
{
    // Only a double answers 1 for kKind, so this downcast needs no run-time type information.
    return obj && obj->IsKindOf(kKind) == 1 ? static_cast<CActorDouble*>(obj) : nullptr;
}

void CActorDouble::Log(const std::string& what)
{
    if (m_log)
        m_log->push_back(m_name + " " + what);
}

void CActorDouble::Update()
{
    Log("Update");
    if (onUpdate)
        onUpdate(*this);
    // The hook may have ended the actor, and once it has left its list it registers nothing.
    if (!list || !InList())
        return;
    // Each set bit selects one box array, and any index not named in the switch falls through to
    // player shots.
    for (int a = 0; a < CObjectList::kBoxArrayCount; ++a)
        if (registers & (1u << a))
            switch (a)
            {
            case CObjectList::kContactBoxes:
                list->AddContactBox(&box);
                break;
            case CObjectList::kTargetBoxes:
                list->AddTargetBox(&box);
                break;
            case CObjectList::kEnemyShotBoxes:
                list->AddEnemyShotBox(&box);
                break;
            case CObjectList::kPlayerBoxes:
                list->AddPlayerBox(&box);
                break;
            default:
                list->AddPlayerShotBox(&box);
                break;
            }
}

void CActorDouble::LateUpdate()
{
    Log("LateUpdate");
    if (onLateUpdate)
        onLateUpdate(*this);
}

void CActorDouble::Draw()
{
    Log("Draw");
    if (onDraw)
        onDraw(*this);
}

void CActorDouble::Prepare()
{
    Log("Prepare");
    if (onPrepare)
        onPrepare(*this);
}

void CActorDouble::Reset()
{
    Log("Reset");
    if (onReset)
        onReset(*this);
}

void CActorDouble::OnCollide(const CHitBox* other)
{
    // A box owned by another double logs that double's name; otherwise it logs the owner's type,
    // or -1 when there is no box or no owner.
    const CActorDouble* party = other ? From(other->owner) : nullptr;
    if (party)
        Log("OnCollide " + party->Name());
    else
        Log("OnCollide type " + std::to_string(other && other->owner ? other->owner->GetType() : -1));
    if (onCollide && other)
        onCollide(*this, *other);
}

void CActorDouble::End()
{
    if (!list)
        return;
    // The actor is removed first so later passes skip it, while its deletion waits for the list.
    list->Remove(this);
    list->DeferDelete(this);
}

void CActorDouble::Place(i32 x, i32 y, i32 halfWidth, i32 halfHeight)
{
    // Shl by 8 turns pixels into 1/256 units, so x 10 gives 2560 and half width 4 is stored as
    // -1024.
    body.x = Shl(x, 8);
    body.y = Shl(y, 8);
    body.halfX = -Shl(halfWidth, 8);
    body.halfY = -Shl(halfHeight, 8);
}
