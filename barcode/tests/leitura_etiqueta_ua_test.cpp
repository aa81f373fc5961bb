#include "barcode/gs1_leitura.h"
#include "barcode/leitura_etiqueta_ua.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

TEST(LeituraEtiquetaUA, TheSupplierAndTheManufacturerChooseTheReading)
{
    struct Caso {
        const char *fornecedor;
        int produto;
        int fabricante;
        ProcessoLeituraUA esperado;
    };
    const Caso casos[] = {
        {"1", 0, 0, ProcessoLeituraUA::Gs1},
        {"1", 10, 2, ProcessoLeituraUA::Gs1}, // a GS1 supplier reads GS1 whatever the maker
        {"0", 10, 1, ProcessoLeituraUA::Normal},
        {"", 10, 2, ProcessoLeituraUA::Normal},
        {"2", 0, 0, ProcessoLeituraUA::Personalizado},
        {"2", 10, 1, ProcessoLeituraUA::Gs1},
        {"2", 10, 2, ProcessoLeituraUA::Personalizado},
        {"2", 10, 3, ProcessoLeituraUA::Personalizado},
        {"2", 10, 0, ProcessoLeituraUA::Normal},
        {"2", 10, 4, ProcessoLeituraUA::Normal},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DefineProcessoLeitura(QString::fromLatin1(c.fornecedor), c.produto, c.fabricante),
                  c.esperado)
            << c.fornecedor << " " << c.produto << " " << c.fabricante;
}

TEST(LeituraEtiquetaUA, EachScanTakesTheFirstEmptyBoxUnlessItRepeats)
{
    std::array<QString, 3> caixas;
    EXPECT_EQ(CaixaParaLeituraGs1(caixas, u"A"_s), 0);
    caixas[0] = u"A"_s;
    EXPECT_EQ(CaixaParaLeituraGs1(caixas, u"A"_s), -1); // the first box stays as it was
    EXPECT_EQ(CaixaParaLeituraGs1(caixas, u"B"_s), 1);
    caixas[1] = u"B"_s;
    EXPECT_EQ(CaixaParaLeituraGs1(caixas, u"B"_s), -1);
    EXPECT_EQ(CaixaParaLeituraGs1(caixas, u"C"_s), 2);
    caixas[2] = u"C"_s;
    EXPECT_EQ(CaixaParaLeituraGs1(caixas, u"D"_s), -2);
}

TEST(LeituraEtiquetaUA, TheScansAreOrderedByTheirFirstIdentifier)
{
    const auto r = PRC_ERP_CODEBAR_ORDENA_GS1(u"15240915"_s, u"11240315"_s, u"0107891234567895"_s);
    EXPECT_EQ(r[0], u"0107891234567895"_s);
    EXPECT_EQ(r[1], u"11240315"_s);
    EXPECT_EQ(r[2], u"15240915"_s);
    const auto d = PRC_ERP_CODEBAR_ORDENA_GS1(u"99X"_s, u"1540915"_s, u"98Y"_s);
    EXPECT_EQ(d[0], u"1540915"_s);
    EXPECT_EQ(d[1], u"99X"_s); // one rank keeps the scans' order
    EXPECT_EQ(d[2], u"98Y"_s);
}

TEST(LeituraEtiquetaUA, ThreeScansWithoutALotTakeTheFabricationDate)
{
    QStringList lidos;
    for (const QString &scan : {u"01078912345678953103010000"_s, u"11240315"_s, u"15240915"_s})
        lidos << LeCodigoGS1_128(scan).resultado;
    const DadosLeituraGs1 d = PreencheEtiquetaGS1(lidos);
    ASSERT_TRUE(d.recusa.isEmpty()) << d.recusa.toStdString();
    EXPECT_EQ(d.gtin, u"7891234567895"_s);
    EXPECT_EQ(d.fabricacao, QDate(2024, 3, 15));
    EXPECT_EQ(d.validade, QDate(2024, 9, 15));
    EXPECT_EQ(d.loteForn, u"240315"_s);
    ASSERT_TRUE(d.pesoLiq.has_value());
    EXPECT_DOUBLE_EQ(*d.pesoLiq, 10.0);
    EXPECT_FALSE(PreencheEtiquetaGS1({u"cbDT_FABRIC;241315"_s}).recusa.isEmpty());
    EXPECT_EQ(PreencheEtiquetaGS1({u"cbLOTE_FORN; L9 |cbDT_FABRIC;240315"_s}).loteForn, u"L9"_s);
}

