/*
 * Generates remittance files through a recording engine and checks the file, the batch handed to
 * the engine and what the database keeps afterwards. Each case builds its own fixture, adjusts
 * portfolio, options or instalments with SQL, runs the generation and then reads the last recorded
 * batch. A successful run writes one file, marks its instalments, stores the file's bytes in the
 * audit and moves the portfolio's sequence on by one; a refused run must leave all of that
 * untouched. The concurrency test runs only on PostgreSQL, with two real connections. File names
 * depend on the day, so the clock is fixed on the database.
 */
#include "collection/remessa_acbr.h"
#include "collection/remessa_escritural.h"

#include "collection/motor_boleto.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/scripted_messages.h"
#include "collection/tests/remessa_fixture.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::collection::BoletoLote;
using tarvo::collection::MotorBoletoGravador;
using tarvo::collection::MotorBoletoNaoInstalado;
using tarvo::receivables::testing::RemessaFixture;
using tarvo::testing::ScriptedMessages;

namespace {

// Pairs the remittance database with an engine that keeps a copy of each batch it is asked to
// write. The copies matter because the engine's working batch is emptied once the run ends. lote()
// needs at least one recorded batch, so call it only after a run that produced a file.
struct Fixture : RemessaFixture {
    MotorBoletoGravador motor{tarvo::collection::TipoMotorBoleto::ACBr};
    // Portfolio 009 of bank 237 is the default; passing fewer branches narrows the instalments
    // requested.
    ResultadoRemessaEscritural gera(QList<int> filiais = {1, 2})
    {
        return GerarRemessaMotor(db, motor, pedido("237", "009", std::move(filiais)));
    }
    // The batch the engine was asked to write.
    const BoletoLote &lote() const { return motor.remessas.back(); }
    // The pack portfolio and its instalments moved to another bank and layout type.
    void mudaBanco(const QString &banco, const QString &tipo)
    {
        // The bank code ties these four tables together, so they move as one. If one were left
        // behind, a request for the new bank would miss its layout type, portfolio, instalments or
        // options. Each update looks for '237', so this works once per fixture.
        db.exec(u"UPDATE CB_ACBR_TIPO_COBRANCA SET COD_BAN = ?, TIPO_COBRANCA = ? WHERE"
                " COD_BAN = '237'"_s,
                {banco, tipo});
        db.exec(u"UPDATE CB_CARCOB SET COD_BAN = ? WHERE COD_BAN = '237'"_s, {banco});
        db.exec(u"UPDATE CR_PARCELAS SET BANCOB = ? WHERE BANCOB = '237'"_s, {banco});
        db.exec(u"UPDATE CB_CONFIG_ADIC SET COD_BAN = ? WHERE COD_BAN = '237'"_s, {banco});
    }
};

} // namespace

