/*
 * Works out the approximate tax amount of an invoice item under the transparency law and words the
 * sentence that reports it. The branch's switches are read first; they choose between the
 * product's own figure and the IBPT rate of its NCM, and the chosen figure is applied to the
 * item's quantity or total. Both the per-item lookup and the preloaded state table combine rates
 * through AliquotaIbpt and order rows alike, so that an invoice and a bulk file agree on the row
 * in use. The sentence is built separately, from amounts the caller passes in.
 */
#include "invoicing/tax_transparency.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "invoicing/parametros_nota_fiscal.h"

#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace tarvo::invoicing {

namespace {

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

// The figure of the product's own source: its tax line's, else the product's.
double figuraPropria(db::Database &db, int company, int product, const QString &state,
                     const QString &cfop, const QString &tipoInfFisc, const QVariant &daProduto)
{
    // An empty type or "0" means the product has no tax line to consult, so its own figure is
    // final; a null one reads as 0.
    if (tipoInfFisc.isEmpty() || tipoInfFisc == QLatin1String("0"))
        return daProduto.toDouble();
    QSqlQuery q = db.exec(QStringLiteral("SELECT TRIB_LEI_TRANSP_NFE FROM CE_PRODUTOS_TRIB"
                                         " WHERE COD_EMP = ? AND COD_PROD = ? AND TRIM(UF) = ?"
                                         " AND TRIM(CFOP) = ?"),
                          {company, product, state.trimmed(), cfop.trimmed()});
    // A product set to use tax lines but with none for this state and CFOP gets 0, not the
    // product's figure.
    if (!q.next())
        return 0;
    // Null and 0 differ here: a null on the tax line falls back to the product's figure, while a
    // stored 0 stands.
    return q.value(0).isNull() ? daProduto.toDouble() : q.value(0).toDouble();
}

// The sum of the IBPT rates of the product's NCM in the issuing state, from the version loaded
// last (the table in use); imported goods take the imported rate in place of the national one.
double figuraIbpt(db::Database &db, int company, const QString &uf, const QString &ncm,
                  const QString &origem)
{
    // Only the first row is read, so the ordering makes the choice: latest load, then highest
    // version, then lowest EX. The item's lookup does not filter by EX.
    QSqlQuery q = db.exec(QStringLiteral("SELECT ALIQ_NAC, ALIQ_IMP, ALIQ_ESTADUAL,"
                                         " ALIQ_MUNICIPAL FROM NF_IBPTAX WHERE COD_EMP = ?"
                                         " AND UF = ? AND NCM = ?"
                                         " ORDER BY DATA_CAD DESC, VERSAO DESC, EX"),
                          {company, uf, ncm});
    if (!q.next())
        return 0;
    return AliquotaIbpt(origem, q.value(0).toDouble(), q.value(1).toDouble(),
                        q.value(2).toDouble(), q.value(3).toDouble());
}

} // namespace

double AliquotaIbpt(const QString &origem, double nacional, double importado, double estadual,
                    double municipal)
{
    // An origin outside this list, an empty one included, takes the imported rate. With rates
    // 13.45 national, 15.45 imported, 18 state and 0 city, origin "0" gives 31.45 and origin "1"
    // gives 33.45.
    static const QStringList nacionais{QStringLiteral("0"), QStringLiteral("3"),
                                       QStringLiteral("4"), QStringLiteral("5"),
                                       QStringLiteral("8")};
    return (nacionais.contains(origem.trimmed()) ? nacional : importado) + estadual + municipal;
}

TabelaIbptUf::TabelaIbptUf(db::Database &db, int company, const QString &uf)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT NCM, EX, ALIQ_NAC, ALIQ_IMP, ALIQ_ESTADUAL,"
                                         " ALIQ_MUNICIPAL FROM NF_IBPTAX WHERE COD_EMP = ?"
                                         " AND UF = ? ORDER BY NCM, DATA_CAD DESC, VERSAO DESC,"
                                         " EX"),
                          {company, uf.trimmed()});
    // Appending keeps the query's order within each NCM, which aliquota() relies on to find the
    // row in use first.
    while (q.next())
        porNcm_[aparado(q.value(0))].append({q.value(1).toInt(), q.value(2).toDouble(),
                                             q.value(3).toDouble(), q.value(4).toDouble(),
                                             q.value(5).toDouble()});
}

double TabelaIbptUf::aliquota(const QString &ncm, int ex, const QString &origem) const
{
    const auto linhas = porNcm_.constFind(ncm.trimmed());
    if (linhas == porNcm_.cend())
        return 0;
    // With ex at 0 or below the first row wins whatever its own EX. With ex above 0 only an equal
    // EX matches, and there is no fallback to the NCM's other rows.
    for (const Linha &l : *linhas)
        if (ex <= 0 || l.ex == ex)
            return AliquotaIbpt(origem, l.nacional, l.importado, l.estadual, l.municipal);
    return 0;
}

bool FontePropriaLeiTransparencia(db::Database &db, int company)
{
    return ParametrosNotaFiscal::le(db, company).PESQ_ALIQ_LEI_TRANSP != 0;
}

