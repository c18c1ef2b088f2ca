// Record files. (Declared interface; built with the byte-stream readers.)
#pragma once

#include "engine/CHeap.h"

class CRecordFile : public CHeapObject
{
public:
    virtual ~CRecordFile() = default;
    u32 Count() const { return 0; }
    const u8* RecordPtr(u32 i) const { (void)i; return nullptr; }
};
