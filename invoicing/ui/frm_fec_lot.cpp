#include "invoicing/ui/frm_fec_lot.h"

#include "framework/core/format_float.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "invoicing/emissao_automatica.h"
#include "invoicing/ui/frm_ger_aut_nf.h"
#include "invoicing/ui/grade_pedidos.h"
#include "logistics/lote_composicao.h"
#include "sales/fechamento_lote.h"
#include "sales/impressao_pedido.h"
#include "sales/parametros_venda.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"
#include "sales/ui/janelas_presenca_pedidos.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// The busy cursor for the length of a block, also when it throws.
struct Ocupado {
    Ocupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ocupado() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmFecLot::TfrmFecLot(db::Database &db, int company, QWidget *parent)
    : QWidget(parent), db_(db), company_(company)
{
    setObjectName(u"frmFecLot"_s);
    setWindowTitle(u":: Fechamento do Lote ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    ui::registraInstanciaUnica(u"TfrmFecLot"_s, this);

    auto *grupo = new QGroupBox(u"Lote Digitação"_s, this);
    edtLote = new QLineEdit(grupo);
    edtLote->setObjectName(u"edtLote"_s);
    edtLote->setReadOnly(true);
    edtLote->setMaximumWidth(90);
    btnPesquisaLote = new QPushButton(u"..."_s, grupo);
    btnPesquisaLote->setObjectName(u"btnPesquisaLote"_s);
    btnPesquisaLote->setMaximumWidth(30);
    edtItinerario = new QLineEdit(grupo);
    edtItinerario->setObjectName(u"edtItinerario"_s);
    edtItinerario->setReadOnly(true);
    edtVeiculo = new QLineEdit(grupo);
    edtVeiculo->setObjectName(u"edtVeiculo"_s);
    edtVeiculo->setReadOnly(true);
    cmbTipoMovto = new QComboBox(grupo);
    cmbTipoMovto->setObjectName(u"cmbTipoMovto"_s);
    cmbTipoMovto->setMinimumWidth(180);
    auto *g = new QGridLayout(grupo);
    g->addWidget(new QLabel(u"Lote"_s), 0, 0);
    g->addWidget(new QLabel(u"Itinerário"_s), 0, 2);
    g->addWidget(new QLabel(u"Veículo"_s), 0, 3);
    g->addWidget(new QLabel(u"Tipo de Movimento"_s), 0, 4);
    g->addWidget(edtLote, 1, 0);
    g->addWidget(btnPesquisaLote, 1, 1);
    g->addWidget(edtItinerario, 1, 2);
    g->addWidget(edtVeiculo, 1, 3);
    g->addWidget(cmbTipoMovto, 1, 4);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(3, 1);

    grdNotas = gradePedidos(this, u"grdNotas"_s,
                     {u"Seq."_s, u"Filial"_s, u"Pedido"_s, u"Tipo Movto."_s, u"Cód.Cli."_s,
                      u"Cliente"_s, u"Vlr. Total"_s, u"Data"_s});
    grdNotas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdNotas->setToolTip(u"<< Múltiplas seleções habilitada Utilize CTRL >>"_s);
    grdPedidos = gradePedidos(this, u"grdPedidos"_s,
                       {u"Seq."_s, u"Filial"_s, u"Pedido"_s, u"Cód.Cli."_s, u"Cliente"_s,
                        u"Vlr.Total"_s, u"Data"_s});
    grdPedidos->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *grupoNotas = new QGroupBox(u"Notas Fiscais"_s, this);
    (new QVBoxLayout(grupoNotas))->addWidget(grdNotas);
    auto *grupoPedidos = new QGroupBox(u"Pedidos"_s, this);
    (new QVBoxLayout(grupoPedidos))->addWidget(grdPedidos);

    btnPedidos = new QPushButton(u"Pedidos"_s, this);
    btnPedidos->setObjectName(u"btnPedidos"_s);
    btnGerarNFs = new QPushButton(u"Gerar NF´s"_s, this);
    btnGerarNFs->setObjectName(u"btnGerarNFs"_s);
    btnRomaneio = new QPushButton(u"Romaneio de Carga"_s, this);
    btnRomaneio->setObjectName(u"btnRomaneio"_s);
    btnEnviarNFs = new QToolButton(this);
    btnEnviarNFs->setObjectName(u"btnEnviarNFs"_s);
    btnEnviarNFs->setText(u"Enviar NF´s para SEFAZ"_s);
    btnEnviarNFs->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(btnEnviarNFs);
    menu->addAction(u"Impressão NF I"_s, this, [this] { AbreJanelaNF(u"TR_nf"_s); });
    menu->addAction(u"Impressão NF II"_s, this, [this] { AbreJanelaNF(u"TR_nfII"_s); });
    menu->addAction(u"Enviar para SEFAZ"_s, this, [this] { AbreJanelaNF(u"TR_nfe"_s); });
    btnEnviarNFs->setMenu(menu);
    btnFecharLote = new QPushButton(u"Fechar Lote"_s, this);
    btnFecharLote->setObjectName(u"btnFecharLote"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnPedidos);
    botoes->addWidget(btnGerarNFs);
    botoes->addWidget(btnRomaneio);
    botoes->addWidget(btnEnviarNFs);
    botoes->addWidget(btnFecharLote);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addWidget(grupoNotas, 3);
    layout->addWidget(grupoPedidos, 2);
    layout->addLayout(botoes);

    const app::LookupScope scope = app::lookupScope(db_, company_, usuarioAtual().userCode);
    app::TiposMovimentoFiltro filtro;
    filtro.tipo = u"S"_s;
    filtro.ativo = u"S"_s;
    filtro.habVenda = u"S"_s;
    PreencheComboTiposMovimento(db_, scope, filtro, false, true, cmbTipoMovto);
    cmbTipoMovto->insertItem(0, u"000-TODOS"_s, 0);
    cmbTipoMovto->setCurrentIndex(0);

    const auto ligar = [this](QAbstractButton *b, auto f) {
        connect(b, &QAbstractButton::clicked, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    ligar(btnPesquisaLote, &TfrmFecLot::btnPesquisaLoteClick);
    ligar(btnPedidos, &TfrmFecLot::btnPedidosClick);
    connect(btnGerarNFs, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnGerarNFsClick(); }); });
    ligar(btnRomaneio, &TfrmFecLot::btnRomaneioClick);
    connect(btnEnviarNFs, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { AbreJanelaNF(u"TR_nfe"_s); }); });
    ligar(btnFecharLote, &TfrmFecLot::btnFecharLoteClick);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

