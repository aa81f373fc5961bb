/*
 * Drives the FIDC Bradesco bank through the engine in both directions: titles go out as 400 or 444
 * position remittance files, and return files built in memory are read back into titles.
 * Remittance tests take an engine from Fixture, add titles, write into its temporary folder and
 * check fixed 1-based positions with field(). Return tests assemble records with LineBuilder, have
 * the trailer counts filled in, and compare the resulting titles and engine state. The last two
 * tests hand an engine factory and the field positions to the shared expectStrictReturn. The fixed
 * date set by engineFor keeps the golden files reproducible.
 */
#include "collection/engine/ry_banco_fidc_bradesco.h"
#include "collection/engine/tests/engine_fixtures.h"
#include "collection/engine/tests/strict_return.h"

#include "framework/records/record_reader.h"
#include "framework/testing/golden_file.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection::engine;
using namespace tarvo::collection::engine::testing;

namespace {

// Narrows the general engine to values that fit this bank: the nine-digit account from engineFor
// gives way to a seven-digit one, matching TamanhoConta, and the company code becomes the one
// header400 carries by default, so a return built with that default is accepted.
struct Fixture : RemessaFixture {
    Fixture() : RemessaFixture(TRyTipoCobranca::cobFidcBradesco, TRyLayoutRemessa::Ryc400, QStringLiteral("fidc.rem"))
    {
        b->Cedente().SetConta(QStringLiteral("1234567"));
        b->Cedente().CodigoCedente = QStringLiteral("4567890");
    }
    TRyTitulo &title(const QString &nossoNumero, qint64 cents)
    {
        TRyTitulo &t = addTitle(*b, nossoNumero, cents);
        // addTitle has already set portfolio 101 and the number, so the portfolio is changed first
        // and the number set again under 09. SeuNumero and NumeroDocumento keep the values
        // addTitle derived from the number.
        t.SetCarteira(QStringLiteral("09"));
        t.SetNossoNumero(nossoNumero);
        return t;
    }
    // Hides the base write(int) and fixes the remittance number at 12. Tests that need another
    // number call GerarRemessa directly.
    QList<QByteArray> write() { return RemessaFixture::write(12); }
};

} // namespace

TEST(FidcBradesco, BankValuesWithoutAPrintedBank)
{
    // A bare engine is used because the bank's own values must hold before any company data or
    // printed bank is set.
    TRyBoleto b;
    b.Banco().SetTipoCobranca(TRyTipoCobranca::cobFidcBradesco);
    EXPECT_EQ(b.Banco().Numero(), 237);
    EXPECT_EQ(b.Banco().Digito(), 2);
    EXPECT_EQ(b.Banco().Nome(), QStringLiteral("Bradesco"));
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 11);
    EXPECT_EQ(b.Banco().TamanhoCarteira(), 2);
    EXPECT_EQ(b.Banco().TamanhoConta(), 7);
}

TEST(FidcBradesco, CheckDigitOverPortfolioAndNumber)
{
    Fixture f;
    struct T {
        QString nossoNumero;
        QString digito;
    };
    // The expected digits fit a modulo 11 sum with weights 2 to 7 from the right over "09" plus
    // the eleven-digit number. The 9 always adds 9 x 7 = 63. Number 1 gives 65, remainder 10,
    // digit 11 - 10 = 1; number 2 gives 67, remainder 1, which would be 10 and is written P;
    // number 7 gives 77, remainder 0, digit 0.
    const T cases[] = {{QStringLiteral("1"), QStringLiteral("1")},
                       {QStringLiteral("2"), QStringLiteral("P")},
                       {QStringLiteral("7"), QStringLiteral("0")}};
    for (const T &c : cases) {
        TRyTitulo &t = f.title(c.nossoNumero, 100);
        EXPECT_EQ(t.NossoNumero().size(), 11);
        EXPECT_EQ(f.b->Banco().BancoClass().DigitoNossoNumero(t), c.digito) << c.nossoNumero.toStdString();
        // The printed form joins portfolio, padded number and digit, as in 09/00000000001-1 for
        // the first case.
        EXPECT_EQ(f.b->Banco().CampoNossoNumero(t), QStringLiteral("09/") + t.NossoNumero() + u'-' + c.digito);
    }
}

