/*
 * Runs a register form around a single dataset, rows_: searches build its SQL, the binder and the
 * date editors show its current row, and the record actions wrap the template's own actions in
 * checks and hooks. A derived constructor hands over its query and options through setConsulta and
 * setOpcoes, which FormShow and Pesquisar build on later. Each listing is filtered by the company
 * column. A save runs verificaGravacao, antesDeGravar, the write and depoisDeGravar in that order.
 * The flag carregando_ keeps row notices and date editors from setting each other off.
 */
#include "commercial/ui/frm_registro_comercial.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/text_collation.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::commercial {

// Refreshes what the binder does not show whenever the row moves, opens or changes state.
class TfrmRegistroComercial::Observer : public db::DatasetObserver {
public:
    explicit Observer(TfrmRegistroComercial &form) : form_(form) {}
    void datasetNotice(db::Dataset &, db::DatasetNotice, int) override
    {
        // A date editor writing to the row, or registroMudou itself, may raise further notices.
        // They stop here, so the refresh does not call itself and the editor in use is not
        // reloaded.
        if (form_.carregando_)
            return;
        form_.carregando_ = true;
        form_.carregaDatas();
        form_.registroMudou();
        form_.carregando_ = false;
    }
    void datasetDestroyed(db::Dataset &) override {}

private:
    TfrmRegistroComercial &form_;
};

TfrmRegistroComercial::TfrmRegistroComercial(db::Database &db, QWidget *parent,
                                             const QString &objectName, const QString &caption,
                                             const QString &table, const QString &system, int menu,
                                             int item)
    : ui::TfrmTempManut(parent), db_(db), rows_(db)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setRoutine(system, menu, item);
    // Set before the derived constructor calls setConsulta, because ordemComoLida looks the order
    // column up in this table.
    rows_.setUpdateTable(table);
    setDataset(&rows_);
    ckbSYSAbreDataSetFormShow->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);

    binder_ = new ui::DatasetEditorBinder(rows_, this);
    // The record's fields scroll when there are more than a 720 px screen has room for.
    auto *rolagem = new QScrollArea(tbsDetalhe);
    rolagem->setObjectName(QStringLiteral("scbDetalhe"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *campos = new QWidget(rolagem);
    campos->setObjectName(QStringLiteral("pnlCampos"));
    form_ = new QFormLayout(campos);
    form_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    rolagem->setWidget(campos);
    auto *pagina = new QVBoxLayout(tbsDetalhe);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->addWidget(rolagem);
    observer_ = std::make_unique<Observer>(*this);
    rows_.addObserver(observer_.get());

    // The SELECT may bring more columns than the list should show. Every field is hidden first,
    // then those named in gridColumns_ come back with their title, matched without regard to case.
    // The hidden ones stay readable for the editors.
    rows_.AfterOpen = [this](db::Dataset &rows) {
        for (int n = 0; n < rows.FieldCount(); ++n) {
            db::Field &field = rows.Fields(n);
            field.SetVisible(false);
            for (const auto &[name, title] : gridColumns_)
                if (name.compare(field.FieldName(), Qt::CaseInsensitive) == 0) {
                    field.SetDisplayLabel(title);
                    field.SetVisible(true);
                }
        }
        // The columns fit their contents once the grid has the new rows.
        QMetaObject::invokeMethod(
            this,
            [this] {
                dbGridMain->resizeColumnsToContents();
                // Each width gets 16 px of air and is then held between 90 and 420: a column of 60
                // px becomes 76 and is raised to 90, one of 200 becomes 216, and one of 500 is cut
                // to 420.
                for (int c = 0; c < dbGridMain->model()->columnCount(); ++c)
                    dbGridMain->setColumnWidth(c, qBound(90, dbGridMain->columnWidth(c) + 16, 420));
            },
            Qt::QueuedConnection);
    };

    // These point to virtual methods, so a call through them reaches the override of a derived
    // form.
    rebindAction(actNovo, &TfrmRegistroComercial::actNovoExecute);
    rebindAction(actAlterar, &TfrmRegistroComercial::actAlterarExecute);
    rebindAction(actSalvar, &TfrmRegistroComercial::actSalvarExecute);
    rebindAction(actCancelar, &TfrmRegistroComercial::actCancelarExecute);
    rebindAction(actExcluir, &TfrmRegistroComercial::actExcluirExecute);
    // Only ticking the box lists everything; clearing it leaves the list as it is. The clicked
    // signal does not fire when code sets the box.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            ui::guarded([this] { listaTodos(); });
    });
    edtTxtPesquisa->installEventFilter(this);
}

