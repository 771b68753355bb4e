#include "bench/common/window_layers.h"

#include "bench/common/harness.h"
#include "bench/common/levels.h"
#include "interaction/menu_level.h"
#include "runtime/form.h"

namespace vm::bench {
namespace {

class PaintedForm : public Form {
public:
    bool painted = false;

protected:
    void Paint() override { painted = true; }
};

template <class Done>
double showAndPump(Form& f, Clock::time_point t0, Done done) {
    Platform& p = platform();
    p.SetWindowPos(f.hWnd(), swp::HWND_TOPMOST, 0, 0, 0, 0,
                   swp::SWP_NOMOVE | swp::SWP_NOSIZE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
    while (!done() && microsSince(t0) < 5e6) p.ProcessPendingMessages();
    const double us = done() ? microsSince(t0) : -1;
    f.Unload();
    p.ProcessPendingMessages();
    return us;
}

}  // namespace

const char* layerName(WindowLayer layer) {
    switch (layer) {
        case WindowLayer::Form: return "layer: a form (window, buffer, font)";
        case WindowLayer::MenuForm: return "layer: the menu window (frmMenu)";
        case WindowLayer::Level: return "layer: the level after InitMenu, unpainted";
    }
    return "";
}

double timeWindowLayer(WindowLayer layer, const Rect& r, const std::vector<PaintItem>& items) {
    const Font font = *levelState().defaultFont;
    const auto t0 = Clock::now();
    if (layer == WindowLayer::Form) {
        auto f = std::make_shared<PaintedForm>();
        f->SetInitialRect(r);
        f->Load();
        f->SetFont(font);
        return showAndPump(*f, t0, [&] { return f->painted; });
    }
    std::shared_ptr<frmMenu> w;
    if (layer == WindowLayer::MenuForm)
        w = std::make_shared<frmMenu>();
    else
        w = std::make_shared<MenuLevel>();
    w->SetInitialRect(r);
    w->Load();
    w->SetFont(font);
    if (layer == WindowLayer::Level) {
        frmMenu::InitArgs a;
        a.menuIndex = 1;
        a.menuKey = u"bench";
        a.items = items;
        a.look = levelState().look;
        w->InitMenu(a);
    }
    return showAndPump(*w, t0, [&] { return w->m_InOpenList; });
}

}  // namespace vm::bench
