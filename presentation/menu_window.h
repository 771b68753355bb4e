// The menu window of one open level: a borderless form with a persistent back buffer, tagged
// "qorVelmora". This part holds what building and painting need: the level's fields, InitMenu,
// the highlight painter and the first-paint notice. Pointer and keyboard behaviour build on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/form.h"
#include "presentation/form_canvas.h"
#include "presentation/item_paint.h"
#include "presentation/level.h"

namespace vm {

struct LevelScrollView;

class frmMenu : public Form {
public:
    frmMenu();
    ~frmMenu() override;

    // What InitMenu hands over; the level keeps the items (a view of one record, not a copy).
    struct InitArgs {
        Handle hWndControl = 0;
        std::int16_t menuIndex = 0;
        std::u16string menuKey;
        // Item 1 first: the menu's whole record (keys, submenu names, tooltip texts) as it was
        // before any host code ran, when the builder had one.
        LevelItems items;
        std::int16_t levelFlag = 0;
        std::int32_t width = 0;
        float x = 0, y = 0;
        std::u16string key;
        // Theme, style, icon column and size, spacing, direction, placement, shadows, image list
        // and rows: the look the base image was painted with, kept whole so that every highlight
        // lines up with it.
        LevelLook look;
    };
    virtual void InitMenu(InitArgs a);

    // The look the level was built with; the highlight painter reads it.
    const LevelLook& look() const { return look_; }
    // The rows shown change when a tall level scrolls, or are laid out late for a level not built
    // by fShowSubMenu.
    void setRows(std::shared_ptr<const RowLayout> rows) { look_.rows = std::move(rows); }
    // Clears the drawing back to the base image: only the bands highlights were painted over
    // since the last erase are restored and repainted.
    void EraseHighlight();
    // A highlight is painted and not erased since.
    bool highlightShown() const { return litBand_.bottom > litBand_.top; }
    // Paints one item highlighted at its band top.
    void PaintHighlight(int bandTop, int icon, const PaintItem& item);
    // The sub-menu arrow's font, made at the first arrow and kept until the level unloads, so
    // that painting an arrow creates and deletes no font.
    Handle ArrowFont();

    // ---- public members ----
    Handle m_hWndMB = 0;

    // The level's own fields the design names, as read-only views of the one look (no copies);
    // the look's placedLeft is the inverse of m_NotPlacedLeft.
    const std::int32_t& m_VisualStyle = look_.style;
    const std::int32_t& m_Theme = look_.theme;
    const std::int16_t& m_IconColumnWidth = look_.iconColumnWidth;
    const std::int16_t& m_ImageWidth = look_.imageWidth;
    const std::int16_t& m_ImageHeight = look_.imageHeight;
    const std::int16_t& m_MenuItemSpacing = look_.spacing;
    const bool& m_RightToLeft = look_.rightToLeft;
    const Handle& m_hIML = look_.icons.hIML;
    const std::shared_ptr<AutomationObject>& ptrVb6ImageList = look_.icons.imageList;

    // ---- level state ----
    Handle m_hWndControl = 0;
    std::int16_t m_MenuIndex = 0;
    std::u16string menuKey_;
    LevelItems items_;
    std::int16_t m_ClickItem = 0;
    std::int16_t m_HoverItem = 0;
    Handle m_hWndChild = 0;
    std::u16string m_ChildKey;
    std::int16_t m_CurItem = -1;
    // Set when the level is taller than its monitor: the look's rows are then the rows shown.
    std::shared_ptr<LevelScrollView> scroll_;
    bool m_MouseHighlight = false;
    bool m_InOpenList = false;
    bool m_Closing = false;

    FormTimer MenuUnloadedTimer{*this};
    FormTimer ToolTipPreTimer{*this};
    FormTimer ToolTipPostTimer{*this};
    FormTimer TipDisplayTimer{*this};

    // Runs once, at the first paint after the level is shown (the control enters it in its
    // open-menu list there).
    std::function<void(frmMenu&)> OnFirstPaint;

protected:
    void OnLoad() override;
    void OnUnload() override;

private:
    // Its rows are laid out once when the level is sized (null for a window built another way).
    LevelLook look_;
    // The rows highlights have drawn over since the last erase (empty: none).
    vm::Rect litBand_;
    DrawingObject arrowFont_;

protected:
    void Paint() override;
};

// A menu window as the painters' canvas: the arrow font is the level's own.
class LevelCanvas : public FormCanvas {
public:
    explicit LevelCanvas(frmMenu& w) : FormCanvas(w), w_(w) {}
    Handle ArrowFont() override { return w_.ArrowFont(); }

private:
    frmMenu& w_;
};

// Makes the window buildLevel builds; the interaction layer may install a derived window.
using MenuWindowFactory = std::function<std::shared_ptr<frmMenu>()>;
MenuWindowFactory& menuWindowFactory();

}  // namespace vm
