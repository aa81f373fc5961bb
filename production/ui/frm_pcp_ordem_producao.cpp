/*
 * Maintains production orders: a searchable list in dados_ and a detail page working on one order
 * held in op_. Moving in the list loads that order from the database; while the dataset is in
 * Insert or Edit, typing, searches and barcode readings change op_, and the grids are redrawn from
 * it. Drawing runs from the produced products to the inputs of the selected one and then to the
 * labels of the selected input, with mostrando_ silencing the grid signals. Saving, finishing and
 * moving stock hand op_ to the production functions, then cancel the dataset edit and reopen the
 * list.
 */
#include "production/ui/frm_pcp_ordem_producao.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/value_slices.h"
#include "framework/ui/tarvo_application.h"
#include "production/etiquetas_op.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"
#include "production/ui/rpt_rel_pcp_ordem_producao.h"
#include "stock/ui/f_cons_forn.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableWidget>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Columns of the inputs grid.
constexpr int kColInsumoQtd = 4;
// Both numbers must follow the titles given to grdInsumos in montaDetalhe. Typing is accepted in
// the quantity column, and a double click in this one opens the supplier search.
constexpr int kColInsumoForn = 5;

QString qtd(double v)
{
    return formatFloat(v, 3);
}

// Editing is not limited here: atualizaControles sets the triggers of the product and input grids,
// and celula marks each cell. One row is selected at a time, because the current row decides what
// the next grid shows.
QTableWidget *grade(QWidget *pai, const QString &nome, const QStringList &titulos, int estica)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setSectionResizeMode(estica, QHeaderView::Stretch);
    return g;
}

// dado is what handlers later read from Qt::UserRole: the product code in grdElaborados, the index
// into op_.insumos in grdInsumos, the row in grdEtiquetas. setItem makes the table emit
// itemChanged, so the editable grids are filled with mostrando_ set.
void celula(QTableWidget *g, int linha, int coluna, const QString &texto, int dado,
            bool editavel = false, bool numero = false)
{
    auto *item = new QTableWidgetItem(texto);
    item->setData(Qt::UserRole, dado);
    if (numero)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!editavel)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    g->setItem(linha, coluna, item);
}

} // namespace

// The order matters: the pages are built before AfterScroll is set and the list opened, because
// carregaOrdem writes into their fields. That first load happens before actImprimir exists, so
// atualizaControles runs once more at the end to set its state.
TfrmPCPOrdemProducao::TfrmPCPOrdemProducao(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPCPOrdemProducao"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaPcp(), 1, 1);
    setDataset(&dados_);
    montaPesquisa();
    montaDetalhe();
    dados_.AfterScroll = [this](db::Dataset &) { carregaOrdem(); };
    abreLista();
    rebindAction(actNovo, &TfrmPCPOrdemProducao::actNovoExecute);
    rebindAction(actAlterar, &TfrmPCPOrdemProducao::actAlterarExecute);
    rebindAction(actSalvar, &TfrmPCPOrdemProducao::actSalvarExecute);
    rebindAction(actCancelar, &TfrmPCPOrdemProducao::actCancelarExecute);
    rebindAction(actExcluir, &TfrmPCPOrdemProducao::actExcluirExecute);
    actImprimir = new QAction(u"Imprimir"_s, this);
    actImprimir->setObjectName(u"actImprimir"_s);
    tlbPrincipal->addAction(actImprimir);
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    atualizaControles();
}

// dados_ is a member and is destroyed before the base class, which was given a pointer to it, and
// AfterScroll calls into this object. Both links are cut here first.
TfrmPCPOrdemProducao::~TfrmPCPOrdemProducao()
{
    dados_.AfterScroll = nullptr;
    setDataset(nullptr);
}

QString TfrmPCPOrdemProducao::Caption()
{
    return u":: Ordem de Produção ::"_s;
}

void TfrmPCPOrdemProducao::montaPesquisa()
{
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->setText(u"Data"_s);
    rdbOpc2->setChecked(true);
    rdbSituacao = new QRadioButton(u"Situação"_s, pnlPesquisa);
    rdbSituacao->setObjectName(u"rdbSituacao"_s);
    cbxTipoData = new QComboBox(pnlPesquisa);
    cbxTipoData->setObjectName(u"cbxTipoData"_s);
    cbxTipoData->addItems({u"Data Cadastro"_s, u"Data Alteraçao"_s});
    const QDate hoje = db::DataHoraServidor(*dados_.database()).date();
    dtpDataIni = new QDateEdit(hoje, pnlPesquisa);
    dtpDataIni->setObjectName(u"dtpDataIni"_s);
    dtpDataFim = new QDateEdit(hoje, pnlPesquisa);
    dtpDataFim->setObjectName(u"dtpDataFim"_s);
    for (QDateEdit *d : {dtpDataIni, dtpDataFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    cbxSituacao = new QComboBox(pnlPesquisa);
    cbxSituacao->setObjectName(u"cbxSituacao"_s);
    cbxSituacao->addItems({u"Abertos"_s, u"Fechados"_s});
    btnPesquisar = new QPushButton(u"Pesquisar"_s, pnlPesquisa);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    if (auto *busca = qobject_cast<QBoxLayout *>(pnlPesquisa->layout())) {
        busca->insertWidget(busca->indexOf(rdbOpc3) + 1, rdbSituacao);
        // Counted after rdbSituacao went in, so the shift is included: if the text field was at 5,
        // behind rdbOpc3, it is at 6 now and the new widgets start at 7.
        int onde = busca->indexOf(edtTxtPesquisa) + 1;
        for (QWidget *w : std::initializer_list<QWidget *>{cbxTipoData, dtpDataIni, dtpDataFim,
                                                           cbxSituacao, btnPesquisar})
            busca->insertWidget(onde++, w);
    }
    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3, rdbSituacao})
        connect(r, &QRadioButton::toggled, this, [this] { mostraOpcaoPesquisa(); });
    mostraOpcaoPesquisa();
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
    // "Todos os registros" and "Por Semelhança" always hold opposite values.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this](bool todos) {
        // clicked is not emitted by setChecked, so changing the other box from here does not run
        // its handler and the search is made once.
        ckbPorSemelhanca->setChecked(!todos);
        ui::guarded([this] { Pesquisar(); });
    });
    connect(ckbPorSemelhanca, &QCheckBox::clicked, this, [this](bool semelhanca) {
        ckbTodosRegistros->setChecked(!semelhanca);
        ckbPorSemelhanca->setEnabled(semelhanca);
        edtTxtPesquisa->setEnabled(semelhanca);
        ui::guarded([this] { Pesquisar(); });
    });
}

