#include "sales/ui/frm_data.h"
#include "sales/ui/frm_desbloqueio.h"

#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/ui/form_registry.h"
#include "framework/testing/layout_check.h"
#include "sales/senhas_liberacao.h"
#include "sales/tests/pedido_fixture.h"
#include "sales/ui/sales_windows.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// The sales session of the order tests, with quick password hashes and the release service
// on a clock of the test's own.
class DialogosCentralTest : public tarvo::sales::testing::PedidoTest {
protected:
    PasswordHashLimits limites = passwordHashLimits();
    qint64 agora = 0;

    DialogosCentralTest()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::registerUsageLogRoutines();
        SenhasLiberacao::instancia().defineRelogio([this] { return agora; });
        SenhasLiberacao::instancia().esqueceRecusas();
        db.exec(u"INSERT INTO VD_PARAMETRO (FLAG_CUSTO) VALUES (0)"_s);
    }
    ~DialogosCentralTest() override
    {
        SenhasLiberacao::instancia().esqueceRecusas();
        SenhasLiberacao::instancia().defineRelogio({});
        setPasswordHashLimits(limites);
    }
};

// Types the text and presses Confirm; true when the dialog closed released.
bool confirmaDesbloqueioTeste(TfrmDesbloqueio &dialogo, const QString &texto)
{
    dialogo.edtEntrada->setText(texto);
    dialogo.btnConfirmarClick();
    return dialogo.Resultado && !dialogo.isVisible();
}

} // namespace

