/*
 * Runs the composition of a load against a test database: storing and numbering the header,
 * adding, removing, moving and copying documents, saving, refusing, cancelling and deleting. Most
 * cases store a header and its orders with cargaComPedidos, read the header back through
 * LeRomaneio into a ComposicaoRomaneio, change it in memory, hand it to SalvaComposicao and then
 * check the tables. A refusal comes back as a value that tests true and carries a message, while a
 * failed write is thrown as Error. The documents are never part of the ComposicaoRomaneio; they
 * are rows stored beforehand. The concurrency cases use a second connection or two workers,
 * because a header held in memory can be older than its row.
 */
#include "logistics/composicao_romaneio.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "logistics/rotinas_romaneio.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/documentos_composicao.h"
#include "logistics/logistics_schema.h"
#include "logistics/mdfe_romaneio.h"
#include "logistics/regras/fila_mdfe.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QSet>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Company 1 with customer 7 (itinerary 3) and its orders 50 to 54 of branch 1; ATUITICLI on.
class ComposicaoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    // Refers into t, so it must stay declared after it: members are initialised in declaration
    // order.
    db::Database &db = t.db();

    ComposicaoTest()
    {
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, ATUITICLI) VALUES (1, 'S')"_s);
        // Two itineraries are needed because the customer has 3 and the header of cabecalho has 4;
        // with equal values nobody could tell whether a save copied one to the other.
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'NORTE'),"
                " (1, 4, 'SUL')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, ITNCOD,"
                " UF) VALUES (1, 7, 'MERCADO BOM LTDA', 'BOM', 3, 'SP')"_s);
        // Series '0' is the one cargaComPedidos writes in its items, so the stored documents match
        // these orders.
        for (int p = 50; p <= 54; ++p)
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SERIE) VALUES"
                    " (1, ?, 1, 7, '0')"_s,
                    {p});
    }

    // Every field that ConsistirDadosComposicao asks for is filled, so a case starts from an
    // accepted header and empties or changes just what it studies. The fixture stores no driver
    // row for COD_MOT 1; a case that needs the driver's name inserts it first.
    static Romaneio cabecalho()
    {
        Romaneio r;
        r.set(u"COD_EMP"_s, 1);
        r.set(u"DATA"_s, QDateTime(QDate(2026, 3, 1), QTime()));
        r.set(u"COD_VEI"_s, 1);
        r.set(u"COD_MOT"_s, 1);
        r.set(u"CONFERENTE"_s, u"ANA"_s);
        r.set(u"ITNCOD"_s, 4);
        r.set(u"DATHORSAI"_s, QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
        r.set(u"KMINI"_s, 1000);
        // Zero means no issuing branch, which keeps ConsistirMDFe from checking anything until a
        // case sets one.
        r.set(u"MDFE_DIV"_s, 0);
        return r;
    }

    // A stored load with the given orders, in that sequence.
    int cargaComPedidos(QList<int> pedidos)
    {
        Romaneio r = cabecalho();
        // The number is given by the database, so items can only be built after this call.
        const int romId = GravaCabecalhoNovo(db, r);
        for (int p : pedidos) {
            ItemRecRomaneio i;
            i.romId = romId;
            i.codEmp = 1;
            i.codFil = 1;
            i.codPed = p;
            i.tipo = u"0"_s;
            i.tipoDocto = u"PD"_s;
            i.serie = u"0"_s;
            // The item's position is left for IncluiItemRomaneio to give and comes back in seq.
            // This is EXPECT and not ASSERT because a fatal assertion returns without a value,
            // which a function returning int does not allow.
            EXPECT_TRUE(IncluiItemRomaneio(db, i).seq.has_value());
        }
        return romId;
    }

    // Packs order and position into one number, so a single list comparison checks both, as well
    // as the listing order: 512 is order 51 at position 2. It reads unambiguously only while
    // positions stay below 10.
    QList<int> sequencia(int romId)
    {
        QList<int> out;
        for (const DocumentoComposicao &d : ConsultaItensComposicao(db, 1, romId))
            out << d.codPed * 10 + d.seq;
        return out;
    }

    // With novo true the save has to store the header itself; with false the load must already
    // have its row. User and time are fixed so that the audit columns can be compared.
    OpcoesGravacao opcoes(bool novo = false)
    {
        return {novo, false, u"ADMIN"_s, QDateTime(QDate(2026, 3, 1), QTime(9, 0))};
    }
};

