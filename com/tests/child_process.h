// A program of the project started by a suite in a process of its own (a sample host, the
// accessibility reader), its output collected while it runs. One still running when the suite is
// done with it is terminated.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace vm::test {

// A path of the build machine as the program under Wine names it (Wine maps / to drive Z:).
inline std::wstring unixToWine(const std::string& unix) {
    std::wstring w = L"Z:";
    for (char c : unix) w += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return w;
}

class Child {
public:
    explicit Child(std::wstring cmd) {
        SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
        HANDLE writeEnd = nullptr;
        if (!CreatePipe(&read_, &writeEnd, &sa, 0)) {
            error_ = GetLastError();
            return;
        }
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = writeEnd;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi_)) started_ = true;
        else error_ = GetLastError();
        CloseHandle(writeEnd);
    }
    ~Child() {
        if (started_ && !ended()) TerminateProcess(pi_.hProcess, 99);
        if (started_) {
            CloseHandle(pi_.hProcess);
            CloseHandle(pi_.hThread);
        }
        if (read_) CloseHandle(read_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return started_; }
    // Why it did not start (GetLastError of the failed call), else 0.
    DWORD startError() const { return error_; }
    DWORD pid() const { return pi_.dwProcessId; }
    bool ended() const { return started_ && WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0; }
    // Its exit code once it ended, else 9998.
    DWORD exitCode() const {
        DWORD code = 9998;
        if (ended()) GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }
    // What it wrote so far.
    const std::string& output() {
        drain();
        return out_;
    }
    // Waits (bounded) until done() while draining the output; true when done() held. It does not
    // pump messages: a suite whose thread must serve the child waits with its own pumping wait.
    bool waitFor(const std::function<bool()>& done, DWORD boundMs) {
        const DWORD start = GetTickCount();
        while (!done()) {
            drain();
            if (GetTickCount() - start > boundMs) return false;
            Sleep(20);
        }
        drain();
        return true;
    }
    // The exit code once it ended within the bound, else 9998.
    DWORD finish(DWORD boundMs) {
        waitFor([&] { return ended(); }, boundMs);
        return exitCode();
    }

private:
    void drain() {
        DWORD avail = 0;
        while (read_ && PeekNamedPipe(read_, nullptr, 0, nullptr, &avail, nullptr) && avail > 0) {
            char buf[4096];
            DWORD n = 0;
            if (!ReadFile(read_, buf, avail < sizeof(buf) ? avail : sizeof(buf), &n, nullptr) || n == 0) break;
            out_.append(buf, n);
        }
    }
    PROCESS_INFORMATION pi_{};
    HANDLE read_ = nullptr;
    bool started_ = false;
    DWORD error_ = 0;
    std::string out_;
};

}  // namespace vm::test
