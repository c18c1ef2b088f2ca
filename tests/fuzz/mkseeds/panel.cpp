// DIR/panel/: a control byte (bit 6 no fonts, bit 5 no paths, the rest the
// gauge and grid), then "panels.dat" (also read whole as one panel record).
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/demo/DemoPanels.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/PanelWriter.h"

void PanelSeeds(CSeedFolder& out)
{
    const std::vector<u32> loop = {0x00020000, 0x00020100, 0x40000003, 0x83000000};
    out.Put("demo", Cat({0x13}, PanelFile(DemoPanels())));
    SPanelDesc moving;
    moving.id = 5;
    moving.flags = 4 | 8 | 0x40 | 0x10;
    moving.blinkPeriod = 3;
    moving.x = 20;
    moving.y = 30;
    moving.pathId = 1;
    moving.sprite = SpriteRecordBytes(1, 0, 0, &loop);
    SPanelDesc cells;
    cells.id = 6;
    cells.flags = 8 | 0x20 | 0x80 | 2;
    cells.textDx = -4;
    moving.fontIndex = 0;
    out.Put("moving", Cat({0x8D}, PanelFile({moving, cells})));
    out.Put("record", Cat({0x26}, PanelRecordBytes(moving)));
    Bytes cut = PanelFile({moving});
    cut.resize(cut.size() - 8);
    out.Put("cut", Cat({0x40}, cut));
}