TEST_F(ComposicaoTest, NumbersStartAtOneAndADeletedHighestLoadGivesItsNumberBack)
{
    // On an empty table the answer is 1, the number the next load will take. Asking reserves
    // nothing: the header stored right after still gets 1.
    EXPECT_EQ(MaxCodComposicao(db), 1);
    Romaneio r = cabecalho();
    EXPECT_EQ(GravaCabecalhoNovo(db, r), 1);
    // The number is also written back into the header passed in, so the caller can go on with the
    // same object.
    EXPECT_EQ(r.romId(), 1);
    // Empty synchronisation flags are stored as "N" and "A"; the load starts open.
    EXPECT_EQ(db.scalar(u"SELECT PEND_SINCRONIZACAO || SINCRONIZADO || SITUACAO FROM LG_ROMANEIO"
                        " WHERE ROMID = 1"_s)
                  .toString(),
              u"NA0"_s);
    // Another company's loads share the numbering.
    db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO) VALUES (2, 5, '0')"_s);
    // The highest number is now 5 and belongs to company 2, so company 1 goes on with 6 and not
    // with 2.
    Romaneio segundo = cabecalho();
    EXPECT_EQ(GravaCabecalhoNovo(db, segundo), 6);

    ComposicaoRomaneio c{segundo, {}, {}};
    // Load 6 gets a CT-e and a route row so that the deletion has something to leave behind. The
    // CT-e alone is enough for the save to be accepted, as the load has no documents.
    c.ctes.append({1, QString(44, u'1'), QString(), 10, QString()});
    c.percurso.append({1, u"MG"_s});
    ASSERT_FALSE(SalvaComposicao(db, c, opcoes()));
    ASSERT_FALSE(ExcluiComposicao(db, 1, 6));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO_CTE"_s).toInt(), 0);

    // Number 6 is handed out again after the deletion. Any CT-e or route row left under it would
    // now show up as belonging to this new load, which is why both lists must be empty.
    Romaneio terceiro = cabecalho();
    EXPECT_EQ(GravaCabecalhoNovo(db, terceiro), 6);
    EXPECT_TRUE(CarregaDadosCTE(db, 1, 6).isEmpty());
    EXPECT_TRUE(CarregaDadosPercurso(db, 1, 6).isEmpty());
}

TEST_F(ComposicaoTest, TwoWorkstationsCreatingLoadsGetDistinctNumbers)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the number lock is PostgreSQL's";
    constexpr int porConexao = 20;
    // Each worker appends to its own list only, so the lists need no lock; they are joined after
    // both workers have ended.
    QList<int> numeros[2];
    tarvo::testing::onTwoWorkstations(t, u"romaneio"_s, [&](int w, db::Database &conn) {
        for (int n = 0; n < porConexao; ++n) {
            Romaneio r = cabecalho();
            numeros[w] << GravaCabecalhoNovo(conn, r);
        }
    });
    const QList<int> todos = numeros[0] + numeros[1];
    // A number given twice would shrink the set below 40. Together with the highest number being
    // 40, this shows that the numbers run from 1 to 40 without a gap.
    EXPECT_EQ(QSet<int>(todos.begin(), todos.end()).size(), 2 * porConexao);
    EXPECT_EQ(db.scalar(u"SELECT MAX(ROMID) FROM LG_ROMANEIO"_s).toInt(), 2 * porConexao);
}

TEST_F(ComposicaoTest, HeaderChecksRunInTheirOrder)
{
    // The rows stand in the order in which the checks run; the loop below depends on that order.
    struct Caso {
        const char *coluna;
        const char *mensagem;
    } casos[] = {{"COD_VEI", "Informe o Veículo"},
                 {"COD_MOT", "Informe o Motorista"},
                 {"CONFERENTE", "Informe o Conferente"},
                 {"ITNCOD", "Informe o Código do Itinerario"},
                 {"DATHORSAI", "Informe a Data e Hora da Saída"},
                 {"KMINI", "Informe a Kilometragem de saída"}};
    Romaneio r = cabecalho();
    // A result that tests false means there is nothing to refuse.
    EXPECT_FALSE(ConsistirDadosComposicao(r));
    // Emptied from the last: each step shows the earliest missing field.
    for (int i = int(std::size(casos)) - 1; i >= 0; --i) {
        // The fields emptied earlier stay empty. In the second round both KMINI and DATHORSAI are
        // missing and the message must name DATHORSAI. Emptying from the front would show the
        // vehicle's message every time and prove nothing about the order.
        r.set(QString::fromUtf8(casos[i].coluna), QVariant());
        const Recusa f = ConsistirDadosComposicao(r);
        EXPECT_EQ(f.mensagem, QString::fromUtf8(casos[i].mensagem));
        // The refusal also names the column, so the caller can tell which field it is about.
        EXPECT_EQ(f.campo, QString::fromUtf8(casos[i].coluna));
    }
}

