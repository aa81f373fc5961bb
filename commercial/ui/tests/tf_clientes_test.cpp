#include "commercial/ui/tf_clientes.h"
#include "sales/ui/f_con_cliente.h"

#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/frm_blq_vda_tit_vcd.h"
#include "commercial/ui/frm_conf_ava_cli.h"
#include "framework/ui/form_registry.h"

#include "commercial/cadastro_clientes.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "page_image.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/acesso_modulo_pda.h"
#include "sales/cadastro_cliente.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <map>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

const QDate hoje(2026, 5, 4);

// Company 1 with cities, a payment condition, itineraries 4 and 5, sellers 3 and 4 (both with a
// handheld) and customer 10 of seller 3 on itinerary 4 at sequence 12; company 2 has customer
// 41. User 5 holds the customer routine and, unless told, the credit right.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, invoicing::registerInvoicingSchema,
                    logistics::registerLogisticsSchema, pricing::registerPricingSchema,
                    sales::registerSalesSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QPointer<TF_Clientes> w;
    QStringList handheld;
    QList<report::Document> impressos;

    explicit Fixture(bool direitoCredito = true)
    {
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, CIDADE,"
                " UF, CEP) VALUES (1, 'DISTRIBUIDORA UM', 'AV. BRASIL', '10', 'CENTRO',"
                " 'MACEIÓ', 'AL', '57000000')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1,"
                " 'DISTRIBUIDORA UM MATRIZ'), (2, 1, 'DOIS COMÉRCIO')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 7, 'MACEIÓ',"
                " 'AL'), (1, 8, 'RECIFE', 'PE')"_s);
        db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES (1, 3,"
                " 'SUPERMERCADO')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, QTDTITABEPDR, QTDTITVCDPDR)"
                " VALUES (1, 28, '28 DIAS', 4, 1)"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 4, 'LITORAL"
                " NORTE'), (1, 5, 'AGRESTE')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOSÉ'),"
                " (1, 4, 'MARIA')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES (1, 1,"
                " '5102', 'VENDA DE MERCADORIA')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
                " CNPJ, CIDADE, UF, CPG, VENDEDOR, ITNCOD, SEQ_ENTREGA, TIPO_VENDA, ATIVO, FLAG,"
                " ATIVIDADE, DT_CADASTRO) VALUES (1, 10, 'J', 'MERCADINHO SÃO JOÃO LTDA',"
                " 'MERCADINHO SÃO JOÃO', '11222333000181', 7, 'AL', 28, 3, 4, 12, '1', 'S', 'S',"
                " 3, '02/01/2026'), (2, 41, 'F', 'OUTRA', 'OUTRA', NULL, NULL, NULL, NULL, NULL,"
                " NULL, NULL, NULL, NULL, NULL, NULL, NULL)"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 5, 1, 'Clientes', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 5, 1, 'S', 'S', 'S')"_s);
        if (direitoCredito)
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 5, 5, 'S', 'S',"
                    " 'S')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos << d; });
    }
    ~Fixture()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report::setPreviewHook({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // Sellers 3 and 4 have handhelds PDA03 and PDA04; each hand-off is recorded.
    sales::ModuloHandheld fakeHandhelds()
    {
        return {.permissao =
                    [](db::Database &, int, int seller) {
                        const bool on = seller == 3 || seller == 4;
                        return sales::SP_ERP_VALIDAPERMISSAOACESSOMODPDA_Result{
                            .PHAB_MOD_PDA = u"S"_s,
                            .PHAB_VEND_PDA = on ? u"S"_s : u"N"_s,
                            .PVEND_ID_PDA = u"PDA%1"_s.arg(seller, 2, 10, QChar(u'0'))};
                    },
                .inclui = [this](db::Database &, const sales::SP_ERP_INCPDA_CLIENTE_Args &a) {
                    handheld << u"%1 cli %2 alt %3 xml %4"_s.arg(a.PID_PDA)
                                    .arg(a.PCOD_CLI.value_or(0))
                                    .arg(a.PALT_VEND)
                                    .arg(a.PGERADO_XML);
                }};
    }

    TF_Clientes *open()
    {
        auto *f = new TF_Clientes(db, DadosProgramaClientes{});
        f->hoje = [] { return hoje; };
        f->executaDialogo = [](QDialog &) {};
        f->handheld = fakeHandhelds();
        w = f;
        f->resize(1280, 720);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }

    static void escolhe(QComboBox *combo, const QVariant &code)
    {
        const int index = combo->findData(code);
        ASSERT_GE(index, 0) << combo->objectName().toStdString();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }

    static void digita(QLineEdit *edit, const QString &text)
    {
        // As typed: the editor's own signal, with accented letters.
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }

    QVariant coluna(int company, int customer, const char *column)
    {
        return db.scalar(u"SELECT %1 FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s.arg(
                             QLatin1String(column)),
                         {company, customer});
    }
};

} // namespace

