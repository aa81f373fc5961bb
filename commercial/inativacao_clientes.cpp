#include "commercial/inativacao_clientes.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"
#include "stock/routine_params.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace tarvo::commercial {

namespace {

// Statements bind at most this many customer codes.
constexpr qsizetype loteCodigos = 500;

// No order of the company, other than a cancelled one, dated within the period, for the
// customer row named `cliente` (a fixed alias or table name). Binds the period's first day and
// the day after its last.
QString semMovimento(const QString &cliente)
{
    return QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM PV_PEDIDO P WHERE P.COD_EMP = %1.COD_EMP"
                          " AND P.COD_CLI = %1.COD_CLI AND P.DATA >= ? AND P.DATA < ?"
                          " AND COALESCE(P.SITUACAO, '') <> 'C')")
        .arg(cliente);
}

void exigePeriodo(const CriteriosInativacao &c)
{
    if (!c.dtIni.isValid() || !c.dtFim.isValid())
        throw Error(QStringLiteral("Informe o período sem movimentação."));
    if (c.dtFim < c.dtIni)
        throw Error(QStringLiteral("A data inicial é maior que a data final"));
    if (c.dtCadIni.has_value() != c.dtCadFim.has_value())
        throw Error(QStringLiteral("Informe as duas datas do período de cadastro a desprezar."));
}

bool foraDoPeriodoCadastro(const CriteriosInativacao &c, const QString &dtCadastro)
{
    if (!c.dtCadIni)
        return true;
    const QDate cadastro = QDate::fromString(dtCadastro.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return !cadastro.isValid() || cadastro < *c.dtCadIni || cadastro > *c.dtCadFim;
}

// A write of its own, or a savepoint inside the caller's transaction: never commits what it
// did not begin, and a failure undoes only its own work.
class EscopoEscrita {
public:
    explicit EscopoEscrita(db::Database &db)
    {
        if (db.inTransaction())
            savepoint_.emplace(db);
        else
            transaction_.emplace(db);
    }
    void commit()
    {
        if (savepoint_)
            savepoint_->release();
        else
            transaction_->commit();
    }

private:
    std::optional<db::Transaction> transaction_;
    std::optional<db::Savepoint> savepoint_;
};

template <typename Args>
CriteriosInativacao criteriosDe(const Args &args)
{
    CriteriosInativacao c;
    c.empresa = args.PCOD_EMP;
    c.filial = args.PCOD_DIV;
    c.dtIni = args.PDT_INI;
    c.dtFim = args.PDT_FIM;
    c.vendedor = args.PCOD_VEND;
    c.condPagto = args.PCOD_PAGTO;
    c.usuario = args.PUSUARIO;
    c.dtAlt = args.PDT_ALT;
    c.dtCadIni = args.PDT_CAD_INI;
    c.dtCadFim = args.PDT_CAD_FIM;
    return c;
}

} // namespace

bool DataCadastroNoPadrao(const QString &text)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    return forma.match(text).hasMatch() &&
           QDate::fromString(text, QStringLiteral("dd/MM/yyyy")).isValid();
}

QList<ClienteDataIrregular> ValidaDataCadastroClientes(db::Database &db, int empresa)
{
    QList<ClienteDataIrregular> irregulares;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_CLI, DT_CADASTRO, NOME_FANTASIA FROM TCLIENTES"
                                         " WHERE COD_EMP = ? AND DT_CADASTRO IS NOT NULL"
                                         " ORDER BY COD_CLI"),
                          {empresa});
    while (q.next()) {
        const QString data = q.value(1).toString();
        if (data.trimmed().isEmpty() || DataCadastroNoPadrao(data))
            continue;
        irregulares.append({q.value(0).toInt(), data, q.value(2).toString()});
    }
    return irregulares;
}

