#include "receivables/receivables_menu.h"

#include "framework/app/menu_catalogue.h"
#include "receivables/baixa_automatica.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {
// The boleto reports' group of the menu.
constexpr int kMenuRelatoriosBoletos = 7;
} // namespace

QString SistemaContasReceber()
{
    return u"Contas a Receber"_s;
}

const QList<app::LinhaMenuModulo> &TabelaMenuReceber()
{
    static const QList<app::LinhaMenuModulo> tabela = [] {
        // Reused when open, at the top left corner; every choice writes the usage row.
        app::LinhaMenuModulo baixa;
        baixa.caption = u"Baixa Automática"_s;
        baixa.classe = u"TfrmBaixaAuto"_s;
        baixa.left = 0;
        // A new window every time, at the top left corner.
        app::LinhaMenuModulo manual;
        manual.caption = u"Baixa - C.R"_s;
        manual.classe = u"TF_bxcrp"_s;
        manual.instancia = app::LinhaMenuModulo::Instancia::Nova;
        manual.left = 0;
        // Report windows: a new one every time, beside the menu.
        app::LinhaMenuModulo titAberto;
        titAberto.caption = u"Titulos em aberto - C.R"_s;
        titAberto.classe = u"TUR_rptrelTitAberto"_s;
        titAberto.instancia = app::LinhaMenuModulo::Instancia::Nova;
        app::LinhaMenuModulo razonete = titAberto;
        razonete.caption = u"Razonete Cliente"_s;
        razonete.classe = u"TrptrelRazoneteCliente"_s;
        app::LinhaMenuModulo curva = titAberto;
        curva.caption = u"Curva ABC dos Devedores"_s;
        curva.classe = u"TfrmCurvaABCDevedores"_s;
        app::LinhaMenuModulo romaneios = titAberto;
        romaneios.caption = u"Romaneios em Aberto"_s;
        romaneios.classe = u"TfrmrptrelRomEmAberto"_s;
        // Reused when open.
        app::LinhaMenuModulo porPagamento = titAberto;
        porPagamento.caption = u"Por pagamento"_s;
        porPagamento.classe = u"TrptrelTitPorPagto"_s;
        porPagamento.instancia = app::LinhaMenuModulo::Instancia::Unica;
        // The history windows: a new one every time, at the top left corner.
        app::LinhaMenuModulo titulosExc = manual;
        titulosExc.caption = u"Titulos Cancelados - C.R"_s;
        titulosExc.classe = u"TfrmTitulosExc"_s;
        app::LinhaMenuModulo estornos = manual;
        estornos.caption = u"Baixas Canceladas"_s;
        estornos.classe = u"TfrmEstornoBxCr"_s;
        app::LinhaMenuModulo assiduidade = titAberto;
        assiduidade.caption = u"Assiduidade(Rating)"_s;
        assiduidade.classe = u"TrptrelAssiduidade"_s;
        app::LinhaMenuModulo limite = titAberto;
        limite.caption = u"Limite de Crédito dos Clientes"_s;
        limite.classe = u"TrptrelLimiteCredito"_s;
        // Reused when open, at the top left corner; the menu gives it its side first.
        app::LinhaMenuModulo formas = baixa;
        formas.caption = u"Formas de Recebimento"_s;
        formas.classe = u"Tfrm_Fpgto"_s;
        // The boleto reports: a new window every time, beside the menu.
        app::LinhaMenuModulo emitidos;
        emitidos.caption = u"Boletos Emitidos"_s;
        emitidos.classe = u"TfrmRelBolVct"_s;
        emitidos.instancia = app::LinhaMenuModulo::Instancia::Nova;
        app::LinhaMenuModulo cancelados = emitidos;
        cancelados.caption = u"Boletos Cancelados"_s;
        cancelados.classe = u"TfrmRelBolCan"_s;
        // The CobreBem bank road: a new window each time, at the top left corner.
        app::LinhaMenuModulo composicao;
        composicao.caption = u"Composição Carteira"_s;
        composicao.classe = u"TfrmCompCobranca"_s;
        composicao.instancia = app::LinhaMenuModulo::Instancia::Nova;
        composicao.left = 0;
        app::LinhaMenuModulo remessa = composicao;
        remessa.caption = u"Geração Arq. Remessa"_s;
        remessa.classe = u"TfrmGrcArqRemessa"_s;
        // Reused when open, at the top left corner.
        app::LinhaMenuModulo titulosCliente = baixa;
        titulosCliente.caption = u"Titulos por cliente"_s;
        titulosCliente.classe = u"TF_tituloscli"_s;
        titulosCliente.top = 0;
        app::LinhaMenuModulo cancelamento = composicao;
        cancelamento.caption = u"Cancelamento Arq. Remessa"_s;
        cancelamento.classe = u"TfrmCanCobRegistrada"_s;
        app::LinhaMenuModulo captura = composicao;
        captura.caption = u"Captura Liquidações"_s;
        captura.classe = u"TfrmCapArqRemessa"_s;
        app::LinhaMenuModulo capturaSemRegistro = composicao;
        capturaSemRegistro.caption = u"Captura Liquidações s/ Registro"_s;
        capturaSemRegistro.classe = u"TfrmCapLiqBol"_s;
        app::LinhaMenuModulo paramSerasa = composicao;
        paramSerasa.caption = u"Parâmetros Integração Serasa"_s;
        paramSerasa.classe = u"TfrmParamIntegracaoSerasa"_s;
        app::LinhaMenuModulo serasa = composicao;
        serasa.caption = u"Serasa - Relato Reciprocidade"_s;
        serasa.classe = u"TfrmIntegraSERASA"_s;
        // The rows whose usage row only the first choice writes.
        for (app::LinhaMenuModulo *l :
             {&razonete, &curva, &romaneios, &porPagamento, &estornos, &assiduidade, &limite,
              &emitidos, &cancelados, &composicao, &remessa, &cancelamento, &captura,
              &paramSerasa, &serasa})
            l->usoSoPrimeira = true;
        // "Captura Liquidações" names two captures: each opens only under its group.
        captura.pai = u"Cobrança Escritural"_s;
        capturaSemRegistro.pai = u"Cobrança Escritural Sem Reg."_s;
        // The windows of other areas, not built yet.
        app::LinhaMenuModulo titulos = manual;
        titulos.caption = u"Titulos a Receber"_s;
        titulos.classe = u"TfrmTitulo"_s;
        app::LinhaMenuModulo atraso = titAberto;
        atraso.caption = u"Titulos em atraso - C.R"_s;
        atraso.classe = u"TR_tit_atraso"_s;
        app::LinhaMenuModulo vencimento = titAberto;
        vencimento.caption = u"Por vencimento"_s;
        vencimento.classe = u"TR_tit_venc"_s;
        app::LinhaMenuModulo emissao = titAberto;
        emissao.caption = u"Relatório por Emissão"_s;
        emissao.classe = u"TR_tit_emissao"_s;
        app::LinhaMenuModulo tiposDoctos = composicao;
        tiposDoctos.caption = u"Tipos de Doctos"_s;
        tiposDoctos.classe = u"TfrmTipoDoctos"_s;
        app::LinhaMenuModulo comissao = limite;
        comissao.caption = u"Comissão - CR"_s;
        comissao.classe = u"TfrmrptRelComissaoCR"_s;
        app::LinhaMenuModulo central = composicao;
        central.caption = u"Central de Cobrança Escritural"_s;
        central.classe = u"TfrmGerCobEscr"_s;
        app::LinhaMenuModulo pagtoComissoes = composicao;
        pagtoComissoes.caption = u"Pagamento de Comissões"_s;
        pagtoComissoes.classe = u"TfrmPagtoComissoes"_s;
        return QList<app::LinhaMenuModulo>{
            titulos,   atraso,             vencimento,  emissao,    tiposDoctos, comissao,
            central,   pagtoComissoes,
            manual,    titulosCliente,     baixa,       titAberto,  razonete,    curva,
            romaneios, porPagamento,       titulosExc,  estornos,   assiduidade, limite,
            formas,    emitidos,           cancelados,  composicao, remessa,     cancelamento,
            captura,   capturaSemRegistro, paramSerasa, serasa};
    }();
    return tabela;
}

