// What the host asks of the engine object: the frame loop and the windows
// reach the game only through this, so they run against a stub in tests.
#pragma once

#include <string>

#include "engine/Types.h"

class CPresenter;

class CHostGame
{
public:
    virtual ~CHostGame() = default;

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
    virtual void SeedRandom(u32 value, u32 carry) = 0;

    // One frame: the game's tick, the end of the key-input frame, the sound device.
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
