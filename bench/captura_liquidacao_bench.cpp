// The settlement capture of an unregistered CNAB 400 return of bank 237 with 10,000 boletos (one
// instalment of 100,00 each): the strict read, one transaction with a savepoint per boleto, the
// boleto update and SP_ERP_BAIXARTITULOCR per instalment, and the rename after the commit, against
// the baseline of the same parse and the same updates as plain bound statements in one transaction
// (each row read once), in the same run, on SQLite, or on PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them). It runs over a history of 2,000 and 20,000 settled titles (with --full or
// TARVO_BENCH_FULL=1 also 200,000), on SQLite without planner statistics, on PostgreSQL with them
// gathered after each load, and prints each size's times and ratio (target: under 3) and the
// capture's growth per 10 times the history (target: under 1.2).

#include "bench/history_rows.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "collection/captura_liquidacao.h"
#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_menu.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace tarvo;
using namespace tarvo::receivables;

namespace {

// The count has to fit the return's fixed fields: the trailer gives it 5 digits, which 10,000 just
// fills, so 99,999 is the highest that fits. A longer number would run over the neighbouring
// columns, as padding does not cut it.
const int boletoCount = tarvo::bench::smokeOr(10000, 50);
constexpr int rounds = 3;
// Ends in the '.RET' extension that seed() gives the portfolio.
const QString arquivo = QStringLiteral("CB10000.RET");

QString s(const char *text) { return QString::fromLatin1(text); }

// Overwrites part of a line in place; `pos` counts from 1, as bank layouts do, so put(l, 109,
// "06") sets the bytes at indexes 108 and 109. The length stays the same as long as the text ends
// within the line. It works on a copy, so the caller must keep the result.
QByteArray put(QByteArray line, int pos, const QByteArray &text)
{
    return line.replace(pos - 1, text.size(), text);
}

// Header of bank 237, the details and the trailer, each numbered at 395-400.
QByteArray retorno()
{
    // The lines are numbered in the order they pass through `linha`, which therefore must be
    // called in file order: the header is 000001, the first detail 000002 and, with 10,000
    // boletos, the trailer 010002.
    int numero = 0;
    const auto linha = [&numero](QByteArray l) {
        return put(l, 395, QByteArray::number(++numero).rightJustified(6, '0')) + "\r\n";
    };
    // The header's company code (27-46) is the portfolio's: it has none, so zeros.
    QByteArray bytes = linha(
        put(put(put(QByteArray(400, ' '), 1, "02RETORNO01COBRANCA"), 27, "00000000000000000000"),
            77, "237"));
    for (int b = 1; b <= boletoCount; ++b) {
        QByteArray l(400, ' ');
        l = put(l, 1, "1");
        l = put(l, 109, "06");
        l = put(l, 111, "021226");
        // The boleto's number, padded to 19 digits, is the NOSSONUMERO that seed() stored, and so
        // leads to the title with the same number.
        l = put(l, 127, QByteArray::number(b).rightJustified(19, '0'));
        // Amounts are 13 digits in centavos. This is the boleto's 100,00; the 102,00 received
        // further down is that plus 2,00 of interest, with no discount. The four have to agree
        // with each other and with the seeded value.
        l = put(l, 153, "0000000010000");
        l = put(l, 166, "23701234");
        l = put(l, 241, "0000000000000");
        l = put(l, 254, "0000000010200");
        l = put(l, 267, "0000000000200");
        l = put(l, 296, "031226");
        bytes += linha(l);
    }
    // The trailer's count (87-91) and value (75-86) of the settlements, as the capture checks.
    QByteArray trailer = put(QByteArray(400, ' '), 1, "9201237");
    // The total is the sum of the amounts received, not of the boletos' values: 10,000 times 10200
    // centavos gives 000102000000. A change to the received amount in the details must be repeated
    // in this factor.
    trailer =
        put(trailer, 75, QByteArray::number(qint64(boletoCount) * 10200).rightJustified(12, '0'));
    trailer = put(trailer, 87, QByteArray::number(boletoCount).rightJustified(5, '0'));
    return bytes + linha(trailer);
}

// Stores the portfolio, the user's right to the capture and the boletos with their instalments.
// `pasta` is written as the portfolio's return folder, so it must be the folder in which reset()
// puts the file.
void seed(db::Database &db, const QString &pasta)
{
    db::Transaction tx(db);
    db.exec(s("INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 1, 'DINHEIRO', 'N')"));
    db.write(s("INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO, DIRRETORNO,"
               " EXTREMESSA, EXTREMESSAPOSCAP) VALUES (1, '237', '09', 'SEM REGISTRO', 'ACBR', ?, '.RET',"
               " '.CAP')"),
             {pasta});
    // Gives user 1 of company 1 the right to include on the capture's menu item; capture() sends
    // the same user code.
    db.write(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR)"
               " VALUES (1, 1, 'Contas a Receber', ?, ?, 'S')"),
             {kMenuCobrancaSemRegistro, kItemCapturaSemRegistro});
    const QDateTime due(QDate(2026, 12, 1), QTime());
    // One number serves as title, customer, BOLID and NOSSONUMERO, so boleto 7 of the file belongs
    // to title 7. reset() relies on this too: it finds the bench's own rows by numbers up to
    // boletoCount.
    for (int t = 1; t <= boletoCount; ++t) {
        db.write(s("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, VALOR)"
                   " VALUES (1, 1, ?, 'NF', '1', ?, 100)"),
                 {t, t});
        db.write(s("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
                   " VR_PAR, VR_COMISSAO, BOLID) VALUES (1, 1, ?, 'NF', '1', 1, ?, 100, 2, ?)"),
                 {t, due, t});
        db.write(s("INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, BOLID, COD_BAN, COD_CAR,"
                   " VLR_BOLETO, DT_VENCTO) VALUES (1, ?, ?, '237', '09', 100, ?)"),
                 {t, t, due});
    }
    tx.commit();
}