TEST(RemessaAcbr, BradescoNamesSkipTheDaysFilesAndTheRunIsOneUnit)
{
    Fixture f;
    const QString dia = u"2812"_s; // the server's day (the fixture's clock)
    // An empty file already holds the day's first name, CB28121A.REM, so the run must pick
    // CB28122A.REM rather than overwrite it.
    QFile primeiro(QDir(f.pasta.path()).filePath(u"CB"_s + dia + u"1A.REM"_s));
    ASSERT_TRUE(primeiro.open(QIODevice::WriteOnly));
    primeiro.close();
    ScriptedMessages boxes;
    const ResultadoRemessaEscritural r = f.gera();
    EXPECT_EQ(boxes.texts(), QStringList{u"Arquivo de remessa gerado com sucesso!"_s});
    ASSERT_TRUE(r.gerado());
    EXPECT_EQ(QFileInfo(r.arquivo).fileName(), u"CB"_s + dia + u"2A.REM"_s);
    EXPECT_EQ(QFileInfo(r.arquivo).absolutePath(), QFileInfo(f.pasta.path()).absoluteFilePath());
    EXPECT_EQ(f.arquivos(),
              (QStringList{u"CB"_s + dia + u"1A.REM"_s, u"CB"_s + dia + u"2A.REM"_s}));
    const QByteArray bytes = RemessaFixture::bytes(r.arquivo);
    // The sequence before the run is the file's number.
    EXPECT_TRUE(bytes.startsWith("REMESSA 7\r\n")) << bytes.constData();
    // The file carries 7, the stored sequence, and the run leaves 8 for the next one.
    EXPECT_EQ(f.seqRemessa("237", "009"), 8);
    EXPECT_EQ(f.remetidas(503) + f.remetidas(506), 2);
    // The audit keeps exactly the bytes on disk, so a file can be compared with what was
    // generated.
    EXPECT_EQ(
        f.db.scalar(u"SELECT ARQUIVO FROM CB_AUDIT_REMRET WHERE TIPO = 'REM'"_s).toByteArray(),
        bytes);
    // Bank and assignor of the batch, the type chosen by the pack's names.
    const BoletoLote &l = f.lote();
    EXPECT_EQ(l.Banco.Numero, 237);
    EXPECT_EQ(l.Banco.Digito, 2);
    EXPECT_EQ(l.Cedente.AgenciaDigito, u"5"_s);
    EXPECT_EQ(l.Cedente.CodigoTransmissao, u"123400001234567"_s);
    EXPECT_EQ(l.Cedente.UF, u"SP"_s);
    ASSERT_EQ(l.ListadeBoletos.size(), 2u);
    EXPECT_EQ(l.ListadeBoletos[0].NossoNumero, u"503"_s);
    EXPECT_EQ(l.ListadeBoletos[0].SeuNumero, u"12/1"_s);
    EXPECT_EQ(l.ListadeBoletos[0].Sacado.Pessoa, collection::BoletoPessoa::RypJuridica);
    // The fine's date is the due date itself, 11 January 2027.
    EXPECT_EQ(l.ListadeBoletos[0].DataMulta, QDate(2027, 1, 11));
    // The working batch must hold no titles after the run, or they would be carried into the next
    // remittance.
    EXPECT_TRUE(f.motor.Lote().ListadeBoletos.empty());
}

TEST(RemessaAcbr, AnEngineNotInstalledRefusesBeforeAnythingIsWritten)
{
    Fixture f;
    // This engine stands for a workstation without the component, so the run has to stop before
    // its first write.
    MotorBoletoNaoInstalado ausente(tarvo::collection::TipoMotorBoleto::ACBr);
    ScriptedMessages boxes;
    EXPECT_FALSE(GerarRemessaMotor(f.db, ausente, f.pedido("237", "009")).gerado());
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Componente de boleto ACBr não está instalado nesta estação."_s});
    EXPECT_TRUE(f.arquivos().isEmpty());
    EXPECT_EQ(f.remetidas(503) + f.remetidas(506), 0);
    // The number is not used up by a refusal: the next successful file still carries 7.
    EXPECT_EQ(f.seqRemessa("237", "009"), 7);
    EXPECT_EQ(f.auditorias(), 0);
}

