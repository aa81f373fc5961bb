/*
 * One query reads the period's order items, which are summed in memory per product or per month
 * and returned as nine-column rows. The chart points and both drawings read those rows by column
 * name, so a renamed column must change in all of them. The drawings share one header routine and
 * one set of value columns, and their totals add up the rows as already rounded.
 */
#include "reports/requested_fulfilled.h"

#include "framework/core/dates.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/list_parameter.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// One output row in the making: the first item of a group fills `chave`, and every item adds to
// the two sums.
struct Soma {
    QVariantList chave; // COD_PROD, COD_PROD_EXIBE, DESCRICAO, UNID, MES, ANO
    double solic = 0;
    double fat = 0;
};

// The counted items of the period by the date index, then each order's items and product by
// key; value or weight per item.
QSqlQuery itensSolicAtend(db::Database &db, const SP_ERP_CONS_SOLIC_ATEND_Args &a)
{
    const LimitesPeriodo periodo = Limites(a.PDT_INI, a.PDT_FIM);
    const QString data = a.PDATA == 0 ? u"PD.DT_ENTREGA"_s : u"PD.DATA"_s;
    // The measure multiplies both quantities: QTD_SOLIC 10, QTD 8 and a price of 2.50 on an 'F'
    // order give 25 requested and 20 invoiced.
    const QString medida = a.PANALISE == 0 ? u"COALESCE(I.VR_UNIT, 0)"_s
                                           : u"COALESCE(P.PESO_LIQ, 0)"_s;
    // SP_ERP_CONS_SOLIC_ATEND reads these seven columns by position, from 0 (date) to 6
    // (invoiced). The equalities in the WHERE make the CROSS JOINs act as inner joins, so an item
    // whose product is not found yields no row.
    QString sql =
        u"SELECT "_s + data +
        u", P.COD_PROD, FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD), P.DESCRICAO, P.UNID,"
        " COALESCE(I.QTD_SOLIC, I.QTD, 0) * "_s +
        medida +
        u", CASE WHEN PD.SITUACAO = 'F' AND COALESCE(I.CANCELADO, 'N') = 'N'"
        " THEN COALESCE(I.QTD, 0) ELSE 0 END * "_s +
        medida +
        u" FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I CROSS JOIN CE_PRODUTOS P"
        " WHERE PD.COD_EMP = ? AND "_s +
        data + u" >= ? AND "_s + data +
        u" < ? AND COALESCE(PD.SITUACAO, '') <> 'C'"
        " AND COALESCE(PD.AUTORIZACAO, '') <> 'SEMGERVDA'"
        " AND I.COD_EMP = PD.COD_EMP AND I.COD_PED = PD.COD_PED"
        " AND P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
        db.dialect().integerCode(u"I.COD_PROD"_s);
    // Values bind by position: a condition with a mark must add its value in the same step, or the
    // later ones shift.
    QVariantList values{a.PCOD_EMP, periodo.inicio, periodo.fimAberto};
    if (a.PCANCELADO != 0)
        sql += u" AND COALESCE(I.CANCELADO, 'N') = 'N'"_s;
    const std::pair<const char *, int> filtros[] = {{" AND PD.COD_DIV = ?", a.PCOD_DIV},
                                                    {" AND P.FABRICANTE = ?", a.PFABRICANTE},
                                                    {" AND PD.TIPO_MOVTO = ?", a.PTIPO_MOVTO},
                                                    {" AND P.COD_PROD = ?", a.PPRODUTO}};
    for (const auto &[condicao, valor] : filtros)
        if (valor != 0) {
            sql += QString::fromLatin1(condicao);
            values << valor;
        }
    const db::ListParameter vend = db::parseListParameter(a.PVENDEDOR, db::ListKind::Integers);
    // An empty list restricts nothing, just like the list for all.
    if (!vend.holdsAll() && !vend.isEmpty()) {
        sql += u" AND PD.COD_VEND IN "_s + vend.sql;
        values << vend.values;
    }
    // Comes on top of the seller list: a seller has to pass both conditions.
    if (a.PHAB_VIS_SUP.trimmed() == u"S"_s) {
        sql += u" AND PD.COD_VEND IN (SELECT V2.COD_VEND FROM VD_VENDEDOR V2"
               " JOIN TUSUARIOS_VISSUPER S ON S.COD_EMP = V2.COD_EMP"
               " AND S.COD_SUPVDA = V2.COD_SUP_VDA WHERE V2.COD_EMP = ? AND S.COD_USER = ?)"_s;
        values << a.PCOD_EMP << a.PCOD_USER;
    }
    return db.exec(sql, values);
}

