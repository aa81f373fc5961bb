#include "invoicing/return_search.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "invoicing/tests/support/return_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::ItemTeste;
using tarvo::invoicing::testing::ReturnDatabase;

namespace {

FiltroBuscaDevolucao periodo()
{
    FiltroBuscaDevolucao f;
    f.dataInicial = f.dataFinal = ReturnDatabase::kDia;
    return f;
}

QList<int> numeros(const DevolucaoRascunho &d)
{
    QList<int> n;
    for (const DocumentoDevolucao &doc : d.documentos)
        n << doc.inteiro(d.campoNumero());
    return n;
}

struct CasoFiltro {
    const char *name;
    FiltroBuscaDevolucao filtro;
    FalhaFiltroDevolucao esperado;
};

TEST(FiltroBuscaDevolucaoTest, DatesAreRequiredUnlessAnotherFilterAndMustBeInOrder)
{
    const QDate d = ReturnDatabase::kDia;
    FiltroBuscaDevolucao soProduto;
    soProduto.produto = u"100"_s;
    FiltroBuscaDevolucao invertido = periodo();
    invertido.dataInicial = d.addDays(1);
    FiltroBuscaDevolucao numeroSemData;
    numeroSemData.numero = u"5"_s;
    FiltroBuscaDevolucao umaData;
    umaData.numero = u"5"_s;
    umaData.dataInicial = d;
    const CasoFiltro casos[] = {
        {"a product code alone", soProduto, FalhaFiltroDevolucao::DataObrigatoria},
        {"final date before the initial", invertido, FalhaFiltroDevolucao::PeriodoInvertido},
        {"equal dates", periodo(), FalhaFiltroDevolucao::Nenhuma},
        {"a number without dates", numeroSemData, FalhaFiltroDevolucao::Nenhuma},
        {"one date alone", umaData, FalhaFiltroDevolucao::DataObrigatoria},
    };
    for (const CasoFiltro &c : casos)
        EXPECT_EQ(ValidaFiltroBuscaDevolucao(c.filtro), c.esperado) << c.name;
    EXPECT_EQ(MensagemFiltroDevolucao(FalhaFiltroDevolucao::DataObrigatoria),
              u"Filtro de data é obrigatório!"_s);
    EXPECT_EQ(MensagemFiltroDevolucao(FalhaFiltroDevolucao::PeriodoInvertido),
              u"Data Inicial não pode ser maior que a data Final!"_s);
}

TEST(FiltroBuscaDevolucaoTest, ParametersAreTypedAndTheSeriesLosesItsZeros)
{
    FiltroBuscaDevolucao f = periodo();
    f.serie = u" 007 "_s;
    f.numero = u"12"_s;
    const SP_ERP_BUSCA_NOTAS_DEVOLUCAO_Args p =
        ParametrosBuscaDevolucao(1, TipoNotaDevolucao::Cupom, TipoCupomDevolucao::SAT, f);
    EXPECT_EQ(p.PSERIE, u"7"_s);
    EXPECT_EQ(p.PNUM_DOC, 12);
    EXPECT_FALSE(p.PCOD_DIV);
    EXPECT_FALSE(p.PCOD_CLI);
    EXPECT_EQ(p.PTIPO_EMI, 2);
    EXPECT_EQ(p.PFLAG_CUPOM, u"S"_s);
    f.numero = u"12a"_s;
    EXPECT_THROW(
        ParametrosBuscaDevolucao(1, TipoNotaDevolucao::Emitida, TipoCupomDevolucao::ECF, f),
        Error);
}

TEST(BuscaDocumentosDevolucaoTest, IssuedInvoicesWithANumberNotCancelledInThePeriod)
{
    ReturnDatabase f;
    f.notaEmitida(1, 501, u"7"_s, 10, {ItemTeste{}});
    f.notaEmitida(2, 0, u"1"_s, 10, {ItemTeste{}});
    f.notaEmitida(3, 503, u"1"_s, 10, {ItemTeste{}});
    f.exec(u"UPDATE NF_LANC SET FLAG = 'C' WHERE COD_LANC = 3"_s);
    f.notaEmitida(4, 504, u"1"_s, 10, {ItemTeste{}}, 1, ReturnDatabase::kDia.addDays(-1));
    f.notaEmitida(5, 505, u"007"_s, 11, {ItemTeste{}});

    DevolucaoRascunho d;
    EXPECT_FALSE(BuscaDocumentosDevolucao(f.db(), 1, d, periodo()));
    EXPECT_EQ(numeros(d), (QList<int>{501, 505}));
    EXPECT_FALSE(d.documentos[0].selecionado);
    EXPECT_EQ(d.documentos[0].campo(u"NOME_FANTASIA"_s).toString(), u"CLIENTE A"_s);
    EXPECT_EQ(d.documentos[0].campo(u"ESPECIE"_s).toString(), u"NF"_s);

    FiltroBuscaDevolucao serie = periodo();
    serie.serie = u"007"_s;
    EXPECT_FALSE(BuscaDocumentosDevolucao(f.db(), 1, d, serie));
    EXPECT_EQ(numeros(d), (QList<int>{501, 505})) << "7 and 007 are the same series";

    FiltroBuscaDevolucao cliente = periodo();
    cliente.codigoParceiro = u"11"_s;
    EXPECT_FALSE(BuscaDocumentosDevolucao(f.db(), 1, d, cliente));
    EXPECT_EQ(numeros(d), (QList<int>{505}));

    FiltroBuscaDevolucao produto = periodo();
    produto.produto = u"200"_s;
    const std::optional<AvisoDevolucao> nada = BuscaDocumentosDevolucao(f.db(), 1, d, produto);
    ASSERT_TRUE(nada);
    EXPECT_EQ(nada->mensagem, u"Nota Emitida não encontrada!"_s);
    EXPECT_TRUE(d.documentos.isEmpty());

    // Another company's search finds none of these.
    EXPECT_TRUE(BuscaDocumentosDevolucao(f.db(), 2, d, periodo()));
}

TEST(BuscaDocumentosDevolucaoTest, FullyReturnedDocumentsAreNotFound)
{
    ReturnDatabase f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 10}});
    f.devolucaoDe(100, 501, 1, 4);
    DevolucaoRascunho d;
    EXPECT_FALSE(BuscaDocumentosDevolucao(f.db(), 1, d, periodo()));
    EXPECT_EQ(numeros(d), (QList<int>{501}));

    f.devolucaoDe(101, 501, 1, 6, /*cancelada=*/true);
    EXPECT_FALSE(BuscaDocumentosDevolucao(f.db(), 1, d, periodo()))
        << "a cancelled return gave nothing back";

    f.devolucaoDe(102, 501, 1, 6);
    const std::optional<AvisoDevolucao> aviso = BuscaDocumentosDevolucao(f.db(), 1, d, periodo());
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->mensagem, u"Nota Emitida não encontrada!"_s);
}

