// Available hours and direct labour per post (saved with their audit in one transaction, rights
// checked), and needs against capacity: hours as words, the critiques, posts without hours.

#include "production/capacidade_postos.h"
#include "production/horas_mao_obra.h"

#include "producao_fixture.h"

#include "framework/app/rights.h"
#include "framework/testing/failing_table.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Exercises saving, listing and deleting a post's hours and its direct labour, then sets a plan's
// needs against those hours. Fixture grants rights on menu items 3 and 4 before anything is saved;
// its helpers insert a production parameter or save hours through GravaHorasDisponiveis itself, so
// stored rows have passed the real checks. CapacidadeFixture adds a plan with its products and
// posts. Parameter 3 ties the two halves together: the plan names it and the hours are saved under
// it. Hours go in before CarregaPostosCapacidade reads them, and ValidaCapacidadePostos runs on
// the loaded list before the critiques are read.
struct Fixture : ProducaoFixture {
    Fixture()
    {
        for (int item : {3, 4})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'PCP', 1, ?, 'S', 'S', 'S')"_s,
                    {item});
    }
    // The period always opens on 1 March 2026, so fim alone decides whether it is current. A null
    // QTime beside a valid date gives midnight, which means the end is stored without a time of
    // day.
    void parametro(int cod, int div, const QDate &fim, int empresa = 1)
    {
        db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
                " DT_PLANO_FIM) VALUES (?, ?, ?, 'P', ?, ?)"_s,
                {empresa, div, cod, QDateTime(QDate(2026, 3, 1), QTime()),
                 QDateTime(fim, QTime())});
    }
    // Returns the saved object because the save writes the new key into it: callers use codHrsDisp
    // to alter or delete that very row.
    HorasDisponiveis horas(int posto, double qtd)
    {
        HorasDisponiveis h;
        h.filial = 1;
        h.codParam = 3;
        h.codPosto = posto;
        h.qtdHrs = qtd;
        // EXPECT and not ASSERT: a fatal assertion needs a function returning void, and this one
        // returns h.
        EXPECT_TRUE(GravaHorasDisponiveis(db, h, ana).aceita());
        return h;
    }
};

TEST(HorasPorExtenso, RoundsToWholeMinutesCarryingIntoTheHour)
{
    // Minutes come from the rounded fraction: 1/3 of an hour is 20. 2.9999 leaves 59.994 minutes,
    // which round to 60 and must carry into 3 hours instead of reading as 60 minutes. Zero minutes
    // are left out of the text.
    const struct {
        double horas;
        const char16_t *texto;
    } casos[] = {{2.5, u"2 horas e 30 minutos"},
                 {3, u"3 horas"},
                 {1, u"1 horas"},
                 {1.0 / 3.0, u"0 horas e 20 minutos"},
                 {2.9999, u"3 horas"},
                 {0, u"0 horas"}};
    for (const auto &c : casos)
        EXPECT_EQ(HorasPorExtenso(c.horas), QString::fromUtf16(c.texto)) << c.horas;
}

