// The product area of the order entry window: one item keyed at a time into tbPed_item, its
// product found and checked, priced, its quantity converted and checked, and saved into the
// order with the running total, the margin and the container items it brings.

#include "sales/ui/f_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/dataset_editor_binder.h"
#include "logistics/pesos_pedido.h"
#include "sales/cliente_pedido.h"
#include "sales/devolucoes_vinculadas.h"
#include "sales/entrada_item_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/order_entry_services.h"
#include "sales/preco_item_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/totais_pedido.h"
#include "sales/ui/desbloqueios_pedido.h"
#include "sales/ui/dialogos_pedido.h"
#include "sales/ui/f_pedido_itens_shared.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableView>

namespace tarvo::sales {

using namespace pedido_itens;

std::function<int(int filial)> ConsultaProdutoTabelaPedido;
std::function<int(int filial, const QString &similar)> ConsultaProdutoSimilarPedido;

namespace {

// A number as the clerk types it ("1.234,56"); an empty or unreadable text is 0.
double numeroDigitado(const QString &typed)
{
    try {
        return typed.trimmed().isEmpty() ? 0.0 : TextoParaValor(typed.trimmed());
    } catch (const ConversionError &) {
        return 0.0;
    }
}

QString dinheiro(double value)
{
    return formatFloat(text("#,##0.00"), value);
}

} // namespace

// ---------------------------------------------------------------- helpers

bool TF_pedido::itemEmEdicao() const
{
    const db::DatasetState s = dm_.tbPed_item.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

bool TF_pedido::itemNovo() const
{
    return dm_.tbPed_item.State() == db::DatasetState::Insert;
}

// A new order, or "Inclui Produto" pressed: the code starts a new item.
bool TF_pedido::inclusaoNova() const
{
    return novo_ || inclusaoTag_ == 1;
}

bool TF_pedido::pedidoConferido() const
{
    return dm_.tbPedido.Active() &&
           dm_.tbPedido.FieldByName(text("STATUS_PED")).AsString().trimmed() == QLatin1String("C");
}

ItemPedido TF_pedido::itemAtual() const
{
    return ItemPedido::le(dm_.tbPed_item);
}

void TF_pedido::gravaItem(const ItemPedido &item)
{
    item.grava(dm_.tbPed_item);
    itemBinder_->load();
    itemBinder_->updateEditable();
}

QString TF_pedido::listaDigitada() const
{
    return dbeLstPrc->text().trimmed();
}

void TF_pedido::atualizaContextoPreco()
{
    db::Dataset &p = dm_.tbPedido;
    ContextoPrecoPedido &c = preco_->contexto;
    c.empresa = db::currentCompany();
    c.filial = p.FieldByName(text("COD_DIV")).AsInteger();
    c.cliente = p.FieldByName(text("COD_CLI")).AsInteger();
    c.condicao = p.FindField(text("COD_PAGTO")) ? p.FieldByName(text("COD_PAGTO")).AsInteger() : 0;
    c.vendedor = p.FieldByName(text("COD_VEND")).AsInteger();
    c.data = p.FieldByName(text("DATA")).AsDate();
    c.atendimentoInterno = p.FieldByName(text("FLAG")).AsString().trimmed();
    // The customer's discount is read again only when the customer changes.
    if (c.cliente != clienteDesconto_) {
        QSqlQuery q = dm_.Connection().exec(
            text("SELECT DESCONTO FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
            {c.empresa, c.cliente});
        c.descontoCliente = q.next() ? q.value(0).toDouble() : 0;
        clienteDesconto_ = c.cliente;
    }
}

void TF_pedido::abreEstoqueFilial(int produto)
{
    if (produto <= 0) {
        DBEdit12->clear();
        return;
    }
    const double estoque =
        EstoqueFilial(dm_.Connection(), db::currentCompany(),
                      dm_.tbPedido.FieldByName(text("COD_DIV")).AsInteger(), produto);
    DBEdit12->setText(formatFloat(text("#,##0.000"), estoque));
}

void TF_pedido::atribuiFilialEstoqueFisico()
{
    db::Dataset &item = dm_.tbPed_item;
    if (!itemEmEdicao())
        return;
    item.FieldByName(text("COD_FIL_EST_FISICO"))
        .SetValue(AtribuiFilialEstoqueFisico(
            dm_.Connection(), db::currentCompany(), item.FieldByName(text("COD_SET")).Value(),
            dm_.tbPedido.FieldByName(text("COD_DIV")).AsInteger()));
}

// The unit list: the product's base, conversion and packing units (all of the company's
// units when the product has no base unit).
void TF_pedido::carregaUnidades()
{
    const QSignalBlocker quiet(lcbunid);
    lcbunid->clear();
    QStringList units;
    QSqlQuery q =
        produto_ && !produto_->UNID.isEmpty()
            ? dm_.Connection().exec(
                  text("SELECT COD_UNID FROM CE_UNIDADES WHERE COD_EMP = ? AND "
                       "(COD_UNID = ? OR COD_UNID = ? OR COD_UNID = ?) ORDER BY COD_UNID"),
                  {db::currentCompany(), produto_->UNID, produto_->FATORUN.trimmed(),
                   produto_->PE_UNID.trimmed()})
            : dm_.Connection().exec(
                  text("SELECT COD_UNID FROM CE_UNIDADES WHERE COD_EMP = ? ORDER BY COD_UNID"),
                  {db::currentCompany()});
    while (q.next())
        units << q.value(0).toString().trimmed();
    // The product's base unit is offered even when the register of units lacks it.
    if (produto_ && !produto_->UNID.isEmpty() && !units.contains(produto_->UNID))
        units.prepend(produto_->UNID);
    // The item shown keeps its unit even when the product's register changed since.
    if (dm_.tbPed_item.Active() && !dm_.tbPed_item.IsEmpty()) {
        const QString atual = dm_.tbPed_item.FieldByName(text("UNID")).AsString().trimmed();
        if (!atual.isEmpty() && !units.contains(atual))
            units << atual;
    }
    for (const QString &u : std::as_const(units))
        lcbunid->addItem(u, u);
    itemBinder_->load();
}

void TF_pedido::atualizaUnidadeVasilhame()
{
    const QString unit = lcbunid->currentData().toString().trimmed();
    UnidadeVasilhame = false;
    if (unit.isEmpty())
        return;
    QSqlQuery q = dm_.Connection().exec(
        text("SELECT EXIGE_VASILHAME FROM CE_UNIDADES WHERE COD_EMP = ? AND COD_UNID = ?"),
        {db::currentCompany(), unit});
    UnidadeVasilhame = q.next() && q.value(0).toString().trimmed() == QLatin1String("S");
}

void TF_pedido::exibeUltimoPreco()
{
    const int produto =
        dm_.tbPed_item.Active() && !dm_.tbPed_item.IsEmpty() ? itemAtual().COD_PROD : 0;
    Epreco->clear();
    if (produto <= 0)
        return;
    atualizaContextoPreco();
    if (const std::optional<double> v = preco_->UltimoPreco(produto))
        Epreco->setText(formatFloat(text("###,##0.00"), *v));
}

void TF_pedido::mostraTotalPedido(double valor)
{
    lbltotal->setText(dinheiro(valor));
}

void TF_pedido::atualizaTotal()
{
    mostraTotalPedido(dm_.tbPedido.FieldByName(text("VR_PEDIDO")).AsFloat());
}

void TF_pedido::insereItem(int item)
{
    db::Dataset &items = dm_.tbPed_item;
    items.Append();
    items.FieldByName(text("COD_EMP")).SetValue(dm_.tbPedido.FieldByName(text("COD_EMP")).Value());
    items.FieldByName(text("COD_PED")).SetValue(dm_.tbPedido.FieldByName(text("COD_PED")).Value());
    items.FieldByName(text("ITEM")).SetValue(item);
    items.FieldByName(text("CANCELADO")).SetValue(text("N"));
    items.FieldByName(text("TIPO_OPER")).SetValue(text("VDA"));
    itemBinder_->load();
    itemBinder_->updateEditable();
}

bool TF_pedido::localizaItemProduto(int produto)
{
    return dm_.tbPed_item.Locate(text("COD_PROD"), QString::number(produto));
}

// The footer once no item is being keyed: "Finalizar" (in the weight-per-volume entry and the
// fourth layout not for an order of the plain "Novo"), "&Salvar" and "Desconto".
void TF_pedido::devolveRodape()
{
    bbFinaliza->setEnabled(true);
    if ((paramItem_.HAB_PESO_POR_VOLUME == QLatin1String("S") ||
         paramItem_.TIPOFORMPED == QLatin1String("4")) &&
        lista_.NovoPedido())
        bbFinaliza->setEnabled(false);
    bbSalvar->setEnabled(true);
    if (btnDesconto->isVisible())
        btnDesconto->setEnabled(true);
}

void TF_pedido::habilitaRodape(bool habilita)
{
    bbSalvar->setEnabled(habilita);
    bbFinaliza->setEnabled(habilita);
    if (btnDesconto->isVisible())
        btnDesconto->setEnabled(habilita);
}

// "Finalizar" closes the order in the base window; the weight-per-volume entry and the
// fourth layout close with "&Salvar" when the order came from the list's plain "Novo".
QWidget *TF_pedido::botaoFechamento() const
{
    const bool variante = paramItem_.HAB_PESO_POR_VOLUME == QLatin1String("S") ||
                          paramItem_.TIPOFORMPED == QLatin1String("4");
    if (variante && lista_.NovoPedido())
        return bbSalvar;
    return bbFinaliza;
}

// Controls whose focus leaves the item as it is.
bool TF_pedido::foraDaEntrada(QWidget *destino) const
{
    if (!destino)
        return false;
    for (QWidget *w : {static_cast<QWidget *>(bbI_prod), static_cast<QWidget *>(bbE_prod),
                       static_cast<QWidget *>(dbcod_cli), static_cast<QWidget *>(cbinterno),
                       static_cast<QWidget *>(dbeFuncSep), static_cast<QWidget *>(DBGrid1),
                       static_cast<QWidget *>(DBEdit8), static_cast<QWidget *>(dblckVendedor)})
        if (destino == w || w->isAncestorOf(destino))
            return true;
    return destino == botaoFechamento() && estado_.InclusaoItem == 0;
}

// ---------------------------------------------------------------- product code

bool TF_pedido::DBEdit3Enter()
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    estado_.ListaPorPrecoEncontrada = false;
    estado_.RecalculoPrecoItem = false;
    estado_.BuscaListaPrecoItem = true;
    db::Dataset &pedido = dm_.tbPedido;
    if (pedido.FieldByName(text("COD_CLI")).AsInteger() <= 0 ||
        dbnome_cli->text().trimmed().isEmpty()) {
        MensagemSistema(text("Informe o Código do Cliente"), text("I"));
        dbcod_cli->setFocus();
        return false;
    }
    const int company = db::currentCompany();
    if (!VerificaClienteGeraVendaCR(dm_.Connection(),
                                    pedido.FieldByName(text("COD_CLI")).AsInteger(), company)) {
        MensagemSistema(
            text("Cliente não pode ser utilizado nesta rotina, utilize janela de movimentação"),
            text("E"));
        dbcod_cli->setFocus();
        return false;
    }
    if (!estado_.DesbloqueioCliente &&
        !lista_.PedidoInfracommercePagtoAprovado(company,
                                                 pedido.FieldByName(text("COD_PED")).AsInteger())) {
        GanchosClientePedido ganchos;
        ganchos.DesbloqueiaCliente = [this](const QString &motivo) {
            ExibeDesbloqueioCliente(dm_.Connection(), estado_, motivo, this);
        };
        if (!RegrasCreditoPedido(dm_, estado_, ganchos)) {
            if (novo_ && dbcod_cli->isEnabled())
                dbcod_cli->setFocus();
            else
                DBEdit8->setFocus();
            return false;
        }
    }
    estado_.DesbloqueioEstoque = false;

    db::Dataset &items = dm_.tbPed_item;
    if (!items.Active())
        items.Open();
    if (inclusaoNova()) {
        if (itemEmEdicao())
            items.Cancel();
        int next = 1;
        if (!items.IsEmpty()) {
            items.Last();
            next = items.FieldByName(text("ITEM")).AsInteger() + 1;
        }
        insereItem(next);
        produto_.reset();
    } else if (items.IsEmpty()) {
        bbI_prodClick();
        if (estado_.InclusaoItem == 0)
            return false;
        insereItem(1);
        produto_.reset();
    } else if (!itemEmEdicao()) {
        items.Edit();
        produto_ = LeProdutoItemPedido(dm_.Connection(), company, itemAtual().COD_PROD);
    }
    if (items.FieldByName(text("COD_FIL_EST_FISICO")).IsNull())
        items.FieldByName(text("COD_FIL_EST_FISICO"))
            .SetValue(pedido.FieldByName(text("COD_DIV")).Value());
    Epreco->clear();
    DBEdit6->setEnabled(ParametrosPedido::ligado(param_.EDIT_PRECO_PEDVENDA));
    // An existing item's product is not retyped.
    itemBinder_->setLocked(text("COD_PROD"), !itemNovo());
    itemBinder_->updateEditable();
    return true;
}

void TF_pedido::DBEdit3Exit(QWidget *destino)
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    if (!itemEmEdicao() || foraDaEntrada(destino) || pedidoConferido())
        return;
    const int company = db::currentCompany();
    const int branch = dm_.tbPedido.FieldByName(text("COD_DIV")).AsInteger();
    db::Dataset &items = dm_.tbPed_item;
    const QString typed = DBEdit3->text().trimmed();
    etiquetaBalanca_ = false;
    // An empty new row left for a control outside the product area ("&Salvar", "Finalizar",
    // the header, the window's frame) ends the inclusion: the product search is for the
    // clerk who moves on inside the item.
    if (typed.isEmpty() && itemNovo() && destino && !grbProdutos->isAncestorOf(destino)) {
        items.Cancel();
        inclusaoTag_ = 0;
        produto_.reset();
        BitBtn1->setEnabled(false);
        devolveRodape();
        itemBinder_->updateEditable();
        return;
    }
    try {
        if (!typed.isEmpty()) {
            const QString barcode = ConsultaCodigoBarrasProduto(dm_.Connection(), company, typed);
            const CodigoDigitado lido = InterpretaCodigoDigitado(
                typed, paramItem_.QTD_DIG_PROD_ETIQ_PADARIA, !barcode.isEmpty());
            QString mensagem;
            produto_ = LocalizaProdutoPedido(dm_.Connection(), company, branch, paramItem_,
                                             lido.codigo, mensagem);
            if (!produto_) {
                MensagemSistema(mensagem, text("I"));
                DBEdit3->setFocus();
                return;
            }
            items.FieldByName(text("COD_PROD")).SetValue(QString::number(produto_->COD_PROD));
            if (lido.etiqueta) {
                etiquetaBalanca_ = true;
                items.FieldByName(text("QTD")).SetValue(lido.quantidade);
            }
            abreEstoqueFilial(produto_->COD_PROD);
            items.FieldByName(text("COD_SET")).SetValue(produto_->COD_SET);
            atribuiFilialEstoqueFisico();
            itemBinder_->load();
            if (!ValidaEstoqueItem(false)) {
                DBEdit3->setFocus();
                return;
            }
        } else {
            int chosen = 0;
            if (escolheProduto) {
                chosen = escolheProduto();
            } else if (paramItem_.BUSCA_PRODUTO == QLatin1String("C") &&
                       ConsultaProdutoTabelaPedido) {
                chosen = ConsultaProdutoTabelaPedido(branch);
            } else if (stock::Tdm_est *est = dm_.Estoque()) {
                if (stock::TF_consProd::SelecionaProduto(*est, this, text("Pedido")))
                    chosen = est->tbProd.FieldByName(text("COD_PROD")).AsInteger();
            }
            if (chosen > 0)
                produto_ = LeProdutoItemPedido(dm_.Connection(), company, chosen);
            if (chosen <= 0 || !produto_) {
                DBEdit3->setFocus();
                return;
            }
            items.FieldByName(text("COD_PROD")).SetValue(QString::number(produto_->COD_PROD));
            abreEstoqueFilial(produto_->COD_PROD);
            itemBinder_->load();
            DBEdit4Enter();
            if (itemEmEdicao())
                DBEdit5->setFocus();
        }
        estado_.ListaPrecoDigitada = 0;
        if (etiquetaBalanca_) {
            // A scale label carries product and weight: the item is completed without keys.
            DBEdit4Enter();
            if (!itemEmEdicao())
                return;
            dbeLstPrcExit();
            DBEdit5Enter();
            if (!DBEdit5Exit())
                return;
            DBEdit6Enter();
            if (!DBEdit6Exit())
                return;
            BitBtn1Click();
        }
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
        DBEdit3->setFocus();
    }
}

void TF_pedido::DBEdit3Esc()
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    estado_.InclusaoItem = 0;
    if (itemEmEdicao())
        dm_.tbPed_item.Cancel();
    inclusaoTag_ = 0;
    produto_.reset();
    BitBtn1->setEnabled(false);
    devolveRodape();
    DBGrid1->setEnabled(true);
    DBGrid1CellClick();
    if (param_.HAB_LIB_FAT_TP_MOVTO == QLatin1String("S") &&
        dm_.tbPedido.FieldByName(text("PED_BLOQUEADO_TPMOVTO")).AsString().trimmed() ==
            QLatin1String("S")) {
        estado_.DesbloqueioTpMovtoPendente = true;
        btnDesbloqPed->setEnabled(true);
    }
    if (!estado_.OperacaoBrokerAtiva || botaoFechamento() == bbSalvar)
        botaoFechamento()->setFocus();
    itemBinder_->updateEditable();
    AtualizaMargemPedido(0);
}

