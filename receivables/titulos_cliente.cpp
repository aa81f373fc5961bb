/*
 * Lists one customer's receivable instalments, derives totals, delays and credit figures from
 * them, and switches the boleto flag of a title. The list, the credit summary and the average
 * delay all go through two private queries, one for open and one for paid instalments, which share
 * a SELECT and a row reader. That reader also works out the days late, so later steps only add up
 * or average. The paid total has its own lighter statement but reuses the same branch and period
 * filters. The flag switch is the one operation that writes, and it does so in a transaction with
 * its audit record.
 */
#include "receivables/titulos_cliente.h"

#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "receivables/receivables_menu.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Title and instalment joined on their whole key; the boleto by company and number.
const QString kBase = u"SELECT P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA, T.DATA,"
                      " P.DT_VECTO, P.VR_PAR, P.DT_PAGTO, P.VR_PAGO, T.BOLETO, T.SITUACAO,"
                      " P.BOLID, P.DT_VECTO_ORIG, P.TIPOLIQ, P.VR_SALDO, P.PARC_TRANSP,"
                      " B.NOSSONUMERO, B.SEUNUMERO,"
                      " (SELECT MAX(R.ROMID) FROM LG_ROMANEIO_ITENS R WHERE R.COD_EMP = T.COD_EMP"
                      " AND R.COD_PED = T.TITULO AND R.TIPO_DOCTO = T.TIPO"
                      " AND R.COD_FIL = T.COD_DIV AND R.SERIE = T.SERIE),"
                      " (SELECT MAX(C.ROMID) FROM CR_ROMANEIO_ITENS C WHERE C.COD_EMP = T.COD_EMP"
                      " AND C.COD_PED = T.TITULO AND C.TIPO_DOCTO = T.TIPO"
                      " AND C.COD_FIL = T.COD_DIV AND C.SERIE = T.SERIE"
                      " AND C.PARCELA = P.PARCELA)"
                      " FROM CR_TITULO T JOIN CR_PARCELAS P ON P.COD_EMP = T.COD_EMP"
                      " AND P.TITULO = T.TITULO AND P.TIPO = T.TIPO AND P.COD_DIV = T.COD_DIV"
                      " AND P.SERIE = T.SERIE"
                      " LEFT JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP"
                      " AND B.NOSSONUMERO = P.BOLID"
                      " WHERE T.COD_EMP = ? AND T.COD_CLI = ?"_s;

// Assigns `params` instead of appending, so it must run before any other filter adds values.
// Company and customer fill the two placeholders that end the base statement, and the branch
// follows when one is given.
QString filtroFilial(const FiltroTitulosCliente &f, QVariantList &params)
{
    params = {f.empresa, f.codCli};
    if (f.codDiv == 0)
        return {};
    params << f.codDiv;
    return u" AND T.COD_DIV = ?"_s;
}

// Paid from `inicio` to `fim`, bounds left open when null.
QString filtroPeriodo(const QDate &inicio, const QDate &fim, QVariantList &params)
{
    QString sql = u" AND P.DT_PAGTO IS NOT NULL"_s;
    // QDateTime with a null QTime and a valid date means midnight. The end bound is the midnight
    // after `fim`, so for 31/01 the test is DT_PAGTO < 01/02 00:00 and payments made during 31/01
    // count.
    if (inicio.isValid()) {
        sql += u" AND P.DT_PAGTO >= ?"_s;
        params << QDateTime(inicio, QTime());
    }
    if (fim.isValid()) {
        sql += u" AND P.DT_PAGTO < ?"_s;
        params << QDateTime(fim.addDays(1), QTime());
    }
    return sql;
}

