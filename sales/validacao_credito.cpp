#include "sales/validacao_credito.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/server_functions.h"

#include <QSqlQuery>

#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

#include <sqlite3.h>

namespace tarvo::sales {

namespace {

// PostgreSQL: `coluna` equal to `da` written as a list, of the value twice where an index led by
// the company would tie with the key (`duasVezes`). Never analysed, a read by the company alone
// costs what a read by the whole key costs, and plain equalities bind every table of the
// statement to the company and customer asked: the rule then read the company's unpaid
// instalments, or its customers, on each call, once per listed order. As a list the condition
// stays on its own join, searched by the key from the title's row; given twice, each index led
// by the company alone is searched twice, dearer than the key.
QString igualNaLista(const QString &coluna, const QString &da, bool duasVezes = false)
{
    return QStringLiteral("%1 = ANY (ARRAY[%2%3])")
        .arg(coluna, da, duasVezes ? QStringLiteral(", ") + da : QString());
}

QString igualNaLista(const char *coluna, const char *da, bool duasVezes = false)
{
    return igualNaLista(QLatin1String(coluna), QLatin1String(da), duasVezes);
}

// How a list statement is written: SQLite's text, or PostgreSQL's for the list shown or for the
// rule's sums. The sums leave out the customer's columns: every row of both lists is of the
// one customer, read before them, so without them UNION keeps the same rows; and without the
// customers' table a database never analysed has no customers table of a few pages to read
// whole for each title.
enum class Forma { Sqlite, PostgresLista, PostgresSoma };

Forma formaDe(const db::Database &db, bool soma)
{
    if (db.engine() != db::Engine::Postgres)
        return Forma::Sqlite;
    return soma ? Forma::PostgresSoma : Forma::PostgresLista;
}

// PostgreSQL: what the lists read first, the customer's titles `t`, and its condition. The list
// shown leads with the customer `c`, read by its key, and its titles by its key: joined to each
// title, a customers' table of a few pages never analysed was read whole once per title.
std::pair<QString, QString> titulosDoCliente(const char *t, const char *c, Forma forma)
{
    const QString titulo = QLatin1String(t);
    const QString cliente = QLatin1String(c);
    const QString empresa = QStringLiteral("CAST(:EMPRESA AS INTEGER)");
    if (forma != Forma::PostgresLista)
        return {QStringLiteral("CR_TITULO ") + titulo,
                QStringLiteral("%1 AND %2.COD_CLI = :pCliCod")
                    .arg(igualNaLista(titulo + QStringLiteral(".COD_EMP"), empresa, true), titulo)};
    return {QStringLiteral("TCLIENTES %1 INNER JOIN CR_TITULO %2 ON %3 AND %2.COD_CLI = %1.COD_CLI")
                .arg(cliente, titulo,
                     igualNaLista(titulo + QStringLiteral(".COD_EMP"),
                                  cliente + QStringLiteral(".COD_EMP"))),
            QStringLiteral("%1 AND %2.COD_CLI = :pCliCod")
                .arg(igualNaLista(cliente + QStringLiteral(".COD_EMP"), empresa, true), cliente)};
}

// Instalments of the customer's open titles; `comparacao` splits overdue from not yet due. On
// PostgreSQL the customer's titles lead (titulosDoCliente) and each instalment is read by its
// key from the title (see igualNaLista).
QString sqlParcelas(const char *comparacao, Forma forma)
{
    QString sql = QStringLiteral(
        "SELECT CAST(P.TITULO AS VARCHAR(40)) AS TITULO, CAST(P.TIPO AS VARCHAR(6)) AS "
        "TIPO, T.DATA AS DATA, P.DT_VECTO AS DT_VECTO, P.VR_PAR AS VR_PAR, P.PARCELA AS "
        "PARCELA");
    if (forma != Forma::PostgresSoma)
        sql += QStringLiteral(", C.CLIQTDTITVCDBLQ AS CLIQTDTITVCDBLQ, C.CLIQTDTITABEBLQ AS "
                              "CLIQTDTITABEBLQ");
    if (forma == Forma::Sqlite) {
        sql += QStringLiteral(
            " FROM CR_PARCELAS P "
            "INNER JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV "
            "AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE "
            "INNER JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI "
            "WHERE P.COD_EMP = :EMPRESA AND C.COD_CLI = :pCliCod");
    } else {
        const auto [origem, condicao] = titulosDoCliente("T", "C", forma);
        sql += QStringLiteral(" FROM %1 INNER JOIN CR_PARCELAS P ON %2 AND P.COD_DIV = "
                              "T.COD_DIV AND P.TITULO = T.TITULO AND P.TIPO = T.TIPO AND "
                              "P.SERIE = T.SERIE WHERE %3")
                   .arg(origem, igualNaLista("P.COD_EMP", "T.COD_EMP"), condicao);
    }
    return sql + QStringLiteral(" AND P.DT_PAGTO IS NULL AND T.SITUACAO = 'A' AND P.DT_VECTO %1 "
                                ":HOJE")
                     .arg(QLatin1String(comparacao));
}

// The customer's cheques in the given states, each once whatever it pays: from its titles, each
// instalment's cheques by the instalment's key (TS_CHEQUE_TITULO_CR_TITULO) and each cheque by
// its number. On PostgreSQL the keys are given as lists, as for the instalments (igualNaLista),
// and the cheque's company as an expression (TS_CHEQUE_CHEQUE_ID), so that neither the company's
// links nor its cheques of a state are read for each title.
QString sqlCheques(const char *status, Forma forma)
{
    QString sql =
        QStringLiteral("SELECT CAST(CHE.NUM_CHEQ AS VARCHAR(40)) AS TITULO, CAST('CHEQUE' AS "
                       "VARCHAR(6)) AS TIPO, CHE.DATA_MOVTO AS DATA, CHE.DATA_PAGTO AS DT_VECTO, "
                       "CHE.VALOR_CHEQ AS VR_PAR, 0 AS PARCELA");
    if (forma != Forma::PostgresSoma)
        sql += QStringLiteral(", CLI2.CLIQTDTITVCDBLQ AS CLIQTDTITVCDBLQ, CLI2.CLIQTDTITABEBLQ AS "
                              "CLIQTDTITABEBLQ");
    const QString cheques =
        QStringLiteral(" INNER JOIN TS_CHEQUE_TITULO_CR CHEPAR ON CHEPAR.TITULO_CR = PAR2.TITULO "
                       "AND %1 AND CHEPAR.COD_FIL = PAR2.COD_DIV AND CHEPAR.TIPO = PAR2.TIPO AND "
                       "CHEPAR.SERIE = PAR2.SERIE AND CHEPAR.PARCELA = PAR2.PARCELA INNER JOIN "
                       "TS_CHEQUE CHE ON CHE.CHEQUE_ID = CHEPAR.CHEQUE_ID AND %2 = "
                       "CHEPAR.COD_EMP");
    if (forma == Forma::Sqlite) {
        // SQLite carries the company asked over to the instalments and would read all the
        // company's first: CROSS JOIN keeps the titles outside them.
        sql += QStringLiteral(" FROM CR_TITULO TIT2 CROSS JOIN CR_PARCELAS PAR2 ON PAR2.COD_EMP = "
                              "TIT2.COD_EMP AND PAR2.COD_DIV = TIT2.COD_DIV AND PAR2.TITULO = "
                              "TIT2.TITULO AND PAR2.TIPO = TIT2.TIPO AND PAR2.SERIE = TIT2.SERIE "
                              "INNER JOIN TCLIENTES CLI2 ON CLI2.COD_EMP = TIT2.COD_EMP AND "
                              "CLI2.COD_CLI = TIT2.COD_CLI") +
               cheques.arg(QStringLiteral("CHEPAR.COD_EMP = PAR2.COD_EMP"),
                           QStringLiteral("CHE.COD_EMP")) +
               QStringLiteral(" WHERE TIT2.COD_EMP = :EMPRESA AND TIT2.COD_CLI = :pCliCod");
    } else {
        const auto [origem, condicao] = titulosDoCliente("TIT2", "CLI2", forma);
        sql += QStringLiteral(" FROM %1 INNER JOIN CR_PARCELAS PAR2 ON %2 AND PAR2.COD_DIV = "
                              "TIT2.COD_DIV AND PAR2.TITULO = TIT2.TITULO AND PAR2.TIPO = "
                              "TIT2.TIPO AND PAR2.SERIE = TIT2.SERIE")
                   .arg(origem, igualNaLista("PAR2.COD_EMP", "TIT2.COD_EMP")) +
               cheques.arg(igualNaLista("CHEPAR.COD_EMP", "PAR2.COD_EMP"),
                           QStringLiteral("CHE.COD_EMP + 0")) +
               QStringLiteral(" WHERE ") + condicao;
    }
    return sql + QStringLiteral(" AND CHE.STATUS IN (%1)").arg(QLatin1String(status));
}

// The overdue (or the open) list as the rule counts it, unordered.
QString sqlUniao(bool vencidos, bool cheques, Forma forma)
{
    QString sql = sqlParcelas(vencidos ? "<" : ">=", forma);
    if (cheques)
        sql += QStringLiteral(" UNION ") + sqlCheques(vencidos ? "'4'" : "'0', '3'", forma);
    return sql;
}

QString sqlLista(bool vencidos, bool cheques, Forma forma)
{
    return sqlUniao(vencidos, cheques, forma) +
           QStringLiteral(" ORDER BY DT_VECTO, TITULO, PARCELA");
}

// How many rows the list holds and their sum in cents: what the rule compares.
QString sqlSomaLista(bool vencidos, bool cheques, Forma forma)
{
    return QStringLiteral("SELECT COUNT(*), COALESCE(SUM(ROUND(X.VR_PAR * 100)), 0) FROM (") +
           sqlUniao(vencidos, cheques, forma) + QStringLiteral(") X");
}

void preparaLista(db::Dataset &d, bool vencidos, bool cheques, int company, int customer,
                  const QDateTime &hoje)
{
    d.Close();
    d.setSql(sqlLista(vencidos, cheques, formaDe(*d.database(), false)));
    d.ParamByName(QStringLiteral("EMPRESA")).SetValue(company);
    d.ParamByName(QStringLiteral("pCliCod")).SetValue(customer);
    d.ParamByName(QStringLiteral("HOJE")).SetValue(hoje);
}

// A DATE column as either engine hands it back through a plain query.
QDate data(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString moeda(qint64 centavos)
{
    return formatFloat(double(centavos) / 100.0, 2);
}

struct Lista {
    int quantidade = 0;
    qint64 total = 0;
};

Lista somaLista(db::Database &db, bool vencidos, bool cheques, int company, int customer,
                const QDateTime &hoje)
{
    db::Dataset d(db);
    d.setSql(sqlSomaLista(vencidos, cheques, formaDe(db, true)));
    d.ParamByName(QStringLiteral("EMPRESA")).SetValue(company);
    d.ParamByName(QStringLiteral("pCliCod")).SetValue(customer);
    d.ParamByName(QStringLiteral("HOJE")).SetValue(hoje);
    d.Open();
    Lista l;
    if (!d.IsEmpty()) {
        l.quantidade = d.Fields(0).AsInteger();
        l.total = std::llround(d.Fields(1).Value().toDouble());
    }
    return l;
}

// The customer's credit columns of TCLIENTES.
struct FichaCredito {
    bool controlado = false; // FLAG 'S'
    int blqVencidos = 0;
    int blqAbertos = 0;
    qint64 limite = 0; // cents
    QDate validade;
};

// The one rule, over what was read; `pedido` in cents.
ResultadoCredito decide(const FichaCredito &c, const Lista &vencidos, const Lista &abertos,
                        qint64 pedido, const QDate &hoje)
{
    if (!c.controlado)
        return {};
    if (c.blqVencidos > 0 && vencidos.quantidade >= c.blqVencidos)
        return {false, QStringLiteral("Cliente possui %1 título(s) vencido(s); a venda é "
                                      "bloqueada a partir de %2.")
                           .arg(vencidos.quantidade)
                           .arg(c.blqVencidos)};
    if (c.blqAbertos > 0 && abertos.quantidade >= c.blqAbertos)
        return {false, QStringLiteral("Cliente possui %1 título(s) em aberto; a venda é "
                                      "bloqueada a partir de %2.")
                           .arg(abertos.quantidade)
                           .arg(c.blqAbertos)};
    if (c.limite > 0 && (!c.validade.isValid() || c.validade >= hoje)) {
        const qint64 saldo = vencidos.total + abertos.total;
        if (saldo + pedido > c.limite)
            return {false, QStringLiteral("Limite de crédito excedido: títulos em aberto R$ %1 "
                                          "mais o pedido R$ %2 ultrapassam o limite de R$ %3.")
                               .arg(moeda(saldo), moeda(pedido), moeda(c.limite))};
    }
    return {};
}

const char *const sqlFicha = "SELECT FLAG, CLIQTDTITVCDBLQ, CLIQTDTITABEBLQ, CLIVLRLIMCRD, "
                             "CLIDATVLDLIMCRD FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?";

// sqlFicha as `db` runs it, with its values: on PostgreSQL the company twice (see igualNaLista).
std::pair<QString, QVariantList> leituraFicha(db::Database &db, int company, int customer)
{
    if (db.engine() != db::Engine::Postgres)
        return {QString::fromLatin1(sqlFicha), {company, customer}};
    QString sql = QString::fromLatin1(sqlFicha);
    sql.replace(QStringLiteral("COD_EMP = ?"), igualNaLista("COD_EMP", "CAST(? AS INTEGER)", true));
    return {sql, {company, company, customer}};
}

FichaCredito fichaDe(const QVariantList &r)
{
    FichaCredito c;
    c.controlado = r.value(0).toString().trimmed() == QLatin1String("S");
    c.blqVencidos = r.value(1).toInt();
    c.blqAbertos = r.value(2).toInt();
    c.limite = EmCentavos(r.value(3).toDouble());
    c.validade = data(r.value(4));
    return c;
}

} // namespace

bool ChequesRegraCredito(db::Database &db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT DT_LIQ_REGRA_CREDITO FROM CR_PARAMETROS"));
    return !v.isNull() && v.toInt() != 0;
}

void AbreTitulosCliente(db::Dataset &vencidos, db::Dataset &abertos, int company, int customer)
{
    db::Database &db = *vencidos.database();
    const bool cheques = ChequesRegraCredito(db);
    const QDateTime hoje = db::DataServidor(db);
    preparaLista(vencidos, true, cheques, company, customer, hoje);
    preparaLista(abertos, false, cheques, company, customer, hoje);
    vencidos.Open();
    abertos.Open();
}

ResultadoCredito ValidaCredito(db::Database &db, int company, int customer, double valorPedido)
{
    return ValidaCredito(db, company, customer, valorPedido, db::DataServidor(db));
}

namespace {

// The rule over the customer's row `c` (sqlFicha) and the lists read now.
ResultadoCredito validaFicha(db::Database &db, QSqlQuery &c, int company, int customer,
                             double valorPedido, const QDateTime &hoje)
{
    if (!c.next())
        return {};
    const FichaCredito ficha =
        fichaDe({c.value(0), c.value(1), c.value(2), c.value(3), c.value(4)});
    if (!ficha.controlado)
        return {};
    const bool cheques = ChequesRegraCredito(db);
    const Lista vencidos = somaLista(db, true, cheques, company, customer, hoje);
    const Lista abertos = somaLista(db, false, cheques, company, customer, hoje);
    return decide(ficha, vencidos, abertos, EmCentavos(valorPedido), hoje.date());
}

} // namespace

ResultadoCredito ValidaCredito(db::Database &db, int company, int customer, double valorPedido,
                               const QDateTime &hoje)
{
    const auto [sql, valores] = leituraFicha(db, company, customer);
    QSqlQuery c = db.exec(sql, valores);
    return validaFicha(db, c, company, customer, valorPedido, hoje);
}

ResultadoCredito ValidaCreditoNaTransacao(db::Database &db, int company, int customer,
                                          double valorPedido)
{
    // The customer's row is read as it is locked: one statement for both.
    const auto [sql, valores] = leituraFicha(db, company, customer);
    QSqlQuery c = db::lockRows(db, sql, valores);
    return validaFicha(db, c, company, customer, valorPedido, db::DataServidor(db));
}

SP_ERP_VALIDARCREDITO_Result SP_ERP_VALIDARCREDITO(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                                   double PVR_PEDIDO)
{
    const ResultadoCredito r = ValidaCredito(db, PCOD_EMP, PCOD_CLI, PVR_PEDIDO);
    return {.PAPROVADO = r.aprovado ? QStringLiteral("S") : QStringLiteral("N"),
            .PMOTIVO = r.motivo};
}

ResultadoCredito ExecutaValidacaoCredito(db::Database &db, int company, int customer,
                                         double valorPedido, const RotinaValidacaoCredito &rotina)
{
    const SP_ERP_VALIDARCREDITO_Result r = rotina(db, company, customer, valorPedido);
    ResultadoCredito resultado;
    resultado.aprovado = r.PAPROVADO != QLatin1String("N");
    resultado.motivo = r.PMOTIVO;
    return resultado;
}

namespace {

// --- FN_VALIDACREDITO on SQLite: the same reads through the connection the statement runs on.

class Comando {
public:
    Comando(sqlite3 *h, const QString &sql) : h_(h)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(h_, utf8.constData(), int(utf8.size()), &stmt_, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h_));
    }
    ~Comando() { sqlite3_finalize(stmt_); }
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    void liga(int i, const QVariant &v)
    {
        if (v.isNull()) {
            sqlite3_bind_null(stmt_, i);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(stmt_, i, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(stmt_, i, v.toDouble());
        } else {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(stmt_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
    void liga(const char *nome, const QVariant &v)
    {
        if (const int i = sqlite3_bind_parameter_index(stmt_, nome))
            liga(i, v);
    }
    // The first row, or an empty list.
    QVariantList linha()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE)
            return {};
        if (rc != SQLITE_ROW)
            throw std::runtime_error(sqlite3_errmsg(h_));
        QVariantList r;
        for (int c = 0; c < sqlite3_column_count(stmt_); ++c) {
            switch (sqlite3_column_type(stmt_, c)) {
            case SQLITE_NULL:
                r << QVariant();
                break;
            case SQLITE_INTEGER:
                r << QVariant(qlonglong(sqlite3_column_int64(stmt_, c)));
                break;
            case SQLITE_FLOAT:
                r << QVariant(sqlite3_column_double(stmt_, c));
                break;
            default:
                r << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt_, c)),
                    sqlite3_column_bytes(stmt_, c));
            }
        }
        return r;
    }

private:
    sqlite3 *h_;
    sqlite3_stmt *stmt_ = nullptr;
};

