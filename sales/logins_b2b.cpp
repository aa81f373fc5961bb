/*
 * Checks, saves and deletes a customer's additional contact together with its B2B login rows. A
 * save verifies rights and fields before touching the database, then locks the customer, writes
 * the contact and replaces its login rows inside one transaction that may be run again. Business
 * refusals travel back as a message and a field, and only an accepted outcome reaches the commit.
 * Login rows that the store integration has processed block their removal on each path here. The
 * helpers for the store selection convert between the id list, the check list's text and the comma
 * list saved beside it.
 */
#include "sales/logins_b2b.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "sales/lojas_b2b.h"

#include <QSet>
#include <optional>
#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

const QString kIntegrado = u"Contato já está integrado ao B2B! Operação cancelada."_s;

// The replacement is repeated because one pass only halves a run of spaces: four become two, then
// one. The cut to 64 characters comes after it, so repeated spaces do not use up the limit.
QStringList palavras(const QString &nome)
{
    QString t = nome;
    while (t.contains(u"  "_s))
        t.replace(u"  "_s, u" "_s);
    return t.left(64).split(u' ');
}

// A value of exactly `maximo` characters is accepted. Callers pass trimmed text, the same form
// that is later written, and `campo` serves both as the name in the message and as the field to
// focus.
RecusaLoginB2B largura(const QString &valor, int maximo, const char *campo)
{
    if (valor.size() <= maximo)
        return {};
    const QString nome = QString::fromLatin1(campo);
    return {u"O campo %1 aceita no máximo %2 caracteres."_s.arg(nome).arg(maximo), nome};
}

// Runs before any transaction and stops at the first refusal, so the order of the checks decides
// which field the user is sent to.
RecusaLoginB2B verificaContato(const ContatoB2B &c)
{
    if (c.codCli <= 0)
        return {u"Informe o cliente do contato."_s, u"COD_CLI"_s};
    if (c.nome.trimmed().isEmpty())
        return {u"Informe o nome do contato."_s, u"NOME"_s};
    for (const RecusaLoginB2B &r :
         {largura(c.nome.trimmed(), 50, "NOME"), largura(c.telefone.trimmed(), 50, "TELEFONE"),
          largura(c.email.trimmed(), 100, "EMAIL")})
        if (!r.aceita())
            return r;
    for (int n = 0; n < c.logins.size(); ++n) {
        // Passing 0 as the branch under edit matches no chosen branch, so the duplicate check runs
        // for each row, and the rewrite in gravaLogins gets at most one row per branch.
        const LoginB2B &l = c.logins[n];
        // Rows already accepted by the window are checked again: a save never trusts it.
        if (RecusaLoginB2B r = VerificaLoginB2B(c.logins, n, 0); !r.aceita())
            return r;
        // The store selection is measured in its text form, not in number of stores. One-digit ids
        // take three characters each after the leading ";", so 16 of them make 49 and fit, while
        // 17 make 52 and are refused.
        for (const RecusaLoginB2B &r :
             {largura(l.nome.trimmed(), 32, "NOME_B2B"),
              largura(l.sobrenome.trimmed(), 32, "SOBRENOME_B2B"),
              largura(l.email.trimmed(), 128, "EMAIL_B2B"),
              largura(TextoLojasB2B(l.lojas), 50, "B2B_LOJAS_HABILITADAS_COMBO")})
            if (!r.aceita())
                return r;
    }
    return {};
}

// Looks for a trace left by the integration. Without `div` the contact's logins in any branch
// count, which is what deleting the whole contact needs; with it, only that branch's.
bool integrado(db::Database &db, int emp, int cli, int contato, std::optional<int> div)
{
    QString sql = u"SELECT 1 FROM B2B_PRESTASHOP_INTEGRACAO_LOGINS WHERE COD_EMP = ? AND"
                  " COD_CLI = ? AND COD_CONTATO = ?"_s;
    QVariantList params{emp, cli, contato};
    if (div) {
        sql += u" AND COD_DIV = ?"_s;
        params << *div;
    }
    // The query selects the constant 1, so a null result can only mean that no row matched.
    return !db.scalar(sql, params).isNull();
}

