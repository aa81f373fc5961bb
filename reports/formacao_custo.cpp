/*
 * Keeps the cost appropriations and the cost formations that tie result accounts to them, and
 * answers two searches for the screens around them. A save checks the user's right first, then
 * works inside a retried transaction: lock or counter, checks, old values, writes, audit records,
 * commit. Refusals come back as texts from the check functions, where empty means allowed, and the
 * saves turn them into exceptions. The formation save and the appropriation delete share one lock
 * per company, which keeps an appropriation from vanishing while a formation is being linked to
 * it.
 */
#include "reports/formacao_custo.h"

#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Shared by the row check and the save check, so both refuse with the same words.
const QString kJaVinculada = u"Conta de resultado já vinculada a uma formação de custo."_s;

// An audit image: each field as "NAME: value|".
QString imagem(const QList<std::pair<QString, QVariant>> &campos)
{
    // A field DESCRICAO holding "FRETE" becomes "DESCRICAO: FRETE|"; a null value leaves nothing
    // between the colon and the bar.
    QString out;
    for (const auto &[nome, valor] : campos)
        out += nome + u": "_s + valor.toString() + u'|';
    return out;
}

// Another formation of the company holding the account (any formation while `codCusto` is
// none).
bool contaEmOutraFormacao(db::Database &db, int empresa, std::optional<int> codCusto, int conta)
{
    // A new formation has no code to leave out, so -1 takes its place in the comparison.
    return !db.scalar(u"SELECT COD_CUSTO FROM CT_CUSTO_CONTARESULTADO WHERE COD_EMP = ? AND"
                      " COD_CONTARESULT = ? AND COD_CUSTO <> ? LIMIT 1"_s,
                      {empresa, conta, codCusto.value_or(-1)})
                .isNull();
}

// Writes one audit record with the images before and after. The saves call it before their commit,
// so its exception leaves the transaction uncommitted.
void gravaAuditoria(db::Database &db, const QString &rotina, const QString &tabela,
                    const QString &usuario, const QDateTime &agora, const QString &antes,
                    const QString &depois)
{
    try {
        app::GravaLogTabelaObrigatorio(db, rotina, tabela, usuario, u"SALVAR"_s, agora, antes,
                                       depois);
    } catch (const Error &e) {
        throw Error(u"Erro ao salvar log de alterações! Msg.Original: "_s + e.message());
    }
}

} // namespace

QString DescricaoApropriacaoSistema(int codigo)
{
    // Code 1 reads entry 0 and code 5 entry 4. The range check uses the constant and not the
    // array's size, so the two have to grow together.
    static const char16_t *const nomes[] = {u"MÃO DE OBRA DIRETA", u"MÃO DE OBRA INDIRETA",
                                            u"DESPESAS OPERACIONAIS", u"DESPESAS ADMINISTRATIVAS",
                                            u"DESPESAS COMERCIAIS"};
    return codigo >= 1 && codigo <= kUltimaApropriacaoSistema
               ? QString::fromUtf16(nomes[codigo - 1])
               : QString();
}

void SemeiaApropriacoesCusto(db::Database &db, int empresa)
{
    db::Transaction tx(db);
    // Only absent codes are inserted, so the function can run again on a company already seeded
    // without touching its stored descriptions.
    for (int c = 1; c <= kUltimaApropriacaoSistema; ++c)
        if (db.scalar(u"SELECT COD_APROP_CUSTO FROM CT_APROPRIACAO_CUSTO WHERE COD_EMP = ? AND"
                      " COD_APROP_CUSTO = ?"_s,
                      {empresa, c})
                .isNull())
            db.exec(u"INSERT INTO CT_APROPRIACAO_CUSTO (COD_EMP, COD_APROP_CUSTO, DESCRICAO,"
                    " USUARIO_CAD, DT_HR_CAD) VALUES (?, ?, ?, 'SISTEMA', ?)"_s,
                    {empresa, c, DescricaoApropriacaoSistema(c), db.serverDateTime()});
    tx.commit();
}

QString RecusaAlteracaoApropriacao(int codigo)
{
    // Codes outside the fixed range, such as 6, get an empty text, which the callers read as
    // permission.
    return codigo >= 1 && codigo <= kUltimaApropriacaoSistema
               ? u"Apropriação de Custo padrão do sistema, impossível alterá-la."_s
               : QString();
}

