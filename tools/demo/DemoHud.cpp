#include "tools/demo/DemoHud.h"

#include <cstdio>
#include <string>

namespace
{
// Entries of the level palette (as the explosions use them); 0 is see-through.
constexpr u8 kSmoke = 1;
constexpr u8 kFlame = 2;
constexpr u8 kHot = 3;
constexpr u8 kWhite = 4;
constexpr u8 kDark = 7;  // the hulls' dark grey

// Where the display puts things, frame-buffer pixels (the records carry them
// for tools that show the panels on their own).
constexpr i16 kGaugeX = 9, kGaugeY = 9;
constexpr i16 kSegmentX = 25, kSegmentY = 26;
constexpr int kSegmentStep = 4;

// A w x h frame, see-through. Frames drawn centred (all but the gauge's)
// are multiples of 8 wide and even in height: the blitter draws them in
// groups of 8 pixels and half the height each side.
class CPixels
{
public:
    CPixels(int w, int h) : m_w(w), m_h(h), m_pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}
    void Put(int x, int y, u8 index)
    {
        if (x >= 0 && y >= 0 && x < m_w && y < m_h)
            m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_w) + static_cast<size_t>(x)] = index;
    }
    void Fill(int x0, int y0, int w, int h, u8 index)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                Put(x, y, index);
    }
    void Box(int x0, int y0, int w, int h, u8 index)
    {
        Fill(x0, y0, w, 1, index);
        Fill(x0, y0 + h - 1, w, 1, index);
        Fill(x0, y0, 1, h, index);
        Fill(x0 + w - 1, y0, 1, h, index);
    }
    // A 3 x 5 glyph ('#' inked) at (x, y), each pixel scale x scale.
    void Glyph(const char* const rows[5], int x, int y, int scale, u8 index)
    {
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (rows[r][c] == '#')
                    Fill(x + c * scale, y + r * scale, scale, scale, index);
    }
    const std::vector<u8>& Pixels() const { return m_pixels; }

private:
    int m_w, m_h;
    std::vector<u8> m_pixels;
};

// The digits 0-9 and '%', 3 x 5.
const char* const kDigitRows[11][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", ".##", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
    {"#.#", "..#", ".#.", "#..", "#.#"},
};

// K, I, L, S for the label.
const char* const kLetterK[5] = {"#.#", "#.#", "##.", "#.#", "#.#"};
const char* const kLetterI[5] = {"###", ".#.", ".#.", ".#.", "###"};
const char* const kLetterL[5] = {"#..", "#..", "#..", "#..", "###"};
const char* const kLetterS[5] = {"###", "#..", "###", "..#", "###"};

SFrameSetDesc Set(int w, int h)
{
    SFrameSetDesc set;
    set.width = static_cast<u8>(w);
    set.height = static_cast<u8>(h);
    return set;
}

// Drawn 2x in white on a dark plate with a pixel of it round the digit, so
// that they read over every ground; digits stand 8 apart, so a number's
// plates join into one. The frame is 14 tall with the plate in its top 12
// rows: centred on the percentage's row (18) the plate spans rows 11..22 and
// ends where the kills label's plate begins, clear of the label's letters
// (rows 23..27) under it.
SFrameSetDesc Digits()
{
    SFrameSetDesc set = Set(8, 14);
    for (const auto& rows : kDigitRows)
    {
        CPixels p(8, 14);
        p.Fill(0, 0, 8, 12, kDark);
        p.Glyph(rows, 1, 1, 2, kWhite);
        set.frames.push_back(p.Pixels());
    }
    return set;
}

// The frame drawn with its top-left at the gauge's place: a box round the
// lives digit and a trough whose inside takes `segments` segments.
SFrameSetDesc GaugeFrame(int segments)
{
    const int troughLeft = kSegmentX - 1 - kGaugeX;       // the trough's left wall
    const int troughTop = kSegmentY - 1 - kGaugeY;        // its top wall
    const int troughWidth = kSegmentStep * segments + 1;  // 3-pixel segments, 1 apart, a pixel each side
    const int w = troughLeft + troughWidth + 4;           // a pixel's gap, then the two borders
    const int h = 28;
    SFrameSetDesc set = Set(w, h);
    CPixels p(w, h);
    p.Box(0, 0, w, h, kSmoke);
    p.Box(1, 1, w - 2, h - 2, kFlame);
    p.Box(troughLeft, troughTop, troughWidth + 1, 10, kSmoke);
    set.frames.push_back(p.Pixels());
    return set;
}

// Red, then yellow, then white: the gauge brightens toward its right end.
SFrameSetDesc Segment()
{
    SFrameSetDesc set = Set(3, 8);
    for (const u8 colour : {kFlame, kHot, kWhite})
    {
        CPixels p(3, 8);
        p.Fill(0, 0, 3, 8, colour);
        p.Fill(0, 7, 3, 1, kSmoke);  // a darker foot
        set.frames.push_back(p.Pixels());
    }
    return set;
}

