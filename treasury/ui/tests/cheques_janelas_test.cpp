/*
 * Exercises three cheque windows on one seeded company: the search dialog that hands back a cheque
 * id, the dialog that hands back available cheques as payment lines, and the maintenance window
 * that creates, alters, deletes and links cheques. The tests trigger the buttons or call the
 * handlers, after preparing the answers to the questions they expect. Callbacks supply what a
 * person would type in the maintenance window's input dialogs. Refusals are checked by message
 * and, where it matters, by edit state and by the number of rows in TS_CHEQUE, which starts at 5.
 */
#include "treasury/ui/frm_cons_chq.h"
#include "treasury/ui/frm_pesq_cheque.h"
#include "treasury/ui/frm_ts_manutencao_cheque.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// Lies between the payment dates of the two free cheques, 01/03 and 10/03, so that one is already
// due and the other is not.
const QDate kHoje(2026, 3, 5);

// Company 1 on 05/03/2026, user 7 "ANA" holding the cheque register; customer 7 "PADARIA SOL"
// with title 100/DP/1 of branch 1; current account 001/1234/5678. Cheques: 1 free (bank 237,
// agency 20, good for 10/03), 2 deposited into account 1 (agency 30), 3 free paying title 100
// (agency 10, good for 01/03), 4 written off; company 2's cheque 1 (agency 20).
struct Janelas {
    // The reference db below is taken from this member, so it has to be declared first.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    Janelas()
    {
        // The context is static, so values left by an earlier test in the same process are dropped
        // before these are set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        usuario.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db.setFixedClock(QDateTime(kHoje, QTime(9, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
        // The user's grant below is tied to this item by system, menu and item, so 'Tesouraria',
        // 1, 1 must stay the same in both inserts.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Tesouraria', 1, 1, 'Manutenção de Cheques', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 7, 'Tesouraria', 1, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 7,"
                " 'PADARIA SOL')"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
                " (1, 1, 100, 'DP', '1', 7)"_s);
        // Title 100 has instalment 1 and no other, which is why a link to instalment 2 is refused
        // later.
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA) VALUES"
                " (1, 1, 100, 'DP', '1', 1)"_s);
        // Code 1 is the account that DEP_COD_CC names for cheque 2.
        db.exec(u"INSERT INTO TS_CONTACORRENTE (COD_EMP, COD_CC, COD_FIL, COD_BAN, AGENCIA,"
                " CONTACORRENTE) VALUES (1, 1, 1, '001', '1234', '5678')"_s);
        // Under 'N' a cheque linked to a receivable cannot be altered; one test switches it to 'S'
        // midway.
        db.exec(u"INSERT INTO TS_PARAMETROS (COD_EMP, HAB_ALTER_STATUS_CHEQ) VALUES (1, 'N')"_s);
        cheque(1, 1, u"0"_s, u"237"_s, u"20"_s, u"11"_s, QDate(2026, 3, 10));
        cheque(1, 2, u"2"_s, u"001"_s, u"30"_s, u"12"_s, QDate(2026, 3, 2));
        // The updates here go by CHEQUE_ID alone. That works for 2 and 4, which exist in one
        // company; id 1 exists in both.
        db.exec(u"UPDATE TS_CHEQUE SET DEP_COD_CC = 1, DEP_DATA = ? WHERE CHEQUE_ID = 2"_s,
                {QDate(2026, 3, 3).startOfDay()});
        cheque(1, 3, u"0"_s, u"001"_s, u"10"_s, u"13"_s, QDate(2026, 3, 1));
        db.exec(u"INSERT INTO TS_CHEQUE_TITULO_CR (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CR, TIPO,"
                " SERIE, PARCELA) VALUES (3, 1, 1, 100, 'DP', '1', 1)"_s);
        cheque(1, 4, u"1"_s, u"001"_s, u"1234"_s, u"14"_s, QDate(2026, 3, 1));
        // cheque() inserts EMITIDO as 'N', so the issued and written-off state has to be set
        // afterwards.
        db.exec(u"UPDATE TS_CHEQUE SET EMITIDO = 'S', DT_BAIXA = ?, USUARIO_BAIXA = 'ANA' WHERE"
                " CHEQUE_ID = 4"_s,
                {kHoje.startOfDay()});
        // Same id, bank, agency and payment date as company 1's cheque 1, so a search or a
        // deletion that forgot the company would touch two rows.
        cheque(2, 1, u"0"_s, u"237"_s, u"20"_s, u"21"_s, QDate(2026, 3, 10));
    }

    // The amount is 10 times the id and the account '777'. Bank, agency and payment date are left
    // to the caller because the expected results turn on them.
    void cheque(int emp, int id, const QString &status, const QString &banco,
                const QString &agencia, const QString &numero, const QDate &pagto)
    {
        db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, COD_BAN, AGENCIA,"
                " CONTA_CORRENTE, NUM_CHEQ, VALOR_CHEQ, DATA_PAGTO, DATA_MOVTO, STATUS, EMITIDO)"
                " VALUES (?, ?, 1, ?, ?, '777', ?, ?, ?, ?, ?, 'N')"_s,
                {id, emp, banco, agencia, numero, 10.0 * id, pagto.startOfDay(),
                 QDate(2026, 3, 1).startOfDay(), status});
    }

    // Counts both companies, so the fixture starts at 4 + 1 = 5.
    int cheques() { return db.scalar(u"SELECT COUNT(*) FROM TS_CHEQUE"_s).toInt(); }
};

