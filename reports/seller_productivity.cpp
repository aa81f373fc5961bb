/*
 * Counts one seller's orders by hour, weekday or month and draws the result as an A4 table. The
 * three SP_ERP_ functions differ in the TipoProdutividade they hand to produtividade, which runs
 * the query from pedidos, gathers the orders into units and turns the unit numbers into labels.
 * DesenhaProdutividade takes such a RowSet, without touching the database, and prints it with
 * totals. The two halves agree through the column names, so the kind passed to the drawing must be
 * the one the rows were built with.
 */
#include "reports/seller_productivity.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/canvas.h"
#include "framework/report/standard_header.h"
#include "reports/report_forms.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

struct Unidade {
    int qtd = 0;
    double total = 0;
};

// The seller's orders of the period: the chosen date, the keying stamp and the value.
QSqlQuery pedidos(db::Database &db, const ArgsProdutividade &a)
{
    // A column name cannot be bound as a parameter, so it is picked from this fixed list. The
    // clamp keeps the index inside it: -1 reads DATA and 5 reads DT_CADASTRO_PDA.
    static const QString colunas[] = {u"PD.DATA"_s, u"PD.DT_ENTREGA"_s, u"PD.DT_CADASTRO_PDA"_s};
    const QString data = colunas[std::clamp(a.PTIPO_DT, 0, 2)];
    const LimitesPeriodo periodo = Limites(a.PDT_INI, a.PDT_FINAL);
    // The CASE has no ELSE, so a desk order gives NULL there and COALESCE goes on to the next
    // stamp. SITUACAO is wrapped because NULL <> 'C' is not true and would drop the orders with no
    // status.
    QString sql = u"SELECT "_s + data +
                  u" AS DT_REF, COALESCE(CASE WHEN PD.ID_PDA IS NOT NULL THEN PD.DT_CADASTRO_PDA"
                  " END, PD.DATA_HORA_CADASTRO, PD.DATA) AS DT_HORA, PD.VR_PEDIDO"
                  " FROM PV_PEDIDO PD WHERE PD.COD_EMP = ? AND PD.COD_VEND = ?"
                  " AND COALESCE(PD.SITUACAO, '') <> 'C' AND "_s +
                  data + u" >= ? AND "_s + data + u" < ?"_s;
    // Placeholders are matched by position, so a value is appended together with its condition, in
    // the same order.
    QVariantList values{a.PCOD_EMP, a.PCOD_VEND, periodo.inicio, periodo.fimAberto};
    if (a.PCOD_DIV != 0) {
        sql += u" AND PD.COD_DIV = ?"_s;
        values << a.PCOD_DIV;
    }
    if (a.PTIPO_MOVTO != 0) {
        sql += u" AND PD.TIPO_MOVTO = ?"_s;
        values << a.PTIPO_MOVTO;
    }
    if (a.PCANAL_VENDA == 1)
        sql += u" AND PD.ID_PDA IS NULL"_s;
    else if (a.PCANAL_VENDA == 2)
        sql += u" AND PD.ID_PDA IS NOT NULL"_s;
    return db.exec(sql, values);
}

QString rotuloHora(int h)
{
    const QString hh = u"%1"_s.arg(h, 2, 10, QChar(u'0'));
    return hh + u":00 às "_s + hh + u":59"_s;
}

QString rotuloDia(int d)
{
    static const QString dias[] = {u"Domingo"_s, u"Segunda"_s, u"Terça"_s, u"Quarta"_s,
                                   u"Quinta"_s, u"Sexta"_s, u"Sábado"_s};
    return dias[d % 7];
}

QString rotuloMes(int m)
{
    static const QString meses[] = {u"Janeiro"_s, u"Fevereiro"_s, u"Março"_s, u"Abril"_s,
                                    u"Maio"_s, u"Junho"_s, u"Julho"_s, u"Agosto"_s,
                                    u"Setembro"_s, u"Outubro"_s, u"Novembro"_s, u"Dezembro"_s};
    return meses[(m - 1) % 12];
}

