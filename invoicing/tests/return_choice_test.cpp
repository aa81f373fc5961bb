/*
 * Drives EscolheDocumentosDevolucao, the step that turns the ticked documents of a return draft
 * into items, totals, recipient and remark. A case writes invoices, coupons or supplier entries
 * into a ReturnDatabase, searches them into a DevolucaoRascunho, ticks them and checks either the
 * warning or the loaded draft. The draft is the shared state and is changed in place, so a case
 * that alters the rows of its documents searches again before it chooses again.
 */
#include "invoicing/return_choice.h"

#include "framework/db/database.h"
#include "invoicing/return_search.h"
#include "invoicing/tests/support/return_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::ItemTeste;
using tarvo::invoicing::testing::ReturnDatabase;

namespace {

constexpr int kUsuario = 5;

// Both ends of the period are the fixture's one day, and company 1 is the one searched. The check
// is an EXPECT because ASSERT needs a function returning void, so after a refused search the test
// goes on with whatever the draft holds.
DevolucaoRascunho busca(ReturnDatabase &f, TipoNotaDevolucao tipo,
                        TipoCupomDevolucao cupom = TipoCupomDevolucao::ECF)
{
    DevolucaoRascunho d;
    d.tipo = tipo;
    d.tipoCupom = cupom;
    FiltroBuscaDevolucao filtro;
    filtro.dataInicial = filtro.dataFinal = ReturnDatabase::kDia;
    EXPECT_FALSE(BuscaDocumentosDevolucao(f.db(), 1, d, filtro));
    return d;
}

// Ticks whatever the search found, so a test decides what is chosen by the rows it inserts.
void marcaTodos(DevolucaoRascunho &d)
{
    for (DocumentoDevolucao &doc : d.documentos)
        doc.selecionado = true;
}

// A missing warning becomes an empty string, so a test that expects a text fails on the comparison
// instead of reading an empty optional.
QString mensagem(const EscolhaDevolucao &e)
{
    return e.aviso ? e.aviso->mensagem : QString();
}

TEST(EscolheDocumentosDevolucaoTest, NothingTickedMarksTheDocumentGroup)
{
    ReturnDatabase f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Emitida);
    // The document is found but left unticked, which must give a warning and also the flag that
    // marks the group.
    const EscolhaDevolucao e = EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d);
    EXPECT_EQ(mensagem(e), u"Selecione ao menos uma nota para continuar o processo!"_s);
    EXPECT_TRUE(e.marcaNotaSelecionada);
}

TEST(EscolheDocumentosDevolucaoTest, OnePartnerAndOneBranch)
{
    ReturnDatabase f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    f.notaEmitida(2, 502, u"1"_s, 11, {ItemTeste{}});
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Emitida);
    marcaTodos(d);
    EXPECT_EQ(mensagem(EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d)),
              u"É impossível selecionar notas de diferentes Clientes!"_s);
    EXPECT_TRUE(d.itens.isEmpty()) << "refused before loading";

    // The customers must agree before the branch check can be reached, so invoice 2 gets customer
    // 10 along with branch 2. Its items move to the same branch to keep matching their header.
    f.exec(u"UPDATE NF_LANC SET COD_CLI = 10, COD_DIV = 2 WHERE COD_LANC = 2"_s);
    f.exec(u"UPDATE NF_LANC_ITEM SET COD_DIV = 2 WHERE COD_LANC = 2"_s);
    d = busca(f, TipoNotaDevolucao::Emitida);
    marcaTodos(d);
    EXPECT_EQ(mensagem(EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d)),
              u"É impossível selecionar notas de diferentes Filiais!"_s);

    f.notaEntrada(1, 7001, 30, {ItemTeste{.cfop = "1102"}});
    // Only supplier 31 has to be added; supplier 30 comes with the fixture.
    f.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL) VALUES (1, 31, 'OUTRO')"_s);
    f.notaEntrada(2, 7002, 31, {ItemTeste{.cfop = "1102"}});
    d = busca(f, TipoNotaDevolucao::Entrada);
    marcaTodos(d);
    EXPECT_EQ(mensagem(EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d)),
              u"É impossível selecionar notas de diferentes Fornecedores!"_s);
}

