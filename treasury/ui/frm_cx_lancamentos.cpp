/*
 * Runs the cash ledger window: it lists one holder's entries with a running balance beside the
 * bank statement lines, lets manual entries be keyed, altered and deleted, and imports OFX files.
 * A search takes branch, holder and account from the combos, passes the password gate and then
 * fills both grids and the totals through carrega, carregaExtrato and escreveLabel. Grid row r
 * stands for lista_.saldo.linhas[r], so sorting reorders that list and redraws. The state in
 * editando_ decides whether the second page is being keyed or only viewed. Saving and deleting
 * write to the database and then reload the list rather than patching it. Details of settlements
 * are opened through static hooks shared by all windows.
 */
#include "treasury/ui/frm_cx_lancamentos.h"

#include "framework/app/release_password_check.h"
#include "framework/core/app_home.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/frm_temp_manut.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/extrato_caixa.h"
#include "treasury/extrato_ofx.h"
#include "treasury/portador_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

// Returns a reference to one static set of hooks, so what a setter stores here is seen by every
// window, including those already open. The object is built on the first call, which keeps it
// usable from start-up code in other units.
TfrmCXLancamentos::Ganchos &ganchosConciliacao()
{
    static TfrmCXLancamentos::Ganchos g;
    return g;
}

namespace {

// Column numbers of wwdbgrdPrincipal. The titles in montaPesquisa, the field names saved by
// montaMenuGrade and the column number of a header click all rely on this order, so a new column
// has to be added in each of those places at the same position.
enum Coluna { cVerificar, cConciliado, cData, cSeq, cConta, cHistorico, cValor, cSaldo };

QString dinheiro(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}


// Builds an empty read-only grid whose first column, 24 pixels wide, is meant for the tick.
// NoEditTriggers stops text editing only; a cell that was given a check state can still be ticked
// with the mouse.
QTableWidget *grade(QWidget *parent, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->setColumnWidth(0, 24);
    return g;
}

// The width is a maximum, so the field may shrink with the window. With leitura the text can still
// be selected and copied, unlike in a disabled field.
QLineEdit *edicao(QWidget *parent, const QString &nome, int largura, bool leitura = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMaximumWidth(largura);
    e->setReadOnly(leitura);
    return e;
}

// Puts a new item in the cell; the table owns it and deletes the one it replaces. Tick, colour and
// other item settings are lost with the old item, so callers set them after this call.
void celula(QTableWidget *g, int r, int c, const QString &texto, bool direita = false)
{
    auto *item = new QTableWidgetItem(texto);
    if (direita)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(r, c, item);
}

} // namespace

// Lays out a portrait A4 page with a heading, one detail line per row of linhas and a totals band,
// then feeds the rows and returns the finished document. All positions are in millimetres: 210
// less two margins of 6.35 leaves 197.3, and the last column ends at 162 + 30 = 192.
report::Document RelatorioDetalheLancamento(const db::RowSet &linhas,
                                            const CabecalhoDetalheLancamento &c)
{
    report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Portrait);
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    report::Band &topo = r.pageHeader();
    topo.height(44)
        .text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(largura - 60, 0, u"Emissão : "_s + c.emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 60, 5, 60, u"Página  : %1"_s, report::Align::Left, fonte)
        .text(0, 7, u":: Detalhe do Lançamento nº "_s + QString::number(c.seq) + u" ::"_s,
              report::reportFont(11, true))
        .text(0, 14, u"Data    : "_s + c.data.toString(u"dd/MM/yyyy"_s), fonte)
        .text(0, 19, u"Portador : "_s + c.portador, fonte)
        .text(0, 24, u"Conta    : "_s + c.conta, fonte)
        .text(0, 29, u"Histórico: "_s + c.historico, fonte);
    // One table drives heading, detail and totals, so the three stay aligned. Each campo has to
    // match a column name of linhas, and the dinheiro flag turns on right alignment, the
    // two-decimal format and a sum at the end.
    const struct {
        double x;
        double w;
        const char16_t *titulo;
        const char16_t *campo;
        bool dinheiro;
    } colunas[] = {{0, 22, u"Título", u"TITULO", false},     {24, 14, u"Tipo", u"TIPO", false},
                   {40, 14, u"Parcela", u"PARCELA", false},  {56, 40, u"Boleto", u"SEUNUMERO", false},
                   {98, 30, u"Valor Pago", u"VR_PAGO", true}, {130, 30, u"Juros/Multa", u"JUROS", true},
                   {162, 30, u"Desconto", u"DESCONTO", true}};
    report::Band &detalhe = r.detail();
    detalhe.height(4.5);
    // Titles go into the page header at 38, just above the rule at 43.5, and so repeat on each
    // page; the fields go into the detail band at the same x and width.
    for (const auto &col : colunas) {
        const auto alinha = col.dinheiro ? report::Align::Right : report::Align::Left;
        topo.text(col.x, 38, QString::fromUtf16(col.titulo), negrito, alinha, col.w);
        detalhe.field(col.x, 0, col.w, QString::fromUtf16(col.campo),
                      col.dinheiro ? u"#,##0.00"_s : QString(), alinha, fonte);
    }
    topo.line(0, 43.5, largura, 43.5);
    report::Band &soma = r.summary();
    soma.height(8).line(0, 0.5, largura, 0.5).text(60, 1.5, u"Valor Total:"_s, negrito);
    // Only the money columns are summed. The first of them starts at 98, which leaves room for the
    // label written at 60.
    for (const auto &col : colunas)
        if (col.dinheiro)
            soma.sum(col.x, 1.5, col.w, QString::fromUtf16(col.campo), u"#,##0.00"_s, negrito,
                     report::TextSource::ReportSum);
    report::ReportRun run(r);
    // Turns positional values into a row keyed by column name, which is how the detail fields find
    // them. QList::value gives an empty QVariant past the end, so a row shorter than the column
    // list prints blanks instead of failing.
    for (const QVariantList &linha : linhas.rows) {
        report::Row row;
        for (qsizetype i = 0; i < linhas.columns.size(); ++i)
            row.insert(linhas.columns.at(i), linha.value(i));
        run.addRow(row);
    }
    return run.finish();
}

namespace {
// Holds the callback that opens a receivables settlement. Until one is set it is empty, and
// sbtConsLanctoClick tests it before the call, so the button then does nothing for such entries.
TfrmCXLancamentos::DetalheBaixaReceber &detalheBaixaReceber()
{
    static TfrmCXLancamentos::DetalheBaixaReceber f;
    return f;
}
} // namespace

// The payables twin, with the same signature but its own storage. Unlike the receivables one it
// sits outside the unnamed namespace, so other units can reach it by declaring it.
TfrmCXLancamentos::DetalheBaixaReceber &detalheBaixaPagar()
{
    static TfrmCXLancamentos::DetalheBaixaReceber f;
    return f;
}

// The callback gets the window as parent and the entry's LOTE_INTEGRACAO, not its COD_BAIXA. It is
// used for entries whose TIPO_INTEGRACAO is 1.
void TfrmCXLancamentos::setDetalheBaixaReceber(DetalheBaixaReceber detalhe)
{
    detalheBaixaReceber() = std::move(detalhe);
}

// Used for entries whose TIPO_INTEGRACAO is 0 and not null; the arguments are the same as for
// receivables.
void TfrmCXLancamentos::setDetalheBaixaPagar(DetalheBaixaReceber detalhe)
{
    detalheBaixaPagar() = std::move(detalhe);
}

// Replaces the callback for all windows at once, because it lives in the shared hooks and not in
// an instance.
void TfrmCXLancamentos::setCriaTituloReceber(CriaTitulo cria)
{
    ganchosConciliacao().criaTituloReceber = std::move(cria);
}

void TfrmCXLancamentos::setCriaTituloPagar(CriaTitulo cria)
{
    ganchosConciliacao().criaTituloPagar = std::move(cria);
}

