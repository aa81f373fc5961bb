/*
 * Turns the key of one settled instalment into procedure arguments, runs one procedure for the
 * titles and one for the payments, and hands both results to the treasury layout marked as the
 * payable side.
 */
#include "payables/ui/baixa_ficha_liquidacao_cp.h"

#include "framework/db/database.h"
#include "payables/relatorios_pagar.h"
#include "treasury/ficha_liquidacao.h"

namespace tarvo::payables {

namespace {

using namespace Qt::StringLiterals;

// Both procedures are called through this one mapping, so titles and payments cannot be read with
// different keys.
SP_ERP_IMPTITULOCPBAIXADO_Args chaveRotina(const ChaveFichaLiquidacaoCP &c)
{
    return {.PCODEMP = c.company,
            .PCOD_DIV = c.codFil,
            .PTITULO = c.titulo,
            .PTIPO = c.tipo,
            .PPARCELA = c.parcela,
            .PFLAG = c.flag,
            .PCOD_FORN = c.codForn};
}

} // namespace

report::Document ImprimeFichaLiquidacaoCP(db::Database &db, const ChaveFichaLiquidacaoCP &chave,
                                          const QString &empresa, const QDate &emissao)
{
    return treasury::ImprimeTotaisBaixa(
        {.tipo = treasury::TipoFichaLiquidacao::Pagar,
         .nomeFantasia = empresa,
         .emissao = emissao,
         .documentos = SP_ERP_IMPTITULOCPBAIXADO(db, chaveRotina(chave)),
         .pagamentos = SP_ERP_IMPTITULOCPBAIXADOFPG(db, chaveRotina(chave))});
}

} // namespace tarvo::payables
