-- The UI toolkit from a script: a scroll view and cells made from templates,
-- layout, texts, rectangles, screen points and the change notification. The
-- runner gives `canvas` (a root overlay canvas on a 1080x1920 screen) and the
-- templates `viewPrefab` (a 600x100 ScrollRect "View" with "Viewport/Content",
-- the content laid out as a column and fitted to it) and `cellPrefab` (a
-- "Cell" with a Text); it calls afterFrame() once a frame has run.

local view = Object.Instantiate(viewPrefab, canvas.transform)
local scroll = view:GetComponent("ScrollRect")
check(scroll ~= nil and scroll.vertical and not scroll.horizontal, "fields from the template")
check(scroll.movementType == ScrollRect.MovementType.Clamped and scroll.inertia == false, "movement type and inertia")
local content = scroll.content
check(content ~= nil and content.name == "Content" and scroll.viewport.name == "Viewport", "references resolved")

-- Cells made by the script; the layout sizes the content to them.
local texts = {"one", "two", "three", "a much longer message that has to wrap onto a second line at this width"}
for i, s in ipairs(texts) do
    local cell = Object.Instantiate(cellPrefab, content)
    cell.name = "Cell" .. i
    cell:GetComponent("Text").text = s
end
Canvas.ForceUpdateCanvases()
local heights = 0
for i = 0, content.childCount - 1 do heights = heights + content:GetChild(i).rect.height end
check(near(content.rect.height, heights + 3 * 10, 1e-3), "content fitted to its cells: " .. content.rect.height)
local last = content:GetChild(3):GetComponent("Text")
check(last.preferredWidth > 600 and last.preferredHeight > content:GetChild(0).rect.height, "text measured and wrapped")
says(function() last.fontSize = 0 end, "fontSize must be at least 1")

-- Rectangles.
local rt = content:GetChild(0)
rt:SetSizeWithCurrentAnchors(RectTransform.Axis.Horizontal, 200)
check(rt.rect.width == 200, "SetSizeWithCurrentAnchors")
LayoutRebuilder.ForceRebuildLayoutImmediate(content)
check(rt.rect.width == 600, "the layout takes the width back")
local corners = scroll.viewport:GetWorldCorners()
check(#corners == 4 and corners[3].x - corners[1].x == 600, "world corners")
local ok, p = RectTransformUtility.ScreenPointToLocalPointInRectangle(scroll.viewport, Vector2(540, 960), nil)
check(ok and p.x == 0 and p.y == 0, "the screen's middle is the viewport's middle")
check(RectTransformUtility.RectangleContainsScreenPoint(scroll.viewport, Vector2(540, 960)), "contains")

-- A fresh notification, as the widgets make them; only it hears.
local old = scroll.onValueChanged
local heardOld = 0
old:AddListener(function() heardOld = heardOld + 1 end)
scroll.onValueChanged = ScrollRect.ScrollRectEvent()
changes = {}
scroll.onValueChanged:AddListener(function(pos) changes[#changes + 1] = pos end)
scroll.movementType = ScrollRect.MovementType.Unrestricted  -- clamped, the short column would go back
content.anchoredPosition = Vector2(0, 20)
says(function() scroll.onValueChanged = GameObject("B"):AddComponent("Button").onClick end, "ScrollRect.ScrollRectEvent expected")

function afterFrame()
    check(#changes == 1 and heardOld == 0, "one change, heard by the new event only: " .. #changes)
    check(changes[1].y < 1 and changes[1].y > 0, "the normalised position: " .. tostring(changes[1]))
    scroll:StopMovement()
    check(scroll.velocity.y == 0, "stopped")
end
