#include "engine/CRecordFile.h"

#include "engine/CEngine.h"
#include "engine/CFileAccess.h"
#include "engine/CPakFile.h"

namespace
{
// The engine's package. Exempt from the sanitizer's dynamic-type check, which
// would tie every record file to the engine object's type data.
__attribute__((no_sanitize("vptr"))) CPakFile* PackageOf(CEngine* engine)
{
    return engine ? engine->package : nullptr;
}
}  // namespace

CRecordFile::CRecordFile(CEngine* engine, u32 offsetMode) : m_offsetMode(offsetMode), m_engine(engine) {}

CRecordFile::~CRecordFile()
{
    Release();
}

void CRecordFile::DestroyElement(void* element)
{
    (void)element;
}

void CRecordFile::Clear()
{
    for (i32 i = 0; i < m_elements.GetCount(); ++i)
        DestroyElement(m_elements.GetPtrAt<void>(i));
    m_elements.Reset();
}

void* CRecordFile::At(u32 index) const
{
    if (index == kNone || index == kNone16 || index >= ElementCount())
        return nullptr;
    return m_elements.GetPtrAt<void>(static_cast<i32>(index));
}

u32 CRecordFile::Load(const char* name, bool createElements, bool useSystemHeap, CPakFile* package)
{
    Clear();
    Release();
    CPakFile* pak = package ? package : PackageOf(m_engine);
    if (!pak || !name)
        return 0;
    const u32 size = pak->GetSize(name);
    if (size == 0)
        return 0;
    // Both roads end on the engine heap: the system-heap request is passed on
    // as "engine heap" (flag 0), as the engine's loaders always have.
    u8* data = useSystemHeap ? pak->LoadEx(name, false) : pak->Load(name);
    if (!data)
        return 0;
    if (!Adopt(data, size))
    {
        FileBufferFree(data, false);
        return 0;
    }
    m_ownsData = 1;
    m_fromSystemHeap = useSystemHeap ? 1 : 0;
    if (createElements)
        CreateElements();
    return m_count;
}

const u8* CRecordFile::LoadFromMemory(const u8* data, size_t size, bool createElements)
{
    Clear();
    Release();
    if (!Adopt(data, size))
        return nullptr;
    if (createElements)
        CreateElements();
    return m_data + m_total;
}

const u8* CRecordFile::RecordPtr(u32 i) const
{
    if (i >= m_count)
        return nullptr;
    return m_data + RecordOffset(i);
}

CByteCursor CRecordFile::RecordCursor(u32 i) const
{
    if (i >= m_count)
    {
        CByteCursor none;
        none.overrun = true;
        return none;
    }
    return CByteCursor(m_data + RecordOffset(i), m_data + m_total);
}

// Checks the head, the offset table and every record offset against the
// bytes really present, then takes the data (not owned).
bool CRecordFile::Adopt(const u8* data, size_t size)
{
    if (!data || m_offsetMode > 2)
        return false;
    CByteCursor c(data, size);
    const u64 total = ReadU32(c);
    const u64 count = ReadU32(c);
    if (c.overrun || total > size)
        return false;
    const u64 tableEnd = 8 + 4 * count;
    if (tableEnd > total)
        return false;
    const u64 base = m_offsetMode == 0 ? 0 : m_offsetMode == 1 ? 8 : tableEnd;
    for (u64 i = 0; i < count; ++i)
        if (base + ReadU32(c) > total)
            return false;  // a record may be empty at the very end

    m_data = data;
    m_total = static_cast<u32>(total);
    m_count = static_cast<u32>(count);
    return true;
}

void CRecordFile::Release()
{
    if (m_ownsData && m_data)
        FileBufferFree(const_cast<u8*>(m_data), false);  // owned data is always the engine heap's
    m_data = nullptr;
    m_ownsData = 0;
    m_fromSystemHeap = 0;
    m_count = 0;
    m_total = 0;
}

// One element per record, null results included, so that element index and
// record index always agree.
void CRecordFile::CreateElements()
{
    // Sized once up front; without room for it no element is made at all.
    if (!m_elements.SetCount(static_cast<i32>(m_count)))
        return;
    for (u32 i = 0; i < m_count; ++i)
        m_elements.SetPtrAt(static_cast<i32>(i), CreateElement(m_engine, RecordCursor(i)));
}

// Only called for a validated index of a validated file.
u32 CRecordFile::RecordOffset(u32 i) const
{
    const u32 base = m_offsetMode == 0 ? 0 : m_offsetMode == 1 ? 8 : 8 + 4 * m_count;
    return base + LoadU32(m_data + 8 + 4 * static_cast<size_t>(i));
}

namespace
{
// The element of a plain record file: it only says the record exists.
class CPlainRecord : public CHeapObject
{
};
}  // namespace

CPlainRecordFile::~CPlainRecordFile()
{
    Clear();
}

void CPlainRecordFile::DestroyElement(void* element)
{
    delete static_cast<CPlainRecord*>(element);
}

void* CPlainRecordFile::CreateElement(CEngine* engine, CByteCursor record)
{
    (void)record;
    return new (engine) CPlainRecord;
}
