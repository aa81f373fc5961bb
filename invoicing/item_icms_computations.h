#pragma once

// The ICMS figures of an item the tax situation does not give ready, on its record: the
// list-value (pauta) bases, the interstate difference owed to the destination state with its
// yearly share (DIFAL), the poverty fund (FCP) and the effective ICMS. The arithmetic is the
// tax engine's (tax_engine.h); these read and write plain records (an invoice draft's item, a
// sales-order item's tax record), and the readers of the destination rates and of the yearly
// share are the only ones that touch the database.

#include "invoicing/invoice_draft.h"
#include "invoicing/tax_engine.h"

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// The two list-value bases of an item.
struct BasesPauta {
    double icms = 0;
    double st = 0;
};

// Fixes the taxable quantity and the list values of `item` and returns the two bases (taxable
// quantity times the unit list value, 0 when that value is not positive; not rounded). The
// record holds QTD, QTD_TRIB, FATOR_QTD_TRIB, VR_TOTAL, VR_DESCONTO, VR_PAUTA_ICMS_INTERNA,
// VR_PAUTA_ICMS_ST, VLR_PAUTA_IPI, MOD_BC_ICMS, MOD_BC_ICMS_ST and ST_PERC_MVA. The list
// values are checked against the item's value only with `ajustaPautas` (an invoice item that
// is being edited, or an order item); descBaseIcmsSt is the treatment's DESC_BASE_ICMS_ST.
BasesPauta CalculaBasesPautaItem(RegistroNf &item, const QString &descBaseIcmsSt,
                                 bool ajustaPautas);

// Destination-state rates (PRC_ERP_CONS_ALIQ_ICMS_UF_DESTINO).
struct AliquotasUFDestino {
    double interna = 0;       // ALIQ_ICMS_INTERNA
    double interestadual = 0; // ALIQ_ICMS_INTERESTADUAL
    double fcp = 0;           // PERC_FCP
};

// True when the procedure returns a row; the rates are 0 otherwise. A failing procedure shows
// "Erro ao obter alíquotas para cálculo de ICMS para a UF de destino! …" (kind "E") and
// raises the silent abort.
bool RetornaAliquotasICMSUFDestino(db::Database &db, int company, int branch, int customer,
                                   int product, const QString &cfop, AliquotasUFDestino &rates);

// DATA of the invoice or the stock entry with that access key; the server date when none. A
// failing query shows "ERRO ao pesquisar ano de emissão da NFe Referenciada …" (kind "E") and
// raises the silent abort, like the other failures of the share.
QDate RetornaDataEmissaoNFeReferenciada(db::Database &db, const QString &chave);

// The destination's share (%) of the difference in the year of the referenced NF-e (the
// server's year without a key), years held to 2016–2019; 0 when the company has no row. A
// failing query shows "Erro ao obter percentual de partilha do ICMS! …" and raises the silent
// abort.
double RetornaPercPartilhaICMS(db::Database &db, int company, const QString &chave);

// Fills `item.partilhaUfDest` from the destination rates of the header's company, branch and
// customer, the item's product and `cfop`, and the yearly share. No rates: nothing is written
// and false. The header's NFE_CHAVEACESSO_NFCOMP, else NFE_CHAVEACESSO_NFDEVOL, selects the
// year.
bool CalculaICMSPartilhaUFDestino(db::Database &db, const RascunhoNf &nf, ItemRascunhoNf &item,
                                  int calcDifal, const QString &cfop, bool baseDupla, double base,
                                  double baseSt);

// The access key whose emission year selects the share: the header's NFE_CHAVEACESSO_NFCOMP,
// else NFE_CHAVEACESSO_NFDEVOL.
QString ChavePartilhaICMS(const RascunhoNf &nf);

// Fills `item.partilhaUfDest` from destination rates and a yearly share already read, as
// CalculaICMSPartilhaUFDestino does: an invoice reads them once for all its items.
void PreenchePartilhaUFDestino(ItemRascunhoNf &item, int calcDifal, bool baseDupla, double base,
                               double baseSt, const AliquotasUFDestino &rates, double partilha);

// The FCP columns of an invoice item (ALIQ_FCP, ICMS, ST_ALIQ_ICMS_INTERNA, SIT_TRIB read;
// BC_FCP, VL_FCP, BC_FCP_ST, VL_FCP_ST written), only when ALIQ_FCP > 0.
void CalculaFCPItemNF(RegistroNf &item, bool simples, const QString &foraEstado,
                      const QString &subtraiFcpProprio, const QString &icmsStVrCompra,
                      double baseFcp, double baseFcpSt);

// BC_ICMS_EFETIVO and VR_ICMS_EFETIVO of an invoice item over `base` (VR_TOTAL when not
// positive), with its RED_BC_ICMS_EFETIVO and ALIQ_ICMS_EFETIVO.
void CalculaICMSEfetivoItemNF(RegistroNf &item, double base);

double SomaValores(double a, double b);

// The branch's NF_ALIQ_INTERESTADUAL row of the customer's state, one row ALIQ_ICMS_INTERNA,
// ALIQ_ICMS_INTERESTADUAL, PERC_FCP; none when the branch has no row. The product and CFOP do
// not change it.
struct PRC_ERP_CONS_ALIQ_ICMS_UF_DESTINO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_PROD = 0;
    int PCOD_CLI = 0;
    QString PCFOP;
};
db::RowSet PRC_ERP_CONS_ALIQ_ICMS_UF_DESTINO(db::Database &db,
                                             const PRC_ERP_CONS_ALIQ_ICMS_UF_DESTINO_Args &a);

// The destination's yearly shares of the difference (2016 to 2019: 40, 60, 80, 100) for every
// company that lacks them; a share already there is left as it is.
void seedPercPartilhaIcms(db::Database &db);

} // namespace tarvo::invoicing
