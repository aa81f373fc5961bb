/*
 * Reads the sales statistics with a few SQL statements built from shared fragments. vendas gives
 * the WHERE clause of the period's sales; linhasDaVenda puts the joins to items, products, classes
 * and sellers before it and the chosen filters after it. ConsultaEstatisticaVendas takes the
 * company total, then the rows, and last fills one record per seller. The order of these last
 * steps matters, as the first of them creates the records.
 */
#include "reports/seller_statistics.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "reports/report_forms.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// A fragment and its bound values, in the order of its placeholders. The text from vendas refers
// to PV_PEDIDO as PD, so a statement using it must give the table that alias.
struct Sql {
    QString texto;
    QVariantList valores;
};

// The period's sales of the company: finalised, not marked 'SEMGERVDA', of the movement type.
Sql vendas(const ParametrosEstatisticaVendas &p)
{
    const LimitesPeriodo periodo = Limites(p.dtIni, p.dtFim);
    Sql s{u" WHERE PD.COD_EMP = ? AND PD.SITUACAO = 'F' AND PD.DATA >= ? AND PD.DATA < ?"
          " AND COALESCE(PD.AUTORIZACAO, '') <> 'SEMGERVDA'"_s,
          {p.COD_EMP, periodo.inicio, periodo.fimAberto}};
    if (p.TIPO_MOVTO != 0) {
        s.texto += u" AND PD.TIPO_MOVTO = ?"_s;
        s.valores << p.TIPO_MOVTO;
    }
    return s;
}

// Orders, items, products, classes and sellers (and customers with their activity), with the
// seller and class chosen. CROSS JOIN keeps SQLite on the tables' order: the period's orders
// first, then each one's rows by key, never every item or product of the company.
Sql linhasDaVenda(db::Database &db, const ParametrosEstatisticaVendas &p)
{
    const bool atividade = p.ordem == OrdenacaoEstatistica::PorAtividade;
    Sql s{u" FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I CROSS JOIN CE_PRODUTOS PRO"
          " CROSS JOIN CE_CLASSES CL CROSS JOIN VD_VENDEDOR V"_s,
          {}};
    if (atividade)
        s.texto += u" CROSS JOIN TCLIENTES C CROSS JOIN TATIVIDADES A"_s;
    // The join conditions bind nothing, so the values of vendas come first, then the seller and
    // the class as their conditions are appended.
    const Sql v = vendas(p);
    s.texto += v.texto +
               u" AND I.COD_EMP = PD.COD_EMP AND I.COD_PED = PD.COD_PED"
               " AND PRO.COD_EMP = I.COD_EMP AND PRO.COD_PROD = "_s +
               db.dialect().integerCode(u"I.COD_PROD"_s) +
               u" AND CL.COD_EMP = PRO.COD_EMP AND CL.COD_CLASSES = PRO.CLASSE"
               " AND V.COD_EMP = PD.COD_EMP AND V.COD_VEND = PD.COD_VEND"_s;
    if (atividade)
        s.texto += u" AND C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"
                   " AND A.COD_EMP = C.COD_EMP AND A.COD_ATIV = C.ATIVIDADE"_s;
    s.valores += v.valores;
    if (p.COD_VEND) {
        s.texto += u" AND PD.COD_VEND = ?"_s;
        s.valores << *p.COD_VEND;
    }
    if (p.COD_CLASSE) {
        s.texto += u" AND CL.COD_CLASSES = ?"_s;
        s.valores << *p.COD_CLASSE;
    }
    return s;
}

} // namespace

std::optional<DadosEstatisticaVendas> ConsultaEstatisticaVendas(db::Database &db,
                                                               const ParametrosEstatisticaVendas &p)
{
    const Sql v = vendas(p);
    // SUM over no orders is NULL, which tells an empty period from a total of zero. The chosen
    // seller and class do not narrow this total, as the report measures a seller's share against
    // the whole company.
    const QVariant total = db.scalar(u"SELECT SUM(PD.VR_PEDIDO) FROM PV_PEDIDO PD"_s + v.texto,
                                     v.valores);
    if (total.isNull())
        return std::nullopt;
    DadosEstatisticaVendas d;
    d.totalEmpresa = total.toDouble();
    const Sql l = linhasDaVenda(db, p);
    const QString descr = p.ordem == OrdenacaoEstatistica::PorAtividade ? u"A.DESCRICAO"_s
                                                                         : u"PRO.DESCRICAO"_s;
    // QTC counts distinct customers inside one group, so it must not be added up: a customer who
    // bought two products counts in both rows. The next statement counts him once per seller.
    QSqlQuery q = db.exec(u"SELECT +PD.COD_VEND AS COD_VEND, V.NOME, CL.DESCRICAO AS CLASSE, "_s + descr +
                              u" AS DESCR, COUNT(DISTINCT PD.COD_CLI) AS QTC, SUM(I.QTD) AS QTD,"
                              " SUM(I.VR_TOTAL) AS VR"_s +
                              l.texto + u" GROUP BY +PD.COD_VEND, V.NOME, CL.DESCRICAO, "_s + descr +
                              u" ORDER BY +PD.COD_VEND, CL.DESCRICAO, SUM(I.VR_TOTAL) DESC, "_s +
                              descr,
                          l.valores);
    d.linhas = db::RowSet::fromQuery(q);
    // Per seller in one statement each: positivation, order total, active customers.
    // The unary "+" keeps SQLite off the seller index, which would read every order.
    QSqlQuery pos = db.exec(u"SELECT +PD.COD_VEND, COUNT(DISTINCT PD.COD_CLI)"_s + l.texto +
                                u" GROUP BY +PD.COD_VEND"_s,
                            l.valores);
    // Creates the sellers' records; the two loops below fill in existing ones, so a seller with no
    // rows under the filters gets none.
    while (pos.next())
        d.vendedores[pos.value(0).toInt()].positivacao = pos.value(1).toInt();
    // Reads the orders without their items: joined to items, an order of 100 with three items
    // would add 300. The class filter does not apply here either.
    QSqlQuery ped = db.exec(u"SELECT +PD.COD_VEND, SUM(PD.VR_PEDIDO) FROM PV_PEDIDO PD"_s +
                                v.texto + u" GROUP BY +PD.COD_VEND"_s,
                            v.valores);
    while (ped.next())
        if (d.vendedores.contains(ped.value(0).toInt()))
            d.vendedores[ped.value(0).toInt()].totalPedidos = ped.value(1).toDouble();
    // The company's value goes first because its placeholder stands before those of the subselect.
    QSqlQuery cli = db.exec(u"SELECT C.VENDEDOR, COUNT(*) FROM TCLIENTES C WHERE C.COD_EMP = ?"
                            " AND C.ATIVO = 'S' AND C.VENDEDOR IN (SELECT DISTINCT PD.COD_VEND"
                            " FROM PV_PEDIDO PD"_s +
                                v.texto + u") GROUP BY C.VENDEDOR"_s,
                            QVariantList{p.COD_EMP} + v.valores);
    // A seller without active customers gets no row here and keeps 0.
    while (cli.next())
        if (d.vendedores.contains(cli.value(0).toInt()))
            d.vendedores[cli.value(0).toInt()].clientesAtivos = cli.value(1).toInt();
    return d;
}

} // namespace tarvo::reports
