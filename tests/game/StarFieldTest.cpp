#include "game/CStarField.h"

#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "engine/FixedOps.h"
#include "graphics/CSprite.h"
#include "tools/writers/GraphicsWriters.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{
constexpr i32 kW = 304, kH = 336;

// An engine with an arena heap, a scene palette (index i shows 0x1000 + i)
// and sprite bank 0 holding frame set 0: 8 x 8 pixels, `frames` frames,
// frame k filled with index k + 1.
class CStarEngine : public CEngine
{
public:
    explicit CStarEngine(int frames = 7)
    {
        new CHeap(this);
        for (int i = 0; i < 256; ++i)
            m_palette[i] = static_cast<u16>(0x1000 + i);
        SFrameSetDesc set;
        set.width = set.height = 8;
        for (int k = 0; k < frames; ++k)
            set.frames.push_back(std::vector<u8>(64, static_cast<u8>(k + 1)));
        m_bank = SpriteBankFile({set});
        auto* bank = new (this) CPlainRecordFile(this, 0);
        bank->LoadFromMemory(m_bank.data(), m_bank.size(), false);
        spriteBanks[0] = bank;
    }
    const u16* GetScenePalette() const override { return m_palette; }

    // Turns stream A into a counter: its draws are first, first + 1, ...
    // (multiplier 1 and carry 1), so every star can be worked out by hand.
    void CountFrom(u32 first)
    {
        randomA.multiplier = 1;
        randomA.multiplierLow = 1;
        randomA.multiplierHigh = 0;
        randomA.state = first - 1;
        randomA.carry = 1;
    }

private:
    u16 m_palette[256];
    std::vector<u8> m_bank;
};

// The frame buffer with a guard row above and below, which must stay 0.
struct SFrame
{
    std::vector<u16> memory = std::vector<u16>((kH + 2) * kW, 0);
    u16* Buffer() { return memory.data() + kW; }
    u16 At(i32 x, i32 y) { return Buffer()[y * kW + x]; }
    int CountSet()
    {
        int n = 0;
        for (u16 v : memory)
            n += v != 0;
        return n;
    }
    bool GuardsClear() const
    {
        for (i32 i = 0; i < kW; ++i)
            if (memory[i] != 0 || memory[(kH + 1) * kW + i] != 0)
                return false;
        return true;
    }
    void Clear() { std::fill(memory.begin(), memory.end(), 0); }
};

TEST(StarField, RampIsConvertedFor16BitDisplays)
{
    struct Row
    {
        int index;
        u16 rgb565, rgb444;
    };
    // 0x458: (4 << 12) | (5 << 7) | (8 << 1) = 0x4290; 0xFFF: 0xF000 | 0x780 | 0x1E.
    const Row rows[] = {{0, 0x4290, 0x458},  {1, 0x5312, 0x569},  {6, 0xA59C, 0xABE},
                        {10, 0xE79E, 0xEFF}, {11, 0xF79E, 0xFFF}, {19, 0xF79E, 0xFFF}};
    CStarEngine engine16;
    CStarEngine engine12;
    engine12.bitsPerPixel = 12;
    CStarField stars16(&engine16), stars12(&engine12);
    for (const Row& r : rows)
    {
        EXPECT_EQ(stars16.RampColour(r.index), r.rgb565) << r.index;
        EXPECT_EQ(stars12.RampColour(r.index), r.rgb444) << r.index;
    }
}

TEST(StarField, ConstructorPlacesStarsFromStreamA)
{
    CStarEngine engine;
    engine.CountFrom(0x100);
    CStarField stars(&engine);
    struct Row
    {
        int star;
        i32 x, y, depth;
    };
    // Star i takes draws 0x100 + 3i (x), + 1 (y, low 8 bits), + 2 (depth).
    const Row rows[] = {
        {0, (0 - 152) * 256, (1 - 168) * 256, 7 * 256},        // 0x100, 0x101, 0x102
        {1, (3 - 152) * 256, (4 - 168) * 256, 6 * 256},        // 0x103, 0x104, 0x105
        {85, (255 - 152) * 256, (0 - 168) * 256, 6 * 256},     // 0x1FF, 0x200, 0x201
        {511, (253 - 152) * 256, (254 - 168) * 256, 8 * 256},  // 0x6FD, 0x6FE, 0x6FF
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(stars.StarX(r.star), r.x) << r.star;
        EXPECT_EQ(stars.StarY(r.star), r.y) << r.star;
        EXPECT_EQ(stars.StarDepth(r.star), r.depth) << r.star;
    }
    EXPECT_EQ(engine.randomA.state, 0x6FFu);  // 1536 draws, no more
}

