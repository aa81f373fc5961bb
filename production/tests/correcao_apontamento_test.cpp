// The K270 correction of a production record: the bookkeeping period after the record's month,
// products and inputs of the record only, one correction per record written whole, deleted
// with its items and inputs, and with the record.

#include "production/correcao_apontamento.h"

#include "producao_fixture.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Takes a K270 correction through its whole life: opened for a production record, filled with
// products and inputs, checked, saved, altered and deleted. Fixture stores record 4 with two
// products of one input each, and correcao() builds a correction ready to save through the same
// calls the tests examine. The record read by LeApontamento decides what may be added, while
// GravaCorrecao applies the period rules again and writes the new key into the object, which sets
// a later alteration apart from a second correction. The period test needs no database, since
// ValidaCorrecao receives the record's date and today's.
struct Fixture : ProducaoFixture {
    Fixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'PCP', 3, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD) VALUES (1, 1, 9, 'PLANO')"_s);
        // Record 4 of 15/03/2024: product 10 with input 30, product 20 with input 40.
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT,"
                " COD_PLANO_PROD, COD_POSTO, DT_HR_APONT, CONSIDERA_EST) VALUES (1, 1, 4, 9, 1, ?,"
                " 'S')"_s,
                {QDateTime(QDate(2024, 3, 15), QTime(9, 0))});
        // COD_APONT_PROD ties an input to its product. With two pairs, an input can belong to the
        // record and still be wrong for the product chosen.
        for (auto [prod, insumo] : {std::pair{10, 30}, std::pair{20, 40}}) {
            db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                    " COD_PROD, UNID, QTD_PROD_LIQ, QTD_PERDA) VALUES (1, 1, 4, ?, 'KG', 10, 0)"_s,
                    {prod});
            db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV, COD_APONT,"
                    " COD_APONT_PROD, COD_PROD, UNID, QTD, PERDA) VALUES (1, 1, 4, ?, ?, 'KG', 5,"
                    " 0)"_s,
                    {prod, insumo});
        }
    }
    // Dereferenced without a check, which holds because the constructor inserted record 4. Not to
    // be called once a test has deleted it.
    ApontamentoProducao registro() { return *LeApontamento(db, 1, 4); }
    // A correction of 04/2024: product 10 corrected to 9.5, its input 30 to 4.
    CorrecaoApontamento correcao()
    {
        // Nothing is stored yet, so this opens a new correction already tied to the record.
        CorrecaoApontamento c = AbreCorrecaoApontamento(db, 1, 1, 4);
        c.mes = u"4"_s;
        c.ano = u"2024"_s;
        const ApontamentoProducao ap = registro();
        EXPECT_TRUE(AdicionaItemCorrecao(ap, c, 10).aceita());
        EXPECT_TRUE(AdicionaInsumoCorrecao(ap, c, 10, 30).aceita());
        // Rows are added with a quantity of 0, which the rules refuse for an input, so the
        // quantities are set before the correction is handed out.
        c.itens[0].qtdCorrigida = 9.5;
        c.insumos[0].qtdCorrigida = 4;
        return c;
    }
};

} // namespace

