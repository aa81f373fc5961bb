#include "payables/ui/baixa_ficha_liquidacao_cp.h"

#include "framework/db/database.h"
#include "payables/relatorios_pagar.h"
#include "payables/ui/ficha_liquidacao_layout.h"

namespace tarvo::payables {

namespace {

using namespace Qt::StringLiterals;

const ColunaFichaLiquidacao kColunas[] = {
    {u"Fl", u"COD_DIV", 8, false},       {u"Titulo", u"TITULO", 18, false},
    {u"Tipo", u"TIPO", 10, false},       {u"Cliente", u"NOME_FANTASIA", 44, false},
    {u"Emissão", u"DATA", 16, false},    {u"Vencto.", u"DT_VECTO", 16, false},
    {u"Pagto.", u"DT_PAGTO", 16, false}, {u"Vlr.Tit.", u"VR_PAR", 17, true},
    {u"Vlr.Pago", u"VR_PAGO", 17, true}, {u"Juros", u"JUROS", 16, true},
    {u"Desc.", u"DESCONTO", 16, true},
};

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
                                          const QString &empresa, const QDateTime &emissao)
{
    return payables::MontaFichaLiquidacao({empresa, u"Ficha de Liquidação (Contas a Pagar)"_s,
                                           emissao, kColunas,
                                           // An expense title names its account.
                                           u"DESCRICAO"_s},
                                          SP_ERP_IMPTITULOCPBAIXADO(db, chaveRotina(chave)),
                                          SP_ERP_IMPTITULOCPBAIXADOFPG(db, chaveRotina(chave)));
}

} // namespace tarvo::payables