struct SituacaoCliente {
    FichaCredito ficha;
    Lista vencidos;
    Lista abertos;
};

SituacaoCliente leSituacao(sqlite3 *h, int company, int customer, const QVariant &hoje)
{
    SituacaoCliente s;
    {
        Comando c(h, QString::fromLatin1(sqlFicha));
        c.liga(1, company);
        c.liga(2, customer);
        const QVariantList r = c.linha();
        if (r.isEmpty())
            return s;
        s.ficha = fichaDe(r);
    }
    if (!s.ficha.controlado)
        return s;
    bool cheques = false;
    {
        Comando c(h, QStringLiteral("SELECT DT_LIQ_REGRA_CREDITO FROM CR_PARAMETROS"));
        const QVariantList r = c.linha();
        cheques = !r.isEmpty() && !r.value(0).isNull() && r.value(0).toInt() != 0;
    }
    for (const bool vencidos : {true, false}) {
        Comando c(h, sqlSomaLista(vencidos, cheques, Forma::Sqlite));
        c.liga(":EMPRESA", company);
        c.liga(":pCliCod", customer);
        c.liga(":HOJE", hoje);
        const QVariantList r = c.linha();
        Lista &l = vencidos ? s.vencidos : s.abertos;
        l.quantidade = r.value(0).toInt();
        l.total = std::llround(r.value(1).toDouble());
    }
    return s;
}

