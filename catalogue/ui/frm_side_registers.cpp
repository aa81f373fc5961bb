/*
 * Runs the small register windows of the catalogue: a shared base class ties widgets to the fields
 * of one dataset, and the derived windows declare their editors, grid columns and special rules.
 * What the user types goes through writeEditor() into the current row and then to the
 * fieldEdited() hook; loadEditors() carries the row back to the widgets and ends in
 * editorsLoaded(). The loading_ flag is raised during both, and while a row is prepared, so that
 * dataset notices do not reload the editors halfway. Action handlers call the template's handler
 * and then read the dataset's state or the status text to learn whether it succeeded. Derived
 * windows fill their lists before calling the base FormShow(), because loading a row looks its
 * values up in those lists.
 */
#include "catalogue/ui/frm_side_registers.h"

#include "catalogue/tdm_est2.h"
#include "framework/app/audit_log.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/tarvo_application.h"
#include "stock/side_registers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace tarvo::catalogue {

namespace {

// Kept as an int in each binding. The kind decides which widget type writeEditor() and
// loadEditors() cast to without a check, so it must match the widget given to bindEditor(). For
// YesNoKind that widget is the group box around the two radio buttons.
enum Kind { TextKind, NumberKind, CheckKind, YesNoKind, ComboKind };

// One entry per register, keyed by the enum value as an int. The pointers are not owned:
// FormClose() and the destructor take a window out, so janela() does not hand out one that is
// gone.
QHash<int, TfrmCadastroAuxiliar *> &openWindows()
{
    static QHash<int, TfrmCadastroAuxiliar *> windows;
    return windows;
}

db::TRyApplicationContextUserData currentUser()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

QString numberText(const db::Field &field, int decimals)
{
    // A null field gives an empty text, not "0", so the user can tell a missing value from zero.
    if (field.IsNull())
        return {};
    // Without decimals the value stays a 64-bit integer on its way to text. A double holds whole
    // numbers exactly just up to 2^53, so long codes could change their last digits on the other
    // path.
    if (decimals == 0)
        return QString::number(field.AsLargeInt());
    return formatFloat(field.AsFloat(), decimals, false);
}

// "1.234,5" or "1234.5"; nullopt when it is no number.
std::optional<double> parseNumber(const QString &text)
{
    return ValorDigitado(text);
}

// Raises a bool for the length of a scope and lowers it on any way out, exceptions included. It
// does not restore the earlier value: two of them nested on one bool would leave it false while
// the outer scope still runs.
struct Flag {
    bool &value;
    explicit Flag(bool &v) : value(v) { value = true; }
    ~Flag() { value = false; }
};

} // namespace

// Fills the editors whenever the row moves, opens, closes or changes state.
class TfrmCadastroAuxiliar::RowObserver : public db::DatasetObserver {
public:
    explicit RowObserver(TfrmCadastroAuxiliar &form) : form_(form) {}
    void datasetNotice(db::Dataset &, db::DatasetNotice, int) override
    {
        // A notice that arrives while an editor writes its field is dropped. Reloading at that
        // point would call setText() on the box being typed in and move its cursor to the end.
        if (!form_.loading_)
            form_.loadEditors();
    }
    void datasetDestroyed(db::Dataset &) override {}

private:
    TfrmCadastroAuxiliar &form_;
};

// Derived constructors add their editors after this one has run, because addText() and its
// siblings need detailLayout_, which is made here, and info(), which goes by cadastro_. The data
// module is built in the initialiser list, so registros() already works in the body.
TfrmCadastroAuxiliar::TfrmCadastroAuxiliar(Cadastro cadastro, db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), cadastro_(cadastro), dm_(std::make_unique<Tdm_est2>(db))
{
    const CadastroInfo &i = info();
    // Drops the first character of the class name: "TfrmMarcas" would give the object name
    // "frmMarcas".
    setObjectName(i.classe.mid(1));
    setWindowTitle(i.titulo);
    setRoutine(sistemaCadastros(), menuCadastros(), i.item);
    setDataset(&registros());

    ckbSYSAbreDataSetFormShow->setChecked(true);
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    // The check for required fields is switched on when the register names at least one. The two
    // memos below take the field names and their captions, one per line.
    ckbSYSValidarCamposObrigatorios->setChecked(!i.camposObrigatorios.isEmpty());
    mmFieldsReq->setPlainText(i.camposObrigatorios.join(QLatin1Char('\n')));
    mmFieldsReqMsg->setPlainText(i.rotulosObrigatorios.join(QLatin1Char('\n')));

    rdbOpc1->setText(QStringLiteral("Código"));
    rdbOpc2->setText(QStringLiteral("Descrição"));
    rdbOpc3->setText(QStringLiteral("Abreviação"));
    // The third search option belongs to the stock sectors alone; Pesquisar() tests the register
    // again before it uses it.
    rdbOpc3->setVisible(cadastro == Cadastro::SetEstoque);
    rdbOpc2->setChecked(true);

    detailLayout_ = new QFormLayout(tbsDetalhe);
    detailLayout_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    detailLayout_->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Looks at direct children of the status bar, so labels nested deeper do not count. The last
    // one found becomes the panel for the unit text; with none, lblUnidade is not assigned here.
    const QList<QLabel *> panels =
        stbPrincipal->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    if (!panels.isEmpty()) {
        lblUnidade = panels.last();
        lblUnidade->setText(i.unidade);
    }

    rebindActions();
    // clicked() comes from the user's action and not from setChecked(), so ticking the box in code
    // does not open the whole register.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClickExecute(); }); });

    // Runs at each opening and reads gridColumns_ then, so a derived constructor can still set the
    // columns after this point. Every field is hidden first and the listed ones are shown again
    // under their titles, matched without regard to case. The columns keep the dataset's field
    // order, not the order of the list. With no list the fields stay as they are.
    registros().AfterOpen = [this](db::Dataset &rows) {
        if (gridColumns_.isEmpty())
            return;
        for (int n = 0; n < rows.FieldCount(); ++n) {
            db::Field &field = rows.Fields(n);
            field.SetVisible(false);
            for (const auto &[name, title] : gridColumns_) {
                if (name.compare(field.FieldName(), Qt::CaseInsensitive) == 0) {
                    field.SetDisplayLabel(title);
                    field.SetVisible(true);
                }
            }
        }
    };
    // The window owns the observer and the dataset gets a plain pointer to it, so the destructor
    // has to unregister it before the member is freed.
    observer_ = std::make_unique<RowObserver>(*this);
    registros().addObserver(observer_.get());
    // The first window of a register keeps the place; a second one for the same register works but
    // is not the one janela() returns.
    if (!openWindows().contains(int(cadastro)))
        openWindows().insert(int(cadastro), this);
}

