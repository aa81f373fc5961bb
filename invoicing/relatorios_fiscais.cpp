/*
 * Builds the SQL for the invoice lists, the monthly average-cost closing and the delivery-receipt
 * stubs, runs it and returns rows under fixed column names. The four invoice lists go through
 * listaNotas, which takes the table, date column, condition and extra columns, and puts the CFOP
 * at position 5, from where three of them derive EST. Placeholders are matched by position, so
 * each piece of SQL text and its bound values must be added in the same order. ConsultaCanhotos
 * runs VerificaFiltroCanhotos itself before it builds a statement, so the check holds even when
 * the caller skipped it.
 */
#include "invoicing/relatorios_fiscais.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "invoicing/livro_fiscal_periodo.h"
#include "invoicing/situacao_nota.h"
#include "stock/movements_since_closing.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

namespace {

// The invoice columns every list of the family starts with.
QStringList colunasNota()
{
    // The order is that of the SELECT in listaNotas. The callers rely on it by number: they read
    // the CFOP with at(5), so a column added or moved here shifts their positions too.
    return {QStringLiteral("VR_NF"),      QStringLiteral("NF"),       QStringLiteral("SERIE"),
            QStringLiteral("DT_EMISSAO"), QStringLiteral("FANTASIA"), QStringLiteral("COD_FISCAL")};
}

// Only the first digit counts: "1102" gives "E", "5102" gives "S", and an empty CFOP also falls to
// "S".
QString estDe(const QString &cfop)
{
    return cfop.startsWith(QLatin1Char('1')) || cfop.startsWith(QLatin1Char('2')) ||
                   cfop.startsWith(QLatin1Char('3'))
               ? QStringLiteral("E")
               : QStringLiteral("S");
}

// The company's numbered invoices of `table` in the period, with the fixed `condition` and the
// `extra` columns (fixed text) after the common ones. The date column places them in it. The
// party is the customer, or on payment term 99 the supplier whose code COD_CLI holds.
db::RowSet listaNotas(db::Database &db, const QString &table, const PeriodoFiscal &p,
                      const QString &dateColumn, const QString &condition,
                      const QVariantList &conditionParams, const QStringList &extra)
{
    // NULLIF turns a blank trade name into null, so that COALESCE moves on to the legal name.
    // Without it a name of spaces would be listed as blank.
    QString sql = QStringLiteral("SELECT N.VR_NF, N.NF, N.SERIE, N.DT_EMISSAO,"
                                 " CASE WHEN N.CPG = 99"
                                 " THEN COALESCE(NULLIF(TRIM(F.FANTASIA), ''), F.RAZAO_SOCIAL)"
                                 " ELSE COALESCE(NULLIF(TRIM(C.NOME_FANTASIA), ''), C.RAZAO_SOCIAL)"
                                 " END, N.CFOP");
    // Each name goes into the statement as text, so it must be a real column of `table`. The extra
    // column i is read back below at position 6 + i.
    for (const QString &e : extra)
        sql += QStringLiteral(", N.") + e;
    // The two join conditions exclude each other, because the same COD_CLI may exist both as a
    // customer and as a supplier. A null payment term counts as 0 and so means the customer. The
    // joins are LEFT so that an invoice whose party is not registered still appears, with an empty
    // name.
    sql += QStringLiteral(" FROM ") + table +
           QStringLiteral(" N LEFT JOIN TCLIENTES C ON COALESCE(N.CPG, 0) <> 99"
                          " AND C.COD_EMP = N.COD_EMP AND C.COD_CLI = N.COD_CLI"
                          " LEFT JOIN TFORNECEDOR F ON N.CPG = 99 AND F.COD_EMP = N.COD_EMP"
                          " AND F.COD_FORN = N.COD_CLI WHERE N.COD_EMP = ?");
    QVariantList params{p.empresa};
    // Branch 0 adds neither text nor value, which is what makes it mean every branch.
    if (p.filial != 0) {
        sql += QStringLiteral(" AND N.COD_DIV = ?");
        params << p.filial;
    }
    // The period comes after the company and the branch and before the condition; `params` has to
    // grow in that same sequence.
    filtraPeriodo(sql, params, dateColumn, p.inicio, p.fim);
    // "+ 0": the numbered-invoice index (WHERE NF > 0) has no period to search by.
    sql += QStringLiteral(" AND N.NF + 0 > 0") + condition +
           QStringLiteral(" ORDER BY N.NF, N.SERIE, N.COD_DIV");
    // Added last because the condition is the last text that can hold placeholders; the ORDER BY
    // after it has none.
    params += conditionParams;
    db::RowSet rows;
    rows.columns = colunasNota();
    for (const QString &e : extra)
        rows.columns << e;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        // Text is trimmed before it is cut, so leading blanks do not use up the 40 characters of
        // the name.
        QVariantList row{Centavos(q.value(0)),
                         q.value(1).toInt(),
                         q.value(2).toString().trimmed(),
                         db::toDate(q.value(3)),
                         q.value(4).toString().trimmed().left(40),
                         CfopLimpo(q.value(5).toString())};
        for (int i = 0; i < extra.size(); ++i) {
            // Only text is trimmed. Dates and numbers keep the type the driver gave them, which is
            // why the cancelled list converts its DT_CANC itself.
            const QVariant v = q.value(6 + i);
            row << (v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
        }
        rows.rows.append(row);
    }
    return rows;
}

// Only 1 picks the exit date; any other value, 2 included, means the issue date. A list that
// accepts the cancellation date has to test for 2 before it calls this.
QString colunaData(int tipoData)
{
    return tipoData == 1 ? QStringLiteral("N.DT_SAIDA") : QStringLiteral("N.DT_EMISSAO");
}

// Starts with AND so that listaNotas can append it as it stands. The COALESCE keeps invoices that
// have no status yet: null <> '2' is not true in SQL, and they would drop out of the list.
const QString kValida = QStringLiteral(" AND NOT ") + CondicaoNotaCancelada(QStringLiteral("N.")) +
                        QStringLiteral(" AND COALESCE(N.NFE_STATUS, ' ') <> '2'");

// Also serves the voided numbers, whose Args name is an alias of this struct. The cancelled and
// denied lists have structs of their own and build their period directly.
PeriodoFiscal periodoDe(db::Database &db, const SP_ERP_CONSULTA_FATURAMENTO_Args &args)
{
    return PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_DIV, args.PDT_INICIAL, args.PDT_FINAL,
                             args.PTIPO_DATA);
}

} // namespace

