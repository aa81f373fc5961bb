/*
 * Runs the registers that planning depends on, namely parameter sets, work posts and the links of
 * products to posts, against the fixture's database. Saves and the deletion of a link answer a
 * broken rule with a message, and an empty message means accepted; a missing user right throws
 * instead. A save fills in the code of a new record in the struct passed to it, so later saves,
 * searches and deletes in a test rely on the earlier save having succeeded. Audit rows are counted
 * beside the data, because each accepted write has to leave its trace.
 */
#include "production/parametros_pcp.h"
#include "production/postos_trabalho.h"

#include "producao_fixture.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Builds a set of branch 1 that is valid apart from the dates given. The description is in small
// letters so that the tests can see it stored in capitals.
ParametroPcp parametro(const QDate &ini, const QDate &fim)
{
    ParametroPcp p;
    p.filial = 1;
    p.descricao = u"primeiro trimestre"_s;
    p.dtPlanoIni = ini;
    p.dtPlanoFim = fim;
    return p;
}

TEST(ParametrosPcp, TheFinalDateIsTodayOrLaterAndNotBeforeTheStart)
{
    ProducaoFixture f;
    // A plan ending today is the earliest one accepted, whether it starts today or ten days ago.
    // In the last row both dates lie ahead, so only their order can cause the refusal.
    const struct {
        QDate ini, fim;
        const char16_t *recusa;
    } casos[] = {
        {kHoje.addDays(-10), kHoje.addDays(-1),
         u"A data final do plano não pode ser menor que a data de hoje!"},
        {kHoje, kHoje, u""},
        {kHoje.addDays(-10), kHoje, u""},
        {kHoje.addDays(5), kHoje.addDays(2), u"Data inicial maior que data final."},
    };
    for (const auto &c : casos) {
        ParametroPcp p = parametro(c.ini, c.fim);
        // An accepted save has an empty message, and in Qt an empty string equals a null one, so
        // the u"" rows match it.
        EXPECT_EQ(GravaParametroPcp(f.db, p, f.ana).mensagem, QString::fromUtf16(c.recusa))
            << c.ini.toString().toStdString() << " " << c.fim.toString().toStdString();
    }
    ParametroPcp semDescricao = parametro(kHoje, kHoje);
    // Spaces alone count as no description.
    semDescricao.descricao = u"   "_s;
    EXPECT_EQ(GravaParametroPcp(f.db, semDescricao, f.ana).mensagem, u"Informe a descrição!"_s);
    // Five saves were tried and two accepted; the refused ones left no row and the two sets have
    // different codes.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PARAM"_s), 2);
    EXPECT_EQ(f.conta(u"SELECT COUNT(DISTINCT COD_PARAM) FROM PCP_PARAM"_s), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM PCP_PARAM WHERE COD_PARAM = 1"_s).toString(),
              u"PRIMEIRO TRIMESTRE"_s);
}

TEST(ParametrosPcp, SavedAndDeletedWithTheirAuditRows)
{
    ProducaoFixture f;
    ParametroPcp p = parametro(kHoje, kHoje.addDays(10));
    ASSERT_TRUE(GravaParametroPcp(f.db, p, f.ana).aceita());
    EXPECT_EQ(f.auditorias(u"PCP_PARAM"_s, u"SALVAR"_s), 1);
    p.descricao = u"outro"_s;
    ASSERT_TRUE(GravaParametroPcp(f.db, p, f.ana).aceita());
    // The change's before-image holds the old description only where it changed.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'SALVAR' AND"
                      " FLASH_ANTERIOR = 'DESCRICAO: PRIMEIRO TRIMESTRE|USUARIO_ALT: |DT_HR_ALT: |'"_s),
              1);
    // The user of the change is stamped only on a change: the before-image above shows the field
    // still blank after the first save.
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_ALT FROM PCP_PARAM"_s).toString(), u"ANA"_s);
    ExcluiParametroPcp(f.db, p.codParam, f.ana);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PARAM"_s), 0);
    EXPECT_EQ(f.auditorias(u"PCP_PARAM"_s, u"EXCLUIR"_s), 1);
    // The audit row of a delete keeps the values the record had at the end, here the changed
    // description.
    EXPECT_TRUE(f.db.scalar(u"SELECT FLASH_ATUAL FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s)
                    .toString()
                    .contains(u"DESCRICAO: OUTRO|"_s));
    // Without the right nothing is written.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    ParametroPcp outro = parametro(kHoje, kHoje);
    // The right is read from the user's menu rows, which were just removed. This failure is an
    // exception and not a refusal message, so callers have to handle both.
    EXPECT_THROW(GravaParametroPcp(f.db, outro, f.ana), Error);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PARAM"_s), 0);
}

