#include "stock/stock_routines.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "stock/movement_texts.h"
#include "stock/stock_rules.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace tarvo::stock {

namespace {

int requiredCompany(int company)
{
    if (company <= 0)
        throw Error(QStringLiteral("Informe a empresa."));
    return company;
}

// The product whose stock moves: the master product when the product names one. Throws when
// the company has no such product.
int stockedProduct(db::Database &db, int company, int product)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT PROD_MESTRE FROM CE_PRODUTOS WHERE COD_EMP = ? "
                                         "AND COD_PROD = ?"),
                          {company, product});
    if (!q.next())
        throw Error(
            QStringLiteral("Produto %1 não encontrado na empresa %2.").arg(product).arg(company));
    const int master = q.value(0).toInt();
    return master > 0 ? master : product;
}

// The balance of one kind (the history column QTD_FISICO or QTD_FISCAL) up to a moment, read
// by the product's key: the branch leads no index, so that no index of the branch's dates reads
// its whole history instead.
double balanceAt(db::Database &db, const QString &historyColumn, int company, int branch,
                 int product, const QDateTime &when)
{
    return db
        .scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM CE_MOVIMENTO_ESTOQUE "
                               "WHERE COD_EMP = ? AND COD_PROD = ? AND %2 = ? AND "
                               "DT_MOVIMENTO <= ?")
                    .arg(historyColumn, db::columnLeadingNoIndex(db, QStringLiteral("COD_FIL"))),
                {company, product, branch, when})
        .toDouble();
}

// The company totals of a product, changed by the first two values and named by its whole key
// (company, product), so the server finds the row by the primary key with or without
// statistics; the row's code comes back. `ownStock`: only when the product names no master
// product, whose totals move instead (then no row comes back).
QString companyTotalsSql(bool ownStock)
{
    return QStringLiteral("UPDATE CE_PRODUTOS SET ESTOQUE = COALESCE(ESTOQUE, 0) + ?, "
                          "EST_FISCAL = COALESCE(EST_FISCAL, 0) + ? WHERE COD_EMP = ? AND "
                          "COD_PROD = ?") +
           (ownStock ? QStringLiteral(" AND COALESCE(PROD_MESTRE, 0) IN (0, COD_PROD)")
                     : QString()) +
           QStringLiteral(" RETURNING COD_PROD");
}

const QString &branchRowConflictSql()
{
    static const QString sql = QStringLiteral(
        " ON CONFLICT (COD_EMP, COD_FIL, COD_PROD) DO UPDATE SET "
        "ESTOQUE = COALESCE(CE_ESTOQUEFILIAL.ESTOQUE, 0) + EXCLUDED.ESTOQUE, "
        "EST_FISCAL = COALESCE(CE_ESTOQUEFILIAL.EST_FISCAL, 0) + EXCLUDED.EST_FISCAL, "
        "SEQ_MOVIMENTO = COALESCE(CE_ESTOQUEFILIAL.SEQ_MOVIMENTO, 0) + 1, "
        "DT_ALTERACAO = EXCLUDED.DT_ALTERACAO");
    return sql;
}

const QString &historyColumnsSql()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO, "
        "COD_PROD_ORIGEM, DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, UNID, QTD_MOVTO, "
        "QTD_FISICO, QTD_FISCAL, CUSTO_PRODUTO, HISTORICO, USUARIO, LANC_RETROATIVO) ");
    return sql;
}