// Delegates to the other constructor with the application's shared connection; passing a database
// explicitly lets the window run on another one.
TfrmCXLancamentos::TfrmCXLancamentos(QWidget *parent)
    : TfrmCXLancamentos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The order matters: montaTela creates the combos that the next calls fill, and the filled branch
// combo is needed before dblckFilialExit can load holders and accounts. The final encerraEdicao
// puts the form in its read-only state; it leaves Novo, Alterar and Excluir alone, so the rights
// applied just before it stay in force.
TfrmCXLancamentos::TfrmCXLancamentos(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmCXLancamentos"_s);
    setWindowTitle(Caption());
    montaTela();
    PreencheFiliaisCaixa(db_, dblckFilial);
    PreencheFiliaisCaixa(db_, dblckFilial2);
    // Branch 1 is preselected when the list has it, otherwise the first branch in the list.
    const int atual = dblckFilial->findData(1);
    dblckFilial->setCurrentIndex(atual >= 0 ? atual : 0);
    // Called by hand because the combo is wired to activated, which Qt sends only for a choice
    // made by the user, not for setCurrentIndex.
    dblckFilialExit();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ui::AplicaPermissoesPorItemMenu(db_, user.userCode, db::currentCompany(), u"Caixa e Bancos"_s,
                                    1, 4, actNovo, actAlterar, actExcluir);
    encerraEdicao(QString());
}

TfrmCXLancamentos::~TfrmCXLancamentos() = default;

QString TfrmCXLancamentos::Caption()
{
    return u":: Lançamentos ::"_s;
}

// Builds both pages, the toolbar and the menu, and connects signals last. With liga at the end,
// the currentChanged sent while the tabs are added does not reach pgcPrincipalChange, which would
// need widgets that do not exist yet. The search page has to stay at index 0, since
// pgcPrincipalChange tests for that number.
void TfrmCXLancamentos::montaTela()
{
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 4, 4, 4);
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    pgcPrincipal->addTab(montaPesquisa(), u"....&Pesquisa...."_s);
    pgcPrincipal->addTab(montaDetalhe(), u"...&Registro..."_s);
    layout->addWidget(pgcPrincipal);
    // Each action is inserted before actAjuda, so they appear in the order listed and help stays
    // to their right. The grid action is placed the same way later and lands after them.
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisar})
        tlbButton->insertAction(actAjuda, a);
    montaMenuGrade();
    // The third panel names the unit, as the audit rows do.
    auto *rotina = new QLabel(u"UF_frmCXLancamentos"_s, stbPrincipal);
    rotina->setObjectName(u"stbRotina"_s);
    rotina->hide();
    stbPrincipal->addWidget(rotina);
    liga();
}

// Builds the search page: filters, password panel, balance labels, and the entry and statement
// grids. The page has no parent here; the tab widget takes ownership when montaTela adds it.
QWidget *TfrmCXLancamentos::montaPesquisa()
{
    tbsPesquisa = new QWidget;
    tbsPesquisa->setObjectName(u"tbsPesquisa"_s);
    auto *v = new QVBoxLayout(tbsPesquisa);
    auto *filtros = new QHBoxLayout;
    dblckFilial = new QComboBox(tbsPesquisa);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckPortador = new QComboBox(tbsPesquisa);
    dblckPortador->setObjectName(u"dblckPortador"_s);
    dblckPortador->setMinimumWidth(160);
    dblckConta = new QComboBox(tbsPesquisa);
    dblckConta->setObjectName(u"dblckConta"_s);
    dblckConta->setMinimumWidth(200);
    SpeedButton1 = new QPushButton(u"Pesquisar"_s, tbsPesquisa);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    const auto rotulo = [this](const QString &t) { return new QLabel(t, tbsPesquisa); };
    filtros->addWidget(rotulo(u"Filial"_s));
    filtros->addWidget(dblckFilial);
    filtros->addWidget(rotulo(u"Portador"_s));
    filtros->addWidget(dblckPortador);
    filtros->addWidget(rotulo(u"Conta"_s));
    filtros->addWidget(dblckConta);
    filtros->addWidget(SpeedButton1);
    // The password panel sits in the filter row. senhaConfere shows it and sbtOkClick hides it
    // again.
    senha = CriaPainelSenhaCaixa(tbsPesquisa);
    filtros->addWidget(senha.pnlSenha);
    filtros->addStretch();
    v->addLayout(filtros);

    auto *saldos = new QGridLayout;
    const auto label = [this](const QString &nome, const QString &texto) {
        auto *l = new QLabel(texto, tbsPesquisa);
        l->setObjectName(nome);
        return l;
    };
    // These texts are only starting values. carrega and escreveLabel write the whole text again,
    // prefix included, so a change of wording has to be made there too.
    lblDtUltFec = label(u"lblDtUltFec"_s, u"Data Ult. Fechto.: "_s);
    lblVrIni = label(u"lblVrIni"_s, u"Saldo Ult. Fechto.: "_s);
    lblVrFim = label(u"lblVrFim"_s, u"Saldo Atual:        "_s);
    lblSaldoExt = label(u"lblSaldoExt"_s, u"Saldo Extrato Bancário: "_s);
    lblPendConc = label(u"lblPendConc"_s, u"Pendente de Conciliação:  "_s);
    lblLancs = label(u"lblLancs"_s, u"- Lançamentos:"_s);
    lblLancDeb = label(u"lblLancDeb"_s, u"* Débito:"_s);
    lblLancCred = label(u"lblLancCred"_s, u"* Crédito:"_s);
    lblTransacoes = label(u"lblTransacoes"_s, u"- Transações:"_s);
    lblTranDeb = label(u"lblTranDeb"_s, u"* Débito:"_s);
    lblTranCred = label(u"lblTranCred"_s, u"* Crédito:"_s);
    btnOFX = new QPushButton(u"Arquivo OFX"_s, tbsPesquisa);
    btnOFX->setObjectName(u"btnOFX"_s);
    btnConciliacao = new QPushButton(u"Conciliar"_s, tbsPesquisa);
    btnConciliacao->setObjectName(u"btnConciliacao"_s);
    sbtConsLancto = new QPushButton(u"Detalhar Lancto"_s, tbsPesquisa);
    sbtConsLancto->setObjectName(u"sbtConsLancto"_s);
    saldos->addWidget(lblDtUltFec, 0, 0);
    saldos->addWidget(lblVrIni, 0, 1);
    saldos->addWidget(lblVrFim, 0, 2);
    saldos->addWidget(lblSaldoExt, 0, 3);
    saldos->addWidget(btnOFX, 0, 4);
    saldos->addWidget(lblPendConc, 1, 0);
    saldos->addWidget(lblLancs, 1, 1);
    saldos->addWidget(lblLancDeb, 1, 2);
    saldos->addWidget(lblLancCred, 1, 3);
    saldos->addWidget(btnConciliacao, 1, 4);
    saldos->addWidget(lblTransacoes, 2, 1);
    saldos->addWidget(lblTranDeb, 2, 2);
    saldos->addWidget(lblTranCred, 2, 3);
    saldos->addWidget(sbtConsLancto, 2, 4);
    saldos->addWidget(montaTotaisSelecionados(tbsPesquisa), 2, 0);
    v->addLayout(saldos);
    auto *filtro = new QHBoxLayout;
    lblFilter = new QLabel(tbsPesquisa);
    lblFilter->setObjectName(u"lblFilter"_s);
    lblFilter->hide();
    btnReturn = new QPushButton(u"Retornar"_s, tbsPesquisa);
    btnReturn->setObjectName(u"btnReturn"_s);
    btnReturn->hide();
    filtro->addWidget(lblFilter, 1);
    filtro->addWidget(btnReturn);
    v->addLayout(filtro);

    grpLancamentos = new QGroupBox(u"Lançamentos"_s, tbsPesquisa);
    grpLancamentos->setObjectName(u"grpLancamentos"_s);
    auto *gl = new QVBoxLayout(grpLancamentos);
    // Titles follow the order of Coluna, because cells are written by those numbers and a click on
    // a title is read back as one.
    wwdbgrdPrincipal = grade(grpLancamentos, u"wwdbgrdPrincipal"_s,
                             {u"#"_s, u"Conciliado"_s, u"Data"_s, u"Seq"_s, u"Conta"_s,
                              u"Histórico"_s, u"Valor"_s, u"Saldo"_s});
    wwdbgrdPrincipal->setColumnWidth(cHistorico, 300);
    wwdbgrdPrincipal->setColumnWidth(cConta, 200);
    gl->addWidget(wwdbgrdPrincipal);
    v->addWidget(grpLancamentos, 3);
    grpExtrato = new QGroupBox(u"Extrato Bancário"_s, tbsPesquisa);
    grpExtrato->setObjectName(u"grpExtrato"_s);
    auto *ge = new QVBoxLayout(grpExtrato);
    // This grid has no enum: carregaExtrato writes columns 0 to 5 by plain number, in the order of
    // these titles.
    wwdbgrdConciliacao = grade(grpExtrato, u"wwdbgrdConciliacao"_s,
                               {u"#"_s, u"Conciliado"_s, u"Data"_s, u"Transação"_s,
                                u"Descrição"_s, u"Valor"_s});
    wwdbgrdConciliacao->setColumnWidth(4, 360);
    ge->addWidget(wwdbgrdConciliacao);
    v->addWidget(grpExtrato, 2);
    return tbsPesquisa;
}

