// The "Boleto Anexo" panel of the stock movement window and the key consultation buttons.

#include "stock/ui/painel_linha_boleto.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// A bank's barcode in four blocks of eleven digits.
const QString kLinha = u"03397971200 00015000912 34567000000  00123480101"_s;

} // namespace

// Three blocks are refused with the user's name and keep the panel open; four are kept with
// their spaces, hide the panel and tell the window; a new movement's limpa forgets the line.
TEST(PainelLinhaBoleto, ConfirmsFourBlocksAndClearsForTheNextMovement)
{
    ScriptedMessages caixas;
    stock::TPainelLinhaBoleto painel(u"ANA"_s);
    painel.resize(560, 120);
    painel.abre();
    ASSERT_TRUE(painel.isVisible());
    QSignalSpy confirmada(&painel, &stock::TPainelLinhaBoleto::confirmada);

    QTest::keyClicks(painel.edtCodBarras, u"033979712000000150009123456700000"_s);
    painel.cxbtnConfLinhaDig->click();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(
        u"ANA, a quantidade de caracteres é inválida para a Linha Digitável do boleto!"_s));
    EXPECT_TRUE(painel.isVisible());
    EXPECT_TRUE(painel.linhaConfirmada().isEmpty());

    painel.edtCodBarras->clear();
    QTest::keyClicks(painel.edtCodBarras, u"03397971200000150009123456700000000123480101"_s);
    EXPECT_EQ(painel.edtCodBarras->text(), kLinha);
    painel.cxbtnConfLinhaDig->click();
    EXPECT_EQ(caixas.count(), 1);
    EXPECT_EQ(painel.linhaConfirmada(), kLinha);
    EXPECT_FALSE(painel.isVisible());
    ASSERT_EQ(confirmada.count(), 1);

    // "Fechar" leaves the confirmed line as it was.
    painel.abre();
    painel.cxbtnFecharPainel->click();
    EXPECT_FALSE(painel.isVisible());
    EXPECT_EQ(painel.linhaConfirmada(), kLinha);

    painel.limpa();
    EXPECT_TRUE(painel.linhaConfirmada().isEmpty());
    EXPECT_TRUE(painel.edtCodBarras->text().trimmed().isEmpty());
    painel.abre();
    tarvo::testing::expectFitsClerkScreens(&painel, u"TPainelLinhaBoleto"_s);
}

TEST(PainelLinhaBoleto, AKeyOfOtherThan44CharactersIsNotConsulted)
{
    ScriptedMessages caixas;
    EXPECT_FALSE(stock::ConsultaChaveNFeSefaz(QString(40, u'1')));
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, u"Impossível consultar. Chave inválida!"_s);
}
