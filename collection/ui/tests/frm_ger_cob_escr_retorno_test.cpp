#include "collection/ui/frm_ger_cob_escr.h"

#include "collection/ui/tests/captura_escritural_fixture.h"
#include "collection/ui/tests/contexto_janela.h"
#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/file_picker.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// The capture company on the centre's return page: bank 033 with its "Ry" portfolio 101 whose
// return folder holds the file; holder 5 (branch 1) is the user's and was opened on 30/11.
struct RetornoJanelaFixture : receivables::testing::CapturaEscrituralFixture {
    tarvo::testing::ScriptedMessages boxes;
    QPointer<QWidget> janela;

    RetornoJanelaFixture()
    {
        db.exec(u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '033', 'SANTANDER')"_s);
        db.exec(u"UPDATE CB_CARCOB SET DIRRETORNO = ?"_s, {pasta + u"/"_s});
        db.exec(u"INSERT INTO CX_PORTADOR_USUARIO (COD_EMP, COD_FIL, COD_PORT, COD_USER) VALUES"
                " (1, 1, 5, 1)"_s);
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA) VALUES"
                " (1, 1, 5, ?)"_s,
                {QDate(2026, 11, 30).startOfDay()});
        app::registerUsageLogRoutines();
        grava(retorno({{"06", 8001}}));
        collection::testing::EntraNaEmpresa(db);
    }
    ~RetornoJanelaFixture() { collection::testing::SaiDaEmpresa(janela); }

    // The page with branch 1, bank 033 and its portfolio chosen.
    TfrmGerCobEscr *abre()
    {
        auto *w = collection::testing::Mostra(new TfrmGerCobEscr(db, nullptr), janela);
        w->pgcPrincipal->setCurrentWidget(w->tbsRetorno);
        w->dblckFilialRetorno->setCurrentIndex(w->dblckFilialRetorno->findData(1));
        w->dblckFilialRetornoChange();
        w->cbbBancoRet->setCurrentIndex(w->cbbBancoRet->findText(u"033"_s, Qt::MatchStartsWith));
        w->cbbBancoRetChange();
        return w;
    }
};

} // namespace

TEST(FrmGerCobEscrRetorno, ThePortfolioProposesItsFolderAndCapturarSettlesAndRenames)
{
    RetornoJanelaFixture f;
    TfrmGerCobEscr *w = f.abre();
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmGerCobEscr"_s);
    EXPECT_EQ(w->actGerar->text(), u"Capturar"_s);
    EXPECT_TRUE(w->cbbCarCobRet->currentText().startsWith(u"101"_s));
    EXPECT_EQ(w->edtPathArqIntRet->text(), f.pasta + u"/"_s);
    // The history edit holds 50 characters.
    EXPECT_EQ(w->edtHistorico->text(), u"Ref.Liq. de Boletos - 033-SANTANDER Cart. 101-SIMP"_s);
    // The dialog opens at the folder with the portfolio's extension.
    ui::ScriptedFilePicker picker;
    picker.choose(f.pedido.caminho);
    w->sbtAbrirDialogoRetClick();
    ASSERT_EQ(picker.pedidos().size(), 1);
    EXPECT_EQ(picker.pedidos()[0].inicio, f.pasta + u"/*.RET"_s);
    EXPECT_EQ(picker.pedidos()[0].filtro, u"Arquivos de retorno (*.RET *.TXT)"_s);
    EXPECT_EQ(w->edtPathArqIntRet->text(), f.pedido.caminho);
    // A cancelled dialog keeps the path.
    w->sbtAbrirDialogoRetClick();
    EXPECT_EQ(w->edtPathArqIntRet->text(), f.pedido.caminho);
    // A portfolio whose remittances are .TXT still shows the bank's .RET returns.
    f.db.exec(u"UPDATE CB_CARCOB SET EXTREMESSA = '.TXT'"_s);
    w->sbtAbrirDialogoRetClick();
    ASSERT_EQ(picker.pedidos().size(), 3);
    EXPECT_EQ(picker.pedidos()[2].inicio, f.pasta + u"/*.TXT"_s);
    EXPECT_EQ(picker.pedidos()[2].filtro, u"Arquivos de retorno (*.TXT *.RET)"_s);
    f.db.exec(u"UPDATE CB_CARCOB SET EXTREMESSA = '.RET'"_s);

    // Without a holder on the portfolio the panel stays as it was, with nothing chosen.
    EXPECT_FALSE(w->pnlIntegracao->isVisible());
    EXPECT_TRUE(w->cbbPortador->currentText().isEmpty());
    EXPECT_EQ(w->cbbPortador->findText(u"005-CAIXA"_s), 1);
    w->actGerar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(
        w->mmResultado->toPlainText().contains(u"Boleto Número: 8001 Liquidado com Êxito"_s))
        << w->mmResultado->toPlainText().toStdString();
    EXPECT_EQ(f.pagas(), 1);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.OK"_s});
    EXPECT_TRUE(w->actImprimir->isEnabled());

    // "Imprimir" shows the same report, in the order chosen.
    QStringList mostrados;
    report::setPreviewHook([&mostrados](const report::Document &d, const QString &) {
        mostrados << report::dumpPages(d);
    });
    w->rdbVendedor->setChecked(true);
    w->actImprimir->trigger();
    report::setPreviewHook({});
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_TRUE(mostrados[0].contains(u"text Vendedor:"_s));
    EXPECT_TRUE(mostrados[0].contains(u"text Desp.Cob."_s));
    EXPECT_TRUE(mostrados[0].contains(u"text Carteira: "_s + w->cbbCarCobRet->currentText()));

    // The same bytes again: asked first, "No" keeps everything.
    f.grava(f.retorno({{"06", 8001}}));
    w->edtPathArqIntRet->setText(f.pedido.caminho);
    f.boxes.answerNo();
    w->actGerar->trigger();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"Este arquivo de retorno já foi capturado."_s));
    EXPECT_EQ(f.auditorias(), 1);
}

