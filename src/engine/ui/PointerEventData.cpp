/*
 * Stores the pointer's target objects in handles and reads them back through Get. Only the press
 * has a rule of its own: replacing it also updates the last press.
 */
#include "engine/ui/PointerEventData.h"

#include "engine/core/GameObject.h"

namespace gs {

// Pressing A, releasing with nullptr and then pressing B leaves A as the last press, because an
// empty old press is not recorded. Setting the same object again changes nothing.
void PointerEventData::SetPointerPress(GameObject* go) {
    // The press being replaced becomes the last one, as the click count needs.
    if (GameObject* old = pointerPress(); old && old != go) mLastPress = mPointerPress;
    mPointerPress = go;
}

GameObject* PointerEventData::pointerPress() const { return mPointerPress.Get(); }
GameObject* PointerEventData::rawPointerPress() const { return mRawPointerPress.Get(); }
void PointerEventData::SetRawPointerPress(GameObject* go) { mRawPointerPress = go; }
GameObject* PointerEventData::lastPress() const { return mLastPress.Get(); }
GameObject* PointerEventData::pointerDrag() const { return mPointerDrag.Get(); }
void PointerEventData::SetPointerDrag(GameObject* go) { mPointerDrag = go; }
GameObject* PointerEventData::pointerEnter() const { return mPointerEnter.Get(); }
void PointerEventData::SetPointerEnter(GameObject* go) { mPointerEnter = go; }

}  // namespace gs
