// The customer register opened by a register that made the customer (pre-registration
// approval, point-of-sale customer): edit at once on that customer, the full checks at save,
// the opener's undo on any other way out.

#include "sales/ui/frm_cliente_cadastro.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with branches 2 and 3, user 5 with the pre-registration routine (Vendas 1/16) and
// the register's (Principal 1/6); customer 42 as the approval made it, complete but for what
// the clerk adds here.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    invoicing::registerInvoicingSchema, logistics::registerLogisticsSchema,
                    pricing::registerPricingSchema, catalogue::registerCatalogueSchema}};
    // Bound to the database inside t, so t has to stay declared above it: members are initialised
    // in declaration order.
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Counts the runs of the opener's undo. The callbacks hold the fixture by reference, so it has
    // to outlive the windows opened through it.
    int desfeitos = 0;

    Fixture()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 1, 16, 'Pré-Cadastro', 'S', 'S', 1)"_s);
        // Each literal fills three columns of the row at once: the first gives VALUES (1, 5,
        // 'Vendas', 1, 16, 'S', 'S', 'S'). Both routines start with every right, and a test that
        // needs less takes it away afterwards.
        for (const char *rotina : {"'Vendas', 1, 16", "'Principal', 1, 6"})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, "_s +
                    QString::fromLatin1(rotina) + u", 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES (1, 5,"
                " 'ANA MARIA', 'ANA')"_s);
        // Branch 3 goes in before branch 2, so the 2 that the save test expects in FILGERNF can't
        // come from taking the first row inserted.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 3, 'FILIAL"
                " SUL'), (1, 2, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 10,"
                " 'BOA VISTA', 'RR')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 7, 'JOAO')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '28 DIAS')"_s);
        // City 10, salesperson 7 and payment term 3 point at the rows inserted above. FILGERNF and
        // USUARIO are not given and no address row is added, so what the save test later finds
        // there was written by the save.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
                " CNPJ, IE, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, TELEFONES, VENDEDOR, CPG,"
                " ATIVO, FLAG) VALUES (1, 42, 'J', 'MERCADO NORTE LTDA', 'MERCADO NORTE',"
                " '11222333000181', 'ISENTO', 'RUA SETE DE SETEMBRO', '100', 'CENTRO',"
                " '69301000', 10, 'RR', '(95) 3224-0000', 7, 3, 'S', 'N')"_s);
        // The context is static and outlives the fixture, so whatever is set from here on is
        // cleared again in the destructor. The nickname ANA is the value the save test expects in
        // USUARIO.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA MARIA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~Fixture()
    {
        // Closed windows are deleted through posted events, and no event loop runs here to deliver
        // them. Flushing first lets a waiting window die while the context, the database and the
        // counter still exist; the members go only after this body ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    TfrmClienteCadastro *open(const TfrmClienteCadastro::Desfazer &desfazer)
    {
        // Made without a parent and handed over as a raw pointer. The window deletes itself once
        // it has closed, so the tests keep it in a QPointer, which turns null at that moment.
        auto *w = new TfrmClienteCadastro(db, nullptr);
        // User 5 opens customer 42 on behalf of routine Vendas 1/16, and it is that routine's
        // rights the save goes by. The window keeps the undo until it is saved or left.
        w->AbreDoPreCadastro(5, 42, {u"Vendas"_s, 1, 16}, desfazer);
        w->resize(1280, 720);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    static QLineEdit *edit(TfrmClienteCadastro &w, const char *name)
    {
        // Looks the editor up by its object name and gives null when no line edit carries it.
        return w.findChild<QLineEdit *>(QLatin1String(name));
    }
    static void digita(TfrmClienteCadastro &w, const char *name, const QString &text)
    {
        QLineEdit *e = edit(w, name);
        // A failed ASSERT returns from this helper alone, which is why it is void; the calling
        // test carries on after it.
        ASSERT_TRUE(e) << name;
        e->setText(text);
        // setText emits textChanged but not textEdited, which Qt keeps for typing by the user.
        // Emitting it by hand makes the form react as it would to a keyboard.
        Q_EMIT e->textEdited(text);
    }
};

} // namespace