TEST(FrmGerCobEscrRetorno, TheCaptureWaitsForBranchHolderAndPassword)
{
    RetornoJanelaFixture f;
    TfrmGerCobEscr *w = f.abre();
    w->edtPathArqIntRet->setText(f.pedido.caminho);
    w->dblckFilialRetorno->setCurrentIndex(-1);
    w->actGerar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a filial!"_s});
    f.boxes.clear();
    w->dblckFilialRetorno->setCurrentIndex(w->dblckFilialRetorno->findData(1));
    w->dblckFilialRetornoChange();

    // The portfolio's holder and account are chosen and open the panel.
    f.db.exec(u"UPDATE CB_CARCOB SET COD_PORT = 5, COD_CTA = '101'"_s);
    w->cbbCarCobRetChange();
    EXPECT_TRUE(w->pnlIntegracao->isVisible());
    EXPECT_EQ(w->cbbPortador->currentText(), u"005-CAIXA"_s);
    EXPECT_EQ(w->cbbConta->currentText(), u"101       -RECEBIMENTOS"_s);
    w->cbbPortador->setCurrentIndex(0);
    w->cbbConta->setCurrentIndex(0);
    // The portfolio proposes its folder again: without a file name nothing is read.
    EXPECT_EQ(w->edtPathArqIntRet->text(), f.pasta + u"/"_s);
    w->actGerar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Arquivo de retorno não encontrado."_s});
    f.boxes.clear();
    w->edtPathArqIntRet->setText(f.pedido.caminho);
    // A holder is required and none is chosen: the panel opens on it.
    f.db.exec(u"UPDATE CR_PARAMETROS SET OBRIG_VINC_CXBC = 'S'"_s);
    w->actGerar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Obrigatório vínculo de Portador(Caixa e Bancos)"_s});
    EXPECT_TRUE(w->pnlIntegracao->isVisible());
    EXPECT_EQ(f.pagas(), 0);
    f.boxes.clear();

    // The holder's password: a wrong one shows the password panel, Enter with the right one
    // captures once the refusal's wait is over.
    const QDateTime agora(QDate(2026, 12, 2), QTime(10, 0));
    f.db.setFixedClock(agora);
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = ? WHERE COD_PORT = 5"_s, {hashPassword(u"cx5"_s)});
    w->cbbPortador->setCurrentIndex(w->cbbPortador->findText(u"005-CAIXA"_s));
    w->cbbConta->setCurrentIndex(1);
    w->edtSenha->setText(u"errada"_s);
    w->actGerar->trigger();
    EXPECT_TRUE(w->pnlSenha->isVisible());
    // The page still fits with both panels open.
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmGerCobEscr"_s);
    EXPECT_TRUE(w->edtSenha->text().isEmpty());
    EXPECT_EQ(f.pagas(), 0);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    f.db.setFixedClock(agora.addSecs(3600));
    w->edtSenha->setText(u"cx5"_s);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w->edtSenha, &enter);
    EXPECT_FALSE(w->pnlSenha->isVisible());
    EXPECT_EQ(f.pagas(), 1) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(w->mmResultado->toPlainText().contains(
        u"Valor Total integrado ao Caixas e Bancos...: R$ 100,00"_s))
        << w->mmResultado->toPlainText().toStdString();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 1);
}

TEST(FrmGerCobEscrRetorno, AnAcbrPortfolioGoesToThePackWhichIsNotInstalledHere)
{
    RetornoJanelaFixture f;
    f.db.exec(u"UPDATE CB_CARCOB SET TIPO_IMPRESSAO = 'ACBR'"_s);
    TfrmGerCobEscr *w = f.abre();
    w->edtPathArqIntRet->setText(f.pedido.caminho);
    w->actGerar->trigger();
    EXPECT_EQ(f.boxes.texts().join(u'|').contains(u"ACBr não está instalado nesta estação."_s),
              true)
        << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.pagas(), 0);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.RET"_s});
}
