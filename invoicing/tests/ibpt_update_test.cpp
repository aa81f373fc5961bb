#include "invoicing/tdm_atualizacao_ibptax.h"

#include "framework/core/cp1252.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "ibpt_test_support.h"
#include "invoicing/ibpt_routines.h"
#include "invoicing/invoicing_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::PackageServer;
using tarvo::invoicing::testing::ZipBytes;
using tarvo::testing::TestDatabase;

namespace {

const QByteArray header = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;"
                          "municipal;vigenciainicio;vigenciafim;chave;versao;fonte\r\n";

// São Paulo's file in Windows-1252, Rio's in UTF-8, as both are found in the packages.
QByteArray saoPaulo()
{
    return header +
           toCp1252(u"01012100;;0;Cavalos reprodutores de raça pura;4.20;6.20;18.00;0.00;"
                    "20/11/2024;31/01/2025;0A1B2C;24.2.A;IBPT\r\n"
                    "01012900;01;0;Outros cavalos;4.20;6.20;18.00;0.00;20/11/2024;31/01/2025;"
                    "0A1B2C;24.2.A;IBPT\r\n"
                    "0101;;2;Serviços de informática;13.45;15.45;0.00;2.00;20/11/2024;"
                    "31/01/2025;0A1B2C;24.2.A;IBPT\r\n"_s);
}

QByteArray rio()
{
    return header + u"22030000;;0;Cervejas de malte;7.83;10.53;20.00;0.00;20/11/2024;31/01/2025;"
                    "9Z8Y;24.2.A;IBPT\r\n"_s.toUtf8();
}

QByteArray package()
{
    return ZipBytes({{u"TabelaIBPTaxRJ24.2.A.csv"_s, rio()},
                     {u"TabelaIBPTaxSP24.2.A.csv"_s, saoPaulo()},
                     {u"leiame.txt"_s, "tabelas do IBPT"}});
}

struct Fixture {
    // TDIVISAO as the branch register declares it, without the rest of the shared schema.
    TestDatabase t{{registerInvoicingSchema},
                   u"CREATE TABLE TDIVISAO (COD_EMP INTEGER NOT NULL, COD_DIV INTEGER NOT NULL, "
                   "UF VARCHAR(2), PRIMARY KEY (COD_EMP, COD_DIV))"_s};
    PackageServer server;
    std::unique_ptr<TdmAtualizacaoIBPTAX> dm;
    QList<TStatusAtualizacaoIBPTAX> notified;
    int finished = 0;

    Fixture()
    {
        db::Database &d = t.db();
        // A branch in São Paulo (of another company: any company's branch counts); none in Rio.
        d.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, UF) VALUES (2, 1, 'SP')"_s);
        setUrl(server.url());
        server.script(200, package());
        dm = makeModule();
    }

    std::unique_ptr<TdmAtualizacaoIBPTAX> makeModule()
    {
        TdmAtualizacaoIBPTAXOptions options;
        options.openConnection = [this] { return t.openAnother(u"IBPTAX"_s); };
        options.company = 1;
        options.userNickname = u"ZE"_s;
        options.station = u"CAIXA01"_s;
        auto module = std::make_unique<TdmAtualizacaoIBPTAX>(std::move(options));
        module->OnStatusChanged = [this](const TStatusAtualizacaoIBPTAX &s) { notified.append(s); };
        module->OnFinished = [this](const TStatusAtualizacaoIBPTAX &) { ++finished; };
        return module;
    }

    void setUrl(const QString &url)
    {
        t.db().exec(u"DELETE FROM NF_IBPTAX_DOWNLOAD_ATUALIZACOES"_s);
        t.db().exec(u"INSERT INTO NF_IBPTAX_DOWNLOAD_ATUALIZACOES (COD_EMP, URL_DOWNLOAD) "
                    "VALUES (1, ?)"_s,
                    {url});
    }

    QStringList controlStatuses()
    {
        QStringList out;
        QSqlQuery q = t.db().exec(
            u"SELECT STATUS FROM NF_IBPTAX_REGISTRA_ATUALIZACAO ORDER BY ID_CONTROLE"_s);
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    }

    int count(const QString &table)
    {
        return t.db().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }

    QString finalMessage() { return dm->Status().mensagem; }
};

} // namespace

