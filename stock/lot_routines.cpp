#include "stock/lot_routines.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::stock {

namespace {

double quantityOf(double value)
{
    return ArredondaValor(value, 3);
}

QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant dateTimeOrNull(const QDateTime &when)
{
    return when.isValid() ? QVariant(when) : QVariant();
}

[[noreturn]] void lotNotFound(int lotId)
{
    throw Error(QStringLiteral("Lote de validade %1 não encontrado.").arg(lotId));
}

// Moves `quantity` out of the lot (negative: back in), scoped by company, branch and product.
void takeFromLot(db::Database &db, int company, int branch, int product, int lotId, double quantity)
{
    QSqlQuery q = db.exec(QStringLiteral("UPDATE CE_LOTEVALIDADE SET SAIDAS = COALESCE(SAIDAS, 0) "
                                         "+ ?, SLD_FINAL = COALESCE(SLD_FINAL, 0) - ? WHERE "
                                         "ID_LOTEVALIDADE = ? AND COD_EMP = ? AND COD_FIL = ? AND "
                                         "COD_PROD = ?"),
                          {quantity, quantity, lotId, company, branch, product});
    if (q.numRowsAffected() == 0)
        lotNotFound(lotId);
}

} // namespace

SP_ERP_CONS_LOTE_VALIDADE_Result SP_ERP_CONS_LOTE_VALIDADE(db::Database &db, int PCOD_EMP,
                                                           int PCOD_FIL, int PCOD_PROD)
{
    // Expired lots come after every lot still valid (a lot is valid through its validity
    // day); lots without a validity date after the dated ones, the same on both engines.
    const QDate today = db.serverDateTime().date();
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, NUM_LOTE, LANC, "
                       "DT_VALIDADE, DT_FABRICACAO, SLD_INICIAL, SAIDAS, SLD_FINAL "
                       "FROM CE_LOTEVALIDADE WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ? "
                       "AND SLD_INICIAL > 0 AND SLD_FINAL > 0 "
                       "ORDER BY CASE WHEN DT_VALIDADE < ? THEN 2 WHEN DT_VALIDADE IS NULL "
                       "THEN 1 ELSE 0 END, DT_VALIDADE, ID_LOTEVALIDADE"),
        {PCOD_EMP, PCOD_FIL, PCOD_PROD, today});
    return {0, db::RowSet::fromQuery(q)};
}

SP_ERP_INSERE_ITEM_LOTEVAL_Result SP_ERP_INSERE_ITEM_LOTEVAL(db::Database &db,
                                                             const SP_ERP_INSERE_ITEM_LOTEVAL_Args &args)
{
    const QString tipo = args.PTIPO_INCLUSAO.trimmed();
    db::requireFitsColumn(QStringLiteral("PV_PED_ITEM_LOTVAL"), QStringLiteral("TIPO_INCLUSAO"),
                          tipo, QStringLiteral("Tipo de inclusão"));
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM_LOTVAL (COD_EMP, COD_PED, COD_PROD, ITEM, "
                           "NUM_LOTE, QTD_UTILIZ_LOTE, DT_BAIXA, TIPO_INCLUSAO) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {args.PCOD_EMP, args.PCOD_PED, args.PCOD_PROD, args.PITEM, args.PID_LOTEVAL,
             quantityOf(args.PQTD), db.serverDateTime(), tipo});
    tx.commit();
    return {0};
}

SP_ERP_ATUALIZA_LOTE_VALIDADE_Result
SP_ERP_ATUALIZA_LOTE_VALIDADE(db::Database &db, const SP_ERP_ATUALIZA_LOTE_VALIDADE_Args &args)
{
    db::Transaction tx(db);
    takeFromLot(db, args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PROD, args.PID_LOTEVAL,
                quantityOf(args.PQTD));
    tx.commit();
    return {0};
}

