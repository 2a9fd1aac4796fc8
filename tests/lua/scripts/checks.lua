-- Checks shared by the Lua-level tests: a failed check raises with the
-- caller's line, which the runner reports.
function check(cond, what) if not cond then error("check failed: " .. what, 2) end end

function near(a, b, eps) return math.abs(a - b) <= (eps or 1e-4) end

-- f(...) must raise an error whose text holds `part`.
function says(f, part, ...)
    local ok, e = pcall(f, ...)
    check(not ok, "an error was expected: " .. part)
    e = tostring(e)
    check(e:find(part, 1, true), "error names '" .. part .. "': " .. e)
end
