// The demo data's texts: the game and menu string tables and the text
// templates, in two languages: English (code page 1252) and Polish (code
// page 1250, its letters as 1250 bytes).
#pragma once

#include "engine/Types.h"

#include <string>
#include <utility>
#include <vector>

// "locstringtable.dat", "menu_locstringtable.dat" and "locstrings.dat";
// empty when a text does not fit its code page (error says which).
std::vector<std::pair<std::string, std::vector<u8>>> MakeDemoStrings(std::string* error);

// Indices of a few game-set strings the demo's templates point at.
enum EDemoGameString : u16
{
    kDemoHumanLost = 0,
    kDemoRescued = 1,
    kDemoPause = 2,
    kDemoQuitQuestion = 3,  // the quit pop-up's panel, the question in it
    kDemoYes = 4,           // its buttons
    kDemoNo = 5,
    kDemoGetReady = 32,
    kDemoClimbTheShaft = 33,  // briefing lines of the first level
    kDemoMindTheLightning = 34,
    kDemoBlankLine = 35,
    kDemoThroughTheTown = 36,  // briefing lines of the second level
    kDemoBringDownTheFortress = 37,
    kDemoCrossTheSea = 40,  // briefing lines of the third level (40..47 are its own)
    kDemoPickUpCastaways = 41,
    kDemoSinkTheBattleship = 42,
};
