/*
 * These tests open the cheque, return-reason, write-off and daily-balance windows on a seeded test
 * database and drive them through their handlers and actions. Each test builds its own Movimento
 * first, because the windows take its database and the application context it fills. Results are
 * checked in three places: the widgets, the message texts gathered in caixas, and the rows left in
 * the tables. The movement window saves its batch in the cheque's STATUS as soon as a cheque is
 * included, so several tests follow that column from the mark to the final situation.
 */
#include "treasury/ui/frm_alineas.h"
#include "treasury/ui/frm_baixa_emitidos.h"
#include "treasury/ui/frm_ts_saldo_diario.h"
#include "treasury/ui/frm_movimentacao_cheques.h"
#include "treasury/ui/cheques_ui.h"
#include "treasury/ui/painel_caixa_cheques.h"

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
#include "treasury/alineas.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// The fixture's fixed clock stands on this day, so dates proposed by a window can be compared with
// literals. It is one day after the last closing of holder 4, which makes it the first date that
// holder accepts.
const QDate kHoje(2026, 3, 5);

// Company 1 on 05/03/2026, user 7 "ANA" holding the treasury rows; branch 1 "MATRIZ" and 2
// "FILIAL"; the bank holder 4 closed on 04/03/2026 and the box 3 on 28/02/2026, debit event
// "2.01" with its standard history; current account 1; return reasons 1, 11 and 3. Cheques 1–2
// of branch 1 available (10,00 and 20,00), cheque 3 of branch 2 deposited.
struct Movimento {
    // Must stay declared before db, because members are initialised in declaration order and db is
    // bound to the database this object holds.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    // Records the text of each message until clear() is called. Tests compare the complete list,
    // so an unexpected extra message fails them too.
    tarvo::testing::ScriptedMessages caixas;

    Movimento()
    {
        // The context is static and outlives a single test, so what an earlier one left is dropped
        // before this connection, company and user go in.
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
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL')"_s);
        // Gives user 7 the right to include, alter and delete on these four menu items. Item 40 is
        // not among them; the daily balance test adds it for itself.
        for (int item : {3, 4, 5, 9}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Tesouraria', 1, ?, 'Rotina', 'S', 'S', 1)"_s,
                    {item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Tesouraria', 1, ?, 'S', 'S',"
                    " 'S')"_s,
                    {item});
        }
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
                " (1, 1, 3, 'CAIXA'), (1, 1, 4, 'BANCO')"_s);
        db.exec(u"INSERT INTO CX_PORTADOR_USUARIO (COD_EMP, COD_FIL, COD_PORT, COD_USER) VALUES"
                " (1, 1, 3, 7), (1, 1, 4, 7)"_s);
        db.exec(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO, TIPO) VALUES"
                " (1, 1, 1, 'OPERACIONAL', 0)"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
                " DEB_CRED, HISTORICO_PADRAO) VALUES (1, 1, '2.01', 1, 'DEPOSITOS', 'D',"
                " 'DEPOSITO DE CHEQUES')"_s);
        // The parameters follow the order of the rows: holder 4 gets 04/03/2026 and holder 3 gets
        // 28/02/2026. The deposit tests depend on the first of these.
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
                " (1, 1, 4, ?, 0), (1, 1, 3, ?, 0)"_s,
                {QDate(2026, 3, 4).startOfDay(), QDate(2026, 2, 28).startOfDay()});
        db.exec(u"INSERT INTO TS_CONTACORRENTE (COD_EMP, COD_CC, COD_FIL, COD_BAN, AGENCIA,"
                " CONTACORRENTE) VALUES (1, 1, 1, '001', '1234', '5678')"_s);
        // Codes 1 and 11 both hold the digit 1 and code 3 does not, so a search by similarity has
        // something to find and something to leave out.
        for (const Alinea &a : {Alinea{1, u"CHEQUE SEM FUNDOS"_s}, Alinea{11, u"SEM FUNDOS 2"_s},
                                Alinea{3, u"SUSTADO"_s}})
            GravaAlinea(db, a, true);
        // Status "0" is available and "2" is deposited. All three share bank 237 and differ in
        // payment date, which lets a filter on the date single out one of them.
        cheque(1, 1, u"0"_s, 10.0);
        cheque(2, 1, u"0"_s, 20.0);
        cheque(3, 2, u"2"_s, 30.0);
    }

    // Inserts a received cheque (EMITIDO 'N') whose number and payment date come from its id: id 2
    // gives number 102 payable on 02/03/2026. The id is also the day of March, so it has to stay
    // between 1 and 31 for the date to be valid.
    void cheque(int id, int fil, const QString &status, double valor)
    {
        db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, COD_BAN, AGENCIA,"
                " CONTA_CORRENTE, NUM_CHEQ, VALOR_CHEQ, DATA_PAGTO, DATA_MOVTO, STATUS, EMITIDO,"
                " NOME_CHEQUE) VALUES (?, 1, ?, '237', '20', '777', ?, ?, ?, ?, ?, 'N',"
                " 'JOSE DA SILVA')"_s,
                {id, fil, QString::number(100 + id), valor, QDate(2026, 3, id).startOfDay(),
                 QDate(2026, 3, 1).startOfDay(), status});
    }

    // Reads the stored status rather than a grid cell, so a test sees what the window wrote and
    // not just what it shows.
    QString status(int id)
    {
        return db.scalar(u"SELECT STATUS FROM TS_CHEQUE WHERE COD_EMP = 1 AND CHEQUE_ID = ?"_s,
                         {id})
            .toString();
    }

    // Counts the cash entries of all holders. The fixture inserts none, so 0 means that the window
    // under test posted nothing.
    int entradas() { return db.scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s).toInt(); }
};

