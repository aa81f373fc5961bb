#pragma once

// The receipt map of a load: its documents with their payment conditions and values for the
// driver's settling of accounts, and its three totals. Each routine is given the company
// PCOD_EMP and the load number PROMID (as text or number).

#include "framework/db/row_set.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// One row per document of the load in delivery order: ROMID, NF, COD_PED (the order), CLIENTE
// (code and name; the legal name when PTIPO_EXIB is 1), VENDEDOR, COD_PAGTO, COD_PAGTO_DESC,
// CIDADE, DT_VECTO (the first due date of the document's receivable), VR_TOTAL, MOTORISTA,
// VEICULO, AJUDANTE, MOVTO (the order's sale type), HAB_FINANCEIRO (of that sale type), DATA,
// DATA_SAIDA (dd/MM/yyyy).
db::RowSet PRC_ERP_REL_MAPA_RECEBIMENTO(db::Database &db, int PCOD_EMP, const QString &PROMID,
                                        int PTIPO_EXIB);
// CONDICAO, VR_TOTAL, QTD per payment condition of the map.
db::RowSet PRC_ERP_REL_MAPA_RECEBIMENTO_TOTAL(db::Database &db, int PCOD_EMP,
                                              const QString &PROMID);
// COD_FPG, DESCRICAO, TOTAL, QTD_TITULO of the payments of the load's receipt batches.
db::RowSet PRC_ERP_REL_MAPA_RECEBIMENTO_TOT_FORMAPAGTO(db::Database &db, int PCOD_EMP,
                                                       const QString &PROMID);
// COD_ORM, DESCRICAO, TOTAL, QTD_TITULO: what the receipt rows of the load's documents paid,
// per the documents' occurrence.
db::RowSet PRC_ERP_REL_MAPA_RECEBIMENTO_TOT_OCORRENCIA(db::Database &db, int PCOD_EMP,
                                                       const QString &PROMID);

struct MapaRecebimento {
    db::RowSet linhas;
    db::RowSet condicoes;
    db::RowSet formas;      // printed only when it has rows
    db::RowSet ocorrencias; // printed only when it has rows
};
// Runs the four routines in their order.
MapaRecebimento ConsultaMapaRecebimento(db::Database &db, int company, int romId, int tipoExib);

} // namespace tarvo::logistics
