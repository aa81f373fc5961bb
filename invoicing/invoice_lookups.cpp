#include "invoicing/invoice_lookups.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"

#include <cmath>

namespace tarvo::invoicing {

namespace {

int pedidoDaNF(db::Database &db, const QString &condicao, const QVariantList &params,
               const QString &mensagem)
{
    try {
        const auto le = [&] {
            return db
                .scalar(QStringLiteral("SELECT P.COD_PED FROM NF_LANC N INNER JOIN NF_PEDIDO P"
                                       " ON (P.COD_EMP = N.COD_EMP AND P.COD_DIV = N.COD_DIV"
                                       " AND P.COD_LANC = N.COD_LANC) WHERE ") +
                            condicao + QStringLiteral(" ORDER BY P.COD_PED"),
                        params)
                .toInt();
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
    return pedidoDaNF(db,
                      QStringLiteral("N.COD_EMP = ? AND N.COD_DIV = ? AND N.NF = ?"
                                     " AND TRIM(N.SERIE) = ?"),
                      {company, branch, nf, QString::number(serie)},
                      QStringLiteral("Ocorreu um erro ao Consultar o Código do Pedido!"));
}

int RetornaPedidoPelaChaveNFe(db::Database &db, int company, const QString &chaveAcesso)
{
    // The invoice by its key's own index: never analysed, one led by the company looks as cheap.
    return pedidoDaNF(db,
                      db::columnLeadingNoIndex(db, QStringLiteral("N.COD_EMP")) +
                          QStringLiteral(" = ? AND N.NFE_CHAVEACESSO = ?"),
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
