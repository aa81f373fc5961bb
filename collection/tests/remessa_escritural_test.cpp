/*
 * Runs the generation of bank remittance files against a small database and folder of its own and
 * checks everything a run leaves behind. The path under test reads the unsent instalments, groups
 * them by boleto into an engine's batch, writes the file, then marks the instalments, raises the
 * portfolio's sequence and stores an audit copy, with a rollback if a step fails. Most tests drive
 * the own engine through `gera`; others use a recording engine, or call the run's steps by hand in
 * the order they need. The counts and sequences expected rest on the rows the shared fixture
 * inserts, so a change there shifts the numbers here.
 */
#include "collection/remessa_escritural.h"

#include "collection/engine/ry_boleto.h"
#include "collection/motor_boleto.h"
#include "collection/motor_ry_boleto.h"
#include "collection/remessa_acbr.h"
#include "collection/tdm_cobranca.h"
#include "collection/tests/retorno_santander_400.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "collection/geracao_remessa.h"
#include "framework/records/record_reader.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/scripted_messages.h"
#include "collection/carteira_escritural.h"
#include "collection/tests/remessa_fixture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <thread>
#include <utility>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::collection::engine::TRyBoleto;
using tarvo::receivables::testing::RemessaFixture;
using tarvo::testing::ScriptedMessages;

namespace {

// Compared as part of the whole list of messages, so a second box beside this one fails a test as
// surely as a wrong text.
const QString msgSucesso = u"Arquivo de remessa gerado com sucesso!"_s;

// Joins the database, the folder and the own engine in one object, so a test can look into the
// engine's batch once the run is over. Tests that bring another engine take RemessaFixture alone.
struct Fixture : RemessaFixture {
    collection::MotorRyBoleto motor;
    // Each call uses the same `motor`, so two calls in one test also show that the engine carries
    // nothing over from one run to the next.
    ResultadoRemessaEscritural gera(const char *banco, const char *car, QList<int> filiais = {1, 2})
    {
        return GerarRemessaMotor(db, motor, pedido(banco, car, std::move(filiais)));
    }
};

} // namespace

TEST(RemessaEscritural, TwoSantanderTitlesMakeTheFileTheMarksTheSequenceAndOneAuditRow)
{
    Fixture f;
    // Stands before the run because the run is never handed it: it gathers the messages shown
    // while it is in scope.
    ScriptedMessages boxes;
    const ResultadoRemessaEscritural r = f.gera("033", "101");
    EXPECT_EQ(boxes.texts(), QStringList{msgSucesso});
    ASSERT_TRUE(r.gerado());
    // Boleto 501 comes on two consecutive rows: one title.
    EXPECT_EQ(r.titulos, 2);
    EXPECT_EQ(r.arquivo, QDir(f.pasta.path()).filePath(u"REMESSA.TXT"_s));
    // Only the file under its final name: the temporary folder is gone.
    EXPECT_EQ(f.arquivos(), QStringList{u"REMESSA.TXT"_s});
    const QByteArray bytes = RemessaFixture::bytes(r.arquivo);
    tarvo::testing::expectBytesMatchGolden(
        bytes, QStringLiteral(TARVO_TEST_DATA "/remessa_santander_400.rem"));
    const QList<QByteArray> linhas = records::splitRecordLines(bytes);
    ASSERT_GE(linhas.size(), 3);
    // The payer is the title's own customer of the company (a legal person), not the first
    // customer of any company with that CNPJ.
    EXPECT_EQ(linhas.at(1).mid(218, 2), "02");

    // From 7 to 8: one step for the file, however many titles it holds.
    EXPECT_EQ(f.seqRemessa("033", "101"), 8);
    // `remetidas` counts marked instalments of a boleto, not boletos: two for 501 and one for 502,
    // three marks for the two titles reported above.
    EXPECT_EQ(f.remetidas(501), 2);
    EXPECT_EQ(f.remetidas(502), 1);
    EXPECT_EQ(db::toDate(f.db.scalar(u"SELECT MAX(DT_GER_ARQ_REM) FROM CR_PARCELAS"_s)),
              QDate(2026, 12, 28));
    // The other portfolios' instalments stay.
    EXPECT_EQ(f.remetidas(505), 0);
    QSqlQuery a = f.db.exec(u"SELECT COD_EMP, COD_DIV, COD_USR, DIR, QTD_BOL, TIPO, ARQUIVO"
                            " FROM CB_AUDIT_REMRET"_s);
    // The query must step to its row before a value can be read. The indexes below follow the
    // order of the SELECT, so a column added in its middle shifts them.
    ASSERT_TRUE(a.next());
    EXPECT_EQ(a.value(1).toInt(), 1);
    EXPECT_EQ(a.value(2).toInt(), 9);
    EXPECT_EQ(a.value(3).toString(), r.arquivo);
    EXPECT_EQ(a.value(4).toInt(), 2);
    EXPECT_EQ(a.value(5).toString(), u"REM"_s);
    // The audit row keeps the file's content itself, so it must equal what was read back from the
    // disk, byte for byte.
    EXPECT_EQ(a.value(6).toByteArray(), bytes);
    // No second row: the run is audited once, not once per title or branch.
    EXPECT_FALSE(a.next());
    // The batch must be emptied after the run; titles left in it would be there when the same
    // engine starts the next one.
    EXPECT_TRUE(f.motor.Lote().ListadeBoletos.empty());

    // Nothing is left to remit: the second run stops before any file.
    boxes.clear();
    EXPECT_EQ(f.gera("033", "101").parada, ResultadoRemessaEscritural::Parada::SemTitulos);
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há títulos para geração do arquivo de remessa."_s});
    // Still 8: a run that stops for lack of titles uses up no number.
    EXPECT_EQ(f.seqRemessa("033", "101"), 8);
}

