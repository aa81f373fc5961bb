#include "pricing/ui/frm_negociacao_rede.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/negociacao_rede.h"
#include "pricing/ui/consultas_modais.h"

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
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::pricing {

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString duasCasas(double valor)
{
    return formatFloat(QStringLiteral("0.00"), valor);
}

QString moeda(const QVariant &valor)
{
    return formatFloat(QStringLiteral("#,##0.00"), valor.toDouble());
}

// Only the negotiated value is typed in the product grid.
class SoVrVendaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const auto *model = qobject_cast<const db::DatasetModel *>(index.model());
        const db::Field *field = model ? model->fieldAt(index.column()) : nullptr;
        if (!field || field->FieldName().compare(QLatin1String("VR_VENDA"), Qt::CaseInsensitive))
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
};

QLineEdit *campoTexto(QWidget *parent, const char *nome, bool somenteLeitura, int largura)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(nome));
    edit->setReadOnly(somenteLeitura);
    if (largura > 0)
        edit->setFixedWidth(largura);
    return edit;
}

QPushButton *botao(QWidget *parent, const QString &texto, const char *nome)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(nome));
    return b;
}

QTableView *grade(QWidget *parent, const char *nome, db::Dataset &dados)
{
    auto *g = new QTableView(parent);
    g->setObjectName(QLatin1String(nome));
    g->setModel(new db::DatasetModel(&dados, g));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

QLabel *valorPainel(QWidget *parent, QFormLayout *form, const char *rotulo, const char *nome)
{
    auto *l = new QLabel(QStringLiteral("0,00"), parent);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    form->addRow(S(rotulo), l);
    return l;
}

} // namespace

TfrmNegociacaoRede::TfrmNegociacaoRede(QWidget *parent)
    : TfrmNegociacaoRede(db::TRyApplicationContext::ADOConnection(), db::currentCompany(), parent)
{
}

TfrmNegociacaoRede::TfrmNegociacaoRede(db::Database &db, int empresa, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsNegocRede(db), adodtsProdNegoc(db), adodtsCliNegoc(db),
      db_(db), empresa_(empresa)
{
    ui::registraInstanciaUnica(QStringLiteral("TfrmNegociacaoRede"), this);
    setObjectName(QStringLiteral("frmNegociacaoRede"));
    setWindowTitle(S(":: Preço Negociado por Rede ::"));
    PreparaCabecalhoRede(adodtsNegocRede);
    PreparaProdutosRede(adodtsProdNegoc);
    PreparaClientesRede(adodtsCliNegoc);
    setDataset(&adodtsNegocRede);
    setRoutine(sistemaNegociacaoRede(), kMenuNegociacaoRede, kItemNegociacaoRede);
    ckbSYSUniqueTable->setChecked(true);
    edtUniqueTable->setText(QStringLiteral("VD_NEGOCPRECO_REDE"));
    ckbSYSAbreDataSetFormShow->setChecked(false);
    rdbOpc1->setText(S("Código"));
    rdbOpc2->setText(S("Descrição"));
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    connect(rdbOpc1, &QRadioButton::clicked, this, [this] { rdbOpc1Click(); });
    connect(rdbOpc2, &QRadioButton::clicked, this, [this] { rdbOpc1Click(); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });
    edtTxtPesquisa->installEventFilter(this);
    buildDetail();
    buildAudit();
    rebindAction(actNovo, &TfrmNegociacaoRede::actNovoExecute);
    rebindAction(actAlterar, &TfrmNegociacaoRede::actAlterarExecute);
    rebindAction(actSalvar, &TfrmNegociacaoRede::actSalvarExecute);
    rebindAction(actCancelar, &TfrmNegociacaoRede::actCancelarExecute);
    rebindAction(actExcluir, &TfrmNegociacaoRede::actExcluirExecute);
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (browseMode() && pgcPrincipal->currentWidget() != tbsPesquisa)
            ui::guarded([this] {
                mostraCabecalho();
                HabilitaBotoesProduto(true);
                HabilitaEdicaoRede(false);
            });
    });
    HabilitaEdicaoRede(false);
}

TfrmNegociacaoRede::~TfrmNegociacaoRede()
{
    setDataset(nullptr);
    ui::retiraInstanciaUnica(QStringLiteral("TfrmNegociacaoRede"), this);
}

