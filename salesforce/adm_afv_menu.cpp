#include "salesforce/adm_afv_menu.h"

#include "salesforce/pdas_config.h"

#include <algorithm>
#include <utility>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

using L = app::LinhaMenuModulo;
using I = app::LinhaMenuModulo::Instancia;

// Created, centred, shown modally and freed when it closes.
L modal(const char16_t *caption, const char16_t *classe)
{
    L l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    l.instancia = I::Nova;
    l.modal = true;
    l.centralizada = true;
    l.top = -1;
    l.left = -1;
    l.liberada = true;
    return l;
}

// The class's one window, created when none is open, with no usage row.
L unica(const char16_t *caption, const char16_t *classe, bool noCanto)
{
    L l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    l.instancia = I::Unica;
    l.gravaUso = false;
    l.top = 0;
    l.left = noCanto ? 0 : 240;
    return l;
}

L semUso(L l)
{
    l.gravaUso = false;
    return l;
}

struct Rotina {
    int menu;
    int item;
    L linha;
};

// The places the windows' rights name are fixed (2/1-3, 3/3, 3/4, 4/1-6, 4/8, 4/10-12); the
// others are ours, grouped under the headings below.
const QList<Rotina> &rotinas()
{
    static const QList<Rotina> lista{
        {1, 1, modal(u"Cadastro PDAs", u"TfrmCadastroPdas")},
        {1, 2, modal(u"Configuração PDAs", u"TfrmPdasConfig")},
        {1, 3, modal(u"Autorização de Vendedor", u"TfrmAutorizacaoVend")},
        {1, 4, modal(u"Autorização de Supervisor", u"TfrmAutorizacaoSuper")},
        {2, 1, modal(u"Segmentos", u"TfrmCadSegmento")},
        {2, 2, modal(u"Estrutura", u"TfrmCadEstruturas")},
        {2, 3, modal(u"Segmentos de Distribuição", u"TfrmSegmentoDistrib")},
        {5, 1, modal(u"Jobs", u"TfrmCadastroJobs")},
        {5, 2, modal(u"Agendamentos", u"TfrmAgendamentos")},
        {3, 1, modal(u"Capturar", u"TfrmCapturarGPS")},
        {3, 2, modal(u"Distribuir", u"TfrmDistribuirGPS")},
        {3, 3, modal(u"Cadastro GPS-PDAs", u"TfrmCadastroPDAsGPS")},
        {3, 4, modal(u"Parâmetros Gerais", u"TfrmParametrosGerais")},
        {3, 5, modal(u"Autorização", u"TfrmAutorizacaoGPS")},
        {4, 1, modal(u"Descontos Fixos", u"TfrmDescontosFixos")},
        {4, 2, modal(u"Regras de Bonificação", u"TfrmBonificacao")},
        {4, 3, modal(u"Prazos e Características", u"TfrmPrazos")},
        {4, 4, modal(u"Perfil Pedido", u"TfrmPerfilPedido")},
        {4, 5, modal(u"Config. Verba x Lista de Preços", u"TfrmConfigVerbaLista")},
        {4, 6, modal(u"Parâm. Bloqueio de Clientes", u"TfrmParamBloqClientes")},
        {5, 3, modal(u"Suspensão Integração SAP", u"TfrmSuspensaoIntegraSAP")},
        {4, 8, modal(u"Regras de Alertas AFV", u"TfrmRegrasAlertas")},
        {5, 4, semUso(modal(u"Pedidos - Integração SAP", u"TfrmConsultaPedidosSAP"))},
        {4, 10, modal(u"Config. Comercial de Clientes", u"TfrmConfigComCliente")},
        {4, 11, modal(u"Config. Comercial de Canais", u"TfrmConfigComCanal")},
        {4, 12, modal(u"Config. Comercial de Filiais", u"TfrmConfigComFilial")},
        {4, 7, unica(u"Índice de Reajuste", u"TfrmIndiceReajusteAFV", false)},
        {4, 9, unica(u"Config. Histórico de Venda", u"TfrmConfigHistVenda", false)},
        {4, 13, unica(u"Serviços Agregados", u"TfrmServicosAgregados", false)},
        {6, 1, unica(u"Por segmento (atividade)", u"TfrmMixIdealAtividade", true)},
        {6, 2, unica(u"Por cliente", u"TfrmMixIdealCliente", true)},
        {6, 3, unica(u"Livre promocional", u"TfrmMixIdealLivre", true)},
    };
    return lista;
}

struct Cabecalho {
    int menu;
    const char16_t *titulo;
};

// No heading repeats a routine's caption: a heading of that text would open the routine.
constexpr Cabecalho cabecalhos[] = {
    {1, u"PDAs"},      {2, u"Segmentação"},          {3, u"GPS"},
    {4, u"Comercial"}, {5, u"Serviços Automáticos"}, {6, u"Mix Ideal"},
};

} // namespace

bool RotinaExigeHabilitacaoAfv(const QString &caption)
{
    return caption == u"Configuração PDAs"_s || caption == u"Autorização de Vendedor"_s ||
           caption == u"Autorização de Supervisor"_s;
}

const QList<app::LinhaMenuModulo> &TabelaMenuAdmAfv()
{
    static const QList<app::LinhaMenuModulo> tabela = [] {
        QList<app::LinhaMenuModulo> t;
        for (const Rotina &r : rotinas())
            t.append(r.linha);
        return t;
    }();
    return tabela;
}

QString SistemaAgendamentos()
{
    return u"ZERUZIVAZ IZORODU"_s;
}

const QList<app::LinhaCatalogoMenu> &LinhasCatalogoAdmAfv()
{
    static const QList<app::LinhaCatalogoMenu> linhas = [] {
        QList<app::LinhaCatalogoMenu> l;
        for (const Cabecalho &c : cabecalhos)
            l.append({SistemaAdmAfv(), c.menu, 0, QString::fromUtf16(c.titulo)});
        for (const Rotina &r : rotinas())
            l.append({SistemaAdmAfv(), r.menu, r.item, r.linha.caption});
        // Rights, not routines: the contingency codes of the configuration window.
        app::LinhaCatalogoMenu contingencia{SistemaAdmAfv(), 1, 5, RotinaContingenciaPdas()};
        contingencia.visivel = false;
        l.append(contingencia);
        std::sort(l.begin(), l.end(), [](const auto &a, const auto &b) {
            return std::pair(a.menu, a.item) < std::pair(b.menu, b.item);
        });
        // The schedules window's buttons.
        app::LinhaCatalogoMenu agendamentos{SistemaAgendamentos(), 5, 5, u"Agendamentos"_s};
        agendamentos.visivel = false;
        l.append(agendamentos);
        return l;
    }();
    return linhas;
}

void seedAdmAfvMenu(db::Database &db)
{
    app::gravaLinhasCatalogo(db, LinhasCatalogoAdmAfv(), app::ColunasClasse::Deixa);
}

std::pair<int, int> LugarRotinaAdmAfv(const QString &caption)
{
    for (const Rotina &r : rotinas()) {
        if (r.linha.caption == caption)
            return {r.menu, r.item};
    }
    return {0, 0};
}

} // namespace tarvo::salesforce
