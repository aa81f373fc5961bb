#include "shell/logistics_menu.h"

#include "framework/app/menu_catalogue.h"

#include <algorithm>
#include <utility>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

using L = purchasing::LinhaMenuModulo;
using I = purchasing::LinhaMenuModulo::Instancia;

// Kept: the class's one window, created when none is open, placed and brought forward.
L mantida(const char16_t *caption, const char16_t *classe, int left)
{
    L l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    l.instancia = I::Unica;
    l.top = 0;
    l.left = left;
    return l;
}

L nova(L l)
{
    l.instancia = I::Nova;
    return l;
}

L modal(L l, bool centralizada)
{
    l.modal = true;
    l.centralizada = centralizada;
    l.top = -1;
    l.left = -1;
    return l;
}

struct Rotina {
    int menu;
    int item;
    L linha;
};

// The routines in the order their captions are compared, each with its catalogue place. The
// places the rights of the windows name are fixed (1/1, 1/3, 1/4, 1/5, 1/6, 4/1, 4/2, 7/3, 8/9,
// 8/10, 10/2, 11/1, 11/2); the others are ours, grouped under the headings below.
const QList<Rotina> &rotinas()
{
    static const QList<Rotina> lista = [] {
        L recebimento = mantida(u"Recebimento Romaneio", u"TfrmRecRomaneio", 0);
        recebimento.exibe = false;
        L acompanhamento =
            nova(modal(mantida(u"Acompanhamento de Veículo", u"TfrmRelAcompVeiculo", 0), false));
        acompanhamento.liberada = true;
        L compoAuto3 =
            nova(modal(mantida(u"Composição Automática III", u"TfrmCompoAuto3", 0), true));
        compoAuto3.liberada = true;
        const auto centrada = [](const char16_t *caption, const char16_t *classe) {
            return modal(mantida(caption, classe, 0), true);
        };
        return QList<Rotina>{
            {1, 1, mantida(u"Itinerário", u"Tfrm_Itinerario", 0)},
            {1, 2, mantida(u"Ocorrência de Romaneio", u"Tfrm_OcoRomaneio", 0)},
            {1, 4, mantida(u"Veículo", u"Tfrm_veiculo", 0)},
            {4, 1, mantida(u"Evento do Veículo", u"TfrmRomaEventoVei", 0)},
            {4, 2, mantida(u"Lançamento de Evento", u"TfrmRomaLancEventoVei", 0)},
            {2, 1, mantida(u"Composição", u"TfrmComposicao", 0)},
            {2, 2, recebimento},
            {1, 3, mantida(u"Motorista", u"Tfrm_Motorista", 0)},
            {2, 3, mantida(u"Histórico Romaneios", u"TfrmRomaHistorico", 240)},
            {2, 4, mantida(u"Separação de Mercadorias", u"TfrmSeparaProdRoma", 240)},
            {4, 3, acompanhamento},
            {3, 1, mantida(u"Composição Automática I", u"TfrmCompoAuto1", 0)},
            {3, 2, mantida(u"Composição Automática II", u"TfrmCompoAuto2", 0)},
            {3, 4, mantida(u"Ajuste Seq. Entrega Itn. Prim.", u"TfrmAjuSeqEntrega", 0)},
            {3, 5, mantida(u"Ajuste Seq. Entrega Itn. Sec.", u"TfrmAjuSeqEntregaSec", 0)},
            {5, 1, mantida(u"Produto X Clientes-Romaneio", u"TfrmRelProXCliPorRom", 240)},
            {5, 2, mantida(u"Gerenc.Ocorrências Logísticas", u"TfrmRelGerOcoLog", 240)},
            {5, 3, mantida(u"Mercadorias para Carregamento", u"TfrmRelMercCarreg", 240)},
            {5, 4,
             mantida(u"Gerenc.Ocorrência Logística II", u"TfrmGerenc_Ocor_LogisticasII", 240)},
            {5, 5,
             mantida(u"Pedidos s/ Romaneio de Carga", u"TfrmrptrelPDNVincRomCarga", 240)},
            {3, 3, compoAuto3},
            {5, 6, mantida(u"Entregas por Motorista", u"TrptrelEntregasPorMotorista", 240)},
            {6, 1, centrada(u"Averbação - Porto Seguro", u"TfrmAverbCarga")},
            {1, 5, mantida(u"Funcionários de Separação", u"TfrmFuncSeparacao", 0)},
            {2, 5, nova(mantida(u"Etiquetas de Volumes", u"TrptrelImpEtiqVol", 240))},
            {1, 6, mantida(u"Frete Fixo", u"TfrmFreteFixo", 0)},
            {8, 1, mantida(u"Store WMS", u"TfrmIntegracaoStoreWMS", 0)},
            {8, 10,
             mantida(u"Parâmetros - Parceiros Logísticos", u"TfrmParceirosLogParam", 0)},
            {6, 2, centrada(u"Averbação - Oriente", u"TfrmAverbCargaOriente")},
            {9, 1, centrada(u"Enviar MDF-e para SEFAZ", u"TfrmEnviarMDFeSEFAZ")},
            {10, 1,
             nova(modal(mantida(u"Grid de Análises Logísticas", u"TfrmGridAnalisesLogisticas",
                                0),
                        false))},
            // Closed through its print button, the register itself opens the DAMDFE print.
            {9, 2, centrada(u"Registro MDFe", u"TfrmRegistroMDFe")},
            {9, 3, centrada(u"Impressão DAMDFe", u"TfrmImpressaoDAMDFe")},
            {9, 4, centrada(u"Cancela MDFe", u"TfrmCancelamentoMDFe")},
            {9, 5, centrada(u"Encerramento MDFe", u"TfrmEncerramentoMDFe")},
            {9, 6, centrada(u"Consultar MDFe", u"TfrmConsultarMDFe")},
            {9, 7, centrada(u"Parâmetros MDFe", u"TfrmParametrosMDFe")},
            {8, 2, modal(mantida(u"SimpliRoute", u"TfrmIntegracaoSimpliRoute", 0), false)},
            {8, 3, modal(mantida(u"AgileProcess", u"TfrmIntegracaoAgileProcess", 0), false)},
            {8, 5, mantida(u"Parâmetros - SimpliRoute", u"TfrmParamSimpliRoute", 0)},
            {7, 3, mantida(u"Tabela de Frete", u"TfrmTabelaFrete", 0)},
            {8, 4, centrada(u"WMS ViaExpress", u"TfrmIntegracaoWMSExpress")},
            {8, 9, mantida(u"Parâmetros - WMS ViaExpress", u"TfrmParamWMSViaExpress", 0)},
            {11, 1, mantida(u"Layout Registro de Entregas", u"TfrmLayoutRegistroEntrega", 0)},
            {11, 2,
             mantida(u"Retorno Registro de Entregas", u"TfrmRetornoRegistroEntrega", 0)},
        };
    }();
    return lista;
}

