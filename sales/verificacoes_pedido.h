#pragma once

// The checks that Save and Finalise of the order entry run over the order held in the sales
// data module (tbPedido, tbPed_item and the manual batch links), the supervisor releases some of
// them open, and the two chains themselves. They run without the window: the dialogs, the
// window's stock check of an item, its focus and its total label are hooks the window fills
// (a test fills them with doubles). Each check shows its own message and answers whether the
// order may go on; the chain stops at the first that refuses, leaving the database untouched.

#include "sales/cliente_pedido.h"
#include "sales/gravacao_pedido.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

class ListaPedidos;
class Tdm_venda;
struct EstadoPedido;
struct ItemPedido;
struct ParametrosPedido;

// The parameters and user rights the checks read, once per chain. A missing row or column reads
// as empty / 0.
struct ParametrosVerificacaoPedido {
    // VD_PARAMETRO
    QString OBG_LOTE_FAT;
    QString HAB_CONF_FAT_UNID_MULT;
    QString OBRIG_DIG_CXA_PAL;
    QString TOT_PED_ZERO;
    QString BLOQ_DT_ENTREGA;
    double PERC_LUCRO_MIN_PED = 0;
    QString TIPO_BLOQ_MARGEM_LUCRO_MIN_PED;
    QString VLD_ESTOQ_ITEM;
    QString VALIDA_LOTE_VALIDADE_MANUAL;
    QString HABTRCDEV;
    QString BLOQ_VDA_SLDVERBA;
    QString HAB_REGRAS_PEDIDO;
    QString BLOQ_PED_VLR_MIN;
    QString VLT_TOT_PED_CLI_DIA;
    double VLR_MIN_FAT_PED = 0;
    QString HAB_DATA_FATURAMENTO;
    QString ALTERA_DATA_FATURAMENTO;
    QString BLOQ_ALT_EMPROCESSO;
    QString EXIBE_MSG_NUMPED_FINAL;
    int TIPO_MOVTO_CONSIGNADO = 0;
    // TPARAMETROS of the company
    QString FINALIZA_PED_VENDA_WMS;
    QString HAB_RASCUNHOPED_AFV;
    // The current user (TUSUARIOS)
    QString HAB_FAT_FORAMULTIPLOS_FATOR_PE;
    QString HAB_LIB_FAT_TP_MOVTO;

    static ParametrosVerificacaoPedido le(db::Database &db, int company, int user);
};

// The user may release orders held by their movement type (TUSUARIOS.HAB_LIB_FAT_TP_MOVTO 'S'),
// read from the database each time: the right may have been taken away since the window opened.
bool UsuarioLiberaTipoMovimento(db::Database &db, int company, int user);
// "Usuário sem permissão para desbloquear pedidos pelo tipo de movimento!"
QString MensagemSemPermissaoTipoMovimento();

// Where the window puts the focus after a check.
enum class FocoPedido {
    Filial,
    CodigoCliente,
    Observacao,
    CaixaPalete,
    CodigoProduto,
    Desbloqueio
};

struct GanchosVerificacaoPedido {
    // The customer release and sale-block windows of the credit rules.
    GanchosClientePedido cliente;
    // The supervisor releases (an empty reason keeps the dialog's); each sets its flag of the
    // order-entry state when a password was accepted.
    std::function<void(const QString &motivo)> DesbloqueiaDataEntrega;
    std::function<void(const QString &motivo)> DesbloqueiaMargem;
    std::function<void(const QString &motivo)> DesbloqueiaValorMinimo;
    std::function<void(const QString &motivo)> DesbloqueiaVerba;
    // The window's stock check of the current item of tbPed_item, with its re-check flag set
    // (the branch stock box opened for the item's product). Unset: every item passes.
    std::function<bool()> ValidaEstoqueItem;
    // The consignment dialog: its return date when confirmed, nullopt when not.
    std::function<std::optional<QDate>()> ConfirmaConsignacao;
    std::function<void(FocoPedido)> Foco;
    // The movement-type release button enabled (and blinking) for a user who may release.
    std::function<void()> HabilitaDesbloqueioTpMovto;
    // The order total label, after an item was removed.
    std::function<void(double total)> MostraTotal;
    // The next new order, after a new order was saved or finalised (the window's share:
    // PreparaProximoPedido, the customer code, the digitation batch and the manual batches);
    // the chain then shows the numbers generated when EXIBE_MSG_NUMPED_FINAL is 'S'.
    std::function<void(bool aposSalvar)> PreparaProximoPedido;
};

struct ContextoVerificacaoPedido {
    Tdm_venda &dm;
    EstadoPedido &estado;
    ListaPedidos &lista;
    ParametrosVerificacaoPedido param;
    GanchosVerificacaoPedido ganchos;
    // The branch combo's value (null: nothing chosen) and the customer code typed.
    QVariant filialJanela;
    int clienteDigitado = 0;
};

