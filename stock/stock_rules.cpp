/*
 * Sits between the callers and the server routines: some functions pass their arguments on to a
 * routine, while others read balances, lock product rows, open a query in the caller's dataset or
 * decide whether an entry may be processed. Stock belongs to the master product where there is
 * one, so lockStockRows and RetornaEstoqueProduto resolve the master before they touch a balance
 * row, whereas lockStockRowsOf and RetornaEstoqueReal take codes as already resolved. The
 * conference checks build on each other: the state of one entry, then a message for it, then a
 * walk over a dataset of entries.
 */
#include "stock/stock_rules.h"

#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/schema.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"
#include "stock/stock_routines.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::stock {

namespace {

// The master product's code when the product has one, else the product's.
int stockProduct(db::Database &db, int company, int product)
{
    const int master = db.scalar(QStringLiteral("SELECT PROD_MESTRE FROM CE_PRODUTOS WHERE "
                                                "COD_EMP = ? AND COD_PROD = ?"),
                                 {company, product})
                           .toInt();
    // A null PROD_MESTRE converts to 0, so null and 0 both mean that the product keeps its own
    // stock: product 50 with master 7 gives 7, with master 0 it gives 50. One step only is taken;
    // a master of the master is not followed.
    return master > 0 ? master : product;
}

// Trimmed so that a value padded with blanks still compares equal to a flag such as "S".
QString stockParameter(db::Database &db, const QString &column)
{
    // The column comes from the fixed names the callers below pass.
    return db.scalar(QStringLiteral("SELECT %1 FROM CE_PARAMETRO").arg(column))
        .toString()
        .trimmed();
}

} // namespace

// The code is compared as it comes, without trimming: "1" and "2" have a document type, and any
// other text, "01" or an empty one included, gives a null string.
QString TipoDocumentoMovimento(const QString &code)
{
    if (code == QLatin1String("1"))
        return QStringLiteral("NF");
    if (code == QLatin1String("2"))
        return QStringLiteral("PD");
    return QString();
}

void MovimentaEstoque(db::Database &db, int company, int branch, int product, const QString &unit,
                      const QString &tipoMovto, double quantity, const QString &history,
                      const QString &user, const QString &tipoBaixa, const QString &lancRetroativo,
                      const QString &habTransacao, const QVariant &custo)
{
    // PDATA_MOVIMENTO and PHORA_MOVIMENTO are left out and stay invalid, so a movement made here
    // is not dated back, whatever lancRetroativo holds. The quantity goes in with 3 decimals,
    // 1.23456 as 1.235. A null custo becomes "no cost", which differs from a cost of 0. The named
    // initializers must keep the order in which the struct declares its fields.
    SP_ERP_ALTCE_PRODUTO_ESTOQUE(
        db, {.PCOD_EMP = company,
             .PCOD_FIL = branch,
             .PCOD_PROD = product,
             .PUNID = unit,
             .PTIPO_MOVTO = tipoMovto,
             .PQTD_MOVTO = ArredondaValor(quantity, 3),
             .PHISTORICO = history,
             .PUSUARIO = user,
             .PTIPO_BAIXA = tipoBaixa,
             .PCUSTO_PRODUTO = custo.isNull() ? std::nullopt : std::optional(custo.toDouble()),
             .PLANC_RETROATIVO = lancRetroativo,
             .PHAB_TRANSACAO = habTransacao});
}

namespace {

void sortedUniqueCodes(QList<int> &codes)
{
    std::sort(codes.begin(), codes.end());
    // std::unique drops only neighbours that are equal, so it depends on the sort before it: 7, 3,
    // 7 is sorted to 3, 7, 7 and ends as 3, 7.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
}

} // namespace