TfrmFecLot::~TfrmFecLot()
{
    logistics::EsqueceLoteComposicao();
    ui::retiraInstanciaUnica(u"TfrmFecLot"_s, this);
}

void TfrmFecLot::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && codLote_ != 0)
        ui::guarded([this] { ConsultaLote(); });
}

void TfrmFecLot::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmFecLot::mostraGrade(QTableWidget *g, const db::RowSet &rows, bool comTipo)
{
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        QStringList valores{rows.value(r, u"SEQ_ENTREGA"_s).toString(),
                            rows.value(r, u"COD_DIV"_s).toString(),
                            rows.value(r, u"COD_PED"_s).toString()};
        if (comTipo)
            valores << rows.value(r, u"APELIDO_TIPO_MOVTO"_s).toString().trimmed();
        valores << rows.value(r, u"COD_CLI"_s).toString()
                << rows.value(r, u"NOME_FANTASIA"_s).toString().trimmed()
                << formatFloat(rows.value(r, u"VR_PEDIDO"_s).toDouble(), 2)
                << rows.value(r, u"DATA"_s).toDateTime().date().toString(u"dd/MM/yyyy"_s);
        for (int c = 0; c < int(valores.size()); ++c) {
            auto *i = new QTableWidgetItem(valores[c]);
            const bool numero = c < 3 || (comTipo ? c == 4 || c == 6 : c == 3 || c == 5);
            if (numero)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, i);
        }
    }
    g->resizeColumnsToContents();
    const int cliente = comTipo ? 5 : 4;
    g->setColumnWidth(cliente, std::max(g->columnWidth(cliente), 260));
}

void TfrmFecLot::SelecionaLote(int codLote)
{
    codLote_ = codLote;
    ConsultaLote();
    ConsultaPedidosLote();
    ConsultaPedidosSemNFLote();
}

void TfrmFecLot::ConsultaLote()
{
    lote_ = sales::ConsultaLote(db_, company_, codLote_);
    edtLote->setText(lote_.isEmpty() ? QString() : lote_.value(0, u"COD_LOTE"_s).toString());
    edtItinerario->setText(lote_.value(0, u"ITNDES"_s).toString().trimmed());
    edtVeiculo->setText(lote_.value(0, u"MODELO"_s).toString().trimmed());
}

void TfrmFecLot::ConsultaPedidosLote()
{
    const int tipo = cmbTipoMovto->currentText().section(u'-', 0, 0).trimmed().toInt();
    const int lote = lote_.isEmpty() ? 0 : lote_.value(0, u"COD_LOTE"_s).toInt();
    pedidos_ = sales::ConsultaPedidosLote(db_, company_, lote, tipo);
    mostraGrade(grdNotas, pedidos_, true);
}