// The list asks once per order, and a customer has many orders: what was read for a customer
// holds while the database does not change (no write on this connection, no commit by
// another) and the time asked for is the same.
struct CacheCredito {
    sqlite3 *h = nullptr;
    int versao = -1;
    sqlite3_int64 mudancas = -1;
    QString hoje;
    std::map<std::pair<int, int>, SituacaoCliente> clientes;
};

const SituacaoCliente &situacaoCliente(sqlite3 *h, int company, int customer, const QVariant &hoje)
{
    thread_local CacheCredito cache;
    int versao = 0;
    sqlite3_file_control(h, "main", SQLITE_FCNTL_DATA_VERSION, &versao);
    const sqlite3_int64 mudancas = sqlite3_total_changes64(h);
    const QString quando = hoje.toString();
    if (cache.h != h || cache.versao != versao || cache.mudancas != mudancas ||
        cache.hoje != quando) {
        cache.h = h;
        cache.versao = versao;
        cache.mudancas = mudancas;
        cache.hoje = quando;
        cache.clientes.clear();
    }
    const auto chave = std::make_pair(company, customer);
    auto it = cache.clientes.find(chave);
    if (it == cache.clientes.end())
        it = cache.clientes.emplace(chave, leSituacao(h, company, customer, hoje)).first;
    return it->second;
}

