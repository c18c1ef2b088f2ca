// The "data.pak" package reader and loose-file access.
// (Declared interface; built with the package.)
#pragma once

#include "engine/Types.h"

class CFileAccess;

class CPakFile
{
public:
    explicit CPakFile(const char* name = nullptr) : m_name(name) {}
    ~CPakFile() = default;

    bool Open(CApplication* engine) { (void)engine; return false; }
    void Close() {}
    u8* Load(const char* name) { (void)name; return nullptr; }
    u8* LoadEx(const char* name, bool useSystemHeap) { (void)name; (void)useSystemHeap; return nullptr; }
    u32 GetSize(const char* name) { (void)name; return 0; }

private:
    [[maybe_unused]] const char* m_name;
};
