#include "receivables/romaneio_cobranca.h"
#include "receivables/tests/boxes_na_transacao.h"

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "receivables/composicao_romaneio_cobranca.h"
#include "receivables/contadores_receber.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_roma_cob.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSet>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, user "ANA". Route 60 holds instalment 1 of the titles 10, 11 and 12 (branch 1,
// type "NF", series "1", 100,00 each; title 12 has a second instalment, due 15/01/2027). Title
// 13 is open but not in the route. Order 70 ("PD") was invoiced as invoice 13. Payment forms 1
// money and 2 cheque.
struct RouteFixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    receivables::registerReceivablesSchema, collection::registerCollectionSchema,
                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    TdmRomaCob dm{db};

    RouteFixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        const char *const rows[] = {
            "INSERT INTO TPARAMETROS (COD_EMP, LOTE_COB) VALUES (1, 40)",
            "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 1, 'DINHEIRO',"
            " 'N')",
            "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 2, 'CHEQUE', 'S')",
            "INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, SITUACAO, COD_VEND) VALUES (1, 60, '1', 3)",
            "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, NF, SERIE, COD_FIL_NF) VALUES"
            " (1, 70, 1, 13, '1', 1)",
        };
        for (const char *sql : rows)
            db.exec(QString::fromLatin1(sql));
        for (int titulo : {10, 11, 12, 13})
            this->titulo(titulo);
        parcela(12, 2, QDate(2027, 1, 15));
        for (int titulo : {10, 11, 12})
            InsereItemRomaneioCobranca(db, 1, 60, nf(titulo));
    }

    ~RouteFixture()
    {
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
    }

    void titulo(int numero)
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL) VALUES"
                " (1, ?, ?, ?)"_s,
                {numero, u"CLIENTE %1"_s.arg(numero), u"CLIENTE %1 LTDA"_s.arg(numero)});
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " VALOR, OPERACAO) VALUES (1, 1, ?, 'NF', '1', ?, ?, 100, 'E')"_s,
                {numero, numero, QDateTime(QDate(2026, 11, 1), QTime())});
        parcela(numero, 1, QDate(2026, 12, 1));
    }

    void parcela(int numero, int parcela, const QDate &vencimento)
    {
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR, SITUACAO) VALUES (1, 1, ?, 'NF', '1', ?, ?, 100, 'A')"_s,
                {numero, parcela, QDateTime(vencimento, QTime())});
    }

    static TituloRomaneio nf(int numero, int parcela = 1)
    {
        return {1, u"NF"_s, numero, u"1"_s, parcela};
    }

    static RecebimentoParcela linha(int titulo, double documento,
                                    const QString &tipoLiq = u"LIQ.TOT"_s,
                                    const QVariant &saldo = QVariant())
    {
        RecebimentoParcela r;
        r.codEmp = 1;
        r.codFil = 1;
        r.titulo = titulo;
        r.tipo = u"NF"_s;
        r.serie = u"1"_s;
        r.parcela = 1;
        r.romId = 60;
        r.valorDocto = documento;
        r.tipoLiq = tipoLiq;
        r.vrSaldo = saldo;
        if (tipoLiq != u"LIQ.TOT"_s)
            r.dtVenctoTransp = QDate(2027, 1, 10);
        return r;
    }

    static PagamentoRecebimento pagamento(double valor, const QDate &data = QDate(2026, 12, 5))
    {
        PagamentoRecebimento p;
        p.codFpg = 1;
        p.valorPago = valor;
        p.dataPagto = data;
        p.dataMovto = QDate(2026, 12, 6);
        return p;
    }

    // A batch of the route written earlier, with its payment lines.
    int loteGravado(const QList<int> &titulos, double pago)
    {
        for (int titulo : titulos)
            dm.AdicionaRecebimento(linha(titulo, 100));
        dm.AdicionaPagamento(pagamento(pago));
        Calc_Vlr_Pago_Roma_Lote(dm);
        QList<RecebimentoParcela> rows = dm.Recebimentos();
        const int lote = GravaBaixaLoteRomaneioCobranca(db, rows, dm.Pagamentos(), 60);
        dm.EsvaziaTemporarios();
        return lote;
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }

    QVariant ocorrencia(int titulo)
    {
        return db.scalar(u"SELECT COD_ORM FROM CR_ROMANEIO_ITENS WHERE ROMID = 60 AND"
                         " COD_PED = ?"_s,
                         {titulo});
    }
};

// --- the receipt row's post rule and the TIPOLIQ change rule

