#include "engine/CHeap.h"

#include "engine/CEngine.h"

#include <cstdint>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARNIX_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZARNIX_ASAN 1
#endif
#ifdef ZARNIX_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace
{

// Under AddressSanitizer the arena's data units are poisoned except the bytes
// of live blocks that were asked for, so reads and writes past a block's end,
// into free space or into a freed block are reported like those of the system
// heap. The heap's own words in free blocks are reached through the unchecked
// accessors below.
#ifdef ZARNIX_ASAN
void Poison(const void* p, size_t n)
{
    ASAN_POISON_MEMORY_REGION(p, n);
}
void Unpoison(const void* p, size_t n)
{
    ASAN_UNPOISON_MEMORY_REGION(p, n);
}
#define ZARNIX_NO_ASAN __attribute__((no_sanitize("address")))
#else
void Poison(const void*, size_t) {}
void Unpoison(const void*, size_t) {}
#define ZARNIX_NO_ASAN
#endif

// A 32-bit word of the arena, bytewise: no library call, so nothing checks it.
ZARNIX_NO_ASAN u32 LoadArenaWord(const u8* p)
{
    return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
           static_cast<u32>(p[3]) << 24;
}

ZARNIX_NO_ASAN void StoreArenaWord(u8* p, u32 v)
{
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
    p[2] = static_cast<u8>(v >> 16);
    p[3] = static_cast<u8>(v >> 24);
}

// The fixed arena: 104,554 units; 104,553 after the header; their map takes
// (104,553 + 3) / 4 = 26,139 bytes = 1,634 whole units; 102,919 data units
// (1,646,704 bytes) remain.
constexpr u32 kTotalUnits = CHeap::kArenaSize / CHeap::kUnit;
constexpr u32 kMapBytes = (kTotalUnits - 1 + 3) / 4;
constexpr u32 kMapUnits = (kMapBytes + CHeap::kUnit - 1) / CHeap::kUnit;
constexpr u32 kDataUnits = kTotalUnits - 1 - kMapUnits;
static_assert(kDataUnits == 102919, "arena layout");

// Free neighbours always merge, so at most every other unit starts a free
// block; the walk never has more pending right children than that.
constexpr u32 kWalkStackSize = (kDataUnits + 1) / 2 + 1;

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kParent = 2;
constexpr int kSize = 3;

constexpr u32 kPairFree = 0;
constexpr u32 kPairUsed = 1;
constexpr u32 kPairLast = 3;
constexpr u8 kFourUsed = 0x55;  // four units of one block, none the last

// The engine's heap field. Exempt from the sanitizer's dynamic-type check,
// which would tie every user of the heap to the engine object's type data.
__attribute__((no_sanitize("vptr"))) CHeap** HeapField(CEngine* engine)
{
    return &engine->heap;
}

CHeap* HeapOf(CEngine* engine)
{
    return engine != nullptr ? *HeapField(engine) : nullptr;
}

}  // namespace

CHeap::CHeap(CEngine* engine) : m_engine(engine)
{
    if (engine != nullptr)
        *HeapField(engine) = this;
    if (TakeSystemBlock())
        Init();
}

CHeap::~CHeap()
{
    FreeArena();
    if (HeapOf(m_engine) == this)
        *HeapField(m_engine) = nullptr;
}

bool CHeap::TakeSystemBlock()
{
    auto* block = static_cast<u8*>(CountedAlloc(kSystemBlockSize));
    auto* stack = static_cast<u32*>(CountedAlloc(kWalkStackSize * sizeof(u32)));
    if (block == nullptr || stack == nullptr)
    {
        CountedFree(block);
        CountedFree(stack);
        return false;
    }
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(block) + kUnit - 1) & ~uintptr_t{kUnit - 1};
    m_block = block;
    m_arena = block + (aligned - reinterpret_cast<uintptr_t>(block));
    m_size = kArenaSize;
    m_stack = stack;
    m_stackSize = kWalkStackSize;
    return true;
}

