// The receivable titles by due date: the menu row, both layouts, the seller of a user tied to
// one, and the report sent as a PDF through the fake mail server.

#include "framework/app/module_menu_table.h"
#include "framework/core/app_home.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/window_opener.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/ui/frm_env_rel_email.h"
#include "receivables/ui/r_tit_venc.h"
#include "receivables/ui/receivables_windows.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeSmtpServer;
using tarvo::testing::ScriptedMessages;

namespace {

// The reports' company with sellers 3 CARLOS (carlos@alfa.com.br) and 4 DANI
// (dani@alfa.com.br), cities 5 and 6, itinerary 9, document type NF, and user 1 ANA whose
// mailbox is the fake server's.
struct TitVenc : ::testing::Test, receivables::testing::ReportsFixture {
    ScriptedMessages caixas;
    std::vector<report::Document> previas;
    // Each test has its own server, and its port is written into the user's row below.
    FakeSmtpServer smtp;
    // Removed together with the fixture, so PDFs written under the home folder do not outlast the
    // test.
    QTemporaryDir home;

    TitVenc()
    {
        setHomeFolder(home.path());
        // The supervisors differ on purpose of the data: CARLOS is under 2 and DANI under 1. The
        // supervisor test relies on that difference.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, EMAIL, COD_SUP_VDA)"
                " VALUES (1, 3, 'CARLOS', 'S', 'carlos@alfa.com.br', 2),"
                " (1, 4, 'DANI', 'S', 'dani@alfa.com.br', 1)"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 5, 'CAMPINAS', 'SP'), (1, 6, 'SANTOS', 'SP')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 9, 'NORTE')"_s);
        db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES"
                " (1, 'NF', 'NOTA FISCAL')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        // The two placeholders take, in order, the scrambled password and the server's port, which
        // is known only at run time. The host is the local machine, so mail stays there.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, EMAIL_HOST,"
                " EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA, EMAIL_CRIPTOGRAFIA, HABVISFIL,"
                " HABVISSUPER) VALUES (1, 1, 'ANA', 'ANA', '127.0.0.1', 'vendas@exemplo.com.br',"
                " ?, ?, 'TLS', 'N', 'N')"_s,
                {CriptografaTexto(u"s3nha-secreta"_s, u"E"_s), int(smtp.port())});
        // An empty result means success. Fatal assertions cannot be used in a constructor, so the
        // body continues even if this one fails.
        EXPECT_TRUE(db::prepareInstallationSecrets(db).isEmpty());
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.corporateName = u"EMPRESA DEMO LTDA"_s;
        company.tradeName = u"EMPRESA DEMO"_s;
        db::TRyApplicationContext::SetCompanyData(company);
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { previas.push_back(d); });
    }
    // Undoes the shared settings made by the constructor (hook, context and home folder) while
    // `previas`, `db` and the temporary folder still exist.
    ~TitVenc() override
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
        setHomeFolder(QString());
    }

    // Opens the report on December 2026, a period that has titles. A test needing another period
    // or another user setting changes the dates afterwards, or the database beforehand.
    std::unique_ptr<TR_tit_venc> abre()
    {
        auto w = std::make_unique<TR_tit_venc>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->wwdtpIni->setDate(QDate(2026, 12, 1));
        w->wwdtpFim->setDate(QDate(2026, 12, 31));
        return w;
    }
    // `indice` counts the group's radio buttons in child order, so reordering them in the window
    // changes what the tests choose. It must be within the group; checking one button releases the
    // others.
    static void escolhe(QGroupBox *grupo, int indice)
    {
        grupo->findChildren<QRadioButton *>().at(indice)->setChecked(true);
    }
    // Flattens the pages into one list in element order, leaving out empty texts. A label's value
    // is therefore the entry after it: "Valor Total:" at i, "230,50" at i + 1. The tests read
    // totals this way, so the drawing order matters.
    static QStringList textos(const report::Document &d)
    {
        QStringList out;
        for (const report::Page &p : d.pages)
            for (const report::Element &e : p.elements)
                if (e.kind == report::ElementKind::Text && !e.text.isEmpty())
                    out << e.text;
        return out;
    }
    static void foto(const report::Document &d, const QString &nome)
    {
        // The scale of 5 appears here and in paintPage and must agree. Only the first page is
        // drawn, so the document needs at least one.
        QImage pagina(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
        pagina.fill(Qt::white);
        {
            QPainter p(&pagina);
            report::paintPage(p, d.pages.at(0), 5.0);
        }
        tarvo::testing::salvaFoto(pagina, nome);
    }
    // The e-mail window of `w`, trusting the fake server's certificate.
    TfrmEnvRelEmail *email(TR_tit_venc &w)
    {
        TfrmEnvRelEmail *e = w.btnEmailClick();
        // Has to be set before btnEnviaClick(), which makes the connection that checks the
        // certificate.
        e->opcoesEmail.caFile = FakeSmtpServer::certificateFile();
        return e;
    }
};

} // namespace

