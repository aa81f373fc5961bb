/*
 * Holds the fiscal partners menu twice: as a fixed table from caption to window class, and as
 * catalogue rows that the seed writes to the database. The six captions of the table appear word
 * for word among the seeded routines, so a caption changed in one place has to be changed in the
 * other.
 */
#include "taxbooks/fiscal_partners_menu.h"

#include "framework/app/menu_catalogue.h"

namespace tarvo::taxbooks {

namespace {

app::LinhaMenuModulo linha(const char16_t *caption, const char16_t *classe)
{
    app::LinhaMenuModulo l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    l.instancia = app::LinhaMenuModulo::Instancia::Unica;
    l.top = 0;
    l.left = 0;
    return l;
}

} // namespace

// The same text goes into every seeded row as its system name.
QString SistemaParceirosFiscais()
{
    return QStringLiteral("Parceiros Fiscais");
}

const QList<app::LinhaMenuModulo> &TabelaMenuParceirosFiscais()
{
    static const QList<app::LinhaMenuModulo> tabela{
        linha(u"Relação Mix Fiscal x CFOP", u"TfrmMXFRelacaoCFOP"),
        linha(u"Importação das Correções", u"TfrmMXFImportacaoProdutos"),
        linha(u"Auditoria de Importações", u"TfrmMXFAuditoriaImportacoes"),
        linha(u"Geração", u"TfrmIntegracaoContabil"),
        linha(u"Cadastro do histórico padrão", u"TfrmCodHistorico"),
        linha(u"Cadastro Cuca Fresca", u"TfrmCadCucaFresca")};
    return tabela;
}

// Derived from the table, in its order, so a window added there appears here without further
// change.
QStringList ClassesMenuParceirosFiscais()
{
    QStringList classes;
    for (const app::LinhaMenuModulo &l : TabelaMenuParceirosFiscais())
        classes << l.classe;
    return classes;
}

void seedParceirosFiscaisMenu(db::Database &db)
{
    // The relation reads its rights from menu 1 item 1, the Cuca Fresca register from menu 2
    // item 3.
    const QString s = SistemaParceirosFiscais();
    // Captures the system name by reference, which holds because the rows are built before the
    // function returns.
    const auto r = [&s](int menu, int item, const char16_t *descricao) {
        app::LinhaCatalogoMenu l;
        l.sistema = s;
        l.menu = menu;
        l.item = item;
        l.descricao = QString::fromUtf16(descricao);
        return l;
    };
    // Item 0 carries the group's caption and the items from 1 its routines, so menu 1 has three
    // routines and menu 2 another three.
    app::gravaLinhasCatalogo(db,
                             {r(1, 0, u"Mix Fiscal"), r(1, 1, u"Relação Mix Fiscal x CFOP"),
                              r(1, 2, u"Importação das Correções"),
                              r(1, 3, u"Auditoria de Importações"), r(2, 0, u"Integração Contábil"),
                              r(2, 1, u"Geração"), r(2, 2, u"Cadastro do histórico padrão"),
                              r(2, 3, u"Cadastro Cuca Fresca")},
                             app::ColunasClasse::Deixa);
}

} // namespace tarvo::taxbooks
