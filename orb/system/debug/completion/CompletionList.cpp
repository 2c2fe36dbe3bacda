/*
 * Keeps a fixed number of entry rows that show a scrolled view over a filtered, ranked list of
 * items, plus a scroll bar. Setting the filter recomputes the list from originalItems through
 * filterItems and sortItems and passes it to setItems, which resets the selection and the view.
 * Key presses on the stage move the selection with updateIndices and refresh the rows with
 * updateEntries. Enter and Escape end in close(), which resets the filter and fires closed.
 * selectionChanged and completed report the item under the selection.
 */
#include "orb/system/debug/completion/CompletionList.h"

#include <algorithm>
#include <cctype>

#include "orb/system/debug/completion/CompletionListEntry.h"
#include "orb/system/debug/completion/CompletionListScrollBar.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/KeyboardEvent.h"

namespace orb::system::debug::completion {

namespace {

std::string lowerCase(const std::string& s) {
    std::string out = s;
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool startsWith(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

// Key codes of the display layer.
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_UP = 38;
constexpr int KEY_DOWN = 40;

}  // namespace

void CompletionList::construct(int capacity) {
    set_visible(false);
    if (capacity < 1) capacity = 1;
    upperVisibleIndex = capacity - 1;
    actualHeight = capacity * ENTRY_HEIGHT;
    // The rows are made before updateSelectedItem, which indexes them, and the scroll bar is added
    // after them, so it is drawn above them.
    createPopupEntries(capacity);
    createScrollBar();
    updateSelectedItem();
    // The stage keeps the list alive through this listener, which is never
    // removed.
    if (auto stage = stagekit::display::Stage::current())
        stage->addEventListener(stagekit::events::KeyboardEvent::KEY_DOWN,
                                Listener(std::static_pointer_cast<CompletionList>(shared_from_this()),
                                         &CompletionList::onKeyDown));
}

void CompletionList::createPopupEntries(int amount) {
    for (int i = 0; i < amount; ++i) {
        auto entry = CompletionListEntry::make();
        entries.push_back(entry);
        addChild(entry);
        entry->set_y(i * ENTRY_HEIGHT);
    }
}

void CompletionList::createScrollBar() {
    scrollBar = CompletionListScrollBar::make(CompletionListEntry::WIDTH, 0, 5, actualHeight);
    addChild(scrollBar);
}

CompletionList::Item CompletionList::set_filter(const Item& value) {
    // An equal filter does nothing. filter is assigned only after setItems returns, so it ends as
    // value even if close() ran inside setItems and reset it.
    if (value != filter) {
        setItems(filterItems(value));
        filter = value;
    }
    return value;
}

CompletionList::Items CompletionList::filterItems(const Item& value) const {
    const std::string wanted = value.value_or("");
    const std::string lowerWanted = lowerCase(wanted);
    Items kept;
    for (const auto& item : originalItems)
        if (lowerCase(item).find(lowerWanted) != std::string::npos) kept.push_back(item);
    // Ranking uses the filter as typed. Example: filter "pos" over setPosition, _position,
    // Position and pos gives pos (prefix, 2), then _position (prefix after the underscores, 1),
    // then Position and setPosition (rank 0, shorter first).
    sortItems(kept, wanted);
    return kept;
}

CompletionList::Items& CompletionList::sortItems(Items& list, const std::string& value) {
    if (value.empty()) return list;
    std::stable_sort(list.begin(), list.end(), [&value](const std::string& a, const std::string& b) {
        const int ra = startsWithExt(a, value);
        const int rb = startsWithExt(b, value);
        // Higher rank comes first, then shorter text; ties keep their filtered order because the
        // sort is stable.
        if (ra != rb) return ra > rb;
        return a.size() < b.size();
    });
    return list;
}

int CompletionList::startsWithExt(const std::string& text, const std::string& start) {
    if (startsWith(text, start)) return 2;
    const std::size_t first = text.find_first_not_of('_');
    const std::string trimmed = first == std::string::npos ? std::string() : text.substr(first);
    return startsWith(trimmed, start) ? 1 : 0;
}

void CompletionList::setItems(const std::optional<Items>& newItems) {
    if (!newItems) return;
    // Copied first: close() below may replace items while this runs.
    Items list = *newItems;
    // An empty result still closes the list, and the empty list is stored afterwards.
    if (list.empty()) close();
    items = std::move(list);
    selectedIndex = 0;
    lowerVisibleIndex = 0;
    // The view is reset to the first entryCount rows even when fewer items exist; updateLabels
    // fills the remaining rows with empty text.
    upperVisibleIndex = entryCount() - 1;
    updateLabels();
    updateSelectedItem();
    scrollBar->updateHandle(lowerVisibleIndex, itemCount(), entryCount());
}

int CompletionList::bound(int index) const {
    if (index < 0) index = 0;
    // With no items this yields -1, because index 0 exceeds itemCount() - 1 = -1.
    if (index > itemCount() - 1) index = itemCount() - 1;
    return index;
}

void CompletionList::updateIndices(int modifier) {
    selectedIndex = bound(selectedIndex + modifier);
    // A selection that is still inside the shown rows needs no scroll. Example: 5 rows, 20 items,
    // rows 0..4 shown and selection 4; pressing down makes the selection 5, which lies outside, so
    // the view shifts to rows 1..5.
    if (lowerVisibleIndex <= selectedIndex && selectedIndex <= upperVisibleIndex) return;
    lowerVisibleIndex = bound(lowerVisibleIndex + modifier);
    upperVisibleIndex = bound(upperVisibleIndex + modifier);
    if (upperVisibleIndex - lowerVisibleIndex == itemCount()) return;
    if (lowerVisibleIndex == 0)
        upperVisibleIndex = entryCount() - 1;
    else if (upperVisibleIndex == itemCount() - 1)
        lowerVisibleIndex = itemCount() - entryCount();
}

CompletionList::Item CompletionList::itemAt(int index) const {
    if (index < 0 || index >= itemCount()) return std::nullopt;
    return items[static_cast<std::size_t>(index)];
}

void CompletionList::updateLabels() {
    for (int i = 0; i < entryCount(); ++i)
        entries[static_cast<std::size_t>(i)]->setItem(itemAt(i + lowerVisibleIndex).value_or(""));
}

void CompletionList::updateSelectedItem() {
    for (const auto& entry : entries) entry->set_selected(false);
    const int row = selectedIndex - lowerVisibleIndex;
    if (row >= 0 && row < entryCount()) entries[static_cast<std::size_t>(row)]->set_selected(true);
    // Every update reports the selected item, and nullopt when there are no items.
    if (selectionChanged) selectionChanged(itemAt(selectedIndex));
}

void CompletionList::updateEntries() {
    updateLabels();
    updateSelectedItem();
    scrollBar->updateHandle(lowerVisibleIndex, itemCount(), entryCount());
}

void CompletionList::close() {
    set_visible(false);
    // Hiding happens on every call. The guard only stops the nested close() that the refilter
    // below triggers when the full list is empty.
    if (_closing) return;
    _closing = true;
    // A null filter restores the full originalItems list for the next opening.
    set_filter(std::nullopt);
    _closing = false;
    if (closed) closed();
}

void CompletionList::onKeyDown(stagekit::events::Event& event) {
    if (!get_visible()) return;
    auto* key = dynamic_cast<stagekit::events::KeyboardEvent*>(&event);
    if (!key) return;
    switch (key->keyCode) {
        case KEY_ENTER:
            // completed receives the selected item, or nullopt when the list is empty, before the
            // list closes.
            if (completed) completed(itemAt(selectedIndex));
            close();
            break;
        case KEY_ESCAPE:
            close();
            break;
        case KEY_UP:
            updateIndices(-1);
            updateEntries();
            break;
        case KEY_DOWN:
            updateIndices(1);
            updateEntries();
            break;
        default:
            updateEntries();
            break;
    }
}

RUNTIME_REGISTRATION(orb_system_debug_completion_CompletionList) {
    runtime::Type::define<CompletionList>("orb.system.debug.completion.CompletionList");
}

}  // namespace orb::system::debug::completion
