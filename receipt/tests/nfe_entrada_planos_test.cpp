// The statement-plan guard of the incoming NF-e: a document of 50 items loaded and its CFOP
// chosen over a catalogue of 20,000 products, every statement recorded. It fails when a
// statement's plan reads the product table whole, or when one runs once per item.

#include "framework/testing/statement_plans.h"
#include "receipt/tests/documento_nfe_grande.h"
#include "receipt/tests/nfe_entrada_fixture.h"

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

TEST(GuardaPlanosNFeEntrada, FiftyItemsReadNoBigTableWholeAndNothingPerItem)
{
    constexpr int kItens = 50;
    MundoNFeEntrada m;
    m.exec("DELETE FROM CE_PRODUTOS");
    m.exec("DELETE FROM CC_REL_PROD_FORN");
    SemeiaCatalogoEntrada(m.db(), 20000, 40);
    m.poeNaPasta(u"grande.xml"_s,
                 m.assinaEmbrulha(NFeDeItens(kItens, MundoNFeEntrada::emissaoRecente(),
                                             kCnpjFilial1)));
    std::unique_ptr<NFeEntrada> r = m.abre();

    db::StatementRecorder gravador;
    m.db().setStatementRecorder(&gravador);
    r->SelecionaArquivoDaLista(u"grande.xml"_s);
    r->EscolheCFOP(u"1102"_s);
    m.db().setStatementRecorder(nullptr);

    ASSERT_EQ(r->cdsdtsXMLEntradaItens.size(), kItens) << m.caixas.texts().join(u'|').toStdString();
    for (const ItemXMLEntrada &item : r->cdsdtsXMLEntradaItens)
        EXPECT_EQ(item.ProdutoVinc, item.ITEM);
    // Item 4 by the relation in boxes: 2 boxes of 12.
    EXPECT_DOUBLE_EQ(r->cdsdtsXMLEntradaItens[3].QtdVinc.value(), 24);

    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(m.db(), gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
    for (const db::RecordedStatement &c :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), kItens))
        ADD_FAILURE() << "runs " << c.runs << " times for " << kItens << " items\n  "
                      << tarvo::testing::OneLine(c.sql).toStdString();
}
