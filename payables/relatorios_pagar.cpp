/*
 * Builds the payables reports (open, overdue, paid, by due date, by issue date and the settlement
 * receipt) as row sets ready to print. The list reports share one join of titles, instalments and
 * creditors and one block of optional filters, and differ in their main condition, columns and
 * order. Values are bound by position, so each parameter list has to follow the order of the
 * placeholders in the assembled text. After the query, several reports add computed columns to the
 * rows, changing the column list and the rows together so that positions still agree.
 */
#include "payables/relatorios_pagar.h"

#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/server_clock.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// The document type of the filter's index; an index out of the list matches no title.
QString tipoDocumento(int indice)
{
    // Index 0 gives an empty text, which switches the type filter off. An index outside the list
    // gives a text that is not empty, so the filter stays on.
    static const QStringList tipos{QString(), u"CH"_s, u"PD"_s, u"NF"_s};
    return indice >= 0 && indice < tipos.size() ? tipos[indice] : u"#"_s;
}

// An origin other than 1 or 2 gives an empty flag, and the list then holds supplier and expense
// titles alike.
QString flagDaOrigem(int origem)
{
    return origem == 1 ? u"F"_s : origem == 2 ? u"D"_s : QString();
}

// Every filter is in the text; a first value of 0 switches its own condition off, so the
// statement never changes with the filters and each value is bound.
const char16_t kFiltrosComuns[] = u" AND (? = 0 OR T.COD_DIV = ?)"
                                  " AND (? = 0 OR T.FLAG = ?)"
                                  " AND (? = 0 OR T.COD_FORN = ?)"
                                  " AND (? = 0 OR T.TIPO_TITULO = ?)"
                                  " AND (? = 0 OR T.COD_CUSTOS = ?)"
                                  " AND (? = 0 OR T.CONTA_RESULTADO_RED = ?)";

// Gives two values for each condition of kFiltrosComuns, a switch and the value compared, in the
// order of that text. Branch 0 makes its condition 0 = 0 and lets every branch through; branch 3
// leaves T.COD_DIV = 3 to decide. The two text filters cannot be compared with 0, so their switch
// is 1 when the text is not empty. A condition added there needs its pair at the same place here.
QVariantList filtrosComuns(int divisao, int origem, int credor, int tipoTit, int custos, int conta)
{
    const QString flag = flagDaOrigem(origem);
    const QString tipo = tipoDocumento(tipoTit);
    return {divisao,
            divisao,
            int(!flag.isEmpty()),
            flag,
            credor,
            credor,
            int(!tipo.isEmpty()),
            tipo,
            custos,
            custos,
            conta,
            conta};
}

// The title's creditor: the supplier by its code's index, the company an expression on both
// sides (columnLeadingNoIndex). Never analysed, the register's indexes led by the company tie
// with its key and the cities' (a level shallower) was read whole for each title; with the
// title's side plain the bound company reached the register as a filter of its own, which
// analysed is costed at a row in 200 (the register read once and walked for each title).
QString credor(const db::Database &db)
{
    return u" LEFT JOIN TFORNECEDOR F ON (T.FLAG = 'F' AND "_s +
           db::columnLeadingNoIndex(db, u"F.COD_EMP"_s) + u" = "_s +
           db::columnLeadingNoIndex(db, u"T.COD_EMP"_s) +
           u" AND F.COD_FORN = T.COD_FORN) LEFT JOIN CP_CONTASDESP D ON"
           " (T.FLAG = 'D' AND D.COD_EMP = T.COD_EMP AND D.COD_CONTA = T.COD_FORN)"_s;
}

// An instalment belongs to its title by company, creditor, number and type together. The join is
// an inner one, so a title without instalments does not appear in these reports.
const char16_t kParcelas[] = u" FROM CP_TITULOS T JOIN CP_PARCELAS P ON (P.COD_EMPR = T.COD_EMP"
                             " AND P.COD_FORN = T.COD_FORN AND P.COD_TITULO = T.TITULO"
                             " AND P.TIPO = T.TIPO_TITULO)";

