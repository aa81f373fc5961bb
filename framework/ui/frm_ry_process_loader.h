#pragma once

// The modeless wait window shown during long operations, with an optional progress bar. It
// cannot be closed by the user while shown; only HideLoader lets it go.

#include "framework/core/process_loader.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tarvo::ui {

class TfrmRyProcessLoader final : public QWidget, public ProcessLoaderPresenter {
    Q_OBJECT
public:
    explicit TfrmRyProcessLoader(QWidget *parent = nullptr);

    // The program's single wait window, created at first use without owner and freed with
    // the application.
    static TfrmRyProcessLoader *instance();
    static bool exists();

    void showLoader(const QString &message, int maximum) override;
    void setLoaderCaption(const QString &caption) override;
    void stepProgress(int steps) override;
    void hideLoader() override;

    bool mayClose() const { return mayClose_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layoutMessage();
    void takeFocusBack();

    QLabel *lblMessage_;
    QProgressBar *pbProgress_;
    bool mayClose_ = false;
};

// Makes TfrmRyProcessLoader::ShowLoader and the other class-level calls of
// framework/core/process_loader.h drive the program's wait window.
void installProcessLoaderWindow();

} // namespace tarvo::ui
