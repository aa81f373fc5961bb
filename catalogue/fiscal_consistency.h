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
// Parameters: @PCOD_EMP, @PSITUACAO (0 active, 1 inactive, 2 both), @PCLASSE (0 every class),
// @PNCM (null: every NCM), and @PICMS, @PPISCOFINS, @PIPI, @PNCMIBPTAX, @PINVENTARIO, each 0
// to check that group and 1 to skip it.
//
// PRC_ERP_VALIDA_GTIN lists the products whose bar codes (the product's EAN and its auxiliary
// codes) are not valid GTINs, ordered by stock sector and product; parameters @PCOD_EMP,
// @PSITUACAO, @PCLASSE, @PNCM as above and @PCOD_DIV (unused: bar codes are the company's).

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tarvo::catalogue {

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
QVariantMap parametrosConsistenciaTrib(const FiltroConsistencia &filtro);
QVariantMap parametrosValidaGtin(const FiltroConsistencia &filtro);

// The header captions: "Imposto" from the tax boxes, "Outras" from the other two ("-" when
// none is ticked).
QString descricaoImpostos(bool icms, bool pisCofins, bool ipi);
QString descricaoOutras(bool inventario, bool ncm);

// "05" → "05-Subproduto"; a code outside the table is shown bare.
QString textoTipoItem(const QString &codigo);

// The tax groups in their order (ORDEM 1 to 5).
QString impostoIcms();       // "ICMS"
QString impostoIpi();        // "IPI"
QString impostoPisCofins();  // "PIS/COFINS"
QString impostoNcm();        // "NCM"
QString impostoInventario(); // "Inventário"

// The result columns of each routine, in order.
QStringList colunasConsistenciaTrib();
QStringList colunasValidaGtin();

// Registers both routines (again: replaces them).
void registerFiscalConsistencyRoutines();

} // namespace tarvo::catalogue
