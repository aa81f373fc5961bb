// The Store WMS records: positions of the values the exchange writes, their kinds, the file
// names and the confirmation positions read back.

#include "logistics/regras/layouts_store_wms.h"

#include "framework/core/errors.h"
#include "framework/testing/golden_file.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

QByteArray a01(const std::initializer_list<std::pair<int, QString>> &valores)
{
    QStringList v(61);
    for (const auto &[campo, valor] : valores)
        v[campo - 1] = valor;
    QByteArray out;
    GravaRegistroA01(out, v);
    return out;
}

QByteArray a02(const std::initializer_list<std::pair<int, QString>> &valores)
{
    QStringList v(40);
    for (const auto &[campo, valor] : valores)
        v[campo - 1] = valor;
    QByteArray out;
    GravaRegistroA02(out, v);
    return out;
}

QByteArray at(const QByteArray &record, int inicio, int fim)
{
    return record.mid(inicio - 1, fim - inicio + 1);
}

} // namespace

TEST(LayoutsStoreWMS, EveryLayoutCoversItsLength)
{
    EXPECT_EQ(LayoutA01().length(), 954);
    EXPECT_EQ(LayoutA01().fieldCount(), 61);
    EXPECT_EQ(LayoutA02().length(), 622);
    EXPECT_EQ(LayoutA02().fieldCount(), 40);
    EXPECT_EQ(LayoutA04().length(), 63);
    EXPECT_EQ(LayoutA05().length(), 693);
    EXPECT_EQ(LayoutA05().fieldCount(), 32);
    EXPECT_EQ(LayoutA06().length(), 267);
    EXPECT_EQ(LayoutA06().fieldCount(), 17);
    // Blank values still give whole records ending in CR LF.
    EXPECT_EQ(a01({}).size(), 956);
    EXPECT_TRUE(a01({}).endsWith("\r\n"));
    EXPECT_EQ(a02({}).size(), 624);
}

TEST(LayoutsStoreWMS, TheWriterPutsEachValueInItsPlaceByItsKind)
{
    const QString nome41 = u"DISTRIBUIDORA DE BEBIDAS DO NORDESTE LTDAX"_s.left(41);
    ASSERT_EQ(nome41.size(), 41);
    struct Case {
        const char *what;
        QByteArray record;
        int inicio;
        int fim;
        QByteArray expected;
    };
    const QString numeroSaida = NumeroDocumentoSaida(5, 12345);
    const Case cases[] = {
        {"40-character name", a01({{5, u" DISTRIBUIDORA DE BEBIDAS DO NORDESTE LTD "_s}}), 48, 87,
         "DISTRIBUIDORA DE BEBIDAS DO NORDESTE LTD"},
        // a name the register holds longer than the warehouse's field: its first 40
        {"41-character name", a01({{5, nome41}}), 48, 87, nome41.left(40).toLatin1()},
        {"two letters in 5", a01({{12, u" ab "_s}}), 204, 208, "ab   "},
        {"value 1.234,5", a01({{20, u"1.234,5"_s}}), 273, 292, "00000000000012345000"},
        {"blank value", a01({}), 273, 292, "00000000000000000000"},
        {"negative value", a01({{21, u"-12,5"_s}}), 293, 312, "0000000000000-125000"},
        {"date and time", a01({{19, u"05/03/2024 10:30:00"_s}}), 265, 272, "05032024"},
        {"blank date", a01({}), 663, 670, "        "},
        {"outbound number", a01({{14, numeroSaida}}), 214, 223, "00512345  "},
        {"sequence 1000", a01({{14, NumeroDocumentoSaida(1000, 12345)}}), 214, 223,
         "100012345 "},
        {"plate with a dash", a01({{53, u"ABC-1234"_s}}), 833, 839, "ABC1234"},
        {"plate with a blank", a01({{53, u"ABC 1D23"_s}}), 833, 839, "ABC1D23"},
        {"fixed 9999", a01({{17, u"9999"_s}}), 249, 254, "9999  "},
        {"unit value", a02({{36, u"12,345678"_s}}), 543, 562, "00000000000012345678"},
        {"item weight", a02({{30, u"0,35"_s}}), 423, 442, "00000000000000003500"},
        {"blank zero field", a02({}), 183, 202, "00000000000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(at(c.record, c.inicio, c.fim), c.expected);
    }
}

// A code or number cut to its field would send the warehouse another one.
TEST(LayoutsStoreWMS, AValueLongerThanItsFieldRefusesTheRecordNamingTheField)
{
    struct Case {
        const records::TextRecordLayout &layout;
        records::TextValues valores;
        const char *campo;
    };
    const Case cases[] = {
        {LayoutA01(), {{"SERIEDOCUMENTO", u"  SERIE9"_s}}, "A01 SERIEDOCUMENTO (posições 209–213)"},
        {LayoutA02(), {{"CODIGOPRODUTO", QString(26, u'7')}}, "A02 CODIGOPRODUTO"},
        {LayoutA01(), {{"PLACAVEICULO", u"ABCD-1234"_s}}, "A01 PLACAVEICULO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.campo);
        QByteArray out;
        try {
            GravaRegistro(out, c.layout, c.valores);
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.campo)))
                << e.message().toStdString();
        }
        EXPECT_TRUE(out.isEmpty());
    }
}