void TfrmNegociacaoRede::buildDetail()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *linhaRede = new QHBoxLayout;
    auto *lblRede = new QLabel(S("Rede"), tbsDetalhe);
    dblckDescRede = new QComboBox(tbsDetalhe);
    dblckDescRede->setObjectName(QStringLiteral("dblckDescRede"));
    dblckDescRede->setMinimumWidth(360);
    lblRede->setBuddy(dblckDescRede);
    linhaRede->addWidget(lblRede);
    linhaRede->addWidget(dblckDescRede);
    linhaRede->addStretch();
    layout->addLayout(linhaRede);
    connect(dblckDescRede, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckDescRedeClick(); }); });

    // Products.
    auto *grbProd = new QGroupBox(S("Produtos"), tbsDetalhe);
    grbProd->setObjectName(QStringLiteral("grbProdutos"));
    auto *prod = new QVBoxLayout(grbProd);
    auto *entrada = new QHBoxLayout;
    const auto rotulo = [](QWidget *parent, QHBoxLayout *linha, const char *texto, QWidget *campo) {
        auto *l = new QLabel(S(texto), parent);
        l->setBuddy(campo);
        linha->addWidget(l);
        linha->addWidget(campo);
    };
    edtCodProd = campoTexto(grbProd, "edtCodProd", false, 70);
    btnPesqProd = new QToolButton(grbProd);
    btnPesqProd->setObjectName(QStringLiteral("btnPesqProd"));
    btnPesqProd->setText(QStringLiteral("..."));
    btnPesqProd->setToolTip(S("Pesquisar produto"));
    edtDescProd = campoTexto(grbProd, "edtDescProd", true, 0);
    edtUnid = campoTexto(grbProd, "edtUnid", true, 50);
    edtVrCompra = campoTexto(grbProd, "edtVrCompra", true, 80);
    edtVrVenda = campoTexto(grbProd, "edtVrVenda", false, 80);
    edtLucro = campoTexto(grbProd, "edtLucro", true, 70);
    for (QLineEdit *e : {edtVrCompra, edtVrVenda, edtLucro})
        e->setAlignment(Qt::AlignRight);
    rotulo(grbProd, entrada, "Cód.Prod.", edtCodProd);
    entrada->addWidget(btnPesqProd);
    rotulo(grbProd, entrada, "Descrição", edtDescProd);
    rotulo(grbProd, entrada, "Unid.", edtUnid);
    // The prices and the buttons on a second line, so that the group fits a clerk's screen.
    auto *precos = new QHBoxLayout;
    rotulo(grbProd, precos, "Vr. Compra", edtVrCompra);
    rotulo(grbProd, precos, "Vr. Venda", edtVrVenda);
    rotulo(grbProd, precos, "Lucro", edtLucro);
    precos->addStretch(1);
    btnAdicionarProd = botao(grbProd, S("Adicionar"), "btnAdicionarProd");
    btnEditarProd = botao(grbProd, S("Editar"), "btnEditarProd");
    btnCancelarProd = botao(grbProd, S("Cancelar"), "btnCancelarProd");
    btnRemoverProd = botao(grbProd, S("Remover"), "btnRemoverProd");
    for (QPushButton *b : {btnAdicionarProd, btnEditarProd, btnCancelarProd, btnRemoverProd})
        precos->addWidget(b);
    prod->addLayout(entrada);
    prod->addLayout(precos);
    auto *linhaGradeProd = new QHBoxLayout;
    wwdbgdProdNegoc = grade(grbProd, "wwdbgdProdNegoc", adodtsProdNegoc);
    wwdbgdProdNegoc->setItemDelegate(new SoVrVendaDelegate(wwdbgdProdNegoc));
    linhaGradeProd->addWidget(wwdbgdProdNegoc, 1);
    auto *pnlProd = new QGroupBox(S("Dados do produto (últimos 30 dias)"), grbProd);
    pnlProd->setObjectName(QStringLiteral("grbDadosProduto"));
    auto *formProd = new QFormLayout(pnlProd);
    // The figures packed close, so that the window fits a clerk's screen.
    formProd->setVerticalSpacing(2);
    lblVrVendaProd = valorPainel(pnlProd, formProd, "Valor Total Venda (R$)", "lblVrVendaProd");
    lblRentProd = valorPainel(pnlProd, formProd, "Rentabilidade (%)", "lblRentProd");
    lblVrCustoProd = valorPainel(pnlProd, formProd, "Valor Total Custo (R$)", "lblVrCustoProd");
    lblMediaQtdPed = valorPainel(pnlProd, formProd, "Qtd. em Pedidos (média)", "lblMediaQtdPed");
    linhaGradeProd->addWidget(pnlProd);
    prod->addLayout(linhaGradeProd);
    layout->addWidget(grbProd, 1);

    // Customers.
    auto *grbCli = new QGroupBox(S("Clientes"), tbsDetalhe);
    grbCli->setObjectName(QStringLiteral("grbClientes"));
    auto *cli = new QVBoxLayout(grbCli);
    auto *entradaCli = new QHBoxLayout;
    edtCodCli = campoTexto(grbCli, "edtCodCli", false, 70);
    btnPesqCli = new QToolButton(grbCli);
    btnPesqCli->setObjectName(QStringLiteral("btnPesqCli"));
    btnPesqCli->setText(QStringLiteral("..."));
    btnPesqCli->setToolTip(S("Pesquisar cliente"));
    edtRazaoSocial = campoTexto(grbCli, "edtRazaoSocial", true, 0);
    rotulo(grbCli, entradaCli, "Cliente", edtCodCli);
    entradaCli->addWidget(btnPesqCli);
    rotulo(grbCli, entradaCli, "Razão Social", edtRazaoSocial);
    btnAdicionarCli = botao(grbCli, S("Adicionar"), "btnAdicionarCli");
    btnRemoverCli = botao(grbCli, S("Remover"), "btnRemoverCli");
    entradaCli->addWidget(btnAdicionarCli);
    entradaCli->addWidget(btnRemoverCli);
    cli->addLayout(entradaCli);
    auto *linhaGradeCli = new QHBoxLayout;
    wwdbgdCliNegoc = grade(grbCli, "wwdbgdCliNegoc", adodtsCliNegoc);
    linhaGradeCli->addWidget(wwdbgdCliNegoc, 1);
    auto *pnlCli = new QGroupBox(S("Dados do cliente (últimos 30 dias)"), grbCli);
    pnlCli->setObjectName(QStringLiteral("grbDadosCliente"));
    auto *formCli = new QFormLayout(pnlCli);
    formCli->setVerticalSpacing(2);
    lblTotFaturado = valorPainel(pnlCli, formCli, "Total Faturado (R$)", "lblTotFaturado");
    lblTicketMedio = valorPainel(pnlCli, formCli, "Ticket médio (R$)", "lblTicketMedio");
    lblMargemLucro = valorPainel(pnlCli, formCli, "Margem Lucro (%)", "lblMargemLucro");
    lblVrAber = valorPainel(pnlCli, formCli, "Valor em Aberto (R$)", "lblVrAber");
    lblVrVenc = valorPainel(pnlCli, formCli, "Valor Vencido (R$)", "lblVrVenc");
    linhaGradeCli->addWidget(pnlCli);
    cli->addLayout(linhaGradeCli);
    layout->addWidget(grbCli, 1);

    const auto guardado = [this](void (TfrmNegociacaoRede::*h)()) {
        return [this, h] { ui::guarded([this, h] { (this->*h)(); }); };
    };
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            guardado(&TfrmNegociacaoRede::edtCodProdExit));
    connect(edtVrVenda, &QLineEdit::editingFinished, this,
            guardado(&TfrmNegociacaoRede::edtVrVendaExit));
    connect(btnPesqProd, &QToolButton::clicked, this,
            guardado(&TfrmNegociacaoRede::btnPesqProdClick));
    connect(btnAdicionarProd, &QPushButton::clicked, this,
            guardado(&TfrmNegociacaoRede::btnAdicionarProdClick));
    connect(btnEditarProd, &QPushButton::clicked, this,
            guardado(&TfrmNegociacaoRede::actEditarProdExecute));
    connect(btnCancelarProd, &QPushButton::clicked, this,
            guardado(&TfrmNegociacaoRede::actCancelarProdExecute));
    connect(btnRemoverProd, &QPushButton::clicked, this,
            guardado(&TfrmNegociacaoRede::btnRemoverProdClick));
    connect(edtCodCli, &QLineEdit::editingFinished, this,
            guardado(&TfrmNegociacaoRede::edtCodCliExit));
    connect(btnPesqCli, &QToolButton::clicked, this,
            guardado(&TfrmNegociacaoRede::btnPesqCliClick));
    connect(btnAdicionarCli, &QPushButton::clicked, this,
            guardado(&TfrmNegociacaoRede::btnAdicionarCliClick));
    connect(btnRemoverCli, &QPushButton::clicked, this,
            guardado(&TfrmNegociacaoRede::btnRemoverCliClick));
    auto *modeloProd = static_cast<db::DatasetModel *>(wwdbgdProdNegoc->model());
    connect(modeloProd, &db::DatasetModel::currentRowChanged, this,
            guardado(&TfrmNegociacaoRede::wwdbgdProdNegocCellChanged));
    connect(modeloProd, &db::DatasetModel::editFailed, this, [](const QString &mensagem) {
        MensagemSistema(S("Erro ao salvar produto! Msg.Original: ") + mensagem,
                        QStringLiteral("E"));
    });
    connect(static_cast<db::DatasetModel *>(wwdbgdCliNegoc->model()),
            &db::DatasetModel::currentRowChanged, this,
            guardado(&TfrmNegociacaoRede::wwdbgdCliNegocCellChanged));
    // "Lucro" is shown after "Vr. Venda" (a calculated field comes after the query's columns).
    connect(modeloProd, &QAbstractItemModel::modelReset, this, [this, modeloProd] {
        const int lucro = modeloProd->columnOf(QStringLiteral("LUCRO"));
        const int venda = modeloProd->columnOf(QStringLiteral("VR_VENDA"));
        QHeaderView *h = wwdbgdProdNegoc->horizontalHeader();
        if (lucro >= 0 && venda >= 0)
            h->moveSection(h->visualIndex(lucro), h->visualIndex(venda) + 1);
    });
    // The grid's cursor moves the dataset.
    for (QTableView *g : {wwdbgdProdNegoc, wwdbgdCliNegoc})
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [g](const QModelIndex &atual) {
                    if (atual.isValid())
                        static_cast<db::DatasetModel *>(g->model())->setCurrentRow(atual.row());
                });
    for (QWidget *w : {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(edtCodCli),
                       static_cast<QWidget *>(edtVrVenda)})
        w->installEventFilter(this);
}

