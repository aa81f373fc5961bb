/*
 * Checks what happens when a handheld sends an order that was captured before:
 * SubstituiPedidoReenviado undoes the earlier posting so that a new copy can take its place, or
 * refuses and leaves the data as it was. postaPedidoVan posts the order with its titles, invoice
 * and stock exits, and the tests then compare tables, balances and log lines. Later tests cover
 * the deletion log of GravaLogExclusao and the mail that VerificaDuplicidadePedido sends about
 * orders that look alike. For that mail DuplicidadeFixture adds a user's account and a fake SMTP
 * server to the same kind of database.
 */
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/ry_email.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/two_workstations.h"
#include "salesforce/capture/pedido_reenviado.h"
#include "salesforce/capture/pronta_entrega.h"
#include "salesforce/tests/pronta_entrega_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeSmtpServer;
using tarvo::testing::TestDatabase;
using tarvo::salesforce::testing::ProntaEntregaDb;
using tarvo::salesforce::testing::PedidoVan;
using tarvo::salesforce::testing::kEntrega;


namespace {

// Points to the re-sent order by handheld 007 and its number 55, under which postaPedidoVan posts
// in these tests. The internal numbers, 900 and 901, are not given; the replacement has to find
// them. The file name returns in the refusal text.
const PedidoReenviado reenvio{u"XMLPED_007_2.XML"_s, 1, 2, u"007"_s, 55, u"ANA"_s};

// Every table the replacement touches, to show that a refusal changes nothing.
QStringList tudo(ProntaEntregaDb &f)
{
    // The rows are sorted, so two snapshots are equal whenever the data is. Stock movements are
    // just counted, which is enough to notice that a reversal was written.
    QStringList t;
    for (const char *sql :
         {"SELECT COD_EMP, COD_PED, SITUACAO FROM PV_PEDIDO ORDER BY 1, 2",
          "SELECT COD_PED, ITEM, QTD FROM PV_PED_ITEM ORDER BY 1, 2",
          "SELECT TITULO, TIPO FROM CR_TITULO ORDER BY 1",
          "SELECT TITULO, PARCELA FROM CR_PARCELAS ORDER BY 1",
          "SELECT NF, COD_LANC FROM NF_LANC ORDER BY 1",
          "SELECT COD_LANC, ITEM FROM NF_LANC_ITEM ORDER BY 1, 2",
          "SELECT COD_PROD, ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL ORDER BY 1",
          "SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"})
        t += f.linhas(QString::fromLatin1(sql));
    return t;
}

// Reads the fiscal balance in company 1, branch 2. It moves apart from the physical one: an
// invoiced order changes both, an order without invoice the physical one alone.
double fiscal(ProntaEntregaDb &f, int produto)
{
    return f.db()
        .scalar(u"SELECT EST_FISCAL FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 2"
                " AND COD_PROD = ?"_s,
                {produto})
        .toDouble();
}

TEST(PedidoReenviado, AnInvoicedOrderSentAgainIsUndoneWhollyAndReplaced)
{
    ProntaEntregaDb f;
    // The order takes 4 of product 10 from the lot that expires first: 3 from lot 1 and 1 from lot
    // 2. The undo does not refill lots, so they end at 0 and 4 although the balance returns to 20.
    f.lote(1, 10, 3, QDate(2027, 1, 10));
    f.lote(2, 10, 5, QDate(2027, 3, 10));
    f.postaPedidoVan(f.db(), {});
    // The same handheld order of another handheld and of another company stays.
    f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, ID_PDA, COD_PEDIDO_PDA)"
                " VALUES (1, 800, 2, '008', 55), (2, 900, 2, '007', 55)"_s);

    // The search has to match company, handheld and handheld order together. Company 2's order
    // shares handheld 007, number 55 and even the internal number 900 with the one undone, so a
    // delete that left out the company would take it too.
    const ResultadoPedidoReenviado r = SubstituiPedidoReenviado(f.db(), reenvio);
    EXPECT_FALSE(r.recusado);
    EXPECT_TRUE(r.linhasLog.isEmpty());
    EXPECT_EQ(r.pedidosDesfeitos, QList<int>{900});

    EXPECT_EQ(f.linhas(u"SELECT COD_EMP, COD_PED FROM PV_PEDIDO ORDER BY 1, 2"_s),
              (QStringList{u"1|800"_s, u"2|900"_s}));
    // These counts have no filter, so a row left over from the undone order shows up whatever its
    // key is.
    for (const char *tabela : {"PV_PED_ITEM", "CR_TITULO", "CR_PARCELAS", "NF_LANC",
                               "NF_LANC_ITEM", "NF_PEDIDO"})
        EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabela)).toInt(), 0)
            << tabela;
    // Both balances come back, as both left; the lots keep what the exit took.
    EXPECT_EQ(f.linhas(u"SELECT COD_PROD, QTD_FISICO, QTD_FISCAL, HISTORICO"
                       " FROM CE_MOVIMENTO_ESTOQUE WHERE QTD_FISICO > 0 ORDER BY COD_PROD"_s),
              (QStringList{u"10|4|4|Estorno de produto pela NF 1234 filial 2"_s,
                           u"11|2|2|Estorno de produto pela NF 1234 filial 2"_s}));
    EXPECT_DOUBLE_EQ(f.estoque(10), 20);
    EXPECT_DOUBLE_EQ(fiscal(f, 11), 20);
    EXPECT_EQ(f.saldosLotes(10), (QList<double>{0, 4}));

    // The new copy takes its place.
    f.postaPedidoVan(f.db(), {.pedido = 901});
    EXPECT_EQ(f.linhas(u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = 1 AND ID_PDA = '007'"_s),
              QStringList{u"901"_s});
    EXPECT_EQ(f.linhas(u"SELECT TITULO, TIPO FROM CR_TITULO"_s), QStringList{u"1234|NF"_s});
    // 20 - 4: the first exit was given back before the new copy took its own, so the stock has
    // left once.
    EXPECT_DOUBLE_EQ(f.estoque(10), 16);
}

