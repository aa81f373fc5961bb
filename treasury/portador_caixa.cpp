/*
 * Maintains the holders in CX_PORTADOR: converts the bank column to text, validates and saves a
 * registration with its users, deletes it and checks its password. Saving and deleting each run in
 * a retried transaction that takes an image of the row under lock, makes the changes and commits
 * last; changes to an existing holder and deletions also write an audit entry before that commit.
 * Validation needs no database and runs before the save begins. Bank codes take the same
 * three-digit form in the save and in the migration.
 */
#include "treasury/portador_caixa.h"

#include "framework/app/audit_log.h"
#include "framework/app/release_password_check.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "treasury/livro_caixa.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace tarvo::treasury {

namespace {

using namespace Qt::StringLiterals;

const QString kRotina = u"UF_frmCXPortador"_s;
const QString kTabela = u"CX_PORTADOR"_s;

// The holder's row as the audit trail keeps it: every column but the secret ones, under the
// holder's lock (empty when the row is gone).
QString imagemPortador(db::Database &db, int company, int codFil, int codPort)
{
    QSqlQuery q = db::lockRows(db,
                               u"SELECT * FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_FIL = ? AND"
                               " COD_PORT = ?"_s,
                               {company, codFil, codPort});
    if (!q.next())
        return {};
    QString image;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        // Upper-cased because engines differ in the case they report for unquoted names; the
        // secrecy test and the image then see one spelling.
        const QString nome = r.fieldName(i).toUpper();
        if (app::colunaSecreta(nome))
            continue;
        const QVariant v = q.value(i);
        // One column reads like "COD_BAN: 001|". NULL and an empty text look the same here.
        image += nome + u": "_s + (v.isNull() ? QString() : v.toString()) + u"|"_s;
    }
    return image;
}

// Looks the holder up without the branch, since the save may be changing it, and returns the text
// untrimmed. A NULL password comes back as an empty string.
QString senhaGravada(db::Database &db, int company, int codPort)
{
    return db.scalar(u"SELECT SENHA FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_PORT = ?"_s,
                     {company, codPort})
        .toString();
}

QVariantList valores(const CadastroPortadorCaixa &p)
{
    // The order must match the first 17 columns of both the UPDATE and the INSERT in
    // GravaPortadorCaixa, which then append password, company and holder code. An overlong bank
    // code throws from here.
    return {p.codFil,     p.descricao,  BancoDoPortador(p.codBan), p.agencia,   p.cc,         p.telefone,
            p.contato,    p.floatDias,  p.concPort,  p.pathOfx,   p.validaOfx,  p.campoIdOfx,
            p.integraCr,  p.integraCp,  p.fpgPad,    p.titSerie,  p.titEspecie};
}

// Replaces the holder's whole user list. It relies on the caller's transaction: a user refused
// halfway through throws after the old links were already deleted.
void gravaUsuarios(db::Database &db, const CadastroPortadorCaixa &p, int codPort)
{
    db.exec(u"DELETE FROM CX_PORTADOR_USUARIO WHERE COD_EMP = ? AND COD_PORT = ?"_s,
            {p.codEmp, codPort});
    for (int user : p.usuarios) {
        // The lookup needs both company and user code, so a user of another company counts as
        // missing and stops the save.
        const bool daEmpresa =
            !db.scalar(u"SELECT COD_USER FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                       {p.codEmp, user})
                 .isNull();
        if (!daEmpresa)
            throw Error(u"O usuário %1 não pertence à empresa %2!"_s.arg(user).arg(p.codEmp));
        db.exec(u"INSERT INTO CX_PORTADOR_USUARIO (COD_EMP, COD_FIL, COD_PORT, COD_USER)"
                " VALUES (?, ?, ?, ?)"_s,
                {p.codEmp, p.codFil, codPort, user});
    }
}

QString mensagemBanco()
{
    return u"O campo Banco aceita no máximo 3 caracteres."_s;
}

bool soDigitos(const QString &s)
{
    // isDigit also accepts digits of other scripts, so the limit of 128 narrows it to 0 to 9. An
    // empty text is not a number.
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) {
        return c.isDigit() && c.unicode() < 128;
    });
}

