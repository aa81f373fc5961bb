/*
 * Holds two fixed tables for the commercial allowance menu, one tying each caption to a window
 * class and one of catalogue rows keyed by system, menu and item, and writes the second to the
 * database on request. The item captions are spelt the same in both, so a caption changed in one
 * no longer matches the other.
 */
#include "payables/menu_verba_comercial.h"

#include "payables/verba_comercial.h"

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Marks the row Unica with top 0, so that the table below gives just caption, class and left.
app::LinhaMenuModulo unica(const QString &caption, const QString &classe, int left)
{
    app::LinhaMenuModulo l;
    l.caption = caption;
    l.classe = classe;
    l.instancia = app::LinhaMenuModulo::Instancia::Unica;
    l.top = 0;
    l.left = left;
    return l;
}

} // namespace

const QList<app::LinhaMenuModulo> &TabelaMenuVerbaComercial()
{
    static const QList<app::LinhaMenuModulo> tabela{
        unica(u"Evento"_s, u"TfrmVbComercial"_s, 0),
        unica(u"Extrato"_s, u"TfrmVbExtrato"_s, 0),
        unica(u"Fechamento"_s, u"TfrmVbFechamento"_s, 0),
        unica(u"Extrato Verba Comercial"_s, u"TfrmVbRelExt"_s, 240),
        unica(u"Parâm. Verba Comercial"_s, u"TfrmVbParam"_s, 0),
        unica(u"Dedução Verba x Tipo Movto."_s, u"TfrmParamVbXTipoMovto"_s, 0)};
    return tabela;
}

const QList<app::LinhaCatalogoMenu> &LinhasCatalogoVerbaComercial()
{
    // The lambda runs on the first call alone, and the static list keeps the returned reference
    // valid afterwards. Item 0 carries the caption of the menu group itself.
    static const QList<app::LinhaCatalogoMenu> linhas = [] {
        const QString s = SistemaVerbaComercial();
        return QList<app::LinhaCatalogoMenu>{
            {s, kMenuVerbaCadastros, 0, u"Cadastros"_s},
            {s, kMenuVerbaCadastros, kItemVerbaEventos, u"Evento"_s},
            {s, kMenuVerbaMovimentos, 0, u"Movimentação"_s},
            {s, kMenuVerbaMovimentos, kItemVerbaExtrato, u"Extrato"_s},
            {s, kMenuVerbaMovimentos, kItemVerbaFechamento, u"Fechamento"_s},
            {s, kMenuVerbaRelatorios, 0, u"Relatórios"_s},
            {s, kMenuVerbaRelatorios, kItemVerbaRelExtrato, u"Extrato Verba Comercial"_s},
            {s, kMenuVerbaParametros, 0, u"Parâmetros"_s},
            {s, kMenuVerbaParametros, kItemVerbaParametros, u"Parâm. Verba Comercial"_s},
            {s, kMenuVerbaParametros, kItemVerbaDeducoes, u"Dedução Verba x Tipo Movto."_s}};
    }();
    return linhas;
}

void seedMenuVerbaComercial(db::Database &db)
{
    // ColunasClasse::Deixa is passed because these rows carry no class columns.
    app::gravaLinhasCatalogo(db, LinhasCatalogoVerbaComercial(), app::ColunasClasse::Deixa);
}

} // namespace tarvo::payables
