/*
 * Checks how a document's items are loaded for a return, against a seeded test database, together
 * with two helpers that need no database: the CSOSN lookup and the ECF tax arithmetic. A database
 * test fills a ReturnDatabase, runs the search through busca to get a draft, and hands the same
 * draft to PesquisaItensNF, which adds the items to it. The search has to come first, since the
 * load works from the documents it left in the draft. Both steps return a notice on trouble and
 * nothing on success. The last two tests also record the SQL of both steps and examine how the
 * tables would be read, so a costly query shows up even when the quantities are right.
 */
#include "invoicing/return_items_loader.h"

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/return_quantities.h"
#include "invoicing/return_search.h"
#include "invoicing/tests/support/return_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::ItemTeste;
using tarvo::invoicing::testing::ReturnDatabase;

namespace {

// The documents of a kind found in the fixture's day.
DevolucaoRascunho busca(ReturnDatabase &f, TipoNotaDevolucao tipo,
                        TipoCupomDevolucao cupom = TipoCupomDevolucao::ECF)
{
    // The kind has to be in the draft before the search, which takes it from there and not from
    // the filter.
    DevolucaoRascunho d;
    d.tipo = tipo;
    d.tipoCupom = cupom;
    FiltroBuscaDevolucao filtro;
    // Both ends of the period are the same day, so a document seeded on another date would not be
    // expected here.
    filtro.dataInicial = filtro.dataFinal = ReturnDatabase::kDia;
    const std::optional<AvisoDevolucao> aviso = BuscaDocumentosDevolucao(f.db(), 1, d, filtro);
    // The message is read only when there is a notice. A failure here does not stop the caller,
    // which still gets the draft, so tests that index into it check its size first.
    EXPECT_FALSE(aviso) << (aviso ? aviso->mensagem.toStdString() : std::string());
    return d;
}

TEST(ContemCSOSNTest, TheTenCodesOfTheSimplifiedRegimeComparedWhole)
{
    // Each code is placed second, behind one that is no CSOSN, so a lookup that stopped at the
    // first element would fail.
    for (const QString &c : CodigosCSOSN())
        EXPECT_TRUE(ContemCSOSN({u"000"_s, c})) << c.toStdString();
    // Pins the length as well, because the loop above would pass on an empty or shortened list.
    EXPECT_EQ(CodigosCSOSN().size(), 10);
    EXPECT_TRUE(ContemCSOSN({u"203"_s}));
    // Neither near miss counts: "0101" contains 101 and " 101 " only adds blanks, but the
    // comparison is of the whole text, without trimming.
    EXPECT_FALSE(ContemCSOSN({u"0101"_s, u" 101 "_s, u"000"_s}));
    EXPECT_FALSE(ContemCSOSN({}));
}

// One row of the table below: filial and devolTribSn set up the regime, sitTrib is the text stored
// on the item, and the last two fields are what the load must make of it.
struct CasoSituacao {
    const char *name;
    int filial;
    int devolTribSn;
    const char *sitTrib;
    const char *esperado;
    // Expected flag on the draft, not on the item.
    bool possuiCsosn;
};

TEST(PesquisaItensNFTest, TaxSituationFollowsTheBranchRegime)
{
    // Read the rows in pairs: the same 101 raises the flag in branch 1 and not in branch 2, so the
    // flag depends on the regime as well as on the code. In branch 2 the parameter decides only
    // whether the text is replaced by 0900. The row with blanks expects the trailing one gone and
    // the leading one kept, yet the flag set, although ContemCSOSN refuses " 101 " as it stands.
    const CasoSituacao casos[] = {
        {"normal regime keeps 101", 1, 0, "101", "101", true},
        {"normal regime, blanks around count", 1, 0, " 101 ", " 101", true},
        {"normal regime, 0101 is no CSOSN", 1, 0, "0101", "0101", false},
        {"normal regime, 203", 1, 0, "203", "203", true},
        {"simplified, parameter 1 gives 0900", 2, 1, "101", "0900", false},
        {"simplified, parameter 0 keeps", 2, 0, "101", "101", false},
    };
    for (const CasoSituacao &c : casos) {
        // A new database for each row, so that invoice 501 and the parameter of one row do not
        // reach the next.
        ReturnDatabase f;
        f.exec(u"UPDATE NF_PARAMETROS SET DEVOL_TRIB_SN = ?"_s, {c.devolTribSn});
        f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.sitTrib = c.sitTrib}}, c.filial);
        DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Emitida);
        // Guards the use of the draft below. A failed ASSERT leaves the whole test function, so
        // the rows after it are not run.
        ASSERT_EQ(d.documentos.size(), 1) << c.name;
        EXPECT_FALSE(PesquisaItensNF(f.db(), 1, d, 0)) << c.name;
        ASSERT_EQ(d.itens.size(), 1) << c.name;
        EXPECT_EQ(d.itens[0].valor(u"SIT_TRIB"_s).toString(), QString::fromLatin1(c.esperado))
            << c.name;
        EXPECT_EQ(d.possuiCSOSN, c.possuiCsosn) << c.name;
        // Branch 1 is the fixture's normal regime, code 3, and branch 2 its simplified one, code
        // 1.
        EXPECT_EQ(d.crtDivisao, c.filial == 1 ? 3 : 1) << c.name;
        EXPECT_FALSE(d.itens[0].parcial);
    }
}