TEST(TF_ClientesTest, NewCustomerTakesTheCodeAfterAllCompaniesAndGoesToItsSellersHandheld)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 999999,"
              " 'CONSUMIDOR'), (1, 999998, 'USO INTERNO')"_s);
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, PARVLRLIMCRDPDR) VALUES (1, 1500)"_s);
    TF_Clientes *w = f.open();
    w->actNovo->trigger();
    ASSERT_EQ(w->clientes().State(), db::DatasetState::Insert);
    EXPECT_TRUE(w->actNovo->isChecked());
    EXPECT_EQ(w->cbbTipoVenda->currentText(), u"1-GERAÇÃO INDIVIDUAL DE N.F."_s);
    Fixture::digita(w->dbeRazaoSocial, u"Padaria Pão Quente Ltda"_s);
    w->razaoSocialExit();
    EXPECT_EQ(w->dbeNomeFantasia->text(), u"PADARIA PÃO QUENTE LTDA"_s);
    Fixture::digita(w->dbeCNPJ, u"52998224725"_s);
    w->dbeCNPJExit();
    EXPECT_TRUE(w->rdbFisica->isChecked());
    auto *nascimento = w->findChild<QLineEdit *>(u"dbeDataNascto"_s);
    ASSERT_NE(nascimento, nullptr);
    nascimento->setText(u"31/02/1980"_s);
    Q_EMIT nascimento->editingFinished();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Data inválida: 31/02/1980. Informe dia, mês e ano (dd/mm/aaaa)."_s});
    f.boxes.clear();
    nascimento->setText(u"15/08/1980"_s);
    Q_EMIT nascimento->editingFinished();
    Fixture::escolhe(w->dblckCidade, 8);
    Fixture::escolhe(w->dblckVendedor, 4);
    Fixture::escolhe(w->dblckCondPagto, 28);
    w->condicaoPagamentoExit();
    w->actSalvar->trigger();

    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->clientes().State(), db::DatasetState::Browse);
    EXPECT_FALSE(w->actNovo->isChecked());
    const std::map<const char *, QString> expected{
        {"RAZAO_SOCIAL", u"PADARIA PÃO QUENTE LTDA"_s},
        {"NOME_FANTASIA", u"PADARIA PÃO QUENTE LTDA"_s},
        {"PESSOA_FJ", u"F"_s},
        {"UF", u"PE"_s},
        {"CLIGERCR", u"S"_s},
        {"CLIGERVDA", u"S"_s},
        {"TIPO_VENDA", u"1"_s},
        {"USUARIO", u"ANA"_s},
        {"DT_CADASTRO", u"04/05/2026"_s},
        {"CLIQTDTITABEBLQ", u"4"_s},
        {"CLIQTDTITVCDBLQ", u"1"_s},
        {"FILGERNF", u"1"_s},
    };
    for (const auto &[column, value] : expected)
        EXPECT_EQ(f.coluna(1, 42, column).toString().trimmed(), value) << column;
    EXPECT_EQ(f.coluna(1, 42, "DESCONTO").toDouble(), 0.0);
    EXPECT_EQ(f.coluna(1, 42, "CLIDATNAS").toDate(), QDate(1980, 8, 15));
    EXPECT_EQ(f.coluna(1, 42, "CLIVLRLIMCRD").toDouble(), 1500.0);
    EXPECT_EQ(f.coluna(1, 42, "CLIDATVLDLIMCRD").toDate(), hoje.addDays(365));
    EXPECT_EQ(f.coluna(1, 42, "DT_ALTERACAO").toDate(), hoje);
    EXPECT_EQ(w->dbeCodigo->text(), u"42"_s);
    EXPECT_EQ(f.handheld, QStringList{u"PDA04 cli 42 alt 0 xml N"_s});
}

