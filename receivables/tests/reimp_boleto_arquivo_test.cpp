#include "receivables/reimp_boleto_arquivo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

QByteArray le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString &arquivo, const QByteArray &texto)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

TEST(TornaImagensAbsolutas, RewritesTheLogoAndTheBarImagesAgainstTheBase)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"Boleto_100.html"_s);
    const QByteArray html = "<p>\xe9</p><img src=\"341.jpg\" width=1>\r\n"
                            "<img src=\"a.gif\"><img src=\"b.gif\">\r\n"
                            "<img src=\"c.gif\"><img src=\"d.gif\"><img src=\"d.gif\">\r\n"
                            "<img src=\"237.jpg\">";
    const struct {
        QString base;
        QByteArray esperado;
    } casos[] = {
        {u"http://img.exemplo/bol/"_s,
         "<p>\xe9</p><img src=\"http://img.exemplo/bol/341.jpg\" width=1>\r\n"
         "<img src=\"http://img.exemplo/bol/a.gif\"><img src=\"http://img.exemplo/bol/b.gif\">\r\n"
         "<img src=\"http://img.exemplo/bol/c.gif\"><img src=\"http://img.exemplo/bol/d.gif\">"
         "<img src=\"http://img.exemplo/bol/d.gif\">\r\n"
         "<img src=\"237.jpg\">"},
        // No base: nothing changes, and nothing loops.
        {QString(), html},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.base.toStdString());
        grava(arquivo, html);
        TornaImagensAbsolutas(arquivo, u" 341 "_s, c.base);
        EXPECT_EQ(le(arquivo), c.esperado);
    }
}

TEST(SubstituiTextoArquivo, OnePassAndNothingForAMissingText)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"b.html"_s);
    const struct {
        QString antigo, novo;
        QByteArray esperado;
    } casos[] = {{u"a"_s, u"aa"_s, "aab aa"}, // the new text holds the old one: one pass
                 {u"x"_s, u"y"_s, "ab a"},
                 {QString(), u"y"_s, "ab a"}};
    for (const auto &c : casos) {
        grava(arquivo, "ab a");
        SubstituiTextoArquivo(arquivo, c.antigo, c.novo);
        EXPECT_EQ(le(arquivo), c.esperado);
    }
    EXPECT_THROW(SubstituiTextoArquivo(dir.filePath(u"nao_existe.html"_s), u"a"_s, u"b"_s),
                 std::runtime_error);
}

} // namespace
