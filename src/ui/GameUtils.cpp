/*
 * Gives scripts static helpers for input tests, coordinate conversion, tooltip placement, escape
 * decoding and small visual switches. Conversions into a rectangle end in LocalIn, which turns a
 * screen point into that rectangle's own space. Both tooltip entry points rebuild the panel's
 * layout, reduce their target to a point local to the tips canvas and leave the arithmetic to
 * PlaceTip. The canvas handle in TipsCanvas is the one thing kept between calls here. Missing
 * objects lead to zero, false or no action, whereas String2RichText throws on malformed escapes.
 */
#include "ui/GameUtils.h"

#include <limits>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Utf16.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/rig/CubismDrawable.h"
#include "engine/rig/CubismRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshProUGUI.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/uikit/LayoutRebuilder.h"
#include "shell/PlatformProfile.h"
#include "shell/ScriptCipher.h"
#include "ui/CustomMatImage.h"
#include "ui/ReorderBaseUI.h"
#include "ui/UIRoot.h"
#include "engine/core/Handle.h"

namespace gs {

namespace {
// `screen` in `rect`'s local space, or zero when it cannot be placed.
glm::vec2 LocalIn(const RectTransform* rect, glm::vec2 screen) {
    // Zero is also a valid local point, so a caller cannot tell a failed placement from a real hit
    // on the origin.
    if (!rect) return glm::vec2(0.0f);
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen).value_or(glm::vec2(0.0f));
}

// Null both for a missing object and for one whose transform is not a RectTransform, so callers
// need a single test.
const RectTransform* RectOf(const GameObject* go) {
    return go ? dynamic_cast<const RectTransform*>(go->transform()) : nullptr;
}

// The camera a canvas is seen through (none for an overlay canvas).
const Camera* EyeOf(const Canvas& c) {
    return c.renderMode == Canvas::RenderMode::ScreenSpaceCamera ? c.worldCamera() : nullptr;
}

// The canvas of "UISystem", found once and kept while it lives.
Canvas* TipsCanvas() {
    // A failed search is not remembered: while the handle is empty, each call looks again, so a
    // canvas created later, or recreated after being destroyed, is still found.
    static Handle<Canvas> canvas;
    if (!canvas.Get())
        if (GameObject* ui = World::Main().Find("UISystem")) canvas = ui->GetComponent<Canvas>();
    return canvas.Get();
}

// The cast matters because std::isxdigit is undefined for negative values, which a plain char can
// hold for bytes of 0x80 and above.
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::string GameUtils::DecryptBytes(std::string_view bytes) { return ScriptCipher::Decrypt(bytes); }
std::string GameUtils::DecryptText(std::string_view decryptString) { return ScriptCipher::Decrypt(decryptString); }

bool GameUtils::HasEscapeTouchDown() { return Input::GetKeyDown(KeyCode::Escape); }
bool GameUtils::HasMultipleTouchDown() { return Input::touchCount() > 1; }
bool GameUtils::HasTouchDown() { return Input::GetMouseButton(0) || Input::touchCount() > 0; }

glm::vec3 GameUtils::GetTouchPos() {
    if (Input::GetMouseButton(0)) return Input::mousePosition();
    if (Input::touchCount() > 0) return glm::vec3(Input::GetTouch(0).position, 0.0f);
    // The same value as a real press in the bottom left corner, so ask HasTouchDown first when the
    // difference matters.
    return glm::vec3(0.0f);
}

glm::vec2 GameUtils::WorldPos2UiPos(const GameObject* ui, const glm::vec3& worldPos) {
    const RectTransform* rect = RectOf(ui);
    // The camera is tested here although WorldPos2ScreenPos copes without one: its zero would be
    // taken for the screen's corner and converted into a local point that is usually not zero.
    if (!rect || !Camera::main()) return glm::vec2(0.0f);
    return LocalIn(rect, WorldPos2ScreenPos(worldPos));
}

glm::vec2 GameUtils::UiWorldPos2UiPos(const GameObject* ui, const glm::vec3& worldPos) {
    const RectTransform* rect = RectOf(ui);
    if (!rect) return glm::vec2(0.0f);
    return LocalIn(rect, RectTransformUtility::WorldToScreenPoint(UIRoot::UICamera(), worldPos));
}

glm::vec2 GameUtils::WorldPos2ScreenPos(const glm::vec3& worldPos) {
    Camera* main = Camera::main();
    return main ? glm::vec2(main->WorldToScreenPoint(worldPos)) : glm::vec2(0.0f);
}

glm::vec3 GameUtils::ScreenPos2WorldPos(const glm::vec2& screenPos) {
    Camera* main = Camera::main();
    return main ? main->ScreenToWorldPoint({screenPos, 0.0f}) : glm::vec3(0.0f);
}

glm::vec2 GameUtils::ScreenPos2UiPos(const glm::vec2& screenPos) { return LocalIn(UIRoot::System(), screenPos); }

glm::vec3 GameUtils::LocalPosToWorldPos(const Transform* transform, const glm::vec3& pos) {
    if (!transform) return glm::vec3(0.0f);
    // The fourth component of 1 makes the matrix's translation apply; with 0 the position would be
    // treated as a direction.
    return glm::vec3(transform->localToWorldMatrix() * glm::vec4(pos, 1.0f));
}

std::optional<RaycastHit> GameUtils::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return Physics::Raycast(ray, maxDistance, layerMask);
}

