// The ZavOdivadaz connection test: every value stays inside its braces, and a server that does
// not answer is a failure with the configuration's message.

#include "salesforce/conexao_zavodivadaz.h"

#include "framework/core/errors.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

TEST(ConexaoZavOdivadaz, EachValueInBracesWithTheClosingBraceDoubled)
{
    const QString texto = TextoConexaoOdbc(
        {u" srv\\SQL "_s, u"sa;DATABASE=master"_s, u"p}w;x"_s, u"WEB"_s});
    EXPECT_TRUE(texto.contains(u";SERVER={srv\\SQL};"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u";UID={sa;DATABASE=master};"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u";PWD={p}}w;x};"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u";DATABASE={WEB};"_s)) << texto.toStdString();
    EXPECT_THROW(TextoConexaoOdbc({u"srv"_s, u"a"_s + QChar(u'\0'), u"p"_s, u"d"_s}),
                 Error);
}

TEST(ConexaoZavOdivadaz, AServerThatDoesNotAnswerFails)
{
    if (!TesteConexaoDisponivel())
        GTEST_SKIP() << "Qt's ODBC driver or FreeTDS is not installed (libqt6sql6-odbc, tdsodbc)";
    // A port that was free a moment ago: nothing listens there.
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    const quint16 porta = livre.serverPort();
    livre.close();
    QString erro;
    const ResultadoTesteConexao r = TestaConexaoZavOdivadaz(
        {u"127.0.0.1,%1"_s.arg(porta), u"sa"_s, u"pw"_s, u"WEB"_s}, &erro);
    EXPECT_EQ(r, ResultadoTesteConexao::Falha);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(MensagemTesteConexao(r), u"Erro ao conectar com banco de dados!"_s);
    EXPECT_EQ(TipoMensagemTesteConexao(r), u"E"_s);
}
