/*
 * Checks how the receipt of an instalment is recorded for a load and how a typed document is
 * matched with that load. The cases build a RecebimentoParcela and its payments with the fixture's
 * helpers, optionally let EscolheTipoLiquidacao work out the balance, and store both through
 * GravaEventoRomaneio, which keeps one instalment row and its payment rows together under a lot.
 * The remaining cases read the view of the load's instalments, run ValidaDocumentoRomaneio on
 * typed documents and look up an instalment's boleto.
 */
#include "logistics/evento_romaneio.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Load 9 carries order 50 of branch 1; its 'PD' title has instalments 1 (300,00 due
// 05/01/2027) and 2.
class EventoRomaneioTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                             stock::registerStockSchema, sales::registerSalesSchema,
                             receivables::registerReceivablesSchema, registerLogisticsSchema}};
    // Must follow t, which it refers into, because members are initialised in declaration order.
    db::Database &db = t.db();

    EventoRomaneioTest()
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 7, 'MERCADO BOM LTDA', 'BOM')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, TIPO) VALUES (1, 9, 50, 'PD', '0', 1, '2')"_s);
        // The title shares number 50, type 'PD', series '0' and branch 1 with the load's item, and
        // these are what ties the two together. Its 500 is the sum of the two instalments.
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " VALOR) VALUES (1, 1, 50, 'PD', '0', 7, ?, 500)"_s,
                {QDateTime(QDate(2026, 12, 10), QTime(0, 0))});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR) VALUES (1, 1, 50, 'PD', '0', 1, ?, 300),"
                " (1, 1, 50, 'PD', '0', 2, ?, 200)"_s,
                {QDateTime(QDate(2027, 1, 5), QTime(0, 0)),
                 QDateTime(QDate(2027, 2, 5), QTime(0, 0))});
    }

    // Carries the key of an instalment and the load. Lot and balance are left as they start, so a
    // case that needs them sets them itself.
    RecebimentoParcela recebimento(int parcela = 1)
    {
        RecebimentoParcela r;
        r.codEmp = 1;
        r.codFil = 1;
        r.titulo = 50;
        r.tipo = u"PD"_s;
        r.serie = u"0"_s;
        r.parcela = parcela;
        r.romId = 9;
        return r;
    }
    PagamentoRecebimento pagamento(double valor, const QString &cmc7 = QString())
    {
        PagamentoRecebimento p;
        p.codFpg = 1;
        p.valorPago = valor;
        p.dataPagto = QDate(2026, 12, 18);
        p.dataMovto = QDate(2026, 12, 18);
        p.usuario = u"ANA"_s;
        // Without a CMC7 the bank fields are never touched.
        if (!cmc7.isEmpty())
            AplicaCMC7(p, cmc7);
        return p;
    }
    int count(const QString &table)
    {
        return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }
};

TEST_F(EventoRomaneioTest, TheViewGivesOneRowPerInstalmentWithTheCustomer)
{
    // The order is given explicitly because the checks below read the rows one after the other.
    QSqlQuery q = db.exec(u"SELECT PARCELA, TIPO, RAZAO_SOCIAL, VR_PAR, DATA FROM"
                          " vw_erp_Romaneio WHERE COD_EMP = 1 AND ROMID = 9 ORDER BY PARCELA"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // This text stands for the item's TIPO '2'.
    EXPECT_EQ(q.value(1).toString(), u"Entregar/Receber"_s);
    EXPECT_EQ(q.value(2).toString().trimmed(), u"MERCADO BOM LTDA"_s);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 300);
    // The date is that of the title, not the due date of the instalment.
    EXPECT_EQ(db::toDate(q.value(4)), QDate(2026, 12, 10));
    ASSERT_TRUE(q.next());
    // Exactly two rows: joining the item, the title and the customer must not repeat an
    // instalment.
    EXPECT_FALSE(q.next());
}