TfrmRegistroComercial::~TfrmRegistroComercial()
{
    // Members are destroyed in reverse order of declaration, so observer_ goes before rows_ and
    // must be taken off its list first. The base class outlives rows_, so the template has to let
    // go of the dataset here too.
    rows_.removeObserver(observer_.get());
    rows_.AfterOpen = nullptr;
    setDataset(nullptr);
}

int TfrmRegistroComercial::empresa() const
{
    return db::currentCompany();
}

bool TfrmRegistroComercial::editando() const
{
    return rows_.State() == db::DatasetState::Insert || rows_.State() == db::DatasetState::Edit;
}

void TfrmRegistroComercial::setConsulta(const QString &select, const QString &colunaEmpresa,
                                        const QString &ordemInicial)
{
    select_ = select;
    colunaEmpresa_ = colunaEmpresa;
    ordemInicial_ = ordemInicial;
    // This first text names :EMPRESA and binds no value. FormShow and abre replace it with a
    // positional ? and supply the company.
    rows_.setSql(select_ + QStringLiteral(" WHERE ") + colunaEmpresa_ +
                 QStringLiteral(" = :EMPRESA ORDER BY ") + ordemComoLida(ordemInicial_));
    rows_.setParams({});
}

void TfrmRegistroComercial::setOpcoes(const QList<Opcao> &opcoes)
{
    opcoes_ = opcoes;
    QRadioButton *botoes[] = {rdbOpc1, rdbOpc2, rdbOpc3};
    // There are three buttons, so a fourth option would have none. With two options, as in the
    // promoter register, rdbOpc3 is hidden and the other two take their captions.
    for (int n = 0; n < 3; ++n) {
        botoes[n]->setVisible(n < opcoes.size());
        if (n < opcoes.size())
            botoes[n]->setText(opcoes.at(n).rotulo);
    }
    rdbOpc1->setChecked(true);
}

void TfrmRegistroComercial::setGridColumns(const QList<QPair<QString, QString>> &columns)
{
    gridColumns_ = columns;
}

void TfrmRegistroComercial::abre(const QString &where, const QVariantList &params,
                                 const QString &ordem)
{
    rows_.Close();
    // The condition brings its own leading AND and a ? for each value. An exact search by name in
    // the promoter register gives WHERE COD_EMP = ? AND NOME = ? ORDER BY NOME, plus a collation
    // if the column is text.
    rows_.setSql(select_ + QStringLiteral(" WHERE ") + colunaEmpresa_ + QStringLiteral(" = ?") +
                 where + QStringLiteral(" ORDER BY ") + ordemComoLida(ordem));
    // Values are bound by position, and the company's ? stands first in the text, so its number
    // has to lead the list.
    QVariantList all{empresa()};
    all << params;
    rows_.setParams(all);
    rows_.Open();
}

QString TfrmRegistroComercial::ordemComoLida(const QString &ordem) const
{
    // A search by a text column of the register lists it in the order a person reads it.
    const db::TableDef *tabela = db::findTable(rows_.updateTable());
    // Only the part after the last dot is looked up, so an order of P.NOME searches the table for
    // NOME.
    const QString coluna = ordem.trimmed().section(QLatin1Char('.'), -1);
    const db::ColumnDef *c =
        tabela && !ordem.contains(QLatin1Char(',')) ? tabela->column(coluna) : nullptr;
    // An unknown table or column, a column that is not text, or an order with a comma is returned
    // unchanged. The clause is added at the very end, so in a list of columns it would reach only
    // the last one.
    if (!c || c->kind != db::ColumnKind::Text)
        return ordem;
    return ordem + db::textCollationClause(db_.engine());
}

