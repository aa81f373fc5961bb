/*
 * Edits the cost formations of the current company, with the saved ones listed on the left and one
 * of them open on the right. Opening a row reads its appropriation and accounts from the database
 * into the editor, where changes stay in the grid until they are saved. Saving gathers the editor
 * into one FormacaoCusto, has it validated, writes it, then reloads the list and opens the saved
 * formation again. codCusto_ tells the two cases apart, empty for a new formation and set for an
 * existing one, while preenchendo_ keeps the grid's change signal quiet when the code itself fills
 * cells.
 */
#include "reports/ui/frm_custo.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmCusto::TfrmCusto(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmCusto"_s);
    setWindowTitle(u":: Formação de Custos ::"_s);
    // The window deletes itself when closed, so it must be created with new and no pointer to it
    // may be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::registraInstanciaUnica(u"TfrmCusto"_s, this);
    setMinimumSize(900, 480);
    auto *layout = new QHBoxLayout(this);
    auto *lista = new QVBoxLayout;
    dbGridMain = new QTableWidget(0, 2, this);
    dbGridMain->setObjectName(u"dbGridMain"_s);
    dbGridMain->setHorizontalHeaderLabels({u"Código Custo"_s, u"Apropriação Custo"_s});
    dbGridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGridMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGridMain->horizontalHeader()->setStretchLastSection(true);
    lista->addWidget(dbGridMain, 1);
    auto *acoes = new QHBoxLayout;
    btnNovo = new QPushButton(u"Novo"_s, this);
    btnNovo->setObjectName(u"btnNovo"_s);
    btnExcluir = new QPushButton(u"Excluir"_s, this);
    btnExcluir->setObjectName(u"btnExcluir"_s);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setObjectName(u"btnFechar"_s);
    acoes->addWidget(btnNovo);
    acoes->addWidget(btnExcluir);
    acoes->addStretch(1);
    acoes->addWidget(fechar);
    lista->addLayout(acoes);
    layout->addLayout(lista, 2);

    auto *registro = new QGroupBox(u"Formação"_s, this);
    auto *rl = new QVBoxLayout(registro);
    rl->addWidget(new QLabel(u"Apropriação de Custo"_s, registro));
    dblckApropriacao = new QComboBox(registro);
    dblckApropriacao->setObjectName(u"dblckApropriacao"_s);
    rl->addWidget(dblckApropriacao);
    auto *dica = new QLabel(u"Dica!\nPara aumentar o valor do título, utilize um percentual de "
                            "reajuste POSITIVO\nPara diminuir o valor do título, utilize um "
                            "percentual de reajuste NEGATIVO"_s,
                            registro);
    dica->setWordWrap(true);
    rl->addWidget(dica);
    dbgContas = new QTableWidget(0, 3, registro);
    dbgContas->setObjectName(u"dbgContas"_s);
    dbgContas->setHorizontalHeaderLabels(
        {u"Conta Resultado"_s, u"Descr.Conta Resultado"_s, u"% Reajuste"_s});
    dbgContas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    rl->addWidget(dbgContas, 1);
    auto *linhas = new QHBoxLayout;
    btnAdicionar = new QPushButton(u"Adicionar"_s, registro);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRemover = new QPushButton(u"Remover"_s, registro);
    btnRemover->setObjectName(u"btnRemover"_s);
    btnSalvar = new QPushButton(u"Salvar"_s, registro);
    btnSalvar->setObjectName(u"btnSalvar"_s);
    linhas->addWidget(btnAdicionar);
    linhas->addWidget(btnRemover);
    linhas->addStretch(1);
    linhas->addWidget(btnSalvar);
    rl->addLayout(linhas);
    layout->addWidget(registro, 3);

    connect(btnNovo, &QPushButton::clicked, this, [this] { ui::guarded([this] { actNovoExecute(); }); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { actExcluirExecute(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { btnRemoverClick(); });
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    connect(dbGridMain, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { ui::guarded([this, row] { Edita(row); }); });
    // Only an account typed by the user in column 0 gets past this test. Description and
    // percentage edits are ignored, and so are cells written while preenchendo_ is set. The
    // description is looked up before the check, so it already matches the typed account when a
    // refusal is shown.
    connect(dbgContas, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (preenchendo_ || col != 0)
            return;
        ui::guarded([this, row] {
            descreveConta(row);
            VerificaLinha(row);
        });
    });
    // The list is loaded after the widgets exist and the signals are connected. Moving the current
    // cell loads nothing by itself, hence the explicit call to Edita for the first row.
    CarregaFormacoes();
    if (dbGridMain->rowCount() > 0) {
        dbGridMain->setCurrentCell(0, 0);
        Edita(0);
    } else {
        actNovoExecute();
    }
}

TfrmCusto::~TfrmCusto()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // Takes back the registration made in the constructor, under the same name and for this same
    // instance.
    ui::retiraInstanciaUnica(u"TfrmCusto"_s, this);
}

