/*
 * Turns the filters of a sales report into one SQL text with its bound values and runs it.
 * ConsultaVendas picks the builder: one row per order for the order layout, one row per customer,
 * seller, date or movement type for the others. Both builders write SELECT and joins, let
 * condicoesComuns append the WHERE clause, then add grouping and sorting, so the pieces must be
 * added in that order. ConfereFiltrosVendas is separate and must be run by the caller first,
 * because the query does not repeat its checks.
 */
#include "reports/sales_report.h"

#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/canvas.h"
#include "framework/report/standard_header.h"
#include "reports/report_forms.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// The customer types as the order layout computes and filters them.
const QString kFisica = u"C.PESSOA_FJ = 'F'"_s;
// A NULL IE makes both this test and the kIsento one NULL, so such a company fits neither type and
// its TIPO_PESSOA stays NULL.
const QString kJuridica = u"C.PESSOA_FJ = 'J' AND C.EPP_ME = 'N' AND C.IE <> 'ISENTO'"_s;
const QString kSimples = u"C.PESSOA_FJ = 'J' AND C.EPP_ME = 'S'"_s;
const QString kIsento = u"C.PESSOA_FJ = 'J' AND C.EPP_ME = 'N' AND C.IE = 'ISENTO'"_s;

// SQL text and its values grow together: a piece with "?" marks must bring its values in the same
// call and in the same order, since they are matched by position.
struct Consulta {
    QString sql;
    QVariantList values;
    void add(const QString &text, const QVariantList &v = {})
    {
        sql += text;
        values += v;
    }
};

QString colunaData(const ParametrosRelVendas &p)
{
    return p.porEntrega ? u"PD.DT_ENTREGA"_s : u"PD.DATA"_s;
}

QString nomeCliente(const ParametrosRelVendas &p)
{
    return p.razaoSocial ? u"C.RAZAO_SOCIAL"_s : u"C.NOME_FANTASIA"_s;
}

// The types are joined by OR inside one outer pair of parentheses; without it the OR would escape
// the preceding AND conditions. Items {1, 4} give " AND ((kFisica) OR (kIsento))" with the texts
// of both constants. Item 0 matches no entry, so {0} alone gives an empty string, while {0, 1}
// still restricts to item 1.
QString condicaoTiposCliente(const QList<int> &tipos)
{
    QStringList partes;
    const QList<std::pair<int, QString>> todos = {
        {PessoaFisica, kFisica}, {PessoaJuridica, kJuridica},
        {SimplesNacional, kSimples}, {Isento, kIsento}};
    for (const auto &[item, condicao] : todos)
        if (tipos.contains(item))
            partes << u"("_s + condicao + u")"_s;
    return partes.isEmpty() ? QString() : u" AND ("_s + partes.join(u" OR "_s) + u")"_s;
}

// The period's concluded orders by their dates. COALESCE keeps the status index off: restored
// (sizes counted, no statistics) the concluded status, most of the history, is priced as narrow
// as the period, and its one-key index is the smaller.
void condicoesComuns(Consulta &q, const ParametrosRelVendas &p)
{
    const LimitesPeriodo periodo = Limites(p.dtIni, p.dtFim);
    const QString data = colunaData(p);
    // The upper bound is exclusive, so fimAberto itself is outside the period. An order with a
    // NULL SITUACAO compares as '' and is left out.
    q.add(u" WHERE PD.COD_EMP = ? AND COALESCE(PD.SITUACAO, '') = 'F' AND "_s + data +
              u" >= ? AND "_s + data + u" < ?"_s,
          {p.COD_EMP, periodo.inicio, periodo.fimAberto});
    if (p.COD_DIV != 0)
        q.add(u" AND PD.COD_DIV = ?"_s, {p.COD_DIV});
    if (!SemRestricao(p.vendedores))
        q.add(u" AND PD.COD_VEND IN "_s + p.vendedores.sql, p.vendedores.values);
    // Unlike the seller list, this one is added without a SemRestricao test, so it relies on the
    // check in ConfereFiltrosVendas that it is not empty.
    q.add(u" AND PD.TIPO_MOVTO IN "_s + p.tiposMovimento.sql, p.tiposMovimento.values);
    if (p.somentePda)
        q.add(u" AND PD.ID_PDA IS NOT NULL"_s);
    // A subquery rather than joins: a seller seen through two supervisor links counts once.
    if (p.HABVISSUPER.trimmed() == u"S"_s)
        q.add(u" AND PD.COD_VEND IN (SELECT V2.COD_VEND FROM VD_VENDEDOR V2"
              " JOIN TUSUARIOS_VISSUPER S ON S.COD_EMP = V2.COD_EMP"
              " AND S.COD_SUPVDA = V2.COD_SUP_VDA WHERE V2.COD_EMP = ? AND S.COD_USER = ?)"_s,
              {p.COD_EMP, p.COD_USER});
}

