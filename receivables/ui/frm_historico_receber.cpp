/*
 * Shows two kinds of receivables history that can be searched but not edited: deleted titles and
 * reversed settlements. In both windows the main dataset feeds the list, and opening the detail
 * page runs paginaMudou, which reads the rows that belong to the current record. The queries come
 * from other functions as a ComandoHistorico, text plus parameters, and abre runs them. Both
 * constructors open the main dataset on a search meant to find nothing, so the columns are ready
 * at once. Each destructor detaches the grids before the datasets are destroyed.
 */
#include "receivables/ui/frm_historico_receber.h"

#include "framework/core/messages.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/historico_receber.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// History is only looked at: the template's record actions are withdrawn for good.
void somenteLeitura(ui::TfrmTempManut &w)
{
    // Disabling stops the shortcuts of these actions as well as their buttons, and hiding takes
    // them out of the menus and toolbars that show them.
    for (QAction *a : {w.actNovo, w.actAlterar, w.actSalvar, w.actCancelar, w.actExcluir}) {
        a->setEnabled(false);
        a->setVisible(false);
    }
}

// Makes a grid whose rows are selected whole and whose cells cannot be edited. The grid owns its
// model, but the model only refers to the dataset, so the owner of the dataset has to detach the
// grid before the dataset goes.
QTableView *gradeSomenteLeitura(QWidget *parent, const QString &name, db::Dataset &dataset,
                                const QList<db::DatasetModel::Column> &columns)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *model = new db::DatasetModel(&dataset, grid);
    model->setColumns(columns);
    grid->setModel(model);
    return grid;
}

// Runs a new query on an existing dataset, so the model and the grid attached to it stay in place.
// The dataset is closed before its text and parameters change.
void abre(db::Dataset &dataset, const ComandoHistorico &c)
{
    dataset.Close();
    dataset.setSql(c.sql);
    dataset.setParams(c.params);
    dataset.Open();
}

// Field names are plain ASCII, but titles may have accents and are read as UTF-8. Read as Latin-1,
// "Observação" would show two wrong characters for each accented letter.
QList<db::DatasetModel::Column> colunas(const QList<std::pair<const char *, const char *>> &l)
{
    QList<db::DatasetModel::Column> out;
    for (const auto &[field, title] : l)
        out.append({QLatin1String(field), QString::fromUtf8(title)});
    return out;
}

} // namespace

// --- Deleted titles.

TfrmTitulosExc::TfrmTitulosExc(QWidget *parent)
    : TfrmTitulosExc(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Adds the period fields to the template's search row, opens the empty list, builds the detail
// page and then connects the signals. The window deletes itself on close, so it has to be created
// with new.
TfrmTitulosExc::TfrmTitulosExc(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsTitulosExc(db), adodtsParcelasExc(db)
{
    setObjectName(u"frmTitulosExc"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    rdbOpc1->setText(u"Titulo"_s);
    rdbOpc2->setText(u"Cliente"_s);
    rdbOpc3->setText(u"Período"_s);
    ckbSYSPorSemelhanca->setChecked(true);
    auto *search = qobject_cast<QHBoxLayout *>(pnlPesquisa->layout());
    edtDtInicial = criaEditData(pnlPesquisa, u"edtDtInicial"_s);
    edtDtFinal = criaEditData(pnlPesquisa, u"edtDtFinal"_s);
    spbPesq = new QPushButton(u"Pesquisar"_s, pnlPesquisa);
    spbPesq->setObjectName(u"spbPesq"_s);
    // The cast gives null when the search panel has another kind of layout. The fields then still
    // exist as children of the panel, so the code that shows, hides and reads them keeps working.
    if (search) {
        // Positions 4, 5 and 6 count the widgets the template has already put in the row, so they
        // depend on that row's make-up.
        search->insertWidget(4, edtDtInicial);
        search->insertWidget(5, edtDtFinal);
        search->insertWidget(6, spbPesq);
    }
    setDataset(&adodtsTitulosExc);
    model()->setColumns(colunas({{"TITULO", "Titulo"},
                                 {"TIPO", "Tipo"},
                                 {"SERIE", "Serie"},
                                 {"NOME_CLI", "Cliente"},
                                 {"COD_DIV", "Filial"},
                                 {"DATA", "Data"},
                                 {"VALOR", "Valor"},
                                 {"DESC_CPG", "Cond.Pagto."},
                                 {"OBS", "Observação"},
                                 {"USUARIO_EXC", "Usuário Exclusão"},
                                 {"DATA_EXC", "Data Exclusão"},
                                 {"MOTIVO_EXC", "Motivo Exclusão"}}));
    // Opened on no title (number −1): the grid shows its titles before the first search.
    FiltroTitulosExc nenhum;
    nenhum.empresa = db::currentCompany();
    nenhum.semelhanca = false;
    abre(adodtsTitulosExc, PesquisaTitulosExc(*adodtsTitulosExc.database(), nenhum));
    montaDetalhe();
    // Switching options emits toggled twice, once for the button left and once for the one chosen.
    // Acting on the second alone adjusts the fields once.
    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                AjustaCamposPesquisa();
        });
    connect(spbPesq, &QPushButton::clicked, this, [this] { ui::guarded([this] { spbPesqClick(); }); });
    // The earlier click connections to this window are removed because the new handler calls
    // ckbTodosRegistrosClick itself and, for a period, must be able to skip it.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            // With the period option, the box for all records runs no search; it takes the user to
            // the start date instead.
            if (rdbOpc3->isChecked()) {
                edtDtInicial->setFocus();
                return;
            }
            ckbTodosRegistrosClick();
            if (ckbTodosRegistros->isChecked())
                Pesquisa(false);
        });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { paginaMudou(); }); });
    // No option has been toggled since the connections were made, so the fields are matched to the
    // initial option here. This needs the date fields and the button to exist.
    AjustaCamposPesquisa();
}