TEST(TdmRomaCob, EveryPostMakesTheReceivedValueFollowTheRow)
{
    RouteFixture f;
    db::Dataset &d = f.dm.cdsTempCrRec;
    f.dm.AdicionaRecebimento(f.linha(10, 100, u"LIQ.PAR-"_s, 30.0));
    EXPECT_DOUBLE_EQ(d.FieldByName(u"ValorPago"_s).AsFloat(), 70.0);
    EXPECT_FALSE(d.FieldByName(u"DT_VENCTO_TRANSP"_s).IsNull());

    d.Edit();
    d.FieldByName(u"TIPOLIQ"_s).SetAsString(u"LIQ.TOT"_s);
    d.Post();
    EXPECT_DOUBLE_EQ(d.FieldByName(u"ValorPago"_s).AsFloat(), 100.0);
    EXPECT_TRUE(d.FieldByName(u"DT_VENCTO_TRANSP"_s).IsNull());

    d.Edit();
    d.FieldByName(u"Juros"_s).SetAsFloat(2.5);
    d.FieldByName(u"Desconto"_s).SetAsFloat(1.0);
    d.Post();
    EXPECT_DOUBLE_EQ(d.FieldByName(u"ValorPago"_s).AsFloat(), 101.5);
}

TEST(TdmRomaCob, APartialTypeUnderTheBatchRuleCarriesTheBalanceAfterTheLastInstalment)
{
    RouteFixture f;
    db::Dataset &d = f.dm.cdsTempCrRec;
    RecebimentoParcela r = f.linha(12, 100);
    r.juros = 3;
    f.dm.AdicionaRecebimento(r);
    d.Edit();
    d.FieldByName(u"ValorPago"_s).SetAsFloat(60.0);
    f.dm.SetRegraTipoLiquidacao(true);
    f.dm.AlteraTipoLiquidacao(u"LIQ.PAR-"_s);
    d.Post();
    EXPECT_EQ(d.FieldByName(u"PARC_TRANSP"_s).AsInteger(), 3);
    EXPECT_EQ(d.FieldByName(u"DT_VENCTO_TRANSP"_s).AsDate(), QDate(2026, 12, 1));
    EXPECT_DOUBLE_EQ(d.FieldByName(u"Juros"_s).AsFloat(), 0.0);
    EXPECT_DOUBLE_EQ(d.FieldByName(u"VR_SALDO"_s).AsFloat(), 40.0);
    EXPECT_DOUBLE_EQ(d.FieldByName(u"ValorPago"_s).AsFloat(), 60.0);

    d.Edit();
    f.dm.AlteraTipoLiquidacao(u"LIQ.TOT"_s);
    d.Post();
    EXPECT_TRUE(d.FieldByName(u"PARC_TRANSP"_s).IsNull());
    EXPECT_TRUE(d.FieldByName(u"VR_SALDO"_s).IsNull());
    EXPECT_DOUBLE_EQ(d.FieldByName(u"ValorPago"_s).AsFloat(), 100.0);
}

// --- spreading the difference

TEST(Calc_Vlr_Pago_Roma_Lote, SpreadsTheDifferenceOverTheTotalRowsInCents)
{
    struct Linha {
        double documento;
        QString tipoLiq;
        QVariant saldo;
        double juros, desconto, recebido;
    };
    struct Caso {
        const char *nome;
        QList<Linha> linhas;
        QList<double> pagamentos;
    };
    const QString tot = u"LIQ.TOT"_s;
    const QString parMenos = u"LIQ.PAR-"_s;
    const Caso casos[] = {
        {"paid more", {{100, tot, {}, 5, 0, 105}}, {95, 10}},
        {"paid less", {{100, tot, {}, 0, 10, 90}}, {90}},
        {"three rows, the remainder on the last",
         {{10, tot, {}, 0.33, 0, 10.33}, {10, tot, {}, 0.33, 0, 10.33}, {10, tot, {}, 0.34, 0, 10.34}},
         {31}},
        {"short of three rows",
         {{10, tot, {}, 0, 0.33, 9.67}, {10, tot, {}, 0, 0.33, 9.67}, {10, tot, {}, 0, 0.34, 9.66}},
         {29}},
        {"a partial row takes what it pays",
         {{100, parMenos, 30.0, 0, 0, 70}, {100, tot, {}, 5, 0, 105}},
         {175}},
        {"no payment at all", {{100, tot, {}, 0, 100, 0}}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        RouteFixture f;
        int titulo = 10;
        for (const Linha &l : c.linhas)
            f.dm.AdicionaRecebimento(f.linha(titulo++, l.documento, l.tipoLiq, l.saldo));
        for (double p : c.pagamentos)
            f.dm.AdicionaPagamento(f.pagamento(p));
        Calc_Vlr_Pago_Roma_Lote(f.dm);
        const QList<RecebimentoParcela> rows = f.dm.Recebimentos();
        ASSERT_EQ(rows.size(), c.linhas.size());
        double recebido = 0;
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(rows[i].juros, c.linhas[i].juros) << i;
            EXPECT_DOUBLE_EQ(rows[i].desconto, c.linhas[i].desconto) << i;
            EXPECT_DOUBLE_EQ(rows[i].valorPago, c.linhas[i].recebido) << i;
            recebido += rows[i].valorPago;
        }
        EXPECT_NEAR(recebido, TotalRecebido(f.dm), 0.001);
        if (!c.pagamentos.isEmpty()) {
            EXPECT_EQ(rows.first().dataPagto, QDate(2026, 12, 5));
        }
    }
}

