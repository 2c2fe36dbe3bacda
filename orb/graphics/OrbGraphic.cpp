/*
 * Builds graphics, which wrap a bitmap with its size, where its pixels came from, a use count,
 * frame collections and a shader, and looks them up in the cache the hub hands down. Each static
 * constructor asks the cache for a key with generateKey and returns a cache hit as it is. Only on
 * a miss does it load or build pixels, and createGraphic then stores the new graphic. Without a
 * cache it builds a graphic with no key. After creation, set_useCount takes a non-persistent
 * graphic out of the cache at zero, undump reloads pixels from the recorded asset id or class, and
 * destroy releases the bitmap, the shader and the registered frame collections.
 */
#include "orb/graphics/OrbGraphic.h"

#include "orb/OrbServices.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbFramesCollection.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "orb/math/OrbRect.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/utils/Assets.h"

namespace orb::graphics {

using frames::OrbFrameCollectionType;
using frames::OrbFramesCollection;
using frames::OrbImageFrame;
using stagekit::display::BitmapData;
using stagekit::utils::Assets;
using util::OrbDestroyUtil;

// Used only when construct receives no persist value.
bool OrbGraphic::defaultPersist = false;
OrbGraphic::Cache* OrbGraphic::currentCache() {
    // services.graphicCache may be unset, so callers must be ready for null.
    return services.graphicCache ? services.graphicCache() : nullptr;
}

// width and height are zeroed before set_bitmap runs. set_bitmap ignores null, so a graphic made
// without a bitmap keeps a size of 0×0.
void OrbGraphic::construct(std::optional<std::string> key_, BitmapRef bitmap_, std::optional<bool> persist_) {
    _destroyOnNoUse = true;
    _useCount = 0;
    unique = false;
    persist = false;
    isDumped = false;
    width = height = 0;
    key = std::move(key_);
    persist = persist_ ? *persist_ : defaultPersist;
    frameCollections = std::make_unique<CollectionMap>();
    frameCollectionTypes = std::make_unique<std::vector<OrbFrameCollectionType>>();
    set_bitmap(std::move(bitmap_));
    // Each graphic gets a shader of its own, even when two graphics share one bitmap.
    shader = tile::OrbGraphicsShader::make();
}

namespace {

// The asset's pixels as a new bitmap (the asset cache switched off), or null.
std::shared_ptr<BitmapData> loadAsset(const std::string& id) {
    if (!Assets::exists(id)) return nullptr;
    return Assets::getBitmapData(id, false);
}

// Dereferences without a check, so it is only called after cached() has returned true.
OrbGraphic::Cache& cache() { return *OrbGraphic::currentCache(); }

// Whether graphics are looked up in and stored to the hub's cache: asked
// for, and the cache exists (before the hub has started there is none, and
// graphics are made as if not cached).
bool cached(bool asked) { return asked && OrbGraphic::currentCache(); }

}  // namespace

std::shared_ptr<OrbGraphic> OrbGraphic::createGraphic(BitmapRef bitmap, std::optional<std::string> key,
                                                      bool unique, bool cache_) {
    // A unique graphic gets cloned pixels before it is keyed or stored, so drawing into it cannot
    // change any other graphic. A null bitmap passes through unchanged.
    if (unique && bitmap) bitmap = bitmap->clone();
    if (cached(cache_)) {
        auto graphic = make(std::move(key), std::move(bitmap));
        graphic->unique = unique;
        // store runs after unique is set, so the cache receives the graphic complete.
        cache().store(graphic);
        return graphic;
    }
    // The key is dropped here, so an uncached graphic is never found by key.
    return make(std::nullopt, std::move(bitmap));
}

std::shared_ptr<OrbGraphic> OrbGraphic::fromAssetKey(const std::string& source, bool unique,
                                                     std::optional<std::string> key, bool cache_) {
    if (!cached(cache_)) {
        auto bitmap = loadAsset(source);
        // createGraphic is called with cache false, so key only reaches a path that discards it.
        return bitmap ? createGraphic(bitmap, key, unique, false) : nullptr;
    }
    const std::string k = cache().generateKey(source, key, unique);
    // A hit returns the stored graphic and skips loading the asset.
    if (auto found = cache().get(k)) return found;
    auto bitmap = loadAsset(source);
    if (!bitmap) return nullptr;
    auto graphic = createGraphic(bitmap, k, unique);
    // Set after the store on the same shared object, so the cached entry also carries the asset id
    // that undump and onAssetsReload reload from.
    graphic->assetsKey = source;
    return graphic;
}

std::shared_ptr<OrbGraphic> OrbGraphic::fromBitmapData(const BitmapRef& source, bool unique,
                                                       std::optional<std::string> key, bool cache_) {
    if (!cached(cache_)) return createGraphic(source, key, unique, false);
    // This is a reverse lookup. When this very bitmap object already backs a cached graphic, that
    // graphic's key becomes the system key and its asset source is inherited, so the new graphic
    // can be reloaded as well. When no graphic holds it, generateKey receives no system key.
    const auto cachedKey = cache().findKeyForBitmap(source);
    std::optional<std::string> assetKey;
    const runtime::Type* assetClass = nullptr;
    if (cachedKey) {
        if (auto cached = cache().get(*cachedKey)) {
            assetKey = cached->assetsKey;
            assetClass = cached->assetsClass;
        }
    }
    const std::string k = cache().generateKey(cachedKey, key, unique);
    if (auto found = cache().get(k)) return found;
    auto graphic = createGraphic(source, k, unique);
    graphic->assetsKey = assetKey;
    graphic->assetsClass = assetClass;
    return graphic;
}

std::shared_ptr<OrbGraphic> OrbGraphic::fromGraphic(const std::shared_ptr<OrbGraphic>& source, bool unique,
                                                    std::optional<std::string> key) {
    // Without unique, or with a null source, the caller gets the source itself: no copy is made,
    // the cache is not consulted and key is ignored.
    if (!unique || !source) return source;
    auto* const c = currentCache();
    // With unique, createGraphic clones the source's bitmap. In the cached case the key is
    // generated from the source's own key.
    auto graphic = c ? createGraphic(source->bitmap, c->generateKey(source->key, key, true), true)
                     : createGraphic(source->bitmap, key, true, false);
    // Set explicitly because the uncached branch of createGraphic does not record unique.
    graphic->unique = true;
    graphic->assetsClass = source->assetsClass;
    graphic->assetsKey = source->assetsKey;
    // Stores again now that the asset fields are copied.
    if (c) c->store(graphic);
    return graphic;
}

std::shared_ptr<OrbGraphic> OrbGraphic::fromRectangle(int width, int height, int color, bool unique,
                                                      std::optional<std::string> key) {
    // A rectangle is always cached when a cache exists; there is no cache argument.
    if (!cached(true))
        return createGraphic(
            std::make_shared<BitmapData>(width, height, true, static_cast<std::uint32_t>(color)), key, unique,
            false);
    const std::string systemKey =
        std::to_string(width) + "x" + std::to_string(height) + ":" + std::to_string(color);
    const std::string k = cache().generateKey(systemKey, key, unique);
    if (auto found = cache().get(k)) return found;
    auto bitmap = std::make_shared<BitmapData>(width, height, true, static_cast<std::uint32_t>(color));
    // unique is not passed on, so here it only shapes the key: the bitmap is not cloned and the
    // flag is not set.
    return createGraphic(bitmap, k);
}

// Returns the argument, not the stored bitmap. Passing null leaves the bitmap, width and height as
// they were.
OrbGraphic::BitmapRef OrbGraphic::set_bitmap(BitmapRef value) {
    if (value) {
        bitmap = value;
        width = bitmap->get_width();
        height = bitmap->get_height();
    }
    return value;
}

int OrbGraphic::set_useCount(int value) {
    // Removal may drop the cache's reference, the last one for a graphic
    // nobody else holds: keep this object alive until the count is stored.
    const auto self = weak_from_this().lock();
    // self is null when the object is not owned by a shared_ptr, and then nothing is removed. The
    // count is stored whatever happens.
    if (value <= 0 && _destroyOnNoUse && !persist && self)
        if (auto* c = OrbGraphic::currentCache()) c->remove(self);
    return _useCount = value;
}

std::shared_ptr<OrbImageFrame> OrbGraphic::get_imageFrame() {
    if (!_imageFrame) {
        // The size is read from the bitmap, so a missing bitmap gives a 0×0 frame.
        // shared_from_this requires this graphic to be owned by a shared_ptr.
        const int w = bitmap ? bitmap->get_width() : 0;
        const int h = bitmap ? bitmap->get_height() : 0;
        _imageFrame = OrbImageFrame::fromRectangle(shared_from_this(), math::OrbRect::get(0, 0, w, h));
    }
    return _imageFrame;
}

bool OrbGraphic::resizeInPlace(int newWidth, int newHeight, int color) {
    // These checks run before anything changes, so a false result leaves both the bitmap and the
    // frames as they were.
    if (!bitmap || bitmap->isDisposed() || !frameCollections) return false;
    // Frames cut from the graphic by region would no longer fit it.
    for (const auto& [type, list] : *frameCollections)
        for (const auto& collection : list)
            if (collection != _imageFrame) return false;
    bitmap->setSize(newWidth, newHeight, static_cast<std::uint32_t>(color));
    // Passing the same bitmap again only refreshes width and height from its new size.
    set_bitmap(bitmap);
    // With no whole-image frame yet, there is nothing to update: get_imageFrame will later build
    // one at the new size.
    if (!_imageFrame || _imageFrame->frames.empty() || !_imageFrame->frames.front()) return true;
    // As a new graphic's whole-image frame would be made.
    const auto& frame = _imageFrame->frames.front();
    if (frame->frame)
        frame->frame->set(0, 0, width, height);
    else
        frame->frame = math::OrbRect::get(0, 0, width, height);
    // set_frame recomputes uv against the new width and height, so the full frame maps to (0, 0,
    // 1, 1) again.
    frame->set_frame(frame->frame);
    if (frame->sourceSize) frame->sourceSize->set(width, height);
    if (frame->offset) frame->offset->set(0, 0);
    // Rebuilt because the frame rectangle and the offset have both changed.
    frame->cacheFrameMatrix();
    return true;
}

OrbGraphic::CollectionList& OrbGraphic::collectionsOf(const OrbFrameCollectionType& type) {
    // Recreates the map after destroy. addFrameCollection returns early in that state, so only
    // direct callers reach this.
    if (!frameCollections) frameCollections = std::make_unique<CollectionMap>();
    return (*frameCollections)[type];
}

void OrbGraphic::addFrameCollection(const std::shared_ptr<OrbFramesCollection>& collection) {
    // After destroy both containers are null, and the collection is silently ignored.
    if (!collection || !collection->type || !frameCollections || !frameCollectionTypes) return;
    const auto& type = *collection->type;
    auto& list = collectionsOf(type);
    bool listed = false;
    // A linear search keeps types unique and in the order they were first registered. The list
    // itself still accepts the same collection twice.
    for (const auto& t : *frameCollectionTypes) {
        if (t == type) {
            listed = true;
            break;
        }
    }
    if (!listed) frameCollectionTypes->push_back(type);
    list.push_back(collection);
}

OrbGraphic::BitmapRef OrbGraphic::getBitmapFromSystem() {
    BitmapRef newBitmap;
    // A recorded class wins over an asset id when both are set. An instance that is not a
    // BitmapData casts to null.
    if (assetsClass) {
        newBitmap = std::dynamic_pointer_cast<BitmapData>(assetsClass->createInstance());
    } else if (assetsKey && Assets::exists(*assetsKey)) {
        newBitmap = Assets::getBitmapData(*assetsKey, false);
    }
    if (!newBitmap) return nullptr;
    // A unique graphic gets its own copy, so other graphics that load the same asset keep separate
    // pixels.
    return unique ? newBitmap->clone() : newBitmap;
}

void OrbGraphic::undump() {
    // With no source, the current bitmap is kept, but isDumped is still cleared.
    auto newBitmap = getBitmapFromSystem();
    if (newBitmap) {
        auto old = bitmap;
        set_bitmap(newBitmap);
        // The old pixels are released, unless another cached graphic still
        // shows the same bitmap object.
        auto* c = OrbGraphic::currentCache();
        // Disposed only when the new bitmap is a different object and the cache reports no graphic
        // holding the old one.
        if (old && old != newBitmap && !(c && c->findKeyForBitmap(old))) old->dispose();
    }
    isDumped = false;
}

void OrbGraphic::onAssetsReload() {
    // A graphic with no recorded source, such as one built from a rectangle or a bare bitmap,
    // keeps its pixels.
    if (assetsKey || assetsClass) undump();
}

void OrbGraphic::onContext() {
    // Reloads only when the graphic has been marked dumped.
    if (isDumped) undump();
}

void OrbGraphic::destroy() {
    set_bitmap(OrbDestroyUtil::dispose(bitmap));
    shader = nullptr;
    key.reset();
    assetsKey.reset();
    assetsClass = nullptr;
    _imageFrame = nullptr;
    // With the map already gone, as on a second destroy, only the fields above are cleared.
    if (!frameCollections) return;
    if (frameCollectionTypes) {
        // Only types listed in frameCollectionTypes are walked. Lists made through collectionsOf
        // alone are dropped with the map without being destroyed.
        for (const auto& type : *frameCollectionTypes) {
            auto it = frameCollections->find(type);
            if (it != frameCollections->end()) OrbDestroyUtil::destroyArray(it->second);
        }
    }
    frameCollections = nullptr;
    frameCollectionTypes = nullptr;
}

// useCount is a property, so runtime writes go through set_useCount and its cache removal.
RUNTIME_REGISTRATION(orb_graphics_OrbGraphic) {
    runtime::Type::define<OrbGraphic>("orb.graphics.OrbGraphic")
        .field("width", &OrbGraphic::width)
        .field("height", &OrbGraphic::height)
        .field("persist", &OrbGraphic::persist)
        .field("isDumped", &OrbGraphic::isDumped)
        .field("unique", &OrbGraphic::unique)
        .property("useCount", &OrbGraphic::get_useCount, &OrbGraphic::set_useCount);
}

}  // namespace orb::graphics
