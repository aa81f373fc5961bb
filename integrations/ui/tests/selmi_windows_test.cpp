/*
 * Exercises the two Selmi windows, parameters and generation, over one seeded order. The fixture's
 * template opens either of them by its caption in the sales menu. The first test shows that saving
 * with empty lists asks first and follows the answer. The second shows that generation is refused
 * until a list of movement types is stored, and then writes a text file, whose last line is
 * checked. The windows share the parameters kept in the database, so the second test opens a new
 * window after storing them.
 */
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "integrations/arquivo_selmi.h"
#include "integrations/integrations_schema.h"
#include "integrations/ui/frm_selmi.h"
#include "integrations/ui/integrations_windows.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branch 1; order 500 of type 1 on 10/03/2026 of customer 100.
struct JanelasSelmi {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    ui::ScriptedFilePicker arquivos;
    QTemporaryDir pasta;

    JanelasSelmi()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
        // Of the three rights only ALTERAR is granted, the one the parameters test needs for its
        // change.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 13, 11, 'N', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES"
                " (1, 100, 'MERCADO A')"_s);
        // The order has movement type 1, the type the generation test puts in the first list. It
        // has no items.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, TIPO_MOVTO)"
                " VALUES (1, 500, 1, 100, ?, 1)"_s,
                {QDateTime(QDate(2026, 3, 10), QTime(9, 0))});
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
    // Drops the pointer to this fixture's database while the database still exists.
    ~JanelasSelmi() { db::TRyApplicationContext::ResetForTesting(); }

    // W has to be the class the caption's menu row names: any other type makes the cast fail, and
    // the caller gets null, as it does for an unknown caption.
    template <typename W> std::unique_ptr<W> abre(const QString &caption)
    {
        const commercial::LinhaMenuVendas *linha = commercial::LinhaMenuVendasPorCaption(caption);
        EXPECT_NE(linha, nullptr);
        if (!linha)
            return nullptr;
        forgetFormClasses();
        registerIntegrationsWindows();
        std::unique_ptr<W> w(qobject_cast<W *>(CriaFormPorNome(linha->classe)));
        forgetFormClasses();
        if (w) {
            // Ownership is with the returned pointer, so a closed window must not delete itself.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
};

// setText does not emit textEdited, which Qt keeps for the user's typing, so the signal is sent by
// hand to reach whatever listens for it.
void digita(QLineEdit *e, const QString &t)
{
    e->setText(t);
    Q_EMIT e->textEdited(t);
}

} // namespace

TEST(TfrmSelmiParam, AnEmptyListAsksBeforeSaving)
{
    JanelasSelmi j;
    auto w = j.abre<TfrmSelmiParam>(u"Selmi - Parâmetros"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Selmi - Parâmetros ::"_s);
    // Brings the second page to the front before the layout is measured.
    w->pgcPrincipal->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmSelmiParam"_s);
    w->actAlterar->trigger();
    // Fills in the first list only. The others stay empty, which is what makes the save ask.
    digita(w->dbeTipos[0], u"1,4"_s);
    j.caixas.answerNo();
    w->actSalvarExecute();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Operações sem Tipo de Movimento informado não serão enviadas ao "
                          "arquivo. Tem certeza que deseja continuar?"_s});
    // After a No the stored list is still empty, although the window shows 1,4.
    EXPECT_TRUE(LeParametrosSelmi(j.db, 1)->TIPO_MOVTO_VENDA.isEmpty());
    // The edit is still open after the No, so saving again needs no retyping.
    j.caixas.answerYes();
    w->actSalvarExecute();
    EXPECT_EQ(LeParametrosSelmi(j.db, 1)->TIPO_MOVTO_VENDA, u"1,4"_s);
}

TEST(TfrmSelmiGeracao, WritesTheBranchsFile)
{
    JanelasSelmi j;
    // Parameters exist for the company but no list is filled in, so the first try ends in a
    // refusal.
    GaranteParametrosSelmi(j.db, 1);
    auto semListas = j.abre<TfrmSelmiGeracao>(u"Selmi - Geração"_s);
    ASSERT_NE(semListas, nullptr);
    semListas->actGerarExecute();
    // Stops the test here if no box came up, since the next check reads the first text.
    ASSERT_EQ(j.caixas.texts().size(), 1);
    EXPECT_TRUE(j.caixas.texts()[0].startsWith(u"Vincule ao menos um Tipo de Movimento"_s));
    j.caixas.clear();
    // Stores the seeded order's type in the first of the four lists and leaves the other three
    // empty.
    GravaParametrosSelmi(j.db, 1, ParametrosSelmi{u"1"_s, QString(), QString(), QString()});
    auto w = j.abre<TfrmSelmiGeracao>(u"Selmi - Geração"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblTipos[0]->text(), u"1"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmSelmiGeracao"_s);
    // The whole of March, with the order's day inside it.
    w->wwdtpIni->setDate(QDate(2026, 3, 1));
    w->wwdtpFim->setDate(QDate(2026, 3, 31));
    const QString caminho = j.pasta.filePath(u"V.TXT"_s);
    j.arquivos.choose(caminho);
    w->actGerarExecute();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Arquivo gerado com sucesso!"_s});
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the CR LF of the last line is compared exactly as
    // written.
    EXPECT_TRUE(f.readAll().endsWith("99|1|0|0\r\n"));
}