TEST_F(ComposicaoTest, SavingALoadWithoutDocumentsOrCteIsRefused)
{
    ComposicaoRomaneio c{cabecalho(), {}, {}};
    // The header is new here, so the refusal must come without storing it; the count below would
    // otherwise be 1.
    EXPECT_EQ(SalvaComposicao(db, c, opcoes(true)).mensagem,
              u"Adicione ao menos um item ou CTe na Composição!"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO"_s).toInt(), 0);
    // A load whose header was stored at the first inclusion, emptied again, is refused too.
    const int romId = cargaComPedidos({50});
    // Takes out the only document, leaving a header row with nothing under it.
    ExcluiItemComposicao(db, 1, romId, ConsultaItensComposicao(db, 1, romId).first());
    // Read again from the table because the save with opcoes() works on a stored load and needs
    // its number.
    c.cabecalho = *LeRomaneio(db, 1, romId);
    EXPECT_EQ(SalvaComposicao(db, c, opcoes()).mensagem,
              u"Adicione ao menos um item ou CTe na Composição!"_s);
}

TEST_F(ComposicaoTest, SaveStoresAuditDeliveriesAndTheCustomersItinerary)
{
    const int romId = cargaComPedidos({50, 51});
    // Both lists stay empty on purpose: the two orders already stored under the load are what
    // makes this save acceptable.
    ComposicaoRomaneio c{*LeRomaneio(db, 1, romId), {}, {}};
    c.cabecalho.set(u"OBSSAI"_s, u"PORTARIA 2"_s);
    ASSERT_FALSE(SalvaComposicao(db, c, opcoes()));
    const Romaneio lido = *LeRomaneio(db, 1, romId);
    EXPECT_EQ(lido.texto(u"OBSSAI"_s), u"PORTARIA 2"_s);
    EXPECT_EQ(lido.texto(u"USUA_INCALT"_s), u"ADMIN"_s);
    EXPECT_EQ(lido.texto(u"SITUACAO"_s), u"0"_s);
    // Two orders give one delivery because both are for customer 7; documents are not what is
    // counted.
    EXPECT_EQ(lido.valor(u"QTDENT"_s).toInt(), 1);
    // The customer began with itinerary 3 and now has the 4 of the load's header.
    EXPECT_EQ(db.scalar(u"SELECT ITNCOD FROM TCLIENTES WHERE COD_CLI = 7"_s).toInt(), 4);

    // With the crates parameter on, a load without crates is told so.
    EXPECT_FALSE(ConsistirEngradados(db, lido));
    db.exec(u"UPDATE TPARAMETROS SET ROM_QTD_ENG = 'S'"_s);
    // The same header passed a moment ago, so the answer depends on the parameter read from the
    // database and not on the header alone.
    EXPECT_EQ(ConsistirEngradados(db, lido).mensagem, u"Informe a quantidade de Engradados"_s);
    Romaneio comEngradados = lido;
    comEngradados.set(u"QTDENGSAI"_s, 12);
    EXPECT_FALSE(ConsistirEngradados(db, comEngradados));
}

TEST_F(ComposicaoTest, AFailureAtTheCteRowsLeavesNothingWritten)
{
    // Two CT-e rows under one number: the second insert fails.
    const QList<CteRomaneio> repetidos{{1, QString(44, u'1'), QString(), 10, QString()},
                                       {1, QString(44, u'2'), QString(), 10, QString()}};
    // The header is new and would be stored by this same save, so the failure has to undo the
    // header as well as the first CT-e row, which by itself was valid.
    ComposicaoRomaneio nova{cabecalho(), repetidos, {}};
    try {
        // The result is not looked at, since the call is expected to throw; the next line is
        // reached only if it does not.
        SalvaComposicao(db, nova, opcoes(true));
        ADD_FAILURE() << "the save went on";
    } catch (const Error &e) {
        // Only the beginning is compared, because what follows is the database's own text and
        // differs between SQLite and PostgreSQL.
        EXPECT_TRUE(e.message().startsWith(u"ERRO ao gravar dados dos CTes!\rMsg.Original: "_s))
            << e.message().toStdString();
    }
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO"_s).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO_CTE"_s).toInt(), 0);

    // The same failure on a load that already exists. Here the traces to look for are a changed
    // CONFERENTE, a CT-e row and the customer's itinerary, which must still be 3 and not the
    // header's 4.
    const int romId = cargaComPedidos({50});
    ComposicaoRomaneio c{*LeRomaneio(db, 1, romId), repetidos, {}};
    c.cabecalho.set(u"CONFERENTE"_s, u"OUTRO"_s);
    EXPECT_THROW(SalvaComposicao(db, c, opcoes()), Error);
    EXPECT_EQ(LeRomaneio(db, 1, romId)->texto(u"CONFERENTE"_s), u"ANA"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO_CTE"_s).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT ITNCOD FROM TCLIENTES WHERE COD_CLI = 7"_s).toInt(), 3);
}

