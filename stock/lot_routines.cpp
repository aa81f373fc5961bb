#include "stock/lot_routines.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::stock {

namespace {

using T = QMetaType::Type;

int integerOf(db::RoutineContext &call, const char *name)
{
    return call.param(QString::fromLatin1(name)).toInt();
}

double quantityOf(db::RoutineContext &call, const char *name)
{
    return ArredondaValor(call.param(QString::fromLatin1(name)).toDouble(), 3);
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

void listLots(db::RoutineContext &call)
{
    db::Database &db = call.db();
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
        {integerOf(call, "@PCOD_EMP"), integerOf(call, "@PCOD_FIL"), integerOf(call, "@PCOD_PROD"),
         today});
    call.addResultSet(db::RowSet::fromQuery(q));
    call.setReturnValue(0);
}

void insertLink(db::RoutineContext &call)
{
    db::Database &db = call.db();
    db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM_LOTVAL (COD_EMP, COD_PED, COD_PROD, ITEM, "
                           "NUM_LOTE, QTD_UTILIZ_LOTE, DT_BAIXA, TIPO_INCLUSAO) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {integerOf(call, "@PCOD_EMP"), integerOf(call, "@PCOD_PED"),
             integerOf(call, "@PCOD_PROD"), integerOf(call, "@PITEM"),
             integerOf(call, "@PID_LOTEVAL"), quantityOf(call, "@PQTD"), db.serverDateTime(),
             call.param(QStringLiteral("@PTIPO_INCLUSAO")).toString().trimmed().left(1)});
    call.setReturnValue(0);
}

void updateLot(db::RoutineContext &call)
{
    takeFromLot(call.db(), integerOf(call, "@PCOD_EMP"), integerOf(call, "@PCOD_FIL"),
                integerOf(call, "@PCOD_PROD"), integerOf(call, "@PID_LOTEVAL"),
                quantityOf(call, "@PQTD"));
    call.setReturnValue(0);
}

void insertNegativeLot(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const double quantity = quantityOf(call, "@PQTD");
    db.exec(QStringLiteral("INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, "
                           "COD_PROD, NUM_LOTE, SLD_INICIAL, SAIDAS, SLD_FINAL, DT_CADASTRO, "
                           "TIPO_INCLUSAO) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, 0)"),
            {integerOf(call, "@PID_LOTEVAL"), integerOf(call, "@PCOD_EMP"),
             integerOf(call, "@PCOD_FIL"), integerOf(call, "@PCOD_PROD"),
             integerOf(call, "@PNUM_LOTE"), -quantity, quantity, db.serverDateTime()});
    call.setReturnValue(0);
}

// SP_ERP_LANCA_LOTEVALIDADE: a received batch under the key the caller reserved.
void insertReceivedLot(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const auto text = [&](const char *name, int length) {
        const QVariant value = call.param(QString::fromLatin1(name));
        return value.isNull() ? QVariant() : QVariant(value.toString().left(length));
    };
    const auto date = [&](const char *name) {
        const QVariant value = call.param(QString::fromLatin1(name));
        return value.isNull() ? QVariant() : QVariant(db::toDateTime(value));
    };
    const auto dateOnly = [&](const char *name) {
        const QVariant value = call.param(QString::fromLatin1(name));
        return value.isNull() ? QVariant() : QVariant(db::toDate(value));
    };
    db.exec(QStringLiteral("INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL,"
                           " COD_PROD, NUM_LOTE, LANC, DT_VALIDADE, DT_FABRICACAO, SLD_INICIAL,"
                           " SAIDAS, SLD_FINAL, OBS, DT_CADASTRO, DT_ALTERACAO, USR_CADASTRO,"
                           " USR_ALTERACAO, TIPO_INCLUSAO, LOTE_FORNECEDOR)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {integerOf(call, "@PID_LOTEVAL"), integerOf(call, "@PCOD_EMP"),
             integerOf(call, "@PCOD_FIL"), integerOf(call, "@PCOD_PROD"),
             integerOf(call, "@PNUM_LOTE"), integerOf(call, "@PLANC"),
             dateOnly("@PDT_VALIDADE"), dateOnly("@PDT_FABRIC"), quantityOf(call, "@PSLD_INICIAL"),
             quantityOf(call, "@PSAIDAS"), quantityOf(call, "@PSLD_FINAL"), text("@POBS", 50),
             date("@PDT_CADASTRO"), date("@PDT_ALTERACAO"), text("@PUSR_CADASTRO", 20),
             text("@PUSR_ALTERACAO", 20), integerOf(call, "@PTIPO_INCLUSAO"),
             text("@PLOTE_FORNECEDOR", 200)});
    call.setReturnValue(0);
}

