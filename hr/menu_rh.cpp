/*
 * Builds the fixed tables behind the two personnel menus and writes their catalogue rows to the
 * database. The dispatch tables tie a caption to a window class, while the catalogue ties a
 * system, menu and item number to a caption. Each table is a local static, built on the first call
 * and then returned by reference.
 */
#include "hr/menu_rh.h"

#include "hr/depto_pessoal.h"
#include "hr/rh_comum.h"

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

// Rows made here are single-instance; the caller chooses the position and whether use is recorded.
app::LinhaMenuModulo linha(const QString &caption, const QString &classe, int top, int left,
                           bool gravaUso)
{
    app::LinhaMenuModulo l;
    l.caption = caption;
    l.classe = classe;
    l.instancia = app::LinhaMenuModulo::Instancia::Unica;
    l.top = top;
    l.left = left;
    l.gravaUso = gravaUso;
    return l;
}

} // namespace

const QList<app::LinhaMenuModulo> &TabelaMenuDepartamentoPessoal()
{
    static const QList<app::LinhaMenuModulo> t{
        linha(u"Setores"_s, u"TfrmRHSetores"_s, 0, 0, true),
        linha(u"Cargos"_s, u"TfrmRHCargos"_s, 0, 0, true),
        linha(u"Colaboradores"_s, u"TfrmRHColaboradores"_s, 0, 0, true),
    };
    return t;
}

const QList<app::LinhaMenuModulo> &TabelaMenuDpPessoal()
{
    static const QList<app::LinhaMenuModulo> t{
        linha(u"Colaborador"_s, u"TfrmDpColaborador"_s, 100, 100, false),
        linha(u"Ficha Financeira"_s, u"TfrmDpFichaFinanc"_s, 50, 50, false),
        linha(u"Tipo Despesa"_s, u"TfrmDpTipoDespesa"_s, 100, 100, false),
    };
    return t;
}

const QList<app::LinhaCatalogoMenu> &LinhasCatalogoRH()
{
    // Item 0 carries the menu's own title. Item numbers restart in each system and are not row
    // indexes of the dispatch tables: "Setores" is item 2 here but the first row there.
    static const QList<app::LinhaCatalogoMenu> l{
        {SistemaDepartamentoPessoal(), 1, 0, u"Cadastros"_s},
        {SistemaDepartamentoPessoal(), 1, 1, u"Colaboradores"_s},
        {SistemaDepartamentoPessoal(), 1, 2, u"Setores"_s},
        {SistemaDepartamentoPessoal(), 1, 3, u"Cargos"_s},
        {SistemaDeptoPessoal(), 1, 0, u"Depto Pessoal"_s},
        {SistemaDeptoPessoal(), 1, kItemDpColaborador, u"Colaborador"_s},
        {SistemaDeptoPessoal(), 1, kItemDpFichaFinanceira, u"Ficha Financeira"_s},
        {SistemaDeptoPessoal(), 1, kItemDpTipoDespesa, u"Tipo Despesa"_s},
    };
    return l;
}

void seedMenusRH(db::Database &db)
{
    app::gravaLinhasCatalogo(db, LinhasCatalogoRH(), app::ColunasClasse::Deixa);
}

} // namespace tarvo::hr
