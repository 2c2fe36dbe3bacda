/*
 * Checks the bitmap cache reached through the fixture's cache(): key numbering, clearing and
 * removal by use count and persistence, lookup by bitmap identity, the sources add accepts, and
 * reloading on a new context. A graphic made with a key is then found in the cache under that key,
 * and the key and removal checks rely on this. Numbering uses one counter, _lastUniqueKeyIndex,
 * which is shared by every base name and never rewound, so tests set it to zero first.
 */
#include "orb/system/frontEnds/BitmapFrontEnd.h"

#include <gtest/gtest.h>

#include "orb/graphics/OrbGraphic.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::graphics::OrbGraphic;

namespace {

class BitmapFrontEndTest : public GraphicsFixture {
protected:
    // A graphic stored under key.
    std::shared_ptr<OrbGraphic> cached(const std::string& key) {
        return OrbGraphic::createGraphic(bitmap(2, 2), key);
    }
};

TEST_F(BitmapFrontEndTest, UniqueKeysShareOneCounter) {
    auto& c = cache();
    // Zero makes the suffixes below independent of any numbering done before this test.
    c._lastUniqueKeyIndex = 0;
    EXPECT_EQ(c.getUniqueKey(), "pixels");
    EXPECT_EQ(c._lastUniqueKeyIndex, 0);
    cached("pixels");
    EXPECT_EQ(c.getUniqueKey(), "pixels1");
    EXPECT_EQ(c._lastUniqueKeyIndex, 1);
    cached("pixels1");
    EXPECT_EQ(c.getUniqueKey(std::nullopt), "pixels2");
    cached("pixels2");
    cached("text");
    // After pixels2 the shared counter stands at 2, so a taken text becomes text3, not text1.
    EXPECT_EQ(c.getUniqueKey("text"), "text3");
    EXPECT_EQ(c.getUniqueKey("free"), "free");  // free keys leave the counter
    EXPECT_EQ(c._lastUniqueKeyIndex, 3);
    // A removed numbered key is not handed out again once the counter passed it.
    c.removeByKey("pixels1");
    // The counter stands at 3, past the freed pixels1, so the next try is 4.
    EXPECT_EQ(c.getUniqueKey(), "pixels4");
    // Numbers already taken are skipped.
    cached("pixels5");
    cached("pixels6");
    // Counting on from 4, pixels5 and pixels6 are taken, so the first free number is 7.
    EXPECT_EQ(c.getUniqueKey(), "pixels7");
    c.reset();
    EXPECT_EQ(c._lastUniqueKeyIndex, 7);  // reset keeps the counter
}

TEST_F(BitmapFrontEndTest, GenerateKeyVariants) {
    auto& c = cache();
    c._lastUniqueKeyIndex = 0;
    EXPECT_EQ(c.generateKey("a", std::nullopt), "a");
    EXPECT_EQ(c.generateKey("a", "b"), "b");
    EXPECT_EQ(c.generateKey("a", "b", true), "b");  // free: itself
    EXPECT_EQ(c.generateKey("a", std::nullopt, true), "a");
    cached("b");
    EXPECT_EQ(c.generateKey("a", "b"), "b");  // not unique: taken or not
    // Only with the third argument true is a taken key numbered; the counter is at 0, so b becomes
    // b1.
    EXPECT_EQ(c.generateKey("a", "b", true), "b1");
    EXPECT_EQ(c.generateKey(std::nullopt, std::nullopt), "pixels");
    cached("pixels");
    // No base and no key fall back to pixels; that key is now taken and the counter stands at 1
    // after b1, so the suffix is 2.
    EXPECT_EQ(c.generateKey(std::nullopt, std::nullopt), "pixels2");
}

// clearCache keeps a graphic that is persistent or has a use count above zero and disposes the
// bitmap of every other one; reset then drops all of them.
TEST_F(BitmapFrontEndTest, ClearCacheKeepsPersistentAndUsedGraphics) {
    struct Case {
        const char* key;
        bool persist;
        int useCount;
        bool kept;
    };
    const Case cases[] = {
        {"persistent-unused", true, 0, true}, {"used", false, 1, true},       {"used-twice", false, 2, true},
        {"unused", false, 0, false},          {"negative", false, -1, false},
    };
    std::vector<std::shared_ptr<OrbGraphic>> graphics;
    for (const auto& k : cases) {
        auto g = cached(k.key);
        g->persist = k.persist;
        g->_useCount = k.useCount;  // as if users had counted it
        graphics.push_back(g);
    }
    cache().clearCache();
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        SCOPED_TRACE(cases[i].key);
        EXPECT_EQ(cache().checkCache(cases[i].key), cases[i].kept);
        EXPECT_EQ(graphics[i]->bitmap->isDisposed(), !cases[i].kept);
    }
    cache().reset();  // persistent graphics go too
    EXPECT_TRUE(cache()._cache->empty());
    EXPECT_TRUE(graphics[0]->bitmap->isDisposed());
}