TEST(LeituraEtiquetaUA, DatesByTheirPattern)
{
    struct Caso {
        const char *valor;
        const char *padrao;
        QDate esperada; // invalid: refused
    };
    const Caso casos[] = {
        {"150324", "DDMMAA", QDate(2024, 3, 15)},
        {"15032024", "DDMMAAAA", QDate(2024, 3, 15)},
        {"240315", "AAMMDD", QDate(2024, 3, 15)},
        {"20240315", "AAAAMMDD", QDate(2024, 3, 15)},
        {"310224", "DDMMAA", QDate()},   // no such day
        {"15032", "DDMMAAAA", QDate()},  // shorter than its pattern
        {"15O324", "DDMMAA", QDate()},   // a letter among the digits
        {"150324", "", QDate()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LeDataPadrao(QString::fromLatin1(c.valor), QString::fromLatin1(c.padrao)), c.esperada)
            << c.valor << " " << c.padrao;
}

TEST(LeituraEtiquetaUA, WeightsByTheirCommaPosition)
{
    struct Caso {
        const char *valor;
        const char *padrao;
        double esperado; // -1: refused
    };
    const Caso casos[] = {
        {"125", "00,00", 1.25},   // comma at position 3: two decimals
        {"1250", "0,000", 1.25},
        {"01250", "00,000", 1.25},
        {"125", "000", 125},
        {"5", "0,000", 0.005},
        {"12a", "0,00", -1},
        {"", "0,00", -1},
        {"-125", "0,00", -1},
    };
    for (const Caso &c : casos) {
        const std::optional<double> p =
            LePesoPadrao(QString::fromLatin1(c.valor), QString::fromLatin1(c.padrao));
        if (c.esperado < 0)
            EXPECT_FALSE(p.has_value()) << c.valor;
        else
            EXPECT_DOUBLE_EQ(p.value_or(-1), c.esperado) << c.valor << " " << c.padrao;
    }
    EXPECT_EQ(QString::number(*LePesoPadrao(u"125"_s, u"00,00"_s), 'f', 3).replace(u'.', u','), u"1,250"_s);
}

namespace {

LayoutEtiquetaCustom layoutCompleto()
{
    // "AB1234" "150324" "200924" "L-77" "01250" "7891234567895"
    LayoutEtiquetaCustom l;
    l.dtFabricFormato = u"DDMMAA"_s;
    l.dtFabricIni = 7, l.dtFabricFim = 12;
    l.dtValidFormato = u"AAMMDD"_s;
    l.dtValidIni = 13, l.dtValidFim = 18;
    l.loteFornIni = 19, l.loteFornFim = 22;
    l.pesoLiqFormato = u"00,000"_s;
    l.pesoLiqIni = 23, l.pesoLiqFim = 27;
    l.eanProdutoIni = 28, l.eanProdutoFim = 40;
    return l;
}

const QString kLeitura = u"AB1234150324240920L-77012507891234567895"_s;

} // namespace

TEST(LeituraEtiquetaUA, AManufacturersLabelDecodedByItsLayout)
{
    const LeituraEtiquetaCustom r = DecodificaEtiquetaCustom(layoutCompleto(), u"  "_s + kLeitura + u" "_s);
    ASSERT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
    EXPECT_EQ(r.fabricacao, QDate(2024, 3, 15));
    EXPECT_EQ(r.validade, QDate(2024, 9, 20));
    EXPECT_EQ(r.loteForn, u"L-77"_s);
    EXPECT_DOUBLE_EQ(r.pesoLiq.value_or(0), 1.25);
    EXPECT_FALSE(r.pesoBrt.has_value());
    EXPECT_EQ(r.eanProduto, u"7891234567895"_s);
    EXPECT_FALSE(r.completar);
}

TEST(LeituraEtiquetaUA, MissingFieldsAreLeftToTheClerkAndBadOnesNamed)
{
    LayoutEtiquetaCustom semValidade = layoutCompleto();
    semValidade.dtValidFormato.clear();
    const LeituraEtiquetaCustom r = DecodificaEtiquetaCustom(semValidade, kLeitura);
    EXPECT_TRUE(r.recusa.isEmpty());
    EXPECT_FALSE(r.validade.has_value());
    EXPECT_TRUE(r.completar);

    struct Caso {
        void (*muda)(LayoutEtiquetaCustom &);
        const char *campo;
    };
    const Caso casos[] = {
        {[](LayoutEtiquetaCustom &l) { l.dtFabricFormato = u"AAAAMMDD"_s; }, "Data de Fabricação"},
        {[](LayoutEtiquetaCustom &l) { l.dtValidFim = 99; }, "Data de Validade"},
        {[](LayoutEtiquetaCustom &l) { l.loteFornFim = 18; }, "Lote Fornecedor"},
        {[](LayoutEtiquetaCustom &l) { l.pesoLiqIni = 20; }, "Peso Líquido/Quantidade"},
        {[](LayoutEtiquetaCustom &l) { l.pesoBrtIni = 1, l.pesoBrtFim = 2; }, "Peso Bruto"},
        {[](LayoutEtiquetaCustom &l) { l.eanProdutoFim = 41; }, "EAN Produto"},
    };
    for (const Caso &c : casos) {
        LayoutEtiquetaCustom l = layoutCompleto();
        c.muda(l);
        const LeituraEtiquetaCustom x = DecodificaEtiquetaCustom(l, kLeitura);
        EXPECT_EQ(x.recusa, u"Leitura Inválida para "_s + QString::fromUtf8(c.campo) +
                                u"!\rTente novamente ou verifique a configuração da etiqueta customizada."_s);
        EXPECT_FALSE(x.fabricacao.has_value());
    }
    EXPECT_FALSE(DecodificaEtiquetaCustom(layoutCompleto(), QString(256, u'1')).recusa.isEmpty());
}

TEST(LeituraEtiquetaUA, AWeighedUnitLabelLessItsTaresAndWithinItsTolerance)
{
    CapturaUA c{.peso = 10.6, .tara = 0.5, .taraInterna = 0.1, .qtdPorPeso = true};
    ResultadoCapturaUA r = CalculaCapturaUA(c);
    EXPECT_TRUE(r.recusa.isEmpty());
    EXPECT_DOUBLE_EQ(r.qtd, 10.0);
    EXPECT_DOUBLE_EQ(r.peso, 10.6);
    EXPECT_DOUBLE_EQ(r.tara, 0.5);
    EXPECT_DOUBLE_EQ(r.taraInterna, 0.1);
    c.peso = 0.6;
    r = CalculaCapturaUA(c);
    EXPECT_EQ(r.recusa, u"Peso Balança - Peso Tara menor que zero. Confira informações de tara e cadastro de peso"
                        " da embalagem."_s);
    EXPECT_EQ(r.tipo, u"E"_s);
    EXPECT_DOUBLE_EQ(CalculaCapturaUA({.peso = 3, .tara = -1, .peQtd = 12}).qtd, 12); // counted: PE_QTD

    struct Caso {
        double peso;
        const char *recusa;
    };
    const Caso casos[] = {
        {10.5, ""},
        {10.501, "Peso obtido superior ao permitido. Etiqueta não gerada."},
        {9.5, ""},
        {9.499, "Peso obtido abaixo do permitido. Etiqueta não gerada."},
    };
    for (const Caso &k : casos) {
        const ResultadoCapturaUA t = CalculaCapturaUA({.peso = k.peso, .qtdPorPeso = true, .validaTolerancia = true,
                                                       .pesoBrutoProduto = 1, .peQtd = 10, .percTolMax = 5,
                                                       .percTolMin = 5});
        EXPECT_EQ(t.recusa, QString::fromUtf8(k.recusa)) << k.peso;
    }
}
