// A stand-in actor for tests: what it does in each operation is a function the
// test sets, and it writes everything that happens to it into a shared log in
// the order it happens ("a Update", "a OnCollide b", "a deleted", ...), so a
// test reads one frame, or several, as a list of lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/CGameObject.h"
#include "scene/CObjectList.h"

class CActorDouble : public CGameObject
{
public:
    using Hook = std::function<void(CActorDouble& self)>;
    using CollideHook = std::function<void(CActorDouble& self, const CHitBox& other)>;

    // What IsKindOf answers 1 for, so that a double can tell another double
    // in a collision without run-time type information.
    static constexpr i32 kKind = 0x7D0B1E;

    // type is what GetType answers; log may be null.
    CActorDouble(CEngine* engine, std::string name, std::vector<std::string>* log, i32 type = kObjectBase);
    ~CActorDouble() override;

    // Made on the engine heap and appended to list; null when the heap is full.
    static CActorDouble* Spawn(CObjectList* list, std::string name, std::vector<std::string>* log,
                               i32 type = kObjectBase);
    // obj as a double, or null when it is another kind of actor.
    static CActorDouble* From(CGameObject* obj);

    // Each logs, then calls its hook. Update registers the box in the arrays
    // of `registers` after the hook (unless the hook ended the actor).
    void Update() override;
    void LateUpdate() override;
    void Draw() override;
    void Prepare() override;
    void Reset() override;
    void OnCollide(const CHitBox* other) override;
    i32 GetType() const override { return m_type; }
    i32 IsKindOf(i32 kind) const override { return kind == kKind ? 1 : CGameObject::IsKindOf(kind); }
    CBody* GetBody() override { return &body; }
    i32 GetTargetPriority() const override { return targetPriority; }

    // Ends the actor as actors end themselves: Remove, then DeferDelete.
    void End();
    // Box arrays to register in every Update (bits 1 << CObjectList::BoxArray).
    void RegisterIn(CObjectList::BoxArray a) { registers |= 1u << a; }
    // Places the body at (x, y) pixels with a box of the given pixel half
    // extents (stored negated, as sprites give them).
    void Place(i32 x, i32 y, i32 halfWidth, i32 halfHeight);
    const std::string& Name() const { return m_name; }
    void Log(const std::string& what);

    CBody body;
    CHitBox box;
    CObjectList* list = nullptr;  // where it registers and ends; set by Spawn
    u32 registers = 0;
    i32 targetPriority = 0;  // what a homing missile weighs this double by
    Hook onUpdate, onLateUpdate, onDraw, onPrepare, onReset, onDelete;
    CollideHook onCollide;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
    i32 m_type;
};
