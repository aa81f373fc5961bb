#include "catalogue/ui/frm_textos_fiscais.h"

#include "catalogue/catalogue_menu.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/fiscal_texts.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/window_opener.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 logged in as user 5 ("MARIA"), who holds every right of the register; user 6 may
// only alter. Company 1 has text 3, company 2 texts 10 and 57.
struct Fixture {
    // TCFO is created by its own statement next to the registered schemas; the auxiliary CFOP
    // combo is filled from it.
    TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema},
        u"CREATE TABLE TCFO (COD_EMP INTEGER NOT NULL, COD_CFO INTEGER NOT NULL,"
        " COD_FISCAL VARCHAR(5), DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_CFO))"_s};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QPointer<TfrmTextosFiscais> w;

    // The user code selects the rights row: 5 may include, alter and delete, 6 may only alter.
    explicit Fixture(int user = 5)
    {
        app::registerAuditRoutines();
        seedCatalogueMenu(db);
        // Menu 1 and item 14 under 'Estoques' must match what the window reports as its own
        // sistema, menu and item, or the rights would not apply to it.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, 14, 'S', 'S', 'S'),"
                " (1, 6, 'Estoques', 1, 14, 'N', 'S', 'N')"_s);
        db.exec(u"INSERT INTO CE_CST (COD_CST, DESCRICAO, SEQ) VALUES ('00', 'Tributada', 1),"
                " ('40', 'Isenta', 2), ('60', 'Cobrado por ST', 3)"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1, '5102', 'Venda'), (1, 2, '5405', 'Venda ST')"_s);
        // Code 57 belongs to company 2 on purpose: it is the highest in the table while company 1
        // stops at 3, which separates numbering over the whole table from numbering per company.
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, APL_TXT_FIS_TODOS_CLI,"
                " TOT_AUXILIAR, CFOP_AUX, ESCRITURACAO_LV_ICMS, TRIB_ICMS_ECF, TRIB_ICMS) VALUES"
                " (1, 3, 'ISENTO CONFORME RICMS', 'N', '1', '5102', '0', '98', '40'),"
                " (2, 10, 'OUTRA EMPRESA', 'S', NULL, NULL, '1', '00', '00'),"
                " (2, 57, 'OUTRA EMPRESA B', 'S', NULL, NULL, '1', '00', '00')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData userData;
        userData.companyCode = 1;
        userData.userCode = user;
        userData.name = user == 5 ? u"MARIA"_s : u"JOSE"_s;
        db::TRyApplicationContext::SetUserData(userData);
        // Created last, once connection, company and user are in the context.
        w = new TfrmTextosFiscais(db);
        w->show();
    }
    ~Fixture()
    {
        // The QPointer is null if the window has already gone, and deleting null does nothing. The
        // window goes before the context is cleared, as it was built while the context was set.
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    int count(const QString &sql) { return db.scalar(sql).toInt(); }

    // Selects by the stored code rather than the shown text. An unknown code gives index -1, which
    // leaves the combo with no selection.
    void choose(QComboBox *box, const QString &code) { box->setCurrentIndex(box->findData(code)); }

    // Turns each log row into one string of six values joined by '#'. An empty or null value shows
    // as nothing between two marks, as in "EXCLUIR##COD_FISCAL: 3|" where the previous snapshot is
    // empty.
    QStringList audits()
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT ROTINA, TABELA, USUARIO, ACAO, FLASH_ANTERIOR, FLASH_ATUAL"
                              " FROM TLOG_CADASTRO"_s);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < 6; ++i)
                values << q.value(i).toString();
            out << values.join(u'#');
        }
        return out;
    }
};