// Cheque ids in row order, read from the user data of column 0, so one comparison checks both
// selection and sorting. Each row needs an item in that column; an empty grid gives an empty list.
QList<int> linhas(QTableWidget *t)
{
    QList<int> out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 0)->data(Qt::UserRole).toInt();
    return out;
}

} // namespace

TEST(TfrmPesq_Cheque, SearchesOfTheCompanyOnly)
{
    Janelas f;
    TfrmPesq_Cheque d(f.db);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), u":: Pesquisa Cheque ::"_s);
    // Both dates blank: every cheque of the company, none of the other's.
    d.btnPesqClick();
    // The order follows the payment dates: 3 and 4 on 01/03, 2 on 02/03, 1 on 10/03. The other
    // company's cheque would appear as a second 1.
    EXPECT_EQ(linhas(d.dbgPesqCheque), (QList<int>{3, 4, 2, 1}));
    tarvo::testing::expectFitsClerkScreens(&d, u"frm_pesq_cheque"_s);
    tarvo::testing::salvaFoto(d.grab().toImage(), u"frm_pesq_cheque"_s);
    // A reversed period is refused before any query.
    d.mskDatIni->setText(u"10/03/26"_s);
    d.mskDatFim->setText(u"01/03/26"_s);
    f.caixas.clear();
    d.btnPesqClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"A data inicial é maior que a data final"_s});
    // The refused search leaves the four rows of the previous one in the grid.
    EXPECT_EQ(linhas(d.dbgPesqCheque).size(), 4);
    // Changing the kind of search empties the grid. The test does not clear the reversed dates,
    // and they do not hinder the customer searches that follow.
    d.rdbCliente->click();
    EXPECT_EQ(d.dbgPesqCheque->rowCount(), 0);
    d.edtCli->setText(u"NINGUEM"_s);
    f.caixas.clear();
    d.btnPesqClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Nome do Cliente inválido"_s});
    EXPECT_TRUE(d.edtCli->text().isEmpty());
    // With no row to pick, the double click leaves the id at 0 and the dialog open.
    d.dbgPesqChequeDblClick();
    EXPECT_EQ(d.ChequeIdSelecionado, 0);
    EXPECT_TRUE(d.isVisible());
    // Part of the name in lower case is enough: PADARIA SOL is customer 7, whose title 100 is
    // linked to cheque 3.
    d.edtCli->setText(u"sol"_s);
    d.btnPesqClick();
    EXPECT_EQ(linhas(d.dbgPesqCheque), QList<int>{3});
    d.dbgPesqCheque->setCurrentCell(0, 0);
    d.dbgPesqChequeDblClick();
    EXPECT_EQ(d.ChequeIdSelecionado, 3);
}