// Refills the combo and the list. Clearing the combo loses the editor's selection, and adding
// items again leaves the first one current, so the caller must follow with Edita or actNovoExecute
// to put the editor in a definite state.
void TfrmCusto::CarregaFormacoes()
{
    const int empresa = db::currentCompany();
    // Runs before the SELECT so that whatever it adds is already in the combo filled below.
    SemeiaApropriacoesCusto(db_, empresa);
    dblckApropriacao->clear();
    QSqlQuery a = db_.exec(u"SELECT COD_APROP_CUSTO, DESCRICAO FROM CT_APROPRIACAO_CUSTO WHERE"
                           " COD_EMP = ? ORDER BY COD_APROP_CUSTO"_s,
                           {empresa});
    while (a.next())
        dblckApropriacao->addItem(a.value(1).toString(), a.value(0).toInt());
    dbGridMain->setRowCount(0);
    // The LEFT JOIN keeps a formation in the list, with an empty description, even when its
    // appropriation is not found.
    QSqlQuery q = db_.exec(u"SELECT C.COD_CUSTO, A.DESCRICAO FROM CT_CUSTO C LEFT JOIN"
                           " CT_APROPRIACAO_CUSTO A ON A.COD_EMP = C.COD_EMP AND"
                           " A.COD_APROP_CUSTO = C.COD_APROP_CUSTO WHERE C.COD_EMP = ?"
                           " ORDER BY C.COD_CUSTO"_s,
                           {empresa});
    while (q.next()) {
        const int r = dbGridMain->rowCount();
        dbGridMain->insertRow(r);
        auto *codigo = new QTableWidgetItem(q.value(0).toString());
        codigo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbGridMain->setItem(r, 0, codigo);
        dbGridMain->setItem(r, 1, new QTableWidgetItem(q.value(1).toString()));
    }
}

void TfrmCusto::actNovoExecute()
{
    // Without a code the next save hands over a formation that has none, which marks it as new.
    // The blank combo is read by formacao() as appropriation 0.
    codCusto_.reset();
    dblckApropriacao->setCurrentIndex(-1);
    mostraContas({});
}

void TfrmCusto::Edita(int linha)
{
    // A row outside the list leaves the editor as it was.
    if (linha < 0 || linha >= dbGridMain->rowCount())
        return;
    // The code is read back from the cell's text, so column 0 of the list must hold the plain
    // number.
    codCusto_ = dbGridMain->item(linha, 0)->text().toInt();
    const int empresa = db::currentCompany();
    // An appropriation that is not in the combo makes findData return -1, which leaves the combo
    // blank instead of showing a wrong one.
    dblckApropriacao->setCurrentIndex(dblckApropriacao->findData(
        db_.scalar(u"SELECT COD_APROP_CUSTO FROM CT_CUSTO WHERE COD_EMP = ? AND COD_CUSTO = ?"_s,
                   {empresa, *codCusto_})
            .toInt()));
    QList<ContaFormacaoCusto> contas;
    QSqlQuery q = db_.exec(u"SELECT COD_CONTARESULT, PERC_REAJUSTE FROM CT_CUSTO_CONTARESULTADO"
                           " WHERE COD_EMP = ? AND COD_CUSTO = ? ORDER BY COD_CONTARESULT"_s,
                           {empresa, *codCusto_});
    while (q.next())
        contas << ContaFormacaoCusto{q.value(0).toInt(), q.value(1).toDouble()};
    mostraContas(contas);
}

void TfrmCusto::mostraContas(const QList<ContaFormacaoCusto> &contas)
{
    // Each setItem below would emit cellChanged and run the row check with its message, so the
    // flag stays up until the last row is in place.
    preenchendo_ = true;
    dbgContas->setRowCount(0);
    for (const ContaFormacaoCusto &c : contas) {
        const int r = dbgContas->rowCount();
        dbgContas->insertRow(r);
        dbgContas->setItem(r, 0, new QTableWidgetItem(QString::number(c.conta)));
        auto *perc = new QTableWidgetItem(formatFloat(c.percReajuste, 3));
        perc->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbgContas->setItem(r, 2, perc);
        // Must come after column 0 is set, since the account is read from that cell.
        descreveConta(r);
    }
    preenchendo_ = false;
}