void TfrmNegociacaoRede::buildAudit()
{
    tbsAuditoria = new QWidget(pgcPrincipal);
    tbsAuditoria->setObjectName(QStringLiteral("tbsAuditoria"));
    pgcPrincipal->addTab(tbsAuditoria, S("...&Auditoria..."));
    auto *layout = new QVBoxLayout(tbsAuditoria);
    const auto caixa = [this, layout](const char *titulo, const char *nomeUsuario,
                                      const char *nomeData, QLineEdit *&usuario, QLineEdit *&data) {
        auto *g = new QGroupBox(S(titulo), tbsAuditoria);
        auto *form = new QFormLayout(g);
        usuario = campoTexto(g, nomeUsuario, true, 360);
        data = campoTexto(g, nomeData, true, 160);
        form->addRow(S("Usuário"), usuario);
        form->addRow(S("Data/Hora"), data);
        layout->addWidget(g);
    };
    caixa("Cadastro", "edtUsuarioCad", "edtDataHoraCad", edtUsuarioCad, edtDataHoraCad);
    caixa("Alteração", "edtUsuarioAlt", "edtDataHoraAlt", edtUsuarioAlt, edtDataHoraAlt);
    layout->addStretch();
}

// --- State.

bool TfrmNegociacaoRede::editando() const
{
    const db::DatasetState s = adodtsNegocRede.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

int TfrmNegociacaoRede::rede() const
{
    if (!adodtsNegocRede.Active() || (adodtsNegocRede.IsEmpty() && !editando()))
        return 0;
    return adodtsNegocRede.FieldByName(QStringLiteral("COD_REDE")).AsInteger();
}

void TfrmNegociacaoRede::abreRedes()
{
    dblckDescRede->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT CODIGO, DESCRICAO FROM TREDES WHERE COD_EMP = ?"
                                          " ORDER BY DESCRICAO") +
                               db::textCollationClause(db_.engine()),
                           {empresa_});
    while (q.next())
        dblckDescRede->addItem(q.value(1).toString(), q.value(0).toInt());
    dblckDescRede->setCurrentIndex(-1);
}

