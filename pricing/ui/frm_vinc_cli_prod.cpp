#include "pricing/ui/frm_vinc_cli_prod.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/ui/consultas_modais.h"
#include "pricing/ui/larguras_grade.h"
#include "pricing/vinculo_cliente_produto.h"
#include "sales/tdm_venda.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::pricing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

using db::DatasetState;
using ui::guarded;

bool editando(const db::Dataset &d)
{
    return d.State() == DatasetState::Insert || d.State() == DatasetState::Edit;
}

} // namespace

std::function<int(QWidget *)> TfrmVincCliProd::escolheCliente = ConsultaClienteModal;

std::function<int(QWidget *)> TfrmVincCliProd::escolheProduto = [](QWidget *parent) {
    stock::Tdm_est est(db::TRyApplicationContext::ADOConnection());
    if (!stock::TF_consProd::SelecionaProduto(est, parent))
        return 0;
    return est.tbProd.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
};

TfrmVincCliProd::TfrmVincCliProd(sales::Tdm_venda *venda, QWidget *parent)
    : ui::TfrmTempManut(parent), proprio_(venda ? nullptr
                                                : std::make_unique<sales::Tdm_venda>(
                                                      db::TRyApplicationContext::ADOConnection())),
      venda_(venda ? venda : proprio_.get())
{
    setObjectName(QStringLiteral("frmVincCliProd"));
    setWindowTitle(QStringLiteral(" :: Vinculo Cliente x Produto ::"));
    setRoutine(sistemaVincCliProd(), kMenuVincCliProd, kItemVincCliProd);
    setDataset(&venda_->adodtsVincCliProd);
    // Deletes from the list and the links reach the links alone.
    edtUniqueTable->setText(QStringLiteral("VD_CLIENTEXPRODUTO"));
    ckbSYSFechaDataSet->setChecked(true);
    rdbOpc1->setText(S("Código"));
    rdbOpc2->setText(QStringLiteral("Nome"));
    rdbOpc2->setChecked(true);
    rdbOpc3->hide();
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        if (ckbTodosRegistros->isChecked())
            guarded([this] {
                ultima_.todos = true;
                reabreLista(0);
            });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { guarded([this] { pgcPrincipalMudou(); }); });
    SegueLargurasCampos(dbGridMain, model());
    connect(dbGridMain->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && dataset()->State() == DatasetState::Browse)
                    model()->setCurrentRow(current.row());
            });
    connect(model(), &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != dbGridMain->currentIndex().row())
            dbGridMain->setCurrentIndex(dbGridMain->model()->index(row, 0));
        guarded([this] { mostraCliente(); });
    });

    buildDetail();
    rebindAction(actNovo, &TfrmVincCliProd::actNovoExecute);
    rebindAction(actAlterar, &TfrmVincCliProd::actAlterarExecute);
    rebindAction(actSalvar, &TfrmVincCliProd::actSalvarExecute);
    rebindAction(actCancelar, &TfrmVincCliProd::actCancelarExecute);
    rebindAction(actExcluir, &TfrmVincCliProd::actExcluirExecute);

    venda_->VincCliProdPesquisaItens = [this](bool abre) { PesquisaItens(abre); };
    venda_->VincCliProdHabilitaProdInferior = [this](bool habilita) {
        HabilitaProdInferior(habilita);
    };
    HabilitaProdInferior(false);
    if (!ui::instanciaUnica(QStringLiteral("TfrmVincCliProd")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmVincCliProd"), this);
}

TfrmVincCliProd::~TfrmVincCliProd()
{
    venda_->VincCliProdPesquisaItens = nullptr;
    venda_->VincCliProdHabilitaProdInferior = nullptr;
    setDataset(nullptr);
    if (itensModel_)
        itensModel_->setDataset(nullptr);
    if (detalhesModel_)
        detalhesModel_->setDataset(nullptr);
    ui::retiraInstanciaUnica(QStringLiteral("TfrmVincCliProd"), this);
}

void TfrmVincCliProd::ligaGrade(QTableView *grid, db::DatasetModel *model)
{
    model->setReadOnly(true);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SegueLargurasCampos(grid, model);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [model](const QModelIndex &current) {
                if (current.isValid() && model->dataset() &&
                    model->dataset()->State() == DatasetState::Browse)
                    model->setCurrentRow(current.row());
            });
    connect(model, &db::DatasetModel::currentRowChanged, this, [grid](int row) {
        if (row >= 0 && row != grid->currentIndex().row())
            grid->setCurrentIndex(grid->model()->index(row, 0));
    });
}

