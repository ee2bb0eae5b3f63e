/*
 * Decides whether a file or tools command is enabled. FileAndToolsRule passes the commands of
 * NoDocumentCommands at once. It then settles the commands whose state does not depend on the
 * target document: Save All, 360, 706, 810-811, 828, the project commands and 1401. Only after
 * that does it require a document and check the per-document commands, enabling any other id. A
 * refusal carries a reason through test.Fail, whose result is returned in place of false.
 */
#include "commands/EnablingRules.h"

#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "documents/DocProject.h"
#include "documents/DuvaveZidu.h"
#include "documents/WritingTime.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "language/Thesaurus.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// An inclusive range of command ids; a single command has First equal to Last.
struct TIdSpan
{
    int32_t First;
    int32_t Last;
};

// The file and tool commands that run without a document: creating and opening
// documents, the program's settings, favourites, recent documents and projects.
constexpr std::array<TIdSpan, 21> NoDocumentCommands { {
    { 100, 100 },   { 105, 105 },   { 120, 120 },   { 122, 123 },   { 125, 125 },
    { 233, 233 },   { 340, 340 },   { 343, 343 },   { 345, 346 },   { 351, 352 },   { 355, 355 },
    { 620, 620 },   { 640, 646 },   { 650, 650 },   { 660, 660 },   { 1000, 1099 },
    { 1200, 1200 }, { 1245, 1245 }, { 1250, 1250 }, { 1270, 1270 }, { 1310, 1312 },
} };

// True when the id lies inside any span, bounds included; for example 1050 falls in { 1000, 1099
// }.
bool RunsWithoutDocument(int32_t id)
{
    return std::ranges::any_of(NoDocumentCommands, [id](const TIdSpan& span) {
        return id >= span.First && id <= span.Last;
    });
}

bool SomeDocumentNeedsSaving()
{
    // Null entries of the document list are skipped; the Duvave Zidu counts only when it exists.
    const bool openOne = std::ranges::any_of(
        GetDocDispatcher().Documents, [](const auto& doc) { return doc && doc->NeedsSaving(); });
    return openOne || (HasDuvaveZidu() && GetDuvaveZidu().NeedsSaving());
}

bool SomeWritingTimeCounted()
{
    // Stored writing data counts on its own, before any open document is looked at.
    if (!GetOptions().WritingData.empty())
        return true;
    const bool openOne = std::ranges::any_of(GetDocDispatcher().Documents, [](const auto& doc) {
        return doc && DocWritingTime(*doc) != 0;
    });
    // The Zidu may be absent or hold no document; either way it adds nothing.
    const TDoc* ziduDoc = HasDuvaveZidu() ? GetDuvaveZidu().Document() : nullptr;
    return openOne || (ziduDoc && DocWritingTime(*ziduDoc) != 0);
}

// With a selection the document window tests the word at the caret, without moving the
// view; without one the spell checker checks it.
bool CaretWordIsMisspelt(TDoc& doc)
{
    if (doc.HasSelection()) {
        // Without a document window the word cannot be tested, so it counts as not misspelt.
        if (!doc.DocForm)
            return false;
        const TPushedFlags keepView(doc, { dfNoCaretScroll });
        return doc.DocForm->SelectMisspeltWordAtCaret();
    }
    TSpellcheckManager& spelling = SpellcheckManager();
    spelling.CheckWordAtCaret(doc);
    // The result is read from the manager's WordAtCaret record, which CheckWordAtCaret has just
    // filled.
    return spelling.WordAtCaret.Misspelt;
}

bool IsWindowEnabled()
{
    const TMainFormServices* mainForm = GetMainForm();
    // With no main form the command stays disabled.
    return mainForm && mainForm->IsWindowEnabled();
}

} // namespace

bool FileAndToolsRule(TEnableTest& test)
{
    const int32_t id = test.Id;
    if (RunsWithoutDocument(id))
        return true;
    TDoc* doc = test.Doc;
    switch (id) {
    case 220: // Save All
        // The reason is given before the check, whichever way the check comes out.
        test.Fail(drNoneNeedSaving);
        return SomeDocumentNeedsSaving();
    case 360:
        return IsWindowEnabled();
    case 706:
        return test.NotBrush();
    case 810:
    case 811: // information lines of the spelling pop-up
        return false;
    case 828:
        return (GetOptions().SpellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType) != 0;
    case 1313:
    case 1314:
    case 1315:
    case 1316:
        return GetCurrentDocProject() != nullptr;
    case 1401:
        return SomeWritingTimeCounted();
    default:
        break;
    }
    // Every rule below reads doc, so a document must be there first; doc is not dereferenced above
    // this point.
    if (!test.NeedsDocument())
        return false;
    switch (id) {
    case 180:
        // When the document needs saving Fail is never called; otherwise Fail's result is returned
        // with the reason.
        return doc->NeedsSaving() || test.Fail(drNoSavingNeeded);
    case 816:
        return CaretWordIsMisspelt(*doc) || test.Fail(drNoMisspeltWord);
    case 845:
        return test.NotInPrintPreview();
    case 864:
        // The selection is tested first, so an empty selection reports nothing selected rather
        // than mixed languages; a NotSet language means the selection mixes languages.
        return (doc->HasSelection() || test.Fail(drNothingSelected)) &&
               (doc->CurrentCharFormat[TCharAttr::Language] != NotSet ||
                test.Fail(drMixedLanguages));
    case 880: {
        TThesaurusProvider* provider = GetThesaurusProvider();
        // No provider, or one with no thesaurus at all, gives one reason; a thesaurus missing only
        // for the current language gives the other.
        if (!provider || !provider->HasAnyThesaurus())
            return test.Fail(drNoThesaurus);
        return provider->HasThesaurus(doc->CurrentCharFormat[TCharAttr::Language]) ||
               test.Fail(drNoThesaurusForLanguage);
    }
    case 1260:
        // With a project open the command is enabled even for the Duvave Zidu or an untitled
        // document.
        if (GetCurrentDocProject())
            return true;
        if (doc->Flag(dfIsDuvaveZidu))
            return test.Fail(drIsDuvaveZidu);
        if (doc->Flag(dfUntitled))
            return test.Fail(drNeverSaved);
        return true;
    case 1400:
        // Unlike 1401, this looks only at the target document.
        return DocWritingTime(*doc) != 0;
    default:
        return true;
    }
}