// By name, a record gets only the fields it is given and the layout's fixed values.
TEST(LayoutsStoreWMS, ARecordByFieldNameHoldsTheFixedValuesOfItsLayout)
{
    QByteArray a06;
    GravaRegistro(a06, LayoutA06(),
                  {{"DEPOSITANTE", u"DEP"_s}, {"CODIGOPRODUTO", u"P1"_s}, {"FATOR", u"12"_s}});
    EXPECT_EQ(at(a06, 1, 2), "07");
    EXPECT_EQ(at(a06, 3, 17), "DEP            ");
    EXPECT_EQ(at(a06, 68, 87), "00000000000000120000");
    EXPECT_EQ(at(a06, 188, 197), "0000000001");
    QByteArray a05;
    GravaRegistro(a05, LayoutA05(), {});
    EXPECT_EQ(at(a05, 369, 388), "00000000000000010000");
    EXPECT_EQ(at(a05, 689, 693), "00 00");
    EXPECT_EQ(at(a01({}), 249, 254), "9999  ");
    EXPECT_EQ(at(a02({}), 311, 316), "9999  ");
    QByteArray out;
    EXPECT_THROW(GravaRegistro(out, LayoutA01(), {{"SEM_CAMPO", u"x"_s}}), Error);
}

TEST(LayoutsStoreWMS, ANumberFieldThatIsNotANumberRefusesTheRecord)
{
    QByteArray out;
    QStringList v(40);
    v[7] = u"doze"_s;
    try {
        GravaRegistroA02(out, v);
        FAIL() << "accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"QUANTIDADE"_s)) << e.message().toStdString();
    }
    EXPECT_TRUE(out.isEmpty());
}

TEST(LayoutsStoreWMS, FileNamesCarryTheStampAndTheCounterInFourDigits)
{
    const QString carimbo = CarimboArquivoStore(QDateTime(QDate(2024, 1, 5), QTime(10, 15, 0)));
    EXPECT_EQ(carimbo, u"20240105101500"_s);
    EXPECT_EQ(NomeArquivoStore(u"ediPs_"_s, carimbo, 7), u"ediPs_20240105101500_0007.txt"_s);
    // Kept as the warehouse expects it: the first four digits of a larger counter.
    EXPECT_EQ(NomeArquivoStore(u"ediPe_"_s, carimbo, 12345), u"ediPe_20240105101500_1234.txt"_s);
    EXPECT_EQ(NomeArquivoStore(u"ediPrd_"_s, carimbo, 1).size(), 30);
    EXPECT_EQ(NomeArquivoStore(u"ediPs_"_s, carimbo, 1).size(), 29);
}