// The title's note is selected twice, as OBS and as TIT_OBS, and the instalment's as PAR_OBS. The
// general report later removes four of these columns by name.
const char16_t kColunasAbertos[] =
    u"SELECT T.COD_EMP, T.TITULO, T.TIPO_TITULO, T.COD_DIV, T.DT_EMISSAO, T.VR_TOTAL,"
    " T.CENTRO_CUSTOS, T.OBS, T.FPG, T.SITUACAO, T.FLAG, T.USUARIO, T.DT_ALTERA, T.OPERACAO,"
    " T.DOC, P.COD_EMPR, P.COD_TITULO, P.TIPO, P.PARCELA, P.VR_PARCELA, P.DT_VENCTO, P.DT_PAGTO,"
    " P.JUROS, P.DESCONTOS, P.BOLETO, P.VR_PAGO, P.DT_VENCTO_ORIG, T.OBS AS TIT_OBS,"
    " P.OBS AS PAR_OBS, T.COD_FORN, F.FANTASIA, D.DESCRICAO, D.COD_CONTA";

// Appends DIAS_ATRASO: whole days from each row's due date to `base`, never below 0.
void diasAtraso(db::RowSet &linhas, const QDate &base)
{
    // Due on 10 March with a base of 15 March gives 5; due on 20 March gives 0, as does a row
    // without a valid due date.
    const qsizetype vencto = linhas.requireColumn(u"DT_VENCTO"_s);
    linhas.columns << u"DIAS_ATRASO"_s;
    for (QVariantList &linha : linhas.rows) {
        const QDate d = db::toDate(linha[vencto]);
        linha << (d.isValid() ? std::max<qint64>(0, d.daysTo(base)) : 0);
    }
}

// Runs the open instalments query for both open reports, which pass in their own order. PTIPO_DATA
// chooses the date that the period applies to, 0 the issue date and 1 the due date; another value
// satisfies neither branch and returns no rows.
db::RowSet abertos(db::Database &db, const SP_ERP_CONS_TIT_PG_ABERTOS_Args &a, const QString &ordem)
{
    QVariantList params{a.PCOD_EMP};
    // The type and the period are bound twice, once for each branch of the date condition, after
    // the company and the common filters.
    params << filtrosComuns(a.PCOD_DIV, a.PTIPO, a.PCOD_FILTRO, a.PTIPO_TIT, a.PCOD_CUSTOS,
                            a.PCONTA_RESULTADO_RED)
           << a.PTIPO_DATA << a.PDT_INI << a.PDT_FINAL << a.PTIPO_DATA << a.PDT_INI << a.PDT_FINAL;
    QSqlQuery q = db.exec(QString::fromUtf16(kColunasAbertos) + QString::fromUtf16(kParcelas) +
                              credor(db) + u" WHERE T.COD_EMP = ? AND P.DT_PAGTO IS NULL"_s +
                              QString::fromUtf16(kFiltrosComuns) +
                              u" AND ((? = 0 AND T.DT_EMISSAO BETWEEN ? AND ?)"
                              " OR (? = 1 AND P.DT_VENCTO BETWEEN ? AND ?)) ORDER BY "_s +
                              ordem,
                          params);
    db::RowSet linhas = db::RowSet::fromQuery(q, 2);
    // The days late are counted to the date DataServidor gives, not to the end of the period asked
    // for.
    diasAtraso(linhas, db::DataServidor(db).date());
    return linhas;
}

// The code comes first here because the callers put the name before it: two creditors of the same
// name then stay apart.
const char16_t kOrdemCredor[] = u"T.COD_FORN, P.DT_VENCTO, T.TITULO, P.PARCELA";

} // namespace

db::RowSet SP_ERP_CONS_TIT_PG_ABERTOS(db::Database &db, const SP_ERP_CONS_TIT_PG_ABERTOS_Args &args)
{
    return abertos(db, args,
                   u"COALESCE(F.FANTASIA, D.DESCRICAO), "_s + QString::fromUtf16(kOrdemCredor));
}