TEST(TfrmTextosFiscais, OpensOnTheCompanysTextsWithTheRegistersCaptions)
{
    Fixture f;
    TfrmTextosFiscais &w = *f.w;
    EXPECT_EQ(w.windowTitle(), u":: Textos Fiscais ::"_s);
    // The single-instance lookup must return the window the fixture made, not a second one.
    EXPECT_EQ(ui::instanciaUnica<TfrmTextosFiscais>(u"TfrmTextosFiscais"_s), f.w.data());
    EXPECT_EQ(w.sistema(), u"Estoques"_s);
    EXPECT_EQ(w.menu(), 1);
    EXPECT_EQ(w.item(), 14);
    EXPECT_EQ(w.stbPrincipal->findChildren<QLabel *>().last()->text(), u"UF_frmTextosFiscais"_s);
    EXPECT_EQ(w.rdbOpc1->text(), u"Código"_s);
    EXPECT_EQ(w.rdbOpc2->text(), u"Descrição"_s);
    EXPECT_TRUE(w.rdbOpc2->isChecked());
    // Meaningful because the fixture has shown the window; before that, every child would report
    // itself as not visible.
    EXPECT_FALSE(w.rdbOpc3->isVisible());
    registerFiscalTextsWindow();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmTextosFiscais"_s));

    // The list: only the company's text, with the register's column titles.
    ASSERT_EQ(w.model()->rowCount(), 1);
    QStringList titles;
    for (int c = 0; c < w.model()->columnCount(); ++c)
        titles << w.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
              (QStringList{u"Código"_s, u"Descrição"_s, u"Todos Clientes"_s, u"Tributação ICMS"_s,
                           u"Totalizador Auxiliar"_s, u"CFOP Auxiliar"_s, u"Tipo Escrituração"_s}));

    // The detail page shows the record.
    EXPECT_EQ(w.dbeCodigo->text(), u"3"_s);
    EXPECT_EQ(w.dbmDescricao->toPlainText(), u"ISENTO CONFORME RICMS"_s);
    EXPECT_TRUE(w.rbTodosNao->isChecked());
    EXPECT_EQ(w.cbbTotAuxiliar->currentText(), u"1 - Lei 11.196/5"_s);
    EXPECT_EQ(w.dblcbCfopAux->currentText(), u"5102 - Venda"_s);
    EXPECT_EQ(w.dbcbbEscrituracao->currentText(), u"0-Isentas"_s);
    EXPECT_EQ(w.dbcbbTribIcmsEcf->currentText(), u"98-Isenção"_s);
    EXPECT_EQ(w.dblcbTribIcms->currentText(), u"40 - Isenta"_s);
    // One entry for each of the three seeded CE_CST rows, with no blank entry added.
    EXPECT_EQ(w.dblcbTribIcms->count(), 3);
}

TEST(TfrmTextosFiscais, ANewTextGetsTheNextCodeOfEveryCompany)
{
    Fixture f;
    TfrmTextosFiscais &w = *f.w;
    w.actNovo->trigger();
    EXPECT_EQ(w.textos().State(), db::DatasetState::Insert);
    EXPECT_EQ(w.pgcPrincipal->currentWidget(), w.tbsDetalhe);
    EXPECT_TRUE(w.rbTodosSim->isChecked());
    // The totaliser shown is taken by the new text.
    EXPECT_EQ(w.textos().FieldByName(u"TOT_AUXILIAR"_s).AsString(), u"1"_s);

    w.dbmDescricao->setPlainText(u"SUSPENSÃO DO ICMS"_s);
    // Index 0 is the blank choice. It clears the '1' carried over from the text shown before, and
    // the query below accepts either NULL or '' for it.
    w.cbbTotAuxiliar->setCurrentIndex(0);
    f.choose(w.dblcbTribIcms, u"60"_s);
    f.choose(w.dbcbbEscrituracao, u"2"_s);
    f.choose(w.dbcbbTribIcmsEcf, u"99"_s);
    f.choose(w.dblcbCfopAux, u"5405"_s);
    w.actSalvar->trigger();

    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w.statusText(), u"Gravado"_s);
    // The highest code in the table is 57, held by company 2, so the new text of company 1 gets 58
    // and not 4.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_EMP = 1 AND COD_FISCAL = 58"
                      " AND DESCRICAO = 'SUSPENSÃO DO ICMS' AND APL_TXT_FIS_TODOS_CLI = 'S'"
                      " AND TRIB_ICMS = '60' AND ESCRITURACAO_LV_ICMS = '2'"
                      " AND TRIB_ICMS_ECF = '99' AND CFOP_AUX = '5405'"
                      " AND (TOT_AUXILIAR IS NULL OR TOT_AUXILIAR = '')"_s),
              1);
    EXPECT_EQ(w.model()->rowCount(), 2);
    // Including a text leaves no audit record; altering and deleting do.
    EXPECT_TRUE(f.audits().isEmpty());
}

