#include "production/ui/frm_pcp_pesq_pedidos_carteira.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "production/ui/pcp_janela.h"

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
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::production {

using namespace Qt::StringLiterals;

TfrmPCPPesqPedidosEmCarteira::TfrmPCPPesqPedidosEmCarteira(db::Database &db, int filial,
                                                           int codPlano, QWidget *parent)
    : QDialog(parent), db_(db), filial_(filial), codPlano_(codPlano)
{
    setObjectName(u"TfrmPCPPesqPedidosEmCarteira"_s);
    setWindowTitle(u":: PCP - Pesquisa Pedidos em Carteira ::"_s);
    auto *l = new QVBoxLayout(this);
    auto *filtros = new QGroupBox(u"Filtros"_s, this);
    auto *g = new QGridLayout(filtros);
    cbTiposMovimento = new TRyCheckCombo(filtros);
    cbTiposMovimento->setObjectName(u"cbTiposMovimento"_s);
    const UsuarioPcp u = UsuarioAtualPcp();
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    PreencheCheckComboTiposMovimento(db, app::lookupScope(db, u.empresa, u.usuario), saidas, true,
                                     true, cbTiposMovimento);
    if (cbTiposMovimento->itemCount() > 0)
        cbTiposMovimento->setChecked(0, true);
    g->addWidget(new QLabel(u"Tipo de Movimento"_s, filtros), 0, 0);
    g->addWidget(cbTiposMovimento, 0, 1, 1, 3);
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
    g->addLayout(por, 1, 0, 1, 4);
    edtLote = CampoPcp(filtros, u"edtLote"_s);
    edtCliente = CampoPcp(filtros, u"edtCliente"_s);
    const QDate hoje = db::DataHoraServidor(db).date();
    dtpIni = new QDateEdit(hoje, filtros);
    dtpIni->setObjectName(u"dtpIni"_s);
    dtpFim = new QDateEdit(hoje, filtros);
    dtpFim->setObjectName(u"dtpFim"_s);
    for (QDateEdit *d : {dtpIni, dtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    auto *campos = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{edtLote, edtCliente, dtpIni, dtpFim})
        campos->addWidget(w);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, filtros);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    ckbSelecionaTodos = new QCheckBox(u"Seleciona todos"_s, filtros);
    ckbSelecionaTodos->setObjectName(u"ckbSelecionaTodos"_s);
    ckbSelecionaTodos->setChecked(true);
    btnAdicionar = new QPushButton(u"Adicionar"_s, filtros);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    campos->addStretch(1);
    campos->addWidget(btnPesquisar);
    campos->addWidget(ckbSelecionaTodos);
    campos->addWidget(btnAdicionar);
    g->addLayout(campos, 2, 0, 1, 4);
    l->addWidget(filtros);
    grdPedidos = new QTableWidget(0, 4, this);
    grdPedidos->setObjectName(u"grdPedidos"_s);
    grdPedidos->setHorizontalHeaderLabels({u"Seleciona"_s, u"Pedido"_s, u"Código"_s, u"Cliente"_s});
    grdItens = new QTableWidget(0, 4, this);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setHorizontalHeaderLabels({u"Código"_s, u"Produto"_s, u"Unid"_s, u"Quantidade"_s});
    for (QTableWidget *t : {grdPedidos, grdItens}) {
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->horizontalHeader()->setStretchLastSection(true);
    }
    l->addWidget(grdPedidos, 2);
    l->addWidget(grdItens, 1);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { Adicionar(); });
    connect(ckbSelecionaTodos, &QCheckBox::clicked, this, [this](bool todos) {
        for (int i = 0; i < marcados_.size(); ++i)
            MarcaPedido(i, todos);
    });
    connect(grdPedidos, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 0 && linha < marcados_.size())
            MarcaPedido(linha, !marcados_.at(linha));
    });
    connect(grdPedidos, &QTableWidget::currentCellChanged, this, [this] { mostraItens(); });
    mostraFiltro();
    resize(820, 520);
}

void TfrmPCPPesqPedidosEmCarteira::mostraFiltro()
{
    edtLote->setVisible(rdbLote->isChecked());
    edtCliente->setVisible(rdbCliente->isChecked());
    const bool datas = rdbEntrega->isChecked() || rdbPedido->isChecked();
    dtpIni->setVisible(datas);
    dtpFim->setVisible(datas);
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
    f.codLote = edtLote->text().toInt();
    f.codCli = edtCliente->text().toInt();
    f.de = dtpIni->date();
    f.ate = dtpFim->date();
    return f;
}

void TfrmPCPPesqPedidosEmCarteira::Pesquisar()
{
    bool algumTipo = false;
    const FiltroPedidosCarteira f = filtro(algumTipo);
    if (const QString r = RecusaFiltroPedidosCarteira(f, algumTipo); !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    ordens_.clear();
    marcados_.clear();
    itens_.clear();
    grdPedidos->setRowCount(0);
    grdItens->setRowCount(0);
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
        grdPedidos->setItem(i, 1, new QTableWidgetItem(QString::number(ordens_.last())));
        grdPedidos->setItem(i, 2, new QTableWidgetItem(pedidos.value(i, u"COD_CLI"_s).toString()));
        grdPedidos->setItem(i, 3,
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
    grdPedidos->setCurrentCell(0, 1);
    mostraItens();
}

void TfrmPCPPesqPedidosEmCarteira::MarcaPedido(int linha, bool marcado)
{
    if (linha < 0 || linha >= marcados_.size())
        return;
    marcados_[linha] = marcado;
    grdPedidos->setItem(linha, 0, new QTableWidgetItem(marcado ? u"Sim"_s : u"Não"_s));
}

void TfrmPCPPesqPedidosEmCarteira::mostraItens()
{
    const int linha = grdPedidos->currentRow();
    grdItens->setRowCount(0);
    if (linha < 0 || linha >= ordens_.size())
        return;
    for (const PedidoPlanoVendas &i : itens_) {
        if (i.codPed != ordens_.at(linha))
            continue;
        const int r = grdItens->rowCount();
        grdItens->insertRow(r);
        grdItens->setItem(r, 0, new QTableWidgetItem(QString::number(i.codProd)));
        grdItens->setItem(r, 1, new QTableWidgetItem(descricoes_.value(i.codProd)));
        grdItens->setItem(r, 2, new QTableWidgetItem(i.unid));
        auto *qtd = new QTableWidgetItem(QuantidadeImpressa(i.qtd));
        qtd->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdItens->setItem(r, 3, qtd);
    }
}

void TfrmPCPPesqPedidosEmCarteira::Adicionar()
{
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
