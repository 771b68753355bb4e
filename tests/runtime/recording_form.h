// A form that records its events, and a fixture with one such form shown at (100, 100).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/desktop_fixture.h"

namespace vm::test {

namespace colors {
constexpr Color kWhite = rgb(255, 255, 255), kRed = rgb(255, 0, 0), kBlue = rgb(0, 0, 255), kGreen = rgb(0, 128, 0);
}

// A form that writes down what reaches it.
class RecordingForm : public Form {
public:
    std::vector<std::string> log;
    std::function<void(const std::string&)> onEvent;  // runs after logging, may unload
    int loads = 0, unloads = 0;

protected:
    void OnLoad() override { ++loads; }
    void OnUnload() override { ++unloads; }
    void MouseDown(int b, int s, float x, float y) override { note("down", b, s, x, y); }
    void MouseUp(int b, int s, float x, float y) override { note("up", b, s, x, y); }
    void MouseMove(int b, int s, float x, float y) override { note("move", b, s, x, y); }
    void Click() override {
        log.push_back("click");
        if (onEvent) onEvent("click");
    }

private:
    void note(const char* what, int b, int s, float x, float y) {
        std::string e = std::string(what) + " b" + std::to_string(b) + " s" + std::to_string(s) + " " +
                        std::to_string(int(x)) + "," + std::to_string(int(y));
        log.push_back(e);
        if (onEvent) onEvent(what);
    }
};

// A 40 x 30 pixel form with a white back colour at (100, 100), hidden.
inline std::shared_ptr<RecordingForm> whiteForm() {
    auto f = loadForm<RecordingForm>();
    f->Move(1500, 1500, 40 * 15, 30 * 15);
    f->SetBackColor(colors::kWhite);
    return f;
}

class MouseTest : public Desktop {
protected:
    void SetUp() override {
        Desktop::SetUp();
        form = whiteForm();
        showAt(*form, 100, 100);  // client (0,0) at screen (100,100), 40 x 30
        input->MoveMouse(500, 500);  // off the form, wherever an earlier test left the pointer
        form->log.clear();
    }
    std::shared_ptr<RecordingForm> form;
};

}  // namespace vm::test
