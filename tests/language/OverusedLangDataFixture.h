#pragma once

#include "foundation/Options.h"
#include "language/OverusedLangData.h"
#include "support/IsolatedUserFolders.h"

#include <gtest/gtest.h>

// Each test in fresh user folders (the inflected-forms cache lies in the common data
// folder), with no language loaded and the overused-words settings at their defaults.
class OverusedLangDataFixture : public testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        ResetOverusedLangData();
        GetOptions().OverusedWords = TOverusedWordsOptions {};
    }

    IsolatedUserFolders Folders;
};
