#include "collection/auditoria_rem_ret.h"

#include "collection/collection_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Bytes a text conversion would change: CP1252 letters, a NUL, CR LF and no final line break.
const QByteArray kRemessa = QByteArray("01REMESSA\xC7\xC3O\r\n9\x00Z\xFF", 16);
const QByteArray kPdf = QByteArray("%PDF-1.4\n\x00\x01\x02\xFE", 13);

struct AuditoriaFixture {
    TestDatabase t{{app::registerAppSchema, collection::registerCollectionSchema}};
    db::Database &db = t.db();

    AuditoriaFixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'MARIA 50%'),"
                " (1, 8, 'JOAO'), (2, 7, 'OUTRA EMPRESA')"_s);
    }

    qint64 grava(int empresa, int filial, int usuario, const QString &tipo, const QDateTime &quando,
                 const QByteArray &arquivo = kRemessa, const QByteArray &pdf = {})
    {
        AuditoriaRemRet r;
        r.codEmp = empresa;
        r.codDiv = filial;
        r.codUsr = usuario;
        r.dtHr = quando;
        r.dir = u"C:\\COBRANCA\\REMESSA\\CB2812%1.REM"_s.arg(filial);
        r.qtdBol = 2;
        r.tipo = tipo;
        r.arquivo = arquivo;
        if (!pdf.isEmpty()) {
            r.dirPdf = u"/home/caixa/Log_Cap_Bol/033_101_RET_28_12_26_10_00_00.PDF"_s;
            r.arquivoPdf = pdf;
        }
        return GravaAuditoriaRemRet(db, r);
    }

    QList<qint64> lista(const FiltroAuditoria &f)
    {
        const ConsultaAuditoria c = MontaConsultaAuditoria(f);
        QSqlQuery q = db.exec(c.sql + u" ORDER BY A.COD_AUDIT"_s, c.params);
        QList<qint64> codigos;
        while (q.next())
            codigos << q.value(u"COD_AUDIT"_s).toLongLong();
        return codigos;
    }
};

QDateTime em(int dia, int hora = 10) { return QDateTime(QDate(2026, 12, dia), QTime(hora, 0)); }

} // namespace

TEST(AuditoriaRemRet, KeepsTheFilesBytesAndWhoWroteThem)
{
    AuditoriaFixture f;
    const qint64 rem = f.grava(1, 2, 7, u"REM"_s, em(28));
    const qint64 ret = f.grava(1, 2, 7, u"RET"_s, em(28), kRemessa, kPdf);
    EXPECT_NE(rem, ret);

    const AuditoriaRemRet r = LeAuditoriaRemRet(f.db, 1, ret);
    EXPECT_EQ(r.codAudit, ret);
    EXPECT_EQ(r.arquivo, kRemessa);
    EXPECT_EQ(r.arquivoPdf, kPdf);
    EXPECT_EQ(r.tipo, u"RET"_s);
    EXPECT_EQ(r.qtdBol, 2);
    EXPECT_EQ(r.dtHr, em(28));
    // The workstation and its user are filled in when the writer leaves them out.
    EXPECT_FALSE(r.nomeUsrWin.isEmpty());
    EXPECT_LE(r.nomeMaq.size(), 30);

    EXPECT_TRUE(LeAuditoriaRemRet(f.db, 1, rem).arquivoPdf.isEmpty());
    // Another company's key reads nothing.
    EXPECT_EQ(LeAuditoriaRemRet(f.db, 2, ret).codAudit, 0);
}

TEST(AuditoriaRemRet, ARowGoesWithTheTransactionThatWroteIt)
{
    AuditoriaFixture f;
    {
        db::Transaction tr(f.db);
        f.grava(1, 1, 7, u"REM"_s, em(28));
        tr.rollback();
    }
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CB_AUDIT_REMRET"_s).toInt(), 0);
}

