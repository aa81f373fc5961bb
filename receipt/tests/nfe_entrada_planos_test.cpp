// The statement-plan guard of the incoming NF-e: a document of 50 items loaded and its CFOP
// chosen over a catalogue of 20,000 products, every statement recorded. It fails when a
// statement's plan reads the product table whole, or when one runs once per item.

#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "receipt/tests/documento_nfe_grande.h"
#include "receipt/tests/nfe_entrada_fixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr int kItens = 50;

// Loads the 50-item document and chooses its CFOP with every statement recorded; `prepara`
// adds to the catalogue first. Fails on a big table read whole or a statement run per item.
std::unique_ptr<NFeEntrada> carregaGravando(MundoNFeEntrada &m,
                                            const std::function<void()> &prepara = {})
{
    m.exec("DELETE FROM CE_PRODUTOS");
    m.exec("DELETE FROM CC_REL_PROD_FORN");
    SemeiaCatalogoEntrada(m.db(), 20000, 40);
    // The supplier's approved purchase orders are looked up among another company's.
    tarvo::testing::FillAnotherCompany(m.db(), {u"CC_PEDIDO"_s, u"CC_PED_ITEM"_s});
    if (prepara)
        prepara();
    m.poeNaPasta(u"grande.xml"_s,
                 m.assinaEmbrulha(NFeDeItens(kItens, MundoNFeEntrada::emissaoRecente(),
                                             kCnpjFilial1)));
    std::unique_ptr<NFeEntrada> r = m.abre();

    db::StatementRecorder gravador;
    m.db().setStatementRecorder(&gravador);
    r->SelecionaArquivoDaLista(u"grande.xml"_s);
    r->EscolheCFOP(u"1102"_s);
    m.db().setStatementRecorder(nullptr);

    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(m.db(), gravador.statements()));
    for (const db::RecordedStatement &c :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), kItens))
        ADD_FAILURE() << "runs " << c.runs << " times for " << kItens << " items\n  "
                      << tarvo::testing::OneLine(c.sql).toStdString();
    return r;
}

} // namespace

TEST(GuardaPlanosNFeEntrada, FiftyItemsReadNoBigTableWholeAndNothingPerItem)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = carregaGravando(m);

    ASSERT_EQ(r->cdsdtsXMLEntradaItens.size(), kItens) << m.caixas.texts().join(u'|').toStdString();
    for (const ItemXMLEntrada &item : r->cdsdtsXMLEntradaItens)
        EXPECT_EQ(item.ProdutoVinc, item.ITEM);
    // Item 4 by the relation in boxes: 2 boxes of 12.
    EXPECT_DOUBLE_EQ(r->cdsdtsXMLEntradaItens[3].QtdVinc.value(), 24);
}

// With the product register's tax rules the import and the CFOP change read the products' tax
// lines once for the document; an interstate CFOP also reads the branch's fund rate once.
TEST(GuardaPlanosNFeEntrada, ProductTaxRulesAreReadOncePerDocument)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = carregaGravando(m, [&m] {
        m.exec("UPDATE CE_PARAMETRO SET ORIGEM_TRIB_EDI = 1");
        m.exec("UPDATE TCFO SET FORA_ESTADO = 'S' WHERE COD_EMP = 1 AND COD_FISCAL = '1102'");
        m.exec("INSERT INTO NF_ALIQ_INTERESTADUAL (COD_EMP, COD_DIV, ESTADO, ALIQ_FCP)"
               " VALUES (1, 1, 'SP', 1)");
        m.exec("UPDATE CE_PRODUTOS SET TIPO_INF_FISC = '1' WHERE COD_EMP = 1 AND COD_PROD <= ?",
               {kItens});
        m.exec("INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, CFOP_AUX, TRIB_ICMS)"
               " VALUES (1, 7, 'TRIBUTADA', '1403', '00')");
        for (int p = 1; p <= kItens; ++p)
            m.exec("INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                   " COD_FISCAL, CST_IPI, ALIQ_IPI, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS)"
                   " VALUES (1, ?, '1102', 'SP', 12, 7, '00', 5, '50', 1.65, '50', 7.6)",
                   {p});
    });

    ASSERT_EQ(r->cdsdtsXMLEntradaItens.size(), kItens) << m.caixas.texts().join(u'|').toStdString();
    for (const ItemXMLEntrada &item : r->cdsdtsXMLEntradaItens) {
        EXPECT_EQ(item.PESQ_TRIB, u"S"_s) << item.ITEM;
        EXPECT_DOUBLE_EQ(item.pICMS.value_or(0), 12) << item.ITEM;
        EXPECT_EQ(item.CFOP, u"1403"_s) << item.ITEM;
        EXPECT_DOUBLE_EQ(item.pIPI.value_or(0), 5) << item.ITEM;
        EXPECT_EQ(item.CST_PIS, u"50"_s) << item.ITEM;
        EXPECT_DOUBLE_EQ(item.Perc_FCP.value_or(0), 1) << item.ITEM;
    }
}

