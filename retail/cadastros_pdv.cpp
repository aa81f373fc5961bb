/*
 * Validates, stores, reads and searches three registrations: card acquirers with their branches,
 * withdrawal rules per branch, and register operators per branch. The save functions share one
 * pattern: validation returns the first refusal, and nothing is written until it passes. Acquirers
 * and operators span two tables, so their writes run in a transaction that may be repeated, while
 * a withdrawal rule is a single statement. Operators are edited in memory first: new, removed and
 * password changes are only marks on the FilialPdvEdicao until SalvaFilialPdv turns them into
 * rows.
 */
#include "retail/cadastros_pdv.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

// These are column names as well as the keys of UsuarioPdv::senhas. gravaUsuario puts them into
// its SQL text and looks the passwords up by them, so a key that is not listed here is not stored.
const char *const senhasUsuarioPdv[15] = {
    "SENHA",
    "SENHA_DESBLOQ_VRUNIT",
    "SENHA_CANC_CUPOM",
    "SENHA_CANC_ITEM",
    "SENHA_DESC_INCOND",
    "SENHA_DESB_ITEM_NAO_CAD",
    "SENHA_ALT_FUNDO_CAIXA",
    "SENHA_DESBLOQ_REGRA_CREDITO",
    "SENHA_REABERTURA_CAIXA",
    "SENHA_CANC_CUPOM_SAT",
    "SENHA_IMP_REDUCAO_Z",
    "SENHA_CANC_CUPOM_NFCE",
    "SENHA_CONTINGENCIA_NFCE",
    "SENHA_CANCELAMENTO_TEF",
    "SENHA_TRANSACOES_ADM_TEF",
};

namespace {

// Blank text is stored as a typed null and other text trimmed, so a column does not hold a mix of
// nulls and blanks.
QVariant textoOuNulo(const QString &t)
{
    return t.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t.trimmed());
}

// Zero stands for "not chosen". Reading the null back with toInt gives 0 again, so loading and
// saving leaves the column unchanged.
QVariant inteiroOuNulo(int v)
{
    return v == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v);
}

// A text longer than its column is refused with the column named, never cut.
std::optional<RecusaCadastroPdv> confereLargura(const char *coluna, const QString &valor,
                                                int largura, const QString &pagina = QString())
{
    // Measured after trimming, as the text is stored trimmed. A length equal to the width passes:
    // 15 characters fit NOME, 16 are refused.
    if (valor.trimmed().size() <= largura)
        return std::nullopt;
    return RecusaCadastroPdv{
        u"O campo %1 excede %2 caracteres."_s.arg(QString::fromLatin1(coluna)).arg(largura),
        pagina};
}

// A search by a code column: equal, or containing the digits with `semelhanca`.
void filtroCodigo(QString &sql, QVariantList &params, const QString &coluna, const QString &texto,
                  bool semelhanca)
{
    const QString t = texto.trimmed();
    // A blank search adds no condition, so the whole company is listed.
    if (t.isEmpty())
        return;
    // The number is cast to text so that LIKE can look inside it: "1" finds branches 1, 10 and 21,
    // while the exact search finds only 1.
    if (semelhanca) {
        sql += u" AND CAST(%1 AS VARCHAR(12))"_s.arg(coluna) + db::likeOperator();
        params << db::likeContains(t);
    } else {
        sql += u" AND %1 = ?"_s.arg(coluna);
        // Text that is not a number converts to 0 here, so the exact search then looks for code 0.
        params << t.toInt();
    }
}

QString descricaoFilial(db::Database &db, int empresa, int filial)
{
    return db.scalar(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                     {empresa, filial})
        .toString();
}

// ---- acquirers ----

std::optional<RecusaCadastroPdv> validaCredenciadora(const CredenciadoraEdicao &c)
{
    // The second text of each refusal names the page holding the field. The tests go page by page,
    // so the first page with a problem is reported first.
    if (c.descricao.trimmed().isEmpty())
        return RecusaCadastroPdv{u"Informe a descrição!"_s, u"Detalhes"_s};
    if (c.filiais.isEmpty())
        return RecusaCadastroPdv{u"Informe ao menos uma filial!"_s, u"Detalhes"_s};
    if (auto r = confereLargura("DESCRICAO", c.descricao, 50, u"Detalhes"_s))
        return r;
    if (auto r = confereLargura("COD_INT_STARIT", c.codIntStarit, 20, u"Integrações"_s))
        return r;
    if (auto r = confereLargura("COD_FINALIZADORA_STARIT", c.codFinalizadoraStarit, 20,
                                u"Integrações"_s))
        return r;
    return confereLargura("COD_INT_PAYGO", c.codIntPaygo, 3, u"Integrações"_s);
}