TfrmTitulosExc::~TfrmTitulosExc()
{
    // The datasets are members and are destroyed before the base class deletes the child widgets,
    // so both grids let go of their models first.
    dbGridMain->setModel(nullptr);
    dbgParcelas->setModel(nullptr);
}

QString TfrmTitulosExc::Caption()
{
    return u":: Títulos Cancelados ::"_s;
}

// Builds one read-only editor for each listed column and keeps the pairs in campos_, which
// paginaMudou goes through to fill them. To show another column, it is enough to add it to the
// list, provided the search returns it.
void TfrmTitulosExc::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *form = new QFormLayout;
    const QList<std::pair<const char *, const char *>> fields = {
        {"COD_DIV", "Filial"},        {"TITULO", "Titulo"},
        {"TIPO", "Tipo"},             {"SERIE", "Série"},
        {"NOME_CLI", "Cliente"},      {"DATA", "Data"},
        {"VALOR", "Valor"},           {"OPERACAO", "Tipo de Operação"},
        {"DESC_CPG", "Cond.Pagto"},   {"OBS", "Obs."},
        {"USUARIO_INC", "Usuário Inclusão"}, {"DT_INC", "Dt.Inclusão"},
        {"USUARIO", "Usuário Alteração"},    {"DT_ALTERA", "Dt.Alteração"},
        {"USUARIO_EXC", "Usuário Exclusão"}, {"DATA_EXC", "Dt.Exclusão"}};
    auto *grid = new QGridLayout;
    // Puts four pairs of label and editor in each row. Item 5, DATA, falls in row 1, with its
    // label in column 2 and its editor in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        auto *edit = new QLineEdit(tbsDetalhe);
        edit->setObjectName(u"edt"_s + QLatin1String(fields[i].first));
        edit->setReadOnly(true);
        grid->addWidget(new QLabel(QString::fromUtf8(fields[i].second), tbsDetalhe), i / 4,
                        (i % 4) * 2);
        grid->addWidget(edit, i / 4, (i % 4) * 2 + 1);
        campos_.append({QLatin1String(fields[i].first), edit});
    }
    layout->addLayout(grid);
    // The reason for deletion has a row of its own below the grid. It is not in campos_, so
    // paginaMudou fills it separately.
    edtMotivo = new QLineEdit(tbsDetalhe);
    edtMotivo->setObjectName(u"edtMotivo"_s);
    edtMotivo->setReadOnly(true);
    form->addRow(u"Motivo Exclusão"_s, edtMotivo);
    layout->addLayout(form);
    // The instalments dataset has no query yet at this point; paginaMudou gives it one when the
    // detail page is opened on a title.
    dbgParcelas = gradeSomenteLeitura(tbsDetalhe, u"dbgParcelas"_s, adodtsParcelasExc,
                                      colunas({{"PARCELA", "Parc."},
                                               {"VR_PAR", "Valor"},
                                               {"DT_VECTO", "Vencto."},
                                               {"DESCONTO", "Desconto"},
                                               {"JUROS", "Juros"},
                                               {"DT_PAGTO", "Dt.Pagto."},
                                               {"VR_PAGO", "Vlr.Pago"},
                                               {"SEUNUMERO", "Boleto"},
                                               {"DT_VECTO_ORIG", "Dt.Vencto.Orig."},
                                               {"TIPOLIQ", "Tipo.Liq"},
                                               {"VR_SALDO", "Vr.Saldo"},
                                               {"DT_VENCTO_TRANSP", "Dt_Vecto.Transp"},
                                               {"PARC_TRANSP", "Prc.Transp"},
                                               {"BANCOB", "Banco Cob."},
                                               {"CARCOB", "Cart. Cob."},
                                               {"OCO_REG", "Oco.Reg."},
                                               {"DT_OCO_REG", "Dt.Oco.Reg."},
                                               {"DT_OCO_RET", "Dt.Oco.Ret"},
                                               {"DT_CMP_CAR", "Dt.Comp.Cart."},
                                               {"DT_GER_ARQ_REM", "Dt.Ger.Arq.Rem."}}));
    layout->addWidget(dbgParcelas, 1);
}