// Selects by the item's data, not its text. When nothing matches, findData gives -1 and the combo
// is left without a selection instead of failing here. A change of index made by code does not
// emit QComboBox's activated signal, so tests call the window's change handler themselves where
// they need it.
void escolhe(QComboBox *c, const QVariant &dado)
{
    c->setCurrentIndex(c->findData(dado));
}

} // namespace

TEST(TfrmAlineas, DuplicateCodeFixedCodeAndSearch)
{
    Movimento f;
    TfrmAlineas w(f.db);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), u":: Alineas ::"_s);
    EXPECT_TRUE(w.rdbOpc2->isChecked());
    EXPECT_TRUE(w.rdbOpc3->isHidden());
    // The three reasons seeded by the fixture are listed without any search.
    EXPECT_EQ(w.adodtsAlineas.RecordCount(), 3);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_alineas"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_alineas"_s);

    // A new reason with an existing code is refused and nothing is saved.
    w.actNovo->trigger();
    w.dbeCod->setText(u"11"_s);
    w.dbemmoDescricao->setPlainText(u"OUTRA"_s);
    w.actSalvar->trigger();
    // The list must hold this one text and nothing more; the stored description checked next shows
    // that "OUTRA" did not overwrite code 11.
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Há um registro com este mesmo código, por favor,"
                                            " insira um novo código para este registro."_s});
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM TS_ALINEAS WHERE COD_ALINEA = 11"_s).toString(),
              u"SEM FUNDOS 2"_s);
    // The refused record is still being edited: only the code is changed here, and the description
    // typed before the refusal is saved with it.
    w.dbeCod->setText(u"21"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM TS_ALINEAS WHERE COD_ALINEA = 21"_s).toString(),
              u"OUTRA"_s);

    // Altering leaves the code fixed.
    w.actAlterar->trigger();
    EXPECT_FALSE(w.dbeCod->isEnabled());
    // Leaves the edit before the search below moves through the same dataset.
    w.actCancelar->trigger();

    // By code "Por Semelhança": every code holding the digits.
    w.rdbOpc1->setChecked(true);
    w.ckbPorSemelhanca->setChecked(true);
    // Matches 1, 11 and the 21 saved above, while 3 is left out.
    w.edtTxtPesquisa->setText(u"1"_s);
    w.PesquisaAlineas(false);
    QList<int> codigos;
    for (w.adodtsAlineas.First(); !w.adodtsAlineas.Eof(); w.adodtsAlineas.Next())
        codigos << w.adodtsAlineas.FieldByName(u"COD_ALINEA"_s).AsInteger();
    EXPECT_EQ(codigos, (QList<int>{1, 11, 21}));
}