void gravaCredenciadora(db::Database &db, CredenciadoraEdicao &c, bool nova,
                        const QString &usuario)
{
    // Both statements below take this list in this order, followed by company and code. That is
    // why the INSERT names COD_EMP and COD_CRED last, and why the user and time land in the _CAD
    // columns there and in the _ALT columns of the UPDATE.
    const QVariantList valores{c.descricao.trimmed(),
                               c.ativo == u"N"_s ? u"N"_s : u"S"_s,
                               textoOuNulo(c.codIntStarit),
                               textoOuNulo(c.codFinalizadoraStarit),
                               textoOuNulo(c.codIntPaygo),
                               inteiroOuNulo(c.codBandeiraPaygo),
                               usuario,
                               db.serverDateTime()};
    if (nova) {
        // Written into the caller's object, because the branch rows below and the result of the
        // save need the code.
        c.codigo = app::ProximoCodigo(db, u"COD_CRED"_s, u"PV_CREDENCIADORAS_CARTAO"_s);
        db.exec(u"INSERT INTO PV_CREDENCIADORAS_CARTAO (DESCRICAO, ATIVO, COD_INT_STARIT, "
                "COD_FINALIZADORA_STARIT, COD_INT_PAYGO, COD_BANDEIRA_PAYGO, USUARIO_CAD, "
                "DATAHORA_CAD, COD_EMP, COD_CRED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                valores + QVariantList{c.empresa, c.codigo});
    } else {
        db.exec(u"UPDATE PV_CREDENCIADORAS_CARTAO SET DESCRICAO = ?, ATIVO = ?, COD_INT_STARIT = "
                "?, COD_FINALIZADORA_STARIT = ?, COD_INT_PAYGO = ?, COD_BANDEIRA_PAYGO = ?, "
                "USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE COD_EMP = ? AND COD_CRED = ?"_s,
                valores + QVariantList{c.empresa, c.codigo});
    }
    // The branches are replaced as a whole, so one taken off the list disappears without being
    // compared. The delete and the inserts must share the caller's transaction, or a failure
    // between them would leave the acquirer without branches.
    db.exec(u"DELETE FROM PV_CREDENCIADORAS_CARTAO_FILIAL WHERE COD_EMP = ? AND COD_CRED = ?"_s,
            {c.empresa, c.codigo});
    for (int filial : c.filiais)
        db.exec(u"INSERT INTO PV_CREDENCIADORAS_CARTAO_FILIAL (COD_EMP, COD_CRED, COD_DIV) "
                "VALUES (?, ?, ?)"_s,
                {c.empresa, c.codigo, filial});
}

// ---- operators ----

void gravaUsuario(db::Database &db, const FilialPdvEdicao &f, const UsuarioPdv &u,
                  const QString &usuario, const QDateTime &agora)
{
    // The removal mark wins over edits made to the same operator: the row is deleted and its other
    // fields are ignored.
    if (u.removido) {
        db.exec(u"DELETE FROM PV_FILIAL_PDV_USUARIOS WHERE COD_EMP = ? AND COD_DIV = ? AND "
                  "COD_USUARIO = ?"_s,
                {f.empresa, f.filial, u.codigo});
        return;
    }
    // nomes and valores run in parallel, and whatever is added to one must be added to the other
    // at the same place. They start with nine entries; passwords and then the user and time
    // follow.
    QStringList nomes{u"NOME"_s,          u"TIPO"_s,
                      u"ATIVO"_s,         u"COD_INT_SAP"_s,
                      u"TEXTO_USUARIO"_s, u"DIRETORIO_IMAGEM"_s,
                      u"REABERTURA_CAIXA"_s, u"PERC_LIMITE_ALT_VRUNIT"_s,
                      u"PERC_LIMITE_DESC_INCOND"_s};
    // Flags are reduced to their two values here: a type other than G is stored as C, an ATIVO
    // other than N as S, and a REABERTURA_CAIXA other than S as N.
    QVariantList valores{u.nome.trimmed(),
                         u.tipo == u"G"_s ? u"G"_s : u"C"_s,
                         u.ativo == u"N"_s ? u"N"_s : u"S"_s,
                         textoOuNulo(u.codIntSap),
                         textoOuNulo(u.textoUsuario),
                         textoOuNulo(u.diretorioImagem),
                         u.reaberturaCaixa == u"S"_s ? u"S"_s : u"N"_s,
                         u.percLimiteAltVrUnit,
                         u.percLimiteDescIncond};
    for (const char *coluna : senhasUsuarioPdv) {
        const QString nome = QString::fromLatin1(coluna);
        // The map holds three cases: a missing key leaves the stored password alone, a blank one
        // sets the column to null, and a filled one replaces it.
        if (!u.senhas.contains(nome))
            continue;
        // The hash is taken from the trimmed, upper-case text, so a comparison with the stored
        // value has to prepare the typed text the same way.
        const QString digitada = u.senhas.value(nome).trimmed().toUpper();
        nomes << nome;
        valores << (digitada.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                       : QVariant(hashPassword(digitada)));
    }
    nomes << (u.novo ? u"USUARIO_CAD"_s : u"USUARIO_ALT"_s)
          << (u.novo ? u"DATAHORA_CAD"_s : u"DATAHORA_ALT"_s);
    valores << usuario << agora;
    if (u.novo) {
        // Three more marks than names, for company, branch and operator code. With one password
        // there are 9 + 1 + 2 = 12 names and 15 marks.
        QStringList marcas(nomes.size() + 3, u"?"_s);
        db.exec(u"INSERT INTO PV_FILIAL_PDV_USUARIOS (COD_EMP, COD_DIV, COD_USUARIO, %1) VALUES "
                "(%2)"_s.arg(nomes.join(u", "_s), marcas.join(u", "_s)),
                QVariantList{f.empresa, f.filial, u.codigo} + valores);
        return;
    }
    QStringList atribuicoes;
    for (const QString &n : nomes)
        atribuicoes << n + u" = ?"_s;
    // The key values come last here, to match the WHERE clause, whereas the INSERT takes them
    // first.
    db.exec(u"UPDATE PV_FILIAL_PDV_USUARIOS SET %1 WHERE COD_EMP = ? AND COD_DIV = ? AND "
            "COD_USUARIO = ?"_s.arg(atribuicoes.join(u", "_s)),
            valores + QVariantList{f.empresa, f.filial, u.codigo});
}

std::optional<RecusaCadastroPdv> confereLargurasUsuario(const UsuarioPdv &u)
{
    if (auto r = confereLargura("NOME", u.nome, 15, u"Dados Gerais"_s))
        return r;
    if (auto r = confereLargura("COD_INT_SAP", u.codIntSap, 6, u"Dados Gerais"_s))
        return r;
    if (auto r = confereLargura("TEXTO_USUARIO", u.textoUsuario, 50, u"Dados Gerais"_s))
        return r;
    if (auto r = confereLargura("DIRETORIO_IMAGEM", u.diretorioImagem, 100, u"Dados Gerais"_s))
        return r;
    // The limit applies to the password as typed, not to its hash. The message carries the map
    // key, which is the column name.
    for (auto it = u.senhas.cbegin(); it != u.senhas.cend(); ++it)
        if (it.value().trimmed().size() > 16)
            return RecusaCadastroPdv{u"O campo %1 excede 16 caracteres."_s.arg(it.key()),
                                     u"Segurança"_s};
    return std::nullopt;
}

std::optional<RecusaCadastroPdv> validaFilialPdv(db::Database &db, const FilialPdvEdicao &f)
{
    if (f.filial == 0)
        return RecusaCadastroPdv{u"Informe a filial!"_s, {}};
    // Asked only for a new registration, since an existing one would find its own row.
    if (f.novo && !db.scalar(u"SELECT 1 FROM PV_FILIAL_PDV WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                             {f.empresa, f.filial})
                       .isNull())
        return RecusaCadastroPdv{u"Já existe um cadastro de usuários para a filial informada!"_s,
                                 {}};
    // Operators marked as removed do not count: a branch whose whole list is marked is refused as
    // if it were empty.
    const bool algum = std::any_of(f.usuarios.cbegin(), f.usuarios.cend(),
                                   [](const UsuarioPdv &u) { return !u.removido; });
    if (!algum)
        return RecusaCadastroPdv{u"Informe ao menos um usuário para salvar o cadastro!"_s,
                                 u"Dados Gerais"_s};
    // Removed operators are skipped because they will only be deleted; an incomplete one must not
    // block the save.
    for (const UsuarioPdv &u : f.usuarios) {
        if (u.removido)
            continue;
        if (auto r = ValidaUsuarioPdv(u))
            return r;
        if (auto r = confereLargurasUsuario(u))
            return r;
    }
    return std::nullopt;
}

} // namespace

// ---- acquirers ----

QString PostaFilialCredenciadora(QList<int> &filiais, int filial)
{
    // Earlier entries are taken out and the branch goes to the end: posting 5 to 3, 5, 7 gives 3,
    // 7, 5 and the notice. The list thus holds a posted branch once, and the save inserts one row
    // for it.
    const bool repetida = filiais.removeAll(filial) > 0;
    filiais.append(filial);
    return repetida ? u"Filial informada em duplicidade e será removida!"_s : QString();
}

ResultadoSalvaCredenciadora SalvaCredenciadora(db::Database &db, CredenciadoraEdicao &c,
                                               const QString &usuario)
{
    ResultadoSalvaCredenciadora resultado;
    resultado.recusa = validaCredenciadora(c);
    if (resultado.recusa)
        return resultado;
    // Decided before the first attempt, because gravaCredenciadora fills in c.codigo. Asked again
    // on a repetition, the test could take a new acquirer for an existing one and update a row
    // that was rolled back.
    const bool nova = c.codigo == 0;
    const CredenciadoraEdicao original = c;
    db::runWithRetries(db, [&] {
        // Each attempt starts from the values as entered, which drops the code an earlier failed
        // attempt had drawn.
        c = original;
        db::Transaction tx(db);
        gravaCredenciadora(db, c, nova, usuario);
        tx.commit();
    });
    resultado.codigo = c.codigo;
    return resultado;
}

QString ExcluiCredenciadora(db::Database &db, int empresa, int codigo)
{
    // An acquirer used by a payment form is kept. The refusal text is the return value, and an
    // empty string means it was deleted.
    if (!db.scalar(u"SELECT 1 FROM PV_FPG WHERE COD_EMP = ? AND COD_CRED = ?"_s, {empresa, codigo})
             .isNull())
        return u"Não é possível realizar a exclusão! Credenciadora está vinculada a uma ou mais "
               "formas de pagamento!"_s;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Branch rows go before the acquirer they belong to, so at no point does one refer to a
        // missing acquirer.
        db.exec(u"DELETE FROM PV_CREDENCIADORAS_CARTAO_FILIAL WHERE COD_EMP = ? AND "
                "COD_CRED = ?"_s,
                {empresa, codigo});
        db.exec(u"DELETE FROM PV_CREDENCIADORAS_CARTAO WHERE COD_EMP = ? AND COD_CRED = ?"_s,
                {empresa, codigo});
        tx.commit();
    });
    return {};
}

