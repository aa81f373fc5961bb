#include "bench/large_database.h"

#include "bench/statistics.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/framework_schema.h"
#include "framework/db/schema.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "nfe/nfe_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tarvo::bench {

namespace {

// Raised whenever what is generated changes, so that no run reuses an older database.
const char kGeneratorVersion[] = "large-distributor-6";

using Size = LargeDatabaseSize;

void registerEverySchema()
{
    db::clearSchemas();
    db::registerFrameworkSchema();
    for (auto registrar :
         {app::registerAppSchema, commercial::registerCommercialSchema,
          invoicing::registerInvoicingSchema, nfe::registerNfeSchema, stock::registerStockSchema,
          sales::registerSalesSchema, catalogue::registerCatalogueSchema,
          integrations::registerIntegrationsSchema, receivables::registerReceivablesSchema,
          pricing::registerPricingSchema, payables::registerPayablesSchema,
          commissions::registerCommissionsSchema, logistics::registerLogisticsSchema,
          inventory::registerInventorySchema, purchasing::registerPurchasingSchema})
        registrar();
}

// What a cached database must carry to be reused: the generator's version, the schema's and
// the sizes.
QString versionMarker()
{
    const QByteArray text =
        QByteArray(kGeneratorVersion) + '/' + db::schemaVersion().toLatin1() + '/' +
        QByteArray::number(Size::products) + '/' + QByteArray::number(Size::customers) + '/' +
        QByteArray::number(Size::orders) + '/' + QByteArray::number(Size::itemsPerOrder);
    return QString::fromLatin1(
        QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16));
}

bool markerMatches(db::Database &db, const QString &marker)
{
    try {
        return db.scalar(QStringLiteral("SELECT VERSAO FROM BENCH_BASE_GRANDE")).toString() ==
               marker;
    } catch (const std::exception &) {
        return false;
    }
}

// Rows of one table: on SQLite many to a statement, through one prepared statement; on
// PostgreSQL through COPY, which takes them several times faster than any INSERT.
class BulkInsert {
public:
    BulkInsert(db::Database &db, const char *table, const char *columns, int columnCount)
        : db_(db), table_(QString::fromLatin1(table)), columns_(QString::fromLatin1(columns)),
          columnCount_(columnCount), rowsPerStatement_(qMax(1, 6000 / columnCount)),
          copy_(db.engine() == db::Engine::Postgres)
    {
        // The guard's big tables are these: a table filled here must be one of them.
        if (!testing::IsLargeTable(table_))
            throw std::runtime_error(std::string("not declared a large table: ") + table);
        filled().insert(table_);
        if (copy_)
            return;
        full_ = db_.prepare(sql(rowsPerStatement_));
        values_.reserve(rowsPerStatement_ * columnCount_);
    }

    void add(std::initializer_list<QVariant> row)
    {
        if (copy_) {
            bool first = true;
            for (const QVariant &v : row) {
                if (!first)
                    buffer_ += '\t';
                first = false;
                appendCopyValue(v);
            }
            buffer_ += '\n';
            if (buffer_.size() > (8 << 20))
                flush();
            return;
        }
        for (const QVariant &v : row)
            values_ << v;
        if (++rows_ == rowsPerStatement_)
            flush();
    }

    void flush()
    {
        if (copy_) {
            if (!buffer_.isEmpty())
                copyBuffer();
            buffer_.clear();
            return;
        }
        if (rows_ == 0)
            return;
        if (rows_ == rowsPerStatement_)
            db_.execPrepared(full_, values_);
        else
            db_.exec(sql(rows_), values_);
        values_.clear();
        rows_ = 0;
    }

