#include "framework/ui/routine_menu_window.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/menu_items_tree.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::ui {

RoutineMenuWindow::RoutineMenuWindow(const QString &objectName, const QString &caption,
                                     const QString &system, QSize size, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menu_ = new QTreeWidget(this);
    menu_->setObjectName(QStringLiteral("menu"));
    menu_->setHeaderHidden(true);
    menu_->setIndentation(16);
    menu_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(menu_);
    // As wide as the menu was drawn; as tall as the room it opens in, a menu holding some
    // hundred rows.
    setFixedWidth(size.width());
    setMinimumHeight(size.height());

    // Qt sends no click for the expand sign, and none for the release of a double click.
    connect(menu_, &QTreeWidget::itemClicked, this, [this] { menuClick(); });
    // A double click opens nothing more than its first click did.
    connect(menu_, &QTreeWidget::itemDoubleClicked, this, [this] { skip_ = false; });
    // A mouse expansion (the expand sign, a double click) sends no click of its own to
    // swallow; only expansions by the keys set the flag.
    const auto expansion = [this] {
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            skip_ = true;
    };
    connect(menu_, &QTreeWidget::itemExpanded, this, expansion);
    connect(menu_, &QTreeWidget::itemCollapsed, this, expansion);
    menu_->installEventFilter(this);

    FormCreate(system);
}

QSize RoutineMenuWindow::sizeHint() const
{
    return {width(), 4000};
}

void RoutineMenuWindow::FormCreate(const QString &system)
{
    // A window of no system fills its tree itself (the report generator's grants).
    if (system.isEmpty())
        return;
    QString message;
    PreencheArvoreItensMenu(db::TRyApplicationContext::ADOConnection(), system, menu_, message);
    if (!message.trimmed().isEmpty())
        MensagemSistema(message, QStringLiteral("E"));
}

void RoutineMenuWindow::menuClick()
{
    if (skip_) {
        skip_ = false;
        return;
    }
    dispatch(menu_->currentItem());
}

bool RoutineMenuWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == menu_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            skip_ = false;
            dispatch(menu_->currentItem());
            return true;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Right)
            skip_ = true;
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RoutineMenuWindow::showEvent(QShowEvent *event)
{
    // A sub-window fits the menu's fixed size instead of keeping its default one.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->adjustSize();
    QWidget::showEvent(event);
}

void RoutineMenuWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvo::ui
