#include "stock/sif_reports.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/report/band_report.h"
#include "stock/receipts_report.h"
#include "stock/routine_params.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <climits>
#include <map>
#include <tuple>
#include <vector>

namespace tarvo::stock {

namespace {

// --- Parameters.

// Two letters, or empty for every state ("XX" or blank).
QString stateParam(const QString &PUF)
{
    const QString value = PUF.trimmed().toUpper();
    if (value.isEmpty() || value == QLatin1String("XX"))
        return QString();
    static const QRegularExpression twoLetters(QStringLiteral("^[A-Z]{2}$"));
    if (!twoLetters.match(value).hasMatch())
        throw Error(QStringLiteral("Valor inválido em @PUF: \"%1\".").arg(value));
    return value;
}

// What the item of the grouped and synthetic layouts is.
enum class Item { Supplier, Product, Merchandise, Class };

Item itemOf(bool entries, int index)
{
    return static_cast<Item>(entries ? index : index + 1);
}

struct Filters {
    int company = 0;
    QList<int> branches; // empty: every branch
    QDate first, last;
    bool exitDate = false;
    QString state;
    int category = 0;
    int supplier = 0;
    bool returns = true;
    bool transfers = true;
    bool netWeight = true;
};

// The filters every routine takes; the entries' routines take the supplier too.
template <class Args> Filters readFilters(const Args &a)
{
    Filters f;
    f.company = OpcaoParametro(a.PCOD_EMP, QStringLiteral("PCOD_EMP"), 0, INT_MAX);
    f.branches = sifBranchList(a.PCOD_DIV);
    f.first = receiptsPeriodDate(a.PDATA_INI, QStringLiteral("PDATA_INI"));
    f.last = receiptsPeriodDate(a.PDATA_FIM, QStringLiteral("PDATA_FIM"));
    f.exitDate = OpcaoParametro(a.PTIPO_DATA, QStringLiteral("PTIPO_DATA"), 0, 1) == 1;
    f.state = stateParam(a.PUF);
    f.category = OpcaoParametro(a.PCLASSE_SIF, QStringLiteral("PCLASSE_SIF"), 0, INT_MAX);
    if constexpr (requires { a.PCOD_FORN; })
        f.supplier = OpcaoParametro(a.PCOD_FORN, QStringLiteral("PCOD_FORN"), 0, INT_MAX);
    f.returns = FlagParametro(a.PTIPODEV, QStringLiteral("PTIPODEV"));
    f.transfers = FlagParametro(a.PTIPOTRANS, QStringLiteral("PTIPOTRANS"));
    f.netWeight = OpcaoParametro(CodigoParametro(a.PCALQTD, QStringLiteral("PCALQTD")),
                                 QStringLiteral("PCALQTD"), 0, 1) == 0;
    return f;
}

// --- The counted lines.

struct Line {
    int partner = 0;
    // 'F' a supplier, 'C' a customer (returns): a code names a partner only with its kind.
    QString partnerKind;
    QString partnerName, partnerTradeName;
    QString state, stateName;
    QDate date;
    int category = 0;
    QString categoryName;
    int product = 0;
    QString productName;
    int group = 0;
    QString groupName;
    int productClass = 0;
    QString className;
    double quantity = 0;
};

// The operation of a CFOP by its last three digits: transfers between branches and returns.
bool isTransfer(int operation)
{
    return (operation >= 151 && operation <= 159) || operation == 408 || operation == 409 ||
           operation == 552 || operation == 557 || operation == 658 || operation == 659;
}

bool isReturn(int operation)
{
    return (operation >= 201 && operation <= 210) || (operation >= 410 && operation <= 413) ||
           operation == 553 || operation == 555 || operation == 556 ||
           (operation >= 660 && operation <= 662);
}

bool cfopCounts(const QString &cfop, const Filters &f)
{
    QString digits;
    for (const QChar c : cfop)
        if (c.isDigit())
            digits.append(c);
    const int operation = digits.mid(1, 3).toInt();
    if (!f.transfers && isTransfer(operation))
        return false;
    if (!f.returns && isReturn(operation))
        return false;
    return true;
}

QString inMarks(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The columns both sides read after their own, from the product on (see the queries).
const QString kProductColumns = QStringLiteral(
    " I.QTD, P.COD_PROD, P.DESCRICAO, P.PESO_LIQ, P.COD_CLASSE_SIF, S.DESCRICAO, P.GRUPO,"
    " G.DESCRICAO, P.CLASSE, C.DESCRICAO,");
// %1: the product code the item holds (Dialect::integerCode).
const QString kProductJoins = QStringLiteral(
    " INNER JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP AND P.COD_PROD = %1)"
    " LEFT JOIN CE_CLASSE_SIF S ON (S.COD_EMP = P.COD_EMP AND S.COD_CLASSE_SIF = P.COD_CLASSE_SIF)"
    " LEFT JOIN CE_GRUPOS G ON (G.COD_EMP = P.COD_EMP AND G.COD_GRUPO = P.GRUPO)"
    " LEFT JOIN CE_CLASSES C ON (C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE)");

// Appends the conditions shared by both sides; `branch` and `date` are the side's columns.
void commonConditions(const Filters &f, const QString &branch, const QString &date, QString &sql,
                      QVariantList &values)
{
    if (!f.branches.isEmpty()) {
        sql +=
            QStringLiteral(" AND ") + branch + QStringLiteral(" IN ") + inMarks(f.branches.size());
        for (int b : f.branches)
            values << b;
    }
    sql += QStringLiteral(" AND ") + date + QStringLiteral(" >= ? AND ") + date +
           QStringLiteral(" < ?");
    values << f.first << f.last.addDays(1);
    if (f.category > 0) {
        sql += QStringLiteral(" AND P.COD_CLASSE_SIF = ?");
        values << f.category;
    } else {
        sql += QStringLiteral(" AND P.COD_CLASSE_SIF > 0");
    }
    if (!f.state.isEmpty()) {
        sql += QStringLiteral(" AND CI.UF = ?");
        values << f.state;
    }
}

// Reads the side's lines whole (a streaming result would be cut short by the next statement).
std::vector<Line> readLines(db::Database &db, const QString &sql, const QVariantList &values,
                            const Filters &f, int dateColumn)
{
    QSqlQuery q = db.exec(sql, values);
    std::vector<Line> lines;
    while (q.next()) {
        if (!cfopCounts(q.value(0).toString(), f))
            continue;
        Line l;
        l.date = db::toDate(q.value(dateColumn));
        const double quantity = q.value(4).toDouble();
        l.product = q.value(5).toInt();
        l.productName = q.value(6).toString();
        l.quantity = ArredondaValor(f.netWeight ? quantity * q.value(7).toDouble() : quantity, 3);
        l.category = q.value(8).toInt();
        l.categoryName = q.value(9).toString();
        l.group = q.value(10).toInt();
        l.groupName = q.value(11).toString();
        l.productClass = q.value(12).toInt();
        l.className = q.value(13).toString();
        l.partnerKind = q.value(3).toString().trimmed();
        l.partner = q.value(14).toInt();
        l.partnerName = q.value(15).toString();
        l.partnerTradeName = q.value(16).toString();
        l.state = q.value(17).toString().trimmed();
        l.stateName = q.value(18).toString();
        lines.push_back(l);
    }
    return lines;
}

std::vector<Line> entryLines(db::Database &db, const Filters &f)
{
    // Columns 0-3: CFOP, issue date, exit date, partner kind; then the product's; then the
    // partner, by its code's index, the company an expression on both sides: never analysed, the
    // registers' indexes led by the company tie with their keys and the shallowest was read for
    // each item; with the entry's side plain the bound company reached the partner as a filter
    // of its own, which analysed is costed at a row in 200 (the register walked for each item).
    QString sql =
        QStringLiteral("SELECT M.CFOP, M.DT_EMISSAO, M.DT_SAIDA, M.FLAG,") + kProductColumns +
        QStringLiteral(
            " M.COD_FORN, COALESCE(F.RAZAO_SOCIAL, K.RAZAO_SOCIAL),"
            " COALESCE(F.FANTASIA, K.NOME_FANTASIA), CI.UF, E.DESCRICAO"
            " FROM CE_MOVIM M"
            " INNER JOIN CE_MOVIM_ITEM I ON (I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC)") +
        kProductJoins.arg(db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)"))) +
        QStringLiteral(" LEFT JOIN TFORNECEDOR F ON (M.FLAG = 'F' AND %1 = %3"
                       " AND F.COD_FORN = M.COD_FORN)"
                       " LEFT JOIN TCLIENTES K ON (M.FLAG = 'C' AND %2 = %3"
                       " AND K.COD_CLI = M.COD_FORN)"
                       " LEFT JOIN TCIDADES CI ON (CI.COD_EMP = M.COD_EMP"
                       " AND CI.COD_CID = COALESCE(F.CIDADE, K.CIDADE))"
                       " LEFT JOIN T_ESTADOS E ON (E.SIGLA = CI.UF)"
                       " WHERE M.COD_EMP = ? AND SUBSTR(M.CFOP, 1, 1) IN ('1', '2', '3')")
            .arg(db::columnLeadingNoIndex(db, QStringLiteral("F.COD_EMP")),
                 db::customerCompany(db, QStringLiteral("K")),
                 db::columnLeadingNoIndex(db, QStringLiteral("M.COD_EMP")));
    QVariantList values{f.company};
    commonConditions(f, QStringLiteral("M.COD_DIV"),
                     f.exitDate ? QStringLiteral("M.DT_SAIDA") : QStringLiteral("M.DT_EMISSAO"),
                     sql, values);
    if (f.supplier > 0) {
        sql += QStringLiteral(" AND M.FLAG = 'F' AND M.COD_FORN = ?");
        values << f.supplier;
    }
    return readLines(db, sql, values, f, f.exitDate ? 2 : 1);
}

// The customer as the entries read their partners (entryLines): by its code's index.
std::vector<Line> exitLines(db::Database &db, const Filters &f)
{
    QString sql =
        QStringLiteral("SELECT N.CFOP, N.DT_EMISSAO, N.DT_SAIDA, 'C',") + kProductColumns +
        QStringLiteral(
            " N.COD_CLI, K.RAZAO_SOCIAL, K.NOME_FANTASIA, CI.UF, E.DESCRICAO"
            " FROM NF_LANC N"
            " INNER JOIN NF_LANC_ITEM I ON (I.COD_EMP = N.COD_EMP AND I.COD_DIV = N.COD_DIV"
            " AND I.COD_LANC = N.COD_LANC)") +
        kProductJoins.arg(db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)"))) +
        QStringLiteral(
            " LEFT JOIN TCLIENTES K ON (%1 = %2 AND K.COD_CLI = N.COD_CLI)"
            " LEFT JOIN TCIDADES CI ON (CI.COD_EMP = N.COD_EMP AND CI.COD_CID = K.CIDADE)"
            " LEFT JOIN T_ESTADOS E ON (E.SIGLA = CI.UF)"
            " WHERE N.COD_EMP = ? AND SUBSTR(N.CFOP, 1, 1) IN ('5', '6', '7')"
            " AND N.DT_CANC IS NULL")
            .arg(db::customerCompany(db, QStringLiteral("K")),
                 db::columnLeadingNoIndex(db, QStringLiteral("N.COD_EMP")));
    QVariantList values{f.company};
    commonConditions(f, QStringLiteral("N.COD_DIV"),
                     f.exitDate ? QStringLiteral("N.DT_SAIDA") : QStringLiteral("N.DT_EMISSAO"),
                     sql, values);
    return readLines(db, sql, values, f, f.exitDate ? 2 : 1);
}

// The partner's kind when the item is the partner, so that supplier 12 and customer 12 stay
// apart; empty otherwise.
QString itemKind(const Line &l, Item item)
{
    return item == Item::Supplier ? l.partnerKind : QString();
}

std::pair<int, QString> itemCode(const Line &l, Item item)
{
    switch (item) {
    case Item::Supplier:
        return {l.partner, l.partnerName};
    case Item::Product:
        return {l.product, l.productName};
    case Item::Merchandise:
        return {l.group, l.groupName};
    case Item::Class:
        return {l.productClass, l.className};
    }
    return {0, QString()};
}

// --- The rows of each layout, summed and in the order of the layout's groups.

db::RowSet bySupplier(const std::vector<Line> &lines)
{
    std::map<std::tuple<int, QString, QDate, int>, std::pair<const Line *, double>> sums;
    for (const Line &l : lines) {
        auto &entry = sums[{l.partner, l.partnerKind, l.date, l.category}];
        entry.first = &l;
        entry.second += l.quantity;
    }
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_FORN"),      QStringLiteral("RAZAO_SOCIAL"),
                    QStringLiteral("FANTASIA"),      QStringLiteral("DATA"),
                    QStringLiteral("DESCRICAO"),     QStringLiteral("QTD"),
                    QStringLiteral("COD_CLASSE_SIF")};
    for (const auto &[key, value] : sums) {
        const Line &l = *value.first;
        rows.rows.append({l.partner, l.partnerName, l.partnerTradeName, l.date, l.categoryName,
                          ArredondaValor(value.second, 3), l.category});
    }
    return rows;
}

db::RowSet byCategory(const std::vector<Line> &lines, bool exits)
{
    std::map<std::tuple<QString, int>, std::pair<const Line *, double>> sums;
    for (const Line &l : lines) {
        auto &entry = sums[{l.state, l.category}];
        entry.first = &l;
        entry.second += l.quantity;
    }
    db::RowSet rows;
    if (exits)
        rows.columns = {QStringLiteral("DESCRICAO"), QStringLiteral("QTD"), QStringLiteral("UF"),
                        QStringLiteral("ESTADO"), QStringLiteral("COD_CLASSE_SIF")};
    else
        rows.columns = {QStringLiteral("UF"), QStringLiteral("ESTADO"),
                        QStringLiteral("COD_CLASSE_SIF"), QStringLiteral("DESCRICAO"),
                        QStringLiteral("QTD")};
    for (const auto &[key, value] : sums) {
        const Line &l = *value.first;
        const double q = ArredondaValor(value.second, 3);
        if (exits)
            rows.rows.append({l.categoryName, q, l.state, l.stateName, l.category});
        else
            rows.rows.append({l.state, l.stateName, l.category, l.categoryName, q});
    }
    return rows;
}

db::RowSet grouped(const std::vector<Line> &lines, Item item, int order)
{
    struct Sum {
        const Line *line = nullptr;
        QString itemName;
        double quantity = 0;
    };
    // Category, then item and state (order 1) or state and item (order 2).
    std::map<std::tuple<int, int, QString, QString, int, QString>, Sum> sums;
    for (const Line &l : lines) {
        const auto [code, name] = itemCode(l, item);
        const QString kind = itemKind(l, item);
        Sum &s = order == 1 ? sums[{l.category, code, kind, l.state, 0, QString()}]
                            : sums[{l.category, 0, QString(), l.state, code, kind}];
        s.line = &l;
        s.itemName = name;
        s.quantity += l.quantity;
    }
    db::RowSet rows;
    rows.columns = {QStringLiteral("UF"),
                    QStringLiteral("ESTADO"),
                    QStringLiteral("COD_CLASSE_SIF"),
                    QStringLiteral("DESCRICAO_SIF"),
                    QStringLiteral("QTD"),
                    QStringLiteral("CODIGO"),
                    QStringLiteral("DESCRICAO")};
    for (const auto &[key, s] : sums) {
        const int code = order == 1 ? std::get<1>(key) : std::get<4>(key);
        rows.rows.append({s.line->state, s.line->stateName, s.line->category, s.line->categoryName,
                          ArredondaValor(s.quantity, 3), code, s.itemName});
    }
    return rows;
}

db::RowSet synthetic(const std::vector<Line> &lines, Item item)
{
    std::map<std::pair<int, QString>, std::pair<QString, double>> sums;
    for (const Line &l : lines) {
        const auto [code, name] = itemCode(l, item);
        auto &entry = sums[{code, itemKind(l, item)}];
        entry.first = name;
        entry.second += l.quantity;
    }
    db::RowSet rows;
    rows.columns = {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTD")};
    for (const auto &[key, value] : sums)
        rows.rows.append({key.first, value.first, ArredondaValor(value.second, 3)});
    return rows;
}

} // namespace

QList<int> sifBranchList(const QString &text)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression list(QStringLiteral("^\\(\\s*\\d+(\\s*,\\s*\\d+)*\\s*\\)$"));
    if (!list.match(trimmed).hasMatch())
        throw Error(QStringLiteral("Lista de filiais inválida: \"%1\".").arg(text));
    QList<int> branches;
    for (const QString &part : trimmed.mid(1, trimmed.size() - 2).split(QLatin1Char(','))) {
        bool ok = false;
        const int code = part.trimmed().toInt(&ok);
        if (!ok)
            throw Error(QStringLiteral("Lista de filiais inválida: \"%1\".").arg(text));
        if (code == 0)
            return {};
        if (!branches.contains(code))
            branches << code;
    }
    return branches;
}

db::RowSet
PRC_ERP_CONTROLE_SIF_PRODUTO_ENTRADAS(db::Database &db,
                                      const PRC_ERP_CONTROLE_SIF_PRODUTO_ENTRADAS_Args &args)
{
    return bySupplier(entryLines(db, readFilters(args)));
}

db::RowSet PRC_ERP_CONTROLE_SIF_ENTRADAS(db::Database &db,
                                         const PRC_ERP_CONTROLE_SIF_ENTRADAS_Args &args)
{
    return byCategory(entryLines(db, readFilters(args)), false);
}

db::RowSet PRC_ERP_CONTROLE_SIF_ENTRADAS_AGRUP(db::Database &db,
                                               const PRC_ERP_CONTROLE_SIF_ENTRADAS_AGRUP_Args &args)
{
    const Filters f = readFilters(args);
    const int order = OpcaoParametro(args.PTIPO_ORDEM, QStringLiteral("PTIPO_ORDEM"), 1, 2);
    const Item item =
        itemOf(true, OpcaoParametro(args.PTIPO_EXIB, QStringLiteral("PTIPO_EXIB"), 0, 3));
    return grouped(entryLines(db, f), item, order);
}

db::RowSet
PRC_ERP_CONTROLE_SIF_ENTRADAS_SINTETICO(db::Database &db,
                                        const PRC_ERP_CONTROLE_SIF_ENTRADAS_SINTETICO_Args &args)
{
    const Filters f = readFilters(args);
    const Item item = itemOf(true, OpcaoParametro(args.PTIPO, QStringLiteral("PTIPO"), 0, 3));
    return synthetic(entryLines(db, f), item);
}

db::RowSet PRC_ERP_CONTROLE_SIF_PRODUTO_SAIDAS(db::Database &db,
                                               const PRC_ERP_CONTROLE_SIF_PRODUTO_SAIDAS_Args &args)
{
    return byCategory(exitLines(db, readFilters(args)), true);
}

db::RowSet
PRC_ERP_CONTROLE_SIF_SAIDAS_AGRUP_PROD(db::Database &db,
                                       const PRC_ERP_CONTROLE_SIF_SAIDAS_AGRUP_PROD_Args &args)
{
    const Filters f = readFilters(args);
    const int order = OpcaoParametro(args.PTIPO_ORDEM, QStringLiteral("PTIPO_ORDEM"), 1, 2);
    const Item item =
        itemOf(false, OpcaoParametro(args.PTIPO_EXIB, QStringLiteral("PTIPO_EXIB"), 0, 2));
    return grouped(exitLines(db, f), item, order);
}

db::RowSet
PRC_ERP_CONTROLE_SIF_SAIDAS_SINTETICO(db::Database &db,
                                      const PRC_ERP_CONTROLE_SIF_SAIDAS_SINTETICO_Args &args)
{
    const Filters f = readFilters(args);
    const Item item = itemOf(false, OpcaoParametro(args.PTIPO, QStringLiteral("PTIPO"), 0, 2));
    return synthetic(exitLines(db, f), item);
}

db::RowSet ConsultaControleSIF(db::Database &db, RotinaSIF rotina, const ParametrosControleSIF &p)
{
    switch (rotina) {
    case RotinaSIF::ProdutoEntradas:
        return PRC_ERP_CONTROLE_SIF_PRODUTO_ENTRADAS(db, {.PCOD_EMP = p.PCOD_EMP,
                                                          .PCOD_DIV = p.PCOD_DIV,
                                                          .PDATA_INI = p.PDATA_INI,
                                                          .PDATA_FIM = p.PDATA_FIM,
                                                          .PCOD_FORN = p.PCOD_FORN,
                                                          .PCLASSE_SIF = p.PCLASSE_SIF,
                                                          .PUF = p.PUF,
                                                          .PTIPO_DATA = p.PTIPO_DATA,
                                                          .PTIPODEV = p.PTIPODEV,
                                                          .PTIPOTRANS = p.PTIPOTRANS,
                                                          .PCALQTD = p.PCALQTD});
    case RotinaSIF::Entradas:
        return PRC_ERP_CONTROLE_SIF_ENTRADAS(db, {.PCOD_EMP = p.PCOD_EMP,
                                                  .PCOD_DIV = p.PCOD_DIV,
                                                  .PDATA_INI = p.PDATA_INI,
                                                  .PDATA_FIM = p.PDATA_FIM,
                                                  .PCOD_FORN = p.PCOD_FORN,
                                                  .PUF = p.PUF,
                                                  .PCLASSE_SIF = p.PCLASSE_SIF,
                                                  .PTIPO_DATA = p.PTIPO_DATA,
                                                  .PTIPODEV = p.PTIPODEV,
                                                  .PTIPOTRANS = p.PTIPOTRANS,
                                                  .PCALQTD = p.PCALQTD});
    case RotinaSIF::EntradasAgrup:
        return PRC_ERP_CONTROLE_SIF_ENTRADAS_AGRUP(db, {.PCOD_EMP = p.PCOD_EMP,
                                                        .PCOD_DIV = p.PCOD_DIV,
                                                        .PDATA_INI = p.PDATA_INI,
                                                        .PDATA_FIM = p.PDATA_FIM,
                                                        .PCOD_FORN = p.PCOD_FORN,
                                                        .PCLASSE_SIF = p.PCLASSE_SIF,
                                                        .PUF = p.PUF,
                                                        .PTIPO_ORDEM = p.PTIPO_ORDEM,
                                                        .PTIPO_EXIB = p.PTIPO_EXIB,
                                                        .PTIPO_DATA = p.PTIPO_DATA,
                                                        .PTIPODEV = p.PTIPODEV,
                                                        .PTIPOTRANS = p.PTIPOTRANS,
                                                        .PCALQTD = p.PCALQTD});
    case RotinaSIF::EntradasSintetico:
        return PRC_ERP_CONTROLE_SIF_ENTRADAS_SINTETICO(db, {.PCOD_EMP = p.PCOD_EMP,
                                                            .PCOD_DIV = p.PCOD_DIV,
                                                            .PDATA_INI = p.PDATA_INI,
                                                            .PDATA_FIM = p.PDATA_FIM,
                                                            .PCOD_FORN = p.PCOD_FORN,
                                                            .PUF = p.PUF,
                                                            .PCLASSE_SIF = p.PCLASSE_SIF,
                                                            .PTIPO = p.PTIPO,
                                                            .PTIPO_DATA = p.PTIPO_DATA,
                                                            .PTIPODEV = p.PTIPODEV,
                                                            .PTIPOTRANS = p.PTIPOTRANS,
                                                            .PCALQTD = p.PCALQTD});
    case RotinaSIF::ProdutoSaidas:
        return PRC_ERP_CONTROLE_SIF_PRODUTO_SAIDAS(db, {.PCOD_EMP = p.PCOD_EMP,
                                                        .PCOD_DIV = p.PCOD_DIV,
                                                        .PDATA_INI = p.PDATA_INI,
                                                        .PDATA_FIM = p.PDATA_FIM,
                                                        .PUF = p.PUF,
                                                        .PCLASSE_SIF = p.PCLASSE_SIF,
                                                        .PTIPO_DATA = p.PTIPO_DATA,
                                                        .PTIPODEV = p.PTIPODEV,
                                                        .PTIPOTRANS = p.PTIPOTRANS,
                                                        .PCALQTD = p.PCALQTD});
    case RotinaSIF::SaidasAgrupProd:
        return PRC_ERP_CONTROLE_SIF_SAIDAS_AGRUP_PROD(db, {.PCOD_EMP = p.PCOD_EMP,
                                                           .PCOD_DIV = p.PCOD_DIV,
                                                           .PDATA_INI = p.PDATA_INI,
                                                           .PDATA_FIM = p.PDATA_FIM,
                                                           .PUF = p.PUF,
                                                           .PCLASSE_SIF = p.PCLASSE_SIF,
                                                           .PTIPO_ORDEM = p.PTIPO_ORDEM,
                                                           .PTIPO_EXIB = p.PTIPO_EXIB,
                                                           .PTIPO_DATA = p.PTIPO_DATA,
                                                           .PTIPODEV = p.PTIPODEV,
                                                           .PTIPOTRANS = p.PTIPOTRANS,
                                                           .PCALQTD = p.PCALQTD});
    case RotinaSIF::SaidasSintetico:
        return PRC_ERP_CONTROLE_SIF_SAIDAS_SINTETICO(db, {.PCOD_EMP = p.PCOD_EMP,
                                                          .PCOD_DIV = p.PCOD_DIV,
                                                          .PDATA_INI = p.PDATA_INI,
                                                          .PDATA_FIM = p.PDATA_FIM,
                                                          .PUF = p.PUF,
                                                          .PCLASSE_SIF = p.PCLASSE_SIF,
                                                          .PTIPO = p.PTIPO,
                                                          .PTIPO_DATA = p.PTIPO_DATA,
                                                          .PTIPODEV = p.PTIPODEV,
                                                          .PTIPOTRANS = p.PTIPOTRANS,
                                                          .PCALQTD = p.PCALQTD});
    }
    throw Error(QStringLiteral("Rotina de controle SIF inválida."));
}

// --- The window's choice.

QString PalavraFiltroSIF(bool entradas, int filtroEmissao)
{
    static const QStringList words{QStringLiteral("Fornecedor"), QStringLiteral("Produto"),
                                   QStringLiteral("Mercadoria"), QStringLiteral("Classe")};
    return words.value(entradas ? filtroEmissao : filtroEmissao + 1);
}

QStringList AgrupamentosSIF(bool entradas, int filtroEmissao)
{
    if (entradas && filtroEmissao == 0)
        return {QStringLiteral("Fornecedor"), QStringLiteral("Sintético")};
    const QString word = PalavraFiltroSIF(entradas, filtroEmissao);
    return {QStringLiteral("Classificação SIF"), word + QStringLiteral(" - UF"),
            QStringLiteral("UF - ") + word, QStringLiteral("Sintético")};
}

SifChoice EscolheLayoutSIF(bool entradas, int filtroEmissao, int agrupamento)
{
    const int filters = entradas ? 4 : 3;
    if (filtroEmissao < 0 || filtroEmissao >= filters || agrupamento < 0 ||
        agrupamento >= AgrupamentosSIF(entradas, filtroEmissao).size())
        throw Error(QStringLiteral("Agrupamento inválido."));
    SifChoice c;
    if (entradas && filtroEmissao == 0) {
        if (agrupamento == 0) {
            c.layout = SifLayout::PorFornecedor;
            c.rotina = RotinaSIF::ProdutoEntradas;
        } else {
            c.layout = SifLayout::Sintetico;
            c.rotina = RotinaSIF::EntradasSintetico;
            c.tipoExib = filtroEmissao;
        }
        return c;
    }
    switch (agrupamento) {
    case 0:
        c.layout = SifLayout::PorCategoria;
        c.rotina = entradas ? RotinaSIF::Entradas : RotinaSIF::ProdutoSaidas;
        break;
    case 1:
    case 2:
        c.layout = agrupamento == 1 ? SifLayout::ItemUF : SifLayout::UFItem;
        c.rotina = entradas ? RotinaSIF::EntradasAgrup : RotinaSIF::SaidasAgrupProd;
        c.tipoOrdem = agrupamento;
        c.tipoExib = filtroEmissao;
        break;
    default:
        c.layout = SifLayout::Sintetico;
        c.rotina = entradas ? RotinaSIF::EntradasSintetico : RotinaSIF::SaidasSintetico;
        c.tipoExib = filtroEmissao;
        break;
    }
    return c;
}

// --- Layouts.

namespace {

using report::Align;
using report::Font;

const QString kMaskQtd = QStringLiteral("#,0.000;-#,0.000");

Font courier(bool bold = false)
{
    Font f;
    f.family = QStringLiteral("Courier New");
    f.pointSize = 8.0;
    f.bold = bold;
    return f;
}

QString dmy(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString codeDash(const QVariant &code, const QVariant &text)
{
    return code.toString() + QLatin1Char('-') + text.toString().trimmed();
}

// The common header line and the title; returns the next free y.
double commonHeader(report::Band &header, const SifReportLabels &labels)
{
    header.text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), courier(true))
        .text(110, 0,
              QStringLiteral("Emissão : ") +
                  labels.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
              courier())
        .pageNumber(160, 4, 30, QStringLiteral("Página : %1"), Align::Right, courier())
        .text(0, 5, labels.titulo, courier(true), Align::Center, 190);
    return 11;
}

// One caption and its value.
void labelPair(report::Band &band, double x, double y, const QString &caption, const QString &value,
               double valueX)
{
    band.text(x, y, caption, courier(true)).text(valueX, y, value, courier());
}

QString periodText(const SifReportLabels &labels)
{
    return dmy(labels.de) + QStringLiteral(" à ") + dmy(labels.ate);
}

// Branch, category, state, period and (entries) supplier; returns the next free y.
double filterLines(report::Band &header, double y, const SifReportLabels &labels,
                   const QString &categoryCaption, const QString &supplierCaption)
{
    labelPair(header, 0, y, QStringLiteral("Filial        :"), labels.filial, 34);
    labelPair(header, 110, y, QStringLiteral("Período :"), periodText(labels), 132);
    y += 4;
    labelPair(header, 0, y, categoryCaption, labels.categoria, 34);
    labelPair(header, 110, y, QStringLiteral("UF :"), labels.uf, 132);
    y += 4;
    if (labels.comFornecedor) {
        labelPair(header, 0, y, supplierCaption, labels.fornecedor, 34);
        y += 4;
    }
    return y;
}

report::Document runOver(const report::BandReport &r, const db::RowSet &rows)
{
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        const QVariant date = row.value(QStringLiteral("DATA"));
        if (!date.isNull())
            row.insert(QStringLiteral("DATA_TXT"), dmy(db::toDate(date)));
        row.insert(QStringLiteral("FORNECEDOR_TXT"),
                   codeDash(row.value(QStringLiteral("COD_FORN")),
                            row.value(QStringLiteral("RAZAO_SOCIAL"))));
        row.insert(QStringLiteral("CLASSE_TXT"),
                   codeDash(row.value(QStringLiteral("COD_CLASSE_SIF")),
                            row.value(QStringLiteral("DESCRICAO"))));
        row.insert(QStringLiteral("CATEGORIA_TXT"),
                   codeDash(row.value(QStringLiteral("COD_CLASSE_SIF")),
                            row.value(QStringLiteral("DESCRICAO_SIF"))));
        row.insert(QStringLiteral("ESTADO_TXT"),
                   codeDash(row.value(QStringLiteral("UF")), row.value(QStringLiteral("ESTADO"))));
        row.insert(QStringLiteral("ITEM_TXT"), codeDash(row.value(QStringLiteral("CODIGO")),
                                                        row.value(QStringLiteral("DESCRICAO"))));
        run.addRow(row);
    }
    return run.finish();
}