// The old integer column, by the engine's catalogue.
bool bancoPortadorInteiro(db::Database &db)
{
    // Unquoted names are stored in lower case in Postgres, so the catalogue's names are
    // upper-cased before comparing.
    if (db.engine() == db::Engine::Postgres)
        return db.scalar(u"SELECT data_type FROM information_schema.columns WHERE table_schema ="
                         " current_schema() AND upper(table_name) = 'CX_PORTADOR' AND"
                         " upper(column_name) = 'COD_BAN'"_s)
                   .toString() == u"integer"_s;
    QSqlQuery q = db.exec(u"PRAGMA table_info(CX_PORTADOR)"_s);
    while (q.next())
        if (q.value(1).toString().toUpper() == u"COD_BAN"_s)
            return q.value(2).toString().toUpper().startsWith(u"INT"_s);
    // A missing column counts as not integer, so the migration leaves the table alone.
    return false;
}

// SQLite: the table again with the column as text, its rows copied with the codes padded
// (a text a cell already held is kept), its indexes and triggers made again.
void reconstroiPortadorSqlite(db::Database &db)
{
    // Starting from the stored CREATE statement carries over the other columns, defaults and
    // constraints as they were written; only the bank column's type and the table's name are
    // replaced.
    const QString sql =
        db.scalar(u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'CX_PORTADOR'"_s)
            .toString();
    static const QRegularExpression coluna(u"\\bCOD_BAN\\s+INTEGER\\b"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cabeca(u"^\\s*CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\w+)"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    QString nova = sql;
    nova.replace(coluna, u"COD_BAN CHAR(3)"_s);
    nova.replace(cabeca, u"CREATE TABLE CX_PORTADOR_TARVO_RECRIADA"_s);
    QStringList colunas, origem;
    QSqlQuery c = db.exec(u"PRAGMA table_info(CX_PORTADOR)"_s);
    while (c.next()) {
        const QString nome = c.value(1).toString();
        colunas << nome;
        // Decided cell by cell, because SQLite keeps a type per value: integer 1 becomes '001',
        // while a text or a NULL passes through unchanged.
        origem << (nome.toUpper() == u"COD_BAN"_s
                       ? u"CASE WHEN typeof(COD_BAN) = 'integer' THEN printf('%03d', COD_BAN)"
                         " ELSE COD_BAN END"_s
                       : nome);
    }
    // An open read on the table would make SQLite refuse to drop it, so each cursor is closed
    // before the schema changes.
    c.finish();
    QStringList dependentes;
    // Read before the drop, which removes indexes and triggers along with the table. Entries
    // without SQL are the automatic indexes of keys and unique constraints, and those come back
    // with the new table.
    QSqlQuery d = db.exec(u"SELECT sql FROM sqlite_master WHERE tbl_name = 'CX_PORTADOR' AND"
                          " type IN ('index', 'trigger') AND sql IS NOT NULL ORDER BY type, name"_s);
    while (d.next())
        dependentes << d.value(0).toString();
    d.finish();
    // Views over the table are not checked while it is renamed; the upgrade makes them again.
    db.exec(u"PRAGMA legacy_alter_table = ON"_s);
    try {
        db.exec(nova);
        db.exec(u"INSERT INTO CX_PORTADOR_TARVO_RECRIADA (%1) SELECT %2 FROM CX_PORTADOR"_s.arg(
            colunas.join(u", "_s), origem.join(u", "_s)));
        // The old table has to go first to free its name for the rename.
        db.exec(u"DROP TABLE CX_PORTADOR"_s);
        db.exec(u"ALTER TABLE CX_PORTADOR_TARVO_RECRIADA RENAME TO CX_PORTADOR"_s);
        // Their SQL names CX_PORTADOR, so they can only run once the new table bears that name.
        for (const QString &dependente : std::as_const(dependentes))
            db.exec(dependente);
    } catch (...) {
        db.exec(u"PRAGMA legacy_alter_table = OFF"_s);
        throw;
    }
    db.exec(u"PRAGMA legacy_alter_table = OFF"_s);
}

} // namespace

// Gives the stored form of a bank code: 1 becomes "001", " 33 " becomes "033", "A1" stays "A1",
// and more than three characters throws.
QVariant BancoDoPortador(const QVariant &codBan)
{
    const QString s = codBan.isNull() ? QString() : codBan.toString().trimmed();
    // Blank and NULL both become a null of string type, so the column is saved as NULL and not as
    // an empty code.
    if (s.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    if (s.size() > 3)
        throw Error(mensagemBanco());
    return soDigitos(s) ? s.rightJustified(3, u'0') : s;
}

void MigraBancoPortadorTexto(db::Database &db)
{
    // After a successful conversion the column no longer reads as integer, so running this again
    // does nothing.
    if (!bancoPortadorInteiro(db))
        return;
    db::Transaction tx(db);
    // SQLite's integer column may also hold a text or a fraction a tool wrote there.
    const QVariant fora = db.scalar(
        db.engine() == db::Engine::Postgres
            ? u"SELECT MIN(COD_PORT) FROM CX_PORTADOR WHERE COD_BAN < 0 OR COD_BAN > 999"_s
            : u"SELECT MIN(COD_PORT) FROM CX_PORTADOR WHERE CASE typeof(COD_BAN) WHEN 'null'"
              " THEN 0 WHEN 'integer' THEN COD_BAN < 0 OR COD_BAN > 999 WHEN 'text' THEN"
              " length(COD_BAN) > 3 ELSE 1 END"_s);
    // MIN gives NULL when no row is out of range; otherwise the message names the lowest such
    // holder code. NULL bank codes are accepted.
    if (!fora.isNull())
        throw Error(u"Portador %1: o código do banco não cabe nas 3 posições do campo Banco."_s.arg(
            fora.toInt()));
    // Depends on the range check above: the cast to VARCHAR(3) would silently cut 1234 to '123'.
    // Within range, 7 becomes '007' and NULL stays NULL.
    if (db.engine() == db::Engine::Postgres)
        db.exec(u"ALTER TABLE CX_PORTADOR ALTER COLUMN COD_BAN TYPE CHAR(3) USING"
                " LPAD(CAST(COD_BAN AS VARCHAR(3)), 3, '0')"_s);
    else
        reconstroiPortadorSqlite(db);
    tx.commit();
}

// Returns the first refusal, or an empty text when the registration can be saved.
QString RecusaCadastroPortador(const CadastroPortadorCaixa &p)
{
    if (p.senhaDigitada.size() > 8)
        return u"O campo senha deve ter no máximo 8 caracteres!"_s;
    // The same limit BancoDoPortador enforces by throwing, found here early so a form can show it
    // as an ordinary refusal.
    if (!p.codBan.isNull() && p.codBan.toString().trimmed().size() > 3)
        return mensagemBanco();
    // The columns' widths: a longer text is refused, never cut.
    const struct {
        // A reference into p, not a copy, so the table of fields is only good within this call.
        const QString &texto;
        const char16_t *rotulo;
        int largura;
    } campos[] = {{p.descricao, u"Descrição", 10},        {p.agencia, u"Agência", 20},
                  {p.cc, u"C/C", 30},                     {p.telefone, u"Telefone", 20},
                  {p.contato, u"Contato", 20},            {p.pathOfx, u"Caminho do Arquivo", 250},
                  {p.titSerie, u"Série", 3},              {p.titEspecie, u"Espécie", 5}};
    for (const auto &c : campos) {
        // The text is measured as it will be stored, surrounding blanks included.
        if (c.texto.size() > c.largura)
            return u"O campo %1 aceita no máximo %2 caracteres."_s.arg(
                QString::fromUtf16(c.rotulo), QString::number(c.largura));
    }
    // The fields below matter only to a holder used for reconciliation; for the others they may
    // stay empty.
    if (p.concPort != u"S"_s)
        return {};
    if (p.pathOfx.trimmed().isEmpty())
        return u"Path do arquivo OFX para Conciliação deve ser informada"_s;
    // Zero counts as not chosen, the same as NULL.
    if (p.fpgPad.isNull() || p.fpgPad.toInt() == 0)
        return u"Condição de Pagamento padrão para Conciliação deve ser informada"_s;
    if (p.titSerie.isEmpty())
        return u"Série padrão para lançamento de títulos pela Conciliação deve ser informada"_s;
    if (p.titEspecie.isEmpty())
        return u"Espécie padrão para lançamento de títulos pela Conciliação deve ser informada"_s;
    return {};
}

int GravaPortadorCaixa(db::Database &db, const CadastroPortadorCaixa &p, const QString &usuario)
{
    if (const QString recusa = RecusaCadastroPortador(p); !recusa.isEmpty())
        throw Error(recusa);
    int codPort = 0;
    QString antes;
    QString depois;
    // The variables above live outside the body because the code is returned after it; each
    // attempt assigns again what it uses.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        QVariantList v = valores(p);
        if (p.codPort) {
            codPort = *p.codPort;
            // The form may be moving the holder to another branch, so the branch it has now is
            // read first. A NULL result means there is no such holder.
            const QVariant filAtual = db.scalar(
                u"SELECT COD_FIL FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_PORT = ?"_s,
                {p.codEmp, codPort});
            if (filAtual.isNull())
                throw Error(u"Portador %1 não encontrado!"_s.arg(codPort));
            // Locked and read under the old branch, while the image after the update uses the new
            // one: moving from branch 1 to 2 reads branch 1 here and branch 2 below.
            antes = imagemPortador(db, p.codEmp, filAtual.toInt(), codPort);
            // The typed password is handed over with the stored one. The three values close the
            // list in the order SENHA, COD_EMP, COD_PORT.
            v << SenhaPortadorParaGravar(p.senhaDigitada, senhaGravada(db, p.codEmp, codPort))
              << p.codEmp << codPort;
            db.exec(u"UPDATE CX_PORTADOR SET COD_FIL = ?, DESCRICAO = ?, COD_BAN = ?,"
                    " AGENCIA = ?, CC = ?, TELEFONE = ?, CONTATO = ?, FLOAT = ?, CONC_PORT = ?,"
                    " PATH_OFX = ?, VALIDA_OFX = ?, CAMPO_ID_OFX = ?, INTEGRA_CR = ?,"
                    " INTEGRA_CP = ?, FPG_PAD = ?, TIT_SERIE = ?, TIT_ESPECIE = ?, SENHA = ?"
                    " WHERE COD_EMP = ? AND COD_PORT = ?"_s,
                    v);
            depois = imagemPortador(db, p.codEmp, p.codFil, codPort);
        } else {
            // The new code is taken inside the transaction, so a retry asks for a fresh one.
            codPort = app::ProximoCodigo(db, u"COD_PORT"_s, kTabela);
            // A new holder has no stored password, hence the empty second argument.
            v << SenhaPortadorParaGravar(p.senhaDigitada, QString()) << p.codEmp << codPort;
            db.exec(u"INSERT INTO CX_PORTADOR (COD_FIL, DESCRICAO, COD_BAN, AGENCIA, CC,"
                    " TELEFONE, CONTATO, FLOAT, CONC_PORT, PATH_OFX, VALIDA_OFX, CAMPO_ID_OFX,"
                    " INTEGRA_CR, INTEGRA_CP, FPG_PAD, TIT_SERIE, TIT_ESPECIE, SENHA, COD_EMP,"
                    " COD_PORT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                    " ?)"_s,
                    v);
        }
        // Runs after the row is written, when the code of a new holder is known too.
        gravaUsuarios(db, p, codPort);
        // Only a change to an existing holder is logged here; a new one has no earlier image.
        // Being inside the transaction, a failure thrown by the log also stops the save.
        if (p.codPort)
            app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, usuario, u"SALVAR"_s,
                                           db::DataHoraServidor(db), antes, depois);
        tx.commit();
    });
    return codPort;
}

