/*
 * Drives the access-key window through its six edits and its buttons, and reads the outcome from
 * three places: the lines of the memo, the scripted message boxes and the calls recorded by the
 * component double. A refused input must give one message and leave memo and component untouched,
 * while a failure of the component becomes a line of the memo. The last test covers the viewer
 * that shows an XML file as text, including a file that does not exist.
 */
#include "nfe/ui/frm_chave_acesso_manutencao.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "nfe/tests/support/nfe_util_double.h"
#include "nfe/ui/frm_browser_xml.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The check digits are right. The refusal cases spoil this same number, once by ending it in 6 and
// once by dropping the last digit.
const QString kCnpj = u"12345678000195"_s;

// The component double and the message script are declared before the form, so they are in place
// when it is built and still there when it is destroyed.
struct Janela {
    NFeUtilRoteirizado componente;
    ScriptedMessages caixas;
    TfrmChaveAcessoManutencao form;
    Janela()
    {
        form.show();
        form.activateWindow();
    }

    // Six strings in a row: issuer, first number, last number, month, year, series. Swapped
    // arguments still compile, so mind the order when adding a case.
    void preenche(const QString &cnpj, const QString &ini, const QString &fim, const QString &mes,
                  const QString &ano, const QString &serie)
    {
        form.edtCNPJ->setText(cnpj);
        form.edtNFIni->setText(ini);
        form.edtNFFim->setText(fim);
        form.edtMes->setText(mes);
        form.edtAno->setText(ano);
        form.edtSerie->setText(serie);
    }
    // Splitting an empty text would give a list with one empty string, so the empty memo is
    // handled apart and counts as no lines.
    QStringList linhas() const
    {
        const QString t = form.mmNotas->toPlainText();
        return t.isEmpty() ? QStringList() : t.split(u'\n');
    }
};

} // namespace

TEST(TfrmChaveAcessoManutencao, EqualBoundsGiveOneLineAndAOneDigitMonthGivesTheFullKey)
{
    Janela j;
    EXPECT_EQ(j.form.windowTitle(), u":: Chave de Acesso - Manutenção ::"_s);
    j.preenche(kCnpj, u"123"_s, u"123"_s, u"3"_s, u"26"_s, u"1"_s);
    j.form.btnGerar->click();
    EXPECT_TRUE(j.caixas.empty()) << j.caixas.texts().join(u'|').toStdString();
    const QStringList linhas = j.linhas();
    ASSERT_EQ(linhas.size(), 1);
    const QString prefixo = u"Nota Fiscal: 123, Chave de Acesso: "_s;
    ASSERT_TRUE(linhas[0].startsWith(prefixo)) << linhas[0].toStdString();
    const QString chave = linhas[0].mid(prefixo.size());
    // The start compared below covers 35 of the 44 digits: 2 for the state, 4 for year and month,
    // 14 for the issuer, 2 for the model, 3 for the series, 9 for the number and 1 for the type.
    // The last nine are checked by length alone.
    EXPECT_EQ(chave.size(), 44) << chave.toStdString();
    // State 35, AAMM 2603, the issuer, model 55, series and number at their widths, type 1.
    EXPECT_TRUE(chave.startsWith(u"35"_s + u"2603"_s + kCnpj + u"55"_s + u"001"_s +
                                 u"000000123"_s + u"1"_s))
        << chave.toStdString();
    // The padding happens before the component is called: month 3 goes in as 03, series 1 as 001
    // and number 123 as 000000123. The whole list is compared, so equal bounds must lead to
    // exactly one call.
    EXPECT_EQ(j.componente.roteiro().chamadas,
              QStringList{u"GeraChaveAcesso2G(35|26|03|"_s + kCnpj + u"|55|001|000000123|1|"_s +
                          kCnpj + u")"_s});

    // A second run adds below; "Limpar" empties.
    j.preenche(kCnpj, u"7"_s, u"9"_s, u"13"_s, u"26"_s, u"2"_s);
    // Numbers 7 to 9 add three lines to the one already there, which puts note 9 at index 3. The
    // key starts with state 35, year 26 and the month 13 as typed.
    j.form.btnGerar->click();
    ASSERT_EQ(j.linhas().size(), 4);
    EXPECT_TRUE(j.linhas()[3].startsWith(u"Nota Fiscal: 9, Chave de Acesso: 352613"_s))
        << j.linhas()[3].toStdString();
    j.form.bntLimpar->click();
    EXPECT_TRUE(j.linhas().isEmpty());
}

