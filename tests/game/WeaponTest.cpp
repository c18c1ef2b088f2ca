/*
 * Checks how weapon files are indexed and how CreateWeapon turns an indexed record into a weapon
 * whose level, fire timing, damage, shot speed and drop chance come from that record. Helpers
 * write records word by word with Put32 and wrap them in a file of size-prefixed blocks.
 * CWeaponRecords::Index then keeps pointers into those bytes, so each test keeps its file alive
 * while records and weapons are in use. CreateWeapon needs an engine with a heap and an indexed
 * kind. The test engine's object list supplies the frame count that CanFire measures intervals
 * against, and Frames advances it.
 */
#include "game/CWeapon.h"
#include "game/WeaponKinds.h"

#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "scene/CObjectList.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/WeaponWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

// An engine with an arena heap and an object list whose frame counter the
// tests advance one Update at a time.
class CWeaponEngine : public CEngine
{
public:
    CWeaponEngine()
    {
        // The heap is made first and not kept. The plain CEngine in BadKindsAndEnginesGiveNoWeapon
        // shows that CreateWeapon fails without one, and the list below is made through the engine
        // after it.
        new CHeap(this);
        m_list = new (this) CObjectList(this);
    }
    ~CWeaponEngine() override { delete m_list; }
    CObjectList* GetObjectList() const override { return m_list; }
    // Each Update is one frame on the list's counter, so Frames(n) moves FrameCount by n, which
    // the CanFire test relies on.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_list->Update();
    }

private:
    CObjectList* m_list = nullptr;
};

void PutRow(Bytes& b, std::initializer_list<u32> values)
{
    for (const u32 v : values)
        Put32(b, v);
}

// A kind-0 record laid out by hand: head (explosion id, five fire intervals,
// five damages), then the tail's speed row and four drop chances.
Bytes Kind0Record()
{
    // The head is 11 words (44 bytes) and the tail 9 words (36 bytes), 80 bytes in all, the size
    // the indexing test checks.
    Bytes r;
    Put32(r, 0x00012345);  // only the low 16 bits are the explosion id
    PutRow(r, {3, 5, 7, 9, 11});
    // The first damage word has bit 16 set, but damages read back as u16, so the tests expect 0x64
    // and only the low half-word counts.
    PutRow(r, {0x10064, 200, 300, 400, 500});
    PutRow(r, {0x100, 0x200, 0x300, 0x400, 0x500});
    // There are only four chances, for levels 0 to 3, so at level 4 the weapon answers 0.
    PutRow(r, {10, 20, 30, 40});
    return r;
}

// A file: the unused lead word, then each record behind its block size.
Bytes FileOf(const std::vector<Bytes>& records)
{
    Bytes f;
    Put32(f, 0xDEADBEEF);
    for (const Bytes& r : records)
    {
        // A block's size counts its own 4-byte field, so kind 0's 80-byte record gets 84 and an
        // empty record gets 4.
        Put32(f, static_cast<u32>(r.size() + 4));
        f.insert(f.end(), r.begin(), r.end());
    }
    return f;
}

// Kind 0's hand record, the other fourteen empty.
Bytes HandFile()
{
    // Each empty record still costs a 4-byte size field, so the file is 4 + 84 + 14 * 4 = 144
    // bytes.
    std::vector<Bytes> records(15);
    records[0] = Kind0Record();
    return FileOf(records);
}

struct SWeaponDeleter
{
    void operator()(CWeapon* w) const { delete w; }
};
using WeaponPtr = std::unique_ptr<CWeapon, SWeaponDeleter>;
}  // namespace

