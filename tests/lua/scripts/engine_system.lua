-- The language-library helpers under System, reached by name.

-- Object and Type.
local v = Vector3(1, 2, 3)
check(System.Object.Equals(v, Vector3(1, 2, 3)) and not System.Object.ReferenceEquals(v, Vector3(1, 2, 3)),
      "Equals uses ==, ReferenceEquals identity")
check(System.Object.ReferenceEquals(v, v) and System.Object.ToString(v) == "(1.00, 2.00, 3.00)", "ToString")
local vt = System.Object.GetType(v)
check(vt.Name == "Vector3" and vt.FullName == "Vector3" and tostring(vt) == "Vector3", "GetType of a value")
check(vt == typeof(Vector3) and vt == typeof("Vector3") and typeof(vt) == vt, "typeof")
check(vt:IsInstanceOfType(v) and not vt:IsInstanceOfType(5), "IsInstanceOfType")
local nt = System.Object.GetType(5)
check(nt.Name == "number" and nt:IsInstanceOfType(1.5) and not nt:IsInstanceOfType("1"), "types of plain values")
check(typeof(System.Exception).FullName == "System.Exception" and typeof(System.Exception).Name == "Exception",
      "FullName keeps it")
check(System.Type.GetType("Camera") == typeof(Camera) and System.Type.GetType("NoSuchClass") == nil, "Type.GetType")
check(typeof("NoSuchClass") == nil, "typeof of an unknown name")
local go = GameObject("Typed")
check(System.Object.GetType(go) == typeof(GameObject) and typeof(Component):IsInstanceOfType(go.transform),
      "engine objects and their bases")
says(typeof, "bad argument #1 to 'typeof' (class or type name expected, got number)", 5)
says(typeof, "bad argument #1 to 'typeof' (table is not a class)", {})

-- Exception.
local ok, e = pcall(error, System.Exception("out of cheese"))
check(not ok and e.Message == "out of cheese", "an Exception as an error value")
check(tostring(e) == "System.Exception: out of cheese" and e:ToString() == tostring(e), "ToString")
check(System.Object.GetType(e) == typeof(System.Exception), "its type")
check(System.Exception().Message ~= "", "a default message")

-- BitConverter: little-endian, offsets from 0.
local BC = System.BitConverter
check(BC.IsLittleEndian, "IsLittleEndian")
check(BC.GetBytes(1) == "\1\0\0\0" and BC.GetBytes(-2) == "\254\255\255\255", "an integer is an Int32")
check(BC.GetBytes(1.0) == string.pack("<f", 1.0) and BC.GetBytes(true) == "\1", "a float is a Single; a boolean")
check(BC.GetBytesInt16(0x1234) == "\52\18" and BC.GetBytesInt64(1) == "\1\0\0\0\0\0\0\0", "Int16, Int64")
check(BC.GetBytesDouble(0.5) == string.pack("<d", 0.5) and BC.GetBytesInt32(7) == "\7\0\0\0", "Double, Int32")
local bytes = "\0\1\0\0\0\255\255\255\127"
check(BC.ToInt32(bytes, 1) == 1 and BC.ToInt32(bytes, 5) == 0x7fffffff, "ToInt32 at an offset")
check(BC.ToInt16(bytes, 5) == -1 and BC.ToUInt16(bytes, 5) == 0xffff and BC.ToUInt32(bytes, 5) == 0x7fffffff,
      "signed and unsigned")
check(BC.ToInt32("\42\0\0\0") == 42, "the offset defaults to 0")
check(BC.ToSingle(string.pack("<f", 2.5)) == 2.5 and BC.ToDouble(string.pack("<d", -0.25)) == -0.25, "floats")
check(BC.ToInt64(string.pack("<i8", -5)) == -5 and BC.ToBoolean("\0\2", 1), "Int64, Boolean")
check(BC.ToString("\1\2\171") == "01-02-AB" and BC.ToString("\1\2\171", 1, 1) == "02", "ToString")
says(BC.ToInt32, "System.BitConverter.ToInt32: startIndex 6 is out of range for 9 bytes", bytes, 6)
says(BC.ToInt32, "startIndex -1 is out of range", bytes, -1)
says(BC.GetBytes, "bad argument #1 to 'System.BitConverter.GetBytes' (number or boolean expected, got string)", "1")
says(BC.GetBytes, "number out of range", 1 << 40)
says(BC.ToInt32, "bad argument #1 to 'System.BitConverter.ToInt32' (string expected, got table)", {})

