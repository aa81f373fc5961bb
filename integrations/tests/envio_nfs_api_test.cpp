/*
 * Tests the sending of invoices of web orders to a partner through a relay, played here by a local
 * HTTP server that answers with scripted statuses. The fixture stores invoices, addresses and the
 * relay's authorisation; a pass lists the pending invoices, posts them in turn and records a state
 * for each order. The tests then compare the returned summary, the recorded states and the
 * requests the server received. They cover refusals, renewed authorisation, claims held by another
 * workstation, an unreachable relay, the stored request fields and how the searches read their
 * tables.
 */
#include "integrations/envio_nfs_api.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/fake_http_server.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QJsonArray>
#include <QLocale>
#include <QMutex>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Company 1 has three invoices of web orders of the partner (orders 501 and 502 in branch 1,
// 503 in branch 3) and one of another origin (504). The relay is a fake on 127.0.0.1.
struct Envio {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    registerIntegrationsSchema}};
    // Depends on t being constructed first, so the order of these members matters.
    db::Database &db = t.db();
    tarvo::testing::FakeHttpServer relay;

    Envio()
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 9, 'MERCADO"
                " BOM')"_s);
        // Orders 501 to 503 carry origin 2, the one the parameters below are stored for. Order 504
        // has origin 7 and must never be listed.
        nota(1, 11, 501, 2);
        nota(1, 12, 502, 2);
        nota(3, 13, 503, 2);
        nota(1, 14, 504, 7);
        // Only invoice 11 has items, and the request test reads them back. The freight of 1.5 on
        // the second item checks that decimals survive.
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_UNIT, VR_TOTAL, VR_FRETE) VALUES (1, 1, 11, 1, 'P-1', 2, 617.25, 1234.5, 0),"
                " (1, 1, 11, 2, 'P-2', 1, 10, 10, 1.5)"_s);
        // URL_PADRAO leads to the fake server, which receives the requests. The partner's
        // addresses are only data passed along, so nothing is sent to them.
        for (const auto &[nome, valor] :
             {std::pair{"URL_PADRAO", relay.baseAddress() + u"relay/"_s},
              {"URL_ENVIO_PEDIDO", u"https://parceiro.example/pedidos"_s},
              {"URL_AUTH", u"https://parceiro.example/auth"_s}})
            db.exec(u"INSERT INTO PARAM_INTEGRADORES (COD_EMP, COD_DIV, COD_ORIGEM, NOME_PARAM,"
                    " VALOR_PARAM) VALUES (1, 0, 2, ?, ?)"_s,
                    {QString::fromLatin1(nome), valor});
        // User 5 is the administrator who keeps the relay's authorisation.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 99, 1, 'Administrador do sistema', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 99, 1, 'S', 'S', 'S')"_s);
        // The context is set through static calls and so is shared by all fixtures: the one
        // constructed last decides which database and user are current.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        db::TRyApplicationContext::SetUserData(user);
        GravaAutorizacaoApi(db, 1, u"loja"_s, u"s3nha-relay"_s);
    }
    // Runs before the members are destroyed, so the context lets go of the connection while it
    // still exists.
    ~Envio() { db::TRyApplicationContext::ResetForTesting(); }

    // Adds an invoice, its link to the order and the order's link to the web order. The numbers
    // are derived: entry 11 with order 501 gives invoice 1011 and web order 9501. The weights are
    // stored as text with a decimal comma, which the request has to convert.
    void nota(int div, int lanc, int ped, int origem)
    {
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, DT_EMISSAO,"
                " VR_NF, VR_PRODUTOS, VR_FRETE, PESO_BRUTO, PESO_LIQ, SERIE, NFE_CHAVEACESSO)"
                " VALUES (1, ?, ?, ?, 9, ?, 1234.5, 1200, 34.5, '12,5', '11,25', '1', ?)"_s,
                {div, lanc, lanc + 1000, QDateTime(QDate(2026, 12, 10), QTime(9, 0)),
                 u"3526%1"_s.arg(lanc)});
        db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, ?, ?, ?)"_s,
                {div, lanc, ped});
        db.exec(u"INSERT INTO PV_PEDIDO_VINC_WEBP (COD_EMP, COD_PED, COD_PEDWEB, ORIGEM_PEDIDO)"
                " VALUES (1, ?, ?, ?)"_s,
                {ped, ped + 9000, origem});
    }

    // Searches company 1 with no other filter. Type 0 gives the invoices still to be sent, 1 those
    // sent and 2 those that failed.
    QList<NfEnvioApi> lista(int tipo = 0)
    {
        PRC_ENVIA_NFS_API_Args a;
        a.PCOD_EMP = 1;
        a.PTIPO_PESQUISA = tipo;
        const db::RowSet r = PRC_ENVIA_NFS_API(db, a);
        QList<NfEnvioApi> nfs;
        for (qsizetype i = 0; i < r.size(); ++i)
            nfs << NfEnvioApi::daLinha(r, i);
        return nfs;
    }
    // The state is kept per company, branch and order, so asking with the wrong branch does not
    // find the row.
    int estado(int div, int ped)
    {
        return db.scalar(u"SELECT TRANSMITE_PED FROM NF_ENVIO_API WHERE COD_EMP = 1 AND"
                         " COD_DIV = ? AND COD_PED = ?"_s,
                         {div, ped})
            .toInt();
    }
    // Runs one pass over the invoices pending at this moment. The statuses are used up one per
    // request, in order, and a request for authorisation takes one too, so a script with a 401
    // needs more entries than there are invoices.
    ResumoEnvioApi envia(QList<int> statuses)
    {
        relay.scriptStatuses(statuses);
        RelayEcommerceHttp http;
        jobs::JobControl control;
        return EnviaNfsApi(db, http, 1, lista(), control);
    }
    // The relay's request targets' ids, with the body's place ("DUZOR" or the authorisation).
    QStringList pedidos() const
    {
        QStringList r;
        // Bodies and targets are matched by position, one of each per request. The body tells an
        // authorisation apart; for the others the last part of the path is the order's number.
        const QList<QByteArray> bodies = relay.requestBodies();
        const QStringList targets = relay.targets();
        for (qsizetype i = 0; i < targets.size(); ++i)
            r << (bodies[i].contains("AUTORIZACAO") ? u"auth"_s : targets[i].section(u'/', -1));
        return r;
    }
};

} // namespace