void TF_pedido::bbI_prodClick()
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    if (pedidoConferido()) {
        MensagemSistema(text("Pedido de Venda já conferido via Coletor de Dados - ZodeZev."),
                        text("I"));
        return;
    }
    QString mensagem;
    if (!IniciaInclusaoItem(estado_, novo_, paramItem_.QTD_ITEM_PED, mensagem)) {
        MensagemSistema(mensagem, text("I"));
        return;
    }
    inclusaoTag_ = 1;
    estado_.BuscaListaPrecoItem = true;
    Epreco->clear();
    DBEdit3->setFocus();
}

// ---------------------------------------------------------------- item set-up

void TF_pedido::DBEdit4Enter()
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    if (!itemEmEdicao() || pedidoConferido())
        return;
    if (!produto_) {
        DBEdit3->setFocus();
        return;
    }
    const int company = db::currentCompany();
    const int branch = dm_.tbPedido.FieldByName(text("COD_DIV")).AsInteger();
    db::Dataset &items = dm_.tbPed_item;
    try {
        if (paramItem_.PROD_ATI_INA_PED_VEN == QLatin1String("N")) {
            const QString inativo =
                VerificaAtividadeProduto(dm_.Connection(), company, branch, paramItem_, *produto_);
            if (!inativo.isEmpty()) {
                MensagemSistema(inativo, text("I"));
                DBEdit3->setFocus();
                return;
            }
        }
        if (estado_.ListaPrecoDigitada == 0 && !VerificaProdutoDuplicado()) {
            DBEdit3->setFocus();
            return;
        }
        BitBtn1->setEnabled(true);
        const bool novoItem = inclusaoNova() || estado_.RecalculoPrecoItem;
        if (novoItem) {
            Epreco->setText(text("0,00"));
            ItemPedido item = itemAtual();
            item.COD_PROD = produto_->COD_PROD;
            item.UNID = produto_->UNID;
            item.TIPO_OPER = text("VDA");
            items.FieldByName(text("COD_SET")).SetValue(produto_->COD_SET);
            atribuiFilialEstoqueFisico();
            atualizaContextoPreco();
            preco_->PrecoInicialItem(item, *produto_, listaDigitada());
            item.CANCELADO =
                CanceladoInicialItem(dm_.Connection(), company, branch, paramItem_, *produto_);
            item.VR_CUSTO = CustoInicialItem(dm_.Connection(), company, branch, paramItem_,
                                             *produto_, item.CANCELADO == QLatin1String("S"));
            gravaItem(item);
            item = itemAtual();
            preco_->ComissaoNegociacaoItem(item, listaDigitada());
            gravaItem(item);
            DBEdit4->setText(produto_->DESCRICAO);
            exibeUltimoPreco();
            if (Epreco->text().isEmpty())
                Epreco->setText(text("0,00"));
        }
        carregaUnidades();
        // The unit chosen by default is usually right: the clerk goes on to the quantity.
        if (novoItem)
            DBEdit5->setFocus();
        if (!ValidaEstoqueItem(false)) {
            DBEdit3->setFocus();
            return;
        }
        atualizaUnidadeVasilhame();
        if (novoItem && UnidadeVasilhame) {
            ItemPedido item = itemAtual();
            item.COD_PROD_VASILHAME = produto_->COD_PROD_VASILHAME;
            gravaItem(item);
        }
        if (!novoItem)
            DBEdit5->setFocus();
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
        DBEdit3->setFocus();
    }
}