// Goods sold by weight: what the lines sold and what the returns took back are compared as the
// decimals they are, so a document given back in full is not offered again on SQLite, whose
// sums of 0.1 and 0.2 carry a binary hair over 0.3.
TEST(BuscaDocumentosDevolucaoTest, FractionalQuantitiesGivenBackInFullAreNotFound)
{
    const struct {
        const char *name;
        QList<double> vendidas;
        QList<double> devolvidas;
        bool encontrada;
    } casos[] = {
        {"two lines back in one return", {0.1, 0.2}, {0.3}, false},
        {"one line back in two returns", {0.3}, {0.1, 0.2}, false},
        {"three lines back in two returns", {1.1, 2.2, 0.7}, {3.3, 0.7}, false},
        {"a thousandth still to go back", {0.1, 0.2}, {0.299}, true},
        {"a thousandth still to go back after two returns", {0.3}, {0.1, 0.199}, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.name);
        ReturnDatabase f;
        QList<ItemTeste> itens;
        for (const double q : c.vendidas)
            itens << ItemTeste{.qtd = q, .vrTotal = 10};
        f.notaEmitida(1, 501, u"1"_s, 10, itens);
        int lanc = 100;
        for (const double q : c.devolvidas)
            f.devolucaoDe(lanc++, 501, 1, q);
        DevolucaoRascunho d;
        const std::optional<AvisoDevolucao> aviso =
            BuscaDocumentosDevolucao(f.db(), 1, d, periodo());
        EXPECT_EQ(!aviso, c.encontrada);
        EXPECT_EQ(numeros(d), c.encontrada ? QList<int>{501} : QList<int>{});
    }
}