TEST(EnvioNfsApi, SearchListsOnlyThePartnersInvoicesInTheChosenState)
{
    Envio f;
    ASSERT_EQ(f.lista().size(), 3);
    EXPECT_EQ(f.lista()[0].codPed, 501);
    // One order is marked sent and one failed, leaving 503 as the only one pending. Each type must
    // then return exactly one invoice.
    PRC_ATUALIZA_NFS_API(f.db, 1, 1, 501, 1);
    PRC_ATUALIZA_NFS_API(f.db, 1, 1, 502, 2);
    EXPECT_EQ(f.lista(0).size(), 1);
    ASSERT_EQ(f.lista(1).size(), 1);
    EXPECT_EQ(f.lista(1)[0].codPed, 501);
    ASSERT_EQ(f.lista(2).size(), 1);
    EXPECT_EQ(f.lista(2)[0].codPed, 502);
}

TEST(EnvioNfsApi, StatusesRecordTheInvoicesOwnBranchAndA404ChangesNothing)
{
    Envio f;
    // The answers go to 501, 502 and 503 in turn: 200 records state 1, while 400 and 500 both
    // record state 2.
    const ResumoEnvioApi r = f.envia({200, 400, 500});
    EXPECT_FALSE(r.interrompido);
    EXPECT_EQ(f.estado(1, 501), 1);
    EXPECT_EQ(f.estado(1, 502), 2);
    // The third invoice's own branch, not the filter's.
    EXPECT_EQ(f.estado(3, 503), 2);
    EXPECT_EQ(r.enviadas, 1);
    EXPECT_EQ(r.comFalha, 2);

    // The new fixture takes over the shared context, so the first one is not used from here on.
    Envio g;
    const ResumoEnvioApi r404 = g.envia({404, 404, 404});
    // A 404 is counted apart, neither as sent nor as failed, and the invoices stay pending for a
    // later pass.
    EXPECT_EQ(r404.semResposta, 3);
    EXPECT_EQ(g.db.scalar(u"SELECT COUNT(*) FROM NF_ENVIO_API WHERE TRANSMITE_PED <> 0"_s).toInt(),
              0);
    EXPECT_EQ(g.lista().size(), 3);
    // The partner's agent on every post.
    for (const QByteArray &agent : g.relay.userAgents())
        EXPECT_EQ(agent, "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0");
}

