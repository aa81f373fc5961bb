#include "receivables/receivables_menu.h"

#include "framework/app/menu_catalogue.h"
#include "receivables/baixa_automatica.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

QString SistemaContasReceber()
{
    return u"Contas a Receber"_s;
}

const QList<app::LinhaMenuModulo> &TabelaMenuReceber()
{
    static const QList<app::LinhaMenuModulo> tabela = [] {
        // Reused when open, at the top left corner; every choice writes the usage row.
        app::LinhaMenuModulo baixa;
        baixa.caption = u"Baixa Automática"_s;
        baixa.classe = u"TfrmBaixaAuto"_s;
        baixa.left = 0;
        return QList<app::LinhaMenuModulo>{baixa};
    }();
    return tabela;
}

void seedReceivablesMenu(db::Database &db)
{
    app::gravaLinhasCatalogo(db,
                             {{SistemaContasReceber(), kMenuBaixaAutomatica, 0, u"Baixas"_s},
                              {SistemaContasReceber(), kMenuBaixaAutomatica, kItemBaixaAutomatica,
                               u"Baixa Automática"_s}},
                             app::ColunasClasse::Deixa);
}

} // namespace tarvo::receivables
