-- The engine's value types and colour parsing, reached by name. Each check
-- that fails raises; the runner reports the message.

-- Vector3: construction, components, operators, statics.
local v = Vector3(1, 2, 3)
check(v.x == 1 and v.y == 2 and v.z == 3, "components")
check(Vector3.New(1, 2).z == 0 and Vector3().x == 0, "New and defaults")
v.x = 4
check(v.x == 4, "component is writable")
check(v + Vector3(1, 1, 1) == Vector3(5, 3, 4), "+")
check(v - Vector3(4, 2, 3) == Vector3.zero, "-")
check(v * 2 == Vector3(8, 4, 6) and 2 * v == v * 2, "* by a number, either side")
check(v / 2 == Vector3(2, 1, 1.5), "/")
check(-v == Vector3(-4, -2, -3), "unary -")
check(Vector3(1, 0, 0) == Vector3(1 + 1e-7, 0, 0), "== within a small tolerance")
check(Vector3(1, 0, 0) ~= Vector3(1.01, 0, 0), "~=")
check(Vector3(1, 0, 0) ~= Color(1, 0, 0), "values of other kinds are unequal")
check(tostring(Vector3(1, 2, 3)) == "(1.00, 2.00, 3.00)", "tostring: " .. tostring(Vector3(1, 2, 3)))
check(Vector3.up == Vector3(0, 1, 0) and Vector3.forward == Vector3(0, 0, 1) and Vector3.one == Vector3(1, 1, 1),
      "constants")
local z = Vector3.zero
z.x = 9
check(Vector3.zero.x == 0, "a constant is a new value on every read")
check(Vector3.Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)) == 32, "Dot")
check(Vector3.Cross(Vector3.right, Vector3.up) == Vector3.forward, "Cross")
check(near(Vector3.Distance(Vector3.zero, Vector3(3, 4, 0)), 5), "Distance")
check(Vector3.Lerp(Vector3.zero, Vector3(10, 0, 0), 0.25) == Vector3(2.5, 0, 0), "Lerp")
check(Vector3.Lerp(Vector3.zero, Vector3(10, 0, 0), 2) == Vector3(10, 0, 0), "Lerp clamps")
check(near(Vector3(3, 4, 0).magnitude, 5) and Vector3(3, 4, 0).sqrMagnitude == 25, "magnitude")
check(Vector3(0, 5, 0).normalized == Vector3.up, "normalized")
check(near(Vector3.Angle(Vector3.right, Vector3.up), 90), "Angle")
local n = Vector3(0, 0, 7)
n:Normalize()
check(n == Vector3.forward, "Normalize changes the value")
local a = Vector3(1, 1, 1)
local shared, copy = a, a:Clone()
a.y = 5
check(shared.y == 5 and copy.y == 1, "assignment shares, Clone copies")
a:Set(7, 8, 9)
check(a == Vector3(7, 8, 9), "Set")
check(Vector3.MoveTowards(Vector3.zero, Vector3(10, 0, 0), 3) == Vector3(3, 0, 0), "MoveTowards")
check(Vector3.ClampMagnitude(Vector3(10, 0, 0), 2) == Vector3(2, 0, 0), "ClampMagnitude")
check(Vector3.Scale(Vector3(1, 2, 3), Vector3(2, 2, 2)) == Vector3(2, 4, 6), "Scale")
check(Vector3(1, 2, 3).nothing == nil, "an unknown member reads as nil")

-- Wrong kinds name the operation, the position and the kinds.
says(function() return v + 1 end, "bad argument #2 to 'Vector3.__add' (Vector3 expected, got number)")
says(function() return v * v end, "bad argument #2 to 'Vector3.__mul' (number expected, got Vector3)")
says(function() v.x = "a" end, "bad value for 'Vector3.x' (number expected, got string)")
says(function() v.w = 1 end, "cannot set unknown member 'w' of Vector3")
says(function() return Vector3(1, "a", 3) end, "bad argument #2 to 'Vector3' (number expected, got string)")
says(function() return Vector3.Dot(v, {}) end, "bad argument #2 to 'Vector3.Dot' (Vector3 expected, got table)")
says(function() Vector3.zero = 1 end, "cannot set read-only property 'zero' of Vector3")

-- Vector2 and Vector4.
local p = Vector2(3, 4)
check(p.x == 3 and p.y == 4 and near(p.magnitude, 5), "Vector2")
check(p + Vector2.one == Vector2(4, 5) and Vector2.right == Vector2(1, 0), "Vector2 operators and constants")
check(tostring(Vector2(1, 2)) == "(1.00, 2.00)", "Vector2 tostring")
local q4 = Vector4(1, 2, 3, 4)
check(q4.w == 4 and q4 * 2 == Vector4(2, 4, 6, 8) and Vector4.Dot(q4, Vector4.one) == 10, "Vector4")

