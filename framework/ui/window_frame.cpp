/*
 * Builds the parts that windows share, such as the button row, icons, user panel and scroll areas,
 * and installs one event filter on the application for the look of text boxes and combos. The icon
 * pass covers only the actions and buttons that exist when it is called, while the filter meets
 * each widget as it is polished. The filter notes the state it last applied in a property on the
 * box, so repeated events cost little.
 */
#include "framework/ui/window_frame.h"

#include "framework/db/ry_application_context.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace tarvo::ui {

namespace {

struct ActionIcon {
    const char *action;
    QStyle::StandardPixmap icon;
};

// Names are compared whole and with their case, and the first match wins. A name not listed here
// gets no icon.
const ActionIcon actionIcons[] = {
    {"actNovo", QStyle::SP_FileIcon},
    {"actAlterar", QStyle::SP_FileDialogDetailedView},
    {"actSalvar", QStyle::SP_DialogSaveButton},
    {"actCancelar", QStyle::SP_DialogCancelButton},
    {"actExcluir", QStyle::SP_TrashIcon},
    {"actPesquisar", QStyle::SP_FileDialogContentsView},
    {"actLocalizar", QStyle::SP_FileDialogContentsView},
    {"actGrid", QStyle::SP_FileDialogListView},
    {"actImprimir", QStyle::SP_FileDialogStart},
    {"actVisualizar", QStyle::SP_FileDialogContentsView},
    {"actExportar", QStyle::SP_DriveFDIcon},
    {"actProcessar", QStyle::SP_MediaPlay},
    {"actConfirmar", QStyle::SP_DialogApplyButton},
    {"actAtualizar", QStyle::SP_BrowserReload},
    {"actAjuda", QStyle::SP_DialogHelpButton},
    {"actFechar", QStyle::SP_DialogCloseButton},
};

// Returns false for a widget that is not a text box, and then leaves readOnly as it was.
bool readOnlyBox(const QWidget *w, bool &readOnly)
{
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        readOnly = line->isReadOnly();
    else if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        readOnly = plain->isReadOnly();
    else if (auto *text = qobject_cast<const QTextEdit *>(w))
        readOnly = text->isReadOnly();
    else
        return false;
    return true;
}

void applyReadOnlyLook(QWidget *w)
{
    bool readOnly = false;
    // An unset property reads as false, so an editable box never touched keeps its palette. A box
    // turned read-only differs from it once, is recoloured, and is then skipped until it changes
    // back.
    if (!readOnlyBox(w, readOnly) || w->property("tarvoReadOnlyLook").toBool() == readOnly)
        return;
    w->setProperty("tarvoReadOnlyLook", readOnly);
    QPalette p = w->palette();
    // The colour comes from the application's palette, since the box's own Base has been
    // overwritten by the time it turns editable again. A Base colour the window had set itself is
    // not brought back.
    p.setColor(QPalette::Base,
               QApplication::palette(w).color(readOnly ? QPalette::Window : QPalette::Base));
    w->setPalette(p);
}

void sizeCombo(QComboBox *combo)
{
    // This is Qt's default policy, so any other value means it was set. It also stops a second
    // pass on a combo already handled here, whose policy has changed.
    if (combo->sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow)
        return; // the window chose its own
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (combo->minimumContentsLength() == 0)
        combo->setMinimumContentsLength(20);
    // The combo keeps the minimum it measured over its longest item before the change; its
    // new size hint (the 20 characters) is the minimum from now on.
    if (combo->minimumWidth() == 0)
        combo->setMinimumWidth(combo->sizeHint().width());
}

// Keeps every text box's look in step with its read-only state, and sizes the combos.
class ReadOnlyLook final : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, it receives the events of every object, so the type is tested
    // first and the cast is made only for widgets.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::Polish) &&
            watched->isWidgetType())
            applyReadOnlyLook(static_cast<QWidget *>(watched));
        if (event->type() == QEvent::Polish)
            if (auto *combo = qobject_cast<QComboBox *>(watched))
                sizeCombo(combo);
        // Lets the event go on to its receiver; returning true would swallow it and leave the
        // widget unpolished.
        return false;
    }
};