// Locks the rows that hold the stock of the given products, in two passes: first the masters are
// read without a lock, then lockStockRowsOf locks them. On PostgreSQL a row lock ends with its
// transaction, so the caller needs one open for the locks to cover the movements that follow.
void lockStockRows(db::Database &db, int company, QList<int> products)
{
    sortedUniqueCodes(products);
    // The master of each product by its key, then the masters locked by theirs: one statement
    // joining the two is planned, on a database never analysed, as a read of the company's
    // catalogue for each product. Each product is named by its whole key (db/company_keys.h).
    QList<int> masters;
    db::forEachCompanyKeySlice(
        db, QStringLiteral("COD_EMP"), company, QStringLiteral("COD_PROD"), products,
        [&](const db::CompanyKeys &k) {
            // NULLIF turns a master of 0 into null and COALESCE then falls back to the product's
            // own code: product 10 with master 4 gives 4, product 12 with master 0 or null gives
            // 12. A code with no row in CE_PRODUTOS adds nothing.
            const db::RowSet rows =
                db.rows(QStringLiteral("SELECT COALESCE(NULLIF(PROD_MESTRE, 0), COD_PROD) FROM"
                                       " CE_PRODUTOS WHERE ") +
                            k.condition,
                        k.values);
            for (const QVariantList &r : rows.rows)
                masters << r[0].toInt();
        });
    // The masters come in the order of the products and may repeat: products 3, 5, 9 with masters
    // 8, none, 8 give 8, 5, 8. The call sorts them again and locks 5 and 8 once each.
    lockStockRowsOf(db, company, masters);
}

// Takes codes of the rows that hold the stock; a product that has a master must be given by the
// master's code, since PROD_MESTRE is not looked at here. The list is a copy, so the caller's own
// order is kept.
void lockStockRowsOf(db::Database &db, int company, QList<int> stockRows)
{
    sortedUniqueCodes(stockRows);
    // The rows are locked as the sort hands them over, slice after slice, so every desk takes
    // them in one order.
    db::forEachCompanyKeySlice(db, QStringLiteral("COD_EMP"), company, QStringLiteral("COD_PROD"),
                               stockRows, [&](const db::CompanyKeys &k) {
                                   // The sort orders the slices, but a condition on keys promises
                                   // no order of rows within one, hence the ORDER BY. With both, a
                                   // desk moving 8 and 3 and another moving 3 and 8 each ask for 3
                                   // first, so neither holds a row the other needs while waiting
                                   // for it. The rows returned are not used; the lock is the
                                   // purpose.
                                   db::lockedRows(db,
                                                  QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS"
                                                                 " WHERE ") +
                                                      k.condition +
                                                      QStringLiteral(" ORDER BY COD_PROD"),
                                                  k.values);
                               });
}

void AtualizaDataUltimaCompra(db::Database &db, int company, int product, const QDate &date)
{
    try {
        // A failed statement must not spoil the caller's transaction on PostgreSQL.
        std::optional<db::Savepoint> savepoint;
        // A savepoint exists only inside a transaction, so none is made when the caller has no
        // transaction open.
        if (db.inTransaction())
            savepoint.emplace(db);
        SP_ERP_ALTCE_PRODUTOS_DATAULTCOMPRA(db, company, product, date);
        // Reached only when the routine succeeded. When it throws, the release is skipped and the
        // savepoint is destroyed as the try block unwinds, before the handler runs; this is why it
        // is declared inside the block.
        if (savepoint)
            savepoint->release();
    } catch (const std::exception &) {
        // The last purchase date is a convenience: an entry never stops for it.
    }
}

void AtualizaItensPrecificacao(db::Database &db, int company, int branch, int entry,
                               const QString &branchCost, const QString &equalPurchaseValue)
{
    // Unlike in AtualizaDataUltimaCompra, an error of the routine goes on to the caller, such as
    // its refusal of a missing entry.
    PRC_ERP_ATUALIZA_IT_PRECIF(db, {.PCOD_EMP = company,
                                    .PCOD_DIV = branch,
                                    .PCOD_LANC = entry,
                                    .PCUSTO_FILIAL = branchCost,
                                    .PVR_COMPRA_IGUAL = equalPurchaseValue});
}