db::RowSet SP_ERP_CONS_TIT_PG_ABERTOS_GERAL(db::Database &db,
                                            const SP_ERP_CONS_TIT_PG_ABERTOS_GERAL_Args &args)
{
    // Descending order puts flag 'F' before 'D', so suppliers are listed ahead of expense
    // accounts.
    db::RowSet linhas = abertos(db, args,
                                u"T.FLAG DESC, COALESCE(F.FANTASIA, D.DESCRICAO), "_s +
                                    QString::fromUtf16(kOrdemCredor));
    const qsizetype flag = linhas.requireColumn(u"FLAG"_s);
    const qsizetype credor = linhas.requireColumn(u"COD_FORN"_s);
    const qsizetype fantasia = linhas.requireColumn(u"FANTASIA"_s);
    const qsizetype descricao = linhas.requireColumn(u"DESCRICAO"_s);
    linhas.columns << u"QUEBRA"_s;
    // Builds the group title from flag, code and name, such as "DESPESA: 12 - ALUGUEL" for expense
    // account 12. This must be done before the columns it reads are removed below.
    for (QVariantList &linha : linhas.rows) {
        const bool despesa = linha[flag].toString().trimmed() == u"D"_s;
        linha << (despesa ? u"DESPESA: "_s : u"FORNECEDOR: "_s) + linha[credor].toString() +
                     u" - "_s + linha[despesa ? descricao : fantasia].toString().trimmed();
    }
    // The general layout names its group by QUEBRA alone.
    for (const QString &c : {u"COD_CONTA"_s, u"DESCRICAO"_s, u"FANTASIA"_s, u"COD_FORN"_s}) {
        // The position is looked up again for each name, because every removal shifts the columns
        // behind it. The same position then leaves the column list and each row.
        const qsizetype i = linhas.requireColumn(c);
        linhas.columns.removeAt(i);
        for (QVariantList &linha : linhas.rows)
            linha.removeAt(i);
    }
    return linhas;
}

// An instalment due on the base date itself is not overdue, as the comparison is strict. Days late
// are counted to that same base date.
db::RowSet SP_ERP_CONS_TIT_PG_ATRASO(db::Database &db, const SP_ERP_CONS_TIT_PG_ATRASO_Args &a)
{
    QVariantList params{a.PCOD_EMP, a.PDT_BASE};
    params << filtrosComuns(a.PCOD_DIV, a.PORIGEM, a.PCOD_FORN, a.PTIPO_TIT, a.PCOD_CUSTOS,
                            a.PCONTA_RESULTADO_RED);
    QSqlQuery q = db.exec(
        u"SELECT T.COD_EMP, T.COD_FORN, T.TITULO, T.TIPO_TITULO, T.COD_DIV, T.DT_EMISSAO,"
        " T.SITUACAO, T.VR_TOTAL, P.PARCELA, P.VR_PARCELA, P.DT_VENCTO, P.DT_PAGTO, P.VR_PAGO,"
        " P.DT_VENCTO_ORIG, CASE WHEN T.FLAG = 'D' THEN D.DESCRICAO ELSE F.FANTASIA END"
        " AS DESCRICAO, T.OPERACAO, T.DOC, T.OBS AS TIT_OBS, P.OBS AS PAR_OBS"_s +
            QString::fromUtf16(kParcelas) + credor(db) +
            u" WHERE T.COD_EMP = ? AND P.DT_PAGTO IS NULL AND P.DT_VENCTO < ?"_s +
            QString::fromUtf16(kFiltrosComuns) +
            u" ORDER BY P.DT_VENCTO, COALESCE(F.FANTASIA, D.DESCRICAO), T.COD_FORN, T.TITULO, P.PARCELA"_s,
        params);
    db::RowSet linhas = db::RowSet::fromQuery(q, 1);
    diasAtraso(linhas, a.PDT_BASE);
    return linhas;
}