// Include, the selection's totals, the destination rules and the refusals before anything is
// written.
TEST(TfrmMovimentacaoCheques, BatchTotalsAndRefusals)
{
    Movimento f;
    // Holder 5 gets no CX_PORTADOR_USUARIO row for user 7. It is inserted before the window is
    // built, so its absence from the combo comes from the missing link and not from a list loaded
    // too early.
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
              " (1, 1, 5, 'OUTRO')"_s);
    TfrmMovimentacaoCheques w(f.db);
    w.show();
    QCoreApplication::processEvents();
    // Only the holders linked to the user are offered.
    EXPECT_GE(w.painelCaixa->cbbPortador->findData(4), 0);
    EXPECT_EQ(w.painelCaixa->cbbPortador->findData(5), -1);
    EXPECT_EQ(w.windowTitle(), u":: Movimentação de Cheques ::"_s);
    // An empty origin means that none has been chosen yet, which is a state of its own: removal
    // from the batch behaves differently in it.
    EXPECT_FALSE(w.origem());
    EXPECT_TRUE(w.painelCaixa->isHidden());
    w.escolheOrigem(SituacaoCheque::Disponivel);
    ASSERT_EQ(w.wwdbgrdCheqDisp->rowCount(), 2);
    // 10,00 + 20,00 from cheques 1 and 2; cheque 3 is deposited and does not belong to this
    // origin.
    EXPECT_EQ(w.edtTotal->text(), u"30,00"_s);
    w.edtBanco->setText(u"237"_s);
    // This is the payment date of cheque 2. The bank alone would keep both rows, so the date is
    // what reduces the list to one.
    w.mskDtPagto->setText(u"02/03/26"_s);
    w.CarregaChequesOrigem();
    ASSERT_EQ(w.wwdbgrdCheqDisp->rowCount(), 1);
    // The include button works on the current row, so one has to be selected first.
    w.wwdbgrdCheqDisp->setCurrentCell(0, 0);
    w.sbtIncluiClick();
    // The filter is still in force, so the origin is empty and totals zero although cheque 1
    // remains available in the table.
    EXPECT_EQ(w.edtTotal->text(), u"0,00"_s);
    EXPECT_EQ(w.edtQtd->text(), u"0"_s);
    EXPECT_EQ(w.edtTotalDep->text(), u"20,00"_s);
    EXPECT_EQ(w.edtQtdDep->text(), u"1"_s);
    // Including a cheque writes a mark to the table at once, before any change is confirmed: "0"
    // becomes "6" for one that was available. The mark for one that was deposited is "7", so the
    // earlier situation can be recovered from the mark alone.
    EXPECT_EQ(f.status(2), u"6"_s);
    // Column 6 of the batch grid names the situation the cheque came from, not the one it is going
    // to.
    EXPECT_EQ(w.wwdbgrdCheqDep->item(0, 6)->text(), u"DISPONÍVEL"_s);

    // The same item on both sides leaves the destination unchosen.
    w.escolheDestino(SituacaoCheque::Disponivel);
    EXPECT_FALSE(w.destino());
    w.escolheDestino(SituacaoCheque::Devolvido);
    // The destination decides which date can be typed: a return opens the return date and keeps
    // the deposit date closed.
    EXPECT_TRUE(w.mskDataDev->isEnabled());
    EXPECT_FALSE(w.mskDataDeposito->isEnabled());
    w.mskDataDev->setText(u"05/03/26"_s);
    f.caixas.clear();
    // The return date is filled in, so the missing reason is what stops the change. The cheque
    // stays in the batch with its mark.
    w.actDepositarExecute();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Alínea da Devolução não selecionada!"_s});
    EXPECT_EQ(f.status(2), u"6"_s);

    // A deposit dated on the bank's last closing is refused before the question.
    w.escolheDestino(SituacaoCheque::Depositado);
    // Equal to the last closing of holder 4, and the date must be strictly later. The next test
    // uses 05/03/26 and passes.
    w.mskDataDeposito->setText(u"04/03/26"_s);
    escolhe(w.dblckContaCorrenteDep, 1);
    // The cash panel starts hidden, so the integration button is pressed before its holder and
    // account are filled.
    w.btnIntegracaoMCClick();
    escolhe(w.painelCaixa->cbbPortador, 4);
    w.painelCaixa->cbbPortadorChange();
    escolhe(w.painelCaixa->cbbConta, u"2.01"_s);
    w.painelCaixa->cbbContaChange();
    // The history was not typed: it comes from HISTORICO_PADRAO of account "2.01" once the account
    // change is handled.
    EXPECT_EQ(w.painelCaixa->edtHistorico->text(), u"DEPOSITO DE CHEQUES"_s);
    f.caixas.clear();
    w.actDepositarExecute();
    // The refusal is the only text recorded, which shows that the confirmation was never asked.
    EXPECT_EQ(f.caixas.texts(), QStringList{u"A data do movimento deve ser maior que a data do"
                                            " último fechamento!"_s});
    EXPECT_EQ(f.entradas(), 0);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_movimentacao_cheques"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_movimentacao_cheques"_s);

    // Closing while the batch holds a cheque is refused.
    f.caixas.clear();
    // close() returns false when the window rejects the close event. Cheque 2 is still marked "6"
    // from the include above, and that is what holds the window open.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Existem cheques pendentes para alteração de"
                                            " situação. Não é permitido sair sem efetuar ou"
                                            " desfazer as alterações!"_s});
}

