#include "sales/mix_ideal_cliente.h"

#include "framework/db/database.h"
#include "framework/db/server_clock.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

PRC_ERP_MIXIDEAL_TREEVIEW_CLIENTES_Result
PRC_ERP_MIXIDEAL_TREEVIEW_CLIENTES(db::Database &db, int PCOD_EMP, int PCOD_CLI, int PCOD_ATIV)
{
    const int company = PCOD_EMP;
    const int customer = PCOD_CLI;
    const int activity = PCOD_ATIV;
    const QDate today = db::DataServidor(db).date();
    const QString produto =
        u" JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD"_s;
    const QString sql =
        u"SELECT 1 AS TIPO, 'Mix por atividade' AS TIPO_DESC, M.COD_ATIV AS COD_MESTRE,"
        " A.DESCRICAO AS DESCRICAO_MESTRE, M.COD_MIX_ATIVIDADE AS COD_MIX, P.COD_PROD,"
        " P.DESCRICAO AS DESC_PROD FROM VD_MIXIDEAL_ATIVIDADE M JOIN VD_MIXIDEAL_ATIVIDADE_ITENS I"
        " ON I.COD_EMP = M.COD_EMP AND I.COD_MIX_ATIVIDADE = M.COD_MIX_ATIVIDADE"_s +
        produto +
        u" LEFT JOIN TATIVIDADES A ON A.COD_EMP = M.COD_EMP AND A.COD_ATIV = M.COD_ATIV"
        " WHERE M.COD_EMP = ? AND M.MIX_ATIVO = 0 AND M.COD_ATIV = ?"
        " UNION ALL SELECT 2, 'Mix por cliente', M.COD_CLI, C.RAZAO_SOCIAL, M.COD_MIX_CLIENTE,"
        " P.COD_PROD, P.DESCRICAO FROM VD_MIXIDEAL_CLIENTE M JOIN VD_MIXIDEAL_CLIENTE_ITENS I"
        " ON I.COD_EMP = M.COD_EMP AND I.COD_MIX_CLIENTE = M.COD_MIX_CLIENTE"_s +
        produto +
        u" LEFT JOIN TCLIENTES C ON C.COD_EMP = M.COD_EMP AND C.COD_CLI = M.COD_CLI"
        " WHERE M.COD_EMP = ? AND M.MIX_ATIVO = 0 AND M.COD_CLI = ?"
        " UNION ALL SELECT 3, 'Mix livre/promocional', M.COD_MIX_LIVRE, M.DESCRICAO_MIX_LIVRE,"
        " M.COD_MIX_LIVRE, P.COD_PROD, P.DESCRICAO FROM VD_MIXIDEAL_LIVREPROMOCIONAL M"
        " JOIN VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS I ON I.COD_EMP = M.COD_EMP AND"
        " I.COD_MIX_LIVRE = M.COD_MIX_LIVRE"_s +
        produto +
        u" WHERE M.COD_EMP = ? AND M.DATA_INI_VIGENCIA <= ? AND M.DATA_FIM_VIGENCIA >= ?"
        " ORDER BY 1, 3, 7"_s;
    QSqlQuery q = db.exec(sql, {company, activity, company, customer, company, today, today});
    PRC_ERP_MIXIDEAL_TREEVIEW_CLIENTES_Result result;
    result.rows = db::RowSet::fromQuery(q);
    result.returnValue = 0;
    return result;
}

QList<NoMixIdeal> MontaMixIdeal(const db::RowSet &linhas)
{
    QList<NoMixIdeal> arvore;
    QVariant tipoAnterior;
    QVariant mestreAnterior;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QVariant tipo = linhas.value(i, u"TIPO"_s);
        if (arvore.isEmpty() || tipo.toInt() != tipoAnterior.toInt()) {
            arvore.append({linhas.value(i, u"TIPO_DESC"_s).toString().trimmed(), {}});
            tipoAnterior = tipo;
            mestreAnterior = QVariant();
        }
        NoMixIdeal produto{linhas.value(i, u"DESC_PROD"_s).toString().trimmed(), {}};
        NoMixIdeal &no = arvore.last();
        if (tipo.toInt() != 3) {
            no.filhos.append(produto);
            continue;
        }
        const QVariant mestre = linhas.value(i, u"COD_MESTRE"_s);
        if (no.filhos.isEmpty() || mestreAnterior.isNull() ||
            mestre.toInt() != mestreAnterior.toInt()) {
            no.filhos.append({linhas.value(i, u"DESCRICAO_MESTRE"_s).toString().trimmed(), {}});
            mestreAnterior = mestre;
        }
        no.filhos.last().filhos.append(produto);
    }
    return arvore;
}

} // namespace tarvo::sales
