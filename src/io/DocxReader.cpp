// The entry of the DOCX reader: the order in which the parts of a package are read,
// and the parts that describe the whole document (settings, theme, properties, note
// separators).

#include "io/DocxReader.h"

#include "formats/ZipPackage.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <exception>

namespace {

constexpr std::string_view DocumentMainType = "wordprocessingml.document.main+xml";
constexpr std::string_view TemplateMainType = "wordprocessingml.template.main+xml";
constexpr std::string_view FallbackMainPart = "word/document.xml";

} // namespace

TDocxReader::TDocxReader(TOpenState& state, TDocxPackage& package)
    : m_state(state), m_doc(state.Doc), m_package(package)
{
}

TDocxReader::~TDocxReader() = default;

bool TDocxReader::Read()
{
    if (m_package.ContentTypes().ChildCount() == 0)
        return false;
    const TXML* main = &m_package.OpenPartByContentType(DocumentMainType, true);
    if (main->IsEmpty())
        main = &m_package.OpenPartByContentType(TemplateMainType, true);
    if (main->IsEmpty())
        main = &m_package.OpenPartByName(FallbackMainPart, true);
    if (main->ChildCount() == 0)
        return false;
    m_mainPart = main;
    m_footnotesPart = &m_package.OpenPartByContentType("wordprocessingml.footnotes+xml", true);
    m_endnotesPart = &m_package.OpenPartByContentType("wordprocessingml.endnotes+xml", true);
    ReadNoteSeparators();

    ReadDocxSettings();
    ReadDocxTheme();
    ReadDocxProperties();
    ReadDocxNumbering();
    ReadDocxStyles();

    m_currentPart = m_mainPart;
    const TMainFormServices* mainForm = GetMainForm();
    m_progress = mainForm != nullptr && mainForm->IsProgressShown();
    ReadDocxBlock(m_mainPart->FindChild("w:body"), m_progress);
    CloseOpenFields(m_state);
    return true;
}

bool ReadDocx(TOpenState& state)
{
    if (!state.Zip)
        return false;
    if (state.Zip->MemberCount() == 0) {
        // Detection took it for a package cut short: its directory is gone.
        ReportUnreadableFile(state);
        return false;
    }
    try {
        TDocxPackage package(*state.Zip, state.ZipFolder);
        TDocxReader reader(state, package);
        return reader.Read();
    } catch (const std::exception&) {
        ReportUnreadableFile(state);
        return false;
    }
}

// Stand-in until the document-level parts are read: settings, theme, properties and
// note separators keep the document's defaults.
void TDocxReader::ReadDocxSettings() { }
void TDocxReader::ReadDocxNoteProps(const TXML&, TDocxNoteProps&) { }
void TDocxReader::ReadDocxTheme() { }
void TDocxReader::ReadDocxProperties() { }
void TDocxReader::ReadNoteSeparators() { }
