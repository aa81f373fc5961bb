#include "integrations/kelloggs_parametros.h"

#include "framework/app/stored_code_lists.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

std::optional<FalhaListaTiposMovto> ConfereListasTiposMovto(const ListasTiposMovtoDigitadas &l)
{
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
    if (const auto f = ConfereListasTiposMovto(listas))
        throw Error(f->mensagem);
    const QVariantList valores{empresa,           listas.venda.trimmed(),
                               listas.bonificacao.trimmed(), listas.devolucao.trimmed(),
                               listas.transferencia.trimmed()};
    db::runWithRetries(db, [&] {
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
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db.exec(u"UPDATE VD_PARAM_JDE SET FTP_SENHA = ? WHERE COD_EMP = ?"_s, {selada, empresa});
        tx.commit();
    });
}

} // namespace tarvo::integrations