TEST(Calc_Vlr_Pago_Roma_Lote, TheRowsTakeTheLatestPaymentDate)
{
    RouteFixture f;
    f.dm.AdicionaRecebimento(f.linha(10, 100));
    f.dm.AdicionaPagamento(f.pagamento(50, QDate(2026, 12, 9)));
    f.dm.AdicionaPagamento(f.pagamento(50, QDate(2026, 12, 3)));
    Calc_Vlr_Pago_Roma_Lote(f.dm);
    EXPECT_EQ(f.dm.RecebimentoAtual().dataPagto, QDate(2026, 12, 9));
}

// --- CMC7 lines

TEST(AplicaCMC7, AChequeKeyWithDotsIsStoredWholeAndNotSplit)
{
    PagamentoRecebimento p;
    AplicaCMC7(p, u"341.123.45678.1001"_s);
    EXPECT_EQ(p.cmc7, u"341.123.45678.1001"_s);
    EXPECT_TRUE(p.codBan.isNull());
    EXPECT_TRUE(p.agencia.isEmpty());
    EXPECT_TRUE(p.contaCorrente.isEmpty());
    EXPECT_TRUE(p.numCheq.isEmpty());
}

// --- checks before a save

TEST(RomaneioCobranca, ChecksOfThePaymentLines)
{
    const QDate dia(2026, 12, 5);
    struct Caso {
        double valor;
        QVariant forma;
        QDate data;
        QString mensagem;
    };
    const Caso linhas[] = {
        {50, QVariant(), dia, u"Informe a Forma de Pagamento"_s},
        {50, 1, QDate(), u"Informe a data de Pagamento"_s},
        {0, 1, QDate(), u"Informe a data de Pagamento"_s},
        {0, QVariant(), QDate(), QString()},
        {50, 1, dia, QString()},
    };
    for (const Caso &c : linhas)
        EXPECT_EQ(ConfereLinhaPagamento(c.valor, c.forma, c.data), c.mensagem) << c.valor;

    PagamentoRecebimento semMovimento = RouteFixture::pagamento(10);
    semMovimento.dataMovto = QDate();
    PagamentoRecebimento semPagamento = RouteFixture::pagamento(10);
    semPagamento.dataPagto = QDate();
    EXPECT_EQ(ConferePagamentosLote({RouteFixture::pagamento(10), semPagamento, semMovimento}),
              u"Existe(m) pagamento(s) sem data de movimento informada"_s);
    EXPECT_EQ(ConferePagamentosLote({semPagamento}),
              u"Existe(m) pagamento(s) sem data de pagamento informada"_s);
    EXPECT_EQ(ConferePagamentosLote({RouteFixture::pagamento(10)}), QString());
}

