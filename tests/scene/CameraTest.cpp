// The camera frame by frame: snapping, the eased ramp of a jump, the play-area
// clamp with its settled count, and the view origin. Positions are 24.8; the
// frame buffer is 304 x 336, so the view's left edge is x - 152 * 256 = x -
// 38912 and its top edge y - 168 * 256 = y - 43008.
#include "scene/CCamera.h"

#include "engine/CEngine.h"
#include "scene/CLevelBase.h"

#include <gtest/gtest.h>

namespace
{
constexpr i32 kPixel = 256;
constexpr i32 kCentreX = 152 * kPixel;  // 38912
constexpr i32 kCentreY = 168 * kPixel;  // 43008

struct Camera : testing::Test
{
    CEngine engine;
    CLevelBase level{&engine, 0};
    CCamera camera{&engine};

    Camera()
    {
        engine.level = nullptr;  // each test chooses whether a level is current
        engine.bufferWidth = 304;
        engine.bufferHeight = 336;
    }
    ~Camera() override { engine.level = nullptr; }

    // A current level with the play area (0, 0) to (w, h) pixels.
    void UseLevel(i32 w, i32 h)
    {
        level.playLeft = 0;
        level.playTop = 0;
        level.playRight = w * kPixel;
        level.playBottom = h * kPixel;
        engine.level = &level;
    }
    i32 OriginX() const
    {
        i32 x = 0, y = 0;
        camera.GetOrigin(&x, &y);
        return x;
    }
    i32 OriginY() const
    {
        i32 x = 0, y = 0;
        camera.GetOrigin(&x, &y);
        return y;
    }
};
}  // namespace

