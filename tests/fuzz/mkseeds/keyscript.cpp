// DIR/keyscript/: key scripts as the replay reads them, and a refused one.
#include "tests/fuzz/mkseeds/SeedWriters.h"

void KeyScriptSeeds(CSeedFolder& out)
{
    out.Put("basic.txt", Text("# a script\n0 down 20\n3 down vk:37\n3 up vk:0x25\n10 up 20\n"));
    out.Put("order.txt", Text("5 up 31\n1 down vk:255\n"));
    out.Put("bad.txt", Text("2 sideways 4\n"));
}
