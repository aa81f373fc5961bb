#include "commercial/ui/frm_inativ_cli.h"

#include "commercial/commercial_schema.h"
#include "commercial/inativacao_clientes.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// User 7 ANA ("ANINHA") of company 1 may change the routine. Branches 1 MATRIZ and 2 FILIAL;
// sellers 1 ANA and 2 BRUNO; payment terms 3 "30 DIAS" and 1 "A VISTA". Customers: 10 ALFA
// (seller 1, old order), 11 BETA (seller 1, an order on 10/02/2026), 15 ZETA (seller 2).
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema, sales::registerSalesSchema,
                    payables::registerPayablesSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    std::vector<std::pair<QString, QString>> previews;
    std::vector<report::Document> documents;

    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"ANA"_s;
        user.nickname = u"ANINHA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL,"
                " HABVISSUPER) VALUES (1, 7, 'ANA', 'ANINHA', 'N', 'N')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 1, 17, 'N', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA', 'S'), (1, 2, 'BRUNO', 'S')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES"
                " (1, 3, '30 DIAS'), (1, 1, 'A VISTA'), (2, 9, 'OUTRA')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, VENDEDOR,"
                " ATIVO, DT_CADASTRO, CPG) VALUES"
                " (1, 10, 'ALFA COMERCIO DE ALIMENTOS LTDA', 'ALFA', 1, 'S', '05/01/2020', 1),"
                " (1, 11, 'BETA LTDA', 'BETA', 1, 'S', '05/01/2020', 1),"
                " (1, 15, 'ZETA MERCEARIA LTDA', 'ZETA', 2, 'S', '10/02/2026', 1)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " SITUACAO) VALUES (1, 1, 1, 10, 1, ?, 'F'), (1, 2, 1, 11, 1, ?, 'A')"_s,
                {QDateTime(QDate(2025, 6, 1), QTime(9, 0)),
                 QDateTime(QDate(2026, 2, 10), QTime(9, 0))});
        report::setPreviewHook([this](const report::Document &doc, const QString &title) {
            previews.emplace_back(report::dumpPages(doc), title);
            documents.push_back(doc);
        });
    }
    ~Fixture()
    {
        report::setPreviewHook({});
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPointer<TfrmInativCli> janela()
    {
        QPointer<TfrmInativCli> w = new TfrmInativCli(db, nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }

    QString ativos()
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT NOME_FANTASIA FROM TCLIENTES WHERE COD_EMP = 1"
                              " AND COALESCE(ATIVO, 'S') = 'S' ORDER BY COD_CLI"_s);
        while (q.next())
            out << q.value(0).toString();
        return out.join(u',');
    }

    static QString pergunta1(const QString &ini, const QString &fim)
    {
        return u"ANINHA, você tem certeza que deseja realizar a inativação dos clientes que não "
               "tiveram movimentação no período de "_s +
               ini + u" à "_s + fim +
               u" ? O processo depois de efetuado NÃO poderá ser revertido!"_s;
    }
    static QString pergunta2()
    {
        return u"ANINHA, você deseja mesmo inativar os clientes mostrados no preview? O processo "
               "depois de efetuado NÃO poderá ser revertido!"_s;
    }
};

void periodo(TfrmInativCli *w, const QString &ini, const QString &fim)
{
    w->edtDtIni->setText(ini);
    w->edtDtFim->setText(fim);
}

} // namespace

