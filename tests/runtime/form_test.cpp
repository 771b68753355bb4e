// Forms on the offscreen desktop: life, twips, the back buffer and its drawing conventions,
// picture and Cls, fonts, painting, mouse events with capture, the loaded-forms set.
#include <string>
#include <tuple>
#include <vector>

#include "tests/runtime/recording_form.h"

namespace vm {
namespace {

using test::Desktop;
using test::MouseTest;
using test::RecordingForm;
using test::whiteForm;
using namespace test::colors;


TEST_F(Desktop, LoadMakesAHiddenToolPopupThatTheLoadedSetKeepsAlive) {
    std::weak_ptr<RecordingForm> weak;
    Handle h;
    {
        auto f = loadForm<RecordingForm>();
        f->Tag = u"qorVelmora";
        weak = f;
        h = f->hWnd();
        EXPECT_EQ(f->loads, 1);
    }
    ASSERT_FALSE(weak.expired());  // the loaded set holds it
    EXPECT_TRUE(p().IsWindow(h));
    EXPECT_FALSE(p().IsWindowVisible(h));
    EXPECT_EQ(p().GetParent(h), 0);
    auto forms = loadedForms();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]->Tag, u"qorVelmora");
    EXPECT_EQ(findLoadedForm(h).get(), forms[0]);

    forms[0]->Unload();
    EXPECT_FALSE(p().IsWindow(h));
    EXPECT_TRUE(loadedForms().empty());
    EXPECT_EQ(findLoadedForm(h), nullptr);
    EXPECT_EQ(weak.lock()->unloads, 1);
    weak.lock()->Unload();  // a second time changes nothing
    EXPECT_EQ(weak.lock()->unloads, 1);
    EXPECT_EQ(weak.lock()->hWnd(), 0);  // no reload after an unload
}

TEST_F(Desktop, FirstUseLoadsTheFormAndAFormMustBeShared) {
    auto f = std::make_shared<RecordingForm>();
    EXPECT_FALSE(f->isLoaded());
    EXPECT_NE(f->hDC(), 0);
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(loadedForms().size(), 1u);
    RecordingForm onStack;
    EXPECT_THROW(onStack.Load(), std::logic_error);
}

TEST_F(Desktop, PositionAndSizeInTwipsRoundToPixels) {
    auto f = loadForm<RecordingForm>();
    ASSERT_EQ(Form::twipsPerPixelX(), 15);
    struct Case { double left, top, width, height; int px, py, pw, ph; } cases[] = {
        {150, 300, 600, 450, 10, 20, 40, 30},
        {1000, 1007, 1000, 23, 67, 67, 67, 2},   // 66.67 -> 67, 67.13 -> 67, 1.53 -> 2
        {7.5 * 15, 22.5, 2.5 * 15, 0.5 * 15, 8, 2, 2, 0},  // halves go to the even neighbour
    };
    for (auto c : cases) {
        f->Move(c.left, c.top, c.width, c.height);
        Rect r;
        p().GetWindowRect(f->hWnd(), r);
        EXPECT_EQ(r, (Rect{c.px, c.py, c.px + c.pw, c.py + c.ph})) << c.left;
        EXPECT_EQ(f->Left(), c.px * 15.0);
        EXPECT_EQ(f->Top(), c.py * 15.0);
        EXPECT_EQ(f->Width(), c.pw * 15.0);
        EXPECT_EQ(f->Height(), c.ph * 15.0);
        EXPECT_EQ(f->ScaleWidth(), c.pw);
        EXPECT_EQ(f->ScaleHeight(), c.ph);
    }
    f->SetWidth(900);
    f->SetHeight(300);
    f->SetLeft(30);
    f->SetTop(45);
    Rect r;
    p().GetWindowRect(f->hWnd(), r);
    EXPECT_EQ(r, (Rect{2, 3, 62, 23}));
}