// Where the engine runs in this process (its write transaction serialises writers): adds the
// changes to the company totals of the product whose stock moves (the master product when the
// product names one) and returns that product's code. The master product is read first, and
// the update names the row by its key. Throws when the company has no such product.
int moveCompanyTotals(db::Database &db, int company, int product, double physical, double fiscal)
{
    const auto missing = [&] {
        return Error(
            QStringLiteral("Produto %1 não encontrado na empresa %2.").arg(product).arg(company));
    };
    QSqlQuery master = db.exec(QStringLiteral("SELECT PROD_MESTRE FROM CE_PRODUTOS WHERE "
                                              "COD_EMP = ? AND COD_PROD = ?"),
                               {company, product});
    if (!master.next())
        throw missing();
    const int code = master.value(0).toInt();
    master.finish();
    const int stocked = code != 0 ? code : product;
    static const QString update =
        QStringLiteral("UPDATE CE_PRODUTOS SET ESTOQUE = COALESCE(ESTOQUE, 0) + ?, "
                       "EST_FISCAL = COALESCE(EST_FISCAL, 0) + ? WHERE COD_EMP = ? AND "
                       "COD_PROD = ?");
    if (db.write(update, {physical, fiscal, company, stocked}) <= 0)
        throw missing();
    return stocked;
}

// The same engine: the branch row after adding the changes, made on its first movement:
// SEQ_MOVIMENTO (its next movement number), ESTOQUE and EST_FISCAL. Written and read by key:
// SQLite gathers a RETURNING clause's rows in a temporary table of every statement.
QSqlQuery moveBranchRow(db::Database &db, int company, int branch, int product, double physical,
                        double fiscal, const QDateTime &now)
{
    static const QString upsert =
        QStringLiteral("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, "
                       "EST_FISCAL, QTD_EMPENHO, SEQ_MOVIMENTO, DT_ALTERACAO) "
                       "VALUES (?, ?, ?, ?, ?, 0, 1, ?)") +
        branchRowConflictSql();
    db.write(upsert, {company, branch, product, physical, fiscal, now});
    static const QString held = QStringLiteral("SELECT SEQ_MOVIMENTO, ESTOQUE, EST_FISCAL FROM "
                                               "CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND COD_FIL = ? "
                                               "AND COD_PROD = ?");
    return db.exec(held, {company, branch, product});
}

// A movement's values once read and checked.
struct Movement {
    int company = 0;
    int branch = 0;
    int product = 0;
    QString type;
    QString kind;
    double quantity = 0;
    bool physical = false;
    bool fiscal = false;
    bool datedBack = false;
    QDateTime now;
    QDateTime when;
    QString unit;
    QVariant cost;
    QString history;
    QString user;
    QString retroactive;
};

// The history row's values after COD_PROD and SEQ_MOVIMENTO, which the statement gives.
QVariantList historyTail(const Movement &m, double physicalChange, double fiscalChange)
{
    return {m.product,
            m.when,
            m.now,
            m.type,
            m.kind,
            m.unit,
            m.quantity,
            physicalChange,
            fiscalChange,
            m.cost,
            m.history,
            m.user,
            m.retroactive};
}

