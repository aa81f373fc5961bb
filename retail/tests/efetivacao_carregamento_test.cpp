/*
 * Drives the effecting of a van load against a test database and checks what it leaves behind:
 * documents, stock, load status, job log and refusal texts. The EfetivacaoCarregamento tests build
 * a Van, bend its data where the case needs it, run EfetivarCarregamento on load 50 or a variation
 * of it, and read the tables back. The DocumentosProntaEntrega tests call the document routines
 * directly inside their own transaction, except the one that proves a routine called alone rolls
 * itself back. Table-driven tests build a new Van per case, because the counts cover whole tables.
 * In passosFalhos, 0 stands for the checks before any document, 1 for the order, 2 for the entry
 * and 4 for the invoice.
 */
#include "retail/efetivacao_carregamento.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "retail/tests/van_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::retail::testing::VanFixture;
using tarvo::testing::FalhaAoGravar;
using tarvo::testing::TestDatabase;

namespace {

// The request shared by the load tests. It leaves the batch itinerary and the pre-sale list at
// their defaults, which is why a plain run ends on the default itinerary with no delivery
// documents. The first of the two user strings is the one that opens the error message ("ANA
// MARIA, ATENÇÃO! ...").
EfetivacaoCarregamento carga50()
{
    return {.empresa = 1, .idCarregto = 50, .usuario = {u"ANA MARIA"_s, u"ANA"_s}};
}

// Adds short readers over the fixture's database. The expectations fix its starting data: load 50
// is open, and products 100 and 200 each have a stock of 100 in the centre (branch 1) and in the
// van (branch 5).
struct Van : VanFixture {
    QString status()
    {
        return valor(u"SELECT STATUS FROM PE_CARREGAMENTO WHERE ID_CARREGTO = 50"_s).toString();
    }
    // Reads one stock balance of company 1. The two values bind to the placeholders in order, so
    // the branch must stay before the product.
    double estoque(int filial, int produto)
    {
        return valor(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = ? "
                     "AND COD_PROD = ?"_s,
                     {filial, produto})
            .toDouble();
    }
    // Collects the first column of each row as a double, in the order the query returns them, so a
    // caller comparing lists needs an ORDER BY. A NULL would read as 0 and could not be told from
    // a stored zero. No rows gives an empty list.
    QList<double> numeros(const QString &sql, const QVariantList &params = {})
    {
        QList<double> out;
        QSqlQuery q = db().exec(sql, params);
        while (q.next())
            out << q.value(0).toDouble();
        return out;
    }
    // The documents of the loading, each counted.
    QList<int> documentos()
    {
        // The order of the list follows the run: order, entry, delivery load, invoice, then the
        // link from load to invoice. A result therefore shows where a run stopped; {1, 1, 1, 0, 0}
        // means it got as far as the delivery load. The counts have no filter, so they hold only
        // while the database has a single loading's documents.
        return {conta(u"PV_PEDIDO"_s), conta(u"CE_MOVIM"_s), conta(u"LG_ROMANEIO"_s),
                conta(u"NF_LANC"_s), conta(u"PE_CARREGTO_NFE"_s)};
    }
};

} // namespace

