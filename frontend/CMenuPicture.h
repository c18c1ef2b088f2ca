// The picture (record type 98): an 8-bit picture with its own palette of 256
// RGB565 colours, copied straight into the frame buffer centred on the
// control's place while the object list draws (before the layered drawing),
// clipped to the visible area. Every pixel is written; no state colour
// tints it.
//
// Record (little-endian): 1 byte not read, u8 draw layer (not used), i16 x,
// i16 y (pixels, the picture's centre), the common control record, zero
// bytes up to a multiple of 4 counted from the start of the page file, u32
// width, u32 height, zero bytes up to a multiple of 4, the package file's
// name and its zero, zero bytes up to a multiple of 4.
//
// Picture file: u32 width, u32 height, 256 u16 colours, then width x height
// palette indices row by row; its width and height replace the record's.
#pragma once

#include "frontend/CMenuControl.h"
#include "scene/ObjectTypes.h"

class CMenuPicture : public CMenuControl
{
public:
    static constexpr u32 kPaletteColours = 256;
    static constexpr u32 kPaletteOffset = 8;
    static constexpr u32 kPixelsOffset = kPaletteOffset + 2 * kPaletteColours;  // 520
    static constexpr u32 kMaxNameBytes = 255;
    static constexpr i32 kMargin = 8;  // the frame buffer's margin round the visible area

    explicit CMenuPicture(CEngine* engine) : CMenuControl(engine) {}
    ~CMenuPicture() override;
    CMenuPicture(const CMenuPicture&) = delete;
    CMenuPicture& operator=(const CMenuPicture&) = delete;

    // Reads the record and, when it names a file, the picture; returns the
    // cursor behind the name's padding. A file that is missing or does not
    // hold the pixels its head announces leaves the control without a
    // picture (it then draws nothing).
    CByteCursor Load(CByteCursor c, CMenuControlHost* host) override;
    void Draw() override;
    i32 GetType() const override { return kObjectMenuPicture; }

    // Whether a picture file image of size bytes holds its head, palette and
    // every pixel its head announces (and at least one).
    static bool IsPictureFile(const u8* data, u32 size);

    u8 Layer() const { return m_layer; }
    i32 X() const { return m_x; }  // pixels
    i32 Y() const { return m_y; }
    u32 Width() const { return m_width; }
    u32 Height() const { return m_height; }
    const char* FileName() const { return m_name; }
    bool HasPicture() const { return m_data != nullptr; }
    // Colour i of the picture's palette (0 without a picture).
    u16 PaletteColour(u32 i) const;

private:
    void LoadFile();
    void FreePicture();

    u8 m_layer = 0;
    i32 m_x = 0, m_y = 0;
    u8* m_data = nullptr;  // the file, owned (EngineFreeEx, system heap flag clear)
    u32 m_width = 0, m_height = 0;
    char m_name[kMaxNameBytes + 1] = {};
};
