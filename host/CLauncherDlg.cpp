/*
 * Runs a modal launcher dialog drawn into its own 32-bit pixel buffer. DoModal opens a window,
 * decodes the splash, places the mode list and the Start button, and then loops: paint, show, wait
 * for an event, dispatch it. The loop ends once End is called. Key and mouse handlers move the
 * selection and track a push of Start. A confirmed push ends the dialog only when every Enter key
 * and the mouse button have been let go. The chosen entry's data is left in mode.
 */
#include "host/CLauncherDlg.h"

#include <cstring>

#include "engine/CClock.h"
#include "graphics/JpegDecoder.h"

// Each entry's data is the value stored in mode; InitView looks up the remembered one here.
const CLauncherDlg::SEntry CLauncherDlg::kEntries[kEntryCount] = {
    {"Full Screen", 0},
    {"Windowed (Zoom x 1)", 1},
    {"Windowed (Zoom x 2)", 2},
    {"Windowed (Zoom x 3)", 3},
};

namespace
{
constexpr u32 kFace = 0xC0C0C0;
constexpr u32 kLight = 0xFFFFFF;
constexpr u32 kShadow = 0x808080;
constexpr u32 kText = 0x000000;
constexpr u32 kHighlight = 0x000080;

// A 5 x 7 glyph for each character the dialog writes; rows from the top,
// the leftmost pixel in bit 4.
struct SGlyph
{
    char c;
    u8 rows[7];
};
constexpr SGlyph kGlyphs[] = {
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}}, {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}},
    {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}}, {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}}, {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},
    {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}}, {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}},
    {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}}, {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}}, {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}}, {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
};
constexpr int kGlyphScale = 2;
// Each cell is 6 columns (5 pixels and a gap) at scale 2, so 12 pixels a character.
constexpr int kGlyphAdvance = 6 * kGlyphScale;
constexpr int kGlyphHeight = 7 * kGlyphScale;

const SGlyph* GlyphOf(char c)
{
    for (const SGlyph& glyph : kGlyphs)
    {
        if (glyph.c == c)
        {
            return &glyph;
        }
    }
    return nullptr;  // a space, or a character the dialog never writes
}

class CCanvas
{
public:
    explicit CCanvas(std::vector<u32>& pixels) : m_pixels(pixels) {}

    // A rectangle with zero or negative width or height draws nothing.
    void Fill(const CLauncherDlg::SRect& r, u32 colour)
    {
        for (int y = r.y; y < r.y + r.h; ++y)
        {
            for (int x = r.x; x < r.x + r.w; ++x)
            {
                Put(x, y, colour);
            }
        }
    }
    // A sunken (list) or raised (button) edge one pixel wide.
    void Edge(const CLauncherDlg::SRect& r, bool raised)
    {
        const u32 topLeft = raised ? kLight : kShadow;
        const u32 bottomRight = raised ? kShadow : kLight;
        Fill({r.x, r.y, r.w, 1}, topLeft);
        Fill({r.x, r.y, 1, r.h}, topLeft);
        // The bottom and right sides are drawn last, so they take the top-right and bottom-left
        // corners.
        Fill({r.x, r.y + r.h - 1, r.w, 1}, bottomRight);
        Fill({r.x + r.w - 1, r.y, 1, r.h}, bottomRight);
    }
    void Text(int x, int y, const char* text, u32 colour)
    {
        // The advance happens even for skipped characters, so a space still takes a cell.
        for (; *text != 0; ++text, x += kGlyphAdvance)
        {
            const SGlyph* glyph = GlyphOf(*text);
            if (glyph == nullptr)
            {
                continue;
            }
            for (int row = 0; row < 7; ++row)
            {
                for (int col = 0; col < 5; ++col)
                {
                    // Column 0 tests bit 4 and column 4 tests bit 0; each set bit becomes a 2 x 2
                    // block.
                    if ((glyph->rows[row] >> (4 - col) & 1) != 0)
                    {
                        Fill({x + col * kGlyphScale, y + row * kGlyphScale, kGlyphScale, kGlyphScale},
                             colour);
                    }
                }
            }
        }
    }
    void Put(int x, int y, u32 colour)
    {
        // Pixels outside the dialog are dropped, so text and edges may run past it.
        if (x >= 0 && y >= 0 && x < CLauncherDlg::kWidth && y < CLauncherDlg::kHeight)
        {
            m_pixels[static_cast<size_t>(y) * CLauncherDlg::kWidth + static_cast<size_t>(x)] = colour;
        }
    }

private:
    std::vector<u32>& m_pixels;
};