report::Document bySupplierLayout(const db::RowSet &rows, const SifReportLabels &labels)
{
    report::BandReport r(report::PageSetup::a4());
    report::Band &header = r.pageHeader();
    double y = commonHeader(header, labels);
    labelPair(header, 0, y, QStringLiteral("Filial        :"), labels.filial, 34);
    labelPair(header, 110, y, QStringLiteral("Período :"), periodText(labels), 132);
    labelPair(header, 0, y + 4, QStringLiteral("Classificação :"), labels.categoria, 34);
    labelPair(header, 110, y + 4, QStringLiteral("UF :"), labels.uf, 132);
    y += 9;
    header.line(0, y, 190, y)
        .text(0, y + 1, QStringLiteral("Data Entrada"), courier(true))
        .text(30, y + 1, QStringLiteral("Classe SIF"), courier(true))
        .text(150, y + 1, QStringLiteral("Quantidade"), courier(true), Align::Right, 40)
        .line(0, y + 5, 190, y + 5)
        .height(y + 6);

    r.setGroup(QStringLiteral("COD_FORN")).keepTogether = true;
    r.groupHeader()
        .height(5)
        .text(0, 0.5, QStringLiteral("Fornecedor:"), courier(true))
        .field(24, 0.5, 160, QStringLiteral("FORNECEDOR_TXT"), QString(), Align::Left,
               courier(true));
    r.detail()
        .height(4)
        .field(0, 0, 28, QStringLiteral("DATA_TXT"), QString(), Align::Left, courier())
        .field(30, 0, 110, QStringLiteral("CLASSE_TXT"), QString(), Align::Left, courier())
        .field(150, 0, 40, QStringLiteral("QTD"), kMaskQtd, Align::Right, courier());
    r.groupFooter()
        .height(6)
        .line(120, 0.5, 190, 0.5)
        .text(110, 1.5, QStringLiteral("Total Fornecedor:"), courier(true))
        .sum(150, 1.5, 40, QStringLiteral("QTD"), kMaskQtd, courier(true));
    r.pageFooter()
        .height(6)
        .line(0, 0.5, 190, 0.5)
        .text(110, 1.5, QStringLiteral("Total Geral:"), courier(true))
        .sum(150, 1.5, 40, QStringLiteral("QTD"), kMaskQtd, courier(true),
             report::TextSource::ReportSum);
    return runOver(r, rows);
}

