VERSION 5.00
Object = "{F43C14B3-080A-4391-AA25-C110D874A3D6}#1.0#0"; "qorVelmora30.ocx"
Object = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0"; "MSCOMCTL.OCX"
Begin VB.Form frmFirstMenu 
   Caption         =   "Velmora30: right-click for the menu"
   ClientHeight    =   3600
   ClientLeft      =   60
   ClientTop       =   450
   ClientWidth     =   5400
   LinkTopic       =   "Form1"
   ScaleHeight     =   3600
   ScaleWidth      =   5400
   StartUpPosition =   3  'Windows Default
   Begin qorBrackenly30.Velmora30 Velmora301 
      Left            =   120
      Top             =   120
      _ExtentX        =   900
      _ExtentY        =   873
   End
   Begin MSComctlLib.ImageList ImageList1 
      Left            =   720
      Top             =   120
      _ExtentX        =   1005
      _ExtentY        =   1005
      BackColor       =   -2147483643
      ImageWidth      =   16
      ImageHeight     =   16
      MaskColor       =   16711935
      _Version        =   393216
   End
   Begin VB.Label lblChosen 
      Caption         =   "Right-click the form for the File menu."
      Height          =   375
      Left            =   120
      Top             =   1200
      Width           =   5055
   End
End
Attribute VB_Name = "frmFirstMenu"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
' The VBScript sample (examples\vbscript\first_menu.vbs) as a VB6 form: a File menu with icons,
' a check mark, hot keys, tooltips and a Recent files sub-menu, popped up at the pointer with the
' right mouse button; MenuItemClick reports the choice, and File > Exit ends the program.
' Needs qorVelmora30.ocx (x86: VB6 is 32-bit) registered, and the icons of examples\icons beside
' the project. Written from the reference; the project's tests do not run it (they cannot run VB6).
Option Explicit

Private Type POINTAPI
    X As Long
    Y As Long
End Type
Private Declare Function GetCursorPos Lib "user32" (lpPoint As POINTAPI) As Long

Private Sub Form_Load()
    Dim iconDir As String
    iconDir = App.Path & "\..\icons\"
    ' Icon numbers count from 1: the image list's first picture is icon 1.
    ImageList1.ListImages.Add , "new", LoadPicture(iconDir & "new.bmp")
    ImageList1.ListImages.Add , "open", LoadPicture(iconDir & "open.bmp")
    ImageList1.ListImages.Add , "save", LoadPicture(iconDir & "save.bmp")
    Velmora301.SetImageList ImageList1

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
End Sub

Private Sub Form_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single)
    Dim p As POINTAPI
    If Button <> vbRightButton Then Exit Sub
    GetCursorPos p                                 ' the pointer, in screen pixels
    ' PopUpMenu takes screen twips.
    Velmora301.PopUpMenu "File", p.X * Screen.TwipsPerPixelX, p.Y * Screen.TwipsPerPixelY
End Sub

' Indexes are 1-based positions; the IDs are the keys.
Private Sub Velmora301_MenuItemClick(MenuIndex As Integer, MenuID As String, _
                                     MenuItemIndex As Integer, MenuItemID As String)
    lblChosen.Caption = "chosen: " & MenuID & "/" & MenuItemID
    If MenuItemID = "exit" Then Unload Me
End Sub

Private Sub Form_Unload(Cancel As Integer)
    Velmora301.HideMenus
End Sub