db::RowSet SP_ERP_CONSULTA_FATURAMENTO(db::Database &db,
                                       const SP_ERP_CONSULTA_FATURAMENTO_Args &args)
{
    const PeriodoFiscal p = periodoDe(db, args);
    // The extra columns come back at 6, 7 and 8 and move to 7, 8 and 9 once EST is inserted. The
    // header and every row must be shifted alike, or the names no longer match the values.
    db::RowSet rows =
        listaNotas(db, QStringLiteral("NF_LANC"), p, colunaData(p.tipoData), kValida, {},
                   {QStringLiteral("NFE_MOTIVO_RET"), QStringLiteral("NFE_PROTOCOLO_NFE"),
                    QStringLiteral("NFE_DANFE_IMPRESSO")});
    // EST goes after the CFOP, as the layouts read it.
    rows.columns.insert(6, QStringLiteral("EST"));
    for (QVariantList &row : rows.rows)
        row.insert(6, estDe(row.at(5).toString()));
    return rows;
}

db::RowSet SP_ERP_CONSULTA_CANCELADAS(db::Database &db, const SP_ERP_CONSULTA_CANCELADAS_Args &args)
{
    const PeriodoFiscal p = PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_DIV, args.PDT_INICIAL,
                                              args.PDT_FINAL, args.PTIPO_DATA);
    // With type 2, an invoice issued on 30 January and cancelled on 2 February belongs to
    // February; with type 0 it belongs to January.
    const QString date = p.tipoData == 2 ? QStringLiteral("N.DT_CANC") : colunaData(p.tipoData);
    db::RowSet rows =
        listaNotas(db, QStringLiteral("NF_LANC"), p, date,
                   QStringLiteral(" AND ") + CondicaoNotaCancelada(QStringLiteral("N.")), {},
                   {QStringLiteral("USER_CANC"), QStringLiteral("DT_CANC"),
                    QStringLiteral("NFE_JUSTIFIC_CANCEL")});
    rows.columns.insert(6, QStringLiteral("EST"));
    // EST has to go in first. Before the insertion DT_CANC stands at 7 and the justification at 8;
    // after it DT_CANC is at 8, which is the position converted here.
    for (QVariantList &row : rows.rows) {
        row.insert(6, estDe(row.at(5).toString()));
        row[8] = db::toDate(row.at(8));
    }
    return rows;
}