// With the portfolio's option to take the accents out, the audit copy is the file as it was
// left, not the bytes the engine wrote.
TEST(RemessaEscritural, TheAuditCopyIsTheFileAfterItsAccentsAreTakenOut)
{
    Fixture f;
    // The option is a row tied to company, bank and portfolio, and it has to be there before the
    // run starts.
    f.db.exec(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG) VALUES"
              " (1, '033', '101', 'RetiraAcentosArqRemessa')"_s);
    ScriptedMessages boxes;
    const ResultadoRemessaEscritural r = f.gera("033", "101");
    ASSERT_TRUE(r.gerado()) << boxes.texts().join(u'|').toStdString();
    const QByteArray bytes = RemessaFixture::bytes(r.arquivo);
    // Both checks are needed: a file without this instruction would also lack the accented word.
    // The file holds one byte per character, and 0xD3 is the capital O with an acute accent; the S
    // after it is no hexadecimal digit, so the escape ends where it should.
    EXPECT_TRUE(bytes.contains("APOS O VENCIMENTO"));
    EXPECT_FALSE(bytes.contains("AP\xd3S"));
    EXPECT_EQ(
        f.db.scalar(u"SELECT ARQUIVO FROM CB_AUDIT_REMRET WHERE TIPO = 'REM'"_s).toByteArray(),
        bytes);
}

// With the audit table dropped, the run fails at a late step, when there is already work to undo.
// Marks and sequence come back with the rollback, but the file is outside the database and has to
// be removed by the run itself.
TEST(RemessaEscritural, AFailureAfterTheFileLeavesNoFileNoMarkAndTheSequence)
{
    Fixture f;
    // The audit row cannot be written.
    f.db.exec(u"DROP TABLE CB_AUDIT_REMRET"_s);
    ScriptedMessages boxes;
    const ResultadoRemessaEscritural r = f.gera("033", "101");
    EXPECT_FALSE(r.gerado());
    ASSERT_EQ(boxes.count(), 1);
    // Only the start is compared: what follows is the database driver's own text for the missing
    // table.
    EXPECT_TRUE(boxes.last().text.startsWith(u"Erro ao gerar arquivo de remessa Ry. Msg Org: "_s))
        << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(f.arquivos().isEmpty()) << f.arquivos().join(u", "_s).toStdString();
    EXPECT_EQ(f.remetidas(501), 0);
    EXPECT_EQ(f.remetidas(502), 0);
    // 7 is the value the fixture starts with; the successful run on the same portfolio leaves 8.
    EXPECT_EQ(f.seqRemessa("033", "101"), 7);
    EXPECT_TRUE(f.motor.Lote().ListadeBoletos.empty());
}

TEST(RemessaEscritural, RunsThatStopBeforeTheFileWriteNothing)
{
    // `entrada` has three meanings: empty leaves the portfolio as it is, a lone dash takes the
    // folder off the requested path, and other text is added as an option of the portfolio.
    struct Caso {
        const char *why;
        QString entrada;
        QList<int> filiais;
        QString mensagem;
    };
    // In FaixaInicialNossoNumero the prefix stands before the point: X9.8 fails with a message
    // naming X9. A prefix that is a number can still be refused, by two different checks: 9.3 and
    // 999.5 each bring their own message.
    const QList<Caso> casos = {
        {"the boleto number does not fit the digits",
         u"FaixaInicialNossoNumero=9.3"_s,
         {1, 2},
         u"Número do boleto a ser gerado é maior que o permitido para a carteira. Entre em "
         "contato com o suporte técnico."_s},
        {"the prefix does not fit",
         u"FaixaInicialNossoNumero=999.5"_s,
         {1, 2},
         u"Prefixo a ser adicionado ao número do boleto, excede a quantidade de caracteres "
         "máximos permitidos. Entre em contato com o suporte técnico."_s},
        {"a prefix that is no number",
         u"FaixaInicialNossoNumero=X9.8"_s,
         {1, 2},
         u"Erro ao gerar arquivo de remessa Ry. Msg Org: 'X9' não é um valor inteiro válido."_s},
        {"a path without a folder", u"-"_s, {1, 2},
         u"Erro ao gerar arquivo de remessa Ry. Msg Org: Diretório inválido:\nREMESSA.txt"_s},
        {"no branch", QString(), {}, u"Por favor, selecione ao menos uma filial!"_s},
        {"branches of two CNPJs",
         QString(),
         {1, 3},
         u"Geração do arquivo remessa não permitida.\nCNPJ referente as filiais selecionadas "
         "estão divergentes.\nPara geração do arquivo remessa, obrigatório a seleção de filiais "
         "com o mesmo CNPJ."_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.why);
        // A new database and folder for each case, so one case's option does not reach the next
        // and the sequence starts at 7 again.
        Fixture f;
        PedidoRemessaEscritural p = f.pedido("033", "101", c.filiais);
        // The request is a copy held by the test, so its path can still be changed here. The
        // option, by contrast, goes into the database the run will read.
        if (c.entrada == u"-"_s)
            p.caminho = u"REMESSA.txt"_s;
        else if (!c.entrada.isEmpty())
            f.opcao("033", "101", c.entrada);
        ScriptedMessages boxes;
        // Every message comes after the rollback: a clerk reading it keeps no portfolio locked.
        struct ForaDaTransacao final : MessagePresenter {
            // Sits in front of the recording presenter: notes whether a transaction is open at the
            // moment a message is shown, then passes the message on so that its text is still
            // gathered and answered.
            db::Database &db;
            MessagePresenter &seguinte;
            QList<bool> emTransacao;
            ForaDaTransacao(db::Database &d, MessagePresenter &s) : db(d), seguinte(s) {}
            MessageButton present(const MessageRequest &r) override
            {
                emTransacao << db.inTransaction();
                return seguinte.present(r);
            }
        } fora(f.db, boxes);
        // Installed after `boxes`, which would otherwise get the messages directly and leave the
        // list of transaction states empty.
        installMessagePresenter(&fora);
        EXPECT_FALSE(GerarRemessaMotor(f.db, f.motor, p).gerado());
        // `fora` is declared last and so destroyed first; without this step the installed pointer
        // would outlive the object it points to.
        installMessagePresenter(&boxes);
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        // A list of exactly one false says two things: a single message was shown, and no
        // transaction was open then.
        EXPECT_EQ(fora.emTransacao, QList<bool>{false});
        EXPECT_TRUE(f.arquivos().isEmpty());
        // Counts cannot be negative, so a sum of zero means zero for both boletos.
        EXPECT_EQ(f.remetidas(501) + f.remetidas(502), 0);
        EXPECT_EQ(f.seqRemessa("033", "101"), 7);
        EXPECT_EQ(f.auditorias(), 0);
        EXPECT_TRUE(f.motor.Lote().ListadeBoletos.empty());
    }
}