namespace {

// Turns the flag letter into the origin number that filtrosComuns expects; a blank or unknown
// letter becomes 0, which means no flag filter.
int origemDaLetra(const QString &flag)
{
    const QString f = flag.trimmed();
    return f == u"F"_s ? 1 : f == u"D"_s ? 2 : 0;
}

// The two creditor joins test opposite flags, so at most one of them supplies a name. The name is
// null when the creditor's row is not found.
const char16_t kNome[] = u"CASE WHEN T.FLAG = 'D' THEN D.DESCRICAO ELSE F.FANTASIA END";

// The paid instalments' statement: `colunas` over the joined rows, then `resto` (grouping and
// order) after the filters.
db::RowSet pagas(db::Database &db, const SP_ERP_CONSRELTIT_PG_PAGTO_ANALIT_Args &a,
                 const QString &colunas, const QString &resto)
{
    // The company and the payment period are bound first because the WHERE clause names them ahead
    // of the common filters; `colunas` and `resto` must hold no placeholders of their own.
    QVariantList params{a.PCOD_EMP, a.PDT_PAGTO_INI, a.PDT_PAGTO_FIM};
    params << filtrosComuns(a.PCOD_DIV, origemDaLetra(a.PFLAG), a.PCOD_FORN, a.PTIPO_TIT,
                            a.PCOD_CUSTOS, a.PCONTA_RESULTADO_RED);
    QSqlQuery q = db.exec(u"SELECT "_s + colunas + QString::fromUtf16(kParcelas) + credor(db) +
                              u" WHERE T.COD_EMP = ? AND P.DT_PAGTO BETWEEN ? AND ?"_s +
                              QString::fromUtf16(kFiltrosComuns) + resto,
                          params);
    db::RowSet linhas = db::RowSet::fromQuery(q, 1);
    // `colunas` must therefore select COD_FORN and FLAG under these names.
    const qsizetype credor = linhas.requireColumn(u"COD_FORN"_s);
    const qsizetype flag = linhas.requireColumn(u"FLAG"_s);
    linhas.columns << u"COD_FORN_FLAG"_s;
    // Supplier 15 and expense account 15 share a code; the keys "15-F" and "15-D" keep them apart.
    for (QVariantList &linha : linhas.rows)
        linha << linha[credor].toString() + u"-"_s + linha[flag].toString().trimmed();
    return linhas;
}

// The 3 is the position of the creditor's name in the select list, so both callers must keep NOME
// as their third column.
const char16_t kOrdemPagas[] = u" ORDER BY T.FLAG DESC, 3, T.COD_FORN";

} // namespace

db::RowSet SP_ERP_CONSRELTIT_PG_PAGTO_ANALIT(db::Database &db,
                                             const SP_ERP_CONSRELTIT_PG_PAGTO_ANALIT_Args &args)
{
    // Within a creditor, the rows follow payment date, title and instalment.
    return pagas(db, args,
                 u"T.COD_FORN, T.FLAG, "_s + QString::fromUtf16(kNome) +
                     u" AS NOME, T.COD_DIV, T.TITULO, P.COD_TITULO, T.TIPO_TITULO, T.DOC,"
                     " T.DT_EMISSAO, P.VR_PARCELA, P.DT_VENCTO, P.DT_PAGTO, P.VR_PAGO, P.JUROS,"
                     " P.DESCONTOS, T.OBS, P.OBS AS OBS_1"_s,
                 QString::fromUtf16(kOrdemPagas) + u", P.DT_PAGTO, T.TITULO, P.PARCELA"_s);
}

db::RowSet SP_ERP_CONSRELTIT_PG_PAGTO_SINT(db::Database &db,
                                           const SP_ERP_CONSRELTIT_PG_PAGTO_SINT_Args &args)
{
    const QString nome = QString::fromUtf16(kNome);
    // One row per creditor and branch: a creditor paid in two branches gives two rows. The name
    // expression is repeated in GROUP BY because it is selected without an aggregate.
    return pagas(db, args,
                 u"T.COD_FORN, T.FLAG, "_s + nome +
                     u" AS NOME, T.COD_DIV, SUM(P.VR_PARCELA) AS VR_PARCELA,"
                     " SUM(P.VR_PAGO) AS VR_PAGO, SUM(P.JUROS) AS JUROS,"
                     " SUM(P.DESCONTOS) AS DESCONTOS"_s,
                 u" GROUP BY T.COD_FORN, T.FLAG, "_s + nome + u", T.COD_DIV"_s +
                     QString::fromUtf16(kOrdemPagas) + u", T.COD_DIV"_s);
}