// Reads by position, so the indexes 0 to 20 must follow the column order of kBase. A column
// inserted there shifts everything after it here.
LinhaTituloCliente leLinha(const QSqlQuery &q, const QDate &hoje)
{
    LinhaTituloCliente l;
    l.codDiv = q.value(0).toInt();
    l.titulo = q.value(1).toInt();
    l.tipo = q.value(2).toString().trimmed();
    l.serie = q.value(3).toString().trimmed();
    l.parcela = q.value(4).toInt();
    l.data = q.value(5).toDateTime();
    l.dtVecto = q.value(6).toDateTime();
    l.vrPar = q.value(7).toDouble();
    l.dtPagto = q.value(8).toDateTime();
    l.vrPago = q.value(9).toDouble();
    l.boleto = q.value(10).toString().trimmed();
    l.situacao = q.value(11).toString().trimmed();
    l.bolid = q.value(12).toInt();
    l.dtVectoOrig = q.value(13).toDateTime();
    l.tipoLiq = q.value(14).toString().trimmed();
    l.vrSaldo = q.value(15).toDouble();
    l.parcTransp = q.value(16);
    // A null NOSSONUMERO means that no boleto row was joined, and the number stays empty.
    // Otherwise SEUNUMERO is preferred: 1234 with "A77" shows "A77", and 1234 with a blank shows
    // 1234.
    if (!q.value(17).isNull()) {
        const QString nosso = q.value(17).toString();
        const QString seu = q.value(18).toString().trimmed();
        l.numBolGrid = !seu.isEmpty() && seu != nosso ? seu : nosso;
    }
    // MAX over no rows is null, which toInt() turns into 0, the value for no load or route.
    l.romId = q.value(19).toInt();
    l.romIdCr = q.value(20).toInt();
    l.atraso = DiasAtraso(l.dtVecto, l.dtPagto, hoje);
    return l;
}

QList<LinhaTituloCliente> consulta(db::Database &db, const QString &sql, const QVariantList &params,
                                   const QDate &hoje)
{
    QList<LinhaTituloCliente> linhas;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        linhas << leLinha(q, hoje);
    return linhas;
}

// Needs both an open title and an unpaid instalment; the filter's period is not used.
QList<LinhaTituloCliente> abertos(db::Database &db, const FiltroTitulosCliente &f,
                                  const QDate &hoje)
{
    QVariantList params;
    const QString sql =
        kBase + filtroFilial(f, params) + u" AND T.SITUACAO = 'A' AND P.DT_PAGTO IS NULL"_s;
    return consulta(db, sql, params, hoje);
}

// Looks only at the payment date, not at the title's situation, so paid instalments of a title
// that is still open are included.
QList<LinhaTituloCliente> liquidados(db::Database &db, const FiltroTitulosCliente &f,
                                     const QDate &hoje)
{
    QVariantList params;
    QString sql = kBase + filtroFilial(f, params);
    sql += filtroPeriodo(f.inicio, f.fim, params);
    return consulta(db, sql, params, hoje);
}

} // namespace

// Counts whole calendar days and ignores the time. Due on 01/03 and paid on 06/03 gives 5; paid
// early gives 0. A missing due date is replaced by `hoje`, so an unpaid instalment without one is
// 0 days late.
int DiasAtraso(const QDateTime &vecto, const QDateTime &pagto, const QDate &hoje)
{
    const QDate ate = pagto.isNull() ? hoje : pagto.date();
    const QDate de = vecto.isNull() ? hoje : vecto.date();
    const qint64 dias = de.daysTo(ate);
    return dias > 0 ? int(dias) : 0;
}

QList<LinhaTituloCliente> ConsultaTitulosCliente(db::Database &db, const FiltroTitulosCliente &f,
                                                 const QDate &hoje)
{
    QList<LinhaTituloCliente> linhas;
    // Each test excludes one mode, so Ambos passes both. The two lists cannot share an instalment,
    // since one requires a payment date and the other requires none.
    if (f.modo != ModoTitulosCliente::Aberto)
        linhas = liquidados(db, f, hoje);
    if (f.modo != ModoTitulosCliente::Liquidado)
        linhas += abertos(db, f, hoje);
    // The queries have no ORDER BY, so the order is made here. The stable sort keeps paid rows
    // ahead of open ones that have the same due date.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaTituloCliente &a, const LinhaTituloCliente &b) {
                         return a.dtVecto < b.dtVecto;
                     });
    return linhas;
}