// Builds the entry page. Branch and holder are disabled for good because an entry belongs to the
// pair chosen on the search page; lancamentoDaTela reads that pair and not these two combos.
QWidget *TfrmCXLancamentos::montaDetalhe()
{
    tbsDetalhe = new QWidget;
    tbsDetalhe->setObjectName(u"tbsDetalhe"_s);
    auto *v = new QVBoxLayout(tbsDetalhe);
    auto *form = new QFormLayout;
    dblckFilial2 = new QComboBox(tbsDetalhe);
    dblckFilial2->setObjectName(u"dblckFilial2"_s);
    dblckFilial2->setEnabled(false);
    dblckPortador2 = new QComboBox(tbsDetalhe);
    dblckPortador2->setObjectName(u"dblckPortador2"_s);
    dblckPortador2->setEnabled(false);
    dbcConta = new QComboBox(tbsDetalhe);
    dbcConta->setObjectName(u"dbcConta"_s);
    dbcConta->setMinimumWidth(260);
    auto *tipo = new QHBoxLayout;
    dbrDebito = new QRadioButton(u"Débito"_s, tbsDetalhe);
    dbrCredito = new QRadioButton(u"Crédito"_s, tbsDetalhe);
    // Debit or credit follows from the chosen account, so the user cannot set it; dbcContaExit
    // updates the buttons and saving does not read them.
    for (QRadioButton *r : {dbrDebito, dbrCredito}) {
        r->setEnabled(false);
        tipo->addWidget(r);
    }
    tipo->addStretch();
    dbeData = edicao(tbsDetalhe, u"dbeData"_s, 100);
    dbeValor = edicao(tbsDetalhe, u"dbeValor"_s, 120);
    dbeExtrato = edicao(tbsDetalhe, u"dbeExtrato"_s, 120);
    dbeHistorico = edicao(tbsDetalhe, u"dbeHistorico"_s, 520);
    dbeHistorico->setMaxLength(80);
    form->addRow(u"Filial"_s, dblckFilial2);
    form->addRow(u"Portador"_s, dblckPortador2);
    form->addRow(u"Conta"_s, dbcConta);
    form->addRow(u"Tipo"_s, tipo);
    form->addRow(u"Data"_s, dbeData);
    form->addRow(u"Valor"_s, dbeValor);
    form->addRow(u"ID Extrato"_s, dbeExtrato);
    form->addRow(u"Histórico"_s, dbeHistorico);
    v->addLayout(form);
    // The counterpart box is visible only when the branch uses double entry and is enabled only
    // for a new entry. lancamentoDaTela checks both conditions before it reads these fields.
    grpContraPartida = new QGroupBox(u"Contra-Partida"_s, tbsDetalhe);
    grpContraPartida->setObjectName(u"grpContraPartida"_s);
    auto *cp = new QFormLayout(grpContraPartida);
    dblckPortador3 = new QComboBox(grpContraPartida);
    dblckPortador3->setObjectName(u"dblckPortador3"_s);
    dbcContaCP = new QComboBox(grpContraPartida);
    dbcContaCP->setObjectName(u"dbcContaCP"_s);
    dbcContaCP->setMinimumWidth(260);
    edtHistoricoPortContra = edicao(grpContraPartida, u"edtHistoricoPortContra"_s, 520);
    edtHistoricoPortContra->setMaxLength(80);
    cp->addRow(u"Portador (Contra-Partida)"_s, dblckPortador3);
    cp->addRow(u"Conta"_s, dbcContaCP);
    cp->addRow(u"Histórico (Portador Contra-Partida)"_s, edtHistoricoPortContra);
    v->addWidget(grpContraPartida);
    auto *audit = new QHBoxLayout;
    dbeUsCad = edicao(tbsDetalhe, u"dbeUsCad"_s, 200, true);
    dbeUsAlt = edicao(tbsDetalhe, u"dbeUsAlt"_s, 200, true);
    audit->addWidget(new QLabel(u"Cadastro - Usuário"_s, tbsDetalhe));
    audit->addWidget(dbeUsCad);
    audit->addWidget(new QLabel(u"Alteração - Usuário"_s, tbsDetalhe));
    audit->addWidget(dbeUsAlt);
    audit->addStretch();
    v->addLayout(audit);
    grpConciliacao = new QGroupBox(u"Conciliação"_s, tbsDetalhe);
    grpConciliacao->setObjectName(u"grpConciliacao"_s);
    auto *conc = new QHBoxLayout(grpConciliacao);
    dbeUsConc = edicao(grpConciliacao, u"dbeUsConc"_s, 200, true);
    dbeDtHrConc = edicao(grpConciliacao, u"dbeDtHrConc"_s, 160, true);
    conc->addWidget(new QLabel(u"Usuário"_s, grpConciliacao));
    conc->addWidget(dbeUsConc);
    conc->addWidget(new QLabel(u"Data / Hora"_s, grpConciliacao));
    conc->addWidget(dbeDtHrConc);
    conc->addStretch();
    // Stays hidden until mostraConciliacao meets a reconciled entry.
    grpConciliacao->hide();
    v->addWidget(grpConciliacao);
    v->addStretch();
    return tbsDetalhe;
}

