#include "orb/ui/OrbButton.h"

#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/text/TextFormat.h"

namespace orb::ui {

// The button whose label is a text sprite: the base of OrbButton.
template class OrbTypedButton<text::OrbText>;

void OrbButton::construct(double x_, double y_, std::optional<std::string> text, Callback onClick) {
    super::construct(x_, y_, std::move(onClick));
    for (const auto& offset : labelOffsets)
        if (offset) offset->set(offset->x, offset->y + 3);
    if (!text) return;
    const double offsetX = labelOffsets.empty() || !labelOffsets[0] ? 0 : labelOffsets[0]->x;
    const double offsetY = labelOffsets.empty() || !labelOffsets[0] ? 0 : labelOffsets[0]->y;
    auto textLabel = text::OrbText::make(x_ + offsetX, y_ + offsetY, 80.0, std::move(text));
    set_label(textLabel);
    textLabel->setFormat(std::nullopt, 8, 0x333333, std::string("center"));
    // The status's factor alone: the button's own alpha is not applied here.
    const bool known = status >= 0 && static_cast<std::size_t>(status) < labelAlphas.size();
    textLabel->set_alpha(known ? labelAlphas[static_cast<std::size_t>(status)] : 0);
    textLabel->drawFrame(true);
}

void OrbButton::resetHelpers() {
    super::resetHelpers();
    if (!label) return;
    const int w = runtime::toInt(width);
    label->frameWidth = w;
    label->set_fieldWidth(w);
    // The label's own size again: re-applies its format to its text and
    // schedules a re-render.
    const auto& format = label->_defaultFormat;
    label->set_size(format && format->size ? runtime::toInt(*format->size) : 8);
}

RUNTIME_REGISTRATION(orb_ui_OrbButton) { runtime::Type::define<OrbButton>("orb.ui.OrbButton"); }

}  // namespace orb::ui
