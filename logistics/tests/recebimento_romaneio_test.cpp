#include "logistics/ficha_financeira_romaneio.h"
#include "logistics/inclusao_item_romaneio.h"
#include "logistics/recebimento_lote_romaneio.h"
#include "logistics/recebimento_romaneio.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/mapa_recebimento.h"
#include "receivables/contadores_receber.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Load 9 of company 1, checked ("1"), carries order 50 and invoice 900 (of order 52) of branch
// 1, each with a 'PD'/'NF' title; occurrence 1 delivered, 2 a return. Company 2 has load 12.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    receivables::registerReceivablesSchema, invoicing::registerInvoicingSchema,
                    registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        const char *const rows[] = {
            "INSERT INTO TPARAMETROS (COD_EMP, LOTE_LG) VALUES (1, 70)",
            "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
            " (1, 7, 'MERCADO BOM LTDA', 'BOM')",
            "INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO, ENTREGUE,"
            " FLAGPEDVENDA) VALUES (1, 1, 'ENTREGUE', 'S', 'N'), (1, 2, 'DEVOLVIDO', 'N', 'S')",
            "INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO, MDFE_NUM, MDFE_SITUACAO) VALUES"
            " (1, 9, '1', 0, 0), (2, 12, '1', 0, 0)",
            "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SERIE) VALUES"
            " (1, 50, 1, 7, '0')",
            "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SERIE, NF, COD_FIL_NF)"
            " VALUES (1, 52, 1, 7, '1', 900, 1)",
            "INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI) VALUES"
            " (1, 1, 77, 900, '1', 7)",
            "INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE, COD_FIL,"
            " TIPO, SEQ) VALUES (1, 9, 50, 'PD', '0', 1, '2', 1), (1, 9, 900, 'NF', '1', 1, '2', 2)",
            "INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, BOLETO) VALUES"
            " (1, 1, 50, 'PD', '0', 7, 'S'), (1, 1, 900, 'NF', '1', 7, 'S')",
        };
        for (const char *sql : rows)
            db.exec(QString::fromUtf8(sql));
    }

    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    QString situacao() { return db.scalar(u"SELECT SITUACAO FROM LG_ROMANEIO WHERE ROMID = 9"_s)
                                    .toString(); }
    void todasConferidas() { db.exec(u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = 1"_s); }

    static ChegadaRomaneio chegada()
    {
        return {QDateTime(QDate(2026, 12, 30), QTime(18, 0)), 1800, 4, QVariant(), {}, {}};
    }
    ResultadoRecebimento grava(db::Database &d, RastreiosRecebimento *r = nullptr)
    {
        return GravaRecebimentoRomaneio(d, 1, 9, chegada(), u"ANA"_s,
                                        QDateTime(QDate(2026, 12, 30), QTime(18, 5)), r);
    }
};

// Trackings that record the orders they were given, failing where told.
struct Rastreios : RastreiosRecebimento {
    db::Database &db;
    int falhaEcommerce = 0;
    int falhaIntegrador = 0;
    QList<int> ecommerces, integradores;
    explicit Rastreios(db::Database &d) : db(d) {}
    bool ecommerceAtivo(int) override { return true; }
    int ocorrenciaTracking(int) override { return 1; }
    void ecommerce(int, int order) override
    {
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (?)"_s, {100 + order});
        if (order == falhaEcommerce)
            throw Error(u"sem conexão"_s);
        ecommerces << order;
    }
    void integrador(int, int order) override
    {
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (?)"_s, {200 + order});
        if (order == falhaIntegrador)
            throw Error(u"integrador fora"_s);
        integradores << order;
    }
};

TEST(RecebimentoRomaneio, WhoMayReceiveTheLoad)
{
    struct Caso {
        const char *situacao;
        QVariant mdfeNum, mdfeSituacao;
        const char *motivo;
    } casos[] = {
        {"1", 0, 0, ""},
        {"2", QVariant(), QVariant(), ""},
        {"1", 15, 8, ""},
        {"1", 15, 6, "MDFe vinculado ao romaneio deve ser encerrado no SEFAZ para efetuar o"
                     " recebimento!"},
        {"3", 15, 8, "Romaneio baixado pelo processo automático"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(MotivoSemRecebimento(QString::fromUtf8(c.situacao), c.mdfeNum, c.mdfeSituacao),
                  QString::fromUtf8(c.motivo))
            << c.situacao << " " << c.mdfeSituacao.toInt();
}

TEST(RecebimentoRomaneio, OnlyTheCompanysHighestLoadIsOpenedByDefault)
{
    Fixture f;
    EXPECT_EQ(UltimoRomaneioEmpresa(f.db, 1), 9);
    EXPECT_EQ(UltimoRomaneioEmpresa(f.db, 2), 12);
    EXPECT_EQ(UltimoRomaneioEmpresa(f.db, 3), 0);
    EXPECT_EQ(VerificaRecebimento(f.db, 2, 9), QString());
}

TEST(RecebimentoRomaneio, ADocumentWithoutOccurrenceStopsTheSave)
{
    Fixture f;
    f.db.exec(u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = 1 WHERE COD_PED = 50"_s);
    EXPECT_EQ(DocumentosSemOcorrencia(f.db, 1, 9), 1);
    const ResultadoRecebimento r = f.grava(f.db);
    EXPECT_EQ(r.recusa, u"Existem pedidos não conferidos"_s);
    EXPECT_EQ(f.situacao(), u"1"_s);
    EXPECT_TRUE(f.db.scalar(u"SELECT DATHORCHG FROM LG_ROMANEIO WHERE ROMID = 9"_s).isNull());
}

TEST(RecebimentoRomaneio, TheSituationFollowsTheBoletosOfTheTitles)
{
    struct Caso {
        const char *boletoNf;
        const char *situacao;
    } casos[] = {{"S", "3"}, {"N", "2"}, {"", "2"}};
    for (const Caso &c : casos) {
        Fixture f;
        f.todasConferidas();
        f.db.exec(u"UPDATE CR_TITULO SET BOLETO = ? WHERE TITULO = 900"_s,
                  {QString::fromUtf8(c.boletoNf)});
        const ResultadoRecebimento r = f.grava(f.db);
        ASSERT_TRUE(r) << r.recusa.toStdString();
        EXPECT_EQ(r.situacao, QString::fromUtf8(c.situacao));
        EXPECT_EQ(f.situacao(), QString::fromUtf8(c.situacao));
        EXPECT_EQ(f.db.scalar(u"SELECT KMFIM FROM LG_ROMANEIO WHERE ROMID = 9"_s).toInt(), 1800);
        EXPECT_EQ(f.db.scalar(u"SELECT USUA_INCALT FROM LG_ROMANEIO WHERE ROMID = 9"_s)
                      .toString(),
                  u"ANA"_s);
    }
}

TEST(RecebimentoRomaneio, ASettledOrUnclosedManifestLoadIsNotWritten)
{
    Fixture f;
    f.todasConferidas();
    f.db.exec(u"UPDATE LG_ROMANEIO SET MDFE_NUM = 15, MDFE_SITUACAO = 6 WHERE ROMID = 9"_s);
    EXPECT_EQ(f.grava(f.db).recusa,
              u"MDFe vinculado ao romaneio deve ser encerrado no SEFAZ para efetuar o"
              " recebimento!"_s);
    f.db.exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 8 WHERE ROMID = 9"_s);
    EXPECT_TRUE(f.grava(f.db));
    f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '3', KMFIM = NULL WHERE ROMID = 9"_s);
    EXPECT_EQ(f.grava(f.db).recusa, u"Romaneio baixado pelo processo automático"_s);
    EXPECT_TRUE(f.db.scalar(u"SELECT KMFIM FROM LG_ROMANEIO WHERE ROMID = 9"_s).isNull());
}

TEST(RecebimentoRomaneio, AFailedOnlineTrackingWritesNothingAndAnIntegratorsIsOnlyReported)
{
    Fixture f;
    f.todasConferidas();
    {
        Rastreios r(f.db);
        r.falhaEcommerce = 52; // the invoice's order, after order 50 was tracked
        const ResultadoRecebimento res = f.grava(f.db, &r);
        EXPECT_EQ(res.tipoRecusa, u"E"_s);
        EXPECT_TRUE(res.recusa.startsWith(u"Ocorreu um erro ao realizar o armazenamento de"
                                          " Tracking do Pedido! Trackings NÃO Gravados!\n"
                                          "Msg.Original: sem conexão"_s));
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TPARAMETROS WHERE COD_EMP > 100"_s), 0);
        EXPECT_EQ(f.situacao(), u"1"_s);
    }
    Rastreios r(f.db);
    r.falhaIntegrador = 50;
    const ResultadoRecebimento res = f.grava(f.db, &r);
    ASSERT_TRUE(res) << res.recusa.toStdString();
    EXPECT_EQ(r.ecommerces, (QList<int>{50, 52}));
    EXPECT_EQ(r.integradores, QList<int>{52});
    ASSERT_EQ(res.avisos.size(), 1);
    EXPECT_TRUE(res.avisos[0].startsWith(u"Erro ao inserir o tracking do integrador! "_s));
    // The failed integrator's own write went with its savepoint; the rest stays.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TPARAMETROS WHERE COD_EMP = 250"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TPARAMETROS WHERE COD_EMP IN (150, 152, 252)"_s),
              3);
    EXPECT_EQ(f.situacao(), u"3"_s);
}

TEST(RecebimentoRomaneio, ALoadSettledAutomaticallyMeanwhileIsNotWritten)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    f.todasConferidas();
    std::atomic<bool> travado{false};
    ResultadoRecebimento res;
    tarvo::testing::onTwoWorkstations(f.t, u"recebimento"_s, [&](int estacao, db::Database &db) {
        if (estacao == 1) {
            // The automatic settlement holds the load while it writes "3".
            db::Transaction tx(db);
            db::lockRows(db, u"SELECT SITUACAO FROM LG_ROMANEIO WHERE COD_EMP = 1 AND ROMID = 9"_s);
            travado = true;
            QThread::msleep(300);
            db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '3' WHERE COD_EMP = 1 AND ROMID = 9"_s);
            tx.commit();
            return;
        }
        while (!travado)
            QThread::msleep(5);
        res = f.grava(db);
    });
    EXPECT_EQ(res.recusa, u"Romaneio baixado pelo processo automático"_s);
    EXPECT_TRUE(f.db.scalar(u"SELECT KMFIM FROM LG_ROMANEIO WHERE ROMID = 9"_s).isNull());
    EXPECT_TRUE(f.db.scalar(u"SELECT USUA_INCALT FROM LG_ROMANEIO WHERE ROMID = 9"_s).isNull());
}

// A document added at the receipt while the automatic settlement takes the load waits for it,
// then finds the load settled: nothing is added to a load already settled.
TEST(RecebimentoRomaneio, ADocumentAddedWhileTheLoadIsSettledIsRefused)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '2' WHERE COD_EMP = 1 AND ROMID = 9"_s);
    std::atomic<bool> travado{false};
    InclusaoItemRomaneio r;
    tarvo::testing::onTwoWorkstations(f.t, u"baixa e inclusao"_s, [&](int estacao, db::Database &db) {
        if (estacao == 1) {
            // The automatic settlement's claim on the load, held while it settles the titles.
            db::Transaction tx(db);
            ASSERT_EQ(db.write(u"UPDATE LG_ROMANEIO SET SITUACAO = '3' WHERE COD_EMP = 1"
                               " AND ROMID = 9 AND SITUACAO = '2'"_s,
                               {}),
                      1);
            travado = true;
            QThread::msleep(300);
            tx.commit();
            return;
        }
        while (!travado)
            QThread::msleep(5);
        ItemRecRomaneio item;
        item.romId = 9;
        item.codEmp = 1;
        item.codFil = 1;
        item.codPed = 60;
        item.tipo = u"1"_s;
        item.tipoDocto = u"CH"_s;
        item.serie = u"0"_s;
        r = IncluiItemRomaneio(db, item);
    });
    EXPECT_EQ(r.recusa, u"Romaneio baixado pelo processo automático"_s);
    EXPECT_EQ(r.seq, std::nullopt);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE ROMID = 9"_s), 2);
}

TEST(RecebimentoRomaneio, TheCollectiveOccurrenceGoesOnlyToDocumentsWithoutOne)
{
    Fixture f;
    f.db.exec(u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = 2 WHERE COD_PED = 50"_s);
    EXPECT_EQ(AtribuiOcorrenciaColetiva(f.db, 1, 9, 1), 1);
    EXPECT_EQ(f.count(u"SELECT COD_ORM FROM LG_ROMANEIO_ITENS WHERE COD_PED = 50"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COD_ORM FROM LG_ROMANEIO_ITENS WHERE COD_PED = 900"_s), 1);
    EXPECT_EQ(AtribuiOcorrenciaColetiva(f.db, 1, 9, 1), 0);
    EXPECT_EQ(DocumentosSemOcorrencia(f.db, 1, 9), 0);
}

TEST(RecebimentoRomaneio, ThePrintViewShowsEachDocumentOnceWithItsOrder)
{
    Fixture f;
    QSqlQuery q = f.db.exec(u"SELECT COD_PED, TIPO_DOCTO, PEDIDO, NF, NOME_FANTASIA, TIPO"
                            " FROM VW_ERP_IMPROMANEIO WHERE COD_EMP = 1 AND ROMID = 9"
                            " ORDER BY SEQ"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 50);
    EXPECT_EQ(q.value(2).toInt(), 50);
    EXPECT_EQ(q.value(4).toString(), u"BOM"_s);
    EXPECT_EQ(q.value(5).toString(), u"Entregar/Receber"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString().trimmed(), u"NF"_s);
    EXPECT_EQ(q.value(2).toInt(), 52);
    EXPECT_EQ(q.value(3).toInt(), 900);
    EXPECT_EQ(q.value(4).toString(), u"BOM"_s);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(ObtemPedidoNotaFiscal(f.db, 1, 900, 1, u"1"_s), 52);
    EXPECT_EQ(ObtemPedidoNotaFiscal(f.db, 1, 900, 2, u"1"_s), 0);
    EXPECT_EQ(ObtemPedidoNotaFiscal(f.db, 2, 900, 1, u"1"_s), 0);
}

TEST(RecebimentoRomaneio, OnlyADocumentAddedDuringTheReceiptIsRemovedAndTheRestRenumbered)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
              " COD_FIL, TIPO, SEQ) VALUES (1, 9, 60, 'PD', '0', 1, '0', 3),"
              " (1, 9, 61, 'PD', '0', 1, '0', 4)"_s);
    EXPECT_TRUE(ExcluiDocumentoRecebimento(f.db, 1, 9, 900, u"NF"_s, u"1"_s, 2)
                    .startsWith(u"Não possível excluir este registro porque foi cadastrado na"
                                " composição do Romaneio\n"_s));
    EXPECT_EQ(ExcluiDocumentoRecebimento(f.db, 1, 9, 60, u"PD"_s, u"0"_s, 2), QString());
    EXPECT_EQ(f.count(u"SELECT SEQ FROM LG_ROMANEIO_ITENS WHERE COD_PED = 61"_s), 3);
    EXPECT_EQ(f.count(u"SELECT QTDENT FROM LG_ROMANEIO WHERE ROMID = 9"_s), 3);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE ROMID = 9"_s), 3);
}

// --- the batch receipt

RecebimentoParcela linha(int titulo, const QString &tipo, const QString &serie, double valor)
{
    RecebimentoParcela r;
    r.codEmp = 1;
    r.codFil = 1;
    r.titulo = titulo;
    r.tipo = tipo;
    r.serie = serie;
    r.parcela = 1;
    r.romId = 9;
    r.valorDocto = valor;
    r.valorPago = valor;
    return r;
}

PagamentoRecebimento pagamento(double valor, const QDate &data = QDate(2026, 12, 30))
{
    PagamentoRecebimento p;
    p.codFpg = 1;
    p.valorPago = valor;
    p.dataPagto = data;
    p.dataMovto = data;
    return p;
}

TEST(RecebimentoLoteRomaneio, TheDifferenceIsSpreadInCentsWithTheRemainderOnTheLastRow)
{
    struct Caso {
        QList<double> documentos;
        double pago;
        QList<double> juros, descontos, pagos;
    } casos[] = {
        {{100, 50}, 160, {5, 5}, {0, 0}, {105, 55}},
        {{100, 50}, 140, {0, 0}, {5, 5}, {95, 45}},
        {{10, 10, 10}, 31, {0.33, 0.33, 0.34}, {0, 0, 0}, {10.33, 10.33, 10.34}},
        {{100, 50}, 150, {0, 0}, {0, 0}, {100, 50}},
    };
    for (const Caso &c : casos) {
        QList<RecebimentoParcela> rows;
        for (int i = 0; i < c.documentos.size(); ++i)
            rows << linha(10 + i, u"NF"_s, u"1"_s, c.documentos[i]);
        Calc_Vlr_Pago_Roma_Lote(rows, {pagamento(c.pago)});
        double soma = 0;
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(rows[i].juros, c.juros[i]) << c.pago << " row " << i;
            EXPECT_DOUBLE_EQ(rows[i].desconto, c.descontos[i]) << c.pago << " row " << i;
            EXPECT_DOUBLE_EQ(rows[i].valorPago, c.pagos[i]) << c.pago << " row " << i;
            EXPECT_EQ(rows[i].dataPagto, QDate(2026, 12, 30));
            soma += rows[i].valorPago;
        }
        EXPECT_NEAR(soma, c.pago, 1e-9);
    }
    // Every payment removed: no interest nor discount, each row at its document value.
    QList<RecebimentoParcela> rows{linha(10, u"NF"_s, u"1"_s, 100)};
    rows[0].juros = 3;
    Calc_Vlr_Pago_Roma_Lote(rows, {});
    EXPECT_DOUBLE_EQ(rows[0].juros, 0);
    EXPECT_DOUBLE_EQ(rows[0].desconto, 0);
    EXPECT_DOUBLE_EQ(rows[0].valorPago, 100);
}

TEST(RecebimentoLoteRomaneio, ChecksBeforeTheSave)
{
    Fixture f;
    RecebimentoParcela semData = linha(50, u"PD"_s, u"0"_s, 100);
    semData.dataPagto = QDate(1999, 12, 31);
    RecebimentoParcela pago = linha(50, u"PD"_s, u"0"_s, 100);
    pago.dataPagto = QDate(2026, 12, 30);
    RecebimentoParcela parcial = pago;
    parcial.tipoLiq = u"LIQ.PAR-"_s;
    parcial.valorPago = 70;
    parcial.vrSaldo = 30.0;
    parcial.dtVenctoTransp = QDate(2027, 1, 30);
    RecebimentoParcela positivo = parcial;
    positivo.tipoLiq = u"LIQ.PAR+"_s;
    RecebimentoParcela diferenca = parcial;
    diferenca.vrSaldo = 29.99;
    PagamentoRecebimento semMovto = pagamento(100);
    semMovto.dataMovto = QDate();
    struct Caso {
        RecebimentoParcela row;
        QList<PagamentoRecebimento> pagamentos;
        QVariant codOrm;
        QString mensagem;
    } casos[] = {
        {semData, {pagamento(100)}, 1, u"Não há data de pagamento para o título 50"_s},
        {pago, {}, 1, u"Não há forma de pagamento para este Título"_s},
        {pago, {pagamento(100)}, QVariant(), u"Informe a Ocorrência"_s},
        {parcial, {pagamento(70)}, 1, QString()},
        {positivo, {pagamento(70)}, 1,
         u"O valor do saldo não pode ser positivo ou está em branco"_s},
        {diferenca, {pagamento(70)}, 1, u"Existe diferença entre o Valor Recebido."_s},
        {pago, {semMovto}, 1, u"Existe(m) pagamento(s) sem data de movimento informada"_s},
        {pago, {pagamento(100)}, 2, u"Não é permitido a ocorrência ser Devolução"_s},
        {pago, {pagamento(100)}, 1, QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ConfereRecebimentoLote(f.db, 1, {c.row}, c.pagamentos, c.codOrm), c.mensagem)
            << c.mensagem.toStdString();
}

TEST(RecebimentoLoteRomaneio, ABatchSavedTwiceLeavesOneSetOfRows)
{
    Fixture f;
    QList<RecebimentoParcela> rows{linha(50, u"PD"_s, u"0"_s, 100),
                                   linha(900, u"NF"_s, u"1"_s, 50)};
    const QList<PagamentoRecebimento> pagamentos{pagamento(100), pagamento(60)};
    Calc_Vlr_Pago_Roma_Lote(rows, pagamentos);
    const int lote =
        GravaRecebimentoLoteRomaneio(f.db, 1, 9, rows, pagamentos, 1, u"pagou"_s, u"ANA"_s);
    EXPECT_EQ(lote, 71);
    EXPECT_EQ(rows[0].lote, lote);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE COD_ORM = 1 AND"
                      " COMPLEMENTO = 'PAGOU'"_s),
              2);
    // Saved again without the invoice: its row goes, the payments are written once.
    rows.removeLast();
    Calc_Vlr_Pago_Roma_Lote(rows, {pagamento(100)});
    EXPECT_EQ(GravaRecebimentoLoteRomaneio(f.db, 1, 9, rows, {pagamento(100)}, 1, QString(),
                                           u"ANA"_s),
              lote);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PAGTO"_s), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO FROM LG_RECEBIMENTO_PAGTO"_s).toString(), u"ANA"_s);
}