TEST_F(TitVenc, TheMenuRowOpensItAndItFitsTheScreen)
{
    registerReceivablesWindows();
    const app::LinhaMenuModulo *linha =
        app::LinhaPorCaption(TabelaMenuReceber(), u"Por vencimento"_s);
    ASSERT_NE(linha, nullptr);
    std::unique_ptr<QWidget> w(ui::windowOpener().open(linha->classe, ui::ModoAbertura()));
    ASSERT_NE(w, nullptr) << caixas.texts().join(u" | "_s).toStdString();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    // The opener returns a plain QWidget; the cast proves that the row leads to this class. `t`
    // only borrows the window, which `w` still owns.
    auto *t = qobject_cast<TR_tit_venc *>(w.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), u":: Titulos por Vencto ::"_s);
    EXPECT_EQ(t->cxckhbxVendedor->text(), u"000-TODOS"_s);
    EXPECT_EQ(t->cxckhbxItinerario->text(), u"0000-TODOS"_s);
    EXPECT_EQ(t->cbbTipoDoc->currentText(), u"00-TODOS"_s);
    EXPECT_TRUE(t->chkPosicao->isVisibleTo(t));
    // Index 2 covers paid titles too, and the position date is not offered with it.
    escolhe(t->wwrdgSit, 2);
    EXPECT_FALSE(t->chkPosicao->isVisibleTo(t));
    tarvo::testing::expectFitsClerkScreens(t, linha->classe);
    TfrmEnvRelEmail *e = email(*t);
    tarvo::testing::expectFitsClerkScreens(e, u"TfrmEnvRelEmail"_s);
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u" | "_s).toStdString();
}