constexpr const char *formLookName = "tarvoFormLook";

} // namespace

void addButtonRow(QBoxLayout *layout, QToolBar *bar)
{
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const int icon = bar->style()->pixelMetric(QStyle::PM_SmallIconSize);
    bar->setIconSize(QSize(icon, icon));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(bar);
    layout->addLayout(row);
}

void applyStandardIcons(QWidget *window)
{
    QStyle *style = window->style();
    // A style's icon is read from its image files each time it is asked for; every window asks
    // for the same few, so they are kept per style.
    static QHash<QString, QIcon> known;
    // Writes icon only when it returns true, so the one variable can serve both loops below.
    // Without the style's name in the key, a window with another style would get the first style's
    // icons.
    const auto iconOf = [style, window](const QString &actionName, QIcon &icon) {
        for (const ActionIcon &a : actionIcons) {
            if (actionName == QLatin1String(a.action)) {
                const QString key = style->name() + QLatin1Char('/') + QString::number(a.icon);
                auto it = known.constFind(key);
                if (it == known.constEnd())
                    it = known.insert(key, style->standardIcon(a.icon, nullptr, window));
                icon = *it;
                return true;
            }
        }
        return false;
    };
    QIcon icon;
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->icon().isNull() && iconOf(action->objectName(), icon))
            action->setIcon(icon);
    }
    // Push buttons of the same names ("btnImprimir" as "actImprimir").
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        const QString name = button->objectName();
        // "btnFechar" loses its first three letters and is looked up as "actFechar". The test for
        // an icon comes first, so one set by the window costs no lookup.
        if (button->icon().isNull() && name.startsWith(QLatin1String("btn")) &&
            iconOf(QStringLiteral("act") + name.mid(3), icon))
            button->setIcon(icon);
    }
}

QLabel *addUserPanel(QStatusBar *bar)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    auto *panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("stbUsuario"));
    // A blank name leaves the panel empty, but it is still added and returned, so the caller gets
    // a label either way.
    if (!user.name.trimmed().isEmpty())
        panel->setText(QStringLiteral("Usuário: ") + user.name.trimmed());
    bar->addPermanentWidget(panel);
    return panel;
}

void hideInternalNamePanel(QLabel *panel)
{
    if (!panel)
        return;
    panel->setVisible(false);
    panel->setMinimumWidth(0);
}

QWidget *scrolled(QWidget *content)
{
    // Made without a parent, so the caller must place it in a tab or layout. The area takes
    // ownership of content through setWidget.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(content->objectName() + QStringLiteral("_rolagem"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget *scrollingPage(QWidget *page)
{
    // The page must not have a layout yet: Qt refuses a second one on the same widget.
    auto *frame = new QVBoxLayout(page);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(page->objectName() + QStringLiteral("_rolagem"));
    // Lets the content grow with the page; otherwise it would keep its own size and leave the rest
    // blank.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget(scroll);
    content->setObjectName(page->objectName() + QStringLiteral("_conteudo"));
    scroll->setWidget(content);
    frame->addWidget(scroll);
    // Has no layout of its own yet and belongs to the scroll area, so the caller sets a layout on
    // it but does not delete it.
    return content;
}

void installFormLook(QApplication &application)
{
    // A second call changes nothing, as two filters would do the same work on every event.
    if (application.findChild<QObject *>(QLatin1String(formLookName), Qt::FindDirectChildrenOnly))
        return;
    auto *look = new ReadOnlyLook(&application);
    look->setObjectName(QLatin1String(formLookName));
    // Widgets polished before this point are not revisited, so it belongs ahead of the first
    // window shown.
    application.installEventFilter(look);
}

} // namespace tarvo::ui
