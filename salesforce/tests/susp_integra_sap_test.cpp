// The SAP integration suspensions: one active per branch (also against a second workstation),
// an inactive one final, the company's first numbered 1, an audit row per save, and the order
// control run only when the inactivation leaves the period's orders out.

#include "salesforce/susp_integra_sap.h"

#include "configuracoes_afv_fixture.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;
using testing::ConfiguracoesAfvDb;

SuspensaoSap suspensao(int filial, int acao = 1)
{
    SuspensaoSap s;
    s.COD_DIV = filial;
    s.ACAO_DESATIVAR = acao;
    return s;
}

TEST(SuspensaoIntegraSap, ASecondActiveSuspensionOfABranchIsRefusedUntilTheFirstIsInactive)
{
    ConfiguracoesAfvDb f;
    EXPECT_EQ(ValidaSuspensaoSap(f.db(), suspensao(0))->mensagem, u"Informe a filial!"_s);
    SuspensaoSap semAcao = suspensao(1);
    semAcao.ACAO_DESATIVAR.reset();
    EXPECT_EQ(ValidaSuspensaoSap(f.db(), semAcao)->mensagem, u"Escolha a opção de desativação!"_s);

    const auto primeira = GravaSuspensaoSap(f.db(), suspensao(1));
    ASSERT_FALSE(primeira.recusa);
    EXPECT_EQ(primeira.ID_SUSPENSAO, 1);
    const auto segunda = GravaSuspensaoSap(f.db(), suspensao(1));
    ASSERT_TRUE(segunda.recusa);
    EXPECT_EQ(segunda.recusa->mensagem,
              u"Filial 1 - 1-MATRIZ NORTE já possui suspensão ativa cadastrada!"_s);
    EXPECT_EQ(GravaSuspensaoSap(f.db(), suspensao(2)).ID_SUSPENSAO, 2);

    SuspensaoSap inativa = suspensao(1, 0);
    inativa.ID_SUSPENSAO = 1;
    inativa.COD_STATUS = u"1"_s;
    ASSERT_FALSE(GravaSuspensaoSap(f.db(), inativa).recusa);
    EXPECT_EQ(GravaSuspensaoSap(f.db(), suspensao(1)).ID_SUSPENSAO, 3);
    EXPECT_EQ(PermiteAlterarSuspensaoSap(f.db(), 1)->mensagem,
              u"Suspensão inativa! Alteração no cadastro bloqueada."_s);
    inativa.COD_STATUS = u"0"_s;
    EXPECT_EQ(GravaSuspensaoSap(f.db(), inativa).recusa->mensagem,
              u"Suspensão inativa! Alteração no cadastro bloqueada."_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COD_STATUS FROM PDA_SUSP_INTEGRA_SAP WHERE"
                            " ID_SUSPENSAO = 1"_s),
              u"1"_s);
}

