/*
 * Builds three windows on company goals: one where the monthly goal is edited, and two that only
 * list the periods and the sellers' goals. Each opens its data module for the current company and
 * shows a dataset in a grid. The edit window is either browsing or editing, and estado switches
 * between the two; anterior_ keeps the key of the goal being changed and is empty for a new one.
 * Saving and deleting go through GravaMetaEmpresa and ExcluiMetaEmpresa, after which the dataset
 * is opened again.
 */
#include "commissions/ui/frm_cad_met_emp.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/rights_actions.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// An empty box gives no value instead of 0, so the save can tell "not filled in" from a typed
// zero.
std::optional<double> valor(const QLineEdit *e)
{
    if (e->text().trimmed().isEmpty())
        return std::nullopt;
    return TextoParaValor(e->text());
}

// The parent widget owns the box. The object name allows it to be found from outside through Qt.
QLineEdit *caixa(QWidget *pai, const char *nome, int largura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaximumWidth(largura);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The model is a child of the view and keeps a pointer to the dataset, so the dataset has to
// outlive the view's use of it.
QTableView *grade(QWidget *pai, db::Dataset &d, const char *nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(new db::DatasetModel(&d, g));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

} // namespace

TfrmCadMetEmp::TfrmCadMetEmp(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), dm(db), db_(db)
{
    // Qt deletes the window when it closes, so it has to be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frmCadMetEmp"_s);
    setWindowTitle(u":: Metas Comerciais da Empresa ::"_s);
    montaTela();
    dm.Abre(db::currentCompany());
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    ::tarvo::ui::AplicaPermissoesPorRotina(db_, u.userCode, db::currentCompany(), u"Vendas"_s,
                              u"Metas da Empresa"_s, actNovo, actAlterar, actExcluir);
    // Comes after the rights are applied, because estado reads the visibility of the actions to
    // decide which ones may be enabled.
    estado(false);
}

TfrmCadMetEmp::~TfrmCadMetEmp()
{
    // dm is destroyed before the base class deletes the child widgets. Taking the model away now
    // keeps the grid from reading a dataset that no longer exists.
    grdMetas->setModel(nullptr);
}

void TfrmCadMetEmp::montaTela()
{
    auto *layout = new QVBoxLayout(body());
    auto *barra = new QToolBar(body());
    barra->setObjectName(u"tlbMetas"_s);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The actions already exist at this point; here they only get a shortcut, a place on the bar
    // and, below, their handler.
    const std::pair<QAction *, const char *> acoes[] = {
        {actNovo, "Ctrl+N"}, {actAlterar, "Ctrl+A"}, {actSalvar, "Ctrl+S"},
        {actCancelar, "Ctrl+C"}, {actExcluir, "Ctrl+E"}};
    for (const auto &[acao, atalho] : acoes) {
        acao->setShortcut(QKeySequence(QString::fromLatin1(atalho)));
        barra->addAction(acao);
    }
    connect(actNovo, &QAction::triggered, this, &TfrmCadMetEmp::actNovoExecute);
    connect(actAlterar, &QAction::triggered, this, &TfrmCadMetEmp::actAlterarExecute);
    connect(actSalvar, &QAction::triggered, this, &TfrmCadMetEmp::actSalvarExecute);
    connect(actCancelar, &QAction::triggered, this, &TfrmCadMetEmp::actCancelarExecute);
    connect(actExcluir, &QAction::triggered, this, &TfrmCadMetEmp::actExcluirExecute);
    layout->addWidget(barra);
    auto *g = new QGridLayout;
    edtMes = caixa(body(), "edtMes", 50);
    // The validator limits typing but does not force an entry: an empty box can still be saved,
    // and its month then reads as 0.
    edtMes->setValidator(new QIntValidator(1, 12, edtMes));
    edtAno = caixa(body(), "edtAno", 70);
    edtAno->setValidator(new QIntValidator(1900, 9999, edtAno));
    edtFatMedio = caixa(body(), "edtFatMedio", 140);
    // Filled from the billing query or from the stored goal, never typed in.
    edtFatMedio->setReadOnly(true);
    edtPercCresc = caixa(body(), "edtPercCresc", 90);
    edtMeta = caixa(body(), "edtMeta", 140);
    edtNumPeriodo = caixa(body(), "edtNumPeriodo", 60);
    edtNumPeriodo->setValidator(new QIntValidator(0, 99, edtNumPeriodo));
    edtMetaPeriodo = caixa(body(), "edtMetaPeriodo", 140);
    edtMetaPeriodo->setReadOnly(true);
    const std::pair<const char *, QLineEdit *> campos[] = {
        {"Mês", edtMes},
        {"Ano", edtAno},
        {"Faturamento Médio", edtFatMedio},
        {"% Crescimento estimado", edtPercCresc},
        {"Meta (R$)", edtMeta},
        {"Núm.períodos para análise", edtNumPeriodo},
        {"Meta por período (R$)", edtMetaPeriodo}};
    int linha = 0;
    // Two fields go on each row, with the label in column 0 or 2 and the box beside it. The field
    // at index 5 lands in row 2, columns 2 and 3; the seventh, at index 6, starts row 3, whose
    // right half is left for the button.
    for (const auto &[rotulo, e] : campos) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), body()), linha / 2, (linha % 2) * 2);
        g->addWidget(e, linha / 2, (linha % 2) * 2 + 1);
        ++linha;
    }
    btnGerar = new QPushButton(u"Gerar Informações"_s, body());
    btnGerar->setObjectName(u"btnGerar"_s);
    g->addWidget(btnGerar, 3, 3);
    // The empty column 4 takes the spare width, so the boxes stay together on the left.
    g->setColumnStretch(4, 1);
    layout->addLayout(g);
    connect(btnGerar, &QPushButton::clicked, this, [this] { GerarInformacoes(); });
    // editingFinished also fires when the focus leaves the box while just browsing. Save is
    // enabled only during editing, so it serves as the test here.
    connect(edtNumPeriodo, &QLineEdit::editingFinished, this, [this] {
        if (actSalvar->isEnabled())
            edtNumPeriodoExit();
    });
    auto *grades = new QHBoxLayout;
    auto *metas = new QGroupBox(u">> Metas Cadastradas <<"_s, body());
    grdMetas = grade(metas, dm.adodts_vd_metaempresa, "grdMetas");
    // The cast holds because grade always gives the view a DatasetModel.
    static_cast<db::DatasetModel *>(grdMetas->model())
        ->setColumns({{u"MES"_s, u"Mês"_s},
                      {u"ANO"_s, u"Ano"_s},
                      {u"FAT_MEDIO"_s, u"Fat.Médio"_s},
                      {u"NUM_PERIODO"_s, u"Períodos"_s},
                      {u"META"_s, u"Meta (R$)"_s}});
    (new QVBoxLayout(metas))->addWidget(grdMetas);
    grdFaturamentos = new QTableWidget(0, 5, body());
    grdFaturamentos->setObjectName(u"grdFaturamentos"_s);
    grdFaturamentos->setHorizontalHeaderLabels(
        {u"Mês"_s, u"Ano"_s, u"Vr.Total Faturado"_s, u"Vr.Tot.Comissão"_s, u"Vr.Total Custo"_s});
    grdFaturamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFaturamentos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grades->addWidget(metas, 1);
    grades->addWidget(grdFaturamentos, 1);
    layout->addLayout(grades, 1);
}

