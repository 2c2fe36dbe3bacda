/*
 * Checks how OrbGraphic's factories find or create graphics in the shared bitmap cache, and how a
 * graphic is released. Rectangles are keyed by size and signed colour, and bitmaps by the bitmap
 * object itself. Unique requests get fresh keys and copied pixels, and asset-backed graphics are
 * cached under their asset id. The use-count setter, destroy, and the reload and context paths are
 * driven directly, and their effects on the cache, bitmaps and frame collections are checked.
 * OrbGraphicAssets writes a one-image library to a scratch directory and loads it before each of
 * its tests.
 */
#include "orb/graphics/OrbGraphic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hostkit/graphics/Image.h"
#include "hostkit/utils/Assets.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbFramesCollection.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "stagekit/utils/Assets.h"
#include "tests/orb/graphics/GraphicsFixture.h"
#include "tests/support/ScratchDir.h"

using orb::graphics::OrbGraphic;
using orb::graphics::frames::OrbFrameCollectionType;
using orb::graphics::frames::OrbFramesCollection;
using orb::graphics::frames::OrbImageFrame;
using orb::graphics::frames::OrbTileFrames;
using orb::math::OrbPoint;
using stagekit::display::BitmapData;

namespace {

class OrbGraphicTest : public GraphicsFixture {};

TEST_F(OrbGraphicTest, RectangleKeysUseTheSignedColour) {
    // 0xFFFFFFFF cast to int is -1, so the key carries the signed value, and a later request with
    // -1 maps to the very same cached graphic.
    auto a = OrbGraphic::fromRectangle(16, 16, static_cast<int>(0xFFFFFFFFu));
    EXPECT_EQ(a->key, std::optional<std::string>("16x16:-1"));
    EXPECT_EQ(OrbGraphic::fromRectangle(16, 16, -1), a);
    EXPECT_EQ(cache().get("16x16:-1"), a);
    EXPECT_EQ(a->width, 16);
    EXPECT_EQ(a->bitmap->getPixel32(3, 3), 0xFFFFFFFFu);
    EXPECT_FALSE(a->unique);

    // 0x80FF0000 is 2164195328 unsigned; as a signed 32-bit int that is 2164195328 − 4294967296 =
    // −2130771968, the number in the key.
    auto red = OrbGraphic::fromRectangle(2, 3, static_cast<int>(0x80FF0000u));
    EXPECT_EQ(red->key, std::optional<std::string>("2x3:-2130771968"));
    EXPECT_EQ(OrbGraphic::fromRectangle(4, 1, 0x00FF00)->key, std::optional<std::string>("4x1:65280"));
    // A key passed in replaces the generated size-and-colour key.
    EXPECT_EQ(OrbGraphic::fromRectangle(4, 1, 0, false, "mine")->key, std::optional<std::string>("mine"));
}

TEST_F(OrbGraphicTest, UniqueRectanglesTakeTheFreeKeyFirst) {
    auto u = OrbGraphic::fromRectangle(16, 16, -1, true);
    EXPECT_EQ(u->key, std::optional<std::string>("16x16:-1"));
    EXPECT_FALSE(u->unique);  // the flag stays false for rectangles
    EXPECT_EQ(OrbGraphic::fromRectangle(16, 16, -1), u);
    // The plain key is now taken, so this unique request gets that key with the cache's last
    // unique index appended.
    auto v = OrbGraphic::fromRectangle(16, 16, -1, true);
    EXPECT_NE(v, u);
    EXPECT_EQ(v->key, std::optional<std::string>("16x16:-1" + std::to_string(cache()._lastUniqueKeyIndex)));
    EXPECT_EQ(cache().get(*v->key), v);
}

TEST_F(OrbGraphicTest, BitmapsAreFoundAgainByIdentity) {
    auto b = bitmap(4, 4);
    auto g = OrbGraphic::fromBitmapData(b);
    ASSERT_TRUE(g->key);
    EXPECT_EQ(g->key->rfind("pixels", 0), 0u);
    EXPECT_EQ(OrbGraphic::fromBitmapData(b), g);  // the cached key is the key
    g->assetsKey = "pic";
    // A unique request copies the pixels into a new bitmap and carries over the cached graphic's
    // assetsKey.
    auto copy = OrbGraphic::fromBitmapData(b, true);
    EXPECT_NE(copy, g);
    EXPECT_NE(copy->bitmap, b);
    EXPECT_TRUE(copy->unique);
    EXPECT_EQ(copy->assetsKey, std::optional<std::string>("pic"));

    auto other = OrbGraphic::fromBitmapData(bitmap(2, 2));
    EXPECT_NE(other->key, g->key);  // "pixels" was taken: a numbered key
    // With the fourth argument false nothing is cached: there is no key, and the graphic wraps the
    // bitmap passed in rather than a copy.
    auto loose = OrbGraphic::fromBitmapData(b, false, std::nullopt, false);
    EXPECT_FALSE(loose->key);
    EXPECT_EQ(loose->bitmap, b);
}

TEST_F(OrbGraphicTest, FromGraphicCopiesOnlyWhenUnique) {
    auto g = OrbGraphic::fromRectangle(8, 8, -1);
    g->assetsKey = "id";
    EXPECT_EQ(OrbGraphic::fromGraphic(g), g);
    // Without the unique flag the source comes back unchanged, and the key argument is neither
    // applied nor registered.
    EXPECT_EQ(OrbGraphic::fromGraphic(g, false, "other"), g);
    EXPECT_FALSE(cache().checkCache("other"));

    // A unique request makes an independent graphic under a fresh cache key; the pixel write below
    // shows the two bitmaps share no storage.
    auto c = OrbGraphic::fromGraphic(g, true);
    EXPECT_NE(c, g);
    EXPECT_NE(c->bitmap, g->bitmap);
    EXPECT_TRUE(c->unique);
    EXPECT_EQ(c->assetsKey, std::optional<std::string>("id"));
    ASSERT_TRUE(c->key);
    EXPECT_NE(*c->key, "8x8:-1");
    EXPECT_EQ(cache().get(*c->key), c);
    c->bitmap->setPixel32(0, 0, 0);
    EXPECT_EQ(g->bitmap->getPixel32(0, 0), 0xFFFFFFFFu);
}

TEST_F(OrbGraphicTest, ConstructorTakesThePersistDefault) {
    // make builds the object only: a key and a null bitmap give a zero-sized graphic that already
    // has a shader.
    auto g = OrbGraphic::make(std::string("k"), nullptr);
    EXPECT_FALSE(g->persist);
    EXPECT_EQ(g->width, 0);
    EXPECT_FALSE(cache().checkCache("k"));  // the constructor never caches
    EXPECT_TRUE(g->shader);
    // defaultPersist is static and the fixture does not restore it, so the test resets it itself;
    // an explicit false argument still wins over it.
    OrbGraphic::defaultPersist = true;
    EXPECT_TRUE(OrbGraphic::make(std::nullopt, nullptr)->persist);
    EXPECT_FALSE(OrbGraphic::make(std::nullopt, nullptr, false)->persist);
    OrbGraphic::defaultPersist = false;

    auto b = bitmap(3, 5);
    // set_bitmap returns what it was given and takes its width and height from that bitmap.
    EXPECT_EQ(g->set_bitmap(b), b);
    EXPECT_EQ(g->width, 3);
    EXPECT_EQ(g->height, 5);
    EXPECT_EQ(g->set_bitmap(nullptr), nullptr);  // ignored
    EXPECT_EQ(g->bitmap, b);
    EXPECT_EQ(g->height, 5);
}

TEST_F(OrbGraphicTest, UseCountRemovesFromInsideTheSetter) {
    auto g = OrbGraphic::fromRectangle(4, 4, -1);
    auto b = g->bitmap;
    // Lowering the count while it stays above zero leaves the graphic cached.
    g->set_useCount(2);
    g->set_useCount(1);
    EXPECT_TRUE(cache().checkCache("4x4:-1"));
    // At zero a non-persistent graphic leaves the cache, its bitmap is disposed and its key is
    // cleared, all inside the setter.
    EXPECT_EQ(g->set_useCount(0), 0);
    EXPECT_FALSE(cache().checkCache("4x4:-1"));
    EXPECT_TRUE(b->isDisposed());
    EXPECT_FALSE(g->key);
    EXPECT_EQ(g->get_useCount(), 0);

    auto p = OrbGraphic::fromRectangle(4, 4, 5);
    // A persistent graphic survives a count of zero or below, still cached with its bitmap intact.
    p->persist = true;
    p->set_useCount(0);
    p->set_useCount(-1);
    EXPECT_EQ(cache().get("4x4:5"), p);
    EXPECT_FALSE(p->bitmap->isDisposed());
}

TEST_F(OrbGraphicTest, UseCountOfAGraphicOnlyTheCacheHolds) {
    // The cache holds the last reference: the setter still completes.
    OrbGraphic* raw = OrbGraphic::fromRectangle(2, 2, 7).get();
    EXPECT_EQ(raw->set_useCount(0), 0);
    EXPECT_FALSE(cache().checkCache("2x2:7"));
}

TEST_F(OrbGraphicTest, DestroyReleasesEveryRegisteredCollection) {
    auto g = OrbGraphic::fromRectangle(64, 32, -1);
    // get_imageFrame builds the image collection once and hands back the same one afterwards; its
    // single frame spans the whole 64 × 32 bitmap.
    auto image = g->get_imageFrame();
    EXPECT_EQ(g->get_imageFrame(), image);
    ASSERT_TRUE(image->get_frame());
    EXPECT_DOUBLE_EQ(image->get_frame()->frame->width, 64);
    // fromGraphic registers a TILES collection on g after the IMAGE one, so the type list holds
    // them in creation order.
    auto tiles = OrbTileFrames::fromGraphic(g, OrbPoint::get(16, 16));
    auto loose = OrbFramesCollection::make(g);  // no type: never registered
    loose->addSpriteSheetFrame(orb::math::OrbRect::get(0, 0, 4, 4));
    ASSERT_EQ(g->frameCollectionTypes->size(), 2u);
    EXPECT_EQ((*g->frameCollectionTypes)[0], OrbFrameCollectionType::IMAGE);
    EXPECT_EQ((*g->frameCollectionTypes)[1], OrbFrameCollectionType::TILES);
    auto b = g->bitmap;

    // destroy empties only the registered collections, disposes the bitmap, and drops the shader
    // and the collection map, while the width and the bitmap pointer are kept.
    g->destroy();
    EXPECT_TRUE(b->isDisposed());
    EXPECT_EQ(g->bitmap, b);  // the disposed bitmap stays, with its size
    EXPECT_EQ(g->width, 64);
    EXPECT_FALSE(g->shader);
    EXPECT_FALSE(g->frameCollections);
    EXPECT_TRUE(image->frames.empty());
    EXPECT_TRUE(tiles->frames.empty());
    EXPECT_FALSE(tiles->tileSize);
    EXPECT_EQ(loose->frames.size(), 1u);
    g->destroy();  // a second destroy stops at the missing map
    EXPECT_FALSE(g->frameCollections);
}

// --- assets ---------------------------------------------------------------------

class OrbGraphicAssets : public GraphicsFixture {
protected:
    std::filesystem::path dir = orbtest::scratchDir("orb-graphic-assets");
    // Encodes a 3 × 2 image of one colour and writes it to pic.png, the file the manifest names;
    // rewriting it lets a reload read new pixels.
    void writeImage(std::uint32_t colour) {
        hostkit::graphics::Image img(3, 2, colour);
        auto bytes = img.encode();
        std::ofstream(dir / "pic.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void SetUp() override {
        GraphicsFixture::SetUp();
        std::filesystem::create_directories(dir);
        writeImage(0xFFFF0000u);
        // One asset with id "pic"; the library is registered under "default" and loaded before any
        // test body runs.
        const std::string manifest = R"({"assets": [{"id": "pic", "path": "pic.png", "type": "IMAGE"}]})";
        std::ofstream(dir / "default.json") << manifest;
        hostkit::utils::Assets::libraryPaths["default"] = (dir / "default.json").string();
        hostkit::utils::Assets::loadLibrary("default");
    }
    void TearDown() override {
        GraphicsFixture::TearDown();
        // Clearing the asset cache and unloading the library keep a later test from seeing this
        // test's decoded image; the scratch directory is removed last.
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(OrbGraphicAssets, FromAssetKeyCachesUnderTheId) {
    auto g = OrbGraphic::fromAssetKey("pic");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->key, std::optional<std::string>("pic"));
    EXPECT_EQ(g->assetsKey, std::optional<std::string>("pic"));
    EXPECT_EQ(g->width, 3);
    EXPECT_EQ(OrbGraphic::fromAssetKey("pic"), g);
    // add on an id that is already cached returns the existing graphic.
    EXPECT_EQ(cache().add("pic"), g);
    // An id the library lacks gives null and leaves no cache entry behind.
    EXPECT_EQ(OrbGraphic::fromAssetKey("missing"), nullptr);
    EXPECT_FALSE(cache().checkCache("missing"));

    // Uncached loads decode the asset into separate graphics with neither a key nor an assetsKey.
    auto a = OrbGraphic::fromAssetKey("pic", false, std::nullopt, false);
    auto b = OrbGraphic::fromAssetKey("pic", false, std::nullopt, false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->key);
    EXPECT_FALSE(a->assetsKey);
    EXPECT_EQ(OrbGraphic::fromAssetKey("missing", false, std::nullopt, false), nullptr);
}

TEST_F(OrbGraphicAssets, AReloadTakesNewPixelsAndReleasesTheOld) {
    auto g = OrbGraphic::fromAssetKey("pic");
    auto plain = OrbGraphic::fromRectangle(2, 2, -1);
    auto frame = g->get_imageFrame()->get_frame();
    auto old = g->bitmap;
    auto plainBitmap = plain->bitmap;
    // isDumped is set by hand so the reload can be seen clearing it.
    g->isDumped = true;
    writeImage(0xFF0000FFu);
    hostkit::utils::Assets::unloadLibrary("default");
    hostkit::utils::Assets::loadLibrary("default");  // raises "change"
    // The reload decodes the rewritten file for graphics that have an asset source, disposes the
    // replaced bitmap, and keeps frames already cut from it.
    cache().onAssetsReload();
    EXPECT_NE(g->bitmap, old);
    EXPECT_TRUE(old->isDisposed());
    EXPECT_EQ(g->bitmap->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_FALSE(g->isDumped);
    EXPECT_EQ(g->get_imageFrame()->get_frame(), frame);  // frames stay
    EXPECT_EQ(plain->bitmap, plainBitmap);               // no asset source: left alone
}

TEST_F(OrbGraphicAssets, UndumpWithoutASourceKeepsTheBitmap) {
    auto g = OrbGraphic::fromRectangle(2, 2, -1);
    auto b = g->bitmap;
    g->isDumped = true;
    // With nothing to reload from, onContext only clears isDumped.
    g->onContext();
    EXPECT_EQ(g->bitmap, b);
    EXPECT_FALSE(g->isDumped);
    EXPECT_FALSE(b->isDisposed());
    EXPECT_EQ(g->getBitmapFromSystem(), nullptr);
    // An assetsKey the library does not hold also yields null.
    g->assetsKey = "gone";
    EXPECT_EQ(g->getBitmapFromSystem(), nullptr);
}

}  // namespace
