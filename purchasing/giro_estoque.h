#pragma once

// The stock turnover report.
//
// PRC_ERP_CONS_GIRO_ESTOQUE: one row per product of the company that passes the
// filters (the classification codes are the product's branch row), read from the branch's
// movement history (CE_MOVIMENTO_ESTOQUE, physical balance):
// - QTD_ENT_UNID / QTD_SAI_UNID: the quantities of the entry ('E') and exit ('S') movements
//   dated inside the period; QTD_ENT_DIAS / QTD_SAI_DIAS the days on which they happened.
//   Settings by count ('F') change the balance but are neither;
// - EST_INI: the balance before the initial date; EST_FIM: the balance at the end of the final
//   date;
// - GIRO_ESTOQUE: QTD_SAI_UNID / EST_INI to 3 places; 0 when the initial stock is 0 or less.
// The history dates each movement once, when the stock moved, so PTIPO_DATA (order or
// delivery date of the sales) selects the same movements either way. GRUPO is the description
// of the class, sector or maker of the grouping (empty for the product); rows come in group
// order, then by the chosen measure and direction, then by description.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct PRC_ERP_CONS_GIRO_ESTOQUE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDATA_INI;
    QDate PDATA_FIM;
    int PTIPO_DATA = 0;
    QString PFABRICANTE; // "(0,3)" lists, the code 0 meaning no restriction
    QString PCLASSE;
    QString PSETOR_EST;
    int PCOD_DEPTO = 0; // 0: all
    int PCOD_SECAO = 0;
    int PCOD_CATEGORIA = 0;
    int PCOD_SUBCATEGORIA = 0;
    int PATIVOS = 0;      // 0 active (INC_ICM 'S'), 1 inactive, 2 both
    int PAGRUPAMENTO = 0; // 0 product, 1 class, 2 sector, 3 maker
    // 0 turnover, 1 quantity in, 2 quantity out, 3 days with entries, 4 days with exits
    int PORDEM = 0;
    int PTIPO_ORDEM = 0; // 0 descending, 1 ascending
};
db::RowSet PRC_ERP_CONS_GIRO_ESTOQUE(db::Database &db, const PRC_ERP_CONS_GIRO_ESTOQUE_Args &args);

struct FiltroGiroEstoque {
    int empresa = 0;
    int filial = 0;
    QDate inicio, fim;
    int tipoData = 0;
    QString fabricantes = QStringLiteral("(0)");
    QString classes = QStringLiteral("(0)");
    QString setores = QStringLiteral("(0)");
    int departamento = 0, secao = 0, categoria = 0, subcategoria = 0;
    int ativos = 0;
    int agrupamento = 0;
    int ordem = 0;
    int tipoOrdem = 0;
};

// The window's checks before the query: the refusal's text, empty when the filter may run. The
// lists are the filter builders' texts ("()" when nothing is checked).
QString RecusaFiltroGiroEstoque(const FiltroGiroEstoque &filtro);

db::RowSet ConsultaGiroEstoque(db::Database &db, const FiltroGiroEstoque &filtro);

// What the header shows of the filters.
struct CabecalhoGiroEstoque {
    QString filial, fabricantes, classes, setores;
    QString ordem, tipoOrdem, situacao, tipoData;
    QString departamento, secao, categoria, subcategoria;
    QString agrupamento; // "Produto", "Classe", "Setor" or "Fabricante"
    QDate inicio, fim;
    QDateTime emissao;
};
// Plain for "Produto", grouped by GRUPO otherwise; landscape; the legend in the summary.
report::Document ImprimeGiroEstoque(const db::RowSet &rows, const CabecalhoGiroEstoque &c);

} // namespace tarvo::purchasing