// Per product by the column asked, ties by code.
void ordena(std::vector<Soma> &linhas, int ordem, bool crescente)
{
    // Picks the column to compare; a number outside 1 to 4 falls back to the product code.
    const auto valor = [ordem](const Soma &s) -> QVariant {
        switch (ordem) {
        case 1: return s.fat;
        case 2: return s.solic;
        case 3: return s.chave[2];
        case 4: return s.solic - s.fat;
        default: return s.chave[0];
        }
    };
    std::stable_sort(linhas.begin(), linhas.end(), [&](const Soma &x, const Soma &y) {
        const QPartialOrdering c = QVariant::compare(valor(x), valor(y));
        // Ties go by ascending code in both directions: codes 7 and 3 with equal values come out
        // as 3, 7 even in descending order.
        if (c == QPartialOrdering::Equivalent)
            return x.chave[0].toInt() < y.chave[0].toInt();
        return crescente ? c == QPartialOrdering::Less : c == QPartialOrdering::Greater;
    });
}

} // namespace

db::RowSet SP_ERP_CONS_SOLIC_ATEND(db::Database &db, const SP_ERP_CONS_SOLIC_ATEND_Args &a)
{
    const bool porMes = a.PTIPO != 0;
    // The map's order is part of the result: month keys such as 202403 for March 2024 come out by
    // date, which keeps a year's months together for the drawing.
    std::map<qint64, Soma> somas;
    QSqlQuery q = itensSolicAtend(db, a);
    while (q.next()) {
        const QDate dia = q.value(0).toDateTime().date();
        const qint64 chave = porMes ? dia.year() * 100 + dia.month() : q.value(1).toLongLong();
        Soma &s = somas[chave];
        if (s.chave.isEmpty())
            s.chave = porMes ? QVariantList{QVariant(), QVariant(), QVariant(), QVariant(),
                                            NomeMes(u"%1"_s.arg(dia.month(), 2, 10, QChar(u'0'))),
                                            dia.year()}
                             : QVariantList{q.value(1).toInt(), q.value(2).toString(),
                                            q.value(3).toString(), q.value(4).toString(),
                                            QVariant(), QVariant()};
        s.solic += q.value(5).toDouble();
        s.fat += q.value(6).toDouble();
    }
    std::vector<Soma> linhas;
    for (auto &[chave, s] : somas)
        linhas.push_back(std::move(s));
    // Months stay in date order whatever PORDEM says; the order arguments act on products alone.
    if (!porMes)
        ordena(linhas, a.PORDEM, a.PTIPO_ORDEM == 1);
    db::RowSet out;
    out.columns = {u"COD_PROD"_s, u"COD_PROD_EXIBE"_s, u"DESCRICAO"_s, u"UNID"_s,   u"MES"_s,
                   u"ANO"_s,      u"QTD_SOLIC"_s,      u"QTD_FAT"_s,   u"DIF_QTD"_s};
    // Rounding waits for the finished sums, and the difference is taken before it. The three
    // values follow the six of `chave`, matching the nine columns above.
    for (const Soma &s : linhas)
        out.rows << (QVariantList(s.chave)
                     << ArredondaValor(s.solic, 6) << ArredondaValor(s.fat, 6)
                     << ArredondaValor(s.solic - s.fat, 6));
    return out;
}

PontosSolicitadoAtendido PontosGraficoSolicAtend(const db::RowSet &rows)
{
    PontosSolicitadoAtendido p;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        p.rotulos << rows.value(i, u"MES"_s).toString();
        p.solicitado << rows.value(i, u"QTD_SOLIC"_s).toDouble();
        p.faturado << rows.value(i, u"QTD_FAT"_s).toDouble();
        p.diferenca << rows.value(i, u"DIF_QTD"_s).toDouble();
    }
    return p;
}

