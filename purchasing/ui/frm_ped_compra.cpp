#include "purchasing/ui/frm_ped_compra.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "purchasing/gravacao_pedido_compra.h"
#include "purchasing/impressao_pedido_compra.h"
#include "purchasing/ui/consultas_compras.h"
#include "purchasing/ui/frm_cons_hist_comp_forn.h"
#include "purchasing/ui/frm_env_ped_compra_email.h"
#include "purchasing/ui/painel_autorizacao_pedido.h"
#include "stock/tdm_est.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

QLineEdit *edit(QWidget *parent, const char *name, int width = 90)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(width);
    return e;
}

QTableView *grade(QWidget *parent, const char *name)
{
    auto *g = new QTableView(parent);
    g->setObjectName(QLatin1String(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Shows only the listed columns, under their titles, in that order of appearance.
void rotula(db::Dataset &d, const QList<QPair<const char *, const char *>> &colunas)
{
    for (int n = 0; n < d.FieldCount(); ++n) {
        db::Field &f = d.Fields(n);
        f.SetVisible(false);
        for (const auto &[nome, titulo] : colunas)
            if (f.FieldName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) {
                f.SetVisible(true);
                f.SetDisplayLabel(S(titulo));
            }
    }
}

const QStringList kSituacoes = {S("Aberto"),     S("Aprovado"),
                                S("Cancelado"),  S("Finalizado"),
                                S("Finalizado-Recebido/Diverg."), S("Em Processo(EDI)")};
const char kCodigosSituacao[] = {'A', 'P', 'C', 'F', 'D', 'N'};
// Replenishment mode: SITUACAO and GERADO_XML (null counted as 'P') of each choice.
const QStringList kSituacoesReposicao = {S("Pendente de Transmissão"),
                                         S("Disponível para Transmissão"),
                                         S("Pedido Transmitido"), S("Pedido Finalizado")};
const char *const kReposicao[][2] = {{"A", "P"}, {"A", "N"}, {"A", "S"}, {"F", "S"}};

} // namespace

TfrmPed_Compra::TfrmPed_Compra(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), dm_(db), dm2_(db), fornecedor_(db), cpg_(db),
      filiais_(db), unidades_(db)
{
    setObjectName(S("frmPed_Compra"));
    setWindowTitle(S(":: Pedido de Compra ::"));
    setRoutine(S("Compras"), 4, 1);
    setDataset(&dm_.adodtsPed_Compra);
    ckbSYSAbreDataSetFormShow->setChecked(false);
    mmFieldsReq->setPlainText(S("COD_COMPRADOR\nCOD_FORN"));
    mmFieldsReqMsg->setPlainText(S("Comprador\nFornecedor"));
    dm_.adodtsPed_Compra.AfterOpen = [this](db::Dataset &d) {
        rotula(d, {{"FILIAL_COMPLETA", "Filial"}, {"COD_PED", "Pedido"}, {"DATA", "Data"},
                   {"FANTASIA", "Fornecedor"}, {"VALOR", "Valor Total"},
                   {"DESCR_SITUACAO", "Situação"}, {"NOME", "Comprador"},
                   {"PREV_ENTREGA", "Prev.Entrega"}, {"VEND_FORN", "Vendedor"},
                   {"AUTORIZADOR", "Autorizador"}, {"DT_HORA_AUT", "Data/Hora Autorização"},
                   {"OBS", "Observação"}});
        d.FieldByName(S("VALOR")).SetDisplayFormat(S("#,##0.00"));
        // The branch column only while the supplying centre's stock is shown (parameter 512).
        d.FieldByName(S("FILIAL_COMPLETA"))
            .SetVisible(params_.exibeEstoqueCd == QLatin1String("S"));
    };
    dm_.adodtsPed_Compra_Item.AfterOpen = [](db::Dataset &d) {
        rotula(d, {{"ITEM", "Item"}, {"COD_PROD_EXIB", "Produto"}, {"DESCRICAO", "Descrição"},
                   {"UNID", "Unidade"}, {"QTD", "Qtde"}, {"QTD_BONIF", "Qtde.Bonif"},
                   {"VR_UNIT", "Valor Unit."}, {"VR_TOTAL", "Valor Total"},
                   {"DESCR_SITUACAO", "Situação"}, {"OBS", "Observação"}});
        for (const char *c : {"VR_UNIT", "VR_TOTAL"})
            d.FieldByName(QLatin1String(c)).SetDisplayFormat(S("#,##0.00"));
    };
    dm_.adodtsCC_Parcelas.AfterOpen = [](db::Dataset &d) {
        rotula(d, {{"PARCELA", "Parcela"}, {"DT_VENCTO", "Vencimento"}, {"VR_PARCELA", "Valor"}});
    };
    buildSearch();
    autorizacao_ = new PainelAutorizacaoPedido(db_, dm_.adodtsPed_Compra, dbGridMain,
                                               [this] { PesquisaPedidos(); });
    auto *detalhe = new QVBoxLayout(tbsDetalhe);
    auto *cabecalho = new QWidget(tbsDetalhe);
    detalhe->addWidget(cabecalho);
    buildHeader(cabecalho);
    auto *itens = new QGroupBox(S("Itens"), tbsDetalhe);
    itens->setObjectName(S("grbItens"));
    detalhe->addWidget(itens, 1);
    buildItems(itens);
    buildFinance();
    buildAudit();

    rebindAction(actNovo, &TfrmPed_Compra::actNovoExecute);
    rebindAction(actAlterar, &TfrmPed_Compra::actAlterarExecute);
    rebindAction(actSalvar, &TfrmPed_Compra::actSalvarExecute);
    rebindAction(actCancelar, &TfrmPed_Compra::actCancelarExecute);
    rebindAction(actExcluir, &TfrmPed_Compra::actExcluirExecute);
    actFecharSAP = new QAction(S("Fechar"), this);
    actFecharSAP->setObjectName(S("actFecharSAP"));
    actFecharSAP->setVisible(false);
    tlbPrincipal->addAction(actFecharSAP);
    connect(actFecharSAP, &QAction::triggered, this,
            [this] { ui::guarded([this] { actFecharSAPExecute(); }); });
    actImprimir = new QAction(S("Imprimir"), this);
    actImprimir->setObjectName(S("actImprimir"));
    actImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    tlbPrincipal->addAction(actImprimir);
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    actEmail = new QAction(S("E-Mail"), this);
    actEmail->setObjectName(S("actEmail"));
    tlbPrincipal->addAction(actEmail);
    connect(actEmail, &QAction::triggered, this, [this] {
        db::Dataset &h = dm_.adodtsPed_Compra;
        if (h.Active() && !h.IsEmpty() && !editandoPedido())
            EnviaPedidoCompraEmail(db_, h.FieldByName(S("COD_EMP")).AsInteger(),
                                   h.FieldByName(S("COD_PED")).AsInteger(), this);
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { pgcPrincipalChange(); }); });
    habilitaBotoes(false, false);
    // Enter moves to the next control in the header, item and instalment edits, as Tab does.
    for (QWidget *pagina : {tbsDetalhe, tbsFinanceiro})
        for (QLineEdit *e : pagina->findChildren<QLineEdit *>())
            e->installEventFilter(this);
}

bool TfrmPed_Compra::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && edit != edtTxtPesquisa && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape && edit == edtCodProd && editandoItem()) {
            ui::guarded([this] { actCancelar_ItemExecute(); });
            dbgItens->setFocus();
            return true;
        }
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

