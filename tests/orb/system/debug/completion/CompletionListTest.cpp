// The completion pop-up: ranking and filtering of candidates, the selection
// moved by Up and Down with the visible window following it, Enter, Escape
// and other keys sent through the stage, the scroll bar's handle, and the
// close of a list whose filter leaves nothing to show.
#include "orb/system/debug/completion/CompletionList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orb/system/debug/completion/CompletionListEntry.h"
#include "orb/system/debug/completion/CompletionListScrollBar.h"
#include "stagekit/display/Stage.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFieldAutoSize.h"

namespace {

using orb::system::debug::completion::CompletionList;
using orb::system::debug::completion::CompletionListEntry;
using orb::system::debug::completion::CompletionListScrollBar;
using stagekit::display::Stage;
using Items = CompletionList::Items;

// Key codes passed to the stage's key dispatch; LETTER_A stands for any key the list does not
// handle itself.
constexpr int ENTER = 13, ESCAPE = 27, UP = 38, DOWN = 40, LETTER_A = 65;

// Builds "item0" to "item{count-1}" in order. With a count of 20 the last item is "item19", so a
// five-row window can slide no further than items 15..19.
Items numbered(int count) {
    Items out;
    for (int i = 0; i < count; ++i) out.push_back("item" + std::to_string(i));
    return out;
}

// Each test gets a fresh 800 x 600 stage. TearDown drops it, so no list added to it outlives the
// test.
class CompletionListTest : public ::testing::Test {
protected:
    void SetUp() override { stage = Stage::create(nullptr, 800, 600); }
    void TearDown() override { stage.reset(); }

    // A shown list of the given capacity over the candidates, with every
    // callback recorded.
    std::shared_ptr<CompletionList> open(int capacity, const Items& candidates,
                                         const std::string& typed = "") {
        // Capacity is the number of rows. The list is built hidden, as the construction test
        // shows.
        auto list = CompletionList::make(capacity);
        list->originalItems = candidates;
        list->selectionChanged = [this](const CompletionList::Item& item) { changes.push_back(item); };
        list->closed = [this] { ++closedCalls; };
        // The filter is set before the list is shown and added. Setting it refills the rows and
        // can already report a selection, or close the list when nothing matches.
        list->set_filter(typed);
        list->set_visible(true);
        stage->addChild(list);
        // The set-up itself fires callbacks, so both records are cleared here. Each test then
        // counts only what its own keys and calls cause.
        changes.clear();
        closedCalls = 0;
        return list;
    }
    // A full press and release, so no key is left held between steps.
    void key(int code) {
        stage->dispatchKey(true, code);
        stage->dispatchKey(false, code);
    }
    // Reads every row's label, including rows past the last item. Those rows show "", as the
    // three-item test shows.
    static std::vector<std::string> labels(const CompletionList& list) {
        std::vector<std::string> out;
        for (const auto& e : list.entries) out.push_back(e->label->get_text());
        return out;
    }
    // Returns the index of the one selected row, or -1 if no row is selected. It also checks that
    // each row's background bitmap matches its selected flag, so every call proves the highlight
    // is actually drawn.
    static int highlightedRow(const CompletionList& list) {
        int row = -1;
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            const auto& e = list.entries[i];
            if (e->selected) {
                // A second selected row fails here.
                EXPECT_EQ(row, -1) << "one row highlighted";
                row = static_cast<int>(i);
                EXPECT_EQ(e->background->get_bitmapData(), CompletionListEntry::highlightBitmapData);
            } else {
                EXPECT_EQ(e->background->get_bitmapData(), CompletionListEntry::normalBitmapData);
            }
        }
        return row;
    }

    std::shared_ptr<Stage> stage;
    std::vector<CompletionList::Item> changes;
    int closedCalls = 0;
};

// The rank is 2 when the text starts with start exactly and case-sensitively, so "Colour" gets 0.
// It is 1 when one or more underscores come before start. Otherwise it is 0. "___" has underscores
// but no "col" after them, so it ranks 0. "_x" with "" ranks 2, because every text starts with the
// empty string.
TEST(CompletionListRanking, StartsWithExtRanksPrefixThenUnderscoredPrefix) {
    struct Case {
        const char* text;
        const char* start;
        int rank;
    } cases[] = {
        {"color", "col", 2},   {"__collide", "col", 1}, {"_col", "col", 1},  {"Colour", "col", 0},
        {"decolor", "col", 0}, {"___", "col", 0},       {"col", "col", 2},   {"co", "col", 0},
        {"_x", "", 2},         {"__", "_", 2},          {"a_col", "col", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.start);
        EXPECT_EQ(CompletionList::startsWithExt(c.text, c.start), c.rank);
    }
}