void TfrmVincCliProd::buildDetail()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);

    auto *cliente = new QGroupBox(QStringLiteral("Cliente"), tbsDetalhe);
    auto *linhaCliente = new QHBoxLayout(cliente);
    edtCodCli = new QLineEdit(cliente);
    edtCodCli->setObjectName(QStringLiteral("edtCodCli"));
    edtCodCli->setMaximumWidth(90);
    edtCodCli->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    btnPesqCli = new QPushButton(QStringLiteral("..."), cliente);
    btnPesqCli->setObjectName(QStringLiteral("btnPesqCli"));
    btnPesqCli->setToolTip(QStringLiteral("Pesquisar cliente"));
    btnPesqCli->setFixedWidth(32);
    edtFantasia = new QLineEdit(cliente);
    edtFantasia->setObjectName(QStringLiteral("edtFantasia"));
    edtFantasia->setReadOnly(true);
    linhaCliente->addWidget(new QLabel(S("Código"), cliente));
    linhaCliente->addWidget(edtCodCli);
    linhaCliente->addWidget(btnPesqCli);
    linhaCliente->addSpacing(12);
    linhaCliente->addWidget(new QLabel(QStringLiteral("Nome Fantasia"), cliente));
    linhaCliente->addWidget(edtFantasia, 1);
    layout->addWidget(cliente);
    connect(edtCodCli, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { edtCodCliExit(); }); });
    connect(btnPesqCli, &QPushButton::clicked, this,
            [this] { guarded([this] { btnPesqCliClick(); }); });

    auto *produtos = new QGroupBox(QStringLiteral("Produtos"), tbsDetalhe);
    auto *grade = new QVBoxLayout(produtos);
    auto *linhaProduto = new QHBoxLayout;
    edtCodProd = new QLineEdit(produtos);
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    edtCodProd->setMaximumWidth(90);
    // Digits only; Backspace passes.
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    edtCodProd->installEventFilter(this);
    btnPesqProd = new QPushButton(QStringLiteral("..."), produtos);
    btnPesqProd->setObjectName(QStringLiteral("btnPesqProd"));
    btnPesqProd->setToolTip(QStringLiteral("Pesquisar produto"));
    btnPesqProd->setFixedWidth(32);
    edtDescProd = new QLineEdit(produtos);
    edtDescProd->setObjectName(QStringLiteral("edtDescProd"));
    edtDescProd->setReadOnly(true);
    btnMais = new QPushButton(QStringLiteral("+"), produtos);
    btnMais->setObjectName(QStringLiteral("btnMais"));
    btnMais->setToolTip(QStringLiteral("Incluir produto"));
    btnMais->setFixedWidth(32);
    btnMenos = new QPushButton(QStringLiteral("-"), produtos);
    btnMenos->setObjectName(QStringLiteral("btnMenos"));
    btnMenos->setToolTip(QStringLiteral("Excluir produto"));
    btnMenos->setFixedWidth(32);
    linhaProduto->addWidget(new QLabel(QStringLiteral("Produto"), produtos));
    linhaProduto->addWidget(edtCodProd);
    linhaProduto->addWidget(btnPesqProd);
    linhaProduto->addWidget(new QLabel(S("Descrição"), produtos));
    linhaProduto->addWidget(edtDescProd, 1);
    linhaProduto->addSpacing(12);
    linhaProduto->addWidget(btnMais);
    linhaProduto->addWidget(btnMenos);
    grade->addLayout(linhaProduto);
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { edtCodProdExit(); }); });
    connect(btnPesqProd, &QPushButton::clicked, this,
            [this] { guarded([this] { btnPesqProdClick(); }); });
    connect(btnMais, &QPushButton::clicked, this, [this] { guarded([this] { btnMaisClick(); }); });
    connect(btnMenos, &QPushButton::clicked, this,
            [this] { guarded([this] { btnMenosClick(); }); });

    dbgItens = new QTableView(produtos);
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    itensModel_ = new db::DatasetModel(&venda_->adodtsVincCliProdItens, this);
    // Named here: the links' computed fields exist before the first customer opens them.
    itensModel_->setColumns({{QStringLiteral("COD_PROD"), QStringLiteral("Código")},
                             {QStringLiteral("CALC_DESCRICAO"), S("Descrição")},
                             {QStringLiteral("CALC_VR_COMPRA"), QStringLiteral("Vr. Compra")},
                             {QStringLiteral("CALC_PERC_LUCRO"), QStringLiteral("Lucro (%)")},
                             {QStringLiteral("CALC_VR_TOTAL"), QStringLiteral("Vr.Venda")},
                             {QStringLiteral("CALC_QTD_ITENS"), QStringLiteral("Qtd. Itens")}});
    ligaGrade(dbgItens, itensModel_);
    connect(itensModel_, &db::DatasetModel::currentRowChanged, this,
            [this] { guarded([this] { mostraComponentes(); }); });
    grade->addWidget(dbgItens, 3);
    grade->addWidget(new QLabel(S("Componentes da árvore do produto"), produtos));
    dbgDetalhes = new QTableView(produtos);
    dbgDetalhes->setObjectName(QStringLiteral("dbgDetalhes"));
    detalhesModel_ = new db::DatasetModel(&venda_->adodtsVincCliProdDetalhes, this);
    ligaGrade(dbgDetalhes, detalhesModel_);
    grade->addWidget(dbgDetalhes, 2);
    layout->addWidget(produtos, 1);
}