void TfrmNegociacaoRede::pesquisa(bool filtrado)
{
    const int filtro = !filtrado ? 0 : rdbOpc1->isChecked() ? 1 : 2;
    PesquisaNegociacoesRede(adodtsNegocRede, empresa_, filtro, edtTxtPesquisa->text(),
                            ckbPorSemelhanca->isChecked());
    dbGridMain->resizeColumnsToContents();
    const int descricao = model()->columnOf(QStringLiteral("DESCRICAO"));
    if (descricao >= 0)
        dbGridMain->setColumnWidth(descricao, std::max(dbGridMain->columnWidth(descricao), 360));
}

void TfrmNegociacaoRede::Pesquisar()
{
    pesquisa(!ckbTodosRegistros->isChecked());
    mostraCabecalho();
}

void TfrmNegociacaoRede::mostraAuditoria()
{
    const bool ha = adodtsNegocRede.Active() && (!adodtsNegocRede.IsEmpty() || editando());
    const auto texto = [&](const char *nome) {
        return ha ? adodtsNegocRede.FieldByName(QLatin1String(nome)).AsString() : QString();
    };
    const auto quando = [&](const char *nome) {
        if (!ha)
            return QString();
        const QDateTime d = adodtsNegocRede.FieldByName(QLatin1String(nome)).AsDateTime();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
    };
    edtUsuarioCad->setText(texto("USUARIO_CAD"));
    edtDataHoraCad->setText(quando("DATAHORA_CAD"));
    edtUsuarioAlt->setText(texto("USUARIO_ALT"));
    edtDataHoraAlt->setText(quando("DATAHORA_ALT"));
}

void TfrmNegociacaoRede::mostraCabecalho()
{
    const int r = rede();
    dblckDescRede->setCurrentIndex(r > 0 ? dblckDescRede->findData(r) : -1);
    mostraAuditoria();
    CarregaItensRede();
}

void TfrmNegociacaoRede::CarregaItensRede()
{
    pricing::CarregaItensRede(adodtsProdNegoc, adodtsCliNegoc, empresa_, rede());
    for (QTableView *g : {wwdbgdProdNegoc, wwdbgdCliNegoc})
        g->resizeColumnsToContents();
    wwdbgdProdNegocCellChanged();
    wwdbgdCliNegocCellChanged();
}

void TfrmNegociacaoRede::LimpaCampos(const QString &area)
{
    if (area == QLatin1String("Produto")) {
        for (QLineEdit *e : {edtCodProd, edtDescProd, edtUnid, edtVrCompra, edtVrVenda, edtLucro})
            e->clear();
    } else {
        edtCodCli->clear();
        edtRazaoSocial->clear();
    }
}

