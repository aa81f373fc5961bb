// The handheld price adjustment indexes: the save's checks, codes over every company, the IPI
// detail following the type, the current company's list, and delete taking the detail.

#include "salesforce/indice_reaj_afv.h"

#include "configuracoes_afv_fixture.h"
#include "framework/testing/failing_table.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using testing::ConfiguracoesAfvDb;

// A type 0 index that passes the save's checks when given a treatment. The code is left unset, so
// saving it creates a new index, and the description is lower case so that a later read can show
// it comes back in upper case.
IndiceReajAfv ipi(int tratamento)
{
    IndiceReajAfv i;
    i.DESCRICAO = u"ipi lista um"_s;
    i.COD_LSTPRC = u"L1"_s;
    i.COD_TIPO = 0;
    i.COD_TRAT_FISC = tratamento;
    return i;
}

TEST(IndiceReajAfv, ASaveIsRefusedInTheWindowsOrder)
{
    // Copies the valid index and lets the row change it, so the refusal can only come from what
    // that row altered.
    const auto com = [](auto muda) {
        IndiceReajAfv i = ipi(5);
        muda(i);
        return i;
    };
    const struct {
        const char *caso;
        IndiceReajAfv indice;
        const char *mensagem;
    } casos[] = {
        {"no description", com([](auto &i) { i.DESCRICAO.clear(); }),
         "É necessário informar a descrição!"},
        {"no type", com([](auto &i) { i.COD_TIPO.reset(); }),
         "É necessário informar o código do tipo!"},
        {"negative type", com([](auto &i) { i.COD_TIPO = -1; }),
         "É necessário informar o código do tipo!"},
        {"no price list", com([](auto &i) { i.COD_LSTPRC.clear(); }),
         "É necessário informar a lista de preço!"},
        {"IPI without treatment", com([](auto &i) { i.COD_TRAT_FISC.reset(); }),
         "É necessário informar o tratamento fiscal!"},
        {"free index 0", com([](auto &i) {
             // Type 1 asks for a free index instead of a fiscal treatment. Zero is refused just
             // like the empty value in the next row.
             i.COD_TIPO = 1;
             i.INDICE_LIVRE = 0;
         }),
         "É necessário informar o índice de reajuste!"},
        {"free index empty", com([](auto &i) { i.COD_TIPO = 1; }),
         "É necessário informar o índice de reajuste!"},
    };
    ConfiguracoesAfvDb f;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const auto r = GravaIndiceReajAfv(f.db(), c.indice);
        // An assertion rather than an expectation, because the next lines dereference the refusal.
        ASSERT_TRUE(r.recusa);
        EXPECT_EQ(r.recusa->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.recusa->tipo, u"E"_s);
    }
    // Counted once after the loop: no row of the table may have left an index behind.
    EXPECT_EQ(f.contagem(u"PDA_INDICE_REAJ_AFV"_s), 0);
}