// One value list serves both statements: the three key columns stand last in the INSERT as they do
// in the UPDATE's WHERE. A new column has to go before them, at the same position in both texts
// and in `valores`. Name and phone are stored in upper case, the e-mail in lower case.
void gravaLinhaContato(db::Database &db, const ContatoB2B &c, bool novo)
{
    const auto sn = [](bool b) { return b ? u"S"_s : u"N"_s; };
    // An unset birth date, like an empty gender below, is stored as NULL, and the null still
    // carries its type for the binding.
    const QVariant nascimento = c.nascimento.isValid() ? QVariant(c.nascimento.startOfDay())
                                                       : QVariant(QMetaType(QMetaType::QDateTime));
    const QVariant genero = c.genero.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                               : QVariant(c.genero);
    const QVariantList valores{c.nome.trimmed().toUpper(), c.telefone.trimmed().toUpper(),
                               c.email.trimmed().toLower(), sn(c.comercial), sn(c.financeiro),
                               sn(c.fiscal), nascimento, genero, c.codEmp, c.codCli,
                               c.codContato};
    if (novo)
        db.exec(u"INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (NOME, TELEFONE, EMAIL, COMERCIAL,"
                " FINANCEIRO, FISCAL, DT_NASCIMENTO, GENERO, COD_EMP, COD_CLI, COD_CONTATO)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                valores);
    else
        db.exec(u"UPDATE TCLIENTES_CONTATOS_ADICIONAIS SET NOME = ?, TELEFONE = ?, EMAIL = ?,"
                " COMERCIAL = ?, FINANCEIRO = ?, FISCAL = ?, DT_NASCIMENTO = ?, GENERO = ?"
                " WHERE COD_EMP = ? AND COD_CLI = ? AND COD_CONTATO = ?"_s,
                valores);
}

// The login rows as the contact now has them; a stored row left out that the integration
// already processed refuses the save.
RecusaLoginB2B gravaLogins(db::Database &db, const ContatoB2B &c)
{
    // Stored branches missing from the contact's rows are the removed ones. With 1, 2 and 3 stored
    // and 1, 3 and 4 given, only 2 is looked up in the integration; if it is free, all three rows
    // are deleted and 1, 3 and 4 inserted.
    QSet<int> mantidas;
    for (const LoginB2B &l : c.logins)
        mantidas.insert(l.codDiv);
    QSqlQuery q = db.exec(u"SELECT COD_DIV FROM TCLIENTES_LOGINS_B2B WHERE COD_EMP = ? AND"
                          " COD_CLI = ? AND COD_CONTATO = ?"_s,
                          {c.codEmp, c.codCli, c.codContato});
    // The result is read to its end before integrado runs further queries on the same connection.
    QList<int> removidas;
    while (q.next())
        if (!mantidas.contains(q.value(0).toInt()))
            removidas << q.value(0).toInt();
    // All removed branches are checked before the DELETE. A processed login that stays in the list
    // is no obstacle: its row is rewritten with the current names, e-mail and stores.
    for (int div : removidas)
        if (integrado(db, c.codEmp, c.codCli, c.codContato, div))
            return {kIntegrado, u"COD_DIV"_s};
    db.exec(u"DELETE FROM TCLIENTES_LOGINS_B2B WHERE COD_EMP = ? AND COD_CLI = ? AND"
            " COD_CONTATO = ?"_s,
            {c.codEmp, c.codCli, c.codContato});
    // The selection is saved twice, as the check list's text and as the plain id list derived from
    // that same text, so both columns describe the same choice.
    for (const LoginB2B &l : c.logins) {
        const QString texto = TextoLojasB2B(l.lojas);
        db.exec(u"INSERT INTO TCLIENTES_LOGINS_B2B (COD_EMP, COD_DIV, COD_CLI, COD_CONTATO,"
                " NOME_B2B, SOBRENOME_B2B, EMAIL_B2B, NEWSLETTER, B2B_LOJAS_HABILITADAS_COMBO,"
                " B2B_LOJAS_HABILITADAS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {c.codEmp, l.codDiv, c.codCli, c.codContato, l.nome.trimmed(),
                 l.sobrenome.trimmed(), l.email.trimmed(), l.newsletter ? u"S"_s : u"N"_s, texto,
                 LojasHabilitadasB2B(texto)});
    }
    return {};
}

int usuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

// The length before each id is what separates the ids, as nothing stands between one and the next:
// 12 and 5 give ";2:121:5", read back as two characters "12", then one character "5".
QString TextoLojasB2B(const QList<int> &lojas)
{
    if (lojas.isEmpty())
        return {};
    QString texto = u";"_s;
    for (int loja : lojas) {
        const QString id = QString::number(loja);
        texto += QString::number(id.size()) + u':' + id;
    }
    return texto;
}