TEST_F(ComposicaoTest, ALoadCheckedOnAnotherConnectionMeanwhileIsNotWritten)
{
    const int romId = cargaComPedidos({50});
    // This header is read while the load is still open and keeps SITUACAO '0' in memory through
    // the whole case.
    ComposicaoRomaneio c{*LeRomaneio(db, 1, romId), {}, {}};
    // An empty text means that the load may be altered.
    ASSERT_TRUE(VerificaAlteracao(db, 1, romId).isEmpty());
    auto outra = t.openAnother(u"recebimento"_s);
    outra->exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '2' WHERE ROMID = ?"_s, {romId});
    c.cabecalho.set(u"CONFERENTE"_s, u"OUTRO"_s);
    // The save must look at the stored situation and not at the one in c, which still says open.
    // Trusting c would overwrite a load that was checked in the meantime.
    EXPECT_EQ(SalvaComposicao(db, c, opcoes()).mensagem,
              u"Não é permitido alterar este Romaneio\rPorque o Romaneio já foi Conferido"_s);
    EXPECT_EQ(LeRomaneio(db, 1, romId)->texto(u"CONFERENTE"_s), u"ANA"_s);
    EXPECT_EQ(VerificaAlteracao(db, 1, romId),
              u"Não é permitido alterar este Romaneio\rPorque o Romaneio já foi Conferido"_s);
    // Deletion is held back by the same situation but has its own wording, so the two texts are
    // compared separately.
    EXPECT_EQ(ExcluiComposicao(db, 1, romId).mensagem,
              u"Não é permitido excluir este Romaneio.\rPorque o Romaneio já foi Conferido"_s);
    // The order must still be there: a refused deletion may not have removed the documents before
    // looking at the situation.
    EXPECT_EQ(QuantidadeItensComposicao(db, 1, romId), 1);
}

