#pragma once

// The customiser's door: the nine customisable maintenance windows register when they open
// (their saved layout applied, conflicts reported, the "Focus" menu added for the
// administrator) and unregister when they close.

#include "layout/ry_focus_config_manager.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QStatusBar;

namespace tarvo::layout::ui {

class TRyFocusLayoutEditor;

// The classes whose layout can be customised, matched exactly.
const QStringList &CustomisableClasses();

class TRyFocusForm {
public:
    // Builds the status-bar menu, the manager (saved layout applied) and the editor.
    TRyFocusForm(QWidget &window, bool editorAllowed);
    ~TRyFocusForm();

    QWidget *window() const { return window_; }
    bool HasConflicts() const { return !manager_->conflicts().isEmpty(); }
    QString ConflictsText() const { return manager_->conflicts().join(u'\n'); }
    TRyFocusConfigManager &manager() { return *manager_; }
    QMenu *popupMenu() const;
    QAction *focusItem() const;
    TRyFocusLayoutEditor &editor() { return *editor_; }
    void EditLayout();
    void TranslateForm();

private:
    QStatusBar *statusBar();
    void buildMenu(bool editorAllowed);

    QPointer<QWidget> window_;
    QPointer<QMenu> popup_;
    QPointer<QAction> focus_;
    std::unique_ptr<TRyFocusConfigManager> manager_;
    std::unique_ptr<TRyFocusLayoutEditor> editor_;
};

class TRyFocus {
public:
    TRyFocus() = delete;
    // Ignored for any other class; errors are shown and the window stays open.
    static void RegisterForm(QWidget &window, bool supportUser);
    static void UnregisterForm(QWidget &window);
    // The window's entry; nullptr when it is not registered.
    static TRyFocusForm *Find(const QWidget &window);
    // While an editor is open nothing registers (its copy among others).
    static bool editing();
    static void setEditing(bool on);
    // Every entry forgotten (the program is ending).
    static void Clear();
};

} // namespace tarvo::layout::ui
