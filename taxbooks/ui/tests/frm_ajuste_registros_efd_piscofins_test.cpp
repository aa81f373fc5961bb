#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "taxbooks/taxbooks_schema.h"
#include "taxbooks/ui/frm_ajuste_registros_efd_piscofins.h"
#include "taxbooks/ui/taxbooks_windows.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::taxbooks;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct Window {
    QPointer<TfrmAjusteRegistrosEFDPISCOFINS> form;
    explicit Window(db::Database &db) : form(new TfrmAjusteRegistrosEFDPISCOFINS(db))
    {
        form->show();
    }
    ~Window() { delete form.data(); }
    TfrmAjusteRegistrosEFDPISCOFINS *operator->() const { return form.data(); }
};

struct TfrmAjusteRegistrosTest : ::testing::Test {
    TestDatabase t{
        {app::registerAppSchema, inventory::registerInventorySchema, registerTaxbooksSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;

    TfrmAjusteRegistrosTest()
    {
        app::registerAuditRoutines();
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = s("Fiscal");
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(s("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                  " ('Obrigações Acessórias', 1, 7, 'Ajuste de Registros')"));
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Obrigações Acessórias', 1, 7,"
                  " 'S', 'S', 'S')"));
        for (int div : {1, 2})
            db.exec(s("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, ?, ?)"),
                    {div, s("Loja %1").arg(div)});
        db.exec(s("INSERT INTO AP_SPED (NOME_AMIG, INS_SQL) VALUES"
                  " ('Itens da entrada', 'SELECT COD_EMP, LANC, ITEM, CST, VR_TOTAL"
                  " FROM CE_MOVIM_ITEM ORDER BY ITEM'),"
                  " ('Entradas', 'SELECT M.DOC AS \"Documento\", I.CST AS \"CST\""
                  " FROM CE_MOVIM M JOIN CE_MOVIM_ITEM I"
                  " ON I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC')"));
        for (int lanc : {1, 2}) {
            db.exec(s("INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, DOC, TIPO, FISCAL)"
                      " VALUES (1, ?, ?, 1, ?, '1', 'S')"),
                    {lanc, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), 122 + lanc});
            db.exec(s("INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO,"
                      " VR_TOTAL, ICMS, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA, CST) VALUES"
                      " (1, ?, 1, 1, 100, 12, 40, 18, '10')"),
                    {lanc});
        }
    }
    ~TfrmAjusteRegistrosTest() override { db::TRyApplicationContext::ResetForTesting(); }

    QVariant stBase(int lanc)
    {
        return db.scalar(s("SELECT ST_BASE_ICMS FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = ?"),
                         {lanc});
    }
    static QAction *acao(Window &w, const char *name)
    {
        return w->dbnavNavegador->findChild<QAction *>(s(name));
    }
};

} // namespace

TEST_F(TfrmAjusteRegistrosTest, OpensOnTheSavedCommandsAndFitsTheClerksScreen)
{
    registerTaxbooksWindows();
    EXPECT_TRUE(isFormClassRegistered(s("TfrmAjusteRegistrosEFDPISCOFINS")));
    Window w(db);
    EXPECT_EQ(w->windowTitle(), s(":: Ajuste de Registros ::"));
    EXPECT_EQ(w->cbbFilial->count(), 2);
    EXPECT_EQ(w->cbbFilial->currentIndex(), 0);
    EXPECT_EQ(w->pgcPrincipal->tabText(0), s("Ajusta_Registros"));
    EXPECT_EQ(w->pgcPrincipal->tabText(1), s("Recalculo_ST"));
    EXPECT_TRUE(w->btnExecutar->isHidden());
    w->pgcPrincipal->setCurrentWidget(w->Recalculo_ST);
    EXPECT_FALSE(w->btnExecutar->isHidden());
    w->mmClausulas->setPlainText(s("AND DOC = 1"));

    // Activating again keeps one entry per command, empties the clauses, shows the first page.
    w->FormActivate();
    EXPECT_EQ(w->cbbComandoSQL->count(), 2);
    EXPECT_EQ(w->cbbComandoSQL->itemText(0), s("Entradas"));
    EXPECT_TRUE(w->mmClausulas->toPlainText().isEmpty());
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->Ajusta_Registros);

    // The grid is titled as the saved command names its columns.
    w->btnPesquisa->click();
    EXPECT_EQ(w->dbgResultPesq->rowCount(), 2);
    EXPECT_EQ(w->dbgResultPesq->horizontalHeaderItem(0)->text(), s("DOCUMENTO"));
    for (const char *hint : {"Primeiro Registro", "Gravar Alterações", "Atualizar Registros"}) {
        bool found = false;
        for (QAction *a : w->dbnavNavegador->actions())
            found = found || a->toolTip() == s(hint);
        EXPECT_TRUE(found) << hint;
    }
    tarvo::testing::expectFitsClerkScreens(w.form, s("frmAjusteRegistrosEFDPISCOFINS"));
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(s("\n")).toStdString();
}

TEST_F(TfrmAjusteRegistrosTest, TheNavigatorWritesOnlyAKeyedSingleTableResult)
{
    Window w(db);
    w->cbbComandoSQL->setCurrentText(s("Entradas"));
    w->btnPesquisa->click();
    EXPECT_EQ(w->dbgResultPesq->rowCount(), 2);
    EXPECT_FALSE(acao(w, "actGravar")->isEnabled());
    EXPECT_FALSE(w->dbgResultPesq->item(0, 1)->flags() & Qt::ItemIsEditable);

    w->cbbComandoSQL->setCurrentText(s("Itens da entrada"));
    w->btnPesquisa->click();
    ASSERT_TRUE(acao(w, "actGravar")->isEnabled());
    w->dbgResultPesq->setCurrentCell(1, 3);
    w->dbgResultPesq->item(1, 3)->setData(Qt::EditRole, s("60"));
    acao(w, "actGravar")->trigger();
    EXPECT_EQ(db.scalar(s("SELECT CST FROM CE_MOVIM_ITEM WHERE LANC = 2")).toString().trimmed(),
              s("60"));
    EXPECT_EQ(db.scalar(s("SELECT CST FROM CE_MOVIM_ITEM WHERE LANC = 1")).toString().trimmed(),
              s("10"));
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM TLOG_CADASTRO")).toInt(), 1);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(s("\n")).toStdString();
}

TEST_F(TfrmAjusteRegistrosTest, ExecutarRecalculatesWhatTheClausesAllowOrSaysWhy)
{
    Window w(db);
    w->pgcPrincipal->setCurrentWidget(w->Recalculo_ST);
    w->mskDtIni->setText(s("01/03/26"));
    w->mskDtFim->setText(s("31/03/26"));
    w->mmClausulas->setPlainText(s("AND DOC = 123\nOR 1=1"));
    w->btnExecutar->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(s("Erro executar instrução SQL, favor conferir as "
                                               "cláusulas inseridas! Msg Org: ")));
    EXPECT_TRUE(w->lblStatus->text().isEmpty());
    EXPECT_TRUE(stBase(1).isNull());
    EXPECT_TRUE(stBase(2).isNull());

    boxes.clear();
    w->mmClausulas->setPlainText(s("AND DOC = 123"));
    w->btnExecutar->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, s("Lançamentos de entrada recalculados!"));
    EXPECT_EQ(w->lblStatus->text(), s("Recálculo concluído."));
    EXPECT_DOUBLE_EQ(stBase(1).toDouble(), 140.00);
    EXPECT_TRUE(stBase(2).isNull());
}
