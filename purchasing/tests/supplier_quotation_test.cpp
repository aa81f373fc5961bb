/*
 * Exercises a supplier quotation from the arithmetic of one item, through the save, to the choice
 * that turns it into a purchase order. Cotacoes seeds the batch; its nova() and itens() build an
 * unsaved quotation for GravaCotacao, while cotacao() writes a bare row where just flag, dates and
 * supplier matter. Escolha builds on it and leaves a saved quotation in choice, ready for
 * ConfirmaEscolhaFornecedor. The states move together: the batch goes from 0 to 1 when quoted and
 * 2 when ordered, its requisition lines from 2 to 3 and 5, and the quotation's flag from 0 through
 * 2 to 3, or to 1 when discarded.
 */
#include "framework/core/rounding.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "purchasing/cotacao.h"
#include "purchasing/tests/requisition_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Batch 7 of branch 2 and buyer 1 at STATUS 0 with three products (100, 200, 300), each asked
// by one requisition line (requisition 1, lines 1 to 3) already in the batch.
struct Cotacoes : tarvo::purchasing::testing::RequisitionFixture {
    Cotacoes()
    {
        // Product 100 is not inserted here: it has to come from the base fixture, and the order
        // test relies on its description, ARROZ 1KG.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES "
                "(1, 200, 'FEIJAO 1KG', 'UN'), (1, 300, 'ACUCAR 1KG', 'UN')"_s);
        // Batches 8 and 9 each differ from 7 in what should get them refused: 8 has the same buyer
        // but is already at STATUS 2, 9 is at 0 but belongs to buyer 2.
        db.exec(u"INSERT INTO CC_LOTE_COTA (COD_EMP, COD_LOTE_COTA, COD_DIV, STATUS, "
                "COD_COMPRADOR, PRIORIDADE) VALUES (1, 7, 2, 0, 1, 1), (1, 8, 2, 2, 1, 1), "
                "(1, 9, 2, 0, 2, 1)"_s);
        int item = 0;
        for (int produto : {100, 200, 300}) {
            ++item;
            // Quantities are 10, 20 and 30, so at the 2.5 of itens() the lines are worth 25, 50
            // and 75, the amounts the later totals are built from.
            db.exec(u"INSERT INTO CC_LOTE_COTA_ITEM (COD_EMP, COD_LOTE_COTA, ITEM, COD_PROD, "
                    "UNID, QTD) VALUES (1, 7, ?, ?, 'UN', ?)"_s,
                    {item, produto, 10 * item});
            db.exec(u"INSERT INTO CC_REQ_ITEM (COD_EMP, COD_REQ, ITEM, COD_PROD, UNID, QTD, "
                    "STATUS_COTACAO, COD_LOTE_COTA) VALUES (1, 1, ?, ?, 'UN', ?, 2, 7)"_s,
                    {item, produto, 10 * item});
        }
    }

    // A new quotation of batch 7 by supplier 10 as the window fills it.
    Cotacao nova() const
    {
        // The quotation's number is left unset, which is what makes GravaCotacao insert a new one;
        // after a successful save the same object holds its number, and saving it again alters
        // that quotation.
        Cotacao c;
        c.empresa = 1;
        c.filial = 2;
        c.lote = 7;
        c.comprador = 1;
        c.fornecedor = 10;
        c.cpg = 3;
        c.data = QDate(2026, 12, 18);
        c.validade = c.data;
        c.previsaoEntrega = c.data;
        return c;
    }

    // The batch's items priced at 2.5 each, taxes left at 0.
    QList<ItemCotacao> itens()
    {
        // A batch that can't be read gives an empty list here instead of a failure; the test then
        // stops at the save, which refuses a quotation without items. The read still accepts the
        // batch at STATUS 1, so itens() also works for a second quotation.
        QList<ItemCotacao> itens =
            LeLoteParaCotacao(db, 1, 7, 1, 1, true).value_or(LoteParaCotacao{}).itens;
        for (ItemCotacao &i : itens) {
            i.vrUnit = 2.5;
            // Setting vrUnit alone leaves the item's totals as they were; the recalculation brings
            // them in line with the price.
            RecalculaItemCotacao(i, CampoCotacao::Unitario);
        }
        return itens;
    }

    UsuarioCotacao ana() const { return {1, u"ANA SOUZA"_s}; }

    QList<int> statusLinhas()
    {
        // Reads the whole table with no filter, so the expected lists hold just as long as the
        // fixture's three lines are its only rows.
        QList<int> status;
        QSqlQuery q = db.exec(u"SELECT STATUS_COTACAO FROM CC_REQ_ITEM ORDER BY ITEM"_s);
        while (q.next())
            status << q.value(0).toInt();
        return status;
    }

    int statusLote(int lote = 7)
    {
        // count() serves here as a reader of one integer: the query returns the STATUS itself, not
        // a number of rows.
        return count(u"SELECT STATUS FROM CC_LOTE_COTA WHERE COD_LOTE_COTA = ?"_s, {lote});
    }

    // A quotation of batch 7 written directly, at the flag and validity given.
    void cotacao(int numero, int flag, const QDate &validade, int fornecedor = 10)
    {
        // Goes past GravaCotacao on purpose: no check runs, so an expired or already discarded
        // quotation can be set up, no items are written, and the batch and its requisition lines
        // keep their status.
        db.exec(u"INSERT INTO CC_COTACAO (COD_EMP, COD_DIV, COD_COTACAO, COD_LOTE_COTA, "
                "COD_COMPRADOR, COD_FORN, DATA, DATA_VALIDADE, FLAG, CPG, VR_TOTAL_LIQ) VALUES "
                "(1, 2, ?, 7, 1, ?, ?, ?, ?, 3, 0)"_s,
                {numero, fornecedor, QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                 QDateTime(validade, QTime(0, 0)), flag});
    }
};