TfrmCadastroAuxiliar::~TfrmCadastroAuxiliar()
{
    // The dataset is reached through dm_, which is destroyed after this body and before the base
    // class part. The observer, the AfterOpen lambda that captures this, and the template's
    // dataset pointer must therefore be let go here, while both sides still exist.
    registros().removeObserver(observer_.get());
    registros().AfterOpen = nullptr;
    setDataset(nullptr);
    // Takes the entry out when it is this window's own, so closing a second window leaves the
    // first one listed.
    if (openWindows().value(int(cadastro_)) == this)
        openWindows().remove(int(cadastro_));
}

TfrmCadastroAuxiliar *TfrmCadastroAuxiliar::janela(Cadastro cadastro)
{
    // Gives null when no window of that register is listed, since value() returns a default
    // pointer for a missing key.
    return openWindows().value(int(cadastro));
}

db::Dataset &TfrmCadastroAuxiliar::registros() const
{
    return datasetCadastro(*dm_, cadastro_);
}

int TfrmCadastroAuxiliar::currentCompany() const
{
    return db::currentCompany();
}

// True in the Insert and Edit states and false in the others, a closed dataset included. Writing,
// enabling the editors and saving all depend on it, and actSalvarExecute() also reads it to learn
// whether the post went through.
bool TfrmCadastroAuxiliar::editing() const
{
    const db::DatasetState state = registros().State();
    return state == db::DatasetState::Insert || state == db::DatasetState::Edit;
}

void TfrmCadastroAuxiliar::rebindActions()
{
    // The template's handlers are replaced by the register's, which call them in turn.
    rebindAction(actNovo, &TfrmCadastroAuxiliar::actNovoExecute);
    rebindAction(actAlterar, &TfrmCadastroAuxiliar::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCadastroAuxiliar::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCadastroAuxiliar::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCadastroAuxiliar::actExcluirExecute);
}

// --- Editors.

void TfrmCadastroAuxiliar::addWidget(QWidget *widget)
{
    (boxLayout_ ? boxLayout_ : detailLayout_)->addRow(widget);
}

void TfrmCadastroAuxiliar::addLabel(const QString &text)
{
    addWidget(new QLabel(text, tbsDetalhe));
}

// Until endBox(), the add functions place their rows inside this box instead of on the page. Boxes
// do not nest: a second call without endBox() also puts its box on the page and sends the
// following rows there.
QGroupBox *TfrmCadastroAuxiliar::beginBox(const char *name, const QString &title)
{
    auto *box = new QGroupBox(title, tbsDetalhe);
    box->setObjectName(QLatin1String(name));
    detailLayout_->addRow(box);
    boxLayout_ = new QFormLayout(box);
    boxLayout_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    return box;
}

void TfrmCadastroAuxiliar::endBox()
{
    // Null means that new rows go to the page's own layout again. The box and its layout stay
    // where they are.
    boxLayout_ = nullptr;
}

namespace {

// A text box as wide as the characters it takes, when it takes few.
void widthForLength(QLineEdit *edit, int maxLength)
{
    // The width is that of at least six W's plus 12 pixels: a limit of 4 gives six W's, a limit of
    // 14 gives fourteen. With no limit, or one above 20, the box may grow with the layout.
    if (maxLength > 0 && maxLength <= 20)
        edit->setMaximumWidth(
            edit->fontMetrics().horizontalAdvance(QString(std::max(maxLength, 6), u'W')) + 12);
}

} // namespace

void TfrmCadastroAuxiliar::addLabelled(const QString &label, QWidget *editor)
{
    auto *caption = new QLabel(label, tbsDetalhe);
    caption->setBuddy(editor);
    (boxLayout_ ? boxLayout_ : detailLayout_)->addRow(caption, editor);
}

void TfrmCadastroAuxiliar::bindEditor(QWidget *widget, const QString &field, int kind, int decimals)
{
    widget->setProperty("dataField", field);
    // Bindings are appended and not removed or reordered, so a position in the list stays valid
    // for the life of the window.
    bindings_.append({widget, field, kind, decimals});
}

QLineEdit *TfrmCadastroAuxiliar::addText(const char *name, const char *field, const QString &label,
                                         int maxLength, bool upper)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    widthForLength(edit, maxLength);
    addLabelled(label, edit);
    const QString fieldName = QString::fromUtf8(field);
    bindEditor(edit, fieldName, TextKind, 0);
    // The lambda keeps the position and not a reference, because later appends may move the list's
    // elements in memory.
    const int index = int(bindings_.size()) - 1;
    // textEdited() is sent for the user's typing and not for setText(). Neither the upper-casing
    // below nor loadEditors() therefore comes back here.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, upper, index](const QString &text) {
        if (upper && text != text.toUpper()) {
            // setText() puts the cursor at the end, so its place is kept. Typing b between A and C
            // gives "AbC" with the cursor at 2; the text becomes "ABC" and the cursor goes back to
            // 2, ready for the next letter.
            const int cursor = edit->cursorPosition();
            edit->setText(text.toUpper());
            edit->setCursorPosition(cursor);
        }
        writeEditor(bindings_.at(index));
    });
    if (fieldName == info().chave && !info().chaveDigitada)
        edit->setReadOnly(true); // codes are given on save
    return edit;
}

QLineEdit *TfrmCadastroAuxiliar::addNumber(const char *name, const char *field,
                                           const QString &label, int decimals)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setAlignment(Qt::AlignRight);
    // The 14 sets the width of the box and does not limit what can be typed. The text is judged in
    // writeEditor(), at each change.
    widthForLength(edit, 14);
    addLabelled(label, edit);
    bindEditor(edit, QString::fromUtf8(field), NumberKind, decimals);
    const int index = int(bindings_.size()) - 1;
    connect(edit, &QLineEdit::textEdited, this,
            [this, index] { writeEditor(bindings_.at(index)); });
    return edit;
}

QCheckBox *TfrmCadastroAuxiliar::addCheck(const char *name, const char *field,
                                          const QString &caption)
{
    auto *box = new QCheckBox(caption, tbsDetalhe);
    box->setObjectName(QLatin1String(name));
    // Under the boxes, in their column.
    (boxLayout_ ? boxLayout_ : detailLayout_)->addRow(QString(), box);
    bindEditor(box, QString::fromUtf8(field), CheckKind, 0);
    const int index = int(bindings_.size()) - 1;
    // clicked() leaves out the setChecked() calls of loadEditors(), so showing a row does not
    // write to it.
    connect(box, &QCheckBox::clicked, this, [this, index] { writeEditor(bindings_.at(index)); });
    return box;
}