// SP_ERP_ATUALIZA_LOTEVALIDADE: a batch the stock entry @PLANC keeps or takes over, by its key
// within the company; a text longer than its column is refused naming it.
void updateReceivedLot(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const auto text = [&](const char *name, const char *column, int length) {
        const QVariant value = call.param(QString::fromLatin1(name));
        if (value.isNull())
            return QVariant();
        if (value.toString().size() > length)
            throw Error(QStringLiteral("Valor longo demais para a coluna %1: %2 caracteres, o "
                                       "máximo é %3.")
                            .arg(QString::fromLatin1(column))
                            .arg(value.toString().size())
                            .arg(length));
        return QVariant(value.toString());
    };
    const auto dateOnly = [&](const char *name) {
        const QVariant value = call.param(QString::fromLatin1(name));
        return value.isNull() ? QVariant() : QVariant(db::toDate(value));
    };
    const QVariant changed = call.param(QStringLiteral("@PDT_ALTERACAO"));
    const int lotId = integerOf(call, "@PID_LOTEVAL");
    QSqlQuery q = db.exec(
        QStringLiteral("UPDATE CE_LOTEVALIDADE SET COD_FIL = ?, COD_PROD = ?, NUM_LOTE = ?,"
                       " LANC = ?, DT_VALIDADE = ?, DT_FABRICACAO = ?, SLD_INICIAL = ?,"
                       " SAIDAS = ?, SLD_FINAL = ?, OBS = ?, DT_ALTERACAO = ?,"
                       " USR_ALTERACAO = ?, TIPO_INCLUSAO = ?"
                       " WHERE ID_LOTEVALIDADE = ? AND COD_EMP = ?"),
        {integerOf(call, "@PCOD_FIL"), integerOf(call, "@PCOD_PROD"),
         integerOf(call, "@PNUM_LOTE"), integerOf(call, "@PLANC"), dateOnly("@PDT_VALIDADE"),
         dateOnly("@PDT_FABRIC"), quantityOf(call, "@PSLD_INICIAL"),
         quantityOf(call, "@PSAIDAS"), quantityOf(call, "@PSLD_FINAL"),
         text("@POBS", "OBS", 50),
         changed.isNull() ? QVariant() : QVariant(db::toDateTime(changed)),
         text("@PUSR_ALTERACAO", "USR_ALTERACAO", 20), integerOf(call, "@PTIPO_INCLUSAO"), lotId,
         integerOf(call, "@PCOD_EMP")});
    if (q.numRowsAffected() == 0)
        lotNotFound(lotId);
    call.setReturnValue(0);
}

void updateNegativeLot(db::RoutineContext &call)
{
    // The quantity is negative: it goes out of the lot as any other.
    takeFromLot(call.db(), integerOf(call, "@PCOD_EMP"), integerOf(call, "@PCOD_FIL"),
                integerOf(call, "@PCOD_PROD"), integerOf(call, "@PID_LOTE"),
                -quantityOf(call, "@PQTD"));
    call.setReturnValue(0);
}

void reverseLink(db::RoutineContext &call)
{
    const int lotId = integerOf(call, "@PID_LOTE");
    const double quantity = quantityOf(call, "@PQTD");
    const bool negative =
        call.param(QStringLiteral("@PNEGATIVO")).toString().trimmed() == QLatin1String("S");
    // What went out comes back: a positive link's quantity, or the opposite of a negative one.
    const double back = negative ? -quantity : quantity;
    QSqlQuery q = call.db().exec(
        QStringLiteral("UPDATE CE_LOTEVALIDADE SET SAIDAS = COALESCE(SAIDAS, 0) - ?, SLD_FINAL = "
                       "COALESCE(SLD_FINAL, 0) + ? WHERE ID_LOTEVALIDADE = ? AND COD_EMP = ? AND "
                       "COD_PROD = ?"),
        {back, back, lotId, integerOf(call, "@PCOD_EMP"), integerOf(call, "@PCOD_PROD")});
    if (q.numRowsAffected() == 0)
        lotNotFound(lotId);
    call.setReturnValue(0);
}

void listItemLinks(db::RoutineContext &call)
{
    QSqlQuery q = call.db().exec(
        QStringLiteral("SELECT * FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND COD_PED = ? AND "
                       "COD_PROD = ? AND ITEM = ? ORDER BY NUM_LOTE"),
        {integerOf(call, "@PCOD_EMP"), integerOf(call, "@PCOD_PED"), integerOf(call, "@PCOD_PROD"),
         integerOf(call, "@PITEM")});
    call.addResultSet(db::RowSet::fromQuery(q));
    call.setReturnValue(0);
}

void deleteItemLinks(db::RoutineContext &call)
{
    call.db().exec(QStringLiteral("DELETE FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND COD_PED = "
                                  "? AND COD_PROD = ? AND ITEM = ?"),
                   {integerOf(call, "@PCOD_EMP"), integerOf(call, "@PCOD_PED"),
                    integerOf(call, "@PCOD_PROD"), integerOf(call, "@PITEM")});
    call.setReturnValue(0);
}

void highestLinkNumber(db::RoutineContext &call)
{
    QSqlQuery q = call.db().exec(
        QStringLiteral("SELECT MAX(ITEM) AS ITEM FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND "
                       "COD_PED = ?"),
        {integerOf(call, "@PCOD_EMP"), integerOf(call, "@PCOD_PED")});
    call.addResultSet(db::RowSet::fromQuery(q));
    call.setReturnValue(0);
}

} // namespace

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

