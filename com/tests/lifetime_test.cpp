// Threads and processes that end while the registered control is in use: each mode of
// lifetime_host runs in a process of its own, which must end by itself, in time, with code 0.
#include "com/tests/server_fixture.h"

using namespace vm::test;

namespace {

class Lifetime : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(0u, registerServer()); }
};

TEST_F(Lifetime, ThreadsAndTheProcessEndCleanlyWhateverTheControlIsDoing) {
    struct Case {
        const wchar_t* mode;
        const char* what;
    } cases[] = {
        {L"worker", "a worker STA thread creates, uses, pops up and releases a control, then ends"},
        {L"worker-open", "a worker thread releases its control while the menu is up, then ends"},
        {L"worker-leak", "a worker thread ends with its control and menu still alive"},
        {L"exit-alive", "the process exits with a started control and its menu alive"},
        {L"exit-worker", "the process exits while a worker thread runs a live control"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        // A hang at the end is the fault too: the bound is far above the few seconds a run takes.
        const DWORD code = runProcess(L"\"" + unixToWine(VM_LIFETIME_HOST_PATH) + L"\" " + c.mode, 60000, &out);
        EXPECT_EQ(0u, code) << (code == 9998 ? "the process did not end in 60 s\n" : "") << out;
        EXPECT_NE(std::string::npos, out.find("done")) << out;
    }
}

}  // namespace
