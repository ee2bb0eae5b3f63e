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
};

// Flags of the insertion primitives that typing passes on.
enum : uint16_t
{
    inUtf16 = 0x800,
};

// Document state flags of typing and deletion.
enum : int
{
    dfPastingLanguage = 45,
    dfDefaultLanguageTyping = 46,
    dfDocumentLanguageTyping = 47,
    dfNoKeyboardTypingFormat = 48,
    dfCallerLiftsMarkers = 82,
    dfResetCaretParagraph = 83,
    dfCallerHandlesMarkers = 84,
    dfKeepCoveringHyperlink = 85,
    dfKeepTypingFormat = 130,
    dfKeepReplacedParFormats = 133,
    dfOvertypeMemory = 138,
    dfConvertingToManualList = 142, // list labels become text: list changes keep indents
    dfDeleting = 145,
    dfDeleteLastCellParagraph = 149,
    dfMultiSelectionOvertype = 49,
};