TEST(RemessaEscritural, DaycovalNamesTheDaysFilesAndAZeroSequenceStaysZero)
{
    Fixture f;
    // The day's first file is already in the folder.
    QFile primeiro(QDir(f.pasta.path()).filePath(u"JXY28121.TXT"_s));
    // An empty file is enough, as the name in the folder is what makes the run move on to the next
    // number.
    ASSERT_TRUE(primeiro.open(QIODevice::WriteOnly));
    primeiro.close();
    ScriptedMessages boxes;
    const ResultadoRemessaEscritural r = f.gera("707", "112");
    ASSERT_TRUE(r.gerado()) << boxes.texts().join(u" | "_s).toStdString();
    // 28 December gives 2812 and the last digit counts the day's files: with 28121 taken, the run
    // writes 28122.
    EXPECT_EQ(QFileInfo(r.arquivo).fileName(), u"JXY28122.TXT"_s);
    // Other portfolios go up by one with each file. Here the stored sequence is zero and must
    // still be zero after a successful run.
    EXPECT_EQ(f.seqRemessa("707", "112"), 0);
    EXPECT_EQ(f.remetidas(504), 1);
    // Daycoval's file carries the portfolio's bank, set after the layout type.
    const QList<QByteArray> linhas = records::splitRecordLines(RemessaFixture::bytes(r.arquivo));
    ASSERT_FALSE(linhas.isEmpty());
    // Three characters from offset 76, which are columns 77 to 79 of the header record.
    EXPECT_EQ(linhas.first().mid(76, 3), "707");
}

// Two portfolios of the same bank, run one after the other on one engine. Should the first run's
// layout stick to the engine, the second file would not have lines of 240 characters.
TEST(RemessaEscritural, EachRunTakesItsPortfoliosLayoutAfresh)
{
    Fixture f;
    ScriptedMessages boxes;
    ASSERT_TRUE(f.gera("033", "101").gerado());
    const ResultadoRemessaEscritural r = f.gera("033", "102");
    ASSERT_TRUE(r.gerado()) << boxes.texts().join(u" | "_s).toStdString();
    const QList<QByteArray> linhas = records::splitRecordLines(RemessaFixture::bytes(r.arquivo));
    // Without this check an empty file would pass, since the loop below would have no line to
    // test.
    ASSERT_FALSE(linhas.isEmpty());
    for (const QByteArray &l : linhas)
        EXPECT_EQ(l.size(), 240);
    EXPECT_EQ(f.seqRemessa("033", "102"), 4);
}

