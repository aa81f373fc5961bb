/*
 * Keeps one list of the production routines and derives two tables from it: the dispatch table, in
 * the list's own order, and the catalogue, sorted by menu and item with the group titles added.
 * Since both take the caption from the same row, the text stored in the catalogue is the text the
 * dispatch table holds. The lists are built at their first use and then stay unchanged, and
 * seedPCPMenu writes the catalogue to the database.
 */
#include "production/pcp_menu.h"

#include "production/pcp_comum.h"

#include <algorithm>
#include <utility>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

using L = app::LinhaMenuModulo;

// The class's one window at the top of the main window, at that left.
L unica(const char16_t *caption, const char16_t *classe, int left)
{
    L l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    l.instancia = L::Instancia::Unica;
    l.top = 0;
    l.left = left;
    return l;
}

// Starts from the row unica builds at left 0 and changes only the instance kind.
L nova(const char16_t *caption, const char16_t *classe)
{
    L l = unica(caption, classe, 0);
    l.instancia = L::Instancia::Nova;
    return l;
}

// The place in the catalogue, menu and item, beside the row that opens the window. The place is
// kept apart because the dispatch row does not carry it.
struct Rotina {
    int menu;
    int item;
    L linha;
};

// Production orders check the parameters' right 1/1; their own row sits at 2/2. Hours, labour
// and sequences sit where their windows check their rights (1/3, 1/4, 1/6).
const QList<Rotina> &rotinas()
{
    // The order here is the matching order of TabelaMenuPCP and has no effect on the catalogue,
    // which is sorted later. The numbers are more than positions: windows check their rights on
    // them, so renumbering a row separates it from its right.
    static const QList<Rotina> lista{
        {3, 1, unica(u"Produção e Perdas", u"TfrmPCPApontProducao", 0)},
        {1, 7, unica(u"Árvore/Formulação", u"TfrmPCPArvoreFormul", 0)},
        {1, 8, unica(u"Plano de Vendas", u"TfrmPCPPlanoVendas", 0)},
        {1, 9, nova(u"Layout Etiquetas", u"TfrmLayoutEtiqPesoItemSepAut")},
        {2, 2, unica(u"Ordem de Produção", u"TfrmPCPOrdemProducao", 0)},
        {1, 5, unica(u"Produtos/Mat. por Posto Trabalho", u"TfrmPCPProdPostotrab", 0)},
        {1, 6, unica(u"Sequência de Fabricação", u"TfrmPCPSeqFabric", 0)},
        {1, 4, unica(u"Mão de Obra X Posto Trabalho", u"TfrmPCPMOPostoTrab", 0)},
        {1, 3, unica(u"Horas Disponíveis", u"TfrmPCPHrsDisp", 0)},
        {1, 2, unica(u"Postos de Trabalho", u"TfrmPCPPostoTrab", 0)},
        {1, 1, unica(u"Parâmetros de Produção", u"TfrmPCPParam", 0)},
        {2, 1, unica(u"Gerar Plano de Produção", u"TfrmPCPPlanoProducao", 0)},
        {2, 3, unica(u"Gerar Necessidades", u"TfrmPCPNecessidades", 0)},
        {2, 4, unica(u"Necessidades vs Capacidade", u"TfrmPCPNecesXCapac", 0)},
        {4, 1, unica(u"Relatório Plano de Vendas", u"TrptrelPCPPlanoVendas", 240)},
        {4, 2, unica(u"Plano de Produção", u"TrptrelPCPPlanoProducao", 240)},
        {4, 3, unica(u"Necessidades", u"TrptrelPCPNecessidades", 240)},
        {4, 4, unica(u"Plano X Produção Realizada", u"TrptrelPCPPlanoXProduzido", 0)},
        {4, 5, unica(u"Evolução da Produção", u"TrptrelPCPEvolProd", 0)},
        {4, 6, unica(u"Evolução da Perda", u"TrptrelPCPEvolPerda", 0)},
        {4, 7, unica(u"Estatísticas das Perdas", u"TrptrelPCPEstPerda", 0)},
        {4, 8, unica(u"Relação de OP", u"TrptrelPCPOrdemProducao", 240)},
        {4, 9, unica(u"Ordem de Produção X Apontamento", u"TrptrelPCPOrdemProdXApont", 240)},
        {4, 10, unica(u"Análise de Rastreabilidade", u"TrptrelPCPAnaliseRastreabilidade", 240)},
    };
    return lista;
}

struct Grupo {
    int menu;
    const char16_t *titulo;
};

// Each menu number used in the routine list has its title here; a routine under a new number would
// need a new group row.
constexpr Grupo grupos[] = {
    {1, u"Tabelas"},
    {2, u"Processos e Ajustes"},
    {3, u"Apontamentos"},
    {4, u"Relatórios"},
};

} // namespace

const QList<app::LinhaMenuModulo> &TabelaMenuPCP()
{
    // Built once, at the first call; the reference returned stays valid until the program ends.
    static const QList<app::LinhaMenuModulo> tabela = [] {
        QList<app::LinhaMenuModulo> t;
        for (const Rotina &r : rotinas())
            t.append(r.linha);
        return t;
    }();
    return tabela;
}

const QList<app::LinhaCatalogoMenu> &LinhasCatalogoPCP()
{
    static const QList<app::LinhaCatalogoMenu> linhas = [] {
        QList<app::LinhaCatalogoMenu> l;
        // Item 0 marks the group's own row and sorts it ahead of its routines, which start at 1.
        for (const Grupo &g : grupos)
            l.append({SistemaPcp(), g.menu, 0, QString::fromUtf16(g.titulo)});
        for (const Rotina &r : rotinas())
            l.append({SistemaPcp(), r.menu, r.item, r.linha.caption});
        // Compares the numbers, not their text, so 4/0 comes first, then 4/1, and 4/10 follows
        // 4/9. No two rows share a pair, which leaves no ties for the sort to order freely.
        std::sort(l.begin(), l.end(), [](const auto &a, const auto &b) {
            return std::pair(a.menu, a.item) < std::pair(b.menu, b.item);
        });
        return l;
    }();
    return linhas;
}

void seedPCPMenu(db::Database &db)
{
    // Writes the sorted catalogue, groups included, not the dispatch table.
    app::gravaLinhasCatalogo(db, LinhasCatalogoPCP(), app::ColunasClasse::Deixa);
}

} // namespace tarvo::production
