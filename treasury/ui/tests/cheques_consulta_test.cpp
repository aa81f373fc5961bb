/*
 * Drives the cheque report window and the cheque query window against a seeded test database and
 * checks what they show, announce and print. One fixture fills the tables, sets the process-wide
 * application context and catches message boxes and previewed documents. Each test builds it
 * first, opens its window on the fixture's database, sets the filters and calls the handlers
 * directly. Results are read from the grid and labels, from the collected message texts, or from a
 * text dump of the printed pages. Many expected values follow from the cheque ids, so a changed
 * seed changes them.
 */
#include "treasury/ui/frm_ts_cons_dispo_cheque.h"
#include "treasury/ui/frm_ts_consulta_chqs.h"
#include "treasury/ui/frm_ts_manutencao_cheque.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/window_opener.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// Also the date of the fixed clock, so results do not depend on the day the tests run.
const QDate kHoje(2026, 3, 5);

// Company 1 on 05/03/2026, user 7 "ANA" (corporate names shown); branch 1 "MATRIZ". Cheque 1
// "D'AVILA" deposited, once scheduled, paying three instalments of title 100 of customer 7;
// cheque 2 returned with reason 11; cheque 3 available; cheques 4 (open) and 5 (written off)
// issued from account 341-0001-999. Company 2's cheque 9.
struct Consultas {
    // Declared first because db below is bound to it: members are built in this order and
    // destroyed in the reverse one.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    // The texts pile up in order until clear(), so a check either clears beforehand or lists the
    // earlier messages too.
    tarvo::testing::ScriptedMessages caixas;
    // Filled by the preview hook, one document for each preview, the latest last.
    QList<report::Document> impressos;

    Consultas()
    {
        // The context is static and outlives a fixture, so whatever an earlier test left is
        // dropped before this one's values go in.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        usuario.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db.setFixedClock(QDateTime(kHoje, QTime(9, 0)));
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, APELIDO, TIPO_EXIBICAO) VALUES"
                " (1, 7, 'ANA', 1)"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TS_CONTACORRENTE (COD_EMP, COD_CC, COD_FIL, COD_BAN, AGENCIA,"
                " CONTACORRENTE) VALUES (1, 2, 1, '341', '0001', '999')"_s);
        db.exec(u"INSERT INTO TS_ALINEAS (COD_ALINEA, DESCRICAO) VALUES (11, 'SEM FUNDOS')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 7, 'PADARIA SOL LTDA', 'PADARIA SOL')"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
                " (1, 1, 100, 'DP', '1', 7)"_s);
        cheque(1, 1, u"2"_s, u"001"_s, u"1234"_s, u"D'AVILA"_s, u"N"_s);
        // Cheque 1 keeps DPR_DATA, 02/03, beside its later deposit on 03/03; the search for
        // Programado still finds it.
        db.exec(u"UPDATE TS_CHEQUE SET DPR_DATA = ?, DEP_DATA = ?, DEP_USUARIO = 'ANA',"
                " DEP_USU_DTHORA = ? WHERE CHEQUE_ID = 1"_s,
                {QDate(2026, 3, 2).startOfDay(), QDate(2026, 3, 3).startOfDay(),
                 QDateTime(QDate(2026, 3, 3), QTime(10, 15))});
        // Three link rows for one cheque: a report that counted joined rows would total 3 + 4 = 7
        // instead of 5.
        for (int p : {1, 2, 3})
            db.exec(u"INSERT INTO TS_CHEQUE_TITULO_CR (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CR,"
                    " TIPO, SERIE, PARCELA) VALUES (1, 1, 1, 100, 'DP', '1', ?)"_s,
                    {p});
        cheque(1, 2, u"4"_s, u"001"_s, u"1234"_s, u"MARIA"_s, u"N"_s);
        db.exec(u"UPDATE TS_CHEQUE SET DEV_ALINEA = 11, DEV_DATA = ?, DEV_USUARIO = 'ANA' WHERE"
                " CHEQUE_ID = 2"_s,
                {QDate(2026, 3, 4).startOfDay()});
        cheque(1, 3, u"0"_s, u"237"_s, u"20"_s, u"JOSE"_s, u"N"_s);
        cheque(1, 4, u"1"_s, u"341"_s, u"0001"_s, u"EMPRESA"_s, u"S"_s);
        cheque(1, 5, u"1"_s, u"341"_s, u"0001"_s, u"EMPRESA"_s, u"S"_s);
        // Moves both cheques from the '777' that cheque() writes to account 999, registered above.
        // The next statement takes the write-off date back from 4, so of the two only 5 stays
        // written off.
        db.exec(u"UPDATE TS_CHEQUE SET DT_BAIXA = ?, CONTA_CORRENTE = '999' WHERE CHEQUE_ID IN"
                " (4, 5)"_s,
                {QDate(2026, 3, 3).startOfDay()});
        db.exec(u"UPDATE TS_CHEQUE SET DT_BAIXA = NULL WHERE CHEQUE_ID = 4"_s);
        // A report without the company condition would total 6 because of this cheque.
        cheque(2, 9, u"0"_s, u"001"_s, u"1234"_s, u"OUTRA"_s, u"N"_s);
        // Keeps each previewed document for the tests to inspect. The hook captures this, so the
        // destructor has to remove it.
        report::setPreviewHook([this](const report::Document &d, const QString &) {
            impressos << d;
            const QString pasta = qEnvironmentVariable("TARVO_PICTURES");
            if (!pasta.isEmpty() && !d.pages.empty()) {
                QImage img(QSize(1188, 840), QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter painter(&img);
                report::paintPage(painter, d.pages.front(), 4.0);
                // Static, so the numbering runs on across the fixtures of one run and a later test
                // does not overwrite an earlier picture.
                static int pagina = 0;
                img.save(pasta + u"/cheques-pagina-%1.png"_s.arg(++pagina));
            }
        });
    }
    // The members are destroyed after this body, so the hook goes while impressos still exists and
    // the context is reset while its database does.
    ~Consultas()
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }

    // Number, amount and payment date come from the id: cheque 5 is number 105, worth 52,50 and
    // good for 05/03/2026. The id serves as a day of March, so it must stay between 1 and 31.
    // Deposit, return and write-off are set afterwards by UPDATE.
    void cheque(int emp, int id, const QString &status, const QString &banco,
                const QString &agencia, const QString &nome, const QString &emitido)
    {
        db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, COD_BAN, AGENCIA,"
                " CONTA_CORRENTE, NUM_CHEQ, VALOR_CHEQ, DATA_PAGTO, DATA_MOVTO, STATUS, EMITIDO,"
                " NOME_CHEQUE, CPF_CHEQUE, DT_EMISSAO) VALUES (?, ?, 1, ?, ?, '777', ?, ?, ?, ?,"
                " ?, ?, ?, '12345678909', ?)"_s,
                {id, emp, banco, agencia, QString::number(100 + id), 10.5 * id,
                 QDate(2026, 3, id).startOfDay(), QDate(2026, 3, 1).startOfDay(), status, emitido,
                 nome, QDate(2026, 2, 20).startOfDay()});
    }
};