TEST(TfrmInativCli, OpensWithTheThreeListsOnTheirFirstItems)
{
    Fixture f;
    QPointer<TfrmInativCli> w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Inativação de Clientes ::"_s);
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w->cbbVendedor->currentText(), u"000-TODOS"_s);
    ASSERT_EQ(w->cbbCondPagto->count(), 3);
    EXPECT_EQ(w->cbbCondPagto->itemText(0), u"000-MANTER CONDIÇÕES ORIGINAIS"_s);
    EXPECT_EQ(w->cbbCondPagto->itemText(1), u"3-30 DIAS"_s); // by description
    EXPECT_EQ(w->cbbCondPagto->itemText(2), u"1-A VISTA"_s);
    EXPECT_EQ(w->cbbCondPagto->currentIndex(), 0);
    EXPECT_TRUE(w->rdbSemMovimentacao->isChecked());
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TfrmInativCli, RunPreviewsAndInactivatesThePreviewedCustomers)
{
    Fixture f;
    QPointer<TfrmInativCli> w = f.janela();
    periodo(w, u"01/01/2026"_s, u"31/03/2026"_s);
    w->cbbCondPagto->setCurrentIndex(2);
    f.boxes.answerYes().answerYes();
    w->btnProcessar->click();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{Fixture::pergunta1(u"01/01/2026"_s, u"31/03/2026"_s),
                           Fixture::pergunta2(), u"Processo de inativação concluído!"_s}));
    EXPECT_EQ(f.boxes.shown().at(0).defaultButton, MessageButton::No);
    ASSERT_EQ(f.previews.size(), 1u);
    const QString &dump = f.previews.front().first;
    for (const QString &text :
         {u"text CLIENTES A SEREM INATIVADOS\n"_s, u"text 000-TODOS\n"_s, u"text 000-TODAS\n"_s,
          u"text 1-A VISTA\n"_s, u"text 01/01/2026 à 31/03/2026\n"_s, u"text Não informado\n"_s,
          u"text ALFA COMERCIO DE ALIMENTOS LTDA\n"_s, u"text ZETA\n"_s, u"text 10/02/2026\n"_s,
          u"text Total de clientes:\n"_s, u"text 2\n"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString() << "\n" << dump.toStdString();
    EXPECT_FALSE(dump.contains(u"BETA"_s));
    EXPECT_EQ(f.ativos(), u"BETA"_s);
    EXPECT_EQ(
        f.db.scalar(u"SELECT CPG FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = 10"_s).toInt(), 1);
    EXPECT_EQ(
        f.db.scalar(u"SELECT USUARIO_INATIVACAO FROM TCLIENTES WHERE COD_CLI = 15"_s).toString(),
        u"ANA"_s);
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
}

TEST(TfrmInativCli, AnsweringNoWritesNothing)
{
    Fixture f;
    QPointer<TfrmInativCli> w = f.janela();
    periodo(w, u"01/01/2026"_s, u"31/03/2026"_s);
    f.boxes.answerNo();
    w->btnProcessar->click();
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.previews.empty());

    f.boxes.clear();
    f.boxes.answerYes().answerNo();
    w->btnProcessar->click();
    EXPECT_EQ(f.boxes.count(), 2);    // no completion message
    EXPECT_EQ(f.previews.size(), 1u); // the preview was shown before the refusal
    EXPECT_EQ(f.ativos(), u"ALFA,BETA,ZETA"_s);
}

TEST(TfrmInativCli, RegistrationPeriodIsLeftOutAndNeedsBothDates)
{
    Fixture f;
    QPointer<TfrmInativCli> w = f.janela();
    periodo(w, u"01/01/2026"_s, u"31/03/2026"_s);
    w->edtDtCadIni->setText(u"01/01/2026"_s);
    w->btnProcessar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a data Final"_s});
    EXPECT_TRUE(f.previews.empty());

    f.boxes.clear();
    w->edtDtCadFim->setText(u"28/02/2026"_s);
    f.boxes.answerYes().answerYes();
    w->btnProcessar->click();
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_TRUE(f.previews.front().first.contains(u"text 01/01/2026 à 28/02/2026\n"_s));
    EXPECT_TRUE(f.previews.front().first.contains(u"text Total de clientes:\n"_s));
    EXPECT_EQ(f.ativos(), u"BETA,ZETA"_s); // ZETA registered within the period stays
}