bool GameUtils::IsClickedGameObject(const GameObject* go) {
    if (!go) return false;
    // The whole hit list is searched, so `go` counts even when it is not the first entry.
    for (GameObject* hit : UIRaycaster::RaycastAll(glm::vec2(Input::mousePosition())))
        if (hit == go) return true;
    return false;
}

bool GameUtils::IsClickOnUI() {
    // The mouse passes only in the frame of the press, but a touch passes for as long as it
    // exists, so a held finger gives true in every frame it stays over the UI.
    if (!Input::GetMouseButtonDown(0) && Input::touchCount() == 0) return false;
    glm::vec2 at = glm::vec2(Input::mousePosition());
    if (!Profile::IsEditor() && !Profile::IsWindows() && Input::touchCount() > 0) at = Input::GetTouch(0).position;
    return !UIRaycaster::RaycastAll(at).empty();
}

bool GameUtils::IsWorldPosOnLive2DModel(const GameObject* model, const glm::vec3& pos) {
    auto* caster = model ? model->GetComponent<CubismRaycaster>() : nullptr;
    if (!caster) return false;
    std::vector<CubismRaycastHit> hits(1);
    int n = caster->Raycast(Ray({pos.x, pos.y, -1.0f}, {0.0f, 0.0f, 1.0f}), hits,
                            std::numeric_limits<float>::infinity());
    // The buffer has one entry and only that one is examined. The count is tested first because
    // hits[0] holds no result when nothing was hit.
    return n > 0 && hits[0].Drawable && hits[0].Drawable->transform()->IsChildOf(model->transform());
}

void GameUtils::SetTipsPosition(Transform* tran, const Transform* targetTran, float horizontalInterval,
                                float horizontalPadding, float verticalInterval, float verticalPadding) {
    auto* panel = dynamic_cast<RectTransform*>(tran);
    auto* target = dynamic_cast<const RectTransform*>(targetTran);
    if (!panel || !target) return;
    // PlaceTip reads the panel's width and height, so the layout has to be brought up to date
    // first; otherwise a panel whose text has just changed would be placed by its old size.
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    Canvas* canvas = TipsCanvas();
    if (!canvas) return;
    glm::vec2 screen = RectTransformUtility::WorldToScreenPoint(EyeOf(*canvas), target->position());
    glm::vec2 p = LocalIn(dynamic_cast<RectTransform*>(canvas->transform()), screen);
    // The target's position serves as its middle: PlaceTip steps half the target's height up or
    // down from this point to reach its edge.
    PlaceTip(*panel, p, target->rect().w, horizontalInterval, horizontalPadding, verticalInterval, verticalPadding);
}