// Walks the text by the stated lengths. In ";1:32:12" it starts after the ";", reads length 1 and
// id 3, continues at position 4 with length 2 and id 12, and ends at position 8, the text's size.
QList<int> LojasDoTextoB2B(const QString &texto)
{
    QList<int> lojas;
    qsizetype at = texto.startsWith(u';') ? 1 : 0;
    while (at < texto.size()) {
        const qsizetype dois = texto.indexOf(u':', at);
        if (dois < 0)
            break;
        bool ok = false;
        const int tamanho = texto.mid(at, dois - at).toInt(&ok);
        // A broken length makes the position of whatever follows unknown, so reading stops and the
        // ids found so far are kept. Requiring a positive length also keeps the walk moving
        // forwards.
        if (!ok || tamanho <= 0 || dois + 1 + tamanho > texto.size())
            break;
        bool okId = false;
        const int id = texto.mid(dois + 1, tamanho).toInt(&okId);
        // An id that is not a number is skipped alone: its length was valid, so the next entry can
        // still be located.
        if (okId)
            lojas << id;
        at = dois + 1 + tamanho;
    }
    return lojas;
}

// Ids below 1 stay in the check list's text but do not reach this list: stores 3, 0 and 12 are
// kept as ";1:31:02:12" and give "3,12".
QString LojasHabilitadasB2B(const QString &texto)
{
    QStringList ids;
    for (int loja : LojasDoTextoB2B(texto))
        if (loja >= 1)
            ids << QString::number(loja);
    return ids.join(u',');
}

QString PrimeiraPalavraB2B(const QString &nome)
{
    return palavras(nome).value(0);
}

// A name of a single word gives that word both here and in PrimeiraPalavraB2B.
QString UltimaPalavraB2B(const QString &nome)
{
    const QStringList p = palavras(nome);
    return p.isEmpty() ? QString() : p.last();
}

// A branch problem is only remembered at first, because blank names and e-mail are reported ahead
// of it; the e-mail's format comes last. A row with no branch and no name is therefore refused for
// NOME_B2B, and for COD_DIV once the texts are filled.
RecusaLoginB2B VerificaLoginB2B(const QList<LoginB2B> &logins, int indice, int filialAoEditar)
{
    const LoginB2B &l = logins.at(indice);
    RecusaLoginB2B recusa;
    if (l.codDiv == 0) {
        recusa = {u"A Filial não foi selecionada."_s, u"COD_DIV"_s};
    } else if (l.codDiv != filialAoEditar) {
        // Reached only when the branch differs from the one the edit began with. The row itself is
        // skipped, otherwise it would count as its own duplicate.
        for (int n = 0; n < logins.size(); ++n)
            if (n != indice && logins[n].codDiv == l.codDiv)
                recusa = {u"A Filial selecionada já existe nas configurações, não é permitido"
                          " duplicar a Filial."_s,
                          u"COD_DIV"_s};
    }
    if (l.nome.trimmed().isEmpty())
        return {u"Informe o nome do contato para a loja."_s, u"NOME_B2B"_s};
    if (l.sobrenome.trimmed().isEmpty())
        return {u"Informe o sobrenome do contato para a loja."_s, u"SOBRENOME_B2B"_s};
    if (l.email.trimmed().isEmpty())
        return {u"Informe o email para do contato para a loja."_s, u"EMAIL_B2B"_s};
    if (!recusa.aceita())
        return recusa;
    if (const QString motivo = MotivoEmailInvalido(l.email.trimmed()); !motivo.isEmpty())
        return {motivo, u"EMAIL_B2B"_s};
    return {};
}

