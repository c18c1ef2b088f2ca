// The level object of a game-play scene: reads the level header and its
// background layers, fills the object list from the level's object records,
// clears the world of enemies when the level ends and answers the kill
// percentage the level requires.
//
// Level file "%s.lvl%03d.dat" (little-endian, offsets from its first byte):
//   0, 4, 8, 12  i32 x4  play area left, top, right, bottom (24.8, held
//                        within +-kMaxEdge)
//   16           u32     a term of the enemies' fire period (fireTerm)
//   20, 22       i16 x2  the base's shadow offset x, y (pixels)
//   24           4 bytes not read
//   28, 32       i32 x2  player start x, y (pixels)
//   36           u16     header flags; 38 u16 a value carried for its readers
//   40, 41       u8 x2   the actors' layer (above 8: 7), the shadow switch
//   42           u16 x3  required kill percentage by game length 0, 1, 2
//   48           u32     shadow scale
//   52           u8      model depth (past 8, 0xFF among them: no model); 53 one byte not read
//   54, 56, 58   u16 x3  star points, transition value, banner time
//   60           u16 x8  briefing string ids
//   76           two sprite records (the score stars)
//   then, at the next multiple of 4: u32 record count N, N u32 record
//   offsets; a record is u16 type, u16 template id, 2 bytes not read, then
//   the type's data (LevelObjects.h).
// Layer file "%s.lls%03d.dat": a record file of layer records, one layer each.
#pragma once

#include "engine/ByteStream.h"
#include "scene/CLevelBase.h"

class CPlayerShip;
class CGameObject;
class CGameScreen;
class CPlainRecordFile;

class CGameLevel : public CLevelBase
{
public:
    static constexpr int kBriefingTexts = 8;
    static constexpr u32 kHeaderBytes = 76;    // the fixed fields before the sprite records
    static constexpr i32 kViewWidth = 288;     // pixels of the play view the camera scrolls over
    static constexpr u16 kMaxDrawDepth = 8;    // layers draw at depths 0..8
    static constexpr i32 kOddLevelMusic = 43;  // module position of an odd level's tune
    // Player starts lie within +-kMaxStart pixels: the ship's 24.8 position
    // holds them with the scene's signed 16-bit offset added.
    static constexpr i32 kMaxStart = 1 << 22;
    // The play area's edges (24.8) are held within +-kMaxEdge (8,323,072
    // pixels): what is done with an edge (the ship's right edge less one
    // unit, the pick-ups' 16-pixel margin, the camera's view and margin)
    // then stays within 32 bits. The band cut off holds every edge whose
    // arithmetic overflowed or wrapped; an edge in it counts only for what
    // stands over 8 million pixels out, nearly twice as far as any start.
    static constexpr i32 kMaxEdge = 0x7F000000;
    // An area's radius (pixels) is held within the reciprocal table's reach.
    static constexpr i16 kMaxAreaRadius = 4095;
    enum HeaderFlag : u16
    {
        kEndsAtTop = 0x01,  // the level ends when the ship passes the play area's top
    };

    CGameLevel(CEngine* engine, int arg);
    // Deletes the layer file, then the base's lists.
    ~CGameLevel() override;

    // Reads the header, the object table and the layer file. Data that does
    // not hold what it promises (see loadFailed) refuses the whole level.
    void Load(u8* data, u32 size, int number, const char* prefix) override;
    // The ship first, then one object per record in table order, the banner
    // last. A level that failed to load places no records.
    void SpawnObjects(int number) override;
    void UpdateLists() override {}
    // Ends every enemy, shot, star, bonus, explosion and flash and the
    // layers that scroll apart from the main one.
    void ClearEnemies();
    // The required percentage of the game-length option (101); 0 outside 0..2.
    int GetRequiredPercent() const;
    // The layer shadows of the level's actors go to: the one below theirs.
    u8 ShadowLayer() const;
    // The camera's 8.8 ratio for a main layer of the given width: 0 when
    // the layer is no wider than the view (nothing to scroll over).
    static i32 ScrollRatioFor(u16 mainWidth);
    u32 ObjectCount() const { return m_objectCount; }

    u16 headerFlags = 0;
    i32 scrollRatio = 0;  // 8.8: camera x = (ship x * ratio) >> 8 + 144 px
    i32 startX = 0, startY = 0;
    u16 headerValue38 = 0;
    u8 actorLayer = 0;  // header byte 40: the layer of the level's actors (0..8, CDrawQueue::BoundLayer)
    u8 hasShadows = 0;  // header byte 41
    u16 requiredPercent[3] = {};
    u32 shadowScale = 0;  // header value 48
    u8 modelDepth = 0;    // header byte 52: the depth the model draws after (past 8: none)
    u16 starPoints = 0;
    u32 fireTerm = 0;  // header value 16
    u16 transitionValue = 0;
    u16 bannerTime = 0;
    u32 humansPlaced = 0;
    u32 starsReleased = 0;  // every score star made in the level counts itself
    u16 briefingIds[kBriefingTexts] = {};
    const char* briefing[kBriefingTexts] = {};
    CPlayerShip* playerShip = nullptr;  // made by SpawnObjects; owned by the object list
    CGameObject* banner = nullptr;      // the level banner, made last by SpawnObjects
    CByteCursor starSprite[2];          // the two star sprite records of the header

private:
    bool ReadHeader(CByteCursor c);
    bool ReadObjectTable(CByteCursor c);
    void ResolveBriefing();
    void LoadLayers(int number, const char* prefix);
    void SpawnShip(CGameScreen* screen);
    void SpawnRecord(CGameScreen* screen, u32 i);
    void FillArea(CGameScreen* screen, CByteCursor record, CByteCursor templ);
    void SpawnBanner(CGameScreen* screen, int number);
    void StartTransition(int a, int b, int c, int d, int e, int f);

    const u8* m_data = nullptr;
    u32 m_size = 0;
    u32 m_objectCount = 0;
    const u8* m_objectTable = nullptr;  // u32 offsets into m_data
    CPlainRecordFile* m_layerFile = nullptr;
};
