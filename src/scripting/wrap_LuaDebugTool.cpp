// LuaDebugTool: stateless inspection of values for a script debugger: the
// fields and properties of host objects, the entries of lists and
// dictionaries, as records {name, valueType, valueStr, isValue}. Written in
// Lua over the binding's instance metatables (__getters, chained to the bases'),
// since it only reads what scripts can already read.
#include "scripting/Wraps.h"
#include "scripting/lua/LuaCall.h"

namespace gs {

namespace {
// Turns Lua values into flat lists of printable records, one level deep. convertLuaValueInfos is
// the dispatcher: userdata goes by its type name to the list, dictionary or property reader,
// tables go to the dictionary reader, and other values become one record. Property reading walks
// __getters from the object's own class to its bases, and `seen` keeps a name from being listed
// twice. Getters run under pcall, so one that raises yields its message as the value and the rest
// still appear. Dictionary keys are sorted as text, which makes the order repeatable but puts 10
// before 2.
constexpr const char* kSource = R"lua(
local Tool = {}

local function typeName(v)
    local t = type(v)
    if t == "userdata" then
        local mt = getmetatable(v)
        return (type(mt) == "table" and mt.__name) or t
    end
    return t
end

local function info(name, v)
    local t = type(v)
    return { name = tostring(name), valueType = typeName(v), valueStr = tostring(v),
             isValue = t ~= "table" and t ~= "userdata" and t ~= "function" }
end

-- "List", "KeyValue" or "None".
function Tool.getInsType(v)
    if type(v) == "table" then
        local n = #v
        for k in pairs(v) do
            if math.type(k) ~= "integer" or k < 1 or k > n then return "KeyValue" end
        end
        return n > 0 and "List" or "KeyValue"
    end
    local name = typeName(v)
    if name:find("List") then return "List" end
    if name:find("Dictionary") or name:find("Hashtable") then return "KeyValue" end
    return "None"
end

-- The readable properties of a host object, its own and its bases'.
function Tool.getUserDataInfo(ud)
    local out, seen = {}, {}
    local mt = getmetatable(ud)
    local getters = type(mt) == "table" and mt.__getters or nil
    while type(getters) == "table" do
        local names = {}
        for name in pairs(getters) do
            if not seen[name] then seen[name] = true; names[#names + 1] = name end
        end
        table.sort(names)
        for _, name in ipairs(names) do
            local ok, v = pcall(function() return ud[name] end)
            out[#out + 1] = info(name, ok and v or ("<" .. tostring(v) .. ">"))
        end
        local gm = getmetatable(getters)
        getters = gm and gm.__index or nil
    end
    return out
end

local function entries(v)
    if type(v) == "userdata" and v.ToTable then return v:ToTable() end
    return v
end

function Tool.getListValues(list)
    local out = {}
    for i, v in ipairs(entries(list) or {}) do out[#out + 1] = info("[" .. i .. "]", v) end
    return out
end

function Tool.getDictionaryValues(dict)
    local out, keys = {}, {}
    local t = entries(dict) or {}
    for k in pairs(t) do keys[#keys + 1] = k end
    table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
    for _, k in ipairs(keys) do out[#out + 1] = info(k, t[k]) end
    return out
end

-- Records for any value: a table's fields, a host object's properties.
function Tool.convertLuaValueInfos(v)
    if type(v) == "userdata" then
        local kind = Tool.getInsType(v)
        if kind == "List" then return Tool.getListValues(v) end
        if kind == "KeyValue" then return Tool.getDictionaryValues(v) end
        return Tool.getUserDataInfo(v)
    end
    if type(v) == "table" then return Tool.getDictionaryValues(v) end
    return { info("value", v) }
end

-- The member `name` of a value (nil when it has none or reading it fails).
function Tool.SearchDataInfo(v, name)
    local ok, r = pcall(function() return v[name] end)
    if ok then return r end
    return nil
end
Tool.getMemberValue = Tool.SearchDataInfo

return Tool
)lua";
}  // namespace

// Runs the Lua source once and publishes the table it returns as the global LuaDebugTool. The
// helpers typeName, info and entries stay local to the chunk, so scripts reach just the functions
// stored in Tool.
void RegisterLuaDebugTool(lua_State* L) {
    // The leading "=" makes Lua use the rest of the chunk name as it stands in error messages and
    // tracebacks.
    auto results = lua::RunChunk(L, kSource, "=LuaDebugTool");
    // If the chunk fails or returns nothing, the function leaves before touching the stack, and
    // the global is not set.
    if (!results || results->empty()) return;
    (*results)[0].Push(L);
    // Pops the table pushed just above, so the stack ends at the height it had before the push.
    lua_setglobal(L, "LuaDebugTool");
}

}  // namespace gs
