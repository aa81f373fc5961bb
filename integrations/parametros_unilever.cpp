/*
 * Reads and saves the current company's integration parameters and builds payment-type codes from
 * payment conditions. One column list serves the read and the update; the two passwords stay out
 * of it and are written by their own statements only when a new one is given. A code is first
 * composed and compared with the caller's list, then compared with the table when it is saved.
 * Expected refusals come back as a value, with a default-built one meaning success, while other
 * database errors in saving are left to propagate.
 */
#include "integrations/parametros_unilever.h"

#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

// The read takes values by position in this list and the save builds its SET clause from it, so
// adding a column here reaches both. EXT_API_SENHA and EXT_WS_SENHA are absent, which keeps them
// out of the map handed to callers.
const QStringList &ColunasParametrosUnilever()
{
    static const QStringList colunas{
        u"INTEGRACAO_ATIVA"_s,      u"URL_API"_s,
        u"EP_API_WS_STOCK"_s,       u"EP_API_WS_TRACKING"_s,
        u"EP_API_WS_VOUCHER"_s,     u"EP_API_PRODUTOS"_s,
        u"EP_API_LIMITE_CRED"_s,    u"EP_API_AUTH"_s,
        u"EP_API_PRICE_POLICY"_s,   u"URL_API_EXT_RY"_s,
        u"URL_API_EXT"_s,           u"QTD_ITENS_WS"_s,
        u"EP_WS_STOCK"_s,           u"EP_WS_TRACKING"_s,
        u"EP_WS_VOUCHER"_s,         u"EP_API_EXT_PRICEPOLICY"_s,
        u"EP_API_EXT_TOKEN"_s,      u"EXT_API_USUARIO"_s,
        u"EXT_WS_USUARIO"_s,        u"PROD_PERCENTUAL_ESTOQUE"_s,
        u"TRACK_COD_OCO_ROMA"_s};
    return colunas;
}

// An empty map means the company has no row; a row with NULL columns still yields every key, with
// null values.
QMap<QString, QVariant> LeParametrosUnilever(db::Database &db)
{
    QSqlQuery q = db.exec(u"SELECT "_s + ColunasParametrosUnilever().join(u", "_s) +
                              u" FROM INFRACOMMERCE_PARAM_UNILEVER WHERE COD_EMP = ?"_s,
                          {db::currentCompany()});
    QMap<QString, QVariant> campos;
    if (!q.next())
        return campos;
    for (int n = 0; n < ColunasParametrosUnilever().size(); ++n)
        campos.insert(ColunasParametrosUnilever().at(n), q.value(n));
    return campos;
}

// Joins the installment intervals in order after "CRL": intervals 30, 60 and 90 give
// "CRL-30-60-90". Two conditions with the same intervals give the same code, so the second one is
// refused.
RecusaUnilever MontaTipoPagamento(db::Database &db, int codPagto, const QStringList &existentes,
                                  QString &codigo)
{
    // Cleared first, so after a refusal the caller can't pick up a code left from an earlier call.
    codigo.clear();
    QString montado = u"CRL"_s;
    int parcelas = 0;
    try {
        QSqlQuery q = db.exec(u"SELECT I.INTERVALO FROM TCPG C JOIN TCPG_ITENS I ON"
                              " I.COD_EMP = C.COD_EMP AND I.COD_PAGTO = C.COD_PAGTO WHERE"
                              " C.COD_EMP = ? AND C.COD_PAGTO = ? ORDER BY I.PARCELA"_s,
                              {db::currentCompany(), codPagto});
        while (q.next()) {
            // A NULL interval converts to 0 and adds "-0" to the code.
            montado += u"-"_s + QString::number(q.value(0).toInt());
            ++parcelas;
        }
    } catch (const Error &erro) {
        return {u"Erro ao pesquisar pelos itens da Condição de Pagamento!\nMsgOriginal:"_s +
                    erro.message(),
                u"E"_s};
    }
    // Counted apart because the text already holds the prefix and so is never empty, even without
    // installments.
    if (parcelas == 0)
        return {u"Não foi possível gerar o Tipo de Pagamento!\nA condição de pagamento"
                " selecionada não possui parcelas cadastradas!"_s};
    // Nine two-digit intervals make 3 + 9 × 3 = 30 characters and still pass; a tenth makes 33 and
    // is refused.
    if (montado.size() > 30)
        return {u"O Tipo de Pagamento "_s + montado + u" passa de 30 caracteres."_s};
    if (existentes.contains(montado))
        return {u"Não é possível criar um novo tipo de pagamento para esta condição!"_s};
    codigo = montado;
    return {};
}