    // The tables filled so far by this process.
    static QSet<QString> &filled()
    {
        static QSet<QString> tables;
        return tables;
    }

private:
    QString sql(int rows) const
    {
        QString one = QStringLiteral("(?");
        for (int c = 1; c < columnCount_; ++c)
            one += QStringLiteral(",?");
        one += QLatin1Char(')');
        QStringList all;
        all.reserve(rows);
        for (int r = 0; r < rows; ++r)
            all << one;
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table_, columns_) +
               all.join(QLatin1Char(','));
    }

    // One value in COPY's text format.
    void appendCopyValue(const QVariant &v)
    {
        if (v.isNull()) {
            buffer_ += "\\N";
            return;
        }
        QByteArray text;
        switch (v.typeId()) {
        case QMetaType::QDateTime:
            text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
            break;
        case QMetaType::Double:
            text = QByteArray::number(v.toDouble(), 'g', 15);
            break;
        default:
            text = v.toString().toUtf8();
        }
        for (const char ch : std::as_const(text)) {
            switch (ch) {
            case '\\':
                buffer_ += "\\\\";
                break;
            case '\t':
                buffer_ += "\\t";
                break;
            case '\n':
                buffer_ += "\\n";
                break;
            case '\r':
                buffer_ += "\\r";
                break;
            default:
                buffer_ += ch;
            }
        }
    }

    void copyBuffer()
    {
        const QVariant handle = db_.qt().driver()->handle();
        // The driver's handle names the type by its typedef or by its struct.
        const char *type = handle.typeName();
        if (!type || (std::strcmp(type, "PGconn*") != 0 && std::strcmp(type, "pg_conn*") != 0))
            throw std::runtime_error(std::string("no PostgreSQL connection to copy into: ") +
                                     (type ? type : "none"));
        PGconn *conn = *static_cast<PGconn *const *>(handle.constData());
        const QByteArray command =
            QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table_, columns_).toUtf8();
        PGresult *started = PQexec(conn, command.constData());
        const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
        PQclear(started);
        if (!copying)
            throw std::runtime_error(PQerrorMessage(conn));
        const bool sent = PQputCopyData(conn, buffer_.constData(), int(buffer_.size())) == 1;
        PQputCopyEnd(conn, sent ? nullptr : "not sent");
        bool ok = sent;
        while (PGresult *result = PQgetResult(conn)) {
            ok = ok && PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
        }
        if (!ok)
            throw std::runtime_error(PQerrorMessage(conn));
    }

    db::Database &db_;
    QString table_;
    QString columns_;
    int columnCount_;
    int rowsPerStatement_;
    bool copy_;
    int rows_ = 0;
    QVariantList values_;
    QSqlQuery full_;
    QByteArray buffer_;
};

const char *const kKinds[] = {
    "DETERGENTE LIQUIDO", "SABONETE GLICERINA", "BISCOITO RECHEADO", "REFRIGERANTE COLA",
    "MOLHO DE TOMATE",    "CERVEJA PILSEN",     "AMACIANTE ROUPAS",  "ESPONJA DUPLA",
    "MACARRAO PARAFUSO",  "FARINHA MANDIOCA",   "SARDINHA LATA",     "ERVILHA LATA",
    "VINAGRE ALCOOL",     "DESINFETANTE",       "LEITE CONDENSADO",  "CREME DE LEITE",
    "GELATINA",           "FERMENTO",           "ACHOCOLATADO",      "QUEIJO RALADO"};
const char *const kMakers[] = {"ALFA",  "BETA",  "GAMA", "DELTA", "SIGMA",
                               "OMEGA", "KAPPA", "TETA", "ZETA",  "LAMBDA"};
constexpr int kKindCount = int(sizeof(kKinds) / sizeof(kKinds[0]));
constexpr int kMakerCount = int(sizeof(kMakers) / sizeof(kMakers[0]));

int productOf(int order, int item)
{
    return kFirstGeneratedProduct +
           int((qint64(order) * 37 + qint64(item) * 7919) % Size::products);
}
double quantityOf(int order, int item)
{
    return double((order + item) % 9 + 1);
}
double priceOf(int product)
{
    return 1.5 + product % 17;
}

// Each invoice's receivable: a title of one instalment due in 30 days, paid by its boleto on
// the day. The title and the boleto are numbered by the invoice's key, far above the small
// sets' numbers, so no seu número of a benchmark's own boleto meets a generated one.
class Receivables {
public:
    explicit Receivables(db::Database &db)
        : titulo_(db, "CR_TITULO",
                  "COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA, VALOR, COD_PAGTO, "
                  "COD_VEND, BOLETO, SITUACAO, NF",
                  13),
          parcela_(db, "CR_PARCELAS",
                   "COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO, DT_VECTO_ORIG, "
                   "VR_PAR, SITUACAO, DT_PAGTO, VR_PAGO, BOLID, TIPOLIQ, VR_SALDO, BANCOB, "
                   "CARCOB, OCO_REG, DT_GER_ARQ_REM",
                   19),
          boleto_(db, "CB_BOLETOCOBRANCA",
                  "COD_EMP, NOSSONUMERO, SEUNUMERO, COD_DIV, TITULO, TIPO, SERIE, PARCELA, "
                  "BOLID, COD_FIL, COD_BAN, COD_CAR, OCO_REG, OCORETORNO, DT_EMISSAO, "
                  "DT_VENCTO, VLR_BOLETO, VLR_PAGO, COD_CLI",
                  19),
          baixa_(db, "CR_RECEBIMENTO_PARCELAS",
                 "COD_EMP, COD_FIL, TITULO, TIPO, SERIE, PARCELA, LOTE, TIPOLIQ, VR_SALDO", 9)
    {
    }