TEST_F(Desktop, DrawingConventionsOfBoxFilledBoxLineAndPSet) {
    auto f = whiteForm();
    f->Box(2, 3, 6, 7, kRed);
    f->FilledBox(10, 3, 12, 5, kBlue);
    f->Line(20, 3, 25, 3, kGreen);
    f->PSet(30, 10, kRed);
    f->Box(9, 20, 5, 15, kBlue);  // corners given in any order
    Handle dc = f->hDC();
    struct Case { int x, y; Color c; const char* what; } cases[] = {
        {2, 3, kRed, "box first corner"},      {6, 7, kRed, "box second corner"},
        {6, 3, kRed, "box top right"},         {2, 7, kRed, "box bottom left"},
        {4, 3, kRed, "box top edge"},          {6, 5, kRed, "box right edge"},
        {4, 5, kWhite, "box inside"},          {7, 7, kWhite, "past the box"},
        {2, 8, kWhite, "below the box"},       {10, 3, kBlue, "filled first corner"},
        {12, 5, kBlue, "filled second corner"}, {11, 4, kBlue, "filled inside"},
        {13, 5, kWhite, "past filled"},        {12, 6, kWhite, "below filled"},
        {20, 3, kGreen, "line start"},         {24, 3, kGreen, "line before end"},
        {25, 3, kWhite, "line end pixel"},     {20, 4, kWhite, "line is one pixel high"},
        {30, 10, kRed, "pset"},                {5, 15, kBlue, "reversed box corner"},
        {9, 20, kBlue, "reversed box other corner"}, {7, 17, kWhite, "reversed box inside"},
    };
    for (auto c : cases) {
        EXPECT_EQ(p().GetPixel(dc, c.x, c.y), c.c) << c.what;
        EXPECT_EQ(f->Point(c.x, c.y), c.c) << c.what;
    }
    EXPECT_EQ(f->Point(40, 0), CLR_INVALID);
    EXPECT_EQ(f->Point(-1, 0), CLR_INVALID);
}

TEST_F(Desktop, ClsGoesBackToThePictureOrTheBackColour) {
    auto f = whiteForm();
    f->FilledBox(0, 0, 4, 4, kRed);
    f->Cls();  // no picture yet: back colour everywhere
    EXPECT_EQ(f->Point(2, 2), kWhite);

    f->FilledBox(0, 0, 4, 4, kRed);
    f->SetPictureFromImage();
    f->FilledBox(10, 10, 12, 12, kBlue);  // a highlight over the picture
    f->PSet(2, 2, kGreen);
    f->Cls();
    EXPECT_EQ(f->Point(2, 2), kRed);     // the picture's pixel is back
    EXPECT_EQ(f->Point(11, 11), kWhite);  // the highlight is gone
    EXPECT_TRUE(f->HasPicture());

    // The picture is the whole saved image; a larger form shows the back colour beyond it.
    f->SetWidth(50 * 15);
    f->SetBackColor(kBlue);  // clears to the colour, the picture still on top
    EXPECT_EQ(f->Point(11, 11), kWhite);
    EXPECT_EQ(f->Point(2, 2), kRed);
    EXPECT_EQ(f->Point(45, 11), kBlue);
    f->ClearPicture();
    f->Cls();
    EXPECT_EQ(f->Point(2, 2), kBlue);
    EXPECT_EQ(f->Point(11, 11), kBlue);
}