// A split order (two parts, no invoice): both parts undone, their "PD" titles with them, the
// stock back through the physical balance only.
TEST(PedidoReenviado, EveryPartOfASplitOrderIsUndone)
{
    ProntaEntregaDb f;
    // Two internal orders carry the same handheld number. With nf = 0 there is no invoice, and the
    // titles go by the order numbers.
    f.postaPedidoVan(f.db(), {.pedido = 900, .nf = 0, .itens = {{10, 4, 15}}});
    f.postaPedidoVan(f.db(), {.pedido = 901, .nf = 0, .itens = {{11, 2, 20}}});
    const ResultadoPedidoReenviado r = SubstituiPedidoReenviado(f.db(), reenvio);
    EXPECT_EQ(r.pedidosDesfeitos, (QList<int>{900, 901}));
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS"_s).toInt(), 0);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt(), 0);
    // The reversal mirrors the exit: without an invoice the fiscal quantity is 0, and the history
    // names the sales order instead of an invoice.
    EXPECT_EQ(f.linhas(u"SELECT COD_PROD, QTD_FISICO, QTD_FISCAL, HISTORICO"
                       " FROM CE_MOVIMENTO_ESTOQUE WHERE QTD_FISICO > 0 ORDER BY COD_PROD"_s),
              (QStringList{u"10|4|0|Estorno de faturamento pelo pedido de venda 900 filial 2"_s,
                           u"11|2|0|Estorno de faturamento pelo pedido de venda 901 filial 2"_s}));
    EXPECT_DOUBLE_EQ(f.estoque(10), 20);
}