TEST(IndiceReajAfv, TheIpiDetailFollowsTheTypeAndTheIndexKeepsItsCompany)
{
    ConfiguracoesAfvDb f;
    // Code 7 under company 2 sets the highest code in use, so the first index saved here gets 7 +
    // 1 = 8. The same row later serves as the index that must not be touched.
    f.db().exec(u"INSERT INTO PDA_INDICE_REAJ_AFV (COD_EMP, ID_INDICE, DESCRICAO, COD_LSTPRC,"
                " COD_TIPO, INDICE_LIVRE) VALUES (2, 7, 'OUTRA', 'L9', 1, 3)"_s);
    const auto novo = GravaIndiceReajAfv(f.db(), ipi(5));
    ASSERT_FALSE(novo.recusa);
    EXPECT_EQ(novo.ID_INDICE, 8); // codes run over every company
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COD_TRAT_FISC FROM PDA_INDICE_REAJ_AFV_IPI"
                          " WHERE ID_INDICE = 8"_s)
                  .toInt(),
              5);
    // An index that was read carries its code, so the saves below update index 8 instead of adding
    // another.
    IndiceReajAfv livre = LeIndiceReajAfv(f.db(), 8);
    EXPECT_EQ(livre.DESCRICAO, u"IPI LISTA UM"_s);
    livre.COD_TIPO = 1;
    livre.INDICE_LIVRE = 2.5;
    ASSERT_FALSE(GravaIndiceReajAfv(f.db(), livre).recusa);
    // Going from type 0 to type 1 removes the detail row; the type decides whether it exists.
    EXPECT_EQ(f.contagem(u"PDA_INDICE_REAJ_AFV_IPI"_s), 0);
    EXPECT_DOUBLE_EQ(f.db()
                         .scalar(u"SELECT INDICE_LIVRE FROM PDA_INDICE_REAJ_AFV"
                                 " WHERE ID_INDICE = 8"_s)
                         .toDouble(),
                     2.5);
    // Back to type 0: the detail row returns and the 2.5 stored for type 1 is cleared to null.
    IndiceReajAfv deVolta = LeIndiceReajAfv(f.db(), 8);
    deVolta.COD_TIPO = 0;
    deVolta.COD_TRAT_FISC = 6;
    ASSERT_FALSE(GravaIndiceReajAfv(f.db(), deVolta).recusa);
    EXPECT_EQ(f.contagem(u"PDA_INDICE_REAJ_AFV_IPI"_s), 1);
    EXPECT_TRUE(f.db()
                    .scalar(u"SELECT INDICE_LIVRE FROM PDA_INDICE_REAJ_AFV"
                            " WHERE ID_INDICE = 8"_s)
                    .isNull());
    // Saving again with the type unchanged must replace the treatment, not add a second detail
    // row.
    deVolta.COD_TRAT_FISC = 7;
    GravaIndiceReajAfv(f.db(), deVolta);
    EXPECT_EQ(LeIndiceReajAfv(f.db(), 8).COD_TRAT_FISC, std::optional(7));
    EXPECT_EQ(f.contagem(u"PDA_INDICE_REAJ_AFV_IPI"_s), 1);

    // Another company's index is neither listed nor written from here.
    IndiceReajAfv alheio = ipi(5);
    // Code 7 belongs to company 2. The save throws instead of returning a refusal, and the row
    // keeps its company.
    alheio.ID_INDICE = 7;
    EXPECT_ANY_THROW(GravaIndiceReajAfv(f.db(), alheio));
    EXPECT_EQ(
        f.db().scalar(u"SELECT COD_EMP FROM PDA_INDICE_REAJ_AFV WHERE ID_INDICE = 7"_s).toInt(), 2);
    db::Dataset lista(f.db());
    DeclaraListaIndicesReajAfv(lista);
    PesquisaIndicesReajAfv(lista, {.todos = true});
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(lista.FieldByName(u"TIPO_TRAD"_s).AsString(), u"0 - IPI"_s);
    // By default the text matches inside "IPI LISTA UM" whatever its case; with semelhanca off the
    // same text finds nothing.
    PesquisaIndicesReajAfv(lista, {.texto = u"lista"_s});
    EXPECT_EQ(lista.RecordCount(), 1);
    PesquisaIndicesReajAfv(lista, {.texto = u"lista"_s, .semelhanca = false});
    EXPECT_EQ(lista.RecordCount(), 0);
}

TEST(IndiceReajAfv, AFailingDetailLeavesNoIndexAndDeleteTakesTheDetail)
{
    ConfiguracoesAfvDb f;
    {
        // Writes to the detail table fail while this object lives, so the block must end before
        // the save that should succeed.
        tarvo::testing::FalhaAoGravar falha(f.db(), u"PDA_INDICE_REAJ_AFV_IPI"_s, u"disco cheio"_s);
        EXPECT_ANY_THROW(GravaIndiceReajAfv(f.db(), ipi(5)));
    }
    // The index row must be undone together with the failed detail, and the next save still gets
    // code 1.
    EXPECT_EQ(f.contagem(u"PDA_INDICE_REAJ_AFV"_s), 0);
    const int id = GravaIndiceReajAfv(f.db(), ipi(5)).ID_INDICE;
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(ExcluiIndiceReajAfv(f.db(), id));
    // Counts cannot be negative, so a sum of 0 proves both tables empty.
    EXPECT_EQ(f.contagem(u"PDA_INDICE_REAJ_AFV"_s) + f.contagem(u"PDA_INDICE_REAJ_AFV_IPI"_s), 0);
}

} // namespace
} // namespace tarvo::salesforce