    void add(int o, int invoice, const QDateTime &day, double total)
    {
        const QVariant nf = QStringLiteral("NF");
        const QVariant serie = QStringLiteral("2");
        const QVariant banco = QStringLiteral("341");
        const QVariant carteira = QStringLiteral("109");
        const QVariant registrado = QStringLiteral("02");
        const int customer = kFirstGeneratedCustomer + o % Size::customers;
        const QDateTime due = day.addDays(30);
        titulo_.add({1, 1, invoice, nf, serie, customer, day, total, 10, 3, QStringLiteral("S"),
                     QStringLiteral("A"), o + 1});
        parcela_.add({1, 1, invoice, nf, serie, 1, due, due, total, QStringLiteral("A"), due, total,
                      invoice, QStringLiteral("LIQ.TOT"), 0, banco, carteira, registrado, day});
        boleto_.add({1, invoice, QStringLiteral("%1/1").arg(invoice), 1, invoice, nf, serie, 1,
                     invoice, 1, banco, carteira, registrado, QStringLiteral("06"), day, due, total,
                     total, customer});
        // Its settlement batch, numbered by the invoice too.
        baixa_.add({1, 1, invoice, nf, serie, 1, invoice, QStringLiteral("LIQ.TOT"), 0});
    }

    void flush()
    {
        titulo_.flush();
        parcela_.flush();
        boleto_.flush();
        baixa_.flush();
    }

private:
    BulkInsert titulo_;
    BulkInsert parcela_;
    BulkInsert boleto_;
    BulkInsert baixa_;
};

// The stock side of the year: supplier entries of 10 items each, and each product's movement
// history (entries and exits in turn, the balance back at 100,000 after each exit), numbered
// as the branch stock's counter says.
void generateStockHistory(db::Database &db, const QDate &first)
{
    db::Transaction tx(db);
    BulkInsert entrada(db, "CE_MOVIM",
                       "COD_EMP, LANC, COD_DIV, COD_FORN, DOC, SERIE, DATA, DT_EMISSAO, CFOP, "
                       "VR_PRODUTOS, FLAG",
                       11);
    BulkInsert entradaItem(db, "CE_MOVIM_ITEM",
                           "COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL, "
                           "COD_FIL_EST_FISICO",
                           8);
    // Each entry's payable: a supplier title numbered by the entry, one instalment due in 30
    // days, two of three paid.
    BulkInsert titulo(db, "CP_TITULOS",
                      "COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, DT_EMISSAO, VR_TOTAL, "
                      "SITUACAO, FLAG, DOC",
                      10);
    BulkInsert parcela(db, "CP_PARCELAS",
                       "COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA, VR_PARCELA, DT_VENCTO, "
                       "DT_VENCTO_ORIG, DT_PAGTO, VR_PAGO, SITUACAO",
                       11);
    for (int e = 0; e < Size::entries; ++e) {
        const int lanc = kFirstGeneratedEntry + e;
        const QDateTime day(first.addDays(e / 55), QTime(0, 0));
        double total = 0;
        for (int i = 1; i <= Size::itemsPerOrder; ++i) {
            const int product = productOf(e * 3 + 1, i);
            const double qty = 10.0 * quantityOf(e, i);
            const double unit = 1.0 + product % 13;
            total += qty * unit;
            entradaItem.add({1, lanc, i, QString::number(product), qty, unit, qty * unit, 1});
        }
        entrada.add({1, lanc, 1, 1 + e % 200, 500000 + e, QStringLiteral("1"), day, day,
                     QStringLiteral("1102"), total, QStringLiteral("S")});
        const bool pago = e % 3 != 0;
        const QDateTime vencto = day.addDays(30);
        titulo.add({1, 1 + e % 200, lanc, QStringLiteral("NF"), 1, day, total,
                    QString::fromLatin1(pago ? "F" : "A"), QStringLiteral("F"), 500000 + e});
        parcela.add({1, 1 + e % 200, lanc, QStringLiteral("NF"), 1, total, vencto, vencto,
                     pago ? QVariant(vencto) : QVariant(), pago ? QVariant(total) : QVariant(),
                     QString::fromLatin1(pago ? "F" : "A")});
    }
    entrada.flush();
    entradaItem.flush();
    titulo.flush();
    parcela.flush();
    BulkInsert movimento(db, "CE_MOVIMENTO_ESTOQUE",
                         "COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO, DT_MOVIMENTO, DT_LANCAMENTO, "
                         "TIPO_MOVTO, TIPO_BAIXA, UNID, QTD_MOVTO, QTD_FISICO, QTD_FISCAL, "
                         "CUSTO_PRODUTO, HISTORICO, USUARIO",
                         15);
    const QVariant un = QStringLiteral("UN");
    const QVariant usuario = QStringLiteral("CARGA");
    for (int p = 0; p < Size::products; ++p) {
        const int code = kFirstGeneratedProduct + p;
        for (int m = 1; m <= Size::movementsPerProduct; ++m) {
            const bool entry = m % 2 == 1;
            const QDateTime when(first.addDays((m * 17 + p) % 360), QTime(8, 0));
            const double balance = entry ? 100010 : 100000;
            movimento.add({1, code, 1, m, when, when, QString::fromLatin1(entry ? "E" : "S"),
                           QStringLiteral("2"), un, 10, balance, balance,
                           1.0 + p % 13,
                           QString::fromLatin1(entry ? "ENTRADA DE FORNECEDOR" : "VENDA"), usuario});
        }
    }
    movimento.flush();
    tx.commit();
}

