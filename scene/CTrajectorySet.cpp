/*
 * Builds and frees the per-record factories of a trajectory file, and hands out new walkers over a
 * record by id, each allocated on the engine heap.
 */
#include "scene/CTrajectorySet.h"

#include "scene/CTrajectory.h"

CTrajectory* CTrajectoryFactory::Create(CEngine* engine, CByteCursor record, i32 x, i32 y) const
{
    return new (engine) CTrajectory(engine, record, x, y);
}

CTrajectorySet::~CTrajectorySet()
{
    Clear();
}

void CTrajectorySet::DestroyElement(void* element)
{
    delete static_cast<CTrajectoryFactory*>(element);
}

void* CTrajectorySet::CreateElement(CEngine* engine, CByteCursor record)
{
    return new (engine) CTrajectoryFactory(engine, record);
}

CTrajectory* CTrajectorySet::CreateTrajectory(u32 id, i32 x, i32 y) const
{
    // At gives null for an id without a factory, so the result is null then too.
    const auto* factory = static_cast<const CTrajectoryFactory*>(At(id));
    return factory ? factory->Create(x, y) : nullptr;
}