TEST(HorasDisponiveis, NewRowsNeedACurrentParameterAndHoursAboveZero)
{
    Fixture f;
    const QString semParametro = u"Necessário cadastrar um parâmetro de produção para o período"
                                 " atual antes de continuar! Caminho: PCP - Tabelas - Parâmetros"_s;
    EXPECT_EQ(RecusaNovoHorasDisponiveis(f.db, 1), semParametro);
    f.parametro(2, 1, QDate(2026, 3, 14)); // ended yesterday
    f.parametro(9, 1, QDate(2026, 4, 30), 2); // another company's
    EXPECT_EQ(RecusaNovoHorasDisponiveis(f.db, 1), semParametro);
    // Ends today, and the last day still counts as current although the end is stored as its
    // midnight.
    f.parametro(3, 1, QDate(2026, 3, 15));
    // Parameter 4 is current too, so the single row expected below depends on the filter by branch
    // as well as on the dates.
    f.parametro(4, 2, QDate(2026, 3, 31));
    EXPECT_TRUE(RecusaNovoHorasDisponiveis(f.db, 1).isEmpty());
    // Only the branch's current parameters are offered.
    const db::RowSet p = ExecutaConsultaPcp(f.db, ParametrosAtuaisDaFilial(1, 1, kHoje));
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p.value(0, u"COD_PARAM"_s).toInt(), 3);

    EXPECT_DOUBLE_EQ(HorasDisponiveis().qtdHrs, 1);
    HorasDisponiveis h;
    // One field at a time is zero and the others are valid, so the message can only come from that
    // field.
    const struct {
        int filial, param, posto;
        double horas;
        const char16_t *mensagem;
    } casos[] = {{0, 3, 1, 1, u"Informe a Filial."},
                 {1, 0, 1, 1, u"Informe o Parâmetro da Produção."},
                 {1, 3, 0, 1, u"Informe o Posto de Trabalho."},
                 {1, 3, 1, 0, u"Informe a quantidade de horas."}};
    for (const auto &c : casos) {
        // Positional: a field added or moved in the struct shifts these values. Assigning the
        // whole aggregate also keeps anything left in h by one case out of the next.
        h = {0, c.filial, c.param, c.posto, c.horas, {}, {}};
        EXPECT_EQ(GravaHorasDisponiveis(f.db, h, f.ana).mensagem, QString::fromUtf16(c.mensagem));
    }
    // The four refusals came before any write.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_HRS_DISP_POSTO_TRAB"_s), 0);
}

TEST(HorasDisponiveis, SaveAndDeleteWriteTheirAuditInTheSameTransaction)
{
    Fixture f;
    f.parametro(3, 1, QDate(2026, 3, 31));
    HorasDisponiveis h = f.horas(1, 40);
    f.horas(1, 40); // a second row for the same post and parameter is stored too
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_HRS_DISP_POSTO_TRAB"_s), 2);
    EXPECT_EQ(f.auditorias(u"PCP_HRS_DISP_POSTO_TRAB"_s, u"SALVAR"_s), 2);
    h.qtdHrs = 35.5;
    {
        // Writes to TLOG_CADASTRO fail while falha lives. The braces end it, so the statements
        // after them can write again.
        tarvo::testing::FalhaAoGravar falha(f.db, u"TLOG_CADASTRO"_s, u"disco cheio"_s);
        EXPECT_ANY_THROW(GravaHorasDisponiveis(f.db, h, f.ana));
    }
    // Still 40: the update to 35.5 was undone with the failed audit. Only h in memory keeps 35.5.
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD_HRS FROM PCP_HRS_DISP_POSTO_TRAB WHERE"
                                 " COD_HRS_DISP = ?"_s,
                                 {h.codHrsDisp})
                         .toDouble(),
                     40);
    {
        tarvo::testing::FalhaAoGravar falha(f.db, u"TLOG_CADASTRO"_s, u"disco cheio"_s);
        EXPECT_ANY_THROW(ExcluiHorasDisponiveis(f.db, h.codHrsDisp, f.ana));
    }
    // The failed deletion removed nothing, so the real one below still finds its row.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_HRS_DISP_POSTO_TRAB"_s), 2);
    ExcluiHorasDisponiveis(f.db, h.codHrsDisp, f.ana);
    // One and not two: the attempt that threw left no audit either.
    EXPECT_EQ(f.auditorias(u"PCP_HRS_DISP_POSTO_TRAB"_s, u"EXCLUIR"_s), 1);
    // Lower-case text finds FORNO. Of the two rows saved for the post only the second is left.
    const db::RowSet lista = ExecutaConsultaPcp(f.db, ConsultaHorasDisponiveis(1, u"forn"_s, true, false));
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.value(0, u"DESCRICAO_PT"_s).toString(), u"FORNO"_s);
    // Code and description joined, the P being the description parametro() inserts.
    EXPECT_EQ(lista.value(0, u"PARAM_PRODUCAO"_s).toString(), u"3 - P"_s);

    // A missing right throws, whereas a missing field comes back as a message. The row below is
    // complete, so only the right can stop it.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE ITEM = 3"_s);
    HorasDisponiveis sem{0, 1, 3, 2, 8, {}, {}};
    EXPECT_ANY_THROW(GravaHorasDisponiveis(f.db, sem, f.ana));
}

