// The WMS Via Express returns against the warehouse's schema: which returns are listed, what
// the release logs and changes in the order, the per-document commit of the system's changes
// with the warehouse's mark, and two workstations releasing the same return.

#include "logistics/regras/retorno_wms_via_express.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "logistics/tests/integraitec_fixture.h"
#include "sales/pedidos_complementares.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <latch>
#include <optional>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// A log row the releases wrote: "NFENT" (incoming) or "SAIDAS" (outgoing) and its columns.
struct LogGravado {
    QString lado;
    QVariantMap campos;
};

class RetornoWMS : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &erp = t.db();
    tarvo::logistics::testing::BancoWMSTeste parceiro;
    db::Database &wms = parceiro.db();
    tarvo::testing::ScriptedMessages boxes;

    RetornoWMS()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        erp.exec(u"INSERT INTO VD_PARAMETRO (HAB_GER_AUTO_PED_COMPL) VALUES ('S')"_s);
        for (const int p : {10, 20, 30}) {
            erp.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO)"
                     " VALUES (1, ?, ?, 'PRODUTO')"_s,
                     {p, u"PN-%1"_s.arg(p)});
            wms.exec(u"INSERT INTO integraitec.produtos (partnumber, descricao) VALUES (?, ?)"_s,
                     {u"PN-%1"_s.arg(p), u"PRODUTO %1"_s.arg(p)});
        }
    }
    ~RetornoWMS() override { db::TRyApplicationContext::ResetForTesting(); }

    // The logs written, incoming before outgoing, each side by id.
    QList<LogGravado> logs()
    {
        QList<LogGravado> out;
        for (const auto &[lado, tabela] : {std::pair{u"NFENT"_s, u"LG_PARCEIROS_WMS_ENTRADA"_s},
                                           std::pair{u"SAIDAS"_s, u"LG_PARCEIROS_WMS_SAIDA"_s}}) {
            QSqlQuery q = erp.exec(u"SELECT COD_EMP, ID_INTEGRACAO, USUARIO, TAB_RELACAO,"
                                   " ID_RELACAO, INTEGRADO, COD_RETORNO_WMS, RETORNO_WMS FROM "_s +
                                   tabela + u" ORDER BY ID_INTEGRACAO"_s);
            const QSqlRecord colunas = q.record();
            while (q.next()) {
                QVariantMap campos;
                for (int c = 0; c < colunas.count(); ++c)
                    campos.insert(colunas.fieldName(c).toUpper(), q.value(c));
                out << LogGravado{lado, campos};
            }
        }
        return out;
    }

    ContextoRetornoWMS contexto(db::Database &e, db::Database &w)
    {
        return {e, w, 1, u"ANA SOUZA"_s, {}};
    }

    void pedido(int numero, const QList<std::pair<int, double>> &itens)
    {
        erp.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO,"
                 " STATUS_PED, TIPO_MOVTO, VR_PEDIDO) VALUES (1, ?, 1, 7, 'A', 'D', 1, 0)"_s,
                 {numero});
        int n = 0;
        for (const auto &[produto, qtd] : itens)
            erp.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                     " CANCELADO, CORTE, VR_UNIT, DESCONTO, VR_TOTAL)"
                     " VALUES (1, ?, ?, ?, 'UN', ?, 'N', 'N', 10, 0, ?)"_s,
                     {numero, ++n, QString::number(produto), qtd, 10 * qtd});
    }

    // The sent order and its return, with (partnumber, ordered, shipped) items.
    void saida(qint64 id, const QString &numnota, int status, int tipo,
               const QList<std::tuple<QString, double, double>> &itens, bool enviada = true)
    {
        if (enviada)
            wms.exec(u"INSERT INTO integraitec.saidadocsrec (id, numnota, livre01) VALUES (?, ?,"
                     " 'ENVIO')"_s,
                     {id + 1000, QString::number(numnota.toInt())});
        wms.exec(u"INSERT INTO integraitec.saidadocsret (id, numnota, cnpjdestinatario, serie,"
                 " dt_emissao, valortot, sis_status, tipo_ocorr) VALUES (?, ?,"
                 " '12.345.678/0001-95', 1, ?, 150.5, ?, ?)"_s,
                 {id, numnota, QDate(2026, 12, 18), status, tipo});
        qint64 item = id * 100;
        for (const auto &[produto, qtde, processada] : itens)
            wms.exec(u"INSERT INTO integraitec.saidadocsretitens (id, fk_saidadocsret, produto,"
                     " qtde, qtde_processada, resultado, valorunitario)"
                     " VALUES (?, ?, ?, ?, ?, 'SEPARADO', 10)"_s,
                     {++item, id, produto, qtde, processada});
    }

    // The sent invoice (bare CNPJs) and its return with the CNPJs as given.
    void entrada(qint64 id, const QString &numnota, int status, int tipo, const QString &cnpj,
                 const QString &serie = u"1"_s)
    {
        wms.exec(u"INSERT INTO integraitec.entradadocsrec (id, numnota, cnpjcliente, cnpjfilial,"
                 " cnpjfornecedor, divisao_nfe, serie, livre01, livre04)"
                 " VALUES (?, ?, '11222333000181', '11222333000262', '44555666000177', '1',"
                 " '1', 'LIVRE', 2.5)"_s,
                 {id + 1000, QString::number(numnota.toInt())});
        wms.exec(u"INSERT INTO integraitec.entradadocsret (id, numnota, cnpjcliente, cnpjfilial,"
                 " cnpjfornecedor, divisao_nfe, serie, cfop, dt_emissao, dt_entrada, valortotal,"
                 " sis_status, tipo_ocorr) VALUES (?, ?, ?, '11222333000262', ?, '1', ?, '1102',"
                 " ?, ?, 99.9, ?, ?)"_s,
                 {id, numnota, cnpj, u"44.555.666/0001-77"_s, serie, QDate(2026, 12, 10),
                  QDate(2026, 12, 12), status, tipo});
        wms.exec(u"INSERT INTO integraitec.entradadocsretitens (id, fk_entradadocsret, produto,"
                 " qtdeorigem, qtde, tipo, valorunitario) VALUES (?, ?, 'PN-10', 4, 3.5,"
                 " 'AVARIA', 12.34)"_s,
                 {id * 100 + 1, id});
    }

    QStringList itensDoPedido(int numero)
    {
        QStringList out;
        QSqlQuery q = erp.exec(u"SELECT COD_PROD, QTD, COALESCE(CORTE, 'N'), "
                               "COALESCE(MOTIVO_DIVERGENCIA, '') FROM PV_PED_ITEM "
                               "WHERE COD_EMP = 1 AND COD_PED = ? ORDER BY ITEM"_s,
                               {numero});
        while (q.next())
            out << u"%1 %2 %3 %4"_s.arg(q.value(0).toString())
                       .arg(q.value(1).toDouble())
                       .arg(q.value(2).toString(), q.value(3).toString());
        return out;
    }

    int complementares(int origem)
    {
        return erp
            .scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED_ORIGEM = ? "
                    "AND SP_PED_CPLT = 'S'"_s,
                    {origem})
            .toInt();
    }

    RetornosWMS saidas(db::Database &w)
    {
        RetornosWMS lista;
        EXPECT_EQ(CarregaRetornoSaidas(w, lista), QString());
        return lista;
    }
    RetornosWMS entradas()
    {
        RetornosWMS lista;
        EXPECT_EQ(CarregaRetornoEntradas(wms, lista), QString());
        return lista;
    }
};

