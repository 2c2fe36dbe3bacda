#pragma once
// The measures of one line of a text field.
namespace stagekit::text {

struct TextLineMetrics {
    double x = 0;       // left of the line's text in the field, alignment applied
    double width = 0;   // the text's width
    double height = 0;  // ascent + descent + leading
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

}  // namespace stagekit::text
