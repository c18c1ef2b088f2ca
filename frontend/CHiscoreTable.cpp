#include "frontend/CHiscoreTable.h"

#include <initializer_list>

#include "engine/CEngine.h"
#include "engine/FixedOps.h"
#include "engine/StrPrintf.h"
#include "frontend/CGameApp.h"
#include "frontend/CMenuLabel.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"

namespace
{
constexpr u32 kScoreTextBytes = 16;

// A row of the table: a label made in code, not from a record, so entering
// the page does not render a string over its text. It takes the table's
// colours, part of its flags, its link and its bound value.
class CHiscoreRowLabel : public CMenuLabel
{
public:
    CHiscoreRowLabel(CEngine* engine, const CMenuControl& table) : CMenuLabel(engine)
    {
        for (int i = 0; i < 4; ++i)
            m_colours[i] = table.OwnColour(i);
        m_flags = static_cast<u16>(table.Flags() & CHiscoreTable::kLabelFlags);
        m_linkedId = table.LinkedId();
        m_boundId = table.BoundId();
        m_boundValue = table.BoundValue();
        m_host = table.Host();
    }
    void OnPageEnter() override {}
};
}  // namespace

CHiscoreTable::CHiscoreTable(CEngine* engine) : CMenuControl(engine)
{
    DefaultHiscores(&m_entries);
}

CByteCursor CHiscoreTable::Load(CByteCursor c, CMenuControlHost* host)
{
    c.Skip(1);
    m_layer = ReadU8(c);
    m_x = Shl(ReadS16(c), 8);
    m_y = Shl(ReadS16(c), 8);
    c = CMenuControl::Load(c, host);
    c.Skip(2);
    const u16 fontId = ReadU16(c);
    CScreen* screen = m_engine ? m_engine->screen : nullptr;
    m_font = screen ? screen->GetFont(fontId) : nullptr;
    c.Skip(4);
    m_columnWidth = ReadU16(c);
    m_rowHeight = ReadS16(c);
    // Any number past 1 is the endless table, as the results screen's tier
    // is; a missing or damaged file gives the defaults.
    (void)LoadHiscores(m_engine, &m_entries, FileIndex());
    return c;
}

void CHiscoreTable::SetFocus(bool on)
{
    if (on)
        OnFocus();
    else
        OnBlur();
    CMenuControl::SetFocus(on);
}

// The base's ApplyState sets the focus again every frame, so this runs every
// frame while the table has the focus: it makes only what is missing, and a
// row's appearance delay is given once, when its label is made.
void CHiscoreTable::OnFocus()
{
    ForgetLostLabels();
    const i32 x = Sar(m_x, 8), y = Sar(m_y, 8);
    const i32 halfColumn = static_cast<i32>(m_columnWidth / 2);
    for (int r = 0; r < kRows; ++r)
    {
        const i32 rowY = y + r * m_rowHeight;
        const u16 delay = static_cast<u16>(kRowDelay * r);
        if (!m_names[r])
            MakeRowLabel(&m_names[r], &m_nameSerials[r], kNameAlign, x - halfColumn + 8, rowY,
                         m_entries.rows[r].name, delay);
        if (!m_scores[r])
        {
            // Unsigned: a score past 2^31 from a damaged file is not shown
            // as a negative number.
            char score[kScoreTextBytes];
            StrPrintf(score, sizeof score, "%u", m_entries.rows[r].score);
            MakeRowLabel(&m_scores[r], &m_scoreSerials[r], kScoreAlign, x + halfColumn + 8, rowY, score,
                         delay);
        }
    }
}

void CHiscoreTable::MakeRowLabel(CMenuLabel** label, u32* serial, u32 align, i32 x, i32 y, const char* text,
                                 u16 delay)
{
    *label = MakeLabel(align, x, y, text);
    if (!*label)
        return;
    *serial = (*label)->Serial();
    (*label)->SetAppearanceDelay(delay);
}

CMenuLabel* CHiscoreTable::MakeLabel(u32 align, i32 x, i32 y, const char* text)
{
    CObjectList* list = m_engine ? m_engine->GetObjectList() : nullptr;
    if (!list || (m_list && list != m_list))
        return nullptr;
    auto* label = new (m_engine) CHiscoreRowLabel(m_engine, *this);
    if (!label)
        return nullptr;
    label->SetFont(m_font);
    label->layer = m_layer;
    label->SetColourOffset(kLabelColourOffset);
    label->visible = 1;
    label->GetTextBox()->SetString(align, x, y, text);
    m_list = list;
    list->AddTail(label);
    return label;
}

void CHiscoreTable::ApplyState(CImage* image, i32 unused)
{
    CMenuControl::ApplyState(nullptr, unused);
    (void)image;
    SetChecked(m_engine && m_engine->GetValue(kOptionHiscoreTable, 0) == static_cast<i32>(m_boundValue));
    ForgetLostLabels();
    for (int r = 0; r < kRows; ++r)
    {
        if (m_names[r])
            m_names[r]->SetFocus(m_focused != 0);
        if (m_scores[r])
            m_scores[r]->SetFocus(m_focused != 0);
    }
}

void CHiscoreTable::OnPageLeave()
{
    ForgetLostLabels();
    for (int r = 0; r < kRows; ++r)
    {
        for (CMenuLabel** label : {&m_names[r], &m_scores[r]})
        {
            if (*label)
                m_list->DeferDelete(*label);
            *label = nullptr;
        }
    }
}

bool CHiscoreTable::Owns(const CMenuLabel* label, u32 serial) const
{
    return label && m_list && m_engine && m_engine->GetObjectList() == m_list && m_list->Holds(label, serial);
}

void CHiscoreTable::ForgetLostLabels()
{
    bool held = false;
    for (int r = 0; r < kRows; ++r)
    {
        if (!Owns(m_names[r], m_nameSerials[r]))
            m_names[r] = nullptr;
        if (!Owns(m_scores[r], m_scoreSerials[r]))
            m_scores[r] = nullptr;
        held = held || m_names[r] || m_scores[r];
    }
    if (!held)
        m_list = nullptr;
}

CMenuLabel* CHiscoreTable::NameLabel(int r) const
{
    return r >= 0 && r < kRows && Owns(m_names[r], m_nameSerials[r]) ? m_names[r] : nullptr;
}

CMenuLabel* CHiscoreTable::ScoreLabel(int r) const
{
    return r >= 0 && r < kRows && Owns(m_scores[r], m_scoreSerials[r]) ? m_scores[r] : nullptr;
}