TEST(RemessaAcbr, MessageAndInstalmentEntriesShapeEveryTitle)
{
    // One option entry and its expected effect on each title. parcela is expected in both Parcela
    // and TotalParcelas, with 0 meaning not sent; a filled erro means the run must fail with that
    // message.
    struct Caso {
        const char *why;
        QString entrada;
        bool padrao;
        QStringList mensagem;
        int parcela;
        QString erro;
    };
    // The number after "Msg=" selects the behaviour: 1 sends no line, 2 sends the text that
    // follows. Either one turns the standard message off. With nothing after the equals sign the
    // empty text fails as an integer, and that stops the whole run.
    const QList<Caso> casos = {
        {"without entries, the standard lines", QString(), true, {}, 0, {}},
        {"Msg=1: no line", u"Msg=1"_s, false, {}, 0, {}},
        {"Msg=2: the text",
         u"Msg=2 NAO RECEBER APOS O VENCIMENTO"_s,
         false,
         {u"NAO RECEBER APOS O VENCIMENTO"_s},
         0,
         {}},
        {"EnviarNumParcela", u"EnviarNumParcela"_s, true, {}, 1, {}},
        {"Msg= alone",
         u"Msg="_s,
         false,
         {},
         0,
         u"Erro ao gerar arquivo de remessa. Msg Org: '' não é um valor inteiro válido."_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.why);
        Fixture f;
        // An empty entry inserts no option row at all, which is how the default behaviour is
        // reached.
        if (!c.entrada.isEmpty())
            f.opcao("237", "009", c.entrada);
        ScriptedMessages boxes;
        const ResultadoRemessaEscritural r = f.gera();
        // A failed run is checked for leaving no file and no remitted instalment. The loop then
        // moves on, because the batch checks below need a run that reached the engine.
        if (!c.erro.isEmpty()) {
            EXPECT_EQ(boxes.texts(), QStringList{c.erro});
            EXPECT_TRUE(f.arquivos().isEmpty());
            EXPECT_EQ(f.remetidas(503), 0);
            continue;
        }
        ASSERT_TRUE(r.gerado()) << boxes.texts().join(u" | "_s).toStdString();
        for (const collection::BoletoTitulo &t : f.lote().ListadeBoletos) {
            EXPECT_EQ(t.ImprimirMensagemPadrao, c.padrao);
            EXPECT_EQ(t.Mensagem, c.mensagem);
            EXPECT_EQ(t.Parcela, c.parcela);
            EXPECT_EQ(t.TotalParcelas, c.parcela);
        }
    }
}

