// The order entry's save (GravaPedido) of a new finalised order of 200 items, against the
// baseline of the same header and item rows inserted plainly with the same 200 stock exits
// through MovimentaEstoque (the number drawn from the same counter), one transaction each, in
// the same run, first over the catalogue without planner statistics (as a new company's typed in
// by hand: on PostgreSQL the save itself gathers them for the catalogue it finds never analysed,
// in the first round), then after its statistics are gathered. The growth per item is read from
// two runs, --items=50 and --items=1000 (target: no more than 24x). SQLite, or PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them). Prints the median time per order and the ratio; with --full (or TARVO_BENCH_FULL=1)
// the same again over the full-size database (bench/large_database.h), both ratios at the end.

#include "bench/bench_session.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/gravacao_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/numeracao_pedido.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace tarvo;

namespace {

// The order's items; --items=N measures another size (the growth per item).
int itemCount = 200;
constexpr int rounds = 5;

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A new order, as the order list asks for it.
class Lista : public sales::ListaPedidos {
public:
    bool NovoPedido() const override { return true; }
    bool AlteraPedido() const override { return false; }
    QString MarcaReabertura() const override { return s("N"); }
    void LimpaMarcaReabertura() override {}
    std::optional<int> LoteDigitacaoAtual() const override { return std::nullopt; }
    void ConsultaLoteDigitacao() override {}
    bool AtualizaStatusPedido(int, const QString &) override { return true; }
    bool PedidoInfracommercePagtoAprovado(int, int) override { return false; }
    void PedidoFechado() override {}
};

void seed(db::Database &db)
{
    db::Transaction tx(db);
    db.exec(s("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"));
    db.exec(s("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES "
              "(1, 50, 'CAMPINAS', 'SP')"));
    db.exec(s("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, CNPJ, CIDADE, "
              "UF) VALUES (1, 7, 'F', 'CLIENTE', '', 50, 'SP')"));
    db.exec(s("INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO, "
              "COD_CID, UF, TIPO, PADRAO, ATIVO) VALUES (1, 7, 1, 'RUA A', 50, 'SP', 'E', 'S', "
              "'S')"));
    db.exec(s("INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')"));
    db.exec(s("INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA, "
              "HAB_ESTOQUE, HAB_FINANCEIRO) VALUES (1, 1, 'VENDA', 'S', 'S', 'S', 'S')"));
    db.exec(s("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO) "
              "VALUES (1, 10, '28/56 DIAS', 2, 0)"));
    db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO) "
              "VALUES (1, 10, 1, 50, 28), (1, 10, 2, 50, 56)"));
    db.exec(s("INSERT INTO VD_PARAMETRO (IMPPEDVENFIN) VALUES ('N')"));
    db.exec(s("INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"));
    db.exec(s("INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"));
    for (int p = 1; p <= itemCount; ++p) {
        db.exec(s("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, "
                  "EST_FISCAL, VR_COMPRA) VALUES (1, ?, ?, 'UN', 100000, 100000, 1)"),
                {p, s("PRODUTO %1").arg(p)});
        db.exec(s("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, "
                  "EST_FISCAL) VALUES (1, 1, ?, 100000, 100000)"),
                {p});
    }
    tx.commit();
}

double quantity(int p)
{
    return double(p % 9 + 1);
}
double price(int p)
{
    return 1.5 + p % 17;
}