TEST(Weapon, IndexesTheBlocksOfAHandMadeFile)
{
    const Bytes file = HandFile();
    CWeaponRecords records;
    ASSERT_TRUE(records.Index(file.data(), file.size()));
    // Record 0 starts behind the lead word and its size field and is 80 bytes.
    EXPECT_EQ(records.record[0].pos, file.data() + 8);
    // The end is 8 + 80, the first byte after the record, where kind 1's size field lies.
    EXPECT_EQ(records.record[0].end, file.data() + 88);
    // Record 1 is empty: its block holds only its size field, at byte 88.
    EXPECT_EQ(records.record[1].pos, file.data() + 92);
    EXPECT_EQ(records.record[1].end, file.data() + 92);
    EXPECT_EQ(records.record[14].end, file.data() + file.size());
    // An empty record still counts, so Has is true for each of the 15 kinds.
    for (int kind = 0; kind < 15; ++kind)
        EXPECT_TRUE(records.Has(kind)) << kind;
}

TEST(Weapon, ReadsTheRecordHeadAndTailByHand)
{
    CWeaponEngine engine;
    const Bytes file = HandFile();
    CWeaponRecords records;
    ASSERT_TRUE(records.Index(file.data(), file.size()));
    // The arguments are, in order: no owner, layer 6, the engine, enemy flag 1, kind 0 and the
    // indexed records.
    WeaponPtr w(CreateWeapon(nullptr, 6, &engine, 1, 0, records));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->GetKind(), 0);
    // A freshly made weapon starts at level -1, while a default-constructed CWeapon starts at 0
    // (see the level test).
    EXPECT_EQ(w->GetLevel(), -1);
    EXPECT_EQ(w->GetLayer(), 6);
    EXPECT_TRUE(w->IsEnemy());
    EXPECT_EQ(w->GetBulletExplosion(), 0x2345);
    const i32 interval[5] = {3, 5, 7, 9, 11};
    const u16 damage[5] = {0x64, 200, 300, 400, 500};
    for (int level = 0; level < 5; ++level)
    {
        EXPECT_EQ(w->GetFireInterval(level), interval[level]);
        EXPECT_EQ(w->GetDamage(level), damage[level]);
    }
    // The record now stands at the tail, 44 bytes in.
    EXPECT_EQ(w->GetRecord().pos, file.data() + 8 + 44);
    EXPECT_EQ(w->GetShotSpeed(), 0x100);  // not owned: the level-0 speed
    for (int level = 0; level < 5; ++level)
    {
        w->SetLevel(level);
        // The speed row is 0x100 .. 0x500, so level L reads 0x100 * (L + 1), e.g. 0x300 at level
        // 2.
        EXPECT_EQ(w->GetShotSpeed(), 0x100 * (level + 1));
    }
}

TEST(Weapon, DamagedFilesKeepTheBlocksBeforeTheDamage)
{
    struct SCase
    {
        const char* name;
        Bytes file;
        int indexed;  // kinds indexed before the damage
    };
    Bytes oversized = HandFile();
    // Byte 4 is the first byte of kind 0's size field, so Index keeps no kind at all.
    oversized[4] = 0xFF;  // kind 0's block runs past the end
    Bytes zeroSize = HandFile();
    zeroSize[88] = 0;  // kind 1's block size 0 would name itself again
    Bytes threeSize = HandFile();
    threeSize[88] = 3;  // smaller than its own size field
    Bytes cut = HandFile();
    cut.resize(cut.size() - 4);  // kind 14's size field is missing
    // indexed counts the leading blocks kept: kind 0 survives damage to kind 1's size, and the cut
    // file keeps kinds 0 to 13.
    const SCase cases[] = {
        {"empty", {}, 0},           {"lead only", {0, 0, 0, 0}, 0}, {"oversized", oversized, 0},
        {"zero size", zeroSize, 1}, {"three size", threeSize, 1},   {"fourteen blocks", cut, 14},
    };
    CWeaponEngine engine;
    for (const SCase& c : cases)
    {
        CWeaponRecords records;
        // Every damaged file makes Index answer false, yet the blocks read before the damage stay
        // usable.
        EXPECT_FALSE(records.Index(c.file.data(), c.file.size())) << c.name;
        for (int kind = 0; kind < 15; ++kind)
        {
            EXPECT_EQ(records.Has(kind), kind < c.indexed) << c.name << " " << kind;
            WeaponPtr w(CreateWeapon(nullptr, 0, &engine, 0, kind, records));
            // CreateWeapon gives a weapon exactly for the kinds Has reports, so a partly indexed
            // file still serves its leading kinds.
            EXPECT_EQ(w != nullptr, kind < c.indexed) << c.name << " " << kind;
        }
    }
}

