' A first menu from VBScript: creates the control by its ProgID, defines a File menu with a
' sub-menu, a check mark, hot keys and tooltips, pops it up at the pointer and reports what the
' user chooses.
'
'   cscript //nologo first_menu.vbs            pops the menu up and waits up to 20 seconds
'   cscript //nologo first_menu.vbs /nowait    defines and pops up the menu, closes it, and ends
'
' Register qorVelmora30.ocx first (regsvr32 qorVelmora30.ocx, or register.cmd from the package).
Option Explicit

Dim menuCtl, chosen, waitMs, fileItems, recentItems, item

chosen = ""
' WScript.CreateObject with a prefix connects the control's events to the Menu_ subs below. A script
' host that cannot connect events (the error 445) still gets the control, without events.
On Error Resume Next
Set menuCtl = WScript.CreateObject("qorBrackenly30.Velmora30", "Menu_")
If Err.Number <> 0 Then
    Err.Clear
    Set menuCtl = CreateObject("qorBrackenly30.Velmora30")
    WScript.Echo "note: this script host connects no events; the menu shows, but clicks are not reported"
End If
On Error GoTo 0

' Positions for PopUpMenu are screen twips: 15 twips a pixel at 96 dots per inch.
Const TwipsPerPixel = 15

' Two menus: "Recent" is the sub-menu of "File" (the sub-menu item names it by key).
menuCtl.Menus.Add "File"
menuCtl.Menus.Add "Recent"

' Items(Style, Caption, Checked, Enabled, Icon, IconDisabled, IconHover, Infrequent, SubMenuName,
'       Key, Indent, ItemData, Tag, ToolTipText, HotKey). Styles: 0 caption, 1 separator, 2 sub-menu.
Set fileItems = menuCtl.Menus("File").MenuItems
fileItems.Add 0, "&New", , , , , , , , "new", , , , "Start a new document", "Ctrl+N"
fileItems.Add 0, "&Open...", , , , , , , , "open", , , , "Open a document", "Ctrl+O"
fileItems.Add 0, "&Save", , , , , , , , "save", , , , "Save the document", "Ctrl+S"
fileItems.Add 1
fileItems.Add 0, "&Auto save", True, , , , , , , "autosave"
fileItems.Add 2, "&Recent files", , , , , , , "Recent", "recent"
fileItems.Add 1
fileItems.Add 0, "E&xit", , , , , , , , "exit"

Set recentItems = menuCtl.Menus("Recent").MenuItems
recentItems.Add 0, "&1 report.txt", , , , , , , , "r1"
recentItems.Add 0, "&2 notes.md", , , , , , , , "r2"

' Items are objects that stand for a position: change one through its object.
Set item = fileItems("autosave")
item.ToolTipText = "Save every few minutes"
WScript.Echo "menus: " & menuCtl.Menus.Count & ", items in File: " & fileItems.Count & _
    ", Auto save checked: " & item.Checked
' A key that no item has gives Nothing, not an error.
If fileItems("no-such-key") Is Nothing Then WScript.Echo "no item has the key no-such-key"

menuCtl.PopUpMenu "File", 200 * TwipsPerPixel, 150 * TwipsPerPixel
WScript.Echo "menu shown"

If WScript.Arguments.Count > 0 Then
    If LCase(WScript.Arguments(0)) = "/nowait" Then
        menuCtl.HideMenus
        WScript.Echo "menu hidden"
        WScript.Quit 0
    End If
End If

' WScript.Sleep lets the menu work while the script waits. A script host without it (the error
' is reported below) cannot wait for a choice.
waitMs = 0
On Error Resume Next
Do While chosen = "" And waitMs < 20000 And Err.Number = 0
    WScript.Sleep 50
    waitMs = waitMs + 50
Loop
If Err.Number <> 0 Then WScript.Echo "note: this script host cannot wait (WScript.Sleep: " & Err.Description & ")"
On Error GoTo 0
If chosen = "" Then
    menuCtl.HideMenus
    WScript.Echo "nothing chosen"
Else
    WScript.Echo "chosen: " & chosen
End If

' The events: indexes are 1-based positions, the IDs are the keys.
Sub Menu_MenuItemClick(MenuIndex, MenuID, MenuItemIndex, MenuItemID)
    WScript.Echo "MenuItemClick " & MenuIndex & " " & MenuID & " " & MenuItemIndex & " " & MenuItemID
    chosen = MenuID & "/" & MenuItemID
End Sub