TEST(PesquisaItensNFTest, ReturnCfopIsEmptyForTheDocumentsOwnAndLinkedOtherwise)
{
    ReturnDatabase f;
    f.notaEmitida(1, 501, u"1"_s, 10,
                  {ItemTeste{.cfop = "5102"}, ItemTeste{.produto = 200, .cfop = "5101"}});
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Emitida);
    ASSERT_FALSE(PesquisaItensNF(f.db(), 1, d, 0));
    ASSERT_EQ(d.itens.size(), 2);
    // QString compares null and empty as equal, so this accepts either form of "no CFOP".
    EXPECT_EQ(d.itens[0].valor(u"CFOP_NFS"_s).toString(), QString());
    // The sale under 5101 is linked to 1201 for its return, whereas 5102 on the first line gives
    // an empty value.
    EXPECT_EQ(d.itens[1].valor(u"CFOP_NFS"_s).toString(), u"1201"_s);
    EXPECT_EQ(d.itens[1].valor(u"PRODUTO"_s).toString(), u"FEIJAO"_s);
    EXPECT_DOUBLE_EQ(d.itens[1].numero(u"QTD_ORG"_s), 10.0);
    // With no earlier return, the quantity proposed equals the quantity available.
    EXPECT_DOUBLE_EQ(d.itens[1].numero(u"QTD"_s), 10.0);
}

TEST(PesquisaItensNFTest, AnUnlinkedCfopStopsTheLoadWithItsMessage)
{
    ReturnDatabase f;
    // The second item's 5101 does have a link, as the test above shows, so it could have been
    // loaded had the first not stopped the reading.
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.cfop = "5949"}, ItemTeste{.cfop = "5101"}});
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Emitida);
    const std::optional<AvisoDevolucao> aviso = PesquisaItensNF(f.db(), 1, d, 0);
    ASSERT_TRUE(aviso);
    // Compared whole, carriage return included, so the item's number, product code, name and
    // invoice number are all pinned.
    EXPECT_EQ(aviso->mensagem,
              u"O CFOP 5949 não está vinculado a nenhum CFOP para Devolução.\r"
              "Impossível estabelecer o vínculo de devolução com o item 1 (100 - ARROZ) da NF 501!"_s);
    EXPECT_EQ(aviso->tipo, u"I"_s);
    EXPECT_EQ(d.itens.size(), 1) << "the item stays with its own CFOP, the ones after it are not read";
}