// Cls of one rectangle: that part goes back to the picture (the back colour beyond it), the rest
// of the drawing stays, and the screen shows the restored part.
TEST_F(Desktop, RestorePictureClearsOnlyItsRectangle) {
    auto f = whiteForm();
    f->FilledBox(0, 0, 39, 4, kRed);
    f->SetPictureFromImage();
    f->FilledBox(0, 2, 39, 3, kBlue);    // one highlight over the picture's red rows
    f->FilledBox(0, 20, 39, 21, kBlue);  // and one further down
    showAt(*f, 200, 150);
    ASSERT_EQ(screenPixel(205, 152), kBlue);
    f->RestorePicture(Rect{0, 1, 40, 4});
    EXPECT_EQ(f->Point(5, 2), kRed);
    EXPECT_EQ(f->Point(5, 3), kRed);
    EXPECT_EQ(f->Point(5, 20), kBlue) << "outside the rectangle the drawing stays";
    DoEvents();
    EXPECT_EQ(screenPixel(205, 152), kRed);
    EXPECT_EQ(screenPixel(205, 170), kBlue);

    // Beyond the picture the back colour shows; a rectangle partly outside the form is clipped.
    f->SetWidth(60 * 15);
    f->FilledBox(0, 0, 59, 1, kGreen);
    f->RestorePicture(Rect{30, -5, 80, 1});
    EXPECT_EQ(f->Point(35, 0), kRed);
    EXPECT_EQ(f->Point(50, 0), kWhite);
    EXPECT_EQ(f->Point(25, 0), kGreen);
    EXPECT_EQ(f->Point(50, 1), kGreen);
    f->ClearPicture();
    f->RestorePicture(Rect{0, 0, 10, 10});
    EXPECT_EQ(f->Point(5, 0), kWhite) << "without a picture: the back colour";
}

// The picture is the image itself: drawing over it sets aside the rows it covers and no more, so a
// form with a picture holds one full-size image; whatever sets a row aside, the picture comes back.
TEST_F(Desktop, APictureInTheImageKeepsOnlyTheRowsDrawnOver) {
    const std::size_t full = 40u * 30u * 4u, row = 40u * 4u;
    auto f = whiteForm();
    f->FilledBox(0, 0, 39, 4, kRed);
    ASSERT_EQ(f->imageBytes(), full);
    f->SetPictureFromImage();
    ASSERT_TRUE(f->HasPicture());
    EXPECT_EQ(f->imageBytes(), full) << "no copy of the image";

    f->FilledBox(3, 2, 8, 4, kBlue);   // rows 2 .. 4
    f->Line(0, 3, 39, 3, kGreen);      // row 3 again: kept once
    f->PSet(1, 20, kGreen);            // row 20
    f->KeepPictureUnder(Rect{30, 21, 35, 23});
    p().FillSolidRect(f->hDC(), Rect{30, 21, 35, 23}, kBlue);  // straight into the DC: rows 21, 22
    EXPECT_EQ(f->imageBytes(), full + 6 * row);

    f->RestorePicture(Rect{0, 3, 20, 4});  // part of a row: only those pixels come back
    EXPECT_EQ(f->Point(5, 3), kRed);
    EXPECT_EQ(f->Point(25, 3), kGreen);
    EXPECT_EQ(f->Point(5, 2), kBlue);
    f->RestorePicture(Rect{0, 20, 40, 23});
    EXPECT_EQ(f->Point(1, 20), kWhite);
    EXPECT_EQ(f->Point(31, 22), kWhite);
    f->Cls();
    for (const auto& [x, y, c] : {std::tuple{5, 2, kRed}, {25, 3, kRed}, {5, 4, kRed}, {5, 5, kWhite}})
        EXPECT_EQ(f->Point(x, y), c) << x << "," << y;

    // Drawing over everything twice still restores the picture (past the image's height in kept
    // rows the form keeps one whole copy instead).
    for (int round = 0; round < 2; ++round) {
        f->FilledBox(0, 0, 39, 29, kGreen);
        f->RestorePicture(Rect{0, 0, 20, 30});  // half of every row: all rows stay kept
    }
    EXPECT_LE(f->imageBytes(), 2 * full);
    f->Cls();
    EXPECT_EQ(f->Point(30, 1), kRed);
    EXPECT_EQ(f->Point(30, 10), kWhite);
    f->FilledBox(0, 0, 39, 1, kBlue);
    f->Cls();
    EXPECT_EQ(f->Point(30, 1), kRed);
}