void TfrmPed_Compra::changeEvent(QEvent *event)
{
    // The payment terms are read again each time the window is activated.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && cpg_.Active())
        ui::guarded([this] { preencheListas(); });
    ui::TfrmTempManut::changeEvent(event);
}

TfrmPed_Compra::~TfrmPed_Compra()
{
    dm_.adodtsPed_Compra.AfterOpen = nullptr;
    dm_.adodtsPed_Compra_Item.AfterOpen = nullptr;
    dm_.adodtsCC_Parcelas.AfterOpen = nullptr;
    setDataset(nullptr);
}

QPushButton *TfrmPed_Compra::botao(QWidget *parent, const char *nome, const QString &texto,
                                   void (TfrmPed_Compra::*handler)())
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(nome));
    connect(b, &QPushButton::clicked, this,
            [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
    return b;
}

void TfrmPed_Compra::buildSearch()
{
    rdbOpc1->setText(S("Código"));
    rdbOpc2->setText(S("Fornecedor"));
    rdbOpc3->setText(S("Comprador"));
    rdbOpc1->setChecked(true);
    auto *layout = static_cast<QHBoxLayout *>(pnlPesquisa->layout());
    rdbSituacao = new QRadioButton(S("Situação"), pnlPesquisa);
    rdbSituacao->setObjectName(S("rdbSituacao"));
    layout->insertWidget(3, rdbSituacao);
    cbbSituacao = new QComboBox(pnlPesquisa);
    cbbSituacao->setObjectName(S("cbbSituacao"));
    cbbSituacao->addItems(kSituacoes);
    cbbSituacao->setVisible(false);
    layout->insertWidget(4, cbbSituacao);
    ckbPedidosParciais = new QCheckBox(S("Pedidos Parciais"), pnlPesquisa);
    ckbPedidosParciais->setObjectName(S("ckbPedidosParciais"));
    layout->addWidget(ckbPedidosParciais);
    for (QRadioButton *b : {rdbOpc1, rdbOpc2, rdbOpc3, rdbSituacao})
        connect(b, &QRadioButton::clicked, this, [this] {
            const bool situacao = rdbSituacao->isChecked();
            cbbSituacao->setVisible(situacao);
            edtTxtPesquisa->setVisible(!situacao);
            ui::guarded([this] { PesquisaPedidos(); });
        });
    connect(cbbSituacao, &QComboBox::activated, this,
            [this] { ui::guarded([this] { PesquisaPedidos(); }); });
    for (QCheckBox *c : {ckbTodosRegistros, ckbPorSemelhanca, ckbPedidosParciais})
        connect(c, &QCheckBox::clicked, this, [this] {
            const bool todos = ckbTodosRegistros->isChecked();
            edtTxtPesquisa->setEnabled(!todos);
            ckbPorSemelhanca->setEnabled(!todos);
            ckbPedidosParciais->setEnabled(!todos && ckbPorSemelhanca->isChecked());
            ui::guarded([this] { PesquisaPedidos(); });
        });
}

void TfrmPed_Compra::buildHeader(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    hdr_ = new ui::DatasetEditorBinder(dm_.adodtsPed_Compra, this);
    int linha = 0;
    int coluna = 0;
    const auto poe = [&](const QString &rotulo, QWidget *w, int largura = 1) {
        if (coluna + 1 + largura > 6) {
            ++linha;
            coluna = 0;
        }
        grid->addWidget(new QLabel(rotulo, page), linha, coluna);
        grid->addWidget(w, linha, coluna + 1, 1, largura);
        coluna += 1 + largura;
    };
    dbePedido = edit(page, "dbePedido");
    hdr_->bindDisplay(dbePedido, S("COD_PED"));
    poe(S("Pedido Nº"), dbePedido);
    dbeData = edit(page, "dbeData");
    hdr_->bindDisplay(dbeData, S("DATA"));
    poe(S("Data do Pedido"), dbeData);
    dblckComprador = new QComboBox(page);
    dblckComprador->setObjectName(S("dblckComprador"));
    dblckComprador->setMinimumWidth(200);
    hdr_->bindCombo(dblckComprador, S("COD_COMPRADOR"));
    poe(S("Comprador"), dblckComprador);
    dbeCodForn = edit(page, "dbeCodForn", 70);
    connect(dbeCodForn, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCodFornExit(); }); });
    poe(S("Fornecedor"), dbeCodForn);
    edtFantasia = edit(page, "edtFantasia", 200);
    edtFantasia->setReadOnly(true);
    auto *fantasia = new QWidget(page);
    auto *linhaFantasia = new QHBoxLayout(fantasia);
    linhaFantasia->setContentsMargins(0, 0, 0, 0);
    linhaFantasia->addWidget(edtFantasia, 1);
    btnHistForn = new QPushButton(S("..."), fantasia);
    btnHistForn->setObjectName(S("btnHistForn"));
    btnHistForn->setToolTip(S("Hitórico de Compras por Fornecedor em Divergente"));
    btnHistForn->setFixedWidth(32);
    linhaFantasia->addWidget(btnHistForn);
    connect(btnHistForn, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnHistFornClick(); }); });
    poe(QString(), fantasia);
    edtVendedor = edit(page, "edtVendedor", 150);
    edtVendedor->setReadOnly(true);
    poe(S("Vendedor"), edtVendedor);
    dblckCPG = new QComboBox(page);
    dblckCPG->setObjectName(S("dblckCPG"));
    dblckCPG->setMinimumWidth(200);
    hdr_->bindCombo(dblckCPG, S("COD_CPG"));
    connect(dblckCPG, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckCPGClick(); }); });
    poe(S("Cond.Pagto"), dblckCPG);
    dblckFilial = new QComboBox(page);
    dblckFilial->setObjectName(S("dblckFilial"));
    dblckFilial->setMinimumWidth(200);
    hdr_->bindCombo(dblckFilial, S("COD_DIV"));
    poe(S("Filial"), dblckFilial);
    dbePrevEntrega = edit(page, "dbePrevEntrega", 80);
    dbePrevEntrega->setInputMask(S("99/99/9999;_"));
    poe(S("Prev. Entrega"), dbePrevEntrega);
    dbeObs = edit(page, "dbeObs", 200);
    dbeObs->setMaxLength(200);
    hdr_->bindText(dbeObs, S("OBS"));
    poe(S("Observação"), dbeObs, 3);
    ckbRecebParcial = new QCheckBox(S("Permitido Recebimentos Parciais"), page);
    ckbRecebParcial->setObjectName(S("ckbRecebParcial"));
    hdr_->bindCheck(ckbRecebParcial, S("RECEBTO_PARCIAL"));
    // Its own text is its caption: it takes the caption's column too, so it is never cut.
    if (coluna + 2 > 6) {
        ++linha;
        coluna = 0;
    }
    grid->addWidget(ckbRecebParcial, linha, coluna, 1, 2);
    coluna += 2;
    for (const auto &[nome, campo, rotulo] :
         {std::tuple{"dbeSituacao", "DESCR_SITUACAO", "Situação"},
          std::tuple{"dbeAutorizador", "AUTORIZADOR", "Autorizador"},
          std::tuple{"dbeDtHoraAut", "DT_HORA_AUT", "Dt.Hora Autoriz."}}) {
        QLineEdit *e = edit(page, nome, 120);
        hdr_->bindDisplay(e, QLatin1String(campo));
        poe(S(rotulo), e);
    }
    dbeValorTotal = edit(page, "dbeValorTotal", 110);
    hdr_->bindDisplay(dbeValorTotal, S("VALOR"));
    poe(S("Valor Total"), dbeValorTotal);
}