void seedReceivablesMenu(db::Database &db)
{
    app::gravaLinhasCatalogo(
        db,
        {{SistemaContasReceber(), kMenuBaixaAutomatica, 0, u"Baixas"_s},
         {SistemaContasReceber(), kMenuBaixaAutomatica, kItemBaixaManual, u"Baixa - C.R"_s},
         // The settlement cancellation right, out of the menu tree.
         {SistemaContasReceber(), kMenuBaixaAutomatica, kItemCancelaBaixa,
          u"Cancelar Baixa - C.R"_s, QString(), QString(), false},
         {SistemaContasReceber(), kMenuBaixaAutomatica, kItemBaixaAutomatica,
          u"Baixa Automática"_s},
         {SistemaContasReceber(), kMenuTitulosCliente, kItemTitulosCliente,
          u"Titulos por cliente"_s},
         {SistemaContasReceber(), kMenuRelatoriosBoletos, 0, u"Boletos"_s},
         {SistemaContasReceber(), kMenuRelatoriosBoletos, 1, u"Boletos Emitidos"_s},
         {SistemaContasReceber(), kMenuRelatoriosBoletos, 2, u"Boletos Cancelados"_s},
         // The payment forms' rights item.
         {SistemaContasReceber(), kMenuBaixaAutomatica, kItemFormasRecebimento,
          u"Formas de Recebimento"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, 0, u"Relatórios"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, kItemTitulosAbertos,
          u"Titulos em aberto - C.R"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, kItemRazoneteCliente,
          u"Razonete Cliente"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, kItemCurvaABCDevedores,
          u"Curva ABC dos Devedores"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, kItemRomaneiosEmAberto,
          u"Romaneios em Aberto"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, kItemPorPagamento, u"Por pagamento"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, kItemAssiduidade,
          u"Assiduidade(Rating)"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, kItemLimiteCredito,
          u"Limite de Crédito dos Clientes"_s},
         {SistemaContasReceber(), kMenuHistoricoReceber, 0, u"Históricos"_s},
         {SistemaContasReceber(), kMenuHistoricoReceber, kItemTitulosCancelados,
          u"Titulos Cancelados - C.R"_s},
         {SistemaContasReceber(), kMenuHistoricoReceber, kItemBaixasCanceladas,
          u"Baixas Canceladas"_s},
         {SistemaContasReceber(), kMenuCobrancaEscritural, 0, u"Cobrança Escritural"_s},
         {SistemaContasReceber(), kMenuCobrancaEscritural, kItemComposicaoCarteira,
          u"Composição Carteira"_s},
         {SistemaContasReceber(), kMenuCobrancaEscritural, kItemGeracaoRemessa,
          u"Geração Arq. Remessa"_s},
         {SistemaContasReceber(), kMenuCobrancaEscritural, kItemCancelamentoRemessa,
          u"Cancelamento Arq. Remessa"_s},
         {SistemaContasReceber(), kMenuCobrancaEscritural, kItemCapturaLiquidacoes,
          u"Captura Liquidações"_s},
         {SistemaContasReceber(), kMenuCobrancaSemRegistro, 0, u"Cobrança Escritural Sem Reg."_s},
         {SistemaContasReceber(), kMenuCobrancaSemRegistro, kItemCapturaSemRegistro,
          u"Captura Liquidações s/ Registro"_s},
         {SistemaContasReceber(), kMenuSerasa, 0, u"Serasa"_s},
         {SistemaContasReceber(), kMenuSerasa, kItemParamSerasa, u"Parâmetros Integração Serasa"_s},
         {SistemaContasReceber(), kMenuSerasa, kItemReciprocidadeSerasa,
          u"Serasa - Relato Reciprocidade"_s},
         {SistemaContasReceber(), kMenuBaixaAutomatica, kItemTitulosReceber,
          u"Titulos a Receber"_s},
         {SistemaContasReceber(), kMenuBaixaAutomatica, kItemTiposDoctos, u"Tipos de Doctos"_s},
         {SistemaContasReceber(), kMenuBaixaAutomatica, kItemPagtoComissoes,
          u"Pagamento de Comissões"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, kItemTitulosAtraso,
          u"Titulos em atraso - C.R"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, kItemPorVencimento,
          u"Por vencimento"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, kItemPorEmissao,
          u"Relatório por Emissão"_s},
         {SistemaContasReceber(), kMenuRelatoriosReceber, kItemComissaoCR, u"Comissão - CR"_s},
         {SistemaContasReceber(), kMenuCobrancaEscritural, kItemCentralCobranca,
          u"Central de Cobrança Escritural"_s}},
        app::ColunasClasse::Deixa);
}

} // namespace tarvo::receivables