TEST(RemessaAcbr, BanksRulesOfThePackRoad)
{
    const QString dia = u"2812"_s; // the server's day (the fixture's clock)
    struct Caso {
        const char *banco, *tipo;
        QString arquivo;   // the file's name in the folder
        QString carteira;  // of the first title
        QString mora;      // CodigoMora
        QString geracao;   // CodigoGeracao
        double abatimento; // ValorAbatimento
    };
    // The layout type decides as well as the bank: 237 with cobSafraBradesco keeps REMESSA.txt and
    // uses portfolio 2, while the same bank in the first test gets a CB name.
    const Caso casos[] = {
        // Sicredi names its own file (the writer's rule), after an earlier name in the engine.
        {"748", "cobSicred", u"REMESSA7.REM"_s, u"101"_s, {}, u"2"_s, 0},
        {"707", "cobDaycoval", u"1HI"_s + dia + u"1.TXT"_s, u"101"_s, {}, {}, 0},
        // Safra over Bradesco keeps the path edit's name and a portfolio by the kind.
        {"237", "cobSafraBradesco", u"REMESSA.txt"_s, u"2"_s, {}, {}, 0},
        {"756", "cobBancoob", u"REMESSA.txt"_s, u"101"_s, u"1"_s, {}, 0},
        // Banco Safra reads the fine (2 %) from the rebate: due 11/01/27, "0200", "000".
        {"422", "cobBancoSafra", u"REMESSA.txt"_s, u"101"_s, {}, {}, 1101270200000.0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        Fixture f;
        f.mudaBanco(QString::fromLatin1(c.banco), QString::fromLatin1(c.tipo));
        // A name left from an earlier run is planted in the engine, so each case also shows that
        // it is not reused.
        f.motor.Lote().NomeArqRemessa = u"ANTERIOR.REM"_s;
        ScriptedMessages boxes;
        const ResultadoRemessaEscritural r =
            GerarRemessaMotor(f.db, f.motor, f.pedido(c.banco, "009"));
        ASSERT_TRUE(r.gerado()) << boxes.texts().join(u" | "_s).toStdString();
        // The folder must hold this one file and nothing under the planted name.
        EXPECT_EQ(f.arquivos(), QStringList{c.arquivo});
        EXPECT_EQ(QFileInfo(r.arquivo).fileName(), c.arquivo);
        const collection::BoletoTitulo &t = f.lote().ListadeBoletos.at(0);
        EXPECT_EQ(t.Carteira, c.carteira);
        EXPECT_EQ(t.CodigoMora, c.mora);
        EXPECT_EQ(t.CodigoGeracao, c.geracao);
        // The packed value has 13 digits, which a double holds exactly, so no digit is lost to
        // rounding.
        EXPECT_DOUBLE_EQ(t.ValorAbatimento, c.abatimento);
    }
}

TEST(RemessaAcbr, DiscountOnlyWithItsEntryFromTheOrderOrTheContract)
{
    // pedido is stored on the instalment, while valor and data are what the title must carry. An
    // invalid QDate means no discount date.
    struct Caso {
        const char *why;
        QString entrada;
        double pedido; // the instalment's share of the order discount
        double valor;
        QDate data;
        QString contrato = {}; // the customer's contract instruction kind; empty: no contract
    };
    // The entry is what allows a discount; without it even an order discount of 5 is dropped. The
    // suffix ".2" adds two days to the due date, 11 January plus 2 giving 13 January. An order
    // discount wins over the contract, so 5 is sent and not 4.20. A contract counts on its own
    // with kind 1 and not with kind 2.
    const QList<Caso> casos = {
        {"no entry, no discount", QString(), 5, 0, QDate()},
        {"the entry without any discount", u"DataLimiteDesconto.2"_s, 0, 0, QDate()},
        {"the order's discount, days after the due date", u"DataLimiteDesconto.2"_s, 5, 5,
         QDate(2027, 1, 13)},
        {"on the due date", u"DataLimiteDesconto"_s, 5, 5, QDate(2027, 1, 11)},
        // Without an order discount the customer's contract gives 2 % of 210,00.
        {"the contract's discount", u"DataLimiteDesconto"_s, 0, 4.20, QDate(2027, 1, 11),
         u"1"_s},
        {"the order's discount before the contract's", u"DataLimiteDesconto"_s, 5, 5,
         QDate(2027, 1, 11), u"0"_s},
        {"a contract with another instruction", u"DataLimiteDesconto"_s, 0, 0, QDate(), u"2"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.why);
        Fixture f;
        if (!c.entrada.isEmpty())
            f.opcao("237", "009", c.entrada);
        // The contract is matched by the customer's full CNPJ, and its validity, from January 2026
        // to December 2027, covers both the fixture's day and the due date.
        if (!c.contrato.isEmpty())
            f.db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ,"
                      " CNPJ_COMPLETO, PERC_DESCONTO, DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA,"
                      " TIPO_INSTRUCAO_DESCONTO) VALUES (1, 1, 'C', '11444777000161', 2, ?, ?, ?)"_s,
                      {QDate(2026, 1, 1), QDate(2027, 12, 31), c.contrato});
        // Written in every case, zero included, so the result never depends on what the fixture
        // stored.
        f.db.exec(u"UPDATE CR_PARCELAS SET VR_DESC_ORIG_PEDIDO = ? WHERE BOLID = 503"_s,
                  {c.pedido});
        ScriptedMessages boxes;
        ASSERT_TRUE(f.gera().gerado()) << boxes.texts().join(u" | "_s).toStdString();
        const collection::BoletoTitulo &t = f.lote().ListadeBoletos.at(0);
        // Only instalment 503 was given a discount, so the checks below mean something only if it
        // is the first title.
        ASSERT_EQ(t.NossoNumero, u"503"_s);
        EXPECT_DOUBLE_EQ(t.ValorDesconto, c.valor);
        EXPECT_EQ(t.DataDesconto, c.data);
    }
}