QStringList numeros(const RetornosWMS &lista)
{
    QStringList out;
    for (qsizetype r = 0; r < lista.mestres.size(); ++r)
        out << lista.mestres.value(r, u"NUMNOTA"_s).toString();
    return out;
}

} // namespace

TEST(RetornoWMSOcorrencia, EachTypeHasItsText)
{
    const QList<std::pair<QVariant, QString>> casos{{0, u"OK"_s},
                                                    {1, u"CNPJ_OU_CPF_INVALIDO"_s},
                                                    {2, u"DOCUMENTO_ALTERADO"_s},
                                                    {3, u"ESTADO_INVALIDO"_s},
                                                    {4, u"CIDADE_INVALIDA"_s},
                                                    {5, u"ENDERECO_INVALIDO"_s},
                                                    {6, u"STATUS_DA_ENTIDADE_INVALIDO"_s},
                                                    {7, u"TIPO_PESSOA_INVALIDO"_s},
                                                    {8, u"PARTNUMBER_INVALIDO"_s},
                                                    {9, QString()},
                                                    {-1, QString()},
                                                    {QVariant(), QString()}};
    for (const auto &[tipo, texto] : casos)
        EXPECT_EQ(TextoOcorrenciaWMS(tipo), texto) << tipo.toString().toStdString();
}