TEST_F(EventoRomaneioTest, TheSettlementTypeSetsTheBalance)
{
    struct Case {
        QString tipo;
        QVariant saldo;
        QDate vencimento;
    };
    // A partial settlement leaves 300 - 120 = 180 and keeps the instalment's due date, 5 January
    // 2027. A total one leaves both empty, even though the same 120 is passed.
    const QList<Case> cases{
        {u"LIQ.PAR+"_s, 180.0, QDate(2027, 1, 5)},
        {u"LIQ.PAR-"_s, 180.0, QDate(2027, 1, 5)},
        {u"LIQ.TOT"_s, QVariant(), QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tipo.toStdString());
        RecebimentoParcela r = recebimento();
        EscolheTipoLiquidacao(db, r, c.tipo, 300, 120);
        // Null is compared on its own because an empty value also converts to 0, which would hide
        // the difference between no balance and a balance of zero.
        EXPECT_EQ(r.vrSaldo.isNull(), c.saldo.isNull());
        EXPECT_DOUBLE_EQ(r.vrSaldo.toDouble(), c.saldo.toDouble());
        EXPECT_EQ(r.dtVenctoTransp.isNull() ? QDate() : db::toDate(r.dtVenctoTransp),
                  c.vencimento);
    }
}

TEST_F(EventoRomaneioTest, ACmc7WithAPointIsKeptWhole)
{
    // A text as read from the cheque is taken apart: 237 is the bank, 1234 the agency, and cheque
    // and account lose their leading zeros, so 000123 becomes 123.
    const PagamentoRecebimento lida = pagamento(10, u"<23712345<0180001235>100012345678:"_s);
    EXPECT_EQ(lida.codBan.toInt(), 237);
    EXPECT_EQ(lida.agencia, u"1234"_s);
    EXPECT_EQ(lida.numCheq, u"123"_s);
    EXPECT_EQ(lida.contaCorrente, u"123456"_s);
    // With points in it the text is stored as typed and no field is derived from it, so bank,
    // agency and cheque number stay empty.
    const PagamentoRecebimento digitada = pagamento(10, u"237.1234.56789.000123"_s);
    EXPECT_EQ(digitada.cmc7, u"237.1234.56789.000123"_s);
    EXPECT_TRUE(digitada.codBan.isNull());
    EXPECT_TRUE(digitada.agencia.isEmpty());
    EXPECT_TRUE(digitada.numCheq.isEmpty());

    RecebimentoParcela r = recebimento();
    ASSERT_TRUE(GravaEventoRomaneio(db, r, {digitada}, 300, 2));
    EXPECT_EQ(db.scalar(u"SELECT CMC7 FROM LG_RECEBIMENTO_PAGTO"_s).toString(),
              u"237.1234.56789.000123"_s);
    // The bank is stored as null and not as 0, which would look like a bank code.
    EXPECT_TRUE(db.scalar(u"SELECT COD_BAN FROM LG_RECEBIMENTO_PAGTO"_s).isNull());
}

TEST_F(EventoRomaneioTest, APartialReceiptBecomesTheNextInstalment)
{
    RecebimentoParcela r = recebimento();
    // Has to come before the save, which stores the balance and due date set here.
    EscolheTipoLiquidacao(db, r, u"LIQ.PAR+"_s, 300, 120);
    // The 300 is the instalment's value and the 2 the number of instalments the title has, from
    // which the new one gets number 3.
    ASSERT_TRUE(GravaEventoRomaneio(db, r, {pagamento(120)}, 300, 2));
    QSqlQuery q = db.exec(u"SELECT VALOR_PAGO, VR_SALDO, PARC_TRANSP, DT_VENCTO_TRANSP, TIPOLIQ,"
                          " DATA_PAGTO, JUROS, DESCONTO FROM LG_RECEBIMENTO_PARCELAS"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 120);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 180);
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(db::toDate(q.value(3)), QDate(2027, 1, 5));
    EXPECT_EQ(q.value(4).toString(), u"LIQ.PAR+"_s);
    EXPECT_EQ(db::toDate(q.value(5)), QDate(2026, 12, 18));
    // The 180 still owed is a balance to be carried over, so neither interest nor discount may be
    // recorded for it.
    EXPECT_DOUBLE_EQ(q.value(6).toDouble() + q.value(7).toDouble(), 0);
}

