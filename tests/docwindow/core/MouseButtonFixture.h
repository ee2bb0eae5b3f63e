#pragma once

#include "DocFormCoreFixture.h"
#include "commands/CommandManager.h"
#include "foundation/Options.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/CaretGeometry.h"
#include "model/CompoundFragment.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/Section.h"
#include "support/ParagraphBuilder.h"

#include <memory>
#include <string>
#include <vector>

// The commands the button handlers run, with the undo name in force when each ran.
class TRecordingCommands : public TCommandManager
{
public:
    explicit TRecordingCommands(TDoc& doc) : m_doc(doc) {}
    void ExecuteCommand(int32_t commandId) override
    {
        Ran.push_back(commandId);
        NamesAtRun.push_back(m_doc.UndoNameOverride);
    }
    std::vector<int32_t> Ran;
    std::vector<int32_t> NamesAtRun;

private:
    TDoc& m_doc;
};

class TToolMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    uint8_t MouseTool() const override { return Tool; }
    uint8_t Tool { mtNormal };
};

// A document in the window with its commands recorded and the main window's mouse tool
// chosen by the test; the edit options come back afterwards.
class MouseButtonTest : public DocFormCoreTest
{
protected:
    MouseButtonTest() : commands(doc), m_savedEdit(GetOptions().Edit)
    {
        SetCommandManager(&commands);
        SetMainForm(&mainForm);
    }
    ~MouseButtonTest() override
    {
        SetMainForm(nullptr);
        SetCommandManager(nullptr);
        GetOptions().Edit = m_savedEdit;
    }

    void Lay()
    {
        PaginateAll();
        doc.ArrangePages();
    }
    // The client point of a view point.
    TPixelPoint Client(int32_t viewX, int32_t viewY) const
    {
        return { viewX - doc.ScrollOrigin.X + doc.ViewRect.Left,
                 viewY - doc.ScrollOrigin.Y + doc.ViewRect.Top };
    }
    // The client point a little right of the left edge of a position of a paragraph's
    // first line, in the line's upper part.
    TPixelPoint PointAt(int32_t paragraph, int32_t offset, int32_t dx = 1)
    {
        TLine& line = *doc.Par(paragraph)->Lines.front();
        return Client(LineViewX(line, offset) + dx, LineViewTop(line) + 3);
    }
    // The client point at the middle of a box.
    TPixelPoint BoxMiddle(const TBox* box) const
    {
        const TPoint origin = BoxToViewOrigin(box, {});
        return Client(origin.X + box->PixelRect.Width() / 2,
                      origin.Y + box->PixelRect.Height() / 2);
    }
    static TMouseInput Mouse(TPixelPoint point, uint8_t keys = 0, int64_t tick = 1000)
    {
        TMouseInput mouse;
        mouse.Point = point;
        mouse.Keys = keys;
        mouse.Tick = tick;
        return mouse;
    }
    void SetEditOption(uint16_t flag, bool on)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        flags = on ? flags | flag : flags & static_cast<uint16_t>(~flag);
    }
    void Select(int32_t paragraph, int32_t from, int32_t to)
    {
        doc.SetSelection(paragraph, from, paragraph, to, 0);
    }
    std::string Ranges() const { return SelectionRanges(doc); }
    // Pages of 600 x 300 pixels, each with a line of text and the header "header", laid
    // out; the header's container.
    TField* AddHeaderedPages(int32_t pages)
    {
        MakePages(600, 300, pages);
        TPar& header = Add(siHeadersFooters);
        TParagraphBuilder(header).Text("header").End();
        auto field = std::make_unique<TField>();
        field->Kind = fkHeaderFooter;
        TField* container = field.get();
        doc.FieldTable.Add(std::move(field));
        doc.Sections.back()->HeadersFooters[hfHeader] = container;
        const int32_t first = doc.StoryFirst(siHeadersFooters);
        MakeRange(first, 0, first, header.Length(), container->Range);
        Lay();
        return container;
    }
    // The client point near the left end of the page's header area, as laid out now
    // (only the edited page's header holds lines).
    TPixelPoint HeaderPoint(int32_t page) const
    {
        const TBox* area = doc.Pages[static_cast<size_t>(page)]->HeaderBox;
        if (!area)
            return { -1, -1 };
        const TPoint origin = BoxToViewOrigin(area, {});
        return Client(origin.X + 5, origin.Y + area->PixelRect.Height() / 2);
    }
    std::string Caret() const
    {
        return std::to_string(doc.Caret.Paragraph) + ":" + std::to_string(doc.Caret.Offset);
    }

    TRecordingCommands commands;
    TToolMainForm mainForm;

private:
    TEditOptions m_savedEdit;
};