TEST(SuspensaoIntegraSap, EachSaveWritesOneAuditRowAndARegistrationsHasNoAlterationData)
{
    ConfiguracoesAfvDb f;
    GravaSuspensaoSap(f.db(), suspensao(1, 0));
    SuspensaoSap alterada = suspensao(1, 1);
    alterada.ID_SUSPENSAO = 1;
    f.db().setFixedClock(QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
    ASSERT_FALSE(GravaSuspensaoSap(f.db(), alterada).recusa);
    const db::RowSet a = AuditoriaSuspensaoSap(f.db(), 1);
    ASSERT_EQ(a.size(), 2);
    EXPECT_TRUE(a.value(0, u"ALTERACAO_DTHR"_s).isNull());
    EXPECT_TRUE(a.value(0, u"ALTERACAO_USER"_s).isNull());
    EXPECT_EQ(a.value(0, u"ACAO_TRAD"_s), u"Integrar ao SAP"_s);
    EXPECT_EQ(a.value(1, u"ALTERACAO_USER"_s).toString(), u"MARIA"_s);
    EXPECT_EQ(a.value(1, u"ACAO_TRAD"_s), u"Ignorar na integração"_s);
    EXPECT_EQ(a.value(1, u"STATUS_TRAD"_s), u"Ativa"_s);
    EXPECT_EQ(a.value(1, u"ALTERACAO_DTHR"_s).toDateTime(),
              QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
}

TEST(SuspensaoIntegraSap, InactivatingWithIgnoreMarksTheOrdersReceivedMeanwhile)
{
    const struct {
        const char *caso;
        int acao;
        int marcados;
    } casos[] = {{"Ignorar na integração", 1, 2}, {"Integrar ao SAP", 0, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ConfiguracoesAfvDb f; // registered at 2026-03-10 09:30
        const QDate dia(2026, 3, 10);
        f.pedido(1, 100, QDateTime(dia, QTime(9, 0)), {10});     // before
        f.pedido(2, 100, QDateTime(dia, QTime(10, 0)), {10});    // during
        f.pedido(3, 100, QDateTime(dia, QTime(11, 0)), {10});    // during
        f.pedido(4, 100, QDateTime(dia, QTime(11, 0)), {10}, 2); // another branch
        f.pedido(5, 100, QDateTime(dia, QTime(13, 0)), {10});    // after
        ASSERT_FALSE(GravaSuspensaoSap(f.db(), suspensao(1, c.acao)).recusa);
        f.db().setFixedClock(QDateTime(dia, QTime(12, 0)));
        SuspensaoSap inativa = suspensao(1, c.acao);
        inativa.ID_SUSPENSAO = 1;
        inativa.COD_STATUS = u"1"_s;
        ASSERT_FALSE(GravaSuspensaoSap(f.db(), inativa).recusa);
        EXPECT_EQ(f.contagem(u"PDA_PEDIDO_SUSP_SAP"_s), c.marcados);
        if (c.marcados) {
            EXPECT_EQ(f.db().scalar(u"SELECT SUM(COD_PED) FROM PDA_PEDIDO_SUSP_SAP"_s).toInt(), 5);
        }
    }
}

TEST(SuspensaoIntegraSap, AFailingAuditLeavesNoSuspension)
{
    ConfiguracoesAfvDb f;
    tarvo::testing::FalhaAoGravar falha(f.db(), u"PDA_SUSP_INTEGRA_SAP_AUDITORIA"_s,
                                        u"disco cheio"_s);
    try {
        GravaSuspensaoSap(f.db(), suspensao(1));
        ADD_FAILURE() << "the refused audit was not reported";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            u"Erro ao salvar suspensão de integração SAP! Msg. Orig.: "_s));
    }
    EXPECT_EQ(f.contagem(u"PDA_SUSP_INTEGRA_SAP"_s), 0);
}

TEST(SuspensaoIntegraSap, TheListIsTheCurrentCompanysByTheChosenOption)
{
    ConfiguracoesAfvDb f;
    GravaSuspensaoSap(f.db(), suspensao(1));
    GravaSuspensaoSap(f.db(), suspensao(2));
    f.db().exec(u"INSERT INTO PDA_SUSP_INTEGRA_SAP (COD_EMP, ID_SUSPENSAO, COD_DIV, COD_STATUS)"
                " VALUES (2, 1, 9, '0')"_s);
    db::Dataset lista(f.db());
    DeclaraListaSuspensoesSap(lista);
    PesquisaSuspensoesSap(lista, {.todos = true});
    EXPECT_EQ(lista.RecordCount(), 2);
    EXPECT_EQ(lista.FieldByName(u"COD_STATUS_TRAD"_s).AsString(), u"Ativa"_s);
    PesquisaSuspensoesSap(lista, {.opcao = 2, .texto = u"2"_s, .semelhanca = false});
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(lista.FieldByName(u"ID_SUSPENSAO"_s).AsInteger(), 2);
    PesquisaSuspensoesSap(lista, {.opcao = 3, .texto = u"1"_s, .semelhanca = false});
    EXPECT_EQ(lista.RecordCount(), 0);
}

TEST(SuspensaoIntegraSap, TwoWorkstationsRegisteringForOneBranchLeaveOneActive)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself";
    ConfiguracoesAfvDb f;
    std::optional<RecusaComercial> recusas[2];
    tarvo::testing::onTwoWorkstations(f.t, u"suspensao"_s, [&](int estacao, db::Database &db) {
        recusas[estacao] = GravaSuspensaoSap(db, suspensao(1)).recusa;
    });
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM PDA_SUSP_INTEGRA_SAP WHERE COD_STATUS = '0'"
                          " AND COD_DIV = 1"_s)
                  .toInt(),
              1);
    EXPECT_EQ(f.contagem(u"PDA_SUSP_INTEGRA_SAP_AUDITORIA"_s), 1);
    ASSERT_NE(recusas[0].has_value(), recusas[1].has_value());
    EXPECT_TRUE((recusas[0] ? recusas[0] : recusas[1])
                    ->mensagem.endsWith(u"já possui suspensão ativa cadastrada!"_s));
}

} // namespace
} // namespace tarvo::salesforce
