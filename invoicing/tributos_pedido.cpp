#include "invoicing/tributos_pedido.h"

#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

namespace {

// The suffix of the advanced-mode column for the customer's kind: a person, a small company,
// a company without state registration, any other company.
QString tipoCliente(const QString &pessoa, const QString &eppMe, const QString &ie)
{
    if (pessoa == QLatin1String("F"))
        return QStringLiteral("PF");
    if (eppMe == QLatin1String("S"))
        return QStringLiteral("SNEPP");
    if (ie.isEmpty() || ie.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ISENTO");
    return QStringLiteral("PJ");
}

} // namespace

int RetornaTratamentoFiscalVenda(db::Database &db, int company, int customer, int branch,
                                 int movementType, const QString &customerUf, QString &mensagem)
{
    mensagem.clear();
    QSqlQuery tipo = db.exec(QStringLiteral("SELECT TIPO_FISC, COD_TRAT_FISC_EST, "
                                            "COD_TRAT_FISC_FORA FROM VD_TIPOMOVTO WHERE COD_EMP = "
                                            "? AND COD_TIPO_OP = ?"),
                             {company, movementType});
    if (!tipo.next()) {
        mensagem = QStringLiteral("Tipo de movimento %1 não encontrado.").arg(movementType);
        return 0;
    }
    const QString ufFilial =
        db.scalar(QStringLiteral("SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                  {company, branch})
            .toString()
            .trimmed();
    if (ufFilial.isEmpty()) {
        mensagem = QStringLiteral("UF da filial %1 não informada.").arg(branch);
        return 0;
    }
    QSqlQuery cliente = db.exec(QStringLiteral("SELECT UF, PESSOA_FJ, EPP_ME, IE FROM TCLIENTES "
                                               "WHERE COD_EMP = ? AND COD_CLI = ?"),
                                {company, customer});
    const bool temCliente = cliente.next();
    const auto coluna = [&](int i) {
        return temCliente ? cliente.value(i).toString().trimmed() : QString();
    };
    const QString ufCliente = customerUf.trimmed().isEmpty() ? coluna(0) : customerUf.trimmed();
    if (ufCliente.isEmpty()) {
        mensagem = QStringLiteral("UF do cliente %1 não informada.").arg(customer);
        return 0;
    }
    const bool noEstado = ufCliente.compare(ufFilial, Qt::CaseInsensitive) == 0;
    const QString onde =
        noEstado ? QStringLiteral("dentro do estado") : QStringLiteral("fora do estado");

    QVariant codigo;
    if (tipo.value(0).toInt() == 1) {
        const QString column = QStringLiteral("COD_TRAT_%1_%2")
                                   .arg(noEstado ? QStringLiteral("EST") : QStringLiteral("FORA"),
                                        tipoCliente(coluna(1), coluna(2), coluna(3)));
        QSqlQuery nf = db.exec(QStringLiteral("SELECT %1 FROM VD_TIPOMOVTOXNF WHERE COD_EMP = ? "
                                              "AND COD_TIPOMOVTO = ? AND COD_DIV = ?")
                                   .arg(column),
                               {company, movementType, branch});
        if (!nf.next()) {
            mensagem = QStringLiteral("Tratamentos fiscais do tipo de movimento %1 não informados "
                                      "para a filial %2.")
                           .arg(movementType)
                           .arg(branch);
            return 0;
        }
        codigo = nf.value(0);
    } else {
        codigo = tipo.value(noEstado ? 1 : 2);
    }
    if (codigo.isNull() || codigo.toInt() <= 0) {
        mensagem = QStringLiteral("Tratamento fiscal não informado no tipo de movimento %1 para "
                                  "venda %2.")
                       .arg(movementType)
                       .arg(onde);
        return 0;
    }
    return codigo.toInt();
}

bool GravaInfoFiscalItemPedido(db::Database &, int, int, int, const QString &, int, int, int, int,
                               const QString &, int, QString &mensagem)
{
    // The tax calculation of an order item belongs to the tax area, not written yet: failing
    // here makes a finalisation that must rewrite taxes roll back instead of saving none.
    mensagem = QStringLiteral("Cálculo dos tributos do item do pedido ainda não disponível.");
    return false;
}

} // namespace tarvo::invoicing
