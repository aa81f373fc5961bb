// Production plans built from a sales plan over the stored rows, saved, refused once generated
// and deleted with their children.

#include "production/plano_producao.h"
#include "production/relatorio_plano_producao.h"

#include "producao_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"

#include <gtest/gtest.h>

#include <map>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : ProducaoFixture {
    Fixture()
    {
        for (int item : {1})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'PCP', 2, ?, 'S', 'S', 'S')"_s,
                    {item});
        db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
                " DT_PLANO_FIM, PED_VDA_N_FAT, PED_COMP_N_RECEB, HAB_MOV_EST, MOV_EST_FISCFISIC)"
                " VALUES (1, 1, 3, 'MARCO', ?, ?, 'S', 'S', 'S', 1)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS (COD_EMP, COD_DIV, COD_PLANO, DESCRICAO, COD_PARAM)"
                " VALUES (1, 1, 7, 'Vendas de marco', 3)"_s);
        vende(10, 100);
        vende(50, 40); // no tree: not planned
        arvore(1, 10, 10, 5);
        insumo(1, 20, 2, 2);
        insumo(1, 30, 1, 0);
        arvore(2, 20, 1, 0);
        insumo(2, 30, 1, 0);
        estoque(1, 10, 30);
        estoque(2, 10, 999); // another branch
        compra(1, 1, 10, 15, u"ABE"_s);
        compra(1, 2, 10, 5, u"INE"_s);
        compra(1, 3, 10, 80, u"REC"_s);
        pedido(1, 1, u"A"_s, 10, u"N"_s);
        pedido(2, 1, u"A"_s, 50, u"S"_s); // cancelled item
        pedido(3, 2, u"A"_s, 50, u"N"_s); // another branch
        pedido(4, 1, u"F"_s, 50, u"N"_s); // invoiced
    }
    void vende(int prod, double qtd)
    {
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS_ITENS (COD_EMP, COD_DIV, COD_PLANO, COD_PROD, UNID,"
                " QTD) VALUES (1, 1, 7, ?, 'UN', ?)"_s,
                {prod, qtd});
    }
    void arvore(int cod, int prod, double base, double perda)
    {
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD,"
                " PERDA) VALUES (1, 1, ?, ?, ?, ?)"_s,
                {cod, prod, base, perda});
    }
    void insumo(int arv, int prod, double qtd, double perda)
    {
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                " UNID, QTD, PERDA) VALUES (1, 1, ?, ?, 'KG', ?, ?)"_s,
                {arv, prod, qtd, perda});
    }
    void estoque(int fil, int prod, double qtd)
    {
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, ?, ?, ?)"_s,
                {fil, prod, qtd});
    }
    void compra(int ped, int item, int prod, double qtd, const QString &sit)
    {
        if (item == 1)
            db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED) VALUES (1, ?)"_s, {ped});
        db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, SITUACAO) VALUES"
                " (1, ?, ?, ?, ?, ?)"_s,
                {ped, item, QString::number(prod), qtd, sit});
    }
    void pedido(int ped, int div, const QString &sit, double qtd, const QString &cancelado)
    {
        db.exec(
            u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO) VALUES (1, ?, ?, ?)"_s,
            {ped, div, sit});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " VALUES (1, ?, 1, '10', ?, ?)"_s,
                {ped, qtd, cancelado});
    }
    PlanoProducao gera()
    {
        PlanoProducao p;
        EXPECT_EQ(GeraPlanoProducao(db, 1, 7, p), std::nullopt);
        return p;
    }
};

