// Record files from arbitrary bytes: the first byte picks the offset mode,
// the rest is the file. Loading must refuse or accept without reading outside
// the data, and every accepted record must be readable through its cursor.
#include "engine/CRecordFile.h"

#include <cstdlib>

namespace
{
class CFuzzRecordFile : public CRecordFile
{
public:
    explicit CFuzzRecordFile(u32 mode) : CRecordFile(nullptr, mode) {}
    ~CFuzzRecordFile() override { Clear(); }
    void* CreateElement(CEngine* engine, CByteCursor record) override
    {
        (void)engine;
        u32 sum = 0;
        while (record.Has(1))
            sum += ReadU8(record);
        return sum & 1 ? nullptr : const_cast<u8*>(record.pos);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size < 1)
        return 0;
    CFuzzRecordFile file(data[0] % 4);
    const u8* body = data + 1;
    const size_t bodySize = size - 1;
    const u8* end = file.LoadFromMemory(body, bodySize, true);
    if (end)
    {
        if (end > body + bodySize || file.ElementCount() != file.Count())
            std::abort();
        for (u32 i = 0; i < file.Count(); ++i)
        {
            const u8* p = file.RecordPtr(i);
            if (p < body || p > end)
                std::abort();
            (void)file.At(i);
        }
    }
    else if (file.Count() != 0 || file.ElementCount() != 0)
    {
        std::abort();
    }
    return 0;
}
