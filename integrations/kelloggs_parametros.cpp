/*
 * Checks, creates and reads a company's parameter rows in two tables that share their columns but
 * for one extra in VD_PARAM_JDE. Typed lists pass the form check before the rows are created;
 * reading goes the other way, from the table into a struct of trimmed texts that are parsed when a
 * caller asks for integers. Both readers share one query builder, so a column added to it must
 * exist in both tables. Writes run in a transaction inside a retry loop, so the whole block can
 * run more than once.
 */
#include "integrations/kelloggs_parametros.h"

#include "framework/app/stored_code_lists.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

std::optional<FalhaListaTiposMovto> ConfereListasTiposMovto(const ListasTiposMovtoDigitadas &l)
{
    // A blank sale list is caught before the form check so that it gets its own message. The other
    // three lists have no such test, so whether a blank one passes is up to ListaCodigosValida.
    // The first failure ends the checks, in the order sale, bonus, return, transfer.
    if (l.venda.trimmed().isEmpty())
        return FalhaListaTiposMovto{u"Informe ao menos um Tipo de Movimento para Venda!"_s,
                                    u"venda"_s};
    if (!app::ListaCodigosValida(l.venda))
        return FalhaListaTiposMovto{u"Tipo(s) de Movimento para venda inválido(s)!"_s,
                                    u"venda"_s};
    if (!app::ListaCodigosValida(l.bonificacao))
        return FalhaListaTiposMovto{u"Tipo(s) de Movimento para bonificação inválido(s)!"_s,
                                    u"bonificacao"_s};
    if (!app::ListaCodigosValida(l.devolucao))
        return FalhaListaTiposMovto{u"Tipo(s) de Movimento para troca inválido(s)!"_s,
                                    u"devolucao"_s};
    if (!app::ListaCodigosValida(l.transferencia))
        return FalhaListaTiposMovto{u"Tipo(s) de Movimento para transferência inválido(s)!"_s,
                                    u"transferencia"_s};
    return std::nullopt;
}

void GaranteParametrosKelloggsJde(db::Database &db, int empresa,
                                  const ListasTiposMovtoDigitadas &listas)
{
    // Thrown before any transaction opens, so one bad list means neither row is created.
    if (const auto f = ConfereListasTiposMovto(listas))
        throw Error(f->mensagem);
    // The order must match the first five columns of both INSERTs below, which share this list;
    // the remaining columns are literals in the SQL.
    const QVariantList valores{empresa,           listas.venda.trimmed(),
                               listas.bonificacao.trimmed(), listas.devolucao.trimmed(),
                               listas.transferencia.trimmed()};
    db::runWithRetries(db, [&] {
        // One transaction covers both tables, but each has its own count, so a company holding
        // just one of the two rows gets the other.
        db::Transaction tx(db);
        if (db.scalar(u"SELECT COUNT(*) FROM VD_PARAM_KELLOGGS WHERE COD_EMP = ?"_s, {empresa})
                .toInt() == 0)
            db.exec(u"INSERT INTO VD_PARAM_KELLOGGS (COD_EMP, TIPO_MOVTO_VENDA,"
                    " TIPO_MOVTO_BONIFICACAO, TIPO_MOVTO_DEVOLUCAO, TIPO_MOVTO_TRANSFERENCIA,"
                    " PARAM_ENV_CLI, PARAM_ENV_PRODS, PARAM_EST_NFPD)"
                    " VALUES (?, ?, ?, ?, ?, '1', '1', '1')"_s,
                    valores);
        if (db.scalar(u"SELECT COUNT(*) FROM VD_PARAM_JDE WHERE COD_EMP = ?"_s, {empresa})
                .toInt() == 0)
            db.exec(u"INSERT INTO VD_PARAM_JDE (COD_EMP, TIPO_MOVTO_VENDA,"
                    " TIPO_MOVTO_BONIFICACAO, TIPO_MOVTO_DEVOLUCAO, TIPO_MOVTO_TRANSFERENCIA,"
                    " PARAM_ENV_CLI, PARAM_ENV_PRODS, PARAM_EST_NFPD, TIPO_IMPRESSAO_SETOR)"
                    " VALUES (?, ?, ?, ?, ?, '1', '1', '1', '0')"_s,
                    valores);
        tx.commit();
    });
}

