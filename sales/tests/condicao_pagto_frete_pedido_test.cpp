#include "sales/condicao_pagto_frete_pedido.h"
#include "sales/parcelas_pedido.h"

#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "logistics/logistics_schema.h"
#include "sales/tests/dialogos_pedido_fixture.h"

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// The order fixture plus the fixed freights of company 1 (SP 25,50 and MG 12,00) and of
// company 2 (RJ 99,00).
class FreteFixo : public tarvo::sales::testing::PedidoTest {
protected:
    tarvo::testing::TestDatabase withFreight{
        {app::registerAppSchema, logistics::registerLogisticsSchema}};
    db::Database &fdb = withFreight.db();

    FreteFixo()
    {
        fdb.exec(u"INSERT INTO VD_FRETE_FIXO (COD_EMP, UF, VR_FRETE) VALUES (1, 'SP', 25.50), "
                 "(1, 'MG', 12.00), (2, 'RJ', 99.00)"_s);
    }
};

// Company 1's terms: 5 "A VISTA" (no instalments), 6 "BOLETO 28" (28 days) and 7 "SEXTA"
// (14 days, then Friday); company 2's 1 "AAA" sorts first but is not ours.
class ListaCondicoes : public tarvo::sales::testing::DialogosPedidoTest {
protected:
    db::Dataset terms{db};
    db::Dataset instalments{db};

    ListaCondicoes()
    {
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES "
                "(1, 5, 'A VISTA', 0), (1, 6, 'BOLETO 28', 0), (1, 7, 'SEXTA', 1), "
                "(2, 1, 'AAA', 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO, "
                "DIA_SEMANA_VENC, DIA_FIXO_VENC) VALUES (1, 6, 1, 28, 0, 0), (1, 7, 1, 14, 6, 0), "
                "(2, 1, 1, 99, 0, 0)"_s);
        instalments.setSql(u"SELECT * FROM TCPG_ITENS WHERE COD_EMP = :COD_EMP AND "
                           "COD_PAGTO = :COD_PAGTO ORDER BY PARCELA"_s);
        instalments.SetMasterSource(&terms, u"COD_EMP;COD_PAGTO"_s);
        dm->tbPedido.Edit();
    }
    QDate vencimento() const { return dm->tbPedido.FieldByName(u"DT_VECTO"_s).AsDateTime().date(); }
};

} // namespace

TEST_F(FreteFixo, IsTheCurrentCompanysRowOfTheState)
{
    const struct {
        const char *uf;
        double freight;
    } cases[] = {{"SP", 25.50}, {"MG ", 12.00}, {"RJ", 0.0}, {"BA", 0.0}, {"", 0.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uf);
        QString falha;
        EXPECT_DOUBLE_EQ(RetornaFreteFixo(fdb, QString::fromLatin1(c.uf), falha), c.freight);
        EXPECT_EQ(falha, QString());
    }
    EXPECT_TRUE(boxes.empty());
}

// A failed read gives its reason and no freight; the caller's transaction goes on.
TEST_F(FreteFixo, FailedReadReportsAndGivesZero)
{
    db::Transaction tx(db); // this database has no VD_FRETE_FIXO
    QString falha;
    EXPECT_DOUBLE_EQ(RetornaFreteFixo(db, u"SP"_s, falha), 0.0);
    // Handed back for the window to show.
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(falha.startsWith(u"Erro ao pesquisar frete fixo ref. UF do cliente. Msg Orig.: "_s))
        << falha.toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TCPG"_s).toInt(), 0);
    tx.commit();
}

TEST(CondicaoPagtoFrete, ShowAndFreightRules)
{
    const struct {
        const char *habAlt, *userAlt;
        bool editable;
    } combo[] = {{"S", "S", true}, {"S", "N", false}, {"N", "S", false}, {"", "", false}};
    for (const auto &c : combo)
        EXPECT_EQ(
            CondicaoPagtoAlteravel(QString::fromLatin1(c.habAlt), QString::fromLatin1(c.userAlt)),
            c.editable)
            << c.habAlt << c.userAlt;

    const struct {
        bool picking;
        const char *hab, *tipo, *uf;
        bool shown, proposed;
    } freight[] = {
        {false, "S", "5", "SP", true, true},   {false, "S", "5", "", true, false},
        {true, "S", "5", "SP", false, true},   {false, "N", "5", "SP", false, false},
        {false, "S", "2", "SP", false, false}, {false, "S", "4", "SP", false, false},
    };
    for (const auto &c : freight) {
        SCOPED_TRACE(std::string(c.hab) + c.tipo + c.uf + (c.picking ? " picking" : ""));
        const QString hab = QString::fromLatin1(c.hab), tipo = QString::fromLatin1(c.tipo);
        EXPECT_EQ(MostraFretePedido(c.picking, hab, tipo), c.shown);
        EXPECT_EQ(PropoeFreteFixo(hab, QString::fromLatin1(c.uf), tipo), c.proposed);
    }

    const std::pair<double, double> typed[] = {{-5.0, 0.0}, {0.0, 0.0}, {12.5, 12.5}};
    for (const auto &[in, stored] : typed)
        EXPECT_DOUBLE_EQ(FreteDigitado(in), stored) << in;

    EXPECT_TRUE(MantemCondicaoEscolhida(u"PED RASCUNHO AFV"_s));
    EXPECT_FALSE(MantemCondicaoEscolhida(u"PEDIDO"_s));
}

