#include "receipt/entrada/detalhe_fiscal_item.h"
#include "receipt/entrada/movimento_entrada.h"
#include "receipt/entrada/validacao_entrada.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Movement 40 of company 1 (supplier 5, document 123, series 1, species NF); company 2 holds
// movement 90 with the same document. The CST map sends IPI 50 to 00, PIS/COFINS 01 to 50
// (taxed) and 02 to 51.
struct ValidacaoFixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    catalogue::registerCatalogueSchema, inventory::registerInventorySchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema}};
    db::Database &db = t.db();

    ValidacaoFixture()
    {
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_FORN, DOC, SERIE, ESPECIE, FLAG)"
                " VALUES (1, 40, 5, 123, '1', 'NF', 'F'), (2, 90, 5, 777, '1', 'NF', 'F')"_s);
        db.exec(u"INSERT INTO CE_DE_PARA_CST (IMPOSTO, CST_DE, CST_PARA, TRIBUTADA) VALUES"
                " ('IPI', '50', '00', NULL), ('PIS/COFINS', '01', '50', 'S'),"
                " ('PIS/COFINS', '02', '51', NULL)"_s);
    }

    // A new movement of company 1 that passes every header check.
    static CabecalhoValidacao cabecalho()
    {
        CabecalhoValidacao c;
        c.empresa = 1;
        c.inserindo = true;
        c.cfop = u"1102"_s;
        c.foraEstado = u"N"_s;
        c.ufParceiro = c.ufFilial = u"SP"_s;
        c.doc = u"124"_s;
        c.codForn = 5;
        c.serie = u"1"_s;
        c.especie = u"NF"_s;
        c.flag = u"F"_s;
        c.vrProdutos = u"10,00"_s;
        c.itens = 1;
        c.dtEmissao = QDateTime(QDate(2026, 12, 1), QTime());
        c.data = c.dtSaida = QDateTime(QDate(2026, 12, 2), QTime());
        c.dataServidor = QDate(2026, 12, 2);
        c.codDiv = 1;
        c.tipo = u"2"_s;
        return c;
    }
};

} // namespace

TEST(ValidacaoEntrada, TheHeaderIsRefusedAtItsFirstFailingCheck)
{
    ValidacaoFixture f;
    struct Caso {
        const char *caso;
        void (*muda)(CabecalhoValidacao &);
        const char *mensagem; // empty: accepted
        const char *foco;
    };
    const Caso casos[] = {
        {"accepted", [](CabecalhoValidacao &) {}, "", ""},
        {"no CFOP", [](CabecalhoValidacao &c) { c.cfop.clear(); }, "Informe o CFOP", "CFOP"},
        {"document 0", [](CabecalhoValidacao &c) { c.doc = u"0"_s; },
         "Informe o Número do Documento !", "DOC"},
        {"document of this company", [](CabecalhoValidacao &c) { c.doc = u"123"_s; },
         "Documento já cadastrado !\rNum Lanç. 40", "DOC"},
        {"another company's document is its own", [](CabecalhoValidacao &c) { c.doc = u"777"_s; },
         "", ""},
        {"an altered movement is not checked for duplicates",
         [](CabecalhoValidacao &c) {
             c.doc = u"123"_s;
             c.inserindo = false;
         },
         "", ""},
        {"no products value", [](CabecalhoValidacao &c) { c.vrProdutos.clear(); },
         "Informe o valor dos Produtos", "VR_PRODUTOS"},
        {"empty exit date", [](CabecalhoValidacao &c) { c.dtSaida = QDateTime(); },
         "Data de Saída da NF inferior a data de emissão !", "DT_SAIDA"},
        {"no issue date passes the dates",
         [](CabecalhoValidacao &c) {
             c.dtEmissao = QDateTime();
             c.dtSaida = QDateTime();
         },
         "", ""},
        {"partner out of state under an in-state CFOP",
         [](CabecalhoValidacao &c) { c.ufParceiro = u"MG"_s; },
         "CFOP do lançamento não é válido para a UF do Cliente/Fornecedor!", "CFOP"},
        {"the state rule only while inserting",
         [](CabecalhoValidacao &c) {
             c.ufParceiro = u"MG"_s;
             c.inserindo = false;
         },
         "", ""},
        {"destination branch equal to the branch",
         [](CabecalhoValidacao &c) { c.codFilDest = 1; },
         "As filiais de origem e destino não podem ser iguais!", "COD_FIL_DEST"},
        {"referenced key too short",
         [](CabecalhoValidacao &c) { c.chaveFiscalRef = u"123"_s; },
         "Chave fiscal referenciada deve possuir 44 caracteres!", "CHAVE_FISCAL_ELETRONICA_REF"},
    };
    for (const Caso &c : casos) {
        CabecalhoValidacao h = ValidacaoFixture::cabecalho();
        c.muda(h);
        const auto r = ValidaCabecalho(f.db, h, false, std::nullopt);
        if (*c.mensagem == 0) {
            EXPECT_FALSE(r) << c.caso << ": " << (r ? r->mensagem.toStdString() : "");
            continue;
        }
        ASSERT_TRUE(r) << c.caso;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem)) << c.caso;
        EXPECT_EQ(r->foco, QString::fromLatin1(c.foco)) << c.caso;
        EXPECT_FALSE(r->pergunta) << c.caso;
    }
}