namespace {

// Situation 0 open (as at the position date when there is one), 1 paid, 2 both; then the
// boleto choice 0 all, 1 with, 2 without.
const char16_t kSituacao[] = u" AND ((? = 0 AND (P.DT_PAGTO IS NULL OR (? = 1 AND P.DT_PAGTO > ?)))"
                             " OR (? = 1 AND P.DT_PAGTO IS NOT NULL) OR ? = 2)";
// An instalment whose mark is null counts as being without a boleto, which the plain comparison
// with 'S' would miss.
const char16_t kBoleto[] = u" AND (? = 0 OR (? = 1 AND P.BOLETO = 'S')"
                           " OR (? = 2 AND (P.BOLETO IS NULL OR P.BOLETO <> 'S')))";

// Gives the five values of kSituacao in order. With a position date of 31 January, an instalment
// paid on 5 February still counts as open. Without a position date the switch is 0, and the 1900
// date merely fills its placeholder.
QVariantList situacao(int sit, const std::optional<QDate> &base)
{
    return {sit, int(base.has_value()), base.value_or(QDate(1900, 1, 1)), sit, sit};
}

// Appends `coluna`: the amount paid of a row paid by `base` (any payment without one), else
// the instalment's value.
void valorImpresso(db::RowSet &linhas, const QString &coluna, const std::optional<QDate> &base)
{
    // With a base of 31 January, a row paid on 20 January gets its paid amount and one paid on 5
    // February gets the instalment's value. A payment on the base date itself counts as paid.
    const qsizetype pagto = linhas.requireColumn(u"DT_PAGTO"_s);
    const qsizetype pago = linhas.requireColumn(u"VR_PAGO"_s);
    const qsizetype parcela = linhas.requireColumn(u"VR_PARCELA"_s);
    linhas.columns << coluna;
    for (QVariantList &linha : linhas.rows) {
        const QDate d = db::toDate(linha[pagto]);
        const bool paga = d.isValid() && (!base || d <= *base);
        linha << (paga ? linha[pago] : linha[parcela]);
    }
}

// A text that is no number gives -1, which matches none of the three situations, so the report
// comes back empty instead of falling back to the open ones.
int indiceDoTexto(const QString &texto)
{
    bool ok = false;
    const int i = texto.trimmed().toInt(&ok);
    return ok ? i : -1;
}

} // namespace

db::RowSet SP_ERP_CONSRELTIT_PG_VENCTO(db::Database &db, const SP_ERP_CONSRELTIT_PG_VENCTO_Args &a)
{
    QVariantList params{a.PCOD_EMP, a.PDT_VECTO_INI, a.PDT_VECTO_FIM};
    // The boleto choice is bound three times, once for each test in kBoleto, and comes last
    // because that text closes the WHERE clause.
    params << filtrosComuns(a.PCOD_FIL, a.PORIGEM, a.PCOD_FORN, a.PTIPO_TIT, a.PCOD_CUSTOS,
                            a.PCONTA_RESULTADO_RED)
           << situacao(indiceDoTexto(a.PSIT_TIT), a.PDATA_BASE) << a.PBOL_EMI << a.PBOL_EMI
           << a.PBOL_EMI;
    QSqlQuery q = db.exec(
        u"SELECT T.COD_FORN, T.COD_DIV, T.DT_EMISSAO, P.DT_VENCTO, T.TITULO, T.DOC, P.TIPO,"
        " P.PARCELA, P.VR_PARCELA, T.FLAG, "_s +
            QString::fromUtf16(kNome) +
            u" AS NOME_DESC, T.OBS, T.OPERACAO, P.OBS AS OBS_PARC, P.BOLETO,"
            " T.CONTA_RESULTADO_RED AS COD_CONTA, P.DT_PAGTO, P.VR_PAGO"_s +
            QString::fromUtf16(kParcelas) + credor(db) +
            u" WHERE T.COD_EMP = ? AND P.DT_VENCTO BETWEEN ? AND ?"_s +
            QString::fromUtf16(kFiltrosComuns) + QString::fromUtf16(kSituacao) +
            QString::fromUtf16(kBoleto) +
            u" ORDER BY P.DT_VENCTO, COALESCE(F.FANTASIA, D.DESCRICAO), T.COD_FORN, T.TITULO,"
            " P.PARCELA"_s,
        params);
    db::RowSet linhas = db::RowSet::fromQuery(q, 4);
    const qsizetype parcela = linhas.requireColumn(u"PARCELA"_s);
    // The instalment number is handed over as text in this report.
    for (QVariantList &linha : linhas.rows)
        linha[parcela] = linha[parcela].toString();
    const qsizetype pago = linhas.requireColumn(u"VR_PAGO"_s);
    // VR_IMPRESSO is a passing column: the loop below takes it off the end of each row and puts it
    // in VR_PAGO, and then its heading goes too. It must still be the last column at that point,
    // so the bank columns are added afterwards.
    valorImpresso(linhas, u"VR_IMPRESSO"_s, a.PDATA_BASE);
    for (QVariantList &linha : linhas.rows)
        linha[pago] = linha.takeLast();
    linhas.columns.removeLast();
    linhas.columns << u"COD_BAN"_s << u"AGENCIA"_s << u"CONTA_CORRENTE"_s;
    // The three bank columns exist in the result but are null in every row.
    for (QVariantList &linha : linhas.rows)
        linha << QVariant() << QVariant() << QVariant();
    return linhas;
}