TEST(PesquisaItensNFTest, EarlierReturnsAreTakenOffInItemOrder)
{
    ReturnDatabase f;
    f.notaEmitida(1, 501, u"1"_s, 10,
                  {ItemTeste{.qtd = 3}, ItemTeste{.produto = 200, .qtd = 5}, ItemTeste{.qtd = 7}});
    // The 4 units use up item 1's 3 and the 1 left over comes off item 3, giving 7 - 1 = 6. Item 2
    // is another product and is passed over.
    f.devolucaoDe(100, 501, 1, 4);
    // Were this cancelled return counted, its 5 units would use up item 2 and only one item would
    // be left.
    f.devolucaoDe(101, 501, 1, 5, /*cancelada=*/true, 200);
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Emitida);
    ASSERT_FALSE(PesquisaItensNF(f.db(), 1, d, 0));
    ASSERT_EQ(d.itens.size(), 2) << "the first item of product 100 went back whole";
    EXPECT_EQ(d.itens[0].valor(u"ITEM"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(d.itens[0].numero(u"QTD_ORG"_s), 5.0) << "a cancelled return counts nothing";
    EXPECT_EQ(d.itens[1].valor(u"ITEM"_s).toInt(), 3);
    EXPECT_DOUBLE_EQ(d.itens[1].numero(u"QTD_ORG"_s), 6.0);
    // The value kept as loaded is also the reduced one, not the 7 sold.
    EXPECT_DOUBLE_EQ(d.itens[1].carregado.value(u"QTD"_s).toDouble(), 6.0);
}

TEST(PesquisaItensNFTest, TenUnitsOfWhichFourWereReturnedOfferSix)
{
    ReturnDatabase f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 10}});
    f.devolucaoDe(100, 501, 1, 4);
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Emitida);
    ASSERT_FALSE(PesquisaItensNF(f.db(), 1, d, 0));
    ASSERT_EQ(d.itens.size(), 1);
    EXPECT_DOUBLE_EQ(d.itens[0].numero(u"QTD_ORG"_s), 6.0);
    // The quantity sold stays at 10 beside the 6 still available, so the two must not be mixed up.
    EXPECT_DOUBLE_EQ(d.itens[0].numero(u"QTD_VENDIDA"_s), 10.0);
}

// Goods sold by weight: what earlier returns took back goes off at the quantities' three
// decimals, so a line given back in full is not offered with a binary remainder of it, and a
// part left is offered as the decimals it is.
TEST(PesquisaItensNFTest, FractionalReturnsLeaveWhatIsLeftAtThreeDecimals)
{
    // In binary, 0.1 + 0.2 is slightly more than 0.3, and 0.3 - 0.1 slightly less than 0.2, so
    // plain subtraction in the first row would leave a tiny part of the second line on offer. In
    // the third row 0.25 uses up the 0.1 and takes 0.15 of the 0.2, leaving 0.05.
    const struct {
        const char *name;
        QList<double> vendidas;
        QList<double> devolvidas;
        QList<double> oferecidas; // what is offered of product 100, in item order
    } casos[] = {
        {"two lines back in one return", {0.1, 0.2}, {0.3}, {}},
        {"one line back in two returns", {0.3}, {0.1, 0.2}, {}},
        {"part of the second line left", {0.1, 0.2}, {0.25}, {0.05}},
        {"part of the only line left", {1.1}, {0.1, 0.2}, {0.8}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.name);
        ReturnDatabase f;
        QList<ItemTeste> itens;
        for (const double q : c.vendidas)
            itens << ItemTeste{.qtd = q, .vrTotal = 10};
        // A line of another product that is never returned, so there is still something to load in
        // the rows where product 100 went back whole.
        itens << ItemTeste{.produto = 200, .qtd = 1, .vrTotal = 10};
        f.notaEmitida(1, 501, u"1"_s, 10, itens);
        // Each return gets its own number, 100 and then 101, so two returns of one row are
        // separate invoices.
        int lanc = 100;
        for (const double q : c.devolvidas)
            f.devolucaoDe(lanc++, 501, 1, q);
        DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Emitida);
        ASSERT_FALSE(PesquisaItensNF(f.db(), 1, d, 0));
        QList<double> oferecidas;
        for (const auto &it : d.itens) {
            if (it.valor(u"COD_PROD"_s).toInt() == 100)
                oferecidas << it.numero(u"QTD_ORG"_s);
        }
        // Lists of double compare with exact equality, unlike EXPECT_DOUBLE_EQ, so 0.05 must come
        // out as the very double the literal gives.
        EXPECT_EQ(oferecidas, c.oferecidas);
        ASSERT_FALSE(d.itens.isEmpty());
        EXPECT_EQ(d.itens.last().valor(u"COD_PROD"_s).toInt(), 200);
    }
}