bool TF_pedido::VerificaProdutoDuplicado()
{
    if (paramItem_.VERIF_PROD_DUPL != QLatin1String("S") || !itemNovo() || !produto_)
        return true;
    db::Dataset &items = dm_.tbPed_item;
    const ItemPedido lembrado = itemAtual();
    const QString produto = QString::number(produto_->COD_PROD);
    items.DisableControls();
    auto enable = qScopeGuard([&items] { items.EnableControls(); });
    items.Cancel();
    bool existe = false;
    const db::Field &code = items.FieldByName(text("COD_PROD"));
    for (int row = 0; row < items.viewRowCount() && !existe; ++row)
        existe = items.valueAt(row, code).toString().trimmed() == produto;
    if (existe && !ConfirmacaoSistema(text("Produto duplicado\rDeseja prosseguir com a inclusão?"),
                                      text("N"))) {
        enable.dismiss();
        items.EnableControls();
        DBEdit3->setFocus();
        return false;
    }
    insereItem(lembrado.ITEM);
    items.FieldByName(text("COD_PROD")).SetValue(produto);
    if (!lembrado.COD_LSTPRC.isEmpty())
        items.FieldByName(text("COD_LSTPRC")).SetValue(lembrado.COD_LSTPRC);
    // A scale label's weight stays with the item.
    if (lembrado.QTD != 0)
        items.FieldByName(text("QTD")).SetValue(lembrado.QTD);
    enable.dismiss();
    items.EnableControls();
    itemBinder_->load();
    const bool etiqueta = etiquetaBalanca_;
    DBEdit3Exit();
    etiquetaBalanca_ = etiqueta;
    return itemEmEdicao();
}

