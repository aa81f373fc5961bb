/*
 * Maintains one company's result accounts: a search list, a detail page and a page of cost links.
 * The dataset supplies the list and the current record, and the binder joins its fields to the
 * detail controls. Cost link rows are kept in the grid alone while they are edited. On save,
 * contaDosControles gathers controls and grid into one ContaResultado, which is validated and then
 * written by GravaContaResultado, not by posting the dataset. voltaLista then cancels the
 * dataset's pending state and searches again, so the list shows what was stored.
 */
#include "treasury/ui/frm_plano_contas.h"

#include "framework/core/errors.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "treasury/contas_resultado.h"
#include "treasury/menu_tesouraria.h"
#include "treasury/ui/registros_resultado_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// The company is the single positional parameter. The same text opens the dataset in the
// constructor and is the base of each search in PesquisaContas, so a column added for a bound
// control belongs here.
const QString kSelect =
    u"SELECT COD_CONTA, COD_REDUZIDO, DESCRICAO, APELIDO, FLAG_SINTANALIT, NAT_CONTAS,"
    " DT_CADASTRO, EFD, COD_CONTA_EFD, PART_VL_APROP_CUSTO, COD_EMP FROM TS_CONTARESULTADO"
    " WHERE COD_EMP = ?"_s;

} // namespace

TfrmPlanoContas::TfrmPlanoContas(QWidget *parent)
    : TfrmPlanoContas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The order of the steps matters. The binder needs the dataset, montaDetalhe binds its controls
// through the binder, and montaApropriacao ends in atualizaBotoesAprop, which asks the binder
// whether a record is being edited. The form deletes itself on close, so it has to be created with
// new.
TfrmPlanoContas::TfrmPlanoContas(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsPlanoContas(db)
{
    setObjectName(u"frmPlanoContas"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(SistemaTesouraria(), kMenuCadastrosTesouraria, kItemContasResultado);
    rdbOpc1->setText(u"Conta"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->setText(u"Cód. Reduzido"_s);
    rdbOpc4 = AcrescentaOpcao4(*this, u"Apelido"_s);
    rdbOpc1->setChecked(true);
    // Listening to clicked rather than toggled means that a setChecked from code, as above or in
    // voltaLista, starts no search of its own. A toggled handler would also run twice per change,
    // once for the option left and once for the one chosen.
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4})
        connect(opcao, &QRadioButton::clicked, this, [this] {
            PesquisaContas();
            edtTxtPesquisa->setFocus();
        });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { PesquisaContas(); });
    adodtsPlanoContas.setSql(kSelect);
    adodtsPlanoContas.setParams({db::currentCompany()});
    setDataset(&adodtsPlanoContas);
    ckbSYSFechaDataSet->setChecked(true);
    model()->setColumns({{u"COD_CONTA"_s, u"Conta"_s},
                         {u"COD_REDUZIDO"_s, u"Reduzido"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"APELIDO"_s, u"Apelido"_s}});
    binder_ = new ui::DatasetEditorBinder(adodtsPlanoContas, this);
    montaDetalhe();
    montaApropriacao();
    // Points the four inherited actions at this class's methods, which add the locks, defaults,
    // validation and direct writing that this form needs.
    rebindAction(actNovo, &TfrmPlanoContas::actNovoExecute);
    rebindAction(actAlterar, &TfrmPlanoContas::actAlterarExecute);
    rebindAction(actSalvar, &TfrmPlanoContas::actSalvarExecute);
    rebindAction(actExcluir, &TfrmPlanoContas::actExcluirExecute);
    // Moving through the list reloads the links of the account now current. The state test matters
    // because carregaVinculos empties the grid: a scroll notice during an insert or edit would
    // otherwise discard link rows not yet saved.
    adodtsPlanoContas.AfterScroll = [this](db::Dataset &d) {
        if (d.State() == db::DatasetState::Browse)
            carregaVinculos();
    };
}

// The dataset is a member of this class and is destroyed before the base part of the form. The
// base therefore has to let go of it first, or it would keep a pointer to a dead object.
TfrmPlanoContas::~TfrmPlanoContas()
{
    setDataset(nullptr);
}

QString TfrmPlanoContas::Caption()
{
    return u":: Contas de Resultado ::"_s;
}