void TfrmTitulosExc::FormShow()
{
    TfrmTempManut::FormShow();
    // Comes after the template's FormShow, so whatever state that leaves the record actions in,
    // they end disabled and hidden.
    somenteLeitura(*this);
}

// Swaps the text search for the two dates and their button, or the reverse, and moves the focus to
// the first field of the set now shown. Similarity is ticked for text and cleared for a period.
void TfrmTitulosExc::AjustaCamposPesquisa()
{
    const bool periodo = rdbOpc3->isChecked();
    edtTxtPesquisa->setVisible(!periodo);
    ckbPorSemelhanca->setVisible(!periodo);
    edtDtInicial->setVisible(periodo);
    edtDtFinal->setVisible(periodo);
    spbPesq->setVisible(periodo);
    ckbPorSemelhanca->setChecked(!periodo);
    if (periodo)
        edtDtInicial->setFocus();
    else
        edtTxtPesquisa->setFocus();
}

// Collects the search controls into a filter and reopens the list. Without comFiltro the filter is
// marked as "all" and the dates are neither checked nor read.
void TfrmTitulosExc::Pesquisa(bool comFiltro)
{
    FiltroTitulosExc f;
    f.empresa = db::currentCompany();
    // The options are numbered 0 for title, 1 for client and 2 for period; the test below relies
    // on 2.
    f.opcao = rdbOpc1->isChecked() ? 0 : rdbOpc2->isChecked() ? 1 : 2;
    f.texto = edtTxtPesquisa->text();
    f.semelhanca = ckbPorSemelhanca->isChecked();
    f.todos = !comFiltro;
    if (comFiltro && f.opcao == 2) {
        // An invalid period ends the search before the dataset is touched, so the previous list
        // stays on the screen.
        if (!ValidaPeriodo(edtDtInicial, edtDtFinal, u"S"_s))
            return;
        f.inicio = QDate::fromString(edtDtInicial->text(), u"dd/MM/yyyy"_s);
        f.fim = QDate::fromString(edtDtFinal->text(), u"dd/MM/yyyy"_s);
        // A year typed with two digits does not match the four-digit format and is read again
        // here. Qt places such years in the 1900s, so 05/03/24 is first read as 1924 and the added
        // century makes it 2024.
        if (!f.inicio.isValid())
            f.inicio = QDate::fromString(edtDtInicial->text(), u"dd/MM/yy"_s).addYears(100);
        if (!f.fim.isValid())
            f.fim = QDate::fromString(edtDtFinal->text(), u"dd/MM/yy"_s).addYears(100);
    }
    abre(adodtsTitulosExc, PesquisaTitulosExc(*adodtsTitulosExc.database(), f));
    dbGridMain->resizeColumnsToContents();
}

