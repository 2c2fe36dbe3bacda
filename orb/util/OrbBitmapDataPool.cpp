/*
 * Keeps pooled bitmaps in a doubly linked list whose head is the latest put. Each node owns the
 * next one through a shared pointer and points back through a raw prev pointer, and _tail marks
 * the oldest. get scans from the head and unlinks the first bitmap that fits. put pushes at the
 * head, first evicting and disposing the tail once length reaches maxLength.
 */
#include "orb/util/OrbBitmapDataPool.h"

#include "stagekit/display/BitmapData.h"

namespace orb::util {

int OrbBitmapDataPool::maxLength = 8;
int OrbBitmapDataPool::length = 0;
std::shared_ptr<OrbBitmapDataPoolNode> OrbBitmapDataPool::_head;
OrbBitmapDataPoolNode* OrbBitmapDataPool::_tail = nullptr;
stagekit::geom::Rectangle OrbBitmapDataPool::_rect;

namespace {
// Takes a cell out of the list.
void unlink(OrbBitmapDataPoolNode* node) {
    // Holds the node alive: rewriting prev->next or _head below drops its last owner, and the
    // writes to the node after that would touch freed memory.
    auto keep = node->prev ? node->prev->next : OrbBitmapDataPool::_head;  // the owning reference
    if (node->next) node->next->prev = node->prev;
    if (node->prev)
        node->prev->next = node->next;
    else
        OrbBitmapDataPool::_head = node->next;
    if (OrbBitmapDataPool::_tail == node) OrbBitmapDataPool::_tail = node->prev;
    node->prev = nullptr;
    node->next = nullptr;
    OrbBitmapDataPool::length -= 1;
}
}  // namespace

OrbBitmapDataPool::Bitmap OrbBitmapDataPool::get(int w, int h, bool transparent,
                                                 std::optional<std::uint32_t> fillColor, bool exactSize) {
    Bitmap result;
    for (OrbBitmapDataPoolNode* n = _head.get(); n; n = n->next.get()) {
        const auto& b = n->bmd;
        if (b->get_transparent() == transparent && b->get_width() >= w && b->get_height() >= h &&
            (!exactSize || (b->get_width() == w && b->get_height() == h))) {
            result = b;
            unlink(n);
            break;
        }
    }
    if (!result)
        return std::make_shared<stagekit::display::BitmapData>(w, h, transparent,
                                                               fillColor.value_or(0xFFFFFFFFu));
    if (fillColor) {
        _rect = stagekit::geom::Rectangle(0, 0, w, h);
        result->fillRect(_rect, *fillColor);
    }
    return result;
}

void OrbBitmapDataPool::put(const Bitmap& bmd) {
    if (!bmd) return;
    for (OrbBitmapDataPoolNode* n = _head.get(); n; n = n->next.get())
        if (n->bmd == bmd) return;
    // With maxLength 8 and eight bitmaps pooled, the ninth put evicts one first, so length stays
    // 8.
    if (length >= maxLength && _tail) {
        OrbBitmapDataPoolNode* oldest = _tail;
        // The bitmap is copied first, since the node is freed when unlink returns.
        auto bitmap = oldest->bmd;
        unlink(oldest);
        bitmap->dispose();
    }
    auto node = std::make_shared<OrbBitmapDataPoolNode>(bmd, nullptr, _head);
    if (_head) _head->prev = node.get();
    _head = node;
    if (!_tail) _tail = node.get();
    length += 1;
}

}  // namespace orb::util