TEST(IbptUpdate, LoadsOnlyTheStatesWithABranchAndClosesTheRunAsFinished)
{
    Fixture f;
    f.dm->Executa();

    const TStatusAtualizacaoIBPTAX status = f.dm->Status();
    EXPECT_EQ(status.mensagem, u"IBPTAX atualizado com sucesso!"_s);
    EXPECT_EQ(status.indiceImagem, 3);
    EXPECT_EQ(status.fase, 3);
    EXPECT_EQ(status.estadoExecucao, 1);
    EXPECT_EQ(status.progressoPosicao, 100);
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(f.server.requests(), 1);

    EXPECT_EQ(f.t.db()
                  .scalar(u"SELECT COUNT(*) FROM NF_IBPTAX WHERE UF = 'SP' AND COD_EMP = 1"_s)
                  .toInt(),
              3);
    EXPECT_EQ(f.count(u"NF_IBPTAX"_s), 3); // Rio has no branch: read, not loaded
    EXPECT_EQ(f.count(u"NF_IBPTAX_CARGA"_s), 0);

    QSqlQuery q = f.t.db().exec(
        u"SELECT EX, TABELA, DESCRICAO, ALIQ_NAC, ALIQ_IMP, ALIQ_ESTADUAL, ALIQ_MUNICIPAL, "
        "VERSAO, USUARIO_CAD, DT_VIGENCIA_INICIO, DT_VIGENCIA_FIM FROM NF_IBPTAX "
        "WHERE NCM = '01012100'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0); // empty exception
    EXPECT_EQ(q.value(1).toString(), u"0"_s);
    EXPECT_EQ(q.value(2).toString(), u"Cavalos reprodutores de raça pura"_s);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 4.20);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 6.20);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 18.00);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 0.0);
    EXPECT_EQ(q.value(7).toString(), u"24.2.A"_s);
    EXPECT_EQ(q.value(8).toString(), u"INCLUSAO AUT."_s);
    EXPECT_EQ(db::toDate(q.value(9)), QDate(2024, 11, 20));
    EXPECT_EQ(db::toDate(q.value(10)), QDate(2025, 1, 31));
    EXPECT_EQ(f.t.db().scalar(u"SELECT EX FROM NF_IBPTAX WHERE NCM = '01012900'"_s).toInt(), 1);
    EXPECT_EQ(f.t.db().scalar(u"SELECT TABELA FROM NF_IBPTAX WHERE NCM = '0101'"_s).toString(),
              u"2"_s);

    EXPECT_EQ(f.controlStatuses(), QStringList{u"A"_s});
    QSqlQuery c = f.t.db().exec(u"SELECT ESTACAO, VERSAO_INICIAL, VERSAO_FINAL "
                                "FROM NF_IBPTAX_REGISTRA_ATUALIZACAO"_s);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toString(), u"CAIXA01"_s);
    EXPECT_TRUE(c.value(1).isNull()); // the table was empty
    EXPECT_EQ(c.value(2).toString(), u"24.2.A"_s);

    EXPECT_FALSE(QDir(TdmAtualizacaoIBPTAX::PastaTrabalho()).exists());

    // The phases the listeners saw, in order.
    QList<int> phases;
    for (const TStatusAtualizacaoIBPTAX &s : std::as_const(f.notified)) {
        if (phases.isEmpty() || phases.last() != s.fase)
            phases.append(s.fase);
    }
    EXPECT_EQ(phases, (QList<int>{0, 1, 2, 3}));
}

TEST(IbptUpdate, ASecondPackageOfTheSameVersionReplacesTheRows)
{
    Fixture f;
    f.dm->Executa();
    f.t.db().exec(u"UPDATE NF_IBPTAX SET DESCRICAO = 'velha'"_s);
    f.dm->Executa();
    EXPECT_EQ(f.count(u"NF_IBPTAX"_s), 3);
    EXPECT_EQ(
        f.t.db().scalar(u"SELECT COUNT(*) FROM NF_IBPTAX WHERE DESCRICAO = 'velha'"_s).toInt(), 0);
    EXPECT_EQ(f.controlStatuses(), (QStringList{u"A"_s, u"A"_s}));
}

