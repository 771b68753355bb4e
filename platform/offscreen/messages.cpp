// The message side of the offscreen desktop: synchronous sends, the posted queue, the order in which
// pending work is dispatched (posted, input, WM_PAINT, WM_TIMER, as Win32 retrieves them),
// message observers and window properties.
#include <algorithm>
#include <limits>

#include "platform/offscreen/offscreen_platform.h"

namespace vm {

using offscreen::WindowObj;

namespace {
struct DepthGuard {
    int& d;
    explicit DepthGuard(int& x) : d(x) { ++d; }
    ~DepthGuard() { --d; }
};

// Window-property names are atoms, which Win32 compares without regard to case.
std::u16string atomKey(const std::u16string& name) {
    std::u16string k = name;
    for (auto& c : k)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return k;
}
}  // namespace

std::intptr_t OffscreenPlatform::SendMessage(Handle h, std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
    auto it = windows_.find(h);
    if (!h || it == windows_.end()) return 0;
    WindowPtr keep = it->second;  // the window may be destroyed by its own procedure or an observer
    auto observers = keep->observers;  // those registered when the message arrived
    DepthGuard guard(dispatchDepth_);
    std::intptr_t r = keep->proc ? keep->proc(h, m, w, l) : 0;
    for (auto& o : observers)
        if (!o->removed) o->fn(h, m, w, l);
    return r;
}

bool OffscreenPlatform::PostMessage(Handle h, std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
    if (h && !win(h)) return false;
    posted_.push_back({h, m, w, l});
    return true;
}

void OffscreenPlatform::dispatchPosted(const offscreen::QueuedMessage& m) {
    if (m.hwnd) SendMessage(m.hwnd, m.msg, m.w, m.l);  // a thread message has no window to go to
}

void OffscreenPlatform::purgeWindowMessages(Handle h) {
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(), [h](const offscreen::QueuedMessage& q) { return q.hwnd == h; }),
                  posted_.end());
}

bool OffscreenPlatform::deliverPaint() {
    std::function<Handle(Handle)> find = [&](Handle h) -> Handle {
        WindowObj* w = win(h);
        if (!w || !w->visible) return 0;
        if (w->needsPaint) return h;
        for (Handle c : children_[h])
            if (Handle f = find(c)) return f;
        return 0;
    };
    for (Handle t : zorder_) {
        if (Handle h = find(t)) {
            sendPaint(h);
            return true;
        }
    }
    return false;
}

bool OffscreenPlatform::deliverTimer() {
    for (const auto& t : timers_) {
        auto key = std::make_pair(t.hwnd, t.id);
        if (timerSignalled_.count(key)) {
            timerSignalled_.erase(key);
            Handle h = t.hwnd;
            std::uintptr_t id = t.id;
            if (h) SendMessage(h, msg::WM_TIMER, id, 0);
            return true;
        }
    }
    timerSignalled_.clear();  // only signals of killed timers can be left
    return false;
}

bool OffscreenPlatform::processOne() {
    if (!posted_.empty()) {
        auto m = posted_.front();
        posted_.pop_front();
        dispatchPosted(m);
        return true;
    }
    if (!input_.empty()) {
        auto e = input_.front();
        input_.pop_front();
        processInput(e);
        return true;
    }
    if (deliverPaint()) return true;
    return deliverTimer();
}

void OffscreenPlatform::ProcessPendingMessages() {
    // A bound against a handler that keeps re-posting itself: Win32 would spin as well, a test should not hang.
    for (int i = 0; i < 1000000 && processOne(); ++i) {
    }
}

bool OffscreenPlatform::PumpUntil(const std::function<bool()>& done, int boundMs) {
    ProcessPendingMessages();
    if (done()) return true;
    for (int t = 0; t < boundMs; ++t) {
        advanceTime(1);
        if (done()) return true;
    }
    return done();
}

bool OffscreenPlatform::AddMessageObserver(Handle h, std::uintptr_t id, MessageObserver observer) {
    WindowObj* w = win(h);
    if (!w || !observer) return false;
    RemoveMessageObserver(h, id);
    auto e = std::make_shared<offscreen::ObserverEntry>();
    e->id = id;
    e->fn = std::move(observer);
    w->observers.push_back(std::move(e));
    return true;
}

bool OffscreenPlatform::RemoveMessageObserver(Handle h, std::uintptr_t id) {
    WindowObj* w = win(h);
    if (!w) return false;
    auto it = std::find_if(w->observers.begin(), w->observers.end(), [id](const auto& e) { return e->id == id; });
    if (it == w->observers.end()) return false;
    (*it)->removed = true;
    w->observers.erase(it);
    return true;
}

bool OffscreenPlatform::SetProp(Handle h, const std::u16string& name, std::intptr_t value) {
    WindowObj* w = win(h);
    if (!w || name.empty()) return false;
    w->props[atomKey(name)] = value;
    return true;
}

std::intptr_t OffscreenPlatform::GetProp(Handle h, const std::u16string& name) {
    WindowObj* w = win(h);
    if (!w) return 0;
    auto it = w->props.find(atomKey(name));
    return it == w->props.end() ? 0 : it->second;
}

std::intptr_t OffscreenPlatform::RemoveProp(Handle h, const std::u16string& name) {
    WindowObj* w = win(h);
    if (!w) return 0;
    auto it = w->props.find(atomKey(name));
    if (it == w->props.end()) return 0;
    std::intptr_t v = it->second;
    w->props.erase(it);
    return v;
}

// ---- timers and the virtual clock ----

std::uintptr_t OffscreenPlatform::SetTimer(Handle h, std::uintptr_t id, std::uint32_t ms) {
    if (h && !win(h)) return 0;
    if (!h) id = nextTimerId_++;  // thread timers get an identifier of the system's choosing
    ms = std::max(ms, kUserTimerMinimum);
    timerSignalled_.erase({h, id});
    for (auto& t : timers_) {
        if (t.hwnd == h && t.id == id) {  // setting an existing timer restarts it
            t.interval = ms;
            t.due = now_ + ms;
            return id ? id : 1;
        }
    }
    timers_.push_back({h, id, ms, now_ + ms, ++timerSerial_});
    return id ? id : 1;
}

bool OffscreenPlatform::KillTimer(Handle h, std::uintptr_t id) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const auto& t) { return t.hwnd == h && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    timerSignalled_.erase({h, id});
    return true;
}

std::uint32_t OffscreenPlatform::GetTickCount() { return static_cast<std::uint32_t>(kStartTick + now_); }

void OffscreenPlatform::signalDueTimers() {
    for (auto& t : timers_) {
        if (t.due <= now_) {
            timerSignalled_.insert({t.hwnd, t.id});  // one pending WM_TIMER however many intervals passed
            while (t.due <= now_) t.due += t.interval;
        }
    }
}

void OffscreenPlatform::advanceTime(std::uint32_t ms) {
    const std::uint64_t target = now_ + ms;
    ProcessPendingMessages();
    for (;;) {
        std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
        for (const auto& t : timers_) next = std::min(next, t.due);
        if (next > target) break;
        if (next > now_) now_ = next;
        signalDueTimers();
        ProcessPendingMessages();
    }
    now_ = target;
    ProcessPendingMessages();
}

}  // namespace vm
