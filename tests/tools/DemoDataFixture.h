// The fixture of the tests that play mkdemo's data headless: the data made
// in a scratch folder ("data"), the settings and scores the game saves going
// to "config" beside it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/ReplayKit.h"
#include "tests/support/TempDataFolder.h"

class CDemoDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_data = std::filesystem::path(m_folder.Dir()) / "data";
        std::string output;
        ASSERT_TRUE(replaykit::MakeDemoData(m_data.string(), &output)) << output;
        setenv("XDG_CONFIG_HOME", (std::filesystem::path(m_folder.Dir()) / "config").c_str(), 1);
    }

    CTempFolder m_folder;
    std::filesystem::path m_data;
};
