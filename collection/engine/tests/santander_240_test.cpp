/*
 * Checks the Santander CNAB 240 engine in both directions: titles filled in through the fixture
 * are written as a remittance, and hand-built return lines are read back into titles. The writing
 * tests call write() or GerarRemessa and compare fixed positions of the records, one of them also
 * against a golden file. The reading tests build lines with LineBuilder, pass them to LerRetorno
 * through a memory buffer, and look at the titles kept or at the error text. Positions in field()
 * and in LineBuilder start at 1 while indexes into a QByteArray start at 0, so position 14 is
 * index 13.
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

// Binds the shared fixture to one bank, layout and output name. The vendor test looks for
// santander.rem in f.dir, so the name must change in both places.
struct Fixture : RemessaFixture {
    Fixture() : RemessaFixture(TRyTipoCobranca::RycobSantander, TRyLayoutRemessa::Ryc240, QStringLiteral("santander.rem")) {}
    QList<QByteArray> write() { return RemessaFixture::write(7); }
};

} // namespace

// Each title takes the four segments P, Q, R and S, so two titles give 8 details; the headers and
// trailers of the batch and of the file bring the total to 12.
TEST(Santander240, TwoTitlesMakeTwelveRecordsWithTheirCounts)
{
    Fixture f;
    TRyTitulo &a = addTitle(*f.b, QStringLiteral("123"), 150000);
    a.Mensagem = {QStringLiteral("Não receber após o vencimento"), QStringLiteral("Linha dois")};
    a.ValorMoraJuros = Currency::fromCents(50);
    a.DataMoraJuros = QDate(2024, 6, 11);
    a.PercentualMulta = 2;
    TRyTitulo &b2 = addTitle(*f.b, QStringLiteral("124"), 99);
    b2.Sacado.Pessoa = TRyPessoa::RypFisica;
    b2.Sacado.CNPJCPF = QStringLiteral("529.982.247-25");
    // This movement is what puts 02 in positions 16-17 of the title's P segment, found at
    // lines[6]: two headers plus the four segments of the first title.
    b2.Ocorrencia.Tipo = oc::ocRemessaBaixar;
    b2.ValorDesconto = Currency::fromCents(10);
    b2.DataDesconto = QDate(2024, 6, 1);
    const QString path = f.b->GerarRemessa(7);
    const QByteArray bytes = fileBytes(path);
    // The golden file also covers the positions that no assertion below names, so a wanted change
    // of layout has to be made there too.
    tarvo::testing::expectBytesMatchGolden(bytes, QStringLiteral(TARVO_TEST_DATA "/santander_240.rem"));
    const QList<QByteArray> lines = records::splitRecordLines(bytes);
    // Has to be fatal, because the checks below index up to lines[11].
    ASSERT_EQ(lines.size(), 12);
    for (const QByteArray &l : lines)
        EXPECT_EQ(l.size(), 240);
    // The details start at lines[2] and their numbers run through the batch without restarting:
    // the second title's P is 00005.
    const char segmentos[] = "PQRSPQRS";
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(field(lines[2 + i], 9, 5), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(lines[2 + i].at(13), segmentos[i]);
    }
    // The batch trailer counts its own header and itself with the 8 details, which makes 10; the
    // file trailer counts all 12 records.
    EXPECT_EQ(field(lines[10], 18, 6), QStringLiteral("000010"));
    EXPECT_EQ(field(lines[11], 24, 6), QStringLiteral("000012"));
    EXPECT_EQ(field(lines[0], 73, 30), QStringLiteral("DISTRIBUIDORA EXEMPLO LTDA    "));
    EXPECT_EQ(field(lines[0], 144, 8), QStringLiteral("10052024"));
    // The expected digit comes from the bank class itself, so this checks where the digit is
    // written, not its arithmetic.
    EXPECT_EQ(field(lines[2], 45, 13), QStringLiteral("000000000123") + f.b->Banco().BancoClass().DigitoNossoNumero(a));
    EXPECT_EQ(field(lines[6], 16, 2), QStringLiteral("02")); // write-off movement
}

// Accepted and refused rows share one table: the last column holds either the seven positions or
// the whole error text. An error where none is expected, or the reverse, therefore fails the
// comparison.
TEST(Santander240, KindProtestAndWriteOffCodes)
{
    struct T {
        QString especie;
        QString instrucao1;
        int diasProtesto;
        QString expected221; // positions 221-227, or the error
    };
    // Read 1102000 as protest code 1, 10 days, write-off code 2 and 000 days. Instruction 3 takes
    // the place of the leading 1; with no protest days, code and days are 0 and 00 even though the
    // instruction is 5.
    const T cases[] = {
        {QStringLiteral("DM"), QString(), 10, QStringLiteral("1102000")},
        {QStringLiteral("98"), QStringLiteral("3"), 5, QStringLiteral("3052000")},
        {QStringLiteral("NP"), QStringLiteral("5"), 0, QStringLiteral("0002000")},
        {QStringLiteral("XX"), QString(), 0, QStringLiteral("Espécie de documento informada incorretamente!")},
        {QStringLiteral("DM"), QStringLiteral("7"), 3, QStringLiteral("Código de protesto informado incorretamente!")},
    };
    for (const T &c : cases) {
        Fixture f;
        TRyTitulo &t = addTitle(*f.b, QStringLiteral("55"), 1000);
        t.EspecieDoc = c.especie;
        t.Instrucao1 = c.instrucao1;
        // Zero means that no protest date is set here, not protest on the due date.
        if (c.diasProtesto)
            t.DataProtesto = t.Vencimento.addDays(c.diasProtesto);
        QList<QByteArray> lines;
        const QString erro = errorOf([&] { lines = f.write(); });
        // After an error the assignment to lines never happened, so the row must end before
        // lines[2] is indexed.
        if (!erro.isEmpty()) {
            EXPECT_EQ(erro, c.expected221);
            continue;
        }
        EXPECT_EQ(field(lines[2], 221, 7), c.expected221) << c.especie.toStdString();
        if (c.especie == u"98") {
            EXPECT_EQ(field(lines[2], 107, 2), QStringLiteral("98"));
        }
    }
    Fixture f;
    TRyTitulo &t = addTitle(*f.b, QStringLiteral("56"), 1000);
    // The second instruction is the one checked as write-off code; the same kind of mistake in the
    // first gave the protest message above.
    t.Instrucao2 = QStringLiteral("4");
    EXPECT_EQ(errorOf([&] { f.write(); }), QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
}

// Both day counts are distances from Vencimento. The first title uses 99, the most that two digits
// hold, and 98, which gives 1, 99, 2 and 098.
TEST(Santander240, ProtestAndWriteOffDaysThatDoNotFitAreRefusedNotCut)
{
    Fixture f;
    TRyTitulo &t = addTitle(*f.b, QStringLiteral("55"), 1000);
    t.DataProtesto = t.Vencimento.addDays(99);
    t.DataBaixa = t.Vencimento.addDays(98);
    EXPECT_EQ(field(f.write()[2], 221, 7), QStringLiteral("1992098"));

    struct T {
        int diasProtesto, diasBaixa;
        const char *erro;
    };
    // Shortened to two digits, 120 would pass for 12 or 20 days, so the error must name the value
    // and the field. Write-off days have the same two-digit limit although they are written in
    // three positions.
    const T cases[] = {
        {120, 0, "o valor 120 não cabe no campo DiasProtesto de 2 dígitos"},
        {0, 150, "o valor 150 não cabe no campo DiasBaixa de 2 dígitos"},
    };
    for (const T &c : cases) {
        Fixture g;
        TRyTitulo &u = addTitle(*g.b, QStringLiteral("56"), 1000);
        if (c.diasProtesto)
            u.DataProtesto = u.Vencimento.addDays(c.diasProtesto);
        if (c.diasBaixa)
            u.DataBaixa = u.Vencimento.addDays(c.diasBaixa);
        EXPECT_THAT(errorOf([&] { g.write(); }).toStdString(), ::testing::HasSubstr(c.erro));
    }
}

// With one title, lines[4] is its R segment and lines[5] its S. R takes the first two messages in
// positions 100-179; S takes the rest from 19 on, 40 positions each, so 200 positions are two
// messages and 120 blanks.
TEST(Santander240, MessagesSplitBetweenSegmentsRAndS)
{
    Fixture f;
    TRyTitulo &t = addTitle(*f.b, QStringLiteral("57"), 1000);
    t.Mensagem = {QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres"), QStringLiteral("quatro")};
    const QList<QByteArray> lines = f.write();
    EXPECT_EQ(field(lines[4], 100, 80), QStringLiteral("um").leftJustified(40) + QStringLiteral("dois").leftJustified(40));
    EXPECT_EQ(field(lines[5], 19, 200),
              QStringLiteral("tres").leftJustified(40) + QStringLiteral("quatro").leftJustified(40) + QString(120, u' '));
}

TEST(Santander240, VendorTitlesAreRefusedRatherThanShiftingTheRecord)
{
    Fixture f;
    addTitle(*f.b, QStringLiteral("58"), 1000).CaracTitulo = TRyCaracTitulo::RytcVendor;
    EXPECT_EQ(errorOf([&] { f.b->GerarRemessa(1); }),
              QStringLiteral("Característica do título não suportada pelo layout CNAB 240 Santander"));
    // The error alone is not enough: a refused remittance must not leave a file that could be sent
    // on as finished.
    EXPECT_FALSE(QFile::exists(f.dir.filePath(QStringLiteral("santander.rem"))));
}

TEST(Santander240, PrintedFieldsAndBarcode)
{
    Fixture f;
    TRyTitulo &t = addTitle(*f.b, QStringLiteral("123"), 15000);
    t.SetCarteira(QStringLiteral("5"));
    TRyBanco &banco = f.b->Banco();
    const QString campo = banco.CampoNossoNumero(t);
    // Carteira was set as 5 and reads as 101 by the time the printed number has been made.
    EXPECT_EQ(t.Carteira(), QStringLiteral("101"));
    EXPECT_EQ(campo, QStringLiteral("000000000123 ") + banco.BancoClass().DigitoNossoNumero(t));
    EXPECT_EQ(banco.CampoAgenciaCodigoCedente(t), QStringLiteral("1234-5/1234567"));
    const QString barras = banco.CodigoBarras(t);
    ASSERT_EQ(barras.size(), 44);
    // The barcode opens with bank 033 and currency 9; index 4 is the check digit, 5-8 the due-date
    // factor and 9-18 the amount in cents. Factor 9743 counts days from 7 October 1997 and gives
    // 10 June 2024.
    EXPECT_EQ(barras.left(4), QStringLiteral("0339"));
    EXPECT_EQ(barras.mid(5, 4), QStringLiteral("9743"));
    EXPECT_EQ(barras.mid(9, 10), QStringLiteral("0000015000"));
    // The check digit covers the other 43 digits, so index 4 is taken out before the call.
    EXPECT_EQ(banco.BancoClass().DigitoCodigoBarras(barras.left(4) + barras.mid(5)), barras.mid(4, 1));
    // 47 digits with three dots and four spaces.
    EXPECT_EQ(banco.LinhaDigitavel(barras).size(), 54);
}

namespace {

// documento fills positions 18-32, so it must come with 15 digits: a CNPJ of 14 takes a zero in
// front, as in 011222333000181.
QByteArray header240(const QByteArray &documento)
{
    return LineBuilder(240).at(1, "03300000").at(17, "2").at(18, documento).at(33, "1234").at(37, "5")
        .at(38, "130012345").at(47, "6").at(53, "123456789").at(73, "DISTRIBUIDORA EXEMPLO")
        .at(143, "2").at(144, "11062024").at(158, "000042").line;
}

} // namespace

TEST(Santander240, ReturnSettlesThePaidValue)
{
    auto b = engineFor(TRyTipoCobranca::RycobSantander);
    const QByteArray t = LineBuilder(240).at(1, "0330001300001").at(14, "T").at(16, "06")
        .at(41, "0000000001239").at(54, "1").at(55, "SN123").at(78, "000000000150000")
        .at(128, "2").at(129, "011444777000161").at(144, "MERCADO SAO JOAO").at(194, "000000000000250").line;
    // U completes the T before it with the money: 500 cents of interest at 18 and 150500 received
    // at 78. Of the two dates from 138 on, the second becomes DataCredito.
    const QByteArray u = LineBuilder(240).at(1, "0330001300002").at(14, "U").at(18, "000000000000500")
        .at(78, "000000000150500").at(138, "1006202411062024").line;
    // A refused title is a T with no U. Its reasons from 209 on are read in pairs: 01 and 02 are
    // kept, while the blank pair, 00 and ab are passed over.
    const QByteArray rejeitado = LineBuilder(240).at(1, "0330001300003").at(14, "T").at(16, "03")
        .at(41, "0000000001240").at(78, "000000000001000").at(209, "0102  00ab").line;
    QBuffer buffer;
    buffer.setData(joinReturn({header240("011222333000181"), LineBuilder(240).at(1, "03300011").at(14, "030").line,
                               t, u, rejeitado, LineBuilder(240).at(1, "03300015").line,
                               LineBuilder(240).at(1, "03399999").line}));
    buffer.open(QIODevice::ReadOnly);
    b->LerRetorno(&buffer);
    EXPECT_EQ(b->NumeroArquivo, 42);
    EXPECT_EQ(b->DataArquivo, QDate(2024, 6, 11));
    EXPECT_EQ(b->Cedente().CodigoCedente, QStringLiteral("123456789"));
    ASSERT_EQ(b->ListadeBoletos.Count(), 2);
    const TRyTitulo &pago = b->ListadeBoletos[0];
    EXPECT_EQ(pago.Ocorrencia.Tipo, oc::ocRetornoLiquidado);
    EXPECT_TRUE(EhLiquidacao(pago.Ocorrencia.Tipo));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("0000000001239"));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromCents(150500));
    // The document value also ends as the amount received in U, not as the 150000 of T.
    EXPECT_EQ(pago.ValorDocumento, Currency::fromCents(150500));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromCents(500));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromCents(250));
    EXPECT_EQ(pago.DataCredito, QDate(2024, 6, 11));
    EXPECT_EQ(pago.Sacado.NomeSacado, QStringLiteral("MERCADO SAO JOAO"));
    const TRyTitulo &recusado = b->ListadeBoletos[1];
    EXPECT_EQ(recusado.Ocorrencia.Tipo, oc::ocRetornoRegistroRecusado);
    EXPECT_EQ(recusado.MotivosRejeicao, (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_EQ(recusado.DescricoesMotivoRejeicao,
              (QStringList{QStringLiteral("001-NOSSO NUMERO NAO NUMERICO"), QStringLiteral("002 - Outros Motivos")}));
}

TEST(Santander240, ReturnOfAnotherAssignorIsRefused)
{
    auto b = engineFor(TRyTipoCobranca::RycobSantander);
    QBuffer buffer;
    buffer.setData(joinReturn({header240("011444777000161"), LineBuilder(240).at(1, "03399999").line}));
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(errorOf([&] { b->LerRetorno(&buffer); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    // The document in the refused header must not replace the engine's own.
    EXPECT_EQ(b->Cedente().CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
}

namespace {

// Smallest paid return: indexes 0 to 5 are file header, batch header, T, U, batch trailer and file
// trailer. The tests below edit lines by these indexes, so a line added here shifts them.
QList<QByteArray> retornoPago240()
{
    const QByteArray t = LineBuilder(240).at(1, "0330001300001").at(14, "T").at(16, "06")
        .at(41, "0000000001239").at(54, "1").at(55, "SN123").at(78, "000000000150000")
        .at(128, "2").at(129, "011444777000161").at(144, "MERCADO SAO JOAO").at(194, "000000000000250").line;
    const QByteArray u = LineBuilder(240).at(1, "0330001300002").at(14, "U").at(78, "000000000150000")
        .at(138, "1006202411062024").line;
    return withTrailerCounts({header240("011222333000181"), LineBuilder(240).at(1, "03300011").line, t, u,
                              LineBuilder(240).at(1, "03300015").line, LineBuilder(240).at(1, "03399999").line});
}

} // namespace

TEST(Santander240, ReturnIsReadStrictly)
{
    StrictReturn c;
    // A function and not an engine, because expectStrictReturn starts a new one for each case and
    // then requires that no title was kept.
    c.engine = [] { return engineFor(TRyTipoCobranca::RycobSantander); };
    c.lines = retornoPago240();
    c.trailerLines = 2;
    c.detailLine = 2;
    c.nossoStart = 41;
    c.nossoWidth = 13;
    c.nameLine = 2;
    c.nameStart = 144;
    c.nameWidth = 40;
    c.name = [](TRyBoleto &b) { return b.ListadeBoletos[0].Sacado.NomeSacado; };
    expectStrictReturn(c);
}

// Each variant breaks one rule of the good return. Where a line is added or removed the trailers
// are counted again, so that a wrong total elsewhere is not what gets reported.
TEST(Santander240, BatchesMustBeWholeAndCountedRight)
{
    const QList<QByteArray> bom = retornoPago240();
    QList<QByteArray> loteConta = bom;
    loteConta[4].replace(17, 6, "000005");
    QList<QByteArray> semU = bom;
    semU.removeAt(3); // the U segment lost, the counts made to match the rest
    semU = withTrailerCounts(semU);
    // The batch now holds its header, T and its trailer, 3 records, while this trailer says 4.
    semU[3].replace(17, 6, "000004");
    QList<QByteArray> loteAberto = bom;
    loteAberto.removeAt(4);
    loteAberto = withTrailerCounts(loteAberto);
    QList<QByteArray> lotes = bom;
    // Positions 18-23 count batches in the file trailer, but records in the batch trailer edited
    // above.
    lotes.last().replace(17, 6, "000002");
    QList<QByteArray> foraDoLote = bom;
    // Puts a detail between the file header and the batch header, where no batch is open yet.
    foraDoLote.insert(1, bom[2]);
    foraDoLote = withTrailerCounts(foraDoLote);
    struct Caso {
        QList<QByteArray> linhas;
        QString erro;
    };
    const QList<Caso> casos{
        // cut after the T segment: title 1239 would read as paid with nothing received
        {bom.mid(0, 3), QStringLiteral("Arquivo de Retorno incompleto! A última linha (3) não é o trailer do arquivo.")},
        {loteConta, QStringLiteral("Arquivo de Retorno incompleto! O trailer do lote (linha 5) conta 5 registros e o lote tem 4.")},
        {semU, QStringLiteral("Arquivo de Retorno incompleto! O trailer do lote (linha 4) conta 4 registros e o lote tem 3.")},
        {loteAberto, QStringLiteral("Arquivo de Retorno incompleto! O lote iniciado na linha 2 não tem trailer.")},
        {lotes, QStringLiteral("Arquivo de Retorno incompleto! O trailer conta 2 lotes e 6 registros e o arquivo tem 1 lotes e 6 registros.")},
        {foraDoLote, QStringLiteral("Arquivo de Retorno incompleto! A linha 2 (registro tipo \"3\") está fora da ordem header, detalhes e trailer de lote.")},
    };
    for (const Caso &c : casos) {
        auto b = engineFor(TRyTipoCobranca::RycobSantander);
        EXPECT_EQ(readStrictReturn(*b, joinLines(c.linhas)), c.erro);
        EXPECT_EQ(b->ListadeBoletos.Count(), 0);
    }
}

// The details of a batch are numbered 1, 2, 3 … and a title's U follows its T: a segment lost,
// doubled or swapped is refused naming its line and field, even when the counts still add up.
TEST(Santander240, SegmentNumbersRunInOrderAndTheUFollowsItsT)
{
    const QList<QByteArray> bom = retornoPago240();
    QList<QByteArray> numeroErrado = bom;
    numeroErrado[3].replace(8, 5, "00003");
    QList<QByteArray> trocados = bom;
    trocados.swapItemsAt(2, 3);
    // Numbered again after the swap, so the number check passes and only the order of U and T is
    // wrong.
    trocados[2].replace(8, 5, "00001");
    trocados[3].replace(8, 5, "00002");
    QList<QByteArray> doisT = bom;
    // Replacing U instead of removing it keeps 4 records in the batch and 6 in the file, so the
    // trailers still agree.
    doisT[3] = bom[2];
    doisT[3].replace(8, 5, "00002");
    struct Caso {
        QList<QByteArray> linhas;
        QString erro;
    };
    const Caso casos[] = {
        {numeroErrado, QStringLiteral("Arquivo de Retorno inválido! A linha 4 (segmento U) tem o número de"
                                      " registro \"00003\" no lote (posições 9 a 13) e o esperado é 00002.")},
        {trocados, QStringLiteral("Arquivo de Retorno inválido! A linha 3 (segmento U, posição 14) não segue"
                                  " o segmento T do seu título.")},
    };
    for (const Caso &c : casos) {
        auto b = engineFor(TRyTipoCobranca::RycobSantander);
        EXPECT_EQ(readStrictReturn(*b, joinLines(c.linhas)), c.erro);
        EXPECT_EQ(b->ListadeBoletos.Count(), 0);
    }
    // Two T segments in a row, numbered in order, are two titles: the first without its U.
    auto b = engineFor(TRyTipoCobranca::RycobSantander);
    EXPECT_EQ(readStrictReturn(*b, joinLines(doisT)), QString());
}
