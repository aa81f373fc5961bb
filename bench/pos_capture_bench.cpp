// The capture of a register's movement file (CapturaMovimentoPDV: the file read, every sale
// written as an order in its own transaction with its items, payment and stock exits) of
// 10,000 sales of 5 items, against plain inserts of the same rows (the order, its items, its
// payment, the stock movements and balances), one transaction per sale, in the same run
// (target: the capture under 3x the inserts). --sales=N measures another size. SQLite, or
// PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server; with --full
// the same again over the full-size database (bench/large_database.h).

#include "bench/bench_session.h"
#include "bench/large_database.h"
#include "bench/smoke.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/captura_pdv.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

int salesCount = 10000;
constexpr int itemsPerSale = 5;
constexpr int products = 500;
constexpr int firstProduct = 900001;

void campo(QByteArray &linha, int pos, const QByteArray &valor)
{
    if (linha.size() < pos - 1 + valor.size())
        linha.append(QByteArray(pos - 1 + valor.size() - linha.size(), ' '));
    linha.replace(pos - 1, valor.size(), valor);
}

int produto(int venda, int item)
{
    return firstProduct + (venda * itemsPerSale + item) % products;
}

// Register 9 of company 1 (physical stock), its movement type, the consumer, the products.
void seed(db::Database &db)
{
    db::Transaction tx(db);
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES "
            "(1, 9001, 'VENDA PDV', 'S', 'S')"_s);
    db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, MODIMPECF, FORMA_DE_CALCULO,"
            " TIPO_MOVTO, COD_DIV, CFOP) VALUES (1, 9, 'CAIXA 09', '0', 2, 9001, 1, '5102')"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CPG, CLIGERCR, CLIGERVDA) "
            "VALUES (1, 999999, 'CONSUMIDOR', 0, 'N', 'S')"_s);
    for (int p = firstProduct; p < firstProduct + products; ++p) {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, "
                "EST_FISCAL) VALUES (1, ?, 'PRODUTO PDV', 'UN', 1000000, 1000000)"_s,
                {p});
        // Branch 2's rows take the plain inserts, kept apart from the capture's movements.
        for (int filial : {1, 2})
            db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, "
                    "EST_FISCAL, QTD_EMPENHO) VALUES (1, ?, ?, 1000000, 1000000, 0)"_s,
                    {filial, p});
    }
    tx.commit();
}

// The day file of `salesCount` sales, numbered from `primeira`.
QString arquivo(const QString &pasta, int primeira)
{
    QByteArray bytes;
    for (int v = 0; v < salesCount; ++v) {
        QByteArray vda("VDA");
        campo(vda, 5, QByteArray::number(primeira + v));
        campo(vda, 16, "1");
        campo(vda, 18, "25,00");
        campo(vda, 103, "17/12/2026 10:00:00");
        campo(vda, 125, "999999");
        campo(vda, 237, "BENCH");
        campo(vda, 278, "9");
        bytes += vda + "\r\n";
        for (int i = 0; i < itemsPerSale; ++i) {
            QByteArray mov("MOV");
            campo(mov, 5, QByteArray::number(primeira + v));
            campo(mov, 16, QByteArray::number(i + 1));
            campo(mov, 38, QByteArray::number(produto(v, i)));
            campo(mov, 49, "1,000");
            campo(mov, 66, "5,00");
            campo(mov, 99, "1");
            campo(mov, 101, "3,00");
            campo(mov, 152, "UN");
            bytes += mov + "\r\n";
        }
    }
    const QString caminho = QDir(pasta).filePath(u"movto_%1.txt"_s.arg(primeira));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return caminho;
}

double capture(db::Database &db, const QString &caminho)
{
    retail::ParametrosCaptura p;
    p.empresa = 1;
    p.filial = 1;
    p.arquivo = caminho;
    p.formaDinheiro = 1;
    p.apelidoUsuario = u"BENCH"_s;
    QElapsedTimer t;
    t.start();
    const retail::ResultadoCaptura r = retail::CapturaMovimentoPDV(db, p);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (r.gravadas != salesCount) {
        std::printf("the capture wrote %d of %d sales: %s\n", r.gravadas, salesCount,
                    qPrintable(r.log.value(0) + r.mensagem));
        return -1;
    }
    return ms;
}

