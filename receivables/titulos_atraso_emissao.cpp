/*
 * Reads receivable instalments from the database and lays them out as two paged reports, one of
 * overdue instalments grouped by customer and one grouped by issue day. Both selections start from
 * the same column list and joins, append optional conditions together with their bound values, and
 * return a row set whose dates have lost their time. The printing functions rely on the sort order
 * of that row set: they find a new customer, day or title by comparing neighbouring rows. They
 * draw at a cursor that moves down the page, while a line counter kept apart from it decides when
 * the next page starts.
 */
#include "receivables/titulos_atraso_emissao.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/report/canvas.h"
#include "receivables/relatorios_comum.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Builds the shared SELECT up to its first condition, the company, so callers append further text
// starting with " AND" and bind the company as the first value. With `vendedorObrigatorio` the
// seller is an inner join and titles without one drop out; otherwise they stay, with a null NOME.
// The boleto is a left join in both cases, which is why SEUNUMERO needs its fallback.
QString colunas(bool vendedorObrigatorio)
{
    return u"SELECT P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA, T.OPERACAO, T.DATA,"
           " P.DT_VECTO, P.DT_PAGTO, P.VR_PAR, P.VR_PAGO, T.BOLETO, T.SITUACAO, T.VALOR,"
           " T.COD_CLI, T.COD_VEND, T.COD_PAGTO, C.NOME_FANTASIA, C.ATIVO, C.FLAG,"
           " C.CLIQTDTITVCDBLQ, C.CLIQTDTITABEBLQ, C.CLIDATVLDLIMCRD, C.CLIVLRLIMCRD,"
           " C.VENDEDOR, C.CIDADE, C.COD_SETOR, G.DESCRICAO AS COND_PAGTO, G.PARCELAS,"
           " COALESCE(B.SEUNUMERO, '0') AS SEUNUMERO, V.NOME"
           " FROM CR_PARCELAS P JOIN CR_TITULO T ON (T.COD_EMP = P.COD_EMP AND"
           " T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND"
           " T.SERIE = P.SERIE)"
           " JOIN TCLIENTES C ON (C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI)"
           " JOIN TCPG G ON (G.COD_EMP = T.COD_EMP AND G.COD_PAGTO = T.COD_PAGTO)"
           " LEFT JOIN CB_BOLETOCOBRANCA B ON (B.COD_EMP = P.COD_EMP AND"
           " B.NOSSONUMERO = P.BOLID) "_s +
           (vendedorObrigatorio ? u"JOIN"_s : u"LEFT JOIN"_s) +
           u" VD_VENDEDOR V ON (V.COD_EMP = T.COD_EMP AND V.COD_VEND = T.COD_VEND)"
           " WHERE P.COD_EMP = ?"_s;
}

// Midnight at the start of the day. Used for half-open ranges, so a column that carries a time
// still matches on its last day.
QDateTime inicioDoDia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// The document type to compare: none for an empty or all-zeros code.
QString tipoDocumento(const QString &tipo)
{
    // Comparing with as many zeros as the text has characters catches "0" and "00" alike, while
    // "01" comes back as "01". Callers add no type condition when the result is empty.
    const QString t = tipo.trimmed();
    return t.isEmpty() || t == QString(t.size(), u'0') ? QString() : t;
}

// Runs the statement and cuts the time off its four date columns in place. The prints compare DATA
// between neighbouring rows and count whole days, so they depend on this. Nulls are kept as null
// variants because the by-issue print tells paid from unpaid by DT_PAGTO being null.
db::RowSet le(db::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    db::RowSet r = db::RowSet::fromQuery(q);
    for (const char *c : {"DATA", "DT_VECTO", "DT_PAGTO", "CLIDATVLDLIMCRD"}) {
        const qsizetype i = r.requireColumn(QString::fromLatin1(c));
        for (QVariantList &l : r.rows)
            l[i] = l[i].isNull() ? QVariant() : QVariant(db::toDate(l[i]));
    }
    return r;
}

} // namespace