QString RecusaExclusaoApropriacao(db::Database &db, int empresa, int codigo)
{
    // The fixed codes are refused without a query; the formations are searched only for the user's
    // own codes.
    if (codigo >= 1 && codigo <= kUltimaApropriacaoSistema)
        return u"Apropriação de Custo padrão do sistema, impossível exclui-lá."_s;
    if (!db.scalar(u"SELECT COD_CUSTO FROM CT_CUSTO WHERE COD_EMP = ? AND COD_APROP_CUSTO = ?"
                   " LIMIT 1"_s,
                   {empresa, codigo})
             .isNull())
        return u"Apropriação de custo está vinculada à um ou mais formações de custo. Exclusão "
               "não permitida!"_s;
    return {};
}

int GravaApropriacaoCusto(db::Database &db, const ApropriacaoCusto &a, const QString &usuario,
                          int codUsuario)
{
    // Only an existing code can be one of the system's; a new appropriation has none yet and skips
    // this check.
    if (a.codigo)
        if (const QString r = RecusaAlteracaoApropriacao(*a.codigo); !r.isEmpty())
            throw Error(r);
    // The length is measured after trimming because the trimmed text is what gets stored: 25
    // letters with a blank at each end still fit.
    if (a.descricao.trimmed().size() > 25)
        throw Error(u"Descrição: no máximo 25 caracteres."_s);
    // Asked once, ahead of the retry loop, with the right that fits the case: change for an
    // existing code, include for a new one. A user code of 0 skips it.
    if (codUsuario > 0)
        app::exigeDireito(db, a.empresa, codUsuario, u"Estoques"_s, 1, 15,
                          a.codigo ? app::Direito::Alterar : app::Direito::Incluir);
    // Declared outside the lambda so that it outlives the transaction; each attempt sets it anew,
    // and the last one's value is returned.
    int codigo = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // One server time serves both the row and its audit record, so the two can be matched.
        const QDateTime agora = db.serverDateTime();
        QString antes;
        try {
            if (a.codigo) {
                codigo = *a.codigo;
                // The old description has to be read before the UPDATE, or the audit record would
                // show the new text on both sides.
                antes = imagem({{u"DESCRICAO"_s,
                                 db.scalar(u"SELECT DESCRICAO FROM CT_APROPRIACAO_CUSTO WHERE"
                                           " COD_EMP = ? AND COD_APROP_CUSTO = ?"_s,
                                           {a.empresa, codigo})}});
                db.exec(u"UPDATE CT_APROPRIACAO_CUSTO SET DESCRICAO = ?, USUARIO_ALT = ?,"
                        " DT_HR_ALT = ? WHERE COD_EMP = ? AND COD_APROP_CUSTO = ?"_s,
                        {a.descricao.trimmed(), usuario, agora, a.empresa, codigo});
            } else {
                // MAX over no rows is null and becomes 0. The floor handed to the counter is then
                // max(0, 5) = 5, which keeps the codes up to 5 free for the system even in a
                // company not yet seeded; with 9 as the highest stored code the floor is 9.
                const qint64 maior = db.scalar(u"SELECT MAX(COD_APROP_CUSTO) FROM"
                                               " CT_APROPRIACAO_CUSTO WHERE COD_EMP = ?"_s,
                                               {a.empresa})
                                         .toLongLong();
                codigo = int(db::nextCounterValue(db, u"CT_APROPRIACAO_CUSTO"_s,
                                                  QString::number(a.empresa),
                                                  std::max<qint64>(maior, kUltimaApropriacaoSistema)));
                // A new row has an empty description as its image before, so both cases hand the
                // audit the same field.
                antes = imagem({{u"DESCRICAO"_s, QString()}});
                db.exec(u"INSERT INTO CT_APROPRIACAO_CUSTO (COD_EMP, COD_APROP_CUSTO, DESCRICAO,"
                        " USUARIO_CAD, DT_HR_CAD) VALUES (?, ?, ?, ?, ?)"_s,
                        {a.empresa, codigo, a.descricao.trimmed(), usuario, agora});
            }
        } catch (const Error &e) {
            throw Error(u"Erro ao salvar Apropriação de Custo! Msg.Original: "_s + e.message());
        }
        // Outside the try block, so an audit failure keeps its own message and is not reported as
        // a failure to save the appropriation.
        gravaAuditoria(db, u"UF_frmApropriacaoCusto"_s, u"CT_APROPRIACAO_CUSTO"_s, usuario, agora,
                       antes,
                       imagem({{u"COD_APROP_CUSTO"_s, codigo},
                               {u"DESCRICAO"_s, a.descricao.trimmed()},
                               {u"COD_EMP"_s, a.empresa}}));
        tx.commit();
    });
    return codigo;
}