// Punctuated CNPJs and a zero-padded number still find the sent invoice; a return marked 2 and
// one of another series are not listed; the items come with the product's description.
TEST_F(RetornoWMS, IncomingReturnsMatchTheirSentInvoice)
{
    entrada(1, u"000123"_s, 0, 0, u"11.222.333/0001-81"_s);
    entrada(2, u"124"_s, 2, 0, u"11222333000181"_s);
    entrada(3, u"125"_s, 0, 0, u"11222333000181"_s, u"2"_s);
    const RetornosWMS lista = entradas();
    ASSERT_EQ(lista.mestres.size(), 1);
    EXPECT_EQ(lista.mestres.value(0, u"ID_RETORNO"_s).toLongLong(), 1);
    EXPECT_EQ(lista.mestres.value(0, u"ID_INTEGRACAO"_s).toLongLong(), 1001);
    EXPECT_EQ(lista.mestres.value(0, u"OCORRENCIA"_s).toString(), u"OK"_s);
    EXPECT_EQ(lista.mestres.value(0, u"LIVRE01_ENVIO"_s).toString(), u"LIVRE"_s);
    EXPECT_EQ(db::toDate(lista.mestres.value(0, u"DT_ENTRADA"_s)), QDate(2026, 12, 12));
    ASSERT_EQ(lista.itens.size(), 1);
    const ItemRetornoWMS &item = lista.itens.first();
    EXPECT_EQ(item.ID_MESTRE, 1);
    EXPECT_EQ(item.COD_PROD, u"PN-10"_s);
    EXPECT_EQ(item.DESCRICAO, u"PRODUTO 10"_s);
    EXPECT_DOUBLE_EQ(item.QTD_ORIGINAL, 4);
    EXPECT_DOUBLE_EQ(item.QTD_PROCESSADA, 3.5);
    EXPECT_DOUBLE_EQ(item.VR_UNIT, 12.34);
    EXPECT_EQ(item.RETORNO, u"AVARIA"_s);
}

// An order the system never sent is not listed, nor are its items; a marked return neither.
TEST_F(RetornoWMS, OutgoingReturnsNeedTheirSentOrder)
{
    saida(1, u"500"_s, 0, 0, {{u"PN-10"_s, 5, 3}});
    saida(2, u"501"_s, 0, 0, {{u"PN-10"_s, 5, 5}}, false);
    saida(3, u"502"_s, 2, 0, {{u"PN-20"_s, 1, 1}});
    const RetornosWMS lista = saidas(wms);
    EXPECT_EQ(numeros(lista), QStringList{u"500"_s});
    ASSERT_EQ(lista.itens.size(), 1);
    EXPECT_EQ(lista.itens.first().ID_MESTRE, 1);
    EXPECT_DOUBLE_EQ(lista.itens.first().QTD_ORIGINAL, 5);
    EXPECT_DOUBLE_EQ(lista.itens.first().QTD_PROCESSADA, 3);
    EXPECT_EQ(lista.itens.first().RETORNO, u"SEPARADO"_s);
}

// A failing query leaves the list as it was and names the list that failed.
TEST_F(RetornoWMS, AFailingSearchKeepsTheListAndSaysWhich)
{
    saida(1, u"500"_s, 0, 0, {{u"PN-10"_s, 5, 3}});
    RetornosWMS lista = saidas(wms);
    wms.exec(u"DROP TABLE integraitec.produtos"_s);
    const QString itens = CarregaRetornoSaidas(wms, lista);
    EXPECT_TRUE(itens.startsWith(u"Erro ao pesquisar informações aos registros (ITENS) das Saídas"
                                 " carregadas no WMS. Msg. Original: "_s))
        << itens.toStdString();
    EXPECT_EQ(lista.mestres.size(), 1);
    EXPECT_EQ(lista.itens.size(), 1);
    wms.exec(u"DROP TABLE integraitec.entradadocsrec"_s);
    RetornosWMS vazia;
    EXPECT_TRUE(CarregaRetornoEntradas(wms, vazia)
                    .startsWith(u"Erro ao pesquisar informações aos registros (MESTRE) das "
                                "Entradas carregadas no WMS. Msg. Original: "_s));
}

