// The server routines of block 1's exports: the branch's export declarations of the period
// (1100), their fiscal documents (1105) and the purchase notes of each document (1110) from the
// export register. Each child routine returns the children of the whole period with their
// parent's keys, read once, so no statement runs per declaration or document.

#include "framework/db/database.h"
#include "framework/db/routines.h"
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
void abre(db::RoutineContext &ctx, const QString &sql, const QString &ordem = QString())
{
    QSqlQuery q =
        ctx.db().exec(sql + s(kPeriodo) + s(" ORDER BY e.DATA_AVB, e.COD_EXPORTACAO") + ordem,
                      {ctx.param(s("@PCOD_EMP")).toInt(), ctx.param(s("@PCOD_DIV")).toInt(),
                       dataSped(ctx.param(s("@PDT_INI"))), dataSped(ctx.param(s("@PDT_FIM")))});
    ctx.addResultSet(db::RowSet::fromQuery(q));
}

void cons1100(db::RoutineContext &ctx)
{
    abre(ctx, s("SELECT e.COD_EXPORTACAO, e.IND_DOC, e.NUMERO_DE, e.DATA_DE, e.TIPO_EXPORTACAO,"
                " e.NUM_REGISTRO, e.DATA_RE, e.NUM_CHC_EMB, e.DATA_CHC_EMB, e.DATA_AVB,"
                " e.TIPO_CHC_EMB, e.CODIGO_PAIS FROM NF_EXPORTACAO e"));
}

void cons1105(db::RoutineContext &ctx)
{
    abre(ctx,
         s("SELECT d.COD_EXPORTACAO, d.COD_EXP_DOC, d.MODELO, d.SERIE, d.NUM_DOC,"
           " d.CHAVE_NFE, d.DATA, d.COD_PROD FROM NF_EXPORTACAO e"
           " JOIN NF_EXPORTACAO_DOCUMENTOS d ON d.COD_EXPORTACAO = e.COD_EXPORTACAO"),
         s(", d.COD_EXP_DOC"));
}

void cons1110(db::RoutineContext &ctx)
{
    abre(ctx,
         s("SELECT i.COD_EXPORTACAO, i.COD_EXP_DOC, i.COD_EXP_IND, i.COD_FORN, i.MODELO,"
           " i.SERIE, i.NUM_DOC, i.DATA_DOC, i.CHAVE_NFE, i.NUM_MEMO, i.QTD, i.UNID"
           " FROM NF_EXPORTACAO e"
           " JOIN NF_EXPORTACAO_INDIRETA i ON i.COD_EXPORTACAO = e.COD_EXPORTACAO"),
         s(", i.COD_EXP_DOC, i.COD_EXP_IND"));
}

QList<db::RoutineParameter> parametrosPeriodo(bool usuario)
{
    QList<db::RoutineParameter> p{
        {s("@PCOD_EMP")}, {s("@PCOD_DIV")}, {s("@PDT_INI")}, {s("@PDT_FIM")}};
    if (usuario)
        p.append({s("@PUSUARIO")});
    return p;
}

} // namespace

void registraRotinasBloco1()
{
    db::registerRoutine({s("PRC_ERP_CONS_1100"), parametrosPeriodo(true), cons1100});
    db::registerRoutine({s("PRC_ERP_CONS_1105"), parametrosPeriodo(false), cons1105});
    db::registerRoutine({s("PRC_ERP_CONS_1110"), parametrosPeriodo(false), cons1110});
}

} // namespace tarvo::taxbooks::efd