// A deposit a day after the closing with the question answered Yes: the entry, the cheques, the
// message; the window resets either way.
TEST(TfrmMovimentacaoCheques, DepositAppliedWithItsEntryAndReset)
{
    Movimento f;
    TfrmMovimentacaoCheques w(f.db);
    w.show();
    QCoreApplication::processEvents();
    w.escolheOrigem(SituacaoCheque::Disponivel);
    // Takes both available cheques into the batch without a selected row, so the batch totals
    // 10,00 + 20,00.
    w.sbtIncluiTodosClick();
    EXPECT_EQ(w.edtTotalDep->text(), u"30,00"_s);
    w.escolheDestino(SituacaoCheque::Depositado);
    w.mskDataDeposito->setText(u"05/03/26"_s);
    escolhe(w.dblckContaCorrenteDep, 1);
    w.btnIntegracaoMCClick();
    escolhe(w.painelCaixa->cbbPortador, 4);
    escolhe(w.painelCaixa->cbbConta, u"2.01"_s);
    // Refusing the question writes nothing and still clears the choices.
    f.caixas.answerNo();
    w.actDepositarExecute();
    EXPECT_EQ(f.entradas(), 0);
    EXPECT_TRUE(DataEmBranco(w.mskDataDeposito));
    EXPECT_EQ(w.painelCaixa->portador(), 0);
    EXPECT_TRUE(w.painelCaixa->isHidden());
    // Refusing clears the date, account and holder but not the batch: the cheques keep their mark
    // and need not be included again.
    EXPECT_EQ(f.status(1), u"6"_s);

    // The deposit date, account and cash panel are filled again after the reset. The destination
    // is not chosen again, and the message below still names Depositado.
    w.mskDataDeposito->setText(u"05/03/26"_s);
    escolhe(w.dblckContaCorrenteDep, 1);
    w.btnIntegracaoMCClick();
    escolhe(w.painelCaixa->cbbPortador, 4);
    escolhe(w.painelCaixa->cbbConta, u"2.01"_s);
    // Drops the question recorded by the refused attempt, so the list compared below belongs to
    // this attempt alone.
    f.caixas.clear();
    f.caixas.answerYes();
    w.actDepositarExecute();
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Deseja realmente alterar 2 cheques de Disponível para Depositado?"_s,
                           u"2 cheques foram alterados de Disponível para Depositado!"_s}));
    // The mark "6" is replaced by the final "2" only when the change is confirmed.
    EXPECT_EQ(f.status(1), u"2"_s);
    EXPECT_EQ(f.status(2), u"2"_s);
    // The whole batch gives a single entry: 10,00 + 20,00 = 30,00 on holder 4, dated with the
    // deposit date. The write-off window differs here and posts one entry for each cheque.
    QSqlQuery q = f.db.exec(u"SELECT COD_PORT, VR_MOVIM, DEB_CRED, TIPO_INTEGRACAO, DATA FROM"
                            " CX_MOVIMENTO"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 30.0);
    EXPECT_EQ(q.value(3).toInt(), 2);
    EXPECT_EQ(q.value(4).toDateTime().date(), kHoje);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(w.wwdbgrdCheqDep->rowCount(), 0);
    // The batch is empty now, so the same close that is refused with a pending cheque goes
    // through.
    EXPECT_TRUE(w.close());
}