void TfrmPed_Compra::buildItems(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *campos = new QGridLayout;
    layout->addLayout(campos);
    itm_ = new ui::DatasetEditorBinder(dm_.adodtsPed_Compra_Item, this);
    edtCodProd = edit(page, "edtCodProd", 90);
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodProdExit(); }); });
    auto *desc = edit(page, "dbeDesc", 220);
    itm_->bindDisplay(desc, S("DESCRICAO"));
    dblckUnidade = new QComboBox(page);
    dblckUnidade->setObjectName(S("dblckUnidade"));
    itm_->bindCombo(dblckUnidade, S("UNID"));
    dbeQtd = edit(page, "dbeQtd", 80);
    itm_->bindNumber(dbeQtd, S("QTD"), 3);
    dbeVlr_Unit = edit(page, "dbeVlr_Unit", 90);
    // Four decimals: a cost taken from the product keeps its precision.
    itm_->bindNumber(dbeVlr_Unit, S("VR_UNIT"), 4);
    auto *total = edit(page, "dbeVlrTotal", 90);
    itm_->bindDisplay(total, S("VR_TOTAL"));
    auto *obs = edit(page, "dbeObsItem", 160);
    itm_->bindText(obs, S("OBS"));
    dbeQtdBonif = edit(page, "dbeQtdBonif", 80);
    itm_->bindNumber(dbeQtdBonif, S("QTD_BONIF"), 3);
    const QList<QPair<QString, QWidget *>> linhas = {
        {S("Produto"), edtCodProd},   {S("Descrição"), desc},     {S("Unidade"), dblckUnidade},
        {S("Qtde."), dbeQtd},         {S("Vlr. Unit."), dbeVlr_Unit}, {S("Valor Total"), total},
        {S("Observação"), obs},       {S("Qtde.Bonif."), dbeQtdBonif}};
    for (int i = 0; i < linhas.size(); ++i) {
        campos->addWidget(new QLabel(linhas.at(i).first, page), 0, i);
        campos->addWidget(linhas.at(i).second, 1, i);
    }
    auto *botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    btnNovo_Item = botao(page, "btnNovo_Item", S("Novo"), &TfrmPed_Compra::actNovo_ItemExecute);
    btnAlterar_Item =
        botao(page, "btnAlterar_Item", S("Alterar"), &TfrmPed_Compra::actAlterar_ItemExecute);
    btnSalvar_Item =
        botao(page, "btnSalvar_Item", S("Salvar"), &TfrmPed_Compra::actSalvar_ItemExecute);
    btnCancelar_Item =
        botao(page, "btnCancelar_Item", S("Cancelar"), &TfrmPed_Compra::actCancelar_ItemExecute);
    btnExcluir_Item =
        botao(page, "btnExcluir_Item", S("Excluir"), &TfrmPed_Compra::btnExcluir_ItemClick);
    btnRecebimento = botao(page, "btnRecebimento", S("Recebimento"),
                           &TfrmPed_Compra::actNFRecebimentoExecute);
    auto *imposto = botao(page, "btnCalcImposto", S("Calcular Imposto"),
                          &TfrmPed_Compra::btnCalcImpostoClick);
    for (QPushButton *b : {btnNovo_Item, btnAlterar_Item, btnSalvar_Item, btnCancelar_Item,
                           btnExcluir_Item, btnRecebimento, imposto})
        botoes->addWidget(b);
    botoes->addStretch(1);
    dbgItens = grade(page, "dbgItens");
    itensModel_ = new db::DatasetModel(&dm_.adodtsPed_Compra_Item, this);
    dbgItens->setModel(itensModel_);
    layout->addWidget(dbgItens, 1);
}

