/*
 * Reads and writes the field layouts and user grants of saved analyses with SQL whose table names
 * depend on the analysis family, while company, analysis and the rest go in as bound values. The
 * functions share one lookup for the table names and the two family-specific rules on grants.
 * Nothing here opens or commits a transaction, so a caller that writes through several calls has
 * to hold them together itself.
 */
#include "framework/report/analysis_store.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::report {

using namespace Qt::StringLiterals;

namespace {

// Filled by position in tabelas(), so the order of these members matters: Products gives false,
// true and so sets only soAtivos, Logistics leaves both flags false.
struct Tabelas {
    QString itens, usuarios;
    bool descricaoNoAcesso = false;
    bool soAtivos = false; // grants only to active users of the company
};

// The table names come from this fixed list only.
Tabelas tabelas(AnalysisFamily f)
{
    switch (f) {
    case AnalysisFamily::Products:
        return {u"CE_ANALISES_PRODUTOS_ITENS"_s, u"CE_ANALISES_PRODUTOS_USUARIOS"_s, false, true};
    case AnalysisFamily::Logistics:
        return {u"LG_ANALISES_ITENS"_s, u"LG_ANALISES_USUARIOS"_s};
    case AnalysisFamily::Sales:
        return {u"VD_ANALISES_ITENS"_s, u"VD_ANALISES_USUARIOS"_s, true};
    }
    // Reached only by a value outside the enum. A new family without its case here fails with this
    // error before any statement is sent.
    throw Error(u"Família de análises desconhecida."_s);
}

// Expects the user code in the query's first column and the name in the second. The order of the
// list is the query's own.
QList<AnalysisUser> usuarios(QSqlQuery q)
{
    QList<AnalysisUser> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

} // namespace

QList<PivotLayoutRow> ReadAnalysisLayout(db::Database &db, AnalysisFamily family, int company,
                                         int analysis)
{
    QSqlQuery q = db.exec(u"SELECT ITEM_INDEX, CAMPO, AREA, AREA_INDEX FROM "_s +
                              tabelas(family).itens +
                              u" WHERE COD_EMP = ? AND COD_ANALISE = ? ORDER BY ITEM_INDEX, CAMPO"_s,
                          {company, analysis});
    QList<PivotLayoutRow> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toInt(),
                    q.value(3).toInt()});
    return out;
}

void InsertAnalysisItem(db::Database &db, AnalysisFamily family, int company, int analysis,
                        const PivotLayoutRow &row)
{
    // Checked as it will be stored: blanks around the identifier do not count towards the 60
    // characters. Both checks come before the INSERT, so a refused row sends no statement.
    const QString campo = row.id.trimmed();
    if (campo.isEmpty() || campo.size() > 60)
        throw Error(u"Campo da análise inválido (CAMPO): "_s + row.id);
    if (row.area < 0 || row.area > 3)
        throw Error(u"Área do campo da análise inválida (AREA): "_s + QString::number(row.area));
    db.exec(u"INSERT INTO "_s + tabelas(family).itens +
                u" (COD_EMP, COD_ANALISE, ITEM_INDEX, CAMPO, AREA, AREA_INDEX)"
                " VALUES (?, ?, ?, ?, ?, ?)"_s,
            {company, analysis, row.itemIndex, campo, row.area, row.areaIndex});
}

void ReplaceAnalysisLayout(db::Database &db, AnalysisFamily family, int company, int analysis,
                           const QList<PivotLayoutRow> &rows)
{
    // The old rows go first, or they would stay beside the new ones. A row refused halfway leaves
    // the old layout deleted and the earlier rows inserted, which only the caller's rollback
    // undoes. An empty list just clears the layout.
    db.exec(u"DELETE FROM "_s + tabelas(family).itens + u" WHERE COD_EMP = ? AND COD_ANALISE = ?"_s,
            {company, analysis});
    for (const PivotLayoutRow &r : rows)
        InsertAnalysisItem(db, family, company, analysis, r);
}

QList<AnalysisUser> AvailableAnalysisUsers(db::Database &db, AnalysisFamily family, int company,
                                           int analysis)
{
    // The company is bound once and reaches the inner query through U.COD_EMPRESA, so the two
    // values must stay in the order company, analysis.
    return usuarios(db.exec(
        u"SELECT U.COD_USER, U.NOME FROM TUSUARIOS U WHERE U.COD_EMPRESA = ? AND U.ATIVO = 'S'"
        " AND NOT EXISTS (SELECT 1 FROM "_s +
            tabelas(family).usuarios +
            u" G WHERE G.COD_EMP = U.COD_EMPRESA AND G.COD_ANALISE = ?"
            " AND G.COD_USER = U.COD_USER) ORDER BY U.NOME, U.COD_USER"_s,
        {company, analysis}));
}

QList<AnalysisUser> GrantedAnalysisUsers(db::Database &db, AnalysisFamily family, int company,
                                         int analysis)
{
    if (analysis <= 0)
        return {};
    // ATIVO is not tested here: a user deactivated after the grant is still listed, though
    // AvailableAnalysisUsers would not offer him.
    return usuarios(db.exec(u"SELECT G.COD_USER, U.NOME FROM "_s + tabelas(family).usuarios +
                                u" G JOIN TUSUARIOS U ON U.COD_EMPRESA = G.COD_EMP"
                                " AND U.COD_USER = G.COD_USER WHERE G.COD_EMP = ?"
                                " AND G.COD_ANALISE = ? ORDER BY U.NOME, G.COD_USER"_s,
                            {company, analysis}));
}

void InsertAnalysisGrant(db::Database &db, AnalysisFamily family, int company, int analysis,
                         int user, const QString &description)
{
    const Tabelas t = tabelas(family);
    // The lookup runs only for the family with soAtivos set; for the others the test stops at the
    // flag.
    if (t.soAtivos && db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                                " AND COD_USER = ? AND ATIVO = 'S'"_s,
                                {company, user})
                              .toInt() == 0)
        throw Error(u"Usuário %1 não é um usuário ativo da empresa."_s.arg(user));
    // Only this branch uses the description, and a text of 42 characters keeps its first 30. The
    // other families drop it without an error.
    if (t.descricaoNoAcesso)
        db.exec(u"INSERT INTO "_s + t.usuarios +
                    u" (COD_EMP, COD_ANALISE, COD_USER, DESCRICAO_ANALISE) VALUES (?, ?, ?, ?)"_s,
                {company, analysis, user, description.left(30)});
    else
        db.exec(u"INSERT INTO "_s + t.usuarios +
                    u" (COD_EMP, COD_ANALISE, COD_USER) VALUES (?, ?, ?)"_s,
                {company, analysis, user});
}

void DeleteAnalysisGrants(db::Database &db, AnalysisFamily family, int company, int analysis)
{
    db.exec(u"DELETE FROM "_s + tabelas(family).usuarios +
                u" WHERE COD_EMP = ? AND COD_ANALISE = ?"_s,
            {company, analysis});
}

} // namespace tarvo::report
