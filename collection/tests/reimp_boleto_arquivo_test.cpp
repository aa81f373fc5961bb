/*
 * Runs the boleto file helpers against real files in a temporary folder and compares the bytes
 * left on disk. The two text helpers edit a file in place, so their cases first write the same
 * starting content and then read the result back. The save routine returns the path it wrote, or
 * an empty string after showing exactly one message, which the scripted message boxes capture in
 * place of a dialog. Those boxes accumulate, so they are cleared before each outcome that is
 * counted afresh.
 */
#include "collection/reimp_boleto_arquivo.h"

#include "framework/testing/scripted_messages.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty, so a missing file fails a comparison only where the
// expected bytes are not empty.
QByteArray le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so nothing of an earlier case survives. The QFile closes on return, which
// flushes the bytes before the code under test opens the same path.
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
    // The lone byte \xe9 is not valid UTF-8, so it survives only if the rewrite leaves unrelated
    // bytes alone. d.gif appears twice because both occurrences must change, and 237.jpg must stay
    // because the bank passed is 341.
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
        // The blanks around 341 must be trimmed, or 341.jpg would not be found.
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
    // A missing file is an error, unlike a missing text, which leaves the content as it was.
    EXPECT_THROW(SubstituiTextoArquivo(dir.filePath(u"nao_existe.html"_s), u"a"_s, u"b"_s),
                 std::runtime_error);
}

// No folder: the message by path and no file; a folder: the file replaces the old one, with
// its images absolute; a folder that cannot be written: the error message and no name.
TEST(GravaArquivoHtmlBoleto, WritesTheFileOrSaysWhyNot)
{
    tarvo::testing::ScriptedMessages boxes;
    QTemporaryDir dir;
    const QString html = u"<img src=\"341.jpg\"><img src=\"a.gif\">"_s;
    const struct {
        SeparadorMensagem separador;
        QString texto;
    } semPasta[] = {{SeparadorMensagem::QuebraLinha,
                     u"Não existe diretório para criação dos arquivos de boleto!\rVerifique o "
                     "cadastro da Carteira de Cobrança correspondente."_s},
                    {SeparadorMensagem::Espaco,
                     u"Não existe diretório para criação dos arquivos de boleto! Verifique o "
                     "cadastro da Carteira de Cobrança correspondente."_s}};
    for (const auto &c : semPasta) {
        boxes.clear();
        // A folder made only of blanks counts as no folder.
        EXPECT_TRUE(
            GravaArquivoHtmlBoleto(u"  "_s, 100, u"341"_s, u"http://i/"_s, html, c.separador)
                .isEmpty());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, c.texto);
    }
    boxes.clear();
    const QString antigo = dir.filePath(u"Boleto_100.html"_s);
    grava(antigo, "o boleto anterior");
    const QString arquivo = GravaArquivoHtmlBoleto(dir.path() + u"/"_s, 100, u"341"_s,
                                                   u"http://i/"_s, html, SeparadorMensagem::Espaco);
    // QFileInfo compares the files rather than the spelling of their paths.
    EXPECT_EQ(QFileInfo(arquivo), QFileInfo(antigo));
    EXPECT_EQ(le(arquivo),
              QByteArray("<img src=\"http://i/341.jpg\"><img src=\"http://i/a.gif\">"));
    EXPECT_TRUE(boxes.empty());
    // The parent folder does not exist either, so the file cannot be opened for writing.
    EXPECT_TRUE(GravaArquivoHtmlBoleto(dir.filePath(u"nao/existe"_s), 100, u"341"_s, QString(),
                                       html, SeparadorMensagem::Espaco)
                    .isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    // Only the start and the end are fixed; the text between them is left unchecked.
    EXPECT_TRUE(boxes.last().text.startsWith(
        u"Problemas no processo de criação do arquivo do boleto!\rMsg Orig:"_s));
    EXPECT_TRUE(boxes.last().text.endsWith(u"ou permissão de usuário!"_s));
}

} // namespace
