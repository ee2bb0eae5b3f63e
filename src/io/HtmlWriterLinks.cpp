/*
 * Turns the document's fields into HTML anchors as the text writer meets their starts and ends.
 * Hyperlinks, and page or note references with a hyperlink switch, become <a href> elements;
 * bookmarks and note containers become empty id targets; note references and note number marks
 * become links between a note and its text. FieldStart and FieldEnd share the writer's state:
 * m_openLink holds the one field whose anchor is open, so a field starting inside it writes span
 * targets instead of nested anchors and opens no other link. Anchor ids are "_" plus the number
 * FieldNumber looks up, so an href and its target match only when both come from m_fieldNumbers.
 */
#include "foundation/CodePages.h"
#include "foundation/Links.h"
#include "foundation/NumberTexts.h"
#include "io/HtmlWriterPage.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Section.h"
#include "platform/CodePageConverter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {
// Type code tested in FieldStart beside ftHyperlink and ftPageRef; its instruction is read with
// ParseNoteRefInstruction.
constexpr uint8_t ftNoteRef = 72;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// The note text container a note's number mark stands in.
const TField* ContainerOf(const TField& mark)
{
    // Walks outwards through the fields enclosing the mark's start until one is a note text
    // container. A field recorded as enclosing itself stops the walk instead of looping, and
    // nullptr means no container encloses the mark.
    for (const TField* field = mark.EnclosingAtStart; field; field = field->EnclosingAtStart) {
        if (field->Kind == fkNoteText)
            return field;
        if (field->EnclosingAtStart == field)
            break;
    }
    return nullptr;
}
} // namespace

// A field without a number, nullptr included, gives 0.
int32_t THtmlWriter::FieldNumber(const TField* field) const
{
    const auto found = m_fieldNumbers.find(field);
    return found == m_fieldNumbers.end() ? 0 : found->second;
}

// Empty for a reference not in m_noteNumbers. The number format comes from the first section's
// footnote or endnote settings, chosen by whether the reference's container is an endnote; a
// document without paragraphs uses format 0. The formatted number is read as code page 1252 and
// escaped for the page.
std::string THtmlWriter::NoteNumberText(const TField* reference) const
{
    const auto found = m_noteNumbers.find(reference);
    if (found == m_noteNumbers.end())
        return {};
    const bool endnote = reference->NoteContainer && reference->NoteContainer->Endnote != 0;
    int32_t format = 0;
    if (TSection* section = m_doc.ParCount() > 0 ? m_doc.SectionAt(0) : nullptr)
        format = endnote ? section->EndnoteSettings.NumberFormat
                         : section->FootnoteSettings.NumberFormat;
    return EscapeHtmlText(MultiByteToWide(1252, FormatNoteNumber(found->second, format)));
}

// Empty targets and fragments ("#name") go straight to HtmlUrl. Anything that has a scheme or
// looks like a URL gets an http scheme if it lacks one, and everything else is treated as a file
// path.
std::string THtmlWriter::ResolveLinkTarget(const std::string& target) const
{
    std::string path = target;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.front() == '#')
        return HtmlUrl(path);
    const std::u16string wide = Utf8ToWide(path);
    if (HasURLScheme(wide) || LooksLikeURL(wide))
        return HtmlUrl(WideToUtf8(AddHttpScheme(wide)));
    // A file: expanded against the document's folder, then made relative to the page.
    std::filesystem::path file(path);
    if (file.is_relative() && !m_doc.FileName.empty())
        file = std::filesystem::absolute(m_doc.FileName).parent_path() / file;
    // Normalising drops "." and "dir/.." parts before the path is made relative to the page.
    file = file.lexically_normal();
    // For example, a page folder "/site/" and a file "/docs/a.doc" give "../docs/a.doc". When
    // lexically_relative returns empty, as for a path on another root, the absolute path is kept.
    if (!m_pageFolder.empty() && file.is_absolute()) {
        const std::filesystem::path relative = file.lexically_relative(m_pageFolder);
        if (!relative.empty())
            file = relative;
    }
    return HtmlUrl(file.generic_string());
}

