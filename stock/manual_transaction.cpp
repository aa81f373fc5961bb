/*
 * Loads, copies and stores a stock transaction header with its items, translating between column
 * codes and enums on the way. An item works through its owning transaction, which supplies
 * company, number, connection and the two prepared item statements. Carregar reads the header and
 * then the items; Gravar inserts the header and then stores the items inside one database
 * transaction. Both end a failure as false with the text in lastError, and an item's failure
 * becomes an exception again inside the transaction's Gravar, so the commit is not reached. The
 * last two functions query closing data without needing a loaded transaction.
 */
#include "stock/manual_transaction.h"

#include "framework/app/menu_catalogue.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_db_tools.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::stock {

namespace {

// --- Stored codes.

QString upperTrimmed(const QVariant &value)
{
    // A null column becomes an empty string here, so the readers built on this send it to their
    // fallback value, and " e " reads the same as "E".
    return value.toString().trimmed().toUpper();
}

TipoTransAvulsa readKind(const QVariant &value)
{
    const QString code = upperTrimmed(value);
    if (code == QLatin1String("E"))
        return TipoTransAvulsa::Entrada;
    if (code == QLatin1String("S"))
        return TipoTransAvulsa::Saida;
    if (code == QLatin1String("C"))
        return TipoTransAvulsa::Contagem;
    // Null and unknown codes end here instead of raising an error, so a caller has to expect
    // Nenhum after a successful load.
    return TipoTransAvulsa::Nenhum;
}

QString kindCode(TipoTransAvulsa kind)
{
    // The switch has no default label, so a compiler that checks enum switches can point here when
    // a new kind is added.
    switch (kind) {
    case TipoTransAvulsa::Entrada:
        return QStringLiteral("E");
    case TipoTransAvulsa::Saida:
        return QStringLiteral("S");
    case TipoTransAvulsa::Contagem:
        return QStringLiteral("C");
    case TipoTransAvulsa::Nenhum:
        break;
    }
    return QStringLiteral("");
}

// A null column is no stock type at all: taking it for physical would move the wrong balance.
TipoEstoqueTransAvulsa readStockType(const QVariant &value)
{
    bool ok = false;
    // For a null column toInt is not called and ok stays false, so the -1 is discarded by the next
    // test and does not reach the switch. Text that is not a number, such as "A", leaves by the
    // same way, while " 2 " is trimmed and read as 2.
    const int code = value.isNull() ? -1 : value.toString().trimmed().toInt(&ok);
    if (!ok)
        return TipoEstoqueTransAvulsa::Indefinido;
    switch (code) {
    case 0:
        return TipoEstoqueTransAvulsa::Fisico;
    case 1:
        return TipoEstoqueTransAvulsa::Fiscal;
    case 2:
        return TipoEstoqueTransAvulsa::Ambos;
    default:
        return TipoEstoqueTransAvulsa::Indefinido;
    }
}

QString stockTypeCode(TipoEstoqueTransAvulsa type)
{
    switch (type) {
    case TipoEstoqueTransAvulsa::Fiscal:
        return QStringLiteral("1");
    case TipoEstoqueTransAvulsa::Ambos:
        return QStringLiteral("2");
    case TipoEstoqueTransAvulsa::Fisico:
    case TipoEstoqueTransAvulsa::Indefinido:
        break;
    }
    return QStringLiteral("0");
}

StatusTransAvulsa readStatus(const QVariant &value)
{
    const QString code = upperTrimmed(value);
    if (code == QLatin1String("0"))
        return StatusTransAvulsa::Cadastrado;
    if (code == QLatin1String("1"))
        return StatusTransAvulsa::Processado;
    return StatusTransAvulsa::Indefinido;
}

// Needs the kind already decoded: for anything but a count the column is ignored and the answer is
// NaoAplicavel, whereas a count with an empty or unknown code gives Nenhum.
TipoContagemColetor readHandheldKind(TipoTransAvulsa kind, const QVariant &value)
{
    if (kind != TipoTransAvulsa::Contagem)
        return TipoContagemColetor::NaoAplicavel;
    const QString code = upperTrimmed(value);
    if (code == QLatin1String("T"))
        return TipoContagemColetor::T;
    if (code == QLatin1String("P"))
        return TipoContagemColetor::P;
    return TipoContagemColetor::Nenhum;
}

QString handheldKindCode(TipoContagemColetor kind)
{
    if (kind == TipoContagemColetor::P)
        return QStringLiteral("P");
    if (kind == TipoContagemColetor::T)
        return QStringLiteral("T");
    return QStringLiteral("");
}

ModoOperInventario readAppMode(const QVariant &value)
{
    const QString code = upperTrimmed(value);
    if (code == QLatin1String("S"))
        return ModoOperInventario::S;
    if (code == QLatin1String("D"))
        return ModoOperInventario::D;
    return ModoOperInventario::Nenhum;
}

ContagemEncerrada readCountingClosed(const QVariant &value)
{
    const QString code = upperTrimmed(value);
    if (code == QLatin1String("S"))
        return ContagemEncerrada::Sim;
    if (code == QLatin1String("N"))
        return ContagemEncerrada::Nao;
    return ContagemEncerrada::Nenhum;
}

TipoMovimentoTransAvulsa readMovementType(const QVariant &value)
{
    const QString code = value.toString();
    if (code == QLatin1String("E"))
        return TipoMovimentoTransAvulsa::Entrada;
    if (code == QLatin1String("S"))
        return TipoMovimentoTransAvulsa::Saida;
    return TipoMovimentoTransAvulsa::Nenhum;
}

// Returns a variant rather than a string so that a missing movement type is bound as NULL.
QVariant movementTypeCode(TipoMovimentoTransAvulsa type)
{
    if (type == TipoMovimentoTransAvulsa::Entrada)
        return QStringLiteral("E");
    if (type == TipoMovimentoTransAvulsa::Saida)
        return QStringLiteral("S");
    return QVariant();
}

// An invalid QDateTime is how the records hold "no date"; it is turned into an explicit null
// variant for the statement.
QVariant dateOrNull(const QDateTime &when)
{
    return when.isValid() ? QVariant(when) : QVariant();
}

QVariant textOrNull(const QString &text)
{
    // Trimming only decides whether there is text at all. Three spaces become NULL, but " kg " is
    // stored with its spaces.
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}

QString errorText(const std::exception &e)
{
    // The project's Error already holds its message as a QString, so it is taken directly; for
    // other exceptions what() is decoded as UTF-8.
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// A header that is not there keeps its own text; any other failure is a load error.
class HeaderNotFound : public Error {
public:
    using Error::Error;
};

// This list fixes the column order for both item statements and has to match the order of the
// values in store(). The separator must stay exactly a comma and one space, because
// preparedItemUpdate() splits the text on it.
const QString kItemColumns =
    QStringLiteral("COD_PROD, DESCRICAO, EAN, QTD, UNID, UNID_FATOR, FATOR, UNID_PE, FATOR_PE, "
                   "TIPO_MOVIM_FISICO, QTD_MOVIM_FISICO, TIPO_MOVIM, QTD_MOVIM, VAL_CUSTO");

} // namespace

int ProximoCodigoTransacaoAvulsa(db::Database &db, int /*company*/)
{
    // The company is not passed on, so the number is requested for the table's COD_LANC and not
    // per company.
    return app::ProximoCodigo(db, QStringLiteral("COD_LANC"), QStringLiteral("CE_TRANSACAO_AVULSA"));
}

// --- Item.

TRyTransAvulsaEstoqueLancItem::TRyTransAvulsaEstoqueLancItem(TRyTransAvulsaEstoqueLanc *owner)
    : owner_(owner)
{
}

int TRyTransAvulsaEstoqueLancItem::company() const
{
    // Read from the owner on each call, so an item follows a later change of its transaction's
    // company, branch or number; without an owner the three accessors answer 0.
    return owner_ ? owner_->company : 0;
}

int TRyTransAvulsaEstoqueLancItem::branch() const
{
    return owner_ ? owner_->branch : 0;
}

int TRyTransAvulsaEstoqueLancItem::number() const
{
    return owner_ ? owner_->number : 0;
}

// Saves a single item on its own. A numbered item is updated directly; a new one (item 0) gets the
// next number of its transaction and is inserted. When the whole transaction is saved,
// storeItems() calls store() instead and numbers the items itself.
bool TRyTransAvulsaEstoqueLancItem::Gravar()
{
    if (item != 0)
        return store(0);
    // Checked before the connection is asked of the owner. An already numbered item skips this
    // test and meets the same one inside store().
    if (!owner_) {
        lastError = QStringLiteral("O Item não possui um Lançamento válido vinculado a ele");
        return false;
    }
    try {
        // Opened before the number is read, because the numbering stays locked until the
        // transaction ends; read outside it, the same number could be handed to another session
        // before the insert.
        db::Transaction tx(owner_->connection());
        const int next = db::TRyDbTools::GetNextValue(
            owner_->connection(), QStringLiteral("CE_TRANSACAO_AVULSA_ITEM"),
            {QStringLiteral("COD_EMP"), QStringLiteral("COD_LANC")}, {company(), number()},
            QStringLiteral("ITEM"));
        // The number must be at least 1, since store() takes 0 as the request for an update. On
        // failure store() has already filled lastError, and the return leaves the transaction
        // uncommitted.
        if (!store(next > 0 ? next : 1))
            return false;
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        lastError = QStringLiteral("Erro ao gravar valores no Item do Lançamento.\r\n\r\n"
                                   "Lançamento: %1\r\nItem: %2-%3\r\nErro: %4")
                        .arg(number())
                        .arg(product)
                        .arg(description, errorText(e));
        return false;
    }
}

// Writes the item's row: a positive newNumber inserts it under that number, 0 updates the row
// identified by the item's present number. It opens no transaction of its own and reports
// exceptions as false plus lastError, so a caller with several items must check the result.
bool TRyTransAvulsaEstoqueLancItem::store(int newNumber)
{
    try {
        if (!owner_)
            throw Error(QStringLiteral("O Item não possui um Lançamento válido vinculado a ele"));
        db::Database &db = owner_->connection();
        const auto physicalSet = physical.tipo != TipoMovimentoTransAvulsa::Nenhum;
        const auto fiscalSet = fiscal.tipo != TipoMovimentoTransAvulsa::Nenhum;
        // Unit and factor are stored as a pair or not at all: unit "CX" with factor 12 writes
        // both, while "CX" with factor 0, or 12 with a blank unit, writes NULL in both columns.
        // The packing pair follows the same rule.
        const bool conversionSet = !conversion.unidade.trimmed().isEmpty() && conversion.fator > 0;
        const bool packingSet = !packing.unidade.trimmed().isEmpty() && packing.fator > 0;
        // Positional values, in the order of kItemColumns. A product of 0 and a negative quantity
        // become NULL, but a quantity of 0 is a real value and is stored; a movement's quantity is
        // dropped when its type is Nenhum.
        const QVariantList values{product > 0 ? QVariant(product) : QVariant(),
                                  textOrNull(description),
                                  textOrNull(ean),
                                  quantity >= 0 ? QVariant(quantity) : QVariant(),
                                  textOrNull(unit),
                                  conversionSet ? QVariant(conversion.unidade) : QVariant(),
                                  conversionSet ? QVariant(conversion.fator) : QVariant(),
                                  packingSet ? QVariant(packing.unidade) : QVariant(),
                                  packingSet ? QVariant(packing.fator) : QVariant(),
                                  physicalSet ? movementTypeCode(physical.tipo) : QVariant(),
                                  physicalSet ? QVariant(physical.quantidade) : QVariant(),
                                  fiscalSet ? movementTypeCode(fiscal.tipo) : QVariant(),
                                  fiscalSet ? QVariant(fiscal.quantidade) : QVariant(),
                                  unitCost};
        // One prepared statement per kind serves every item of a large count.
        if (newNumber > 0) {
            QSqlQuery &insert = owner_->preparedItemInsert();
            // The insert takes the three key values first, then the 14 columns; the update below
            // takes the 14 columns first and the keys last, for its WHERE clause.
            db.execPrepared(insert, QVariantList{company(), number(), newNumber} + values);
            // finish() ends this execution but keeps the statement prepared, so the next item can
            // run it again.
            insert.finish();
        } else {
            QSqlQuery &update = owner_->preparedItemUpdate();
            db.execPrepared(update, values + QVariantList{company(), number(), item});
            update.finish();
        }
        return true;
    } catch (const std::exception &e) {
        lastError = QStringLiteral("Erro ao gravar valores no Item do Lançamento.\r\n\r\n"
                                   "Lançamento: %1\r\nItem: %2-%3\r\nErro: %4")
                        .arg(number())
                        .arg(product)
                        .arg(description, errorText(e));
        return false;
    }
}

// --- Item list.

TRyTransAvulsaEstoqueLancItem &
TRyTransAvulsaEstoqueLancItens::Add(std::unique_ptr<TRyTransAvulsaEstoqueLancItem> item)
{
    items_.push_back(std::move(item));
    // The reference is to the item itself, not to the list's pointer, so it stays valid while the
    // list grows and until the item is removed. The list owns the item from here on; its owner
    // link is not set by this call.
    return *items_.back();
}

void TRyTransAvulsaEstoqueLancItens::Clear()
{
    items_.clear();
}

// --- Transaction.

std::unique_ptr<TRyTransAvulsaEstoqueLanc> TRyTransAvulsaEstoqueLanc::Create()
{
    return std::make_unique<TRyTransAvulsaEstoqueLanc>(db::TRyDbTools::NewConnection());
}

TRyTransAvulsaEstoqueLanc::TRyTransAvulsaEstoqueLanc(std::unique_ptr<db::Database> connection)
    : ownConnection_(std::move(connection))
{
    // Has to come before setDefaults(), which already queries the server for its clock through
    // db_.
    if (!ownConnection_)
        throw Error(QStringLiteral("Conexão com o banco de dados não informada."));
    db_ = ownConnection_.get();
    setDefaults();
}

// The copy works on the source's connection without owning it, so the source must outlive the
// copy. Defaults are set first and then overwritten by Copiar() where the source has a value to
// give.
TRyTransAvulsaEstoqueLanc::TRyTransAvulsaEstoqueLanc(Shared, TRyTransAvulsaEstoqueLanc &source)
    : db_(source.db_), shared_(true)
{
    setDefaults();
    Copiar(source);
}

std::unique_ptr<TRyTransAvulsaEstoqueLanc>
TRyTransAvulsaEstoqueLanc::CreateCopia(TRyTransAvulsaEstoqueLanc &source)
{
    return std::unique_ptr<TRyTransAvulsaEstoqueLanc>(
        new TRyTransAvulsaEstoqueLanc(Shared{}, source));
}

TRyTransAvulsaEstoqueLanc::~TRyTransAvulsaEstoqueLanc()
{
    // Prepared statements go before the connection they were prepared on.
    itemInsert_.reset();
    // In a copy made on a shared connection ownConnection_ is empty, so the last reset here closes
    // nothing and the connection remains with the source.
    itemUpdate_.reset();
    items_.Clear();
    ownConnection_.reset();
}

void TRyTransAvulsaEstoqueLanc::setDefaults()
{
    stockType = TipoEstoqueTransAvulsa::Ambos;
    // The server's clock, as the retroactive and current-month flags are: a workstation in
    // another zone (or with a wrong clock) would date a new movement yesterday or tomorrow.
    documentDate = db::TRyDbTools::GetServerDateTime(*db_);
    processDate = QDateTime();
    status = StatusTransAvulsa::Cadastrado;
    handheldKind = TipoContagemColetor::Nenhum;
    keepCurrentBalance = true;
    // The movement date is the server's day at midnight, while the document date keeps the time:
    // at 14:30 on 10 March they become 10 March 00:00 and 10 March 14:30.
    setMovementDate(QDateTime(documentDate.date(), QTime(0, 0)));
}

// Changes of the date go through here so that both flags follow it. With the server on 10 March, 9
// March is retroactive and in the current month, 28 February is retroactive and outside it, and 11
// March is not retroactive but still in the month. An invalid date clears both flags. They are
// worked out once, at this call, and do not move when the day changes.
void TRyTransAvulsaEstoqueLanc::setMovementDate(const QDateTime &date)
{
    movementDate_ = date;
    const QDate today = db::TRyDbTools::GetServerDate(*db_).date();
    const QDate day = date.date();
    retroactive_ = day.isValid() && day < today;
    currentMonth_ = day.isValid() && day.year() == today.year() && day.month() == today.month();
}

// Takes over the header fields and fresh copies of the items. The number is copied too, so a copy
// meant as a separate transaction needs its own number before Gravar(), which inserts the header.
void TRyTransAvulsaEstoqueLanc::Copiar(const TRyTransAvulsaEstoqueLanc &source)
{
    company = source.company;
    branch = source.branch;
    number = source.number;
    kind = source.kind;
    stockType = source.stockType;
    documentDate = source.documentDate;
    // Goes through the setter, so the flags are worked out against today's server date instead of
    // being taken from the source.
    setMovementDate(source.movementDate_);
    processDate = source.processDate;
    remark = source.remark;
    status = source.status;
    responsible = source.responsible;
    creation = source.creation;
    change = source.change;
    handheldKind = source.handheldKind;
    inventoryNickname = source.inventoryNickname;
    appMode = source.appMode;
    appCycle = source.appCycle;
    countingClosed = source.countingClosed;
    spreadsheetImport = source.spreadsheetImport;
    closingApplication = source.closingApplication;

    items_.Clear();
    for (int i = 0; i < source.items_.Count(); ++i) {
        auto copy = std::make_unique<TRyTransAvulsaEstoqueLancItem>(source.items_.Items(i));
        // Without this the copied item would still take its number, connection and prepared
        // statements from the source transaction.
        copy->setOwner(this);
        // Zero marks the item as new, so storeItems() inserts it with a new number instead of
        // updating the source's row.
        copy->item = 0;
        items_.Add(std::move(copy));
    }
}

// Looks the header up by company, branch and number and fills the fields from the row. It throws
// before the first assignment when there is no row, so a failed search leaves the object as it
// was. The values are read by position, so a change in the SELECT list shifts the indexes below.
void TRyTransAvulsaEstoqueLanc::loadHeader(int companyCode, int branchCode, int numberCode)
{
    QSqlQuery q = db_->exec(
        QStringLiteral("SELECT TIPO, DATA, DT_DOC, OBSERVACAO, TIPO_ESTOQUE, CE_STATUS, "
                       "RESPONSAVEL, DT_PROCESSO, USU_CRIACAO, DATA_CRIACAO, USU_ALTERACAO, "
                       "DATA_ALTERACAO, TIPO_CONTAGEM_COLETOR, APELIDO_INVENTARIO, "
                       "MODO_OPER_INVENTARIO_APP_CONF, CICLO_CONTAGEM_APP_CONF, "
                       "CONTAGEM_INVENTARIO_ENCERRADA, IMPORTACAO_PLANILHA, "
                       "CASE WHEN TIPO_FECHTO IS NULL THEN 0 ELSE TIPO_FECHTO + 1 END "
                       "FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = ? AND COD_DIV = ? AND "
                       "COD_LANC = ?"),
        {companyCode, branchCode, numberCode});
    if (!q.next())
        throw HeaderNotFound(
            QStringLiteral("Não foi possível localizar um Lançamento com os dados "
                           "informados.\r\n\r\nCod. Empresa: %1\r\nCod. Filial: %2\r\n"
                           "Cod. Lançamento: %3")
                .arg(companyCode)
                .arg(branchCode)
                .arg(numberCode));
    company = companyCode;
    branch = branchCode;
    number = numberCode;
    kind = readKind(q.value(0));
    // Uses the setter so that the retroactive and current-month flags match the loaded date.
    setMovementDate(db::toDateTime(q.value(1)));
    documentDate = db::toDateTime(q.value(2));
    remark = q.value(3).toString();
    stockType = readStockType(q.value(4));
    status = readStatus(q.value(5));
    responsible = q.value(6).toString();
    processDate = db::toDateTime(q.value(7));
    creation = {q.value(8).toString(), db::toDateTime(q.value(9))};
    change = {q.value(10).toString(), db::toDateTime(q.value(11))};
    // Must follow the reading of kind above, which decides whether the column is looked at.
    handheldKind = readHandheldKind(kind, q.value(12));
    inventoryNickname = q.value(13).toString();
    appMode = readAppMode(q.value(14));
    appCycle = q.value(15).toInt();
    countingClosed = readCountingClosed(q.value(16));
    spreadsheetImport = q.value(17).toString() == QLatin1String("S");
    // The query has already shifted the value: NULL arrives as 0, a stored 0 as 1 and a stored 1
    // as 2. This keeps "none" apart from a stored 0, and Gravar() subtracts the 1 again.
    closingApplication = q.value(18).toInt();
}

bool TRyTransAvulsaEstoqueLanc::Carregar(int companyCode, int branchCode, int numberCode)
{
    try {
        loadHeader(companyCode, branchCode, numberCode);

        // The old items go only after the header was found, so an unknown number keeps the
        // previous content. If the item query fails later, the new header stays with a list that
        // is empty or partly filled.
        items_.Clear();
        // Items are selected by company and number alone; the branch was checked with the header.
        // Ordering by ITEM gives the list the stored numbering order.
        QSqlQuery q = db_->exec(QStringLiteral("SELECT ITEM, COD_PROD, EAN, DESCRICAO, QTD, UNID, "
                                               "UNID_FATOR, FATOR, UNID_PE, FATOR_PE, QTD_MOVIM, "
                                               "TIPO_MOVIM, QTD_MOVIM_FISICO, TIPO_MOVIM_FISICO, "
                                               "VAL_CUSTO FROM CE_TRANSACAO_AVULSA_ITEM WHERE "
                                               "COD_EMP = ? AND COD_LANC = ? ORDER BY ITEM"),
                                {companyCode, numberCode});
        while (q.next()) {
            auto item = std::make_unique<TRyTransAvulsaEstoqueLancItem>(this);
            item->item = q.value(0).toInt();
            item->product = q.value(1).toInt();
            item->ean = q.value(2).toString().trimmed();
            item->description = q.value(3).toString();
            item->quantity = q.value(4).toDouble();
            item->unit = q.value(5).toString().trimmed();
            item->conversion = {q.value(6).toString().trimmed(), q.value(7).toDouble()};
            item->packing = {q.value(8).toString().trimmed(), q.value(9).toDouble()};
            // The columns without a suffix are the fiscal movement and those ending in _FISICO the
            // physical one; store() writes them back the same way.
            item->fiscal = {q.value(10).toDouble(), readMovementType(q.value(11))};
            item->physical = {q.value(12).toDouble(), readMovementType(q.value(13))};
            item->unitCost = q.value(14).toDouble();
            items_.Add(std::move(item));
        }
        return true;
    } catch (const HeaderNotFound &e) {
        // This handler has to stay ahead of the general one, which would also catch the exception
        // and put the load-error text in front of a plain "not found" message.
        lastError = e.message();
        return false;
    } catch (const std::exception &e) {
        lastError = QStringLiteral("Houve um erro na execução do processo.\r\n\r\nProcesso: "
                                   "Carregamento do Lançamento\r\nMensagem: ") +
                    errorText(e);
        return false;
    }
}

// Inserts the header under the number the object already holds, so the caller must have set it
// beforehand; no number is drawn here.
bool TRyTransAvulsaEstoqueLanc::Gravar()
{
    try {
        // Covers the header and its items together: an exception from either leaves before
        // commit(), so a header is not committed without its items.
        db::Transaction tx(*db_);
        const bool handheld = handheldKind != TipoContagemColetor::Nenhum;
        // Values follow the column list by position. The cycle is written only for mode D, and
        // TIPO_FECHTO gets closingApplication minus 1, with 0 becoming NULL: 1 is stored as 0 and
        // 2 as 1, the reverse of loadHeader().
        db_->exec(
            QStringLiteral(
                "INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, "
                "DATA, DT_DOC, TIPO_ESTOQUE, CE_STATUS, RESPONSAVEL, USU_CRIACAO, "
                "DATA_CRIACAO, IMPORTACAO_PLANILHA, OBSERVACAO, TIPO_CONTAGEM_COLETOR, "
                "APELIDO_INVENTARIO, MODO_OPER_INVENTARIO_APP_CONF, "
                "CICLO_CONTAGEM_APP_CONF, CONTAGEM_INVENTARIO_ENCERRADA, TIPO_FECHTO, "
                "USU_ALTERACAO, DATA_ALTERACAO, DT_PROCESSO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {company,
             branch,
             number,
             kindCode(kind),
             dateOrNull(movementDate_),
             dateOrNull(documentDate),
             stockTypeCode(stockType),
             status == StatusTransAvulsa::Processado ? QStringLiteral("1") : QStringLiteral("0"),
             responsible,
             creation.usuario,
             dateOrNull(creation.dataHora),
             spreadsheetImport ? QStringLiteral("S") : QStringLiteral("N"),
             textOrNull(remark),
             handheld ? QVariant(handheldKindCode(handheldKind)) : QVariant(),
             handheld ? textOrNull(inventoryNickname) : QVariant(),
             handheld && appMode != ModoOperInventario::Nenhum
                 ? QVariant(appMode == ModoOperInventario::S ? QStringLiteral("S")
                                                             : QStringLiteral("D"))
                 : QVariant(),
             handheld && appMode == ModoOperInventario::D ? QVariant(appCycle) : QVariant(),
             handheld && countingClosed != ContagemEncerrada::Nenhum
                 ? QVariant(countingClosed == ContagemEncerrada::Sim ? QStringLiteral("S")
                                                                     : QStringLiteral("N"))
                 : QVariant(),
             closingApplication != 0 ? QVariant(closingApplication - 1) : QVariant(),
             change.usuario.isEmpty() ? QVariant() : QVariant(change.usuario),
             dateOrNull(change.dataHora),
             dateOrNull(processDate)});

        storeItems();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        lastError =
            QStringLiteral("Erro ao gravar a Transação Avulsa.\r\n\r\nErro: %1").arg(errorText(e));
        return false;
    }
}

// Must run inside the caller's open transaction, which holds the numbering lock. Numbered items
// are updated and new ones inserted; the first failure stops the loop with an exception.
void TRyTransAvulsaEstoqueLanc::storeItems()
{
    // The numbering of this transaction's items stays locked until the caller's transaction
    // ends, so the number read once serves every new item.
    int next = 0;
    // With a next number of 4 and three new items, the query runs once and the items are stored as
    // 4, 5 and 6. An item that already has a number does not use one up.
    for (int i = 0; i < items_.Count(); ++i) {
        TRyTransAvulsaEstoqueLancItem &item = items_.Items(i);
        bool stored = false;
        if (item.item != 0) {
            stored = item.store(0);
        } else {
            // Zero means the number has not been read yet. The minimum of 1 keeps that meaning and
            // also keeps store() from taking the call as an update.
            if (next == 0)
                next = std::max(1, db::TRyDbTools::GetNextValue(
                                       *db_, QStringLiteral("CE_TRANSACAO_AVULSA_ITEM"),
                                       {QStringLiteral("COD_EMP"), QStringLiteral("COD_LANC")},
                                       {company, number}, QStringLiteral("ITEM")));
            stored = item.store(next++);
        }
        if (!stored)
            throw Error(item.lastError);
    }
}

QSqlQuery &TRyTransAvulsaEstoqueLanc::preparedItemInsert()
{
    // Prepared on first use and kept for the life of this object. The 17 placeholders are the
    // three keys plus the 14 columns of kItemColumns, so a new column needs a placeholder here and
    // a value in store().
    if (!itemInsert_)
        itemInsert_ = std::make_unique<QSqlQuery>(db_->prepare(
            QStringLiteral("INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, %1) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(kItemColumns)));
    return *itemInsert_;
}

QSqlQuery &TRyTransAvulsaEstoqueLanc::preparedItemUpdate()
{
    if (!itemUpdate_) {
        QStringList sets;
        // Builds "COD_PROD = ?, DESCRICAO = ?" and so on from the shared list, so the update gains
        // a new column without a change here.
        for (const QString &column : kItemColumns.split(QStringLiteral(", ")))
            sets << column + QStringLiteral(" = ?");
        itemUpdate_ = std::make_unique<QSqlQuery>(db_->prepare(
            QStringLiteral("UPDATE CE_TRANSACAO_AVULSA_ITEM SET %1 WHERE COD_EMP = ? AND "
                           "COD_LANC = ? AND ITEM = ?")
                .arg(sets.join(QStringLiteral(", ")))));
    }
    return *itemUpdate_;
}

bool TRyTransAvulsaEstoqueLanc::ExisteFechamentoEstoque(db::Database &db, int companyCode,
                                                        int branchCode, const QDate &date)
{
    // The scalar selects a key column, so a value that is not null means a row was found. The
    // month and year come from the date, and the execution must not be older than midnight of the
    // day before: for 10 March that is month 3 with an execution from 9 March 00:00 on. For the
    // 1st the limit falls in the previous month while the month searched stays the same.
    return !db.scalar(QStringLiteral("SELECT COD_EMP FROM NF_FECHTO_EXECUCOES WHERE COD_EMP = ? AND"
                                     " COD_DIV = ? AND MES = ? AND ANO = ? AND DATA_EXECUCAO >= ?"),
                      {companyCode, branchCode, date.month(), date.year(),
                       QDateTime(date.addDays(-1), QTime(0, 0))})
                .isNull();
}

bool TRyTransAvulsaEstoqueLanc::UsuarioAlteraFechamento(db::Database &db, int companyCode, int user)
{
    // The right exists when the user has a row for this menu item in the company. The text
    // condition sits between the user and the fixed menu numbers and takes the third value, so
    // "Nota Fiscal" must stay last in the list.
    return !db.scalar(QStringLiteral("SELECT SISTEMA FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND"
                                     " COD_USER = ? AND ") +
                          app::sameTextCondition(QStringLiteral("SISTEMA")) +
                          QStringLiteral(" AND MENU = 5 AND ITEM = 2"),
                      {companyCode, user, QStringLiteral("Nota Fiscal")})
                .isNull();
}

} // namespace tarvo::stock
