// Production records: the formula and loss arithmetic, the checks over every item and input,
// the save and delete with their audit rows, the bound list search, and the stock movement
// that moves a record once with its validity lots.

#include "production/apontamento_producao.h"
#include "production/movimento_apontamento.h"

#include "producao_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Shared seed for the tests below, all in company 1 and division 1: one user with rights, one
// plan, two formula trees and 100 of stock for four products. Tests compare against these numbers,
// so changing a yield, an input quantity or the opening stock here shifts the expected values
// further down.
struct Fixture : ProducaoFixture {
    Fixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'PCP', 3, 1, 'S', 'S', 'S')"_s);
        // The name and the nickname differ so that a test can tell which was written. Creator,
        // alteration and stock-movement stamps expect ANA; the closed-month refusal and the
        // validity lot's USR_CADASTRO expect ANINHA.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES (1, 5,"
                " 'ANA', 'ANINHA')"_s);
        db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO,"
                " QTD_INSUMOS_IGUAL_OP) VALUES (1, 1, 3, 'MARCO', 'N')"_s);
        // The apostrophe in the plan's description is there for the list search, which must find
        // it by a text holding a quote. MOV_EST_FISCFISIC 0 reappears as the (0) closing each
        // expected movement line; one test changes it to 2.
        db.exec(
            u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD, DESC_PLANO_PROD,"
            " COD_PARAM, HAB_MOV_EST, MOV_EST_FISCFISIC) VALUES (1, 1, 9, 'PLANO D''AGUA', 3,"
            " 'S', 0)"_s);
        // 10 yields 2 a formula of 4 of 30; 20 yields 0.5 of 1 of 40; 40 has no tree.
        arvore(1, 10, 2, 30, 4);
        arvore(2, 20, 0.5, 40, 1);
        for (int prod : {10, 20, 30, 40})
            db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                    " (1, 1, ?, 100)"_s,
                    {prod});
    }
    // Writes a tree head and its single input. The yield goes into the head's QTD and the input's
    // share of one formula into the item's QTD, so arvore(1, 10, 2, 30, 4) reads: 4 of product 30
    // make 2 of product 10.
    void arvore(int cod, int prod, double rende, int insumo, double qtd)
    {
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD)"
                " VALUES (1, 1, ?, ?, ?)"_s,
                {cod, prod, rende});
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                " UNID, QTD) VALUES (1, 1, ?, ?, 'KG', ?)"_s,
                {cod, insumo, qtd});
    }
    // Replaces the two stock switches instead of adding a row, so a test can call it again halfway
    // through and exactly one row is left.
    void chaves(const QString &qtd, const QString &perdas)
    {
        db.exec(u"DELETE FROM LG_CODEBAR_PARAM"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, MOVEST_QTD_PCP,"
                " MOVEST_PERDAS_PCP) VALUES (1, 1, ?, ?)"_s,
                {qtd, perdas});
    }
    // A record with its header filled but no item, input or order. Its codApont stays 0 until a
    // save succeeds, which is how the tests recognise a record that is still new.
    ApontamentoProducao novo()
    {
        ApontamentoProducao ap;
        ap.codPlanoProd = 9;
        ap.codPosto = 1;
        ap.data = kHoje;
        return ap;
    }
    // Product 10 made 10 and lost 2, its input 30 used 5 and lost 1.
    ApontamentoProducao feito()
    {
        ApontamentoProducao ap = novo();
        ap.itens << ItemApontamento{10, u"KG"_s, 10, 2, 5};
        ap.insumos << InsumoApontamento{10, 30, u"KG"_s, 5, 1};
        return ap;
    }
    double estoque(int prod)
    {
        return db
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                    " AND COD_PROD = ?"_s,
                    {prod})
            .toDouble();
    }
    // "product type quantity history" of every movement, in order.
    QStringList movimentos()
    {
        QSqlQuery q = db.exec(u"SELECT COD_PROD, TIPO_MOVTO, QTD_MOVTO, HISTORICO, TIPO_BAIXA FROM"
                              " CE_MOVIMENTO_ESTOQUE ORDER BY DT_LANCAMENTO, COD_PROD,"
                              " SEQ_MOVIMENTO"_s);
        QStringList out;
        while (q.next())
            out << u"%1 %2 %3 %4 (%5)"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                             QString::number(q.value(2).toDouble()),
                                             q.value(3).toString(), q.value(4).toString());
        return out;
    }
};

