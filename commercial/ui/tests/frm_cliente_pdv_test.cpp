/*
 * Drives the point-of-sale customer window on a test database, together with the full customer
 * register it opens to generate a customer. A test builds a Fixture, calls open(), moves to a row,
 * usually puts it in edit with altera(), and then triggers the window's actions. Results are read
 * from the scripted message boxes, the dataset state and the tables. Showing the register modally
 * is replaced by a callback that saves or cancels it at once, so nothing waits for a person. That
 * callback and the application context are shared by the whole process, so the Fixture sets them
 * before a window exists and clears them after it is gone.
 */
#include "commercial/ui/frm_cliente_pdv.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "sales/ui/frm_cliente_cadastro.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, user 5 ("ANA") with the rights of the point-of-sale routine; point-of-sale
// customer 3 complete, 4 with a CPF of 10 digits; pre-registration 3 approved into customer 1.
// The customer window's save is the full register's: its clerk, with the register's and the
// credit rights, gives the made customer a salesman and a payment term, and "ISENTO" for the
// identity number the point of sale kept as IE.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    sales::registerSalesSchema, catalogue::registerCatalogueSchema,
                    logistics::registerLogisticsSchema}};
    // Refers to the database of t, so t has to stay declared before it.
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Turns null by itself if the window is destroyed elsewhere, which keeps the delete in the
    // destructor harmless.
    QPointer<TfrmClientePDV> w;
    // Codes of the customers the register was opened on, in order. An empty list proves that it
    // never opened.
    QList<int> abertos;
    // Read by the callback when the register is shown, so a test can change it at any point before
    // adding the customer.
    bool salvaCliente = true;

    Fixture()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 1, 18, 'Clientes(Cliente PDV)', 'S', 'S', 1)"_s);
        db.exec(
            u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
            " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 1, 18, 'S', 'S', 'S'),"
            " (1, 5, 'Principal', 1, 6, 'S', 'S', 'S'), (1, 5, 'Principal', 5, 5, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 7, 'JOAO')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '28 DIAS')"_s);
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('SP', 'SÃO PAULO'),"
                " ('RJ', 'RIO DE JANEIRO')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'SÃO PAULO', 'SP')"_s);
        // Code 1 is taken here, which is why the tests expect the first generated customer to get
        // code 2.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'APROVADO DO PRE-CADASTRO', '11222333000181')"_s);
        // Shares number 3 with a point-of-sale customer, so an undo that reached the wrong table
        // by number would show up.
        db.exec(u"INSERT INTO TCLIENTES_PRECADASTRO (COD_EMP, COD_CLI, AUTORIZADO,"
                " COD_CLI_TCLIENTES) VALUES (1, 3, 'S', 1)"_s);
        // The two rows differ only in code and CPF: 52998224725 has 11 digits, and the other is
        // the same number without its last digit. A refusal of row 4 can therefore only come from
        // the CPF.
        for (const auto &[code, cpf] :
             {std::pair{3, u"52998224725"_s}, std::pair{4, u"5299822472"_s}})
            db.exec(u"INSERT INTO TCLIENTE_PDV (COD_CLI_PDV, NOME, CPF_CNPJ, RG_IE,"
                    " DT_NASCIMENTO, ESTADO_CIVIL, CEP, ENDERECO, NUMERO, BAIRRO, UF, CIDADE,"
                    " CELULAR, ONDE_CONHECEU, EMAIL) VALUES (?, 'JOSE DA SILVA', ?, '123456', ?,"
                    " 'C', '01001000', 'PRACA DA SE', '1', 'SE', 'SP', 'são paulo',"
                    " '(11) 99999-0000', 'INDICACAO', 'jose@exemplo.com.br')"_s,
                    {code, cpf, QDate(1980, 5, 17)});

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
        // The callback captures this Fixture, so it must not outlive it; the destructor replaces
        // it with an empty one.
        TfrmClientePDV::setExibeModal([this](QWidget &window) {
            auto *cliente = qobject_cast<sales::TfrmClienteCadastro *>(&window);
            // A failure here returns from the callback only, leaving the register neither saved
            // nor cancelled.
            ASSERT_NE(cliente, nullptr);
            EXPECT_EQ(cliente->origem(), sales::TfrmClienteCadastro::Origem::ClientePDV);
            // No transaction may stay open while the register waits for its user.
            EXPECT_FALSE(db.inTransaction());
            // Noted before the choice below, so the code is known for a cancelled customer too.
            abertos << cliente->codigoCliente();
            if (salvaCliente) {
                for (const auto &[campo, valor] :
                     {std::pair{u"VENDEDOR"_s, QVariant(7)}, std::pair{u"CPG"_s, QVariant(3)},
                      std::pair{u"IE"_s, QVariant(u"ISENTO"_s)}})
                    cliente->adodtsClientes.FieldByName(campo).SetValue(valor);
                cliente->actSalvarExecute();
            } else
                cliente->actCancelarExecute();
        });
    }
    ~Fixture()
    {
        // The window goes first, while the connection and user it was built with are still set.
        // Sending the deferred deletes then destroys objects released with deleteLater, which
        // would otherwise outlive the database.
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TfrmClientePDV::setExibeModal({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    TfrmClientePDV *open()
    {
        w = new TfrmClientePDV(db, nullptr);
        w->resize(1280, 720);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // Moves to the row and starts the edit that generating a customer requires. A failed ASSERT
    // leaves this helper only; the calling test goes on.
    void altera(int code)
    {
        ASSERT_TRUE(w->registros().Locate(u"COD_CLI_PDV"_s, code));
        w->actAlterar->trigger();
        ASSERT_EQ(w->registros().State(), db::DatasetState::Edit);
    }
    // Reads the stored column instead of the window's dataset, so it shows what was really
    // written. Test for null before toInt(), which turns null into 0.
    QVariant gerado(int code)
    {
        return db.scalar(u"SELECT COD_CLI_GERADO FROM TCLIENTE_PDV WHERE COD_CLI_PDV = ?"_s,
                         {code});
    }
    void picture(const QString &name)
    {
        QCoreApplication::processEvents();
        tarvo::testing::confereJanela(w, name);
    }
};

} // namespace

TEST(TfrmClientePDV, ListsEveryRowAndOnlyAlters)
{
    Fixture f;
    f.open();
    EXPECT_EQ(f.w->registros().RecordCount(), 2);
    EXPECT_FALSE(f.w->actNovo->isVisible());
    EXPECT_FALSE(f.w->actExcluir->isVisible());
    EXPECT_TRUE(f.w->rdbOpc2->isChecked());
    f.picture(u"frm_cliente_pdv"_s);
    f.altera(3);
    f.w->pgcPrincipal->setCurrentWidget(f.w->tbsDetalhe);
    f.picture(u"frm_cliente_pdv_detalhe"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

TEST(TfrmClientePDV, SaveRefusesACpfOfTenDigits)
{
    Fixture f;
    f.open();
    f.altera(4);
    f.w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"CNPJ ou CPF inválido"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.w->registros().State(), db::DatasetState::Edit);

    f.boxes.clear();
    // The refused save left the row in edit, so this call gets past the edit-mode check and
    // reaches the data check, which puts the same message under a heading.
    f.w->actAdicionaClienteExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Inconsistencias cadastrais: \r\rCNPJ ou CPF inválido"_s});
    EXPECT_TRUE(f.abertos.isEmpty());
}

TEST(TfrmClientePDV, AddingNeedsEditMode)
{
    Fixture f;
    f.open();
    // Row 3 is complete, so the lack of edit mode is the one reason left for a refusal.
    ASSERT_TRUE(f.w->registros().Locate(u"COD_CLI_PDV"_s, 3));
    f.w->actAdicionaClienteExecute();
    EXPECT_EQ(
        f.boxes.texts(),
        QStringList{u"Para a geração do cliente o registro deve estar no modo de alteração"_s});
    EXPECT_TRUE(f.abertos.isEmpty());
}

// The customer is made under the next code and kept when its window is saved.
TEST(TfrmClientePDV, AddingMakesTheCustomerAndRecordsIt)
{
    Fixture f;
    f.open();
    f.altera(3);
    f.w->actAdicionaClienteExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.abertos, QList<int>{2});
    EXPECT_EQ(f.gerado(3).toInt(), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT RAZAO_SOCIAL FROM TCLIENTES WHERE COD_CLI = 2"_s).toString(),
              u"JOSE DA SILVA"_s);
    // Generating the customer does not end the edit of the point-of-sale row.
    EXPECT_EQ(f.w->registros().State(), db::DatasetState::Edit);
}

// Leaving the customer window without saving removes the customer, leaves COD_CLI_GERADO null
// and leaves the pre-registration with the same number as it was.
TEST(TfrmClientePDV, LeavingTheCustomerWindowUndoesOnlyItsCustomer)
{
    Fixture f;
    // Makes the callback cancel the register instead of saving it.
    f.salvaCliente = false;
    f.open();
    f.altera(3);
    f.w->actAdicionaClienteExecute();
    // The customer already had its code when the register opened, so leaving has a row to take
    // back.
    EXPECT_EQ(f.abertos, QList<int>{2});
    EXPECT_TRUE(f.gerado(3).isNull());
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLI = 2"_s).toInt(), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 3 AND"
                          " AUTORIZADO = 'S' AND COD_CLI_TCLIENTES = 1"_s)
                  .toInt(),
              1);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLI = 1"_s).toInt(), 1);
}