void GameUtils::SetTipsPosition3D(Transform* tran, const glm::vec2& screenPos, float rectHeight,
                                  float horizontalInterval, float horizontalPadding, float verticalInterval,
                                  float verticalPadding) {
    auto* panel = dynamic_cast<RectTransform*>(tran);
    if (!panel) return;
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    Canvas* canvas = TipsCanvas();
    if (!canvas) return;
    glm::vec2 p = LocalIn(dynamic_cast<RectTransform*>(canvas->transform()), screenPos);
    PlaceTip(*panel, p, rectHeight, horizontalInterval, horizontalPadding, verticalInterval, verticalPadding);
}

// Works in canvas units measured from the canvas centre, with the panel's position taken as its
// own centre. Callers must have found TipsCanvas() non-null beforehand, since it is dereferenced
// without a test.
void GameUtils::PlaceTip(RectTransform& tran, glm::vec2 p, float ht, float horizontalInterval, float horizontalPadding,
                         float verticalInterval, float verticalPadding) {
    auto* canvasRect = dynamic_cast<RectTransform*>(TipsCanvas()->transform());
    glm::vec2 c = canvasRect ? glm::vec2(canvasRect->rect().z, canvasRect->rect().w) : glm::vec2(0.0f);
    glm::vec4 r = tran.rect();
    float tw = r.z, th = r.w;
    // Keeps the panel's sides inside the canvas, less the padding. With a canvas 1000 wide, a
    // panel 200 wide, interval 20 and padding 10, the range is -390 to 390, so p.x = 450 gives 470
    // and is pulled back to 390.
    float x = ClampLowFirst(p.x + horizontalInterval, tw / 2 - c.x / 2 + horizontalPadding,
                            c.x / 2 - tw / 2 - horizontalPadding);
    // A target in the upper half gets the panel below it, any other gets it above, towards the
    // roomier side. With p.y = 100, ht = 40, th = 100 and interval 10, y is 20: the panel's top is
    // at 70, 10 under the target's bottom at 80.
    float y = p.y > 0.0f ? p.y - ht / 2 - th / 2 - verticalInterval : th / 2 + (p.y + ht / 2) + verticalInterval;
    y = ClampLowFirst(y, th / 2 - c.y / 2 + verticalPadding, c.y / 2 - th / 2 - verticalPadding);
    tran.anchoredPosition = {x, y};
}

