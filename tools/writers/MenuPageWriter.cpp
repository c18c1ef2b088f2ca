/*
 * Serializes a menu page file and the scene's ".npp" and ".nps" files through CByteWriter, field
 * by field in the order the header gives. After the record count, the page writer reserves one
 * zeroed u32 slot per object. It then patches each slot with the offset its record lands at, so
 * every offset counts from the file start. The scene writer emits exactly 256 entries per palette,
 * cutting longer vectors and zero-filling shorter ones.
 */
#include "tools/writers/MenuPageWriter.h"

#include "tools/writers/ByteWriter.h"

std::vector<u8> MenuPageFileBytes(const SMenuPageDesc& page)
{
    CByteWriter w;
    for (const SKeyActionDesc& action : page.actions)
        w.Bytes(KeyActionBytes(action));
    w.U32(page.autoAdvance).U8(page.effect);
    for (const u8 b : page.padding)
        w.U8(b);
    w.U32(page.animStart).S16(page.shadowX).S16(page.shadowY).U32(page.pageId);
    for (const u8 colour : page.colours)
        w.U8(colour);
    for (const u32 v : page.playArea)
        w.U32(v);
    w.U32(page.effectParam).U32(static_cast<u32>(page.objects.size()));
    const size_t table = w.Size();
    w.Zeros(4 * page.objects.size());
    for (size_t i = 0; i < page.objects.size(); ++i)
    {
        // With two objects and the table at 100, the first record starts at 108, so slot 100 gets
        // 108.
        w.PatchU32(table + 4 * i, static_cast<u32>(w.Size()));
        const SMenuObjectDesc& obj = page.objects[i];
        w.Bytes(MenuObjectRecordBytes(obj.lead, obj.type, obj.body));
    }
    return w.Take();
}

std::vector<u8> MenuSceneNppBytes(const SMenuSceneDesc& scene)
{
    CByteWriter w;
    w.Bytes(scene.head, sizeof scene.head);
    for (const u16 v : scene.sceneValues)
        w.U16(v);
    for (size_t i = 0; i < 256; ++i)
        w.U16(i < scene.paletteA.size() ? scene.paletteA[i] : 0);
    for (size_t i = 0; i < 256; ++i)
        w.U16(i < scene.paletteB.size() ? scene.paletteB[i] : 0);
    for (const u16 id : scene.menuPages)
        w.U16(id);
    w.U32(scene.unused).U32(static_cast<u32>(scene.pageIds.size()));
    for (const u32 id : scene.pageIds)
        w.U32(id);
    return w.Take();
}

std::vector<u8> MenuSceneNpsBytes(u32 head, u32 unused)
{
    CByteWriter w;
    w.U32(head).U32(unused);
    return w.Take();
}