// The handheld invoiced the order without a number: the invoice is found by its link to the
// order, the "NF" title under the order's number; both go, and both balances come back.
TEST(PedidoReenviado, AnInvoiceWithoutItsNumberIsFoundByTheOrderAndUndone)
{
    ProntaEntregaDb f;
    f.postaPedidoVan(f.db(), {.nf = 0, .itens = {{10, 4, 15}}, .notaSemNumero = true});
    // Pins the starting point: the title has the order's number, 900, but type NF and a series. An
    // undo that expected type PD under an order number, as in the split case, would leave this
    // title behind.
    ASSERT_EQ(f.linhas(u"SELECT TITULO, TIPO, SERIE FROM CR_TITULO"_s),
              QStringList{u"900|NF|1"_s});
    const ResultadoPedidoReenviado r = SubstituiPedidoReenviado(f.db(), reenvio);
    EXPECT_EQ(r.pedidosDesfeitos, QList<int>{900});
    for (const char *tabela : {"PV_PEDIDO", "CR_TITULO", "CR_PARCELAS", "NF_LANC", "NF_LANC_ITEM"})
        EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabela)).toInt(), 0)
            << tabela;
    // Both quantities are 4 because an invoice was issued, while the history quotes the order, as
    // the invoice has no number to quote.
    EXPECT_EQ(f.linhas(u"SELECT QTD_FISICO, QTD_FISCAL, HISTORICO FROM CE_MOVIMENTO_ESTOQUE"
                       " WHERE QTD_FISICO > 0"_s),
              QStringList{u"4|4|Estorno de faturamento pelo pedido de venda 900 filial 2"_s});
    EXPECT_DOUBLE_EQ(fiscal(f, 10), 20);
}

// One way in which the second part can block the replacement. boleto is the number of the boleto,
// 0 for none; motivo holds the log lines with the reason; aposTipo is the text expected straight
// after the title's type.
struct CasoRecusa {
    const char *nome;
    QString situacaoSegundaParte;
    bool paga;
    int boleto;
    QStringList motivo;
    QString aposTipo;
};

// The first part is clean; the second has moved on. Nothing changes, and the block names the
// second part's title.
TEST(PedidoReenviado, APartThatMovedOnRefusesTheReplacementChangingNothing)
{
    const QString arquivo = u"Arquivo \"XMLPED_007_2.XML\""_s;
    // Situations S and P block by themselves, while the F cases are blocked by a payment or a
    // boleto. When both exist the payment is reported, and the boleto number stays out of the log.
    const QList<CasoRecusa> casos{
        {"in picking", u"S"_s, false, 0,
         {u"Capturar ignorada."_s, arquivo + u" possui pedido para Separação/Processo!"_s}, {}},
        {"in process", u"P"_s, false, 0,
         {u"Capturar ignorada."_s, arquivo + u" possui pedido para Separação/Processo!"_s}, {}},
        {"paid", u"F"_s, true, 0, {arquivo + u" possui parcela paga!"_s}, {}},
        {"paid with a boleto", u"F"_s, true, 77, {arquivo + u" possui parcela paga!"_s}, {}},
        {"boleto", u"F"_s, false, 77, {arquivo + u" possui boleto emitido!"_s}, u"Boleto: 77"_s},
    };
    for (const CasoRecusa &c : casos) {
        SCOPED_TRACE(c.nome);
        ProntaEntregaDb f;
        f.postaPedidoVan(f.db(), {.pedido = 900, .nf = 0, .itens = {{10, 4, 15}}});
        // The blocking part is posted second. A replacement that undid each part as soon as it had
        // checked it would already have removed order 900 when it reached 901, and the snapshots
        // would differ.
        f.postaPedidoVan(f.db(), {.pedido = 901,
                                  .nf = 0,
                                  .situacao = c.situacaoSegundaParte,
                                  .itens = {{11, 2, 20}}});
        // Title 901 belongs to the second part; title 900 stays unpaid and without a boleto.
        if (c.paga)
            f.db().exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ?, VR_PAGO = 40 WHERE TITULO = 901"_s,
                        {QDateTime(kEntrega, QTime(0, 0))});
        if (c.boleto > 0)
            f.db().exec(u"UPDATE CR_PARCELAS SET BOLID = ? WHERE TITULO = 901"_s, {c.boleto});
        const QStringList antes = tudo(f);

        const ResultadoPedidoReenviado r = SubstituiPedidoReenviado(f.db(), reenvio);
        EXPECT_TRUE(r.recusado);
        EXPECT_TRUE(r.pedidosDesfeitos.isEmpty());
        QStringList esperado{QString(),
                             u"**************************************** ATENÇÃO "
                             "**************************************"_s};
        esperado += c.motivo;
        // The title named is the blocking part's, and aposTipo follows the type with nothing
        // between them: the boleto case ends in "Tipo: PDBoleto: 77". The block closes with an
        // empty line, as it began.
        esperado << u"PDA: 007 pedido: 55 gerou o titulo: 901 Tipo: PD"_s + c.aposTipo
                 << QString(89, u'*') << u"Captura continua!"_s << QString();
        EXPECT_EQ(r.linhasLog, esperado);
        EXPECT_EQ(tudo(f), antes);
    }
}

