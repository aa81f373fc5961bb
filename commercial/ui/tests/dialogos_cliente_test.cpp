/*
 * Drives four customer dialogs against a seeded test database and checks what they display, what
 * they write into the datasets handed to them, and what reaches the tables. Each test builds a
 * Fixture, which fills the tables, sets the application context to company 1 and one user, and
 * opens customer 10 as a dataset. Dialogs work on datasets owned by the test, so changes are first
 * read back from the dataset and only then compared with the table. Message boxes are answered by
 * a script, and answers must be queued before the click that asks the question.
 */
#include "commercial/ui/frm_blq_vda_tit_vcd.h"
#include "commercial/ui/frm_cli_manut_relacionamento.h"
#include "commercial/ui/frm_conf_ava_cli.h"
#include "commercial/ui/frm_historico_credito.h"

#include "commercial/commercial_schema.h"
#include "commercial/dialogos_cliente.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: customer 10 with a credit history, user 5 "ANA MARIA" may change it (Principal
// 5/5 ALTERAR), user 6 "BETO" may not. Company 2 has a customer 10 of its own.
struct Fixture {
    // Declaration order matters: db refers into t, and cliente is built on db. Members are
    // destroyed in reverse, so the dataset goes before the database it reads.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    db::Dataset cliente{db};

    explicit Fixture(int user = 5)
    {
        app::registerUsageLogRoutines();
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 5, 'ANA MARIA'),"
                " (1, 6, 'BETO')"_s);
        // The two users differ only in ALTERAR, so a difference in behaviour between them comes
        // from that right and not from INCLUIR or EXCLUIR.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 5, 5, 'S', 'S', 'S'),"
                " (1, 6, 'Principal', 5, 5, 'S', 'N', 'S')"_s);
        // Both companies own a customer 10 with different texts, so a lookup that ignored COD_EMP
        // could show 'DA OUTRA EMPRESA' and be noticed.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, CLIGERCR, CLIGERVDA,"
                " CLICTADESP, CLIHSTPDRDESP, CLIHSTCRED, CLIQTDTITVCDBLQ, CLIQTDTITABEBLQ) VALUES"
                " (1, 10, 'MERCADO', 'S', 'N', 8, 'DESPESA COM CLIENTE', 'SERASA 01/2026: OK', 2,"
                " 5), (2, 10, 'OUTRO', 'N', 'N', NULL, NULL, 'DA OUTRA EMPRESA', 0, 0)"_s);
        db.exec(
            u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES"
            " (1, 7, 'ENERGIA ELÉTRICA'), (1, 8, 'BONIFICAÇÕES A CLIENTES'), (2, 9, 'OUTRA')"_s);
        // The context is set through static calls and outlives this object, which is why the
        // destructor has to reset it before the next test.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = user;
        u.name = user == 5 ? u"ANA MARIA"_s : u"BETO"_s;
        db::TRyApplicationContext::SetUserData(u);
        cliente.setSql(u"SELECT * FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = 10"_s);
        // Names the table that Post() writes the edited row back to.
        cliente.setUpdateTable(u"TCLIENTES"_s);
        cliente.Open();
    }
    ~Fixture()
    {
        // The registration holds a pointer to the cliente member. The destructor body runs before
        // members are destroyed, so clearing it here keeps the pointer from outliving the dataset.
        RegistraClienteEmEdicao(nullptr);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    // Shows the window and lets pending events run, so that it is laid out and painted before the
    // comparison. It leaves the window hidden, so a caller that goes on using it on screen must
    // show it again.
    static void foto(QWidget *w, const QString &name)
    {
        w->show();
        QCoreApplication::processEvents();
        tarvo::testing::confereJanela(w, name);
        w->hide();
    }
};

// Runs `action` on the modal window that the next call opens.
void onModal(const std::function<void(QWidget *)> &action)
{
    // A zero timer fires once an event loop runs, here the one the modal window starts, so onModal
    // must come before the blocking call. The action is captured by copy because onModal has
    // already returned by then.
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

} // namespace

