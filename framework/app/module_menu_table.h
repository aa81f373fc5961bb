#pragma once

// A module menu's fixed dispatch table: each routine caption, matched exactly (case and accents
// count), names the window class it opens and the way of opening it. The group a caption sits
// in plays no part in the dispatch. The menu windows of every area (framework/ui
// module_menu_window.h) open their routines from such a table. A row that names a parent caption
// opens only under that group, for the captions that two groups share.

#include <QList>
#include <QString>

namespace tarvo::app {

// Rows whose opening the menu itself arranges.
enum class EspecialMenu {
    Nenhuma,
    EmpenhoEstoque, // refused with an information message when HAB_EMPENHO is 'N'
    EmpenhoFilial,  // the same, with the branch commitment's message
    OrigemMenu,     // FlagOrigemMenu set before the usage log
    OrigemMenuNotaFiscal, // FlagOrigemMenu cleared: the window takes the invoice module's rights
    AtualizacaoIBPTAX,    // refused, with no usage row, while an IBPT update runs
    // The NF-e step windows: when one closes with the step flag asking for the next step, the
    // main window's lot send, return query or DANFE print follows.
    CadeiaEnviaLote,
    CadeiaConsultaRetorno,
    CadeiaImprimeDANFE,
};

struct LinhaMenuModulo {
    QString caption;
    QString classe;
    enum class Instancia { Nova, Unica, UnicaSeFechada };
    Instancia instancia = Instancia::Unica;
    bool modal = false;
    bool centralizada = false;
    int top = 0; // inside the main window; −1 with a centred or modal window
    int left = 240;
    // false: kept, no show (an open instance is only moved to its place).
    bool exibe = true;
    // New, modal, freed: the menu frees the window when showing it fails.
    bool liberada = false;
    bool gravaUso = true;
    // Only the first choice writes the usage row: none while a window of the class is open.
    bool usoSoPrimeira = false;
    QString pai; // the group's caption the node must sit under; empty: any group
    QString moduloOrigem; // written to ModuloAtual before the window is created
    EspecialMenu especial = EspecialMenu::Nenhuma;
};

// The row of the table whose caption equals this one exactly (case and accents count).
inline const LinhaMenuModulo *LinhaPorCaption(const QList<LinhaMenuModulo> &tabela,
                                              const QString &caption)
{
    for (const LinhaMenuModulo &linha : tabela)
        if (linha.caption == caption)
            return &linha;
    return nullptr;
}

// The row for a node of that caption under a group of that caption: a row naming a group
// matches only under it.
inline const LinhaMenuModulo *LinhaPorNo(const QList<LinhaMenuModulo> &tabela,
                                         const QString &caption, const QString &pai)
{
    for (const LinhaMenuModulo &linha : tabela)
        if (linha.caption == caption && (linha.pai.isEmpty() || linha.pai == pai))
            return &linha;
    return nullptr;
}

} // namespace tarvo::app