report::Document byCategoryLayout(const db::RowSet &rows, const SifReportLabels &labels)
{
    report::BandReport r(report::PageSetup::a4());
    report::Band &header = r.pageHeader();
    double y = commonHeader(header, labels);
    y = filterLines(header, y, labels, QStringLiteral("Categoria :"),
                    QStringLiteral("Fornecedor:"));
    header.line(0, y, 190, y).height(y + 1);

    report::Grouping &state = r.setGroup(QStringLiteral("UF"));
    state.newPagePerGroup = true;
    r.groupHeader()
        .height(11)
        .text(0, 0.5, QStringLiteral("Estado:"), courier(true))
        .field(18, 0.5, 150, QStringLiteral("ESTADO_TXT"), QString(), Align::Left, courier(true))
        .text(0, 5.5, labels.categoriaCaption, courier(true))
        .text(150, 5.5, QStringLiteral("Quantidade"), courier(true), Align::Right, 40)
        .line(0, 10, 190, 10);
    r.detail()
        .height(4)
        .field(0, 0, 140, QStringLiteral("CLASSE_TXT"), QString(), Align::Left, courier())
        .field(150, 0, 40, QStringLiteral("QTD"), kMaskQtd, Align::Right, courier());
    r.groupFooter()
        .height(6)
        .line(120, 0.5, 190, 0.5)
        .text(110, 1.5, QStringLiteral("Total UF:"), courier(true))
        .sum(150, 1.5, 40, QStringLiteral("QTD"), kMaskQtd, courier(true));
    r.summary()
        .height(6)
        .line(0, 0.5, 190, 0.5)
        .text(110, 1.5, QStringLiteral("Total Geral:"), courier(true))
        .sum(150, 1.5, 40, QStringLiteral("QTD"), kMaskQtd, courier(true));
    return runOver(r, rows);
}

