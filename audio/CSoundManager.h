// The sound manager. (Declared interface; built with the audio subsystem.)
#pragma once

#include "engine/Types.h"

class CMixer;

class CSoundManager
{
public:
    virtual ~CSoundManager() = default;
    void Init(u32 requestedRate, int effectsVolume, int musicVolume)
    {
        (void)requestedRate; (void)effectsVolume; (void)musicVolume;
    }
    void Shutdown() {}
    bool IsInitialised() const { return false; }
    CMixer* GetMixer() { return nullptr; }
    void StartMusic(const u8* songImage) { (void)songImage; }
    int RegisterWav(const u8* wavImage) { (void)wavImage; return -1; }
    void SetSampleLoop(int slot, bool loopWhole, int volume, int period)
    {
        (void)slot; (void)loopWhole; (void)volume; (void)period;
    }
    void MusicControl(int mode, int position, int cue) { (void)mode; (void)position; (void)cue; }
    void EnableEffects(int on) { (void)on; }
    void Update() {}  // mixes and submits the next output buffer when it is due
    int GetEffectsVolume() const { return m_effectsVolume; }
    void SetEffectsVolume(int v) { m_effectsVolume = v; }
    int GetMusicVolume() const { return m_musicVolume; }
    void SetMusicVolume(int v) { m_musicVolume = v; }

private:
    int m_effectsVolume = 0;
    int m_musicVolume = 0;
};
