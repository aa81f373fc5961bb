/*
 * Drives the sales goals window end to end on a test database. The fixture seeds menu, rights,
 * sellers, classes and goals, puts the connection, company and user into the application context,
 * and opens the window through the sales menu's row. The test then calls the window's actions in
 * sequence and compares the list on screen, the rows in VD_METAS_DANONE and the texts of the
 * message boxes. The steps build on one another: the goal saved first is later changed, searched
 * for and left as company 1's last row.
 */
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "integrations/integrations_schema.h"
#include "integrations/ui/frm_meta_venda_danone.h"
#include "integrations/ui/integrations_windows.h"
#include "stock/stock_schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// User 7 of company 1 holds the register. Sellers 2 ANA and 3 BRUNO, classes 4 IOGURTES and
// 5 QUEIJOS of company 1; ANA's IOGURTES goal in company 1, and one of company 2.
struct Metas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, registerIntegrationsSchema}};
    // Bound to t, so it must stay declared after it: members are initialised in the order of
    // declaration.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    Metas()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 13, 7, 'Objetivos por Vendedor', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 13, 7, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
        // Company 2 reuses seller code 2, so a query that joined on the code alone would bring DE
        // OUTRA into ANA's row.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 2, 'ANA'),"
                " (1, 3, 'BRUNO'), (2, 2, 'DE OUTRA')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 4, 'IOGURTES'), (1, 5, 'QUEIJOS'), (2, 4, 'DE OUTRA')"_s);
        // Both goals have seller 2 and class 4 and differ only in company, which makes a forgotten
        // company filter show up in the list, in the duplicate check or in the delete.
        db.exec(u"INSERT INTO VD_METAS_DANONE (COD_EMP, COD_VEND, COD_CLASSE, META_QTD,"
                " META_VLR) VALUES (1, 2, 4, 10, 100), (2, 2, 4, 99, 999)"_s);
        // The context is shared by the whole process, so what an earlier test left there is
        // cleared before this one's values go in.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"CARLA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    // The context was given a pointer to this fixture's database. The destructor's body runs
    // before the members are destroyed, so the pointer is dropped while the database still exists.
    ~Metas() { db::TRyApplicationContext::ResetForTesting(); }

    // The window the sales menu's row creates by its class name.
    std::unique_ptr<TfrmMetaVendaDanone> abre()
    {
        const commercial::LinhaMenuVendas *linha =
            commercial::LinhaMenuVendasPorCaption(u"Objetivos por Vendedor"_s);
        EXPECT_NE(linha, nullptr);
        if (!linha)
            return nullptr;
        // Emptied before and after, so the class name is resolved from the integrations windows
        // alone and later tests start with no registered forms.
        forgetFormClasses();
        registerIntegrationsWindows();
        // The cast gives null when the menu's class name creates a form of another type, and the
        // test stops on that.
        std::unique_ptr<TfrmMetaVendaDanone> w(
            qobject_cast<TfrmMetaVendaDanone *>(CriaFormPorNome(linha->classe)));
        forgetFormClasses();
        if (w) {
            // The unique_ptr owns the window. With delete on close, the close() at the end of the
            // test would free it and the pointer would free it again.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
    // Reads the goals of both companies straight from the table, past the window, as in
    // 1|2|4|10|100. The fixed order lets whole lists be compared.
    QStringList linhas()
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT COD_EMP, COD_VEND, COD_CLASSE, META_QTD, META_VLR FROM"
                              " VD_METAS_DANONE ORDER BY COD_EMP, COD_VEND, COD_CLASSE"_s);
        while (q.next())
            out << u"%1|%2|%3|%4|%5"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toDouble());
        return out;
    }
};

// Walks the dataset from first to last row and leaves its cursor at the end, so a test that needs
// a certain row afterwards has to locate it.
QStringList vendedores(db::Dataset &d)
{
    QStringList out;
    for (d.First(); !d.Eof(); d.Next())
        out << d.FieldByName(u"NOME"_s).AsString() + u'/' + d.FieldByName(u"DESCRICAO"_s).AsString();
    return out;
}

// A text that is not in the combo gives index -1, which leaves nothing selected.
void escolhe(QComboBox *c, const QString &texto)
{
    c->setCurrentIndex(c->findText(texto));
}

} // namespace