TEST(PedidoReenviado, AFailureHalfWayLeavesTheEarlierOrderWhole)
{
    ProntaEntregaDb f;
    f.postaPedidoVan(f.db(), {});
    const QStringList antes = tudo(f);
    // Makes deletes on NF_LANC fail, so the undo breaks off after it has started.
    tarvo::testing::FalhaAoGravar falha(f.db(), u"NF_LANC"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Exclui);
    // The test opens no transaction around the call, so whatever was undone before the failure has
    // to be rolled back by SubstituiPedidoReenviado itself.
    EXPECT_THROW(SubstituiPedidoReenviado(f.db(), reenvio), Error);
    falha.encerra();
    EXPECT_EQ(tudo(f), antes);
}

// Two workstations capture the same re-sent file at once: the second waits for the first,
// then replaces the copy the first posted, so one order stands and the stock left once.
TEST(PedidoReenviado, TwoWorkstationsReplacingTheSameOrderLeaveOneOrder)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    ProntaEntregaDb f;
    f.postaPedidoVan(f.db(), {});
    tarvo::testing::onTwoWorkstations(f.t, u"recaptura"_s, [&](int estacao, db::Database &db) {
        // The transaction opens inside the retried block, so a failed attempt rolls back and the
        // next one searches again for the order that stands by then. Opened outside, a retry would
        // run in a transaction that PostgreSQL has already aborted.
        db::runWithRetries(db, [&] {
            // Undo and new posting share one transaction, so the other station finds either the
            // old copy or the new one, not the gap between them.
            db::Transaction tx(db);
            const ResultadoPedidoReenviado r = SubstituiPedidoReenviado(db, reenvio);
            EXPECT_FALSE(r.recusado);
            // The number depends on the station, so the two copies cannot clash on it, and a copy
            // left standing by mistake would show as a second row.
            f.postaPedidoVan(db, {.pedido = 901 + estacao});
            tx.commit();
        });
    });
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE ID_PDA = '007'"_s).toInt(), 1);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 1);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS"_s).toInt(), 1);
    // One exit of 4 and 2 units leaves 16 and 18 of 20. Two copies standing at once would leave 12
    // and 16.
    EXPECT_DOUBLE_EQ(f.estoque(10), 16);
    EXPECT_DOUBLE_EQ(f.estoque(11), 18);
}

