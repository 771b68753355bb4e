// The About box: a small modal window with the product's name, version and where its
// documentation is, sized to its text. A click on it,
// Esc, Enter or Space closes it. While it is up the host window is disabled, as under a modal
// dialog; About() returns once it has gone.
#pragma once

#include <functional>

#include "runtime/form.h"

namespace vm {

class frmAbout : public Form {
public:
    frmAbout();
    Shape Border{*this};
    Label lblProduct{*this};
    Label lblVersion{*this};
    Label lblDocs{*this};
    Label lblHint{*this};

protected:
    void Click() override { Unload(); }
    bool OnMessage(std::uint32_t msg, std::uintptr_t w, std::intptr_t l, std::intptr_t& result) override;
};

// Runs once the box is shown, before the modal loop; a test or an automated host closes the box
// here (or reads it first). Per UI thread; empty by default.
std::function<void(frmAbout&)>& aboutBoxShown();

// Stacks the labels as their text measures and sizes the box to hold them all.
void fitAboutBox(frmAbout& box);

// Shows the box modally over the owner window (0: the screen's centre).
void ShowAboutBox(Handle owner);

}  // namespace vm
