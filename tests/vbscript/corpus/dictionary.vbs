' CreateObject("Scripting.Dictionary"): items by key in the order added; Item is the default
' member (reading a missing key adds it with Empty), Key renames, Keys and Items are arrays,
' CompareMode decides how string keys compare, For Each goes over the keys; 457 for a key that
' exists, 32811 for a missing one.
' Expected output from the object's documentation (not recorded with the reference host).
Set d = CreateObject("Scripting.Dictionary")
WScript.Echo TypeName(d), d.Count, d.CompareMode
d.Add "a", 1
d.Add "b", "two"
d.Add 3, Array(1, 2)
WScript.Echo d.Count, d.Exists("a"), d.Exists("A"), d.Exists("c"), d("b"), d.Item("a"), d.Keys()(0), d.Items()(1)
d("a") = 10
d.Item("c") = "added"
WScript.Echo d("a"), d.Count, d("c")
WScript.Echo IsEmpty(d("missing")), d.Count, d.Exists("missing")
d.Key("missing") = "found"
WScript.Echo d.Exists("missing"), d.Exists("found")
For Each k In d
    WScript.Echo "key", k, TypeName(d(k))
Next
WScript.Echo Join(d.Keys(), ","), UBound(d.Items())
On Error Resume Next
d.Add "a", 5
WScript.Echo Err.Number, Err.Description
Err.Clear
d.Remove "nope"
WScript.Echo Err.Number, Err.Description
Err.Clear
d.Key("nope") = "x"
WScript.Echo Err.Number
Err.Clear
d.Key("a") = "b"
WScript.Echo Err.Number
Err.Clear
d.CompareMode = 1
WScript.Echo Err.Number
Err.Clear
On Error GoTo 0
d.Remove "a"
WScript.Echo d.Count, d.Exists("a")
d.RemoveAll
WScript.Echo d.Count, UBound(d.Keys())
d.CompareMode = 1
d.Add "Key", 1
WScript.Echo d.Exists("KEY"), d("kEy")
Set t = CreateObject("Scripting.Dictionary")
d.Add t, "object"
Set d("obj") = t
WScript.Echo d(t), TypeName(d("obj")), d.Exists(t)
d.Add 1, "one"
WScript.Echo d(1.0), d.Exists("1")
