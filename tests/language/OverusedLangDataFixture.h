#pragma once

#include "foundation/Options.h"
#include "foundation/Resources.h"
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

    // Builds without the language tools (the sanitizer runs) carry no built-in word groups.
    static bool WordGroupsBuiltIn()
    {
        return LoadResourceData("INFLECTEDFORMS_9", "TXT").has_value();
    }

    IsolatedUserFolders Folders;
};

// Tests that read the built-in word groups have nothing to test without them.
#define SKIP_WITHOUT_WORD_GROUPS()                                                                 \
    if (!WordGroupsBuiltIn())                                                                      \
    GTEST_SKIP() << "built without the generated word groups"