// removeIfNoUse acts only on a non-persistent graphic whose count is exactly zero, and it ignores
// null.
TEST_F(BitmapFrontEndTest, RemoveIfNoUseNeedsACountOfExactlyZero) {
    auto negative = cached("negative");
    negative->_useCount = -1;
    cache().removeIfNoUse(negative);
    EXPECT_TRUE(cache().checkCache("negative"));
    auto zero = cached("zero");
    auto persistent = cached("persistent");
    persistent->persist = true;
    cache().removeIfNoUse(zero);
    cache().removeIfNoUse(persistent);
    cache().removeIfNoUse(nullptr);
    EXPECT_FALSE(cache().checkCache("zero"));
    EXPECT_TRUE(cache().checkCache("persistent"));
    cache().clearCache();
    EXPECT_FALSE(cache().checkCache("negative"));
}

TEST_F(BitmapFrontEndTest, RemovalByGraphicAndByKey) {
    auto loose = OrbGraphic::createGraphic(bitmap(2, 2), std::nullopt, false, false);
    auto other = cached("other");
    cache().remove(loose);  // no key: only destroyed
    EXPECT_TRUE(loose->bitmap->isDisposed());
    // Only other was ever stored, so the keyless graphic never changed the count.
    EXPECT_EQ(cache()._cache->size(), 1u);
    cache().removeByKey("other");
    EXPECT_FALSE(cache().checkCache("other"));
    EXPECT_TRUE(other->bitmap->isDisposed());
    cache().removeByKey("never there");
    cache().removeByKey(std::nullopt);
    cache().remove(nullptr);
}

TEST_F(BitmapFrontEndTest, RemovingAReplacedGraphicLeavesItsSuccessor) {
    auto old = cached("bg");
    auto successor = cached("bg");  // stored under the same key, replacing old
    ASSERT_EQ(cache().get("bg"), successor);
    // Reaching zero disposes the old graphic, but the key now maps to the successor, which must
    // stay stored and intact.
    old->set_useCount(0);
    EXPECT_TRUE(old->bitmap->isDisposed());
    EXPECT_EQ(cache().get("bg"), successor);
    EXPECT_FALSE(successor->bitmap->isDisposed());
}

// Matching is by bitmap pointer, so a new bitmap of equal size is not found.
TEST_F(BitmapFrontEndTest, FindKeyForBitmapByIdentity) {
    auto b = bitmap(2, 2);
    OrbGraphic::createGraphic(b, "zeta");
    OrbGraphic::createGraphic(b, "alpha");
    OrbGraphic::createGraphic(bitmap(2, 2), "beta");
    EXPECT_EQ(cache().findKeyForBitmap(b), std::optional<std::string>("alpha"));  // the first in key order
    EXPECT_EQ(cache().findKeyForBitmap(bitmap(2, 2)), std::nullopt);
    EXPECT_EQ(cache().findKeyForBitmap(nullptr), std::nullopt);
}

TEST_F(BitmapFrontEndTest, AddResolvesEachKindOfSource) {
    auto g = cached("g");
    EXPECT_EQ(cache().add(g), g);
    auto copy = cache().add(g, true);
    EXPECT_NE(copy, g);
    EXPECT_TRUE(copy->unique);
    auto b = bitmap(3, 3);
    auto fromBitmap = cache().add(b);
    ASSERT_TRUE(fromBitmap);
    // Adding the same bitmap again returns the graphic already made for it; given a key, add makes
    // a separate graphic stored under that key.
    EXPECT_EQ(cache().add(b), fromBitmap);
    auto named = cache().add(b, false, "named");
    EXPECT_EQ(cache().get("named"), named);
    EXPECT_NE(named, fromBitmap);
    EXPECT_EQ(cache().add("no such asset"), nullptr);
    EXPECT_FALSE(cache().checkCache("no such asset"));
    EXPECT_EQ(cache().add(nullptr), nullptr);
    EXPECT_EQ(cache().add(std::shared_ptr<stagekit::display::BitmapData>()), nullptr);
    auto rect = cache().create(4, 5, static_cast<int>(0xFF112233u));
    // The key is the width, x, the height, a colon and the colour as a signed int: 0xFF112233 read
    // as an int is −15654349.
    EXPECT_EQ(rect->key, std::optional<std::string>("4x5:-15654349"));
}

TEST_F(BitmapFrontEndTest, OnContextReloadsOnlyDumpedGraphics) {
    auto dumped = cached("dumped");
    auto fresh = cached("fresh");
    dumped->isDumped = true;
    fresh->isDumped = false;
    cache().onContext();
    EXPECT_FALSE(dumped->isDumped);
    EXPECT_FALSE(fresh->isDumped);
}

}  // namespace
