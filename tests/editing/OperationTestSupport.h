#pragma once

#include "editing/SubOperation.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/PostActions.h"
#include "support/ParagraphBuilder.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

// A change of one paragraph's text, exchanged back and forth by undo and redo.
class TParagraphTextSwap : public TSubOperation
{
public:
    TParagraphTextSwap(TDoc& doc, int32_t paragraph, std::string text)
        : TSubOperation(doc), m_paragraph(paragraph), m_text(std::move(text))
    {}
    void Undo() override
    {
        std::string current = PlainText(*Doc.Par(m_paragraph));
        TParagraphBuilder(*Doc.Par(m_paragraph)).Text(m_text).End();
        m_text = std::move(current);
        Doc.MarkChanged(m_paragraph);
    }

    // The text without its end mark.
    static std::string PlainText(const TPar& par)
    {
        std::string text = StreamText(par);
        const auto mark = text.rfind('<');
        return mark == std::string::npos ? text : text.substr(0, mark);
    }

private:
    int32_t m_paragraph;
    std::string m_text;
};

// Sets the paragraph's text and records the change in the open operation, as editing
// methods do; the caret goes to the end of the new text.
inline void EditParagraph(TDoc& doc, int32_t paragraph, const std::string& text)
{
    std::string old = TParagraphTextSwap::PlainText(*doc.Par(paragraph));
    TParagraphBuilder(*doc.Par(paragraph)).Text(text).End();
    doc.MarkChanged(paragraph);
    TPostActions& post = doc.GetPostActions();
    post.Caret.Paragraph = paragraph;
    post.Caret.Offset = static_cast<int32_t>(text.size());
    doc.AddSubOperation(std::make_unique<TParagraphTextSwap>(doc, paragraph, std::move(old)));
}

inline std::string ParagraphText(const TDoc& doc, int32_t paragraph)
{
    return TParagraphTextSwap::PlainText(*doc.Par(paragraph));
}

// A main window that counts what the engine asks of it. The typing-format query, which
// the typing operation makes before it types, can run a test's action inside the
// operation.
class TRecordingMainForm : public TMainFormServices
{
public:
    TRecordingMainForm() : m_previous(GetMainForm()) { SetMainForm(this); }
    ~TRecordingMainForm() override { SetMainForm(m_previous); }

    void RequestUpdate() override { ++Updates; }
    void BeginProgress(int32_t maximum, const std::string& text) override
    {
        ProgressMaximum = maximum;
        ProgressText = text;
    }
    void RequestActivation(TDoc* doc) override { Activated = doc; }
    TPendingTypingFormat PendingTypingFormat() const override
    {
        if (InsideTyping)
            InsideTyping();
        return {};
    }

    int32_t Updates { 0 };
    int32_t ProgressMaximum { 0 };
    std::string ProgressText;
    TDoc* Activated { nullptr };
    std::function<void()> InsideTyping;

private:
    TMainFormServices* m_previous;
};