TEST(PedidoReenviado, TheDeletionLogHoldsTheOrderAndItsItems)
{
    QTemporaryDir pasta;
    // One row per item, with the order's own values repeated on both. The log prints those values
    // once and then a block for each item.
    const db::RowSet linhas{
        {u"ID_PDA"_s, u"VR_PEDIDO"_s, u"DT_CADASTRO_PDA"_s, u"DT_SINCRONIZACAO_PDA"_s, u"ITEM"_s,
         u"COD_PROD"_s, u"QTD"_s, u"VR_TOTAL"_s},
        {{u"007"_s, 150.5, QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7)),
          QDateTime(QDate(2026, 12, 18), QTime(8, 0)), 1, u"10"_s, 4.0, 60.0},
         {u"007"_s, 150.5, QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7)),
          QDateTime(QDate(2026, 12, 18), QTime(8, 0)), 2, u"11"_s, 2.5, 90.5}}};
    // The folder comes with a trailing backslash, and the returned path is still a normal one
    // inside it. LogsDel does not exist yet and is created by the call. The file name is built
    // from quando as day, month, two-digit year and time, so two logs of the same second would get
    // the same name.
    const QString caminho =
        GravaLogExclusao({.origemArquivo = pasta.path() + u"\\"_s,
                          .usuario = u"ANA SOUZA"_s,
                          .codPedidoCaptura = 55,
                          .clienteCaptura = 7,
                          .linhas = linhas,
                          .quando = QDateTime(QDate(2026, 12, 18), QTime(10, 30, 5))});
    EXPECT_EQ(caminho, QDir(pasta.path()).filePath(u"LogsDel/Log_Del18_12_26_10_30_05.txt"_s));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString estrelas(108, u'*');
    // Amounts take a decimal comma and lose empty decimals: 150.5 becomes "150,5" and 4.0 becomes
    // "4". The empty string at the end stands for the line end after the last row of asterisks,
    // from which split() makes one more element.
    const QStringList esperado{
        estrelas,
        u"VERSÃO VEDAROZUDU         : "_s + VersaoExecutavel(),
        u"ID PDA                    : 7"_s,
        u"USUÁRIO DELECAO           : ANA SOUZA"_s,
        u"DATA/HORA DELECAO         : 18/12/2026 10:30:05"_s,
        estrelas,
        u"COD PED INTERNO           : 55"_s,
        u"COD DO CLIENTE            : 7"_s,
        u"VALOR DO PEDIDO           : 150,5"_s,
        u"DT CAD PD NO PDA          : 17/12/2026 09:05:07"_s,
        u"DT SINC PD NO PDA         : 18/12/2026 08:00:00"_s,
        estrelas,
        u"ITEM          : 1"_s,
        u"PRODUTO       : 10"_s,
        u"QTD           : 4"_s,
        u"VALOR DO ITEM : 60"_s,
        estrelas,
        u"ITEM          : 2"_s,
        u"PRODUTO       : 11"_s,
        u"QTD           : 2,5"_s,
        u"VALOR DO ITEM : 90,5"_s,
        estrelas,
        QString()};
    EXPECT_EQ(QString::fromUtf8(arquivo.readAll()).split(u'\n'), esperado);
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(pasta.path() + u"/LogsDel"_s).entryList(QDir::Files).size(), 1);

    // A folder whose parent is missing is not created.
    EXPECT_THROW(GravaLogExclusao({.origemArquivo = pasta.path() + u"/nao/existe"_s,
                                   .linhas = linhas}),
                 Error);
}

