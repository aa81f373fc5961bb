/*
 * Exercises the title window from entry to deletion: instalments worked out from a payment term or
 * keyed by hand, the commission panel, user rights, the searches and the customer lookup. The
 * fixture fills the database and the process-wide context, and replaces two static hooks of the
 * window so that no reason dialog or lookup window has to be answered. Tests mostly call the
 * window's handlers directly, then read its widgets, the texts in `boxes` and the tables. Whatever
 * a test changes outside its own database, such as the hooks and the context, has to be put back
 * before the next one.
 */
#include "receivables/ui/frm_titulo.h"

#include "framework/db/ry_application_context.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/tests/relatorios_receber_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QRadioButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QSqlQuery>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// User 1 of company 1 with the titles' rights; the customer 5, the types "DP" and "NF", the term
// 9 of three instalments of 33.33 % at 30, 60 and 90 days; an open title 40 of 100,00 dated
// 01/03/2024 with one instalment and a settled title 41 ("F").
struct FrmTitulo : ::testing::Test, receivables::testing::ReportsFixture {
    // Gathers the message texts in the order shown and supplies the Yes or No answers queued by a
    // test.
    ScriptedMessages boxes;
    // The lookup hook as it stood before the fixture replaced it, kept for the destructor.
    TfrmTitulo::ConsultaCliente padraoConsulta;
    QList<bool> consultas; // the lookups opened, modal or not

    FrmTitulo()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Contas a Receber', 1, 1, 'S', 'S',"
                " 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1,"
                " 'MATRIZ')"_s);
        db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES"
                " (1, 'DP', 'DUPLICATA'), (1, 'NF', 'NOTA FISCAL')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 5,"
                " 'MERCADO AZUL')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
                " (1, 9, '30/60/90', 0)"_s);
        // Three times 33.33 is 99.99, so the term leaves a remainder that the window has to place
        // in one of the instalments.
        for (int n : {1, 2, 3})
            db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA,"
                    " INTERVALO) VALUES (1, 9, ?, 33.33, ?)"_s,
                    {n, 30 * n});
        // The two titles differ only in number and in title status; the instalment of the settled
        // title 41 is 'A' as well, so a refusal for 41 has to come from the title's own row.
        for (int t : {40, 41}) {
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                    " VALOR, SITUACAO) VALUES (1, 1, ?, 'DP', '0', 5, ?, 100, ?)"_s,
                    {t, QDate(2024, 3, 1).startOfDay(), t == 41 ? u"F"_s : u"A"_s});
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " DT_VECTO, VR_PAR, SITUACAO) VALUES (1, 1, ?, 'DP', '0', 1, ?, 100, 'A')"_s,
                    {t, QDate(2024, 4, 1).startOfDay()});
        }
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContext::SetConnections(&db);
        // Gives the deletion its reason at once; `SettledTitleAndDeletion` looks for this same
        // text in the log table.
        TfrmTitulo::pedeJustificativa() = [](QWidget *) {
            return std::optional<QString>(u"CLIENTE DESISTIU DA COMPRA"_s);
        };
        padraoConsulta = TfrmTitulo::consultaCliente();
        // Notes whether the lookup was asked for as modal and picks customer 5 straight away,
        // before the caller's handler returns. The lambda captures `this`, so it must not stay in
        // the static hook after the fixture is gone.
        TfrmTitulo::consultaCliente() = [this](QWidget *, db::Database &, bool modal,
                                               std::function<void(int)> escolhido) {
            consultas << modal;
            escolhido(5);
        };
    }
    // Undoes the static state while the fixture is still whole: the hooks first, then the
    // context's pointer to `db`. A later test would otherwise reach a destroyed fixture through
    // them.
    ~FrmTitulo() override
    {
        TfrmTitulo::pedeJustificativa() = {};
        TfrmTitulo::consultaCliente() = padraoConsulta;
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }

    // A default `ModoTitulo` opens the ordinary register. Rights, user flags and the fixed clock
    // should be set before this call, as the tests do, because the window may read them while it
    // is built.
    std::unique_ptr<TfrmTitulo> abre(ModoTitulo modo = {})
    {
        // The caller owns the window, so deletion on close is switched off to avoid freeing it
        // twice.
        auto w = std::make_unique<TfrmTitulo>(db, modo);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
    // Reads one grid column from top to bottom. Each cell must already hold an item, since `item`
    // returns null for an unset one and the text is read without a check.
    static QStringList coluna(QTableWidget *g, int c)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, c)->text();
        return out;
    }
    // Runs the search with whatever filter the window currently has, then selects the row whose
    // first column shows the number. If the title is not listed, nothing is selected here and no
    // failure is raised, so the caller's later checks have to reveal it.
    void selecionaTitulo(TfrmTitulo &w, int titulo)
    {
        w.actPesquisarExecute();
        for (int r = 0; r < w.dbGridMain->rowCount(); ++r)
            if (w.dbGridMain->item(r, 0)->text() == QString::number(titulo))
                w.dbGridMain->selectRow(r);
    }
};

} // namespace