TEST(EscolheDocumentosDevolucaoTest, TotalReturnOfTwoInvoicesSumsTheirHeadersAndWeights)
{
    ReturnDatabase f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 3, .vrTotal = 100}});
    f.notaEmitida(2, 502, u"1"_s, 10, {ItemTeste{.produto = 200, .qtd = 2, .vrTotal = 50}});
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Emitida);
    marcaTodos(d);
    const EscolhaDevolucao e = EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d);
    ASSERT_FALSE(e.aviso) << mensagem(e).toStdString();
    ASSERT_EQ(d.itens.size(), 2);
    // On an item, parcial is its tick; on the draft it is the kind of return. A total return loads
    // its items already ticked.
    EXPECT_TRUE(d.itens[0].parcial && d.itens[1].parcial);
    EXPECT_DOUBLE_EQ(d.totais.vrNf, 150.0);
    EXPECT_DOUBLE_EQ(d.totais.produtos, 150.0);
    EXPECT_DOUBLE_EQ(d.totais.baseIcms, 150.0);
    // 18 % of the base of 150.
    EXPECT_DOUBLE_EQ(d.totais.vrIcms, 27.0);
    EXPECT_DOUBLE_EQ(d.totais.pesoBruto, 4.5) << "3 × 1.5, and product 200 weighs nothing";
    // The net weight is 1.25 a unit: 3 × 1.25 = 3.75, again with nothing from product 200.
    EXPECT_DOUBLE_EQ(d.totais.pesoLiq, 3.75);
    EXPECT_EQ(d.destinatario.codigo, 10);
    EXPECT_EQ(d.destinatario.cnpj, u"11222333000181"_s);
    EXPECT_EQ(d.destinatario.endereco, u"RUA A"_s);
    EXPECT_EQ(d.obs, u" Devolução referente a(s) NF(s): 501, 502"_s);
}

TEST(EscolheDocumentosDevolucaoTest, PartialReturnShowsZerosAndLeavesTheItemsUnticked)
{
    ReturnDatabase f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Emitida);
    // Set before the choice, because the loading itself decides from it whether the items come
    // ticked and the totals filled.
    d.parcial = true;
    marcaTodos(d);
    ASSERT_FALSE(EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d).aviso);
    ASSERT_EQ(d.itens.size(), 1);
    EXPECT_FALSE(d.itens[0].parcial);
    EXPECT_DOUBLE_EQ(d.totais.vrNf, 0.0);
    EXPECT_DOUBLE_EQ(d.totais.desconto, 0.0);
    EXPECT_DOUBLE_EQ(d.totais.pesoBruto, 0.0);
    EXPECT_EQ(d.obs, u" Devolução referente a(s) NF(s): 501"_s);
}

TEST(EscolheDocumentosDevolucaoTest, SameNumberedInvoicesOfTwoSeriesLoadOnceEachAfterTwoNexts)
{
    ReturnDatabase f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    // The number 501 is shared and only the series and COD_LANC differ. Items matched by number
    // alone would come twice, four instead of two.
    f.notaEmitida(2, 501, u"2"_s, 10, {ItemTeste{.produto = 200}});
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Emitida);
    marcaTodos(d);
    // The second pass stands for going back and pressing Next again: the items must be replaced,
    // since appending would make four.
    for (int vez = 1; vez <= 2; ++vez) {
        ASSERT_FALSE(EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d).aviso);
        ASSERT_EQ(d.itens.size(), 2) << "Next " << vez;
        EXPECT_EQ(d.itens[0].valor(u"COD_LANC"_s).toInt(), 1);
        EXPECT_EQ(d.itens[1].valor(u"COD_LANC"_s).toInt(), 2);
    }
}