TEST_F(EventoRomaneioTest, SavingTheSameReceiptTwiceLeavesOneSetOfRows)
{
    RecebimentoParcela r = recebimento();
    // The payments add up to 301.50 against 300, and the excess of 1.50 is recorded as interest.
    ASSERT_TRUE(GravaEventoRomaneio(db, r, {pagamento(200), pagamento(101.5)}, 300, 2));
    const int lote = db.scalar(u"SELECT LOTE FROM LG_RECEBIMENTO_PARCELAS"_s).toInt();
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT JUROS FROM LG_RECEBIMENTO_PARCELAS"_s).toDouble(), 1.5);
    // Loaded again from what was saved: same lot.
    r.lote = lote;
    // Saving with the lot known replaces the rows: two payments remain, not four.
    ASSERT_TRUE(GravaEventoRomaneio(db, r, {pagamento(200), pagamento(101.5)}, 300, 2));
    EXPECT_EQ(count(u"LG_RECEBIMENTO_PARCELAS"_s), 1);
    EXPECT_EQ(count(u"LG_RECEBIMENTO_PAGTO"_s), 2);
    // And typed again from scratch, without the lot: still one set.
    r.lote = 0;
    // Without a lot, the earlier rows have to be found by the instalment. One payment now stands
    // where there were two, so the old ones were removed and not added to.
    ASSERT_TRUE(GravaEventoRomaneio(db, r, {pagamento(300)}, 300, 2));
    EXPECT_EQ(count(u"LG_RECEBIMENTO_PARCELAS"_s), 1);
    EXPECT_EQ(count(u"LG_RECEBIMENTO_PAGTO"_s), 1);
}

TEST_F(EventoRomaneioTest, ABatchLotIsLeftAndASaveWithoutPaymentsWithdrawsTheLot)
{
    RecebimentoParcela r1 = recebimento(1);
    RecebimentoParcela r2 = recebimento(2);
    QList<RecebimentoParcela> lote{r1, r2};
    // One payment of 500 settles both instalments, 300 and 200, in a single lot.
    const int numero =
        receivables::GravaBaixaLoteRomaneio(db, lote, {pagamento(500)}, 9);
    // The list holds copies of r1 and r2, so the lot has to be set on r1 by hand.
    r1.lote = numero;
    // Withdrawing this lot for one instalment would also take away the payment of the other, so
    // the save answers false and both rows stay.
    EXPECT_FALSE(GravaEventoRomaneio(db, r1, {}, 300, 2));
    EXPECT_EQ(count(u"LG_RECEBIMENTO_PARCELAS"_s), 2);

    // Once the other instalment's row is gone the lot belongs to r1 alone, and the same call now
    // withdraws it with its payment.
    db.exec(u"DELETE FROM LG_RECEBIMENTO_PARCELAS WHERE PARCELA = 2"_s);
    EXPECT_TRUE(GravaEventoRomaneio(db, r1, {}, 300, 2));
    EXPECT_EQ(count(u"LG_RECEBIMENTO_PARCELAS"_s), 0);
    EXPECT_EQ(count(u"LG_RECEBIMENTO_PAGTO"_s), 0);
}