// A new title's term gives its instalments and the commission spread; the save numbers it from
// the company's counter with the instalments in the same transaction.
TEST_F(FrmTitulo, NewTitleFromTheTerm)
{
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Títulos e Parcelas a Receber ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmTitulo"_s);
    w->actNovoExecute();
    ASSERT_TRUE(w->editando());
    EXPECT_EQ(w->dbeSerie->text(), u"0"_s); // "DP": series "0"
    w->dbeCliente->setText(u"5"_s);
    w->dbeData->setText(u"01/04/2024"_s);
    w->dbeValor->setText(u"100,00"_s);
    w->dbeComissao->setText(u"10,00"_s);
    // The combo is set by the term's code and not by its position; an unknown code would give
    // index -1 and leave no term selected.
    w->dblCondPagto->setCurrentIndex(w->dblCondPagto->findData(9));
    // Called directly in place of moving the focus off the field; this step generates the
    // instalments.
    w->dblCondPagtoExit();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Parcelas serão geradas com base na condição de pagamento ! "_s});
    // 33.33 % of 100,00 is 33,33 for the first two; the last takes what is left, 100,00 - 66,66 =
    // 33,34.
    EXPECT_EQ(coluna(w->grdParcelas, 1), (QStringList{u"33,33"_s, u"33,33"_s, u"33,34"_s}));
    // Intervals count calendar days from the issue date, not months: 01/04 plus 30, 60 and 90
    // days.
    EXPECT_EQ(coluna(w->grdParcelas, 2),
              (QStringList{u"01/05/2024"_s, u"31/05/2024"_s, u"30/06/2024"_s}));
    // The 10,00 of commission is split in three with the odd cent on the first instalment, whereas
    // the title's value puts its odd cent on the last.
    EXPECT_EQ(coluna(w->grdParcelas, 5), (QStringList{u"3,34"_s, u"3,33"_s, u"3,33"_s}));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmTitulo-registro"_s);
    boxes.clear();
    // Read before the save, because the new number is expected to be the next one after the
    // highest in the company.
    const int maior = conta(u"SELECT MAX(TITULO) FROM CR_TITULO WHERE COD_EMP = 1"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_TRUE(w->gravado);
    EXPECT_EQ(w->gravado->titulo, maior + 1);
    EXPECT_EQ(db.scalar(u"SELECT SUM(VR_COMISSAO) FROM CR_PARCELAS WHERE TITULO = ?"_s,
                        {maior + 1})
                  .toDouble(),
              10);
    EXPECT_EQ(w->status(), u"Gravado"_s);
}

// The instalment panel's refusals; instalments not adding up ask, and No saves nothing.
// A new title is issued by default on the server's day, whatever zone the workstation runs in.
TEST_F(FrmTitulo, ANewTitlesIssueDateIsTheServersDayWhateverTheMachinesZone)
{
    // Twenty minutes either side of midnight: a shift of one hour in either direction would move
    // one of these readings to another day.
    const QDateTime relogios[] = {QDateTime(QDate(2024, 3, 31), QTime(23, 40)),
                                  QDateTime(QDate(2024, 4, 1), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        // Set before the window opens, so that the default date can only come from this reading.
        db.setFixedClock(agora);
        auto w = abre();
        w->actNovoExecute();
        EXPECT_EQ(w->dbeData->text(), agora.date().toString(u"dd/MM/yyyy"_s));
    });
    // Returns the database to its unfixed clock.
    db.setFixedClock(std::nullopt);
}

// Keys a single instalment through the panel, first with values it must refuse and then with good
// ones, and finally tries to save a title whose instalments fall short of its value.
TEST_F(FrmTitulo, KeyedInstalments)
{
    // Compared at the end instead of a fixed number, as the tables hold more titles than the two
    // inserted above.
    const int antes = conta(u"SELECT COUNT(*) FROM CR_TITULO"_s);
    auto w = abre();
    w->actNovoExecute();
    w->dbeCliente->setText(u"5"_s);
    w->dbeData->setText(u"10/04/2024"_s);
    w->dbeValor->setText(u"100,00"_s);
    w->btnNovaParcelaClick();
    ASSERT_TRUE(w->pnlParcela->isVisible());
    // One day before the issue date of 10/04, so the date check refuses it and the panel stays
    // open for the next try.
    w->dbeVrPar->setText(u"60,00"_s);
    w->dbeDtVecto->setText(u"09/04/2024"_s);
    w->btnSalvarParcelaClick();
    w->dbeVrPar->setText(u"0"_s);
    // A due date equal to the issue date passes, which leaves the zero value as the only reason
    // for the second refusal.
    w->dbeDtVecto->setText(u"10/04/2024"_s);
    w->btnSalvarParcelaClick();
    EXPECT_EQ(boxes.texts(), (QStringList{u"Data de Vencimento da Parcela menor que a Data do"
                                          " título !"_s,
                                          u"Não é permitido inserir uma parcela zerada!"_s}));
    boxes.clear();
    w->dbeVrPar->setText(u"60,00"_s);
    w->btnSalvarParcelaClick();
    EXPECT_FALSE(w->pnlParcela->isVisible());
    ASSERT_EQ(w->parcelas().size(), 1);
    // The answer is queued before the save asks: 60,00 in instalments against a title of 100,00.
    // After No the title is still being edited, so the user can correct it.
    boxes.answerNo();
    w->actSalvarExecute();
    EXPECT_EQ(boxes.texts(), QStringList{u"Valor total das parcelas diferente do valor total do"
                                         " titulo. Deseja salvar mesmo assim?"_s});
    EXPECT_TRUE(w->editando());
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_TITULO"_s), antes);
}

// A settled title is neither changed nor deleted; No to the last question writes no log row;
// Yes logs and deletes the title with its instalments.
TEST_F(FrmTitulo, SettledTitleAndDeletion)
{
    auto w = abre();
    // Both actions work on the selected row, so one selection serves the change and the deletion.
    selecionaTitulo(*w, 41);
    w->actAlterarExecute();
    w->actExcluirExecute();
    EXPECT_EQ(boxes.texts(), (QStringList{u"Não é possível alterar um título já liqüidado!"_s,
                                          u"Não é possível excluir um título já liqüidado!"_s}));
    EXPECT_FALSE(w->editando());
    boxes.clear();
    selecionaTitulo(*w, 40);
    boxes.answerNo();
    w->actExcluirExecute();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_TITULO_EXC"_s), 0);
    EXPECT_EQ(w->status(), u"Cancelado"_s);
    // The search and selection are repeated so that the second attempt starts from a freshly
    // listed row.
    selecionaTitulo(*w, 40);
    boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_TITULO_EXC WHERE MOTIVO_EXC ="
                    " 'CLIENTE DESISTIU DA COMPRA'"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 40"_s), 0);
    EXPECT_EQ(w->status(), u"Excluido"_s);
}

// The commission panel: only for users allowed to change commissions; it blocks the title's save
// while open; a payment after the server's date is refused; the save writes the payment marks.
TEST_F(FrmTitulo, CommissionPanel)
{
    // Both users are inserted anew so that the commission flag has a known value whatever the base
    // fixture stored for them.
    db.exec(u"DELETE FROM TUSUARIOS WHERE COD_EMPRESA = 1 AND COD_USER IN (1, 2)"_s);
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO, HAB_ALT_COMISSAO_CR)"
            " VALUES (1, 1, 'ANA', 'S', 'N'), (1, 2, 'BETO', 'S', NULL)"_s);
    db.exec(u"UPDATE CR_TITULO SET COD_PAGTO = 9 WHERE TITULO = 40"_s);
    // This 2,00 is the value that must survive as the original commission once the panel has
    // changed it to 5,00.
    db.exec(u"UPDATE CR_PARCELAS SET VR_COMISSAO = 2 WHERE TITULO = 40"_s);
    // The window is a temporary that is gone by the end of the statement. With the flag at 'N' its
    // button is hidden; the flag is then changed and a second window opened to see the button
    // appear.
    EXPECT_TRUE(abre()->btnComissao->isHidden());
    db.exec(u"UPDATE TUSUARIOS SET HAB_ALT_COMISSAO_CR = 'S' WHERE COD_USER = 1"_s);
    // Makes 10/05/2024 the server's day, so 11/05 is one day too late and 10/05 is the last date
    // accepted.
    db.setFixedClock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    auto w = abre();
    ASSERT_FALSE(w->btnComissao->isHidden());
    EXPECT_EQ(w->btnComissao->toolTip(), u"Alterar dados da comissão"_s);
    selecionaTitulo(*w, 40);
    w->actAlterarExecute();
    ASSERT_TRUE(w->editando());
    // The panel edits the instalment selected in the grid, so a row is chosen before it opens.
    w->grdParcelas->selectRow(0);
    w->btnComissaoClick();
    ASSERT_TRUE(w->pnlComissao->isVisible());
    EXPECT_FALSE(w->btnNovaParcela->isEnabled());
    EXPECT_EQ(w->dbeVrComissaoParcela->text(), u"2,00"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmTitulo-comissao"_s);
    // This save is stopped by the open panel and gives the first of the two messages checked
    // below; the panel's own save gives the second.
    w->actSalvarExecute();
    w->dbeVrComissaoParcela->setText(u"5,00"_s);
    w->dbeDtBxComissao->setText(u"11/05/2024"_s);
    w->dblUsuarioBxComissao->setCurrentIndex(w->dblUsuarioBxComissao->findData(1));
    w->btnSalvarComissaoClick();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Finalize a edição da comissão para salvar o título!"_s,
                           u"Data da baixa não pode ser maior que a data atual!"_s}));
    EXPECT_TRUE(w->pnlComissao->isVisible());
    boxes.clear();
    w->dbeDtBxComissao->setText(u"10/05/2024"_s);
    w->btnSalvarComissaoClick();
    EXPECT_FALSE(w->pnlComissao->isVisible());
    EXPECT_TRUE(w->btnNovaParcela->isEnabled());
    // The payment was entered with the user's code, and the grid shows the name that belongs to
    // it.
    EXPECT_EQ(coluna(w->grdParcelas, 7), QStringList{u"ANA"_s});
    w->actSalvarExecute();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    QSqlQuery q = db.exec(u"SELECT VR_COMISSAO, VR_COMISSAO_ORIG, DT_BX_COMISSAO,"
                          " COD_USER_BX_COMISSAO, USUARIO_BX_COMISSAO FROM CR_PARCELAS WHERE"
                          " TITULO = 40"_s);
    ASSERT_TRUE(q.next());
    // The new commission replaces the old one, which moves to the original's column; the payment
    // date, the user's code and the name are stored beside them.
    EXPECT_EQ(q.value(0).toDouble(), 5);
    EXPECT_EQ(q.value(1).toDouble(), 2);
    EXPECT_EQ(q.value(2).toDate(), QDate(2024, 5, 10));
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toString().trimmed(), u"ANA"_s);
    db.setFixedClock(std::nullopt);
}