db::RowSet PesquisaCredenciadoras(db::Database &db, int empresa, const QString &texto,
                                  bool semelhanca)
{
    QString sql = u"SELECT COD_EMP, COD_CRED, DESCRICAO, ATIVO, COD_INT_STARIT, "
                  "COD_FINALIZADORA_STARIT, COD_INT_PAYGO, COD_BANDEIRA_PAYGO, USUARIO_CAD, "
                  "DATAHORA_CAD, USUARIO_ALT, DATAHORA_ALT FROM PV_CREDENCIADORAS_CARTAO WHERE "
                  "COD_EMP = ?"_s;
    QVariantList params{empresa};
    const QString t = texto.trimmed();
    // Both sides are put in upper case, so the search ignores case. Without semelhanca the whole
    // description has to match; a blank text lists every acquirer of the company.
    if (!t.isEmpty() && semelhanca) {
        sql += u" AND UPPER(DESCRICAO)"_s + db::likeOperator();
        params << db::likeContains(t.toUpper());
    } else if (!t.isEmpty()) {
        sql += u" AND UPPER(DESCRICAO) = ?"_s;
        params << t.toUpper();
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY DESCRICAO"_s, params);
    return db::RowSet::fromQuery(q);
}

std::optional<CredenciadoraEdicao> LeCredenciadora(db::Database &db, int empresa, int codigo)
{
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, ATIVO, COD_INT_STARIT, COD_FINALIZADORA_STARIT, "
                          "COD_INT_PAYGO, COD_BANDEIRA_PAYGO FROM PV_CREDENCIADORAS_CARTAO WHERE "
                          "COD_EMP = ? AND COD_CRED = ?"_s,
                          {empresa, codigo});
    // No row gives nullopt, which lets the caller tell a missing acquirer from one with empty
    // fields.
    if (!q.next())
        return std::nullopt;
    CredenciadoraEdicao c;
    c.empresa = empresa;
    c.codigo = codigo;
    // Null columns arrive as empty text or 0, the same values the save turns back into null.
    c.descricao = q.value(0).toString();
    c.ativo = q.value(1).toString();
    c.codIntStarit = q.value(2).toString();
    c.codFinalizadoraStarit = q.value(3).toString();
    c.codIntPaygo = q.value(4).toString();
    c.codBandeiraPaygo = q.value(5).toInt();
    // Branches come back by code, so the order in which they were posted is not kept.
    QSqlQuery f = db.exec(u"SELECT COD_DIV FROM PV_CREDENCIADORAS_CARTAO_FILIAL WHERE COD_EMP = ? "
                          "AND COD_CRED = ? ORDER BY COD_DIV"_s,
                          {empresa, codigo});
    while (f.next())
        c.filiais << f.value(0).toInt();
    return c;
}