// An RGB444 palette colour as 0xRRGGBB (each 4-bit level times 17, so 0xF is 0xFF).
u32 ExpandRgb444(u16 colour)
{
    // For example, 0x0F80 gives r = 15 * 17 = 255, g = 8 * 17 = 136 and b = 0, that is 0xFF8800.
    const u32 r = (colour >> 8 & 0xF) * 17;
    const u32 g = (colour >> 4 & 0xF) * 17;
    const u32 b = (colour & 0xF) * 17;
    return r << 16 | g << 8 | b;
}
}  // namespace

CLauncherDlg::CLauncherDlg(CLauncherWindow& window, CClock& clock, const u8* splash, u32 splashSize,
                           u32 chosen)
    : mode(chosen), m_window(window), m_clock(clock), m_splashData(splash), m_splashSize(splashSize),
      m_pixels(static_cast<size_t>(kWidth) * kHeight, kFace)
{
}

CLauncherDlg::SRect CLauncherDlg::EntryRect(u32 index)
{
    // Rows stack below the splash, so index 2 starts at kSplashHeight + kMargin + 2 * kRowHeight.
    return {kMargin, kSplashHeight + kMargin + static_cast<int>(index) * kRowHeight, kListWidth, kRowHeight};
}

void CLauncherDlg::DecodeSplash()
{
    m_splash.clear();
    m_splashWidth = m_splashHeight = 0;
    m_hasSplash = false;
    // With nothing to decode, the splash stays empty and Paint copies zero rows of it.
    if (m_splashData == nullptr || m_splashSize == 0)
    {
        return;
    }
    // A picture that is damaged, or larger than its place, is left out: the
    // dialog works without it.
    std::vector<u8> indices(static_cast<size_t>(kSplashWidth) * kSplashHeight);
    CJpegDecoder decoder;
    if (!decoder.Decode(m_splashData, m_splashSize, indices.data(), static_cast<u32>(indices.size())) ||
        decoder.Info().width > static_cast<u32>(kSplashWidth) ||
        decoder.Info().height > static_cast<u32>(kSplashHeight))
    {
        return;
    }
    m_splashWidth = static_cast<int>(decoder.Info().width);
    m_splashHeight = static_cast<int>(decoder.Info().height);
    const size_t count = static_cast<size_t>(m_splashWidth) * static_cast<size_t>(m_splashHeight);
    m_splash.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        // Each decoded byte is a palette index, and its RGB444 colour is expanded to 0xRRGGBB.
        m_splash[i] = ExpandRgb444(decoder.Palette()[indices[i]]);
    }
    m_hasSplash = true;
}

void CLauncherDlg::InitView()
{
    // Set up again, the view is made anew and the timer starts over.
    timerRunning = 0;
    DecodeSplash();
    m_timerStart = m_clock.TimeGetTime();
    timerRunning = 1;
    // Entry 0, then the entry of the remembered mode if the list has it: a
    // mode outside the list keeps the first entry.
    m_selection = 0;
    // The loop does not stop at a match, so if two entries shared a data value the later one would
    // be selected.
    for (u32 i = 0; i < kEntryCount; ++i)
    {
        if (kEntries[i].data == mode)
        {
            m_selection = static_cast<int>(i);
        }
    }
}

void CLauncherDlg::PlaceStartControls()
{
    m_start = {kWidth - kMargin - kButtonWidth, kHeight - kMargin - kButtonHeight, kButtonWidth,
               kButtonHeight};
    const SRect last = EntryRect(kEntryCount - 1);
    // The list spans from the top of the first row to the bottom of the last, kEntryCount *
    // kRowHeight in all.
    m_list = {kMargin, EntryRect(0).y, kListWidth, last.y + last.h - EntryRect(0).y};
}

