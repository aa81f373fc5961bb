/*
 * Answers small questions for registers and documents, mostly with one query, and tells the user
 * in a message box when something is lacking. The postal code search asks a web service, decodes
 * its "name=value&..." answer and then looks the city up in the company's own register. The city
 * and e-mail reads run under GuardedRead, so they can be made in the middle of a caller's
 * transaction. Codes typed as text pass through wholeNumber before they reach a query. Failures
 * are handled differently: the postal code and e-mail routines catch them and show a message,
 * while the others let exceptions reach the caller.
 */
#include "framework/app/address_lookups.h"

#include "framework/app/cep_web_service.h"
#include "framework/app/ry_general_tools.h"
#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"

#include <QHash>
#include <QStringDecoder>
#include <QTime>

#include <optional>

namespace tarvo::app {

namespace {

// Starts with a carriage return, so the original error text begins on a line of its own in the
// message.
const QString msgOriginal = QStringLiteral("\rMsg.Original: ");

// The text of a failure for "Msg.Original: ": the driver's own words for database errors.
QString originalText(const std::exception &e)
{
    // Tested before Error so that a database failure gives the driver's words even if it would
    // also match the more general type.
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

// Percent-decoded bytes as text: UTF-8 when they read as such, else Windows-1252 (services of
// this kind often answer in Latin-1).
QString decodeComponent(QByteArray bytes)
{
    // Pluses become blanks before percent-decoding; the other way round, an encoded plus would be
    // lost as well. "A%2BB+C" gives "A+B C".
    bytes.replace('+', ' ');
    const QByteArray raw = QByteArray::fromPercentEncoding(bytes);
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call. The error flag is meaningful only after decode(): "S%E3o" is not valid UTF-8, so
    // it is read again as Windows-1252 and gives "São".
    auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    if (utf8.hasError())
        text = fromCp1252(raw);
    return text;
}

// Splits the answer into pairs before decoding each, so that an encoded "&" or "=" inside a
// value stays in it. Names match without regard to case; the first of a repeated name counts.
QHash<QString, QString> readCepAnswer(const QByteArray &answer)
{
    // Trimming first keeps a closing line break out of the last value.
    QHash<QString, QString> values;
    for (const QByteArray &pair : answer.trimmed().split('&')) {
        // Splits at the first "=", so later ones belong to the value. A piece without "=" or with
        // nothing before it is skipped.
        const qsizetype equals = pair.indexOf('=');
        if (equals <= 0)
            continue;
        const QString name = decodeComponent(pair.left(equals)).trimmed().toUpper();
        if (!name.isEmpty() && !values.contains(name))
            values.insert(name, decodeComponent(pair.mid(equals + 1)));
    }
    return values;
}

// Tidies a decoded value so that isEmpty() can decide whether the service supplied it. A value
// made up of blanks, pluses or non-breaking spaces ends up empty.
QString cleanValue(QString value)
{
    // Non-breaking spaces are removed, not turned into blanks, so one between two words joins
    // them.
    value.remove(QChar(0x00A0));
    // A plus that is still here arrived encoded: "RUA%2BAUGUSTA" was decoded to "RUA+AUGUSTA" and
    // becomes "RUA AUGUSTA" here.
    value.replace(QLatin1Char('+'), QLatin1Char(' '));
    return value.trimmed();
}

void inform(const QString &text)
{
    MensagemSistema(text, QStringLiteral("I"));
}

// A read that may fail without spoiling the caller's open transaction (PostgreSQL aborts the
// whole transaction at a failed statement).
class GuardedRead {
public:
    // Takes a savepoint only inside an open transaction; outside one there is nothing to protect.
    // It must be created before the statement it guards.
    explicit GuardedRead(db::Database &db)
    {
        if (db.inTransaction())
            savepoint_.emplace(db);
    }
    // To be called once the read has succeeded. A read that throws skips it, and the savepoint is
    // then destroyed without having been released.
    void done()
    {
        if (savepoint_)
            savepoint_->release();
    }

private:
    // Empty when no transaction was open at construction.
    std::optional<db::Savepoint> savepoint_;
};

// The company's city of that name in that state. Names compare as the register keeps them
// (upper case, sometimes without accents): folded on both sides, outer blanks ignored.
std::optional<int> findCity(db::Database &db, int company, const QString &name, const QString &uf)
{
    // Without both parts there can be no reliable match, so the database is not asked.
    if (name.isEmpty() || uf.isEmpty())
        return std::nullopt;
    const db::Dialect &dialect = db.dialect();
    // The folding is applied to the bound name as well as to the column, so both sides go through
    // the same rules in the database. If a city is registered twice, the lowest COD_CID wins,
    // which keeps the result the same from call to call.
    const QString sql = QStringLiteral("SELECT COD_CID FROM TCIDADES WHERE COD_EMP = ? AND ") +
                        dialect.foldExpression(QStringLiteral("TRIM(DESCRICAO)")) +
                        QStringLiteral(" = ") + dialect.foldExpression(QStringLiteral("?")) +
                        QStringLiteral(" AND UPPER(TRIM(UF)) = ? ORDER BY COD_CID LIMIT 1");
    GuardedRead guard(db);
    const QVariant code = db.scalar(sql, {company, name, uf.toUpper()});
    guard.done();
    if (code.isNull())
        return std::nullopt;
    return code.toInt();
}

// Builds the filter on the kinds of mail a contact receives. With no kind asked it is empty, so
// every contact passes.
QString mailMarksCondition(bool financial, bool commercial, bool fiscal)
{
    QStringList marks;
    if (financial)
        marks << QStringLiteral("FINANCEIRO = 'S'");
    if (commercial)
        marks << QStringLiteral("COMERCIAL = 'S'");
    if (fiscal)
        marks << QStringLiteral("FISCAL = 'S'");
    if (marks.isEmpty())
        return QString();
    // The parentheses are needed because AND binds tighter than OR: without them the second mark
    // would match contacts of other customers. Financial and fiscal give " AND (FINANCEIRO = 'S'
    // OR FISCAL = 'S')".
    return QStringLiteral(" AND (") + marks.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Reads a typed code: " 12 " gives 12, while "", "12a" and a number too large for int give no
// value, so callers can tell a bad text from a real 0.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

bool BuscaEnderecoPorCEP(db::Database &db, int company, const QString &cep, QString &street,
                         QString &district, QString &state, int &cityCode)
{
    // An installed service takes precedence, and the settings are then not read at all.
    if (CepWebService *service = installedCepWebService())
        return BuscaEnderecoPorCEP(*service, db, company, cep, street, district, state, cityCode);
    // Optional so that building it can fail inside the try while the search itself runs outside;
    // the other overload handles its own failures.
    std::optional<CurlCepWebService> service;
    try {
        service.emplace(CurlCepWebService::fromSettings());
    } catch (const std::exception &e) {
        // the setting could not be read
        street.clear();
        // The other overload, which normally clears these, is not reached on this path. The city
        // code is left as the caller had it.
        district.clear();
        state.clear();
        inform(QStringLiteral("Não foi possível pesquisar o CEP informado.") + msgOriginal +
               originalText(e));
        return false;
    }
    return BuscaEnderecoPorCEP(*service, db, company, cep, street, district, state, cityCode);
}

bool BuscaEnderecoPorCEP(CepWebService &service, db::Database &db, int company, const QString &cep,
                         QString &street, QString &district, QString &state, int &cityCode)
{
    // Cleared before the request so that a failed search does not leave the previous address in
    // place.
    street.clear();
    district.clear();
    state.clear();
    try {
        // One try covers the request, the decoding and the city query, so none of their exceptions
        // derived from std::exception reach the caller.
        const QHash<QString, QString> answer = readCepAnswer(service.lookup(cep));
        const QString streetType = cleanValue(answer.value(QStringLiteral("TIPO_LOGRADOURO")));
        const QString streetName = cleanValue(answer.value(QStringLiteral("LOGRADOURO")));
        const QString districtName = cleanValue(answer.value(QStringLiteral("BAIRRO")));
        const QString cityName = cleanValue(answer.value(QStringLiteral("CIDADE")));
        const QString uf = cleanValue(answer.value(QStringLiteral("UF")));

        // The state is left out of this test: an answer with nothing but UF counts as no address
        // found.
        if (streetType.isEmpty() && streetName.isEmpty() && districtName.isEmpty() &&
            cityName.isEmpty()) {
            inform(
                QStringLiteral("Não foi possível pesquisar o endereço a partir do CEP informado."));
            return false;
        }

        // Both parts are required. "AVENIDA" and "PAULISTA" give "AVENIDA PAULISTA"; a name
        // without its type leaves the street empty and raises the message.
        if (!streetType.isEmpty() && !streetName.isEmpty())
            street = streetType + QLatin1Char(' ') + streetName;
        else
            inform(
                QStringLiteral("Não foi possível encontrar o logradouro a partir CEP informado."));

        if (!districtName.isEmpty())
            district = districtName;
        else
            inform(QStringLiteral("Não foi possível encontrar o bairro a partir CEP informado."));

        if (!uf.isEmpty())
            state = uf;
        else
            inform(QStringLiteral("Não foi possível encontrar a UF a partir CEP informado."));

        // Matched by name and state: several states have cities of the same name.
        if (const std::optional<int> code = findCity(db, company, cityName, uf))
            cityCode = *code;
        else
            inform(QStringLiteral("Não foi possível localizar a cidade \" ") + cityName +
                   QStringLiteral(" \" no cadastro!"));
        // True means that at least one of street type, street name, district or city came back,
        // not that all outputs are filled. Each lacking part has had its own message by now.
        return true;
    } catch (const std::exception &e) {
        // A failure in the city query also ends here, after the street, district and state may
        // have been set; they keep those values although the result is false.
        inform(QStringLiteral("Não foi possível pesquisar o CEP informado.") + msgOriginal +
               originalText(e));
        return false;
    }
}

QString RetornaSaudacao(const QString &name, db::Database &db)
{
    // The server's time of day, to the second.
    const QTime now = db.serverDateTime().time();
    // Drops the milliseconds, because the ranges below end on whole seconds: 11:59:59.500 would
    // otherwise fall between two ranges and be greeted with "Boa noite ".
    const QTime time(now.hour(), now.minute(), now.second());
    QString greeting;
    // Morning runs from 04:00:00 to 11:59:59 and afternoon from 12:00:00 to 17:59:59; the rest,
    // across midnight up to 03:59:59, is night.
    if (time >= QTime(4, 0) && time <= QTime(11, 59, 59))
        greeting = QStringLiteral("Bom dia ");
    else if (time >= QTime(12, 0) && time <= QTime(17, 59, 59))
        greeting = QStringLiteral("Boa tarde ");
    else
        greeting = QStringLiteral("Boa noite ");
    return greeting + name.trimmed();
}

QString RetornaEmailsCliente(int company, int customer, bool financial, bool commercial,
                             bool fiscal, db::Database &db)
{
    // The constant 0 or 1 in the first column puts the customer's own address ahead of the
    // contacts, which follow by COD_CONTATO. The mail marks filter just the contacts, so the
    // customer's own address is returned whatever kinds are asked. UNION ALL lets repeats through;
    // the loop below removes them.
    const QString sql =
        QStringLiteral("SELECT 0 AS ORIGEM, 0 AS SEQ, EMAIL FROM TCLIENTES WHERE ") +
        db::customerByKey(db) +
        QStringLiteral(" UNION ALL "
                       "SELECT 1, COD_CONTATO, EMAIL FROM TCLIENTES_CONTATOS_ADICIONAIS "
                       "WHERE COD_EMP = ? AND COD_CLI = ?") +
        mailMarksCondition(financial, commercial, fiscal) + QStringLiteral(" ORDER BY 1, 2");
    QStringList addresses;
    try {
        GuardedRead guard(db);
        // Company and customer are bound twice, once for each half of the union, in the order of
        // the placeholders.
        QSqlQuery query = db.exec(sql, {company, customer, company, customer});
        // The same address twice is one recipient, whatever its letter case.
        QStringList seen;
        while (query.next()) {
            const QString address = query.value(2).toString().trimmed();
            // Blank addresses are skipped, and the first spelling of a repeated one is kept.
            if (address.isEmpty() || seen.contains(address, Qt::CaseInsensitive))
                continue;
            seen << address;
            addresses << address;
        }
        // Released only after all rows are read, so a failure while fetching is covered as well.
        guard.done();
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao pesquisar e-mails do cliente!") + msgOriginal +
                            originalText(e),
                        QStringLiteral("E"));
        // Addresses collected before the failure are discarded. The caller gets the same empty
        // text as for a customer without e-mails; only the message tells the two apart.
        return QString();
    }
    return addresses.join(QStringLiteral(", "));
}

bool RetornaProtocoloNFe(db::Database &db, const QString &company, const QString &branch,
                         const QString &number, const QString &series)
{
    // The keys are numbers: a text that is not one names no invoice.
    const std::optional<int> companyCode = wholeNumber(company);
    const std::optional<int> branchCode = wholeNumber(branch);
    const std::optional<int> invoice = wholeNumber(number);
    // Ends before any query when a key is not a number, so a half-typed invoice is simply one
    // without a protocol.
    if (!companyCode || !branchCode || !invoice)
        return false;
    // A numbered invoice through the numbered invoices' index, led by the number: never
    // analysed, an index led by the company read all the branch's invoices.
    const bool numbered = *invoice > 0;
    // The extra "NF > 0" does not change the result, since NF already equals a positive number. It
    // is written as a constant because a planner cannot derive it from a bound parameter. The
    // series is trimmed on both sides of the comparison.
    const QVariant protocol =
        db.scalar(QStringLiteral("SELECT NFE_PROTOCOLO_NFE FROM NF_LANC WHERE ") +
                      (numbered ? db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP"))
                                : QStringLiteral("COD_EMP")) +
                      QStringLiteral(" = ? AND COD_DIV = ? AND NF = ? AND TRIM(SERIE) = ?") +
                      (numbered ? QStringLiteral(" AND NF > 0") : QString()),
                  {*companyCode, *branchCode, *invoice, series.trimmed()});
    // No such invoice, a null protocol and a blank one all become an empty text here and give
    // false.
    return !protocol.toString().trimmed().isEmpty();
}

int RetornaTipoDataFiscal(db::Database &db, int company, int branch)
{
    // Branch 0 stands for no particular branch and takes the row with the lowest COD_DIV of the
    // company.
    const QVariant type =
        branch == 0
            ? db.scalar(QStringLiteral("SELECT TIPO_DATAFISCAL FROM TDIVISAO WHERE COD_EMP = ? "
                                       "ORDER BY COD_DIV LIMIT 1"),
                        {company})
            : db.scalar(QStringLiteral("SELECT TIPO_DATAFISCAL FROM TDIVISAO "
                                       "WHERE COD_EMP = ? AND COD_DIV = ?"),
                        {company, branch});
    // Null covers both a missing branch and a branch whose type was never filled in.
    return type.isNull() ? 0 : type.toInt();
}

void RetornaIdAutenticacaoCliente(db::Database &db, int company, QString &id)
{
    TRyGeneralTools::GetClientAuthenticationId(db, company, id);
}

bool PesquisaClienteVisivel(db::Dataset &query, int company, const QString &customerCode,
                            const QString &userCode)
{
    // The user's settings are read through the same database the query will run on, so a dataset
    // without one cannot be used.
    db::Database *db = query.database();
    if (!db)
        throw Error(QStringLiteral("A consulta de clientes não tem conexão."));
    const std::optional<int> user = wholeNumber(userCode);
    // A bad user code throws, unlike a bad customer code: without the user it cannot be decided
    // which customers may be shown.
    if (!user)
        throw Error(QStringLiteral("Código de usuário inválido: %1").arg(userCode.trimmed()));

    // Only "S", with outer blanks ignored, turns the restriction on.
    const bool restricted = db->scalar(QStringLiteral("SELECT HABVISSUPER FROM TUSUARIOS "
                                                      "WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                                       {company, *user})
                                .toString()
                                .trimmed() == QLatin1String("S");

    // A code that is not a number finds no customer (-1 is never a code).
    const int customer = wholeNumber(customerCode).value_or(-1);
    // The base query takes two parameters, company and customer; the restriction below appends its
    // own after them.
    QString sql = QStringLiteral("SELECT * FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?");
    QVariantList params{company, customer};
    if (restricted) {
        // Read from the inside out: the supervisors granted to the user, the sellers under those
        // supervisors, then the customers of those sellers. Each level is limited to the same
        // company.
        sql +=
            QStringLiteral(" AND VENDEDOR IN (SELECT COD_VEND FROM VD_VENDEDOR WHERE COD_EMP = ? "
                           "AND COD_SUP_VDA IN (SELECT COD_SUPVDA FROM TUSUARIOS_VISSUPER "
                           "WHERE COD_EMP = ? AND COD_USER = ?))");
        // Follows the order of the placeholders, giving five in all: company, customer, company,
        // company, user.
        params << company << company << *user;
    }
    // The caller may pass a dataset still open on an earlier search, so it is closed before its
    // SQL and parameters are replaced.
    query.Close();
    query.setSql(sql);
    query.setParams(params);
    query.Open();
    // The dataset stays open, so the caller can read the customer's columns straight from it.
    if (!query.IsEmpty())
        return true;

    // Under the restriction an empty result may mean a customer that does not exist or one the
    // user may not see, so that message points to the user's settings as well.
    inform(restricted ? QStringLiteral("Cliente não encontrado. Verifique configurações do "
                                       "cadastro de usuários(Visualização Aprimorada)")
                      : QStringLiteral("Cliente não encontrado."));
    return false;
}

} // namespace tarvo::app
