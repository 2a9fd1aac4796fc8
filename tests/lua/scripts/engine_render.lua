-- The render model from a script: materials (made, copied, destroyed),
-- renderers and their own copies, sorting layers, cameras' rays, physics
-- casts, images and input fields, the rig stand-in and quality settings.

-- Materials.
local shader = Shader.Find("UI/Default")
check(shader.name == "UI/Default" and Shader.Find("UI/Default") == shader, "Shader.Find")
local mat = Material(shader)
mat:SetFloat("_FadeOver", 0.5)
mat:SetColor("_FadeColor", Color(1, 0, 0, 1))
mat:EnableKeyword("GRAY_ON")
mat.mainTextureScale = Vector2(0.5, 0.25)
check(mat:GetFloat("_FadeOver") == 0.5 and mat:GetColor("_FadeColor") == Color(1, 0, 0, 1), "material values")
check(mat:IsKeywordEnabled("GRAY_ON") and mat.shaderKeywords[1] == "GRAY_ON", "keywords")
check(mat.color == Color(1, 1, 1, 1) and mat.mainTextureScale == Vector2(0.5, 0.25), "defaults and texture scale")
local copy = Material(mat)
copy:DisableKeyword("GRAY_ON")
check(mat:IsKeywordEnabled("GRAY_ON") and not copy:IsKeywordEnabled("GRAY_ON"), "a copy shares nothing")
check(copy ~= mat and copy:GetFloat("_FadeOver") == 0.5, "a copy has the values")
Object.Destroy(copy)
check(GameUtils.IsNull(copy), "a script's material is gone once destroyed")

-- Renderers.
local go = GameObject("Sprite")
local sr = go:AddComponent("SpriteRenderer")
check(sr.sharedMaterial.shader.name == "Sprites/Default" and sr.sortingOrder == 0, "a sprite renderer's defaults")
local own = sr.material
check(own.name:find("(Instance)", 1, true) and sr.material == own, "material gives the renderer its copy, once")
sr.sortingOrder = 5
sr.sortingLayerName = "Front"
check(sr.sortingLayerName == "Front" and SortingLayer.GetLayerValueFromName("Front") == 1, "sorting layer")
sr.color = Color(1, 1, 1, 0.5)
check(sr.color.a == 0.5, "sprite colour")
local line = GameObject("Line"):AddComponent("LineRenderer")
line.positionCount = 2
line:SetPosition(1, Vector3(1, 2, 3))
check(line:GetPosition(1) == Vector3(1, 2, 3), "line positions")
says(function() line:SetPosition(2, Vector3.zero) end, "out of bounds")

-- Cameras and physics.
local eye = GameObject("Main Camera")
eye.tag = "MainCamera"
eye.transform.position = Vector3(0, 0, -10)
local cam = eye:AddComponent("Camera")
check(Camera.main == cam and eye:CompareTag("MainCamera"), "the main camera")
local ray = cam:ScreenPointToRay(Vector3(540, 960, 0))
check(near(ray.direction.z, 1) and near(ray.origin.x, 0), "ScreenPointToRay")
local box = GameObject("Box")
box.transform.position = Vector3(0, 0, 5)
box:AddComponent("BoxCollider").size = Vector3(2, 2, 2)
local ok, hit = Physics.Raycast(ray)
check(ok and near(hit.distance, 13.7) and hit.collider.gameObject == box and hit.point.z == 4, "Physics.Raycast")
box.layer = 3
check(not Physics.Raycast(ray, 100, 1), "the layer mask")
check(Physics.Raycast(Vector3(0, 0, -10), Vector3(0, 0, 1), 100, 8), "Raycast from an origin and a direction")
local flat = GameObject("Flat")
flat:AddComponent("BoxCollider2D").size = Vector2(2, 2)
local hit2 = Physics2D.Raycast(Vector2(-5, 0), Vector2(1, 0))
check(hit2.collider ~= nil and near(hit2.point.x, -1), "Physics2D.Raycast")
check(Physics2D.Raycast(Vector2(-5, 5), Vector2(1, 0)).collider == nil, "a 2D miss has no collider")
QualitySettings.vSyncCount = 0
check(QualitySettings.vSyncCount == 0, "vSyncCount")

-- Images and input fields.
local ui = GameObject("Img")
local img = ui:AddComponent("Image")
img.type = Image.Type.Filled
img.fillMethod = Image.FillMethod.Radial360
img.fillAmount = 2
check(img.type == 3 and img.fillAmount == 1 and img.material == Graphic.defaultGraphicMaterial, "image settings")
img.color = Color(0, 1, 0, 1)
check(img.color == Color(0, 1, 0, 1), "graphic colour")
local field = GameObject("Field"):AddComponent("TMP_InputField")
local heard = {}
field.onValueChanged:AddListener(function(text) heard[#heard + 1] = text end)
field.characterLimit = 4
field.text = "abcdef"
check(field.text == "abcd" and heard[1] == "abcd", "the limit, and the notification for a script's text")

-- The rig stand-in.
local model = GameObject("Model")
local rc = model:AddComponent("CubismRenderController")
local part = GameObject("Part")
part.transform:SetParent(model.transform, false)
part:AddComponent("CubismDrawable").rect = Rect(-1, -1, 2, 2)
part:AddComponent("CubismRaycastable")
local caster = model:AddComponent("CubismRaycaster")
rc.SortingOrder = rc.SortingOrder + 100
rc.FadeColor = Color(1, 1, 1, 0.25)
check(rc.SortingOrder == 100 and rc.FadeColor.a == 0.25 and #rc.Renderers == 1, "render controller")
local n, hits = caster:Raycast(Ray(Vector3(0, 0, -1), Vector3(0, 0, 1)), 1)
check(n == 1 and hits[1].Drawable.gameObject == part, "the rig's ray caster")

-- Masks and text-mesh texts.
local view = GameObject("View")
view:AddComponent("Image")
local mask = view:AddComponent("Mask")
mask.showMaskGraphic = false
local label = GameObject("Label")
label.transform:SetParent(view.transform, false)
local tmp = label:AddComponent("TextMeshProUGUI")
tmp.text = "hi"
check(mask:MaskEnabled() and mask.graphic == view:GetComponent("Image"), "a mask and its graphic")
check(view:GetComponent("Image").materialForRendering:GetFloat("_ColorMask") == 0, "a mask graphic not shown")
check(tmp.maskable and tmp.materialForRendering:GetFloat("_Stencil") == 1, "a text below a mask draws through it")
check(label:GetComponent("Text") == tmp and tmp.text == "hi", "a text-mesh text is a Text")
local clip = view:AddComponent("RectMask2D")
clip.padding = Vector4(1, 2, 3, 4)
check(clip.padding == Vector4(1, 2, 3, 4), "a rectangle mask's padding")