TEST(PesquisaItensNFTest, EntryItemsConvertBackAndTakeTheSuppliersIcmsWhenNoneWasBooked)
{
    ReturnDatabase f;
    // The row reads 01 to 50, and the load must apply it backwards: the 50 stored on the entry
    // comes out as 01.
    f.exec(u"INSERT INTO CE_DE_PARA_CST (IMPOSTO, CST_DE, CST_PARA) VALUES ('PIS/COFINS', '01',"
           " '50')"_s);
    f.notaEntrada(1, 7001, 30, {ItemTeste{.sitTrib = "000", .cfop = "1102"}});
    // Has to follow notaEntrada, since it changes the item rows that call inserted. The two codes
    // differ so that one has a conversion row and the other has none.
    f.exec(u"UPDATE CE_MOVIM_ITEM SET CST_PIS = '50', CST_COFINS = '70'"_s);
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Entrada);
    ASSERT_FALSE(PesquisaItensNF(f.db(), 1, d, 0));
    ASSERT_EQ(d.itens.size(), 1);
    const ItemDevolucao &it = d.itens[0];
    // This amount and the next are not given in this test; they come from the fixture's entry, so
    // a change of its defaults moves them.
    EXPECT_DOUBLE_EQ(it.numero(u"VR_LV_BASE_CALC_ICMS"_s), 250.0);
    EXPECT_DOUBLE_EQ(it.numero(u"VR_LV_ICMS"_s), 45.0);
    EXPECT_EQ(it.valor(u"CST_PIS"_s).toString(), u"01"_s);
    EXPECT_EQ(it.valor(u"CST_COFINS"_s).toString(), u"70"_s) << "no conversion row: unchanged";
    EXPECT_EQ(it.valor(u"CFOP_NFE"_s).toString(), QString()) << "the entry's own CFOP";
    EXPECT_EQ(it.valor(u"DOC"_s).toInt(), 7001);
}

TEST(CalculaImpostosItemECFTest, OwnIcmsOnTheGrossValue)
{
    // The arguments are the gross value, the ICMS rate, the reduction of its base, and the PIS and
    // COFINS rates, all in percent.
    const ImpostosItemECF cheio = CalculaImpostosItemECF(100, 18, 0, 1.65, 7.6);
    EXPECT_DOUBLE_EQ(cheio.vrIcms, 18.0);
    EXPECT_DOUBLE_EQ(cheio.bcIcms, 100.0);
    EXPECT_DOUBLE_EQ(cheio.vrPis, 1.65);
    EXPECT_DOUBLE_EQ(cheio.vrCofins, 7.6);
    // Halving the base leaves 50, and 18% of that is 9.
    EXPECT_DOUBLE_EQ(CalculaImpostosItemECF(100, 18, 50, 0, 0).vrIcms, 9.0);
}