// The company's available cheques by agency, in agency order; each pick handed back as a line.
TEST(TfrmConsChq, AvailableChequesHandedBackAsPaymentLines)
{
    Janelas f;
    TfrmConsChq d(f.db);
    // Set by the caller and handed back as codFpg in the payment line.
    d.CodFormaPagamentoCheque = 4;
    QList<LinhaPagamentoCheque> recebidas;
    // Each double click delivers its line through this callback, and the dialog stays usable for
    // the next search.
    d.IncluiLinha = [&](const LinhaPagamentoCheque &l) { recebidas << l; };
    d.show();
    QCoreApplication::processEvents();
    d.btnPesqClick();
    // Cheques 1 and 3 qualify; 2 is deposited, 4 is written off and the fifth belongs to the other
    // company. Agency 10 puts cheque 3 first.
    ASSERT_EQ(d.dbgCons->rowCount(), 2);
    EXPECT_EQ(d.dbgCons->item(0, 1)->text(), u"10"_s);
    tarvo::testing::expectFitsClerkScreens(&d, u"frm_cons_chq"_s);
    tarvo::testing::salvaFoto(d.grab().toImage(), u"frm_cons_chq"_s);
    d.rdgTipoCons[2]->click();
    // The other company also has a free cheque of agency 20, so the single row shows the company
    // condition at work.
    d.edtAgencia->setText(u"20"_s);
    d.btnPesqClick();
    ASSERT_EQ(d.dbgCons->rowCount(), 1);
    d.dbgCons->setCurrentCell(0, 0);
    d.dbgConsDblClick();
    d.rdgTipoCons[1]->click();
    // The bank typed as 1 matches the stored '001'. Of the three cheques on that bank, 2 and 4 are
    // not available, which leaves 3.
    d.edtCodBanco->setText(u"1"_s);
    d.btnPesqClick();
    ASSERT_EQ(d.dbgCons->rowCount(), 1);
    d.dbgCons->setCurrentCell(0, 0);
    d.dbgConsDblClick();
    ASSERT_EQ(recebidas.size(), 2);
    // Good for a later date: that date; already due: today.
    EXPECT_EQ(recebidas[0].dtPagto, QDate(2026, 3, 10));
    EXPECT_EQ(recebidas[0].chequeId, 1);
    EXPECT_EQ(recebidas[0].codFpg, 4);
    EXPECT_EQ(recebidas[1].dtPagto, kHoje);
    // The seed gives no CMC7, so the text is put together from bank, agency, account and number,
    // parted by blanks.
    EXPECT_EQ(recebidas[1].cmc7, u"001 10 777 13"_s);
    d.edtCodBanco->setText(u"999"_s);
    f.caixas.clear();
    d.btnPesqClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Não existe cheque disponível"_s});
}

TEST(TfrmTs_Manutencao_Cheque, NewChequeChecksAndSave)
{
    Janelas f;
    TfrmTs_Manutencao_Cheque w(f.db);
    int digitacoes = 0;
    // Answers for the typing dialog with an empty cheque, as if nothing had been entered; the
    // counter shows that it was asked once.
    w.DigitaCheque = [&] {
        ++digitacoes;
        return ChequeDigitado();
    };
    w.show();
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_ts_manutencao_cheque"_s);
    w.tbnovo->trigger();
    EXPECT_TRUE(w.editando());
    w.dbeValor->setText(u"150,00"_s);
    w.dbeDatPagto->setText(u"20/03/26"_s);
    f.caixas.clear();
    w.tbSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Código do banco deve ser informado."_s});
    EXPECT_EQ(digitacoes, 1);
    // The refused save wrote nothing and the window stays in edit mode, so the same entry can be
    // completed below.
    EXPECT_EQ(f.cheques(), 5);
    EXPECT_TRUE(w.editando());

    // A magnetic line: the bank kept in three digits, the owner asked.
    w.DigitaProprietario = [] { return std::pair{u"JOAO"_s, u"12345678909"_s}; };
    // Read by position: the first three digits, 001, are the bank, and in the group 0180001234 the
    // six digits after 018 are the cheque number, 000123. Setting the text moves no focus, so the
    // exit handler is called by hand.
    w.dbeCmc7->setText(u"<00112345<0180001234>123456789012:"_s);
    w.dbeCmc7Exit();
    EXPECT_EQ(w.Cheque().codBan, u"001"_s);
    EXPECT_EQ(w.Cheque().nomeCheque, u"JOAO"_s);
    // A received cheque is asked about at every save; No keeps the edit.
    f.caixas.clear();
    // The answer is prepared before the trigger, since the question is asked and answered inside
    // that call.
    f.caixas.answerNo();
    w.tbSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"CMC7 não encontrado! Deseja continuar?"_s});
    EXPECT_TRUE(w.editando());
    EXPECT_EQ(f.cheques(), 5);
    f.caixas.clear();
    f.caixas.answerYes();
    w.tbSalvar->trigger();
    EXPECT_FALSE(w.editando());
    EXPECT_EQ(f.cheques(), 6);
    // The bank has to reach the table as '001', with its zeros, not as the number 1.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_BAN FROM TS_CHEQUE WHERE COD_EMP = 1 AND NUM_CHEQ ="
                          " '000123'"_s)
                  .toString(),
              u"001"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_ts_manutencao_cheque"_s);
}