TEST(SupplierQuotationItem, ArithmeticOfTheQuotedItem)
{
    // The total comes from the price as typed, not from its rounded form: 3 x 1.23456789012 =
    // 3.70370367036, which rounds to 3.7037036704 at ten decimals. Rounding the price first to
    // 1.2345678901 would end in 703.
    ItemCotacao i;
    i.qtd = 3;
    i.vrUnit = 1.23456789012;
    RecalculaItemCotacao(i, CampoCotacao::Unitario);
    EXPECT_DOUBLE_EQ(i.vrTotal, 3.7037036704);
    // IPI and ICMS burden; PIS is typed but does not (its "Onera" at 'N').
    i.vrIpi = 0.5;
    i.vrIcms = 0.25;
    i.vrPis = 0.1;
    RecalculaItemCotacao(i, CampoCotacao::Imposto);
    EXPECT_DOUBLE_EQ(i.vrTotalImposto, 0.75);
    i.vrFrete = 1.0;
    i.vrEmbalagem = 0.2;
    i.vrDesconto = 0.45;
    // Difference: taxes 0.75 + freight 1.0 + packaging 0.2 - discount 0.45 = 1.5, or 0.5 for each
    // of the 3 units. Net: 3.7037036704 + 1.5 = 5.2037036704, and a third of that rounds to
    // 1.7345678901.
    RecalculaItemCotacao(i, CampoCotacao::Despesa);
    EXPECT_DOUBLE_EQ(i.vrDiferTotal, 1.5);
    EXPECT_DOUBLE_EQ(i.vrDiferXQtd, 0.5);
    EXPECT_DOUBLE_EQ(i.vrLiqTotal, 5.2037036704);
    EXPECT_DOUBLE_EQ(i.vrLiqXQtd, 1.7345678901);
    // The total typed gives the unit price back.
    i.vrTotal = 10;
    // The field passed says which value was typed and so which one is derived: with Total the unit
    // price becomes 10 / 3, where Unitario would have overwritten the 10.
    RecalculaItemCotacao(i, CampoCotacao::Total);
    EXPECT_DOUBLE_EQ(i.vrUnit, 3.3333333333);
    // Quantity 0: the per-unit values stay at 0 instead of failing.
    ItemCotacao zero;
    zero.vrTotal = 7;
    zero.vrFrete = 2;
    RecalculaItemCotacao(zero, CampoCotacao::Total);
    EXPECT_EQ(zero.vrUnit, 0);
    EXPECT_EQ(zero.vrDiferXQtd, 0);
    EXPECT_EQ(zero.vrLiqXQtd, 0);
    // The totals don't depend on the quantity: 7 + 2 of freight still gives 9.
    EXPECT_DOUBLE_EQ(zero.vrLiqTotal, 9);
}

TEST(SupplierQuotationItem, ChecksBeforeAnItemIsPosted)
{
    // An empty mensagem means the item is accepted. The reasons sit on both sides of the limit:
    // the full text has 16 characters and passes, its first 15 are refused, and one made of blanks
    // counts as not given.
    const struct {
        double vrUnit;
        double qtd;
        bool cancelado;
        QString motivo;
        QString mensagem;
    } casos[] = {
        {99999999999999.0, 1, false, {},
         u"Valor não pode ser maior que 9.999.999.999.999,99 para Vr. Unitário"_s},
        {9999999999999.0, 1, false, {}, {}},
        {1, 1000000000000.0, false, {},
         u"Valor não pode ser maior que 9.999.999.999.999,99 para Qtd."_s},
        {1, 1, true, u"   "_s, u"Informe o motivo do cancelamento!"_s},
        {1, 1, true, u"SEM ESTOQUE NOW."_s.left(15),
         u"Motivo do cancelamento deve ter mais de 15 caracteres!"_s},
        {1, 1, true, u"SEM ESTOQUE NOW."_s, {}},
    };
    for (const auto &c : casos) {
        ItemCotacao i;
        i.vrUnit = c.vrUnit;
        i.qtd = c.qtd;
        i.cancelado = c.cancelado;
        i.motivoCanc = c.motivo;
        EXPECT_EQ(ValidaItemCotacao(i), c.mensagem) << c.motivo.toStdString();
    }
}

