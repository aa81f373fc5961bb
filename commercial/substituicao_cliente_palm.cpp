/*
 * Finds orders whose remarks carry a customer document between two "#", pairs each with a
 * registered customer, and then moves the accepted ones. PedidosSubstituicao builds the list in
 * two passes, first the orders and then one customer lookup per order. SubstituiClientesPedidos
 * takes that list back and uses its codes and remarks both as new values and as conditions, so the
 * remarks must come back exactly as they were read. The token functions are shared by both steps.
 */
#include "commercial/substituicao_cliente_palm.h"

#include "framework/db/database.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace tarvo::commercial {

namespace {

const QString naoEncontrado = QStringLiteral("NÃO ENCONTRADO");

// The document is looked for in the remarks' first 200 characters, the handheld's own note; the
// customer's order note after it is no document.
constexpr int tamanhoObs = 200;

QString codigoNome(const QVariant &codigo, const QVariant &nome)
{
    return codigo.toString() + QStringLiteral(" - ") + nome.toString();
}

} // namespace

// Only the first pair of marks counts: "A #123# B #4#" gives "#123#". Text between a later pair is
// never looked at, even when the first pair holds no usable document.
QString TokenObservacao(const QString &obs)
{
    const qsizetype inicio = obs.indexOf(QLatin1Char('#'));
    if (inicio < 0)
        return QString();
    const qsizetype fim = obs.indexOf(QLatin1Char('#'), inicio + 1);
    if (fim < 0)
        return QString();
    return obs.mid(inicio, fim - inicio + 1);
}

// The length includes both marks, so at least 11 characters must stand between them:
// "#12345678901#" has 13 and qualifies, "#1234567890#" has 12 and does not.
bool ObservacaoQualifica(const QString &obs)
{
    return TokenObservacao(obs).size() > 12;
}

// Removes by position, so a repeated identical token further on stays. "A #123# B" becomes "A",
// two blanks and "B".
QString ObservacaoSemToken(const QString &obs)
{
    const QString token = TokenObservacao(obs);
    if (token.isEmpty())
        return obs;
    QString sem = obs;
    sem.remove(obs.indexOf(QLatin1Char('#')), token.size());
    return sem;
}