db::RowSet SP_ERP_CONSRELTIT_PG_EMISSAO(db::Database &db,
                                        const SP_ERP_CONSRELTIT_PG_EMISSAO_Args &a)
{
    QVariantList params{a.PCOD_EMP, a.PDT_EMISSAO_INI, a.PDT_EMISSAO_FIM};
    // The flag letter goes through origemDaLetra, and there is no boleto choice in this report, so
    // the situation values close the list.
    params << filtrosComuns(a.PCOD_DIV, origemDaLetra(a.PFLAG), a.PCOD_FORN, a.PTIPO_TIT,
                            a.PCENTRO_CUSTO, a.PCONTA_RESULTADO_RED)
           << situacao(a.PSIT_TIT, a.PDATA_BASE);
    QSqlQuery q = db.exec(
        u"SELECT T.COD_EMP, T.COD_FORN, T.TITULO, T.TIPO_TITULO, T.COD_DIV, T.DT_EMISSAO,"
        " T.VR_TOTAL, T.FLAG, T.SITUACAO, T.DOC, T.OPERACAO, T.OBS, P.COD_TITULO, P.PARCELA,"
        " P.VR_PARCELA, P.DT_VENCTO, P.DT_PAGTO, P.VR_PAGO, P.JUROS, P.DESCONTOS,"
        " P.OBS AS OBS_1, "_s +
            QString::fromUtf16(kNome) + u" AS NOME"_s + QString::fromUtf16(kParcelas) + credor(db) +
            u" WHERE T.COD_EMP = ? AND T.DT_EMISSAO BETWEEN ? AND ?"_s +
            QString::fromUtf16(kFiltrosComuns) + QString::fromUtf16(kSituacao) +
            u" ORDER BY T.DT_EMISSAO, T.TITULO, T.COD_FORN, T.TIPO_TITULO, P.PARCELA"_s,
        params);
    db::RowSet linhas = db::RowSet::fromQuery(q, 1);
    // The amount to print is added as a column of its own here, and VR_PAGO keeps the value read
    // from the instalment.
    valorImpresso(linhas, u"VR_PAGO_TIT"_s, a.PDATA_BASE);
    return linhas;
}

namespace {

// The latest batch of the instalment, by its settled-instalment rows.
const char16_t kLote[] = u"(SELECT MAX(R.LOTE) FROM CP_RECEBIMENTO_PARCELAS R WHERE R.COD_EMP = ?"
                         " AND R.COD_FIL = ? AND R.TITULO = ? AND R.TIPO = ? AND R.PARCELA = ?"
                         " AND R.FLAG = ? AND R.COD_FORN = ?)";

// The seven values follow the placeholders of kLote, so a change to that text must be made here in
// the same order. Type and flag are trimmed before they are compared.
QVariantList chaveLote(const SP_ERP_IMPTITULOCPBAIXADO_Args &a)
{
    return {a.PCODEMP,  a.PCOD_DIV,        a.PTITULO,  a.PTIPO.trimmed(),
            a.PPARCELA, a.PFLAG.trimmed(), a.PCOD_FORN};
}

} // namespace