TEST(ApontamentoProducao, FormulasAndInputsFollowTheTree)
{
    // A yield below 1 counts as 1, so dividing by it can't inflate the number of formulas: 7 made
    // at a yield of 0.5 stays 7 formulas, not 14.
    EXPECT_DOUBLE_EQ(RendimentoFormula(0.5), 1);
    EXPECT_DOUBLE_EQ(RendimentoFormula(2), 2);
    struct Caso {
        double perda, inteira;
    };
    // Halves go to the even neighbour, so 2.5 becomes 2 while 3.5 becomes 4. Ordinary rounding
    // would turn 2.5 into 3 and raise the input loss worked out from it.
    for (const Caso &c : {Caso{2.5, 2}, Caso{3.5, 4}, Caso{0.4, 0}, Caso{1.6, 2}}) {
        SCOPED_TRACE(c.perda);
        EXPECT_DOUBLE_EQ(PerdaInteira(c.perda), c.inteira);
    }
    Fixture f;
    ApontamentoProducao ap = f.novo();
    // Adding the item also brings in the input of its tree, here product 30. Its quantity starts
    // at 0 because nothing has been produced yet.
    ASSERT_TRUE(AdicionaItemApontamento(f.db, 1, ap, ItemApontamento{10, u"KG"_s}, u"PAO"_s, kHoje)
                    .aceita());
    ASSERT_EQ(ap.insumos.size(), 1);
    EXPECT_DOUBLE_EQ(ap.insumos[0].qtd, 0);
    // A loss alone changes nothing.
    MudaPerdaApontamento(ap, 10, 2.5);
    EXPECT_DOUBLE_EQ(ap.itens[0].qtdFormulas, 0);
    EXPECT_DOUBLE_EQ(ap.insumos[0].qtd, 0);
    EXPECT_DOUBLE_EQ(ap.insumos[0].perda, 0);
    // The loss entered earlier takes effect now that there is a quantity. 10 made at a yield of 2
    // gives 5 formulas, and 5 × 4 gives 20 of the input.
    MudaQtdProduzidaApontamento(f.db, 1, ap, 10, 10, false);
    EXPECT_DOUBLE_EQ(ap.itens[0].qtdFormulas, 5);
    EXPECT_DOUBLE_EQ(ap.insumos[0].qtd, 20);
    EXPECT_DOUBLE_EQ(ap.insumos[0].perda, 4); // 2 (2.5 to even) × 4 ÷ 2
    // Inputs following the order are left alone.
    MudaQtdProduzidaApontamento(f.db, 1, ap, 10, 20, true);
    EXPECT_DOUBLE_EQ(ap.itens[0].qtdFormulas, 10);
    EXPECT_DOUBLE_EQ(ap.insumos[0].qtd, 20);

    // A yield not above 1, or no tree: formulas = the quantity. Another company's tree unread.
    f.produto(10, u"PAO"_s, u"04"_s, 2);
    // Product 20 has a tree with a yield of 0.5 and product 40 has none; both paths must end with
    // 7 formulas for 7 made. The second half adds product 10 as company 2, where the tree seeded
    // for company 1 must bring no input.
    for (int prod : {20, 40}) {
        ApontamentoProducao b = f.novo();
        ASSERT_TRUE(
            AdicionaItemApontamento(f.db, 1, b, ItemApontamento{prod}, u"X"_s, kHoje).aceita());
        MudaQtdProduzidaApontamento(f.db, 1, b, prod, 7, false);
        EXPECT_DOUBLE_EQ(b.itens[0].qtdFormulas, 7) << prod;
        ApontamentoProducao c = f.novo();
        ASSERT_TRUE(
            AdicionaItemApontamento(f.db, 2, c, ItemApontamento{10}, u"X"_s, kHoje).aceita());
        EXPECT_TRUE(c.insumos.isEmpty());
    }
    // A product may appear once in a record. ap has held product 10 since the start of the test,
    // so adding it again is refused with the product's description in the message.
    EXPECT_EQ(AdicionaItemApontamento(f.db, 1, ap, ItemApontamento{10}, u"PAO"_s, kHoje).mensagem,
              u"Produto PAO já existe no Apontamento de Produção!"_s);
}