TEST(TfrmConfAvaCli, WritesIntoTheCustomerBeingEdited)
{
    Fixture f;
    db::Dataset contas(f.db);
    contas.setSql(u"SELECT COD_CONTA, DESCRICAO FROM CP_CONTASDESP WHERE COD_EMP = 1"
                  " ORDER BY DESCRICAO"_s);
    contas.Open();
    {
        // A record not being edited is only shown.
        TfrmConfAvaCli w(f.cliente, contas);
        // The seeded row drives these values: CLIGERCR 'S' checks Sim, CLIGERVDA 'N' checks Não,
        // and CLICTADESP 8 appears as its description.
        EXPECT_TRUE(w.rdbGeraCRSim->isChecked());
        EXPECT_TRUE(w.rdbGeraVdaNao->isChecked());
        EXPECT_EQ(w.dblckContaDespesa->currentText(), u"BONIFICAÇÕES A CLIENTES"_s);
        EXPECT_FALSE(w.rdbGeraCRNao->isEnabled());
        EXPECT_TRUE(w.dbedtHistPadrao->isReadOnly());
    }
    // Edit() comes before the second window is built, because the first one showed that controls
    // are locked for a record in browse state.
    f.cliente.Edit();
    TfrmConfAvaCli w(f.cliente, contas);
    EXPECT_EQ(w.windowTitle(), u":: Configurações Avançadas ::"_s);
    // Company 1 has two accounts, 7 and 8, so the list holds one entry more than the dataset has
    // rows. Account 9 belongs to company 2 and is filtered out by the query.
    EXPECT_EQ(w.dblckContaDespesa->count(), 3);
    w.rdbGeraCRNao->click();
    w.rdbGeraVdaSim->click();
    w.dblckContaDespesa->setCurrentIndex(w.dblckContaDespesa->findText(u"ENERGIA ELÉTRICA"_s));
    // setCurrentIndex() does not emit activated(), and setText() below does not emit textEdited();
    // Qt reserves both for user input. They are emitted by hand to imitate the user.
    Q_EMIT w.dblckContaDespesa->activated(w.dblckContaDespesa->currentIndex());
    w.dbedtHistPadrao->setText(u"ENERGIA DO CLIENTE"_s);
    Q_EMIT w.dbedtHistPadrao->textEdited(w.dbedtHistPadrao->text());
    EXPECT_EQ(f.cliente.FieldByName(u"CLIGERCR"_s).AsString(), u"N"_s);
    EXPECT_EQ(f.cliente.FieldByName(u"CLIGERVDA"_s).AsString(), u"S"_s);
    EXPECT_EQ(f.cliente.FieldByName(u"CLICTADESP"_s).AsInteger(), 7);
    EXPECT_EQ(f.cliente.FieldByName(u"CLIHSTPDRDESP"_s).AsString(), u"ENERGIA DO CLIENTE"_s);
    // Nothing is written until the caller saves the customer.
    EXPECT_EQ(f.db.scalar(u"SELECT CLIGERCR FROM TCLIENTES WHERE COD_EMP = 1"_s).toString(),
              u"S"_s);
    Fixture::foto(&w, u"frm_conf_ava_cli"_s);
    // Post() sends the pending values to the table, so the stored account goes from 8 to 7.
    f.cliente.Post();
    EXPECT_EQ(f.db.scalar(u"SELECT CLICTADESP FROM TCLIENTES WHERE COD_EMP = 1"_s).toInt(), 7);
}

TEST(TfrmHistoricoCredito, EditableOnlyWithTheRightOnTheEditedCustomer)
{
    struct Case {
        int usuario;
        bool editavel;
    };
    for (const Case c : {Case{5, true}, Case{6, false}}) {
        Fixture f(c.usuario);
        // Registration must precede the window, which finds the edited customer through it.
        // Customer 99 has no seeded row, so the text shown can only come from the registered
        // dataset.
        RegistraClienteEmEdicao(&f.cliente);
        // Opened from an order of another customer: the edited customer's history is shown.
        TfrmHistoricoCredito w(f.db, 99);
        EXPECT_EQ(w.windowTitle(), u":: Histórico de Consultas a Orgãos de Crédito ::"_s);
        EXPECT_FALSE(w.dbmmHistorico->isHidden());
        EXPECT_TRUE(w.mmHistorico->isHidden());
        EXPECT_EQ(w.dbmmHistorico->toPlainText(), u"SERASA 01/2026: OK"_s);
        EXPECT_EQ(w.dbmmHistorico->isReadOnly(), !c.editavel) << c.usuario;
        EXPECT_EQ(f.cliente.State(), db::DatasetState::Browse);
        if (c.editavel) {
            // The test never calls Edit(): the dataset was still in browse state a moment ago, yet
            // the new text reaches the field at once.
            w.dbmmHistorico->setPlainText(u"SERASA 03/2026: RESTRIÇÃO"_s);
            EXPECT_EQ(f.cliente.FieldByName(u"CLIHSTCRED"_s).AsString(),
                      u"SERASA 03/2026: RESTRIÇÃO"_s);
            Fixture::foto(&w, u"frm_historico_credito"_s);
        }
        EXPECT_TRUE(f.boxes.empty());
    }
}

