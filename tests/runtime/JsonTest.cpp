#include "runtime/Json.h"

#include <gtest/gtest.h>

#include "runtime/Exception.h"

namespace {

using runtime::Dynamic;
namespace Json = runtime::Json;

TEST(Json, KeepsMemberOrderAndNumberKinds) {
    Dynamic d =
        Json::parse(R"({"zeta": 1, "alpha": 2.0, "mid": 2.5, "big": 3000000000, "list": [true, null, "x"]})");
    EXPECT_EQ(d.asRecord().names(), (std::vector<std::string>{"zeta", "alpha", "mid", "big", "list"}));
    EXPECT_TRUE(d["zeta"].isInt());
    EXPECT_TRUE(d["alpha"].isFloat());
    EXPECT_TRUE(d["big"].isFloat());
    EXPECT_DOUBLE_EQ(d["big"].asFloat(), 3000000000.0);
    EXPECT_TRUE(d["list"].at(1).isNull());
    EXPECT_EQ(Json::stringify(d),
              R"({"zeta":1,"alpha":2,"mid":2.5,"big":3000000000,"list":[true,null,"x"]})");
}

TEST(Json, WritesCompactlyAndEscapes) {
    Dynamic body =
        Dynamic::record({{"proof", "ab"}, {"itchUserId", Dynamic()}, {"value", 1250}, {"name", "Zoë \"Z\""}});
    EXPECT_EQ(Json::stringify(body), R"({"proof":"ab","itchUserId":null,"value":1250,"name":"Zoë \"Z\""})");
    EXPECT_EQ(Json::stringify(Dynamic(0.1)), "0.1");
    EXPECT_THROW(
        Json::stringify(Dynamic(runtime::DynFunction([](const runtime::DynArray&) { return Dynamic(); }))),
        runtime::Exception);
}

TEST(Json, BadTextIsAClearError) {
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul"}) {
        try {
            Json::parse(bad);
            ADD_FAILURE() << "parsed: " << bad;
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind("JSON: ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