TEST(PesquisaItensNFTest, EcfCouponItemsNetOfDiscountWithTheirComputedIcms)
{
    ReturnDatabase f;
    f.cupom(1, 1, u"55"_s, 10, {ItemTeste{.vrTotal = 100}, ItemTeste{.produto = 200}});
    // Changes only the second line, so that the two lines end with different CFOPs, 1202 and 1411.
    f.exec(u"UPDATE PV_PED_ITEM SET PERC_ICMS = 99 WHERE ITEM = 2"_s);
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Cupom, TipoCupomDevolucao::ECF);
    ASSERT_FALSE(PesquisaItensNF(f.db(), 1, d, 0));
    ASSERT_EQ(d.itens.size(), 2);
    const ItemDevolucao &a = d.itens[0];
    // The discount comes off the item's total, 100 to 90, but not off the ICMS base below, which
    // stays at 100 and gives 18 at 18%.
    EXPECT_DOUBLE_EQ(a.numero(u"VR_TOTAL"_s), 90.0);
    EXPECT_DOUBLE_EQ(a.numero(u"BC_ICMS"_s), 100.0);
    EXPECT_DOUBLE_EQ(a.numero(u"VR_ICMS"_s), 18.0);
    EXPECT_EQ(a.valor(u"CFOP"_s).toString(), u"1202"_s);
    EXPECT_EQ(a.valor(u"SIT_TRIB"_s).toString(), u"000"_s);
    EXPECT_EQ(a.valor(u"NumVenPDV"_s).toInt(), 55);
    EXPECT_DOUBLE_EQ(d.itens[1].numero(u"VR_ICMS"_s), 9.0) << "RED_BC_ICMS 50";
    EXPECT_EQ(d.itens[1].valor(u"CFOP"_s).toString(), u"1411"_s) << "rate 99 is 5405";
}

TEST(PesquisaItensNFTest, NfceBurdenIsSharedByItemTotal)
{
    ReturnDatabase f;
    // The last argument is the coupon's whole burden, 10 over items adding up to 100, so each item
    // carries a tenth of its total: 5, 3 and 2.
    f.cupom(1, 3, u"77"_s, 10,
            {ItemTeste{.vrTotal = 50}, ItemTeste{.vrTotal = 30}, ItemTeste{.vrTotal = 20}}, 10.0);
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Cupom, TipoCupomDevolucao::NFCe);
    ASSERT_FALSE(PesquisaItensNF(f.db(), 1, d, 0));
    ASSERT_EQ(d.itens.size(), 3);
    EXPECT_DOUBLE_EQ(d.itens[0].numero(u"TRIB_LEI_TRANSP"_s), 5.0);
    EXPECT_DOUBLE_EQ(d.itens[1].numero(u"TRIB_LEI_TRANSP"_s), 3.0);
    EXPECT_DOUBLE_EQ(d.itens[2].numero(u"TRIB_LEI_TRANSP"_s), 2.0);
    EXPECT_DOUBLE_EQ(d.documentos[0].campo(u"TOT_TRIB_LEI_TRANSP"_s).toDouble(), 10.0);
    EXPECT_EQ(d.itens[0].valor(u"CFOP"_s).toString(), QString()) << "the coupon's own CFOP";
}

TEST(PesquisaItensNFTest, NfceOfARegisterThatIsNoNfceRegisterHasNoItems)
{
    ReturnDatabase f;
    f.cupom(1, 3, u"77"_s, 10, {ItemTeste{}});
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Cupom, TipoCupomDevolucao::NFCe);
    // Done after the search, so the load is given a coupon that was found while the register still
    // counted as an NFC-e one.
    f.exec(u"UPDATE PV_CAIXAS SET TIPO_EMISSAO = 1 WHERE COD_CAIXA = 3"_s);
    const std::optional<AvisoDevolucao> aviso = PesquisaItensNF(f.db(), 1, d, 0);
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->mensagem, u"Itens para o Cupom NFC-e não foram encontrados!"_s);
}

