/*
 * Copies and scales 16-bit pixels for the presenters, and maps pointer positions back to
 * frame-buffer pixels. ZoomRowBy repeats each pixel once per zoom step. PresentWindowed uses it
 * for whole unclipped rows, and otherwise a table of source columns built once per call. In both
 * cases a target row whose source row matches the previous one is copied from that earlier target
 * row. ComposeFullScreen doubles the view at the spot FullScreenPlacement gives, and
 * SViewPlacement undoes a placement for pointer positions.
 */
#include "host/PixelCopy.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Each of the count pixels written Zoom times side by side.
template <int Zoom> void ZoomRowBy(const u16* from, int count, u16* to)
{
    for (int i = 0; i < count; ++i)
    {
        const u16 p = from[i];
        for (int k = 0; k < Zoom; ++k)
        {
            to[Zoom * i + k] = p;
        }
    }
}

// The same for a zoom of 1 to 3.
void ZoomRow(const u16* from, int count, int zoom, u16* to)
{
    // Any zoom other than 1 or 2 is drawn at 3; PresentWindowed only takes this path for zooms 1
    // to 3.
    switch (zoom)
    {
    case 1:
        std::memcpy(to, from, static_cast<size_t>(count) * sizeof(u16));
        break;
    case 2:
        ZoomRowBy<2>(from, count, to);
        break;
    default:
        ZoomRowBy<3>(from, count, to);
        break;
    }
}
}  // namespace

bool SViewPlacement::ToFrameBuffer(i32 x, i32 y, i32* fx, i32* fy) const
{
    // Points left of or above the view are refused before dividing, because integer division
    // truncates toward zero: with scale 2, x = left - 1 would otherwise give vx 0.
    if (x < left || y < top || scale <= 0)
    {
        return false;
    }
    // At windowed zoom 2 (left 32), x = 33 gives vx 0 and fx 8, and x = 607 gives vx 287 and fx
    // 295.
    const i32 vx = (x - left) / scale;
    const i32 vy = (y - top) / scale;
    if (vx >= kViewWidth || vy >= kViewHeight)
    {
        return false;
    }
    *fx = vx + kViewOffset;
    *fy = vy + kViewOffset;
    return true;
}

void SViewPlacement::ToFrameBufferClamped(i32 x, i32 y, i32* fx, i32* fy) const
{
    // A scale of 0 or less counts as 1, so the divisions below never divide by zero.
    const i32 s = scale > 0 ? scale : 1;
    // The upper bound is the view's last screen pixel. At zoom 3 (left 48) that is 48 + 864 - 1 =
    // 911, which maps to fx 295.
    const i32 cx = std::clamp(x, left, left + kViewWidth * s - 1);
    const i32 cy = std::clamp(y, top, top + kViewHeight * s - 1);
    *fx = (cx - left) / s + kViewOffset;
    *fy = (cy - top) / s + kViewOffset;
}

SViewPlacement WindowedPlacement(u32 zoom)
{
    const i32 z = static_cast<i32>(zoom);
    // The 16 x z offset leaves equal margins on both sides, since 320 - 288 = 32.
    return SViewPlacement{16 * z, 0, z};
}

SViewPlacement FullScreenPlacement(int surfaceWidth, int surfaceHeight, int width, int height)
{
    // With scale 2 on 1024 x 768, the view spans 576 x 640 and ends at (800, 704).
    return SViewPlacement{std::max(surfaceWidth / 2 - width, 0), std::max(surfaceHeight / 2 - height, 0), 2};
}

