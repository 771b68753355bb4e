' The control as a script host sees it: created by ProgID, called late-bound with variables passed
' by reference and literals by value. One group per run (the argument); prints one line per failed
' check and "N passed, N failed" at the end, and quits with the number of failures.
Option Explicit

Dim passed, failed, groupName
passed = 0
failed = 0

Sub Report(name, ok, detail)
    If ok Then
        passed = passed + 1
    Else
        failed = failed + 1
        WScript.Echo "FAIL " & groupName & "." & name & ": " & detail
    End If
End Sub

Function Show(v)
    If IsObject(v) Then
        If v Is Nothing Then Show = "Nothing" Else Show = "<" & TypeName(v) & ">"
    ElseIf IsNull(v) Then
        Show = "Null"
    ElseIf IsArray(v) Then
        Show = "<array>"
    Else
        Show = TypeName(v) & " " & CStr(v)
    End If
End Function

' got equals want (numbers by value, texts exactly), and no error is pending.
Sub Eq(name, got, want)
    Dim ok
    If Err.Number <> 0 Then
        Report name, False, "unexpected error " & Err.Number & " (" & Err.Source & ": " & Err.Description & ")"
        Err.Clear
        Exit Sub
    End If
    ok = False
    If Not IsObject(got) And Not IsObject(want) And Not IsNull(got) Then ok = (got = want)
    If ok And VarType(want) = vbString Then ok = (VarType(got) = vbString)
    Report name, ok, "got " & Show(got) & ", want " & Show(want)
End Sub

Sub Truth(name, cond)
    If Err.Number <> 0 Then
        Report name, False, "unexpected error " & Err.Number & " (" & Err.Source & ": " & Err.Description & ")"
        Err.Clear
        Exit Sub
    End If
    Report name, cond, "condition is False"
End Sub

