#include "production/ui/frm_pcp_pesq_pedidos_carteira.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "production/ui/pcp_janela.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

QToolButton *botao(QWidget *pai, const QString &nome, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

QLineEdit *campoCodigo(QWidget *pai, const QString &nome)
{
    QLineEdit *e = CampoPcp(pai, nome);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), e));
    e->setMaximumWidth(90);
    return e;
}

} // namespace

TfrmPCPPesqPedidosEmCarteira::TfrmPCPPesqPedidosEmCarteira(db::Database &db, int filial,
                                                           int codPlano, QWidget *parent)
    : QDialog(parent), db_(db), filial_(filial), codPlano_(codPlano)
{
    setObjectName(u"TfrmPCPPesqPedidosEmCarteira"_s);
    setWindowTitle(u":: PCP - Pesquisa Pedidos em Carteira ::"_s);
    buscaLote = [this]() -> std::optional<std::pair<int, QString>> {
        sales::TfrmPesqCadLotPed busca(db_, this);
        busca.exec();
        const db::RowSet &lote = busca.LoteEscolhido();
        if (lote.isEmpty())
            return std::nullopt;
        return std::pair{lote.value(0, u"COD_LOTE"_s).toInt(),
                         ItinerarioLoteAberto(db_, db::currentCompany(),
                                              lote.value(0, u"COD_LOTE"_s).toInt())
                             .value_or(QString())};
    };
    buscaCliente = [this]() -> std::optional<std::pair<int, QString>> {
        sales::TF_conCliente consulta(db_, this);
        consulta.exec();
        if (consulta.CodCli() <= 0)
            return std::nullopt;
        return std::pair{consulta.CodCli(), consulta.NomeFantasia().trimmed()};
    };
    auto *l = new QVBoxLayout(this);
    auto *filtros = new QGroupBox(u"Filtros"_s, this);
    montaFiltros(filtros);
    l->addWidget(filtros);
    grdPedidos = new QTableWidget(0, 5, this);
    grdPedidos->setObjectName(u"grdPedidos"_s);
    // The second column holds each order's expand button.
    grdPedidos->setHorizontalHeaderLabels(
        {u"Seleciona"_s, QString(), u"Pedido"_s, u"Código"_s, u"Cliente"_s});
    grdPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPedidos->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    grdPedidos->setColumnWidth(1, 24);
    expPedidos = new ui::ExpandableRows(
        grdPedidos, 1, [this](int linha) { return itensDoPedido(linha); }, 140);
    l->addWidget(grdPedidos, 1);
    connect(grdPedidos, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 0 && linha < marcados_.size())
            MarcaPedido(linha, !marcados_.at(linha));
    });
    mostraFiltro();
    resize(820, 520);
}