TEST(ParametrosPcp, TheSearchFindsASetByItsFinalDate)
{
    ProducaoFixture f;
    // Two sets with the same dates in companies 1 and 2, so a search that forgot the company would
    // find two. A QDateTime made from a valid date and an empty QTime is at midnight.
    f.db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
              " DT_PLANO_FIM) VALUES (1, 1, 1, 'T1', ?, ?), (2, 1, 2, 'OUTRA', ?, ?)"_s,
              {QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime()),
               QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
    // The period is compared with the final date, 31 March, which lies between 15 March and 20
    // April.
    EXPECT_EQ(PesquisaParametrosPcp(f.db, 1, {{QDate(2026, 3, 15), QDate(2026, 4, 20)}}).size(), 1);
    // January lies inside the plan but does not contain its final date, so nothing is found.
    EXPECT_EQ(PesquisaParametrosPcp(f.db, 1, {{QDate(2026, 1, 1), QDate(2026, 1, 31)}}).size(), 0);
    // Both ends of the period are included.
    EXPECT_EQ(PesquisaParametrosPcp(f.db, 1, {{QDate(2026, 3, 31), QDate(2026, 3, 31)}}).size(), 1);
    // Without a period the company still limits the search, so one of the two sets comes back.
    EXPECT_EQ(PesquisaParametrosPcp(f.db, 1, std::nullopt).size(), 1);
}

TEST(ParametrosPcp, ANewSetCopiesTheSwitchesOfTheCompanysNewestSet)
{
    ProducaoFixture f;
    // With no set to copy from, the switches start at N and the plan starts today.
    ParametroPcp vazio = NovoParametroPcp(f.db, 1, 1);
    for (const QString &s : {vazio.pedVdaNFat, vazio.pedCompNReceb, vazio.habMovEst,
                             vazio.carItensOp, vazio.qtdInsumos, vazio.qtdInsumosIgualOp})
        EXPECT_EQ(s, u"N"_s);
    EXPECT_EQ(vazio.dtPlanoIni, kHoje);
    // Another company's newer set is not this company's to copy.
    f.db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, PED_VDA_N_FAT,"
              " HAB_MOV_EST, MOV_EST_FISCFISIC, CAR_ITENS_OP) VALUES (1, 1, 3, 'A', 'S', 'S', 2,"
              " 'S'), (1, 2, 4, 'B', 'N', 'N', NULL, 'N'), (2, 1, 9, 'C', 'N', 'N', NULL, 'N')"_s);
    // The branch's own newest set, 3, comes before the company's newest, 4, which belongs to
    // branch 2. Were it otherwise, the switches would read N.
    const ParametroPcp filial1 = NovoParametroPcp(f.db, 1, 1);
    EXPECT_EQ(filial1.pedVdaNFat, u"S"_s);
    EXPECT_EQ(filial1.carItensOp, u"S"_s);
    // The fallback of -1 makes an unset value fail the comparison instead of reading an empty
    // optional.
    EXPECT_EQ(filial1.movEstFiscFisic.value_or(-1), 2);
    EXPECT_EQ(NovoParametroPcp(f.db, 1, 2).pedVdaNFat, u"N"_s);
    EXPECT_EQ(NovoParametroPcp(f.db, 1, 7).pedVdaNFat, u"N"_s); // the company's newest, 4
    // Stock movement on without a kind moves the physical stock.
    ParametroPcp p = parametro(kHoje, kHoje);
    // The kind of movement is left unset on purpose: the save fills in 0.
    p.habMovEst = u"S"_s;
    ASSERT_TRUE(GravaParametroPcp(f.db, p, f.ana).aceita());
    EXPECT_EQ(f.db.scalar(u"SELECT MOV_EST_FISCFISIC FROM PCP_PARAM WHERE COD_PARAM = ?"_s,
                          {p.codParam})
                  .toInt(),
              0);
    // Codes are counted within the company: the highest in company 1 is 4, so the next is 5, and
    // code 9 of company 2 plays no part.
    EXPECT_EQ(p.codParam, 5);
}