void CLauncherDlg::Select(int index)
{
    // Clamping keeps Up on the first row and Down on the last row in place.
    if (index < 0)
    {
        index = 0;
    }
    if (index >= static_cast<int>(kEntryCount))
    {
        index = static_cast<int>(kEntryCount) - 1;
    }
    m_selection = index;
}

void CLauncherDlg::OnKey(LauncherKey key, bool repeat)
{
    switch (key)
    {
    case LauncherKey::kUp:
        Select(m_selection - 1);
        break;
    case LauncherKey::kDown:
        Select(m_selection + 1);
        break;
    case LauncherKey::kHome:
        Select(0);
        break;
    case LauncherKey::kEnd:
        Select(static_cast<int>(kEntryCount) - 1);
        break;
    case LauncherKey::kEnter:
        // A held key repeats its key-down: only the first one pushes.
        if (!repeat)
        {
            // Each Enter key that goes down is counted, and each release is subtracted, so several
            // Enter keys can be held together.
            ++m_confirmKeysHeld;
        }
        break;
    case LauncherKey::kEscape:
        OnClose();
        break;
    case LauncherKey::kNone:
        break;
    }
}

void CLauncherDlg::OnKeyUp(LauncherKey key)
{
    // A key that went down before the dialog (in the terminal that started
    // the program) pushed nothing, and its release starts nothing.
    if (key != LauncherKey::kEnter || m_confirmKeysHeld == 0)
    {
        return;
    }
    // Only the last release confirms: with two keys down, the first release takes the count from 2
    // to 1 and the second from 1 to 0.
    if (--m_confirmKeysHeld == 0)
    {
        m_confirmed = true;
    }
    // This also runs when the count stays above zero; StartOnceLetGo then waits, and the last
    // release calls it again.
    StartOnceLetGo();
}

void CLauncherDlg::OnMouseDown(int x, int y)
{
    m_buttonHeld = true;
    // A press on Start arms it. m_pointerOnStart tracks whether the armed button is under the
    // pointer, for drawing.
    m_pressedOnStart = m_pointerOnStart = m_start.Contains(x, y);
    for (u32 i = 0; i < kEntryCount; ++i)
    {
        if (EntryRect(i).Contains(x, y))
        {
            // A press on a row selects that row; a press elsewhere keeps the current selection.
            Select(static_cast<int>(i));
        }
    }
}

void CLauncherDlg::OnMouseMove(int x, int y)
{
    // Only an armed press is shown pushed, and only while the pointer is back over the button.
    m_pointerOnStart = m_pressedOnStart && m_start.Contains(x, y);
}

void CLauncherDlg::OnMouseUp(int x, int y)
{
    if (!m_buttonHeld)
    {
        return;  // pressed before the dialog was there
    }
    // A release over Start after a press there confirms. Dragging off and releasing confirms
    // nothing.
    if (m_pressedOnStart && m_start.Contains(x, y))
    {
        m_confirmed = true;
    }
    m_buttonHeld = m_pressedOnStart = m_pointerOnStart = false;
    // If an Enter key is still down, nothing starts yet; that key's release calls this again.
    StartOnceLetGo();
}

void CLauncherDlg::OnFocusLost()
{
    // As a desktop button whose window goes to the back: the push is undone.
    CancelPush();
}

// The game's window must not open with a key or the button still held from
// here: it would be handed the key (and its repeats) or the release.
void CLauncherDlg::StartOnceLetGo()
{
    if (m_confirmed && m_confirmKeysHeld == 0 && !m_buttonHeld)
    {
        OnOK();
    }
}

void CLauncherDlg::CancelPush()
{
    // Everything is cleared, so an earlier confirm cannot start the game on a later release.
    m_confirmKeysHeld = 0;
    m_buttonHeld = m_pressedOnStart = m_pointerOnStart = false;
    m_confirmed = false;
}

void CLauncherDlg::OnTimer()
{
    // There is no page to go on to: the splash picture stays.
    timerRunning = 0;
}

void CLauncherDlg::OnOK()
{
    // Select and InitView keep m_selection within the list; a negative value would fall back to
    // mode 0.
    mode = m_selection >= 0 ? kEntries[m_selection].data : 0;
    End(Result::kStart);
}

