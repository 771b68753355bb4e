// What a process holds, counted for the soak. Wine 8 answers 0 from GetGuiResources,
// GetProcessHandleCount and the private-bytes figure, so each count is also made by probing;
// the system's own figures are printed beside them. Only resource_probe.cpp (with the win32
// backend) includes the Windows headers.
#pragma once

#include <cstdint>

namespace vm::bench::sys {

struct Resources {
    long gdiObjects = 0;          // probe: GetObjectType over every 16-bit GDI handle index
    long gdiReported = 0;         // GetGuiResources(GR_GDIOBJECTS)
    long userReported = 0;        // GetGuiResources(GR_USEROBJECTS)
    long windows = 0;             // probe: the calling thread's top-level windows and their children
    long kernelHandles = 0;       // probe: GetHandleInformation over handle values 4 .. 65536
    long kernelReported = 0;      // GetProcessHandleCount
    long long heapBytes = 0;      // probe: HeapWalk of every process heap, busy blocks
    long heapBlocks = 0;
    long long committedBytes = 0;   // probe: VirtualQuery, committed private pages
    long long privateReported = 0;  // GetProcessMemoryInfo PrivateUsage
};

Resources probeResources();

}  // namespace vm::bench::sys
