#include "invoicing/tprin.h"

#include "framework/core/app_home.h"
#include "framework/core/cp1252.h"
#include "framework/testing/golden_file.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::ErroSaidaTPrin;
using tarvo::invoicing::TPrin;

namespace {

QByteArray conteudoTPrin(const QString &caminho)
{
    QFile file(caminho);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(sem arquivo)");
}

} // namespace

// Each write after the previous ones: the bytes it adds and the position it leaves.
TEST(TPrin, EachWriteMovesTheHeadWithCarriageReturnsLineEndsAndBlanks)
{
    const QString caminho = homePath(u"tprin_passos.txt"_s);
    QFile::remove(caminho);
    TPrin prin;
    prin.Inicia(QString(), caminho);
    EXPECT_EQ(prin.saida(), QByteArray("\r"));

    const struct {
        const char *caso;
        int linha;
        int coluna;
        QString texto;
        QByteArray bytes;
        int linhaDepois;
        int colunaDepois;
    } casos[] = {
        {"a lower line: CR, one CR LF per line, blanks", 3, 10, u"A"_s,
         QByteArray("\r\r\n\r\n\r\n          A"), 3, 11},
        {"a column to the left: CR first, overprint", 3, 5, u"B"_s, QByteArray("\r     B"), 3, 6},
        {"a line above: written on the current one", 1, 0, u"C"_s, QByteArray("\rC"), 3, 1},
        {"further right on the same line: blanks only", 3, 4, u"D"_s, QByteArray("   D"), 3, 5},
        {"a two-byte code counts as two columns", 3, 5, u"\x1bM"_s, QByteArray("\x1bM"), 3, 7},
        {"Windows-1252 text", 4, 0, u"Ação"_s, QByteArray("\r\r\nA\xe7\xe3o"), 4, 4},
    };
    QByteArray esperado("\r");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        prin.Escreve(c.linha, c.coluna, c.texto);
        esperado += c.bytes;
        // Kept until the output is finished.
        EXPECT_EQ(prin.saida(), esperado);
        EXPECT_EQ(prin.linhaAtual(), c.linhaDepois);
        EXPECT_EQ(prin.colunaAtual(), c.colunaDepois);
    }
    EXPECT_FALSE(QFile::exists(caminho));
    prin.Finaliza();
    EXPECT_FALSE(prin.aberto());
    EXPECT_EQ(conteudoTPrin(caminho), esperado);
}

TEST(TPrin, BuiltInCodesInAFormStream)
{
    const QString caminho = homePath(u"tprin_codigos.txt"_s);
    TPrin prin;
    prin.Inicia(QString(), caminho);
    prin.Escreve(0, 0, prin.IMPSextos);
    prin.Escreve(0, 0, prin.IMPNormal);
    prin.Escreve(0, 0, prin.IMP12cpp);
    prin.Escreve(2, 0, prin.IMPExpande);
    prin.Escreve(2, 30, u"123"_s);
    prin.Escreve(2, 0, prin.IMPNormal);
    prin.Escreve(5, 0, prin.IMP17cpp + prin.IMPCompacta + prin.IMP15cpp + prin.IMP20cpp);
    prin.Escreve(5, 10, u"Razão Social"_s);
    prin.Escreve(5, 2, u"Item"_s);
    prin.Escreve(6, 0, prin.IMPOitavos + prin.IMP10cpp + prin.IMPReset + prin.IMPFormFeed);
    prin.Finaliza();
    tarvo::testing::expectBytesMatchGolden(conteudoTPrin(caminho),
                                           TARVO_TEST_DATA "/tprin_codigos.prn"_L1);
}

TEST(TPrin, OutputFailuresRaise)
{
    TPrin prin;
    EXPECT_THROW(prin.Finaliza(), ErroSaidaTPrin);
    EXPECT_THROW(prin.Escreve(0, 0, u"x"_s), ErroSaidaTPrin);
    EXPECT_THROW(prin.Inicia(QString(), QString()), ErroSaidaTPrin);
    prin.Inicia(QString(), homePath(u"sem-pasta/saida.txt"_s));
    EXPECT_THROW(prin.Finaliza(), ErroSaidaTPrin);
    prin.Inicia(QString(), report::RawDestination::queue(u"-o"_s));
    EXPECT_THROW(prin.Finaliza(), ErroSaidaTPrin);

    prin.Inicia(QString(), homePath(u"tprin_fecha.txt"_s));
    prin.Finaliza();
    EXPECT_THROW(prin.Finaliza(), ErroSaidaTPrin);
}