TEST(EnvioNfsApi, RequestHoldsTypedFieldsAndItemsInC_Notation)
{
    // This locale writes a decimal comma. With it as the default, any number formatted through the
    // locale would show up as "1234,5" in the checks below.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Envio f;
    f.envia({200, 200, 200});
    // The lowest ID belongs to the first request of the pass, the one for order 501.
    const int id = f.db.scalar(u"SELECT MIN(ID) FROM WEB_API_EXTERNA_URL"_s).toInt();
    EXPECT_EQ(f.db.scalar(u"SELECT URL FROM WEB_API_EXTERNA_URL WHERE ID = ?"_s, {id}).toString(),
              u"https://parceiro.example/pedidos/501"_s);
    const QJsonObject corpo = CorpoRequisicaoApi(f.db, 1, 2, id);
    EXPECT_EQ(corpo.value(u"COD_PED"_s).toDouble(), 501);
    EXPECT_EQ(corpo.value(u"NF"_s).toString(), u"1011"_s);
    EXPECT_EQ(corpo.value(u"DATA_FATURAMENTO"_s).toString(), u"2026-12-10"_s);
    EXPECT_EQ(corpo.value(u"VLR_NF"_s).toDouble(), 1234.5);
    // Stored as the text '11,25' and sent as a real number.
    EXPECT_EQ(corpo.value(u"PESO_LIQ"_s).toDouble(), 11.25);
    const QJsonArray itens = corpo.value(u"ITENS"_s).toArray();
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].toObject().value(u"COD_PROD"_s).toString(), u"P-1"_s);
    // JSON keys are case-sensitive, so the lower-case "v" is part of what is checked.
    EXPECT_EQ(itens[0].toObject().value(u"vR_TOTAL"_s).toDouble(), 1234.5);
    EXPECT_EQ(itens[1].toObject().value(u"vR_FRETE"_s).toDouble(), 1.5);
    EXPECT_EQ(f.db.scalar(u"SELECT VALOR FROM WEB_API_EXTERNA_CAMPO WHERE ID = ? AND"
                          " CAMPO = 'VLR_NF'"_s,
                          {id})
                  .toString(),
              u"1234.5"_s);
    // Two items with a highest sublevel of 1 means that they are numbered from 0.
    EXPECT_EQ(f.db.scalar(u"SELECT MAX(SUBNIVEL) FROM WEB_API_EXTERNA_CAMPO WHERE ID = ? AND"
                          " NOME_NIVEL = 'ITENS'"_s,
                          {id})
                  .toInt(),
              1);
    // A decimal comma becomes a point and a trailing zero after it is dropped, but the zeros of a
    // whole number such as 1200 stay.
    EXPECT_EQ(NumeroApi(u"1234,5"_s), u"1234.5"_s);
    EXPECT_EQ(NumeroApi(QVariant(u"1234.50"_s)), u"1234.5"_s);
    EXPECT_EQ(NumeroApi(QVariant(1200)), u"1200"_s);
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

TEST(EnvioNfsApi, AuthorisationResumesAtThatInvoiceAndLeavesNoPassword)
{
    Envio f;
    // 501 sent, 502 asks for authorisation, the authorisation passes, 502 and 503 sent.
    const ResumoEnvioApi r = f.envia({200, 401, 200, 200, 200});
    EXPECT_FALSE(r.interrompido);
    EXPECT_EQ(r.enviadas, 3);
    const QStringList p = f.pedidos();
    // Five requests for three invoices: 501, 502 refused, the authorisation, 502 again and 503.
    ASSERT_EQ(p.size(), 5);
    EXPECT_EQ(p[2], u"auth"_s);
    // 501 was not posted again.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM WEB_API_EXTERNA_URL WHERE URL LIKE '%/501'"_s)
                  .toInt(),
              1);
    EXPECT_EQ(f.estado(1, 502), 1);
    // The credentials are looked for by field name here and by value in the next check, so a copy
    // kept under another name would be found too.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM WEB_API_EXTERNA_CAMPO WHERE CAMPO IN"
                          " ('username', 'password')"_s)
                  .toInt(),
              0);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM WEB_API_EXTERNA_CAMPO WHERE VALOR LIKE"
                          " '%s3nha%'"_s)
                  .toInt(),
              0);
    EXPECT_FALSE(f.db.scalar(u"SELECT SENHA FROM WEB_API_EXTERNA_AUTH"_s)
                     .toString()
                     .contains(u"s3nha"_s));
}