TEST(CorrecaoApontamento, TheBookkeepingPeriodComesAfterTheRecordsMonth)
{
    const QDate registro(2024, 3, 15);
    CorrecaoApontamento c;
    // One valid item, so that the period is all that can be refused in the cases below.
    c.itens << ItemCorrecao{10, 1};
    struct Caso {
        const char16_t *mes;
        const char16_t *ano;
        const char16_t *mensagem; // empty: accepted
    };
    // Months compare as numbers, so 03 and 3 are the same. The year is compared first: 12/2023
    // gets the year's message although 12 is after 3, and 01/2025 passes although 1 is before it.
    // The limits on the year come before the comparison with the record, as 2010 is called invalid
    // and not smaller. The upper limit is the year after today's: 2027 passes, 2028 does not.
    const Caso casos[] = {
        {u"03", u"2024", u"O PERÍODO de escrituração do registro K270 não pode ser IGUAL ao do"
                         " Apontamento de Produção!"},
        {u"3", u"2024", u"O PERÍODO de escrituração do registro K270 não pode ser IGUAL ao do"
                        " Apontamento de Produção!"},
        {u"02", u"2024", u"O MÊS de escrituração do registro K270 não pode ser MENOR do"
                         " Apontamento de Produção!"},
        {u"12", u"2023", u"O ANO de escrituração do registro K270 não pode ser MENOR ao do"
                         " Apontamento de Produção!"},
        {u"4", u"2024", u""},
        {u"01", u"2025", u""},
        {u"12", u"2027", u""},
        {u"", u"2024", u"Informe o MÊS para ser escriturada a correção!"},
        {u"13", u"2024", u"Informe um MÊS válido!"},
        {u"0", u"2024", u"Informe um MÊS válido!"},
        {u"4", u"", u"Informe o ANO para ser escriturada a correção!"},
        {u"4", u"2010", u"Informe um ANO válido!"},
        {u"4", u"2028", u"Informe um ANO válido!"},
    };
    for (const Caso &k : casos) {
        c.mes = QString::fromUtf16(k.mes);
        c.ano = QString::fromUtf16(k.ano);
        SCOPED_TRACE((c.mes + u'/' + c.ano).toStdString());
        EXPECT_EQ(ValidaCorrecao(c, registro, kHoje).mensagem, QString::fromUtf16(k.mensagem));
    }
    // The last case left 2028 in c. With a valid period again, only the quantity is at fault.
    c.mes = u"4"_s;
    c.ano = u"2024"_s;
    c.insumos << InsumoCorrecao{10, 30, 0};
    EXPECT_EQ(ValidaCorrecao(c, registro, kHoje).mensagem, u"Informe a quantidade corrigida!"_s);
    // The input goes as well as the item; its zero quantity would otherwise be a second reason to
    // refuse.
    c.insumos.clear();
    c.itens.clear();
    EXPECT_EQ(ValidaCorrecao(c, registro, kHoje).mensagem, u"Informe ao menos um ITEM!"_s);
}

TEST(CorrecaoApontamento, OnlyTheRecordsProductsAndTheirInputsAreCorrected)
{
    Fixture f;
    // The functions that add rows receive no database: they judge by this copy of the record and
    // by what c already holds.
    const ApontamentoProducao ap = f.registro();
    CorrecaoApontamento c = AbreCorrecaoApontamento(f.db, 1, 1, 4);
    // No stored correction is not an error: the object comes back usable, only marked as new.
    EXPECT_FALSE(c.existia());
    // Product 0 means none chosen, and has its own message ahead of any check on the input.
    EXPECT_EQ(AdicionaInsumoCorrecao(ap, c, 0, 30).mensagem,
              u"Necessário informar o item produzido do insumo consumido!"_s);
    EXPECT_EQ(AdicionaItemCorrecao(ap, c, 50).mensagem,
              u"Produto selecionado (50) não relacionado a este Apontamento, impossível"
              " continuar."_s);
    ASSERT_TRUE(AdicionaItemCorrecao(ap, c, 10).aceita());
    // Once a product: its row stays the one corrected.
    ASSERT_TRUE(AdicionaItemCorrecao(ap, c, 10).aceita());
    // Input 40 belongs to product 20.
    EXPECT_EQ(AdicionaInsumoCorrecao(ap, c, 10, 40).mensagem,
              u"Produto selecionado (40) não relacionado aos Insumos deste Item (10) do"
              " Apontamento, impossível continuar."_s);
    EXPECT_TRUE(AdicionaInsumoCorrecao(ap, c, 10, 30).aceita());
    // A repeated input is accepted too, without a second row, as the sizes below show.
    EXPECT_TRUE(AdicionaInsumoCorrecao(ap, c, 10, 30).aceita());
    EXPECT_EQ(c.itens.size(), 1);
    EXPECT_EQ(c.insumos.size(), 1);
    EXPECT_DOUBLE_EQ(c.itens[0].qtdCorrigida, 0);
}

