// A busy day on one branch, every desk on a thread and a connection of its own for a fixed time
// (--seconds=, 60 by default, 3 in the smoke run):
// - the order desks (--order-desks=, 16 by default): each writes an order of three items as the
//   order entry leaves it and finalises it as the billing centre does (FinalizaPedidoVenda:
//   item taxes, stock, receivable forecast);
// - the billing desks (--billing-desks=, 1 by default): the invoice of each finalised order
//   (GeraNFPedidoVenda), each desk taking its share of the orders;
// - the release desks (--release-desks=, 1 by default): the branch's pending invoices numbered
//   (EmiteNotasServidorNFe: book values, titles, stock) on the recording form, each desk those
//   of its own billing clerks;
// - the NF-e desk: the documents of the released invoices (GeraArquivosNFe, the access keys from
//   the scripted component the NF-e benchmarks use: no network);
// - the settlement desk: the titles the release made, settled one at a time in money
//   (GravaBaixaTitulos);
// - the receipt desk: goods entries of the same products (SalvaMovimentoEntrada);
// - on PostgreSQL, the server's background analysis: what autovacuum does on a server that runs
//   it (tools/with-postgres turns it off for the tests), each table analysed once 50 rows and a
//   tenth of its rows changed; --no-analysis leaves the tables as the start analysed them.
// Then the rows of every invoice made (header, items, order link, instalments) are written again
// by plain inserts, one transaction per invoice, on one connection, in the same run: the
// baseline. Prints what each desk made, invoices/min and NF-e/min beside the baseline's
// invoices/min, and the statements each invoice cost its billing, its release and its NF-e. On
// PostgreSQL (TARVO_TEST_ENGINE=postgres and the PG* variables, as
// tools/with-postgres sets them) or SQLite.

#include "bench/smoke.h"
#include "bench/statistics.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "integrations/integrations_schema.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoice_from_order.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/item_icms_computations.h"
#include "logistics/logistics_schema.h"
#include "nfe/liberacao_nf_formulario.h"
#include "nfe/liberacao_nf_run.h"
#include "nfe/nfe_generation.h"
#include "nfe/nfe_schema.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_step_log.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/liberacao_nf_fixture.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"
#include "nfe/tests/support/venda_teste.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/entrada/salva_movimento.h"
#include "receipt/receipt_schema.h"
#include "receivables/baixa_titulo_receber.h"
#include "receivables/receivables_schema.h"
#include "receivables/settlement_work_rows.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// The catalogue the orders draw from, and the items of each order.
const int kProducts = bench::smokeOr(500, 20);
constexpr int kItems = 3;
const int kCustomers = bench::smokeOr(100, 5);

