/*
 * Imports OFX statement files into CX_EXTRATO and checks what is stored, what is refused and what
 * is undone. A test seeds one holder, runs the import on sample files and then counts or reads the
 * stored lines. Failures arrive in two ways: a refusal made before the file is read is thrown as
 * an Error, while a fault found in the content comes back in the result's desfecho. Repeated,
 * cancelled and simultaneous imports are covered too, since each of them could leave duplicate or
 * partial lines.
 */
#include "treasury/extrato_ofx.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "treasury/treasury_schema.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace tarvo::testing;
using namespace Qt::StringLiterals;

namespace {

// TARVO_TREASURY_DADOS has to be a string literal supplied by the build, because it is joined to
// "/" at compile time.
QString dados(const char *nome)
{
    return QStringLiteral(TARVO_TREASURY_DADOS "/") + QString::fromLatin1(nome);
}

// Holder 5 of company 1, branch 1: bank 341, reconciled by statement files.
struct Extrato {
    TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    // The same key as the row inserted below; a different one would leave the import without its
    // holder.
    const PortadorOFX portador{1, 1, 5};

    // The bank and the identifier field vary so that one holder can match a sample file or clash
    // with it. VALIDA_OFX starts as "N", which keeps the sample files' own timestamps out of the
    // tests that do not study them.
    explicit Extrato(int banco = 341, const char *campoId = "FITID")
    {
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, COD_BAN,"
                " CONC_PORT, VALIDA_OFX, CAMPO_ID_OFX) VALUES (1, 1, 5, 'BANCO', ?, 'S', 'N', ?)"_s,
                {banco, QString::fromLatin1(campoId)});
    }

    int linhas() { return db.scalar(u"SELECT COUNT(*) FROM CX_EXTRATO"_s).toInt(); }
};

} // namespace

// Each transaction stored once with its columns: one identifier with 10,00 and 20,00 gives two
// lines, and the same file again adds nothing.
TEST(ExtratoOFX, StoresEachTransactionOnce)
{
    Extrato f;
    const ImportacaoOFX a = ImportaArquivoOFX(f.db, f.portador, dados("ofx_341.ofx"));
    ASSERT_TRUE(a.desfecho.concluido()) << a.desfecho.mensagem.toStdString();
    EXPECT_EQ(a.gravacao.gravadas, 2);
    // Both transactions carry the identifier ABC1, so a key made of the identifier alone would
    // lose one of them. VALOR_TRANS is text, but "10.00" and "20.00" have the same length, so
    // sorting by it gives the order of the expected rows.
    QSqlQuery q =
        f.db.exec(u"SELECT COD_BAN, AGENCIA, CC, DEB_CRED, DT_TRANSACAO, ID_TRANS,"
                  " DESC_TRANS, VALOR_TRANS, VR_TRANS, FLAG, ID_CONC, SEQ_EXT FROM CX_EXTRATO"
                  " ORDER BY VALOR_TRANS"_s);
    const struct {
        const char16_t *memo, *valor;
        double vr;
    } esperado[] = {{u"PIX recebido & conferido", u"10.00", 10},
                    {u"Depósito em dinheiro", u"20.00", 20}};
    for (const auto &e : esperado) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), u"341"_s);
        EXPECT_EQ(q.value(1).toString(), u"1234"_s);
        EXPECT_EQ(q.value(2).toString(), u"56789-0"_s);
        EXPECT_EQ(q.value(3).toString(), u"C"_s);
        EXPECT_EQ(q.value(4).toDateTime().date(), QDate(2024, 3, 4));
        EXPECT_EQ(q.value(5).toString(), u"ABC1"_s);
        EXPECT_EQ(q.value(6).toString(), QString::fromUtf16(e.memo));
        EXPECT_EQ(q.value(7).toString(), QString::fromUtf16(e.valor));
        EXPECT_DOUBLE_EQ(q.value(8).toDouble(), e.vr);
        // A newly imported line is not reconciled yet: its flag is "N" and it belongs to no batch.
        EXPECT_EQ(q.value(9).toString(), u"N"_s);
        EXPECT_TRUE(q.value(10).isNull());
        EXPECT_GT(q.value(11).toLongLong(), 0);
    }
    // Ends the open SELECT before the second import writes on the same connection.
    q.finish();
    const ImportacaoOFX b = ImportaArquivoOFX(f.db, f.portador, dados("ofx_341.ofx"));
    ASSERT_TRUE(b.desfecho.concluido());
    // Lines read and lines stored are counted apart: the repeated file still reports 2 read, with
    // 0 stored, and the import counts as concluded.
    EXPECT_EQ(b.gravacao.lidas, 2);
    EXPECT_EQ(b.gravacao.gravadas, 0);
    EXPECT_EQ(f.linhas(), 2);
}