QGroupBox *TfrmCadastroAuxiliar::addYesNo(const char *name, const char *field,
                                          const QString &caption)
{
    auto *group = new QGroupBox(caption, tbsDetalhe);
    group->setObjectName(QLatin1String(name));
    auto *layout = new QHBoxLayout(group);
    // "Sim" has to be created before "Não": writeEditor() and loadEditors() take the group's first
    // radio button as S and the second as N.
    auto *yes = new QRadioButton(QStringLiteral("Sim"), group);
    yes->setObjectName(QLatin1String(name) + QStringLiteral("Sim"));
    auto *no = new QRadioButton(QStringLiteral("Não"), group);
    no->setObjectName(QLatin1String(name) + QStringLiteral("Nao"));
    layout->addWidget(yes);
    layout->addWidget(no);
    addWidget(group);
    bindEditor(group, QString::fromUtf8(field), YesNoKind, 0);
    const int index = int(bindings_.size()) - 1;
    for (QRadioButton *button : {yes, no})
        connect(button, &QRadioButton::clicked, this, [this, index] {
            ui::guarded([this, index] { writeEditor(bindings_.at(index)); });
        });
    return group;
}

QComboBox *TfrmCadastroAuxiliar::addCombo(const char *name, const char *field, const QString &label)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    // Lets eventFilter() see the keys pressed in the list, which is how Ctrl+Del empties it.
    combo->installEventFilter(this);
    addLabelled(label, combo);
    bindEditor(combo, QString::fromUtf8(field), ComboKind, 0);
    const int index = int(bindings_.size()) - 1;
    // activated() stands for a choice by the user, while setCurrentIndex() does not send it, so
    // loading a row writes nothing back. Items need their stored value as user data, because that
    // is what writeEditor() takes.
    connect(combo, &QComboBox::activated, this,
            [this, index] { ui::guarded([this, index] { writeEditor(bindings_.at(index)); }); });
    return combo;
}

// Finds the first widget bound to the field, without regard to case, or null when the register has
// no such editor. Callers use the null to skip setting the focus.
QWidget *TfrmCadastroAuxiliar::editor(const QString &field) const
{
    for (const Binding &b : bindings_)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.widget;
    return nullptr;
}

QWidget *TfrmCadastroAuxiliar::controlForField(const QString &fieldName) const
{
    // The register's own editors come first; the template is asked for fields that have none here.
    if (QWidget *w = editor(fieldName))
        return w;
    return ui::TfrmTempManut::controlForField(fieldName);
}

QString TfrmCadastroAuxiliar::yesNoValue(const QString &field) const
{
    const db::Field &f = registros().FieldByName(field);
    // Null becomes an empty text, which is neither S nor N. Trimming lets a padded value such as
    // "S " compare equal to "S".
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

// Sets the field directly, past writeEditor(), and so does not call fieldEdited() itself. The
// reload makes the radio buttons follow the new value. The row must be in a state that accepts
// changes.
void TfrmCadastroAuxiliar::setYesNoValue(const QString &field, const QString &value)
{
    registros().FieldByName(field).SetValue(value);
    loadEditors();
}

// Carries one widget's value into its field. It does nothing while a load or another write is
// running, or when the row is not being inserted or altered.
void TfrmCadastroAuxiliar::writeEditor(const Binding &b)
{
    if (loading_ || !editing())
        return;
    {
        // The flag covers just this block. It has to be down again before fieldEdited(), because a
        // handler there may set a field and reload the editors, which raises the same flag once
        // more.
        Flag writing(loading_);
        db::Field &field = registros().FieldByName(b.field);
        switch (b.kind) {
        case TextKind: {
            const QString text = static_cast<QLineEdit *>(b.widget)->text();
            // An emptied box is stored as null, not as an empty string.
            if (text.isEmpty())
                field.Clear();
            else
                field.SetValue(text);
            break;
        }
        case NumberKind: {
            const QString text = static_cast<QLineEdit *>(b.widget)->text();
            // Blank text clears the field, and text that does not parse leaves it with its earlier
            // value. For a field without decimals the fraction is cut off: 12,7 is stored as 12.
            const std::optional<double> value = parseNumber(text);
            if (text.trimmed().isEmpty())
                field.Clear();
            else if (value && b.decimals == 0)
                field.SetValue(qlonglong(*value));
            else if (value)
                field.SetValue(*value);
            break;
        }
        case CheckKind:
            field.SetValue(static_cast<QCheckBox *>(b.widget)->isChecked() ? QStringLiteral("S")
                                                                           : QStringLiteral("N"));
            break;
        case YesNoKind: {
            const QList<QRadioButton *> buttons = b.widget->findChildren<QRadioButton *>();
            // value() returns null past the end of the list, so a missing button is skipped. With
            // neither button checked the field keeps its value.
            if (buttons.value(0) && buttons.value(0)->isChecked())
                field.SetValue(QStringLiteral("S"));
            else if (buttons.value(1) && buttons.value(1)->isChecked())
                field.SetValue(QStringLiteral("N"));
            break;
        }
        case ComboKind: {
            // With no item selected currentData() is invalid, and the field becomes null. This is
            // the path Ctrl+Del takes for a bound list.
            const QVariant data = static_cast<QComboBox *>(b.widget)->currentData();
            if (data.isValid() && !data.isNull())
                field.SetValue(data);
            else
                field.Clear();
            break;
        }
        default:
            break;
        }
    }
    fieldEdited(b.field);
}

// Shows the current row in the bound widgets, or blanks them when there is none, and then sets
// whether they can be used. It may be called at any time, even with the dataset closed.
void TfrmCadastroAuxiliar::loadEditors()
{
    db::Dataset &rows = registros();
    // A row being inserted counts as a row even if the dataset still reports itself empty;
    // otherwise the defaults of the first record would not be shown.
    const bool hasRow = rows.Active() && (editing() || !rows.IsEmpty());
    {
        Flag loading(loading_);
        for (const Binding &b : bindings_) {
            // A field the dataset lacks is treated like a null one, so its widget is blanked.
            const db::Field *field = hasRow ? rows.FindField(b.field) : nullptr;
            const bool null = !field || field->IsNull();
            switch (b.kind) {
            case TextKind:
                static_cast<QLineEdit *>(b.widget)->setText(null ? QString()
                                                                 : field->DisplayText());
                break;
            case NumberKind:
                static_cast<QLineEdit *>(b.widget)->setText(null ? QString()
                                                                 : numberText(*field, b.decimals));
                break;
            case CheckKind:
                static_cast<QCheckBox *>(b.widget)->setChecked(
                    !null && field->AsString().trimmed() == QLatin1String("S"));
                break;
            case YesNoKind: {
                const QString value = null ? QString() : field->AsString().trimmed();
                const QList<QRadioButton *> buttons = b.widget->findChildren<QRadioButton *>();
                // An exclusive group does not let its checked button be unchecked. Exclusivity is
                // lifted for the moment so that a null value can leave both buttons off, and is
                // put back for the user's clicks.
                for (QRadioButton *button : buttons)
                    button->setAutoExclusive(false);
                buttons.value(0)->setChecked(value == QLatin1String("S"));
                buttons.value(1)->setChecked(value == QLatin1String("N"));
                for (QRadioButton *button : buttons)
                    button->setAutoExclusive(true);
                break;
            }
            case ComboKind: {
                auto *combo = static_cast<QComboBox *>(b.widget);
                combo->setCurrentIndex(null ? -1 : combo->findData(field->Value()));
                // The field may deliver its value in another variant type than the item's data, so
                // a miss is tried again as a 64-bit integer. If that fails too, findData() returns
                // -1 and the list shows nothing.
                if (!null && combo->currentIndex() < 0)
                    combo->setCurrentIndex(combo->findData(field->AsLargeInt()));
                break;
            }
            default:
                break;
            }
        }
    }
    // Outside the flag's scope, once the widgets hold their values. The hook comes last, so that a
    // derived window can adjust what was just enabled or disabled.
    setEditorsEnabled(editing());
    editorsLoaded();
}

void TfrmCadastroAuxiliar::setEditorsEnabled(bool enabled)
{
    for (const Binding &b : bindings_)
        b.widget->setEnabled(enabled);
}

// Pairs of field name and title. They take effect the next time the dataset is opened, in the
// AfterOpen handler.
void TfrmCadastroAuxiliar::setGridColumns(const QList<QPair<QString, QString>> &columns)
{
    gridColumns_ = columns;
}

void TfrmCadastroAuxiliar::showRecusa(const Recusa &recusa)
{
    MensagemSistema(recusa.mensagem, recusa.tipo);
    if (QWidget *control = controlForField(recusa.campo)) {
        // The page has to be in front before the focus is set, since a control on a hidden page
        // cannot take the focus at once. A refusal whose field has no control just shows its
        // message.
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        control->setFocus();
    }
}

// --- Handlers.

void TfrmCadastroAuxiliar::FormShow()
{
    // The template goes first and the editors are loaded from whatever state it leaves the dataset
    // in. Lists must already be filled by now, or their values are not found and they stay blank.
    ui::TfrmTempManut::FormShow();
    loadEditors();
}

void TfrmCadastroAuxiliar::FormClose()
{
    ui::TfrmTempManut::FormClose();
    // A closed window gives up its place here, even if the object itself lives on for a while.
    if (openWindows().value(int(cadastro_)) == this)
        openWindows().remove(int(cadastro_));
}

void TfrmCadastroAuxiliar::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The template's handler may return without having started a new row; then there is nothing to
    // fill in.
    if (registros().State() != db::DatasetState::Insert)
        return;
    {
        // The defaults are set with notices ignored, and the editors are loaded once afterwards
        // instead of after each field.
        Flag filling(loading_);
        NovoRegistroCadastro(registros(), cadastro_, currentCompany());
    }
    loadEditors();
    // When the code is given by the system the user starts at the description. For registers with
    // a typed code the focus is left where the template put it.
    if (!info().chaveDigitada)
        if (QWidget *description = editor(QStringLiteral("DESCRICAO")))
            description->setFocus();
    afterNew();
}