TfrmPCPPesqPedidosEmCarteira::~TfrmPCPPesqPedidosEmCarteira()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmPCPPesqPedidosEmCarteira::montaFiltros(QWidget *filtros)
{
    auto *g = new QGridLayout(filtros);
    cbTiposMovimento = new TRyCheckCombo(filtros);
    cbTiposMovimento->setObjectName(u"cbTiposMovimento"_s);
    const UsuarioPcp u = UsuarioAtualPcp();
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    PreencheCheckComboTiposMovimento(db_, app::lookupScope(db_, u.empresa, u.usuario), saidas,
                                     true, true, cbTiposMovimento);
    LimpaTiposMovimento();
    btnLimpaTipos = botao(filtros, u"btnLimpaTipos"_s, u"X"_s, u"Limpar Filtro"_s);
    g->addWidget(new QLabel(u"Tipo de Movimento"_s, filtros), 0, 0);
    g->addWidget(cbTiposMovimento, 0, 1, 1, 2);
    g->addWidget(btnLimpaTipos, 0, 3);
    rdbLote = new QRadioButton(u"Lote"_s, filtros);
    rdbCliente = new QRadioButton(u"Cliente"_s, filtros);
    rdbEntrega = new QRadioButton(u"Data de Entrega"_s, filtros);
    rdbPedido = new QRadioButton(u"Data do Pedido"_s, filtros);
    rdbLote->setChecked(true);
    auto *por = new QHBoxLayout;
    por->addWidget(new QLabel(u"Pesquisa por"_s, filtros));
    for (QRadioButton *r : {rdbLote, rdbCliente, rdbEntrega, rdbPedido}) {
        por->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this] { mostraFiltro(); });
    }
    por->addStretch(1);
    g->addLayout(por, 1, 0, 1, 4);
    edtLote = campoCodigo(filtros, u"edtLote"_s);
    btnPesqLote = botao(filtros, u"btnPesqLote"_s, u"..."_s, u"Pesquisar lote"_s);
    btnLimpaLote = botao(filtros, u"btnLimpaLote"_s, u"X"_s, u"Limpar lote"_s);
    edtItinerario = CampoPcp(filtros, u"edtItinerario"_s, true);
    edtCliente = campoCodigo(filtros, u"edtCliente"_s);
    btnPesqCliente = botao(filtros, u"btnPesqCliente"_s, u"..."_s, u"Pesquisar cliente"_s);
    btnLimpaCliente = botao(filtros, u"btnLimpaCliente"_s, u"X"_s, u"Limpar cliente"_s);
    edtNomeCliente = CampoPcp(filtros, u"edtNomeCliente"_s, true);
    const QDate hoje = db::DataHoraServidor(db_).date();
    dtpIni = new QDateEdit(hoje, filtros);
    dtpIni->setObjectName(u"dtpIni"_s);
    dtpFim = new QDateEdit(hoje, filtros);
    dtpFim->setObjectName(u"dtpFim"_s);
    for (QDateEdit *d : {dtpIni, dtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    lblA_ = new QLabel(u"à"_s, filtros);
    auto *campos = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{
             edtLote, btnPesqLote, btnLimpaLote, edtItinerario, edtCliente, btnPesqCliente,
             btnLimpaCliente, edtNomeCliente, dtpIni, lblA_, dtpFim})
        campos->addWidget(w);
    campos->setStretchFactor(edtItinerario, 1);
    campos->setStretchFactor(edtNomeCliente, 1);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, filtros);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    ckbSelecionaTodos = new QCheckBox(u"Seleciona todos"_s, filtros);
    ckbSelecionaTodos->setObjectName(u"ckbSelecionaTodos"_s);
    ckbSelecionaTodos->setChecked(true);
    btnAdicionar = new QPushButton(u"Adicionar"_s, filtros);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    campos->addSpacing(12);
    campos->addWidget(btnPesquisar);
    campos->addWidget(ckbSelecionaTodos);
    campos->addWidget(btnAdicionar);
    g->addLayout(campos, 2, 0, 1, 4);
    g->setColumnStretch(1, 1);
    connect(btnLimpaTipos, &QToolButton::clicked, this, [this] { LimpaTiposMovimento(); });
    connect(btnPesqLote, &QToolButton::clicked, this, [this] { ui::guarded([this] { EscolheLote(); }); });
    connect(btnPesqCliente, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { EscolheCliente(); }); });
    connect(edtLote, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { confereLote(); }); });
    connect(edtCliente, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { confereCliente(); }); });
    connect(btnLimpaLote, &QToolButton::clicked, this, [this] {
        edtLote->clear();
        edtItinerario->clear();
        loteEncontrado_ = 0;
    });
    connect(btnLimpaCliente, &QToolButton::clicked, this, [this] {
        edtCliente->clear();
        edtNomeCliente->clear();
        clienteEncontrado_ = 0;
    });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { Adicionar(); });
    connect(ckbSelecionaTodos, &QCheckBox::clicked, this, [this](bool todos) {
        for (int i = 0; i < marcados_.size(); ++i)
            MarcaPedido(i, todos);
    });
}

void TfrmPCPPesqPedidosEmCarteira::mostraFiltro()
{
    const bool lote = rdbLote->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{edtLote, btnPesqLote, btnLimpaLote,
                                                       edtItinerario})
        w->setVisible(lote);
    const bool cliente = rdbCliente->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{edtCliente, btnPesqCliente,
                                                       btnLimpaCliente, edtNomeCliente})
        w->setVisible(cliente);
    const bool datas = rdbEntrega->isChecked() || rdbPedido->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{dtpIni, lblA_, dtpFim})
        w->setVisible(datas);
}