// Builds the menu behind the grid button: save the layout, export, leave. The first item is a
// heading; making it the default action draws it in bold.
void TfrmCXLancamentos::montaMenuGrade()
{
    ppmGrid = new QMenu(this);
    ppmGrid->setObjectName(u"ppmGrid"_s);
    ppmGrid->setDefaultAction(ppmGrid->addAction(u":::: Opções de Exibição ::::"_s));
    QAction *salva = ppmGrid->addAction(u"Salvar Layout Personalizado"_s);
    salva->setObjectName(u"SalvarLayoutPersonalizado1"_s);
    // The names are given in the order of Coluna, so each saved setting goes with its own column.
    // Nothing is saved while an entry is being keyed.
    connect(salva, &QAction::triggered, this, [this] {
        ui::guarded([this] {
            if (!editando())
                GravaLayoutGrade(wwdbgrdPrincipal, u"frmCXLancamentos.wwdbgrdPrincipal"_s,
                                 {u"VERIFICAR"_s, u"IMG_CONC"_s, u"DATA"_s, u"SEQ"_s,
                                  u"DESCCONTA"_s, u"HISTORICO"_s, u"VALOR"_s, u"VR_SALDO"_s});
        });
    });
    QMenu *exporta = ppmGrid->addMenu(u"Exportar"_s);
    const QStringList itens{u"Microsoft Excel"_s, u"HTML (Internet)"_s,
                            u"Arquivo Texto Colunado"_s, u"Arquivo Texto CSV"_s};
    // The position in itens is the kind that exportaGrid receives, so reordering the texts changes
    // the formats. It is captured by value because the loop variable is gone when the action
    // fires.
    for (int kind = 0; kind < itens.size(); ++kind)
        connect(exporta->addAction(itens[kind]), &QAction::triggered, this,
                [this, kind] { ui::guarded([this, kind] { exportaGrid(kind); }); });
    // Needs no handler, since a Qt menu closes by itself when an item is chosen.
    ppmGrid->addAction(u"Sair Configurações do Grid"_s);
    actGrid->setMenu(ppmGrid);
    tlbButton->insertAction(actAjuda, actGrid);
}

// Connects widgets and actions to the methods. Most handlers run inside ui::guarded; clearing the
// account filter and enabling the detail button are called directly.
void TfrmCXLancamentos::liga()
{
    // This local helper hides the method of the same name and binds an action to a member function
    // without arguments.
    const auto liga = [this](QAction *a, void (TfrmCXLancamentos::*f)()) {
        connect(a, &QAction::triggered, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(actPesquisar, &TfrmCXLancamentos::actPesquisarExecute);
    liga(actNovo, &TfrmCXLancamentos::actNovoExecute);
    liga(actAlterar, &TfrmCXLancamentos::actAlterarExecute);
    liga(actSalvar, &TfrmCXLancamentos::actSalvarExecute);
    liga(actCancelar, &TfrmCXLancamentos::actCancelarExecute);
    liga(actExcluir, &TfrmCXLancamentos::actExcluirExecute);
    // The button triggers the action instead of calling the method, so both take one path and a
    // disabled action blocks the button as well.
    connect(SpeedButton1, &QPushButton::clicked, actPesquisar, &QAction::trigger);
    // The signal is activated, so filling the combos from code does not start a cascade of
    // reloads. Code that sets one of them has to call the matching Exit method itself, as
    // mostraDetalhe does for the account.
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckFilialExit(); }); });
    connect(dblckPortador, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckPortadorExit(); }); });
    connect(dbcConta, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dbcContaExit(); }); });
    // The counterpart's events are those of its holder's branch.
    connect(dblckPortador3, &QComboBox::currentIndexChanged, this, [this] {
        // This handler hangs on currentIndexChanged, so the event list also follows when code
        // refills the holder combo or resets it, and not only on a user's choice.
        ui::guarded([this] {
            const int fil = db_.scalar(u"SELECT COD_FIL FROM CX_PORTADOR WHERE COD_EMP = ? AND"
                                       " COD_PORT = ?"_s,
                                       {db::currentCompany(), dblckPortador3->currentData()})
                                .toInt();
            preencheEventos(dbcContaCP, fil, true);
        });
    });
    connect(senha.sbtOk, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { sbtOkClick(); }); });
    connect(senha.edtSenha, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { sbtOkClick(); }); });
    // Without double entry the history is the last field: Enter saves.
    connect(dbeHistorico, &QLineEdit::returnPressed, this, [this] {
        if (editando() && !partidaDobrada_)
            ui::guarded([this] { actSalvarExecute(); });
    });
    connect(wwdbgrdPrincipal->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { ui::guarded([this, c] { wwdbgrdPrincipalTitleButtonClick(c); }); });
    auto *retorna = new QAction(u"Retornar Ordenamento"_s, wwdbgrdPrincipal);
    retorna->setObjectName(u"mniRetornarOrdenamento1"_s);
    // With this policy Qt builds the context menu from the actions added to the grid itself, so
    // the action below needs no menu of its own.
    wwdbgrdPrincipal->setContextMenuPolicy(Qt::ActionsContextMenu);
    wwdbgrdPrincipal->addAction(retorna);
    connect(retorna, &QAction::triggered, this,
            [this] { ui::guarded([this] { mniRetornarOrdenamento1Click(); }); });
    // Ctrl+Delete clears the account filter. The widget context limits it to moments when the
    // combo itself has the focus, so the keys keep their meaning in other fields.
    auto *limpa = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), dblckConta);
    limpa->setContext(Qt::WidgetShortcut);
    connect(limpa, &QShortcut::activated, this, [this] { dblckContaLimpa(); });
    connect(sbtConsLancto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { sbtConsLanctoClick(); }); });
    // Only an integrated entry has a detail.
    connect(wwdbgrdPrincipal, &QTableWidget::currentCellChanged, this, [this] {
        // With no usable row linhaAtual returns -1, and the test on r has to come first or the
        // list would be read at that index.
        const int r = linhaAtual();
        sbtConsLancto->setEnabled(r >= 0 && lista_.saldo.linhas[r].tipoMovto == u"A"_s);
    });
    connect(btnOFX, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnOFXClick(); }); });
    connect(btnConciliacao, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConciliacaoClick(); }); });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this](int index) { ui::guarded([this, index] { pgcPrincipalChange(index); }); });
    ligaConciliacao();
}

// With nothing selected the data is an invalid QVariant and toInt gives 0, which is why callers
// test for values of zero or less.
int TfrmCXLancamentos::filial() const
{
    return dblckFilial->currentData().toInt();
}

int TfrmCXLancamentos::portador() const
{
    return dblckPortador->currentData().toInt();
}

QString TfrmCXLancamentos::status() const
{
    return stbPainel0->text();
}

// Returns the selected row as an index into lista_.saldo.linhas, or -1 when no list is loaded,
// nothing is selected or the row is beyond the list. This holds because mostraLinhas writes the
// rows in list order and sorting is done on the list, never by the grid widget.
int TfrmCXLancamentos::linhaAtual() const
{
    const int r = wwdbgrdPrincipal->currentRow();
    return carregado_ && r >= 0 && r < lista_.saldo.linhas.size() ? r : -1;
}

// Refills the combo with the branch's accounts; code 101, description Tarifas and type D give the
// text "101 - Tarifas (D)" with 101 as the data. With vazio a blank row comes first, so index 0
// means no account. The code is trimmed, so a later findData has to be given a trimmed code too.
void TfrmCXLancamentos::preencheEventos(QComboBox *combo, int codFil, bool vazio)
{
    combo->clear();
    if (vazio)
        combo->addItem(QString(), QString());
    QSqlQuery q = db_.exec(u"SELECT COD_CTA, DESCRICAO, DEB_CRED FROM CX_CONTAS WHERE COD_EMP = ?"
                           " AND COD_FIL = ? ORDER BY DESCRICAO"_s,
                           {db::currentCompany(), codFil});
    while (q.next())
        combo->addItem(q.value(0).toString().trimmed() + u" - "_s + q.value(1).toString().trimmed()
                           + u" ("_s + q.value(2).toString().trimmed() + u")"_s,
                       q.value(0).toString().trimmed());
}

// Reloads what depends on the branch: holders first, then accounts, then the double-entry setting
// and its box.
void TfrmCXLancamentos::dblckFilialExit()
{
    PreenchePortadoresCaixa(db_, dblckPortador, filial());
    dblckPortadorExit();
    // The parameters of the searched branch decide double entry.
    partidaDobrada_ = TdmCaixaeBancos(db_).Parametros(db::currentCompany(), filial()).partidaDobrada;
    grpContraPartida->setVisible(partidaDobrada_);
    // The counterpart list is asked for with branch 0 rather than the searched branch; its
    // accounts then follow the branch looked up for the holder picked there.
    PreenchePortadoresCaixa(db_, dblckPortador3, 0);
}

