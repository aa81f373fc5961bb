#pragma once

// The customer central's prints: the purchases and product-curve lists, and the chart pages
// (one page per chart page, the chart drawn as an image).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

namespace tarvo::sales {

struct CabecalhoCentralCliente {
    QString cliente;  // code, " - ", name
    QString vendedor; // code, " - ", name
    QDate dataBase;
    QString titulo; // ":: " + panel caption + " ::"
    QDateTime emissao;
};

// TOTAL_PESO, TOTAL_MONETARIO, DATA, COD_PED, CPG rows; `linhaMedia` closes the list.
report::Document RelatorioCompraTotal(const CabecalhoCentralCliente &c, const db::RowSet &rows,
                                      const QString &linhaMedia);
// Product curve rows; with the variation columns after the base date.
report::Document RelatorioCurvaABC(const CabecalhoCentralCliente &c, const db::RowSet &rows,
                                   bool comVariacao);
// One page per image, headed as the lists, the chart title above the chart and the page label
// (its number, from 1) below it.
report::Document RelatorioGrafico(const CabecalhoCentralCliente &c, const QString &tituloGrafico,
                                  const QList<QImage> &paginas);

} // namespace tarvo::sales
