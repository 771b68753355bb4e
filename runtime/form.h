// Forms: borderless top-level popup windows with a persistent back buffer, the base of the menu
// window and the tooltip window.
//
// Ownership. A form is always held by std::shared_ptr (make it with std::make_shared or loadForm).
// Load() creates its window (hidden) and enters it in the thread's set of loaded forms, which then
// holds a reference: a loaded form stays alive after its creator lets go, until Unload(). Members
// that need the window load the form on first use; after Unload() they do not load it again (they
// answer 0 and draw nothing).
//
// Coordinates. Drawing, the client size and mouse positions are pixels of the client area. Left,
// Top, Width and Height are twips: pixels times the screen's twips per pixel rounded to an integer;
// a twips value set is divided by it and rounded half to even. The window has no border, so its
// size is its client size.
//
// Drawing goes to the back buffer (a memory DC holding a bitmap of the client size, re-created
// with its content kept when the client size changes). Every drawing method invalidates the
// window (RestorePicture and presentNow copy their rectangle to it at once instead); WM_PAINT
// copies the buffer to the window, then draws the labels and shapes over it.
// Drawing straight into hDC() with platform calls is fine too: call Refresh() or let the next
// drawing method or paint show it.
//
// Timers: FormTimer objects use ids from FormTimer::kFirstId (1000) up on the form's own window.
// WM_TIMER of those ids reaches OnMessage and any subclassing-server client of the window like a
// raw timer's, so a handler of raw timers must check the id in wParam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "runtime/drawing_objects.h"
#include "runtime/font.h"
#include "runtime/ole_color.h"

namespace vm {

class Form;
class FormTimer;
class Label;
class Shape;

// Button and Shift values of the mouse events.
namespace mouse {
constexpr int Left = 1, Right = 2, Middle = 4;  // Button
constexpr int Shift = 1, Ctrl = 2, Alt = 4;     // Shift
}  // namespace mouse

class Form : public std::enable_shared_from_this<Form> {
public:
    Form();
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // ---- life ----
    void Load();               // no-op when loaded or already unloaded; needs shared_ptr ownership
    // Where Load creates the window, screen pixels (100 x 100 at the origin unless set). Creating
    // the window at its final size spares a resize and a second back buffer. No effect once loaded.
    void SetInitialRect(const vm::Rect& r) { initialRect_ = r; }
    bool isLoaded() const { return hwnd_ != 0; }
    bool wasUnloaded() const { return unloaded_; }
    // Runs OnUnload, stops the timers, destroys the window and leaves the loaded forms. Safe to call
    // twice and from the form's own handlers (the object lives on until its last reference goes).
    void Unload();

    std::u16string Tag;
    // Whether a click on the form activates it (WM_MOUSEACTIVATE); forms do by default.
    bool ActivateOnClick = true;

    Handle hWnd();
    Handle hDC();  // the back buffer

    // ---- position and size (twips) ----
    double Left();
    double Top();
    double Width();
    double Height();
    void SetLeft(double twips);
    void SetTop(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);
    void Move(double left, double top, double width, double height);  // twips
    int ScaleWidth();   // client width, pixels
    int ScaleHeight();  // client height, pixels
    // The screen's exact 1440 / DPI (7.5 at 192 DPI): a rounded ratio would misplace every window
    // at a DPI that does not divide 1440.
    static double twipsPerPixelX();
    static double twipsPerPixelY();

    void Show();  // SW_SHOW; topmost no-activate shows are the caller's SetWindowPos
    void Hide();
    bool Visible();
    void Refresh();  // repaint the window from the back buffer now
    // Repaints that part of the window (pixels, right and bottom excluded) now, with whatever else
    // is pending.
    void Refresh(const vm::Rect& r);

    // ---- colours (OLE_COLOR) ----
    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor c);  // also clears the drawing to it, as Cls does
    OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(OleColor c);  // the text colour of the back buffer

    // ---- font of the back buffer ----
    const Font& GetFont() const { return font_; }
    void SetFont(const Font& f);
    std::u16string FontName() const { return font_.name; }
    double FontSize() const { return font_.size; }
    bool FontBold() const { return font_.bold; }
    bool FontItalic() const { return font_.italic; }
    bool FontUnderline() const { return font_.underline; }
    bool FontStrikethrough() const { return font_.strikethrough; }
    void SetFontName(const std::u16string& name);
    void SetFontSize(double points);
    void SetFontBold(bool b);
    void SetFontItalic(bool b);
    void SetFontUnderline(bool b);
    void SetFontStrikethrough(bool b);

