/*
 * Pins down the rows that PV_PEDIDO_AUDITORIA receives when an order enters a batch, leaves it or
 * is finalised. The fixture builds one order, and its helpers freeze the clock, call
 * GravaAuditoriaPedidoLote and read rows back by ID_ALT. An exit or a finalisation takes batch
 * data from the row before it, so the sequence of calls in a test decides both the ID_ALT to look
 * up and the contents to expect. Errors come back as text, empty on success, and are not shown in
 * a message box.
 */
#include "sales/auditoria_pedido_lote.h"

#include "framework/db/transaction.h"
#include "sales/tests/pedido_fixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Four different instants, so a check on a date column also proves its source: the order's
// creation, its last change, the batch entry or the batch exit.
const QDateTime cadastro(QDate(2026, 12, 1), QTime(8, 0));
const QDateTime alteracao(QDate(2026, 12, 2), QTime(9, 0));
const QDateTime entrada(QDate(2026, 12, 18), QTime(10, 30));
const QDateTime saida(QDate(2026, 12, 18), QTime(16, 45));

// Order 10 (movement type 1) with two items, the second cancelled, last changed by O'BRIEN.
class AuditoriaLote : public sales::testing::PedidoTest {
protected:
    AuditoriaLote()
    {
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA,"
                " HAB_ESTOQUE, HAB_FINANCEIRO, DEVOLUCAO, DESCONTO, EXIGE_LIB_FAT,"
                " COD_TRAT_FISC_EST) VALUES (1, 1, 'VENDA', 'S', 'S', 'S', 'N', 'N', 'N', 'S',"
                " 12)"_s);
        pedido(1, 10, u"A"_s);
        // The apostrophe in the user name would break a statement that pasted it between quotes,
        // so the audit routines must carry it as a value.
        db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 30, USUARIO_CADASTRO = 'JOAO',"
                " DATA_HORA_CADASTRO = ?, USUARIO_ALTERACAO = ?, DATA_ALTERACAO = ?"
                " WHERE COD_PED = 10"_s,
                {cadastro, u"O'BRIEN"_s, alteracao});
        item(1, 10, 1, 7, 3, 3);
        item(1, 10, 2, 8, 1, 1, -1, "S");
    }

    // The row of that ID_ALT, every column by name.
    QVariantMap linha(int idAlt)
    {
        // An ID_ALT without a row gives an empty map, and a missing key reads as a null value.
        // That is why the entry and exit tests assert that the map is not empty before they check
        // columns for null.
        QSqlQuery q = db.exec(u"SELECT * FROM PV_PEDIDO_AUDITORIA WHERE ID_ALT = ?"_s, {idAlt});
        QVariantMap m;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return m;
    }
    int linhas() { return db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA"_s).toInt(); }
    void entra(int lote, const QString &usuario = u"MARIA D'ÁVILA"_s)
    {
        db.setFixedClock(entrada);
        EXPECT_EQ(
            GravaAuditoriaPedidoLote(db, 10, lote, 2, usuario, u'E', u"COMPOSIÇÃO AUTOMÁTICA I"_s),
            QString());
    }
    void sai()
    {
        db.setFixedClock(saida);
        // The exit passes 0 as the delivery sequence, and its row is expected to hold null in
        // SEQ_ENTREGA, not 0.
        EXPECT_EQ(GravaAuditoriaPedidoLote(db, 10, 7, 0, u"PEDRO"_s, u'S', u"ROTEIRIZADOR"_s),
                  QString());
    }
};

// The longest window name that moves orders is kept whole on both engines.
TEST_F(AuditoriaLote, OLongestWindowNameIsKeptWhole)
{
    const QString janela = u"COMPOSIÇÃO AUTOMÁTICA III - ADICIONADO MANUALMENTE"_s;
    db.setFixedClock(entrada);
    GravaAuditoriaPedidoLote(db, 10, 7, 1, u"PEDRO"_s, u'E', janela);
    GravaAuditoriaPedidoLote(db, 10, 7, 1, u"PEDRO"_s, u'S', janela);
    EXPECT_EQ(linha(1)[u"JANELA_ENTRADA"_s].toString(), janela);
    EXPECT_EQ(linha(2)[u"JANELA_SAIDA"_s].toString(), janela);
}