// Items that contain the filter are kept, ignoring case. They are ordered by rank, highest first,
// then by length, shortest first. "add" (rank 2, length 3) and "addAll" (rank 2, length 6) come
// first. "_add" (rank 1) comes next. "Add" (rank 0, length 3) then precedes "ladder" (rank 0,
// length 6). "remove" is dropped.
TEST_F(CompletionListTest, FilterKeepsContainingItemsIgnoringCaseAndSortsByRankThenLength) {
    auto list = open(5, {"_add", "add", "addAll", "Add", "ladder", "remove"});
    EXPECT_EQ(list->filterItems(std::string("add")), (Items{"add", "addAll", "_add", "Add", "ladder"}));
    // Equal rank and length keep their earlier order; an empty or null
    // filter keeps every item in the owner's order.
    list->originalItems = {"decolor", "Colour", "__collide", "color", "cold", "xyz"};
    // "cold" and "color" both rank 2, so the shorter "cold" leads. "__collide" ranks 1. "Colour"
    // (6 letters) precedes "decolor" (7); both rank 0 because the rank is case-sensitive.
    EXPECT_EQ(list->filterItems(std::string("col")),
              (Items{"cold", "color", "__collide", "Colour", "decolor"}));
    EXPECT_EQ(list->filterItems(std::string("")), list->originalItems);
    EXPECT_EQ(list->filterItems(std::nullopt), list->originalItems);
    // "COL" still keeps all five items containing "col", because the containment test ignores case
    // even though the ranking does not.
    EXPECT_EQ(list->filterItems(std::string("COL")).size(), 5u) << "the filter ignores case";

    Items same{"b", "a"};
    // sortItems sorts in place and returns the very container it was given.
    EXPECT_EQ(&CompletionList::sortItems(same, ""), &same);
    EXPECT_EQ(same, (Items{"b", "a"})) << "an empty filter leaves the order";
}

// With the empty filter from open, the rows show the first three candidates in their given order.
TEST_F(CompletionListTest, SettingTheFilterShowsTheSortedMatchesFromTheTop) {
    auto list = open(3, {"_add", "add", "addAll", "Add", "ladder"});
    EXPECT_EQ(labels(*list), (std::vector<std::string>{"_add", "add", "addAll"}));
    list->set_filter(std::string("add"));
    EXPECT_EQ(list->filter, std::optional<std::string>("add"));
    EXPECT_EQ(list->items, (Items{"add", "addAll", "_add", "Add", "ladder"}));
    // Setting the filter refills the rows from the top of the sorted items, selects index 0, and
    // reports that item exactly once.
    EXPECT_EQ(labels(*list), (std::vector<std::string>{"add", "addAll", "_add"}));
    EXPECT_EQ(highlightedRow(*list), 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::optional<std::string>("add"));

    // The same text again changes nothing and calls nothing.
    list->items = {"untouched"};
    list->set_filter(std::string("add"));
    EXPECT_EQ(list->items, (Items{"untouched"}));
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(closedCalls, 0);

    // A null item list leaves the current items in place.
    list->setItems(std::nullopt);
    EXPECT_EQ(list->items, (Items{"untouched"})) << "a null list is ignored";
}

