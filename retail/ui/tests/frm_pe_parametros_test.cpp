/*
 * Drives the delivery parameters wizard through its real widgets, against a seeded test database
 * with scripted message boxes, and checks both the screen and the stored rows. Each test builds a
 * Fixture first, because the wizard's constructor already reads the seeded company and user and
 * writes the company's row. Helpers then fill the pages, Next walks through them, and the tables
 * are compared. What the user enters reaches the tables only with the last Next, so the tests also
 * check that cancelling, or a failure in that step, leaves them as they were.
 */
#include "retail/ui/frm_pe_parametros.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/core/messages.h"
#include "framework/testing/failing_table.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "retail/retail_schema.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

namespace {

// Company 1 without van parameters: branches 1 "CD CENTRAL", 5 and 6 (vans), movement types 1
// and 6, fiscal treatments 3 and 4, CFOPs 1152 and 1409, vehicle 3, carrier 4, customers 100
// and 101, suppliers 200 and 201. User 7 ANA holds "Parâmetros"; 8 BRUNO holds nothing.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema,
                                    invoicing::registerInvoicingSchema,
                                    logistics::registerLogisticsSchema, registerRetailSchema}};
    // Bound to the database inside t, so t must stay declared above it: members are initialised in
    // declaration order.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    // Answers for the customer and supplier searches, used up from the front: the first goes to
    // the loading tab, the second to the return tab. One preencheDocumentos empties both lists,
    // and takeFirst needs a non-empty list, so refill them before a second fill.
    QList<int> clientes{100, 101};
    QList<int> fornecedores{200, 201};

    Fixture()
    {
        // The context is static and outlives a test, so it is reset before being filled here and
        // again in the destructor. It must be complete before a wizard is built, since the
        // constructor receives only the database and a parent.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // A fixed morning time keeps the expected "Bom dia" greeting independent of when the tests
        // run.
        db.setFixedClock(QDateTime(QDate(2026, 12, 1), QTime(9, 15)));
        const QString menu = u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                             " USO_ERP, PRODUTO) VALUES ('Principal', 10, ?, ?, 'S', 'S', 1)"_s;
        // The first pair sets the element type for the braced ones after it. Items 1 to 3 appear
        // in the rights grid at column ITEM + 1: "Carregamento" is column 2, "Encerramento" column
        // 3 and "Parâmetros" column 4.
        for (const auto &[item, nome] : {std::pair{0, "Logística"}, {1, "Carregamento"},
                                         {2, "Encerramento"}, {3, "Parâmetros"}})
            db.exec(menu, {item, QString::fromUtf8(nome)});
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
                " (1, 7, 'ANA', 'S'), (1, 8, 'BRUNO', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 10, 3, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'CD CENTRAL'), (1, 5, 'PE ROTA NORTE'), (1, 6, 'PE ROTA SUL')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES"
                " (1, 1, 'VENDA PRONTA ENTREGA'), (1, 6, 'RETORNO PRONTA ENTREGA')"_s);
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, DESCRICAO) VALUES"
                " (1, 3, 'REMESSA PARA VENDA FORA'), (1, 4, 'RETORNO DE REMESSA')"_s);
        // COD_CFO and COD_FISCAL differ on purpose: the combos and the saved parameters carry the
        // fiscal code, such as 1152, not the key 1.
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1, '1152', 'ENTRADA TRANSFERENCIA'), (1, 2, '1409', 'ENTRADA RETORNO')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 3, 'FIORINO')"_s);
        db.exec(u"INSERT INTO NF_TRANSP (COD_EMP, COD_TRANSP, RAZAO_SOCIAL) VALUES"
                " (1, 4, 'TRANSPORTES SILVA')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES"
                " (1, 100, 'CLIENTE EMBARQUE'), (1, 101, 'CLIENTE RETORNO')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL) VALUES"
                " (1, 200, 'FORNECEDOR EMBARQUE'), (1, 201, 'FORNECEDOR RETORNO')"_s);
        // These hooks are static and their lambdas capture this fixture, so the destructor has to
        // clear them. Tests declare the wizard after the fixture, so that it is destroyed first.
        TfrmPEParametros::PesquisaCliente() = [this](QWidget *) { return clientes.takeFirst(); };
        TfrmPEParametros::PesquisaFornecedor() = [this](QWidget *) {
            return fornecedores.takeFirst();
        };
    }
    ~Fixture()
    {
        TfrmPEParametros::PesquisaCliente() = {};
        TfrmPEParametros::PesquisaFornecedor() = {};
        db::TRyApplicationContext::ResetForTesting();
    }

    static void escolhe(QComboBox *combo, const QString &texto)
    {
        // findText gives -1 when no entry matches the whole text. The ASSERT then leaves only this
        // helper: the test is marked as failed, but its caller carries on.
        const int i = combo->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        combo->setCurrentIndex(i);
    }

    // Every document code chosen, the customers and suppliers through their searches.
    void preencheDocumentos(TfrmPEParametros &w, bool semCfopRetorno = false)
    {
        // The tabs are filled from opposite halves of the paired combos: loading picks the
        // treatment by description and the CFOP by code, the return does the reverse. Either half
        // must therefore be enough to set the choice.
        escolhe(w.cbFilialCD, u"0001-CD CENTRAL"_s);
        escolhe(w.emb.cbTipoMovto, u"1 - VENDA PRONTA ENTREGA"_s);
        w.emb.btnPesqCli->click();
        w.emb.btnPesqForn->click();
        escolhe(w.emb.cbTratFiscalDesc, u"REMESSA PARA VENDA FORA"_s);
        escolhe(w.emb.cbCfop, u"1152"_s);
        w.pgcDocumentos->setCurrentIndex(1);
        escolhe(w.ret.cbTipoMovto, u"6 - RETORNO PRONTA ENTREGA"_s);
        w.ret.btnPesqCli->click();
        w.ret.btnPesqForn->click();
        escolhe(w.ret.cbTratFiscal, u"4"_s);
        if (!semCfopRetorno)
            escolhe(w.ret.cbCfopDesc, u"ENTRADA RETORNO"_s);
        // Goes back to the loading tab, so a test that later finds the return tab in front knows
        // the wizard put it there.
        w.pgcDocumentos->setCurrentIndex(0);
    }

    void adicionaVan(TfrmPEParametros &w, const QString &filial)
    {
        w.btnAdicionarVeiculo->click();
        // The new van is expected as the last row, with branch, vehicle and carrier combos in
        // columns 0 to 2. Vehicle and carrier are the same for each van, so rows differ only by
        // branch.
        const int linha = w.grdVeiculos->rowCount() - 1;
        escolhe(qobject_cast<QComboBox *>(w.grdVeiculos->cellWidget(linha, 0)), filial);
        escolhe(qobject_cast<QComboBox *>(w.grdVeiculos->cellWidget(linha, 1)), u"FIORINO"_s);
        escolhe(qobject_cast<QComboBox *>(w.grdVeiculos->cellWidget(linha, 2)),
                u"TRANSPORTES SILVA"_s);
    }

    QString parametros()
    {
        // Flattens the whole table into one string, with a bar after each value, so a single
        // comparison covers every column. A NULL reads as empty text, and a new column changes the
        // result.
        QSqlQuery q = db.exec(u"SELECT * FROM PE_PARAMETROS ORDER BY COD_EMP"_s);
        QString out;
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out += q.value(i).toString() + u'|';
        return out;
    }
};

