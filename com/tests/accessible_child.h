// The VARIANT that names child `id` of an accessible object (CHILDID_SELF: the object itself), as
// the accessibility clients of the suites, in the test's process and in the reader's, pass it.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace vm::test {

inline VARIANT child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

}  // namespace vm::test
