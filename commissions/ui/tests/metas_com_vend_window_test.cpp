/*
 * Drives the goal registration windows as a clerk would, from the sales menu row to the rows saved
 * in the database. Each test builds its own Metas, which fills a test database, sets the
 * process-wide application context and records message boxes, then opens a window with abre and
 * works it through its fields and action methods. Results are read from three places: the widgets,
 * the recorded messages and the goal tables. Messages pile up until cleared, so a test clears them
 * after each expected one to keep the next check exact. Metas has to outlive the window it opened.
 */
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "commissions/commissions_schema.h"
#include "commissions/ui/frm_metas_com_vend.h"
#include "commissions/ui/frm_processa_copia_meta.h"
#include "commissions/ui/metas_windows.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "pricing/ui/f_tab_prod.h"
#include "stock/stock_schema.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;

namespace {

// User 7 (CARLA) of company 1 holds the goal registers. Branch 1, seller 5 ANA, maker 9 NESTLE,
// class 3 BISCOITOS, merchandise groups 4 SECOS and 6 FRIOS, movement types 1 VENDA and
// 2 BONIFICACAO; one seller and maker of company 2 that never shows.
struct Metas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, registerCommissionsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    Metas()
    {
        // User 7 gets every right on the goal items, the same company and user that are put in the
        // application context below.
        for (const int item : {4, 6, 9, 11}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                    " USO_ERP, PRODUTO) VALUES ('Vendas', 5, ?, 'Metas', 'S', 'S', 1)"_s,
                    {item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 5, ?, 'S', 'S', 'S')"_s,
                    {item});
        }
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 7, 'CARLA SOUZA', 'CARLA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'DISTRIBUIDORA MATRIZ'), (2, 1, 'OUTRA EMPRESA')"_s);
        // Seller 5 and maker 9 exist in both companies under the same code, so a lookup that
        // forgot the company would list two entries where the tests expect one.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 5, 'ANA'),"
                " (2, 5, 'DE OUTRA')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 9, 'NESTLE'), (2, 9, 'DE OUTRA')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 3, 'BISCOITOS')"_s);
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 4, 'SECOS'),"
                " (1, 6, 'FRIOS'), (1, 7, 'LATICINIOS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, CLASSE)"
                " VALUES (1, 70, 'ARROZ 5KG', 9, 3)"_s);
        // Type 3 is inactive and must stay off the list, which leaves two to tick.
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, ATIVO) VALUES"
                " (1, 1, 'VENDA', 'S'), (1, 2, 'BONIFICACAO', 'S'), (1, 3, 'INATIVO', 'N')"_s);
        // The context is shared by the whole process, so whatever an earlier test left is dropped
        // before this database and user are set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"CARLA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    // The context holds a pointer to db. This body runs before the members are destroyed, so the
    // pointer is gone before the database is.
    ~Metas() { db::TRyApplicationContext::ResetForTesting(); }

    // The window the sales menu's row creates by its class name.
    std::unique_ptr<TfrmMetasComVendFamilia> abre(const QString &caption)
    {
        const commercial::LinhaMenuVendas *linha =
            commercial::LinhaMenuVendasPorCaption(caption);
        // ASSERT macros need a function returning void, hence the EXPECT followed by a return of
        // its own.
        EXPECT_NE(linha, nullptr) << caption.toStdString();
        if (!linha)
            return nullptr;
        // Emptied before and after, so the class name can only be found among the goal windows
        // registered here, and none stay behind for the next caller.
        forgetFormClasses();
        registerMetasWindows();
        // A form of another class makes the cast give null, and so does an unknown menu row above;
        // the tests check for null before using the window.
        std::unique_ptr<TfrmMetasComVendFamilia> w(
            qobject_cast<TfrmMetasComVendFamilia *>(CriaFormPorNome(linha->classe)));
        forgetFormClasses();
        if (w) {
            // The unique_ptr owns the window, and the tests also call close(); deleting on close
            // would free it twice.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
};

void escolhe(QComboBox *c, const QString &texto)
{
    // A part of the text is enough, DISTRIBUIDORA finds DISTRIBUIDORA MATRIZ, and the first match
    // is taken. If nothing matches, only this helper ends and the test goes on with the old
    // choice.
    const int i = c->findText(texto, Qt::MatchContains);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
}

void marca(QListWidget *l, const QString &texto)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == texto)
            l->item(i)->setCheckState(Qt::Checked);
}