db::RowSet SP_ERP_CONS_NF_INUTILIZADAS(db::Database &db,
                                       const SP_ERP_CONS_NF_INUTILIZADAS_Args &args)
{
    const PeriodoFiscal p = periodoDe(db, args);
    // The table itself holds the voided numbers, so no condition is passed, not even kValida. This
    // list has no EST column.
    return listaNotas(db, QStringLiteral("NF_LANC_INU"), p, colunaData(p.tipoData), QString(), {},
                      {});
}

db::RowSet SP_ERP_CONSULTA_DENEGADAS(db::Database &db, const SP_ERP_CONSULTA_DENEGADAS_Args &args)
{
    const PeriodoFiscal p = PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_DIV, args.PDT_INICIAL,
                                              args.PDT_FINAL, args.PTIPO_DATA);
    // Any PTIPO other than 1 gives the denials not reversed yet, and a null DENEGADA_ESTORNO
    // counts among them.
    const bool estornadas = args.PTIPO == 1;
    db::RowSet rows = listaNotas(
        db, QStringLiteral("NF_LANC"), p, colunaData(p.tipoData),
        estornadas ? QStringLiteral(" AND N.NFE_STATUS = '2' AND N.DENEGADA_ESTORNO = 'S'")
                   : QStringLiteral(" AND N.NFE_STATUS = '2'"
                                    " AND COALESCE(N.DENEGADA_ESTORNO, 'N') <> 'S'"),
        {}, {});
    // Appending is enough here: with no extra columns the end of the row is position 6, where the
    // other lists insert EST.
    rows.columns << QStringLiteral("EST");
    for (QVariantList &row : rows.rows)
        row << estDe(row.at(5).toString());
    return rows;
}

db::RowSet SP_ERP_CONSULTACUSTOMEDIOPRODUTOS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             const QString &PMESANO)
{
    const int company = PCOD_EMP;
    const int branch = PCOD_DIV;
    const QString mesAno = PMESANO.trimmed();
    // Branch 0 is no wildcard here: the branch is compared as given. The month is bound as text,
    // only trimmed, so it must be written the way the table stores it, "03/2024" and not "3/2024".
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT F.COD_EMP, F.COD_FIL, F.COD_PROD, F.MES_ANO, F.SALDO_QTD,"
                               " F.SALDO_VALOR, F.CUSTO_MEDIO FROM NF_FECHTO_ESTOQUE F"
                               " WHERE F.COD_EMP = ? AND F.COD_FIL = ? AND F.MES_ANO = ?"
                               " ORDER BY F.COD_PROD"),
                {company, branch, mesAno});
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_EMP"),     QStringLiteral("COD_FIL"),
                    QStringLiteral("COD_PROD"),    QStringLiteral("MES_ANO"),
                    QStringLiteral("SALDO_QTD"),   QStringLiteral("SALDO_VALOR"),
                    QStringLiteral("CUSTO_MEDIO"), QStringLiteral("DESCRICAO")};
    // The codes are gathered while reading, so that the descriptions can be fetched in one call
    // afterwards. Until then column 7 of each row holds an empty string.
    QList<int> codes;
    while (q.next()) {
        codes << q.value(2).toInt();
        rows.rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                          q.value(3).toString().trimmed(), ArredondaValor(q.value(4).toDouble(), 3),
                          Centavos(q.value(5)), ArredondaValor(q.value(6).toDouble(), 4),
                          QString()});
    }
    const QHash<int, ProdutoLivro> produtos = LeProdutosLivro(db, company, codes);
    // value() gives a default product for a code the lookup did not return, so the row stays in
    // the list.
    for (QVariantList &row : rows.rows)
        row[7] = produtos.value(row.at(2).toInt()).descricao.left(60);
    return rows;
}

namespace {

// Ends with a space because the particular reason is appended directly to it.
const QString kMsgLivre =
    QStringLiteral("Informação incorreta para o campo de intervalo livre de notas. ");

} // namespace

