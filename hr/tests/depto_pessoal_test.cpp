/*
 * Runs the personnel-department functions against the database that RhFixture seeds, covering
 * employees, expense types, sheet entries, the period search and the customer's orders. The save
 * functions write the number they assign back into the record passed in, so a test reads codigo or
 * seq after saving, and a second save of that record is an edit. Refusals are compared with the
 * exact message text, so a changed accent or line break fails here. Tests of the sheet call
 * colaborador() first, because the entries made by lancamento() refer to the employee and expense
 * type it saves.
 */
#include "hr/depto_pessoal.h"
#include "hr/tdm_rh.h"
#include "hr/tests/rh_fixture.h"

#include "framework/testing/two_workstations.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::hr;
using namespace tarvo::hr::testing;
using namespace Qt::StringLiterals;

namespace {

// RhFixture is the first base, so the database and the users exist before this constructor inserts
// the customers. JOAO belongs to company 1 and MARIA to company 2, which lets the tests show that
// the lookup by name stays within one company.
struct Fixture : RhFixture, ::testing::Test {
    Fixture()
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 40, 'JOAO'),"
                " (2, 41, 'MARIA')"_s);
    }
    // The record is not saved yet, so it has no code. The date is day first: 01/02/24 is 1
    // February 2024.
    ColaboradorDP joao()
    {
        ColaboradorDP c;
        c.nome = u"JOAO"_s;
        c.salarioAtual = 1800;
        c.admissao = u"01/02/24"_s;
        return c;
    }
    // Saves an employee linked to customer 40 and one expense type, both in company 1, and returns
    // the employee's code. It checks with EXPECT because gtest's ASSERT macros return without a
    // value and cannot be used in a function returning int.
    int colaborador()
    {
        ColaboradorDP c = joao();
        c.codCli = ClienteDoColaborador(db, 1, c.nome);
        EXPECT_TRUE(GravaColaboradorDP(db, c, ana).aceita());
        // Must be the first type saved, since lancamento() always refers to type 1. This t hides
        // the fixture's t, the test database.
        TipoDespesa t{0, u"VALE"_s};
        EXPECT_TRUE(GravaTipoDespesa(db, t, ana).aceita());
        return c.codigo;
    }
    // Returns a complete but unsaved entry in branch 1, so a test can spoil a single field and
    // know which check answers.
    LancamentoFicha lancamento(int col, const QString &data, int status)
    {
        LancamentoFicha l;
        l.filial = 1;
        l.colaborador = col;
        l.tipo = 1;
        l.data = data;
        l.valor = 50;
        l.status = status;
        return l;
    }
};

} // namespace

TEST_F(Fixture, EmployeeChecksAndCustomerLink)
{
    ColaboradorDP c = joao();
    // A date mask left blank still holds its slashes; that text has to count as no date.
    c.admissao = u"  /  /  "_s;
    EXPECT_EQ(GravaColaboradorDP(db, c, ana).mensagem, u"Informe a Data de Admissão"_s);
    EXPECT_EQ(ClienteDoColaborador(db, 1, u"JOAO"_s), 40);
    // MARIA exists, but only in company 2.
    EXPECT_EQ(ClienteDoColaborador(db, 1, u"MARIA"_s), std::nullopt);
    c = joao();
    ASSERT_TRUE(GravaColaboradorDP(db, c, ana).aceita());
    EXPECT_EQ(c.codigo, 1);
    QSqlQuery q = db.exec(u"SELECT COD_FIL, DT_ADIMISSAO, USUARIO FROM DP_COLABORADOR"_s);
    ASSERT_TRUE(q.next());
    // The nickname ANA is what lands in USUARIO, not the full name ANA MARIA, and 01/02/24 is
    // stored as 1 February.
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toDate(), QDate(2024, 2, 1));
    EXPECT_EQ(q.value(2).toString(), u"ANA"_s);
}

