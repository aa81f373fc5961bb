#include "payables/analise_semanal_cp.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/list_parameter.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <tuple>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

QDate FimAnaliseSemanal(const QDate &base, int colunas)
{
    const int r = colunas >= 1 && colunas <= 5 ? 5 - colunas : 0;
    const int dia = base.dayOfWeek();
    const int k = dia == Qt::Monday ? 5 : dia == Qt::Tuesday ? 4 : 6;
    return base.addDays(k - r);
}

namespace {

// The branch condition on `coluna`, or nullopt for an empty list (no rows).
std::optional<QString> filiais(const QString &lista, const QString &coluna, QVariantList &params)
{
    const db::ListParameter l = db::parseListParameter(lista, db::ListKind::Integers);
    if (l.isEmpty())
        return std::nullopt;
    if (l.holdsAll())
        return QString();
    params += l.values;
    return u" AND "_s + coluna + u" IN "_s + l.sql;
}

QString nomeFilial(const QVariant &codigo, const QVariant &nome)
{
    return u"%1 - %2"_s.arg(codigo.toInt(), 3, 10, QLatin1Char('0')).arg(nome.toString());
}

// Situation 0 open, 1 settled, 2 both, on the column that is null while open.
QString situacao(int indice, const QString &coluna)
{
    return indice == 0   ? u" AND "_s + coluna + u" IS NULL"_s
           : indice == 1 ? u" AND "_s + coluna + u" IS NOT NULL"_s
                         : QString();
}

db::RowSet titulos(db::Database &db, const PRC_ERP_REL_ANALISE_SEM_TIT_CP_Args &a)
{
    db::RowSet out;
    out.columns = {u"COD_DIV"_s, u"FILIAL"_s, u"RAZAO_SOCIAL"_s, u"VR_PARCELA"_s,
                   u"DOC"_s,     u"DIA"_s,    u"FLAG"_s};
    QVariantList params{a.PCOD_EMP, a.PDT_INI, a.PDT_FIM};
    const std::optional<QString> divisoes = filiais(a.PCOD_DIV, u"T.COD_DIV"_s, params);
    if (!divisoes)
        return out;
    QSqlQuery q = db.exec(
        u"SELECT T.COD_DIV, V.RAZAO_SOCIAL, CASE WHEN T.FLAG = 'D' THEN D.DESCRICAO"
        " ELSE F.RAZAO_SOCIAL END, P.VR_PARCELA, T.TIPO_TITULO, T.TITULO, P.PARCELA,"
        " P.DT_VENCTO, T.FLAG"
        " FROM CP_TITULOS T JOIN CP_PARCELAS P ON (P.COD_EMPR = T.COD_EMP"
        " AND P.COD_FORN = T.COD_FORN AND P.COD_TITULO = T.TITULO AND P.TIPO = T.TIPO_TITULO)"
        " LEFT JOIN TDIVISAO V ON (V.COD_EMP = T.COD_EMP AND V.COD_DIV = T.COD_DIV)"
        // The supplier by its code's index, the company an expression (columnLeadingNoIndex).
        " LEFT JOIN TFORNECEDOR F ON (T.FLAG = 'F' AND "_s +
            db::columnLeadingNoIndex(db, u"F.COD_EMP"_s) +
            u" = T.COD_EMP AND F.COD_FORN = T.COD_FORN) LEFT JOIN CP_CONTASDESP D ON (T.FLAG = 'D'"
            " AND D.COD_EMP = T.COD_EMP AND D.COD_CONTA = T.COD_FORN)"
            " WHERE T.COD_EMP = ? AND P.DT_VENCTO BETWEEN ? AND ? AND T.TIPO_TITULO <> 'CH'"_s +
            *divisoes + situacao(a.PSITUACAO, u"P.DT_PAGTO"_s) +
            u" ORDER BY P.DT_VENCTO, T.COD_DIV, 3, T.TITULO, P.PARCELA"_s,
        params);
    while (q.next())
        out.rows.append(
            QVariantList{q.value(0).toInt(), nomeFilial(q.value(0), q.value(1)),
                         q.value(2).toString(), q.value(3).toDouble(),
                         u"%1 %2/%3"_s.arg(q.value(4).toString().trimmed(), q.value(5).toString(),
                                           q.value(6).toString()),
                         db::toDate(q.value(7)), q.value(8).toString()});
    return out;
}

void semFlag(db::RowSet &r)
{
    const qsizetype flag = r.requireColumn(u"FLAG"_s);
    r.columns.removeAt(flag);
    for (QVariantList &l : r.rows)
        l.removeAt(flag);
}

} // namespace

db::RowSet PRC_ERP_REL_ANALISE_SEM_TIT_CP(db::Database &db,
                                          const PRC_ERP_REL_ANALISE_SEM_TIT_CP_Args &args)
{
    db::RowSet r = titulos(db, args);
    semFlag(r);
    return r;
}

