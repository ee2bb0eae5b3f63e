#pragma once

#include <cstdint>

class TRtfWriter;

// Parts of the RTF output that live beside the header and body writers.

// The properties of a section (page setup, columns, numbering, notes, title page).
void WriteRtfSectionProperties(TRtfWriter& w, int32_t sectionId);
// The header and footer groups of a section.
void WriteRtfHeadersFooters(TRtfWriter& w, int32_t sectionId);
// A picture group for the picture object with this id.
void WriteRtfPicture(TRtfWriter& w, int32_t pictureId);
// An object group (object data and the result picture).
void WriteRtfObject(TRtfWriter& w, int32_t objectId);

class TField;

// The break kind (\sbkxxx) of the break that ends this section; written after \sectd of
// the section that follows it.
void WriteRtfSectionBreakKind(TRtfWriter& w, int32_t sectionId);
// The paragraphs of a header, footer or note container's story, without the story's
// final paragraph mark; the writer's formats are restored afterwards.
void WriteRtfContainerText(TRtfWriter& w, const TField& container);