TEST(RecebimentoLoteRomaneio, AFailureAtTheLastOccurrenceWritesNothing)
{
    Fixture f;
    QList<RecebimentoParcela> rows{linha(50, u"PD"_s, u"0"_s, 100),
                                   linha(900, u"NF"_s, u"1"_s, 50)};
    // Another workstation takes the invoice off the load meanwhile.
    f.db.exec(u"DELETE FROM LG_ROMANEIO_ITENS WHERE COD_PED = 900"_s);
    EXPECT_THROW(GravaRecebimentoLoteRomaneio(f.db, 1, 9, rows, {pagamento(150)}, 1, QString(),
                                              u"ANA"_s),
                 Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PAGTO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE COD_ORM IS NOT NULL"_s), 0);
    // A load settled meanwhile takes no batch either.
    f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '3' WHERE ROMID = 9"_s);
    rows.removeLast();
    EXPECT_THROW(GravaRecebimentoLoteRomaneio(f.db, 1, 9, rows, {pagamento(100)}, 1, QString(),
                                              u"ANA"_s),
                 Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS"_s), 0);
}

// --- the financial sheets

TEST(FichaFinanceiraRomaneio, OnlyACheckedLoadPrintsItsSheet)
{
    for (const char *situacao : {"0", "1"}) {
        Fixture f;
        f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = ? WHERE ROMID = 9"_s,
                  {QString::fromUtf8(situacao)});
        EXPECT_EQ(ConsultaFichaFinanceira(f.db, 1, 9).recusa,
                  u"O Romaneio tem que estar conferido para impressão da ficha financeira"_s);
    }
    Fixture f;
    f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '2' WHERE ROMID = 9"_s);
    EXPECT_EQ(ConsultaFichaFinanceira(f.db, 1, 9).recusa,
              u"Não há pedido recebido por este romaneio"_s);
}

TEST(FichaFinanceiraRomaneio, ChequesAreSummedPerDateAndOtherFormsOnce)
{
    Fixture f;
    f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '2' WHERE ROMID = 9"_s);
    f.db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES"
              " (1, 1, 'DINHEIRO', 'N'), (1, 2, 'CHEQUE', 'S')"_s);
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR)"
              " VALUES (1, 1, 50, 'PD', '0', 1, 100), (1, 1, 900, 'NF', '1', 1, 50)"_s);
    QList<RecebimentoParcela> rows{linha(50, u"PD"_s, u"0"_s, 100),
                                   linha(900, u"NF"_s, u"1"_s, 50)};
    PagamentoRecebimento cheque1 = pagamento(50, QDate(2026, 12, 28));
    cheque1.codFpg = 2;
    PagamentoRecebimento cheque2 = pagamento(40, QDate(2026, 12, 29));
    cheque2.codFpg = 2;
    const QList<PagamentoRecebimento> pagamentos{cheque1, cheque2, pagamento(50)};
    Calc_Vlr_Pago_Roma_Lote(rows, pagamentos);
    GravaRecebimentoLoteRomaneio(f.db, 1, 9, rows, pagamentos, 1, QString(), u"ANA"_s);

    const FichaFinanceiraRomaneio ficha = ConsultaFichaFinanceira(f.db, 1, 9);
    ASSERT_TRUE(ficha.recusa.isEmpty()) << ficha.recusa.toStdString();
    ASSERT_EQ(ficha.linhas.size(), 3);
    EXPECT_EQ(ficha.linhas[0].descricao, u"DINHEIRO"_s);
    EXPECT_FALSE(ficha.linhas[0].dataPagto.isValid());
    EXPECT_DOUBLE_EQ(ficha.linhas[0].total, 50);
    EXPECT_EQ(ficha.linhas[1].dataPagto, QDate(2026, 12, 28));
    EXPECT_DOUBLE_EQ(ficha.linhas[1].total, 50);
    EXPECT_EQ(ficha.linhas[2].dataPagto, QDate(2026, 12, 29));
    EXPECT_DOUBLE_EQ(ficha.linhas[2].total, 40);
    EXPECT_DOUBLE_EQ(ficha.totalTitulos, 150);
    EXPECT_DOUBLE_EQ(ficha.recebido, 140);
    EXPECT_DOUBLE_EQ(ficha.diferenca, -10);

    const db::RowSet analitica = RecebimentosFichaAnaliticaRomaneio(f.db, 1, 9, false);
    ASSERT_EQ(analitica.size(), 2);
    double pago = 0;
    for (qsizetype i = 0; i < analitica.size(); ++i) {
        pago += analitica.value(i, u"VALOR_PAGO"_s).toDouble();
        EXPECT_EQ(analitica.value(i, u"NOME_FANTASIA"_s).toString(), u"BOM"_s);
    }
    EXPECT_DOUBLE_EQ(pago, 140);
}