void TfrmRegistroComercial::FormShow()
{
    // The list shows the current company's rows only.
    if (!rows_.Active() && !select_.isEmpty()) {
        // Done before the template's FormShow, so that whatever it opens is already limited to the
        // company. A list that is open by now keeps its own query.
        rows_.setSql(select_ + QStringLiteral(" WHERE ") + colunaEmpresa_ +
                     QStringLiteral(" = ? ORDER BY ") + ordemComoLida(ordemInicial_));
        rows_.setParams({empresa()});
    }
    ui::TfrmTempManut::FormShow();
    binder_->load();
    binder_->updateEditable();
}

void TfrmRegistroComercial::listaTodos()
{
    abre(QString(), {}, ordemInicial_);
}

void TfrmRegistroComercial::Pesquisar()
{
    int n = 0;
    if (rdbOpc2->isChecked())
        n = 1;
    else if (rdbOpc3->isChecked())
        n = 2;
    // The chosen button has no option behind it, for instance when setOpcoes was never called: the
    // list stays untouched.
    if (n >= opcoes_.size())
        return;
    const Opcao &opcao = opcoes_.at(n);
    QString texto = edtTxtPesquisa->text();
    if (aparaPesquisa_)
        texto = texto.trimmed();
    if (ckbPorSemelhanca->isChecked()) {
        // This branch comes before the numeric one, so a code option is also searched as text
        // while the box is ticked; the CAST makes that possible. Both sides are in upper case, so
        // the case typed does not matter.
        abre(QStringLiteral(" AND UPPER(CAST(") + opcao.coluna +
                 QStringLiteral(" AS VARCHAR(200)))") + db::likeOperator(),
             {db::likeContains(texto.toUpper())}, opcao.ordem);
    } else if (opcao.numerica) {
        bool ok = false;
        // Text that is not a whole number, such as "12a" or an empty line, is searched as -1,
        // which finds nothing as long as no code is negative. " 15 " is trimmed and searched as
        // 15.
        const qlonglong codigo = texto.trimmed().toLongLong(&ok);
        abre(QStringLiteral(" AND ") + opcao.coluna + QStringLiteral(" = ?"),
             {ok ? QVariant(codigo) : QVariant(-1)}, opcao.ordem);
    } else {
        abre(QStringLiteral(" AND ") + opcao.coluna + QStringLiteral(" = ?"), {texto}, opcao.ordem);
    }
}

bool TfrmRegistroComercial::edtTxtPesquisaKeyPress(QChar key) const
{
    // The same mapping from button to option as in Pesquisar; the two must stay in step.
    int n = rdbOpc2->isChecked() ? 1 : (rdbOpc3->isChecked() ? 2 : 0);
    if (n >= opcoes_.size() || !opcoes_.at(n).numerica)
        return true;
    return key.isDigit() || key == QLatin1Char('\b');
}

bool TfrmRegistroComercial::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTxtPesquisa && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Returning true swallows the key. Arrows, Enter and shortcuts carry no printable
        // character and pass through, so pasted text is not checked here; an exact search by code
        // deals with it in Pesquisar.
        if (!text.isEmpty() && text.at(0).isPrint() && !edtTxtPesquisaKeyPress(text.at(0)))
            return true;
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

// --- Editors.

void TfrmRegistroComercial::addRow(const QString &label, QWidget *widget)
{
    widget->setParent(tbsDetalhe);
    form_->addRow(label, widget);
}

void TfrmRegistroComercial::addSection(const QString &title)
{
    auto *label = new QLabel(title, tbsDetalhe);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    form_->addRow(label);
}

QCheckBox *TfrmRegistroComercial::addCheck(const char *name, const char *field,
                                           const QString &caption)
{
    auto *box = new QCheckBox(caption, tbsDetalhe);
    box->setObjectName(QLatin1String(name));
    form_->addRow(QString(), box);
    binder_->bindCheck(box, QString::fromUtf8(field));
    return box;
}

