// Every component type the shell registers answers to the name documents and
// scripts use for it, and a name stands for one type only.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "boot/Boot.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace {

TEST(ComponentRegistryTest, EveryRegisteredTypeAnswersToItsName) {
    gs::RegisterAll();
    auto names = gs::ComponentRegistry::Names();
    auto aliases = gs::ComponentRegistry::Aliases();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        auto c = gs::ComponentRegistry::Create(name);
        ASSERT_NE(c, nullptr) << name;
        bool alias = std::find(aliases.begin(), aliases.end(), name) != aliases.end();
        if (alias) {
            EXPECT_TRUE(gs::ComponentRegistry::Has(c->TypeName())) << name;  // the type's own name too
        } else {
            EXPECT_EQ(c->TypeName(), name);
        }
    }
}

struct Impostor : gs::Component {
    static constexpr std::string_view kTypeName = "Button";
};

TEST(ComponentRegistryTest, ANameTakenByAnotherTypeIsRefused) {
    gs::RegisterAll();
    EXPECT_THROW(gs::ComponentRegistry::Register<Impostor>(), std::logic_error);
    EXPECT_NO_THROW(gs::RegisterAll());  // the same types again
}

}  // namespace