// White letters on a dark plate of their own, which reads over every
// ground. The frame, centred at (264, 25), spans columns 248..279 and rows
// 21..28; the charge bar drawn after it has its case at columns 251..253,
// so the plate starts two columns right of that, at 256 (frame column 8),
// and the letters stand in rows 23..27, a row below the digits' shadow.
SFrameSetDesc Label()
{
    SFrameSetDesc set = Set(32, 8);
    CPixels p(32, 8);
    p.Fill(8, 1, 21, 7, kDark);
    const char* const* letters[5] = {kLetterK, kLetterI, kLetterL, kLetterL, kLetterS};
    for (int i = 0; i < 5; ++i)
        p.Glyph(letters[i], 9 + 4 * i, 2, 1, kWhite);
    set.frames.push_back(p.Pixels());
    return set;
}

// Frame k: k of 15 rows lit from the bottom, two columns wide, in a smoke
// case on a dark plate that reads over every ground. Centred at (252, 28)
// the frame spans columns 248..255, and its plate (columns 249..255) meets
// the kills label's at column 256.
SFrameSetDesc ChargeBar()
{
    SFrameSetDesc set = Set(8, 18);
    for (int k = 0; k < 16; ++k)
    {
        CPixels p(8, 18);
        p.Fill(1, 0, 7, 18, kDark);
        p.Box(2, 0, 4, 17, kSmoke);
        p.Fill(3, 16 - k, 2, k, k == 15 ? kWhite : kHot);
        set.frames.push_back(p.Pixels());
    }
    return set;
}

// A missile pointing up with a flame below.
SFrameSetDesc Missile()
{
    SFrameSetDesc set = Set(8, 12);
    CPixels p(8, 12);
    p.Fill(3, 0, 2, 1, kWhite);
    p.Fill(2, 1, 4, 7, kWhite);
    p.Fill(1, 5, 1, 3, kSmoke);  // fins
    p.Fill(6, 5, 1, 3, kSmoke);
    p.Fill(2, 8, 4, 1, kSmoke);
    p.Fill(2, 9, 4, 1, kHot);
    p.Fill(3, 10, 2, 2, kFlame);
    set.frames.push_back(p.Pixels());
    return set;
}

// A bomb: a round body with a burning fuse.
SFrameSetDesc Special()
{
    SFrameSetDesc set = Set(8, 10);
    CPixels p(8, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const int dx = 2 * x - 7, dy = 2 * y - 13;  // centre (3.5, 6.5)
            if (dx * dx + dy * dy <= 4 * 12)
                p.Put(x, y, dx * dx + dy * dy <= 4 * 3 && dx < 0 && dy < 0 ? kWhite : kSmoke);
        }
    p.Put(5, 2, kSmoke);
    p.Put(6, 1, kHot);
    p.Put(7, 0, kFlame);
    p.Put(6, 0, kFlame);
    set.frames.push_back(p.Pixels());
    return set;
}

SPanelDesc Panel(u32 id, i16 frameSet, i16 x, i16 y)
{
    SPanelDesc panel;
    panel.id = id;
    panel.flags = 0x04;  // a sprite
    panel.x = x;
    panel.y = y;
    panel.sprite = SpriteRecordBytes(frameSet, 0x40, kDemoHudBank);
    return panel;
}
}  // namespace

std::vector<SFrameSetDesc> DemoHudFrames()
{
    return {Digits(), GaugeFrame(12), GaugeFrame(16), GaugeFrame(20), Segment(),
            Label(),  ChargeBar(),    Missile(),      Special()};
}

std::vector<SPanelDesc> DemoHudPanels()
{
    return {
        Panel(0, kDemoHudDigits, 120, 16),
        Panel(1, kDemoHudGaugeMedium, kGaugeX, kGaugeY),
        Panel(2, kDemoHudLabel, 264, 25),
        Panel(3, kDemoHudSegment, kSegmentX, kSegmentY),
        Panel(4, kDemoHudChargeBar, 252, 28),
        Panel(5, kDemoHudMissile, 89, 18),
        Panel(6, kDemoHudSpecial, 244, 18),
        Panel(7, kDemoHudGaugeLong, kGaugeX, kGaugeY),
        Panel(8, kDemoHudGaugeShort, kGaugeX, kGaugeY),
    };
}

std::vector<DemoEntry> MakeDemoHud()
{
    char bank[16];
    std::snprintf(bank, sizeof bank, "a%03d.dat", kDemoHudBank);
    return {{bank, SpriteBankFile(DemoHudFrames())}};
}