void TfrmNegociacaoRede::HabilitaEdicaoRede(bool on)
{
    // The network is the negotiation's key: chosen when it is created, never changed after.
    dblckDescRede->setEnabled(on && adodtsNegocRede.State() == db::DatasetState::Insert);
    edtVrVenda->setReadOnly(!on);
    for (QWidget *w :
         {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(btnPesqProd),
          static_cast<QWidget *>(edtCodCli), static_cast<QWidget *>(btnPesqCli),
          static_cast<QWidget *>(btnAdicionarCli), static_cast<QWidget *>(btnRemoverCli)})
        w->setEnabled(on);
    wwdbgdProdNegoc->setEditTriggers(on ? QAbstractItemView::DoubleClicked |
                                              QAbstractItemView::EditKeyPressed |
                                              QAbstractItemView::AnyKeyPressed
                                        : QAbstractItemView::NoEditTriggers);
}

void TfrmNegociacaoRede::HabilitaBotoesProduto(bool livre)
{
    btnAdicionarProd->setEnabled(livre);
    btnRemoverProd->setEnabled(livre);
    btnCancelarProd->setEnabled(!livre);
    btnEditarProd->setEnabled(livre || editandoProduto_);
}

// --- Form.

void TfrmNegociacaoRede::FormShow()
{
    TfrmTempManut::FormShow();
    HabilitaBotoesProduto(true);
    edtTxtPesquisa->setFocus();
    abreRedes();
    pesquisa(false);
    mostraCabecalho();
    LimpaCampos(QStringLiteral("Produto"));
    LimpaCampos(QStringLiteral("Cliente"));
    HabilitaEdicaoRede(false);
}

void TfrmNegociacaoRede::FormClose()
{
    TfrmTempManut::FormClose();
    for (db::Dataset *d : {&adodtsProdNegoc, &adodtsCliNegoc, &adodtsNegocRede}) {
        if (d->Active() && d->State() != db::DatasetState::Browse)
            d->Cancel();
        d->Close();
    }
}

void TfrmNegociacaoRede::ckbTodosRegistrosClick()
{
    TfrmTempManut::ckbTodosRegistrosClick();
    if (ckbTodosRegistros->isChecked()) {
        pesquisa(false);
        mostraCabecalho();
    }
}

void TfrmNegociacaoRede::rdbOpc1Click()
{
    if (!ckbTodosRegistros->isChecked())
        edtTxtPesquisa->setFocus();
}

void TfrmNegociacaoRede::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (!editando())
        return;
    adodtsNegocRede.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa_);
    LimpaCampos(QStringLiteral("Produto"));
    LimpaCampos(QStringLiteral("Cliente"));
    mostraCabecalho();
    HabilitaBotoesProduto(true);
    HabilitaEdicaoRede(true);
    dblckDescRede->setFocus();
}

void TfrmNegociacaoRede::dblckDescRedeClick()
{
    if (adodtsNegocRede.State() != db::DatasetState::Insert || dblckDescRede->currentIndex() < 0)
        return;
    const int escolhida = dblckDescRede->currentData().toInt();
    adodtsNegocRede.FieldByName(QStringLiteral("COD_REDE")).SetValue(escolhida);
    AdicionaClientesDaRede(escolhida);
}

void TfrmNegociacaoRede::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    if (!editando())
        return;
    mostraCabecalho();
    HabilitaBotoesProduto(true);
    HabilitaEdicaoRede(true);
}