TEST_F(TitVenc, ByDueDateAndBySellerWithOrWithoutThePaymentColumns)
{
    auto w = abre();
    ASSERT_TRUE(w->BitBtn1Click());
    ASSERT_EQ(previas.size(), 1u);
    QStringList t = textos(previas[0]);
    EXPECT_TRUE(t.contains(u"[ Título por Vencimento ] - Abertos"_s));
    EXPECT_TRUE(t.contains(u"Período : 01/12/2026 até 31/12/2026"_s));
    EXPECT_TRUE(t.contains(u"Vendedor  : (0)"_s)) << t.join(u" | "_s).toStdString();
    qsizetype i = t.indexOf(u"Valor Total:"_s);
    // indexOf gives -1 for a missing label, and i + 1 would then read the first text of the page.
    // Stopping here avoids comparing an unrelated value.
    ASSERT_GE(i, 0);
    EXPECT_EQ(t.value(i + 1), u"230,50"_s); // 150,00 + 80,50
    foto(previas[0], u"TR_tit_venc-data"_s);

    // By seller, open at a position date: no payment columns.
    escolhe(w->wwrdgAgrup, 1);
    w->chkPosicao->setChecked(true);
    w->wwdtpPosicao->setDate(QDate(2026, 12, 2));
    ASSERT_TRUE(w->BitBtn1Click());
    t = textos(previas[1]);
    EXPECT_TRUE(t.contains(u"003 - CARLOS"_s)) << t.join(u" | "_s).toStdString();
    EXPECT_FALSE(t.contains(u"Pagamento"_s));
    EXPECT_FALSE(t.contains(u"Pagos:"_s));
    // Paid on 03/12: still open at 02/12.
    i = t.indexOf(u"Abertos:"_s);
    // 230,50 open today plus the 99,00 paid on 03/12 gives 329,50, since that payment had not
    // happened at the position date.
    EXPECT_EQ(t.value(i + 1), u"329,50"_s);
    foto(previas[1], u"TR_tit_venc-vendedor-posicao"_s);
    // chkPosicao stays ticked but is hidden by this choice, and the print no longer applies it:
    // the 99,00 is back under "Pagos:" and the payment column returns.
    escolhe(w->wwrdgSit, 2);
    ASSERT_TRUE(w->BitBtn1Click());
    t = textos(previas[2]);
    EXPECT_TRUE(t.contains(u"Pagamento"_s));
    // The label may occur more than once in a grouped report, so the last one is taken.
    i = t.lastIndexOf(u"Pagos:"_s);
    ASSERT_GE(i, 0);
    EXPECT_EQ(t.value(i + 1), u"99,00"_s);
    foto(previas[2], u"TR_tit_venc-vendedor"_s);

    w->wwdtpIni->setDate(QDate(2025, 1, 1));
    w->wwdtpFim->setDate(QDate(2025, 1, 31));
    EXPECT_FALSE(w->BitBtn1Click());
    EXPECT_EQ(caixas.texts(), QStringList{u"Não existem dados a serem impressos"_s});
    // Still the three earlier prints: the refused one did not reach the hook.
    EXPECT_EQ(previas.size(), 3u);
}

TEST_F(TitVenc, AUserTiedToASellerGetsThatSellerAlone)
{
    // Updated before the window is created, because the seller list is already filled when abre()
    // returns.
    db.exec(u"UPDATE TUSUARIOS SET COD_VEND = 4 WHERE COD_USER = 1"_s);
    auto w = abre();
    EXPECT_EQ(w->cxckhbxVendedor->itemCount(), 1);
    EXPECT_EQ(w->cxckhbxVendedor->text(), u"004-DANI"_s);
    EXPECT_EQ(w->ListaVendedores(), u"(4)"_s);
    w->cxckhbxVendedor->unselectAll();
    EXPECT_FALSE(w->BitBtn1Click());
    EXPECT_EQ(caixas.texts(), QStringList{u"Por favor, informe ao menos um vendedor."_s});

    // Under a supervisor's view, a seller of another supervisor is not his.
    db.exec(u"UPDATE TUSUARIOS SET HABVISSUPER = 'S' WHERE COD_USER = 1"_s);
    // The tie to seller 4 still holds, but DANI's supervisor is 1 and the user may see just 2.
    // CARLOS is under 2 but is not the tied seller, so nobody passes both conditions. A second
    // window is opened because the first keeps the list it loaded.
    db.exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES (1, 1, 2)"_s);
    auto outra = abre();
    EXPECT_EQ(outra->cxckhbxVendedor->itemCount(), 0);
}

