// The level's vector model: the texture-set file with its BMP textures and
// model parts, checked once at load so that drawing a frame reads only what
// the file holds, then projected and drawn part by part.
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/Blit.h"
#include "graphics/CImage.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/EngineAccess.h"

#include <new>

namespace
{

// Layout as CheckPart reads it: selector at 0, part size at 4, bounds minX, minY, maxX and maxY at
// 12..19, vertex count at 20, two spare bytes, then the vertices.
constexpr u32 kPartHeaderBytes = 24;
// Each vertex holds signed x, y and z in 16 bits at 0, 2 and 4, then the texture u and v bytes at
// 6 and 7.
constexpr u32 kVertexBytes = 8;
// The polygon count in 16 bits, then two spare bytes.
constexpr u32 kPolygonListHeaderBytes = 4;
// Colour in 16 bits at 0, a signed texture index at 2 (negative for flat), the vertex count n at
// 3, then n vertex index bytes.
constexpr u32 kPolygonHeaderBytes = 4;
constexpr int kMaxPolygonVertices = 11;
constexpr i32 kFrameCentreX = 152, kFrameCentreY = 168;

// BMP header fields.
constexpr u32 kBmpHeaderBytes = 54;
constexpr u32 kBmpDataOffset = 10, kBmpWidth = 18, kBmpHeight = 22, kBmpBitCount = 28, kBmpCompression = 30;
constexpr u32 kBmpColoursUsed = 46;

// Where a part's checks leave it.
enum EPartCheck
{
    kPartKept,
    kPartSkipped,  // drawn never, the rest of the model still is
    kPartRefused   // the part does not fit its own bytes: the file is damaged
};

// At depth 12 the top nibbles give RGB444; otherwise each channel gets five bits at 11, 6 and 0,
// with bit 5 left clear. Example: B 255, G 0, R 255 gives 0xF0F or 0xF81F.
u16 BmpColour(const u8* bgr, u8 depth)
{
    const u32 b = bgr[0], g = bgr[1], r = bgr[2];
    if (depth == 12)
        return static_cast<u16>(((r & 0xF0) << 4) | (g & 0xF0) | (b >> 4));
    return static_cast<u16>(((r >> 3) << 11) | ((g >> 3) << 6) | (b >> 3));
}

// A polygon's colour at the frame's depth: RGB444 as is, or widened.
u16 PolygonColour(u16 c, u8 depth)
{
    if (depth == 12)
        return c;
    const u32 r = (c >> 8) & 15, g = (c >> 4) & 15, b = c & 15;
    // Each nibble goes to the top of the matching five-bit field of BmpColour's layout, so 0xF0F
    // becomes 0xF01E.
    return static_cast<u16>((r << 12) | (g << 7) | (b << 1));
}

// Pads an offset from the file's start to an even one.
size_t EvenPad(const u8* base, const u8* p)
{
    // Answers 1 when the offset is odd, else 0. A polygon with an odd vertex count ends on an odd
    // offset, so the next one starts a byte later.
    return static_cast<size_t>(p - base) & 1;
}

}  // namespace

void CPolyRenderer::FreeTextureSet()
{
    if (m_textures)
    {
        for (int i = 0; i < m_textureCount; ++i)
            delete m_textures[i];
        delete[] m_textures;
    }
    delete[] m_parts;
    // The buffer handed to LoadTextureSet is freed here, so the parts that point into it go in the
    // same call.
    if (m_data)
        EngineFreeEx(m_data, false);
    m_textures = nullptr;
    m_parts = nullptr;
    m_data = nullptr;
    m_textureCount = m_partCount = 0;
}

bool CPolyRenderer::LoadTextureSet(u8* data, u32 size)
{
    // Any previous set is released first. From here on the data belongs to this renderer and is
    // freed even when the load fails.
    FreeTextureSet();
    if (!data)
        return true;
    m_data = data;
    CByteCursor c(data, size);
    if (!LoadTextures(c) || !LoadParts(c))
    {
        FreeTextureSet();
        return false;
    }
    return true;
}