TEST(TfrmHistoricoCredito, WithoutACustomerWindowShowsTheOrdersCustomerReadOnly)
{
    Fixture f;
    // No customer is registered here, so the window falls back to the code it is given and uses
    // the other memo, mmHistorico.
    TfrmHistoricoCredito w(f.db, 10);
    EXPECT_TRUE(w.dbmmHistorico->isHidden());
    EXPECT_TRUE(w.mmHistorico->isReadOnly());
    // The current company's customer 10, not the other company's.
    EXPECT_EQ(w.mmHistorico->toPlainText(), u"SERASA 01/2026: OK"_s);
    // An unknown customer gives an empty text rather than an error.
    TfrmHistoricoCredito nenhum(f.db, 55);
    EXPECT_EQ(nenhum.mmHistorico->toPlainText(), QString());
    w.btnFechar->click();
    // A dialog's result starts as Rejected, so Accepted proves that the button closed it.
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST(TfrmBlqVdaTitVcd, ShowsOverdueAndOpenInstalmentsUnderTheirTitles)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
              " SITUACAO) VALUES (1, 1, 501, 'DUP', '1', 10, ?, 'A')"_s,
              {QDateTime(QDate(2026, 1, 5), {})});
    // One title with two unpaid instalments: the one due in February 2026 is past the reference
    // date used below, the one due in 2099 is not.
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
              " DT_VECTO, VR_PAR) VALUES (1, 1, 501, 'DUP', '1', 1, ?, 1250.5),"
              " (1, 1, 501, 'DUP', '1', 2, ?, 980)"_s,
              {QDateTime(QDate(2026, 2, 5), {}), QDateTime(QDate(2099, 3, 5), {})});
    // The comparison is spliced into the SQL because an operator cannot be bound as a parameter.
    // The dataset lives on the heap so that it survives the return.
    const auto titulos = [&f](const char *comparacao) {
        auto d = std::make_unique<db::Dataset>(f.db);
        d->setSql(u"SELECT P.TITULO, P.TIPO, T.DATA, P.DT_VECTO, P.VR_PAR, C.CLIQTDTITVCDBLQ,"
                  " C.CLIQTDTITABEBLQ FROM CR_PARCELAS P JOIN CR_TITULO T ON T.COD_EMP ="
                  " P.COD_EMP AND T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO ="
                  " P.TIPO AND T.SERIE = P.SERIE JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND"
                  " C.COD_CLI = T.COD_CLI WHERE P.COD_EMP = 1 AND C.COD_CLI = :pCliCod AND"
                  " P.DT_PAGTO IS NULL AND T.SITUACAO = 'A' AND P.DT_VECTO "_s +
                  QString::fromLatin1(comparacao) + u" :AGORA"_s);
        d->ParamByName(u"pCliCod"_s).SetValue(10);
        // A fixed reference date keeps the split independent of the day the test runs.
        d->ParamByName(u"AGORA"_s).SetValue(QDateTime(QDate(2026, 3, 1), {}));
        d->Open();
        return d;
    };
    // The two operators leave no gap or overlap: an instalment due exactly at AGORA would count as
    // overdue.
    auto vcd = titulos("<=");
    auto abe = titulos(">");
    TfrmBlqVdaTitVcd w(*vcd, *abe);
    EXPECT_EQ(w.windowTitle(), u":: Bloqueio da Venda ::"_s);
    // The test plays the caller's part, filling in title, message and limits. Both limits can be
    // read from vcd because the join repeats the customer's columns on each row: 2 overdue, 5
    // open.
    w.setWindowTitle(u":: Histórico do Cliente :: "_s);
    w.lblMensagem->setText(u"Cliente com títulos vencidos acima do permitido."_s);
    w.lblQtdTitVcd->setText(vcd->FieldByName(u"CLIQTDTITVCDBLQ"_s).AsString());
    w.lblQtdTitAbe->setText(vcd->FieldByName(u"CLIQTDTITABEBLQ"_s).AsString());
    QStringList titulosGrade;
    QAbstractItemModel *m = w.dbgTitVcd->model();
    for (int c = 0; c < m->columnCount(); ++c)
        titulosGrade << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulosGrade.join(u'|'), u"Número|Tipo|Data|Vencto|Valor"_s);
    ASSERT_EQ(m->rowCount(), 1);
    // Column 4 is Valor: 1250.5 is displayed with a thousands point, a decimal comma and two
    // decimals.
    EXPECT_EQ(m->index(0, 4).data().toString(), u"1.250,50"_s);
    EXPECT_EQ(w.dbgTitAbe->model()->rowCount(), 1);
    Fixture::foto(&w, u"frm_blq_vda_tit_vcd"_s);
    // Closing the window also closes both datasets, although the test still owns them.
    w.actFechar->trigger();
    EXPECT_FALSE(vcd->Active());
    EXPECT_FALSE(abe->Active());
}

