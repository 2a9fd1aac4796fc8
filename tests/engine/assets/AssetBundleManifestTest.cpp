// The full dependency list of a pack: transitive, each pack once, in the
// order of a depth-first walk of the declared lists; cycles end the walk.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundleManifest.h"

namespace gs::test {
namespace {

using List = std::vector<std::string>;

TEST(AssetBundleManifestTest, AllDependencies) {
    const AssetBundleManifest manifest({
        {"ui", {"common", "fonts", "atlas"}},
        {"common", {"base", "fonts"}},
        {"fonts", {"base"}},
        {"atlas", {}},
        {"a", {"b"}},
        {"b", {"c"}},
        {"c", {"a", "b"}},  // a cycle back to the start
        {"self", {"self", "x"}},
        {"dangling", {"undeclared", "base"}},
    });
    const struct {
        const char* pack;
        List all;
    } cases[] = {
        {"ui", {"common", "base", "fonts", "atlas"}},
        {"common", {"base", "fonts"}},
        {"atlas", {}},
        {"a", {"b", "c"}},
        {"c", {"a", "b"}},
        {"self", {"x"}},
        {"dangling", {"undeclared", "base"}},
        {"unknown", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(manifest.GetAllDependencies(c.pack), c.all) << c.pack;
    EXPECT_EQ(manifest.GetDirectDependencies("common"), (List{"base", "fonts"}));
    EXPECT_EQ(manifest.GetDirectDependencies("unknown"), List{});
    EXPECT_EQ(manifest.GetAllAssetBundles().size(), 9u);
}

TEST(AssetBundleManifestTest, ALongChainDoesNotExhaustTheStack) {
    std::map<std::string, std::vector<std::string>> direct;
    const int n = 100000;
    for (int i = 0; i < n; ++i) direct["p" + std::to_string(i)] = {"p" + std::to_string(i + 1)};
    const AssetBundleManifest manifest(std::move(direct));
    auto all = manifest.GetAllDependencies("p0");
    ASSERT_EQ(all.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(all.front(), "p1");
    EXPECT_EQ(all.back(), "p" + std::to_string(n));
}

}  // namespace
}  // namespace gs::test