TEST(RomaneioCobranca, ValidaTiposLiquidacaoChecksThePartialRows)
{
    const auto parcial = [](const QString &tipo, const QVariant &saldo, double juros) {
        RecebimentoParcela r = RouteFixture::linha(10, 100, tipo, saldo);
        r.juros = juros;
        AplicaRegraRecebimento(r);
        return r;
    };
    struct Caso {
        const char *nome;
        RecebimentoParcela linha;
        QString mensagem;
    };
    RecebimentoParcela semVencimento = parcial(u"LIQ.PAR-"_s, 30.0, 0);
    semVencimento.dtVenctoTransp = QVariant();
    const Caso casos[] = {
        {"interest on a partial row", parcial(u"LIQ.PAR-"_s, 30.0, 5),
         u"Existe diferença entre o Valor Recebido."_s},
        {"a sound partial row", parcial(u"LIQ.PAR-"_s, 30.0, 0), QString()},
        {"a sound row paid above", parcial(u"LIQ.PAR+"_s, -20.0, 0), QString()},
        {"no balance due date", semVencimento, u"Informe a Vecto do Saldo"_s},
        {"above with a positive balance", parcial(u"LIQ.PAR+"_s, 10.0, 0),
         u"O valor do saldo não pode ser positivo ou está em branco"_s},
        {"below without balance", parcial(u"LIQ.PAR-"_s, QVariant(), 0),
         u"O valor do saldo não pode ser negativo ou está em branco"_s},
        {"a total row is not checked", parcial(u"LIQ.TOT"_s, QVariant(), 5), QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidaTiposLiquidacao({c.linha}), c.mensagem) << c.nome;
}

// --- the single receipt (event)

EventoCobranca evento(int titulo, bool inclusao, bool paginaRecebimento)
{
    EventoCobranca e;
    e.romId = 60;
    e.inclusao = inclusao;
    e.paginaRecebimento = paginaRecebimento;
    e.titulo = RouteFixture::nf(titulo);
    e.codOrm = 4;
    e.complemento = u"cliente ausente"_s;
    e.valorDocto = 100;
    e.ultimaParcela = 1;
    return e;
}

TEST(GravaEventoCobranca, APartialReceiptCarriesTheBalanceAfterTheTitlesLastInstalment)
{
    RouteFixture f;
    RecebimentoParcela r = f.linha(12, 0, u"LIQ.PAR-"_s, 40.0);
    f.dm.AdicionaRecebimento(r);
    f.dm.AdicionaPagamento(f.pagamento(60));
    EventoCobranca e = evento(12, false, true);
    e.ultimaParcela = 2;
    ASSERT_EQ(GravaEventoCobranca(f.dm, e), ResultadoEvento::Gravado);
    QSqlQuery q = f.db.exec(u"SELECT R.VALOR_PAGO, R.VR_SALDO, R.PARC_TRANSP, R.LOTE, G.USUARIO FROM"
                            " CR_ROMANEIO_PARCELAS R JOIN CR_ROMANEIO_PAGTO G ON"
                            " G.COD_EMP = R.COD_EMP AND G.LOTE = R.LOTE WHERE R.TITULO = 12"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 60.0);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 40.0);
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(q.value(3).toInt(), 41);
    EXPECT_EQ(q.value(4).toString(), u"ANA"_s);
    EXPECT_EQ(f.ocorrencia(12).toInt(), 4);
    EXPECT_EQ(f.db.scalar(u"SELECT COMPLEMENTO FROM CR_ROMANEIO_ITENS WHERE COD_PED = 12"_s)
                  .toString(),
              u"CLIENTE AUSENTE"_s);
    EXPECT_TRUE(f.dm.cdsTempCrRec.IsEmpty());
}

TEST(GravaEventoCobranca, APartialRowWithNoBalanceIsWrittenWithoutOne)
{
    RouteFixture f;
    f.dm.AdicionaRecebimento(f.linha(10, 0, u"LIQ.PAR-"_s, 0.0));
    f.dm.AdicionaPagamento(f.pagamento(100));
    ASSERT_EQ(GravaEventoCobranca(f.dm, evento(10, false, true)), ResultadoEvento::Gravado);
    QSqlQuery q = f.db.exec(u"SELECT VALOR_PAGO, VR_SALDO, PARC_TRANSP FROM CR_ROMANEIO_PARCELAS"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 100.0);
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(q.value(2).toInt(), 2);
}

TEST(GravaEventoCobranca, ATotalRowIsWrittenWithoutTransferInstalmentOrDate)
{
    RouteFixture f;
    RecebimentoParcela r = f.linha(10, 0);
    r.parcTransp = 5;
    r.dtVenctoTransp = QDate(2027, 1, 1);
    f.dm.AdicionaRecebimento(r);
    f.dm.AdicionaPagamento(f.pagamento(100));
    ASSERT_EQ(GravaEventoCobranca(f.dm, evento(10, false, false)), ResultadoEvento::Gravado);
    QSqlQuery q = f.db.exec(u"SELECT PARC_TRANSP, DT_VENCTO_TRANSP, TIPOLIQ FROM"
                            " CR_ROMANEIO_PARCELAS"_s);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(q.value(2).toString().trimmed(), u"LIQ.TOT"_s);
}

TEST(GravaEventoCobranca, ABatchReceivedTitleSavesItsOccurrenceAndLeavesTheBatch)
{
    RouteFixture f;
    const int lote = f.loteGravado({10, 11}, 200);
    f.dm.AdicionaRecebimento([&] {
        RecebimentoParcela r = f.linha(10, 100);
        r.lote = lote;
        return r;
    }());
    f.dm.AdicionaPagamento(f.pagamento(5));
    EXPECT_EQ(GravaEventoCobranca(f.dm, evento(10, false, true)), ResultadoEvento::LoteInalterado);
    EXPECT_EQ(f.ocorrencia(10).toInt(), 4);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS WHERE LOTE = ?"_s, {lote}), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PAGTO WHERE LOTE = ?"_s, {lote}), 1);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VALOR_PAGO FROM CR_ROMANEIO_PAGTO"_s).toDouble(), 200.0);
}