// The same rows, inserted as they stand.
double plainInserts(db::Database &db, int primeira)
{
    QElapsedTimer t;
    t.start();
    qint64 seq = db.scalar(u"SELECT COALESCE(MAX(SEQ_MOVIMENTO), 0) FROM CE_MOVIMENTO_ESTOQUE"_s)
                     .toLongLong();
    const QDateTime quando(QDate(2026, 12, 17), QTime(10, 0));
    for (int v = 0; v < salesCount; ++v) {
        db::Transaction tx(db);
        const int pedido = 5000000 + primeira + v;
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, DT_ENTREGA, "
                "SITUACAO, NUMVENPDV, COD_CAIXA, VR_PEDIDO, USUARIO) VALUES (1, ?, 1, 999999, ?, "
                "?, 'F', ?, 9, 25, 'BENCH')"_s,
                {pedido, QDateTime(quando.date(), QTime(0, 0)), quando,
                 u"B%1-9"_s.arg(primeira + v)});
        for (int i = 0; i < itemsPerSale; ++i) {
            const int p = produto(v, i);
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, "
                    "VR_UNIT, VR_TOTAL, VR_CUSTO, CANCELADO) VALUES (1, ?, ?, ?, 'UN', 1, 5, 5, 3,"
                    " 'N')"_s,
                    {pedido, i + 1, QString::number(p)});
            db.exec(u"UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = ESTOQUE - 1 WHERE COD_EMP = 1 AND "
                    "COD_FIL = 2 AND COD_PROD = ?"_s,
                    {p});
            db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, "
                    "SEQ_MOVIMENTO, DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, UNID, "
                    "QTD_MOVTO, QTD_FISICO, QTD_FISCAL) VALUES (1, ?, 2, ?, ?, ?, 'S', '0', 'UN', "
                    "1, 1, 0)"_s,
                    {p, ++seq, quando, quando});
        }
        db.exec(u"INSERT INTO PV_PEDIDO_FORMA_PAGTO_PDV (COD_EMP, COD_PED, SEQ, COD_FORMA_PAGTO, "
                "VALOR) VALUES (1, ?, 1, 1, 25)"_s,
                {pedido});
        tx.commit();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

double measure(db::Database &db, const char *set)
{
    bench::entraSessaoBench();
    seed(db);
    QTemporaryDir pasta;
    std::printf("%s, %s, %d sales of %d items over %d products:\n",
                qPrintable(db.dialect().name()), set, salesCount, itemsPerSale, products);
    const QString caminho = arquivo(pasta.path(), 1);
    if (caminho.isEmpty())
        return -1;
    const double inserts = plainInserts(db, 1);
    const double captura = capture(db, caminho);
    if (captura < 0)
        return -1;
    std::printf("    CapturaMovimentoPDV:               %10.1f ms\n", captura);
    std::printf("    plain inserts of the same rows:    %10.1f ms\n", inserts);
    std::printf("    ratio capture / inserts: %.2fx\n", captura / inserts);
    return captura / inserts;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--sales=", 8) == 0)
            salesCount = std::max(1, std::atoi(argv[i] + 8));
    salesCount = bench::smokeOr(salesCount, 3);
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    setHomeFolder(home.path());
    const auto schemas = {app::registerAppSchema,           commercial::registerCommercialSchema,
                          stock::registerStockSchema,       sales::registerSalesSchema,
                          pricing::registerPricingSchema,   receivables::registerReceivablesSchema,
                          payables::registerPayablesSchema, invoicing::registerInvoicingSchema,
                          retail::registerRetailSchema};
    return bench::runOnBothSets(full, schemas, measure, "capture / inserts");
}
