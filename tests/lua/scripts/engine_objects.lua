-- Scene objects, components, transforms, cameras, canvases and assets,
-- reached by name. The runner gives the globals `bundle` (an open pack with
-- "hello.txt" and the template "Widget") and the UI object "Panel" under the
-- root "UI"; it calls afterFrame(), afterDelay() and afterUnload() later.

-- GameObject.
local root = GameObject("Root")
check(root.name == "Root" and tostring(root) == "Root (GameObject)", "name and tostring: " .. tostring(root))
check(GameObject().name == "New Game Object", "default name")
check(GameObject.Find("Root") == root, "Find gives the same handle")
check(root.activeSelf and root.active and root.activeInHierarchy, "active")
local t = root.transform
check(t ~= nil and t.gameObject == root and t.name == "Root", "transform, and a component's name is its object's")
check(GameUtils.IsNull(GameObject.Find("Nobody")), "Find of a missing name is nil")

-- Components by name, by class table and by System.Type.
local cam = root:AddComponent("Camera")
check(tostring(cam) == "Root (Camera)", "AddComponent by name gives the typed handle: " .. tostring(cam))
check(root:GetComponent("Camera") == cam and root:GetComponent(Camera) == cam, "GetComponent by name and class")
check(root:GetComponent(typeof(Camera)) == cam and cam:GetComponent("Camera") == cam, "by System.Type; from a component")
check(root:GetComponent("Transform") == t and root:GetComponent(Component) == t, "the transform counts, bases match")
check(root:GetComponent("Canvas") == nil and root:GetComponent("Nope") == nil, "absent components are nil")
local canvas = root:AddComponent(Canvas)
check(canvas.renderMode == RenderMode.ScreenSpaceCamera and canvas.sortingOrder == 0, "Canvas fields")
canvas.sortingOrder = 5
check(root:GetComponent(Canvas).sortingOrder == 5, "Canvas field is writable")
check(#root:GetComponents(Component) == 3, "GetComponents")
says(function() root:AddComponent("Nope") end, "GameObject.AddComponent: no component type named 'Nope'")
says(function() root:GetComponent(5) end, "bad argument #2 to 'GameObject.GetComponent' (type name or class expected, got number)")
says(function() root:GetComponent(Vector3) end, "Vector3 is not an engine object type")
says(function() root:GetComponent({}) end, "table is not a class")
says(function() root:SetActive("yes") end, "bad argument #2 to 'GameObject.SetActive' (boolean expected, got string)")

-- Hierarchy.
local child = GameObject("Child")
local grand = GameObject("Grand")
child.transform:SetParent(t)
grand.transform.parent = child.transform
check(t.childCount == 1 and t:GetChild(0) == child.transform and t:GetChild(5) == nil, "children")
check(t:Find("Child/Grand") == grand.transform and grand.transform.root == t, "Find by path, root")
check(grand.transform:IsChildOf(t) and not t:IsChildOf(grand.transform), "IsChildOf")
local deep = grand:AddComponent("Camera")
check(root:GetComponentInChildren(Camera) == cam, "self first")
check(child:GetComponentInChildren("Camera") == deep, "then descendants")
check(#root:GetComponentsInChildren(Transform) == 3, "all transforms below")
grand:SetActive(false)
check(not grand.activeInHierarchy and child:GetComponentInChildren(Camera) == nil, "inactive objects are skipped")
check(child:GetComponentInChildren(Camera, true) == deep, "unless asked for")
check(#root:GetComponentsInChildren("Camera", true) == 2, "GetComponentsInChildren with inactive ones")
grand.active = true
local sibling = GameObject("Sibling")
sibling.transform:SetParent(t)
check(sibling.transform:GetSiblingIndex() == 1, "sibling index")
sibling.transform:SetAsFirstSibling()
check(t:GetChild(0) == sibling.transform, "SetAsFirstSibling")

-- Transform: world and local space.
t.position = Vector3(10, 0, 0)
check(child.transform.position == Vector3(10, 0, 0) and child.transform.localPosition == Vector3.zero, "child follows")
child.transform.localPosition = Vector3(1, 2, 3)
check(child.transform.position == Vector3(11, 2, 3), "localPosition under a parent")
local pos = child.transform.position
pos.x = 999
check(child.transform.position.x == 11, "reading position gives a copy")
t.localScale = Vector3(2, 2, 2)
check(child.transform.lossyScale == Vector3(2, 2, 2), "lossyScale")
check(child.transform.position == Vector3(12, 4, 6), "scaled parent")
check(t:TransformPoint(Vector3(1, 0, 0)) == Vector3(12, 0, 0) and t:InverseTransformPoint(12, 0, 0) == Vector3(1, 0, 0),
      "TransformPoint, InverseTransformPoint")
t.localScale = Vector3.one
t.rotation = Quaternion.Euler(0, 0, 90)
check(near(t.eulerAngles.z, 90) and t.right == Vector3.up, "rotation, eulerAngles, right")
check(child.transform.position == Vector3(8, 1, 3), "rotated parent: " .. tostring(child.transform.position))
check(t:TransformDirection(Vector3.right) == Vector3.up, "TransformDirection")
t.localEulerAngles = Vector3.zero
check(t.localRotation == Quaternion.identity, "localEulerAngles")
-- SetParent keeps the world position unless told not to.
local loose = GameObject("Loose")
loose.transform.position = Vector3(5, 5, 0)
loose.transform:SetParent(child.transform)
check(loose.transform.position == Vector3(5, 5, 0) and loose.transform.localPosition == Vector3(-6, 3, -3),
      "SetParent keeps the world position")
loose.transform:SetParent(nil, false)
check(loose.transform.parent == nil and loose.transform.position == Vector3(-6, 3, -3), "SetParent(p, false) keeps local")
loose.transform:Translate(Vector3(1, 0, 0))
check(loose.transform.localPosition == Vector3(-5, 3, -3), "Translate")
says(function() t.position = 5 end, "bad value for 'Transform.position' (Vector3 expected, got number)")
says(function() t:GetChild("x") end, "bad argument #2 to 'Transform.GetChild' (number expected, got string)")

-- RectTransform.
local panel = GameObject.Find("Panel").transform
check(tostring(panel) == "Panel (RectTransform)", "UI objects have a RectTransform")
panel.sizeDelta = Vector2(200, 100)
panel.anchoredPosition = Vector2(5, 6)
panel.pivot = Vector2(0, 1)
check(panel.sizeDelta == Vector2(200, 100) and panel.anchoredPosition == Vector2(5, 6), "sizeDelta, anchoredPosition")
check(panel.anchorMin == Vector2(0.5, 0.5) and panel.anchorMax == Vector2(0.5, 0.5), "anchors")
local rect = panel.rect
check(rect.width == 200 and rect.height == 100, "rect: " .. tostring(rect))
panel.anchorMin = Vector2(0, 0)
panel.anchorMax = Vector2(1, 1)
check(panel.rect.width > 200, "stretched anchors take the parent's size")

-- Camera (the screen is 1080 x 1920).
local eye = GameObject("Eye"):AddComponent("Camera")
eye.transform.position = Vector3(1, 2, -10)
eye.orthographicSize = 5
check(eye.orthographicSize == 5 and eye.orthographic, "orthographicSize")
check(near(eye.aspect, 1080 / 1920) and eye.pixelWidth == 1080 and eye.rect == Rect(0, 0, 1, 1), "aspect, pixels, rect")
local centre = eye:ScreenToWorldPoint(Vector3(540, 960, 10))
check(near(centre.x, 1) and near(centre.y, 2) and near(centre.z, 0), "screen centre to world: " .. tostring(centre))
check(eye:WorldToScreenPoint(Vector3(1, 7, 0)) == Vector3(540, 1920, 10), "world to screen")
check(eye:ScreenToViewportPoint(Vector3(540, 480, 0)) == Vector3(0.5, 0.25, 0), "screen to viewport")
check(eye:ViewportToScreenPoint(Vector3(1, 1, 0)) == Vector3(1080, 1920, 0), "viewport to screen")
check(eye:WorldToViewportPoint(eye:ViewportToWorldPoint(Vector3(0.2, 0.7, 3))) == Vector3(0.2, 0.7, 3),
      "viewport round trip")
eye.rect = Rect(0, 0, 0.5, 1)
check(eye.pixelWidth == 540, "rect is writable")

-- Assets.
local text = bundle:LoadAsset("hello.txt")
check(text.text == "hello" and text.bytes == "hello" and text.name == "hello.txt", "TextAsset")
local widget = bundle:LoadAsset("Widget")
local made = Object.Instantiate(widget, t)
check(made.name == "Widget" and made.transform.parent == t and made.transform:Find("Knob") ~= nil, "Instantiate")
says(function() Object.Instantiate(root) end, "bad argument #1 to 'Object.Instantiate' (Prefab expected, got GameObject)")

-- Destruction: at the end of the frame; a destroyed component is not found
-- any more within the frame.
Object.Destroy(deep)
check(not GameUtils.IsNull(deep) and grand:GetComponent(Camera) == nil, "a component being destroyed is not found")
GameObject.Destroy(child)
Object.Destroy(sibling, 0.5)
Object.DontDestroyOnLoad(loose)
function afterFrame()
    check(GameUtils.IsNull(child) and GameUtils.IsNull(grand) and GameUtils.IsNull(deep), "destroyed with the frame")
    check(tostring(child) == "GameObject: destroyed", "tostring of a destroyed object")
    says(function() return child.name end, "GameObject has been destroyed")
    says(function() child:SetActive(true) end, "bad argument #1 to 'GameObject.SetActive' (GameObject has been destroyed)")
    says(function() return deep.orthographicSize end, "Camera has been destroyed")
    check(t.childCount == 2 and not GameUtils.IsNull(sibling), "the parent lives on; a delayed destroy waits")
    check(root:GetComponent(Camera) == cam, "handles stay the same")
end
function afterDelay()
    check(GameUtils.IsNull(sibling), "destroyed after its delay")
end
function afterUnload()
    check(GameUtils.IsNull(root) and not GameUtils.IsNull(loose), "kept across scene loads")
end
return true
