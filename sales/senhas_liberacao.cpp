#include "sales/senhas_liberacao.h"

#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "sales/pedido_estado.h"

namespace tarvo::sales {

namespace {

qint64 relogioPadrao()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void registraTentativa(db::Database &db, SenhaLiberacao senha, bool concedida,
                       const QString &motivo)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const QString texto = (concedida ? QStringLiteral("Liberação por senha concedida (")
                                     : QStringLiteral("Liberação por senha recusada (")) +
                          colunaSenhaLiberacao(senha) + QStringLiteral("): ") + motivo.simplified();
    app::GravaAuditoriaRotina(db, usuario.name.isEmpty() ? usuario.nickname : usuario.name, texto);
}

} // namespace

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
    // The allowance password has always been compared with both sides trimmed.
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

SenhasLiberacao &SenhasLiberacao::instancia()
{
    static SenhasLiberacao servico;
    return servico;
}

SenhasLiberacao::SenhasLiberacao() : relogio_(relogioPadrao) {}

SenhasLiberacao::SenhasLiberacao(Relogio relogio)
    : relogio_(relogio ? std::move(relogio) : Relogio(relogioPadrao))
{
}

bool SenhasLiberacao::aguardando(SenhaLiberacao senha, qint64 agora) const
{
    const auto it = tentativas_.find(senha);
    return it != tentativas_.end() && agora < it->second.liberaEm;
}

ResultadoLiberacao SenhasLiberacao::Verifica(db::Database &db, SenhaLiberacao senha,
                                             const QString &digitada, const QString &motivo)
{
    {
        std::lock_guard lock(mutex_);
        if (aguardando(senha, relogio_()))
            return ResultadoLiberacao::Aguardando;
    }
    const QString guardada = db.scalar(QStringLiteral("SELECT ") + colunaSenhaLiberacao(senha) +
                                       QStringLiteral(" FROM VD_PARAMETRO"))
                                 .toString();
    // An unset password never matches: verifyPassword refuses an empty or damaged hash.
    const bool confere = verifyPassword(guardada, textoSenhaLiberacao(senha, digitada));
    {
        std::lock_guard lock(mutex_);
        Tentativas &t = tentativas_[senha];
        if (confere) {
            t = Tentativas{};
        } else {
            ++t.recusas;
            t.liberaEm = relogio_() + passwordFailureDelayMs(t.recusas);
        }
    }
    registraTentativa(db, senha, confere, motivo);
    return confere ? ResultadoLiberacao::Concedida : ResultadoLiberacao::Recusada;
}

bool SenhasLiberacao::Aguardando(SenhaLiberacao senha) const
{
    std::lock_guard lock(mutex_);
    return aguardando(senha, relogio_());
}

int SenhasLiberacao::Recusas(SenhaLiberacao senha) const
{
    std::lock_guard lock(mutex_);
    const auto it = tentativas_.find(senha);
    return it == tentativas_.end() ? 0 : it->second.recusas;
}

void SenhasLiberacao::defineRelogio(Relogio relogio)
{
    std::lock_guard lock(mutex_);
    relogio_ = relogio ? std::move(relogio) : Relogio(relogioPadrao);
}

void SenhasLiberacao::esqueceRecusas()
{
    std::lock_guard lock(mutex_);
    tentativas_.clear();
}

} // namespace tarvo::sales
