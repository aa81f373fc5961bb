#pragma once

// The wait window shown during long operations, reachable from rules code without widgets:
// the program installs the window (framework/ui), tests may install a recording double. With
// nothing installed the calls show nothing.

#include <QString>

namespace tarvo {

class ProcessLoaderPresenter {
public:
    virtual ~ProcessLoaderPresenter() = default;
    // Shows the message; a progress bar from 0 to maximum only when maximum > 0.
    virtual void showLoader(const QString &message, int maximum) = 0;
    virtual void setLoaderCaption(const QString &caption) = 0;
    // Advances the progress bar, never beyond its maximum.
    virtual void stepProgress(int steps) = 0;
    // Hides the window and lets it close; nothing when it was never shown.
    virtual void hideLoader() = 0;
};

// Installs the presenter used from now on (not owned); nullptr removes it.
void installProcessLoaderPresenter(ProcessLoaderPresenter *presenter);
ProcessLoaderPresenter *processLoaderPresenter();

class TfrmRyProcessLoader {
public:
    TfrmRyProcessLoader() = delete;

    static void ShowLoader(const QString &message, int maximum = 0);
    // ShowLoader without progress bar, then the window's caption becomes caption.
    static void ShowLoaderCaption(const QString &message, const QString &caption);
    static void StepProgress(int steps = 1);
    static void HideLoader();
    static void CloseLoader();
};

} // namespace tarvo