TEST(TfrmInativCli, PeriodChecksStopTheRun)
{
    struct Case {
        const char *ini;
        const char *fim;
        const char *mensagem;
    };
    const Case cases[] = {
        {"", "", "Informe a data Inicial"},
        {"01/01/2026", "", "Informe a data Final"},
        {"01/04/2026", "31/03/2026", "A data inicial é maior que a data final"},
        {"01/01/26", "31/03/2026", "Data 01/01/26 é uma data inválida"},
    };
    Fixture f;
    QPointer<TfrmInativCli> w = f.janela();
    for (const Case &c : cases) {
        f.boxes.clear();
        periodo(w, QString::fromUtf8(c.ini), QString::fromUtf8(c.fim));
        w->btnProcessar->click();
        EXPECT_EQ(f.boxes.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.ini;
    }
    EXPECT_TRUE(f.previews.empty());
    EXPECT_EQ(f.ativos(), u"ALFA,BETA,ZETA"_s);
}

TEST(TfrmInativCli, IrregularRegistrationDateStopsBeforeAnyQuestion)
{
    Fixture f;
    f.db.exec(u"UPDATE TCLIENTES SET DT_CADASTRO = '5/1/2020' WHERE COD_CLI = 11"_s);
    QPointer<TfrmInativCli> w = f.janela();
    periodo(w, u"01/01/2026"_s, u"31/03/2026"_s);
    w->btnProcessar->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Existe um ou mais clientes com a data de cadastro fora do padrão "
                          "dd/mm/yyyy.\rPor gentileza, realize o ajuste dos seguinte(s) "
                          "cliente(s) para continuar o processo.\r\rCliente(s): \rBETA"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    EXPECT_TRUE(f.previews.empty());
}

TEST(TfrmInativCli, AFailingDateCheckStopsTheRun)
{
    Fixture f;
    QPointer<TfrmInativCli> w = f.janela();
    periodo(w, u"01/01/2026"_s, u"31/03/2026"_s);
    // The check's read fails in the database: the customers' table is out of reach.
    f.db.exec(u"ALTER TABLE TCLIENTES RENAME TO TCLIENTES_FORA"_s);
    w->btnProcessar->click();
    f.db.exec(u"ALTER TABLE TCLIENTES_FORA RENAME TO TCLIENTES"_s);
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(
        u"Erro ao pesquisar Clientes com Data de Cadastro fora do padrão!"_s))
        << f.boxes.texts().first().toStdString();
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(f.previews.empty());
    EXPECT_EQ(f.ativos(), u"ALFA,BETA,ZETA"_s);
}

TEST(TfrmInativCli, WithoutTheRoutinesRightNothingRuns)
{
    Fixture f;
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N'"_s);
    QPointer<TfrmInativCli> w = f.janela();
    periodo(w, u"01/01/2026"_s, u"31/03/2026"_s);
    w->btnProcessar->click();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(u"Erro ao processar inativação de clientes"_s))
        << f.boxes.texts().first().toStdString();
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.ativos(), u"ALFA,BETA,ZETA"_s);
}

// The window and the preview's first page as the user sees them, for a person to look at.
TEST(TfrmInativCli, Picture)
{
    Fixture f;
    QPointer<TfrmInativCli> w = f.janela();
    w->resize(1280, 720);
    periodo(w, u"01/01/2026"_s, u"31/03/2026"_s);
    w->edtDtCadIni->setText(u"01/01/2025"_s);
    w->edtDtCadFim->setText(u"31/12/2025"_s);
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w, u"frm_inativ_cli"_s);

    f.boxes.answerYes().answerNo();
    w->btnProcessar->click();
    ASSERT_EQ(f.documents.size(), 1u);
    ASSERT_FALSE(f.documents.front().pages.empty());
    const double porMm = 4.0;
    QImage pagina(qRound(210 * porMm), qRound(297 * porMm), QImage::Format_RGB32);
    pagina.fill(Qt::white);
    {
        QPainter painter(&pagina);
        report::paintPage(painter, f.documents.front().pages.front(), porMm);
    }
    tarvo::testing::salvaFoto(pagina, u"frm_inativ_cli_preview"_s);
}
