// libFuzzer target: any bytes as a principal's processed NF-e (nfeProc) of the broker desk, read
// from a file as its window reads it, over an in-memory database that knows one customer and
// one product (so both the found and the unknown recipient and item are taken).

#include "framework/db/database.h"
#include "nfe/leitura_broker.h"
#include "tools/fuzz/fuzz_input.h"

#include <memory>

namespace {

tarvo::db::Database &database()
{
    using namespace tarvo;
    static const std::unique_ptr<db::Database> db = [] {
        db::ConnectionSettings settings;
        settings.sqliteFile = QStringLiteral(":memory:");
        auto opened = db::Database::open(settings, QStringLiteral("fuzz"));
        opened->exec(QStringLiteral(
            "CREATE TABLE TCLIENTES (COD_EMP INTEGER, COD_CLI INTEGER, RAZAO_SOCIAL TEXT,"
            " NOME_FANTASIA TEXT, CNPJ TEXT, CPG INTEGER, TIPO_VENDA TEXT, VENDEDOR INTEGER,"
            " VENDEDOR2 INTEGER, VENDEDOR3 INTEGER)"));
        opened->exec(QStringLiteral(
            "CREATE TABLE CE_PRODUTOS (COD_EMP INTEGER, COD_PROD INTEGER, PROCODBAR TEXT,"
            " FATOR NUMERIC, FATORUN TEXT, PE_QTD NUMERIC, PE_UNID TEXT, PESO_BRUTO NUMERIC)"));
        opened->exec(QStringLiteral(
            "INSERT INTO TCLIENTES VALUES (1, 7, 'MERCADO BOM PRECO LTDA', 'BOM PRECO',"
            " '01765432000110', 28, 'N', 15, NULL, NULL)"));
        opened->exec(QStringLiteral("INSERT INTO CE_PRODUTOS VALUES (1, 100, '7891000100101', 12,"
                                    " 'FD', 1, 'UN', 5.25)"));
        return opened;
    }();
    return *db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    nfe::ContextoLeituraBroker contexto;
    contexto.empresa = 1;
    contexto.filial = 2;
    contexto.tipoMovto = 5;
    contexto.usuario = QStringLiteral("ANA SOUZA");
    contexto.dataServidor = QDate(2026, 12, 18);
    contexto.agora = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
    const QString file = fuzz::fileOf(fuzz::bytesOf(data, size), QStringLiteral("nota.xml"));
    fuzz::refusalAllowed([&] { (void)nfe::LeDocumentoBroker(database(), file, contexto); });
    return 0;
}