// Switches the whole window between browsing and editing, so that a goal is either being looked at
// or being changed.
void TfrmCadMetEmp::estado(bool editando)
{
    // Hidden actions (refused by the user's rights) stay off.
    for (QAction *a : {actNovo, actAlterar, actExcluir})
        a->setEnabled(!editando && a->isVisible());
    actSalvar->setEnabled(editando);
    actCancelar->setEnabled(editando);
    btnGerar->setEnabled(editando);
    // The average billing and the goal per period are left out, since they are calculated and stay
    // read-only in both states.
    for (QLineEdit *e : {edtMes, edtAno, edtPercCresc, edtMeta, edtNumPeriodo})
        e->setReadOnly(!editando);
    // The current row must not move while its goal is being edited.
    grdMetas->setEnabled(!editando);
}

// Drops the query result together with the rows on screen, so the two cannot disagree.
void TfrmCadMetEmp::fechaFaturamentos()
{
    faturamentos_ = {};
    grdFaturamentos->setRowCount(0);
}

void TfrmCadMetEmp::lista()
{
    dm.Abre(db::currentCompany());
}

void TfrmCadMetEmp::actNovoExecute()
{
    fechaFaturamentos();
    // Without an old key the save treats the goal as a new one.
    anterior_.reset();
    for (QLineEdit *e : {edtMes, edtAno, edtFatMedio, edtPercCresc, edtMeta, edtNumPeriodo,
                         edtMetaPeriodo})
        e->clear();
    estado(true);
    edtMes->setFocus();
}