TEST_F(Fixture, AnotherCompanysRowsAreNeitherListedNorEditable)
{
    ColaboradorDP c = joao();
    ASSERT_TRUE(GravaColaboradorDP(db, c, anaOutra).aceita());
    EXPECT_EQ(ListaColaboradoresDP(db, 1).size(), 0);
    // The first save left the code in c, so this one is an edit, tried from company 1 on a row of
    // company 2.
    EXPECT_EQ(GravaColaboradorDP(db, c, ana).mensagem, MensagemEmpresaColaborador());
    EXPECT_EQ(ExcluiColaboradorDP(db, c.codigo, ana).mensagem, MensagemEmpresaColaborador());
    TipoDespesa t{0, u"VALE"_s};
    ASSERT_TRUE(GravaTipoDespesa(db, t, anaOutra).aceita());
    EXPECT_EQ(ExcluiTipoDespesa(db, t.codigo, ana).mensagem, MensagemEmpresaDespesa());
}

TEST_F(Fixture, SheetEntriesGetConsecutiveNumbersAtThePost)
{
    const int col = colaborador();
    for (int i = 0; i < 3; ++i) {
        LancamentoFicha l = lancamento(col, u"10/01/24"_s, 1);
        ASSERT_TRUE(GravaLancamento(db, l, ana).aceita());
        // The number is given at the save and returned in l: 1, 2 and 3 for the three entries.
        EXPECT_EQ(l.seq, i + 1);
    }
}

TEST_F(Fixture, EmployeeOfAnotherBranchIsInvalid)
{
    const int col = colaborador();
    // The employee was saved in branch 1; the same code asked for in branch 2 must not be found.
    EXPECT_FALSE(ColaboradorDaFilial(db, 1, 2, col));
    LancamentoFicha l = lancamento(col, u"10/01/24"_s, 1);
    l.filial = 2;
    EXPECT_EQ(GravaLancamento(db, l, ana).mensagem,
              u"Código do colaborador inválido.\rPode ser que não esteja cadastrado nesta Filial ou"
              " click no botão pesquisar"_s);
}

TEST_F(Fixture, EntryChecksAndDeletingNothing)
{
    const int col = colaborador();
    struct Caso {
        LancamentoFicha l;
        QString mensagem;
    };
    LancamentoFicha semTipo = lancamento(col, u"10/01/24"_s, 1);
    semTipo.tipo = 0;
    LancamentoFicha semValor = lancamento(col, u"10/01/24"_s, 1);
    // The value is optional, so a missing value is distinct from a value of zero.
    semValor.valor.reset();
    // There is no 32 January, so that text is refused like a missing date. Status -1 stands for
    // none given; 0 is a valid status, used by other tests here.
    const Caso casos[] = {{semTipo, u"Informe o Tipo"_s},
                          {lancamento(col, u"32/01/24"_s, 1), u"Informe a Data do lançamento"_s},
                          {semValor, u"Informe o Valor"_s},
                          {lancamento(col, u"10/01/24"_s, -1), u"Informe o Status"_s}};
    // Each case is copied because the save writes to the entry it gets, and the array is const.
    for (Caso c : casos)
        EXPECT_EQ(GravaLancamento(db, c.l, ana).mensagem, c.mensagem);
    EXPECT_EQ(ExcluiLancamento(db, 0, ana).mensagem, u"Não há registros a serem excluídos"_s);
}