// Builds the detail page and binds each control to its field. Binding comes last because it needs
// the finished controls, and the two combos must already hold the codes that the fields store.
void TfrmPlanoContas::montaDetalhe()
{
    // A length of 0 sets no limit of its own, as for the date field, which is filled for display.
    const auto edit = [this](const char16_t *nome, int largura, int tamanho) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(QString::fromUtf16(nome));
        e->setMaximumWidth(largura);
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        return e;
    };
    // Thirteen characters is exactly a full five-level code: 1.1.1.01.0001 has nine digits and
    // four dots. The event filter installed next takes over typing in this field, so
    // DigitaCodigoConta shapes the code key by key.
    dbeCodigo = edit(u"dbeCodigo", 160, 13);
    dbeCodigo->installEventFilter(this);
    connect(dbeCodigo, &QLineEdit::editingFinished, this, [this] {
        if (!dbeCodigo->isReadOnly())
            dbeCodigo->setText(NormalizaCodigoConta(dbeCodigo->text()));
    });
    dbchkContEFD = new QCheckBox(u"Conta Contábil Referente a EFD"_s, tbsDetalhe);
    dbchkContEFD->setObjectName(u"dbchkContEFD"_s);
    dbeCodContaEFD = edit(u"dbeCodContaEFD", 300, 60);
    // Warns about a duplicate as soon as the field is left, before any save. A read-only or empty
    // field, or a record not being edited, skips the query. The reduced code typed so far goes
    // along to identify the account being edited; an empty one counts as 0.
    connect(dbeCodContaEFD, &QLineEdit::editingFinished, this, [this] {
        const QString efd = dbeCodContaEFD->text().trimmed();
        if (dbeCodContaEFD->isReadOnly() || efd.isEmpty() || !binder_->editing())
            return;
        if (EfdEmUsoPorOutraConta(*adodtsPlanoContas.database(), efd,
                                  dbeCodReduzido->text().toInt())) {
            MensagemSistema(u"Já existe conta com o código utilizado no campo de conta contábil"
                            " refente à EFD!"_s,
                            u"I"_s);
            dbeCodContaEFD->setFocus();
        }
    });
    dbeApelido = edit(u"dbeApelido", 360, 50);
    dbeDtCadastro = edit(u"dbeDtCadastro", 120, 0);
    dbeDescricao = edit(u"dbeDescricao", 16777215, 250);
    // Nine digits at most keeps the value at 999999999 or below, which fits a 32-bit int, so the
    // toInt calls on this text cannot overflow.
    dbeCodReduzido = edit(u"dbeCodReduzido", 120, 9);
    dbeCodReduzido->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), dbeCodReduzido));
    wwcbbSintAnalit = new QComboBox(tbsDetalhe);
    wwcbbSintAnalit->setObjectName(u"wwcbbSintAnalit"_s);
    wwcbbSintAnalit->addItem(u"1 - Sintético"_s, u"S"_s);
    wwcbbSintAnalit->addItem(u"2 - Analítico"_s, u"A"_s);
    wwcbbNatContas = new QComboBox(tbsDetalhe);
    wwcbbNatContas->setObjectName(u"wwcbbNatContas"_s);
    // The two leading digits become the item's data and are what NAT_CONTAS holds: "04-Contas de
    // Resultado" is stored as "04". A new entry must keep this two-digit prefix.
    for (const char16_t *nat :
         {u"01-Contas de Ativo", u"02-Contas de Passivo", u"03-Patrimônio Líquido",
          u"04-Contas de Resultado", u"05-Contas de Compensação", u"09-Outras"}) {
        const QString texto = QString::fromUtf16(nat);
        wwcbbNatContas->addItem(texto, texto.left(2));
    }
    dbchkValoresApropCusto =
        new QCheckBox(u"Participante nos Valores de Apropriação do Custo"_s, tbsDetalhe);
    dbchkValoresApropCusto->setObjectName(u"dbchkValoresApropCusto"_s);
    auto *colunas = new QHBoxLayout(tbsDetalhe);
    auto *form = new QFormLayout;
    colunas->addLayout(form, 3);
    form->addRow(u"Conta"_s, dbeCodigo);
    form->addRow(u"Cód. Reduzido"_s, dbeCodReduzido);
    form->addRow(u"Descrição"_s, dbeDescricao);
    form->addRow(u"Apelido"_s, dbeApelido);
    form->addRow(u"Sintética / Analítica"_s, wwcbbSintAnalit);
    form->addRow(u"Natureza"_s, wwcbbNatContas);
    form->addRow(QString(), dbchkContEFD);
    form->addRow(u"Conta EFD"_s, dbeCodContaEFD);
    form->addRow(QString(), dbchkValoresApropCusto);
    form->addRow(u"Data Inc/Alt."_s, dbeDtCadastro);
    auto *legenda = new QGroupBox(u"Legenda para Conta"_s, tbsDetalhe);
    auto *linhas = new QFormLayout(legenda);
    const char16_t *niveis[] = {u"1", u"1.1", u"1.1.1", u"1.1.1.01", u"1.1.1.01.0001"};
    // The bound must equal the number of samples in niveis; the label is the index plus one, so
    // index 3 shows "Nível 4:" beside 1.1.1.01.
    for (int i = 0; i < 5; ++i)
        linhas->addRow(u"Nível %1:"_s.arg(i + 1), new QLabel(QString::fromUtf16(niveis[i])));
    colunas->addWidget(legenda, 1, Qt::AlignTop);
    binder_->bindText(dbeCodigo, u"COD_CONTA"_s);
    binder_->bindNumber(dbeCodReduzido, u"COD_REDUZIDO"_s, 0);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindText(dbeApelido, u"APELIDO"_s, true);
    binder_->bindCombo(wwcbbSintAnalit, u"FLAG_SINTANALIT"_s);
    binder_->bindCombo(wwcbbNatContas, u"NAT_CONTAS"_s);
    binder_->bindCheck(dbchkContEFD, u"EFD"_s);
    binder_->bindText(dbeCodContaEFD, u"COD_CONTA_EFD"_s);
    binder_->bindCheck(dbchkValoresApropCusto, u"PART_VL_APROP_CUSTO"_s);
    binder_->bindDisplay(dbeDtCadastro, u"DT_CADASTRO"_s);
    // Both codes start locked and are opened by actNovoExecute alone, because they identify an
    // account that already exists. actAlterarExecute and voltaLista lock them again.
    binder_->setLocked(u"COD_CONTA"_s, true);
    binder_->setLocked(u"COD_REDUZIDO"_s, true);
}

