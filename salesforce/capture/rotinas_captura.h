#pragma once

// The look-ups and small steps of the posting of captured orders: customer, branch and
// movement-type settings, the readjustment index of the handheld's prices, the order counter
// of dual integration, the bonus order and the delivery address. Each works on the company it
// is given and lets database errors reach its caller.

#include "salesforce/capture/configuracao_captura.h"
#include "salesforce/capture/tabelas_captura_palm.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// TCLIENTES.DESCONTO of the customer; 0 when the customer is missing.
double DescontoCliente(db::Database &db, int empresa, int cliente);
// NF_CFG_P.SERIE of the branch; "0" when it has no invoice configuration.
QString SerieNFFilial(db::Database &db, int empresa, int filial);
// TCLIENTES.FILGERNF of the customer when above 0, else 0.
int FilialFaturamentoCliente(db::Database &db, int empresa, int cliente);
// "N" for no movement type; else VD_TIPOMOVTO.EXIGE_LIB_FAT of the type (empty when the type
// does not exist). A failing read leaves `flag` as it was.
void ExigeLiberacaoFaturamento(db::Database &db, int empresa, int codTipoOp, QString &flag);

// SP_PDA_CONS_MAXPEDIDO_INTEGRACAODUAL: the largest order number of the company (the numbers
// the dual integration writes share the sales orders' key); 0 without orders.
struct SP_PDA_CONS_MAXPEDIDO_INTEGRACAODUAL_Result {
    int COD_PED = 0;
};
SP_PDA_CONS_MAXPEDIDO_INTEGRACAODUAL_Result SP_PDA_CONS_MAXPEDIDO_INTEGRACAODUAL(db::Database &db,
                                                                                 int PCOD_EMP);
// Under dual integration, raises the company's order counter to the largest order number, so
// the next number drawn is above it. TPARAMETROS is never written. Runs inside the caller's
// transaction.
void AtualizaUltimoPedido(db::Database &db, const ConfiguracaoCaptura &config);

// The bonus order of a posted order (sales::PRC_ERP_INSERE_BONIF) and its removal.
void InserePedidoBonificacao(db::Database &db, int empresa, int pedido);
void ExcluiPedidoBonificacao(db::Database &db, int empresa, int pedidoBonificacao);

// FN_ERP_INDICE_REAJ_AFV: the index of the company's price list for the product, 1 plus the
// free percentage of its index; none when the list has no index.
std::optional<double> FN_ERP_INDICE_REAJ_AFV(db::Database &db, int PCOD_EMP,
                                             const QString &PCOD_LSTPRC, int PCOD_PROD);
// FN_ERP_INDICE_REAJ_AFV_IPI: the product's IPI percentage when the list's index is an IPI
// one (COD_TIPO 0), else PVALOR_PADRAO.
double FN_ERP_INDICE_REAJ_AFV_IPI(db::Database &db, int PCOD_EMP, const QString &PCOD_LSTPRC,
                                  int PCOD_PROD, double PVALOR_PADRAO);
// Whether the company has any readjustment index.
bool ExisteIndiceReajuste(db::Database &db, int empresa);
// Applies the index to the item's VLR_TOTAL and VLR_UNID and the difference to the header's
// VLR_TOTBRUTO. No index, an index of 1 or less, or a quantity of 0 leave both untouched.
void AplicaIndiceReajuste(db::Database &db, int empresa, LinhaCaptura &item, LinhaCaptura &pedido);

// The customer's default active delivery address written as the order's; returns its UF and
// address code (empty and 0 when the customer has none). Coordinates "0.0" are not written.
struct EnderecoEntrega {
    QString uf;
    int codEndereco = 0;
};
EnderecoEntrega GravaEnderecoEntrega(db::Database &db, int empresa, int cliente, int pedido,
                                     const QString &latitude, const QString &longitude,
                                     const QString &local);

// PRC_INSERT_PV_PEDIDO_STATUS_PED: the order's status-feed row, from its situation and items.
void PRC_INSERT_PV_PEDIDO_STATUS_PED(db::Database &db, int PCOD_EMP, int PCOD_PED);

// SP_ERP_CONS_CPG_COBRANCA: whether the company's payment term generates a receivable: the
// term exists and is not one paid with the order (TCPG.PED_PAGO "S").
bool SP_ERP_CONS_CPG_COBRANCA(db::Database &db, int PCOD_EMP, int PCOD_PAGTO);

} // namespace tarvo::salesforce