void TfrmCusto::descreveConta(int linha)
{
    // A row just added has no item in column 0 yet, and text that is not a number converts to 0,
    // so both are looked up as account 0.
    const int conta = dbgContas->item(linha, 0) ? dbgContas->item(linha, 0)->text().toInt() : 0;
    // The account's description by its reduced code, from the company's result accounts.
    QSqlQuery q = db_.exec(u"SELECT DESCRICAO FROM TS_CONTARESULTADO WHERE COD_EMP = ? AND"
                           " COD_REDUZIDO = ? AND NAT_CONTAS = '04'"_s,
                           {db::currentCompany(), conta});
    // An unknown account still gets a cell, with empty text, so the description of the account
    // typed before does not remain.
    auto *d = new QTableWidgetItem(q.next() ? q.value(0).toString() : QString());
    d->setFlags(d->flags() & ~Qt::ItemIsEditable);
    // The former value is restored rather than false, because mostraContas calls this in the
    // middle of its own filling and still needs the flag up afterwards.
    const bool antes = preenchendo_;
    preenchendo_ = true;
    dbgContas->setItem(linha, 1, d);
    preenchendo_ = antes;
}

// Copies the editor into a value without checking it. Blank rows are kept, as account 0, so that
// contas[r] is grid row r and a row index returned by the rules can be used directly on the grid.
FormacaoCusto TfrmCusto::formacao() const
{
    FormacaoCusto f;
    f.empresa = db::currentCompany();
    f.codCusto = codCusto_;
    f.codApropCusto = dblckApropriacao->currentIndex() >= 0 ? dblckApropriacao->currentData().toInt() : 0;
    for (int r = 0; r < dbgContas->rowCount(); ++r) {
        const QTableWidgetItem *conta = dbgContas->item(r, 0);
        const QTableWidgetItem *perc = dbgContas->item(r, 2);
        f.contas << ContaFormacaoCusto{conta ? conta->text().trimmed().toInt() : 0,
                                       perc ? TextoParaValor(perc->text()) : 0.0};
    }
    return f;
}

void TfrmCusto::btnAdicionarClick()
{
    const int r = dbgContas->rowCount();
    // The last row must pass its check before another is added. With three rows, r is 3, row 2 is
    // checked and the new row gets index 3.
    if (r > 0 && !VerificaLinha(r - 1))
        return;
    preenchendo_ = true;
    dbgContas->insertRow(r);
    dbgContas->setItem(r, 2, new QTableWidgetItem(formatFloat(0, 3)));
    preenchendo_ = false;
    dbgContas->setCurrentCell(r, 0);
}

void TfrmCusto::btnRemoverClick()
{
    // currentRow is -1 when no cell is current. The row goes from the grid only, and the stored
    // formation keeps it until the next save.
    const int r = dbgContas->currentRow();
    if (r >= 0)
        dbgContas->removeRow(r);
}

bool TfrmCusto::VerificaLinha(int linha)
{
    // The check receives the whole formation along with the row's index, not that row alone.
    const RecusaFormacaoCusto r = VerificaContaFormacao(db_, formacao(), linha);
    if (r.vazia())
        return true;
    MensagemSistema(r.mensagem, r.tipo);
    dbgContas->setCurrentCell(linha, 0);
    return false;
}

bool TfrmCusto::actSalvarExecute()
{
    // One snapshot is both validated and written, so what is stored is exactly what passed.
    const FormacaoCusto f = formacao();
    if (const RecusaFormacaoCusto r = ValidaFormacaoCusto(db_, f); !r.vazia()) {
        MensagemSistema(r.mensagem, r.tipo);
        // A negative linha means the refusal belongs to no particular row, and the cursor stays
        // where it is.
        if (r.linha >= 0)
            dbgContas->setCurrentCell(r.linha, 0);
        return false;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        // The assignment happens only if the write did not throw. A new formation that failed
        // therefore stays new, and one that was saved keeps its code, so saving again updates the
        // same formation.
        codCusto_ = GravaFormacaoCusto(db_, f, user.name, user.userCode);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return false;
    }
    CarregaFormacoes();
    // The reload does not touch codCusto_, so it still identifies the saved formation. Edita then
    // restores the combo selection that the reload cleared and shows the rows as stored.
    for (int r = 0; r < dbGridMain->rowCount(); ++r)
        if (dbGridMain->item(r, 0)->text().toInt() == *codCusto_)
            Edita(r);
    return true;
}

void TfrmCusto::actExcluirExecute()
{
    // The button deletes nothing and only shows the text that explains the refusal.
    MensagemSistema(RecusaExclusaoFormacao(), u"I"_s);
}

} // namespace tarvo::reports
