// The ready-delivery handheld's writes under the statement-plan guard, with another company's
// rows in every large table: the invoice, its book, the title, the stock exits with their lots,
// the replacement of the order sent again and the duplicate query read no large table whole,
// with or without the planner's statistics.

#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "salesforce/capture/pedido_reenviado.h"
#include "salesforce/tests/pronta_entrega_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::ProntaEntregaDb;

namespace {

void semVarredura(const std::vector<tarvo::testing::PlanScan> &scans)
{
    for (const tarvo::testing::PlanScan &s : scans)
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}

TEST(GuardaPlanosProntaEntrega, TheVanOrderAndItsReplacementReadNoLargeTableWhole)
{
    ProntaEntregaDb f;
    tarvo::testing::FillAnotherCompany(f.db());
    f.lote(1, 10, 3, QDate(2027, 1, 10));
    f.lote(2, 10, 5, QDate(2027, 3, 10));
    f.postaPedidoVan(f.db(), {});

    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    const ResultadoPedidoReenviado r = SubstituiPedidoReenviado(
        f.db(), {u"XMLPED_007_2.XML"_s, 1, 2, u"007"_s, 55, u"ANA"_s});
    f.postaPedidoVan(f.db(), {.pedido = 901});
    PRC_AFVC_CONS_POSSIVEIS_DUPLICIDADES(f.db(), {.PCOD_EMP = 1,
                                                  .PID_PDA = u"007"_s,
                                                  .PCOD_PEDIDO_PDA = 55,
                                                  .PCOD_CLI = 7,
                                                  .PCOD_PED = 901});
    f.db().setStatementRecorder(nullptr);
    ASSERT_EQ(r.pedidosDesfeitos, QList<int>{900});

    semVarredura(tarvo::testing::ScansOfBigTables(f.db(), gravador.statements()));
    semVarredura(tarvo::testing::ScansWhenFresh(f.db(), gravador.statements()));
}

} // namespace