TEST_F(TitVenc, TheEmailTakesTheFirstSellersAddressAndSendsThePdf)
{
    auto w = abre();
    w->cxckhbxVendedor->unselectAll();
    w->cxckhbxVendedor->setChecked(1, true); // 003-CARLOS
    w->cxckhbxVendedor->setChecked(2, true); // 004-DANI
    escolhe(w->wwrdgAgrup, 1);
    TfrmEnvRelEmail *e = email(*w);
    // Two sellers are ticked, yet the first one's address alone is proposed; DANI's is not
    // appended.
    EXPECT_EQ(e->edtEmailDest->text(), u"carlos@alfa.com.br"_s);
    EXPECT_EQ(e->edtAssuntoEmail->text(), u"Títulos por Vencimento"_s);
    // A QPointer turns null when its window is destroyed, so it can be asked after a successful
    // send, when `e` itself may dangle.
    QPointer<TfrmEnvRelEmail> vivo(e);
    ASSERT_TRUE(e->btnEnviaClick()) << caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(caixas.texts(),
              QStringList{u"Relatório enviado para carlos@alfa.com.br com sucesso!"_s});
    // No event loop runs in the test, so the deletion that the closing window posted must be
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull());
    // The seller-grouped report was printed into the file, not previewed.
    EXPECT_TRUE(previas.empty());
    // The file name ends with the fixture's today, 10/12/2026, written with underscores.
    const QString pdf = homePath(u"Relatorios_CR/Titulos por Vencimento10_12_2026.PDF"_s);
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    // The report window keeps the document it prepared for the PDF, which lets the test check its
    // contents without reading the file.
    ASSERT_TRUE(w->RelatorioPreparado().has_value());
    EXPECT_TRUE(textos(*w->RelatorioPreparado()).contains(u"003 - CARLOS"_s));
    const auto mails = smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList{u"carlos@alfa.com.br"_s});
    EXPECT_TRUE(mails[0].data.contains("Titulos por Vencimento10_12_2026.PDF"));
    EXPECT_TRUE(mails[0].data.contains("EMPRESA DEMO"));
    // With the e-mail window gone, printing previews again.
    ASSERT_TRUE(w->BitBtn1Click());
    EXPECT_EQ(previas.size(), 1u);
}