void TfrmPed_Compra::buildFinance()
{
    tbsFinanceiro = new QWidget(pgcPrincipal);
    tbsFinanceiro->setObjectName(S("tbsFinanceiro"));
    pgcPrincipal->addTab(tbsFinanceiro, S("...&Financeiro..."));
    auto *layout = new QVBoxLayout(tbsFinanceiro);
    auto *campos = new QHBoxLayout;
    layout->addLayout(campos);
    par_ = new ui::DatasetEditorBinder(dm_.adodtsCC_Parcelas, this);
    auto *parcela = edit(tbsFinanceiro, "dbeParcela", 60);
    par_->bindDisplay(parcela, S("PARCELA"));
    dbeVrParcela = edit(tbsFinanceiro, "dbeVrParcela", 100);
    par_->bindNumber(dbeVrParcela, S("VR_PARCELA"), 2);
    dtpVencto = new QDateEdit(tbsFinanceiro);
    dtpVencto->setObjectName(S("dtpVencto"));
    dtpVencto->setDisplayFormat(S("dd/MM/yyyy"));
    dtpVencto->setCalendarPopup(true);
    for (const auto &[rotulo, w] : {QPair<QString, QWidget *>{S("Parcela"), parcela},
                                    {S("Vr.Parcela"), dbeVrParcela},
                                    {S("Dt.Vencto"), dtpVencto}}) {
        campos->addWidget(new QLabel(rotulo, tbsFinanceiro));
        campos->addWidget(w);
    }
    campos->addStretch(1);
    auto *botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    btnNovo_Parc =
        botao(tbsFinanceiro, "btnNovo_Parc", S("Novo"), &TfrmPed_Compra::actNovo_ParcExecute);
    btnAlterar_Parc = botao(tbsFinanceiro, "btnAlterar_Parc", S("Alterar"),
                            &TfrmPed_Compra::actAlterar_ParcExecute);
    btnSalvar_Parc = botao(tbsFinanceiro, "btnSalvar_Parc", S("Salvar"),
                           &TfrmPed_Compra::actSalvar_ParcExecute);
    btnCancelar_Parc = botao(tbsFinanceiro, "btnCancelar_Parc", S("Cancelar"),
                             &TfrmPed_Compra::actCancelar_ParcExecute);
    btnExcluir_Parc = botao(tbsFinanceiro, "btnExcluir_Parc", S("Excluir"),
                            &TfrmPed_Compra::actExcluir_ParcExecute);
    for (QPushButton *b :
         {btnNovo_Parc, btnAlterar_Parc, btnSalvar_Parc, btnCancelar_Parc, btnExcluir_Parc})
        botoes->addWidget(b);
    botoes->addStretch(1);
    lblValorTotalParc = new QLabel(tbsFinanceiro);
    lblValorTotalParc->setObjectName(S("lblValorTotalParc"));
    botoes->addWidget(new QLabel(S("Valor Total"), tbsFinanceiro));
    botoes->addWidget(lblValorTotalParc);
    dbgParcelas = grade(tbsFinanceiro, "dbgParcelas");
    parcelasModel_ = new db::DatasetModel(&dm_.adodtsCC_Parcelas, this);
    dbgParcelas->setModel(parcelasModel_);
    layout->addWidget(dbgParcelas, 1);
}

void TfrmPed_Compra::buildAudit()
{
    tbsAuditoria = new QWidget(pgcPrincipal);
    tbsAuditoria->setObjectName(S("tbsAuditoria"));
    pgcPrincipal->addTab(tbsAuditoria, S("..&Auditoria.."));
    auto *layout = new QVBoxLayout(tbsAuditoria);
    const auto grupo = [&](const QString &titulo, const char *nome,
                           const QList<std::tuple<const char *, const char *, QString>> &campos) {
        auto *box = new QGroupBox(titulo, tbsAuditoria);
        box->setObjectName(QLatin1String(nome));
        auto *form = new QFormLayout(box);
        for (const auto &[objeto, campo, rotulo] : campos) {
            QLineEdit *e = edit(box, objeto, 300);
            hdr_->bindDisplay(e, QLatin1String(campo));
            form->addRow(rotulo, e);
        }
        layout->addWidget(box);
    };
    grupo(S("Reabertura"), "grbReabertura",
          {{"dbeAprovadorReab", "USUARIO_REABERTURA", S("Aprovador")},
           {"dbeDataReab", "DATAHORA_REABERTURA", S("Data e Hora")},
           {"dbeMotivoReab", "MOTIVO_REABERTURA", S("Motivo")}});
    grupo(S("Cancelamento"), "grbCancelamento",
          {{"dbeUsuarioCancel", "USUARIO_CANCEL", S("Usuário")},
           {"dbeDataCancel", "DATA_HORA_CANCEL", S("Data e Hora")},
           {"dbeMotivoCancel", "MOTIVO_CANCEL", S("Motivo")}});
    layout->addStretch(1);
}

