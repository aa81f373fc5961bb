#include "framework/core/caminhos.h"
#include "framework/core/cp1252.h"
#include "framework/core/text_cleanup.h"
#include "framework/core/text_scrambler.h"
#include "framework/core/errors.h"
#include "framework/testing/scripted_messages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {
QString s(const char *utf8) { return QString::fromUtf8(utf8); }
}

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const QString text = fromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), all);
    EXPECT_EQ(text[0x80], QChar(0x20AC)); // €
    EXPECT_EQ(text[0x9F], QChar(0x0178)); // Ÿ
    EXPECT_EQ(text[0x81], QChar(0x0081)); // undefined in the code page: C1 control
    EXPECT_EQ(text[0xE7], QChar(u'ç'));
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(toCp1252(s("Ação €")), QByteArray("A\xe7\xe3o \x80"));
    EXPECT_EQ(toCp1252(s("日本")), QByteArray("??"));
}

TEST(CriptografaTexto, RoundTripsWithAGivenKey)
{
    ScriptedMessages boxes;
    for (const char *text : {"senha123", "Conceição Ação", "  com espaços  ", "€ŸÿÀ", "a"}) {
        const QString scrambled = CriptografaTexto(s(text), s("E"), s("K"));
        EXPECT_EQ(scrambled.size(), s(text).trimmed().size() + 1) << text;
        EXPECT_EQ(scrambled[0], QChar(u'K'));
        EXPECT_NE(scrambled.mid(1), s(text).trimmed());
        EXPECT_EQ(CriptografaTexto(scrambled, s("D"), s("K")), s(text).trimmed()) << text;
        EXPECT_EQ(CriptografaTexto(scrambled, s("D")), s(text).trimmed()) << text;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST(CriptografaTexto, FixedValuesNeverChange)
{
    // Stored values are read back by this routine: the shift must stay as it is.
    EXPECT_EQ(CriptografaTexto(s("ABC"), s("E"), s("K")), s("KKLM"));
    EXPECT_EQ(CriptografaTexto(s("KKLM"), s("D")), s("ABC"));
}

TEST(CriptografaTexto, RandomKeyIsPrintableAndReadable)
{
    ScriptedMessages boxes;
    for (int i = 0; i < 50; ++i) {
        const QString scrambled = CriptografaTexto(s("segredo"), s("E"));
        ASSERT_EQ(scrambled.size(), 8);
        EXPECT_GE(scrambled[0].unicode(), 0xC0);
        EXPECT_EQ(CriptografaTexto(scrambled, s("D")), s("segredo"));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST(CriptografaTexto, BlankTextGivesEmptyAndShowsNothing)
{
    ScriptedMessages boxes;
    EXPECT_EQ(CriptografaTexto(s("   "), s("E")), QString());
    EXPECT_EQ(CriptografaTexto(QString(), s("D"), s("K")), QString());
    EXPECT_TRUE(boxes.empty());
}

TEST(CriptografaTexto, WrongKeyAndWrongMode)
{
    ScriptedMessages boxes;
    EXPECT_EQ(CriptografaTexto(s("KLMN"), s("D"), s("X")), QString());
    EXPECT_EQ(boxes.last().caption, s("Erro"));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Warning);
    EXPECT_EQ(boxes.last().text, s("Chave de Descriptografia inválida!"));

    EXPECT_EQ(CriptografaTexto(s("abc"), s("e")), QString());
    EXPECT_EQ(boxes.last().caption, s("Aviso"));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_EQ(boxes.last().text, s("Modo de Criptografia deve ser \"E\" ou \"D\"!"));
}

TEST(CriptografaTexto, BlankKeyCountsAsNotGiven)
{
    const QString scrambled = CriptografaTexto(s("abc"), s("E"), s(" "));
    EXPECT_EQ(scrambled.size(), 4);
    EXPECT_EQ(CriptografaTexto(scrambled, s("D"), s("\t")), s("abc"));
}

TEST(CriptografaTexto, ALastCharacterShiftedToAControlIsLostToTheTrim)
{
    // Key "K" (75 → 7+5=12 → 3) shifts by 10: byte 0xF8 wraps to 0x02, a control character.
    const QString scrambled = CriptografaTexto(s("ab\u00f8"), s("E"), s("K"));
    EXPECT_EQ(scrambled.size(), 3);
}

TEST(TextCleanup, RetiraAcentos)
{
    EXPECT_EQ(RetiraAcentos(s("São João")), s("Sao Joao"));
    EXPECT_EQ(RetiraAcentos(s("ä Ç ý")), s("ä C y"));
}

TEST(TextCleanup, WithoutAccentsGivesEveryAccentedLetterItsPlainLetter)
{
    struct Case { const char *text, *expected; };
    const Case cases[] = {
        {"ÇÃO São João", "CAO Sao Joao"},
        {"àáâãäå èéêë ìíîï òóôõö ùúûü ýÿ ñ", "aaaaaa eeee iiii ooooo uuuu yy n"},
        {"ÀÁÂÃÄÅ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ Ý Ñ Š Ž Ÿ", "AAAAAA EEEE IIII OOOOO UUUU Y N S Z Y"},
        // letters without a plain form, and signs, stay as they are
        {"ß Ø æ ª º ° ¼ R$ 1,00 한", "ß Ø æ ª º ° ¼ R$ 1,00 한"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(withoutAccents(s(c.text)), s(c.expected)) << c.text;
}

TEST(TextCleanup, RetiraCaracteresEspeciais)
{
    struct Case { const char *text; bool vowels, cedilla; int mode; const char *expected; };
    const Case cases[] = {
        {"Açaí, 10% - ótimo", true, true, 0, "Acai, 10% - otimo"},
        {"Açaí, 10% - ótimo", true, true, 1, "Acai 10  otimo"},
        {"Açaí, 10% - ótimo", true, true, 2, "Açaí, 10% - ótimo"},
        {"ótimo", false, true, 0, "ótimo"},
        {"Ñandú", true, true, 0, "Nandu"},
        {"Ñandú", false, true, 0, "Nandú"},
        {"Ação", true, false, 0, "Açao"},
        {"a\nb\rc\td", true, true, 0, "ab cd"},
        {"Straße ø", true, true, 1, "Stra e"},
        {"  ª º  ", true, true, 0, "ª º"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RetiraCaracteresEspeciais(s(c.text), c.vowels, c.cedilla, c.mode), s(c.expected))
            << c.text << " mode " << c.mode;
}

TEST(TextCleanup, FormataNomeProprio)
{
    struct Case { const char *in, *out; };
    const Case cases[] = {
        {"  MARIA DA SILVA  ", "Maria da Silva"},
        {"JOSÉ DE", "José De"},
        {"élio", "élio"},
        {"ANA  LUIZA", "Ana  Luiza"},
        {"joão dos santos e silva", "João dos Santos e Silva"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormataNomeProprio(s(c.in)), s(c.out)) << c.in;
}

TEST(TextCleanup, SmallHelpers)
{
    EXPECT_EQ(RetiraApostrofos(s(" D'Ávila ")), s("DÁvila"));
    EXPECT_EQ(AcrescentaSufixo(s("arquivo.txt"), s(".TXT"), 4), s("ARQUIVO.TXT"));
    EXPECT_EQ(AcrescentaSufixo(s("arquivo"), s(".txt"), 4), s("ARQUIVO.TXT"));
    EXPECT_EQ(AcrescentaSufixo(s("c:\\dados"), s("\\"), 1), s("C:\\DADOS\\"));
    EXPECT_EQ(AcrescentaSufixo(s("ação"), s("/"), 1), s("AçãO/"));
    EXPECT_EQ(TextoOuPadrao(s("   "), s("X")), s("X"));
    EXPECT_EQ(TextoOuPadrao(s(" a "), s("X")), s(" a "));
    EXPECT_EQ(VariantParaTexto(QVariant(), s("0")), s("0"));
    EXPECT_EQ(VariantParaTexto(QVariant(QMetaType(QMetaType::Int)), s("0")), s("0"));
    EXPECT_EQ(VariantParaTexto(12, s("0")), s("12"));
}

TEST(Caminhos, SeparaDiretorioArquivo)
{
    EXPECT_EQ(SeparaDiretorioArquivo(u"C:\\Boletos\\remessa.txt"_s),
              (QStringList{u"C:\\Boletos\\"_s, u"remessa.txt"_s}));
    EXPECT_EQ(SeparaDiretorioArquivo(u"C:\\Boletos\\"_s), (QStringList{u"C:\\Boletos\\"_s, u""_s}));
    EXPECT_EQ(SeparaDiretorioArquivo(u"remessa.txt"_s), (QStringList{u""_s, u"remessa.txt"_s}));
    // Local folders and a Windows name typed after one.
    EXPECT_EQ(SeparaDiretorioArquivo(u"/home/caixa/.local/share/tarvo/CB0212.RET"_s),
              (QStringList{u"/home/caixa/.local/share/tarvo/"_s, u"CB0212.RET"_s}));
    EXPECT_EQ(SeparaDiretorioArquivo(u"/tmp/rem\\REMESSA.txt"_s),
              (QStringList{u"/tmp/rem\\"_s, u"REMESSA.txt"_s}));
}

TEST(Caminhos, LeArquivoAteRefusesAMissingOrLargerFileNamingIt)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString cabe = pasta.filePath(u"cabe.txt"_s);
    const QString grande = pasta.filePath(u"grande.txt"_s);
    for (const auto &[caminho, bytes] :
         {std::pair{cabe, QByteArray("0123456789")}, std::pair{grande, QByteArray(11, 'x')}}) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    EXPECT_EQ(LeArquivoAte(cabe, 10), QByteArray("0123456789"));
    for (const QString &caminho : {grande, pasta.filePath(u"nao_existe.txt"_s)}) {
        SCOPED_TRACE(caminho.toStdString());
        try {
            LeArquivoAte(caminho, 10);
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(caminho)) << e.message().toStdString();
        }
    }
}
