#include "sales/senhas_liberacao.h"

#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "sales/pedido_estado.h"

namespace tarvo::sales {

QString colunaSenhaLiberacao(SenhaLiberacao senha)
{
    switch (senha) {
    case SenhaLiberacao::ClienteInativo:
        return QStringLiteral("SEN_DESB_CLI_INATIVO");
    case SenhaLiberacao::RegraCredito:
        return QStringLiteral("SEN_DESB_PED_CRED");
    case SenhaLiberacao::ValorMinimo:
        return QStringLiteral("SEN_DESB_PED_VLR_TOT");
    case SenhaLiberacao::SaldoVerba:
        return QStringLiteral("SENHA_VDA_SLDVERBA");
    case SenhaLiberacao::DataEntrega:
        return QStringLiteral("SEN_DESB_DT_ENTREGA");
    case SenhaLiberacao::MargemLucroMinima:
        return QStringLiteral("SENHA_BLOQ_MARGEM_LUCRO_MIN_PED");
    case SenhaLiberacao::EstoqueZerado:
        return QStringLiteral("SEN_DESB_PED_ESTQ_ZER");
    case SenhaLiberacao::LimparSeparacao:
        return QStringLiteral("SENHA_BOTAO_LIMPAR_SEPAUT");
    case SenhaLiberacao::QtdConferidaSeparacao:
        return QStringLiteral("SENHA_QTD_CONF_DIF_SOLIC_SEPAUT");
    }
    return {};
}

QString textoSenhaLiberacao(SenhaLiberacao senha, const QString &digitada)
{
    // The allowance password has always been compared with both sides trimmed; the
    // negative-stock edit types upper case, so its password is kept and compared upper-cased.
    if (senha == SenhaLiberacao::EstoqueZerado)
        return digitada.toUpper();
    return senha == SenhaLiberacao::SaldoVerba ? digitada.trimmed() : digitada;
}

void DefineSenhaLiberacao(db::Database &db, SenhaLiberacao senha, const QString &novaSenha)
{
    const QString coluna = colunaSenhaLiberacao(senha);
    const QString texto = textoSenhaLiberacao(senha, novaSenha);
    const QVariant valor =
        texto.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : hashPassword(texto);
    db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE VD_PARAMETRO SET ") + coluna + QStringLiteral(" = ?"), {valor});
    db.exec(QStringLiteral("INSERT INTO VD_PARAMETRO (") + coluna +
                QStringLiteral(") SELECT ? WHERE NOT EXISTS (SELECT 1 FROM VD_PARAMETRO)"),
            {valor});
    tx.commit();
}

std::optional<SenhaLiberacao> SenhaDesbloqueioCliente(const EstadoPedido &estado)
{
    if (estado.ClienteAtivo == QLatin1String("N") && estado.EtapaDesbloqueioCliente == 0)
        return SenhaLiberacao::ClienteInativo;
    if (estado.ClienteFlagCredito == QLatin1String("S"))
        return SenhaLiberacao::RegraCredito;
    return std::nullopt;
}

QString SenhaLiberacaoGuardada(db::Database &db, SenhaLiberacao senha)
{
    return db
        .scalar(QStringLiteral("SELECT ") + colunaSenhaLiberacao(senha) +
                QStringLiteral(" FROM VD_PARAMETRO"))
        .toString();
}

SenhasLiberacao &SenhasLiberacao::instancia()
{
    static SenhasLiberacao servico;
    return servico;
}

SenhasLiberacao::SenhasLiberacao() = default;

SenhasLiberacao::SenhasLiberacao(Relogio relogio) : verificacao_(std::move(relogio)) {}

ResultadoLiberacao SenhasLiberacao::Verifica(db::Database &db, SenhaLiberacao senha,
                                             const QString &digitada, const QString &motivo)
{
    const QString coluna = colunaSenhaLiberacao(senha);
    const auto guardada = [&db, senha] { return SenhaLiberacaoGuardada(db, senha); };
    return verificacao_.check(db, coluna, guardada, textoSenhaLiberacao(senha, digitada),
                              QStringLiteral("(") + coluna + QStringLiteral("): ") +
                                  motivo.simplified());
}

bool SenhasLiberacao::Aguardando(db::Database &db, SenhaLiberacao senha) const
{
    return verificacao_.waiting(db, colunaSenhaLiberacao(senha));
}

int SenhasLiberacao::Recusas(db::Database &db, SenhaLiberacao senha) const
{
    return verificacao_.refusals(db, colunaSenhaLiberacao(senha));
}

void SenhasLiberacao::defineRelogio(Relogio relogio)
{
    verificacao_.setClock(std::move(relogio));
}

void SenhasLiberacao::esqueceRecusas()
{
    verificacao_.forgetRefusals();
}

} // namespace tarvo::sales