// Remove with no origin chosen puts each cheque back where its mark says.
TEST(TfrmMovimentacaoCheques, RemoveWithNoOriginRestoresFromTheMark)
{
    Movimento f;
    // Puts cheque 3 in the state of one taken from deposited and left in the batch. The window
    // must pick it up when it opens, with no origin chosen.
    f.db.exec(u"UPDATE TS_CHEQUE SET STATUS = '7' WHERE CHEQUE_ID = 3"_s);
    TfrmMovimentacaoCheques w(f.db);
    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.wwdbgrdCheqDep->rowCount(), 1);
    EXPECT_EQ(w.wwdbgrdCheqDep->item(0, 6)->text(), u"DEPOSITADO"_s);
    w.SbtExcluiTodosClick();
    // "7" leads back to "2", and no question is asked because no chosen origin contradicts the
    // mark.
    EXPECT_EQ(f.status(3), u"2"_s);
    EXPECT_TRUE(f.caixas.empty());
    // With an origin chosen that differs from the mark, the question first.
    f.db.exec(u"UPDATE TS_CHEQUE SET STATUS = '7' WHERE CHEQUE_ID = 3"_s);
    w.escolheOrigem(SituacaoCheque::Disponivel);
    w.escolheDestino(SituacaoCheque::Depositado);
    w.wwdbgrdCheqDep->setCurrentCell(0, 0);
    f.caixas.answerNo();
    w.sbtExcluiClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"O cheque anteriormente estava selecionado como"
                                            " DEPOSITADO está sendo retornado para Disponível."
                                            " Deseja continuar?"_s});
    // Answering No leaves the cheque in the batch with its mark untouched.
    EXPECT_EQ(f.status(3), u"7"_s);
    f.caixas.answerYes();
    w.sbtExcluiClick();
    // After Yes the chosen origin wins over the mark: the cheque goes to "0", available, and not
    // back to the "2" that "7" stands for.
    EXPECT_EQ(f.status(3), u"0"_s);
}