// An order captured from a handheld was entered under the seller's name, as long as
// VD_VENDEDOR.NOME holds: its first audit row takes it whole on both engines.
TEST_F(AuditoriaLote, APrimeiraEntradaDeUmPedidoCapturadoLevaONomeInteiroDoVendedor)
{
    const QString vendedor = u"FRANCISCO DE ASSIS DA CONCEIÇÃO PEREIRA DOS SANTOS OLIVEIRA"
                             " REPRESENTAÇÕES COMERCIAIS DO NORTE LTDA."_s;
    // Guards the sample itself: with a shorter name the test would still pass, but without
    // reaching the full width of 100.
    ASSERT_EQ(vendedor.size(), 100);
    // With no change recorded, USUARIO and DATA must fall back on the order's creation. The next
    // test, where the change columns are filled, expects the user and date of the change.
    db.exec(u"UPDATE PV_PEDIDO SET USUARIO_CADASTRO = ?, USUARIO_ALTERACAO = NULL,"
            " DATA_ALTERACAO = NULL WHERE COD_PED = 10"_s,
            {vendedor});
    entra(7);
    const QVariantMap e = linha(1);
    EXPECT_EQ(e[u"USUARIO"_s].toString(), vendedor);
    EXPECT_EQ(db::toDateTime(e[u"DATA"_s]), cadastro);
}

