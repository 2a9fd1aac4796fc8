#pragma once
// What a component tells the layout about the size its rectangle wants, per
// axis: the least it needs, what it prefers, and its share of any room left
// over (flexible). A negative value says nothing; among the components of an
// object the highest layoutPriority that says something wins, and among
// equals the largest value. The layout asks CalculateLayoutInput* first,
// children before parents.
namespace gs {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

// A component that sets rectangles: its children's (a layout group) or its
// own (a size fitter, SelfController). The layout calls these parents
// before children, widths before heights; on one object self controllers
// go first.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    virtual bool SelfController() const { return false; }
};

}  // namespace gs
