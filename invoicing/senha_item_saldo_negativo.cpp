#include "invoicing/senha_item_saldo_negativo.h"

#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "invoicing/parametros_nota_fiscal.h"

namespace tarvo::invoicing {

namespace {

PedidoLiberacaoItemNegativo &pedidoInstalado()
{
    static PedidoLiberacaoItemNegativo pedido;
    return pedido;
}

} // namespace

bool FaturamentoItemSaldoNegativoExigeSenha(db::Database &db, int company)
{
    return ParametrosNotaFiscal::le(db, company).HABFATITESLDNEG == QLatin1String("S");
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

SenhaFatItemSaldoNegativo::SenhaFatItemSaldoNegativo() = default;

ResultadoSenhaNf SenhaFatItemSaldoNegativo::Verifica(db::Database &db, int company,
                                                     const QString &digitada)
{
    const auto guardada = [&] {
        return db
            .scalar(
                QStringLiteral("SELECT SENHA_FAT_ITE_SLD_NEG FROM NF_PARAMETROS WHERE COD_EMP = ?"),
                {company})
            .toString();
    };
    return verificacao_.check(db, QString::number(company), guardada, digitada,
                              QStringLiteral("(SENHA_FAT_ITE_SLD_NEG)"));
}

bool SenhaFatItemSaldoNegativo::Aguardando(db::Database &db, int company) const
{
    return verificacao_.waiting(db, QString::number(company));
}

int SenhaFatItemSaldoNegativo::Recusas(db::Database &db, int company) const
{
    return verificacao_.refusals(db, QString::number(company));
}

void SenhaFatItemSaldoNegativo::defineRelogio(Relogio relogio)
{
    verificacao_.setClock(std::move(relogio));
}

void SenhaFatItemSaldoNegativo::esqueceRecusas()
{
    verificacao_.forgetRefusals();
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