// When inputs must equal the order, quantity plus loss has to come to the order's quantity for
// that input, 100 here. The flag says which of the two was entered, and the other receives the
// remainder.
TEST(ApontamentoProducao, InputsEqualToTheOrderTakeTheRestAsLoss)
{
    Fixture f;
    f.db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, COD_PLANO_PROD, DESC_OP, OP_FIM)"
              " VALUES (1, 1, 4, 9, 'OP', 0)"_s);
    f.db.exec(u"INSERT INTO PCP_OP_ITEM (COD_EMP, COD_DIV, COD_OP, COD_ELAB, COD_PROD, QTD)"
              " VALUES (1, 1, 4, 10, 30, 100)"_s);
    // The quantity is looked up by company, order, product made and input. A company without that
    // order gets 0 rather than an error.
    EXPECT_DOUBLE_EQ(QuantidadeInsumoNaOp(f.db, 1, 4, 10, 30), 100);
    EXPECT_DOUBLE_EQ(QuantidadeInsumoNaOp(f.db, 2, 4, 10, 30), 0);
    InsumoApontamento i{10, 30, u"KG"_s, 30, 0};
    // The quantity was entered, so the loss becomes 100 − 30 = 70. The next case enters a loss of
    // 25 and gets 100 − 25 = 75 as the quantity.
    ASSERT_TRUE(AjustaInsumoPelaOp(100, i, true).aceita());
    EXPECT_DOUBLE_EQ(i.perda, 70);
    i = {10, 30, u"KG"_s, 0, 25};
    ASSERT_TRUE(AjustaInsumoPelaOp(100, i, false).aceita());
    EXPECT_DOUBLE_EQ(i.qtd, 75);
    i = {10, 30, u"KG"_s, 120, 0};
    EXPECT_EQ(AjustaInsumoPelaOp(100, i, true).mensagem,
              u"Qtd. Produzida apontada, Ultrapassa a Qtd. da OP.\nOperação cancelada!\nQtd OP:"
              " 100,000"_s);
    // Both fields are filled here, and the loss is not replaced by the remainder of 0. The sum of
    // 110 differs from 100, so the entry is refused and the message shows both totals.
    i = {10, 30, u"KG"_s, 100, 10};
    EXPECT_EQ(AjustaInsumoPelaOp(100, i, true).mensagem,
              u"Soma da Qtd. Produzida e Qtd. Perda, é diferente da Qtd. da OP.\nQtd. Apontamento:"
              " 110,000 (Produzida + Perda)\nQtd. OP.: 100,000\nOperação cancelada!"_s);
}

TEST(ApontamentoProducao, EveryItemAndInputIsChecked)
{
    struct Caso {
        const char *nome;
        double qtdSegundo, insumoSegundo;
        bool porEtiqueta;
        QString mensagem;
    };
    const QString item = u"Não é possível salvar itens com quantidade de produzida igual a zero."_s;
    const QString insumo =
        u"Não é possível salvar insumos com quantidade de produzida igual a zero."_s;
    // The bad value sits in the second row each time, with a good first row, so a check that
    // looked at one row alone would pass wrongly. 0.4 counts as zero because the quantity is
    // rounded before the test. When labels feed the quantities, zeros are accepted in items and
    // inputs alike.
    for (const Caso &c : {Caso{"zero item off the cursor", 0, 3, false, item},
                          Caso{"0.4 rounds to 0", 0.4, 3, false, item},
                          Caso{"zero input off the cursor", 5, 0, false, insumo},
                          Caso{"labels feed the quantities", 0, 0, true, QString()},
                          Caso{"all filled", 5, 3, false, QString()}}) {
        SCOPED_TRACE(c.nome);
        ApontamentoProducao ap;
        ap.codPlanoProd = 9;
        ap.codPosto = 1;
        ap.data = kHoje;
        ap.itens << ItemApontamento{10, u"KG"_s, 8} << ItemApontamento{20, u"KG"_s, c.qtdSegundo};
        ap.insumos << InsumoApontamento{10, 30, u"KG"_s, 2}
                   << InsumoApontamento{20, 40, u"KG"_s, c.insumoSegundo};
        EXPECT_EQ(ValidaApontamento(ap, c.porEtiqueta).mensagem, c.mensagem);
    }
    // Label mode lifts the zero check but not the need for an item, so an empty record is refused
    // even with the flag on.
    ApontamentoProducao vazio;
    vazio.codPlanoProd = 9;
    vazio.codPosto = 1;
    vazio.data = kHoje;
    EXPECT_EQ(ValidaApontamento(vazio, true).mensagem,
              u"Não é possível salvar cadastro sem adicionar ao menos um item."_s);

    // The expiry date is compared with the day passed in, not the machine's clock, so the outcome
    // doesn't depend on when the test runs.
    ItemApontamento l{10};
    l.lote = u"L1"_s;
    l.dataFabricacao = kHoje.addDays(-7);
    l.dataValidade = kHoje.addDays(-1);
    EXPECT_TRUE(ValidaLoteApontamento(l, kHoje, false).aceita());
    l.dataValidade = kHoje;
    EXPECT_EQ(ValidaLoteApontamento(l, kHoje, false).mensagem,
              u"Data de Validade não pode ser igual a data atual!"_s);
    // The expiry date is still today at this point, yet the missing lot is the refusal that comes
    // back.
    l.lote.clear();
    EXPECT_EQ(ValidaLoteApontamento(l, kHoje, true).mensagem,
              u"Informe a identificação do Lote!"_s);
}

