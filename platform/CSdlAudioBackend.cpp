#include "platform/CSdlAudioBackend.h"

#include <SDL.h>

CSdlAudioBackend::CSdlAudioBackend()
{
    m_ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

CSdlAudioBackend::~CSdlAudioBackend()
{
    Close();
    if (m_ready)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL converts any format it is given, so every 16-bit mono rate is listed.
u32 CSdlAudioBackend::Capabilities(int device)
{
    return m_ready && device == 0 ? kMono16At44100 | kMono16At22050 | kMono16At11025 : 0;
}

// SDL opens its default output at any rate (it converts), so a format check
// answers the question; the one open happens when the output really starts.
bool CSdlAudioBackend::Accepts(int device, u32 rate)
{
    return m_ready && m_device == 0 && device == 0 && rate != 0;
}

bool CSdlAudioBackend::Open(int device, u32 rate)
{
    if (!Accepts(device, rate))
        return false;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // SDL's own period, not the game's buffers (rate / 12 samples each,
    // queued two ahead). Closing the device waits for SDL's thread to finish
    // its period and then two more to drain: at 1024 samples that kept the
    // program 50 to 70 ms past its last frame; 256 keeps it near 12 ms.
    want.samples = kDevicePeriod;
    SDL_AudioSpec have{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0)
        return false;
    m_queuedBytes = 0;
    m_pending.clear();
    for (bool& d : m_done)
        d = false;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void CSdlAudioBackend::Close()
{
    if (m_device == 0)
        return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_pending.clear();
}

bool CSdlAudioBackend::Write(int id, const i16* samples, u32 count)
{
    if (m_device == 0 || id < 0 || id >= kBuffers)
        return false;
    const u32 bytes = count * static_cast<u32>(sizeof(i16));
    if (SDL_QueueAudio(m_device, samples, bytes) != 0)
        return false;
    m_queuedBytes += bytes;
    m_done[id] = false;
    m_pending.push_back({id, m_queuedBytes});
    return true;
}

// Played bytes = everything queued minus what SDL still holds.
void CSdlAudioBackend::Drain()
{
    if (m_device == 0)
        return;
    const u64 played = m_queuedBytes - SDL_GetQueuedAudioSize(m_device);
    while (!m_pending.empty() && m_pending.front().endByte <= played)
    {
        m_done[m_pending.front().id] = true;
        m_pending.pop_front();
    }
}

bool CSdlAudioBackend::IsDone(int id)
{
    if (id < 0 || id >= kBuffers)
        return false;
    Drain();
    return m_done[id];
}

void CSdlAudioBackend::Pause()
{
    if (m_device != 0)
        SDL_PauseAudioDevice(m_device, 1);
}

void CSdlAudioBackend::Restart()
{
    if (m_device != 0)
        SDL_PauseAudioDevice(m_device, 0);
}

void CSdlAudioBackend::Reset()
{
    if (m_device == 0)
        return;
    SDL_ClearQueuedAudio(m_device);
    m_queuedBytes = 0;
    for (const SPending& p : m_pending)
        m_done[p.id] = true;
    m_pending.clear();
}