void CHeap::FreeArena()
{
    if (m_block != nullptr)
        Unpoison(m_block, kSystemBlockSize);
    CountedFree(m_block);
    CountedFree(m_stack);
    m_block = nullptr;
    m_arena = nullptr;
    m_map = nullptr;
    m_data = nullptr;
    m_dataUnits = 0;
    m_stack = nullptr;
    m_stackSize = 0;
}

void CHeap::AllocArena()
{
    // The new block is taken before a held one is returned (rather than
    // leaked): when the system has no block to give, nothing changes.
    u8* const oldBlock = m_block;
    u32* const oldStack = m_stack;
    if (!TakeSystemBlock())
        return;
    if (oldBlock != nullptr)
        Unpoison(oldBlock, kSystemBlockSize);
    CountedFree(oldBlock);
    CountedFree(oldStack);
    Init();
}

void CHeap::Init()
{
    if (m_block == nullptr)
        return;
    Unpoison(m_arena, m_size);
    std::memset(m_arena, 0, m_size);
    g_heapCounters.lowWater = kLowWaterStart;

    m_map = m_arena + kUnit;
    m_data = m_map + kMapUnits * kUnit;
    m_dataUnits = kDataUnits;
    std::memcpy(m_arena, &m_dataUnits, sizeof(u32));
    std::memcpy(m_arena + 8, &m_data, sizeof(m_data));

    // Everything is one free block, the root of the tree.
    SetRoot(0);
    SetWord(0, kLeft, kNone);
    SetWord(0, kRight, kNone);
    SetWord(0, kParent, kNone);
    SetWord(0, kSize, kDataUnits);
    SetWord(kDataUnits - 1, kSize, kDataUnits);
    Poison(m_data, static_cast<size_t>(kDataUnits) * kUnit);
}

// ---- Words, map pairs and the header ----

u32 CHeap::Word(u32 unit, int word) const
{
    return LoadArenaWord(m_data + static_cast<size_t>(unit) * kUnit + static_cast<size_t>(word) * 4);
}

void CHeap::SetWord(u32 unit, int word, u32 value)
{
    StoreArenaWord(m_data + static_cast<size_t>(unit) * kUnit + static_cast<size_t>(word) * 4, value);
}

u32 CHeap::TreeRoot() const
{
    if (m_data == nullptr)
        return kNone;
    u32 root;
    std::memcpy(&root, m_arena + 4, sizeof(root));
    return root;
}

void CHeap::SetRoot(u32 unit)
{
    std::memcpy(m_arena + 4, &unit, sizeof(unit));
}

void CHeap::SetPair(u32 unit, u32 pair)
{
    const int shift = 2 * static_cast<int>(unit % 4);
    u8& byte = m_map[unit / 4];
    byte = static_cast<u8>((byte & ~(3u << shift)) | (pair << shift));
}

u32 CHeap::MapPair(u32 unit) const
{
    if (unit >= m_dataUnits)
        return kPairFree;
    return (m_map[unit / 4] >> (2 * (unit % 4))) & 3u;
}

u32 CHeap::DataUnitCount() const
{
    return m_dataUnits;
}

u8* CHeap::FirstDataUnit() const
{
    return m_data;
}

u32 CHeap::FreeBlockSize(u32 unit) const
{
    return NodeWord(unit, kSize);
}

u32 CHeap::NodeWord(u32 unit, int word) const
{
    if (unit >= m_dataUnits || word < 0 || word > 3)
        return kNone;
    return Word(unit, word);
}

// ---- The free-block tree ----

void CHeap::Insert(u32 unit)
{
    const u32 size = Word(unit, kSize);
    SetWord(unit, kLeft, kNone);
    SetWord(unit, kRight, kNone);
    u32 node = TreeRoot();
    if (node == kNone)
    {
        SetWord(unit, kParent, kNone);
        SetRoot(unit);
        return;
    }
    for (;;)
    {
        const int side = size < Word(node, kSize) ? kLeft : kRight;
        const u32 next = Word(node, side);
        if (next == kNone)
        {
            SetWord(node, side, unit);
            SetWord(unit, kParent, node);
            return;
        }
        node = next;
    }
}