TEST(ApontamentoProducao, SaveAndDeleteTakeTheChildrenWithTheirAuditRows)
{
    Fixture f;
    ApontamentoProducao ap = f.feito();
    ap.itens[0].lote = u"L7"_s;
    ap.itens[0].dataFabricacao = kHoje.addDays(-1);
    ap.itens[0].dataValidade = kHoje.addDays(30);
    // The save gives the record its number through the reference passed in, and writes one audit
    // row for the header and one for the item. The later counts build on these.
    ASSERT_TRUE(GravaApontamento(f.db, ap, f.ana).aceita());
    EXPECT_GT(ap.codApont, 0);
    EXPECT_EQ(f.auditorias(u"PCP_APONTAMENTO_PRODUCAO"_s, u"SALVAR"_s), 1);
    EXPECT_EQ(f.auditorias(u"PCP_APONTAMENTO_PRODUCAO_ITENS"_s, u"SALVAR"_s), 1);
    const std::optional<ApontamentoProducao> lido = LeApontamento(f.db, 1, ap.codApont);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->filial, 1);
    EXPECT_EQ(lido->itens[0].lote, u"L7"_s);
    EXPECT_EQ(lido->itens[0].usuarioCad, u"ANA"_s);
    EXPECT_EQ(lido->insumos.size(), 1);
    // The number alone does not find a record: reading it as company 2 gives nothing, not company
    // 1's data.
    EXPECT_EQ(LeApontamento(f.db, 2, ap.codApont), std::nullopt);

    // An alteration keeps the creator and stamps the alteration.
    ApontamentoProducao alt = *lido;
    // Changing the copy that was read back keeps its number, so this save alters the existing row.
    // The table then still holds one item, which is why the query below needs no WHERE.
    alt.itens[0].qtdProdLiq = 12;
    ASSERT_TRUE(GravaApontamento(f.db, alt, f.ana).aceita());
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_ALT FROM PCP_APONTAMENTO_PRODUCAO_ITENS"_s).toString(),
              u"ANA"_s);
    EXPECT_EQ(f.auditorias(u"PCP_APONTAMENTO_PRODUCAO_ITENS"_s, u"SALVAR"_s), 2);

    const QString filhos = u"SELECT (SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO_ITENS) +"
                           " (SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO_INSUMOS)"_s;
    {
        // Writing to the header table is made to fail while its children are being deleted too.
        // The delete must run as one transaction: afterwards the item and the input are both still
        // there, 1 + 1 = 2, and no EXCLUIR audit row remains. The block ends the failure before
        // the real delete.
        tarvo::testing::FalhaAoGravar falha(f.db, u"PCP_APONTAMENTO_PRODUCAO"_s, u"disco cheio"_s);
        EXPECT_ANY_THROW(ExcluiApontamento(f.db, ap.codApont, f.ana));
    }
    EXPECT_EQ(f.conta(filhos), 2);
    EXPECT_EQ(f.auditorias(u"PCP_APONTAMENTO_PRODUCAO_ITENS"_s, u"EXCLUIR"_s), 0);
    ASSERT_TRUE(ExcluiApontamento(f.db, ap.codApont, f.ana).aceita());
    EXPECT_EQ(f.conta(filhos), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO"_s), 0);
    EXPECT_EQ(f.auditorias(u"PCP_APONTAMENTO_PRODUCAO_ITENS"_s, u"EXCLUIR"_s), 1);
    EXPECT_EQ(f.auditorias(u"PCP_APONTAMENTO_PRODUCAO"_s, u"EXCLUIR"_s), 1);

    // A failed first save leaves the record new.
    ApontamentoProducao outro = f.feito();
    {
        // The failure hits the inputs, after a number may already have been drawn for the header.
        // codApont must go back to 0; a caller left with a number would treat the next save as an
        // alteration of a row that does not exist.
        tarvo::testing::FalhaAoGravar falha(f.db, u"PCP_APONTAMENTO_PRODUCAO_INSUMOS"_s,
                                            u"disco cheio"_s);
        EXPECT_ANY_THROW(GravaApontamento(f.db, outro, f.ana));
    }
    EXPECT_EQ(outro.codApont, 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO"_s), 0);
}

TEST(ApontamentoProducao, AClosedMonthRefusesTheSave)
{
    Fixture f;
    // Closes March 2026, the month the record's date must fall in for this refusal. A fixture date
    // moved to another month needs this row moved with it.
    f.db.exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
              " VALUES (1, 1, 3, 2026, 'Fechado')"_s);
    ApontamentoProducao ap = f.feito();
    EXPECT_EQ(GravaApontamento(f.db, ap, f.ana).mensagem,
              u"ANINHA, período do apontamento com status FECHADO!\nInserção não permitida."_s);
    EXPECT_EQ(ap.codApont, 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO"_s), 0);
}

TEST(ApontamentoProducao, TheListSearchBindsItsTextsAndDates)
{
    Fixture f;
    ApontamentoProducao ap = f.feito();
    ASSERT_TRUE(GravaApontamento(f.db, ap, f.ana).aceita());
    // A record of company 2 with the same plan, post and day. It would match several searches
    // below, so an expected count of 1 also proves that the company filter holds.
    f.db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, COD_PLANO_PROD,"
              " COD_POSTO, DT_HR_APONT) VALUES (2, 1, 1, 9, 1, ?)"_s,
              {QDateTime(kHoje, QTime(8, 0))});
    struct Caso {
        const char *nome;
        FiltroApontamentos filtro;
        int linhas;
    };
    const QDate d = kHoje;
    // The filter's fields after the text are: search inside or exact, list everything, first day,
    // last day. The lower-case plano d'agua must match the stored capitals, and % must be looked
    // for as a character, giving 0 rows rather than every row. A period from a day to the same day
    // still includes records with a time on it.
    for (const Caso &c :
         {Caso{"quote, containing", {1, BuscaApontamento::Plano, u"d'ag"_s}, 1},
          Caso{"quote, equal", {1, BuscaApontamento::Plano, u"plano d'agua"_s, false}, 1},
          Caso{"wildcard as text", {1, BuscaApontamento::Plano, u"%"_s}, 0},
          Caso{"post", {1, BuscaApontamento::Posto, u"forn"_s}, 1},
          Caso{"day, both ends", {1, BuscaApontamento::Periodo, {}, true, false, d, d}, 1},
          Caso{"day before",
               {1, BuscaApontamento::Periodo, {}, true, false, d.addDays(-2), d.addDays(-1)},
               0},
          Caso{"all of the company", {1, BuscaApontamento::Plano, {}, true, true}, 1}}) {
        SCOPED_TRACE(c.nome);
        const db::RowSet r = ExecutaConsultaPcp(f.db, ConsultaApontamentos(c.filtro));
        // The size is asserted, not merely expected, because the reads of row 0 below need that
        // row to exist.
        ASSERT_EQ(r.size(), qsizetype(c.linhas));
        if (c.linhas > 0) {
            EXPECT_EQ(r.value(0, u"DESC_PLANO_PROD"_s).toString(), u"PLANO D'AGUA"_s);
            EXPECT_EQ(r.value(0, u"DESC_POSTO"_s).toString(), u"FORNO"_s);
        }
    }
}

