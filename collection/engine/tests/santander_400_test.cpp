/*
 * Checks the Santander CNAB 400 engine, where a title is one type 1 record, with type 2 records
 * after it for its messages. The writing tests fill titles through the fixture, generate a
 * remittance and compare fixed positions or the error text. The reading tests put a header,
 * details and a trailer together from the two line helpers and pass them to LerRetorno through a
 * buffer. Between them they hold the engine to two rules: a value too wide for its field is
 * refused instead of shortened, and a return with a bad line keeps no title at all.
 */
#include "collection/engine/ry_banco_santander.h"
#include "collection/engine/tests/engine_fixtures.h"
#include "collection/engine/tests/strict_return.h"

#include "framework/records/record_reader.h"
#include "framework/testing/golden_file.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection::engine;
using namespace tarvo::collection::engine::testing;

namespace {

struct Fixture : RemessaFixture {
    Fixture() : RemessaFixture(TRyTipoCobranca::RycobSantander, TRyLayoutRemessa::Ryc400, QStringLiteral("santander400.rem"))
    {
        // The title number has seven positions here, 63-69, with its check digit at 70. Tests that
        // need another limit raise it again after building the fixture.
        b->Banco().SetTamanhoMaximoNossoNum(7);
    }
    QList<QByteArray> write() { return RemessaFixture::write(3); }
};

} // namespace

// The first title has two messages and the second none, so the file is header, title, two message
// records, title and trailer: 6 records.
TEST(Santander400, TitlesMessagesAndTrailerInSequence)
{
    Fixture f;
    TRyTitulo &a = addTitle(*f.b, QStringLiteral("1234567"), 150000);
    a.Mensagem = {QStringLiteral("Não receber após o vencimento"), QStringLiteral("Juros de mora")};
    a.PercentualMulta = 2.5;
    a.ValorMoraJuros = Currency::fromCents(50);
    a.DataMoraJuros = QDate(2024, 6, 11);
    TRyTitulo &b2 = addTitle(*f.b, QStringLiteral("89"), 12345);
    // Carteira 201 is written as 6 at position 108, where the first title has 5, and it leaves
    // positions 143-147 as zeros instead of 12345.
    b2.SetCarteira(QStringLiteral("201"));
    const QByteArray bytes = fileBytes(f.b->GerarRemessa(3));
    tarvo::testing::expectBytesMatchGolden(bytes, QStringLiteral(TARVO_TEST_DATA "/santander_400.rem"));
    const QList<QByteArray> lines = records::splitRecordLines(bytes);
    ASSERT_EQ(lines.size(), 6);
    // Record types by line index. The first character is not used: the loop expects '0' for the
    // header.
    const char tipos[] = "112219";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[i].size(), 400);
        EXPECT_EQ(lines[i].at(0), i == 0 ? '0' : tipos[i]);
        // The sequence number in the last six positions runs over all records, message records
        // included.
        EXPECT_EQ(field(lines[i], 395, 6), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
    }
    // Messages are written in capitals, accents kept, and filled with blanks to the width of the
    // field.
    EXPECT_EQ(field(lines[2], 50, 50), QStringLiteral("NÃO RECEBER APÓS O VENCIMENTO").leftJustified(50));
    EXPECT_EQ(field(lines[5], 2, 6), QStringLiteral("000006"));
    // The trailer adds up the face values in cents: 150000 + 12345 = 162345.
    EXPECT_EQ(field(lines[5], 8, 13), QStringLiteral("0000000162345"));
    EXPECT_EQ(field(lines[1], 108, 1), QStringLiteral("5"));
    EXPECT_EQ(field(lines[1], 143, 5), QStringLiteral("12345"));
    EXPECT_EQ(field(lines[4], 108, 1), QStringLiteral("6"));
    EXPECT_EQ(field(lines[4], 143, 5), QStringLiteral("00000"));
    EXPECT_EQ(field(lines[1], 2, 2), QStringLiteral("02"));
    EXPECT_EQ(field(lines[1], 63, 7), QStringLiteral("1234567"));
    // A 4 followed by the 2.5% fine with two decimals, 0250.
    EXPECT_EQ(field(lines[1], 78, 5), QStringLiteral("40250"));
}

