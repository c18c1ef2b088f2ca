// The sound manager. (Declared interface; built with the audio subsystem.)
#pragma once

#include "engine/Types.h"

class CSoundManager
{
public:
    virtual ~CSoundManager() = default;
    void Shutdown() {}
    int GetEffectsVolume() const { return m_effectsVolume; }
    void SetEffectsVolume(int v) { m_effectsVolume = v; }
    int GetMusicVolume() const { return m_musicVolume; }
    void SetMusicVolume(int v) { m_musicVolume = v; }

private:
    int m_effectsVolume = 0;
    int m_musicVolume = 0;
};
