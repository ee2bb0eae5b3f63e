// The DOCX writer's parts that describe the whole document: settings, core and extended
// properties, and the notes parts with their separator notes.

#include "formats/DocxPackage.h"
#include "foundation/DateTime.h"
#include "foundation/Options.h"
#include "foundation/Versions.h"
#include "io/DocxWriter.h"
#include "io/SaveDocument.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Section.h"

namespace {

// Written as the Application element of docProps/app.xml.
constexpr std::u16string_view ApplicationName = u"Pelorind Word Processor";

// By zoom mode; whole pages and two pages are both a full page.
constexpr std::array<std::string_view, 5> ZoomKindNames = { "none", "bestFit", "textFit",
                                                            "fullPage", "fullPage" };

// The two separator notes a notes part begins with.
void AddNotesPr(TXML& settings, std::string_view prName, std::string_view noteName)
{
    // Ids "0" and "1" match the two separator notes that CreateNotesPart writes first in each
    // notes part.
    TXML& properties = settings.AddChildW(prName);
    for (const char* id : { "0", "1" })
        properties.AddChildW(noteName).AddWAttr("id", id);
}

// Empty text adds no element at all.
void AddText(TXML& parent, std::string_view name, std::u16string_view text)
{
    if (!text.empty())
        parent.AddChild(name).SetText(text);
}

// Stored times are local; the text says universal time and is converted to it.
void AddDateTime(TXML& parent, std::string_view name, TDateTime time, bool typed)
{
    // Created and modified times are typed as W3CDTF; lastPrinted is written untyped.
    TXML& element = parent.AddChild(name);
    if (typed)
        element.AddAttr("xsi:type", "dcterms:W3CDTF");
    const std::string text = FormatISODateTime(time);
    element.SetText(std::u16string(text.begin(), text.end()));
}

} // namespace

// The override and the relationship come first; since BeginPackage calls this before any other
// document relationship, settings gets the first numbered id.
void TDocxWriter::BuildSettingsPart()
{
    AddOverrideContentType("/word/settings.xml", DocxOfficeType(DocxSettingsType));
    AddRelationship(Document(), DocxOfficeRelationship("settings"), "settings.xml");
    TXML& settings = AddPart("word/settings.xml", "w:settings");
    AddNamespaces(settings, { { "o", OfficeVmlNamespace },
                              { "r", OfficeRelationshipsNamespace },
                              { "m", OfficeMathNamespace },
                              { "v", VmlNamespace },
                              { "w10", WordVmlNamespace },
                              { "w", WordMainNamespace },
                              { "sl", SchemaLibraryNamespace } });

    // In the order the settings schema requires: consumers that validate refuse others.
    const TDoc& doc = Doc();
    // Mirror margins and facing pages are read from the first section only; with no sections
    // neither is written.
    const TPageParams* firstPage =
        doc.Sections.empty() ? nullptr : &doc.Sections.front()->PageParams;
    TXML& zoom = settings.AddChildW("zoom");
    // A mode beyond the table falls back to "none": mode 7 gives index 0, and mode 4 gives
    // "fullPage".
    zoom.AddWAttr("val", ZoomKindNames[doc.ZoomMode < ZoomKindNames.size() ? doc.ZoomMode : 0]);
    zoom.AddWAttr("percent", std::to_string(doc.VertZoom));
    if (firstPage != nullptr && firstPage->Flag(TPageParams::pfMirrorMargins))
        settings.AddChildW("mirrorMargins");
    AddDocxVal(settings, "defaultTabStop", doc.DefaultTabStop);
    if (doc.AutoHyphenate != 0)
        settings.AddChildW("autoHyphenation");
    AddDocxVal(settings, "hyphenationZone", doc.HyphenationZone);
    if (doc.HyphenateCaps == 0)
        settings.AddChildW("doNotHyphenateCaps");
    if (firstPage != nullptr && firstPage->Flag(TPageParams::pfFacingPages))
        settings.AddChildW("evenAndOddHeaders");
    // The notes properties are written only when the save includes notes of that kind.
    if (Save().Footnotes)
        AddNotesPr(settings, "footnotePr", "footnote");
    if (Save().Endnotes)
        AddNotesPr(settings, "endnotePr", "endnote");
}

void TDocxWriter::BuildCoreProperties()
{
    AddOverrideContentType("/docProps/core.xml",
                           std::string(PackageTypePrefix) + std::string(CorePropertiesType));
    TXML& core = AddPart("docProps/core.xml", "cp:coreProperties");
    AddNamespaces(core, { { "cp", CorePropertiesNamespace },
                          { "dc", DublinCoreNamespace },
                          { "dcterms", DublinCoreTermsNamespace },
                          { "dcmitype", DublinCoreTypesNamespace },
                          { "xsi", SchemaInstanceNamespace } });

    const TDoc& doc = Doc();
    // The creator is written whenever it is not empty; lastModifiedBy only when the last author
    // differs from it.
    AddText(core, "dc:creator", doc.Author);
    if (doc.CreationTime != 0)
        AddDateTime(core, "dcterms:created", doc.CreationTime, true);
    if (doc.LastAuthor != doc.Author)
        AddText(core, "cp:lastModifiedBy", doc.LastAuthor);
    // A modification time equal to the creation time is left out.
    if (doc.ModificationTime != 0 && doc.ModificationTime != doc.CreationTime)
        AddDateTime(core, "dcterms:modified", doc.ModificationTime, true);
    if (doc.PrintTime != 0)
        AddDateTime(core, "cp:lastPrinted", doc.PrintTime, false);
    AddText(core, "dc:title", doc.Title);
    AddText(core, "dc:subject", doc.Subject);
    AddText(core, "cp:keywords", doc.Keywords);
    AddText(core, "dc:description", doc.Comments);
}

