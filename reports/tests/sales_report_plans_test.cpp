// The statement-plan guard of the sales, invoicing and seller statistics reports: each layout's period read over
// the orders goes through a date index, never over every order of the company.
#include "framework/testing/statement_plans.h"
#include "reports/invoicing_report.h"
#include "reports/sales_report.h"
#include "reports/seller_statistics.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {
struct PlanosRelVendas : ::testing::Test, reports::testing::VendasFixture {};
} // namespace

TEST_F(PlanosRelVendas, EveryLayoutReadsItsPeriodThroughAnIndex)
{
    db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'GERAL')"_s);
    produto(1, u"ITEM"_s, 1);
    for (int i = 1; i <= 40; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .valor = 10.0 * i,
                .vendedor = i % 2 ? 5 : 12, .cliente = 10 + i % 4, .entrega = dia(1 + i % 28), .pago = dia(1 + i % 28)});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    for (const ExibicaoVendas exibicao :
         {ExibicaoVendas::Pedido, ExibicaoVendas::Vendedor, ExibicaoVendas::Data,
          ExibicaoVendas::TipoMovimento, ExibicaoVendas::Cliente}) {
        for (const bool porEntrega : {false, true}) {
            ParametrosRelVendas p;
            p.COD_EMP = 1;
            p.vendedores = app::MontaFiltroVendedores(u"005-ANA,012-CARLA"_s);
            p.tiposMovimento = app::MontaFiltroTiposMovimento(u"1-VENDA"_s);
            p.tiposCliente = {PessoaFisica, SimplesNacional};
            p.exibicao = exibicao;
            p.porEntrega = porEntrega;
            p.HABVISSUPER = porEntrega ? u"S"_s : u"N"_s;
            p.COD_USER = 1;
            p.dtIni = QDate(2024, 3, 1);
            p.dtFim = QDate(2024, 3, 31);
            ConsultaVendas(db, p);
        }
    }
    for (const TipoFaturamento tipo :
         {TipoFaturamento::Pedido, TipoFaturamento::Vendedor, TipoFaturamento::Cliente}) {
        ParametrosRelFaturamento p;
        p.COD_EMP = 1;
        p.COD_VEND = 5;
        p.dtIni = QDate(2024, 3, 1);
        p.dtFim = QDate(2024, 3, 31);
        p.tipo = tipo;
        ConsultaFaturamento(db, p);
    }
    for (const OrdenacaoEstatistica ordem :
         {OrdenacaoEstatistica::PorAtividade, OrdenacaoEstatistica::PorProduto}) {
        ParametrosEstatisticaVendas p;
        p.COD_EMP = 1;
        p.dtIni = QDate(2024, 3, 1);
        p.dtFim = QDate(2024, 3, 31);
        p.ordem = ordem;
        ConsultaEstatisticaVendas(db, p);
    }
    db.setStatementRecorder(nullptr);
    // The statistics' company total, seller totals and active customers read alike in both
    // orderings: recorded once each.
    ASSERT_EQ(gravador.statements().size(), 20u);
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}
