// A score star (object type 26): destroyed ground targets and vehicles release
// a handful in a short random burst; each one the player's ship touches adds
// the level's star points to the score.
#pragma once

#include "game/GroundRules.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"

class CStar : public CGameObject
{
public:
    static constexpr i32 kBurstBase = 384;  // 24.8 a frame, plus up to 255
    static constexpr i32 kBurstSlowing = 18;
    static constexpr u8 kBurstFrames = 35;  // plus up to 31

    // x, y 24.8; z the depth (8.8); vy the starting vertical speed. Unless
    // `first`, the star bursts away in a random direction for 35..66 frames.
    // The creator appends it to the object list.
    CStar(u8 layer, CEngine* engine, i32 x, i32 y, i32 z, i32 vy, bool first);
    ~CStar() override;

    void Update() override;
    void Draw() override;
    // Collected once: the first touch scores, a second in the same frame not.
    void OnCollide(const CHitBox* other) override;
    i32 GetType() const override { return kObjectStar; }
    CBody* GetBody() override { return &body; }

    u8 Layer() const { return m_layer; }
    bool Collected() const { return m_collected != 0; }
    const CSprite* Sprite(int i) const { return m_sprites[i].sprite; }
    i32 OffsetX() const { return m_offsetX; }
    i32 OffsetY() const { return m_offsetY; }

    CBody body;  // depth z in auxA, heading in auxC
    CHitBox box;
    u8 burstCountdown = 0;
    i32 burstSpeed = 0;

private:
    SAnimatedSprite m_sprites[2];  // the level's star sprites 1 and 2
    u8 m_layer;
    u8 m_collected = 0;
    SPerspective m_perspective;
    i32 m_offsetX = 0, m_offsetY = 0;
};
