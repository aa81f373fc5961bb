/*
 * Lists the customers without a recent order and draws them seller by seller.
 * SP_ERP_CONSCLISEMMOVXXMESES first gathers each customer's largest and last order into a hash,
 * then reads the customers, fills the two values in and drops the rows that do not belong.
 * DesenhaClientesSemMovimento walks that result once and opens a group wherever VENDEDOR changes,
 * so it relies on the query's order by seller.
 */
#include "reports/customers_without_movement.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/server_clock.h"
#include "reports/report_sheet.h"

#include <QHash>
#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// The column is text. One that does not parse gives an invalid date, which the filter below takes
// as a reason to keep the customer.
QDate dataCadastro(const QVariant &v)
{
    return QDate::fromString(v.toString().trimmed(), u"dd/MM/yyyy"_s);
}

} // namespace

// Two reads joined in memory: the company's orders summed per customer (every customer's
// history is the report's matter, read once) and the company's customers; a new database would
// plan the join as a read of the orders per customer. The period of movement and the
// registration dates are applied to the rows read.
db::RowSet SP_ERP_CONSCLISEMMOVXXMESES(db::Database &db, const SP_ERP_CONSCLISEMMOVXXMESES_Args &a)
{
    const QDate hoje = db::DataServidor(db).date();
    // Going to the first of the month before subtracting gives whole months: on 17 May with
    // PULTXXMESES 3 the limit is 1 February at 0:00, so an order of that day counts as movement
    // and one of 31 January does not.
    const QDateTime limite(QDate(hoje.year(), hoje.month(), 1).addMonths(-a.PULTXXMESES),
                           QTime(0, 0));
    QString pedidos = u"SELECT COD_CLI, MAX(VR_PEDIDO), MAX(DATA) FROM PV_PEDIDO"
                      " WHERE COD_EMP = ? AND COALESCE(SITUACAO, '') <> 'C'"_s;
    QVariantList valoresPedidos{a.PCOD_EMP};
    // The type also narrows the two maxima, so a customer whose recent orders are all of another
    // type is still listed.
    if (a.PTIPO_MOVTO != 0) {
        pedidos += u" AND TIPO_MOVTO = ?"_s;
        valoresPedidos << a.PTIPO_MOVTO;
    }
    pedidos += u" GROUP BY COD_CLI"_s;
    // A customer without a counted order has no entry here and keeps NULL in both columns.
    QHash<int, std::pair<QVariant, QVariant>> compras;
    QSqlQuery p = db.exec(pedidos, valoresPedidos);
    while (p.next())
        compras.insert(p.value(0).toInt(), {p.value(1), p.value(2)});

    // Whichever column is picked leaves under the name NOME_FANTASIA, so the drawing needs no
    // choice of its own.
    const QString nome = a.PTIPO_NOME == 1 ? u"C.RAZAO_SOCIAL"_s : u"C.NOME_FANTASIA"_s;
    QString sql =
        u"SELECT C.COD_CLI, "_s + nome +
        u" AS NOME_FANTASIA, C.BAIRRO, CI.DESCRICAO AS CIDADE, C.UF, C.TELEFONES, C.CONTATO,"
        " AT.DESCRICAO AS ATIVIDADE, CP.DESCRICAO AS COND_PAGTO, CAST(NULL AS NUMERIC(12,2))"
        " AS MAIOR_COMPRA, C.CLIHSTCRED, C.ENDERECO, C.NUMERO, CAST(NULL AS TIMESTAMP) AS"
        " ULT_COMPRA, C.VENDEDOR, V.NOME, C.DT_CADASTRO FROM TCLIENTES C"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " LEFT JOIN TATIVIDADES AT ON AT.COD_EMP = C.COD_EMP AND AT.COD_ATIV = C.ATIVIDADE"
        " LEFT JOIN TCPG CP ON CP.COD_EMP = C.COD_EMP AND CP.COD_PAGTO = C.CPG"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
        " WHERE C.COD_EMP = ? AND COALESCE(C.ATIVO, 'S') <> 'N'"_s;
    QVariantList values{a.PCOD_EMP};
    const db::ListParameter l = db::parseListParameter(a.PCOD_VEND, db::ListKind::Integers);
    // A list that is empty, like one that holds all, adds no condition. The values follow the
    // order of the question marks: the company, then the sellers.
    if (!l.holdsAll() && !l.isEmpty()) {
        sql += u" AND C.VENDEDOR IN "_s + l.sql;
        values << l.values;
    }
    // The code after the name keeps two sellers of the same name in separate runs; mixed, each
    // change would open a new group.
    sql += u" ORDER BY COALESCE(V.NOME, ''), C.VENDEDOR, C.COD_CLI"_s;
    QSqlQuery q = db.exec(sql, values);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype codigo = rows.requireColumn(u"COD_CLI"_s);
    const qsizetype maior = rows.requireColumn(u"MAIOR_COMPRA"_s);
    const qsizetype ultima = rows.requireColumn(u"ULT_COMPRA"_s);
    const qsizetype cadastro = rows.requireColumn(u"DT_CADASTRO"_s);
    for (QVariantList &r : rows.rows)
        if (const auto c = compras.constFind(r.value(codigo).toInt()); c != compras.constEnd()) {
            r[maior] = c->first;
            r[ultima] = c->second;
        }
    // Runs after the merge because it tests ULT_COMPRA. A NULL there means no counted order, so
    // only the registration date can remove the customer. Both ends of that period are included.
    rows.rows.removeIf([&](const QVariantList &r) {
        if (!r.value(ultima).isNull() && r.value(ultima).toDateTime() >= limite)
            return true;
        const QDate d = dataCadastro(r.value(cadastro));
        return d.isValid() && d >= a.PDT_INI && d <= a.PDT_FIM;
    });
    return rows;
}