// Justification mode: blank asks for it; shorter than the least length is refused with the
// message; the least length itself and any text without a least length are accepted.
TEST_F(DialogosCentralTest, AJustificationNeedsItsLeastLength)
{
    struct Caso {
        int minimo;
        QString texto;
        bool libera;
        QString mensagem;
    };
    const Caso casos[] = {
        {10, u"123456789"_s, false, u"Justificativa deve ter mais de 10 caracteres!"_s},
        {10, u"   123456789   "_s, false, u"Justificativa deve ter mais de 10 caracteres!"_s},
        {10, u"1234567890"_s, true, QString()},
        {0, u"x"_s, true, QString()},
        {0, u"   "_s, false, u"Informe a justificativa!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        TfrmDesbloqueio dialogo(db);
        dialogo.Motivo = u"Desbloqueio de pedido com tipo de movimento"_s;
        dialogo.ModoJustificativa = true;
        dialogo.TamanhoMinimo = c.minimo;
        dialogo.show();
        EXPECT_EQ(dialogo.lblEntrada->text(), u"Justificativa"_s);
        EXPECT_EQ(dialogo.edtEntrada->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(dialogo.lblMotivo->text(), dialogo.Motivo);
        EXPECT_EQ(confirmaDesbloqueioTeste(dialogo, c.texto), c.libera);
        EXPECT_EQ(boxes.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        boxes.clear();
    }
    // Enter in the input confirms; Escape cancels.
    TfrmDesbloqueio teclado(db);
    teclado.ModoJustificativa = true;
    teclado.TamanhoMinimo = 10;
    teclado.show();
    QTest::keyClicks(teclado.edtEntrada, u"1234567890"_s);
    QTest::keyClick(teclado.edtEntrada, Qt::Key_Return);
    EXPECT_TRUE(teclado.Resultado);
    EXPECT_FALSE(teclado.isVisible());
    teclado.show();
    QTest::keyClicks(teclado.edtEntrada, u"1234567890"_s);
    QTest::keyClick(teclado.edtEntrada, Qt::Key_Escape);
    EXPECT_FALSE(teclado.Resultado);
    EXPECT_FALSE(teclado.isVisible());
    EXPECT_TRUE(boxes.empty());
}

// Password mode: the typed password is checked trimmed by the release-password service; a wrong
// one says "Senha inválida!" and counts a refusal; Cancel leaves the result false.
TEST_F(DialogosCentralTest, APasswordIsCheckedByTheReleaseService)
{
    DefineSenhaLiberacao(db, SenhaLiberacao::RegraCredito, u"Credito 1"_s);
    TfrmDesbloqueio dialogo(db);
    dialogo.Motivo = u"Cliente Bloqueado por Regra de Crédito"_s;
    dialogo.Senha = SenhaLiberacao::RegraCredito;
    dialogo.show();
    EXPECT_EQ(dialogo.lblEntrada->text(), u"Senha"_s);
    EXPECT_EQ(dialogo.edtEntrada->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialogo.edtEntrada->maxLength(), 100);

    EXPECT_FALSE(confirmaDesbloqueioTeste(dialogo, u" "_s));
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe a senha!"_s});
    boxes.clear();
    EXPECT_FALSE(confirmaDesbloqueioTeste(dialogo, u"Credito 2"_s));
    EXPECT_EQ(boxes.texts(), QStringList{u"Senha inválida!"_s});
    EXPECT_EQ(SenhasLiberacao::instancia().Recusas(db, SenhaLiberacao::RegraCredito), 1);
    boxes.clear();
    // While the wait after a refusal runs, nothing is checked.
    EXPECT_FALSE(confirmaDesbloqueioTeste(dialogo, u"Credito 1"_s));
    EXPECT_TRUE(boxes.empty());
    agora += 60'000;
    EXPECT_TRUE(confirmaDesbloqueioTeste(dialogo, u"  Credito 1  "_s));
    EXPECT_TRUE(boxes.empty());

    TfrmDesbloqueio cancelado(db);
    cancelado.Senha = SenhaLiberacao::RegraCredito;
    cancelado.show();
    cancelado.edtEntrada->setText(u"Credito 1"_s);
    cancelado.btnCancelarClick();
    EXPECT_FALSE(cancelado.Resultado);
    EXPECT_FALSE(cancelado.isVisible());
}

// Future-only: yesterday is refused with the message and the dialog stays; today is accepted;
// without the mode any date is.
TEST_F(DialogosCentralTest, TheDateDialogInFutureOnlyModeRefusesYesterday)
{
    struct Caso {
        bool futura;
        QDate data;
        bool aceita;
    };
    const Caso casos[] = {
        {true, QDate(2026, 12, 17), false},
        {true, QDate(2026, 12, 18), true},
        {true, QDate(2027, 1, 4), true},
        {false, QDate(2026, 12, 17), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        TfrmData dialogo(db);
        dialogo.Titulo = u"Defina a nova data de entrega do pedido"_s;
        dialogo.SomenteFutura = c.futura;
        dialogo.show();
        EXPECT_EQ(dialogo.lblTitulo->text(), dialogo.Titulo);
        EXPECT_EQ(dialogo.mcData->selectedDate(), QDate(2026, 12, 18));
        dialogo.mcData->setSelectedDate(c.data);
        dialogo.btnConfirmarClick();
        EXPECT_EQ(dialogo.Resultado, c.aceita);
        EXPECT_EQ(dialogo.isVisible(), !c.aceita);
        if (c.aceita) {
            EXPECT_EQ(dialogo.Data, c.data);
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(boxes.texts(),
                      QStringList{u"Data escolhida deve ser maior ou igual a data de hoje!"_s});
        }
        boxes.clear();
    }
}

// Both dialogs open by class name, and are drawn whole (the pictures go beside the test
// binary for a look).
TEST_F(DialogosCentralTest, BothDialogsOpenByClassAndDrawWhole)
{
    registerSalesWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmDesbloqueio"_s));
    EXPECT_TRUE(isFormClassRegistered(u"TfrmData"_s));
    TfrmDesbloqueio senha(db);
    senha.Motivo = u"Cliente Bloqueado por Regra de Crédito"_s;
    senha.Senha = SenhaLiberacao::RegraCredito;
    TfrmDesbloqueio justificativa(db);
    justificativa.Motivo =
        u"Desbloqueio de pedido com tipo de movimento que exige liberação para faturamento"_s;
    justificativa.ModoJustificativa = true;
    justificativa.TamanhoMinimo = 10;
    TfrmData data(db);
    data.Titulo = u"Defina a nova data de entrega do pedido"_s;
    data.SomenteFutura = true;
    for (auto [dialogo, nome, largura] :
         {std::tuple<QDialog *, const char *, int>{&senha, "desbloqueio_senha", 410},
          {&justificativa, "desbloqueio_justificativa", 448},
          {&data, "data_entrega", 0}}) {
        SCOPED_TRACE(nome);
        dialogo->show();
        QCoreApplication::processEvents();
        if (largura) {
            EXPECT_EQ(dialogo->width(), largura);
        }
        EXPECT_GE(dialogo->height(), dialogo->minimumSizeHint().height());
        const QImage shot = dialogo->grab().toImage();
        tarvo::testing::expectFitsClerkScreens(dialogo, QString::fromLatin1(nome));
        tarvo::testing::salvaFoto(shot, QString::fromLatin1(nome));
        dialogo->close();
    }
}