void TfrmCadastroAuxiliar::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (registros().State() != db::DatasetState::Edit)
        return;
    loadEditors();
    if (!info().chaveDigitada)
        if (QWidget *description = editor(QStringLiteral("DESCRICAO")))
            description->setFocus();
    afterAlter();
}

// Checks the row, posts it through the template and writes the audit record, all within one
// transaction. beforeSave() can stop it before anything is touched. The commit is reached when the
// checks accept the row and the post has ended the edit.
void TfrmCadastroAuxiliar::actSalvarExecute()
{
    if (!editing() || !beforeSave())
        return;
    db::Dataset &rows = registros();
    db::Database &db = *rows.database();
    // Has to be read now: after a successful post the dataset is no longer in Edit, and a new row
    // could not be told from an altered one.
    const bool altering = rows.State() == db::DatasetState::Edit;
    const db::TRyApplicationContextUserData user = currentUser();
    Recusa recusa;
    {
        // The code is reserved with the post; a refused save gives it back (the row keeps it).
        db::Transaction tx(db);
        {
            // Preparing the row may set fields in it; the editors are brought up to date once,
            // after the transaction's scope.
            Flag checking(loading_);
            recusa = PreparaGravacao(rows, cadastro_, user.nickname);
            if (recusa.aceita())
                recusa = CamposObrigatorios(rows, cadastro_);
        }
        if (recusa.aceita()) {
            // Taken before the post, while the row is still being edited and its earlier values
            // can be compared with the new ones.
            const ImagensRegistro imagens = imagensAlteracao(rows);
            ui::TfrmTempManut::actSalvarExecute();
            // Leaving the Insert or Edit state is the sign that the post succeeded. If the row is
            // still open, the scope ends without a commit.
            if (!editing()) {
                // An alteration is audited inside the same transaction, so the change and its
                // record are committed together. A new row gets no record here.
                if (altering)
                    GravaAuditoriaCadastro(db, cadastro_, user.name, QStringLiteral("SALVAR"),
                                           imagens);
                tx.commit();
            }
        }
    }
    // Shows what the checks put into the row, whether it was saved or refused. The refusal message
    // follows after the transaction's scope has ended, so the transaction does not stay open while
    // the user reads it.
    loadEditors();
    if (!recusa.aceita()) {
        showRecusa(recusa);
        return;
    }
    if (!editing())
        afterSave();
}

void TfrmCadastroAuxiliar::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    loadEditors();
    afterCancel();
}

// Works in the Browse state alone, so a row being inserted or altered cannot be deleted. The
// register's own check comes before the template's handler and can refuse with a message.
void TfrmCadastroAuxiliar::actExcluirExecute()
{
    db::Dataset &rows = registros();
    if (rows.State() != db::DatasetState::Browse)
        return;
    ImagensRegistro imagens;
    if (!rows.IsEmpty()) {
        const Recusa recusa = VerificaExclusao(rows, cadastro_);
        if (!recusa.aceita()) {
            MensagemSistema(recusa.mensagem, recusa.tipo);
            return;
        }
        // The image must be taken before the deletion, because afterwards the dataset stands on
        // another row or on none.
        app::MontaImagemRegistro(rows, QStringLiteral("VA"), imagens.atual);
    }
    ui::TfrmTempManut::actExcluirExecute();
    // The template reports a completed deletion through its status text. The audit record depends
    // on this exact word, so a change of that text must be made here too.
    if (statusText() == QLatin1String("Excluido"))
        GravaAuditoriaCadastro(*rows.database(), cadastro_, currentUser().name,
                               QStringLiteral("EXCLUIR"), imagens);
    loadEditors();
}

// Returns true when the key is accepted. Searching by a code the system gives takes digits: "7"
// passes and "A" is refused. Typed codes may contain letters, so they are not restricted, and
// neither are the other search options.
bool TfrmCadastroAuxiliar::edtTxtPesquisaKeyPress(QChar key) const
{
    if (!rdbOpc1->isChecked() || info().chaveDigitada)
        return true;
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('\b');
}

void TfrmCadastroAuxiliar::ckbTodosRegistrosClickExecute()
{
    // Here the option is either the code or the description; the abbreviation option falls under
    // the description.
    AbreTodosCadastro(registros(), cadastro_, currentCompany(),
                      rdbOpc1->isChecked() ? OpcaoPesquisa::Codigo : OpcaoPesquisa::Descricao);
}