// The accounts depend on the branch alone, but the refill also puts the account filter back on the
// blank row.
void TfrmCXLancamentos::dblckPortadorExit()
{
    preencheEventos(dblckConta, filial(), true);
}

// Reads the holder's reconciliation mode. N hides the bank statement part of the window, S makes
// actSalvarExecute call geraLancGeral for a new entry, and any other value, including the empty
// text of a null, does neither.
QString TfrmCXLancamentos::concPort() const
{
    return db_.scalar(u"SELECT CONC_PORT FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_FIL = ? AND"
                      " COD_PORT = ?"_s,
                      {db::currentCompany(), filial(), portador()})
        .toString()
        .trimmed();
}

// Returns true when the holder has already been unlocked or has no password. Otherwise it shows
// the panel and returns false at once, without waiting, so the caller must stop there. sbtOkClick
// later loads the list but does not resume the interrupted action; the user starts it again.
bool TfrmCXLancamentos::senhaConfere()
{
    if (portadorVerificado_ == portador()
        || !PortadorTemSenha(db_, db::currentCompany(), filial(), portador()))
        return true;
    senha.edtSenha->clear();
    senha.pnlSenha->show();
    senha.edtSenha->setFocus();
    return false;
}

// Starts a search: it checks the filters, adapts the window to the holder's mode, empties the
// grids and loads only if the password gate is open. Callers learn the result from carregado_,
// which stays false when the password panel was opened instead.
void TfrmCXLancamentos::actPesquisarExecute()
{
    if (filial() <= 0 || portador() <= 0) {
        MensagemSistema(u"Os campos filial e portador são obrigatórios"_s, u"I"_s);
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        dblckFilial->setFocus();
        return;
    }
    const bool simples = concPort() == u"N"_s;
    simples_ = simples;
    for (QWidget *w : std::initializer_list<QWidget *>{btnOFX, lblSaldoExt, lblTransacoes,
                                                        lblLancs, lblTranDeb, lblTranCred,
                                                        grpExtrato})
        w->setVisible(!simples);
    // An unlock lasts only until another holder is searched. After unlocking holder 7 and
    // searching 9, a return to 7 asks for its password again.
    if (portadorVerificado_ != portador()) {
        portadorVerificado_ = 0;
        senhaPortador_.clear();
    }
    // The grids are emptied before the password check, so rows of the previous holder do not stay
    // on screen while the panel waits. With carregado_ false, linhaAtual also reports no row.
    wwdbgrdPrincipal->setRowCount(0);
    wwdbgrdConciliacao->setRowCount(0);
    carregado_ = false;
    zeraTotais();
    if (!senhaConfere())
        return;
    carrega();
    carregaExtrato();
    escreveLabel();
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    wwdbgrdPrincipal->setFocus();
}

// Checks the typed password and, when it is granted, loads the list the way a search does. A
// refusal also hides the panel and clears the field, so the next try begins with a new search or
// action.
void TfrmCXLancamentos::sbtOkClick()
{
    if (portador() <= 0) {
        MensagemSistema(u"Selecione o portador"_s, u"I"_s);
        return;
    }
    const app::ResultadoLiberacao r = VerificaSenhaPortador(
        db_, db::currentCompany(), filial(), portador(), senha.edtSenha->text(),
        u"(portador %1 nos lançamentos)"_s.arg(portador()));
    // The text is copied before the field is cleared, because it is kept in senhaPortador_ once
    // access is granted.
    const QString digitada = senha.edtSenha->text();
    senha.pnlSenha->hide();
    senha.edtSenha->clear();
    if (r != app::ResultadoLiberacao::Concedida)
        return;
    portadorVerificado_ = portador();
    senhaPortador_ = digitada;
    carrega();
    carregaExtrato();
    escreveLabel();
}

// Reads the entries again and resets everything tied to the old order: sort column, grey balances
// and the tick-all state. The account filter may be blank, which passes an empty code.
void TfrmCXLancamentos::carrega()
{
    lista_ = ListaLancamentosCaixa(db_, db::currentCompany(), filial(), portador(),
                                   dblckConta->currentData().toString());
    carregado_ = true;
    // Keeps the order as loaded, for mniRetornarOrdenamento1Click. QList shares its data, so this
    // costs little until a sort changes the other copy.
    carregadas_ = lista_.saldo.linhas;
    colunaOrdem_ = -1;
    saldoForaDeOrdem_ = false;
    marcadas_ = false;
    mostraLinhas();
    // Selects the last row. The signal block inside mostraLinhas has ended by now, so this
    // selection also updates the detail button.
    if (!lista_.saldo.linhas.isEmpty())
        wwdbgrdPrincipal->selectRow(int(lista_.saldo.linhas.size()) - 1);
    lblDtUltFec->setText(u"Data Ult. Fechto.: "_s
                         + lista_.dtUltFechto.toString(u"dd/MM/yyyy"_s));
    lblVrIni->setText(u"Saldo Ult. Fechto.: "_s + dinheiro(lista_.saldoUltFechto));
    lblVrFim->setText(u"Saldo Atual:        "_s + dinheiro(lista_.saldo.saldoFim));
}

// Rewrites the whole grid from the list, in list order. It reads marcadosLanc_ for the ticks and
// saldoForaDeOrdem_ for the colour of the balances, so both have to be up to date before the call.
void TfrmCXLancamentos::mostraLinhas()
{
    const QList<LinhaSaldoCaixa> &linhas = lista_.saldo.linhas;
    // Writing cells and ticks would send a change signal for each item; blocking the grid keeps
    // handlers from taking the refill for clicks by the user. The block ends with the method.
    const QSignalBlocker bloqueia(wwdbgrdPrincipal);
    wwdbgrdPrincipal->setRowCount(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r) {
        const LinhaSaldoCaixa &l = linhas[r];
        // The amount is stored without its direction: 150 with D is shown as -150.00, and with
        // anything else as 150.00.
        const double valor = l.debCred == u"D"_s ? -l.vrMovim : l.vrMovim;
        celula(wwdbgrdPrincipal, r, cVerificar, QString());
        // Ticks are found by seq and not by row, so they follow an entry through sorting and
        // reloading.
        wwdbgrdPrincipal->item(r, cVerificar)
            ->setCheckState(marcadosLanc_.contains(l.seq) ? Qt::Checked : Qt::Unchecked);
        // An entry counts as reconciled here only when the flag is S and it also has an idConc.
        celula(wwdbgrdPrincipal, r, cConciliado,
               l.flagConciliacao == u"S"_s && !l.idConc.isNull() ? u"Sim"_s : u"Não"_s);
        celula(wwdbgrdPrincipal, r, cData, l.data.date().toString(u"dd/MM/yyyy"_s));
        celula(wwdbgrdPrincipal, r, cSeq, QString::number(l.seq), true);
        celula(wwdbgrdPrincipal, r, cConta, l.descConta);
        celula(wwdbgrdPrincipal, r, cHistorico, l.historico);
        celula(wwdbgrdPrincipal, r, cValor, dinheiro(valor), true);
        celula(wwdbgrdPrincipal, r, cSaldo, dinheiro(l.saldo), true);
        if (l.debCred == u"D"_s)
            wwdbgrdPrincipal->item(r, cValor)->setForeground(Qt::red);
        if (saldoForaDeOrdem_) {
            wwdbgrdPrincipal->item(r, cSaldo)->setBackground(QColor(0xC0, 0xC0, 0xC0));
            wwdbgrdPrincipal->item(r, cSaldo)->setForeground(Qt::black);
        }
    }
    aplicaFiltroLote();
}

