/*
 * Reads, validates, saves and deletes companies, and fills an address from its CEP. A table of
 * fields drives the loading, the checks and both write statements. Saving validates first, then
 * works in a transaction inside a retry wrapper; adding needs the inclusion right, while altering
 * and deleting need the administrator. On leaving the CEP field, the lookup runs only when it
 * could change something, and it replaces the address in the struct without writing to the
 * database.
 */
#include "admin/cadastro_empresa.h"

#include "framework/app/address_lookups.h"
#include "framework/app/audit_log.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

const QString kRotina = u"UF_frmEmpresas"_s;
const QString kTabela = u"TEMPRESA"_s;

// Like a column definition with a form's view added: the caption appears in refusals, and exigido
// makes a blank value one of them.
struct Campo {
    const char16_t *coluna;
    const char16_t *rotulo;
    int largura;
    bool exigido;
    QString CadastroEmpresa::*membro;
};

// The detail page's fields in its order, with their captions, widths and required flags.
const QList<Campo> &campos()
{
    using E = CadastroEmpresa;
    // The order matters to the user, because validation stops at the first failing entry. The
    // column names go into the SQL text, so they must remain literals.
    static const QList<Campo> c{
        {u"RAZAO_SOCIAL", u"Razão Social", 50, true, &E::razaoSocial},
        {u"FANTASIA", u"Nome Fantasia", 40, true, &E::fantasia},
        {u"ENDERECO", u"Endereço", 50, true, &E::endereco},
        {u"NUMERO", u"Número", 10, true, &E::numero},
        {u"COMPLEMENTO", u"Complemento", 50, false, &E::complemento},
        {u"CEP", u"CEP", 8, true, &E::cep},
        {u"BAIRRO", u"Bairro", 40, true, &E::bairro},
        {u"CIDADE", u"Cidade", 40, true, &E::cidade},
        {u"UF", u"UF", 2, true, &E::uf},
        {u"TELEFONES", u"Telefones", 30, true, &E::telefones},
        {u"CELULAR", u"Celular", 15, false, &E::celular},
        {u"FAX", u"Fax", 15, false, &E::fax},
        {u"EMAIL", u"Email", 80, false, &E::email},
        {u"SITE", u"Site", 80, false, &E::site},
        {u"OBS", u"Obs.", 80, false, &E::obs},
        {u"CAMINHO_IMAGEM_LOGO", u"Logotipo", 60, false, &E::caminhoImagemLogo},
    };
    return c;
}

