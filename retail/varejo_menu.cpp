/*
 * Builds the retail menu from one list of routines. rotinas() holds the menu, item and window of
 * each routine; TabelaMenuVarejo() takes the dispatch lines from it, and LinhasCatalogoVarejo()
 * takes the captions and adds the headings, so a routine's caption in the catalogue equals the one
 * that opens its window. The lists are built on first use and kept until the program ends, and
 * seedVarejoMenu() writes the catalogue rows to the database.
 */
#include "retail/varejo_menu.h"

#include <algorithm>
#include <utility>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// The class's one window, created when none is open, placed at the top left.
app::LinhaMenuModulo unica(const char16_t *caption, const char16_t *classe, bool noCanto = true)
{
    app::LinhaMenuModulo l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    l.instancia = app::LinhaMenuModulo::Instancia::Unica;
    // With noCanto false, top and left are -1 and centralizada is set, so the window is not placed
    // at 0,0.
    l.top = noCanto ? 0 : -1;
    l.left = noCanto ? 0 : -1;
    l.centralizada = !noCanto;
    return l;
}

struct Rotina {
    int menu;
    int item;
    app::LinhaMenuModulo linha;
};

// A routine added here reaches both the dispatch table and the catalogue. Its menu and item decide
// its place in the catalogue, so the pair must not repeat that of another row.
const QList<Rotina> &rotinas()
{
    static const QList<Rotina> lista{
        {1, 1, unica(u"Caixa", u"Tfrm_Caixas")},
        {1, 2, unica(u"Kit Promocional", u"TfrmKitsPromocionais")},
        {1, 3, unica(u"Credenciadoras", u"TfrmCredenciadorasCartao")},
        {1, 4, unica(u"Usuários", u"TfrmPDVUsuarios")},
        {1, 5, unica(u"Controles para Sangria", u"TfrmPDVControleSangria")},
        {2, 1, unica(u"PDV", u"TfrmGerArqTxt")},
        {2, 2, unica(u"Busca Preço", u"TfrmGerArqPrecoPDV")},
        {3, 1, unica(u"Capturar Movimento", u"TfrmCapMovPDV")},
        {3, 2, unica(u"Cancelar Movimento", u"TfrmCancelECF")},
        {3, 3, unica(u"Pré-Venda Avance", u"TfrmExportaPRVAvance")},
        {4, 1, unica(u"Acompanhamento dos Caixas", u"TrptrelAcompanhamentoCaixasPDV")},
        // The shelf-label window keeps its own centred place.
        {4, 2, unica(u"Impressão de Etiquetas de Gôndola", u"TfrmImpressaoEtiquetasGondola",
                     false)},
    };
    return lista;
}

struct Cabecalho {
    int menu;
    const char16_t *titulo;
};

// No heading repeats a routine's caption: a heading of that text would open the routine.
constexpr Cabecalho cabecalhos[] = {
    {1, u"Cadastros"}, {2, u"Arquivos para PDV"}, {3, u"Movimento"}, {4, u"Acompanhamento"}};

} // namespace

QString SistemaVarejo()
{
    return u"Administração Varejo"_s;
}

const QList<app::LinhaMenuModulo> &TabelaMenuVarejo()
{
    static const QList<app::LinhaMenuModulo> tabela = [] {
        QList<app::LinhaMenuModulo> t;
        for (const Rotina &r : rotinas())
            t.append(r.linha);
        return t;
    }();
    return tabela;
}

const QList<app::LinhaCatalogoMenu> &LinhasCatalogoVarejo()
{
    static const QList<app::LinhaCatalogoMenu> linhas = [] {
        QList<app::LinhaCatalogoMenu> l;
        for (const Cabecalho &c : cabecalhos)
            l.append({SistemaVarejo(), c.menu, 0, QString::fromUtf16(c.titulo)});
        for (const Rotina &r : rotinas())
            l.append({SistemaVarejo(), r.menu, r.item, r.linha.caption});
        // The headings were appended first; sorting by menu and item puts each one, with item 0,
        // ahead of its routines: (1,0), (1,1) to (1,5), (2,0) and so on, 16 rows in all.
        std::sort(l.begin(), l.end(), [](const auto &a, const auto &b) {
            return std::pair(a.menu, a.item) < std::pair(b.menu, b.item);
        });
        return l;
    }();
    return linhas;
}

void seedVarejoMenu(db::Database &db)
{
    app::gravaLinhasCatalogo(db, LinhasCatalogoVarejo(), app::ColunasClasse::Deixa);
}

} // namespace tarvo::retail