void TfrmCadMetEmp::actAlterarExecute()
{
    db::Dataset &d = dm.adodts_vd_metaempresa;
    // With no row there is nothing to load, and the window stays in browsing.
    if (!d.Active() || d.IsEmpty())
        return;
    fechaFaturamentos();
    const auto campo = [&](const char *nome) -> const db::Field & {
        return d.FieldByName(QString::fromLatin1(nome));
    };
    // Month and year are the key and can be changed in the boxes, so the old pair is kept for the
    // save to find the stored row.
    anterior_ = std::pair{campo("MES").Value().toInt(), campo("ANO").Value().toInt()};
    edtMes->setText(QString::number(anterior_->first));
    edtAno->setText(QString::number(anterior_->second));
    // A null column reads as 0 and is shown as zero.
    edtFatMedio->setText(formatFloat(campo("FAT_MEDIO").Value().toDouble(), 2));
    edtPercCresc->setText(formatFloat(campo("PERC_CRESC").Value().toDouble(), 2));
    edtMeta->setText(formatFloat(campo("META").Value().toDouble(), 2));
    edtNumPeriodo->setText(QString::number(campo("NUM_PERIODO").Value().toInt()));
    edtMetaPeriodo->setText(formatFloat(campo("META_PERIODO").Value().toDouble(), 2));
    estado(true);
}

void TfrmCadMetEmp::actSalvarExecute()
{
    MetaEmpresa m;
    m.mes = edtMes->text().trimmed().toInt();
    m.ano = edtAno->text().trimmed().toInt();
    m.percCresc = valor(edtPercCresc);
    m.meta = valor(edtMeta);
    // Left unset when the box is empty, so that it is not confused with 0 periods.
    if (!edtNumPeriodo->text().trimmed().isEmpty())
        m.numPeriodo = edtNumPeriodo->text().trimmed().toInt();
    // The average is read back from its box, rounded to two decimals; it is 0 when the billing was
    // never fetched.
    m.fatMedio = valor(edtFatMedio).value_or(0);
    // On a refusal the window stays in editing with the boxes and anterior_ untouched, so the user
    // can correct the goal and save again.
    if (const auto r = GravaMetaEmpresa(db_, ContextoMetaAtual(db_), m, anterior_)) {
        MensagemSistema(r->mensagem, u"E"_s);
        return;
    }
    anterior_.reset();
    estado(false);
    fechaFaturamentos();
    // The dataset does not see the save by itself, so it is opened again to show the new figures.
    lista();
}

// Nothing was written yet, so leaving the editing state is enough. The typed texts stay in the
// boxes, read-only, until the next new or changed goal replaces them.
void TfrmCadMetEmp::actCancelarExecute()
{
    anterior_.reset();
    estado(false);
    fechaFaturamentos();
}