// Builds the cost link page. Columns 0 and 2 carry cell widgets and column 1 a plain item, a
// layout that linhaVinculo, atualizaBotoesAprop and contaDosControles all rely on.
void TfrmPlanoContas::montaApropriacao()
{
    tbsApropriacao = new QWidget;
    tbsApropriacao->setObjectName(u"tbsApropriacao"_s);
    pgcPrincipal->addTab(tbsApropriacao, u"...&Apropriação do custo..."_s);
    auto *layout = new QVBoxLayout(tbsApropriacao);
    dbGridCustoXContasResultado = new QTableWidget(0, 3, tbsApropriacao);
    dbGridCustoXContasResultado->setObjectName(u"dbGridCustoXContasResultado"_s);
    dbGridCustoXContasResultado->setHorizontalHeaderLabels(
        {u"Cód.Custo"_s, u"Apropriação do Custo"_s, u"% Reajuste"_s});
    QHeaderView *cabecalho = dbGridCustoXContasResultado->horizontalHeader();
    cabecalho->setSectionResizeMode(0, QHeaderView::Fixed);
    cabecalho->resizeSection(0, 220);
    cabecalho->setSectionResizeMode(1, QHeaderView::Stretch);
    cabecalho->setSectionResizeMode(2, QHeaderView::Fixed);
    cabecalho->resizeSection(2, 120);
    layout->addWidget(dbGridCustoXContasResultado);
    auto *botoes = new QHBoxLayout;
    // Creates a button and runs the given method through guardedCall on each click. The outer
    // lambda captures by reference and is used just within this method, while the click handler
    // outlives it and so copies this and f.
    const auto botao = [&](const char16_t *nome, const QString &texto, void (TfrmPlanoContas::*f)()) {
        auto *b = new QPushButton(texto, tbsApropriacao);
        b->setObjectName(QString::fromUtf16(nome));
        connect(b, &QPushButton::clicked, this, [this, f] { guardedCall([this, f] { (this->*f)(); }); });
        botoes->addWidget(b);
        return b;
    };
    btnAdicionar = botao(u"btnAdicionar", u"Adicionar"_s, &TfrmPlanoContas::actAdicionarExecute);
    btnEditar = botao(u"btnEditar", u"Editar"_s, &TfrmPlanoContas::actEditarExecute);
    btnRemover = botao(u"btnRemover", u"Remover"_s, &TfrmPlanoContas::ActRemoverExecute);
    btnSalvarAprop = botao(u"btnSalvarAprop", u"Salvar"_s, &TfrmPlanoContas::actSalvarApropExecute);
    botoes->addStretch();
    layout->addLayout(botoes);
    atualizaBotoesAprop();
}