QList<ClienteSemMovimento> ClientesSemMovimento(db::Database &db, const CriteriosInativacao &c)
{
    exigePeriodo(c);
    QString sql = QStringLiteral("SELECT C.COD_CLI, C.RAZAO_SOCIAL, C.NOME_FANTASIA, C.DT_CADASTRO"
                                 " FROM TCLIENTES C WHERE C.COD_EMP = ?"
                                 " AND COALESCE(C.ATIVO, 'S') <> 'N'");
    QVariantList params{c.empresa};
    if (c.vendedor != 0) {
        sql += QStringLiteral(" AND C.VENDEDOR = ?");
        params << c.vendedor;
    }
    if (c.filial != 0) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM PV_PEDIDO B WHERE B.COD_EMP = C.COD_EMP"
                              " AND B.COD_CLI = C.COD_CLI AND B.COD_DIV = ?)");
        params << c.filial;
    }
    sql += semMovimento(QStringLiteral("C")) + QStringLiteral(" ORDER BY C.NOME_FANTASIA") +
           db::textCollationClause(db.engine()) + QStringLiteral(", C.COD_CLI");
    params << c.dtIni << c.dtFim.addDays(1);
    QList<ClienteSemMovimento> clientes;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        const QString cadastro = q.value(3).toString();
        if (!foraDoPeriodoCadastro(c, cadastro))
            continue;
        clientes.append(
            {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), cadastro});
    }
    return clientes;
}

int InativaClientes(db::Database &db, const CriteriosInativacao &c, const QList<int> &clientes)
{
    exigePeriodo(c);
    EscopoEscrita escopo(db);
    int inativados = 0;
    for (qsizetype i = 0; i < clientes.size(); i += loteCodigos) {
        QString sql = QStringLiteral("UPDATE TCLIENTES SET ATIVO = 'N'");
        QVariantList params;
        if (c.condPagto != 0) {
            sql += QStringLiteral(", CPG = ?");
            params << c.condPagto;
        }
        sql += QStringLiteral(", USUARIO_INATIVACAO = ?, DT_INATIVACAO = ?");
        params << c.usuario << c.dtAlt;
        sql += QStringLiteral(" WHERE COD_EMP = ? AND COALESCE(ATIVO, 'S') <> 'N'");
        params << c.empresa;
        // Still without movement: an order that arrived after the preview keeps the customer.
        sql += semMovimento(QStringLiteral("TCLIENTES"));
        params << c.dtIni << c.dtFim.addDays(1);
        sql +=
            stock::FiltroCodigos(QStringLiteral("COD_CLI"), clientes.mid(i, loteCodigos), params);
        inativados += db.exec(sql, params).numRowsAffected();
    }
    escopo.commit();
    return inativados;
}

db::RowSet PRC_ERP_VALIDA_DTCADASTRO_CLIENTES(db::Database &db, int PCOD_EMP)
{
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_CLI"), QStringLiteral("DT_CADASTRO"),
                    QStringLiteral("NOME_FANTASIA")};
    for (const ClienteDataIrregular &c : ValidaDataCadastroClientes(db, PCOD_EMP))
        rows.rows.append({c.codCli, c.dtCadastro, c.nomeFantasia});
    return rows;
}

db::RowSet PRC_ERP_CONS_PREVIEW_CLISEMMOV(db::Database &db,
                                          const PRC_ERP_CONS_PREVIEW_CLISEMMOV_Args &args)
{
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_CLI"), QStringLiteral("RAZAO_SOCIAL"),
                    QStringLiteral("NOME_FANTASIA"), QStringLiteral("DT_CADASTRO")};
    for (const ClienteSemMovimento &c : ClientesSemMovimento(db, criteriosDe(args)))
        rows.rows.append({c.codCli, c.razaoSocial, c.nomeFantasia, c.dtCadastro});
    return rows;
}

SP_ERP_CONS_CLISEMMOV_Result SP_ERP_CONS_CLISEMMOV(db::Database &db,
                                                   const SP_ERP_CONS_CLISEMMOV_Args &args)
{
    db::Transaction tx(db);
    const QList<int> clientes =
        db::parseListParameter(args.PCLIENTES, db::ListKind::Integers).codes();
    SP_ERP_CONS_CLISEMMOV_Result result;
    result.returnValue = InativaClientes(db, criteriosDe(args), clientes);
    tx.commit();
    return result;
}

} // namespace tarvo::commercial
