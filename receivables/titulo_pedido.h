#pragma once

// The receivable forecast of a sales order: the "PD" title in CR_TITULO with its instalments in
// CR_PARCELAS, due by the payment terms' rule (FN_ERP_RETORNA_VENCIMENTO). The order
// finalisations, the register capture and the NF-e cancellation share them.
//
// Every statement joins the caller's transaction; a failure raises to it.

#include "commercial/payment_terms.h"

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

// The due-date rule lives with the payment terms, below the areas that number instalments.
using commercial::FN_ERP_RETORNA_VENCIMENTO;
using commercial::FN_ERP_RETORNA_VENCIMENTO_Args;
using commercial::FN_ERP_RETORNA_VENCIMENTO_Result;
using commercial::RetornaVencimento;

class Tdm_crp;

// The order's "PD" title and its instalments from the PV_PEDIDO row current in `pedido` (COD_EMP,
// COD_PED, COD_DIV, COD_CLI, COD_PAGTO, COD_VEND, USUARIO, DATA, DT_ENTREGA, VR_PEDIDO,
// VR_COMISSAO, TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL, and when present GERAUTNF, VR_DESPESA_PED,
// VLR_FRETE). The payment term and its instalments are read by the header's COD_EMP and
// COD_PAGTO (`cpg` and `cpgItens` are left as they are). With `flagNumero` "N" the title is
// numbered after COD_PED, otherwise it takes `numero`.
// - Plan: with HAB_DEF_VENC_PED "S" and `parcelasPedido` (the order's own instalments:
//   PARCELA, DT_VENCTO) open and not empty, those rows in equal shares of 100 / n kept to four
//   decimals on their own due dates; otherwise the term's instalments with due dates from
//   RetornaVencimento on DT_ENTREGA (DATA when empty). A term without instalments writes the
//   title alone.
// - EXIBE_TRIBUTOS_IMP_PED_VDA "S" (VD_PARAMETRO): the order's ST and IPI (PV_PED_ITEM_IMPOSTO)
//   are added to the title and shared over the instalments; the commission base stays VR_PEDIDO.
// - Then SP_ERP_ATUALIZA_VALORES_ST for a company customer's order not invoiced automatically
//   when CALC_ST_PEDIDO_VENDA is "S", and PRC_ERP_ATUALIZA_VALORES_FRETE_FIXO when the order
//   carries freight (or expenses with HAB_DESP_PEDVENDA "S") and is not a B2B order. A failure
//   of the freight step raises "Erro ao atualizar valor do financeiro, referente a acréscimo de
//   valor do frete fixo." so that the order save rolls back naming it.
// A term whose shares exceed 100 % is refused (commercial::LePlanoCondicao) before anything is
// written or removed.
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
    // The order's ST and IPI carried by the receivable: added to VALOR and shared over the
    // instalments, never part of the commission base.
    double tributos = 0;
    double commission = 0;
    double discount = 0;      // the order's total discount shared over the instalments; 0: none
    bool hasDiscount = false; // VR_DESC_ORIG_PEDIDO written on the title (even when 0)
    // An order's forecast; a ready-delivery handheld's invoice writes its "NF" title here too.
    QString tipo = QStringLiteral("PD");
    QString serie = QStringLiteral("0");
    QString situacao = QStringLiteral("A");
};

struct ParcelaPlano {
    int parcela = 0;
    double percentual = 0; // share of the order value, in percent
    QDate vencimento;      // invalid writes null
};

// Writes the title (of the type and series it names: "PD", "0" for an order) and its
// instalments in plan order: the value (with the
// taxes) and the discount are split by commercial::RateiaPorPercentuais (the last instalment
// takes what the others left), the commission share by share to the cent; an instalment with a
// discount carries its boleto message. Then the commissions are adjusted (AjustaComissaoTitulo)
// against the plan's total percentage. A plan whose shares exceed 100 % throws before any
// write.
void GravaTituloReceberPedido(db::Database &db, Tdm_crp &crp, const TituloPedido &titulo,
                              const QList<ParcelaPlano> &plano);

// Makes the commission of the title and its instalments add up to the order's. Nothing when the
// order's commission is 0 or already equals the instalments'. With a total percentage of 100 the
// difference goes to instalment `instalment`; otherwise it goes to the title's last instalment,
// as the values' remainder does (a plan of 3 × 33.3333 % would otherwise leave the title 9.99
// of 10.00), and the title's commission and commission base become the sums over its
// instalments.
void AjustaComissaoTitulo(db::Database &db, int company, int branch, int title, int instalment,
                          const QString &series, const QString &titleType, double orderCommission,
                          double instalmentsCommission, double totalPercentage);

// Spreads `amount` over the instalments of the order's "PD" title by their values, the last one
// taking the remainder, and raises the title's VALOR by it; the instalments are locked first.
// Nothing when `amount` is 0. The bodies of SP_ERP_ATUALIZA_VALORES_ST and
// PRC_ERP_ATUALIZA_VALORES_FRETE_FIXO.
void AcrescentaValorTituloPedido(db::Database &db, int company, int branch, int title,
                                 double amount);

// The ST the order's "PD" title does not carry yet: the items' VR_ICMS_ST of the order
// (PV_PED_ITEM_IMPOSTO), or 0 when EXIBE_TRIBUTOS_IMP_PED_VDA is "S" and the forecast took the
// taxes already.
double ValorSTPendentePedido(db::Database &db, int company, int order);

// The open collection wallet's issuing cost (CB_CARCOB of the collection data module).
struct CustoCarteira {
    double VLR_CUSEMIBOL = 0;
    double VLR_MINCUSEMI = 0;
};

// The issuing cost of a boleto of `value` for instalment `parcela`: the wallet's cost when it has
// one (up to its VLR_MINCUSEMI, else 0); otherwise that of the first TCPG_COBRANCA row of the
// company, term, bank and wallet (also of branch and title type when DEF_BAN_CAR_BOLETOS is "N"),
// when `value` is at most its VLR_MINCUSEMI and `parcela` at least its PARCELA_CUSTO; 0 when
// there is no row.
double ObtemCustoEmissaoBoleto(Tdm_crp &crp, const CustoCarteira &carteira, int company, int branch,
                               int paymentTerm, const QString &tipo, const QString &codBan,
                               const QString &codCar, double value, int parcela);

// The current company's order PCOD_PED (branch PCOD_FIL) takes its pending ST into its
// receivable; the customer PCOD_CLI is not read.
void SP_ERP_ATUALIZA_VALORES_ST(db::Database &db, int PCOD_PED, int PCOD_CLI, int PCOD_FIL);

// The order's receivable takes the fixed freight PVR_FRETE.
void PRC_ERP_ATUALIZA_VALORES_FRETE_FIXO(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_PED,
                                         double PVR_FRETE);

} // namespace tarvo::receivables
