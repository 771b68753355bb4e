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
// truncation; a copy leaves it behind (the copies the levels take never look up a key). Keys are
// set when a record joins: writing a key through a reference afterwards is not seen.
#pragma once

#include <algorithm>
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

    KeyedRecords() = default;
    // count default records.
    explicit KeyedRecords(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) push_back(Record());
    }
    KeyedRecords(const KeyedRecords& other) : next_(other.next_) {
        entries_.reserve(other.size());
        for (auto e = other.first(); e != other.entries_.end(); ++e)
            entries_.push_back({e->order, std::make_unique<Record>(*e->record)});
    }
    KeyedRecords& operator=(const KeyedRecords& other) {
        if (this != &other) *this = KeyedRecords(other);
        return *this;
    }
    // A moved-from list is empty (its emptied front goes with the entries).
    KeyedRecords(KeyedRecords&& other) noexcept { *this = std::move(other); }
    KeyedRecords& operator=(KeyedRecords&& other) noexcept {
        if (this != &other) {
            entries_ = std::move(other.entries_);
            other.entries_.clear();
            head_ = std::exchange(other.head_, 0);
            next_ = other.next_;
            index_ = std::move(other.index_);
            other.index_.clear();
            indexed_ = std::exchange(other.indexed_, false);
        }
        return *this;
    }

    std::size_t size() const { return entries_.size() - head_; }
    bool empty() const { return size() == 0; }
    const Record& operator[](std::size_t i) const { return *entries_[head_ + i].record; }
    Record& operator[](std::size_t i) { return *entries_[head_ + i].record; }

    void push_back(Record r) {
        const std::uint64_t order = next_++;
        if (indexed_) index_[r.*Key].push_back(order);  // the largest number: the end of its list
        entries_.push_back({order, std::make_unique<Record>(std::move(r))});
    }

    void erase(std::size_t i) {
        const auto at = first() + static_cast<std::ptrdiff_t>(i);
        if (indexed_) {
            const auto hit = index_.find((*at->record).*Key);
            std::vector<std::uint64_t>& orders = hit->second;
            orders.erase(std::lower_bound(orders.begin(), orders.end(), at->order));
            if (orders.empty()) index_.erase(hit);
        }
        if (i >= size() / 2) {
            entries_.erase(at);
            return;
        }
        // Nearer the front: the ones before it move up one, and the front moves past the gap.
        std::move_backward(first(), at, at + 1);
        entries_[head_++].record.reset();
        if (head_ > size()) {  // the dead front outgrew the list: drop it, at a cost the removals paid for
            entries_.erase(entries_.begin(), first());
            head_ = 0;
        }
    }

    // Keeps the first count records.
    void truncate(std::size_t count) {
        if (count >= size()) return;
        entries_.resize(head_ + count);
        dropIndex();
    }
    void clear() {
        entries_.clear();
        head_ = 0;
        dropIndex();
    }

    // The lowest position at or after from whose record has key; npos when none.
    std::size_t find(const std::u16string& key, std::size_t from = 0) const {
        if (from >= size()) return npos;
        if (!indexed_) buildIndex();
        const auto hit = index_.find(key);
        if (hit == index_.end()) return npos;
        const std::vector<std::uint64_t>& orders = hit->second;
        const auto lowest = std::lower_bound(orders.begin(), orders.end(), entries_[head_ + from].order);
        return lowest == orders.end() ? npos : positionOf(*lowest);
    }

private:
    struct Entry {
        std::uint64_t order;
        std::unique_ptr<Record> record;
    };

    typename std::vector<Entry>::const_iterator first() const {
        return entries_.begin() + static_cast<std::ptrdiff_t>(head_);
    }
    typename std::vector<Entry>::iterator first() { return entries_.begin() + static_cast<std::ptrdiff_t>(head_); }
    std::size_t positionOf(std::uint64_t order) const {
        const auto at = std::lower_bound(first(), entries_.end(), order,
                                         [](const Entry& e, std::uint64_t o) { return e.order < o; });
        return static_cast<std::size_t>(at - first());
    }
    void buildIndex() const {
        index_.clear();
        for (auto e = first(); e != entries_.end(); ++e) index_[(*e->record).*Key].push_back(e->order);
        indexed_ = true;
    }
    void dropIndex() {
        index_.clear();
        indexed_ = false;
    }

    // From head_ on, in position order, so in ascending order of their numbers; the head_ entries
    // before them are the emptied places of front removals.
    std::vector<Entry> entries_;
    std::size_t head_ = 0;
    std::uint64_t next_ = 0;
    mutable std::unordered_map<std::u16string, std::vector<std::uint64_t>> index_;
    mutable bool indexed_ = false;
};

}  // namespace vm