// The unit of an order: hour 0..23, weekday 0 (Sunday)..6, month 1..12.
int unidade(TipoProdutividade tipo, const QDateTime &ref, const QDateTime &hora)
{
    switch (tipo) {
    case TipoProdutividade::Hora:
        return hora.time().hour();
    case TipoProdutividade::Dia:
        // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, which puts it first
        // in the map and matches index 0 of rotuloDia.
        return ref.date().dayOfWeek() % 7;
    case TipoProdutividade::Mes:
        break;
    }
    return ref.date().month();
}

db::RowSet produtividade(db::Database &db, const ArgsProdutividade &a, TipoProdutividade tipo)
{
    // The map's key order gives the rows their order, and a unit without orders gets no entry and
    // so no row. The year is not in the key: a period over two years adds both Januaries into one
    // row.
    std::map<int, Unidade> unidades;
    QSqlQuery q = pedidos(db, a);
    while (q.next()) {
        Unidade &u = unidades[unidade(tipo, q.value(0).toDateTime(), q.value(1).toDateTime())];
        ++u.qtd;
        u.total += q.value(2).toDouble();
    }
    // Indexed by the enum's value, so this array must follow the order Hora, Dia, Mes, as must the
    // arrays in cabecalho and DesenhaProdutividade.
    static const QString periodo[] = {u"HORA_PED"_s, u"DIA_SEM"_s, u"MES"_s};
    db::RowSet out;
    out.columns = {periodo[int(tipo)], u"NOME"_s, u"QTD_PED"_s, u"TOTAL_PED"_s};
    const QString nome = unidades.empty() ? QString() : app::NomeVendedor(db, a.PCOD_EMP, a.PCOD_VEND).value_or(QString());
    for (const auto &[chave, u] : unidades) {
        const QString rotulo = tipo == TipoProdutividade::Hora  ? rotuloHora(chave)
                               : tipo == TipoProdutividade::Dia ? rotuloDia(chave)
                                                                : rotuloMes(chave);
        out.rows << QVariantList{rotulo, nome, u.qtd, ArredondaValor(u.total, 2)};
    }
    return out;
}

} // namespace

// PTIPO_DT decides here which orders fall in the period, but not their hour, which comes from
// DT_HORA.
db::RowSet SP_ERP_CONS_PRODUTIVIDADE_POR_HORA(db::Database &db,
                                              const SP_ERP_CONS_PRODUTIVIDADE_POR_HORA_Args &a)
{
    return produtividade(db, a, TipoProdutividade::Hora);
}

// The weekday follows PTIPO_DT: with 1, an order taken on a Monday and delivered on a Wednesday
// counts under Quarta.
db::RowSet SP_ERP_CONS_PRODUTIVIDADE_POR_DIA(db::Database &db,
                                             const SP_ERP_CONS_PRODUTIVIDADE_POR_DIA_Args &a)
{
    return produtividade(db, a, TipoProdutividade::Dia);
}

db::RowSet SP_ERP_CONS_PRODUTIVIDADE_POR_MES(db::Database &db,
                                             const SP_ERP_CONS_PRODUTIVIDADE_POR_MES_Args &a)
{
    return produtividade(db, a, TipoProdutividade::Mes);
}