// Lists the company's users minus those already chosen, so an empty selection gives them all. The
// code breaks ties between equal names.
QList<UsuarioPortador> UsuariosDisponiveisPortador(db::Database &db, int company,
                                                   const QList<int> &selecionados)
{
    QList<UsuarioPortador> out;
    QSqlQuery q = db.exec(u"SELECT COD_USER, NOME FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                          " ORDER BY NOME, COD_USER"_s,
                          {company});
    while (q.next()) {
        const int user = q.value(0).toInt();
        if (!selecionados.contains(user))
            out.append({user, q.value(1).toString()});
    }
    return out;
}

QList<int> UsuariosDoPortador(db::Database &db, int company, int codPort)
{
    QList<int> out;
    // The join supplies the name for the ordering and also drops links whose user is no longer
    // registered in the company.
    QSqlQuery q = db.exec(u"SELECT L.COD_USER FROM CX_PORTADOR_USUARIO L JOIN TUSUARIOS U ON"
                          " U.COD_EMPRESA = L.COD_EMP AND U.COD_USER = L.COD_USER"
                          " WHERE L.COD_EMP = ? AND L.COD_PORT = ? ORDER BY U.NOME, L.COD_USER"_s,
                          {company, codPort});
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

bool PortadorTemMovimento(db::Database &db, int company, int codPort)
{
    // Only existence matters, so one row is enough; a null scalar means there is no movement. The
    // branch is not part of the question.
    return !db.scalar(u"SELECT SEQ FROM CX_MOVIMENTO WHERE COD_EMP = ? AND COD_PORT = ?"
                      " LIMIT 1"_s,
                      {company, codPort})
                .isNull();
}

bool PortadorInicializado(db::Database &db, int company, int codPort)
{
    // A holder counts as initialised once it has at least one closing row.
    return !db.scalar(u"SELECT COD_PORT FROM CX_FECHAMENTO WHERE COD_EMP = ? AND COD_PORT = ?"
                      " LIMIT 1"_s,
                      {company, codPort})
                .isNull();
}

void ExcluiPortadorCaixa(db::Database &db, int company, int codFil, int codPort,
                         const QString &usuario, const QString &apelido)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Taken before anything is deleted, both to lock the row during the check below and
        // because no image could be read afterwards.
        const QString imagem = imagemPortador(db, company, codFil, codPort);
        // Holders with movements are refused before the first delete, so their closings and user
        // links stay untouched.
        if (PortadorTemMovimento(db, company, codPort))
            throw Error(apelido
                        + u", o portador possui movimentação no Caixa e Bancos. Impossível"
                          " Excluir!"_s);
        const QVariantList chave{company, codPort};
        // The dependent rows go first and the holder last, so no closing or link is left pointing
        // at a deleted holder.
        db.exec(u"DELETE FROM CX_FECHAMENTO WHERE COD_EMP = ? AND COD_PORT = ?"_s, chave);
        db.exec(u"DELETE FROM CX_PORTADOR_USUARIO WHERE COD_EMP = ? AND COD_PORT = ?"_s, chave);
        db.exec(u"DELETE FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PORT = ?"_s,
                {company, codFil, codPort});
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, usuario, u"EXCLUIR"_s,
                                       db::DataHoraServidor(db), QString(), imagem);
        tx.commit();
    });
}

