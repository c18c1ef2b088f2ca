// What the system allocator knows about its blocks, for the engine's counted
// system-heap allocations (SetBlockSizer).
#pragma once

#include <cstddef>

// The usable size of a block from malloc (at least what was asked for).
size_t SystemBlockSize(void* block);