// ---------------------------------------------------------------- stock

bool TF_pedido::ValidaEstoqueItem(bool reverificacao)
{
    if (paramItem_.BLOQ_PED_ESTQ_ZER != QLatin1String("S"))
        return true;
    db::Dataset &items = dm_.tbPed_item;
    const double solicitada =
        itemEmEdicao() ? numeroDigitado(DBEdit5->text()) : items.FieldByName(text("QTD")).AsFloat();
    std::optional<ProdutoItemPedido> produto = produto_;
    if (!produto || produto->COD_PROD != itemAtual().COD_PROD)
        produto = LeProdutoItemPedido(dm_.Connection(), db::currentCompany(), itemAtual().COD_PROD);
    if (!produto)
        return true;
    SituacaoEstoqueItem situacao;
    situacao.pedidoExistente = !novo_;
    situacao.situacaoPedido = dm_.tbPedido.FieldByName(text("SITUACAO")).AsString().trimmed();
    situacao.itemNovo = itemNovo();
    situacao.quantidadeGravada = items.FieldByName(text("QTD")).OldValue().toDouble();
    const double disponivel = EstoqueDisponivelItem(
        dm_, db::currentCompany(), dm_.tbPedido.FieldByName(text("COD_DIV")).AsInteger(),
        paramItem_, *produto, situacao);
    const VerificacaoEstoque v =
        AvaliaEstoqueItem(paramItem_, estado_, reverificacao, solicitada, disponivel,
                          stock::RetornaCodigoProdutoExibicao(
                              dm_.Connection(), db::currentCompany(), produto->COD_PROD),
                          produto->DESCRICAO);
    if (v.passa)
        return true;
    if (!v.mensagem.isEmpty())
        MensagemSistema(v.mensagem, text("I"));
    ExibeDesbloqueioEstoque(dm_.Connection(), estado_,
                            text("Estoque do produto está negativo ou igual a zero"), this);
    if (!estado_.DesbloqueioEstoque)
        return false;
    const bool browse = !itemEmEdicao();
    if (browse)
        items.Edit();
    items.FieldByName(text("USU_DESBLOQ")).SetValue(param_.NOME);
    items.FieldByName(text("DAT_DESBLOQ")).SetValue(db::DataServidor(dm_.Connection()));
    items.FieldByName(text("MOT_BLOQ")).SetValue(text("ESTOQUE NEGATIVO"));
    if (browse)
        items.Post();
    return true;
}

// ---------------------------------------------------------------- quantity and price

void TF_pedido::DBEdit5Enter()
{
    BitBtn1->setEnabled(itemEmEdicao());
}