QWidget *TfrmPed_Compra::controlForField(const QString &fieldName) const
{
    if (fieldName == QLatin1String("COD_FORN"))
        return dbeCodForn;
    if (QWidget *w = hdr_->editor(fieldName))
        return w;
    return ui::TfrmTempManut::controlForField(fieldName);
}

bool TfrmPed_Compra::editando(const db::Dataset &d)
{
    return d.Active() &&
           (d.State() == db::DatasetState::Insert || d.State() == db::DatasetState::Edit);
}

bool TfrmPed_Compra::editandoPedido() const
{
    return editando(dm_.adodtsPed_Compra);
}

bool TfrmPed_Compra::editandoItem() const
{
    return editando(dm_.adodtsPed_Compra_Item);
}

void TfrmPed_Compra::preencheListas()
{
    const auto enche = [](QComboBox *combo, db::Dataset &d, const char *chave, const char *texto) {
        combo->blockSignals(true);
        combo->clear();
        for (d.First(); !d.Eof(); d.Next())
            combo->addItem(d.FieldByName(QLatin1String(texto)).AsString(),
                           d.FieldByName(QLatin1String(chave)).AsInteger());
        combo->setCurrentIndex(-1);
        combo->blockSignals(false);
    };
    const int empresa = db::currentCompany();
    dm2_.AbreCompradores(1);
    enche(dblckComprador, dm2_.adodtslckCompradores, "COD_COMPRADOR", "NOME");
    cpg_.Close();
    cpg_.setSql(S("SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER BY DESCRICAO, "
                  "COD_PAGTO"));
    cpg_.setParams({empresa});
    cpg_.Open();
    enche(dblckCPG, cpg_, "COD_PAGTO", "DESCRICAO");
    filiais_.Close();
    filiais_.setSql(S("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY "
                      "COD_DIV"));
    filiais_.setParams({empresa});
    filiais_.Open();
    enche(dblckFilial, filiais_, "COD_DIV", "RAZAO_SOCIAL");
    hdr_->load();
}

void TfrmPed_Compra::FormShow()
{
    if (AbertoPelaSugestao)
        return;
    params_ = LeParametrosCompras(db_, db::currentCompany());
    try {
        modoReposicao_ = ModoReposicao(db_, db::currentCompany());
    } catch (const std::exception &e) {
        modoReposicao_ = false;
        MensagemSistema(S("ERRO ao pesquisar lista de preço de reposição nas filiais!\n"
                          "Msg.Original: ") +
                            QString::fromUtf8(e.what()),
                        S("E"));
    }
    cbbSituacao->clear();
    cbbSituacao->addItems(modoReposicao_ ? kSituacoesReposicao : kSituacoes);
    actFecharSAP->setVisible(modoReposicao_);
    // In replenishment mode the branch is shown, never chosen.
    hdr_->setLocked(S("COD_DIV"), modoReposicao_);
    preencheListas();
    ui::TfrmTempManut::FormShow();
    ckbPorSemelhanca->setChecked(true);
    if (modoReposicao_) {
        // Opens on the orders pending transmission.
        rdbSituacao->setChecked(true);
        cbbSituacao->setVisible(true);
        edtTxtPesquisa->setVisible(false);
        cbbSituacao->setCurrentIndex(0);
    }
    PesquisaPedidos();
    habilitaBotoes(false, false);
    atualizaEditores();
}

void TfrmPed_Compra::PesquisaPedidos()
{
    QString filtro;
    QVariantList valores;
    if (!ckbTodosRegistros->isChecked()) {
        if (ckbPedidosParciais->isChecked() && ckbPedidosParciais->isEnabled())
            filtro += S(" AND COALESCE(P.USUARIO_CRIACAO_PARCIAL, '') <> ''");
        const int escolha = qMax(0, cbbSituacao->currentIndex());
        if (rdbSituacao->isChecked() && modoReposicao_) {
            filtro += S(" AND P.SITUACAO = ? AND COALESCE(P.GERADO_XML, 'P') = ?");
            valores << QLatin1String(kReposicao[qMin(escolha, 3)][0])
                    << QLatin1String(kReposicao[qMin(escolha, 3)][1]);
        } else if (rdbSituacao->isChecked()) {
            filtro += S(" AND P.SITUACAO = ?");
            valores << QString(QLatin1Char(kCodigosSituacao[qMin(escolha, 5)]));
        } else {
            const QString texto = edtTxtPesquisa->text();
            const QString coluna = rdbOpc1->isChecked()   ? S("CAST(P.COD_PED AS VARCHAR(20))")
                                   : rdbOpc2->isChecked() ? S("F.FANTASIA")
                                                          : S("C.NOME");
            if (!texto.isEmpty() || !ckbPorSemelhanca->isChecked()) {
                if (ckbPorSemelhanca->isChecked()) {
                    filtro += S(" AND ") + coluna + db::likeOperator();
                    valores << db::likeContains(texto);
                } else {
                    filtro += S(" AND ") + coluna + S(" = ?");
                    valores << texto;
                }
            }
        }
    }
    dm_.AbrePedidos(filtro, valores);
    atualizaEditores();
}