TEST(Weapon, RoundTripOfEveryKindWithDistinctValues)
{
    std::vector<SWeaponDesc> descs(15);
    for (int kind = 0; kind < 15; ++kind)
    {
        // Each kind starts from its own base; kind 2 uses 3000, giving explosion 3001, intervals
        // 3010..3014, damages 3020.., speeds 3030.. and chances 3040..3043, so a value read from
        // the wrong kind or slot shows.
        const u32 base = 1000 * (kind + 1);
        SWeaponDesc& d = descs[kind];
        d.bulletExplosion = base + 1;
        d.fill = base + 500;
        for (int i = 0; i < 5; ++i)
        {
            d.fireInterval[i] = base + 10 + i;
            d.damage[i] = base + 20 + i;
            d.speed[i] = base + 30 + i;
        }
        for (int i = 0; i < 4; ++i)
            d.chance[i] = base + 40 + i;
    }
    // Each kind's record is laid out by WeaponRecordBytes, whose layout differs by kind (see the
    // writer test).
    const Bytes file = WeaponFile(descs);
    CWeaponEngine engine;
    CWeaponRecords records;
    ASSERT_TRUE(records.Index(file.data(), file.size()));
    // Only the kinds marked here read a speed row; the others answer 0 for shot speed even though
    // the writer was given speeds.
    const bool hasSpeed[15] = {1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1};
    // Likewise, only these kinds read drop chances, and the rest answer 0.
    const bool droppable[15] = {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    for (int kind = 0; kind < 15; ++kind)
    {
        const u32 base = 1000 * (kind + 1);
        WeaponPtr w(CreateWeapon(nullptr, 0, &engine, 0, kind, records));
        ASSERT_TRUE(w) << kind;
        EXPECT_EQ(w->GetKind(), kind);
        EXPECT_EQ(w->GetBulletExplosion(), base + 1) << kind;
        for (int level = 0; level < 5; ++level)
        {
            w->SetLevel(level);
            EXPECT_EQ(w->GetFireInterval(level), static_cast<i32>(base + 10 + level)) << kind;
            EXPECT_EQ(w->GetDamage(level), base + 20 + level) << kind;
            EXPECT_EQ(w->GetShotSpeed(), hasSpeed[kind] ? static_cast<i32>(base + 30 + level) : 0) << kind;
            // There are four chances, so level 4 expects 0 even for droppable kinds.
            const u32 chance = level < 4 ? base + 40 + level : 0;
            EXPECT_EQ(w->GetDropChance(), droppable[kind] ? chance : 0) << kind << " " << level;
        }
    }
}

TEST(Weapon, CanFireWaitsTheIntervalOfTheLevel)
{
    CWeaponEngine engine;
    engine.Frames(100);  // the weapon counts from the frame it was made in
    const Bytes file = HandFile();
    CWeaponRecords records;
    ASSERT_TRUE(records.Index(file.data(), file.size()));
    const int interval[5] = {3, 5, 7, 9, 11};
    for (int level = -1; level < 5; ++level)
    {
        // Each level gets a new weapon, made at the current frame count, which grows by 26 each
        // pass, so each level counts afresh.
        WeaponPtr w(CreateWeapon(nullptr, 0, &engine, 0, 0, records));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->GetLastShotFrame(), engine.GetObjectList()->FrameCount());
        w->SetLevel(level);
        std::vector<int> fired;
        // A true CanFire must also restart the count: interval 3 is expected at 3, 6, ..., 24, not
        // on every frame from 3 on.
        for (int frame = 0; frame <= 25; ++frame)
        {
            if (w->CanFire())
                fired.push_back(frame);
            engine.Frames(1);
        }
        std::vector<int> expected;
        if (level >= 0)
            for (int f = interval[level]; f <= 25; f += interval[level])
                expected.push_back(f);
        EXPECT_EQ(fired, expected) << level;
    }
}