// Writes the opening <a> tag and records the field in m_openLink, which FieldEnd closes. A style
// attribute is written only where the link differs from the page's link colour or underline, or is
// struck through. Struck text always writes text-decoration, combining "underline line-through"
// when it is also underlined.
void THtmlWriter::OpenLink(TField& field, const std::string& target, const std::u16string& tooltip)
{
    std::string tag = "<a href=\"" + ResolveLinkTarget(target) + "\"";
    if (!tooltip.empty())
        tag += " title=\"" + EscapeHtmlAttribute(tooltip) + "\"";
    int32_t color = ResolveAutoColor(m_current[TCharAttr::Color]);
    int32_t underline = m_current[TCharAttr::Underline];
    // In a table of contents the link takes the page's link colour and underline, so only
    // strike-through can add a style there.
    if (m_insideToc) {
        color = m_linkColor;
        underline = m_linkUnderline;
    }
    const bool struck = m_current[TCharAttr::Strike] > 0 || m_current[TCharAttr::DoubleStrike] > 0;
    const bool colorDiffers = color != m_linkColor;
    const bool underlineDiffers = underline != m_linkUnderline;
    if (colorDiffers || underlineDiffers || struck) {
        tag += " style=\"";
        if (colorDiffers)
            tag += "color:" + HtmlColorName(color) + ";";
        if (underlineDiffers || struck) {
            const bool underlined = underline > 0;
            tag += "text-decoration:";
            tag += !underlined ? (struck ? "line-through" : "none")
                               : (struck ? "underline line-through" : "underline");
        }
        tag += "\"";
    }
    Raw(tag + ">");
    m_openLink = &field;
}

