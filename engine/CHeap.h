// The engine's arena heap and the counted system-heap allocations.
//
// Almost every engine object lives in one fixed arena taken from the system
// heap at start-up; the arena never grows, so allocation returns null when no
// free block fits. Large or long-lived buffers come from the system heap
// through CountedAlloc, whose byte total is kept.
//
// Arena layout, in 16-byte units: unit 0 is the header (data unit count, free
// tree root, address of the first data unit); then the allocation map, two
// bits per data unit (00 free, 01 allocated, 11 last unit of its block); then
// the data units. Allocated blocks carry no header: their length is only in
// the map. A free block keeps left, right, parent and size words in its first
// unit and its size again in the last word of its last unit; free blocks form
// one binary search tree keyed by size (equal sizes go right).
#pragma once

#include "engine/Types.h"

class CHeap
{
public:
    static constexpr u32 kArenaSize = 1672864;                // bytes handed out as 16-byte units
    static constexpr u32 kSystemBlockSize = kArenaSize + 16;  // slack for the alignment
    static constexpr u32 kUnit = 16;
    static constexpr u32 kNone = 0xFFFFFFFF;  // no tree node
    static constexpr u32 kLowWaterStart = 104857600;

    explicit CHeap(CEngine* engine);
    ~CHeap();
    CHeap(const CHeap&) = delete;
    CHeap& operator=(const CHeap&) = delete;

    bool HasArena() const { return m_block != nullptr; }
    void Init();
    void* Alloc(u32 size);
    void Free(void* p);
    void GetStats(u32* freeBytes, u32* largestBytes, u32* freeBlockCount) const;
    // Bytes of the data units held by live blocks (whole units); 0 without
    // an arena. Walks the free tree as GetStats does.
    u32 UsedBytes() const;
    bool Contains(const void* p) const;
    void FreeArena();
    void AllocArena();
    void Check() {}  // consistency hook, called at start-up and once per frame

    // Read-only views for tests and tools.
    u32 DataUnitCount() const;
    u32 TreeRoot() const;
    u8* FirstDataUnit() const;
    u32 MapPair(u32 unit) const;             // 0, 1 or 3
    u32 FreeBlockSize(u32 unit) const;       // size word of a free block's first unit
    u32 NodeWord(u32 unit, int word) const;  // 0 left, 1 right, 2 parent, 3 size

private:
    bool TakeSystemBlock();
    u32 Word(u32 unit, int word) const;
    void SetWord(u32 unit, int word, u32 value);
    void SetRoot(u32 unit);
    void SetPair(u32 unit, u32 pair);
    void Insert(u32 unit);
    void Remove(u32 unit);
    void Replace(u32 parent, u32 oldChild, u32 newChild);
    u32 FindBestFit(u32 units) const;
    void MarkAllocated(u32 unit, u32 units);
    u32 ClearAllocated(u32 unit);
    bool IsBlockStart(u32 unit) const;
    void RefreshCounters() const;

    CEngine* m_engine;
    u32 m_size = 0;
    u8* m_arena = nullptr;  // aligned start
    u8* m_block = nullptr;  // as the system allocator returned it
    u8* m_map = nullptr;    // allocation map (inside the arena)
    u8* m_data = nullptr;   // first data unit
    u32 m_dataUnits = 0;
    u32* m_stack = nullptr;  // pending right children of the statistics walk
    u32 m_stackSize = 0;
};

// Statistics refreshed after each successful arena allocation.
struct SHeapCounters
{
    u64 systemBytes;  // CountedAlloc total, in the block sizer's bytes
    u32 freeBytes;
    u32 largestBytes;
    u32 lowWater;
};
extern SHeapCounters g_heapCounters;

void* EngineAlloc(u32 size);
void EngineFree(void* p);
void* EngineAllocEx(u32 size, bool useSystem);
void EngineFreeEx(void* p, bool useSystem);
void* CountedAlloc(size_t size);
void CountedFree(void* p);

// How many bytes a block from the system heap really takes. Only the system
// allocator knows, so the platform answers (SystemBlockSize) and the program
// installs it before its first counted allocation; one sizer must see a block
// both come and go, or the total drifts. Without one every block counts 0
// bytes. Null brings back that default.
using BlockSizer = size_t (*)(void* block);
void SetBlockSizer(BlockSizer sizer);
void MemCopy(void* dst, u32 offset, const void* src, u32 n);
void MemFill(void* dst, u32 offset, u8 value, u32 n);

// Base of every class allocated on the engine heap: `new (engine) T(...)`.
// A full arena (or an engine without heap) gives null and the constructor is
// skipped. Deletion returns the block to the global engine's heap.
class CHeapObject
{
public:
    static void* operator new(size_t size, CEngine* engine) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, CEngine* engine) noexcept;
};