QWidget *TfrmPlanoContas::controlForField(const QString &fieldName) const
{
    return binder_->editor(fieldName);
}

// Takes over typing in the account code while it is writable. Tab, Enter and the left and right
// arrows keep their normal handling; other key presses are consumed here, so the line edit never
// inserts a character itself.
bool TfrmPlanoContas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbeCodigo && event->type() == QEvent::KeyPress && !dbeCodigo->isReadOnly()) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        const int k = tecla->key();
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return ||
            k == Qt::Key_Enter || k == Qt::Key_Left || k == Qt::Key_Right)
            return ui::TfrmTempManut::eventFilter(watched, event);
        // Backspace is passed on as a character so that DigitaCodigoConta can also shorten the
        // code. A key without text, such as Shift or Home, gives a null character and is swallowed
        // with no change.
        const QChar c = k == Qt::Key_Backspace ? QChar(u'\b')
                        : tecla->text().isEmpty() ? QChar()
                                                  : tecla->text().at(0);
        if (!c.isNull()) {
            // setText does not emit textEdited, so the field is written here as well to keep the
            // dataset in step with the control. The cursor then goes to the end, since the code is
            // built from left to right.
            dbeCodigo->setText(DigitaCodigoConta(dbeCodigo->text(), c));
            adodtsPlanoContas.FieldByName(u"COD_CONTA"_s).SetAsString(dbeCodigo->text());
            dbeCodigo->end(false);
        }
        return true;
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

void TfrmPlanoContas::FormShow()
{
    ui::TfrmTempManut::FormShow();
    PesquisaContas();
    carregaVinculos();
}

// Reopens the dataset with the chosen column, the typed text and the two check boxes. The editors
// and the link grid are then refreshed explicitly, since both show the current record and that may
// have changed.
void TfrmPlanoContas::PesquisaContas()
{
    const QString coluna = rdbOpc1->isChecked()   ? u"COD_CONTA"_s
                           : rdbOpc2->isChecked() ? u"DESCRICAO"_s
                           : rdbOpc3->isChecked() ? u"COD_REDUZIDO"_s
                                                  : u"APELIDO"_s;
    AbrePesquisaRegistro(adodtsPlanoContas, db::currentCompany(),
                         {kSelect, coluna, rdbOpc3->isChecked(), edtTxtPesquisa->text(),
                          ckbPorSemelhanca->isChecked(), ckbTodosRegistros->isChecked()});
    binder_->load();
    carregaVinculos();
}