int TfrmVincCliProd::empresaAtual() const
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

bool TfrmVincCliProd::clienteEmEdicao() const
{
    return editando(venda_->adodtsVincCliProd);
}

bool TfrmVincCliProd::vinculoEmEdicao() const
{
    return editando(venda_->adodtsVincCliProdItens);
}

int TfrmVincCliProd::clienteAtual() const
{
    const db::Dataset &lista = venda_->adodtsVincCliProd;
    if (!lista.Active() || (lista.IsEmpty() && lista.State() != DatasetState::Insert))
        return 0;
    return lista.FieldByName(QStringLiteral("COD_CLI")).AsInteger();
}

void TfrmVincCliProd::exigeDireitoEdicao()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(
        venda_->Connection(), empresaAtual(), user.userCode, sistema(), menu(), item(),
        venda_->adodtsVincCliProd.State() == DatasetState::Insert ? app::Direito::Incluir
                                                                  : app::Direito::Alterar);
}

void TfrmVincCliProd::PesquisaItens(bool abre)
{
    if (!venda_->adodtsVincCliProd.Active())
        return;
    db::Dataset &itens = venda_->adodtsVincCliProdItens;
    if (!abre) {
        itens.Close();
        venda_->adodtsVincCliProdDetalhes.Close();
        return;
    }
    AbreVinculosCliente(itens, empresaAtual(), clienteAtual());
    mostraComponentes();
}

void TfrmVincCliProd::mostraComponentes()
{
    const db::Dataset &itens = venda_->adodtsVincCliProdItens;
    db::Dataset &detalhes = venda_->adodtsVincCliProdDetalhes;
    const int produto = itens.Active() && !itens.IsEmpty() && itens.State() == DatasetState::Browse
                            ? itens.FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                            : 0;
    if (produto == 0) {
        detalhes.Close();
        return;
    }
    AbreComponentesProduto(detalhes, empresaAtual(), produto);
}