namespace {

void cabecalhoSemMovimento(FolhaRelatorio &f, const CabecalhoSemMovimento &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.negrito(90, u"Clientes sem Movimentação nos Últ. "_s + cab.meses + u" Meses"_s);
    f.direita(287, 40, u"Página : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 5;
    f.texto(10, u"Tipo de Movimento: "_s + cab.tipoMovimento);
    f.direita(287, 60, u"Somente Clientes Ativos"_s);
    f.y += 4;
    f.texto(10, u"Vendedor: "_s + cab.vendedores.left(150));
    f.y += 5;
    const std::pair<double, QString> linha1[] = {
        {10, u"Código"_s},    {25, u"Nome"_s},      {85, u"Bairro"_s},
        {130, u"UF"_s},       {140, u"Telefones"_s}, {185, u"Atividade"_s},
        {230, u"Maior Compra"_s}, {262, u"Últ. Compra"_s}};
    for (const auto &[x, t] : linha1)
        f.texto(x, t);
    f.y += 4;
    const std::pair<double, QString> linha2[] = {{25, u"Endereço"_s}, {85, u"Número"_s},
                                                 {100, u"Cidade"_s},  {140, u"Contato"_s},
                                                 {185, u"Cond.Pagto."_s}, {240, u"R$"_s}};
    for (const auto &[x, t] : linha2)
        f.texto(x, t);
    f.canvas.line(10, f.y + 4, 287, f.y + 4);
    f.y += 6;
}

void totalRegistros(FolhaRelatorio &f, qsizetype n)
{
    f.negrito(10, u"Total de Registros : "_s + QString::number(n));
    f.y += 6;
}

} // namespace

report::Document DesenhaClientesSemMovimento(const db::RowSet &rows,
                                             const CabecalhoSemMovimento &cab)
{
    FolhaRelatorio f(report::Orientation::Landscape, 7);
    cabecalhoSemMovimento(f, cab);
    qsizetype noGrupo = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariant vendedor = rows.value(i, u"VENDEDOR"_s);
        const bool novoGrupo = i == 0 || vendedor != rows.value(i - 1, u"VENDEDOR"_s);
        if (novoGrupo && i > 0) {
            totalRegistros(f, noGrupo);
            noGrupo = 0;
        }
        if (f.y > 180)
            cabecalhoSemMovimento(f, cab);
        if (novoGrupo) {
            f.negrito(10, u"Vendedor "_s + vendedor.toString() + u"-"_s +
                              rows.value(i, u"NOME"_s).toString());
            f.y += 5;
        }
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)).toString(); };
        f.texto(10, v("COD_CLI"));
        f.texto(25, v("NOME_FANTASIA").left(30));
        f.texto(85, v("BAIRRO").left(22));
        f.texto(130, v("UF"));
        f.texto(140, v("TELEFONES").left(22));
        f.texto(185, v("ATIVIDADE").left(22));
        const QVariant maior = rows.value(i, u"MAIOR_COMPRA"_s);
        // No counted order leaves the amount blank instead of printing zero.
        if (!maior.isNull())
            f.direita(255, 25, formatFloat(u"#,0.00;-#,0.00"_s, maior.toDouble()));
        f.texto(262, DiaRelatorio(rows.value(i, u"ULT_COMPRA"_s)));
        f.y += 4;
        f.texto(25, v("ENDERECO").left(30));
        f.texto(85, v("NUMERO"));
        f.texto(100, v("CIDADE").left(20));
        f.texto(140, v("CONTATO").left(22));
        f.texto(185, v("COND_PAGTO").left(30));
        f.y += 4;
        f.texto(25, v("CLIHSTCRED").left(200));
        f.y += 5;
        ++noGrupo;
    }
    // The loop prints a group's count when the next seller begins, so the last group's is printed
    // here; with no rows there is no group and only the final total, 0, appears.
    if (!rows.isEmpty())
        totalRegistros(f, noGrupo);
    f.canvas.line(10, f.y, 287, f.y);
    f.y += 2;
    totalRegistros(f, rows.size());
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