RecusaUnilever GravaParametrosUnilever(db::Database &db, const EdicaoUnilever &e)
{
    // The static initializer runs once per process, on the first save, so both password columns
    // are marked as secret before this function writes them.
    static const bool marcadas = [] {
        app::marcaColunaSecreta(u"EXT_API_SENHA"_s);
        app::marcaColunaSecreta(u"EXT_WS_SENHA"_s);
        return true;
    }();
    (void)marcadas;
    const int empresa = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db, empresa, user.userCode, u"Principal"_s, kMenuUnilever,
                      kItemParamUnilever, app::Direito::Alterar);
    // A missing key, a NULL, a 0 and text that isn't a number are all refused here, before
    // anything is sealed or written.
    const QVariant ocorrencia = e.campos.value(u"TRACK_COD_OCO_ROMA"_s);
    if (ocorrencia.isNull() || ocorrencia.toInt() == 0)
        return {u"Necessário selecionar uma ocorrência para armazenamento do Tracking de"
                " Entrega!"_s,
                u"I"_s, u"TRACK_COD_OCO_ROMA"_s};
    // Sealed before the transaction: a workstation without the key writes nothing.
    const QString api = e.senhaApi.isEmpty() ? QString() : db::sealCredential(db, e.senhaApi);
    const QString ws = e.senhaWs.isEmpty() ? QString() : db::sealCredential(db, e.senhaWs);
    QVariantList valores;
    QStringList sets;
    // Columns and values are added in the same pass, so they stay aligned. A column missing from
    // e.campos is bound as null and overwrites what was stored, so callers must pass the full set,
    // not just the changed fields.
    for (const QString &c : ColunasParametrosUnilever()) {
        sets << c + u" = ?"_s;
        valores << e.campos.value(c);
    }
    RecusaUnilever recusa;
    // The block may run more than once, so it only uses values prepared outside it.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // A first save inserts a bare row, so the same UPDATE then serves both new and existing
        // companies.
        if (db.scalar(u"SELECT 1 FROM INFRACOMMERCE_PARAM_UNILEVER WHERE COD_EMP = ?"_s,
                      {empresa})
                .isNull())
            db.exec(u"INSERT INTO INFRACOMMERCE_PARAM_UNILEVER (COD_EMP) VALUES (?)"_s,
                    {empresa});
        db.exec(u"UPDATE INFRACOMMERCE_PARAM_UNILEVER SET "_s + sets.join(u", "_s) +
                    u" WHERE COD_EMP = ?"_s,
                valores + QVariantList{empresa});
        // An empty password skips its statement, so the stored one stays. The two passwords are
        // independent: either can change alone.
        if (!api.isEmpty())
            db.exec(u"UPDATE INFRACOMMERCE_PARAM_UNILEVER SET EXT_API_SENHA = ? WHERE"
                    " COD_EMP = ?"_s,
                    {api, empresa});
        if (!ws.isEmpty())
            db.exec(u"UPDATE INFRACOMMERCE_PARAM_UNILEVER SET EXT_WS_SENHA = ? WHERE"
                    " COD_EMP = ?"_s,
                    {ws, empresa});
        for (const TipoPagtoUnilever &t : e.novosTipos) {
            // Checked against the table, since the list used when composing the code may be out of
            // date. It also catches a code repeated within novosTipos, because the first insert is
            // already visible to this transaction.
            if (!db.scalar(u"SELECT 1 FROM INFRACOMMERCE_PARAM_PGTO_UNILEVER WHERE COD_EMP = ?"
                           " AND TIPO_PAGTO = ?"_s,
                           {empresa, t.tipoPagto})
                     .isNull()) {
                recusa = {u"Não é possível criar um novo tipo de pagamento para esta"
                          " condição!"_s};
                // Leaves only the lambda, before the commit, so one duplicate code holds back the
                // parameters and passwords as well; the refusal reaches the caller through recusa.
                return;
            }
            // Only the code, its condition and ENV_POLITICA are set; the remaining columns are
            // left to the table's defaults.
            db.exec(u"INSERT INTO INFRACOMMERCE_PARAM_PGTO_UNILEVER (COD_EMP, TIPO_PAGTO,"
                    " COD_COND_PGT, ENV_POLITICA) VALUES (?, ?, ?, 'N')"_s,
                    {empresa, t.tipoPagto, t.codCondPgt});
        }
        tx.commit();
    });
    return recusa;
}

// Each inner list holds six texts in the order of the SELECT, which callers must index by
// position; a NULL becomes an empty text. The loop bound has to follow the number of selected
// columns.
QList<QStringList> TiposPagamentoUnilever(db::Database &db)
{
    QSqlQuery q = db.exec(u"SELECT TIPO_PAGTO, COD_COND_PGT, COD_FORMA_PGT, ENV_POLITICA, ATIVA,"
                          " GERA_TRACKING_INS FROM INFRACOMMERCE_PARAM_PGTO_UNILEVER WHERE"
                          " COD_EMP = ? ORDER BY TIPO_PAGTO"_s,
                          {db::currentCompany()});
    QList<QStringList> linhas;
    while (q.next()) {
        QStringList l;
        for (int n = 0; n < 6; ++n)
            l << q.value(n).toString();
        linhas << l;
    }
    return linhas;
}

} // namespace tarvo::integrations
