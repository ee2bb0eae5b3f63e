#pragma once

#include "foundation/Options.h"
#include "model/Doc.h"

#include <cstdint>
#include <string>

// One build of a table of contents: the paragraphs first .. End - 1 are the table so
// far, End the empty paragraph the next entry goes in front of.
class TTocBuilder
{
public:
    TTocBuilder(TDoc& doc, TGenerateTOC_Options& options);
    // The number of paragraphs made (title and entries); 0 when no heading was found.
    int32_t Run();

private:
    // Old table (TocBuilder.cpp).
    int32_t RemoveOldTable(TField& old, const TTextRange& range);
    void KeepUserFormatting(const TTextRange& range);
    void ReadPageNumberLayout(const TTextRange& range);
    int32_t ScanEnd(int32_t insertion);
    void EnsureStyles();
    void Begin(int32_t insertion);
    void Finish();
    void AlignPageNumbers();
    void CoverWithBookmark();

    // Entries (TocEntries.cpp).
    void AddEntry(int32_t heading, int32_t level);
    std::u16string HeadingBookmark(int32_t heading);
    void CleanEntry(int32_t paragraph);

    // Shared steps.
    void InsertText(const TTextPosition& at, const std::u16string& text);
    void SetParagraphStyle(int32_t paragraph, int32_t style);
    int32_t StyleOfType(int32_t type) const;
    int32_t StyleType(int32_t paragraph) const;
    int32_t HeadingLevel(int32_t paragraph) const;

    TDoc& m_doc;
    TGenerateTOC_Options& m_options;
    int32_t m_levels { 3 };
    bool m_begun { false };
    bool m_replaced { false };
    std::u16string m_oldInstruction;
    int32_t m_first { 0 };
    int32_t m_end { 0 };
    int32_t m_count { 0 };
};