TEST(GravaEventoCobranca, EveryPaymentRemoved)
{
    struct Caso {
        const char *nome;
        bool paginaRecebimento;
        ResultadoEvento resultado;
        QStringList mensagens;
        int linhasDepois;
    };
    const Caso casos[] = {
        {"saved from the receipt page", true, ResultadoEvento::Recusado,
         {u"Não há forma de pagamento para este Título"_s}, 1},
        {"saved from the occurrence page", false, ResultadoEvento::Gravado, {}, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        RouteFixture f;
        const int lote = f.loteGravado({10}, 100);
        RecebimentoParcela r = f.linha(10, 100);
        r.lote = lote;
        f.dm.AdicionaRecebimento(r);
        EXPECT_EQ(GravaEventoCobranca(f.dm, evento(10, false, c.paginaRecebimento)), c.resultado);
        EXPECT_EQ(f.boxes.texts(), c.mensagens);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), c.linhasDepois);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PAGTO"_s), c.linhasDepois);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_PED = 10"_s), 1);
        EXPECT_EQ(f.ocorrencia(10).isNull(), c.paginaRecebimento);
    }
}

TEST(GravaEventoCobranca, ATitleAlreadyInTheRouteIsNotAddedAgain)
{
    RouteFixture f;
    TituloRomaneio t = f.nf(11);
    ClienteTituloRomaneio cliente;
    QList<RecebimentoParcela> rows;
    ASSERT_TRUE(AdicionaTituloRomaneioCobranca(f.db, 1, t, u"S"_s, cliente, &rows));
    ASSERT_EQ(rows.size(), 1);
    f.dm.AdicionaRecebimento(rows.first());
    f.dm.AdicionaPagamento(f.pagamento(100));
    EXPECT_EQ(GravaEventoCobranca(f.dm, evento(11, true, true)), ResultadoEvento::Duplicado);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não é permitido duplicar o título no romaneio."_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS"_s), 3);
    EXPECT_TRUE(f.ocorrencia(11).isNull());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PAGTO"_s), 0);
}

TEST(GravaEventoCobranca, ANewTitleBecomesAnItemWithItsReceipt)
{
    RouteFixture f;
    TituloRomaneio t = f.nf(13);
    ClienteTituloRomaneio cliente;
    QList<RecebimentoParcela> rows;
    ASSERT_TRUE(AdicionaTituloRomaneioCobranca(f.db, 1, t, u"S"_s, cliente, &rows));
    EXPECT_EQ(cliente.nome, u"CLIENTE 13"_s);
    EXPECT_DOUBLE_EQ(cliente.valor, 100.0);
    f.dm.AdicionaRecebimento(rows.first());
    f.dm.AdicionaPagamento(f.pagamento(100));
    EventoCobranca e = evento(13, true, true);
    e.obs = u"levar recibo"_s;
    ASSERT_EQ(GravaEventoCobranca(f.dm, e), ResultadoEvento::Gravado);
    QSqlQuery q = f.db.exec(u"SELECT TIPO, OBS, COD_ORM FROM CR_ROMANEIO_ITENS WHERE"
                            " COD_PED = 13"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"0"_s);
    EXPECT_EQ(q.value(1).toString(), u"LEVAR RECIBO"_s);
    EXPECT_EQ(q.value(2).toInt(), 4);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS WHERE TITULO = 13"_s), 1);
}

// --- taking a title into the route

TEST(AdicionaTituloRomaneioCobranca, Refusals)
{
    RouteFixture f;
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE TITULO = 10 AND PARCELA = 1"_s,
              {QDateTime(QDate(2026, 12, 2), QTime())});
    f.db.exec(u"UPDATE CR_TITULO SET OPERACAO = 'P' WHERE TITULO = 11"_s);
    struct Caso {
        TituloRomaneio titulo;
        QString mensagem;
    };
    const Caso casos[] = {
        {f.nf(10), u"Titulo/Parcela liquidado(a) no contas a receber.\nImpossível vincular "
                   "recebimento, verifique o financeiro do cliente!"_s},
        {f.nf(11), u"Não é permitido adicionar o Titulo ao romaneio, Titulo lançado como "
                   "Previsão\nNo módulo contas a receber altere o tipo de operação do Titulo para "
                   "Efetivo para adicionar o Titulo ao romaneio"_s},
        {f.nf(99), u"Título não cadastrado no contas a receber"_s},
    };
    for (const Caso &c : casos) {
        f.boxes.clear();
        TituloRomaneio t = c.titulo;
        ClienteTituloRomaneio cliente;
        QList<RecebimentoParcela> rows;
        EXPECT_FALSE(AdicionaTituloRomaneioCobranca(f.db, 1, t, u"S"_s, cliente, &rows));
        EXPECT_EQ(f.boxes.texts(), QStringList{c.mensagem});
        EXPECT_TRUE(rows.isEmpty());
    }
}