TEST_F(Desktop, LoadCreatesTheWindowWhereItWasAskedFor) {
    auto f = std::make_shared<Form>();
    f->SetInitialRect(Rect{120, 80, 420, 580});
    f->Load();
    Rect r;
    ASSERT_TRUE(p().GetWindowRect(f->hWnd(), r));
    EXPECT_EQ(r, (Rect{120, 80, 420, 580}));
    EXPECT_EQ(f->ScaleWidth(), 300);
    EXPECT_EQ(f->ScaleHeight(), 500);
    // The back buffer has the window's size from the start: its far corner is drawable.
    f->PSet(299, 499, kRed);
    EXPECT_EQ(f->Point(299, 499), kRed);
    EXPECT_EQ(f->Point(300, 499), CLR_INVALID);
    EXPECT_EQ(f->Point(299, 500), CLR_INVALID);
    f->SetInitialRect(Rect{0, 0, 10, 10});  // too late: the window exists
    EXPECT_EQ(f->ScaleWidth(), 300);
}

TEST_F(Desktop, SystemColoursResolveThroughTheSystemTable) {
    auto f = whiteForm();
    f->SetBackColor(systemColor(COLOR_INFOBK));
    EXPECT_EQ(f->Point(5, 5), p().GetSysColor(COLOR_INFOBK));
    f->PSet(1, 1, 0x80000008u);
    EXPECT_EQ(f->Point(1, 1), p().GetSysColor(COLOR_WINDOWTEXT));
    f->PSet(2, 1, 0x12345678u);  // not a system colour: the high byte is ignored
    EXPECT_EQ(f->Point(2, 1), Color(0x345678));
}

TEST_F(Desktop, ResizingKeepsTheDrawingWherePossible) {
    auto f = whiteForm();
    f->PSet(5, 5, kRed);
    f->PSet(35, 25, kBlue);
    f->SetWidth(60 * 15);
    EXPECT_EQ(f->Point(5, 5), kRed);
    EXPECT_EQ(f->Point(35, 25), kBlue);
    EXPECT_EQ(f->Point(55, 5), kWhite);  // new area in the back colour
    f->SetWidth(20 * 15);
    f->SetWidth(40 * 15);
    EXPECT_EQ(f->Point(5, 5), kRed);
    EXPECT_EQ(f->Point(35, 25), kWhite);  // cut off by the smaller size
    // A size changed behind the form's back (SetWindowPos on its handle) is noticed too.
    p().SetWindowPos(f->hWnd(), 0, 0, 0, 50, 50, swp::SWP_NOMOVE | swp::SWP_NOZORDER | swp::SWP_NOACTIVATE);
    EXPECT_EQ(f->Point(45, 45), kWhite);
    EXPECT_EQ(f->Point(5, 5), kRed);
}

TEST_F(Desktop, FontsAreSelectedIntoTheBackBuffer) {
    auto f = whiteForm();
    const double defaultHeight = f->TextHeight(u"Qq");
    EXPECT_GT(defaultHeight, 0);
    f->SetFontName(u"Tahoma");
    f->SetFontSize(9);
    EXPECT_EQ(p().GetTextFace(f->hDC()), u"Tahoma");
    Size expected;
    Handle probe = p().CreateFont(FontDesc{u"Tahoma", 9});
    Handle prev = p().SelectObject(f->hDC(), probe);
    p().GetTextExtentPoint32W(f->hDC(), u"Wide text", expected);
    p().SelectObject(f->hDC(), prev);
    p().DeleteObject(probe);
    EXPECT_EQ(f->TextWidth(u"Wide text"), expected.cx);
    EXPECT_EQ(f->TextHeight(u"Wide text"), expected.cy);
    EXPECT_EQ(f->TextWidth(u""), 0);
    EXPECT_EQ(f->TextHeight(u""), expected.cy);  // one line even for no text

    f->SetFontBold(true);
    EXPECT_TRUE(f->FontBold());
    EXPECT_EQ(f->GetFont().name, u"Tahoma");
    f->SetFont(Font(u"Marlett", 10));
    EXPECT_EQ(p().GetTextFace(f->hDC()), u"Marlett");
    EXPECT_FALSE(f->FontBold());
    EXPECT_EQ(charsetForFace(u"marlett"), SYMBOL_CHARSET);
    EXPECT_EQ(charsetForFace(u"Tahoma"), DEFAULT_CHARSET);
    EXPECT_EQ(platformFontDesc(Font(u"Marlett", 10)).charset, SYMBOL_CHARSET);
}