TEST_F(TitVenc, WhatStopsTheSend)
{
    // One refusal: `prepara` alters the fixture or the windows after both are open, `mensagem` is
    // the sole box expected, and `pdf` tells whether the file exists afterwards. It is false where
    // the recipient or subject is refused before the report is printed, and true where the mail
    // settings are refused after it.
    struct Caso {
        const char *nome;
        std::function<void(TitVenc &, TR_tit_venc &, TfrmEnvRelEmail &)> prepara;
        QString mensagem;
        bool pdf;
    };
    const std::vector<Caso> casos{
        {"every seller: no recipient", [](TitVenc &, TR_tit_venc &, TfrmEnvRelEmail &) {},
         u"Informe o e-mail do destinatário!"_s, false},
        {"a line break in the recipient",
         [](TitVenc &, TR_tit_venc &, TfrmEnvRelEmail &e) {
             e.edtEmailDest->setText(u"a@b.com.br\nbcc@c.com.br"_s);
         },
         u"E-mail inválido! Não é permitido possuir caracter especial!"_s, false},
        {"no subject",
         [](TitVenc &, TR_tit_venc &, TfrmEnvRelEmail &e) {
             // The recipient starts empty with every seller chosen, so it must be filled for the
             // send to get as far as checking the subject.
             e.edtEmailDest->setText(u"a@b.com.br"_s);
             e.edtAssuntoEmail->clear();
         },
         u"Informe o assunto do e-mail!"_s, false},
        {"a line break in the subject",
         [](TitVenc &, TR_tit_venc &, TfrmEnvRelEmail &e) {
             e.edtEmailDest->setText(u"a@b.com.br"_s);
             // In a mail message a line break ends a header, so the text after it would be read as
             // a header of its own. The subject has to be refused, not sent as typed.
             e.edtAssuntoEmail->setText(u"Títulos\r\nBcc: x@y.com"_s);
         },
         u"O assunto do e-mail não pode ter quebra de linha!"_s, false},
        {"a user without a password",
         [](TitVenc &f, TR_tit_venc &, TfrmEnvRelEmail &e) {
             // The row changes after the e-mail window has opened and the send still notices, so
             // the settings are read at sending time. The change stays in the database for the
             // rest of the loop, so this case must remain last.
             f.db.exec(u"UPDATE TUSUARIOS SET EMAIL_SENHA = NULL WHERE COD_USER = 1"_s);
             e.edtEmailDest->setText(u"a@b.com.br"_s);
         },
         u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.clear();
        // The home folder is shared by all the cases; without this, a file left by one would
        // satisfy or spoil the next one's check.
        QFile::remove(homePath(u"Relatorios_CR/Titulos por Vencimento10_12_2026.PDF"_s));
        auto w = abre();
        TfrmEnvRelEmail *e = email(*w);
        // Keeps `e` valid even if the send closed the window, so the visibility check and the
        // delete below are sound.
        e->setAttribute(Qt::WA_DeleteOnClose, false);
        c.prepara(*this, *w, *e);
        EXPECT_FALSE(e->btnEnviaClick());
        EXPECT_EQ(caixas.texts(), QStringList{c.mensagem});
        EXPECT_EQ(QFile::exists(homePath(u"Relatorios_CR/Titulos por Vencimento10_12_2026.PDF"_s)),
                  c.pdf);
        EXPECT_TRUE(e->isVisible());
        // Deleted while the report window `w` still exists; `w` goes at the end of the iteration.
        delete e;
    }
    // None of the refusals got as far as delivering a message.
    EXPECT_TRUE(smtp.messages().isEmpty());
}

TEST_F(TitVenc, AFailedSendKeepsThePdfAndTheWindowAndClosingTheReportClosesIt)
{
    // A second server that turns down this one recipient. The user's port is pointed at it before
    // sending, so the fixture's own server takes no part.
    FakeSmtpServer recusa({.refusedRecipients = {u"carlos@alfa.com.br"_s}});
    db.exec(u"UPDATE TUSUARIOS SET EMAIL_PORTA = ? WHERE COD_USER = 1"_s, {int(recusa.port())});
    // Created with new and left to delete itself on closing, unlike in abre(), because the test is
    // about what closing the report does. It must not be used after close().
    auto *w = new TR_tit_venc(db);
    w->show();
    w->wwdtpIni->setDate(QDate(2026, 12, 1));
    w->wwdtpFim->setDate(QDate(2026, 12, 31));
    w->cxckhbxVendedor->unselectAll();
    w->cxckhbxVendedor->setChecked(1, true);
    // Held in a QPointer because this window is destroyed along with the report and not by the
    // test.
    QPointer<TfrmEnvRelEmail> e = email(*w);
    EXPECT_EQ(e->edtEmailDest->text(), u"carlos@alfa.com.br"_s);
    EXPECT_FALSE(e->btnEnviaClick());
    ASSERT_EQ(caixas.texts().size(), 1);
    // Only the fixed opening and ending are compared; the text between them depends on the
    // failure.
    EXPECT_TRUE(caixas.texts()[0].startsWith(u"Problemas no processo de envio do e-mail!\n"_s))
        << caixas.texts()[0].toStdString();
    EXPECT_TRUE(caixas.texts()[0].endsWith(u"\nFalha ao realizar envio, tente novamente!"_s));
    EXPECT_EQ(e->stbPainel0->text(), u"E-mail não enviado!!"_s);
    // The PDF is written before the connection is tried, so a refused recipient does not take it
    // away.
    EXPECT_TRUE(QFile::exists(homePath(u"Relatorios_CR/Titulos por Vencimento10_12_2026.PDF"_s)));
    EXPECT_TRUE(e->isVisible());
    // "&Imprimir" meanwhile prepares without a preview.
    EXPECT_TRUE(w->BitBtn1Click());
    EXPECT_TRUE(previas.empty());
    w->close();
    // The report window goes, then the e-mail window it closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The second pass delivers the e-mail window's deletion, which follows from the report's own
    // in the first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(e.isNull());
}
