#pragma once

#include "io/HtmlWriter.h"
#include "model/Formats.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TDoc;
class TDocObject;
class TField;
class TPar;
struct TSaveState;
struct TTableInfo;

// One symbol-font character rendered as a picture beside the page.
struct TSymbolGlyph
{
    TCharFormat Font; // only font, size, bold, italic and colour are set
    int32_t Code { 0 };
    std::string FileName; // relative to the page
};

// The state of one HTML page write; the parts live in HtmlWriter*.cpp by topic.
class THtmlWriter
{
public:
    THtmlWriter(TSaveState& state);
    void WritePage();

private:
    // --- Page and census (HtmlWriter.cpp)
    void TakeBodyCensus();
    void WriteHead();
    void WriteBodyStart();
    void WriteStory(int32_t story);
    // --- Paragraphs and characters (HtmlWriterText.cpp)
    void WriteParagraph(int32_t index);
    void WriteStream(TPar& par, bool label);
    void WriteRun(TPar& par, const uint8_t* bytes, int32_t length);
    void WriteSpecial(TPar& par, int32_t code, int32_t position, bool nextIsBreak);
    void WriteTab(TPar& par, int32_t position);
    void ApplyFormatTag(int32_t kind, int32_t value);
    void AddText(const std::string& escaped);
    void Flush();
    void Raw(const std::string& text);
    int32_t ResolveAutoColor(int32_t color) const;
    // --- Fields, links and notes (HtmlWriterLinks.cpp)
    void FieldStart(TField& field);
    void FieldEnd(TField& field);
    void OpenLink(TField& field, const std::string& target, const std::u16string& tooltip);
    // The note number character: in a note's text a link back to its reference.
    void WriteNoteNumber();
    std::string ResolveLinkTarget(const std::string& target) const;
    int32_t FieldNumber(const TField* field) const;
    std::string NoteNumberText(const TField* reference) const;
    // --- Tables (HtmlWriterTables.cpp): returns the paragraph after the table.
    int32_t WriteTable(int32_t first);
    // --- Pictures, rules and glyphs (HtmlWriterPictures.cpp)
    void WriteObject(int32_t objectId, bool inLabel);
    void WriteRule(TDocObject& object);
    std::string PlacePicture(TDocObject& object);
    void WriteGlyph(char16_t code);
    std::string PictureUrl(const std::string& relativeName) const;
    std::string FreePictureName(const std::string& wanted) const;
    bool EnsurePictureFolder() const;

public:
    // Character CSS of a format whose unset fields are skipped; cssMode writes the
    // declarations the "p" rule needs (bold, italic, super- and subscript) as CSS too.
    static std::string CharCss(const TCharFormat& format, bool cssMode);
    static std::string ParCss(const TParFormat& format);

private:
    TSaveState& m_state;
    TDoc& m_doc;
    THtmlPageInputs m_inputs;
    bool m_clipboardCopy { false };
    std::string m_pageFolder; // absolute, ends in "/"; empty without a file
    int32_t m_background { NotSet };
    int32_t m_linkColor { 0 };
    int32_t m_linkUnderline { 0 };

    TParFormat m_basePar;
    TCharFormat m_baseChar;
    std::string m_parRule; // the "p" rule's declarations

    TCharFormat m_current;
    int32_t m_codePage { 1252 };
    std::string m_pending;
    bool m_lineStart { true };        // at a paragraph start or after a break
    int32_t m_cellShading { NotSet }; // shading of the cell being written
    bool m_inTable { false };
    int32_t m_labelPictureScale { 0 }; // percent, of the list label being written
    TField* m_openLink { nullptr };
    TField* m_noteReference { nullptr }; // the note reference being written
    TField* m_noteText { nullptr };      // the note text container being written
    bool m_insideToc { false };
    TField* m_symbolField { nullptr };
    std::string m_symbolFace; // font switch of the current SYMBOL field
    std::vector<TSymbolGlyph> m_glyphs;
    std::map<const TField*, int32_t> m_fieldNumbers;
    std::map<const TField*, int32_t> m_noteNumbers; // automatic notes, per kind
    char16_t m_highSurrogate { 0 };
};