// What earlier returns took back is read, for each line of each document the search finds and
// for the items of the one chosen, through the document's references and then each return's
// invoice and lines by its key: never analysed, PostgreSQL read all of the branch's references,
// invoices and invoice items for each one.
TEST(PesquisaItensNFTest, EarlierReturnsAreReadByTheirKeysNeverAnalysed)
{
    // For the two invoice kinds the coupon type is simply busca's default.
    const struct {
        const char *caso;
        TipoNotaDevolucao tipo;
        TipoCupomDevolucao cupom;
    } casos[] = {
        {"nota emitida", TipoNotaDevolucao::Emitida, TipoCupomDevolucao::ECF},
        {"nota de entrada", TipoNotaDevolucao::Entrada, TipoCupomDevolucao::ECF},
        {"cupom ECF", TipoNotaDevolucao::Cupom, TipoCupomDevolucao::ECF},
        {"cupom SAT", TipoNotaDevolucao::Cupom, TipoCupomDevolucao::SAT},
        {"cupom NFC-e", TipoNotaDevolucao::Cupom, TipoCupomDevolucao::NFCe},
    };
    // The tables whose reads are examined. The coupon references are not among them; the next test
    // adds those.
    const QStringList grandes{u"NF_LANC"_s, u"NF_LANC_ITEM"_s, u"NF_LANC_DEVOL_REF"_s};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Every case gets the same data, with one document for each kind and the coupons on three
        // different registers, so each search must find exactly one.
        ReturnDatabase f;
        f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 10}});
        f.devolucaoDe(100, 501, 1, 4);
        f.devolucaoDe(101, 501, 1, 2, /*cancelada=*/true);
        f.notaEntrada(1, 7001, 30, {ItemTeste{}});
        f.cupom(1, 1, u"55"_s, 10, {ItemTeste{}});
        f.cupom(2, 2, u"66"_s, 10, {ItemTeste{}});
        f.cupom(3, 3, u"77"_s, 10, {ItemTeste{}});
        db::StatementRecorder gravador;
        // Attached before the search and kept through the load, so the statements of both are
        // examined.
        f.db().setStatementRecorder(&gravador);
        DevolucaoRascunho d = busca(f, c.tipo, c.cupom);
        ASSERT_EQ(d.documentos.size(), 1);
        const std::optional<AvisoDevolucao> aviso = PesquisaItensNF(f.db(), 1, d, 0);
        // Detached before the plans are asked, so that what runs from here on does not join the
        // list being examined.
        f.db().setStatementRecorder(nullptr);
        ASSERT_FALSE(aviso) << aviso->mensagem.toStdString();
        ASSERT_FALSE(d.itens.isEmpty());
        if (c.tipo == TipoNotaDevolucao::Emitida) {
            // 10 sold less the 4 returned; counting the cancelled 2 as well would give 4.
            EXPECT_DOUBLE_EQ(d.itens[0].numero(u"QTD_ORG"_s), 6.0)
                << "the cancelled return counts nothing";
        }
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshAtAnySize(f.db(), gravador.statements(), grandes), c.caso);
    }
}

