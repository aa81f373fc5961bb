#include "invoicing/tprin.h"

#include "framework/core/app_home.h"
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
    TPrin prin;
    prin.Inicia(QString(), caminho);
    EXPECT_EQ(conteudoTPrin(caminho), QByteArray("\r"));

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
        // Flushed after each write.
        EXPECT_EQ(conteudoTPrin(caminho), esperado);
        EXPECT_EQ(prin.linhaAtual(), c.linhaDepois);
        EXPECT_EQ(prin.colunaAtual(), c.colunaDepois);
    }
    prin.Finaliza();
    EXPECT_FALSE(prin.aberto());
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
    EXPECT_THROW(prin.Inicia(QString(), homePath(u"sem-pasta/saida.txt"_s)), ErroSaidaTPrin);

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
    EXPECT_EQ(conteudoTPrin(caminho), QByteArray("\r\r\r\n  A"));
    prin.descartaRetido();
    EXPECT_EQ(prin.linhaAtual(), 1);
    EXPECT_EQ(prin.colunaAtual(), 3);

    prin.retem();
    prin.Escreve(2, 0, u"B"_s);
    prin.confirmaRetido();
    EXPECT_EQ(conteudoTPrin(caminho), QByteArray("\r\r\r\n  A\r\r\nB"));
    prin.Finaliza();
}
