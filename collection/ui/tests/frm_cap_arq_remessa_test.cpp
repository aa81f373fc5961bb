#include "collection/ui/frm_cap_arq_remessa.h"

#include "collection/conta_cobrebem.h"
#include "collection/ui/tests/janela_cobranca_fixture.h"
#include "framework/core/app_home.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// Boleto 8001 of title 10 in bank 341, CobreBem portfolio 109, whose return folder holds
// "CB0101.RET"; holder 5 preselected with account 101; user 7 may capture returns.
struct CapturaJanelaFixture : tarvo::collection::testing::JanelaCobrancaFixture {
    QTemporaryDir dir;
    ContaCobreBemGravador conta;

    CapturaJanelaFixture()
    {
        direito(receivables::kItemCapturaLiquidacoes);
        db.exec(u"UPDATE CR_PARCELAS SET BOLID = 8001 WHERE TITULO = 10"_s);
        db.exec(u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '341', 'ITAU')"_s);
        db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO,"
                " NOVO_MODELO_CAP, COD_OCO_LIQ1, DIRRETORNO, EXTREMESSA, EXTREMESSAPOSCAP,"
                " COD_PORT, COD_CTA) VALUES (1, '341', '109', 'SIMPLES', 'COBREBEM', 'S', '06',"
                " ?, '.RET', '.CAP', 5, '101')"_s,
                {dir.path()});
        QFile f(QDir(dir.path()).filePath(u"CB0101.RET"_s));
        if (f.open(QIODevice::WriteOnly))
            f.write("retorno");
        conta.retornoRoteirizado = {{{u"CodigoOcorrencia"_s, u"06"_s},
                                     {u"NumeroDocumento"_s, u"8001"_s},
                                     {u"DataOcorrencia"_s, u"02/12/2026"_s},
                                     {u"Pagamento"_s, true},
                                     {u"ValorPago"_s, 100.0}}};
    }

    std::unique_ptr<TfrmCapArqRemessa> escolhida()
    {
        auto w = std::make_unique<TfrmCapArqRemessa>(db, &conta);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->FormShow();
        w->edtBanCob->setText(u"341"_s);
        w->edtBanCobExit();
        w->cbbCarCobExit();
        return w;
    }
};

TEST(FrmCapArqRemessa, OpensFromTheReceivablesMenuRowAndFits)
{
    CapturaJanelaFixture f;
    auto *janela = f.abreDoMenu<TfrmCapArqRemessa>(u"Captura Liquidações"_s);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: Captura Liquidações ::"_s);
    EXPECT_EQ(janela->btnIntegracao->text(), u"+"_s);
    EXPECT_FALSE(janela->btnImprimir->isEnabled());
    tarvo::testing::expectFitsClerkScreens(janela, u"TfrmCapArqRemessa"_s);
    janela->close();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

TEST(FrmCapArqRemessa, ThePortfolioPreselectsItsFilesAndHolderAndTheCaptureSettles)
{
    CapturaJanelaFixture f;
    auto w = f.escolhida();
    EXPECT_EQ(w->cbbNomArq->currentText(), u"CB0101.RET"_s);
    EXPECT_EQ(w->cbbPortador->currentText(), u"005-CAIXA"_s);
    EXPECT_EQ(w->cbbConta->currentText().left(3), u"101"_s);
    EXPECT_EQ(w->btnIntegracao->text(), u"-"_s);
    EXPECT_EQ(w->edtHistorico->text(), u"Ref.Liq. de Boletos - ITAU Cart. 109-SIMPLES"_s);
    // The holder was never opened: nothing is captured.
    w->btnCapturarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Inicialização do portador não encontrada!"_s});
    f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA) VALUES"
              " (1, 1, 5, '2026-11-30')"_s);
    w->btnCapturarClick();
    EXPECT_TRUE(w->mmResultado->toPlainText().contains(
        u"Boleto Número: 8001 Liquidado com Êxito"_s));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 1);
    // The captured file left the list.
    EXPECT_EQ(w->cbbNomArq->count(), 0);
}

TEST(FrmCapArqRemessa, PrintingWritesThePdfUnderTheHomeFolderInTheChosenOrder)
{
    CapturaJanelaFixture f;
    f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA) VALUES"
              " (1, 1, 5, '2026-11-30')"_s);
    QStringList mostrados;
    report::setPreviewHook([&mostrados](const report::Document &d, const QString &) {
        mostrados << report::dumpPages(d);
    });
    auto w = f.escolhida();
    w->btnCapturarClick();
    ASSERT_TRUE(w->btnImprimir->isEnabled()) << f.boxes.texts().join(u'|').toStdString();
    // The status panel is cleared once the capture (and its cash posting) is over.
    auto *painel = w->stbCapArqRemessa->findChild<QLabel *>(u"pnlAguarde"_s);
    ASSERT_NE(painel, nullptr);
    EXPECT_TRUE(painel->text().isEmpty());
    w->rdbVendedor->setChecked(true);
    w->btnImprimir->click();
    report::setPreviewHook({});
    ASSERT_EQ(mostrados.size(), 1) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(mostrados[0].contains(u"text Vendedor:"_s));
    EXPECT_TRUE(mostrados[0].contains(u"text Carteira: 109-SIMPLES"_s));
    const QFileInfo pdf(w->UltimoPdf());
    EXPECT_TRUE(pdf.exists());
    EXPECT_EQ(pdf.absolutePath(), QFileInfo(homePath(u"Log_Cap_Bol"_s)).absoluteFilePath());
    EXPECT_TRUE(pdf.fileName().startsWith(u"341_109-SIMPLES_CB0101_"_s))
        << pdf.fileName().toStdString();
    EXPECT_TRUE(pdf.fileName().endsWith(u".PDF"_s));
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

TEST(FrmCapArqRemessa, AUserWithoutTheRightIsRefusedOnOpening)
{
    CapturaJanelaFixture f;
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    auto *w = new TfrmCapArqRemessa(f.db, &f.conta);
    QPointer<TfrmCapArqRemessa> guarda(w);
    w->show();
    ASSERT_EQ(f.boxes.count(), 1);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull());
}

} // namespace