namespace {

QString numeroSolicAtend(const CabecalhoSolicAtend &cab, double v)
{
    return formatFloat(cab.emValor ? u"#,0.00;-#,0.00"_s : u"#,0.000;-#,0.000"_s, v);
}

void cabecalhoSolicAtend(FolhaRelatorio &f, const CabecalhoSolicAtend &cab)
{
    // Leaves f.y where the body starts. From 10, six lines lead to 34, an extra one to 38, then
    // the rule falls at 43 and the body at 45; without the extra line the body starts at 41.
    f.canvas.newPage();
    f.y = 10;
    f.negrito(10, u"Solicitado X Atendido - "_s + cab.tipo);
    f.direita(200, 40, u"Página : "_s + QString::number(f.canvas.pageNumber()));
    const QList<std::pair<QString, QString>> linhas = {
        {u"Filial            :"_s, cab.filial},
        {u"Vendedor          :"_s, cab.vendedores.left(60)},
        {u"Fabricante        :"_s, cab.fabricante},
        {u"Tipo de Movimento :"_s, cab.tipoMovto},
        {cab.rotuloData.leftJustified(18) + u":"_s, cab.intervalo},
        {u"Análise em        :"_s, cab.analise}};
    for (const auto &[rotulo, valor] : linhas) {
        f.y += 4;
        f.texto(10, rotulo + u" "_s + valor);
    }
    // The ordering wins over the product when both are filled.
    const QString extra = !cab.ordenacao.isEmpty() ? u"Ordenação : "_s + cab.ordenacao
                          : !cab.produto.isEmpty() ? u"Produto           : "_s + cab.produto
                                                   : QString();
    if (!extra.isEmpty()) {
        f.y += 4;
        f.texto(10, extra);
    }
    f.y += 5;
    f.canvas.line(10, f.y, 200, f.y);
    f.y += 2;
}

void titulosValores(FolhaRelatorio &f, const CabecalhoSolicAtend &cab, bool comPonto)
{
    const QString ponto = comPonto ? u"."_s : QString();
    // The boxes meet without overlapping: 120 to 150, 150 to 175, 175 to 200. `valores` uses the
    // same numbers, so a change here must be made there too.
    f.direita(150, 30, cab.emValor ? u"R$ Solicitado"_s : u"Qtd"_s + ponto + u" Solicitada"_s);
    f.direita(175, 25, cab.emValor ? u"R$ Faturado"_s : u"Qtd"_s + ponto + u" Faturada"_s);
    f.direita(200, 25, u"Diferença"_s);
}

void valores(FolhaRelatorio &f, const CabecalhoSolicAtend &cab, double s, double v, double d)
{
    f.direita(150, 30, numeroSolicAtend(cab, s));
    f.direita(175, 25, numeroSolicAtend(cab, v));
    f.direita(200, 25, numeroSolicAtend(cab, d));
}

struct Totais {
    double solic = 0, fat = 0, dif = 0;
    void soma(const db::RowSet &rows, qsizetype i)
    {
        solic += rows.value(i, u"QTD_SOLIC"_s).toDouble();
        fat += rows.value(i, u"QTD_FAT"_s).toDouble();
        dif += rows.value(i, u"DIF_QTD"_s).toDouble();
    }
};

void totais(FolhaRelatorio &f, const CabecalhoSolicAtend &cab, const Totais &t)
{
    f.canvas.line(10, f.y, 200, f.y);
    f.y += 1;
    f.negrito(10, u"Totais "_s + QString(40, u'.'));
    // Adding many decimals in binary leaves tiny residues; rounding again removes them before
    // printing.
    valores(f, cab, ArredondaValor(t.solic, 6), ArredondaValor(t.fat, 6), ArredondaValor(t.dif, 6));
    f.y += 6;
}

} // namespace

report::Document DesenhaSolicAtendAnalitico(const db::RowSet &rows, const CabecalhoSolicAtend &cab)
{
    FolhaRelatorio f(report::Orientation::Portrait, 8);
    // Opens a page as well as printing the titles, so it must run before the first row.
    const auto titulos = [&] {
        cabecalhoSolicAtend(f, cab);
        f.texto(10, u"Código"_s);
        f.texto(35, u"Descrição"_s);
        f.texto(100, u"Unid."_s);
        titulosValores(f, cab, false);
        f.y += 5;
    };
    titulos();
    Totais t;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Tested before the row is drawn. With an ordering line the rows start at 50 and step 4.5,
        // so the 52nd sits at 279.5 and the next one opens a page.
        if (f.y > 280)
            titulos();
        f.texto(10, rows.value(i, u"COD_PROD_EXIBE"_s).toString());
        f.texto(35, rows.value(i, u"DESCRICAO"_s).toString().left(35));
        f.texto(100, rows.value(i, u"UNID"_s).toString());
        valores(f, cab, rows.value(i, u"QTD_SOLIC"_s).toDouble(),
                rows.value(i, u"QTD_FAT"_s).toDouble(), rows.value(i, u"DIF_QTD"_s).toDouble());
        t.soma(rows, i);
        f.y += 4.5;
    }
    totais(f, cab, t);
    return f.canvas.takeDocument();
}

report::Document DesenhaSolicAtendSintetico(const db::RowSet &rows, const CabecalhoSolicAtend &cab,
                                            const QList<QImage> &graficos)
{
    FolhaRelatorio f(report::Orientation::Portrait, 8);
    cabecalhoSolicAtend(f, cab);
    Totais t;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariant ano = rows.value(i, u"ANO"_s);
        const bool novo = i == 0 || ano != rows.value(i - 1, u"ANO"_s);
        // A new year needs room for its heading and a first month, so it breaks earlier: at y =
        // 275 another month still prints, but a new year moves to the next page.
        if (f.y > (novo ? 270 : 282))
            cabecalhoSolicAtend(f, cab);
        if (novo) {
            f.y += 1;
            f.negrito(10, u"Ano: "_s + ano.toString());
            f.texto(40, u"Mês"_s);
            titulosValores(f, cab, true);
            f.y += 5;
        }
        f.texto(40, rows.value(i, u"MES"_s).toString());
        valores(f, cab, rows.value(i, u"QTD_SOLIC"_s).toDouble(),
                rows.value(i, u"QTD_FAT"_s).toDouble(), rows.value(i, u"DIF_QTD"_s).toDouble());
        t.soma(rows, i);
        f.y += 4.5;
    }
    totais(f, cab, t);
    // Each chart 190 × 80 mm, on a new page when it does not fit.
    for (const QImage &g : graficos) {
        // Below a header ending at 45, charts go at 45 and 129; a third would start at 213 and
        // reach past 287, so it opens a page.
        if (f.y + 82 > 287) {
            cabecalhoSolicAtend(f, cab);
        }
        f.canvas.image(10, f.y, 190, 80, g);
        f.y += 84;
    }
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