// Quoted-printable as the mail sender writes its body.
QString corpoRecebido(const QByteArray &mensagem)
{
    // The headers end at the first empty line, and the body starts after its four characters.
    const qsizetype inicio = mensagem.indexOf("\r\n\r\n");
    QByteArray qp = mensagem.mid(inicio + 4);
    // An = before a line end is a soft break that is not part of the text. These go first, because
    // the loop below would otherwise take the = and the CR LF after it for an escape.
    qp.replace("=\r\n", "");
    // Collects raw bytes and decodes UTF-8 at the end, since one letter may span two escapes:
    // "=C3=A3" gives the bytes C3 and A3, which are "ã" only together.
    QByteArray bytes;
    for (qsizetype i = 0; i < qp.size(); ++i) {
        if (qp[i] == '=' && i + 2 < qp.size()) {
            bytes += char(qp.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            bytes += qp[i];
        }
    }
    return QString::fromUtf8(bytes);
}

// A database with one user, one customer and four orders, plus a fake mail server that the user's
// account points to. verifica() runs the check for order 902, the one just posted, against the
// other three.
struct DuplicidadeFixture {
    ProntaEntregaDb f;
    FakeSmtpServer smtp;

    DuplicidadeFixture()
    {
        db::Database &db = f.db();
        // Comes before sealCredential below, which needs the installation's secrets to seal the
        // mail password. An empty result means they were prepared.
        EXPECT_TRUE(db::prepareInstallationSecrets(db).isEmpty());
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 'DISTRIBUIDORA SUL LTDA', 'SUL')"_s);
        // The port is the fake server's own, so the mail ends up there. The password is stored
        // sealed, not as typed.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, EMAIL_HOST,"
                " EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA, EMAIL_CRIPTOGRAFIA, TIPO_EXIBICAO)"
                " VALUES (1, 5, 'ANA', 'ANA', '127.0.0.1', 'vendas@exemplo.com.br', ?, ?, 'TLS', 0)"_s,
                {db::sealCredential(db, u"s3nha-secreta"_s), int(smtp.port())});
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL) VALUES"
                " (1, 7, 'MERCADO BOM', 'MERCADO BOM PRECO LTDA')"_s);
        // Company, customer 7 and handheld 007 are fixed; number, value and day vary.
        // Registration, synchronisation and capture get different times of day, so a mixed-up
        // column would show in the mail text.
        const auto pedido = [&](int codPed, int codPedidoPda, double valor, const QDate &dia) {
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, DATA,"
                    " VR_PEDIDO, ID_PDA, COD_PEDIDO_PDA, DT_CADASTRO_PDA, DT_SINCRONIZACAO_PDA,"
                    " DT_CAPTURA_PDA) VALUES (1, ?, 2, 7, 'F', ?, ?, '007', ?, ?, ?, ?)"_s,
                    {codPed, QDateTime(dia, QTime(0, 0)), valor, codPedidoPda,
                     QDateTime(dia, QTime(8, 15)), QDateTime(dia, QTime(9, 0)),
                     QDateTime(dia, QTime(10, 45, 30))});
        };
        // Two kinds of likeness are set up against 902: order 900 has its customer, value and day,
        // and 899 has its handheld number 55 though value and day differ. Order 901 shares neither
        // the value nor the number and must stay out.
        pedido(900, 54, 150, QDate(2026, 12, 18)); // same customer, value and day
        pedido(901, 60, 99, QDate(2026, 12, 18));  // another value
        pedido(899, 55, 10, QDate(2026, 12, 11));  // the same handheld order a week before
        pedido(902, 55, 150, QDate(2026, 12, 18)); // the order just posted
    }

    bool verifica()
    {
        // The account asks for TLS, so the fake server's certificate is given as the authority to
        // accept.
        EmailOptions o;
        o.caFile = FakeSmtpServer::certificateFile();
        return VerificaDuplicidadePedido(
            f.db(), {.empresa = 1, .usuario = 5},
            {.novoPedido = 902, .codPedidoPda = 55, .cliente = 7, .idPda = u"007"_s}, o);
    }
};

TEST(PedidoReenviado, PossibleDuplicatesAreMailedToTheUserFromTheirOwnAccount)
{
    DuplicidadeFixture d;
    // PCOD_PED names the order just posted, which matches itself on every point and must not be
    // listed as its own duplicate.
    const db::RowSet rows = PRC_AFVC_CONS_POSSIVEIS_DUPLICIDADES(
        d.f.db(), {.PCOD_EMP = 1, .PID_PDA = u"007"_s, .PCOD_PEDIDO_PDA = 55, .PCOD_CLI = 7,
                   .PCOD_PED = 902});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"PD_COD_PED"_s).toInt(), 899);
    EXPECT_EQ(rows.value(1, u"PD_COD_PED"_s).toInt(), 900);

    // True means that a mail went out. With no address or no suspects the result is false, as a
    // later test shows.
    ASSERT_TRUE(d.verifica());
    const auto mails = d.smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList{u"vendas@exemplo.com.br"_s});
    EXPECT_EQ(mails[0].authenticatedUser, u"vendas@exemplo.com.br"_s);
    EXPECT_TRUE(mails[0].data.contains("X-Priority: 1"));
    EXPECT_TRUE(mails[0].data.contains(
        "Subject: " +
        email_detail::encodeHeaderText(u"AVISO - Possível duplicidade no pedido 902"_s)));
    const QString estrelas(108, u'*');
    // One block per suspect in the order of the rows, 899 before 900, with a lone CR as line end.
    // Data is printed as a day, the other dates with their time.
    const QString esperado =
        u"Verificar possível duplicidade do pedido 902: \r"_s + estrelas + u"\r\r"_s +
        u"PDA: 007 - ANDROID\rPedido PDA: 55 - Pedido ERP: 899\r"
        "Cliente: 7 - MERCADO BOM \rValor: 10 - Situação: F \r"
        "Data: 11/12/2026 - Dt. Cadastro PDA: 11/12/2026 08:15:00 \r"
        "Dt. Sincronização PDA: 11/12/2026 09:00:00 - Dt. Captura: 11/12/2026 10:45:30 \r\r"_s +
        estrelas + u"\r"_s +
        u"PDA: 007 - ANDROID\rPedido PDA: 54 - Pedido ERP: 900\r"
        "Cliente: 7 - MERCADO BOM \rValor: 150 - Situação: F \r"
        "Data: 18/12/2026 - Dt. Cadastro PDA: 18/12/2026 08:15:00 \r"
        "Dt. Sincronização PDA: 18/12/2026 09:00:00 - Dt. Captura: 18/12/2026 10:45:30 \r\r"_s +
        estrelas + u"\r"_s;
    // The sender writes the body's line ends as CR LF.
    EXPECT_EQ(corpoRecebido(mails[0].data).replace(u"\r\n"_s, u"\r"_s).trimmed(),
              esperado.trimmed());
}