TEST(StarField, ConstructorWithASeededStream)
{
    CStarEngine engine;
    engine.SeedRandom(12345, 678);
    RandomStream copy = engine.randomA;
    CStarField stars(&engine);
    for (int i = 0; i < CStarField::kStarCount; ++i)
    {
        const u32 r1 = copy.Next(), r2 = copy.Next(), r3 = copy.Next();
        ASSERT_EQ(stars.StarX(i), (static_cast<i32>(r1 & 0xFF) - 152) * 256) << i;
        ASSERT_EQ(stars.StarY(i), (static_cast<i32>(r2 & 0xFF) - 168) * 256) << i;
        ASSERT_EQ(stars.StarDepth(i), (static_cast<i32>(r3 & 3) + 5) * 256) << i;
    }
}

// The low 16 bits of the weight, at most 512, say how many stars move; a
// one-pixel camera step moves each of them 256 to the left and replaces none.
TEST(StarField, WeightPicksTheMovingStars)
{
    struct Row
    {
        i32 weight;
        int moving;
    };
    const Row rows[] = {{0, 0},       {1, 1},       {5, 5},    {512, 512},  {513, 512},
                        {0x10000, 0}, {0x10003, 3}, {-1, 512}, {INT_MIN, 0}};
    for (int pass = 0; pass < 2; ++pass)
        for (const Row& r : rows)
        {
            CStarEngine engine;
            engine.CountFrom(0x100);
            CStarField stars(&engine, 0, 0);
            std::vector<i32> before(CStarField::kStarCount);
            for (int i = 0; i < CStarField::kStarCount; ++i)
                before[i] = stars.StarX(i);
            SFrame frame;
            if (pass == 0)
                stars.UpdateStreaks(1, 0, frame.Buffer(), r.weight);
            else
                stars.UpdateSprites(1, 0, frame.Buffer(), r.weight);
            for (int i = 0; i < CStarField::kStarCount; ++i)
                ASSERT_EQ(stars.StarX(i), before[i] - (i < r.moving ? 256 : 0))
                    << pass << " " << r.weight << " " << i;
            EXPECT_EQ(engine.randomA.state, 0x6FFu);  // no star replaced
            if (r.moving == 0)
                EXPECT_EQ(frame.CountSet(), 0) << pass << " " << r.weight;
            else
                EXPECT_GT(frame.CountSet(), 0) << pass << " " << r.weight;
        }
}

// Star 0 (x -38912, y -42752, depth 1792): a = -76 - 100, b = -84 - 100,
// k1 = 65536 / 2560 = 25, k2 = 65536 / 2048 = 32. Head (-34512, -38152) is
// pixel (-135, -150), tail (-33280, -36864) pixel (-130, -144): on screen
// (17, 18) to (22, 24), six rows and five columns.
void ExpectStarZeroStreak(CStarField& stars, SFrame& frame)
{
    struct Pixel
    {
        i32 x, y;
    };
    const Pixel line[] = {{17, 18}, {18, 19}, {19, 20}, {19, 21}, {20, 22}, {21, 23}, {22, 24}};
    int k = 0;
    for (const Pixel& p : line)
    {
        EXPECT_EQ(frame.At(p.x, p.y), stars.RampColour(k)) << k;
        ++k;
    }
    EXPECT_EQ(frame.CountSet(), 7);
    EXPECT_EQ(stars.StarDepth(0), 1536);
}

TEST(StarField, StreakIsAColourRampedLineFromTheLeftEnd)
{
    CStarEngine engine;
    engine.CountFrom(0x100);
    CStarField stars(&engine);
    SFrame frame;
    stars.UpdateStreaks(0, 0, frame.Buffer(), 1);
    ExpectStarZeroStreak(stars, frame);
    EXPECT_EQ(stars.StarX(0), -38912);  // a still camera leaves the star in place
    EXPECT_EQ(stars.StarY(0), -42752);
}

// A camera step of 100 pixels up brings star 0 to y = -17152: b = -34 - 100,
// head (-34512, -13802) is pixel (-135, -54), tail (-33280, -12864) pixel
// (-130, -51): (17, 114) to (22, 117), a line along the rows.
TEST(StarField, StreakAlongTheRows)
{
    CStarEngine engine;
    engine.CountFrom(0x100);
    CStarField stars(&engine);
    SFrame frame;
    stars.UpdateStreaks(0, -100, frame.Buffer(), 1);
    EXPECT_EQ(stars.StarY(0), -17152);
    struct Pixel
    {
        i32 x, y;
    };
    const Pixel line[] = {{17, 114}, {18, 115}, {19, 115}, {20, 116}, {21, 116}, {22, 117}};
    int k = 0;
    for (const Pixel& p : line)
    {
        EXPECT_EQ(frame.At(p.x, p.y), stars.RampColour(k)) << k;
        ++k;
    }
    EXPECT_EQ(frame.CountSet(), 6);
}