TEST(TfrmTextosFiscais, SaveChecksShowTheirMessagesAndHelp)
{
    Fixture f;
    TfrmTextosFiscais &w = *f.w;
    w.actNovo->trigger();
    w.dbmDescricao->setPlainText(u"SEM SITUACAO"_s);
    w.actSalvar->trigger();
    // One failed check gives two boxes, the message and then its help text. Saving stops there, so
    // the bookkeeping type, also not chosen yet, is not reported in this round.
    ASSERT_EQ(f.boxes.texts().size(), 2);
    EXPECT_EQ(f.boxes.texts().at(0), u"Tributação de ICMS inválida!"_s);
    EXPECT_TRUE(f.boxes.texts().at(1).startsWith(u"Tabela Tributação pelo ICMS\n"_s));
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    // A refused save keeps the record in insert state, so what was typed can be completed and
    // saved again.
    EXPECT_EQ(w.textos().State(), db::DatasetState::Insert);

    f.boxes.clear();
    // With the ICMS taxation filled in, the first check passes and the next save stops at the
    // bookkeeping type.
    f.choose(w.dblcbTribIcms, u"00"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Tipo de Escrituração inválido!"_s,
                           u"Regra de Lançamento\n(Aliq.ICMS = 0 => escritura em Isentas\n"
                           "Red.BC ICMS => escritura em Isentas\n"
                           "Substituição Tributária => escritura em Outras\n"
                           "Demais Casos => Base de Cálculo do ICMS)"_s}));
    // Neither attempt reached the table: company 1 still has just its seeded text.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_EMP = 1"_s), 1);

    // Enter does not break the text.
    w.dbmDescricao->setFocus();
    // A real key event is needed, because setting the text from code would bypass the key handling
    // under test.
    QTest::keyClick(w.dbmDescricao, Qt::Key_Return);
    EXPECT_EQ(w.dbmDescricao->toPlainText(), u"SEM SITUACAO"_s);
}

TEST(TfrmTextosFiscais, AlteringWritesOneAuditRecord)
{
    Fixture f;
    TfrmTextosFiscais &w = *f.w;
    w.actAlterar->trigger();
    ASSERT_EQ(w.textos().State(), db::DatasetState::Edit);
    w.dbmDescricao->setPlainText(u"ISENTO ART. 5"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(w.statusText(), u"Gravado"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_FISCAL = 3"
                      " AND DESCRICAO = 'ISENTO ART. 5'"_s),
              1);
    const QStringList audits = f.audits();
    ASSERT_EQ(audits.size(), 1);
    // The previous snapshot holds just the changed field, while the current one starts with the
    // code followed by the new description. Comparing the start leaves the remaining fields of the
    // record out of the test.
    EXPECT_TRUE(audits.first().startsWith(
        u"UF_frmTextosFiscais#CE_FISCAL#MARIA#SALVAR#DESCRICAO: ISENTO CONFORME RICMS|#"
        "COD_FISCAL: 3|DESCRICAO: ISENTO ART. 5|"_s))
        << audits.first().toStdString();
}