TEST(TF_ClientesTest, SaveRefusesWhatIsMissingAndKeepsTheRecordBeingKeyed)
{
    struct Case {
        const char *name;
        bool city;
        bool condition;
        int saleType;
        const char *message;
        QWidget *TF_Clientes::*page;
    };
    const Case cases[] = {
        {"no city", false, true, 1, "Informe a Cidade", &TF_Clientes::tbsDados},
        {"no payment condition", true, false, 1, "Informe a Condição de Pagamento",
         &TF_Clientes::tbsCredito},
        {"automatic invoicing without a CFOP", true, true, 0,
         "CFOP deve ser preenchido quando selecionado geração automática de NF !",
         &TF_Clientes::tbsComercial},
    };
    for (const Case &c : cases) {
        Fixture f;
        TF_Clientes *w = f.open();
        w->actNovo->trigger();
        Fixture::digita(w->dbeRazaoSocial, u"NOVO"_s);
        if (c.city)
            Fixture::escolhe(w->dblckCidade, 7);
        if (c.condition)
            Fixture::escolhe(w->dblckCondPagto, 28);
        w->cbbTipoVenda->setCurrentIndex(c.saleType);
        if (c.saleType == 0)
            w->pgcCliente->setCurrentWidget(w->tbsComercial);
        w->actSalvar->trigger();
        EXPECT_EQ(f.boxes.texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
        EXPECT_EQ(w->clientes().State(), db::DatasetState::Insert) << c.name;
        EXPECT_EQ(w->pgcCliente->currentWidget(), w->*c.page) << c.name;
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES"_s).toInt(), 2) << c.name;
        EXPECT_TRUE(f.handheld.isEmpty()) << c.name;
    }
}

// The window saves through the rules: a record refused there is refused in the window with the
// same message, and one the rules accept is written with its code by both.
TEST(TF_ClientesTest, TheWindowAndTheRulesApplyTheSameChecks)
{
    struct Case {
        const char *name;
        QVariant city, condition;
        int saleType;
        const char *message; // empty: saved
    };
    const Case cases[] = {
        {"no city", QVariant(), 28, 1, "Informe a Cidade"},
        {"no payment condition", 7, QVariant(), 1, "Informe a Condição de Pagamento"},
        {"automatic invoicing without a CFOP", 7, 28, 0,
         "CFOP deve ser preenchido quando selecionado geração automática de NF !"},
        {"complete", 7, 28, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool saved = *c.message == '\0';
        const QStringList expected =
            saved ? QStringList() : QStringList{QString::fromUtf8(c.message)};
        // The rules, on a dataset of their own.
        {
            Fixture f;
            db::Dataset clientes(f.db);
            clientes.setSql(u"SELECT * FROM TCLIENTES WHERE COD_EMP = 1 ORDER BY COD_CLI"_s);
            clientes.setUpdateTable(u"TCLIENTES"_s);
            clientes.setKeyFields(u"COD_EMP;COD_CLI"_s);
            clientes.Open();
            clientes.Insert();
            const auto set = [&clientes](const char *field, const QVariant &value) {
                clientes.FieldByName(QString::fromLatin1(field)).SetValue(value);
            };
            set("COD_EMP", 1);
            set("COD_CLI", 0);
            set("RAZAO_SOCIAL", u"NOVO"_s);
            set("CIDADE", c.city);
            set("CPG", c.condition);
            set("TIPO_VENDA", QString::number(c.saleType));
            sales::ContextoCliente ctx;
            ctx.company = 1;
            ctx.user = 5;
            ctx.apelido = u"ANA"_s;
            const sales::ResultadoGravacao r = sales::GravaRegistroCliente(clientes, {}, ctx);
            EXPECT_EQ(f.boxes.texts(), expected);
            EXPECT_EQ(r.gravado, saved);
            EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES"_s).toInt(), saved ? 3 : 2);
            if (saved)
                EXPECT_EQ(f.coluna(1, r.codigo, "USUARIO").toString().trimmed(), u"ANA"_s);
            else
                EXPECT_EQ(clientes.State(), db::DatasetState::Insert);
        }
        // The window.
        {
            Fixture f;
            TF_Clientes *w = f.open();
            w->actNovo->trigger();
            Fixture::digita(w->dbeRazaoSocial, u"NOVO"_s);
            if (!c.city.isNull())
                Fixture::escolhe(w->dblckCidade, c.city);
            if (!c.condition.isNull())
                Fixture::escolhe(w->dblckCondPagto, c.condition);
            w->cbbTipoVenda->setCurrentIndex(c.saleType);
            w->actSalvar->trigger();
            EXPECT_EQ(f.boxes.texts(), expected);
            EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES"_s).toInt(), saved ? 3 : 2);
            EXPECT_EQ(w->clientes().State(),
                      saved ? db::DatasetState::Browse : db::DatasetState::Insert);
        }
    }
}

TEST(TF_ClientesTest, ChangeOfSellerHandsTheCustomerToBothHandhelds)
{
    Fixture f;
    TF_Clientes *w = f.open();
    ASSERT_TRUE(w->clientes().Locate(u"COD_CLI"_s, 10));
    w->actAlterar->trigger();
    Fixture::escolhe(w->dblckVendedor, 4);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.coluna(1, 10, "VENDEDOR").toInt(), 4);
    EXPECT_EQ(f.handheld,
              (QStringList{u"PDA03 cli 10 alt 1 xml N"_s, u"PDA04 cli 10 alt 0 xml N"_s}));

    f.handheld.clear();
    w->actAlterar->trigger();
    w->actSalvar->trigger();
    EXPECT_EQ(f.handheld, QStringList{u"PDA04 cli 10 alt 0 xml N"_s});
}

TEST(TF_ClientesTest, AnotherItineraryGoesToTheEndAndBackRestoresTheSequence)
{
    Fixture f;
    TF_Clientes *w = f.open();
    ASSERT_TRUE(w->clientes().Locate(u"COD_CLI"_s, 10));
    w->actAlterar->trigger();
    Fixture::escolhe(w->dblckItinerario, 5);
    EXPECT_EQ(w->dbeSeqEntrega->text(), u"999"_s);
    EXPECT_EQ(w->clientes().FieldByName(u"UF_F"_s).AsString(), u"AL"_s);
    Fixture::escolhe(w->dblckItinerario, 4);
    EXPECT_EQ(w->dbeSeqEntrega->text(), u"12"_s);
    Fixture::escolhe(w->dblckItinerarioSec, 5);
    EXPECT_EQ(w->dbeSeqEntregaSec->text(), u"999"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.coluna(1, 10, "SEQ_ENTREGA").toInt(), 12);
    EXPECT_EQ(f.coluna(1, 10, "ITNCOD_SEC").toInt(), 5);
    EXPECT_EQ(f.coluna(1, 10, "SEQ_ENTREGA_SEC").toInt(), 999);
}

TEST(TF_ClientesTest, DocumentIsCheckedOnLeavingAndDuplicatesOnlyWarn)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ) VALUES"
              " (1, 11, 'SEM DOC', 'SEM DOC', '00000000000')"_s);
    TF_Clientes *w = f.open();
    w->actNovo->trigger();
    struct Case {
        const char *document;
        QStringList messages;
        const char *person;
    };
    const Case cases[] = {
        {"52998224724", {u"CPF invalido"_s}, "F"},
        {"11222333000182", {u"CNPJ invalido"_s}, "F"},
        // One repeated digit is no CPF, though its check digits pass.
        {"00000000000", {u"CPF invalido"_s}, "F"},
        {"11222333000181",
         {u"Encontrado cliente com o mesmo CNPJ - Verifique: \rCliente :10 MERCADINHO SÃO JOÃO"_s},
         "J"},
        {"52998224725", {}, "F"},
    };
    for (const Case &c : cases) {
        f.boxes.clear();
        w->dbeCNPJEnter();
        EXPECT_TRUE(w->dbeCNPJ->inputMask().isEmpty());
        Fixture::digita(w->dbeCNPJ, QString::fromUtf8(c.document));
        w->dbeCNPJExit();
        EXPECT_EQ(f.boxes.texts(), c.messages) << c.document;
        EXPECT_EQ(w->clientes().FieldByName(u"PESSOA_FJ"_s).AsString(), QString::fromUtf8(c.person))
            << c.document;
    }
}

