#include "invoicing/invoice_lookups.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "invoicing/nota_por_numero.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvo::invoicing {

namespace {

int pedidoDaNF(db::Database &db, const QString &condicao, const QVariantList &params,
               const QString &mensagem)
{
    try {
        // The invoice first, then its links by its key, whose columns the join names as
        // expressions: never analysed, PostgreSQL took the company and branch for the links'
        // bounds and read all of theirs for the invoice. Its first order is taken here: ordered
        // or as MIN in SQL, both engines walked the company's links in the orders' index.
        const auto le = [&] {
            QSqlQuery q = db.exec(QStringLiteral("SELECT P.COD_PED FROM NF_LANC N"
                                                 " INNER JOIN NF_PEDIDO P ON (P.COD_EMP ="
                                                 " N.COD_EMP + 0 AND P.COD_DIV = N.COD_DIV + 0"
                                                 " AND P.COD_LANC = N.COD_LANC) WHERE ") +
                                      condicao,
                                  params);
            std::optional<int> primeiro;
            while (q.next())
                primeiro = std::min(primeiro.value_or(q.value(0).toInt()), q.value(0).toInt());
            return primeiro.value_or(0);
        };
        return db::emSavepoint(db, le);
    } catch (const std::exception &e) {
        MensagemSistema(mensagem + QStringLiteral("\rMsg.Original: ") + db::originalMessage(e),
                        QStringLiteral("E"));
        return 0;
    }
}

} // namespace

double CalculaValorComTributosInclusos(double value, double deductionRate, double rate1,
                                       double rate2)
{
    const double divisor = 1 - (rate1 + rate2) / 100;
    // Rates of 100 % leave nothing to divide by: the value stays as it is.
    if (std::abs(divisor) < 1e-12)
        return value;
    return (value - value * deductionRate / 100) / divisor;
}

int RetornaPedidoDaNF(db::Database &db, int company, int branch, int nf, int serie)
{
    // The company belongs to the condition: another company's invoice of the same number and
    // series is not this one.
    return pedidoDaNF(db, CondicaoNotaPorNumero(db, nf, true, QStringLiteral("N")),
                      {company, branch, nf, QString::number(serie)},
                      QStringLiteral("Ocorreu um erro ao Consultar o Código do Pedido!"));
}

int RetornaPedidoPelaChaveNFe(db::Database &db, int company, const QString &chaveAcesso)
{
    // The invoice by its key's own index: never analysed, one led by the company looks as cheap
    // (SQLite too, which then read the company's links first).
    return pedidoDaNF(db, QStringLiteral("N.COD_EMP + 0 = ? AND N.NFE_CHAVEACESSO = ?"),
                      {company, chaveAcesso},
                      QStringLiteral("Ocorreu um erro ao Consultar o Código do Pedido pela Chave "
                                     "de Acesso!"));
}

bool TratamentoDifalModelo2(db::Database &db, int company, int treatment)
{
    const QVariant modelo = db.scalar(QStringLiteral("SELECT CALC_DIFAL FROM NF_TRAT_FISC"
                                                     " WHERE COD_EMP = ? AND COD_TRAT_FISC = ?"),
                                      {company, treatment});
    return !modelo.isNull() && modelo.toInt() == 3;
}

} // namespace tarvo::invoicing
