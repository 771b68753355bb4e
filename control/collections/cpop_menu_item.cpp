#include "control/velmora30.h"
#include "control/collections/collection_support.h"
#include "control/collections/collections.h"
#include "model/control_error.h"

namespace vm {

Velmora30& cPopMenuItem::GetControl() { return getControlOf(m_hWndControl, tag::cMenuItems); }

#define VM_ITEM_READER(Name, Routine, Field, Type, ...) \
    Type cPopMenuItem::Name() { return GetControl().Routine(m_MenuIndex, m_ItemIndex); }
#define VM_ITEM_ACCESSORS(Name, Routine, Field, Type, ArgType, ...) \
    VM_ITEM_READER(Name, Routine, Field, Type)                       \
    void cPopMenuItem::Set##Name(ArgType v) { GetControl().Set##Routine(m_MenuIndex, m_ItemIndex, v); }

VM_ITEM_PROPERTIES(VM_ITEM_ACCESSORS, VM_ITEM_READER)

#undef VM_ITEM_ACCESSORS
#undef VM_ITEM_READER

}  // namespace vm
