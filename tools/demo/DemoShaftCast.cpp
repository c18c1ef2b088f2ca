#include "tools/demo/DemoShaftCast.h"

#include "tools/demo/DemoArt.h"
#include "tools/demo/DemoShaft.h"
#include "tools/writers/EnemyWriters.h"

namespace
{
using namespace DemoArt;

// A saucer drone from above: a grey hull with a pale green rim, a teal dome
// in the middle and green running lights round the edge; its box is the
// size level 1's fighter has.
SFrameSetDesc DroneArt()
{
    CFrame f(16, 16);
    f.Disc(16, 16, 7, kHullDark);
    f.Disc(16, 16, 6, kPale);
    f.Disc(16, 16, 5, kHull);
    f.Disc(16, 16, 3, kCanopyShade);
    f.Disc(14, 14, 1, kCanopy);  // the dome's glint
    for (const int c : {2, 13})
    {
        f.Put(c, 7, kGreen);
        f.Put(c, 8, kGreen);
        f.Put(7, c, kGreen);
        f.Put(8, c, kGreen);
    }
    f.Rect(7, 14, 8, 15, kEngine);  // the thruster under its nose
    return BoxedFrameSet(16, 16, {f});
}

// A turret's mount bolted to a girder: a dark plate with yellow hazard
// corners and a round socket for the laser; and its wreck, scorched metal.
SFrameSetDesc TurretMount()
{
    CFrame mount(16, 16), wreck(16, 16);
    mount.Rect(1, 2, 14, 13, kHullDark);
    mount.Rect(2, 3, 13, 12, kHull);
    mount.Rect(2, 3, 13, 3, kHullLight);
    for (const int x : {1, 13})
        for (const int y : {2, 12})
            mount.Rect(x, y, x + 1, y + 1, kHot);
    mount.Disc(16, 16, 4, kHullDark);
    mount.Disc(16, 16, 2, kCanopyShade);
    wreck.Rect(1, 3, 14, 12, kHullDark);
    wreck.Disc(14, 16, 4, kSmoke);
    wreck.Put(5, 6, kFlame);
    wreck.Put(11, 10, kFlame);
    wreck.Put(13, 3, kHot);
    return BoxedFrameSet(16, 16, {mount, wreck});
}

// A laser barrel pointing up from its socket, a cyan lens at the muzzle.
SFrameSetDesc Laser()
{
    CFrame f(16, 16);
    f.Disc(16, 16, 3, kHullLight);
    f.Rect(7, 2, 8, 7, kHull);
    f.Rect(6, 3, 6, 5, kHullDark);  // cooling fins
    f.Rect(9, 3, 9, 5, kHullDark);
    f.Rect(7, 0, 8, 1, kCanopy);
    return BoxedFrameSet(16, 16, {f});
}

// A miner in a yellow space suit with a white helmet and a cyan visor,
// waving one arm then the other, then fallen; the box is wider than the
// miner, so a pass close by picks up.
SFrameSetDesc Miner()
{
    std::vector<CFrame> frames;
    for (int wave = 0; wave < 2; ++wave)
    {
        CFrame f(8, 8);
        f.Rect(3, 0, 4, 1, kWhite);    // helmet
        f.Put(4, 1, kCanopy);          // visor
        f.Rect(2, 2, 5, 5, kHot);      // suit
        f.Put(5, 3, kHullLight);       // air pack
        f.Put(wave ? 1 : 6, 1, kHot);  // the raised arm
        f.Put(wave ? 6 : 1, 4, kHot);
        f.Put(2, 6, kHullDark);  // boots
        f.Put(5, 6, kHullDark);
        frames.push_back(f);
    }
    CFrame fallen(8, 8);
    fallen.Rect(2, 4, 6, 5, kHot);
    fallen.Rect(0, 4, 1, 5, kWhite);
    fallen.Put(1, 5, kCanopy);
    frames.push_back(fallen);
    return BoxedFrameSet(8, 8, frames, 8);
}

std::vector<u8> Wave(u16 bonus, u16 path)
{
    SWaveTemplateDesc w;
    w.bonusFlag = 1;
    w.bonusId = bonus;
    w.shipTemplate = kDemoShaftDroneShip;
    w.trajectory = path;
    w.count = 5;
    w.interval = 12;
    w.activation = 24;
    w.scrollFlag = 1;
    w.waveScore = 500;
    return WaveTemplateBytes(w);
}

std::vector<u8> Turret(u16 bonus)
{
    SGroundTargetDesc t;
    t.weaponKind = 4;         // aimed pellets
    t.trajectoryId = 0xFFFF;  // bolted down
    t.fireRateTerm = 10;
    t.bonusFlag = 1;
    t.bonusId = bonus;
    t.baseFireRate = 0x0A00;
    t.starCount = 2;
    t.hitPoints = 12;
    t.explosionId = 1;
    t.activation = 16;
    t.gunDistance = 8;
    t.score = 300;
    t.driftRandomness = 0x40;
    t.driftMax = 0x100;
    t.smokeInterval = 12;
    t.body = Still(kDemoShaftTurret, 0);  // its hit box too
    t.turret = Still(kDemoShaftLaser, 0);
    t.wreck = Still(kDemoShaftTurret, 1);
    t.smoke = Playing(kDemoPuff, 3, 0, 2);
    return GroundTargetTemplateBytes(t);
}

std::vector<u8> MinerTemplate()
{
    SHumanDesc human;
    human.trajectoryId = kDemoShaftMinerRoutePath;
    human.speed = 0x20;     // an eighth of a pixel a frame: a shuffle in boots, and tight turns
    human.hitPoints = 200;  // bolts meant for the turrets must not end the walk
    human.explosionId = 0;
    human.activation = 16;
    human.rescueScore = 1000;
    human.killScore = -500;
    human.walking = Playing(kDemoShaftMiner, 10, 0, 1);
    human.dead = Still(kDemoShaftMiner, 2);
    return HumanTemplateBytes(human);
}
}  // namespace

std::vector<STrajDesc> DemoShaftPaths()
{
    return {TwoLaneWalk(-20, 0, 160)};  // along the girder, at an eighth of a pixel a frame
}

std::vector<SFrameSetDesc> DemoShaftFrames()
{
    return {DroneArt(), TurretMount(), Laser(), Miner()};
}

std::vector<SShipTemplateDesc> DemoShaftShips()
{
    return {WaveFighter(Still(kDemoShaftDrone, 0), 100, 0x0600, 0x1C0, 0x600)};
}

std::vector<std::vector<u8>> DemoShaftTemplates()
{
    std::vector<std::vector<u8>> t;
    t.push_back(Wave(kDemoTownLasersBonus, kDemoTownDiveLeftPath));
    t.push_back(Wave(kDemoTownTwinLasersBonus, kDemoTownDiveRightPath));
    t.push_back(Wave(kDemoTownSpreadBonus, kDemoTownDiveLeftPath));
    t.push_back(Turret(kDemoTownMissilesBonus));
    t.push_back(Turret(kDemoTownWaveBonus));
    t.push_back(MinerTemplate());
    return t;
}

SDemoPart DemoShaftCastPart()
{
    SDemoPart part;
    part.frameSets = DemoShaftFrames();
    part.ships = DemoShaftShips();
    part.templates = DemoShaftTemplates();
    part.paths = DemoShaftPaths();
    return part;
}
