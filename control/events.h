// The control's events as a C++ host receives them. The COM layer implements this interface and
// forwards each call to its connection points; a C++ host derives from it or fills the function
// members of Velmora30EventHandlers. Integer is 16 bits, Single a float; X and Y are screen twips.
//
// MenuMouseMove, MenuOnDrop, MenuOnClose, MenuOnInfrequentOpen and MenuOnInfrequentClose belong to
// the published event interface, and hosts compile against them, but the control never raises them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vm {

class Velmora30Events {
public:
    virtual ~Velmora30Events() = default;

    // ---- never raised ----
    virtual void MenuMouseMove(std::int16_t MenuIndex, const std::u16string& MenuID, std::int16_t Button,
                               std::int16_t Shift, float X, float Y) {}
    virtual void MenuOnDrop(std::int16_t MenuIndex, const std::u16string& MenuID) {}
    virtual void MenuOnClose(std::int16_t MenuIndex, const std::u16string& MenuID) {}
    virtual void MenuOnInfrequentOpen(std::int16_t MenuIndex, const std::u16string& MenuID) {}
    virtual void MenuOnInfrequentClose(std::int16_t MenuIndex, const std::u16string& MenuID) {}

    // ---- raised ----
    virtual void MenuItemClick(std::int16_t MenuIndex, const std::u16string& MenuID, std::int16_t MenuItemIndex,
                               const std::u16string& MenuItemID) {}
    virtual void MenuItemMouseDown(std::int16_t MenuIndex, const std::u16string& MenuID, std::int16_t MenuItemIndex,
                                   const std::u16string& MenuItemID, std::int16_t Button, std::int16_t Shift, float X,
                                   float Y) {}
    virtual void MenuItemMouseMove(std::int16_t MenuIndex, const std::u16string& MenuID, std::int16_t MenuItemIndex,
                                   const std::u16string& MenuItemID, std::int16_t Button, std::int16_t Shift, float X,
                                   float Y) {}
    virtual void MenuItemMouseUp(std::int16_t MenuIndex, const std::u16string& MenuID, std::int16_t MenuItemIndex,
                                 const std::u16string& MenuItemID, std::int16_t Button, std::int16_t Shift, float X,
                                 float Y) {}
};

// The same events as function members, for hosts that prefer lambdas. Empty members do nothing.
class Velmora30EventHandlers : public Velmora30Events {
public:
    using ClickFn = std::function<void(std::int16_t, const std::u16string&, std::int16_t, const std::u16string&)>;
    using MouseFn = std::function<void(std::int16_t, const std::u16string&, std::int16_t, const std::u16string&,
                                       std::int16_t, std::int16_t, float, float)>;
    ClickFn OnMenuItemClick;
    MouseFn OnMenuItemMouseDown, OnMenuItemMouseMove, OnMenuItemMouseUp;

    void MenuItemClick(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik) override {
        if (OnMenuItemClick) OnMenuItemClick(m, mk, i, ik);
    }
    void MenuItemMouseDown(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik,
                           std::int16_t b, std::int16_t s, float x, float y) override {
        if (OnMenuItemMouseDown) OnMenuItemMouseDown(m, mk, i, ik, b, s, x, y);
    }
    void MenuItemMouseMove(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik,
                           std::int16_t b, std::int16_t s, float x, float y) override {
        if (OnMenuItemMouseMove) OnMenuItemMouseMove(m, mk, i, ik, b, s, x, y);
    }
    void MenuItemMouseUp(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik,
                         std::int16_t b, std::int16_t s, float x, float y) override {
        if (OnMenuItemMouseUp) OnMenuItemMouseUp(m, mk, i, ik, b, s, x, y);
    }
};

}  // namespace vm
