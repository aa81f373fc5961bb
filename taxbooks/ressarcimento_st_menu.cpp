#include "taxbooks/ressarcimento_st_menu.h"

#include "framework/app/menu_catalogue.h"

namespace tarvo::taxbooks {

namespace {

app::LinhaMenuModulo linha(const char16_t *caption, const char16_t *classe, int left = 0)
{
    app::LinhaMenuModulo l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    l.instancia = app::LinhaMenuModulo::Instancia::Unica;
    l.top = 0;
    l.left = left;
    return l;
}

} // namespace

QString SistemaRessarcimentos()
{
    return QStringLiteral("Ressarcimentos");
}

const QList<app::LinhaMenuModulo> &TabelaMenuRessarcimentos()
{
    // A window not registered yet opens the placeholder.
    static const QList<app::LinhaMenuModulo> tabela{
        linha(u"Processar Movimento", u"TfrmProcessarRICMS"),
        linha(u"Manutenção de Movimentos", u"TfrmManutencaoRICMS"),
        linha(u"Relatório", u"TfrmRelRICMS", 240),
        linha(u"Produtos Excluidos", u"TfrmProdutosExcRessarc")};
    return tabela;
}

QStringList ClassesMenuRessarcimentos()
{
    QStringList classes;
    for (const app::LinhaMenuModulo &l : TabelaMenuRessarcimentos())
        classes << l.classe;
    return classes;
}

void seedRessarcimentosMenu(db::Database &db)
{
    const QString s = SistemaRessarcimentos();
    const auto r = [&s](int item, const char16_t *descricao) {
        app::LinhaCatalogoMenu l;
        l.sistema = s;
        l.menu = 1;
        l.item = item;
        l.descricao = QString::fromUtf16(descricao);
        return l;
    };
    app::gravaLinhasCatalogo(db,
                             {r(0, u"Ressarcimento de ICMS ST"), r(1, u"Processar Movimento"),
                              r(2, u"Manutenção de Movimentos"), r(3, u"Relatório"),
                              r(4, u"Produtos Excluidos")},
                             app::ColunasClasse::Deixa);
}

} // namespace tarvo::taxbooks