TEST(AdicionaTituloRomaneioCobranca, ATitleWithoutCustomerNamesTheConsumerOfItsOwnCompany)
{
    RouteFixture f;
    f.db.exec(u"UPDATE CR_TITULO SET COD_CLI = 0 WHERE TITULO = 10"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SERIE, NOME_CONS) VALUES"
              " (2, 10, 1, '1', 'OUTRA EMPRESA'), (1, 10, 1, '1', 'JOAO DA SILVA')"_s);
    TituloRomaneio t = f.nf(10);
    ClienteTituloRomaneio cliente;
    EXPECT_TRUE(AdicionaTituloRomaneioCobranca(f.db, 1, t, u"N"_s, cliente));
    EXPECT_EQ(cliente.nome, u"JOAO DA SILVA"_s);
}

TEST(CarregaTiposDocumento, TheOrderTypeIsChosenByItsCodeWhateverTheList)
{
    struct Caso {
        QStringList tipos;
        int escolhido;
    } casos[] = {
        {{u"PD"_s, u"NF"_s}, 1}, // listed in code order: NF, PD
        {{u"BO"_s, u"CH"_s, u"DP"_s, u"NF"_s, u"PD"_s, u"RC"_s}, 4},
        {{u"AA"_s, u"PD"_s, u"ZZ"_s}, 1},
        {{u"NF"_s, u"BO"_s}, 0}, // no order type: the first
        {{}, -1},
    };
    for (const Caso &c : casos) {
        RouteFixture f;
        f.db.exec(u"DELETE FROM CR_TIPODOCTO"_s);
        for (const QString &tipo : c.tipos)
            f.db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES (1, ?, ?)"_s,
                      {tipo, tipo});
        int escolhido = -2;
        const QStringList lista = CarregaTiposDocumento(f.db, 1, &escolhido);
        EXPECT_EQ(escolhido, c.escolhido) << c.tipos.join(u',').toStdString();
        if (escolhido >= 0 && c.tipos.contains(u"PD"_s)) {
            EXPECT_EQ(lista[escolhido], u"PD"_s);
        }
    }
}

TEST(AdicionaTituloRomaneioCobranca, AnInvoicedOrderIsAddedAsItsInvoiceOnlyOnce)
{
    RouteFixture f;
    TituloRomaneio t{1, u"PD"_s, 70, u"0"_s, 1};
    ClienteTituloRomaneio cliente;
    EXPECT_FALSE(AdicionaTituloRomaneioCobranca(f.db, 1, t, u"L"_s, cliente));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Pedido vinculado à Nf: 13"_s});
    EXPECT_EQ(t.tipo, u"NF"_s);
    EXPECT_EQ(t.numero, 13);
    EXPECT_EQ(t.serie, u"1"_s);
    EXPECT_EQ(t.filial, 1);
    // The caller checks the invoice again, and adds it.
    ASSERT_TRUE(AdicionaTituloRomaneioCobranca(f.db, 1, t, u"L"_s, cliente));
    EXPECT_TRUE(AdicionaItemRomaneioCobranca(f.db, 1, 60, t, QString()));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_PED = 13 AND"
                      " TIPO_DOCTO = 'NF'"_s),
              1);

    f.boxes.clear();
    EXPECT_FALSE(AdicionaItemRomaneioCobranca(f.db, 1, 60, t, QString()));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não é permitido duplicar o pedido"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS"_s), 4);
}

TEST(RomaneioCobranca, ADuplicateIsRefusedOnceTheTransactionHasEnded)
{
    RouteFixture f;
    TituloRomaneio t = f.nf(11);
    ClienteTituloRomaneio cliente;
    QList<RecebimentoParcela> rows;
    ASSERT_TRUE(AdicionaTituloRomaneioCobranca(f.db, 1, t, u"S"_s, cliente, &rows));
    f.dm.AdicionaRecebimento(rows.first());
    f.dm.AdicionaPagamento(f.pagamento(100));
    boxes_na_transacao::BoxesNaTransacao vistas(f.db);
    EXPECT_EQ(GravaEventoCobranca(f.dm, evento(11, true, true)), ResultadoEvento::Duplicado);
    EXPECT_FALSE(AdicionaItemRomaneioCobranca(f.db, 1, 60, t, QString()));
    EXPECT_EQ(vistas.textos(), (QStringList{u"Não é permitido duplicar o título no romaneio."_s,
                                            u"Não é permitido duplicar o pedido"_s}));
    EXPECT_FALSE(vistas.algumaNaTransacao());
}

// --- the batch receipt

TEST(TomaTituloLote, ATitleReceivedAloneCannotEnterABatch)
{
    RouteFixture f;
    f.loteGravado({10}, 100);
    EXPECT_FALSE(TomaTituloLote(f.dm, 1, 60, f.nf(10)));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Este Titulo está relacionado em lote único."_s});
    EXPECT_TRUE(f.dm.cdsTempCrRec.IsEmpty());
}