// The loads that carried the orders: one a day's 20 orders, closed and settled.
void generateLoads(db::Database &db, const QDate &first)
{
    db::Transaction tx(db);
    BulkInsert romaneio(db, "LG_ROMANEIO", "COD_EMP, ROMID, DATA, SITUACAO", 4);
    BulkInsert documento(db, "LG_ROMANEIO_ITENS",
                         "COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE, COD_FIL, TIPO, SEQ", 8);
    constexpr int ordersPerLoad = 20;
    for (int o = 0; o < Size::orders; ++o) {
        const int load = kFirstGeneratedLoad + o / ordersPerLoad;
        if (o % ordersPerLoad == 0)
            romaneio.add({1, load, QDateTime(first.addDays(o / 550), QTime(0, 0)),
                          QStringLiteral("3")});
        documento.add({1, load, kFirstGeneratedOrder + o, QStringLiteral("PD"),
                       QStringLiteral("0"), 1, QStringLiteral("0"), o % ordersPerLoad + 1});
    }
    romaneio.flush();
    documento.flush();
    tx.commit();
}

// A generated product's description: its kind, maker, line and weight.
QString productDescription(int p)
{
    return QStringLiteral("%1 %2 %3 %4G")
        .arg(QLatin1String(kKinds[p % kKindCount]),
             QLatin1String(kMakers[(p / kKindCount) % kMakerCount]))
        .arg(p / (kKindCount * kMakerCount) + 1)
        .arg(100 * (p % 7 + 1));
}

// Years of purchase orders up to the sales year's last day, from the entries' suppliers, their
// items going round the catalogue (no product twice on an order, each bought several times a
// year): every 40th cancelled (its items left open, as a cancellation leaves them), the last
// ones open or approved, the rest finished.
void generatePurchases(db::Database &db, const QDate &first)
{
    db::Transaction tx(db);
    BulkInsert pedido(db, "CC_PEDIDO",
                      "COD_EMP, COD_PED, DATA, PREV_ENTREGA, VALOR, COD_FORN, COD_COMPRADOR, "
                      "COD_CPG, COD_DIV, SITUACAO, USUARIO_CANCEL, DATA_HORA_CANCEL, "
                      "MOTIVO_CANCEL",
                      13);
    BulkInsert item(db, "CC_PED_ITEM",
                    "COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID, QTD, QTD_BONIF, VR_UNIT, "
                    "VR_TOTAL, SITUACAO",
                    11);
    const int orders = Size::purchaseYears * Size::purchaseOrdersPerYear;
    const QDate start = first.addYears(1 - Size::purchaseYears);
    const qint64 days = start.daysTo(first.addDays((Size::orders - 1) / 550));
    const QVariant un = QStringLiteral("UN");
    const QVariant aberto = QStringLiteral("ABE");
    const QVariant finalizado = QStringLiteral("FIN");
    for (int o = 0; o < orders; ++o) {
        const int code = kFirstGeneratedPurchaseOrder + o;
        const QDateTime day(start.addDays(days * o / (orders - 1)), QTime(8 + o % 10, 0));
        const bool open = o >= orders - Size::openPurchaseOrders;
        const bool cancelled = !open && o % 40 == 39;
        const QString situacao = open ? QString::fromLatin1(o % 2 ? "P" : "A")
                                 : cancelled ? QStringLiteral("C")
                                             : QStringLiteral("F");
        double total = 0;
        for (int i = 1; i <= Size::itemsPerPurchaseOrder; ++i) {
            const int k = int((qint64(o) * Size::itemsPerPurchaseOrder + i - 1) % Size::products);
            const int p = int((qint64(k) * 7919) % Size::products);
            const int product = kFirstGeneratedProduct + p;
            const double qty = 12.0 * quantityOf(o, i);
            const double unit = 1.0 + product % 13;
            total += qty * unit;
            item.add({1, code, i, QString::number(product), productDescription(p), un, qty, 0,
                      unit, qty * unit, open || cancelled ? aberto : finalizado});
        }
        pedido.add({1, code, day, day.addDays(7), total, 1 + o % 200, 1 + o % 5, 10, 1, situacao,
                    cancelled ? QVariant(QStringLiteral("CARGA")) : QVariant(),
                    cancelled ? QVariant(day.addDays(1)) : QVariant(),
                    cancelled ? QVariant(QStringLiteral("FORNECEDOR SEM ESTOQUE")) : QVariant()});
    }
    pedido.flush();
    item.flush();
    tx.commit();
}