TEST_F(AuditoriaLote, PrimeiraEntradaVemDoPedidoESaidaLimpaOLoteAtual)
{
    entra(7);
    QVariantMap e = linha(1);
    ASSERT_FALSE(e.isEmpty());
    EXPECT_EQ(e[u"COD_EMP"_s].toInt(), 1);
    EXPECT_EQ(e[u"COD_PAGTO"_s].toInt(), 10);
    EXPECT_EQ(e[u"COD_VEND"_s].toInt(), 3);
    EXPECT_TRUE(e[u"TIPO_MOVTO_ANT"_s].isNull());
    EXPECT_EQ(e[u"TIPO_MOVTO_NOVO"_s].toInt(), 1);
    EXPECT_EQ(e[u"QTD_ITENS"_s].toInt(), 1); // the cancelled item is not counted
    EXPECT_DOUBLE_EQ(e[u"VR_PEDIDO"_s].toDouble(), 30);
    EXPECT_EQ(e[u"ACAO"_s].toString(), u"ENTRADA - LOTE"_s);
    // USUARIO and DATA tell of the order's last change, USUARIO_ENT_LOTE and DT_ENT_LOTE of the
    // batch entry, so one row names two users and two instants.
    EXPECT_EQ(e[u"USUARIO"_s].toString(), u"O'BRIEN"_s);
    EXPECT_EQ(db::toDateTime(e[u"DATA"_s]), alteracao);
    EXPECT_EQ(e[u"MOVTO_EXIGE_LIB_FAT"_s].toString(), u"S"_s);
    EXPECT_EQ(e[u"MOVTO_COD_TRAT_FISC_EST"_s].toInt(), 12);
    EXPECT_EQ(e[u"COD_LOTE_ATUAL"_s].toInt(), 7);
    EXPECT_TRUE(e[u"COD_LOTE_ANT"_s].isNull());
    EXPECT_EQ(db::toDateTime(e[u"DT_ENT_LOTE"_s]), entrada);
    EXPECT_EQ(e[u"USUARIO_ENT_LOTE"_s].toString(), u"MARIA D'ÁVILA"_s);
    EXPECT_EQ(e[u"JANELA_ENTRADA"_s].toString(), u"COMPOSIÇÃO AUTOMÁTICA I"_s);
    EXPECT_TRUE(e[u"DT_SAIDA_LOTE"_s].isNull());
    EXPECT_EQ(e[u"SEQ_ENTREGA"_s].toInt(), 2);

    sai();
    const QVariantMap s = linha(2);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s[u"ACAO"_s].toString(), u"SAÍDA - LOTE"_s);
    // Leaving empties the current batch and moves 7 to COD_LOTE_ANT, while the entry's date, user
    // and window are carried over so that this one row shows the whole stay.
    EXPECT_TRUE(s[u"COD_LOTE_ATUAL"_s].isNull());
    EXPECT_EQ(s[u"COD_LOTE_ANT"_s].toInt(), 7);
    EXPECT_EQ(db::toDateTime(s[u"DT_ENT_LOTE"_s]), entrada);
    EXPECT_EQ(s[u"USUARIO_ENT_LOTE"_s].toString(), u"MARIA D'ÁVILA"_s);
    EXPECT_EQ(s[u"JANELA_ENTRADA"_s].toString(), u"COMPOSIÇÃO AUTOMÁTICA I"_s);
    EXPECT_EQ(db::toDateTime(s[u"DT_SAIDA_LOTE"_s]), saida);
    EXPECT_EQ(s[u"USUARIO_SAIDA_LOTE"_s].toString(), u"PEDRO"_s);
    EXPECT_EQ(s[u"JANELA_SAIDA"_s].toString(), u"ROTEIRIZADOR"_s);
    EXPECT_TRUE(s[u"SEQ_ENTREGA"_s].isNull());
    // The order data travel from the previous row.
    for (const QString &c : {u"QTD_ITENS"_s, u"USUARIO"_s, u"TIPO_MOVTO_NOVO"_s, u"COD_PAGTO"_s,
                             u"MOVTO_EXIGE_LIB_FAT"_s, u"MOVTO_COD_TRAT_FISC_EST"_s})
        EXPECT_EQ(s[c].toString(), e[c].toString()) << c.toStdString();
    EXPECT_DOUBLE_EQ(s[u"VR_PEDIDO"_s].toDouble(), 30);
    // The exit does not turn the earlier TIPO_MOVTO_NOVO into a former type; the finalisation row,
    // by contrast, is expected to hold 1 there.
    EXPECT_TRUE(s[u"TIPO_MOVTO_ANT"_s].isNull());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AuditoriaLote, SaidaSemAuditoriaAnteriorGravaSoOLote)
{
    // An exit copies order data from the previous audit row, not from PV_PEDIDO, so these columns
    // stay null although order 10 exists. Batch 7, passed by sai(), is not stored as the former
    // batch either.
    sai();
    const QVariantMap s = linha(1);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s[u"COD_EMP"_s].toInt(), 1);
    EXPECT_EQ(s[u"COD_PED"_s].toInt(), 10);
    EXPECT_EQ(s[u"ACAO"_s].toString(), u"SAÍDA - LOTE"_s);
    for (const QString &c : {u"COD_PAGTO"_s, u"QTD_ITENS"_s, u"USUARIO"_s, u"COD_LOTE_ATUAL"_s,
                             u"COD_LOTE_ANT"_s, u"DT_ENT_LOTE"_s})
        EXPECT_TRUE(s[c].isNull()) << c.toStdString();
    EXPECT_EQ(s[u"USUARIO_SAIDA_LOTE"_s].toString(), u"PEDRO"_s);
}

TEST_F(AuditoriaLote, SegundaEntradaGuardaOLoteAnterior)
{
    entra(7);
    // Moves straight from batch 7 to 9 with no exit between: the former batch comes from the
    // previous row's COD_LOTE_ATUAL.
    entra(9, u"ANA"_s);
    const QVariantMap e = linha(2);
    EXPECT_EQ(e[u"COD_LOTE_ATUAL"_s].toInt(), 9);
    EXPECT_EQ(e[u"COD_LOTE_ANT"_s].toInt(), 7);
    EXPECT_EQ(e[u"USUARIO_ENT_LOTE"_s].toString(), u"ANA"_s);
    EXPECT_EQ(e[u"USUARIO"_s].toString(), u"O'BRIEN"_s);
    EXPECT_EQ(linhas(), 2);
}

