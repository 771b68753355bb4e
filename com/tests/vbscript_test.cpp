// Runs the VBScript suite (control_suite.vbs) under this bitness's cscript, one group per test:
// the script prints a line per failed check and "N passed, N failed", and quits with the number
// of failures. Both must reach this runner: the exit code equals the failures counted in the
// closing line, which must say 0 failed after at least one passed check.
#include "com/tests/server_fixture.h"

#include <regex>
#include <sstream>

using namespace vm::test;

namespace {

struct ScriptRun {
    DWORD exitCode = 0;
    std::string output;
    int passed = -1, failed = -1;  // from the closing line; -1 when there is none
};

ScriptRun runGroup(const std::string& group) {
    ScriptRun r;
    std::wstring cmd = L"cscript.exe //nologo \"" + unixToWine(VM_VBS_PATH) + L"\" " +
                       std::wstring(group.begin(), group.end());
    r.exitCode = runProcess(cmd, 180000, &r.output);
    std::istringstream lines(r.output);
    std::string line;
    const std::regex closing(R"(^\s*(\d+) passed, (\d+) failed\s*$)");
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, closing)) {
            r.passed = std::stoi(m[1]);
            r.failed = std::stoi(m[2]);
        }
    }
    return r;
}

class VBScriptSuite : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        CoInitialize(nullptr);
        ASSERT_EQ(0u, registerServer());
    }
    static void TearDownTestSuite() { CoUninitialize(); }
};

TEST_P(VBScriptSuite, GroupPasses) {
    ScriptRun r = runGroup(GetParam());
    ASSERT_GE(r.failed, 0) << "no closing line; output:\n" << r.output;
    EXPECT_EQ(static_cast<DWORD>(r.failed), r.exitCode) << "exit code and closing line disagree:\n" << r.output;
    EXPECT_EQ(0, r.failed) << r.output;
    EXPECT_GT(r.passed, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Groups, VBScriptSuite,
                         ::testing::Values("collections", "items", "properties", "keynames", "lifetime"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// The runner itself: a group the script does not know fails there and says so.
TEST(VBScriptRunner, AnUnknownGroupFailsWithAMatchingExitCode) {
    ScriptRun r = runGroup("no-such-group");
    EXPECT_EQ(1, r.failed) << r.output;
    EXPECT_EQ(1u, r.exitCode);
    EXPECT_NE(std::string::npos, r.output.find("unknown group")) << r.output;
}

}  // namespace