TEST(FidcBradesco, OneTitleRemittanceAndItsGoldenFile)
{
    Fixture f;
    TRyTitulo &t = f.title(QStringLiteral("123"), 250075);
    t.Mensagem = {QStringLiteral("Pagável em qualquer banco até o vencimento")};
    t.PercentualMulta = 2;
    t.ValorMoraJuros = Currency::fromCents(83);
    const QByteArray bytes = fileBytes(f.b->GerarRemessa(12));
    // The golden file covers the whole output byte for byte; the field checks below show which
    // position is at fault when it differs.
    tarvo::testing::expectBytesMatchGolden(bytes, QStringLiteral(TARVO_TEST_DATA "/fidc_400.rem"));
    const QList<QByteArray> lines = records::splitRecordLines(bytes);
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].size(), 400);
        // Sequence numbers count from 1 at the header. The five literal zeros work for one-digit
        // numbers, enough for these three records.
        EXPECT_EQ(field(lines[i], 395, 6), QStringLiteral("00000%1").arg(i + 1));
    }
    EXPECT_EQ(field(lines[0], 27, 20), QStringLiteral("00000000000004567890"));
    EXPECT_EQ(field(lines[0], 77, 18), QStringLiteral("237BRADESCO       "));
    // The 12 passed to GerarRemessa, padded to seven digits after MX.
    EXPECT_EQ(field(lines[0], 109, 9), QStringLiteral("MX0000012"));
    // Portfolio in three digits, agency in five, account in seven and the account digit: 009,
    // 01234, 1234567, 6.
    EXPECT_EQ(field(lines[1], 22, 16), QStringLiteral("0090123412345676"));
    EXPECT_EQ(field(lines[1], 71, 11), QStringLiteral("00000000123"));
    // The message is upper-cased, accents included, and stays one byte per letter, so the 60
    // positions hold 60 characters.
    EXPECT_EQ(field(lines[1], 335, 60), QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO").leftJustified(60));
}

TEST(FidcBradesco, InstructionsFromProtestOrMovement)
{
    struct T {
        TRyTipoOcorrencia tipo;
        int diasProtesto;
        QString instrucao1, instrucao2;
        QString at157;
        QString movimento;
    };
    // Protest days win the four positions as 06 plus two digits, so 5 days give 0605. Otherwise
    // the two codes are trimmed and zero-padded, so "1" and " 2" give 0102. Changing other data
    // writes 9999 even though a code is set, and with neither days nor codes the field is 0000.
    const T cases[] = {
        {oc::ocRemessaRegistrar, 5, QString(), QString(), QStringLiteral("0605"), QStringLiteral("01")},
        {oc::ocRemessaAlterarOutrosDados, 0, QStringLiteral("1"), QString(), QStringLiteral("9999"), QStringLiteral("31")},
        {oc::ocRemessaRegistrar, 0, QStringLiteral("1"), QStringLiteral(" 2"), QStringLiteral("0102"), QStringLiteral("01")},
        {oc::ocRemessaSustarProtesto, 0, QString(), QString(), QStringLiteral("0000"), QStringLiteral("19")},
    };
    for (const T &c : cases) {
        Fixture f;
        TRyTitulo &t = f.title(QStringLiteral("5"), 100);
        t.Ocorrencia.Tipo = c.tipo;
        t.Instrucao1 = c.instrucao1;
        t.Instrucao2 = c.instrucao2;
        // Zero leaves DataProtesto unset, so the row tests the codes or the movement instead of a
        // protest.
        if (c.diasProtesto)
            t.DataProtesto = t.Vencimento.addDays(c.diasProtesto);
        const QList<QByteArray> lines = f.write();
        EXPECT_EQ(field(lines[1], 157, 4), c.at157);
        EXPECT_EQ(field(lines[1], 109, 2), c.movimento);
    }
}

TEST(FidcBradesco, ProtestDaysThatDoNotFitAreRefusedNotCut)
{
    Fixture f;
    TRyTitulo &t = f.title(QStringLiteral("5"), 100);
    // 99 is the largest day count two digits can hold; 120 below must raise an error, since
    // cutting it would put a different deadline in the file.
    t.DataProtesto = t.Vencimento.addDays(99);
    EXPECT_EQ(field(f.write()[1], 157, 4), QStringLiteral("0699"));

    Fixture g;
    TRyTitulo &u = g.title(QStringLiteral("6"), 100);
    u.DataProtesto = u.Vencimento.addDays(120);
    EXPECT_EQ(errorOf([&] { g.write(); }),
              QStringLiteral("Os 120 dias de protesto não cabem no campo Instrucoes (até 99 dias)."));
}