void TDocxWriter::BuildAppProperties()
{
    AddOverrideContentType("/docProps/app.xml", DocxOfficeType(ExtendedPropertiesType));
    TXML& app = AddPart("docProps/app.xml", "Properties");
    AddNamespaces(app, { { {}, ExtendedPropertiesNamespace }, { "vt", PropertyTypesNamespace } });
    app.AddChild("Application").SetText(ApplicationName);
    AddExtension(app, "appVersion", ProgramVersionText);

    const TDoc& doc = Doc();
    // A caret at paragraph 0 or offset 0 writes no entry for that coordinate.
    if (SaveKeepsCaret(Save())) {
        const TTextPosition& caret = SavedCaretOf(doc);
        if (caret.Paragraph > 0)
            AddExtension(app, "caretPosPar", caret.Paragraph);
        if (caret.Offset > 0)
            AddExtension(app, "caretPosChar", caret.Offset);
    }
    // All three writing-target entries are written together or not at all.
    if (SaveKeepsWritingTarget(Save()) && doc.WritingTarget.IsSet()) {
        AddExtension(app, "wrtTargType", doc.WritingTarget.Kind);
        AddExtension(app, "wrtTarg", doc.WritingTarget.Amount);
        AddExtension(app, "wrtTargRelTo", doc.WritingTarget.StartCount);
    }
    // The kind of table selection a copied or saved selection was, for the paste that
    // reads it; 255 stands for none.
    if (doc.TableSelectionType != 255)
        AddExtension(app, "tblSelType", doc.TableSelectionType);
}

// nullptr until CreateNotesPart has made a part of that kind.
TXML* TDocxWriter::NotesPart(TNotesKind kind) const
{
    return kind == nkFootnotes ? m_footnotes : m_endnotes;
}

int32_t& TDocxWriter::NextNoteId(TNotesKind kind)
{
    return kind == nkFootnotes ? m_nextFootnoteId : m_nextEndnoteId;
}

// Returns an existing part unchanged. For a new part, namespaces are added before the first Blocks
// call, which fixes the opening tag. The two separator notes, ids 0 and 1, become its first
// blocks, and real notes are numbered from 2.
TXML& TDocxWriter::CreateNotesPart(TNotesKind kind)
{
    if (TXML* existing = NotesPart(kind))
        return *existing;
    const bool footnotes = kind == nkFootnotes;
    const std::string fileName = footnotes ? "footnotes.xml" : "endnotes.xml";
    TXML& part = AddPart("word/" + fileName, footnotes ? "w:footnotes" : "w:endnotes", true);
    (footnotes ? m_footnotes : m_endnotes) = &part;
    AddPartNamespaces(part);
    StreamPart(part);
    AddOverrideContentType("/word/" + fileName,
                           DocxOfficeType(footnotes ? DocxFootnotesType : DocxEndnotesType));
    AddRelationship(Document(), DocxOfficeRelationship(footnotes ? "footnotes" : "endnotes"),
                    fileName);

    // kind is used as a bit of NoteSeparatorFlags: nkFootnotes tests the footnote bit, nkEndnotes
    // the endnote bit.
    const bool separatorShown = (Doc().NoteSeparatorFlags & kind) != 0;
    constexpr std::array<std::string_view, 2> separatorTypes = { "separator",
                                                                 "continuationSeparator" };
    for (size_t id = 0; id < separatorTypes.size(); ++id) {
        TXML& note = Blocks(part).AddChildW(footnotes ? "footnote" : "endnote");
        note.AddWAttr("type", separatorTypes[id]);
        note.AddWAttr("id", std::to_string(id));
        TXML& paragraph = note.AddChildW("p");
        TXML& spacing = paragraph.AddChildW("pPr").AddChildW("spacing");
        spacing.AddWAttr("after", "0");
        spacing.AddWAttr("line", "240");
        spacing.AddWAttr("lineRule", "auto");
        // A paragraph without the mark shows no separator line.
        if (separatorShown)
            paragraph.AddChildW("r").AddChildW(separatorTypes[id]);
        EndBlock(part);
    }
    NextNoteId(kind) = static_cast<int32_t>(separatorTypes.size());
    return part;
}

// Returns without creating parts only when both separator bits are set. Example: with only the
// footnote bit set, both parts are made, and only the footnote separators get their separator
// mark.
void TDocxWriter::CreateNotesPartsForSeparators()
{
    constexpr uint8_t BothSeparatorsShown = nkFootnotes | nkEndnotes;
    if (Doc().NoteSeparatorFlags == BothSeparatorsShown)
        return;
    CreateNotesPart(nkFootnotes);
    CreateNotesPart(nkEndnotes);
}
