#include "sales/central_faturamento_finalizacao.h"
#include "sales/central_faturamento_pesquisa.h"
#include "sales/tests/central_faturamento_fixture.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/dataset_field.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/testing/two_workstations.h"
#include "framework/report/page_model.h"
#include "receivables/tdm_crp.h"
#include "sales/impressao_pedido.h"
#include "sales/impressao_pedido_relatorio.h"
#include "sales/tdm_venda.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <exception>
#include <latch>
#include <mutex>
#include <thread>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

class CentralPesquisaTest : public tarvo::sales::testing::CentralFaturamentoTest {
protected:
    FiltroPesquisaCentral filtro()
    {
        FiltroPesquisaCentral f;
        f.inicio = QDate(2026, 12, 1);
        f.fim = QDate(2026, 12, 31);
        return f;
    }
};

// Records the statements while it lives: each search takes its holds in one statement.
struct CentralEspiaPesquisa {
    db::Database &db;
    db::StatementRecorder gravador;
    explicit CentralEspiaPesquisa(db::Database &conexao) : db(conexao)
    {
        db.setStatementRecorder(&gravador);
    }
    ~CentralEspiaPesquisa() { db.setStatementRecorder(nullptr); }
    // The values bound to each hold a search took.
    QList<QVariantList> retencoes() const
    {
        QList<QVariantList> out;
        for (const db::RecordedStatement &s : gravador.statements())
            if (s.sql.startsWith(u"UPDATE PV_PEDIDO SET STATUS_PED = 'H', COD_USER_STATUS_PED"_s))
                for (int i = 0; i < s.runs; ++i)
                    out << s.firstValues;
        return out;
    }
};