void PresentWindowed(const SWindowedCopy& copy)
{
    const u16* pixels = copy.pixels;
    const int dibWidth = copy.dibWidth, dibHeight = copy.dibHeight;
    const int srcX = copy.source.x, srcY = copy.source.y;
    const int srcWidth = copy.source.width, srcHeight = copy.source.height;
    u16* target = copy.target;
    const int targetWidth = copy.targetWidth, targetHeight = copy.targetHeight,
              targetPitch = copy.targetPitch;
    const int z = static_cast<int>(copy.zoom);
    // dest is in pixels before the zoom. The +16 puts dest.x 0 at 16 x zoom, the same left edge
    // WindowedPlacement gives.
    const int left = (copy.dest.x + 16) * z;
    const int top = copy.dest.y * z;
    const int width = copy.dest.width * z;
    const int height = copy.dest.height * z;
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
    {
        return;
    }
    // At zoom 2 with dest.x 0 and dest.width 288, left is 32 and the span ends at 608. On a target
    // 600 wide, x1 becomes 600, so wholeRows is false and the column table is used.
    const int x0 = std::max(left, 0), x1 = std::min(left + width, targetWidth);
    const int y0 = std::max(top, 0), y1 = std::min(top + height, targetHeight);
    if (x0 >= x1 || y0 >= y1)
    {
        return;
    }
    // A whole-number zoom of the whole row, unclipped: each source pixel
    // becomes z adjacent pixels, without looking up columns.
    const bool wholeRows = copy.dest.width == srcWidth && x0 == left && x1 == left + width && srcX >= 0 &&
                           srcX + srcWidth <= dibWidth && z >= 1 && z <= 3;
    // Otherwise the source column of every target column, worked out once.
    std::vector<int> columns;
    if (!wholeRows)
    {
        columns.resize(static_cast<size_t>(x1 - x0));
        for (int x = x0; x < x1; ++x)
        {
            // The nearest source column is srcX + (x - left) x srcWidth / width, worked in 64
            // bits. For example, srcWidth 288 over width 576 maps x - left = 5 to column 2.
            columns[static_cast<size_t>(x - x0)] =
                srcX + static_cast<int>(static_cast<i64>(x - left) * srcWidth / width);
        }
    }
    // Target rows that come from the same source row are copies of the first.
    const u16* previous = nullptr;
    // No valid source row is -1, so the first row drawn is always drawn in full.
    int previousSource = -1;
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * sizeof(u16);
    for (int y = y0; y < y1; ++y)
    {
        // Rows use the same rule: at zoom 2, target rows top and top + 1 both read source row
        // srcY.
        const int sy = srcY + static_cast<int>(static_cast<i64>(y - top) * srcHeight / height);
        // A row outside the picture leaves its target row untouched and does not change previous.
        if (sy < 0 || sy >= dibHeight)
        {
            continue;
        }
        u16* to = target + static_cast<size_t>(y) * static_cast<size_t>(targetPitch) + x0;
        // previous points into the target itself, at the last row drawn, so a repeated source row
        // costs one memcpy.
        if (sy == previousSource && previous != nullptr)
        {
            std::memcpy(to, previous, rowBytes);
            continue;
        }
        const u16* from = pixels + static_cast<size_t>(sy) * static_cast<size_t>(dibWidth);
        if (wholeRows)
        {
            ZoomRow(from + srcX, srcWidth, z, to);
        }
        else
        {
            for (size_t i = 0; i < columns.size(); ++i)
            {
                const int sx = columns[i];
                // Columns outside the picture leave their target pixels as they were.
                if (sx >= 0 && sx < dibWidth)
                {
                    to[i] = from[sx];
                }
            }
        }
        previous = to;
        previousSource = sy;
    }
}

void ComposeFullScreen(const u16* frameBuffer, int width, int height, u16* surface, int surfaceWidth,
                       int surfaceHeight, int surfacePitch)
{
    const SViewPlacement place = FullScreenPlacement(surfaceWidth, surfaceHeight, width, height);
    // Rows stop short of the surface's middle row less one; on 1024 x 768
    // all 320 rows fit.
    const int rows = std::min(kViewHeight, surfaceHeight / 2 - 1);
    // At most 288 columns, cut to what fits right of place.left at two pixels each. On an 800-wide
    // surface with width 288, left is 112 and (800 - 112) / 2 = 344, so all 288 fit.
    const int columns = std::min(kViewWidth, (surfaceWidth - place.left) / 2);
    if (columns <= 0)
    {
        return;
    }
    // The view starts 8 pixels in on both axes of the 304-wide buffer.
    const u16* view = frameBuffer + kViewOffset * kFrameBufferWidth + kViewOffset;
    for (int r = 0; r < rows; ++r)
    {
        const u16* from = view + static_cast<size_t>(r) * kFrameBufferWidth;
        const int y = place.top + 2 * r;
        // Each view row writes two surface rows, so y + 1 must still lie on the surface.
        if (y + 1 >= surfaceHeight)
        {
            break;
        }
        u16* upper = surface + static_cast<size_t>(y) * static_cast<size_t>(surfacePitch) + place.left;
        ZoomRowBy<2>(from, columns, upper);
        // The second surface row is copied from the first, already doubled, row.
        std::memcpy(upper + surfacePitch, upper, static_cast<size_t>(2 * columns) * sizeof(u16));
    }
}