TEST_F(AuditoriaLote, OutroTipoNaoGravaNada)
{
    // Only a capital E or S writes a row. Another letter, a small e and a blank return no error
    // and leave the table empty.
    for (QChar tipo : {u'X', u'e', u' '})
        EXPECT_EQ(GravaAuditoriaPedidoLote(db, 10, 7, 1, u"ANA"_s, tipo, u"JANELA"_s), QString());
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AuditoriaLote, FalhaVoltaSemEstragarATransacaoDoChamador)
{
    db::Transaction tx(db);
    db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 45 WHERE COD_PED = 10"_s);
    // Order 99 does not exist. On PostgreSQL a failed statement makes the transaction unusable
    // until a rollback to a savepoint, so the failure must be contained for the update to 45 and
    // the later entry to be committed.
    const QString falha = GravaAuditoriaPedidoLote(db, 99, 7, 1, u"ANA"_s, u'E', u"JANELA"_s);
    // Handed back for the caller to show once its transaction has closed.
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(falha.startsWith(u"Erro ao gravar auditoria do pedido: 99. Msg Org: "_s))
        << falha.toStdString();
    entra(7); // the caller goes on in the same transaction
    tx.commit();
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(db.scalar(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = 10"_s).toDouble(), 45);
}

TEST_F(AuditoriaLote, FinalizacaoLevaOsDadosDaSaidaDoLote)
{
    QString texto;
    // Built before the order has an audit row and used for both finalisations, so the batch data
    // in the second one must be read when the row is written.
    const EntradaAuditoriaPedido p =
        MontaEntradaAuditoriaPedido(db, 1, 10, ContagemItensAuditoria::Todos);
    // Without any previous row the batch columns stay empty.
    ASSERT_TRUE(GravaAuditoriaFinalizacaoPedido(db, p, texto)) << texto.toStdString();
    EXPECT_TRUE(linha(1)[u"DT_ENT_LOTE"_s].isNull());

    entra(7);
    sai();
    db.setFixedClock(QDateTime(QDate(2026, 12, 19), QTime(8, 0)));
    ASSERT_TRUE(GravaAuditoriaFinalizacaoPedido(db, p, texto)) << texto.toStdString();
    // Row 1 is the first finalisation, 2 the entry and 3 the exit, which makes this one row 4.
    const QVariantMap f = linha(4);
    EXPECT_EQ(f[u"ACAO"_s].toString(), u"FINALIZADO"_s);
    EXPECT_EQ(f[u"USUARIO"_s].toString(), u"ANA SOUZA"_s);
    EXPECT_EQ(db::toDateTime(f[u"DATA"_s]), QDateTime(QDate(2026, 12, 19), QTime(8, 0)));
    EXPECT_EQ(f[u"QTD_ITENS"_s].toInt(), 2); // cancelled items too
    EXPECT_EQ(f[u"TIPO_MOVTO_ANT"_s].toInt(), 1);
    EXPECT_EQ(f[u"TIPO_MOVTO_NOVO"_s].toInt(), 1);
    EXPECT_TRUE(f[u"COD_LOTE_ATUAL"_s].isNull());
    EXPECT_EQ(f[u"COD_LOTE_ANT"_s].toInt(), 7);
    EXPECT_EQ(db::toDateTime(f[u"DT_ENT_LOTE"_s]), entrada);
    EXPECT_EQ(db::toDateTime(f[u"DT_SAIDA_LOTE"_s]), saida);
    EXPECT_EQ(f[u"USUARIO_SAIDA_LOTE"_s].toString(), u"PEDRO"_s);
    EXPECT_EQ(f[u"JANELA_SAIDA"_s].toString(), u"ROTEIRIZADOR"_s);
    EXPECT_EQ(f[u"JANELA_ENTRADA"_s].toString(), u"COMPOSIÇÃO AUTOMÁTICA I"_s);
}

} // namespace