void TfrmPed_Compra::atualizaEditores()
{
    for (ui::DatasetEditorBinder *b : {hdr_, itm_, par_}) {
        b->load();
        b->updateEditable();
    }
    if (!editandoPedido())
        mostraFornecedor();
    const QDateTime entrega = dm_.adodtsPed_Compra.Active() && !dm_.adodtsPed_Compra.IsEmpty()
                                  ? dm_.adodtsPed_Compra.FieldByName(S("PREV_ENTREGA")).AsDateTime()
                                  : QDateTime();
    if (!editandoPedido())
        dbePrevEntrega->setText(entrega.isValid() ? entrega.toString(S("dd/MM/yyyy")) : QString());
    actFecharSAP->setEnabled(!editandoPedido());
    const db::Dataset &h = dm_.adodtsPed_Compra;
    const bool processo = h.Active() && h.State() == db::DatasetState::Edit &&
                          h.FieldByName(S("TIPO_GER_PD")).AsInteger() == 1;
    dbeCodForn->setReadOnly(!editandoPedido() || processo);
    dbePrevEntrega->setReadOnly(!editandoPedido());
    edtCodProd->setReadOnly(!editandoItem());
    dtpVencto->setEnabled(editando(dm_.adodtsCC_Parcelas));
    if (dm_.adodtsCC_Parcelas.Active() && !dm_.adodtsCC_Parcelas.IsEmpty())
        dtpVencto->setDate(dm_.adodtsCC_Parcelas.FieldByName(S("DT_VENCTO")).AsDate());
}

void TfrmPed_Compra::habilitaBotoes(bool itens, bool parcelas)
{
    for (QPushButton *b : {btnNovo_Item, btnAlterar_Item, btnSalvar_Item, btnCancelar_Item,
                           btnExcluir_Item})
        b->setEnabled(itens);
    for (QPushButton *b :
         {btnNovo_Parc, btnAlterar_Parc, btnSalvar_Parc, btnCancelar_Parc, btnExcluir_Parc})
        b->setEnabled(parcelas);
    if (itens)
        layoutItens(false);
    if (parcelas)
        layoutParcelas(false);
}

// Browse layout: new, alter and delete enabled, the grid usable; edit layout the reverse.
void TfrmPed_Compra::layoutBotoes(const QList<QPushButton *> &navegacao,
                                  const QList<QPushButton *> &edicao, QTableView *grade,
                                  bool editando)
{
    for (QPushButton *b : navegacao)
        b->setEnabled(!editando);
    for (QPushButton *b : edicao)
        b->setEnabled(editando);
    grade->setEnabled(!editando);
}

void TfrmPed_Compra::layoutItens(bool edicao)
{
    layoutBotoes({btnNovo_Item, btnAlterar_Item, btnExcluir_Item},
                 {btnSalvar_Item, btnCancelar_Item}, dbgItens, edicao);
    if (edicao)
        edtCodProd->clear();
    atualizaEditores();
}

void TfrmPed_Compra::layoutParcelas(bool edicao)
{
    layoutBotoes({btnNovo_Parc, btnAlterar_Parc, btnExcluir_Parc},
                 {btnSalvar_Parc, btnCancelar_Parc}, dbgParcelas, edicao);
    atualizaEditores();
}

void TfrmPed_Compra::mostraFornecedor()
{
    const bool tem = fornecedor_.Active() && !fornecedor_.IsEmpty();
    edtFantasia->setText(tem ? fornecedor_.FieldByName(S("FANTASIA")).AsString() : QString());
    edtVendedor->setText(tem ? fornecedor_.FieldByName(S("VENDEDOR")).AsString() : QString());
    if (!editandoPedido()) {
        const db::Dataset &h = dm_.adodtsPed_Compra;
        dbeCodForn->setText(h.Active() && !h.IsEmpty()
                                ? h.FieldByName(S("COD_FORN")).AsString()
                                : QString());
    }
}

void TfrmPed_Compra::carregaPedido()
{
    db::Dataset &h = dm_.adodtsPed_Compra;
    const bool tem = h.Active() && !h.IsEmpty();
    const QVariant pedido = tem ? h.FieldByName(S("COD_PED")).Value() : QVariant();
    const int forn = tem ? h.FieldByName(S("COD_FORN")).AsInteger() : 0;
    dm_.AbreItens(pedido);
    dm_.AbreParcelas(forn, pedido, false);
    fornecedor_.Close();
    fornecedor_.setSql(S("SELECT COD_FORN, FANTASIA, VENDEDOR, CPG FROM TFORNECEDOR WHERE COD_EMP "
                         "= ? AND COD_FORN = ?"));
    fornecedor_.setParams({db::currentCompany(), forn});
    fornecedor_.Open();
    const QString situacao = tem ? h.FieldByName(S("SITUACAO")).AsString().trimmed() : QString();
    btnRecebimento->setVisible(situacao == QLatin1String("F") || situacao == QLatin1String("D"));
    SomaParcelas();
    atualizaEditores();
}

void TfrmPed_Compra::pgcPrincipalChange()
{
    if (!editandoPedido()) {
        carregaPedido();
        return;
    }
    if (pgcPrincipal->currentWidget() == tbsFinanceiro) {
        CalcVrTotalPed();
        AtualizaFinanceiro(dm_, financeiroAlterado_);
        SomaParcelas();
        atualizaEditores();
    }
}

void TfrmPed_Compra::voltaLista(const QString &status)
{
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(status);
    habilitaBotoes(false, false);
}

