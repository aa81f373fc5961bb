/*
 * Keeps the process-wide list of windows whose layout can be customised and gives each one its
 * Focus menu, manager and editor. RegisterForm() filters by class, editing state and name, then
 * builds a TRyFocusForm, and a window whose saved layout conflicts with its design is reported and
 * closed. The menu entries lead through the form to its editor. Forms belong to the registry and
 * live until UnregisterForm() or Clear() removes them.
 */
#include "layout/ui/ry_focus.h"

#include "layout/ui/ry_focus_layout_editor.h"
#include "layout/ui/widget_property_access.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"

#include <QLayout>
#include <QMenu>
#include <QStatusBar>

namespace tarvo::layout::ui {

namespace {

struct Registry {
    std::vector<std::unique_ptr<TRyFocusForm>> forms;
    bool editing = false;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

const QString kConflicts = QStringLiteral(
    "Há conflitos entre CUSTOMIZAÇÕES do Formulário e alterações na APLICAÇÃO.\n\nCONFLITOS:\n\n%1");

// The part of a window's name before its first "_": a second instance ("_1") is not registered.
QString baseName(const QString &name)
{
    // "frmCliente_1" gives "frmCliente"; a name without an underscore is returned whole.
    const qsizetype cut = name.indexOf(u'_');
    return cut < 0 ? name : name.left(cut);
}

bool nameRegistered(const QString &name)
{
    // The new window's name is shortened but the registered names are compared whole, so
    // "frmCliente_1" is turned away while "frmCliente" is registered.
    const QString base = baseName(name);
    for (const auto &form : registry().forms)
        if (form->window() && form->window()->objectName() == base)
            return true;
    return false;
}

void reportConflicts(TRyFocusForm &form, bool editorAllowed)
{
    const QString text = kConflicts.arg(form.ConflictsText());
    if (editorAllowed) {
        if (TRyMessage::Confirm(text + QStringLiteral("\n\nDeseja abrir o editor para realizar o ajuste?"),
                                false))
            form.TranslateForm();
    } else {
        TRyMessage::ShowError(text);
    }
    // Posted: the window closes once its opening has finished.
    QMetaObject::invokeMethod(form.window(), "close", Qt::QueuedConnection);
}

} // namespace

const QStringList &CustomisableClasses()
{
    // Class names are matched exactly, including case; a window of a class not listed here is left
    // untouched by RegisterForm().
    static const QStringList classes = {
        QStringLiteral("TfrmCliente"),         QStringLiteral("TfrmFornecedores"),
        QStringLiteral("TfrmProdutos"),        QStringLiteral("TfrmCPG"),
        QStringLiteral("TfrmCidades"),         QStringLiteral("TfrmNegociacaoPreco"),
        QStringLiteral("TfrmNegociacaoRede"),  QStringLiteral("TfrmPrecoDifCliente"),
        QStringLiteral("TfrmComposicao"),
    };
    return classes;
}

TRyFocusForm::TRyFocusForm(QWidget &window, bool editorAllowed) : window_(&window)
{
    // The menu comes first because it may add a status bar and make the window taller, and the
    // manager should meet the window in that state. The editor is built on the manager and so
    // comes last.
    buildMenu(editorAllowed);
    manager_ = std::make_unique<TRyFocusConfigManager>(window, false, widgetPropertyAccess());
    editor_ = std::make_unique<TRyFocusLayoutEditor>(*manager_);
}

TRyFocusForm::~TRyFocusForm() = default;

QMenu *TRyFocusForm::popupMenu() const
{
    return popup_;
}

QAction *TRyFocusForm::focusItem() const
{
    return focus_;
}

QStatusBar *TRyFocusForm::statusBar()
{
    QStatusBar *found = nullptr;
    // The search covers nested widgets too, and the bar with the greatest y wins; on a tie the
    // first found stays.
    for (QStatusBar *bar : window_->findChildren<QStatusBar *>())
        if (!found || bar->y() > found->y())
            found = bar;
    if (found)
        return found;
    auto *bar = new QStatusBar(window_);
    bar->setObjectName(QStringLiteral("FocusStatusBar"));
    bar->setFixedHeight(19);
    // The window grows by the bar's height so that nothing is covered: a height of 400 becomes 419
    // with the bar at 400. With a layout, the layout decides the place instead.
    const int bottom = window_->height();
    window_->resize(window_->width(), bottom + 19);
    if (window_->layout())
        window_->layout()->addWidget(bar);
    else
        bar->setGeometry(0, bottom, window_->width(), 19);
    return bar;
}

void TRyFocusForm::buildMenu(bool editorAllowed)
{
    QStatusBar *bar = statusBar();
    // A menu that already belongs to the bar is extended, and the way it is opened is left as it
    // was. The context menu connection is made just for a menu created here.
    popup_ = bar->findChild<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    if (!popup_) {
        popup_ = new QMenu(bar);
        popup_->setObjectName(QStringLiteral("FocusPopupMenu_") + window_->objectName());
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(bar, &QWidget::customContextMenuRequested, popup_,
                         [bar, menu = popup_](const QPoint &at) { menu->popup(bar->mapToGlobal(at)); });
    }
    if (!popup_->actions().isEmpty())
        popup_->addSeparator();
    auto *sub = new QMenu(QStringLiteral("Focus"), popup_);
    sub->setObjectName(QStringLiteral("Focus"));
    focus_ = popup_->addMenu(sub);
    focus_->setObjectName(QStringLiteral("Focus"));
    // Without editor rights the submenu is hidden, though its actions are still created and
    // connected.
    focus_->setVisible(editorAllowed);
    QAction *translate = sub->addAction(QStringLiteral("Traduzir Formulário"));
    translate->setObjectName(QStringLiteral("TraduzirFormulario"));
    QAction *edit = sub->addAction(QStringLiteral("Editar layout do Formulário"));
    edit->setObjectName(QStringLiteral("EditarLayoutFormulario"));
    QObject::connect(translate, &QAction::triggered, popup_, [this] { TranslateForm(); });
    QObject::connect(edit, &QAction::triggered, popup_, [this] { EditLayout(); });
}

void TRyFocusForm::EditLayout()
{
    editor_->Execute(0);
}

void TRyFocusForm::TranslateForm()
{
    editor_->Execute(1);
}

void TRyFocus::RegisterForm(QWidget &window, bool supportUser)
{
    if (!CustomisableClasses().contains(plainClassName(window)))
        return;
    Registry &r = registry();
    // While editing is on no window is registered, whatever its name.
    if (r.editing || nameRegistered(window.objectName()))
        return;
    try {
        // The form is complete before it enters the list, so a constructor that throws adds no
        // entry. An error raised later, while conflicts are checked or reported, leaves the form
        // registered.
        r.forms.push_back(std::make_unique<TRyFocusForm>(window, supportUser));
        TRyFocusForm &form = *r.forms.back();
        if (form.HasConflicts())
            reportConflicts(form, supportUser);
    } catch (const Error &error) {
        TRyMessage::ShowError(
            QStringLiteral("Houve um erro no carregamento da biblioteca RyFocus.\n\nErro: %1")
                .arg(error.message()));
    }
}

void TRyFocus::UnregisterForm(QWidget &window)
{
    auto &forms = registry().forms;
    // Matches by address, not by name; a window that was never registered removes nothing. Erasing
    // destroys the form with its manager and editor.
    forms.erase(std::remove_if(forms.begin(), forms.end(),
                               [&](const auto &form) { return form->window() == &window; }),
                forms.end());
}

TRyFocusForm *TRyFocus::Find(const QWidget &window)
{
    for (const auto &form : registry().forms)
        if (form->window() == &window)
            return form.get();
    return nullptr;
}

bool TRyFocus::editing()
{
    return registry().editing;
}

void TRyFocus::setEditing(bool on)
{
    // A plain flag and not a counter: one call with false ends editing however many calls with
    // true came before.
    registry().editing = on;
}

void TRyFocus::Clear()
{
    // The editing flag is not reset here.
    registry().forms.clear();
}

} // namespace tarvo::layout::ui