// Fills the detail page when it becomes the current one. On the other page, or with no title in
// the list, it returns at once and leaves the details as they were.
void TfrmTitulosExc::paginaMudou()
{
    if (pgcPrincipal->currentWidget() != tbsDetalhe || !adodtsTitulosExc.Active() ||
        adodtsTitulosExc.IsEmpty())
        return;
    const auto v = [this](const char *f) -> db::Field & {
        return adodtsTitulosExc.FieldByName(QLatin1String(f));
    };
    for (const auto &[field, edit] : std::as_const(campos_))
        edit->setText(adodtsTitulosExc.FieldByName(field).AsString());
    // The loop above has put the raw code in this editor, so the second pass replaces it: E
    // becomes "Efetivo" and P becomes "Previsão". Another code is shown as it is, without outer
    // spaces.
    const QString operacao = v("OPERACAO").AsString().trimmed();
    for (const auto &[field, edit] : std::as_const(campos_))
        if (field == u"OPERACAO"_s)
            edit->setText(operacao == u"E"_s   ? u"Efetivo"_s
                          : operacao == u"P"_s ? u"Previsão"_s
                                               : operacao);
    edtMotivo->setText(v("MOTIVO_EXC").AsString());
    // A title is identified by six values together: company, branch, number, type, series and
    // sequence. COD_EMP and SEQ have no column in the grid, yet the search has to return them for
    // this call.
    abre(adodtsParcelasExc,
         ParcelasTituloExc(v("COD_EMP").AsInteger(), v("COD_DIV").AsInteger(),
                           v("TITULO").AsInteger(), v("TIPO").AsString(), v("SERIE").AsString(),
                           v("SEQ").AsInteger()));
}

// --- Reversed settlements.

TfrmEstornoBxCr::TfrmEstornoBxCr(QWidget *parent)
    : TfrmEstornoBxCr(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Opens the list, then builds the detail page with three grids, each on its own dataset. Those
// three have no query until paginaMudou runs for a reversal.
TfrmEstornoBxCr::TfrmEstornoBxCr(db::Database &db, QWidget *parent)
    : TfrmTempManut2(parent), adodtsTitEstBxCr(db), adodtsParEstBx(db), adodtsRecParEstBx(db),
      adodtsRecPagtoEstBx(db)
{
    setObjectName(u"frmEstornoBxCr"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    ckbSYSPerObrigatorio->setChecked(true);
    // The search is by the period: the template's text search has no use here.
    pnlPesquisa->hide();
    setDataset(&adodtsTitEstBxCr);
    model()->setColumns(colunas({{"ID_CANC_BX", "ID"},
                                 {"USU_CANC_BX", "Usuário"},
                                 {"DATA_CANC_BX", "Data"},
                                 {"MOT_CANC_BX", "Motivo"}}));
    // Opened on an empty period: the grid shows its titles before the first search, which the
    // detail page still asks for.
    const QDate hoje = QDate::currentDate();
    // The period ends a day before it starts, for example from the 10th to the 9th, so no date can
    // fall within it.
    abre(adodtsTitEstBxCr, PesquisaEstornosBaixa(db::currentCompany(), hoje, hoje.addDays(-1)));
    auto *layout = new QVBoxLayout(tbsDetalhe);
    // Puts a grid in a titled box on the detail page. The equal stretch shares the height among
    // the three boxes, and the order of the calls below is their order from top to bottom.
    const auto grupo = [&](const QString &title, QTableView *grid) {
        auto *box = new QGroupBox(title, tbsDetalhe);
        auto *l = new QVBoxLayout(box);
        l->addWidget(grid);
        layout->addWidget(box, 1);
    };
    dbgParEstBx = gradeSomenteLeitura(tbsDetalhe, u"dbgParEstBx"_s, adodtsParEstBx,
                                      colunas({{"TITULO", "Título"},
                                               {"SERIE", "Série"},
                                               {"TIPO", "Tipo"},
                                               {"PARCELA", "Parcela"},
                                               {"VR_PAR", "Valor"},
                                               {"ID_CANC_BX", "ID Canc. Bx."}}));
    dbgRecParEstBx = gradeSomenteLeitura(tbsDetalhe, u"dbgRecParEstBx"_s, adodtsRecParEstBx,
                                         colunas({{"ID_CANC_BX", "ID Canc. Bx."},
                                                  {"LOTE", "Lote da Baixa"},
                                                  {"ROMID", "ID Romaneio"},
                                                  {"ROMORIG", "ID Romaneio (Original)"},
                                                  {"PARCELA", "Parcela"},
                                                  {"TIPOLIQ", "Tipo de Liq."},
                                                  {"VR_SALDO", "Vlr. Saldo"}}));
    dbgRecPagtoEstBx = gradeSomenteLeitura(tbsDetalhe, u"dbgRecPagtoEstBx"_s, adodtsRecPagtoEstBx,
                                           colunas({{"ID_CANC_BX", "ID Canc. Bx."},
                                                    {"SEQ", "Seq."},
                                                    {"COD_FPG", "Cond. Pagto"},
                                                    {"VALOR_PAGO", "Vlr. Pago"},
                                                    {"DATA_PAGTO", "Dt. Pagto"},
                                                    {"DATA_MOVTO", "Dt. Movto."},
                                                    {"USUARIO", "Usuário"},
                                                    {"CMC7", "CMC7"},
                                                    {"COD_BAN", "Cód. Banco"},
                                                    {"AGENCIA", "Agência"},
                                                    {"CONTA_CORRENTE", "CC"},
                                                    {"NUM_CHEQ", "Nº Cheque"}}));
    grupo(u".:Parcelas Estornadas:."_s, dbgParEstBx);
    grupo(u".:Recebimentos (Parcelas) Estornados:."_s, dbgRecParEstBx);
    grupo(u".:Recebimentos (Pagamento) Estornados:."_s, dbgRecPagtoEstBx);
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { paginaMudou(); }); });
}