// 1.005 is 1.00499… in binary: rounding its hundredfold value gave 1.00.
TEST(IbptUpdate, RatesRoundHalfUpOnTheirDecimalValue)
{
    Fixture f;
    f.server.script(200, ZipBytes({{u"TabelaIBPTaxSP24.2.A.csv"_s,
                                    header + "01012100;;0;Cavalos;1.005;2,675;0.125;1.004;"
                                             "20/11/2024;31/01/2025;0A1B2C;24.2.A;IBPT\r\n"}}));
    f.dm->Executa();
    ASSERT_EQ(f.dm->Status().mensagem, u"IBPTAX atualizado com sucesso!"_s);
    QSqlQuery q = f.t.db().exec(u"SELECT ALIQ_NAC, ALIQ_IMP, ALIQ_ESTADUAL, ALIQ_MUNICIPAL"
                                " FROM NF_IBPTAX WHERE NCM = '01012100'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1.01);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2.68);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0.13);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1.00);
}

TEST(IbptUpdate, AFailingMoveLeavesTheRunFailedAndTheTableUntouched)
{
    Fixture f;
    // A product twice in one file: the load takes both rows, and the move into NF_IBPTAX
    // refuses the second by the table's key.
    f.server.script(200, ZipBytes({{u"TabelaIBPTaxSP24.2.A.csv"_s,
                                    saoPaulo() + toCp1252(u"01012100;;0;Cavalos;4.20;6.20;18.00;"
                                                          "0.00;20/11/2024;31/01/2025;0A1B2C;"
                                                          "24.2.A;IBPT\r\n"_s)}}));
    f.dm->Executa();

    EXPECT_EQ(f.controlStatuses(), QStringList{u"E"_s});
    EXPECT_EQ(f.count(u"NF_IBPTAX"_s), 0);
    EXPECT_EQ(f.count(u"NF_IBPTAX_CARGA"_s), 0);
    const QString message = f.finalMessage();
    EXPECT_TRUE(message.startsWith(
        u"Houve um problema durante a atualização do IBPTAX! Consulte o log da operação "
        "e/ou contate o suporte técnico.\r"
        "Erro ao inserir informações do IBPTAX na tabela oficial!\rMsg. Original: "_s))
        << message.toStdString();
    EXPECT_EQ(f.dm->Status().indiceImagem, 4);
    EXPECT_EQ(f.finished, 1);
}

TEST(IbptUpdate, ARunOpenElsewhereStopsTheSecondOne)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO NF_IBPTAX_REGISTRA_ATUALIZACAO (ID_CONTROLE, ESTACAO, STATUS, "
                  "INIC_ATUALIZACAO_DATAHORA) VALUES (7, 'OUTRA', 'P', ?)"_s,
                  {f.t.db().serverDateTime().addSecs(-600)});
    EXPECT_EQ(f.dm->ContaProcessosAbertos(), 1);

    f.dm->Executa();
    const TStatusAtualizacaoIBPTAX status = f.dm->Status();
    EXPECT_EQ(status.mensagem, u"Há uma atualização em processo!"_s);
    EXPECT_EQ(status.indiceImagem, 0);
    EXPECT_EQ(status.fase, 2);
    EXPECT_EQ(status.estadoExecucao, 1);
    EXPECT_EQ(f.controlStatuses(), QStringList{u"P"_s}); // no row of its own
    EXPECT_EQ(f.server.requests(), 0);
    EXPECT_EQ(f.count(u"NF_IBPTAX"_s), 0);
}

TEST(IbptUpdate, ARunLeftOpenLongerThanTheExpiryNoLongerBlocks)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO NF_IBPTAX_REGISTRA_ATUALIZACAO (ID_CONTROLE, ESTACAO, STATUS, "
                  "INIC_ATUALIZACAO_DATAHORA) VALUES (7, 'OUTRA', 'P', ?)"_s,
                  {f.t.db().serverDateTime().addSecs(-7 * 3600)});
    EXPECT_EQ(f.dm->ContaProcessosAbertos(), 0);
    f.dm->Executa();
    EXPECT_EQ(f.dm->Status().mensagem, u"IBPTAX atualizado com sucesso!"_s);
    EXPECT_EQ(f.controlStatuses(), (QStringList{u"P"_s, u"A"_s}));
}