QVariant validaCreditoSqlite(const QVariantList &args)
{
    sqlite3 *h = db::currentSqliteConnection();
    if (!h)
        throw std::runtime_error("FN_VALIDACREDITO fora de uma consulta");
    if (args.value(0).isNull() || args.value(1).isNull())
        return QStringLiteral("N");
    const QVariant hoje = args.value(3);
    const SituacaoCliente &s =
        situacaoCliente(h, args.value(0).toInt(), args.value(1).toInt(), hoje);
    const QDate dia = data(hoje);
    const ResultadoCredito r =
        decide(s.ficha, s.vencidos, s.abertos, EmCentavos(args.value(2).toDouble()), dia);
    return r.aprovado ? QStringLiteral("N") : QStringLiteral("S");
}

// The same rule in PL/pgSQL, over the same list statements.
QString definicaoPostgres()
{
    const auto lista = [](bool vencidos, bool cheques) {
        QString sql = sqlSomaLista(vencidos, cheques, Forma::PostgresSoma);
        sql.replace(QStringLiteral(":EMPRESA"), QStringLiteral("p_emp"));
        sql.replace(QStringLiteral(":pCliCod"), QStringLiteral("p_cli"));
        sql.replace(QStringLiteral(":HOJE"), QStringLiteral("p_hoje"));
        return sql;
    };
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION fn_validacredito(p_emp INTEGER, p_cli INTEGER, "
               "p_valor NUMERIC, p_hoje TIMESTAMP) RETURNS VARCHAR AS $$ "
               "DECLARE r_cli RECORD; chq BOOLEAN; qv BIGINT; tv NUMERIC; qa BIGINT; ta NUMERIC; "
               "BEGIN "
               "SELECT FLAG, CLIQTDTITVCDBLQ, CLIQTDTITABEBLQ, CLIVLRLIMCRD, CLIDATVLDLIMCRD "
               "INTO r_cli FROM TCLIENTES WHERE COD_EMP = ANY (ARRAY[p_emp, p_emp]) AND COD_CLI = "
               "p_cli; "
               "IF NOT FOUND OR COALESCE(TRIM(r_cli.FLAG), '') <> 'S' THEN RETURN 'N'; END IF; "
               "SELECT COALESCE(DT_LIQ_REGRA_CREDITO, 0) <> 0 INTO chq FROM CR_PARAMETROS "
               "LIMIT 1; "
               "IF COALESCE(chq, FALSE) THEN %1 INTO qv, tv; %2 INTO qa, ta; "
               "ELSE %3 INTO qv, tv; %4 INTO qa, ta; END IF; "
               "IF COALESCE(r_cli.CLIQTDTITVCDBLQ, 0) > 0 AND qv >= r_cli.CLIQTDTITVCDBLQ THEN "
               "RETURN 'S'; END IF; "
               "IF COALESCE(r_cli.CLIQTDTITABEBLQ, 0) > 0 AND qa >= r_cli.CLIQTDTITABEBLQ THEN "
               "RETURN 'S'; END IF; "
               "IF ROUND(COALESCE(r_cli.CLIVLRLIMCRD, 0) * 100) > 0 AND (r_cli.CLIDATVLDLIMCRD IS "
               "NULL "
               "OR CAST(r_cli.CLIDATVLDLIMCRD AS DATE) >= CAST(p_hoje AS DATE)) AND "
               "tv + ta + ROUND(COALESCE(p_valor, 0) * 100) > ROUND(r_cli.CLIVLRLIMCRD * 100) THEN "
               "RETURN 'S'; END IF; "
               "RETURN 'N'; "
               "END $$ LANGUAGE plpgsql STABLE")
        .arg(lista(true, true), lista(false, true), lista(true, false), lista(false, false));
}

} // namespace