void TfrmPCPOrdemProducao::mostraOpcaoPesquisa()
{
    const bool data = rdbOpc3->isChecked();
    const bool situacao = rdbSituacao->isChecked();
    edtTxtPesquisa->setVisible(!data && !situacao);
    // Likeness means nothing to a day or a situation; its room goes to their fields.
    ckbPorSemelhanca->setVisible(!data && !situacao);
    for (QWidget *w : std::initializer_list<QWidget *>{cbxTipoData, dtpDataIni, dtpDataFim})
        w->setVisible(data);
    cbxSituacao->setVisible(situacao);
}

void TfrmPCPOrdemProducao::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dbeCodOp = CampoPcp(tbsDetalhe, u"dbeCodOp"_s, true);
    dbeDescOp = CampoPcp(tbsDetalhe, u"dbeDescOp"_s);
    dbeDescOp->setMaxLength(60);
    // textEdited is emitted for typing only, so the setText below does not call this again.
    // setText moves the cursor to the end, so the position is saved and restored for typing in the
    // middle.
    connect(dbeDescOp, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = dbeDescOp->cursorPosition();
        dbeDescOp->setText(t.toUpper());
        dbeDescOp->setCursorPosition(pos);
        op_.descricao = dbeDescOp->text();
    });
    dbeFilial = CampoPcp(tbsDetalhe, u"dbeFilial"_s, true);
    dbeCodPlano = CampoPcp(tbsDetalhe, u"dbeCodPlano"_s, true);
    btnPesqPlano = new QPushButton(u"..."_s, tbsDetalhe);
    btnPesqPlano->setObjectName(u"btnPesqPlano"_s);
    btnPesqPlano->setFixedWidth(30);
    dbeDescPlano = CampoPcp(tbsDetalhe, u"dbeDescPlano"_s, true);
    edtCodProd = CampoPcp(tbsDetalhe, u"edtCodProd"_s);
    // At most nine digits, so the value fits an int: 999999999 is below 2147483647. Empty text
    // passes as well.
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtCodProd));
    btnPesqProd = new QPushButton(u"..."_s, tbsDetalhe);
    btnPesqProd->setObjectName(u"btnPesqProd"_s);
    btnPesqProd->setFixedWidth(30);
    edtProduto = CampoPcp(tbsDetalhe, u"edtProduto"_s, true);
    edtQtd = CampoPcp(tbsDetalhe, u"edtQtd"_s);
    btnAdicionar = new QPushButton(u"Adicionar"_s, tbsDetalhe);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRemover = new QPushButton(u"Remover"_s, tbsDetalhe);
    btnRemover->setObjectName(u"btnRemover"_s);
    btnFinalizar = new QPushButton(u"Finalizar"_s, tbsDetalhe);
    btnFinalizar->setObjectName(u"btnFinalizar"_s);
    btnMovimentaEstoque = new QPushButton(u"Movimenta Estoque "_s, tbsDetalhe);
    btnMovimentaEstoque->setObjectName(u"btnMovimentaEstoque"_s);
    grdElaborados = grade(tbsDetalhe, u"grdElaborados"_s,
                          {u"Código"_s, u"Produto Elaborado"_s, u"Quantidade"_s}, 1);
    grdInsumos = grade(tbsDetalhe, u"grdInsumos"_s,
                       {u"Código"_s, u"Insumo"_s, u"Unid."_s, u"Qtd. Padrão"_s,
                        u"Quantidade Utilizada"_s, u"Fornecedor"_s},
                       1);
    grdEtiquetas = grade(tbsDetalhe, u"grdEtiquetas"_s,
                         {u"Etiqueta / Código de Barras"_s, u"Fornecedor"_s, u"Quantidade"_s}, 0);
    l->addWidget(new QLabel(u"Código"_s, tbsDetalhe), 0, 0);
    l->addWidget(dbeCodOp, 0, 1);
    l->addWidget(new QLabel(u"Descrição"_s, tbsDetalhe), 0, 2);
    l->addWidget(dbeDescOp, 0, 3, 1, 4);
    l->addWidget(new QLabel(u"Filial"_s, tbsDetalhe), 1, 0);
    l->addWidget(dbeFilial, 1, 1);
    l->addWidget(new QLabel(u"Plano de Produção"_s, tbsDetalhe), 1, 2);
    l->addWidget(dbeCodPlano, 1, 3);
    l->addWidget(btnPesqPlano, 1, 4);
    l->addWidget(dbeDescPlano, 1, 5, 1, 2);
    l->addWidget(new QLabel(u"Produto"_s, tbsDetalhe), 2, 0);
    auto *produto = new QHBoxLayout;
    produto->addWidget(edtCodProd);
    produto->addWidget(btnPesqProd);
    l->addLayout(produto, 2, 1);
    l->addWidget(edtProduto, 2, 2, 1, 2);
    l->addWidget(new QLabel(u"Quantidade"_s, tbsDetalhe), 2, 4);
    l->addWidget(edtQtd, 2, 5);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnAdicionar, btnRemover, btnFinalizar, btnMovimentaEstoque})
        botoes->addWidget(b);
    botoes->addStretch(1);
    l->addLayout(botoes, 3, 0, 1, 7);
    l->addWidget(grdElaborados, 4, 0, 1, 7);
    l->addWidget(grdInsumos, 5, 0, 1, 5);
    l->addWidget(grdEtiquetas, 5, 5, 1, 2);
    l->addWidget(montaLeitura(), 6, 0, 1, 7);
    l->setRowStretch(4, 1);
    l->setRowStretch(5, 2);
    l->setColumnStretch(3, 1);
    l->setColumnStretch(6, 1);
    const auto guardado = [this](void (TfrmPCPOrdemProducao::*f)()) {
        return [this, f] { ui::guarded([this, f] { (this->*f)(); }); };
    };
    connect(btnPesqPlano, &QPushButton::clicked, this,
            guardado(&TfrmPCPOrdemProducao::EscolhePlano));
    connect(btnAdicionar, &QPushButton::clicked, this,
            guardado(&TfrmPCPOrdemProducao::AdicionaElaborado));
    connect(btnRemover, &QPushButton::clicked, this,
            guardado(&TfrmPCPOrdemProducao::RemoveElaborado));
    connect(btnFinalizar, &QPushButton::clicked, this,
            guardado(&TfrmPCPOrdemProducao::actFinalizarExecute));
    connect(btnMovimentaEstoque, &QPushButton::clicked, this,
            guardado(&TfrmPCPOrdemProducao::actMovimentaEstoqueExecute));
    connect(btnPesqProd, &QPushButton::clicked, this, [this] {
        if (edtCodProd->text().isEmpty())
            ui::guarded([this] { EscolheProduto(); });
    });
    connect(grdInsumos, &QTableWidget::cellDoubleClicked, this, [this](int, int coluna) {
        if (coluna == kColInsumoForn)
            ui::guarded([this] { EscolheFornecedorInsumo(); });
    });
    // editingFinished comes on Enter and also when the field loses focus, so it can fire when a
    // dialog opens; escolhendo_ keeps it from starting a second search over one already open.
    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] {
        if (!editando() || escolhendo_)
            return;
        if (op_.codPlanoProd <= 0 || edtCodProd->text().isEmpty()) {
            ui::guarded([this] { EscolheProduto(); });
            return;
        }
        const int produto = edtCodProd->text().toInt();
        const QString d =
            DescricaoProdutoElaboravel(*dados_.database(), db::currentCompany(), produto);
        // An unknown code leaves the description empty, and AdicionaElaborado refuses a product
        // without one.
        edtProduto->setText(d);
        if (d.isEmpty() && !edtCodProd->text().isEmpty()) {
            MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
            edtCodProd->setFocus();
        }
    });
    connect(grdElaborados, &QTableWidget::currentCellChanged, this, [this] {
        if (!mostrando_)
            mostraInsumos();
    });
    connect(grdInsumos, &QTableWidget::currentCellChanged, this, [this] {
        if (!mostrando_)
            mostraEtiquetas();
    });
    connect(grdElaborados, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (mostrando_ || item->column() != 2)
            return;
        const std::optional<double> v = ValorDigitado(item->text());
        // Text that is no number, or a negative one, changes nothing, and the redraw below puts
        // the stored quantity back. Zero is accepted.
        if (v && *v >= 0) {
            MudaQuantidadeElaboradoOp(*dados_.database(), db::currentCompany(), op_,
                                      item->data(Qt::UserRole).toInt(), *v, !etiquetaLida_);
            postaInsumos(item->data(Qt::UserRole).toInt());
        }
        // Redrawing deletes item, so nothing may read it after this call.
        mostraElaborados();
    });
    connect(grdInsumos, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (mostrando_ || item->column() != kColInsumoQtd)
            return;
        const int i = item->data(Qt::UserRole).toInt();
        const std::optional<double> v = ValorDigitado(item->text());
        if (i >= 0 && i < op_.insumos.size() && v && *v >= 0) {
            op_.insumos[i].qtd = *v;
            postaInsumos(op_.insumos[i].codElab);
        }
        mostraInsumos();
    });
}