TEST(EscolheDocumentosDevolucaoTest, ConsumerCouponsGoToTheIdentifiedCustomer)
{
    ReturnDatabase f;
    // Customer 999999 is the unidentified consumer. Beside a coupon of customer 10 it does not
    // count as a second customer but takes over code 10.
    f.cupom(1, 2, u"61"_s, 999999, {ItemTeste{}});
    f.cupom(2, 2, u"62"_s, 10, {ItemTeste{.produto = 200, .qtd = 2, .vrTotal = 40}});
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Cupom, TipoCupomDevolucao::SAT);
    marcaTodos(d);
    const EscolhaDevolucao e = EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d);
    ASSERT_FALSE(e.aviso) << mensagem(e).toStdString();
    EXPECT_FALSE(e.precisaCliente);
    for (const DocumentoDevolucao &doc : d.documentos)
        EXPECT_EQ(doc.inteiro(u"COD_CLI_CUPOM"_s), 10);
    EXPECT_EQ(d.destinatario.codigo, 10);
    EXPECT_DOUBLE_EQ(d.totais.produtos, 140.0);
    // 18 % of the 140 that the two coupons sum to, 100 and 40.
    EXPECT_DOUBLE_EQ(d.totais.vrIcms, 25.2);
    EXPECT_EQ(d.obs, u" Devolução referente ao Cupom: 61 Caixa: 2, 62 Caixa: 2"_s);

    // With customer 11 on the first coupon's order both coupons are identified, and differently,
    // so there is no longer one customer to assign.
    f.exec(u"UPDATE PV_PEDIDO SET COD_CLI = 11 WHERE COD_PED = 1"_s);
    d = busca(f, TipoNotaDevolucao::Cupom, TipoCupomDevolucao::SAT);
    marcaTodos(d);
    EXPECT_EQ(mensagem(EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d)),
              u"É impossível selecionar notas de diferentes Clientes!"_s);
}

TEST(EscolheDocumentosDevolucaoTest, OnlyConsumerCouponsNeedAChosenCustomer)
{
    ReturnDatabase f;
    f.cupom(1, 2, u"61"_s, 999999, {ItemTeste{}});
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Cupom, TipoCupomDevolucao::SAT);
    marcaTodos(d);
    // Nobody on the coupon can receive the return, so the choice asks for a customer and loads
    // nothing yet. The user has no right to register one at this point.
    EscolhaDevolucao e = EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d);
    EXPECT_TRUE(e.precisaCliente);
    EXPECT_FALSE(e.podeCadastrarCliente);
    EXPECT_TRUE(d.itens.isEmpty());

    // The menu row is added only when absent, so a fixture that already has it causes no
    // duplicate.
    f.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, PRODUTO, ROTINA_VISIVEL)"
           " SELECT 'PRINCIPAL', 1, 6, 'Clientes', 1, 'S' WHERE NOT EXISTS (SELECT 1 FROM TMENU"
           " WHERE SISTEMA = 'PRINCIPAL' AND MENU = 1 AND ITEM = 6)"_s);
    f.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
           " (1, ?, 'PRINCIPAL', 1, 6)"_s,
           {kUsuario});
    EXPECT_TRUE(PodeCadastrarClienteDevolucao(f.db(), 1, kUsuario));
    EXPECT_FALSE(PodeCadastrarClienteDevolucao(f.db(), 2, kUsuario)) << "another company's right";

    // The last argument is the customer picked by the user. It is written into the coupon's own
    // fields, code and name, and the items load in the same call.
    e = EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d, 11);
    ASSERT_FALSE(e.aviso);
    EXPECT_FALSE(e.precisaCliente);
    EXPECT_EQ(d.documentos[0].inteiro(u"COD_CLI_CUPOM"_s), 11);
    EXPECT_EQ(d.documentos[0].campo(u"NOME_FANTASIA"_s).toString(), u"CLIENTE B"_s);
    EXPECT_EQ(d.itens.size(), 1);

    // The picked customer is looked up within company 1, even though the draft already carries
    // customer 11 from the call before.
    e = EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d, 20);
    EXPECT_EQ(mensagem(e), u"Cliente não encontrado."_s) << "customer 20 is company 2's";
}

TEST(EscolheDocumentosDevolucaoTest, SupplierEntriesTakeTheItemsIcms)
{
    ReturnDatabase f;
    f.notaEntrada(1, 7001, 30, {ItemTeste{.cfop = "1102"}, ItemTeste{.cfop = "1102"}});
    DevolucaoRascunho d = busca(f, TipoNotaDevolucao::Entrada);
    marcaTodos(d);
    ASSERT_FALSE(EscolheDocumentosDevolucao(f.db(), 1, kUsuario, d).aviso);
    // The base of 500 exceeds the invoice's value of 200, so it cannot come from that total: it is
    // the sum over the two equal items, 250 each, and the 90 of ICMS is 18 % of it.
    EXPECT_DOUBLE_EQ(d.totais.baseIcms, 500.0);
    EXPECT_DOUBLE_EQ(d.totais.vrIcms, 90.0);
    EXPECT_DOUBLE_EQ(d.totais.vrNf, 200.0);
    EXPECT_EQ(d.destinatario.razaoSocial, u"FORNECEDOR LTDA"_s);
}

} // namespace
