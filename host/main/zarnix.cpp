#include <cstdio>

int main()
{
    std::puts("zarnix: the engine is not built yet");
    return 0;
}
