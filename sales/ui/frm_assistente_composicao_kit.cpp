// The kit wizard's frame, its start page and its search page (existing kits and kits sold
// before). The composition page is in frm_assistente_composicao_kit_composicao.cpp, the
// summary and the insertion into the order in frm_assistente_composicao_kit_resumo.cpp.

#include "sales/ui/frm_assistente_composicao_kit.h"

#include "framework/app/address_lookups.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/app/sql_filters.h"
#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "sales/composicao_kit_pedido.h"
#include "sales/consulta_cliente.h"
#include "sales/parametros_venda.h"
#include "sales/pesquisa_historico_kit.h"
#include "sales/pesquisa_kit.h"
#include "sales/tdm_venda.h"
#include "sales/ui/desbloqueios_pedido.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/frm_assistente_composicao_kit_grade.h"
#include "sales/ui/frm_ped_desbloquear_lista.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

EntregaAssistenteKit &AssistenteKitEntregue()
{
    static EntregaAssistenteKit entrega;
    return entrega;
}

namespace {

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

QString campoUsuario(db::Database &db, const QString &coluna)
{
    QSqlQuery q =
        db.exec(u"SELECT "_s + coluna + u" FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                {db::currentCompany(), usuario().userCode});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString antesDoHifen(const QString &t)
{
    const qsizetype i = t.indexOf(u'-');
    return (i < 0 ? t : t.left(i)).trimmed();
}

int inteiro(const QLineEdit *e)
{
    return e->text().trimmed().toInt();
}

} // namespace

QString TfrmAssistenteComposicaoKit::Caption()
{
    return u":: Composição de Kit ::"_s;
}

TfrmAssistenteComposicaoKit::TfrmAssistenteComposicaoKit(TF_pedido &pedido,
                                                         const EntregaAssistenteKit &entrega,
                                                         QWidget *parent)
    : ui::Wizard(parent), pedido_(pedido), dm_(pedido.Dados())
{
    setObjectName(u"frmAssistenteComposicaoKit"_s);
    setWindowTitle(Caption());
    resize(1180, 680);
    setBackCaption(u"< &Voltar"_s);
    setFinishCaption(u"Inserir no Pedido"_s);
    setCancelCaption(u"Fechar"_s);
    setDefaultNextCaption(u"Próximo >"_s);

    copia_ = entrega.copia;
    itensKit_ = entrega.itensKit;
    presetLista_ = entrega.listaPreset;
    copiadas_ = entrega.copiadas;
    codDiv_ = dm_.tbPedido.FieldByName(u"COD_DIV"_s).AsInteger();
    if (copia_ && entrega.filialCopia > 0)
        codDiv_ = entrega.filialCopia;

    addStep(u"Início"_s, u"Início"_s, QString(), criaInicio(), u"Próximo >"_s);
    addStep(u"Busca de Kits"_s, u"Busca de Kits"_s,
            u"Selecione um modelo para a criação de uma nova composição"_s, criaBusca(),
            u"Compor >"_s);
    addStep(u"Composição"_s, u"Composição"_s,
            u"Crie ou Edite uma composição e defina sua quantidade e valor"_s, criaComposicao(),
            u"Incluir >"_s);
    addStep(u"Resumo do Pedido Atual"_s, u"Resumo do Pedido Atual"_s,
            u"Gerencie as composições que deseja adicionar ao pedido de venda"_s, criaResumo(),
            u"Concluir >"_s);

    // Start → summary, never back to the start; search and composition return to the summary.
    setNextTarget(jvwInicio, [] { return int(jvwResumoPedidoAtual); });
    setLeaveHook(jvwInicio, [this](Direction) {
        LeListaFilial();
        return true;
    });
    setBackEnabled(jvwResumoPedidoAtual, false);
    setNextTarget(jvwResumoPedidoAtual, [] { return -1; });
    setNextTarget(jvwBusca, [] { return int(jvwComposicao); });
    setBackTarget(jvwBusca, [] { return int(jvwResumoPedidoAtual); });
    setLeaveHook(jvwBusca, [this](Direction d) {
        if (d == Direction::Next)
            return IniciaComposicao();
        return true;
    });
    setNextTarget(jvwComposicao, [] { return int(jvwResumoPedidoAtual); });
    setBackTarget(jvwComposicao, [] { return int(jvwResumoPedidoAtual); });
    setLeaveHook(jvwComposicao, [this](Direction d) {
        if (d == Direction::Next)
            return IncluiComposicao();
        if (d == Direction::Back)
            return AbandonaComposicao();
        return true;
    });
    setEnterHook(jvwBusca, [this](Direction) { entraBusca(); });
    setEnterHook(jvwResumoPedidoAtual, [this](Direction) { entraResumo(); });
    setEnterHook(jvwComposicao, [this](Direction) { mostraComposicao(); });
    for (int p : {jvwInicio, jvwBusca, jvwComposicao})
        setFinishEnabled(p, false);
    onFinish = [this] { return InsereNoPedido(); };
    onCancel = [this] { return EncerraAssistente(); };

    conferencia_.company = db::currentCompany();
    conferencia_.customer = dm_.tbPedido.FieldByName(u"COD_CLI"_s).AsInteger();
    conferencia_.permiteDescForaLista =
        ParametrosVenda::le(dm_.Connection()).PERMITE_DESC_FORA_LISTA == u"S"_s;
    conferencia_.confirma = [](const QString &pergunta) {
        return ConfirmacaoSistema(pergunta, u"N"_s);
    };
    conferencia_.pedeSenha = [this](const QString &listaLiberacao) {
        if (pedeSenhaLista)
            return pedeSenhaLista(listaLiberacao);
        bool liberado = false;
        Tfrm_Ped_Desbloquear_Lista dlg(dm_.Connection(), liberado, this);
        dlg.PreparaConferenciaSenha(conferencia_.customer, codLstPrc_, listaLiberacao);
        dlg.exec();
        return liberado;
    };
    // The negative-stock release of the order entry, with the block reason.
    liberaEstoque = [this](const QString &motivo) {
        EstadoPedido &estado = pedido_.Estado();
        ExibeDesbloqueioEstoque(dm_.Connection(), estado, motivo, this);
        return estado.DesbloqueioEstoque;
    };

    // The customer's own list comes from the customer record.
    {
        QSqlQuery q = dm_.Connection().exec(
            u"SELECT COD_LSTPRC FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
            {db::currentCompany(), conferencia_.customer});
        entradaCliente_ = q.next() ? q.value(0).toString().trimmed() : QString();
    }
    CarregaListasPreco();
    LeListaFilial();
    if (campoUsuario(dm_.Connection(), u"EDIT_PRECO_PEDVENDA"_s) == u"N"_s)
        dbedtVrInserido->setEnabled(false);
    setStepSubtitle(jvwInicio, app::RetornaSaudacao(nomeUsuario(), dm_.Connection()) +
                                   u", seja bem vindo ao Assistente de Composição de Kits !"_s);
    btnExibirCopiados->setVisible(copia_);
    start(entrega.abreResumo ? jvwResumoPedidoAtual : jvwInicio);
}

TfrmAssistenteComposicaoKit::~TfrmAssistenteComposicaoKit() = default;

void TfrmAssistenteComposicaoKit::showEvent(QShowEvent *event)
{
    ui::Wizard::showEvent(event);
    if (currentId() == jvwInicio)
        cbxListaPreco->setFocus();
}

QString TfrmAssistenteComposicaoKit::nomeUsuario() const
{
    const QString nome = usuario().name.trimmed();
    return nome.isEmpty() ? campoUsuario(dm_.Connection(), u"NOME"_s) : nome;
}

QString TfrmAssistenteComposicaoKit::apelidoUsuario() const
{
    const QString apelido = campoUsuario(dm_.Connection(), u"APELIDO"_s);
    return apelido.isEmpty() ? nomeUsuario() : apelido;
}

// ---------------------------------------------------------------- start page

QWidget *TfrmAssistenteComposicaoKit::criaInicio()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    lblInicio = new QLabel(
        u"Confirme os dados para personalização dos kits e posterior emissão do pedido de venda"_s,
        w);
    lblInicio->setWordWrap(true);
    v->addWidget(lblInicio);
    auto *f = new QFormLayout;
    cbxListaPreco = new QComboBox(w);
    cbxListaPreco->setObjectName(u"cbxListaPreco"_s);
    cbxListaPreco->setMinimumWidth(360);
    f->addRow(u"Lista de Preço"_s, cbxListaPreco);
    edtFilial = campoLeitura(w, u"edtFilial"_s);
    f->addRow(u"Filial"_s, edtFilial);
    auto *cli = new QHBoxLayout;
    edtCodCliente = campoLeitura(w, u"edtCodCliente"_s);
    edtCodCliente->setMaximumWidth(90);
    edtNomeCliente = campoLeitura(w, u"edtNomeCliente"_s);
    edtRazaoSocial = campoLeitura(w, u"edtRazaoSocial"_s);
    cli->addWidget(edtCodCliente);
    cli->addWidget(edtNomeCliente);
    cli->addWidget(edtRazaoSocial);
    f->addRow(u"Cliente"_s, cli);
    v->addLayout(f);
    v->addStretch();
    db::Dataset &p = dm_.tbPedido;
    edtFilial->setText(QString::number(codDiv_));
    edtCodCliente->setText(p.FieldByName(u"COD_CLI"_s).AsString().trimmed());
    edtNomeCliente->setText(p.FieldByName(u"NOME_CLI"_s).AsString().trimmed());
    edtRazaoSocial->setText(p.FieldByName(u"RAZAO_SOCIAL"_s).AsString().trimmed());
    connect(cbxListaPreco, &QComboBox::currentIndexChanged, this, [this] { LeListaFilial(); });
    return w;
}

void TfrmAssistenteComposicaoKit::CarregaListasPreco()
{
    const QSignalBlocker quiet(cbxListaPreco);
    cbxListaPreco->clear();
    QString entradaCliente;
    QString entradaPreset;
    try {
        QSqlQuery q = dm_.Connection().exec(
            u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ? AND ATIVO = 'S'"_s,
            {db::currentCompany()});
        while (q.next()) {
            const QString codigo = q.value(0).toString().trimmed();
            const QString entrada = codigo + u"-"_s + q.value(1).toString().trimmed();
            cbxListaPreco->addItem(entrada);
            if (codigo == entradaCliente_)
                entradaCliente = entrada;
            if (!presetLista_.isEmpty() && codigo == antesDoHifen(presetLista_))
                entradaPreset = entrada;
        }
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar Listas de Preço. Msg Orig.: "_s + errorMessage(e),
                        u"E"_s);
    }
    cbxListaPreco->setEnabled(campoUsuario(dm_.Connection(), u"HAB_ALT_LSTPRC_PEDIDO"_s) != u"N"_s);
    if (cbxListaPreco->count() > 0)
        cbxListaPreco->setCurrentIndex(0);
    if (!entradaCliente.isEmpty())
        cbxListaPreco->setCurrentText(entradaCliente);
    if (!entradaPreset.isEmpty())
        cbxListaPreco->setCurrentText(entradaPreset);
}