ParametrosLeiTransparencia LeParametrosLeiTransparencia(db::Database &db, int company, int branch)
{
    ParametrosLeiTransparencia par;
    QSqlQuery p = db.exec(QStringLiteral("SELECT LEI_TRANSPARENCIA, TIPO_CALC_TRIB_LEI_TRANSP,"
                                         " UF_EMISSAO FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?"),
                          {branch});
    // A missing row or any value but "S" returns the defaults, so ativa stays false and the other
    // fields carry no meaning.
    if (!p.next() || aparado(p.value(0)) != QLatin1String("S"))
        return par;
    par.ativa = true;
    par.tipoCalculo = p.value(1).toInt();
    par.ufEmissao = aparado(p.value(2));
    // Releases the result set before the connection is used again for the company's parameter.
    p.finish();
    par.fontePropria = FontePropriaLeiTransparencia(db, company);
    return par;
}

void CalculaTributosLeiTransparencia(db::Database &db, const RascunhoNf &nf, RegistroNf &item,
                                     const QString &state,
                                     const QString &leiTransparenciaTratamento)
{
    // The parameters are read again on every call; a loop over one invoice's items should read
    // them once and use the other overload.
    CalculaTributosLeiTransparencia(db, nf, item, state, leiTransparenciaTratamento,
                                    LeParametrosLeiTransparencia(db, nf.codEmp, nf.codDiv));
}

void CalculaTributosLeiTransparencia(db::Database &db, const RascunhoNf &nf, RegistroNf &item,
                                     const QString &state,
                                     const QString &leiTransparenciaTratamento,
                                     const ParametrosLeiTransparencia &parametros)
{
    // Returns without touching TRIB_LEI_TRANSP, so a value already on the item is kept rather than
    // zeroed.
    if (!parametros.ativa || leiTransparenciaTratamento.trimmed() != QLatin1String("S"))
        return;
    // Matters only with the own source: 1 makes the figure a percentage, anything else, including
    // a null read as 0, an amount per unit.
    const int tipoCalculo = parametros.tipoCalculo;
    const QString ufEmissao = parametros.ufEmissao;
    const bool propria = parametros.fontePropria;
    const int product = item.value(QStringLiteral("PRODUTO")).toString().toInt();
    const QString cfop = aparado(nf.cabecalho.value(QStringLiteral("CFOP")));

    // Stays empty if the lookup throws; the catch returns, so the dereferences further down always
    // have a value.
    std::optional<double> figura;
    const QString prefixo =
        propria ? QStringLiteral("Erro ao pesquisar tributação da Lei da Transparência (Fonte "
                                 "própria)! Msg.Original: ")
                : QStringLiteral("Erro ao pesquisar tributação da Lei da Transparência (Fonte "
                                 "IBPTAX)! Msg.Original: ");
    try {
        figura = emSavepoint(db, [&] {
            QSqlQuery prod = db.exec(QStringLiteral("SELECT TIPO_INF_FISC, TRIB_LEI_TRANSP_NFE,"
                                                    " ORIG_MERC, NBM FROM CE_PRODUTOS"
                                                    " WHERE COD_EMP = ? AND COD_PROD = ?"),
                                     {nf.codEmp, product});
            const bool achou = prod.next();
            const QString tipoInfFisc = achou ? aparado(prod.value(0)) : QString();
            const QVariant daProduto = achou ? prod.value(1) : QVariant();
            if (propria)
                return figuraPropria(db, nf.codEmp, product, state, cfop, tipoInfFisc, daProduto);
            // Written 0.0 because every return of the lambda must deduce the same type, double. An
            // unknown product thus sets the item's tax to 0 instead of leaving it alone.
            if (!achou)
                return 0.0;
            return figuraIbpt(db, nf.codEmp, ufEmissao, aparado(prod.value(3)),
                              aparado(prod.value(2)));
        });
    } catch (const std::exception &e) {
        MensagemSistema(prefixo + db::originalMessage(e), QStringLiteral("E"));
        return;
    }
    // The own figure in "R$" mode is an amount per unit; every other figure is a rate.
    const double valor = propria && tipoCalculo != 1
                             ? item.value(QStringLiteral("QTD")).toDouble() * *figura
                             : item.value(QStringLiteral("VR_TOTAL")).toDouble() * *figura / 100;
    // Own figure 1.5 per unit with QTD 3 gives 4.5; a rate of 31.45 on a VR_TOTAL of 200 gives
    // 62.9.
    item.set(QStringLiteral("TRIB_LEI_TRANSP"), valor);
}

QString TextoTributosLeiTransparencia(double tributos, double base, bool fontePropria)
{
    // The negated comparisons also catch NaN, which a plain "<= 0" test would let through to the
    // division.
    if (!(tributos > 0) || !(std::abs(base) > 0))
        return {};
    // Rounded before formatting, so the text shows ArredondaValor's result: 62.9 on 200 gives
    // 31.45.
    const double percentual = ArredondaValor(tributos / base * 100, 2);
    // The leading space separates the sentence from the text it is appended to.
    return QStringLiteral(" Val. Apróx. Tributos R$") +
           formatFloat(QStringLiteral("#,##0.00"), tributos) + QStringLiteral("(") +
           formatFloat(QStringLiteral("#,##0.00"), percentual) + QStringLiteral("%) ") +
           (fontePropria ? QStringLiteral("Fonte: Própria.") : QStringLiteral("Fonte: IBPTAX."));
}

} // namespace tarvo::invoicing