void generate(db::Database &db)
{
    QElapsedTimer timer;
    timer.start();
    const QVariant un = QStringLiteral("UN");
    const QVariant no = QStringLiteral("N");
    {
        db::Transaction tx(db);
        BulkInsert produto(db, "CE_PRODUTOS",
                           "COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, COD_SET, ESTOQUE, "
                           "EST_FISCAL, VR_COMPRA, VR_VENDA, PESO_LIQ, PESO_BRUTO, INC_ICM",
                           13);
        BulkInsert filial(db, "CE_ESTOQUEFILIAL",
                          "COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL, SEQ_MOVIMENTO", 6);
        BulkInsert linha(db, "CE_PRODUTOS_TRIB",
                         "COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, RED_BC_ICMS, COD_FISCAL", 7);
        for (int p = 0; p < Size::products; ++p) {
            const int code = kFirstGeneratedProduct + p;
            const QString description = productDescription(p);
            produto.add({1, code, QStringLiteral("2%1").arg(code, 12, 10, QLatin1Char('0')),
                         description, un, 1 + p % 2, 100000, 100000, 1.0 + p % 13, priceOf(code),
                         0.5 + p % 17 * 0.25, 0.6 + p % 17 * 0.25, QStringLiteral("S")});
            filial.add({1, 1, code, 100000, 100000, Size::movementsPerProduct});
            linha.add({1, code, QStringLiteral("5102"), QStringLiteral("SP"), 18, 0, 1});
        }
        produto.flush();
        filial.flush();
        linha.flush();
        BulkInsert cliente(db, "TCLIENTES",
                           "COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, "
                           "CIDADE, BAIRRO, UF, FLAG",
                           10);
        for (int c = 0; c < Size::customers; ++c) {
            const int code = kFirstGeneratedCustomer + c;
            cliente.add(
                {1, code, QStringLiteral("J"), QStringLiteral("CLIENTE GERADO %1 LTDA").arg(code),
                 QStringLiteral("MERCADO %1").arg(code), QString::number(20000000000000LL + code),
                 50, QStringLiteral("CENTRO"), QStringLiteral("SP"), no});
        }
        cliente.flush();
        tx.commit();
    }
    std::printf("  products and customers: %.1f s\n", double(timer.elapsed()) / 1000);

    // Orders and invoices in slices, each slice one transaction.
    constexpr int slice = 20000;
    const QDate first(2025, 1, 2);
    for (int from = 0; from < Size::orders; from += slice) {
        db::Transaction tx(db);
        BulkInsert pedido(db, "PV_PEDIDO",
                          "COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO, TIPO_MOVTO, "
                          "SITUACAO, STATUS_PED, DATA, DT_ENTREGA, VR_PEDIDO",
                          12);
        BulkInsert item(db, "PV_PED_ITEM",
                        "COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, QTD_SOLIC, VR_UNIT, "
                        "DESCONTO, VR_TOTAL, CANCELADO",
                        11);
        BulkInsert nota(db, "NF_LANC",
                        "COD_EMP, COD_DIV, COD_LANC, DATA, NF, SERIE, ESPECIE_NF, COD_CLI, "
                        "DT_EMISSAO, DT_SAIDA, CFOP, CPG, VR_PRODUTOS, VR_NF, FLAG, "
                        "NFE_SITUACAO",
                        16);
        BulkInsert notaItem(db, "NF_LANC_ITEM",
                            "COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, SIT_TRIB, QTD, VR_UNIT, "
                            "VR_TOTAL, ICMS, PEDIDO, CFOP_NFS",
                            12);
        BulkInsert notaPedido(db, "NF_PEDIDO", "COD_EMP, COD_DIV, COD_LANC, COD_PED", 4);
        Receivables receivables(db);
        for (int o = from; o < qMin(Size::orders, from + slice); ++o) {
            const int order = kFirstGeneratedOrder + o;
            const int invoice = kFirstGeneratedInvoice + o;
            // About 550 orders a day over the year.
            const QDateTime day(first.addDays(o / 550), QTime(0, 0));
            double total = 0;
            for (int i = 1; i <= Size::itemsPerOrder; ++i) {
                const int product = productOf(o, i);
                const double qty = quantityOf(o, i);
                const double unit = priceOf(product);
                total += qty * unit;
                const QString code = QString::number(product);
                item.add({1, order, i, code, un, qty, qty, unit, 0, qty * unit, no});
                notaItem.add({1, 1, invoice, i, code, QStringLiteral("000"), qty, unit, qty * unit,
                              18, order, QStringLiteral("5102")});
            }
            pedido.add({1, order, 1, kFirstGeneratedCustomer + o % Size::customers, 3, 10, 1,
                        QStringLiteral("F"), QStringLiteral("F"), day, day.addDays(2), total});
            // Authorised long ago ('7'): never pending NF-e generation.
            nota.add({1, 1, invoice, day, o + 1, QStringLiteral("2"), QStringLiteral("NFE"),
                      kFirstGeneratedCustomer + o % Size::customers, day, day.addDays(1),
                      QStringLiteral("5102"), 10, total, total, QStringLiteral("I"),
                      QStringLiteral("7")});
            notaPedido.add({1, 1, invoice, order});
            receivables.add(o, invoice, day, total);
        }
        pedido.flush();
        item.flush();
        nota.flush();
        notaItem.flush();
        notaPedido.flush();
        receivables.flush();
        tx.commit();
    }
    std::printf("  orders, items, invoices and titles: %.1f s\n", double(timer.elapsed()) / 1000);
    generateStockHistory(db, first);
    generateLoads(db, first);
    std::printf("  stock entries, movements and loads: %.1f s\n", double(timer.elapsed()) / 1000);
    generatePurchases(db, first);
    std::printf("  purchase orders: %.1f s\n", double(timer.elapsed()) / 1000);
    for (const QString &table : testing::LargeTables())
        if (!BulkInsert::filled().contains(table))
            throw std::runtime_error("a large table the generator does not fill: " +
                                     table.toStdString());
    // A bulk load: the plans over it start from its statistics, as after the program's own.
    db::updateStatistics(db);
}