TEST(RemessaAcbr, TheInvoiceSwitchFillsTheTitlesInvoiceWhenThereIsOne)
{
    Fixture f;
    // The switch applies to the whole portfolio, yet just one of the two titles has an invoice to
    // find.
    f.db.exec(u"UPDATE CB_CARCOB SET PARAM_BOL_NF = 'S' WHERE COD_BAN = '237'"_s);
    // Title 12 has its NF-e; title 15 none.
    f.db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, DT_EMISSAO, VR_NF,"
              " NFE_CHAVEACESSO) VALUES (1, 1, 1, 12, '1', ?, 210, ?)"_s,
              {QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
               u"35261211222333000181550010000000121000000120"_s});
    ScriptedMessages boxes;
    ASSERT_TRUE(f.gera().gerado()) << boxes.texts().join(u" | "_s).toStdString();
    // A title without an invoice still goes out; the lookup must not drop it.
    ASSERT_EQ(f.lote().ListadeBoletos.size(), 2u);
    const collection::BoletoTitulo &com = f.lote().ListadeBoletos.at(0);
    EXPECT_EQ(com.ChaveAcessoNFe, u"35261211222333000181550010000000121000000120"_s);
    EXPECT_EQ(com.NumeroNF, u"12"_s);
    EXPECT_DOUBLE_EQ(com.ValorNF, 210);
    EXPECT_EQ(com.DataEmissaoNF, QDate(2026, 12, 1));
    // This title comes after the one with an invoice, so values carried over from the previous
    // title would show up here.
    const collection::BoletoTitulo &sem = f.lote().ListadeBoletos.at(1);
    EXPECT_TRUE(sem.ChaveAcessoNFe.isEmpty());
    EXPECT_TRUE(sem.NumeroNF.isEmpty());
    EXPECT_DOUBLE_EQ(sem.ValorNF, 0);
    EXPECT_FALSE(sem.DataEmissaoNF.isValid());
}

TEST(RemessaAcbr, CaixaAssignorCodesChooseTheLayoutVersions)
{
    struct Caso {
        const char *cedente;
        int arquivo, lote;
    };
    // Other lengths keep what the engine had.
    const Caso casos[] = {{"123456", 101, 60}, {"1234567", 107, 67}, {"12345", 5, 9}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cedente);
        Fixture f;
        // This must run before the bank is moved, since it finds the portfolio by '237' and would
        // match nothing afterwards.
        f.db.exec(u"UPDATE CB_CARCOB SET COD_CEDENTE = ? WHERE COD_BAN = '237'"_s,
                  {QString::fromLatin1(c.cedente)});
        f.mudaBanco(u"104"_s, u"cobCaixaEconomica"_s);
        // Values unlike those of either rule, so "kept" can be told apart from "set".
        f.motor.Lote().Banco.LayoutVersaoArquivo = 5;
        f.motor.Lote().Banco.LayoutVersaoLote = 9;
        ScriptedMessages boxes;
        ASSERT_TRUE(GerarRemessaMotor(f.db, f.motor, f.pedido("104", "009")).gerado())
            << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(f.lote().Banco.Numero, 104);
        EXPECT_EQ(f.lote().Banco.LayoutVersaoArquivo, c.arquivo);
        EXPECT_EQ(f.lote().Banco.LayoutVersaoLote, c.lote);
        // Any other bank is named as the path edit says.
        EXPECT_EQ(QFileInfo(f.lote().NomeArqRemessa).fileName(), u"REMESSA.txt"_s);
    }
}