// Where every statement is a round trip to the server, a movement runs in one statement (a
// count in two): the company totals first, whose row lock queues movements of one product,
// then the branch row, then the history, each step fed by the one before. The product's own
// totals are tried first; a product that names a master product moves the master's, found
// then (a statement more). No row comes back when the company has no such product.
void moveInFewStatements(db::Database &db, const Movement &m, double physicalChange,
                         double fiscalChange)
{
    const auto missing = [&] {
        return Error(QStringLiteral("Produto %1 não encontrado na empresa %2.")
                         .arg(m.product)
                         .arg(m.company));
    };
    static const QString branchFromTotals =
        QStringLiteral("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, "
                       "EST_FISCAL, QTD_EMPENHO, SEQ_MOVIMENTO, DT_ALTERACAO) "
                       "SELECT ?, ?, P.COD_PROD, ?, ?, 0, 1, ? FROM P") +
        branchRowConflictSql() +
        QStringLiteral(" RETURNING COD_PROD, SEQ_MOVIMENTO, ESTOQUE, EST_FISCAL");
    const auto totals = [](bool ownStock) {
        return QStringLiteral("WITH P AS (") + companyTotalsSql(ownStock) + QStringLiteral(")");
    };
    const auto totalsValues = [&](int stocked) {
        return QVariantList{physicalChange, fiscalChange, m.company, stocked};
    };
    const QVariantList branchValues{m.company, m.branch, physicalChange, fiscalChange, m.now};
    // Runs the statement over the product's own totals, then, when no row came back, over its
    // master product's.
    const auto run = [&](const QString &own, const QString &master,
                         const std::function<QVariantList(int)> &values) {
        QSqlQuery q = db.exec(own, values(m.product));
        if (q.next())
            return q;
        q.finish();
        const int stocked = stockedProduct(db, m.company, m.product);
        if (stocked == m.product)
            throw missing();
        q = db.exec(master, values(stocked));
        if (!q.next())
            throw missing();
        return q;
    };

    if (m.type != QLatin1String("F")) {
        const auto sql = [&](bool ownStock) {
            return totals(ownStock) + QStringLiteral(", F AS (") + branchFromTotals +
                   QStringLiteral(") ") + historyColumnsSql() +
                   QStringLiteral("SELECT ?, F.COD_PROD, ?, F.SEQ_MOVIMENTO, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ? FROM F RETURNING COD_PROD");
        };
        static const QString own = sql(true);
        static const QString master = sql(false);
        run(own, master, [&](int stocked) {
            return totalsValues(stocked) + branchValues + QVariantList{m.company, m.branch} +
                   historyTail(m, physicalChange, fiscalChange);
        });
        return;
    }

    // A count: the rows locked and the balances held read first, the change written after.
    static const QString lockOwn = totals(true) + QLatin1Char(' ') + branchFromTotals;
    static const QString lockMaster = totals(false) + QLatin1Char(' ') + branchFromTotals;
    QSqlQuery held = run(lockOwn, lockMaster,
                         [&](int stocked) { return totalsValues(stocked) + branchValues; });
    const int stocked = held.value(0).toInt();
    const qint64 sequence = held.value(1).toLongLong();
    const double heldPhysical =
        m.datedBack
            ? balanceAt(db, QStringLiteral("QTD_FISICO"), m.company, m.branch, stocked, m.when)
            : held.value(2).toDouble();
    const double heldFiscal =
        m.datedBack
            ? balanceAt(db, QStringLiteral("QTD_FISCAL"), m.company, m.branch, stocked, m.when)
            : held.value(3).toDouble();
    held.finish();
    const double countPhysical = m.physical ? ArredondaValor(m.quantity - heldPhysical, 3) : 0;
    const double countFiscal = m.fiscal ? ArredondaValor(m.quantity - heldFiscal, 3) : 0;
    static const QString write =
        QStringLiteral("WITH B AS (UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = COALESCE(ESTOQUE, 0) + "
                       "?, EST_FISCAL = COALESCE(EST_FISCAL, 0) + ? WHERE COD_EMP = ? AND "
                       "COD_FIL = ? AND COD_PROD = ?), P AS (") +
        companyTotalsSql(false) + QStringLiteral(") ") + historyColumnsSql() +
        QStringLiteral("SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM P "
                       "RETURNING COD_PROD");
    QSqlQuery q = db.exec(write, QVariantList{countPhysical, countFiscal, m.company, m.branch,
                                              stocked, countPhysical, countFiscal, m.company,
                                              stocked, m.company, stocked, m.branch, sequence} +
                                     historyTail(m, countPhysical, countFiscal));
    if (!q.next())
        throw missing();
}

} // namespace