db::RowSet
PRC_ERP_REL_ANALISE_SEM_AVG_DESPFORN(db::Database &db,
                                     const PRC_ERP_REL_ANALISE_SEM_AVG_DESPFORN_Args &args)
{
    const db::RowSet r = titulos(db, args);
    double fornecedores = 0;
    double despesas = 0;
    for (const QVariantList &l : r.rows)
        (l[6].toString() == u"D"_s ? despesas : fornecedores) += l[3].toDouble();
    const qint64 dias = std::max<qint64>(1, args.PDT_INI.daysTo(args.PDT_FIM) + 1);
    db::RowSet out;
    out.columns = {u"MEDIA_FORN"_s, u"MEDIA_DESP"_s};
    out.rows.append(QVariantList{ArredondaValor(fornecedores / double(dias), 6),
                                 ArredondaValor(despesas / double(dias), 6)});
    return out;
}

db::RowSet PRC_ERP_REL_ANALISE_SEM_CHQ_CP(db::Database &db,
                                          const PRC_ERP_REL_ANALISE_SEM_CHQ_CP_Args &a)
{
    db::RowSet out;
    out.columns = {u"DIA"_s,       u"COD_DIV"_s,    u"FILIAL"_s, u"RAZAO_SOCIAL"_s,
                   u"CHEQUE_ID"_s, u"VALOR_CHEQ"_s, u"BANCO"_s};
    // The good-for date is a timestamp: the span's days up to the day after its end.
    QVariantList params{a.PCOD_EMP, QDateTime(a.PDT_INI, QTime(0, 0)),
                        QDateTime(a.PDT_FIM.addDays(1), QTime(0, 0))};
    const std::optional<QString> divisoes = filiais(a.PCOD_DIV, u"C.COD_FIL"_s, params);
    if (!divisoes)
        return out;
    QSqlQuery q = db.exec(
        u"SELECT C.DATA_PAGTO, C.COD_FIL, V.RAZAO_SOCIAL, C.NOME_CHEQUE, C.CHEQUE_ID,"
        " C.VALOR_CHEQ, C.COD_BAN FROM TS_CHEQUE C LEFT JOIN TDIVISAO V ON"
        " (V.COD_EMP = C.COD_EMP AND V.COD_DIV = C.COD_FIL)"
        " WHERE C.COD_EMP = ? AND C.EMITIDO = 'S' AND C.DATA_PAGTO >= ? AND C.DATA_PAGTO < ?"_s +
            *divisoes + situacao(a.PSITUACAO, u"C.DT_BAIXA"_s),
        params);
    while (q.next())
        out.rows.append(QVariantList{db::toDateTime(q.value(0)).date(), q.value(1).toInt(),
                                     nomeFilial(q.value(1), q.value(2)), q.value(3).toString(),
                                     q.value(4).toInt(), q.value(5).toDouble(),
                                     u"BANCO "_s + q.value(6).toString().trimmed()});
    // By day, bank and branch: the day is the timestamp's date.
    std::sort(out.rows.begin(), out.rows.end(), [](const QVariantList &x, const QVariantList &y) {
        return std::tuple(x[0].toDate(), x[6].toString(), x[1].toInt(), x[4].toInt()) <
               std::tuple(y[0].toDate(), y[6].toString(), y[1].toInt(), y[4].toInt());
    });
    return out;
}

db::RowSet PRC_ERP_REL_ANALISE_SEM_SINT_CP(db::Database &db,
                                           const PRC_ERP_REL_ANALISE_SEM_SINT_CP_Args &args)
{
    // (day, branch, kind) → the branch's name and the sum.
    std::map<std::tuple<QDate, int, QString>, std::pair<QString, double>> somas;
    const db::RowSet t = titulos(db, args);
    for (const QVariantList &l : t.rows) {
        auto &s = somas[{l[5].toDate(), l[0].toInt(), u"Boletos/Duplicatas"_s}];
        s.first = l[1].toString();
        s.second += l[3].toDouble();
    }
    const db::RowSet c = PRC_ERP_REL_ANALISE_SEM_CHQ_CP(db, args);
    for (const QVariantList &l : c.rows) {
        auto &s = somas[{l[0].toDate(), l[1].toInt(), u"Cheques"_s}];
        s.first = l[2].toString();
        s.second += l[5].toDouble();
    }
    db::RowSet out;
    out.columns = {u"DIA"_s, u"COD_DIV"_s, u"FILIAL"_s, u"TIPO"_s, u"VALOR"_s};
    for (const auto &[chave, s] : somas)
        out.rows.append(QVariantList{std::get<0>(chave), std::get<1>(chave), s.first,
                                     std::get<2>(chave), ArredondaValor(s.second, 2)});
    return out;
}

} // namespace tarvo::payables