TEST_F(Desktop, PaintShowsTheBackBufferOnTheScreen) {
    auto f = whiteForm();
    f->FilledBox(0, 0, 9, 9, kRed);
    showAt(*f, 100, 100);
    EXPECT_EQ(screenPixel(100, 100), kRed);
    EXPECT_EQ(screenPixel(109, 109), kRed);
    EXPECT_EQ(screenPixel(110, 110), kWhite);
    EXPECT_EQ(screenPixel(139, 129), kWhite);
    // Drawing later reaches the screen once messages run.
    f->PSet(20, 20, kBlue);
    DoEvents();
    EXPECT_EQ(screenPixel(120, 120), kBlue);
    // Drawing straight into the DC shows after Refresh.
    p().SetPixelV(f->hDC(), 21, 20, kGreen);
    f->Refresh();
    DoEvents();  // a real desktop shows what was painted once its queue has run
    EXPECT_EQ(screenPixel(121, 120), kGreen);
}

// The tooltip's make-up: a border shape and an auto-sized label over the back colour.
class TipForm : public Form {
public:
    Shape border{*this};
    Label text{*this};
};

TEST_F(Desktop, LabelsAndShapesAreDrawnOverTheBackBuffer) {
    auto f = loadForm<TipForm>();
    f->Move(0, 0, 80 * 15, 30 * 15);
    f->SetBackColor(kWhite);
    f->text.SetFont(Font(u"Tahoma", 9));
    f->text.SetCaption(u"Hello");
    Size ext;
    Handle probe = p().CreateFont(FontDesc{u"Tahoma", 9});
    Handle prev = p().SelectObject(f->hDC(), probe);
    p().GetTextExtentPoint32W(f->hDC(), u"Hello", ext);
    p().SelectObject(f->hDC(), prev);
    p().DeleteObject(probe);
    EXPECT_EQ(f->text.Width(), ext.cx);
    EXPECT_EQ(f->text.Height(), ext.cy);
    f->text.SetCaption(u"&Save");  // the prefix ampersand takes no room
    const int withPrefix = f->text.Width();
    f->text.SetCaption(u"Save");
    EXPECT_EQ(withPrefix, f->text.Width());

    f->text.Left = 6;
    f->text.Top = 4;
    f->text.BackColor = kBlue;
    f->text.ForeColor = kWhite;
    f->border.Width = 73;
    f->border.Height = 22;
    f->border.BorderColor = kRed;
    showAt(*f, 200, 100);
    EXPECT_EQ(screenPixel(200, 100), kRed);        // border corner (0, 0)
    EXPECT_EQ(screenPixel(200 + 72, 100 + 21), kRed);  // border corner (72, 21)
    EXPECT_EQ(screenPixel(200 + 73, 100 + 21), kWhite);
    EXPECT_EQ(screenPixel(200 + 1, 100 + 1), kWhite);
    EXPECT_EQ(screenPixel(200 + 6, 100 + 4), kBlue);  // the label's top-left, its back colour
    EXPECT_EQ(screenPixel(200 + 6 + f->text.Width() - 1, 100 + 4 + f->text.Height() - 1), kBlue);
    bool textDrawn = false;
    for (int y = 0; y < f->text.Height(); ++y)
        for (int x = 0; x < f->text.Width(); ++x) textDrawn |= screenPixel(206 + x, 104 + y) == kWhite;
    EXPECT_TRUE(textDrawn);
    // The drawing itself stays free of them: Cls cannot wipe them, a move leaves no trace.
    EXPECT_EQ(f->Point(0, 0), kWhite);
    EXPECT_EQ(f->Point(6, 4), kWhite);
    f->text.Left = 30;
    f->Refresh();
    DoEvents();
    EXPECT_EQ(screenPixel(206, 104), kWhite);
    EXPECT_EQ(screenPixel(230, 104), kBlue);
}

// ---- mouse ----

