/*
 * Lists the commissions on instalments paid in a period, in detail or summed per seller, marks a
 * seller's open ones as settled, and derives totals and receipt texts from the listed rows.
 * Settlement depends on an earlier listing: ComissoesListadas turns its rows into keys, and the
 * update goes ahead only if those keys still match the open instalments in the database. Listing
 * and settlement build their period filter and its bound values with the same two helpers, so text
 * and values must change together. The total and percentage functions read rows by column name and
 * never touch the database.
 */
#include "receivables/comissao_liquidacao.h"

#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QMap>
#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// The instalments of the period with a commission share, of the seller when one is given.
// `abertas`: "1" open, "2" paid, empty either.
QString condicaoPeriodo(bool comVendedor, bool comSupervisor, const QString &tipoCons)
{
    // Placeholders come in a fixed order: company, start, end, then seller and supervisor when
    // asked for. Callers bind values in that order, and their query must define the aliases used:
    // P, plus T for the seller and V for the supervisor.
    QString w = u" P.COD_EMP = ? AND P.DT_PAGTO >= ? AND P.DT_PAGTO < ?"
                " AND P.VR_COMISSAO <> 0"_s;
    if (tipoCons == u"1"_s)
        w += u" AND P.DT_BX_COMISSAO IS NULL"_s;
    else if (tipoCons == u"2"_s)
        w += u" AND P.DT_BX_COMISSAO IS NOT NULL"_s;
    if (comVendedor)
        w += u" AND T.COD_VEND = ?"_s;
    if (comSupervisor)
        w += u" AND V.COD_SUP_VDA = ?"_s;
    return w;
}

QVariantList valoresPeriodo(int empresa, const QDate &ini, const QDate &fim)
{
    // The end bound is midnight of the following day and is excluded, so the whole last day
    // counts: with 31/03 as the end, a payment at 18:00 that day is below 01/04 00:00.
    return {empresa, QDateTime(ini, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0))};
}