// The whole file is read before anything is stored: another bank's file, or a transaction
// without identifier after two good ones, stores nothing.
TEST(ExtratoOFX, AFaultyFileStoresNothing)
{
    // The file is from bank 341 and the holder is at 237. The separate flag lets a caller tell
    // this refusal from other faults without comparing messages.
    Extrato outroBanco(237);
    const ImportacaoOFX a =
        ImportaArquivoOFX(outroBanco.db, outroBanco.portador, dados("ofx_341.ofx"));
    EXPECT_TRUE(a.desfecho.falhou());
    EXPECT_TRUE(a.bancoIncompativel);
    EXPECT_EQ(a.desfecho.mensagem,
              u"Número do Banco do extrato bancário não é compatível com o do Portador!"_s);
    EXPECT_EQ(outroBanco.linhas(), 0);

    // The bank matches here, so the failure can only come from the identifier, which this holder
    // takes from CHECKNUM instead of FITID. The message counts transactions from 1.
    Extrato porCheque(1, "CHECKNUM");
    const ImportacaoOFX b =
        ImportaArquivoOFX(porCheque.db, porCheque.portador, dados("ofx_001.ofx"));
    EXPECT_TRUE(b.desfecho.falhou());
    EXPECT_FALSE(b.bancoIncompativel);
    EXPECT_EQ(b.desfecho.mensagem, u"A transação 3 do arquivo OFX não tem identificador!"_s);
    EXPECT_EQ(porCheque.linhas(), 0);
}

