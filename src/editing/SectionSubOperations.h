#pragma once

#include "editing/SubOperation.h"
#include "model/DocProps.h"
#include "model/Section.h"
#include "model/TextPosition.h"

#include <array>
#include <cstdint>
#include <vector>

class TField;

// A change of the section formats of the sections a range touches. Each section gets
// the request with the fields that ask to keep the section's own value filled in from
// it; performing exchanges every section's format with its built one.
class TFormatSectOperation : public TSubOperation
{
public:
    TFormatSectOperation(TDoc& doc, const TSectionFormat& request, const TTextRange& range);
    void Undo() override;

private:
    std::vector<TSection*> m_sections;
    std::vector<TSectionFormat> m_formats;
};

// The section format a request gives a section: break kind 0xFF, column count, equal
// widths and line between NotSet keep the section's values; equal widths -1 keeps
// equal columns where the section has several, else freezes them to explicit widths.
TSectionFormat BuildSectionFormat(const TSectionFormat& request, const TSection& section,
                                  const TPageParams& governingPage);

// A change of the kind of the break that ends a paragraph's section.
class TChangeSectBreakOperation : public TSubOperation
{
public:
    TChangeSectBreakOperation(TDoc& doc, int32_t paragraph, uint8_t kind)
        : TSubOperation(doc), m_paragraph(paragraph), m_kind(kind)
    {}
    void Undo() override;

private:
    int32_t m_paragraph;
    uint8_t m_kind;
};

// Everything of a section that merging copies: all but its place in the text.
struct TSectionSettingsCopy
{
    TSectionFormat Format;
    TPageParams PageParams;
    std::array<TField*, HeaderFooterSlotCount> HeadersFooters {};
    uint8_t PageNumberFormat { pnDecimal };
    int32_t PageNumberStart { 0 };
    TNoteSettings FootnoteSettings;
    TNoteSettings EndnoteSettings;

    static TSectionSettingsCopy Of(const TSection& section);
    void ApplyTo(TSection& section) const;
};

// The target takes the source's settings, header and footer containers included (they
// are then shared). Redo saves the target's own and copies; undo puts them back.
class TAssignSectOperation : public TSubOperation
{
public:
    TAssignSectOperation(TDoc& doc, TSection& target, TSection& source)
        : TSubOperation(doc), m_target(target), m_source(source)
    {}
    void Undo() override;
    void Redo() override;

private:
    void MarkChanged();

    TSectionSettingsCopy m_saved;
    TSection& m_target;
    TSection& m_source;
};

// Two sections trade their settings, headers and footers included: deleting the last
// section leaves its settings to the one before it.
class TExchangeSectFormattingOperation : public TSubOperation
{
public:
    TExchangeSectFormattingOperation(TDoc& doc, TSection& first, TSection& second)
        : TSubOperation(doc), m_first(first), m_second(second)
    {}
    void Undo() override;

private:
    TSection& m_first;
    TSection& m_second;
};

// A change of the document properties. What saving and printing record (last saved
// by, save and print date, file size) is the document's own and never exchanged.
class TChangeDocPropsOperation : public TSubOperation
{
public:
    TChangeDocPropsOperation(TDoc& doc, const TDocProps& properties)
        : TSubOperation(doc), m_properties(properties)
    {}
    void Undo() override;

private:
    TDocProps m_properties;
};