// A FIDC-on-Bradesco portfolio: the batch carries the printed bank of its entries and the 444
// layout into the engine, which refuses a file without a printed bank.
TEST(RemessaEscritural, AFidcPortfolioWritesTheCnab444WithThePrintedBankOfItsEntries)
{
    // Both cases share the same portfolio and title and differ only in the two options naming the
    // printed bank, so the refusal can come from nothing else.
    struct Caso {
        const char *why;
        QStringList entradas;
        QString recusa; // empty: the file is written
    };
    const QList<Caso> casos = {
        {"with the printed bank",
         {u"AddBancoBo=012-5"_s, u"AddNomeBancoBo=BANCO FUNDO"_s},
         QString()},
        {"without it",
         {},
         u"Erro ao gerar arquivo de remessa Ry. Msg Org: Número do banco impresso no boleto "
         "inválido: 0"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.why);
        Fixture f;
        f.db.exec(u"INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN, TIPO_COBRANCA,"
                  " DIG_BANCO) VALUES (4, 1, '237', 'cobFidcBradesco', 2)"_s);
        // The 4 is the COD_TIPO inserted just above, which makes this a FIDC portfolio; the
        // closing 3 is its starting sequence, expected to stay on a refusal and to become 4 on
        // success.
        f.carteira("237", "444", "Ry", 4, "CNAB444", 3);
        // Has to follow the creation of the portfolio: before it there would be no row to update.
        f.db.exec(u"UPDATE CB_CARCOB SET CONTACORRENTE = '1234567', COD_CEDENTE = '4567890',"
                  " CARTEIRA = '09' WHERE COD_CAR = '444'"_s);
        // The arguments run branch, title, instalment, boleto, bank, portfolio and amount: title
        // 17 of branch 1, first instalment, on boleto 508.
        f.parcela(1, 17, 1, 508, "237", "444", 150.75);
        for (const QString &e : c.entradas)
            f.opcao("237", "444", e);
        ScriptedMessages boxes;
        const ResultadoRemessaEscritural r = f.gera("237", "444");
        if (!c.recusa.isEmpty()) {
            EXPECT_FALSE(r.gerado());
            EXPECT_EQ(boxes.texts(), QStringList{c.recusa});
            EXPECT_TRUE(f.arquivos().isEmpty());
            EXPECT_EQ(f.remetidas(508), 0);
            EXPECT_EQ(f.seqRemessa("237", "444"), 3);
            // A refused run has no file to open, so the checks on its records are skipped.
            continue;
        }
        ASSERT_TRUE(r.gerado()) << boxes.texts().join(u" | "_s).toStdString();
        const QList<QByteArray> linhas =
            records::splitRecordLines(RemessaFixture::bytes(r.arquivo));
        ASSERT_GE(linhas.size(), 3);
        EXPECT_EQ(linhas.first().size(), 444);
        EXPECT_EQ(linhas.at(1).size(), 444);
        // 18 characters: the bank's three digits, 012 out of 012-5 without the check digit, then
        // the name in 15 places, the 11 letters of BANCO FUNDO and four blanks.
        EXPECT_EQ(linhas.first().mid(76, 18), "012BANCO FUNDO    ");
        // The engine's standard lines, composed from the title's protest date.
        EXPECT_TRUE(linhas.at(1).mid(334, 60).startsWith("PROTESTAR EM 5 DIAS CORRIDOS"))
            << linhas.at(1).mid(334, 60).constData();
        EXPECT_EQ(f.remetidas(508), 1);
        EXPECT_EQ(f.seqRemessa("237", "444"), 4);
    }
}

TEST(RemessaEscritural, InvoiceSwitchWithoutAnInvoiceLeavesItsFieldsEmpty)
{
    Fixture f;
    // Filters by bank alone, so it turns the switch on for the bank's other portfolios too; only
    // 101 is run here.
    f.db.exec(u"UPDATE CB_CARCOB SET PARAM_BOL_NF = 'S' WHERE COD_BAN = '033'"_s);
    ScriptedMessages boxes;
    const ResultadoRemessaEscritural r = f.gera("033", "101");
    ASSERT_TRUE(r.gerado()) << boxes.texts().join(u" | "_s).toStdString();
    // The same file as without the switch.
    tarvo::testing::expectBytesMatchGolden(
        RemessaFixture::bytes(r.arquivo),
        QStringLiteral(TARVO_TEST_DATA "/remessa_santander_400.rem"));
}

// Hundreds of titles 1000… of one instalment each on the portfolio, boleto 10000 + title, after
// the fixture's own boletos.
void muitosTitulos(RemessaFixture &f, const char *banco, const char *car, int quantos)
{
    // Even titles go to branch 1 and odd ones to branch 2, with amounts from 10.00 to 16.00. Title
    // 1000 is on branch 1, boleto 11000, for 16.00; title 1001 is on branch 2, boleto 11001, for
    // 10.00. A run must ask for both branches to take them all.
    for (int t = 1000; t < 1000 + quantos; ++t)
        f.parcela(1 + t % 2, t, 1, 10000 + t, banco, car, 10.0 + t % 7);
}

// Counts marked instalments over the whole portfolio in company 1, whatever their boleto or date,
// where `remetidas` looks at a single boleto.
int remetidasDaCarteira(RemessaFixture &f, const char *banco, const char *car)
{
    return f.db
        .scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND BANCOB = ? AND"
                " CARCOB = ? AND DT_GER_ARQ_REM IS NOT NULL"_s,
                {QString::fromLatin1(banco), QString::fromLatin1(car)})
        .toInt();
}

TEST(RemessaEscritural, HundredsOfTitlesMarkEachOfTheirInstalmentsAndNoOther)
{
    Fixture f;
    muitosTitulos(f, "033", "101", 430);
    // Title 10's third instalment is on another portfolio: its key differs only by the
    // instalment.
    f.parcela(1, 10, 3, 520, "237", "009", 15.00);
    ScriptedMessages boxes;
    const ResultadoRemessaEscritural r = f.gera("033", "101");
    ASSERT_TRUE(r.gerado()) << boxes.texts().join(u" | "_s).toStdString();
    // 430 new titles and the fixture's two make 432. The marks come to 433, because boleto 501
    // covers two instalments.
    EXPECT_EQ(r.titulos, 432);
    EXPECT_EQ(remetidasDaCarteira(f, "033", "101"), 433);
    EXPECT_EQ(remetidasDaCarteira(f, "237", "009"), 0);
    EXPECT_EQ(f.remetidas(520), 0);
    EXPECT_EQ(f.remetidas(505) + f.remetidas(504), 0);
    int detalhes = 0;
    // Detail records are the lines beginning with 1. There must be one per title, so 432 and not
    // 433: the second instalment of 501 adds a mark but no record.
    for (const QByteArray &linha : records::splitRecordLines(RemessaFixture::bytes(r.arquivo)))
        detalhes += linha.startsWith('1') ? 1 : 0;
    EXPECT_EQ(detalhes, 432);
    EXPECT_EQ(f.seqRemessa("033", "101"), 8);
}

