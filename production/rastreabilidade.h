#pragma once

// Traceability of finished batches. The rule: a finished batch is a production record's
// production lot (ORIG_LOTE 1, not cancelled, whose receipt in the record's branch has the record
// as its document) and a product the record made. For each batch:
// - one "ELABORADO" row: the lot, its date, the product, its quantity and net weight;
// - "ORIGEM" rows: the record and its order, each input the record consumed for the product,
//   one row per label of that input the order took (validity, the label lot's receipt document
//   and supplier, lot, supplier lot), or one row without a label;
// - "DESTINO" rows: each sales order a label of the batch went out to (the label's out moves
//   not reversed), with the order's delivery date and customer.
// The filters choose batches: product (made, PTIPO_PROD 0, or consumed, 1), branch, record,
// order, lot, a label of the batch (PTIPO_ETIQUETA 0) or of its inputs (1), customer and sales
// order of a destination, supplier and supplier lot of an input label, and the period (unless
// PFILTRA_DATA 1) over a destination's delivery date (PTIPO_DATA 0), the product's validity (1)
// or the lot's date (2). Only the company's rows.

#include "production/relatorios_pcp.h"

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

struct PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0; // 0: every branch
    int PCOD_FORN = 0;
    int PCOD_CLI = 0;
    int PCOD_OP = 0;
    int PCOD_AP = 0;
    int PCOD_PROD = 0;
    int PTIPO_PROD = 0; // 0 made, 1 consumed
    QString PLOTE;
    int PCOD_PED = 0;
    QString PCOD_ETIQUETA;
    int PTIPO_ETIQUETA = 0; // 0 the batch's, 1 an input's
    int PFILTRA_DATA = 0;   // 0 the period applies, 1 it does not
    int PTIPO_DATA = 0;     // 0 delivery date, 1 validity, 2 lot date
    QDate PDT_INI, PDT_FIM;
    QString PLOTE_FORN;
};

// Rows by lot, product, kind (ELABORADO, ORIGEM, DESTINO), input or order, label. Columns TIPO,
// COD_LOTE, DATA, COD_ELABORADO, PRODUTO_ELABORADO, UNID_ELABORADO, QTD_ELABORADO,
// PESO_LIQ_ELABORADO, COD_OP, DT_OP, COD_AP, DT_AP, SUB_TIPO, INSUMO, UNID_INSUMO, QTD_INSUMO,
// ETIQUETA, VALIDADE, DOC, QTD_ETIQUETA, FORNECEDOR, LOTE, LOTE_FORN, CLIENTE.
db::RowSet PRC_ERP_PCP_ANALISE_RASTREABILIDADE(db::Database &db,
                                               const PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args &a);

// ":: PCP - Análise de Rastreabilidade ::", A4 landscape: the filters' lines (caption, value)
// under the title; by batch and product, then origin or destination, then input, the labels
// below. An "ELABORADO" row prints only its batch and product.
report::Document ImprimeRastreabilidade(const db::RowSet &linhas,
                                        const QList<std::pair<QString, QString>> &filtros,
                                        const EmissaoPcp &e);

} // namespace tarvo::production