void AtualizaImpostoMedioProduto(db::Database &db, int company, int entry)
{
    // The overload by entry number reads the items back from the database, so they must be written
    // before this call, as must the entry's movements.
    PRC_ERP_ATUALIZA_IMPOSTO_MEDIO_PRODUTO(db, company, entry);
}

// The product is passed on as given: for one with a master the caller passes the master's code, as
// RetornaEstoqueProduto does. A product without a row counts as 0.
double RetornaEstoqueReal(db::Database &db, int company, int branch, int product)
{
    const db::RowSet rows = FN_ERP_ESTOQUE_EMPENHO(db, company, branch, product);
    if (rows.isEmpty())
        return 0;
    const QVariant real = rows.value(0, QStringLiteral("ESTOQUE_REAL"));
    // A null real balance falls back to the physical one, and if that is null too the result is 0.
    return real.isNull() ? rows.value(0, QStringLiteral("ESTOQUE")).toDouble() : real.toDouble();
}

double RetornaEstoqueProduto(db::Database &db, int company, int branch, int product)
{
    // With HAB_EMPENHO "S" the committed quantity is taken off: 10 in stock with 4 committed gives
    // 6, where the reads further down give 10.
    if (stockParameter(db, QStringLiteral("HAB_EMPENHO")) == QLatin1String("S"))
        return RetornaEstoqueReal(db, company, branch, stockProduct(db, company, product));
    // One read: the balance of the master product when the product names one.
    static const QString branchSql = QStringLiteral(
        "SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = "
        "COALESCE((SELECT CASE WHEN M.PROD_MESTRE > 0 THEN M.PROD_MESTRE END FROM CE_PRODUTOS M "
        "WHERE M.COD_EMP = ? AND M.COD_PROD = ?), ?)");
    static const QString companySql = QStringLiteral(
        "SELECT ESTOQUE FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = "
        "COALESCE((SELECT CASE WHEN M.PROD_MESTRE > 0 THEN M.PROD_MESTRE END FROM CE_PRODUTOS M "
        "WHERE M.COD_EMP = ? AND M.COD_PROD = ?), ?)");
    // Values are bound in the order of the question marks: the outer keys, then the company and
    // product of the subquery, then the product as the fallback. The subquery is null when the
    // product has no master or no row, and COALESCE then takes that last value. Branch 0 reads the
    // company total in CE_PRODUTOS instead.
    if (branch != 0)
        return db.scalar(branchSql, {company, branch, company, product, product}).toDouble();
    return db.scalar(companySql, {company, company, product, product}).toDouble();
}

