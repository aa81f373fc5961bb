// The aggregated services: the save's checks, products added once, the audit records of a
// save, the company's codes, and a service an order carries kept from deletion.

#include "salesforce/servicos_agregados.h"

#include "configuracoes_afv_fixture.h"
#include "framework/testing/failing_table.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using testing::ConfiguracoesAfvDb;

ServicoAgregado servico(std::optional<double> valor)
{
    ServicoAgregado s;
    s.DESCRICAO = u"montagem"_s;
    s.VLR_COBRANCA = valor;
    s.TIPO_COBRANCA = 0;
    return s;
}

TEST(ServicosAgregados, TheChargeMustBeANumberNotBelowZero)
{
    const struct {
        const char *caso;
        ServicoAgregado s;
        const char *mensagem;
    } casos[] = {
        {"empty", servico(std::nullopt), "Preencha um valor válido"},
        {"negative", servico(-1), "Preencha um valor válido"},
        {"zero", servico(0), ""},
        {"no name",
         [] {
             auto s = servico(1);
             s.DESCRICAO.clear();
             return s;
         }(),
         "Preencha o nome do Serviço"},
        {"no type",
         [] {
             auto s = servico(1);
             s.TIPO_COBRANCA.reset();
             return s;
         }(),
         "Preencha um Tipo de Reajuste"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const auto recusa = ValidaServicoAgregado(c.s);
        EXPECT_EQ(recusa ? recusa->mensagem : QString(), QString::fromUtf8(c.mensagem));
    }
}

TEST(ServicosAgregados, AProductIsAddedOnceAndOnlyWithItsDescription)
{
    QList<ProdutoServico> produtos;
    EXPECT_EQ(AdicionaProdutoServico(produtos, 10, QString()),
              std::optional(u"Informe o produto!"_s));
    EXPECT_FALSE(AdicionaProdutoServico(produtos, 10, u"ARROZ"_s));
    EXPECT_EQ(AdicionaProdutoServico(produtos, 10, u"ARROZ"_s),
              std::optional(u"Produto já existe no serviço atual!"_s));
    EXPECT_EQ(produtos.size(), 1);
}

TEST(ServicosAgregados, ASaveAuditsTheServiceAndEachProductAdded)
{
    ConfiguracoesAfvDb f;
    f.db().exec(u"INSERT INTO TSERVICO (COD_EMP, COD_SERV, DESCRICAO) VALUES (2, 9, 'OUTRA')"_s);
    ServicoAgregado s = servico(12.5);
    AdicionaProdutoServico(s.produtos, 10, u"ARROZ"_s);
    AdicionaProdutoServico(s.produtos, 11, u"FEIJAO"_s);
    const auto r = GravaServicoAgregado(f.db(), s);
    ASSERT_FALSE(r.recusa);
    EXPECT_EQ(r.COD_SERV, 1); // the company's first, whatever another company holds
    EXPECT_EQ(f.contagem(u"TLOG_CADASTRO"_s), 3);
    ServicoAgregado lido = LeServicoAgregado(f.db(), r.COD_SERV);
    EXPECT_EQ(lido.DESCRICAO, u"MONTAGEM"_s);
    ASSERT_EQ(lido.produtos.size(), 2);
    EXPECT_EQ(lido.produtos[0].USUARIO_INSERT, u"MARIA"_s);
    ASSERT_FALSE(GravaServicoAgregado(f.db(), lido).recusa);
    EXPECT_EQ(f.contagem(u"TLOG_CADASTRO"_s), 4);
    lido.produtos.removeFirst();
    GravaServicoAgregado(f.db(), lido);
    EXPECT_EQ(f.contagem(u"TSERVICO_PRODUTOS"_s), 1);

    db::Dataset lista(f.db());
    DeclaraListaServicosAgregados(lista);
    PesquisaServicosAgregados(lista, {.todos = true});
    EXPECT_EQ(lista.RecordCount(), 1);
    PesquisaServicosAgregados(lista, {.opcao = 2, .texto = u"mont"_s});
    EXPECT_EQ(lista.RecordCount(), 1);
    PesquisaServicosAgregados(lista, {.opcao = 1, .texto = u"9"_s, .semelhanca = false});
    EXPECT_EQ(lista.RecordCount(), 0);
}

TEST(ServicosAgregados, AFailingProductLeavesNoServiceAndAnOrdersServiceIsNotDeleted)
{
    ConfiguracoesAfvDb f;
    ServicoAgregado s = servico(5);
    AdicionaProdutoServico(s.produtos, 10, u"ARROZ"_s);
    {
        tarvo::testing::FalhaAoGravar falha(f.db(), u"TSERVICO_PRODUTOS"_s, u"disco cheio"_s);
        EXPECT_ANY_THROW(GravaServicoAgregado(f.db(), s));
    }
    EXPECT_EQ(f.contagem(u"TSERVICO"_s), 0);
    const int codigo = GravaServicoAgregado(f.db(), s).COD_SERV;
    f.pedido(1, 100, QDateTime(QDate(2026, 3, 1), QTime(8, 0)), {10});
    f.db().exec(u"UPDATE PV_PED_ITEM SET COD_SERV = ?"_s, {codigo});
    EXPECT_EQ(ExcluiServicoAgregado(f.db(), codigo)->mensagem,
              u"Este serviço já foi vinculado a uma venda"_s);
    EXPECT_EQ(f.contagem(u"TSERVICO"_s), 1);
    f.db().exec(u"UPDATE PV_PED_ITEM SET COD_SERV = NULL"_s);
    EXPECT_FALSE(ExcluiServicoAgregado(f.db(), codigo));
    EXPECT_EQ(f.contagem(u"TSERVICO"_s) + f.contagem(u"TSERVICO_PRODUTOS"_s), 0);
}

} // namespace
} // namespace tarvo::salesforce
