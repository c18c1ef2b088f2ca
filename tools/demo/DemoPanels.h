// The demo's own panels of "panels.dat".
#pragma once

#include "tools/writers/PanelWriter.h"

#include <vector>

// Panel ids of the demo's "panels.dat"; ids 0-8 are the head-up display's
// (DemoHud.h).
enum EDemoPanelId : u32
{
    kDemoScorePanel = 21,  // a score box: digits in cells, right-aligned
    kDemoLabelPanel = 22,  // a blinking label ("Pause")
    kDemoGaugePanel = 23,  // a gauge: the fireball's frames as its steps
    kDemoLivesPanel = 24,  // an icon that flies in along a menu path
};
// A few panels of our own: the demo fonts (0 small, 1 large), the game
// strings and the explosion bank's frame sets.
std::vector<SPanelDesc> DemoPanels();