void TfrmAssistenteComposicaoKit::LeListaFilial()
{
    codLstPrc_ = antesDoHifen(cbxListaPreco->currentText());
    conferencia_.priceList = codLstPrc_;
    if (edtResumoLista)
        edtResumoLista->setText(cbxListaPreco->currentText());
}

// ---------------------------------------------------------------- search page

QWidget *TfrmAssistenteComposicaoKit::criaBusca()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *grupo = new QGroupBox(u"Composição dos Kits"_s, w);
    auto *gh = new QHBoxLayout(grupo);
    rbKitExistente = new QRadioButton(u"Compor Pedido Utilizando Kit Existente"_s, grupo);
    rbKitAnterior = new QRadioButton(u"Compor Pedido Utilizando Vendas de Kit Anteriores"_s, grupo);
    rbKitExistente->setChecked(true);
    gh->addWidget(rbKitExistente);
    gh->addWidget(rbKitAnterior);
    gh->addStretch();
    auto *tipos = new QButtonGroup(w);
    tipos->addButton(rbKitExistente, 0);
    tipos->addButton(rbKitAnterior, 1);
    connect(tipos, &QButtonGroup::idClicked, this, [this](int id) { TipoBuscaChange(id); });
    v->addWidget(grupo);

    stkFiltros = new QStackedWidget(w);
    // Existing kits: the description.
    auto *existente = new QWidget;
    auto *eh = new QHBoxLayout(existente);
    eh->setContentsMargins(0, 0, 0, 0);
    eh->addWidget(new QLabel(u"Descrição"_s, existente));
    edtFiltroDesc = new QLineEdit(existente);
    edtFiltroDesc->setObjectName(u"edtFiltroDesc"_s);
    edtFiltroDesc->setMaxLength(60);
    edtFiltroDesc->setMinimumWidth(360);
    eh->addWidget(edtFiltroDesc);
    lblAvisoFiltro = new QLabel(u"Insira ao menos 3 caracteres para a pesquisa"_s, existente);
    lblAvisoFiltro->setStyleSheet(u"color: red"_s);
    lblAvisoFiltro->setVisible(false);
    eh->addWidget(lblAvisoFiltro);
    eh->addStretch();
    stkFiltros->addWidget(existente);
    // Kits sold before.
    auto *anterior = new QWidget;
    auto *ag = new QGridLayout(anterior);
    ag->setContentsMargins(0, 0, 0, 0);
    cbxFiliais = new TRyCheckCombo(anterior);
    cbxTiposMovto = new TRyCheckCombo(anterior);
    cbxVendedores = new TRyCheckCombo(anterior);
    dtpInicial = new QDateEdit(anterior);
    dtpFinal = new QDateEdit(anterior);
    for (QDateEdit *d : {dtpInicial, dtpFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    edtCodCliFiltro = new QLineEdit(anterior);
    edtCodCliFiltro->setObjectName(u"edtCodCliFiltro"_s);
    edtCodCliFiltro->setValidator(new QIntValidator(0, 999999999, edtCodCliFiltro));
    edtCodCliFiltro->setMaximumWidth(90);
    btnPesqCliente = new QToolButton(anterior);
    btnPesqCliente->setText(u"..."_s);
    edtNomeCliFiltro = campoLeitura(anterior, u"edtNomeCliFiltro"_s);
    edtPedidoDe = new QLineEdit(anterior);
    edtPedidoAte = new QLineEdit(anterior);
    for (QLineEdit *e : {edtPedidoDe, edtPedidoAte}) {
        e->setValidator(new QIntValidator(0, 999999999, e));
        e->setMaximumWidth(90);
    }
    edtDescComp = new QLineEdit(anterior);
    edtDescComp->setMaxLength(30);
    ag->addWidget(new QLabel(u"Filiais"_s, anterior), 0, 0);
    ag->addWidget(cbxFiliais, 0, 1);
    ag->addWidget(new QLabel(u"Tipos de Movimento"_s, anterior), 0, 2);
    ag->addWidget(cbxTiposMovto, 0, 3);
    ag->addWidget(new QLabel(u"Vendedores"_s, anterior), 0, 4);
    ag->addWidget(cbxVendedores, 0, 5);
    ag->addWidget(new QLabel(u"Período"_s, anterior), 1, 0);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dtpInicial);
    periodo->addWidget(new QLabel(u"à"_s, anterior));
    periodo->addWidget(dtpFinal);
    ag->addLayout(periodo, 1, 1);
    ag->addWidget(new QLabel(u"Cliente"_s, anterior), 1, 2);
    auto *cli = new QHBoxLayout;
    cli->addWidget(edtCodCliFiltro);
    cli->addWidget(btnPesqCliente);
    cli->addWidget(edtNomeCliFiltro);
    ag->addLayout(cli, 1, 3, 1, 3);
    ag->addWidget(new QLabel(u"Pedido"_s, anterior), 2, 0);
    auto *faixa = new QHBoxLayout;
    faixa->addWidget(edtPedidoDe);
    faixa->addWidget(new QLabel(u"à"_s, anterior));
    faixa->addWidget(edtPedidoAte);
    faixa->addStretch();
    ag->addLayout(faixa, 2, 1);
    ag->addWidget(new QLabel(u"Descrição Composição"_s, anterior), 2, 2);
    ag->addWidget(edtDescComp, 2, 3, 1, 3);
    stkFiltros->addWidget(anterior);
    v->addWidget(stkFiltros);

    btnPesquisar = new QPushButton(u"Pesquisar"_s, w);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    auto *bh = new QHBoxLayout;
    bh->addStretch();
    bh->addWidget(btnPesquisar);
    v->addLayout(bh);
    grdKits = criaArvore(w, u"grdKits"_s,
                         [this](int row, QWidget *parent) { return detalheKit(row, parent); });
    kitsModel_ = new QStandardItemModel(this);
    grdKits->setModel(kitsModel_);
    ordenaPeloTitulo(grdKits);
    v->addWidget(grdKits, 1);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(edtCodCliFiltro, &QLineEdit::editingFinished, this, [this] { edtCodCliFiltroExit(); });
    connect(btnPesqCliente, &QToolButton::clicked, this, [this] { btnPesqClienteClick(); });
    connect(kitsModel_, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (!mostrando_ && item->column() == 0 && !item->parent())
            MarcaKit(linhaDaLista(item->index()), item->checkState() == Qt::Checked);
    });
    return w;
}

