#include "sales/ui/frm_cliente_cadastro.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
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
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    invoicing::registerInvoicingSchema, logistics::registerLogisticsSchema,
                    pricing::registerPricingSchema, catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;

    Fixture()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 10,"
                " 'SAO PAULO', 'SP')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOSE')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 1, '30 DIAS')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES (1, 5,"
                " 'MARIA DA SILVA', 'MARIA')"_s);
        for (const char *row : {"1, 6", "5, 5"})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', "_s +
                    QString::fromLatin1(row) + u", 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ,"
                " ATIVO) VALUES (1, 7, 'MERCADO NORTE LTDA', 'MERCADO NORTE', '11222333000181',"
                " 'N')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"MARIA DA SILVA"_s;
        user.nickname = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    void digita(TfrmClienteCadastro &w, const char *name, const QString &text)
    {
        auto *edit = w.findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_TRUE(edit) << name;
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    void escolhe(TfrmClienteCadastro &w, const char *name, const QVariant &value)
    {
        auto *combo = w.findChild<QComboBox *>(QLatin1String(name));
        ASSERT_TRUE(combo) << name;
        const int i = combo->findData(value);
        ASSERT_GE(i, 0) << name;
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }
};

} // namespace

TEST(TfrmClienteCadastro, ARefusedSaveStaysInEditAndASecondOneSavesEverything)
{
    Fixture f;
    QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), u":: Clientes ::"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->adodtsClientes.RecordCount(), 1);
    EXPECT_EQ(w->adodtsClientes.FieldByName(u"TELEFONES"_s).DisplayLabel(), u"Tefone"_s);
    const QString pasta = QCoreApplication::applicationDirPath();
    EXPECT_TRUE(w->grab().toImage().save(QDir(pasta).filePath(u"frm_cliente_lista.png"_s)));

    w->actNovo->trigger();
    ASSERT_EQ(w->adodtsClientes.State(), db::DatasetState::Insert);
    f.digita(*w, "dbedtRazaoSocial", u"MERCADO SUL LTDA"_s);
    f.digita(*w, "dbedtNomeFantasia", u"MERCADO SUL"_s);
    f.digita(*w, "dbedtCNPJ", u"52998224725"_s);
    f.digita(*w, "dbedtEndereco", u"RUA DAS FLORES"_s);
    f.digita(*w, "dbedtNumero", u"100"_s);
    f.digita(*w, "dbedtBairro", u"CENTRO"_s);
    f.digita(*w, "dbedtCEP", u"01001000"_s);
    f.escolhe(*w, "dblcbbCidade", 10);
    f.escolhe(*w, "dblcbbCPG", 1);
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o vendedor!"_s});
    EXPECT_EQ(w->adodtsClientes.State(), db::DatasetState::Insert);
    EXPECT_EQ(w->pgcCadastro->tabText(w->pgcCadastro->currentIndex()), u"Comercial"_s);
    EXPECT_EQ(w->findChild<QLineEdit *>(u"dbedtRazaoSocial"_s)->text(), u"MERCADO SUL LTDA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES"_s).toInt(), 1);
    EXPECT_TRUE(w->grab().toImage().save(QDir(pasta).filePath(u"frm_cliente_comercial.png"_s)));

    f.boxes.clear();
    f.escolhe(*w, "dblcbbVendedor", 3);
    f.escolhe(*w, "dbcbbTipoVenda", u"1"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->adodtsClientes.State(), db::DatasetState::Browse);
    EXPECT_EQ(w->adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger(), 8);
    EXPECT_EQ(f.db.scalar(u"SELECT IE FROM TCLIENTES WHERE COD_CLI = 8"_s).toString(), u"ISENTO"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS WHERE COD_CLI = 8"_s).toInt(),
              2);
    EXPECT_EQ(w->grdEntrega->rowCount(), 1);
    EXPECT_EQ(w->grdCobranca->rowCount(), 1);
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    w->pgcCadastro->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // Every page, at the register's size, for a look.
    for (int i = 0; i < w->pgcCadastro->count(); ++i) {
        w->pgcCadastro->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const QImage shot = w->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(1280, 720));
        EXPECT_TRUE(shot.save(QDir(pasta).filePath(u"frm_cliente_pagina_%1.png"_s.arg(i))));
    }

    // Exporting needs a saved customer.
    w->actAlterar->trigger();
    w->btnExportarContatosClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Salve o cadastro antes de exportar para excel!"_s});
    w->actCancelar->trigger();
    w->close();
}

TEST(TfrmClienteCadastro, CreditRightsAndTheCepSettingShapeThePages)
{
    struct Case {
        const char *name;
        const char *credito; // ALTERAR of Principal 5/5; nullptr: no row
        QVariant buscaCep;
        bool paginaCredito;
        bool limiteEditavel;
        bool botaoCep;
    };
    const Case cases[] = {
        {"full right, CEP search on", "S", 0, true, true, true},
        {"right without ALTERAR", "N", 1, true, false, false},
        {"no credit right", nullptr, QVariant(), false, false, false},
    };
    for (const Case &k : cases) {
        Fixture f;
        f.db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE MENU = 5"_s);
        if (k.credito)
            f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                      " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 5, 5, 'S', ?, 'S')"_s,
                      {QString::fromLatin1(k.credito)});
        f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, BUSCA_CEP) VALUES (1, ?)"_s, {k.buscaCep});
        QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
        w->show();
        w->actAlterar->trigger();
        ASSERT_EQ(w->adodtsClientes.State(), db::DatasetState::Edit) << k.name;
        const int credito = w->pgcCadastro->indexOf(w->findChild<QWidget *>(u"tbsCredito"_s));
        EXPECT_EQ(w->pgcCadastro->isTabEnabled(credito), k.paginaCredito) << k.name;
        EXPECT_EQ(!w->findChild<QLineEdit *>(u"dbedtValorLimite"_s)->isReadOnly(), k.limiteEditavel)
            << k.name;
        EXPECT_FALSE(w->findChild<QLineEdit *>(u"dbedtRazaoSocial"_s)->isReadOnly()) << k.name;
        EXPECT_EQ(w->btnBuscaCEP->isVisibleTo(w), k.botaoCep) << k.name;
        w->actCancelar->trigger();
        w->close();
    }
}

TEST(TfrmClienteCadastro, OtherRegistersOpenItOnTheirCustomer)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
              " (1, 9, 'MERCADO NORTE LTDA ME', 'NORTE ME'), (2, 10, 'MERCADO NORTE LTDA',"
              " 'DE OUTRA EMPRESA')"_s);
    QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
    w->show();
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "PesquisaRazaoSocial",
                                          Q_ARG(QString, u"MERCADO NORTE LTDA"_s)));
    ASSERT_EQ(w->adodtsClientes.RecordCount(), 1); // equality, and only the company's
    EXPECT_EQ(w->adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger(), 7);
    w->PesquisaCodigo(9);
    ASSERT_EQ(w->adodtsClientes.RecordCount(), 1);
    EXPECT_EQ(w->adodtsClientes.FieldByName(u"NOME_FANTASIA"_s).AsString(), u"NORTE ME"_s);
    // The installation-id group is hidden unless the workstation's setting shows it.
    EXPECT_FALSE(w->grpIdInstalacao->isVisibleTo(w));
    w->close();
}