void CHeap::Replace(u32 parent, u32 oldChild, u32 newChild)
{
    if (parent == kNone)
        SetRoot(newChild);
    else if (Word(parent, kLeft) == oldChild)
        SetWord(parent, kLeft, newChild);
    else
        SetWord(parent, kRight, newChild);
}

void CHeap::Remove(u32 x)
{
    // y is the node that leaves its place: x itself, or x's successor when
    // x has two children.
    u32 y = x;
    if (Word(x, kLeft) != kNone && Word(x, kRight) != kNone)
    {
        y = Word(x, kRight);
        while (Word(y, kLeft) != kNone)
            y = Word(y, kLeft);
    }
    const u32 child = Word(y, kLeft) != kNone ? Word(y, kLeft) : Word(y, kRight);
    const u32 yParent = Word(y, kParent);
    if (child != kNone)
        SetWord(child, kParent, yParent);
    Replace(yParent, y, child);
    if (y == x)
        return;

    // The successor takes x's place (x's links are read after the splice,
    // which may have changed x's right child).
    const u32 left = Word(x, kLeft);
    const u32 right = Word(x, kRight);
    const u32 parent = Word(x, kParent);
    SetWord(y, kLeft, left);
    SetWord(y, kRight, right);
    SetWord(y, kParent, parent);
    if (left != kNone)
        SetWord(left, kParent, y);
    if (right != kNone)
        SetWord(right, kParent, y);
    Replace(parent, x, y);
}

// The smallest block of at least `units` on the search path; an exact size
// ends the search at once.
u32 CHeap::FindBestFit(u32 units) const
{
    u32 candidate = kNone;
    u32 node = TreeRoot();
    while (node != kNone)
    {
        const u32 size = Word(node, kSize);
        if (size == units)
            return node;
        if (size >= units)
            candidate = node;
        node = Word(node, size < units ? kRight : kLeft);
    }
    return candidate;
}

// ---- The allocation map ----

void CHeap::MarkAllocated(u32 unit, u32 units)
{
    const u32 last = unit + units - 1;
    u32 k = unit;
    while (k < last && k % 4 != 0)
        SetPair(k++, kPairUsed);
    // Whole map bytes before the last unit are written at once.
    const u32 wholeBytes = (last - k) / 4;
    std::memset(m_map + k / 4, kFourUsed, wholeBytes);
    k += wholeBytes * 4;
    while (k < last)
        SetPair(k++, kPairUsed);
    SetPair(last, kPairLast);
}

// Clears a block's pairs and gives its length in units.
u32 CHeap::ClearAllocated(u32 unit)
{
    u32 k = unit;
    while (k < m_dataUnits)
    {
        if (k % 4 == 0 && m_map[k / 4] == kFourUsed)
        {
            // A run of whole bytes, none holding the last unit.
            u32 end = k / 4;
            while (end < (m_dataUnits + 3) / 4 && m_map[end] == kFourUsed)
                ++end;
            std::memset(m_map + k / 4, 0, end - k / 4);
            k = end * 4;
            continue;
        }
        const u32 pair = MapPair(k);
        SetPair(k++, kPairFree);
        if (pair & 2u)
            break;
    }
    return k - unit;
}

// An allocated unit whose predecessor is not inside the same block.
bool CHeap::IsBlockStart(u32 unit) const
{
    return unit < m_dataUnits && MapPair(unit) != kPairFree && (unit == 0 || MapPair(unit - 1) != kPairUsed);
}

// ---- Allocation ----

void* CHeap::Alloc(u32 size)
{
    // Sizes beyond the arena are refused before rounding (they would wrap).
    if (m_block == nullptr || size == 0 || size > m_size || TreeRoot() == kNone)
        return nullptr;
    const u32 units = (size + kUnit - 1) / kUnit;
    const u32 block = FindBestFit(units);
    if (block == kNone)
        return nullptr;

    const u32 blockSize = Word(block, kSize);
    Remove(block);
    if (blockSize > units)
    {
        const u32 rest = block + units;
        SetWord(rest, kSize, blockSize - units);
        SetWord(block + blockSize - 1, kSize, blockSize - units);
        Insert(rest);
    }
    MarkAllocated(block, units);
    RefreshCounters();
    u8* const p = m_data + static_cast<size_t>(block) * kUnit;
    Unpoison(p, size);
    return p;
}