TEST(BuscaDocumentosDevolucaoTest, EntriesAndCouponsOfTheChosenEmissionType)
{
    ReturnDatabase f;
    f.notaEntrada(1, 7001, 30, {ItemTeste{}});
    f.cupom(1, 1, u"55"_s, 10, {ItemTeste{}});
    f.cupom(2, 2, u"66"_s, 10, {ItemTeste{}});
    f.cupom(3, 3, u"77"_s, 10, {ItemTeste{}});
    f.cupom(4, 3, u"78"_s, 10, {ItemTeste{}});
    f.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'C' WHERE COD_PED = 4"_s);

    DevolucaoRascunho d;
    d.tipo = TipoNotaDevolucao::Entrada;
    EXPECT_FALSE(BuscaDocumentosDevolucao(f.db(), 1, d, periodo()));
    EXPECT_EQ(numeros(d), (QList<int>{7001}));
    EXPECT_EQ(d.documentos[0].campo(u"NOME_FANTASIA"_s).toString(), u"FORNECEDOR"_s);

    d.tipo = TipoNotaDevolucao::Cupom;
    const struct {
        TipoCupomDevolucao tipo;
        int numero;
        const char *caixa;
    } cupons[] = {{TipoCupomDevolucao::ECF, 55, "1"},
                  {TipoCupomDevolucao::SAT, 66, "2"},
                  {TipoCupomDevolucao::NFCe, 77, "3"}};
    for (const auto &c : cupons) {
        d.tipoCupom = c.tipo;
        EXPECT_FALSE(BuscaDocumentosDevolucao(f.db(), 1, d, periodo())) << c.numero;
        EXPECT_EQ(numeros(d), (QList<int>{c.numero}));
        EXPECT_EQ(d.documentos.value(0).campo(u"COD_CAIXA"_s).toString(),
                  QString::fromLatin1(c.caixa));
    }
}

TEST(ItensDocumentoDevolucaoTest, PreviewShowsTheItemsWithTheirProducts)
{
    ReturnDatabase f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}, ItemTeste{.produto = 200, .vrTotal = 50}});
    DevolucaoRascunho d;
    ASSERT_FALSE(BuscaDocumentosDevolucao(f.db(), 1, d, periodo()));
    const db::RowSet rows = ItensDocumentoDevolucao(f.db(), d, d.documentos[0]);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"DESCRICAO"_s).toString(), u"ARROZ"_s);
    EXPECT_EQ(rows.value(1, u"COD_PROD"_s).toInt(), 200);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_UNIT"_s).toDouble(), 5.0);
}

TEST(NomeParceiroDevolucaoTest, OnlyThePartnersOfTheCurrentCompany)
{
    ReturnDatabase f;
    EXPECT_EQ(NomeParceiroDevolucao(f.db(), 1, TipoNotaDevolucao::Emitida, 10), u"CLIENTE A"_s);
    EXPECT_EQ(NomeParceiroDevolucao(f.db(), 1, TipoNotaDevolucao::Entrada, 30), u"FORNECEDOR"_s);
    EXPECT_FALSE(NomeParceiroDevolucao(f.db(), 1, TipoNotaDevolucao::Cupom, 20))
        << "customer 20 is company 2's";
    EXPECT_EQ(MensagemParceiroNaoEncontrado(TipoNotaDevolucao::Cupom), u"Cliente não encontrado."_s);
    EXPECT_EQ(MensagemParceiroNaoEncontrado(TipoNotaDevolucao::Entrada),
              u"Fornecedor não encontrado."_s);
}

} // namespace