namespace {

struct Folha {
    report::Canvas canvas{report::PageSetup::a4()};
    report::Font fonte = report::fixedFont(9);
    void esquerda(double x, double y, const QString &t) { canvas.text(x, y, t, fonte); }
    void direita(double x, double y, double largura, const QString &t)
    {
        // x is the right edge: 200 with a width of 70 fills 130 to 200.
        canvas.text(x - largura, y, t, fonte, report::Align::Right, largura);
    }
};

// Opens the page itself, so it must run before anything is drawn on that page. The caller then
// sets y to 36, which puts the first row at 41, below the rule at 39.
void cabecalho(Folha &f, TipoProdutividade tipo, const CabecalhoProdutividade &cab,
               const QString &vendedor)
{
    static const QString colunas[] = {u"Hora do Dia"_s, u"Dia da Semana"_s, u"Mês do Ano"_s};
    f.canvas.newPage();
    f.esquerda(10, 10, u":: ERP - Tarvo ::"_s);
    f.direita(200, 10, 70,
              u"Emissão : "_s + QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm"_s));
    f.fonte.bold = true;
    f.esquerda(10, 16, tipo == TipoProdutividade::Hora ? u"Produtividade dos Vendedores"_s
                                                       : u"Produtividade do Vendedor"_s);
    // The font is shared with the rows, so bold has to be switched off again.
    f.fonte.bold = false;
    f.direita(200, 16, 40, u"Página : "_s + QString::number(f.canvas.pageNumber()));
    f.esquerda(10, 22, u"Período  : "_s + cab.dtIni.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                           cab.dtFim.toString(u"dd/MM/yyyy"_s));
    f.esquerda(110, 22, u"Vendedor : "_s + vendedor.left(40));
    f.esquerda(10, 28, u"Tipo de Movimento: "_s + cab.tipoMovimento);
    f.canvas.line(10, 32, 200, 32);
    f.esquerda(10, 34, colunas[int(tipo)]);
    f.direita(140, 34, 40, u"Qtd. Pedidos"_s);
    f.direita(200, 34, 50, u"Valor Total"_s);
    f.canvas.line(10, 39, 200, 39);
}

} // namespace

report::Document DesenhaProdutividade(TipoProdutividade tipo, const db::RowSet &rows,
                                      const CabecalhoProdutividade &cab)
{
    static const QString periodo[] = {u"HORA_PED"_s, u"DIA_SEM"_s, u"MES"_s};
    static const QString media[] = {u"Média de Pedidos por Hora:"_s,
                                    u"Média de Pedidos por Dia :"_s,
                                    u"Média de Pedidos por Mes :"_s};
    Folha f;
    qint64 qtd = 0;
    double total = 0;
    double y = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Rows start at 41 and go down by 5, so the 48th, at 276, is the last on a page.
        if (i == 0 || y > 275) {
            cabecalho(f, tipo, cab, rows.value(i, u"NOME"_s).toString());
            y = 36;
        }
        y += 5;
        const int q = rows.value(i, u"QTD_PED"_s).toInt();
        const double v = rows.value(i, u"TOTAL_PED"_s).toDouble();
        qtd += q;
        total += v;
        f.esquerda(10, y, rows.value(i, periodo[int(tipo)]).toString());
        f.direita(140, y, 40, QString::number(q));
        f.direita(200, y, 50, formatFloat(u"#,0.00;-#,0.00"_s, v));
    }
    // Without rows the loop opened no page, so the header is drawn here and the totals print as
    // zero.
    if (rows.isEmpty()) {
        cabecalho(f, tipo, cab, QString());
        y = 36;
    }
    f.canvas.line(10, y + 3, 200, y + 3);
    f.esquerda(60, y + 6, u"Qtd. Total:"_s);
    f.direita(140, y + 6, 40, QString::number(qtd));
    f.esquerda(120, y + 6, u"Valor Total:"_s);
    f.direita(200, y + 6, 50, formatFloat(u"#,0.00;-#,0.00"_s, ArredondaValor(total, 2)));
    // Averages over the units that have orders, not over all hours or days: 28 orders in 4 hours
    // give 7. The test avoids a division by zero.
    const double m = rows.isEmpty() ? 0.0 : double(qtd) / double(rows.size());
    f.esquerda(60, y + 11, media[int(tipo)]);
    f.direita(140, y + 11, 40, formatFloat(u"#,0;-#,0"_s, m));
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
