// The trajectory files ("trajectories.dat", "menu_trajs.dat"): record files
// (offsets from the file start) with one factory element per record, each
// making walkers over its record.
#pragma once

#include "engine/CRecordFile.h"

class CTrajectory;

class CTrajectoryFactory : public CHeapObject
{
public:
    CTrajectoryFactory(CEngine* engine, CByteCursor record) : m_engine(engine), m_record(record) {}
    virtual ~CTrajectoryFactory() = default;
    CTrajectoryFactory(const CTrajectoryFactory&) = delete;
    CTrajectoryFactory& operator=(const CTrajectoryFactory&) = delete;

    // A new trajectory over record starting at (x, y), on the engine heap;
    // null when the heap is full.
    virtual CTrajectory* Create(CEngine* engine, CByteCursor record, i32 x, i32 y) const;
    // A new trajectory over this factory's own record.
    CTrajectory* Create(i32 x, i32 y) const { return Create(m_engine, m_record, x, y); }
    CByteCursor Record() const { return m_record; }

private:
    CEngine* m_engine;
    CByteCursor m_record;  // to the end of the file data
};

class CTrajectorySet : public CRecordFile
{
public:
    explicit CTrajectorySet(CEngine* engine) : CRecordFile(engine, 0) {}
    ~CTrajectorySet() override;

    void DestroyElement(void* element) override;
    void* CreateElement(CEngine* engine, CByteCursor record) override;

    // A new trajectory over record id at start point (x, y); null for the
    // "none" ids, an id past the count, a record without factory or a full heap.
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) const;
};