// The list of every record, and the searches inside plan or post descriptions (SQLite keeps the
// company's key for the order of the numbers), read the company's records; a period must not.
TEST(GuardaPlanosApontamentoProducao, APeriodReadsTheRecordsByTheirDay)
{
    Fixture f;
    {
        // One transaction keeps the 60,000 inserts from being committed piece by piece. 1 + X % 5
        // spreads the 20,000 rows of each table over companies 1 to 5, 4,000 apiece, so a query
        // that filters by company still leaves plenty to read.
        db::Transaction tx(f.db);
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE"
                          " X < 20000) "_s;
        f.db.exec(n + u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT,"
                      " COD_PLANO_PROD, COD_POSTO, COD_OP, DT_HR_APONT) SELECT 1 + X % 5, 1, X,"
                      " X % 50, 1, X % 40, ? FROM N"_s,
                  {QDateTime(kHoje, QTime(8, 0))});
        f.db.exec(n + u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, COD_PLANO_PROD, DESC_OP,"
                      " OP_FIM) SELECT 1 + X % 5, 1, X, 9, 'OP', 0 FROM N"_s);
        // X + 10 starts the plan codes at 11, clear of plan 9 from the fixture.
        f.db.exec(n + u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                      " DESC_PLANO_PROD) SELECT 1 + X % 5, 1, X + 10, 'P' FROM N"_s);
        tx.commit();
    }
    // Attached after the seeding so that the list queries are recorded and the bulk inserts are
    // not. One period covers the day of every record and the other covers none.
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    for (const FiltroApontamentos &filtro :
         {FiltroApontamentos{1, BuscaApontamento::Periodo, {}, true, false, kHoje, kHoje},
          FiltroApontamentos{
              1, BuscaApontamento::Periodo, {}, true, false, kHoje.addDays(-9), kHoje.addDays(-2)}})
        ExecutaConsultaPcp(f.db, ConsultaApontamentos(filtro));
    // Detached before the plan checks, which work on the same connection, and before the recorder
    // goes out of scope: it is destroyed ahead of the fixture, whose database would otherwise keep
    // a pointer to it.
    f.db.setStatementRecorder(nullptr);
    // Plans and posts are few; a text searched inside their descriptions reads them.
    const QStringList grandes =
        tarvo::testing::LargeTables() + QStringList{u"PCP_APONTAMENTO_PRODUCAO"_s, u"PCP_OP"_s};
    const std::vector<db::RecordedStatement> lidos = gravador.statements();
    // ADD_FAILURE does not stop the test, so one run names every table that is read whole, with
    // its plan line and statement.
    for (const auto &s : tarvo::testing::ScansOfBigTables(f.db, lidos, grandes))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(s.sql).toStdString();
    for (const auto &s : tarvo::testing::ScansPerRowWhenFresh(
             f.db, lidos, grandes, tarvo::testing::PlanRuns::AlsoGeneric))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row when fresh\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}

