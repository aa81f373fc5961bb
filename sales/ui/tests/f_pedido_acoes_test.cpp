/*
 * Drives the order window's side actions against one stored order: the related document and its
 * item number, changes of movement type, the blinking release button and the kit composition
 * button. Each test queues the clerk's answers in the fixture's `boxes` before it triggers an
 * action, then reads back the prompts, the messages and the fields of `dm`. The window and the
 * test share that data module and the `Estado()` flags, so a test can set up a state directly and
 * then fire one handler. The last test swaps `boxes` for the real presenter to photograph an
 * actual dialog.
 */
#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/ui/form_registry.h"
#include "framework/ui/qt_message_presenter.h"
#include "framework/testing/layout_check.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputDialog>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

using tarvo::sales::testing::FakeLista;

// Compared as an exact string, so the carriage return in the middle of the sentence is part of
// what the tests expect.
const QString releaseQuestion =
    u"Pedido possui informações para desbloqueio do tipo\rde movimento escolhido anteriormente. "
    "Confirma Alteração?"_s;

// Order 70 of customer 7, type 1 (VENDA), released by a supervisor for that type; a third
// type, 8, must be released before it is invoiced.
class AcoesPedidoTest : public tarvo::sales::testing::PedidoJanelaTest {
protected:
    // Declared before `w`, so `dm` and `lista` are destroyed after the window that was built on
    // them.
    Tdm_venda dm{db};
    FakeLista lista{db};
    std::unique_ptr<TF_pedido> w;

    AcoesPedidoTest()
    {
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, HAB_VENDA,"
                " DEVOLUCAO, EXIGE_LIB_FAT) VALUES (1, 8, 'VENDA FUTURA', 'S', 'S', 'S', 'N',"
                " 'S')"_s);
        order(70, "D", 100, 0);
        // All six release fields are filled, so `releaseCleared` starts out false and can only
        // turn true through the window's own work.
        db.exec(u"UPDATE PV_PEDIDO SET PED_BLOQUEADO_TPMOVTO = 'N', NOME_USER_DESBLOQ_TPMOVTO ="
                " 'GERENTE', DT_DESBLOQ_TPMOVTO = ?, COD_USER_DESBLOQ_TPMOVTO = 2,"
                " IP_DESBLOQ_TPMOVTO = '10.0.0.9', ESTACAO_DESBLOQ_TPMOVTO = 'CAIXA2',"
                " JUSTIF_DESBLOQ_TPMOVTO = 'CLIENTE ANTIGO' WHERE COD_PED = 70"_s,
                {QDateTime(QDate(2026, 12, 18), QTime(9, 0))});
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 5, 'LEITE INTEGRAL 1L', 'UN')"_s);
        // One item, 10 × 4.5 without discount = 45, gives the item tests a current row to write
        // the document's item number into.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                " DESCONTO, VR_TOTAL) VALUES (1, 70, 1, '5', 'UN', 10, 4.5, 0, 45)"_s);
        openExisting(dm, 70);
        w = window(dm, lista);
        w->show();
    }
    ~AcoesPedidoTest() override
    {
        // Closing can raise a question about changed items, so a test that leaves one changed must
        // queue an answer before it ends.
        if (w)
            w->close();
        w.reset();
    }

    // Const so that `releaseCleared` can call it, yet the reference it returns still lets tests
    // set or clear the field.
    db::Field &header(const char *field) const
    {
        return dm.tbPedido.FieldByName(QString::fromLatin1(field));
    }
    // The clerk enters the combo, picks a type and leaves it for the next field.
    void pickType(int type)
    {
        // `sendEvent` delivers at once and needs no real keyboard focus, so the handlers have run
        // by the time `pickType` returns.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w->dblckTipoMovto, &in);
        const int index = w->dblckTipoMovto->findData(type);
        // A failed ASSERT leaves only this helper; the calling test carries on with the type
        // unchanged.
        ASSERT_GE(index, 0) << type;
        // Opening the list and coming back from it with the choice is no exit nor entry.
        QFocusEvent toList(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(w->dblckTipoMovto, &toList);
        w->dblckTipoMovto->setCurrentIndex(index);
        // Qt emits `activated` only for a user's choice, not for `setCurrentIndex`, so it is
        // emitted by hand.
        Q_EMIT w->dblckTipoMovto->activated(index);
        QFocusEvent fromList(QEvent::FocusIn, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(w->dblckTipoMovto, &fromList);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w->dblckTipoMovto, &out);
    }
    // `PED_BLOQUEADO_TPMOVTO` is not in the list: a type change gives it a new S or N instead of
    // clearing it.
    bool releaseCleared() const
    {
        for (const char *f :
             {"NOME_USER_DESBLOQ_TPMOVTO", "DT_DESBLOQ_TPMOVTO", "COD_USER_DESBLOQ_TPMOVTO",
              "IP_DESBLOQ_TPMOVTO", "ESTACAO_DESBLOQ_TPMOVTO", "JUSTIF_DESBLOQ_TPMOVTO"})
            if (!header(f).IsNull())
                return false;
        return true;
    }
    bool shows(const QIcon &icon) const
    {
        // `QIcon` has no equality operator. Copies of one icon share a cache key, so this tells
        // whether the button holds that very icon; the same picture loaded twice would not match.
        return w->btnDesbloqPed->icon().cacheKey() == icon.cacheKey();
    }
};