void preencheFabricante(TfrmMetasComVendFamilia &w, const QString &rs,
                        const QString &mercadoria = QString())
{
    escolhe(w.cbbFilial, u"DISTRIBUIDORA"_s);
    escolhe(w.cbbVendedor, u"ANA"_s);
    escolhe(w.cbbDimensao, u"NESTLE"_s);
    w.edtMesAno->setText(u"03/2024"_s);
    w.edtDiasUteis->setText(u"22"_s);
    if (!mercadoria.isEmpty())
        escolhe(w.cbbMercadoria, mercadoria);
    // The balance comes after the key fields it depends on and before the value, because edtMetaRs
    // stays disabled until it has been worked out. The result is not looked at: a refusal shows up
    // only in the recorded messages, and the value is filled in all the same.
    w.CalculaSaldoMeta();
    w.edtMetaRs->setText(rs);
    marca(w.chkTiposMovimento, u"VENDA"_s);
}

} // namespace

TEST(TfrmMetasComVend, EveryGoalWindowOpensFromItsMenuRowAndFitsTheScreen)
{
    Metas m;
    for (const auto &[caption, nome] :
         {std::pair{u"Metas por Vendedor x Fabricante"_s, u"frmMetasComVendFabric"_s},
          {u"Metas por Vendedor x Classe"_s, u"frmMetasComVendClasse"_s},
          {u"Meta por Vendedor X Produto"_s, u"frmMetasComVendProd"_s},
          {u"Meta por Vendedor"_s, u"frmMetasComVend"_s}}) {
        auto w = m.abre(caption);
        ASSERT_NE(w, nullptr) << caption.toStdString();
        tarvo::testing::expectFitsClerkScreens(w.get(), nome);
        w->actNovoExecute();
        // Only the current company's lookups, and the active movement types.
        EXPECT_EQ(w->cbbVendedor->count(), 1);
        EXPECT_EQ(w->chkTiposMovimento->count(), 2);
        tarvo::testing::expectFitsClerkScreens(w.get(), nome + u"-detalhe"_s);
        w->actCancelarExecute();
        w->close();
    }
    // Checked once after all four windows, so a message from any of them on opening, starting or
    // cancelling a goal fails the test.
    EXPECT_TRUE(m.caixas.empty());
}

TEST(TfrmMetasComVend, MakerGoalsGeneralThenPerMerchandiseWithTheirBalance)
{
    Metas m;
    auto w = m.abre(u"Metas por Vendedor x Fabricante"_s);
    ASSERT_NE(w, nullptr);
    w->actNovoExecute();
    EXPECT_FALSE(w->edtMetaRs->isEnabled());
    // The period left before the seller is chosen.
    escolhe(w->cbbFilial, u"DISTRIBUIDORA"_s);
    escolhe(w->cbbDimensao, u"NESTLE"_s);
    w->edtMesAno->setText(u"03/2024"_s);
    w->CalculaSaldoMeta();
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Informe o Vendedor antes de continuar!"_s});
    m.caixas.clear();
    // Ticked on purpose against the rule: the first goal of a key is a general one, and working
    // out the balance must switch the choice back even though a merchandise is selected.
    w->rdbPorMercadoria->setChecked(true);
    preencheFabricante(*w, u"1.000,00"_s, u"SECOS"_s);
    EXPECT_TRUE(w->rdbGeral->isChecked());
    EXPECT_TRUE(w->edtMetaRs->isEnabled());
    w->actSalvarExecute();
    EXPECT_TRUE(m.caixas.empty()) << m.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(db::toDateTime(m.db.scalar(u"SELECT DATA_CAD FROM VD_META_VENDFABRIC"_s)).isValid(),
              true);
    // The user is stored by the APELIDO column, CARLA, and not by the full name the context
    // carries; G marks the general goal.
    EXPECT_EQ(m.db.scalar(u"SELECT USUARIO_CAD || TIPO_META FROM VD_META_VENDFABRIC"_s),
              QVariant(u"CARLAG"_s));

    // A second goal of the key needs its merchandise, and shares out the first.
    w->actNovoExecute();
    preencheFabricante(*w, u"600,00"_s);
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Informe a Mercadoria antes de continuar!"_s});
    m.caixas.clear();
    escolhe(w->cbbMercadoria, u"SECOS"_s);
    ASSERT_TRUE(w->CalculaSaldoMeta());
    EXPECT_TRUE(w->rdbPorMercadoria->isChecked());
    EXPECT_TRUE(w->lblSaldoRs->isVisibleTo(w.get()));
    // The label already takes off the value typed: 1000 of the general goal less 600 leaves 400.
    EXPECT_EQ(w->lblSaldoRs->text(), u"R$ 400,00"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(m.caixas.empty()) << m.caixas.texts().join(u'|').toStdString();
    w->actNovoExecute();
    // SECOS took 600 of the 1000, so 500 is over the 400 left and is refused; exactly 400 is
    // accepted just after, which makes the limit inclusive.
    preencheFabricante(*w, u"500,00"_s, u"FRIOS"_s);
    w->actSalvarExecute();
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"Meta a ser cadastrada não pode ser maior que a disponível!"_s});
    m.caixas.clear();
    w->edtMetaRs->setText(u"400,00"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(m.caixas.empty()) << m.caixas.texts().join(u'|').toStdString();
    // The general goal, SECOS and FRIOS; the refused attempt left no row, and each goal has one
    // movement type row.
    EXPECT_EQ(w->adodtsMetas.RecordCount(), 3);
    EXPECT_EQ(m.db.scalar(u"SELECT COUNT(*) FROM VD_META_VENDFABRIC_TIPO_MOVTO WHERE"
                          " TIPO_MOVTO = 1"_s)
                  .toInt(),
              3);
    // Nothing is left of the general goal for a third group.
    w->actNovoExecute();
    // 600 + 400 use up the whole 1000, so the balance is 0 and the value field stays closed before
    // anything is typed.
    preencheFabricante(*w, QString(), u"LATICINIOS"_s);
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"Não há saldo de meta disponível para cadastro com estes parâmetros!"_s});
    EXPECT_FALSE(w->edtMetaRs->isEnabled());
    EXPECT_EQ(w->lblSaldoRs->text(), u"R$ 0,00"_s);
    w->actCancelarExecute();

    // The general goal stays while its per-merchandise goal exists.
    m.caixas.clear();
    w->adodtsMetas.Locate(u"TIPO_META"_s, QVariant(u"G"_s));
    // The answer must be waiting before the action runs, as the confirmation comes up inside it.
    // The second box is the refusal.
    m.caixas.answerYes();
    w->actExcluirExecute();
    ASSERT_EQ(m.caixas.count(), 2);
    EXPECT_TRUE(m.caixas.texts().at(1).startsWith(u"Esta meta geral possui metas por"_s));
    w->close();
}