// Status 0 logs 'S', any other 'N', both with the occurrence text; each return is marked and
// never listed or applied again.
TEST_F(RetornoWMS, IncomingReleaseLogsTheResultAndMarksTheReturn)
{
    entrada(1, u"123"_s, 0, 0, u"11.222.333/0001-81"_s);
    entrada(2, u"124"_s, 1, 8, u"11222333000181"_s);
    const RetornosWMS lista = entradas();
    ASSERT_EQ(lista.mestres.size(), 2);
    ContextoRetornoWMS ctx = contexto(erp, wms);
    QList<std::pair<int, int>> progresso;
    ctx.progresso = [&](int feitos, int total) { progresso << std::pair{feitos, total}; };
    const ResultadoRetornoWMS r = ProcessaRetornoEntradas(ctx, lista);
    EXPECT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.aplicados, 2);
    EXPECT_EQ(progresso, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));
    ASSERT_EQ(logs().size(), 2);
    const QVariantMap ok = logs().value(0).campos;
    EXPECT_EQ(logs().value(0).lado, u"NFENT"_s);
    EXPECT_EQ(ok.value(u"COD_EMP"_s).toInt(), 1);
    EXPECT_EQ(ok.value(u"ID_INTEGRACAO"_s).toLongLong(), 1001);
    EXPECT_TRUE(ok.value(u"USUARIO"_s).toString().isEmpty());
    EXPECT_TRUE(ok.value(u"TAB_RELACAO"_s).toString().isEmpty());
    EXPECT_TRUE(ok.value(u"ID_RELACAO"_s).isNull());
    EXPECT_EQ(ok.value(u"INTEGRADO"_s).toString(), u"S"_s);
    EXPECT_EQ(ok.value(u"COD_RETORNO_WMS"_s).toInt(), 0);
    EXPECT_EQ(ok.value(u"RETORNO_WMS"_s).toString(), u"OK"_s);
    const QVariantMap erro = logs().value(1).campos;
    EXPECT_EQ(erro.value(u"ID_INTEGRACAO"_s).toLongLong(), 1002);
    EXPECT_EQ(erro.value(u"INTEGRADO"_s).toString(), u"N"_s);
    EXPECT_EQ(erro.value(u"COD_RETORNO_WMS"_s).toInt(), 8);
    EXPECT_EQ(erro.value(u"RETORNO_WMS"_s).toString(), u"PARTNUMBER_INVALIDO"_s);
    EXPECT_EQ(parceiro.status(u"entradadocsret"_s, 1), 2);
    EXPECT_EQ(parceiro.status(u"entradadocsret"_s, 2), 2);
    EXPECT_TRUE(entradas().mestres.isEmpty());

    // The same list released again finds both marked.
    const ResultadoRetornoWMS outra = ProcessaRetornoEntradas(ctx, lista);
    EXPECT_TRUE(outra.ok);
    EXPECT_EQ(outra.aplicados, 0);
    EXPECT_EQ(outra.jaAplicados, 2);
    EXPECT_EQ(logs().size(), 2);
    EXPECT_TRUE(boxes.empty());
}

// The release as a job: a step per document; a cancel after the first leaves it released and
// the second listed, and the next run releases the second.
TEST_F(RetornoWMS, TheReleaseJobStopsBetweenDocumentsOnACancel)
{
    struct Cancela final : jobs::JobObserver {
        void jobChanged(jobs::JobControl &c) override
        {
            if (c.position() == 1)
                c.requestCancel();
        }
    };
    entrada(1, u"123"_s, 0, 0, u"11.222.333/0001-81"_s);
    entrada(2, u"124"_s, 1, 8, u"11222333000181"_s);
    const RetornosWMS lista = entradas();
    ContextoRetornoWMS ctx = contexto(erp, wms);
    ResultadoRetornoWMS r;
    int processados = 0;
    Cancela cancela;
    EXPECT_TRUE(
        jobs::runJobHere(JobRetornoWMS(ctx, lista, true, r, processados), &cancela).cancelado());
    EXPECT_EQ(processados, 1);
    EXPECT_EQ(logs().size(), 1);
    EXPECT_EQ(parceiro.status(u"entradadocsret"_s, 1), 2);
    EXPECT_FALSE(erp.inTransaction());
    EXPECT_FALSE(wms.inTransaction());
    ASSERT_EQ(entradas().mestres.size(), 1);

    ASSERT_TRUE(jobs::runJob(JobRetornoWMS(ctx, entradas(), true, r, processados)).concluido());
    EXPECT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.aplicados, 1);
    EXPECT_EQ(processados, 1);
    EXPECT_TRUE(entradas().mestres.isEmpty());
}

