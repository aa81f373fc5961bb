#include "sales/ui/frm_ts_dig_chq.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

// The owner of a cheque read by its magnetic line: name, then CPF/CNPJ, both required.
TEST(TfrmTs_DigChq2, AsksTheOwnerNameAndDocumentInOrder)
{
    struct Case {
        QString nome, cpfCnpj, mensagem;
    };
    const QList<Case> cases{
        {u""_s, u""_s, u"Informe o Nome do proprietário"_s},
        {u""_s, u"12345678909"_s, u"Informe o Nome do proprietário"_s},
        {u"JOAO"_s, u""_s, u"Informe o CPF/CNPJ do proprietário"_s},
        {u" JOAO "_s, u"12345678909"_s, QString()},
    };
    tarvo::testing::ScriptedMessages boxes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mensagem.toStdString());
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
        EXPECT_EQ(d.result(), c.mensagem.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(d.Nome, c.mensagem.isEmpty() ? u"JOAO"_s : QString());
        EXPECT_EQ(d.CpfCnpj, c.mensagem.isEmpty() ? u"12345678909"_s : QString());
    }
}

TEST(TfrmTs_DigChq2, ClosingWithoutConfirmingAndShowingAgainClearTheOwner)
{
    TfrmTs_DigChq2 d;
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
    d.btnCancelar->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(d.Nome.isEmpty());
    EXPECT_TRUE(d.CpfCnpj.isEmpty());
}