void TfrmPed_Compra::actNovoExecute()
{
    db::Dataset &h = dm_.adodtsPed_Compra;
    if (editandoPedido())
        return;
    // Buyers and terms registered meanwhile in other windows of the area (which do not
    // activate this one) are offered.
    preencheListas();
    if (!h.Active())
        PesquisaPedidos();
    ui::TfrmTempManut::actNovoExecute();
    if (h.State() != db::DatasetState::Insert)
        return;
    dm_.AbreItens(QVariant());
    dm_.AbreParcelas(0, QVariant(), true);
    fornecedor_.Close();
    financeiroAlterado_ = false;
    h.FieldByName(S("COD_EMP")).SetValue(db::currentCompany());
    h.FieldByName(S("DATA")).SetValue(db_.serverDateTime());
    h.FieldByName(S("SITUACAO")).SetValue(S("A"));
    h.FieldByName(S("RECEBTO_PARCIAL"))
        .SetValue(params_.recebtoParcialPadrao == QLatin1String("S") ? S("S") : S("N"));
    // The logged-in user's own active buyer row, when there is one.
    receipt::Tdm_compras2 *programa = receipt::dm_compras2();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    if (!programa) {
        dm2_.VerificaComprador(user.companyCode, user.userCode);
        programa = &dm2_;
    }
    if (!programa->adodtsVerifComprador.Active())
        programa->VerificaComprador(user.companyCode, user.userCode);
    if (!programa->adodtsVerifComprador.IsEmpty())
        h.FieldByName(S("COD_COMPRADOR"))
            .SetValue(programa->adodtsVerifComprador.FieldByName(S("COD_COMPRADOR")).Value());
    dbeCodForn->clear();
    dbePrevEntrega->clear();
    hdr_->setLocked(S("COD_COMPRADOR"), false);
    hdr_->setLocked(S("COD_CPG"), false);
    habilitaBotoes(true, true);
    atualizaEditores();
    SomaParcelas();
}

void TfrmPed_Compra::actAlterarExecute()
{
    db::Dataset &h = dm_.adodtsPed_Compra;
    if (!h.Active() || h.IsEmpty() || editandoPedido())
        return;
    if (modoReposicao_) {
        const QString texto = h.FieldByName(S("DESCR_SITUACAO")).AsString();
        if (texto == QLatin1String("PEDIDO TRANSMITIDO")) {
            MensagemSistema(S("Pedido já transmitido! Não é possível sua alteração!"), S("I"));
            return;
        }
        if (texto == S("DISPONÍVEL PARA TRANSMISSÃO")) {
            MensagemSistema(S("Pedido está diponível para transmissão! Não é possível sua "
                              "alteração!"),
                            S("I"));
            return;
        }
    }
    preencheListas();
    carregaPedido();
    const QString entrega = dbePrevEntrega->text();
    ui::TfrmTempManut::actAlterarExecute();
    if (h.State() != db::DatasetState::Edit)
        return;
    const QString situacao = h.FieldByName(S("SITUACAO")).AsString().trimmed();
    if (situacao != QLatin1String("A")) {
        MensagemSistema(situacao == QLatin1String("C")   ? S("Pedido cancelado, alteração não "
                                                             "permitida!")
                        : situacao == QLatin1String("N") ? S("Pedido em processo (EDI), "
                                                             "alteração não permitida!")
                                                         : S("Pedido aprovado ou finalizado, "
                                                             "alteração não permitida!"),
                        S("I"));
        actCancelarExecute();
        return;
    }
    financeiroAlterado_ = false;
    // An order of the requisition and quotation processes keeps its supplier, buyer, terms and
    // items.
    const bool processo = h.FieldByName(S("TIPO_GER_PD")).AsInteger() == 1;
    habilitaBotoes(!processo, true);
    hdr_->setLocked(S("COD_COMPRADOR"), processo);
    hdr_->setLocked(S("COD_CPG"), processo);
    atualizaEditores();
    dbePrevEntrega->setText(entrega);
}

void TfrmPed_Compra::actSalvarExecute()
{
    if (!editandoPedido())
        return;
    db::Dataset &h = dm_.adodtsPed_Compra;
    h.FieldByName(S("COD_FORN")).SetValue(dbeCodForn->text().trimmed().toInt());
    GravacaoPedido dados{dbePrevEntrega->text(), edtVendedor->text(), financeiroAlterado_,
                         modoReposicao_};
    const ResultadoGravacaoPedido r = GravaPedidoCompra(dm_, dados);
    financeiroAlterado_ = dados.financeiroAlterado;
    if (!r.gravado) {
        switch (r.campo) {
        case CampoPedido::Itens:
            actNovo_ItemExecute();
            break;
        case CampoPedido::PrevEntrega:
            dbePrevEntrega->setFocus();
            break;
        case CampoPedido::Fornecedor:
            dbeCodForn->setFocus();
            break;
        case CampoPedido::Condicao:
            dblckCPG->setFocus();
            break;
        case CampoPedido::Comprador:
            dblckComprador->setFocus();
            break;
        case CampoPedido::Nenhum:
            break;
        }
        atualizaEditores();
        return;
    }
    if (AposGravarPelaSugestao) {
        QList<int> produtos;
        QSqlQuery q = db_.exec(S("SELECT COD_PROD FROM CC_PED_ITEM WHERE COD_EMP = ? AND "
                                 "COD_PED = ?"),
                               {db::currentCompany(), r.pedido});
        while (q.next())
            produtos << q.value(0).toString().trimmed().toInt();
        AposGravarPelaSugestao(produtos);
        close();
        return;
    }
    PesquisaPedidos();
    h.Locate(S("COD_PED"), r.pedido);
    voltaLista(S("Gravado"));
    carregaPedido();
}

void TfrmPed_Compra::actCancelarExecute()
{
    if (editandoPedido()) {
        actCancelar_ItemExecute();
        actCancelar_ParcExecute();
        dm_.adodtsPed_Compra_Item.CancelUpdates();
        dm_.adodtsCC_Parcelas.CancelUpdates();
        ui::TfrmTempManut::actCancelarExecute();
        fornecedor_.Close();
    }
    financeiroAlterado_ = false;
    habilitaBotoes(false, false);
    carregaPedido();
    if (AbertoPelaSugestao)
        close();
}