TEST(ValidacaoEntrada, AnEntryDateOffTheServerDateIsAskedOnce)
{
    ValidacaoFixture f;
    CabecalhoValidacao h = ValidacaoFixture::cabecalho();
    h.data = h.dtSaida = QDateTime(QDate(2026, 12, 3), QTime());
    const auto r = ValidaCabecalho(f.db, h, false, std::nullopt);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->pergunta);
    EXPECT_FALSE(r->padraoSim);
    EXPECT_EQ(r->foco, u"DATA"_s);
    EXPECT_FALSE(ValidaCabecalho(f.db, h, true, std::nullopt));
}

TEST(ValidacaoEntrada, AnItemNeedsItsFieldsAndConsistentInvoicedValues)
{
    struct Caso {
        const char *caso;
        void (*muda)(ItemValidacao &);
        const char *mensagem;
    };
    const Caso casos[] = {
        {"accepted", [](ItemValidacao &) {}, ""},
        {"no product", [](ItemValidacao &i) { i.produto.clear(); }, "Informe o Produto"},
        {"no branch", [](ItemValidacao &i) { i.filialEstoque = 0; },
         "Informe a Filial do estoque físico"},
        {"PIS rate 0 is a value", [](ItemValidacao &i) { i.aliqPis = 0.0; }, ""},
        {"empty PIS rate", [](ItemValidacao &i) { i.aliqPis = QVariant(); },
         "Informe a alíquota do PIS"},
        {"a discount breaks the invoiced total", [](ItemValidacao &i) { i.vrDesconto = 1; },
         "Valor Total inconsistente com campos originais da nota(Valor Unit. e Quantidade)!"},
        {"a partial invoiced group", [](ItemValidacao &i) { i.unidOrig.clear(); },
         "No detalhamento fiscal do item, devem sem preenchidos todos os campos do grupo de "
         "Campos Originais da Nota, ou nenhum deles!"},
        {"invoiced unit equal to the stock unit", [](ItemValidacao &i) { i.unidOrig = u"UN"_s; },
         "Informada unidade original da nota igual a de estoque!"},
    };
    for (const Caso &c : casos) {
        ItemValidacao i;
        i.produto = u"10"_s;
        i.qtd = u"10"_s;
        i.vrUnit = u"2,50"_s;
        i.filialEstoque = 1;
        i.notaFiscal = i.escrituraFiscal = true;
        i.aliqPis = i.aliqCofins = 1.65;
        i.cstPis = i.cstCofins = u"50"_s;
        i.camposOriginais = true;
        i.qtdNum = i.qtdOrig = 10;
        i.vrUnitNum = i.vrUnitOrig = 2.5;
        i.unidOrig = u"CX"_s;
        i.unidProduto = u"UN"_s;
        c.muda(i);
        const auto r = ValidaItem(i, false);
        if (*c.mensagem == 0)
            EXPECT_FALSE(r) << c.caso << ": " << (r ? r->mensagem.toStdString() : "");
        else if (!r)
            ADD_FAILURE() << c.caso << ": accepted";
        else
            EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem)) << c.caso;
    }
}

TEST(ValidacaoEntrada, TheItemTotalExitRefusesAQuantityOfZero)
{
    ValoresItem v;
    v.qtd = 0;
    v.vrUnitVazio = true;
    auto r = SaidaTotalItem(v, u"25,00"_s, QString());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Quantidade deve ter um valor!"_s);

    v.qtd = 4;
    v.vrDesconto = 1;
    EXPECT_FALSE(SaidaTotalItem(v, u"25,00"_s, QString()));
    EXPECT_DOUBLE_EQ(v.vrUnit, 6.5);

    r = SaidaTotalItem(v, u"abc"_s, QString());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Valor Total Inválido"_s);

    v.vrDesconto = -1;
    EXPECT_FALSE(SaidaDescontoItem(v, u"VRUNIT"_s)); // a negative discount then the unit value
    ASSERT_TRUE(SaidaDescontoItem(v, QString()));
}