void TfrmVincCliProd::HabilitaProdInferior(bool habilita)
{
    for (QWidget *w : {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(btnPesqProd),
                       static_cast<QWidget *>(edtDescProd)})
        w->setEnabled(habilita);
}

void TfrmVincCliProd::HabilitaProdSuperior(bool habilita)
{
    for (QWidget *w : {static_cast<QWidget *>(edtCodCli), static_cast<QWidget *>(edtFantasia),
                       static_cast<QWidget *>(btnPesqCli)})
        w->setEnabled(habilita);
}

void TfrmVincCliProd::SituacaoBotao(bool navegando)
{
    SetBrowseMode(navegando);
}

void TfrmVincCliProd::mostraCliente()
{
    const db::Dataset &lista = venda_->adodtsVincCliProd;
    // Only a new row takes a typed customer; otherwise the fields show the list's row.
    edtCodCli->setReadOnly(lista.State() != DatasetState::Insert);
    if (clienteEmEdicao())
        return;
    const int cliente = clienteAtual();
    edtCodCli->setText(cliente == 0 ? QString() : QString::number(cliente));
    edtFantasia->setText(
        cliente == 0 ? QString() : lista.FieldByName(QStringLiteral("NOME_FANTASIA")).AsString());
}

void TfrmVincCliProd::limpaProduto()
{
    edtCodProd->clear();
    edtDescProd->clear();
}

void TfrmVincCliProd::reabreLista(int cliente)
{
    db::Dataset &lista = venda_->adodtsVincCliProd;
    const int recNo = lista.Active() ? lista.RecNo() : 0;
    PesquisaClientesVinculados(lista, empresaAtual(), ultima_.campo, ultima_.texto,
                               ultima_.semelhanca, ultima_.todos);
    if (cliente > 0)
        lista.Locate(QStringLiteral("COD_CLI"), cliente);
    else if (recNo > 0 && recNo <= lista.RecordCount())
        lista.SetRecNo(recNo);
    mostraCliente();
}

void TfrmVincCliProd::FormShow()
{
    ui::TfrmTempManut::FormShow();
    ultima_ = UltimaPesquisa();
    reabreLista(0);
    HabilitaProdInferior(false);
}

void TfrmVincCliProd::FormClose()
{
    if (vinculoEmEdicao())
        venda_->adodtsVincCliProdItens.Cancel();
    if (clienteEmEdicao())
        venda_->adodtsVincCliProd.Cancel();
    ui::TfrmTempManut::FormClose();
    venda_->adodtsVincCliProd.Close();
    venda_->adodtsVincCliProdItens.Close();
    venda_->adodtsVincCliProdDetalhes.Close();
    venda_->VincCliProdPesquisaItens = nullptr;
    venda_->VincCliProdHabilitaProdInferior = nullptr;
    ui::retiraInstanciaUnica(QStringLiteral("TfrmVincCliProd"), this);
}

void TfrmVincCliProd::Pesquisar()
{
    ultima_.campo = rdbOpc1->isChecked() ? CampoVincCliProd::Codigo : CampoVincCliProd::Nome;
    ultima_.texto = edtTxtPesquisa->text();
    ultima_.semelhanca = ckbPorSemelhanca->isChecked();
    ultima_.todos = false;
    reabreLista(0);
}

void TfrmVincCliProd::pgcPrincipalMudou()
{
    PesquisaItens(false);
    if (pgcPrincipal->currentWidget() == tbsDetalhe) {
        PesquisaItens(true);
        mostraCliente();
        if (edtCodCli->isEnabled() && edtCodCli->isVisible())
            edtCodCli->setFocus();
        return;
    }
    if (!clienteEmEdicao())
        reabreLista(0);
    PesquisaItens(false);
}