TEST(SupplierQuotationTotals, CancelledItemsAndNonBurdeningTaxesStayOut)
{
    Cotacao c;
    ItemCotacao a;
    a.qtd = 2;
    a.vrUnit = 10;
    a.vrIpi = 1;
    a.vrPis = 0.3; // not burdening: in VR_PIS only
    RecalculaItemCotacao(a, CampoCotacao::Imposto);
    RecalculaItemCotacao(a, CampoCotacao::Unitario);
    // The copy carries amounts already calculated, so a cancelled item that was counted would show
    // at once: VR_TOTAL would be 40 instead of 20 and the IPI 2 instead of 1. Its freight of 50
    // does the same for vrFrete.
    ItemCotacao b = a;
    b.cancelado = true;
    b.vrFrete = 50;
    CalculaTotaisCotacao(c, {a, b});
    EXPECT_DOUBLE_EQ(c.vrTotal, 20);
    EXPECT_DOUBLE_EQ(c.vrPis, 0.3);
    EXPECT_DOUBLE_EQ(c.vrIpi, 1);
    EXPECT_DOUBLE_EQ(c.vrTotalImposto, 1);
    EXPECT_DOUBLE_EQ(c.vrTotalDifer, 1);
    // 20 of goods + 1 of IPI; the PIS of 0.3 is summed in its own field but is not in the net
    // total.
    EXPECT_DOUBLE_EQ(c.vrTotalLiq, 21);
    EXPECT_EQ(c.vrFrete, 0);
}

TEST(SupplierQuotationEntry, BatchTypedInMustBeTheBuyersAndStillOpen)
{
    Cotacoes f;
    const auto aberto = LeLoteParaCotacao(f.db, 1, 7, 1, 1, true);
    ASSERT_TRUE(aberto);
    EXPECT_EQ(aberto->filial, 2);
    ASSERT_EQ(aberto->itens.size(), 3);
    const ItemCotacao &segundo = aberto->itens.at(1);
    EXPECT_EQ(segundo.item, 2);
    EXPECT_EQ(segundo.codProd, 200);
    EXPECT_DOUBLE_EQ(segundo.qtd, 20);
    // The burdening flags an item starts with when read from the batch: IPI, ICMS and ST on, PIS
    // and COFINS off. They decide which taxes enter the net cost.
    EXPECT_TRUE(segundo.oneraIpi && segundo.oneraIcms && segundo.oneraSt);
    EXPECT_FALSE(segundo.oneraPis || segundo.oneraCofins || segundo.cancelado);
    // Batch 8 is at 2: not typed into a new quotation, still shown for an existing one.
    EXPECT_FALSE(LeLoteParaCotacao(f.db, 1, 8, 1, 1, true));
    EXPECT_TRUE(LeLoteParaCotacao(f.db, 1, 8, 1, 1, false));
    EXPECT_EQ(msgLoteNaoEncontrado(), u"Lote informado não encontrado!"_s);
    // Closed by a supplier choice after it was typed in: the new quotation is not saved.
    Cotacao tardia = f.nova();
    tardia.lote = 8;
    // The items come from batch 7 and are valid, so the batch's state is left as the reason for
    // the refusal: GravaCotacao checks it again itself and does not rely on the earlier read.
    QList<ItemCotacao> itens = f.itens();
    EXPECT_EQ(GravaCotacao(f.db, tardia, itens, f.ana()), u"Lote informado não encontrado!"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_COTACAO"_s), 0);
    // Batch 9 is another buyer's.
    EXPECT_FALSE(LeLoteParaCotacao(f.db, 1, 9, 1, 1, false));
}

TEST(SupplierQuotationEntry, SupplierWithoutTermsStopsTheSave)
{
    Cotacoes f;
    // The supplier is registered and active but has no CPG. The last argument of
    // LeFornecedorCotacao decides whether that matters: true demands terms, false accepts the
    // supplier without them.
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, ATIVO) VALUES "
              "(1, 11, 'SEM PRAZO LTDA', 'S')"_s);
    EXPECT_EQ(LeFornecedorCotacao(f.db, 1, 11, true).mensagem,
              u"Fornecedor não possui condição de pagamento cadastrada!"_s);
    EXPECT_TRUE(LeFornecedorCotacao(f.db, 1, 11, false).mensagem.isEmpty());
    EXPECT_EQ(LeFornecedorCotacao(f.db, 1, 99, true).mensagem, u"Fornecedor não cadastrado!"_s);
    EXPECT_EQ(LeFornecedorCotacao(f.db, 1, 10, true).cpg, 3);
    Cotacao c = f.nova();
    c.fornecedor = 11;
    // The terms of the refused supplier are carried on into the quotation, to show that the save
    // stops it as well when the message of the lookup is passed over.
    c.cpg = LeFornecedorCotacao(f.db, 1, 11, true).cpg;
    QList<ItemCotacao> itens = f.itens();
    EXPECT_EQ(GravaCotacao(f.db, c, itens, f.ana()), u"Informe a condição de pagamento"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_COTACAO"_s), 0);
}