TEST(StarField, StarsFollowTheCamera)
{
    CStarEngine engine;
    engine.CountFrom(0x100);
    CStarField stars(&engine);
    SFrame frame;
    // Weight 0 moves nothing but notes the camera...
    stars.UpdateStreaks(100, 50, frame.Buffer(), 0);
    EXPECT_EQ(frame.CountSet(), 0);
    EXPECT_EQ(stars.StarX(0), -38912);
    // ...so the next pass at the same place moves no star.
    stars.UpdateStreaks(100, 50, frame.Buffer(), 1);
    ExpectStarZeroStreak(stars, frame);
    // Moving the view by (+10, -3) pixels moves the star by (-10, +3).
    stars.UpdateStreaks(110, 47, frame.Buffer(), 1);
    EXPECT_EQ(stars.StarX(0), -38912 - 2560);
    EXPECT_EQ(stars.StarY(0), -42752 + 768);
    EXPECT_EQ(stars.StarX(1), -38144);  // beyond the weight
    // The sprite pass follows the camera the streak pass stored.
    stars.UpdateSprites(110, 47, frame.Buffer(), 1);
    EXPECT_EQ(stars.StarX(0), -38912 - 2560);
    stars.UpdateSprites(108, 47, frame.Buffer(), 1);
    EXPECT_EQ(stars.StarX(0), -38912 - 2560 + 512);
}

// Star 0 loses 256 of depth per streak pass: 1792 runs out on the seventh
// pass, and the new star takes the counter's next draws 0x700, 0x701, 0x702:
// x = (0 - 152) x 256, y = (0x101 - 168) x 256 (nine bits of y in the streak
// pass), depth 7 x 256; head and tail both lie on it, pixel (0, 257).
TEST(StarField, SpentStreakStarIsReplaced)
{
    CStarEngine engine;
    engine.CountFrom(0x100);
    CStarField stars(&engine);
    SFrame frame;
    for (int pass = 0; pass < 5; ++pass)
        stars.UpdateStreaks(0, 0, frame.Buffer(), 1);
    // Sixth pass, depth 512: k1 = 65536 / 1280 = 51, k2 = 65536 / 768 = 85;
    // head (-29936, -33368) is pixel (-117, -131), tail (-23952, -27112)
    // pixel (-94, -106): (35, 37) to (58, 62), 26 pixels down the rows. The
    // ramp's last colour carries on past its 20 entries.
    frame.Clear();
    stars.UpdateStreaks(0, 0, frame.Buffer(), 1);
    EXPECT_EQ(frame.At(35, 37), stars.RampColour(0));
    EXPECT_EQ(frame.At(58, 62), stars.RampColour(19));
    EXPECT_EQ(frame.CountSet(), 26);
    int whitest = 0;
    for (u16 v : frame.memory)
        whitest += v == stars.RampColour(19);
    EXPECT_EQ(whitest, 26 - 11);  // pixels 11..25
    EXPECT_EQ(stars.StarDepth(0), 256);
    EXPECT_EQ(engine.randomA.state, 0x6FFu);
    frame.Clear();
    stars.UpdateStreaks(0, 0, frame.Buffer(), 1);
    EXPECT_EQ(stars.StarX(0), -38912);
    EXPECT_EQ(stars.StarY(0), (0x101 - 168) * 256);
    EXPECT_EQ(stars.StarDepth(0), 7 * 256);
    EXPECT_EQ(frame.At(0, 257), stars.RampColour(0));
    EXPECT_EQ(frame.CountSet(), 1);
}

// The first camera step from (0, 0) throws star 0 off the buffer: it is
// replaced with eight bits of y in the sprite pass.
TEST(StarField, SpentSpriteStarIsReplaced)
{
    CStarEngine engine;
    engine.CountFrom(0x100);
    CStarField stars(&engine);
    SFrame frame;
    stars.UpdateSprites(-1000, 0, frame.Buffer(), 1);
    EXPECT_EQ(stars.StarX(0), -38912);
    EXPECT_EQ(stars.StarY(0), (0x01 - 168) * 256);
    EXPECT_EQ(stars.StarDepth(0), 7 * 256);
    EXPECT_EQ(engine.randomA.state, 0x702u);
}