// Ignores the filter's mode: only paid instalments are summed, whatever it says.
double TotalLiquidadoCliente(db::Database &db, const FiltroTitulosCliente &f)
{
    QVariantList params;
    QString sql = u"SELECT P.VR_PAGO FROM CR_TITULO T JOIN CR_PARCELAS P ON"
                  " P.COD_EMP = T.COD_EMP AND P.TITULO = T.TITULO AND P.TIPO = T.TIPO"
                  " AND P.COD_DIV = T.COD_DIV AND P.SERIE = T.SERIE"
                  " WHERE T.COD_EMP = ? AND T.COD_CLI = ?"_s +
                  filtroFilial(f, params);
    sql += filtroPeriodo(f.inicio, f.fim, params);
    double total = 0;
    QSqlQuery q = db.exec(sql, params);
    // Rounding to cents after each addition keeps binary fractions from building up over a long
    // list.
    while (q.next())
        total = ArredondaValor(total + q.value(0).toDouble(), 2);
    return total;
}

// Integer division drops the fraction: delays of 10, 0 and 1 give 11 / 3 = 3. The early return
// also avoids dividing by zero.
int MediaDiasAtraso(const QList<LinhaTituloCliente> &linhas)
{
    if (linhas.isEmpty())
        return 0;
    qint64 soma = 0;
    for (const LinhaTituloCliente &l : linhas)
        soma += l.atraso;
    return int(soma / linhas.size());
}

ConsCRCliente SP_ERP_CONS_CR_CLIENTE(db::Database &db, int empresa, int codDiv,
                                     const QDate &referencia, int codCli)
{
    ConsCRCliente r;
    r.codCli = codCli;
    FiltroTitulosCliente f{empresa, codCli, codDiv, ModoTitulosCliente::Aberto, {}, {}};
    // Every open instalment falls into exactly one of the two parts, so overdue and not overdue
    // add up to the open total. Due on `referencia` itself is not yet overdue, and an instalment
    // without a due date goes to the second part.
    for (const LinhaTituloCliente &l : abertos(db, f, referencia)) {
        r.totalAberto = ArredondaValor(r.totalAberto + l.vrPar, 2);
        ++r.qtdTitAberUtil;
        if (l.dtVecto.isValid() && l.dtVecto.date() < referencia) {
            r.totalVencidos = ArredondaValor(r.totalVencidos + l.vrPar, 2);
            ++r.qtdTitVencUtil;
        } else {
            r.totalNVencidos = ArredondaValor(r.totalNVencidos + l.vrPar, 2);
        }
    }
    r.vlrLimCredPerm = db.scalar(u"SELECT CLIVLRLIMCRD FROM TCLIENTES WHERE "_s +
                                     db::customerByKey(db),
                                 {empresa, codCli})
                           .toDouble();
    // May be negative: a limit of 1000.00 with 1200.00 open leaves -200.00. The limit belongs to
    // the customer, so when a branch is given only that branch's open total is taken off.
    r.vlrLimCredDisp = ArredondaValor(r.vlrLimCredPerm - r.totalAberto, 2);
    r.cpgDesc = db.scalar(u"SELECT C.DESCRICAO FROM TCLIENTES T JOIN TCPG C ON"
                          " C.COD_EMP = T.COD_EMP AND C.COD_PAGTO = T.CPG"
                          " WHERE "_s +
                              db::customerByKey(db, u"T"_s),
                          {empresa, codCli})
                    .toString()
                    .trimmed();
    return r;
}