TEST(SupplierQuotationEntry, ValidityAndDeliveryNotBeforeTheQuotationDate)
{
    Cotacoes f;
    const QDate ontem = QDate(2026, 12, 17);
    // Each date is tried one day before the quotation's 18 December while the other stays on it;
    // the last case has both on the same day, which is allowed. That case really saves, so it
    // leaves a quotation in the database.
    const struct {
        QDate validade;
        QDate entrega;
        QString mensagem;
    } casos[] = {
        {ontem, QDate(2026, 12, 18),
         u"Data de Validade não pode ser menor que a data de cadastro"_s},
        {QDate(2026, 12, 18), ontem,
         u"Previsão de Entrega não pode ser menor que a data de cadastro"_s},
        {QDate(2026, 12, 18), QDate(2026, 12, 18), {}},
    };
    for (const auto &caso : casos) {
        Cotacao c = f.nova();
        c.validade = caso.validade;
        c.previsaoEntrega = caso.entrega;
        QList<ItemCotacao> itens = f.itens();
        EXPECT_EQ(GravaCotacao(f.db, c, itens, f.ana()), caso.mensagem);
    }
    Cotacao vazia = f.nova();
    QList<ItemCotacao> nenhum;
    EXPECT_EQ(GravaCotacao(f.db, vazia, nenhum, f.ana()),
              u"Não é possível salvar cotação sem itens!"_s);
}

TEST(SupplierQuotationEntry, SaveWritesQuotationLinesAndBatchTogether)
{
    Cotacoes f;
    // A row of company 2, while the quotation saved below belongs to company 1: the next number is
    // 41 because numbering runs over all companies.
    f.db.exec(u"INSERT INTO CC_COTACAO (COD_EMP, COD_COTACAO, FLAG) VALUES (2, 40, 0)"_s);
    Cotacao c = f.nova();
    QList<ItemCotacao> itens = f.itens();
    itens[0].vrUnit = 1.23456789012;
    RecalculaItemCotacao(itens[0], CampoCotacao::Unitario);
    itens[2].cancelado = true;
    itens[2].motivoCanc = u"FORA DE LINHA NO FORNECEDOR"_s;
    ASSERT_EQ(GravaCotacao(f.db, c, itens, f.ana()), QString());
    EXPECT_EQ(c.cotacao, 41); // the table's largest plus one
    // The line of the cancelled item stays at 2, still waiting for a price, while the two priced
    // ones go to 3.
    EXPECT_EQ(f.statusLinhas(), (QList<int>{3, 3, 2}));
    EXPECT_EQ(f.statusLote(), 1);
    QSqlQuery q = f.db.exec(u"SELECT VR_TOTAL, VR_TOTAL_LIQ, FLAG, USUARIO_CADASTRO FROM "
                            "CC_COTACAO WHERE COD_COTACAO = 41"_s);
    ASSERT_TRUE(q.next());
    // 10 x 1.23456789012 + 20 x 2.5 = 62.3456789012, with the cancelled third item left out. The
    // gross total keeps its decimals, the net total is stored rounded to cents, 62.35.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 62.3456789012);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 62.35);
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toString(), u"ANA SOUZA"_s);
    // Just one row was fetched, so the query would remain active; finish() releases it before the
    // next save uses the same connection.
    q.finish();
    // Ten decimals of the unit price kept on both engines.
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VR_UNIT FROM CC_COTACAO_ITEM WHERE COD_COTACAO = 41 "
                                 "AND ITEM = 1"_s)
                         .toDouble(),
                     1.2345678901);
    // A cancelled item is still written, marked 'S', so the quotation keeps a record of what the
    // supplier could not offer.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_COTACAO_ITEM WHERE COD_COTACAO = 41 AND "
                      "CANCELADO = 'S'"_s),
              1);
    // A second supplier's quotation of the quoted batch leaves it at 1.
    Cotacao outra = f.nova();
    QList<ItemCotacao> outros = f.itens();
    ASSERT_EQ(GravaCotacao(f.db, outra, outros, f.ana()), QString());
    EXPECT_EQ(outra.cotacao, 42);
    EXPECT_EQ(f.statusLote(), 1);
    // The second quotation prices all three items, which raises the line the first one had left at
    // 2; the lines already at 3 stay there.
    EXPECT_EQ(f.statusLinhas(), (QList<int>{3, 3, 3}));
}

