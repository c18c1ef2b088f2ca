// The game's single entry point to sound: owns the mixer (with its output
// device) and the module player, registers the effects, plays them by
// priority with a random pitch spread, starts, stops and resumes the music,
// and once per frame mixes and submits the next output buffer. There is no
// thread and no timer: all sound work happens inside Update.
#pragma once

#include "audio/CMixer.h"
#include "audio/CModPlayer.h"
#include "audio/GameSound.h"
#include "engine/Types.h"

class CAudioBackend;

class CSoundManager
{
public:
    // The game's effects (GameSound: their numbers, files and load order).
    static constexpr int kEffectCount = kSoundCount;
    static constexpr u32 kMasterScale = 1024;
    static constexpr u32 kPitchSeed = 0x12345678;

    // The engine object receives the music cues (OnMusicControl); when null,
    // the engine object of the moment (g_engine) does.
    explicit CSoundManager(CEngine* engine = nullptr);
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Opens the output through the back-end the program chose (not owned; it
    // must outlive the manager's output). With none there is no output. The
    // requested rate is kept but not used: the rate always settles from
    // 44100. Returns whether the output opened.
    bool Init(u32 requestedRate, int effectsVolume, int musicVolume, CAudioBackend* backend);
    void Shutdown();
    bool IsInitialised() const { return m_initialised != 0; }
    void EnableEffects(bool on) { m_effectsEnabled = on ? 1 : 0; }
    bool EffectsEnabled() const { return m_effectsEnabled != 0; }

    // The module image must stay alive while the music can play. False when
    // there is no output or the module is missing, short or damaged.
    bool StartMusic(const u8* songImage, u32 size);

    // A WAV image as CPakFile::LoadWav8 returns it (samples already signed).
    // Returns the sample slot, -1 without output, without a free slot, or
    // for anything but a canonical 8-bit mono PCM WAV with a rate above 0.
    int RegisterWav(const u8* wavImage, u32 size);
    void SetSampleLoop(int slot, bool loopWhole, int volume, u32 period);
    // The game's set-up of its effects after registration; ids[n] is the
    // sample of effect n.
    void ApplyEffectSetup(const int ids[kEffectCount]);

    void PlaySfx(int slot, u32 priority, u32 pitchMask, int volume);
    void PlayOnVoice(int slot, int voice);
    void PlaySfxAt(int slot, u32 priority, i32 x1, i32 y1, i32 x2, i32 y2, u32 pitchMask);

    // mode 0 stop (pause), 1 play from order position, 2 resume; a cue
    // other than -1 goes to the engine object first.
    void MusicControl(int mode, int position, int cue);
    void GetMusicPosition(u32 out[4]) const;
    void SetMusicPosition(const u32 in[4]);
    bool MusicPlaying() const { return m_musicState == 1; }

    int GetEffectsVolume() const { return static_cast<int>(m_effectsVolume); }
    void SetEffectsVolume(int v);
    int GetMusicVolume() const { return static_cast<int>(m_musicVolume); }
    void SetMusicVolume(int v);

    // Once per frame: when the buffer due next has been played, mixes the
    // music and the effects into it and submits it.
    void Update();

    CMixer& Mixer() { return m_mixer; }
    CMixer* GetMixer() { return &m_mixer; }
    CModPlayer& Player() { return m_player; }
    u32 PitchState() const { return m_pitchState; }

private:
    static void Refill(void* self);

    u32 m_savedPosition[4] = {};
    u32 m_requestedRate = 0;
    CMixer m_mixer;
    CModPlayer m_player;
    u8 m_effectsEnabled = 0;
    u8 m_initialised = 0;
    u32 m_musicState = 0;
    u32 m_pitchState = kPitchSeed;
    u32 m_effectsVolume = 0;
    u32 m_musicVolume = 0;
    u32 m_master = kMasterScale;
    CEngine* m_engine = nullptr;
};
