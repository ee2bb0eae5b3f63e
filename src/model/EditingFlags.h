#pragma once

#include <cstdint>

// Flags of TDoc::DeleteRange (and of the methods that pass them on to it).
enum : uint16_t
{
    dlNotOwned = 0x4,             // the step does not own the removed objects
    dlKeepEndFormat = 0x8,        // the joined paragraph keeps the last paragraph's format
    dlKeepNotesAndHeaders = 0x10, // note texts and removed sections' headers stay
    dlSmartSpacing = 0x20,
    dlSmartSpacingWholeWords = 0x40, // smart spacing only for ranges of whole words
    dlFinalMark = 0x80,              // a story's final paragraph mark may go
    dlKeepEndAfterMark = 0x100,      // an end after a paragraph mark stays there
    dlFormatFromListStart = 0x400,   // a range from a list paragraph's start joins formats too
    dlKeepSections = 0x1000,         // section headers and the first page setup stay
    mcMove = 0x2000,                 // MoveOrCopyFragment: move rather than copy
    mcFieldsAsText = 0x200,          // MoveOrCopyFragment: fields and note marks travel as text
    mcSelectPasted = 0x2,            // MoveOrCopyFragment: the pasted text ends up selected
};

// Flags of the insertion primitives that typing passes on.
enum : uint16_t
{
    inUtf16 = 0x800,
};