TEST(EnvioNfsApi, ASecond401StopsThePassWithASummary)
{
    Envio f;
    // Order 501 is refused, the authorisation passes and 501 is refused again. The pass ends there
    // after three requests, without trying 502 or 503.
    const ResumoEnvioApi r = f.envia({401, 200, 401});
    EXPECT_TRUE(r.interrompido);
    EXPECT_NE(r.texto().indexOf(u"nova autorização no pedido 501"_s), -1);
    EXPECT_EQ(f.relay.requests(), 3);
    EXPECT_EQ(f.lista().size(), 3); // nothing recorded, no claim left
}

TEST(EnvioNfsApi, AFreshClaimIsLeftAloneAndAStaleOneTakenAgain)
{
    Envio f;
    // Claims are dated from the database's clock, so that workstations whose own clocks differ
    // agree on a claim's age.
    const QDateTime agora = f.db.serverDateTime();
    f.db.exec(u"INSERT INTO NF_ENVIO_API (COD_EMP, COD_DIV, COD_PED, TRANSMITE_PED, DT_ENVIO)"
              " VALUES (1, 1, 501, 3, ?), (1, 1, 502, 3, ?)"_s,
              {agora.addSecs(-2 * 3600), agora.addSecs(-60)});
    const ResumoEnvioApi r = f.envia({200, 200, 200});
    // State 3 is a claim. The two-hour-old one on 501 is taken over and sent, as is the unclaimed
    // 503; the one made a minute ago on 502 is skipped and counted in jaEmEnvio.
    EXPECT_EQ(r.enviadas, 2);
    EXPECT_EQ(r.jaEmEnvio, 1);
    EXPECT_EQ(f.estado(1, 501), 1);
    EXPECT_EQ(f.estado(1, 502), 3);
}

TEST(EnvioNfsApi, UnreachableRelayStopsAtThatInvoice)
{
    Envio f;
    // Port 1 of the local machine normally has no listener, so the connection fails at once and no
    // status comes back.
    f.db.exec(u"UPDATE PARAM_INTEGRADORES SET VALOR_PARAM = 'http://127.0.0.1:1/' WHERE"
              " NOME_PARAM = 'URL_PADRAO'"_s);
    const ResumoEnvioApi r = f.envia({});
    EXPECT_TRUE(r.interrompido);
    EXPECT_NE(r.motivo.indexOf(u"pedido 501"_s), -1);
    EXPECT_EQ(f.lista().size(), 3);
}

TEST(EnvioNfsApi, TwoWorkstationsPostEachInvoiceOnce)
{
    Envio f;
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections race only on PostgreSQL";
    // Read once and given to both workstations, so each of them tries all three invoices and only
    // the claims can prevent a double post.
    const QList<NfEnvioApi> nfs = f.lista();
    tarvo::testing::onTwoWorkstations(f.t, u"envio nfs"_s, [&](int, db::Database &db) {
        // Each workstation has its own HTTP client and job control besides its own connection; the
        // invoice list and the fake relay are what they share.
        RelayEcommerceHttp http;
        jobs::JobControl control;
        EnviaNfsApi(db, http, 1, nfs, control);
    });
    // Three requests in total rather than six, and the next check shows that all three were
    // recorded as sent.
    EXPECT_EQ(f.relay.requests(), 3);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM NF_ENVIO_API WHERE TRANSMITE_PED = 1"_s).toInt(),
              3);
}

TEST(EnvioNfsApi, SearchAndItemsReadTheInvoicesByTheirKeys)
{
    Envio f;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    PRC_ENVIA_NFS_API_Args a;
    a.PCOD_EMP = 1;
    a.PCOD_DIV = 1;
    a.PDTINICIO = QDate(2026, 12, 1);
    a.PDTFIM = QDate(2026, 12, 31);
    a.PCLIENTE = 9;
    PRC_ENVIA_NFS_API(f.db, a);
    // The search is repeated for sent invoices because the chosen state may lead to a different
    // statement, and each one's plan is to be examined.
    a.PTIPO_PESQUISA = 1;
    PRC_ENVIA_NFS_API(f.db, a);
    PRC_ENVIA_NFS_ITEM_API(f.db, 1, 1, 11);
    // Detached before the plans are examined, so that the examination's own statements are not
    // recorded, and before the local recorder goes out of scope.
    f.db.setStatementRecorder(nullptr);
    // Each full read of a big table is reported as its own failure with the plan line that shows
    // it. No entries means that the test passes.
    for (const auto &s : tarvo::testing::ScansOfBigTables(f.db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole: "
                      << s.planLine.toStdString();
}
