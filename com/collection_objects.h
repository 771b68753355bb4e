// The collection objects cPopMenus, cPopMenu, cPopMenuItems and cPopMenuItem as COM objects over
// the model's classes: each COM object wraps one model object (a window handle and positions),
// so a new COM object comes with every model object the control hands out.
#pragma once

// The project's headers first: their constants share names with Windows macros.
#include "control/collections/collections.h"

#include <windows.h>
#include <oaidl.h>

#include <memory>

namespace vm::com {

// New objects with one reference each; null for a null model object (Nothing).
IDispatch* newMenusObject(std::shared_ptr<cPopMenus> m);
IDispatch* newMenuObject(std::shared_ptr<cPopMenu> m);
IDispatch* newMenuItemsObject(std::shared_ptr<cPopMenuItems> m);
IDispatch* newMenuItemObject(std::shared_ptr<cPopMenuItem> m);

}  // namespace vm::com
