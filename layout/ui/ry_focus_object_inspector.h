#pragma once

// The object inspector, a tool window of the layout editor at the screen's top left: the copy's
// controls as a tree in reading order, and the shown control's properties in the editable,
// translation and read-only lists.

#include "layout/ry_focus_rtti_component.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo::layout::ui {

class TRyFocusComponentSelection;

class TRyFocusObjectInspector : public QWidget {
    Q_OBJECT

public:
    // mode 0 edits the layout, 1 translates, 2 both.
    TRyFocusObjectInspector(TRyFocusRTTIComponent &root, TRyFocusComponentSelection &selection,
                            int mode, QWidget *parent = nullptr);
    ~TRyFocusObjectInspector() override;

    static constexpr int kWidth = 270;
    // At the work area's top left corner, 270 pixels wide and as high as the work area.
    void PlaceAt(const QRect &workArea);

    void SetConflicts(const QStringList &conflicts);
    // A conflict's item: its control selected, its property's row made current.
    void showConflict(const QString &conflict);
    void SelectComponent(QWidget *control);
    // The children of a model in reading order: lines of 15 pixels by Top, then by Left.
    static QList<const TRyFocusRTTIComponent *> ReadingOrder(const TRyFocusRTTIComponent &parent);

    // The colour dialog and the set popup; a test gives its own answers.
    std::function<QColor(const QColor &present)> chooseColour;
    std::function<QStringList(const QStringList &names, const QStringList &present, QPoint at)>
        chooseElements;

    QLineEdit *findEdit() const { return edtFindControl_; }
    QToolButton *closeButton() const { return btnFechar_; }
    QToolButton *mouseButton() const { return btnMouse_; }
    QTreeWidget *tree() const { return tvComponents_; }
    QTableWidget *editable() const { return lstEditableProperties_; }
    QTableWidget *translation() const { return lstTranslateProperties_; }
    QTableWidget *readOnly() const { return lstReadOnlyProperties_; }
    const TRyFocusRTTIComponent *shown() const { return shown_; }

protected:
    // Ctrl+Z undoes the row's property; "=" and "-" step an enumeration.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolbar(QVBoxLayout &layout);
    void addTreeNode(const TRyFocusRTTIComponent &model, QTreeWidgetItem *parent);
    void ShowProperties(const TRyFocusRTTIComponent &model);
    void valueTyped(QTableWidget *list, int row);
    // The ellipsis of a row: the set popup, the colour dialog or a custom property's editor.
    void editValue(QTableWidget *list, int row);
    void editCustom(TRyFocusRTTIProperty &property);
    // Enter: from the tree to the list of the mode, from a list back to the tree.
    bool swapFocus(QObject *watched);
    // Enter in the find edit: the first control of that name.
    void findControl();

    TRyFocusRTTIComponent &root_;
    TRyFocusComponentSelection &selection_;
    int mode_;
    const TRyFocusRTTIComponent *shown_ = nullptr;
    bool updating_ = false;
    bool placed_ = false;
    QLineEdit *edtFindControl_;
    QTreeWidget *tvComponents_;
    QTabWidget *pages_;
    QTableWidget *lstEditableProperties_;
    QTableWidget *lstTranslateProperties_;
    QTableWidget *lstReadOnlyProperties_;
    QToolButton *btnFechar_;
    QToolButton *btnMouse_;
    QPushButton *btnConflict_;
    QLabel *lblConflicts_;
};

} // namespace tarvo::layout::ui