// A cancel between transactions rolls back those already stored.
TEST(ExtratoOFX, ACancelledImportStoresNoLine)
{
    Extrato f(1);
    QFile arquivo(dados("ofx_001.ofx"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const ExtratoOFX extrato = LeExtratoOFX(arquivo.readAll(), {u"1"_s});
    // Cancelling at position 2 and not at the start lets the import get under way first; a cancel
    // at once would leave the table empty without showing any rollback.
    struct CancelaNaSegunda : jobs::JobObserver {
        void jobChanged(jobs::JobControl &controle) override
        {
            if (controle.position() == 2)
                controle.requestCancel();
        }
    } observador;
    jobs::Job job;
    job.banco = &f.db;
    // The controle has to be handed on to GravaExtratoOFX: through it the storing loop reports its
    // position and learns of the cancel.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        GravaExtratoOFX(banco, f.portador, extrato, &controle);
    };
    EXPECT_TRUE(jobs::runJobHere(job, &observador).cancelado());
    EXPECT_EQ(f.linhas(), 0);
}

// What is refused before the file is read: a cash box, no file, and with VALIDA_OFX "S" a file
// changed after it was created or one whose creation time the file system does not keep.
TEST(ExtratoOFX, RefusalsBeforeReading)
{
    Extrato f;
    // Gives the message of the Error thrown, or an empty string when the import throws nothing; a
    // failure reported only in the result would therefore also come back empty.
    const auto recusa = [&](const QString &caminho) {
        try {
            ImportaArquivoOFX(f.db, f.portador, caminho);
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(recusa(u"/nao/existe.ofx"_s),
              u"Selecione um arquivo válido para realizar o processo de Conciliação!"_s);
    EXPECT_EQ(recusa(QString()),
              u"Selecione um arquivo válido para realizar o processo de Conciliação!"_s);
    // The path is now a good one, so this refusal can only come from the holder's own setting.
    f.db.exec(u"UPDATE CX_PORTADOR SET CONC_PORT = 'N'"_s);
    EXPECT_EQ(recusa(dados("ofx_341.ofx")),
              u"Portador selecionado não habilitado para Conciliação Eletrônica!"_s);
    EXPECT_EQ(f.linhas(), 0);

    // Created at 10:00:00.100, the file may be modified at 10:00:00.900, 800 ms later, but not at
    // 10:00:01.100. An invalid creation time is refused with its own message instead of passing as
    // unchanged.
    const QDateTime criado(QDate(2024, 3, 5), QTime(10, 0, 0, 100));
    const QString alterado =
        u"O arquivo foi alterado e não é possível utilizá-lo no processo de Conciliação!"_s;
    const struct {
        QDateTime criacao, alteracao;
        QString mensagem;
    } casos[] = {
        {criado, criado.addMSecs(800), QString()},
        {criado, criado.addSecs(1), alterado},
        {criado, criado.addDays(1), alterado},
        {QDateTime(), criado,
         u"O sistema de arquivos não informa a data de criação do arquivo; não é possível conferir"
         " se ele foi alterado para o processo de Conciliação!"_s},
    };
    for (const auto &c : casos) {
        QString m;
        try {
            ConfereArquivoOFXInalterado(c.criacao, c.alteracao);
        } catch (const Error &e) {
            m = e.message();
        }
        EXPECT_EQ(m, c.mensagem) << c.alteracao.toString().toStdString();
    }
}

// With VALIDA_OFX "S" a file saved again after it was downloaded is refused (where the file
// system keeps creation times).
TEST(ExtratoOFX, AFileSavedAgainIsRefused)
{
    Extrato f;
    f.db.exec(u"UPDATE CX_PORTADOR SET VALIDA_OFX = 'S'"_s);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"extrato.ofx"_s);
    ASSERT_TRUE(QFile::copy(dados("ofx_341.ofx"), caminho));
    // Qt sets file times only through an open file, so this handle stays open until both changes
    // of time are made.
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    if (!QFileInfo(caminho).birthTime().isValid())
        GTEST_SKIP() << "this file system keeps no creation time";
    // Makes the two times equal, so the first import passes whatever modification time the copy
    // was given.
    ASSERT_TRUE(
        arquivo.setFileTime(QFileInfo(caminho).birthTime(), QFileDevice::FileModificationTime));
    EXPECT_TRUE(ImportaArquivoOFX(f.db, f.portador, caminho).desfecho.concluido());
    // A minute ahead of now is well beyond the fraction of a second that the check tolerates.
    ASSERT_TRUE(arquivo.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                    QFileDevice::FileModificationTime));
    arquivo.close();
    EXPECT_THROW(ImportaArquivoOFX(f.db, f.portador, caminho), Error);
    // The two lines are those of the first import; the refused one neither added nor removed any.
    EXPECT_EQ(f.linhas(), 2);
}

// Two workstations importing the same file at once store each transaction once.
TEST(ExtratoOFX, TwoConnectionsImportingOneFileStoreItOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Extrato f;
    // Each workstation works through the connection it is handed, not through f.db. Both imports
    // must conclude: the one that finds the transactions already stored ends normally, not with an
    // error.
    onTwoWorkstations(f.t, u"extrato"_s, [&](int, db::Database &db) {
        const ImportacaoOFX r = ImportaArquivoOFX(db, f.portador, dados("ofx_341.ofx"));
        ASSERT_TRUE(r.desfecho.concluido()) << r.desfecho.mensagem.toStdString();
    });
    EXPECT_EQ(f.linhas(), 2);
}
