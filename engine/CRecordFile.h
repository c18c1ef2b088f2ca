// Record files: the container of every ".dat" file.
//
// Layout (little-endian): u32 total size, u32 record count N, N u32 record
// offsets, then the record bodies. The offset mode says where the offsets
// count from: 0 the file start, 1 byte 8 (the offset table), 2 the end of the
// table. A record file holds the whole file and, when asked, one element
// object per record, made by the derived container's CreateElement.
//
// Files are checked when loaded: a head, table or record offset that does not
// fit in the data actually present refuses the whole file (count 0, no
// elements), so every record address handed out lies inside the data.
#pragma once

#include "engine/ByteStream.h"
#include "engine/CDynArray.h"
#include "engine/CHeap.h"

class CPakFile;

// The element array of a record file: element pointers, index = record index.
using CElementArray = CDynArray;

class CRecordFile : public CHeapObject
{
public:
    // Record indices that mean "none" wherever a record refers to another.
    static constexpr u32 kNone = 0xBADA;
    static constexpr u32 kNone16 = 0xFFFF;

    CRecordFile(CEngine* engine, u32 offsetMode);
    // Frees the data when owned and the element array's storage; the elements
    // themselves are the derived container's (it calls Clear first).
    virtual ~CRecordFile();
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    // Destroys one element made by CreateElement (the base does nothing).
    virtual void DestroyElement(void* element);
    // Destroys every element in order and empties the element array.
    virtual void Clear();
    // Builds the element of one record; record runs from the record's first
    // byte to the end of the file data. Null is stored as "not created".
    virtual void* CreateElement(CEngine* engine, CByteCursor record) = 0;
    // The element of a record index; null for kNone, kNone16, an index past
    // the elements, or a record whose element was not created.
    virtual void* At(u32 index) const;

    // Loads the named file whole from the package (the engine's when null)
    // and owns it. The data always lands on the engine heap: useSystemHeap is
    // only remembered (the package is asked with the engine-heap flag). Loading again (from the
    // package or memory) clears the elements and data held before. Returns the record count;
    // 0 when the file is absent, empty or damaged.
    u32 Load(const char* name, bool createElements, bool useSystemHeap = false, CPakFile* package = nullptr);
    // Uses file data the caller keeps; size is how many bytes of it there
    // really are. Returns the address just behind this file (data + its total
    // size) so files packed back to back can be read in turn; null when the
    // file is refused.
    const u8* LoadFromMemory(const u8* data, size_t size, bool createElements);

    u32 Count() const { return m_count; }
    // Address of record i by the offset mode; null past the count.
    const u8* RecordPtr(u32 i) const;
    // A cursor from record i's first byte to the end of the file data; an
    // empty (overrunning) cursor past the count.
    CByteCursor RecordCursor(u32 i) const;
    u32 ElementCount() const { return static_cast<u32>(m_elements.GetCount()); }
    u32 OffsetMode() const { return m_offsetMode; }
    // The file data and its total size (null and 0 without data).
    const u8* Data() const { return m_data; }
    u32 TotalSize() const { return m_total; }

protected:
    CEngine* Engine() const { return m_engine; }

private:
    bool Adopt(const u8* data, size_t size);
    void Release();
    void CreateElements();
    u32 RecordOffset(u32 i) const;

    u8 m_ownsData = 0;
    u8 m_fromSystemHeap = 0;
    u32 m_offsetMode;
    const u8* m_data = nullptr;
    CElementArray m_elements;
    CEngine* m_engine;
    u32 m_count = 0;
    u32 m_total = 0;
};

// A record file whose element for each record is an empty engine-heap
// object: users read the records raw, by index, through RecordCursor.
class CPlainRecordFile : public CRecordFile
{
public:
    CPlainRecordFile(CEngine* engine, u32 offsetMode) : CRecordFile(engine, offsetMode) {}
    ~CPlainRecordFile() override;

    void DestroyElement(void* element) override;
    void* CreateElement(CEngine* engine, CByteCursor record) override;
};