TEST(PlanoProducao, BuildsFromTheStoredRowsWithOneStatementPerKind)
{
    Fixture f;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const PlanoProducao p = f.gera();
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(p.descricao, u"VENDAS DE MARCO"_s);
    EXPECT_EQ(p.dataIni, QDate(2026, 3, 1));
    ASSERT_EQ(p.itens.size(), 2);
    const ItemPlanoProducao &pao = p.itens[0];
    EXPECT_EQ(pao.produto, 10);
    EXPECT_DOUBLE_EQ(pao.qtdEstAcabados, 30);
    EXPECT_DOUBLE_EQ(pao.qtdCompNReceb, 20);
    EXPECT_DOUBLE_EQ(pao.qtdPedEmp, 10);
    EXPECT_DOUBLE_EQ(pao.qtdDisp, 40);
    EXPECT_DOUBLE_EQ(pao.qtdProducao, 63.158);
    EXPECT_DOUBLE_EQ(pao.qtdPerda, 3.158);
    EXPECT_EQ(p.itens[1].produto, 20);
    EXPECT_TRUE(p.itens[1].intermediario);
    EXPECT_DOUBLE_EQ(p.itens[1].qtdProducao, 12.889);
    // Header, sales items, trees and their inputs once per level (two here), parameters, then
    // stock, purchases and orders once. On PostgreSQL the trees' statistics are first looked up
    // in the catalogue and gathered where missing: counted apart.
    std::size_t leituras = 0, estatisticas = 0;
    for (const db::RecordedStatement &s : gravador.statements())
        ++(s.sql.startsWith(u"ANALYZE"_s) || s.sql.contains(u"pg_class"_s) ? estatisticas
                                                                           : leituras);
    EXPECT_LE(leituras, 10u);
    EXPECT_LE(estatisticas, f.db.engine() == db::Engine::Postgres ? 3u : 0u);
    for (const db::RecordedStatement &s : gravador.statements())
        EXPECT_LE(s.runs, s.sql.contains(u"PCP_ARVORE_PRODUTOS"_s) ? 2 : 1) << s.sql.toStdString();
}

TEST(PlanoProducao, SavedPlanReadsBackAndRefusesChangesOnceGenerated)
{
    Fixture f;
    PlanoProducao p = f.gera();
    ASSERT_TRUE(GravaPlanoProducao(f.db, p, f.ana).aceita());
    const std::optional<PlanoProducao> lido = LePlanoProducao(f.db, 1, p.codPlanoProd);
    ASSERT_TRUE(lido);
    ASSERT_EQ(lido->itens.size(), 2);
    EXPECT_DOUBLE_EQ(lido->itens[1].qtdPlanoVendas, 12.632);
    EXPECT_EQ(f.auditorias(u"PCP_PLANO_PRODUCAO_ITENS"_s, u"SALVAR"_s), 2);
    EXPECT_EQ(LePlanoProducao(f.db, 2, p.codPlanoProd), std::nullopt);

    f.db.exec(u"UPDATE PCP_PLANO_PRODUCAO SET PLANO_GERADO = 'S'"_s);
    const QString gerado = u"Não é possível alterar um plano de produção já gerado."_s;
    EXPECT_EQ(RecusaAlterarPlanoProducao(f.db, 1, p.codPlanoProd), gerado);
    p.descricao = u"OUTRO"_s;
    EXPECT_EQ(GravaPlanoProducao(f.db, p, f.ana).mensagem, gerado);
    EXPECT_EQ(LePlanoProducao(f.db, 1, p.codPlanoProd)->descricao, u"VENDAS DE MARCO"_s);
}

TEST(PlanoProducao, DeleteTakesItemsAndNeedsInOneTransaction)
{
    Fixture f;
    PlanoProducao p = f.gera();
    ASSERT_TRUE(GravaPlanoProducao(f.db, p, f.ana).aceita());
    f.db.exec(u"INSERT INTO PCP_NECESSIDADES (COD_EMP, COD_DIV, COD_NECES, COD_PLANO_PROD)"
              " VALUES (1, 1, 1, ?)"_s,
              {p.codPlanoProd});
    EXPECT_TRUE(PlanoProducaoTemNecessidades(f.db, 1, p.codPlanoProd));
    const auto linhas = [&] {
        return f.conta(u"SELECT (SELECT COUNT(*) FROM PCP_NECESSIDADES) + (SELECT COUNT(*) FROM"
                       " PCP_PLANO_PRODUCAO_ITENS) + (SELECT COUNT(*) FROM PCP_PLANO_PRODUCAO)"_s);
    };
    {
        tarvo::testing::FalhaAoGravar falha(f.db, u"PCP_PLANO_PRODUCAO"_s, u"disco cheio"_s);
        EXPECT_ANY_THROW(ExcluiPlanoProducao(f.db, p.codPlanoProd, f.ana));
    }
    EXPECT_EQ(linhas(), 4);
    f.db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, COD_PLANO_PROD)"
              " VALUES (1, 1, 1, ?)"_s,
              {p.codPlanoProd});
    EXPECT_EQ(ExcluiPlanoProducao(f.db, p.codPlanoProd, f.ana).mensagem,
              MensagemPlanoComApontamento());
    f.db.exec(u"DELETE FROM PCP_APONTAMENTO_PRODUCAO"_s);
    const int antes = f.auditorias(u"PCP_PLANO_PRODUCAO"_s, u"EXCLUIR"_s);
    EXPECT_TRUE(ExcluiPlanoProducao(f.db, p.codPlanoProd, f.ana).aceita());
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(f.auditorias(u"PCP_PLANO_PRODUCAO"_s, u"EXCLUIR"_s), antes); // none, as ever
}