double num(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

const QStringList &colunasAnaliticas()
{
    // Names pair with the values of linhaAnalitica purely by position, so a column added, removed
    // or moved here needs the same change there.
    static const QStringList c{
        u"TITULO"_s,        u"PARCELA"_s,           u"TIPO"_s,          u"SERIE"_s,
        u"COD_CLI"_s,       u"NOME_FANTASIA"_s,     u"DATA"_s,          u"DT_BX_COMISSAO"_s,
        u"DT_PAGTO"_s,      u"VR_PAR"_s,            u"VR_DESCONTO"_s,   u"VR_DESCONTO_COM"_s,
        u"VR_PAR_LIQ"_s,    u"VR_COMISSAO_BRUTO"_s, u"VR_COMISSAO_LIQ"_s, u"VR_MED_COM"_s,
        u"ATEND_INT"_s,     u"PERC_COM_SUP"_s,      u"COD_SUP_VDA"_s,   u"PESO"_s,
        u"COD_VEND"_s,      u"NOME"_s,              u"COD_DIV"_s};
    return c;
}

QVariantList linhaAnalitica(const QSqlQuery &q)
{
    // The indexes follow the SELECT list of sqlAnalitico; inserting a column in the middle of it
    // shifts every later index.
    const double vrPar = num(q.value(9));
    const double desconto = num(q.value(10));
    const double juros = num(q.value(11));
    const double comissao = num(q.value(12));
    // Share of the instalment that is commission, used to reduce the commission in proportion to
    // the deductions. With 1000 of value, 50 of commission and 80 + 20 deducted, the share is
    // 0.05, the commission loses 5 and ends at 45, and the net instalment is 900. A zero-value
    // instalment gets share 0, which avoids the division and leaves its commission whole.
    const double share = vrPar != 0.0 ? comissao / vrPar : 0.0;
    const double descontoCom = ArredondaValor((desconto + juros) * share, 8);
    // An open commission keeps a null settlement date, and a seller without supervisor shows code
    // 0. ATEND_INT and PESO are constants here, as the query does not select them.
    return {q.value(0).toInt(),
            q.value(1).toString(),
            q.value(2).toString(),
            q.value(3).toString(),
            q.value(4),
            q.value(5).toString().left(30),
            db::toDateTime(q.value(6)),
            q.value(7).isNull() ? QVariant() : QVariant(db::toDateTime(q.value(7))),
            db::toDateTime(q.value(8)),
            vrPar,
            desconto,
            descontoCom,
            ArredondaValor(vrPar - (desconto + juros), 2),
            comissao,
            ArredondaValor(comissao - descontoCom, 2),
            ArredondaValor(share * 100.0, 12),
            u" "_s,
            num(q.value(16)),
            q.value(15).isNull() ? QVariant(0) : q.value(15),
            0.0,
            q.value(13).toInt(),
            q.value(14).toString(),
            q.value(17).toInt()};
}

db::RowSet sintetico(const db::RowSet &analitico)
{
    // The map is ordered by key, so the summary comes out by ascending seller code whatever the
    // order of the detailed rows.
    QMap<int, QVariantList> porVendedor;
    for (qsizetype i = 0; i < analitico.size(); ++i) {
        const int vend = analitico.value(i, u"COD_VEND"_s).toInt();
        QVariantList &s = porVendedor[vend];
        // The first row met for a seller creates the entry and supplies the name; the five zeros
        // are the running sums.
        if (s.isEmpty())
            s = {vend, analitico.value(i, u"NOME"_s), 0.0, 0.0, 0.0, 0.0, 0.0};
        // Sums start after code and name, and the loop's column order must equal the one in
        // out.columns.
        int c = 2;
        for (const QString &col : {u"PESO"_s, u"VR_PAR"_s, u"VR_DESCONTO"_s, u"VR_PAR_LIQ"_s,
                                   u"VR_COMISSAO_LIQ"_s}) {
            s[c] = ArredondaValor(s[c].toDouble() + num(analitico.value(i, col)), 3);
            ++c;
        }
    }
    db::RowSet out;
    out.columns = {u"COD_VEND"_s,    u"NOME"_s,       u"PESO"_s,           u"VR_PAR"_s,
                   u"VR_DESCONTO"_s, u"VR_PAR_LIQ"_s, u"VR_COMISSAO_LIQ"_s};
    for (const QVariantList &s : std::as_const(porVendedor))
        out.rows.append(s);
    return out;
}

QString sqlAnalitico(const db::Database &db, const SP_ERP_CONSCOMISSAOCR_LIQUIDACAO_Args &a)
{
    // Only one of two fixed column names is concatenated into the SQL, never caller text.
    const QString ordem = a.PORDENACAO == 2 ? u"P.DT_PAGTO"_s : u"T.DATA"_s;
    // The first placeholder, which picks the customer name, precedes those of the filter. The
    // seller's own supervisor percentage wins over the supervisor's: 4 and 3 give 4, null and 3
    // give 3. The left joins keep instalments whose seller has no supervisor or whose customer is
    // not found.
    return u"SELECT P.TITULO, P.PARCELA, P.TIPO, P.SERIE, T.COD_CLI,"
           " CASE WHEN ? <> 0 THEN C.RAZAO_SOCIAL ELSE C.NOME_FANTASIA END,"
           " T.DATA, P.DT_BX_COMISSAO, P.DT_PAGTO, P.VR_PAR, P.DESCONTO, P.JUROS,"
           " P.VR_COMISSAO, T.COD_VEND, V.NOME, V.COD_SUP_VDA,"
           " COALESCE(V.PERC_COM_SUP, S.PERC_COM), P.COD_DIV"
           " FROM CR_PARCELAS P"
           " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV"
           " AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
           " JOIN VD_VENDEDOR V ON V.COD_EMP = T.COD_EMP AND V.COD_VEND = T.COD_VEND"
           " LEFT JOIN SUPERVISOR_VENDAS S ON S.COD_EMP = V.COD_EMP"
           " AND S.COD_SUP_VDA = V.COD_SUP_VDA"
           " LEFT JOIN TCLIENTES C ON "_s +
           db::customerCompany(db, u"C"_s) + u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI WHERE"_s +
           condicaoPeriodo(a.PCOD_VEND != 0, a.PSUPERVISOR != 0, a.PTIPO_CONS) +
           u" ORDER BY "_s + ordem + u", P.TITULO, P.TIPO, P.SERIE, P.PARCELA, P.COD_DIV"_s;
}

} // namespace

db::RowSet SP_ERP_CONSCOMISSAOCR_LIQUIDACAO(db::Database &db,
                                            const SP_ERP_CONSCOMISSAOCR_LIQUIDACAO_Args &a)
{
    // Binding order mirrors the SQL text: name choice, period, then the optional seller and
    // supervisor under the same nonzero tests that add their conditions.
    QVariantList valores{a.PTIPO_NOME};
    valores << valoresPeriodo(a.PCOD_EMP, a.PDT_INI, a.PDT_FIM);
    if (a.PCOD_VEND != 0)
        valores << a.PCOD_VEND;
    if (a.PSUPERVISOR != 0)
        valores << a.PSUPERVISOR;
    QSqlQuery q = db.exec(sqlAnalitico(db, a), valores);
    db::RowSet analitico;
    analitico.columns = colunasAnaliticas();
    while (q.next())
        analitico.rows.append(linhaAnalitica(q));
    return a.PTIPO == 1 ? sintetico(analitico) : analitico;
}

