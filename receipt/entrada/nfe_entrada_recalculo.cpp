// The document recalculation of an incoming NF-e: IPI, PIS, COFINS and ICMS over every item
// and the header's totals, with the Simples Nacional credit rate. The figures come from the tax
// engine under the receipt's profile; here they are only copied and added up.

#include "receipt/entrada/nfe_entrada.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "invoicing/tax_engine.h"
#include "receipt/entrada/nfe_entrada_numeros.h"

#include <QRegularExpression>

namespace tarvo::receipt {

namespace {

using invoicing::LinhaFiscal;
using invoicing::PerfilEntrada;
using invoicing::TributosLinha;

// A missing value counts as 0, so tests made through it cannot tell a missing figure from a stated
// zero.
double v(const Valor &x)
{
    return x.value_or(0);
}

// The item as the engine reads it: the document's value less its discount, its freight,
// insurance and other expenses, and the IPI the document states.
LinhaFiscal linhaDoItem(const ItemXMLEntrada &item, bool ipiNaBasePisCofins)
{
    LinhaFiscal l;
    l.cst = item.CST;
    // Both amounts are net of the discount: an item of 100,00 with 10,00 off gives 90,00 in valor
    // and in valorBruto.
    l.valor = l.valorBruto = v(item.VlrTotalNFe) - v(item.vDesc);
    l.frete = v(item.vFrete);
    l.seguro = v(item.vSeguro);
    l.despesas = v(item.vOutras);
    l.tribIpi = l.freteNaBaseIpi = true;
    l.aliqIpi = v(item.pIPI);
    // RecalculaIPI writes its result back to BC_IPI, so the PIS and COFINS that follow it, or a
    // second IPI run, start from the recalculated base and not the document's.
    l.baseIpiInformada = v(item.BC_IPI);
    l.pautaIpi = v(item.vUnid);
    l.qtdTribIpi = v(item.qUnid);
    l.aliqPis = v(item.pPIS);
    l.aliqCofins = v(item.pCOFINS);
    l.ipiNaBasePisCofins = ipiNaBasePisCofins;
    return l;
}

// Rounds at every addition, not once at the end, so the order and size of the parts matter: 1,004
// twice gives 1,00 and then 2,00, where a single rounding of 2,008 would give 2,01.
double soma2(double a, double b)
{
    return ArredondaValor(a + b, 2);
}

} // namespace

// Read again at the start of the IPI and ICMS recalculations, so both follow the current settings.
void NFeEntrada::CarregaParametrosNF()
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT HAB_DIG_ICMS_ST_ENTRADA, CSTS_SIMPLES_NAC FROM "
                                          "NF_PARAMETROS WHERE COD_EMP = ?"),
                           {empresa_});
    const db::RowSet r = db::RowSet::fromQuery(q);
    // Cleared before the row is looked at, so a company without one does not keep the values of an
    // earlier read.
    parametros.HAB_DIG_ICMS_ST_ENTRADA.clear();
    parametros.CSTS_SIMPLES_NAC.clear();
    if (r.isEmpty())
        return;
    // Trimmed because it is compared with exactly "S".
    parametros.HAB_DIG_ICMS_ST_ENTRADA =
        r.value(0, QStringLiteral("HAB_DIG_ICMS_ST_ENTRADA")).toString().trimmed();
    parametros.CSTS_SIMPLES_NAC = r.value(0, QStringLiteral("CSTS_SIMPLES_NAC")).toString();
}

// Adds up the header's own totals, not the items, so those must be stored first; the header must
// exist, which the callers check. Products 1.000,00, freight 50,00, discount 30,00 and IPI 100,00
// give 1.120,00. Vlr_FCP_ST enters the sum, Vlr_FCP does not.
void NFeEntrada::RecalculaTotalNF()
{
    CabecalhoXMLEntrada &c = *cdsdtsXMLEntrada;
    c.VrNF = ArredondaValor(v(c.vFrete) + v(c.VrProdutos) + v(c.vSeguro) + v(c.vDespesas) -
                                v(c.vDesconto) + v(c.VrICMSST) + v(c.VrIPI) + v(c.Vlr_FCP_ST),
                            2);
}

// Has the engine compute each item's IPI, writes value and base back to the item and their rounded
// sum to the header. Does nothing while no document header is loaded.
void NFeEntrada::RecalculaIPI()
{
    if (!cdsdtsXMLEntrada)
        return;
    CarregaParametrosNF();
    double total = 0;
    for (ItemXMLEntrada &item : cdsdtsXMLEntradaItens) {
        TributosLinha t;
        invoicing::CalculaIPILinha(linhaDoItem(item, false), PerfilEntrada, t);
        item.vIPI = t.vrIpi;
        item.BC_IPI = t.bcIpi;
        // Taxed by a rate that is missing or not positive, the item ends with an explicit 0. IPI
        // charged per unit leaves the rate as it was.
        if (!t.ipiPorPauta && !(v(item.pIPI) > 0))
            item.pIPI = 0.0;
        total = soma2(total, t.vrIpi);
    }
    cdsdtsXMLEntrada->VrIPI = total;
    // Only under "S" does the note's total follow the new IPI; otherwise VrNF stays as it is.
    if (parametros.HAB_DIG_ICMS_ST_ENTRADA == QLatin1String("S"))
        RecalculaTotalNF();
    RecalculoIPIFeito = true;
}

