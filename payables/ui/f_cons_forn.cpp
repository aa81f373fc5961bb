/*
 * Runs a modal supplier search that works on a dataset in one of two ways. With a database it
 * rebuilds and reopens its own query on each edit; with a caller's dataset it swaps in a row
 * filter and must put the earlier one back on closing. Either way the dataset's current row is the
 * choice, and the grid, the arrow keys and the clicks all move that row through the model. Closing
 * records in a shared flag whether a row was there, then undoes the filter.
 */
#include "payables/ui/f_cons_forn.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/ui/child_signals.h"
#include "payables/ui/frm_pesq_titulo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// One flag serves the whole process, so a later lookup overwrites the answer of an earlier one;
// read it before opening another.
bool &escolhido()
{
    static bool value = false;
    return value;
}

// Called from the initializer of suppliers_, which can then refer to the new dataset. This relies
// on own_ being declared before suppliers_: declared after it, own_ would be initialized later,
// when the reference is already bound.
db::Dataset &proprio(std::unique_ptr<db::Dataset> &own, db::Database &db)
{
    own = std::make_unique<db::Dataset>(db);
    return *own;
}

} // namespace

TF_consForn::TF_consForn(db::Dataset &suppliers, QWidget *parent)
    : QDialog(parent), suppliers_(suppliers)
{
    if (!suppliers_.Active())
        suppliers_.Open();
    // On an empty list the code stays an invalid QVariant, and encerraFiltro() then skips the
    // Locate().
    if (!suppliers_.IsEmpty())
        codigoInicial_ = suppliers_.FieldByName(u"COD_FORN"_s).Value();
    monta();
}

TF_consForn::TF_consForn(db::Database &db, int company, QWidget *parent)
    : QDialog(parent), suppliers_(proprio(own_, db)), db_(&db), company_(company)
{
    // Empty until the first key: nothing is listed before the user says what.
    suppliers_.setSql(u"SELECT COD_FORN, FANTASIA, RAZAO_SOCIAL, CNPJ FROM TFORNECEDOR"
                      " WHERE 1 = 0"_s);
    RotulaColunas(suppliers_, {{u"COD_FORN"_s, u"Código"_s},
                               {u"FANTASIA"_s, u"Nome Fantasia"_s},
                               {u"RAZAO_SOCIAL"_s, u"Razão Social"_s},
                               {u"CNPJ"_s, u"CNPJ"_s}});
    // Opening the query with no rows still gives the model its columns, which monta() reads to
    // decide what the grid shows.
    suppliers_.Open();
    monta();
}

TF_consForn::~TF_consForn()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // A lookup dropped without closing still gives the caller its whole list back.
    encerraFiltro(suppliers_.Active() && !suppliers_.IsEmpty());
}

// Shared by both constructors and run last, because the model and the column loop need the dataset
// already open.
void TF_consForn::monta()
{
    setObjectName(u"F_consForn"_s);
    setWindowTitle(Caption());
    setModal(true);

    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    edtPesquisa->installEventFilter(this);
    rbFantasia = new QRadioButton(u"Nome Fantasia"_s, this);
    rbFantasia->setObjectName(u"rbFantasia"_s);
    rbFantasia->setChecked(true);
    rbRazaoSocial = new QRadioButton(u"Razão Social"_s, this);
    rbRazaoSocial->setObjectName(u"rbRazaoSocial"_s);
    rbCnpj = new QRadioButton(u"CNPJ"_s, this);
    rbCnpj->setObjectName(u"rbCnpj"_s);
    rbCodigo = new QRadioButton(u"Código"_s, this);
    rbCodigo->setObjectName(u"rbCodigo"_s);
    chkSemelhanca = new QCheckBox(u"Por semelhança"_s, this);
    chkSemelhanca->setObjectName(u"chkSemelhanca"_s);
    chkSemelhanca->setChecked(true);

    model_ = new db::DatasetModel(&suppliers_, this);
    model_->setReadOnly(true);
    grdFornecedores = new QTableView(this);
    grdFornecedores->setObjectName(u"grdFornecedores"_s);
    grdFornecedores->setModel(model_);
    grdFornecedores->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFornecedores->setSelectionMode(QAbstractItemView::SingleSelection);
    grdFornecedores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFornecedores->verticalHeader()->hide();
    grdFornecedores->installEventFilter(this);
    // Only the code and the names; the register's other columns stay out of the lookup.
    for (int c = 0; c < model_->columnCount(); ++c) {
        // A column without a field gets an empty name, which is not in the list, so it is hidden
        // too.
        const QString name = model_->fieldAt(c) ? model_->fieldAt(c)->FieldName() : QString();
        grdFornecedores->setColumnHidden(
            c, !QStringList{u"COD_FORN"_s, u"FANTASIA"_s, u"RAZAO_SOCIAL"_s, u"CNPJ"_s}.contains(
                   name, Qt::CaseInsensitive));
    }

    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    // Selects in the grid the row the dataset stands on. A negative row means there is no current
    // record, and selectRow() is then skipped.
    auto follow = [this](int row) {
        if (row >= 0)
            grdFornecedores->selectRow(row);
    };
    connect(model_, &db::DatasetModel::currentRowChanged, this, follow);
    // A click only moves the model's current row; the selection follows through the connection
    // above, so the grid and the dataset keep to one record.
    connect(grdFornecedores, &QTableView::clicked, this,
            [this](const QModelIndex &index) { model_->setCurrentRow(index.row()); });
    // textEdited comes from the user's typing and not from setText(), so filling the box from code
    // starts no search.
    connect(edtPesquisa, &QLineEdit::textEdited, this, &TF_consForn::Pesquisa);

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"Pesquisar:"_s, this));
    search->addWidget(edtPesquisa, 1);
    search->addWidget(chkSemelhanca);
    auto *kinds = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{rbFantasia, rbRazaoSocial, rbCnpj, rbCodigo})
        kinds->addWidget(w);
    kinds->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kinds);
    layout->addLayout(search);
    layout->addWidget(grdFornecedores);
    layout->addLayout(buttons);
    resize(620, 400);
    // The row current at opening was set before the connections existed, so it is selected by
    // hand.
    follow(model_->currentRow());
}