// (152 * 256) >> 8 - 304 / 2 = 0 and (168 * 256) >> 8 - 336 / 2 = 0; the
// default area leaves the centre where it is (left edge 0 lies in [-2048, 2048]).
TEST_F(Camera, CentreOfTheFrameBufferIsOriginZero)
{
    camera.SetPosition(kCentreX, kCentreY);
    EXPECT_EQ(OriginX(), 0);
    EXPECT_EQ(OriginY(), 0);
    camera.Update();
    EXPECT_EQ(camera.GetX(), kCentreX);
    EXPECT_EQ(camera.GetY(), kCentreY);
    EXPECT_EQ(OriginX(), 0);
    EXPECT_EQ(OriginY(), 0);

    // Without an engine the camera takes the 304 x 336 frame buffer.
    CCamera bare(nullptr);
    bare.SetPosition(kCentreX, kCentreY);
    bare.Update();
    i32 x = -1, y = -1;
    bare.GetOrigin(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// The origin is the whole pixel (arithmetic shift) less half the buffer.
TEST_F(Camera, OriginRoundsTowardMinusInfinity)
{
    camera.SetPosition(-1, 255);  // -1 >> 8 = -1, 255 >> 8 = 0
    EXPECT_EQ(OriginX(), -1 - 152);
    EXPECT_EQ(OriginY(), 0 - 168);
}

// A target closer than a whole pixel (|d| <= 255) is taken at once and the
// frame counts as settled; at 256 the step is (0 + 0 + 0 + d) >> 2.
TEST_F(Camera, SnapWithinAPixelEaseBeyond)
{
    UseLevel(4096, 4096);
    const i32 x0 = 1000 * kPixel, y0 = 1000 * kPixel;
    struct Case
    {
        i32 dx, dy;
        i32 stepX, stepY;  // the move after one frame
        u16 settled;
    };
    const Case cases[] = {
        {255, -255, 255, -255, 1},                      // both snap: the snap counts as already there
        {0, 0, 0, 0, 1},           {256, 0, 64, 0, 0},  // 256 >> 2
        {-256, 0, -64, 0, 0},                           // -256 >> 2
        {-257, 1, -65, 1, 0},                           // -257 >> 2 = -65 (toward minus infinity); y snaps
        {0, 3000, 0, 512, 0},                           // 3000 limited to 2048, 2048 >> 2
    };
    for (const Case& c : cases)
    {
        camera.SetPosition(x0, y0);
        camera.SetTarget(x0 + c.dx, y0 + c.dy);
        camera.Update();
        EXPECT_EQ(camera.GetX() - x0, c.stepX) << c.dx << "," << c.dy;
        EXPECT_EQ(camera.GetY() - y0, c.stepY) << c.dx << "," << c.dy;
        EXPECT_EQ(camera.GetSettledCount(), c.settled) << c.dx << "," << c.dy;
    }
}

// A 100-pixel jump (25600): the distance is limited to 2048 and averaged with
// the last three steps, so the steps ramp up:
//   frame 1: (0 + 0 + 0 + 2048) >> 2 = 512
//   frame 2: (0 + 0 + 512 + 2048) >> 2 = 640
//   frame 3: (0 + 512 + 640 + 2048) >> 2 = 800
//   frame 4: (512 + 640 + 800 + 2048) >> 2 = 1000
// and never pass 2048 (8 pixels) on the way.
TEST_F(Camera, JumpRampsUpOverFourFramesWithinEightPixels)
{
    UseLevel(4096, 4096);
    const i32 x0 = 1000 * kPixel, y0 = 1000 * kPixel;
    camera.SetPosition(x0, y0);
    camera.SetTarget(x0 + 100 * kPixel, y0);
    const i32 steps[] = {512, 640, 800, 1000};
    i32 x = x0;
    for (const i32 step : steps)
    {
        camera.Update();
        x += step;
        EXPECT_EQ(camera.GetX(), x);
        EXPECT_EQ(camera.GetY(), y0);
        EXPECT_EQ(camera.GetSettledCount(), 0);
    }
    int frames = 4;
    while (camera.GetX() != x0 + 100 * kPixel && frames < 100)
    {
        const i32 before = camera.GetX();
        camera.Update();
        ++frames;
        EXPECT_LE(camera.GetX() - before, CCamera::kStepLimit);
        EXPECT_GE(camera.GetX() - before, -CCamera::kStepLimit);
    }
    EXPECT_EQ(camera.GetX(), x0 + 100 * kPixel);
    EXPECT_LT(frames, 100);
    // Standing on the target the camera counts settled frames.
    for (int i = 0; i < 12; ++i)
        camera.Update();
    EXPECT_GE(camera.GetSettledCount(), 10);
    EXPECT_TRUE(camera.IsSettled());
}

// Toward a target far outside the area, both axes ramp 512, 640, 800 (edges
// +-512, +-1152, +-1952 from the centre); frame 4's step of 1000 would put
// the edge at 2952 beyond, so it stops at the 2048 margin: 8 pixels past the
// area. From frame 5 the clamp undoes every step and the settled count runs
// 1, 2, ...: after 20 frames it is 16. Without a level the area is the
// 304 x 336 frame buffer, whose upper edge bound is 0 + 2048 as well.
TEST_F(Camera, StopsEightPixelsBeyondTheAreaAndCountsSettledFrames)
{
    struct Case
    {
        bool withLevel;
        i32 targetX, targetY;
        i32 x, y;  // where it stops
        i32 originX, originY;
    };
    const Case cases[] = {
        {false, -100000, -100000, kCentreX - 2048, kCentreY - 2048, -8, -8},
        {false, 100000, 100000, kCentreX + 2048, kCentreY + 2048, 8, 8},
        // Area 1000 x 2000 pixels: the right edge stops at (1000 - 304) * 256
        // + 2048; the view's left pixel is 1000 - 304 + 8 = 704.
        {true, 2000000, 2000000, (1000 - 304) * kPixel + 2048 + kCentreX,
         (2000 - 336) * kPixel + 2048 + kCentreY, 704, 2000 - 336 + 8},
    };
    for (const Case& c : cases)
    {
        if (c.withLevel)
        {
            UseLevel(1000, 2000);
            // Start at the far corner so the same four-frame ramp applies.
            camera.SetPosition((1000 - 304) * kPixel + kCentreX, (2000 - 336) * kPixel + kCentreY);
        }
        else
        {
            engine.level = nullptr;
            camera.SetPosition(kCentreX, kCentreY);
        }
        camera.SetTarget(c.targetX, c.targetY);
        for (int frame = 1; frame <= 3; ++frame)
        {
            camera.Update();
            EXPECT_EQ(camera.GetSettledCount(), 0) << frame;
        }
        camera.Update();  // frame 4: clamped, but it moved
        EXPECT_EQ(camera.GetX(), c.x);
        EXPECT_EQ(camera.GetY(), c.y);
        EXPECT_EQ(camera.GetSettledCount(), 0);
        for (int frame = 5; frame <= 13; ++frame)
            camera.Update();
        EXPECT_EQ(camera.GetSettledCount(), 9);
        EXPECT_FALSE(camera.IsSettled());  // far from its target's pixel
        camera.Update();
        EXPECT_EQ(camera.GetSettledCount(), 10);
        EXPECT_TRUE(camera.IsSettled());
        for (int frame = 15; frame <= 20; ++frame)
            camera.Update();
        EXPECT_EQ(camera.GetSettledCount(), 16);
        EXPECT_EQ(camera.GetX(), c.x);
        EXPECT_EQ(camera.GetY(), c.y);
        EXPECT_EQ(OriginX(), c.originX);
        EXPECT_EQ(OriginY(), c.originY);
    }
}

// A level narrower than the view: the edge bounds cross (lower -2048, upper
// 100 * 256 - 304 * 256 + 2048 = -50176) and the upper one, applied last,
// wins wherever the camera is: x = -50176 + 38912 = -11264, origin
// (-11264 >> 8) - 152 = -44 - 152 = -196.
TEST_F(Camera, NarrowLevelEndsAtTheUpperBound)
{
    UseLevel(100, 2000);
    for (const i32 start : {-100000, 0, kCentreX, 100000})
    {
        camera.SetPosition(start, kCentreY);
        camera.Update();
        EXPECT_EQ(camera.GetX(), -11264) << start;
        EXPECT_EQ(OriginX(), -196) << start;
    }
}

// MoveBy and Reset forget the easing: the next step starts the ramp again
// from (0 + 0 + 0 + 2048) >> 2 = 512.
TEST_F(Camera, MoveByAndResetRestartTheRamp)
{
    UseLevel(4096, 4096);
    const i32 x0 = 1000 * kPixel, y0 = 1000 * kPixel;
    camera.SetPosition(x0, y0);
    camera.SetTarget(x0 + 100 * kPixel, y0);
    camera.Update();  // +512
    camera.Update();  // +640
    camera.MoveBy(kPixel, -kPixel);
    EXPECT_EQ(camera.GetX(), x0 + 1152 + kPixel);
    EXPECT_EQ(camera.GetY(), y0 - kPixel);
    EXPECT_EQ(camera.GetTargetX(), x0 + 101 * kPixel);
    EXPECT_EQ(camera.GetTargetY(), y0 - kPixel);
    camera.Update();
    EXPECT_EQ(camera.GetX(), x0 + 1152 + kPixel + 512);
    camera.Update();  // +640 again
    camera.Reset();
    camera.Update();
    EXPECT_EQ(camera.GetX(), x0 + 1152 + kPixel + 512 + 640 + 512);
}

// Before ten settled frames, settled means the same whole pixel on both
// axes: the bits above the low 8 agree.
TEST_F(Camera, SettledOnTheTargetsPixel)
{
    struct Case
    {
        i32 position, target;
        bool settled;
    };
    const Case cases[] = {
        {0x9800, 0x98FF, true},   // 152 and 152 + 255/256: same pixel
        {0x9800, 0x9900, false},  // next pixel
        {0x97FF, 0x9800, false},  // one 256th apart, but pixels 151 and 152
        {-1, -256, true},         // both pixel -1
    };
    for (const Case& c : cases)
    {
        camera.SetPosition(c.position, kCentreY);
        camera.SetTarget(c.target, kCentreY);
        EXPECT_EQ(camera.IsSettled(), c.settled) << c.position << " " << c.target;
    }
}