TEST(MotivoSemAlteracao, SituationIsLookedAtBeforeTheManifest)
{
    // The function takes plain values, so no database is needed. The row with situation 2 and
    // manifest 6 decides the order: each would block on its own, and the situation's message is
    // the one given. Manifest 5 still allows an alteration, while 6, 7 and 9 share one message.
    struct Caso {
        const char *situacao;
        int mdfe;
        const char *mensagem;
    } casos[] = {
        {"0", 0, ""},
        {"1", 5, ""},
        {"2", 6, "Não é permitido alterar este Romaneio\rPorque o Romaneio já foi Conferido"},
        {"3", 0, "Romaneio baixado pelo processo automático, alteração não permitida."},
        {"0", 6, "Romaneio vinculado a um MDFe já autorizado no SEFAZ, alteração não permitida!"},
        {"0", 7, "Romaneio vinculado a um MDFe já autorizado no SEFAZ, alteração não permitida!"},
        {"0", 9, "Romaneio vinculado a um MDFe já autorizado no SEFAZ, alteração não permitida!"},
        {"1", 8, "Romaneio vinculado a um MDFe já encerrado no SEFAZ, alteração não permitida!"},
        {"0", 11, "Romaneio vinculado a um MDFe cancelado no SEFAZ, alteração não permitida!"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(MotivoSemAlteracao(QString::fromUtf8(c.situacao), c.mdfe),
                  QString::fromUtf8(c.mensagem))
            << c.situacao << " " << c.mdfe;
    EXPECT_EQ(DescricaoSituacaoMDFe(6), u"Autorizado"_s);
    // A code without a description gives an empty text, not an error.
    EXPECT_EQ(DescricaoSituacaoMDFe(12), QString());
}

TEST_F(ComposicaoTest, DeletingALoadTakesEveryRowOfItAlong)
{
    const int romId = cargaComPedidos({50, 51});
    // This table and the route table are not filled by cargaComPedidos. Without these rows their
    // counts would be zero before the deletion and the check would show nothing.
    db.exec(u"INSERT INTO LG_RECEBIMENTO_ITENSROMA (COD_EMP, ROMID, COD_FIL, COD_PED, SEQ)"
            " VALUES (1, ?, 1, 50, 1)"_s,
            {romId});
    db.exec(u"INSERT INTO LG_ROMANEIO_UFPERCURSO (COD_EMP, ROMID, UF_ID, UF_PERCURSO) VALUES"
            " (1, ?, 1, 'MG')"_s,
            {romId});
    EXPECT_FALSE(ExcluiComposicao(db, 1, romId));
    // Counting whole tables is enough because this is the only load in the database.
    for (const char *tabela :
         {"LG_ROMANEIO", "LG_ROMANEIO_ITENS", "LG_RECEBIMENTO_ITENSROMA", "LG_ROMANEIO_UFPERCURSO"})
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM "_s + QString::fromUtf8(tabela)).toInt(), 0)
            << tabela;
}

TEST_F(ComposicaoTest, CancellingUndoesOnlyWhatTheCompositionAdded)
{
    const int nova = cargaComPedidos({50, 51});
    // With both flags on, the header goes together with its two documents, as for a load that did
    // not exist before the window was opened.
    CancelaComposicao(db, 1, nova, true, true, 0);
    EXPECT_FALSE(LeRomaneio(db, 1, nova).has_value());
    EXPECT_EQ(QuantidadeItensComposicao(db, 1, nova), 0);

    const int alterada = cargaComPedidos({50, 51, 52, 53, 54});
    // With the flags off the load stays, and 3 is how far its documents are kept: orders 50, 51
    // and 52 at positions 1 to 3 remain, while 53 and 54 at 4 and 5 are taken out.
    CancelaComposicao(db, 1, alterada, false, false, 3);
    EXPECT_EQ(sequencia(alterada), (QList<int>{501, 512, 523}));
}

TEST_F(ComposicaoTest, RemovingTheThirdOfFiveRenumbersTheRestInTheirOrder)
{
    // The orders are deliberately not in ascending number, so a renumbering that sorted by order
    // number would be noticed.
    const int romId = cargaComPedidos({54, 50, 53, 51, 52});
    const QList<DocumentoComposicao> docs = ConsultaItensComposicao(db, 1, romId);
    ASSERT_EQ(docs.size(), 5);
    // docs[2] is order 53 at position 3. An empty text means that it was removed.
    EXPECT_EQ(ExcluiItemComposicao(db, 1, romId, docs[2]), QString());
    // The gap at 3 is closed: order 51 moves from 4 to 3 and order 52 from 5 to 4, while 54 and 50
    // keep their places.
    EXPECT_EQ(sequencia(romId), (QList<int>{541, 502, 513, 524}));
    // Up on the first and down on the last change nothing; otherwise two neighbours swap.
    const QList<DocumentoComposicao> restantes = ConsultaItensComposicao(db, 1, romId);
    // 'C' moves a document towards position 1 and 'B' towards the end. The documents passed come
    // from a listing made after the removal, so their positions are the current ones.
    AjustaSeq(db, 1, romId, restantes.first(), u'C');
    AjustaSeq(db, 1, romId, restantes.last(), u'B');
    EXPECT_EQ(sequencia(romId), (QList<int>{541, 502, 513, 524}));
    // Order 50 stands at 2 and changes places with order 54 at 1; the positions 3 and 4 are
    // untouched.
    AjustaSeq(db, 1, romId, restantes[1], u'C');
    EXPECT_EQ(sequencia(romId), (QList<int>{501, 542, 513, 524}));
    // A printed load keeps its documents.
    db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '1' WHERE ROMID = ?"_s, {romId});
    EXPECT_EQ(ExcluiItemComposicao(db, 1, romId, restantes[0]),
              u"Não é permitido excluir ítens deste Romaneio.\rPorque o romaneio está em"
              " Andamento ou já foi Conferido"_s);
}

TEST_F(ComposicaoTest, AnInvoicedOrderIsAddedAsItsInvoiceAndOnlyOnce)
{
    db.exec(u"UPDATE PV_PEDIDO SET NF = 900, SERIE = '1', COD_FIL_NF = 1 WHERE COD_PED = 50"_s);
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI) VALUES"
            " (1, 1, 77, 900, '1', 7)"_s);
    const int romId = cargaComPedidos({});
    // Asks for the order as it would be typed, with number 50 and series '0'. The answer describes
    // invoice 900 instead, along with a notice telling the user about the switch.
    const ConsultaItemComposicao c =
        ConsultaDocumentoComposicao(db, 1, romId, u"PD"_s, 50, 1, u"0"_s);
    EXPECT_EQ(c.aviso, u"Pedido vinculado à Nf: 900"_s);
    ASSERT_TRUE(c.encontrado);
    EXPECT_EQ(c.tipoDocto, u"NF"_s);
    EXPECT_EQ(c.nomeFantasia, u"BOM"_s);
    // Branch, number, type and series are taken from the lookup's answer and not from what was
    // asked. With the typed values the load would receive order 50 and not its invoice.
    ItemRecRomaneio i;
    i.romId = romId;
    i.codEmp = 1;
    i.codFil = c.filial;
    i.codPed = c.numero;
    i.tipo = u"0"_s;
    i.tipoDocto = c.tipoDocto;
    i.serie = c.serie;
    EXPECT_EQ(IncluiDocumentoComposicao(db, i, u"900"_s), QString());
    // The second attempt is turned down with a message instead of failing at the insert, and the
    // row count below confirms that a single row exists.
    EXPECT_EQ(IncluiDocumentoComposicao(db, i, u"900"_s), u"Não é permitido duplicar o pedido"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE TIPO_DOCTO = 'NF'"
                        " AND COD_PED = 900"_s)
                  .toInt(),
              1);
    // Another type with no number is told, not converted.
    i.tipoDocto = u"DP"_s;
    EXPECT_EQ(IncluiDocumentoComposicao(db, i, u" "_s), u"Informe o número do Documento"_s);
    // An order without a sale type is still listed.
    EXPECT_EQ(ConsultaItensComposicao(db, 1, romId).size(), 1);
}

TEST_F(ComposicaoTest, CopyingAnotherLoadContinuesTheSequenceWithWhatIsMissing)
{
    // Positions 1 and 2 are taken here, so copied documents have to begin at 3.
    const int destino = cargaComPedidos({50, 51});
    // The other load's rows as they are stored: order 51 on both (the dialog refuses that now).
    const int origem = cargaComPedidos({});
    // seq goes up with each row, giving order 52 position 1, order 51 position 2 and order 53
    // position 3.
    for (int seq = 1; const int pedido : {52, 51, 53})
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, TIPO, SEQ) VALUES (1, ?, ?, 'PD', '0', 1, '0', ?)"_s,
                {origem, pedido, seq++});
    // The load that receives comes before the one that is copied.
    SP_ERP_COPIA_CARGA_PARA_CARGA(db, destino, origem);
    // Order 51 is already on the receiving load and is skipped without using up a position, so 52
    // gets 3 and 53 gets 4, in the order of the other load.
    EXPECT_EQ(sequencia(destino), (QList<int>{501, 512, 523, 534}));
    // Copying does not move anything: the other load still has its three documents.
    EXPECT_EQ(QuantidadeItensComposicao(db, 1, origem), 3);
}

