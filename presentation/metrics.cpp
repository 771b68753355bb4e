/*
 * Scales 96-DPI sizes to a monitor's DPI, falling back to the system's and then to 96 where none
 * is known.
 */
#include "presentation/metrics.h"

#include <cmath>

namespace vm {

int LookMetrics::scale(int v) const {
    if (dpi == 96) return v;
    const double scaled = static_cast<double>(v) * dpi / 96.0;
    // At 120 DPI, 3 becomes 3.75 and gives 4; at 144, -1 becomes -1.5 and gives -2.
    return static_cast<int>(scaled < 0 ? -std::floor(-scaled + 0.5) : std::floor(scaled + 0.5));
}

LookMetrics metricsAtDpi(int dpi) {
    LookMetrics m;
    m.dpi = dpi > 0 ? dpi : 96;
    return m;
}

int systemDpi() {
    const double tpp = platform().TwipsPerPixelX();
    return tpp > 0 ? static_cast<int>(std::floor(1440.0 / tpp + 0.5)) : 96;
}

int dpiOfMonitor(Handle monitor) {
    MonitorInfo mi;
    if (monitor && platform().GetMonitorInfo(monitor, mi) && mi.dpi > 0) return mi.dpi;
    return systemDpi();
}

}  // namespace vm
