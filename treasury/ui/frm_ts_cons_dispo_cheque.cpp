/*
 * Searches cheques, those of third parties on one tab and those issued on the other, and lists
 * them in a single shared grid with their total. A search turns the filters of the current tab
 * into a query and stores the result in lista_, from which the grid, the total and the printed
 * report are made. The flag aberta_ tells whether a search result is open, and printing does
 * nothing without one. Changing the situation or the document type closes the list again. A double
 * click on a row opens that cheque in the maintenance window.
 */
#include "treasury/ui/frm_ts_cons_dispo_cheque.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/window_opener.h"
#include "treasury/ui/cheques_ui.h"
#include "treasury/ui/frm_ts_manutencao_cheque.h"
#include "treasury/ui/registros_caixa_ui.h"
#include "treasury/ui/relatorios_cheques.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Asks the application context on each call instead of keeping the code in the window.
int usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

// Turns an edit without a usable date into a null QDate, the form in which the search filters
// carry a missing limit.
QDate dataOuNada(const QLineEdit *e)
{
    return DataDoEdit(e).value_or(QDate());
}

// Counted from 0 in both the grid's headings and the texts built in mostra(). If a column is
// inserted before the value, this must move too, or another column gets the right alignment.
constexpr int kColValor = 4;

} // namespace

