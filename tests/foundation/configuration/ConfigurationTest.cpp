/*
 * Covers values that depend on the chosen build and values that a remote service can override.
 * Builds are switched through a manager, and an existing reader then sees the new value without
 * being made again. Applying a configuration goes through its items in order and undoes the
 * finished ones when one fails. Remote values replace built-in defaults only after they are
 * activated and if they can be parsed.
 */
#include <gmock/gmock.h>

#include "engine/services/RemoteConfiguration.h"
#include "foundation/configuration/Configurable.h"
#include "foundation/configuration/ConfigurableValue.h"
#include "foundation/configuration/ConfigurationManager.h"
#include "support/EngineTest.h"

namespace {

using namespace Fodrel;
using Configurations = EngineTest;

TEST_F(Configurations, SwitchingTheBuildChangesWhatFieldsRead) {
    auto& manager = Engine::Content().Load<ConfigurationManager>("data/configuration/manager");
    const Configurable showQA{manager.GetActiveConfigurationItem<ValueConfigurationItem>(), "showQA"};
    EXPECT_FALSE(showQA.GetValue<bool>());
    // The type asked for must match the stored one; a bool is not converted to int.
    EXPECT_THROW(showQA.GetValue<int>(), std::bad_variant_access);
    EXPECT_THROW(manager.ApplyBuildConfiguration("Beta"), std::invalid_argument);
    manager.ApplyBuildConfiguration("qa");
    EXPECT_TRUE(showQA.GetValue<bool>());
    EXPECT_FALSE(manager.buildConfigurations.front().active);
}

TEST_F(Configurations, AFailingItemRollsBackThoseBeforeIt) {
    struct Failing : VersionConfigurationItem {
        // Reporting false is what makes the whole configuration fail here.
        bool OnConfigure(Configuration&) override { return false; }
    } failing;
    VersionConfigurationItem first;
    first.SetName("first");
    ValueConfigurationItem last;
    Configuration configuration;
    configuration.space = "Store";
    configuration.SetName("Beta");
    configuration.configurationItems = {first, failing, last};
    std::vector<std::pair<std::string, float>> reports;
    EXPECT_FALSE(configuration.ApplyConfiguration([&](const auto& text, float at) { reports.emplace_back(text, at); }));
    ASSERT_EQ(reports.size(), 3U);
    // Only the first item had been applied, so it alone is rolled back. The last one stands after
    // the failure and is never reached.
    EXPECT_THAT(reports[2], testing::Pair("Rolling back Store configuration for Beta: first", 0.5f));
    EXPECT_FALSE(last.activeConfiguration);
}

TEST_F(Configurations, RemoteValuesCountOnceFetchedAndOnlyIfReadable) {
    struct Service : Engine::RemoteConfiguration {
        Engine::Task<> Fetch() override {
            return Engine::RunTask([] {});
        }
        // The values appear on activation and not on fetching, so a manager that skipped this call
        // would leave the defaults in place.
        void Activate() override { values = {{"lives", "7"}, {"on", "TRUE"}, {"speed", "fast"}}; }
        std::string GetValue(const std::string& key) const override {
            return values.contains(key) ? values.at(key) : "";
        }

        std::map<std::string, std::string> values;
    };
    Engine::Provide<Engine::RemoteConfiguration>(std::make_shared<Service>());
    // The service knows only "lives", so the part after the last slash is what gets looked up.
    const Rudivuz::ConfigurableInt lives{3, "game/rules/lives"};
    Spawn("{name: Remote, ConfigurableManager: {}}");
    EXPECT_EQ(lives.GetValue(), 3);
    RunFrames();
    Engine::WaitForTasks();
    RunFrames(2);
    EXPECT_EQ(lives.GetValue(), 7);
    EXPECT_TRUE((Rudivuz::ConfigurableBool{false, "on"}.GetValue()));
    // "fast" is no number, so the default of 1.5 stays.
    EXPECT_EQ((Rudivuz::ConfigurableFloat{1.5f, "speed"}.GetValue()), 1.5f);
}

}  // namespace
