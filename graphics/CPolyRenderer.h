// The software polygon rasteriser. Rotated and scaled sprites are drawn as
// textured quads through RotateQuad, the clipper and FillTextured; the level's
// vector model (a texture set with model parts, "tdemo_s%d.dat") is projected
// and drawn as flat or textured convex polygons at the level's model depth.
#pragma once

#include "engine/ByteStream.h"

class CImage;

// A vertex for filling and clipping. Before clipping x, y, u, v are whole
// pixels and texels; the fills take them in 16.16.
struct SPolyVertex
{
    i32 x = 0, y = 0, u = 0, v = 0;
    i32 outcode = 0;
};

class CPolyRenderer
{
public:
    // The clip box: x 8..296, y 8..328 inclusive.
    static constexpr i32 kClipLeft = 8, kClipRight = 296, kClipTop = 8, kClipBottom = 328;
    enum Outcode : i32
    {
        kAbove = 1,
        kBelow = 2,
        kLeftOf = 4,
        kRightOf = 8
    };
    // Clip lists hold a polygon of up to 11 vertices plus what clipping adds.
    static constexpr int kMaxClipVertices = 16;

    // A part's vertices are projected into one fixed buffer of this size; a
    // part with more is not drawn.
    static constexpr int kMaxPartVertices = 192;

    CEngine* engine = nullptr;  // first field: the engine object
    CPolyRenderer() = default;
    virtual ~CPolyRenderer() { FreeTextureSet(); }
    CPolyRenderer(const CPolyRenderer&) = delete;
    CPolyRenderer& operator=(const CPolyRenderer&) = delete;

    void SetTarget(u16* frameBuffer) { m_target = frameBuffer; }
    u16* GetTarget() const { return m_target; }
    // Frees the texture-set file and the textures.
    void FreeTextureSet();
    // Takes the texture-set file (size bytes from the engine heap, freed with
    // the set) and decodes its textures from the package. Null loads nothing.
    // False when the file does not hold what it declares: nothing is kept.
    // Parts that name a missing texture, hold too many vertices or a polygon
    // list that overruns the part are left out.
    bool LoadTextureSet(u8* data, u32 size);
    bool HasModel() const { return m_partCount > 0; }
    int PartCount() const { return m_partCount; }
    int TextureCount() const { return m_textureCount; }
    CImage* Texture(int i) const { return i >= 0 && i < m_textureCount ? m_textures[i] : nullptr; }
    // Decodes an 8-bit BMP of size bytes into image (owned pixels and a
    // 256-colour palette at the engine's depth); false, image untouched, when
    // it is not one this reader takes or does not fit its bytes.
    bool DecodeBmp(const u8* data, u32 size, CImage* image) const;
    // The named BMP from the package; a missing or bad file leaves it empty.
    bool DecodeBmpTexture(const char* name, CImage* image) const;

    // Draws every part whose selector matches the engine's model selector and
    // whose camera box holds the camera.
    void DrawModel(i32 cameraX, i32 cameraY);
    // A world vertex seen from the camera: r = 65536 / z from the reciprocal
    // table, x and y scaled by r / 256 about the frame centre. False for a
    // depth outside 1..4095 (no reciprocal for it).
    static bool Project(i32 x, i32 y, i32 z, i32 cameraX, i32 cameraY, SPolyVertex* out);

    // Turns four corners that all start at the centre by `angle` (256 steps a
    // turn) with half extents hw and hh: corner 0 goes to the top right,
    // 1 top left, 2 bottom left, 3 bottom right (at angle 0).
    static void RotateQuad(SPolyVertex* v, i32 angle, i32 halfWidth, i32 halfHeight);
    // Texture gradients per pixel (16.16) from the first three vertices;
    // false for a degenerate triangle.
    static bool TexGradients(const SPolyVertex* v, i32* dudx, i32* dvdx);
    static i32 OutcodeX(i32 x) { return x < kClipLeft ? kLeftOf : x >= kClipRight + 1 ? kRightOf : 0; }
    static i32 OutcodeY(i32 y) { return y < kClipTop ? kAbove : y >= kClipBottom + 1 ? kBelow : 0; }
    static void SetOutcode(SPolyVertex* v) { v->outcode = OutcodeX(v->x) | OutcodeY(v->y); }
    // Clips a polygon of n (<= 11) whole-pixel vertices, u and v interpolated,
    // against the box; returns the vertex count written to out (room for
    // kMaxClipVertices). An edge spanning up to 1024 pixels along the cut
    // axis is cut through the reciprocal table, a longer one exactly (its
    // true crossing floored, the same from either end). An edge to be cut may
    // span -4096..4095 pixels, as far as the table reaches; a polygon with a
    // longer one gives 0 (not drawn).
    static int ClipTextured(const SPolyVertex* in, int n, SPolyVertex* out);
    // As ClipTextured with u and v left alone.
    static int ClipFlat(const SPolyVertex* in, int n, SPolyVertex* out);
    // True when the first three vertices wind the way front faces do.
    static bool FrontFacing(const SPolyVertex* v);
    // Fills a convex polygon given in 16.16 with one colour.
    void FillFlat(const SPolyVertex* v, int n, u16 colour);
    // Fills a convex polygon given in 16.16 with the image's texels (index 0
    // transparent): mode 0 through its palette (hit flash included), mode 1
    // as a shadow, any other mode nothing.
    void FillTextured(const SPolyVertex* v, int n, i32 dudx, i32 dvdx, CImage* image, int mode);

private:
    // A model part as checked at load: its header fields and where its
    // vertices and polygons lie in the file data.
    struct SPart
    {
        u32 selector = 0;
        i16 minX = 0, minY = 0, maxX = 0, maxY = 0;
        u16 vertexCount = 0;
        u16 polygonCount = 0;
        const u8* vertices = nullptr;
        const u8* polygons = nullptr;  // the first polygon
        const u8* end = nullptr;       // the end of the part
    };

    u8 Depth() const;
    bool LoadTextures(CByteCursor& c);
    bool LoadParts(CByteCursor& c);
    int CheckPart(const u8* start, u32 size, SPart* part) const;
    void DrawPart(const SPart& part, i32 cameraX, i32 cameraY);
    void DrawPolygon(const SPolyVertex* projected, int vertexCount, const u8* polygon);

    u8* m_data = nullptr;  // the texture-set file, owned
    int m_textureCount = 0;
    CImage** m_textures = nullptr;
    int m_partCount = 0;
    SPart* m_parts = nullptr;
    u16* m_target = nullptr;
    SPolyVertex m_projected[kMaxPartVertices];
};