TEST(TfrmTextosFiscais, DeleteRefusedInUseAndAuditedOtherwise)
{
    Fixture f;
    TfrmTextosFiscais &w = *f.w;
    // A fiscal line of another company names it.
    f.db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, COD_FISCAL)"
              " VALUES (2, 900, '5102', 'SP', 18, 3)"_s);
    // Refused at once: the single box is the error, so no confirmation was asked. The line belongs
    // to company 2, which shows that use by other companies counts too.
    w.actExcluir->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{
                  u"Texto Fiscal está vinculado à um ou mais produtos. Exclusão não permitida!"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_FISCAL = 3"_s), 1);

    // With the referring line gone, the same action goes on to the confirmation.
    f.db.exec(u"DELETE FROM CE_PRODUTOS_TRIB"_s);
    f.boxes.clear();
    // The answer has to be in place beforehand, because the question is asked and answered within
    // trigger().
    f.boxes.answerYes();
    w.actExcluir->trigger();
    EXPECT_EQ(f.boxes.last().text, u"Deseja realmente excluir este registro?"_s);
    EXPECT_EQ(w.statusText(), u"Excluido"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_FISCAL = 3"_s), 0);
    const QStringList audits = f.audits();
    ASSERT_EQ(audits.size(), 1);
    EXPECT_TRUE(
        audits.first().startsWith(u"UF_frmTextosFiscais#CE_FISCAL#MARIA#EXCLUIR##COD_FISCAL: 3|"_s))
        << audits.first().toStdString();
}

TEST(TfrmTextosFiscais, SearchByCodeTakesDigitsOnly)
{
    Fixture f;
    TfrmTextosFiscais &w = *f.w;
    // Inserted behind the window's back, so the list shows it only after reading the table again,
    // which ticking the box brings about.
    f.db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO) VALUES (1, 31, 'OUTRO')"_s);
    w.ckbTodosRegistros->click();
    EXPECT_EQ(w.model()->rowCount(), 2);
    // The second click puts the box back to its earlier state before the search begins.
    w.ckbTodosRegistros->click();

    w.rdbOpc1->setChecked(true);
    w.ckbPorSemelhanca->setChecked(false);
    w.edtTxtPesquisa->setFocus();
    // The letter is swallowed while searching by code, so the field stays empty.
    QTest::keyClick(w.edtTxtPesquisa, Qt::Key_A);
    EXPECT_TRUE(w.edtTxtPesquisa->text().isEmpty());
    // Typed key by key, the text passes through "3", the code of the other record, before reaching
    // "31". The final list must hold 31 alone.
    QTest::keyClicks(w.edtTxtPesquisa, u"31"_s);
    EXPECT_EQ(w.edtTxtPesquisa->text(), u"31"_s);
    ASSERT_EQ(w.model()->rowCount(), 1);
    EXPECT_EQ(w.textos().FieldByName(u"COD_FISCAL"_s).AsInteger(), 31);

    // Description search, by likeness.
    w.edtTxtPesquisa->clear();
    w.rdbOpc2->setChecked(true);
    w.ckbPorSemelhanca->setChecked(true);
    // Lower case "ricms" finds 'ISENTO CONFORME RICMS', so likeness ignores case and matches
    // beyond the start of the description.
    QTest::keyClicks(w.edtTxtPesquisa, u"ricms"_s);
    ASSERT_EQ(w.model()->rowCount(), 1);
    EXPECT_EQ(w.textos().FieldByName(u"COD_FISCAL"_s).AsInteger(), 3);
    // The field now reads "ricmsX", which no description contains, so the list empties.
    QTest::keyClicks(w.edtTxtPesquisa, u"X"_s);
    EXPECT_EQ(w.model()->rowCount(), 0);
}

TEST(TfrmTextosFiscais, RightsWithdrawWhatTheUserMayNotDo)
{
    // User 6 is seeded with 'N', 'S', 'N' for include, alter and delete, so new and delete are
    // withdrawn while alter stays.
    Fixture f(6);
    EXPECT_TRUE(ui::acaoRetirada(f.w->actNovo));
    EXPECT_TRUE(ui::acaoRetirada(f.w->actExcluir));
    EXPECT_FALSE(ui::acaoRetirada(f.w->actAlterar));
}

} // namespace