void CLauncherDlg::OnClose()
{
    timerRunning = 0;
    End(Result::kClosed);
}

void CLauncherDlg::End(Result result)
{
    // DoModal checks m_ended only after the current event has been handled, so the dialog closes
    // after that event.
    m_ended = true;
    m_result = result;
}

void CLauncherDlg::Paint()
{
    CCanvas canvas(m_pixels);
    canvas.Fill({0, 0, kWidth, kHeight}, kFace);
    // The splash is copied to the top-left at its own size; a smaller picture leaves face colour
    // around it.
    for (int y = 0; y < m_splashHeight; ++y)
    {
        std::memcpy(&m_pixels[static_cast<size_t>(y) * kWidth],
                    &m_splash[static_cast<size_t>(y) * m_splashWidth],
                    static_cast<size_t>(m_splashWidth) * sizeof(u32));
    }
    canvas.Fill(m_list, kLight);
    for (u32 i = 0; i < kEntryCount; ++i)
    {
        const SRect row = EntryRect(i);
        const bool selected = static_cast<int>(i) == m_selection;
        if (selected)
        {
            canvas.Fill(row, kHighlight);
        }
        canvas.Text(row.x + 4, row.y + (kRowHeight - kGlyphHeight) / 2, kEntries[i].text,
                    selected ? kLight : kText);
    }
    canvas.Edge({m_list.x - 1, m_list.y - 1, m_list.w + 2, m_list.h + 2}, false);
    // Pushed in, the button's edge is sunken and its label one pixel down and right.
    const bool pushed = StartPushed();
    const int shift = pushed ? 1 : 0;
    canvas.Edge(m_start, !pushed);
    const char* label = "Start";
    // The gap after the last glyph is dropped: "Start" is 5 * 12 - 2 = 58 pixels wide.
    const int labelWidth = static_cast<int>(std::strlen(label)) * kGlyphAdvance - kGlyphScale;
    canvas.Text(m_start.x + (m_start.w - labelWidth) / 2 + shift,
                m_start.y + (m_start.h - kGlyphHeight) / 2 + shift, label, kText);
}

CLauncherDlg::Result CLauncherDlg::DoModal()
{
    if (!m_window.Open("Zarnix", kWidth, kHeight))
    {
        m_result = Result::kNoWindow;
        return m_result;
    }
    m_ended = false;
    // The push state is reset, so a dialog run again carries no confirm from before.
    CancelPush();
    InitView();
    PlaceStartControls();
    while (!m_ended)
    {
        Paint();
        m_window.Show(m_pixels.data(), kWidth, kHeight);
        u32 wait = CLauncherWindow::kForever;
        if (timerRunning != 0)
        {
            const u32 spent = m_clock.TimeGetTime() - m_timerStart;
            // The loop waits only until the timer is due, and no longer once it is due. Without a
            // running timer it waits for an event with no limit.
            wait = spent < kTimerMs ? kTimerMs - spent : 0;
        }
        SLauncherEvent event;
        // A wait with no event counts as the timer running out; OnTimer stops the timer, so later
        // waits have no limit.
        if (!m_window.WaitEvent(wait, &event))
        {
            if (timerRunning != 0)
            {
                OnTimer();
            }
            continue;
        }
        switch (event.type)
        {
        case SLauncherEvent::Type::kClose:
            OnClose();
            break;
        case SLauncherEvent::Type::kKey:
            OnKey(event.key, event.repeat);
            break;
        case SLauncherEvent::Type::kKeyUp:
            OnKeyUp(event.key);
            break;
        case SLauncherEvent::Type::kMouseDown:
            OnMouseDown(event.x, event.y);
            break;
        case SLauncherEvent::Type::kMouseMove:
            OnMouseMove(event.x, event.y);
            break;
        case SLauncherEvent::Type::kMouseUp:
            OnMouseUp(event.x, event.y);
            break;
        case SLauncherEvent::Type::kFocusLost:
            OnFocusLost();
            break;
        case SLauncherEvent::Type::kRepaint:
            break;
        }
    }
    // The window is closed only after the loop; when Open fails there is nothing to close.
    m_window.Close();
    return m_result;
}
