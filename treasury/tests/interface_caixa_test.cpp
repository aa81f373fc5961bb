/*
 * Runs the cash interface against a fresh test database for each test: settlements of receivables
 * and payables are listed, ticked and posted as rows of CX_MOVIMENTO. The Interface fixture seeds
 * the master data and the logged-in user. Its helpers insert settlements, and the tests pass the
 * listed rows on to IntegraLancamentosCaixa. The INT_CX column of the settlement ties the steps
 * together: it is empty while a settlement is open, and posting sets it to "1", which takes the
 * row out of the next open listing. Refusals come back as text in the result, while a missing
 * right throws.
 */
#include "treasury/interface_caixa.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "treasury/tdm_caixa_e_bancos.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 1: holder 3 with its account "1.01" (a debit), the receivables and payables
// parameters, user 7 "ANA" allowed to post, and settlements of May 2024.
struct Interface {
    // Must stay declared before db, because members are initialised in declaration order and db is
    // bound to the database that t owns.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    receivables::registerReceivablesSchema, payables::registerPayablesSchema,
                    registerTreasurySchema, registerInterfaceCaixaSchema}};
    db::Database &db = t.db();

    Interface()
    {
        // The application context is static and shared by the tests in the process, so it is
        // cleared before this fixture's connection, company and user go in.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES (?, ?, ?, 'Interface CP/CR', 'S', 'S', 1)"_s,
                {app::sistemaPrincipal(), kMenuInterfaceCaixa, kItemInterfaceCaixa});
        // The row has to carry the same system, menu and item as the TMENU row above. Only INCLUIR
        // is 'S', so posting is shown to work without the rights to change or delete.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, ?, ?, ?, 'S', 'N', 'N')"_s,
                {app::sistemaPrincipal(), kMenuInterfaceCaixa, kItemInterfaceCaixa});
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES (1, 1, 'DINHEIRO')"_s);
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
                " (1, 1, 3, 'CAIXA')"_s);
        // DEB_CRED decides the side of the posted movement: a receipt on 1.01 is written as 'D', a
        // payment on 2.01 as 'C'.
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, DESCRICAO, DEB_CRED,"
                " HISTORICO_PADRAO) VALUES (1, 1, '1.01', 'RECEBIMENTOS', 'D', 'RECEB. TITULOS'),"
                " (1, 1, '2.01', 'PAGAMENTOS', 'C', 'PAGTO. TITULOS')"_s);
        db.exec(u"INSERT INTO CX_PARAMETROS (COD_EMP, COD_FIL, COD_CTA_LIQREC, COD_CTA_LIQPAG)"
                " VALUES (1, 1, '1.01', '2.01')"_s);
        // Gives holder 3 to a settlement by document type and payment form. The types match the
        // helpers below: recebimento inserts 'NF' titles and pagamento 'DP' titles, both with
        // payment form 1.
        db.exec(u"INSERT INTO CX_PARAMLANCTO (COD_EMP, COD_PARAM, COD_FIL, TIPO_DOCTO, COD_FPG,"
                " COD_PORT) VALUES (1, 1, 1, 'NF', 1, 3), (1, 2, 1, 'DP', 1, 3)"_s);
    }
    // The destructor body runs before the members are destroyed, so the context lets go of the
    // connection while t still owns it.
    ~Interface() { db::TRyApplicationContext::ResetForTesting(); }

    // Inserts the instalment and its payment, joined by LOTE. The branch is stored on the
    // instalment alone, so a listing by branch has to go through that join. The title number is
    // ten times the lot, which keeps titles distinct between lots. A null intCx leaves the receipt
    // open.
    void recebimento(int lote, double valor, const QVariant &intCx, int filial = 1,
                     const QDate &data = QDate(2024, 5, 10))
    {
        db.exec(u"INSERT INTO CR_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
                " PARCELA, LOTE) VALUES (1, ?, ?, 'NF', '1', 1, ?)"_s,
                {filial, lote * 10, lote});
        db.exec(u"INSERT INTO CR_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                " DATA_PAGTO, DATA_MOVTO, USUARIO, INT_CX) VALUES (1, ?, 1, 1, ?, ?, ?, 'JOAO',"
                " ?)"_s,
                {lote, valor, data, data, intCx});
    }
    // INT_CX is left out of the insert, so the payment starts open. Its date, 11 May, falls inside
    // the period used by lista.
    void pagamento(int lote, double valor)
    {
        db.exec(u"INSERT INTO CP_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, PARCELA,"
                " COD_FORN, LOTE) VALUES (1, 1, ?, 'DP', 1, 5, ?)"_s,
                {lote * 10, lote});
        db.exec(u"INSERT INTO CP_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                " DATA_MOVTO, USUARIO) VALUES (1, ?, 1, 1, ?, ?, 'JOAO')"_s,
                {lote, valor, QDate(2024, 5, 11)});
    }
    QList<LancamentoInterfaceCaixa> lista(OrigemInterfaceCaixa origem, bool somenteNao = true)
    {
        return ListaInterfaceCaixa(db, {1, 1, QDate(2024, 5, 1), QDate(2024, 5, 31), somenteNao},
                                   origem);
    }
    int movimentos() { return db.scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s).toInt(); }
};