// The CEP is reduced to its digits before anything else looks at it: "01310-100" has 9 characters,
// but "01310100" fits the width of 8. A blank value becomes null, which the required check tests
// for and the writes store as NULL.
QVariant valor(const CadastroEmpresa &e, const Campo &c)
{
    const QString texto =
        QString::fromUtf16(c.coluna) == u"CEP"_s ? CEPSemMascara(e.cep) : (e.*c.membro).trimmed();
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// The company's row as the audit trail keeps it, under its lock (empty when it is gone).
QString imagemEmpresa(db::Database &db, int codEmp)
{
    QSqlQuery q = db::lockRows(db, u"SELECT * FROM TEMPRESA WHERE COD_EMP = ?"_s, {codEmp});
    if (!q.next())
        return {};
    QString image;
    const QSqlRecord r = q.record();
    // Builds "COLUMN: value|" for each column in the order the query returns them. NULL and empty
    // text look the same in it. A row that exists gives at least its column names, so an empty
    // image can only mean a missing row.
    for (int i = 0; i < r.count(); ++i) {
        const QVariant v = q.value(i);
        image +=
            r.fieldName(i).toUpper() + u": "_s + (v.isNull() ? QString() : v.toString()) + u"|"_s;
    }
    return image;
}

void insere(db::Database &db, const CadastroEmpresa &e, int codEmp)
{
    // The key and the creation time are not form fields, so they are added by hand ahead of the
    // table's entries. The creation time comes from the server, not from the workstation's clock.
    QStringList nomes{u"COD_EMP"_s, u"DT_CADASTRO"_s};
    QStringList marcas{u"?"_s, u"?"_s};
    QVariantList valores{codEmp, db::DataHoraServidor(db)};
    for (const Campo &c : campos()) {
        nomes << QString::fromUtf16(c.coluna);
        marcas << u"?"_s;
        valores << valor(e, c);
    }
    db.exec(
        u"INSERT INTO TEMPRESA (%1) VALUES (%2)"_s.arg(nomes.join(u", "_s), marcas.join(u", "_s)),
        valores);
}

void altera(db::Database &db, const CadastroEmpresa &e, int codEmp)
{
    // The alteration time leads both lists, which keeps the placeholders aligned. DT_CADASTRO is
    // left out, so the creation time survives the change.
    QStringList sets{u"DT_ALTERACAO = ?"_s};
    QVariantList valores{db::DataHoraServidor(db)};
    for (const Campo &c : campos()) {
        sets << QString::fromUtf16(c.coluna) + u" = ?"_s;
        valores << valor(e, c);
    }
    valores << codEmp;
    db.exec(u"UPDATE TEMPRESA SET %1 WHERE COD_EMP = ?"_s.arg(sets.join(u", "_s)), valores);
}

void exigeSemDependentes(db::Database &db, int codEmp)
{
    // Users carry the company in COD_EMPRESA, branches in COD_EMP. Users are checked first, so a
    // company with both gets the message about users.
    if (!db.scalar(u"SELECT COD_USER FROM TUSUARIOS WHERE COD_EMPRESA = ? LIMIT 1"_s, {codEmp})
             .isNull())
        throw Error(u"A empresa possui usuários cadastrados. Exclusão não permitida!"_s);
    if (!db.scalar(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? LIMIT 1"_s, {codEmp}).isNull())
        throw Error(u"A empresa possui filiais cadastradas. Exclusão não permitida!"_s);
}

} // namespace

QString CEPSemMascara(const QString &cep)
{
    // Drops everything that is not a digit, so a mask without digits gives an empty text, which
    // then counts as a missing CEP.
    QString digitos;
    for (QChar ch : cep)
        if (ch.isDigit())
            digitos += ch;
    return digitos;
}

std::optional<CadastroEmpresa> LeCadastroEmpresa(db::Database &db, int codEmp)
{
    QSqlQuery q = db.exec(u"SELECT * FROM TEMPRESA WHERE COD_EMP = ?"_s, {codEmp});
    if (!q.next())
        return std::nullopt;
    CadastroEmpresa e;
    // The key is not in the field table, so it is set by hand. Without it a later save would take
    // the company for a new one.
    e.codEmp = codEmp;
    const QSqlRecord r = q.record();
    // Looked up by name, so the column order of the table does not matter. NULL comes back as
    // empty text.
    for (const Campo &c : campos())
        e.*c.membro = q.value(r.indexOf(QString::fromUtf16(c.coluna))).toString().trimmed();
    return e;
}

QString RecusaCadastroEmpresa(const CadastroEmpresa &e)
{
    // All required fields are checked before any width. With a blank Bairro and a Razão Social of
    // 60 characters, the answer is about Bairro, although Razão Social comes first in the table.
    for (const Campo &c : campos())
        if (c.exigido && valor(e, c).isNull())
            return QString::fromUtf16(c.rotulo) + u" deve ser preenchido(a) !"_s;
    // The columns' widths: a longer text is refused, never cut.
    for (const Campo &c : campos())
        if (valor(e, c).toString().size() > c.largura)
            return u"O campo %1 aceita no máximo %2 caracteres."_s.arg(QString::fromUtf16(c.rotulo),
                                                                       QString::number(c.largura));
    return {};
}

app::MenuRoutine DireitoCadastroEmpresas()
{
    // The catalogue's own row: its (5, 1) belongs to another routine here.
    return {app::sistemaPrincipal(), 13, 2};
}

int GravaEmpresa(db::Database &db, const CadastroEmpresa &e, int empresaAtual,
                 const AutorCadastro &autor)
{
    // Needs no database, so it stays outside the transaction and the retries. An invalid record is
    // therefore refused before the user's rights are looked at.
    if (const QString recusa = RecusaCadastroEmpresa(e); !recusa.isEmpty())
        throw Error(recusa);
    int codEmp = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        if (!e.codEmp) {
            const app::MenuRoutine direito = DireitoCadastroEmpresas();
            // The right is tested in the company the user is working in, as the new one has no
            // number yet.
            app::exigeDireito(db, empresaAtual, autor.codUser, direito.system, direito.menu,
                              direito.item, app::Direito::Incluir);
            // Numbered and inserted within the same transaction. A further run of the lambda asks
            // for the number again instead of reusing an earlier one.
            codEmp = app::ProximoCodigo(db, u"COD_EMP"_s, kTabela);
            insere(db, e, codEmp);
            tx.commit();
            return;
        }
        // Every company is the whole database's: altering one is the administrator's.
        app::exigeAdministrador(db, empresaAtual, autor.codUser);
        codEmp = *e.codEmp;
        // Read before the UPDATE, for the old side of the log entry and to find out whether the
        // company exists.
        const QString antes = imagemEmpresa(db, codEmp);
        if (antes.isEmpty())
            throw Error(u"Empresa %1 não encontrada."_s.arg(codEmp));
        altera(db, e, codEmp);
        // Logged before the commit, so the entry belongs to the same transaction as the change.
        // The new image is read from the table after the UPDATE.
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"SALVAR"_s,
                                       db::DataHoraServidor(db), antes, imagemEmpresa(db, codEmp));
        tx.commit();
    });
    return codEmp;
}

