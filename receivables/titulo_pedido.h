#pragma once

// The receivable forecast of a sales order: the "PD" title in CR_TITULO with its instalments in
// CR_PARCELAS, and the due-date rule of the payment terms (FN_ERP_RETORNA_VENCIMENTO). The order
// finalisations, the register capture and the NF-e cancellation share them.
//
// Every statement joins the caller's transaction; a failure raises to it.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::receivables {

class Tdm_crp;

// The due date of instalment `parcela` counted from `base` by the payment term's kind
// `tipoVencimento` (TIPO_VENCIMENTO) through the server function FN_ERP_RETORNA_VENCIMENTO:
// - 0 (and any unknown kind): `base` plus `intervalo` days;
// - 1, weekday: `base` plus `intervalo` days, moved forward to the first `diaSemanaVenc`
//   (1 Sunday … 7 Saturday) on or after it;
// - 2, fixed day: the `parcela`-th day `diaFixoVenc` after `base` (the first one falls in the
//   base month when still ahead, else in the next), a day past a month's end taking its last
//   day.
// An invalid `base` gives an invalid date; a weekday or fixed day out of range raises.
QDate RetornaVencimento(db::Database &db, const QDate &base, int tipoVencimento, int parcela,
                        int intervalo, int diaSemanaVenc, int diaFixoVenc);

// The order's "PD" title and its instalments from the PV_PEDIDO row current in `pedido` (COD_EMP,
// COD_PED, COD_DIV, COD_CLI, COD_PAGTO, COD_VEND, USUARIO, DATA, DT_ENTREGA, VR_PEDIDO,
// VR_COMISSAO, TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL). The payment term and its instalments are
// read by the header's COD_EMP and COD_PAGTO (`cpg` and `cpgItens` are left as they are). With
// `flagNumero` "N" the title is numbered after COD_PED, with "S" it takes `numero`. Due dates
// come from RetornaVencimento on DT_ENTREGA (DATA when empty), except where `parcelasPedido`
// (the order's own instalments: PARCELA, DT_VENCTO; open and not empty) has the instalment;
// when the term has no instalments the order's are split in equal shares. A term whose shares
// exceed 100 % is refused (commercial::LePlanoCondicao) before anything is written or removed.
void GeraTituloReceberPedido(Tdm_crp &crp, db::Dataset &pedido, db::Dataset &cpg,
                             db::Dataset &cpgItens, const QString &flagNumero, int numero,
                             db::Dataset *parcelasPedido = nullptr);

// --- The writing both the order and the NF-e cancellation share.

struct TituloPedido {
    int company = 0;
    int branch = 0;
    int title = 0;
    QVariant customer;
    QVariant paymentTerm;
    QVariant seller;
    QVariant user;    // USUARIO_INC
    QDateTime date;   // DATA of the title; invalid writes null
    double value = 0; // VR_PEDIDO
    double commission = 0;
    double discount = 0;      // the order's total discount shared over the instalments; 0: none
    bool hasDiscount = false; // VR_DESC_ORIG_PEDIDO written on the title (even when 0)
};

struct ParcelaPlano {
    int parcela = 0;
    double percentual = 0; // share of the order value, in percent
    QDate vencimento;      // invalid writes null
};

// Writes the "PD" title (series "0") and its instalments in plan order: the value and the
// discount are split by commercial::RateiaPorPercentuais (the last instalment takes what the
// others left), the commission share by share to the cent; an instalment with a discount
// carries its boleto message. Then the commissions are adjusted (AjustaComissaoTituloPedido)
// against the plan's total percentage. A plan whose shares exceed 100 % throws before any
// write.
void GravaTituloReceberPedido(db::Database &db, Tdm_crp &crp, const TituloPedido &titulo,
                              const QList<ParcelaPlano> &plano);

// Makes the commission of the title and its instalments add up to the order's: with a total
// percentage of 100 the difference goes to instalment `instalment`; otherwise the title's
// commission and commission base become the sums over its instalments. Nothing when the
// order's commission is 0 or already equals the instalments'.
void AjustaComissaoTituloPedido(db::Database &db, int company, int branch, int title,
                                int instalment, const QString &series, const QString &titleType,
                                double orderCommission, double instalmentsCommission,
                                double totalPercentage);

// Registers FN_ERP_RETORNA_VENCIMENTO (again: replaces it): @PDATA_BASE, @PTIPO_VENCIMENTO,
// @PPARCELA, @PINTERVALO, @PDIA_SEMANA_VENC, @PDIA_FIXO_VENC; the due date is its return value.
void registerTituloPedidoRoutines();

} // namespace tarvo::receivables
