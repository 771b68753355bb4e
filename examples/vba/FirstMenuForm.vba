' The VBScript sample (examples\vbscript\first_menu.vbs) as the code of a VBA UserForm, for
' 32-bit and 64-bit Office: a File menu with icons, a check mark, hot keys, tooltips and a Recent
' files sub-menu, popped up at the pointer with the right mouse button; MenuItemClick reports the
' choice, and File > Exit closes the form.
'
' To use it: register qorVelmora30.ocx of Office's bitness (x86 for 32-bit Office, x64 for 64-bit
' Office), add "Velmora30" to a UserForm through Tools > Additional Controls, keep its name
' Velmora301, add a Label named lblChosen, and paste this file into the form's code. Set IconFolder
' to the package's examples\icons folder. 64-bit Office has no image-list control, so the icons
' go in as an image-list handle (HIMAGELIST) made with the system's calls below, a LongPtr.
' Written from the reference; the project's tests do not run it (they cannot run Office).
Option Explicit

Private Const IconFolder As String = "C:\Velmora30\examples\icons\"

Private Type POINTAPI
    X As Long
    Y As Long
End Type

Private Const LOGPIXELSX As Long = 88
Private Const LOGPIXELSY As Long = 90
Private Const IMAGE_BITMAP As Long = 0
Private Const LR_LOADFROMFILE As Long = &H10
Private Const ILC_COLOR24 As Long = &H18
Private Const ILC_MASK As Long = &H1
Private Const MASK_COLOUR As Long = &HFF00FF             ' magenta: the icons' transparent colour

#If VBA7 Then
    Private Declare PtrSafe Function GetCursorPos Lib "user32" (lpPoint As POINTAPI) As Long
    Private Declare PtrSafe Function GetDC Lib "user32" (ByVal hWnd As LongPtr) As LongPtr
    Private Declare PtrSafe Function ReleaseDC Lib "user32" (ByVal hWnd As LongPtr, ByVal hDC As LongPtr) As Long
    Private Declare PtrSafe Function GetDeviceCaps Lib "gdi32" (ByVal hDC As LongPtr, ByVal nIndex As Long) As Long
    Private Declare PtrSafe Function LoadImageW Lib "user32" (ByVal hInst As LongPtr, ByVal name As LongPtr, _
        ByVal uType As Long, ByVal cx As Long, ByVal cy As Long, ByVal fuLoad As Long) As LongPtr
    Private Declare PtrSafe Function DeleteObject Lib "gdi32" (ByVal hObject As LongPtr) As Long
    Private Declare PtrSafe Function ImageList_Create Lib "comctl32" (ByVal cx As Long, ByVal cy As Long, _
        ByVal flags As Long, ByVal cInitial As Long, ByVal cGrow As Long) As LongPtr
    Private Declare PtrSafe Function ImageList_AddMasked Lib "comctl32" (ByVal himl As LongPtr, _
        ByVal hbmImage As LongPtr, ByVal crMask As Long) As Long
    Private Declare PtrSafe Function ImageList_Destroy Lib "comctl32" (ByVal himl As LongPtr) As Long
    Private icons As LongPtr
#Else
    Private Declare Function GetCursorPos Lib "user32" (lpPoint As POINTAPI) As Long
    Private Declare Function GetDC Lib "user32" (ByVal hWnd As Long) As Long
    Private Declare Function ReleaseDC Lib "user32" (ByVal hWnd As Long, ByVal hDC As Long) As Long
    Private Declare Function GetDeviceCaps Lib "gdi32" (ByVal hDC As Long, ByVal nIndex As Long) As Long
    Private Declare Function LoadImageW Lib "user32" (ByVal hInst As Long, ByVal name As Long, _
        ByVal uType As Long, ByVal cx As Long, ByVal cy As Long, ByVal fuLoad As Long) As Long
    Private Declare Function DeleteObject Lib "gdi32" (ByVal hObject As Long) As Long
    Private Declare Function ImageList_Create Lib "comctl32" (ByVal cx As Long, ByVal cy As Long, _
        ByVal flags As Long, ByVal cInitial As Long, ByVal cGrow As Long) As Long
    Private Declare Function ImageList_AddMasked Lib "comctl32" (ByVal himl As Long, _
        ByVal hbmImage As Long, ByVal crMask As Long) As Long
    Private Declare Function ImageList_Destroy Lib "comctl32" (ByVal himl As Long) As Long
    Private icons As Long
#End If

' Icon numbers count from 1: the first picture added is icon 1.
Private Sub AddIcon(ByVal file As String)
#If VBA7 Then
    Dim bitmap As LongPtr
#Else
    Dim bitmap As Long
#End If
    bitmap = LoadImageW(0, StrPtr(IconFolder & file), IMAGE_BITMAP, 16, 16, LR_LOADFROMFILE)
    If bitmap = 0 Then Exit Sub
    ImageList_AddMasked icons, bitmap, MASK_COLOUR
    DeleteObject bitmap
End Sub

Private Sub UserForm_Initialize()
    icons = ImageList_Create(16, 16, ILC_COLOR24 Or ILC_MASK, 3, 0)
    AddIcon "new.bmp"
    AddIcon "open.bmp"
    AddIcon "save.bmp"
    Velmora301.SetImageList icons                   ' a handle: a Long, or a LongPtr in 64-bit Office

    ' Add Style, Caption, Checked, Enabled, Icon, IconDisabled, IconHover, Infrequent, SubMenuName,
    '     Key, Indent, ItemData, Tag, ToolTipText, HotKey
    Velmora301.Menus.Add "File"
    Velmora301.Menus.Add "Recent"
    With Velmora301.Menus("File").MenuItems
        .Add tsMenuCaption, "&New", , , 1, , , , , "new", , , , "Start a new document", "Ctrl+N"
        .Add tsMenuCaption, "&Open...", , , 2, , , , , "open", , , , "Open a document", "Ctrl+O"
        .Add tsMenuCaption, "&Save", , , 3, , , , , "save", , , , "Save the document", "Ctrl+S"
        .Add tsMenuSeperator
        .Add tsMenuCaption, "&Auto save", True, , , , , , , "autosave"
        .Add tsSubMenu, "&Recent files", , , , , , , "Recent", "recent"
        .Add tsMenuSeperator
        .Add tsMenuCaption, "E&xit", , , , , , , , "exit"
    End With
    With Velmora301.Menus("Recent").MenuItems
        .Add tsMenuCaption, "&1 report.txt", , , , , , , , "r1"
        .Add tsMenuCaption, "&2 notes.md", , , , , , , , "r2"
    End With
    Velmora301.Menus("File").MenuItems("autosave").ToolTipText = "Save every few minutes"
    lblChosen.Caption = "Right-click the form for the File menu."
End Sub

Private Sub UserForm_MouseUp(ByVal Button As Integer, ByVal Shift As Integer, ByVal X As Single, ByVal Y As Single)
    Dim p As POINTAPI
#If VBA7 Then
    Dim dc As LongPtr
#Else
    Dim dc As Long
#End If
    If Button <> 2 Then Exit Sub                    ' the right button
    GetCursorPos p                                  ' the pointer, in screen pixels
    ' PopUpMenu takes screen twips: 1440 to the inch.
    dc = GetDC(0)
    Velmora301.PopUpMenu "File", p.X * 1440 / GetDeviceCaps(dc, LOGPIXELSX), p.Y * 1440 / GetDeviceCaps(dc, LOGPIXELSY)
    ReleaseDC 0, dc
End Sub

' Indexes are 1-based positions; the IDs are the keys.
Private Sub Velmora301_MenuItemClick(MenuIndex As Integer, MenuID As String, _
                                     MenuItemIndex As Integer, MenuItemID As String)
    lblChosen.Caption = "chosen: " & MenuID & "/" & MenuItemID
    If MenuItemID = "exit" Then Unload Me
End Sub

Private Sub UserForm_Terminate()
    Velmora301.HideMenus
    Velmora301.SetImageList 0
    If icons <> 0 Then ImageList_Destroy icons
End Sub