// Opens in the dataset a list of products with one balance column per branch of the company. The
// dataset must already have its database, which is used to read the branches too.
void MontaSQLEstoquePorFilial(db::Dataset &query, int company, const QString &allSectors,
                              const QString &allClasses, const QString &allMakers,
                              const QString &sectorDescription, int classCode, int makerCode,
                              const QString &icmsFilter)
{
    db::Database &db = *query.database();
    QList<int> branches;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? "
                                         "ORDER BY COD_DIV"),
                          {company});
    while (q.next())
        branches << q.value(0).toInt();

    QVariantList params;
    QString columns;
    // Each subquery stands in the select list, ahead of the WHERE, so the branch codes must enter
    // params before the company. Company 1 with branches 1 and 3 gives the columns ESTOQ_FILIAL_1
    // and ESTOQ_FILIAL_3 and the values 1, 3, 1. A product without a balance row in a branch shows
    // null there, not 0.
    for (int branch : std::as_const(branches)) {
        // The column name is made of the branch code, an integer read above; its value is bound.
        columns += QStringLiteral("(SELECT ESTFIL.ESTOQUE FROM CE_ESTOQUEFILIAL ESTFIL WHERE "
                                  "ESTFIL.COD_EMP = PROD.COD_EMP AND ESTFIL.COD_PROD = "
                                  "PROD.COD_PROD AND ESTFIL.COD_FIL = ?) AS ESTOQ_FILIAL_%1, ")
                       .arg(branch);
        params << branch;
    }
    QString sql = QStringLiteral("SELECT PROD.COD_EMP, PROD.COD_PROD, PROD.DESCRICAO, "
                                 "PROD.ESTOQUE, ") +
                  columns +
                  QStringLiteral(" PROD.UNID, PROD.COD_SET, S.DESCRICAO AS DESCRICAO_1, "
                                 "S.SETOR_ABREV FROM CE_PRODUTOS PROD "
                                 "LEFT JOIN CE_SETORESTOQUE S ON ((PROD.COD_EMP = S.COD_EMP) AND "
                                 "(S.COD_SET = PROD.COD_SET)) WHERE PROD.COD_EMP = ?");
    params << company;
    // A filter needs both the "N" and a value: "N" with an empty description or a code of 0
    // restricts nothing. Filtering on S.DESCRICAO also drops products without a sector, which the
    // LEFT JOIN would otherwise keep.
    if (allSectors == QLatin1String("N") && !sectorDescription.isEmpty()) {
        sql += QStringLiteral(" AND S.DESCRICAO = ?");
        params << sectorDescription;
    }
    if (allClasses == QLatin1String("N") && classCode > 0) {
        sql += QStringLiteral(" AND PROD.CLASSE = ?");
        params << classCode;
    }
    if (allMakers == QLatin1String("N") && makerCode > 0) {
        sql += QStringLiteral(" AND PROD.FABRICANTE = ?");
        params << makerCode;
    }
    if (icmsFilter == QLatin1String("A"))
        sql += QStringLiteral(" AND PROD.INC_ICM = 'S'");
    else if (icmsFilter == QLatin1String("I"))
        sql += QStringLiteral(" AND PROD.INC_ICM = 'N'");
    sql += QStringLiteral(" ORDER BY PROD.DESCRICAO") +
           db::textCollationClause(query.database()->engine());

    query.Close();
    query.setSql(sql);
    query.setParams(params);
    query.Open();
}

// Lists the items of one entry when its number is given, and the dates and the fiscal flag are
// then ignored; with a blank number those three select the entries. The LEFT JOINs keep an item
// whose CFOP or product is not registered, with null in EST or UNID.
void AbreItensEntradasEstoque(db::Dataset &query, int company, int branch, const QString &entry,
                              const QDate &first, const QDate &last, const QString &fiscal)
{
    QString sql =
        QStringLiteral(
            "SELECT NFM.LANC, NFM.DOC, NFM.COD_DIV, NFD.PRODUTO, NFD.QTD, NFM.CFOP, CFO.EST, "
            "PRO.UNID, NFM.NF_USOCONSUMO, NFM.ESTOQUE_NF FROM CE_MOVIM_ITEM NFD "
            "JOIN CE_MOVIM NFM ON NFM.COD_EMP = NFD.COD_EMP AND NFM.LANC = NFD.LANC "
            "LEFT JOIN TCFO CFO ON CFO.COD_EMP = NFM.COD_EMP AND CFO.COD_FISCAL = NFM.CFOP "
            "LEFT JOIN CE_PRODUTOS PRO ON PRO.COD_EMP = NFD.COD_EMP "
            "AND PRO.COD_PROD = ") +
        query.database()->dialect().integerCode(QStringLiteral("TRIM(NFD.PRODUTO)")) +
        QStringLiteral(" WHERE NFD.COD_EMP = ? AND NFM.COD_DIV = ? AND NFM.TIPO = '1'");
    QVariantList params{company, branch};
    if (!entry.trimmed().isEmpty()) {
        bool ok = false;
        const int number = entry.trimmed().toInt(&ok);
        sql += QStringLiteral(" AND NFM.LANC = ?");
        // Text that is no integer, such as "12A", is bound as null. A comparison with null is
        // never true, so the dataset opens empty instead of the statement failing.
        params << (ok ? QVariant(number) : QVariant());
    } else {
        // Whole days: from the first day to the day after the last, bound as dates so that
        // any time of day within them compares in on both engines.
        sql += QStringLiteral(" AND NFM.DT_EMISSAO >= ? AND NFM.DT_EMISSAO < ? AND NFM.FISCAL = ?");
        params << first << last.addDays(1) << fiscal;
    }
    sql += QStringLiteral(" ORDER BY NFM.LANC, NFD.ITEM");
    query.Close();
    query.setSql(sql);
    query.setParams(params);
    query.Open();
}

