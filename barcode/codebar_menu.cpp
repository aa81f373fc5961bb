/*
 * Holds the bar-code menu as one list of routines and derives two tables from it: the dispatch
 * table, which ties a caption to a window class, and the catalogue, which places captions under
 * numbered menus. Both take the caption from the same entry, so the text stored in the catalogue
 * and the text matched on dispatch stay equal. The tables are built on first use and kept for the
 * life of the program, which is why they can be handed out by reference. Seeding writes the
 * catalogue to the database.
 */
#include "barcode/codebar_menu.h"

#include <algorithm>
#include <utility>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using L = app::LinhaMenuModulo;
using I = app::LinhaMenuModulo::Instancia;

// The class's one window, created when none is open, at that place in the main window.
L unica(const char16_t *caption, const char16_t *classe, int left)
{
    L l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    l.instancia = I::Unica;
    l.top = 0;
    l.left = left;
    return l;
}

// The class's one window, modal at the centre of the screen.
L modal(const char16_t *caption, const char16_t *classe)
{
    // Starts from unica, so the instance rule stays one window per class; only the placing
    // changes. The -1 values replace the 0, 0 corner, as the position comes from `centralizada`.
    L l = unica(caption, classe, 0);
    l.modal = true;
    l.centralizada = true;
    l.top = -1;
    l.left = -1;
    return l;
}

// A new modal window each time, freed when it closes.
L modalLiberada(const char16_t *caption, const char16_t *classe)
{
    L l = modal(caption, classe);
    // Overrides the single instance inherited through modal; `liberada` goes with it, since a new
    // window is made at each opening.
    l.instancia = I::Nova;
    l.liberada = true;
    return l;
}

// `menu` and `item` place the routine in the catalogue and are not copied to the dispatch table,
// which takes `linha` alone.
struct Rotina {
    int menu;
    int item;
    L linha;
};

// The places of 1/2 to 1/6, 6/1 and 7/1 are the windows' rights; the others are ours.
const QList<Rotina> &rotinas()
{
    // The order here is the matching order of the dispatch table, not the order of the menu, which
    // LinhasCatalogoCodeBar sorts for itself. Each menu and item pair must stay unique. A number
    // changed here must also change where rights are checked: the manufacturer label save and
    // delete ask for 1, 6 literally.
    static const QList<Rotina> lista{
        {2, 1, unica(u"Operação", u"TfrmCodeBarReceb", 0)},
        {1, 1, unica(u"Funcionários de Recebimento", u"TfrmFuncSeparacao", 0)},
        {1, 2, unica(u"Parâmetros - ZodeZev", u"TfrmParamCodeBar", 0)},
        {2, 2, unica(u"Cancelamento de Etiquetas", u"TfrmCodeBarCancelamento", 0)},
        {1, 5, unica(u"Parâmetros - Leitura GS1 128", u"TfrmParamLeituraGS1_128", 0)},
        {3, 1, unica(u"Etiquetas por Validade", u"TrptrelCodeBarEtiqVal", 240)},
        {3, 2, unica(u"Etiquetas por Clientes", u"TrptrelCodeBarEtiqCli", 240)},
        {3, 3, unica(u"Etiquetas Emitidas X Peso Conf.", u"TrptrelCodeBarEtiqPesoConf", 240)},
        {4, 1, modal(u"Conf.Peso Produto X Pedidos", u"TfrmCodeBarConfPesoProdPed")},
        {4, 2, modal(u"Conf.Produto X Lote", u"TfrmCodeBarConfPesoProdLote")},
        {4, 3, unica(u"Conf.Pedido X Lote", u"TF_orcamentos", 0)},
        {3, 4, unica(u"Auxiliar para Carregamento", u"TrptrelCodeBarAuxCarregamento", 240)},
        {6, 1, unica(u"Endereços", u"TfrmWmsWarehouse", 0)},
        {6, 2, unica(u"Endereçamento/Movimento U.A", u"TfrmWMSEnderecamento", 0)},
        {6, 3, unica(u"Sugestão de Endereço - Carregamento", u"TrptrelWMSSugEndereco", 240)},
        {7, 1, unica(u"Gerenciamento de Inventário", u"TfrmCodeBarInventario", 0)},
        {4, 4, modal(u"Conf.Carregamento", u"TfrmCodeBarConfCarFat")},
        {1, 3, unica(u"Personalização de Etiquetas", u"TfrmCodeBarLayoutEtiquetas", 0)},
        {1, 4, unica(u"Restrições de Validade", u"TfrmCodeBarRestricoesValidade", 0)},
        {5, 2, unica(u"Unificar UAs", u"TfrmWMSUnificarUAs", 0)},
        {5, 1, unica(u"Consulta de Etiquetas", u"TfrmCodeBarConsultaEtiquetas", 0)},
        {4, 5, modal(u"Conf.Carregto. - Pedidos em Aberto", u"TfrmCodeBarConfCarAbe")},
        {1, 6, unica(u"Parâmetros - Etiqueta Custom. Fabric.", u"TfrmEtiqRecebCustom", 0)},
        {4, 6, modalLiberada(u"Conf. Lote X Pedido(WinCe)", u"TfrmWzdCodeBarConfLotePedCE")},
        {3, 5, unica(u"Etiquetas Emitidas Por UA", u"TrptrelCodeBarEtiquetasPorUA", 0)},
    };
    return lista;
}

// A heading becomes a catalogue row with item 0, so routine items must start at 1.
struct Cabecalho {
    int menu;
    const char16_t *titulo;
};

// No heading repeats a routine's caption: a heading of that text would open the routine.
constexpr Cabecalho cabecalhos[] = {
    {1, u"Cadastros"},    {2, u"Recebimento"}, {3, u"Relatórios"},  {4, u"Conferências"},
    {5, u"Etiquetas"},    {6, u"WMS"},         {7, u"Inventário"},
};

} // namespace

// The catalogue rows and the rights checks both use this text as their key, so the two must go on
// taking it from here.
QString SistemaCodeBar()
{
    return u"ZodeZev"_s;
}

const QList<app::LinhaMenuModulo> &TabelaMenuCodeBar()
{
    static const QList<app::LinhaMenuModulo> tabela = [] {
        QList<app::LinhaMenuModulo> t;
        for (const Rotina &r : rotinas())
            t.append(r.linha);
        return t;
    }();
    return tabela;
}

const QList<app::LinhaCatalogoMenu> &LinhasCatalogoCodeBar()
{
    static const QList<app::LinhaCatalogoMenu> linhas = [] {
        QList<app::LinhaCatalogoMenu> l;
        for (const Cabecalho &c : cabecalhos)
            l.append({SistemaCodeBar(), c.menu, 0, QString::fromUtf16(c.titulo)});
        for (const Rotina &r : rotinas())
            l.append({SistemaCodeBar(), r.menu, r.item, r.linha.caption});
        // Pairs compare by menu first and then by item, so heading 4/0 comes before 4/1 to 4/6,
        // and 5/0 follows. std::sort may swap equal elements, which does not matter while the
        // pairs are unique.
        std::sort(l.begin(), l.end(), [](const auto &a, const auto &b) {
            return std::pair(a.menu, a.item) < std::pair(b.menu, b.item);
        });
        return l;
    }();
    return linhas;
}

void seedCodeBarMenu(db::Database &db)
{
    // Deixa leaves the class columns of the catalogue alone; the window classes are held in the
    // dispatch table.
    app::gravaLinhasCatalogo(db, LinhasCatalogoCodeBar(), app::ColunasClasse::Deixa);
}

} // namespace tarvo::barcode