// ---- withdrawal rules ----

std::optional<QString> ValidaControleSangria(db::Database &db, const ControleSangriaEdicao &r)
{
    if (r.filial == 0)
        return u"Informe a filial!"_s;
    // The branch is the key of a rule, so a second new rule for it is refused; an edited rule
    // skips the query.
    if (r.novo && !db.scalar(u"SELECT 1 FROM PV_CONTROLE_SANGRIA WHERE COD_EMP = ? AND "
                             "COD_DIV = ?"_s,
                             {r.empresa, r.filial})
                       .isNull())
        return u"Já existe um controle de sangria cadastrado para essa filial!"_s;
    // Written as a negated "greater than" so that NaN is refused along with zero and negative
    // values.
    if (!(r.valorInicio > 0))
        return u"Informe o valor R$ para início do alerta!"_s;
    // A value or a time is enough on its own: blocking value 0 with a time of 30 passes, and both
    // at 0 is refused.
    if (!(r.valorBloqueio > 0) && r.tempoBloqueio <= 0)
        return u"Deve ser informado no mínimo um critério para bloqueio da venda!"_s;
    // Compared only when a blocking value is given, since 0 means that criterion is unused. A
    // start of 500 with a block at 300 is refused; with a block at 0 and a time set it passes.
    if (r.valorBloqueio > 0 && r.valorBloqueio < r.valorInicio)
        return u"O valor do bloqueio deve ser maior que o valor de início!"_s;
    // NUMERIC(9,2): seven integer digits.
    if (r.valorInicio >= 1e7 || r.valorBloqueio >= 1e7)
        return u"O campo %1 excede 9 dígitos."_s.arg(r.valorInicio >= 1e7 ? u"VALOR_INICIO"_s
                                                                           : u"VALOR_BLOQUEIO"_s);
    return std::nullopt;
}