// Setting a protest date is enough to get instruction 06 written: it takes the first free slot of
// the two, and the days go to 392-393.
TEST(Santander400, ProtestDaysAndInstructions)
{
    struct T {
        QString instrucao1, instrucao2;
        int dias;
        QString at157, at392;
    };
    // Positions 157-160 are two codes of two digits. With 02 given, 06 goes second; with none
    // given, it goes first and the second is 00; when 06 is already there it is not repeated. A
    // one-digit code is filled on the right, so 1 becomes 10.
    const T cases[] = {
        {QStringLiteral("02"), QString(), 5, QStringLiteral("0206"), QStringLiteral("05")},
        {QString(), QString(), 5, QStringLiteral("0600"), QStringLiteral("05")},
        {QStringLiteral("06"), QStringLiteral("1"), 12, QStringLiteral("0610"), QStringLiteral("12")},
        {QStringLiteral("1"), QString(), 0, QStringLiteral("1000"), QStringLiteral("00")},
    };
    for (const T &c : cases) {
        Fixture f;
        TRyTitulo &t = addTitle(*f.b, QStringLiteral("77"), 1000);
        t.Instrucao1 = c.instrucao1;
        t.Instrucao2 = c.instrucao2;
        if (c.dias)
            t.DataProtesto = t.Vencimento.addDays(c.dias);
        const QList<QByteArray> lines = f.write();
        EXPECT_EQ(field(lines[1], 157, 4), c.at157);
        EXPECT_EQ(field(lines[1], 392, 2), c.at392);
    }
}

// 99 is the last count that fits in two positions; 120 must stop the file, since 12 or 20 would
// look like a valid term.
TEST(Santander400, ProtestDaysThatDoNotFitAreRefusedNotCut)
{
    Fixture f;
    TRyTitulo &t = addTitle(*f.b, QStringLiteral("77"), 1000);
    t.DataProtesto = t.Vencimento.addDays(99);
    EXPECT_EQ(field(f.write()[1], 392, 2), QStringLiteral("99"));

    Fixture g;
    TRyTitulo &u = addTitle(*g.b, QStringLiteral("78"), 1000);
    u.DataProtesto = u.Vencimento.addDays(120);
    EXPECT_THAT(errorOf([&] { g.write(); }).toStdString(),
                ::testing::HasSubstr("o valor 120 não cabe no campo DiasProtesto de 2 dígitos"));
}

TEST(Santander400, InstructionCodesThatDoNotFitAreRefusedNotCut)
{
    struct T {
        QString instrucao1, instrucao2;
        QString erro;
    };
    // Blanks around a code are dropped before it is measured, leading zeros are not: " 0006 " is
    // refused as 0006 although its number is 6.
    const T cases[] = {
        {QStringLiteral("123"), QString(), QStringLiteral("A instrução \"123\" não cabe no campo Instrucao1 (2 posições).")},
        {QStringLiteral("02"), QStringLiteral(" 0006 "), QStringLiteral("A instrução \"0006\" não cabe no campo Instrucao2 (2 posições).")},
    };
    for (const T &c : cases) {
        Fixture f;
        TRyTitulo &t = addTitle(*f.b, QStringLiteral("77"), 1000);
        t.Instrucao1 = c.instrucao1;
        t.Instrucao2 = c.instrucao2;
        EXPECT_EQ(errorOf([&] { f.write(); }), c.erro);
    }
}