TEST(TomaTituloLote, ATitleOfABatchBringsTheWholeBatchOnlyIntoAnEmptyWindow)
{
    RouteFixture f;
    const int lote = f.loteGravado({10, 11}, 210);
    ASSERT_TRUE(TomaTituloLote(f.dm, 1, 60, f.nf(11)));
    const QList<RecebimentoParcela> rows = f.dm.Recebimentos();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].lote, lote);
    EXPECT_DOUBLE_EQ(rows[0].juros + rows[1].juros, 10.0);
    EXPECT_EQ(f.dm.cdsTempCrRec.FieldByName(u"Cliente"_s).AsString(), u"CLIENTE 11"_s);
    EXPECT_EQ(f.dm.Pagamentos().size(), 1);

    EXPECT_FALSE(TomaTituloLote(f.dm, 1, 60, f.nf(10)));
    ASSERT_TRUE(TomaTituloLote(f.dm, 1, 60, f.nf(12)));
    f.boxes.clear();
    EXPECT_FALSE(TomaTituloLote(f.dm, 1, 60, f.nf(12)));
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não é permitido inserir um título já inserido no recebimento!"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.dm.Recebimentos().size(), 3);
}

TEST(GravaRecebimentoLoteCobranca, SavingWritesTheOccurrenceIntoEveryItemOfTheBatch)
{
    RouteFixture f;
    for (int titulo : {10, 11})
        ASSERT_TRUE(TomaTituloLote(f.dm, 1, 60, f.nf(titulo)));
    f.dm.AdicionaPagamento(f.pagamento(200));
    Calc_Vlr_Pago_Roma_Lote(f.dm);
    const int lote = GravaRecebimentoLoteCobranca(f.dm, 60, 7, u"pagou em dia"_s);
    EXPECT_EQ(lote, 41);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_ORM = 7 AND"
                      " COMPLEMENTO = 'PAGOU EM DIA'"_s),
              2);
    EXPECT_TRUE(f.ocorrencia(12).isNull());

    // Saved again without title 11: its row goes, the batch keeps its number.
    f.dm.EsvaziaTemporarios();
    ASSERT_TRUE(TomaTituloLote(f.dm, 1, 60, f.nf(10)));
    f.dm.cdsTempCrRec.Last();
    const RecebimentoParcela onze = f.dm.RecebimentoAtual();
    ExcluiTituloLote(f.db, 1, 60, onze);
    EXPECT_TRUE(f.ocorrencia(11).isNull());
    f.dm.cdsTempCrRec.Delete();
    EXPECT_EQ(GravaRecebimentoLoteCobranca(f.dm, 60, 7, QString()), lote);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PAGTO"_s), 1);
}

TEST(GravaRecebimentoLoteCobranca, AFailureInTheLastOccurrenceUpdateWritesNothing)
{
    RouteFixture f;
    for (int titulo : {10, 11, 12})
        ASSERT_TRUE(TomaTituloLote(f.dm, 1, 60, f.nf(titulo)));
    f.dm.AdicionaPagamento(f.pagamento(300));
    // Another workstation takes the last title out of the route meanwhile.
    f.db.exec(u"DELETE FROM CR_ROMANEIO_ITENS WHERE COD_PED = 12"_s);
    EXPECT_THROW(GravaRecebimentoLoteCobranca(f.dm, 60, 7, QString()), Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PAGTO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_ORM IS NOT NULL"_s), 0);
    EXPECT_EQ(f.count(u"SELECT LOTE_COB FROM TPARAMETROS"_s), 40);
    EXPECT_EQ(f.dm.Recebimentos().size(), 3);
}

TEST(GravaRecebimentoLoteCobranca, TwoWorkstationsSavingBatchesOfOneCompanyGetTheirOwnNumbers)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    RouteFixture f;
    constexpr int porEstacao = 10;
    std::mutex guarda;
    QList<int> lotes;
    tarvo::testing::onTwoWorkstations(f.t, u"lote cobranca"_s, [&](int estacao, db::Database &db) {
        for (int i = 0; i < porEstacao; ++i) {
            RecebimentoParcela r = RouteFixture::linha(10 + estacao, 100);
            r.romId = 1000 + estacao * porEstacao + i;
            QList<RecebimentoParcela> rows{r};
            const int lote =
                GravaBaixaLoteRomaneioCobranca(db, rows, {RouteFixture::pagamento(100)}, r.romId);
            const std::lock_guard<std::mutex> lock(guarda);
            lotes << lote;
        }
    });
    ASSERT_EQ(lotes.size(), 2 * porEstacao);
    EXPECT_EQ(QSet<int>(lotes.begin(), lotes.end()).size(), 2 * porEstacao);
    EXPECT_EQ(f.count(u"SELECT LOTE_COB FROM TPARAMETROS"_s), 40 + 2 * porEstacao);
}

// --- the occurrence register

