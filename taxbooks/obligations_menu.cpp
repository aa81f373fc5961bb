#include "taxbooks/obligations_menu.h"

#include "framework/app/menu_catalogue.h"

namespace tarvo::taxbooks {

namespace {

app::LinhaMenuModulo linha(const char16_t *caption, const char16_t *classe, int top, int left)
{
    app::LinhaMenuModulo l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    l.instancia = app::LinhaMenuModulo::Instancia::Unica;
    l.top = top;
    l.left = left;
    return l;
}

} // namespace

QString SistemaObrigAcessorias()
{
    return QStringLiteral("Obrigações Acessórias");
}

const QList<app::LinhaMenuModulo> &TabelaMenuObrigAcessorias()
{
    static const QList<app::LinhaMenuModulo> tabela{
        linha(u"Conv. 57/95 - Sintegra", u"TfrmConv5795Sint", 20, 20),
        linha(u"Conv. CAT 102/07-NF Paulista", u"TfrmConvCAT10207NFPaulista", 20, 20),
        linha(u"Dados do Contabilista", u"TfrmDadosContabilista", 0, 20),
        linha(u"Parâmetros da Geração", u"TfrmParamEFDPISCOFINS", 0, 20),
        linha(u"Processamento", u"TfrmProcessaEFDPISCOFINS", 0, 20),
        linha(u"EFD Contribuições", u"TfrmGeracaoEFDPISCOFINS", 0, 20),
        linha(u"Ajuste de Registros", u"TfrmAjusteRegistrosEFDPISCOFINS", 0, 20),
        linha(u"SPED Fiscal", u"TfrmGeracaoSPEDFISCAL", 0, 20)};
    return tabela;
}

QStringList ClassesMenuObrigAcessorias()
{
    QStringList classes;
    for (const app::LinhaMenuModulo &l : TabelaMenuObrigAcessorias())
        classes << l.classe;
    return classes;
}

void seedObrigAcessoriasMenu(db::Database &db)
{
    // Menu 2 holds the SPED and EFD routines: the accountant's register reads its rights from
    // item 1 and the generation parameters from item 2.
    const QString s = SistemaObrigAcessorias();
    const auto r = [&s](int menu, int item, const char16_t *descricao) {
        app::LinhaCatalogoMenu l;
        l.sistema = s;
        l.menu = menu;
        l.item = item;
        l.descricao = QString::fromUtf16(descricao);
        return l;
    };
    app::gravaLinhasCatalogo(db,
                             {r(1, 0, u"Sintegra"), r(1, 1, u"Conv. 57/95 - Sintegra"),
                              r(1, 2, u"Conv. CAT 102/07-NF Paulista"), r(2, 0, u"SPED"),
                              r(2, 1, u"Dados do Contabilista"), r(2, 2, u"Parâmetros da Geração"),
                              r(2, 3, u"Processamento"), r(2, 4, u"EFD Contribuições"),
                              r(2, 5, u"Ajuste de Registros"), r(2, 6, u"SPED Fiscal")},
                             app::ColunasClasse::Deixa);
}

} // namespace tarvo::taxbooks
