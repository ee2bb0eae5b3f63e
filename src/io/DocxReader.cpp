// The entry of the DOCX reader: the order in which the parts of a package are read,
// and the parts that describe the whole document (settings, theme, properties, note
// separators).

#include "io/DocxReader.h"

#include "formats/ReaderLimits.h"
#include "formats/ZipPackage.h"
#include "foundation/CodePages.h"
#include "foundation/DateTime.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/Section.h"

#include <algorithm>
#include <exception>

namespace {

constexpr std::string_view FallbackMainPart = "word/document.xml";

} // namespace

TDocxReader::TDocxReader(TOpenState& state, TDocxPackage& package)
    : m_state(state), m_doc(state.Doc), m_package(package)
{}

TDocxReader::~TDocxReader() = default;

bool TDocxReader::Read()
{
    // A package whose content-types part lists nothing is not read as DOCX at all, so the document
    // is left untouched.
    if (m_package.ContentTypes().ChildCount() == 0)
        return false;
    // The main part is sought by the document content type, then the template type, then the fixed
    // path "word/document.xml"; each fallback is tried only while the previous result is empty.
    const TXML* main = &m_package.OpenPartByContentType(DocxDocumentType, true);
    if (main->IsEmpty())
        main = &m_package.OpenPartByContentType(DocxTemplateType, true);
    if (main->IsEmpty())
        main = &m_package.OpenPartByName(FallbackMainPart, true);
    // A main part that was found but has no children still counts as no main document, so Read
    // returns false before any document-level part is read.
    if (main->ChildCount() == 0)
        return false;
    m_mainPart = main;
    // Both notes parts are opened here because ReadNoteSeparators, called next, reads their
    // separator notes.
    m_footnotesPart = &m_package.OpenPartByContentType(DocxFootnotesType, true);
    m_endnotesPart = &m_package.OpenPartByContentType(DocxEndnotesType, true);
    ReadNoteSeparators();

    // All document-level parts (settings, theme, properties, numbering and styles) are read before
    // any body paragraph, so they are in place when the body is read.
    ReadDocxSettings();
    ReadDocxTheme();
    ReadDocxProperties();
    ReadDocxNumbering();
    ReadDocxStyles();

    // The body resolves its "r:id" references against the main part's relationships.
    m_currentPart = m_mainPart;
    const TMainFormServices* mainForm = GetMainForm();
    // Progress is shown only when a main form exists and it shows progress; without a main form
    // the read stays silent.
    m_progress = mainForm != nullptr && mainForm->IsProgressShown();
    ReadDocxBlock(m_mainPart->FindChild("w:body"), m_progress);
    // A body that ends inside a field or bookmark would otherwise leave them without their end.
    CloseFieldsLeftOpen();
    return true;
}

bool ReadDocx(TOpenState& state)
{
    // Without an open zip there is nothing to report, so the step just declines.
    if (!state.Zip)
        return false;
    if (state.Zip->MemberCount() == 0) {
        // Detection took it for a package cut short: its directory is gone.
        ReportUnreadableFile(state);
        return false;
    }
    // The package and reader live only inside the try block, so a thrown exception discards every
    // reading structure before the failure is reported.
    try {
        TDocxPackage package(*state.Zip, state.ZipFolder);
        TDocxReader reader(state, package);
        return reader.Read();
    } catch (const std::exception&) {
        ReportUnreadableFile(state);
        return false;
    }
}

// --- Settings ------------------------------------------------------------------------

namespace {

// The lower bound and the two values DocxIntAttr is given when "w:val" cannot be read.
constexpr int32_t MinDefaultTabStop = 15;
constexpr int32_t DefaultTabStopFallback = 720;
constexpr int32_t HyphenationZoneFallback = 360;

uint8_t ZoomModeOf(std::string_view value)
{
    // For example, "bestFit" gives mode 1; every other value, and no value at all, gives mode 0.
    switch (LookupDocxValueName(value)) {
    case TDocxValue::BestFit:
        return 1; // page width
    case TDocxValue::TextFit:
        return 2;
    case TDocxValue::FullPage:
        return 3;
    default:
        return 0; // percent
    }
}

} // namespace