// The reconciliation's mode keeps the rights: without them no title is started.
TEST_F(FrmTitulo, RightsInBothModes)
{
    // Removes the rights granted by the fixture's constructor before a window is opened.
    db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    ModoTitulo conciliacao;
    conciliacao.origem = ModoTitulo::Origem::Conciliacao;
    conciliacao.valor = 50;
    auto w = abre(conciliacao);
    EXPECT_FALSE(w->actNovo->isEnabled());
    // With rights, this mode starts a title by itself, as `CustomerLookup` relies on; without them
    // the window must stay out of editing.
    EXPECT_FALSE(w->editando());
    auto rotina = abre();
    EXPECT_FALSE(rotina->actNovo->isEnabled());
}

// The search by number or by the customer's name, literal, by equality or containment.
TEST_F(FrmTitulo, SearchByNumberOrCustomer)
{
    auto w = abre();
    // Each row gives the field, the containment flag, the text and the expected count. "4" is
    // contained in 40 and 41, hence 2. "azul" finds nothing by equality but both titles by
    // containment, in spite of the capitals. "_" and "%" are wildcards in SQL's LIKE; taken
    // literally they match no customer here, hence 0.
    const struct {
        bool cliente;
        bool semelhanca;
        const char16_t *texto;
        int linhas;
    } casos[] = {{false, false, u"40", 1},        {false, true, u"4", 2},
                 {true, false, u"MERCADO AZUL", 2},
                 {true, true, u"azul", 2},        {true, false, u"azul", 0},
                 {true, true, u"MERCADO_AZUL", 0}, {true, true, u"%", 0}};
    for (const auto &c : casos) {
        (c.cliente ? w->rdbCliente : w->rdbTitulo)->setChecked(true);
        w->ckbPorSemelhanca->setChecked(c.semelhanca);
        w->edtTxtPesquisa->setText(QString::fromUtf16(c.texto));
        w->actPesquisarExecute();
        EXPECT_EQ(w->dbGridMain->rowCount(), c.linhas) << QString::fromUtf16(c.texto).toStdString();
    }
    // "Todos os registros": the search again with no text.
    w->ckbTodosRegistros->click();
    EXPECT_TRUE(w->edtTxtPesquisa->text().isEmpty());
    // Counts the company's titles in the table, since the base fixture adds some of its own; the
    // next check proves there are more than 40 and 41.
    EXPECT_EQ(w->dbGridMain->rowCount(), conta(u"SELECT COUNT(*) FROM CR_TITULO WHERE COD_EMP = 1"_s));
    EXPECT_GT(w->dbGridMain->rowCount(), 2);
}