TEST(ValidacaoEntrada, TheTaxSituationsAreMappedToEntryCodesAndMatchTheirRates)
{
    ValidacaoFixture f;
    struct Caso {
        const char *caso;
        const char *cstIpi, *cstPis, *cstCofins;
        double aliqPis;
        const char *mensagem, *ipiFinal, *pisFinal;
    };
    const Caso casos[] = {
        {"IPI 50 mapped to 00", "50", "01", "01", 1.65, "", "00", "50"},
        {"IPI 49 unchanged", "49", "01", "01", 1.65, "", "49", "50"},
        {"PIS and COFINS mapped apart", "49", "01", "02", 1.65,
         "CST do PIS e COFINS devem ser iguais!", "49", "50"},
        {"a taxed PIS code without a rate", "49", "01", "01", 0,
         "Situação Tributária do PIS não condiz com a alíquota, reveja o lançamento do item "
         "antes de continuar!",
         "49", "50"},
        {"no IPI code", "XX", "01", "01", 1.65, "Informe uma CST de IPI válida para o produto!",
         "XX", "01"},
    };
    for (const Caso &c : casos) {
        ItemFiscalDetalhe i;
        i.qtd = 1;
        i.vrTotal = 100;
        i.percIpi = 10;
        i.cstIpi = QString::fromLatin1(c.cstIpi);
        i.cstPis = QString::fromLatin1(c.cstPis);
        i.cstCofins = QString::fromLatin1(c.cstCofins);
        i.aliqPis = c.aliqPis;
        i.aliqCofins = 7.6;
        i.cst = u"00"_s;
        const auto r = ValidaCSTItem(f.db, i);
        if (*c.mensagem == 0)
            EXPECT_FALSE(r) << c.caso << ": " << (r ? r->mensagem.toStdString() : "");
        else if (!r)
            ADD_FAILURE() << c.caso << ": accepted";
        else
            EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem)) << c.caso;
        EXPECT_EQ(i.cstIpi, QString::fromLatin1(c.ipiFinal)) << c.caso;
        EXPECT_EQ(i.cstPis, QString::fromLatin1(c.pisFinal)) << c.caso;
        if (QByteArray(c.cstIpi) == "50") {
            EXPECT_EQ(i.cstIpiDeclarante, u"00"_s) << c.caso;
        }
    }
}

TEST(ValidacaoEntrada, TheSalesReturnTitleIsFoundByTheLinkTheSaveWrites)
{
    ValidacaoFixture f;
    // Title 7 of customer 8 carries movement 40's link; its instalment is paid, without boleto.
    f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, OBS)"
              " VALUES (1, 1, 7, 'NF', '0', 8, 'MOVIM ENTRADA LANC 40')"_s);
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_PAGTO)"
              " VALUES (1, 1, 7, 'NF', '0', 1, '2026-12-01 00:00:00')"_s);
    EXPECT_TRUE(ExisteBoletoTituloReceber(f.db, 1, 40, 8, u"A"_s));
    EXPECT_FALSE(ExisteBoletoTituloReceber(f.db, 1, 40, 8, u"E"_s));
    EXPECT_FALSE(ExisteBoletoTituloReceber(f.db, 1, 41, 8, u"A"_s));
    EXPECT_FALSE(ExisteBoletoTituloReceber(f.db, 2, 40, 8, u"A"_s));
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 3"_s);
    EXPECT_TRUE(ExisteBoletoTituloReceber(f.db, 1, 40, 8, u"E"_s));
}

TEST(DetalheFiscalItem, IPIByRateOrByUnitAmount)
{
    ItemFiscalDetalhe taxa;
    taxa.vrTotal = 123.45;
    taxa.percIpi = 10;
    taxa.cstIpi = u"00"_s;
    CalculaIPIDetalhe(taxa);
    EXPECT_DOUBLE_EQ(taxa.bcIpi, 123.45);
    EXPECT_DOUBLE_EQ(taxa.vlrIpi, 12.35);

    ItemFiscalDetalhe pauta;
    pauta.qtd = 5;
    pauta.fatorQtdTrib = 12;
    pauta.vlrPautaIpi = 0.35;
    pauta.bcIpi = 50;
    pauta.vrTotal = 120;
    CalculaIPIDetalhe(pauta);
    EXPECT_DOUBLE_EQ(pauta.qtdTrib, 60);
    EXPECT_DOUBLE_EQ(pauta.vlrIpi, 21.00);
    EXPECT_DOUBLE_EQ(pauta.bcIpi, 0);
    EXPECT_DOUBLE_EQ(pauta.vlrUnitTrib, 2);

    ItemFiscalDetalhe digitado = taxa;
    digitado.cstIpi = u"99"_s;
    digitado.vlrIpi = 1;
    CalculaIPIDetalhe(digitado);
    EXPECT_DOUBLE_EQ(digitado.vlrIpi, 1); // 49 and 99 keep the keyed value
}

