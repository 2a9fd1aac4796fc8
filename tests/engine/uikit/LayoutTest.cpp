// Layout: groups placing and sizing children, fitters sizing rectangles to
// what they hold, sizes set by hand, texts measured by their faces, and when
// the layout runs.
#include <gtest/gtest.h>

#include "engine/uikit/ContentSizeFitter.h"
#include "engine/uikit/GridLayoutGroup.h"
#include "engine/uikit/HorizontalLayoutGroup.h"
#include "engine/uikit/LayoutElement.h"
#include "engine/uikit/LayoutRebuilder.h"
#include "engine/uikit/LayoutUtility.h"
#include "engine/uikit/VerticalLayoutGroup.h"
#include "engine/uikit/UIKitFixture.h"

namespace gs::test {
namespace {

using Axis = RectTransform::Axis;

class LayoutTest : public UIKitTest {
protected:
    static LayoutElement* Sized(RectTransform* rt, float minW, float prefW, float flexW, float minH, float prefH,
                                float flexH) {
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->m_MinWidth = minW;
        e->m_PreferredWidth = prefW;
        e->m_FlexibleWidth = flexW;
        e->m_MinHeight = minH;
        e->m_PreferredHeight = prefH;
        e->m_FlexibleHeight = flexH;
        return e;
    }
    // Top-left corner of `rt` in its parent's top-left-origin space (y down).
    static glm::vec2 TopLeft(const RectTransform& rt) {
        glm::vec4 pr = rt.parentRect()->rect();
        glm::vec4 r = rt.rect();
        glm::vec2 pivot = rt.PivotInParent();
        return {pivot.x + r.x - pr.x, (pr.y + pr.w) - (pivot.y + r.y + r.w)};
    }
};

TEST_F(LayoutTest, VerticalGroupWithAFitterSizesATemplateToItsTexts) {
    // A chat cell: a column of texts in a box as wide as it is given.
    RectTransform* cell = Rect("Cell", nullptr, {300, 10}, {0.5f, 1.0f});
    auto* group = cell->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 8, 12};
    group->spacing = 4;
    group->childForceExpandHeight = false;
    auto* fitter = cell->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* name = Label(cell, "Name");
    Text* body = Label(cell, "a message long enough to take more than one line at this width", 20);

    LayoutRebuilder::ForceRebuildLayoutImmediate(cell);
    auto& nameRect = static_cast<RectTransform&>(*name->transform());
    auto& bodyRect = static_cast<RectTransform&>(*body->transform());
    // The texts are as wide as the room inside the padding, as high as their
    // lines; the cell as high as both with the spacing and padding.
    EXPECT_EQ(nameRect.rect().z, 280);
    EXPECT_EQ(bodyRect.rect().z, 280);
    float nameHeight = name->GetPreferredSize(280).y;
    float bodyHeight = body->GetPreferredSize(280).y;
    EXPECT_GT(bodyHeight, 1.5f * nameHeight);  // it wrapped
    EXPECT_FLOAT_EQ(nameRect.rect().w, nameHeight);
    EXPECT_FLOAT_EQ(bodyRect.rect().w, bodyHeight);
    EXPECT_FLOAT_EQ(cell->rect().w, 8 + nameHeight + 4 + bodyHeight + 12);
    EXPECT_EQ(TopLeft(nameRect), glm::vec2(10, 8));
    EXPECT_FLOAT_EQ(TopLeft(bodyRect).y, 8 + nameHeight + 4);

    // A longer text grows the cell on the next pass; an inactive child takes no room.
    body->text += " and then some more words to make another line or two of it";
    LayoutRebuilder::ForceRebuildLayoutImmediate(cell);
    float grown = cell->rect().w;
    EXPECT_GT(grown, 8 + nameHeight + 4 + bodyHeight + 12);
    name->gameObject()->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(cell);
    EXPECT_FLOAT_EQ(cell->rect().w, grown - nameHeight - 4);
}

TEST_F(LayoutTest, HorizontalGroupSharesTheRoomBetweenMinimumPreferredAndFlexible) {
    RectTransform* row = Rect("Row", nullptr, {0, 50});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    group->spacing = 10;
    RectTransform* a = Rect("a", row, {0, 0});
    RectTransform* b = Rect("b", row, {0, 0});
    Sized(a, 50, 100, -1, -1, 20, -1);
    Sized(b, 50, 100, 1, -1, -1, -1);
    struct Case {
        float width;
        float a, b;
    };
    // Below the minimums the children keep them; between minimum and
    // preferred they share the way; beyond, the flexible child takes the rest.
    const Case cases[] = {{80, 50, 50}, {110, 50, 50}, {160, 75, 75}, {210, 100, 100}, {310, 100, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        row->sizeDelta.x = c.width;
        LayoutRebuilder::ForceRebuildLayoutImmediate(row);
        EXPECT_FLOAT_EQ(a->rect().z, c.a);
        EXPECT_FLOAT_EQ(b->rect().z, c.b);
        EXPECT_FLOAT_EQ(TopLeft(*b).x, c.a + 10);
    }
    // Across the row: the room, within the child's minimum and preferred
    // size (b says nothing, and is not flexible there: 0).
    EXPECT_FLOAT_EQ(a->rect().w, 20);
    EXPECT_FLOAT_EQ(b->rect().w, 0);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*row, Axis::Horizontal), 210);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinSize(*row, Axis::Horizontal), 110);
}