// Each step gives the key, then the expected selectedIndex, the inclusive window
// lowerVisibleIndex..upperVisibleIndex (always capacity 5 wide), the highlighted row (selected
// minus lower), and the first row's label. The window moves only when the selection leaves it.
// Down from 4 to 5 shifts it to 1..5; Up from 2 to 1 shifts it back to 1..5.
TEST_F(CompletionListTest, DownMovesTheSelectionAndScrollsOnlyPastTheLastRow) {
    auto list = open(5, numbered(20));
    struct Step {
        int key;
        int selected, lower, upper, row;
        const char* first;
    } steps[] = {
        {DOWN, 1, 0, 4, 1, "item0"}, {DOWN, 2, 0, 4, 2, "item0"}, {DOWN, 3, 0, 4, 3, "item0"},
        {DOWN, 4, 0, 4, 4, "item0"}, {DOWN, 5, 1, 5, 4, "item1"}, {DOWN, 6, 2, 6, 4, "item2"},
        {UP, 5, 2, 6, 3, "item2"},   {UP, 4, 2, 6, 2, "item2"},   {UP, 3, 2, 6, 1, "item2"},
        {UP, 2, 2, 6, 0, "item2"},   {UP, 1, 1, 5, 0, "item1"},   {UP, 0, 0, 4, 0, "item0"},
        {UP, 0, 0, 4, 0, "item0"},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(n++);
        key(s.key);
        EXPECT_EQ(list->selectedIndex, s.selected);
        EXPECT_EQ(list->lowerVisibleIndex, s.lower);
        EXPECT_EQ(list->upperVisibleIndex, s.upper);
        EXPECT_EQ(highlightedRow(*list), s.row);
        EXPECT_EQ(list->entries[0]->label->get_text(), s.first);
        // The last reported item must always be the selected one, including after Up at index 0.
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back(), std::optional<std::string>("item" + std::to_string(s.selected)));
    }

    // Down to the end: the window stops at items 15..19 and Down at the last
    // item changes nothing.
    for (int i = 0; i < 25; ++i) key(DOWN);
    EXPECT_EQ(list->selectedIndex, 19);
    EXPECT_EQ(list->lowerVisibleIndex, 15);
    EXPECT_EQ(list->upperVisibleIndex, 19);
    EXPECT_EQ(labels(*list), (std::vector<std::string>{"item15", "item16", "item17", "item18", "item19"}));
    EXPECT_EQ(highlightedRow(*list), 4);
    // The handle: a quarter of the 100-pixel bar, at 15/20 of it.
    EXPECT_DOUBLE_EQ(list->scrollBar->handle->get_height(), 25);
    EXPECT_DOUBLE_EQ(list->scrollBar->handle->get_y(), 75);
}

// Three items fill three of the five rows and blank the other two. Because the page is larger than
// the range, the handle covers the whole bar.
TEST_F(CompletionListTest, FewerItemsThanRowsLeaveEmptyRowsAndAFullHandle) {
    auto list = open(5, {"one", "two", "three"});
    EXPECT_EQ(labels(*list), (std::vector<std::string>{"one", "two", "three", "", ""}));
    EXPECT_DOUBLE_EQ(list->scrollBar->handle->get_height(), 100);
    EXPECT_DOUBLE_EQ(list->scrollBar->handle->get_y(), 0);
    // Four Downs stop at index 2, the last item.
    for (int i = 0; i < 4; ++i) key(DOWN);
    EXPECT_EQ(list->selectedIndex, 2);
    EXPECT_EQ(list->lowerVisibleIndex, 0);
    EXPECT_EQ(highlightedRow(*list), 2);
    EXPECT_EQ(changes.back(), std::optional<std::string>("three"));
}

// Rows are 20 pixels tall, so four rows give a height of 80, and upperVisibleIndex is capacity - 1
// = 3. The children are the rows in order, then the bar at index 4. The bar sits at x 150 and is 5
// wide, which makes the list 155 wide. Row 0 is highlighted even before any items are set.
TEST_F(CompletionListTest, BuiltHiddenWithRowsAndABarRightOfThem) {
    auto list = CompletionList::make(4);
    EXPECT_FALSE(list->get_visible());
    EXPECT_EQ(list->actualHeight, 80);
    EXPECT_EQ(list->upperVisibleIndex, 3);
    ASSERT_EQ(list->entries.size(), 4u);
    ASSERT_EQ(list->get_numChildren(), 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->getChildAt(i), list->entries[static_cast<std::size_t>(i)]);
        EXPECT_EQ(list->entries[static_cast<std::size_t>(i)]->get_y(), i * 20);
    }
    EXPECT_EQ(list->getChildAt(4), list->scrollBar);
    EXPECT_EQ(list->scrollBar->get_x(), 150);
    EXPECT_EQ(list->get_width(), 155);
    EXPECT_EQ(list->get_height(), 80);
    EXPECT_EQ(highlightedRow(*list), 0);
    // Every row shares one pair of backgrounds.
    EXPECT_EQ(list->entries[1]->background->get_bitmapData(), list->entries[2]->background->get_bitmapData());
    EXPECT_EQ(CompletionListEntry::normalBitmapData->getPixel32(7, 7), 0xFF5F5F5Fu);
    EXPECT_EQ(CompletionListEntry::highlightBitmapData->getPixel32(7, 7), 0xFF6D6D6Du);
}