// The full successful run, checked table by table. Only product 100 still has something to load,
// ten units at 10,00, so the amounts below come from that one item: 100 at the sale price and 60
// at cost.
TEST(EfetivacaoCarregamento, TheLoadBecomesItsFourDocumentsAndGoesInTransit)
{
    Van v;
    jobs::JobControl control;
    const ResultadoEfetivacao r = EfetivarCarregamento(v.db(), carga50(), control);
    ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
    EXPECT_EQ(v.status(), u"T"_s);
    // Four documents are made, yet the position ends at 5, one past the invoice's step number of
    // 4.
    EXPECT_EQ(control.position(), 5);
    EXPECT_EQ(v.documentos(), (QList<int>{1, 1, 1, 1, 1}));

    // The distribution centre's order: product 200 was covered before and makes no item.
    QSqlQuery p = v.db().exec(u"SELECT COD_DIV, COD_CLI, SITUACAO, AUTORIZACAO, VR_PEDIDO, "
                              "VR_CUSTO, OBS, DT_VECTO, COD_VEND, COD_PAGTO FROM PV_PEDIDO "
                              "WHERE COD_PED = ?"_s,
                              {r.codPed});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 1);
    EXPECT_EQ(p.value(1).toInt(), 2);
    EXPECT_EQ(p.value(2).toString(), u"F"_s);
    EXPECT_EQ(p.value(3).toString(), u"SEMGERVDA"_s);
    EXPECT_DOUBLE_EQ(p.value(4).toDouble(), 100);
    EXPECT_DOUBLE_EQ(p.value(5).toDouble(), 60);
    EXPECT_EQ(p.value(6).toString(), u"GERADO PELO CARREGAMENTO DA PRONTA ENTREGA."_s);
    // The order's own due date is that of its first instalment, checked again in the list of
    // instalments below.
    EXPECT_EQ(p.value(7).toDateTime().date(), QDate(2026, 4, 1));
    EXPECT_EQ(p.value(8).toInt(), 1);
    EXPECT_EQ(p.value(9).toInt(), 1);
    EXPECT_EQ(v.conta(u"PV_PED_ITEM"_s, u"ITEM = 1 AND COD_PROD = '100' AND QTD = 10 AND "
                                        "VR_UNIT = 10 AND VR_TOTAL = 100"_s),
              1);
    EXPECT_EQ(v.conta(u"PV_PED_ITEM"_s), 1);
    EXPECT_EQ(v.conta(u"PV_PEDIDO_ENDERECO"_s, u"ENDERECO = 'RUA DAS FLORES' AND CIDADE = 1"_s), 1);
    // Its forecast: three thirds of 100,00, the last taking the remainder.
    EXPECT_EQ(v.conta(u"CR_TITULO"_s, u"TIPO = 'PD' AND VALOR = 100"_s), 1);
    // The comparison is exact, not within a tolerance, so the stored instalments must already be
    // rounded to cents. 100 / 3 rounds to 33.33; two of those make 66.66 and leave 33.34 for the
    // last.
    EXPECT_EQ(v.numeros(u"SELECT VR_PAR FROM CR_PARCELAS WHERE TIPO = 'PD' ORDER BY PARCELA"_s),
              (QList<double>{33.33, 33.33, 33.34}));
    QList<QDate> vencimentos;
    // The load is dated 2 March 2026 and the instalments fall 30, 60 and 90 days later: 1 April, 1
    // May and 31 May. Counting by calendar months would give the 2nd of each month instead.
    for (QSqlQuery q = v.db().exec(u"SELECT DT_VECTO FROM CR_PARCELAS ORDER BY PARCELA"_s);
         q.next();)
        vencimentos << q.value(0).toDateTime().date();
    EXPECT_EQ(vencimentos,
              (QList<QDate>{QDate(2026, 4, 1), QDate(2026, 5, 1), QDate(2026, 5, 31)}));

    // The van's entry at the sale price, with the fixed tax codes.
    EXPECT_EQ(v.conta(u"CE_MOVIM"_s, u"COD_DIV = 5 AND COD_FORN = 300 AND DOC = 50 AND "
                                     "MODELO = 'PE' AND CFOP = '1152' AND VR_PRODUTOS = 100 AND "
                                     "VLR_TOT_PRODUTOS = 100"_s),
              1);
    EXPECT_EQ(v.conta(u"CE_MOVIM_ITEM"_s, u"ITEM = 1 AND PRODUTO = '100' AND QTD = 10 AND "
                                          "VRUNIT = 10 AND CST = '00' AND CST_IPI = 'XX' AND "
                                          "COD_ENQUAD_IPI = '999'"_s),
              1);
    EXPECT_EQ(v.conta(u"CE_MOVIM_ITEM"_s), 1);

    // The goods left the centre and entered the van; product 200 moved nowhere.
    EXPECT_DOUBLE_EQ(v.estoque(1, 100), 90);
    EXPECT_DOUBLE_EQ(v.estoque(5, 100), 110);
    EXPECT_DOUBLE_EQ(v.estoque(1, 200), 100);
    EXPECT_DOUBLE_EQ(v.estoque(5, 200), 100);
    // An unchanged balance could also come from an exit and an entry that cancel out, so the
    // movement rows themselves are counted.
    EXPECT_EQ(v.conta(u"CE_MOVIMENTO_ESTOQUE"_s, u"COD_PROD = 200"_s), 0);

    // The delivery load of the trip: no batch, so the default itinerary and no documents.
    EXPECT_EQ(v.conta(u"LG_ROMANEIO"_s, u"ROMID = "_s + QString::number(r.codRom) +
                                            u" AND COD_VEI = 3 AND COD_MOT = 9 AND ITNCOD = 7 AND "
                                            "SITUACAO = '1'"_s),
              1);
    EXPECT_EQ(v.conta(u"LG_ROMANEIO_ITENS"_s), 0);
    EXPECT_EQ(v.conta(u"PE_CARREGTO_ROMANEIO"_s,
                      u"ID_CARREGTO = 50 AND COD_ROM = "_s + QString::number(r.codRom)),
              1);

    // The documents row, the invoice link and the quantities now covered.
    EXPECT_EQ(v.conta(u"PE_CARREGTO_DOCTOS"_s,
                      u"TIPO_ER = 'E' AND COD_DIV_PED = 1 AND COD_DIV_LANC_MOVIM = 5 AND "
                      "COD_PED = %1 AND COD_LANC_MOVIM = %2"_s.arg(r.codPed)
                          .arg(r.codLancMovim)),
              1);
    EXPECT_EQ(v.conta(u"PE_CARREGTO_NFE"_s, u"ID_CARREGTO = 50 AND COD_DIV = 1 AND "
                                            "TIPO_ER = 'E' AND COD_LANC = %1"_s.arg(r.codLancNF)),
              1);
    EXPECT_EQ(v.conta(u"NF_LANC"_s, u"COD_LANC = %1 AND COD_CLI = 2"_s.arg(r.codLancNF)), 1);
    // A NULL in QTD_CARREG_ANT does not satisfy the equality, so a count of 2 means that both
    // product rows are now marked as covered, including product 200, which was so before the run.
    EXPECT_EQ(v.conta(u"PE_CARREGTO_CONF_PRODUTOS"_s, u"QTD_CARREG_ANT = QTD"_s), 2);

    const QStringList log = control.logLines();
    // contains() on a string list compares whole lines, so each text must match to the letter,
    // including the branch padded to three digits and the date as day/month/year. The order of the
    // lines is not checked.
    for (const QString &linha :
         {u"Carregamento nº 50, filial 005 - PE ROTA NORTE, data 02/03/2026"_s,
          u"OK! Pedido de venda gerado: %1"_s.arg(r.codPed),
          u"OK! Lançamento de entrada gerado: %1"_s.arg(r.codLancMovim),
          u"OK! Romaneio de carga gerado: %1"_s.arg(r.codRom),
          u"OK! Lançamento para nota fiscal gerado: %1"_s.arg(r.codLancNF),
          u"Carregamento concluído!"_s})
        EXPECT_TRUE(log.contains(linha)) << linha.toStdString() << "\n"
                                         << log.join(u'\n').toStdString();
}

