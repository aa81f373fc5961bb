#include "framework/core/process_loader.h"

namespace tarvo {

namespace {
ProcessLoaderPresenter *currentPresenter = nullptr;
}

void installProcessLoaderPresenter(ProcessLoaderPresenter *presenter)
{
    currentPresenter = presenter;
}

ProcessLoaderPresenter *processLoaderPresenter() { return currentPresenter; }

void TfrmRyProcessLoader::ShowLoader(const QString &message, int maximum)
{
    if (currentPresenter)
        currentPresenter->showLoader(message, maximum);
}

void TfrmRyProcessLoader::ShowLoaderCaption(const QString &message, const QString &caption)
{
    if (!currentPresenter)
        return;
    currentPresenter->showLoader(message, 0);
    currentPresenter->setLoaderCaption(caption);
}

void TfrmRyProcessLoader::StepProgress(int steps)
{
    if (currentPresenter)
        currentPresenter->stepProgress(steps);
}

void TfrmRyProcessLoader::HideLoader()
{
    if (currentPresenter)
        currentPresenter->hideLoader();
}

void TfrmRyProcessLoader::CloseLoader() { HideLoader(); }

} // namespace tarvo