RecusaLoginB2B GravaContatoB2B(db::Database &db, ContatoB2B &c)
{
    // Decided once, before the block below assigns a code to `c`; a repeated attempt would
    // otherwise take the new contact for an existing one.
    const bool novo = c.codContato == 0;
    app::exigeDireito(db, c.codEmp, usuario(), u"Principal"_s, kMenuB2B, kItemB2BLogins,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    if (RecusaLoginB2B r = verificaContato(c); !r.aceita())
        return r;
    const int codigoAntes = c.codContato;
    RecusaLoginB2B recusa;
    db::runWithRetries(db, [&] {
        // A repeated attempt must start as the first did, without the code or the refusal left by
        // the one that failed.
        c.codContato = codigoAntes;
        recusa = {};
        db::Transaction tx(db);
        // The customer's row is locked while its next contact code is read and taken.
        QSqlQuery cliente = db::lockRows(
            db, u"SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
            {c.codEmp, c.codCli});
        // Returning from here, or from the check for a vanished contact below, skips the commit.
        if (!cliente.next()) {
            recusa = {u"Cliente não cadastrado!"_s, u"COD_CLI"_s};
            return;
        }
        // Codes count up per customer: with 7 as the highest the next is 8, and the first contact
        // gets 1. Two saves reading the same maximum would collide, hence the lock taken above.
        if (novo) {
            c.codContato = db.scalar(u"SELECT COALESCE(MAX(COD_CONTATO), 0) + 1 FROM"
                                     " TCLIENTES_CONTATOS_ADICIONAIS WHERE COD_EMP = ? AND"
                                     " COD_CLI = ?"_s,
                                     {c.codEmp, c.codCli})
                               .toInt();
        } else if (db.scalar(u"SELECT 1 FROM TCLIENTES_CONTATOS_ADICIONAIS WHERE COD_EMP = ? AND"
                             " COD_CLI = ? AND COD_CONTATO = ?"_s,
                             {c.codEmp, c.codCli, c.codContato})
                       .isNull()) {
            recusa = {u"Contato não encontrado; pode ter sido excluído em outra estação."_s,
                      u"NOME"_s};
            return;
        }
        gravaLinhaContato(db, c, novo);
        // The contact's row is already written at this point, so a refusal over a removed login
        // must leave the transaction uncommitted to undo that row too.
        recusa = gravaLogins(db, c);
        if (recusa.aceita())
            tx.commit();
    });
    // A refused new contact goes back to code 0, so that saving it again still inserts it.
    if (!recusa.aceita())
        c.codContato = codigoAntes;
    return recusa;
}

// Refuses if any branch's login was processed. The refusal carries no field, since no single
// control is to blame.
RecusaLoginB2B ExcluiContatoB2B(db::Database &db, int codEmp, int codCli, int codContato)
{
    app::exigeDireito(db, codEmp, usuario(), u"Principal"_s, kMenuB2B, kItemB2BLogins,
                      app::Direito::Excluir);
    RecusaLoginB2B recusa;
    db::runWithRetries(db, [&] {
        recusa = {};
        db::Transaction tx(db);
        // Taken before the integration check, so a concurrent save of this contact, which updates
        // the same row, waits for the outcome. The result is not read: a contact already gone is
        // no refusal, the deletes simply match nothing.
        db::lockRows(db,
                     u"SELECT COD_CONTATO FROM TCLIENTES_CONTATOS_ADICIONAIS WHERE COD_EMP = ?"
                     " AND COD_CLI = ? AND COD_CONTATO = ?"_s,
                     {codEmp, codCli, codContato});
        if (integrado(db, codEmp, codCli, codContato, std::nullopt)) {
            recusa = {kIntegrado, QString()};
            return;
        }
        const QVariantList chave{codEmp, codCli, codContato};
        // Login rows go before the contact they belong to, and both deletes share one commit.
        db.exec(u"DELETE FROM TCLIENTES_LOGINS_B2B WHERE COD_EMP = ? AND COD_CLI = ? AND"
                " COD_CONTATO = ?"_s,
                chave);
        db.exec(u"DELETE FROM TCLIENTES_CONTATOS_ADICIONAIS WHERE COD_EMP = ? AND COD_CLI = ? AND"
                " COD_CONTATO = ?"_s,
                chave);
        tx.commit();
    });
    return recusa;
}

// Opens no transaction and repeats nothing, as both belong to the caller, which also deletes the
// contact's own row. It throws where ExcluiContatoB2B returns a refusal, so the caller cannot go
// on to commit by overlooking a result.
void ApagaLoginsContatoB2B(db::Database &db, int codEmp, int codCli, int codContato)
{
    app::exigeDireito(db, codEmp, usuario(), u"Principal"_s, kMenuB2B, kItemB2BLogins,
                      app::Direito::Excluir);
    if (integrado(db, codEmp, codCli, codContato, std::nullopt))
        throw Error(kIntegrado);
    db.exec(u"DELETE FROM TCLIENTES_LOGINS_B2B WHERE COD_EMP = ? AND COD_CLI = ? AND"
            " COD_CONTATO = ?"_s,
            {codEmp, codCli, codContato});
}

// Code 0 is never a chosen branch, so it can stand for all branches; passing it on as a value
// would search for COD_DIV 0.
bool LoginB2BIntegrado(db::Database &db, int codEmp, int codCli, int codContato, int codDiv)
{
    return integrado(db, codEmp, codCli, codContato,
                     codDiv == 0 ? std::nullopt : std::optional<int>(codDiv));
}

} // namespace tarvo::sales
