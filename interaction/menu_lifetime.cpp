#include "interaction/menu_lifetime.h"

#include <algorithm>

#include "interaction/menu_level.h"
#include "interaction/menu_owner.h"
#include "model/control_error.h"
#include "runtime/form.h"

namespace vm {

namespace {

constexpr const char16_t* kMenuTag = u"qorVelmora";

}  // namespace

// ---------------------------------------------------------------- the open-menu list

void MenuLifetime::AddOpenMenu(Handle h) {
    m_hWndLastMenu = static_cast<std::int32_t>(h);
    m_OpenMenus.push_back(h);
}

void MenuLifetime::RemoveOpenMenu(Handle h) {
    TrapErrors([&] {
        auto it = std::find(m_OpenMenus.begin(), m_OpenMenus.end(), h);
        if (it != m_OpenMenus.end()) m_OpenMenus.erase(it);
    });
}

void MenuLifetime::ForgetOpenMenus() { m_OpenMenus.clear(); }

// ---------------------------------------------------------------- closing

void MenuLifetime::UnloadMenuWindow(Handle h) {
    TrapErrors([&] {
        std::shared_ptr<Form> f = findLoadedForm(h);
        if (!f || f->Tag != kMenuTag) return;
        if (auto level = std::dynamic_pointer_cast<MenuLevel>(f)) {
            level->CloseLevel(false);
        } else {
            // A bare menu window (no interaction installed) has no CloseLevel of its own.
            RemoveOpenMenu(h);
            f->Unload();
        }
    });
}

void MenuLifetime::CloseChildOf(Handle h) {
    TrapErrors([&] {
        for (Form* f : loadedForms()) {
            if (!f->isLoaded() || f->Tag != kMenuTag) continue;
            auto* level = dynamic_cast<MenuLevel*>(f);
            if (level && level->m_hWndChild == h) {
                level->CloseChild();
                return;
            }
        }
    });
}

void MenuLifetime::CloseLevelsShowing(Handle ofControl, std::int16_t first, std::int16_t last) {
    TrapErrors([&] {
        for (Form* f : loadedForms()) {  // the snapshot keeps every form alive
            auto* level = dynamic_cast<MenuLevel*>(f);
            if (!level || !f->isLoaded() || f->Tag != kMenuTag || level->m_hWndControl != ofControl) continue;
            if (level->m_MenuIndex < first || level->m_MenuIndex > last) continue;
            const Handle h = f->hWnd();
            level->shownRecordChanged_ = true;
            CloseChildOf(h);  // a child level: its parent lets it go
            if (findLoadedForm(h)) UnloadMenuWindow(h);
        }
    });
}

void MenuLifetime::KillAllMenus() { closeMenuWindows(0); }

void MenuLifetime::CloseMenusOf(Handle onlyOf) { closeMenuWindows(onlyOf); }

void MenuLifetime::closeMenuWindows(Handle onlyOf) {
    m_hWndLastMenu = 0;
    TrapErrors([&] {
        // The snapshot keeps every form alive; children their parents have unloaded are skipped.
        for (Form* f : loadedForms()) {
            if (!f->isLoaded() || f->Tag != kMenuTag) continue;
            if (onlyOf != 0) {
                auto* menu = dynamic_cast<frmMenu*>(f);
                if (!menu || menu->m_hWndControl != onlyOf) continue;
            }
            if (auto* level = dynamic_cast<MenuLevel*>(f)) {
                level->CloseLevel(false);
            } else {
                RemoveOpenMenu(f->hWnd());
                f->Unload();
            }
        }
    });
}

void MenuLifetime::CloseBeforeClick(MenuOwner* owner) {
    if (owner) owner->CloseMenus();
    DoEvents();
}

}  // namespace vm
