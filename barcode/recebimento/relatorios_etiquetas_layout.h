#pragma once

// The printed label reports and the inventory report, laid out from their routines' rows.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::barcode {

struct CabecalhoRelCodeBar {
    QString titulo;
    QDate de;
    QDate ate;
    QDateTime emissao;
};

// "Etiquetas por Validade": grouped by supplier and product (agrupamento 0), product (1) or
// validity (2); `analitico` prints every label, else the products' totals.
report::Document MontaRelEtiquetasValidade(const db::RowSet &rows, const CabecalhoRelCodeBar &c, int agrupamento,
                                           bool analitico);
// "Etiquetas por Clientes": by customer, order and product; the labels when `detalha`.
report::Document MontaRelEtiquetasCliente(const db::RowSet &rows, const CabecalhoRelCodeBar &c, bool detalha);
// "Etiquetas Emitidas X Valores Conferidos": by lot and item, each item closed by its totals and
// the difference the analysis (0 to 3, as "Análise" lists them) asks for.
report::Document MontaRelEtiquetasPesoConf(const db::RowSet &rows, const CabecalhoRelCodeBar &c, int analise);

struct CabecalhoInventario {
    int codigo = 0;
    QString nome;
    QString filial;
    QString situacao;
    QString responsavel;
    QString usuario;
    QDateTime emissao;
};
// ":: ZodeZev - Inventário ::" over PRC_ERP_CB_REL_INVENTARIO's rows.
report::Document MontaRelInventarioCodeBar(const db::RowSet &rows, const CabecalhoInventario &c);

} // namespace tarvo::barcode

namespace tarvo::barcode {

// "Etiquetas Emitidas Por UA", A4 landscape: by lot and product (agrupamento 0), by product (1)
// or by supplier invoice and product (2).
report::Document MontaRelEtiquetasPorUA(const db::RowSet &rows, const QDateTime &emissao, int agrupamento);

} // namespace tarvo::barcode