// The dataset's state is the switch for the whole form: it opens the fields, allows changes to op_
// and stops carregaOrdem from replacing it.
bool TfrmPCPOrdemProducao::editando() const
{
    return dados_.State() == db::DatasetState::Insert || dados_.State() == db::DatasetState::Edit;
}

// Rebuilds the query from the search fields and reopens the list. It also runs in the constructor
// and after an order is written or deleted; soAbertas_ stays as it was until Pesquisar clears it.
void TfrmPCPOrdemProducao::abreLista()
{
    FiltroOrdensProducaoCadastro f;
    f.empresa = db::currentCompany();
    f.busca = rdbOpc1->isChecked()       ? BuscaOrdemProducao::Codigo
              : rdbOpc3->isChecked()     ? BuscaOrdemProducao::Data
              : rdbSituacao->isChecked() ? BuscaOrdemProducao::Situacao
                                         : BuscaOrdemProducao::Descricao;
    f.texto = edtTxtPesquisa->text();
    f.semelhanca = ckbPorSemelhanca->isChecked();
    f.todos = ckbTodosRegistros->isChecked();
    f.abertas = soAbertas_;
    f.porAlteracao = cbxTipoData->currentIndex() == 1;
    f.de = dtpDataIni->date();
    f.ate = dtpDataFim->date();
    f.fechados = cbxSituacao->currentIndex() == 1;
    const ConsultaPcp c = ConsultaOrdensProducaoCadastro(f);
    dados_.Close();
    dados_.setSql(c.sql);
    dados_.setParams(c.params);
    try {
        dados_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"COD_DIV", u"Filial"},
                   {u"COD_OP", u"Código"},
                   {u"DESC_OP", u"Descrição"},
                   {u"COD_PLANO_PROD", u"Plano Prod."},
                   {u"DESC_PLANO_PROD", u"Desc. Plano Produção"},
                   {u"SITUACAO", u"Situação"},
                   {u"DT_HR_MOVEST", u"Dt.Hora Mov.Estoque"},
                   {u"USR_CAD", u"Usuário Cad."},
                   {u"DT_HR_CAD", u"Dt.Hora Cad."},
                   {u"USR_ALT", u"Usuário Alt."},
                   {u"DT_HR_ALT", u"Dt.Hora Alt."}};
    for (const auto &t : titulos)
        dados_.FieldByName(QString::fromUtf16(t.campo))
            .SetDisplayLabel(QString::fromUtf16(t.titulo));
    carregaOrdem();
}

// Replaces op_ with the order on the current row, read afresh from the database. An empty or
// closed list, or an order that is not found, leaves a blank op_.
void TfrmPCPOrdemProducao::carregaOrdem()
{
    // If AfterScroll comes while editing, reloading would discard the unsaved changes in op_.
    if (editando())
        return;
    op_ = OrdemProducao();
    if (dados_.Active() && !dados_.IsEmpty())
        if (const std::optional<OrdemProducao> o =
                LeOrdemProducao(*dados_.database(), db::currentCompany(),
                                dados_.FieldByName(u"COD_OP"_s).AsInteger()))
            op_ = *o;
    lePlano();
    mostraCabecalho();
    mostraElaborados();
}