TEST(RemessaEscritural, AnInstalmentMarkedMeanwhileStopsTheRunNamingIt)
{
    // Rows in boleto order: titles 12 and 15, then 1000 to 1429.
    struct Caso {
        const char *why;
        int titulo;
    };
    // The offending row is placed at the start, in the middle and at the end, so that a check that
    // skips an edge or blames a neighbouring row is caught.
    const Caso casos[] = {
        {"the first row", 12},
        {"a row amid the others", 1250},
        {"the last row", 1429},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.why);
        RemessaFixture f;
        muitosTitulos(f, "237", "009", 430);
        // A recording engine of the pack's type stands in for the real one, as this test is about
        // the marks and not about the layout.
        collection::MotorBoletoGravador motor(collection::TipoMotorBoleto::ACBr);
        OpcoesRemessa opcoes = OpcoesRemessaACBr();
        // Another run's mark, after this one read the instalments.
        opcoes.aposArquivo = [&c](CorridaRemessa &run) {
            // Runs after the file is made and before the marks, on the run's own connection and so
            // inside its transaction. That is why no mark at all is expected at the end: the
            // rollback takes this one away too.
            run.db().exec(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = ? WHERE TITULO = ?"_s,
                          {QDateTime(QDate(2026, 12, 27), QTime(0, 0)), c.titulo});
        };
        ScriptedMessages boxes;
        const ResultadoRemessaEscritural r =
            RodaRemessa(f.db, motor, f.pedido("237", "009"), opcoes);
        EXPECT_FALSE(r.gerado());
        // The message names title and instalment, not the boleto: for title 1250 it reads 1250/1.
        EXPECT_EQ(boxes.texts(),
                  QStringList{u"Erro ao gerar arquivo de remessa. Msg Org: A parcela %1/1 já consta"
                              " em outro arquivo de remessa."_s.arg(c.titulo)});
        EXPECT_FALSE(f.db.inTransaction());
        EXPECT_TRUE(f.arquivos().isEmpty()) << f.arquivos().join(u", "_s).toStdString();
        EXPECT_EQ(remetidasDaCarteira(f, "237", "009"), 0);
        EXPECT_EQ(f.seqRemessa("237", "009"), 7);
        EXPECT_EQ(f.auditorias(), 0);
    }
}

TEST(RemessaEscritural, TheBanksReturnOfTheRemittanceReadsBackItsTitles)
{
    Fixture f;
    ScriptedMessages boxes;
    const ResultadoRemessaEscritural r = f.gera("033", "101");
    ASSERT_TRUE(r.gerado());
    // The titles are taken from the bytes of the remittance, not from the database, so what the
    // reader finds at the end has truly been through the file.
    QList<collection::testing::TituloRetornoSantander> titulos =
        collection::testing::TitulosDaRemessaSantander400(RemessaFixture::bytes(r.arquivo));
    ASSERT_EQ(titulos.size(), 2);
    // Taken by reference so that the changes stay in the list: each title is paid in full, and
    // credited, on 12 January 2027.
    for (auto &t : titulos) {
        t.dataOcorrencia = t.dataCredito = QDate(2027, 1, 12);
        t.valorRecebido = t.valorDocumento;
    }
    QByteArray retorno = collection::testing::RetornoSantander400(
        {u"DISTRIBUIDORA EXEMPLO LTDA"_s, u"11222333000181"_s, u"1234"_s, u"130012345"_s, u"6"_s},
        QDate(2027, 1, 12), titulos);
    const auto carteira = CarregaCarteiraFilial(f.db, 1, u"033"_s, u"101"_s, 1);
    ASSERT_TRUE(carteira);
    TRyBoleto leitor;
    ConfigurarRyBoleto(leitor, *carteira, u"SP"_s, f.pasta.path() + u"\\RETORNO.RET"_s);
    // The buffer reads straight from `retorno` without a copy of its own, so the array must stay
    // alive and unchanged until the reading is done.
    QBuffer buffer(&retorno);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    leitor.LerRetorno(&buffer);
    ASSERT_EQ(leitor.ListadeBoletos.Count(), 2);
    // The field comes back padded with blanks, hence the trim. Boleto 501 returns as 10/1 although
    // it covers two instalments of title 10.
    EXPECT_EQ(leitor.ListadeBoletos[0].SeuNumero.trimmed(), u"10/1"_s);
    EXPECT_EQ(leitor.ListadeBoletos[1].SeuNumero.trimmed(), u"11/1"_s);
    EXPECT_TRUE(collection::engine::EhLiquidacao(leitor.ListadeBoletos[0].Ocorrencia.Tipo));
    // Amounts are compared in cents, as whole numbers: 30000 is the 300.00 of boleto 501 and 12345
    // the 123.45 of boleto 502.
    EXPECT_EQ(leitor.ListadeBoletos[0].ValorRecebido.cents(), 30000);
    EXPECT_EQ(leitor.ListadeBoletos[1].ValorRecebido.cents(), 12345);
    EXPECT_EQ(leitor.ListadeBoletos[1].Vencimento, QDate(2027, 1, 11));
}