TEST(TF_ClientesTest, WithoutTheCreditRightThePageIsClosedAndTheSaveRefusesCreditChanges)
{
    Fixture f(false);
    TF_Clientes *w = f.open();
    EXPECT_FALSE(w->dbchkControleCredito->isEnabled());
    EXPECT_FALSE(w->dbeVlrLimCrd->isEnabled());
    EXPECT_FALSE(w->btnHistoricoConsultas->isEnabled());
    EXPECT_FALSE(w->btnConfiguracaoAvancada->isEnabled());
    ASSERT_TRUE(w->clientes().Locate(u"COD_CLI"_s, 10));
    w->actAlterar->trigger();
    // The payment condition stays open: no customer is saved without one.
    EXPECT_TRUE(w->dblckCondPagto->isEnabled());
    EXPECT_FALSE(w->dbeVlrLimCrd->isEnabled());
    EXPECT_FALSE(w->dbchkControleCredito->isEnabled());
    // A change that reaches the record by another way than the disabled page.
    w->clientes().FieldByName(u"CLIVLRLIMCRD"_s).SetValue(5000.0);
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Usuário sem permissão para alterar os dados de crédito do cliente."_s});
    EXPECT_TRUE(f.coluna(1, 10, "CLIVLRLIMCRD").isNull());
    w->actCancelar->trigger();
    // Other changes still save.
    f.boxes.clear();
    w->actAlterar->trigger();
    Fixture::digita(w->dbeNomeFantasia, u"SÃO JOÃO"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.coluna(1, 10, "NOME_FANTASIA").toString(), u"SÃO JOÃO"_s);
}

