#pragma once
// A press-and-release scale effect for buttons: at creation it takes the
// scale tween on its object and adds pointer-down and pointer-up entries to
// the object's event trigger (adding the trigger when there is none). Down
// plays the tween from its from scale to its to scale; up plays it back.
// An object without a scale tween gets no effect.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventTriggerType.h"
#include "engine/ui/PointerEventData.h"

namespace gs {

class TweenScaleBehaviour;

class UIButtonEffectBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "UIButtonEffectBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    void Awake() override;

    // nullptr when the object has none (or it is gone).
    TweenScaleBehaviour* m_TweenScale() const;

    // A new entry for `eventType` on the object's event trigger, calling
    // `callback`.
    void AddEvent(EventTriggerType eventType, std::function<void(PointerEventData&)> callback);
    void ButtonPressEvent();
    void ButtonUpEvent();

private:
    Handle<TweenScaleBehaviour> mTweenScale;
};

}  // namespace gs