// Handles a click on a column title. The tick column checks or unchecks all rows, in simple mode
// only; any other column sorts the list. Both are refused while an entry is being keyed or before
// a list is loaded.
void TfrmCXLancamentos::wwdbgrdPrincipalTitleButtonClick(int coluna)
{
    if (!carregado_ || editando())
        return;
    QList<LinhaSaldoCaixa> &linhas = lista_.saldo.linhas;
    if (coluna == cVerificar) {
        if (!simples_)
            return;
        // Signals stay on here, unlike in mostraLinhas, so whatever listens to the grid's item
        // changes hears of each tick.
        marcadas_ = !marcadas_;
        for (int r = 0; r < wwdbgrdPrincipal->rowCount(); ++r)
            wwdbgrdPrincipal->item(r, cVerificar)
                ->setCheckState(marcadas_ ? Qt::Checked : Qt::Unchecked);
        return;
    }
    // A second click on the same column reverses the order, while a different column starts
    // ascending.
    descendente_ = coluna == colunaOrdem_ ? !descendente_ : false;
    colunaOrdem_ = coluna;
    // Gives the value to sort by. Dates and numbers stay typed, so they do not sort as text, and
    // amounts carry the sign shown in the grid, which puts a debit of 150 below a credit of 20.
    const auto chave = [coluna](const LinhaSaldoCaixa &l) -> QVariant {
        switch (coluna) {
        case cConciliado:
            return l.flagConciliacao;
        case cData:
            return l.data;
        case cSeq:
            return l.seq;
        case cConta:
            return l.descConta;
        case cHistorico:
            return l.historico;
        case cValor:
            return l.debCred == u"D"_s ? -l.vrMovim : l.vrMovim;
        default:
            return l.saldo;
        }
    };
    const bool desc = descendente_;
    // The stable sort keeps the previous order among equal rows: sorting by date and then by
    // account leaves each account in date order. Both directions use a strict comparison, as the
    // algorithm requires.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [&](const LinhaSaldoCaixa &a, const LinhaSaldoCaixa &b) {
                         const QPartialOrdering o = QVariant::compare(chave(a), chave(b));
                         return desc ? o == QPartialOrdering::Greater
                                     : o == QPartialOrdering::Less;
                     });
    // The last row's balance against the current one: the walk no longer reads in this order.
    saldoForaDeOrdem_ =
        !linhas.isEmpty()
        && ArredondaValor(linhas.last().saldo, 2) != ArredondaValor(lista_.saldo.saldoFim, 2);
    // Redraws after the flag is set, because mostraLinhas reads it. With a final balance of
    // 1,250.00, a last row at 1,250.00 leaves the column plain, while one at 980.00 turns the
    // whole balance column grey.
    mostraLinhas();
    if (!linhas.isEmpty())
        wwdbgrdPrincipal->selectRow(int(linhas.size()) - 1);
}

// Puts back the order kept by carrega without a new query. The direction needs no reset: with
// column -1 the next click on any title starts ascending.
void TfrmCXLancamentos::mniRetornarOrdenamento1Click()
{
    if (!carregado_)
        return;
    lista_.saldo.linhas = carregadas_;
    colunaOrdem_ = -1;
    saldoForaDeOrdem_ = false;
    mostraLinhas();
}

// Index 0 is the blank row added by preencheEventos. The list on screen keeps its old filter until
// the next load.
void TfrmCXLancamentos::dblckContaLimpa()
{
    dblckConta->setCurrentIndex(0);
}

// Reads the statement lines of the holder and rewrites their grid with signals blocked, as
// mostraLinhas does. Ticks are restored by seqExt, and the amount arrives as text, so it is parsed
// before it is formatted.
void TfrmCXLancamentos::carregaExtrato()
{
    extrato_ = LinhasExtratoCaixa(db_, db::currentCompany(), filial(), portador());
    const QList<LinhaExtratoCaixa> &linhas = extrato_;
    const QSignalBlocker bloqueia(wwdbgrdConciliacao);
    wwdbgrdConciliacao->setRowCount(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r) {
        const LinhaExtratoCaixa &l = linhas[r];
        celula(wwdbgrdConciliacao, r, 0, QString());
        wwdbgrdConciliacao->item(r, 0)->setCheckState(
            marcadasExt_.contains(l.seqExt) ? Qt::Checked : Qt::Unchecked);
        celula(wwdbgrdConciliacao, r, 1, l.conciliada ? u"Sim"_s : u"Não"_s);
        celula(wwdbgrdConciliacao, r, 2, l.dtTransacao.date().toString(u"dd/MM/yyyy"_s));
        celula(wwdbgrdConciliacao, r, 3, l.idTrans);
        celula(wwdbgrdConciliacao, r, 4, l.descTrans);
        celula(wwdbgrdConciliacao, r, 5, dinheiro(TextoParaValor(l.valorTrans)), true);
    }
    aplicaFiltroLote();
}

// Reads the pending totals from the database, so it runs after each load or change. Type 1 feeds
// the statement transactions, type 3 the cash entries and type 2 the statement balance; only the
// first row of each result is used.
void TfrmCXLancamentos::escreveLabel()
{
    const auto totais = [this](int tipo) {
        return SP_ERP_CONSCXEXTRATO(db_, db::currentCompany(), filial(), portador(), tipo);
    };
    const db::RowSet linhas = totais(1);
    const db::RowSet saldo = totais(2);
    const db::RowSet lancs = totais(3);
    const auto valor = [](const db::RowSet &r, const QString &c) {
        return dinheiro(r.value(0, c).toDouble());
    };
    lblTranDeb->setText(u"* Débito: "_s + valor(linhas, u"VR_DEB"_s));
    lblTranCred->setText(u"* Crédito: "_s + valor(linhas, u"VR_CRED"_s));
    lblLancDeb->setText(u"* Débito: "_s + valor(lancs, u"VR_DEB"_s));
    lblLancCred->setText(u"* Crédito: "_s + valor(lancs, u"VR_CRED"_s));
    lblSaldoExt->setText(u"Saldo Ext. Banc.: "_s + valor(saldo, u"VR_SALDOFIM"_s));
}

// Looks up whether the chosen account is debit or credit and shows it on the two buttons.
void TfrmCXLancamentos::dbcContaExit()
{
    const QString cta = dbcConta->currentData().toString();
    const QString dc = db_.scalar(u"SELECT DEB_CRED FROM CX_CONTAS WHERE COD_EMP = ? AND"
                                  " COD_FIL = ? AND COD_CTA = ?"_s,
                                  {db::currentCompany(), filial(), cta})
                           .toString()
                           .trimmed();
    dbrDebito->setChecked(dc == u"D"_s);
    dbrCredito->setChecked(dc == u"C"_s);
}

// Fills the entry page from l, or for a new entry when l is null: today's date, blank fields and
// the counterpart open. The address must stay valid only during the call, since the values are
// copied into the widgets.
void TfrmCXLancamentos::mostraDetalhe(const LinhaSaldoCaixa *l)
{
    dblckFilial2->setCurrentIndex(dblckFilial2->findData(filial()));
    PreenchePortadoresCaixa(db_, dblckPortador2, filial());
    dblckPortador2->setCurrentIndex(dblckPortador2->findData(portador()));
    preencheEventos(dbcConta, filial(), true);
    // An account that is no longer in the branch's list gives -1 from findData; max turns that
    // into 0, the blank row.
    dbcConta->setCurrentIndex(l ? std::max(0, dbcConta->findData(l->codCta.trimmed())) : 0);
    dbcContaExit();
    dbeData->setText((l ? l->data.date() : QDate::currentDate()).toString(u"dd/MM/yyyy"_s));
    dbeValor->setText(l ? dinheiro(l->vrMovim) : QString());
    dbeExtrato->setText(l && !l->idExtrato.isNull() ? l->idExtrato.toString() : QString());
    dbeHistorico->setText(l ? l->historico : QString());
    dblckPortador3->setCurrentIndex(0);
    dbcContaCP->setCurrentIndex(0);
    edtHistoricoPortContra->clear();
    // The counterpart can be keyed only together with a new entry. Altering or viewing disables
    // it, and lancamentoDaTela then leaves its fields out.
    grpContraPartida->setEnabled(!l);
    dbeUsCad->setText(l ? l->usuarioCad : QString());
    dbeUsAlt->setText(l ? l->usuarioAlt.toString() : QString());
    mostraConciliacao(l);
    // Changing the page calls pgcPrincipalChange, so an edit has to set editando_ before it calls
    // this method. When the user opened the page, it is already current and no second signal is
    // sent.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
}