TEST(CorrecaoApontamento, OneCorrectionARecordSavedWholeAndDeletedWithItsRows)
{
    Fixture f;
    CorrecaoApontamento c = f.correcao();
    ASSERT_TRUE(GravaCorrecao(f.db, c, f.ana).aceita());
    // The save wrote the key into c.
    EXPECT_GT(c.codCorrecao, 0);
    // Read again from the database, so the checks below see what was stored and not what c holds.
    CorrecaoApontamento lida = AbreCorrecaoApontamento(f.db, 1, 1, 4);
    ASSERT_TRUE(lida.existia());
    EXPECT_EQ(lida.mes, u"4"_s);
    EXPECT_EQ(lida.ano, u"2024"_s);
    EXPECT_EQ(lida.usuarioCad, u"ANA"_s);
    ASSERT_EQ(lida.itens.size(), 1);
    EXPECT_DOUBLE_EQ(lida.itens[0].qtdCorrigida, 9.5);
    ASSERT_EQ(lida.insumos.size(), 1);
    // The input comes back still tied to its product.
    EXPECT_EQ(lida.insumos[0].codApontProd, 10);

    // Altered: the items written again, the alteration stamped.
    lida.itens[0].qtdCorrigida = 8;
    // The emptied list must also remove the input stored by the first save; writing only the rows
    // given would leave it behind.
    lida.insumos.clear();
    ASSERT_TRUE(GravaCorrecao(f.db, lida, f.ana).aceita());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO_INSUMOS_CORRECAO"_s), 0);
    EXPECT_EQ(AbreCorrecaoApontamento(f.db, 1, 1, 4).usuarioAlt, u"ANA"_s);

    // A second correction of the same record (a window opened before the first save).
    CorrecaoApontamento outra;
    // Filled by hand, with no key, as AbreCorrecaoApontamento would now return the stored
    // correction. Period and product are valid, leaving the existing correction as the only reason
    // to refuse.
    outra.filial = 1;
    outra.codApont = 4;
    outra.mes = u"5"_s;
    outra.ano = u"2024"_s;
    outra.itens << ItemCorrecao{20, 1};
    EXPECT_EQ(GravaCorrecao(f.db, outra, f.ana).mensagem,
              u"Este Apontamento de Produção já possui correção (K270)."_s);
    // A refused save leaves the key at 0, so the object does not pass for a stored one.
    EXPECT_EQ(outra.codCorrecao, 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO_CORRECAO"_s), 1);
    // The key refuses it even past the rules.
    EXPECT_THROW(f.db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_CORRECAO (COD_EMP, COD_DIV,"
                           " COD_APONT, COD_CORRECAO) VALUES (1, 1, 4, 99)"_s),
                 Error);

    ExcluiCorrecao(f.db, lida, f.ana);
    for (const char16_t *t : {u"PCP_APONTAMENTO_PRODUCAO_CORRECAO",
                              u"PCP_APONTAMENTO_PRODUCAO_ITENS_CORRECAO",
                              u"PCP_APONTAMENTO_PRODUCAO_INSUMOS_CORRECAO"})
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM "_s + QString::fromUtf16(t)), 0);
}

TEST(CorrecaoApontamento, AnInvalidPeriodOrARecordOfAnotherCompanyWritesNothing)
{
    Fixture f;
    CorrecaoApontamento c = f.correcao();
    // The record's own month. The save checks the period itself, so a caller that skips
    // ValidaCorrecao gains nothing.
    c.mes = u"3"_s;
    EXPECT_FALSE(GravaCorrecao(f.db, c, f.ana).aceita());
    // A copy, so f.ana keeps her company. The record is looked up in the user's company, which the
    // correction cannot override.
    UsuarioPcp outro = f.ana;
    outro.empresa = 2;
    // Valid again, so that only the company can cause the refusal.
    c.mes = u"4"_s;
    EXPECT_EQ(GravaCorrecao(f.db, c, outro).mensagem, u"Apontamento de Produção não encontrado!"_s);
    // Neither refusal left a header or an item behind.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO_CORRECAO"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO_ITENS_CORRECAO"_s), 0);
}

TEST(CorrecaoApontamento, DeletingTheRecordDeletesItsCorrection)
{
    Fixture f;
    f.db.exec(u"UPDATE PCP_APONTAMENTO_PRODUCAO SET CONSIDERA_EST = 'N'"_s);
    CorrecaoApontamento c = f.correcao();
    ASSERT_TRUE(GravaCorrecao(f.db, c, f.ana).aceita());
    // ExcluiCorrecao is not called: deleting the record alone has to clear the correction.
    ASSERT_TRUE(ExcluiApontamento(f.db, 4, f.ana).aceita());
    // The correction still held an item and an input at this point, so all three tables had a row
    // to lose.
    for (const char16_t *t : {u"PCP_APONTAMENTO_PRODUCAO_CORRECAO",
                              u"PCP_APONTAMENTO_PRODUCAO_ITENS_CORRECAO",
                              u"PCP_APONTAMENTO_PRODUCAO_INSUMOS_CORRECAO"})
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM "_s + QString::fromUtf16(t)), 0);
}