void registerLotRoutines()
{
    const auto p = [](const char *name, T type) {
        return db::RoutineParameter{QString::fromLatin1(name), type};
    };
    db::registerRoutine({QStringLiteral("SP_ERP_CONS_LOTE_VALIDADE"),
                         {p("@PCOD_EMP", T::Int), p("@PCOD_FIL", T::Int), p("@PCOD_PROD", T::Int)},
                         listLots});
    db::registerRoutine({QStringLiteral("SP_ERP_INSERE_ITEM_LOTEVAL"),
                         {p("@PCOD_EMP", T::Int), p("@PCOD_PED", T::Int), p("@PCOD_PROD", T::Int),
                          p("@PITEM", T::Int), p("@PID_LOTEVAL", T::Int), p("@PQTD", T::Double),
                          p("@PTIPO_INCLUSAO", T::QString)},
                         insertLink});
    db::registerRoutine({QStringLiteral("SP_ERP_ATUALIZA_LOTE_VALIDADE"),
                         {p("@PCOD_EMP", T::Int), p("@PCOD_FIL", T::Int), p("@PCOD_PROD", T::Int),
                          p("@PID_LOTEVAL", T::Int), p("@PQTD", T::Double)},
                         updateLot});
    db::registerRoutine({QStringLiteral("SP_ERP_LANCA_LOTEVAL_NEGATIVO"),
                         {p("@PID_LOTEVAL", T::Int), p("@PCOD_EMP", T::Int), p("@PCOD_FIL", T::Int),
                          p("@PNUM_LOTE", T::Int), p("@PCOD_PROD", T::Int), p("@PQTD", T::Double)},
                         insertNegativeLot});
    db::registerRoutine(
        {QStringLiteral("SP_ERP_LANCA_LOTEVALIDADE"),
         {p("@PID_LOTEVAL", T::Int), p("@PCOD_EMP", T::Int), p("@PCOD_FIL", T::Int),
          p("@PCOD_PROD", T::Int), p("@PNUM_LOTE", T::Int), p("@PLANC", T::Int),
          p("@PDT_VALIDADE", T::QDate), p("@PDT_FABRIC", T::QDate), p("@PSLD_INICIAL", T::Double),
          p("@PSAIDAS", T::Double), p("@PSLD_FINAL", T::Double), p("@POBS", T::QString),
          p("@PDT_CADASTRO", T::QDateTime), p("@PDT_ALTERACAO", T::QDateTime),
          p("@PUSR_CADASTRO", T::QString), p("@PUSR_ALTERACAO", T::QString),
          p("@PTIPO_INCLUSAO", T::Int), p("@PLOTE_FORNECEDOR", T::QString)},
         insertReceivedLot});
    db::registerRoutine(
        {QStringLiteral("SP_ERP_ATUALIZA_LOTEVALIDADE"),
         {p("@PID_LOTEVAL", T::Int), p("@PCOD_EMP", T::Int), p("@PCOD_FIL", T::Int),
          p("@PCOD_PROD", T::Int), p("@PNUM_LOTE", T::Int), p("@PLANC", T::Int),
          p("@PDT_VALIDADE", T::QDate), p("@PDT_FABRIC", T::QDate), p("@PSLD_INICIAL", T::Double),
          p("@PSAIDAS", T::Double), p("@PSLD_FINAL", T::Double), p("@POBS", T::QString),
          p("@PDT_ALTERACAO", T::QDateTime), p("@PUSR_ALTERACAO", T::QString),
          p("@PTIPO_INCLUSAO", T::Int)},
         updateReceivedLot});
    db::registerRoutine({QStringLiteral("SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO"),
                         {p("@PCOD_EMP", T::Int), p("@PCOD_FIL", T::Int), p("@PCOD_PROD", T::Int),
                          p("@PID_LOTE", T::Int), p("@PQTD", T::Double)},
                         updateNegativeLot});
    db::registerRoutine({QStringLiteral("SP_ERP_ESTORNA_LOTE_VALIDADE"),
                         {p("@PCOD_EMP", T::Int), p("@PID_LOTE", T::Int), p("@PCOD_PROD", T::Int),
                          p("@PQTD", T::Double), p("@PNEGATIVO", T::QString)},
                         reverseLink});
    db::registerRoutine({QStringLiteral("SP_ERP_CONSULTA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE"),
                         {p("@PCOD_EMP", T::Int), p("@PCOD_PED", T::Int), p("@PCOD_PROD", T::Int),
                          p("@PITEM", T::Int)},
                         listItemLinks});
    db::registerRoutine({QStringLiteral("SP_ERP_DELETA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE"),
                         {p("@PCOD_EMP", T::Int), p("@PCOD_PED", T::Int), p("@PCOD_PROD", T::Int),
                          p("@PITEM", T::Int)},
                         deleteItemLinks});
    db::registerRoutine({QStringLiteral("SP_ERP_CONS_MAX_ITEM_PV_PED_ITEM_LOTVAL"),
                         {p("@PCOD_EMP", T::Int), p("@PCOD_PED", T::Int)},
                         highestLinkNumber});
}

} // namespace tarvo::stock
