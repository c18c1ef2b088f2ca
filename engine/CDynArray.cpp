/*
 * Manages a growable block of pointer-sized entries taken from the counted system heap. SetCount
 * is the single place where the block grows, shrinks to nothing or keeps its size; Append,
 * InsertAt, SetAtGrow, AppendArray and Copy all size through it before writing. Reallocate copies
 * the live entries into an exactly sized new block, and only a successful allocation replaces the
 * old block, so a failed grow leaves the entries as they were. Reads and writes by index are
 * bounds-checked against the count, not the capacity.
 */
#include "engine/CDynArray.h"

#include <cstring>

namespace
{

// The largest entry count whose byte size still fits in a signed 32-bit number.
constexpr i32 kMaxEntries = 0x7FFFFFFF / static_cast<i32>(sizeof(CDynArray::Entry));

}  // namespace

CDynArray::~CDynArray()
{
    CountedFree(m_entries);
}

// Moves the first count entries into a new block of exactly capacity entries.
bool CDynArray::Reallocate(i32 capacity)
{
    auto* fresh = static_cast<Entry*>(CountedAlloc(static_cast<size_t>(capacity) * sizeof(Entry)));
    if (fresh == nullptr)
        return false;
    if (m_entries != nullptr && m_count > 0)
        std::memcpy(fresh, m_entries, static_cast<size_t>(m_count) * sizeof(Entry));
    CountedFree(m_entries);
    m_entries = fresh;
    m_capacity = capacity;
    return true;
}

bool CDynArray::SetCount(i32 n, i32 step)
{
    // The step is replaced before n is checked, so even a rejected call changes it.
    if (step != -1)
        m_step = step;
    if (n < 0 || n > kMaxEntries)
        return false;
    if (n == 0)
    {
        Reset();
        return true;
    }
    if (m_entries == nullptr)
    {
        // The first block is exact: arrays sized once waste nothing.
        if (!Reallocate(n))
            return false;
    }
    else if (n > m_capacity)
    {
        i32 grow = m_step;
        if (grow == 0)
        {
            // With automatic growth, a count of 40 grows by 5 and a count of 1 grows by the
            // minimum of 4. Growing from an exact 1-entry block therefore gives capacity 5.
            grow = m_count / 8;
            grow = grow < 4 ? 4 : (grow > 1024 ? 1024 : grow);
        }
        const i64 wanted = static_cast<i64>(m_capacity) + grow;
        // When one step is not enough, the block grows to exactly n. From capacity 45,
        // SetCount(100) allocates 100 entries.
        const i32 capacity = wanted > n ? static_cast<i32>(wanted > kMaxEntries ? kMaxEntries : wanted) : n;
        if (!Reallocate(capacity))
            return false;
    }
    m_count = n;
    return true;
}

i32 CDynArray::Append(Entry value)
{
    const i32 index = m_count;
    if (!SetCount(index + 1) || m_entries == nullptr)
        return -1;
    m_entries[index] = value;
    return index;
}

bool CDynArray::InsertAt(i32 index, Entry value, i32 n)
{
    if (index < 0 || n <= 0 || static_cast<i64>(index) + n > kMaxEntries ||
        static_cast<i64>(m_count) + n > kMaxEntries)
        return false;
    const i32 count = m_count;
    if (index < count)
    {
        if (!SetCount(count + n) || m_entries == nullptr)
            return false;
        // Shifts the tail up by n entries. The regions overlap, which is why memmove is used.
        std::memmove(m_entries + index + n, m_entries + index,
                     static_cast<size_t>(count - index) * sizeof(Entry));
    }
    else if (!SetCount(index + n) || m_entries == nullptr)
    {
        return false;
    }
    for (i32 i = 0; i < n; ++i)
        m_entries[index + i] = value;
    return true;
}

bool CDynArray::InsertArray(i32 index, const CDynArray& other)
{
    const i32 n = other.m_count;
    if (n == 0)
        return true;
    if (!InsertAt(index, 0, n))
        return false;
    if (&other != this)
    {
        std::memcpy(m_entries + index, other.m_entries, static_cast<size_t>(n) * sizeof(Entry));
        return true;
    }
    // Inserting into itself: the old entries now sit before index and after
    // index + n; copy both runs into the gap (neither overlaps it).
    const i32 before = index < n ? index : n;
    std::memcpy(m_entries + index, m_entries, static_cast<size_t>(before) * sizeof(Entry));
    std::memcpy(m_entries + index + before, m_entries + index + n,
                static_cast<size_t>(n - before) * sizeof(Entry));
    return true;
}

void CDynArray::RemoveAt(i32 index, i32 n)
{
    if (index < 0 || n <= 0 || index >= m_count)
        return;
    // A count running past the end is cut to the entries that exist. The capacity is kept.
    if (n > m_count - index)
        n = m_count - index;
    const i32 after = m_count - index - n;
    if (after > 0)
        std::memmove(m_entries + index, m_entries + index + n, static_cast<size_t>(after) * sizeof(Entry));
    m_count -= n;
}

void CDynArray::Reset()
{
    CountedFree(m_entries);
    m_entries = nullptr;
    m_capacity = 0;
    m_count = 0;
}

void CDynArray::SetAt(i32 index, Entry value)
{
    if (InRange(index))
        m_entries[index] = value;
}

CDynArray::Entry CDynArray::GetAt(i32 index) const
{
    // An index outside the count reads as 0, the same as a null pointer entry.
    return InRange(index) ? m_entries[index] : 0;
}

bool CDynArray::SetAtGrow(i32 index, Entry value)
{
    if (index < 0 || index >= kMaxEntries)
        return false;
    // Growing to index + 1 leaves any entries between the old count and the index unwritten.
    if (index >= m_count && !SetCount(index + 1))
        return false;
    m_entries[index] = value;
    return true;
}

i32 CDynArray::AppendArray(const CDynArray& other)
{
    const i32 old = m_count;
    const i32 n = other.m_count;
    if (n == 0)
        return old;
    if (static_cast<i64>(old) + n > kMaxEntries || !SetCount(old + n) || m_entries == nullptr)
        return -1;
    // other may be this array: its first n entries are still in place.
    std::memcpy(m_entries + old, other.m_entries, static_cast<size_t>(n) * sizeof(Entry));
    return old;
}

bool CDynArray::Copy(const CDynArray& other)
{
    if (&other == this)
        return true;
    // Reuses the existing block when it is large enough; otherwise the block grows through
    // SetCount.
    if (!SetCount(other.m_count))
        return false;
    if (m_count > 0)
        std::memcpy(m_entries, other.m_entries, static_cast<size_t>(m_count) * sizeof(Entry));
    return true;
}

void CDynArray::FreeExtra()
{
    // A block that is already exact stays as it is. An empty array frees its block instead of
    // keeping one.
    if (m_count == m_capacity)
        return;
    if (m_count == 0)
    {
        Reset();
        return;
    }
    Reallocate(m_count);  // on failure the larger block simply stays
}

CDynArray::Entry* CDynArray::ElementAt(i32 index)
{
    // Returns null outside the count; the address is valid only until the next call that
    // reallocates the block.
    return InRange(index) ? m_entries + index : nullptr;
}