// An account without open issued cheques leaves Baixar off; two of three dated with a holder:
// two entries, the dates saved, the window back to no account.
TEST(TfrmBaixaEmitidos, DatedChequesWrittenOffWithTheirEntries)
{
    Movimento f;
    f.db.exec(u"INSERT INTO TS_CONTACORRENTE (COD_EMP, COD_CC, COD_FIL, COD_BAN, AGENCIA,"
              " CONTACORRENTE) VALUES (1, 2, 1, '341', '0001', '999')"_s);
    // The insert gives no current account code; what ties these cheques to account 2 is the same
    // bank, agency and account number. Id 20 gets number 920 and value 20,00, so number and amount
    // both tell which cheque was written off.
    for (int id : {20, 21, 22})
        f.db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, COD_BAN, AGENCIA,"
                  " CONTA_CORRENTE, NUM_CHEQ, VALOR_CHEQ, DATA_PAGTO, STATUS, EMITIDO) VALUES"
                  " (?, 1, 1, '341', '0001', '999', ?, ?, ?, '1', 'S')"_s,
                  {id, QString::number(900 + id), id * 1.0, QDate(2026, 3, 1).startOfDay()});
    TfrmBaixaEmitidos w(f.db);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), u":: Baixa Emitidos ::"_s);
    EXPECT_FALSE(w.btnBaixar->isEnabled());
    ASSERT_EQ(w.cbbContCorrente->count(), 2);
    // Account 1 has no issued cheques, so choosing it gives an empty grid and the button stays
    // off, just as with no account chosen.
    escolhe(w.cbbContCorrente, 1);
    w.cbbContCorrenteChange();
    EXPECT_EQ(w.dbgCheqesAbe->rowCount(), 0);
    EXPECT_FALSE(w.btnBaixar->isEnabled());
    escolhe(w.cbbContCorrente, 2);
    w.cbbContCorrenteChange();
    ASSERT_EQ(w.dbgCheqesAbe->rowCount(), 3);
    EXPECT_TRUE(w.btnBaixar->isEnabled());
    // dataBaixa takes a grid row. Rows 0 and 2, cheques 20 and 22, get a date and row 1 is left
    // blank, which is how a cheque is kept out of the write-off. The second date is a day after
    // the fixed clock and is accepted.
    w.dataBaixa(0)->setText(u"05/03/26"_s);
    w.dataBaixa(2)->setText(u"06/03/26"_s);
    w.btnIntegracaoBEClick();
    escolhe(w.painelCaixa->cbbPortador, 4);
    escolhe(w.painelCaixa->cbbConta, u"2.01"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_baixa_emitidos"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_baixa_emitidos"_s);
    w.btnBaixarClick();
    // Success raises no message here; if one appears, its text is printed with the failure.
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u"; "_s).toStdString();
    // One entry for each dated cheque, with the cheque's own value and date. Ordering by date puts
    // the 20,00 of 05/03 before the 22,00 of 06/03.
    QSqlQuery q = f.db.exec(u"SELECT VR_MOVIM, DATA, TIPO_INTEGRACAO FROM CX_MOVIMENTO ORDER BY"
                            " DATA"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 20.0);
    EXPECT_EQ(q.value(1).toDateTime().date(), QDate(2026, 3, 5));
    EXPECT_EQ(q.value(2).toInt(), 3);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 22.0);
    EXPECT_FALSE(q.next());
    // Index -1 is a combo without a selection, so the account must be chosen again to see what is
    // left open.
    EXPECT_EQ(w.cbbContCorrente->currentIndex(), -1);
    EXPECT_FALSE(w.btnBaixar->isEnabled());
    escolhe(w.cbbContCorrente, 2);
    w.cbbContCorrenteChange();
    ASSERT_EQ(w.dbgCheqesAbe->rowCount(), 1);
    // The undated cheque is the one still open: 900 + 21 = 921.
    EXPECT_EQ(w.dbgCheqesAbe->item(0, 0)->text(), u"921"_s);
}