TEST(FrmPEParametros, OpeningMakesTheCompanysRowAndGreetsTheUser)
{
    Fixture f;
    // Proves the table starts empty, so the row counted below can only come from the constructor.
    ASSERT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PE_PARAMETROS"_s).toInt(), 0);
    TfrmPEParametros w(f.db, nullptr);
    EXPECT_EQ(w.windowTitle(), u":: Parâmetros - Pronta Entrega ::"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PE_PARAMETROS WHERE COD_EMP = 1"_s).toInt(), 1);
    EXPECT_EQ(w.stepSubtitle(w.pgInicio),
              u"Bom dia ANA, seja bem vindo a tela de Parâmetros da Pronta Entrega!"_s);
    EXPECT_TRUE(w.rbPorLote->isChecked());
    EXPECT_TRUE(w.rbCodBarrasNao->isChecked());
    ASSERT_EQ(w.grdAcessos->rowCount(), 2);
    EXPECT_EQ(w.grdAcessos->item(0, 1)->text(), u"ANA"_s);
    // ANA's seeded right is ITEM 3, hence column 4. BRUNO, in row 1, has no rights, so his boxes
    // start clear.
    EXPECT_EQ(w.grdAcessos->item(0, 4)->checkState(), Qt::Checked);
    EXPECT_EQ(w.grdAcessos->item(1, 2)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'\n').toStdString();
    // Every page on a clerk's screen.
    f.preencheDocumentos(w);
    f.adicionaVan(w, u"0005-PE ROTA NORTE"_s);
    const char *nomes[] = {"inicio", "documentos", "conferencia", "veiculos", "acessos"};
    // The page id doubles as the index into nomes, so the ids must run from 0 without gaps in the
    // order of that array.
    for (int p = w.pgInicio; p <= w.pgAcessos; ++p) {
        w.goTo(p, false);
        tarvo::testing::expectFitsClerkScreens(&w, u"frm_pe_parametros_"_s + QLatin1String(nomes[p]));
    }
    // The loop saw the documents page with its loading tab in front, so the return tab needs its
    // own layout check.
    w.goTo(w.pgDocumentos, false);
    w.pgcDocumentos->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pe_parametros_encerramento"_s);
}

TEST(FrmPEParametros, AMissingReturnCfopShowsItsTabFocusedAndTheMarks)
{
    Fixture f;
    TfrmPEParametros w(f.db, nullptr);
    w.show();
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), w.pgDocumentos);
    EXPECT_FALSE(w.backButton()->isEnabled()); // no way back to the start
    f.preencheDocumentos(w, true);
    EXPECT_EQ(w.emb.edtNomeCli->text(), u"CLIENTE EMBARQUE"_s);
    EXPECT_EQ(w.ret.edtNomeForn->text(), u"FORNECEDOR RETORNO"_s);
    EXPECT_EQ(w.emb.cbTratFiscal->currentText(), u"3"_s); // the pair shows one choice
    EXPECT_FALSE(w.goNext());
    EXPECT_EQ(w.currentId(), w.pgDocumentos);
    EXPECT_EQ(w.pgcDocumentos->currentIndex(), 1);
    // focusWidget reports the child that holds focus within this window, even when the window is
    // not the active one on the desktop.
    EXPECT_EQ(w.focusWidget(), w.ret.cbCfopDesc);
    EXPECT_TRUE(ui::Wizard::showsErrorIndicator(w.ret.cbCfopDesc));
    // The customer was filled in with 101, yet it is marked too: a refused Next marks more than
    // the field that is missing.
    EXPECT_TRUE(ui::Wizard::showsErrorIndicator(w.ret.edtNomeCli));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pe_parametros_obrigatorios"_s);
    // Choosing the code also fills the paired description, the field that was refused, so Next now
    // passes and the marks go away.
    Fixture::escolhe(w.ret.cbCfop, u"1409"_s);
    EXPECT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), w.pgConferencia);
    EXPECT_FALSE(ui::Wizard::showsErrorIndicator(w.ret.cbCfopDesc));
}

