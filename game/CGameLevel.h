// The level object of a game-play scene: reads the level header and its
// background layers, fills the object list from the level's object records,
// clears the world of enemies when the level ends and answers the kill
// percentage the level requires.
#pragma once

#include "engine/ByteStream.h"
#include "scene/CLevelBase.h"

class CPlayerShip;
class CLevelBanner;
class CPlainRecordFile;

class CGameLevel : public CLevelBase
{
public:
    static constexpr int kBriefingTexts = 8;
    enum HeaderFlag : u16
    {
        kEndsAtTop = 0x01,  // the level ends when the ship passes the play area's top
    };

    CGameLevel(CEngine* engine, int arg);
    ~CGameLevel() override;

    void Load(u8* data, u32 size, int number, const char* prefix) override;
    void SpawnObjects(int number) override;
    void UpdateLists() override {}
    void ClearEnemies();
    int GetRequiredPercent() const;

    u16 headerFlags = 0;
    i32 scrollRatio = 0;  // 8.8: camera x = (ship x * ratio) >> 8 + 144 px
    i32 startX = 0, startY = 0;
    u16 headerValue38 = 0;
    u8 actorLayer = 0;  // header byte 40: the layer of the level's actors
    u8 hasShadows = 0;  // header byte 41
    u16 requiredPercent[3] = {};
    u32 shadowScale = 0;  // header value 48
    u16 starPoints = 0;
    u32 fireTerm = 0;  // header value 16
    u16 transitionValue = 0;
    u16 bannerTime = 0;
    u32 humansPlaced = 0;
    const char* briefing[kBriefingTexts] = {};
    CPlayerShip* playerShip = nullptr;  // made by SpawnObjects; owned by the object list
    CLevelBanner* banner = nullptr;     // made last by SpawnObjects
    CByteCursor starSprite[2];          // the two star sprite records of the header
};
