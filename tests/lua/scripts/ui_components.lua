-- The UI components from a script, on a screen (`screenPrefab`) made under
-- the UI root of the built-in first scene (a 1080 x 1920 screen).
local ui = GameManager.GetInstance():GetUISystem()
local screen = Object.Instantiate(screenPrefab, ui)
local ok = screen.transform:Find("Ok")

-- The tutorial mask and its marker.
local mask = screen.transform:Find("Mask"):GetComponent("CustomMask")
check(mask.m_MaskWidth == 1080 and mask.m_MaskHeight == 1920 and not mask.m_IsEnableRayCast, "the mask's size and defaults")
check(ok:GetComponent("TutorialUIHeightLight"):GetId() == "ok", "the marker's id")
mask:SetHeightLightTarget(ok)
local hole = mask.m_HeightLightRect
check(near(hole.xMin, 20, 1e-2) and near(hole.yMax, 240, 1e-2), "a hole over the target: " .. tostring(hole))
mask:IsEnableRayCast(true)
check(mask:IsRaycastLocationValid(Vector2(540 + 300, 960)) and not mask:IsRaycastLocationValid(Vector2(540 + 100, 960 + 200)),
      "touches outside the hole are caught, inside they pass")
mask:SetHeightLightField(540, 960, 100, 50)
check(near(mask.m_AnimRect.width, 100, 1e-2), "a hole around a screen point, placed at once")

-- The input limiter.
local name = screen.transform:Find("Name")
local field = name:GetComponent("TMP_InputField")
local limiter = name:GetComponent("CheckInputLength")
local seen = {}
local module = {}
limiter:OnValueChange(module, function(m, text)
    check(m == module, "the module comes first")
    seen[#seen + 1] = text
    limiter:Check()
end)
field.text = "abcdefg"
check(field.text == "abcd" and seen[1] == "abcdefg" and seen[2] == "abcd", "cut by the callback: " .. tostring(seen[2]))
check(SplitType.UTF8 == 4 and limiter.m_SplitType == SplitType.UTF8 and limiter.m_CharLimit == 4, "SplitType")
check(CheckInputLength.SplitStringByASCII("a?b", 3) == "a?", "a cutter")

-- Images with materials of their own, the progress bar, the order shifter.
local icon = screen.transform:Find("Icon"):GetComponent("CustomMatImage")
local own = icon:GetCustomMaterial()
check(own ~= nil and icon:GetModifiedMaterial(icon.material) == own, "one private material")
GameUtils.SetUIGray(screen, true)
check(own:IsKeywordEnabled("GRAY_ON") and not icon.material:IsKeywordEnabled("GRAY_ON"), "grey on the private one only")
local bar = screen.transform:Find("Bar"):GetComponent("Progressbar")
check(bar.type == Image.Type.Filled and bar.m_Header.name == "Glow", "the bar from its template")
GameUtils.RefreshOrderInLayer(screen, 100)
check(screen.transform:Find("Hero"):GetComponent("SpriteRenderer").sortingOrder == 105, "RefreshOrderInLayer")

-- The named reference, from the template and made by the script.
local first = screen:GetComponent("CommonSelector")
check(first.name == "first" and first.value == ok.gameObject, "a selector from the template")
local made = CommonSelector()
check(made.name == "Default" and made.value == nil, "a selector made by the script")
made.name = "second"
made.value = screen
check(made.name == "second" and made.value == screen, "its fields are writable")

-- GameUtils.
check(GameUtils.String2RichText("") == "" and GameUtils.String2RichText(nil) == "", "String2RichText of nothing")
check(GameUtils.String2RichText("a\\nb\\u4E2D") == "a\nb中", "String2RichText")
says(function() GameUtils.String2RichText("\\q") end, "unrecognised escape \\q")
GameUtils.SetHighFrameMode(false)
check(Application.targetFrameRate == 30 and QualitySettings.vSyncCount == 0, "SetHighFrameMode(false)")
GameUtils.SetHighFrameMode(true)
local hit, info = GameUtils.Raycast(Ray(Vector3(0, 0, -10), Vector3(0, 0, 1)), 100, -1)
check(hit == false and info == nil, "Raycast with nothing to hit")
local crate = GameObject("Crate")
crate:AddComponent("BoxCollider").size = Vector3(2, 2, 2)
hit, info = GameUtils.Raycast(Ray(Vector3(0, 0, -10), Vector3(0, 0, 1)), 100, -1)
check(hit and info.collider.gameObject == crate and info.point.z == -1 and near(info.distance, 9), "Raycast fills the hit")
check(not GameUtils.Raycast(Ray(Vector3(0, 0, -10), Vector3(0, 0, 1)), 5, -1), "Raycast within its distance")
crate.layer = 3
check(not GameUtils.Raycast(Ray(Vector3(0, 0, -10), Vector3(0, 0, 1)), 100, 1), "Raycast with its layer mask")
check(near(GameUtils.ScreenPos2UiPos(Vector2(540 + 30, 960 - 40)).x, 30), "ScreenPos2UiPos")
local at = GameUtils.UiWorldPos2UiPos(ui, ok.position)
check(near(at.x, 100, 1e-2) and near(at.y, 200, 1e-2), "UiWorldPos2UiPos: " .. tostring(at))
check(#GameUtils.GetAllTextComponentsOnUI(screen) == 0, "no texts")
check(not GameUtils.IsClickOnUI() and not GameUtils.IsClickedGameObject(ok), "no touch")
