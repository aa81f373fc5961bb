#pragma once

// Purchase benchmarking: the products of one branch whose stock stands outside their minimum
// and maximum band, grouped by class, stock sector or maker.
//
// Routines SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_CLASSE | _SETOR | _FABRICANTE, every value
// bound. The group list arrives as "0" (all) or "1, 5, 7" and goes through the list parser;
// anything else is refused. One row per product: COD_PROD (display code), DESCRICAO, UNID,
// EST_MIN, EST_MAX, ESTOQUE, VR_COMPRA, SITUACAO ("Ativo"/"Inativo"), BALIZAMENTO ("Acima do
// Máximo"/"Abaixo do Mínimo") and the group name CLASSE, SETOR or FABRICANTE, ordered by group
// name and description.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "stock/grouped_stock_reports.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// PSIT 'S' active, 'N' inactive, 'A' both; PTIPOBAL 'A' above the band, 'B' below it, 'T' both;
// PCUSTO_FIL 'S' the branch's cost where it has one.
struct SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_CLASSE_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PCLASSE;
    QString PSIT;
    QString PTIPOBAL;
    QString PCUSTO_FIL;
};
db::RowSet SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_CLASSE(
    db::Database &db, const SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_CLASSE_Args &args);

struct SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_SETOR_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PSETOR;
    QString PSIT;
    QString PTIPOBAL;
    QString PCUSTO_FIL;
};
db::RowSet SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_SETOR(
    db::Database &db, const SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_SETOR_Args &args);

struct SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_FABRICANTE_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PFABRICANTE;
    QString PSIT;
    QString PTIPOBAL;
    QString PCUSTO_FIL;
};
db::RowSet SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_FABRICANTE(
    db::Database &db, const SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_FABRICANTE_Args &args);

struct FiltroBalizamento {
    int empresa = 0;
    int filial = 0;
    stock::AgrupamentoEstoque ordem = stock::AgrupamentoEstoque::Classe;
    QString grupos = QStringLiteral("0");
    QString sit = QStringLiteral("S");     // S active, N inactive, A both
    QString tipoBal = QStringLiteral("T"); // A above the band, B below it, T both
    bool custoFilial = false;              // HAB_CUSTOPORFILIAL 'S'
};
// The routine of the filter's grouping.
db::RowSet ConsultaBalizamento(db::Database &db, const FiltroBalizamento &filtro);

struct CabecalhoBalizamento {
    stock::AgrupamentoEstoque ordem = stock::AgrupamentoEstoque::Classe;
    QString filial;      // the branch list's text
    QString situacao;    // "Ativos", "Inativos", "Ambos"
    QString balizamento; // "Acima", "Abaixo", "Ambos"
    QDateTime emissao;
};
report::Document ImprimeBalizamento(const db::RowSet &rows, const CabecalhoBalizamento &cabecalho);

} // namespace tarvo::purchasing