SP_ERP_LANCA_LOTEVAL_NEGATIVO_Result
SP_ERP_LANCA_LOTEVAL_NEGATIVO(db::Database &db, const SP_ERP_LANCA_LOTEVAL_NEGATIVO_Args &args)
{
    db::Transaction tx(db);
    const double quantity = quantityOf(args.PQTD);
    db.exec(QStringLiteral("INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, "
                           "COD_PROD, NUM_LOTE, SLD_INICIAL, SAIDAS, SLD_FINAL, DT_CADASTRO, "
                           "TIPO_INCLUSAO) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, 0)"),
            {args.PID_LOTEVAL, args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PROD, args.PNUM_LOTE,
             -quantity, quantity, db.serverDateTime()});
    tx.commit();
    return {0};
}

SP_ERP_LANCA_LOTEVALIDADE_Result SP_ERP_LANCA_LOTEVALIDADE(db::Database &db,
                                                           const SP_ERP_LANCA_LOTEVALIDADE_Args &args)
{
    db::Transaction tx(db);
    const auto text = [](const QString &value, int length) {
        return value.isNull() ? QVariant() : QVariant(value.left(length));
    };
    db.exec(QStringLiteral("INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL,"
                           " COD_PROD, NUM_LOTE, LANC, DT_VALIDADE, DT_FABRICACAO, SLD_INICIAL,"
                           " SAIDAS, SLD_FINAL, OBS, DT_CADASTRO, DT_ALTERACAO, USR_CADASTRO,"
                           " USR_ALTERACAO, TIPO_INCLUSAO, LOTE_FORNECEDOR)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {args.PID_LOTEVAL, args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PROD, args.PNUM_LOTE,
             args.PLANC, dateOrNull(args.PDT_VALIDADE), dateOrNull(args.PDT_FABRIC),
             quantityOf(args.PSLD_INICIAL), quantityOf(args.PSAIDAS), quantityOf(args.PSLD_FINAL),
             text(args.POBS, 50), dateTimeOrNull(args.PDT_CADASTRO),
             dateTimeOrNull(args.PDT_ALTERACAO), text(args.PUSR_CADASTRO, 20),
             text(args.PUSR_ALTERACAO, 20), args.PTIPO_INCLUSAO, text(args.PLOTE_FORNECEDOR, 200)});
    tx.commit();
    return {0};
}

SP_ERP_ATUALIZA_LOTEVALIDADE_Result
SP_ERP_ATUALIZA_LOTEVALIDADE(db::Database &db, const SP_ERP_ATUALIZA_LOTEVALIDADE_Args &args)
{
    db::Transaction tx(db);
    const auto text = [](const QString &value, const char *column, int length) {
        if (value.isNull())
            return QVariant();
        if (value.size() > length)
            throw Error(QStringLiteral("Valor longo demais para a coluna %1: %2 caracteres, o "
                                       "máximo é %3.")
                            .arg(QString::fromLatin1(column))
                            .arg(value.size())
                            .arg(length));
        return QVariant(value);
    };
    const int lotId = args.PID_LOTEVAL;
    QSqlQuery q = db.exec(
        QStringLiteral("UPDATE CE_LOTEVALIDADE SET COD_FIL = ?, COD_PROD = ?, NUM_LOTE = ?,"
                       " LANC = ?, DT_VALIDADE = ?, DT_FABRICACAO = ?, SLD_INICIAL = ?,"
                       " SAIDAS = ?, SLD_FINAL = ?, OBS = ?, DT_ALTERACAO = ?,"
                       " USR_ALTERACAO = ?, TIPO_INCLUSAO = ?"
                       " WHERE ID_LOTEVALIDADE = ? AND COD_EMP = ?"),
        {args.PCOD_FIL, args.PCOD_PROD, args.PNUM_LOTE, args.PLANC, dateOrNull(args.PDT_VALIDADE),
         dateOrNull(args.PDT_FABRIC), quantityOf(args.PSLD_INICIAL), quantityOf(args.PSAIDAS),
         quantityOf(args.PSLD_FINAL), text(args.POBS, "OBS", 50),
         dateTimeOrNull(args.PDT_ALTERACAO), text(args.PUSR_ALTERACAO, "USR_ALTERACAO", 20),
         args.PTIPO_INCLUSAO, lotId, args.PCOD_EMP});
    if (q.numRowsAffected() == 0)
        lotNotFound(lotId);
    tx.commit();
    return {0};
}

SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO_Result
SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO(db::Database &db,
                                       const SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO_Args &args)
{
    db::Transaction tx(db);
    // The quantity is negative: it goes out of the lot as any other.
    takeFromLot(db, args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PROD, args.PID_LOTE,
                -quantityOf(args.PQTD));
    tx.commit();
    return {0};
}

SP_ERP_ESTORNA_LOTE_VALIDADE_Result
SP_ERP_ESTORNA_LOTE_VALIDADE(db::Database &db, const SP_ERP_ESTORNA_LOTE_VALIDADE_Args &args)
{
    db::Transaction tx(db);
    const int lotId = args.PID_LOTE;
    const double quantity = quantityOf(args.PQTD);
    const bool negative = args.PNEGATIVO.trimmed() == QLatin1String("S");
    // What went out comes back: a positive link's quantity, or the opposite of a negative one.
    const double back = negative ? -quantity : quantity;
    QSqlQuery q = db.exec(
        QStringLiteral("UPDATE CE_LOTEVALIDADE SET SAIDAS = COALESCE(SAIDAS, 0) - ?, SLD_FINAL = "
                       "COALESCE(SLD_FINAL, 0) + ? WHERE ID_LOTEVALIDADE = ? AND COD_EMP = ? AND "
                       "COD_PROD = ?"),
        {back, back, lotId, args.PCOD_EMP, args.PCOD_PROD});
    if (q.numRowsAffected() == 0)
        lotNotFound(lotId);
    tx.commit();
    return {0};
}

SP_ERP_CONSULTA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE_Result
SP_ERP_CONSULTA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                                    int PCOD_PROD, int PITEM)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT * FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND COD_PED = ? AND "
                       "COD_PROD = ? AND ITEM = ? ORDER BY NUM_LOTE"),
        {PCOD_EMP, PCOD_PED, PCOD_PROD, PITEM});
    return {0, db::RowSet::fromQuery(q)};
}

SP_ERP_DELETA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE_Result
SP_ERP_DELETA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                                  int PCOD_PROD, int PITEM)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND COD_PED = "
                           "? AND COD_PROD = ? AND ITEM = ?"),
            {PCOD_EMP, PCOD_PED, PCOD_PROD, PITEM});
    tx.commit();
    return {0};
}

SP_ERP_CONS_MAX_ITEM_PV_PED_ITEM_LOTVAL_Result
SP_ERP_CONS_MAX_ITEM_PV_PED_ITEM_LOTVAL(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT MAX(ITEM) AS ITEM FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND "
                       "COD_PED = ?"),
        {PCOD_EMP, PCOD_PED});
    return {0, db::RowSet::fromQuery(q)};
}

double takeAvailableFromLot(db::Database &db, int company, int branch, int product, int lotId,
                            double balance, double wanted)
{
    // Half a thousandth of slack: SQLite keeps the balance as a binary fraction.
    constexpr double slack = 0.0005;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const double take = ArredondaValor(std::min(balance, wanted), 3);
        if (take <= 0)
            return 0;
        // Conditional, so a take that another workstation's committed take made too large
        // changes nothing; on PostgreSQL it waits for that workstation's lock first.
        QSqlQuery q = db.exec(
            QStringLiteral("UPDATE CE_LOTEVALIDADE SET SAIDAS = COALESCE(SAIDAS, 0) + ?, "
                           "SLD_FINAL = COALESCE(SLD_FINAL, 0) - ? WHERE ID_LOTEVALIDADE = ? AND "
                           "COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ? AND SLD_FINAL >= ?"),
            {take, take, lotId, company, branch, product, take - slack});
        if (q.numRowsAffected() > 0)
            return take;
        QSqlQuery current = db.exec(
            QStringLiteral("SELECT SLD_FINAL FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = ? AND "
                           "COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"),
            {lotId, company, branch, product});
        if (!current.next())
            lotNotFound(lotId);
        balance = ArredondaValor(current.value(0).toDouble(), 3);
    }
    throw Error(QStringLiteral("Lote de validade %1 em uso por outra estação; tente novamente.")
                    .arg(lotId));
}

} // namespace tarvo::stock