// Shows who reconciled the entry and when, and hides the box for any entry without the flag S. The
// fields are cleared first, so a missing reconciliation row leaves them blank instead of showing
// the previous entry's data.
void TfrmCXLancamentos::mostraConciliacao(const LinhaSaldoCaixa *l)
{
    dbeUsConc->clear();
    dbeDtHrConc->clear();
    const bool conciliado = l && l->flagConciliacao == u"S"_s;
    grpConciliacao->setVisible(conciliado);
    if (!conciliado)
        return;
    QSqlQuery q = db_.exec(u"SELECT USUARIO_CONC, DT_HR_CONC FROM CX_CONCILIACAO WHERE"
                           " ID_CONC = ?"_s,
                           {l->idConc.isNull() ? QVariant(0) : l->idConc});
    if (!q.next())
        return;
    dbeUsConc->setText(q.value(0).toString().trimmed());
    const QDateTime quando = db::toDateTime(q.value(1));
    dbeDtHrConc->setText(quando.isValid() ? quando.toString(u"dd/MM/yyyy hh:mm:ss"_s) : QString());
}

// Decides what a change of page means. During an edit it sends the user back to the entry page;
// otherwise opening that page loads the selected row, or returns to the search with a message when
// there is none.
void TfrmCXLancamentos::pgcPrincipalChange(int index)
{
    // While an entry is keyed the list page is refused; its own page was shown by Novo/Alterar.
    if (editando()) {
        if (index == 0)
            pgcPrincipal->setCurrentWidget(tbsDetalhe);
        return;
    }
    if (index != pgcPrincipal->indexOf(tbsDetalhe))
        return;
    if (filial() <= 0 || portador() <= 0) {
        // This call re-enters the method with the search page's index, which ends at the test
        // above, so there is no loop.
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        MensagemSistema(u"Os campos filial e portador são obrigatórios"_s, u"I"_s);
        dblckFilial->setFocus();
        return;
    }
    const int r = linhaAtual();
    if (r < 0) {
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        MensagemSistema(u"Pesquisa deve ser efetuada para detalhes do registro !"_s, u"I"_s);
        return;
    }
    mostraDetalhe(&lista_.saldo.linhas[r]);
}

// Leaves edit mode after a save or a cancel, and also sets the initial state of the window. An
// empty status keeps the text already in the panel.
void TfrmCXLancamentos::encerraEdicao(const QString &status)
{
    // Has to come before the page change at the end: while editando_ is set, pgcPrincipalChange
    // would push the user back to the entry page.
    editando_.reset();
    wwdbgrdPrincipal->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{dbcConta, dbeData, dbeValor, dbeExtrato,
                                                        dbeHistorico, grpContraPartida})
        w->setEnabled(false);
    actSalvar->setEnabled(false);
    actCancelar->setEnabled(false);
    for (QAction *a : {actPesquisar})
        a->setEnabled(true);
    if (!status.isEmpty())
        stbPainel0->setText(status);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
}

// Opens a blank entry for the searched branch and holder. It stops when the password panel has to
// be shown; the user chooses Novo again after unlocking.
void TfrmCXLancamentos::actNovoExecute()
{
    if (editando_)
        return;
    if (filial() <= 0 || portador() <= 0) {
        MensagemSistema(u"Os campos filial e portador são obrigatórios"_s, u"I"_s);
        dblckFilial->setFocus();
        return;
    }
    if (!senhaConfere())
        return;
    // Two optionals are nested: the outer one says an edit is running, the inner one holds the seq
    // being altered and stays empty for a new entry. Set before mostraDetalhe, whose page change
    // would otherwise load the selected row over the blank form.
    editando_ = std::optional<int>();
    mostraDetalhe(nullptr);
    for (QWidget *w : std::initializer_list<QWidget *>{dbcConta, dbeData, dbeValor, dbeExtrato,
                                                        dbeHistorico, grpContraPartida})
        w->setEnabled(true);
    // The list is locked so that the selection cannot move away while the entry is being keyed.
    wwdbgrdPrincipal->setEnabled(false);
    actSalvar->setEnabled(true);
    actCancelar->setEnabled(true);
    stbPainel0->setText(u"Novo"_s);
    dbcConta->setFocus();
}

// Opens the selected entry for change. Entries created by integration (type A) have to be undone
// at their settlement, and reconciled ones are refused as well; actExcluirExecute applies the same
// two rules.
void TfrmCXLancamentos::actAlterarExecute()
{
    if (editando_)
        return;
    if (filial() <= 0 || portador() <= 0) {
        MensagemSistema(u"Os campos filial e portador são obrigatórios"_s, u"I"_s);
        dblckFilial->setFocus();
        return;
    }
    const int r = linhaAtual();
    if (r < 0)
        return;
    const LinhaSaldoCaixa &l = lista_.saldo.linhas[r];
    if (l.tipoMovto == u"A"_s) {
        MensagemSistema(u"Movimento integrado automaticamente, impossível a alteração do"
                        " lançamento!\rProvidencie o cancelamento (estorno) da baixa CP ou CR"_s,
                        u"E"_s);
        return;
    }
    if (l.flagConciliacao == u"S"_s) {
        MensagemSistema(u"Movimento já conciliado, impossível a alteração do lançamento!"_s,
                        u"E"_s);
        return;
    }
    // The inner optional now holds the seq, which tells actSalvarExecute to update this entry
    // instead of adding one. The counterpart box stays disabled.
    editando_ = std::optional<int>(l.seq);
    mostraDetalhe(&l);
    for (QWidget *w :
         std::initializer_list<QWidget *>{dbcConta, dbeData, dbeValor, dbeExtrato, dbeHistorico})
        w->setEnabled(true);
    wwdbgrdPrincipal->setEnabled(false);
    actSalvar->setEnabled(true);
    actCancelar->setEnabled(true);
    stbPainel0->setText(u"Alterar"_s);
}

// Collects the form into a record without judging it. Text that is not a date becomes an invalid
// QDate, which the caller tests.
LancamentoManual TfrmCXLancamentos::lancamentoDaTela() const
{
    LancamentoManual l;
    l.codFil = filial();
    l.codPort = portador();
    l.codCta = dbcConta->currentData().toString();
    l.data = lerDataBR(dbeData->text()).value_or(QDate());
    l.vrMovim = TextoParaValor(dbeValor->text());
    l.historico = dbeHistorico->text().trimmed();
    const QString extrato = dbeExtrato->text().trimmed();
    // A blank field is stored as null, so it can be told apart from the number 0.
    l.idExtrato = extrato.isEmpty() ? QVariant() : QVariant(extrato.toInt());
    if (partidaDobrada_ && grpContraPartida->isEnabled()) {
        l.codPortCp = dblckPortador3->currentData().toInt();
        l.codCtaCp = dbcContaCP->currentData().toString();
        l.historicoCp = edtHistoricoPortContra->text().trimmed();
    }
    l.usuarioCad = db::currentNickname();
    return l;
}