TEST_F(ComposicaoTest, MdfeChecksOfALoadWithAnIssuingBranch)
{
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, UF) VALUES"
            " (1, 8, 'MINAS', 'MG')"_s);
    // Invoice 100 goes to SP and 101 to MG, both from branch 1; 102 goes to MG from branch 2. The
    // steps below put them on the load so that one cause of refusal appears at a time.
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI) VALUES"
            " (1, 1, 1, 100, '1', 7), (1, 1, 2, 101, '1', 8), (1, 2, 3, 102, '1', 8)"_s);
    const int romId = cargaComPedidos({});
    // The invoice number doubles as SEQ, which keeps the positions distinct without a counter.
    const auto nota = [&](int nf, int filial, const char *tipo) {
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, TIPO, SEQ) VALUES (1, ?, ?, 'NF', '1', ?, ?, ?)"_s,
                {romId, nf, filial, QString::fromUtf8(tipo), nf});
    };
    nota(100, 1, "0");
    nota(102, 2, "1"); // collected only: its branch does not matter
    ComposicaoRomaneio c{*LeRomaneio(db, 1, romId), {}, {}};
    // An issuing branch switches the checks on. The change is made in memory only: ConsistirMDFe
    // judges the header it is handed, not the stored row.
    c.cabecalho.set(u"MDFE_DIV"_s, 1);
    c.cabecalho.set(u"PRODPRED_TIPOCARGA"_s, u"05"_s);
    c.cabecalho.set(u"PRODPRED_DESCPROD"_s, u"ALIMENTOS"_s);
    // c is captured by reference and the documents are listed anew at each call, so every change
    // made below counts without a save in between.
    const auto verifica = [&] {
        return ConsistirMDFe(db, c, ConsultaItensComposicao(db, 1, romId)).mensagem;
    };
    // Invoice 102 goes to MG and 100 to SP, yet no difference of states is reported, because a
    // document of type '1' is left out of that comparison as well.
    EXPECT_EQ(verifica(), QString());
    // Only the supplier of the toll voucher is filled in; the message is about the payer, who is
    // still missing.
    c.cabecalho.set(u"UTILIZA_VALEPEDAGIO"_s, u"S"_s);
    c.cabecalho.set(u"CNPJ_FORN_VALEPEDAGIO"_s, u"11222333000181"_s);
    EXPECT_EQ(verifica(), u"CNPJ/CPF do pagador do Vale Pedágio inválido!"_s);
    // With the voucher switched off the missing payer no longer matters, which clears the way for
    // the next check.
    c.cabecalho.set(u"UTILIZA_VALEPEDAGIO"_s, u"N"_s);
    // Type '2' does count, so the load now has SP and MG among the notes to be manifested.
    nota(101, 1, "2");
    EXPECT_EQ(verifica(), u"Existem notas fiscais no romaneio com UFs distintas, o que não é"
                          " permitido em um MDFe. Impossível continuar!"_s);
    // Without an issuing branch nothing is checked.
    c.cabecalho.set(u"MDFE_DIV"_s, 0);
    EXPECT_EQ(verifica(), QString());
}

// Products 1 (2 kg gross, 1.5 net) and 2 (0.25 / 0.2); order 50 carries 3 of product 1 and a
// cancelled item, invoice 900 of branch 1 carries 4 of product 2.
TEST_F(ComposicaoTest, TheLoadWeighsItsOrdersAndInvoicesAndSavesTheWeights)
{
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PESO_BRUTO, PESO_LIQ) VALUES"
            " (1, 1, 2, 1.5), (1, 2, 0.25, 0.2)"_s);
    // The cancelled item is large on purpose: its 10 units would add 20 kg gross and 15 net if
    // they were weighed.
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO) VALUES"
            " (1, 50, 1, '1', 3, 'N'), (1, 50, 2, '1', 10, 'S')"_s);
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI) VALUES"
            " (1, 1, 77, 900, '1', 7)"_s);
    // The items hang on COD_LANC 77, while the load's row names invoice 900, so the weighing has
    // to go through NF_LANC to reach them.
    db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD) VALUES"
            " (1, 1, 77, 1, '2', 4)"_s);
    const int romId = cargaComPedidos({50});
    db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE, COD_FIL,"
            " TIPO, SEQ) VALUES (1, ?, 900, 'NF', '1', 1, '0', 2)"_s,
            {romId});
    ComposicaoRomaneio c{*LeRomaneio(db, 1, romId), {}, {}};
    ASSERT_FALSE(SalvaComposicao(db, c, opcoes()));
    const Romaneio r = *LeRomaneio(db, 1, romId);
    // Gross is 3 x 2 + 4 x 0.25 = 7 and net is 3 x 1.5 + 4 x 0.2 = 5.3. Both are read from the
    // stored header, since the save calculates them and c never had them set.
    EXPECT_DOUBLE_EQ(r.valor(u"PESBRU"_s).toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(r.valor(u"PESLIQ"_s).toDouble(), 5.3);
}

