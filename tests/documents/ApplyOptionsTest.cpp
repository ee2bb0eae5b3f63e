#include "documents/ApplyOptions.h"

#include "language/SpellcheckManager.h"

#include <gtest/gtest.h>

namespace {

// Options that changed may change what is spelt right: the verdicts so far go stale.
TEST(ApplyOptions, SpellingIsCheckedAnew)
{
    const int32_t generation = SpellcheckManager().Generation;
    ApplyOptionsToDocuments();
    EXPECT_GT(SpellcheckManager().Generation, generation);
}

} // namespace
