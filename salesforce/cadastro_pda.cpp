/*
 * Writes a handheld's row in PDAS_PDA and binds a seller to it. GravaPda checks every text before
 * it opens the transaction, then inserts or updates by company and code, and stores the password
 * in a statement of its own. VinculaVendedorPda expects the handheld to be stored already, so it
 * runs after GravaPda for a new one. Both report a refused value by throwing Error.
 */
#include "salesforce/cadastro_pda.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <optional>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

constexpr int kSenhaPda = 15; // what the device takes

// Characters the declared VARCHAR/CHAR column holds; nullopt for other types.
std::optional<int> largura(const QString &table, const QString &column)
{
    // The limit is read from the declared type: "VARCHAR(20)" gives 20, while "INTEGER" does not
    // match and gives nullopt. An undeclared table or column also gives nullopt, which exigeCabe
    // takes as no limit.
    const db::TableDef *def = db::findTable(table);
    const db::ColumnDef *col = def ? def->column(column) : nullptr;
    if (!col)
        return std::nullopt;
    static const QRegularExpression text(u"^(VAR)?CHAR\\((\\d+)\\)"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = text.match(col->type);
    return m.hasMatch() ? std::optional<int>(m.captured(2).toInt()) : std::nullopt;
}

// A given `limite` replaces the column's width. The password needs this because its column holds
// the sealed text, whose length is not that of the typed password.
void exigeCabe(const QString &column, const QString &value, std::optional<int> limite = {})
{
    const std::optional<int> max = limite ? limite : largura(u"PDAS_PDA"_s, column);
    if (max && value.size() > *max)
        throw Error(u"O valor de %1 passa de %2 caracteres."_s.arg(column).arg(*max));
}

} // namespace

void GravaPda(db::Database &db, const RegistroPda &pda)
{
    const QString id = pda.ID_PDA.trimmed();
    if (id.isEmpty())
        throw Error(u"Informe o código do PDA."_s);
    // The texts are listed as they will be stored, trimmed or upper-cased, so the width check sees
    // the final value. From MODELO on, the order must match the column lists of the INSERT and
    // UPDATE below, which bind by position.
    const std::pair<const char16_t *, QString> textos[] = {
        {u"ID_PDA", id},
        {u"MODELO", pda.MODELO.toUpper()},
        {u"TIPO_SO", pda.TIPO_SO},
        {u"ATIVO", pda.ATIVO},
        {u"FTP_SINCRON", pda.FTP_SINCRON},
        {u"USUARIO_PDA", pda.USUARIO_PDA.toUpper()},
        {u"DIRTEMPDOWNLOADPDB", pda.DIRTEMPDOWNLOADPDB},
        {u"ZAVODIVADAZ", pda.ZAVODIVADAZ}};
    for (const auto &[column, value] : textos)
        exigeCabe(QString::fromUtf16(column), value);
    exigeCabe(u"SENHA_PDA"_s, pda.SENHA_PDA, kSenhaPda);

    db::Transaction tx(db);
    const bool existe =
        db.scalar(u"SELECT COUNT(*) FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                  {pda.COD_EMP, id})
            .toInt() > 0;
    QVariantList valores;
    // The code is left out because its place differs: it goes before these seven values in the
    // INSERT and after them, in the WHERE, in the UPDATE.
    for (const auto &entry : textos)
        if (QStringView(entry.first) != u"ID_PDA")
            valores << entry.second;
    if (!existe) {
        db.exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO, ATIVO, FTP_SINCRON,"
                " USUARIO_PDA, DIRTEMPDOWNLOADPDB, ZAVODIVADAZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                QVariantList{pda.COD_EMP, id} + valores);
    } else {
        db.exec(u"UPDATE PDAS_PDA SET MODELO = ?, TIPO_SO = ?, ATIVO = ?, FTP_SINCRON = ?,"
                " USUARIO_PDA = ?, DIRTEMPDOWNLOADPDB = ?, ZAVODIVADAZ = ?"
                " WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                valores + QVariantList{pda.COD_EMP, id});
    }
    // By now the row exists in either case, so one UPDATE serves new and stored handhelds. An
    // empty password skips it and leaves the stored one.
    if (!pda.SENHA_PDA.isEmpty())
        db.exec(u"UPDATE PDAS_PDA SET SENHA_PDA = ? WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                {db::sealCredential(db, pda.SENHA_PDA.toUpper()), pda.COD_EMP, id});
    tx.commit();
}

void VinculaVendedorPda(db::Database &db, int company, int codVend, const QString &idPda)
{
    const QString id = idPda.trimmed();
    db::Transaction tx(db);
    if (db.scalar(u"SELECT COUNT(*) FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                  {company, id})
            .toInt() == 0)
        throw Error(u"PDA %1 não cadastrado."_s.arg(id));
    const QSqlQuery q = db.exec(u"UPDATE VD_VENDEDOR SET ID_PDA = ?, HAB_PDA = 'S'"
                                " WHERE COD_EMP = ? AND COD_VEND = ?"_s,
                                {id, company, codVend});
    // The key should match one seller; with none updated the throw leaves before the commit.
    if (q.numRowsAffected() != 1)
        throw Error(u"Vendedor %1 não cadastrado."_s.arg(codVend));
    tx.commit();
}

} // namespace tarvo::salesforce
