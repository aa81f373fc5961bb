#pragma once

// The saved pivot analyses' layouts and grants, one store for the three families of tables the
// analysis centres keep them in (the products', the logistics' and the sales' centres): each
// family has its items table (a row per placed field: ITEM_INDEX, CAMPO, AREA, AREA_INDEX) and
// its grants table (a row per user the analysis is granted to), keyed by COD_EMP and
// COD_ANALISE. The family chooses the tables; every value is bound. The functions run inside
// the caller's transaction; the headers, whose columns differ per family, stay with their area.

#include "framework/report/pivot_model.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::report {

enum class AnalysisFamily {
    Products,  // CE_ANALISES_PRODUTOS_ITENS, CE_ANALISES_PRODUTOS_USUARIOS
    Logistics, // LG_ANALISES_ITENS, LG_ANALISES_USUARIOS
    Sales,     // VD_ANALISES_ITENS, VD_ANALISES_USUARIOS (with DESCRICAO_ANALISE)
};

// The analysis's layout rows, by item index and field.
QList<PivotLayoutRow> ReadAnalysisLayout(db::Database &db, AnalysisFamily family, int company,
                                         int analysis);
// One layout row. A field identifier blank or over 60 characters, or an area outside 0–3, is
// refused (tarvo::Error naming the field), never cut.
void InsertAnalysisItem(db::Database &db, AnalysisFamily family, int company, int analysis,
                        const PivotLayoutRow &row);
// The layout written again as a whole.
void ReplaceAnalysisLayout(db::Database &db, AnalysisFamily family, int company, int analysis,
                           const QList<PivotLayoutRow> &rows);

struct AnalysisUser {
    int code = 0;
    QString name;
};
// The company's active users the analysis is not granted to, and those it is, by name (COD_USER
// and NOME only). `analysis` 0: a new one, granted to nobody.
QList<AnalysisUser> AvailableAnalysisUsers(db::Database &db, AnalysisFamily family, int company,
                                           int analysis);
QList<AnalysisUser> GrantedAnalysisUsers(db::Database &db, AnalysisFamily family, int company,
                                         int analysis);
// One grant. The products' family grants to an active user of the company only (else
// tarvo::Error); the others take any user, as their registers always did. The sales family
// keeps the analysis's description in the grant, cut to its 30 characters as its layout stores
// it.
void InsertAnalysisGrant(db::Database &db, AnalysisFamily family, int company, int analysis,
                         int user, const QString &description = QString());
void DeleteAnalysisGrants(db::Database &db, AnalysisFamily family, int company, int analysis);

} // namespace tarvo::report