struct Cabecalho {
    int menu;
    const char16_t *titulo;
};

// No heading repeats a routine's caption: a heading of that text would open the routine.
constexpr Cabecalho cabecalhos[] = {
    {1, u"Cadastros"},       {2, u"Romaneios"},
    {3, u"Composição de Lotes"}, {4, u"Eventos de Veículos"},
    {5, u"Relatórios"},      {6, u"Averbação de Cargas"},
    {7, u"Fretes"},          {8, u"Parceiros Logísticos"},
    {9, u"MDF-e"},           {10, u"Análises Logísticas"},
    {11, u"Registro de Entregas"},
};

} // namespace

QString SistemaLogistica()
{
    return u"Logística"_s;
}

const QList<purchasing::LinhaMenuModulo> &TabelaMenuLogistica()
{
    static const QList<purchasing::LinhaMenuModulo> tabela = [] {
        QList<purchasing::LinhaMenuModulo> t;
        for (const Rotina &r : rotinas())
            t.append(r.linha);
        return t;
    }();
    return tabela;
}

MenuItemLogistica ItemGerenciaAnalises()
{
    return {10, 2};
}

const QList<app::LinhaCatalogoMenu> &LinhasCatalogoLogistica()
{
    static const QList<app::LinhaCatalogoMenu> linhas = [] {
        QList<app::LinhaCatalogoMenu> l;
        for (const Cabecalho &c : cabecalhos)
            l.append({SistemaLogistica(), c.menu, 0, QString::fromUtf16(c.titulo)});
        for (const Rotina &r : rotinas())
            l.append({SistemaLogistica(), r.menu, r.item, r.linha.caption});
        // The analyses' management right: a right the analysis centre reads, not a routine.
        app::LinhaCatalogoMenu gerencia{SistemaLogistica(), ItemGerenciaAnalises().menu,
                                        ItemGerenciaAnalises().item,
                                        u"Gerenciamento de Análises"_s};
        gerencia.visivel = false;
        l.append(gerencia);
        std::sort(l.begin(), l.end(), [](const auto &a, const auto &b) {
            return std::pair(a.menu, a.item) < std::pair(b.menu, b.item);
        });
        return l;
    }();
    return linhas;
}

void MoveLinhasMenuLogistica(db::Database &db)
{
    app::moveLinhasPorDescricao(db, SistemaLogistica(), LinhasCatalogoLogistica());
}

void seedLogisticsMenu(db::Database &db)
{
    app::gravaLinhasCatalogo(db, LinhasCatalogoLogistica(), app::ColunasClasse::Deixa);
}

} // namespace tarvo::shell