void TfrmCadastroAuxiliar::Pesquisar()
{
    // The description is the fallback, also when the third option is checked in a register other
    // than the stock sectors.
    OpcaoPesquisa opcao = OpcaoPesquisa::Descricao;
    if (rdbOpc1->isChecked())
        opcao = OpcaoPesquisa::Codigo;
    else if (rdbOpc3->isChecked() && cadastro_ == Cadastro::SetEstoque)
        opcao = OpcaoPesquisa::Abreviacao;
    PesquisaCadastro(registros(), cadastro_, opcao, ckbPorSemelhanca->isChecked(),
                     edtTxtPesquisa->text(), currentCompany());
}

bool TfrmCadastroAuxiliar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Printable characters alone are tested, so Tab, the arrows and Enter reach the box.
        // Returning true swallows the refused key.
        if (watched == edtTxtPesquisa && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !edtTxtPesquisaKeyPress(key->text().at(0)))
            return true;
        // Ctrl+Del clears a list's value.
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (combo && key->key() == Qt::Key_Delete && key->modifiers() & Qt::ControlModifier) {
            // setCurrentIndex() sends no activated(), so the empty choice has to be written by
            // hand. A bound list goes through writeEditor(), which clears the field if the row is
            // being edited.
            combo->setCurrentIndex(-1);
            bool bound = false;
            for (const Binding &b : bindings_) {
                if (b.widget == combo) {
                    bound = true;
                    writeEditor(b);
                }
            }
            if (!bound)
                Q_EMIT combo->activated(-1); // an unbound list writes its field itself
            return true;
        }
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

// --- Goods groups.

