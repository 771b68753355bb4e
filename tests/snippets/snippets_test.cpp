// The guide's native snippets, built from the guide's own text, run as their reader runs them:
// the offscreen test chooses its first item and exits 0; the library program shows its menu and,
// on the offscreen desktop where no one clicks, pumps its thirty seconds of virtual time and says
// that nothing was chosen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome run(const std::string& program) {
    Outcome r;
    FILE* pipe = popen(("\"" + program + "\" 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0) r.output.append(buf, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

struct Case {
    const char* name;
    const char* program;
    std::vector<const char*> lines;
};

TEST(GuideSnippets, EachNativeProgramRunsAndSaysWhatHappened) {
    const Case cases[] = {
        {"offscreen test", VM_SNIPPET_OFFSCREEN, {"chosen: File/open"}},
        {"library program", VM_SNIPPET_LIBRARY, {"menu shown: choose an item", "nothing chosen"}},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.program);
        EXPECT_EQ(0, r.status) << c.name << ":\n" << r.output;
        for (const char* line : c.lines)
            EXPECT_NE(std::string::npos, r.output.find(line)) << c.name << ": '" << line << "' in:\n" << r.output;
    }
}

}  // namespace