// Loads 1 (March, itinerary 4, driver 1) and 2 (April): two documents of load 1 and one of
// load 2 came back with occurrence 1.
TEST_F(ComposicaoTest, OccurrenceStatisticsCountLoadsAndDocumentsOfThePeriod)
{
    db.exec(u"INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO) VALUES"
            " (1, 1, 'AUSENTE')"_s);
    db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 1, 'JOSE')"_s);
    const int marco = cargaComPedidos({50, 51, 52});
    const int abril = cargaComPedidos({53});
    // Only the load's date is moved, so the period must be judged by the date of the load.
    db.exec(u"UPDATE LG_ROMANEIO SET DATA = ? WHERE ROMID = ?"_s,
            {QDateTime(QDate(2026, 4, 2), QTime()), abril});
    // Order 52 is left without an occurrence and must not appear in any of the counts.
    db.exec(u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = 1 WHERE COD_PED IN (50, 51, 53)"_s);
    Q_UNUSED(marco);
    using Estatistica = db::RowSet (*)(db::Database &, int, const QDate &, const QDate &, int);
    // The last two parts of each expected row are loads and documents. AUSENTE/1/2 is one load
    // with two documents up to the end of March; extending the period to the end of April adds
    // load 2 and gives AUSENTE/2/3.
    struct Caso {
        const char *rotina;
        Estatistica estatistica;
        QDate fim;
        QStringList esperado;
    } casos[] = {
        {"PRC_ERP_CONSOCORR_ENTREGA_TOTAL", romaneio::PRC_ERP_CONSOCORR_ENTREGA_TOTAL,
         QDate(2026, 3, 31), {u"AUSENTE/1/2"_s}},
        {"PRC_ERP_CONSOCORR_ENTREGA_TOTAL", romaneio::PRC_ERP_CONSOCORR_ENTREGA_TOTAL,
         QDate(2026, 4, 30), {u"AUSENTE/2/3"_s}},
        {"SP_ERP_CONSOCORR_ENTREGA_PORITINERARIO",
         romaneio::SP_ERP_CONSOCORR_ENTREGA_PORITINERARIO, QDate(2026, 3, 31),
         {u"SUL/AUSENTE/1/2"_s}},
        {"SP_ERP_CONSOCORR_ENTREGA_PORMOTORISTA", romaneio::SP_ERP_CONSOCORR_ENTREGA_PORMOTORISTA,
         QDate(2026, 4, 30), {u"JOSE/AUSENTE/2/3"_s}},
    };
    for (const Caso &c : casos) {
        // The three routines share one signature, so they can be called through the same pointer;
        // only the end of the period varies.
        const db::RowSet rows = c.estatistica(db, 1, QDate(2026, 3, 1), c.fim, 0);
        QStringList vistos;
        // Each row becomes one text, which compares the values, the order of the columns and the
        // number of rows together.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QStringList linha;
            for (const QVariant &v : rows.rows[i])
                linha << v.toString();
            vistos << linha.join(u'/');
        }
        EXPECT_EQ(vistos, c.esperado) << c.rotina;
    }
}

TEST(AdicionaCte, ContingencyKeysNeedTheirSecondBarcode)
{
    QList<CteRomaneio> ctes;
    QString chave(44, u'1');
    // Index 34 is the 35th digit of the access key, which holds the emission type; 5 there marks a
    // document issued in contingency.
    chave[34] = u'5';
    EXPECT_EQ(AdicionaCte(ctes, 0, chave, QString(), 10, QString()).mensagem,
              u"CT-e referenciado emitido em Contingência! Por favor, insira a informação do"
              " Segundo Código de Barras."_s);
    EXPECT_TRUE(AdicionaCte(ctes, 1, QString(44, u'1'), QString(), 10, QString()).erro);
    // The same key is accepted once the second barcode of 36 digits comes with it.
    EXPECT_FALSE(AdicionaCte(ctes, 0, chave, QString(36, u'9'), 10, QString()));
    EXPECT_FALSE(AdicionaCte(ctes, 0, QString(44, u'2'), QString(), 10, QString()));
    ASSERT_EQ(ctes.size(), 2);
    // The refused attempts left nothing in the list and used up no number, so the second accepted
    // CT-e gets 2.
    EXPECT_EQ(ctes[1].cteId, 2);
}

} // namespace

namespace {

// Load `romId` of issuing branch 2 queued and numbered for its MDF-e, as the queue window does.
int numeraMDFe(db::Database &db, int romId)
{
    // The load has to be in the queue before it can be numbered. Its MDFE_DIV must already be 2,
    // the branch given to the numbering below; both callers set it first.
    EXPECT_TRUE(IncluiRomaneioMDFe(db, 1, romId));
    // Gives back how many loads were numbered, which is 1 when this load got its number.
    return NumeraRomaneiosMDFe(db, 1, 2, u"1"_s, {{1, 2, romId}}, u"ANA"_s, {});
}

} // namespace