// Saves the entry being keyed. A refused date or an error from the save leaves the form open with
// what was typed, so the user can correct it and try again.
void TfrmCXLancamentos::actSalvarExecute()
{
    if (!editando_)
        return;
    if (!senhaConfere())
        return;
    const LancamentoManual l = lancamentoDaTela();
    if (!l.data.isValid()) {
        MensagemSistema(u"Data deve ser preenchido(a) !"_s, u"I"_s);
        dbeData->setFocus();
        return;
    }
    // Has to be read now, because encerraEdicao resets editando_ and the difference between new
    // and altered is lost.
    const bool novo = !editando_->has_value();
    int seq = 0;
    try {
        seq = GravaLancamentoManual(db_, db::currentCompany(), l, *editando_, partidaDobrada_,
                                    NomeUsuarioCaixa());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    encerraEdicao(u"Gravado"_s);
    // Reloads instead of adding a row, since one changed entry moves the balance of those after
    // it.
    carrega();
    escreveLabel();
    if (novo && concPort() == u"S"_s)
        geraLancGeral(seq);
}

// Nothing was written while keying, so no reload is needed; the list is still the one loaded
// before.
void TfrmCXLancamentos::actCancelarExecute()
{
    if (!editando_)
        return;
    encerraEdicao(u"Cancelado"_s);
    dblckFilial->setFocus();
}

// Deletes the selected entry after the same checks as a change, plus a confirmation. Nothing
// happens while another entry is being keyed.
void TfrmCXLancamentos::actExcluirExecute()
{
    const int r = linhaAtual();
    if (editando_ || r < 0)
        return;
    const LinhaSaldoCaixa &l = lista_.saldo.linhas[r];
    if (l.tipoMovto == u"A"_s) {
        MensagemSistema(u"Movimento integrado automaticamente, impossível a exclusão do"
                        " lançamento !\rProvidencie o cancelamento (estorno) da baixa CP ou CR"_s,
                        u"E"_s);
        return;
    }
    if (l.flagConciliacao == u"S"_s) {
        MensagemSistema(u"Movimento já conciliado, impossível realizar a exclusão do lançamento!"_s,
                        u"E"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este regsitro?"_s, u"S"_s))
        return;
    // An error is shown and the list stays as it was. The reference l points into lista_, so it
    // must not be used after carrega replaces that list.
    try {
        ExcluiLancamentoManual(db_, db::currentCompany(), l.seq, NomeUsuarioCaixa());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    carrega();
    escreveLabel();
    stbPainel0->setText(u"Excluido"_s);
}

// Opens the origin of an integrated entry according to TIPO_INTEGRACAO: 1 calls the receivables
// hook, 0 the payables hook, and 4 prints the report built here. Null and other types do nothing.
void TfrmCXLancamentos::sbtConsLanctoClick()
{
    const int r = linhaAtual();
    if (r < 0 || lista_.saldo.linhas[r].tipoMovto != u"A"_s)
        return;
    const LinhaSaldoCaixa &l = lista_.saldo.linhas[r];
    QSqlQuery q = db_.exec(u"SELECT TIPO_INTEGRACAO, COD_BAIXA, LOTE_INTEGRACAO FROM CX_MOVIMENTO"
                           " WHERE COD_EMP = ? AND SEQ = ?"_s,
                           {db::currentCompany(), l.seq});
    if (!q.next())
        return;
    if (q.value(0).toInt() == 1) {
        if (detalheBaixaReceber())
            detalheBaixaReceber()(this, q.value(2).toInt());
        return;
    }
    // A payables settlement writes 0; an entry without integration type has no settlement.
    if (!q.value(0).isNull() && q.value(0).toInt() == 0) {
        if (detalheBaixaPagar())
            detalheBaixaPagar()(this, q.value(2).toInt());
        return;
    }
    if (q.value(0).toInt() != 4)
        return;
    // The heading comes from the list row and the combo, while the lines are read by COD_BAIXA,
    // passed as text; the two hooks get LOTE_INTEGRACAO instead.
    CabecalhoDetalheLancamento c;
    c.seq = l.seq;
    c.data = l.data.date();
    c.portador = dblckPortador->currentText();
    c.conta = l.descConta;
    c.historico = l.historico;
    c.emissao = QDateTime::currentDateTime();
    report::ShowPreview(
        RelatorioDetalheLancamento(
            DetalheLancamentoBoleto(db_, db::currentCompany(), q.value(1).toString()), c),
        windowTitle(), this);
}

// Writes the grid to a file under the home path and opens it. Kind 0 is SYLK, 1 is HTML, and 2 and
// 3 are both text, differing only in the separator: a tab for 2, a comma for 3.
void TfrmCXLancamentos::exportaGrid(int kind)
{
    if (editando())
        return;
    const QString path = homePath(ui::TfrmTempManut::exportFileName(kind));
    const ui::GridExportType type = kind == 0   ? ui::GridExportType::Sylk
                                    : kind == 1 ? ui::GridExportType::Html
                                                : ui::GridExportType::Text;
    ui::exportGrid(*wwdbgrdPrincipal, type, path, kind == 3 ? u',' : u'\t');
    ui::openExportedFile(path);
}

namespace {

// Besides being shown, this text is compared with the message of a caught error in btnOFXClick to
// decide whether the statement grid is cleared. A change of wording has to match the text raised
// by the import.
const QString kArquivoOFXInvalido =
    u"Selecione um arquivo válido para realizar o processo de Conciliação!"_s;

// The import's refusals and failures as the window shows them; true when lines were stored.
bool mostraImportacao(const ImportacaoOFX &r)
{
    // A cancelled import returns without a message.
    if (r.desfecho.cancelado())
        return false;
    // Tested before the general failure, because a file from another bank gets its own two
    // messages.
    if (r.bancoIncompativel) {
        MensagemSistema(r.desfecho.mensagem, u"I"_s);
        MensagemSistema(kArquivoOFXInvalido, u"I"_s);
        return false;
    }
    if (r.desfecho.falhou()) {
        MensagemSistema(
            u"Não foi possível verificar o arquivo selecionado! "_s + r.desfecho.mensagem, u"E"_s);
        return false;
    }
    return true;
}

} // namespace

// Imports a bank statement file for the searched holder and pairs its lines. It runs a fresh
// search first, so the password gate and the holder's mode apply here too, and goes on only if
// that search loaded a list.
void TfrmCXLancamentos::btnOFXClick()
{
    if (filial() <= 0 || portador() <= 0) {
        MensagemSistema(u"Os campos filial e portador são obrigatórios"_s, u"I"_s);
        dblckFilial->setFocus();
        return;
    }
    actPesquisarExecute();
    if (!carregado_)
        return; // the password panel is up
    const PortadorOFX p{db::currentCompany(), filial(), portador()};
    const ConfiguracaoOFX config = ConfiguracaoOFXPortador(db_, p);
    if (!config.conciliacaoEletronica) {
        MensagemSistema(u"Portador selecionado não habilitado para Conciliação Eletrônica!"_s,
                        u"I"_s);
        return;
    }
    const QString escolhido = ui::EscolheArquivo(
        {.titulo = u"Arquivo OFX"_s, .inicio = config.pasta, .filtro = u"Arquivo OFX (*.ofx)"_s});
    // An empty choice leaves arquivoOFX_ as it was, and the import goes on with that value.
    if (!escolhido.isEmpty())
        arquivoOFX_ = escolhido;
    ImportacaoOFX r;
    try {
        r = ImportaArquivoOFX(db_, p, arquivoOFX_);
    } catch (const Error &e) {
        // A changed file closes the statement list, as nothing of it may be paired.
        if (e.message() != kArquivoOFXInvalido)
            wwdbgrdConciliacao->setRowCount(0);
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    if (!mostraImportacao(r))
        return;
    // The stored lines are read into the grid first, then paired, and the pending totals are
    // written last so that they include the result of the pairing.
    carregaExtrato();
    ConciliaAut();
    escreveLabel();
}

} // namespace tarvo::treasury
