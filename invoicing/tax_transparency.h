#pragma once

// The approximate taxes of consumer invoices (the transparency law): the amount of one invoice
// item, from the product's own figures or from the IBPT table, and the sentence the NF-e
// appends to its observations.

#include "invoicing/invoice_draft.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// Sets the item's TRIB_LEI_TRANSP (QTD times the own figure in "R$" mode, else VR_TOTAL times
// the rate / 100; not rounded) when the invoice's branch (NFE_PARAMETROS of the draft's
// COD_DIV) and the treatment (`leiTransparenciaTratamento`) both show the taxes. The item's
// PRODUTO is the product of the draft's company; the header's CFOP and `state` pick its tax
// line. A failing query shows its message (kind "E") and leaves the item as it was.
void CalculaTributosLeiTransparencia(db::Database &db, const RascunhoNf &nf, RegistroNf &item,
                                     const QString &state,
                                     const QString &leiTransparenciaTratamento);

// The branch's switches of the transparency law (NFE_PARAMETROS of NFE_COD_DIV `branch`) and,
// when it shows the taxes, the company's source: what every item of one invoice shares.
struct ParametrosLeiTransparencia {
    bool ativa = false;        // LEI_TRANSPARENCIA is "S"
    int tipoCalculo = 0;       // TIPO_CALC_TRIB_LEI_TRANSP
    QString ufEmissao;         // UF_EMISSAO
    bool fontePropria = false; // FontePropriaLeiTransparencia, read only when ativa
};
ParametrosLeiTransparencia LeParametrosLeiTransparencia(db::Database &db, int company, int branch);

// As above, with the parameters read once for the invoice.
void CalculaTributosLeiTransparencia(db::Database &db, const RascunhoNf &nf, RegistroNf &item,
                                     const QString &state,
                                     const QString &leiTransparenciaTratamento,
                                     const ParametrosLeiTransparencia &parametros);

// " Val. Apróx. Tributos R$1.250,00(12,50%) Fonte: IBPTAX." for a tax of 1250 on 10000; empty
// when the tax is not above 0 or the sentence cannot be made (a base of 0 among them).
// fontePropria: NF_PARAMETROS.PESQ_ALIQ_LEI_TRANSP is not 0.
QString TextoTributosLeiTransparencia(double tributos, double base, bool fontePropria);

// PESQ_ALIQ_LEI_TRANSP of the company is not 0 (the product's own figures).
bool FontePropriaLeiTransparencia(db::Database &db, int company);

// The IBPT rate of goods of origin `origem`: the national federal rate for national goods
// (origins 0, 3, 4, 5 and 8), the imported one otherwise, plus the state and city rates.
double AliquotaIbpt(const QString &origem, double nacional, double importado, double estadual,
                    double municipal);

// The company's IBPT rows of one state, read once, for files that carry the rate of many
// products: the row of an NCM is the one loaded last, as for an invoice item.
class TabelaIbptUf {
public:
    TabelaIbptUf() = default;
    TabelaIbptUf(db::Database &db, int company, const QString &uf);
    // The rate of the NCM's row (of exception `ex` when it is above 0); 0 when none matches.
    double aliquota(const QString &ncm, int ex, const QString &origem) const;

private:
    struct Linha {
        int ex = 0;
        double nacional = 0, importado = 0, estadual = 0, municipal = 0;
    };
    QHash<QString, QList<Linha>> porNcm_;
};

} // namespace tarvo::invoicing