void TfrmPCPPesqPedidosEmCarteira::LimpaTiposMovimento()
{
    for (int i = 0; i < cbTiposMovimento->itemCount(); ++i)
        cbTiposMovimento->setChecked(i, i == 0);
}

void TfrmPCPPesqPedidosEmCarteira::EscolheLote()
{
    if (!edtLote->text().trimmed().isEmpty()) {
        loteEncontrado_ = -1; // looked up again even when unchanged
        confereLote();
        return;
    }
    if (const auto escolhido = buscaLote ? buscaLote() : std::nullopt) {
        edtLote->setText(QString::number(escolhido->first));
        edtItinerario->setText(escolhido->second);
        loteEncontrado_ = escolhido->first;
    }
}

void TfrmPCPPesqPedidosEmCarteira::confereLote()
{
    const QString texto = edtLote->text().trimmed();
    const int codigo = texto.toInt();
    if (texto.isEmpty()) {
        edtItinerario->clear();
        loteEncontrado_ = 0;
        return;
    }
    if (codigo == loteEncontrado_)
        return;
    std::optional<QString> itinerario;
    try {
        itinerario = ItinerarioLoteAberto(db_, db::currentCompany(), codigo);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar lote! Msg.Original: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (!itinerario) {
        edtLote->clear();
        edtItinerario->clear();
        loteEncontrado_ = 0;
        MensagemSistema(u"Lote não encontrado ou sua situação é diferente de \"Aberto\"!"_s, u"I"_s);
        return;
    }
    edtItinerario->setText(*itinerario);
    loteEncontrado_ = codigo;
}

void TfrmPCPPesqPedidosEmCarteira::EscolheCliente()
{
    if (!edtCliente->text().trimmed().isEmpty()) {
        clienteEncontrado_ = -1;
        confereCliente();
        return;
    }
    if (const auto escolhido = buscaCliente ? buscaCliente() : std::nullopt) {
        edtCliente->setText(QString::number(escolhido->first));
        edtNomeCliente->setText(escolhido->second);
        clienteEncontrado_ = escolhido->first;
    }
}

void TfrmPCPPesqPedidosEmCarteira::confereCliente()
{
    const QString texto = edtCliente->text().trimmed();
    const int codigo = texto.toInt();
    if (texto.isEmpty()) {
        edtNomeCliente->clear();
        clienteEncontrado_ = 0;
        return;
    }
    if (codigo == clienteEncontrado_)
        return;
    std::optional<QString> nome;
    try {
        nome = app::NomeFantasiaCliente(db_, db::currentCompany(), codigo);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar cliente! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (!nome) {
        edtCliente->clear();
        edtNomeCliente->clear();
        clienteEncontrado_ = 0;
        MensagemSistema(u"Cliente não encontrado!"_s, u"I"_s);
        return;
    }
    edtNomeCliente->setText(nome->trimmed());
    clienteEncontrado_ = codigo;
}

FiltroPedidosCarteira TfrmPCPPesqPedidosEmCarteira::filtro(bool &algumTipo) const
{
    using Por = FiltroPedidosCarteira::Por;
    FiltroPedidosCarteira f;
    f.empresa = db::currentCompany();
    f.filial = filial_;
    f.codPlano = codPlano_;
    algumTipo = false;
    bool todos = false;
    for (int i = 0; i < cbTiposMovimento->itemCount(); ++i) {
        if (!cbTiposMovimento->isChecked(i))
            continue;
        algumTipo = true;
        const QString texto = cbTiposMovimento->itemText(i);
        if (texto.startsWith(u"000"_s))
            todos = true;
        else
            f.tiposMovimento << texto.section(u'-', 0, 0).trimmed().toInt();
    }
    // Only "000-TODOS" ticked: no filter.
    if (todos && f.tiposMovimento.isEmpty())
        f.tiposMovimento.clear();
    f.por = rdbCliente->isChecked()   ? Por::Cliente
            : rdbEntrega->isChecked() ? Por::DataEntrega
            : rdbPedido->isChecked()  ? Por::DataPedido
                                      : Por::Lote;
    f.codLote = std::max(loteEncontrado_, 0);
    f.codCli = std::max(clienteEncontrado_, 0);
    f.de = dtpIni->date();
    f.ate = dtpFim->date();
    return f;
}

void TfrmPCPPesqPedidosEmCarteira::Pesquisar()
{
    if (rdbLote->isChecked())
        confereLote();
    if (rdbCliente->isChecked())
        confereCliente();
    bool algumTipo = false;
    const FiltroPedidosCarteira f = filtro(algumTipo);
    if (const QString r = RecusaFiltroPedidosCarteira(f, algumTipo); !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    expPedidos->collapseAll();
    ordens_.clear();
    marcados_.clear();
    itens_.clear();
    grdPedidos->setRowCount(0);
    db::RowSet pedidos;
    try {
        pedidos = PedidosEmCarteira(db_, f);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar os pedidos em carteira! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (pedidos.isEmpty()) {
        MensagemSistema(u"Não há pedidos disponíveis nos filtros informados!"_s, u"I"_s);
        return;
    }
    grdPedidos->setRowCount(int(pedidos.size()));
    for (int i = 0; i < pedidos.size(); ++i) {
        ordens_ << pedidos.value(i, u"COD_PED"_s).toInt();
        marcados_ << true;
        grdPedidos->setItem(i, 2, new QTableWidgetItem(QString::number(ordens_.last())));
        grdPedidos->setItem(i, 3, new QTableWidgetItem(pedidos.value(i, u"COD_CLI"_s).toString()));
        grdPedidos->setItem(i, 4,
                            new QTableWidgetItem(pedidos.value(i, u"NOME_FANTASIA"_s).toString()));
        MarcaPedido(i, true);
    }
    try {
        itens_ = ItensPedidosEmCarteira(db_, f.empresa, filial_, ordens_, &descricoes_);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar produtos dos pedidos em carteira! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    grdPedidos->setCurrentCell(0, 2);
}

void TfrmPCPPesqPedidosEmCarteira::MarcaPedido(int linha, bool marcado)
{
    if (linha < 0 || linha >= marcados_.size())
        return;
    marcados_[linha] = marcado;
    auto *marca = new QTableWidgetItem;
    // Not user-checkable: the click on the cell ticks it, once.
    marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    marca->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    grdPedidos->setItem(linha, 0, marca);
}

QWidget *TfrmPCPPesqPedidosEmCarteira::itensDoPedido(int linha)
{
    if (linha < 0 || linha >= ordens_.size())
        return nullptr;
    auto *grade = new QTableWidget(0, 4);
    grade->setObjectName(u"grdItens"_s);
    grade->setHorizontalHeaderLabels({u"Código"_s, u"Produto"_s, u"Unid"_s, u"Quantidade"_s});
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade->verticalHeader()->hide();
    for (const PedidoPlanoVendas &i : itens_) {
        if (i.codPed != ordens_.at(linha))
            continue;
        const int r = grade->rowCount();
        grade->insertRow(r);
        grade->setItem(r, 0, new QTableWidgetItem(QString::number(i.codProd)));
        grade->setItem(r, 1, new QTableWidgetItem(descricoes_.value(i.codProd)));
        grade->setItem(r, 2, new QTableWidgetItem(i.unid));
        auto *qtd = new QTableWidgetItem(QuantidadeImpressa(i.qtd));
        qtd->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->setItem(r, 3, qtd);
    }
    grade->resizeColumnToContents(0);
    return grade;
}

void TfrmPCPPesqPedidosEmCarteira::Adicionar()
{
    expPedidos->collapseAll();
    pedidos_.clear();
    for (int i = 0; i < ordens_.size(); ++i) {
        if (!marcados_.at(i))
            continue;
        for (const PedidoPlanoVendas &item : itens_)
            if (item.codPed == ordens_.at(i))
                pedidos_ << item;
    }
    adicionados_ = true;
    accept();
}

} // namespace tarvo::production