void SP_ERP_ALTCE_PRODUTO_ESTOQUE(db::Database &db, const SP_ERP_ALTCE_PRODUTO_ESTOQUE_Args &args)
{
    const int company = requiredCompany(args.PCOD_EMP);
    const int branch = args.PCOD_FIL;
    const int product = args.PCOD_PROD;
    const QString type = args.PTIPO_MOVTO.trimmed().toUpper();
    const QString kind = args.PTIPO_BAIXA.trimmed();
    if (type != QLatin1String("E") && type != QLatin1String("S") && type != QLatin1String("F"))
        throw Error(QStringLiteral("Tipo de movimento de estoque inválido: \"%1\".").arg(type));
    if (kind != QLatin1String("0") && kind != QLatin1String("1") && kind != QLatin1String("2"))
        throw Error(QStringLiteral("Tipo de baixa de estoque inválido: \"%1\".").arg(kind));
    const bool physical = kind != QLatin1String("1");
    const bool fiscal = kind != QLatin1String("0");
    const double quantity = ArredondaValor(args.PQTD_MOVTO, 3);
    const QString retroactive = args.PLANC_RETROATIVO.trimmed().toUpper();
    const QString unit = textoDaColunaMovimento(args.PUNID, "UNID", 5);
    const QString historyText = textoDaColunaMovimento(args.PHISTORICO, "HISTORICO", 100);
    const QString user = textoDaColunaMovimento(args.PUSUARIO, "USUARIO", 30);
    const QString retroactiveFlag = retroactive.isEmpty()
                                        ? QStringLiteral("N")
                                        : textoDaColunaMovimento(retroactive, "LANC_RETROATIVO", 1);

    db::Transaction tx(db);
    // Totals held back by a run are written first: this one adds to them as they end.
    TotaisAdiados::gravaSeHouver(db);
    const QDateTime now = db.serverDateTime();
    QDateTime when = now;
    const bool datedBack = retroactive == QLatin1String("S") && args.PDATA_MOVIMENTO.isValid();
    if (datedBack) {
        const QTime at = args.PHORA_MOVIMENTO;
        when = QDateTime(args.PDATA_MOVIMENTO, at.isValid() ? at : QTime(23, 59, 59));
    }

    // Entries and exits: the signed quantity, added by the branch row's upsert.
    double physicalChange = 0;
    double fiscalChange = 0;
    if (type != QLatin1String("F")) {
        const double signedQuantity = type == QLatin1String("E") ? quantity : -quantity;
        physicalChange = physical ? signedQuantity : 0;
        fiscalChange = fiscal ? signedQuantity : 0;
    }
    const QVariant cost =
        args.PCUSTO_PRODUTO ? QVariant(ArredondaValor(*args.PCUSTO_PRODUTO, 4)) : QVariant();
    if (!db.dialect().readAfterWriteIsCheaper()) {
        Movement m;
        m.company = company;
        m.branch = branch;
        m.product = product;
        m.type = type;
        m.kind = kind;
        m.quantity = quantity;
        m.physical = physical;
        m.fiscal = fiscal;
        m.datedBack = datedBack;
        m.now = now;
        m.when = when;
        m.unit = unit;
        m.cost = cost;
        m.history = historyText;
        m.user = user;
        m.retroactive = retroactiveFlag;
        moveInFewStatements(db, m, physicalChange, fiscalChange);
        tx.commit();
        return;
    }
    const int stocked = moveCompanyTotals(db, company, product, physicalChange, fiscalChange);

    // The branch row hands back its next movement number (and, for a count, the balances it
    // holds).
    QSqlQuery branchRow =
        moveBranchRow(db, company, branch, stocked, physicalChange, fiscalChange, now);
    if (!branchRow.next())
        throw Error(QStringLiteral("Estoque da filial %1 não atualizado.").arg(branch));
    const qint64 sequence = branchRow.value(0).toLongLong();

    if (type == QLatin1String("F")) {
        // A count is the change from the balance held then: now, or at the retroactive date.
        const double heldPhysical =
            datedBack ? balanceAt(db, QStringLiteral("QTD_FISICO"), company, branch, stocked, when)
                      : branchRow.value(1).toDouble();
        const double heldFiscal =
            datedBack ? balanceAt(db, QStringLiteral("QTD_FISCAL"), company, branch, stocked, when)
                      : branchRow.value(2).toDouble();
        branchRow.finish();
        physicalChange = physical ? ArredondaValor(quantity - heldPhysical, 3) : 0;
        fiscalChange = fiscal ? ArredondaValor(quantity - heldFiscal, 3) : 0;
        db.write(QStringLiteral("UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = COALESCE(ESTOQUE, 0) + ?, "
                                "EST_FISCAL = COALESCE(EST_FISCAL, 0) + ? "
                                "WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"),
                 {physicalChange, fiscalChange, company, branch, stocked});
        moveCompanyTotals(db, company, stocked, physicalChange, fiscalChange);
    }
    branchRow.finish();

    static const QString history =
        historyColumnsSql() +
        QStringLiteral("VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db.write(history,
             {company, stocked, branch, sequence, product, when, now, type, kind, unit, quantity,
              physicalChange, fiscalChange, cost, historyText, user, retroactiveFlag});
    tx.commit();
}