TfrmEstornoBxCr::~TfrmEstornoBxCr()
{
    // All four grids release their models here, while the member datasets behind them still exist.
    dbGridMain->setModel(nullptr);
    for (QTableView *g : {dbgParEstBx, dbgRecParEstBx, dbgRecPagtoEstBx})
        g->setModel(nullptr);
}

QString TfrmEstornoBxCr::Caption()
{
    return u":: Estorno (Cancelamento) de Baixa ::"_s;
}

void TfrmEstornoBxCr::FormShow()
{
    TfrmTempManut2::FormShow();
    // Placed after the template's FormShow for the same reason as in the deleted titles window:
    // the record actions must end up withdrawn.
    somenteLeitura(*this);
}

void TfrmEstornoBxCr::Pesquisa()
{
    // Reads a date with a four-digit year, or else with two digits moved on by a century, so
    // 31/12/24 becomes 2024 and not 1924. Text that fits neither format gives an invalid date.
    const auto data = [](const QLineEdit *e) {
        QDate d = QDate::fromString(e->text(), u"dd/MM/yyyy"_s);
        return d.isValid() ? d : QDate::fromString(e->text(), u"dd/MM/yy"_s).addYears(100);
    };
    // Mended: only the current company's reversals are listed.
    abre(adodtsTitEstBxCr,
         PesquisaEstornosBaixa(db::currentCompany(), data(mskDtIni), data(mskDtFim)));
    dbGridMain->resizeColumnsToContents();
}

// Loads the three detail grids when the detail page is opened. On the other page it may move the
// focus to the start date, but only while the list is closed and the field can receive it.
void TfrmEstornoBxCr::paginaMudou()
{
    if (pgcPrincipal->currentWidget() != tbsDetalhe) {
        if (!adodtsTitEstBxCr.Active() && mskDtIni->isEnabled() && mskDtIni->isVisible())
            mskDtIni->setFocus();
        return;
    }
    // Without a current reversal there is no id to search by, so the grids keep what they had.
    if (!adodtsTitEstBxCr.Active() || adodtsTitEstBxCr.IsEmpty())
        return;
    const int empresa = db::currentCompany();
    const int id = adodtsTitEstBxCr.FieldByName(u"ID_CANC_BX"_s).AsInteger();
    // The three queries take the same company and reversal id, so the grids describe one reversal:
    // its instalments, the receipts by instalment and the payments received.
    abre(adodtsParEstBx, ParcelasEstornadas(empresa, id));
    abre(adodtsRecParEstBx, RecebimentosParcelasEstornados(empresa, id));
    abre(adodtsRecPagtoEstBx, RecebimentosPagamentoEstornados(empresa, id));
}

} // namespace tarvo::receivables