// The MDF-e queue numbers the load while the composition window has it open: the window's save
// keeps the number, series and situation the queue gave.
TEST_F(ComposicaoTest, AnAlterationKeepsTheManifestNumberGivenMeanwhile)
{
    // MDFE holds the next number to give, so the first load numbered gets 120.
    db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, MDFE, MDFE_SERIE) VALUES (1, 2, 120, '1')"_s);
    const int romId = cargaComPedidos({50});
    db.exec(u"UPDATE LG_ROMANEIO SET MDFE_DIV = 2 WHERE ROMID = ?"_s, {romId});
    // Read before the queue runs, so this header has no manifest number. Writing all of its fields
    // back would erase the one given on the next line.
    ComposicaoRomaneio c{*LeRomaneio(db, 1, romId), {}, {}};
    ASSERT_EQ(numeraMDFe(db, romId), 1);
    c.cabecalho.set(u"CONFERENTE"_s, u"OUTRO"_s);
    ASSERT_FALSE(SalvaComposicao(db, c, opcoes()));
    const Romaneio lido = *LeRomaneio(db, 1, romId);
    // The window's own change must be stored too; keeping the number by skipping the whole update
    // would not do.
    EXPECT_EQ(lido.texto(u"CONFERENTE"_s), u"OUTRO"_s);
    EXPECT_EQ(lido.valor(u"MDFE_NUM"_s).toInt(), 120);
    EXPECT_EQ(lido.texto(u"MDFE_SERIE"_s), u"1"_s);
    EXPECT_EQ(lido.valor(u"MDFE_SITUACAO"_s).toInt(), 2);
    EXPECT_EQ(lido.valor(u"MDFE_DIV"_s).toInt(), 2);
}

// Two workstations: one numbering the loads' MDF-e, the other saving each load as read before
// either began. Every load keeps one number, and no number is given twice.
TEST_F(ComposicaoTest, TwoWorkstationsNumberingAndSavingLoadsGiveEachLoadOneManifest)
{
    db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, MDFE, MDFE_SERIE) VALUES (1, 2, 120, '1')"_s);
    constexpr int kCargas = 5; // one per order of the fixture
    QList<ComposicaoRomaneio> lidas;
    for (int i = 0; i < kCargas; ++i) {
        const int romId = cargaComPedidos({50 + i});
        // The branch is set before the header is read, so the copies kept in lidas already carry
        // it.
        db.exec(u"UPDATE LG_ROMANEIO SET MDFE_DIV = 2 WHERE ROMID = ?"_s, {romId});
        lidas.append({*LeRomaneio(db, 1, romId), {}, {}});
    }
    // The window keeps saving while the queue works, and once more after it. Its saves are
    // bounded: SQLite hands the write lock to whoever asks first, so a window saving without
    // pause can keep the queue waiting, and it must not write on while the queue has failed.
    constexpr int kRodadasMaximas = 50;
    // Set by one worker and read by the other, hence atomic.
    std::atomic<bool> numeradas{false};
    tarvo::testing::onTwoWorkstations(t, u"mdfe e composicao"_s, [&](int estacao, db::Database &d) {
        if (estacao == 0) {
            // Sets the flag on every way out, an exception included. Without it the other worker
            // would wait forever in its loop if the numbering failed.
            const auto fim = qScopeGuard([&] { numeradas = true; });
            for (const ComposicaoRomaneio &c : lidas)
                numeraMDFe(d, c.cabecalho.romId());
            return;
        }
        const auto salvaTodas = [&] {
            // Each round works on copies, so every save starts again from the header as first
            // read, which has no manifest number.
            for (ComposicaoRomaneio c : lidas) {
                c.cabecalho.set(u"CONFERENTE"_s, u"OUTRO"_s);
                // A refusal tests true, so the first one ends the round with false.
                if (SalvaComposicao(d, c, opcoes()))
                    return false;
            }
            return true;
        };
        for (int rodada = 0; rodada < kRodadasMaximas && !numeradas; ++rodada) {
            // A fatal assertion only leaves this worker's function; the numbering goes on by
            // itself.
            ASSERT_TRUE(salvaTodas());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The last save must come after all the numbers have been given, or the case of an old
        // header saved over a finished numbering might not occur in a run.
        while (!numeradas)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(salvaTodas());
    });
    // A save that wrote back its old situation would bring this count below 5.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO WHERE MDFE_SITUACAO = 2"_s).toInt(),
              kCargas);
    // COUNT(DISTINCT) passes over nulls, so 5 means that each load has a number and that no two
    // are equal.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT MDFE_NUM) FROM LG_ROMANEIO"_s).toInt(), kCargas);
    // The counter moved once per load, from 120 to 125; a load numbered twice would have pushed it
    // further.
    EXPECT_EQ(db.scalar(u"SELECT MDFE FROM NF_CFG_P"_s).toInt(), 120 + kCargas);
}