// A failing log stops the run: the documents before stay marked, the failing one and the rest
// stay listed.
TEST_F(RetornoWMS, AFailingIncomingLogStopsTheRun)
{
    entrada(1, u"123"_s, 0, 0, u"11222333000181"_s);
    entrada(2, u"124"_s, 0, 0, u"11222333000181"_s);
    entrada(3, u"125"_s, 0, 0, u"11222333000181"_s);
    ContextoRetornoWMS ctx = contexto(erp, wms);
    // The log refuses its writes once the first document is released.
    std::optional<tarvo::testing::FalhaAoGravar> falha;
    ctx.progresso = [&](int feitos, int) {
        if (feitos == 1)
            falha.emplace(erp, u"LG_PARCEIROS_WMS_ENTRADA"_s, u"log recusado"_s);
    };
    const ResultadoRetornoWMS r = ProcessaRetornoEntradas(ctx, entradas());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.startsWith(u"ERRO ao atualizar informações das Entradas no LOG para o WMS.\r"
                                  "Msg. Original: "_s))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(u"log recusado"_s)) << r.erro.toStdString();
    EXPECT_EQ(r.aplicados, 1);
    EXPECT_EQ(parceiro.status(u"entradadocsret"_s, 1), 2);
    EXPECT_EQ(parceiro.status(u"entradadocsret"_s, 2), 0);
    EXPECT_EQ(parceiro.status(u"entradadocsret"_s, 3), 0);
    EXPECT_EQ(entradas().mestres.size(), 2);
}