void TfrmCadMetEmp::actExcluirExecute()
{
    db::Dataset &d = dm.adodts_vd_metaempresa;
    if (!d.Active() || d.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    // The goal to delete is named by the month and year of the grid's current row, not by what the
    // boxes show.
    ExcluiMetaEmpresa(db_, ContextoMetaAtual(db_), d.FieldByName(u"MES"_s).Value().toInt(),
                      d.FieldByName(u"ANO"_s).Value().toInt());
    fechaFaturamentos();
    lista();
}

void TfrmCadMetEmp::GerarInformacoes()
{
    stbPainel0->setText(u"Aguarde pesquisando ..."_s);
    // The query blocks the event loop, so the notice has to be drawn at once or it would not be
    // seen until the search is over.
    stbPainel0->repaint();
    // Cleared before the query, so that a failure does not leave another month's billing on
    // screen.
    fechaFaturamentos();
    try {
        faturamentos_ = SP_ERP_VDCONSFATURAMENTOS(db_, db::currentCompany(),
                                                  edtAno->text().trimmed().toInt(),
                                                  edtMes->text().trimmed().toInt());
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    // The rows have to exist first, as setItem ignores a position outside the table.
    grdFaturamentos->setRowCount(int(faturamentos_.rows.size()));
    for (int i = 0; i < grdFaturamentos->rowCount(); ++i) {
        // Same order as the header labels set in montaTela; a column moved here has to move there
        // too.
        const QStringList textos{
            faturamentos_.value(i, u"MES"_s).toString(),
            faturamentos_.value(i, u"ANO"_s).toString(),
            formatFloat(u"#,##0.00"_s, faturamentos_.value(i, u"TOT_PEDIDO"_s).toDouble()),
            formatFloat(u"#,##0.00"_s, faturamentos_.value(i, u"TOT_COMISSAO"_s).toDouble()),
            formatFloat(u"#,##0.00"_s, faturamentos_.value(i, u"TOT_CUSTO"_s).toDouble())};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            grdFaturamentos->setItem(i, c, item);
        }
    }
    // This box is where the save picks up the average.
    edtFatMedio->setText(formatFloat(FaturamentoMedio(faturamentos_), 2));
    stbPainel0->clear();
}

// Works out the goal per period from the goal and the number of periods. Empty boxes are passed on
// as missing values, and the calculation decides whether to refuse them; after a refusal the
// earlier result stays in its box.
void TfrmCadMetEmp::edtNumPeriodoExit()
{
    std::optional<int> periodos;
    if (!edtNumPeriodo->text().trimmed().isEmpty())
        periodos = edtNumPeriodo->text().trimmed().toInt();
    const MetaPeriodo p = CalculaMetaPeriodo(valor(edtMeta), periodos);
    if (p.recusa) {
        MensagemSistema(p.recusa->mensagem, u"E"_s);
        return;
    }
    edtMetaPeriodo->setText(formatFloat(p.valor, 2));
}

TfrmCadMetPer::TfrmCadMetPer(db::Database &db, QWidget *parent) : TfrmTempNewForm(parent), dm(db)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frmCadMetPer"_s);
    setWindowTitle(u":: Metas Comercias Períodos ::"_s);
    auto *layout = new QVBoxLayout(body());
    grdPeriodos = grade(body(), dm.adodts_vd_metaperiodos, "grdPeriodos");
    static_cast<db::DatasetModel *>(grdPeriodos->model())
        ->setColumns({{u"MES"_s, u"Mês"_s},
                      {u"ANO"_s, u"Ano"_s},
                      {u"PERIODO"_s, u"Período"_s},
                      {u"DATA_INICIAL"_s, u"Data Inicial"_s},
                      {u"DATA_FINAL"_s, u"Data Final"_s}});
    layout->addWidget(grdPeriodos, 1);
    // Opened last, when the grid and its columns are ready to show the rows.
    dm.Abre(db::currentCompany());
}

TfrmCadMetPer::~TfrmCadMetPer()
{
    // The grid lets go of the dataset before dm is destroyed, as in the company goals window.
    grdPeriodos->setModel(nullptr);
}

// A list without editing: the grid refuses edit triggers and the window connects no actions of its
// own.
TfrmCadMetVdr::TfrmCadMetVdr(db::Database &db, QWidget *parent) : TfrmTempNewForm(parent), dm(db)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frmCadMetVdr"_s);
    setWindowTitle(u":: Metas Comerciais dos Vendedores ::"_s);
    auto *layout = new QVBoxLayout(body());
    grdVendedores = grade(body(), dm.adodts_vd_metavendedor, "grdVendedores");
    static_cast<db::DatasetModel *>(grdVendedores->model())
        ->setColumns({{u"MES"_s, u"Mês"_s},
                      {u"ANO"_s, u"Ano"_s},
                      {u"COD_VEND"_s, u"Vendedor"_s},
                      {u"FAT3MESES"_s, u"Fat.3 Ult.Meses"_s},
                      {u"MEDFAT3MES"_s, u"Fat.Médio"_s},
                      {u"PERC_PARTIC"_s, u"% Partic."_s},
                      {u"META_MENSAL"_s, u"Meta Mensal"_s},
                      {u"META_PERIODO"_s, u"Meta Periodo"_s}});
    layout->addWidget(grdVendedores, 1);
    dm.Abre(db::currentCompany());
}

TfrmCadMetVdr::~TfrmCadMetVdr()
{
    // Again the view goes first, because the child widgets outlive dm.
    grdVendedores->setModel(nullptr);
}

} // namespace tarvo::commissions