TEST(LayoutsStoreWMS, TextOfTheValuesAsTheExportGivesThem)
{
    EXPECT_EQ(TextoCampoStore(QVariant()), QString());
    EXPECT_EQ(TextoCampoStore(QDate(2024, 3, 5)), u"05/03/2024"_s);
    EXPECT_EQ(TextoCampoStore(QDateTime(QDate(2024, 3, 5), QTime(10, 30))), u"05/03/2024 10:30:00"_s);
    EXPECT_EQ(TextoCampoStore(0.1 + 0.2), u"0,3"_s);
    EXPECT_EQ(TextoCampoStore(1234.5), u"1234,5"_s);
    EXPECT_EQ(TextoCampoStore(12), u"12"_s);
    // Dates as either engine hands them back.
    EXPECT_EQ(TextoDataStore(u"2024-03-05T10:30:00"_s), u"05/03/2024 10:30:00"_s);
    EXPECT_EQ(TextoDataStore(u"2024-03-05"_s), u"05/03/2024"_s);
    EXPECT_EQ(TextoDataStore(QDateTime(QDate(2024, 3, 5), QTime())), u"05/03/2024"_s);
    EXPECT_EQ(TextoDataStore(QVariant()), QString());
}

TEST(LayoutsStoreWMS, AConfirmationHeaderAndItemReadBackTheirPositions)
{
    const QByteArray saida = a01({{1, u"03"_s}, {3, u"30"_s}, {12, u"PED"_s},
                                  {14, NumeroDocumentoSaida(5, 12345)},
                                  {19, u"05/03/2024"_s}, {20, u"1.234,5"_s}, {40, u"06/03/2024"_s},
                                  {41, u"10,5"_s}, {42, u"9,75"_s}, {46, u"J"_s}, {47, u"2"_s},
                                  {33, u"CA"_s}});
    const RegistroConfirmacao h = LeRegistroConfirmacao(saida.chopped(2));
    EXPECT_EQ(h.tipo, u"03"_s);
    EXPECT_EQ(h.codigoEmpresa, 30);
    EXPECT_EQ(h.numeroDocumento, 12345);
    EXPECT_EQ(h.tipoDocumento, u"PED  "_s);
    EXPECT_EQ(h.dataEmissao, QDate(2024, 3, 5));
    EXPECT_EQ(h.dataMovimento, QDate(2024, 3, 6));
    EXPECT_DOUBLE_EQ(h.valorTotalDocumento, 1234.5);
    EXPECT_DOUBLE_EQ(h.pesoBruto, 10.5);
    EXPECT_DOUBLE_EQ(h.pesoLiquido, 9.75);
    EXPECT_EQ(h.tipoPessoaEmpresa, u"J"_s);
    EXPECT_EQ(h.estadoDocumento, 2);
    EXPECT_EQ(h.informacaoAdicional1, u"CA"_s);
    // An inbound header keeps the whole number.
    QByteArray entrada = saida;
    entrada.replace(0, 2, "01");
    EXPECT_EQ(LeRegistroConfirmacao(entrada).numeroDocumento, 512345);

    const QByteArray item = a02({{1, u"04"_s}, {3, u"PED"_s}, {7, u"101"_s}, {8, u"24"_s},
                                 {9, u"UN"_s}, {10, u"6"_s}, {18, u"3"_s}, {36, u"3,5"_s},
                                 {37, u"0,25"_s}});
    const RegistroConfirmacao i = LeRegistroConfirmacao(item);
    EXPECT_EQ(i.codigoProduto.trimmed(), u"101"_s);
    EXPECT_DOUBLE_EQ(i.quantidade, 24);
    EXPECT_DOUBLE_EQ(i.fatorTipoUC, 6);
    EXPECT_EQ(i.sequenciaItem, 3);
    EXPECT_DOUBLE_EQ(i.valorUnitario, 3.5);
    EXPECT_DOUBLE_EQ(i.valorDesconto, 0.25);
}

TEST(LayoutsStoreWMS, AShortOrImpossibleConfirmationLineFailsToConvert)
{
    const QByteArray cheia = a01({{1, u"03"_s}, {19, u"31/02/2024"_s}, {40, u"06/03/2024"_s}});
    for (const QByteArray &linha : {cheia, QByteArray("03ABC"), cheia.left(280)}) {
        EXPECT_THROW(LeRegistroConfirmacao(linha), Error);
    }
    // Any other type reads nothing.
    EXPECT_EQ(LeRegistroConfirmacao("05xyz").tipo, u"05"_s);
}