// Sets movimentaEstoque_, which shows the stock button. It takes a plan, a HAB_MOV_EST other than
// N and a branch for which MovimentaInsumosPcp agrees; a null HAB_MOV_EST reads as empty text and
// therefore counts as allowed.
void TfrmPCPOrdemProducao::lePlano()
{
    db::Database &db = *dados_.database();
    const QString hab =
        db.scalar(u"SELECT HAB_MOV_EST FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ? AND"
                  " COD_PLANO_PROD = ?"_s,
                  {db::currentCompany(), op_.codPlanoProd})
            .toString()
            .trimmed();
    movimentaEstoque_ = op_.codPlanoProd > 0 && hab != u"N"_s &&
                        MovimentaInsumosPcp(db, db::currentCompany(), op_.filial);
}

void TfrmPCPOrdemProducao::mostraCabecalho()
{
    dbeCodOp->setText(op_.codOp ? QString::number(op_.codOp) : QString());
    dbeDescOp->setText(op_.descricao);
    dbeFilial->setText(op_.filial ? QString::number(op_.filial) : QString());
    dbeCodPlano->setText(op_.codPlanoProd ? QString::number(op_.codPlanoProd) : QString());
    dbeDescPlano->setText(op_.descPlanoProd);
    atualizaControles();
}

// Has to run after a change of dataset state. Finishing needs Edit, so a new order has to be saved
// and reopened first; printing needs the opposite, no edit in progress.
void TfrmPCPOrdemProducao::atualizaControles()
{
    const bool aberto = editando();
    dbeDescOp->setReadOnly(!aberto);
    edtCodBarras->setReadOnly(!aberto);
    for (QWidget *w : std::initializer_list<QWidget *>{btnPesqPlano, edtCodProd, btnPesqProd,
                                                       edtQtd, btnAdicionar, btnRemover})
        w->setEnabled(aberto);
    btnFinalizar->setEnabled(dados_.State() == db::DatasetState::Edit);
    // The first load in the constructor gets here before the action is created.
    if (actImprimir)
        actImprimir->setEnabled(!aberto);
    btnMovimentaEstoque->setVisible(movimentaEstoque_);
    btnMovimentaEstoque->setEnabled(aberto);
    const auto gatilhos =
        aberto ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers;
    grdElaborados->setEditTriggers(gatilhos);
    grdInsumos->setEditTriggers(gatilhos);
}

// Fills descricoes_ with the codes it lacks: for 5, 7, 5 with 7 already there, only 5 is queried.
// Entries are not refreshed while the window lives, and a code that is not found is asked for
// again next time.
void TfrmPCPOrdemProducao::descreve(const QList<int> &produtos)
{
    QList<int> faltam;
    for (int p : produtos)
        if (!descricoes_.contains(p) && !faltam.contains(p))
            faltam << p;
    db::forEachSlice(faltam, [&](const QString &marcas, const QVariantList &codigos) {
        QSqlQuery q = dados_.database()->exec(
            u"SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD IN (%1)"_s
                .arg(marcas),
            QVariantList{db::currentCompany()} + codigos);
        while (q.next())
            descricoes_.insert(q.value(0).toInt(), q.value(1).toString());
    });
}