// Index of the first item whose text begins with inicio, whatever its check state. Passing the
// dash too, as in "1-", keeps an item such as "10-" from matching.
int marcado(TRyCheckCombo *c, const QString &inicio)
{
    for (int i = 0; i < c->itemCount(); ++i)
        if (c->itemText(i).startsWith(inicio))
            return i;
    // The caller hands this index on without a check, so the prefix it asks for has to exist in
    // the combo.
    return -1;
}

} // namespace

// The cheque report: a cheque of three instalments once in its header with three lines and
// counted once; the operation line of deposited and returned cheques; the filters' heading.
TEST(TfrmTS_ConsultaChqs, ChequesWithTheirTitles)
{
    // Built before the window, so that at the end of the test the window is destroyed while the
    // database is still there.
    Consultas f;
    TfrmTS_ConsultaChqs w(f.db);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), u":: Consulta de Cheques ::"_s);
    EXPECT_TRUE(w.cxckhbxAlineaDev->isEnabled());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_ts_consulta_chqs"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_ts_consulta_chqs"_s);
    // Only "1-UTILIZADO": no reason filter.
    w.cxckhbxStatus->unselectAll();
    w.cxckhbxStatus->setChecked(marcado(w.cxckhbxStatus, u"1-"_s), true);
    EXPECT_FALSE(w.cxckhbxAlineaDev->isEnabled());
    EXPECT_FALSE(w.Parametros().PDEV_ALINEA.has_value());
    w.cxckhbxStatus->unselectAll();
    // A reversed payment period stops the print.
    w.pagamento.ativo->setChecked(true);
    // One day apart is enough to be refused: the print returns false after the message and no
    // document reaches the hook.
    w.pagamento.de->setDate(QDate(2026, 5, 10));
    w.pagamento.ate->setDate(QDate(2026, 5, 9));
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"A data inicial é maior que a data final!"_s});
    EXPECT_TRUE(f.impressos.isEmpty());
    // The dates stay reversed; with the box off they no longer count, and the print below goes
    // through.
    w.pagamento.ativo->setChecked(false);
    // A name typed and cleared again, with the similarity box left on, must not narrow the report:
    // the total below is still 5. No status is selected either, which here sets no status
    // condition.
    w.edtNome->setText(u"d'avila"_s);
    w.ckbNomeSemelhanca->setChecked(true);
    w.edtNome->clear();
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(f.impressos.size(), 1);
    const QString dump = report::dumpPages(f.impressos.first());
    EXPECT_TRUE(dump.contains(u"Total: 5"_s));
    EXPECT_EQ(dump.count(u"PADARIA SOL LTDA"_s), 3);
    tarvo::testing::expectMatchesGolden(dump, TARVO_TREASURY_DADOS "/consulta_cheques.txt"_L1);
    // A name with an apostrophe, found as typed.
    w.edtNome->setText(u"D'AVILA"_s);
    // The similarity box is still ticked. An apostrophe pasted into the SQL text would close the
    // literal early; here cheque 1 is found, in the second document, hence last().
    ASSERT_TRUE(w.actImprimirExecute());
    EXPECT_TRUE(report::dumpPages(f.impressos.last()).contains(u"Total: 1"_s));
}

