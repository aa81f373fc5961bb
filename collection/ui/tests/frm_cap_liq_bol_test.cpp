#include "collection/ui/frm_cap_liq_bol.h"

#include "framework/app/module_menu_table.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/retorno_cnab400.h"
#include "receivables/tests/settlement_fixture.h"
#include "collection/ui/collection_windows.h"
#include "receivables/ui/receivables_windows.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Boleto 8001 of title 10 (100,00) in portfolio "09" of bank 237, whose returns lie in a folder.
struct FrmCapLiqBol : ::testing::Test, receivables::testing::SettlementFixture {
    ScriptedMessages boxes;
    QTemporaryDir dir;

    FrmCapLiqBol()
    {
        db.exec(u"UPDATE CR_PARCELAS SET BOLID = 8001 WHERE TITULO = 10"_s);
        db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, BOLID, COD_BAN, COD_CAR, VLR_BOLETO)"
                " VALUES (1, 8001, 8001, '237', '09', 100)"_s);
        db.exec(u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '237', 'BRADESCO')"_s);
        db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO, DIRRETORNO,"
                " EXTREMESSA, EXTREMESSAPOSCAP, COD_CEDENTE) VALUES (1, '237', '09', ' SEM REGISTRO', 'ACBR',"
                " ?, '.RET', '.CAP', '1234567')"_s,
                {dir.path()});
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR)"
                " VALUES (1, 1, 'Contas a Receber', ?, ?, 'S')"_s,
                {kMenuCobrancaSemRegistro, kItemCapturaSemRegistro});
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        QByteArray detalhe(400, ' ');
        const std::pair<int, QByteArray> campos[] = {
            {1, "1"}, {109, "06"}, {111, "021226"}, {127, "0000000000000008001"},
            {153, "0000000010000"}, {241, "0000000000000"}, {254, "0000000010000"},
            {267, "0000000000000"}, {296, "031226"}};
        for (const auto &[pos, texto] : campos)
            detalhe.replace(pos - 1, texto.size(), texto);
        QFile f(QDir(dir.path()).filePath(u"CB0312.RET"_s));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(receivables::testing::bytesRetorno(receivables::testing::registrosRetorno400("237", {detalhe}, {{27, "00000000000001234567"}})));
    }
    ~FrmCapLiqBol() override
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }

    std::unique_ptr<TfrmCapLiqBol> abre()
    {
        auto w = std::make_unique<TfrmCapLiqBol>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

} // namespace

TEST_F(FrmCapLiqBol, OpensFromItsMenuRowAndFits)
{
    registerReceivablesWindows();
    tarvo::collection::registerCollectionWindows();
    const app::LinhaMenuModulo *linha =
        app::LinhaPorCaption(TabelaMenuReceber(), u"Captura Liquidações s/ Registro"_s);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"TfrmCapLiqBol"_s);
    QWidget *w = ui::windowOpener().open(linha->classe, ui::ModoAbertura());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Captura Liquidações ::"_s);
    tarvo::testing::expectFitsClerkScreens(w, linha->classe);
    w->close();
    seedReceivablesMenu(db);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TMENU WHERE DESCRICAO = 'Cobrança Escritural Sem Reg.'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TMENU WHERE DESCRICAO = 'Captura Liquidações s/ Registro'"_s), 1);
}

TEST_F(FrmCapLiqBol, BankPortfolioFileAndCapture)
{
    auto w = abre();
    ASSERT_GE(w->cbbFormaPagto->count(), 2);
    EXPECT_EQ(w->cbbFormaPagto->currentText().trimmed(), QString());
    w->edtBanCobExit();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"Banco Cobrador deve ser preenchido !"_s);
    w->edtBanCob->setText(u"341"_s);
    w->edtBanCobExit();
    EXPECT_EQ(boxes.shown().last().text, u"Banco Cobrador não encontrado !"_s);
    w->edtBanCob->setText(u"237"_s);
    w->edtBanCobExit();
    EXPECT_EQ(w->cbbCarCob->currentText(), u"09 -SEM REGISTRO"_s);
    EXPECT_EQ(w->cbbNomArq->currentText(), u"CB0312.RET"_s);

    boxes.clear();
    w->btnCapturarClick();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"Forma de Pagamento para captura deve ser informada !"_s);
    w->cbbFormaPagto->setCurrentIndex(1);
    boxes.clear();
    boxes.answerNo();
    w->btnCapturarClick();
    EXPECT_EQ(boxes.shown()[0].text, u"Confirma captura do arquivo selecionado ?"_s);
    EXPECT_EQ(boxes.shown()[0].defaultButton, MessageButton::No);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 0);

    boxes.answerYes();
    w->btnCapturarClick();
    EXPECT_TRUE(w->mmResultado->toPlainText().startsWith(u"Boleto (8001) capturado com sucesso..."_s))
        << w->mmResultado->toPlainText().toStdString();
    EXPECT_TRUE(w->btnImprimir->isEnabled());
    EXPECT_EQ(w->cbbNomArq->count(), 0); // renamed to CB0312.CAP
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 1);
    QStringList previstos;
    report::setPreviewHook([&](const report::Document &, const QString &titulo) { previstos << titulo; });
    w->btnImprimirClick();
    report::setPreviewHook({});
    EXPECT_EQ(previstos, QStringList{u":: Captura Liquidações ::"_s});
}

TEST_F(FrmCapLiqBol, WithoutTheRightTheWindowCloses)
{
    db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    auto w = abre();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Error);
}