QList<PedidoSubstituicao> PedidosSubstituicao(db::Database &db, int empresa, int clientePadrao,
                                              int vendedor)
{
    // The LIKE only narrows the rows to remarks with two marks anywhere; the length and the
    // 200-character limit are checked in the loop below. A NULL SITUACAO counts as open.
    QString sql = QStringLiteral(
        "SELECT P.COD_PED, P.COD_CLI, C.NOME_FANTASIA, P.COD_VEND, V.NOME, P.OBS"
        " FROM PV_PEDIDO P"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
        " WHERE P.COD_EMP = ? AND P.COD_CLI = ? AND COALESCE(P.SITUACAO, '') NOT IN ('C', 'F')"
        " AND P.ID_PDA IS NOT NULL AND P.OBS LIKE ?");
    QVariantList params{empresa, clientePadrao, QStringLiteral("%#%#%")};
    if (vendedor != 0) {
        sql += QStringLiteral(" AND P.COD_VEND = ?");
        params << vendedor;
    }
    sql += QStringLiteral(" ORDER BY V.NOME") + db::textCollationClause(db.engine()) +
           QStringLiteral(", C.NOME_FANTASIA") + db::textCollationClause(db.engine()) +
           QStringLiteral(", P.COD_PED");
    // The inner block ends the order query before the customer lookups run on the same database
    // object.
    QList<PedidoSubstituicao> pedidos;
    {
        QSqlQuery q = db.exec(sql, params);
        while (q.next()) {
            // The whole remarks are kept: the substitution finds the order by them and writes
            // them back without the document, never cut.
            const QString obs = q.value(5).toString();
            // Both marks must fall within the cut text: a token opening at position 195 and
            // closing at 208 is not accepted.
            if (!ObservacaoQualifica(obs.left(tamanhoObs)))
                continue;
            PedidoSubstituicao p;
            p.codPed = q.value(0).toInt();
            p.cliPed = codigoNome(q.value(1), q.value(2));
            p.vendPed = codigoNome(q.value(3), q.value(4));
            p.obs = obs;
            p.token = TokenObservacao(obs.left(tamanhoObs));
            // Drops the two marks and nothing else: a 13-character token leaves 11. Blanks or
            // punctuation inside stay and take part in the comparison with CNPJ.
            p.doc = p.token.mid(1, p.token.size() - 2);
            pedidos.append(p);
        }
    }
    for (PedidoSubstituicao &p : pedidos) {
        // When several customers share the document, the lowest COD_CLI wins, so repeated runs
        // over the same data choose the same one.
        QSqlQuery c = db.exec(QStringLiteral("SELECT C.COD_CLI, C.NOME_FANTASIA, C.VENDEDOR, V.NOME"
                                             " FROM TCLIENTES C LEFT JOIN VD_VENDEDOR V"
                                             " ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
                                             " WHERE C.COD_EMP = ? AND C.CNPJ = ?"
                                             " ORDER BY C.COD_CLI LIMIT 1"),
                              {empresa, p.doc});
        if (c.next()) {
            p.codCliCad = c.value(0).toInt();
            p.cliCad = codigoNome(c.value(0), c.value(1));
            // A NULL seller becomes 0, which the update later reads as "keep the order's seller".
            p.codVendCad = c.value(2).toInt();
            p.vendCad = c.value(2).isNull() ? naoEncontrado : codigoNome(c.value(2), c.value(3));
            p.substituir = QStringLiteral("S");
        } else {
            p.cliCad = naoEncontrado;
            p.vendCad = naoEncontrado;
            p.substituir = QStringLiteral("N");
        }
    }
    return pedidos;
}

ResultadoSubstituicao SubstituiClientesPedidos(db::Database &db, int empresa, int clientePadrao,
                                               const QList<PedidoSubstituicao> &pedidos)
{
    // Exactly one of the two is filled, and the same choice decides at the end between release and
    // commit.
    std::optional<db::Transaction> transacao;
    std::optional<db::Savepoint> savepoint;
    if (db.inTransaction())
        savepoint.emplace(db);
    else
        transacao.emplace(db);
    ResultadoSubstituicao r;
    for (const PedidoSubstituicao &p : pedidos) {
        // Any value other than "S" skips the order and is counted as not found, including a
        // matched row that the caller has switched off.
        if (p.substituir != QLatin1String("S")) {
            ++r.naoEncontrados;
            continue;
        }
        // The conditions read again what the list showed: an order finished, cancelled, held,
        // moved or edited since then is left alone. A customer without a seller keeps the
        // order's seller.
        const int linhas =
            db.exec(QStringLiteral(
                        "UPDATE PV_PEDIDO SET COD_CLI = ?, COD_VEND = COALESCE(?, COD_VEND),"
                        " FLAG = 'S', OBS = ? WHERE COD_EMP = ? AND COD_PED = ?"
                        " AND COD_CLI = ? AND OBS = ?"
                        " AND COALESCE(SITUACAO, '') NOT IN ('C', 'F')"
                        " AND COALESCE(STATUS_PED, '') <> 'B' AND ID_PDA IS NOT NULL"),
                    {p.codCliCad, p.codVendCad ? QVariant(p.codVendCad) : QVariant(),
                     ObservacaoSemToken(p.obs), empresa, p.codPed, clientePadrao, p.obs})
                .numRowsAffected();
        // A row listed twice is moved once: the first update takes the token out of OBS, so the
        // second no longer finds the old remarks and counts as ignored.
        if (linhas > 0)
            ++r.substituidos;
        else
            ++r.ignorados;
    }
    if (savepoint)
        savepoint->release();
    else
        transacao->commit();
    return r;
}

} // namespace tarvo::commercial
