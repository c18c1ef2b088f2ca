// An audio back-end that writes instead of playing: every queued buffer is
// appended to a 16-bit mono WAV file and reported played at once. The file's
// sizes are filled in when the output closes. With a limit, the file ends
// after that many samples: what comes after is dropped (and still reported
// played).
#pragma once

#include "platform/CAudioBackend.h"

#include <cstdio>
#include <string>

class CWavFileBackend : public CAudioBackend
{
public:
    explicit CWavFileBackend(std::string path) : m_path(std::move(path)) {}
    ~CWavFileBackend() override { Close(); }

    int DeviceCount() override { return 1; }
    u32 Capabilities(int) override { return kMono16At44100 | kMono16At22050 | kMono16At11025; }
    // Without making the file: it is made once, when the output opens.
    bool Accepts(int device, u32 rate) override { return !m_file && device == 0 && rate != 0; }
    bool Open(int device, u32 rate) override;
    void Close() override;
    bool Write(int id, const i16* samples, u32 count) override;
    bool IsDone(int id) override { return id >= 0 && id < kBuffers && m_done[id]; }
    void Pause() override {}
    void Restart() override {}
    void Reset() override {}

    u32 SamplesWritten() const { return m_samples; }
    void SetLimit(u32 samples) { m_limit = samples; }
    bool Full() const { return m_samples >= m_limit; }

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
    u32 m_samples = 0;
    u32 m_rate = 0;
    u32 m_limit = 0xFFFFFFFFu;
    bool m_done[kBuffers] = {};
};