TEST(RemessaEscritural, TheRemittanceRowsTakeABoundListOfBranchesInBoletoOrder)
{
    Fixture f;
    struct Caso {
        QString filiais;
        QStringList boletos; // BOLID/instalment of each row, in order
        QString erro;
    };
    // Leading zeros are accepted, so 001 is branch 1. An empty list is no error and yields no
    // rows, while text that is more than a list of numbers is refused with an exception.
    const QList<Caso> casos = {
        {u"(001,002)"_s, {u"501/1"_s, u"501/2"_s, u"502/1"_s}, {}},
        {u"(002)"_s, {u"502/1"_s}, {}},
        {u"()"_s, {}, {}},
        {u"(1) OR 1=1"_s, {}, u"Parâmetro de lista inválido: (1) OR 1=1"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.filiais.toStdString());
        try {
            const db::RowSet rows =
                SP_ERP_PREPARAGERARQREMESSA(f.db, 1, c.filiais, u"033"_s, u"101"_s);
            // Reached only if the call did not throw, so a case that expects an error fails here.
            // In the opposite case, an unexpected error fails below against an empty text.
            EXPECT_TRUE(c.erro.isEmpty());
            QStringList boletos;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                boletos << u"%1/%2"_s.arg(rows.value(i, u"BOLID"_s).toInt())
                               .arg(rows.value(i, u"NUMPARCELA"_s).toInt());
                EXPECT_EQ(rows.value(i, u"PESSOA_FJ"_s).toString(), u"J"_s);
                // The boleto's own number: one per boleto, whatever the instalment.
                EXPECT_EQ(rows.value(i, u"SEUNUMERO"_s).toString(),
                          rows.value(i, u"BOLID"_s).toInt() == 501 ? u"10/1"_s : u"11/1"_s);
            }
            // Comparing whole lists checks the order and the number of rows as well as their
            // content.
            EXPECT_EQ(boletos, c.boletos);
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), c.erro);
        }
    }
}

TEST(RemessaEscritural, TheTitlesAndBoletosNumberedBetweenTheRunsOwnStayOutOfItsRows)
{
    // Titles 12 to 15 and boletos 503 to 506 of other portfolios lie between 033/101's own,
    // and so do a type DP and another branch under the numbers of its titles 10 and 11, for
    // another customer.
    Fixture f;
    // Boleto 507 comes after the other portfolios' 503 to 506, so the portfolio's own numbers now
    // lie on both sides of them.
    f.parcela(1, 16, 1, 507, "033", "101", 60.00);
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, CNPJ, ENDERECO,"
              " NUMERO, BAIRRO, CIDADE, UF, CEP) VALUES (1, 6, 'F', 'OUTRO TITULAR',"
              " '52998224725', '', '', '', 10, 'SP', '')"_s);
    // Same numbers as the portfolio's titles, but title 10 with another type and title 11 on
    // branch 1 instead of 2. A join that left out type or branch would bring in OUTRO TITULAR, the
    // date of 1 November, or extra rows.
    f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA)"
              " VALUES (1, 1, 10, 'DP', '1', 6, '2026-11-01 00:00:00'),"
              " (1, 1, 11, 'NF', '1', 6, '2026-11-01 00:00:00')"_s);
    const db::RowSet rows = SP_ERP_PREPARAGERARQREMESSA(f.db, 1, u"(1,2)"_s, u"033"_s, u"101"_s);
    QStringList linhas;
    for (qsizetype i = 0; i < rows.size(); ++i)
        linhas << u"%1/%2 %3 %4 %5 %6"_s.arg(rows.value(i, u"BOLID"_s).toInt())
                      .arg(rows.value(i, u"NUMPARCELA"_s).toInt())
                      .arg(rows.value(i, u"SEUNUMERO"_s).toString(),
                           rows.value(i, u"NOMESACADO"_s).toString(),
                           db::toDate(rows.value(i, u"DATADOCUMENTO"_s)).toString(Qt::ISODate))
                      .arg(rows.value(i, u"VALORDOCUMENTO"_s).toDouble(), 0, 'f', 2);
    // Both rows of 501 carry 300.00: the amount is the boleto's total, repeated on each
    // instalment, and must not be added up over the rows.
    EXPECT_EQ(linhas, (QStringList{u"501/1 10/1 MERCADO SAO JOAO LTDA 2026-12-01 300.00"_s,
                                   u"501/2 10/1 MERCADO SAO JOAO LTDA 2026-12-01 300.00"_s,
                                   u"502/1 11/1 MERCADO SAO JOAO LTDA 2026-12-01 123.45"_s,
                                   u"507/1 16/1 MERCADO SAO JOAO LTDA 2026-12-01 60.00"_s}));
}

TEST(RemessaEscritural, TheOneRunTakesEachPortfoliosRoadFromItsEngine)
{
    Fixture f;
    collection::TdmCobranca dm(f.db);
    auto gravador =
        std::make_unique<collection::MotorBoletoGravador>(collection::TipoMotorBoleto::ACBr);
    // Taken before the pointer is moved away. Moving a unique_ptr leaves the object where it is,
    // so the reference holds for as long as `dm` keeps the engine.
    collection::MotorBoletoGravador &pacote = *gravador;
    dm.InstalaMotores(nullptr, std::move(gravador), nullptr);
    ScriptedMessages boxes;
    // The own engine's road writes the bank's layout, byte for byte.
    const ResultadoRemessaEscritural ry =
        GerarRemessaEscritural(f.db, dm, f.pedido("033", "101", {1, 2}));
    ASSERT_TRUE(ry.gerado());
    tarvo::testing::expectBytesMatchGolden(
        RemessaFixture::bytes(ry.arquivo),
        QStringLiteral(TARVO_TEST_DATA "/remessa_santander_400.rem"));
    // The recorder was not touched: the first portfolio did not pass through the pack's engine.
    EXPECT_TRUE(pacote.remessas.empty());
    // The pack's portfolio goes to the module's pack engine.
    const ResultadoRemessaEscritural acbr =
        GerarRemessaEscritural(f.db, dm, f.pedido("237", "009", {1, 2}));
    ASSERT_TRUE(acbr.gerado());
    ASSERT_EQ(pacote.remessas.size(), 1u);
    EXPECT_FALSE(pacote.remessas.front().ListadeBoletos.empty());
    // Checked before the third run, whose own message would otherwise be in the list.
    EXPECT_EQ(boxes.texts(), (QStringList{msgSucesso, msgSucesso}));
    // Without branches the run stops at its check, whatever the engine.
    const ResultadoRemessaEscritural nenhuma =
        GerarRemessaEscritural(f.db, dm, f.pedido("237", "009", {}));
    EXPECT_EQ(nenhuma.parada, ResultadoRemessaEscritural::Parada::Filiais);
}

