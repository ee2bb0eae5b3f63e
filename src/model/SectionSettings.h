#pragma once

#include "model/Formats.h"
#include "model/Section.h"
#include "model/TextPosition.h"

#include <array>
#include <cstdint>

// Kinds of settings that TDoc::ApplySectionSettings applies.
enum TSectionSettingsKind : int32_t
{
    skPageSetup = 0,
    skSectionFormat = 1,
    skNotes = 2,
};

// The settings record of ApplySectionSettings; each kind reads its own part.
struct TSectionSettings
{
    TPageParams PageParams;  // page setup
    TSectionFormat Format;   // section format (keep values as in ChangeSectionFormat)
    TNoteSettings Footnotes; // notes
    TNoteSettings Endnotes;  // notes
    std::array<TCharFormat, 2> NoteMarkFormats { UnsetCharFormat(), UnsetCharFormat() }; // notes
};

class TDoc;

// The range widened to whole sections: from the first paragraph of the section that
// governs its start to the last paragraph of its end's section and of the sections
// that continue it without a new page. Offsets are kept.
TTextRange ExtendRangeToSections(TDoc& doc, const TTextRange& range);