bool CPolyRenderer::LoadTextures(CByteCursor& c)
{
    const u16 count = ReadU16(c);
    // Every entry must lie inside the file before anything is made.
    CByteCursor walk = c;
    for (u32 i = 0; i < count; ++i)
        walk.Skip(ReadU8(walk));
    if (c.overrun || walk.overrun)
        return false;
    if (count > 0)
    {
        m_textures = new (std::nothrow) CImage*[count]();
        if (!m_textures)
            return false;
    }
    m_textureCount = count;
    for (u32 i = 0; i < count; ++i)
    {
        const u8 length = ReadU8(c);
        if (length == 0)
            continue;
        // The name is zero-terminated within its bytes; one that is not ends
        // at its length.
        char name[256];
        for (u32 k = 0; k < length; ++k)
            name[k] = static_cast<char>(ReadU8(c));
        name[length] = '\0';
        CImage* image = new (engine) CImage(engine);
        // The image is kept whatever DecodeBmpTexture answers; CheckPart decides from its pixels
        // whether polygons may use it.
        if (image)
            DecodeBmpTexture(name, image);
        m_textures[i] = image;
    }
    // Pads to a multiple of four from the file's start: at offset 13 it skips 3 bytes, and at 16
    // it skips none.
    c.Skip((4 - static_cast<size_t>(c.pos - m_data) % 4) % 4);
    return !c.overrun;
}

bool CPolyRenderer::LoadParts(CByteCursor& c)
{
    // Every part takes at least 28 bytes, so 280 remaining bytes allow at most 10 parts. A larger
    // count is refused before the array is made.
    const u32 count = ReadU32(c);
    // A part holds at least its header and its polygon list's header.
    if (c.overrun || count > c.Remaining() / (kPartHeaderBytes + kPolygonListHeaderBytes))
        return false;
    if (count == 0)
        return true;
    m_parts = new (std::nothrow) SPart[count];
    if (!m_parts)
        return false;
    for (u32 i = 0; i < count; ++i)
    {
        if (!c.Has(kPartHeaderBytes))
            return false;
        const u32 size = LoadU32(c.pos + 4);
        // The size at offset 4 must cover both headers and must lie within the data left.
        if (size < kPartHeaderBytes + kPolygonListHeaderBytes || !c.Has(size))
            return false;
        SPart part;
        const int check = CheckPart(c.pos, size, &part);
        if (check == kPartRefused)
            return false;
        if (check == kPartKept)
            m_parts[m_partCount++] = part;
        // Advances by the stated size, not by what CheckPart read, so a part may carry trailing
        // bytes.
        c.Skip(size);
    }
    return true;
}

int CPolyRenderer::CheckPart(const u8* start, u32 size, SPart* part) const
{
    CByteCursor c(start, size);
    part->selector = ReadU32(c);
    c.Skip(8);
    part->minX = ReadS16(c);
    part->minY = ReadS16(c);
    part->maxX = ReadS16(c);
    part->maxY = ReadS16(c);
    part->vertexCount = ReadU16(c);
    c.Skip(2);
    part->vertices = c.pos;
    c.Skip(static_cast<size_t>(part->vertexCount) * kVertexBytes);
    part->polygonCount = ReadU16(c);
    c.Skip(2);
    part->polygons = c.pos;
    part->end = start + size;
    if (c.overrun)
        return kPartRefused;
    bool drawable = part->vertexCount <= kMaxPartVertices;
    // Depths outside the reciprocal table's range cannot be projected.
    for (u32 i = 0; i < part->vertexCount; ++i)
    {
        const i16 z = static_cast<i16>(LoadU16(part->vertices + i * kVertexBytes + 4));
        // This is the same 1..4095 range that Project accepts, so a kept part never has a vertex
        // that Project refuses.
        drawable = drawable && z > 0 && z < 4096;
    }
    for (u32 i = 0; i < part->polygonCount; ++i)
    {
        // Padding is measured from the file's start, as DrawPart measures it, so both walks land
        // on the same headers.
        c.Skip(EvenPad(m_data, c.pos));
        // The header must fit the part, and then so must the header together with its vertex index
        // bytes.
        if (!c.Has(kPolygonHeaderBytes) || !c.Has(kPolygonHeaderBytes + c.pos[3]))
            return kPartRefused;
        const i8 texture = static_cast<i8>(c.pos[2]);
        // A textured polygon needs an index below the texture count and an image with pixels.
        // Vertex indices are checked later, in DrawPolygon.
        if (texture >= 0 &&
            (texture >= m_textureCount || !m_textures[texture] || !m_textures[texture]->pixels))
            drawable = false;
        c.Skip(kPolygonHeaderBytes + c.pos[3]);
    }
    return drawable ? kPartKept : kPartSkipped;
}

