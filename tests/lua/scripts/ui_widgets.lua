-- The widgets from a script, on screens made from templates: a recycling
-- list, a chat list, a looping carousel and a page view, each with its
-- callbacks. The runner gives `canvas` (an overlay canvas on a 1080x1920
-- screen) and the templates `listPrefab`, `chatPrefab`, `ringPrefab`,
-- `pagesPrefab` and `cellPrefab`; it calls afterFrames() after 30 frames.

local screen = {}
log = {}
local function note(s) log[#log + 1] = s end

-- Recycling list: 500 high, rows of 100, one column.
local list = Object.Instantiate(listPrefab, canvas.transform)
local wrap = list:GetComponent("UIWrapContent")
check(wrap.m_ItemHeigh == 100 and wrap.m_OneRowCount == 1, "configuration from the template")
local need = wrap:GetNeedCeilCount()
check(need == 6, "cells needed: " .. need)
local content = list:GetComponent("ScrollRect").content
for i = 1, need do Object.Instantiate(cellPrefab, content).name = "cell" .. i end
wrap:SetLuaTable(screen, function(tbl, tran, index, realIndex)
    check(tbl == screen and tran.anchoredPosition ~= nil, "the table and the cell's rectangle")
    note("show " .. tran.name .. " " .. index .. " " .. realIndex)
end)
wrap:SetMaxCount(50)
check(log[1] == "show cell1 0 0" and #log == 6 and wrap.m_HasInit, "first fill: " .. tostring(log[1]))
local extra = 0
local function counter() extra = extra + 1 end
wrap.m_OnItemSowEvent:Add(counter)
wrap:ResetPosition(3)
check(extra == 6 and wrap.m_CurrentRaw == 3, "added callback; jump to an item")
wrap.m_OnItemSowEvent:Remove(counter)
wrap:ResetPosition()
check(extra == 6, "removed callback")
says(function() wrap:SetMaxCount(-1) end, "maxCount must not be negative")
says(function() wrap.m_OneRowCount = 0 end, "m_OneRowCount must be at least 1")
log = {}
content.anchoredPosition = Vector2(0, 100.5)  -- the first row has left: recycled next frame

-- Chat list: items measured on the template, whose text the callback sets.
local chat = Object.Instantiate(chatPrefab, canvas.transform)
local chatList = chat:GetComponent("UIChatList")
local chatContent = chat:GetComponent("ScrollRect").content
local poolSize = chatList:GetNeedCeilCount()
check(poolSize == 9, "chat pool: " .. poolSize)
for i = 1, poolSize do Object.Instantiate(cellPrefab, chatContent) end
local messages = {"hi", "a longer message that wraps onto a second line of the cell at this width", "ok"}
local drags = 0
chatList:SetItemShowEvent(screen, function(tbl, tran, index, realIndex, isDrag)
    local text = tran:GetComponentInChildren("Text")
    if text then text.text = messages[realIndex + 1] or "older" end
    if isDrag then drags = drags + 1 end
end)
chatList:SetMaxCount(3)
local h = chatList.mCellHeighList
check(#h == 3 and h[2] - h[1] > h[1] and h[3] > h[2], "heights measured: " .. table.concat(h, ", "))
check(near(chatContent.rect.height, h[3], 1e-3), "content as high as all items")
chatList:AddItemTop(2)
check(#chatList.mCellHeighList == 5 and chatList:GetCurrentIndex() == 0, "older items added")
chatList:AddItemHead()
check(chatList.mMaxCount == 6, "newest added")

-- Carousel: 5 cells over 10 items.
local ring = Object.Instantiate(ringPrefab, canvas.transform):GetComponent("CustomtLoopScrollRect")
centres = {}
local items = {}
ring:SetLuaTable(screen, function(tbl, centre) centres[#centres + 1] = centre end,
                 function(tbl, tran, item) items[tran.name] = item end)
ring:Init(screen, nil, 10)
check(centres[1] == 4 and items.c0 == 2 and items.c4 == 6, "ring built: centre " .. tostring(centres[1]))
check(ring.m_DragView ~= nil and #ring.m_DrageItems == 5, "the drag view and the cells found")
ring:PageDown()
says(function() ring:Init(screen, nil, 0) end, "itemRealCount must be at least 1")

-- Page view: 4 pages of 750.
local pages = Object.Instantiate(pagesPrefab, canvas.transform):GetComponent("PageView")
local changed = {}
pages:SetLuaTable(screen, function(tbl, page) changed[#changed + 1] = page end)
check(#pages.posList == 4 and near(pages.posList[2], 1 / 3), "page positions")
pages:pageTo(2)
pages:pageTo(9)
check(#changed == 1 and changed[1] == 2 and pages.currentPageIndex == 2, "page reported")
pages.smooting = 8
check(pages.smooting == 8 and pages.width == 750, "properties")

function afterFrames()
    check(log[1] == "show cell1 5 6", "recycled by the frame's notification: " .. tostring(log[1]))
    check(centres[2] == 5 and not ring.m_IsMoving, "paged on: " .. tostring(centres[2]))
end