std::optional<QString> SalvaControleSangria(db::Database &db, const ControleSangriaEdicao &r,
                                            const QString &usuario)
{
    if (auto recusa = ValidaControleSangria(db, r))
        return recusa;
    // One list serves both statements, since each names its columns in this order with company and
    // branch last. A negative time is stored as 0.
    const QVariantList valores{r.valorInicio, r.valorBloqueio, std::max(r.tempoBloqueio, 0),
                               r.ativo == u"N"_s ? u"N"_s : u"S"_s, usuario,
                               db.serverDateTime(), r.empresa, r.filial};
    if (r.novo)
        db.exec(u"INSERT INTO PV_CONTROLE_SANGRIA (VALOR_INICIO, VALOR_BLOQUEIO, TEMPO_BLOQUEIO, "
                "ATIVO, USUARIO_CAD, DATAHORA_CAD, COD_EMP, COD_DIV) VALUES (?, ?, ?, ?, ?, ?, ?, "
                "?)"_s,
                valores);
    else
        db.exec(u"UPDATE PV_CONTROLE_SANGRIA SET VALOR_INICIO = ?, VALOR_BLOQUEIO = ?, "
                "TEMPO_BLOQUEIO = ?, ATIVO = ?, USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE COD_EMP = "
                "? AND COD_DIV = ?"_s,
                valores);
    return std::nullopt;
}

void ExcluiControleSangria(db::Database &db, int empresa, int filial)
{
    db.exec(u"DELETE FROM PV_CONTROLE_SANGRIA WHERE COD_EMP = ? AND COD_DIV = ?"_s,
            {empresa, filial});
}

