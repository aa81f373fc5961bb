#include "shell/invoice_menu.h"

#include "framework/app/menu_catalogue.h"

#include <QHash>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

QString SistemaNotaFiscal()
{
    return u"Nota Fiscal"_s;
}

const QList<purchasing::LinhaMenuModulo> &TabelaMenuNotaFiscal()
{
    // Placed at the top left corner of the main window's area.
    static const QList<purchasing::LinhaMenuModulo> tabela = [] {
        const auto linha = [](const QString &caption, const QString &classe,
                              purchasing::LinhaMenuModulo::Instancia instancia) {
            purchasing::LinhaMenuModulo l;
            l.caption = caption;
            l.classe = classe;
            l.instancia = instancia;
            l.left = 0;
            return l;
        };
        // Centred on the screen and modal, as the main tree menu opens it.
        const auto modal = [](purchasing::LinhaMenuModulo l) {
            l.modal = true;
            l.centralizada = true;
            l.top = -1;
            l.left = -1;
            return l;
        };
        using I = purchasing::LinhaMenuModulo::Instancia;
        return QList<purchasing::LinhaMenuModulo>{
            linha(u"Geração Automática"_s, u"TfrmGerAutNF"_s, I::Nova),
            linha(u"Fechamento Estoque Fiscal"_s, u"TfrmFechtoEstoqFiscal"_s, I::Unica),
            linha(u"Saídas"_s, u"TfrmAjustaFiscalSaidas"_s, I::Unica),
            linha(u"Enviar NFe para SEFAZ"_s, u"TR_nfe"_s, I::Nova),
            linha(u"DANFE"_s, u"TfrmImpressaoDANFE"_s, I::Unica),
            modal(linha(u"Distribuir NFe"_s, u"TfrmDistribuicaoNfe"_s, I::Unica)),
            modal(linha(u"Cancela NF"_s, u"TfrmCancelamentoNFe"_s, I::Unica)),
            linha(u"Carta de Correção"_s, u"TfrmCartaCorrecao"_s, I::Unica),
            linha(u"Chave de Acesso - Manutenção"_s, u"TfrmChaveAcessoManutencao"_s, I::Unica),
            linha(u"Transferência entre Filiais"_s, u"TfrmTransfFiliais"_s, I::Unica),
        };
    }();
    return tabela;
}

void seedInvoiceMenu(db::Database &db)
{
    // Rows whose item is fixed: users' rights name them by item, so a row added before them
    // must never renumber them. The others follow their position.
    static const QHash<QString, int> fixos{{u"Carta de Correção"_s, 20}, {u"Cancela NF"_s, 21}};
    QList<app::LinhaCatalogoMenu> linhas;
    int item = 0;
    for (const purchasing::LinhaMenuModulo &linha : TabelaMenuNotaFiscal()) {
        const auto fixo = fixos.constFind(linha.caption);
        linhas.append({SistemaNotaFiscal(), 1, fixo != fixos.constEnd() ? *fixo : ++item,
                       linha.caption});
    }
    app::gravaLinhasCatalogo(db, linhas, app::ColunasClasse::Deixa);
}

} // namespace tarvo::shell