TEST_F(AcoesPedidoTest, TheRelatedDocumentIsAskedAgainUntilItFitsAndStoredTrimmed)
{
    ASSERT_TRUE(w->Criado());
    header("DOC_RELACIONADO").SetValue(u" NF 1 "_s);
    // The first answer has 16 characters and is refused. The second has 19 as typed but 15 once
    // trimmed, so it passes only if the blanks are dropped before the length is checked.
    boxes.type(u"1234567890123456"_s).type(u"  123456789012345  "_s);
    w->btnDocumentoRelacional->click();
    EXPECT_EQ(header("DOC_RELACIONADO").AsString(), u"123456789012345"_s);
    ASSERT_EQ(boxes.asked().size(), 2);
    EXPECT_EQ(boxes.asked()[0].caption, u"Documento"_s);
    EXPECT_EQ(boxes.asked()[0].prompt, u"Informe o documento relacionado ao pedido"_s);
    EXPECT_EQ(boxes.asked()[0].initialText, u"NF 1"_s);
    // The repeated prompt offers the refused text for correction, not the stored document.
    EXPECT_EQ(boxes.asked()[1].initialText, u"1234567890123456"_s);
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Número do documento não pode conter mais de 15 caracteres!"_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);

    // Cancel leaves the document as it was.
    boxes.clear();
    boxes.cancelInput();
    w->btnDocumentoRelacionalClick();
    EXPECT_EQ(header("DOC_RELACIONADO").AsString(), u"123456789012345"_s);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AcoesPedidoTest, TheItemOfTheDocumentNeedsTheDocumentFirst)
{
    // Order 70 has no related document, and the refusal comes before any prompt is opened.
    w->mnuitDocRelacional->trigger();
    EXPECT_EQ(
        boxes.texts(),
        QStringList{u"Necessário informar o documento relacional antes de inserir o item!"_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_TRUE(boxes.asked().isEmpty());
    EXPECT_TRUE(dm.tbPed_item.FieldByName(u"ITEM_DOC_RELACIONAL"_s).IsNull());
}

TEST_F(AcoesPedidoTest, TheItemOfTheDocumentMustBeAWholeNumber)
{
    header("DOC_RELACIONADO").SetValue(u"NF 1"_s);
    db::Field &item = dm.tbPed_item.FieldByName(u"ITEM_DOC_RELACIONAL"_s);

    boxes.type(u"2,5"_s);
    w->mnuitDocRelacional->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Número do item inválido!"_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(item.IsNull());

    boxes.clear();
    boxes.type(u" 3 "_s);
    w->mnuDocRelacionalClick();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(boxes.asked().size(), 1);
    EXPECT_EQ(boxes.asked()[0].caption, u"Item do Documento"_s);
    EXPECT_EQ(boxes.asked()[0].prompt, u"Informe o item do documento relacionado ao pedido"_s);
    // A null item number opens the prompt empty, not with 0.
    EXPECT_EQ(boxes.asked()[0].initialText, QString());
    EXPECT_EQ(item.AsInteger(), 3);
    // Browse state means the number was posted to the item row, not left in a pending edit.
    EXPECT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse);

    // The next question starts from the stored number; Cancel keeps it.
    boxes.clear();
    boxes.cancelInput();
    w->mnuDocRelacionalClick();
    EXPECT_EQ(boxes.asked()[0].initialText, u"3"_s);
    EXPECT_EQ(item.AsInteger(), 3);
    boxes.answerYes(); // the fixture's close drops the changed item
}

TEST_F(AcoesPedidoTest, ARefusedTypeChangeRestoresThePreviousTypeInComboAndHeader)
{
    boxes.answerNo();
    pickType(5);
    ASSERT_EQ(boxes.texts(), QStringList{releaseQuestion});
    // With No as the default, a stray Enter keeps the existing release.
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
    EXPECT_EQ(header("TIPO_MOVTO").AsInteger(), 1);
    EXPECT_EQ(w->dblckTipoMovto->currentText(), u"VENDA"_s);
    EXPECT_EQ(header("JUSTIF_DESBLOQ_TPMOVTO").AsString(), u"CLIENTE ANTIGO"_s);
}

TEST_F(AcoesPedidoTest, ChangingTheTypeTwiceToTheSameValueAsksOnce)
{
    boxes.answerYes();
    pickType(5);
    EXPECT_EQ(boxes.texts(), QStringList{releaseQuestion});
    EXPECT_TRUE(releaseCleared());
    // A supervisor releases the new type; picking it again changes nothing.
    header("JUSTIF_DESBLOQ_TPMOVTO").SetValue(u"BONIFICACAO AUTORIZADA"_s);
    boxes.clear();
    pickType(5);
    // A further exit without a new choice must also stay silent and keep the new release.
    w->dblckTipoMovtoExit();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(header("TIPO_MOVTO").AsInteger(), 5);
    EXPECT_EQ(header("JUSTIF_DESBLOQ_TPMOVTO").AsString(), u"BONIFICACAO AUTORIZADA"_s);
}

// The type the order moves to decides its invoicing block.
TEST_F(AcoesPedidoTest, TheNewTypeDecidesTheInvoicingBlock)
{
    // The order of the cases matters: each starts from the type the one before left, 1 to 8, 8 to
    // 5, 5 to 1, so every pass is a real change.
    const struct {
        int type;
        const char *block;
        bool buttonEnabled;
    } cases[] = {{8, "S", true}, {5, "N", false}, {1, "N", false}};
    // An empty justification is enough to suppress the question, although the other five release
    // fields are still filled on the first pass.
    header("JUSTIF_DESBLOQ_TPMOVTO").Clear();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // Button, flag and blink counter are set again for each case, so a disabled button or a
        // zero counter can only come from that type change.
        w->btnDesbloqPed->setEnabled(true);
        w->Estado().DesbloqueioTpMovtoPendente = true;
        w->Estado().PiscaBotaoDesbloqueio = 1;
        pickType(c.type);
        EXPECT_EQ(header("PED_BLOQUEADO_TPMOVTO").AsString(), QString::fromLatin1(c.block));
        EXPECT_EQ(w->btnDesbloqPed->isEnabled(), c.buttonEnabled);
        EXPECT_EQ(w->Estado().DesbloqueioTpMovtoPendente, c.buttonEnabled);
        if (!c.buttonEnabled) {
            EXPECT_EQ(w->Estado().PiscaBotaoDesbloqueio, 0);
            EXPECT_TRUE(shows(w->Image1));
        }
        EXPECT_TRUE(releaseCleared());
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

TEST_F(AcoesPedidoTest, TheReleaseButtonBlinksWhileTheReleaseIsPending)
{
    ASSERT_NE(w->Timer2, nullptr);
    EXPECT_EQ(w->Timer2->interval(), 1000);
    EXPECT_TRUE(w->Timer2->isActive());
    ASSERT_EQ(w->imglstPedido.size(), 2);
    EXPECT_TRUE(shows(w->Image1));

    // Nothing pending, not released for a type that needs it: the button keeps its picture.
    w->Timer2Timer();
    EXPECT_TRUE(shows(w->Image1));

    header("JUSTIF_DESBLOQ_TPMOVTO").Clear();
    // Disabled first, to show that a tick with a pending release enables the button by itself.
    w->btnDesbloqPed->setEnabled(false);
    w->Estado().DesbloqueioTpMovtoPendente = true;
    w->Timer2Timer();
    EXPECT_TRUE(w->btnDesbloqPed->isEnabled());
    EXPECT_TRUE(shows(w->imglstPedido[1]));
    w->Timer2Timer();
    EXPECT_TRUE(shows(w->imglstPedido[0]));
    w->Timer2Timer();
    EXPECT_TRUE(shows(w->imglstPedido[1]));

    // Released for a type that needs it: steady on the first picture.
    header("TIPO_MOVTO").SetValue(8);
    // The test leaves the pending flag alone; type 8 together with a justification is what stops
    // the blinking.
    header("JUSTIF_DESBLOQ_TPMOVTO").SetValue(u"CLIENTE ANTIGO"_s);
    w->Timer2Timer();
    EXPECT_TRUE(shows(w->imglstPedido[0]));
    EXPECT_EQ(w->Estado().PiscaBotaoDesbloqueio, 0);
    // A second tick tells a steady picture from one blink phase that happened to land on it.
    w->Timer2Timer();
    EXPECT_TRUE(shows(w->imglstPedido[0]));
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

TEST_F(AcoesPedidoTest, TheKitCompositionWizardIsNotAvailableYet)
{
    // Without the wizard registered: another test of this program may have left its windows'
    // registrations behind.
    forgetFormClasses();
    // `click()` does nothing on a disabled button, so it is enabled first.
    w->btnEditaComposicao->setEnabled(true);
    w->btnEditaComposicao->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Rotina ainda não disponível"_s});
}

// How the clerk sees the related-document box over the window, the release button blinking.
TEST_F(AcoesPedidoTest, Picture)
{
    w->resize(1280, 720);
    w->btnDocumentoRelacional->setVisible(true);
    header("JUSTIF_DESBLOQ_TPMOVTO").Clear();
    w->Estado().DesbloqueioTpMovtoPendente = true;
    w->Timer2Timer();
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"f_pedido_acoes"_s);
    tarvo::testing::salvaFoto(w->grab().toImage(), u"f_pedido_acoes"_s);

    QtMessagePresenter presenter;
    // From here a real modal dialog opens instead of a scripted answer.
    installMessagePresenter(&presenter);
    QImage box;
    // Queued before the dialog opens, because the click handler blocks until it closes; the timer
    // then fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        // This ASSERT leaves only the lambda, so `box` stays null and the check after the dialog
        // fails as well.
        ASSERT_NE(dialog, nullptr);
        QCoreApplication::processEvents();
        box = dialog->grab().toImage();
        dialog->reject();
    });
    header("DOC_RELACIONADO").SetValue(u"NF-E 35261234"_s);
    w->btnDocumentoRelacionalClick();
    // `boxes` goes back in before the local `presenter` is destroyed, and so that closing the
    // window in the destructor meets scripted answers again.
    installMessagePresenter(&boxes);
    EXPECT_FALSE(box.isNull());
    tarvo::testing::salvaFoto(box, u"documento_relacionado"_s);
    EXPECT_EQ(header("DOC_RELACIONADO").AsString(), u"NF-E 35261234"_s);
}

} // namespace