TEST(PostosTrabalho, ABranchComesBeforeTheNameAndTheNameIsKeptInCapitals)
{
    ProducaoFixture f;
    PostoTrabalho p;
    EXPECT_DOUBLE_EQ(p.equipeQtd, 1.0);
    EXPECT_EQ(p.estoqueInter, u"N"_s);
    // Branch and description are both missing here, so this also fixes the order of the two
    // checks.
    EXPECT_EQ(GravaPostoTrabalho(f.db, p, f.ana).mensagem, u"Informe a Filial."_s);
    p.filial = 1;
    p.descricao = u"   "_s;
    EXPECT_EQ(GravaPostoTrabalho(f.db, p, f.ana).mensagem,
              u"Informe a Descrição do Posto de Trabalho."_s);
    p.descricao = u"embaladora"_s;
    ASSERT_TRUE(GravaPostoTrabalho(f.db, p, f.ana).aceita());
    // The fixture already holds posts up to 3, so the new one gets 4.
    EXPECT_EQ(p.codPosto, 4);
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM PCP_POSTO_TRAB WHERE COD_POSTO = 4"_s).toString(),
              u"EMBALADORA"_s);
    EXPECT_EQ(f.auditorias(u"PCP_POSTO_TRAB"_s, u"SALVAR"_s), 1);
    EXPECT_EQ(TextoEstoqueIntermediario(false),
              u"Não implica necessidade de apontamento de produção"_s);
    const db::RowSet achados = PesquisaPostosTrabalho(f.db, 1, u"forno"_s, true, false);
    ASSERT_EQ(achados.size(), 2);
    EXPECT_EQ(achados.value(0, u"FILIAL"_s).toString(), u"1 - FILIAL 1"_s);
    EXPECT_EQ(achados.value(0, u"DESC_ESTOQUE"_s).toString(), u"NÃO"_s);
    // A percent sign is searched for as plain text. Taken as an SQL wildcard it would match the
    // posts of the branch.
    EXPECT_EQ(PesquisaPostosTrabalho(f.db, 1, u"%"_s, true, false).size(), 0);
}

