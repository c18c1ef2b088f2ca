// The method 2 target's seeds: a long text, the one long input among them,
// so that the target's fuzzing starts at full length, and short streams: two
// letters, numbers, spaces.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/LzArithEncoder.h"

#include <string>

void LzArithSeeds(CSeedFolder& out)
{
    out.Put("long-text.bin", LzArithEncode(LongText()));
    out.Put("hi.bin", LzArithEncode(Text("hi")));
    std::string numbers;
    for (int i = 0; i < 300; ++i)
        numbers += std::to_string(i) + ' ';
    out.Put("nums300.bin", LzArithEncode(Text(numbers)));
    out.Put("spaces.bin", LzArithEncode(Text(std::string(200, ' '))));
}