TEST(TfrmCliente, SavingKeepsTheGeneratedCustomer)
{
    Fixture f;
    QPointer<TfrmClienteCadastro> w = f.open([&f](db::Database &) { ++f.desfeitos; });
    EXPECT_EQ(w->windowTitle(), u":: Clientes ::"_s);
    EXPECT_EQ(w->origem(), TfrmClienteCadastro::Origem::PreCadastro);
    EXPECT_TRUE(w->desfazPendente());
    // The list holds the opener's customer alone, in edit on the detail page.
    EXPECT_EQ(w->adodtsClientes.RecordCount(), 1);
    EXPECT_EQ(w->adodtsClientes.State(), db::DatasetState::Edit);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsDetalhe);
    ASSERT_TRUE(Fixture::edit(*w, "dbedtRazaoSocial"));
    EXPECT_EQ(Fixture::edit(*w, "dbedtRazaoSocial")->text(), u"MERCADO NORTE LTDA"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"frm_cliente"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    tarvo::ui::fitsTheArea(w.data(), QRect(QPoint(0, 0), sala));
    // Lets the new size reach the layout before the picture is taken.
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    ASSERT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"frm_cliente"_s);

    Fixture::digita(*w, "dbedtNomeFantasia", u"NORTE"_s);
    w->actSalvar->trigger();
    // Delivers the deletion that the save has posted; without it the pointer would still be set on
    // the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(f.desfeitos, 0);
    EXPECT_EQ(f.db.scalar(u"SELECT NOME_FANTASIA FROM TCLIENTES WHERE COD_CLI = 42"_s).toString(),
              u"NORTE"_s);
    // The full save: the company's first branch for its orders, the main addresses, the audit.
    EXPECT_EQ(f.db.scalar(u"SELECT FILGERNF FROM TCLIENTES WHERE COD_CLI = 42"_s).toInt(), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS WHERE COD_CLI = 42"_s).toInt(),
              2);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO FROM TCLIENTES WHERE COD_CLI = 42"_s).toString(),
              u"ANA"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

// Cancelling or closing runs the opener's undo once; a failing undo says so.
TEST(TfrmCliente, LeavingWithoutSavingRunsTheUndoOnce)
{
    // Pass 0 cancels and pass 1 closes the window. Each pass builds its own fixture, so the count
    // starts from zero again.
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how);
        Fixture f;
        QPointer<TfrmClienteCadastro> w = f.open([&f](db::Database &) { ++f.desfeitos; });
        if (how == 0)
            w->actCancelar->trigger();
        else
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        // Read after the window is gone, so a second run of the undo while closing or being
        // destroyed would show up as 2.
        EXPECT_EQ(f.desfeitos, 1);
    }
    Fixture f;
    // The error must not escape the action. The exact comparison below also proves that its own
    // text, "travado", is not what the user gets to see.
    QPointer<TfrmClienteCadastro> w = f.open([](db::Database &) { throw Error(u"travado"_s); });
    w->actCancelar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Falha ao inserir o pré-cliente no cadastro de clientes."_s});
}

TEST(TfrmCliente, SavingChecksTheOpenersRights)
{
    Fixture f;
    // Only the Vendas row loses the right to change; Principal 1/6 keeps its 'S'. The refusal
    // therefore shows that the save asks for the opener's routine and not the register's own.
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N' WHERE SISTEMA = 'Vendas'"_s);
    QPointer<TfrmClienteCadastro> w = f.open([&f](db::Database &) { ++f.desfeitos; });
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(w->desfazPendente());
    // A refused save leaves the way out working: the undo is still held and runs once here.
    w->actCancelar->trigger();
    EXPECT_EQ(f.desfeitos, 1);
}

// The opener's customer goes through every check of the register: a refusal keeps the window
// in edit with the typed values and the undo pending, and nothing is written.
TEST(TfrmCliente, TheOpenersCustomerPassesTheFullChecks)
{
    // campo names the case in the trace and selects the bad value, editor is the object name of
    // the input, and mensagem is the one message expected, in UTF-8 because of its accents.
    struct Caso {
        const char *campo;
        const char *editor;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"CNPJ", "dbedtCNPJ", "CNPJ ou CPF inválido"},
        {"NUMERO", "dbedtNumero", "Informe o número!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        Fixture f;
        QPointer<TfrmClienteCadastro> w = f.open([&f](db::Database &) { ++f.desfeitos; });
        Fixture::digita(*w, "dbedtNomeFantasia", u"NORTE"_s);
        // The CNPJ case types 12 digits where the stored number has 14; the NUMERO case empties
        // the field. Everything else stays valid, so only the check under test can refuse.
        Fixture::digita(*w, c.editor,
                        QString::fromLatin1(c.campo) == "CNPJ"_L1 ? u"112223330001"_s : QString());
        w->actSalvar->trigger();
        // Flushed before the check, so a window that had wrongly closed would really be gone. The
        // check is an ASSERT because the lines after it use the pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(f.boxes.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(w->adodtsClientes.State(), db::DatasetState::Edit);
        EXPECT_TRUE(w->desfazPendente());
        EXPECT_EQ(Fixture::edit(*w, "dbedtNomeFantasia")->text(), u"NORTE"_s);
        // Read from the table and not from the form: the editor shows NORTE while the row still
        // holds MERCADO NORTE.
        EXPECT_EQ(
            f.db.scalar(u"SELECT NOME_FANTASIA FROM TCLIENTES WHERE COD_CLI = 42"_s).toString(),
            u"MERCADO NORTE"_s);
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS"_s).toInt(), 0);
        EXPECT_EQ(f.desfeitos, 0);
        w->close();
        // No events are flushed in between, so the undo has to run within close() itself and not
        // wait for the deletion.
        EXPECT_EQ(f.desfeitos, 1);
    }
}