TEST(TF_ClientesTest, DeleteAsksAndTheSheetPrintsTheCustomerOfTheCompany)
{
    Fixture f;
    TF_Clientes *w = f.open();
    ASSERT_TRUE(w->clientes().Locate(u"COD_CLI"_s, 10));
    w->actFichaCadastral->trigger();
    ASSERT_EQ(f.impressos.size(), 1);
    EXPECT_TRUE(tarvo::testing::salvaPaginaPng(f.impressos.first(), u"tf_clientes_ficha"_s));

    f.boxes.answerNo();
    w->actExcluir->trigger();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text, u"Excluir cliente?"_s);
    EXPECT_EQ(f.boxes.last().caption, u"ATENÇÃO"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLI = 10"_s).toInt(), 1);
    f.boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLI = 10"_s).toInt(), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLI = 41"_s).toInt(), 1);
}

TEST(TF_ClientesTest, Picture)
{
    Fixture f;
    TF_Clientes *w = f.open();
    ASSERT_TRUE(w->clientes().Locate(u"COD_CLI"_s, 10));
    w->actAlterar->trigger();
    const struct {
        QWidget *page;
        const char *file;
    } pages[] = {{w->tbsDados, "tf_clientes"},
                 {w->tbsEnderecos, "tf_clientes_enderecos"},
                 {w->tbsComercial, "tf_clientes_comercial"},
                 {w->tbsCredito, "tf_clientes_credito"}};
    for (const auto &p : pages) {
        w->pgcCliente->setCurrentWidget(p.page);
        QCoreApplication::processEvents();
        tarvo::testing::confereJanela(w, QString::fromLatin1(p.file));
    }
}