TEST(CondicaoPagtoFrete, ActivationProposals)
{
    using P = PropostaCondicao;
    const struct {
        const char *name;
        int cpg;
        bool changing, editing, inserting, hasTerm, picked;
        P proposal;
    } cases[] = {
        {"customer without a term", 0, false, false, true, false, false, P::Nenhuma},
        {"new order", 4, false, false, true, false, false, P::DoCliente},
        {"new order after a pick", 4, false, false, true, true, true, P::Nenhuma},
        {"order being changed", 4, true, true, false, true, false, P::DoPedido},
        {"changed order without a term", 4, true, true, false, false, false, P::Nenhuma},
        {"order only browsed", 4, false, false, false, true, false, P::Nenhuma},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PropostaAtivacao(c.cpg, c.changing, c.editing, c.inserting, c.hasTerm, c.picked),
                  c.proposal)
            << c.name;
}

TEST_F(ListaCondicoes, PickedTermAuthorisationFollowsStockMovement)
{
    db.exec(u"UPDATE TCPG SET BXEST = 'S' WHERE COD_PAGTO IN (5, 1)"_s);
    const std::pair<int, const char *> cases[] = {
        {5, ""}, {6, "SEMGERVDA"}, {1, "SEMGERVDA"}, {99, "SEMGERVDA"}};
    for (const auto &[term, authorisation] : cases)
        EXPECT_EQ(AutorizacaoCondicaoEscolhida(db, 1, term), QString::fromLatin1(authorisation))
            << term;
}

TEST_F(ListaCondicoes, ReloadedListHoldsTheCompanysTermsByDescription)
{
    RecarregaCondicoesPagto(terms, instalments);
    EXPECT_EQ(terms.RecordCount(), 3);
    EXPECT_EQ(terms.FieldByName(u"COD_PAGTO"_s).AsInteger(), 5);
    EXPECT_TRUE(PosicionaCondicaoPagto(terms, 7));
    EXPECT_EQ(terms.FieldByName(u"DESCRICAO"_s).AsString(), u"SEXTA"_s);
    EXPECT_FALSE(PosicionaCondicaoPagto(terms, 1));
}

// Delivery on Sunday 20/12/2026.
TEST_F(ListaCondicoes, FirstDueDateFromTheTermTheListStandsOn)
{
    RecarregaCondicoesPagto(terms, instalments);
    const struct {
        int term;
        QDate due;
    } cases[] = {{5, QDate(2026, 12, 20)}, {6, QDate(2027, 1, 17)}, {7, QDate(2027, 1, 8)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.term);
        ASSERT_TRUE(PosicionaCondicaoPagto(terms, c.term));
        EXPECT_TRUE(
            AtualizaPrimeiroVencimento(db, terms, instalments, dm->tbPedido, dm->tbpedido_parc));
        EXPECT_EQ(vencimento(), c.due);
    }
}

TEST_F(ListaCondicoes, OwnInstalmentsOrAnEmptyListLeaveTheDueDate)
{
    dm->tbPedido.FieldByName(u"DT_VECTO"_s).SetValue(QDateTime(QDate(2027, 2, 1), QTime(0, 0)));
    RecarregaCondicoesPagto(terms, instalments);
    ASSERT_TRUE(PosicionaCondicaoPagto(terms, 6));
    PreparaParcelasPedido(dm->tbpedido_parc);
    EXPECT_FALSE(
        AtualizaPrimeiroVencimento(db, terms, instalments, dm->tbPedido, dm->tbpedido_parc));
    EXPECT_EQ(vencimento(), QDate(2027, 2, 1));

    dm->tbpedido_parc.Close();
    db.exec(u"DELETE FROM TCPG WHERE COD_EMP = 1"_s);
    RecarregaCondicoesPagto(terms, instalments);
    EXPECT_FALSE(
        AtualizaPrimeiroVencimento(db, terms, instalments, dm->tbPedido, dm->tbpedido_parc));
    EXPECT_EQ(vencimento(), QDate(2027, 2, 1));
}