TEST(FidcBradesco, InstructionCodesThatDoNotFitAreRefusedNotCut)
{
    struct T {
        QString instrucao1, instrucao2;
        QString at157; // empty: refused
        QString erro;
    };
    // Length is judged after trimming, so " 44 " fits, while "0044" is refused although its
    // leading zeros add no value.
    const T cases[] = {
        {QStringLiteral("12"), QStringLiteral(" 44 "), QStringLiteral("1244"), QString()},
        {QStringLiteral("123"), QString(), QString(), QStringLiteral("A instrução \"123\" não cabe no campo Instrucoes (2 posições).")},
        {QStringLiteral("1"), QStringLiteral("0044"), QString(), QStringLiteral("A instrução \"0044\" não cabe no campo Instrucoes (2 posições).")},
    };
    for (const T &c : cases) {
        Fixture f;
        TRyTitulo &t = f.title(QStringLiteral("5"), 100);
        t.Instrucao1 = c.instrucao1;
        t.Instrucao2 = c.instrucao2;
        if (c.erro.isEmpty())
            EXPECT_EQ(field(f.write()[1], 157, 4), c.at157);
        else
            EXPECT_EQ(errorOf([&] { f.write(); }), c.erro);
    }
}

TEST(FidcBradesco, MessageRecordCarriesTheLinesAfterTheFirst)
{
    Fixture f;
    TRyTitulo &t = f.title(QStringLiteral("8"), 100);
    t.Mensagem = {QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")};
    const QList<QByteArray> lines = f.write();
    // Header, title, message record and trailer: the extra lines of Mensagem add one record, which
    // also takes a sequence number.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(field(lines[1], 335, 60), QStringLiteral("UM").leftJustified(60));
    const QByteArray &m = lines[2];
    EXPECT_EQ(m.at(0), '2');
    EXPECT_EQ(field(m, 2, 80), QStringLiteral("DOIS").leftJustified(80));
    EXPECT_EQ(field(m, 82, 80), QStringLiteral("TRES").leftJustified(80));
    // Two more message slots of 80 positions stay blank because the title has three lines, the
    // first of which went into the title record.
    EXPECT_EQ(field(m, 162, 160), QString(160, u' '));
    // Ties the message to its title: the same 16 positions as at 22 of the title record, then the
    // eleven-digit number and its check digit, 16 + 11 + 1 = 28.
    EXPECT_EQ(field(m, 367, 28), QStringLiteral("009012341234567600000000008") + f.b->Banco().BancoClass().DigitoNossoNumero(t));
    EXPECT_EQ(field(m, 395, 6), QStringLiteral("000003"));
    EXPECT_EQ(field(lines[3], 395, 6), QStringLiteral("000004"));
}

TEST(FidcBradesco, The444FileCarriesTheInvoiceKey)
{
    Fixture f;
    // The base constructor chose the 400 layout, so it is replaced before the file is generated.
    f.b->RyLayoutRemessa = TRyLayoutRemessa::Ry444;
    TRyTitulo &t = f.title(QStringLiteral("9"), 100);
    t.ChaveAcessoNFe = QStringLiteral("35240511222333000181550010000012341000012345");
    t.Mensagem = {QStringLiteral("um"), QStringLiteral("dois")};
    const QByteArray bytes = fileBytes(f.b->GerarRemessa(13));
    tarvo::testing::expectBytesMatchGolden(bytes, QStringLiteral(TARVO_TEST_DATA "/fidc_444.rem"));
    const QList<QByteArray> lines = records::splitRecordLines(bytes);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].size(), 444);
    // Header and trailer are widened with 44 blanks; the title record puts the 44-digit invoice
    // key in that space.
    EXPECT_EQ(lines[0].right(44), QByteArray(44, ' '));
    EXPECT_EQ(lines[1].size(), 444);
    EXPECT_EQ(lines[1].right(44), t.ChaveAcessoNFe.toLatin1());
    EXPECT_EQ(lines[2].size(), 400); // the message record keeps its 400 positions
    EXPECT_EQ(lines[3].size(), 444);
    EXPECT_EQ(lines[3].right(44), QByteArray(44, ' '));
}

