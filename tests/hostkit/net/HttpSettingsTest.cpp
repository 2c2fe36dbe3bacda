// The process-wide HTTPS settings read from the program's parameters.
#include "hostkit/net/HttpSettings.h"

#include <gtest/gtest.h>

#include "runtime/Exception.h"

namespace {

using hostkit::net::HttpSettings;
using runtime::Dynamic;

class HttpSettingsTest : public ::testing::Test {
protected:
    // The settings are process-wide, so both set and tear-down reset them to the defaults;
    // otherwise a value set in one test would carry into the next.
    void SetUp() override { HttpSettings::set(HttpSettings::defaults()); }
    void TearDown() override { HttpSettings::set(HttpSettings::defaults()); }
};

TEST_F(HttpSettingsTest, RequestTimeoutIsReadInSeconds) {
    EXPECT_EQ(HttpSettings::current().requestTimeoutMs, 30000);
    struct Case {
        Dynamic value;
        int ms;
    };
    // Strings and numbers both count as seconds: "0.25" gives 0.25 x 1000 = 250 ms.
    const Case cases[] = {{"12", 12000}, {"0.25", 250}, {5, 5000}, {1.5, 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString());
        HttpSettings::configure(Dynamic::record({{"requestTimeout", c.value}}));
        EXPECT_EQ(HttpSettings::current().requestTimeoutMs, c.ms);
    }
    // Parameters without it leave it as it is.
    HttpSettings::configure(Dynamic::record({{"caFile", "/tmp/roots.pem"}}));
    // 1500 is the value from the last case, kept because only caFile was configured.
    EXPECT_EQ(HttpSettings::current().requestTimeoutMs, 1500);
    EXPECT_EQ(HttpSettings::current().caFile, "/tmp/roots.pem");
}

TEST_F(HttpSettingsTest, ABadRequestTimeoutIsAClearError) {
    // Each value is refused: words, zero, negatives, a unit suffix, an empty string, a huge
    // exponent and a boolean.
    for (const Dynamic& bad : {Dynamic("soon"), Dynamic("0"), Dynamic("-3"), Dynamic("10s"), Dynamic(""),
                               Dynamic("1e9"), Dynamic(true)}) {
        SCOPED_TRACE(bad.toString());
        try {
            HttpSettings::configure(Dynamic::record({{"requestTimeout", bad}}));
            ADD_FAILURE() << "accepted";
        } catch (const runtime::Exception& e) {
            // rfind with position 0 checks that the message begins with this text.
            EXPECT_EQ(e.text().rfind("requestTimeout must be a number of seconds above 0", 0), 0u)
                << e.text();
        }
        // A refused value leaves the default of 30000 ms in place.
        EXPECT_EQ(HttpSettings::current().requestTimeoutMs, 30000);
    }
}

}  // namespace
