#pragma once
namespace stagekit::display {

// Which triangle windings drawTriangles skips (NONE draws both).
enum class TriangleCulling { NEGATIVE = 0, NONE = 1, POSITIVE = 2 };

}  // namespace stagekit::display