// Makes a run repeatable in the database and on the disk. The capture renames its file once it has
// committed, so without a new one the next run would find nothing to read.
void reset(db::Database &db, const QString &pasta)
{
    db::Transaction tx(db);
    // The benchmark's own titles and boletos only: the history stays settled.
    for (const char *sql : {"UPDATE CR_PARCELAS SET DT_PAGTO = NULL, VR_PAGO = NULL, JUROS = NULL,"
                            " DESCONTO = NULL, TIPOLIQ = NULL, VR_COMISSAO = 2 WHERE COD_EMP = 1"
                            " AND TITULO <= ?",
                            "UPDATE CB_BOLETOCOBRANCA SET FLAG = NULL, OCORETORNO = NULL, VLR_PAGO = NULL"
                            " WHERE COD_EMP = 1 AND NOSSONUMERO <= ?"})
        db.exec(s(sql), {boletoCount});
    tx.commit();
    // Empties the folder by deleting it whole, which also takes away the file renamed by the run
    // before. It must therefore be a folder that holds nothing else.
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    QFile f(QDir(pasta).filePath(arquivo));
    if (f.open(QIODevice::WriteOnly))
        f.write(retorno());
}

// Times the whole call, from reading the file to renaming it. The request carries the file's name
// without a folder, which is in the portfolio's row. `settled` receives the number of boletos the
// capture reports, for main() to check.
double capture(db::Database &db, const QString &pasta, int &settled)
{
    reset(db, pasta);
    PedidoCapturaLiquidacao p;
    p.usuario = {1, s("BENCH"), s("Bench")};
    p.codUsuario = 1;
    p.banco = s("237");
    // The portfolio and the payment form are given as code and description together; their codes
    // 09 and 001 match the seeded COD_CAR '09' and COD_FPG 1.
    p.carteira = s("09 -SEM REGISTRO");
    p.arquivo = arquivo;
    p.formaPagto = s("001-DINHEIRO");
    QElapsedTimer timer;
    timer.start();
    settled = CapturaLiquidacoes(db, p).boletos;
    return double(timer.nsecsElapsed()) / 1e6;
}