// Appends one row to the link grid: a combo of costs, the description of the chosen cost and the
// percentage. It enables nothing by itself, so callers finish with atualizaBotoesAprop.
void TfrmPlanoContas::linhaVinculo(int codCusto, const QVariant &perc)
{
    db::Database &db = *adodtsPlanoContas.database();
    QTableWidget *g = dbGridCustoXContasResultado;
    const int linha = g->rowCount();
    g->insertRow(linha);
    auto *custo = new QComboBox(g);
    // The blank first item carries cost 0, meaning no cost chosen. A code that is not in the list
    // makes findData return -1, which qMax turns into this blank item; contaDosControles later
    // leaves out rows that stay on it.
    custo->addItem(QString(), 0);
    QSqlQuery q = db.exec(u"SELECT C.COD_CUSTO, A.DESCRICAO FROM CT_CUSTO C LEFT JOIN"
                          " CT_APROPRIACAO_CUSTO A ON A.COD_EMP = C.COD_EMP AND"
                          " A.COD_APROP_CUSTO = C.COD_APROP_CUSTO AND A.COD_EMP = ?"
                          " ORDER BY C.COD_CUSTO"_s,
                          {db::currentCompany()});
    while (q.next())
        custo->addItem(u"%1 - %2"_s.arg(q.value(0).toInt()).arg(q.value(1).toString().trimmed()),
                       q.value(0).toInt());
    custo->setCurrentIndex(qMax(0, custo->findData(codCusto)));
    g->setCellWidget(linha, 0, custo);
    // Takes everything after the first separator: "7 - Frete - Sul" gives "Frete - Sul", and the
    // blank item gives an empty text.
    auto *apropriacao = new QTableWidgetItem(custo->currentText().section(u" - "_s, 1));
    apropriacao->setFlags(Qt::ItemIsEnabled);
    g->setItem(linha, 1, apropriacao);
    // The handler holds the item itself, not a row number, so it still updates the right row after
    // an earlier one is removed.
    connect(custo, &QComboBox::currentIndexChanged, this, [apropriacao, custo] {
        apropriacao->setText(custo->currentText().section(u" - "_s, 1));
    });
    auto *reajuste = new QLineEdit(g);
    reajuste->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"-?[0-9]{0,6}(,[0-9]{0,3})?"_s), reajuste));
    // A null percentage leaves the edit empty, which stays distinct from a stored zero: 2.5 shows
    // as 2,500 and zero as 0,000. The validator above accepts the same decimal comma with up to
    // three decimals.
    if (!perc.isNull())
        reajuste->setText(localeBrasil().toString(perc.toDouble(), 'f', 3));
    g->setCellWidget(linha, 2, reajuste);
}

// Rebuilds the grid from the database, dropping unsaved rows and ending any row editing. The code
// stays 0, and the grid empty, when the dataset is closed, has no record or is inserting, as a new
// account has no stored links yet.
void TfrmPlanoContas::carregaVinculos()
{
    dbGridCustoXContasResultado->setRowCount(0);
    editandoVinculo_ = false;
    const int reduzido = adodtsPlanoContas.Active() && !adodtsPlanoContas.IsEmpty() &&
                                 adodtsPlanoContas.State() != db::DatasetState::Insert
                             ? adodtsPlanoContas.FieldByName(u"COD_REDUZIDO"_s).AsInteger()
                             : 0;
    if (reduzido >= 1) {
        QSqlQuery q = adodtsPlanoContas.database()->exec(
            u"SELECT COD_CUSTO, PERC_REAJUSTE FROM CT_CUSTO_CONTARESULTADO"
            " WHERE COD_CONTARESULT = ?"_s,
            {reduzido});
        while (q.next())
            linhaVinculo(q.value(0).toInt(), q.value(1));
    }
    atualizaBotoesAprop();
}

// Two conditions govern the page: the account must be in edit, and editandoVinculo_ tells whether
// the rows are open. Adding and editing need closed rows, saving needs open ones, and removing
// works in both cases. Call it after any change to either condition or to the rows.
void TfrmPlanoContas::atualizaBotoesAprop()
{
    const bool conta = binder_->editing();
    for (int i = 0; i < dbGridCustoXContasResultado->rowCount(); ++i)
        for (int c : {0, 2})
            if (QWidget *w = dbGridCustoXContasResultado->cellWidget(i, c))
                w->setEnabled(conta && editandoVinculo_);
    btnAdicionar->setEnabled(conta && !editandoVinculo_);
    btnEditar->setEnabled(conta && !editandoVinculo_);
    btnRemover->setEnabled(conta);
    btnSalvarAprop->setEnabled(conta && editandoVinculo_);
}

