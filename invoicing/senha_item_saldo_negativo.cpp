#include "invoicing/senha_item_saldo_negativo.h"

#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <chrono>

namespace tarvo::invoicing {

namespace {

qint64 relogioPadrao()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void registraTentativa(db::Database &db, bool concedida)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    app::GravaAuditoriaRotina(db, usuario.name.isEmpty() ? usuario.nickname : usuario.name,
                              concedida ? QStringLiteral("Liberação por senha concedida "
                                                         "(SENHA_FAT_ITE_SLD_NEG)")
                                        : QStringLiteral("Liberação por senha recusada "
                                                         "(SENHA_FAT_ITE_SLD_NEG)"));
}

PedidoLiberacaoItemNegativo &pedidoInstalado()
{
    static PedidoLiberacaoItemNegativo pedido;
    return pedido;
}

} // namespace

bool FaturamentoItemSaldoNegativoExigeSenha(db::Database &db, int company)
{
    return db.scalar(QStringLiteral("SELECT HABFATITESLDNEG FROM NF_PARAMETROS WHERE COD_EMP = ?"),
                     {company})
               .toString()
               .trimmed() == QLatin1String("S");
}

void DefineSenhaFatItemSaldoNegativo(db::Database &db, int company, const QString &novaSenha)
{
    const QVariant valor = novaSenha.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                         : QVariant(hashPassword(novaSenha));
    db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE NF_PARAMETROS SET SENHA_FAT_ITE_SLD_NEG = ? WHERE COD_EMP = ?"),
            {valor, company});
    db.exec(QStringLiteral("INSERT INTO NF_PARAMETROS (COD_EMP, SENHA_FAT_ITE_SLD_NEG) SELECT ?, ? "
                           "WHERE NOT EXISTS (SELECT 1 FROM NF_PARAMETROS WHERE COD_EMP = ?)"),
            {company, valor, company});
    tx.commit();
}

SenhaFatItemSaldoNegativo &SenhaFatItemSaldoNegativo::instancia()
{
    static SenhaFatItemSaldoNegativo one;
    return one;
}

SenhaFatItemSaldoNegativo::SenhaFatItemSaldoNegativo() : relogio_(relogioPadrao) {}

ResultadoSenhaNf SenhaFatItemSaldoNegativo::Verifica(db::Database &db, int company,
                                                     const QString &digitada)
{
    {
        std::lock_guard lock(mutex_);
        const auto it = tentativas_.find(company);
        if (it != tentativas_.end() && relogio_() < it->second.liberaEm)
            return ResultadoSenhaNf::Aguardando;
    }
    const QString guardada =
        db.scalar(
              QStringLiteral("SELECT SENHA_FAT_ITE_SLD_NEG FROM NF_PARAMETROS WHERE COD_EMP = ?"),
              {company})
            .toString();
    // An unset password never matches: verifyPassword refuses an empty or damaged hash.
    const bool confere = verifyPassword(guardada, digitada);
    {
        std::lock_guard lock(mutex_);
        Tentativas &t = tentativas_[company];
        if (confere) {
            t = Tentativas{};
        } else {
            ++t.recusas;
            t.liberaEm = relogio_() + passwordFailureDelayMs(t.recusas);
        }
    }
    registraTentativa(db, confere);
    return confere ? ResultadoSenhaNf::Concedida : ResultadoSenhaNf::Recusada;
}

bool SenhaFatItemSaldoNegativo::Aguardando(int company) const
{
    std::lock_guard lock(mutex_);
    const auto it = tentativas_.find(company);
    return it != tentativas_.end() && relogio_() < it->second.liberaEm;
}

int SenhaFatItemSaldoNegativo::Recusas(int company) const
{
    std::lock_guard lock(mutex_);
    const auto it = tentativas_.find(company);
    return it == tentativas_.end() ? 0 : it->second.recusas;
}

void SenhaFatItemSaldoNegativo::defineRelogio(Relogio relogio)
{
    std::lock_guard lock(mutex_);
    relogio_ = relogio ? std::move(relogio) : Relogio(relogioPadrao);
}

void SenhaFatItemSaldoNegativo::esqueceRecusas()
{
    std::lock_guard lock(mutex_);
    tentativas_.clear();
}

void DefinePedidoLiberacaoItemNegativo(PedidoLiberacaoItemNegativo pedido)
{
    pedidoInstalado() = std::move(pedido);
}

bool PedeLiberacaoItemNegativo(db::Database &db, int company)
{
    const PedidoLiberacaoItemNegativo &pedido = pedidoInstalado();
    return pedido ? pedido(db, company) : false;
}

} // namespace tarvo::invoicing
