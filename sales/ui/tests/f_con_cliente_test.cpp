#include "sales/ui/f_con_cliente.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    // The customer register's columns the lookup reads.
    TestDatabase t{{app::registerAppSchema},
                   u"CREATE TABLE TCLIENTES (COD_EMP INTEGER NOT NULL, COD_CLI INTEGER NOT NULL,"
                   " RAZAO_SOCIAL VARCHAR(50), NOME_FANTASIA VARCHAR(30),"
                   " PRIMARY KEY (COD_EMP, COD_CLI))"_s};
    Fixture()
    {
        db::Database &db = t.db();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                " (1, 55, 'BAR DO ZE  '), (1, 56, 'BAR CENTRAL'), (1, 57, 'MERCADO'),"
                " (2, 58, 'BAR DE OUTRA EMPRESA')"_s);
    }
    ~Fixture() { db::TRyApplicationContext::SetConnections(nullptr); }
};

} // namespace

TEST(TF_conCliente, FindsTheCompanyCustomersAndKeepsTheChoice)
{
    Fixture f;
    TF_conCliente w(f.t.db(), nullptr);
    EXPECT_EQ(w.windowTitle(), u":: Consulta de Clientes ::"_s);
    w.edtPesquisa->setText(u"bar"_s);
    w.Pesquisa();
    EXPECT_EQ(w.cdsClientes.RecordCount(), 2);
    EXPECT_EQ(w.cdsClientes.FieldByName(u"COD_CLI"_s).AsInteger(), 56); // by trade name

    w.rdbCodigo->setChecked(true);
    w.edtPesquisa->setText(u"55"_s);
    w.Pesquisa();
    QTest::keyClick(w.edtPesquisa, Qt::Key_Return);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(w.CodCli(), 55);
    EXPECT_EQ(w.property("NomeFantasia").toString(), u"BAR DO ZE"_s);
    EXPECT_EQ(w.property("CodCli").toInt(), 55);
}

TEST(TF_conCliente, NothingIsChosenFromAnEmptyList)
{
    Fixture f;
    TF_conCliente w(f.t.db(), nullptr);
    w.rdbCodigo->setChecked(true);
    w.edtPesquisa->setText(u"58"_s);
    w.Pesquisa();
    EXPECT_TRUE(w.cdsClientes.IsEmpty());
    w.Escolhe();
    EXPECT_EQ(w.CodCli(), 0);
    EXPECT_NE(w.result(), int(QDialog::Accepted));
}
