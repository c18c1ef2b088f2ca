// mksplash OUT.cpp: writes our splash picture's JPEG bytes as a C++ array
// (host/SplashPicture.h) for the program to carry.
#include <cstdio>
#include <vector>

#include "host/CommandLine.h"
#include "tools/writers/JpegWriter.h"

namespace
{
constexpr const char* kUsage = "usage: mksplash OUT.cpp\n"
                               "       mksplash --help\n";
}  // namespace

int main(int argc, char** argv)
{
    if (AnswerHelp(argc, argv, kUsage))
        return 0;
    if (argc != 2)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::vector<u8> jpeg = MakeSplashPicture();
    if (jpeg.empty())
    {
        std::fprintf(stderr, "mksplash: the splash picture could not be made\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr)
    {
        std::fprintf(stderr, "mksplash: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by tools/mksplash: do not edit.\n#include \"host/SplashPicture.h\"\n\n");
    std::fprintf(out, "const u32 kSplashJpegSize = %zu;\nconst u8 kSplashJpeg[] = {", jpeg.size());
    for (size_t i = 0; i < jpeg.size(); ++i)
    {
        std::fprintf(out, "%s%u,", i % 20 == 0 ? "\n    " : "", static_cast<unsigned>(jpeg[i]));
    }
    std::fprintf(out, "\n};\n");
    const bool ok = std::fclose(out) == 0;
    return ok ? 0 : 1;
}
