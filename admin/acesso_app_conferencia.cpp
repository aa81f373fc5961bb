/*
 * Loads, validates and saves one user's row in TUSUARIOS_SIS_WEB, with AcessoAppConferencia as the
 * only thing passed between the steps. Loading fills the flags and profiles and leaves both
 * password edits empty; the screen's edits are then judged by the validator and the writer through
 * the same helpers. The writer does not call the validator: passwords that are blank or differ
 * simply leave the stored one alone, so validation has to run first for the user to hear of them.
 * Database errors pass through one wrapper that adds the heading.
 */
#include "admin/acesso_app_conferencia.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"

#include <QCryptographicHash>
#include <QSqlQuery>

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

// Bound as COD_SIS_WEB in every statement here, so that the same user's rows for other systems are
// neither read nor changed.
constexpr int kSistemaConferencia = 1;

// Whether the stored password stays: both edits left empty, or showing the marker over it.
bool mantemSenha(const AcessoAppConferencia &a)
{
    const QString m = MarcadorSenhaGuardada();
    // Both edits must agree for the password to stay. The marker in one and "abc" in the other is
    // a new entry, which the validator then reports as two different passwords.
    return a.temSenha &&
           ((a.senha1.isEmpty() && a.senha2.isEmpty()) || (a.senha1 == m && a.senha2 == m));
}

// The password typed in both edits, or empty when it stays as stored.
QString senhaNova(const AcessoAppConferencia &a)
{
    if (mantemSenha(a) || a.senha1.trimmed().isEmpty() || a.senha1 != a.senha2)
        return {};
    // Trimming served only to detect a blank entry. The text goes on as typed, so outer spaces are
    // part of the password and of its digest.
    return a.senha1;
}

// With a digest stored, the marker counts as filled in. That way the marker beside a typed text
// gets the "must be equal" line, not the "must be filled in" one.
bool preenchida(const AcessoAppConferencia &a, const QString &senha)
{
    if (senha.trimmed().isEmpty())
        return false;
    // The marker stands for a stored password only: it is never hashed.
    return a.temSenha || senha != MarcadorSenhaGuardada();
}

void exigeCodigos(int empresa, int usuario, const QString &cabecalho)
{
    // Both codes are tested before throwing, so a single message names everything that is missing.
    QString faltas;
    if (empresa < 1)
        faltas += u"\r\nO Código da Empresa não foi informado"_s;
    if (usuario < 1)
        faltas += u"\r\nO Código do Usuário não foi informado"_s;
    if (!faltas.isEmpty())
        throw Error(cabecalho + faltas);
}

// The database's refusal with the app's own heading; a lost connection or a lost race goes on
// as it came, so that the reconnection and the retries still see it.
template <typename F> void executa(const QString &cabecalho, F &&escrita)
{
    try {
        escrita();
    } catch (const db::DbError &e) {
        // The bare throw passes on the very same exception object, with its type and state intact.
        if (e.connectionLost() || db::isTransientConflict(e))
            throw;
        // The SQL error goes along with the new text, so callers can still tell one refusal from
        // another by its code.
        throw db::DbError(cabecalho + u"\r\n"_s + e.originalMessage(), e.sqlError(), false);
    }
}

} // namespace

bool PerfisAppConferencia::algum() const
{
    return recebimentoConferente || recebimentoSupervisor || inventarioConferente ||
           inventarioSupervisor || etiquetasConferente;
}

int CodificaNivelAcesso(const PerfisAppConferencia &p)
{
    // The order of this list is the stored format: the first entry becomes the leftmost digit. It
    // must match the indexes in DecodificaNivelAcesso.
    const bool digitos[] = {p.etiquetasConferente, p.inventarioSupervisor, p.inventarioConferente,
                            p.recebimentoSupervisor, p.recebimentoConferente};
    int nivel = 0;
    // Inventory supervisor plus receiving checker gives the digits 0,1,0,0,1, and nivel runs 0, 1,
    // 10, 100, 1001.
    for (bool d : digitos)
        nivel = nivel * 10 + (d ? 1 : 0);
    return nivel;
}

PerfisAppConferencia DecodificaNivelAcesso(int nivel)
{
    // The integer lost its leading zeros, so they are put back before reading by position: 1001
    // becomes "01001", which sets em(1) and em(4). A level of 0 becomes "00000", no profile at
    // all.
    const QString d = QString::number(nivel).rightJustified(5, u'0');
    const auto em = [&d](int i) { return i < d.size() && d.at(i) == u'1'; };
    PerfisAppConferencia p;
    p.etiquetasConferente = em(0);
    p.inventarioSupervisor = em(1);
    p.inventarioConferente = em(2);
    p.recebimentoSupervisor = em(3);
    p.recebimentoConferente = em(4);
    return p;
}

QString DigestSenhaAppConferencia(const QString &senha)
{
    // The conversion must come before the hash, because accented letters differ in bytes: "ç" is
    // E7 in Windows-1252 but C3 A7 in UTF-8, and the digest would not match the app's.
    return QString::fromLatin1(
        QCryptographicHash::hash(toCp1252(senha), QCryptographicHash::Md5).toHex().toUpper());
}

