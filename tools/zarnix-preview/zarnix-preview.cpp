// Shows the actor framework at work on the demo data, without a window or a
// sound device: explosions from "wybuchy.dat" (their frames in sprite bank 1,
// "a001.dat"), one walking a path of "trajectories.dat", and a text item of
// "locstrings.dat" in a font of "fonts.dat", run frame by frame as the game's
// tick runs a level. Prints a hash of every frame drawn.
// With --scene PREFIX it loads that scene whole as a screen does instead
// (its level, panels, fonts and strings) and shows a panel item and a text
// item of it.
// zarnix-preview --data DIR --frames N [--seed S] [--scene PREFIX] [--capture-every K --out DIR]
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CLocStrings.h"
#include "engine/CRecordFile.h"
#include "engine/DataFolder.h"
#include "engine/FixedOps.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "graphics/CLayerList.h"
#include "headless/CManualClock.h"
#include "host/CFrameCapture.h"
#include "host/CommandLine.h"
#include "scene/CCamera.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPool.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CPanelItem.h"
#include "scene/CScreen.h"
#include "scene/CTrajectory.h"
#include "scene/CTrajectorySet.h"
#include "scene/ExplosionTemplate.h"
#include "scene/TextItems.h"

namespace
{
constexpr const char* kUsage =
    "usage: zarnix-preview --data DIR --frames N [--seed S] [--scene PREFIX] [--capture-every K --out DIR]\n"
    "       zarnix-preview --help\n";

constexpr i32 kCentreX = 152;  // the view's centre in level pixels while the view origin is (0, 0)
constexpr i32 kCentreY = 168;
constexpr u32 kBlastTemplate = 1;    // "wybuchy.dat": a blast with debris and a flash
constexpr u32 kPuffTemplate = 0;     // a small puff
constexpr u32 kLoopPath = 1;         // "trajectories.dat": a circle walked for ever
constexpr u32 kBannerTemplate = 26;  // "locstrings.dat": a centred line in the large font
constexpr u32 kBurstFrames = 64;     // a new blast this often, so a long run keeps showing one
constexpr u32 kPuffFrames = 4;       // the walker drops a puff this often
constexpr int kExplosionLayer = 4;
constexpr u32 kScenePanel = 23;  // "panels.dat": the gauge, the fireball's frames (0-8 are the display's)
constexpr i16 kGaugeX = 136;     // where the preview shows the gauge, view pixels
constexpr i16 kGaugeY = 152;
constexpr i32 kGaugeSteps = 40;         // frames from a full gauge to an empty one
constexpr u32 kSceneTextTemplate = 27;  // "locstrings.dat": a centred line in the large font
constexpr u16 kBackground = 0x0866;     // dark blue: the preview draws no level background layers

struct SOptions
{
    std::string dataDir;
    u32 frames = 0;
    u32 seed = 1;
    u32 captureEvery = 0;  // 0: no captures
    std::string outDir;
    std::string scene;  // empty: the actor scene
};

bool TakeNumber(const char* text, u32* out)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (*text == '\0' || *end != '\0' || *text == '-' || value > 0xFFFFFFFFull)
        return false;
    *out = static_cast<u32>(value);
    return true;
}

// False (and a one-line reason) on an unknown option or a missing or bad value.
bool ParseOptions(int argc, char** argv, SOptions* options, std::string* error)
{
    bool haveData = false, haveFrames = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
        {
            *error = arg + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (arg == "--data")
        {
            options->dataDir = value;
            haveData = true;
        }
        else if (arg == "--out")
            options->outDir = value;
        else if (arg == "--scene")
            options->scene = value;
        else if (arg == "--frames")
            ok = haveFrames = TakeNumber(value, &options->frames);
        else if (arg == "--seed")
            ok = TakeNumber(value, &options->seed);
        else if (arg == "--capture-every")
            ok = TakeNumber(value, &options->captureEvery);
        else
        {
            *error = "unknown option " + arg;
            return false;
        }
        if (!ok)
        {
            *error = "bad number for " + arg;
            return false;
        }
    }
    if (!haveData || !haveFrames)
        *error = "--data and --frames are needed";
    else if (options->captureEvery != 0 && options->outDir.empty())
        *error = "--capture-every needs --out";
    return error->empty();
}

// 64-bit FNV-1a carried on over every frame: each pixel as two bytes, low first.
u64 HashPixels(u64 hash, const u16* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        for (const u8 byte : {static_cast<u8>(pixels[i] & 0xFF), static_cast<u8>(pixels[i] >> 8)})
        {
            hash ^= byte;
            hash *= 0x100000001B3ull;
        }
    return hash;
}

