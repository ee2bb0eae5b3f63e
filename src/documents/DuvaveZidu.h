#pragma once

#include "editing/PasteBank.h"

#include <memory>
#include <string>

class TDoc;

// The Duvave Zidu: a document that collects copied pieces one after another, is kept in a
// file of its own from one run to the next and pastes its content into any document. The
// program keeps one persistent instance (GetDuvaveZidu). A temporary one made for a source
// document holds exactly that document's selection while a copy, a drag or a save of the
// selection is rendered from it.
class TDuvaveZidu : public TPasteBank
{
public:
    // With a source: an empty document with the page settings of the section that holds
    // the source's selection. Without one: the persistent bank's start, from the
    // "Duvave Zidu.rtf" template and never saved.
    explicit TDuvaveZidu(TDoc* source);
    TDuvaveZidu(const TDuvaveZidu&) = delete;
    TDuvaveZidu& operator=(const TDuvaveZidu&) = delete;
    ~TDuvaveZidu() override;

    // One paragraph that holds only its paragraph mark.
    bool IsEmpty() const override;
    // Not empty, or its one empty paragraph is a list item.
    virtual bool HasContent() const;
    virtual bool NeedsSaving() const;
    // Its document, which can stand among the open documents while it is shown.
    virtual TDoc* Document() const { return m_document.get(); }
    // The document a temporary bank was made for; nullptr for the persistent one.
    TDoc* Source() const { return m_source; }

    // Puts the document of the bank's file in place of the one it has; false, leaving
    // it as it was, when the file cannot be read.
    bool LoadFile(const std::string& path);
    // Inserts a copy of the document's selection at the bank's caret, as one undoable
    // step of the bank named "paste": the pieces of a multiple selection each begin a
    // paragraph, and a selection of whole columns keeps just those columns of its table.
    void CopyFrom(TDoc& doc);
    // Inserts the content at the document's caret, or into every range of its multiple
    // selection (the last one first), as changes of the document's open operation: run
    // it as the Paste Duvave Zidu operation (TPasteDuvaveZiduRequest).
    void PasteInto(TDoc& doc) override;
    // Empties the bank and gives it the template's formats again, as one undoable step
    // named "delete text"; nothing when it has no content.
    void Clear();

protected:
    // For test doubles: a bank without a document.
    TDuvaveZidu() = default;

private:
    TDoc* m_source { nullptr };
    std::unique_ptr<TDoc> m_document;
};

// The persistent Duvave Zidu, made on first use: from its file when that exists, else
// from the template.
TDuvaveZidu& GetDuvaveZidu();
// Whether the persistent Duvave Zidu exists, without making it: callers that only look at
// it (enabling rules, check states, timers, the exit check) ask this first.
bool HasDuvaveZidu();
// Frees the persistent Duvave Zidu: at shut-down, and between tests.
void FreeDuvaveZidu();
// Puts another Duvave Zidu in place (tests); nullptr puts the program's back. Not owned.
void SetDuvaveZidu(TDuvaveZidu* zidu);