TEST(RemessaAcbr, TwoConnectionsRemittingOnePortfolioShareNoInstalmentNorSequence)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    // Each thread opens its own connection from these settings, because a Qt SQL connection may be
    // used only by the thread that created it.
    const db::ConnectionSettings settings = f.t.settings();
    // With a folder for each station, neither can overwrite the other's file, so a duplicate
    // instalment or number stays visible.
    QTemporaryDir pastas[2];
    std::atomic<int> falhas{0};
    std::latch largada(2);
    // Sized up front so that each thread assigns only its own element and no lock is needed.
    std::vector<QString> arquivos(2);
    // One workstation remits branch 1, the other both branches, at once.
    const auto estacao = [&](int i, QList<int> filiais) {
        std::unique_ptr<db::Database> db;
        // An exception leaving a thread would end the program, so failures are counted and checked
        // after the joins. A failed open must still go on to the latch, or the other station would
        // wait there for good.
        try {
            db = db::Database::open(settings, u"estacao"_s);
        } catch (...) {
            ++falhas;
        }
        // Both start remitting together.
        largada.arrive_and_wait();
        // Only after the latch may a station without a connection give up.
        if (!db)
            return;
        try {
            MotorBoletoGravador motor(tarvo::collection::TipoMotorBoleto::ACBr);
            PedidoRemessaEscritural p = f.pedido("237", "009", std::move(filiais));
            p.caminho = pastas[i].path() + u"\\REMESSA.txt"_s;
            arquivos[size_t(i)] = GerarRemessaMotor(*db, motor, p).arquivo;
        } catch (...) {
            ++falhas;
        }
    };
    // The requests overlap on branch 1. If the second station takes everything first, the first
    // finds nothing left and writes no file, so one or two files are both correct outcomes.
    std::thread a(estacao, 0, QList<int>{1});
    std::thread b(estacao, 1, QList<int>{1, 2});
    a.join();
    b.join();
    ASSERT_EQ(falhas.load(), 0);
    QStringList numeros;
    QStringList titulos;
    int escritos = 0;
    for (const QString &arquivo : arquivos) {
        // An empty name means that station had nothing to remit, which is not a failure.
        if (arquivo.isEmpty())
            continue;
        ++escritos;
        // The recorder's file starts with a line holding the sequence, followed by a line for each
        // title whose text before the semicolon is its number.
        QList<QByteArray> linhas = RemessaFixture::bytes(arquivo).split('\n');
        numeros << QString::fromLatin1(linhas.takeFirst().trimmed());
        for (const QByteArray &l : linhas)
            if (!l.trimmed().isEmpty())
                titulos << QString::fromLatin1(l.left(l.indexOf(';')));
    }
    ASSERT_GE(escritos, 1);
    titulos.sort();
    // Compared without removing duplicates, so an instalment sent by both stations would appear
    // twice and fail.
    EXPECT_EQ(titulos, (QStringList{u"503"_s, u"506"_s}));
    // If two files shared a sequence, removing duplicates would leave fewer numbers than files.
    numeros.removeDuplicates();
    EXPECT_EQ(numeros.size(), escritos);
    // Each written file takes one number from 7 on, so one file leaves 8 and two leave 9.
    EXPECT_EQ(f.seqRemessa("237", "009"), 7 + escritos);
    EXPECT_EQ(f.auditorias(), escritos);
    EXPECT_EQ(f.remetidas(503) + f.remetidas(506), 2);
}

// The day in the names of the pack road's files is the server's, whatever zone the workstation
// runs in or whatever day its own clock shows.
TEST(RemessaAcbr, TheFilesDayIsTheServersWhateverTheMachinesZone)
{
    // Twenty minutes apart on either side of midnight, so a shift by the machine's zone in either
    // direction would change the day of at least one of them.
    const QDateTime relogios[] = {QDateTime(QDate(2026, 12, 28), QTime(23, 50)),
                                  QDateTime(QDate(2026, 12, 29), QTime(0, 10))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        // A new fixture starts with an empty folder, so the day's first name, ending in 1A, is
        // free on each pass.
        Fixture f;
        // This clock is the server's, so the expected names are CB28121A.REM for the first time
        // and CB29121A.REM for the second.
        f.db.setFixedClock(agora);
        ScriptedMessages boxes;
        const ResultadoRemessaEscritural r = f.gera();
        ASSERT_TRUE(r.gerado());
        EXPECT_EQ(QFileInfo(r.arquivo).fileName(),
                  u"CB"_s + agora.date().toString(u"ddMM"_s) + u"1A.REM"_s);
    });
}