void TfrmFecLot::ConsultaPedidosSemNFLote()
{
    const int lote = lote_.isEmpty() ? 0 : lote_.value(0, u"COD_LOTE"_s).toInt();
    semNF_ = sales::ConsultaPedidosSemNFLote(db_, company_, lote, nomeUsuarioAtual(),
                                             ParametrosEmissaoNF::le(db_, company_).minutosReserva);
    mostraGrade(grdPedidos, semNF_, false);
}

void TfrmFecLot::btnPesquisaLoteClick()
{
    int escolhido = 0;
    if (EscolheLote) {
        escolhido = EscolheLote();
    } else {
        sales::TfrmPesqCadLotPed pesquisa(db_, this);
        pesquisa.exec();
        const db::RowSet &r = pesquisa.LoteEscolhido();
        if (!r.isEmpty() && !r.value(0, u"COD_LOTE"_s).isNull())
            escolhido = r.value(0, u"COD_LOTE"_s).toInt();
    }
    if (escolhido != 0)
        SelecionaLote(escolhido);
}

void TfrmFecLot::btnPedidosClick()
{
    if (pedidos_.isEmpty())
        return;
    Ocupado ocupado;
    QList<int> selecionados;
    // The selection's order is the order the rows were picked in.
    const QModelIndexList linhas = grdNotas->selectionModel()->selectedRows();
    for (const QModelIndex &i : linhas)
        selecionados << i.row();
    const QString layout = sales::ParametrosVenda::le(db_).TIPO_IMP_PED_VDA.trimmed();
    sales::ImprimePedidosLote(db_, company_, usuarioAtual().userCode,
                              sales::PedidosAImprimirLote(pedidos_, selecionados, layout), layout,
                              ImprimePedido);
}

TfrmGerAutNF *TfrmFecLot::btnGerarNFsClick()
{
    if (semNF_.isEmpty())
        return nullptr;
    Ocupado ocupado;
    grdPedidos->setUpdatesEnabled(false);
    struct Repinta {
        QWidget *w;
        ~Repinta() { w->setUpdatesEnabled(true); }
    } repinta{grdPedidos};
    auto *janela = ui::instanciaUnica<TfrmGerAutNF>(u"TfrmGerAutNF"_s);
    if (!janela) {
        ui::ModoAbertura modo;
        modo.instancia = ui::ModoAbertura::Instancia::Unica;
        modo.top = 0;
        modo.left = 0;
        janela = qobject_cast<TfrmGerAutNF *>(ui::windowOpener().open(u"TfrmGerAutNF"_s, modo));
        if (!janela)
            return nullptr;
    }
    janela->CarregaPedidosLote(semNF_);
    janela->ModoLote(lote_.value(0, u"COD_LOTE"_s).toInt());
    janela->show();
    janela->raise();
    const ParametrosEmissaoNF par = ParametrosEmissaoNF::le(db_, company_);
    if (par.indDiretaNfFecLote == u"S"_s && par.origemCfopNf == u"M"_s)
        janela->ModoDiretoLote();
    return janela;
}

void TfrmFecLot::btnRomaneioClick()
{
    if (pedidos_.isEmpty() && semNF_.isEmpty())
        return;
    ConsultaPedidosLote();
    ConsultaPedidosSemNFLote();
    Ocupado ocupado;
    if (grdNotas->rowCount() > 0)
        grdNotas->setCurrentCell(0, 0);
    // The composition takes the batch's vehicle, itinerary and orders for its new load.
    logistics::EntregaLoteComposicao(logistics::LoteDasLinhas(lote_, pedidos_));
    sales::AbreJanelaModalPorClasse(u"TfrmComposicao"_s, true);
}

void TfrmFecLot::AbreJanelaNF(const QString &classe)
{
    if (semNF_.isEmpty())
        return;
    {
        Ocupado ocupado;
        sales::AbreJanelaModalPorClasse(classe, false);
    }
    ConsultaPedidosLote();
    ConsultaPedidosSemNFLote();
}

void TfrmFecLot::btnFecharLoteClick()
{
    if (lote_.isEmpty())
        return;
    if (!sales::FechaLote(db_, company_, lote_.value(0, u"COD_LOTE"_s).toInt()))
        return;
    lote_ = {};
    logistics::EsqueceLoteComposicao();
    pedidos_ = {};
    semNF_ = {};
    mostraGrade(grdNotas, pedidos_, true);
    mostraGrade(grdPedidos, semNF_, false);
    edtLote->clear();
    edtItinerario->clear();
    edtVeiculo->clear();
}

} // namespace tarvo::invoicing