db::RowSet PesquisaControlesSangria(db::Database &db, int empresa, const QString &texto,
                                    bool semelhanca)
{
    // The left join keeps a rule in the list when TDIVISAO has no row for its branch; the name is
    // then null.
    QString sql = u"SELECT S.COD_EMP, S.COD_DIV, D.RAZAO_SOCIAL, S.VALOR_INICIO, "
                  "S.VALOR_BLOQUEIO, S.TEMPO_BLOQUEIO, S.ATIVO, S.USUARIO_CAD, S.DATAHORA_CAD, "
                  "S.USUARIO_ALT, S.DATAHORA_ALT FROM PV_CONTROLE_SANGRIA S LEFT JOIN TDIVISAO D "
                  "ON D.COD_EMP = S.COD_EMP AND D.COD_DIV = S.COD_DIV WHERE S.COD_EMP = ?"_s;
    QVariantList params{empresa};
    filtroCodigo(sql, params, u"S.COD_DIV"_s, texto, semelhanca);
    QSqlQuery q = db.exec(sql + u" ORDER BY S.COD_DIV"_s, params);
    return db::RowSet::fromQuery(q);
}

// ---- operators ----

UsuarioPdv NovoUsuarioPdv(const FilialPdvEdicao &f)
{
    UsuarioPdv u;
    // Takes the highest code in the list plus one, so 1, 2 and 5 give 6 and gaps are not filled.
    // Operators marked as removed still count, which keeps their codes from being reused before
    // the save deletes them. The new operator is returned, not added to the list.
    for (const UsuarioPdv &outro : f.usuarios)
        u.codigo = std::max(u.codigo, outro.codigo);
    u.codigo += 1;
    return u;
}

std::optional<RecusaCadastroPdv> ValidaUsuarioPdv(const UsuarioPdv &u)
{
    if (u.nome.trimmed().isEmpty())
        return RecusaCadastroPdv{u"Informe o nome!"_s, u"Dados Gerais"_s};
    const QString acesso = u.senhas.value(u"SENHA"_s).trimmed();
    // A blank access password passes only when one is stored and the map has no SENHA entry. A
    // blank entry means "clear it", and that is refused even for a stored operator.
    if (acesso.isEmpty() && !(u.temSenhaAcesso && !u.senhas.contains(u"SENHA"_s)))
        return RecusaCadastroPdv{u"Informe a senha!"_s, u"Dados Gerais"_s};
    // A password kept from the stored row counts as given.
    const auto informada = [&](const QString &coluna) {
        return !u.senhas.value(coluna).trimmed().isEmpty();
    };
    if (informada(u"SENHA_DESBLOQ_VRUNIT"_s) && !(u.percLimiteAltVrUnit > 0))
        return RecusaCadastroPdv{
            u"O percentual para alteração de valor unitário deve ser maior que zero!"_s,
            u"Segurança"_s};
    if (informada(u"SENHA_DESC_INCOND"_s) && !(u.percLimiteDescIncond > 0))
        return RecusaCadastroPdv{
            u"O percentual limite de desconto incondicional deve ser maior que zero!"_s,
            u"Segurança"_s};
    if (informada(u"SENHA_DESC_INCOND"_s) && u.percLimiteDescIncond > 100)
        return RecusaCadastroPdv{
            u"O percentual limite de desconto incondicional não pode ser maior que 100!"_s,
            u"Segurança"_s};
    return std::nullopt;
}

RemocaoUsuarioPdv RemoveUsuarioPdv(db::Database &db, FilialPdvEdicao &f, int indice)
{
    // The index must be within the list. This reference points into it and is no longer valid
    // after removeAt, which is why that branch returns at once.
    UsuarioPdv &u = f.usuarios[indice];
    // Nothing is stored yet for a new branch or a new operator, so the entry can simply leave the
    // list.
    if (f.novo || u.novo) {
        f.usuarios.removeAt(indice);
        return RemocaoUsuarioPdv::Removido;
    }
    // An operator with coupons stays, so that those rows keep pointing to an existing operator.
    if (UsuarioPdvComVendas(db, f.empresa, f.filial, u.codigo))
        return RemocaoUsuarioPdv::TemVendas;
    // Only marked: the row is deleted by SalvaFilialPdv, so leaving the edit without saving keeps
    // the operator.
    u.removido = true;
    return RemocaoUsuarioPdv::Removido;
}

void AtribuiSenhasUsuarioPdv(UsuarioPdv &u, const QString &senha)
{
    // Every password gets an entry, so the next save writes all of them. With a blank text they
    // are all entries to clear, and ValidaUsuarioPdv then refuses the operator for lack of an
    // access password.
    for (const char *coluna : senhasUsuarioPdv)
        u.senhas[QString::fromLatin1(coluna)] = senha.trimmed();
}