TEST(SupplierQuotationEntry, FailureOnTheSecondItemLeavesEverythingAsItWas)
{
    Cotacoes f;
    Cotacao c = f.nova();
    QList<ItemCotacao> itens = f.itens();
    itens[1].item = 1; // the key of the first item again: its insert fails
    const QString erro = GravaCotacao(f.db, c, itens, f.ana());
    EXPECT_TRUE(erro.startsWith(u"Erro ao gravar cotação. Tente novamente!\r\rMsg. Orig.: "_s))
        << erro.toStdString();
    // The number is back at 0 after the failure, so saving the same object again would be a new
    // quotation and not an alteration of one that isn't in the table.
    EXPECT_EQ(c.cotacao, 0);
    EXPECT_EQ(f.statusLote(), 0);
    EXPECT_EQ(f.statusLinhas(), (QList<int>{2, 2, 2}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_COTACAO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_COTACAO_ITEM"_s), 0);
}

TEST(SupplierQuotationEntry, AlterAndDeleteOnlyWhileValid)
{
    Cotacoes f;
    Cotacao c = f.nova();
    QList<ItemCotacao> itens = f.itens();
    ASSERT_EQ(GravaCotacao(f.db, c, itens, f.ana()), QString());
    itens[0].vrUnit = 3;
    RecalculaItemCotacao(itens[0], CampoCotacao::Unitario);
    // c now has its number, so this save alters the quotation: item 1 goes from 25 to 10 x 3 = 30,
    // and the count of 3 below shows that the old item rows don't stay beside the new ones.
    ASSERT_EQ(GravaCotacao(f.db, c, itens, f.ana()), QString());
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VR_TOTAL FROM CC_COTACAO WHERE COD_COTACAO = ?"_s,
                                 {c.cotacao})
                         .toDouble(),
                     30 + 50 + 75);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_COTACAO_ITEM"_s), 3);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_ALTERACAO FROM CC_COTACAO"_s).toString(),
              u"ANA SOUZA"_s);

    // The flag is set directly, without a choice being confirmed, because the flag by itself must
    // block both the alteration and the deletion.
    AtualizaFlagCotacao(f.db, 1, c.cotacao, CotacaoEscolhida);
    EXPECT_EQ(GravaCotacao(f.db, c, itens, f.ana()),
              u"Alteração só é permitida para cotação com status igual a \"Válida\""_s);
    EXPECT_EQ(ExcluiCotacao(f.db, 1, c.cotacao),
              u"Só é permitida exclusão para cotação com status \"Válida\"!"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_COTACAO_ITEM"_s), 3);

    AtualizaFlagCotacao(f.db, 1, c.cotacao, CotacaoValida);
    EXPECT_EQ(ExcluiCotacao(f.db, 1, c.cotacao), QString());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_COTACAO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_COTACAO_ITEM"_s), 0);
}

TEST(SupplierChoice, ValidityUntilItsLastDayAndTheReasonsLength)
{
    Cotacoes f;
    // The check takes no date, so these cases need the current day to be 18 December 2026: number
    // 6 is good through that day, number 7 ended the day before. Number 8 is just as expired, but
    // being discarded it is not refused.
    f.cotacao(6, CotacaoValida, QDate(2026, 12, 18));
    f.cotacao(7, CotacaoEmEscolha, QDate(2026, 12, 17));
    f.cotacao(8, CotacaoDescartada, QDate(2026, 12, 17));
    EXPECT_EQ(VerificaValidadeCotacao(f.db, 1, 6), QString());
    EXPECT_EQ(VerificaValidadeCotacao(f.db, 1, 7),
              u"Cotação 7 está vencida. Operação cancelada!"_s);
    EXPECT_EQ(VerificaValidadeCotacao(f.db, 1, 8), QString());
    EXPECT_EQ(ValidaMotivoEscolha(u"  "_s), u"Informe o motivo da escolha!"_s);
    // The text has 14 characters and the accepted one below 15: here 15 is enough, unlike the
    // reason for cancelling an item, which needs 16.
    EXPECT_EQ(ValidaMotivoEscolha(u"MENOR PRECO 14"_s),
              u"Motivo da escolha deve ter pelo menos 15 caracteres!"_s);
    EXPECT_EQ(ValidaMotivoEscolha(u"MENOR PRECO 15."_s), QString());
}