void SP_ERP_ALTCE_PRODUTOS_DATAULTCOMPRA(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                         const QDate &PDT_ULTCOMPRA)
{
    if (!PDT_ULTCOMPRA.isValid())
        return;
    const QDateTime when(PDT_ULTCOMPRA, QTime(0, 0));
    static const QString update =
        QStringLiteral("UPDATE CE_PRODUTOS SET DT_COMPRA = ? WHERE COD_EMP = ? AND "
                       "COD_PROD = ? AND (DT_COMPRA IS NULL OR DT_COMPRA < ?)");
    db.write(update, {when, requiredCompany(PCOD_EMP), PCOD_PROD, when});
}

namespace {

int requiredEntry(int entry)
{
    if (entry <= 0)
        throw Error(QStringLiteral("Informe o lançamento da entrada."));
    return entry;
}

} // namespace

// Items already priced, saved or taken out keep their state; the pricing window applies the
// per-branch cost and equal-cost choices when it lists them.
void PRC_ERP_ATUALIZA_IT_PRECIF(db::Database &db, const PRC_ERP_ATUALIZA_IT_PRECIF_Args &args)
{
    const int company = requiredCompany(args.PCOD_EMP);
    const int branch = args.PCOD_DIV;
    const int entry = requiredEntry(args.PCOD_LANC);
    db.exec(QStringLiteral(
                "UPDATE CE_MOVIM_ITEM SET FLAG = 'A' WHERE COD_EMP = ? AND LANC = ? AND QTD > 0"
                " AND DT_PRECIFICACAO IS NULL AND COALESCE(FLAG, '') <> 'I'"
                " AND EXISTS (SELECT 1 FROM CE_MOVIM M JOIN TCFO T ON T.COD_EMP = M.COD_EMP"
                " AND TRIM(T.COD_FISCAL) = TRIM(M.CFOP) WHERE M.COD_EMP = CE_MOVIM_ITEM.COD_EMP"
                " AND M.LANC = CE_MOVIM_ITEM.LANC AND M.COD_DIV = ? AND T.HAB_PRECIFICACAO = 'S'"
                " AND COALESCE(T.ESTORNO, 'N') <> 'S')"),
            {company, entry, branch});
}