// A path or name longer than its column is refused naming the column: a cut path would name
// another file.
TEST(AuditoriaRemRet, ATextLongerThanItsColumnIsRefusedByName)
{
    const struct {
        const char *coluna;
        std::function<void(AuditoriaRemRet &)> preenche;
    } casos[] = {
        {"DIR", [](AuditoriaRemRet &r) { r.dir = u"C:\\"_s + QString(148, u'A'); }},
        {"NOME_MAQ", [](AuditoriaRemRet &r) { r.nomeMaq = QString(31, u'M'); }},
        {"NOME_USR_WIN", [](AuditoriaRemRet &r) { r.nomeUsrWin = QString(31, u'U'); }},
        {"DIR_PDF", [](AuditoriaRemRet &r) { r.dirPdf = QString(151, u'P'); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.coluna);
        AuditoriaFixture f;
        AuditoriaRemRet r;
        r.codEmp = 1;
        r.codDiv = 1;
        r.codUsr = 7;
        r.dir = u"C:\\COBRANCA\\CB2812.REM"_s;
        r.nomeMaq = u"CAIXA01"_s;
        r.nomeUsrWin = u"maria"_s;
        r.qtdBol = 1;
        r.tipo = u"REM"_s;
        r.arquivo = kRemessa;
        c.preenche(r);
        try {
            GravaAuditoriaRemRet(f.db, r);
            ADD_FAILURE() << "written";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.coluna) + u":"_s))
                << e.message().toStdString();
        }
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CB_AUDIT_REMRET"_s).toInt(), 0);
    }
    // Exactly the column's length is kept whole.
    AuditoriaFixture f;
    AuditoriaRemRet r;
    r.codEmp = 1;
    r.codDiv = 1;
    r.codUsr = 7;
    r.dir = QString(150, u'D');
    r.nomeMaq = QString(30, u'M');
    r.nomeUsrWin = u"maria"_s;
    r.tipo = u"REM"_s;
    r.arquivo = kRemessa;
    const qint64 codigo = GravaAuditoriaRemRet(f.db, r);
    EXPECT_EQ(LeAuditoriaRemRet(f.db, 1, codigo).dir, QString(150, u'D'));
}

TEST(AuditoriaRemRet, FindsAReturnCapturedBeforeByItsBytes)
{
    AuditoriaFixture f;
    f.grava(1, 1, 7, u"RET"_s, em(28), kRemessa);
    f.grava(1, 1, 7, u"REM"_s, em(28), "REMESSA ENVIADA");
    EXPECT_TRUE(RetornoJaCapturado(f.db, 1, kRemessa));
    EXPECT_FALSE(RetornoJaCapturado(f.db, 1, kRemessa + "X"));
    EXPECT_FALSE(RetornoJaCapturado(f.db, 1, "REMESSA ENVIADA")); // a remittance is not a return
    EXPECT_FALSE(RetornoJaCapturado(f.db, 2, kRemessa));
}

