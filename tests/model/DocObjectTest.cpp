/*
 * Checks the shape property list of a document object and two answers read from it: whether the
 * object is a horizontal rule, and which scale applies. SetProp keeps ShapeProperties as a flat
 * run of id/value pairs in ascending id order. It replaces the value of an id already present and
 * drops an id that is set to its default. GetProp falls back to the default for any id that is
 * absent.
 */
#include "model/DocObject.h"

#include <gtest/gtest.h>

namespace {

TEST(DocObject, PropertiesStaySortedAndDefaultsAreNotStored)
{
    TDocObjFormatParams format;
    format.SetProp(spWidthHR, 2000);
    format.SetProp(spShapeType, 75);
    format.SetProp(spFillColor, 0x00FF00);
    format.SetProp(spPctHR, 300);
    // Four properties set out of id order come back as four pairs sorted by id, whatever order the
    // calls came in.
    EXPECT_EQ(format.ShapeProperties,
              (std::vector<int32_t> { 1, 75, 385, 0x00FF00, 915, 300, 918, 2000 }));
    // Setting an id that is already stored replaces its value in place instead of adding a second
    // pair.
    format.SetProp(spPctHR, 400);
    EXPECT_EQ(format.GetProp(spPctHR), 400);

    // Setting a property to its default removes it; reading it gives the default back.
    format.SetProp(spFillColor, 0xFFFFFF);
    // spAlignHR was never stored, and setting it to 0 adds no pair, so only the fill colour pair
    // disappears from the list.
    format.SetProp(spAlignHR, 0);
    EXPECT_EQ(format.ShapeProperties, (std::vector<int32_t> { 1, 75, 915, 400, 918, 2000 }));
    EXPECT_EQ(format.GetProp(spFillColor), 0xFFFFFF);
    EXPECT_EQ(format.GetProp(spLockAspectRatio), 1);
    EXPECT_EQ(format.GetProp(spHeightHR), static_cast<int32_t>(0x80000000));
}

TEST(DocObject, RuleIsKnownByItsProperties)
{
    const struct
    {
        int32_t Id;
        int32_t Value;
        bool Rule;
    } cases[] = {
        { spPctHR, 1000, true },  { spHeightHR, 30, true },  { spWidthHR, 0, true },
        { spHorizRule, 1, true }, { spHorizRule, 0, false }, { spFillColor, 0, false },
    };
    for (const auto& c : cases) {
        TDocObject object(nullptr);
        // Each case gives the object a single pair, so the answer rests on that one property. Any
        // of the size properties marks a rule, even with value 0. spHorizRule marks one only when
        // non-zero, and an unrelated property never does.
        object.Format.ShapeProperties = { c.Id, c.Value };
        EXPECT_EQ(object.IsHorizontalRule(), c.Rule) << c.Id << " " << c.Value;
    }
}

TEST(DocObject, ScaledFlagAppliesTheUniformScaleToBothAxes)
{
    TDocObject object(nullptr);
    object.Format.HorzScale = 50;
    object.Format.VertScale = 80;
    object.Format.UniformScale = 120;
    // With Scaled unset, the separate horizontal and vertical scales are reported and UniformScale
    // is ignored.
    EXPECT_EQ(object.GetScale().X, 50);
    EXPECT_EQ(object.GetScale().Y, 80);
    object.Format.Scaled = 1;
    EXPECT_EQ(object.GetScale().X, 120);
    EXPECT_EQ(object.GetScale().Y, 120);
}

} // namespace