namespace {

// Trimmed, so a stored password of blanks only counts as no password, both for PortadorTemSenha
// and for the verification.
QString senhaDoPortador(db::Database &db, int company, int codFil, int codPort)
{
    return db.scalar(u"SELECT SENHA FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_FIL = ? AND"
                     " COD_PORT = ?"_s,
                     {company, codFil, codPort})
        .toString()
        .trimmed();
}

} // namespace

bool PortadorTemSenha(db::Database &db, int company, int codFil, int codPort)
{
    return !senhaDoPortador(db, company, codFil, codPort).isEmpty();
}

app::ResultadoLiberacao VerificaSenhaPortador(db::Database &db, int company, int codFil,
                                              int codPort, const QString &digitada,
                                              const QString &onde)
{
    const QString hash = senhaDoPortador(db, company, codFil, codPort);
    // A holder without a password is granted at once, whatever was typed, and the shared check is
    // not called.
    if (hash.isEmpty())
        return app::ResultadoLiberacao::Concedida;
    // The key identifies company and holder, as in "PORTADOR 1 7", and leaves out the branch. The
    // lambda returns the value already read above, so there is no second query.
    return VerificacaoSenhasPortadorCaixa().check(
        db, u"PORTADOR %1 %2"_s.arg(company).arg(codPort), [&] { return hash; }, digitada,
        onde);
}

app::ReleasePasswordCheck &VerificacaoSenhasPortadorCaixa()
{
    // Created at the first call and kept until the process ends, so every verification goes
    // through the same instance and not a fresh one.
    static app::ReleasePasswordCheck check;
    return check;
}

} // namespace tarvo::treasury