// The row keeps the SHA-256 of the bytes in hexadecimal, whichever library computes it: the
// returns kept before are found by it.
TEST(AuditoriaRemRet, KeepsTheSha256OfTheBytes)
{
    AuditoriaFixture f;
    for (const QByteArray &bytes : {kRemessa, QByteArray(3 << 20, '\x5A') + kPdf}) {
        const qint64 codigo = f.grava(1, 1, 7, u"RET"_s, em(28), bytes);
        EXPECT_EQ(f.db.scalar(u"SELECT HASH_ARQUIVO FROM CB_AUDIT_REMRET WHERE COD_AUDIT = ?"_s,
                              {codigo})
                      .toString(),
                  QString::fromLatin1(
                      QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    }
}

// Only returns are looked up by the hash: a remittance keeps its bytes and no digest of them.
TEST(AuditoriaRemRet, HashesReturnsOnly)
{
    AuditoriaFixture f;
    const qint64 rem = f.grava(1, 1, 7, u"REM"_s, em(28), kRemessa);
    const qint64 ret = f.grava(1, 1, 7, u"RET"_s, em(28), kRemessa);
    const QString hash = u"SELECT HASH_ARQUIVO FROM CB_AUDIT_REMRET WHERE COD_AUDIT = ?"_s;
    EXPECT_TRUE(f.db.scalar(hash, {rem}).isNull());
    EXPECT_EQ(LeAuditoriaRemRet(f.db, 1, rem).arquivo, kRemessa);
    EXPECT_EQ(f.db.scalar(hash, {ret}).toString(),
              QString::fromLatin1(
                  QCryptographicHash::hash(kRemessa, QCryptographicHash::Sha256).toHex()));
}

TEST(AuditoriaRemRet, ListsByBranchPeriodKindAndUser)
{
    AuditoriaFixture f;
    const qint64 a = f.grava(1, 1, 7, u"REM"_s, em(1));
    const qint64 b = f.grava(1, 2, 8, u"RET"_s, em(27, 9));
    const qint64 c = f.grava(1, 1, 7, u"RET"_s, em(28, 18));
    f.grava(1, 1, 99, u"REM"_s, em(28)); // its user is gone: not listed
    f.grava(2, 1, 7, u"REM"_s, em(28));  // another company

    using T = FiltroAuditoria::Tipo;
    struct Caso {
        const char *nome;
        FiltroAuditoria filtro;
        QList<qint64> esperado;
    };
    const QDateTime fim = em(28, 23);
    const QList<Caso> casos = {
        {"todas, De em 01/01/2000", {1, 0, QDate(2000, 1, 1), fim, T::Ambos, {}}, {a, b, c}},
        {"filial 001", {1, 1, QDate(2000, 1, 1), fim, T::Ambos, {}}, {a, c}},
        {"a partir de 27/12", {1, 0, QDate(2026, 12, 27), fim, T::Ambos, {}}, {b, c}},
        {"até 28/12 12h", {1, 0, QDate(2026, 12, 27), em(28, 12), T::Ambos, {}}, {b}},
        // "De" after "Até": the end is not applied.
        {"De depois de Até", {1, 0, QDate(2026, 12, 28), em(1), T::Ambos, {}}, {c}},
        {"remessas", {1, 0, QDate(2000, 1, 1), fim, T::Remessa, {}}, {a}},
        {"retornos", {1, 0, QDate(2000, 1, 1), fim, T::Retorno, {}}, {b, c}},
        {"usuário joao", {1, 0, QDate(2000, 1, 1), fim, T::Ambos, u" joao "_s}, {b}},
        // The typed percent sign is a character of the name, not a wildcard.
        {"usuário 50%", {1, 0, QDate(2000, 1, 1), fim, T::Ambos, u"50%"_s}, {a, c}},
        {"usuário J%O", {1, 0, QDate(2000, 1, 1), fim, T::Ambos, u"J%O"_s}, {}},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(f.lista(caso.filtro), caso.esperado) << caso.nome;

    const ConsultaAuditoria q = MontaConsultaAuditoria({1, 0, QDate(2000, 1, 1), fim, T::Ambos, {}});
    EXPECT_FALSE(q.sql.contains(u"ARQUIVO"_s)) << "the list leaves the files' bytes in the database";
    QSqlQuery nome = f.db.exec(q.sql + u" AND A.COD_AUDIT = ?"_s, q.params + QVariantList{b});
    ASSERT_TRUE(nome.next());
    EXPECT_EQ(nome.value(u"NOME_USR"_s).toString(), u"JOAO"_s);
}

TEST(AuditoriaRemRet, DownloadWritesTheStoredBytesUnderTheirOwnNames)
{
    AuditoriaFixture f;
    const qint64 ret = f.grava(1, 2, 7, u"RET"_s, em(28), kRemessa, kPdf);
    const qint64 rem = f.grava(1, 2, 7, u"REM"_s, em(28));
    QTemporaryDir pasta;

    const ArquivosBaixados b = BaixaArquivosAuditoria(LeAuditoriaRemRet(f.db, 1, ret), pasta.path());
    EXPECT_EQ(QFileInfo(b.arquivo).fileName(), u"CB28122.REM"_s);
    EXPECT_EQ(QFileInfo(b.pdf).fileName(), u"033_101_RET_28_12_26_10_00_00.PDF"_s);
    QFile arquivo(b.arquivo), pdf(b.pdf);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), kRemessa); // no line break added, no conversion
    EXPECT_EQ(pdf.readAll(), kPdf);
    arquivo.close();

    // A remittance has no PDF; the second download of a name replaces the first.
    AuditoriaRemRet r = LeAuditoriaRemRet(f.db, 1, rem);
    r.arquivo = "SEGUNDA";
    const ArquivosBaixados b2 = BaixaArquivosAuditoria(r, pasta.path());
    EXPECT_TRUE(b2.pdf.isEmpty());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("SEGUNDA"));
}

TEST(AuditoriaRemRet, AStoredPathCannotLeaveTheChosenFolder)
{
    QTemporaryDir pasta;
    AuditoriaRemRet r;
    r.dir = u"..\\..\\evil.txt"_s;
    r.arquivo = "X";
    const ArquivosBaixados b = BaixaArquivosAuditoria(r, pasta.path());
    EXPECT_EQ(QFileInfo(b.arquivo).absolutePath(), QDir(pasta.path()).absolutePath());
}

TEST(AuditoriaRemRet, OnlyPdfsAndTextFilesGoToTheDefaultProgram)
{
    QTemporaryDir pasta;
    struct Caso {
        const char *nome;
        QByteArray bytes;
        bool abre;
    };
    const QList<Caso> casos = {
        {"RETORNO.RET", "02RETORNO01COBRANCA\r\n9\r\n\x1A", true},
        {"REMESSA.TXT", "01REMESSA\xC7\r\n", true},
        {"relatorio.PDF", "%PDF-1.4\n\x00\x01", true},
        {"binario.RET", QByteArray("02\x00\x01", 4), false},
        {"lancador.desktop", "[Desktop Entry]\nExec=rm -rf ~\n", false},
        {"script.sh", "echo oi\n", false},
    };
    for (const Caso &c : casos) {
        const QString caminho = QDir(pasta.path()).filePath(QString::fromLatin1(c.nome));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(PodeAbrirArquivoBaixado(caminho), c.abre) << c.nome;
    }
}
