#pragma once

// The layout editor: an inert copy of the live window in a dialog, the object inspector its
// tool window at the screen's top left. The copy takes the live window's present layout; on
// confirmation the changed properties go to the live window at once and its layout is saved.

#include "layout/ry_focus_config_manager.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace tarvo::layout::ui {

class TRyFocusComponentSelection;
class TRyFocusObjectInspector;

class TRyFocusLayoutEditor {
public:
    explicit TRyFocusLayoutEditor(TRyFocusConfigManager &live);
    ~TRyFocusLayoutEditor();

    // Opens the editor modally (mode 0 layout, 1 translation) and runs it to its end.
    void Execute(int mode);

    // Execute in steps, for whoever drives the editor without its modal loop.
    void Begin(int mode);
    // The close question: nullopt keeps the editor open, true saves, false discards.
    std::optional<bool> CloseQuery();
    void Finish(bool save);
    // The inspector at the work area's top left, the dialog right of it.
    void PlaceWindows(const QRect &workArea);

    QDialog *dialog() const { return dialog_; }
    QWidget *copy() const { return copy_; }
    TRyFocusConfigManager *copyManager() const { return copyManager_.get(); }
    TRyFocusObjectInspector *inspector() const { return inspector_; }
    TRyFocusComponentSelection *selection() const { return selection_.get(); }

private:
    void makeInert(QWidget &copy);

    TRyFocusConfigManager &live_;
    QPointer<QDialog> dialog_;
    QPointer<QWidget> copy_;
    QPointer<TRyFocusObjectInspector> inspector_;
    std::unique_ptr<TRyFocusConfigManager> copyManager_;
    std::unique_ptr<TRyFocusComponentSelection> selection_;
};

// The window property that tells a register template it is the editor's copy: it opens no
// dataset, reads no grid layout and applies no rights.
inline constexpr const char *kInertCopyProperty = "tarvoCopiaInerte";

} // namespace tarvo::layout::ui
