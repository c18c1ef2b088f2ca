// Runs the game without a window or a sound device: the host's own game
// object, started and stepped as the host's frame loop does it (CHostGame's
// Launch, SeedFrames and StepFrame), with both random streams seeded with
// given values instead of the clock, scripted key events fed in between
// frames and a silent sound output played at the frames' pace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "headless/ReplayCommandLine.h"

class CEngineGame;
class CGameApp;
class CNullAudioBackend;

class CFrameDriver
{
public:
    // audio: where the game's sound goes (not owned; it must outlive the
    // driver); null: a silent output of the driver's own.
    explicit CFrameDriver(CNullAudioBackend* audio = nullptr);
    ~CFrameDriver();
    CFrameDriver(const CFrameDriver&) = delete;
    CFrameDriver& operator=(const CFrameDriver&) = delete;

    // Builds and starts the game on the data folder as the host does and shows
    // the first menu page. False when the game could not start (its quit code
    // says why); the game object is kept for inspection.
    bool Start(const std::string& dataFolder, u32 seedA, u32 seedB);

    // Key events are delivered before the tick of their frame (frames count
    // from 0), events of one frame in the order they were added. Events for
    // frames already run are dropped.
    void AddKey(const SScriptedKey& key);
    void AddKeys(const std::vector<SScriptedKey>& keys);
    // The pointer position (frame-buffer pixels) that the pointer keys use.
    void SetPointer(i32 x, i32 y);

    // Runs one frame; false once the game asks to quit (or was not started).
    bool StepFrame();
    // Runs up to count frames, stopping when the game asks to quit; returns
    // the number run.
    u32 Run(u32 count);

    u32 Frame() const { return m_frame; }
    CGameApp* Game() const;
    const CNullAudioBackend* Audio() const { return m_audio; }
    u8 QuitCode() const;

private:
    void DeliverKeys();

    // Silent sound output whose clock follows the frames: the one handed in,
    // or the driver's own, made afresh for each game and ended after it.
    CNullAudioBackend* m_givenAudio;
    std::unique_ptr<CNullAudioBackend> m_ownAudio;
    CNullAudioBackend* m_audio = nullptr;
    std::unique_ptr<CEngineGame> m_game;
    std::vector<SScriptedKey> m_keys;  // in frame order, stable
    size_t m_nextKey = 0;
    u32 m_frame = 0;
};