TEST(ProdutosPostoTrabalho, OneProductAtOnePostOncePerBranch)
{
    ProducaoFixture f;
    // Builds an unsaved link; the key is written as branch, product and post.
    const auto linha = [](int div, int prod, int posto) {
        ProdutoPostoTrabalho l;
        l.chave = {div, prod, posto};
        return l;
    };
    ProdutoPostoTrabalho a = linha(1, 10, 1);
    ASSERT_TRUE(GravaProdutoPostoTrabalho(f.db, a, f.ana).aceita());
    const QString duplicado = u"Cadastro duplicado. Já existe um cadastro com mesmo produto e"
                              " posto/máquina para a mesma filial. Operação Cancelada."_s;
    // Same key as the first link but in a fresh struct, so the save takes it for a new record and
    // refuses it.
    ProdutoPostoTrabalho deNovo = linha(1, 10, 1);
    EXPECT_EQ(GravaProdutoPostoTrabalho(f.db, deNovo, f.ana).mensagem, duplicado);
    ProdutoPostoTrabalho outraFilial = linha(2, 10, 3);
    EXPECT_TRUE(GravaProdutoPostoTrabalho(f.db, outraFilial, f.ana).aceita());
    // Saved unchanged, the row does not collide with itself; moved onto another row it does.
    a.loteMin = 5;
    EXPECT_TRUE(GravaProdutoPostoTrabalho(f.db, a, f.ana).aceita());
    ProdutoPostoTrabalho b = linha(1, 10, 2);
    ASSERT_TRUE(GravaProdutoPostoTrabalho(f.db, b, f.ana).aceita());
    // The key of a saved link can be edited. Moving this one from post 2 to post 1 would land on
    // the first link, so the duplicate check also has to run on changes.
    b.chave.codPosto = 1;
    EXPECT_EQ(GravaProdutoPostoTrabalho(f.db, b, f.ana).mensagem, duplicado);
    // The first link, the one in branch 2 and the one at post 2 remain; neither refusal added a
    // row.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PROD_POSTO_TRAB"_s), 3);
    // Any type typed by code is taken; unit and type are the product's.
    ProdutoPostoTrabalho caneta = linha(1, 50, 1);
    ASSERT_TRUE(GravaProdutoPostoTrabalho(f.db, caneta, f.ana).aceita());
    // The struct was given no item type, so the stored 07 comes from the product's own record.
    EXPECT_EQ(f.db.scalar(u"SELECT TIPO_ITEM FROM PCP_PROD_POSTO_TRAB WHERE COD_PROD = 50"_s)
                  .toString(),
              u"07"_s);
    // A zero in the key means nothing was chosen and gives a different message from a code that
    // does not exist. A post has to belong to the branch in the key, so post 3 counts as unknown
    // in branch 1.
    const struct {
        ChaveProdPosto chave;
        const char16_t *recusa;
    } recusas[] = {
        {{1, 0, 1}, u"Por favor, selecione um produto."},
        {{1, 10, 0}, u"Por favor, selecione um Posto/Máquina."},
        {{1, 99, 1}, u"Produto não cadastrado"},
        {{1, 10, 3}, u"Posto/Máquina não cadastrado"}, // a post of branch 2
    };
    for (const auto &c : recusas) {
        ProdutoPostoTrabalho l;
        l.chave = c.chave;
        EXPECT_EQ(GravaProdutoPostoTrabalho(f.db, l, f.ana).mensagem, QString::fromUtf16(c.recusa));
    }
    const db::RowSet lista = PesquisaProdutosPostoTrabalho(f.db, 1, false, u"caneta"_s, true, false);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.value(0, u"DESC_TIPO_ITEM"_s).toString(), u"07-MATERIAL DE USO E CONSUMO"_s);
}

TEST(ProdutosPostoTrabalho, ARowATreeUsesIsNotDeleted)
{
    ProducaoFixture f;
    f.vinculo(1, 10, 1);
    f.vinculo(1, 30, 2);
    f.db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD,"
              " COD_POSTO) VALUES (1, 1, 7, 10, 1, 1)"_s);
    // The refusal comes back as a message that ends with the number of the tree using the link, so
    // the user can find it.
    const RecusaPcp r = ExcluiProdutoPostoTrabalho(f.db, {1, 10, 1}, f.ana);
    EXPECT_TRUE(r.mensagem.startsWith(u"Erro ao excluir produto material pois o mesmo possui"
                                      " vinculo na Árvore de Produtos! Msg.Original: "_s));
    EXPECT_TRUE(r.mensagem.endsWith(u"árvore 7."_s)) << r.mensagem.toStdString();
    // The refused delete removes neither link and writes no audit row.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PROD_POSTO_TRAB"_s), 2);
    EXPECT_EQ(f.auditorias(u"PCP_PROD_POSTO_TRAB"_s, u"EXCLUIR"_s), 0);
    // No tree uses product 30 at post 2, so this link can go.
    EXPECT_TRUE(ExcluiProdutoPostoTrabalho(f.db, {1, 30, 2}, f.ana).aceita());
    EXPECT_EQ(f.auditorias(u"PCP_PROD_POSTO_TRAB"_s, u"EXCLUIR"_s), 1);
}

} // namespace