// The screen the scene runs in: its fonts, the paths text items may walk,
// and a palette for the explosion frames (a game level reads its own from
// its level file; these four colours are the preview's: smoke, flame, hot, white).
class CPreviewScreen : public CScreen
{
public:
    CPreviewScreen()
    {
        m_palette[1] = 0x8410;
        m_palette[2] = 0xFB00;
        m_palette[3] = 0xFFE0;
        m_palette[4] = 0xFFFF;
        paletteBlock = m_palette;
    }
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override
    {
        return paths ? paths->CreateTrajectory(id, x, y) : nullptr;
    }
    CTrajectorySet* paths = nullptr;

private:
    u16 m_palette[256] = {};
};

// Walks a path and drops a small explosion on it every few frames.
class CPathWalker : public CGameObject
{
public:
    CPathWalker(CEngine* engine, CTrajectory* path, CByteCursor puff)
        : CGameObject(engine), m_path(path), m_puff(puff)
    {
    }
    ~CPathWalker() override { delete m_path; }
    void Update() override
    {
        STrajectoryPoint p;
        i32 end = 0;
        m_path->PositionAt(&p, &end);
        if (m_frame++ % kPuffFrames != 0)
            return;
        auto* puff = new (m_engine)
            CExplosionEmitter(kExplosionLayer, m_engine, Sar(p.x, 16), Sar(p.y, 16), m_puff, 0, 0);
        if (puff)
            m_engine->GetObjectList()->AddTail(puff);
    }

private:
    CTrajectory* m_path;
    CByteCursor m_puff;
    u32 m_frame = 0;
};

// The level a scene's screen makes: the base level, keeping the level file
// it is handed (it reads nothing from it).
class CSceneLevel : public CLevelBase
{
public:
    CSceneLevel(CEngine* engine, i32 number) : CLevelBase(engine, number) {}
    void Load(u8* data, u32 size, int number, const char* prefix) override
    {
        (void)size;
        (void)number;
        (void)prefix;
        m_levelData = data;
    }
};

// The engine with no window, sound device or real clock, and the scene's
// data loaded as a game screen will load it.
class CPreviewApp : public CApplication
{
public:
    // scenePrefix: load that scene as a screen does (empty: the actor scene).
    explicit CPreviewApp(std::string scenePrefix) : m_scenePrefix(std::move(scenePrefix))
    {
        clock = &m_clock;
    }
    ~CPreviewApp() override
    {
        delete m_panel;
        if (m_scenePrefix.empty())
            delete level;  // its objects first: pieces and text items use what follows
        // (A loaded scene's level is its screen's, and goes with it.)
        ClearExplosions();
        delete m_strings;
        delete m_fonts;
        delete m_templates;
        delete m_paths;
        ReleaseResources();
    }
    CScreen* CreateMenuScreen() override
    {
        if (!m_scenePrefix.empty())
            return new (this) CScreen(this);
        return m_screen = new (this) CPreviewScreen;
    }
    CLevelBase* CreateSceneLevel(int number) override { return new (this) CSceneLevel(this, number); }

    // The scene of the prefix loaded by the screen, a camera, and a panel
    // item and a text item of the scene; false (and a one-line reason) when
    // the scene does not load.
    bool LoadScene(std::string* error)
    {
        if (!screen || !screen->Load(0, m_scenePrefix.c_str(), m_scenePrefix.c_str()))
            return Fail("cannot load the scene", error);
        camera = new (this) CCamera(this);
        if (!camera || !level || !GetObjectList() || !level->GetLayerList())
            return Fail("out of memory", error);
        camera->SetPosition(kCentreX * 256, kCentreY * 256);
        m_panel = new (this) CPanelItem(this, static_cast<i32>(kScenePanel));
        if (!m_panel || !m_panel->Sprite())
            return Fail("no panel item for panel 23", error);
        // The gauge's own place is the view's bottom edge, under what a
        // capture shows: the preview shows it in the middle instead.
        m_panel->x = kGaugeX;
        m_panel->y = kGaugeY;
        if (!CreateTextItem(this, screen->GetStrings(), kSceneTextTemplate, 0, 0, 0, 0, 0, 0))
            return Fail("no text item for template 27", error);
        return true;
    }

    // Loads the scene's files; false (and a one-line reason) when one is missing.
    bool Load(std::string* error)
    {
        if (!m_screen || !spriteBanks)
            return Fail("out of memory", error);
        spriteBanks[1] = new (this) CPlainRecordFile(this, 0);
        if (!spriteBanks[1] || spriteBanks[1]->Load("a001.dat", false) == 0)
            return Fail("cannot load a001.dat", error);
        m_templates = new (this) CPlainRecordFile(this, 0);
        if (!m_templates || m_templates->Load("wybuchy.dat", false) == 0)
            return Fail("cannot load wybuchy.dat", error);
        m_paths = new (this) CTrajectorySet(this);
        if (!m_paths || m_paths->Load("trajectories.dat", true) == 0)
            return Fail("cannot load trajectories.dat", error);
        m_fonts = new (this) CFontSet(this);
        if (!m_fonts || m_fonts->Load("fonts.dat", true) == 0)
            return Fail("cannot load fonts.dat", error);
        m_strings = new (this) CLocStrings(this);
        if (!m_strings || m_strings->LoadTemplates() == 0)
            return Fail("cannot load locstrings.dat", error);
        m_screen->fonts = m_fonts;
        m_screen->paths = m_paths;
        return true;
    }

