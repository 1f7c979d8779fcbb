#pragma once

#include <stdexcept>

#include "match/diagnostics/BoardDescriptor.h"

/// Where reports of failures go besides the log. Nothing need provide it.
struct FailureReporter {
    virtual ~FailureReporter() = default;
    virtual void ReportError(std::string_view errorId, std::string_view message, std::string_view errorClass) = 0;
};

/// A watch for a state that the game should never reach, checked at an interval of fixed steps.
class Failure : public Engine::Component {
public:
    /// Checks now, and starts the interval again.
    void CounterDone();

protected:
    void LogFailure(const std::string& description) const;

    bool listening = false;

private:
    virtual std::string FailureName() const = 0;
    virtual float CheckInterval() const = 0;
    virtual void CheckFailure() = 0;

    void EachFixedStep() override;

    float counter = 0;
};

/// Stands beside the watches, and numbers the players' actions for their reports.
class FailureDetection : public Engine::Component, public BoardDescriptor::BoardDescriptionIndexer {
public:
    class FailureDetectionMoveNotFound : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static void Describe(Engine::TypeBuilder<FailureDetection>& type);

    int GetMoveIndex(Engine::Ref<PlayerAction> playerAction) const override;

private:
    void WhenCreated() override { BoardDescriptor::Indexer = this; }

    /// The names of the actions' nodes.
    std::vector<std::string> moves;
};