QLineEdit *TfrmRegistroComercial::addText(const char *name, const char *field, const QString &label,
                                          int maxLength, bool upper)
{
    auto *edit = new QLineEdit(tbsDetalhe);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
        // About two thirds of an M per character, counting at most 60: with a length of 80 and an
        // M of 12 px this gives 60 * 12 * 2 / 3 = 480 px. A length of 0 sets neither limit nor
        // width.
        edit->setMinimumWidth(qMin(maxLength, 60) * edit->fontMetrics().horizontalAdvance(u'M') *
                              2 / 3);
    }
    addRow(label, edit);
    binder_->bindText(edit, QString::fromUtf8(field), upper);
    return edit;
}

QLineEdit *TfrmRegistroComercial::addNumber(const char *name, const char *field,
                                            const QString &label, int decimals)
{
    auto *edit = new QLineEdit(tbsDetalhe);
    edit->setObjectName(QLatin1String(name));
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumWidth(100);
    addRow(label, edit);
    binder_->bindNumber(edit, QString::fromUtf8(field), decimals);
    return edit;
}

QLineEdit *TfrmRegistroComercial::addDisplay(const char *name, const char *field,
                                             const QString &label)
{
    auto *edit = new QLineEdit(tbsDetalhe);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(100);
    addRow(label, edit);
    binder_->bindDisplay(edit, QString::fromUtf8(field));
    return edit;
}

void TfrmRegistroComercial::fillCombo(QComboBox *combo,
                                      const QList<QPair<QVariant, QString>> &items)
{
    // The selection is kept by value, not by position: with 2 chosen, a refill with 2 and 4
    // selects the first item. If the value is gone, or nothing was chosen, the combo ends with no
    // selection instead of the first item, which Qt would pick while adding.
    const QVariant atual = combo->currentData();
    combo->clear();
    for (const auto &[value, text] : items)
        combo->addItem(text, value);
    combo->setCurrentIndex(atual.isValid() ? combo->findData(atual) : -1);
}

QComboBox *TfrmRegistroComercial::addCombo(const char *name, const char *field,
                                           const QString &label,
                                           const QList<QPair<QVariant, QString>> &items)
{
    auto *combo = new QComboBox(tbsDetalhe);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(220);
    fillCombo(combo, items);
    addRow(label, combo);
    binder_->bindCombo(combo, QString::fromUtf8(field));
    return combo;
}

QDateEdit *TfrmRegistroComercial::addDate(const char *name, const char *field, const QString &label)
{
    auto *edit = new QDateEdit(tbsDetalhe);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    // A QDateEdit cannot be empty, so its minimum date stands for null: Qt shows the special text,
    // a blank, in its place. Choosing 01/01/1900 therefore clears the field.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setMinimumDate(QDate(1900, 1, 1));
    addRow(label, edit);
    const QString fieldName = QString::fromUtf8(field);
    datas_.append({edit, fieldName});
    connect(edit, &QDateEdit::dateChanged, this, [this, edit, fieldName](const QDate &date) {
        // Setting the date from code also emits dateChanged. The flag stops a value the observer
        // is loading from being written back, and outside insert or edit no row is open for
        // writing.
        if (carregando_ || !editando())
            return;
        carregando_ = true;
        if (date == edit->minimumDate())
            rows_.FieldByName(fieldName).Clear();
        else
            rows_.FieldByName(fieldName).SetValue(date);
        carregando_ = false;
    });
    return edit;
}

void TfrmRegistroComercial::carregaDatas()
{
    // A row being inserted counts even when the list itself is empty. With no row, or with a null
    // or unreadable value, the editor falls back to its minimum date and looks blank.
    const bool temLinha = rows_.Active() && (editando() || !rows_.IsEmpty());
    for (const auto &[edit, field] : datas_) {
        const db::Field *f = temLinha ? rows_.FindField(field) : nullptr;
        const QDate date = f && !f->IsNull() ? db::toDate(f->Value()) : QDate();
        edit->setDate(date.isValid() ? date : edit->minimumDate());
        edit->setEnabled(editando());
    }
}

QWidget *TfrmRegistroComercial::editor(const QString &field) const
{
    // The binder does not know the date editors, so they are looked up separately in datas_.
    if (QWidget *w = binder_->editor(field))
        return w;
    for (const auto &[edit, name] : datas_)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return edit;
    return nullptr;
}