// Each product of the entry takes as its average ST base, ST and ICMS per unit the mean of what
// it had over the stock before the entry and what the entry brought over its quantity. Called
// after the entry's stock movements, so the product's stock already holds the entry.
namespace {

// The entry's quantity and amounts of each product (by the item's code), summed in item order.
struct SomaImpostoMedio {
    QHash<QString, std::array<double, 4>> brought; // quantity, ST base, ST, ICMS
    QStringList codes; // in the order first met
    void add(const QString &code, double qtd, double base, double st, double icms)
    {
        auto it = brought.find(code);
        if (it == brought.end()) {
            brought.insert(code, {qtd, base, st, icms});
            codes << code;
            return;
        }
        (*it)[0] += qtd;
        (*it)[1] += base;
        (*it)[2] += st;
        (*it)[3] += icms;
    }
};

db::RowSet produtosPorCodigo(db::Database &db, int company, const QStringList &codes)
{
    QVariantList params{company};
    for (const QString &code : codes)
        params << code;
    return db.rows(
        QStringLiteral("SELECT COD_PROD, ESTOQUE, VR_MEDIO_BASE_ST, VR_MEDIO_ST, VR_MEDIO_ICMS,"
                       " CODBARRAS FROM CE_PRODUTOS WHERE COD_EMP = ? AND CODBARRAS IN (") +
            QStringLiteral("?") + QStringLiteral(", ?").repeated(codes.size() - 1) +
            QStringLiteral(")"),
        params);
}

// A product row as read, with the averages a run holds for it (not written yet) as they will
// be stored.
void comMediasRetidas(const TotaisAdiados &held, int company, QVariantList &p)
{
    if (const TotaisAdiados::Medias *m = held.mediasRetidas(company, db::toInt(p[0]))) {
        p[2] = db::roundToScale(m->base, 2);
        p[3] = db::roundToScale(m->st, 2);
        p[4] = db::roundToScale(m->icms, 2);
    }
}

db::RowSet comMediasRetidas(const TotaisAdiados &held, int company, db::RowSet rows)
{
    for (QVariantList &p : rows.rows)
        comMediasRetidas(held, company, p);
    return rows;
}

// The products of the codes; a run reads only the codes its transaction has not read yet and
// keeps what it reads. Which rows come, not their order, matters to the caller.
db::RowSet produtosDosCodigos(db::Database &db, int company, const QStringList &codes)
{
    TotaisAdiados *held = TotaisAdiados::de(db);
    if (!held)
        return produtosPorCodigo(db, company, codes);
    // The rows kept for each code; a code read below makes them be asked again, as what the
    // run keeps may move when it keeps more.
    std::vector<const QList<QVariantList> *> kept;
    kept.reserve(size_t(codes.size()));
    QStringList unread;
    for (const QString &code : codes) {
        kept.push_back(held->produtosDoCodigo(company, code));
        if (!kept.back())
            unread << code;
    }
    if (!unread.isEmpty()) {
        QHash<QString, QList<QVariantList>> byCode;
        for (const QString &code : unread)
            byCode.insert(code, {});
        db::RowSet read = produtosPorCodigo(db, company, unread);
        // Each row is kept under the code its own text equals; a row that equals none (a
        // column comparing otherwise) is not kept, nor is anything of this read.
        for (QVariantList &p : read.rows) {
            const auto it = byCode.find(p[5].toString());
            if (it == byCode.end())
                return comMediasRetidas(*held, company, produtosPorCodigo(db, company, codes));
            comMediasRetidas(*held, company, p);
            it->append(p);
        }
        for (auto it = byCode.cbegin(); it != byCode.cend(); ++it)
            held->notaProdutosDoCodigo(company, it.key(), it.value());
        for (qsizetype i = 0; i < codes.size(); ++i)
            kept[size_t(i)] = held->produtosDoCodigo(company, codes[i]);
    }
    db::RowSet products;
    for (const QList<QVariantList> *rows : kept)
        products.rows += *rows;
    return products;
}

void atualizaMedias(db::Database &db, int company, const SomaImpostoMedio &soma)
{
    if (soma.codes.isEmpty())
        return;
    const db::RowSet products = produtosDosCodigos(db, company, soma.codes);
    const TotaisAdiados *held = TotaisAdiados::de(db);
    struct Average {
        int product;
        double base, st, icms;
    };
    QList<Average> averages;
    for (const QVariantList &p : products.rows) {
        const auto brought = soma.brought.constFind(p[5].toString().trimmed());
        if (brought == soma.brought.constEnd())
            continue;
        const std::array<double, 4> &entered = *brought;
        const double quantity = entered[0];
        // The stock with the entry's quantities, those a run holds back among them.
        const double stock =
            held ? held->totalFisico(company, db::toInt(p[0]), p[1]) : db::toDouble(p[1]);
        const double before = std::max(0.0, stock - quantity);
        const auto mean = [&](int previous, int index) {
            return ArredondaValor(
                (db::toDouble(p[previous]) * before + entered[size_t(index)]) / (before + quantity),
                2);
        };
        const Average a{db::toInt(p[0]), mean(2, 1), mean(3, 2), mean(4, 3)};
        // A row that already holds the means (the usual entry without ST) is left unwritten.
        const auto holds = [&p](int column, double value) {
            return !p[column].isNull() && db::toDouble(p[column]) == value;
        };
        if (!holds(2, a.base) || !holds(3, a.st) || !holds(4, a.icms))
            averages.append(a);
    }
    // In code order, as every writer of product rows takes them.
    std::sort(averages.begin(), averages.end(),
              [](const Average &a, const Average &b) { return a.product < b.product; });
    static const QString update =
        QStringLiteral("UPDATE CE_PRODUTOS SET VR_MEDIO_BASE_ST = ?, VR_MEDIO_ST = ?,"
                       " VR_MEDIO_ICMS = ? WHERE COD_EMP = ? AND COD_PROD = ?");
    TotaisAdiados *keeps = TotaisAdiados::de(db);
    try {
        for (const Average &a : averages) {
            // A run holds them with the totals it writes at its end: one rewrite of the row.
            if (keeps)
                keeps->retemMedias(company, a.product, {a.base, a.st, a.icms});
            else
                db.write(update, {a.base, a.st, a.icms, company, a.product});
            // The columns keep two places.
            if (keeps)
                keeps->notaMedias(company, a.product, db::roundToScale(a.base, 2),
                                  db::roundToScale(a.st, 2), db::roundToScale(a.icms, 2));
        }
    } catch (...) {
        // The caller's savepoint takes the writes back: what was laid over goes too.
        if (keeps)
            keeps->esqueceProdutos();
        throw;
    }
}

} // namespace

