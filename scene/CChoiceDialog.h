// The two-choice pop-up (object type 48) that asks whether to leave the game:
// a title and two choices on the overlay list, chosen with left and right,
// confirmed with confirm or fire, or picked with the pointer. While it is the
// engine's pop-up the level stands still and the key state sends it the keys.
//
// Both answers close the dialog the same way: it and its texts leave the
// overlay list for its pending-delete list (deleted at the list's next
// deletion point, never during the key dispatch that closed it) and it stops
// being the engine's pop-up.
#pragma once

#include "engine/CEventListener.h"
#include "scene/CGameObject.h"

class CLocStrings;
class CTextItem;

class CChoiceDialog : public CGameObject, public CEventListener
{
public:
    // Text templates of the title and the two choices.
    static constexpr u32 kTitleText = 10004;
    static constexpr u32 kLeaveText = 10002;
    static constexpr u32 kStayText = 10003;
    static constexpr u32 kTextIds[3] = {kTitleText, kLeaveText, kStayText};
    static constexpr u8 kLayer = 8;
    static constexpr u8 kDimBlend = 3;  // the choice not selected
    enum Selection : u8
    {
        kSelectLeave = 0,
        kSelectStay = 1,
    };
    enum Action : int
    {
        kActionNone = 0,
        kActionSelectLeave = 2,
        kActionSelectStay = 3,
        kActionLeave = 4,
        kActionStay = 5,
    };

    // Stops the music, joins the overlay list and makes the three texts from
    // the current screen's strings (or `strings`). arg is kept, not read.
    // Without an engine or a level the dialog has no texts and no list.
    CChoiceDialog(CEngine* engine, int arg);
    CChoiceDialog(CEngine* engine, int arg, const CLocStrings* strings);
    ~CChoiceDialog() override = default;

    // Key 21 with the pointer at (x, y), 14 and 15 (left, right), 13 and 10
    // (confirm, fire); other keys do nothing.
    void OnDown(int key, int x, int y, int player) override;
    // Draws both choices again when an action asked for it.
    void Update() override;
    i32 GetType() const override { return kObjectChoiceDialog; }
    CEventListener* AsEventListener() override { return this; }

    int ActionFor(int key, int x, int y) const;
    void Carry(int action);

    u8 Selection() const { return m_selection; }
    u8 Argument() const { return m_arg; }
    bool Closing() const { return m_closing != 0; }
    bool Closed() const { return m_closed != 0; }
    CTextItem* Title() const { return m_texts[0]; }
    CTextItem* Choice(int i) const { return i == 0 || i == 1 ? m_texts[1 + i] : nullptr; }

private:
    void MakeText(int slot, u8 blend);
    void SetChoice(int i);
    // Takes the texts and the dialog off the overlay list for deletion.
    void Close();
    void Music(int mode);

    u8 m_redraw = 0;
    u8 m_arg;
    u8 m_closing = 0;
    u8 m_closed = 0;  // an answer was carried out; later keys are ignored
    CTextItem* m_texts[3] = {};
    u32 m_textFlags[3] = {};
    u8 m_selection = kSelectStay;
    const CLocStrings* m_strings = nullptr;
};
