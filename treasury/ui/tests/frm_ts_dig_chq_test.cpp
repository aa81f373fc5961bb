/*
 * Drives the two cheque dialogs as a clerk would: fills the boxes, clicks confirm or cancel, then
 * reads the messages, the dialog result and the values left for the caller. ScriptedMessages
 * collects the texts shown, so a refusal becomes a list to compare. TfrmTs_DigChq2 clears its
 * owner fields on show(), so texts are typed after it, while a cheque given to TfrmTs_DigChq
 * through Predefine goes in before show(). The document check is tried on its own and through the
 * box's exit handler.
 */
#include "treasury/ui/frm_ts_dig_chq.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

// The owner of a cheque read by its magnetic line: name, then CPF/CNPJ, both required.
TEST(TfrmTs_DigChq2, AsksTheOwnerNameAndDocumentInOrder)
{
    struct Case {
        QString nome, cpfCnpj, mensagem;
    };
    // With both boxes empty only the name is asked for, so the first failed check ends the
    // confirmation. An empty mensagem marks the accepted case.
    const QList<Case> cases{
        {u""_s, u""_s, u"Informe o Nome do proprietário"_s},
        {u""_s, u"12345678909"_s, u"Informe o Nome do proprietário"_s},
        {u"JOAO"_s, u""_s, u"Informe o CPF/CNPJ do proprietário"_s},
        {u" JOAO "_s, u"12345678909"_s, QString()},
    };
    tarvo::testing::ScriptedMessages boxes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // One message list serves all the cases; without this a refusal would still be there for
        // the next one.
        boxes.clear();
        TfrmTs_DigChq2 d;
        EXPECT_EQ(d.windowTitle(), u":: Digitação do Cheque ::"_s);
        d.show();
        QCoreApplication::processEvents();
        if (c.mensagem.isEmpty())
            tarvo::testing::expectFitsClerkScreens(&d, u"frm_ts_dig_chq2"_s);
        d.edtNome->setText(c.nome);
        d.edtCpfCnpj->setText(c.cpfCnpj);
        d.btnConfirmar->click();
        EXPECT_EQ(boxes.texts(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
        // Rejected is 0, also the result of a QDialog not yet closed, so a refused case may leave
        // the dialog open.
        EXPECT_EQ(d.result(), c.mensagem.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(d.Nome, c.mensagem.isEmpty() ? u"JOAO"_s : QString());
        EXPECT_EQ(d.CpfCnpj, c.mensagem.isEmpty() ? u"12345678909"_s : QString());
    }
}

TEST(TfrmTs_DigChq2, ClosingWithoutConfirmingAndShowingAgainClearTheOwner)
{
    TfrmTs_DigChq2 d;
    // Set before show() to prove that showing wipes an owner left from earlier use.
    d.Nome = u"ANTIGO"_s;
    d.CpfCnpj = u"111"_s;
    d.show();
    EXPECT_TRUE(d.Nome.isEmpty());
    EXPECT_TRUE(d.CpfCnpj.isEmpty());
    d.edtNome->setText(u"JOAO"_s);
    d.edtCpfCnpj->setText(u"12345678909"_s);
    d.btnConfirmar->click();
    EXPECT_EQ(d.Nome, u"JOAO"_s);
    d.show();
    EXPECT_TRUE(d.Nome.isEmpty());
    d.edtNome->setText(u"MARIA"_s);
    d.edtCpfCnpj->setText(u"98765432100"_s);
    // The boxes are filled, yet cancelling must leave both fields empty: typed text counts only
    // once confirmed.
    d.btnCancelar->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(d.Nome.isEmpty());
    EXPECT_TRUE(d.CpfCnpj.isEmpty());
}

// Blanks around the four texts stay out of the key, the bank keeps three digits; Fechar hands
// back bank 0; a preset cheque shows its bank data read-only.
TEST(TfrmTs_DigChq, KeyBankDigitsClosingAndPreset)
{
    tarvo::testing::ScriptedMessages boxes;
    {
        TfrmTs_DigChq d;
        d.show();
        // The bank is a number padded to three digits, "01" giving 1 and then "001"; the branch
        // stays text and keeps its leading zero.
        d.edtBanco->setText(u"01"_s);
        d.edtAgencia->setText(u" 0123 "_s);
        d.edtConta->setText(u"4567-8 "_s);
        d.edtNumero->setText(u" 99"_s);
        d.btnConfirmar->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.Cheque().chave(), u"001.0123.4567-8.99"_s);
        EXPECT_EQ(d.Cheque().bancoTexto(), u"001"_s);
        EXPECT_TRUE(d.Cheque().nome.isEmpty());
        // Letters do not reach the bank box.
        d.edtBanco->clear();
        // Real key presses are needed here, since QLineEdit::setText does not consult a validator.
        QTest::keyClicks(d.edtBanco, u"1a2"_s);
        EXPECT_EQ(d.edtBanco->text(), u"12"_s);
    }
    {
        TfrmTs_DigChq d;
        d.show();
        d.edtBanco->setText(u"237"_s);
        // Bank 0 tells the caller there is no cheque, even though 237 was typed.
        d.btnCancelar->click();
        EXPECT_EQ(d.Cheque().banco, 0);
    }
    {
        TfrmTs_DigChq d;
        d.Predefine({u"001"_s, u"1234"_s, u"5678"_s, u"42"_s});
        d.show();
        QCoreApplication::processEvents();
        for (QLineEdit *e : {d.edtBanco, d.edtAgencia, d.edtConta, d.edtNumero})
            EXPECT_TRUE(e->isReadOnly());
        EXPECT_FALSE(d.edtNome->isReadOnly());
        tarvo::testing::expectFitsClerkScreens(&d, u"frm_ts_dig_chq"_s);
        tarvo::testing::salvaFoto(d.grab().toImage(), u"frm_ts_dig_chq_preset"_s);
        d.edtNome->setText(u"JOAO"_s);
        d.edtCpfCnpj->setText(u"12345678909"_s);
        d.btnConfirmar->click();
        EXPECT_EQ(d.Cheque().chave(), u"001.1234.5678.42"_s);
        EXPECT_EQ(d.Cheque().nome, u"JOAO"_s);
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST(TfrmTs_DigChq, DocumentCheckedByItsLength)
{
    // Up to 11 characters are judged as a CPF, more as a CNPJ, and empty passes. For 123456789 the
    // CPF check digits are 0 and 9, so an ending of 00 fails.
    const std::pair<const char16_t *, const char16_t *> casos[] = {
        {u"", u""},
        {u"12345678909", u""},
        {u"1234567890", u"CPF inválido"},
        {u"12345678900", u"CPF inválido"},
        {u"123456789012", u"CNPJ inválido"},
        {u"11222333000181", u""},
        {u"11222333000182", u"CNPJ inválido"}};
    for (const auto &[doc, msg] : casos)
        EXPECT_EQ(RecusaDocumentoCheque(QString::fromUtf16(doc)), QString::fromUtf16(msg))
            << QString::fromUtf16(doc).toStdString();
    tarvo::testing::ScriptedMessages boxes;
    TfrmTs_DigChq2 d;
    d.show();
    d.edtCpfCnpj->setText(u"1234567890"_s);
    // Calls the exit handler directly, showing that the message comes without confirming.
    d.edtCpfCnpjExit();
    EXPECT_EQ(boxes.texts(), QStringList{u"CPF inválido"_s});
}