// True means that the entry may go on, whether its conference is settled or was not asked for.
bool ConsultaConferenciaMovimento(db::Database &db, int company, int entry)
{
    // The goods-receipt area declares the documents awaiting processing; until it does, no
    // document asks for a conference.
    if (!db::findTable(QStringLiteral("CE_MOVIM_NPROC")))
        return true;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DOC_EXIGE_CONFERENCIA, STATUS_CONFERENCIA, "
                                         "COD_USER_LIB_CONF_DIVERGENTE FROM CE_MOVIM_NPROC "
                                         "WHERE COD_EMP = ? AND LANC = ?"),
                          {company, entry});
    if (!q.next())
        return true;
    if (q.value(0).toString().trimmed() != QLatin1String("S"))
        return true;
    const int status = q.value(1).toInt();
    // Status 3 is enough by itself; status 2 also needs a user code above 0. So 2 with user 15
    // passes, 2 with a null user, read as 0, does not, and neither does a null status.
    return status == 3 || (status == 2 && q.value(2).toInt() > 0);
}

QString ConsultaExigeConferencia(db::Database &db)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT NF_ENTRADA_EXIGE_CONFERENCIA FROM CE_PARAMETRO LIMIT 1"));
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

bool VerificaConferenciaEntrada(db::Database &db, int company, int entry, const QString &document,
                                QString &message)
{
    // Cleared first, so that text left from an earlier call does not remain when the answer is
    // true.
    message.clear();
    if (ConsultaConferenciaMovimento(db, company, entry))
        return true;
    message = QStringLiteral("O Documento %1 exige que seja feita a conferência na entrada,\n"
                             "mas a conferência ainda está pendente. Sem a conferência o\n"
                             "Documento não pode ser processado.")
                  .arg(document);
    return false;
}

// Checks every row rather than stopping at the first pending one, so that the message names all
// pending documents at once. The dataset's cursor is moved by the walk and put back afterwards.
bool VerificaConferenciaEntradas(db::Database &db, db::Dataset &dataset, QString &message,
                                 const QString &flagField)
{
    message.clear();
    const int recNo = dataset.RecNo();
    QString list;
    bool failed = false;
    try {
        // Without a field of this name the pointer is null and each row is checked; with one, only
        // rows flagged "S" are. The field is looked up once and read again on each row.
        const db::Field *flag = dataset.FindField(flagField);
        for (dataset.First(); !dataset.Eof(); dataset.Next()) {
            if (flag && flag->AsString().trimmed() != QLatin1String("S"))
                continue;
            const QString document = dataset.FieldByName(QStringLiteral("DOC")).AsString();
            QString one;
            if (!VerificaConferenciaEntrada(
                    db, dataset.FieldByName(QStringLiteral("COD_EMP")).AsInteger(),
                    dataset.FieldByName(QStringLiteral("LANC")).AsInteger(), document, one)) {
                // Only the document goes into the list; the full message in "one" is dropped,
                // since a single heading serves them all.
                list += QStringLiteral("\n - Documento ") + document;
                failed = true;
            }
        }
    } catch (...) {
        // The position is put back before the error goes on, so the caller finds the dataset on
        // the same record after a failure as after a normal return.
        if (recNo > 0)
            dataset.SetRecNo(recNo);
        throw;
    }
    if (recNo > 0)
        dataset.SetRecNo(recNo);
    if (!failed)
        return true;
    message = QStringLiteral("Há documentos que exigem a conferência na entrada,\n"
                             "mas que estão com a conferência pendente:\n") +
              list;
    return false;
}

} // namespace tarvo::stock
