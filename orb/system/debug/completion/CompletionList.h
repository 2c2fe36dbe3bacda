#pragma once
// The debugger's pop-up of candidate words for a text being typed: a column
// of fixed-height rows with a thin scroll bar on the right. The owner gives
// it every candidate (originalItems) and the text typed so far (filter); the
// list keeps the candidates that contain the filter, best matches first, and
// lets the user move the selection with Up and Down, accept it with Enter and
// dismiss it with Escape. It starts hidden; the owner places and shows it and
// hears back through completed, selectionChanged and closed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "runtime/Func.h"
#include "stagekit/display/Sprite.h"

namespace stagekit::events {
class Event;
}

namespace orb::system::debug::completion {

class CompletionListEntry;
class CompletionListScrollBar;

class CompletionList : public stagekit::display::Sprite {
    ORB_CLASS(CompletionList, stagekit::display::Sprite)

    using Item = std::optional<std::string>;
    using Items = std::vector<std::string>;

    static constexpr int ENTRY_HEIGHT = 20;

    // capacity: the number of rows (at least 1).
    void construct(int capacity);

    // Refilters when the value differs from the current filter (two nulls
    // are equal). Returns the value.
    Item set_filter(const Item& value);
    // Shows a new candidate list from its top; a null list is ignored and an
    // empty one closes the pop-up first.
    void setItems(const std::optional<Items>& newItems);
    // The candidates of originalItems that contain the filter (ignoring
    // case), sorted by sortItems.
    Items filterItems(const Item& value) const;
    // Sorts in place (stably) by startsWithExt rank, higher first, then by
    // length, shorter first; an empty filter leaves the order alone.
    static Items& sortItems(Items& list, const std::string& value);
    // 2: text starts with start; 1: it does once its leading underscores are
    // dropped; 0: neither (case-sensitive).
    static int startsWithExt(const std::string& text, const std::string& start);
    // index clamped to the items; -1 when there are none.
    int bound(int index) const;

    void updateIndices(int modifier);
    void updateEntries();
    void updateLabels();
    void updateSelectedItem();

    // Hides the list, clears the filter and calls closed.
    void close();
    void onKeyDown(stagekit::events::Event& event);

    void createPopupEntries(int amount);
    void createScrollBar();

    runtime::Func<void(const Item&)> completed;
    runtime::Func<void(const Item&)> selectionChanged;
    runtime::Func<void()> closed;
    Item filter;
    Items items;
    std::vector<std::shared_ptr<CompletionListEntry>> entries;
    Items originalItems;
    int selectedIndex = 0;
    int lowerVisibleIndex = 0;
    int upperVisibleIndex = 0;
    std::shared_ptr<CompletionListScrollBar> scrollBar;
    int actualHeight = 0;

private:
    Item itemAt(int index) const;
    int entryCount() const { return static_cast<int>(entries.size()); }
    int itemCount() const { return static_cast<int>(items.size()); }

    // A close() running: the clearing of the filter may empty the items and
    // ask for a close again, which must not start over.
    bool _closing = false;
};

}  // namespace orb::system::debug::completion