    // The level, the camera, the explosion pool and the first actors.
    bool Build(std::string* error)
    {
        camera = new (this) CCamera(this);
        if (!camera || !new (this) CLevelBase(this, 0) || !GetObjectList() || !level->GetLayerList())
            return Fail("out of memory", error);
        camera->SetPosition(kCentreX * 256, kCentreY * 256);
        InitExplosions();
        if (!CreateTextItem(this, m_strings, kBannerTemplate, 0, 0, 0, 0, 0, 0))
            return Fail("no text item for template 26", error);
        CTrajectory* path = m_paths->CreateTrajectory(kLoopPath, 0, 0);
        auto* walker = path ? new (this) CPathWalker(this, path, Template(kPuffTemplate)) : nullptr;
        if (!walker)
        {
            delete path;
            return Fail("no path walker", error);
        }
        GetObjectList()->AddTail(walker);
        return true;
    }

    // One frame as the game's tick runs a level: the queue emptied, the
    // objects run, the camera placed and the layers drawn with the queue.
    void Frame(u32 number)
    {
        if (m_scenePrefix.empty() && number % kBurstFrames == 0)
            if (auto* blast = new (this) CExplosionEmitter(kExplosionLayer, this, kCentreX, kCentreY,
                                                           Template(kBlastTemplate), 0, 0))
                GetObjectList()->AddTail(blast);
        drawQueue->ClearLayers(0xFFFF);
        for (u32 i = 0; i < kFrameBufferBytes / 2; ++i)
            frameBuffer[i] = kBackground;
        GetObjectList()->Update();
        if (m_panel)
        {
            // The gauge runs down from full and starts over.
            m_panel->SetGaugeFrame(static_cast<i32>(kGaugeSteps - number % kGaugeSteps), kGaugeSteps);
            m_panel->Update();
        }
        camera->Update();
        i32 x = 0, y = 0;
        camera->GetOrigin(&x, &y);
        screen->viewX = screen->viewX2 = x;
        screen->viewY = screen->viewY2 = y;
        level->GetLayerList()->Draw(x, y);
        ++frameCounter;
    }

private:
    static bool Fail(const char* why, std::string* error)
    {
        *error = why;
        return false;
    }
    CByteCursor Template(u32 index) const { return ExplosionTemplateRecord(m_templates, index); }

    std::string m_scenePrefix;
    CManualClock m_clock;
    CPanelItem* m_panel = nullptr;
    CPreviewScreen* m_screen = nullptr;
    CPlainRecordFile* m_templates = nullptr;
    CTrajectorySet* m_paths = nullptr;
    CFontSet* m_fonts = nullptr;
    CLocStrings* m_strings = nullptr;
};
}  // namespace

int main(int argc, char** argv)
{
    if (AnswerHelp(argc, argv, kUsage))
        return 0;
    SOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, &options, &error))
    {
        std::fprintf(stderr, "zarnix-preview: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    SetDataFolder(options.dataDir);
    CPreviewApp app(options.scene);
    app.Init();
    app.Start();
    if (app.quitCode != kQuitNone)
    {
        std::fprintf(stderr, "zarnix-preview: no usable data.pak in %s (quit code %u)\n",
                     options.dataDir.c_str(), static_cast<unsigned>(app.quitCode));
        return 1;
    }
    app.SetSeed(options.seed, 0x1234);
    const bool ready = options.scene.empty() ? app.Load(&error) && app.Build(&error) : app.LoadScene(&error);
    if (!ready)
    {
        std::fprintf(stderr, "zarnix-preview: %s\n", error.c_str());
        return 1;
    }

    u64 hash = 0xCBF29CE484222325ull;
    u32 captureNumber = 0;
    for (u32 frame = 0; frame < options.frames; ++frame)
    {
        app.Frame(frame);
        hash = HashPixels(hash, app.frameBuffer, CEngine::kFrameBufferBytes / 2);
        if (options.captureEvery != 0 && frame % options.captureEvery == 0)
        {
            char name[32];
            std::snprintf(name, sizeof name, "/screen%04u.bmp", captureNumber++);
            if (!WriteScreenBmp(app.frameBuffer, (options.outDir + name).c_str()))
            {
                std::fprintf(stderr, "zarnix-preview: cannot write %s%s\n", options.outDir.c_str(), name);
                return 1;
            }
        }
    }
    std::printf("frames=%u hash=%016" PRIx64 "\n", options.frames, hash);
    return 0;
}
