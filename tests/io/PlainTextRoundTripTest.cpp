// Plain text saved and opened again keeps its characters, in the code page and in
// UTF-16.

#include "DocumentIoSupport.h"
#include "PlainTextSupport.h"
#include "foundation/Memory.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/Par.h"

#include <string>

#include <gtest/gtest.h>

TEST(PlainTextRoundTrip, TextComesBackWithItsCharacters)
{
    const struct
    {
        const char* Name;
        std::string Bytes; // as the file holds them
        bool Utf16;
    } cases[] = {
        // Letters, signs and punctuation of the code page above ASCII.
        { "ansi",
          "caf\xe9 na\xefve \xa3"
          "5 \x80"
          "9 \x93quoted\x94 \x85 \x99\r\nGr\xfc\xdf"
          "e",
          false },
        // Cyrillic and CJK outside the code page, and a character beyond the first plane.
        { "utf16", Utf16(u"\u0416\u0438\u0437\u043d\u044c \u6f22\u5b57\r\n\U0001F600 and \u00e9"),
          true },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TDoc first;
        ASSERT_TRUE(OpenText(first, test.Bytes, test.Utf16));
        const std::string saved = SaveToMemory(first, fmtPlainText, test.Utf16 ? sfUtf16 : 0);
        EXPECT_EQ(saved, test.Bytes);
        TDoc second;
        ASSERT_TRUE(OpenText(second, saved, test.Utf16));
        EXPECT_EQ(JoinedMainText(second), JoinedMainText(first));
        EXPECT_EQ(second.StoryCounts[siMainText], 2);
    }
}