// The unary "+" on the grouped keys keeps SQLite from walking every order of the company along
// the key or customer index to save a sort: the period's date index reads only the period.
Consulta consultaPedidos(const ParametrosRelVendas &p)
{
    const QString nome = nomeCliente(p);
    Consulta q;
    // The join to the items repeats an order once per item, and the grouping folds it back: an
    // order of 100.00 with 3 items gives one row with VR_PEDIDO 100.00 and QTD_ITENS 3. Being an
    // inner join, it leaves out orders without items.
    q.add(u"SELECT +PD.COD_PED AS COD_PED, PD.DATA, PD.DT_ENTREGA, PD.VR_PEDIDO, PD.DT_VECTO, "_s + nome +
          u" AS CLIENTE, COUNT(IT.ITEM) AS QTD_ITENS, CASE WHEN "_s + kFisica +
          u" THEN 'FÍSICA' WHEN "_s + kJuridica + u" THEN 'JURÍDICA' WHEN "_s + kSimples +
          u" THEN 'SIMPLES NAC.' WHEN "_s + kIsento +
          u" THEN 'ISENTO' END AS TIPO_PESSOA FROM PV_PEDIDO PD"
          " JOIN PV_PED_ITEM IT ON IT.COD_EMP = PD.COD_EMP AND IT.COD_PED = PD.COD_PED"
          " LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"_s);
    condicoesComuns(q, p);
    if (p.atendInterno)
        q.add(u" AND PD.FLAG = 'S'"_s);
    // Needs the alias C of the customer join. With a type chosen, orders whose customer is not
    // found drop out, as their C columns are NULL.
    q.add(condicaoTiposCliente(p.tiposCliente));
    q.add(u" GROUP BY +PD.COD_PED, PD.DATA, PD.DT_ENTREGA, PD.VR_PEDIDO, PD.DT_VECTO,"
          " C.PESSOA_FJ, C.EPP_ME, C.IE, "_s +
          nome + u" ORDER BY +PD.COD_PED"_s);
    return q;
}

Consulta consultaResumo(const ParametrosRelVendas &p)
{
    Consulta q;
    switch (p.exibicao) {
    case ExibicaoVendas::Cliente:
        q.add(u"SELECT +PD.COD_CLI AS COD_CLI, "_s + nomeCliente(p) +
              u" AS CLIENTE, SUM(PD.VR_PEDIDO) AS VR FROM PV_PEDIDO PD"
              " LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"_s);
        condicoesComuns(q, p);
        // Sorts by column position, name first and code second. Customers sharing a name remain
        // separate lines because the code is part of the key.
        q.add(u" GROUP BY +PD.COD_CLI, "_s + nomeCliente(p) + u" ORDER BY 2, 1"_s);
        break;
    case ExibicaoVendas::Vendedor:
        q.add(u"SELECT PD.COD_VEND, V.NOME, SUM(PD.VR_PEDIDO) AS VR,"
              " SUM(PD.VR_COMISSAO) AS COMISSAO FROM PV_PEDIDO PD"
              " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = PD.COD_EMP AND V.COD_VEND = PD.COD_VEND"_s);
        condicoesComuns(q, p);
        q.add(u" GROUP BY PD.COD_VEND, V.NOME ORDER BY V.NOME, PD.COD_VEND"_s);
        break;
    case ExibicaoVendas::Data:
        // The column is called DATA even when it comes from DT_ENTREGA, so the drawing code reads
        // one field name in both cases.
        q.add(u"SELECT "_s + colunaData(p) + u" AS DATA, SUM(PD.VR_PEDIDO) AS VR FROM PV_PEDIDO PD"_s);
        condicoesComuns(q, p);
        q.add(u" GROUP BY "_s + colunaData(p) + u" ORDER BY "_s + colunaData(p));
        break;
    // Serves TipoMovimento; Pedido does not get here because ConsultaVendas sends it to
    // consultaPedidos. Types with the same description add up in one line.
    default:
        q.add(u"SELECT M.DESCRICAO, SUM(PD.VR_PEDIDO) AS VR FROM PV_PEDIDO PD"
              " JOIN VD_TIPOMOVTO M ON M.COD_EMP = PD.COD_EMP AND M.COD_TIPO_OP = PD.TIPO_MOVTO"_s);
        condicoesComuns(q, p);
        q.add(u" GROUP BY M.DESCRICAO ORDER BY M.DESCRICAO"_s);
        break;
    }
    return q;
}

} // namespace

// Returns the first refusal found, with the field to point at, or an empty message when all pass.
// Equal start and end dates are accepted.
RecusaVendas ConfereFiltrosVendas(const ParametrosRelVendas &p, bool vendedorMarcado)
{
    if (p.dtFim < p.dtIni)
        return {u"Data inicial maior que a final!"_s, CampoVendas::DataFinal};
    if (!vendedorMarcado)
        return {u"Informe ao menos um vendedor!"_s, CampoVendas::Vendedor};
    if (p.tiposMovimento.isEmpty())
        return {u"Selecione pelo menos um Tipo de Movimento!"_s, CampoVendas::TipoMovimento};
    if (p.exibicao == ExibicaoVendas::Pedido && p.tiposCliente.isEmpty())
        return {u"Selecione pelo menos um tipo de cliente!"_s, CampoVendas::TipoCliente};
    return {};
}

db::RowSet ConsultaVendas(db::Database &db, const ParametrosRelVendas &p)
{
    const Consulta q =
        p.exibicao == ExibicaoVendas::Pedido ? consultaPedidos(p) : consultaResumo(p);
    QSqlQuery query = db.exec(q.sql, q.values);
    return db::RowSet::fromQuery(query);
}

} // namespace tarvo::reports
