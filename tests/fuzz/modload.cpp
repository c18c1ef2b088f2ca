// Module loader and player on arbitrary bytes: Start must refuse what does not
// fit, and whatever it takes must play without reading outside the image.
#include "audio/CMixer.h"
#include "audio/CModPlayer.h"
#include "headless/CNullAudioBackend.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CNullAudioBackend backend;
    static CMixer mixer;
    static u32 rate = 0;
    static const bool open = mixer.Init(&backend, &rate, 0);
    if (!open)
        return 0;
    // An exact-size copy, so a read past the image is caught.
    const std::vector<u8> image(data, data + size);
    CModPlayer player;
    player.Init(rate);
    if (player.Start(image.data(), static_cast<u32>(image.size()), &mixer))
    {
        // Short ticks and one tick a row: many rows in each buffer.
        const u32 position[4] = {size > 0 ? image[0] : 0u, 0, 1, 97};
        player.SetPosition(position);
        player.SetPlaying(true);
        for (int i = 0; i < 6; ++i)
        {
            mixer.ClearMix();
            player.Update();
        }
        player.Release();
    }
    return 0;
}
