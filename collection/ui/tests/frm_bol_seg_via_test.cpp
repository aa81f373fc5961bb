#include "collection/ui/frm_bol_seg_via.h"

#include "collection/ui/collection_windows.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "collection/tests/reimp_fixture.h"
#include "collection/ui/frm_tit_det_cob.h"
#include "receivables/ui/tests/titulos_cliente_fixture.h"
#include "receivables/ui/tf_tituloscli.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using tarvo::testing::FakeSmtpServer;
using namespace Qt::StringLiterals;

namespace {

// Title 1520 carries boletos ('S'); its instalment 3 has boleto 100, registered at the bank and
// credited. User 7 has no mail settings: branch 1 mails through the fake server.
struct Fixture : reimp_fixture::ReimpFixture {
    tarvo::testing::ScriptedMessages boxes;
    FakeSmtpServer smtp;
    int aberturas = 0;

    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        db::TRyApplicationContext::SetUserData(user);
        titulos_cliente_fixture::CriaTabelasDeFora(db);
        collection::instalaBoletoNosTitulos();
        parametrosEmailNFe(int(smtp.port()));
        db.exec(u"UPDATE TCLIENTES SET EMAIL = 'financeiro@bompreco.com.br' WHERE COD_CLI = 10"_s);
        db.exec(u"UPDATE CR_TITULO SET BOLETO = 'S' WHERE TITULO = 1520"_s);
        db.exec(u"UPDATE CR_PARCELAS SET OCO_REG = '02', DT_OCO_REG = '2024-02-12 00:00:00',"
                " OCO_RET = '06', DT_OCO_RET = '2024-05-11 00:00:00' WHERE BOLID = 100"_s);
        db.exec(u"UPDATE CB_BOLETOCOBRANCA SET MOTIVO_OCO_RET = 'LIQUIDACAO NORMAL',"
                " DT_CREDITO = '2024-05-13 00:00:00', COD_BANCOB = '341', AGENCIACOB = '0987'"
                " WHERE NOSSONUMERO = 100"_s);
    }
    ~Fixture()
    {
        TfrmBolSegVia::DefineExecucao(nullptr);
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // The titles window on the instalment with boleto 100.
    std::unique_ptr<TF_tituloscli> titulos()
    {
        auto w = std::make_unique<TF_tituloscli>(db, &dm);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->CarregaCliente(10);
        for (int r = 0; r < w->DBGrid1->rowCount(); ++r)
            if (w->Linhas()[r].bolid == 100)
                w->DBGrid1->setCurrentCell(r, 0);
        return w;
    }
};

// "Boleto" on an instalment with its boleto: confirmed, the second copy opens for it and mails
// the reprinted PDF with the branch's settings.
TEST(FrmBolSegVia, TheTitlesBoletoButtonMailsTheSecondCopy)
{
    Fixture f;
    auto w = f.titulos();
    TfrmBolSegVia::DefineExecucao([&](TfrmBolSegVia &j) {
        ++f.aberturas;
        EXPECT_EQ(j.windowTitle(), u":: 2ª Via Boleto ::"_s);
        EXPECT_EQ(j.BolId, 100);
        EXPECT_EQ(j.TipoImpressaoSegVia(), u"Ry"_s);
        EXPECT_EQ(j.edtEmail->text(), u"financeiro@bompreco.com.br"_s);
        EXPECT_EQ(j.edtAssunto->text(), u"2ª Via do boleto"_s);
        EXPECT_EQ(j.memMensagem->toPlainText(),
                  u"Caro Cliente, segue em anexo boleto em formato .PDF,\nObrigado."_s);
        EXPECT_TRUE(j.rdbTela->isChecked());
        EXPECT_FALSE(j.edtEmail->isEnabled());
        tarvo::testing::expectFitsClerkScreens(&j, u"TfrmBolSegVia"_s);
        j.rdbEmail->setChecked(true);
        EXPECT_TRUE(j.edtEmail->isEnabled());
        j.opcoesEmail.caFile = FakeSmtpServer::certificateFile();
        f.boxes.clear();
        j.btnGerarClick();
        EXPECT_EQ(j.stbStatus->text(), u"E-mail enviado com sucesso!"_s);
        EXPECT_EQ(f.boxes.texts(),
                  QStringList{u"Boleto 100-BOM PRECO enviado para financeiro@bompreco.com.br com"
                              " sucesso!"_s});
    });
    const auto antes = f.conteudo();
    f.boxes.answerYes();
    w->btnBoletoClick();
    EXPECT_EQ(f.aberturas, 1);
    const auto mensagens = f.smtp.messages();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].data.contains("Boleto_100.pdf"));
    EXPECT_EQ(f.conteudo(), antes);
}

// "Cob.Escritural" shows the boleto's registration, return and liquidation data; its
// "2a.Via Boleto" prints the copy on screen, and a paid instalment is refused.
TEST(FrmBolSegVia, TheDetailsWindowShowsTheBoletoAndGivesItsCopy)
{
    Fixture f;
    auto w = f.titulos();
    w->btnDetCobEscClick();
    auto *d = w->findChild<TfrmTitDetCob *>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), u":: Detalhes Cobrança Escritural ::"_s);
    EXPECT_EQ(d->edtBanco->text(), u"001"_s);
    EXPECT_EQ(d->edtCarteira->text(), u"18"_s);
    EXPECT_EQ(d->edtOcoReg->text(), u"02"_s);
    EXPECT_EQ(d->edtDtOcoReg->text(), u"12/02/2024"_s);
    EXPECT_EQ(d->edtOcoRet->text(), u"06"_s);
    EXPECT_EQ(d->edtMotivoOcoRet->text(), u"LIQUIDACAO NORMAL"_s);
    EXPECT_EQ(d->edtDtCredito->text(), u"13/05/2024"_s);
    EXPECT_EQ(d->edtBanCob->text(), u"341"_s);
    EXPECT_EQ(d->edtAgenciaCob->text(), u"0987"_s);
    tarvo::testing::expectFitsClerkScreens(d, u"TfrmTitDetCob"_s);
    TfrmBolSegVia::DefineExecucao([&](TfrmBolSegVia &j) {
        ++f.aberturas;
        j.btnGerarClick();
    });
    f.boxes.answerYes();
    d->btnSegViaClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Confirma emissão 2a. Via do boleto 100 ?"_s});
    EXPECT_EQ(f.aberturas, 1);
    EXPECT_EQ(f.ry->impressos.size(), 1u);
    d->close();

    LinhaTituloCliente paga = w->Linhas()[w->DBGrid1->currentRow()];
    paga.dtPagto = QDateTime(QDate(2024, 5, 12), QTime(0, 0));
    TfrmTitDetCob detalhes(f.db, &f.dm, paga, 10, u"BOM PRECO"_s);
    f.boxes.clear();
    detalhes.btnSegViaClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Parcela liquidada ! Impossível emitir boleto 2a.via !"_s});
    EXPECT_EQ(f.aberturas, 1);
}

} // namespace
