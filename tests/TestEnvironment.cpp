// Linked into every test program: the environment the tests run in, set
// before any test starts (SDL's dummy drivers, where the built programs are).
#include <cstdlib>

namespace
{
struct CTestEnvironment
{
    CTestEnvironment()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ZARNIX_BUILD_DIR", ZARNIX_BUILD_DIR, 0);
    }
} g_testEnvironment;
}  // namespace