QList<ComissaoListada> ComissoesListadas(const db::RowSet &rows)
{
    // Type and series are trimmed because the settlement trims its own keys too; padding on one
    // side alone would make equal keys differ.
    QList<ComissaoListada> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out.append({rows.value(i, u"COD_DIV"_s).toInt(), rows.value(i, u"TITULO"_s).toInt(),
                    rows.value(i, u"TIPO"_s).toString().trimmed(),
                    rows.value(i, u"SERIE"_s).toString().trimmed(),
                    rows.value(i, u"PARCELA"_s).toInt()});
    return out;
}

QString MensagemComissoesAlteradas()
{
    return u"As comissões em aberto do vendedor no período mudaram desde a emissão do"
           " relatório. Nenhuma comissão foi baixada; emita o relatório novamente."_s;
}

int SP_ERP_BXCOMISSAOCR_LIQUIDACAO(db::Database &db, const SP_ERP_BXCOMISSAOCR_LIQUIDACAO_Args &a)
{
    // Testing the seller through EXISTS keeps CR_PARCELAS as the only table of the locking query.
    // Its placeholder comes last, hence the seller code is appended after the period values.
    const QString doVendedor = u" AND EXISTS (SELECT 1 FROM CR_TITULO T WHERE T.COD_EMP ="
                               " P.COD_EMP AND T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO"
                               " AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE AND T.COD_VEND = ?)"_s;
    const QString periodo = condicaoPeriodo(false, false, u"1"_s) + doVendedor;
    QVariantList valores = valoresPeriodo(a.PCOD_EMP, a.PDT_INI, a.PDT_FIM);
    valores << a.PCOD_VEND;
    int marcadas = 0;
    // The block may run more than once, so it rereads the open rows each time and assigns marcadas
    // instead of adding to it.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Rows are locked before the comparison so that what is compared is what the update then
        // marks.
        QSqlQuery q = db::lockRows(db,
                                   u"SELECT P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA"
                                   " FROM CR_PARCELAS P WHERE"_s + periodo,
                                   valores);
        QList<ComissaoListada> abertas;
        while (q.next())
            abertas.append({q.value(0).toInt(), q.value(1).toInt(),
                            q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                            q.value(4).toInt()});
        // Ends the active result before another statement runs on the connection.
        q.finish();
        const auto chave = [](const ComissaoListada &c) {
            return std::tuple(c.COD_DIV, c.TITULO, c.TIPO, c.SERIE, c.PARCELA);
        };
        // Takes its list by value and sorts the copy, so the comparison ignores row order while a
        // repeated key still counts as a difference.
        const auto ordena = [&](QList<ComissaoListada> l) {
            std::sort(l.begin(), l.end(),
                      [&](const auto &x, const auto &y) { return chave(x) < chave(y); });
            return l;
        };
        // An empty listing is refused even when nothing is open. If three commissions were listed
        // and a fourth has since become open, the lists differ and none is settled.
        if (a.listadas.isEmpty() || ordena(abertas) != ordena(a.listadas))
            throw Error(MensagemComissoesAlteradas());
        // The three SET values come first, followed by the same period and seller values used for
        // the lock, since the WHERE repeats that filter with the full table name.
        QVariantList marca{a.PDT_BX, a.PNOME_USER.left(30), a.PCOD_USER};
        marca << valores;
        marcadas = db.write(u"UPDATE CR_PARCELAS SET DT_BX_COMISSAO = ?, USUARIO_BX_COMISSAO = ?,"
                            " COD_USER_BX_COMISSAO = ? WHERE COD_EMP = ? AND DT_PAGTO >= ?"
                            " AND DT_PAGTO < ? AND VR_COMISSAO <> 0 AND DT_BX_COMISSAO IS NULL"
                            " AND EXISTS (SELECT 1 FROM CR_TITULO T WHERE T.COD_EMP ="
                            " CR_PARCELAS.COD_EMP AND T.COD_DIV = CR_PARCELAS.COD_DIV"
                            " AND T.TITULO = CR_PARCELAS.TITULO AND T.TIPO = CR_PARCELAS.TIPO"
                            " AND T.SERIE = CR_PARCELAS.SERIE AND T.COD_VEND = ?)"_s,
                            marca);
        // Second check, on the rows actually updated; throwing here leaves before the commit.
        if (marcadas != a.listadas.size())
            throw Error(MensagemComissoesAlteradas());
        tx.commit();
    });
    return marcadas;
}

