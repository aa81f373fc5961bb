#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/frm_blq_vda_tit_vcd.h"
#include "commercial/ui/frm_cli_manut_relacionamento.h"
#include "commercial/ui/frm_conf_ava_cli.h"
#include "commercial/ui/frm_historico_credito.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/cliente_pedido.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "sales/ui/janelas_cliente_pedido.h"
#include "sales/validacao_credito.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// Company 1, customer 10 (blocking counts 2 and 5) with one overdue and one open instalment;
// no cheque tables, so a list that must join cheques cannot be read.
struct Fixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, pricing::registerPricingSchema,
         receivables::registerReceivablesSchema, payables::registerPayablesSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    Fixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO CR_PARAMETROS (DT_LIQ_REGRA_CREDITO) VALUES (0)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, FLAG, CLIHSTCRED, CLIQTDTITVCDBLQ,"
                " CLIQTDTITABEBLQ) VALUES (1, 10, 'S', 'SERASA 11/2026: OK', 2, 5)"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " SITUACAO) VALUES (1, 1, 501, 'DUP', '1', 10, ?, 'A')"_s,
                {QDateTime(QDate(2026, 11, 5), {})});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR) VALUES (1, 1, 501, 'DUP', '1', 1, ?, 1250.5),"
                " (1, 1, 501, 'DUP', '1', 2, ?, 980)"_s,
                {QDateTime(QDate(2026, 12, 5), {}), QDateTime(QDate(2027, 1, 5), {})});
        commercial::registerCommercialWindows();
    }
    ~Fixture()
    {
        db::TRyApplicationContext::ResetForTesting();
    }
};

// Runs `check` on the modal window once it is shown, then closes it.
template <typename W, typename F> void quandoAberta(F check)
{
    QTimer::singleShot(0, [check] {
        auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        check(*w);
        w->reject();
    });
}

TEST(JanelasClientePedido, SaleBlockWindowShowsTheCustomersListsAndCounts)
{
    Fixture f;
    bool vista = false;
    quandoAberta<commercial::TfrmBlqVdaTitVcd>([&vista](commercial::TfrmBlqVdaTitVcd &w) {
        vista = true;
        EXPECT_EQ(w.windowTitle(), u":: Histórico do Cliente :: "_s);
        EXPECT_EQ(w.lblMensagem->text(), QString());
        EXPECT_EQ(w.lblQtdTitVcd->text(), u"2"_s);
        EXPECT_EQ(w.lblQtdTitAbe->text(), u"5"_s);
        QAbstractItemModel *vcd = w.dbgTitVcd->model();
        ASSERT_EQ(vcd->rowCount(), 1);
        EXPECT_EQ(vcd->index(0, 4).data().toString(), u"1.250,50"_s);
        EXPECT_EQ(w.dbgTitAbe->model()->rowCount(), 1);
    });
    sales::ExibeBloqueioVendaCliente(f.db, 1, 10, u":: Histórico do Cliente :: "_s, QString(),
                                     nullptr);
    EXPECT_TRUE(vista);

    bool historico = false;
    quandoAberta<commercial::TfrmHistoricoCredito>(
        [&historico](commercial::TfrmHistoricoCredito &w) {
            historico = true;
            EXPECT_EQ(w.mmHistorico->toPlainText(), u"SERASA 11/2026: OK"_s);
        });
    sales::ExibeHistoricoConsultasCredito(f.db, 1, 10, nullptr);
    EXPECT_TRUE(historico);
}

TEST(JanelasClientePedido, UnreadableTitleListsLeaveTheCreditRefused)
{
    Fixture f;
    // Cheques join the lists, but this database has no cheque tables.
    f.db.exec(u"UPDATE CR_PARAMETROS SET DT_LIQ_REGRA_CREDITO = 1"_s);
    sales::Tdm_venda dm(f.db);
    dm.validacaoCredito = [](db::Database &, int, int, double) {
        return sales::SP_ERP_VALIDARCREDITO_Result{.PAPROVADO = u"N"_s,
                                                   .PMOTIVO = u"Cliente com títulos vencidos"_s};
    };
    dm.tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
    dm.tbPedido.ParamByName(u"COD_PED"_s).SetValue(-1);
    dm.tbPedido.Open();
    dm.tbPedido.Insert();
    dm.tbPedido.FieldByName(u"COD_CLI"_s).SetValue(10);
    sales::EstadoPedido estado;
    sales::GanchosClientePedido ganchos;
    ganchos.ExibeBloqueioVenda = [&f](int customer, const QString &caption,
                                      const QString &mensagem) {
        sales::ExibeBloqueioVendaCliente(f.db, 1, customer, caption, mensagem, nullptr);
    };
    bool abriu = false;
    QTimer::singleShot(0, [&abriu] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            abriu = true;
            w->close();
        }
    });
    EXPECT_FALSE(sales::ValidaCreditoCliente(dm, estado, ganchos));
    EXPECT_FALSE(abriu);
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(u"Erro "_s));
    // The watch fires now, while `abriu` lives, and not in a later test's dialog.
    QCoreApplication::processEvents();
    EXPECT_FALSE(abriu);
}

