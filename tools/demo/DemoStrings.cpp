#include "tools/demo/DemoStrings.h"

#include "tools/writers/StringTableWriter.h"

namespace
{
struct SPair
{
    const char* english;
    const char* polish;  // UTF-8 here, 1250 bytes in the file
};

// The game set: pop-up texts, HUD messages, level banner and results screen.
const SPair kGameTexts[] = {
    {"HUMAN LOST", "CZŁOWIEK STRACONY"},  // 0
    {"RESCUED!", "URATOWANY!"},
    {"PAUSE", "PAUZA"},
    // The quit pop-up's panel (template 10004): five lines of 20 letters in
    // the panel font, framed ({, ^, }, [, ], <, _ and > draw the frame's
    // pieces there), the question on the second line and on the fourth, in
    // grey (colour 6), the two choices just where their buttons stand over
    // them (letters 3 and 14 of the line, counted from 0: Popup below); then
    // the buttons (10002, 10003), each choice with a letter of plate either
    // side.
    {"{^^^^^^^^^^^^^^^^^^}\n"
     "[  Quit the game?  ]\n"
     "[                  ]\n"
     "[#PS6  Yes        No   ]\n"
     "<__________________>",
     "{^^^^^^^^^^^^^^^^^^}\n"
     "[  Zakończyć grę?  ]\n"
     "[                  ]\n"
     "[#PS6  Tak        Nie  ]\n"
     "<__________________>"},
    {" Yes ", " Tak "},
    {" No ", " Nie "},  // 5
    {"LEVEL", "ETAP"},  // short: "ETAP UKOŃCZONO" stands on one line
    {"GAME", "KONIEC"},
    {"OVER", "GRY"},
    {"COMPLETE", "UKOŃCZONO"},
    {"TRAINING", "TRENING"},  // 10
    {"MISSION", "MISJA"},
    {"FAILED", "NIEUDANA"},
    {"STARS", "GWIAZDKI"},
    {" of ", " z "},
    {"BONUS ", "PREMIA "},  // 15
    {"ACCURACY", "CELNOŚĆ"},
    {"HUMANS", "LUDZIE"},
    {"KILL CHAIN", "SERIA"},  // the results' row titles stand right-aligned at x 120: short
    {"KILLS", "STRĄCENIA"},
    {"TOTAL", "RAZEM"},  // 20
    {"HIGH SCORES", "NAJLEPSZE WYNIKI"},
    {"NICE CHAIN!", "NIEZŁA SERIA!"},
    {"GREAT CHAIN!", "ŚWIETNA SERIA!"},
    {"SUPERB!", "WSPANIALE!"},
    {"AMAZING!", "NIESAMOWITE!"},  // 25
    {"INCREDIBLE!", "NIEWIARYGODNE!"},
    {"UNSTOPPABLE!", "NIE DO ZATRZYMANIA!"},
    {"LEGENDARY!", "LEGENDARNIE!"},
    {"Rescue the humans", "Uratuj ludzi"},
    {"Collect the stars", "Zbieraj gwiazdki"},  // 30
    {"Destroy the enemy fleet", "Zniszcz flotę wroga"},
    {"Get ready!", "Przygotuj się!"},
    {"Climb the shaft to the gate", "Wzleć szybem do bramy"},
    {"Mind the lightning", "Uważaj na błyskawice"},                  // 34
    {"", ""},                                                        // 35
    {"Drive north through the town", "Leć na północ przez miasto"},  // 36: the second level
    {"Bring down the fortress", "Zniszcz fortecę"},
    {"", ""},  // 38..39: kept for other texts
    {"", ""},
    {"Cross the sea to the naval base", "Przeleć nad morzem do bazy"},  // 40
    {"Pick up the castaways", "Zabierz rozbitków"},
    {"Sink the battleship", "Zatop pancernik"},
};

// The menu set: menu items, options and the key list.
const SPair kMenuTexts[] = {
    {"START GAME", "NOWA GRA"},  // 0
    {"OPTIONS", "OPCJE"},
    {"CONTROLS", "STEROWANIE"},
    {"HIGH SCORES", "NAJLEPSZE WYNIKI"},
    {"CREDITS", "TWÓRCY"},
    {"QUIT", "WYJŚCIE"},  // 5
    {"LANGUAGE", "JĘZYK"},
    {"ENGLISH", "POLSKI"},
    {"EFFECTS VOLUME", "GŁOŚNOŚĆ EFEKTÓW"},
    {"MUSIC VOLUME", "GŁOŚNOŚĆ MUZYKI"},
    {"DIFFICULTY", "POZIOM TRUDNOŚCI"},  // 10
    {"EASY", "ŁATWY"},
    {"NORMAL", "NORMALNY"},
    {"HARD", "TRUDNY"},
    {"BACK", "POWRÓT"},
    {"UP", "GÓRA"},  // 15
    {"DOWN", "DÓŁ"},
    {"LEFT", "LEWO"},
    {"RIGHT", "PRAWO"},
    {"FIRE", "OGIEŃ"},
    {"SPECIAL", "BROŃ SPECJALNA"},  // 20
    {"PAUSE", "PAUZA"},
    {"DEFAULTS", "DOMYŚLNE"},
    {"ARROW UP", "STRZAŁKA W GÓRĘ"},
    {"ARROW DOWN", "STRZAŁKA W DÓŁ"},
    {"ARROW LEFT", "STRZAŁKA W LEWO"},  // 25
    {"ARROW RIGHT", "STRZAŁKA W PRAWO"},
    {"ENTER", "ENTER"},
    {"BACKSPACE", "BACKSPACE"},
    {"SPACE", "SPACJA"},
    {"KEY", "KLAWISZ"},  // 30
    {"NONE", "BRAK"},
    {"Press a key", "Naciśnij klawisz"},
    {"TRAINING", "TRENING"},
    {"CAMPAIGN", "KAMPANIA"},
    {"GAME LENGTH", "DŁUGOŚĆ GRY"},  // 35
    {"FIRE MODE", "TRYB OGNIA"},
    {"ZARNIX", "ZARNIX"},
    {"EXIT", "WYJŚCIE Z GRY"},
    {"3 LEVELS", "3 POZIOMY"},   // 39: the game lengths
    {"8 LEVELS", "8 POZIOMÓW"},  // 40
    {"ENDLESS", "BEZ KOŃCA"},
    {"HOLD", "PRZYTRZYMAJ"},  // the fire modes: fire while held, automatic, toggled
    {"AUTO", "AUTO"},
    {"TOGGLE", "PRZEŁĄCZ"},
    {"ENGLISH", "ENGLISH"},  // 45: each language by its own name
    {"POLSKI", "POLSKI"},
    {"GAME OVER", "KONIEC GRY"},
    {"The enemy fleet won", "Flota wroga zwyciężyła"},
    {"CONGRATULATIONS!", "GRATULACJE!"},
    {"GAME FINISHED", "GRA UKOŃCZONA"},  // 50
    {"The galaxy is safe", "Galaktyka jest bezpieczna"},
    {"MAIN MENU", "MENU GŁÓWNE"},
    {"LEFT / RIGHT: ANOTHER TABLE", "LEWO / PRAWO: INNA TABELA"},  // 53
    {"TRY AGAIN!", "SPRÓBUJ JESZCZE RAZ!"},
};

constexpr u32 kEnglishPage = 1252;
constexpr u32 kPolishPage = 1250;

bool Table(const SPair* texts, size_t count, std::vector<u8>* out, std::string* error)
{
    SStringTableDesc desc;
    desc.languages = {{"English", kEnglishPage}, {"Polski", kPolishPage}};
    for (size_t i = 0; i < count; ++i)
    {
        std::string english, polish;
        if (!ToCodePage(texts[i].english, kEnglishPage, &english, error) ||
            !ToCodePage(texts[i].polish, kPolishPage, &polish, error))
            return false;
        desc.strings.push_back({english, polish});
    }
    return StringTableFile(desc, out, error);
}

STextTemplateDesc Line(u16 id, u16 stringIndex, u16 fontId, i16 x, i16 y)
{
    STextTemplateDesc text;
    text.id = id;
    text.stringIndex = stringIndex;
    text.fontId = fontId;
    text.x = x;
    text.y = y;
    return text;
}

// The quit pop-up, in view pixels, all left-aligned (flag bit 0): its panel
// (fonts.dat's font 2) 20 letters of 6 pixels wide from x 84, so centred in
// the 288-pixel view, and 5 lines of 10 from y 160 - 25 (a text box is
// centred on its y); the buttons (font 3) on its fourth line, y 165..174
// (y 170 - 5), each starting a letter left of its choice's copy in the
// panel: at letter 2 (x 84 + 12) and letter 13 (x 84 + 78).
std::vector<STextTemplateDesc> Popup()
{
    constexpr u16 kPanelFont = 2, kButtonFont = 3, kLeftEdge = 1;
    constexpr i16 kLeft = 84, kCell = 6;
    std::vector<STextTemplateDesc> out = {Line(10004, kDemoQuitQuestion, kPanelFont, kLeft, 160),
                                          Line(10002, kDemoYes, kButtonFont, kLeft + 2 * kCell, 170),
                                          Line(10003, kDemoNo, kButtonFont, kLeft + 13 * kCell, 170)};
    for (STextTemplateDesc& t : out)
        t.flags = kLeftEdge;
    return out;
}

// Template ids as the game asks for them; each names a game-set string,
// except 100-105, the main menu's items in the menu set.
std::vector<STextTemplateDesc> Templates()
{
    std::vector<STextTemplateDesc> out = {
        Line(0, kDemoHumanLost, 0, 0, 0),
        Line(2, kDemoRescued, 0, 0, 0),
        Line(5, 6, 1, 50, 70),
        Line(6, 7, 1, 50, 80),
        Line(7, 8, 1, 50, 80),
        Line(8, 6, 1, 50, 80),
        Line(9, 9, 1, 50, 90),
        Line(10, 11, 1, 50, 80),
        Line(11, 12, 1, 50, 80),
        Line(13, 10, 1, 50, 70),
        Line(14, 11, 1, 50, 70),
        Line(17, 13, 0, 120, 0),
        Line(18, 14, 0, 0, 0),
        Line(19, 15, 0, 120, 0),
        Line(20, 16, 0, 120, 0),
        Line(21, 17, 0, 120, 0),
        Line(22, 18, 0, 120, 0),
        Line(23, 19, 0, 120, 0),
        Line(24, 20, 0, 120, 0),
        Line(25, 21, 1, 16, 56),
    };
    for (const STextTemplateDesc& popup : Popup())
        out.push_back(popup);
    for (u16 i = 0; i < 7; ++i)
        out.push_back(Line(static_cast<u16>(26 + i), static_cast<u16>(22 + i), 1, 144, 80));
    for (u16 i = 0; i < 6; ++i)
        out.push_back(Line(static_cast<u16>(100 + i), i, 1, 144, static_cast<i16>(120 + 24 * i)));
    // The pause banner: centred in a box of the view, with an extra value.
    STextTemplateDesc pause = Line(1, kDemoPause, 1, 144, 150);
    pause.flags = 4 | 8;  // box and extra value; no trajectory walk
    pause.boxLeft = 0;
    pause.boxTop = 140;
    pause.boxRight = 288;
    pause.boxBottom = 180;
    pause.trajectoryId = 0xBADA;
    pause.extraValue = 1;
    out.push_back(pause);
    return out;
}
}  // namespace

std::vector<std::pair<std::string, std::vector<u8>>> MakeDemoStrings(std::string* error)
{
    std::vector<u8> game, menu;
    if (!Table(kGameTexts, sizeof(kGameTexts) / sizeof(kGameTexts[0]), &game, error) ||
        !Table(kMenuTexts, sizeof(kMenuTexts) / sizeof(kMenuTexts[0]), &menu, error))
        return {};
    return {{"locstringtable.dat", game},
            {"menu_locstringtable.dat", menu},
            {"locstrings.dat", TextTemplateFile(Templates())}};
}
