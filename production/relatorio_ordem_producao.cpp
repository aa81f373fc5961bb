#include "production/relatorio_ordem_producao.h"

#include "framework/db/database.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::production {

db::RowSet PRC_ERP_PCP_OP(db::Database &db, int PCOD_EMP, int PCOD_OP)
{
    QSqlQuery q = db.exec(
        u"SELECT O.COD_DIV, O.COD_OP, O.DESC_OP, E.COD_PROD, PE.DESCRICAO, E.QTD, I.COD_PROD,"
        " I.QTD, PI.DESCRICAO, D.RAZAO_SOCIAL FROM PCP_OP O JOIN PCP_OP_ELAB E ON E.COD_EMP ="
        " O.COD_EMP AND E.COD_OP = O.COD_OP JOIN PCP_OP_ITEM I ON I.COD_EMP = E.COD_EMP AND"
        " I.COD_OP = E.COD_OP AND I.COD_ELAB = E.COD_PROD LEFT JOIN CE_PRODUTOS PE ON PE.COD_EMP"
        " = E.COD_EMP AND PE.COD_PROD = E.COD_PROD LEFT JOIN CE_PRODUTOS PI ON PI.COD_EMP ="
        " I.COD_EMP AND PI.COD_PROD = I.COD_PROD LEFT JOIN TDIVISAO D ON D.COD_EMP = O.COD_EMP"
        " AND D.COD_DIV = O.COD_DIV WHERE O.COD_EMP = ? AND O.COD_OP = ? ORDER BY E.COD_PROD,"
        " PI.DESCRICAO, I.COD_PROD"_s,
        {PCOD_EMP, PCOD_OP});
    db::RowSet r;
    r.columns = QStringList{u"COD_DIV"_s,   u"COD_OP"_s,      u"DESC_OP"_s,  u"COD_ELAB"_s,
                            u"DESC_ELAB"_s, u"QTD_ELAB"_s,    u"COD_ITEM"_s, u"QTD_ITENS"_s,
                            u"DESC_ITEM"_s, u"razao_social"_s};
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < int(r.columns.size()); ++i)
            linha << q.value(i);
        r.rows << linha;
    }
    return r;
}

} // namespace tarvo::production
