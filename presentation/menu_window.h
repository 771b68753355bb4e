// The menu window of one open level: a borderless form with a persistent back buffer, tagged
// "qorVelmora". This part holds what building and painting need: the level's fields, InitMenu,
// the highlight painter and the first-paint notice. Pointer and keyboard behaviour build on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/form.h"
#include "presentation/form_canvas.h"
#include "presentation/item_paint.h"
#include "presentation/level.h"

namespace vm {

struct LevelScrollView;

class frmMenu : public Form {
public:
    frmMenu();
    ~frmMenu() override;

    // What InitMenu hands over; the level keeps its own copy of the items.
    struct InitArgs {
        Handle hWndControl = 0;
        std::int16_t menuIndex = 0;
        std::u16string menuKey;
        std::vector<PaintItem> items;  // item 1 first
        // The menu's whole record (keys, submenu names, tooltip texts) when the builder has it;
        // read during InitMenu only.
        const tMenuInfo* record = nullptr;
        std::int32_t theme = 0;
        std::int16_t iconColumnWidth = 24;
        std::int16_t imageWidth = 0, imageHeight = 0;
        std::int16_t levelFlag = 0;
        std::int32_t width = 0;
        float x = 0, y = 0;
        bool rightToLeft = false;
        std::int32_t visualStyle = 0;
        bool notPlacedLeft = true;
        bool menuShadows = true;  // the window knows it, so its highlight lines up with the base image
        std::u16string key;
        std::u16string fontName = u"MS Sans Serif";
        double fontSize = 8.25;
    };
    virtual void InitMenu(const InitArgs& a);

    // The values the highlight painter reads, from this window's fields.
    LevelLook look() const;
    // Clears the drawing back to the base image: only the bands highlights were painted over
    // since the last erase are restored and repainted.
    void EraseHighlight();
    // Paints one item highlighted at its band top.
    void PaintHighlight(int bandTop, int icon, const PaintItem& item);
    // The sub-menu arrow's font, made at the first arrow and kept until the level unloads, so
    // that painting an arrow creates and deletes no font.
    Handle ArrowFont();

    // ---- public members ----
    Handle m_hWndMB = 0;
    Handle m_hIML = 0;
    std::shared_ptr<AutomationObject> ptrVb6ImageList;

    // ---- level state ----
    Handle m_hWndControl = 0;
    std::int16_t m_MenuIndex = 0;
    std::u16string m_MenuKey;
    std::vector<PaintItem> m_Items;
    std::int32_t m_Theme = 0;
    std::int16_t m_ClickItem = 0;
    std::int16_t m_IconColumnWidth = 24;
    std::int16_t m_ImageWidth = 0, m_ImageHeight = 0;
    std::int16_t m_HoverItem = 0;
    Handle m_hWndChild = 0;
    std::u16string m_ChildKey;
    std::int32_t m_VisualStyle = 0;
    std::int16_t m_CurItem = -1;
    std::int16_t m_MenuItemSpacing = 9;
    // The level's rows, laid out once when it was sized (null for a window built another way).
    std::shared_ptr<const RowLayout> m_Rows;
    // Set when the level is taller than its monitor: m_Rows is then the window of rows shown.
    std::shared_ptr<LevelScrollView> m_Scroll;
    bool m_MouseHighlight = false;
    bool m_InOpenList = false;
    bool m_RightToLeft = false;
    bool m_NotPlacedLeft = true;
    bool m_MenuShadows = true;
    bool m_Closing = false;
    std::u16string m_FontName = u"MS Sans Serif";
    double m_FontSize = 8.25;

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
    // The rows highlights have drawn over since the last erase (empty: none).
    vm::Rect litBand_;
    Handle arrowFont_ = 0;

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