QList<KitEncontrado> &TfrmAssistenteComposicaoKit::listaBusca()
{
    return rbKitAnterior->isChecked() ? cdsHistoricoKit : cdsKitPadrao;
}

void TfrmAssistenteComposicaoKit::entraBusca()
{
    cdsKitPadrao.clear();
    cdsHistoricoKit.clear();
    lblAvisoFiltro->setVisible(false);
    mostraKits();
}

void TfrmAssistenteComposicaoKit::TipoBuscaChange(int tipo)
{
    (tipo == 1 ? rbKitAnterior : rbKitExistente)->setChecked(true);
    stkFiltros->setCurrentIndex(tipo);
    if (tipo == 0) {
        edtFiltroDesc->clear();
        mostraKits();
        return;
    }
    db::Database &db = dm_.Connection();
    const int company = db::currentCompany();
    const app::LookupScope scope = app::lookupScope(db, company, usuario().userCode);
    try {
        PreencheCheckComboFiliais(db, scope, false, true, cbxFiliais);
        if (cbxFiliais->itemCount() > 0)
            cbxFiliais->setChecked(0, true);
        app::TiposMovimentoFiltro filtro;
        filtro.tipo = u"S"_s;
        filtro.ativo = u"S"_s;
        filtro.habVenda = u"S"_s;
        PreencheCheckComboTiposMovimento(db, scope, filtro, false, true, cbxTiposMovto);
        if (cbxTiposMovto->itemCount() > 0)
            cbxTiposMovto->setChecked(0, true);
        cbxVendedores->clearItems();
        const QString vendedor = campoUsuario(db, u"COD_VEND"_s);
        if (vendedor.toInt() > 0) {
            // A seller sees only himself (through his supervisor's link when he has one).
            QString sql = u"SELECT V.COD_VEND, V.NOME FROM VD_VENDEDOR V WHERE V.COD_EMP = ?"
                          " AND V.COD_VEND = ?"_s;
            QVariantList params{company, vendedor.toInt()};
            if (campoUsuario(db, u"HABVISSUPER"_s) == u"S"_s) {
                sql += u" AND EXISTS (SELECT 1 FROM TUSUARIOS_VISSUPER S WHERE S.COD_EMP ="
                       " V.COD_EMP AND S.COD_USER = ? AND S.COD_SUP_VDA = V.COD_SUPVDA)"_s;
                params << usuario().userCode;
            }
            QSqlQuery q = db.exec(sql, params);
            if (q.next())
                cbxVendedores->addCheckItem(CompletaZeros(q.value(0), 3, 0) + u"-"_s +
                                                q.value(1).toString().trimmed(),
                                            q.value(0).toInt());
        } else {
            PreencheCheckComboVendedores(db, scope, u"S"_s, u"A"_s, false, true, cbxVendedores);
        }
        if (cbxVendedores->itemCount() > 0)
            cbxVendedores->setChecked(0, true);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    const QDate hoje = db.serverDateTime().date();
    dtpInicial->setDate(hoje.addDays(-7));
    dtpFinal->setDate(hoje);
    mostraKits();
}

void TfrmAssistenteComposicaoKit::btnPesquisarClick()
{
    btnPesquisar->setEnabled(false);
    const auto reabilita = qScopeGuard([this] { btnPesquisar->setEnabled(true); });
    db::Database &db = dm_.Connection();
    const int company = db::currentCompany();
    LeListaFilial();
    if (!rbKitAnterior->isChecked()) {
        const QString filtro = edtFiltroDesc->text().trimmed();
        if (filtro.size() < 3) {
            lblAvisoFiltro->setVisible(true);
            return;
        }
        lblAvisoFiltro->setVisible(false);
        cdsKitPadrao.clear();
        try {
            cdsKitPadrao =
                AgrupaKits(PRC_ERP_PESQUISA_KIT(db, company, codLstPrc_, codDiv_, filtro));
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro ao pesquisar Produto. Msg Orig.: "_s + errorMessage(e), u"E"_s);
            mostraKits();
            return;
        }
        if (cdsKitPadrao.isEmpty())
            MensagemSistema(u"Não há kits para os filtros selecionados!"_s, u"I"_s);
        mostraKits();
        return;
    }
    FiltroHistoricoKit f;
    f.company = company;
    f.filialEmissao = codDiv_;
    f.priceList = codLstPrc_;
    try {
        f.filiais = app::MontaFiltroFiliais(cbxFiliais->text()).values;
        f.tiposMovimento = app::MontaFiltroTiposMovimento(cbxTiposMovto->text()).values;
        f.vendedores = app::MontaFiltroVendedores(cbxVendedores->text()).values;
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    f.inicio = dtpInicial->date();
    f.fim = dtpFinal->date();
    f.cliente = inteiro(edtCodCliFiltro);
    f.pedidoDe = inteiro(edtPedidoDe);
    f.pedidoAte = inteiro(edtPedidoAte);
    f.descricao = edtDescComp->text().trimmed();
    const QString recusa = ConfereFiltroHistoricoKit(f);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    cdsHistoricoKit.clear();
    try {
        PRC_ERP_PESQUISA_HISTORICO_KIT_Args args;
        args.PCOD_EMP = f.company;
        args.PCOD_DIV_EMISSAO = f.filialEmissao;
        args.PCOD_LSTPRC = f.priceList;
        args.PCOD_DIV_FILTRO = f.filiais;
        args.PDATA_INI = f.inicio;
        args.PDATA_FIN = f.fim;
        args.PTIPO_MOVTO = f.tiposMovimento;
        args.PCOD_VEND = f.vendedores;
        args.PCOD_CLI = f.cliente;
        args.PPED_DE = f.pedidoDe;
        args.PPED_ATE = f.pedidoAte;
        args.PDESC_COMP = f.descricao;
        cdsHistoricoKit = AgrupaHistoricoKits(PRC_ERP_PESQUISA_HISTORICO_KIT(db, args));
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar Produto. Msg Orig.: "_s + errorMessage(e), u"E"_s);
        mostraKits();
        return;
    }
    if (cdsHistoricoKit.isEmpty())
        MensagemSistema(u"Não há histórico de kits para os filtros selecionados!"_s, u"I"_s);
    mostraKits();
}

void TfrmAssistenteComposicaoKit::edtCodCliFiltroExit()
{
    const int codigo = inteiro(edtCodCliFiltro);
    if (codigo <= 0) {
        edtNomeCliFiltro->clear();
        return;
    }
    db::Database &db = dm_.Connection();
    try {
        QString sql = u"SELECT C.NOME_FANTASIA FROM TCLIENTES C WHERE C.COD_EMP = ?"
                      " AND C.COD_CLI = ?"_s;
        QVariantList params{db::currentCompany(), codigo};
        const int vendedor = campoUsuario(db, u"COD_VEND"_s).toInt();
        if (vendedor > 0) {
            sql += u" AND EXISTS (SELECT 1 FROM PV_PEDIDO P WHERE P.COD_EMP = C.COD_EMP AND"
                   " P.COD_CLI = C.COD_CLI AND P.COD_VEND = ?)"_s;
            params << vendedor;
        }
        QSqlQuery q = db.exec(sql, params);
        if (!q.next()) {
            MensagemSistema(u"Cliente inexistente ou não está acessível para o Usuário Logado!"_s,
                            u"I"_s);
            edtCodCliFiltro->clear();
            edtNomeCliFiltro->clear();
            edtCodCliFiltro->setFocus();
            return;
        }
        edtNomeCliFiltro->setText(q.value(0).toString().trimmed());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar dados do Cliente. Msg Orig.: "_s + errorMessage(e),
                        u"E"_s);
    }
}

void TfrmAssistenteComposicaoKit::btnPesqClienteClick()
{
    int escolhido = 0;
    if (consultaCliente) {
        escolhido = consultaCliente();
    } else {
        TF_conCliente dlg(dm_.Connection(), ModoConsultaCliente::AssistenteKit, this);
        dlg.exec();
        escolhido = dlg.CodCli();
    }
    if (escolhido <= 0)
        return;
    edtCodCliFiltro->setText(QString::number(escolhido));
    edtCodCliFiltroExit();
}

void TfrmAssistenteComposicaoKit::MarcaKit(int row, bool ticked)
{
    QList<KitEncontrado> &lista = listaBusca();
    if (row >= 0 && row < lista.size())
        lista[row].CH = ticked;
}

bool TfrmAssistenteComposicaoKit::IniciaComposicao()
{
    const bool historico = rbKitAnterior->isChecked();
    const QList<KitEncontrado> &lista = listaBusca();
    if (std::none_of(lista.begin(), lista.end(), [](const KitEncontrado &k) { return k.CH; })) {
        MensagemSistema(u"Necessário selecionar ao menos um produto para composição!"_s, u"I"_s);
        return false;
    }
    const int numero = numComp_;
    cdsComposicao = ComposicaoDosKits(lista, historico);
    cdsComposicao.NUM_COMP = numero;
    estadoEdicao(false);
    return true;
}

void TfrmAssistenteComposicaoKit::mostraKits()
{
    const QScopedValueRollback quieto(mostrando_, true);
    const bool historico = rbKitAnterior->isChecked();
    const QList<KitEncontrado> &lista = historico ? cdsHistoricoKit : cdsKitPadrao;
    QList<ColunaGrade> colunas;
    if (historico)
        colunas = {{u""_s, ColunaGrade::Marca},
                   {u"Pedido"_s, ColunaGrade::Inteiro},
                   {u"Descrição Composição"_s, ColunaGrade::Texto},
                   {u"Qtd. Itens"_s, ColunaGrade::Inteiro},
                   {u"Cód. Cliente"_s, ColunaGrade::Inteiro},
                   {u"Razão Social"_s, ColunaGrade::Texto},
                   {u"Qtd. Comp"_s, ColunaGrade::Inteiro},
                   {u"Vr. Venda Pedido"_s, ColunaGrade::Dinheiro},
                   {u"Vr. Total Pedido"_s, ColunaGrade::Dinheiro},
                   {u"Vr. Venda Atual"_s, ColunaGrade::Dinheiro},
                   {u"Vr. Total Atual"_s, ColunaGrade::Dinheiro},
                   {u"Peso (KG)"_s, ColunaGrade::Peso},
                   {u"Peso Total (KG)"_s, ColunaGrade::Peso},
                   {u"Obs."_s, ColunaGrade::Texto}};
    else
        colunas = {{u""_s, ColunaGrade::Marca},
                   {u"Código"_s, ColunaGrade::Inteiro},
                   {u"Descrição"_s, ColunaGrade::Texto},
                   {u"Qtd. Itens"_s, ColunaGrade::Inteiro},
                   {u"Vr. Venda Anterior"_s, ColunaGrade::Dinheiro},
                   {u"Vr. Venda Atual"_s, ColunaGrade::Dinheiro},
                   {u"Peso (KG)"_s, ColunaGrade::Peso},
                   {u"Obs."_s, ColunaGrade::Texto}};
    QList<LinhaGrade> linhas;
    for (const KitEncontrado &k : lista) {
        LinhaGrade l;
        l.vermelha = !k.OBS.isEmpty();
        if (historico)
            l.valores = {k.CH,
                         k.COD_PED,
                         k.DESCRICAO,
                         k.QTD_ITENS,
                         k.COD_CLI,
                         k.RAZAO_SOCIAL,
                         k.QTD_COMP,
                         k.VR_VENDA_ORIG,
                         k.VR_TOTAL_ORIG,
                         k.VR_VENDA,
                         k.VR_TOTAL,
                         k.PESO,
                         k.PESO_TOTAL,
                         k.OBS};
        else
            l.valores = {k.CH,       k.COD_PROD, k.DESCRICAO, k.QTD_ITENS, k.VR_VENDA_ORIG,
                         k.VR_VENDA, k.PESO,     k.OBS};
        linhas << l;
    }
    preencheGrade(grdKits, kitsModel_, colunas, linhas);
    if (!lista.isEmpty())
        grdKits->setCurrentIndex(kitsModel_->index(0, 1));
}

QTableView *TfrmAssistenteComposicaoKit::detalheKit(int row, QWidget *parent)
{
    const bool historico = rbKitAnterior->isChecked();
    const QList<KitEncontrado> &lista = historico ? cdsHistoricoKit : cdsKitPadrao;
    const QList<ColunaGrade> colunas{
        {u"Código"_s, ColunaGrade::Inteiro},
        {u"Descrição"_s, ColunaGrade::Texto},
        {u"Unid"_s, ColunaGrade::Texto},
        {historico ? u"Qtd."_s : u"Qtd"_s, ColunaGrade::Quantidade},
        {historico ? u"Vr. Venda Pedido"_s : u"Vr. Venda Orig."_s, ColunaGrade::Dinheiro},
        {historico ? u"Vr. Total Pedido"_s : u"Vr. Total Orig."_s, ColunaGrade::Dinheiro},
        {u"Vr. Venda Atual"_s, ColunaGrade::Dinheiro},
        {u"Vr. Total Atual"_s, ColunaGrade::Dinheiro},
        {historico ? u"Peso Unitario (KG)"_s : u"Peso (KG)"_s, ColunaGrade::Peso},
        {u"Peso Total (KG)"_s, ColunaGrade::Peso},
        {u"Estoque Atual"_s, ColunaGrade::Quantidade},
        {u"Obs."_s, ColunaGrade::Texto}};
    QList<LinhaGrade> linhas;
    if (row >= 0 && row < lista.size())
        for (const ComponenteKitEncontrado &i : lista[row].itens) {
            LinhaGrade l;
            l.vermelha = historico ? !i.OBS.isEmpty() : !(i.VR_VENDA > 0) || !(i.SALDO_ESTOQUE > 0);
            l.valores = {i.COD_PROD,      i.DESCRICAO,     i.UNID,          i.QTD,
                         i.VR_VENDA_ORIG, i.VR_TOTAL_ORIG, i.VR_VENDA,      i.VR_TOTAL,
                         i.PESO_BRUTO,    i.PESO_TOTAL,    i.SALDO_ESTOQUE, i.OBS};
            linhas << l;
        }
    QTableView *grade = criaGrade(parent, u"grdItensKits"_s);
    auto *model = new QStandardItemModel(grade);
    grade->setModel(model);
    preencheGrade(grade, model, colunas, linhas);
    return grade;
}

} // namespace tarvo::sales