void GravaSenhaFtpJde(db::Database &db, int empresa, const QString &senha)
{
    // Sealed before the transaction: the key check may ask the workstation for its file.
    const QVariant selada = senha.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                            : QVariant(db::sealCredential(db, senha));
    // The sealed text is made once, so a repeated attempt writes the same value. This is an UPDATE
    // alone: with no VD_PARAM_JDE row for the company, nothing is stored and no row is created.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db.exec(u"UPDATE VD_PARAM_JDE SET FTP_SENHA = ? WHERE COD_EMP = ?"_s, {selada, empresa});
        tx.commit();
    });
}

namespace {

// A table name cannot be a bound parameter, so `tabela` goes into the SQL text; it must stay a
// literal of the callers, never typed text. `setor` adds the column that only the JDE query asks
// for.
ParametrosArquivosFabricante leParametros(db::Database &db, int empresa, const QString &tabela,
                                          bool setor)
{
    ParametrosArquivosFabricante p;
    // FTP columns are never read here.
    QSqlQuery q = db.exec(u"SELECT TIPO_MOVTO_VENDA, TIPO_MOVTO_BONIFICACAO, TIPO_MOVTO_DEVOLUCAO,"
                          " TIPO_MOVTO_TRANSFERENCIA, PARAM_ENV_CLI, PARAM_ENV_PRODS, DIR_ARQ_SERV,"
                          " PARAM_EST_NFPD%1 FROM %2 WHERE COD_EMP = ?"_s
                              .arg(setor ? u", TIPO_IMPRESSAO_SETOR"_s : QString(), tabela),
                          {empresa});
    if (!q.next())
        return p;
    // The indexes below follow the order of the SELECT, so a column inserted in the middle shifts
    // all those after it.
    const auto t = [&q](int c) { return q.value(c).toString().trimmed(); };
    p.listas = {t(0), t(1), t(2), t(3)};
    p.PARAM_ENV_CLI = t(4);
    p.PARAM_ENV_PRODS = t(5);
    p.DIR_ARQ_SERV = t(6);
    p.PARAM_EST_NFPD = t(7);
    // Index 8 exists only when the query was built with the extra column.
    if (setor)
        p.TIPO_IMPRESSAO_SETOR = t(8);
    return p;
}

} // namespace

bool ParametrosArquivosFabricante::semTiposMovto() const
{
    // The reader trims the lists, so one stored as blanks counts as empty here.
    return listas.venda.isEmpty() && listas.bonificacao.isEmpty() && listas.devolucao.isEmpty()
           && listas.transferencia.isEmpty();
}

app::ListasTiposMovimento ParametrosArquivosFabricante::tiposMovto() const
{
    return app::MontaListasTiposMovimento(listas.venda, listas.bonificacao, listas.devolucao,
                                          listas.transferencia);
}

ParametrosArquivosFabricante LeParametrosKelloggs(db::Database &db, int empresa)
{
    return leParametros(db, empresa, u"VD_PARAM_KELLOGGS"_s, false);
}

ParametrosArquivosFabricante LeParametrosJde(db::Database &db, int empresa)
{
    return leParametros(db, empresa, u"VD_PARAM_JDE"_s, true);
}

int ParametroInteiroFabricante(const QString &valor, const QString &coluna)
{
    bool ok = false;
    // `ok` tells a stored "0" from text that is no number, since toInt gives 0 for both: " 1 "
    // gives 1, "0" gives 0, and "" or "S" throws with the column's name.
    const int n = valor.trimmed().toInt(&ok);
    if (!ok)
        throw Error(u"O parâmetro %1 não está preenchido com um número."_s.arg(coluna));
    return n;
}

} // namespace tarvo::integrations
