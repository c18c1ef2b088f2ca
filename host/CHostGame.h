// What the host asks of the engine object: the frame loop and the windows
// reach the game only through this, so they run against a stub in tests.
#pragma once

#include <string>

#include "engine/Types.h"

class CClock;
class CPresenter;

class CHostGame
{
public:
    // How far Launch got.
    enum class LaunchResult
    {
        kInitFailed,   // Init set a quit code: Start never ran
        kStartFailed,  // Start ran (and read "game.cfg") but set a quit code or made no screen
        kInMenu,       // started, seeded and in the menu
    };

    virtual ~CHostGame() = default;

    // Every run of the game takes these steps, the program's and a headless
    // one's alike, so that the same seeds and keys play the same game.
    //
    // Makes the engine object, inits and starts it, seeds it with the clock's
    // reading once started and enters the menu; a quit code after Init or
    // Start ends it there, as does a Start that made no screen. Nothing runs
    // on a half-built engine.
    LaunchResult Launch(CPresenter* presenter, CClock& clock);
    // Before the first frame: the seed and both random streams, from the
    // moment the frames start (or a chosen value per stream).
    void SeedFrames(u32 seedA, u32 seedB);
    // One frame: the game's tick, the end of the key-input frame, the sound device.
    void StepFrame();

    // Makes the engine object; pictures shown while it loads go to presenter.
    virtual void Create(CPresenter* presenter) = 0;
    virtual bool Exists() const = 0;
    virtual void Init() = 0;
    virtual void Start() = 0;
    virtual void EnterMenu() = 0;
    virtual u8 QuitCode() const = 0;
    // What a failed start could not do, in a line for a person (which file
    // was not found where); empty when there is nothing to add.
    virtual std::string FailureDetail() const = 0;
    // Whether a current screen exists (Start makes one unless the heap is full).
    virtual bool HasScreen() const = 0;
    virtual void SetSeed(u32 value, u32 carry) = 0;
    // Seeds the two random streams, each with its value and the one carry.
    virtual void SeedRandom(u32 valueA, u32 valueB, u32 carry) = 0;

    // The steps of a frame (StepFrame takes them in order).
    virtual void Tick() = 0;
    virtual void EndKeyFrame() = 0;
    virtual void UpdateSound() = 0;
    virtual const u16* FrameBuffer() const = 0;

    // Key input (host key codes are virtual-key codes) and the pointer position
    // in frame-buffer pixels.
    virtual void OnHostKey(u32 code, bool down) = 0;
    virtual void OnGameKey(int key, bool down) = 0;
    virtual void SetPointer(i32 x, i32 y) = 0;
    // Toggles the game's invulnerable flag; returns the new state.
    virtual bool ToggleInvulnerable() = 0;

    // Writes "game.cfg".
    virtual void SaveSettings() = 0;
    // Ends the engine object.
    virtual void Delete() = 0;
};
