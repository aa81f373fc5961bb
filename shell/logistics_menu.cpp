#include "shell/logistics_menu.h"

#include "framework/app/menu_catalogue.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

QString SistemaLogistica()
{
    return u"Logística"_s;
}

const QList<purchasing::LinhaMenuModulo> &TabelaMenuLogistica()
{
    // Both are kept windows placed at the top left corner of the main window's area.
    static const QList<purchasing::LinhaMenuModulo> tabela = [] {
        purchasing::LinhaMenuModulo ocorrencia;
        ocorrencia.caption = u"Ocorrência de Romaneio"_s;
        ocorrencia.classe = u"Tfrm_OcoRomaneio"_s;
        ocorrencia.left = 0;
        purchasing::LinhaMenuModulo recebimento;
        recebimento.caption = u"Recebimento Romaneio"_s;
        recebimento.classe = u"TfrmRecRomaneio"_s;
        recebimento.left = 0;
        // The MDF-e windows are shown modally, centred on the screen.
        const auto mdfe = [](const char16_t *caption, const char16_t *classe) {
            purchasing::LinhaMenuModulo linha;
            linha.caption = QString::fromUtf16(caption);
            linha.classe = QString::fromUtf16(classe);
            linha.modal = true;
            linha.centralizada = true;
            linha.top = -1;
            return linha;
        };
        purchasing::LinhaMenuModulo composicao;
        composicao.caption = u"Composição"_s;
        composicao.classe = u"TfrmComposicao"_s;
        composicao.left = 0;
        // Appended: the catalogue rows before it keep their item numbers.
        return QList<purchasing::LinhaMenuModulo>{
            ocorrencia, recebimento, mdfe(u"Registro MDFe", u"TfrmRegistroMDFe"),
            mdfe(u"Encerramento MDFe", u"TfrmEncerramentoMDFe"),
            mdfe(u"Cancela MDFe", u"TfrmCancelamentoMDFe"), composicao};
    }();
    return tabela;
}

void seedLogisticsMenu(db::Database &db)
{
    QList<app::LinhaCatalogoMenu> linhas;
    int item = 0;
    for (const purchasing::LinhaMenuModulo &linha : TabelaMenuLogistica())
        linhas.append({SistemaLogistica(), 1, ++item, linha.caption});
    app::gravaLinhasCatalogo(db, linhas, app::ColunasClasse::Deixa);
}

} // namespace tarvo::shell
