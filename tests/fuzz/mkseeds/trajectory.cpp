// DIR/trajectory/: trajectory files (a straight line; a relative looping
// chain; a path with no curves; one with stray low count bits), and a bare
// path record, which the target also reads whole as one path.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/TrajectoryWriter.h"

void TrajectorySeeds(CSeedFolder& out)
{
    STrajDesc line;
    line.curves.push_back(TrajCurve({0, 0, 1}, {10, 0}, {20, 0}, {30, 0, 2}, 12));
    STrajDesc chain;
    chain.relative = true;
    chain.loop = true;
    chain.restart = 1;
    chain.curves.push_back(TrajCurve({0, 0}, {40, -20}, {80, 20}, {120, 0, 1}, 30));
    chain.curves.push_back(TrajCurve({120, 0}, {140, 60}, {60, 90}, {0, 80}, 1));
    STrajCurveDesc slow = TrajCurve({0, 80}, {-30, 40}, {-30, 20}, {0, 0, 3}, 200);
    slow.weight = 5;
    chain.curves.push_back(slow);
    STrajDesc empty;
    STrajDesc odd = line;
    odd.countLowBits = 3;
    odd.curves[0].step = 0x7FFFFFFF;
    out.Put("line", TrajectoryFile({line}));
    out.Put("chain", TrajectoryFile({chain, line}));
    out.Put("empty", TrajectoryFile({empty, line}));
    out.Put("odd", TrajectoryFile({odd, chain}));
    out.Put("record", TrajectoryRecordBytes(chain));
}
