/*
 * Prints the settlement slip of a receivable instalment by reading its documents and its payments
 * with one key and leaving the layout to treasury::ImprimeTotaisBaixa, which is told that the slip
 * is of the receivable kind.
 */
#include "receivables/ui/ficha_liquidacao.h"

#include "framework/db/database.h"
#include "receivables/baixa_titulo_receber.h"
#include "treasury/ficha_liquidacao.h"

namespace tarvo::receivables {

namespace {

// Both reads below build their arguments here, so documents and payments are asked for under the
// same five key values.
SP_ERP_IMPTITULOCRBAIXADO_Args chaveRotina(const ChaveFichaLiquidacao &c)
{
    return {.PCODEMP = c.company,
            .PTITULO = c.titulo,
            .PTIPO = c.tipo,
            .PPARCELA = c.parcela,
            .PSERIE = c.serie};
}

} // namespace

report::Document ImprimeFichaLiquidacao(db::Database &db, const ChaveFichaLiquidacao &chave,
                                        const QString &empresa, const QDate &emissao)
{
    return treasury::ImprimeTotaisBaixa(
        {.tipo = treasury::TipoFichaLiquidacao::Receber,
         .nomeFantasia = empresa,
         .emissao = emissao,
         .documentos = SP_ERP_IMPTITULOCRBAIXADO(db, chaveRotina(chave)),
         .pagamentos = SP_ERP_IMPTITULOCRBAIXADOFPG(db, chaveRotina(chave))});
}

} // namespace tarvo::receivables
