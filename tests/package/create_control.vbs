' Used by the package test: creates the control by ProgID, defines and pops up a menu, and prints
' where the registered server lives, so the test can tell that it is the unpacked one.
Option Explicit
Dim c, m, shell, path
' This script host ends silently with status 0 on an unhandled error: report it instead.
On Error Resume Next
Set c = CreateObject("qorBrackenly30.Velmora30")
If Err.Number <> 0 Then
    WScript.Echo "not creatable: " & Err.Number & " " & Err.Description
    WScript.Quit 1
End If
On Error GoTo 0
Set m = c.Menus.Add("File")
m.MenuItems.Add 0, "&Open", , , , , , , , "open", , , , "Open a file", "Ctrl+O"
c.PopUpMenu "File", 1500, 1500
c.HideMenus
Set shell = CreateObject("WScript.Shell")
path = shell.RegRead("HKCR\CLSID\{FB77A827-B957-4003-AFB6-F55BCC8A121A}\InprocServer32\")
WScript.Echo "created: menus " & c.Menus.Count & ", items " & m.MenuItems.Count & ", hWnd set " & (c.hWnd <> 0)
WScript.Echo "server: " & path
