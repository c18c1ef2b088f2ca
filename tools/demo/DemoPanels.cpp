#include "tools/demo/DemoPanels.h"

#include "tools/demo/DemoScene.h"
#include "tools/demo/DemoStrings.h"
#include "tools/writers/GraphicsWriters.h"

std::vector<SPanelDesc> DemoPanels()
{
    SPanelDesc score;
    score.id = kDemoScorePanel;
    score.flags = 0x08 | 0x20 | 0x02;  // text, digits in cells, right edge at x
    score.x = 296;
    score.y = 4;
    score.fontIndex = 1;

    SPanelDesc label;
    label.id = kDemoLabelPanel;
    label.flags = 0x08 | 0x10;  // text, blinking, centred
    label.blinkPeriod = 12;
    label.x = 152;
    label.y = 160;
    label.stringIndex = kDemoPause;

    // The fireball burning out: frame 0 the fullest, so the gauge runs down.
    SPanelDesc gauge;
    gauge.id = kDemoGaugePanel;
    gauge.flags = 0x04;
    gauge.x = 12;
    gauge.y = 320;
    gauge.sprite = SpriteRecordBytes(kDemoFireball, 0x40, kDemoExplosionBank);

    SPanelDesc lives;
    lives.id = kDemoLivesPanel;
    lives.flags = 0x04 | 0x08 | 0x40 | 0x01;  // sprite, text left of it, flies in
    lives.x = 16;
    lives.y = 12;
    lives.textDx = 12;
    lives.textDy = -4;
    lives.pathId = 0;  // the game's straight pass, ending at the icon's place
    lives.sprite = SpriteRecordBytes(kDemoChunk, 0x40, kDemoExplosionBank);
    return {score, label, gauge, lives};
}