TEST(FrmPEParametros, TheVehiclesPageRefusesTheCdBranchAndABranchTwice)
{
    Fixture f;
    TfrmPEParametros w(f.db, nullptr);
    w.show();
    f.preencheDocumentos(w);
    ASSERT_TRUE(w.goTo(w.pgVeiculos, false));
    // In both cases the first van is acceptable alone and the second causes the refusal, so the
    // check has to look beyond row 0.
    const struct {
        const char *name;
        QStringList filiais;
        QString message;
    } cases[] = {
        {"the CD branch", {u"0005-PE ROTA NORTE"_s, u"0001-CD CENTRAL"_s},
         u"Filial já está sendo utilizada como filial padrão do CD! Impossível vincular a mesma "
         "a um veículo de embarque."_s},
        {"one branch twice", {u"0005-PE ROTA NORTE"_s, u"0005-PE ROTA NORTE"_s},
         u"É possível vincular apenas uma filial por veículo!"_s},
    };
    for (const auto &c : cases) {
        w.grdVeiculos->setRowCount(0);
        for (const QString &filial : c.filiais)
            f.adicionaVan(w, filial);
        // Drops the messages of the previous case, so that the count of one below belongs to this
        // Next alone.
        f.boxes.clear();
        EXPECT_FALSE(w.goNext()) << c.name;
        EXPECT_EQ(w.currentId(), w.pgVeiculos) << c.name;
        ASSERT_EQ(f.boxes.count(), 1) << c.name;
        EXPECT_EQ(f.boxes.last().text, c.message) << c.name;
    }
    // "Remover" asks first; No keeps the row.
    f.boxes.answerNo().answerYes();
    w.grdVeiculos->setCurrentCell(1, 0);
    w.btnRemoverVeiculo->click();
    EXPECT_EQ(w.grdVeiculos->rowCount(), 2);
    w.btnRemoverVeiculo->click();
    EXPECT_EQ(w.grdVeiculos->rowCount(), 1);
    EXPECT_EQ(f.boxes.texts().last(), u"ANA, tem certeza que deseja remover este registro?"_s);
    EXPECT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), w.pgAcessos);
}