TEST(FidcBradesco, ThePrintedBankIsTheCallersAndNeverZero)
{
    Fixture f;
    // The printed bank replaces 237 in both the header and the bar code, with 12 padded to 012.
    f.b->Banco().DefineBancoImpresso(12, 5, QStringLiteral("Banco Fundo"));
    TRyTitulo &t = f.title(QStringLiteral("3"), 15000);
    const QList<QByteArray> lines = f.write();
    EXPECT_EQ(field(lines[0], 77, 18), QStringLiteral("012BANCO FUNDO    "));
    const QString barras = f.b->Banco().CodigoBarras(t);
    ASSERT_EQ(barras.size(), 44);
    EXPECT_EQ(barras.left(4), QStringLiteral("0129"));
    // Offsets here are 0-based: the agency starts at 19, followed at 23 by the two-digit portfolio
    // and the eleven-digit number.
    EXPECT_EQ(barras.mid(19, 4), QStringLiteral("1234"));
    EXPECT_EQ(barras.mid(23, 13), QStringLiteral("09") + t.NossoNumero());

    Fixture g;
    g.b->Banco().DefineBancoImpresso(0, 0, QStringLiteral("Nenhum Nome Definido"));
    g.title(QStringLiteral("3"), 15000);
    EXPECT_EQ(errorOf([&] { g.b->GerarRemessa(1); }), QStringLiteral("Número do banco impresso no boleto inválido: 0"));
    // The refusal must leave the folder empty, so no partial remittance can be picked up.
    EXPECT_TRUE(QDir(g.dir.path()).entryList(QDir::Files).isEmpty());
}

namespace {

// Header of a 400 return. Dates are day, month and two-digit year: 120624 at 380 is read as the
// credit date 12 June 2024, and 00077 at 109 as file number 77. Passing another empresa makes the
// file belong to a different company.
QByteArray header400(const QByteArray &empresa = "00000000000004567890")
{
    return LineBuilder(400).at(1, "02RETORNO01COBRANCA").at(27, empresa).at(47, "FUNDO EXEMPLO")
        .at(77, "237").at(80, "BRADESCO").at(95, "110624").at(109, "00077").at(380, "120624").line;
}

// One title record. Amounts are in cents, so 0000000000120 at 267 is 1.20 of interest, and the
// zeros at 296 stand for no credit date. motivos holds up to five two-character reasons from 319;
// an empty one leaves those positions blank.
QByteArray detalhe400(const QByteArray &ocorrencia, const QByteArray &motivos, char protesto = ' ')
{
    LineBuilder l(400);
    l.at(1, "1").at(2, "02").at(4, "11222333000181").at(22, "009").at(26, "1234").at(30, "1234567")
        .at(37, "6").at(38, "SN0001").at(71, "00000000123").at(109, ocorrencia).at(111, "100624")
        .at(117, "NF0001").at(147, "100624").at(153, "0000000150000").at(254, "0000000150000")
        .at(267, "0000000000120").at(296, "000000").at(319, motivos);
    // Index 294 is position 295, since the array counts from 0 while at() counts from 1.
    l.line[294] = protesto;
    return l.line;
}

// joinReturn fills the trailer counts first, so callers can pass a bare trailer. The data is set
// before opening because QBuffer ignores setData once it is open.
void readInto(TRyBoleto &b, const QList<QByteArray> &lines)
{
    QBuffer buffer;
    buffer.setData(joinReturn(lines));
    buffer.open(QIODevice::ReadOnly);
    b.LerRetorno(&buffer);
}

} // namespace