// The movement type and the customer's term decide the forecast, or refuse the order; a
// refusal leaves nothing of the loading and the load open.
TEST(EfetivacaoCarregamento, TheMovementTypeAndTheTermDecideTheForecast)
{
    // A null erro means the run is expected to finish. The count of titles is checked either way,
    // so a refused case also proves that no forecast stayed behind.
    struct Caso {
        const char *nome;
        const char *ajuste;
        int titulos;
        const char *erro;
    };
    // The billing flag has three outcomes: 'S' makes a title, 'N' finishes without one, and NULL
    // is refused instead of being read as 'N'. For a billing order the term needs both an interval
    // above zero and at least one instalment row; each lack has its own text.
    const Caso casos[] = {
        {"bills", "UPDATE VD_TIPOMOVTO SET HAB_FINANCEIRO = 'S'", 1, nullptr},
        {"does not bill", "UPDATE VD_TIPOMOVTO SET HAB_FINANCEIRO = 'N'", 0, nullptr},
        {"a term without interval", "UPDATE TCPG SET INTERVALO = 0", 0,
         "Informações incompletas sobre a condição de pagamento do pedido de venda"},
        {"a term without instalments", "DELETE FROM TCPG_ITENS", 0,
         "Não foi possível obter parcelas da condição de pagamento para geração do financeiro "
         "do pedido de venda!"},
        {"a movement type without its billing flag",
         "UPDATE VD_TIPOMOVTO SET HAB_FINANCEIRO = NULL", 0,
         "Informação de financeiro no tipo de movimento está incompleta! Entre em contato com o "
         "suporte técnico."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Built inside the loop because the adjustments have no WHERE clause and the documents are
        // counted over whole tables; a Van shared by the cases would carry one case's changes into
        // the next.
        Van v;
        v.db().exec(QString::fromUtf8(c.ajuste));
        jobs::JobControl control;
        const ResultadoEfetivacao r = EfetivarCarregamento(v.db(), carga50(), control);
        EXPECT_EQ(v.conta(u"CR_TITULO"_s), c.titulos);
        if (!c.erro) {
            EXPECT_TRUE(r.concluido) << r.mensagem.toStdString();
            continue;
        }
        EXPECT_FALSE(r.concluido);
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        // The order is the first step, so a forecast that cannot be made fails there, before the
        // entry or the stock is touched.
        EXPECT_EQ(r.passosFalhos, QList<int>{1});
        EXPECT_TRUE(r.mensagem.startsWith(
            u"ANA MARIA, ATENÇÃO! Ocorreram erros durante o processo do Carregamento. "_s));
        EXPECT_EQ(v.status(), u"A"_s);
        EXPECT_EQ(v.documentos(), (QList<int>{0, 0, 0, 0, 0}));
        EXPECT_EQ(v.conta(u"CR_PARCELAS"_s), 0);
        EXPECT_DOUBLE_EQ(v.estoque(1, 100), 100);
    }
}

// Quantities keep their three decimals on the order, the entry and the stock alike; each item
// total is rounded and the headers are the sums of the rounded items.
TEST(DocumentosProntaEntrega, QuantitiesKeepThreeDecimalsAndHeadersSumTheRoundedItems)
{
    Van v;
    // Each product appears twice on purpose: the four rows must become four items, not be merged
    // by product, while the stock has to show the sum of the repeated rows.
    const QList<ProdutoCarregamento> produtos{
        {.COD_PROD = 100, .UNID = u"UN"_s, .QTD = 0.333, .VR_VENDA = 1, .VR_COMPRA = 1},
        {.COD_PROD = 200, .UNID = u"UN"_s, .QTD = 0.333, .VR_VENDA = 1, .VR_COMPRA = 1},
        {.COD_PROD = 100, .UNID = u"UN"_s, .QTD = 0.333, .VR_VENDA = 1, .VR_COMPRA = 1},
        {.COD_PROD = 200, .UNID = u"UN"_s, .QTD = 2.346, .VR_VENDA = 1, .VR_COMPRA = 1}};
    // One transaction spans both routines, and both record into the same d. The tables are read
    // only after the commit.
    db::Transaction tx(v.db());
    DocumentosCarregamento d;
    QString erro;
    ASSERT_TRUE(GeraPedidoVendaProntaEntrega(v.db(),
                                             {.empresa = 1,
                                              .filial = 1,
                                              .cliente = 2,
                                              .tipoMovto = 10,
                                              .data = QDate(2026, 3, 2),
                                              .usuario = {u"ANA MARIA"_s, u"ANA"_s}},
                                             produtos, d, erro))
        << erro.toStdString();
    ASSERT_TRUE(GeraLancamentoEntradaProntaEntrega(v.db(),
                                                   {.empresa = 1,
                                                    .filial = 5,
                                                    .fornecedor = 300,
                                                    .documento = 50,
                                                    .data = QDate(2026, 3, 2),
                                                    .cfop = u"1152"_s,
                                                    .usuario = {u"ANA MARIA"_s, u"ANA"_s}},
                                                   produtos, d, erro))
        << erro.toStdString();
    tx.commit();
    EXPECT_EQ(v.numeros(u"SELECT QTD FROM PV_PED_ITEM ORDER BY ITEM"_s),
              (QList<double>{0.333, 0.333, 0.333, 2.346}));
    // 0.333 at a price of 1 rounds to 0.33, and 2.346 to 2.35. The quantities beside them must
    // stay unrounded.
    EXPECT_EQ(v.numeros(u"SELECT VR_TOTAL FROM PV_PED_ITEM ORDER BY ITEM"_s),
              (QList<double>{0.33, 0.33, 0.33, 2.35}));
    EXPECT_EQ(v.numeros(u"SELECT QTD FROM CE_MOVIM_ITEM ORDER BY ITEM"_s),
              (QList<double>{0.333, 0.333, 0.333, 2.346}));
    // Summing the rounded items gives 0.33 + 0.33 + 0.33 + 2.35 = 3.34. Summing first would give
    // 3.345, which no longer agrees with the items printed under the header.
    EXPECT_DOUBLE_EQ(v.valor(u"SELECT VR_PEDIDO FROM PV_PEDIDO"_s).toDouble(), 3.34);
    EXPECT_DOUBLE_EQ(v.valor(u"SELECT VR_CUSTO FROM PV_PEDIDO"_s).toDouble(), 3.34);
    EXPECT_DOUBLE_EQ(v.valor(u"SELECT VR_PRODUTOS FROM CE_MOVIM"_s).toDouble(), 3.34);
    // The forecast divides the header's 3.34: 1.11 twice makes 2.22, and the last instalment takes
    // the remaining 1.12.
    EXPECT_EQ(v.numeros(u"SELECT VR_PAR FROM CR_PARCELAS ORDER BY PARCELA"_s),
              (QList<double>{1.11, 1.11, 1.12}));
    // Product 200 is in the second and fourth rows: 0.333 + 2.346 = 2.679, taken from the centre
    // and added to the van without rounding to cents.
    EXPECT_DOUBLE_EQ(v.estoque(1, 200), 100 - 2.679);
    EXPECT_DOUBLE_EQ(v.estoque(5, 200), 100 + 2.679);
}

// A failed invoice leaves the load in "N" with its three documents; the next run finds them
// done, says so, and makes only the invoice.
TEST(EfetivacaoCarregamento, ARunAfterAFailedInvoiceRetriesOnlyTheInvoice)
{
    Van v;
    ResultadoEfetivacao primeira;
    {
        // The failure lives only in this block. It must be gone before the second run, which has
        // to write NF_LANC, while the result is kept outside the block to be checked afterwards.
        FalhaAoGravar falha(v.db(), u"NF_LANC"_s, u"disco cheio"_s);
        jobs::JobControl control;
        primeira = EfetivarCarregamento(v.db(), carga50(), control);
    }
    EXPECT_FALSE(primeira.concluido);
    EXPECT_EQ(primeira.passosFalhos, QList<int>{4});
    EXPECT_TRUE(primeira.erro.contains(u"disco cheio"_s)) << primeira.erro.toStdString();
    // Unlike a failure at the order or the entry, which leaves the load in "A", this one keeps
    // what the earlier steps wrote. "N" records that only the invoice is pending, and the second
    // run depends on it.
    EXPECT_EQ(v.status(), u"N"_s);
    EXPECT_EQ(v.documentos(), (QList<int>{1, 1, 1, 0, 0}));

    jobs::JobControl control;
    const ResultadoEfetivacao r = EfetivarCarregamento(v.db(), carga50(), control);
    ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
    EXPECT_EQ(v.status(), u"T"_s);
    EXPECT_EQ(v.documentos(), (QList<int>{1, 1, 1, 1, 1}));
    // Still 90 after two runs: the second one recognised the entry and did not move the ten units
    // again, which would have left 80.
    EXPECT_DOUBLE_EQ(v.estoque(1, 100), 90);
    // Each of these tables holds one row at this point, so reading it without a filter gives the
    // number made by the first run. The log of the second run must quote those same numbers.
    const int pedido = v.valor(u"SELECT COD_PED FROM PV_PEDIDO"_s).toInt();
    const int lanc = v.valor(u"SELECT LANC FROM CE_MOVIM"_s).toInt();
    const int romaneio = v.valor(u"SELECT ROMID FROM LG_ROMANEIO"_s).toInt();
    const QStringList log = control.logLines();
    for (const QString &linha : {u"Pedido de venda já gerado anteriormente: %1"_s.arg(pedido),
                                 u"Lançamento de entrada já gerado anteriormente: %1"_s.arg(lanc),
                                 u"Romaneio de carga já gerado anteriormente: %1"_s.arg(romaneio)})
        EXPECT_TRUE(log.contains(linha)) << linha.toStdString() << "\n"
                                         << log.join(u'\n').toStdString();
}

// A failure at the entry undoes the order before it: nothing of the loading stays, the load is
// still open and the stock where it was.
TEST(EfetivacaoCarregamento, AFailureAtTheEntryLeavesNothingAndTheLoadOpen)
{
    Van v;
    // Kept alive until the end of the test, since everything after the run only reads.
    FalhaAoGravar falha(v.db(), u"CE_MOVIM"_s, u"disco cheio"_s);
    jobs::JobControl control;
    const ResultadoEfetivacao r = EfetivarCarregamento(v.db(), carga50(), control);
    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(r.passosFalhos, QList<int>{2});
    EXPECT_TRUE(r.erro.startsWith(
        u"ERRO ao inserir lançamento de entrada para a filial da pronta entrega!\rMsg.Original: "_s))
        << r.erro.toStdString();
    // The message for the user wraps the error: it ends with the separator and the whole of
    // r.erro, which already holds a "Msg.Original" part of its own from the failed step.
    EXPECT_TRUE(r.mensagem.endsWith(u"\rMsg.Original: "_s + r.erro));
    EXPECT_EQ(v.status(), u"A"_s);
    EXPECT_EQ(v.documentos(), (QList<int>{0, 0, 0, 0, 0}));
    // The child and link tables are checked too, because documentos() looks only at the headers
    // and the invoice link and would miss rows left without a parent.
    for (const char *tabela : {"PV_PED_ITEM", "CR_TITULO", "CE_MOVIM_ITEM", "PE_CARREGTO_DOCTOS",
                               "PE_CARREGTO_ROMANEIO", "CE_MOVIMENTO_ESTOQUE"})
        EXPECT_EQ(v.conta(QString::fromLatin1(tabela)), 0) << tabela;
    // The row of product 100 is still uncovered. Product 200 was covered before the run, so one
    // NULL, not two, is the untouched state.
    EXPECT_EQ(v.conta(u"PE_CARREGTO_CONF_PRODUTOS"_s, u"QTD_CARREG_ANT IS NULL"_s), 1);
    EXPECT_DOUBLE_EQ(v.estoque(1, 100), 100);
    EXPECT_FALSE(v.db().inTransaction());
    EXPECT_TRUE(control.logLines().contains(
        u"ATENÇÃO! Ocorreram erros durante o processo do Carregamento!"_s));
}

// The claim: only a load open, reopened by a closing or waiting for its invoice is effected.
TEST(EfetivacaoCarregamento, ALoadInAnotherStatusIsRefusedBeforeAnythingIsWritten)
{
    struct Caso {
        const char *status;
        int carga;
        const char *recusa;
    };
    // Three statuses are refused with their name spelled out in the text. The last case leaves the
    // load open and asks for number 99, so it is the missing load that is refused and not a
    // status.
    const Caso casos[] = {
        {"T", 50,
         "Carregamento nº 50 está na situação \"Em trânsito\" e não pode seguir nesta "
         "operação. Outro usuário pode tê-lo alterado: consulte-o novamente."},
        {"F", 50,
         "Carregamento nº 50 está na situação \"Finalizado\" e não pode seguir nesta "
         "operação. Outro usuário pode tê-lo alterado: consulte-o novamente."},
        {"C", 50,
         "Carregamento nº 50 está na situação \"Cancelado\" e não pode seguir nesta "
         "operação. Outro usuário pode tê-lo alterado: consulte-o novamente."},
        {"A", 99, "Carregamento nº 99 não encontrado!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.status);
        Van v;
        v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = ?"_s, {QString::fromLatin1(c.status)});
        EfetivacaoCarregamento e = carga50();
        e.idCarregto = c.carga;
        jobs::JobControl control;
        const ResultadoEfetivacao r = EfetivarCarregamento(v.db(), e, control);
        EXPECT_FALSE(r.concluido);
        EXPECT_EQ(r.erro, QString::fromUtf8(c.recusa));
        EXPECT_EQ(r.passosFalhos, QList<int>{0});
        EXPECT_EQ(v.documentos(), (QList<int>{0, 0, 0, 0, 0}));
        // status() reads load 50 in each case. With number 99 this shows that the existing load
        // was left alone.
        EXPECT_EQ(v.status(), QString::fromLatin1(c.status));
    }
}

// The delivery load takes the batch's itinerary when it has pre-sale orders and one, else the
// default; its documents are the pre-sale orders in the list's order, never the centre's order.
TEST(EfetivacaoCarregamento, TheDeliveryLoadListsThePreSaleOrdersOnTheBatchsItinerary)
{
    struct Caso {
        const char *nome;
        int itinerario;
        QList<PedidoPreVenda> pedidos;
        int esperado;
    };
    // The list gives 700 before 701, but their SEQ_ENTREGA values are 2 and 1. The two orders
    // differ so that the check below can tell which one the delivery load follows.
    const QList<PedidoPreVenda> dois{{.COD_DIV = 1, .COD_PED = 700, .SEQ_ENTREGA = 2},
                                     {.COD_DIV = 1, .COD_PED = 701, .SEQ_ENTREGA = 1}};
    // Itinerary 8 is used only when there are orders as well: without orders the 8 is ignored, and
    // with orders a 0 counts as no itinerary. Both of those fall back to 7.
    const Caso casos[] = {
        {"no batch", 8, {}, 7},
        {"a batch with itinerary 0", 0, dois, 7},
        {"a batch with its itinerary", 8, dois, 8},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Van v;
        EfetivacaoCarregamento e = carga50();
        e.itinerarioLote = c.itinerario;
        e.preVenda = c.pedidos;
        jobs::JobControl control;
        const ResultadoEfetivacao r = EfetivarCarregamento(v.db(), e, control);
        ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
        EXPECT_EQ(v.valor(u"SELECT ITNCOD FROM LG_ROMANEIO"_s).toInt(), c.esperado);
        // Read back by SEQ, 701 comes before 700, in agreement with their SEQ_ENTREGA. Comparing
        // the whole list also shows that the order generated for the centre is not among the
        // documents.
        EXPECT_EQ(v.numeros(u"SELECT COD_PED FROM LG_ROMANEIO_ITENS WHERE TIPO_DOCTO = 'PD' "
                            "ORDER BY SEQ"_s),
                  c.pedidos.isEmpty() ? QList<double>{} : (QList<double>{701, 700}));
    }
}

// Two workstations effecting the same load: the second waits for the first's claim and then
// finds the load gone on; one set of documents is written.
TEST(EfetivacaoCarregamento, TwoWorkstationsEffectingOneLoadWriteOneSetOfDocuments)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Van v;
    // Both workstations may add to the counter at the same moment, hence the atomic. The refusals
    // need no lock because each workstation writes only the slot of its own number.
    std::atomic<int> concluidas{0};
    QString recusas[2];
    // The work must go through the db handed to the lambda and not through v.db(), so that each
    // workstation has its own connection and the row locks really come between them. The locals
    // are captured by reference and read afterwards, so both workstations must have finished when
    // this call returns.
    tarvo::testing::onTwoWorkstations(v.t, u"efetivação"_s, [&](int mesa, db::Database &db) {
        jobs::JobControl control;
        const ResultadoEfetivacao r = EfetivarCarregamento(db, carga50(), control);
        if (r.concluido)
            ++concluidas;
        else
            recusas[mesa] = r.erro;
    });
    EXPECT_EQ(concluidas.load(), 1);
    // Which workstation wins is not fixed, so the two slots are joined and searched as one; the
    // winner's slot stays empty.
    EXPECT_TRUE((recusas[0] + recusas[1]).contains(u"não pode seguir nesta operação"_s))
        << (recusas[0] + u" | "_s + recusas[1]).toStdString();
    EXPECT_EQ(v.documentos(), (QList<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(v.status(), u"T"_s);
    EXPECT_DOUBLE_EQ(v.estoque(1, 100), 90);
}

// Two workstations generating entries at once get different entry numbers.
TEST(DocumentosProntaEntrega, TwoWorkstationsGeneratingEntriesGetDistinctNumbers)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Van v;
    constexpr int porMesa = 5;
    tarvo::testing::onTwoWorkstations(v.t, u"entrada"_s, [&](int mesa, db::Database &db) {
        // The workstations use different products, so they do not meet on the same stock balance
        // and the entry number is what they compete for.
        const QList<ProdutoCarregamento> produtos{
            {.COD_PROD = mesa == 0 ? 100 : 200, .UNID = u"UN"_s, .QTD = 1, .VR_VENDA = 1}};
        for (int n = 0; n < porMesa; ++n)
            db::runWithRetries(db, [&] {
                db::Transaction tx(db);
                DocumentosCarregamento d;
                QString erro;
                if (!GeraLancamentoEntradaProntaEntrega(db,
                                                        {.empresa = 1,
                                                         .filial = 5,
                                                         .fornecedor = 300,
                                                         .documento = 50,
                                                         .data = QDate(2026, 3, 2),
                                                         .cfop = u"1152"_s,
                                                         .usuario = {u"ANA"_s, u"ANA"_s}},
                                                        produtos, d, erro))
                    throw Error(erro);
                tx.commit();
            });
    });
    // Five entries from each of two workstations make ten rows, and ten distinct numbers among
    // them mean that no number was given twice. Gaps in the numbering would not fail the test.
    EXPECT_EQ(v.conta(u"CE_MOVIM"_s), 2 * porMesa);
    EXPECT_EQ(v.valor(u"SELECT COUNT(DISTINCT LANC) FROM CE_MOVIM"_s).toInt(), 2 * porMesa);
}

// A cancel asked while the documents are being written rolls them back: the load stays open
// and a later run starts it again.
TEST(EfetivacaoCarregamento, ACancelBetweenStepsLeavesTheLoadAsItWas)
{
    // Asks for the cancel from inside the run, as soon as the job reaches the entry's step. By
    // then the order has been written, so there is something to roll back.
    struct CancelaNoPasso final : jobs::JobObserver {
        void jobChanged(jobs::JobControl &control) override
        {
            if (control.position() == 2)
                control.requestCancel();
        }
    } observador;
    Van v;
    // The control receives the observer's address, so the observer is declared first and outlives
    // it.
    jobs::JobControl control(&observador);
    const ResultadoEfetivacao r = EfetivarCarregamento(v.db(), carga50(), control);
    EXPECT_FALSE(r.concluido);
    EXPECT_TRUE(r.cancelado);
    // A cancelled run reports the step it stopped at, just as a failed one does; r.cancelado is
    // what tells the two apart.
    EXPECT_EQ(r.passosFalhos, QList<int>{2});
    EXPECT_EQ(v.status(), u"A"_s);
    EXPECT_EQ(v.documentos(), (QList<int>{0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(v.estoque(1, 100), 100);

    // A new control is needed because the first one has a cancel pending and an observer that
    // would ask for it again. Success on the same load shows that the rollback left nothing in the
    // way.
    jobs::JobControl novamente;
    EXPECT_TRUE(EfetivarCarregamento(v.db(), carga50(), novamente).concluido);
}

// The return order of a closing: every row an item of its counted quantity, nothing moved and
// no forecast; it knows two observations only.
TEST(DocumentosProntaEntrega, TheReturnOrderTakesEveryRowAndMovesNothing)
{
    struct Caso {
        const char *tipo;
        const char *observacao;
    };
    // "R" and "RE" share the closing's text, and "E" takes the loading's.
    const Caso casos[] = {
        {"R", "GERADO PELO ENCERRAMENTO DA PRONTA ENTREGA."},
        {"RE", "GERADO PELO ENCERRAMENTO DA PRONTA ENTREGA."},
        {"E", "GERADO PELO CARREGAMENTO DA PRONTA ENTREGA."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        Van v;
        db::Transaction tx(v.db());
        DocumentosCarregamento d;
        QString erro;
        ASSERT_TRUE(GeraPedidoNFeRetornoProntaEntrega(
            v.db(),
            {.empresa = 1,
             .filial = 5,
             .cliente = 2,
             .tipoMovto = 10,
             .data = QDate(2026, 3, 2),
             .tipo = QString::fromLatin1(c.tipo),
             .usuario = {u"ANA MARIA"_s, u"ANA"_s}},
            {{.COD_PROD = 100, .UNID = u"UN"_s, .QTD_CONF = 4, .VR_VENDA = 10, .VR_COMPRA = 6},
             {.COD_PROD = 200, .UNID = u"UN"_s, .QTD_CONF = 0.5, .VR_VENDA = 5, .VR_COMPRA = 3}},
            d, erro))
            << erro.toStdString();
        tx.commit();
        // The number goes to COD_PED_NF and COD_PED stays 0, so a return order cannot be mistaken
        // for the order of the loading in the same structure.
        EXPECT_GT(d.COD_PED_NF, 0);
        EXPECT_EQ(d.COD_PED, 0);
        EXPECT_EQ(
            v.valor(u"SELECT OBS FROM PV_PEDIDO WHERE COD_PED = ?"_s, {d.COD_PED_NF}).toString(),
            QString::fromUtf8(c.observacao));
        // 4 x 10 + 0.5 x 5 = 42.5, the counted quantities at the sale price.
        EXPECT_DOUBLE_EQ(v.valor(u"SELECT VR_PEDIDO FROM PV_PEDIDO"_s).toDouble(), 42.5);
        EXPECT_EQ(v.numeros(u"SELECT QTD FROM PV_PED_ITEM ORDER BY ITEM"_s),
                  (QList<double>{4, 0.5}));
        EXPECT_EQ(v.conta(u"CE_MOVIMENTO_ESTOQUE"_s), 0);
        EXPECT_EQ(v.conta(u"CR_TITULO"_s), 0);
    }
}

// The return invoice names the invoices that travelled on the load's delivery loads, and only
// those with an authorisation protocol.
TEST(DocumentosProntaEntrega, TheReturnInvoiceNamesTheLoadsAuthorisedInvoices)
{
    Van v;
    v.db().exec(u"INSERT INTO PE_CARREGTO_ROMANEIO (COD_EMP, ID_CARREGTO, COD_ROM) VALUES"
                " (1, 50, 900)"_s);
    // For documents of type 'NF' the COD_PED column holds the invoice number, which pairs with
    // NF_LANC.NF and not with COD_LANC. Delivery load 900 is linked to load 50 above; 901 is not.
    v.db().exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 900, 7001, 'NF', '1', 1), (1, 900, 7002, 'NF', '1', 1),"
                " (1, 900, 7004, 'NF', '1', 1), (1, 901, 7003, 'NF', '1', 1)"_s);
    // Each row tests one condition. 7001 and 7004 are on load 900 and have a protocol, so they are
    // named. 7002 is on it without a protocol, and 7003 has a protocol but travelled on 901, so
    // both stay out.
    v.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, NFE_PROTOCOLO_NFE)"
                " VALUES (1, 1, 9001, 7001, '1', '135260000000001'), (1, 1, 9002, 7002, '1', NULL),"
                " (1, 1, 9003, 7003, '1', '135260000000003'),"
                " (1, 1, 9004, 7004, '1', '135260000000004')"_s);
    db::Transaction tx(v.db());
    DocumentosCarregamento d;
    QString erro;
    ASSERT_TRUE(GeraPedidoVendaProntaEntrega(
        v.db(),
        {.empresa = 1,
         .filial = 1,
         .cliente = 2,
         .tipoMovto = 10,
         .data = QDate(2026, 3, 2),
         .tipo = u"R"_s,
         .usuario = {u"ANA MARIA"_s, u"ANA"_s}},
        {{.COD_PROD = 100, .UNID = u"UN"_s, .QTD = 2, .VR_VENDA = 10, .VR_COMPRA = 6}}, d, erro))
        << erro.toStdString();
    int lanc = 0;
    // The invoice is made from the order generated just above, whose number is taken from d. Both
    // are in the same transaction, so the order is visible here although it is not committed yet.
    ASSERT_TRUE(GeraNFeProntaEntrega(v.db(),
                                     {.empresa = 1,
                                      .filialNF = 1,
                                      .filialPedido = 1,
                                      .pedido = d.COD_PED,
                                      .cliente = 2,
                                      .transportadora = 4,
                                      .idCarregto = 50,
                                      .tratamentoFiscal = 1,
                                      .data = QDate(2026, 3, 2),
                                      .tipo = u"R"_s,
                                      .usuario = u"ANA MARIA"_s},
                                     lanc, erro))
        << erro.toStdString();
    tx.commit();
    // Only the end of the note is compared; whatever text comes before the list of invoices is
    // left open.
    EXPECT_TRUE(v.valor(u"SELECT OBS FROM NF_LANC WHERE COD_LANC = ?"_s, {lanc})
                    .toString()
                    .endsWith(u"Com as mercadorias, foram emitidas as Notas Fiscais de numeros, "
                              "7001, 7004"_s))
        << v.valor(u"SELECT OBS FROM NF_LANC WHERE COD_LANC = ?"_s, {lanc})
               .toString()
               .toStdString();
    EXPECT_EQ(
        v.conta(u"PE_CARREGTO_NFE"_s,
                u"ID_CARREGTO = 50 AND TIPO_ER = 'R' AND COD_LANC = "_s + QString::number(lanc)),
        1);
}

// A failed step names itself; called with no transaction of the caller's, the routine's own
// rolls back what it wrote before the step.
TEST(DocumentosProntaEntrega, AFailedStepNamesItselfAndARoutineCalledAloneLeavesNothing)
{
    Van v;
    // The items come after the header and the address, so failing here leaves two rows to undo. No
    // transaction is opened in this test: the rollback has to be the routine's own.
    FalhaAoGravar falha(v.db(), u"PV_PED_ITEM"_s, u"disco cheio"_s);
    DocumentosCarregamento d;
    QString erro;
    EXPECT_FALSE(GeraPedidoVendaProntaEntrega(
        v.db(),
        {.empresa = 1,
         .filial = 1,
         .cliente = 2,
         .tipoMovto = 10,
         .data = QDate(2026, 3, 2),
         .usuario = {u"ANA MARIA"_s, u"ANA"_s}},
        {{.COD_PROD = 100, .UNID = u"UN"_s, .QTD = 2, .VR_VENDA = 10, .VR_COMPRA = 6}}, d, erro));
    EXPECT_TRUE(erro.startsWith(u"ERRO ao inserir itens do pedido de venda!\rMsg.Original: "_s))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(u"disco cheio"_s)) << erro.toStdString();
    // The caller must not be handed the number of an order that was rolled back, so the field
    // keeps its 0.
    EXPECT_EQ(d.COD_PED, 0);
    EXPECT_FALSE(v.db().inTransaction());
    EXPECT_EQ(v.conta(u"PV_PEDIDO"_s), 0);
    EXPECT_EQ(v.conta(u"PV_PEDIDO_ENDERECO"_s), 0);
}

// Without the van-sales parameters, with one of the loading's missing, or with no vehicle for
// the van branch, nothing is generated and the load stays open.
TEST(EfetivacaoCarregamento, IncompleteParametersOrNoVehicleStopTheRunFirst)
{
    struct Caso {
        const char *ajuste;
        const char *erro;
    };
    // Each required piece is removed on its own. Two different missing parameters share one text,
    // while a missing parameter row and a missing vehicle have theirs.
    const Caso casos[] = {
        {"DELETE FROM PE_PARAMETROS",
         "Parâmetros da Pronta Entrega não cadastrados para a empresa!"},
        {"UPDATE PE_PARAMETROS SET CFOP_ENTRADA_EMB = NULL",
         "Parâmetros da Pronta Entrega incompletos! Verifique os parâmetros de embarque."},
        {"UPDATE PE_PARAMETROS SET FORNECEDOR_EMB = NULL",
         "Parâmetros da Pronta Entrega incompletos! Verifique os parâmetros de embarque."},
        {"DELETE FROM PE_VEICULOS_EMBARQUE",
         "Filial da Pronta Entrega sem veículo de embarque vinculado!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ajuste);
        Van v;
        v.db().exec(QString::fromUtf8(c.ajuste));
        jobs::JobControl control;
        const ResultadoEfetivacao r = EfetivarCarregamento(v.db(), carga50(), control);
        EXPECT_FALSE(r.concluido);
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        // The same 0 as a refused status: the run stopped before its first document, so there is
        // nothing to undo and the load can be run again once the registration is complete.
        EXPECT_EQ(r.passosFalhos, QList<int>{0});
        EXPECT_EQ(v.status(), u"A"_s);
        EXPECT_EQ(v.documentos(), (QList<int>{0, 0, 0, 0, 0}));
    }
}

// The boarding invoice is made even when its address row fails (the invoice routine tells it
// and goes on); the box waits until the invoice's transaction has ended, so the load and the
// order are not kept locked while it is read.
TEST(EfetivacaoCarregamento, AFailedInvoiceAddressIsToldOnceTheInvoiceStepHasEnded)
{
    Van v;
    // Created before the run so that the box is captured and its text can be compared afterwards.
    tarvo::testing::ScriptedMessages boxes;
    ResultadoEfetivacao r;
    {
        FalhaAoGravar falha(v.db(), u"NF_LANC_ENDERECO"_s, u"disco cheio"_s, FalhaAoGravar::Insere);
        jobs::JobControl control;
        r = EfetivarCarregamento(v.db(), carga50(), control);
    }
    // This failure does not count as a failed step: the run completes, the load goes in transit
    // and the invoice is linked, with only its address row lacking.
    ASSERT_TRUE(r.concluido) << r.erro.toStdString();
    EXPECT_FALSE(v.db().inTransaction());
    EXPECT_EQ(v.status(), u"T"_s);
    EXPECT_EQ(v.documentos(), (QList<int>{1, 1, 1, 1, 1}));
    // The whole list is compared, so the box must appear exactly once and with no other beside it.
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Erro ao gravar endereço para lançamento da Nota Fiscal."_s});
}