// The statement uses positional placeholders, so each condition and its value must be added in the
// same step and in the same order. The final ORDER BY keeps a customer's rows together, code
// included, because two customers may share a trade name and the print starts a block at each
// change of code.
db::RowSet SelecionaTitulosAtraso(db::Database &db, const FiltroTitulosAtraso &f)
{
    EstatisticasDosClientes(db);
    QString sql = colunas(false) +
                  u" AND T.SITUACAO = 'A' AND P.DT_VECTO < ? AND P.DT_PAGTO IS NULL"
                  " AND T.VALOR IS NOT NULL"_s;
    // The bound is the midnight after the base date: for 10/03 the test is DT_VECTO < 11/03 00:00,
    // so an instalment due on 10/03 at any hour is included.
    QVariantList params{f.empresa, inicioDoDia(f.base.addDays(1))};
    if (f.cliente) {
        sql += u" AND T.COD_CLI = ?"_s;
        params << *f.cliente;
    }
    // An optional, so unlike the branch a code of 0 still filters. The test is on the joined
    // seller row, which means titles without a matching seller disappear once a seller is chosen.
    if (f.vendedor) {
        sql += u" AND V.COD_VEND = ?"_s;
        params << *f.vendedor;
    }
    if (const QString setor = f.setor.trimmed(); !setor.isEmpty()) {
        bool ok = false;
        const int codigo = setor.toInt(&ok);
        // The placeholder is added even when the sector cannot be read, so a value must be bound
        // for it: "12" binds 12, while "12a" binds -1 and the extra condition empties the result.
        sql += u" AND C.COD_SETOR = ?"_s;
        // A sector that is no number matches no customer.
        params << (ok ? QVariant(codigo) : QVariant(-1));
        if (!ok)
            sql += u" AND 1 = 0"_s;
    }
    if (f.filial != 0) {
        sql += u" AND T.COD_DIV = ?"_s;
        params << f.filial;
    }
    if (const QString tipo = tipoDocumento(f.tipo); !tipo.isEmpty()) {
        sql += u" AND T.TIPO = ?"_s;
        params << tipo;
    }
    return le(db, sql + u" ORDER BY C.NOME_FANTASIA, T.COD_CLI, P.DT_VECTO, P.TITULO, P.PARCELA"_s,
              params);
}

// The period covers both end days in full: from 01/03 to 31/03 the bounds are 01/03 00:00 and,
// exclusive, 01/04 00:00. Ordering by issue date and then title lets the print form its day groups
// and lets the average term see each title as one run.
db::RowSet SelecionaTitulosEmissao(db::Database &db, const FiltroTitulosEmissao &f)
{
    EstatisticasDosClientes(db);
    QString sql = colunas(true) + u" AND T.DATA >= ? AND T.DATA < ?"_s;
    QVariantList params{f.empresa, inicioDoDia(f.de), inicioDoDia(f.ate.addDays(1))};
    if (f.filial != 0) {
        sql += u" AND T.COD_DIV = ?"_s;
        params << f.filial;
    }
    // This compares the seller registered on the customer, whereas the NOME column comes from the
    // seller on the title, so the two can differ in a listed row.
    if (f.vendedor != 0) {
        sql += u" AND C.VENDEDOR = ?"_s;
        params << f.vendedor;
    }
    // With a position date, instalments paid later count as still open. For 10/03 a payment made
    // on 09/03 excludes the row, while one made on 10/03 or afterwards keeps it. Situation 2
    // matches no branch here and so adds no payment condition.
    if (f.situacao == 0 && f.posicao) {
        sql += u" AND (P.DT_PAGTO IS NULL OR P.DT_PAGTO >= ?)"_s;
        params << inicioDoDia(*f.posicao);
    } else if (f.situacao == 0) {
        sql += u" AND P.DT_PAGTO IS NULL"_s;
    } else if (f.situacao == 1) {
        sql += u" AND P.DT_PAGTO IS NOT NULL"_s;
    }
    if (f.cidade != 0) {
        sql += u" AND C.CIDADE = ?"_s;
        params << f.cidade;
    }
    if (const QString tipo = tipoDocumento(f.tipo); !tipo.isEmpty()) {
        sql += u" AND T.TIPO = ?"_s;
        params << tipo;
    }
    return le(db, sql + u" ORDER BY T.DATA, P.TITULO, P.DT_VECTO, P.PARCELA"_s, params);
}