// Fills one of the two results and leaves the other at 0. Any situation other than 'A' is treated
// as paid.
TotAtrasoAbertoLiq PRC_ERP_TIT_TOT_ABERTO_LIQ(db::Database &db, int empresa, int codDiv, int codCli,
                                              const QDate &inicio, const QDate &fim, QChar situacao,
                                              const QDate &hoje)
{
    TotAtrasoAbertoLiq r;
    FiltroTitulosCliente f{empresa, codCli, codDiv, ModoTitulosCliente::Aberto, inicio, fim};
    if (situacao == u'A') {
        r.aberto = MediaDiasAtraso(abertos(db, f, hoje));
    } else {
        f.modo = ModoTitulosCliente::Liquidado;
        r.liquidado = MediaDiasAtraso(liquidados(db, f, hoje));
    }
    return r;
}

// The flag is stored on the title, so switching it from one instalment changes what all
// instalments of that title show. The right is checked before the transaction begins, so no row is
// locked while that is decided.
QString AlteraBoletoTitulo(db::Database &db, int empresa, int user, const QString &userName,
                           const LinhaTituloCliente &linha)
{
    if (linha.dtPagto.isValid())
        return {};
    app::exigeDireito(db, empresa, user, SistemaContasReceber(), kMenuTitulosCliente,
                      kItemTitulosCliente, app::Direito::Alterar);
    db::Transaction tx(db);
    const QString onde = u" FROM CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ?"
                         " AND TIPO = ? AND SERIE = ?"_s;
    const QVariantList chave{empresa, linha.codDiv, linha.titulo, linha.tipo, linha.serie};
    // The new value is worked out from the row read here under lock, not from `linha.boleto`,
    // which may be out of date on screen. The lock also keeps two users from switching from the
    // same old value.
    QSqlQuery atual = db::lockRows(db, u"SELECT BOLETO"_s + onde, chave);
    if (!atual.next())
        return {};
    const QString antes = atual.value(0).toString().trimmed();
    // Anything but "S", including a null or blank flag, becomes "S".
    const QString novo = antes == u"S"_s ? u"N"_s : u"S"_s;
    // The new flag goes first in the list because the SET placeholder comes before those of the
    // key.
    db.exec(u"UPDATE CR_TITULO SET BOLETO = ? WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ?"
            " AND TIPO = ? AND SERIE = ?"_s,
            QVariantList{novo} + chave);
    // The multi-argument arg() replaces all markers in one pass, so a percent sign inside the type
    // or series is not taken for a marker.
    const QString imagem = u"COD_EMP=%1;COD_DIV=%2;TITULO=%3;TIPO=%4;SERIE=%5;BOLETO="_s.arg(
        QString::number(empresa), QString::number(linha.codDiv), QString::number(linha.titulo),
        linha.tipo, linha.serie);
    // Written before the commit, so that the change and its record are stored together.
    app::GravaLogTabela(db, u"UF_tituloscli"_s, u"CR_TITULO"_s, userName, u"SALVAR"_s,
                        db.serverDateTime(), imagem + antes, imagem + novo);
    tx.commit();
    return novo;
}

CorTitulo CorLinhaTitulo(const LinhaTituloCliente &linha, const QDateTime &agora)
{
    if (linha.dtPagto.isValid() || !linha.dtVecto.isValid())
        return CorTitulo::Preto;
    // Must come before the comparison with the current time: a title due today at 00:00 is already
    // earlier than `agora` and would otherwise turn red.
    if (linha.dtVecto.date() == agora.date())
        return CorTitulo::Azul;
    return linha.dtVecto < agora ? CorTitulo::Vermelho : CorTitulo::Preto;
}

// Qt reads a two-digit year as 19yy, so "15/03/24" parses as 1924 and the last step moves it to
// 2024.
QDate LeDataPeriodo(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), u"dd/MM/yy"_s);
    if (!d.isValid())
        throw Error(u"Data Inválida !"_s);
    // Two-digit years are of this century.
    return d.year() < 2000 ? d.addYears(100) : d;
}

} // namespace tarvo::receivables