// A new company's first document: a catalogue of a few hundred products, never analysed. The
// items' products are found by the supplier's codes, barcodes, auxiliary codes and descriptions
// and then read by their codes, each list looked up by its own key, also in the plan PostgreSQL
// keeps after the fifth run, where every item's read is a read of the company's products.
TEST(GuardaPlanosNFeEntrada, TheReusedPlansOfASmallCompanyFindTheProductsByTheirKeys)
{
    MundoNFeEntrada m;
    m.exec("DELETE FROM CE_PRODUTOS");
    m.exec("DELETE FROM CC_REL_PROD_FORN");
    SemeiaCatalogoEntrada(m.db(), 300, 40);
    m.poeNaPasta(u"grande.xml"_s,
                 m.assinaEmbrulha(NFeDeItens(kItens, MundoNFeEntrada::emissaoRecente(),
                                             kCnpjFilial1)));
    std::unique_ptr<NFeEntrada> r = m.abre();
    db::StatementRecorder gravador;
    m.db().setStatementRecorder(&gravador);
    r->SelecionaArquivoDaLista(u"grande.xml"_s);
    m.db().setStatementRecorder(nullptr);

    ASSERT_EQ(r->cdsdtsXMLEntradaItens.size(), kItens) << m.caixas.texts().join(u'|').toStdString();
    for (const ItemXMLEntrada &item : r->cdsdtsXMLEntradaItens)
        EXPECT_EQ(item.ProdutoVinc, item.ITEM);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFresh(m.db(), gravador.statements(),
                                       tarvo::testing::LargeTables() +
                                           QStringList{u"CC_REL_PROD_FORN"_s},
                                       tarvo::testing::PlanRuns::AlsoGeneric),
        "when fresh");
}

// A real company's catalogue that was never analysed (restored, imported): PostgreSQL takes it
// for a few hundred rows and finds the items' bar codes, auxiliary codes and descriptions in a
// whole read of it, or in all the company's products through another index. Its statistics are
// gathered before the first document reads it, and every read then goes by the key's own index,
// also in the plan kept after the fifth run; loaded again, it gathers nothing.
TEST(GuardaPlanosNFeEntrada, ACatalogueNeverAnalysedIsReadByTheKeys)
{
    MundoNFeEntrada m;
    m.exec("DELETE FROM CE_PRODUTOS");
    m.exec("DELETE FROM CC_REL_PROD_FORN");
    SemeiaCatalogoEntrada(m.db(), 30000, 40);
    m.poeNaPasta(u"grande.xml"_s,
                 m.assinaEmbrulha(NFeDeItens(kItens, MundoNFeEntrada::emissaoRecente(),
                                             kCnpjFilial1)));
    std::unique_ptr<NFeEntrada> r = m.abre();
    const auto carrega = [&] {
        db::StatementRecorder gravador;
        m.db().setStatementRecorder(&gravador);
        r->SelecionaArquivoDaLista(u"grande.xml"_s);
        m.db().setStatementRecorder(nullptr);
        EXPECT_EQ(r->cdsdtsXMLEntradaItens.size(), kItens)
            << m.caixas.texts().join(u'|').toStdString();
        return gravador.statements();
    };
    const std::vector<db::RecordedStatement> primeira = carrega();
    for (const ItemXMLEntrada &item : r->cdsdtsXMLEntradaItens)
        EXPECT_EQ(item.ProdutoVinc, item.ITEM);
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfRecordedNotThroughIndexes(
        m.db(), primeira, u"ce_produtos"_s,
        {u"ce_produtos_pkey"_s, u"ce_produtos_cod_prod"_s, u"ce_produtos_procodbar"_s,
         u"ce_produtos_cod_aux"_s, u"ce_produtos_descricao"_s}));
    EXPECT_EQ(tarvo::testing::AnalyseStatements(primeira), m.db().engine() == db::Engine::Postgres ? 1 : 0);
    EXPECT_EQ(tarvo::testing::AnalyseStatements(carrega()), 0);
}