// A row's dates read the same whether they come as ISO text (SQLite), as dates or timestamps
// (PostgreSQL) or as anything else, and its columns by name, through the run's positions or
// without them.
TEST(RemessaEscritural, ARowReadsItsDatesAndColumnsAsTheDatabaseLayerDoes)
{
    // Among the texts are a leap day that exists and one that does not, a month 13, a year zero, a
    // one-digit month and other separators. The last two values are null, one without a type and
    // one typed as a string.
    const QList<QVariant> valores = {
        u"2026-12-01 00:00:00"_s, u"2026-12-01"_s, u"2027-01-31T10:30:00"_s, u"2028-02-29"_s,
        u"2027-02-29"_s, u"2026-13-01"_s, u"0000-01-01"_s, u"2026-1-01"_s, u"2026/12/01"_s,
        u"20261201"_s, u""_s, QDate(2026, 12, 1), QDateTime(QDate(2026, 12, 2), QTime(23, 59)),
        QVariant(), QVariant(QMetaType(QMetaType::QString)),
    };
    db::RowSet rows;
    rows.columns = {u"DATAVENCIMENTO"_s, u"SERIE"_s};
    for (const QVariant &v : valores)
        rows.rows << QVariantList{v, u" 1 "_s};
    // Shared by all the rows, so the positions found on the first are used again on the next ones.
    ColunasRemessa colunas;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(rows.rows[r].first().toString().toStdString());
        // The expected date comes from `db::toDate` itself: the test asks for the same answer as
        // the general reading, including for malformed text, and fixes no result of its own. Null
        // is set apart and must give an invalid date.
        const QDate esperada =
            rows.rows[r].first().isNull() ? QDate() : db::toDate(rows.rows[r].first());
        const LinhaRemessa semPosicoes{&rows, r};
        const LinhaRemessa comPosicoes{&rows, r, &colunas};
        EXPECT_EQ(semPosicoes.d("DATAVENCIMENTO"), esperada);
        EXPECT_EQ(comPosicoes.d("DATAVENCIMENTO"), esperada);
        // Stored with a blank on each side, so this also shows that `s` trims.
        EXPECT_EQ(comPosicoes.s("SERIE"), u"1"_s);
    }
    // A row past the end reads null; a column the set lacks fails loudly, also once its
    // neighbours' positions are known.
    EXPECT_TRUE((LinhaRemessa{&rows, rows.size(), &colunas}.v("SERIE").isNull()));
    try {
        (void)LinhaRemessa{&rows, 0, &colunas}.v("DT_EMISSAO");
        // Without this line the test would pass when the missing column is read without an error.
        ADD_FAILURE() << "a missing column was read";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Campo 'DT_EMISSAO' não encontrado."_s);
    }
}

// The own engine's titles are filled straight from the rows: the same run's batch, as the road
// fills it for another engine, carried into the own engine writes the same file byte for byte,
// whatever the portfolio's set-up.
TEST(RemessaEscritural, TitlesFilledStraightWriteWhatTheRunsBatchWrites)
{
    struct Caso {
        const char *why;
        const char *banco, *car;
        QStringList entradas;
        QString sql; // run on the company before the remittance
    };
    const QList<Caso> casos = {
        {"Santander 400", "033", "101", {}, QString()},
        {"a discount, interest days, a nosso-número range and the invoice switch",
         "033",
         "101",
         {u"DataLimiteDesconto.3"_s, u"AddDataJurosMora.2"_s, u"FaixaInicialNossoNumero=90.6"_s},
         u"UPDATE CR_PARCELAS SET VR_DESC_ORIG_PEDIDO = 5 WHERE BOLID = 501"_s},
        {"Sofisa", "033", "101", {u"Sofisa"_s, u"FaixaInicialNossoNumero=90.6"_s}, QString()},
        {"no place of payment or species, acceptance",
         "033",
         "101",
         {},
         u"UPDATE CB_CARCOB SET TEXTOINSTCAIXA = NULL, TIPODOCCOB = NULL, ACEITE = 'S',"
         " PARAM_BOL_NF = 'S' WHERE COD_CAR = '101'"_s},
        {"FEBRABAN 240", "033", "102", {}, QString()},
        {"Daycoval 400", "707", "112", {}, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.why);
        // Applied to both databases in the same way, so a difference between the two files can
        // only come from how the titles were filled.
        const auto prepara = [&c](RemessaFixture &f) {
            for (const QString &e : c.entradas)
                f.opcao(c.banco, c.car, e);
            if (!c.sql.isEmpty())
                f.db.exec(c.sql);
        };
        Fixture direto;
        RemessaFixture pelaLista;
        prepara(direto);
        prepara(pelaLista);
        ScriptedMessages boxes;
        // Read before the run, which may raise it: the file composed by hand below has to carry
        // the number the run started from.
        const int seq = pelaLista.seqRemessa(c.banco, c.car);
        // Reports the own engine's type but only keeps the batches it is given, which makes the
        // run fill a complete list of titles that can be copied afterwards.
        collection::MotorBoletoGravador gravador(collection::TipoMotorBoleto::Ry);
        ASSERT_TRUE(
            GerarRemessaMotor(pelaLista.db, gravador, pelaLista.pedido(c.banco, c.car)).gerado());
        ASSERT_EQ(gravador.remessas.size(), 1u);
        const ResultadoRemessaEscritural r = direto.gera(c.banco, c.car);
        ASSERT_TRUE(r.gerado()) << boxes.texts().join(u'|').toStdString();

        collection::MotorRyBoleto proprio;
        proprio.Lote() = gravador.remessas.front();
        QTemporaryDir pasta;
        // Must follow the copy, which brings along the folder of the recorded run; set earlier, it
        // would be overwritten.
        proprio.Lote().DirArqRemessa = pasta.path();
        const QByteArray esperado = RemessaFixture::bytes(proprio.GerarRemessa(seq));
        // Keeps the comparison below from passing on two empty files.
        EXPECT_GE(records::splitRecordLines(esperado).size(), 3);
        EXPECT_EQ(RemessaFixture::bytes(r.arquivo), esperado);
        EXPECT_EQ(r.titulos, int(gravador.remessas.front().ListadeBoletos.size()));
        EXPECT_TRUE(direto.motor.Lote().ListadeBoletos.empty());
    }
}