void ExcluiApropriacaoCusto(db::Database &db, int empresa, int codigo, int codUsuario)
{
    if (codUsuario > 0)
        app::exigeDireito(db, empresa, codUsuario, u"Estoques"_s, 1, 15, app::Direito::Excluir);
    // The lock key is the same one GravaFormacaoCusto takes, the company under CT_CUSTO, so no
    // formation saved there can start using this appropriation between the check and the delete.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The in-use check and the delete under one lock of the company's formations.
        db::lockCounter(db, u"CT_CUSTO"_s, QString::number(empresa));
        // The check runs again on each attempt, since another workstation may have linked the code
        // meanwhile. The exception ends the work before the delete.
        if (const QString r = RecusaExclusaoApropriacao(db, empresa, codigo); !r.isEmpty())
            throw Error(r);
        db.exec(u"DELETE FROM CT_APROPRIACAO_CUSTO WHERE COD_EMP = ? AND COD_APROP_CUSTO = ?"_s,
                {empresa, codigo});
        tx.commit();
    });
}

RecusaFormacaoCusto VerificaContaFormacao(db::Database &db, const FormacaoCusto &f, int linha)
{
    // QList::value gives a default row, with account 0, for an index outside the list, so such an
    // index ends in the "no account" answer and not in an invalid access.
    const int conta = f.contas.value(linha).conta;
    if (conta <= 0)
        return {u"Informe uma conta de resultado."_s, u"E"_s, linha};
    // The row is compared with the others and not with itself. With accounts 10, 20, 10 and row 2,
    // index 0 matches and the row is refused without a query.
    for (int i = 0; i < f.contas.size(); ++i)
        if (i != linha && f.contas[i].conta == conta)
            return {u"Conta de resultado já cadastrada!"_s, u"I"_s, linha};
    if (contaEmOutraFormacao(db, f.empresa, f.codCusto, conta))
        return {kJaVinculada, u"I"_s, linha};
    return {};
}

// Returns the first refusal found, or an empty one when the save may go on. GravaFormacaoCusto
// calls it inside its transaction, so its answers hold for the data about to be written.
RecusaFormacaoCusto ValidaFormacaoCusto(db::Database &db, const FormacaoCusto &f)
{
    if (f.codApropCusto <= 0)
        return {u"Informe uma apropriação de custo"_s, u"E"_s};
    // Asked for a new formation only: the query does not leave out any formation, so an edited one
    // would find its own row.
    if (!f.codCusto &&
        !db.scalar(u"SELECT COD_CUSTO FROM CT_CUSTO WHERE COD_EMP = ? AND COD_APROP_CUSTO = ?"
                   " LIMIT 1"_s,
                   {f.empresa, f.codApropCusto})
             .isNull())
        return {u"Apropriação de custo já cadastrada."_s, u"I"_s};
    // The refusal carries the row's index so that a screen can point to it.
    for (int i = 0; i < f.contas.size(); ++i)
        if (f.contas[i].conta > 0 && contaEmOutraFormacao(db, f.empresa, f.codCusto, f.contas[i].conta))
            return {kJaVinculada, u"I"_s, i};
    return {};
}

QString RecusaExclusaoFormacao()
{
    return u"Não é possível excluir uma formação de custo."_s;
}

