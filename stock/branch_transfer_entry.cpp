#include "stock/branch_transfer_entry.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "stock/entrada_estoque.h"
#include "stock/estorno_movimento.h"
#include "stock/stock_rules.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>
#include <vector>

namespace tarvo::stock {

namespace {


// The database's own words for "Msg.Original: ".
QString originalMessage(const Error &e)
{
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    return e.message();
}

QString failure(const char *what, const Error &e)
{
    return QString::fromUtf8(what) + QStringLiteral("\nMsg.Original: ") + originalMessage(e);
}

// One row read whole, by column name (the engines differ in the case of the names).
using Row = QVariantMap;

std::vector<Row> readAll(QSqlQuery &q)
{
    std::vector<Row> rows;
    while (q.next()) {
        const QSqlRecord record = q.record();
        Row row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toUpper(), q.value(i));
        rows.push_back(std::move(row));
    }
    q.finish();
    return rows;
}

double money(const Row &row, const char *column)
{
    return ArredondaValor(row.value(QString::fromLatin1(column)).toDouble(), 2);
}

QString text(const Row &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString().trimmed();
}

// Invalid (written null) when the row holds none.
QDateTime dateTime(const Row &row, const char *column)
{
    return db::toDateTime(row.value(QString::fromLatin1(column)));
}

std::optional<int> integer(const Row &row, const char *column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

// A failure of one step: the message to hand back.
struct StepFailure {
    QString message;
};

template <typename Step> auto step(const char *what, Step &&body)
{
    try {
        return body();
    } catch (const Error &e) {
        throw StepFailure{failure(what, e)};
    }
}

void insertHeader(db::Database &db, int company, int entry, int receivingBranch, int supplier,
                  const QString &cfop, int paymentTerm, const Row &nf)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The entry's date is the receiving branch's day, whatever zone this machine runs in.
    const QString uf =
        db.scalar(QStringLiteral("SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                  {company, receivingBranch})
            .toString();
    SP_ERP_INSERT_CE_MOVIM(db, {.PCOD_EMP = company,
                                .PLANC = entry,
                                .PDATA = db::DataHoraFiscal(db, uf).date().startOfDay(),
                                .PCOD_DIV = receivingBranch,
                                .PCOD_FORN = supplier,
                                .PDOC = integer(nf, "NF"),
                                .PDT_EMISSAO = dateTime(nf, "DT_EMISSAO"),
                                .PDT_SAIDA = dateTime(nf, "DT_SAIDA"),
                                .PCFOP = cfop,
                                .PCPG = paymentTerm,
                                .PTIPO = QStringLiteral("2"),
                                .PCOBRANCA = QStringLiteral("S"),
                                .PFISCAL = QStringLiteral("N"),
                                .PVR_PRODUTOS = money(nf, "VR_PRODUTOS"),
                                .PVR_ICMS = money(nf, "VR_LV_ICMS"),
                                .POBS = QStringLiteral("GERADO PELA TRANSFERÊNCIA ENTRE FILIAIS"),
                                .PFLAG = QStringLiteral("F"),
                                .PBC_ICMS = money(nf, "VR_LV_BASE_CALC_ICMS"),
                                .PMODELO = QStringLiteral("55"),
                                .PSERIE = text(nf, "SERIE"),
                                .PEMITENTE = QStringLiteral("P"),
                                .PVLR_TOT_IPI = money(nf, "VR_IPI"),
                                .PVLR_TOT_PRODUTOS = money(nf, "VR_LV_CONTABIL"),
                                .PESPECIE = QStringLiteral("NF"),
                                .PST_BASE_ICMS = money(nf, "B_ICMS_SUB"),
                                .PST_VR_ICMS = money(nf, "VR_ICMS_SUB"),
                                .PST_ICMS_ANTECIP = 0.0,
                                .PVR_LV_CONTABIL = money(nf, "VR_LV_CONTABIL"),
                                .PVR_LV_BASE_CALC_ICMS = money(nf, "VR_LV_BASE_CALC_ICMS"),
                                .PVR_LV_OUTRAS = money(nf, "VR_LV_OUTRAS"),
                                .PVR_LV_ISENTAS = money(nf, "VR_LV_ISENTAS"),
                                .PVR_LV_ICMS = money(nf, "VR_LV_ICMS"),
                                .PESTOQUE_NF = QStringLiteral("N"),
                                .PNF_USOCONSUMO = QStringLiteral("N"),
                                .PCHAVE_FISCAL_ELETRONICA = text(nf, "NFE_CHAVEACESSO"),
                                .PUSUARIO_INC = user.name,
                                .PDATA_INC = db.serverDateTime(),
                                .PVR_PIS = money(nf, "VR_PIS"),
                                .PVR_COFINS = money(nf, "VR_COFINS"),
                                .PVR_FRETE = money(nf, "VR_FRETE"),
                                .PVR_SEGURO = money(nf, "VR_SEGURO"),
                                .PVR_DESP_ACESSORIAS = money(nf, "DESP_ACESSOR"),
                                .PVR_DESCONTO = money(nf, "VR_DESCONTO"),
                                .PNF_COMPLEMENTAR = QStringLiteral("N"),
                                .PINTEGRADO_STORE = QStringLiteral("N"),
                                .PINTEGRA_STORE = QStringLiteral("N")});
}

void insertItem(db::Database &db, int company, int entry, int receivingBranch, const Row &item)
{
    const double quantity = ArredondaValor(item.value(QStringLiteral("QTD")).toDouble(), 3);
    const double unitValue = item.value(QStringLiteral("VR_UNIT")).toDouble();
    SP_ERP_INSERT_CE_MOVIM_ITEM(db, {.PCOD_EMP = company,
                                     .PLANC = entry,
                                     .PITEM = item.value(QStringLiteral("ITEM")).toInt(),
                                     .PPRODUTO = text(item, "PRODUTO"),
                                     .PQTD = quantity,
                                     .PVRUNIT = ArredondaValor(unitValue, 2),
                                     .PFLAG = QString(),
                                     .PICMS = money(item, "ICMS"),
                                     .PRED_BASE_ICMS = money(item, "RED_BASE_ICMS"),
                                     .PPERC_IPI = money(item, "PERC_IPI"),
                                     .PVLR_IPI = money(item, "VR_IPI"),
                                     .PCOD_FIL_EST_FISICO = receivingBranch,
                                     .PST_PERC_MVA = money(item, "ST_PERC_MVA"),
                                     .PST_ALIQ_ICMS_INTERNA = money(item, "ST_ALIQ_ICMS_INTERNA"),
                                     .PCST = QStringLiteral("00"),
                                     .PST_RED_BC_OPER_PROP = 0.0,
                                     .PVR_LV_CONTABIL = money(item, "VR_LV_CONTABIL"),
                                     .PVR_LV_BASE_CALC_ICMS = money(item, "VR_LV_BASE_CALC_ICMS"),
                                     .PVR_LV_OUTRAS = money(item, "VR_LV_OUTRAS"),
                                     .PVR_LV_ISENTAS = money(item, "VR_LV_ISENTAS"),
                                     .PVR_LV_ICMS = money(item, "VR_LV_ICMS"),
                                     .PVR_TOTAL = ArredondaValor(quantity * unitValue, 2),
                                     .PCST_PIS = text(item, "CST_PIS"),
                                     .PCST_COFINS = text(item, "CST_COFINS"),
                                     .PALIQ_PIS = money(item, "ALIQ_PIS"),
                                     .PALIQ_COFINS = money(item, "ALIQ_COFINS"),
                                     .PVR_PIS = money(item, "VR_PIS"),
                                     .PVR_COFINS = money(item, "VR_COFINS"),
                                     .PORIG_MERC = text(item, "ORIG_MERC"),
                                     .PBC_ICMS_ST = money(item, "BC_ICMS_ST"),
                                     .PVR_ICMS_ST = money(item, "VR_ICMS_ST"),
                                     .PBC_IPI = money(item, "BC_IPI"),
                                     .PCST_IPI = text(item, "CST_IPI"),
                                     .PCOD_ENQUAD_IPI = text(item, "COD_ENQUAD_IPI"),
                                     .PBC_PIS = money(item, "BC_PIS"),
                                     .PBC_COFINS = money(item, "BC_COFINS"),
                                     .PVR_FRETE = money(item, "VR_FRETE"),
                                     .PVR_SEGURO = money(item, "VR_SEGURO"),
                                     .PVR_DESCONTO = money(item, "VR_DESCONTO"),
                                     .PVR_DESPACESS = money(item, "VR_DESPACESS")});
}

// The body of GeraEntradaTransferenciaFiliais; throws StepFailure with the message. Returns
// false for the two supplier problems (message set), true when all is written.
bool generate(db::Database &db, int company, int receivingBranch, int supplier, int sendingBranch,
              int invoice, const QString &cfop, QString &message, int &entry)
{
    entry = step("ERRO ao obter próximo número de lançamento de entrada!",
                 [&] { return ProximoLancamentoEntrada(db, company); });

    const std::vector<Row> suppliers =
        step("ERRO ao obter dados do fornecedor para geração do lançamento de entrada!", [&] {
            // By the supplier's code's index, the company an expression: never analysed, the
            // register's indexes led by the company tie with its key and the cities' (a level
            // shallower) would be read whole for one supplier.
            QSqlQuery q = db.exec(QStringLiteral("SELECT CPG FROM TFORNECEDOR WHERE ") +
                                      db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                                      QStringLiteral(" = ? AND COD_FORN = ?"),
                                  {company, supplier});
            return readAll(q);
        });
    if (suppliers.empty()) {
        message = QStringLiteral(
            "Não foi possível obter dados do fornecedor para geração do lançamento de entrada!");
        return false;
    }
    const int paymentTerm = suppliers.front().value(QStringLiteral("CPG")).toInt();
    if (paymentTerm == 0) {
        message =
            QStringLiteral("Não há condição de pagamento relacionada ao cadastro do fornecedor!");
        return false;
    }

    const std::vector<Row> invoices =
        step("ERRO ao consultar dados da NF de saída da Transferência!", [&] {
            // Company and branch as expressions on PostgreSQL (as invoicing's reads of an
            // invoice by its whole key write them): never analysed, the read goes by COD_LANC's
            // own index, not through an index led by the company that walks the branch.
            QSqlQuery q = db.exec(
                QStringLiteral("SELECT * FROM NF_LANC WHERE ") +
                    db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                    QStringLiteral(" = ? AND ") +
                    db::columnLeadingNoIndex(db, QStringLiteral("COD_DIV")) +
                    QStringLiteral(" = ? AND COD_LANC = ?"),
                {company, sendingBranch, invoice});
            return readAll(q);
        });
    const Row nf = invoices.empty() ? Row() : invoices.front();

    step("ERRO ao inserir lançamento de entrada para a filial da Transferência!", [&] {
        insertHeader(db, company, entry, receivingBranch, supplier, cfop, paymentTerm, nf);
    });

    const std::vector<Row> items =
        step("ERRO ao consultar itens da NF de saída da Transferência!", [&] {
            QSqlQuery q =
                db.exec(QStringLiteral("SELECT I.*, P.ORIG_MERC, P.UNID FROM NF_LANC_ITEM I"
                                       " INNER JOIN CE_PRODUTOS P ON (I.COD_EMP = P.COD_EMP"
                                       " AND P.COD_PROD = ") +
                            db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)")) +
                            QStringLiteral(")"
                                           " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC "
                                           "= ? ORDER BY I.ITEM"),
                        {company, sendingBranch, invoice});
            return readAll(q);
        });

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QString history = QStringLiteral("Entrada de produto pelo lançamento %1 filial %2")
                                .arg(entry)
                                .arg(receivingBranch);
    step("ERRO ao movimentar o estoque do lançamento de entrada!", [&] {
        QList<int> products;
        for (const Row &item : items)
            products << item.value(QStringLiteral("PRODUTO")).toString().trimmed().toInt();
        lockStockRows(db, company, products);
    });
    for (const Row &item : items) {
        step("ERRO ao inserir itens no lançamento de entrada!",
             [&] { insertItem(db, company, entry, receivingBranch, item); });
        step("ERRO ao movimentar o estoque do lançamento de entrada!", [&] {
            MovimentaEstoque(db, company, receivingBranch,
                             item.value(QStringLiteral("PRODUTO")).toString().trimmed().toInt(),
                             item.value(QStringLiteral("UNID")).toString().trimmed(),
                             QStringLiteral("E"), item.value(QStringLiteral("QTD")).toDouble(),
                             history, user.nickname, QStringLiteral("0"), QStringLiteral("N"),
                             QStringLiteral("S"));
        });
    }
    return true;
}

// The condition on the seven keys of an entry (alias M) that both deleting routines take.
QString entryFilter(const SP_ERP_DELETA_CE_MOVIM_Args &args, QVariantList &params)
{
    QString where = QStringLiteral("M.COD_EMP = ? AND M.COD_DIV = ?");
    params = {args.PCOD_EMP, args.PCOD_DIV};
    // An empty key matches a null column (the generated entries have no original entry).
    const auto column = [](const char *name) {
        return QStringLiteral("M.") + QString::fromLatin1(name);
    };
    const auto matchCode = [&](const char *name, const std::optional<int> &value) {
        if (!value) {
            where += QStringLiteral(" AND %1 IS NULL").arg(column(name));
        } else {
            where += QStringLiteral(" AND %1 = ?").arg(column(name));
            params << *value;
        }
    };
    const auto matchText = [&](const char *name, const std::optional<QString> &value) {
        if (!value) {
            where += QStringLiteral(" AND %1 IS NULL").arg(column(name));
        } else {
            where += QStringLiteral(" AND TRIM(%1) = ?").arg(column(name));
            params << value->trimmed();
        }
    };
    matchCode("DOC", args.PDOC);
    matchText("SERIE", args.PSERIE);
    matchText("ESPECIE", args.PESPECIE);
    matchCode("COD_FORN", args.PCOD_FORN);
    matchCode("COD_LANC_ORIG", args.PCOD_LANC_ORIG);
    return where;
}

} // namespace

void SP_ERP_DELETA_CE_MOVIM(db::Database &db, const SP_ERP_DELETA_CE_MOVIM_Args &args)
{
    db::Transaction tx(db);
    QVariantList params;
    const QString where = entryFilter(args, params);

    QSqlQuery q = db.exec(QStringLiteral("SELECT M.COD_EMP, M.LANC, M.COD_DIV, M.FISCAL,"
                                         " M.NF_USOCONSUMO, M.ESTOQUE_NF, M.CFOP,"
                                         " (SELECT MAX(CFO.EST) FROM TCFO CFO"
                                         " WHERE CFO.COD_EMP = M.COD_EMP"
                                         " AND CFO.COD_FISCAL = M.CFOP) AS EST"
                                         " FROM CE_MOVIM M WHERE ") +
                              where,
                          params);
    const std::vector<Row> entries = readAll(q);

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    for (const Row &entry : entries) {
        const int company = entry.value(QStringLiteral("COD_EMP")).toInt();
        const int lanc = entry.value(QStringLiteral("LANC")).toInt();
        const int branch = entry.value(QStringLiteral("COD_DIV")).toInt();
        const auto sim = [&](const char *column) {
            return entry.value(QString::fromLatin1(column)).toString().trimmed() ==
                   QLatin1String("S");
        };
        // What the entry put in goes out again (and the other way round for exit operations),
        // from the balance its posting moved.
        const QString kind =
            SaldoMovidoEntrada(db, company, entry.value(QStringLiteral("CFOP")).toString(),
                               sim("NF_USOCONSUMO"), sim("ESTOQUE_NF"), sim("FISCAL"));
        if (!kind.isEmpty()) {
            // The one reversal step of a movement, with the balance this posting moved.
            EstornoEstoqueMovimento e;
            e.empresa = company;
            e.lanc = lanc;
            e.tipoMovto = sim("EST") ? QStringLiteral("E") : QStringLiteral("S");
            e.historico = QStringLiteral("Exclusão do lançamento ");
            e.apelido = user.nickname;
            e.tabela = [&](const QVariantMap &item) {
                const QVariant physical = item.value(QStringLiteral("COD_FIL_EST_FISICO"));
                return QList<SaldoMovimento>{
                    {physical.isNull() ? branch : physical.toInt(), kind, 0}};
            };
            EstornaEstoqueMovimento(db, e);
        }
        ExcluiRegistrosMovimento(db, company, lanc);
    }
    tx.commit();
}

// An unprocessed entry never moved stock, so only its rows go.
void SP_ERP_DELETA_CE_MOVIM_NPROC(db::Database &db, const SP_ERP_DELETA_CE_MOVIM_NPROC_Args &args)
{
    db::Transaction tx(db);
    QVariantList params;
    const QString where = entryFilter(args, params);
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT M.COD_EMP, M.LANC FROM CE_MOVIM_NPROC M WHERE ") + where, params);
    const std::vector<Row> entries = readAll(q);
    for (const Row &entry : entries) {
        const QVariantList key{entry.value(QStringLiteral("COD_EMP")).toInt(),
                               entry.value(QStringLiteral("LANC")).toInt()};
        db.exec(QStringLiteral("DELETE FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = ? AND LANC = ?"),
                key);
        db.exec(QStringLiteral("DELETE FROM CE_MOVIM_NPROC WHERE COD_EMP = ? AND LANC = ?"), key);
    }
    tx.commit();
}

std::optional<int> ChaveInteiraEntrada(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

std::optional<QString> ChaveTextoEntrada(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

bool GeraEntradaTransferenciaFiliais(db::Database &db, int company, int receivingBranch,
                                     int supplier, int sendingBranch, int invoice,
                                     const QString &cfop, QString &message, int &entry)
{
    message.clear();
    entry = 0;
    // Everything the routine writes is undone at once on any failure, whether the caller's
    // transaction is open or this one is the routine's own.
    try {
        db::Transaction tx(db);
        db::Savepoint savepoint(db);
        int allocated = 0;
        bool done = false;
        try {
            done = generate(db, company, receivingBranch, supplier, sendingBranch, invoice, cfop,
                            message, allocated);
        } catch (const StepFailure &f) {
            message = f.message;
        }
        entry = allocated;
        if (!done) {
            savepoint.rollback();
            return false;
        }
        savepoint.release();
        tx.commit();
        return true;
    } catch (const Error &e) {
        // The transaction or savepoint itself failed.
        if (message.isEmpty())
            message = e.message();
        return false;
    }
}

bool CancelaEntradaTransferenciaFiliais(db::Database &db, int branch, int entry,
                                        QString &message)
{
    message.clear();
    db::TRyApplicationContextCompanyData companyData;
    db::TRyApplicationContext::GetCompanyData(companyData);
    const int company = companyData.companyCode;

    std::vector<Row> rows;
    try {
        db::Transaction tx(db);
        db::Savepoint savepoint(db);
        QSqlQuery q = db.exec(QStringLiteral("SELECT DOC, SERIE, ESPECIE, COD_FORN, COD_LANC_ORIG"
                                             " FROM CE_MOVIM WHERE COD_EMP = ? AND COD_DIV = ?"
                                             " AND LANC = ?"),
                              {company, branch, entry});
        rows = readAll(q);
        savepoint.release();
        tx.commit();
    } catch (const Error &e) {
        message = QStringLiteral(
            "Erro ao pesquisar dados do movimento da Transferência! Msg. Original: ") +
                  originalMessage(e);
        return false;
    }
    if (rows.empty())
        return true;

    const Row &row = rows.front();
    try {
        db::Transaction tx(db);
        // On failure the savepoint's scope undoes the partial delete, so that the caller's
        // transaction stays usable for its own rollback.
        db::Savepoint savepoint(db);
        {
            SP_ERP_DELETA_CE_MOVIM(
                db, {.PCOD_EMP = company,
                     .PCOD_DIV = branch,
                     .PDOC = ChaveInteiraEntrada(row.value(QStringLiteral("DOC"))),
                     .PSERIE = ChaveTextoEntrada(row.value(QStringLiteral("SERIE"))),
                     .PESPECIE = ChaveTextoEntrada(row.value(QStringLiteral("ESPECIE"))),
                     .PCOD_FORN = ChaveInteiraEntrada(row.value(QStringLiteral("COD_FORN"))),
                     .PCOD_LANC_ORIG =
                         ChaveInteiraEntrada(row.value(QStringLiteral("COD_LANC_ORIG")))});
        }
        savepoint.release();
        tx.commit();
    } catch (const Error &e) {
        message = QStringLiteral(
            "Erro ao cancelar lançamento de entrada da Transferência! Msg. Original: ") +
                  originalMessage(e);
        return false;
    }
    return true;
}

} // namespace tarvo::stock