TEST(PedidoReenviado, TheCustomerIsNamedByTheUsersPreference)
{
    // The dates are null because this test looks at the customer's line alone; the body has to be
    // built without them.
    const db::RowSet uma{
        {u"PD_ID_PDA"_s, u"PDA_MODELO"_s, u"PD_COD_PEDIDO_PDA"_s, u"PD_COD_PED"_s, u"PD_COD_CLI"_s,
         u"CLI_NOME_FANTASIA"_s, u"CLI_RAZAO_SOCIAL"_s, u"PD_VR_PEDIDO"_s, u"PD_SITUACAO"_s,
         u"PD_DATA"_s, u"PD_DT_CADASTRO_PDA"_s, u"PD_DT_SINCRONIZACAO_PDA"_s,
         u"PD_DT_CAPTURA_PDA"_s},
        {{u"007"_s, u"ANDROID"_s, 55, 900, 7, u"MERCADO"_s, u"MERCADO LTDA"_s, 150.0, u"F"_s,
          QVariant(), QVariant(), QVariant(), QVariant()}}};
    // Cuts the text from "Cliente: " up to "Valor: ", so a line end between the two is part of
    // what is compared.
    const auto linhaCliente = [&](int preferencia) {
        const QString corpo = CorpoAvisoDuplicidade(1, uma, preferencia);
        const qsizetype i = corpo.indexOf(u"Cliente: "_s);
        return corpo.mid(i, corpo.indexOf(u"Valor: "_s) - i);
    };
    EXPECT_EQ(linhaCliente(0), u"Cliente: 7 - MERCADO \r"_s);
    EXPECT_EQ(linhaCliente(1), u"Cliente: 7 - MERCADO LTDA \r"_s);
    // A preference other than 0 and 1 adds neither a name nor a line end, so "Valor: " follows on
    // the same line.
    EXPECT_EQ(linhaCliente(2), u"Cliente: 7 - "_s);
}

TEST(PedidoReenviado, NoWarningWithoutAnAddressOrWithoutDuplicates)
{
    {
        DuplicidadeFixture d;
        // An address of blanks counts as none, even though the suspects are still there. The
        // second block turns this round: the address stays and the suspects are deleted.
        d.f.db().exec(u"UPDATE TUSUARIOS SET EMAIL_ENDERECO = '   '"_s);
        EXPECT_FALSE(d.verifica());
        EXPECT_TRUE(d.smtp.messages().isEmpty());
    }
    {
        DuplicidadeFixture d;
        d.f.db().exec(u"DELETE FROM PV_PEDIDO WHERE COD_PED <> 902"_s);
        EXPECT_FALSE(d.verifica());
        EXPECT_TRUE(d.smtp.messages().isEmpty());
    }
}

TEST(PedidoReenviado, NoMailGoesWhileATransactionIsOpen)
{
    DuplicidadeFixture d;
    // The account and the suspects are in place, so the open transaction is what makes the check
    // throw. A mail cannot be taken back, while the orders it reports could still be rolled back;
    // callers have to commit first.
    db::Transaction tx(d.f.db());
    EXPECT_THROW(d.verifica(), Error);
    EXPECT_TRUE(d.smtp.messages().isEmpty());
}

} // namespace