// A blank or "0" customer opens the lookup, modal only in the reconciliation; the chosen customer
// comes back with its name.
TEST_F(FrmTitulo, CustomerLookup)
{
    for (const bool conciliacao : {false, true}) {
        SCOPED_TRACE(conciliacao);
        ModoTitulo modo;
        if (conciliacao)
            modo.origem = ModoTitulo::Origem::Conciliacao;
        auto w = abre(modo);
        // Only the ordinary register needs "Novo"; the reconciliation's window is already editing
        // a title when it opens.
        if (!conciliacao)
            w->actNovoExecute();
        ASSERT_TRUE(w->editando());
        // Drops what the previous round recorded, so that the list compared below holds this
        // round's call alone.
        consultas.clear();
        w->dbeCliente->setText(u"0"_s);
        w->dbeClienteExit();
        // Exactly one lookup, asked for as modal only in the second round.
        EXPECT_EQ(consultas, QList<bool>{conciliacao});
        EXPECT_EQ(w->dbeCliente->text(), u"5"_s);
        EXPECT_EQ(w->lblNomeCliente->text(), u"MERCADO AZUL"_s);
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    }
}

// Entering the customer edit clears a shown "0"; another code stays.
TEST_F(FrmTitulo, EnteringTheCustomerClearsAZero)
{
    auto w = abre();
    w->actNovoExecute();
    ASSERT_TRUE(w->editando());
    for (const auto &[mostrado, depois] : {std::pair{u"0"_s, QString()}, {u"5"_s, u"5"_s}}) {
        SCOPED_TRACE(mostrado.toStdString());
        w->dbeCliente->setText(mostrado);
        // The event is sent straight to the edit, so the test does not depend on the window system
        // granting focus. `sendEvent` handles it before returning, which is why a local event
        // object is enough.
        QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w->dbeCliente, &entra);
        EXPECT_EQ(w->dbeCliente->text(), depois);
    }
}