// Returns the time of one save, or a negative value after printing why it failed.
double save(db::Database &db)
{
    sales::Tdm_venda dm(db);
    sales::EstadoPedido estado;
    Lista lista;
    db::Dataset enderecos(&db);
    enderecos.setSql(s("SELECT * FROM TCLIENTES_ENDERECOS WHERE COD_EMP = 1 AND COD_CLI = 7"));
    enderecos.Open();
    dm.tbPedido.ParamByName(s("COD_EMP")).SetValue(1);
    dm.tbPedido.ParamByName(s("COD_PED")).SetValue(0);
    dm.tbPedido.Open();
    dm.tbPedido.Insert();
    const auto set = [&](const char *f, const QVariant &v) {
        dm.tbPedido.FieldByName(s(f)).SetValue(v);
    };
    set("COD_EMP", 1);
    set("COD_PED", 0);
    set("COD_DIV", 1);
    set("COD_CLI", 7);
    set("COD_VEND", 3);
    set("COD_PAGTO", 10);
    set("COD_ENDERECO", 1);
    set("DATA", QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    set("DT_ENTREGA", QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
    set("SITUACAO", s("F"));
    set("STATUS_PED", s("D"));
    set("TIPO_MOVTO", 1);
    db::Dataset &i = dm.tbPed_item;
    i.Open();
    for (int p = 1; p <= itemCount; ++p) {
        i.Append();
        i.FieldByName(s("ITEM")).SetValue(p);
        i.FieldByName(s("COD_PROD")).SetValue(QString::number(p));
        i.FieldByName(s("UNID")).SetValue(s("UN"));
        i.FieldByName(s("QTD")).SetValue(quantity(p));
        i.FieldByName(s("QTD_SOLIC")).SetValue(quantity(p));
        i.FieldByName(s("VR_UNIT")).SetValue(price(p));
        i.FieldByName(s("VR_VENDA_ORIG")).SetValue(price(p));
        i.FieldByName(s("VR_TOTAL")).SetValue(price(p) * quantity(p));
        i.FieldByName(s("CANCELADO")).SetValue(s("N"));
        i.FieldByName(s("COD_FIL_EST_FISICO")).SetValue(1);
        i.Post();
    }
    sales::ContextoGravacaoPedido ctx{dm, estado, lista};
    ctx.enderecos = &enderecos;
    ctx.filialJanela = 1;
    ctx.clienteDigitado = 7;
    QElapsedTimer timer;
    timer.start();
    if (sales::GravaPedido(ctx) != sales::ResultadoGravacaoPedido::Gravado) {
        std::printf("the save failed\n");
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double baseline(db::Database &db)
{
    QElapsedTimer timer;
    timer.start();
    db::Transaction tx(db);
    const int order = sales::ProximoNumeroPedidoVenda(db, 1);
    db.exec(s("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO, "
              "TIPO_MOVTO, SITUACAO, STATUS_PED, DATA, DT_ENTREGA) VALUES (1, ?, 1, 7, 3, 10, 1, "
              "'F', 'D', ?, ?)"),
            {order, QDateTime(QDate(2026, 12, 18), QTime(0, 0)),
             QDateTime(QDate(2026, 12, 20), QTime(0, 0))});
    for (int p = 1; p <= itemCount; ++p) {
        db.exec(s("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, "
                  "QTD_SOLIC, VR_UNIT, VR_TOTAL, CANCELADO) VALUES (1, ?, ?, ?, 'UN', ?, ?, ?, ?, "
                  "'N')"),
                {order, p, QString::number(p), quantity(p), quantity(p), price(p),
                 price(p) * quantity(p)});
        stock::MovimentaEstoque(db, 1, 1, p, s("UN"), s("S"), quantity(p),
                                s("Faturamento pelo pedido de venda %1 filial 1").arg(order),
                                s("BENCH"), s("0"));
    }
    tx.commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Medida {
    double savedMs = 0;
    double plainMs = 0;
};

// The rounds of one phase; a negative save time when a save failed.
Medida fase(db::Database &db)
{
    std::vector<double> plain;
    std::vector<double> saved;
    for (int r = 0; r < rounds; ++r) {
        plain.push_back(baseline(db));
        const double ms = save(db);
        if (ms < 0)
            return {-1, 0};
        saved.push_back(ms);
    }
    return {tarvo::bench::median(saved), tarvo::bench::median(plain)};
}

void print(const Medida &m, const char *phase)
{
    std::printf("  %s:\n", phase);
    std::printf("    GravaPedido:                          %9.1f ms\n", m.savedMs);
    std::printf("    header, items and stock exits alone:  %9.1f ms\n", m.plainMs);
    std::printf("    ratio save / plain writes: %.1fx\n", m.savedMs / m.plainMs);
}

// The rounds over one database, first on the catalogue as written (no planner statistics, as
// a new company's), then after the catalogue's statistics are gathered, as the program does
// after a catalogue import; returns the second ratio, or a negative value when a save failed.
double measure(db::Database &db, const char *set)
{
    bench::entraSessaoBench();
    seed(db);
    std::printf("%s, %s, one finalised order of %d items, median of %d rounds:\n",
                qPrintable(db.dialect().name()), set, itemCount, rounds);
    const Medida semEstatisticas = fase(db);
    if (semEstatisticas.savedMs < 0)
        return -1;
    print(semEstatisticas, "catalogue without statistics");
    db::updateStatistics(db, {QStringLiteral("CE_PRODUTOS"), QStringLiteral("CE_ESTOQUEFILIAL")});
    const Medida comEstatisticas = fase(db);
    if (comEstatisticas.savedMs < 0)
        return -1;
    print(comEstatisticas, "after the catalogue's statistics");
    return comEstatisticas.savedMs / comEstatisticas.plainMs;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--items=", 8) == 0)
            itemCount = std::max(1, std::atoi(argv[i] + 8));
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    setHomeFolder(home.path());
    const auto schemas = {app::registerAppSchema,
                          commercial::registerCommercialSchema,
                          stock::registerStockSchema,
                          sales::registerSalesSchema,
                          pricing::registerPricingSchema,
                          receivables::registerReceivablesSchema,
                          payables::registerPayablesSchema,
                          invoicing::registerInvoicingSchema,
                          commissions::registerCommissionsSchema,
                          logistics::registerLogisticsSchema};
    return bench::runOnBothSets(full, schemas, measure, "save / plain writes");
}