QString TF_consForn::Caption()
{
    return u":: Consulta Fornecedor ::"_s;
}

bool TF_consForn::FornecedorEscolhido()
{
    return escolhido();
}

// When a filtered search finds nothing, closing returns to the supplier current at the start, and
// this then gives that supplier's code. FornecedorEscolhido() is what tells that case from a real
// choice.
int TF_consForn::CodigoEscolhido() const
{
    if (!suppliers_.Active() || suppliers_.IsEmpty())
        return 0;
    return suppliers_.FieldByName(u"COD_FORN"_s).AsInteger();
}

void TF_consForn::Pesquisa(const QString &text)
{
    // Cleared before the empty-text test, so emptying the box also withdraws an earlier choice
    // until done() decides again.
    escolhido() = false;
    const QString key = text.trimmed();
    // With blank text the list stays as the last search left it.
    if (key.isEmpty())
        return;
    if (db_)
        procura(key);
    else
        filtra(key);
}

void TF_consForn::filtra(const QString &text)
{
    // The caller's filter is saved on the first search only. Saving it again would store this
    // dialog's own filter as the earlier one, and that filter would then call itself without end.
    if (!filtrando_) {
        filtroAnterior_ = suppliers_.OnFilterRecord;
        filtradoAnterior_ = suppliers_.Filtered();
        filtrando_ = true;
    }
    const bool semelhanca = chkSemelhanca->isChecked();
    const QString coluna = rbRazaoSocial->isChecked() ? u"RAZAO_SOCIAL"_s
                           : rbCnpj->isChecked()      ? u"CNPJ"_s
                           : rbCodigo->isChecked()    ? u"COD_FORN"_s
                                                      : u"FANTASIA"_s;
    const bool nome = coluna == u"FANTASIA"_s || coluna == u"RAZAO_SOCIAL"_s;
    const QString chave = text.toUpper();
    // A row passes when the caller's filter, if it was on, accepts it, the supplier is active and
    // the column matches. The lambda holds this, so it must be taken off the dataset before the
    // dialog is gone.
    suppliers_.OnFilterRecord = [this, semelhanca, coluna, nome, chave](db::Dataset &d) {
        if (filtradoAnterior_ && filtroAnterior_ && !filtroAnterior_(d))
            return false;
        // A dataset without an ATIVO column is not restricted; where the column exists, only "S"
        // passes.
        if (const db::Field *ativo = d.FindField(u"ATIVO"_s);
            ativo && ativo->AsString().trimmed() != u"S"_s)
            return false;
        const db::Field *f = d.FindField(coluna);
        if (!f || f->IsNull())
            return false;
        const QString valor = f->AsString().trimmed().toUpper();
        if (semelhanca)
            return valor.contains(chave);
        // With key "MAR", containment accepts "CASA MAR" and "MARTE", while the prefix test
        // accepts only "MARTE". A code or CNPJ must be equal here: "12" does not bring 120.
        return nome ? valor.startsWith(chave) : valor == chave;
    };
    suppliers_.SetFiltered(true);
    suppliers_.Refilter();
    // The first match becomes current, so Enter right after typing chooses it.
    suppliers_.First();
}

