// The items one level shows, item 1 first: a read-only view of the menu record the level was
// built from. Sizing, painting, hit testing and accessibility all read this one record; the level
// shares it with the store until the store changes (model/keyed_records.h), so showing a long
// menu copies none of its items, and painting copies only the rows it paints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/menu_types.h"

namespace vm {

// The fields of one item that painting reads.
struct PaintItem {
    std::u16string caption;
    std::u16string hotKey;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::int16_t style = tsMenuCaption;
    std::int16_t iconIndex = 0;
    std::int16_t iconDisabledIndex = 0;
    std::int16_t iconHoverIndex = 0;
    std::uint32_t foreColor = 0;  // OLE_COLOR
};

// The painting view of one of the store's records.
PaintItem paintItemOf(const tMenuItemInfo& item);
// The painting view of a menu's items (item 1 first).
std::vector<PaintItem> paintItemsOf(const tMenuInfo& menu);

class LevelItems {
public:
    LevelItems();  // no items
    explicit LevelItems(std::shared_ptr<const tMenuInfo> menu);
    // A level made from painting items alone: they become its record, without keys, sub-menu
    // names or tooltip texts.
    LevelItems(const std::vector<PaintItem>& items);  // NOLINT: a list of painting items is a level's items

    // Items 1 .. the menu's count that the record holds.
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The painting view of item i + 1, made when asked (only painted rows pay for their texts).
    PaintItem operator[](std::size_t i) const { return paintItemOf(record(i)); }
    PaintItem back() const { return (*this)[size_ - 1]; }
    // Item i + 1 as stored.
    const tMenuItemInfo& record(std::size_t i) const { return menu_->cMMenuItems[i + 1]; }

    // The whole record (keys, sub-menu names, tooltip texts).
    const std::shared_ptr<const tMenuInfo>& menu() const { return menu_; }
    // True when the items came from painting items rather than from a menu record.
    bool fromPaintItems() const { return fromPaintItems_; }
    // Names the items' content: the stamp of the record's list, which nothing writes again.
    std::uint64_t stamp() const { return menu_->cMMenuItems.stamp(); }

private:
    std::shared_ptr<const tMenuInfo> menu_;
    std::size_t size_ = 0;
    bool fromPaintItems_ = false;
};

}  // namespace vm