// Works on its own copy, so the list passed in keeps its ticks. Every row is ticked, whether or
// not it is already integrated.
QList<LancamentoInterfaceCaixa> marcados(QList<LancamentoInterfaceCaixa> l)
{
    for (LancamentoInterfaceCaixa &x : l)
        x.marcado = true;
    return l;
}

} // namespace

TEST(InterfaceCaixa, ListsTheSettlementsOfThePeriodAndBranchWithTheirHolderAndAccount)
{
    Interface i;
    i.recebimento(1, 100, QVariant());
    i.recebimento(2, 50, u"1"_s);
    i.recebimento(3, 20, u"S"_s); // its settlement already wrote the movement
    i.recebimento(4, 7, QVariant(), 2);
    i.recebimento(5, 9, QVariant(), 1, QDate(2024, 6, 1));

    // Only lot 1 is left: lots 2 and 3 carry a mark, lot 4 belongs to branch 2, and lot 5 is dated
    // one day after the period ends.
    const QList<LancamentoInterfaceCaixa> abertos = i.lista(OrigemInterfaceCaixa::Receber);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos[0].lote, 1);
    EXPECT_EQ(abertos[0].tipo, u"NF"_s);
    EXPECT_EQ(abertos[0].formaPagto, u"DINHEIRO"_s);
    EXPECT_EQ(abertos[0].usuario, u"JOAO"_s);
    EXPECT_EQ(abertos[0].codPort.toInt(), 3);
    EXPECT_EQ(abertos[0].codCta, u"1.01"_s);
    EXPECT_TRUE(abertos[0].completo());
    EXPECT_FALSE(abertos[0].marcado);

    // With the open-only filter off, lots 2 and 3 come back too, so both "1" and "S" count as
    // integrated. Branch and period still apply, and the total is 100 + 50 + 20 = 170.
    QList<LancamentoInterfaceCaixa> todos = i.lista(OrigemInterfaceCaixa::Receber, false);
    ASSERT_EQ(todos.size(), 3);
    EXPECT_FALSE(todos[0].integrado);
    EXPECT_TRUE(todos[1].integrado && todos[1].marcado);
    EXPECT_TRUE(todos[2].integrado);
    TotaisInterfaceCaixa t = SomaTotais(todos);
    EXPECT_DOUBLE_EQ(t.geral, 170);
    // Lot 2 is ticked but already integrated, so its 50 is not part of the selected sum. Ticking
    // the open lot 1 then brings the sum to 100.
    EXPECT_DOUBLE_EQ(t.selecionado, 0);
    todos[0].marcado = true;
    t = SomaTotais(todos);
    EXPECT_DOUBLE_EQ(t.selecionado, 100);
    EXPECT_EQ(RecusaDesmarcarInterfaceCaixa(todos[1]),
              u"Este item já foi integrado e não pode ser removido!"_s);
    // An empty text means the row may be unticked.
    EXPECT_EQ(RecusaDesmarcarInterfaceCaixa(todos[0]), QString());

    EXPECT_EQ(ValidaPeriodoInterfaceCaixa(QDate(2024, 5, 2), QDate(2024, 5, 1)),
              u"Data inicial maior que a data final!"_s);
    // A period of a single day is valid; only a start after the end is refused.
    EXPECT_EQ(ValidaPeriodoInterfaceCaixa(QDate(2024, 5, 1), QDate(2024, 5, 1)), QString());
}