TEST_F(MouseTest, PressAndReleaseOnTheFormGiveDownUpAndClick) {
    input->MoveMouse(110, 105);
    input->PressButton(vk::VK_LBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    EXPECT_EQ(form->log, (std::vector<std::string>{"move b0 s0 10,5", "down b1 s0 10,5", "up b1 s0 10,5", "click"}));
    EXPECT_EQ(p().GetCapture(), 0);
}

TEST_F(MouseTest, HeldButtonKeepsMovesAndReleaseComingFromOutside) {
    input->MoveMouse(110, 105);
    input->PressButton(vk::VK_LBUTTON);
    EXPECT_EQ(p().GetCapture(), form->hWnd());
    input->MoveMouse(300, 50);  // far outside the form
    input->ReleaseButton(vk::VK_LBUTTON);
    EXPECT_EQ(form->log, (std::vector<std::string>{"move b0 s0 10,5", "down b1 s0 10,5", "move b1 s0 200,-50",
                                                   "up b1 s0 200,-50"}));  // no click outside
    EXPECT_EQ(p().GetCapture(), 0);
    form->log.clear();
    input->MoveMouse(310, 60);  // no capture any more: the form hears nothing
    EXPECT_TRUE(form->log.empty());
}

TEST_F(MouseTest, CaptureLastsUntilEveryButtonIsUp) {
    input->MoveMouse(110, 105);
    input->PressButton(vk::VK_LBUTTON);
    input->PressButton(vk::VK_RBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    EXPECT_EQ(p().GetCapture(), form->hWnd());
    input->ReleaseButton(vk::VK_RBUTTON);
    EXPECT_EQ(p().GetCapture(), 0);
    EXPECT_EQ(form->log.back(), "click");
    EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "click"), 1);
}

TEST_F(MouseTest, UnloadInsideMouseUpMeansNoClickAndNoCrash) {
    form->onEvent = [this](const std::string& what) {
        if (what == "up") form->Unload();
    };
    input->MoveMouse(110, 105);
    input->PressButton(vk::VK_LBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    EXPECT_EQ(form->log.back(), "up b1 s0 10,5");
    EXPECT_FALSE(form->isLoaded());
    EXPECT_EQ(p().GetCapture(), 0);
    EXPECT_TRUE(loadedForms().empty());
}

TEST_F(MouseTest, ALastReferenceDroppedInsideAHandlerIsSafe) {
    std::weak_ptr<RecordingForm> weak = form;
    form->onEvent = [weak](const std::string& what) {
        if (what == "down") weak.lock()->Unload();
    };
    form.reset();  // only the loaded set holds it now
    input->MoveMouse(110, 105);
    input->PressButton(vk::VK_LBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(p().GetCapture(), 0);
}

TEST_F(MouseTest, ReleaseWithoutAPressOnTheFormIsNoClick) {
    input->MoveMouse(300, 300);
    input->PressButton(vk::VK_LBUTTON);  // on the desktop
    input->MoveMouse(110, 105);
    input->ReleaseButton(vk::VK_LBUTTON);
    EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "click"), 0);
}

// ---- loaded forms ----

TEST_F(Desktop, LoadedFormsSnapshotSurvivesUnloadsDuringIteration) {
    std::vector<std::shared_ptr<RecordingForm>> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(loadForm<RecordingForm>());
        made.back()->Tag = i % 2 ? u"qorVelmora" : u"other";
    }
    made.clear();  // the set alone keeps them
    int visited = 0, closed = 0;
    FormList snapshot = loadedForms();
    for (Form* f : snapshot) {
        ++visited;
        if (!f->isLoaded()) continue;  // unloaded by an earlier step
        if (f->Tag == u"qorVelmora") {
            f->Unload();
            ++closed;
            // closing one also closes the last form, as a parent closes its child
            snapshot[snapshot.size() - 1]->Unload();
        }
    }
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(closed, 1);  // the second tagged form had already gone
    auto left = loadedForms();
    ASSERT_EQ(left.size(), 2u);
    for (Form* f : left) EXPECT_EQ(f->Tag, u"other");
}

