#include "stock/movements_since_closing.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "stock/receipts_report.h"

#include <QSqlQuery>

#include <cmath>
#include <map>

namespace tarvo::stock {

namespace {

QDate monthOf(const QString &text)
{
    return QDate::fromString(QStringLiteral("01/") + text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

struct Movement {
    int seq = 0;
    QString unit;
    QDateTime when;
    double value = 0;
    double quantity = 0;
    QString history;
    QString user;
};

struct Selection {
    int company = 0;
    int branch = 0;
    int product = 0;
    std::vector<Movement> rows;
};

// The fiscal twin reads the fiscal quantity of each movement and the fiscal closing.
Selection select(db::Database &db, const SP_ERP_CONSMOVIM_ULTFECHTO_Args &args, bool fiscal = false)
{
    Selection s;
    s.company = args.PCOD_EMP;
    s.branch = args.PCOD_FIL;
    s.product = args.PCOD_PROD;
    const int kind = args.PTIPO;

    QDateTime from;
    QDateTime before;
    if (kind == 1) {
        from = QDateTime(receiptsPeriodDate(args.PDT_INI, QStringLiteral("PDT_INI")), QTime(0, 0));
        before = QDateTime(receiptsPeriodDate(args.PDT_FIM, QStringLiteral("PDT_FIM")).addDays(1),
                           QTime(0, 0));
    } else {
        const QDate today = db.serverDateTime().date();
        const std::optional<QString> closing =
            fiscal ? UltimoFechamentoEstoqueFiscal(db, s.company, s.branch, s.product, today)
                   : UltimoFechamentoEstoque(db, s.company, s.branch, s.product, today);
        if (closing) {
            const QDate first = monthOf(*closing).addMonths(1);
            from = QDateTime(first, QTime(0, 0));
            const QVariant balance =
                db.scalar((fiscal ? QStringLiteral("SELECT SALDO_QTD FROM NF_FECHTO_ESTOQUE")
                                  : QStringLiteral("SELECT SALDO_QTD FROM CE_FECHTO_ESTOQUE")) +
                              QStringLiteral(" WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"
                                             " AND MES_ANO = ?"),
                          {s.company, s.branch, s.product, *closing});
            Movement opening;
            opening.when = QDateTime(first.addDays(-1), QTime(0, 0));
            opening.quantity = balance.toDouble();
            opening.history = QStringLiteral("Saldo do fechamento ") + *closing;
            if (opening.quantity != 0)
                s.rows.push_back(opening);
        }
    }

    const QString quantity = fiscal ? QStringLiteral("QTD_FISCAL") : QStringLiteral("QTD_FISICO");
    // The product's rows by its key: the branch leads no index, so that no index of the branch's
    // dates reads all of the branch's movements since the closing instead.
    QString sql = QStringLiteral("SELECT SEQ_MOVIMENTO, UNID, DT_MOVIMENTO, ") + quantity +
                  QStringLiteral(", CUSTO_PRODUTO, HISTORICO, USUARIO FROM CE_MOVIMENTO_ESTOQUE"
                                 " WHERE COD_EMP = ? AND ") +
                  db::columnLeadingNoIndex(db, QStringLiteral("COD_FIL")) +
                  QStringLiteral(" = ? AND COD_PROD = ? AND ") + quantity + QStringLiteral(" <> 0");
    QVariantList values{s.company, s.branch, s.product};
    if (from.isValid()) {
        sql += QStringLiteral(" AND DT_MOVIMENTO >= ?");
        values << from;
    }
    if (before.isValid()) {
        sql += QStringLiteral(" AND DT_MOVIMENTO < ?");
        values << before;
    }
    sql += QStringLiteral(" ORDER BY DT_MOVIMENTO, SEQ_MOVIMENTO");
    QSqlQuery q = db.exec(sql, values);
    while (q.next()) {
        Movement m;
        m.seq = q.value(0).toInt();
        m.unit = q.value(1).toString().trimmed();
        m.when = db::toDateTime(q.value(2));
        m.quantity = ArredondaValor(q.value(3).toDouble(), 3);
        m.value = ArredondaValor(std::abs(m.quantity) * q.value(4).toDouble(), 2);
        m.history = q.value(5).toString().left(100);
        m.user = q.value(6).toString().left(30);
        s.rows.push_back(m);
    }
    return s;
}

QString direction(double quantity)
{
    return quantity < 0 ? QStringLiteral("S") : QStringLiteral("E");
}

SP_ERP_CONSMOVIM_ULTFECHTO_Result analytic(db::Database &db,
                                           const SP_ERP_CONSMOVIM_ULTFECHTO_Args &args, bool fiscal)
{
    const Selection s = select(db, args, fiscal);
    db::RowSet rows;
    rows.columns = {
        QStringLiteral("COD_EMP"),    QStringLiteral("COD_FIL"),   QStringLiteral("COD_PROD"),
        QStringLiteral("SEQ"),        QStringLiteral("UNID"),      QStringLiteral("DATA"),
        QStringLiteral("HORA"),       QStringLiteral("VLR_MOVIM"), QStringLiteral("QTD_MOVIM"),
        QStringLiteral("TIPO_MOVTO"), QStringLiteral("HISTORICO"), QStringLiteral("USUARIO")};
    for (const Movement &m : s.rows)
        rows.rows.append({s.company, s.branch, s.product, m.seq, m.unit, m.when.date(),
                          m.when.time().toString(QStringLiteral("hh:mm")), m.value, m.quantity,
                          direction(m.quantity), m.history, m.user});
    return {0, std::move(rows)};
}

SP_ERP_CONSMOVIM_ULTFECHTO_Result synthetic(db::Database &db,
                                            const SP_ERP_CONSMOVIM_ULTFECHTO_Args &args,
                                            bool fiscal)
{
    const Selection s = select(db, args, fiscal);
    // Day, then entries before exits.
    std::map<std::pair<QDate, QString>, double> sums;
    for (const Movement &m : s.rows)
        sums[{m.when.date(), direction(m.quantity)}] += m.quantity;
    db::RowSet rows;
    rows.columns = {QStringLiteral("DATA"), QStringLiteral("TIPO_MOVTO"),
                    QStringLiteral("QTD_MOVIM")};
    for (const auto &[key, quantity] : sums)
        rows.rows.append({key.first, key.second, ArredondaValor(quantity, 3)});
    return {0, std::move(rows)};
}

} // namespace

namespace {

std::optional<QString> latestClosing(db::Database &db, const QString &table, int company,
                                     int branch, int product, const QDate &beforeMonth)
{
    const QDate limit(beforeMonth.year(), beforeMonth.month(), 1);
    // The key is "MM/YYYY", which does not sort by date: the few months are compared here.
    QSqlQuery q = db.exec(QStringLiteral("SELECT MES_ANO FROM ") + table +
                              QStringLiteral(" WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"),
                          {company, branch, product});
    std::optional<QString> latest;
    QDate latestMonth;
    while (q.next()) {
        const QString key = q.value(0).toString().trimmed();
        const QDate month = monthOf(key);
        if (month.isValid() && month < limit && (!latestMonth.isValid() || month > latestMonth)) {
            latestMonth = month;
            latest = key;
        }
    }
    return latest;
}

} // namespace

std::optional<QString> UltimoFechamentoEstoque(db::Database &db, int company, int branch,
                                               int product, const QDate &beforeMonth)
{
    return latestClosing(db, QStringLiteral("CE_FECHTO_ESTOQUE"), company, branch, product,
                         beforeMonth);
}

std::optional<QString> UltimoFechamentoEstoqueFiscal(db::Database &db, int company, int branch,
                                                     int product, const QDate &beforeMonth)
{
    return latestClosing(db, QStringLiteral("NF_FECHTO_ESTOQUE"), company, branch, product,
                         beforeMonth);
}

SP_ERP_CONSMOVIM_ULTFECHTO_Result
SP_ERP_CONSMOVIM_ESTQ_ANALIT_ULTFECHTO(db::Database &db, const SP_ERP_CONSMOVIM_ULTFECHTO_Args &args)
{
    return analytic(db, args, false);
}

SP_ERP_CONSMOVIM_ULTFECHTO_Result
SP_ERP_CONSMOVIM_ESTQ_SINT_ULTFECHTO(db::Database &db, const SP_ERP_CONSMOVIM_ULTFECHTO_Args &args)
{
    return synthetic(db, args, false);
}

SP_ERP_CONSMOVIM_ULTFECHTO_Result
SP_ERP_CONSMOVIM_FISCAL_ANALIT_ULTFECHTO(db::Database &db,
                                         const SP_ERP_CONSMOVIM_ULTFECHTO_Args &args)
{
    return analytic(db, args, true);
}

SP_ERP_CONSMOVIM_ULTFECHTO_Result
SP_ERP_CONSMOVIM_FISCAL_SINT_ULTFECHTO(db::Database &db, const SP_ERP_CONSMOVIM_ULTFECHTO_Args &args)
{
    return synthetic(db, args, true);
}

} // namespace tarvo::stock
