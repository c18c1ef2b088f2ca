// The profile target's seeds: the host's profile as it writes it, and ones
// written by hand.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "platform/Profile.h"

// Option byte: bits 0-2 which name is written; then the file's text.
void ProfileSeeds(CSeedFolder& out)
{
    const CProfile host((out.Scratch() / "zarnix.ini").string());
    host.WriteProfileInt("settings", "hide_rant", 0);
    host.WriteProfileInt("settings", "zoom", 2);
    host.WriteProfileInt("window", "x", 40);
    out.Put("host", Cat({0}, ReadFile(host.Path())));
    out.Put("cases-comments",
            Cat({3}, Text("; written by hand\n[other]\nzoom=9\n\n[ Settings ]\n  Zoom = 3 \n"
                          ";zoom=4\nhide_rant=1\n\n[x y]\nhide_rant=-5\n")));
    out.Put("crlf-no-newline", Cat({2}, Text("[settings]\r\nzoom=1\r\nhide_rant=99999999999")));
    out.Put("empty", {1});
}