TEST(IbptUpdate, OpenRunsOfAnOlderTableOrOfTheFinishedVersionDoNotCount)
{
    Fixture f;
    f.dm->Executa(); // table 24.2.A, finished run with final version 24.2.A
    const QDateTime now = f.t.db().serverDateTime();
    const QString insert =
        u"INSERT INTO NF_IBPTAX_REGISTRA_ATUALIZACAO (ID_CONTROLE, STATUS, VERSAO_INICIAL, "
        "VERSAO_FINAL, INIC_ATUALIZACAO_DATAHORA) VALUES (?, 'P', ?, ?, ?)"_s;
    f.t.db().exec(insert, {10, u"23.1.B"_s, QVariant(), now});  // older table
    f.t.db().exec(insert, {11, u"24.2.A"_s, u"24.2.A"_s, now}); // same end as the last run
    EXPECT_EQ(f.dm->ContaProcessosAbertos(), 0);
    f.t.db().exec(insert, {12, u"24.2.A"_s, QVariant(), now});
    EXPECT_EQ(f.dm->ContaProcessosAbertos(), 1);
}

TEST(IbptUpdate, APackageWithAPathOutsideItsFolderIsRefused)
{
    Fixture f;
    for (const QString &bad : {u"../x.csv"_s, u"/etc/x"_s}) {
        f.server.script(
            200, ZipBytes({{u"TabelaIBPTaxSP24.2.A.csv"_s, saoPaulo()}, {bad, "codigo;ex\n"}}));
        f.dm->Executa();
        EXPECT_EQ(f.controlStatuses().last(), u"E"_s) << bad.toStdString();
        EXPECT_EQ(f.count(u"NF_IBPTAX"_s), 0);
        EXPECT_TRUE(f.finalMessage().contains(
            u"Erro na execução do download do IBPTAX!\rMsg. Original: Erro ao descompactar o "
            "arquivo de download do IBPTAX!\rMsg. Original: O arquivo compactado contém um "
            "caminho fora da pasta de destino: "_s +
            bad))
            << f.finalMessage().toStdString();
        EXPECT_FALSE(
            QFile::exists(QDir(TdmAtualizacaoIBPTAX::PastaTrabalho()).filePath(u"../x.csv"_s)));
    }
}

TEST(IbptUpdate, OnlyHttpsReachesARemoteServer)
{
    Fixture f;
    for (const QString &url : {u"http://example.com/IBPTax.zip"_s, u"ftp://127.0.0.1/x.zip"_s,
                               u"file:///etc/passwd"_s}) {
        f.setUrl(url);
        f.dm->Executa();
        EXPECT_EQ(f.controlStatuses().last(), u"E"_s) << url.toStdString();
        EXPECT_TRUE(f.finalMessage().contains(
            u"Erro ao realizar download das tabelas do IBPTAX!\rMsg. Original: Endereço de "
            "download não permitido (somente https)"_s))
            << f.finalMessage().toStdString();
    }
    EXPECT_EQ(f.server.requests(), 0);
}

TEST(IbptUpdate, APackageWithoutTablesFailsTheRun)
{
    Fixture f;
    f.server.script(200, ZipBytes({{u"leiame.txt"_s, "nada"}}));
    f.dm->Executa();
    EXPECT_EQ(f.controlStatuses(), QStringList{u"E"_s});
    EXPECT_EQ(f.finalMessage(),
              u"Houve um problema durante a atualização do IBPTAX! Consulte o log da operação "
              "e/ou contate o suporte técnico.\rErro ao realizar download dos arquivos."_s);
}

TEST(IbptUpdate, AServerErrorFailsTheDownload)
{
    Fixture f;
    f.server.script(404, "não há");
    f.dm->Executa();
    EXPECT_EQ(f.controlStatuses(), QStringList{u"E"_s});
    EXPECT_TRUE(f.finalMessage().endsWith(
        u"Erro ao realizar download das tabelas do IBPTAX!\rMsg. Original: O servidor respondeu "
        "HTTP 404."_s))
        << f.finalMessage().toStdString();
}