void writeMarker(db::Database &db, const QString &marker)
{
    db.exec(QStringLiteral("CREATE TABLE BENCH_BASE_GRANDE (VERSAO VARCHAR(40))"));
    db.exec(QStringLiteral("INSERT INTO BENCH_BASE_GRANDE (VERSAO) VALUES (?)"), {marker});
}

// SQLite: the file under the temporary folder, named after its marker.
QString sqliteCacheFile(const QString &marker)
{
    QDir dir(QDir::temp().filePath(QStringLiteral("tarvo-bench")));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(QStringLiteral("large_%1.db").arg(marker));
}

// Branches on different schemas share the folder, each with its own marker: the caches used
// most recently are kept, so that they do not rebuild each other's, and older ones go to keep
// the disk bounded (each is over a gigabyte).
constexpr int kSqliteCachesKept = 3;

// Marks the cache as just used: the caches are kept by the time they were last used.
void touchSqliteCache(const QString &file)
{
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

// Removes all but the `kept` most recently used caches of the folder, with their journals.
void removeOldSqliteCaches(QDir dir, int kept)
{
    const QFileInfoList caches =
        dir.entryInfoList({QStringLiteral("large_*.db")}, QDir::Files, QDir::Time);
    for (qsizetype i = kept; i < caches.size(); ++i)
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            dir.remove(caches.at(i).fileName() + QLatin1String(suffix));
}

// Builds it under a name of this process's own and renames it into place.
void buildSqliteCache(const QString &file, const QString &marker)
{
    QDir dir = QFileInfo(file).dir();
    dir.remove(QFileInfo(file).fileName()); // stale: its marker did not match
    removeOldSqliteCaches(dir, kSqliteCachesKept - 1);
    const QString building =
        dir.filePath(QStringLiteral("building_%1.db").arg(QCoreApplication::applicationPid()));
    QFile::remove(building);
    std::printf("building the large database (SQLite) in %s\n", qPrintable(file));
    {
        db::ConnectionSettings s;
        s.sqliteFile = building;
        auto db = db::Database::open(s, QStringLiteral("large database"));
        db::applySchema(*db);
        // Only this throw-away file is written without a journal or syncing.
        db->exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        db->exec(QStringLiteral("PRAGMA synchronous = OFF"));
        db->exec(QStringLiteral("PRAGMA cache_size = -262144"));
        generate(*db);
        writeMarker(*db, marker);
        db->exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    for (const char *suffix : {"-wal", "-shm"})
        QFile::remove(building + QLatin1String(suffix));
    if (!QFile::rename(building, file))
        throw std::runtime_error("the large database could not be put in place");
}

db::ConnectionSettings postgresSettings()
{
    db::ConnectionSettings s;
    s.engine = db::Engine::Postgres;
    s.host = qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("PGPORT");
    s.user = qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
    s.database = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
    s.password = qEnvironmentVariable("PGPASSWORD");
    return s;
}

// PostgreSQL: a template database on the server, copied by CREATE DATABASE … TEMPLATE.
QString postgresCache(db::Database &admin, const QString &marker)
{
    const QString name = QStringLiteral("tarvo_bench_large_%1").arg(marker);
    const auto exists = [&admin](const QString &database) {
        return admin
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"),
                           {database})
                   .toInt() > 0;
    };
    if (exists(name)) {
        db::ConnectionSettings s = postgresSettings();
        s.database = name;
        auto db = db::Database::open(s, QStringLiteral("large database check"));
        if (markerMatches(*db, marker))
            return name;
    }
    QSqlQuery stale = admin.exec(QStringLiteral("SELECT datname FROM pg_database WHERE datname "
                                                "LIKE 'tarvo_bench_large_%'"));
    QStringList old;
    while (stale.next())
        old << stale.value(0).toString();
    stale.finish();
    for (const QString &o : old)
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(o));
    const QString building =
        QStringLiteral("tarvo_bench_building_%1").arg(QCoreApplication::applicationPid());
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
    admin.exec(QStringLiteral("CREATE DATABASE %1").arg(building));
    std::printf("building the large database (PostgreSQL) as %s\n", qPrintable(name));
    {
        db::ConnectionSettings s = postgresSettings();
        s.database = building;
        auto db = db::Database::open(s, QStringLiteral("large database"));
        db::applySchema(*db);
        db->exec(QStringLiteral("SET synchronous_commit = off"));
        generate(*db);
        writeMarker(*db, marker);
    }
    admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
    return name;
}