// The order takes the shipped quantities (an item shipped whole too), its header is computed
// again, the complementary order holds what was not shipped, the log carries the user.
TEST_F(RetornoWMS, OutgoingReleaseCutsTheOrderAndOrdersTheRest)
{
    pedido(500, {{10, 5}, {20, 2}});
    saida(1, u"500"_s, 0, 0, {{u"PN-10"_s, 5, 3}, {u"PN-20"_s, 2, 2}});
    ContextoRetornoWMS ctx = contexto(erp, wms);
    const ResultadoRetornoWMS r = ProcessaRetornoSaidas(ctx, saidas(wms));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.aplicados, 1);
    EXPECT_EQ(itensDoPedido(500), (QStringList{u"10 3 S CANCELADO PELO WMS-VIAEXPRESS"_s,
                                               u"20 2 S CANCELADO PELO WMS-VIAEXPRESS"_s}));
    EXPECT_DOUBLE_EQ(
        erp.scalar(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 500"_s)
            .toDouble(),
        50);
    ASSERT_EQ(complementares(500), 1);
    const int novo =
        erp.scalar(u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED_ORIGEM = 500"_s)
            .toInt();
    EXPECT_EQ(itensDoPedido(novo), QStringList{u"10 2 N "_s});
    ASSERT_EQ(logs().size(), 1);
    EXPECT_EQ(logs().value(0).lado, u"SAIDAS"_s);
    EXPECT_EQ(logs().value(0).campos.value(u"USUARIO"_s).toString(), u"ANA SOUZA"_s);
    EXPECT_EQ(logs().value(0).campos.value(u"ID_INTEGRACAO"_s).toLongLong(), 1001);
    EXPECT_EQ(logs().value(0).campos.value(u"INTEGRADO"_s).toString(), u"S"_s);
    EXPECT_EQ(parceiro.status(u"saidadocsret"_s, 1), 2);
    EXPECT_TRUE(saidas(wms).mestres.isEmpty());
    EXPECT_TRUE(boxes.empty());
}

// Without the parameter 'S' the order is cut and no complementary order is made.
TEST_F(RetornoWMS, ComplementaryOrdersOnlyWithTheParameter)
{
    for (const QVariant &valor : {QVariant(u"N"_s), QVariant()}) {
        erp.exec(u"UPDATE VD_PARAMETRO SET HAB_GER_AUTO_PED_COMPL = ?"_s, {valor});
        const int numero = valor.isNull() ? 601 : 600;
        pedido(numero, {{10, 5}});
        saida(numero, QString::number(numero), 0, 0, {{u"PN-10"_s, 5, 1}});
        ContextoRetornoWMS ctx = contexto(erp, wms);
        const ResultadoRetornoWMS r = ProcessaRetornoSaidas(ctx, saidas(wms));
        EXPECT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_EQ(itensDoPedido(numero), QStringList{u"10 1 S CANCELADO PELO WMS-VIAEXPRESS"_s});
        EXPECT_EQ(complementares(numero), 0);
    }
}

// A failure on the second document rolls it back on both sides while the first stays applied
// and marked; released again, the first is not applied twice, and a first document whose mark
// was lost after its commit makes no second complementary order.
TEST_F(RetornoWMS, AFailureOnTheSecondDocumentKeepsTheFirst)
{
    pedido(500, {{10, 5}});
    pedido(501, {{20, 4}});
    saida(1, u"500"_s, 0, 0, {{u"PN-10"_s, 5, 3}});
    saida(2, u"501"_s, 0, 0, {{u"PN-20"_s, 4, 1}, {u"PN-30"_s, 2, 2}});
    const RetornosWMS lista = saidas(wms);
    ContextoRetornoWMS ctx = contexto(erp, wms);
    const ResultadoRetornoWMS r = ProcessaRetornoSaidas(ctx, lista);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.startsWith(u"ERRO ao atualizar ITENS do pedido nº 501!\rMsg.Original: "_s))
        << r.erro.toStdString();
    EXPECT_EQ(r.aplicados, 1);
    EXPECT_EQ(itensDoPedido(500), QStringList{u"10 3 S CANCELADO PELO WMS-VIAEXPRESS"_s});
    EXPECT_EQ(complementares(500), 1);
    EXPECT_EQ(parceiro.status(u"saidadocsret"_s, 1), 2);
    EXPECT_EQ(itensDoPedido(501), QStringList{u"20 4 N "_s});
    EXPECT_EQ(parceiro.status(u"saidadocsret"_s, 2), 0);
    EXPECT_EQ(logs().size(), 1);
    EXPECT_EQ(numeros(saidas(wms)), QStringList{u"501"_s});

    // The same list again: the first is found marked, the second fails as before.
    const ResultadoRetornoWMS denovo = ProcessaRetornoSaidas(ctx, lista);
    EXPECT_EQ(denovo.jaAplicados, 1);
    EXPECT_FALSE(denovo.ok);
    EXPECT_EQ(complementares(500), 1);

    // The first's mark lost, the second's order mended: both released, one order each.
    wms.exec(u"UPDATE integraitec.saidadocsret SET sis_status = 0 WHERE id = 1"_s);
    erp.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, CANCELADO,"
             " CORTE, VR_UNIT, DESCONTO, VR_TOTAL) VALUES (1, 501, 2, '30', 'UN', 2, 'N', 'N',"
             " 10, 0, 20)"_s);
    const ResultadoRetornoWMS fim = ProcessaRetornoSaidas(ctx, saidas(wms));
    EXPECT_TRUE(fim.ok) << fim.erro.toStdString();
    EXPECT_EQ(fim.aplicados, 2);
    EXPECT_EQ(complementares(500), 1);
    EXPECT_EQ(complementares(501), 1);
    EXPECT_EQ(itensDoPedido(500), QStringList{u"10 3 S CANCELADO PELO WMS-VIAEXPRESS"_s});
    EXPECT_TRUE(saidas(wms).mestres.isEmpty());
}

// A mark the warehouse refuses stops the run before anything changes in the system.
TEST_F(RetornoWMS, AFailingMarkChangesNothing)
{
    pedido(500, {{10, 5}});
    saida(1, u"500"_s, 0, 0, {{u"PN-10"_s, 5, 3}});
    entrada(2, u"123"_s, 0, 0, u"11222333000181"_s);
    const RetornosWMS listaSaidas = saidas(wms);
    const RetornosWMS listaEntradas = entradas();
    wms.exec(u"DROP TABLE integraitec.saidadocsret"_s);
    wms.exec(u"DROP TABLE integraitec.entradadocsret"_s);
    ContextoRetornoWMS ctx = contexto(erp, wms);
    const ResultadoRetornoWMS s = ProcessaRetornoSaidas(ctx, listaSaidas);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.erro.startsWith(u"ERRO ao atualizar documento de saída 1 no banco de dados do"
                                  " WMS!\rMsg. Original: "_s))
        << s.erro.toStdString();
    const ResultadoRetornoWMS e = ProcessaRetornoEntradas(ctx, listaEntradas);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.erro.startsWith(u"ERRO ao atualizar documento de entrada 2 no banco de dados"
                                  " do WMS!\rMsg. Original: "_s))
        << e.erro.toStdString();
    EXPECT_EQ(itensDoPedido(500), QStringList{u"10 5 N "_s});
    EXPECT_TRUE(logs().isEmpty());
}

