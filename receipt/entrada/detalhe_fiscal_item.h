#pragma once

// The figures of a stock movement item's fiscal detail (the "Detalhamento Fiscal do Item"
// window): IPI by rate or by unit amount, PIS, COFINS and the poverty fund, worked out by the
// tax engine under the keyed movement's profile when the clerk leaves a rate or a base, and the
// window's checks before it closes (the item CFOP, the CSTs, the book adjustment C197). Values
// are rounded to the cent; bases and the taxable quantity are kept as computed.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::receipt {

// The CE_MOVIM_ITEM columns the detail works on.
struct ItemFiscalDetalhe {
    double qtd = 0, vrTotal = 0, vrDesconto = 0, vrFrete = 0, vrSeguro = 0, vrDespAcess = 0;
    double percIpi = 0, vlrPautaIpi = 0, bcIpi = 0, vlrIpi = 0;
    double fatorQtdTrib = 0, qtdTrib = 0, vlrUnitTrib = 0;
    QString cstIpi, cstIpiDeclarante;
    double aliqPis = 0, bcPis = 0, vrPis = 0;
    double aliqCofins = 0, bcCofins = 0, vrCofins = 0;
    QString cstPis, cstCofins, cst;
    double icms = 0, vlrBcFcp = 0, percFcp = 0, vlrFcp = 0;
    double stAliqIcmsInterna = 0, vlrBcFcpSt = 0, percFcpSt = 0, vlrFcpSt = 0;
    bool ipiNaBasePisCofins = false; // IPI_BC_PISCOFINS of the CFOP's fiscal treatment
};

// CST_IPI "49" and "99" leave the IPI value as keyed.
bool IPIDigitado(const QString &cstIpi);

// Leaving the IPI rate or unit amount: a rate over the base (an empty base takes total,
// discount, insurance and other expenses), else the unit amount over the taxable quantity
// (QTD × FATOR_QTD_TRIB), else no IPI.
void CalculaIPIDetalhe(ItemFiscalDetalhe &i);
// Leaving the IPI base: the rate over it, or no IPI without a base.
void CalculaBaseIPIDetalhe(ItemFiscalDetalhe &i);
// Leaving the PIS (COFINS) rate: an empty base takes total, freight, insurance and expenses,
// and the IPI when the fiscal treatment says so; no rate clears base and value.
void CalculaPISDetalhe(ItemFiscalDetalhe &i);
void CalculaCOFINSDetalhe(ItemFiscalDetalhe &i);
// Leaving the PIS (COFINS) base: the rate over it, or nothing without a base.
void CalculaBasePISDetalhe(ItemFiscalDetalhe &i);
void CalculaBaseCOFINSDetalhe(ItemFiscalDetalhe &i);
// Leaving the FCP bases: the fund at its rate over a base above 0 (the own one needs an ICMS
// rate, the ST one an internal ST rate).
void CalculaFCPDetalhe(ItemFiscalDetalhe &i);
void CalculaFCPSTDetalhe(ItemFiscalDetalhe &i);

// The detail's figures of the current item of an entry's item dataset (CE_MOVIM_ITEM
// columns), and back: only the values that changed are written, so an empty field that stays
// 0 stays empty.
ItemFiscalDetalhe LeDetalheFiscal(const db::Dataset &item, bool ipiNaBasePisCofins);
void GravaDetalheFiscal(const ItemFiscalDetalhe &i, db::Dataset &item);

// The ST of the fiscal observation (C195) when the declarant's ICMS CST differs from the
// item's: worked out by the tax engine over the item's MVA (its keyed figures under
// HAB_DIG_ICMS_ST_ENTRADA "S", none under any other value without an MVA).
struct STObservacao {
    double vrTotal = 0, vlrIpi = 0, icms = 0, redBaseIcms = 0;
    double stPercMva = 0, stAliqIcmsInterna = 0, stRedBcOperProp = 0;
    double bcIcmsStDigitado = 0, vrIcmsStDigitado = 0;
    QString cst, habDigIcmsStEntrada;
};
struct ValoresSTObservacao {
    double bcSt = 0, vlSt = 0;
};
ValoresSTObservacao CalculaObsFiscaisST(const STObservacao &i);

// The own ICMS an item states before the clerk changes it (VR_ICMS_ORIGINAL): its total under
// the base reduction and rate, by the tax engine's entry rule.
double ICMSOriginalItem(double vrTotal, double reducaoBase, double aliquota);

// The adjustment group C197 applies to simplified-regime credits of branches in MG
// (HAB_CREDITO_ICMS_SN "S"); it shows for a CSOSN (a code above 100) without an ICMS rate.
bool AjustesFiscaisAplicaveis(const QString &habCreditoIcmsSN, const QString &ufFilial);
bool ExibeAjustesFiscais(const QString &cst, double icms);

// The book adjustment C197: base × rate, to the cent, may differ from the stated ICMS by at
// most 0,50.
bool AjusteFiscalConfere(double base, double aliquota, double valorIcms);

struct RecusaDetalhe {
    QString mensagem;
    QString foco;
    QString tipo = QStringLiteral("I");
};

// Leaving the IPI CST list: the IPI figures, a valid code (an output code mapped to its entry
// code in both IPI CSTs) that agrees with the rate, or the unit amount in unit-amount mode.
std::optional<RecusaDetalhe> ConfereIPIDetalhe(db::Database &db, ItemFiscalDetalhe &i);
// Leaving the PIS (COFINS) CST list: its figures, its code mapped to the entry code and
// checked against the rate.
std::optional<RecusaDetalhe> ConferePISDetalhe(db::Database &db, ItemFiscalDetalhe &i);
std::optional<RecusaDetalhe> ConfereCOFINSDetalhe(db::Database &db, ItemFiscalDetalhe &i);

// "Salvar" of the detail on a fiscal note being edited: the item CFOP's first digit, then the
// IPI, PIS and COFINS codes (mapped to their entry codes and checked against the rate), PIS
// and COFINS equal and the ICMS CST chosen. The mapped codes stay in the item.
std::optional<RecusaDetalhe> ConfereDetalheFiscal(db::Database &db, ItemFiscalDetalhe &i,
                                                  const QString &cfopItem,
                                                  const QString &cfopCabecalho);

} // namespace tarvo::receipt
