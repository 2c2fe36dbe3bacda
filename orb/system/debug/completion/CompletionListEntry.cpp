/*
 * Builds one completion row. construct makes the shared backgrounds, then adds the background and
 * a label inset from the left. setItem changes the label's text, and set_selected swaps the row's
 * background between the two shared bitmap datas.
 */
#include "orb/system/debug/completion/CompletionListEntry.h"

#include "orb/system/debug/DebuggerUtil.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFieldAutoSize.h"

namespace orb::system::debug::completion {

using stagekit::display::Bitmap;
using stagekit::display::BitmapData;

std::shared_ptr<BitmapData> CompletionListEntry::normalBitmapData;
std::shared_ptr<BitmapData> CompletionListEntry::highlightBitmapData;

void CompletionListEntry::construct() {
    // Must run before the Bitmap below, which takes normalBitmapData; every later row reuses the
    // datas made for the first one.
    initBitmapDatas();
    background = addChild(std::make_shared<Bitmap>(normalBitmapData));
    label = DebuggerUtil::createTextField();
    label->set_x(4);
    addChild(label);
}

void CompletionListEntry::initBitmapDatas() {
    if (!normalBitmapData) normalBitmapData = std::make_shared<BitmapData>(WIDTH, HEIGHT, true, 0xFF5F5F5F);
    if (!highlightBitmapData)
        highlightBitmapData = std::make_shared<BitmapData>(WIDTH, HEIGHT, true, 0xFF6D6D6D);
}

void CompletionListEntry::setItem(const std::string& text) {
    label->set_text(text);
    // Measured after the new text is set. Once autoSize is off, later texts keep the cut width
    // even when they are shorter.
    if (label->get_width() > WIDTH) {
        label->set_width(WIDTH);
        label->set_autoSize(stagekit::text::TextFieldAutoSize::NONE);
    }
}

bool CompletionListEntry::set_selected(bool value) {
    // Only a change swaps the bitmap; the argument is returned either way.
    if (value != selected) {
        background->set_bitmapData(value ? highlightBitmapData : normalBitmapData);
        selected = value;
    }
    return value;
}

RUNTIME_REGISTRATION(orb_system_debug_completion_CompletionListEntry) {
    runtime::Type::define<CompletionListEntry>("orb.system.debug.completion.CompletionListEntry")
        .property("selected", &CompletionListEntry::selected, &CompletionListEntry::set_selected);
}

}  // namespace orb::system::debug::completion
