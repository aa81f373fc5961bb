// The voiding window at the authority: its fields from the branch, the first number copied into
// the last, a granted run from its button, the log saved as rich text, and the wizard moved on
// by a timer once the authority granted.

#include "nfe/ui/frm_inutilizar_nfe_sefaz.h"

#include "framework/testing/layout_check.h"
#include "nfe/ui/nfe_step_widgets.h"
#include "nfe/ui/nfe_wizard_host.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

struct AssistenteAberto final : AssistentesNFe {
    int movimentos = 0;
    bool InutilizacaoAberta() const override { return true; }
    void MostraInutilizacaoERP() override { ++movimentos; }
};

struct JanelaInutilizacao {
    AmbienteNFeUi a;
    QPointer<TfrmInutilizarNFe_SEFAZ> form;

    JanelaInutilizacao()
    {
        QDir(a.pasta.path()).mkpath(u"inut"_s);
        a.exec("UPDATE NFE_PARAMETROS SET PATHXML_INUTILIZACAO = ?, PATH_CERTIFICADO_DIGITAL = ?",
               {a.pasta.path() + u"/inut/"_s, u"EMPRESA TESTE LTDA:12345678000195"_s});
        a.exec("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
               " PRODUTO) VALUES ('Nota Fiscal', 2, 7, 'Inutilizar NFe', 'S', 'S', 1)");
        a.exec("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
               " ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 2, 7, 'S', 'N', 'N')");
        form = new TfrmInutilizarNFe_SEFAZ(a.dm, a.status);
        form->esperaAssistenteMs = 0;
        form->resize(1016, 660);
        form->show();
        QCoreApplication::processEvents();
        a.caixas.clear();
    }
    ~JanelaInutilizacao()
    {
        instalaAssistentesNFe(nullptr);
        delete form.data();
    }
    TfrmInutilizarNFe_SEFAZ *operator->() const { return form.data(); }
    void inutiliza(const QString &inicial, const QString &justificativa)
    {
        form->edtNFInicial->clear();
        QTest::keyClicks(form->edtNFInicial, inicial);
        form->edtJustific->setText(justificativa);
        a.caixas.answerYes();
        form->findChild<QPushButton *>(u"btnInutilizar"_s)->click();
    }
};

} // namespace

TEST(FrmInutilizarNFeSefaz, ShowsTheBranchAndVoidsFromTheButton)
{
    JanelaInutilizacao w;
    EXPECT_EQ(w->windowTitle(), u":: Inutilizar NFe ::"_s);
    EXPECT_EQ(w->dblckFilial->currentData().toInt(), 1);
    EXPECT_EQ(w->dbeCNPJ->text(), u"12345678000195"_s);
    EXPECT_EQ(w->edtSerie->text(), u"1"_s);
    EXPECT_EQ(w->edtModelo->text(), u"55"_s);
    EXPECT_EQ(w->edtAno->text(), QDate::currentDate().toString(u"yy"_s));
    tarvo::testing::expectFitsClerkScreens(w.form.data(), u"TfrmInutilizarNFe_SEFAZ"_s);

    w.inutiliza(u"120"_s, u"NUMERACAO PULADA NO SISTEMA"_s);
    EXPECT_EQ(w->edtNFFinal->text(), u"120"_s);
    EXPECT_TRUE(w->memoInut->toPlainText().endsWith(
        u"**** Inutilização do número 120 à 120 da NFe efetuada com sucesso! ****"_s))
        << w->memoInut->toPlainText().toStdString();
    EXPECT_TRUE(QFile::exists(w.a.pasta.path() + u"/inut/RETINUT_120_120.xml"_s));

    const QString rtf = w.a.pasta.path() + u"/log.rtf"_s;
    ASSERT_TRUE(SalvaLogRtf(w->memoInut, rtf));
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_TRUE(conteudo.startsWith("{\\rtf1")) << conteudo.left(20).toStdString();
    EXPECT_TRUE(conteudo.contains("efetuada com sucesso"));
}

TEST(FrmInutilizarNFeSefaz, AGrantMovesTheOpenWizardOnByATimer)
{
    JanelaInutilizacao w;
    AssistenteAberto assistente;
    instalaAssistentesNFe(&assistente);

    w.a.componente.roteiro().inutilizacaoStatus = 241;
    w.inutiliza(u"130"_s, u"NUMERACAO PULADA NO SISTEMA"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(assistente.movimentos, 0);

    w.a.componente.roteiro().inutilizacaoStatus = 102;
    w.inutiliza(u"130"_s, u"NUMERACAO PULADA NO SISTEMA"_s);
    // Nothing moves before the timer fires.
    EXPECT_EQ(assistente.movimentos, 0);
    QTest::qWait(20);
    EXPECT_EQ(assistente.movimentos, 1);
}
