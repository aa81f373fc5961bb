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
        // A new window every time, at the top left corner.
        app::LinhaMenuModulo manual;
        manual.caption = u"Baixa - C.R"_s;
        manual.classe = u"TF_bxcrp"_s;
        manual.instancia = app::LinhaMenuModulo::Instancia::Nova;
        manual.left = 0;
        // The CobreBem bank road: a new window each time, at the top left corner.
        app::LinhaMenuModulo composicao;
        composicao.caption = u"Composição Carteira"_s;
        composicao.classe = u"TfrmCompCobranca"_s;
        composicao.instancia = app::LinhaMenuModulo::Instancia::Nova;
        composicao.left = 0;
        app::LinhaMenuModulo remessa = composicao;
        remessa.caption = u"Geração Arq. Remessa"_s;
        remessa.classe = u"TfrmGrcArqRemessa"_s;
        app::LinhaMenuModulo cancelamento = composicao;
        cancelamento.caption = u"Cancelamento Arq. Remessa"_s;
        cancelamento.classe = u"TfrmCanCobRegistrada"_s;
        return QList<app::LinhaMenuModulo>{manual, baixa, composicao, remessa, cancelamento};
    }();
    return tabela;
}

void seedReceivablesMenu(db::Database &db)
{
    app::gravaLinhasCatalogo(db,
                             {{SistemaContasReceber(), kMenuBaixaAutomatica, 0, u"Baixas"_s},
                              {SistemaContasReceber(), kMenuBaixaAutomatica, kItemBaixaManual,
                               u"Baixa - C.R"_s},
                              // The settlement cancellation right, out of the menu tree.
                              {SistemaContasReceber(), kMenuBaixaAutomatica,
                               kItemCancelaBaixa, u"Cancelar Baixa - C.R"_s, QString(),
                               QString(), false},
                              {SistemaContasReceber(), kMenuBaixaAutomatica, kItemBaixaAutomatica,
                               u"Baixa Automática"_s},
                              {SistemaContasReceber(), kMenuCobrancaEscritural, 0,
                               u"Cobrança Escritural"_s},
                              {SistemaContasReceber(), kMenuCobrancaEscritural,
                               kItemComposicaoCarteira, u"Composição Carteira"_s},
                              {SistemaContasReceber(), kMenuCobrancaEscritural, kItemGeracaoRemessa,
                               u"Geração Arq. Remessa"_s},
                              {SistemaContasReceber(), kMenuCobrancaEscritural,
                               kItemCancelamentoRemessa, u"Cancelamento Arq. Remessa"_s}},
                             app::ColunasClasse::Deixa);
}

} // namespace tarvo::receivables
