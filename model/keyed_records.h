// An ordered list of records, each found by position or by key, at a cost that does not grow with
// the list: the records are held by pointer (a removal moves pointers, not records), and an index
// from key to positions answers a lookup without a scan.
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
        entries_.reserve(other.entries_.size());
        for (const Entry& e : other.entries_) entries_.push_back({e.order, std::make_unique<Record>(*e.record)});
    }
    KeyedRecords& operator=(const KeyedRecords& other) {
        if (this != &other) *this = KeyedRecords(other);
        return *this;
    }
    KeyedRecords(KeyedRecords&&) noexcept = default;
    KeyedRecords& operator=(KeyedRecords&&) noexcept = default;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Record& operator[](std::size_t i) const { return *entries_[i].record; }
    Record& operator[](std::size_t i) { return *entries_[i].record; }

    void push_back(Record r) {
        const std::uint64_t order = next_++;
        if (indexed_) index_[r.*Key].push_back(order);  // the largest number: the end of its list
        entries_.push_back({order, std::make_unique<Record>(std::move(r))});
    }

    void erase(std::size_t i) {
        if (indexed_) {
            const auto hit = index_.find((*entries_[i].record).*Key);
            std::vector<std::uint64_t>& orders = hit->second;
            orders.erase(std::lower_bound(orders.begin(), orders.end(), entries_[i].order));
            if (orders.empty()) index_.erase(hit);
        }
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Keeps the first count records.
    void truncate(std::size_t count) {
        if (count >= entries_.size()) return;
        entries_.resize(count);
        dropIndex();
    }
    void clear() {
        entries_.clear();
        dropIndex();
    }

    // The lowest position at or after from whose record has key; npos when none.
    std::size_t find(const std::u16string& key, std::size_t from = 0) const {
        if (from >= entries_.size()) return npos;
        if (!indexed_) buildIndex();
        const auto hit = index_.find(key);
        if (hit == index_.end()) return npos;
        const std::vector<std::uint64_t>& orders = hit->second;
        const auto first = std::lower_bound(orders.begin(), orders.end(), entries_[from].order);
        return first == orders.end() ? npos : positionOf(*first);
    }

private:
    struct Entry {
        std::uint64_t order;
        std::unique_ptr<Record> record;
    };

    std::size_t positionOf(std::uint64_t order) const {
        const auto at = std::lower_bound(entries_.begin(), entries_.end(), order,
                                         [](const Entry& e, std::uint64_t o) { return e.order < o; });
        return static_cast<std::size_t>(at - entries_.begin());
    }
    void buildIndex() const {
        index_.clear();
        for (const Entry& e : entries_) index_[(*e.record).*Key].push_back(e.order);
        indexed_ = true;
    }
    void dropIndex() {
        index_.clear();
        indexed_ = false;
    }

    std::vector<Entry> entries_;  // in position order, so in ascending order of their numbers
    std::uint64_t next_ = 0;
    mutable std::unordered_map<std::u16string, std::vector<std::uint64_t>> index_;
    mutable bool indexed_ = false;
};

}  // namespace vm