TEST(TfrmCliManutRelacionamento, DeletesFromThePendingBatchOnly)
{
    Fixture f;
    db::Dataset rel(f.db);
    PreparaRelacionamentoClientes(rel);
    rel.ParamByName(u"COD_EMP"_s).SetValue(1);
    rel.ParamByName(u"COD_CLI"_s).SetValue(10);
    rel.Open();
    // With no rows, Executa shows one message and returns false without opening a window, so no
    // modal action is scheduled.
    EXPECT_FALSE(TfrmCliManutRelacionamento::Executa(f.db, rel, nullptr));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há registros para manutenção!"_s});
    f.boxes.clear();

    // The rows cover both sources of the user name: message 1 has no NOME_USUARIO and takes the
    // name of user 5, message 2 carries its own. SISTEMA 1 is displayed as ERP and 2 as AFV.
    f.db.exec(
        u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, USUARIO,"
        " DATAHORA, MSG, SISTEMA, NOME_USUARIO) VALUES"
        " (1, 10, 1, 5, ?, 'Cliente pediu visita às terças-feiras pela manhã, antes das"
        " dez horas, sempre com o catálogo novo', 1, NULL), (1, 10, 2, 0, ?, 'Reclamou do"
        " prazo de entrega', 2, 'JOÃO PALM')"_s,
        {QDateTime(QDate(2026, 3, 2), QTime(9, 5)), QDateTime(QDate(2026, 3, 3), QTime(14, 30))});
    // Reopening fetches the rows just inserted. The cursor is then put on the last, older message,
    // so the window must move to the first row for the deletion below to hit the newest.
    rel.Close();
    rel.Open();
    rel.Last();
    onModal([&f](QWidget *modal) {
        auto *w = qobject_cast<TfrmCliManutRelacionamento *>(modal);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), u":: Manutenção - Relacionamento ::"_s);
        QAbstractItemModel *m = w->dbgRelacionamento->model();
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Data"_s);
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), u"Mensagem"_s);
        EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), u"Usuário"_s);
        EXPECT_EQ(m->index(0, 2).data().toString(), u"JOÃO PALM - AFV"_s);
        EXPECT_EQ(m->index(1, 2).data().toString(), u"ANA MARIA - ERP"_s);
        EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
        Fixture::foto(w, u"frm_cli_manut_relacionamento"_s);
        // The capture left the window hidden.
        w->show();
        // The first row is current: the newest. No keeps it; Yes deletes it.
        f.boxes.answerNo();
        w->cxbtnDeletar->click();
        f.boxes.answerYes();
        w->cxbtnDeletar->click();
        w->actFechar->trigger();
    });
    EXPECT_TRUE(TfrmCliManutRelacionamento::Executa(f.db, rel, nullptr));
    // Each click asked once, but only the Yes deleted, hence two questions and a single audit row.
    ASSERT_EQ(f.boxes.count(), 2);
    EXPECT_EQ(f.boxes.last().text,
              u"Deseja realmente deletar a mensagem: Reclamou do prazo de entrega ?"_s);
    EXPECT_EQ(f.boxes.last().defaultButton, MessageButton::No);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s).toInt(), 1);
    EXPECT_EQ(MontaTextoRelacionamento(rel).count(u"Criado por"_s), 1);
    // Cancelling the customer's edit brings the message back; nothing reached the table.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_RELACIONAMENTO"_s).toInt(), 2);
    rel.CancelUpdates();
    EXPECT_EQ(rel.RecordCount(), 2);
    // The question quotes the first 60 characters of a long message (the 60th is a blank).
    f.boxes.clear();
    rel.Last();
    // Built directly instead of through Executa, the window keeps the cursor where Last() put it,
    // on the long message. The handler is called directly too, so no modal loop is needed.
    TfrmCliManutRelacionamento w(rel);
    f.boxes.answerNo();
    w.cxbtnDeletarClick();
    // The cut text is not trimmed: its closing blank and the one before the question mark give two
    // in a row.
    EXPECT_EQ(f.boxes.last().text,
              u"Deseja realmente deletar a mensagem: Cliente pediu visita às terças-feiras pela "
              "manhã, antes das  ?"_s);
}