// The first rule broken decides the answer; later ones are not looked at. Leaving both note
// numbers blank is valid and means no number range, but one alone is refused, with the focus sent
// to the missing one.
RecusaCanhotos VerificaFiltroCanhotos(const FiltroCanhotos &f)
{
    const QString ini = f.notaInicial.trimmed();
    const QString fim = f.notaFinal.trimmed();
    const QString intervalo = QStringLiteral("Informe o intervalo de Notas!");
    if (ini.isEmpty() && !fim.isEmpty())
        return {intervalo, QStringLiteral("I"), QStringLiteral("edtIntervalo1")};
    if (!ini.isEmpty() && fim.isEmpty())
        return {intervalo, QStringLiteral("I"), QStringLiteral("edtIntervalo2")};
    // Compared as numbers, since as text "9" would come after "10". A filled first number is
    // enough to test, because the checks above have already returned when the last one is blank.
    if (!ini.isEmpty() && fim.toLongLong() < ini.toLongLong())
        return {QStringLiteral("A Nota Inicial é maior que a Nota Final!"), QStringLiteral("I"),
                QStringLiteral("edtIntervalo1")};
    // Equal dates pass, so a single day is a valid period.
    if (f.fim < f.inicio)
        return {QStringLiteral("A data inicial é maior que a data final"), QStringLiteral("I"),
                QStringLiteral("dtpInicial")};
    // Only the placing of the commas is judged here; whether the elements are integers is left to
    // parseListParameter in ConsultaCanhotos. A blank list passes the three tests.
    const QString livre = f.listaLivre.trimmed();
    if (livre.startsWith(QLatin1Char(',')))
        return {kMsgLivre + QStringLiteral("Não pode iniciar por vírgula"), QStringLiteral("E"),
                QStringLiteral("edtIntLivNF")};
    if (livre.endsWith(QLatin1Char(',')))
        return {kMsgLivre + QStringLiteral("Não pode terminar por vírgula"), QStringLiteral("E"),
                QStringLiteral("edtIntLivNF")};
    if (livre.contains(QStringLiteral(",,")))
        return {kMsgLivre + QStringLiteral("Não pode haver vírgulas seguidas"), QStringLiteral("E"),
                QStringLiteral("edtIntLivNF")};
    return {};
}