TEST(MovimentoApontamento, ItemsInLossesAndInputsOutByTheSwitches)
{
    struct Caso {
        const char *nome;
        QString qtd, perdas;
        QStringList insumos; // the movements of input 30
    };
    // The first switch at S leaves the inputs' consumption to the production order, so the 5 of
    // product 30 is not moved here. Its loss of 1 is then moved only if the second switch is S as
    // well. The product's own entry and loss don't depend on either. %1 waits for the record
    // number.
    for (const Caso &c : {Caso{"N/N",
                               u"N"_s,
                               u"N"_s,
                               {u"30 S 5 Apontamento Produção [Insumos]: %1 (0)"_s,
                                u"30 S 1 Apontamento Produção [Insumos - Perda]: %1 (0)"_s}},
                          Caso{"S/N", u"S"_s, u"N"_s, {}},
                          Caso{"S/S",
                               u"S"_s,
                               u"S"_s,
                               {u"30 S 1 Apontamento Produção [Insumos - Perda]: %1 (0)"_s}}}) {
        SCOPED_TRACE(c.nome);
        Fixture f;
        f.chaves(c.qtd, c.perdas);
        // A finished order (OP_FIM 1) of plan 9. With the first switch at S the movement is
        // refused without one, as the next test shows.
        f.db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, COD_PLANO_PROD, DESC_OP, OP_FIM)"
                  " VALUES (1, 1, 4, 9, 'OP', 1)"_s);
        ApontamentoProducao ap = f.feito();
        // The record has not been saved before; the movement saves it and gives it a number. That
        // is why the expected history lines are built after this call.
        const ResultadoMovimentoApontamento r = MovimentaEstoqueApontamento(f.db, ap, f.ana);
        ASSERT_TRUE(r.recusa.aceita()) << r.recusa.mensagem.toStdString();
        EXPECT_EQ(r.aviso, u"Estoque fisico atualizado com sucesso."_s);
        QStringList esperado{
            u"10 E 10 Apontamento Produção [Itens]: %1 (0)"_s.arg(ap.codApont),
            u"10 S 2 Apontamento Produção [Itens - Perda]: %1 (0)"_s.arg(ap.codApont)};
        for (const QString &m : c.insumos)
            esperado << m.arg(ap.codApont);
        EXPECT_EQ(f.movimentos(), esperado);
        // 100 in stock + 10 made − 2 lost = 108.
        EXPECT_DOUBLE_EQ(f.estoque(10), 108);
        EXPECT_EQ(f.db.scalar(u"SELECT CONSIDERA_EST FROM PCP_APONTAMENTO_PRODUCAO"_s).toString(),
                  u"S"_s);
        EXPECT_TRUE(ap.estoqueMovido());
        // A moved record is frozen.
        EXPECT_EQ(MovimentaEstoqueApontamento(f.db, ap, f.ana).recusa.mensagem,
                  u"Foi realizado movimentação de estoque relacionado a este apontamento."
                  " Impossível alterá-lo."_s);
        EXPECT_EQ(ExcluiApontamento(f.db, ap.codApont, f.ana).mensagem,
                  u"Foi realizado movimentação de estoque relacionado a este apontamento."
                  " Impossível excluí-lo."_s);
        // Neither refused call above may have added a movement, so the count stays as it was.
        EXPECT_EQ(f.movimentos().size(), esperado.size());
    }
}

