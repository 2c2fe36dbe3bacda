/*
 * Gives FakeSubmitScreen's counter its storage and registers the type by name, with its token,
 * score and sent fields.
 */
#include "ScreenFixture.h"

#include "runtime/Type.h"

namespace menu_test {

int FakeSubmitScreen::made = 0;

namespace {
// Each field is listed by member pointer, so the registry reads and writes the screen's own
// members.
const auto regSubmit = runtime::Type::define<FakeSubmitScreen>("tests.menu.FakeSubmitScreen")
                           .field("token", &FakeSubmitScreen::token)
                           .field("score", &FakeSubmitScreen::score)
                           .field("sent", &FakeSubmitScreen::sent);
}  // namespace

}  // namespace menu_test