// Walks the rows once, one run per title. A title with instalments at 30 and 60 days gives 90 / 2
// = 45; with a second title of a single instalment at 15 days the result is (45 + 15) / 2 = 30.
double PrazoMedioVencimento(const db::RowSet &linhas)
{
    const qsizetype titulo = linhas.requireColumn(u"TITULO"_s);
    const qsizetype emissao = linhas.requireColumn(u"DATA"_s);
    const qsizetype vencto = linhas.requireColumn(u"DT_VECTO"_s);
    double soma = 0;
    int titulos = 0;
    for (qsizetype i = 0; i < linhas.size();) {
        qsizetype fim = i;
        double dias = 0;
        // `fim` stops at the first row of another title, and the outer loop resumes there. The
        // inner loop accepts at least row i itself, so the walk moves forward on every pass.
        while (fim < linhas.size() && linhas.rows[fim][titulo] == linhas.rows[i][titulo]) {
            dias += double(
                db::toDate(linhas.rows[fim][emissao]).daysTo(db::toDate(linhas.rows[fim][vencto])));
            ++fim;
        }
        soma += fim - i >= 2 ? dias / 2 : dias;
        ++titulos;
        i = fim;
    }
    return titulos == 0 ? 0.0 : soma / titulos;
}

report::Font FonteTitulosReceber(bool negrito)
{
    report::Font f;
    f.family = u"Liberation Mono"_s;
    f.pointSize = 9;
    f.bold = negrito;
    return f;
}

namespace {

const QString kValor = u"###,##0.00"_s;
// Line pitch in millimetres. A 9 pt font is about 3.2 mm high, so lines do not touch.
constexpr double kLinha = 4.0;

// Draws the fixed-pitch lines of a print: texts at mm positions, right-aligned ones ending at
// their position.
struct Pagina {
    report::Canvas canvas;
    // Current height on the page in millimetres. The page headers reset it, and linha() moves it
    // down.
    double y = 0;