void registerValidacaoCreditoFunction()
{
    db::ServerFunction f;
    f.name = QStringLiteral("fn_validacredito");
    f.argumentCount = 4;
    f.deterministic = false; // reads the customer's titles
    f.sqliteBody = validaCreditoSqlite;
    f.postgresDefinition = definicaoPostgres();
    db::registerServerFunction(f);
}

void registerValidacaoCreditoRoutines()
{
    registerValidacaoCreditoFunction();
}

} // namespace tarvo::sales

namespace tarvo::sales {

FigurasCredito LeFigurasCredito(db::Database &db, int company, int customer,
                                const QDateTime &hoje)
{
    FigurasCredito f;
    const auto [sql, valores] = leituraFicha(db, company, customer);
    QSqlQuery c = db.exec(sql, valores);
    if (!c.next())
        return f;
    const FichaCredito ficha =
        fichaDe({c.value(0), c.value(1), c.value(2), c.value(3), c.value(4)});
    f.cliente = true;
    f.blqVencidos = ficha.blqVencidos;
    f.blqAbertos = ficha.blqAbertos;
    f.limite = ficha.limite;
    const bool cheques = ChequesRegraCredito(db);
    const Lista vencidos = somaLista(db, true, cheques, company, customer, hoje);
    const Lista abertos = somaLista(db, false, cheques, company, customer, hoje);
    f.qtdVencidos = vencidos.quantidade;
    f.totalVencidos = vencidos.total;
    f.qtdAbertos = abertos.quantidade;
    f.totalAbertos = abertos.total;
    return f;
}

} // namespace tarvo::sales
