#include "purchasing/relacionamento_prod_forn.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

bool RelacionamentoExiste(db::Database &db, int empresa, int filial, int produto, int fornecedor)
{
    return db.scalar(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN WHERE COD_EMP = ? AND COD_DIV = ? "
                     "AND COD_PROD = ? AND COD_FORN = ?"_s,
                     {empresa, filial, produto, fornecedor})
               .toInt() > 0;
}

void InsereRelacionamento(db::Database &db, const RelacionamentoProdForn &r)
{
    if (r.fornecedor <= 0)
        throw Error(u"Informe o fornecedor para o relacionamento!"_s);
    if (r.produto <= 0)
        throw Error(u"Informe o produto para o relacionamento!"_s);
    if (RelacionamentoExiste(db, r.empresa, r.filial, r.produto, r.fornecedor))
        throw Error(u"Relacionamento já existe!"_s);
    db.exec(u"INSERT INTO CC_REL_PROD_FORN (COD_EMP, COD_DIV, COD_PROD, COD_FORN, "
            "COD_PROD_FORN, UNID_FORN, UNID_PROD) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {r.empresa, r.filial, r.produto, r.fornecedor, r.codProdForn, r.unidForn, r.unidProd});
}

db::RowSet SP_ERP_CONS_RELACIONAMENTO_PRODXFORN(db::Database &db, int empresa, int filial,
                                                const QDate &inicio, const QDate &fim,
                                                int fornecedor, const QString &produto)
{
    QString sql = u"SELECT DISTINCT P.COD_EMP, P.COD_DIV, P.COD_FORN, I.COD_PROD "
                  "FROM CC_PEDIDO P "
                  "JOIN CC_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED "
                  "WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.DATA >= ? AND P.DATA < ? "
                  "AND COALESCE(P.SITUACAO, '') <> 'C' AND P.COD_FORN IS NOT NULL "
                  "AND I.COD_PROD IS NOT NULL"_s;
    QVariantList params{empresa, filial, QDateTime(inicio, QTime(0, 0)),
                        QDateTime(fim.addDays(1), QTime(0, 0))};
    if (fornecedor != 0) {
        sql += u" AND P.COD_FORN = ?"_s;
        params << fornecedor;
    }
    const QString codigo = produto.trimmed();
    if (!codigo.isEmpty() && codigo != u"0"_s) {
        // The display code: COD_PROD_STRING when filled, else the internal code.
        sql += u" AND I.COD_PROD IN (SELECT CAST(PR.COD_PROD AS VARCHAR(25)) FROM CE_PRODUTOS PR "
               "WHERE PR.COD_EMP = ? AND COALESCE(NULLIF(TRIM(PR.COD_PROD_STRING), ''), "
               "CAST(PR.COD_PROD AS TEXT)) = ?)"_s;
        params << empresa << codigo;
    }
    sql += u" ORDER BY P.COD_FORN, I.COD_PROD"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

int MesclaRelacionamentos(db::Database &db, const db::RowSet &pares)
{
    int inseridos = 0;
    for (qsizetype i = 0; i < pares.size(); ++i) {
        const int empresa = pares.value(i, u"COD_EMP"_s).toInt();
        const int filial = pares.value(i, u"COD_DIV"_s).toInt();
        const int fornecedor = pares.value(i, u"COD_FORN"_s).toInt();
        bool ok = false;
        const int produto = pares.value(i, u"COD_PROD"_s).toString().trimmed().toInt(&ok);
        if (!ok || RelacionamentoExiste(db, empresa, filial, produto, fornecedor))
            continue;
        db.exec(u"INSERT INTO CC_REL_PROD_FORN (COD_EMP, COD_DIV, COD_PROD, COD_FORN) "
                "VALUES (?, ?, ?, ?)"_s,
                {empresa, filial, produto, fornecedor});
        ++inseridos;
    }
    return inseridos;
}

int ProcessaTodosFornecedores(db::Database &db, int empresa, int filial, const QDate &inicio,
                              const QDate &fim)
{
    QList<int> fornecedores;
    QSqlQuery q = db.exec(u"SELECT COD_FORN FROM TFORNECEDOR WHERE COD_EMP = ? ORDER BY COD_FORN"_s,
                          {empresa});
    while (q.next())
        fornecedores << q.value(0).toInt();
    int inseridos = 0;
    for (int fornecedor : fornecedores)
        inseridos +=
            MesclaRelacionamentos(db, SP_ERP_CONS_RELACIONAMENTO_PRODXFORN(
                                          db, empresa, filial, inicio, fim, fornecedor, u"0"_s));
    return inseridos;
}

} // namespace tarvo::purchasing