void CHeap::Free(void* p)
{
    // Pointers that are not the start of a live block here are ignored: a
    // stray or repeated free must not corrupt the tree.
    if (p == nullptr || !Contains(p))
        return;
    u32 unit = static_cast<u32>((static_cast<u8*>(p) - m_data) / kUnit);
    if (!IsBlockStart(unit))
        return;

    u32 units = ClearAllocated(unit);
    Poison(p, static_cast<size_t>(units) * kUnit);
    const u32 right = unit + units;
    if (right < m_dataUnits && MapPair(right) == kPairFree)
    {
        units += Word(right, kSize);
        Remove(right);
    }
    if (unit > 0 && MapPair(unit - 1) == kPairFree)
    {
        const u32 leftSize = Word(unit - 1, kSize);
        unit -= leftSize;
        units += leftSize;
        Remove(unit);
    }
    SetWord(unit, kSize, units);
    SetWord(unit + units - 1, kSize, units);
    Insert(unit);
}

bool CHeap::Contains(const void* p) const
{
    if (m_data == nullptr)
        return false;
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    const uintptr_t first = reinterpret_cast<uintptr_t>(m_data);
    return a >= first && a < first + static_cast<uintptr_t>(m_dataUnits) * kUnit && a % kUnit == 0;
}

// ---- Statistics ----

void CHeap::GetStats(u32* freeBytes, u32* largestBytes, u32* freeBlockCount) const
{
    u32 count = 0;
    u32 total = 0;
    u32 largest = 0;
    u32 node = TreeRoot();
    u32 pending = 0;
    // Left branches first; right children wait on the stack. The count bound
    // stops the walk on a damaged tree.
    while (node != kNone && count < m_dataUnits)
    {
        const u32 size = Word(node, kSize);
        ++count;
        total += size;
        if (size > largest)
            largest = size;
        const u32 right = Word(node, kRight);
        if (right != kNone && pending < m_stackSize)
            m_stack[pending++] = right;
        node = Word(node, kLeft);
        if (node == kNone && pending > 0)
            node = m_stack[--pending];
    }
    if (freeBytes != nullptr)
        *freeBytes = total * kUnit;
    if (largestBytes != nullptr)
        *largestBytes = largest * kUnit;
    if (freeBlockCount != nullptr)
        *freeBlockCount = count;
}

u32 CHeap::UsedBytes() const
{
    if (m_block == nullptr)
        return 0;
    u32 freeBytes = 0;
    GetStats(&freeBytes, nullptr, nullptr);
    const u32 total = m_dataUnits * kUnit;
    return freeBytes < total ? total - freeBytes : 0;
}

void CHeap::RefreshCounters() const
{
    GetStats(&g_heapCounters.freeBytes, &g_heapCounters.largestBytes, nullptr);
    if (g_heapCounters.freeBytes < g_heapCounters.lowWater)
        g_heapCounters.lowWater = g_heapCounters.freeBytes;
}

// ---- The global engine's heap ----

void* EngineAlloc(u32 size)
{
    CHeap* heap = HeapOf(g_engine);
    return heap != nullptr ? heap->Alloc(size) : nullptr;
}

void EngineFree(void* p)
{
    if (CHeap* heap = HeapOf(g_engine))
        heap->Free(p);
}

void* EngineAllocEx(u32 size, bool useSystem)
{
    return useSystem ? CountedAlloc(size) : EngineAlloc(size);
}

void EngineFreeEx(void* p, bool useSystem)
{
    if (useSystem)
        CountedFree(p);
    else
        EngineFree(p);
}

void* CHeapObject::operator new(size_t size, CEngine* engine) noexcept
{
    CHeap* heap = HeapOf(engine);
    if (heap == nullptr || size > UINT32_MAX)
        return nullptr;
    return heap->Alloc(static_cast<u32>(size));
}

void CHeapObject::operator delete(void* p) noexcept
{
    EngineFree(p);
}

void CHeapObject::operator delete(void* p, CEngine* engine) noexcept
{
    if (CHeap* heap = HeapOf(engine))
        heap->Free(p);
}
