// Counting what the process holds by probing (see bench/wine/resource_probe.h).
#include "bench/wine/resource_probe.h"

#include <windows.h>
#include <psapi.h>

#include <vector>

namespace vm::bench::sys {

namespace {

// Counts GDI objects, windows, kernel handles, heap blocks and private memory of the current
// process by trying or walking them one by one, and sets the system's own figures beside them
// where it reports some. The window callbacks add to a long whose address travels in the LPARAM.
// The counts are taken one after another, so they fit together only if the process is quiet
// meanwhile.
BOOL CALLBACK countChild(HWND, LPARAM n) {
    ++*reinterpret_cast<long*>(n);
    return TRUE;
}

BOOL CALLBACK countWindow(HWND h, LPARAM n) {
    ++*reinterpret_cast<long*>(n);
    // EnumChildWindows already reaches descendants at any depth, so countChild does not enumerate
    // again; doing so would count grandchildren twice.
    EnumChildWindows(h, countChild, n);
    return TRUE;
}

}  // namespace

Resources probeResources() {
    Resources r;
    // A GDI handle whose upper word is 0 names its table entry whatever its generation.
    for (UINT_PTR i = 1; i < 0x10000; ++i)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(i)) != 0) ++r.gdiObjects;
    r.gdiReported = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    r.userReported = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&r.windows));
    // Kernel handle values are multiples of 4, so this tries 16,384 of them; handles above 0x10000
    // are not counted.
    for (UINT_PTR v = 4; v <= 0x10000; v += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(v), &flags)) ++r.kernelHandles;
    }
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count)) r.kernelReported = static_cast<long>(count);

    // The 16 spare slots leave room for heaps created between the two calls; the resize then cuts
    // the vector to the number returned.
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    for (HANDLE heap : heaps) {
        // The lock keeps other threads from changing the heap during the walk.
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY e{};
        while (HeapWalk(heap, &e))
            if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                r.heapBytes += e.cbData;
                ++r.heapBlocks;
            }
        HeapUnlock(heap);
    }
    MEMORY_BASIC_INFORMATION mbi{};
    for (char* a = nullptr; VirtualQuery(a, &mbi, sizeof(mbi)) == sizeof(mbi);) {
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) r.committedBytes += static_cast<long long>(mbi.RegionSize);
        char* next = static_cast<char*>(mbi.BaseAddress) + mbi.RegionSize;
        // Ends the walk if the address does not move up, as when the sum wraps at the top of the
        // address space.
        if (next <= a) break;
        a = next;
    }
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof(pmc);
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof(pmc)))
        r.privateReported = static_cast<long long>(pmc.PrivateUsage);
    return r;
}

}  // namespace vm::bench::sys