TEST(Santander400, AssignorDocumentKindAndLongNumbers)
{
    Fixture f;
    // The kind of person decides positions 2-3: 01 for a CPF, against 02 for the CNPJ in the first
    // test.
    f.b->Cedente().TipoInscricao = TRyPessoa::RypFisica;
    f.b->Cedente().SetCNPJCPF(QStringLiteral("52998224725"));
    addTitle(*f.b, QStringLiteral("5"), 1000);
    EXPECT_EQ(field(f.write()[1], 2, 2), QStringLiteral("01"));

    Fixture g;
    // The limit of 12 lets the eight digits into the title, so the refusal has to come from the
    // layout, which has room for seven.
    g.b->Banco().SetTamanhoMaximoNossoNum(12);
    addTitle(*g.b, QStringLiteral("12345678"), 1000);
    EXPECT_EQ(errorOf([&] { g.b->GerarRemessa(1); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 7"));
    Fixture h;
    h.b->Banco().SetTamanhoMaximoNossoNum(12);
    addTitle(*h.b, QStringLiteral("1234567"), 1000); // stored with twelve digits, fits in seven
    EXPECT_EQ(field(h.write()[1], 63, 7), QStringLiteral("1234567"));
}

// A second file of the same engine takes the assignor as it is then: the values made once for a
// file's titles are made again, and a branch that became wrong is refused.
TEST(Santander400, ASecondFileTakesTheAssignorAsItIsThen)
{
    Fixture f;
    addTitle(*f.b, QStringLiteral("5"), 1000);
    // Gives the title a type 2 record, so that the new transmission code can be checked there as
    // well as in the title record.
    f.b->ListadeBoletos[0].Mensagem << QStringLiteral("Pagar no banco");
    const QList<QByteArray> primeiro = f.write();
    f.b->Cedente().SetCNPJCPF(QStringLiteral("11444777000161"));
    f.b->Cedente().CodigoTransmissao = QStringLiteral("4321");
    const QList<QByteArray> segundo = f.write();
    // Makes sure the first file had another document; otherwise the next check could pass on a
    // value kept from before.
    EXPECT_NE(field(primeiro[1], 4, 14), field(segundo[1], 4, 14));
    EXPECT_EQ(field(segundo[1], 4, 14), QStringLiteral("11444777000161"));
    // A transmission code shorter than the 20 positions is filled with zeros on the right.
    EXPECT_EQ(field(segundo[1], 18, 20), QStringLiteral("43210000000000000000"));
    EXPECT_EQ(field(segundo[2], 1, 1), QStringLiteral("2"));
    EXPECT_EQ(field(segundo[2], 18, 20), QStringLiteral("43210000000000000000"));
    // Two files have already been written by this engine, so the error shows that the branch is
    // checked again for each file.
    f.b->Cedente().SetAgencia(QStringLiteral("12A4"));
    EXPECT_TRUE(errorOf([&] { f.b->GerarRemessa(1); }).startsWith(QStringLiteral("Agência")));
}

TEST(Santander400, CorrespondentVariant)
{
    Fixture f;
    TRyTitulo &t = addTitle(*f.b, QStringLiteral("42"), 1000);
    // The document number selects this variant and is taken apart: 123 before the dot is written
    // at 111, and 77 after it goes into the check digit only.
    t.NumeroDocumento = QStringLiteral("Sofisa123.77");
    t.Mensagem = {QStringLiteral("linha um"), QStringLiteral("linha dois")};
    const QList<QByteArray> lines = f.write();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(field(lines[1], 111, 10), QStringLiteral("123       "));
    EXPECT_EQ(field(lines[1], 18, 20), QStringLiteral("00000123400001234567"));
    EXPECT_EQ(field(lines[1], 63, 7), QStringLiteral("0000042"));
    EXPECT_EQ(field(lines[1], 143, 5), QStringLiteral("00000"));
    // Here both messages share one record, joined by a blank, where the normal layout gives each
    // its own; hence 4 records in all.
    EXPECT_EQ(field(lines[2], 50, 333), QStringLiteral("LINHA UM LINHA DOIS").leftJustified(333));
    // The prefix must not leak into the title, which keeps its own number, 42, filled to seven
    // digits.
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000042"));
    // the digit is that of the prefix followed by the number
    TRyBoleto other;
    other.Banco().SetTipoCobranca(TRyTipoCobranca::RycobSantander);
    TRyTitulo &probe = other.AdicionaTitulo();
    // 77 followed by 42. A separate engine computes the digit for this plain number, and position
    // 70 must hold the same one.
    probe.SetNossoNumero(QStringLiteral("7742"));
    EXPECT_EQ(field(lines[1], 70, 1), other.Banco().BancoClass().DigitoNossoNumero(probe));
}

namespace {

// One return detail of 400 positions. motivos holds up to three reasons of three digits in
// 137-145, just before the date at 147; left empty, it gives a title with no reasons.
QByteArray detalheRetorno(const QByteArray &ocorrencia, const QByteArray &motivos)
{
    // The amounts agree with each other: 150000 at 153, plus 100 at 202 and 250 at 267, make the
    // 150350 received at 254.
    return LineBuilder(400).at(1, "1").at(2, "02").at(4, "11222333000181").at(18, "1234")
        .at(22, "13001234").at(38, "SN0001").at(63, "00012345").at(108, "5").at(109, ocorrencia)
        .at(111, "100624").at(117, "NF0001").at(135, motivos.isEmpty() ? "00" : "03")
        .at(137, motivos).at(147, "100624").at(153, "0000000150000").at(174, "01")
        .at(202, "0000000000100").at(267, "0000000000250").at(254, "0000000150350")
        .at(294, "A").at(296, "110624").at(302, "MERCADO SAO JOAO").at(384, "5").at(385, "6").line;
}

QByteArray headerRetorno(const QByteArray &banco)
{
    return LineBuilder(400).at(1, "02RETORNO01COBRANCA").at(47, "DISTRIBUIDORA EXEMPLO")
        .at(77, banco).at(80, "SANTANDER").at(95, "110624").line;
}

} // namespace

TEST(Santander400, ReturnReadsTitlesReasonsAndInterest)
{
    auto b = engineFor(TRyTipoCobranca::RycobSantander);
    QBuffer buffer;
    buffer.setData(joinReturn({headerRetorno("033"), detalheRetorno("06", QByteArray()),
                              detalheRetorno("03", "001002003"), LineBuilder(400).at(1, "9").line}));
    buffer.open(QIODevice::ReadOnly);
    b->LerRetorno(&buffer);
    EXPECT_EQ(b->DataArquivo, QDate(2024, 6, 11));
    EXPECT_EQ(b->Cedente().AgenciaDigito, QStringLiteral("0"));
    ASSERT_EQ(b->ListadeBoletos.Count(), 2);
    const TRyTitulo &pago = b->ListadeBoletos[0];
    EXPECT_EQ(pago.Ocorrencia.Tipo, oc::ocRetornoLiquidado);
    // Interest is the sum of two fields of the detail, 100 + 250.
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromCents(350));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromCents(150350));
    EXPECT_EQ(pago.DataCredito, QDate(2024, 6, 11));
    EXPECT_EQ(pago.Vencimento, QDate(2024, 6, 10));
    EXPECT_EQ(pago.Aceite, TRyAceite::atSim);
    EXPECT_TRUE(pago.MotivosRejeicao.isEmpty());
    const TRyTitulo &recusado = b->ListadeBoletos[1];
    EXPECT_EQ(recusado.Ocorrencia.Tipo, oc::ocRetornoRegistroRecusado);
    EXPECT_EQ(recusado.MotivosRejeicao, (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));
    EXPECT_EQ(recusado.DescricoesMotivoRejeicao,
              (QStringList{QStringLiteral("001-NOSSO NUMERO NAO NUMERICO"), QStringLiteral("002 - Outros Motivos"),
                           QStringLiteral("003 - Outros Motivos")}));
}

// A header with bank 353 instead of 033 must leave the engine on Santander and have its details
// read in the same way.
TEST(Santander400, ReturnOfBank353IsReadByTheSantanderLayout)
{
    auto b = engineFor(TRyTipoCobranca::RycobSantander);
    b->LeCedenteRetorno = true;
    QBuffer buffer;
    buffer.setData(joinReturn({headerRetorno("353"), detalheRetorno("02", QByteArray()), LineBuilder(400).at(1, "9").line}));
    buffer.open(QIODevice::ReadOnly);
    b->LerRetorno(&buffer);
    EXPECT_EQ(b->Banco().TipoCobranca(), TRyTipoCobranca::RycobSantander);
    ASSERT_EQ(b->ListadeBoletos.Count(), 1);
    EXPECT_EQ(b->ListadeBoletos[0].Ocorrencia.Tipo, oc::ocRetornoRegistroConfirmado);
}

TEST(Santander400, AShortLineStopsTheReadNamingItAndKeepsNoTitle)
{
    auto b = engineFor(TRyTipoCobranca::RycobSantander);
    QBuffer buffer;
    buffer.setData(joinReturn({headerRetorno("033"), detalheRetorno("06", QByteArray()),
                              detalheRetorno("06", QByteArray()).left(399), LineBuilder(400).at(1, "9").line}));
    buffer.open(QIODevice::ReadOnly);
    b->NomeArqRetorno = QStringLiteral("ret.ret");
    EXPECT_EQ(errorOf([&] { b->LerRetorno(&buffer); }),
              QStringLiteral("Linha 3: o registro tem 399 posições; o arquivo pede 400."));
    EXPECT_EQ(b->ListadeBoletos.Count(), 0);

    // a field that is not what it should be ends the read too, naming line and field
    QByteArray torto = detalheRetorno("06", QByteArray());
    // Index 152 is position 153, the first of ValorDocumento, whose thirteen digits then start
    // with 1X0.
    torto.replace(152, 3, "1X0");
    QBuffer outro;
    outro.setData(joinReturn({headerRetorno("033"), detalheRetorno("06", QByteArray()), torto, LineBuilder(400).at(1, "9").line}));
    outro.open(QIODevice::ReadOnly);
    // The same engine reads again after its first refusal, and must report only the new fault.
    EXPECT_EQ(errorOf([&] { b->LerRetorno(&outro); }),
              QStringLiteral("Linha 3, campo ValorDocumento (posições 153–165): \"1X00000150000\" não é um número."));
    EXPECT_EQ(b->ListadeBoletos.Count(), 0);
}

TEST(Santander400, ReturnIsReadStrictly)
{
    StrictReturn c;
    c.engine = [] { return engineFor(TRyTipoCobranca::RycobSantander); };
    c.lines = withTrailerCounts({headerRetorno("033"), detalheRetorno("06", QByteArray()),
                                 detalheRetorno("02", QByteArray()), LineBuilder(400).at(1, "9").line});
    // The second detail carries the bad number, so a good title comes before it and must be
    // dropped as well.
    c.detailLine = 2;
    c.nossoStart = 63;
    c.nossoWidth = 8;
    // The name goes into the first detail, because c.name looks at title 0.
    c.nameLine = 1;
    c.nameStart = 302;
    c.nameWidth = 36;
    c.name = [](TRyBoleto &b) { return b.ListadeBoletos[0].Sacado.NomeSacado; };
    expectStrictReturn(c);
}