void PRC_ERP_ATUALIZA_IMPOSTO_MEDIO_PRODUTO(db::Database &db, int PCOD_EMP, int PLANC)
{
    const int company = requiredCompany(PCOD_EMP);
    const int entry = requiredEntry(PLANC);
    db::Transaction tx(db);
    // The entry's items first, then their products by their code's index: a join would let
    // the engine walk the company's whole catalogue.
    const db::RowSet items =
        db.rows(QStringLiteral("SELECT TRIM(PRODUTO), SUM(QTD), SUM(COALESCE(BC_ICMS_ST, 0)),"
                               " SUM(COALESCE(VR_ICMS_ST, 0)), SUM(COALESCE(VR_ICMS_ORIGINAL, 0))"
                               " FROM CE_MOVIM_ITEM WHERE COD_EMP = ? AND LANC = ? AND QTD > 0"
                               " GROUP BY TRIM(PRODUTO)"),
                {company, entry});
    SomaImpostoMedio soma;
    for (const QVariantList &item : items.rows)
        soma.add(item[0].toString(), item[1].toDouble(), item[2].toDouble(), item[3].toDouble(),
                 item[4].toDouble());
    atualizaMedias(db, company, soma);
    tx.commit();
}

void PRC_ERP_ATUALIZA_IMPOSTO_MEDIO_PRODUTO(db::Database &db, int PCOD_EMP,
                                            const QList<ItemImpostoMedio> &itens)
{
    const int company = requiredCompany(PCOD_EMP);
    db::Transaction tx(db);
    SomaImpostoMedio soma;
    for (const ItemImpostoMedio &i : itens)
        if (i.QTD > 0)
            soma.add(i.PRODUTO, i.QTD, i.BC_ICMS_ST, i.VR_ICMS_ST, i.VR_ICMS_ORIGINAL);
    atualizaMedias(db, company, soma);
    tx.commit();
}