std::string GameUtils::String2RichText(std::string_view text) {
    std::u16string out;
    std::size_t i = 0;
    // Captures i by reference, so the offset reported is the reading position at the throw,
    // usually just past the escape letter: "ab\q" reports 4.
    auto bad = [&](const std::string& why) -> std::invalid_argument {
        return std::invalid_argument(why + " at offset " + std::to_string(i) + " of the text");
    };
    // Must be called with i just past the escape letter, as the messages read it back from text[i
    // - 1]. For that reason i moves on only after every digit has been accepted.
    auto hex = [&](std::size_t digits) {
        if (i + digits > text.size()) throw bad("too few hexadecimal digits after \\" + std::string(1, text[i - 1]));
        unsigned v = 0;
        for (std::size_t k = 0; k < digits; ++k) {
            char c = text[i + k];
            if (!IsHex(c)) throw bad("too few hexadecimal digits after \\" + std::string(1, text[i - 1]));
            v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
        }
        i += digits;
        return static_cast<char16_t>(v);
    };
    while (i < text.size()) {
        std::size_t next = text.find('\\', i);
        // Copies the whole run up to the next backslash. Cutting there cannot split a character,
        // since a multi-byte UTF-8 sequence never contains the backslash byte.
        std::string_view plain = text.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i);
        out += Utf16::FromUtf8(plain);
        if (next == std::string_view::npos) break;
        i = next + 1;
        if (i >= text.size()) throw bad("a backslash ends the text");
        char c = text[i++];
        switch (c) {
            case 'n': out += u'\n'; break;
            case 't': out += u'\t'; break;
            case 'r': out += u'\r'; break;
            case 'f': out += u'\f'; break;
            case 'v': out += u'\v'; break;
            case 'a': out += u'\a'; break;
            case 'b': out += u'\b'; break;
            case 'e': out += u'\x1B'; break;
            // Takes exactly two digits, so \x414 is "A" followed by a plain "4".
            case 'x': out += hex(2); break;
            case 'u': out += hex(4); break;
            case 'c': {
                if (i >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i])))
                    throw bad("\\c wants a letter");
                // Maps a letter of either case to its control code: \cA and \ca both give 65 - 64
                // = 1.
                out += static_cast<char16_t>(std::toupper(static_cast<unsigned char>(text[i++])) - '@');
                break;
            }
            default:
                // Reads up to three octal digits and keeps the low eight bits: \101 is 65, "A",
                // while \777 is 511 and becomes 255. The digits 8 and 9 fall through to the error
                // below.
                if (c >= '0' && c <= '7') {
                    unsigned v = static_cast<unsigned>(c - '0');
                    for (int k = 0; k < 2 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k)
                        v = v * 8 + static_cast<unsigned>(text[i++] - '0');
                    out += static_cast<char16_t>(v & 0xFF);
                } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                    throw bad(std::string("unrecognised escape \\") + c);
                } else {
                    // Escaped punctuation (and any other byte, a UTF-8 one
                    // included) stands for itself.
                    --i;
                    std::size_t len = 1;
                    auto lead = static_cast<unsigned char>(c);
                    // The lead byte tells how long the UTF-8 sequence is, so the character is
                    // converted whole: 0xC3 means two bytes. If the text ends early, substr
                    // shortens the piece and i passes the end, which stops the loop.
                    if (lead >= 0xC0) len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
                    out += Utf16::FromUtf8(text.substr(i, len));
                    i += len;
                }
        }
    }
    return Utf16::ToUtf8(out);
}

void GameUtils::SetMaterialShaderFloat(Material* mat, const std::string& key, float value) {
    if (mat) mat->SetFloat(key, value);
}

void GameUtils::SetMaterialShaderColor(Material* mat, const std::string& key, const glm::vec4& value) {
    if (mat) mat->SetColor(key, value);
}

void GameUtils::RefreshOrderInLayer(const GameObject* ui, int baseOrder) {
    if (!ui) return;
    for (ReorderBaseUI* r : ui->GetComponentsInChildren<ReorderBaseUI>(true)) r->RefreshSortOrder(baseOrder);
}

std::vector<Component*> GameUtils::GetAllTextComponentsOnUI(const GameObject* root) {
    std::vector<Component*> out;
    if (!root) return out;
    auto texts = root->GetComponentsInChildren<Text>(true);
    // The query for Text returns text-mesh components as well, so two passes over one list
    // separate them, each group keeping the order of the query.
    for (Text* t : texts)
        if (!dynamic_cast<TextMeshProUGUI*>(t)) out.push_back(t);
    for (Text* t : texts)
        if (dynamic_cast<TextMeshProUGUI*>(t)) out.push_back(t);
    return out;
}

void GameUtils::SetUIGray(const GameObject* root, bool gray) {
    if (!root) return;
    for (CustomMatImage* image : root->GetComponentsInChildren<CustomMatImage>()) {
        auto mat = image->GetCustomMaterial();
        if (!mat) continue;
        if (gray) {
            mat->EnableKeyword("GRAY_ON");
        } else {
            mat->DisableKeyword("GRAY_ON");
        }
    }
}

void GameUtils::SetParticleSystemMat(GameObject* go, std::shared_ptr<Material> mat) {
    if (!go || !mat) return;
    // A null material has already returned above, so it cannot clear the renderer's current one.
    // The pointer came by value and is moved on, handing over this call's share of ownership.
    if (auto* r = go->GetComponent<ParticleSystemRenderer>()) r->SetMaterial(std::move(mat));
}

void GameUtils::SetHighFrameMode(bool isHighFrameMode) {
    QualitySettings::SetVSyncCount(isHighFrameMode ? 1 : 0);
    Application::SetTargetFrameRate(isHighFrameMode ? 60 : 30);
}

}  // namespace gs
