// Effect registration on arbitrary bytes: anything but a canonical 8-bit mono
// WAV is refused, and what is taken plays without reading past the image.
#include "audio/CSoundManager.h"
#include "headless/CNullAudioBackend.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CNullAudioBackend backend;
    static CSoundManager sound;
    static const bool open = []
    {
        if (!sound.Init(0, 255, 100, &backend))
            return false;
        sound.Mixer().ReserveVoice(0, true);  // as the game's music does: effects never take voice 0
        sound.MusicControl(1, 0, -1);
        return true;
    }();
    if (!open)
        return 0;
    std::vector<u8> image(data, data + size);
    const int slot = sound.RegisterWav(image.data(), static_cast<u32>(image.size()));
    image.assign(image.size(), 0xEE);  // the sample must not depend on the image any more
    if (slot >= 0)
    {
        sound.SetSampleLoop(slot, size > 60 && data[60] & 1, size > 61 ? data[61] : -1,
                            size > 62 ? data[62] * 9u : 0);
        sound.PlaySfx(slot, 1, 255, -1);
        for (int i = 0; i < 3; ++i)
        {
            backend.Advance(sound.Mixer().BufferLength());
            sound.Update();
        }
        sound.Mixer().FreeSample(slot);
    }
    return 0;
}