bool TF_pedido::DBEdit5Exit(QWidget *destino)
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    if (!itemEmEdicao())
        return false;
    if (destino == DBEdit3)
        return true;
    try {
        ItemPedido item = itemAtual();
        const double digitada = numeroDigitado(DBEdit5->text());
        // A return keeps its quantity negative; any other item is refused a negative one
        // rather than having its sign turned without a word.
        if (digitada < 0 && item.TIPO_OPER.trimmed() != QLatin1String("DEV")) {
            MensagemSistema(text("Quantidade inválida"), text("I"));
            DBEdit5->setFocus();
            DBEdit5->selectAll();
            return false;
        }
        item.QTD = AjustaSinalQuantidade(digitada, item.TIPO_OPER);
        gravaItem(item);
        if (item.QTD == 0) {
            MensagemSistema(text("Quantidade inválida"), text("I"));
            DBEdit5->setFocus();
            return false;
        }
        if (!ValidaEstoqueItem(false)) {
            DBEdit5->setFocus();
            return false;
        }
        if (produto_ && ConverteUnidadeItem(item, *produto_)) {
            gravaItem(item);
            return DBEdit5Exit(destino);
        }
        if (produto_) {
            const QString multiplo = ValidaMultiplosItem(item.QTD, *produto_, paramItem_);
            if (!multiplo.isEmpty()) {
                MensagemSistema(multiplo, text("I"));
                DBEdit5->setFocus();
                return false;
            }
        }
        // The promotion bands are not offered while the typed price picks the list.
        if (item.SENHA_NEGOC_ESPECIFICA < 1 &&
            paramItem_.HAB_PESQ_VLRVDA_PROD_LSTPRC != QLatin1String("S")) {
            atualizaContextoPreco();
            preco_->VerificaPromocaoQuantidade(item, listaDigitada(), [](const QString &pergunta) {
                return ConfirmacaoSistema(pergunta, text("S"));
            });
            gravaItem(item);
        }
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
        DBEdit5->setFocus();
        return false;
    }
}

void TF_pedido::dbeLstPrcExit()
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    if (!itemEmEdicao() || DBEdit3->text().trimmed().isEmpty() || !produto_)
        return;
    try {
        ItemPedido item = itemAtual();
        atualizaContextoPreco();
        preco_->SaidaListaPreco(item, *produto_, listaDigitada());
        gravaItem(item);
        estado_.ListaPrecoDigitada = 1;
        DBEdit4Enter();
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

void TF_pedido::DBEdit6Enter()
{
    estado_.PrecoDigitadoAnterior = DBEdit6->text();
    if (itemEmEdicao() && itemAtual().SENHA_NEGOC_ESPECIFICA != 0) {
        // A negotiated price stays as the server gave it.
        DBEdit6->setEnabled(false);
        BitBtn1->setFocus();
    }
}

bool TF_pedido::DBEdit6Exit(QWidget *destino)
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    if (!itemEmEdicao())
        return false;
    if (destino == DBEdit3)
        return true;
    try {
        ItemPedido item = itemAtual();
        MensagemPreco erro;
        if (!preco_->ValidaPrecoZerado(item, erro)) {
            MensagemSistema(erro.texto, erro.tipo);
            DBEdit5->setFocus();
            return false;
        }
        atualizaContextoPreco();
        if (paramItem_.HAB_PESQ_VLRVDA_PROD_LSTPRC == QLatin1String("S") && produto_) {
            estado_.RecalculoPrecoItem = true;
            const double digitado = item.VR_UNIT;
            if (!preco_->PesquisaListaPorPreco(item, *produto_, digitado, erro)) {
                MensagemSistema(erro.texto, erro.tipo);
                DBEdit6->setFocus();
                return false;
            }
            gravaItem(item);
            estado_.ListaPrecoDigitada = 1;
            DBEdit4Enter();
            BitBtn1->setEnabled(true);
            BitBtn1->setFocus();
            item = itemAtual();
            item.VR_UNIT = digitado;
            gravaItem(item);
            estado_.RecalculoPrecoItem = false;
        }
        if (paramItem_.HAB_DIG_PRECO_MENOR_LSTPRC == QLatin1String("N") &&
            item.SENHA_NEGOC_ESPECIFICA <= 0 &&
            !preco_->ValidaDescontoMaximoLista(item, DBEdit6->text(), listaDigitada(), erro)) {
            MensagemSistema(erro.texto, erro.tipo);
            DBEdit6->setFocus();
            return false;
        }
        if (produto_) {
            const QDate vencimento = dm_.tbPedido.FieldByName(text("DT_VECTO")).AsDate();
            const QDate entrega = dm_.tbPedido.FieldByName(text("DT_ENTREGA")).AsDate();
            const QString aviso = preco_->AvisoPrecoAVista(item, *produto_, vencimento == entrega);
            if (!aviso.isEmpty())
                TRyMessage::ShowInformation(aviso);
        }
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
        DBEdit6->setFocus();
        return false;
    }
}

// ---------------------------------------------------------------- item save