    // ---- drawing (pixels of the back buffer) ----
    // Clears the drawing: back to the picture where there is one, the back colour elsewhere.
    void Cls();
    // Cls of one rectangle of the drawing (pixels, right and bottom excluded): only that part goes
    // back to the picture and the back colour, and only that part reaches the window, at once
    // (presentNow).
    void RestorePicture(const vm::Rect& r);
    // Copies r of the back buffer (pixels, right and bottom excluded) to the window now, instead of
    // invalidating it and waiting for a paint: a moved highlight's bands reach the screen for one
    // blit. A form with visible labels or shapes invalidates r instead (they are drawn over a copy
    // in the paint). A later paint (an exposure) still copies the buffer as ever.
    void presentNow(const vm::Rect& r);
    // The current image becomes the picture that Cls restores. No copy is made: the image itself
    // is the picture, and what later drawing covers is first set aside, row by row, in a small
    // store (a moved highlight keeps two bands, not a second full-size image). The form's own
    // drawing methods set aside what they cover; drawing straight into hDC() over a picture must
    // call KeepPictureUnder with its rectangle first.
    void SetPictureFromImage();
    void ClearPicture();
    bool HasPicture() const { return static_cast<bool>(picture_) || pictureInImage_; }
    // Before drawing into r (pixels, right and bottom excluded) straight through hDC(): the
    // picture's rows there are set aside, unless they already are. Nothing without a picture.
    void KeepPictureUnder(const vm::Rect& r);
    // Moves the drawing's pixels inside r (pixels, right and bottom excluded) by dy rows, and the
    // window's shown pixels with them: what was pending is painted first, so that afterwards only
    // the rows the move uncovers are pending (they keep their old pixels in the drawing until drawn
    // over). A picture lying in the image moves with it; a picture of its own stays where it is, and
    // rows set aside make the picture one of its own first.
    void ScrollImage(const vm::Rect& r, int dy);
    // Bytes of the form's full-size and kept images: back buffer, picture copy, set-aside rows.
    std::size_t imageBytes() const;
    // One-pixel outline of the rectangle with corners (x1, y1) and (x2, y2), both included.
    void Box(int x1, int y1, int x2, int y2, OleColor c);
    // The same rectangle filled, corners included.
    void FilledBox(int x1, int y1, int x2, int y2, OleColor c);
    // A one-pixel line from (x1, y1) towards (x2, y2); the end pixel (x2, y2) is NOT drawn, as with
    // the forms runtime's Line: a horizontal line (x1, y)-(x2, y) covers x1 .. x2 - 1.
    void Line(int x1, int y1, int x2, int y2, OleColor c);
    void PSet(int x, int y, OleColor c);
    OleColor Point(int x, int y);  // the back buffer's pixel; CLR_INVALID outside
    // Extent of a text in the current font (GetTextExtentPoint32W), pixels. An empty text is 0 wide
    // and one line high.
    double TextWidth(const std::u16string& s);
    double TextHeight(const std::u16string& s);

    // The labels and shapes on the form, in drawing order (registered by their constructors).
    const std::vector<Label*>& labels() const { return labels_; }
    const std::vector<Shape*>& shapes() const { return shapes_; }

    // Forgets the window and the GDI objects without calling the platform: for a platform that
    // has already gone (a test that replaced its desktop). The form counts as unloaded.
    void abandon();
    // The form is loaded and its window still carries the form's mark (not a reused handle).
    bool ownsWindow();

protected:
    // ---- events for subclasses ----
    virtual void OnLoad() {}    // the window exists, hidden
    virtual void OnUnload() {}  // the window still exists
    virtual void MouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
    virtual void MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
    virtual void MouseMove(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
    virtual void Click() {}
    virtual void Paint() {}  // after the window has been painted from the back buffer
    // Every message of the window arrives here first. Return true to stop the form's own handling
    // (result is then the message's result).
    virtual bool OnMessage(std::uint32_t /*msg*/, std::uintptr_t /*w*/, std::intptr_t /*l*/,
                           std::intptr_t& /*result*/) {
        return false;
    }

private:
    friend class FormTimer;
    friend class Label;
    friend class Shape;

    std::intptr_t windowProc(Handle h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l);
    void handleMouse(std::uint32_t msg, std::uintptr_t w, std::intptr_t l);
    void paintWindow();
    bool hasOverlay() const;  // a visible label or shape
    void ensureLoaded();
    bool ensureBuffer();  // the back buffer matches the client size; false when unloaded
    void releaseResources();
    void finishUnload();  // after the window has gone
    void applyFont();
    void invalidate();
    void invalidate(const vm::Rect& r);
    Handle pictureDC();  // 0 without a picture copy
    void dropPicture();
    void detachPicture();  // the picture in the image becomes a full copy of its own
    void restoreKeptRows(const vm::Rect& r);
    bool growStore(int rows);
    void dropStore();
    void fillRect(int l, int t, int r, int b, Color c);
    std::uintptr_t allocTimerId();

    Handle hwnd_ = 0;
    vm::Rect initialRect_{0, 0, 100, 100};
    std::int32_t mark_ = 0;
    bool unloaded_ = false;
    bool unloading_ = false;
    bool dying_ = false;  // in the destructor: no virtual calls any more
    Surface buffer_;  // the back buffer
    Size bufferSize_;
    // The saved picture. It stays selected in a memory DC of its own (made when first drawn
    // from), so restoring a band costs one blit.
    Surface picture_;
    Size pictureSize_;
    // The picture in the image itself (no copy): keptRow_[y] is image row y's row in the store
    // while drawing covers it, -1 while the image still holds the picture there.
    bool pictureInImage_ = false;
    std::vector<int> keptRow_;
    Surface store_;
    int storeRows_ = 0, storeUsed_ = 0, keptCount_ = 0;
    DrawingObject hfont_;
    Selection fontSelection_;  // hfont_ in the back buffer
    Font font_;
    OleColor backColor_ = 0x8000000Fu;  // button face
    OleColor foreColor_ = 0x80000012u;  // button text
    int buttonsDown_ = 0;               // buttons pressed on this form and not yet released
    bool clickArmed_ = false;
    bool releasingCapture_ = false;
    std::vector<FormTimer*> timers_;
    std::uintptr_t nextTimerId_ = 1000;
    std::vector<Label*> labels_;
    std::vector<Shape*> shapes_;
};

// A timer object owned by a form: while Enabled, Interval > 0 and the form is loaded, OnTimer runs
// every Interval milliseconds. Enabled starts False. Setting Interval or turning Enabled on
// restarts the count; Interval 0 or Enabled False stops it. It dies with the form's window.
class FormTimer {
public:
    static constexpr std::uintptr_t kFirstId = 1000;
    explicit FormTimer(Form& owner, std::function<void()> onTimer = {});
    ~FormTimer();
    FormTimer(const FormTimer&) = delete;
    FormTimer& operator=(const FormTimer&) = delete;

    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool running() const { return running_; }  // a platform timer is set right now
    std::uintptr_t id() const { return id_; }
    std::function<void()> OnTimer;

private:
    friend class Form;
    void sync(bool restart);
    void stopPlatformTimer();
    void tick();