void TfrmPlanoContas::actAdicionarExecute()
{
    if (editandoVinculo_)
        return;
    // The check receives the number of rows already present; a non-empty answer is the message to
    // show, and no row is added.
    if (const QString r = RecusaVinculoCusto(dbGridCustoXContasResultado->rowCount());
        !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    linhaVinculo(0, {});
    dbGridCustoXContasResultado->setCurrentCell(dbGridCustoXContasResultado->rowCount() - 1, 0);
    editandoVinculo_ = true;
    atualizaBotoesAprop();
}

void TfrmPlanoContas::actEditarExecute()
{
    if (editandoVinculo_ || dbGridCustoXContasResultado->rowCount() == 0)
        return;
    editandoVinculo_ = true;
    atualizaBotoesAprop();
}

// Removes the row from the grid; the database is not touched until the account itself is saved.
// With no current row the index -1 becomes 0, so the first row goes, and on an empty grid 0 < 0
// fails and nothing is removed.
void TfrmPlanoContas::ActRemoverExecute()
{
    const int linha = qMax(0, dbGridCustoXContasResultado->currentRow());
    if (linha < dbGridCustoXContasResultado->rowCount())
        dbGridCustoXContasResultado->removeRow(linha);
    editandoVinculo_ = false;
    atualizaBotoesAprop();
}

// Just closes the rows for editing. Their values stay in the grid and are written with the account
// by actSalvarExecute.
void TfrmPlanoContas::actSalvarApropExecute()
{
    editandoVinculo_ = false;
    atualizaBotoesAprop();
}

// Reads the controls rather than the dataset, so it also picks up text not yet carried to a field.
// The date is today's on each save, not the one displayed.
ContaResultado TfrmPlanoContas::contaDosControles() const
{
    ContaResultado c;
    c.codEmp = db::currentCompany();
    c.codConta = dbeCodigo->text();
    c.codReduzido = dbeCodReduzido->text().toInt();
    c.descricao = dbeDescricao->text();
    c.apelido = dbeApelido->text();
    c.flagSintAnalit = wwcbbSintAnalit->currentData().toString();
    c.natContas = wwcbbNatContas->currentData().toString();
    c.dtCadastro = QDate::currentDate();
    c.efd = dbchkContEFD->isChecked();
    c.codContaEfd = dbeCodContaEFD->text();
    c.partVlApropCusto = dbchkValoresApropCusto->isChecked();
    const QLocale &br = localeBrasil();
    for (int i = 0; i < dbGridCustoXContasResultado->rowCount(); ++i) {
        const auto *custo = qobject_cast<QComboBox *>(dbGridCustoXContasResultado->cellWidget(i, 0));
        const auto *perc = qobject_cast<QLineEdit *>(dbGridCustoXContasResultado->cellWidget(i, 2));
        VinculoCustoConta v{custo ? custo->currentData().toInt() : 0, {}};
        // Empty or unreadable text leaves ok false, so percReajuste keeps its initial empty value
        // instead of becoming 0; "2,500" is read as 2.5.
        bool ok = false;
        const double p = perc ? br.toDouble(perc->text(), &ok) : 0;
        if (ok)
            v.percReajuste = p;
        if (v.codCusto > 0)
            c.vinculos.append(v);
    }
    return c;
}

// Lets the base start the insert and stops if the dataset did not enter that state. The defaults
// go into the fields first and binder_->load() then brings them to the controls; "S" and "01"
// match the data of the first item in each combo.
void TfrmPlanoContas::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (adodtsPlanoContas.State() != db::DatasetState::Insert)
        return;
    db::Dataset &d = adodtsPlanoContas;
    d.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    d.FieldByName(u"FLAG_SINTANALIT"_s).SetAsString(u"S"_s);
    d.FieldByName(u"NAT_CONTAS"_s).SetAsString(u"01"_s);
    d.FieldByName(u"EFD"_s).SetAsString(u"N"_s);
    d.FieldByName(u"PART_VL_APROP_CUSTO"_s).SetAsString(u"S"_s);
    d.FieldByName(u"DT_CADASTRO"_s).SetValue(QDate::currentDate().startOfDay());
    binder_->setLocked(u"COD_CONTA"_s, false);
    binder_->setLocked(u"COD_REDUZIDO"_s, false);
    binder_->load();
    carregaVinculos();
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    dbeCodigo->setFocus();
}

