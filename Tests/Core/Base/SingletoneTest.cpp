#include "Core/Base/Singletone.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

using Names = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

struct SortCase
{
    const char* name;
    Names registry;
    std::map<std::string, Names> dependencies;
    Pairs pairs;
    Names last;
    Names expected;
};

class TeardownOrder : public testing::TestWithParam<SortCase>
{
};

TEST_P(TeardownOrder, Sorts)
{
    const SortCase& c = GetParam();
    Names items = c.registry;
    base::SortForTeardown(
        items, c.pairs,
        [&](const std::string& name)
        {
            auto found = c.dependencies.find(name);
            return found == c.dependencies.end() ? Names{} : found->second;
        },
        c.last);
    EXPECT_EQ(items, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Registry, TeardownOrder,
    testing::Values(
        SortCase{"DependencyMovesBehind",
                 {"ResourceManager", "SoundSystem"},
                 {{"SoundSystem", {"ResourceManager"}}},
                 {},
                 {},
                 {"SoundSystem", "ResourceManager"}},
        SortCase{"PairAlreadyInOrder",
                 {"Application", "ResourceManager"},
                 {},
                 {{"Application", "ResourceManager"}},
                 {},
                 {"Application", "ResourceManager"}},
        SortCase{"PairSwapsAroundOthers",
                 {"ResourceManager", "X", "Application"},
                 {},
                 {{"Application", "ResourceManager"}},
                 {},
                 {"Application", "X", "ResourceManager"}},
        SortCase{"MissingDependencyKeepsPosition",
                 {"A", "Profiles", "B"},
                 {{"Profiles", {"UserDataFileContainer"}}},
                 {},
                 {},
                 {"A", "Profiles", "B"}},
        SortCase{
            "ChainSettles", {"C", "B", "A"}, {{"A", {"B"}}, {"B", {"C"}}}, {}, {}, {"A", "B", "C"}},
        SortCase{"LogGoesLast",
                 {"MainLog", "ResourceManager", "SoundSystem"},
                 {{"SoundSystem", {"ResourceManager"}}},
                 {},
                 {"MainLog"},
                 {"SoundSystem", "ResourceManager", "MainLog"}}),
    [](const testing::TestParamInfo<SortCase>& info) { return info.param.name; });

TEST(TeardownOrder, DeclaredCycleStillEnds)
{
    Names items = {"A", "B", "C"};
    std::map<std::string, Names> dependencies = {{"A", {"B"}}, {"B", {"A"}}, {"C", {"A"}}};
    base::SortForTeardown(items, Pairs{}, [&](const std::string& n) { return dependencies[n]; });
    ASSERT_EQ(items.size(), 3u);
    // Outside the cycle the order still holds.
    EXPECT_EQ(items.front(), "C");
}

// Singletons of the test. Each records its destruction and, like real
// services, may use another singleton from its destructor.
std::vector<std::string> gDestroyed;

struct Logger : base::Singletone<Logger>
{
    Logger() { OutlivesAll(); }
    ~Logger() override { gDestroyed.push_back("Logger"); }
};

struct Storage : base::Singletone<Storage>
{
    ~Storage() override { gDestroyed.push_back("Storage"); }
};

struct Cache : base::Singletone<Cache>
{
    std::vector<base::SingletoneBase*> GetDependencies() override { return {Storage::Instance()}; }
    ~Cache() override
    {
        Logger::Instance();
        gDestroyed.push_back("Cache");
    }
};

TEST(Singletone, DestroyAllHonoursDependenciesAndClearsInstances)
{
    gDestroyed.clear();
    Logger* logger = Logger::Instance();
    Storage* storage = Storage::Instance();
    Cache* cache = Cache::Instance();
    EXPECT_EQ(Logger::Instance(), logger);
    EXPECT_NE(static_cast<void*>(storage), static_cast<void*>(cache));

    base::SingletoneBase::DestroyAll();
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"Cache", "Storage", "Logger"}));

    // A destroyed singleton is never handed out again: access makes a new one.
    Storage* again = Storage::Instance();
    ASSERT_NE(again, nullptr);
    base::SingletoneBase::DestroyAll();
    EXPECT_EQ(gDestroyed.back(), "Storage");
}

} // namespace