    explicit Pagina(report::Orientation o) : canvas(report::PageSetup::a4(o)) {}
    void texto(double x, const QString &t, bool negrito = false)
    {
        canvas.text(x, y, t, FonteTitulosReceber(negrito));
    }
    // Draws into an 80 mm box whose right edge is x: for x = 117 the box runs from 37 to 117. For
    // small x the box begins left of the page, which does not matter while the text itself is
    // short.
    void direita(double x, const QString &t, bool negrito = false)
    {
        canvas.text(x - 80, y, t, FonteTitulosReceber(negrito), report::Align::Right, 80);
    }
    void linha(int n = 1) { y += kLinha * n; }
};

QString valor(double v)
{
    return formatFloat(kValor, v);
}

// A null date turns into an invalid QDate, whose text is empty, so the column stays blank.
QString dataCurta(const QVariant &v)
{
    return v.toDate().toString(u"dd/MM/yy"_s);
}

// Trimming lets callers treat a blank-padded or null column as empty with a plain isEmpty().
QString campo(const db::RowSet &r, qsizetype i, const char *coluna)
{
    return r.value(i, QString::fromLatin1(coluna)).toString().trimmed();
}

// The customer's two lines and the column titles; `continua` marks a block repeated on a new
// page.
void blocoCliente(Pagina &p, const db::RowSet &r, qsizetype i, bool continua)
{
    // A new customer's block takes six lines, this blank one included, and a continued block takes
    // five. ImprimeTitulosAtraso adds exactly these numbers to its count, so a change in height
    // here must be repeated there.
    if (!continua)
        p.linha();
    const int cliente = std::max(0, r.value(i, u"COD_CLI"_s).toInt());
    p.texto(10, u"Cli.: %1 - %2"_s.arg(cliente).arg(campo(r, i, "NOME_FANTASIA").left(22)));
    if (continua)
        p.texto(95, u"(Cont.)"_s);
    p.texto(100, u"Ativo: "_s + campo(r, i, "ATIVO"));
    p.texto(125, u"Cond.Pagto : "_s + campo(r, i, "COND_PAGTO").left(18));
    p.linha();
    p.texto(10, u"Cred.: "_s + campo(r, i, "FLAG"));
    p.texto(35, u"Tit.Venc.: "_s + campo(r, i, "CLIQTDTITVCDBLQ"));
    p.texto(70, u"Tit.Aber.: "_s + campo(r, i, "CLIQTDTITABEBLQ"));
    const QVariant limite = r.value(i, u"CLIDATVLDLIMCRD"_s);
    p.texto(105, (continua ? u"DT.Lim.Cred. : "_s : u"DT.Lim.Cred.: "_s) +
                     (limite.isNull() ? QString() : limite.toDate().toString(u"dd/MM/yyyy"_s)));
    p.texto(160, u"Vlr: "_s + QString::number(r.value(i, u"CLIVLRLIMCRD"_s).toDouble()));
    p.linha(2);
    for (const auto &[x, t] : {std::pair{10.0, u"OP."_s},
                               {17.0, u"FL."_s},
                               {23.0, u"TITULO"_s},
                               {37.0, u"TIPO"_s},
                               {48.0, u"PAR."_s},
                               {59.0, u"SERIE"_s},
                               {72.0, u"DATA"_s},
                               {120.0, u"DT.VENCTO"_s},
                               {143.0, u"DIAS ATRASO"_s},
                               {170.0, u"BOL(S/N)"_s},
                               {190.0, u"NUM.BOL"_s}})
        p.texto(x, t);
    p.direita(117, u"VALOR"_s);
    p.linha(2);
}

void cabecalhoAtraso(Pagina &p, const CabecalhoTitulosAtraso &c)
{
    p.canvas.newPage();
    p.y = 10;
    p.texto(10, u"Empresa : "_s + c.empresa.left(50));
    p.linha();
    // The seller shares its line with the report title at 65 mm. At roughly 1.9 mm per character,
    // the label plus 17 characters ends near 61 mm; a longer cut would run into the title.
    if (!c.vendedor.isEmpty())
        p.texto(10, u"Vendedor: "_s + c.vendedor.left(17));
    p.texto(65, u"Titulos em Atraso - Data: "_s + c.hoje.toString(u"dd/MM/yyyy"_s));
    p.direita(200, u"Pagina : %1"_s.arg(p.canvas.pageNumber()));
    p.linha();
    if (!c.setor.trimmed().isEmpty())
        p.texto(10, u"Setor: "_s + c.setor.trimmed());
    p.linha();
}

void subtotal(Pagina &p, double total)
{
    p.direita(87, u"Total:"_s, true);
    p.direita(117, valor(total), true);
    p.linha(2);
}

} // namespace