// The locks are set before the base opens the edit, so both codes stay fixed. The EFD account is
// remembered once the edit has really begun, for use by the validation and by the write.
void TfrmPlanoContas::actAlterarExecute()
{
    binder_->setLocked(u"COD_CONTA"_s, true);
    binder_->setLocked(u"COD_REDUZIDO"_s, true);
    ui::TfrmTempManut::actAlterarExecute();
    if (adodtsPlanoContas.State() != db::DatasetState::Edit)
        return;
    efdAnterior_ = dbeCodContaEFD->text().trimmed();
    carregaVinculos();
}

void TfrmPlanoContas::actSalvarExecute()
{
    const db::DatasetState s = adodtsPlanoContas.State();
    if (s != db::DatasetState::Insert && s != db::DatasetState::Edit)
        return;
    const bool nova = s == db::DatasetState::Insert;
    // Normalised again because a save can be started while the cursor is still in the field,
    // before editingFinished has fired.
    dbeCodigo->setText(NormalizaCodigoConta(dbeCodigo->text()));
    const ContaResultado c = contaDosControles();
    db::Database &db = *adodtsPlanoContas.database();
    if (const RecusaContaResultado r = ValidaContaResultado(db, c, nova, efdAnterior_)) {
        MensagemSistema(r.mensagem, u"I"_s);
        // This test depends on the opening words of the validation message, so the two have to be
        // changed together. The field goes back to the EFD account noted when the edit began.
        if (r.mensagem.startsWith(u"Conta já vinculada à cadastro de produto"_s))
            dbeCodContaEFD->setText(efdAnterior_);
        if (r.campo == u"apropriacao"_s) {
            pgcPrincipal->setCurrentWidget(tbsApropriacao);
            btnAdicionar->setFocus();
            return;
        }
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        // The refusal names the field at fault and the focus goes there; a name not listed falls
        // to the description. The casts give the branches one common type, which the conditional
        // operator requires.
        QWidget *foco = r.campo == u"codigo"_s     ? static_cast<QWidget *>(dbeCodigo)
                        : r.campo == u"reduzido"_s ? static_cast<QWidget *>(dbeCodReduzido)
                        : r.campo == u"tipo"_s     ? static_cast<QWidget *>(wwcbbSintAnalit)
                        : r.campo == u"natureza"_s ? static_cast<QWidget *>(wwcbbNatContas)
                        : r.campo == u"efd"_s      ? static_cast<QWidget *>(dbeCodContaEFD)
                                                   : static_cast<QWidget *>(dbeDescricao);
        foco->setFocus();
        return;
    }
    // An error leaves the form in its insert or edit state with the typed values in place, so the
    // user can correct them and save again.
    try {
        GravaContaResultado(db, c, nova, efdAnterior_);
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    voltaLista(c.codReduzido);
    setStatus(u"Gravado"_s);
}

// Works in browse mode on an existing record. The refusal is checked before the question, so the
// user is not asked to confirm a deletion that would be turned down.
void TfrmPlanoContas::actExcluirExecute()
{
    db::Dataset &d = adodtsPlanoContas;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    db::Database &db = *d.database();
    const int reduzido = d.FieldByName(u"COD_REDUZIDO"_s).AsInteger();
    if (const QString r = RecusaExclusaoContaResultado(db, db::currentCompany(), reduzido);
        !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiContaResultado(db, db::currentCompany(), reduzido);
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"I"_s);
        return;
    }
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

// Brings the form back to the list after a save or a deletion. Cancelling loses nothing, since the
// record was already written or deleted directly, and it must come before the new search. A
// reduced code of 57 becomes an exact search for 57 by that column, while 0 keeps the user's
// current search.
void TfrmPlanoContas::voltaLista(int reduzido)
{
    if (adodtsPlanoContas.State() != db::DatasetState::Browse)
        adodtsPlanoContas.Cancel();
    binder_->setLocked(u"COD_CONTA"_s, true);
    binder_->setLocked(u"COD_REDUZIDO"_s, true);
    if (reduzido != 0) {
        rdbOpc3->setChecked(true);
        edtTxtPesquisa->setText(QString::number(reduzido));
        ckbPorSemelhanca->setChecked(false);
    }
    PesquisaContas();
    // The signals are held back so that handlers of the page change do not run while the form is
    // still between edit and browse mode.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    dbGridMain->setEnabled(true);
    SetBrowseMode(true);
    binder_->load();
}

} // namespace tarvo::treasury