// A receipt and a payment ticked together are posted by one run, each once, dated by the
// server, and are not listed again.
TEST(InterfaceCaixa, PostsEachTickedSettlementOnceWithItsMark)
{
    Interface i;
    i.recebimento(1, 100.5, QVariant());
    i.pagamento(7, 30);
    // The clock is set to an afternoon hour so that the check on DT_HORA_CAD can show that the
    // time of day is dropped.
    i.db.setFixedClock(QDateTime(QDate(2024, 5, 20), QTime(15, 45)));
    QList<LancamentoInterfaceCaixa> receber = marcados(i.lista(OrigemInterfaceCaixa::Receber));
    receber[0].historico = u"RECEB. TITULOS"_s;
    const QList<LancamentoInterfaceCaixa> pagar = marcados(i.lista(OrigemInterfaceCaixa::Pagar));
    ASSERT_EQ(pagar.size(), 1);
    EXPECT_EQ(pagar[0].codCta, u"2.01"_s);

    const ResultadoIntegracaoCaixa r = IntegraLancamentosCaixa(i.db, receber, pagar);
    EXPECT_EQ(r.recusa, QString());
    EXPECT_EQ(r.integrados, 2);
    QSqlQuery q = i.db.exec(u"SELECT COD_FIL, COD_PORT, COD_CTA, DATA, VR_MOVIM, DEB_CRED,"
                            " TIPO_MOVTO, USUARIO_CAD, DT_HORA_CAD, HISTORICO FROM CX_MOVIMENTO"
                            " ORDER BY SEQ"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toString().trimmed(), u"1.01"_s);
    // The movement keeps the settlement's own date, 10 May, while DT_HORA_CAD takes the day of the
    // fixed clock, 20 May. Likewise USUARIO_CAD is the logged-in ANA, not the JOAO stored on the
    // settlement.
    EXPECT_EQ(db::toDate(q.value(3)), QDate(2024, 5, 10));
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 100.5);
    EXPECT_EQ(q.value(5).toString().trimmed(), u"D"_s);
    EXPECT_EQ(q.value(6).toString().trimmed(), u"A"_s);
    EXPECT_EQ(q.value(7).toString().trimmed(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(q.value(8)), QDateTime(QDate(2024, 5, 20), QTime(0, 0)));
    EXPECT_EQ(q.value(9).toString(), u"RECEB. TITULOS"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(5).toString().trimmed(), u"C"_s);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(i.db.scalar(u"SELECT INT_CX FROM CR_RECEBIMENTO_PAGTO"_s).toString(), u"1"_s);
    EXPECT_EQ(i.db.scalar(u"SELECT INT_CX FROM CP_RECEBIMENTO_PAGTO"_s).toString(), u"1"_s);
    EXPECT_TRUE(i.lista(OrigemInterfaceCaixa::Receber).isEmpty());
    EXPECT_TRUE(i.lista(OrigemInterfaceCaixa::Pagar).isEmpty());

    // The same ticked rows posted again write nothing.
    const ResultadoIntegracaoCaixa outra = IntegraLancamentosCaixa(i.db, receber, pagar);
    // Both lists were read before the first run and still describe open rows, so the second run
    // can only find out from the stored marks that they are done. They are counted in jaIntegrados
    // instead of being refused.
    EXPECT_EQ(outra.integrados, 0);
    EXPECT_EQ(outra.jaIntegrados, 2);
    EXPECT_EQ(i.movimentos(), 2);
}