TEST(TfrmMetaVendaDanone, OpensFromTheSalesMenuRowOnTheCurrentCompanyAndChecksEachSave)
{
    Metas m;
    auto w = m.abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"::Meta de Vendas (Danone)::"_s);
    // The current company's goals from the first opening on.
    EXPECT_EQ(vendedores(w->adodtsMetas), QStringList{u"ANA/IOGURTES"_s});
    EXPECT_EQ(w->cbbVendedor->count(), 3);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmMetaVendaDanone"_s);

    w->actNovoExecute();
    escolhe(w->cbbVendedor, u"BRUNO"_s);
    escolhe(w->cbbClasse, u"QUEIJOS"_s);
    // Three tries on one insert: the save refuses a zero quantity, the field's own check refuses
    // an empty one, and 1.234,5 goes through. The dot separates thousands and the comma decimals,
    // so the row holds 1234.5 and 2500.
    w->edtQtd->setText(u"0"_s);
    w->edtValor->setText(u"2.500,00"_s);
    w->actSalvarExecute();
    w->edtQtd->clear();
    w->confereCampo(u"Qtd"_s);
    w->edtQtd->setText(u"1.234,5"_s);
    w->actSalvarExecute();
    // Just the two refusals: the save that worked shows no message.
    EXPECT_EQ(m.caixas.texts(), (QStringList{u"A Meta(Qtd) deve ser maior que zero."_s,
                                             u"Informe a Meta(Qtd)"_s}));
    EXPECT_EQ(m.linhas(), (QStringList{u"1|2|4|10|100"_s, u"1|3|5|1234.5|2500"_s,
                                       u"2|2|4|99|999"_s}));
    EXPECT_EQ(vendedores(w->adodtsMetas), (QStringList{u"ANA/IOGURTES"_s, u"BRUNO/QUEIJOS"_s}));

    // The same seller and class again, on an insert and on a change.
    m.caixas.clear();
    w->actNovoExecute();
    escolhe(w->cbbVendedor, u"ANA"_s);
    escolhe(w->cbbClasse, u"IOGURTES"_s);
    w->edtQtd->setText(u"1"_s);
    w->edtValor->setText(u"1"_s);
    w->actSalvarExecute();
    // The refused insert is still open, so it is cancelled before the cursor moves to another row.
    w->actCancelarExecute();
    // Seller 3 has a single goal, BRUNO/QUEIJOS, so the change starts from that row.
    w->adodtsMetas.Locate(u"COD_VEND"_s, 3);
    w->actAlterarExecute();
    // Typed with one decimal, the quantity comes back with two.
    EXPECT_EQ(w->edtQtd->text(), u"1.234,50"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmMetaVendaDanoneDetalhe"_s);
    escolhe(w->cbbVendedor, u"ANA"_s);
    escolhe(w->cbbClasse, u"IOGURTES"_s);
    w->actSalvarExecute();
    EXPECT_EQ(m.caixas.texts(), (QStringList{u"Registro Duplicado!"_s, u"Registro Duplicado!"_s}));
    w->actCancelarExecute();
    // Still the two seeded goals and BRUNO's: neither refused save added a row.
    EXPECT_EQ(m.linhas().size(), 3);

    // The whole name, or a part of it with "Por Semelhança"; then by class.
    w->ckbPorSemelhanca->setChecked(false);
    // Without the box the text must be the seller's whole name, and nobody is called BRU.
    w->edtTxtPesquisa->setText(u"BRU"_s);
    w->Lista();
    EXPECT_TRUE(vendedores(w->adodtsMetas).isEmpty());
    w->ckbPorSemelhanca->setChecked(true);
    w->Lista();
    EXPECT_EQ(vendedores(w->adodtsMetas), QStringList{u"BRUNO/QUEIJOS"_s});
    // The second option searches the class description, so IOG finds ANA's goal through IOGURTES.
    w->rdbOpc2->setChecked(true);
    w->edtTxtPesquisa->setText(u"IOG"_s);
    w->Lista();
    EXPECT_EQ(vendedores(w->adodtsMetas), QStringList{u"ANA/IOGURTES"_s});

    m.caixas.clear();
    // The answer is set beforehand because the question comes up inside the delete action.
    m.caixas.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Deseja realmente excluir este registro?"_s});
    // The search had left ANA/IOGURTES alone in the list, so that goal is deleted. Company 2's
    // goal with the same seller and class stays.
    EXPECT_EQ(m.linhas(), (QStringList{u"1|3|5|1234.5|2500"_s, u"2|2|4|99|999"_s}));
    w->close();
}
