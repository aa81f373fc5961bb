#pragma once

// The printout of a stock movement ("Imprimir" of the movement window): the routine
// PRC_ERP_CONSLANC_ENTRADA reads the movement, one row per item with the header's values on
// every row and the partner (supplier or customer, by the movement's FLAG) under one name,
// and ImprimeMovimentoEntrada lays those rows out on A4.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// The movement PLANC of company PCOD_EMP; PFLAG "C" names the customer, any other the supplier.
// Rows: COD_EMP, LANC, DOC, SERIE, DATA, DT_EMISSAO, DT_SAIDA, OBS, CFOP (the code and its
// description), FORNECEDOR (the partner's code and name), ITEM, PRODUTO, DESCRICAO, QTD, VRUNIT,
// VR_TOTAL and VR_PRODUTOS, ordered by item.
db::RowSet PRC_ERP_CONSLANC_ENTRADA(db::Database &db, int PCOD_EMP, int PLANC,
                                    const QString &PFLAG);

// The window's caption for the preview.
QString TituloImpressaoMovimento();

// The pages of the movement (the routine's rows), issued at `emissao`.
report::Document ImprimeMovimentoEntrada(const db::RowSet &linhas, const QDateTime &emissao);

} // namespace tarvo::receipt