// A valid EAN-13 for product n.
QString ean13(int n)
{
    const QString base = u"789100020"_s + QString::number(n).rightJustified(3, u'0');
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (base[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    return base + QString::number((10 - sum % 10) % 10);
}

// A valid CNPJ for customer n.
QString cnpj(int n)
{
    QString c = u"3"_s + QString::number(n).rightJustified(7, u'0') + u"0001"_s;
    for (const std::vector<int> &w : {std::vector<int>{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                                      std::vector<int>{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}) {
        int sum = 0;
        for (std::size_t i = 0; i < w.size(); ++i)
            sum += (c[qsizetype(i)].unicode() - u'0') * w[i];
        const int d = sum % 11 < 2 ? 0 : 11 - sum % 11;
        c += QString::number(d);
    }
    return c;
}

// Product of item `item` (1-based) of order `pedido`: three different ones, spread so that the
// desks, numbering their orders side by side, do not ask for the same products at once.
int produtoDoItem(int pedido, int item)
{
    const int h = (pedido / 1000000) * 97 + (pedido % 1000000) * 7;
    return (h + item * 131) % kProducts + 1;
}

struct Options {
    int seconds = bench::smokeOr(60, 3);
    int orderDesks = bench::smokeOr(16, 2);
    int billingDesks = 1;
    // Each release desk numbers the invoices of its own billing clerks (USER_CAD).
    int releaseDesks = 1;
    bool analysis = true;
};

Options options(int argc, char **argv)
{
    Options o;
    for (int a = 1; a < argc; ++a) {
        const auto value = [&](const char *name, int &into) {
            const std::size_t n = std::strlen(name);
            if (std::strncmp(argv[a], name, n) == 0 && std::atoi(argv[a] + n) > 0)
                into = std::atoi(argv[a] + n);
        };
        value("--seconds=", o.seconds);
        value("--order-desks=", o.orderDesks);
        value("--billing-desks=", o.billingDesks);
        value("--release-desks=", o.releaseDesks);
        if (std::strcmp(argv[a], "--no-analysis") == 0)
            o.analysis = false;
    }
    return o;
}

struct Counts {
    int orders = 0, invoices = 0, released = 0, documents = 0, settled = 0, receipts = 0,
        retries = 0;
};

// The statements a desk's connection ran for what it made; a desk's polls that made nothing are
// left out, so that the figure is per invoice.
struct StatementCount {
    std::atomic<long long> statements{0};
    std::atomic<long long> made{0};

    // Runs `step` with the connection's statements recorded; `step` returns what it made.
    template <typename F> int count(db::Database &db, F &&step)
    {
        db::StatementRecorder recorder;
        db.setStatementRecorder(&recorder);
        int n = 0;
        try {
            n = step();
        } catch (...) {
            db.setStatementRecorder(nullptr);
            throw;
        }
        db.setStatementRecorder(nullptr);
        if (n > 0) {
            long long runs = 0;
            for (const db::RecordedStatement &s : recorder.statements())
                runs += s.runs;
            statements += runs;
            made += n;
        }
        return n;
    }

    double perDocument() const { return made > 0 ? double(statements) / double(made) : 0.0; }
};

// What the desks made, and the first failure of each desk (the day goes on without it).
struct Day {
    std::atomic<bool> over{false};
    std::atomic<int> orders{0};
    std::atomic<int> invoices{0};
    std::atomic<int> released{0};
    std::atomic<int> documents{0};
    std::atomic<int> settled{0};
    std::atomic<int> receipts{0};
    std::atomic<int> retries{0};
    StatementCount billing, release, nfe;
    std::mutex lock;
    QStringList failures;

    Counts counts() const
    {
        return {orders, invoices, released, documents, settled, receipts, retries};
    }

    void failed(const QString &desk, const QString &why)
    {
        std::lock_guard<std::mutex> g(lock);
        if (failures.size() < 20)
            failures << desk + u": "_s + why;
    }
};

void exec(db::Database &db, const char *sql, const QVariantList &params = {})
{
    db.exec(QString::fromUtf8(sql), params);
}

// The branch's sale inside the state (CST 00, one instalment), three products in stock, the
// settlement's money form and the receipt's purchase CFOP, over the NF-e fixture's world.
void seed(db::Database &db)
{
    db::Transaction tx(db);
    invoicing::seedPercPartilhaIcms(db);
    exec(db, "INSERT INTO VD_PARAMETRO (TIPOFORMPED, EXIBE_TRIBUTOS_IMP_PED_VDA,"
             " HAB_DATA_FATURAMENTO, ALTERA_DATA_FATURAMENTO) VALUES ('1', 'S', 'S', 'S')");
    exec(db, "INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED, OBRIG_VINC_CXBC) VALUES ('N', 'N')");
    exec(db, "INSERT INTO TPARAMETROS (COD_EMP, DESPESAS_EXTRAS, LOTE_CR, LOTE_LG, LOTE_COB,"
             " CHEQUE_ID_CR, COD_BAIXA_CB) VALUES (1, 900, 0, 0, 0, 0, 0)");
    exec(db, "INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')");
    exec(db, "INSERT INTO NF_PARAMETROS (COD_EMP, HABFATITESLDNEG, ORIGEM_CFOP_NF,"
             " HAB_PRODUTO_KIT, SEGREGA_PED_FILIAL) VALUES (1, 'N', 'M', 'N', 'N')");
    exec(db, "UPDATE TCFO SET MOV_ESTOQUE = 'S'");
    exec(db, "INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO, CONTAS,"
             " MOV_ESTOQUE) VALUES (1, 1102, '1102', 'COMPRA', 'E', 'N', 'N', 'S')");
    exec(db, "UPDATE NF_TRAT_FISC SET TRIB_IPI = 'N', IND_FINAL = 0, CALC_DIFAL = 1,"
             " ICMS_ST_VR_COMPRA = 'N', ST_RED_BCICMS = 'N', TRIB_PIS_COFINS = 'S',"
             " OCULTA_ICMS = 'N' WHERE COD_TRAT_FISC = 1");
    exec(db, "INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO, TIPO,"
             " HAB_VENDA, HAB_ESTOQUE, HAB_FINANCEIRO, TIPO_FISC, COD_TRAT_FISC_EST,"
             " COD_TRAT_FISC_FORA) VALUES (1, 1, 'VENDA', 'VENDA', 'S', 'S', 'S', 'S', 0, 1, 1)");
    exec(db, "UPDATE TCPG SET TIPO_VENCIMENTO = 0, PARCELAS = 1 WHERE COD_PAGTO = 1");
    exec(db, "INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
             " VALUES (1, 1, 1, 100, 30)");
    exec(db, "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES"
             " (1, 1, 'DINHEIRO', 'N')");
    exec(db, "UPDATE TCLIENTES SET CONTRIBUINTE_ICMS = 'S', IE = '110042490114', DESCONTO = 0");
    exec(db, "INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS) VALUES"
             " (1, 2, 'TRIBUTADO', '00')");
    for (int produto = 3; produto <= kProducts; ++produto)
        exec(db, "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, PROCODBAR, DESCRICAO,"
                 " UNID, NBM, ORIG_MERC) VALUES (1, ?, ?, ?, ?, 'UN', '19053100', '0')",
             {produto, ean13(produto), ean13(produto), u"PRODUTO %1"_s.arg(produto)});
    exec(db, "UPDATE CE_PRODUTOS SET TIPO_INF_FISC = '1', ALIQ_PIS = 1.65, ALIQ_COFINS = 7.6,"
             " CST_PIS = '01', CST_COFINS = '01', ESTOQUE = 10000000, EST_FISCAL = 10000000,"
             " PESO_LIQ = 0.5, PESO_BRUTO = 0.6, VR_COMPRA = 2");
    for (int produto = 1; produto <= kProducts; ++produto) {
        exec(db, "INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                 " VALUES (1, 1, ?, 10000000, 10000000)",
             {produto});
        exec(db, "INSERT INTO CE_ESTOQUE_FILIAL_FISCAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE)"
                 " VALUES (1, 1, ?, 10000000)",
             {produto});
        exec(db, "INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                 " RED_BC_ICMS, COD_FISCAL, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS, CST_IPI,"
                 " ALIQ_IPI, COD_ENQUAD_IPI, MOD_BC_ICMS) VALUES (1, ?, '5102', 'SP', 18, 0, 2,"
                 " '01', 1.65, '01', 7.6, '53', 0, '999', '3')",
             {produto});
    }
    tx.commit();
}

// Order `pedido` as the order entry leaves it: open, three items.
void writeOrder(db::Database &db, int pedido, int cliente, const QDate &dia)
{
    exec(db, "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
             " TIPO_MOVTO, SITUACAO, STATUS_PED, DATA, DT_ENTREGA, PERC_DESC_TOTAL,"
             " TIPO_PERC_DESC_TOTAL) VALUES (1, ?, 1, ?, 1, 1, 1, 'A', 'A', ?, ?, 0, 0)",
         {pedido, cliente, QDateTime(dia, QTime(0, 0)), QDateTime(dia, QTime(0, 0))});
    exec(db, "INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, UF) VALUES (1, ?, 'SP')",
         {pedido});
    for (int item = 1; item <= kItems; ++item) {
        const double qtd = (pedido + item) % 5 + 1;
        const double unit = 7.5 + item;
        exec(db, "INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                 " QTD_SOLIC, VR_UNIT, DESCONTO, VR_TOTAL, VR_CUSTO, CANCELADO, TIPO_OPER)"
                 " VALUES (1, ?, ?, ?, 'UN', ?, ?, ?, 0, ?, 5, 'N', 'VDA')",
             {pedido, item, QString::number(produtoDoItem(pedido, item)), qtd, qtd, unit,
              qtd * unit});
    }
}

// Runs `step` again after a lost race (deadlock or serialisation) on the desk's connection.
template <typename F> bool tries(Day &day, const QString &desk, F &&step)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        try {
            step();
            return true;
        } catch (const Error &e) {
            const QString m = e.message();
            if (attempt < 4 && (m.contains(u"deadlock"_s) || m.contains(u"serializ"_s) ||
                                m.contains(u"locked"_s))) {
                ++day.retries;
                continue;
            }
            day.failed(desk, m);
            return false;
        }
    }
    return false;
}

void orderDesk(Day &day, db::Database &db, int desk, const QList<int> &clientes)
{
    const QString name = u"pedidos %1"_s.arg(desk + 1);
    const QDate dia = QDate::currentDate();
    for (int n = 1; !day.over; ++n) {
        const int pedido = (desk + 1) * 1000000 + n;
        bool ok = tries(day, name, [&] {
            db::Transaction tx(db);
            writeOrder(db, pedido, clientes[n % clientes.size()], dia);
            tx.commit();
        });
        QString texto;
        ok = ok && tries(day, name, [&] {
                 if (!FinalizaPedidoComoCentral(db, 1, pedido, texto))
                     throw Error(texto);
             });
        if (!ok)
            return;
        ++day.orders;
    }
}

// The billing clerk of billing desk `desk`, whose invoices release desk `desk % releaseDesks`
// numbers.
QString faturista(int desk, int releaseDesks)
{
    return u"FAT%1"_s.arg(desk % releaseDesks + 1);
}

invoicing::PedidoVendaNF argumentos(int pedido, int cliente, const QDate &dia,
                                    const QString &usuario)
{
    invoicing::PedidoVendaNF p;
    p.codPed = pedido;
    p.codEmp = 1;
    p.codCli = cliente;
    p.dataPedido = dia;
    p.modalidadeFrete = u"0"_s;
    p.codTransp = 1;
    p.filialNF = 1;
    p.codPagto = 1;
    p.codTratFisc = u"1"_s;
    p.filialPedido = 1;
    p.codVend = 1;
    p.dataSaida = dia;
    p.horaSaida = u"08:30"_s;
    p.usuario = usuario;
    return p;
}

void billingDesk(Day &day, db::Database &db, int desk, int desks, const QString &usuario)
{
    const QString name = u"faturamento %1"_s.arg(desk + 1);
    const QDate dia = QDate::currentDate();
    while (!day.over) {
        QList<std::pair<int, int>> pedidos;
        {
            QSqlQuery q = db.exec(
                u"SELECT P.COD_PED, P.COD_CLI FROM PV_PEDIDO P WHERE P.COD_EMP = 1 AND P.SITUACAO = 'F'"
                " AND P.COD_PED % ? = ? AND NOT EXISTS (SELECT 1 FROM NF_PEDIDO N WHERE"
                " N.COD_EMP = 1 AND N.COD_PED = P.COD_PED) ORDER BY P.COD_PED"_s,
                {desks, desk});
            while (q.next())
                pedidos << std::pair{q.value(0).toInt(), q.value(1).toInt()};
        }
        if (pedidos.isEmpty()) {
            QThread::msleep(20);
            continue;
        }
        for (const auto &par : pedidos) {
            const int pedido = par.first;
            const int cliente = par.second;
            if (day.over)
                break;
            QString erro;
            if (!tries(day, name, [&] {
                    if (day.billing.count(db, [&] {
                            return invoicing::GeraNFPedidoVenda(
                                       db, argumentos(pedido, cliente, dia, usuario), erro) != 0;
                        }) == 0)
                        throw Error(erro);
                }))
                return;
            ++day.invoices;
        }
    }
}

// Thrown into a run that would go on past the end of the day: its step is rolled back.
struct FimDoDia {};

// Counts each invoice as the release confirms it, after its commit; stops the run at the end
// of the day.
struct FormularioContado final : FormularioNFGravado {
    std::atomic<int> &liberadas;
    const std::atomic<bool> &fim;
    FormularioContado(std::atomic<int> &n, const std::atomic<bool> &f) : liberadas(n), fim(f) {}
    void iniciaNota(const NotaEmLiberacao &nota) override
    {
        if (fim)
            throw FimDoDia();
        FormularioNFGravado::iniciaNota(nota);
    }
    void confirmaNota() override
    {
        FormularioNFGravado::confirmaNota();
        chamadas.clear();
        ++liberadas;
    }
};

void releaseDesk(Day &day, db::Database &db, const QString &usuario)
{
    PedidoLiberacaoNF p;
    p.usuarioCadastro = usuario;
    p.empresa = 1;
    p.filial = 1;
    p.filialEntrada = u"001-Distribuidora Teste Ltda"_s;
    p.serie = u"1"_s;
    p.emissao = QDate::currentDate();
    p.crtFilial = 3;
    while (!day.over) {
        FormularioContado formulario(day.released, day.over);
        ResultadoLiberacaoNF r;
        try {
            if (!tries(day, u"liberação"_s, [&] {
                    day.release.count(db, [&] {
                        r = EmiteNotasServidorNFe(db, p, formulario);
                        return r.liberadas;
                    });
                }))
                return;
        } catch (const FimDoDia &) {
            return;
        }
        if (!r.concluida) {
            day.failed(u"liberação"_s, u"a liberação parou"_s);
            return;
        }
        if (r.liberadas == 0)
            QThread::msleep(20);
    }
}

// Counts each document as the run reports it, after its page's commit.
struct LogContado final : LogEtapaNFe {
    std::atomic<int> &gerados;
    explicit LogContado(std::atomic<int> &n) : gerados(n) {}
    void AdicionaLog(const QString &texto, Qt::GlobalColor) override
    {
        if (texto.endsWith(u" gerada com sucesso!"_s))
            ++gerados;
    }
};


void nfeDesk(Day &day, db::Database &db)
{
    TdmNFe dm(db);
    ValoresNFe valores;
    LogContado log(day.documents);
    while (!day.over) {
        ResultadoGeracaoNFe r;
        try {
            if (!tries(day, u"NF-e"_s, [&] {
                    GeracaoNFe g(dm, valores, log);
                    g.aposEtapa = [&](const QString &) {
                        if (day.over)
                            throw FimDoDia();
                    };
                    day.nfe.count(db, [&] {
                        r = g.GeraArquivosNFe(1, 1);
                        return r.geradas;
                    });
                }))
                return;
        } catch (const FimDoDia &) {
            return;
        }
        if (!r.falhas.isEmpty()) {
            day.failed(u"NF-e"_s, r.falhas.first());
            return;
        }
        if (r.geradas == 0)
            QThread::msleep(20);
    }
}

void settlementDesk(Day &day, db::Database &db)
{
    const receivables::UsuarioBaixa usuario{1, u"ANA"_s, u"Ana Maria"_s};
    const QDate hoje = QDate::currentDate();
    while (!day.over) {
        QSqlQuery q = db.exec(
            u"SELECT P.TITULO, P.SERIE, P.DT_VECTO, P.VR_PAR, T.COD_CLI FROM CR_PARCELAS P"
            " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
            " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE WHERE"
            " P.COD_EMP = 1 AND P.COD_DIV = 1 AND P.TIPO = 'NF' AND P.DT_PAGTO IS NULL"
            " ORDER BY P.TITULO"_s);
        QList<QVariantList> abertas;
        while (q.next() && abertas.size() < 50)
            abertas << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
        q.finish();
        if (abertas.isEmpty()) {
            QThread::msleep(20);
            continue;
        }
        for (const QVariantList &a : abertas) {
            if (day.over)
                break;
            if (!tries(day, u"baixa"_s, [&] {
                    receivables::SettlementWorkRows rows(db, true);
                    rows.Abre();
                    db::Dataset &d = rows.cds_TabTemp;
                    d.Append();
                    d.FieldByName(u"Seq"_s).SetValue(1);
                    d.FieldByName(u"Cod_Emp"_s).SetValue(1);
                    d.FieldByName(u"Cod_Fil"_s).SetValue(1);
                    d.FieldByName(u"Titulo"_s).SetValue(a[0]);
                    d.FieldByName(u"Tipo"_s).SetValue(u"NF"_s);
                    d.FieldByName(u"SERIE"_s).SetValue(a[1]);
                    d.FieldByName(u"Parcela"_s).SetValue(1);
                    d.FieldByName(u"DataVenc"_s).SetValue(a[2].toDate());
                    d.FieldByName(u"ValorDocto"_s).SetValue(a[3].toDouble());
                    d.FieldByName(u"Juros"_s).SetValue(0.0);
                    d.FieldByName(u"Desconto"_s).SetValue(0.0);
                    d.FieldByName(u"TIPOLIQ"_s).SetValue(u"LIQ.TOT"_s);
                    d.FieldByName(u"CodCli"_s).SetValue(a[4]);
                    d.Post();
                    db::Dataset &p = rows.cds_Exibir_Rec_Parc;
                    p.Append();
                    p.FieldByName(u"Cod_Fpg"_s).SetValue(1);
                    p.FieldByName(u"Descricao"_s).SetValue(u"DINHEIRO"_s);
                    p.FieldByName(u"Valor_Pago"_s).SetValue(a[3].toDouble());
                    p.FieldByName(u"Dt_Pagto"_s).SetValue(hoje);
                    p.FieldByName(u"Dt_Movto"_s).SetValue(hoje);
                    p.FieldByName(u"Usuario"_s).SetValue(u"ANA"_s);
                    p.Post();
                    receivables::CalcVlrPagoBaixa(rows);
                    receivables::GravaBaixaTitulos(db, usuario, rows,
                                                   receivables::VinculoCaixaBaixa());
                }))
                return;
            ++day.settled;
        }
    }
}

receipt::MovimentoSalvar entrada(int n)
{
    receipt::MovimentoSalvar m;
    m.empresa = 1;
    m.apelido = u"ANA"_s;
    m.nomeUsuario = u"ANA MARIA"_s;
    m.cfop.COD_FISCAL = u"1102"_s;
    m.cfop.EST = u"E"_s;
    m.cfop.ESTORNO = u"N"_s;
    m.cfop.CONTAS = u"N"_s;
    m.cfop.MOV_ESTOQUE = u"S"_s;
    m.cabecalho = {{u"DATA"_s, QDateTime::currentDateTime()},
                   {u"COD_DIV"_s, 1},
                   {u"COD_FORN"_s, 10},
                   {u"DOC"_s, 5000 + n},
                   {u"CFOP"_s, u"1102"_s},
                   {u"TIPO"_s, u"2"_s},
                   {u"FISCAL"_s, u"N"_s},
                   {u"FLAG"_s, u"F"_s},
                   {u"VR_PRODUTOS"_s, kItems * 7.5}};
    for (int i = 1; i <= kItems; ++i)
        m.itens << receipt::ItemMovimentoSalvar{{{u"ITEM"_s, i},
                                                 {u"PRODUTO"_s,
                                                  QString::number(produtoDoItem(n, i))},
                                                 {u"QTD"_s, 3.0},
                                                 {u"VRUNIT"_s, 2.5},
                                                 {u"VR_TOTAL"_s, 7.5},
                                                 {u"COD_FIL_EST_FISICO"_s, 1},
                                                 {u"CST"_s, u"00"_s}},
                                                {}};
    return m;
}

void receiptDesk(Day &day, db::Database &db)
{
    for (int n = 1; !day.over; ++n) {
        if (!tries(day, u"recebimento"_s, [&] {
                const receipt::ResultadoSalvarMovimento r =
                    receipt::SalvaMovimentoEntrada(db, entrada(n));
                if (!r.gravado)
                    throw Error(r.mensagem);
            }))
            return;
        ++day.receipts;
        // A receipt desk types its entries: one every half second at most.
        QThread::msleep(500);
    }
}

// The server's background analysis, by autovacuum's default rule, checked every second.
void analysisDesk(Day &day, db::Database &db)
{
    while (!day.over) {
        QStringList tables;
        {
            QSqlQuery q = db.exec(
                u"SELECT s.relname FROM pg_stat_user_tables s JOIN pg_class c ON c.oid = s.relid"
                " WHERE s.schemaname = current_schema() AND s.n_mod_since_analyze >"
                " 50 + 0.1 * GREATEST(c.reltuples, 0)"_s);
            while (q.next())
                tables << q.value(0).toString();
        }
        for (const QString &table : std::as_const(tables))
            tarvo::bench::analisa(db, u"ANALYZE "_s + table);
        for (int i = 0; i < 10 && !day.over; ++i)
            QThread::msleep(100);
    }
}

// The invoices' rows, for the baseline.
const QStringList kInvoiceTables{u"NF_LANC"_s, u"NF_LANC_ITEM"_s, u"NF_PEDIDO"_s,
                                 u"NF_FATURA"_s};

struct Row {
    QStringList columns;
    QVariantList values;
};
using InvoiceRows = std::map<QString, std::vector<Row>>;

std::map<int, InvoiceRows> invoiceRows(db::Database &db)
{
    std::map<int, InvoiceRows> out;
    for (const QString &table : kInvoiceTables) {
        QSqlQuery q = db.exec(u"SELECT * FROM %1 WHERE COD_EMP = 1"_s.arg(table));
        while (q.next()) {
            const QSqlRecord r = q.record();
            Row row;
            for (int c = 0; c < r.count(); ++c)
                if (!r.isNull(c)) {
                    row.columns << r.fieldName(c).toUpper();
                    row.values << r.value(c);
                }
            out[r.value(u"COD_LANC"_s).toInt()][table].push_back(std::move(row));
        }
    }
    return out;
}

// The same rows by plain inserts, one transaction per invoice; the time in ms.
double plainInserts(db::Database &db, const std::map<int, InvoiceRows> &all)
{
    {
        db::Transaction tx(db);
        for (const QString &table : kInvoiceTables)
            db.exec(u"DELETE FROM %1 WHERE COD_EMP = 1"_s.arg(table));
        tx.commit();
    }
    QElapsedTimer timer;
    timer.start();
    for (const auto &[codLanc, invoice] : all) {
        db::Transaction tx(db);
        for (const QString &table : kInvoiceTables) {
            const auto it = invoice.find(table);
            if (it == invoice.end())
                continue;
            for (const Row &row : it->second) {
                QStringList marks;
                for (qsizetype i = 0; i < row.values.size(); ++i)
                    marks << u"?"_s;
                db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, row.columns.join(u','),
                                                                   marks.join(u',')),
                        row.values);
            }
        }
        tx.commit();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options o = options(argc, argv);
    QTemporaryDir pasta;
    NfeFiscalFixture f{
        pasta.path(),
        {app::registerAppSchema, commercial::registerCommercialSchema,
         invoicing::registerInvoicingSchema, registerNfeSchema, stock::registerStockSchema,
         sales::registerSalesSchema, catalogue::registerCatalogueSchema,
         integrations::registerIntegrationsSchema, receivables::registerReceivablesSchema,
         pricing::registerPricingSchema, payables::registerPayablesSchema,
         commissions::registerCommissionsSchema, receipt::registerReceiptSchema,
         logistics::registerLogisticsSchema, retail::registerRetailSchema,
         purchasing::registerPurchasingSchema, inventory::registerInventorySchema}};
    db::Database &db = f.db();
    tarvo::testing::ScriptedMessages caixas;
    NFeUtilRoteirizado componente;
    LiberadorNF ana{db};
    seed(db);
    for (int c = 2; c <= kCustomers; ++c)
        f.addCustomer(u"CLIENTE %1 LTDA"_s.arg(c), u"SP"_s, cnpj(c));
    db.exec(u"UPDATE TCLIENTES SET CONTRIBUINTE_ICMS = 'S', IE = '110042490114', DESCONTO = 0"_s);
    QList<int> clientes;
    {
        QSqlQuery q = db.exec(u"SELECT COD_CLI FROM TCLIENTES ORDER BY COD_CLI"_s);
        while (q.next())
            clientes << q.value(0).toInt();
    }
    // As the program does after a load: the tables still empty are left without statistics (an
    // empty table analysed is planned as empty however it grows).
    db::updateStatistics(db);

    // Desks: orders, billing, release, NF-e, settlement, receipt, the server's analysis.
    const bool analysis = o.analysis && db.engine() == db::Engine::Postgres;
    const int desks = o.orderDesks + o.billingDesks + o.releaseDesks + 3 + (analysis ? 1 : 0);
    Day day;
    // The clock starts once every desk is connected, at the first desk's first step; what is
    // counted is what was done when it stops (a desk finishes its step afterwards).
    Counts at;
    double minutes = 0;
    std::once_flag started;
    std::thread clock;
    tarvo::testing::onWorkstations(
        f.testDatabase(), u"dia"_s, desks, [&](int desk, db::Database &own) {
            std::call_once(started, [&] {
                clock = std::thread([&] {
                    QElapsedTimer wall;
                    wall.start();
                    std::this_thread::sleep_for(std::chrono::seconds(o.seconds));
                    at = day.counts();
                    minutes = double(wall.nsecsElapsed()) / 60e9;
                    day.over = true;
                });
            });
            if (desk < o.orderDesks)
                return orderDesk(day, own, desk, clientes);
            const int other = desk - o.orderDesks;
            if (other < o.billingDesks)
                return billingDesk(day, own, other, o.billingDesks,
                                   faturista(other, o.releaseDesks));
            const int after = other - o.billingDesks;
            if (after < o.releaseDesks)
                return releaseDesk(day, own, faturista(after, o.releaseDesks));
            switch (after - o.releaseDesks) {
            case 0:
                return nfeDesk(day, own);
            case 1:
                return settlementDesk(day, own);
            case 2:
                return receiptDesk(day, own);
            default:
                return analysisDesk(day, own);
            }
        });
    clock.join();

    const std::map<int, InvoiceRows> rows = invoiceRows(db);
    const double plainMs = plainInserts(db, rows);
    const double plainPerMinute = rows.empty() ? 0 : double(rows.size()) / (plainMs / 60000);

    std::printf("%s, %d s, %d order desks, %d billing desk(s), %d release desk(s), NF-e, "
                "settlement and receipt desks%s (%d connections; machine shared)\n",
                qPrintable(db.dialect().name()), o.seconds, o.orderDesks, o.billingDesks,
                o.releaseDesks, analysis ? ", background analysis" : "", desks);
    std::printf("  orders finalised:   %6d  %8.1f /min\n", at.orders,
                at.orders / minutes);
    std::printf("  invoices made:      %6d  %8.1f /min (target 1000)\n", at.invoices,
                at.invoices / minutes);
    std::printf("  invoices released:  %6d  %8.1f /min\n", at.released,
                at.released / minutes);
    std::printf("  NF-e generated:     %6d  %8.1f /min\n", at.documents,
                at.documents / minutes);
    std::printf("  titles settled:     %6d  %8.1f /min\n", at.settled,
                at.settled / minutes);
    std::printf("  goods receipts:     %6d  %8.1f /min\n", at.receipts,
                at.receipts / minutes);
    std::printf("  races run again:    %6d\n", at.retries);
    std::printf("  plain inserts of the %zu invoices' rows: %.1f ms, %.1f invoices/min\n",
                rows.size(), plainMs, plainPerMinute);
    if (plainPerMinute > 0 && at.invoices > 0)
        std::printf("  ratio plain inserts / invoices made per minute: %.1fx\n",
                    plainPerMinute / (at.invoices / minutes));
    std::printf("  statements per invoice: billing %.1f, release %.1f, NF-e %.1f, in all %.1f\n",
                day.billing.perDocument(), day.release.perDocument(), day.nfe.perDocument(),
                day.billing.perDocument() + day.release.perDocument() + day.nfe.perDocument());
    for (const QString &failure : day.failures)
        std::printf("  failure: %s\n", qPrintable(failure));
    return day.failures.isEmpty() && at.invoices > 0 ? 0 : 1;
}