// Called as each field starts. inLink names the element used for empty id targets: "span" inside
// an open link, because HTML anchors cannot nest, and "a" otherwise.
void THtmlWriter::FieldStart(TField& field)
{
    const std::string inLink = m_openLink ? "span" : "a";
    switch (field.Kind) {
    case fkField: {
        const uint8_t type = field.TypeCode;
        // TOC and SYMBOL fields are handled before the open-link check, so they take effect inside
        // a link as well.
        if (type == ftToc) {
            m_insideToc = true;
            return;
        }
        if (type == ftSymbol) {
            m_symbolField = &field;
            m_symbolFace.clear();
            ParseSymbolInstruction(WideToUtf8(field.Instruction), m_symbolFace);
            return;
        }
        // Only one link is open at a time: a hyperlink, page reference or note reference inside
        // another link writes no anchor of its own.
        if (m_openLink)
            return;
        if (type == ftHyperlink) {
            const THyperlinkParts parts = ParseHyperlinkInstruction(field.Instruction);
            std::string target = parts.Target;
            if (StartsWithIgnoringCase(target, "www."))
                target.insert(0, "http://");
            if (!parts.Bookmark.empty())
                target += "#" + parts.Bookmark;
            OpenLink(field, target, parts.Tooltip);
            return;
        }
        if (type == ftPageRef && FieldHasHyperlinkSwitch(field)) {
            OpenLink(field, "#" + ParsePageRefInstruction(field.Instruction).Bookmark, {});
            return;
        }
        if (type == ftNoteRef && FieldHasHyperlinkSwitch(field)) {
            const std::string bookmark =
                ParseNoteRefInstruction(WideToUtf8(field.Instruction)).Bookmark;
            // The bookmark's own name is the fallback target. It is replaced by the matching note
            // reference's anchor when a reference starts at the bookmark's paragraph and offset.
            std::string target = "#" + bookmark;
            // The reference points at the note reference mark its bookmark holds.
            if (TField* mark = m_doc.FindBookmark(Utf8ToWide(bookmark))) {
                for (const TField* other : m_doc.FieldList) {
                    if (other->Kind == fkNoteReference &&
                        other->Range.Start.Paragraph == mark->Range.Start.Paragraph &&
                        other->Range.Start.Offset == mark->Range.Start.Offset) {
                        target = "#_" + std::to_string(FieldNumber(other));
                        break;
                    }
                }
            }
            OpenLink(field, target, {});
        }
        return;
    }
    case fkBookmark:
        // Hidden bookmarks write no target.
        if ((field.Flags & TField::ffHiddenBookmark) != 0)
            return;
        Raw("<" + inLink + " id=\"" + EscapeHtmlAttribute(field.Instruction) + "\"></" + inLink +
            ">");
        return;
    // This id is the target of the note reference's link to its note.
    case fkNoteText:
        m_noteText = &field;
        Raw("<" + inLink + " id=\"_" + std::to_string(FieldNumber(&field)) + "\"></" + inLink +
            ">");
        return;
    // Writes the reference's own id target and opens a link to its note's container. An
    // automatically numbered reference writes its number and closes the link at once; one with its
    // own mark text leaves the link open for that text until FieldEnd. Inside an open link only
    // the id target is written.
    case fkNoteReference: {
        m_noteReference = &field;
        const std::string own = std::to_string(FieldNumber(&field));
        if (m_openLink) {
            Raw("<span id=\"_" + own + "\"></span>");
            return;
        }
        Raw("<a id=\"_" + own + "\"></a><a href=\"#_" +
            std::to_string(FieldNumber(field.NoteContainer)) + "\">");
        if ((field.Flags & TField::ffAutoNumbered) != 0) {
            AddText(NoteNumberText(&field));
            Flush();
            Raw("</a>");
            return;
        }
        m_openLink = &field;
        return;
    }
    // In a note's text, this links back to the reference mark of the container that encloses the
    // number mark. As with a reference, an automatic number is written and closed at once, and any
    // other mark leaves the link open for its text.
    case fkNoteNumber: {
        if (m_openLink)
            return;
        const TField* container = ContainerOf(field);
        const TField* reference = container ? container->ReferenceMark : nullptr;
        Raw("<a href=\"#_" + std::to_string(FieldNumber(reference)) + "\">");
        if (reference && (reference->Flags & TField::ffAutoNumbered) != 0) {
            AddText(NoteNumberText(reference));
            Flush();
            Raw("</a>");
            return;
        }
        m_openLink = &field;
        return;
    }
    default:
        return;
    }
}

// Each check clears a separate piece of state the field may have set at its start. The checks are
// independent because one note reference can be both m_openLink and m_noteReference.
void THtmlWriter::FieldEnd(TField& field)
{
    if (&field == m_openLink) {
        // Pending text is flushed first so that it ends up inside the anchor.
        Flush();
        Raw("</a>");
        m_openLink = nullptr;
    }
    if (&field == m_symbolField) {
        m_symbolField = nullptr;
        m_symbolFace.clear();
    }
    if (field.Kind == fkField && field.TypeCode == ftToc)
        m_insideToc = false;
    if (&field == m_noteReference)
        m_noteReference = nullptr;
    if (&field == m_noteText)
        m_noteText = nullptr;
}

void THtmlWriter::WriteNoteNumber()
{
    // A reference writes its number with its anchors; a number mark field does the same.
    if (m_noteReference || m_openLink || !m_noteText || !m_noteText->ReferenceMark)
        return;
    // For example, a reference whose field number is 12 and whose note number is 3 writes <a
    // href="#_12">3</a>.
    const TField* reference = m_noteText->ReferenceMark;
    Flush();
    Raw("<a href=\"#_" + std::to_string(FieldNumber(reference)) + "\">");
    AddText(NoteNumberText(reference));
    Flush();
    Raw("</a>");
}