TEST_F(Desktop, AWindowDestroyedFromOutsideUnloadsItsForm) {
    auto f = loadForm<RecordingForm>();
    p().DestroyWindow(f->hWnd());
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(f->unloads, 1);
    EXPECT_TRUE(loadedForms().empty());
    f->Cls();  // drawing on an unloaded form does nothing
    EXPECT_EQ(f->hDC(), 0);
}

// Destroyed from outside, a form lets go of what Unload would: its back buffer (DC and bitmap), its
// font and its picture are deleted, not merely forgotten.
TEST_F(Desktop, AWindowDestroyedFromOutsideFreesItsDrawingObjects) {
    for (const bool fromOutside : {false, true}) {
        SCOPED_TRACE(fromOutside ? "DestroyWindow" : "Unload");
        auto f = whiteForm();
        f->SetFontName(u"Arial");
        f->SetPictureFromImage();
        f->Cls();  // draws through the picture's own DC
        ASSERT_TRUE(f->HasPicture());
        const Handle dc = f->hDC();
        Handle screen = p().GetDC(0);
        const Handle probeDC = p().CreateCompatibleDC(screen);
        const Handle probeBitmap = p().CreateCompatibleBitmap(screen, 1, 1);
        p().ReleaseDC(0, screen);
        const Handle probeFont = p().CreateFont(FontDesc{});
        // The buffer's bitmap and font, read by swapping them out and back in.
        const Handle buffer = p().SelectObject(dc, probeBitmap);
        p().SelectObject(dc, buffer);
        const Handle font = p().SelectObject(dc, probeFont);
        p().SelectObject(dc, font);
        ASSERT_NE(buffer, 0);
        ASSERT_NE(font, 0);

        if (fromOutside)
            p().DestroyWindow(f->hWnd());
        else
            f->Unload();
        EXPECT_EQ(f->unloads, 1);
        EXPECT_FALSE(f->HasPicture());
        std::vector<Color> px;
        EXPECT_FALSE(p().ReadPixels(dc, Rect{0, 0, 1, 1}, px)) << "the back buffer's DC is still alive";
        Size size;
        EXPECT_FALSE(p().GetBitmapSize(buffer, size)) << "the back buffer's bitmap is still alive";
        EXPECT_EQ(p().SelectObject(probeDC, font), 0) << "the font is still alive";
        p().DeleteDC(probeDC);
        p().DeleteObject(probeBitmap);
        p().DeleteObject(probeFont);
    }
}

TEST_F(Desktop, DoEventsDispatchesWhatIsPending) {
    struct PostedForm : Form {
        int seen = 0;
        bool OnMessage(std::uint32_t m, std::uintptr_t, std::intptr_t, std::intptr_t&) override {
            if (m == msg::WM_USER + 7) ++seen;
            return false;
        }
    };
    auto f = loadForm<PostedForm>();
    p().PostMessage(f->hWnd(), msg::WM_USER + 7, 0, 0);
    p().PostMessage(f->hWnd(), msg::WM_USER + 7, 0, 0);
    EXPECT_EQ(f->seen, 0);
    DoEvents();
    EXPECT_EQ(f->seen, 2);
}

}  // namespace
}  // namespace vm


namespace vm {
namespace {

// On either clock: a timer object fires while enabled and goes quiet with its form.
class TickingForm : public Form {
public:
    FormTimer timer{*this, [this] { ++ticks; }};
    int ticks = 0;
};

TEST_F(Desktop, ATimerObjectFiresAndDiesWithItsForm) {
    auto f = loadForm<TickingForm>();
    f->timer.SetInterval(20);
    f->timer.SetEnabled(true);
    ASSERT_TRUE(input->WaitFor([&] { return f->ticks >= 3; }, 2000));
    f->timer.SetEnabled(false);
    const int stopped = f->ticks;
    input->Advance(100);
    EXPECT_EQ(f->ticks, stopped);
    f->timer.SetEnabled(true);
    ASSERT_TRUE(input->WaitFor([&] { return f->ticks > stopped; }, 2000));
    f->Unload();
    const int atUnload = f->ticks;
    input->Advance(100);
    EXPECT_EQ(f->ticks, atUnload);
}

}  // namespace
}  // namespace vm