// The issue period: both dates inclusive, refused in the order of its checks.
TEST_F(FrmTitulo, SearchByIssuePeriod)
{
    auto w = abre();
    w->rdbPeriodo->setChecked(true);
    // A count of -1 marks a refused search, whose grid is not checked. The order shows in the
    // second row: the end date is blank too, but the impossible 31/02 is reported first. Titles 40
    // and 41 are dated 01/03/2024, so a period of that single day finds both and one starting on
    // 02/03 finds none.
    const struct {
        const char16_t *inicio;
        const char16_t *fim;
        const char16_t *recusa;
        int linhas;
    } casos[] = {{u"", u"", u"Informe a data inicial", -1},
                 {u"31/02/24", u"", u"A data 31/02/24 é inválida.", -1},
                 {u"01/03/24", u"", u"Informe a data final", -1},
                 {u"02/03/24", u"01/03/24", u"A data inicial é maior que a data final", -1},
                 {u"01/03/24", u"01/03/24", u"", 2},
                 {u"02/03/24", u"31/03/24", u"", 0}};
    for (const auto &c : casos) {
        // One window serves all the cases, so messages from the previous case are cleared first.
        boxes.clear();
        w->edtDtInicial->setText(QString::fromUtf16(c.inicio));
        w->edtDtFinal->setText(QString::fromUtf16(c.fim));
        w->actPesquisarExecute();
        const QString recusa = QString::fromUtf16(c.recusa);
        // An empty refusal text means that no message at all may appear.
        EXPECT_EQ(boxes.texts(), recusa.isEmpty() ? QStringList() : QStringList{recusa})
            << recusa.toStdString();
        if (c.linhas >= 0) {
            EXPECT_EQ(w->dbGridMain->rowCount(), c.linhas) << QString::fromUtf16(c.inicio).toStdString();
        }
    }
}