bool CPolyRenderer::DecodeBmpTexture(const char* name, CImage* image) const
{
    CPakFile* package = EnginePackage(engine);
    if (!package || !name || !image)
        return false;
    const u32 size = package->GetSize(name);
    u8* file = size ? package->Load(name) : nullptr;
    if (!file)
        return false;
    const bool ok = DecodeBmp(file, size, image);
    EngineFree(file);
    return ok;
}

bool CPolyRenderer::DecodeBmp(const u8* data, u32 size, CImage* image) const
{
    if (!data || !image || size < kBmpHeaderBytes)
        return false;
    const u32 offset = LoadU32(data + kBmpDataOffset), width = LoadU32(data + kBmpWidth);
    const u32 height = LoadU32(data + kBmpHeight);
    // Only uncompressed 8-bit pictures up to 255 x 255 (the image keeps its
    // size in bytes); the rows must lie inside the file.
    if (LoadU16(data + kBmpBitCount) != 8 || LoadU32(data + kBmpCompression) != 0)
        return false;
    if (width == 0 || width > 255 || height == 0 || height > 255)
        return false;
    // Computed in 64 bits so that an offset near the top of the u32 range cannot wrap past the
    // check.
    if (static_cast<u64>(offset) + static_cast<u64>(width) * height > size)
        return false;
    // The colours used; 0 means all 256. Only those stored are read.
    u32 colours = LoadU32(data + kBmpColoursUsed);
    colours = colours == 0 || colours > 256 ? 256 : colours;
    // Each colour takes four bytes (blue, green, red, spare) straight after the 54-byte header.
    if (kBmpHeaderBytes + static_cast<u64>(colours) * 4 > size)
        return false;
    u16 palette[256] = {};
    const u8 depth = Depth();
    for (u32 i = 0; i < colours; ++i)
        palette[i] = BmpColour(data + kBmpHeaderBytes + i * 4, depth);
    u8* pixels = static_cast<u8*>(EngineAlloc(width * height));
    if (!pixels)
        return false;
    // Rows are stored bottom-up.
    for (u32 y = 0; y < height; ++y)
    {
        // Stored rows are read with a stride of width bytes; image row 0 takes the last stored
        // row.
        const u8* src = data + offset + (height - 1 - y) * width;
        for (u32 x = 0; x < width; ++x)
            pixels[y * width + x] = src[x];
    }
    if (!image->SetPalette(256, palette))
    {
        EngineFree(pixels);
        return false;
    }
    image->SetPixels(pixels);
    image->width = static_cast<u8>(width);
    image->height = static_cast<u8>(height);
    return true;
}

bool CPolyRenderer::Project(i32 x, i32 y, i32 z, i32 cameraX, i32 cameraY, SPolyVertex* out)
{
    if (z <= 0 || z >= 4096)
        return false;
    const i64 r = Recip(z);
    // Far-off vertices are pinned far beyond what the clipper's reciprocal
    // table reaches: polygons that use them are not drawn.
    auto axis = [r](i64 d, i32 centre)
    {
        const i64 p = Sar64(d * r, 8) + centre;
        return static_cast<i32>(p < -(1 << 24) ? -(1 << 24) : p > (1 << 24) ? (1 << 24) : p);
    };
    out->x = axis(static_cast<i64>(x) - cameraX, kFrameCentreX);
    out->y = axis(static_cast<i64>(y) - cameraY, kFrameCentreY);
    // DrawPolygon clips a polygon when any of its vertices has a nonzero outcode.
    SetOutcode(out);
    return true;
}