// An ECF coupon's returns name its register and its number, as typed ("501") or as the return
// wizard writes it ("501-1", the sale's NUMVENPDV): they are read by that number, never by
// walking all of the branch's or the register's references for each line of each coupon.
TEST(PesquisaItensNFTest, EcfCouponsReturnsAreReadByTheCouponsNumber)
{
    // Sale n gets coupon number 500 + n, all on register 1, so a coupon missing from the search
    // shows as a missing n.
    ReturnDatabase f;
    for (int n = 1; n <= 6; ++n)
        f.cupom(n, 1, QString::number(500 + n), 10, {ItemTeste{.qtd = 10}});
    // A return invoice of product 100 from the coupon, and its reference.
    const auto devolucao = [&](int lanc, int caixa, const char *numero, double qtd, bool viva) {
        f.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, DT_EMISSAO,"
               " CFOP, FLAG) VALUES (1, 1, ?, ?, '1', 10, ?, '1202', ?)"_s,
               {lanc, 9000 + lanc, QDateTime(ReturnDatabase::kDia.addDays(1), QTime(9, 0)),
                viva ? u"I"_s : u"C"_s});
        f.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD) VALUES"
               " (1, 1, ?, 1, '100', ?)"_s,
               {lanc, qtd});
        f.exec(u"INSERT INTO NF_LANC_CUPOM_REF (COD_EMP, COD_DIV, COD_LANC, COD_ECF, NUM_CUPOM)"
               " VALUES (1, 1, ?, ?, ?)"_s,
               {lanc, caixa, QString::fromLatin1(numero)});
    };
    devolucao(101, 1, "501", 4, true);
    // This 6 and the 4 of the next return make up the 10 sold, so recognising only one way of
    // writing the number would leave 502 on offer.
    devolucao(102, 1, "502-1", 6, true);
    devolucao(103, 1, "502", 4, true);
    devolucao(104, 1, "503", 10, false);
    // Number 504 on register 2, while the sale was on register 1: matching by number alone would
    // wrongly remove sale 4.
    devolucao(105, 2, "504", 10, true);
    // A match on the beginning of the text would take 5055 for coupon 505 and drop sale 5.
    devolucao(106, 1, "5055", 10, true);
    // The register's references to the coupons of earlier days, and other companies' rows in
    // the big tables, so that the plans are asked over tables of some size.
    f.exec(u"WITH RECURSIVE N (I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400)"
           " INSERT INTO NF_LANC_CUPOM_REF (COD_EMP, COD_DIV, COD_LANC, COD_ECF, NUM_CUPOM)"
           " SELECT 1, 1, 20000 + I, 1, CAST(I AS VARCHAR(10)) FROM N"_s);
    // The 400 references just added are numbered 1 to 400, clear of coupons 501 to 506, so they
    // add size without changing a quantity.
    tarvo::testing::FillAnotherCompany(f.db());

    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Cupom, TipoCupomDevolucao::ECF);
    ASSERT_FALSE(d.documentos.isEmpty());
    // Called directly while recording is on, so its statements are examined along with the others.
    const QHash<QString, double> devolvidos =
        QuantidadesDevolvidas(f.db(), TipoNotaDevolucao::Cupom, TipoCupomDevolucao::ECF,
                              d.documentos[0]);
    f.db().setStatementRecorder(nullptr);
    QList<int> pedidos;
    for (const DocumentoDevolucao &doc : std::as_const(d.documentos))
        pedidos << doc.inteiro(u"COD_PED"_s);
    // 502 went back whole (by either number); a cancelled return, another register's and a
    // longer number's take nothing back.
    EXPECT_EQ(pedidos, (QList<int>{1, 3, 4, 5, 6}));
    // Keyed by the product code as text; the 4 is what coupon 501's return took back.
    EXPECT_EQ(devolvidos, (QHash<QString, double>{{u"100"_s, 4.0}}));
    // The draft holds five coupons here, so the wanted one is marked before the load, and the
    // single item expected below is that coupon's.
    d.documentos[0].selecionado = true;
    const std::optional<AvisoDevolucao> aviso = PesquisaItensNF(f.db(), 1, d, 0);
    ASSERT_FALSE(aviso) << aviso->mensagem.toStdString();
    ASSERT_EQ(d.itens.size(), 1);
    EXPECT_DOUBLE_EQ(d.itens[0].numero(u"QTD_ORG"_s), 6.0);

    QStringList grandes = tarvo::testing::LargeTables();
    grandes << u"NF_LANC_CUPOM_REF"_s;
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db(), gravador.statements(), grandes));
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenRestored(f.db(), gravador.statements(), grandes), "restored");
    // The register bounds a read of its references as a key beyond the company would, so the
    // coupon's number is asked of PostgreSQL's plan itself.
    if (f.db().engine() != db::Engine::Postgres)
        return;
    for (const db::RecordedStatement &st : gravador.statements()) {
        // The search is case sensitive and relies on the statements writing the table's name in
        // capitals.
        if (!st.sql.contains(u"NF_LANC_CUPOM_REF"_s))
            continue;
        // Both the plan for the recorded values and the generic one, made without regard to them,
        // must reach the references by num_cupom. The names are in lower case because PostgreSQL
        // folds unquoted identifiers that way. ADD_FAILURE does not stop the test, so every
        // offending read is listed with its statement.
        for (const QStringList &plan : {tarvo::testing::PostgresPlan(f.db(), st),
                                        tarvo::testing::PostgresGenericPlan(f.db(), st)})
            for (const QString &read :
                 tarvo::testing::ReadsNotByColumn(plan, u"nf_lanc_cupom_ref"_s, u"num_cupom"_s))
                ADD_FAILURE() << read.toStdString() << "\n  "
                              << tarvo::testing::OneLine(st.sql).toStdString();
    }
}

} // namespace