TEST(InterfaceCaixa, ARowOnTheLastClosingDayBlocksTheWholePosting)
{
    Interface i;
    i.recebimento(1, 100, QVariant(), 1, QDate(2024, 5, 9));
    i.recebimento(2, 40, QVariant(), 1, QDate(2024, 5, 10));
    // The closing of holder 3 covers both receipts: 9 May lies before it and 10 May is equal to
    // it, which is refused as well.
    i.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
              " (1, 1, 3, ?, 0)"_s,
              {QDate(2024, 5, 10)});
    const ResultadoIntegracaoCaixa r =
        IntegraLancamentosCaixa(i.db, marcados(i.lista(OrigemInterfaceCaixa::Receber)), {});
    EXPECT_EQ(r.recusa, u"A data do movimento não pode ser inferior ou igual à data do último "
                        "fechamento (10/05/2024)"_s);
    EXPECT_EQ(r.integrados, 0);
    EXPECT_EQ(i.movimentos(), 0);
    // MAX skips nulls, so a null result proves that no receipt at all was marked.
    EXPECT_TRUE(i.db.scalar(u"SELECT MAX(INT_CX) FROM CR_RECEBIMENTO_PAGTO"_s).isNull());
}

TEST(InterfaceCaixa, TheCompletingDialogChecksHolderAndAccountTogether)
{
    Interface i;
    i.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
              " (1, 2, 9, 'BANCO')"_s);
    // Holder 3 with 1.01 is the one valid pair. The others fail in turn on an unknown account, on
    // a holder that exists only in branch 2, and on a holder that exists nowhere.
    const struct {
        int port;
        const char *conta;
        bool existe;
    } casos[] = {{3, "1.01", true}, {3, "9.99", false}, {9, "1.01", false}, {4, "1.01", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(PortadorContaExistem(i.db, 1, c.port, QString::fromLatin1(c.conta)), c.existe);
    }
    EXPECT_EQ(HistoricoPadraoConta(i.db, 1, u"2.01"_s), u"PAGTO. TITULOS"_s);
}

TEST(InterfaceCaixa, TheRightIsCheckedAgain)
{
    Interface i;
    i.recebimento(1, 100, QVariant());
    // The right is withdrawn after the user has been put in the context, so posting has to notice
    // the changed table row.
    i.db.exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N'"_s);
    EXPECT_THROW(
        IntegraLancamentosCaixa(i.db, marcados(i.lista(OrigemInterfaceCaixa::Receber)), {}),
        Error);
    EXPECT_EQ(i.movimentos(), 0);
}

// Two workstations posting one settlement at the same time write one movement.
TEST(InterfaceCaixa, TwoWorkstationsPostingOneSettlementWriteOneMovement)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row lock is PostgreSQL's";
    Interface i;
    i.recebimento(1, 100, QVariant());
    // Listed once before the race, so both workstations start from the same row shown as open.
    const QList<LancamentoInterfaceCaixa> receber =
        marcados(i.lista(OrigemInterfaceCaixa::Receber));
    int integrados[2] = {0, 0};
    tarvo::testing::onTwoWorkstations(i.t, u"interface"_s, [&](int w, db::Database &db) {
        // Each workstation writes to its own slot, so the counters need no lock. Either one may
        // win, which is why only the sum is checked.
        integrados[w] = IntegraLancamentosCaixa(db, receber, {}).integrados;
    });
    EXPECT_EQ(integrados[0] + integrados[1], 1);
    EXPECT_EQ(i.movimentos(), 1);
}

// Each branch's payments take the liquidation events of that branch's parameters.
TEST(InterfaceCaixa, EventsComeFromTheBranchParameters)
{
    Interface i;
    // Branch 2 gets accounts that differ from those of branch 1. They have no row in CX_CONTAS,
    // and the listing still returns the code from the parameters.
    i.db.exec(u"INSERT INTO CX_PARAMETROS (COD_EMP, COD_FIL, COD_CTA_LIQREC, COD_CTA_LIQPAG)"
              " VALUES (1, 2, '9.01', '9.02')"_s);
    i.recebimento(1, 100, QVariant());
    i.recebimento(2, 7, QVariant(), 2);
    const auto daFilial = [&](int filial) {
        return ListaInterfaceCaixa(i.db, {1, filial, QDate(2024, 5, 1), QDate(2024, 5, 31), true},
                                   OrigemInterfaceCaixa::Receber);
    };
    const QList<LancamentoInterfaceCaixa> matriz = daFilial(1);
    ASSERT_EQ(matriz.size(), 1);
    EXPECT_EQ(matriz[0].codCta, u"1.01"_s);
    const QList<LancamentoInterfaceCaixa> loja = daFilial(2);
    ASSERT_EQ(loja.size(), 1);
    EXPECT_EQ(loja[0].codCta, u"9.01"_s);
}