// Puts the caller's filter back and returns to the chosen supplier, or to the initial one. It does
// nothing unless filtra() ran, so a database search is unaffected and the destructor's call after
// done() is harmless.
void TF_consForn::encerraFiltro(bool escolheu)
{
    if (!filtrando_)
        return;
    // Read before the filter changes, since afterwards the current row may be another one.
    const QVariant codigo =
        escolheu ? suppliers_.FieldByName(u"COD_FORN"_s).Value() : codigoInicial_;
    suppliers_.OnFilterRecord = filtroAnterior_;
    suppliers_.SetFiltered(filtradoAnterior_);
    suppliers_.Refilter();
    filtrando_ = false;
    if (codigo.isValid() && !codigo.isNull())
        suppliers_.Locate(u"COD_FORN"_s, codigo);
}

// Only the column name is concatenated into the SQL, and it comes from the fixed names below; the
// typed text travels as a parameter. The parameters must be added in the order of their markers,
// the company first.
void TF_consForn::procura(const QString &text)
{
    const bool semelhanca = chkSemelhanca->isChecked();
    const QString coluna = rbRazaoSocial->isChecked() ? u"RAZAO_SOCIAL"_s
                           : rbCnpj->isChecked()      ? u"CNPJ"_s
                           : rbCodigo->isChecked()    ? u"COD_FORN"_s
                                                      : u"FANTASIA"_s;
    QString sql = u"SELECT COD_FORN, FANTASIA, RAZAO_SOCIAL, CNPJ FROM TFORNECEDOR WHERE"
                  " COD_EMP = ? AND ATIVO = 'S' AND "_s;
    QVariantList params{company_};
    if (coluna == u"COD_FORN"_s) {
        bool numero = false;
        const int codigo = text.toInt(&numero);
        if (!numero) {
            sql += u"1 = 0"_s; // a code is digits only
        } else if (semelhanca) {
            sql += u"CAST(COD_FORN AS VARCHAR(12))"_s + db::likeOperator();
            // The number is written again from its integer value, so "012" searches for codes
            // containing "12".
            params << db::likeContains(QString::number(codigo));
        } else {
            sql += u"COD_FORN = ?"_s;
            params << codigo;
        }
    } else if (coluna == u"CNPJ"_s && !semelhanca) {
        sql += u"CNPJ = ?"_s;
        params << text;
    } else {
        // Reached by both name columns, and by CNPJ when searching by containment. Column and text
        // are both upper-cased, so case does not matter.
        sql += u"UPPER("_s + coluna + u")"_s + db::likeOperator();
        params << (semelhanca || coluna == u"CNPJ"_s ? db::likeContains(text.toUpper())
                                                     : db::likeStartsWith(text.toUpper()));
    }
    suppliers_.Close();
    suppliers_.setSql(sql + u" ORDER BY "_s + coluna);
    suppliers_.setParams(params);
    suppliers_.Open();
    // Reopening lays the columns out again, so their order has to be set after each search.
    ordenaColunas();
}

void TF_consForn::ordenaColunas()
{
    if (TipoExibicao != 1)
        return;
    // The company name before the trade name (a reopened list lays its columns out anew).
    QHeaderView *h = grdFornecedores->horizontalHeader();
    const int razao = model_->columnOf(u"RAZAO_SOCIAL"_s);
    const int fantasia = model_->columnOf(u"FANTASIA"_s);
    // Moves the column only while it stands to the right of the trade name, so repeated calls
    // leave the order alone.
    if (razao >= 0 && fantasia >= 0 && h->visualIndex(razao) > h->visualIndex(fantasia))
        h->moveSection(h->visualIndex(razao), h->visualIndex(fantasia));
}

void TF_consForn::showEvent(QShowEvent *event)
{
    // TipoExibicao is a public field that the caller sets after construction, so it can only be
    // applied when the dialog is shown.
    if (TipoExibicao == 1)
        rbRazaoSocial->setChecked(true);
    ordenaColunas();
    edtPesquisa->setFocus();
    QDialog::showEvent(event);
}

// QDialog sends both accept() and reject() through here, so Esc keeps the current supplier just as
// Enter does.
void TF_consForn::done(int result)
{
    // Decided while the filter is still on: once it is off, a search that found nothing would see
    // the whole list and count as a choice.
    escolhido() = suppliers_.Active() && !suppliers_.IsEmpty();
    encerraFiltro(escolhido());
    QDialog::done(result);
}

bool TF_consForn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // The search box keeps the focus while the arrows move the dataset, so typing can go on
        // between moves.
        if (watched == edtPesquisa && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            if (key == Qt::Key_Down)
                suppliers_.Next();
            else
                suppliers_.Prior();
            return true;
        }
        if ((watched == grdFornecedores || watched == edtPesquisa) && enter) {
            // The key is consumed, so the dialog does not also handle Enter through a default
            // button.
            accept();
            return true;
        }
        if (watched == grdFornecedores && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            // Moving the model's row, not the view's, keeps the dataset on the selected line. At
            // the first or last row the key is swallowed with no move.
            const int row = model_->currentRow() + (key == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < model_->rowCount())
                model_->setCurrentRow(row);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::payables