TEST(GravaOcorrenciaRomaneio, CodesStartAtOneAndFollowTheHighestOfAnyCompany)
{
    RouteFixture f;
    db::Dataset &d = f.dm.adoqryRomaCobOcorr;
    d.Open();
    EXPECT_EQ(MaxCodOcoRoma(f.db), 1);
    d.Append();
    d.FieldByName(u"DESCRICAO"_s).SetAsString(u"  "_s);
    EXPECT_FALSE(GravaOcorrenciaRomaneio(f.dm));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a Descrição"_s});
    EXPECT_EQ(d.State(), db::DatasetState::Insert);
    d.FieldByName(u"DESCRICAO"_s).SetAsString(u"cliente ausente"_s);
    ASSERT_TRUE(GravaOcorrenciaRomaneio(f.dm));
    EXPECT_EQ(f.db.scalar(u"SELECT COD_ORM FROM CR_OCORRENCIAROMANEIO WHERE"
                          " DESCRICAO = 'CLIENTE AUSENTE' AND COD_EMP = 1"_s)
                  .toInt(),
              1);

    f.db.exec(u"INSERT INTO CR_OCORRENCIAROMANEIO (COD_ORM, DESCRICAO, COD_EMP) VALUES"
              " (8, 'FECHADO', 2)"_s);
    EXPECT_EQ(MaxCodOcoRoma(f.db), 9);
    d.Append();
    d.FieldByName(u"DESCRICAO"_s).SetAsString(u"MUDOU-SE"_s);
    ASSERT_TRUE(GravaOcorrenciaRomaneio(f.dm));
    EXPECT_EQ(d.FieldByName(u"COD_ORM"_s).AsInteger(), 9);
}

} // namespace

// The route's sheets among the company's thousands of customers of twenty sellers, never
// analysed and analysed: the composition's and the receipt's grids, a title's lookup, a batch
// taken back and a new receipt row, the analytic sheet and the print read each title's customer
// by the customer's whole key. Without statistics every index led by the company ties with the
// key and the sellers' one entry a seller is a level shallower: all the customers read per title.
TEST(RomaneioCobranca, EachTitlesCustomerIsReadByItsKeyAmongThousands)
{
    RouteFixture f;
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
              " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    f.db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 3 WHERE COD_CLI < 5000"_s);
    f.db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')"_s);
    f.loteGravado({10, 11}, 200);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    EXPECT_TRUE(ConsultaTituloComposicao(f.db, 1, RouteFixture::nf(12)).encontrado);
    EXPECT_EQ(ItensComposicao(f.db, 1, 60).size(), 3);
    EXPECT_EQ(ItensRecebimento(f.db, 1, 60).size(), 3);
    EXPECT_EQ(DadosImpressaoRomaneio(f.db, 1, 60).size(), 3);
    EXPECT_EQ(
        RecebimentosFichaAnalitica(f.db, 1, 60, false, OrdemFichaAnalitica::Titulo).size(), 2);
    EXPECT_TRUE(TomaTituloLote(f.dm, 1, 60, RouteFixture::nf(10), false));
    EXPECT_TRUE(TomaTituloLote(f.dm, 1, 60, RouteFixture::nf(12), false));
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(f.dm.Recebimentos().size(), 3);
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "route's customers");
}

// A route item's title as the receipt windows look it up (the route items' view), among the
// company's thousands of customers of twenty sellers, never analysed and analysed: the title's
// customer is read by the customer's whole key, not through the sellers' index.
TEST(RomaneioCobranca, TheRouteItemsCustomerIsReadByItsKeyAmongThousands)
{
    RouteFixture f;
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
              " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const TituloCobranca c = ConsultaTituloCobranca(f.db, 1, 60, RouteFixture::nf(11));
    EXPECT_FALSE(ConsultaTituloCobranca(f.db, 1, 60, RouteFixture::nf(13)).encontrado);
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(c.encontrado);
    EXPECT_EQ(c.razaoSocial, u"CLIENTE 11 LTDA"_s);
    EXPECT_EQ(c.nomeFantasia, u"CLIENTE 11"_s);
    EXPECT_DOUBLE_EQ(c.valor, 100.0);
    EXPECT_EQ(c.emissao, QDate(2026, 11, 1));
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "route item's customer");
}

// A title added to the route among the company's thousands of customers of twenty sellers,
// never analysed and analysed: its customer is read by the whole key.
TEST(AdicionaTituloRomaneioCobranca, TheCustomerIsReadByItsKeyAmongThousands)
{
    RouteFixture f;
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
              " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    TituloRomaneio t = f.nf(13);
    ClienteTituloRomaneio cliente;
    QList<RecebimentoParcela> rows;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    ASSERT_TRUE(AdicionaTituloRomaneioCobranca(f.db, 1, t, u"S"_s, cliente, &rows));
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(cliente.nome, u"CLIENTE 13"_s);
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "added title's customer");
}