void TDocxReader::ReadDocxSettings()
{
    // The note records start from the first section's current settings, so the elements that
    // settings.xml leaves out keep those values.
    if (!m_doc.Sections.empty()) {
        const TSection& first = *m_doc.Sections.front();
        m_footnoteProps = NotePropsOf(first.FootnoteSettings);
        m_endnoteProps = NotePropsOf(first.EndnoteSettings);
    }
    // Page flags go to the first section only; with no sections they are skipped.
    TSection* first = m_doc.Sections.empty() ? nullptr : m_doc.Sections.front().get();
    const TXML& settings = m_package.OpenPartByContentType(DocxSettingsType, false);
    for (const TXML& child : settings.Children()) {
        switch (LookupDocxElementName(child.Name())) {
        case TDocxElement::AutoHyphenation:
            m_doc.AutoHyphenate = ReadDocxBoolean(child) != 0 ? 1 : 0;
            break;
        case TDocxElement::DefaultTabStop:
            // For example, a value of 5 becomes 15, and a missing value gives 720 before the
            // clamp.
            m_doc.DefaultTabStop = std::clamp(DocxIntAttr(child, "w:val", DefaultTabStopFallback),
                                              MinDefaultTabStop, MaxImportLength);
            break;
        case TDocxElement::DoNotHyphenateCaps:
            // The element says "do not", so the flag is inverted: a true value stores 0.
            m_doc.HyphenateCaps = ReadDocxBoolean(child) != 0 ? 0 : 1;
            break;
        case TDocxElement::EndnotePr:
            ReadDocxNoteProps(child, m_endnoteProps);
            break;
        case TDocxElement::FootnotePr:
            ReadDocxNoteProps(child, m_footnoteProps);
            break;
        case TDocxElement::EvenAndOddHeaders:
            if (first != nullptr)
                first->PageParams.SetFlag(TPageParams::pfFacingPages, ReadDocxBoolean(child) != 0);
            break;
        case TDocxElement::MirrorMargins:
            if (first != nullptr)
                first->PageParams.SetFlag(TPageParams::pfMirrorMargins,
                                          ReadDocxBoolean(child) != 0);
            break;
        case TDocxElement::HyphenationZone:
            m_doc.HyphenationZone =
                ClampImportLength(DocxIntAttr(child, "w:val", HyphenationZoneFallback), 0);
            break;
        case TDocxElement::Zoom: {
            // Without "w:percent" the current vertical zoom is kept and only the mode may change.
            // For example, a bare "bestFit" gives SetZoomState(VertZoom, 1).
            int32_t percent = m_doc.VertZoom;
            if (child.HasAttr("w:percent"))
                percent =
                    std::clamp(DocxIntAttr(child, "w:percent", 100), MinImportZoom, MaxImportZoom);
            m_doc.SetZoomState(percent, ZoomModeOf(ReadDocxVal(child)));
            break;
        }
        default:
            break;
        }
    }
    // The sections read later take them again from their own properties; a body
    // without any keeps these.
    for (const auto& section : m_doc.Sections) {
        // Every section receives the same records, including the values taken over from the first
        // section.
        section->FootnoteSettings = NoteSettingsOf(m_footnoteProps);
        section->EndnoteSettings = NoteSettingsOf(m_endnoteProps);
    }
}

void TDocxReader::ReadDocxNoteProps(const TXML& element, TDocxNoteProps& props)
{
    for (const TXML& child : element.Children()) {
        // The "w:val" lookup is done once per child and shared by the Pos, NumFmt and NumRestart
        // cases.
        const TDocxValue value = LookupDocxValueName(ReadDocxVal(child));
        switch (LookupDocxElementName(child.Name())) {
        case TDocxElement::Pos:
            // A position value not listed here leaves Placement as it was.
            if (value == TDocxValue::SectEnd)
                props.Placement = npEndOfSection;
            else if (value == TDocxValue::PageBottom)
                props.Placement = npPageBottom;
            else if (value == TDocxValue::BeneathText)
                props.Placement = npBeneathText;
            else if (value == TDocxValue::DocEnd)
                props.Placement = npEndOfDocument;
            break;
        case TDocxElement::NumFmt:
            // For example, "lowerLetter" stores 4; any unlisted or missing format falls back to 0.
            switch (value) {
            case TDocxValue::UpperRoman:
                props.NumberFormat = 1;
                break;
            case TDocxValue::LowerRoman:
                props.NumberFormat = 2;
                break;
            case TDocxValue::UpperLetter:
                props.NumberFormat = 3;
                break;
            case TDocxValue::LowerLetter:
                props.NumberFormat = 4;
                break;
            case TDocxValue::Chicago:
                props.NumberFormat = 9;
                break;
            default:
                props.NumberFormat = 0; // decimal
                break;
            }
            break;
        case TDocxElement::NumStart:
            props.StartNumber =
                std::clamp(DocxIntAttr(child, "w:val", 1), MinImportNoteStart, MaxImportNoteStart);
            break;
        case TDocxElement::NumRestart:
            // "eachPage" gives 2, "eachSect" gives 1, and anything else (continuous or missing)
            // gives 0.
            props.Restart = value == TDocxValue::EachPage   ? 2
                            : value == TDocxValue::EachSect ? 1
                                                            : 0;
            break;
        default:
            break;
        }
    }
}

// --- Theme fonts, properties, note separators ------------------------------------------