namespace {

// Writes the formation's own row and its audit record and returns the code, which the account rows
// need; it therefore runs before gravaContasFormacao.
int gravaCabecalhoFormacao(db::Database &db, const FormacaoCusto &f, const QString &usuario,
                           const QDateTime &agora)
{
    int codigo = 0;
    QString antes;
    try {
        if (f.codCusto) {
            codigo = *f.codCusto;
            // Read before the UPDATE, while the row still holds the old appropriation.
            antes = imagem({{u"COD_APROP_CUSTO"_s,
                             db.scalar(u"SELECT COD_APROP_CUSTO FROM CT_CUSTO WHERE COD_EMP = ?"
                                       " AND COD_CUSTO = ?"_s,
                                       {f.empresa, codigo})}});
            db.exec(u"UPDATE CT_CUSTO SET COD_APROP_CUSTO = ?, USUARIO_ALT = ?, DT_HR_ALT = ?"
                    " WHERE COD_EMP = ? AND COD_CUSTO = ?"_s,
                    {f.codApropCusto, usuario, agora, f.empresa, codigo});
        } else {
            // The highest code is taken over the whole table and the counter has no company in its
            // key, so formations are numbered across companies, unlike appropriations, which count
            // per company.
            codigo = int(db::nextCounterValue(
                db, u"CT_CUSTO"_s, QString(),
                db.scalar(u"SELECT MAX(COD_CUSTO) FROM CT_CUSTO"_s).toLongLong()));
            antes = imagem({{u"COD_APROP_CUSTO"_s, QString()}});
            db.exec(u"INSERT INTO CT_CUSTO (COD_CUSTO, COD_EMP, COD_APROP_CUSTO, USUARIO_CAD,"
                    " DT_HR_CAD) VALUES (?, ?, ?, ?, ?)"_s,
                    {codigo, f.empresa, f.codApropCusto, usuario, agora});
        }
    } catch (const Error &e) {
        throw Error(u"Erro ao salvar custo! Msg.Original: "_s + e.message());
    }
    gravaAuditoria(db, u"UF_frmCusto"_s, u"CT_CUSTO"_s, usuario, agora, antes,
                   imagem({{u"COD_CUSTO"_s, codigo},
                           {u"COD_APROP_CUSTO"_s, f.codApropCusto},
                           {u"COD_EMP"_s, f.empresa}}));
    return codigo;
}

// Replaces the formation's accounts as a whole. The old percentages are read first, the audit
// records compare against them, and only then are the rows deleted and inserted again.
void gravaContasFormacao(db::Database &db, const FormacaoCusto &f, int codigo,
                         const QString &usuario, const QDateTime &agora)
{
    // Account to stored percentage. It has to be filled before the DELETE below, which removes its
    // source.
    QMap<int, QVariant> anteriores;
    QSqlQuery q = db.exec(u"SELECT COD_CONTARESULT, PERC_REAJUSTE FROM CT_CUSTO_CONTARESULTADO"
                          " WHERE COD_EMP = ? AND COD_CUSTO = ?"_s,
                          {f.empresa, codigo});
    while (q.next())
        anteriores.insert(q.value(0).toInt(), q.value(1));
    for (const ContaFormacaoCusto &c : f.contas) {
        if (c.conta <= 0)
            continue;
        // For an account new to the formation both old fields stay empty: the code by this test,
        // the percentage because the map answers a missing key with a null QVariant.
        const bool existia = anteriores.contains(c.conta);
        gravaAuditoria(db, u"UF_frmCusto"_s, u"CT_CUSTO_CONTARESULTADO"_s, usuario, agora,
                       imagem({{u"COD_CONTARESULT"_s, existia ? QVariant(c.conta) : QVariant()},
                               {u"PERC_REAJUSTE"_s, anteriores.value(c.conta)}}),
                       imagem({{u"COD_CONTARESULT"_s, c.conta},
                               {u"PERC_REAJUSTE"_s, c.percReajuste},
                               {u"COD_CUSTO"_s, codigo},
                               {u"COD_EMP"_s, f.empresa}}));
    }
    try {
        // Deleting all rows first also removes accounts taken off the list; a list without usable
        // accounts leaves the formation with none.
        db.exec(u"DELETE FROM CT_CUSTO_CONTARESULTADO WHERE COD_EMP = ? AND COD_CUSTO = ?"_s,
                {f.empresa, codigo});
        for (const ContaFormacaoCusto &c : f.contas)
            if (c.conta > 0)
                db.exec(u"INSERT INTO CT_CUSTO_CONTARESULTADO (COD_EMP, COD_CONTARESULT,"
                        " COD_CUSTO, PERC_REAJUSTE) VALUES (?, ?, ?, ?)"_s,
                        {f.empresa, c.conta, codigo, c.percReajuste});
    } catch (const Error &e) {
        throw Error(u"Erro ao salvar vinculo Custo X Contas de Resultado! Msg.Original: "_s +
                    e.message());
    }
}

} // namespace