bool withoutStatisticsAsked = false;
bool asRestoredAsked = false;

bool asRestoredRequested()
{
    return asRestoredAsked || qEnvironmentVariableIntValue("TARVO_BENCH_AS_RESTORED") > 0;
}

// The copy as a database never analysed. PostgreSQL: no column statistics, and by default the
// sizes a schema created empty and then filled by use keeps until its first ANALYZE: each table
// unknown (reltuples -1, no pages), each of its indexes as made on the empty table: no rows, a
// b-tree's metapage alone, a GIN index's metapage and root (the schema has no other kind). As
// restored (indexes made after the load), the sizes the cache's ANALYZE counted stay, as CREATE
// INDEX would have counted them. SQLite: no sqlite_stat1.
void forgetStatistics(db::Database &db)
{
    if (db.engine() == db::Engine::Postgres) {
        db::Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM pg_statistic WHERE starelid IN (SELECT c.oid FROM"
                               " pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                               " WHERE n.nspname = current_schema())"));
        if (!asRestoredRequested()) {
            db.exec(QStringLiteral(
                "UPDATE pg_class SET reltuples = 0, relallvisible = 0, relpages = CASE WHEN"
                " relam = (SELECT oid FROM pg_am WHERE amname = 'gin') THEN 2 ELSE 1 END WHERE"
                " oid IN (SELECT i.indexrelid FROM pg_index i JOIN pg_class t ON t.oid ="
                " i.indrelid WHERE t.relkind = 'r' AND t.relnamespace = CAST(current_schema() AS"
                " regnamespace))"));
            db.exec(QStringLiteral(
                "UPDATE pg_class SET reltuples = -1, relpages = 0, relallvisible = 0 WHERE relkind"
                " = 'r' AND relnamespace = CAST(current_schema() AS regnamespace)"));
        }
        tx.commit();
        return;
    }
    db.exec(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat4"));
}

} // namespace