// Joined to a transaction already open, the documents could not commit one by one.
TEST_F(RetornoWMS, TheReleaseRefusesAnOpenTransaction)
{
    pedido(500, {{10, 5}});
    saida(1, u"500"_s, 0, 0, {{u"PN-10"_s, 5, 3}});
    const RetornosWMS lista = saidas(wms);
    ContextoRetornoWMS ctx = contexto(erp, wms);
    for (db::Database *aberta : {&erp, &wms}) {
        db::Transaction tx(*aberta);
        const ResultadoRetornoWMS r = ProcessaRetornoSaidas(ctx, lista);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.erro,
                  u"Os retornos do WMS não podem ser liberados dentro de outra transação."_s);
        EXPECT_EQ(r.aplicados, 0);
    }
    EXPECT_EQ(parceiro.status(u"saidadocsret"_s, 1), 0);
    EXPECT_EQ(itensDoPedido(500), QStringList{u"10 5 N "_s});
}

// A failing log of an outgoing document undoes its cut and keeps it listed.
TEST_F(RetornoWMS, AFailingOutgoingLogUndoesTheCut)
{
    pedido(500, {{10, 5}});
    saida(1, u"500"_s, 1, 2, {{u"PN-10"_s, 5, 3}});
    tarvo::testing::FalhaAoGravar falha(erp, u"LG_PARCEIROS_WMS_SAIDA"_s, u"log recusado"_s);
    ContextoRetornoWMS ctx = contexto(erp, wms);
    const ResultadoRetornoWMS r = ProcessaRetornoSaidas(ctx, saidas(wms));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.startsWith(u"Erro ao atualizar informações das Saídas no LOG para o WMS.\r"
                                  "Msg. Original: "_s))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(u"log recusado"_s)) << r.erro.toStdString();
    EXPECT_EQ(itensDoPedido(500), QStringList{u"10 5 N "_s});
    EXPECT_EQ(complementares(500), 0);
    EXPECT_EQ(parceiro.status(u"saidadocsret"_s, 1), 1);
}

// The order already has a live complementary order of the billing centre: the new one is refused,
// the document rolls back, and the routine's reason comes back with the release's message, shown
// by the window after the rollback instead of inside the transaction.
TEST_F(RetornoWMS, ARefusedComplementaryOrderIsToldAfterTheRollback)
{
    pedido(500, {{10, 5}});
    erp.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, STATUS_PED,"
             " TIPO_MOVTO, VR_PEDIDO, COD_PED_ORIGEM, SP_PED_CPLT) VALUES (1, 900, 1, 7, 'A', 'D',"
             " 1, 0, 500, 'S')"_s);
    saida(1, u"500"_s, 0, 0, {{u"PN-10"_s, 5, 3}});
    ContextoRetornoWMS ctx = contexto(erp, wms);
    const ResultadoRetornoWMS r = ProcessaRetornoSaidas(ctx, saidas(wms));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.startsWith(u"ERRO ao gerar o pedido complementar.\r"
                                  "Não foi possível finalizar a geração do pedido complementar!\n"_s))
        << r.erro.toStdString();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_EQ(itensDoPedido(500), QStringList{u"10 5 N "_s});
    EXPECT_EQ(parceiro.status(u"saidadocsret"_s, 1), 0);
}

// Two workstations release the same listed return at once: one applies it, the other finds it
// marked; one cut, one log, one complementary order.
TEST_F(RetornoWMS, TwoWorkstationsReleaseOneReturnOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "row locks of two PostgreSQL connections";
    pedido(500, {{10, 5}});
    saida(1, u"500"_s, 0, 0, {{u"PN-10"_s, 5, 3}});
    const RetornosWMS lista = saidas(wms);
    std::latch juntos(2);
    ResultadoRetornoWMS resultados[2];
    tarvo::testing::onTwoWorkstations(t, u"retorno wms"_s, [&](int i, db::Database &e) {
        auto w = parceiro.openAnother(u"wms %1"_s.arg(i + 1));
        ContextoRetornoWMS ctx = contexto(e, *w);
        juntos.arrive_and_wait();
        resultados[i] = ProcessaRetornoSaidas(ctx, lista);
    });
    for (const ResultadoRetornoWMS &r : resultados)
        EXPECT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(resultados[0].aplicados + resultados[1].aplicados, 1);
    EXPECT_EQ(resultados[0].jaAplicados + resultados[1].jaAplicados, 1);
    EXPECT_EQ(complementares(500), 1);
    EXPECT_EQ(logs().size(), 1);
    EXPECT_EQ(itensDoPedido(500), QStringList{u"10 3 S CANCELADO PELO WMS-VIAEXPRESS"_s});
}