' The error raised by the statement just before, exactly; clears it.
Sub Raised(name, number, source, description)
    Dim ok
    ok = (Err.Number = number) And (Err.Source = source) And (Err.Description = description)
    Report name, ok, "got " & Err.Number & " / """ & Err.Source & """ / """ & Err.Description & """, want " & _
        number & " / """ & source & """ / """ & description & """"
    Err.Clear
End Sub

Sub NoError(name)
    Report name, Err.Number = 0, "error " & Err.Number & " (" & Err.Source & ": " & Err.Description & ")"
    Err.Clear
End Sub

Function NewControl()
    Set NewControl = CreateObject("qorBrackenly30.Velmora30")
End Function

Const kHeader = &H800461AB
Const kDupText = "This key is already associated with an element of this collection."

' ---- cPopMenus ----
Sub Collections()
    On Error Resume Next
    Dim c, m, a, b, x, k
    Set c = NewControl()
    NoError "create"
    Set m = c.Menus
    m.Add
    m.Add
    Eq "keyless adds give M1 and M2", m.Count, 2
    Set x = m.Item("M2")
    Truth "Item by generated key", Not (x Is Nothing)
    m.Clear
    Eq "Clear empties", m.Count, 0

    Set a = m.Add("File")
    m.Add "File"
    Raised "duplicate key", 457, "qorVelmora30.cMenus", kDupText
    m.Add "12"
    Raised "numeric key", 13, "qorVelmora30.cMenus", "Type Mismatch."
    m.Add "&H10"
    Raised "hexadecimal key reads as a number", 13, "qorVelmora30.cMenus", "Type Mismatch."
    m.Add "12a"
    NoError "key 12a is no number"
    m.Add "file"
    NoError "keys compare with case"
    Eq "three menus", m.Count, 3
    ' Mark each menu by an item caption to see which one an index reaches.
    m.Item(1).MenuItems.Add 0, "first"
    m.Item(2).MenuItems.Add 0, "second"
    m.Item(3).MenuItems.Add 0, "third"
    Eq "Item(3)", m.Item(3).MenuItems.Item(1).Caption, "third"
    Set x = m.Item(4)
    Raised "Item(4) of three", kHeader, "qorVelmora30.Velmora30", "Header does not exist."
    Set x = m.Item(0)
    Raised "Item(0)", kHeader, "qorVelmora30.Velmora30", "Header does not exist."
    Set x = m.Item(-1)
    Raised "Item(-1)", kHeader, "qorVelmora30.Velmora30", "Header does not exist."
    Eq "Item(2.5) rounds to 2", m.Item(2.5).MenuItems(1).Caption, "second"
    Set x = m.Item(0.4)
    Truth "Item(0.4) is Nothing without error", x Is Nothing
    Eq "numeric text is a position", m.Item("2").MenuItems(1).Caption, "second"
    Set x = m.Item("nokey")
    Truth "unknown key is Nothing", x Is Nothing
    k = "12a"
    Eq "key in a variable (by reference)", m(k).MenuItems(1).Caption, "second"
    Eq "default member", m("File").MenuItems(1).Caption, "first"
    Eq "default member through Menus", c.Menus("file").MenuItems(1).Caption, "third"
    Eq "Exists(4) is False", m.Exists(4), False
    Eq "Exists of an unknown key", m.Exists("nokey"), False
    Eq "Exists(1)", m.Exists(1), True
    Eq "Exists by key", m.Exists("file"), True
    m.Remove "nokey"
    NoError "Remove of an unknown key does nothing"
    Eq "count after no-op remove", m.Count, 3
    m.Remove 4
    Raised "Remove(4)", kHeader, "qorVelmora30.Velmora30", "Header does not exist."
    m.Remove 1
    Eq "Remove(1) closes the gap", m.Item(1).MenuItems(1).Caption, "second"
    Eq "count after remove", m.Count, 2
    Set b = m.Add()
    Eq "generated key after a removal repeats M3", b.MenuItems.Count, 0
    Eq "M3 is found by key", m.Exists("M3"), True
    ' A collection object made before a removal addresses whatever holds its position now.
    Set x = m.Item(2)
    m.Remove 2
    x.MenuItems.Add 0, "late"
    NoError "a stale menu position that still exists"
    Eq "it reached the record now at position 2", m.Item(2).MenuItems(1).Caption, "late"
    Set x = c.Menus
    Truth "two Menus calls are two objects", Not (x Is c.Menus)
    Eq "that edit the same menus", x.Count, c.Menus.Count
    NoError "no error left pending at the end"
End Sub

' ---- cPopMenuItems and cPopMenuItem ----
Sub Items()
    On Error Resume Next
    Dim c, items, it, ic, di, hv, st, x
    Set c = NewControl()
    Set items = c.Menus.Add("File").MenuItems
    items.Add 0, "Open", , , , , , , , "A"
    items.Add 0, "Save"
    items.Add 0, "Close"
    Eq "keys A, MI2, MI3", items(1).Key & "," & items(2).Key & "," & items(3).Key, "A,MI2,MI3"
    items.Remove "A"
    items.Add 0, "Exit"
    Eq "removing A, then a keyless add moves on past the MI3 in use", items(3).Key, "MI4"
    Eq "each generated key reaches its own item", items("MI3").Caption & "," & items("MI4").Caption, "Close,Exit"
    items.Add 0, "again", , , , , , , , "MI2"
    Raised "duplicate item key", 457, "qorVelmora30.cPopMenuItems", kDupText
    items.Add 0, "num", , , , , , , , "7"
    Raised "numeric item key", 13, "qorVelmora30.cPopMenuItems", "Type Mismatch."
    Set x = items.Item(9)
    Raised "item index out of range", kHeader, "qorVelmora30.Velmora30", "Header does not exist."
    items.Add 40000, "wide style"
    Raised "Style outside the Integer range", 6, "qorBrackenly30", "Overflow"
    Eq "nothing added by the failures", items.Count, 3

    ' Icon defaults come back to the caller's variables.
    ic = 5 : di = -1 : hv = -1
    Set it = items.Add(0, "Icon five", , , ic, di, hv)
    Eq "IconDisabled takes Icon", di, 5
    Eq "IconHover takes Icon", hv, 5
    Eq "Icon stays", ic, 5
    ic = 0 : di = -1 : hv = -1
    items.Add 0, "Icon zero", , , ic, di, hv
    Eq "Icon 0 keeps -1 (disabled)", di, -1
    Eq "Icon 0 keeps -1 (hover)", hv, -1
    ic = 3 : di = 9 : hv = -1
    items.Add 0, "Own disabled", , , ic, di, hv
    Eq "an IconDisabled given stays", di, 9
    Eq "hover still takes Icon", hv, 3
    st = "1"
    items.Add st, "text style"
    Eq "a variable the call leaves alone keeps its type", TypeName(st), "String"
    Eq "IconIndex of the new item", it.IconIndex, 5

    ' Properties of one item.
    Set it = items.Add(0, "Props", True)
    Eq "Checked from the add", it.Checked, True
    Eq "new item Visible", it.Visible, True
    Eq "new item FontBold", it.FontBold, False
    Eq "Enabled default", it.Enabled, True
    it.Enabled = 1
    Eq "Enabled = 1 reads True", it.Enabled, True
    it.Enabled = False
    Eq "Enabled False", it.Enabled, False
    it.Caption = "&Renamed"
    Eq "Caption", it.Caption, "&Renamed"
    it.HotKey = "Ctrl+S"
    Eq "HotKey", it.HotKey, "Ctrl+S"
    it.Tag = "t" : it.ToolTipText = "tip"
    Eq "Tag", it.Tag, "t"
    Eq "ToolTipText", it.ToolTipText, "tip"
    it.FontItalic = True : it.FontStrikeThrough = True : it.FontUnderline = True : it.Infrequent = True
    Eq "font flags and Infrequent", it.FontItalic And it.FontStrikeThrough And it.FontUnderline And it.Infrequent, True
    it.ForeColor = &H80000008
    Eq "ForeColor keeps a system colour", it.ForeColor, &H80000008
    it.ForeColor = -1
    Eq "ForeColor -1", it.ForeColor, -1
    it.IconIndex = 7
    it.IconIndex = 40000
    Raised "IconIndex 40000", 6, "qorBrackenly30", "Overflow"
    Eq "IconIndex kept", it.IconIndex, 7
    it.Key = "new"
    Report "Key is read-only", Err.Number = 438, "got error " & Err.Number
    Err.Clear

    ' DefaultMenuItemForeColor reaches items added later only.
    c.DefaultMenuItemForeColor = RGB(255, 0, 0)
    Set x = items.Add(0, "red")
    c.DefaultMenuItemForeColor = RGB(0, 0, 255)
    Eq "an item keeps the colour of its add", x.ForeColor, RGB(255, 0, 0)
    Eq "a later item gets the new colour", items.Add(0, "blue").ForeColor, RGB(0, 0, 255)

    ' An item object whose position has gone.
    Set it = items.Item(3)
    items.Remove 1
    items.Remove 1
    Dim n : n = items.Count
    Do While items.Count > 0
        items.Remove 1
    Loop
    x = it.Caption
    Raised "a stale item raises 9", 9, "qorBrackenly30", "Subscript out of range"
    it.Checked = True
    Raised "on every property", 9, "qorBrackenly30", "Subscript out of range"
    items.Add 0, "after"
    items.Clear
    Eq "Clear empties the menu's items", items.Count, 0
    NoError "no error left pending at the end"
End Sub

' ---- properties of the control ----
Sub Properties()
    On Error Resume Next
    Dim c, f, g
    Set c = NewControl()
    Eq "ToolTipPreTime default", c.ToolTipPreTime, 1000
    Eq "ToolTipPostTime default", c.ToolTipPostTime, 3000
    Eq "ToolTipBackColor default", c.ToolTipBackColor, &H80000018
    Eq "DisabledMenuItemForeColor default", c.DisabledMenuItemForeColor, &H80000011
    Eq "DefaultMenuItemForeColor default", c.DefaultMenuItemForeColor, 0
    Eq "VisualStyle default", c.VisualStyle, 2
    Eq "Theme default", c.Theme, 0
    Eq "MenuItemSpacing default", c.MenuItemSpacing, 2
    Eq "MenuShadows default", c.MenuShadows, True
    Eq "AutoSelectTheme default", c.AutoSelectTheme, True
    Eq "Enabled default", c.Enabled, True
    Eq "HighlightInfrequents default", c.HighlightInfrequents, True
    Eq "RightToLeft default", c.RightToLeft, False
    Truth "hWnd of a window of its own", c.hWnd <> 0

    Dim cases, i
    cases = Array(-5, 0, 7, 8, 3, 4, 0, 0, 32760, 32760)
    For i = 0 To UBound(cases) Step 2
        c.MenuItemSpacing = cases(i)
        Eq "MenuItemSpacing " & cases(i), c.MenuItemSpacing, cases(i + 1)
    Next
    c.MenuItemSpacing = 6
    c.MenuItemSpacing = 32761
    Raised "MenuItemSpacing 32761", 6, "qorBrackenly30", "Overflow"
    Eq "spacing kept after overflow", c.MenuItemSpacing, 6
    c.MenuItemSpacing = 40000
    Raised "MenuItemSpacing beyond an Integer", 6, "qorBrackenly30", "Overflow"

    c.ToolTipPreTime = 30000
    Eq "ToolTipPreTime 30000", c.ToolTipPreTime, 30000
    c.ToolTipPreTime = 30001
    Raised "ToolTipPreTime 30001", 11, "qorVelmora30.Velmora30", ""
    Eq "value kept", c.ToolTipPreTime, 30000
    c.ToolTipPreTime = -1
    Raised "ToolTipPreTime -1", 11, "qorVelmora30.Velmora30", ""
    c.ToolTipPostTime = 0
    Eq "ToolTipPostTime 0", c.ToolTipPostTime, 0
    c.ToolTipPostTime = 30001
    Raised "ToolTipPostTime 30001", 11, "qorVelmora30.Velmora30", ""
    c.ToolTipPreTime = "2500"
    Eq "numeric text converts", c.ToolTipPreTime, 2500
    c.ToolTipPreTime = "soon"
    Raised "text that is no number", 13, "qorBrackenly30", "Type mismatch"
    c.ToolTipPreTime = Null
    Raised "Null", 94, "qorBrackenly30", "Invalid use of Null"

    c.Theme = 2
    Eq "Theme set by hand", c.Theme, 2
    c.AutoSelectTheme = False
    Eq "AutoSelectTheme False resets Theme", c.Theme, 0
    c.Theme = 7
    Eq "Theme is stored unchecked", c.Theme, 7
    c.VisualStyle = 0
    Eq "VisualStyle", c.VisualStyle, 0
    c.ToolTipBackColor = &HFF00&
    Eq "ToolTipBackColor", c.ToolTipBackColor, &HFF00&
    c.ToolTipBorderColor = &H80000008
    Eq "ToolTipBorderColor takes a system colour", c.ToolTipBorderColor, &H80000008
    c.MenuShadows = False : c.RightToLeft = True : c.HighlightInfrequents = False
    Eq "three Booleans", (Not c.MenuShadows) And c.RightToLeft And (Not c.HighlightInfrequents), True
    c.Enabled = False
    Eq "Enabled False", c.Enabled, False

    ' Fonts are held by reference: the object read back is the one the control uses.
    Set f = c.DefaultMenuItemFont
    Truth "a font object", Not (f Is Nothing)
    f.Bold = True
    Eq "a change to the font object reaches the control", c.DefaultMenuItemFont.Bold, True
    Truth "the same object each time", f Is c.DefaultMenuItemFont
    Set c.ToolTipFont = f
    Set g = c.ToolTipFont
    g.Size = 12
    Eq "one font for both properties", c.DefaultMenuItemFont.Size, 12
    Set c.ToolTipFont = Nothing
    Raised "Nothing is no font", 424, "qorBrackenly30", "Object required"
    Set c.ToolTipFont = c.Menus
    Raised "an object that is no font", 13, "qorBrackenly30", "Type mismatch"
    NoError "no error left pending at the end"
End Sub

' ---- key names ----
Sub KeyNames()
    On Error Resume Next
    Dim c, t, i, tab2
    Set c = NewControl()
    Eq "name of 65", c.HotKeyConstant(65), "A"
    Eq "name of 27", c.HotKeyConstant(27), "Esc"
    Eq "name of 113", c.HotKeyConstant(113), "F2"
    Eq "name of 0", c.HotKeyConstant(0), ""
    ' The table is a String array; this script engine cannot index one, so it goes back whole.
    t = c.HotKeyConstants
    Eq "the table is an array of Strings", VarType(t), vbArray + vbString
    c.HotKeyConstant(65) = "Key A"
    Eq "a name replaced", c.HotKeyConstant(65), "Key A"
    Eq "a second control on the thread shares the table", NewControl().HotKeyConstant(65), "Key A"
    c.HotKeyConstants = t
    Eq "the copy read earlier restores the name", c.HotKeyConstant(65), "A"
    t = c.HotKeyConstant(300)
    Raised "a code outside the table", 9, "qorBrackenly30", "Subscript out of range"
    ReDim tab2(256)
    For i = 0 To 256
        tab2(i) = "k" & i
    Next
    c.HotKeyConstants = tab2
    NoError "a whole table"
    Eq "replaces every name", c.HotKeyConstant(13), "k13"
    ReDim tab2(10)
    c.HotKeyConstants = tab2
    Eq "a table of another size is ignored", c.HotKeyConstant(13), "k13"
    c.HotKeyConstants = 5
    Raised "no array", 13, "qorBrackenly30", "Type mismatch"
    NoError "no error left pending at the end"
End Sub

' ---- the control's methods, and the objects once it is gone ----
Sub Lifetime()
    On Error Resume Next
    Dim c, m, menu, items, it, x
    Set c = NewControl()
    Set m = c.Menus
    Set menu = m.Add("File")
    Set items = menu.MenuItems
    Set it = items.Add(0, "Open")
    c.PopUpMenu "file", 100, 100
    NoError "PopUpMenu with a key no menu has"
    c.HideMenus
    NoError "HideMenus"
    c.SetImageList CLng(0)
    NoError "SetImageList with the Long 0"
    c.SetImageList "list"
    Raised "SetImageList with a String", &H80040419, "HalvardMenuBar.qorVelmora30", _
        "ImageList property expects Orrery object or Long hImageList handle."
    c.SetImageList 5
    Raised "SetImageList with an Integer", &H80040419, "HalvardMenuBar.qorVelmora30", _
        "ImageList property expects Orrery object or Long hImageList handle."
    c.ClearAll
    Eq "ClearAll empties the menus", m.Count, 0

    Set menu = m.Add("Edit")
    Set items = menu.MenuItems
    Set it = items.Add(0, "Cut")
    Set c = Nothing
    NoError "releasing the control"
    x = m.Count
    Raised "cPopMenus after the control is gone", 364, "qorVelmora30.cMenus", "Object has been unloaded."
    Set x = menu.MenuItems
    Raised "cPopMenu after the control is gone", 364, "qorVelmora30.cPopMenu", "Object has been unloaded."
    x = items.Count
    Raised "cPopMenuItems after the control is gone", 364, "qorVelmora30.cListItems", "Object has been unloaded."
    x = it.Caption
    Raised "cPopMenuItem after the control is gone", 364, "qorVelmora30.cMenuItems", "Object has been unloaded."
    m.Add "More"
    Raised "Add after the control is gone", 364, "qorVelmora30.cMenus", "Object has been unloaded."
    NoError "no error left pending at the end"
End Sub

groupName = ""
If WScript.Arguments.Count > 0 Then groupName = WScript.Arguments(0)
Select Case groupName
    Case "collections": Collections
    Case "items": Items
    Case "properties": Properties
    Case "keynames": KeyNames
    Case "lifetime": Lifetime
    Case Else
        WScript.Echo "unknown group '" & groupName & "'"
        failed = failed + 1
End Select
WScript.Echo passed & " passed, " & failed & " failed"
WScript.Quit failed
