// An ordered list of records, each found by position or by key, at a cost that does not grow with
// the list: the records are held by pointer (a removal moves pointers, not records, and only those
// on the shorter side of it, so emptying from either end costs the same), and an index from key to
// positions answers a lookup without a scan.
//
// Records only ever join at the end, so the order of the list is the order in which they joined.
// Each record gets a number at joining that only grows; a record's position is where its number
// falls among the numbers still held, and the index keeps, per key, the numbers of the records
// with that key in ascending order. So the first of them is the lowest position, which is the
// record a scan from the front would have found.
//
// The index is built on the first lookup and then kept in step with every add, removal and
// truncation. Keys are set when a record joins: writing a key through a reference afterwards is
// not seen.
//
// A copy shares the records until one side changes (copy on write): a level takes its menu as a
// copy when it is shown, at no cost per item, and keeps what it showed even when the host changes
// the store meanwhile; the first change after that gives the store a copy of its own. Every
// change, and every use of the writable accessors, gives the list a new stamp, unique in the
// process, so a stamp names one content: what is derived from a list (the widest text of a menu)
// can be kept under it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vm {

template <class Record, std::u16string Record::*Key>
class KeyedRecords {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    KeyedRecords() : s_(emptyState()) {}
    // count default records.
    explicit KeyedRecords(std::size_t count) : KeyedRecords() {
        for (std::size_t i = 0; i < count; ++i) push_back(Record());
    }
    KeyedRecords(const KeyedRecords& other) = default;
    KeyedRecords& operator=(const KeyedRecords& other) = default;
    // A moved-from list is empty.
    KeyedRecords(KeyedRecords&& other) noexcept : s_(std::exchange(other.s_, emptyState())) {}
    KeyedRecords& operator=(KeyedRecords&& other) noexcept {
        if (this != &other) s_ = std::exchange(other.s_, emptyState());
        return *this;
    }

    std::size_t size() const { return s_->entries.size() - s_->head; }
    bool empty() const { return size() == 0; }
    const Record& operator[](std::size_t i) const { return *s_->entries[s_->head + i].record; }
    // The caller may write through the reference: the list is made its own first.
    Record& operator[](std::size_t i) {
        State& s = own();
        return *s.entries[s.head + i].record;
    }
    // Names this content: two lists with the same stamp hold the same records.
    std::uint64_t stamp() const { return s_->stamp; }

    void push_back(Record r) {
        State& s = own();
        const std::uint64_t order = s.next++;
        if (s.indexed) s.index[r.*Key].push_back(order);  // the largest number: the end of its list
        s.entries.push_back({order, std::make_unique<Record>(std::move(r))});
    }

    void erase(std::size_t i) {
        State& s = own();
        const auto at = s.first() + static_cast<std::ptrdiff_t>(i);
        if (s.indexed) {
            const auto hit = s.index.find((*at->record).*Key);
            std::vector<std::uint64_t>& orders = hit->second;
            orders.erase(std::lower_bound(orders.begin(), orders.end(), at->order));
            if (orders.empty()) s.index.erase(hit);
        }
        if (i >= size() / 2) {
            s.entries.erase(at);
            return;
        }
        // Nearer the front: the ones before it move up one, and the front moves past the gap.
        std::move_backward(s.first(), at, at + 1);
        s.entries[s.head++].record.reset();
        if (s.head > size()) {  // the dead front outgrew the list: drop it, at a cost the removals paid for
            s.entries.erase(s.entries.begin(), s.first());
            s.head = 0;
        }
    }

    // Keeps the first count records.
    void truncate(std::size_t count) {
        if (count >= size()) return;
        State& s = own();
        s.entries.resize(s.head + count);
        s.dropIndex();
    }
    void clear() {
        if (s_ == emptyState()) return;
        s_ = std::make_shared<State>();
        s_->stamp = nextStamp();
    }

    // The lowest position at or after from whose record has key; npos when none.
    std::size_t find(const std::u16string& key, std::size_t from = 0) const {
        if (from >= size()) return npos;
        const State& s = *s_;
        if (!s.indexed) s.buildIndex();
        const auto hit = s.index.find(key);
        if (hit == s.index.end()) return npos;
        const std::vector<std::uint64_t>& orders = hit->second;
        const auto lowest = std::lower_bound(orders.begin(), orders.end(), s.entries[s.head + from].order);
        return lowest == orders.end() ? npos : s.positionOf(*lowest);
    }

private:
    struct Entry {
        std::uint64_t order;
        std::unique_ptr<Record> record;
    };

    struct State {
        // From head on, in position order, so in ascending order of their numbers; the head
        // entries before them are the emptied places of front removals.
        std::vector<Entry> entries;
        std::size_t head = 0;
        std::uint64_t next = 0;
        std::uint64_t stamp = 0;
        // The index is derived from the entries, so building it in a shared state changes no
        // content (the lists sharing it belong to one thread).
        mutable std::unordered_map<std::u16string, std::vector<std::uint64_t>> index;
        mutable bool indexed = false;

        typename std::vector<Entry>::const_iterator first() const {
            return entries.begin() + static_cast<std::ptrdiff_t>(head);
        }
        typename std::vector<Entry>::iterator first() { return entries.begin() + static_cast<std::ptrdiff_t>(head); }
        std::size_t positionOf(std::uint64_t order) const {
            const auto at = std::lower_bound(first(), entries.end(), order,
                                             [](const Entry& e, std::uint64_t o) { return e.order < o; });
            return static_cast<std::size_t>(at - first());
        }
        void buildIndex() const {
            index.clear();
            for (auto e = first(); e != entries.end(); ++e) index[(*e->record).*Key].push_back(e->order);
            indexed = true;
        }
        void dropIndex() {
            index.clear();
            indexed = false;
        }
    };

    static std::uint64_t nextStamp() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    // Shared by every empty list, never written: a change makes a state of the list's own first.
    static const std::shared_ptr<State>& emptyState() {
        static const std::shared_ptr<State> none = std::make_shared<State>();
        return none;
    }
    // The list's state, copied first when another list shares it; stamped anew either way.
    State& own() {
        if (s_.use_count() != 1 || s_ == emptyState()) {
            auto copy = std::make_shared<State>();
            copy->entries.reserve(size());
            for (auto e = s_->first(); e != s_->entries.end(); ++e)
                copy->entries.push_back({e->order, std::make_unique<Record>(*e->record)});
            copy->next = s_->next;
            s_ = std::move(copy);
        }
        s_->stamp = nextStamp();
        return *s_;
    }

    std::shared_ptr<State> s_;
};

}  // namespace vm