void CPolyRenderer::DrawModel(i32 cameraX, i32 cameraY)
{
    if (!m_target || !m_parts)
        return;
    // A part is drawn only when its selector matches and the camera lies inside its box, edges
    // included. With minX 0 and maxX 100, camera x 100 draws and 101 does not.
    const u32 selector = EngineModelSelector(engine);
    for (int i = 0; i < m_partCount; ++i)
    {
        const SPart& part = m_parts[i];
        if (part.selector == selector && cameraX >= part.minX && cameraX <= part.maxX &&
            cameraY >= part.minY && cameraY <= part.maxY)
            DrawPart(part, cameraX, cameraY);
    }
}

void CPolyRenderer::DrawPart(const SPart& part, i32 cameraX, i32 cameraY)
{
    for (u32 i = 0; i < part.vertexCount; ++i)
    {
        const u8* p = part.vertices + i * kVertexBytes;
        SPolyVertex& v = m_projected[i];
        // The result goes unchecked because CheckPart kept this part only when every depth is in
        // range.
        Project(static_cast<i16>(LoadU16(p)), static_cast<i16>(LoadU16(p + 2)),
                static_cast<i16>(LoadU16(p + 4)), cameraX, cameraY, &v);
        v.u = p[6];
        v.v = p[7];
    }
    const u8* p = part.polygons;
    for (u32 i = 0; i < part.polygonCount; ++i)
    {
        p += EvenPad(m_data, p);
        DrawPolygon(m_projected, part.vertexCount, p);
        p += kPolygonHeaderBytes + p[3];
    }
}

void CPolyRenderer::DrawPolygon(const SPolyVertex* projected, int vertexCount, const u8* polygon)
{
    const int n = polygon[3];
    if (n < 3 || n > kMaxPolygonVertices)
        return;
    SPolyVertex v[kMaxClipVertices];
    bool clipped = false;
    for (int i = 0; i < n; ++i)
    {
        const int index = polygon[kPolygonHeaderBytes + i];
        // Indices are checked here, not at load; one out of range drops the whole polygon.
        if (index >= vertexCount)
            return;
        v[i] = projected[index];
        clipped = clipped || v[i].outcode != 0;
    }
    if (!FrontFacing(v))
        return;
    const i8 texture = static_cast<i8>(polygon[2]);
    CImage* image = texture >= 0 ? Texture(texture) : nullptr;
    i32 dudx = 0, dvdx = 0;
    // A textured polygon whose image is missing, or whose gradients cannot be found, is dropped
    // rather than drawn flat.
    if (texture >= 0 && (!image || !TexGradients(v, &dudx, &dvdx)))
        return;
    SPolyVertex out[kMaxClipVertices];
    int count = n;
    const SPolyVertex* fill = v;
    // Clipping runs only when some vertex lies outside; otherwise the projected vertices are
    // filled as they are.
    if (clipped)
    {
        count = image ? ClipTextured(v, n, out) : ClipFlat(v, n, out);
        fill = out;
    }
    if (count < 3)
        return;
    SPolyVertex fixed[kMaxClipVertices];
    for (int i = 0; i < count; ++i)
    {
        fixed[i].x = Shl(fill[i].x, 16);
        fixed[i].y = Shl(fill[i].y, 16);
        fixed[i].u = Shl(fill[i].u, 16);
        fixed[i].v = Shl(fill[i].v, 16);
    }
    // A textured fill uses the gradients found above. Otherwise the polygon gets a flat fill in
    // its own colour, widened by PolygonColour.
    if (image)
        FillTextured(fixed, count, dudx, dvdx, image, 0);
    else
        FillFlat(fixed, count, PolygonColour(LoadU16(polygon), Depth()));
}