TEST(FidcBradesco, Return400Reasons)
{
    Fixture f;
    // The same reason 00 means different things by occurrence: a payment in cash for 06, no reason
    // for 03. Occurrence 19 takes its reason from the letter at 295 instead, and a letter other
    // than A gets the D text. In 48AB000000 the trailing 00 pairs are not listed.
    readInto(*f.b, {header400(), detalhe400("06", "0000000000"), detalhe400("03", "0000000000"),
                    detalhe400("19", "          ", 'A'), detalhe400("19", "", 'X'),
                    detalhe400("24", "48AB000000"), LineBuilder(400).at(1, "9").line});
    EXPECT_EQ(f.b->NumeroArquivo, 77);
    EXPECT_EQ(f.b->DataCreditoLanc, QDate(2024, 6, 12));
    ASSERT_EQ(f.b->ListadeBoletos.Count(), 5);
    struct T {
        TRyTipoOcorrencia tipo;
        QStringList motivos, descricoes;
    };
    const T expected[] = {
        {oc::ocRetornoLiquidado, {QStringLiteral("00")}, {QStringLiteral("00-Titulo pago com dinheiro")}},
        {oc::ocRetornoRegistroRecusado, {QStringLiteral("00")}, {QStringLiteral("Sem Motivo")}},
        {oc::ocRetornoRecebimentoInstrucaoProtestar, {QStringLiteral("A")}, {QStringLiteral("A - Aceito")}},
        {oc::ocRetornoRecebimentoInstrucaoProtestar, {QStringLiteral("X")}, {QStringLiteral("D - Desprezado")}},
        {oc::ocRetornoEntradaRejeitadaCEPIrregular, {QStringLiteral("48"), QStringLiteral("AB")},
         {QStringLiteral("48-CEP invalido"), QStringLiteral("AB - Outros Motivos")}},
    };
    for (int i = 0; i < 5; ++i) {
        const TRyTitulo &t = f.b->ListadeBoletos[i];
        EXPECT_EQ(t.Ocorrencia.Tipo, expected[i].tipo) << i;
        EXPECT_EQ(t.MotivosRejeicao, expected[i].motivos) << i;
        EXPECT_EQ(t.DescricoesMotivoRejeicao, expected[i].descricoes) << i;
    }
    const TRyTitulo &pago = f.b->ListadeBoletos[0];
    EXPECT_EQ(pago.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromCents(120));
    EXPECT_FALSE(pago.DataCredito.isValid());
    EXPECT_EQ(f.b->Banco().DescricaoOcorrencia(pago.Ocorrencia.Tipo), QStringLiteral("06-Liquidação normal"));
    EXPECT_EQ(f.b->Banco().DescricaoOcorrencia(oc::ocRetornoCodigo38), QStringLiteral("02-Entrada Confirmada"));
}

TEST(FidcBradesco, Return400OfAnotherCompany)
{
    Fixture f;
    const QList<QByteArray> lines{header400("00000000000000000001"), detalhe400("02", "0000000000"), LineBuilder(400).at(1, "9").line};
    // The refusal must leave no title behind, as the same engine then reads the same lines with
    // LeCedenteRetorno on. In that mode the company code and name come from the header, the code
    // keeping its leading zeros.
    EXPECT_EQ(errorOf([&] { readInto(*f.b, lines); }), QStringLiteral("Código da Empresa do arquivo inválido"));
    EXPECT_EQ(f.b->ListadeBoletos.Count(), 0);
    f.b->LeCedenteRetorno = true;
    readInto(*f.b, lines);
    EXPECT_EQ(f.b->Cedente().CodigoCedente, QStringLiteral("00000000000000000001"));
    EXPECT_EQ(f.b->Cedente().Nome, QStringLiteral("FUNDO EXEMPLO"));
    EXPECT_EQ(f.b->ListadeBoletos.Count(), 1);
}