// --- the receipt map

TEST(MapaRecebimento, TheSubReportsFollowWhatTheLoadReceived)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '30 DIAS')"_s);
    f.db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, HAB_FINANCEIRO) VALUES"
              " (1, 5, 'VENDA', 'S')"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET COD_PAGTO = 3, TIPO_MOVTO = 5, VR_PEDIDO = 100"
              " WHERE COD_PED = 50"_s);
    f.db.exec(u"UPDATE NF_LANC SET VR_NF = 50"_s);
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR,"
              " DT_VECTO) VALUES (1, 1, 50, 'PD', '0', 1, 100, ?)"_s,
              {QDateTime(QDate(2027, 1, 29), QTime())});
    MapaRecebimento m = ConsultaMapaRecebimento(f.db, 1, 9, 0);
    ASSERT_EQ(m.linhas.size(), 2);
    EXPECT_EQ(m.linhas.value(0, u"CLIENTE"_s).toString(), u"7 - BOM"_s);
    EXPECT_EQ(m.linhas.value(0, u"COD_PAGTO_DESC"_s).toString(), u"30 DIAS"_s);
    EXPECT_EQ(m.linhas.value(0, u"HAB_FINANCEIRO"_s).toString(), u"S"_s);
    EXPECT_EQ(db::toDate(m.linhas.value(0, u"DT_VECTO"_s)), QDate(2027, 1, 29));
    EXPECT_EQ(m.linhas.value(1, u"NF"_s).toInt(), 900);
    EXPECT_EQ(m.linhas.value(1, u"COD_PED"_s).toInt(), 52);
    EXPECT_EQ(m.linhas.value(1, u"CLIENTE"_s).toString(), u"7 - BOM"_s);
    ASSERT_EQ(m.condicoes.size(), 2);
    EXPECT_EQ(m.condicoes.value(0, u"CONDICAO"_s).toString(), u"30 DIAS"_s);
    EXPECT_DOUBLE_EQ(m.condicoes.value(0, u"VR_TOTAL"_s).toDouble(), 100);
    EXPECT_DOUBLE_EQ(m.condicoes.value(1, u"VR_TOTAL"_s).toDouble(), 50);
    EXPECT_TRUE(m.formas.isEmpty());
    EXPECT_TRUE(m.ocorrencias.isEmpty());

    f.db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES"
              " (1, 1, 'DINHEIRO', 'N')"_s);
    QList<RecebimentoParcela> rows{linha(50, u"PD"_s, u"0"_s, 100)};
    Calc_Vlr_Pago_Roma_Lote(rows, {pagamento(100)});
    GravaRecebimentoLoteRomaneio(f.db, 1, 9, rows, {pagamento(100)}, 1, QString(), u"ANA"_s);
    m = ConsultaMapaRecebimento(f.db, 1, 9, 1);
    EXPECT_EQ(m.linhas.value(0, u"CLIENTE"_s).toString(), u"7 - MERCADO BOM LTDA"_s);
    ASSERT_EQ(m.formas.size(), 1);
    EXPECT_EQ(m.formas.value(0, u"DESCRICAO"_s).toString(), u"DINHEIRO"_s);
    EXPECT_DOUBLE_EQ(m.formas.value(0, u"TOTAL"_s).toDouble(), 100);
    ASSERT_EQ(m.ocorrencias.size(), 1);
    EXPECT_EQ(m.ocorrencias.value(0, u"DESCRICAO"_s).toString(), u"ENTREGUE"_s);
    EXPECT_EQ(m.ocorrencias.value(0, u"QTD_TITULO"_s).toInt(), 1);
}

} // namespace