// completed must receive the selected item while the list is still shown. The close afterwards
// hides the list, fires closed once, and resets the filter to null.
TEST_F(CompletionListTest, EnterCompletesWithTheSelectedItemAndCloses) {
    auto list = open(3, {"alpha", "beta", "gamma"});
    std::vector<CompletionList::Item> done;
    list->completed = [&](const CompletionList::Item& item) {
        done.push_back(item);
        EXPECT_TRUE(list->get_visible()) << "completed runs before the close";
    };
    key(DOWN);
    key(ENTER);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], std::optional<std::string>("beta"));
    EXPECT_FALSE(list->get_visible());
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(list->filter, std::nullopt);

    // Hidden: keys do nothing.
    changes.clear();
    key(DOWN);
    key(ENTER);
    EXPECT_EQ(done.size(), 1u);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(closedCalls, 1);

    // Without a completed function Enter only closes.
    list->completed = nullptr;
    list->set_visible(true);
    key(ENTER);
    EXPECT_FALSE(list->get_visible());
    EXPECT_EQ(closedCalls, 2);
}

TEST_F(CompletionListTest, EscapeClosesAndRefiltersWithTheEmptyFilter) {
    // With the filter "a", "alpha" ranks 2. "beta" (4 letters) precedes "gamma" (5), both rank 0.
    // The result happens to match the given order.
    auto list = open(3, {"alpha", "beta", "gamma"}, "a");
    EXPECT_EQ(list->items, (Items{"alpha", "beta", "gamma"}));  // all contain an a
    list->set_filter(std::string("ga"));
    EXPECT_EQ(list->items, (Items{"gamma"}));
    // Escape closes, leaves the filter null, and refilters with the empty filter, so every
    // candidate returns in its given order.
    key(ESCAPE);
    EXPECT_FALSE(list->get_visible());
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(list->filter, std::nullopt);
    EXPECT_EQ(list->items, (Items{"alpha", "beta", "gamma"}));
}

// A key the list does not handle redraws the rows from the items, replacing the stale label. It
// reports the current item again without moving the selection or closing.
TEST_F(CompletionListTest, AnotherKeyRefreshesTheRowsAndReportsTheCurrentItem) {
    auto list = open(3, {"alpha", "beta", "gamma"});
    key(DOWN);
    list->entries[0]->label->set_text("stale");
    changes.clear();
    key(LETTER_A);
    EXPECT_EQ(list->selectedIndex, 1);
    EXPECT_EQ(list->entries[0]->label->get_text(), "alpha");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::optional<std::string>("beta"));
    EXPECT_TRUE(list->get_visible());
}

// When no item matches, the list closes and the rows go blank. Unlike a close by Enter or Escape,
// this keeps the filter text.
TEST_F(CompletionListTest, AFilterWithoutMatchesClosesTheList) {
    auto list = open(3, {"alpha", "beta"}, "a");
    list->set_filter(std::string("zzz"));
    EXPECT_FALSE(list->get_visible());
    EXPECT_EQ(closedCalls, 1);
    EXPECT_TRUE(list->items.empty());
    EXPECT_EQ(labels(*list), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(list->filter, std::optional<std::string>("zzz"));
    // Nothing selected: Enter completes with null.
    std::vector<CompletionList::Item> done;
    list->completed = [&](const CompletionList::Item& item) { done.push_back(item); };
    list->set_visible(true);
    key(ENTER);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], std::nullopt);
}