// "Programado", the empty result's message after the reversed period, the blank total, both
// kinds of issued cheques, and the list's print.
TEST(TfrmTS_ConsDispoCheque, ReceivedAndIssuedLists)
{
    Consultas f;
    TfrmTS_ConsDispoCheque w(f.db);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), u":: Consulta Cheques ::"_s);
    EXPECT_EQ(w.cbTipoDoc->currentText(), u"00-TODOS"_s);
    EXPECT_EQ(w.cbbContCorrente->currentText(), u"000-TODAS"_s);
    w.escolheSituacao(SituacaoConsulta::Programado);
    w.btnPesqClick();
    ASSERT_EQ(w.grdCheques->rowCount(), 1);
    // Amounts are 10.5 times the id, so this sum can only be cheque 1's.
    EXPECT_EQ(w.sttVlrTotal->text(), u"10,50"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_ts_cons_dispo_cheque"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_ts_cons_dispo_cheque"_s);
    // Changing the situation empties the total at once, before a new search, so the old sum does
    // not stand beside the new choice.
    w.escolheSituacao(SituacaoConsulta::Disponivel);
    EXPECT_TRUE(w.sttVlrTotal->text().isEmpty());
    // Unlike the report, this search goes on after the warning. No date is both from 10/03 on and
    // up to 01/03, so nothing is found and the second message follows.
    w.mskDatIni->setText(u"10/03/26"_s);
    w.mskDatFim->setText(u"01/03/26"_s);
    w.btnPesqClick();
    EXPECT_EQ(f.caixas.texts(), (QStringList{u"A data inicial é maior que a data final"_s,
                                             u"Não existe cheque disponível"_s}));
    EXPECT_TRUE(w.sttVlrTotal->text().isEmpty());
    w.mskDatIni->clear();
    w.mskDatFim->clear();
    // Both pages show their result in grdCheques. With the dates blank again, the issued cheques 4
    // and 5 are listed.
    w.pgcConsulta->setCurrentWidget(w.tbsEmitidos);
    f.caixas.clear();
    w.btnPesqClick();
    EXPECT_EQ(w.grdCheques->rowCount(), 2);
    EXPECT_TRUE(f.caixas.empty());
    // With the box on, the open cheque 4 drops out and 5 remains, whose number is 100 + 5.
    w.chkLiquid->setChecked(true);
    w.btnPesqClick();
    ASSERT_EQ(w.grdCheques->rowCount(), 1);
    EXPECT_EQ(w.grdCheques->item(0, 3)->text(), u"105"_s);
    // Printing needs both payment dates.
    w.chkLiquid->setChecked(false);
    w.btnPesqClick();
    f.caixas.clear();
    w.btnImpClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Data Inválida !"_s});
    EXPECT_TRUE(f.impressos.isEmpty());
    // Cheques 4 and 5 are good for 04/03 and 05/03, so this period keeps both.
    w.mskDatIni->setText(u"01/03/26"_s);
    w.mskDatFim->setText(u"31/03/26"_s);
    w.btnPesqClick();
    w.btnImpClick();
    ASSERT_EQ(f.impressos.size(), 1);
    tarvo::testing::expectMatchesGolden(report::dumpPages(f.impressos.first()),
                                        TARVO_TREASURY_DADOS "/consulta_cheques_lista.txt"_L1);
}

// A double click opens the cheque in its maintenance window, for reading.
TEST(TfrmTS_ConsDispoCheque, DoubleClickOpensTheChequeForReading)
{
    Consultas f;
    // The maintenance window is reached by its class name, so the registration and the opener must
    // both be in place before the double click.
    registerFormClass<TfrmTs_Manutencao_Cheque>(u"TfrmTs_Manutencao_Cheque"_s);
    ui::WindowOpener opener;
    ui::installWindowOpener(&opener);
    TfrmTS_ConsDispoCheque w(f.db);
    w.show();
    w.escolheSituacao(SituacaoConsulta::Devolvido);
    w.btnPesqClick();
    ASSERT_EQ(w.grdCheques->rowCount(), 1);
    // The handler is called without a mouse position and works on the current row, which therefore
    // has to be set first.
    w.grdCheques->setCurrentCell(0, 0);
    w.grdDblClick();
    auto *m = qobject_cast<TfrmTs_Manutencao_Cheque *>(opener.instance(u"TfrmTs_Manutencao_Cheque"_s));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Cheque().chequeId, 2);
    opener.closeAll(u"TfrmTs_Manutencao_Cheque"_s);
    // Deferred deletes wait for an event loop, which the test does not run, so they are delivered
    // here, while the database and the opener still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The installed pointer refers to a local, so it is withdrawn before opener goes out of scope.
    ui::installWindowOpener(nullptr);
}