// Expects the rows of a customer to be adjacent. For each row the order is: close the previous
// customer, start a page if needed, open the new customer's block, then draw the instalment.
report::Document ImprimeTitulosAtraso(const db::RowSet &r, const CabecalhoTitulosAtraso &c)
{
    Pagina p(report::Orientation::Portrait);
    // Starting at the limit makes the first row open the first page.
    int contagem = 60;
    double doCliente = 0;
    double total = 0;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const bool novo = i == 0 || r.value(i, u"COD_CLI"_s) != r.value(i - 1, u"COD_CLI"_s);
        // The subtotal comes before the page check so that it stays on the page of the customer it
        // closes.
        if (novo && i > 0) {
            subtotal(p, doCliente);
            doCliente = 0;
        }
        // The count restarts at 4 for the header. A single customer therefore gets 50 instalments
        // on the first page (4 + 6 + 50 = 60) and 51 on each full page after it (4 + 5 + 51 = 60).
        if (contagem >= 60) {
            cabecalhoAtraso(p, c);
            contagem = 4;
            if (!novo) {
                blocoCliente(p, r, i, true);
                contagem += 5;
            }
        }
        if (novo) {
            blocoCliente(p, r, i, false);
            contagem += 6;
        }
        const double vr = r.value(i, u"VR_PAR"_s).toDouble();
        const QDate vencto = r.value(i, u"DT_VECTO"_s).toDate();
        p.texto(10, campo(r, i, "OPERACAO"));
        p.texto(17, campo(r, i, "COD_DIV"));
        p.direita(35, campo(r, i, "TITULO"));
        p.texto(37, campo(r, i, "TIPO"));
        p.texto(48, campo(r, i, "PARCELA"));
        p.texto(59, campo(r, i, "SERIE"));
        p.texto(72, dataCurta(r.value(i, u"DATA"_s)));
        p.direita(117, valor(vr));
        p.texto(120, vencto.toString(u"dd/MM/yy"_s));
        // Due on 01/03 and printed for 11/03 gives 10. A due date after `hoje` would give a
        // negative number, so it is held at 0. The explicit qint64 is needed because daysTo() does
        // not return int.
        p.direita(155, QString::number(std::max<qint64>(0, vencto.daysTo(c.hoje))));
        if (const QString b = campo(r, i, "BOLETO"); !b.isEmpty())
            p.texto(170, b);
        if (const QString n = campo(r, i, "SEUNUMERO"); !n.isEmpty())
            p.direita(205, n);
        p.linha();
        ++contagem;
        doCliente += vr;
        total += vr;
    }
    // Without rows the loop opens no page, so the header is drawn here to give the total line a
    // page.
    if (r.isEmpty())
        cabecalhoAtraso(p, c);
    // The loop closes a customer only when the next one begins, so the last one is closed here.
    if (doCliente > 0)
        subtotal(p, doCliente);
    p.texto(40, u"Total de Registros %1 Valor total %2"_s.arg(r.size()).arg(valor(total)));
    return p.canvas.takeDocument();
}

namespace {

void cabecalhoEmissao(Pagina &p, const CabecalhoTitulosEmissao &c)
{
    // Indexed by the situation code 0, 1 or 2. QStringList::value() gives an empty text for a code
    // outside the list.
    static const QStringList situacoes{u"Aberto"_s, u"Pagos"_s, u"Ambos"_s};
    p.canvas.newPage();
    p.y = 10;
    p.texto(5, c.filial);
    p.linha();
    p.texto(5, u"Contas a Receber"_s);
    p.texto(60, u"Titulos por Emissão de: "_s + c.de.toString(u"dd/MM/yyyy"_s) + u" A "_s +
                    c.ate.toString(u"dd/MM/yyyy"_s));
    p.direita(200, u"Pagina : %1"_s.arg(p.canvas.pageNumber()));
    p.linha();
    p.texto(5, u"Situação: "_s + situacoes.value(c.situacao));
    if (!c.vendedor.isEmpty())
        p.texto(60, u"Vendedor: "_s + c.vendedor);
    p.linha();
    for (const auto &[x, t] : {std::pair{5.0, u"EMISSAO"_s},
                               {22.0, u"OP."_s},
                               {28.0, u"FL."_s},
                               {35.0, u"TITULO"_s},
                               {48.0, u"TP"_s},
                               {54.0, u"PAR"_s},
                               {62.0, u"SERIE"_s},
                               {75.0, u"VENCTO"_s},
                               {95.0, u"PAGTO"_s},
                               {120.0, u"VALOR"_s},
                               {133.0, u"NOME"_s},
                               {178.0, u"BO(S/N) NUM."_s}})
        p.texto(x, t);
    if (c.representante) {
        p.texto(205, u"REPRESENTANTE"_s);
        p.texto(240, u"COND. PAGTO"_s);
    }
    // The header has a fixed height: column titles at 22 mm, the rule at 27 and the first row at
    // 28, whichever optional texts were drawn.
    const double largura = p.canvas.setup().widthMm;
    p.canvas.line(5, 27, largura - 5, 27, 0.3);
    p.y = 28;
}

} // namespace