bool UsuarioPdvComVendas(db::Database &db, int empresa, int filial, int codigo)
{
    return !db.scalar(u"SELECT 1 FROM PV_PEDIDO_AUX_CUPOM WHERE COD_EMP = ? AND COD_DIV = ? AND "
                      "COD_USUARIO = ?"_s,
                      {empresa, filial, codigo})
                .isNull();
}

ResultadoSalvaFilialPdv SalvaFilialPdv(db::Database &db, FilialPdvEdicao &f,
                                       const QString &usuario, bool confirmaInativos)
{
    ResultadoSalvaFilialPdv resultado;
    resultado.recusa = validaFilialPdv(db, f);
    if (resultado.recusa)
        return resultado;
    // Uses the same reading as gravaUsuario, where anything but N is active.
    const bool algumAtivo = std::any_of(f.usuarios.cbegin(), f.usuarios.cend(), [](const auto &u) {
        return !u.removido && u.ativo != u"N"_s;
    });
    if (!algumAtivo && !confirmaInativos) {
        resultado.todosInativos = true;
        return resultado;
    }
    // The block only reads f, so a repeated attempt starts from the same state. Its marks are
    // changed further down, after the commit.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Read once per attempt, so the branch and its operators carry the same time.
        const QDateTime agora = db.serverDateTime();
        // The name is stored only when the branch is new; a later save leaves FILIAL_DESC as it
        // was.
        const QString nome = descricaoFilial(db, f.empresa, f.filial);
        if (f.novo)
            db.exec(u"INSERT INTO PV_FILIAL_PDV (COD_EMP, COD_DIV, FILIAL_DESC, USUARIO_CAD, "
                    "DATAHORA_CAD) VALUES (?, ?, ?, ?, ?)"_s,
                    {f.empresa, f.filial, nome, usuario, agora});
        else
            db.exec(u"UPDATE PV_FILIAL_PDV SET USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE COD_EMP = ? "
                    "AND COD_DIV = ?"_s,
                    {usuario, agora, f.empresa, f.filial});
        // An operator both new and removed has no row to delete, so it is passed over.
        for (const UsuarioPdv &u : f.usuarios)
            if (!(u.novo && u.removido))
                gravaUsuario(db, f, u, usuario, agora);
        tx.commit();
    });
    // From here the object is brought in line with the stored rows, so that it can be edited and
    // saved again: a second save updates rather than inserts.
    f.novo = false;
    f.usuarios.removeIf([](const UsuarioPdv &u) { return u.removido; });
    for (UsuarioPdv &u : f.usuarios) {
        u.novo = false;
        // Holds for every operator left, as validation let none through without an access
        // password.
        u.temSenhaAcesso = true;
        // Emptied so that the next save leaves the stored passwords alone unless new ones are
        // typed.
        u.senhas.clear();
    }
    return resultado;
}

QString ExcluiFilialPdv(db::Database &db, int empresa, int filial)
{
    // Coupon rows with operator 0 or null do not block the deletion; one row with a real operator
    // code does.
    if (!db.scalar(u"SELECT 1 FROM PV_PEDIDO_AUX_CUPOM WHERE COD_EMP = ? AND COD_DIV = ? AND "
                   "COD_USUARIO > 0"_s,
                   {empresa, filial})
             .isNull())
        return u"Filial possui usuário(s) relacionado(s) a algum pedido do PDV! Não será possível "
               "sua exclusão!"_s;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Operators first, then the branch they belong to, both in one transaction so that neither
        // is left without the other.
        db.exec(u"DELETE FROM PV_FILIAL_PDV_USUARIOS WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {empresa, filial});
        db.exec(u"DELETE FROM PV_FILIAL_PDV WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {empresa, filial});
        tx.commit();
    });
    return {};
}