TEST(DetalheFiscalItem, PISBaseTakesTheExpensesAndTheIPIByTheTreatment)
{
    ItemFiscalDetalhe i;
    i.vrTotal = 100;
    i.vrFrete = 10;
    i.vlrIpi = 5;
    i.aliqPis = 1.65;
    i.ipiNaBasePisCofins = true;
    CalculaPISDetalhe(i);
    EXPECT_DOUBLE_EQ(i.bcPis, 115);
    EXPECT_DOUBLE_EQ(i.vrPis, 1.90);
    i.aliqPis = 0;
    CalculaPISDetalhe(i);
    EXPECT_DOUBLE_EQ(i.bcPis, 0);
    EXPECT_DOUBLE_EQ(i.vrPis, 0);
}

TEST(DetalheFiscalItem, TheItemsOriginalICMSTakesItsReducedBase)
{
    const struct {
        double total, reducao, aliquota, icms;
    } casos[] = {{100.00, 0, 18, 18.00}, {123.45, 33.33, 12, 9.88}, {250.00, 0, 0, 0}};
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(ICMSOriginalItem(c.total, c.reducao, c.aliquota), c.icms)
            << c.total << " " << c.reducao << " " << c.aliquota;
}

TEST(DetalheFiscalItem, TheBookAdjustmentMayDifferByHalfACent)
{
    EXPECT_TRUE(AjusteFiscalConfere(100, 12, 12.50));
    EXPECT_TRUE(AjusteFiscalConfere(100, 12, 11.50));
    EXPECT_FALSE(AjusteFiscalConfere(100, 12, 12.51));
}

TEST(DetalheFiscalItem, TheItemCFOPMustStartLikeTheHeaders)
{
    ValidacaoFixture f;
    ItemFiscalDetalhe i;
    i.cstIpi = u"49"_s;
    i.cstPis = i.cstCofins = u"01"_s;
    i.aliqPis = 1.65;
    i.aliqCofins = 7.6;
    i.vrTotal = 10;
    i.cst = u"00"_s;
    const auto r = ConfereDetalheFiscal(f.db, i, u"2102"_s, u"1102"_s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Primeiro dígito do CFOP do item deve ser igual ao do mestre da NF!"_s);
    EXPECT_FALSE(ConfereDetalheFiscal(f.db, i, u"1403"_s, u"1102"_s));
    EXPECT_EQ(i.cstPis, u"50"_s);
}

TEST(DetalheFiscalItem, TheObservationsSTFollowsTheOwnOperationsReduction)
{
    const struct {
        const char *nome;
        double icms, reducao, ipi;
        const char *cst, *digitado;
        double bcSt, vlSt;
    } casos[] = {
        {"own rate, no reduction", 12, 0, 0, "00", "N", 140, 13.20},
        {"the IPI joins the base", 12, 0, 10, "00", "N", 154, 15.72},
        {"own rate and reduction", 12, 20, 0, "00", "N", 112, 10.56},
        {"reduction without own rate", 0, 20, 0, "00", "N", 112, 5.76},
        {"CST 10 keeps the whole base", 0, 20, 0, "10", "N", 140, 10.80},
        {"ST keyed by hand", 12, 0, 0, "00", "S", 50, 9},
        {"no parameter", 12, 0, 0, "00", "", 0, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        STObservacao s;
        s.vrTotal = 100;
        s.vlrIpi = c.ipi;
        s.icms = c.icms;
        s.stPercMva = 40;
        s.stAliqIcmsInterna = 18;
        s.stRedBcOperProp = c.reducao;
        s.bcIcmsStDigitado = 50;
        s.vrIcmsStDigitado = 9;
        s.cst = QString::fromLatin1(c.cst);
        s.habDigIcmsStEntrada = QString::fromLatin1(c.digitado);
        const ValoresSTObservacao v = CalculaObsFiscaisST(s);
        EXPECT_DOUBLE_EQ(v.bcSt, c.bcSt);
        EXPECT_DOUBLE_EQ(v.vlSt, c.vlSt);
    }
}

TEST(DetalheFiscalItem, TheAdjustmentGroupIsAMinasGeraisSimplifiedRegimeCredit)
{
    EXPECT_TRUE(AjustesFiscaisAplicaveis(u"S"_s, u"MG"_s));
    EXPECT_FALSE(AjustesFiscaisAplicaveis(u"S"_s, u"SP"_s));
    EXPECT_FALSE(AjustesFiscaisAplicaveis(u"N"_s, u"MG"_s));
    EXPECT_TRUE(ExibeAjustesFiscais(u"101"_s, 0));
    EXPECT_FALSE(ExibeAjustesFiscais(u"101"_s, 12));
    EXPECT_FALSE(ExibeAjustesFiscais(u"00"_s, 0));
}