report::Document itemStateLayout(const db::RowSet &rows, const SifReportLabels &labels,
                                 bool itemFirst)
{
    report::BandReport r(report::PageSetup::a4());
    report::Band &header = r.pageHeader();
    double y = commonHeader(header, labels);
    y = filterLines(header, y, labels, QStringLiteral("Categoria :"),
                    QStringLiteral("Fornecedor:"));
    header.line(0, y, 190, y).height(y + 1);

    r.setGroup(QStringLiteral("COD_CLASSE_SIF")).keepTogether = true;
    r.groupHeader()
        .height(6)
        .text(0, 1, labels.categoriaCaption + QLatin1Char(':'), courier(true))
        .field(32, 1, 150, QStringLiteral("CATEGORIA_TXT"), QString(), Align::Left, courier(true));
    report::GroupLevel &inner =
        r.addGroup(itemFirst ? QStringLiteral("CODIGO") : QStringLiteral("UF"));
    inner.grouping.keepTogether = true;
    const QString lineField = itemFirst ? QStringLiteral("ESTADO_TXT") : QStringLiteral("ITEM_TXT");
    if (itemFirst)
        inner.header.height(10)
            .text(5, 0.5, labels.palavra, courier(true))
            .field(32, 0.5, 150, QStringLiteral("ITEM_TXT"), QString(), Align::Left, courier())
            .text(10, 5, QStringLiteral("Estado"), courier(true))
            .text(150, 5, QStringLiteral("Quantidade"), courier(true), Align::Right, 40)
            .line(10, 9.5, 190, 9.5);
    else
        inner.header.height(10)
            .field(5, 0.5, 150, QStringLiteral("ESTADO_TXT"), QString(), Align::Left, courier())
            .text(10, 5, labels.palavra, courier(true))
            .text(150, 5, QStringLiteral("Quantidade"), courier(true), Align::Right, 40)
            .line(10, 9.5, 190, 9.5);
    inner.footer.height(6)
        .line(120, 0.5, 190, 0.5)
        .text(110, 1.5, QStringLiteral("Total:"), courier(true))
        .sum(150, 1.5, 40, QStringLiteral("QTD"), kMaskQtd, courier(true));
    r.detail()
        .height(4)
        .field(10, 0, 130, lineField, QString(), Align::Left, courier())
        .field(150, 0, 40, QStringLiteral("QTD"), kMaskQtd, Align::Right, courier());
    return runOver(r, rows);
}