void TfrmPed_Compra::FormClose()
{
    ui::TfrmTempManut::FormClose();
    AbertoPelaSugestao = false;
}

void TfrmPed_Compra::actExcluirExecute()
{
    db::Dataset &h = dm_.adodtsPed_Compra;
    if (editandoPedido() || !h.Active() || h.IsEmpty())
        return;
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    if (ExcluiPedidoCompra(dm_, db::currentCompany(), h.FieldByName(S("COD_PED")).AsInteger())) {
        PesquisaPedidos();
        voltaLista(S("Excluido"));
    } else {
        setStatus(S("Cancelado"));
    }
}

// --- Header entry.

QWidget *TfrmPed_Compra::btnHistFornClick()
{
    const QString codigo = dbeCodForn->text().trimmed();
    if (codigo.isEmpty() || codigo == S("0"))
        return nullptr;
    const db::Dataset &h = dm_.adodtsPed_Compra;
    const QDate data = h.Active() && !h.IsEmpty() ? db::toDate(h.FieldByName(S("DATA")).Value())
                                                  : db_.serverDateTime().date();
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.left = 10;
    modo.top = 30;
    auto *historico = qobject_cast<TfrmConsHistCompForn *>(
        ui::windowOpener().open(S("TfrmConsHistCompForn"), modo));
    if (historico)
        historico->AbreDoPedido(codigo.toInt(), data);
    return historico;
}

void TfrmPed_Compra::dbeCodFornExit()
{
    if (!editandoPedido())
        return;
    CarregaFornecedor(dbeCodForn->text().trimmed());
}

void TfrmPed_Compra::CarregaFornecedor(const QString &texto)
{
    db::Dataset &h = dm_.adodtsPed_Compra;
    const int empresa = db::currentCompany();
    int codigo = 0;
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        const auto fornecedor = EscolheFornecedor(db_, this, true);
        if (!fornecedor) {
            h.FieldByName(S("COD_FORN")).SetValue(0);
            return;
        }
        codigo = fornecedor->codigo;
    } else {
        codigo = texto.toInt();
    }
    fornecedor_.Close();
    fornecedor_.setSql(S("SELECT COD_FORN, FANTASIA, VENDEDOR, CPG FROM TFORNECEDOR WHERE COD_EMP "
                         "= ? AND COD_FORN = ? AND ATIVO = 'S'"));
    fornecedor_.setParams({empresa, codigo});
    fornecedor_.Open();
    if (fornecedor_.IsEmpty()) {
        MensagemSistema(S("Fornecedor não cadastrado!"), S("I"));
        mostraFornecedor();
        dbeCodForn->setFocus();
        return;
    }
    h.FieldByName(S("COD_FORN")).SetValue(codigo);
    dbeCodForn->setText(QString::number(codigo));
    if (fornecedor_.FieldByName(S("CPG")).IsNull())
        MensagemSistema(S("Fornecedor não possui condição de pagamento cadastrada!"), S("I"));
    else
        h.FieldByName(S("COD_CPG")).SetValue(fornecedor_.FieldByName(S("CPG")).Value());
    mostraFornecedor();
    hdr_->load();
    if (isVisible())
        dblckCPG->setFocus();
}

void TfrmPed_Compra::dblckCPGClick()
{
    if (!editandoPedido())
        return;
    db::Dataset &h = dm_.adodtsPed_Compra;
    const QDate entrega = DataDigitada(dbePrevEntrega->text());
    if (entrega.isValid())
        h.FieldByName(S("PREV_ENTREGA")).SetValue(QDateTime(entrega, {}));
    CalcVrTotalPed();
    GeraParcelas(dm_);
    financeiroAlterado_ = false;
    SomaParcelas();
    atualizaEditores();
}

void TfrmPed_Compra::CalcVrTotalPed()
{
    db::Dataset &i = dm_.adodtsPed_Compra_Item;
    if (!editandoPedido() || !i.Active())
        return;
    double total = 0;
    i.DisableControls();
    const db::Bookmark marca = i.GetBookmark();
    for (i.First(); !i.Eof(); i.Next())
        total += i.FieldByName(S("VR_TOTAL")).AsFloat();
    if (i.BookmarkValid(marca))
        i.GotoBookmark(marca);
    i.EnableControls();
    dm_.adodtsPed_Compra.FieldByName(S("VALOR")).SetValue(total);
    hdr_->load();
}

void TfrmPed_Compra::SomaParcelas()
{
    totalParcelas_ = purchasing::SomaParcelas(dm_.adodtsCC_Parcelas);
    lblValorTotalParc->setText(formatFloat(S("#,##0.00"), totalParcelas_));
}

report::Document TfrmPed_Compra::actImprimirExecute(bool preview)
{
    db::Dataset &h = dm_.adodtsPed_Compra;
    if (!h.Active() || h.IsEmpty())
        return {};
    if (editandoPedido()) {
        MensagemSistema(S("Salve o pedido de compra antes de imprimir!"), S("I"));
        return {};
    }
    try {
        report::Document d = ImprimePedidoCompra(db_, h.FieldByName(S("COD_EMP")).AsInteger(),
                                                 h.FieldByName(S("COD_PED")).AsInteger());
        if (preview)
            report::ShowPreview(d, S("Pedido de Compra"), this);
        return d;
    } catch (const Error &e) {
        const bool cancelado = e.message().startsWith(S("Não é possível fazer a impressão"));
        MensagemSistema(e.message(), cancelado ? S("I") : S("E"));
        return {};
    }
}

} // namespace tarvo::purchasing