TfrmTS_ConsDispoCheque::TfrmTS_ConsDispoCheque(QWidget *parent)
    : TfrmTS_ConsDispoCheque(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the widgets first and fills the combos last, because the two tab builders create the
// combos that the filling needs. The connection is held by reference and must outlive the window.
TfrmTS_ConsDispoCheque::TfrmTS_ConsDispoCheque(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmTS_ConsDispoCheque"_s);
    setWindowTitle(Caption());
    // Close, by button or Esc, also deletes the window, so it must live on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *periodo = new QGroupBox(u"Período Pagto"_s, this);
    auto *p = new QHBoxLayout(periodo);
    mskDatIni = criaEditData(periodo, u"mskDatIni"_s);
    mskDatFim = criaEditData(periodo, u"mskDatFim"_s);
    p->addWidget(new QLabel(u"Data Inicial"_s, periodo));
    p->addWidget(mskDatIni);
    p->addWidget(new QLabel(u"Data Final"_s, periodo));
    p->addWidget(mskDatFim);
    p->addStretch();
    layout->addWidget(periodo);
    pgcConsulta = new QTabWidget(this);
    pgcConsulta->setObjectName(u"pgcConsulta"_s);
    // The builders connect signals to slots that use the grid and the total label, which do not
    // exist yet. This works because those signals come from clicks and choices, which cannot
    // happen before the constructor ends.
    pgcConsulta->addTab(montaTerceiros(), u"Terceiros"_s);
    pgcConsulta->addTab(montaEmitidos(), u"Emitidos"_s);
    layout->addWidget(pgcConsulta);
    grdCheques = new QTableWidget(this);
    grdCheques->setObjectName(u"grdCheques"_s);
    PreparaGradeCheques(grdCheques, {u"Cód.Banco"_s, u"Agência"_s, u"Conta Corrente"_s,
                                     u"Núm. Cheque"_s, u"Valor"_s, u"Data Pagto"_s,
                                     u"Data Baixa"_s, u"Data Movto"_s, u"CMC7"_s, u"OBS"_s});
    layout->addWidget(grdCheques, 1);
    auto *barra = new QHBoxLayout;
    sttVlrTotal = new QLabel(this);
    sttVlrTotal->setObjectName(u"sttVlrTotal"_s);
    sttVlrTotal->setMinimumWidth(120);
    sttVlrTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnPesq = new QPushButton(u"Pesquisar"_s, this);
    btnPesq->setObjectName(u"btnPesq"_s);
    btnImp = new QPushButton(u"I&mprimir"_s, this);
    btnImp->setObjectName(u"btnImp"_s);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    barra->addWidget(new QLabel(u"Valor Total:"_s, this));
    barra->addWidget(sttVlrTotal);
    barra->addStretch();
    for (QPushButton *b : {btnPesq, btnImp, btnAjuda, btnFechar})
        barra->addWidget(b);
    layout->addLayout(barra);
    stbPrincipal = new QStatusBar(this);
    stbPainel0 = criaPainelStatus(stbPrincipal, 300);
    criaPainelStatus(stbPrincipal, 200, u"UF_frmTS_ConsDispoCheque"_s);
    layout->addWidget(stbPrincipal);
    connect(btnPesq, &QPushButton::clicked, this, [this] { btnPesqClick(); });
    connect(btnImp, &QPushButton::clicked, this, [this] { btnImpClick(); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(grdCheques, &QTableWidget::cellDoubleClicked, this, [this] { grdDblClick(); });
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { AbreAjudaAntiga(this); });
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    PreencheFiliaisCaixa(db_, cbbFilial);
    cbbFilial->setCurrentIndex(0);
    // Called by hand because setCurrentIndex does not emit activated, the signal that otherwise
    // reloads the accounts. Without this call the account combo would start empty.
    cbbFilialChange();
    PreencheComboTiposDocumento(db_, scope, true, cbTipoDoc);
    cbTipoDoc->setCurrentIndex(0);
    pgcConsulta->setCurrentWidget(tbsTerceiros);
}

QString TfrmTS_ConsDispoCheque::Caption()
{
    return u":: Consulta Cheques ::"_s;
}

// Builds the third-party tab and stores its page in tbsTerceiros, which btnPesqClick compares with
// the current tab to choose the query.
QWidget *TfrmTS_ConsDispoCheque::montaTerceiros()
{
    tbsTerceiros = new QWidget(this);
    tbsTerceiros->setObjectName(u"tbsTerceiros"_s);
    auto *l = new QVBoxLayout(tbsTerceiros);
    auto *tipos = new QGroupBox(tbsTerceiros);
    tipos->setObjectName(u"rgtipo"_s);
    auto *h = new QHBoxLayout(tipos);
    rgtipo = new QButtonGroup(this);
    // The position in this list is the button's id, and situacao() casts that id to
    // SituacaoConsulta. Reordering the names without the enum would search for the wrong
    // situation.
    const QStringList nomes{u"Disponível"_s, u"Utilizado"_s, u"Devolvido"_s, u"Depositado"_s,
                            u"Programado"_s};
    for (int i = 0; i < nomes.size(); ++i) {
        auto *r = new QRadioButton(nomes[i], tipos);
        rgtipo->addButton(r, i);
        h->addWidget(r);
    }
    rgtipo->button(0)->setChecked(true);
    l->addWidget(tipos);
    auto *doc = new QGroupBox(u"Tipo do Documento"_s, tbsTerceiros);
    auto *d = new QHBoxLayout(doc);
    cbTipoDoc = new QComboBox(doc);
    cbTipoDoc->setObjectName(u"cbTipoDoc"_s);
    cbTipoDoc->setMinimumWidth(260);
    d->addWidget(cbTipoDoc);
    d->addStretch();
    l->addWidget(doc);
    // The listed cheques belong to the situation chosen before, so the list and its total are
    // dropped until the next search.
    connect(rgtipo, &QButtonGroup::idClicked, this, [this] {
        fechaLista();
        sttVlrTotal->clear();
    });
    connect(cbTipoDoc, &QComboBox::activated, this, [this] { fechaLista(); });
    return tbsTerceiros;
}

// Builds the issued-cheques tab. Its two date groups span both grid rows, beside the pairs of
// combos and check boxes.
QWidget *TfrmTS_ConsDispoCheque::montaEmitidos()
{
    tbsEmitidos = new QWidget(this);
    tbsEmitidos->setObjectName(u"tbsEmitidos"_s);
    auto *g = new QGridLayout(tbsEmitidos);
    cbbFilial = new QComboBox(tbsEmitidos);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(220);
    cbbContCorrente = new QComboBox(tbsEmitidos);
    cbbContCorrente->setObjectName(u"cbbContCorrente"_s);
    cbbContCorrente->setMinimumWidth(220);
    g->addWidget(new QLabel(u"Filial"_s, tbsEmitidos), 0, 0);
    g->addWidget(cbbFilial, 0, 1);
    g->addWidget(new QLabel(u"Conta Corrente"_s, tbsEmitidos), 1, 0);
    g->addWidget(cbbContCorrente, 1, 1);
    auto *emissao = new QGroupBox(u"Período de Emisão"_s, tbsEmitidos);
    auto *e = new QHBoxLayout(emissao);
    mskDtEmsIni = criaEditData(emissao, u"mskDtEmsIni"_s);
    mskDtEmsFnl = criaEditData(emissao, u"mskDtEmsFnl"_s);
    e->addWidget(mskDtEmsIni);
    e->addWidget(new QLabel(u"a"_s, emissao));
    e->addWidget(mskDtEmsFnl);
    g->addWidget(emissao, 0, 2, 2, 1);
    chkAberto = new QCheckBox(u"Abertos"_s, tbsEmitidos);
    chkAberto->setObjectName(u"chkAberto"_s);
    chkLiquid = new QCheckBox(u"Liquidados"_s, tbsEmitidos);
    chkLiquid->setObjectName(u"chkLiquid"_s);
    g->addWidget(chkAberto, 0, 3);
    g->addWidget(chkLiquid, 1, 3);
    grpBaixa = new QGroupBox(u"Período Baixa"_s, tbsEmitidos);
    auto *b = new QHBoxLayout(grpBaixa);
    mskDtBaixaIni = criaEditData(grpBaixa, u"mskDtBaixaIni"_s);
    mskDtBaixaFnl = criaEditData(grpBaixa, u"mskDtBaixaFnl"_s);
    b->addWidget(mskDtBaixaIni);
    b->addWidget(new QLabel(u"a"_s, grpBaixa));
    b->addWidget(mskDtBaixaFnl);
    g->addWidget(grpBaixa, 0, 4, 2, 1);
    g->setColumnStretch(5, 1);
    // Matches the unchecked box at the start; from then on the toggled signal shows and hides the
    // group. Hiding does not clear the two dates, so the search tests the box before it uses them.
    grpBaixa->hide();
    connect(chkLiquid, &QCheckBox::toggled, grpBaixa, &QWidget::setVisible);
    connect(cbbFilial, &QComboBox::activated, this, [this] { cbbFilialChange(); });
    return tbsEmitidos;
}

// Reloads the accounts for the selected branch and goes back to the first entry, as the account
// chosen before may not belong to the new branch. A branch entry without data counts as 0.
void TfrmTS_ConsDispoCheque::cbbFilialChange()
{
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    PreencheComboContasCorrentes(db_, scope, true, cbbContCorrente,
                                 cbbFilial->currentData().toInt());
    cbbContCorrente->setCurrentIndex(0);
}

// With no button checked the group reports -1, which is raised to 0, the first situation.
SituacaoConsulta TfrmTS_ConsDispoCheque::situacao() const
{
    return SituacaoConsulta(qMax(0, rgtipo->checkedId()));
}

// Uses click() and not setChecked(), so that idClicked is emitted and the old list is closed just
// as when the user picks the button.
void TfrmTS_ConsDispoCheque::escolheSituacao(SituacaoConsulta s)
{
    rgtipo->button(int(s))->click();
}

// Rejects a range just when both dates can be read and the first is later. A missing end leaves
// the range open and passes, and so do equal dates. On failure the focus goes to the start date.
bool TfrmTS_ConsDispoCheque::ValidaData(QLineEdit *ini, QLineEdit *fim)
{
    const std::optional<QDate> a = DataDoEdit(ini);
    const std::optional<QDate> b = DataDoEdit(fim);
    if (a && b && *a > *b) {
        MensagemSistema(u"A data inicial é maior que a data final"_s, u"I"_s);
        ini->setFocus();
        return false;
    }
    return true;
}

// The flag stops printing, and mostra() with an empty list brings the grid down to no rows.
void TfrmTS_ConsDispoCheque::fechaLista()
{
    aberta_ = false;
    lista_.clear();
    mostra();
}

// Runs the query of the current tab, then refreshes the grid and the total. The total is cleared
// first, so it stays blank when nothing is found.
void TfrmTS_ConsDispoCheque::btnPesqClick()
{
    sttVlrTotal->clear();
    // The search still runs after the message.
    ValidaData(mskDatIni, mskDatFim);
    stbPainel0->setText(u"Aguarde Pesquisando..."_s);
    const int company = db::currentCompany();
    if (pgcConsulta->currentWidget() == tbsTerceiros) {
        // The document type is the part of the combo text before the first hyphen: "12-Cheque"
        // gives "12", and a text without a hyphen is passed whole.
        FiltroChequesTerceiros f{.company = company,
                                 .dataIni = dataOuNada(mskDatIni),
                                 .dataFim = dataOuNada(mskDatFim),
                                 .situacao = situacao(),
                                 .tipoDocumento = cbTipoDoc->currentText().section(u'-', 0, 0)};
        // "Terceiros" keeps to the company, and to the user's branches when he is limited.
        if (app::lookupScope(db_, company, usuarioAtual()).habVisFil.remove(u' ') == u"S"_s)
            f.usuarioFiliais = usuarioAtual();
        lista_ = ConsultaChequesTerceiros(db_, f);
    } else {
        ValidaData(mskDtEmsIni, mskDtEmsFnl);
        ValidaData(mskDtBaixaIni, mskDtBaixaFnl);
        // An account entry reads bank, agency and account with hyphens between them, and the
        // account may hold a hyphen itself. So "001-1234-5678-9" gives "001", "1234" and, joined
        // again from the third part on, "5678-9". The first entry, no selection or a text of fewer
        // than three parts means no account filter.
        const QStringList conta = cbbContCorrente->currentText().split(u'-');
        const bool todas = cbbContCorrente->currentIndex() <= 0 || conta.size() < 3;
        lista_ = ConsultaChequesEmitidos(
            db_, {.company = company,
                  .codFil = cbbFilial->currentData().toInt(),
                  .banco = todas ? QString() : conta.value(0),
                  .agencia = todas ? QString() : conta.value(1),
                  .conta = todas ? QString() : conta.mid(2).join(u'-'),
                  .dataIni = dataOuNada(mskDatIni),
                  .dataFim = dataOuNada(mskDatFim),
                  .emissaoIni = dataOuNada(mskDtEmsIni),
                  .emissaoFim = dataOuNada(mskDtEmsFnl),
                  .abertos = chkAberto->isChecked(),
                  .liquidados = chkLiquid->isChecked(),
                  .baixaIni = chkLiquid->isChecked() ? dataOuNada(mskDtBaixaIni) : QDate(),
                  .baixaFim = chkLiquid->isChecked() ? dataOuNada(mskDtBaixaFnl) : QDate()});
    }
    // Set after any completed search, even one that found nothing. If the query throws, this point
    // is not reached and the flag keeps its former value.
    aberta_ = true;
    mostra();
    // The message names the chosen situation, which exists on the third-party tab alone; an empty
    // search of issued cheques just leaves the grid empty.
    if (lista_.isEmpty() && pgcConsulta->currentWidget() == tbsTerceiros) {
        MensagemSistema(MensagemSemCheques(situacao()), u"I"_s);
        mskDatIni->setFocus();
    }
    if (!lista_.isEmpty()) {
        // Adds whole cents, as adding many fractional amounts in floating point can drift. Values
        // of 0.10 and 0.20 add up to 30 cents, and the division gives 0.30 for display.
        std::int64_t centavos = 0;
        for (const ChequeConsultado &c : lista_)
            centavos += EmCentavos(c.valor);
        sttVlrTotal->setText(formatFloat(u"#,###,##0.00"_s, double(centavos) / 100.0));
    }
    stbPainel0->clear();
}

// Rebuilds the grid from lista_; the search and fechaLista() both end up here.
void TfrmTS_ConsDispoCheque::mostra()
{
    // With sorting on, the table could move a row as soon as its sort cell is set, and the
    // remaining cells would land in another row.
    grdCheques->setSortingEnabled(false);
    grdCheques->setRowCount(int(lista_.size()));
    // A cheque without one of these dates gets an empty cell.
    const auto data = [](const QDate &d) { return d.isValid() ? d.toString(u"dd/MM/yy"_s) : QString(); };
    for (int r = 0; r < lista_.size(); ++r) {
        const ChequeConsultado &c = lista_[r];
        // The order must match the headings set in the constructor.
        const QStringList textos{c.codBan,          c.agencia,          c.contaCorrente,
                                 c.numCheq,         ValorCheque(c.valor), data(c.dataPagto),
                                 data(c.dtBaixa),   data(c.dataMovto),  c.cmc7,
                                 c.obs};
        for (int col = 0; col < textos.size(); ++col) {
            auto *item = new QTableWidgetItem(textos[col]);
            // The id travels with the cell, so a row can be traced to its cheque without relying
            // on its position in lista_.
            item->setData(Qt::UserRole, c.chequeId);
            if (col == kColValor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdCheques->setItem(r, col, item);
        }
    }
    if (!lista_.isEmpty())
        grdCheques->selectRow(0);
}

void TfrmTS_ConsDispoCheque::grdDblClick()
{
    const int r = grdCheques->currentRow();
    // currentRow() is -1 when no cell is current, and a row may lack its first item; both end here
    // before the item is used.
    if (lista_.isEmpty() || r < 0 || !grdCheques->item(r, 0))
        return;
    const int id = grdCheques->item(r, 0)->data(Qt::UserRole).toInt();
    ui::ModoAbertura modo;
    // Asks the opener for a single instance, so that a further double click does not call for
    // another window.
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    // The cast gives null when the opener returns nothing or a window of another type, and then no
    // cheque is loaded.
    if (auto *w = qobject_cast<TfrmTs_Manutencao_Cheque *>(
            ui::windowOpener().open(u"TfrmTs_Manutencao_Cheque"_s, modo)))
        w->AbreCheque(id, true);
}

// Prints the stored list without searching again, with the total as the label shows it. It returns
// silently while no list is open.
void TfrmTS_ConsDispoCheque::btnImpClick()
{
    if (!aberta_)
        return;
    // Printing needs the whole period (the dates are the report's heading).
    const std::optional<QDate> ini = DataDoEdit(mskDatIni);
    const std::optional<QDate> fim = DataDoEdit(mskDatFim);
    // The search accepts open ranges but the report does not. The focus goes to the start date if
    // that is missing, otherwise to the end date.
    if (!ini || !fim) {
        MensagemSistema(u"Data Inválida !"_s, u"I"_s);
        (ini ? mskDatFim : mskDatIni)->setFocus();
        return;
    }
    // The server time, the report and the preview are covered together: an Error from any of them
    // becomes a message, while other exception types pass on to the caller.
    try {
        report::ShowPreview(RelatorioChequesConsultados(
                                lista_, ini->toString(u"dd/MM/yyyy"_s),
                                fim->toString(u"dd/MM/yyyy"_s), sttVlrTotal->text(),
                                db::DataHoraServidor(db_)),
                            windowTitle(), this);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
    }
}

} // namespace tarvo::treasury