// The entries get SEQ 1 to 4. Entry 3 falls on 1 February, after the period, and entry 4 has
// status 0, so a search of January for status 1 must return 1 and 2.
TEST_F(Fixture, PeriodSearchTakesTheWholeLastDayAndTheStatus)
{
    const int col = colaborador();
    for (const auto &[data, status] : {std::pair{u"01/01/24"_s, 1}, {u"31/01/24"_s, 1},
                                       {u"01/02/24"_s, 1}, {u"15/01/24"_s, 0}}) {
        LancamentoFicha l = lancamento(col, data, status);
        ASSERT_TRUE(GravaLancamento(db, l, ana).aceita());
    }
    // Entry 2 is moved to 23:59:30 on the last day. An upper limit at midnight of 31 January would
    // lose it.
    db.exec(u"UPDATE DP_FICHAFINANC SET DATA = ? WHERE SEQ = 2"_s,
            {QDateTime(QDate(2024, 1, 31), QTime(23, 59, 30))});
    const db::RowSet r = PesquisaFicha(db, 1, 1, col, 1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"SEQ"_s).toInt(), 1);
    EXPECT_EQ(r.value(1, u"SEQ"_s).toInt(), 2);
    EXPECT_EQ(r.value(0, u"TIPONOME"_s).toString(), u"VALE"_s);
}

// Order 2 alone has a payment date, and order 3 belongs to division 2. FINALIZADO therefore
// returns order 2, while PAGO returns order 1, the unpaid one of division 1.
TEST_F(Fixture, OrdersPageListsPaidOrdersForFinalisedOnly)
{
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, VR_PEDIDO, DT_PG)"
            " VALUES (1, 1, 1, 40, ?, 10, NULL), (1, 2, 1, 40, ?, 20, ?), (1, 3, 2, 40, ?, 30, NULL)"_s,
            {QDateTime(QDate(2024, 1, 5), QTime(8, 0)), QDateTime(QDate(2024, 1, 6), QTime(8, 0)),
             QDateTime(QDate(2024, 1, 7), QTime(8, 0)), QDateTime(QDate(2024, 1, 5), QTime(8, 0))});
    const QDate de(2024, 1, 1), ate(2024, 1, 31);
    const db::RowSet pagos = PedidosDoColaborador(db, 1, 1, 40, de, ate, u"FINALIZADO"_s);
    ASSERT_EQ(pagos.size(), 1);
    EXPECT_EQ(pagos.value(0, u"COD_PED"_s).toInt(), 2);
    const db::RowSet abertos = PedidosDoColaborador(db, 1, 1, 40, de, ate, u"PAGO"_s);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos.value(0, u"COD_PED"_s).toInt(), 1);
}

TEST_F(Fixture, TwoWorkstationsAddingEntriesGetDistinctConsecutiveNumbers)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections at once need the shared server";
    // Employee and type are saved before the two connections start, so both find them already
    // there.
    const int col = colaborador();
    std::mutex m;
    QList<int> seqs;
    tarvo::testing::onTwoWorkstations(t, u"ficha"_s, [&](int, db::Database &conexao) {
        for (int i = 0; i < 5; ++i) {
            LancamentoFicha l = lancamento(col, u"10/01/24"_s, 0);
            GravaLancamento(conexao, l, ana);
            // The lock guards only the shared list. The saves stay outside it so that they can
            // really overlap.
            std::lock_guard lock(m);
            seqs << l.seq;
        }
    });
    // The two connections may interleave in any order, so the numbers are sorted first. Two times
    // five saves must give 1 to 10, and a repeated or skipped number breaks the comparison.
    std::sort(seqs.begin(), seqs.end());
    EXPECT_EQ(seqs, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(Fixture, TheSheetDatasetHoldsWhatTheSearchFinds)
{
    const int col = colaborador();
    LancamentoFicha l = lancamento(col, u"10/01/24"_s, 1);
    ASSERT_TRUE(GravaLancamento(db, l, ana).aceita());
    TdmDeptoPessoal dm(db);
    dm.AbreFicha(1, 1, col, 1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(dm.cdsFichaFinanc.RecordCount(), 1);
    // Reopening with keys that match nothing must leave the dataset empty, without the row of the
    // previous search.
    dm.AbreFicha(0, 0, 0, 0, QDate(2000, 1, 1), QDate(2000, 1, 1));
    EXPECT_TRUE(dm.cdsFichaFinanc.IsEmpty());
}