TEST(PlanoProducao, StopsWithAMessageNamingTheProducts)
{
    struct Caso {
        const char *nome;
        std::function<void(Fixture &)> monta;
        QStringList trechos;
    };
    const std::vector<Caso> casos{
        {"cycle",
         [](Fixture &f) {
             f.arvore(3, 30, 1, 0);
             f.insumo(3, 20, 1, 0);
         },
         {u"A formulação é circular: 20 - MASSA → 30 - POLVILHO → 20 - MASSA"_s}},
        {"total loss",
         [](Fixture &f) {
             f.db.exec(u"UPDATE PCP_ARVORE_PRODUTOS SET PERDA = 100 WHERE COD_PROD = 10"_s);
         },
         {u"10 - PAO DE QUEIJO"_s, u"100%"_s}},
        {"another company's sales plan",
         [](Fixture &f) { f.db.exec(u"UPDATE PCP_PLANO_VENDAS SET COD_EMP = 2"_s); },
         {u"Plano de venda não cadastrado para a filial selecionada!"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Fixture f;
        c.monta(f);
        PlanoProducao p;
        const std::optional<QString> m = GeraPlanoProducao(f.db, 1, 7, p);
        ASSERT_TRUE(m);
        for (const QString &t : c.trechos)
            EXPECT_TRUE(m->contains(t)) << m->toStdString();
    }
}

} // namespace

namespace {

QStringList linhasDoRelatorio(const report::Document &d)
{
    QStringList saida;
    for (const report::Page &p : d.pages) {
        std::map<int, std::multimap<double, QString>> porAltura;
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text && !e.text.isEmpty())
                porAltura[qRound(e.yMm * 2)].emplace(e.xMm, e.text);
        for (const auto &[y, textos] : porAltura) {
            QStringList l;
            for (const auto &[x, t] : textos)
                l << t;
            saida << l.join(u" | "_s);
        }
    }
    return saida;
}

TEST(PlanoProducao, ThePlanPrintsItsItemsAndTotalsForTheCompanyOnly)
{
    Fixture f;
    PlanoProducao p = f.gera();
    ASSERT_TRUE(GravaPlanoProducao(f.db, p, f.ana).aceita());
    const db::RowSet itens = PRC_ERP_PCP_CONS_PLANO_PRODUCAO(f.db, 1, p.codPlanoProd);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens.value(0, u"PLANO_PRODUCAO"_s).toString(),
              u"%1 - VENDAS DE MARCO"_s.arg(p.codPlanoProd));
    EXPECT_EQ(itens.value(1, u"DESC_PROD"_s).toString(), u"(*) MASSA"_s);
    EXPECT_TRUE(PRC_ERP_PCP_CONS_PLANO_PRODUCAO(f.db, 2, p.codPlanoProd).isEmpty());

    const EmissaoPcp emissao{QDateTime(kHoje, QTime(10, 0)), u"ANA"_s};
    const QStringList s = linhasDoRelatorio(ImprimePlanoProducao(itens, false, emissao));
    const QStringList fim{u"Produto | Unid | Quantidade a Produzir"_s,
                          u"10 | PAO DE QUEIJO | UN | 63,158"_s, u"20 | (*) MASSA | KG | 12,889"_s,
                          u"Total a Produzir : | 76,047"_s, u"Total de Produtos: | 2"_s};
    EXPECT_EQ(s.mid(s.size() - fim.size()), fim);
    EXPECT_TRUE(s.contains(u"Plano de Vendas   : 7 - Vendas de marco"_s));
    EXPECT_TRUE(s.contains(u"Levar em conta Pedidos de Venda ainda não faturados ? Sim"_s));
    const report::Document a = ImprimePlanoProducao(itens, true, emissao);
    EXPECT_GT(a.setup.widthMm, a.setup.heightMm);
    EXPECT_TRUE(linhasDoRelatorio(a).contains(
        u"10 | PAO DE QUEIJO | UN | 63,158 | 100,000 | 40,000 | 3,158 | 30,000 | 20,000 | 10,000"_s));
}

} // namespace