void TfrmNegociacaoRede::actSalvarExecute()
{
    if (!editando())
        return;
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    dblckDescRede->setFocus();
    if (editandoProduto_)
        actEditarProdExecute();
    if (editandoProduto_)
        return;
    if (adodtsCliNegoc.Active())
        adodtsCliNegoc.First();
    const bool inserindo = adodtsNegocRede.State() == db::DatasetState::Insert;
    RecusaRede recusa =
        ValidaNegociacaoRede(db_, empresa_, rede(), inserindo, adodtsProdNegoc, adodtsCliNegoc);
    if (!recusa.recusado())
        recusa = VerificaPrecoClienteAvulso(db_, empresa_, adodtsProdNegoc, adodtsCliNegoc,
                                            inserindo ? S("inserir") : S("editar"));
    if (recusa.recusado()) {
        MensagemSistema(recusa.mensagem, QStringLiteral("I"));
        if (recusa.campo == CampoRede::Rede)
            dblckDescRede->setFocus();
        else if (recusa.campo == CampoRede::Produto)
            edtCodProd->setFocus();
        else if (recusa.campo == CampoRede::Cliente)
            edtCodCli->setFocus();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int salva = rede();
    try {
        GravaNegociacaoRede(db_, {adodtsNegocRede, adodtsProdNegoc, adodtsCliNegoc, empresa_,
                                  user.userCode, user.name});
    } catch (const std::exception &e) {
        // Everything stays in the window, so that Salvar can run again.
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    dbGridMain->setEnabled(true);
    SetBrowseMode(true);
    setStatus(QStringLiteral("Gravado"));
    edtTxtPesquisa->clear();
    pesquisa(false);
    adodtsNegocRede.Locate(QStringLiteral("COD_EMP;COD_REDE"), {empresa_, salva});
    mostraCabecalho();
    LimpaCampos(QStringLiteral("Produto"));
    LimpaCampos(QStringLiteral("Cliente"));
    HabilitaBotoesProduto(true);
    HabilitaEdicaoRede(false);
}

void TfrmNegociacaoRede::actCancelarExecute()
{
    if (!editando())
        return;
    for (db::Dataset *d : {&adodtsProdNegoc, &adodtsCliNegoc}) {
        if (!d->Active())
            continue;
        if (d->State() != db::DatasetState::Browse)
            d->Cancel();
        d->CancelUpdates();
    }
    editandoProduto_ = false;
    btnEditarProd->setText(S("Editar"));
    TfrmTempManut::actCancelarExecute();
    LimpaCampos(QStringLiteral("Produto"));
    LimpaCampos(QStringLiteral("Cliente"));
    mostraCabecalho();
    HabilitaBotoesProduto(true);
    HabilitaEdicaoRede(false);
}

void TfrmNegociacaoRede::actExcluirExecute()
{
    if (editando() || !adodtsNegocRede.Active() || adodtsNegocRede.IsEmpty())
        return;
    // Asked before anything is written: no transaction waits on the user.
    setStatus(QStringLiteral("Excluir"));
    if (!ConfirmacaoSistema(S("Deseja realmente excluir este registro?"), QStringLiteral("S"))) {
        setStatus(QStringLiteral("Cancelado"));
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        ExcluiNegociacaoRede(db_, empresa_, user.userCode, user.name, rede());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        setStatus(QStringLiteral("Cancelado"));
        return;
    }
    setStatus(QStringLiteral("Excluido"));
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    pesquisa(!ckbTodosRegistros->isChecked() && !edtTxtPesquisa->text().isEmpty());
    mostraCabecalho();
}

// --- Products.

void TfrmNegociacaoRede::edtCodProdExit()
{
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty() || !editando())
        return;
    const std::optional<ProdutoRede> p = BuscaProdutoRede(db_, empresa_, codigo.toInt());
    if (!p) {
        MensagemSistema(S("Produto não cadastrado!"), QStringLiteral("I"));
        LimpaCampos(QStringLiteral("Produto"));
        edtCodProd->setFocus();
        return;
    }
    edtCodProd->setText(QString::number(p->codigo));
    edtDescProd->setText(p->descricao);
    edtUnid->setText(p->unid);
    edtVrCompra->setText(duasCasas(p->vrCompra));
    edtVrVenda->setText(duasCasas(p->vrVenda));
    edtLucro->setText(p->lucro ? duasCasas(*p->lucro) : QString());
    btnAdicionarProd->setFocus();
}

void TfrmNegociacaoRede::btnPesqProdClick()
{
    if (!editando())
        return;
    std::optional<int> escolhido;
    if (pesquisaProduto) {
        escolhido = pesquisaProduto();
    } else if (const int codigo = ConsultaProdutoModal(); codigo >= 1) {
        escolhido = codigo;
    }
    LimpaCampos(QStringLiteral("Produto"));
    if (!escolhido || *escolhido < 1)
        return;
    edtCodProd->setText(QString::number(*escolhido));
    edtCodProdExit();
}

void TfrmNegociacaoRede::edtVrVendaExit()
{
    if (edtVrVenda->text().trimmed().isEmpty())
        return;
    const double venda = TextoParaValor(edtVrVenda->text());
    const double compra = TextoParaValor(edtVrCompra->text());
    edtVrVenda->setText(duasCasas(venda));
    if (venda > 0) {
        const std::optional<double> lucro = CalculaLucroRede(compra, venda);
        edtLucro->setText(lucro ? duasCasas(*lucro) : QString());
    }
}

bool TfrmNegociacaoRede::itemJaInserido(int codigo, bool cliente)
{
    db::Dataset &d = cliente ? adodtsCliNegoc : adodtsProdNegoc;
    const QString campo = cliente ? QStringLiteral("COD_CLI") : QStringLiteral("COD_PROD");
    if (!d.Active() || d.Lookup(campo, {codigo}, campo).isNull())
        return false;
    MensagemSistema(cliente ? S("Cliente já inserido!") : S("Produto já inserido!"),
                    QStringLiteral("I"));
    LimpaCampos(cliente ? QStringLiteral("Cliente") : QStringLiteral("Produto"));
    return true;
}

void TfrmNegociacaoRede::btnAdicionarProdClick()
{
    if (!editando())
        return;
    HabilitaBotoesProduto(true);
    if (edtCodProd->text().trimmed().isEmpty() || edtDescProd->text().trimmed().isEmpty()) {
        MensagemSistema(S("Informe o produto!"), QStringLiteral("I"));
        edtCodProd->setFocus();
        return;
    }
    ProdutoRede p;
    p.codigo = edtCodProd->text().trimmed().toInt();
    if (itemJaInserido(p.codigo, false))
        return;
    p.descricao = edtDescProd->text();
    p.unid = edtUnid->text();
    p.vrCompra = TextoParaValor(edtVrCompra->text());
    p.vrVenda = edtVrVenda->text().trimmed().isEmpty() ? 0.0 : TextoParaValor(edtVrVenda->text());
    try {
        AdicionaProdutoRede(db_, adodtsProdNegoc, empresa_, p);
    } catch (const std::exception &e) {
        MensagemSistema(S("Erro ao adicionar o produto! Msg.Original: ") + errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    wwdbgdProdNegoc->resizeColumnsToContents();
    LimpaCampos(QStringLiteral("Produto"));
    edtCodProd->setFocus();
}

void TfrmNegociacaoRede::fimEdicaoProduto()
{
    editandoProduto_ = false;
    btnEditarProd->setText(S("Editar"));
    HabilitaBotoesProduto(true);
}

void TfrmNegociacaoRede::actEditarProdExecute()
{
    if (!editando() || !adodtsProdNegoc.Active() || adodtsProdNegoc.IsEmpty())
        return;
    if (!editandoProduto_) {
        adodtsProdNegoc.Edit();
        editandoProduto_ = true;
        btnEditarProd->setText(S("Salvar"));
        HabilitaBotoesProduto(false);
        auto *modelo = static_cast<db::DatasetModel *>(wwdbgdProdNegoc->model());
        const QModelIndex celula =
            modelo->index(modelo->currentRow(), modelo->columnOf(QStringLiteral("VR_VENDA")));
        wwdbgdProdNegoc->setCurrentIndex(celula);
        wwdbgdProdNegoc->edit(celula);
        return;
    }
    try {
        if (adodtsProdNegoc.State() != db::DatasetState::Browse)
            adodtsProdNegoc.Post();
    } catch (const std::exception &e) {
        MensagemSistema(S("Erro ao salvar produto! Msg.Original: ") + errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    fimEdicaoProduto();
}

void TfrmNegociacaoRede::actCancelarProdExecute()
{
    if (adodtsProdNegoc.Active() && adodtsProdNegoc.State() != db::DatasetState::Browse)
        adodtsProdNegoc.Cancel();
    fimEdicaoProduto();
}

void TfrmNegociacaoRede::btnRemoverProdClick()
{
    if (!editando())
        return;
    LimpaCampos(QStringLiteral("Produto"));
    if (!adodtsProdNegoc.Active() || adodtsProdNegoc.IsEmpty())
        return;
    const QString descricao = adodtsProdNegoc.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    if (!ConfirmacaoSistema(S("Deseja realmente excluir o produto ") + descricao +
                                S(" da Negociação de Preços por rede?"),
                            QStringLiteral("N")))
        return;
    // Only the cache: the save removes the customers' network prices of the product.
    adodtsProdNegoc.Delete();
    wwdbgdProdNegocCellChanged();
}

void TfrmNegociacaoRede::wwdbgdProdNegocCellChanged()
{
    QVariant venda, rent, custo, media;
    if (adodtsProdNegoc.Active() && !adodtsProdNegoc.IsEmpty()) {
        const db::RowSet r = SP_ERP_INFOPROD_NEGOCREDE(
            db_, empresa_, adodtsProdNegoc.FieldByName(QStringLiteral("COD_PROD")).AsInteger());
        venda = r.value(0, QStringLiteral("VR_VENDA"));
        rent = r.value(0, QStringLiteral("RENT"));
        custo = r.value(0, QStringLiteral("VR_CUSTO"));
        media = r.value(0, QStringLiteral("MEDIA_QTD_PED"));
    }
    lblVrVendaProd->setText(moeda(venda));
    lblRentProd->setText(moeda(rent));
    lblVrCustoProd->setText(moeda(custo));
    lblMediaQtdPed->setText(formatFloat(QStringLiteral("#,##0.000"), media.toDouble()));
}

// --- Customers.

void TfrmNegociacaoRede::edtCodCliExit()
{
    const QString codigo = edtCodCli->text().trimmed();
    if (codigo.isEmpty() || !editando())
        return;
    const std::optional<ClienteRede> c = BuscaClienteRede(db_, empresa_, codigo.toInt());
    if (!c) {
        MensagemSistema(S("Cliente não encontrado!"), QStringLiteral("I"));
        LimpaCampos(QStringLiteral("Cliente"));
        edtCodCli->setFocus();
        return;
    }
    edtCodCli->setText(QString::number(c->codigo));
    edtRazaoSocial->setText(c->razaoSocial);
    btnAdicionarCli->setFocus();
}

void TfrmNegociacaoRede::btnPesqCliClick()
{
    if (!editando())
        return;
    std::optional<int> escolhido;
    if (pesquisaCliente) {
        escolhido = pesquisaCliente();
    } else if (const int codigo = ConsultaClienteModal(this); codigo > 0) {
        escolhido = codigo;
    }
    LimpaCampos(QStringLiteral("Cliente"));
    if (!escolhido || *escolhido < 1)
        return;
    if (const std::optional<ClienteRede> c = BuscaClienteRede(db_, empresa_, *escolhido)) {
        edtCodCli->setText(QString::number(c->codigo));
        edtRazaoSocial->setText(c->razaoSocial);
    }
}

bool TfrmNegociacaoRede::verificaRedeCliente(int cliente)
{
    const QString outra = OutraRedeDoCliente(db_, empresa_, cliente, rede());
    if (outra.isEmpty())
        return true;
    if (ConfirmacaoSistema(S("Cliente já possui uma rede vinculada a seu cadastro: \n* ") + outra +
                               S("\nDeseja substituir o vínculo?"),
                           QStringLiteral("N")))
        return true;
    LimpaCampos(QStringLiteral("Cliente"));
    return false;
}

bool TfrmNegociacaoRede::adicionaCliente(int cliente)
{
    if (itemJaInserido(cliente, true) || !verificaRedeCliente(cliente))
        return false;
    try {
        AdicionaClienteRede(db_, adodtsCliNegoc, empresa_, cliente);
    } catch (const std::exception &e) {
        MensagemSistema(S("Erro ao adicionar o cliente! Msg.Original: ") + errorMessage(e),
                        QStringLiteral("E"));
        return false;
    }
    wwdbgdCliNegoc->resizeColumnsToContents();
    return true;
}

void TfrmNegociacaoRede::btnAdicionarCliClick()
{
    if (!editando())
        return;
    if (edtCodCli->text().trimmed().isEmpty() || edtRazaoSocial->text().trimmed().isEmpty()) {
        MensagemSistema(S("Informe o cliente!"), QStringLiteral("I"));
        edtCodCli->setFocus();
        return;
    }
    if (!adicionaCliente(edtCodCli->text().trimmed().toInt()))
        return;
    LimpaCampos(QStringLiteral("Cliente"));
    edtCodCli->setFocus();
}

void TfrmNegociacaoRede::AdicionaClientesDaRede(int redeEscolhida)
{
    const QList<ClienteDaRede> clientes = ClientesDaRede(db_, empresa_, redeEscolhida);
    if (clientes.isEmpty())
        return;
    QString texto = S("A rede selecionada possui um ou mais clientes vinculados a ela. \n"
                      " Clientes: \n");
    for (const ClienteDaRede &c : clientes)
        texto += QStringLiteral("    * ") + c.texto + QLatin1Char('\n');
    texto += S("\nDeseja adicionar esses clientes automaticamente?");
    if (!ConfirmacaoSistema(texto, QStringLiteral("S"))) {
        LimpaCampos(QStringLiteral("Cliente"));
        dblckDescRede->setFocus();
        return;
    }
    // As if each code were typed, left and added.
    for (const ClienteDaRede &c : clientes) {
        edtCodCli->setText(QString::number(c.codigo));
        edtCodCliExit();
        btnAdicionarCliClick();
    }
}

void TfrmNegociacaoRede::btnRemoverCliClick()
{
    if (!editando())
        return;
    LimpaCampos(QStringLiteral("Cliente"));
    if (!adodtsCliNegoc.Active() || adodtsCliNegoc.IsEmpty())
        return;
    const QString nome = adodtsCliNegoc.FieldByName(QStringLiteral("NOME_FANTASIA")).AsString();
    if (!ConfirmacaoSistema(S("Deseja realmente excluir o cliente ") + nome +
                                S(" da Negociação de Preços por rede?"),
                            QStringLiteral("N")))
        return;
    adodtsCliNegoc.Delete();
    wwdbgdCliNegocCellChanged();
}

void TfrmNegociacaoRede::wwdbgdCliNegocCellChanged()
{
    db::RowSet r;
    if (adodtsCliNegoc.Active() && !adodtsCliNegoc.IsEmpty())
        r = SP_ERP_INFOCLI_NEGOCREDE(
            db_, empresa_, adodtsCliNegoc.FieldByName(QStringLiteral("COD_CLI")).AsInteger());
    // Without a customer the figures show empty.
    const auto mostra = [&r](QLabel *rotulo, const char *coluna) {
        rotulo->setText(
            moeda(r.isEmpty() ? QVariant() : r.value(0, QString::fromLatin1(coluna))));
    };
    mostra(lblTotFaturado, "TOT_FATURADO");
    mostra(lblTicketMedio, "TICKET_MEDIO");
    mostra(lblMargemLucro, "MARGEM_LUCRO");
    mostra(lblVrAber, "VR_ABER");
    mostra(lblVrVenc, "VR_VENC");
}

// --- Keys.

bool TfrmNegociacaoRede::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool caractere = !text.isEmpty() && text.at(0).isPrint();
        const QChar c = caractere ? text.at(0) : QChar();
        if (watched == edtCodProd || watched == edtCodCli) {
            // Codes: digits only, and nothing while browsing.
            if ((caractere || key->key() == Qt::Key_Backspace) && !editando())
                return true;
            if (caractere && !c.isDigit())
                return true;
        } else if (watched == edtVrVenda) {
            if (caractere && !c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.'))
                return true;
        } else if (watched == edtTxtPesquisa && rdbOpc1->isChecked()) {
            if (caractere && !c.isDigit())
                return true;
        }
    }
    return TfrmTempManut::eventFilter(watched, event);
}

} // namespace tarvo::pricing