bool withoutStatisticsRequested()
{
    return withoutStatisticsAsked || semEstatisticasPedido() || asRestoredRequested();
}

bool fullSizeRequested(int &argc, char **argv)
{
    bool asked = qEnvironmentVariableIntValue("TARVO_BENCH_FULL") > 0;
    if (asRestoredRequested())
        qputenv("TARVO_BENCH_SEM_ESTATISTICAS", "1");
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--full") == 0)
            asked = true;
        else if (std::strcmp(argv[i], "--without-statistics") == 0 ||
                 std::strcmp(argv[i], "--as-restored") == 0) {
            // The small set's ANALYZE (statistics.h) is left out as well.
            withoutStatisticsAsked = true;
            asRestoredAsked = asRestoredAsked || std::strcmp(argv[i], "--as-restored") == 0;
            qputenv("TARVO_BENCH_SEM_ESTATISTICAS", "1");
        }
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return asked;
}

int runOnBothSets(bool full, std::initializer_list<void (*)()> schemas,
                  const std::function<double(db::Database &, const char *)> &measure,
                  const char *what)
{
    double small = 0;
    {
        testing::TestDatabase t(schemas);
        small = measure(t.db(), "small set");
        if (small < 0)
            return 1;
    }
    if (!full)
        return 0;
    LargeDatabase large(schemas);
    const double big = measure(large.db(), "full size");
    if (big < 0)
        return 1;
    std::printf("ratio %s: small set %.1fx, full size %.1fx%s\n", what, small, big,
                !withoutStatisticsRequested() ? ""
                : asRestoredRequested()       ? " (without statistics, as restored)"
                                              : " (without statistics)");
    return 0;
}

LargeDatabase::LargeDatabase(std::initializer_list<void (*)()> registrars)
{
    open();
    db::clearSchemas();
    db::registerFrameworkSchema();
    for (auto registrar : registrars)
        registrar();
}

void LargeDatabase::open()
{
    registerEverySchema();
    const QString marker = versionMarker();
    const bool postgres = testing::TestDatabase::engine() == db::Engine::Postgres;
    if (!postgres) {
        // The marker is read in the copy: a connection to the cache itself would turn it into
        // a write-ahead-log database.
        const QString cache = sqliteCacheFile(marker);
        settings_.sqliteFile = dir_.filePath(QStringLiteral("large.db"));
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt > 0 || !QFileInfo::exists(cache))
                buildSqliteCache(cache, marker);
            else
                touchSqliteCache(cache);
            QFile::remove(settings_.sqliteFile);
            if (!QFile::copy(cache, settings_.sqliteFile))
                throw std::runtime_error("the large database could not be copied");
            db_ = db::Database::open(settings_, QStringLiteral("bench"));
            if (markerMatches(*db_, marker)) {
                if (withoutStatisticsRequested())
                    forgetStatistics(*db_);
                return;
            }
            db_.reset();
            for (const char *suffix : {"-wal", "-shm"})
                QFile::remove(settings_.sqliteFile + QLatin1String(suffix));
        }
        throw std::runtime_error("the large database was built without its marker");
    }
    settings_ = postgresSettings();
    admin_ = db::Database::open(settings_, QStringLiteral("admin"));
    admin_->exec(QStringLiteral("SET client_min_messages = error"));
    const QString tpl = postgresCache(*admin_, marker);
    copy_ = QStringLiteral("tarvo_bench_work_%1").arg(QCoreApplication::applicationPid());
    admin_->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(copy_));
    admin_->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(copy_, tpl));
    settings_.database = copy_;
    db_ = db::Database::open(settings_, QStringLiteral("bench"));
    if (withoutStatisticsRequested())
        forgetStatistics(*db_);
}

LargeDatabase::~LargeDatabase()
{
    db_.reset();
    if (admin_ && !copy_.isEmpty()) {
        try {
            admin_->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(copy_));
        } catch (const std::exception &) {
            // the throw-away server may be gone already
        }
    }
}

} // namespace tarvo::bench