// The register's posts in memory go to the maintenance window; what it leaves is the list
// again, and nothing reaches the table before the customer's save.
TEST(JanelasClientePedido, PostsMaintenanceWorksOnTheRegistersList)
{
    // A zero timer an earlier test left behind closes whatever modal window is open: it goes
    // now, before this test's window opens.
    QCoreApplication::processEvents();
    Fixture f;
    app::registerUsageLogRoutines();
    db::TRyApplicationContextUserData user;
    user.companyCode = 1;
    user.userCode = 5;
    user.name = u"ANA MARIA"_s;
    db::TRyApplicationContext::SetUserData(user);
    f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 5, 'ANA MARIA')"_s);
    QList<sales::PostCliente> posts;
    EXPECT_FALSE(sales::ManutencaoRelacionamentoCliente(f.db, 1, posts, nullptr));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há registros para manutenção!"_s});
    f.boxes.clear();

    posts = {
        {5, QDateTime(QDate(2026, 12, 18), QTime(9, 0)), u"LIGAR NA SEGUNDA"_s, {}, {}},
        {0, QDateTime(QDate(2026, 12, 1), QTime(8, 0)), u"PEDIU CATALOGO"_s, 2, u"JOAO PALM"_s}};
    QStringList autores;
    quandoAberta<commercial::TfrmCliManutRelacionamento>(
        [&f, &autores](commercial::TfrmCliManutRelacionamento &w) {
            QAbstractItemModel *m = w.dbgRelacionamento->model();
            for (int row = 0; row < m->rowCount(); ++row)
                autores << m->index(row, 2).data().toString();
            // The newest is current: Yes deletes it.
            f.boxes.answerYes();
            w.cxbtnDeletar->click();
        });
    EXPECT_TRUE(sales::ManutencaoRelacionamentoCliente(f.db, 1, posts, nullptr));
    EXPECT_EQ(autores, (QStringList{u"ANA MARIA - ERP"_s, u"JOAO PALM - AFV"_s}));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().mensagem, u"PEDIU CATALOGO"_s);
    EXPECT_EQ(posts.first().nomeUsuario, u"JOAO PALM"_s);
    EXPECT_EQ(posts.first().sistema.toInt(), 2);
    EXPECT_EQ(posts.first().dataHora, QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_RELACIONAMENTO"_s).toInt(), 0);
}

// "Configuração Avançada" lists the company's expense accounts by description and writes into
// the customer being edited.
TEST(JanelasClientePedido, AdvancedSettingsListTheCompanysExpenseAccounts)
{
    QCoreApplication::processEvents(); // see PostsMaintenanceWorksOnTheRegistersList
    Fixture f;
    f.db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES (1, 7, 'FRETES'),"
              " (1, 8, 'BONIFICACOES'), (2, 9, 'DE OUTRA EMPRESA')"_s);
    db::Dataset cliente(f.db);
    cliente.setSql(u"SELECT * FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = 10"_s);
    cliente.setUpdateTable(u"TCLIENTES"_s);
    cliente.Open();
    cliente.Edit();
    QStringList contas;
    quandoAberta<commercial::TfrmConfAvaCli>([&contas](commercial::TfrmConfAvaCli &w) {
        for (int i = 0; i < w.dblckContaDespesa->count(); ++i)
            contas << w.dblckContaDespesa->itemText(i);
        w.dblckContaDespesa->setCurrentIndex(w.dblckContaDespesa->findText(u"FRETES"_s));
        Q_EMIT w.dblckContaDespesa->activated(w.dblckContaDespesa->currentIndex());
    });
    sales::ConfiguracaoAvancadaCliente(f.db, 1, cliente, nullptr);
    EXPECT_TRUE(contas.contains(u"BONIFICACOES"_s));
    EXPECT_FALSE(contas.contains(u"DE OUTRA EMPRESA"_s));
    EXPECT_LT(contas.indexOf(u"BONIFICACOES"_s), contas.indexOf(u"FRETES"_s));
    EXPECT_EQ(cliente.FieldByName(u"CLICTADESP"_s).AsInteger(), 7);
    // Written with the customer's save, not here.
    EXPECT_TRUE(f.db.scalar(u"SELECT CLICTADESP FROM TCLIENTES WHERE COD_CLI = 10"_s).isNull());
    cliente.Cancel();
}

} // namespace