db::RowSet ConsultaCanhotos(db::Database &db, const FiltroCanhotos &f)
{
    // The error carries only the message. A window that needs the kind of message or the control
    // to focus has to call VerificaFiltroCanhotos itself.
    const RecusaCanhotos recusa = VerificaFiltroCanhotos(f);
    if (!recusa.vazia())
        throw Error(recusa.mensagem);
    // Read before the statement is built: a malformed list throws with its own text.
    const db::ListParameter livre =
        f.listaLivre.trimmed().isEmpty()
            ? db::ListParameter{}
            : db::parseListParameter(QLatin1Char('(') + f.listaLivre.trimmed() + QLatin1Char(')'),
                                     db::ListKind::Integers);
    // The supplier's name and city win when FO was joined, otherwise the customer's are used. The
    // city is an inner join, so an invoice whose addressee has no registered city is not listed.
    QString sql =
        QStringLiteral("SELECT V.COD_CLI, V.COD_DIV, COALESCE(FO.RAZAO_SOCIAL, C.RAZAO_SOCIAL),"
                       " V.NF, V.SERIE, CI.DESCRICAO,"
                       " V.DT_EMISSAO, CI.COD_CID, V.COD_EMP, D.RAZAO_SOCIAL, N.VR_NF"
                       " FROM VW_ERP_LIVRO_SAIDA V") +
        notaDaLinhaDoLivro(db, false) +
        QStringLiteral(" JOIN TDIVISAO D ON D.COD_EMP = V.COD_EMP AND D.COD_DIV = V.COD_DIV") +
        destinatarioDaLinhaDoLivro(db, QStringLiteral("N.CPG")) +
        QStringLiteral(" JOIN TCIDADES CI ON CI.COD_EMP = V.COD_EMP"
                       " AND CI.COD_CID = COALESCE(FO.CIDADE, C.CIDADE)"
                       " WHERE V.COD_EMP = ?");
    QVariantList params{f.empresa};
    filtraPeriodo(sql, params, QStringLiteral("V.DT_EMISSAO"), f.inicio, f.fim);
    if (!f.serie.trimmed().isEmpty()) {
        // As numbers: "001" is series 1; a series of letters is compared as it stands.
        sql += QStringLiteral(" AND LTRIM(TRIM(V.SERIE), '0') = ?");
        QString serie = f.serie.trimmed();
        // Mirrors the LTRIM on the column: both sides must lose their leading zeros. "010" becomes
        // "10", keeping the last zero, and "A1" is untouched.
        while (serie.startsWith(QLatin1Char('0')))
            serie.remove(0, 1);
        params << serie;
    }
    // Testing the first number is enough, as the filter check refuses a range with one end.
    // BETWEEN includes both ends: 10 to 12 lists 10, 11 and 12.
    if (!f.notaInicial.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND V.NF BETWEEN ? AND ?");
        params << f.notaInicial.trimmed().toLongLong() << f.notaFinal.trimmed().toLongLong();
    }
    // The list narrows the range instead of adding to it: range 1 to 10 with the list "5,12"
    // leaves only invoice 5.
    if (!livre.isEmpty()) {
        // Kept off the number index: the period is what bounds the search.
        sql += QStringLiteral(" AND V.NF + 0 IN ") + livre.sql;
        params += livre.values;
    }
    if (f.filial != 0) {
        sql += QStringLiteral(" AND V.COD_DIV = ?");
        params << f.filial;
    }
    if (f.cidade != 0) {
        sql += QStringLiteral(" AND CI.COD_CID = ?");
        params << f.cidade;
    }
    // One line per invoice, whatever its items.
    sql += QStringLiteral(" GROUP BY V.COD_CLI, V.COD_DIV, COALESCE(FO.RAZAO_SOCIAL, C.RAZAO_SOCIAL),"
                          " V.NF, V.SERIE,"
                          " CI.DESCRICAO, V.DT_EMISSAO, CI.COD_CID, V.COD_EMP, D.RAZAO_SOCIAL,"
                          " N.VR_NF");
    // The orders are sorted after the search ("+ 0"): walking the number index for the order
    // would read every invoice of the company.
    switch (f.ordem) {
    // Each value of Ordem has its case and there is no default, so a new value without one would
    // run with no ORDER BY at all.
    case FiltroCanhotos::Ordem::Filial:
        sql += QStringLiteral(" ORDER BY V.COD_DIV + 0, V.NF");
        break;
    case FiltroCanhotos::Ordem::Cidade:
        sql += QStringLiteral(" ORDER BY CI.COD_CID, V.NF");
        break;
    case FiltroCanhotos::Ordem::DataEmissao:
        sql += QStringLiteral(" ORDER BY V.DT_EMISSAO, V.NF");
        break;
    // The branch breaks the tie, since two branches may use the same number.
    case FiltroCanhotos::Ordem::Intervalo:
        sql += QStringLiteral(" ORDER BY V.NF + 0, V.COD_DIV");
        break;
    }
    db::RowSet rows;
    // The names follow the order of the values appended below. MSG and CLIENTE are not columns of
    // the query but sentences put together from the branch's name and from the code, name and
    // value.
    rows.columns = {
        QStringLiteral("CODIGO"),     QStringLiteral("COD_DIV"), QStringLiteral("RAZAO_SOCIAL"),
        QStringLiteral("NF"),         QStringLiteral("SERIE"),   QStringLiteral("CIDADE"),
        QStringLiteral("DT_EMISSAO"), QStringLiteral("COD_CID"), QStringLiteral("COD_EMP"),
        QStringLiteral("MSG"),        QStringLiteral("CLIENTE")};
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        const QString codigo = q.value(0).toString();
        const QString nome = q.value(2).toString().trimmed();
        // Decimal comma and no thousands separator: 1234.5 becomes "1234,50".
        const QString valor = QString::number(Centavos(q.value(10)), 'f', 2)
                                  .replace(QLatin1Char('.'), QLatin1Char(','));
        rows.rows.append({q.value(0).toInt(), q.value(1).toInt(), nome, q.value(3).toInt(),
                          q.value(4).toString().trimmed(), q.value(5).toString().trimmed(),
                          db::toDate(q.value(6)), q.value(7).toInt(), q.value(8).toInt(),
                          QStringLiteral("RECEBEMOS DE ") + q.value(9).toString().trimmed() +
                              QStringLiteral(" OS PRODUTOS CONSTANTES DA NOTA FISCAL"),
                          QStringLiteral("CLIENTE ") + codigo + QStringLiteral(" - ") + nome +
                              QStringLiteral(" | VALOR: ") + valor});
    }
    return rows;
}

// The descending order puts the highest series first, so only one row is read. The result suits
// FiltroCanhotos::serie, whose leading zeros ConsultaCanhotos strips before comparing.
QString SerieCanhotos(db::Database &db, int company, int branch)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT SERIE FROM NF_CFG_P WHERE COD_EMP = ?"
                                         " AND COD_DIV = ? ORDER BY SERIE DESC"),
                          {company, branch});
    if (!q.next())
        return {};
    const QString serie = q.value(0).toString().trimmed();
    // A blank series stays empty; padding it would give "000", which looks like a real series. "1"
    // becomes "001", and a series longer than three characters is not cut.
    return serie.isEmpty() ? QString() : serie.rightJustified(3, QLatin1Char('0'));
}

} // namespace tarvo::invoicing