void TDocxReader::ReadDocxTheme()
{
    // Only the Latin typefaces of the minor and major fonts are taken from the font scheme.
    const TXML& fonts = m_package.OpenPartByContentType("theme+xml", false)
                            .FindChild("a:themeElements")
                            .FindChild("a:fontScheme");
    m_minorFont = fonts.FindChild("a:minorFont").FindChild("a:latin").Attr("typeface");
    m_majorFont = fonts.FindChild("a:majorFont").FindChild("a:latin").Attr("typeface");
}

void TDocxReader::ReadDocxProperties()
{
    const TXML& core =
        m_package.OpenPartByContentType(CorePropertiesType, false, PackageTypePrefix);
    for (const TXML& child : core.Children()) {
        const std::string_view name = child.Name();
        // Each child name maps to at most one text field or one time field; any other name is
        // skipped.
        std::u16string* text = name == "dc:title"            ? &m_doc.Title
                               : name == "dc:subject"        ? &m_doc.Subject
                               : name == "dc:creator"        ? &m_doc.Author
                               : name == "cp:lastModifiedBy" ? &m_doc.LastAuthor
                               : name == "cp:keywords"       ? &m_doc.Keywords
                               : name == "dc:description"    ? &m_doc.Comments
                                                             : nullptr;
        TDateTime* time = name == "dcterms:created"    ? &m_doc.CreationTime
                          : name == "dcterms:modified" ? &m_doc.ModificationTime
                          : name == "cp:lastPrinted"   ? &m_doc.PrintTime
                                                       : nullptr;
        if (text != nullptr)
            *text = child.Text();
        else if (time != nullptr)
            ParseISODateTime(WideToUtf8(child.Text()), *time); // no date: the value stays
    }

    // The program's own values: where the caret was, the writing target, and the kind
    // of table selection a copied document came from.
    const TXML& app = m_package.OpenPartByContentType(ExtendedPropertiesType, false);
    // The three target values are gathered first and applied only after the loop, since their
    // elements may come in any order.
    int32_t targetKind = 0;
    int32_t targetAmount = 0;
    int32_t targetStart = 0;
    for (const TXML& child : app.Children()) {
        const std::string_view name = child.Name();
        int32_t value = 0;
        // A comment that is not a number counts as 0, except for the table selection type, which
        // gets -1 and so ends up as 255.
        if (!ReadCommentNumber(child, value))
            value = name == "qvx:tblSelType" ? -1 : 0;
        if (name == "qvx:caretPosPar")
            m_state.CaretParagraph = value;
        else if (name == "qvx:caretPosChar")
            m_state.CaretOffset = value;
        else if (name == "qvx:wrtTargType")
            targetKind = value;
        else if (name == "qvx:wrtTarg")
            targetAmount = value;
        else if (name == "qvx:wrtTargRelTo")
            targetStart = value;
        else if (name == "qvx:tblSelType")
            m_doc.TableSelectionType = value >= 0 && value <= 255 ? value : 255;
    }
    // A file without a writing target leaves the document's alone.
    if (targetAmount > 0) {
        TWritingTarget& target = m_doc.WritingTarget;
        target.Amount = targetAmount;
        target.StartCount = targetStart;
        // A kind outside the known range leaves the document's previous kind in place, while
        // Amount and StartCount are still replaced.
        if (targetKind >= TWritingTarget::wtCharsWithoutSpaces &&
            targetKind <= TWritingTarget::wtWords)
            target.Kind = static_cast<uint8_t>(targetKind);
        // A target read from a file starts with no progress counted.
        target.Progress = 0;
    }
}

// A notes part whose separator note holds no separator mark shows its notes without the
// separator line.
void TDocxReader::ReadNoteSeparators()
{
    // Flag 1 is the footnote bit and flag 2 the endnote bit of NoteSeparatorFlags.
    const struct
    {
        const TXML* Part;
        std::string_view Note;
        uint8_t Flag;
    } kinds[] = { { m_footnotesPart, "w:footnote", 1 }, { m_endnotesPart, "w:endnote", 2 } };
    for (const auto& kind : kinds) {
        if (kind.Part == nullptr)
            continue;
        // Only the note whose "w:type" is "separator" is examined.
        const TXML& separator = kind.Part->FindChildWithAttr(kind.Note, "w:type", u"separator");
        // The bit is cleared only when a separator note exists and FindChild finds no
        // "w:separator" under its "w:p" and "w:r"; a missing separator note leaves the flag as it
        // was. This method only ever clears bits, never sets them.
        if (!separator.IsEmpty() &&
            separator.FindChild("w:p").FindChild("w:r").FindChild("w:separator").IsEmpty())
            m_doc.NoteSeparatorFlags &= static_cast<uint8_t>(~kind.Flag);
    }
}