// Salvar with the balance blank, a second balance of the day refused, a search result of the
// second branch choosing it with only its account; the search's own messages.
TEST(TfrmTs_SaldoDiario, BalancesOfTheDayAndTheSearch)
{
    Movimento f;
    f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
              " PRODUTO) VALUES ('Tesouraria', 1, 40, 'Saldo Diário CC', 'S', 'S', 1)"_s);
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
              " ALTERAR, EXCLUIR) VALUES (1, 7, 'Tesouraria', 1, 40, 'S', 'S', 'S')"_s);
    // Branch 2 gets two accounts but only account 2 has a balance, so the account offered after
    // the search can be told from the branch's full list.
    f.db.exec(u"INSERT INTO TS_CONTACORRENTE (COD_EMP, COD_CC, COD_FIL, COD_BAN, AGENCIA,"
              " CONTACORRENTE) VALUES (1, 2, 2, '341', '0001', '999'), (1, 3, 2, '237', '9',"
              " '1')"_s);
    // Dated 02/03/2026, outside the January period searched first and inside the one that runs to
    // 31/03.
    GravaSaldoBancario(f.db, {1, 2, 2, QDate(2026, 3, 2), 1500.0});
    TfrmTs_SaldoDiario w(f.db);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), u":: Saldo Diário ::"_s);
    EXPECT_EQ(w.cbbContaCorrente->currentText(), u"001-001 1234 5678"_s);
    w.actNovo->trigger();
    // A new balance is proposed with the date of the fixed clock.
    EXPECT_EQ(w.dbeDatSaldo->text(), u"05/03/26"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o saldo do dia"_s});
    // The refused record is still open, so filling in the balance and saving again is enough.
    w.dbeSaldoDisp->setText(u"250,75"_s);
    w.actSalvar->trigger();
    // value(0) gives an empty record when the list has no rows and value_or turns a missing
    // balance into 0, so a failed save shows up as a wrong number and not as a crash.
    EXPECT_DOUBLE_EQ(SaldosDaConta(f.db, 1, 1, 1).value(0).sldDispon.value_or(0), 250.75);
    EXPECT_EQ(w.dbeSaldoDisp->text(), u"250,75"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_ts_saldo_diario"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_ts_saldo_diario"_s);
    // A second balance of the account on the same day.
    f.caixas.clear();
    w.actNovo->trigger();
    w.dbeSaldoDisp->setText(u"1,00"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Já existe saldo cadastrado para esta conta corrente nesta data."_s});
    EXPECT_EQ(SaldosDaConta(f.db, 1, 1, 1).size(), 1);
    // Abandons the refused second balance before the window is used to show a search result.
    w.actCancelar->trigger();

    // The search over a period without balances, then one of branch 2.
    TfrmPesqSaldoDiario d(f.db);
    f.caixas.clear();
    // With both dates blank the initial date is the first one asked for, and no search is made.
    d.btnPesqClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe a data inicial"_s});
    d.mskDatIni->setText(u"01/01/26"_s);
    d.mskDatFim->setText(u"31/01/26"_s);
    f.caixas.clear();
    d.btnPesqClick();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Não há saldo cadastrado neste intervalo de datas"_s});
    EXPECT_FALSE(d.escolhido());
    escolhe(d.cbbFilial, 2);
    d.mskDatFim->setText(u"31/03/26"_s);
    d.btnPesqClick();
    ASSERT_TRUE(d.escolhido());
    tarvo::testing::expectFitsClerkScreens(&d, u"frm_pesq_saldo_diario"_s);
    // Takes the place of opening the dialog: the main window calls this function and gets the
    // balance already chosen. It refers to d, so d has to be alive whenever the search action
    // runs.
    w.PesquisaSaldo = [&] { return d.escolhido(); };
    w.actPesquisar->trigger();
    EXPECT_EQ(w.cbbFilial->currentData().toInt(), 2);
    // Branch 2 has accounts 2 and 3, so a count of one shows that the list was narrowed to the
    // account of the balance found.
    EXPECT_EQ(w.cbbContaCorrente->count(), 1);
    EXPECT_EQ(w.dbeSaldoDisp->text(), u"1500,00"_s);
    EXPECT_FALSE(w.btnCancelarConsulta->isHidden());
    // While a search result is shown no new balance can be started; cancelling the consultation
    // returns to branch 1 and hides its own button.
    EXPECT_FALSE(w.actNovo->isEnabled());
    w.btnCancelarConsulta->click();
    EXPECT_EQ(w.cbbFilial->currentData().toInt(), 1);
    EXPECT_TRUE(w.btnCancelarConsulta->isHidden());
}
