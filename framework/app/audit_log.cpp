/*
 * Builds text images of a dataset's current record and writes them, with who, where and when, as
 * audit rows. Extra secret columns have to be marked before an image is built, because the filter
 * runs while MontaImagemRegistro walks the fields and not when the row is written. The finished
 * images go to GravaLogTabela or GravaLogTabelaObrigatorio, which share gravaLog and differ only
 * in whether a failed insert is shown or rethrown. The set of secret columns is shared by the
 * whole process.
 */
#include "framework/app/audit_log.h"

#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <QSet>

#include <optional>

namespace tarvo::app {

namespace {

// Counted in QString's UTF-16 units, not bytes.
constexpr qsizetype imagePartLength = 8000;
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Returns the live set, so marcaColunaSecreta can extend it. Names must be held in upper case:
// lookups convert to upper case first, and a lower-case literal here would never match.
QSet<QString> &secretColumns()
{
    // The credentials of the secret store among them: sealed, but no image needs them.
    static QSet<QString> columns{QStringLiteral("SENHA"),
                                 QStringLiteral("EMAIL_SENHA"),
                                 QStringLiteral("SENHA_CONTROLE_RY"),
                                 QStringLiteral("SENHA_CERTIFICADO_DIGITAL"),
                                 QStringLiteral("SENHA_ALTERACOES"),
                                 QStringLiteral("ID_AUTENTICACAO_CLI"),
                                 QStringLiteral("BD_USUARIO"),
                                 QStringLiteral("BD_SENHA")};
    return columns;
}

// A value as text, the way the screens show it.
QString valueText(const db::Field &field, const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (field.DataType()) {
    case db::FieldType::Float:
    case db::FieldType::Numeric:
        return floatToText(value.toDouble());
    case db::FieldType::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case db::FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight counts as "no time given": 5 March 2024 00:00:00 becomes "05/03/2024", while
        // one second later becomes "05/03/2024 00:00:01".
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case db::FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QString entry(const db::Field &field, const QString &value)
{
    return field.FieldName() + QStringLiteral(": ") + value + QLatin1Char('|');
}

// The error's own words: the driver's text for database errors.
QString originalText(const std::exception &e)
{
    // A database error gives the driver's text and an application error its message; what() is the
    // fallback for other exceptions, read in the local 8-bit encoding.
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

void PRC_ERP_INSERE_LOG_CADASTRO(db::Database &db, const PRC_ERP_INSERE_LOG_CADASTRO_Args &args)
{
    // PDATA is parsed back with the same format gravaLog writes it in, so the two must change
    // together. Text that does not parse throws before anything is inserted.
    const QDateTime dateTime = QDateTime::fromString(args.PDATA, dateTimeFormat);
    if (!dateTime.isValid())
        throw Error(
            QStringLiteral("Data e hora do registro de auditoria inválida: \"%1\".").arg(args.PDATA));
    // Over-long names are cut to the column width rather than left to fail the insert; the images
    // and REGISTRO are passed uncut.
    db.exec(QStringLiteral("INSERT INTO TLOG_CADASTRO (COD_EMP, ROTINA, TABELA, USUARIO, ESTACAO,"
                           " DATA_HORA, ACAO, FLASH_ANTERIOR, FLASH_ATUAL, REGISTRO)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {args.PCOD_EMP, args.PROTINA.left(50), args.PTABELA.left(50), args.PUSUARIO.left(30),
             args.PESTACAO.left(50), dateTime, args.PACAO.left(30),
             args.PFLASH_REG_1_ANT + args.PFLASH_REG_2_ANT,
             args.PFLASH_REG_1_ATUAL + args.PFLASH_REG_2_ATUAL, args.PREGISTRO});
}

void marcaColunaSecreta(const QString &column)
{
    // Must normalise exactly as colunaSecreta does, or a marked column would still reach the
    // images.
    secretColumns().insert(column.trimmed().toUpper());
}

bool colunaSecreta(const QString &column)
{
    return secretColumns().contains(column.trimmed().toUpper());
}

void MontaImagemRegistro(const db::Dataset &dataset, const QString &mode, QString &image)
{
    // Cleared before the mode is checked, so an unknown mode cannot leave the caller holding an
    // earlier record's image.
    image.clear();
    const bool changedOnly = mode == QLatin1String("OV");
    if (!changedOnly && mode != QLatin1String("VA"))
        return;
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        const db::Field &field = dataset.Fields(i);
        if (field.Kind() != db::FieldKind::Data || colunaSecreta(field.FieldName()))
            continue;
        const QString current = valueText(field, field.Value());
        if (!changedOnly) {
            image += entry(field, current);
            continue;
        }
        // With NOME changed from "ANA" to "BIA", mode "OV" adds "NOME: ANA|". Comparing as text
        // means a change that does not show in the text, such as null to an empty string, adds
        // nothing.
        const QString old = valueText(field, field.OldValue());
        if (old != current)
            image += entry(field, old);
    }
}

void MontaImagemRegistroCDS(const db::Dataset &dataset, const QString &mode, QString &image)
{
    MontaImagemRegistro(dataset, mode, image);
}

QString chaveResumoAuditoria()
{
    return QStringLiteral("A");
}

namespace {

void gravaLog(db::Database &db, const QString &routine, const QString &table, const QString &user,
              const QString &action, const QDateTime &dateTime, const QString &beforeImage,
              const QString &afterImage, bool raise)
{
    // The procedure's shape keeps two parameters per image; the second takes all the rest.
    const auto first = [](const QString &image) { return image.left(imagePartLength); };
    // An image of 10000 characters splits into 8000 and 2000; one of 8000 or fewer leaves this
    // part empty. Joining the two parts gives the image back unchanged.
    const auto rest = [](const QString &image) { return image.mid(imagePartLength); };
    const QString when = dateTime.toString(dateTimeFormat);
    const QString summary =
        routine + QLatin1Char('|') + table + QLatin1Char('|') + user + QLatin1Char('|') + when;
    const QString scrambled =
        CriptografaTexto(summary, QStringLiteral("E"), chaveResumoAuditoria());

    // A savepoint needs an open transaction. Outside one the optional stays empty, and the insert
    // runs without it.
    std::optional<db::Savepoint> savepoint;
    if (db.inTransaction())
        savepoint.emplace(db);
    try {
        // Designated initialisers must follow the field order of the struct, so reordering its
        // fields means reordering them here too.
        PRC_ERP_INSERE_LOG_CADASTRO(db, {.PROTINA = routine,
                                         .PTABELA = table,
                                         .PUSUARIO = user,
                                         .PESTACAO = NomeComputador(),
                                         .PDATA = when,
                                         .PACAO = action,
                                         .PFLASH_REG_1_ANT = first(beforeImage),
                                         .PFLASH_REG_2_ANT = rest(beforeImage),
                                         .PFLASH_REG_1_ATUAL = first(afterImage),
                                         .PFLASH_REG_2_ATUAL = rest(afterImage),
                                         .PREGISTRO = scrambled,
                                         .PCOD_EMP = db::currentCompany()});
        if (savepoint)
            savepoint->release();
    } catch (const std::exception &e) {
        // Undone before the rethrow or the message, so the caller's transaction is already back at
        // its state before the insert when either reaches the user or the caller.
        if (savepoint)
            savepoint->rollback();
        if (raise)
            throw;
        MensagemSistema(QStringLiteral("Erro ao gravar LOG da tabela: ") + table +
                            QStringLiteral(". Msg Orig.: ") + originalText(e),
                        QStringLiteral("E"));
        // Leaves before the summary insert, so a failed audit row gets no summary row.
        return;
    }
    // Outside the try block, so the raise flag has no effect here; the savepoint is already
    // released and no longer covers this insert.
    db.exec(QStringLiteral("INSERT INTO TMESTREENTRADASAIDA (REGISTRO) VALUES (?)"), {scrambled});
}

} // namespace

void GravaLogTabela(db::Database &db, const QString &routine, const QString &table,
                    const QString &user, const QString &action, const QDateTime &dateTime,
                    const QString &beforeImage, const QString &afterImage)
{
    // The final false selects the message instead of the exception.
    gravaLog(db, routine, table, user, action, dateTime, beforeImage, afterImage, false);
}

void GravaLogTabelaObrigatorio(db::Database &db, const QString &routine, const QString &table,
                               const QString &user, const QString &action,
                               const QDateTime &dateTime, const QString &beforeImage,
                               const QString &afterImage)
{
    gravaLog(db, routine, table, user, action, dateTime, beforeImage, afterImage, true);
}

} // namespace tarvo::app