TEST(TF_ClientesTest, OpensByClassNameAndItsButtonsShowTheCustomersWindows)
{
    Fixture f;
    registerCommercialWindows();
    QPointer<QWidget> byName = CriaFormPorNome(u"TF_Clientes"_s);
    ASSERT_NE(qobject_cast<TF_Clientes *>(byName.data()), nullptr);
    EXPECT_EQ(byName->windowTitle(), u":: Clientes ::"_s);
    delete byName.data();

    TF_Clientes *w = f.open();
    ASSERT_TRUE(w->clientes().Locate(u"COD_CLI"_s, 10));
    w->clientes().Edit();
    w->clientes().FieldByName(u"CLIQTDTITVCDBLQ"_s).SetValue(2);
    w->clientes().FieldByName(u"CLIQTDTITABEBLQ"_s).SetValue(5);
    w->clientes().Post();
    QStringList shown;
    w->executaDialogo = [&shown](QDialog &d) {
        shown << d.windowTitle();
        if (auto *blq = qobject_cast<TfrmBlqVdaTitVcd *>(&d))
            shown << blq->lblQtdTitVcd->text() + u"/"_s + blq->lblQtdTitAbe->text();
    };
    w->btnHistoricoCliente->click();
    w->btnConfiguracaoAvancada->click();
    ASSERT_EQ(shown.size(), 3) << shown.join(u" | "_s).toStdString();
    EXPECT_EQ(shown.at(0), u" :: Histórico do Cliente :: "_s);
    EXPECT_EQ(shown.at(1), u"2/5"_s);
    EXPECT_EQ(shown.at(2), TfrmConfAvaCli::Caption());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();

    QTest::keyClick(w->dbeRazaoSocial, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.w.isNull());
}

TEST(TF_ClientesTest, ActionsWithoutTheRightAreWithdrawnAndRefusedWhenCalled)
{
    Fixture f;
    f.db.exec(
        u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N', EXCLUIR = 'N' WHERE MENU = 5 AND ITEM = 1"_s);
    TF_Clientes *w = f.open();
    EXPECT_FALSE(w->actNovo->isVisible());
    EXPECT_FALSE(w->actExcluir->isVisible());
    EXPECT_TRUE(w->actAlterar->isVisible());
    ASSERT_TRUE(w->clientes().Locate(u"COD_CLI"_s, 10));
    EXPECT_THROW(w->actExcluirExecute(), Error);
    EXPECT_THROW(w->actNovoExecute(), Error);
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLI = 10"_s).toInt(), 1);
    EXPECT_EQ(w->clientes().State(), db::DatasetState::Browse);
}

TEST(TF_ClientesTest, SearchOpensTheLookupBesideTheWindowAndMovesToTheChosenCustomer)
{
    Fixture f;
    // The lookup lists only customers with a city.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE)"
              " VALUES (1, 12, 'ATACADÃO DO POVO', 'ATACADÃO DO POVO', 8)"_s);
    TF_Clientes *w = f.open();
    ASSERT_TRUE(w->clientes().Locate(u"COD_CLI"_s, 10));
    w->actPesquisar->trigger();
    auto *lookup = w->findChild<sales::TF_conCliente *>();
    ASSERT_NE(lookup, nullptr);
    EXPECT_FALSE(lookup->isModal());
    EXPECT_EQ(lookup->pos(), QPoint(30, 30));
    lookup->edtPesquisa->setText(u"ATAC"_s);
    lookup->Pesquisa();
    lookup->Escolhe();
    EXPECT_EQ(w->dbeCodigo->text(), u"12"_s);
    EXPECT_EQ(w->dbeNomeFantasia->text(), u"ATACADÃO DO POVO"_s);
}