TEST(SupplierChoice, LoadsOnlyQuotedBatchesAndTheirQuotationsByFlag)
{
    Cotacoes f;
    EXPECT_FALSE(FilialLoteParaEscolha(f.db, 1, 7, 1, 1)); // still awaiting quotation
    f.db.exec(u"UPDATE CC_LOTE_COTA SET STATUS = 1 WHERE COD_LOTE_COTA IN (7, 9)"_s);
    // Batch 9 was raised to 1 together with 7, so its refusal below comes from the buyer and not
    // from the status.
    EXPECT_EQ(FilialLoteParaEscolha(f.db, 1, 7, 1, 1), 2);
    EXPECT_FALSE(FilialLoteParaEscolha(f.db, 1, 9, 1, 1)); // another buyer's
    f.cotacao(20, CotacaoValida, QDate(2026, 12, 30));
    f.cotacao(21, CotacaoEmEscolha, QDate(2026, 12, 30));
    f.cotacao(22, CotacaoValida, QDate(2026, 12, 30));
    f.db.exec(u"UPDATE CC_COTACAO SET COD_COMPRADOR = 2 WHERE COD_COTACAO = 22"_s);
    // Gives the numbers in the order the statement returns them, so the lists compared below check
    // the ordering as well as the selection. A buyer of 0 lifts the filter by buyer.
    auto cotacoes = [&](int flag, int comprador) {
        QVariantList valores;
        QSqlQuery q = f.db.exec(SqlCotacoesLote(f.db, 1, 2, 7, flag, comprador, valores), valores);
        QList<int> r;
        while (q.next())
            r << q.value(u"COD_COTACAO"_s).toInt();
        return r;
    };
    EXPECT_EQ(cotacoes(CotacaoValida, 1), QList<int>{20});
    EXPECT_EQ(cotacoes(CotacaoValida, 0), (QList<int>{20, 22})); // an authoriser sees all
    EXPECT_EQ(cotacoes(CotacaoEmEscolha, 1), QList<int>{21});
}

TEST(ChosenQuotationLookup, FindsOnlyChosenOnesOfTheBranchAndSupplier)
{
    Cotacoes f;
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CPG, ATIVO) VALUES "
              "(1, 11, 'OUTRO LTDA', 3, 'S')"_s);
    // Every number contains a 3, so a search for "3" can't tell them apart by text: 30, 31 and 32
    // must drop out by their flag and 34 by its supplier, which leaves 33 and 133.
    for (const auto &[numero, flag, fornecedor] : QList<std::tuple<int, int, int>>{
             {30, CotacaoValida, 10}, {31, CotacaoDescartada, 10}, {32, CotacaoEmEscolha, 10},
             {33, CotacaoEscolhida, 10}, {34, CotacaoEscolhida, 11}, {133, CotacaoEscolhida, 10}})
        f.cotacao(numero, flag, QDate(2026, 12, 30), fornecedor);
    // The other quotations keep the 1 December that cotacao() writes, so a period of 10 December
    // alone matches just this one.
    f.db.exec(u"UPDATE CC_COTACAO SET DATA = ? WHERE COD_COTACAO = 133"_s,
              {QDateTime(QDate(2026, 12, 10), QTime(0, 0))});
    // The filter is taken by value, so completing it with the company, branch, supplier and buyer
    // doesn't alter the caller's copy, which is reused between searches.
    auto achadas = [&](FiltroCotacoesEscolhidas filtro) {
        filtro.empresa = 1;
        filtro.filial = 2;
        filtro.fornecedor = 10;
        filtro.comprador = 1;
        QVariantList valores;
        QSqlQuery q = f.db.exec(SqlCotacoesEscolhidas(filtro, valores), valores);
        QList<int> r;
        while (q.next())
            r << q.value(u"COD_COTACAO"_s).toInt();
        return r;
    };
    FiltroCotacoesEscolhidas numero;
    numero.texto = u"3"_s;
    EXPECT_EQ(achadas(numero), (QList<int>{33, 133}));
    // Without similarity the number must match whole: 133 contains 33 but is no longer found.
    numero.semelhanca = false;
    numero.texto = u"33"_s;
    EXPECT_EQ(achadas(numero), QList<int>{33});
    FiltroCotacoesEscolhidas periodo;
    periodo.porPeriodo = true;
    periodo.inicio = QDate(2026, 12, 10);
    // Start and end are the same day and the quotation is still found, so both ends of the period
    // are included.
    periodo.fim = QDate(2026, 12, 10);
    EXPECT_EQ(achadas(periodo), QList<int>{133});
}

