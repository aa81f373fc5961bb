#include "receivables/ui/ficha_liquidacao.h"

#include "framework/db/database.h"
#include "payables/ui/ficha_liquidacao_layout.h"
#include "receivables/baixa_titulo_receber.h"

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;
using payables::ColunaFichaLiquidacao;

const ColunaFichaLiquidacao kColunas[] = {
    {u"Fl", u"COD_DIV", 8, false},       {u"Titulo", u"TITULO", 18, false},
    {u"Tipo", u"TIPO", 10, false},       {u"Cliente", u"NOME_FANTASIA", 44, false},
    {u"Emissão", u"DATA", 16, false},    {u"Vencto.", u"DT_VECTO", 16, false},
    {u"Pagto.", u"DT_PAGTO", 16, false}, {u"Vlr.Tit.", u"VR_PAR", 17, true},
    {u"Vlr.Pago", u"VR_PAGO", 17, true}, {u"Desc.", u"DESCONTO", 16, true},
    {u"Juros", u"JUROS", 16, true},
};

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
                                        const QString &empresa, const QDateTime &emissao)
{
    return payables::MontaFichaLiquidacao(
        {empresa, u"Ficha de Liquidação (Contas a Receber)"_s, emissao, kColunas},
        SP_ERP_IMPTITULOCRBAIXADO(db, chaveRotina(chave)),
        SP_ERP_IMPTITULOCRBAIXADOFPG(db, chaveRotina(chave)));
}

} // namespace tarvo::receivables