TfrmMercadoria::TfrmMercadoria(QWidget *parent)
    : TfrmMercadoria(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The fiscal code has two controls. The number box is bound to COD_FISCAL like the other editors;
// the list of descriptions is not in bindings_, so this class fills it, positions it, writes its
// choice and enables it on its own.
TfrmMercadoria::TfrmMercadoria(db::Database &db, QWidget *parent)
    : TfrmCadastroAuxiliar(Cadastro::Mercadoria, db, parent)
{
    addText("dbeCodigo", "COD_GRUPO", QStringLiteral("Código"));
    addText("dbeDescricao", "DESCRICAO", QStringLiteral("Descrição"), 30, true);
    beginBox("grbAutoPreenchimento", QStringLiteral("Auto Preenchimento dos Produtos"));
    addNumber("dbeIPI", "IPI", QStringLiteral("IPI"), 2);
    addNumber("dbeIVAST", "IVA_ST", QStringLiteral("IVA-ST"), 2);
    addNumber("dbeBaseICMS", "BASEICMS", QStringLiteral("Red. da Base ICMS"), 2);
    addNumber("dbeICMS", "ICMS", QStringLiteral("ICMS"), 2);
    dbeCodFiscal = addNumber("dbeCodFiscal", "COD_FISCAL", QStringLiteral("Cód.Fiscal"), 0);
    dblckDescFiscal = new QComboBox;
    dblckDescFiscal->setObjectName(QStringLiteral("dblckDescFiscal"));
    dblckDescFiscal->installEventFilter(this);
    addWidget(dblckDescFiscal);
    endBox();
    // editingFinished() fires when the box is left or Enter is pressed, so the list moves once for
    // the complete code and not for every digit.
    connect(dbeCodFiscal, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCodFiscalExit(); }); });
    connect(dblckDescFiscal, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckDescFiscalClick(); }); });
    setGridColumns({{QStringLiteral("COD_GRUPO"), QStringLiteral("Código")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    // setEditorsEnabled() does not reach this list because it is not bound. It starts disabled,
    // and editorsLoaded() decides from then on.
    dblckDescFiscal->setEnabled(false);
}

void TfrmMercadoria::fillFiscalList()
{
    db::Dataset &fiscal = dm().adodts_Fiscal;
    // Closed and opened again so that a window shown a second time reads the current rows; the
    // list is emptied for the same reason, or its items would be doubled.
    fiscal.Close();
    fiscal.Open();
    dblckDescFiscal->clear();
    for (fiscal.First(); !fiscal.Eof(); fiscal.Next())
        dblckDescFiscal->addItem(fiscal.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                 fiscal.FieldByName(QStringLiteral("COD_FISCAL")).AsLargeInt());
}

void TfrmMercadoria::FormShow()
{
    // Must come before the base call, which loads the editors and ends in editorsLoaded(), where
    // the row's code is looked up in this list.
    fillFiscalList();
    TfrmCadastroAuxiliar::FormShow();
}

void TfrmMercadoria::FormClose()
{
    TfrmCadastroAuxiliar::FormClose();
    dm().adodts_Fiscal.Close();
}

// Runs at the end of each loadEditors() and places the unbound list on the row's fiscal code. With
// no row, a null code or a code missing from the list, the index is -1 and the list shows nothing.
void TfrmMercadoria::editorsLoaded()
{
    const db::Field *code =
        registros().Active() ? registros().FindField(QStringLiteral("COD_FISCAL")) : nullptr;
    const bool hasRow = registros().Active() &&
                        (registros().State() != db::DatasetState::Browse || !registros().IsEmpty());
    dblckDescFiscal->setCurrentIndex(
        hasRow && code && !code->IsNull() ? dblckDescFiscal->findData(code->AsLargeInt()) : -1);
    // The list is usable only while a row is inserted or altered.
    dblckDescFiscal->setEnabled(registros().State() == db::DatasetState::Insert ||
                                registros().State() == db::DatasetState::Edit);
}

void TfrmMercadoria::dbeCodFiscalExit()
{
    const QString text = dbeCodFiscal->text().trimmed();
    // An empty box leaves the list as it is. Otherwise "12" selects the item whose data is 12, and
    // a code that is not in the list deselects it. The field itself was already written while the
    // user typed.
    if (!text.isEmpty())
        dblckDescFiscal->setCurrentIndex(dblckDescFiscal->findData(text.toLongLong()));
}

void TfrmMercadoria::dblckDescFiscalClick()
{
    // The data is invalid when nothing is selected, as after Ctrl+Del, which sends activated(-1)
    // for this unbound list; the field is then cleared.
    const QVariant code = dblckDescFiscal->currentData();
    db::Dataset &rows = registros();
    if (rows.State() != db::DatasetState::Insert && rows.State() != db::DatasetState::Edit)
        return;
    if (code.isValid())
        rows.FieldByName(QStringLiteral("COD_FISCAL")).SetValue(code);
    else
        rows.FieldByName(QStringLiteral("COD_FISCAL")).Clear();
}

// --- Brands, types, scale sectors.

TfrmMarcas::TfrmMarcas(QWidget *parent)
    : TfrmMarcas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// A plain register: it declares editors and columns and leaves the rest to the base class. The
// code box gets no length limit of its own.
TfrmMarcas::TfrmMarcas(db::Database &db, QWidget *parent)
    : TfrmCadastroAuxiliar(Cadastro::Marcas, db, parent)
{
    addText("dbeCodigo", "COD_MARCAS", QStringLiteral("Código"));
    addText("dbeDescricao", "DESCRICAO", QStringLiteral("Descrição"), 30, true);
    setGridColumns({{QStringLiteral("COD_MARCAS"), QStringLiteral("Código")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
}

TfrmTipos::TfrmTipos(QWidget *parent)
    : TfrmTipos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmTipos::TfrmTipos(db::Database &db, QWidget *parent)
    : TfrmCadastroAuxiliar(Cadastro::Tipos, db, parent)
{
    addText("dbeCodigo", "COD_TIPO", QStringLiteral("Código"));
    addText("dbeDescricao", "DESCRICAO", QStringLiteral("Descrição"), 30, true);
    setGridColumns({{QStringLiteral("COD_TIPO"), QStringLiteral("Código")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
}

TfrmSetorBalanca::TfrmSetorBalanca(QWidget *parent)
    : TfrmSetorBalanca(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmSetorBalanca::TfrmSetorBalanca(db::Database &db, QWidget *parent)
    : TfrmCadastroAuxiliar(Cadastro::SetorBalanca, db, parent)
{
    addText("dbeCodigo", "COD_LOCAL", QStringLiteral("Código"));
    addText("dbeDescricao", "DESCRICAO", QStringLiteral("Descrição"), 40, true);
    addCheck("dbcbHabCaptPeso", "HAB_CAPTPESO_SEPAUT",
             QStringLiteral("Habilita captura de peso na separação automatizada"));
    addCheck("dbcbHabConfPeso", "HAB_CONF_PESO_ABAIXO_PE",
             QStringLiteral("Habilita captura de peso para item com quantidade faturada abaixo "
                            "do P.E"));
    // The second weight option can be edited on the detail page but is not listed here, so the
    // AfterOpen handler hides its column.
    setGridColumns(
        {{QStringLiteral("COD_LOCAL"), QStringLiteral("Código")},
         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
         {QStringLiteral("HAB_CAPTPESO_SEPAUT"), QStringLiteral("Hab.Cap.Peso Sep.Aut.")}});
}

// --- Classes.

TfrmClasses::TfrmClasses(QWidget *parent)
    : TfrmClasses(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmClasses::TfrmClasses(db::Database &db, QWidget *parent)
    : TfrmCadastroAuxiliar(Cadastro::Classes, db, parent)
{
    addText("dbeCodigo", "COD_CLASSES", QStringLiteral("Código"));
    addText("dbeDescricao", "DESCRICAO", QStringLiteral("Descrição"), 30, true);
    addCheck("dbcbImpLista", "IMP_LISTA", QStringLiteral("Imprime lista de preço"));
    addLabel(QStringLiteral(
        "( Habilita os produtos para impressão de lista de preço e envio para AFV )"));
    addCheck("dbcbImpEtiq", "IMP_ETIQ", QStringLiteral("Imprime etiqueta"));
    dbedtPercAcres =
        addNumber("dbedtPercAcres", "PERC_MAX_ACRES", QStringLiteral("Perc. Máx. Acréscimo"), 2);
    // Sends the keys of this box through eventFilter(), where they are limited to those a
    // percentage needs.
    dbedtPercAcres->installEventFilter(this);
    addCheck("dbcbHabFreteUF", "HAB_FRETE_UF", QStringLiteral("Calcula Frete por UF "));
    addNumber("dbeCodAux", "COD_AUX", QStringLiteral("Cód. Aux"), 0);
    setGridColumns({{QStringLiteral("COD_CLASSES"), QStringLiteral("Código")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                    {QStringLiteral("IMP_LISTA"), QStringLiteral("Imp. Lista Preços")},
                    {QStringLiteral("IMP_ETIQ"), QStringLiteral("Imp. Etiqueta")},
                    {QStringLiteral("PERC_MAX_ACRES"), QStringLiteral("Perc.Máx.Acrescimo")},
                    {QStringLiteral("HAB_FRETE_UF"), QStringLiteral("Hab Frete por UF")}});
}

// Accepts digits, the decimal comma and backspace. "12,5" can be typed, while the point and the
// minus sign are refused.
bool TfrmClasses::dbedtPercAcresKeyPress(QChar key)
{
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char(',') ||
           key == QLatin1Char('\b');
}

bool TfrmClasses::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbedtPercAcres && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Keys without a printable character, such as the arrows and Tab, are not tested and go on
        // to the base filter. That filter must still get the events not swallowed here, because it
        // serves the search box and the lists.
        if (!text.isEmpty() && text.at(0).isPrint() && !dbedtPercAcresKeyPress(text.at(0)))
            return true;
    }
    return TfrmCadastroAuxiliar::eventFilter(watched, event);
}

// --- Units.

TfrmUnidades::TfrmUnidades(QWidget *parent)
    : TfrmUnidades(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The two yes/no groups depend on each other and on data outside this row, so each change to them
// is checked at once through fieldEdited() and not at the time of saving.
TfrmUnidades::TfrmUnidades(db::Database &db, QWidget *parent)
    : TfrmCadastroAuxiliar(Cadastro::Unidades, db, parent)
{
    dbeCodigo = addText("dbeCodigo", "COD_UNID", QStringLiteral("Código"), 4, true);
    addText("dbeDescricao", "DESCRICAO", QStringLiteral("Descrição"), 30, true);
    dbrdgVincVasilhame = addYesNo("dbrdgVincVasilhame", "EXIGE_VASILHAME",
                                  QStringLiteral("Exige vinculo vasilhame:"));
    DBRadioGroup2 = addYesNo("DBRadioGroup2", "VASILHAME", QStringLiteral("Vasilhame:"));
    setGridColumns({{QStringLiteral("COD_UNID"), QStringLiteral("Código")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
}

void TfrmUnidades::afterNew()
{
    // Undoes the read-only state left behind by an earlier alteration in the same window; without
    // this the code of a new unit could not be typed.
    dbeCodigo->setReadOnly(false);
}

void TfrmUnidades::afterAlter()
{
    // The code is the key products point to: it is not changed here.
    dbeCodigo->setReadOnly(true);
}

// Called by writeEditor() once the field holds the new value, so the handlers below read the row
// and not the widget.
void TfrmUnidades::fieldEdited(const QString &field)
{
    // Values that the handlers put back themselves are not checked again, which would show a
    // second message.
    if (settingBack_)
        return;
    if (field == QLatin1String("EXIGE_VASILHAME"))
        dbrdgVincVasilhameChange();
    else if (field == QLatin1String("VASILHAME"))
        DBRadioGroup2Change();
}

void TfrmUnidades::dbrdgVincVasilhameChange()
{
    // An empty message means that the two answers go together. Otherwise the one just changed
    // returns to N and the other keeps its value.
    const QString message = mensagemVasilhamesSimultaneos(
        yesNoValue(QStringLiteral("EXIGE_VASILHAME")), yesNoValue(QStringLiteral("VASILHAME")));
    if (message.isEmpty())
        return;
    MensagemSistema(message, QStringLiteral("I"));
    settingBack_ = true;
    setYesNoValue(QStringLiteral("EXIGE_VASILHAME"), QStringLiteral("N"));
    settingBack_ = false;
}

// Applies two rules in turn: the pair of answers must go together, and a unit in use cannot lose
// its mark. The first puts the field back to N, the second back to S.
void TfrmUnidades::DBRadioGroup2Change()
{
    const QString vasilhame = yesNoValue(QStringLiteral("VASILHAME"));
    const QString message =
        mensagemVasilhamesSimultaneos(yesNoValue(QStringLiteral("EXIGE_VASILHAME")), vasilhame);
    if (!message.isEmpty()) {
        MensagemSistema(message, QStringLiteral("I"));
        settingBack_ = true;
        setYesNoValue(QStringLiteral("VASILHAME"), QStringLiteral("N"));
        settingBack_ = false;
        return;
    }
    // The lookup in the database is needed just when the mark is being taken away.
    if (vasilhame != QLatin1String("N"))
        return;
    const db::Field &code = registros().FieldByName(QStringLiteral("COD_UNID"));
    // The code the row had before the edit is preferred, as other records would refer to that one.
    // Where there is no old value, the current one is used.
    const QString unit = (code.OldValue().isNull() ? code.Value() : code.OldValue()).toString();
    if (!VasilhameEmUso(*registros().database(), currentCompany(), unit.trimmed()))
        return;
    MensagemSistema(mensagemVasilhameEmUso(), QStringLiteral("I"));
    settingBack_ = true;
    setYesNoValue(QStringLiteral("VASILHAME"), QStringLiteral("S"));
    settingBack_ = false;
}

// --- Makers.

TfrmFabricantes::TfrmFabricantes(QWidget *parent)
    : TfrmFabricantes(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Both lists are bound like the other editors. The label list has fixed items and is filled here;
// the movement types depend on the company and the user and are filled in FormShow().
TfrmFabricantes::TfrmFabricantes(db::Database &db, QWidget *parent)
    : TfrmCadastroAuxiliar(Cadastro::Fabricantes, db, parent)
{
    addText("dbeCodigo", "COD_FABRIC", QStringLiteral("Código"));
    addText("dbeDescricao", "DESCRICAO", QStringLiteral("Descrição"), 30, true);
    addCheck("dbcbHabCompras", "HAB_PARA_COMPRAS", QStringLiteral("Habilita Compras"));
    addText("dbeCNPJ", "CNPJ", QStringLiteral("CNPJ (Matriz)"), 14);
    beginBox("grbIntegracoes", QStringLiteral("Integrações"));
    addCheck("dbcbAccera", "HAB_PARA_INTG_ACCERA", QStringLiteral("Accera (Unilever)"));
    addCheck("dbcbGenexis", "HAB_PARA_INTG_GENEXIS", QStringLiteral("Genexis"));
    addCheck("dbcbSelmi", "HAB_INT_SELMI", QStringLiteral("Selmi"));
    addCheck("dbcbNeogrid", "HAB_PARA_INTG_NEOGRID", QStringLiteral("Heinz - NeoGrid"));
    endBox();
    addCheck("dbcbPedidoExclusivo", "GERA_PEDIDO_EXCLUSIVO",
             QStringLiteral("Habilita Pedido Fabricante Exclusivo"));
    addNumber("dbePercDescExclusivo", "PERC_DESC_FAB_EXCLUSIVO",
              QStringLiteral("% Desconto Boleto Fabricante Exclusivo (Instrução ao Caixa)"), 2);
    dblckTipoMovExclusivo = addCombo("dblckTipoMovExclusivo", "COD_TIPOMOV_EXCLUSIVO",
                                     QStringLiteral("Tipo de Movimento Fabricante Exclusivo"));
    QComboBox *label = addCombo("dbcbTipoEtiqueta", "TIPO_ETIQUETA_CODEBAR",
                                QStringLiteral("ZodeZev - Etiqueta Customizada"));
    // The number after the caption is what the field stores: choosing the third item writes 2, and
    // a row holding 2 selects that item again on loading.
    label->addItem(QStringLiteral("0 - Nenhuma"), 0);
    label->addItem(QStringLiteral("1 - GS1 128"), 1);
    label->addItem(QStringLiteral("2 - Customizada"), 2);
    label->addItem(QStringLiteral("3 - Caixa ID"), 3);
    setGridColumns(
        {{QStringLiteral("COD_FABRIC"), QStringLiteral("Código")},
         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
         {QStringLiteral("HAB_PARA_COMPRAS"), QStringLiteral("Hab. Compras")},
         {QStringLiteral("HAB_PARA_INTG_ACCERA"), QStringLiteral("Hab. Accera")},
         {QStringLiteral("HAB_PARA_INTG_GENEXIS"), QStringLiteral("Hab. Genexis")},
         {QStringLiteral("HAB_INT_SELMI"), QStringLiteral("Hab. Selmi")},
         // Titled with the captions of their boxes on the detail page, not the column names.
         {QStringLiteral("HAB_PARA_INTG_NEOGRID"), QStringLiteral("Heinz - NeoGrid")},
         {QStringLiteral("GERA_PEDIDO_EXCLUSIVO"),
          QStringLiteral("Habilita Pedido Fabricante Exclusivo")},
         {QStringLiteral("PERC_DESC_FAB_EXCLUSIVO"),
          QStringLiteral("% Desconto Boleto Fabricante Exclusivo (Instrução ao Caixa)")}});
}

void TfrmFabricantes::FormShow()
{
    // The company's active outgoing movement types.
    db::Database &db = dm().Connection();
    const db::TRyApplicationContextUserData user = currentUser();
    app::TiposMovimentoFiltro filter;
    filter.tipo = QStringLiteral("S");
    filter.ativo = QStringLiteral("S");
    db::Dataset &types = dm().adodtsTiposMovimento;
    app::FiltraTiposMovimento(types, app::lookupScope(db, currentCompany(), user.userCode), filter);
    // Emptied first, since the window can be shown more than once. The user sees APELIDO, and
    // COD_TIPO_OP is what goes into the row.
    dblckTipoMovExclusivo->clear();
    for (types.First(); !types.Eof(); types.Next())
        dblckTipoMovExclusivo->addItem(
            types.FieldByName(QStringLiteral("APELIDO")).AsString(),
            types.FieldByName(QStringLiteral("COD_TIPO_OP")).AsLargeInt());
    // Last, because it loads the editors, which need the list's items to find the row's movement
    // type.
    TfrmCadastroAuxiliar::FormShow();
}

// --- Stock sectors.

TfrmSetEstoque::TfrmSetEstoque(QWidget *parent)
    : TfrmSetEstoque(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The branch and sector type lists stay empty here and get their items in FormShow(). The
// abbreviation, at most 3 characters, is also a search option of this register.
TfrmSetEstoque::TfrmSetEstoque(db::Database &db, QWidget *parent)
    : TfrmCadastroAuxiliar(Cadastro::SetEstoque, db, parent)
{
    addText("dbeCodigo", "COD_SET", QStringLiteral("Código"));
    dblckFilial = addCombo("dblckFilial", "COD_FIL", QStringLiteral("Filial"));
    addText("dbeDescricao", "DESCRICAO", QStringLiteral("Descrição"), 40, true);
    addText("dbeAbrev", "SETOR_ABREV", QStringLiteral("Abrev."), 3, true);
    addCheck("dbcbConsSeparacao", "CONS_SEPARACAOCXAPAL",
             QStringLiteral("Considerar na separação por CXA/PAL"));
    addCheck("dbcbHabImpEtiquetas", "HAB_IMP_ETIQUETAS",
             QStringLiteral("Habilita Impressão de Etiquetas"));
    dblckTipoSetor =
        addCombo("dblckTipoSetor", "COD_TIPO_SETORESTOQUE", QStringLiteral("Tipo Setor"));
    setGridColumns({{QStringLiteral("COD_FIL"), QStringLiteral("Cód. Filial")},
                    {QStringLiteral("COD_SET"), QStringLiteral("Código")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                    {QStringLiteral("SETOR_ABREV"), QStringLiteral("Abrev.")},
                    {QStringLiteral("CONS_SEPARACAOCXAPAL"), QStringLiteral("Cons.Sep.Cxa/Pal")}});
}

void TfrmSetEstoque::FormShow()
{
    db::Database &db = dm().Connection();
    dblckFilial->clear();
    // The code is stored as a 64-bit integer, the type loadEditors() falls back to when it looks a
    // value up.
    for (const auto &[code, name] : stock::filiaisRegistroAuxiliar(db, currentCompany()))
        dblckFilial->addItem(name, qlonglong(code));
    dblckTipoSetor->clear();
    db::Dataset &types = dm().adodtsLckTipoSetorEst;
    // A failure to read the sector types is reported and does not stop the window from opening;
    // the list then holds whatever was added before the error. The branches above are outside this
    // protection.
    try {
        types.Close();
        types.Open();
        for (types.First(); !types.Eof(); types.Next())
            dblckTipoSetor->addItem(types.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                    types.FieldByName(QStringLiteral("COD_TIPO")).AsLargeInt());
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro retornar dados cadastrados referente aos Tipos de "
                                       "Setor de Estoque. Msg Orig.: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
    TfrmCadastroAuxiliar::FormShow();
}

void TfrmSetEstoque::FormClose()
{
    TfrmCadastroAuxiliar::FormClose();
    // The lookup dataset is closed after the base handler has finished with the window.
    dm().adodtsLckTipoSetorEst.Close();
}

// --- SIF/SISP classes.

TfrmClassificacaoSIF::TfrmClassificacaoSIF(QWidget *parent)
    : TfrmClassificacaoSIF(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmClassificacaoSIF::TfrmClassificacaoSIF(db::Database &db, QWidget *parent)
    : TfrmCadastroAuxiliar(Cadastro::ClassificacaoSIF, db, parent)
{
    rdbOpc2->setText(QStringLiteral("Classificação"));
    addText("dbeCodigo", "COD_CLASSE_SIF", QStringLiteral("Código"));
    addText("dbeDescricao", "DESCRICAO", QStringLiteral("Descrição"), 40, true);
    addCheck("dbcbAtivo", "ATIVO", QStringLiteral("Ativo"));
    beginBox("grbCadastro", QStringLiteral("Cadastro"));
    // Read-only is separate from enabled: setEditorsEnabled() switches these boxes on with the
    // others during an edit, but they still cannot be typed in. They show who created and last
    // changed the row, and when.
    addText("dbeUsuarioCad", "USUARIO_CAD", QStringLiteral("Usuário"))->setReadOnly(true);
    addText("dbeDataCad", "DATA_CAD", QStringLiteral("Data"))->setReadOnly(true);
    endBox();
    beginBox("grbAlteracao", QStringLiteral("Alteração"));
    addText("dbeUsuarioAlt", "USUARIO_ALT", QStringLiteral("Usuário"))->setReadOnly(true);
    addText("dbeDataAlt", "DATA_ALT", QStringLiteral("Data"))->setReadOnly(true);
    endBox();
    // clicked() is sent for the user's choice, so the option checked in the base constructor does
    // not clear the search box or move the focus.
    connect(rdbOpc1, &QRadioButton::clicked, this, &TfrmClassificacaoSIF::rdbOpc1Click);
    connect(rdbOpc2, &QRadioButton::clicked, this, &TfrmClassificacaoSIF::rdbOpc2Click);
    setGridColumns({{QStringLiteral("COD_CLASSE_SIF"), QStringLiteral("Código")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                    {QStringLiteral("ATIVO"), QStringLiteral("Ativo")}});
}

void TfrmClassificacaoSIF::FormShow()
{
    TfrmCadastroAuxiliar::FormShow();
    // This register shows its complete contents as soon as it opens, without waiting for a search.
    // It calls the handler directly and leaves the check box as it is.
    ckbTodosRegistrosClickExecute();
}

void TfrmClassificacaoSIF::rdbOpc1Click()
{
    // The old text belonged to the other kind of search. A code is then looked for exactly and a
    // description by similarity, which rdbOpc2Click() sets the other way round.
    edtTxtPesquisa->clear();
    ckbPorSemelhanca->setChecked(false);
    edtTxtPesquisa->setFocus();
}

void TfrmClassificacaoSIF::rdbOpc2Click()
{
    edtTxtPesquisa->clear();
    ckbPorSemelhanca->setChecked(true);
    edtTxtPesquisa->setFocus();
}

// Ties the class names, as text, to the window types in the form registry. The keys are plain
// strings, so renaming a class does not rename its key, and a new register window has to be added
// here to be found by name.
void registerSideRegisterWindows()
{
    registerFormClass<TfrmMercadoria>(QStringLiteral("TfrmMercadoria"));
    registerFormClass<TfrmMarcas>(QStringLiteral("TfrmMarcas"));
    registerFormClass<TfrmClasses>(QStringLiteral("TfrmClasses"));
    registerFormClass<TfrmUnidades>(QStringLiteral("TfrmUnidades"));
    registerFormClass<TfrmFabricantes>(QStringLiteral("TfrmFabricantes"));
    registerFormClass<TfrmTipos>(QStringLiteral("TfrmTipos"));
    registerFormClass<TfrmSetorBalanca>(QStringLiteral("TfrmSetorBalanca"));
    registerFormClass<TfrmSetEstoque>(QStringLiteral("TfrmSetEstoque"));
    registerFormClass<TfrmClassificacaoSIF>(QStringLiteral("TfrmClassificacaoSIF"));
}

} // namespace tarvo::catalogue
