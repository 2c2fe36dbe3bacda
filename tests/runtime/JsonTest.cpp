#include "runtime/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

TEST(Json, NestingIsLimitedWithAClearError) {
    auto nested = [](int levels, char open, char close) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += open == '{' ? "{\"a\":" : "[";
        text += "1";
        for (int i = 0; i < levels; ++i) text += close;
        return text;
    };
    // Deep enough to overflow the stack if it were read recursively.
    for (const std::string& text :
         {nested(100000, '[', ']'), nested(100000, '{', '}'), nested(513, '[', ']')}) {
        try {
            Json::parse(text);
            ADD_FAILURE() << "parsed " << text.size() << " bytes";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(
                std::string(e.what()).rfind("JSON: arrays and objects nested deeper than 512 levels", 0), 0u)
                << e.what();
        }
    }
    // The limit itself is fine, and brackets inside strings do not count.
    Dynamic deepest = Json::parse(nested(512, '[', ']'));
    EXPECT_EQ(Json::stringify(deepest), nested(512, '[', ']'));
    const std::string brackets(1000, '[');
    EXPECT_EQ(Json::parse(std::string("[\"").append(brackets).append("\\\"[\"]")).at(0).asString(),
              brackets + "\"[");
    // What is written is readable: one level more is refused by the writer.
    Dynamic tooDeep = Dynamic::array({deepest});
    EXPECT_THROW(Json::stringify(tooDeep), runtime::Exception);
}

TEST(Json, NegativeZeroReadsBackAsAFloat) {
    std::string text = Json::stringify(Dynamic(-0.0));
    Dynamic back = Json::parse(text);
    EXPECT_TRUE(back.isFloat()) << text;
    EXPECT_TRUE(std::signbit(back.asFloat())) << text;
    EXPECT_EQ(Json::stringify(Dynamic(0.0)), "0");
    EXPECT_EQ(Json::stringify(Dynamic::array({-0.0, -2.0})), "[-0.0,-2]");
}

}  // namespace
