/*
 * Runs the cash forecast, receipts and payments report windows on a small database and checks the
 * printed text or the refusal message. The fixture fixes the database clock, inserts amounts whose
 * sums reveal which rows were counted, and catches previews through a global hook. Each test sets
 * the dates, clicks the print button and then looks at either the collected pages or the collected
 * messages. Both lists grow across clicks unless a test clears them, so the order of the steps
 * matters to the indexes and counts.
 */
#include "treasury/ui/frm_rel_fluxo.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// The single reference day: it sets the clock, the due dates, the entry date and the expected
// period, so these move together if it changes. The printed period "10/03/2026" is written out in
// a test and would have to be edited by hand.
const QDate kHoje(2026, 3, 10);

// Company 1 "DISTRIBUIDORA DEMO", branches 1 and 2; previews caught (and drawn under
// TARVO_PICTURES).
struct Relatorios {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    QStringList paginas;

    Relatorios()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        empresa.tradeName = u"DISTRIBUIDORA DEMO"_s;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        db::TRyApplicationContext::SetUserData(usuario);
        // Without a fixed clock the windows' starting dates would follow the real day and no
        // longer meet the inserted rows.
        db.setFixedClock(QDateTime(kHoje, QTime(10, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ', 'MATRIZ'), (1, 2, 'FILIAL', 'FILIAL')"_s);
        // Amounts chosen by row tell the cases apart: today has 100 in branch 1 and 10 in branch
        // 2, tomorrow has 5 in branch 1. A total of 110 therefore needs both branches, and 115
        // needs both days.
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR) VALUES (1, 1, 1, 'DP', '0', 1, ?, 100),"
                " (1, 2, 2, 'DP', '0', 1, ?, 10), (1, 1, 3, 'DP', '0', 1, ?, 5)"_s,
                {kHoje, kHoje, kHoje.addDays(1)});
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, CONC_PORT)"
                " VALUES (1, 1, 3, 'CAIXA', 'N')"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, DESCRICAO, DEB_CRED) VALUES"
                " (1, 1, '1.01', 'RECEBIMENTOS', 'C')"_s);
        // The receipts report is checked against this entry of 35, while the forecast is checked
        // against the instalments above.
        db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                " VR_MOVIM, DEB_CRED, TIPO_MOVTO) VALUES (1, 1, 1, 3, '1.01', ?, 35, 'C', 'N')"_s,
                {kHoje.startOfDay()});
        report::setPreviewHook([this](const report::Document &d, const QString &titulo) {
            paginas << report::dumpPages(d);
            const QString pasta = qEnvironmentVariable("TARVO_PICTURES");
            if (!pasta.isEmpty() && !d.pages.empty()) {
                QImage img(QSize(840, 1188), QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter painter(&img);
                report::paintPage(painter, d.pages.front(), 4.0);
                // Colons and outer blanks are taken out of the title before it becomes a file
                // name: ":: Recebimento ::" would give "Recebimento.png".
                img.save(pasta + u"/"_s + QString(titulo).remove(u':').trimmed() + u".png"_s);
            }
        });
    }
    ~Relatorios()
    {
        // The hook holds a pointer to this fixture, so it is removed while the page list still
        // exists.
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
};

} // namespace

// "Até" before "De" stops with the message and no query; one day is accepted; "000-TODAS"
// takes every branch and the summary adds the daily balances.
TEST(TfrmRelFluxoCx1Prev, DatesBranchesAndTotals)
{
    Relatorios f;
    TfrmRelFluxoCx1Prev w(f.db);
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Fluxo de Caixa I (Previsão) ::"_s);
    EXPECT_EQ(w.cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w.wwdtpIni->date(), kHoje);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_rel_fluxo_cx1_prev"_s);
    w.wwdtpFim->setDate(kHoje.addDays(-1));
    db::StatementRecorder gravador;
    // The recorder is attached only around this click, after the window has loaded its lists, so
    // an empty record means the refused print itself ran no query. It is detached before the
    // prints that do read data.
    f.db.setStatementRecorder(&gravador);
    w.btnImprimir->click();
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Data inicial maior que a final!"_s});
    EXPECT_TRUE(gravador.statements().empty());
    EXPECT_TRUE(f.paginas.isEmpty());
    f.caixas.clear();
    // Start and end are now the same day, the smallest range that is accepted.
    w.wwdtpFim->setDate(kHoje);
    w.btnImprimir->click();
    ASSERT_EQ(f.paginas.size(), 1) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(f.paginas[0].contains(u"Filial  : 000-TODAS"_s)) << f.paginas[0].toStdString();
    EXPECT_TRUE(f.paginas[0].contains(u"Situação: Abertos"_s));
    EXPECT_TRUE(f.paginas[0].contains(u"110,00"_s));
    w.wwdtpFim->setDate(kHoje.addDays(1));
    w.btnImprimir->click();
    // The pages were not cleared after the first print, so the two-day report is the second
    // element.
    ASSERT_EQ(f.paginas.size(), 2);
    // Balances 110 and 5: the total is their sum.
    EXPECT_TRUE(f.paginas[1].contains(u"115,00"_s)) << f.paginas[1].toStdString();
    // A day with nothing due: no report.
    w.wwdtpIni->setDate(kHoje.addDays(5));
    w.wwdtpFim->setDate(kHoje.addDays(5));
    f.caixas.clear();
    w.btnImprimir->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Não existe dados a serem impresso"_s});
}

// Receipts print the company, "Filial: Consolidado" and the period; payments refuse a reversed
// range.
TEST(Tfrm_RelRecebimento, PrintsConsolidated)
{
    Relatorios f;
    Tfrm_RelRecebimento w(f.db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Recebimento ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_rel_recebimento"_s);
    // Printed with the dates the window opened with; the expected period shows that both ends
    // start on the clock's day.
    w.btnImprimir->click();
    ASSERT_EQ(f.paginas.size(), 1) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(f.paginas[0].contains(u":: DISTRIBUIDORA DEMO ::"_s)) << f.paginas[0].toStdString();
    EXPECT_TRUE(f.paginas[0].contains(u"Filial: Consolidado"_s));
    EXPECT_TRUE(f.paginas[0].contains(u"Período: 10/03/2026 até 10/03/2026"_s));
    EXPECT_TRUE(f.paginas[0].contains(u"RECEBIMENTOS"_s));
    EXPECT_TRUE(f.paginas[0].contains(u"35,00"_s));
    Tfrm_RelPagamento p(f.db);
    p.setAttribute(Qt::WA_DeleteOnClose, false);
    p.show();
    EXPECT_EQ(p.windowTitle(), u":: Pagamento ::"_s);
    p.wwdtpFim->setDate(kHoje.addDays(-1));
    p.btnImprimir->click();
    // The receipts window shares this message list, so the exact match also requires that its
    // print showed no message.
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Data inicial maior que a final!"_s});
    // Still the one receipts document: the refused payments report added nothing to the preview.
    EXPECT_EQ(f.paginas.size(), 1);
}
