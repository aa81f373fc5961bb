#include "receivables/cheques_cliente.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

QString DescricaoStatusCheque(const QString &status)
{
    static const QStringList textos{u"DISPONÍVEL"_s, u"UTILIZADO"_s, u"DEPOSITADO"_s,
                                    u"DEPÓSITO PROGRAMADO"_s, u"DEVOLVIDO"_s};
    const QString s = status.trimmed();
    const int i = s.size() == 1 ? s[0].unicode() - u'0' : -1;
    return i >= 0 && i < textos.size() ? textos[i] : u"INDEFINIDO"_s;
}

ChequesCliente ConsultaChequesCliente(db::Database &db, int empresa, int codCli,
                                      const QStringList &status)
{
    QVariantList params{empresa, empresa, codCli};
    QString sql = u"SELECT C.CMC7, C.COD_BAN, C.AGENCIA, C.CONTA_CORRENTE, C.NUM_CHEQ,"
                  " C.VALOR_CHEQ, C.DATA_PAGTO, C.STATUS, C.NOME_CHEQUE, C.CPF_CHEQUE"
                  " FROM TS_CHEQUE C WHERE C.COD_EMP = ? AND EXISTS (SELECT 1"
                  " FROM TS_CHEQUE_TITULO_CR L JOIN CR_TITULO T ON T.COD_EMP = L.COD_EMP"
                  " AND T.TITULO = L.TITULO_CR AND T.COD_DIV = L.COD_FIL AND T.TIPO = L.TIPO"
                  " AND T.SERIE = L.SERIE WHERE L.CHEQUE_ID = C.CHEQUE_ID AND L.COD_EMP = ?"
                  " AND T.COD_CLI = ?)"_s;
    // Unknown statuses, NULL among them, when no box is ticked.
    if (status.isEmpty()) {
        sql += u" AND (C.STATUS IS NULL OR C.STATUS NOT IN ('0', '1', '2', '3', '4'))"_s;
    } else {
        QStringList marcas;
        for (const QString &s : status) {
            marcas << u"?"_s;
            params << s;
        }
        sql += u" AND C.STATUS IN ("_s + marcas.join(u", "_s) + u")"_s;
    }
    sql += u" ORDER BY C.DATA_PAGTO, C.CHEQUE_ID"_s;
    ChequesCliente r;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        ChequeCliente c;
        c.cmc7 = q.value(0).toString().trimmed();
        c.codBan = q.value(1).toString().trimmed();
        c.agencia = q.value(2).toString().trimmed();
        c.contaCorrente = q.value(3).toString().trimmed();
        c.numCheq = q.value(4).toString().trimmed();
        c.valor = q.value(5).toDouble();
        c.dataPagto = q.value(6).toDateTime();
        c.status = q.value(7).toString().trimmed();
        c.nome = q.value(8).toString().trimmed();
        c.cpf = q.value(9).toString().trimmed();
        r.total = ArredondaValor(r.total + c.valor, 2);
        r.linhas << c;
    }
    r.quantidade = int(r.linhas.size());
    return r;
}

} // namespace tarvo::receivables