void TfrmVincCliProd::actNovoExecute()
{
    if (!venda_->adodtsVincCliProd.Active())
        reabreLista(0);
    ui::TfrmTempManut::actNovoExecute();
    if (venda_->adodtsVincCliProd.State() != DatasetState::Insert)
        return;
    venda_->adodtsVincCliProd.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresaAtual());
    PesquisaItens(false);
    PesquisaItens(true);
    HabilitaProdSuperior(true);
    HabilitaProdInferior(false);
    edtCodCli->clear();
    edtFantasia->clear();
    limpaProduto();
    mostraCliente();
    edtCodCli->setFocus();
}

void TfrmVincCliProd::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (venda_->adodtsVincCliProd.State() != DatasetState::Edit)
        return;
    HabilitaProdSuperior(false);
    PesquisaItens(true);
    mostraCliente();
}

void TfrmVincCliProd::edtCodCliExit()
{
    db::Dataset &lista = venda_->adodtsVincCliProd;
    if (lista.State() != DatasetState::Insert)
        return;
    const QString texto = edtCodCli->text().trimmed();
    if (texto.isEmpty())
        return;
    const int cliente = texto.toInt();
    lista.FieldByName(QStringLiteral("COD_CLI")).SetValue(cliente);
    const QString nome = app::NomeFantasiaCliente(venda_->Connection(), empresaAtual(), cliente)
                              .value_or(QString());
    edtFantasia->setText(nome);
    if (nome.trimmed().isEmpty()) {
        MensagemSistema(S("Cliente não encontrado!"), QStringLiteral("I"));
        edtFantasia->setFocus();
        return;
    }
    PesquisaItens(false);
    PesquisaItens(true);
}

void TfrmVincCliProd::btnPesqCliClick()
{
    edtFantasia->setFocus();
    const int cliente = escolheCliente ? escolheCliente(this) : 0;
    if (cliente <= 0 || venda_->adodtsVincCliProd.State() != DatasetState::Insert)
        return;
    edtCodCli->setText(QString::number(cliente));
    edtCodCliExit();
}

void TfrmVincCliProd::btnMaisClick()
{
    if (!clienteEmEdicao())
        return;
    if (edtFantasia->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Favor selecionar um cliente!"), QStringLiteral("I"));
        edtCodCli->setFocus();
        return;
    }
    if (vinculoEmEdicao())
        return;
    db::Dataset &itens = venda_->adodtsVincCliProdItens;
    if (!itens.Active())
        PesquisaItens(true);
    itens.Append();
    itens.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresaAtual());
    itens.FieldByName(QStringLiteral("COD_CLI")).SetValue(clienteAtual());
    limpaProduto();
    HabilitaProdInferior(true);
    edtCodProd->setFocus();
}

void TfrmVincCliProd::edtCodProdExit()
{
    if (!vinculoEmEdicao())
        return;
    db::Dataset &itens = venda_->adodtsVincCliProdItens;
    db::Database &db = venda_->Connection();
    const int produto = edtCodProd->text().trimmed().toInt();
    const QString descricao =
        produto > 0 ? app::DescricaoProduto(db, empresaAtual(), produto).value_or(QString())
                    : QString();
    edtDescProd->setText(descricao);
    if (descricao.trimmed().isEmpty()) {
        MensagemSistema(S("Produto não encontrado!"), QStringLiteral("I"));
        return;
    }
    if (!ProdutoTemArvore(db, empresaAtual(), produto)) {
        MensagemSistema(S("O produto selecionado não possui uma árvore vinculada!"),
                        QStringLiteral("I"));
        itens.FieldByName(QStringLiteral("COD_PROD")).SetValue(QVariant());
        limpaProduto();
        return;
    }
    // The table keeps one link per customer and product: a second one would be refused by it.
    if (ProdutoVinculado(db, empresaAtual(), clienteAtual(), produto)) {
        MensagemSistema(S("Produto já vinculado ao cliente!"), QStringLiteral("I"));
        itens.FieldByName(QStringLiteral("COD_PROD")).SetValue(QVariant());
        limpaProduto();
        return;
    }
    exigeDireitoEdicao();
    itens.FieldByName(QStringLiteral("COD_PROD")).SetValue(produto);
    // Written at once; the module reloads the links and disables the product fields.
    GravaVinculoProduto(itens);
    limpaProduto();
}