void TF_pedido::BitBtn1Click()
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    if (!itemEmEdicao()) {
        BitBtn1->setEnabled(false);
        DBEdit3->setFocus();
        return;
    }
    const int company = db::currentCompany();
    const int branch = dm_.tbPedido.FieldByName(text("COD_DIV")).AsInteger();
    db::Dataset &items = dm_.tbPed_item;
    db::Dataset &pedido = dm_.tbPedido;
    ItemPedido item = itemAtual();
    MensagemPreco erro;
    if (!preco_->ValidaPrecoZerado(item, erro)) {
        MensagemSistema(erro.texto, erro.tipo);
        DBEdit5->setFocus();
        return;
    }
    clienteFixado_ = true;
    dbcod_cli->setEnabled(false);
    const QString listaMantida = item.COD_LSTPRC;
    if (!produto_ || produto_->COD_PROD != item.COD_PROD)
        produto_ = LeProdutoItemPedido(dm_.Connection(), company, item.COD_PROD);
    if (item.UNID.isEmpty() && produto_)
        item.UNID = produto_->UNID;
    if (item.CANCELADO == QLatin1String("N") && item.QTD == 0) {
        gravaItem(item);
        MensagemSistema(text("Informe a quantidade do produto"), text("I"));
        DBEdit5->setFocus();
        return;
    }
    if (item.QTD < 0 && item.TIPO_OPER.trimmed() != QLatin1String("DEV")) {
        MensagemSistema(text("Quantidade inválida"), text("I"));
        DBEdit5->setFocus();
        return;
    }
    const QString sitTrib = produto_ && !produto_->SITTRIBUT.trimmed().isEmpty()
                                ? produto_->SITTRIBUT.trimmed()
                                : text("000");
    if (!novo_ && lista_.AlteraPedido()) {
        if (paramItem_.HABDESAB_OBRIGMOTIVODIVERG == QLatin1String("S") &&
            DBEdit5->text().trimmed() != DBEdit13->text().trimmed() &&
            DBEdit14->text().trimmed().isEmpty()) {
            MensagemSistema(text("Motivo de divergência na quantidade deve ser informado"),
                            text("I"));
            DBEdit14->setFocus();
            return;
        }
        if (paramItem_.HABDESAB_OBRIGMOTIVOCANCEL == QLatin1String("S") &&
            item.CANCELADO == QLatin1String("S") && DBEdit14->text().trimmed().isEmpty()) {
            MensagemSistema(text("Motivo do cancelamento do item deve ser informado"), text("I"));
            DBEdit14->setFocus();
            return;
        }
    }
    if (paramItem_.HAB_DIG_PRECO_MENOR_LSTPRC == QLatin1String("N") &&
        item.SENHA_NEGOC_ESPECIFICA <= 0) {
        atualizaContextoPreco();
        if (!preco_->ValidaDescontoMaximoLista(item, DBEdit6->text(), listaDigitada(), erro)) {
            MensagemSistema(erro.texto, erro.tipo);
            DBEdit6->setFocus();
            return;
        }
    }
    BitBtn1->setEnabled(false);
    habilitaRodape(false);
    const auto depois = qScopeGuard([this] {
        DBGrid1->setEnabled(true);
        estado_.PrecoOriginalPromocao = 0;
        estado_.PrecoMinimoPromocao = 0;
        estado_.PromocaoQtdAceita = false;
        estado_.BuscaListaPrecoItem = true;
    });
    try {
        items.FieldByName(text("SIT_TRIB")).SetValue(sitTrib);
        if (itemNovo()) {
            item.QTD_SOLIC = item.QTD;
            if (paramItem_.ITEM_INATIVO_VENDE_CANCEL != QLatin1String("S")) {
                item.CANCELADO = text("N");
            } else if (produto_ &&
                       ProdutoAtivoFilial(dm_.Connection(), company, branch, *produto_)) {
                item.CANCELADO = text("N");
            } else if (paramItem_.HABDESAB_OBRIGMOTIVOCANCEL == QLatin1String("S")) {
                item.CANCELADO = text("S");
                items.FieldByName(text("MOT_BLOQ")).SetValue(text("PRODUTO INATIVO"));
                if (DBEdit14->text().trimmed().isEmpty())
                    items.FieldByName(text("MOTIVO_DIVERGENCIA")).SetValue(text("PRODUTO INATIVO"));
            }
        }
        double valorPedido = pedido.FieldByName(text("VR_PEDIDO")).AsFloat();
        AtualizaTotalItem(item, valorPedido);
        atualizaContextoPreco();
        if (preco_->contexto.descontoCliente > 0 && produto_)
            preco_->DescontoClienteItem(item, *produto_, listaDigitada());
        item.grava(items);
        items.Post();
        if (pedido.State() == db::DatasetState::Browse)
            pedido.Edit();
        pedido.FieldByName(text("VR_PEDIDO")).SetValue(ArredondaValor(valorPedido, 2));
        mostraTotalPedido(valorPedido);
        AtualizaMargemPedido(0);
        AtualizaPMCLotes();
        inclusaoTag_ = 0;
        // The item is in the order: the order may be saved or finalised from here, without
        // an Esc in the code first.
        devolveRodape();
        const ItemPedido salvo = itemAtual();
        const db::Bookmark linha = items.GetBookmark();
        if (verificaVerbaItem && !estado_.DesbloqueioVerba) {
            QSqlQuery verba = dm_.Connection().exec(
                text("SELECT HAB_VERBACOMERCIAL FROM VD_VENDEDOR WHERE COD_EMP = ? AND "
                     "COD_VEND = ?"),
                {company, pedido.FieldByName(text("COD_VEND")).Value()});
            if (verba.next() && verba.value(0).toString().trimmed() == QLatin1String("S") &&
                !verificaVerbaItem())
                return;
        }
        if (items.BookmarkValid(linha))
            items.GotoBookmark(linha);
        if (!estado_.OperacaoBrokerAtiva && !UnidadeVasilhame)
            DBEdit3->setFocus();
        if (UnidadeVasilhame && !ajustandoVasilhame_) {
            const QScopedValueRollback ajustando(ajustandoVasilhame_, true);
            const QList<ItemPedido> itens = ItensDoPedido(items);
            const QList<PassoVasilhame> passos = ListaVasilhames.AtualizaVasilhameItem(
                dm_.Connection(), company, itens, salvo, listaMantida,
                [](const QString &pergunta) { return ConfirmacaoSistema(pergunta, text("S")); });
            executaPassosVasilhame(passos);
            DBEdit3->setFocus();
        }
    } catch (const std::exception &e) {
        TRyMessage::ShowInformation(text("Item não pode ser salvo ") + errorMessage(e));
    }
}

// The medicine batches of the item keep the consumer price of its unit price.
void TF_pedido::AtualizaPMCLotes()
{
    db::Dataset &lotes = dm_.tbLoteMed;
    if (!lotes.Active() || lotes.IsEmpty())
        return;
    const ItemPedido item = itemAtual();
    const double pmc = item.PERC_PMC / 100 * item.VR_UNIT + item.VR_UNIT;
    const db::Field &itemField = lotes.FieldByName(text("ITEM"));
    QList<int> rows;
    for (int row = 0; row < lotes.viewRowCount(); ++row)
        if (lotes.valueAt(row, itemField).toInt() == item.ITEM)
            rows << row;
    if (rows.isEmpty() ||
        ArredondaValor(lotes.valueAt(rows.first(), lotes.FieldByName(text("VR_PMC"))).toDouble(),
                       2) == ArredondaValor(pmc, 2))
        return;
    const db::Bookmark mark = lotes.GetBookmark();
    for (lotes.First(); !lotes.Eof(); lotes.Next()) {
        if (lotes.FieldByName(text("ITEM")).AsInteger() != item.ITEM)
            continue;
        lotes.Edit();
        lotes.FieldByName(text("VR_PMC")).SetValue(pmc);
        lotes.Post();
    }
    if (lotes.BookmarkValid(mark))
        lotes.GotoBookmark(mark);
}

