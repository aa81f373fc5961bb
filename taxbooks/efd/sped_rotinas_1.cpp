// The routines of block 1's exports: the branch's export declarations of the period
// (1100), their fiscal documents (1105) and the purchase notes of each document (1110) from the
// export register. Each child routine returns the children of the whole period with their
// parent's keys, read once, so no statement runs per declaration or document.

#include "framework/db/database.h"
#include "taxbooks/efd/sped_bloco_apoio.h"

#include <QSqlQuery>

namespace tarvo::taxbooks::efd {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Rule: an export is declared in the month its shipment was endorsed (DATA_AVB), when the
// export is concluded; the company's declarations of the branch.
const char *kPeriodo = " WHERE e.COD_EMP = ? AND e.COD_DIV = ? AND e.DATA_AVB >= ?"
                       " AND e.DATA_AVB <= ?";

// `ordem`: the child's own keys after its declaration's.
db::RowSet abre(db::Database &db, int empresa, int filial, const QDate &inicio, const QDate &fim,
                const QString &sql, const QString &ordem = QString())
{
    QSqlQuery q = db.exec(sql + s(kPeriodo) + s(" ORDER BY e.DATA_AVB, e.COD_EXPORTACAO") + ordem,
                          {empresa, filial, inicio, fim});
    return db::RowSet::fromQuery(q);
}

} // namespace

db::RowSet PRC_ERP_CONS_1100(db::Database &db, const PRC_ERP_CONS_1100_Args &args)
{
    return abre(db, args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM,
                s("SELECT e.COD_EXPORTACAO, e.IND_DOC, e.NUMERO_DE, e.DATA_DE, e.TIPO_EXPORTACAO,"
                  " e.NUM_REGISTRO, e.DATA_RE, e.NUM_CHC_EMB, e.DATA_CHC_EMB, e.DATA_AVB,"
                  " e.TIPO_CHC_EMB, e.CODIGO_PAIS FROM NF_EXPORTACAO e"));
}

db::RowSet PRC_ERP_CONS_1105(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                             const QDate &PDT_FIM)
{
    return abre(db, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM,
                s("SELECT d.COD_EXPORTACAO, d.COD_EXP_DOC, d.MODELO, d.SERIE, d.NUM_DOC,"
                  " d.CHAVE_NFE, d.DATA, d.COD_PROD FROM NF_EXPORTACAO e"
                  " JOIN NF_EXPORTACAO_DOCUMENTOS d ON d.COD_EXPORTACAO = e.COD_EXPORTACAO"),
                s(", d.COD_EXP_DOC"));
}

db::RowSet PRC_ERP_CONS_1110(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                             const QDate &PDT_FIM)
{
    return abre(db, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM,
                s("SELECT i.COD_EXPORTACAO, i.COD_EXP_DOC, i.COD_EXP_IND, i.COD_FORN, i.MODELO,"
                  " i.SERIE, i.NUM_DOC, i.DATA_DOC, i.CHAVE_NFE, i.NUM_MEMO, i.QTD, i.UNID"
                  " FROM NF_EXPORTACAO e"
                  " JOIN NF_EXPORTACAO_INDIRETA i ON i.COD_EXPORTACAO = e.COD_EXPORTACAO"),
                s(", i.COD_EXP_DOC, i.COD_EXP_IND"));
}

} // namespace tarvo::taxbooks::efd