TEST(Weapon, IntervalsOfZeroAndBelowFireEveryFrame)
{
    CWeaponEngine engine;
    // The record has only a head of 44 bytes and no tail, yet CreateWeapon still accepts it.
    Bytes record;
    Put32(record, 0);
    PutRow(record, {0, 0xFFFFFFFF, 0x80000000, 1, 2});  // 0, -1, INT_MIN, 1, 2
    PutRow(record, {0, 0, 0, 0, 0});
    std::vector<Bytes> records(15);
    records[4] = record;
    const Bytes file = FileOf(records);
    CWeaponRecords index;
    ASSERT_TRUE(index.Index(file.data(), file.size()));
    WeaponPtr w(CreateWeapon(nullptr, 0, &engine, 0, 4, index));
    ASSERT_TRUE(w);
    for (int level : {0, 1, 2})
    {
        w->SetLevel(level);
        EXPECT_TRUE(w->CanFire()) << level;
        // A second call in the same frame still answers true, so these intervals never hold a shot
        // back.
        EXPECT_TRUE(w->CanFire()) << level;  // the same frame again
    }
    EXPECT_EQ(w->GetFireInterval(1), -1);
    EXPECT_EQ(w->GetFireInterval(2), INT32_MIN);
}

TEST(Weapon, DropChanceGrowsAndResetsPerLevel)
{
    CWeaponEngine engine;
    const Bytes file = HandFile();
    CWeaponRecords records;
    ASSERT_TRUE(records.Index(file.data(), file.size()));
    WeaponPtr w(CreateWeapon(nullptr, 0, &engine, 0, 0, records));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->GetDropChance(), 10u);  // not owned: the level-0 entry
    w->RaiseDropChance();
    // Each raise adds 51 to the current level's entry: 10 + 51 = 61.
    EXPECT_EQ(w->GetDropChance(), 61u);
    w->SetLevel(0);
    EXPECT_EQ(w->GetDropChance(), 61u);  // the same entry
    w->ResetDropChance();
    // A reset puts back the record's value for the current level.
    EXPECT_EQ(w->GetDropChance(), 10u);
    w->SetLevel(2);
    EXPECT_EQ(w->GetDropChance(), 30u);
    w->RaiseDropChance();
    w->RaiseDropChance();
    // Level 2 now reads 30 + 2 * 51 = 132.
    EXPECT_EQ(w->GetDropChance(), 132u);
    w->SetLevel(4);  // nothing left to gain
    EXPECT_EQ(w->GetDropChance(), 0u);
    w->RaiseDropChance();
    w->ResetDropChance();
    // A raise and then a reset at level 4 end at 0, and the next reads show that levels 2 and 3
    // are untouched.
    EXPECT_EQ(w->GetDropChance(), 0u);
    w->SetLevel(3);
    EXPECT_EQ(w->GetDropChance(), 40u);
    w->SetLevel(2);
    EXPECT_EQ(w->GetDropChance(), 132u);  // kept until reset
    w->ResetDropChance();
    EXPECT_EQ(w->GetDropChance(), 30u);
}

TEST(Weapon, KindsWithoutSpeedOrChanceAnswerZero)
{
    CWeaponEngine engine;
    const Bytes file = HandFile();  // kinds 1..14 have empty records
    CWeaponRecords records;
    ASSERT_TRUE(records.Index(file.data(), file.size()));
    // Per the round-trip tables, kind 9 is droppable and kind 12 is not, and neither has a speed
    // row; both records here are empty.
    for (int kind : {9, 12})
    {
        WeaponPtr w(CreateWeapon(nullptr, 0, &engine, 0, kind, records));
        ASSERT_TRUE(w);
        w->SetLevel(2);
        EXPECT_EQ(w->GetShotSpeed(), 0);
        EXPECT_EQ(w->GetDropChance(), 0u);
        w->RaiseDropChance();
        EXPECT_EQ(w->GetDropChance(), kind == 9 ? 51u : 0u);  // kind 9 drops; its chances read as 0
        // An empty record reads 0 for the fire interval too, and CreateWeapon does not reject it.
        EXPECT_EQ(w->GetFireInterval(2), 0);
    }
}