// One pass for both taxes: the engine is called the same way and `pis` picks which results are
// stored, leaving the other tax's fields and flag untouched.
void NFeEntrada::RecalculaPisCofins(bool pis)
{
    if (!cdsdtsXMLEntrada)
        return;
    // The IPI value and base are read from the items below, so they must be recalculated first;
    // once done, they are reused.
    if (!RecalculoIPIFeito)
        RecalculaIPI();
    const bool ipiNaBase = IPIBasePISCOFINS == QLatin1String("S");
    double total = 0;
    for (ItemXMLEntrada &item : cdsdtsXMLEntradaItens) {
        TributosLinha t;
        // The IPI is the item's own, as its recalculation left it.
        t.vrIpi = v(item.vIPI);
        invoicing::CalculaPisCofinsLinha(linhaDoItem(item, ipiNaBase), t);
        if (pis) {
            item.BC_PIS = t.bcPis;
            item.vPIS = t.vrPis;
            total = soma2(total, t.vrPis);
        } else {
            item.BC_COFINS = t.bcCofins;
            item.vCOFINS = t.vrCofins;
            total = soma2(total, t.vrCofins);
        }
    }
    if (pis) {
        cdsdtsXMLEntrada->vPIS = total;
        RecalculoPISFeito = true;
    } else {
        cdsdtsXMLEntrada->vCOFINS = total;
        RecalculoCOFINSFeito = true;
    }
}

void NFeEntrada::RecalculaPIS()
{
    RecalculaPisCofins(true);
}

void NFeEntrada::RecalculaCOFINS()
{
    RecalculaPisCofins(false);
}

// Keeps the items' ICMS except where the credit list applies, then fills missing bases and adds up
// the header. The order within the loop matters: the credit sets the value that the base and the
// zeroing tests read, and the sums take the corrected item.
void NFeEntrada::RecalculaICMS()
{
    if (!cdsdtsXMLEntrada)
        return;
    CarregaParametrosNF();
    // The credit list takes part once the rate edit was left, even as 0,00.
    const bool comAliquota = !aliqSN.isEmpty();
    QStringList cstsCredito;
    double aliquota = 0;
    if (comAliquota) {
        // A list typed as "101, 201" splits into "101" and " 201"; without dropping the leading
        // space the second would match no item.
        for (const QString &c : parametros.CSTS_SIMPLES_NAC.split(QLatin1Char(',')))
            cstsCredito << QString(c).remove(QRegularExpression(QStringLiteral("^ +")));
        aliquota = numeroDoDocumento(aliqSN).value_or(0);
    }
    const bool st = parametros.HAB_DIG_ICMS_ST_ENTRADA == QLatin1String("S");
    double vrIcms = 0, bcIcms = 0, fcpSt = 0, fcp = 0, bcSt = 0, vrSt = 0;
    for (ItemXMLEntrada &item : cdsdtsXMLEntradaItens) {
        if (comAliquota && cstsCredito.contains(item.CST)) {
            // A zero rate is an answer too: a listed item then loses its base, rate, reduction and
            // value, instead of keeping the document's.
            if (aliquota != 0) {
                LinhaFiscal l;
                l.valor = v(item.VrlTotalProdCad);
                item.vBCICMS = item.VrlTotalProdCad.value_or(0);
                item.pICMS = aliquota;
                item.RedBCICMS = 0.0;
                item.vICMS = invoicing::CalculaCreditoSimplesLinha(l, aliquota);
            } else {
                item.vBCICMS = item.pICMS = item.RedBCICMS = item.vICMS = 0.0;
            }
        }
        // Runs before the sums so that a derived base is counted in the header's.
        if (v(item.vICMS) > 0 && !(v(item.vBCICMS) > 0)) {
            // Without a rate the value implies no base: the item keeps what it has.
            if (const std::optional<double> base =
                    invoicing::BaseICMSDoValor(v(item.vICMS), v(item.pICMS)))
                item.vBCICMS = *base;
        }
        // Without an ICMS value the rate and reduction go to 0; the base is not touched here and
        // still enters the sum.
        if (!(v(item.vICMS) > 0)) {
            item.pICMS = 0.0;
            item.RedBCICMS = 0.0;
        }
        vrIcms = soma2(vrIcms, v(item.vICMS));
        bcIcms = soma2(bcIcms, v(item.vBCICMS));
        fcpSt = soma2(fcpSt, v(item.Vlr_FCP_ST));
        fcp = soma2(fcp, v(item.Vlr_FCP));
        if (st) {
            bcSt = soma2(bcSt, v(item.BCICMSST));
            vrSt = soma2(vrSt, v(item.VrICMSST));
        }
    }
    CabecalhoXMLEntrada &c = *cdsdtsXMLEntrada;
    c.VrICMS = vrIcms;
    c.VrBCICMS = bcIcms;
    // Without "S" the header keeps its ST and FCP figures and its total; the FCP sums made above
    // are then not used.
    if (st) {
        c.VrICMSST = vrSt;
        c.BCICMSST = bcSt;
        c.Vlr_FCP_ST = fcpSt;
        c.Vlr_FCP = fcp;
        // After the ST and FCP ST are stored, since the total reads them from the header.
        RecalculaTotalNF();
    }
    RecalculoICMSFeito = true;
}

// Normalises the rate as the edit is left: "1.5" becomes "1,50" and a blank becomes "0,00". The
// text is then never empty, which is what makes RecalculaICMS apply the credit list. The ICMS has
// to be recalculated afterwards; the other three are not affected.
void NFeEntrada::SaiAliqSN()
{
    const QString texto = aliqSN.trimmed();
    const double valor = texto.isEmpty() ? 0 : numeroDoDocumento(texto).value_or(0);
    aliqSN = QString::number(valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    RecalculoICMSFeito = false;
}

// True only with all four done since the flags were last cleared, by SaiAliqSN for the ICMS or by
// RestauraBotoesRecalculo for all.
bool NFeEntrada::RecalculosFeitos() const
{
    return RecalculoICMSFeito && RecalculoPISFeito && RecalculoCOFINSFeito && RecalculoIPIFeito;
}

} // namespace tarvo::receipt