int GravaFormacaoCusto(db::Database &db, const FormacaoCusto &f, const QString &usuario,
                       int codUsuario)
{
    // The same function serves new and changed formations, so the right asked for depends on
    // whether a code is given.
    if (codUsuario > 0)
        app::exigeDireito(db, f.empresa, codUsuario, u"Principal"_s, 11, 1,
                          f.codCusto ? app::Direito::Alterar : app::Direito::Incluir);
    int codigo = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Two workstations linking one account to two formations: one waits for the other.
        db::lockCounter(db, u"CT_CUSTO"_s, QString::number(f.empresa));
        // Checked after the lock is held, as an answer obtained earlier could be outdated. Only
        // the text travels on in the exception; the kind and the row index do not.
        if (const RecusaFormacaoCusto r = ValidaFormacaoCusto(db, f); !r.vazia())
            throw Error(r.mensagem);
        const QDateTime agora = db.serverDateTime();
        // The header comes first because it yields the code under which the accounts are stored;
        // both share one time.
        codigo = gravaCabecalhoFormacao(db, f, usuario, agora);
        gravaContasFormacao(db, f, codigo, usuario, agora);
        tx.commit();
    });
    return codigo;
}

db::RowSet PesquisaContasDespesa(db::Database &db, int empresa, bool porCodigo,
                                 const QString &texto, bool semelhanca, bool todos)
{
    QString sql = u"SELECT COD_CONTA, DESCRICAO, CONTA_RESULTADO_RED, COD_GRUPO, RATEIO_CUSTO"
                  " FROM CP_CONTASDESP WHERE COD_EMP = ?"_s;
    QVariantList params{empresa};
    const QString t = texto.trimmed();
    // A text of blanks only counts as empty and lists the accounts without a further condition.
    if (!todos && !t.isEmpty()) {
        if (porCodigo && !semelhanca) {
            sql += u" AND COD_CONTA = ?"_s;
            // A text that is not a number becomes 0, so the search looks for account 0 and raises
            // no error.
            params << t.toInt();
        } else if (porCodigo) {
            // The code is compared as text here, so "12" finds 12, 112 and 1205.
            sql += u" AND CAST(COD_CONTA AS VARCHAR(12))"_s + db::likeOperator();
            params << db::likeContains(t);
        } else {
            // Both sides in upper case, for the contained and the equal match alike.
            sql += semelhanca ? u" AND UPPER(DESCRICAO)"_s + db::likeOperator()
                              : u" AND UPPER(DESCRICAO) = ?"_s;
            params << (semelhanca ? db::likeContains(t.toUpper()) : t.toUpper());
        }
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY COD_CONTA"_s, params);
    return db::RowSet::fromQuery(q);
}

db::RowSet PesquisaProdutosCusto(db::Database &db, int empresa, const QString &mesAno,
                                 const QString &mesAnoComparacao, bool porCodigo,
                                 const QString &texto, bool semelhanca, bool todos)
{
    // A product can have several cost rows in a month and appear in both months; DISTINCT reduces
    // them to one line. Passing the same month twice does no harm to the IN list.
    QString sql = u"SELECT DISTINCT P.COD_PROD, P.DESCRICAO AS PRODUTO, P.UNID, P.CLASSE FROM"
                  " CT_CUSTO_APROP_DOC A JOIN CE_PRODUTOS P ON P.COD_EMP = A.COD_EMP AND"
                  " P.COD_PROD = A.COD_PROD WHERE A.COD_EMP = ? AND A.MES_ANO IN (?, ?)"_s;
    QVariantList params{empresa, mesAno, mesAnoComparacao};
    const QString t = texto.trimmed();
    if (!todos && !t.isEmpty()) {
        // A code is matched as a whole number here even with `semelhanca`, which affects only the
        // description search.
        if (porCodigo) {
            sql += u" AND P.COD_PROD = ?"_s;
            params << t.toInt();
        } else {
            sql += semelhanca ? u" AND UPPER(P.DESCRICAO)"_s + db::likeOperator()
                              : u" AND UPPER(P.DESCRICAO) = ?"_s;
            params << (semelhanca ? db::likeContains(t.toUpper()) : t.toUpper());
        }
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY P.DESCRICAO, P.COD_PROD"_s, params);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::reports
