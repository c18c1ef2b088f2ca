// Linked into every test program: the environment the tests run in, set
// before any test starts (SDL's dummy drivers, where the built programs are,
// the system heap counted in the bytes its blocks really take, as the program
// counts it).
#include <cstdlib>

#include "engine/CHeap.h"
#include "platform/SystemHeap.h"

namespace
{
struct CTestEnvironment
{
    CTestEnvironment()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ZARNIX_BUILD_DIR", ZARNIX_BUILD_DIR, 0);
        SetBlockSizer(&SystemBlockSize);
    }
} g_testEnvironment;
}  // namespace
