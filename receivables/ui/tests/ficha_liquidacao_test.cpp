/*
 * Settles two instalments with two payments, renders the settlement sheet and searches the dumped
 * text of its single page for the expected captions, names, dates and amounts.
 */
#include "receivables/ui/ficha_liquidacao.h"

#include "framework/report/page_dump.h"
#include "receivables/tests/settlement_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

TEST(FichaLiquidacao, TheBatchesInstalmentsTotalsAndPayments)
{
    tarvo::receivables::testing::SettlementFixture f;
    OpcoesBaixa o;
    // The amounts balance: 105 + 95 = 200 on the instalment side and 150 + 50 = 200 on the payment
    // side, so 200,00 is looked for below next to the parts.
    GravaBaixaReceber(f.db, f.usuario, {f.parcela(10, 0, 105, 5), f.parcela(11, 0, 95, 0, 5)},
                      {f.pagamento(1, 150), f.pagamento(2, 50)}, o);
    const report::Document doc =
        ImprimeFichaLiquidacao(f.db, {1, 11, u"NF"_s, 1, u"1"_s}, u"DISTRIBUIDORA TESTE"_s,
                               QDate(2026, 12, 2));
    ASSERT_EQ(doc.pages.size(), 1u);
    const QString texto = report::dumpPages(doc);
    for (const QString &esperado :
         {u"Ficha de Liquidação (Contas a Receber)"_s, u"DISTRIBUIDORA TESTE"_s, u"CLIENTE 10"_s,
          u"CLIENTE 11"_s, u"01/12/2026"_s, u"105,00"_s, u"95,00"_s, u"200,00"_s, u"Juros"_s,
          u"Valor Total Doctos:"_s, u"Cliente"_s, u"Pagamentos"_s, u"DINHEIRO"_s, u"CHEQUE"_s,
          u"150,00"_s, u"02/12/2026"_s}) {
        // One EXPECT serves the whole list, so the trace names the text that was not found.
        SCOPED_TRACE(esperado.toStdString());
        EXPECT_TRUE(texto.contains(esperado));
    }
}

} // namespace