db::RowSet FN_ERP_ESTOQUE_EMPENHO(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                  std::optional<int> PCOD_PROD)
{
    const int company = requiredCompany(PCOD_EMP);
    const int branch = PCOD_FIL;
    QString sql = QStringLiteral(
        "SELECT E.COD_EMP, E.COD_PROD, SUM(COALESCE(E.ESTOQUE, 0)), "
        "SUM(COALESCE(E.QTD_EMPENHO, 0)), MAX(P.DESCRICAO), MAX(P.UNID) FROM CE_ESTOQUEFILIAL E "
        "LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD "
        "WHERE E.COD_EMP = ?");
    QVariantList params{company};
    if (branch != 0) {
        sql += QStringLiteral(" AND E.COD_FIL = ?");
        params << branch;
    }
    if (PCOD_PROD) {
        sql += QStringLiteral(" AND E.COD_PROD = ?");
        params << *PCOD_PROD;
    }
    sql += QStringLiteral(" GROUP BY E.COD_EMP, E.COD_PROD ORDER BY E.COD_PROD");
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_EMP"),     QStringLiteral("COD_FIL"),
                    QStringLiteral("COD_PROD"),    QStringLiteral("ESTOQUE"),
                    QStringLiteral("QTD_EMPENHO"), QStringLiteral("ESTOQUE_REAL"),
                    QStringLiteral("DESCRICAO"),   QStringLiteral("UNID")};
    while (q.next()) {
        const double stock = ArredondaValor(q.value(2).toDouble(), 3);
        const double reserved = ArredondaValor(q.value(3).toDouble(), 3);
        rows.rows.append({q.value(0).toInt(), branch, q.value(1).toInt(), stock, reserved,
                          ArredondaValor(stock - reserved, 3), q.value(4).toString().left(60),
                          q.value(5).toString().left(5)});
    }
    return rows;
}

// Per branch (branch 0: every branch of the company), from VW_ERP_ESTOQUE_EMPENHO_FISCAL.
db::RowSet FN_ERP_ESTOQUE_EMPENHO_FISCAL(db::Database &db, int PCOD_EMP, int PCOD_FIL)
{
    const int company = requiredCompany(PCOD_EMP);
    const int branch = PCOD_FIL;
    QString sql = QStringLiteral("SELECT COD_EMP, COD_FIL, COD_PROD, EST_FISCAL, QTD_EMPENHO, "
                                 "ESTOQUE_REAL FROM VW_ERP_ESTOQUE_EMPENHO_FISCAL "
                                 "WHERE COD_EMP = ?");
    QVariantList params{company};
    if (branch != 0) {
        sql += QStringLiteral(" AND COD_FIL = ?");
        params << branch;
    }
    sql += QStringLiteral(" ORDER BY COD_FIL, COD_PROD");
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_EMP"),     QStringLiteral("COD_FIL"),
                    QStringLiteral("COD_PROD"),    QStringLiteral("ESTOQUE"),
                    QStringLiteral("QTD_EMPENHO"), QStringLiteral("ESTOQUE_REAL")};
    while (q.next())
        rows.rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                          ArredondaValor(q.value(3).toDouble(), 3),
                          ArredondaValor(q.value(4).toDouble(), 3),
                          ArredondaValor(q.value(5).toDouble(), 3)});
    return rows;
}

db::RowSet SP_ERP_CONS_ESTOQUE_VISFILIAL_USUARIO(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                                 std::optional<int> PCOD_USER, const QString &PFISC)
{
    const int company = requiredCompany(PCOD_EMP);
    const int product = stockedProduct(db, company, PCOD_PROD);
    const bool fiscal = PFISC.trimmed() == QLatin1String("S");
    QString sql =
        QStringLiteral("SELECT D.COD_DIV AS COD_FIL, '00' || CAST(D.COD_DIV AS VARCHAR(10)) || "
                       "'-' || COALESCE(D.RAZAO_SOCIAL, '') AS FILIAL, COALESCE(E.%1, 0) AS "
                       "ESTOQUE, COALESCE(E.QTD_EMPENHO, 0) AS QTD_EMPENHO FROM TDIVISAO D "
                       "LEFT JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = D.COD_EMP AND E.COD_FIL = "
                       "D.COD_DIV AND E.COD_PROD = ? WHERE D.COD_EMP = ?")
            .arg(fiscal ? QStringLiteral("EST_FISCAL") : QStringLiteral("ESTOQUE"));
    QVariantList params{product, company};
    if (PCOD_USER) {
        sql +=
            QStringLiteral(" AND EXISTS (SELECT 1 FROM TUSUARIOS_VISFILIAL V WHERE "
                           "V.COD_EMP = D.COD_EMP AND V.COD_USER = ? AND V.COD_DIV = D.COD_DIV)");
        params << *PCOD_USER;
    }
    sql += QStringLiteral(" ORDER BY D.COD_DIV");
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::stock
