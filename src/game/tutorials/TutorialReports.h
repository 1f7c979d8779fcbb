#pragma once

class Tutorial;
class TutorialStep;

/// Hears how far players get in the tutorials, for analytics. Nothing need be provided.
class TutorialReports {
public:
    virtual ~TutorialReports() = default;
    virtual void RegisterTutorialStarted(const Tutorial& tutorial) = 0;
    virtual void RegisterTutorialStepCompleted(const TutorialStep& step) = 0;
    virtual void RegisterTutorialCompleted(const Tutorial& tutorial) = 0;
};