// A supervisor release of the allowance that is refused: the item save removes the item it just
// saved; Save and Finalise leave every item where it is (the item a chain ends on is not the
// offending one).
enum class ExclusaoItemVerba { MantemItens, ExcluiItemAtual };

// --- The checks, each true when the order may go on, except the three noted.
bool VerificaDesbloqueioTpMovto(ContextoVerificacaoPedido &ctx);
bool VerificaLotePedido(ContextoVerificacaoPedido &ctx);
// True when a 'PD' title of the order's number exists already.
bool VerificaTituloPDExistente(ContextoVerificacaoPedido &ctx);
// True when an item's quantity breaks its product's box or conversion multiple.
bool VerificaEncaixotamento(ContextoVerificacaoPedido &ctx);
// True when the order is finalised already.
bool VerificaPedidoFinalizado(ContextoVerificacaoPedido &ctx);
bool VerificaCabecalhoPedido(ContextoVerificacaoPedido &ctx);
bool VerificaMargemLucroMinima(ContextoVerificacaoPedido &ctx);
bool VerificaDiaItinerario(ContextoVerificacaoPedido &ctx);
bool VerificaEstoqueItens(ContextoVerificacaoPedido &ctx);
bool VerificaLotesValidadeManuais(ContextoVerificacaoPedido &ctx);
bool VerificaDevolucoes(ContextoVerificacaoPedido &ctx);
bool VendedorUsaVerba(db::Database &db, int company, int seller);
bool VerificaSaldoVerba(ContextoVerificacaoPedido &ctx);
bool DesbloqueiaVerba(ContextoVerificacaoPedido &ctx, ExclusaoItemVerba exclusao);
bool VerificaDeducaoVerbaTpMovto(ContextoVerificacaoPedido &ctx);
bool VerificaValorMinimo(ContextoVerificacaoPedido &ctx);

// --- Helpers of the checks.
// CE_PRODUTOS.OBG_LOTE_VALIDADE_MANUAL of the product is not 'N'; false after the message when
// it cannot be read.
bool ProdutoExigeLoteManual(db::Database &db, int company, int product);
// The batch still holds the quantity linked to the item; false after the message.
bool VerificaSaldoLoteValidade(db::Database &db, int company, int batch, double linked,
                               const QString &produtoExibido);
// PERC_DEDUCAO of the active deduction for branch, seller and movement type; 0 without one.
double RetornaPercDeducaoVerba(db::Database &db, int company, int branch, int seller,
                               int movementType);
// −Σ VR_VENDA_ORIG × percent / 100 × QTD over the items with a list price, to the cent.
double CalculaDeducaoVerba(const QList<ItemPedido> &itens, double percentual);
bool VerificaSaldoDeducaoVerba(ContextoVerificacaoPedido &ctx, double deducao);
// VD_PARAMETRO.PED_ABERTO_VB_COMERCIAL 'S', read afresh.
bool ConsideraPedidosAbertosVerba(db::Database &db);
void AtualizaDataFaturamento(ContextoVerificacaoPedido &ctx);
void RecalculaVencimento(ContextoVerificacaoPedido &ctx);

// --- The movement-type release, before its dialog opens (the header in insert or edit):
// false when the user keeps the justification given, or after the message when the release
// record could not be cleared.
bool PreparaDesbloqueioTipoMovimento(db::Dataset &pedido);

// --- The chains of the two footer buttons.
enum class ResultadoFechamentoPedido {
    Gravado,   // saved (a new order was replaced by the next one)
    Recusado,  // a check stopped the chain: nothing written
    NaoGravado // the save did not write (declined or failed, after its own messages)
};

// The save transaction, run by the chain when every check passed. When the credit rules
// approved the customer, the save checks the credit again under the customer's lock
// (estado.ConfereCreditoNaGravacao); an order it refuses ends the chain as Recusado, after the
// sale-block window with the rule's reason.
using GravacaoPedido = std::function<ResultadoGravacaoPedido()>;

ResultadoFechamentoPedido FinalizarPedido(ContextoVerificacaoPedido &ctx,
                                          const GravacaoPedido &grava);
ResultadoFechamentoPedido SalvarPedido(ContextoVerificacaoPedido &ctx, const GravacaoPedido &grava);

// The data of the next new order in the same window: the header inserted as PreparaNovoPedido
// does on `branch`, the instalments emptied, after Save TIPO_CALC_FRETE 0.
void PreparaProximoPedido(Tdm_venda &dm, EstadoPedido &estado, const ParametrosPedido &param,
                          int branch, bool aposSalvar);

} // namespace tarvo::sales
