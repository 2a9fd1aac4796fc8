/*
 * Keeps the input state of the current frame in one process-wide object. Queue and Play only store
 * events; the frame-start hook that S() registers runs BeginFrame, which rolls touches and edges
 * over and then passes queued and scripted events through Apply. The static getters read the
 * result, so an event queued during a frame shows up in the next. There is no locking.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputPlayer.h"

namespace gs {

namespace {

struct InputState {
    std::vector<Touch> touches;
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    glm::vec2 mouse{0.0f};
    bool escapeDown = false;
    float wheel = 0.0f;

    std::vector<InputEvent> queued;
    std::unique_ptr<InputPlayer> player;
    std::function<void(const InputEvent&)> recorder;

    void BeginFrame();
    void Apply(const InputEvent& e);
    Touch* Find(int finger);
};

// The hook is registered on first use. It keeps this pointer, so ResetForTests assigns a fresh
// state into the same object instead of making another.
InputState& S() {
    static InputState* state = [] {
        auto* s = new InputState();  // kept until the process ends, as the world is
        World::AddFrameStartHook([s] { s->BeginFrame(); });
        return s;
    }();
    return *state;
}

// The pointer lasts only until touches changes, as adding or erasing can move its elements.
Touch* InputState::Find(int finger) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == finger; });
    return it == touches.end() ? nullptr : &*it;
}

void InputState::BeginFrame() {
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    mouseDown = mouseUp = false;
    escapeDown = false;
    wheel = 0.0f;

    // Applying may queue more (a recorder that feeds back): take the batch.
    auto batch = std::move(queued);
    queued.clear();
    // Scripted events come after queued ones of the same frame. They are copied into the batch
    // before a finished player is dropped.
    if (player) {
        auto due = player->Due(Time::time(), Time::frameCount());
        batch.insert(batch.end(), due.begin(), due.end());
        if (player->Done()) player.reset();
    }
    for (const auto& e : batch) Apply(e);
}

void InputState::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::TouchDown:
        // Reuses the finger's slot, even if it lifted earlier in this frame, so touches holds one
        // entry per finger.
        if (Touch* t = Find(e.finger)) {
            *t = Touch{e.finger, e.position, glm::vec2(0.0f), TouchPhase::Began};
        } else {
            touches.push_back(Touch{e.finger, e.position, glm::vec2(0.0f), TouchPhase::Began});
        }
        break;
    case K::TouchMove:
        if (Touch* t = Find(e.finger); t && t->phase != TouchPhase::Ended) {
            // Moves add up: from (10, 10) to (14, 10) and then (15, 12) gives a delta of (5, 2). A
            // touch that is still Began keeps that phase.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        }
        break;
    case K::TouchUp:
        if (Touch* t = Find(e.finger)) t->phase = TouchPhase::Ended;
        break;
    case K::MouseDown:
        mouse = e.position;
        // The edge needs a change of state, so a repeated down gives none; a click within one
        // frame leaves both edges set and mouseHeld false.
        if (!mouseHeld) mouseDown = true;
        mouseHeld = true;
        break;
    case K::MouseMove: mouse = e.position; break;
    case K::MouseUp:
        if (mouseHeld) mouseUp = true;
        mouseHeld = false;
        break;
    case K::Key: escapeDown = true; break;
    case K::Wheel: wheel += e.value; break;
    case K::Quit: Application::Quit(0); break;
    }
    if (recorder) recorder(e);
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    // Negative values are caught before the cast, which would turn them into huge indexes.
    if (index < 0 || static_cast<std::size_t>(index) >= t.size())
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" + std::to_string(t.size()) +
                                " touches)");
    return t[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::GetMouseButton(int button) { return button == 0 && S().mouseHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
glm::vec3 Input::mousePosition() { return glm::vec3(S().mouse, 0.0f); }

bool Input::GetKeyDown(KeyCode key) { return key == KeyCode::Escape && S().escapeDown; }

float Input::GetAxis(std::string_view axisName) { return axisName == kMouseScrollWheel ? S().wheel : 0.0f; }

void Input::Queue(const InputEvent& e) { S().queued.push_back(e); }

void Input::Play(const InputScript& script) { S().player = std::make_unique<InputPlayer>(script); }

void Input::SetRecorder(std::function<void(const InputEvent&)> recorder) { S().recorder = std::move(recorder); }

void Input::ResetForTests() { S() = InputState(); }

}  // namespace gs