report::Document syntheticLayout(const db::RowSet &rows, const SifReportLabels &labels)
{
    report::BandReport r(report::PageSetup::a4());
    report::Band &header = r.pageHeader();
    double y = commonHeader(header, labels);
    y = filterLines(header, y, labels,
                    labels.saidas ? QStringLiteral("Categoria :")
                                  : QStringLiteral("Classificação :"),
                    QStringLiteral("Fornecedor    :"));
    header.line(0, y, 190, y)
        .text(0, y + 1, QStringLiteral("Código"), courier(true))
        .text(25, y + 1, labels.palavra, courier(true))
        .text(150, y + 1, QStringLiteral("Quantidade"), courier(true), Align::Right, 40)
        .line(0, y + 5, 190, y + 5)
        .height(y + 6);
    r.detail()
        .height(4)
        .field(0, 0, 22, QStringLiteral("CODIGO"), QString(), Align::Left, courier())
        .field(25, 0, 120, QStringLiteral("DESCRICAO"), QString(), Align::Left, courier())
        .field(150, 0, 40, QStringLiteral("QTD"), kMaskQtd, Align::Right, courier());
    report::Band &total = labels.totalNoRodape ? r.pageFooter() : r.summary();
    total.height(6)
        .line(0, 0.5, 190, 0.5)
        .text(110, 1.5, QStringLiteral("Total Geral:"), courier(true))
        .sum(150, 1.5, 40, QStringLiteral("QTD"), kMaskQtd, courier(true),
             labels.totalNoRodape ? report::TextSource::ReportSum : report::TextSource::Sum);
    return runOver(r, rows);
}

} // namespace

report::Document ImprimeControleSIF(SifLayout layout, const db::RowSet &rows,
                                    const SifReportLabels &labels)
{
    switch (layout) {
    case SifLayout::PorFornecedor:
        return bySupplierLayout(rows, labels);
    case SifLayout::PorCategoria:
        return byCategoryLayout(rows, labels);
    case SifLayout::ItemUF:
        return itemStateLayout(rows, labels, true);
    case SifLayout::UFItem:
        return itemStateLayout(rows, labels, false);
    case SifLayout::Sintetico:
        break;
    }
    return syntheticLayout(rows, labels);
}

} // namespace tarvo::stock