QWidget *TfrmRegistroComercial::controlForField(const QString &fieldName) const
{
    if (QWidget *w = editor(fieldName))
        return w;
    return ui::TfrmTempManut::controlForField(fieldName);
}

void TfrmRegistroComercial::mostraRecusa(const Recusa &recusa)
{
    MensagemSistema(recusa.mensagem, recusa.tipo);
    // The detail page is brought forward first, because a control on a hidden tab cannot show the
    // focus. A refusal with no field, or with one that has no control, only shows its message.
    if (QWidget *control = recusa.campo.isEmpty() ? nullptr : controlForField(recusa.campo)) {
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        control->setFocus();
    }
}

// --- Record actions.

void TfrmRegistroComercial::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The template did not start an insert, so there is no new row to fill.
    if (rows_.State() != db::DatasetState::Insert)
        return;
    // The company is set before novoRegistro, so the hook can rely on it, and the editors are
    // loaded after the hook, so they show its defaults.
    rows_.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    novoRegistro();
    binder_->load();
    binder_->updateEditable();
    carregaDatas();
    registroMudou();
}

void TfrmRegistroComercial::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    binder_->updateEditable();
    carregaDatas();
    registroMudou();
}

void TfrmRegistroComercial::actSalvarExecute()
{
    if (!editando())
        return;
    // The checks run before the hooks and the write, so a refusal leaves the row in edit exactly
    // as typed.
    const Recusa recusa = verificaGravacao();
    if (!recusa.aceita()) {
        mostraRecusa(recusa);
        return;
    }
    // Both the state and the image are taken before the write, since a successful post ends the
    // insert state that the hooks need to know about.
    const bool inserindo = rows_.State() == db::DatasetState::Insert;
    const std::shared_ptr<const db::Dataset::Image> imagem = rows_.TakeImage();
    // The code and the audit go with the row: the template's write runs them in its
    // transaction, before and after the post.
    rows_.BeforePost = [this, inserindo](db::Dataset &) { antesDeGravar(inserindo); };
    rows_.AfterPost = [this, inserindo](db::Dataset &) { depoisDeGravar(inserindo); };
    try {
        ui::TfrmTempManut::actSalvarExecute();
    } catch (...) {
        // The hooks are removed on failure as well as on success. Left in place, a later post of
        // the dataset would run them again with this save's inserindo.
        rows_.BeforePost = nullptr;
        rows_.AfterPost = nullptr;
        // Nothing was written: the user's values stay in the row being edited.
        if (!rows_.Active())
            rows_.Open();
        // The image can only go back into an open dataset, hence the reopening above. It dates
        // from before antesDeGravar, so a code given during the failed save is not part of it.
        rows_.RestoreImage(*imagem);
        binder_->load();
        binder_->updateEditable();
        carregaDatas();
        throw;
    }
    rows_.BeforePost = nullptr;
    rows_.AfterPost = nullptr;
    binder_->load();
    binder_->updateEditable();
    carregaDatas();
    registroMudou();
}

void TfrmRegistroComercial::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    binder_->load();
    binder_->updateEditable();
    carregaDatas();
    registroMudou();
}

void TfrmRegistroComercial::actExcluirExecute()
{
    // During an insert or an edit, a delete does nothing.
    if (rows_.State() != db::DatasetState::Browse)
        return;
    if (rows_.Active() && !rows_.IsEmpty()) {
        const Recusa recusa = verificaExclusao();
        if (!recusa.aceita()) {
            mostraRecusa(recusa);
            return;
        }
        // This runs before the template's action, so an override cannot take for granted that the
        // row will really be deleted.
        antesDeExcluir();
    }
    // The audit goes with the delete, in the template's transaction.
    rows_.BeforeDelete = [this](db::Dataset &) { aoExcluir(); };
    try {
        ui::TfrmTempManut::actExcluirExecute();
    } catch (...) {
        // Removed on both ways out, so that aoExcluir does not stay attached for a later delete.
        rows_.BeforeDelete = nullptr;
        throw;
    }
    rows_.BeforeDelete = nullptr;
    binder_->load();
    binder_->updateEditable();
    carregaDatas();
    registroMudou();
}

} // namespace tarvo::commercial