TEST(TfrmTs_Manutencao_Cheque, AlterAndDeleteRefusals)
{
    Janelas f;
    TfrmTs_Manutencao_Cheque w(f.db);
    w.show();
    // Parameter "N" with a receivable link.
    w.AbreCheque(3);
    f.caixas.clear();
    w.AlterarExecute();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Cheque possui título do contas a receber"
                                            " vinculado. Alteração não permitida!"_s});
    EXPECT_FALSE(w.editando());
    w.AbreCheque(2);
    f.caixas.clear();
    // Cheque 2 is deposited, so the deletion is refused outright, with a message and no question.
    w.tbExcluir->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Cheque não disponível, exclusão não permitida"_s});
    EXPECT_EQ(f.cheques(), 5);
    // Written off: not altered, and its issue date read only.
    w.AbreCheque(4);
    EXPECT_FALSE(w.tbAltera->isEnabled());
    ChequeRegistro emitido = w.Cheque();
    EXPECT_TRUE(TfrmConsultaDadosEmissao(emitido).edtDataEmissao->isReadOnly());
    // A copy of the same record without write-off date and user. Nothing else differs, so these
    // decide whether the issue date can be edited.
    ChequeRegistro aberto = emitido;
    aberto.dtBaixa = QDateTime();
    aberto.usuarioBaixa.clear();
    EXPECT_FALSE(TfrmConsultaDadosEmissao(aberto).edtDataEmissao->isReadOnly());
    // From the query: the deposit shown, no editing command.
    w.AbreCheque(2, true);
    EXPECT_EQ(w.edtDepBanco->text(), u"001"_s);
    // The deposit's own date, not the cheque's payment date of 02/03.
    EXPECT_EQ(w.edtDepData->text(), u"03/03/26"_s);
    for (QAction *a : {w.tbnovo, w.tbAltera, w.tbSalvar, w.tbPesquisar})
        EXPECT_FALSE(a->isEnabled());
    // "S": a linked cheque may be altered, its status open and Adicionar closed.
    f.db.exec(u"UPDATE TS_PARAMETROS SET HAB_ALTER_STATUS_CHEQ = 'S'"_s);
    w.AbreCheque(3);
    w.AlterarExecute();
    EXPECT_TRUE(w.editando());
    EXPECT_TRUE(w.dbrdgStatus[0]->isEnabled());
    EXPECT_FALSE(w.btnAdicinar->isEnabled());
    w.CancelarExecute();
    // A free cheque without links is deleted after the question.
    w.AbreCheque(1);
    f.caixas.clear();
    f.caixas.answerYes();
    w.tbExcluir->trigger();
    // 5 - 1 = 4: company 2's cheque with the same id 1 stays.
    EXPECT_EQ(f.cheques(), 4);
}

// A cheque typed in its dialog with a receivable link keyed in the grid: saved together, the
// cheque used; a link to a missing instalment saves nothing.
TEST(TfrmTs_Manutencao_Cheque, TypedChequeWithItsLink)
{
    Janelas f;
    TfrmTs_Manutencao_Cheque w(f.db);
    // The bank is a number here; 1 becomes 001 when the four parts are joined by dots in dbeCmc7.
    w.DigitaCheque = [] {
        ChequeDigitado c;
        c.banco = 1;
        c.agencia = u"1234"_s;
        c.conta = u"5678"_s;
        c.numero = u"901"_s;
        return c;
    };
    w.show();
    w.tbnovo->trigger();
    w.btnCadChqClick();
    EXPECT_EQ(w.dbeCmc7->text(), u"001.1234.5678.901"_s);
    w.dbeValor->setText(u"80,00"_s);
    w.dbeDatPagto->setText(u"20/03/26"_s);
    // Adds a link row and fills it as typing would. The new row has to be the last one; column 3
    // holds the instalment, the one value that varies.
    const auto liga = [&](const QString &parcela) {
        w.btnAdicinarClick();
        const int r = w.wwdbgrdTitRec->rowCount() - 1;
        const QStringList t{u"1"_s, u"DP"_s, u"100"_s, parcela, u"1"_s};
        for (int c = 0; c < t.size(); ++c)
            w.wwdbgrdTitRec->item(r, c)->setText(t[c]);
    };
    liga(u"2"_s);
    f.caixas.clear();
    w.tbSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Titulo inválido"_s});
    EXPECT_EQ(f.cheques(), 5);
    // The rejected row is still in the grid, so correcting its instalment is enough for the second
    // save.
    w.wwdbgrdTitRec->item(0, 3)->setText(u"1"_s);
    f.caixas.clear();
    w.tbSalvar->trigger();
    // No CMC7 question this time, unlike the magnetic line above. If a text does turn up, it is
    // printed with the failure.
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(w.editando());
    // The saved link turns the new cheque to status "1", where the fixture's free cheques have
    // "0".
    EXPECT_EQ(w.Cheque().status, u"1"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TS_CHEQUE_TITULO_CR WHERE CHEQUE_ID = ?"_s,
                          {w.Cheque().chequeId})
                  .toInt(),
              1);
    ASSERT_EQ(w.wwdbgrdTitRec->rowCount(), 1);
    // The test did not fill column 5: the name comes from customer 7, to whom title 100 belongs.
    EXPECT_EQ(w.wwdbgrdTitRec->item(0, 5)->text(), u"PADARIA SOL"_s);
}