    Form* owner_;
    std::uintptr_t id_;
    std::uint32_t interval_ = 0;
    bool enabled_ = false;
    bool running_ = false;
};

// A label drawn on its form: single line, ampersand prefix processing (a doubled ampersand shows
// one), opaque back colour. With AutoSize (the default) it takes the extent of its caption in its
// font. Positions and sizes are pixels.
class Label {
public:
    explicit Label(Form& owner);
    ~Label();
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    const std::u16string& Caption() const { return caption_; }
    void SetCaption(const std::u16string& s);
    const Font& GetFont() const { return font_; }
    void SetFont(const Font& f);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    OleColor BackColor = 0x8000000Fu;
    OleColor ForeColor = 0x80000012u;
    bool Visible = true;
    int Left = 0, Top = 0;
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int w);   // switches nothing off: AutoSize sizes again on the next change
    void SetHeight(int h);

private:
    friend class Form;
    void fit();
    void draw(Handle hdc);
    void releaseFont();
    Handle fontHandle();

    Form* owner_;
    DrawingObject hfont_;
    std::u16string caption_;
    Font font_;
    bool autoSize_ = true;
    int width_ = 0, height_ = 0;
};

// A rectangle outline one pixel wide on its form: the pixels Left .. Left + Width - 1 and
// Top .. Top + Height - 1, the corners included. Pixels.
class Shape {
public:
    explicit Shape(Form& owner);
    ~Shape();
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    OleColor BorderColor = 0x80000008u;  // window text
    bool Visible = true;

private:
    friend class Form;
    void draw(Handle hdc);
    Form* owner_;
};

// A loaded form of type T, made and loaded in one step.
template <class T, class... Args>
std::shared_ptr<T> loadForm(Args&&... args) {
    auto f = std::make_shared<T>(std::forward<Args>(args)...);
    f->Load();
    return f;
}

// A snapshot of the thread's loaded forms, in load order. It holds the forms alive, so iterating
// is safe while forms unload; a form unloaded meanwhile answers isLoaded() false.
class FormList {
public:
    using Storage = std::vector<std::shared_ptr<Form>>;
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Form*;
        using difference_type = std::ptrdiff_t;
        using pointer = Form* const*;
        using reference = Form*;
        explicit iterator(Storage::const_iterator it) : it_(it) {}
        Form* operator*() const { return it_->get(); }
        iterator& operator++() { ++it_; return *this; }
        iterator operator++(int) { auto t = *this; ++it_; return t; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }
    private:
        Storage::const_iterator it_;
    };
    explicit FormList(Storage s) : forms_(std::move(s)) {}
    iterator begin() const { return iterator(forms_.begin()); }
    iterator end() const { return iterator(forms_.end()); }
    std::size_t size() const { return forms_.size(); }
    bool empty() const { return forms_.empty(); }
    Form* operator[](std::size_t i) const { return forms_[i].get(); }
    std::shared_ptr<Form> shared(std::size_t i) const { return forms_[i]; }
private:
    Storage forms_;
};

// Forms whose window has gone unseen (a replaced desktop) are abandoned and left out.
FormList loadedForms();
// Abandons every loaded form and empties the set, without calling the platform (see abandon()).
void forgetLoadedForms();
// The loaded form whose window is hwnd, or nullptr.
std::shared_ptr<Form> findLoadedForm(Handle hwnd);
// DoEvents: dispatch every message already pending on this thread.
void DoEvents();

}  // namespace vm
