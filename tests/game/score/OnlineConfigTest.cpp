#include "game/score/OnlineConfig.h"

#include <gtest/gtest.h>

#include "hostkit/net/HttpSettings.h"
#include "runtime/Env.h"

namespace {

using hostkit::net::HttpSettings;
using score::OnlineConfig;

class OnlineConfigTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    static void clean() {
        runtime::Env::unset(OnlineConfig::scoreHostVariable);
        runtime::Env::unset(OnlineConfig::itchHostVariable);
        runtime::Env::unset(HttpSettings::caFileVariable);
        OnlineConfig::reset();
        HttpSettings::set(HttpSettings::defaults());
    }
};

TEST_F(OnlineConfigTest, DefaultsThenEnvironmentThenParameters) {
    EXPECT_EQ(OnlineConfig::scoreBaseUrl(),
              std::string("https://").append(OnlineConfig::defaultScoreHost).append("/velora"));
    EXPECT_EQ(OnlineConfig::itchMeUrl(), "https://itch.io/api/1/jwt/me");
    EXPECT_EQ(HttpSettings::current().caFile, "/etc/ssl/certs/ca-certificates.crt");

    runtime::Env::set(OnlineConfig::scoreHostVariable, "localhost:8443");
    runtime::Env::set(OnlineConfig::itchHostVariable, "itch.test");
    runtime::Env::set(HttpSettings::caFileVariable, "/tmp/test-ca.pem");
    OnlineConfig::reset();
    HttpSettings::set(HttpSettings::defaults());
    EXPECT_EQ(OnlineConfig::scoreBaseUrl(), "https://localhost:8443/velora");
    EXPECT_EQ(OnlineConfig::itchMeUrl(), "https://itch.test/api/1/jwt/me");
    EXPECT_EQ(HttpSettings::current().caFile, "/tmp/test-ca.pem");

    // Program parameters win; absent, empty or non-text fields change nothing.
    OnlineConfig::configure(runtime::Dynamic::record(
        {{"scoreHost", "scores.test"}, {"caFile", "/srv/ca.pem"}, {"itchHost", ""}, {"level", "3"}}));
    EXPECT_EQ(OnlineConfig::scoreBaseUrl(), "https://scores.test/velora");
    EXPECT_EQ(OnlineConfig::itchMeUrl(), "https://itch.test/api/1/jwt/me");
    EXPECT_EQ(HttpSettings::current().caFile, "/srv/ca.pem");
    OnlineConfig::configure(runtime::Dynamic::record({{"scoreHost", 5}}));
    OnlineConfig::configure(runtime::Dynamic());
    EXPECT_EQ(OnlineConfig::scoreBaseUrl(), "https://scores.test/velora");
    // Verification stays on whatever is configured: the settings hold no switch for it.
    EXPECT_EQ(HttpSettings::current().timeoutMs, 10000);
}

}  // namespace
