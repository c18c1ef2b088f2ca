// Linked into every fuzz target with --wrap=LLVMFuzzerTestOneInput: notes the
// largest input the fuzzer ran and prints it when the run ends, so that a
// campaign can tell how far a target's inputs grew (libFuzzer itself reports
// only its length limit).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int __real_LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
size_t g_largest = 0;
bool g_ran = false;

void PrintLargest()
{
    if (g_ran)
        std::fprintf(stderr, "largest input run: %zu bytes\n", g_largest);
}
}  // namespace

extern "C" int __wrap_LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!g_ran)
    {
        g_ran = true;
        std::atexit(PrintLargest);
    }
    if (size > g_largest)
        g_largest = size;
    return __real_LLVMFuzzerTestOneInput(data, size);
}