TEST(TPrin, HeldBytesAreWrittenOnConfirmAndDroppedWithTheirPositionOnDiscard)
{
    const QString caminho = homePath(u"tprin_retido.txt"_s);
    TPrin prin;
    prin.Inicia(QString(), caminho);
    prin.Escreve(1, 2, u"A"_s);

    prin.retem();
    prin.Escreve(4, 0, u"descartado"_s);
    EXPECT_EQ(prin.saida(), QByteArray("\r\r\r\n  A"));
    prin.descartaRetido();
    EXPECT_EQ(prin.linhaAtual(), 1);
    EXPECT_EQ(prin.colunaAtual(), 3);

    prin.retem();
    prin.Escreve(2, 0, u"B"_s);
    prin.confirmaRetido();
    EXPECT_EQ(prin.saida(), QByteArray("\r\r\r\n  A\r\r\nB"));
    // Held and never confirmed: not sent.
    prin.retem();
    prin.Escreve(6, 0, u"pendente"_s);
    prin.Finaliza();
    EXPECT_EQ(conteudoTPrin(caminho), QByteArray("\r\r\r\n  A\r\r\nB"));
}

TEST(TPrin, AnAbandonedOutputSendsNothing)
{
    const QString caminho = homePath(u"tprin_abandonado.txt"_s);
    QFile::remove(caminho);
    TPrin prin;
    prin.Inicia(QString(), caminho);
    prin.Escreve(1, 0, u"x"_s);
    prin.Abandona();
    EXPECT_FALSE(prin.aberto());
    EXPECT_FALSE(QFile::exists(caminho));
}

namespace {

void escreveDosImp(const QByteArray &conteudo)
{
    QFile file(tarvo::invoicing::CaminhoDosImpIni());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(conteudo);
}

} // namespace

// A model's codes come from its section of DosImp.Ini, byte for byte; a key the section lacks
// is byte 18 (12 for the form feed), not the built-in code. An empty model keeps the built-in
// codes and never reads the file.
TEST(TPrin, PrinterModelsComeFromDosImpIni)
{
    escreveDosImp(QByteArray("[OUTRA]\r\nIMPCompacta=\x1bX\r\n"
                             "[EPSON LX]\r\nIMPNormal=\x1b\x12\r\nimp12cpp=\x1b!\x01\r\n"
                             "IMPSextos=\x1b\x32\r\nOutraChave=zz\r\n"));
    const struct {
        const char *caso;
        QString modelo;
        QString TPrin::*codigo;
        QByteArray esperado;
    } casos[] = {
        {"a key of the section", u"epson lx"_s, &TPrin::IMPNormal, QByteArray("\x1b\x12")},
        {"keys in any case", u"Epson LX"_s, &TPrin::IMP12cpp, QByteArray("\x1b!\x01")},
        {"no IMPCompacta: byte 18", u"EPSON LX"_s, &TPrin::IMPCompacta, QByteArray("\x12")},
        {"no IMPOitavos: byte 18", u"EPSON LX"_s, &TPrin::IMPOitavos, QByteArray("\x12")},
        {"no IMPFormFeed: byte 12", u"EPSON LX"_s, &TPrin::IMPFormFeed, QByteArray("\x0c")},
        {"no section: byte 18", u"DESCONHECIDA"_s, &TPrin::IMPCompacta, QByteArray("\x12")},
        {"empty model: built-in", QString(), &TPrin::IMPCompacta, QByteArray("\x0f")},
        {"empty model: built-in 12 cpi", QString(), &TPrin::IMP12cpp, QByteArray("\x1bM")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TPrin prin;
        prin.Inicia(c.modelo, homePath(u"tprin_modelo.txt"_s));
        EXPECT_EQ(toCp1252(prin.*c.codigo), c.esperado);
        prin.Abandona();
    }

    // An empty model does not read the file, not even a section with an empty name.
    escreveDosImp(QByteArray("[]\r\nIMPSextos=\x1b" "A\r\n"));
    TPrin prin;
    prin.Inicia(QString(), homePath(u"tprin_modelo.txt"_s));
    EXPECT_EQ(toCp1252(prin.IMPSextos), QByteArray("\x1b\x32"));
    prin.Abandona();
    QFile::remove(tarvo::invoicing::CaminhoDosImpIni());

    // Without the file a model gets the built-in codes.
    TPrin semArquivo;
    semArquivo.Inicia(u"EPSON LX"_s, homePath(u"tprin_modelo.txt"_s));
    EXPECT_EQ(toCp1252(semArquivo.IMPCompacta), QByteArray("\x0f"));
    semArquivo.Abandona();
}