// Does the capture's reads and writes with no rule between them: per boleto a read and an update,
// then a look-up of its instalment, a read of it and its update. The results of the two checking
// reads are not used; they are there for their cost.
double plainStatements(db::Database &db, const QString &pasta)
{
    reset(db, pasta);
    QElapsedTimer timer;
    // Started before the file is opened, so that reading and parsing count here as they do in the
    // capture.
    timer.start();
    QFile f(QDir(pasta).filePath(arquivo));
    f.open(QIODevice::ReadOnly);
    const ArquivoLiquidacao a = LeArquivoLiquidacao(f.readAll(), s("237"), s("09"), QString(), QString());
    db::Transaction tx(db);
    for (const collection::TituloRetornoMotor &g : a.titulos) {
        // the boleto's checks, its update, its instalments, and the settlement's read and write
        QSqlQuery b = db.exec(s("SELECT DT_VENCTO, VLR_BOLETO, FLAG FROM CB_BOLETOCOBRANCA"
                                " WHERE COD_EMP = 1 AND NOSSONUMERO = ?"),
                              {g.nossoNumero.toLongLong()});
        // Fetches the row, so that its cost is paid, then closes the cursor before the same table
        // is updated.
        b.next();
        b.finish();
        db.write(s("UPDATE CB_BOLETOCOBRANCA SET DT_CREDITO = ?, OCORETORNO = ?, DT_OCORRETORNO = ?,"
                   " COD_BANCOB = ?, AGENCIACOB = ?, VLR_DESCONTO = ?, VLR_PAGO = ?, ID_LIQEXTRATO = ?,"
                   " TIPO_LIQUIDACAO = ?, ORIGEMTARIFA = ?, FLAG = '1' WHERE COD_EMP = 1 AND NOSSONUMERO = ?"),
                 {g.dataCredito.startOfDay(), g.codigoOcorrencia, g.dataOcorrencia.startOfDay(), g.bancoCobrador,
                  g.agenciaCobradora, g.valorDesconto, g.valorRecebido, g.idLiqExtrato,
                  g.tipoLiquidacao, g.origemTarifa, g.nossoNumero.toLongLong()});
        // Finds the instalment by the boleto's BOLID. The join to the customers is a LEFT JOIN
        // because seed() creates no customer; an inner join would return no row for the bench's
        // own titles.
        QSqlQuery p = db.exec(s("SELECT P.TITULO, P.TIPO, P.PARCELA, P.VR_PAR, P.DT_VECTO, P.COD_DIV, P.SERIE,"
                                " C.NOME_FANTASIA FROM CR_PARCELAS P JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP"
                                " AND T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND"
                                " T.SERIE = P.SERIE LEFT JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND"
                                " C.COD_CLI = T.COD_CLI WHERE P.COD_EMP = 1 AND P.BOLID = ?"
                                " ORDER BY P.TITULO, P.PARCELA"),
                              {g.nossoNumero.toLongLong()});
        p.next();
        // Has to be read before finish(), which gives up the row.
        const int titulo = p.value(0).toInt();
        p.finish();
        // The values stand in the order of the placeholders in `onde`: company, division, title,
        // type, series, instalment. The read and the update below share both, so the two must
        // change together.
        const QVariantList chave{1, 1, titulo, s("NF"), s("1"), 1};
        const QString onde = s(" WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND"
                               " SERIE = ? AND PARCELA = ?");
        QSqlQuery q = db.exec(s("SELECT DT_PAGTO, VR_PAR, VR_COMISSAO, DT_VECTO_ORIG FROM CR_PARCELAS") + onde,
                              chave);
        q.next();
        q.finish();
        // The nine values of the SET come first and the six of the key after them, as the
        // placeholders do. With 2,00 of interest the amount paid is 100 + 2 = 102, and the three
        // empty QVariants bind NULL.
        db.write(s("UPDATE CR_PARCELAS SET DT_PAGTO = ?, JUROS = ?, DESCONTO = ?, VR_PAGO = ?,"
                   " TIPOLIQ = ?, VR_SALDO = ?, DT_VENCTO_TRANSP = ?, PARC_TRANSP = ?, VR_COMISSAO = ?") +
                     onde,
                 QVariantList{g.dataCredito.startOfDay(), g.valorMoraJuros, g.valorDesconto,
                              100 + g.valorMoraJuros, s("LIQ.TOT"), QVariant(), QVariant(), QVariant(), 2.0} +
                     chave);
    }
    // The timer is read after this commit, so the baseline pays for making its rows durable.
    tx.commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Reads the arguments before QCoreApplication is built, which may take the options it knows
    // out of argc and argv.
    const bool full = tarvo::bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    testing::TestDatabase t({app::registerAppSchema, commercial::registerCommercialSchema,
                             receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
                             collection::registerCollectionSchema, treasury::registerTreasurySchema,
                             payables::registerPayablesSchema});
    db::Database &db = t.db();
    // The sales orders' columns the settlement writes, as the program's table keys them.
    db.exec(s("CREATE TABLE PV_PEDIDO (COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL,"
              " COD_FIL_NF INTEGER, NF INTEGER, SERIE VARCHAR(3), DT_PG TIMESTAMP,"
              " DT_BX TIMESTAMP, PRIMARY KEY (COD_EMP, COD_PED))"));
    db.exec(s("CREATE INDEX PV_PEDIDO_EMP_NF ON PV_PEDIDO (COD_EMP, NF, SERIE, COD_FIL_NF)"));
    db.exec(s("CREATE INDEX PV_PEDIDO_PED ON PV_PEDIDO (COD_PED)"));
    db.exec(s("CREATE INDEX PV_PEDIDO_NF ON PV_PEDIDO (NF)"));
    // Removed with its contents when main() ends. The return goes into a subfolder, because
    // reset() deletes and recreates that folder while this one has to stay.
    QTemporaryDir dir;
    const QString pasta = dir.filePath(s("retorno"));
    seed(db, pasta);
    const std::vector<int> sizes = tarvo::bench::historySizes(full);
    std::vector<double> captures;
    bool ok = true;
    // The history grows in place: with 2,000 titles loaded, the next size of 20,000 adds to them
    // instead of starting again. The sizes must therefore come in ascending order.
    int loaded = 0;
    for (const int size : sizes) {
        tarvo::bench::addReceivableHistory(db, loaded, size);
        tarvo::bench::gatherStatistics(db);
        loaded = size;
        std::vector<double> routine;
        std::vector<double> plain;
        int settled = 0;
        // Both sides reset the bench's titles and the file before their own timer starts, so the
        // order within a round does not change what either finds.
        for (int r = 0; r < rounds; ++r) {
            routine.push_back(capture(db, pasta, settled));
            plain.push_back(plainStatements(db, pasta));
            std::printf("  history %d, round %d: capture %.1f ms (%d boletos), plain statements %.1f ms,"
                        " ratio %.2fx\n",
                        size, r + 1, routine.back(), settled, plain.back(), routine.back() / plain.back());
        }
        // Each capture overwrites `settled`, so this checks the last round of the size. Once a
        // size falls short, `ok` stays false for the rest of the run.
        ok = ok && settled == boletoCount;
        const double routineMs = tarvo::bench::median(routine);
        const double plainMs = tarvo::bench::median(plain);
        // One median per size, in the order of `sizes`, since printGrowth() is given the two lists
        // side by side.
        captures.push_back(routineMs);
        std::printf("%s, a return of %d boletos of bank 237 over %d settled titles, median of %d"
                    " rounds:\n",
                    qPrintable(db.dialect().name()), boletoCount, size, rounds);
        std::printf("  settlement capture: %9.1f ms\n", routineMs);
        std::printf("  plain statements:   %9.1f ms\n", plainMs);
        std::printf("ratio capture / plain statements at %d prior titles: %.2fx (target: under 3)\n",
                    size, routineMs / plainMs);
    }
    tarvo::bench::printGrowth("capture", sizes, captures);
    // Fails when a size settled fewer or more boletos than the file holds; the ratio and growth
    // targets are printed and do not affect the exit status.
    return ok ? 0 : 1;
}