void TF_pedido::executaPassosVasilhame(const QList<PassoVasilhame> &passos)
{
    db::Dataset &items = dm_.tbPed_item;
    const int company = db::currentCompany();
    for (const PassoVasilhame &passo : passos) {
        if (itemEmEdicao())
            items.Cancel();
        switch (passo.tipo) {
        case PassoVasilhame::Tipo::IncluiItem: {
            inclusaoTag_ = 1;
            if (!DBEdit3Enter())
                return;
            items.FieldByName(text("COD_PROD")).SetValue(QString::number(passo.vasilhame));
            items.FieldByName(text("QTD")).SetValue(passo.quantidade);
            if (passo.lista.isEmpty())
                items.FieldByName(text("COD_LSTPRC")).Clear();
            else
                items.FieldByName(text("COD_LSTPRC")).SetValue(passo.lista);
            itemBinder_->load();
            DBEdit3Exit();
            const double quantidade = passo.quantidade;
            DBEdit4Enter();
            if (!itemEmEdicao())
                return;
            items.FieldByName(text("QTD")).SetValue(quantidade);
            itemBinder_->load();
            BitBtn1Click();
            break;
        }
        case PassoVasilhame::Tipo::AlteraQuantidade: {
            if (!localizaItemProduto(passo.vasilhame))
                break;
            produto_ = LeProdutoItemPedido(dm_.Connection(), company, passo.vasilhame);
            items.Edit();
            items.FieldByName(text("QTD"))
                .SetValue(
                    ArredondaValor(items.FieldByName(text("QTD")).AsFloat() + passo.quantidade, 4));
            itemBinder_->load();
            BitBtn1Click();
            break;
        }
        case PassoVasilhame::Tipo::ExcluiItem:
            if (localizaItemProduto(passo.vasilhame))
                ExcluiItemPedido();
            break;
        case PassoVasilhame::Tipo::AlteraVinculo:
            if (!localizaItemProduto(passo.produto))
                break;
            produto_ = LeProdutoItemPedido(dm_.Connection(), company, passo.produto);
            items.Edit();
            items.FieldByName(text("COD_PROD_VASILHAME")).SetValue(passo.vasilhame);
            itemBinder_->load();
            BitBtn1Click();
            break;
        }
    }
}

// ---------------------------------------------------------------- deletion and cancellation

void TF_pedido::bbE_prodClick()
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    if (dm_.tbPed_item.IsEmpty())
        return;
    const int produto = itemAtual().COD_PROD;
    if (!ExcluiItemPedido())
        return;
    executaPassosVasilhame(
        ListaVasilhames.AtualizaVasilhamesExclusao(ItensDoPedido(dm_.tbPed_item), produto));
    if (!dm_.cdsComposicoesPed.Active())
        DBEdit3->setFocus();
}

bool TF_pedido::ExcluiItemPedido()
{
    db::Dataset &items = dm_.tbPed_item;
    if (items.IsEmpty())
        return false;
    if (ValidaItemComposicao(dm_))
        return false;
    if (itemEmEdicao() && itemNovo()) {
        // The row being keyed is not an item of the order yet.
        items.Cancel();
    }
    const ItemPedido item = itemAtual();
    ProdutoItemExcluido = item.COD_PROD;
    const auto inclusao = qScopeGuard([this] {
        if (novo_)
            estado_.InclusaoItem = 1;
    });
    if (pedidoConferido()) {
        MensagemSistema(text("Pedido de Venda já conferido via Coletor de Dados - ZodeZev."),
                        text("I"));
        return false;
    }
    if (item.SENHA_NEGOC_ESPECIFICA > 0)
        MensagemSistema(text("Item com senha de negociação de preço diferenciada, ATENÇÃO NA "
                             "EXCLUSÃO ! \rInforme ao seu supervisor caso necessário !"),
                        text("I"));
    if (!ConfirmacaoSistema(text("Excluir item do pedido de venda ?"), text("N")))
        return false;
    db::Dataset &pedido = dm_.tbPedido;
    if (itemEmEdicao())
        items.Cancel();
    if (pedido.State() == db::DatasetState::Browse)
        pedido.Edit();
    const double valor =
        ArredondaValor(pedido.FieldByName(text("VR_PEDIDO")).AsFloat() - item.VR_TOTAL, 2);
    pedido.FieldByName(text("VR_PEDIDO")).SetValue(valor);
    items.Delete();
    mostraTotalPedido(valor);
    AtualizaMargemPedido(0);
    estado_.QtdItensPedido = std::max(0, estado_.QtdItensPedido - 1);
    return true;
}

void TF_pedido::DBRadioGroup1Change(const QString &valor)
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    if (!itemEmEdicao())
        return;
    db::Dataset &items = dm_.tbPed_item;
    db::Dataset &pedido = dm_.tbPedido;
    items.FieldByName(text("CANCELADO")).SetValue(valor);
    if (valor == QLatin1String("S")) {
        const double total = items.FieldByName(text("VR_TOTAL")).AsFloat();
        if (total != 0) {
            if (pedido.State() == db::DatasetState::Browse)
                pedido.Edit();
            const double v =
                ArredondaValor(pedido.FieldByName(text("VR_PEDIDO")).AsFloat() - total, 2);
            pedido.FieldByName(text("VR_PEDIDO")).SetValue(v);
            mostraTotalPedido(v);
        }
        items.FieldByName(text("VR_TOTAL")).SetValue(0.0);
    }
    itemBinder_->load();
    if (itemNovo()) {
        DBGrid1->setEnabled(true);
    } else {
        DBEdit5->setFocus();
        DBGrid1->setEnabled(false);
    }
}

// ---------------------------------------------------------------- grid

