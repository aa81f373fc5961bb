/*
 * Saves and deletes the activities and banks of a company. Each operation runs in one transaction
 * inside a retry wrapper: it checks the user's right, takes an image of the row, applies the
 * refusals, writes, logs and commits. A refusal is a thrown Error, which leaves before the commit.
 * Alterations and deletions are logged with the row's image, while a new row is inserted without a
 * log entry.
 */
#include "admin/cadastro_atividades_bancos.h"

#include "admin/imagem_registro.h"
#include "framework/app/audit_log.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

void exige(db::Database &db, const app::MenuRoutine &r, int empresa, const AutorCadastro &a,
           app::Direito d)
{
    app::exigeDireito(db, empresa, a.codUser, r.system, r.menu, r.item, d);
}

// An absent code becomes a null that still carries the int type, so the column receives NULL and
// not 0, which would read as a real code.
QVariant inteiroOuNulo(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}

// Serves two purposes: the text goes to the log, and an empty result tells the callers that the
// company has no such row.
QString imagemAtividade(db::Database &db, int empresa, int codAtiv)
{
    return ImagemRegistroTravado(
        db, u"SELECT * FROM TATIVIDADES WHERE COD_EMP = ? AND COD_ATIV = ?"_s, {empresa, codAtiv});
}

QString imagemBanco(db::Database &db, int empresa, const QString &codBan)
{
    return ImagemRegistroTravado(
        db, u"SELECT * FROM CB_BANCOB WHERE COD_EMP = ? AND COD_BAN = ?"_s, {empresa, codBan});
}

// Works for queries that select a constant, as those here do. A null scalar can then only mean
// that no row matched, not that a matched column was NULL.
bool existe(db::Database &db, const QString &sql, const QVariantList &params)
{
    return !db.scalar(sql, params).isNull();
}

// Boleto parameters, then wallets, of the company on the number; `acao` ends the message.
void recusaVinculosBanco(db::Database &db, int empresa, const QString &codBan, const QString &acao)
{
    // One matching row is enough to refuse, hence LIMIT 1. Both queries carry the company, so
    // another company's use of the same bank number does not block this one.
    if (existe(db, u"SELECT 1 FROM TCPG_COBRANCA WHERE COD_EMP = ? AND COD_BAN = ? LIMIT 1"_s,
               {empresa, codBan}))
        throw Error(u"Existe um parâmetro de boleto vinculado à esse banco! %1"_s.arg(acao));
    if (existe(db, u"SELECT 1 FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? LIMIT 1"_s,
               {empresa, codBan}))
        throw Error(u"Existe uma carteira de cobrança vinculada à esse banco! %1"_s.arg(acao));
}

} // namespace

app::MenuRoutine DireitoCadastroAtividades()
{
    return {app::sistemaPrincipal(), 1, 5};
}

app::MenuRoutine DireitoCadastroBancos()
{
    // The catalogue's own "Bancos" row.
    return {app::sistemaPrincipal(), 1, 6};
}

int GravaAtividade(db::Database &db, const CadastroAtividade &a, int empresa,
                   const AutorCadastro &autor)
{
    // The text rules run before the transaction because they need nothing from the database.
    // Trimming comes first, so a description of blanks is refused as empty and outer spaces do not
    // count towards the 30.
    const QString descricao = a.descricao.trimmed();
    if (descricao.isEmpty())
        throw Error(u"Descrição deve ser preenchido(a) !"_s);
    if (descricao.size() > 30)
        throw Error(u"O campo Descrição aceita no máximo 30 caracteres."_s);
    // This order matches the column order of both statements below. The INSERT puts the key values
    // in front of the list and the UPDATE puts them behind, because its WHERE follows the SET.
    const QVariantList valores{descricao, inteiroOuNulo(a.codAtivIntgNeogrid),
                               inteiroOuNulo(a.codAtivIntgDori)};
    // Declared outside the lambda so that it outlives it. Each run assigns it again, and the
    // caller gets the number of the run that finished.
    int codAtiv = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The right is checked again on each run, and which one is needed depends on whether the
        // activity already has a code.
        exige(db, DireitoCadastroAtividades(), empresa, autor,
              a.codAtiv ? app::Direito::Alterar : app::Direito::Incluir);
        if (!a.codAtiv) {
            codAtiv = app::ProximoCodigo(db, u"COD_ATIV"_s, u"TATIVIDADES"_s);
            db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO, COD_ATIV_INTG_NEOGRID,"
                    " COD_ATIV_INTG_DORI) VALUES (?, ?, ?, ?, ?)"_s,
                    QVariantList{empresa, codAtiv} + valores);
            tx.commit();
            // Leaves only the lambda; the function goes on to return the new code.
            return;
        }
        codAtiv = *a.codAtiv;
        // Must be read before the UPDATE, since the log entry needs the old values and they are
        // gone afterwards.
        const QString antes = imagemAtividade(db, empresa, codAtiv);
        if (antes.isEmpty())
            throw Error(u"Atividade %1 não encontrada."_s.arg(codAtiv));
        db.exec(u"UPDATE TATIVIDADES SET DESCRICAO = ?, COD_ATIV_INTG_NEOGRID = ?,"
                " COD_ATIV_INTG_DORI = ? WHERE COD_EMP = ? AND COD_ATIV = ?"_s,
                valores + QVariantList{empresa, codAtiv});
        // Logged before the commit, in the same transaction as the change. The second image is
        // read back from the table, so it shows what was stored and not what was asked for.
        app::GravaLogTabelaObrigatorio(db, u"UF_frmAtividades"_s, u"TATIVIDADES"_s, autor.nome,
                                       u"SALVAR"_s, db::DataHoraServidor(db), antes,
                                       imagemAtividade(db, empresa, codAtiv));
        tx.commit();
    });
    return codAtiv;
}