TEST(Weapon, LevelsStayWithinMinusOneToFour)
{
    struct SCase
    {
        int set, expected;
    };
    // The level is a signed byte: 0xFF (a saved "none", or a data level's low
    // byte) is -1, 0x102 is 2, 0x80 is -128 and so -1.
    const SCase cases[] = {{-128, -1}, {-2, -1}, {-1, -1},  {0, 0},     {3, 3},     {4, 4},
                           {5, 4},     {127, 4}, {255, -1}, {0x102, 2}, {0x80, -1}, {0xFE, -1}};
    // This is a default-constructed weapon with no record; level handling works without one.
    CWeapon w;
    EXPECT_EQ(w.GetLevel(), 0);
    for (const SCase& c : cases)
    {
        w.SetLevel(c.set);
        EXPECT_EQ(w.GetLevel(), c.expected) << c.set;
    }
    struct SStep
    {
        int from;
        bool up;
        int expected;
    };
    // LevelUp caps at 4 and moves -1 to 0. LevelDown stops at 0 from a real level but leaves -1 as
    // it is.
    const SStep steps[] = {{-1, true, 0}, {3, true, 4},    {4, true, 4}, {1, false, 0},
                           {0, false, 0}, {-1, false, -1}, {4, false, 3}};
    for (const SStep& s : steps)
    {
        w.SetLevel(s.from);
        EXPECT_EQ(s.up ? w.LevelUp() : w.LevelDown(), s.expected) << s.from << " " << s.up;
        EXPECT_EQ(w.GetLevel(), s.expected);
    }
    // Tables read at an out-of-range level use the nearest one.
    EXPECT_EQ(w.GetFireInterval(9), w.GetFireInterval(4));
}

TEST(Weapon, BadKindsAndEnginesGiveNoWeapon)
{
    CWeaponEngine engine;
    const Bytes file = HandFile();
    CWeaponRecords records;
    ASSERT_TRUE(records.Index(file.data(), file.size()));
    // Every kind outside 0 .. 14 fails, including large values, and none is reduced to a valid
    // kind.
    for (int kind : {-1, 15, 16, 0xBADA, 0xFFFF})
        EXPECT_EQ(CreateWeapon(nullptr, 0, &engine, 0, kind, records), nullptr) << kind;
    EXPECT_EQ(CreateWeapon(nullptr, 0, nullptr, 0, 0, records), nullptr);  // no heap
    CEngine noHeap;
    EXPECT_EQ(CreateWeapon(nullptr, 0, &noHeap, 0, 0, records), nullptr);
    const CWeaponRecords none;
    EXPECT_EQ(CreateWeapon(nullptr, 0, &engine, 0, 0, none), nullptr);  // no file indexed
}