db::RowSet SP_ERP_IMPTITULOCPBAIXADO(db::Database &db, const SP_ERP_IMPTITULOCPBAIXADO_Args &a)
{
    // The batch key is bound first because its subquery stands in the FROM clause, ahead of the
    // title's own key in WHERE.
    QVariantList params = chaveLote(a);
    params << a.PCODEMP << a.PCOD_FORN << a.PTITULO << a.PTIPO.trimmed() << a.PPARCELA
           << a.PFLAG.trimmed();
    // MAX without grouping returns exactly one row, so the cross join does not multiply the
    // instalment. That row is null when no batch holds the instalment, and the test on L.LOTE then
    // leaves the result empty.
    QSqlQuery q = db.exec(
        u"SELECT T.COD_DIV, T.TITULO, T.TIPO_TITULO AS TIPO, T.COD_FORN, T.DT_EMISSAO AS DATA,"
        " T.FLAG, P.DT_VENCTO AS DT_VECTO, P.DT_PAGTO, P.VR_PARCELA AS VR_PAR, P.VR_PAGO,"
        " P.JUROS, P.DESCONTOS AS DESCONTO, F.FANTASIA AS NOME_FANTASIA, D.DESCRICAO,"
        " L.LOTE, T.DOC"_s +
            QString::fromUtf16(kParcelas) + u" CROSS JOIN (SELECT "_s + QString::fromUtf16(kLote) +
            u" AS LOTE) L"_s + credor(db) +
            u" WHERE L.LOTE IS NOT NULL AND T.COD_EMP = ? AND T.COD_FORN = ? AND T.TITULO = ?"
            " AND T.TIPO_TITULO = ? AND P.PARCELA = ? AND T.FLAG = ?"_s,
        params);
    return db::RowSet::fromQuery(q);
}

db::RowSet SP_ERP_IMPTITULOCPBAIXADOFPG(db::Database &db,
                                        const SP_ERP_IMPTITULOCPBAIXADOFPG_Args &a)
{
    QVariantList params = chaveLote(a);
    // The company of the payment rows stands before the batch subquery in the text, so it goes in
    // front of the seven key values.
    params.prepend(a.PCODEMP);
    // The payments are those of the whole batch, which may have settled other instalments too.
    // Without a batch the comparison with null matches nothing. The left join keeps a payment
    // whose method is not registered.
    QSqlQuery q = db.exec(u"SELECT G.DESCRICAO, B.VALOR_PAGO, B.DATA_PAGTO, B.DATA_MOVTO, B.CMC7,"
                          " B.LOTE FROM CP_RECEBIMENTO_PAGTO B LEFT JOIN PV_FPG G ON"
                          " (G.COD_EMP = B.COD_EMP AND G.COD_FPG = B.COD_FPG)"
                          " WHERE B.COD_EMP = ? AND B.LOTE = "_s +
                              QString::fromUtf16(kLote) + u" ORDER BY B.SEQ"_s,
                          params);
    return db::RowSet::fromQuery(q);
}

// Averages, over the titles, the days from issue to due date. Rows of one title must stand
// together, since a new title is recognised by its number differing from the row before.
double PrazoMedioPagamento(const db::RowSet &linhas)
{
    const qsizetype titulo = linhas.requireColumn(u"TITULO"_s);
    const qsizetype emissao = linhas.requireColumn(u"DT_EMISSAO"_s);
    const qsizetype vencto = linhas.requireColumn(u"DT_VENCTO"_s);
    double total = 0;
    double soma = 0;
    int titulos = 0;
    int parcelas = 0;
    QVariant anterior;
    // Several instalments are halved whatever their number, as the report always did.
    const auto fecha = [&] {
        // Instalments at 30 and 60 days give 90 / 2 = 45. With a second title of one instalment at
        // 30 days, the result is (45 + 30) / 2 = 37.5.
        total += parcelas >= 2 ? soma / 2 : soma;
        soma = 0;
        parcelas = 0;
    };
    for (const QVariantList &linha : linhas.rows) {
        // The count of titles forces a start on the first row, when there is no earlier number to
        // compare; closing at that moment adds 0.
        if (titulos == 0 || linha[titulo] != anterior) {
            fecha();
            ++titulos;
            anterior = linha[titulo];
        }
        soma += double(db::toDate(linha[emissao]).daysTo(db::toDate(linha[vencto])));
        ++parcelas;
    }
    // The last title has no following row to close it, so it is added here.
    fecha();
    // An empty row set gives 0 and avoids a division by zero.
    return titulos > 0 ? total / titulos : 0.0;
}

} // namespace tarvo::payables