report::Document ImprimeTitulosEmissao(const db::RowSet &r, const CabecalhoTitulosEmissao &c)
{
    Pagina p(c.representante ? report::Orientation::Landscape : report::Orientation::Portrait);
    // With the count at 1 after a header, a page without subtotals holds 42 rows in landscape and
    // 59 in portrait. At 4 mm a row, 42 rows end at 196 mm, inside the 210 mm of a landscape A4.
    const int limite = c.representante ? 43 : 60;
    int contagem = limite;
    double doDia = 0;
    double total = 0;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QDate emissao = r.value(i, u"DATA"_s).toDate();
        const bool novoDia = i == 0 || emissao != r.value(i - 1, u"DATA"_s).toDate();
        // Closes the previous day before the page check, so its subtotal stays under its own rows.
        // The two lines it takes are counted and may themselves bring on the next page.
        if (novoDia && i > 0 && doDia != 0) {
            p.direita(131, valor(doDia), true);
            p.linha(2);
            contagem += 2;
        }
        if (novoDia)
            doDia = 0;
        if (contagem >= limite) {
            cabecalhoEmissao(p, c);
            contagem = 1;
        }
        if (novoDia)
            p.texto(5, emissao.toString(u"dd/MM/yy"_s));
        // Further instalments of the same title leave these columns blank, so a title reads as one
        // group.
        if (i == 0 || r.value(i, u"TITULO"_s) != r.value(i - 1, u"TITULO"_s)) {
            p.texto(22, campo(r, i, "OPERACAO"));
            p.texto(28, campo(r, i, "COD_DIV"));
            p.direita(47, campo(r, i, "TITULO"));
            p.texto(48, campo(r, i, "TIPO"));
        }
        p.texto(54, campo(r, i, "PARCELA"));
        p.texto(62, campo(r, i, "SERIE"));
        p.texto(75, dataCurta(r.value(i, u"DT_VECTO"_s)));
        const QVariant pagto = r.value(i, u"DT_PAGTO"_s);
        // With situation 0 a row may still carry a payment date, because a position date lets
        // later payments through. It is then shown as open, with VR_PAR and no payment date. In
        // the other situations a paid row shows VR_PAGO, so 100.00 settled with 95.00 adds 95.00
        // to the day and to the grand total.
        const bool paga = !pagto.isNull() && c.situacao != 0;
        const double mostrado = r.value(i, paga ? u"VR_PAGO"_s : u"VR_PAR"_s).toDouble();
        if (paga)
            p.texto(95, dataCurta(pagto));
        p.direita(131, valor(mostrado));
        p.texto(133, campo(r, i, "NOME_FANTASIA").left(20));
        if (const QString b = campo(r, i, "BOLETO"); !b.isEmpty())
            p.texto(179, b);
        if (const QString n = campo(r, i, "SEUNUMERO"); !n.isEmpty())
            p.direita(200, n);
        if (c.representante) {
            p.texto(205, campo(r, i, "NOME").left(15));
            p.texto(240, campo(r, i, "COND_PAGTO").left(22));
        }
        p.linha();
        ++contagem;
        doDia += mostrado;
        total += mostrado;
    }
    if (doDia > 0) {
        p.direita(131, valor(doDia), true);
        p.linha();
    }
    p.y += 10;
    p.texto(40, u"Total de Registros %1 Valor total %2"_s.arg(r.size()).arg(valor(total)));
    p.linha();
    p.texto(40, u"Prazo médio de vencimento : "_s +
                    formatFloat(u"#,##0.00"_s, PrazoMedioVencimento(r)).rightJustified(12));
    return p.canvas.takeDocument();
}

} // namespace tarvo::receivables