TEST_F(EventoRomaneioTest, TheTypedDocumentIsCheckedAgainstTheLoad)
{
    // Order 60 was invoiced as 500 by branch 2, while order 50 has NF 0, which counts as not
    // invoiced.
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, NF, SERIE, COD_FIL_NF) VALUES"
            " (1, 50, 1, 0, NULL, NULL), (1, 60, 1, 500, '1', 2)"_s);
    // Order 70 gets no title and no instalments; its TIPO '3' is what lets any instalment number
    // pass.
    db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE, COD_FIL,"
            " TIPO) VALUES (1, 9, 500, 'NF', '1', 2, '1'), (1, 9, 70, 'PD', '0', 1, '3')"_s);
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, VALOR) VALUES"
            " (1, 2, 500, 'NF', '1', 7, 80)"_s);
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR)"
            " VALUES (1, 2, 500, 'NF', '1', 1, 80)"_s);
    struct Case {
        const char *name;
        int numero;
        int parcela;
        bool recebimento;
        bool ok;
        QString tipo;
        QString aviso;
        QString mensagem;
    };
    const QString naoRelacionado =
        u"Este pedido não está relacionado com este Romaneio ou\rparcela informada não existe."_s;
    // Instalment 7 of order 50 appears twice: it is refused on the receipt page and accepted off
    // it, so the page alone decides whether the instalment must exist.
    const QList<Case> cases{
        {"order without invoice", 50, 1, true, true, u"PD"_s, QString(), QString()},
        {"order with invoice", 60, 1, true, true, u"NF"_s, u"Pedido vinculado à Nf: 500"_s,
         QString()},
        {"instalment that does not exist", 50, 7, true, false, QString(), QString(),
         naoRelacionado},
        {"other instalments off the receipt page", 50, 7, false, true, u"PD"_s, QString(),
         QString()},
        {"simple shipment, any instalment", 70, 5, true, true, u"PD"_s, QString(), QString()},
        {"not on the load", 80, 1, true, false, QString(), QString(), naoRelacionado},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentoRomaneio d;
        d.romId = 9;
        d.filial = 1;
        // Every case is typed as an order of branch 1. For order 60 the validation itself has to
        // arrive at the invoice and at branch 2.
        d.tipo = u"PD"_s;
        d.numero = c.numero;
        d.serie = u"0"_s;
        d.parcela = c.parcela;
        d.paginaRecebimento = c.recebimento;
        const ValidacaoDocumento v = ValidaDocumentoRomaneio(db, 1, d);
        EXPECT_EQ(v.ok, c.ok);
        EXPECT_EQ(v.mensagem, c.mensagem);
        EXPECT_EQ(v.avisoNotaFiscal, c.aviso);
        // The document handed back is looked at only when it was accepted.
        if (c.ok) {
            EXPECT_EQ(v.documento.tipo, c.tipo);
        }
    }
    // A settled instalment cannot be linked.
    db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = CURRENT_TIMESTAMP WHERE TITULO = 50 AND"
            " PARCELA = 1"_s);
    // The same document as in the first case, which was accepted, so the payment date alone causes
    // the refusal. The values follow the order of the fields filled one by one above.
    DocumentoRomaneio d{9, 1, u"PD"_s, 50, u"0"_s, 1, true};
    const ValidacaoDocumento v = ValidaDocumentoRomaneio(db, 1, d);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.mensagem, u"Titulo/Parcela liquidado(a) no contas a receber.\rImpossível vincular"
                          " recebimento, verifique o financeiro do cliente!"_s);
}

TEST_F(EventoRomaneioTest, TheBoletoOfAnInstalmentIsFound)
{
    // The instalment exists but has no boleto yet, and the answer is empty.
    EXPECT_FALSE(receivables::ConsultaBoletoParcela(db, 1, 50, 1, u"PD"_s, u"0"_s, 1));
    db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO) VALUES"
            " (1, 777, '50-1')"_s);
    // The boleto is reached through the instalment's BOLID; storing the boleto alone links
    // nothing.
    db.exec(u"UPDATE CR_PARCELAS SET BOLID = 777 WHERE PARCELA = 1"_s);
    const auto boleto = receivables::ConsultaBoletoParcela(db, 1, 50, 1, u"PD"_s, u"0"_s, 1);
    ASSERT_TRUE(boleto);
    EXPECT_EQ(boleto->seuNumero, u"50-1"_s);
    // The same key under company 2 finds nothing, so the company is part of the search.
    EXPECT_FALSE(receivables::ConsultaBoletoParcela(db, 2, 50, 1, u"PD"_s, u"0"_s, 1));
}

} // namespace