-- List_int: 32-bit integers, indexed from 0.
local List = System.Collections.Generic.List_int
local l = List()
l:Add(5)
l:Add(-7)
l:Add(9)
check(l.Count == 3 and #l == 3 and l[0] == 5 and l[2] == 9, "Add, Count, indexing from 0")
l[1] = 8
check(l[1] == 8 and l:Contains(8) and l:IndexOf(9) == 2 and l:IndexOf(100) == -1, "set, Contains, IndexOf")
l:Insert(0, 1)
check(l[0] == 1 and l.Count == 4, "Insert")
check(l:Remove(8) and not l:Remove(8), "Remove")
l:RemoveAt(0)
l:Sort()
check(table.concat(l:ToArray(), ",") == "5,9", "RemoveAt, Sort, ToArray")
local seen = {}
for i, x in pairs(l) do seen[#seen + 1] = i .. "=" .. x end
check(table.concat(seen, " ") == "0=5 1=9", "pairs gives indexes from 0")
local l2 = List({3, 1, 2})
l2:AddRange(l2)
l2:Reverse()
check(table.concat(l2:ToArray(), ",") == "2,1,3,2,1,3" and List(16).Count == 0, "from a table, AddRange, Reverse")
l2:Clear()
check(l2.Count == 0 and tostring(l2) == "System.Collections.Generic.List_int (Count 0)", "Clear, tostring")
says(function() return l[2] end, "System.Collections.Generic.List_int: index 2 is out of range (Count 2)")
says(function() l[0] = "x" end, "bad value for 'System.Collections.Generic.List_int[0]' (number expected, got string)")
says(function() l[0] = 1.5 end, "number has no integer representation")
says(function() l:Add(1 << 40) end, "bad argument #2 to 'System.Collections.Generic.List_int.Add' (number out of range)")
says(function() l:RemoveAt(5) end, "List_int.RemoveAt: index 5 is out of range (Count 2)")
says(function() List({1, "a"}) end, "element 2: number expected, got string")
check(l.Count == 2, "refused calls change nothing")

-- Dictionary_short_stringArray: 16-bit keys to arrays of strings.
local Dict = System.Collections.Generic.Dictionary_short_stringArray
local d = Dict()
d:Add(3, {"a", "b"})
d[-2] = {"x"}
check(d.Count == 2 and #d == 2 and d[3][2] == "b" and d[-2][1] == "x" and d[4] == nil, "Add, indexing, Count")
local found, names = d:TryGetValue(3)
check(found and names[1] == "a", "TryGetValue")
found, names = d:TryGetValue(9)
check(not found and names == nil, "TryGetValue of a missing key")
local copy = d[3]
copy[1] = "changed"
check(d[3][1] == "a", "reading gives a copy")
check(d:ContainsKey(-2) and table.concat(d:Keys(), ",") == "-2,3", "ContainsKey, Keys in order")
local keys = {}
for k, strings in pairs(d) do keys[#keys + 1] = k .. ":" .. #strings end
check(table.concat(keys, " ") == "-2:1 3:2", "pairs in key order")
check(d:Remove(3) and not d:Remove(3) and d.Count == 1, "Remove")
d[-2] = nil
check(d.Count == 0 and d:Get(-2) == nil, "assigning nil removes")
d:Set(1, {})
check(#d:Get(1) == 0, "Set, Get")
says(function() d:Add(1, {"again"}) end, "an item with the key 1 has already been added")
says(function() d[1] = {1, {}} end, "element 2: string expected, got table")
says(function() d:Add("k", {}) end, "bad argument #2 to 'System.Collections.Generic.Dictionary_short_stringArray.Add' (number expected, got string)")
says(function() d:Add(70000, {}) end, "number out of range")

-- Hashtable: any keys, any values.
local Hashtable = System.Collections.Hashtable
local h = Hashtable()
h:Add("name", "hero")
h[1] = "one"
h[v] = "a vector key"
check(h.Count == 3 and #h == 3 and h.name == "hero" and h[1] == "one" and h[v] == "a vector key", "keys of any kind")
h:Add("Count", 99)
check(h.Count == 4 and h:Get("Count") == 99 and h:ContainsKey("Count"), "a key named like a member: Get reads it")
check(h:ContainsValue("one") and not h:ContainsValue("two") and h:Contains(1), "ContainsValue, Contains")
h.name = nil
h:Remove(1)
check(h.Count == 2 and not h:ContainsKey("name"), "nil removes; Remove")
local n = 0
for k, x in pairs(h) do n = n + 1 end
check(n == 2 and #h:Keys() == 2 and #h:Values() == 2, "pairs, Keys, Values")
local h2 = Hashtable({a = 1, b = 2})
check(h2.Count == 2 and h2.a == 1 and Hashtable.New().Count == 0, "from a table; New")
h2:Clear()
check(h2.Count == 0 and tostring(h2) == "System.Collections.Hashtable (Count 0)", "Clear, tostring")
says(function() h:Add("Count", 1) end, "an item with the key 'Count' has already been added")
says(function() h:Add(nil, 1) end, "bad argument #2 to 'System.Collections.Hashtable.Add' (key is nil)")
says(function() Hashtable.Add({}, 1, 2) end, "bad argument #1 to 'System.Collections.Hashtable.Add'")
return true