// close refilters with no filter. With no candidates that refilter also finds nothing, which by
// itself closes a list, yet closed must fire only once.
TEST_F(CompletionListTest, ClosingWithNoCandidatesAndAFilterEndsOnce) {
    auto list = open(3, {}, "");
    list->filter = std::string("x");  // as an owner's earlier filter left it
    list->set_visible(true);
    list->close();
    EXPECT_FALSE(list->get_visible());
    EXPECT_TRUE(list->items.empty());
    EXPECT_EQ(list->filter, std::nullopt);
    EXPECT_EQ(closedCalls, 1);

    // Typing into such a list closes it once as well.
    list->set_visible(true);
    // Typing into an empty list closes it once and keeps the typed filter.
    list->set_filter(std::string("y"));
    EXPECT_FALSE(list->get_visible());
    EXPECT_EQ(closedCalls, 2);
    EXPECT_EQ(list->filter, std::optional<std::string>("y"));
    // The handle with no items: as high as the bar, at its top, no NaN.
    EXPECT_DOUBLE_EQ(list->scrollBar->handle->get_scaleY(), 60);
    EXPECT_DOUBLE_EQ(list->scrollBar->handle->get_y(), 0);
}

// The four arguments are x, y, width and height; the width of 5 and the height of 100 are checked
// below.
TEST(CompletionListScrollBarTest, HandleSizeAndPlace) {
    auto bar = CompletionListScrollBar::make(150, 0, 5, 100);
    EXPECT_EQ(bar->get_width(), 5);
    EXPECT_EQ(bar->get_height(), 100);
    // The handle height is 100 * page / range, capped at 100, and a range of 0 gives 100. The y is
    // 100 * start / range, clamped to 0..(100 - height). Start 19 gives 95, clamped to 75. Start
    // -3 gives 0. Range 8 with page 4 gives a height of 50 and a y of 37.5 at start 3; start 7
    // gives 87.5, clamped to 50.
    struct Case {
        int start, range, page;
        double height, y;
    } cases[] = {
        {0, 20, 5, 25, 0}, {1, 20, 5, 25, 5},   {15, 20, 5, 25, 75}, {19, 20, 5, 25, 75},
        {0, 3, 5, 100, 0}, {2, 3, 5, 100, 0},   {0, 0, 5, 100, 0},   {-3, 20, 5, 25, 0},
        {0, 0, 0, 100, 0}, {3, 8, 4, 50, 37.5}, {7, 8, 4, 50, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "/" + std::to_string(c.range) + "/" + std::to_string(c.page));
        bar->updateHandle(c.start, c.range, c.page);
        EXPECT_DOUBLE_EQ(bar->handle->get_height(), c.height);
        EXPECT_DOUBLE_EQ(bar->handle->get_y(), c.y);
        EXPECT_FALSE(std::isnan(bar->handle->get_scaleY()));
        EXPECT_DOUBLE_EQ(bar->get_height(), 100) << "the handle stays inside the track";
    }
    EXPECT_EQ(bar->handle->get_bitmapData()->getPixel32(2, 0), 0xFF222222u);
}

// A new entry is unselected, with its label 4 pixels in. set_selected(true) returns true and swaps
// in the shared highlight bitmap. false swaps the normal one back.
TEST(CompletionListEntryTest, SelectionSwapsTheSharedBackgroundAndLongLabelsAreCut) {
    auto entry = CompletionListEntry::make();
    EXPECT_FALSE(entry->selected);
    EXPECT_EQ(entry->label->get_x(), 4);
    EXPECT_EQ(entry->set_selected(true), true);
    EXPECT_EQ(entry->background->get_bitmapData(), CompletionListEntry::highlightBitmapData);
    entry->set_selected(false);
    EXPECT_EQ(entry->background->get_bitmapData(), CompletionListEntry::normalBitmapData);

    // A short item keeps left auto-sizing and stays narrower than 150. An 80-letter item is cut at
    // a fixed 150 width with auto-sizing off.
    entry->setItem("short");
    EXPECT_LT(entry->label->get_width(), 150);
    EXPECT_EQ(entry->label->get_autoSize(), stagekit::text::TextFieldAutoSize::LEFT);
    entry->setItem(std::string(80, 'W'));
    EXPECT_EQ(entry->label->get_width(), 150);
    EXPECT_EQ(entry->label->get_autoSize(), stagekit::text::TextFieldAutoSize::NONE);
    // After a long item, even a one-letter item keeps the 150 width.
    entry->setItem("x");
    EXPECT_EQ(entry->label->get_width(), 150) << "the width stays fixed";
}

}  // namespace