void ExcluiEmpresa(db::Database &db, int codEmp, int empresaAtual, const AutorCadastro &autor)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        app::exigeAdministrador(db, empresaAtual, autor.codUser);
        const QString imagem = imagemEmpresa(db, codEmp);
        if (imagem.isEmpty())
            throw Error(u"Empresa %1 não encontrada."_s.arg(codEmp));
        // Comes after the existence check and before the DELETE, so that no user or branch is left
        // pointing to a removed company.
        exigeSemDependentes(db, codEmp);
        db.exec(u"DELETE FROM TEMPRESA WHERE COD_EMP = ?"_s, {codEmp});
        // Only the old side has an image, since nothing remains of the row to be read.
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"EXCLUIR"_s,
                                       db::DataHoraServidor(db), QString(), imagem);
        tx.commit();
    });
}

std::optional<EnderecoCEP> EnderecoDoCEP(db::Database &db, int empresaAtual, const QString &cep)
{
    EnderecoCEP e;
    if (!app::BuscaEnderecoPorCEP(db, empresaAtual, cep, e.endereco, e.bairro, e.uf,
                                  e.codCidade))
        return std::nullopt;
    // The lookup gives a city code, and the name comes from the current company's city register. A
    // code of 0 or less means no city, so the query is skipped.
    const QVariant nome =
        e.codCidade > 0
            ? db.scalar(u"SELECT DESCRICAO FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s,
                        {empresaAtual, e.codCidade})
            : QVariant();
    // A code without a registered name is reset to 0 and the city stays empty. Street, district
    // and state are still returned, so a missing city does not discard the rest of the address.
    if (nome.isNull())
        e.codCidade = 0;
    e.cidade = nome.toString().trimmed();
    return e;
}

bool PreencheEnderecoPorCEP(db::Database &db, int empresaAtual, CadastroEmpresa &e)
{
    // When nothing is found, the record is left as it was. When something is, the four address
    // fields are overwritten, even by empty values, while number and complement are not touched
    // here.
    const std::optional<EnderecoCEP> a = EnderecoDoCEP(db, empresaAtual, e.cep);
    if (!a)
        return false;
    e.endereco = a->endereco;
    e.bairro = a->bairro;
    e.uf = a->uf;
    e.cidade = a->cidade;
    return true;
}

bool SaidaCEPEmpresa(db::Database &db, int empresaAtual, bool inserindo, const QString &cepGravado,
                     CadastroEmpresa &e)
{
    // Both sides are compared without the mask, so "01310-100" equals a stored "01310100". An
    // unchanged CEP thus keeps an address that was corrected by hand. A company being added has no
    // stored address to protect, so its lookup runs each time.
    if (!inserindo && CEPSemMascara(e.cep) == CEPSemMascara(cepGravado))
        return false;
    if (!PreencheEnderecoPorCEP(db, empresaAtual, e))
        return false;
    // The number belonged to the old address.
    if (!inserindo)
        e.numero.clear();
    return true;
}

} // namespace tarvo::admin