TEST(TfrmChaveAcessoManutencao, EachCheckRefusesWithItsMessageAndFocus)
{
    // Each case spoils one input and keeps the others valid, so the message and the focused edit
    // belong to that input. foco is the object name of the edit. Bounds 5 to 4 are refused, while
    // the valid cases use equal ones.
    const struct Caso {
        const char *cnpj, *ini, *fim, *mes, *ano, *serie;
        const char *mensagem;
        const char *foco;
    } casos[] = {
        {"12345678000196", "1", "1", "1", "26", "1", "CNPJ inválido.", "edtCNPJ"},
        {"1234567800019", "1", "1", "1", "26", "1", "CNPJ inválido.", "edtCNPJ"},
        {"12345678000195", "", "1", "1", "26", "1", "Informe a numeração inicial.", "edtNFIni"},
        {"12345678000195", "1", "", "1", "26", "1", "Informe a numeração final.", "edtNFFim"},
        {"12345678000195", "5", "4", "1", "26", "1",
         "Numeração inicial deve ser menor que a final.", "edtNFIni"},
        {"12345678000195", "1", "1", "", "26", "1", "Informe o mês de emissão.", "edtMes"},
        {"12345678000195", "1", "1", "1", "", "1", "Informe o ano de emissão.", "edtAno"},
        {"12345678000195", "1", "1", "1", "26", "", "Informe a série utilizada na emissão",
         "edtSerie"},
    };
    for (const Caso &c : casos) {
        // A new window for each case, so that messages, lines and focus start clean.
        Janela j;
        j.form.activateWindow();
        j.preenche(QString::fromUtf8(c.cnpj), QString::fromUtf8(c.ini), QString::fromUtf8(c.fim),
                   QString::fromUtf8(c.mes), QString::fromUtf8(c.ano), QString::fromUtf8(c.serie));
        j.form.btnGerar->click();
        EXPECT_EQ(j.caixas.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.mensagem;
        EXPECT_TRUE(j.linhas().isEmpty()) << c.mensagem;
        // The refusal comes before any key is requested from the component.
        EXPECT_TRUE(j.componente.roteiro().chamadas.isEmpty()) << c.mensagem;
        QWidget *foco = j.form.findChild<QWidget *>(QLatin1String(c.foco));
        ASSERT_NE(foco, nullptr);
        EXPECT_EQ(j.form.focusWidget(), foco) << c.foco;
    }
    // The edits take digits alone.
    Janela j;
    // Typed key by key, because setText would bypass the edit's key handling. The letter and the
    // dash are swallowed and the 2 after them still enters.
    QTest::keyClicks(j.form.edtSerie, u"1a-2"_s);
    EXPECT_EQ(j.form.edtSerie->text(), u"12"_s);
}

TEST(TfrmChaveAcessoManutencao, AFailedKeyIsALineWithTheComponentsMessage)
{
    Janela j;
    // The result code makes the key fail, but only the scripted message reaches the memo, after
    // the fixed phrase; the number 5602 does not appear.
    j.componente.roteiro().resultadoChave = 5602;
    j.componente.roteiro().mensagemChave = u"CNPJ com formato inválido"_s;
    j.preenche(kCnpj, u"1"_s, u"1"_s, u"12"_s, u"26"_s, u"1"_s);
    j.form.btnGerar->click();
    EXPECT_EQ(j.linhas(), QStringList{u"Processo de Geração falhou CNPJ com formato inválido"_s});
}

TEST(TfrmChaveAcessoManutencao, Picture)
{
    Janela j;
    j.preenche(kCnpj, u"1"_s, u"3"_s, u"12"_s, u"26"_s, u"1"_s);
    j.form.btnGerar->click();
    tarvo::testing::expectFitsClerkScreens(&j.form, u"frm_chave_acesso_manutencao"_s);
}

TEST(TfrmBrowser, ShowsTheFileAsReadOnlyText)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"LOTCONS0007.xml"_s);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<retConsReciNFe><cStat>104</cStat></retConsReciNFe>");
    // Closed before the viewer reads it, so that the buffered text is on disk.
    f.close();
    TfrmBrowser viewer;
    viewer.Navega(arquivo);
    EXPECT_EQ(viewer.windowTitle(), u"::xml View::"_s);
    EXPECT_EQ(viewer.size(), QSize(777, 552));
    EXPECT_TRUE(viewer.texto->isReadOnly());
    EXPECT_EQ(viewer.texto->toPlainText(), u"<retConsReciNFe><cStat>104</cStat></retConsReciNFe>"_s);
    // The same viewer is reused: the text of the first file must give way to the error.
    viewer.Navega(pasta.filePath(u"falta.xml"_s));
    EXPECT_TRUE(viewer.texto->toPlainText().startsWith(u"Não foi possível abrir o arquivo "_s));
}
