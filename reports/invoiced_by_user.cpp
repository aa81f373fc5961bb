/*
 * Reads a company's orders for a period and lays them out as a landscape A4 listing with one block
 * per user. The query sorts by user and then by order code. The drawing relies on that sort,
 * because it finds where a block starts and ends by comparing USUARIO with the neighbouring rows.
 * The drawing helpers share one sheet object that holds the canvas, the current font and the
 * height y of the next line. The page header has to run before any other helper, since it opens
 * the page and resets y.
 */
#include "reports/invoiced_by_user.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/canvas.h"
#include "framework/report/standard_header.h"
#include "reports/report_forms.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

db::RowSet SP_ERP_CONS_PD_FATURADOS_POR_USUARIO(
    db::Database &db, const SP_ERP_CONS_PD_FATURADOS_POR_USUARIO_Args &a)
{
    // Half-open period: the end is compared with <, so an order stamped late on the last day still
    // counts without naming that day's last instant.
    const LimitesPeriodo periodo = Limites(a.PDT_INI, a.PDT_FIM);
    // The LEFT JOIN keeps orders whose customer record is missing, with null names. The COALESCE
    // is needed because NULL <> 'SEMGERVDA' is not true in SQL, and orders without an AUTORIZACAO
    // would drop out.
    QString sql =
        u"SELECT PD.USUARIO, PD.COD_PED, PD.DT_PG, PD.DATA, PD.DT_ENTREGA, PD.COD_CLI,"
        " C.NOME_FANTASIA, C.RAZAO_SOCIAL,"
        " CASE WHEN PD.DT_PG IS NULL THEN 'N' ELSE 'S' END AS TIPO, PD.VR_PEDIDO,"
        " CASE PD.SITUACAO WHEN 'F' THEN 'FINALIZADO' WHEN 'A' THEN 'ABERTO'"
        " WHEN 'C' THEN 'CANCELADO' ELSE PD.SITUACAO END AS SITUACAO"
        " FROM PV_PEDIDO PD"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"
        " WHERE PD.COD_EMP = ? AND PD.DATA >= ? AND PD.DATA < ?"
        " AND COALESCE(PD.AUTORIZACAO, '') <> 'SEMGERVDA'"_s;
    // The placeholders are positional, so each condition added below must append its value at the
    // same moment and in the same order.
    QVariantList values{a.PCOD_EMP, periodo.inicio, periodo.fimAberto};
    if (a.PCOD_DIV != 0) {
        sql += u" AND PD.COD_DIV = ?"_s;
        values << a.PCOD_DIV;
    }
    static const QString situacoes[] = {u"F"_s, u"A"_s, u"C"_s};
    // The range test also guards the array index. A value outside 0 to 2 adds no condition, while
    // 1 picks situacoes[1], the letter 'A'.
    if (a.PSITUACAO >= 0 && a.PSITUACAO <= 2) {
        sql += u" AND PD.SITUACAO = ?"_s;
        values << situacoes[a.PSITUACAO];
    }
    if (a.POPCAO == 1)
        sql += u" AND PD.DT_PG IS NOT NULL"_s;
    else if (a.POPCAO == 2)
        sql += u" AND PD.DT_PG IS NULL"_s;
    // Trimmed first, so a text of blanks counts as no user filter.
    const QString usuario = a.PUSUARIO.trimmed();
    // The users' list shows orders without a user as "NÃO DEFINIDO".
    if (usuario == u"NÃO DEFINIDO"_s) {
        sql += u" AND PD.USUARIO IS NULL"_s;
    } else if (!usuario.isEmpty() && usuario != u"TODOS"_s) {
        sql += u" AND PD.USUARIO = ?"_s;
        values << usuario;
    }
    // Orders without a user first on both engines, as the users' list shows them.
    sql += u" ORDER BY COALESCE(PD.USUARIO, ''), PD.COD_PED"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

namespace {

// The sheet being drawn. y moves down as lines are written, and a change to fonte lasts until it
// is changed back.
struct FolhaFatUsuario {
    report::Canvas canvas{report::PageSetup::a4(report::Orientation::Landscape)};
    report::Font fonte = report::fixedFont(8);
    double y = 0;
    void texto(double x, const QString &t, double largura = 0, bool direita = false)
    {
        // For right-aligned text x is the right edge: x 269 with largura 25 gives a box from 244
        // to 269.
        canvas.text(direita ? x - largura : x, y, t, fonte,
                    direita ? report::Align::Right : report::Align::Left, largura);
    }
};

QString diaFatUsuario(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(u"dd/MM/yyyy"_s);
}

QString valorFatUsuario(double v)
{
    return formatFloat(u"#,0.00;-#,0.00"_s, v);
}

// Leaves y at 27 (10 + 5 + 5 + 7). Column titles are not drawn here, because on a page that opens
// with a new user the user's name has to come above them.
void cabecalhoFatUsuario(FolhaFatUsuario &f, const CabecalhoFaturadosPorUsuario &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.fonte.bold = true;
    f.texto(10, u"Pedidos Faturados por Usuário"_s);
    f.fonte.bold = false;
    f.texto(287, u"Página : "_s + QString::number(f.canvas.pageNumber()), 50, true);
    f.y += 5;
    f.texto(10, u"Filial : "_s + cab.filial);
    f.texto(150, u"Período de: "_s + cab.dtIni + u" à "_s + cab.dtFim);
    f.y += 5;
    f.texto(10, u"Opção  : "_s + cab.opcao);
    f.y += 7;
}

const QList<std::pair<double, QString>> &colunasFatUsuario()
{
    static const QList<std::pair<double, QString>> c = {
        {10, u"Cód. Cli."_s},       {27, u"Nome Fantasia"_s}, {80, u"Razão Social"_s},
        {142, u"Data de Emissão"_s}, {170, u"Cód. Pedido"_s}, {190, u"Data Entrega"_s},
        {212, u"Dt de Pagto"_s},    {232, u"Pago (S/N)"_s},   {271, u"Situação"_s}};
    return c;
}

void titulosFatUsuario(FolhaFatUsuario &f)
{
    for (const auto &[x, t] : colunasFatUsuario())
        f.texto(x, t);
    f.texto(269, u"Valor Total"_s, 25, true);
    f.canvas.line(10, f.y + 4, 287, f.y + 4);
    f.y += 6;
}

// Names are cut to 30 and 35 characters because these texts are drawn with no width of their own
// and could run into the next column. One row takes 5 units of height.
void linhaFatUsuario(FolhaFatUsuario &f, const db::RowSet &rows, qsizetype i)
{
    f.texto(10, rows.value(i, u"COD_CLI"_s).toString());
    f.texto(27, rows.value(i, u"NOME_FANTASIA"_s).toString().left(30));
    f.texto(80, rows.value(i, u"RAZAO_SOCIAL"_s).toString().left(35));
    f.texto(142, diaFatUsuario(rows.value(i, u"DATA"_s)));
    f.texto(170, rows.value(i, u"COD_PED"_s).toString());
    f.texto(195, diaFatUsuario(rows.value(i, u"DT_ENTREGA"_s)));
    f.texto(215, diaFatUsuario(rows.value(i, u"DT_PG"_s)));
    f.texto(237, rows.value(i, u"TIPO"_s).toString());
    f.texto(269, valorFatUsuario(rows.value(i, u"VR_PEDIDO"_s).toDouble()), 25, true);
    f.texto(271, rows.value(i, u"SITUACAO"_s).toString());
    f.y += 5;
}

// Serves both the user totals and the final one. The sum is rounded here, once, and not value by
// value.
void totaisFatUsuario(FolhaFatUsuario &f, int quantidade, double soma)
{
    f.texto(180, u"Total: "_s + QString::number(quantidade));
    f.texto(215, u"R$"_s);
    f.texto(269, valorFatUsuario(ArredondaValor(soma, 2)), 40, true);
    f.y += 6;
}

} // namespace

report::Document DesenhaFaturadosPorUsuario(const db::RowSet &rows,
                                            const CabecalhoFaturadosPorUsuario &cab)
{
    FolhaFatUsuario f;
    cabecalhoFatUsuario(f, cab);
    int noGrupo = 0;
    double somaGrupo = 0;
    double somaGeral = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariant usuario = rows.value(i, u"USUARIO"_s);
        // The test for i == 0 comes first, so row -1 is not asked for.
        const bool novo = i == 0 || usuario != rows.value(i - 1, u"USUARIO"_s);
        // A new user needs room for the name (5), the titles (6) and a first row (5), hence the
        // lower limit: from 178 that ends at 194, close to the 195 a plain row reaches from 190.
        // When a block continues on a new page its titles are repeated at once; a new block draws
        // them below its name.
        if (f.y > (novo ? 178 : 190)) {
            cabecalhoFatUsuario(f, cab);
            if (!novo)
                titulosFatUsuario(f);
        }
        if (novo) {
            f.fonte.bold = true;
            f.texto(10, u"Usuário: "_s + usuario.toString());
            f.fonte.bold = false;
            f.y += 5;
            titulosFatUsuario(f);
        }
        linhaFatUsuario(f, rows, i);
        const double v = rows.value(i, u"VR_PEDIDO"_s).toDouble();
        ++noGrupo;
        somaGrupo += v;
        somaGeral += v;
        // Looking one row ahead closes the block on its last row; the size test first keeps i + 1
        // within the rows.
        if (i + 1 == rows.size() || usuario != rows.value(i + 1, u"USUARIO"_s)) {
            if (!cab.umUsuario)
                totaisFatUsuario(f, noGrupo, somaGrupo);
            // Reset even when no user total is printed, so the next block starts from zero.
            noGrupo = 0;
            somaGrupo = 0;
        }
    }
    // Reached with no rows too: the result is then one page with the header, this rule and a total
    // of 0.
    f.canvas.line(10, f.y, 287, f.y);
    f.y += 3;
    f.fonte.bold = true;
    totaisFatUsuario(f, int(rows.size()), somaGeral);
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
