#pragma once

#include "commands/CommandExecutors.h"
#include "commands/CommandManager.h"
#include "commands/DisabledReasons.h"
#include "documents/DocDispatcher.h"
#include "model/MainFormServices.h"

#include <cstdint>
#include <ostream>

#include <gtest/gtest.h>

// Runs every command, so that an enable test answers what the rule of the range says.
class TAcceptingExecutor : public TCommandExecutor
{
public:
    bool Handles(int32_t /*commandId*/) const override { return true; }
    void Execute(TCommandManager& /*manager*/, int32_t /*commandId*/) override {}
};

// The main window as far as the rules and texts read it; counts the refreshes asked for.
class TRuleMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override { ++Updates; }
    uint8_t MouseTool() const override { return Tool; }
    bool IsWindowEnabled() const override { return Enabled; }
    bool IsFullScreen() const override { return FullScreen; }
    bool IsCustomizingToolbars() const override { return Customizing; }

    int32_t Updates { 0 };
    uint8_t Tool { mtNormal };
    bool Enabled { true };
    bool FullScreen { false };
    bool Customizing { false };
};

// What an enable test answered: enabled, and the reason it recorded at depth 0.
struct TAnswer
{
    bool Enabled { false };
    uint8_t Reason { drNoReason };
    bool operator==(const TAnswer&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TAnswer& answer)
{
    return out << (answer.Enabled ? "enabled" : "disabled") << " reason "
               << static_cast<int>(answer.Reason);
}

inline constexpr TAnswer Enabled { true, drNoReason };
inline constexpr TAnswer Disabled(uint8_t reason)
{
    return { false, reason };
}

class RuleTest : public testing::Test
{
protected:
    RuleTest()
    {
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &executor);
        SetMainForm(&mainForm);
    }
    ~RuleTest() override
    {
        SetActiveDoc(nullptr);
        SetMainForm(nullptr);
    }

    TAnswer Ask(int32_t commandId)
    {
        const bool enabled = manager.IsCommandEnabled(commandId);
        // An enabled command's reason is never shown: only a disabled one's is compared.
        const uint8_t reason = enabled ? uint8_t { drNoReason } : manager.DisabledReasonAt(0);
        return { enabled, reason };
    }

    TAcceptingExecutor executor;
    TRuleMainForm mainForm;
    TCommandManager manager;
};