TEST(IbptUpdate, TheLogFileHasFiveLines)
{
    Fixture f;
    QDir(TdmAtualizacaoIBPTAX::PastaLogs()).removeRecursively();
    f.dm->GravaLog(u"Falha de teste"_s);
    const QStringList files =
        QDir(TdmAtualizacaoIBPTAX::PastaLogs()).entryList({u"Log_IBPTAX_*.txt"_s}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(u"^Log_IBPTAX_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.txt$"_s)
            .match(files.first())
            .hasMatch())
        << files.first().toStdString();
    QFile file(QDir(TdmAtualizacaoIBPTAX::PastaLogs()).filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QString stars(108, u'*');
    EXPECT_EQ(lines, (QStringList{stars, u"*** USUÁRIO   : ZE"_s, u"*** ESTAÇÃO   : CAIXA01"_s,
                                  u"*** MENSAGEM  : Falha de teste"_s, stars}));
}

TEST(IbptUpdate, TheGlobalModuleRunsOnAWorkerThread)
{
    Fixture f;
    std::atomic<int> finished{0};
    std::atomic<bool> otherThread{false};
    TdmAtualizacaoIBPTAXOptions options;
    options.openConnection = [&f] { return f.t.openAnother(u"IBPTAX"_s); };
    options.company = 1;
    options.userNickname = u"ZE"_s;
    TdmAtualizacaoIBPTAX &global = CriaDmAtualizacaoIBPTAX(std::move(options));
    QThread *mainThread = QThread::currentThread();
    global.OnFinished = [&](const TStatusAtualizacaoIBPTAX &) {
        otherThread = QThread::currentThread() != mainThread;
        ++finished;
    };
    EXPECT_EQ(ContaAtualizacoesIBPTAXAbertas(), 0);

    ExecutaAtualizacaoIBPTAX();
    QElapsedTimer waited;
    waited.start();
    while (finished == 0 && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    LiberaDmAtualizacaoIBPTAX(); // waits for the run's end
    ASSERT_EQ(finished, 1);
    EXPECT_TRUE(otherThread);
    EXPECT_EQ(f.controlStatuses(), QStringList{u"A"_s});
    EXPECT_EQ(f.count(u"NF_IBPTAX"_s), 3);
}

TEST(IbptUpdate, NoConnectionEndsTheRunWithItsReason)
{
    Fixture f;
    TdmAtualizacaoIBPTAXOptions options;
    options.openConnection = []() -> std::unique_ptr<db::Database> {
        throw Error(u"servidor fora do ar"_s);
    };
    options.company = 1;
    options.userNickname = u"ZE"_s;
    TdmAtualizacaoIBPTAX dm(std::move(options));
    int finished = 0;
    dm.OnFinished = [&](const TStatusAtualizacaoIBPTAX &) { ++finished; };
    dm.Executa();
    EXPECT_EQ(dm.Status().mensagem, u"Erro ao conectar ao banco de dados para a atualização do "
                                    "IBPTAX!\rMsg. Original: servidor fora do ar"_s);
    EXPECT_EQ(dm.Status().indiceImagem, 4);
    EXPECT_EQ(dm.Status().estadoExecucao, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(f.controlStatuses().isEmpty());
}

// A state the company has a branch in loses no rate to a file that cannot be read: the run
// fails naming the file and the field, and the rows loaded before stay. A state without a
// branch is not loaded, so its file does not stop the run.
TEST(IbptUpdate, AStateFileThatCannotBeReadFailsTheRunAndKeepsTheRows)
{
    Fixture f;
    f.dm->Executa();
    ASSERT_EQ(f.count(u"NF_IBPTAX"_s), 3);
    const QByteArray bad = header + "01012100;;0;Cavalos;4.2O;6.20;18.00;0.00;20/11/2024;"
                                    "31/01/2025;0A1B2C;24.2.B;IBPT\r\n";
    f.server.script(200, ZipBytes({{u"TabelaIBPTaxRJ24.2.B.csv"_s, rio()},
                                   {u"TabelaIBPTaxSP24.2.B.csv"_s, bad}}));
    f.dm->Executa();
    EXPECT_EQ(f.controlStatuses(), (QStringList{u"A"_s, u"E"_s}));
    EXPECT_TRUE(f.finalMessage().contains(
        u"Erro ao ler a tabela do IBPTAX de SP!\rMsg. Original: TabelaIBPTaxSP24.2.B.csv: "
        "Linha 2: a coluna \"nacionalfederal\" tem \"4.2O\", que não é uma alíquota."_s))
        << f.finalMessage().toStdString();
    EXPECT_EQ(f.count(u"NF_IBPTAX"_s), 3);
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM NF_IBPTAX WHERE VERSAO = '24.2.A'"_s).toInt(),
              3);

    f.server.script(200, ZipBytes({{u"TabelaIBPTaxRJ24.2.B.csv"_s, bad},
                                   {u"TabelaIBPTaxSP24.2.B.csv"_s, saoPaulo()}}));
    f.dm->Executa();
    EXPECT_EQ(f.controlStatuses().last(), u"A"_s) << f.finalMessage().toStdString();
    EXPECT_EQ(f.count(u"NF_IBPTAX"_s), 3);
}