void TfrmVincCliProd::btnPesqProdClick()
{
    edtCodProd->setFocus();
    const int produto = escolheProduto ? escolheProduto(this) : 0;
    if (produto <= 0 || !vinculoEmEdicao())
        return;
    edtCodProd->setText(QString::number(produto));
    edtDescProd->setFocus();
    edtCodProdExit();
}

void TfrmVincCliProd::btnMenosClick()
{
    if (!clienteEmEdicao() || vinculoEmEdicao())
        return;
    db::Dataset &itens = venda_->adodtsVincCliProdItens;
    if (!itens.Active() || itens.IsEmpty())
        return;
    exigeDireitoEdicao();
    ExcluiVinculoProduto(itens);
    mostraComponentes();
}

void TfrmVincCliProd::actSalvarExecute()
{
    if (!clienteEmEdicao())
        return;
    const int cliente = clienteAtual();
    if (venda_->Connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM VD_CLIENTEXPRODUTO WHERE COD_EMP = ?"
                                   " AND COD_CLI = ?"),
                    {empresaAtual(), cliente})
            .toInt() == 0) {
        MensagemSistema(S("É necessário incluir no mínimo um produto para o cliente!"),
                        QStringLiteral("I"));
        return;
    }
    if (vinculoEmEdicao())
        venda_->adodtsVincCliProdItens.Cancel();
    // The list row only chose the customer: its links are already written.
    venda_->adodtsVincCliProd.Cancel();
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    SituacaoBotao(true);
    setStatus(QStringLiteral("Salvo"));
    reabreLista(cliente);
    PesquisaItens(true);
    HabilitaProdSuperior(true);
    HabilitaProdInferior(false);
    if (edtTxtPesquisa->isEnabled() && edtTxtPesquisa->isVisible())
        edtTxtPesquisa->setFocus();
}

void TfrmVincCliProd::actCancelarExecute()
{
    if (!clienteEmEdicao())
        return;
    if (vinculoEmEdicao())
        venda_->adodtsVincCliProdItens.Cancel();
    venda_->adodtsVincCliProd.Cancel();
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    SituacaoBotao(true);
    setStatus(QStringLiteral("Cancelado"));
    if (edtTxtPesquisa->isEnabled() && edtTxtPesquisa->isVisible())
        edtTxtPesquisa->setFocus();
    reabreLista(0);
    PesquisaItens(false);
    HabilitaProdSuperior(true);
    HabilitaProdInferior(false);
}

void TfrmVincCliProd::actExcluirExecute()
{
    db::Dataset &lista = venda_->adodtsVincCliProd;
    if (lista.State() != DatasetState::Browse)
        return;
    PesquisaItens(true);
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    // The page rules send the user back when there is nothing to delete.
    if (pgcPrincipal->currentWidget() != tbsDetalhe)
        return;
    dbGridMain->setEnabled(false);
    struct HabilitaGrade {
        QTableView *grid;
        ~HabilitaGrade() { grid->setEnabled(true); }
    } habilita{dbGridMain};
    setStatus(QStringLiteral("Excluir"));
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este regsitro?"),
                            QStringLiteral("S"))) {
        setStatus(QStringLiteral("Cancelado"));
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(venda_->Connection(), empresaAtual(), user.userCode, sistema(), menu(),
                      item(), app::Direito::Excluir);
    ExcluiVinculosCliente(venda_->Connection(), empresaAtual(), clienteAtual());
    reabreLista(0);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    SituacaoBotao(true);
    setStatus(QStringLiteral("Excluido"));
}

bool TfrmVincCliProd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodProd && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            guarded([this] {
                if (vinculoEmEdicao())
                    venda_->adodtsVincCliProdItens.Cancel();
                limpaProduto();
            });
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edtDescProd->setFocus();
            return true;
        }
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

} // namespace tarvo::pricing