TEST(MaoObraDireta, TheDescriptionIsUpperCaseAndTheListIsTheCurrentCompanys)
{
    Fixture f;
    // The accented letters matter: SQLite's own UPPER changes only ASCII by default and would
    // leave them in lower case.
    MaoObraDireta m{0, 1, u"operador de forno ção"_s};
    ASSERT_TRUE(GravaMaoObraDireta(f.db, m, f.ana).aceita());
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM PCP_MAO_OBRA_DIRETA"_s).toString(),
              u"OPERADOR DE FORNO ÇÃO"_s);
    EXPECT_EQ(f.auditorias(u"PCP_MAO_OBRA_DIRETA"_s, u"SALVAR"_s), 1);
    // Blanks alone count as no description.
    MaoObraDireta vazia{0, 1, u"   "_s};
    EXPECT_EQ(GravaMaoObraDireta(f.db, vazia, f.ana).mensagem,
              u"Informe a descrição da Mão de Obra."_s);
    MaoObraDireta semPosto{0, 0, u"X"_s};
    EXPECT_EQ(GravaMaoObraDireta(f.db, semPosto, f.ana).mensagem, u"Informe o Posto de Trabalho."_s);
    // Inserted directly, on the same post, so only the company sets it apart from the row the
    // lists must return.
    f.db.exec(u"INSERT INTO PCP_MAO_OBRA_DIRETA (COD_EMP, COD_MO, COD_POSTO, DESCRICAO) VALUES"
              " (2, 1, 1, 'OUTRA EMPRESA')"_s);
    EXPECT_EQ(ExecutaConsultaPcp(f.db, ConsultaMaoObraDireta(1, QString(), false, true, true)).size(),
              1);
    EXPECT_EQ(
        ExecutaConsultaPcp(f.db, ConsultaMaoObraDireta(1, u"FORNO"_s, true, true, false)).size(), 1);
    // Differs from the call above in the fourth argument alone. With the last three switches set
    // this way the text finds nothing, and the list comes back empty instead of unfiltered.
    EXPECT_EQ(
        ExecutaConsultaPcp(f.db, ConsultaMaoObraDireta(1, u"FORNO"_s, true, false, false)).size(), 0);
    ExcluiMaoObraDireta(f.db, m.codMo, f.ana);
    EXPECT_EQ(f.auditorias(u"PCP_MAO_OBRA_DIRETA"_s, u"EXCLUIR"_s), 1);
}

// Plan 9 (parameter 3): bread 10 at the oven (batch 100, 50 an hour) and at the mixer (no
// capacity), dough 20 at the mixer.
struct CapacidadeFixture : Fixture {
    CapacidadeFixture()
    {
        parametro(3, 1, QDate(2026, 3, 31));
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD, COD_PARAM) VALUES (1, 1, 9, 'PLANO', 3)"_s);
        // Product 30 gets no post below, so it must appear under none of them.
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " COD_PROD, INTERMEDIARIO, QTD_PRODUCAO) VALUES (1, 1, 9, 10, 'N', 100),"
                " (1, 1, 9, 20, 'S', 5), (1, 1, 9, 30, 'N', 7)"_s);
        vinculo(10, 1, 100, 50);
        vinculo(10, 2, 120, 0);
        vinculo(20, 2, 1, 10);
    }
    // A capac of 0 stands for a post with no capacity registered. The 15 minutes of setup stay out
    // of the needed time: 100 at 50 an hour is expected as exactly 2 hours.
    void vinculo(int prod, int posto, double lote, double capac)
    {
        db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO, UNID,"
                " TIPO_ITEM, LOTE_MIN, CAPAC_PRODUCAO_HR, SETUP_MIN) VALUES (1, 1, ?, ?, 'KG',"
                " '04', ?, ?, 15)"_s,
                {prod, posto, lote, capac});
    }
};