-- Quaternion.
local id = Quaternion.identity
check(id.w == 1 and id.x == 0 and id == Quaternion(0, 0, 0, 1), "identity")
local rz = Quaternion.Euler(0, 0, 90)
check(rz * Vector3.right == Vector3.up, "rotation about z turns right into up")
check(Quaternion.Euler(0, 90, 0) * Vector3.forward == Vector3.right, "rotation about y turns forward into right")
check(Quaternion.Euler(Vector3(0, 0, 90)) == rz, "Euler from a Vector3")
local e = Quaternion.Euler(30, 45, 60).eulerAngles
check(near(e.x, 30, 1e-3) and near(e.y, 45, 1e-3) and near(e.z, 60, 1e-3), "eulerAngles round trip: " .. tostring(e))
check(rz * Quaternion.Inverse(rz) == id, "Inverse")
check(rz * rz == Quaternion.Euler(0, 0, 180), "quaternion times quaternion")
check(near(Quaternion.Angle(id, rz), 90, 1e-3), "Angle")
check(Quaternion.AngleAxis(90, Vector3.forward) == rz, "AngleAxis")
check(Quaternion.FromToRotation(Vector3.right, Vector3.up) * Vector3.right == Vector3.up, "FromToRotation")
check(Quaternion.LookRotation(Vector3.right) * Vector3.forward == Vector3.right, "LookRotation")
check(Quaternion.Slerp(id, rz, 0.5) == Quaternion.Euler(0, 0, 45), "Slerp")
says(function() return rz * 2 end, "bad argument #2 to 'Quaternion.__mul' (Quaternion expected, got number)")

-- Color.
local c = Color(1, 0.5, 0)
check(c.r == 1 and c.g == 0.5 and c.b == 0 and c.a == 1, "Color(r, g, b) is opaque")
check(Color() == Color.clear and Color.clear.a == 0, "Color() is clear")
check(Color.red == Color(1, 0, 0, 1) and Color.white == Color(1, 1, 1) and Color.black.a == 1, "named colours")
check(Color.red + Color.green == Color(1, 1, 0, 2), "+")
check(Color.white * 0.5 == Color(0.5, 0.5, 0.5, 0.5) and Color.white * Color.red == Color.red, "*")
check(Color.Lerp(Color.black, Color.white, 0.5) == Color(0.5, 0.5, 0.5, 1), "Lerp")
check(tostring(Color.red) == "RGBA(1.000, 0.000, 0.000, 1.000)", "tostring: " .. tostring(Color.red))
c.a = 0.25
check(c.a == 0.25, "a is writable")

-- Bounds.
local b = Bounds(Vector3(0, 0, 0), Vector3(2, 4, 6))
check(b.extents == Vector3(1, 2, 3) and b.size == Vector3(2, 4, 6), "extents and size")
check(b.min == Vector3(-1, -2, -3) and b.max == Vector3(1, 2, 3), "min and max")
check(b:Contains(Vector3(1, 2, 3)) and not b:Contains(Vector3(1.1, 0, 0)), "Contains (faces inside)")
b:Encapsulate(Vector3(5, 0, 0))
check(b.max.x == 5 and b.min.x == -1, "Encapsulate")
b:Expand(2)
check(b.size == Vector3(8, 6, 8), "Expand")
check(b:Intersects(Bounds(Vector3(6, 0, 0), Vector3(2, 2, 2))), "Intersects")
local centre = b.center
centre.x = 100
check(b.center.x ~= 100, "a member value is a copy")
b.center = Vector3(1, 1, 1)
check(b.center == Vector3(1, 1, 1), "center is writable")

-- Rect.
local r = Rect(10, 20, 30, 40)
check(r.x == 10 and r.width == 30 and r.xMax == 40 and r.yMax == 60, "Rect members")
check(r.center == Vector2(25, 40) and r.size == Vector2(30, 40), "center and size")
check(r:Contains(Vector2(10, 20)) and not r:Contains(Vector2(40, 30)), "Contains is half-open")
check(r:Contains(Vector3(15, 25, 99)), "Contains a Vector3")
check(r:Overlaps(Rect(35, 55, 10, 10)) and not r:Overlaps(Rect(40, 20, 5, 5)), "Overlaps")
check(Rect.MinMaxRect(0, 0, 2, 3) == Rect(0, 0, 2, 3), "MinMaxRect")

-- ColorUtility.
local ok, parsed = ColorUtility.TryParseHtmlString("#FF0000")
check(ok and parsed == Color.red, "#RRGGBB")
ok, parsed = ColorUtility.TryParseHtmlString("#00ff0080")
check(ok and parsed.g == 1 and near(parsed.a, 128 / 255), "#RRGGBBAA")
ok, parsed = ColorUtility.TryParseHtmlString("#fff")
check(ok and parsed == Color.white, "#RGB")
ok, parsed = ColorUtility.TryParseHtmlString("LightBlue")
check(ok and near(parsed.r, 0xAD / 255) and parsed.a == 1, "a colour name, any case")
for _, bad in ipairs({"", "#", "#12345", "#GG0000", "reddish", "FF0000"}) do
    ok, parsed = ColorUtility.TryParseHtmlString(bad)
    check(ok == false and parsed == nil, "not a colour: '" .. bad .. "'")
end
check(ColorUtility.ToHtmlStringRGB(Color(1, 0.5, 0)) == "FF8000", "ToHtmlStringRGB")
check(ColorUtility.ToHtmlStringRGBA(Color.clear) == "00000000", "ToHtmlStringRGBA")
says(ColorUtility.TryParseHtmlString, "bad argument #1 to 'ColorUtility.TryParseHtmlString' (string expected, got table)", {})

return true