// Seven frames: frame scale = offset = 7 x 256 / 7 = 256.
// Star 0: k = 25, p = (-38912 + 76 x 25, -42752 + 84 x 25) = (-37012, -40652),
// pixel (-145, -159), depth 1728, frame 7 - ((1728 + 256) >> 8) + 1 = 1
// (index 2) at (7, 9).
// Star 1 (x -38144, y -41984, depth 1536): k = 65536 / 2304 = 28,
// p = (-38144 + 75 x 28, -41984 + 82 x 28) = (-36044, -39688), pixel
// (-141, -156), depth 1472, frame 7 - ((1472 + 256) >> 8) + 1 = 2 (index 3)
// at (11, 12), drawn over star 0's sprite.
TEST(StarField, SpritesShowAFrameByDepth)
{
    CStarEngine engine;
    engine.CountFrom(0x100);
    CStarField stars(&engine, 0, 0);
    SFrame frame;
    stars.UpdateSprites(0, 0, frame.Buffer(), 2);
    ASSERT_NE(stars.Sprite(), nullptr);
    EXPECT_EQ(stars.FrameScale(), 256);
    EXPECT_EQ(stars.StarDepth(0), 1728);
    EXPECT_EQ(stars.StarDepth(1), 1472);
    struct Pixel
    {
        i32 x, y;
        u16 colour;
    };
    const Pixel pixels[] = {{7, 9, 0x1002},   {14, 9, 0x1002},  {14, 11, 0x1002}, {7, 16, 0x1002},
                            {10, 16, 0x1002}, {11, 12, 0x1003}, {14, 12, 0x1003}, {18, 19, 0x1003},
                            {6, 9, 0},        {15, 9, 0},       {7, 8, 0},        {19, 19, 0},
                            {18, 20, 0}};
    for (const Pixel& p : pixels)
        EXPECT_EQ(frame.At(p.x, p.y), p.colour) << p.x << "," << p.y;
    // 64 + 64 pixels with a 4 x 5 overlap.
    EXPECT_EQ(frame.CountSet(), 128 - 20);
}

TEST(StarField, FrameScaleFollowsTheFrameCount)
{
    CStarEngine engine(6);
    CStarField stars(&engine, 0, 0);
    SFrame frame;
    stars.UpdateSprites(0, 0, frame.Buffer(), 0);
    EXPECT_EQ(stars.FrameScale(), 6 * 256 / 7);  // 219
}

// Without a star picture the sprite pass still moves the stars but draws nothing.
TEST(StarField, SpritePassWithoutPicture)
{
    CStarEngine engine;
    engine.CountFrom(0x100);
    CStarField stars(&engine, 5, 0);  // bank 0 holds only frame set 0
    SFrame frame;
    stars.UpdateSprites(0, 0, frame.Buffer(), 512);
    EXPECT_EQ(stars.Sprite(), nullptr);
    EXPECT_EQ(stars.StarDepth(0), 1728);
    EXPECT_EQ(frame.CountSet(), 0);
}

// The level's star record names the picture: frame set 0 of bank 0 here; a
// record cut short leaves the field without one.
TEST(StarField, StarRecordNamesThePicture)
{
    const u8 record[4] = {0x00, 0x00, 0x40, 0x00};
    CStarEngine engine;
    CStarField stars(&engine);
    stars.UseStarRecord(CByteCursor(record, 4));
    SFrame frame;
    stars.UpdateSprites(0, 0, frame.Buffer(), 0);
    EXPECT_NE(stars.Sprite(), nullptr);

    CStarEngine other;
    CStarField cut(&other);
    cut.UseStarRecord(CByteCursor(record, 3));
    cut.UpdateSprites(0, 0, frame.Buffer(), 0);
    EXPECT_EQ(cut.Sprite(), nullptr);
}

// Every pass, at every camera, writes only inside the 304 x 336 buffer.
TEST(StarField, ExtremeCamerasStayInsideTheBuffer)
{
    CStarEngine engine;
    engine.SeedRandom(99, 7);
    CStarField stars(&engine, 0, 0);
    SFrame frame;
    const i32 cameras[] = {0, INT_MAX, INT_MIN, -1, 1, 0x00FFFFFF, -0x01000000, 151, -169, 0x7FFFFF80};
    for (i32 cx : cameras)
        for (i32 cy : cameras)
            for (int step = 0; step < 3; ++step)
            {
                stars.UpdateStreaks(WrapAdd(cx, step), WrapSub(cy, step), frame.Buffer(), -1);
                stars.UpdateSprites(WrapSub(cx, step), WrapAdd(cy, step), frame.Buffer(), -1);
            }
    EXPECT_TRUE(frame.GuardsClear());
    EXPECT_GT(frame.CountSet(), 0);  // the passes did draw
    for (int i = 0; i < CStarField::kStarCount; ++i)
        EXPECT_GE(stars.StarDepth(i), 0) << i;
}

TEST(StarField, NullFrameBufferOnlyMovesStars)
{
    CStarEngine engine;
    engine.CountFrom(0x100);
    CStarField stars(&engine, 0, 0);
    stars.UpdateStreaks(0, 0, nullptr, 1);
    stars.UpdateSprites(0, 0, nullptr, 1);
    EXPECT_EQ(stars.StarDepth(0), 1792 - 256 - 64);
}
}  // namespace