void ExcluiAtividade(db::Database &db, int empresa, int codAtiv, const AutorCadastro &autor)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exige(db, DireitoCadastroAtividades(), empresa, autor, app::Direito::Excluir);
        const QString antes = imagemAtividade(db, empresa, codAtiv);
        if (antes.isEmpty())
            throw Error(u"Atividade %1 não encontrada."_s.arg(codAtiv));
        // Customers point to the activity by its code in ATIVIDADE, so deleting one in use would
        // leave them with a code that has no row.
        if (existe(db, u"SELECT 1 FROM TCLIENTES WHERE COD_EMP = ? AND ATIVIDADE = ? LIMIT 1"_s,
                   {empresa, codAtiv}))
            throw Error(u"Existe um cliente vinculado à essa atividade! Exclusão não permitida!"_s);
        db.exec(u"DELETE FROM TATIVIDADES WHERE COD_EMP = ? AND COD_ATIV = ?"_s,
                {empresa, codAtiv});
        // A deletion has no image after it: the new side stays empty and the old side keeps the
        // full row.
        app::GravaLogTabelaObrigatorio(db, u"UF_frmAtividades"_s, u"TATIVIDADES"_s, autor.nome,
                                       u"EXCLUIR"_s, db::DataHoraServidor(db), QString(), antes);
        tx.commit();
    });
}

QString GravaBanco(db::Database &db, const CadastroBanco &b, int empresa,
                   const AutorCadastro &autor)
{
    const QString codBan = b.codBan.trimmed();
    const QString anterior = b.numeroAnterior.trimmed();
    const QString nome = b.nome.trimmed();
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // An empty previous number is what marks a new bank, and it selects both the right and the
        // path taken below.
        exige(db, DireitoCadastroBancos(), empresa, autor,
              anterior.isEmpty() ? app::Direito::Incluir : app::Direito::Alterar);
        const QString antes = anterior.isEmpty() ? QString() : imagemBanco(db, empresa, anterior);
        if (!anterior.isEmpty() && antes.isEmpty())
            throw Error(u"Banco %1 não encontrado."_s.arg(anterior));
        // Only a change of number is refused here, because parameters and wallets refer to the
        // bank by number. Renaming bank 001 passes even with wallets; turning it into 033 does
        // not.
        if (!anterior.isEmpty() && anterior != codBan)
            recusaVinculosBanco(db, empresa, anterior, u"Alteração não permitida!"_s);
        if (codBan.size() < 3)
            throw Error(u"Número do banco deve conter 3 caracteres!"_s);
        // Compares with the plain characters 0 to 9, so digits of other scripts are refused too.
        for (QChar ch : codBan)
            if (ch < u'0' || ch > u'9')
                throw Error(u"Número do banco deve conter 3 caracteres!"_s);
        if (nome.isEmpty())
            throw Error(u"Nome deve ser preenchido(a) !"_s);
        if (nome.size() > 30)
            throw Error(u"O campo Nome aceita no máximo 30 caracteres."_s);
        // A number the company already has would otherwise fail on the table's key.
        if (anterior != codBan &&
            existe(db, u"SELECT 1 FROM CB_BANCOB WHERE COD_EMP = ? AND COD_BAN = ?"_s,
                   {empresa, codBan}))
            throw Error(u"Banco %1 já cadastrado!"_s.arg(codBan));
        // Whatever is not exactly "S" is stored as "N", including an empty value or a lower-case
        // "s".
        const QString fidc = b.bancoFidc.trimmed() == u"S" ? u"S"_s : u"N"_s;
        if (anterior.isEmpty()) {
            db.exec(u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME, BANCO_FIDC) VALUES"
                    " (?, ?, ?, ?)"_s,
                    {empresa, codBan, nome, fidc});
            tx.commit();
            return;
        }
        // The row is found by its previous number while COD_BAN receives the new one. The image
        // for the log must therefore be read by the new number: after 001 becomes 033, a read by
        // 001 would find nothing.
        db.exec(u"UPDATE CB_BANCOB SET COD_BAN = ?, NOME = ?, BANCO_FIDC = ? WHERE COD_EMP = ?"
                " AND COD_BAN = ?"_s,
                {codBan, nome, fidc, empresa, anterior});
        app::GravaLogTabelaObrigatorio(db, u"UF_frmBancos"_s, u"CB_BANCOB"_s, autor.nome,
                                       u"SALVAR"_s, db::DataHoraServidor(db), antes,
                                       imagemBanco(db, empresa, codBan));
        tx.commit();
    });
    return codBan;
}

void ExcluiBanco(db::Database &db, int empresa, const QString &codBan, const AutorCadastro &autor)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exige(db, DireitoCadastroBancos(), empresa, autor, app::Direito::Excluir);
        const QString antes = imagemBanco(db, empresa, codBan);
        if (antes.isEmpty())
            throw Error(u"Banco %1 não encontrado."_s.arg(codBan));
        // The image was taken first, so a bank that does not exist is reported as such before its
        // links are looked at.
        recusaVinculosBanco(db, empresa, codBan, u"Exclusão não permitida!"_s);
        db.exec(u"DELETE FROM CB_BANCOB WHERE COD_EMP = ? AND COD_BAN = ?"_s, {empresa, codBan});
        app::GravaLogTabelaObrigatorio(db, u"UF_frmBancos"_s, u"CB_BANCOB"_s, autor.nome,
                                       u"EXCLUIR"_s, db::DataHoraServidor(db), QString(), antes);
        tx.commit();
    });
}

} // namespace tarvo::admin