// The quotation of batch 7 by supplier 10 with its second item cancelled, moved into the
// choice; quotation 20 of another supplier still valid, 21 left in choice by another user.
struct Escolha : Cotacoes {
    // Number given by the save to the quotation under choice; the tests use it to confirm the
    // choice and to read the quotation back.
    int escolhida = 0;
    Escolha()
    {
        Cotacao c = nova();
        QList<ItemCotacao> lista = itens();
        lista[0].vrFrete = 1.5;
        RecalculaItemCotacao(lista[0], CampoCotacao::Despesa);
        lista[1].cancelado = true;
        lista[1].motivoCanc = u"PRODUTO SEM ESTOQUE"_s;
        // EXPECT and not ASSERT, since the fatal assertions of GoogleTest return from the function
        // and can't be used in a constructor.
        EXPECT_EQ(GravaCotacao(db, c, lista, ana()), QString());
        escolhida = c.cotacao;
        // Written after the save: numbering takes the largest plus one, so with 20 and 21 already
        // there the chosen quotation would come last in flags() instead of first.
        cotacao(20, CotacaoValida, QDate(2026, 12, 30));
        cotacao(21, CotacaoEmEscolha, QDate(2026, 12, 30));
        AtualizaFlagCotacao(db, 1, escolhida, CotacaoEmEscolha);
    }
    QList<int> flags()
    {
        // Ordered by number, so the expected lists read: the quotation under choice, then 20, then
        // 21.
        QList<int> r;
        QSqlQuery q = db.exec(u"SELECT FLAG FROM CC_COTACAO ORDER BY COD_COTACAO"_s);
        while (q.next())
            r << q.value(0).toInt();
        return r;
    }
};

TEST(SupplierChoice, ConfirmedChoiceCreatesTheOrderAtTheNetCost)
{
    Escolha f;
    // An order of another company at 500, to make the number the new order must get predictable.
    f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED) VALUES (2, 500)"_s);
    const ResultadoEscolha r =
        ConfirmaEscolhaFornecedor(f.db, 1, f.escolhida, u"  MELHOR PRECO E PRAZO  "_s, f.ana());
    ASSERT_EQ(r.erro, QString());
    EXPECT_EQ(r.pedido, 501); // the order allocator: every company's largest plus one
    QSqlQuery ped = f.db.exec(u"SELECT VALOR, COD_FORN, COD_COMPRADOR, COD_CPG, COD_DIV, "
                              "SITUACAO, VENDEDOR, TIPO_GER_PD FROM CC_PEDIDO WHERE COD_PED = ?"_s,
                              {r.pedido});
    ASSERT_TRUE(ped.next());
    // Item 1 with its freight, 25 + 1.5, plus item 3 at 75; the cancelled item's 50 is not
    // ordered.
    EXPECT_DOUBLE_EQ(ped.value(0).toDouble(), 25 + 1.5 + 75);
    EXPECT_EQ(ped.value(1).toInt(), 10);
    EXPECT_EQ(ped.value(2).toInt(), 1);
    EXPECT_EQ(ped.value(3).toInt(), 3);
    EXPECT_EQ(ped.value(4).toInt(), 2);
    EXPECT_EQ(ped.value(5).toString(), u"A"_s);
    EXPECT_EQ(ped.value(6).toString(), u"JOSE"_s);
    EXPECT_EQ(ped.value(7).toInt(), 1);
    QSqlQuery itens = f.db.exec(u"SELECT ITEM, COD_PROD, DESCRICAO, QTD, VR_UNIT, VR_TOTAL, "
                                "SITUACAO, UNID FROM CC_PED_ITEM WHERE COD_PED = ? ORDER BY "
                                "ITEM"_s,
                                {r.pedido});
    ASSERT_TRUE(itens.next());
    EXPECT_EQ(itens.value(0).toInt(), 1);
    EXPECT_EQ(itens.value(1).toString(), u"100"_s);
    EXPECT_EQ(itens.value(2).toString(), u"ARROZ 1KG"_s);
    // The order's unit price is the net cost, not the 2.5 quoted: the freight is spread over the
    // quantity, 26.5 / 10 = 2.65.
    EXPECT_DOUBLE_EQ(itens.value(4).toDouble(), 2.65);
    EXPECT_DOUBLE_EQ(itens.value(5).toDouble(), 26.5);
    EXPECT_EQ(itens.value(6).toString(), u"ABE"_s);
    EXPECT_EQ(itens.value(7).toString(), u"UN"_s);
    ASSERT_TRUE(itens.next());
    // Items keep their number from the batch, so the cancelled second one leaves a gap in the
    // order and 3 follows 1.
    EXPECT_EQ(itens.value(0).toInt(), 3);
    EXPECT_DOUBLE_EQ(itens.value(3).toDouble(), 30);
    EXPECT_DOUBLE_EQ(itens.value(4).toDouble(), 2.5);
    EXPECT_FALSE(itens.next());
    // Chosen 3, the other valid one discarded, the one in another user's choice kept.
    EXPECT_EQ(f.flags(), (QList<int>{3, 1, 2}));
    EXPECT_EQ(f.db.scalar(u"SELECT MOTIVO_ESC_FORN FROM CC_COTACAO WHERE COD_COTACAO = ?"_s,
                          {f.escolhida})
                  .toString(),
              u"MELHOR PRECO E PRAZO"_s);
    EXPECT_EQ(f.statusLote(), 2);
    // The cancelled item's line is still at 2, not tied to the order, which is why just two lines
    // carry the order's number below.
    EXPECT_EQ(f.statusLinhas(), (QList<int>{5, 2, 5}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM WHERE PD_COMPRA_COD = ?"_s, {r.pedido}),
              2);
}