TEST(FrmPEParametros, FinishingSavesEverythingAndClosingEarlierSavesNothing)
{
    Fixture f;
    {
        TfrmPEParametros w(f.db, nullptr);
        w.show();
        // Taken after the wizard is built, because opening it already inserts the company's row.
        // Taken earlier, the text would be empty and the comparison after cancelling would fail.
        const QString antes = f.parametros();
        f.preencheDocumentos(w);
        ASSERT_TRUE(w.goTo(w.pgVeiculos, false));
        f.adicionaVan(w, u"0005-PE ROTA NORTE"_s);
        f.boxes.answerYes();
        EXPECT_TRUE(w.cancel());
        EXPECT_EQ(f.boxes.last().text,
                  u"ANA, deseja sair? Todas as alterações feitas serão perdidas."_s);
        EXPECT_EQ(f.parametros(), antes);
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PE_VEICULOS_EMBARQUE"_s).toInt(), 0);
    }
    // The cancelled wizard used up both search lists, so they are refilled for the second pass.
    f.clientes = {100, 101};
    f.fornecedores = {200, 201};
    TfrmPEParametros w(f.db, nullptr);
    w.show();
    f.preencheDocumentos(w);
    ASSERT_TRUE(w.goNext());
    ASSERT_TRUE(w.goNext());
    w.rbPorPedido->setChecked(true);
    w.rbCodBarrasSim->setChecked(true);
    ASSERT_TRUE(w.goNext());
    f.adicionaVan(w, u"0006-PE ROTA SUL"_s);
    ASSERT_TRUE(w.goNext());
    w.grdAcessos->item(1, 2)->setCheckState(Qt::Checked); // BRUNO may load
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), w.pgFim);
    EXPECT_EQ(w.lblResultado->text(), u"Parâmetros definidos com sucesso!"_s);
    EXPECT_FALSE(w.cancelButton()->isVisible());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pe_parametros_fim"_s);
    // Read from the left: company 1, CD branch 1, then loading with type 1, customer 100, supplier
    // 200, treatment 3 and CFOP 1152. The return follows with 6, 101, 201, 4 and 1409, and last
    // come the checking choices, 1 for by order and S for bar codes.
    EXPECT_EQ(f.parametros(),
              u"1|1|1|100|200|3|1152|6|101|201|4|1409|1|S|"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_DIV FROM PE_VEICULOS_EMBARQUE WHERE COD_EMP = 1"_s).toInt(),
              6);
    // Ticking column 2 for BRUNO must give him a row for ITEM 1, "Carregamento".
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_USER = 8 AND MENU = 10"
                          " AND ITEM = 1"_s)
                  .toInt(),
              1);
}

