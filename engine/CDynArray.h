// A growable array of pointer-sized entries (integers or object pointers).
//
// The array object may live on the engine heap; its storage always comes from
// the counted system heap. Growth is in steps (automatic: count / 8, clamped
// to 4..1024) so appending one by one does not copy on every call.
#pragma once

#include "engine/CHeap.h"
#include "engine/Types.h"

#include <cstdint>

class CDynArray : public CHeapObject
{
public:
    using Entry = intptr_t;

    CDynArray() = default;
    virtual ~CDynArray();
    CDynArray(const CDynArray&) = delete;
    CDynArray& operator=(const CDynArray&) = delete;

    // Sets the count to n; a step other than -1 replaces the growth step first.
    // n = 0 frees the storage. New entries are not cleared. False when the
    // storage cannot be had (or n is negative); the array is then unchanged.
    bool SetCount(i32 n, i32 step = -1);
    // Index of the new entry, or -1 when the storage cannot grow.
    i32 Append(Entry value);
    i32 AppendPtr(const void* p) { return Append(reinterpret_cast<Entry>(p)); }
    // Inserts n copies of value at index; beyond the end the array grows to
    // index + n and only entries from index on are written.
    bool InsertAt(i32 index, Entry value, i32 n = 1);
    bool InsertArray(i32 index, const CDynArray& other);
    void RemoveAt(i32 index, i32 n = 1);
    void Reset();

    void SetAt(i32 index, Entry value);
    Entry GetAt(i32 index) const;
    template <class T> T* GetPtrAt(i32 index) const { return reinterpret_cast<T*>(GetAt(index)); }
    void SetPtrAt(i32 index, const void* p) { SetAt(index, reinterpret_cast<Entry>(p)); }
    bool SetAtGrow(i32 index, Entry value);
    i32 GetUpperBound() const { return m_count - 1; }
    // Old count, or -1 when the storage cannot grow.
    i32 AppendArray(const CDynArray& other);
    bool Copy(const CDynArray& other);
    void FreeExtra();
    void RemoveAll() { m_count = 0; }

    i32 GetCount() const { return m_count; }
    i32 GetCapacity() const { return m_capacity; }
    i32 GetStep() const { return m_step; }
    Entry* GetData() { return m_entries; }
    const Entry* GetData() const { return m_entries; }
    // Address of an entry, null outside the count.
    Entry* ElementAt(i32 index);

private:
    bool Reallocate(i32 capacity);
    bool InRange(i32 index) const { return index >= 0 && index < m_count; }

    Entry* m_entries = nullptr;
    i32 m_capacity = 0;
    i32 m_step = 0;  // 0 = automatic
    i32 m_count = 0;
};