TEST(SupplierChoice, FailureAtTheItemStepRollsEverythingBack)
{
    Escolha f;
    // Makes writes to the order's items fail. By then the confirmation has earlier writes to undo,
    // so the checks below cover the order, the flags, the batch and the requisition lines.
    tarvo::testing::FalhaAoGravar falha(f.db, u"CC_PED_ITEM"_s, u"disco cheio"_s);
    const ResultadoEscolha r =
        ConfirmaEscolhaFornecedor(f.db, 1, f.escolhida, u"MELHOR PRECO E PRAZO"_s, f.ana());
    falha.encerra();
    EXPECT_EQ(r.pedido, 0);
    EXPECT_TRUE(r.erro.startsWith(u"Erro ao processar escolha do fornecedor! tente novamente. "
                                  "(05)\rMsg. Orig.: "_s))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(u"disco cheio"_s))
        << r.erro.toStdString();
    // The same as the fixture left them: the 2 of the first was saved before the confirmation
    // began, so the rollback doesn't take it back to 0.
    EXPECT_EQ(f.flags(), (QList<int>{2, 0, 2}));
    EXPECT_EQ(f.statusLote(), 1);
    EXPECT_EQ(f.statusLinhas(), (QList<int>{3, 2, 3}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PEDIDO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PED_ITEM"_s), 0);
}

TEST(SupplierChoice, TwoWorkstationsConfirmingOneBatchCreateOneOrder)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Escolha f;
    // One slot for each workstation, starting at 0, the value a refused confirmation also returns
    // as its order.
    std::atomic<int> pedidos[2] = {0, 0};
    tarvo::testing::onTwoWorkstations(f.t, u"escolha do fornecedor"_s,
                                      [&](int n, db::Database &db) {
                                          pedidos[n] = ConfirmaEscolhaFornecedor(
                                                           db, 1, f.escolhida,
                                                           u"MELHOR PRECO E PRAZO"_s, f.ana())
                                                           .pedido;
                                      });
    // Comparing the two tests for 0 works as an exclusive or: it fails when both get an order and
    // also when neither does.
    EXPECT_TRUE((pedidos[0] == 0) != (pedidos[1] == 0));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PEDIDO"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PED_ITEM"_s), 2);
}

} // namespace

// Under the statement-plan guard, with another company's years of orders and its catalogue:
// reading the batch for a quotation, saving the quotation and confirming the choice into an
// order read the products, the orders and their items by their keys, also on a database never
// analysed.
TEST(SupplierChoice, ReadsTheProductsAndTheOrdersByTheirKeys)
{
    Cotacoes f;
    // Filled before the recorder is attached, so the bulk inserts don't end up among the
    // statements whose plans are checked.
    tarvo::testing::FillAnotherCompany(f.db);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    Cotacao c = f.nova();
    QList<ItemCotacao> itens = f.itens();
    ASSERT_EQ(GravaCotacao(f.db, c, itens, f.ana()), QString());
    AtualizaFlagCotacao(f.db, 1, c.cotacao, CotacaoEmEscolha);
    const ResultadoEscolha r =
        ConfirmaEscolhaFornecedor(f.db, 1, c.cotacao, u"MELHOR PRECO"_s, f.ana());
    // Recording stops here, before the checks below use the same connection to look at the plans.
    f.db.setStatementRecorder(nullptr);
    ASSERT_EQ(r.erro, QString());
    // The same statements are judged twice, the second time as on a database without statistics.
    // Each scan found is reported as a failure of its own that doesn't end the test, so one run
    // lists them all.
    for (const auto &scans : {tarvo::testing::ScansOfBigTables(f.db, gravador.statements()),
                              tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements())})
        for (const tarvo::testing::PlanScan &s : scans)
            ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql, 4000).toStdString();
}