TEST(WeaponWriter, LaysOutHalfWordRowsWithTheirPadding)
{
    SWeaponDesc d;
    d.bulletExplosion = 0x01020304;
    d.fill = 0x0A0B;
    d.speed = {1, 2, 3, 4, 5};
    d.extra = {0xEE};
    // Kind 7: head, speed row, burst counts as five u16 and 2 bytes of padding.
    Bytes expected;
    Put32(expected, 0x01020304);
    // These are the five fire intervals and five damages, all zero since d never sets them.
    for (int i = 0; i < 10; ++i)
        Put32(expected, 0);
    PutRow(expected, {1, 2, 3, 4, 5});
    for (u8 i = 0; i < 5; ++i)
    {
        // Each burst count is fill + i as a u16, low byte first: 0x0A0B .. 0x0A0F.
        expected.push_back(static_cast<u8>(0x0B + i));
        expected.push_back(0x0A);
    }
    // Two padding bytes bring the counts to 12 bytes, then comes the extra byte, so kind 7 is 44 +
    // 20 + 12 + 1 = 77 bytes.
    expected.insert(expected.end(), {0, 0, 0xEE});
    EXPECT_EQ(WeaponRecordBytes(7, d), expected);
    // Kind 12: burst counts (u16 x5, 2 padding), beam argument byte, 3 padding.
    const Bytes kind12 = WeaponRecordBytes(12, d);
    // The size is 44 head bytes, 12 for the counts and padding, 4 for the beam byte and its
    // padding, and 1 extra: 61.
    ASSERT_EQ(kind12.size(), 44u + 12 + 4 + 1);
    EXPECT_EQ(kind12[44], 0x0B);
    // Byte 53 is the high byte of the fifth count, 0x0A0F.
    EXPECT_EQ(kind12[53], 0x0A);
    EXPECT_EQ(kind12[56], 0x10);  // the sixth fill value, low byte
    EXPECT_EQ(kind12[60], 0xEE);
    // The file: lead word, then each block's size counts its size field.
    const Bytes file = WeaponFile({d});
    EXPECT_EQ(LoadU32(file.data() + 4), 4u + WeaponRecordBytes(0, d).size());
    // With one desc, kinds 1 .. 14 get empty blocks of 4 bytes each.
    EXPECT_EQ(file.size(), 4u + 4 + WeaponRecordBytes(0, d).size() + 14 * 4);
}

TEST(Weapon, FactoryMakesTheClassOfEachKind)
{
    CWeaponEngine engine;
    const Bytes file = HandFile();
    CWeaponRecords records;
    ASSERT_TRUE(records.Index(file.data(), file.size()));
    // The order of checks matters: dynamic_cast also succeeds for classes derived from the target,
    // so checking 11 before 10 and 1 before 0 decides which kind a derived weapon is named. The
    // table below then takes the lowest matching kind.
    const auto kindOf = [](CWeapon* w) -> int
    {
        if (dynamic_cast<CWeaponType11*>(w))
            return 11;
        if (dynamic_cast<CWeaponType10*>(w))
            return 10;
        if (dynamic_cast<CWeaponType1*>(w))
            return 1;
        if (dynamic_cast<CWeaponType0*>(w))
            return 0;
        // Kinds 0, 1, 10 and 11 are false here because they were checked above.
        const bool classes[] = {false,
                                false,
                                dynamic_cast<CWeaponType2*>(w) != nullptr,
                                dynamic_cast<CWeaponType3*>(w) != nullptr,
                                dynamic_cast<CWeaponType4*>(w) != nullptr,
                                dynamic_cast<CWeaponType5*>(w) != nullptr,
                                dynamic_cast<CWeaponType6*>(w) != nullptr,
                                dynamic_cast<CWeaponType7*>(w) != nullptr,
                                dynamic_cast<CWeaponType8*>(w) != nullptr,
                                dynamic_cast<CWeaponType9*>(w) != nullptr,
                                false,
                                false,
                                dynamic_cast<CWeaponType12*>(w) != nullptr,
                                dynamic_cast<CWeaponType13*>(w) != nullptr,
                                dynamic_cast<CWeaponType14*>(w) != nullptr};
        for (int k = 0; k < 15; ++k)
            if (classes[k])
                return k;
        return -1;
    };
    for (int kind = 0; kind < 15; ++kind)
    {
        WeaponPtr w(CreateWeapon(nullptr, 0, &engine, 0, kind, records));
        ASSERT_TRUE(w) << kind;
        // Even with empty records, each kind gets its own class and GetKind agrees.
        EXPECT_EQ(kindOf(w.get()), kind);
        EXPECT_EQ(w->GetKind(), kind);
    }
}