TEST(TfrmMetasComVend, SellerGoalWithOnlyOrdersAndTheCopyDialogFits)
{
    Metas m;
    auto w = m.abre(u"Meta por Vendedor"_s);
    ASSERT_NE(w, nullptr);
    w->actNovoExecute();
    escolhe(w->cbbFilial, u"DISTRIBUIDORA"_s);
    escolhe(w->cbbVendedor, u"ANA"_s);
    w->edtMesAno->setText(u"03/2024"_s);
    w->edtDiasUteis->setText(u"22"_s);
    w->edtMetaPedidos->setText(u"10"_s);
    w->actSalvarExecute();
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Selecione ao menos um Tipo de Movimento."_s});
    // The refused save also brings the page with the missing choice to the front.
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsTiposMovimento);
    m.caixas.clear();
    marca(w->chkTiposMovimento, u"BONIFICACAO"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(m.caixas.empty()) << m.caixas.texts().join(u'|').toStdString();
    QSqlQuery q = m.db.exec(u"SELECT META_RS, META_PEDIDOS, DIAS_UTEIS FROM VD_META_VENDEDOR"_s);
    ASSERT_TRUE(q.next());
    // The value was left blank and reads back as 0: a goal of orders alone can be saved.
    EXPECT_EQ(q.value(0).toDouble(), 0.0);
    EXPECT_EQ(q.value(1).toInt(), 10);
    EXPECT_EQ(q.value(2).toInt(), 22);
    w->close();

    TfrmProcessaCopiaMeta copia(m.db, TipoMetaVenda::Fabricante);
    copia.show();
    tarvo::testing::expectFitsClerkScreens(&copia, u"frmProcessaCopiaMeta"_s);
}

TEST(TfrmMetasComVend, TheProductGoalTakesTheProductChosenInTheLookup)
{
    Metas m;
    auto w = m.abre(u"Meta por Vendedor X Produto"_s);
    ASSERT_NE(w, nullptr);
    w->actNovoExecute();
    // The branch is chosen before the search, since the lookup opens for it and is checked for
    // branch 1 below.
    escolhe(w->cbbFilial, u"DISTRIBUIDORA"_s);
    auto *pesquisa = w->findChild<QToolButton *>(u"btnPesquisaProd"_s);
    ASSERT_NE(pesquisa, nullptr);
    pesquisa->click();
    pricing::TF_tabProd *consulta = nullptr;
    // The lookup is a window of its own and is not handed to the test, so it is searched for among
    // the application's top-level windows.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<pricing::TF_tabProd *>(top))
            consulta = c;
    ASSERT_NE(consulta, nullptr);
    EXPECT_EQ(consulta->Filial, 1);
    m.caixas.clear(); // the lookup's own panels read tables this fixture leaves out
    // Takes the place of a pick in the lookup: the goal window must fetch the description from the
    // code alone.
    Q_EMIT consulta->ProdutoSelecionado(70);
    EXPECT_EQ(w->edtCodProd->text(), u"70"_s);
    EXPECT_EQ(w->edtDescProd->text(), u"ARROZ 5KG"_s);
    consulta->close();
    w->actCancelarExecute();
    EXPECT_TRUE(m.caixas.empty()) << m.caixas.texts().join(u'|').toStdString();
}