TEST(FidcBradesco, Return240ListsOnlyReasonsPresent)
{
    Fixture f;
    const QByteArray header = LineBuilder(240).at(1, "237").at(18, "2").at(19, "11222333000181")
        .at(73, "FUNDO EXEMPLO").at(143, "2").at(144, "11062024").at(158, "000005").line;
    // A U segment with no T before it; it must not create a title, so the count below stays at 1.
    const QByteArray uSemT = LineBuilder(240).at(1, "2370001").at(8, "3").at(14, "U").line;
    const QByteArray t = LineBuilder(240).at(1, "2370001").at(8, "3").at(14, "T").at(16, "03")
        .at(38, "00000000123").at(58, "9").at(74, "00000000").at(82, "000000000010000")
        .at(214, "08        ").line;
    // The occurrence date at 138 is zeros and reads as no date; the credit date follows at 146.
    const QByteArray u = LineBuilder(240).at(1, "2370001").at(8, "3").at(14, "U").at(78, "000000000010000")
        .at(138, "0000000012062024").line;
    // withTrailerCounts writes 5 records into the batch trailer, from batch header to batch
    // trailer, and 1 batch and 7 records into the file trailer.
    readInto(*f.b, {header, LineBuilder(240).at(1, "23700011").line, uSemT, t, u,
                    LineBuilder(240).at(1, "23700015").line, LineBuilder(240).at(1, "23799999").line});
    ASSERT_EQ(f.b->ListadeBoletos.Count(), 1);
    const TRyTitulo &r = f.b->ListadeBoletos[0];
    EXPECT_EQ(r.Ocorrencia.Tipo, oc::ocRetornoRegistroRecusado);
    EXPECT_EQ(r.MotivosRejeicao, QStringList{QStringLiteral("08")});
    EXPECT_EQ(r.DescricoesMotivoRejeicao, QStringList{QStringLiteral("08 - Outros Motivos")});
    // The T segment leaves the document number blank, and the title then takes its own bank number
    // there.
    EXPECT_EQ(r.NumeroDocumento, r.NossoNumero());
    EXPECT_FALSE(r.Vencimento.isValid());
    EXPECT_FALSE(r.DataOcorrencia.isValid());
    EXPECT_EQ(r.DataCredito, QDate(2024, 6, 12));
    EXPECT_EQ(r.ValorRecebido, Currency::fromCents(10000));
    EXPECT_EQ(f.b->NumeroArquivo, 5);
    // Reading a 240 return leaves the engine with a limit of 10, against 11 on a fresh one, so
    // this state outlasts the read.
    EXPECT_EQ(f.b->Banco().TamanhoMaximoNossoNum(), 10);
}

TEST(FidcBradesco, Return400IsReadStrictly)
{
    StrictReturn c;
    c.engine = [] {
        // Moves the engine out of a temporary Fixture, whose folder is removed at the end of this
        // statement. That suits an engine that just reads. LeCedenteRetorno makes the header's
        // name reach Cedente, where the name getter looks for it.
        auto b = std::move(Fixture().b);
        b->LeCedenteRetorno = true;
        return b;
    };
    c.lines = withTrailerCounts({header400(), detalhe400("06", "0000000000"), detalhe400("02", "0000000000"),
                                 LineBuilder(400).at(1, "9").line});
    // Line indexes count from 0, so 2 is the second title record, while the start positions count
    // from 1 as in field().
    c.detailLine = 2;
    c.nossoStart = 71;
    c.nossoWidth = 11;
    c.nameLine = 0;
    c.nameStart = 47;
    c.nameWidth = 30;
    c.name = [](TRyBoleto &b) { return b.Cedente().Nome; };
    expectStrictReturn(c);
}

TEST(FidcBradesco, Return240IsReadStrictly)
{
    const QByteArray header = LineBuilder(240).at(1, "237").at(18, "2").at(19, "11222333000181")
        .at(73, "FUNDO EXEMPLO").at(143, "2").at(144, "11062024").at(158, "000005").line;
    const QByteArray t = LineBuilder(240).at(1, "2370001").at(8, "3").at(14, "T").at(16, "06")
        .at(38, "00000000123").at(58, "9").at(74, "00000000").at(82, "000000000010000").line;
    const QByteArray u = LineBuilder(240).at(1, "2370001").at(8, "3").at(14, "U").at(78, "000000000010000")
        .at(138, "0000000012062024").line;
    StrictReturn c;
    c.engine = [] {
        auto b = std::move(Fixture().b);
        b->LeCedenteRetorno = true;
        return b;
    };
    // Six lines here, so the batch trailer gets 4 records and the file trailer 1 batch and 6
    // records.
    c.lines = withTrailerCounts({header, LineBuilder(240).at(1, "23700011").line, t, u,
                                 LineBuilder(240).at(1, "23700015").line, LineBuilder(240).at(1, "23799999").line});
    // Two closing records, for the batch and for the file. Index 2 below is the T segment, which
    // carries the bank number at 38.
    c.trailerLines = 2;
    c.detailLine = 2;
    c.nossoStart = 38;
    c.nossoWidth = 11;
    c.nameLine = 0;
    c.nameStart = 73;
    c.nameWidth = 30;
    c.name = [](TRyBoleto &b) { return b.Cedente().Nome; };
    expectStrictReturn(c);
}