// The order a return releases, and the complementary order its cut makes, are locked, read and
// written by their numbers on a company of thousands of orders never analysed, in the first
// run's plan and in the reused one, and analysed: by the company and the order every index led
// by the company costs alike, and the shallowest, led by the company and the invoice time, would
// walk the company's orders for each document returned.
TEST_F(RetornoWMS, TheReleaseLocksItsOrderByItsNumber)
{
    erp.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
             " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO)"
             " SELECT 1, 1000 + I, 1, 7, 'F' FROM N"_s);
    pedido(500, {{10, 5}});
    saida(1, u"500"_s, 0, 0, {{u"PN-10"_s, 5, 3}});
    const RetornosWMS lista = saidas(wms);
    db::StatementRecorder gravador;
    erp.setStatementRecorder(&gravador);
    ContextoRetornoWMS ctx = contexto(erp, wms);
    const ResultadoRetornoWMS r = ProcessaRetornoSaidas(ctx, lista);
    erp.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.aplicados, 1);
    EXPECT_EQ(itensDoPedido(500), QStringList{u"10 3 S CANCELADO PELO WMS-VIAEXPRESS"_s});
    EXPECT_EQ(complementares(500), 1);
    // One of each statement by an order's number, the release's own lock first.
    std::vector<db::RecordedStatement> doPedido;
    QStringList vistos;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u" PV_PEDIDO "_s) && st.sql.contains(u"COD_PED = ?"_s) &&
            !vistos.contains(st.sql)) {
            vistos << st.sql;
            doPedido.push_back(st);
        }
    ASSERT_GE(doPedido.size(), 3u);
    EXPECT_TRUE(doPedido[0].sql.startsWith(u"SELECT COD_PED FROM PV_PEDIDO WHERE"_s))
        << doPedido[0].sql.toStdString();
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(erp, doPedido, {u"PV_PEDIDO"_s},
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "order by its number, never analysed");
    db::updateStatistics(erp);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(erp, doPedido, {u"PV_PEDIDO"_s},
                                         tarvo::testing::PlanRuns::AlsoGeneric),
        "order by its number, analysed");
}

// Over a company of many orders the release of a return reads the orders by key.
TEST_F(RetornoWMS, TheReleaseReadsTheOrdersByKey)
{
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
    erp.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO,"
                 " COD_PED_ORIGEM, SP_PED_CPLT) SELECT 1, 1000 + I, 1, 7, 'F', 2000 + I, 'S'"
                 " FROM N"_s,
             {3000});
    erp.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
             " SELECT COD_EMP, COD_PED, 1, '10', 2, 'N' FROM PV_PEDIDO"_s);
    pedido(500, {{10, 5}});
    saida(1, u"500"_s, 0, 0, {{u"PN-10"_s, 5, 3}});
    const RetornosWMS lista = saidas(wms);
    erp.exec(u"UPDATE VD_PARAMETRO SET HAB_GER_AUTO_PED_COMPL = 'N'"_s);
    db::StatementRecorder gravador;
    erp.setStatementRecorder(&gravador);
    ContextoRetornoWMS ctx = contexto(erp, wms);
    const ResultadoRetornoWMS r = ProcessaRetornoSaidas(ctx, lista);
    erp.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    std::vector<db::RecordedStatement> comandos = gravador.statements();
    // The look-up of an earlier complementary order, as the release runs it.
    db::StatementRecorder consulta;
    erp.setStatementRecorder(&consulta);
    sales::PedidoComplementarDaOrigem(erp, 1, 500, QString::fromLatin1(sales::OrigemWmsRetorno));
    erp.setStatementRecorder(nullptr);
    for (const db::RecordedStatement &s : consulta.statements())
        comandos.push_back(s);
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(
             erp, comandos, {u"PV_PEDIDO"_s, u"PV_PED_ITEM"_s, u"CE_PRODUTOS"_s}))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(s.sql).toStdString();
}