TEST_F(LayoutTest, GridPlacesCellsByCornerAxisAndColumnCount) {
    RectTransform* grid = Rect("Grid", nullptr, {400, 400});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    RectTransform* cells[5];
    for (int i = 0; i < 5; ++i) cells[i] = Rect("c" + std::to_string(i), grid, {1, 1});
    struct Case {
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::StartAxis axis;
        glm::vec2 fourth;  // where cell 3 goes
    };
    const Case cases[] = {
        {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::StartAxis::Horizontal, {0, 55}},
        {GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::StartAxis::Horizontal, {220, 55}},
        {GridLayoutGroup::Corner::LowerLeft, GridLayoutGroup::StartAxis::Horizontal, {0, 0}},
        {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::StartAxis::Vertical, {110, 55}},
    };
    for (const Case& c : cases) {
        g->startCorner = c.corner;
        g->startAxis = c.axis;
        LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
        EXPECT_EQ(TopLeft(*cells[3]), c.fourth);
        EXPECT_EQ(cells[3]->rect().z, 100);
    }
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*grid, Axis::Horizontal), 320);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*grid, Axis::Vertical), 105);
    g->childAlignment = TextAnchor::MiddleCenter;  // the block of cells in the middle
    g->startCorner = GridLayoutGroup::Corner::UpperLeft;
    g->startAxis = GridLayoutGroup::StartAxis::Horizontal;
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    EXPECT_EQ(TopLeft(*cells[0]), glm::vec2(40, 147.5f));
}

TEST_F(LayoutTest, SizesSetByHandWinByPriorityAndIgnoredChildrenStayOut) {
    RectTransform* column = Rect("Column", nullptr, {200, 10});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    auto* fitter = column->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* label = Label(column, "hello");
    RectTransform* spacer = Rect("spacer", column, {10, 10});
    Sized(spacer, -1, -1, -1, 30, -1, -1);  // min 30: preferred is never below it
    RectTransform* badge = Rect("badge", column, {10, 999});
    Sized(badge, -1, -1, -1, -1, -1, -1)->ignoreLayout = true;

    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    float text = label->preferredHeight();
    EXPECT_FLOAT_EQ(column->rect().w, text + 30);
    EXPECT_EQ(badge->rect().w, 999);  // left where it was

    // A layout element on the label says 50, over the text's priority 0.
    Sized(static_cast<RectTransform*>(label->transform()), -1, -1, -1, -1, 50, -1);
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_FLOAT_EQ(column->rect().w, 80);
    fitter->verticalFit = ContentSizeFitter::FitMode::MinSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_FLOAT_EQ(column->rect().w, 30);
}

TEST_F(LayoutTest, TheLayoutRunsInEachFramesLateStepAndWhenForced) {
    RectTransform* box = Rect("Box", nullptr, {200, 10});
    auto* fitter = box->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* t = box->gameObject()->AddComponent<Text>();
    t->text = "你好";
    t->fontSize = 20;
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_EQ(box->rect().z, 200);
    Ticks(1);
    EXPECT_NEAR(box->rect().z, 40, 0.5);
    t->text = "你好你好";
    LayoutRebuilder::ForceUpdateCanvases();
    EXPECT_NEAR(box->rect().z, 80, 0.5);
    // Disabled, the fitter leaves the box alone.
    fitter->SetEnabled(false);
    t->text = "你";
    Ticks(1);
    EXPECT_NEAR(box->rect().z, 80, 0.5);
}

}  // namespace
}  // namespace gs::test