QString MarcadorSenhaGuardada()
{
    return u"¤©®"_s;
}

AcessoAppConferencia CarregaAcessoAppConferencia(db::Database &db, int empresa, int usuario)
{
    AcessoAppConferencia a;
    // The join makes a row count only while its user still exists in TUSUARIOS; otherwise the
    // result is the same as for no row.
    QSqlQuery q = db.exec(u"SELECT W.SENHA, W.NIVEL_ACESSO, W.ATIVO FROM TUSUARIOS_SIS_WEB W"
                          " JOIN TUSUARIOS U ON U.COD_EMPRESA = W.COD_EMPRESA AND"
                          " U.COD_USER = W.COD_USER WHERE W.COD_EMPRESA = ? AND W.COD_USER = ?"
                          " AND W.COD_SIS_WEB = ?"_s,
                          {empresa, usuario, kSistemaConferencia});
    if (!q.next())
        return a;
    a.existe = true;
    // Only the fact that a digest exists is copied out. A null SENHA reads as an empty text and so
    // as no password.
    a.temSenha = !q.value(0).toString().isEmpty();
    a.perfis = DecodificaNivelAcesso(q.value(1).toInt());
    // Anything but an exact "S", null included, loads as inactive.
    a.ativo = q.value(2).toString() == u"S"_s;
    return a;
}

QString ValidaAcessoAppConferencia(const AcessoAppConferencia &a)
{
    if (!a.ativo)
        return {};
    QString linhas;
    if (!mantemSenha(a)) {
        // Equality is tested only once both edits are filled, so one empty edit produces one line
        // and not two.
        if (!preenchida(a, a.senha1) || !preenchida(a, a.senha2))
            linhas += u"\r\n - Os dois campos de senha devem ser preenchidos"_s;
        else if (a.senha1 != a.senha2)
            linhas += u"\r\n - Os dois campos de senha devem ser iguais."_s;
    }
    // Tested whatever the password check found, so both problems can appear in the same message.
    if (!a.perfis.algum())
        linhas += u"\r\n - O usuário não tem nenhum perfil de acesso atribuido.(Recebimento,"
                  " Inventário ou Impressão de Etiquetas)"_s;
    if (linhas.isEmpty())
        return {};
    return u"Há erros na parametrização do Aplicativo de Conferência:\r\n"_s + linhas;
}

void GravaAcessoAppConferencia(db::Database &db, int empresa, int usuario,
                               const AcessoAppConferencia &a)
{
    const QString ativo = a.ativo ? u"S"_s : u"N"_s;
    const int nivel = CodificaNivelAcesso(a.perfis);
    const QString nova = senhaNova(a);
    if (!a.existe) {
        if (!a.ativo)
            return;
        exigeCodigos(empresa, usuario,
                     u"Não é possível inserir os parâmetros para o Aplicativo de Conferência"
                     " para o usuário:\r\n"_s);
        executa(u"Erro ao inserir os parâmetros para o Aplicativo de Conferência para o"
                " usuário.\r\n"_s,
                [&] {
                    // Without a new password SENHA is inserted as null. The digest of an empty
                    // text would be 32 ordinary characters, and the next load would take it for a
                    // stored password.
                    db.exec(
                        u"INSERT INTO TUSUARIOS_SIS_WEB (COD_EMPRESA, COD_USER, COD_SIS_WEB,"
                        " SENHA, NIVEL_ACESSO, ATIVO) VALUES (?, ?, ?, ?, ?, ?)"_s,
                        {empresa, usuario, kSistemaConferencia,
                         nova.isEmpty() ? QVariant() : QVariant(DigestSenhaAppConferencia(nova)),
                         nivel, ativo});
                });
        return;
    }
    exigeCodigos(empresa, usuario,
                 u"Não é possível alterar os parâmetros para o Aplicativo de Conferência para"
                 " o usuário:\r\n"_s);
    executa(u"Erro ao alterar os parâmetros para o Aplicativo de Conferência para o"
            " usuário.\r\n"_s,
            [&] {
                // SENHA has its own statement, so keeping the password means never mentioning the
                // column. If the second update fails after the first, only the caller's rollback
                // undoes the new password.
                if (!nova.isEmpty())
                    db.exec(
                        u"UPDATE TUSUARIOS_SIS_WEB SET SENHA = ? WHERE COD_EMPRESA = ? AND"
                        " COD_USER = ? AND COD_SIS_WEB = ?"_s,
                        {DigestSenhaAppConferencia(nova), empresa, usuario, kSistemaConferencia});
                db.exec(u"UPDATE TUSUARIOS_SIS_WEB SET NIVEL_ACESSO = ?, ATIVO = ? WHERE"
                        " COD_EMPRESA = ? AND COD_USER = ? AND COD_SIS_WEB = ?"_s,
                        {nivel, ativo, empresa, usuario, kSistemaConferencia});
            });
}

} // namespace tarvo::admin
