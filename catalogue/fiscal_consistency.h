#pragma once

// The fiscal consistency checks of the company's products, as server routines:
//
// PRC_ERP_CONSISTENCIA_TRIB runs, for each product of the filter, the same tax-data checks the
// product save runs (product_tax_validation.h: the required tax fields, then the consistency
// of the product and of each of its fiscal lines), so that a product the save refuses appears
// here with the message the save shows, and one listed here is one the save refuses. Each
// failure is one row, under the tax group it concerns ("ICMS", "IPI", "PIS/COFINS", "NCM",
// "Inventário"); a group whose flag is 1 is not reported. Rates and values are decimals.
//
// PRC_ERP_VALIDA_GTIN lists the products whose bar codes (the product's EAN and its auxiliary
// codes) are not valid GTINs, ordered by stock sector and product.

#include "framework/db/row_set.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

// PCOD_EMP is required; PSITUACAO 0 active, 1 inactive, 2 both; PCLASSE 0 every class; PNCM
// empty: every NCM; PICMS, PPISCOFINS, PIPI, PNCMIBPTAX and PINVENTARIO each 0 to check that
// group and 1 to skip it. PTIPO 1 lists what the routine checks, one row per tax group
// (IMPOSTO, CRITICA), instead of the findings.
struct PRC_ERP_CONSISTENCIA_TRIB_Args {
    std::optional<int> PCOD_EMP;
    int PSITUACAO = 0;
    int PCLASSE = 0;
    QString PNCM;
    int PICMS = 0;
    int PPISCOFINS = 0;
    int PIPI = 0;
    int PNCMIBPTAX = 0;
    int PINVENTARIO = 0;
    int PTIPO = 0;
};
// The rows in the columns of colunasConsistenciaTrib().
db::RowSet PRC_ERP_CONSISTENCIA_TRIB(db::Database &db, const PRC_ERP_CONSISTENCIA_TRIB_Args &args);

// The filters as above; PCOD_DIV is unused (bar codes are the company's).
struct PRC_ERP_VALIDA_GTIN_Args {
    std::optional<int> PCOD_EMP;
    int PSITUACAO = 0;
    int PCLASSE = 0;
    QString PNCM;
    int PCOD_DIV = 0;
};
// The rows in the columns of colunasValidaGtin().
db::RowSet PRC_ERP_VALIDA_GTIN(db::Database &db, const PRC_ERP_VALIDA_GTIN_Args &args);

// The report window's filters.
struct FiltroConsistencia {
    int company = 0;
    int situacao = 0; // 0 "Ativos", 1 "Inativos", 2 "Ambos"
    int classe = 0;   // 0: every class
    QString ncm;      // empty: every NCM
    bool icms = true; // the ticked validations
    bool ipi = true;
    bool pisCofins = true;
    bool ncmIbptax = true;
    bool inventario = true;
};

// The parameters of each routine for the filters (a ticked validation passes 0, an unticked 1).
PRC_ERP_CONSISTENCIA_TRIB_Args parametrosConsistenciaTrib(const FiltroConsistencia &filtro);
PRC_ERP_VALIDA_GTIN_Args parametrosValidaGtin(const FiltroConsistencia &filtro);

// The header captions: "Imposto" from the tax boxes, "Outras" from the other two ("-" when
// none is ticked).
QString descricaoImpostos(bool icms, bool pisCofins, bool ipi);
QString descricaoOutras(bool inventario, bool ncm);

// "05" → "05-Subproduto"; a code outside the table is shown bare.
QString textoTipoItem(const QString &codigo);
// The same text in capitals, as production shows it ("05-SUBPRODUTO"); empty for an empty code.
QString textoTipoItemMaiusculo(const QString &codigo);
// The item types production may make or consume: 00 to 06 and 10.
bool tipoItemProducao(const QString &codigo);

// The tax groups in their order (ORDEM 1 to 5).
QString impostoIcms();       // "ICMS"
QString impostoIpi();        // "IPI"
QString impostoPisCofins();  // "PIS/COFINS"
QString impostoNcm();        // "NCM"
QString impostoInventario(); // "Inventário"

// The result columns of each routine, in order.
QStringList colunasConsistenciaTrib();
QStringList colunasValidaGtin();

// Nothing left to register; its calls go with the last registered routine.
inline void registerFiscalConsistencyRoutines() {}

} // namespace tarvo::catalogue