QList<UsuarioPdv> UsuariosFilialPdv(db::Database &db, int empresa, int filial)
{
    QList<UsuarioPdv> usuarios;
    // No password is read, only whether SENHA is filled. The map therefore starts empty, which
    // gravaUsuario takes as "unchanged" and ValidaUsuarioPdv accepts thanks to temSenhaAcesso.
    QSqlQuery q = db.exec(u"SELECT COD_USUARIO, NOME, TIPO, ATIVO, COD_INT_SAP, TEXTO_USUARIO, "
                          "DIRETORIO_IMAGEM, REABERTURA_CAIXA, PERC_LIMITE_ALT_VRUNIT, "
                          "PERC_LIMITE_DESC_INCOND, CASE WHEN SENHA IS NULL THEN 0 ELSE 1 END "
                          "FROM PV_FILIAL_PDV_USUARIOS WHERE COD_EMP = ? AND COD_DIV = ? ORDER BY "
                          "COD_USUARIO"_s,
                          {empresa, filial});
    while (q.next()) {
        UsuarioPdv u;
        u.codigo = q.value(0).toInt();
        u.nome = q.value(1).toString();
        u.tipo = q.value(2).toString();
        u.ativo = q.value(3).toString();
        u.codIntSap = q.value(4).toString();
        u.textoUsuario = q.value(5).toString();
        u.diretorioImagem = q.value(6).toString();
        u.reaberturaCaixa = q.value(7).toString();
        u.percLimiteAltVrUnit = q.value(8).toDouble();
        u.percLimiteDescIncond = q.value(9).toDouble();
        u.temSenhaAcesso = q.value(10).toInt() == 1;
        // Sends the operator to the UPDATE on saving, and makes RemoveUsuarioPdv check for coupons
        // instead of dropping the entry.
        u.novo = false;
        usuarios << u;
    }
    return usuarios;
}

db::RowSet PesquisaFiliaisPdv(db::Database &db, int empresa, const QString &texto,
                              bool semelhanca)
{
    // The name stored with the registration comes first; if it is null or empty, the current one
    // from TDIVISAO is shown.
    QString sql = u"SELECT P.COD_EMP, P.COD_DIV, COALESCE(NULLIF(P.FILIAL_DESC, ''), "
                  "D.RAZAO_SOCIAL) AS FILIAL_DESC, P.USUARIO_CAD, P.DATAHORA_CAD, P.USUARIO_ALT, "
                  "P.DATAHORA_ALT FROM PV_FILIAL_PDV P LEFT JOIN TDIVISAO D ON D.COD_EMP = "
                  "P.COD_EMP AND D.COD_DIV = P.COD_DIV WHERE P.COD_EMP = ?"_s;
    QVariantList params{empresa};
    filtroCodigo(sql, params, u"P.COD_DIV"_s, texto, semelhanca);
    QSqlQuery q = db.exec(sql + u" ORDER BY P.COD_DIV"_s, params);
    return db::RowSet::fromQuery(q);
}

QList<CodigoTef> CodigosTef(db::Database &db, ListaCodigosTef lista)
{
    QString sql;
    // Each query must return the code first and the description second, because the loop below
    // reads by position and ORDER BY 1 sorts by the code.
    switch (lista) {
    case ListaCodigosTef::CredenciadoraStarit:
        sql = u"SELECT COD_ZPOSCS_CREDENC, DESCRICAO FROM VD_ZPOSCS_CREDENCIADORAS ORDER BY 1"_s;
        break;
    case ListaCodigosTef::FinalizadoraStarit:
        sql = u"SELECT COD_FINA, DESCRICAO FROM VD_ZPOSCS_FINALIZADORAS ORDER BY 1"_s;
        break;
    case ListaCodigosTef::CredenciadoraPaygo:
        sql = u"SELECT COD_PAYGO_CREDENC, DESCRICAO FROM VD_PAYGO_CREDENCIADORAS ORDER BY 1"_s;
        break;
    case ListaCodigosTef::BandeiraPaygo:
        sql = u"SELECT CODIGO, DESCRICAO FROM VD_PAYGO_BANDEIRAS ORDER BY 1"_s;
        break;
    }
    QSqlQuery q = db.exec(sql);
    QList<CodigoTef> codigos;
    while (q.next())
        codigos.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return codigos;
}

QString ErroCodigosTef(ListaCodigosTef lista)
{
    // Gives only the message for a failed lookup; CodigosTef does not call it, so the caller has
    // to pass the same list to both.
    switch (lista) {
    case ListaCodigosTef::CredenciadoraStarit:
        return u"ERRO ao pesquisar Cadastro de Códigos de Integração de Credenciadoras de Cartão - "
               "StarIt!"_s;
    case ListaCodigosTef::FinalizadoraStarit:
        return u"ERRO ao pesquisar Cadastro de Finalizadoras de Cartão!"_s;
    case ListaCodigosTef::CredenciadoraPaygo:
        return u"ERRO ao pesquisar Cadastro de Códigos de Integração de Credenciadoras de Cartão - "
               "Pay&Go!"_s;
    case ListaCodigosTef::BandeiraPaygo:
        return u"ERRO ao pesquisar Cadastro de Códigos de Integração de Bandeiras de Cartão - "
               "Pay&Go!"_s;
    }
    return {};
}

} // namespace tarvo::retail
