/*
 * Builds the byte images of menu control records with CByteWriter, one function per record type,
 * each returning a fresh vector. Every control record nests the common record from
 * MenuControlRecordBytes, which nests ten key actions from KeyActionBytes, so record lengths vary
 * with the action types. The point, sprite, hiscore, key list and picture records start with the
 * head written by the local Head helper; labels and sliders write the same fields inline.
 * MenuObjectRecordBytes wraps a finished body with its lead and type.
 */
#include "tools/writers/MenuWriters.h"

#include "tools/writers/ByteWriter.h"

std::vector<u8> KeyActionBytes(const SKeyActionDesc& action)
{
    CByteWriter w;
    w.U16(action.type);
    // Sizes by type: type 0 gives 4 bytes with a zero word whatever param holds, 1 to 5 give 4, 6
    // and 7 give 16, and any other type gives 2.
    if (action.type == 0)
        w.U16(0);
    else if (action.type <= 5)
        w.U16(action.param);
    else if (action.type <= 7)
    {
        w.U16(action.param);
        for (const u32 arg : action.args)
            w.U32(arg);
    }
    return w.Take();
}

std::vector<u8> MenuControlRecordBytes(const SMenuControlDesc& control)
{
    // With all ten slots of type 0 the record is 8 + 40 + 4 + 8 = 60 bytes.
    CByteWriter w;
    w.U16(control.textId).U16(control.flags).U16(control.linkedId);
    w.U8(control.valueToSetId).U8(control.valueToSet);
    for (const SKeyActionDesc& slot : control.slots)
        w.Bytes(KeyActionBytes(slot));
    for (const u8 colour : control.colours)
        w.U8(colour);
    w.U16(control.boundId).U16(control.boundValue).U16(control.controlId).U16(control.reserved);
    return w.Take();
}

std::vector<u8> MenuLabelRecordBytes(const SMenuLabelDesc& label)
{
    CByteWriter w;
    w.U8(label.lead).U8(label.layer).S16(label.x).S16(label.y);
    w.Bytes(MenuControlRecordBytes(label.control));
    w.U16(label.trajectoryId).U16(label.animationDelay).U16(label.textFlags).U16(label.fontId);
    w.U32(label.unread).U16(label.blend).U16(label.unread2).U16(label.stringId);
    return w.Take();
}

std::vector<u8> MenuSliderRecordBytes(const SMenuSliderDesc& slider)
{
    CByteWriter w;
    w.U8(slider.lead).U8(slider.layer).S16(slider.x).S16(slider.y);
    w.Bytes(MenuControlRecordBytes(slider.control));
    w.U8(slider.sliderFlags).Bytes(slider.unread, sizeof slider.unread);
    w.Bytes(slider.sprite);
    return w.Take();
}

std::vector<u8> MenuObjectRecordBytes(u32 lead, u16 type, const std::vector<u8>& body)
{
    CByteWriter w;
    w.U32(lead).U16(type).Bytes(body);
    return w.Take();
}

namespace
{
void Head(CByteWriter& w, const SMenuControlHeadDesc& head)
{
    w.U8(head.lead).U8(head.layer).S16(head.x).S16(head.y);
    w.Bytes(MenuControlRecordBytes(head.control));
}
}  // namespace

std::vector<u8> MenuPointRecordBytes(const SMenuControlHeadDesc& point)
{
    CByteWriter w;
    Head(w, point);
    return w.Take();
}

std::vector<u8> MenuSpriteRecordBytes(const SMenuSpriteDesc& sprite)
{
    CByteWriter w;
    Head(w, sprite.head);
    w.U32(sprite.phaseStep).U16(sprite.pathId).S16(sprite.speed).U16(sprite.windowId).U16(sprite.windowDelay);
    w.U8(sprite.spriteFlags).Bytes(sprite.unread, sizeof sprite.unread).Bytes(sprite.sprite);
    return w.Take();
}

std::vector<u8> HiscoreTableRecordBytes(const SHiscoreTableDesc& table)
{
    CByteWriter w;
    Head(w, table.head);
    w.U16(table.unread).U16(table.fontId).U32(table.unread2).U16(table.columnWidth).S16(table.rowHeight);
    return w.Take();
}

std::vector<u8> KeyListRecordBytes(const SKeyListDesc& list)
{
    CByteWriter w;
    Head(w, list.head);
    w.U16(list.alignment).U16(list.fontId).S16(list.rowHeight);
    for (const u16 column : list.columns)
        w.U16(column);
    for (const u16 id : list.stringIds)
        w.U16(id);
    return w.Take();
}

// The padding counts from the page file's start: the writer pads as if its
// first byte stood at bodyOffset.
std::vector<u8> MenuPictureRecordBytes(const SMenuPictureDesc& picture)
{
    CByteWriter w;
    Head(w, picture.head);
    // Pads until the absolute page-file offset is a multiple of 4. bodyOffset is the record's
    // offset plus 6, for the lead and type that MenuObjectRecordBytes puts first. Example:
    // bodyOffset 200 and a 90-byte head give 290, so 2 zeros are added. After the two u32 the
    // offset is 300 and needs none. A 5-character name plus its zero reaches 306, so 2 more.
    const auto pad = [&] { w.Zeros((4 - (picture.bodyOffset + w.Size()) % 4) % 4); };
    pad();
    w.U32(picture.width).U32(picture.height);
    pad();
    w.CString(picture.fileName);
    pad();
    return w.Take();
}

std::vector<u8> MenuPictureFileBytes(u32 width, u32 height, const std::vector<u16>& palette,
                                     const std::vector<u8>& pixels)
{
    CByteWriter w;
    w.U32(width).U32(height);
    for (size_t i = 0; i < 256; ++i)
        w.U16(i < palette.size() ? palette[i] : 0);
    w.Bytes(pixels);
    return w.Take();
}