TEST(FrmPEParametros, AFailedRightsStepShowsItsTextAfterTheRollback)
{
    Fixture f;
    TfrmPEParametros w(f.db, nullptr);
    w.show();
    const QString antes = f.parametros();
    f.preencheDocumentos(w);
    ASSERT_TRUE(w.goTo(w.pgVeiculos, false));
    f.adicionaVan(w, u"0005-PE ROTA NORTE"_s);
    ASSERT_TRUE(w.goTo(w.pgAcessos, false));
    w.grdAcessos->item(1, 3)->setCheckState(Qt::Checked);
    // The failure is limited to inserts for user 8, so it strikes only when BRUNO's new right is
    // written. His ticked column 3 is ITEM 2, which is why the expected text names "Encerramento".
    tarvo::testing::FalhaAoGravar falha(f.db, u"TUSUARIOS_MENU"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Insere,
                                        u"NEW.COD_USER = 8"_s);
    // Next succeeds even though saving fails: the wizard still moves to its last page, and the
    // error is told there and in one message box.
    ASSERT_TRUE(w.goNext());
    falha.encerra();
    EXPECT_TRUE(w.lblResultado->text().startsWith(
        u"Erro ao atribuir acessos aos usuários (Encerramento)! Msg.Original: "_s))
        << w.lblResultado->text().toStdString();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text, w.lblResultado->text());
    EXPECT_EQ(f.parametros(), antes);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PE_VEICULOS_EMBARQUE"_s).toInt(), 0);
    // The one row left is ANA's seeded right. With the unchanged parameters and the empty van
    // table, it shows that the whole save was undone, not just the step that failed.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU"_s).toInt(), 1);
}

} // namespace

namespace {

TEST(FrmPEParametros, AFailedReadStopsTheOpeningAndHelpOpensOnEveryPage)
{
    Fixture f;
    {
        // The failure is confined to this block, so the second wizard further down opens normally.
        // Here the constructor reports the problem in a message box and still returns.
        tarvo::testing::FalhaAoGravar falha(f.db, u"PE_PARAMETROS"_s, u"disco cheio"_s);
        TfrmPEParametros w(f.db, nullptr);
        ASSERT_EQ(f.boxes.count(), 1);
        EXPECT_EQ(f.boxes.last().text,
                  u"Erro ao carregar parâmetros de dados para os documentos da pronta entrega!"_s);
        EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    }
    f.boxes.clear();
    QStringList ajudas;
    // Replaces how the help window is run, so a click only records its title instead of waiting
    // for someone to close it. The runner is static and refers to the local list, so it is cleared
    // before the test ends.
    TfrmTemplateAjuda::setModalRunner(
        [&](TfrmTemplateAjuda &ajuda) { ajudas << ajuda.windowTitle(); });
    TfrmPEParametros w(f.db, nullptr);
    w.show();
    w.button(QWizard::HelpButton)->click();
    // The documents were never filled in, so this direct jump does not depend on the required
    // fields. Help must remain on the last page although Cancel is hidden there.
    ASSERT_TRUE(w.goTo(w.pgFim, false));
    EXPECT_TRUE(w.button(QWizard::HelpButton)->isVisible());
    EXPECT_FALSE(w.cancelButton()->isVisible());
    w.button(QWizard::HelpButton)->click();
    TfrmTemplateAjuda::setModalRunner({});
    EXPECT_EQ(ajudas.size(), 2);
}

} // namespace