void TF_pedido::DBGrid1CellClick()
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    db::Dataset &items = dm_.tbPed_item;
    if (!items.Active())
        return;
    if (itemEmEdicao())
        items.Cancel();
    if (items.IsEmpty())
        return;
    const ItemPedido item = itemAtual();
    try {
        produto_.reset();
        carregaUnidades();
        if (item.COD_PROD > 0)
            exibeUltimoPreco();
        abreEstoqueFilial(item.COD_PROD);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

void TF_pedido::DBGrid1Enter()
{
    const QScopedValueRollback guarda(tratandoItem_, true);
    db::Dataset &items = dm_.tbPed_item;
    if (!items.Active() || items.IsEmpty() || itemEmEdicao())
        return;
    items.Edit();
    produto_ = LeProdutoItemPedido(dm_.Connection(), db::currentCompany(), itemAtual().COD_PROD);
    itemBinder_->setLocked(text("COD_PROD"), true);
    itemBinder_->updateEditable();
    DBEdit3->setFocus();
}

void TF_pedido::mnuitPesqProd2Click()
{
    if (itemEmEdicao())
        return;
    int chosen = 0;
    if (escolheProduto) {
        chosen = escolheProduto();
    } else if (stock::Tdm_est *est = dm_.Estoque()) {
        if (stock::TF_consProd::SelecionaProduto(*est, this, text("Pedido")))
            chosen = est->tbProd.FieldByName(text("COD_PROD")).AsInteger();
    }
    if (chosen <= 0)
        return;
    if (!localizaItemProduto(chosen))
        MensagemSistema(text("Produto não encontrado!"), text("I"));
}

void TF_pedido::ExibeDetalheUltimoPreco()
{
    const ItemPedido item = itemAtual();
    if (item.COD_PROD <= 0)
        return;
    QSqlQuery q = dm_.Connection().exec(
        text("SELECT VR_VENDA, QTD, DATA FROM PV_ULTPRECO WHERE COD_CLI = ? AND COD_PROD = ?"),
        {dm_.tbPedido.FieldByName(text("COD_CLI")).AsInteger(), item.COD_PROD});
    if (q.next())
        lblUltPrecoDetalhe->setText(text("Preço: %1   Quantidade: %2   Data: %3")
                                        .arg(dinheiro(q.value(0).toDouble()),
                                             formatFloat(text("#,##0.000"), q.value(1).toDouble()),
                                             q.value(2).toDate().toString(text("dd/MM/yyyy"))));
    else
        lblUltPrecoDetalhe->setText(text("Sem venda anterior deste produto ao cliente."));
    pnlUltPreco->setVisible(true);
    btnFecharUltPreco->setFocus();
}

void TF_pedido::AtualizaMargemPedido(int modo)
{
    if (!lblMargemPedido)
        return;
    db::Dataset &items = dm_.tbPed_item;
    QList<ItemPedido> itens;
    if (items.Active()) {
        if (!itemEmEdicao()) {
            itens = ItensDoPedido(items);
        } else {
            const db::Field &f = items.FieldByName(text("COD_PROD"));
            const db::Field &q = items.FieldByName(text("QTD"));
            const db::Field &t = items.FieldByName(text("VR_TOTAL"));
            for (int row = 0; row < items.viewRowCount(); ++row) {
                ItemPedido i;
                i.COD_PROD = items.valueAt(row, f).toString().trimmed().toInt();
                i.QTD = items.valueAt(row, q).toDouble();
                i.VR_TOTAL = items.valueAt(row, t).toDouble();
                itens << i;
            }
        }
    }
    try {
        const double margem = MargemPedido(dm_.Connection(), db::currentCompany(), itens, modo,
                                           dm_.tbPedido.FieldByName(text("VR_PEDIDO")).AsFloat());
        lblMargemPedido->setText(dinheiro(margem));
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

// ---------------------------------------------------------------- order totals

void TF_pedido::SpeedButton2Click()
{
    db::Dataset &items = dm_.tbPed_item;
    QString mensagem;
    try {
        items.SetTag(0);
        const int linha = items.Active() ? items.RecNo() : 0;
        // Put back before the box shows: the grid is painted again while it is open.
        const auto restaura = qScopeGuard([&items, linha] {
            items.SetTag(15);
            if (!items.Active())
                return;
            // The recalculation posts the rows with their calculated fields switched off:
            // each row is read again so its code and description come back in the grid, and
            // the clerk stays on the row (and its stock) where he was.
            for (items.First(); !items.Eof(); items.Next()) {
            }
            if (linha > 0 && linha <= items.RecordCount())
                items.SetRecNo(linha);
            else
                items.First();
        });
        if (itemEmEdicao())
            items.Cancel();
        mensagem = MensagemTotaisPedido(resumoTotais());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
        return;
    }
    MensagemSistema(mensagem, text("I"));
}

ResumoTotaisPedido TF_pedido::resumoTotais()
{
    db::Dataset &items = dm_.tbPed_item;
    db::Dataset &pedido = dm_.tbPedido;
    RecalculaValoresPedido(dm_);
    const int company = pedido.FieldByName(text("COD_EMP")).AsInteger();
    const int order = pedido.FieldByName(text("COD_PED")).AsInteger();
    ResumoTotaisPedido resumo;
    resumo.VR_PEDIDO = pedido.FieldByName(text("VR_PEDIDO")).AsFloat();
    resumo.VR_DESC = pedido.FieldByName(text("VR_DESC")).AsFloat();
    const QString serie =
        items.IsEmpty() ? text("0") : pedido.FieldByName(text("SERIE")).AsString().trimmed();
    const logistics::PesosPedido pesos = logistics::ConsultaPesosPedido(
        dm_.Connection(), company, pedido.FieldByName(text("COD_DIV")).AsInteger(), order,
        text("PD"), serie);
    resumo.pesoLiquido = pesos.PESO_LIQUIDO;
    resumo.pesoBruto = pesos.PESO_BRUTO;
    resumo.pesoCubado = pesos.PESO_CUBADO;
    // The returns linked to the order (credits, negative).
    if (order > 0) {
        db::Dataset devolucoes(&dm_.Connection());
        ConsultaDevolucoesVinculaveis(devolucoes, company,
                                      pedido.FieldByName(text("COD_DIV")).AsInteger(),
                                      pedido.FieldByName(text("COD_CLI")).AsInteger(), order);
        for (devolucoes.First(); !devolucoes.Eof(); devolucoes.Next())
            if (devolucoes.FieldByName(text("VINCULA")).AsString().trimmed() ==
                QLatin1String("S"))
                resumo.devolucoes += devolucoes.FieldByName(text("VR_PAR")).AsFloat();
    }
    resumo.exibeTributos = paramItem_.EXIBE_TRIBUTOS_IMP_PED_VDA == QLatin1String("S");
    if (resumo.exibeTributos)
        resumo.tributos = TributosPedido(dm_.Connection(), company, order);
    return resumo;
}

} // namespace tarvo::sales