// Gives 0 when no row is current, as item() returns null for row -1. Callers treat 0 as no
// product.
int TfrmPCPOrdemProducao::elaboradoAtual() const
{
    const QTableWidgetItem *item = grdElaborados->item(grdElaborados->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Returns an index into the whole op_.insumos, not the grid row, and -1 for none, since 0 is a
// valid index. If indexes 0 and 1 belong to one product and 2 and 3 to the selected one, the first
// grid row gives 2.
int TfrmPCPOrdemProducao::insumoAtual() const
{
    const QTableWidgetItem *item = grdInsumos->item(grdInsumos->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Redraws the products and, through mostraInsumos, the two grids that depend on them. The
// descriptions of products and inputs are fetched together first, because mostraInsumos takes its
// own from descricoes_ without calling descreve.
void TfrmPCPOrdemProducao::mostraElaborados()
{
    QList<int> produtos;
    for (const ProdutoElaboradoOp &e : std::as_const(op_.elaborados))
        produtos << e.produto;
    for (const InsumoOp &i : std::as_const(op_.insumos))
        produtos << i.produto;
    descreve(produtos);
    // Taken before the rows go, so the same product is selected again; if it is no longer there,
    // row 0 is.
    const int atual = elaboradoAtual();
    mostrando_ = true;
    grdElaborados->setRowCount(0);
    int linhaAtual = 0;
    for (const ProdutoElaboradoOp &e : std::as_const(op_.elaborados)) {
        const int r = grdElaborados->rowCount();
        grdElaborados->insertRow(r);
        celula(grdElaborados, r, 0, QString::number(e.produto), e.produto, false, true);
        celula(grdElaborados, r, 1, descricoes_.value(e.produto), e.produto);
        celula(grdElaborados, r, 2, qtd(e.qtd), e.produto, editando(), true);
        if (e.produto == atual)
            linhaAtual = r;
    }
    if (grdElaborados->rowCount() > 0)
        grdElaborados->setCurrentCell(linhaAtual, 0);
    // mostrando_ is a plain flag that mostraInsumos sets and clears itself, so that call must stay
    // after this line and not inside the fill.
    mostrando_ = false;
    mostraInsumos();
}

// Shows the inputs whose codElab is the selected product. Each cell carries k, the place in
// op_.insumos, because the inputs skipped here make grid rows and list places differ.
void TfrmPCPOrdemProducao::mostraInsumos()
{
    const int elaborado = elaboradoAtual();
    const int atual = insumoAtual();
    QList<int> produtos;
    for (const InsumoOp &i : std::as_const(op_.insumos))
        if (i.codElab == elaborado)
            produtos << i.produto;
    const QHash<int, CodigosInsumo> codigos =
        CodigosDosInsumos(*dados_.database(), db::currentCompany(), produtos);
    mostrando_ = true;
    grdInsumos->setRowCount(0);
    int linhaAtual = 0;
    for (int k = 0; k < op_.insumos.size(); ++k) {
        const InsumoOp &i = op_.insumos.at(k);
        if (i.codElab != elaborado)
            continue;
        // An input taken by a label changes only by reading.
        QString ultimaLinha = codigos.value(i.produto).procodbar;
        // The last label line for this input decides. No line, or a last line carrying the
        // product's own barcode (the code postaInsumos passes to LinhaManualInsumo), leaves the
        // quantity open to typing; a last line with another code locks it.
        for (const EtiquetaInsumoOp &e : std::as_const(op_.etiquetas))
            if (e.codElab == i.codElab && e.codItem == i.produto)
                ultimaLinha = e.codEtiqueta;
        const bool digitavel = editando() && ultimaLinha == codigos.value(i.produto).procodbar;
        const int r = grdInsumos->rowCount();
        grdInsumos->insertRow(r);
        celula(grdInsumos, r, 0, QString::number(i.produto), k, false, true);
        celula(grdInsumos, r, 1, descricoes_.value(i.produto), k);
        celula(grdInsumos, r, 2, i.unid, k);
        celula(grdInsumos, r, 3, qtd(i.qtdPadrao), k, false, true);
        celula(grdInsumos, r, kColInsumoQtd, qtd(i.qtd), k, digitavel, true);
        celula(grdInsumos, r, 5, i.codForn > 0 ? QString::number(i.codForn) : QString(), k);
        // After a change of product the old index belongs to another product's input and matches
        // nothing, so the selection falls back to row 0.
        if (k == atual)
            linhaAtual = r;
    }
    if (grdInsumos->rowCount() > 0)
        grdInsumos->setCurrentCell(linhaAtual, 0);
    mostrando_ = false;
    mostraEtiquetas();
}

// Labels are matched by codElab and codItem together, so the same input under another product
// keeps its own. No signal of this grid is handled in the form, so mostrando_ is not needed here.
void TfrmPCPOrdemProducao::mostraEtiquetas()
{
    const int k = insumoAtual();
    grdEtiquetas->setRowCount(0);
    if (k < 0 || k >= op_.insumos.size())
        return;
    const InsumoOp &i = op_.insumos.at(k);
    for (const EtiquetaInsumoOp &e : std::as_const(op_.etiquetas)) {
        if (e.codElab != i.codElab || e.codItem != i.produto)
            continue;
        const int r = grdEtiquetas->rowCount();
        grdEtiquetas->insertRow(r);
        celula(grdEtiquetas, r, 0, e.codEtiqueta, r);
        celula(grdEtiquetas, r, 1, e.codForn > 0 ? QString::number(e.codForn) : QString(), r);
        celula(grdEtiquetas, r, 2, qtd(e.qtd), r, false, true);
    }
}

// From the first search on, the list is no longer limited by soAbertas_; later reloads keep it
// that way.
void TfrmPCPOrdemProducao::Pesquisar()
{
    soAbertas_ = false;
    abreLista();
}

void TfrmPCPOrdemProducao::FormShow()
{
    ui::TfrmTempManut::FormShow();
    etiquetaLida_ = false;
    carregaOrdem();
}

// Closing the search without a choice removes the plan from the order but leaves its products;
// conferePlanoEProdutos asks for a plan again before anything is written.
void TfrmPCPOrdemProducao::EscolhePlano()
{
    if (!editando())
        return;
    TfrmPCPPesqPlanoProd busca(*dados_.database(), this);
    busca.exec();
    const QVariantMap escolhido = busca.Escolhido();
    if (escolhido.isEmpty()) {
        op_.filial = 0;
        op_.codPlanoProd = 0;
        op_.descPlanoProd.clear();
        mostraCabecalho();
        return;
    }
    UsaPlano(escolhido.value(u"COD_DIV"_s).toInt(), escolhido.value(u"COD_PLANO_PROD"_s).toInt(),
             escolhido.value(u"DESC_PLANO_PROD"_s).toString());
}

// Puts the plan into op_ and, when CarregaItensPlanoNaOp says so, adds the plan's products with
// their quantities. lePlano comes before the redraw, since mostraCabecalho shows or hides the
// stock button by its result.
void TfrmPCPOrdemProducao::UsaPlano(int filial, int codPlanoProd, const QString &descricao)
{
    db::Database &db = *dados_.database();
    const int empresa = db::currentCompany();
    op_.filial = filial;
    op_.codPlanoProd = codPlanoProd;
    op_.descPlanoProd = descricao;
    lePlano();
    edtCodProd->clear();
    edtProduto->clear();
    edtQtd->clear();
    if (dados_.State() == db::DatasetState::Insert && !op_.elaborados.isEmpty()) {
        if (const int atual = elaboradoAtual())
            RemoveElaboradoOp(op_, atual);
        etiquetaLida_ = false;
    }
    if (CarregaItensPlanoNaOp(db, empresa, codPlanoProd)) {
        try {
            for (const ProdutoElaboradoOp &p : ProdutosDoPlanoParaOp(db, empresa, codPlanoProd)) {
                descreve({p.produto});
                // A refused product is reported and the loop goes on; an exception ends it,
                // keeping the products already added.
                if (const RecusaPcp r = AdicionaElaboradoOp(db, empresa, op_, p.produto, p.qtd,
                                                            descricoes_.value(p.produto));
                    !r.aceita())
                    MensagemSistema(r.mensagem, u"I"_s);
                else
                    postaInsumos(p.produto);
            }
        } catch (const std::exception &e) {
            MensagemSistema(u"ERRO ao inserir os produtos do Plano de Produção!\nMsg.Original: "_s +
                                QString::fromUtf8(e.what()),
                            u"E"_s);
        }
        // With no current row, mostraElaborados finds no product to restore and selects the first
        // one.
        grdElaborados->setCurrentCell(-1, -1);
    }
    mostraCabecalho();
    mostraElaborados();
}

void TfrmPCPOrdemProducao::EscolheProduto()
{
    if (!editando() || escolhendo_)
        return;
    escolhendo_ = true;
    // Clears the flag on each way out, an exception included; left set, it would block the search
    // and the code field's lookup for good.
    const auto fim = qScopeGuard([this] { escolhendo_ = false; });
    if (op_.codPlanoProd <= 0) {
        EscolhePlano();
        return;
    }
    db::Database &db = *dados_.database();
    TfrmPCPPesqProdPosto busca(db, this);
    busca.CodPlanoFiltro = QString::number(op_.codPlanoProd);
    busca.FiltraPorPlano =
        CarregaItensPlanoNaOp(db, db::currentCompany(), op_.codPlanoProd) ? u"S"_s : u"N"_s;
    busca.exec();
    const QVariantMap escolhido = busca.Escolhido();
    if (escolhido.isEmpty())
        return;
    edtCodProd->setText(escolhido.value(u"COD_PROD"_s).toString());
    edtProduto->setText(escolhido.value(u"PRODUTO"_s).toString());
    edtQtd->setFocus();
}

void TfrmPCPOrdemProducao::EscolheFornecedorInsumo()
{
    const int k = insumoAtual();
    if (!editando() || k < 0 || k >= op_.insumos.size())
        return;
    stock::TF_consForn busca(*dados_.database(), db::currentCompany(), this);
    busca.exec();
    if (!stock::TF_consForn::FornecedorEscolhido() || busca.CodigoEscolhido() <= 0)
        return;
    op_.insumos[k].codForn = busca.CodigoEscolhido();
    postaInsumos(op_.insumos.at(k).codElab);
    mostraInsumos();
}

// An empty quantity counts as 0, while text that is no number is refused here. AdicionaElaboradoOp
// has the last word, and its refusal keeps the entry fields filled for correction.
void TfrmPCPOrdemProducao::AdicionaElaborado()
{
    if (!editando())
        return;
    const int produto = edtCodProd->text().toInt();
    const QString descricao = edtProduto->text();
    if (produto <= 0 || descricao.isEmpty()) {
        MensagemSistema(u"Informe o produto!"_s, u"I"_s);
        return;
    }
    double quantidade = 0;
    if (!edtQtd->text().trimmed().isEmpty()) {
        const std::optional<double> v = ValorDigitado(edtQtd->text());
        if (!v) {
            MensagemSistema(u"Quantidade inválida!"_s, u"E"_s);
            return;
        }
        quantidade = *v;
    }
    RecusaPcp r;
    try {
        r = AdicionaElaboradoOp(*dados_.database(), db::currentCompany(), op_, produto, quantidade,
                                descricao);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao adicionar o produto elaborado! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    postaInsumos(produto);
    edtCodProd->clear();
    edtProduto->clear();
    edtQtd->clear();
    mostraElaborados();
    grdElaborados->setCurrentCell(grdElaborados->rowCount() - 1, 0);
}

void TfrmPCPOrdemProducao::RemoveElaborado()
{
    const int produto = elaboradoAtual();
    if (!editando() || produto <= 0)
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir o produto %1 da lista de produtos"
                            " elaborados?"_s.arg(descricoes_.value(produto)),
                            u"N"_s))
        return;
    RemoveElaboradoOp(op_, produto);
    etiquetaLida_ = false;
    mostraElaborados();
}

// Common gate of saving, finishing and moving stock. It first takes the description from the
// field, trimmed and in capitals, then checks the plan and only after that the products, because
// choosing a plan in the search can itself bring products in through UsaPlano.
bool TfrmPCPOrdemProducao::conferePlanoEProdutos()
{
    op_.descricao = dbeDescOp->text().trimmed().toUpper();
    if (op_.codPlanoProd <= 0) {
        EscolhePlano();
        if (op_.codPlanoProd <= 0)
            return false;
    }
    if (op_.elaborados.isEmpty()) {
        MensagemSistema(u"Informe ao menos um produto elaborado para salvar a Ordem de Produção."_s,
                        u"I"_s);
        edtCodProd->setFocus();
        return false;
    }
    return true;
}

// The base class changes the state; if it did not reach Insert, nothing here is touched. op_ is
// blanked by hand because carregaOrdem does nothing in Insert. The plan search opens last, over a
// form already cleared.
void TfrmPCPOrdemProducao::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (dados_.State() != db::DatasetState::Insert)
        return;
    op_ = OrdemProducao();
    movimentaEstoque_ = false;
    limpaLeitura();
    edtCodProd->clear();
    edtProduto->clear();
    edtQtd->clear();
    mostraCabecalho();
    mostraElaborados();
    EscolhePlano();
}

// Reads the order again so that opFim is the stored value at this moment; this must come before
// the base call, since carregaOrdem does nothing in Edit. An opFim other than 0 bars editing.
void TfrmPCPOrdemProducao::actAlterarExecute()
{
    if (dados_.IsEmpty())
        return;
    carregaOrdem();
    if (op_.opFim != 0) {
        MensagemSistema(u"Não é possível modificar ordem de produção já finalizada."_s, u"I"_s);
        return;
    }
    ui::TfrmTempManut::actAlterarExecute();
    limpaLeitura();
    mostraCabecalho();
    // Drawn again because the cells got their editable flags while the form was still closed to
    // changes.
    mostraElaborados();
}

// The base call has to come first: only once the dataset has left Insert or Edit does carregaOrdem
// replace the changed op_ with the stored order.
void TfrmPCPOrdemProducao::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    edtCodProd->clear();
    edtProduto->clear();
    edtQtd->clear();
    carregaOrdem();
}

// The order was written by the production functions, not through dados_, so the dataset's own edit
// is cancelled and the list reopened to show it. codOp must stay a copy: callers pass op_.codOp,
// and abreLista replaces op_ before Locate uses the number.
void TfrmPCPOrdemProducao::voltaParaLista(int codOp, const QString &status)
{
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(status);
    abreLista();
    dados_.Locate(u"COD_OP"_s, codOp);
    carregaOrdem();
}

// On an exception or a refusal the form stays in edit after the message, so the user can correct
// the order and save again. The number is read from op_ only after the save, when a new order has
// one.
void TfrmPCPOrdemProducao::actSalvarExecute()
{
    if (!editando() || !conferePlanoEProdutos())
        return;
    RecusaPcp r;
    try {
        r = GravaOrdemProducao(*dados_.database(), op_, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao salvar Ordem de Produção! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    voltaParaLista(op_.codOp, u"Gravado"_s);
}

// Same save as actSalvarExecute, with true as the last argument for finishing. actAlterarExecute
// and actExcluirExecute turn away an order whose opFim is set, so the question warns that there is
// no going back.
void TfrmPCPOrdemProducao::actFinalizarExecute()
{
    if (dados_.State() != db::DatasetState::Edit || !conferePlanoEProdutos())
        return;
    const QString pergunta =
        movimentaEstoque_
            ? u"Deseja finalizar a Ordem de Produção criada? Não será possível editá-la ou"
              " movimentar o estoque após finalizar."_s
            : u"Deseja finalizar a Ordem de Produção criada? Não será possível editá-la depois."_s;
    if (!ConfirmacaoSistema(pergunta, u"N"_s))
        return;
    RecusaPcp r;
    try {
        r = GravaOrdemProducao(*dados_.database(), op_, UsuarioAtualPcp(), true);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao salvar Ordem de Produção! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    voltaParaLista(op_.codOp, u"Gravado"_s);
}

void TfrmPCPOrdemProducao::actMovimentaEstoqueExecute()
{
    if (!editando() || !conferePlanoEProdutos())
        return;
    if (!ConfirmacaoSistema(
            u"Tem certeza que deseja realizar a movimentação de estoque dos insumos?"_s, u"S"_s))
        return;
    ResultadoMovimentoOp r;
    try {
        r = MovimentaEstoqueOrdemProducao(*dados_.database(), op_, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao atualizar estoque do(s) insumos(s) Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (!r.recusa.aceita()) {
        // A closed month is an error; the checks of the order are information.
        const bool fechado = r.recusa.mensagem.endsWith(u"Movimenta Estoque não permitido."_s);
        // fechado is found by the end of the message, so the wording tested here and the one
        // MovimentaEstoqueOrdemProducao returns must change together.
        MensagemSistema(r.recusa.mensagem, fechado ? u"E"_s : u"I"_s);
        return;
    }
    MensagemSistema(r.aviso, u"I"_s);
    voltaParaLista(op_.codOp, u"Estoque Atualizado com Sucesso"_s);
}

// The report is given only the order's number, not op_, so edits in progress are refused and an
// order without a number is skipped.
void TfrmPCPOrdemProducao::actImprimirExecute()
{
    if (editando()) {
        MensagemSistema(u"É necessário salvar o registro antes de realizar a impressão!"_s, u"I"_s);
        return;
    }
    if (op_.codOp <= 0)
        return;
    TrptrelPCPOrdemProducao relatorio(this);
    // relatorio lives on the stack; deleting itself on close would free memory that was never
    // allocated with new.
    relatorio.setAttribute(Qt::WA_DeleteOnClose, false);
    relatorio.CodOpRelatorio = op_.codOp;
    relatorio.actImprimirExecute();
}

// Reads the order again, so the opFim check sees current data. Deletion goes through
// ExcluiOrdemProducao, not the dataset, so the list is reopened afterwards, which also loads the
// row then current.
void TfrmPCPOrdemProducao::actExcluirExecute()
{
    if (editando() || dados_.IsEmpty())
        return;
    carregaOrdem();
    if (op_.opFim != 0) {
        MensagemSistema(u"Não é possível excluir ordem de produção já finalizada."_s, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s)) {
        setStatus(u"Cancelado"_s);
        return;
    }
    RecusaPcp r;
    try {
        r = ExcluiOrdemProducao(*dados_.database(), op_.codOp, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        setStatus(u"Cancelado"_s);
        return;
    }
    setStatus(u"Excluido"_s);
    abreLista();
}

// Calls LinhaManualInsumo for each input of the given product, with that input's own barcode. It
// does nothing while the barcode field holds text, that is, during a reading, so the field must be
// emptied when a reading ends.
void TfrmPCPOrdemProducao::postaInsumos(int elaborado)
{
    if (!edtCodBarras->text().trimmed().isEmpty())
        return;
    QList<int> produtos;
    for (const InsumoOp &i : std::as_const(op_.insumos))
        if (i.codElab == elaborado)
            produtos << i.produto;
    const QHash<int, CodigosInsumo> codigos =
        CodigosDosInsumos(*dados_.database(), db::currentCompany(), produtos);
    for (qsizetype k = 0; k < op_.insumos.size(); ++k)
        if (op_.insumos.at(k).codElab == elaborado)
            LinhaManualInsumo(op_, k, codigos.value(op_.insumos.at(k).produto).procodbar);
}

// Builds the reading strip. Where label balance is controlled, a label takes two steps: Enter in
// edtCodBarras checks it and opens edtQtdLida, and Enter there takes it. fechaQuantidade comes
// last, as it needs the widgets above, and leaves the quantity closed.
QWidget *TfrmPCPOrdemProducao::montaLeitura()
{
    auto *area = new QWidget(tbsDetalhe);
    auto *l = new QGridLayout(area);
    l->setContentsMargins(0, 0, 0, 0);
    edtCodBarras = CampoPcp(area, u"edtCodBarras"_s);
    edtUltimaConferencia = CampoPcp(area, u"edtUltimaConferencia"_s, true);
    lblProdutoLido = new QLabel(area);
    lblProdutoLido->setObjectName(u"lblProdutoLido"_s);
    edtQtdLida = CampoPcp(area, u"edtQtdLida"_s);
    lblSaldo = new QLabel(area);
    lblSaldo->setObjectName(u"lblSaldo"_s);
    l->addWidget(new QLabel(u"Código de Barras"_s, area), 0, 0);
    l->addWidget(new QLabel(u"Última Conferência - Código de Barras"_s, area), 0, 1);
    l->addWidget(new QLabel(u"Produto"_s, area), 0, 2);
    l->addWidget(new QLabel(u"Quantidade"_s, area), 0, 3);
    l->addWidget(edtCodBarras, 1, 0);
    l->addWidget(edtUltimaConferencia, 1, 1);
    l->addWidget(lblProdutoLido, 1, 2);
    l->addWidget(edtQtdLida, 1, 3);
    l->addWidget(lblSaldo, 1, 4);
    l->setColumnStretch(0, 2);
    l->setColumnStretch(1, 2);
    l->setColumnStretch(2, 3);
    connect(edtCodBarras, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { LeCodigoBarras(); }); });
    connect(edtQtdLida, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { LeQuantidadeEtiqueta(); }); });
    fechaQuantidade();
    return area;
}

// Ends the quantity step; with etiquetaEmLeitura_ empty, LeQuantidadeEtiqueta ignores Enter.
void TfrmPCPOrdemProducao::fechaQuantidade()
{
    edtQtdLida->setEnabled(false);
    lblSaldo->hide();
    etiquetaEmLeitura_.clear();
}

void TfrmPCPOrdemProducao::limpaLeitura()
{
    edtCodBarras->clear();
    edtUltimaConferencia->clear();
    lblProdutoLido->clear();
    edtQtdLida->clear();
    fechaQuantidade();
}

void TfrmPCPOrdemProducao::mostraLido(const QString &texto, bool erro)
{
    lblProdutoLido->setText(texto);
    lblProdutoLido->setStyleSheet(erro ? u"color: red;"_s : QString());
}

// Compares the text of column 0, as Qt::UserRole there holds the list index and not the product
// code. Without a match the selection stays; with several, the last one wins. Moving to another
// row also redraws its labels through the signal.
void TfrmPCPOrdemProducao::posicionaInsumo(int produto)
{
    for (int r = 0; r < grdInsumos->rowCount(); ++r)
        if (grdInsumos->item(r, 0)->text().toInt() == produto)
            grdInsumos->setCurrentCell(r, 0);
}

// Takes one label for the selected product and returns true only if it was accepted. qtdDigitada
// is empty when no quantity was asked for. codigo may refer to etiquetaEmLeitura_, which
// limpaLeitura clears, so it must not be read after that call.
bool TfrmPCPOrdemProducao::tomaEtiqueta(const QString &codigo, std::optional<double> qtdDigitada)
{
    db::Database &db = *dados_.database();
    const int empresa = db::currentCompany();
    RecusaPcp r;
    try {
        r = TomaEtiquetaInsumo(db, empresa, op_, elaboradoAtual(), codigo, qtdDigitada,
                               ControlaSaldoEtiquetaPcp(db, empresa, op_.filial),
                               db::DataHoraServidor(db).date());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao vincular código de barras e fornecedor ao produto elaborado"
                        " posicionado! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    // Recognised by its exact text, so the wording must stay the same as in TomaEtiquetaInsumo.
    // This case is shown in red in the strip instead of in a message box.
    if (r.mensagem == u"Produto não relacionado ao elaborado posicionado."_s) {
        mostraLido(r.mensagem, true);
        // Shows characters 19 to 25 of the label; both callers pass 38 characters, so they exist.
        edtUltimaConferencia->setText(codigo.mid(18, 7));
        edtCodBarras->clear();
        return false;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        // A refused quantity keeps the reading open for another value; other refusals end it.
        if (r.campo == u"QTD"_s)
            edtQtdLida->setFocus();
        else
            limpaLeitura();
        return false;
    }
    etiquetaLida_ = true;
    // Relies on the label just accepted being the last entry of op_.etiquetas.
    const EtiquetaInsumoOp &lida = op_.etiquetas.constLast();
    mostraLido(descricoes_.value(lida.codItem), false);
    edtUltimaConferencia->setText(codigo);
    edtQtdLida->setText(qtd(lida.qtd));
    mostraInsumos();
    posicionaInsumo(lida.codItem);
    return true;
}

// Handles three kinds of code. 38 characters with balance control: the label is checked and its
// quantity asked for. 38 without control: it is taken at once. Another length is looked up as the
// barcode of one of the product's inputs, and a match only selects that row, leaving quantities
// and labels alone.
void TfrmPCPOrdemProducao::LeCodigoBarras()
{
    const QString codigo = edtCodBarras->text().trimmed();
    if (!editando() || codigo.isEmpty())
        return;
    db::Database &db = *dados_.database();
    const int empresa = db::currentCompany();
    const int elaborado = elaboradoAtual();
    if (codigo.size() == 38 && ControlaSaldoEtiquetaPcp(db, empresa, op_.filial)) {
        std::optional<EtiquetaPcp> e;
        try {
            e = LeEtiquetaPcp(db, empresa, codigo);
        } catch (const std::exception &ex) {
            MensagemSistema(u"Erro ao pesquisar Etiqueta ZodeZev. Msg. Orig.: "_s +
                                QString::fromUtf8(ex.what()),
                            u"I"_s);
            limpaLeitura();
            return;
        }
        if (!e) {
            MensagemSistema(u"Código de barras inexistente."_s, u"I"_s);
            limpaLeitura();
            return;
        }
        // A label is barred only within the same produced product; this check does not stop it
        // from being read under another one.
        for (const EtiquetaInsumoOp &l : std::as_const(op_.etiquetas))
            if (l.codElab == elaborado && l.codEtiqueta == e->codigo) {
                MensagemSistema(u"Não permitido repetir etiqueta, no insumo do Item Elaborado!"_s,
                                u"I"_s);
                limpaLeitura();
                return;
            }
        const double saldo = SaldoDisponivelEtiqueta(op_, elaborado, *e);
        // Written with a negation so that zero, a negative balance and NaN are all refused.
        if (!(saldo > 0)) {
            MensagemSistema(
                u"Não existe saldo disponível, na etiqueta, para quantidade informada!"_s, u"I"_s);
            limpaLeitura();
            return;
        }
        // Kept apart from the field, so the label taken is the one checked here even if the field
        // is edited before the quantity is entered.
        etiquetaEmLeitura_ = codigo;
        lblSaldo->setText(u"Saldo Disponível: "_s + qtd(saldo));
        lblSaldo->show();
        edtQtdLida->setEnabled(true);
        edtQtdLida->clear();
        edtQtdLida->setFocus();
        return;
    }
    if (codigo.size() == 38) {
        if (tomaEtiqueta(codigo, std::nullopt))
            edtCodBarras->clear();
        return;
    }
    QList<int> produtos;
    for (const InsumoOp &i : std::as_const(op_.insumos))
        if (i.codElab == elaborado)
            produtos << i.produto;
    const int produto =
        InsumoPorCodigoBarras(op_, elaborado, codigo, CodigosDosInsumos(db, empresa, produtos));
    // Emptied so that postaInsumos works again when the user types the quantity in the grid.
    edtCodBarras->clear();
    fechaQuantidade();
    if (produto == 0) {
        mostraLido(u"Produto não relacionado no pedido selecionado."_s, true);
        edtUltimaConferencia->setText(codigo);
        edtQtdLida->setText(qtd(0));
        return;
    }
    mostraLido(descricoes_.value(produto), false);
    edtUltimaConferencia->setText(codigo);
    posicionaInsumo(produto);
    edtCodBarras->setFocus();
}

// Ignores Enter, without a message, when no label is being read or the text is not a number above
// 0. With a balance of 12.5, typing 5 passes 5 and the stored code to tomaEtiqueta. If the
// quantity is refused there, the label stays open for another value.
void TfrmPCPOrdemProducao::LeQuantidadeEtiqueta()
{
    const std::optional<double> v = ValorDigitado(edtQtdLida->text());
    if (etiquetaEmLeitura_.isEmpty() || !v || !(*v > 0))
        return;
    if (tomaEtiqueta(etiquetaEmLeitura_, *v)) {
        edtCodBarras->clear();
        fechaQuantidade();
        edtCodBarras->setFocus();
    }
}

} // namespace tarvo::production