ResumoComissao ResumoDasComissoes(const db::RowSet &rows)
{
    // Amounts are summed unrounded and rounded once at the end; averages and percentages then
    // start from the rounded totals, so they agree with the figures shown.
    ResumoComissao r;
    r.registros = int(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        r.totalParcelasBruto += num(rows.value(i, u"VR_PAR"_s));
        r.totalParcelasLiquido += num(rows.value(i, u"VR_PAR_LIQ"_s));
        r.totalComissaoBruta += num(rows.value(i, u"VR_COMISSAO_BRUTO"_s));
        r.totalComissaoLiquida += num(rows.value(i, u"VR_COMISSAO_LIQ"_s));
        r.totalPeso += num(rows.value(i, u"PESO"_s));
    }
    r.totalParcelasBruto = ArredondaValor(r.totalParcelasBruto, 2);
    r.totalParcelasLiquido = ArredondaValor(r.totalParcelasLiquido, 2);
    r.totalComissaoBruta = ArredondaValor(r.totalComissaoBruta, 2);
    r.totalComissaoLiquida = ArredondaValor(r.totalComissaoLiquida, 2);
    r.totalPeso = ArredondaValor(r.totalPeso, 3);
    // With no rows the averages stay at their initial values instead of dividing by zero. Three
    // rows totalling 100.00 average 33.33.
    if (r.registros > 0) {
        r.mediaComissaoLiquida = ArredondaValor(r.totalComissaoLiquida / r.registros, 2);
        r.mediaComissaoBruta = ArredondaValor(r.totalComissaoBruta / r.registros, 2);
    }
    // The percentage is weighted by value, not a mean of the row percentages: 45 of commission on
    // 900 net gives 5.
    if (r.totalParcelasLiquido != 0.0)
        r.percMedioComissaoLiquida =
            ArredondaValor(r.totalComissaoLiquida / r.totalParcelasLiquido * 100.0, 2);
    if (r.totalParcelasBruto != 0.0)
        r.percMedioComissaoBruta =
            ArredondaValor(r.totalComissaoBruta / r.totalParcelasBruto * 100.0, 2);
    return r;
}

double PercentualSupervisor(const db::RowSet &rows)
{
    // Only the first row is consulted, so the result represents the whole listing only when its
    // rows share one percentage.
    return rows.isEmpty() ? 0.0 : num(rows.value(0, u"PERC_COM_SUP"_s));
}

double BaseCalculoSupervisor(const db::RowSet &rows)
{
    double base = 0.0;
    for (qsizetype i = 0; i < rows.size(); ++i)
        base += num(rows.value(i, u"VR_PAR_LIQ"_s));
    return ArredondaValor(base, 4);
}

double ComissaoTotalSupervisor(double base, double percentual)
{
    // The base is cut to cents before the percentage applies: 1234.5678 at 2 becomes 1234.57, then
    // 24.69.
    return ArredondaValor(ArredondaValor(base, 2) * percentual / 100.0, 2);
}

double CalculaComissaoVendedor(const db::RowSet &rows, double deducoes)
{
    // No rows means zero, not minus the deductions. With rows, deductions above the commission
    // give a negative result: 45 less 60 is -15.
    if (rows.isEmpty())
        return 0.0;
    return ArredondaValor(ResumoDasComissoes(rows).totalComissaoLiquida - deducoes, 2);
}

double CalculaComissaoSupervisor(const db::RowSet &rows, double base, double deducoes)
{
    if (rows.isEmpty())
        return 0.0;
    // The base is the caller's, while the percentage comes from the rows: 2 percent of 900 less 5
    // gives 13.
    return ArredondaValor(PercentualSupervisor(rows) / 100.0 * base - deducoes, 2);
}

QString ReferenciaRecibo(const QDate &ini, const QDate &fim)
{
    return u" Títulos liquidados de "_s + ini.toString(u"dd/MM/yyyy"_s) + u" a "_s +
           fim.toString(u"dd/MM/yyyy"_s);
}

QString LocalEDataRecibo(const QString &cidade, const QDate &data)
{
    return cidade.trimmed() + u", "_s + data.toString(u"dd"_s) + u" de "_s +
           NomeMes(data.toString(u"MM"_s)) + u" de "_s + data.toString(u"yyyy"_s);
}

QString NomeDoCombo(const QString &textoCombo)
{
    // Drops a fixed four-character prefix; a text of four characters or fewer yields an empty
    // name.
    return textoCombo.mid(4);
}

} // namespace tarvo::receivables
