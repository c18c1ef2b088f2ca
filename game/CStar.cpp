/*
 * A collectible star: each one made counts as released on the level, and a star that is not the
 * first takes a random burst of movement that slows by kBurstSlowing a frame. Update enters its
 * contact box, ends the star once it has left the view and otherwise moves it. Draw shifts both
 * sprites by the depth offset, and a collision collects it once for the level's star points.
 */
#include "game/CStar.h"

#include "audio/GameSound.h"
#include "engine/FixedOps.h"
#include "game/CPlayerShip.h"
#include "game/GameWorld.h"
#include "graphics/CSprite.h"
#include "scene/CObjectList.h"

namespace
{
constexpr u32 kCountdownMask = 0x1F;
constexpr u32 kHeadingMask = 0x3FFF;
constexpr u32 kHeadingBias = 0x2100;
constexpr u32 kSpeedMask = 0xFF;
constexpr u32 kStarPriority = 2;
}  // namespace

CStar::CStar(u8 layer, CEngine* engine, i32 x, i32 y, i32 z, i32 vy, bool first)
    : CGameObject(engine), m_layer(layer)
{
    body.owner = this;
    box.body = &body;
    if (CGameLevel* level = GameLevelOf(engine))
    {
        ++level->starsReleased;  // the results show how many of them were collected
        for (int i = 0; i < 2; ++i)
        {
            CByteCursor record = level->starSprite[i];
            if (record.pos)
                m_sprites[i].Make(engine, record);
        }
    }
    body.x = x;
    body.y = y;
    body.auxA = z;
    body.vx = 0;
    body.vy = vy;
    if (!first)
    {
        // The burst runs kBurstFrames plus a random 0 to 31 frames.
        burstCountdown = static_cast<u8>((engine->Random() & kCountdownMask) + kBurstFrames);
        // A random 14-bit heading less the bias, held in 16 bits, so it can come out negative.
        body.auxC = static_cast<i16>(static_cast<u16>((engine->Random() & kHeadingMask) - kHeadingBias));
        burstSpeed = static_cast<i32>((engine->Random() & kSpeedMask) + kBurstBase);
    }
    m_perspective.SetDepth(z);
    if (m_sprites[0].sprite)
        m_sprites[0].sprite->GetDirection(&body.halfX, &body.halfY);
}

CStar::~CStar()
{
    m_sprites[0].Free();
    m_sprites[1].Free();
}

void CStar::Update()
{
    if (CObjectList* list = m_engine->GetObjectList())
        list->AddContactBox(&box);
    // Ending returns at once, so an ended star neither moves nor steps its burst.
    if (HasLeft(ViewTop(m_engine), body.y))
    {
        EndActor(this);
        return;
    }
    if (burstCountdown)
    {
        // On the frame the count reaches 0 the star stays where it is.
        if (--burstCountdown == 0)
        {
            // The burst is over: the star rests from this frame on.
            body.vx = body.vy = 0;
            return;
        }
        HeadingVelocity(body.auxC, burstSpeed, &body.vx, &body.vy);
        // The speed drops only while a whole step remains, so it never goes below zero.
        if (burstSpeed >= kBurstSlowing)
            burstSpeed -= kBurstSlowing;
    }
    body.x = WrapAdd(body.x, body.vx);
    body.y = WrapAdd(body.y, body.vy);
}

// The depth offset whatever the depth: at z = 0 it is 0 as well.
void CStar::Draw()
{
    const i32 px = Sar(body.x, 8), py = Sar(body.y, 8);
    DepthOffsetOf(m_engine, m_perspective, px, py, &m_offsetX, &m_offsetY);
    body.offsetX = Shl(m_offsetX, 8);
    body.offsetY = Shl(m_offsetY, 8);
    // Sprite 1 is queued before sprite 0.
    const int order[2] = {1, 0};
    for (const int i : order)
    {
        // The second sprite is a detail the low-detail setting leaves out.
        if (i == 1 && m_engine->explosionDetail == 0)
            continue;
        if (!m_sprites[i].sprite)
            continue;
        m_sprites[i].Step();
        m_sprites[i].sprite->Draw(m_layer, px + m_offsetX, py + m_offsetY, CImage::kDrawNormal);
    }
}

void CStar::OnCollide(const CHitBox* other)
{
    (void)other;
    // The flag keeps a second contact before the star leaves the list from scoring again.
    if (m_collected)
        return;
    m_collected = 1;
    EndActor(this);
    if (CPlayerShip* ship = PlayerShipOf(m_engine))
    {
        const CGameLevel* level = GameLevelOf(m_engine);
        ship->AddScore(level ? level->starPoints : 0);
    }
    PlayGameSound(m_engine, kSoundStar, kStarPriority);
}