TEST(MovimentoApontamento, RefusalsBeforeAnyQuestionAndTheKindOfStock)
{
    Fixture f;
    ApontamentoProducao ap = f.feito();
    ap.codPosto = 0;
    EXPECT_EQ(ConfereMovimentoApontamento(f.db, ap, f.ana).mensagem,
              u"Selecione um posto de trabalho antes de realizar a movimentação de estoque."_s);
    ap = f.feito();
    f.chaves(u"S"_s, u"N"_s); // no finished order of the plan
    EXPECT_TRUE(
        ConfereMovimentoApontamento(f.db, ap, f.ana)
            .mensagem.startsWith(
                u"Parâmetro que define a movimentação do(s) insumo(s) na Ordem de Produção habilitado."_s));
    // The movement applies the same checks itself and returns the same message, so skipping the
    // separate check gains a caller nothing. It refuses before saving, which leaves the record
    // table empty.
    EXPECT_EQ(MovimentaEstoqueApontamento(f.db, ap, f.ana).recusa.mensagem,
              ConfereMovimentoApontamento(f.db, ap, f.ana).mensagem);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO"_s), 0);

    // With both switches at N no finished order is required, so the same record now goes through.
    f.chaves(u"N"_s, u"N"_s);
    f.db.exec(u"UPDATE PCP_PLANO_PRODUCAO SET MOV_EST_FISCFISIC = 2"_s);
    const ResultadoMovimentoApontamento r = MovimentaEstoqueApontamento(f.db, ap, f.ana);
    EXPECT_EQ(r.aviso, u"Estoque fisico e fiscal atualizados com sucesso."_s);
    // The plan's setting is copied to every movement: the product's entry and loss and the input's
    // use and loss make 4 rows.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_BAIXA = '2'"_s), 4);
}

TEST(MovimentoApontamento, ValidityLotsGoWithTheMovementOrNothingMoves)
{
    Fixture f;
    ApontamentoProducao ap = f.feito();
    ap.itens << ItemApontamento{20, u"KG"_s, 4, 0, 8};
    // The spaces around the lot are deliberate: the stored lot must come out trimmed, as L10 and
    // L20.
    for (ItemApontamento &i : ap.itens) {
        i.lote = u"  L%1 "_s.arg(i.produto);
        i.dataFabricacao = kHoje.addDays(-1);
        i.dataValidade = kHoje.addDays(60);
    }
    ap.insumos << InsumoApontamento{20, 40, u"KG"_s, 2, 0};
    ASSERT_TRUE(GravaApontamento(f.db, ap, f.ana).aceita());
    {
        // The failure is limited to the lot of product 20, so the lot of product 10 has been
        // written by then. Finding no lot and no movement afterwards proves that everything shares
        // one transaction.
        tarvo::testing::FalhaAoGravar falha(f.db, u"CE_LOTEVALIDADE"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Insere,
                                            u"NEW.COD_PROD = 20"_s);
        // A try block instead of EXPECT_THROW, because the message matters too. It must name the
        // product and the record; the comparison stops at Msg.Original, since the database's own
        // text follows it.
        try {
            MovimentaEstoqueApontamento(f.db, ap, f.ana);
            ADD_FAILURE() << "the second lot should fail";
        } catch (const ErroLoteValidadeApontamento &e) {
            EXPECT_TRUE(e.message().startsWith(
                u"ERRO ao inserir conteúdo de Lote Validade para o produto \n20 - MASSA,\n"
                "apontamento de código %1\nMsg.Original: "_s.arg(ap.codApont)))
                << e.message().toStdString();
        }
    }
    EXPECT_TRUE(f.movimentos().isEmpty());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_LOTEVALIDADE"_s), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT CONSIDERA_EST FROM PCP_APONTAMENTO_PRODUCAO"_s).toString(),
              u"N"_s);
    // The caller's object must not be marked as moved when the transaction fails. The retry below
    // uses this same object and would otherwise be refused as frozen.
    EXPECT_FALSE(ap.estoqueMovido());

    ASSERT_TRUE(MovimentaEstoqueApontamento(f.db, ap, f.ana).recusa.aceita());
    QSqlQuery q = f.db.exec(u"SELECT COD_PROD, NUM_LOTE, LANC, SLD_INICIAL, SLD_FINAL,"
                            " LOTE_FORNECEDOR, TIPO_INCLUSAO, OBS, USR_CADASTRO FROM"
                            " CE_LOTEVALIDADE ORDER BY ID_LOTEVALIDADE"_s);
    for (int prod : {10, 20}) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), prod);
        EXPECT_EQ(q.value(1).toInt(), ap.codApont);
        EXPECT_EQ(q.value(2).toInt(), ap.codApont);
        // The lot opens with the quantity made, 10, and not with the 8 left after the loss. The
        // record's number fills NUM_LOTE and LANC, while the lot typed by the user goes to
        // LOTE_FORNECEDOR.
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), prod == 10 ? 10 : 4);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), prod == 10 ? 10 : 4);
        EXPECT_EQ(q.value(5).toString(), u"L%1"_s.arg(prod));
        EXPECT_EQ(q.value(6).toInt(), 3);
        EXPECT_EQ(q.value(7).toString(), u"Gerado via Apontamento de Produção - PCP"_s);
        EXPECT_EQ(q.value(8).toString(), u"ANINHA"_s);
    }
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_EST FROM PCP_APONTAMENTO_PRODUCAO"_s).toString(),
              u"ANA"_s);
}

