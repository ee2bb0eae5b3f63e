#pragma once

#include "layout/DeviceScaling.h"
#include "layout/LayoutState.h"
#include "layout/Line.h"
#include "layout/LineLayout.h"
#include "layout/MeasuringState.h"
#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/SharedFont.h"
#include "support/ParagraphBuilder.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

// A document at 96 pixels per inch whose first paragraph a test fills and lays out.
// Lengths are compared as relations or against the fonts' own widths: the faces are
// the Liberation ones the test setup installs.
class LayoutTest : public testing::Test
{
protected:
    LayoutTest()
    {
        doc.BaseResolution = 96;
        par = doc.Par(0);
        par->Format = DefaultParFormat();
    }

    TParagraphBuilder Build() { return TParagraphBuilder(*par); }
    void Layout(int32_t widthTwips) { ReformatParagraph(*par, TRelayout::Yes, widthTwips); }

    int32_t LineCount() const { return static_cast<int32_t>(par->Lines.size()); }
    const TLine& Line(int32_t i) const { return *par->Lines.at(static_cast<size_t>(i)); }

    // Twips to layout units.
    int32_t Units(int32_t twips) const
    {
        return doc.TwipsToLayoutPixels(ToLayoutUnitsH(twips, &doc));
    }
    // The widest twips whose layout units do not exceed units: a width for which a text
    // of that many units just fits.
    int32_t TwipsFor(int32_t units) const
    {
        int32_t twips = units * 15 / 8 + 2;
        while (Units(twips) > units)
            --twips;
        return twips;
    }

    // The font layout measures a format with, in layout units.
    const TSharedFont& MeasuringFont(TCharFormat format = DefaultCharFormat())
    {
        format[TCharAttr::Size] = ToLayoutUnitsV(format[TCharAttr::Size], &doc);
        doc.SelectRunFont(format, rfMeasuring);
        return *doc.LayoutState().Measuring.Font;
    }
    // The width of a text in one format, layout units (no kerning).
    int32_t Measure(std::string_view text, TCharFormat format = DefaultCharFormat())
    {
        return MeasuringFont(format).TextWidth(text);
    }

    // Each line's positions: text bytes as they are, a paragraph mark as "¶", other
    // codes as "<n>".
    std::vector<std::string> LineTexts() const
    {
        std::vector<std::string> texts;
        for (const TLine* line : par->Lines) {
            std::string text;
            for (int32_t i = 0; i < line->Count; ++i) {
                const uint8_t code = par->CodeAt(line->FirstPosition + i);
                if (code >= 32)
                    text.push_back(static_cast<char>(code));
                else if (code == ccParagraphMark)
                    text += "¶";
                else
                    text += "<" + std::to_string(code) + ">";
            }
            texts.push_back(text);
        }
        return texts;
    }

    // Lines cover the paragraph without gap or overlap, in positions and stream bytes.
    void ExpectLinesCoverParagraph() const
    {
        int32_t position = 0;
        int32_t offset = 0;
        for (const TLine* line : par->Lines) {
            EXPECT_EQ(line->FirstPosition, position);
            EXPECT_EQ(line->StreamOffset, offset);
            position += line->Count;
            offset += line->StreamLength;
        }
        EXPECT_EQ(position, par->Length());
        EXPECT_EQ(offset, par->Stream.Size());
    }

    TDoc doc;
    TPar* par { nullptr };
};
