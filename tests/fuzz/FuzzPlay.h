// Frames of play for the fuzz targets that run a game level: their engine,
// the player's keys held in a pattern drawn from one input byte, and the
// frames run as the game's tick runs them.
#pragma once

#include "app/CApplication.h"
#include "game/CGameLevel.h"
#include "graphics/Blit.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CLayerList.h"
#include "graphics/CPolyRenderer.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <vector>

namespace
{

// An engine whose screens make game levels, started once by Init on the
// package of one entry, with a camera for the levels to follow.
class CFuzzGameEngine : public CApplication
{
public:
    CGameLevel* CreateGameLevel(int arg) override { return new (this) CGameLevel(this, arg); }
};

inline CFuzzGameEngine& FuzzGameEngine()
{
    static CFuzzGameEngine* engine = []
    {
        FuzzFolder();
        if (!FuzzWritePackage("data.pak", {{"none", {0}}}))
            std::abort();
        static CFuzzGameEngine app;
        app.Init();
        if (app.quitCode != kQuitNone || !app.heap || !app.package || !app.renderer)
            std::abort();
        app.camera = new (&app) CCamera(&app);
        return &app;
    }();
    return *engine;
}

// Fire, special, then left, right, up and down (game keys 10, 11 and 14-17),
// each held or not by one bit of `pattern` stirred anew every six frames.
inline void HoldKeys(CApplication& engine, u8 pattern, int frame)
{
    constexpr int kFirstKey = 10;
    const u32 held = (pattern * 0x9E3779B1u) >> ((frame / 6) % 24);
    for (int k = 0; k < 6; ++k)
    {
        const int key = k < 2 ? kFirstKey + k : kFirstKey + 2 + k;
        engine.keyMap.isDown[key] = static_cast<u8>((held >> k) & 1);
    }
}

// `frames` frames as the game's tick runs them: the queue emptied, the object
// list stepped, the camera eased toward the ship and the level's layers
// drawn, each with the draw queue's layer of its depth, into a frame buffer
// lent for the frames (the engine frees its own at exit).
inline void PlayLevelFrames(CApplication& engine, CGameLevel* level, u8 keys, int frames)
{
    static std::vector<u16> pixels(kFrameStride * kFrameHeight);
    engine.frameBuffer = pixels.data();
    engine.renderer->SetTarget(pixels.data());
    CObjectList* objects = level->GetObjectList();
    for (int frame = 0; frame < frames; ++frame)
    {
        HoldKeys(engine, keys, frame);
        engine.drawQueue->ClearLayers(0x1FF);
        objects->Update();
        objects->UpdateOverlays();
        engine.camera->Update();
        i32 x = 0, y = 0;
        engine.camera->GetOrigin(&x, &y);
        engine.screen->SetViewOrigin(x, y);
        if (CLayerList* layers = level->GetLayerList())
            layers->Draw(x, y);
        engine.keyMap.EndFrame();
    }
    engine.renderer->SetTarget(nullptr);
    engine.frameBuffer = nullptr;
}

}  // namespace