TEST_F(CentralPesquisaTest, SearchListsFreeOrdersOfTheSituationsAskedAndHoldsThem)
{
    pedido(500, "A");
    pedido(501, "S");
    pedido(502, "P");
    pedido(503, "F");
    pedido(504, "C");
    pedido(505, "A", QDate(2027, 1, 5)); // outside the period
    pedido(506, "A");
    pedido(507, "A");
    pedido(508, "A");
    db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'B' WHERE COD_PED = 506"_s); // open elsewhere
    segura(507, bruno, QDateTime(QDate(2026, 12, 18), QTime(10, 0)));        // another centre's
    segura(508, ana, QDateTime(QDate(2026, 12, 17), QTime(9, 0)));           // our own leftover

    struct Caso {
        bool emProcesso;
        QList<int> listados;
        QStringList situacoes;
    };
    const Caso casos[] = {
        {false, {500, 501, 502, 508}, {u"A"_s, u"S"_s, u"P"_s}},
        {true, {502}, {u"P"_s, u"P"_s, u"P"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.emProcesso);
        CentralEspiaPesquisa espia(db);
        CentralFaturamento central{db, 1, usuario(), ana};
        FiltroPesquisaCentral f = filtro();
        f.emProcesso = c.emProcesso;
        QString erro;
        ASSERT_TRUE(PesquisaPedidosCentral(central, f, erro)) << erro.toStdString();
        EXPECT_EQ(pedidosDaLista(central.cdsPedidos), c.listados);
        const QList<QVariantList> retencoes = espia.retencoes();
        ASSERT_EQ(retencoes.size(), 1);
        // The holder, the server time and the company come first, then the situations asked.
        const QVariantList &p = retencoes.first();
        ASSERT_GE(p.size(), 8);
        EXPECT_EQ((QStringList{p.at(5).toString(), p.at(6).toString(), p.at(7).toString()}),
                  c.situacoes);
        for (int numero : c.listados) {
            EXPECT_EQ(campo(numero, "STATUS_PED"), u"H"_s) << numero;
            EXPECT_EQ(campo(numero, "ESTACAO_STATUS_PED"), u"CAIXA1"_s) << numero;
        }
        EXPECT_EQ(campo(506, "STATUS_PED"), u"B"_s);
        EXPECT_EQ(campo(507, "ESTACAO_STATUS_PED"), u"CAIXA2"_s);
        central.FiltraPedidosPagina(PaginaCentralFaturamento::Selecao, 0);
        ASSERT_TRUE(central.LiberaPedidos(true));
        for (int numero : c.listados)
            EXPECT_EQ(campo(numero, "STATUS_PED"), u"D"_s) << numero;
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

TEST_F(CentralPesquisaTest, TheListCarriesTheOrderCustomerBatchAndItems)
{
    db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, DATA) VALUES"
            " (1, 77, 4, ?)"_s,
            {QDate(2026, 12, 17)});
    pedido(500);
    pedido(501);
    db.exec(u"UPDATE PV_PEDIDO SET COD_LOTE = 77, CXAPAL = '2 CXA' WHERE COD_PED = 500"_s);
    CentralFaturamento central{db, 1, usuario(), ana};
    QString erro;
    ASSERT_TRUE(PesquisaPedidosCentral(central, filtro(), erro)) << erro.toStdString();
    db::Dataset &p = central.cdsPedidos;
    ASSERT_TRUE(p.Locate(u"COD_PED"_s, 500));
    struct Caso {
        const char *campo;
        QString valor;
    };
    const Caso casos[] = {
        {"SELECIONA", u"N"_s},
        {"ORDEM", u"1"_s},
        {"NOME_FANTASIA", u"MERCADO SJ"_s},
        {"SITUACAO_DESC", u"ABERTO"_s},
        {"VENDEDOR", u"JOAO"_s},
        {"CIDADE", u"CAMPINAS"_s},
        {"APELIDO_TIPO_MOVTO", u"VENDA"_s},
        {"ITINERARIO", u"ROTA NORTE"_s},
        {"DT_LOTE_EXIB", u"17/12/2026"_s},
        {"SEGUNDA", u"S"_s},
        {"TERCA", u"N"_s},
        {"CXA_PAL", u"2 CXA"_s},
        {"HAB_DESBQ_FINANCEIRO", u"N"_s},
        {"STATUS_PED", u"H"_s},
        {"VALIDACAO_FINANCEIRO", QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(p.FieldByName(QString::fromLatin1(c.campo)).AsString(), c.valor) << c.campo;
    // 10 × 1,25 + 5 × 0,5 kg.
    EXPECT_DOUBLE_EQ(p.FieldByName(u"PESO_BRUTO_TOT"_s).AsFloat(), 15.0);
    EXPECT_EQ(central.cdsItens.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(central.cdsItens.FieldByName(u"PE_QTD"_s).AsFloat(), 12);
    EXPECT_EQ(central.cdsItens.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ"_s);
    ASSERT_TRUE(p.Locate(u"COD_PED"_s, 501));
    EXPECT_EQ(p.FieldByName(u"DT_LOTE_EXIB"_s).AsString(), QString());
    EXPECT_EQ(central.cdsItens.RecordCount(), 2);
}

TEST_F(CentralPesquisaTest, StaleHoldsOfAnotherCentreAreTakenOverOnlyAfterTheSetting)
{
    pedido(500);
    pedido(501);
    segura(500, bruno, QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    segura(501, bruno, QDateTime(QDate(2026, 12, 18), QTime(8, 0)));
    struct Caso {
        QVariant minutos;
        QList<int> listados;
    };
    // With no value a hold lapses after the default half hour; 0 keeps it until given back.
    for (const Caso &c : {Caso{0, {}}, Caso{QVariant(), {501}}, Caso{60, {501}},
                          Caso{20, {500, 501}}}) {
        SCOPED_TRACE(c.minutos.toString().toStdString());
        db.exec(u"UPDATE VD_PARAMETRO SET MIN_EXPIRA_CENTRAL_FAT = ?"_s, {c.minutos});
        CentralFaturamento central{db, 1, usuario(), ana};
        QString erro;
        ASSERT_TRUE(PesquisaPedidosCentral(central, filtro(), erro)) << erro.toStdString();
        EXPECT_EQ(pedidosDaLista(central.cdsPedidos), c.listados);
    }
    // Our leftovers go back when a centre starts; another centre's stay.
    pedido(502);
    segura(502, bruno, QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    EXPECT_EQ(LiberaSobrasCentral(db, 1, ana), 2);
    EXPECT_EQ(campo(500, "STATUS_PED"), u"D"_s);
    EXPECT_EQ(campo(502, "STATUS_PED"), u"H"_s);
    // A centre at work renews its holds: an old hold renewed is not taken over.
    segura(500, bruno, QDateTime(QDate(2026, 12, 18), QTime(8, 0)));
    EXPECT_EQ(RenovaReservasCentral(db, 1, bruno), 2);
    CentralFaturamento central{db, 1, usuario(), ana};
    QString erro;
    ASSERT_TRUE(PesquisaPedidosCentral(central, filtro(), erro)) << erro.toStdString();
    EXPECT_EQ(pedidosDaLista(central.cdsPedidos), QList<int>{501});
}

// A centre that stopped (its window ended without giving the orders back, nobody renews them)
// keeps them for the default half hour when the parameter has no value; then another centre's
// search takes them over, and that centre gives them back as it gives back its own.
TEST_F(CentralPesquisaTest, AStoppedCentresHoldsLapseAfterTheDefaultTime)
{
    pedido(500);
    db.exec(u"UPDATE VD_PARAMETRO SET MIN_EXPIRA_CENTRAL_FAT = NULL"_s);
    EXPECT_EQ(MinutosExpiraCentral(db), 30);
    {
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        CentralFaturamento parada{db, 1, usuario(), ana};
        QString erro;
        ASSERT_TRUE(PesquisaPedidosCentral(parada, filtro(), erro)) << erro.toStdString();
        ASSERT_EQ(pedidosDaLista(parada.cdsPedidos), QList<int>{500});
    }
    struct Caso {
        QTime hora;
        QList<int> listados;
    };
    for (const Caso &c : {Caso{QTime(10, 30), {}}, Caso{QTime(10, 31), {500}}}) {
        SCOPED_TRACE(c.hora.toString().toStdString());
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), c.hora));
        CentralFaturamento outra{db, 1, usuario(), bruno};
        QString erro;
        ASSERT_TRUE(PesquisaPedidosCentral(outra, filtro(), erro)) << erro.toStdString();
        EXPECT_EQ(pedidosDaLista(outra.cdsPedidos), c.listados);
    }
    EXPECT_EQ(campo(500, "USUARIO_STATUS_PED"), u"BRUNO LIMA"_s);
    EXPECT_EQ(LiberaSobrasCentral(db, 1, bruno), 1);
    EXPECT_EQ(campo(500, "STATUS_PED"), u"D"_s);
}

// Two centres searching the same orders at the same time: each order is held by one of them,
// and each lists exactly the orders it holds.
TEST_F(CentralPesquisaTest, TwoCentresNeverHoldTheSameOrder)
{
    constexpr int kPedidos = 40;
    for (int i = 0; i < kPedidos; ++i)
        pedido(600 + i);
    QList<int> listas[2];
    std::mutex guarda;
    tarvo::testing::onTwoWorkstations(t, u"central"_s, [&](int estacao, db::Database &conn) {
        conn.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        CentralFaturamento central{conn, 1, usuario(), estacao == 0 ? ana : bruno};
        QString erro;
        if (!PesquisaPedidosCentral(central, filtro(), erro))
            throw tarvo::Error(erro);
        const QList<int> lista = pedidosDaLista(central.cdsPedidos);
        std::lock_guard<std::mutex> lock(guarda);
        listas[estacao] = lista;
    });
    QList<int> todos = listas[0] + listas[1];
    std::sort(todos.begin(), todos.end());
    EXPECT_EQ(int(todos.size()), kPedidos);
    EXPECT_EQ(std::adjacent_find(todos.begin(), todos.end()), todos.end());
    for (int numero : listas[1])
        EXPECT_EQ(campo(numero, "ESTACAO_STATUS_PED"), u"CAIXA2"_s) << numero;
    for (int numero : listas[0])
        EXPECT_EQ(campo(numero, "ESTACAO_STATUS_PED"), u"CAIXA1"_s) << numero;
}

class CentralFinalizacaoTest : public CentralPesquisaTest {
protected:
    Tdm_venda dm{db};
    receivables::Tdm_crp crp{db};

    // Searches, selects every order and validates them on the three pages.
    void preparaFinalizacao(CentralFaturamento &central)
    {
        QString erro;
        ASSERT_TRUE(PesquisaPedidosCentral(central, filtro(), erro)) << erro.toStdString();
        db::Dataset &p = central.cdsPedidos;
        for (p.First(); !p.Eof(); p.Next()) {
            p.Edit();
            p.FieldByName(u"SELECIONA"_s).SetAsString(u"S"_s);
            for (const char *f :
                 {"VALIDACAO_FINANCEIRO", "VALIDACAO_REGRAS_COMERCIAIS", "VALIDACAO_SALDO_ESTOQUE"})
                p.FieldByName(QString::fromLatin1(f)).SetAsString(u"OK"_s);
            p.Post();
        }
        central.FiltraPedidosPagina(PaginaCentralFaturamento::Finalizar, 0);
    }
    QString retorno(CentralFaturamento &central, int numero)
    {
        EXPECT_TRUE(central.cdsPedidos.Locate(u"COD_PED"_s, numero));
        return central.cdsPedidos.FieldByName(u"RETORNO_FINALIZACAO"_s).AsString();
    }
};

// An order finalised or cancelled on another station after the search is not finalised again;
// an order whose finalisation fails rolls back alone; the others are finalised, printed after
// their commit and given back; the final message is the error variant.
TEST_F(CentralFinalizacaoTest, EachOrderIsFinalisedInItsOwnTransactionAndPrintedAfterCommit)
{
    pedido(500);
    pedido(501);
    pedido(502);
    pedido(503, "A", QDate(2026, 12, 18), 99); // no such movement type
    pedido(504);
    pedido(505);
    db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '21', IMPPEDVENFIN = 'S'"_s);
    CentralFaturamento central{db, 1, usuario(), ana};
    preparaFinalizacao(central);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 501"_s);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'C' WHERE COD_PED = 502"_s);
    // Another centre took 505 over after our hold expired.
    segura(505, bruno, QDateTime(QDate(2026, 12, 18), QTime(10, 30)));

    QStringList impressos;
    const auto imprime = [&](int, int numero) {
        EXPECT_FALSE(db.inTransaction()) << numero;
        impressos << QString::number(numero) + u":"_s + campo(numero, "SITUACAO");
    };
    boxes.answerYes();
    const ResultadoFinalizacaoCentral r = FinalizaPedidosCentral(central, dm, crp, imprime);
    EXPECT_TRUE(r.executada);
    EXPECT_TRUE(r.houveErro);
    EXPECT_FALSE(r.abortada);
    EXPECT_EQ(r.finalizados, 2);
    EXPECT_EQ(impressos, (QStringList{u"500:F"_s, u"504:F"_s}));
    EXPECT_EQ(retorno(central, 500), u"OK"_s);
    EXPECT_EQ(central.cdsPedidos.FieldByName(u"SITUACAO_DESC"_s).AsString(), u"FINALIZADO"_s);
    EXPECT_EQ(retorno(central, 501), u"Pedido já finalizado"_s);
    EXPECT_EQ(retorno(central, 502), u"Pedido encontra-se cancelado"_s);
    EXPECT_FALSE(retorno(central, 503).isEmpty());
    EXPECT_NE(retorno(central, 503), u"OK"_s);
    EXPECT_EQ(campo(503, "SITUACAO"), u"A"_s);
    EXPECT_EQ(retorno(central, 504), u"OK"_s);
    EXPECT_EQ(retorno(central, 505),
              u"Pedido reservado por outra Central de Faturamento. Não foi finalizado."_s);
    EXPECT_EQ(campo(505, "SITUACAO"), u"A"_s);
    EXPECT_EQ(campo(505, "ESTACAO_STATUS_PED"), u"CAIXA2"_s);
    for (int numero : {500, 503, 504}) {
        EXPECT_EQ(campo(numero, "STATUS_PED"), u"D"_s) << numero;
        EXPECT_EQ(campo(numero, "ESTACAO_STATUS_PED"), QString()) << numero;
    }
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown().first().text,
              u"ANA, deseja realmente finalizar TODOS os pedidos da tela?"_s);
    EXPECT_EQ(boxes.last().text, u"Finalização de pedidos concluída, porém, gerou erro em um ou"
                                 " mais pedidos. Verifique o log em tela."_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

// Another desk holds the order's row while it cancels the order: the centre waits for that
// commit and then finds the order cancelled instead of finalising it.
TEST_F(CentralFinalizacaoTest, AnOrderCancelledOnAnotherDeskMeanwhileIsWaitedForAndLeftAlone)
{
    pedido(500);
    CentralFaturamento central{db, 1, usuario(), ana};
    preparaFinalizacao(central);
    std::latch travado(2);
    std::atomic<bool> cancelou{false};
    std::exception_ptr falha;
    std::thread balcao([&] {
        bool chegou = false;
        try {
            std::unique_ptr<db::Database> outra = t.openAnother(u"cancelamento"_s);
            db::Transaction tx(*outra);
            db::lockRows(*outra,
                         u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 500"_s)
                .finish();
            chegou = true;
            travado.arrive_and_wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            outra->exec(
                u"UPDATE PV_PEDIDO SET SITUACAO = 'C' WHERE COD_EMP = 1 AND COD_PED = 500"_s);
            cancelou = true;
            tx.commit();
        } catch (...) {
            if (!chegou)
                travado.count_down();
            falha = std::current_exception();
        }
    });
    travado.arrive_and_wait();
    boxes.answerYes();
    const ResultadoFinalizacaoCentral r = FinalizaPedidosCentral(central, dm, crp, {});
    const bool esperou = cancelou.load();
    balcao.join();
    if (falha)
        std::rethrow_exception(falha);
    EXPECT_TRUE(esperou);
    EXPECT_EQ(r.finalizados, 0);
    EXPECT_EQ(retorno(central, 500), u"Pedido encontra-se cancelado"_s);
    EXPECT_EQ(campo(500, "SITUACAO"), u"C"_s);
}

// No ends before anything; a stop request between orders leaves the rest untouched and the
// closing message says the run was stopped, never that it concluded.
TEST_F(CentralFinalizacaoTest, NoStopsBeforeTheRunAndAStopRequestEndsItBetweenOrders)
{
    pedido(500);
    pedido(501);
    struct CentralQuePara : CentralFaturamento {
        using CentralFaturamento::CentralFaturamento;
        bool Progresso(PaginaCentralFaturamento, int posicao, int) override { return posicao < 1; }
    } central{db, 1, usuario(), ana};
    preparaFinalizacao(central);

    boxes.answerNo();
    EXPECT_FALSE(FinalizaPedidosCentral(central, dm, crp, {}).executada);
    EXPECT_EQ(campo(500, "SITUACAO"), u"A"_s);
    boxes.clear();

    boxes.answerYes();
    const ResultadoFinalizacaoCentral r = FinalizaPedidosCentral(central, dm, crp, {});
    EXPECT_TRUE(r.interrompida);
    EXPECT_EQ(r.finalizados, 1);
    EXPECT_EQ(campo(500, "SITUACAO"), u"F"_s);
    EXPECT_EQ(campo(501, "SITUACAO"), u"A"_s);
    EXPECT_EQ(campo(501, "STATUS_PED"), u"H"_s);
    EXPECT_EQ(boxes.last().text, u"Finalização de pedidos interrompida pelo usuário: 1 "
                                 "pedido(s) finalizado(s); os demais pedidos da tela não foram "
                                 "processados."_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
}

} // namespace

// The layout a finalised order prints, as the stored-template layout hands it on: meant for the
// range dialog's last choice. The centre sends it itself, without a dialog.
struct CentralLayout21Espia {
    QList<SaidaRelatorioPedido> saidas;
    RotinaLayoutPedido original = RotinaDoLayoutPedido(u"21"_s);
    CentralLayout21Espia()
    {
        RegistraLayoutPedido(u"21"_s, [](const ContextoImpressaoPedido &ctx) {
            report::Document d;
            d.pages.emplace_back();
            SaidaRelatorioPedido s;
            s.escolhaDoIntervalo = true;
            s.paraEmail = true;
            s.pedido = ctx.pedido.COD_PED;
            SaiRelatorioPedido(d, s);
        });
        DefineSaidaRelatorioPedido(
            [this](const report::Document &, const SaidaRelatorioPedido &s) { saidas << s; });
    }
    ~CentralLayout21Espia()
    {
        RegistraLayoutPedido(u"21"_s, original);
        DefineSaidaRelatorioPedido({});
    }
};

// A finalised order prints to the user's order printer in the parameter's copies, never through
// the range dialog's choice; a user without a printer gets the order as a PDF in the home folder.
TEST_F(CentralFinalizacaoTest, TheOrderPrintGoesToTheUsersPrinterOrToAPdf)
{
    pedido(500);
    db.exec(u"UPDATE VD_PARAMETRO SET QTDVIASIMPGRAFPED = '2'"_s);
    const QString pdf = homePath(u"Pedido PDF/Ped500_Cli7.PDF"_s);
    QFile::remove(pdf);
    {
        CentralLayout21Espia espia;
        db.exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_PEDIDO = 'EXPEDICAO' WHERE COD_USER = 1"_s);
        ImprimePedidoFinalizadoCentral(db, 1, 500, 1);
        ASSERT_EQ(espia.saidas.size(), 1);
        EXPECT_EQ(espia.saidas[0].impressora, u"EXPEDICAO"_s);
        EXPECT_EQ(espia.saidas[0].copias, 2);
        EXPECT_FALSE(espia.saidas[0].escolhaDoIntervalo);
        EXPECT_EQ(espia.saidas[0].pedido, 500);
        EXPECT_FALSE(QFile::exists(pdf));

        db.exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_PEDIDO = NULL WHERE COD_USER = 1"_s);
        ImprimePedidoFinalizadoCentral(db, 1, 500, 1);
        EXPECT_EQ(espia.saidas.size(), 1);
        EXPECT_TRUE(QFile::exists(pdf));
    }
    QFile::remove(pdf);
}

// A read the finalisation tells and goes on from (the order's B2B link) waits until the
// order's transaction has ended; the order is finalised all the same.
TEST_F(CentralFinalizacaoTest, AFailedLinkReadIsToldOnceTheOrdersTransactionHasEnded)
{
    pedido(500);
    CentralFaturamento central{db, 1, usuario(), ana};
    preparaFinalizacao(central);
    db.exec(u"ALTER TABLE PV_PEDIDO_B2B RENAME TO PV_PEDIDO_B2B_FORA"_s);
    boxes.answerYes();
    const ResultadoFinalizacaoCentral r = FinalizaPedidosCentral(central, dm, crp, {});
    db.exec(u"ALTER TABLE PV_PEDIDO_B2B_FORA RENAME TO PV_PEDIDO_B2B"_s);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(r.finalizados, 1);
    EXPECT_EQ(retorno(central, 500), u"OK"_s);
    EXPECT_EQ(campo(500, "SITUACAO"), u"F"_s);
    ASSERT_EQ(boxes.count(), 3) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(boxes.shown().at(1).text,
              u"Não foi possível validar vínculo do pedido com Pedidos B2B!"_s);
}