// The file's records composed on a thread of its own while the instalments are marked, the file
// written on the run's thread: composed, written and marked, the run commits the file's bytes
// as its audit copy; a failure of either leaves the transaction to its rollback, and when both
// fail the records' failure is the one thrown, as when the file came before the marks.
TEST(RemessaEscritural, TheRecordsComposedBesideTheMarksFailFirst)
{
    struct Caso {
        const char *why;
        bool montaFalha, marcaFalha;
        QString erro; // empty: committed
    };
    // The failing mark is title 11's, so with both failures on, the expected text tells which of
    // the two was thrown.
    const QList<Caso> casos = {
        {"both succeed", false, false, QString()},
        {"the records fail", true, false, u"registros recusados"_s},
        {"a mark fails", false, true, u"A parcela 11/1 já consta em outro arquivo de remessa."_s},
        {"both fail", true, true, u"registros recusados"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.why);
        RemessaFixture f;
        ScriptedMessages boxes;
        CorridaRemessa corrida(f.db, f.pedido("033", "101"));
        ResultadoRemessaEscritural r;
        // The steps are called by hand in the order the run needs: the branches are checked, the
        // run is opened, and only then are there rows to turn into titles.
        ASSERT_TRUE(corrida.confereFiliais(r));
        ASSERT_TRUE(corrida.abre(r));
        for (qsizetype i = 0; i < corrida.linhas().size(); ++i)
            corrida.novoTitulo(corrida.linha(i), corrida.linha(i).s("BOLID"));
        // Has to come after the run has read its rows; marked earlier, title 11 would not be among
        // them and no conflict would arise.
        if (c.marcaFalha)
            f.db.exec(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = ? WHERE TITULO = 11"_s,
                      {QDateTime(QDate(2026, 12, 27), QTime(0, 0))});
        const QString pasta = corrida.pastaTemporaria();
        const std::thread::id principal = std::this_thread::get_id();
        // A default thread id matches no running thread, so an unchanged value later proves that
        // the step never ran.
        std::thread::id montou, gravou;
        // Works in two stages: the body composes the records on the other thread and hands back a
        // function, which then writes the file on the run's thread. If the body throws, there is
        // no function left to call.
        const auto monta = [&]() -> OpcoesRemessa::GravaArquivo {
            montou = std::this_thread::get_id();
            if (c.montaFalha)
                throw Error(u"registros recusados"_s);
            return [&]() -> std::pair<QString, QByteArray> {
                gravou = std::this_thread::get_id();
                const QString caminho = QDir(pasta).filePath(u"REMESSA.TXT"_s);
                QFile arquivo(caminho);
                // LINHA with its carriage return and line feed is 7 bytes, so a short write counts
                // as a failure too.
                if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write("LINHA\r\n") != 7)
                    throw Error(u"sem arquivo"_s);
                return {caminho, "LINHA\r\n"};
            };
        };
        QString erro, final;
        try {
            final = corrida.concluiAoLado(monta);
        } catch (const Error &e) {
            erro = e.message();
            // After an exception the transaction is still the caller's to end; this step does so,
            // and the checks below rely on it.
            corrida.abandona();
        }
        EXPECT_EQ(erro, c.erro);
        // Holds for the failing cases too, because the id is noted before the throw.
        EXPECT_NE(montou, principal);
        EXPECT_FALSE(f.db.inTransaction());
        if (c.erro.isEmpty()) {
            EXPECT_EQ(gravou, principal);
            EXPECT_EQ(RemessaFixture::bytes(final), "LINHA\r\n");
            EXPECT_EQ(f.db.scalar(u"SELECT ARQUIVO FROM CB_AUDIT_REMRET"_s).toByteArray(),
                      "LINHA\r\n");
            EXPECT_EQ(f.remetidas(501) + f.remetidas(502), 3);
            EXPECT_EQ(f.seqRemessa("033", "101"), 8);
        } else {
            // The file was not written in any failing case, not even where the records were
            // composed without trouble and only a mark failed.
            EXPECT_EQ(gravou, std::thread::id());
            EXPECT_EQ(f.auditorias(), 0);
            EXPECT_EQ(f.remetidas(501), 0);
            EXPECT_EQ(f.seqRemessa("033", "101"), 7);
            EXPECT_TRUE(f.arquivos().isEmpty()) << f.arquivos().join(u", "_s).toStdString();
        }
    }
}