TEST(NecessidadesXCapacidade, EachPostAgainstItsHoursAndEachProductAgainstBatchAndCapacity)
{
    CapacidadeFixture f;
    f.horas(1, 2);
    f.horas(1, 3); // two values: the oven listed twice
    QList<PostoCapacidade> postos = CarregaPostosCapacidade(f.db, 1, 9);
    ValidaCapacidadePostos(postos);
    // The oven once per row of hours, plus the mixer, which is listed although it has none. Fatal,
    // because the indexes below need all three.
    ASSERT_EQ(postos.size(), 3);
    // FORNO (2 h, 3 h), MISTURADOR (no hours).
    EXPECT_EQ(postos[0].codPosto, 1);
    EXPECT_DOUBLE_EQ(postos[0].qtdHrs, 2);
    EXPECT_EQ(postos[1].codPosto, 1);
    EXPECT_DOUBLE_EQ(postos[1].qtdHrs, 3);
    // 100 at 50 an hour: 2 hours, equal to the batch, the capacity and the hours: no critique.
    ASSERT_EQ(postos[0].itens.size(), 1);
    const ItemCapacidade &pao = postos[0].itens[0];
    EXPECT_EQ(pao.tempoNecDesc, u"2 horas"_s);
    // 50 an hour over this entry's 2 hours.
    EXPECT_DOUBLE_EQ(pao.capacProducaoTotal, 100);
    EXPECT_TRUE(pao.critica.isEmpty()) << pao.critica.toStdString();
    EXPECT_TRUE(postos[0].critica.isEmpty());

    const PostoCapacidade &misturador = postos[2];
    EXPECT_EQ(misturador.codPosto, 2);
    // The items need 100 + 0.5 hours against none. Critiques are appended one after another, each
    // with a leading space and a closing bar, hence the double space between them.
    EXPECT_EQ(misturador.critica,
              u" Não há horas disponíveis cadastradas para este posto neste período da produção"
              " |  Somatória de horas necessárias dos itens excede o total de horas"
              " disponíveis |"_s);
    ASSERT_EQ(misturador.itens.size(), 2); // PAO DE QUEIJO, then MASSA (descending)
    const ItemCapacidade &semCapacidade = misturador.itens[0];
    EXPECT_EQ(semCapacidade.produto, 10);
    EXPECT_DOUBLE_EQ(semCapacidade.tempoNec, 100); // capacity 0 counts as 1 an hour
    EXPECT_DOUBLE_EQ(semCapacidade.capacProducaoTotal, 0);
    // 100 is below this post's batch of 120 and above a capacity of 0, so both critiques apply.
    EXPECT_EQ(semCapacidade.critica,
              u" Quantidade a produzir deve ser maior que o lote mínimo |  Quantidade a ser"
              " produzida é maior que a capacidade |"_s);
    const ItemCapacidade &massa = misturador.itens[1];
    EXPECT_DOUBLE_EQ(massa.capacProducaoTotal, 10); // one hour when none registered
    // 5 at 10 an hour is half an hour. 5 also lies between the batch of 1 and the capacity of 10,
    // so no critique follows.
    EXPECT_EQ(massa.tempoNecDesc, u"0 horas e 30 minutos"_s);
    EXPECT_TRUE(massa.critica.isEmpty());

    // Company 2 has no plan 9: an empty list, not an error.
    EXPECT_TRUE(CarregaPostosCapacidade(f.db, 2, 9).isEmpty());
    EXPECT_TRUE(TextoValidacoesCapacidade().startsWith(u"Validações efetuadas: \n\n- Cadastro"_s));
}

} // namespace