TEST(MovimentoApontamento, TwoDesksMovingOneRecordMoveItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    // Saved once beforehand, so both desks start from the same unmoved record and compete for one
    // row instead of creating two.
    ApontamentoProducao salvo = f.feito();
    ASSERT_TRUE(GravaApontamento(f.db, salvo, f.ana).aceita());
    bool aceitos[2] = {false, false};
    tarvo::testing::onTwoWorkstations(f.t, u"apontamentos"_s, [&](int estacao, db::Database &db) {
        // Each desk works on its own copy and writes its own element of aceitos, so the test
        // shares nothing that both change. Both copies say "not moved", so the refusal has to come
        // from the state in the database.
        ApontamentoProducao ap = salvo;
        aceitos[estacao] = MovimentaEstoqueApontamento(db, ap, f.ana).recusa.aceita();
    });
    // Exactly one desk may succeed. A double movement would show as 116 in stock instead of 108,
    // and as 4 movements of product 10 instead of 2.
    EXPECT_NE(aceitos[0], aceitos[1]);
    EXPECT_DOUBLE_EQ(f.estoque(10), 108);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_PROD = 10"_s), 2);
}

} // namespace

// Links order 7, which makes products 10, 20 and 40, to a record at post 1 that already holds
// product 40. Just product 10 is both made at that post and not yet in the record.
TEST(ApontamentoProducao, LinkingAnOrderBringsItsProductsAtThePostWithTheirInputs)
{
    Fixture f;
    f.vinculo(1, 10, 1);
    f.vinculo(1, 40, 1);
    f.vinculo(1, 20, 2);
    f.db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD) VALUES"
              " (1, 1, 7, 'OP', 9)"_s);
    f.db.exec(u"INSERT INTO PCP_OP_ELAB (COD_EMP, COD_DIV, COD_OP, COD_PROD, QTD) VALUES (1, 1, 7,"
              " 10, 100), (1, 1, 7, 20, 50), (1, 1, 7, 40, 5)"_s);
    f.db.exec(u"INSERT INTO PCP_OP_ITEM (COD_EMP, COD_DIV, COD_OP, COD_ELAB, COD_PROD, UNID,"
              " QTD_PADRAO, QTD) VALUES (1, 1, 7, 10, 30, 'KG', 4, 12), (1, 1, 7, 40, 30, 'KG', 1,"
              " 2), (1, 1, 7, 20, 40, 'KG', 1, 50)"_s);
    ApontamentoProducao ap = f.novo();
    ap.codPosto = 0;
    EXPECT_EQ(ConfereVinculoOp(ap).mensagem, u"Por favor selecione um Posto de Trabalho antes de"
                                             " vincular uma Ordem de Produção."_s);
    ap.codPosto = 1;
    ap.itens << ItemApontamento{40, u"KG"_s, 3};
    EXPECT_TRUE(ConfereVinculoOp(ap).aceita());
    for (bool qtdDaOrdem : {true, false}) {
        SCOPED_TRACE(qtdDaOrdem);
        // A fresh copy for each round, because a record that has an order refuses another link.
        ApontamentoProducao b = ap;
        VinculaOrdemApontamento(f.db, 1, b, 7, qtdDaOrdem);
        EXPECT_EQ(b.codOp, 7);
        // 40 keeps its item and quantity; 20 is made at another post.
        ASSERT_EQ(b.itens.size(), 2);
        EXPECT_EQ(b.itens[0].produto, 40);
        EXPECT_DOUBLE_EQ(b.itens[0].qtdProdLiq, 3);
        EXPECT_EQ(b.itens[1].produto, 10);
        EXPECT_DOUBLE_EQ(b.itens[1].qtdProdLiq, 0);
        // The order also lists product 30 as an input of 40, but an item that was already there
        // brings no inputs. The one row left belongs to product 10.
        ASSERT_EQ(b.insumos.size(), 1);
        EXPECT_EQ(b.insumos[0].codApontProd, 10);
        EXPECT_EQ(b.insumos[0].produto, 30);
        // The flag decides whether the input starts with the order's 12 or with 0, to be worked
        // out later. The item's own quantity starts at 0 either way.
        EXPECT_DOUBLE_EQ(b.insumos[0].qtd, qtdDaOrdem ? 12 : 0);
        EXPECT_EQ(ConfereVinculoOp(b).mensagem,
                  u"Ordem de produção já vinculada anteriormente. Impossível alterá-la."_s);
    }
    // Another company's order links nothing.
    ApontamentoProducao c = ap;
    VinculaOrdemApontamento(f.db, 2, c, 7, true);
    EXPECT_EQ(c.itens.size(), 1);
}
